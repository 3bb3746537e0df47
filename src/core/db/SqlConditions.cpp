/*
 * Implements the SQL functions that pick a value by a condition or test one for null, number or
 * date. truthOf reduces an argument to yes or no for fnIIf and fnSwitch; the functions take their
 * arguments from the Call and leave their answer in it.
 */
#include "core/db/SqlFunctionsInternal.h"

namespace db::sqlfn {

// ---- conditions and nulls ---------------------------------------------------

bool truthOf(const Call& c, int i)
{
    switch (c.type(i)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER:
        return sqlite3_value_int64(c.argv[i]) != 0;
    case SQLITE_FLOAT:
        return sqlite3_value_double(c.argv[i]) != 0.0;
    default: {
        const QString t = c.text(i).trimmed();
        // Text that parses as a number is judged by its value before the words are tried.
        if (const auto v = parseNumberText(t))
            return *v != 0.0;
        if (t.compare(u"true", Qt::CaseInsensitive) == 0 || t.compare(u"verdadero", Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(u"false", Qt::CaseInsensitive) == 0 || t.compare(u"falso", Qt::CaseInsensitive) == 0)
            return false;
        fail(Failure::TypeMismatch, c.name() + QStringLiteral(": %1 no es un valor lógico.").arg(quoted(t)));
    }
    }
}

void fnIIf(Call& c)
{
    c.resultArg(truthOf(c, 0) ? 1 : 2);
}

// Switch(condition1, value1, condition2, value2, ...): the value beside the
// first true condition; null when none is.
void fnSwitch(Call& c)
{
    if (c.argc % 2 != 0)
        fail(Failure::InvalidArgument, c.name() + QStringLiteral(": cada condición necesita su valor."));
    // Pairs are tested from the left and the loop stops at the first true one, so a later
    // condition that is no logical value goes unnoticed.
    for (int i = 0; i < c.argc; i += 2) {
        if (truthOf(c, i)) {
            c.resultArg(i + 1);
            return;
        }
    }
    c.resultNull();
}

void fnNz(Call& c)
{
    if (!c.isNull(0))
        c.resultArg(0);
    else if (c.argc > 1)
        c.resultArg(1);
    else
        c.result(QString());
}

void fnIsNull(Call& c) { c.result(c.isNull(0)); }

void fnIsNumeric(Call& c)
{
    switch (c.type(0)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        c.result(true);
        break;
    case SQLITE_NULL:
        c.result(false);
        break;
    default:
        c.result(parseNumberText(c.text(0)).has_value());
    }
}

void fnIsDate(Call& c)
{
    // Numbers are refused although momentFromValue reads them as serials: 45000 is no date here.
    const int t = c.type(0);
    c.result((t == SQLITE_TEXT || t == SQLITE_BLOB) && parseMoment(c.text(0)).has_value());
}

}  // namespace db::sqlfn
