#pragma once

#include "core/db/Cell.h"
#include "core/db/DbError.h"
#include "core/db/Values.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

struct sqlite3_stmt;

namespace db {

class Connection;

// The type of the value a row holds in a column, whatever the column
// declares (a text in an INTEGER column reads Text).
enum class CellType { Null, Integer, Real, Text, Blob };

// One stored value read in place, all at once: its type, its number, and a
// text's (zero-ended) or blob's bytes with no copy, good until the row moves
// on. For code that keeps whole columns of values in a store of its own.
struct CellView {
    CellType type = CellType::Null;
    qint64 integer = 0;
    double real = 0;
    const char* bytes = nullptr;
    int size = 0;
};

// One prepared statement with typed bound parameters (positional, 1-based
// in SQL as '?'). Move-only; finalized on destruction.
class Statement {
public:
    Statement() = default;
    Statement(std::shared_ptr<Connection> connection, sqlite3_stmt* st, QString sql);
    // A statement lent by the connection's cache: given back, reset, instead
    // of finalized.
    Statement(std::shared_ptr<Connection> connection, sqlite3_stmt* st, QString sql, bool borrowed);
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool isValid() const { return m_st != nullptr; }
    int parameterCount() const;
    void bind(int index, const QVariant& value);  // index from 1
    // Binds every parameter; a count other than the statement's raises 3061.
    void bindAll(const QVariantList& params);
    // Typed binds, with no variant in between. Texts and blobs are copied
    // by the engine. Each raises db::Error when the engine refuses (an
    // index out of range: 3061).
    void bindNull(int index);
    void bindInt64(int index, qint64 v);
    void bindReal(int index, double v);
    void bindText(int index, QStringView v);
    void bindUtf8(int index, QByteArrayView utf8);
    void bindBlob(int index, QByteArrayView bytes);
    // The text bound in place, not copied, for writers of many rows from a
    // store of their own: the bytes must stay alive and unchanged until the
    // statement has run or been reset (or its bindings cleared).
    void lendUtf8(int index, QByteArrayView utf8);
    void lendBlob(int index, QByteArrayView bytes);
    // The value of `from`'s current row in column `col`, exactly as the
    // engine holds it (type and bytes).
    void bindCell(int index, const Statement& from, int col);
    void bind(int index, const Cell& value);
    void clearBindings();

    bool next();        // steps; true when a row is ready
    qint64 run();       // steps to the end; the rows changed
    void reset();
    // The same with the bound values kept, for a caller that binds again
    // only the parameters whose values change.
    void rewind();

    int columnCount() const;
    QString columnName(int col) const;
    QString declaredType(int col) const;
    ColumnType columnType(int col) const;
    QString originTable(int col) const;   // empty for an expression
    QString originColumn(int col) const;
    QVariant value(int col) const;        // by declared type

    // Typed reads for the callers that know what a column holds: the
    // engine's own conversions, with no variant in between. A null reads 0
    // or a null string; isNull tells it apart.
    bool isNull(int col) const;
    qint64 int64(int col) const;
    double real(int col) const;
    QString text(int col) const;
    // The text as the engine holds it, UTF-8, with no copy: good until the
    // next step or reset. Empty for a null.
    QByteArrayView utf8(int col) const;
    // The day of a stored "yyyy-MM-dd" text (a time after it ignored), read
    // digit by digit: whole flocks of dates are read at once. Empty for a
    // null or any other form; a date that does not exist reads invalid.
    std::optional<QDate> diaIso(int col) const;
    // The stored value's own type.
    CellType cellType(int col) const;
    int int32(int col) const;
    // The size in bytes of the text or blob (after conversion to text for a
    // number); 0 for a null.
    int bytes(int col) const;
    // The blob with no copy: good until the next step or reset.
    QByteArrayView blob(int col) const;
    // An owned copy of the value, good after the row has gone.
    Cell cell(int col) const;
    // The value in place: one look-up of the cell, not one per question.
    CellView view(int col) const;

    QString sql() const { return m_sql; }
    // Read from the text when asked: only an error's wording needs it.
    StatementKind kind() const { return statementKindOf(m_sql); }
    bool isReadOnly() const;
    // The engine's statement. Only src/core/db uses it; what is left of its
    // uses elsewhere goes when their callers move to the typed calls above.
#if defined(__SANITIZE_THREAD__)
    sqlite3_stmt* raw() const;  // a call into the engine (Connection::engineCall)
#else
    sqlite3_stmt* raw() const { return m_st; }
#endif

private:
    void check(int rc) const;
    void checkBind(int rc) const;
    void release();
    friend class Connection;
    std::shared_ptr<Connection> m_conn;
    sqlite3_stmt* m_st = nullptr;
    QString m_sql;
    bool m_borrowed = false;
    // The declared types, read once: a prepared statement's columns keep them.
    mutable std::vector<ColumnType> m_types;
};

// The same, on a statement the caller steps itself.
std::optional<QDate> diaIso(sqlite3_stmt* st, int col);
// The same, on a stored text the caller has fetched (`n` bytes; null for none).
std::optional<QDate> diaIso(const char* t, int n);
// The time of day of a stored "yyyy-mm-dd hh:mm[:ss]" (or with "T"), in
// seconds; 0 for a day alone or any other form, which sorts as its midnight.
int segundosIso(const char* t, qsizetype n);
int segundosIso(const QString& t);
// A value of the engine's in place (Statement::view, FunctionArgs::view).
CellView viewOf(sqlite3_value* v);

// One row of `columns` parameters, "(?, ?, ?)", for an INSERT whose text
// comes with its columns.
QString rowOfParameters(int columns);

}  // namespace db
