/*
 * Builds and reuses INSERT statements that carry several rows of parameters. A caller asks
 * statement() for a row count, binds the cells and calls run(), which executes that statement once
 * and clears its bindings. The full-batch statement is built once; the one for a smaller batch is
 * rebuilt when its row count changes.
 */
#include "MultiRowInsert.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>

namespace db {

namespace {
std::atomic<bool> g_oneRowOnly{false};
}  // namespace

void MultiRowInsert::setOneRowOnly(bool only) { g_oneRowOnly = only; }

MultiRowInsert::MultiRowInsert(Connection& c, QString head, int columns, int maxRows, QString tail)
    : m_c(c), m_head(std::move(head)), m_tail(std::move(tail)), m_columns(std::max(columns, 1))
{
    // The engine's own limit on a statement's parameters, read rather than assumed.
    const int parametros = sqlite3_limit(m_c.handle(), SQLITE_LIMIT_VARIABLE_NUMBER, -1);
    // With a limit of 999 parameters and 20 columns, 999 / 20 gives 49 rows even if 64 were asked
    // for; the result is at least 1.
    m_rowsPerStatement = g_oneRowOnly ? 1 : std::clamp(parametros / m_columns, 1, std::max(maxRows, 1));
}

MultiRowInsert::~MultiRowInsert() = default;

Statement& MultiRowInsert::statement(int rows)
{
    if (rows < 1 || rows > m_rowsPerStatement)
        throw Error(err::kTooFewParameters, QStringLiteral("Un lote de %1 filas no cabe en una instrucción de %2.")
                                                .arg(rows)
                                                .arg(m_rowsPerStatement));
    std::unique_ptr<Statement>& st = rows == m_rowsPerStatement ? m_full : m_rest;
    if (!st || (&st == &m_rest && m_restRows != rows)) {
        const QString fila = rowOfParameters(m_columns);
        QString sql = m_head;
        sql.reserve(m_head.size() + rows * (fila.size() + 2) + 1 + m_tail.size());
        sql += u' ';
        for (int i = 0; i < rows; ++i) {
            if (i)
                sql += QStringLiteral(", ");
            sql += fila;
        }
        sql += m_tail;
        st = std::make_unique<Statement>(m_c.prepare(sql));
        if (&st == &m_rest)
            m_restRows = rows;
    }
    st->reset();
    m_last = st.get();
    return *st;
}

void MultiRowInsert::run()
{
    if (!m_last)
        throw Error(err::kInvalidObject, QStringLiteral("No hay filas que escribir."));
    Statement* st = m_last;
    // Cleared before running, so a second run() without a new statement() throws, even after a
    // failed one.
    m_last = nullptr;
    st->run();
    // What was lent must not stay pointed at.
    st->clearBindings();
}

}  // namespace db
