/*
 * Gathers the cells of many rows and writes them through INSERT statements that carry several rows
 * each. BatchInsert queues typed cells, with texts and variants in side buffers, until endRow()
 * sees a full batch or finish() flushes the rest. Its write() then binds the queue to a statement
 * from MultiRowInsert, which builds and keeps the SQL. Each run() needs a statement() call before
 * it, and rows still queued when finish() is not called are never written.
 */
#include "BatchInsert.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"

#include <sqlite3.h>

#include <algorithm>

namespace db {

MultiRowInsert::MultiRowInsert(Connection& c, QString head, int columns, int maxRows)
    : m_c(c), m_head(std::move(head)), m_columns(std::max(columns, 1))
{
    // The engine's own limit on a statement's parameters, read rather than assumed.
    const int parametros = sqlite3_limit(m_c.handle(), SQLITE_LIMIT_VARIABLE_NUMBER, -1);
    // At least one row goes in a statement, however many columns it has. With room for 1000
    // parameters, 30 columns give 33 rows, and 5 columns give 200, cut to maxRows. The inner max
    // keeps the upper bound from falling below the lower one, which std::clamp requires.
    m_rowsPerStatement = std::clamp(parametros / m_columns, 1, std::max(maxRows, 1));
}

MultiRowInsert::~MultiRowInsert() = default;

sqlite3_stmt* MultiRowInsert::statement(int rows)
{
    if (rows < 1 || rows > m_rowsPerStatement)
        throw Error(err::kTooFewParameters, QStringLiteral("Un lote de %1 filas no cabe en una instrucción de %2.")
                                                .arg(rows)
                                                .arg(m_rowsPerStatement));
    std::unique_ptr<Statement>& st = rows == m_rowsPerStatement ? m_full : m_rest;
    // The full statement has a fixed row count, so it is built once; the other is rebuilt whenever
    // the count asked for changes.
    if (!st || (&st == &m_rest && m_restRows != rows)) {
        QString fila = QStringLiteral("(");
        for (int i = 0; i < m_columns; ++i)
            fila += i ? QStringLiteral(", ?") : QStringLiteral("?");
        fila += u')';
        QString sql = m_head;
        sql.reserve(m_head.size() + rows * (fila.size() + 2) + 1);
        sql += u' ';
        for (int i = 0; i < rows; ++i) {
            if (i)
                sql += QStringLiteral(", ");
            sql += fila;
        }
        st = std::make_unique<Statement>(m_c.prepare(sql));
        // Recorded only after prepare succeeded, so the count still matches the statement held if
        // it throws.
        if (&st == &m_rest)
            m_restRows = rows;
    }
    st->reset();
    m_last = st.get();
    return st->raw();
}

void MultiRowInsert::run()
{
    if (!m_last)
        throw Error(err::kInvalidObject, QStringLiteral("No hay filas que escribir."));
    Statement* st = m_last;
    // Forgotten before running, so a second run() without a new statement() throws instead of
    // repeating the rows.
    m_last = nullptr;
    st->run();
    // What was bound in place must not stay pointed at.
    sqlite3_clear_bindings(st->raw());
}

BatchInsert::BatchInsert(Connection& c, QString head, int columns, int maxRows)
    : m_c(c), m_insert(c, std::move(head), columns, maxRows)
{
    m_cells.reserve(size_t(m_insert.columns()) * size_t(m_insert.rowsPerStatement()));
}

BatchInsert::~BatchInsert() = default;

BatchInsert& BatchInsert::null()
{
    m_cells.push_back({Kind::Null, 0, 0, 0});
    return *this;
}

BatchInsert& BatchInsert::integer(qint64 v)
{
    m_cells.push_back({Kind::Integer, v, 0, 0});
    return *this;
}

BatchInsert& BatchInsert::real(double v)
{
    m_cells.push_back({Kind::Real, 0, v, 0});
    return *this;
}

BatchInsert& BatchInsert::text(const QString& v)
{
    return utf8(v.toUtf8());
}

BatchInsert& BatchInsert::utf8(QByteArrayView v)
{
    // An offset, not a pointer, because a later append may move the buffer. After "ab", the text
    // "cde" is stored with offset 2 and length 3.
    m_cells.push_back({Kind::Text, m_bytes.size(), 0, int(v.size())});
    m_bytes.append(v);
    return *this;
}

BatchInsert& BatchInsert::value(const QVariant& v)
{
    m_cells.push_back({Kind::Variant, 0, 0, int(m_variants.size())});
    m_variants.push_back(v);
    return *this;
}

void BatchInsert::endRow()
{
    const size_t columnas = size_t(m_insert.columns());
    // With 3 columns, 4 queued cells leave a remainder of 1 and throw.
    if (m_cells.size() % columnas != 0)
        throw Error(err::kTooFewParameters,
                    QStringLiteral("Una fila de %1 celdas recibió %2.").arg(columnas).arg(m_cells.size() % columnas));
    if (m_cells.size() == columnas * size_t(m_insert.rowsPerStatement()))
        write();
}

qint64 BatchInsert::finish()
{
    // With nothing queued this only returns the total, so a second call is harmless.
    if (!m_cells.empty()) {
        if (m_cells.size() % size_t(m_insert.columns()) != 0)
            throw Error(err::kTooFewParameters,
                        QStringLiteral("La última fila de %1 celdas quedó incompleta.").arg(m_insert.columns()));
        write();
    }
    return m_written;
}

void BatchInsert::write()
{
    const int rows = int(m_cells.size() / size_t(m_insert.columns()));
    sqlite3_stmt* raw = m_insert.statement(rows);
    // m_bytes no longer grows until the batch is written: its texts can be
    // bound where they lie.
    const char* bytes = m_bytes.constData();
    for (size_t k = 0; k < m_cells.size(); ++k) {
        const Cell& cell = m_cells[k];
        // Parameters count from 1: with 3 columns, the last cell of the second row has k = 5 and
        // is parameter 6.
        const int i = int(k) + 1;
        int rc = SQLITE_OK;
        switch (cell.kind) {
        case Kind::Null:
            rc = sqlite3_bind_null(raw, i);
            break;
        case Kind::Integer:
            rc = sqlite3_bind_int64(raw, i, cell.i);
            break;
        case Kind::Real:
            rc = sqlite3_bind_double(raw, i, cell.d);
            break;
        case Kind::Text:
            rc = sqlite3_bind_text(raw, i, bytes + cell.i, cell.n, SQLITE_STATIC);
            break;
        case Kind::Variant:
            rc = bindValue(raw, i, m_variants[size_t(cell.n)]);
            break;
        }
        if (rc != SQLITE_OK)
            throw errorFromHandle(m_c.handle(), rc, StatementKind::Insert);
    }
    // The buffers may be emptied only after this, since the bound texts point into m_bytes. If it
    // throws, the total and the queue stay unchanged.
    m_insert.run();
    m_written += rows;
    m_cells.clear();
    m_bytes.resize(0);
    m_variants.clear();
}

}  // namespace db
