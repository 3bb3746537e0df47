#include "core/db/SqlFunctionsInternal.h"

namespace db::sqlfn {

// ===========================================================================
// First() and Last(): the value of the first or last row of a group, null
// included, in the order the rows come.
// ===========================================================================

struct Kept {
    sqlite3_value* value;
    int seen;
};

template <bool Last>
void keepStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* kept = static_cast<Kept*>(sqlite3_aggregate_context(ctx, int(sizeof(Kept))));
    if (!kept) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    if (kept->seen && !Last)
        return;
    sqlite3_value* copy = sqlite3_value_dup(argv[0]);
    if (!copy) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    sqlite3_value_free(kept->value);
    kept->value = copy;
    kept->seen = 1;
}

template void keepStep<false>(sqlite3_context*, int, sqlite3_value**);
template void keepStep<true>(sqlite3_context*, int, sqlite3_value**);

void keepFinal(sqlite3_context* ctx)
{
    auto* kept = static_cast<Kept*>(sqlite3_aggregate_context(ctx, 0));
    if (!kept || !kept->value) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_value(ctx, kept->value);
    sqlite3_value_free(kept->value);
    kept->value = nullptr;
}

// ===========================================================================
// MEDIANA(x): the median of a group's non-null values (the mean of the two
// middle ones for an even count), 0 for a group without values. Grouped
// medians in one read, where ordering every value in SQL would not do.
// ===========================================================================

void medianaStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto** valores = static_cast<std::vector<double>**>(sqlite3_aggregate_context(ctx, int(sizeof(void*))));
    if (!valores) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    if (!*valores)
        *valores = new std::vector<double>;
    const int tipo = sqlite3_value_numeric_type(argv[0]);
    if (tipo == SQLITE_INTEGER || tipo == SQLITE_FLOAT)
        (*valores)->push_back(sqlite3_value_double(argv[0]));
}

void medianaFinal(sqlite3_context* ctx)
{
    auto** valores = static_cast<std::vector<double>**>(sqlite3_aggregate_context(ctx, 0));
    std::vector<double>* v = valores ? *valores : nullptr;
    double r = 0.0;
    if (v && !v->empty()) {
        const size_t n = v->size();
        std::nth_element(v->begin(), v->begin() + n / 2, v->end());
        r = (*v)[n / 2];
        if (n % 2 == 0)
            r = (r + *std::max_element(v->begin(), v->begin() + n / 2)) / 2.0;
    }
    delete v;
    sqlite3_result_double(ctx, r);
}

}  // namespace db::sqlfn
