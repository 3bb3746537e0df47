/*
 * Carries calls between SQLite and the program's C++ functions. defineFunction() hands the engine
 * a heap-allocated FunctionCall; on each use its static call() wraps the raw arguments and context
 * in FunctionArgs and FunctionResult and runs the stored function. defineOnce() adds a shared flag
 * per set of functions: each function holds a Vida, whose destruction clears the flag when the
 * engine drops that function, so the next defineOnce() knows to define the set again.
 */
#include "core/db/FunctionRegistry.h"

#include "core/db/Connection.h"
#include "core/db/EngineCells.h"

#include <sqlite3.h>

#include <new>

namespace db {

CellType FunctionArgs::cellType(int i) const
{
    return cellTypeOf(sqlite3_value_type(m_argv[i]));
}

bool FunctionArgs::isNull(int i) const
{
    return sqlite3_value_type(m_argv[i]) == SQLITE_NULL;
}

qint64 FunctionArgs::int64(int i) const
{
    return sqlite3_value_int64(m_argv[i]);
}

int FunctionArgs::int32(int i) const
{
    return sqlite3_value_int(m_argv[i]);
}

double FunctionArgs::real(int i) const
{
    return sqlite3_value_double(m_argv[i]);
}

QByteArrayView FunctionArgs::utf8(int i) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(m_argv[i]));
    // The text is fetched before its length, because that conversion settles which byte count
    // sqlite3_value_bytes reports.
    return p ? QByteArrayView(p, sqlite3_value_bytes(m_argv[i])) : QByteArrayView();
}

QString FunctionArgs::text(int i) const
{
    const QByteArrayView t = utf8(i);
    // A null argument gives a null QString and an empty text an empty one, so the two stay
    // distinguishable.
    return t.data() ? QString::fromUtf8(t) : QString();
}

int FunctionArgs::bytes(int i) const
{
    return sqlite3_value_bytes(m_argv[i]);
}

QByteArrayView FunctionArgs::blob(int i) const
{
    const auto* p = static_cast<const char*>(sqlite3_value_blob(m_argv[i]));
    // A null and a zero-length blob both end as an empty view; isNull() tells them apart.
    return p ? QByteArrayView(p, sqlite3_value_bytes(m_argv[i])) : QByteArrayView();
}

Cell FunctionArgs::cell(int i) const
{
    sqlite3_value* v = sqlite3_value_dup(m_argv[i]);
    // A failed copy of a real value means memory ran out. The exception is caught in
    // FunctionCall::call, which reports it to the engine.
    if (!v && sqlite3_value_type(m_argv[i]) != SQLITE_NULL)
        throw std::bad_alloc();
    return Cell(v);
}

CellView FunctionArgs::view(int i) const
{
    return viewOf(m_argv[i]);
}

void FunctionResult::setNull()
{
    sqlite3_result_null(m_ctx);
}

void FunctionResult::setInt64(qint64 v)
{
    sqlite3_result_int64(m_ctx, v);
}

void FunctionResult::setReal(double v)
{
    sqlite3_result_double(m_ctx, v);
}

void FunctionResult::setText(QStringView v)
{
    // The engine turns a null pointer into SQL NULL, so a view without data points here and comes
    // out as an empty text. The length is in bytes: three UTF-16 units make 6.
    static const char16_t kEmpty = 0;
    sqlite3_result_text16(m_ctx, v.data() ? static_cast<const void*>(v.utf16()) : &kEmpty, int(v.size() * 2),
                          SQLITE_TRANSIENT);
}

void FunctionResult::setUtf8(QByteArrayView utf8)
{
    sqlite3_result_text(m_ctx, utf8.data() ? utf8.data() : "", int(utf8.size()), SQLITE_TRANSIENT);
}

void FunctionResult::setBlob(QByteArrayView bytes)
{
    // Same care as for texts: an empty blob must not turn into NULL.
    if (bytes.empty())
        sqlite3_result_zeroblob(m_ctx, 0);
    else
        sqlite3_result_blob(m_ctx, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
}

void FunctionResult::setCell(const FunctionArgs& args, int i)
{
    sqlite3_result_value(m_ctx, args.m_argv[i]);
}

void FunctionResult::setError(const QString& message)
{
    // The engine copies the message, so this buffer may go when the function returns.
    const QByteArray m = message.toUtf8();
    sqlite3_result_error(m_ctx, m.constData(), int(m.size()));
}

void FunctionResult::lendUtf8(const char* utf8, int bytes)
{
    sqlite3_result_text(m_ctx, utf8, bytes, SQLITE_STATIC);
}

// A defined function as the engine holds it: its user data.
struct FunctionCall {
    std::function<void(const FunctionArgs&, FunctionResult&)> f;

    // The engine is C code and cannot unwind a C++ exception, so each one becomes an error of the
    // running statement. Error comes before std::exception, its base, to use the Spanish
    // description.
    static void call(sqlite3_context* ctx, int argc, sqlite3_value** argv)
    {
        const auto* self = static_cast<const FunctionCall*>(sqlite3_user_data(ctx));
        const FunctionArgs args(argc, argv);
        FunctionResult result(ctx);
        // Nothing thrown may cross the engine.
        try {
            self->f(args, result);
        } catch (const Error& e) {
            result.setError(e.description);
        } catch (const std::bad_alloc&) {
            sqlite3_result_error_nomem(ctx);
        } catch (const std::exception& e) {
            result.setError(QString::fromUtf8(e.what()));
        } catch (...) {
            result.setError(QStringLiteral("Falló una función de la consulta."));
        }
    }
    static void destroy(void* p) { delete static_cast<FunctionCall*>(p); }
};

void Connection::defineFunction(const QString& name, int argCount,
                                std::function<void(const FunctionArgs&, FunctionResult&)> f, bool deterministic)
{
    sqlite3* h = handle();
    const QByteArray n = name.toUtf8();
    // From the registration on the engine owns this object and calls destroy() when the function
    // is replaced, removed or its connection closes.
    auto* call = new FunctionCall{std::move(f)};
    // The engine frees the call itself when the registration fails.
    const int rc = sqlite3_create_function_v2(h, n.constData(), argCount,
                                              SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0), call,
                                              &FunctionCall::call, nullptr, nullptr, &FunctionCall::destroy);
    if (rc != SQLITE_OK)
        throw errorFromHandle(h, rc, StatementKind::Other, name);
}

void Connection::removeFunction(const QString& name, int argCount)
{
    sqlite3* h = handle();
    const QByteArray n = name.toUtf8();
    // Null callbacks delete the function with this name and argument count. The engine then
    // destroys the old FunctionCall, and with it any Vida its function held.
    const int rc = sqlite3_create_function_v2(h, n.constData(), argCount, SQLITE_UTF8, nullptr, nullptr, nullptr,
                                              nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw errorFromHandle(h, rc, StatementKind::Other, name);
}

Connection::StateSlot& Connection::stateSlot(std::string_view key)
{
    engineCall();
    if (!m_handle)
        throw makeError(err::kInvalidObject);
    return m_state[std::string(key)];
}

// The destructor is the signal. Copies of one std::function share a single Vida, so it fires when
// the last copy goes; functions of the same set have separate ones over the same flag, so losing
// any one marks the whole set.
struct FunctionSet::Vida {
    explicit Vida(std::shared_ptr<bool> v) : vivas(std::move(v)) {}
    Vida(const Vida&) = delete;
    Vida& operator=(const Vida&) = delete;
    ~Vida() { *vivas = false; }
    std::shared_ptr<bool> vivas;
};

std::shared_ptr<FunctionSet::Vida> FunctionSet::vida() const
{
    return std::make_shared<Vida>(m_vivas);
}

void FunctionSet::definir(const QString& name, int argCount,
                          std::function<void(const FunctionArgs&, FunctionResult&)> f, bool deterministic)
{
    m_c.defineFunction(name, argCount, std::move(f), deterministic);
}

namespace {

// A null pointer means the set was never fully defined on this connection.
struct Definidas {
    std::shared_ptr<bool> vivas;
};

}  // namespace

void defineOnce(Connection& c, std::string_view key, const std::function<void(FunctionSet&)>& define)
{
    Definidas& hechas = c.state<Definidas>(key);
    if (hechas.vivas && *hechas.vivas)
        return;
    // Each run needs a new flag: redefining a function destroys its predecessor, whose Vida clears
    // the old flag and leaves this one true.
    auto vivas = std::make_shared<bool>(true);
    FunctionSet set(c, vivas);
    define(set);
    // Stored last, so if `define` throws, the next call runs it again and replaces whatever had
    // already been registered.
    hechas.vivas = std::move(vivas);
}

}  // namespace db
