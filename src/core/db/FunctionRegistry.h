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

struct sqlite3_context;

namespace db {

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

}  // namespace db
