#pragma once

// SQL functions of the program's own code, defined on one connection
// through Connection::defineFunction: the one door to the engine's function
// registration outside this layer (the Jet dialect's built-in functions,
// SqlFunctions.h, are set on every connection when it opens).

#include "core/db/Cell.h"
#include "core/db/Statement.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <string_view>

struct sqlite3_context;

namespace db {

class Connection;

// The arguments of one call, good for the call only.
class FunctionArgs {
public:
    int count() const { return m_argc; }
    CellType cellType(int i) const;
    bool isNull(int i) const;
    qint64 int64(int i) const;
    int int32(int i) const;
    double real(int i) const;
    // The text, UTF-8, with no copy: good for the call. Empty for a null.
    // Reading a number's text converts that argument for the rest of the
    // call: take its type first.
    QByteArrayView utf8(int i) const;
    QString text(int i) const;
    int bytes(int i) const;
    QByteArrayView blob(int i) const;
    // An owned copy that outlives the call.
    Cell cell(int i) const;
    // The value in place, all at once (Statement::view).
    CellView view(int i) const;

private:
    friend class FunctionResult;
    friend struct FunctionCall;
    FunctionArgs(int argc, sqlite3_value** argv) : m_argc(argc), m_argv(argv) {}
    int m_argc;
    sqlite3_value** m_argv;
};

// The value a call gives; null unless set. Texts and blobs are copied.
class FunctionResult {
public:
    void setNull();
    void setInt64(qint64 v);
    void setReal(double v);
    void setText(QStringView v);
    void setUtf8(QByteArrayView utf8);
    void setBlob(QByteArrayView bytes);
    // Argument `i` as it came, type and bytes.
    void setCell(const FunctionArgs& args, int i);
    // The statement fails with this message.
    void setError(const QString& message);
    // A text lent, not copied: `utf8` must outlive the statement's use of
    // the value (a memory table's rows while served). `bytes` -1 for a
    // zero-ended text, which the engine then measures only if it must.
    void lendUtf8(const char* utf8, int bytes);

private:
    friend struct FunctionCall;
    friend struct MemoryTableModule;
    explicit FunctionResult(sqlite3_context* ctx) : m_ctx(ctx) {}
    sqlite3_context* m_ctx;
};

// A set of functions defined once per connection: the one mark of "defined
// already" for the code that defines them. The first defineOnce of a key
// runs `define`, which defines its functions through the set; a later one
// runs it again only when one of them was replaced or removed since (the
// engine dropped it) or when `define` raised (the error passes on, and
// nothing is marked). The key is the set's own: no state<T> of the
// connection shares it.
class FunctionSet {
public:
    template <class F>
    void define(const QString& name, int argCount, F f, bool deterministic = true)
    {
        definir(name, argCount,
                [f = std::move(f), vida = vida()](const FunctionArgs& a, FunctionResult& r) { f(a, r); },
                deterministic);
    }

private:
    friend void defineOnce(Connection& c, std::string_view key, const std::function<void(FunctionSet&)>& define);
    struct Vida;
    FunctionSet(Connection& c, std::shared_ptr<bool> vivas) : m_c(c), m_vivas(std::move(vivas)) {}
    // Held by each function: set to false when the engine drops it.
    std::shared_ptr<Vida> vida() const;
    void definir(const QString& name, int argCount, std::function<void(const FunctionArgs&, FunctionResult&)> f,
                 bool deterministic);
    Connection& m_c;
    std::shared_ptr<bool> m_vivas;
};

void defineOnce(Connection& c, std::string_view key, const std::function<void(FunctionSet&)>& define);

}  // namespace db
