#pragma once

#include "core/db/Statement.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <memory>

struct sqlite3_stmt;

namespace db {

class Connection;
class Statement;

// The statements of an INSERT of many rows at once, for a writer that binds
// its own values: one for a full batch and one for the rest, prepared once.
// Row r's cell k is parameter r * columns() + k + 1.
class MultiRowInsert {
public:
    static constexpr int kMaxRows = 64;  // more gains little

    // `head` is the statement up to its rows, "INSERT INTO T (a, b) VALUES";
    // each row has `columns` cells. Fewer rows go in a batch when the
    // engine's limit on parameters asks it. `tail`, when given, follows the
    // rows: head "WITH r (x) AS (VALUES" with tail ") INSERT INTO T (a)
    // SELECT f(x) FROM r" lets the statement work the rows out as it writes
    // them.
    MultiRowInsert(Connection& c, QString head, int columns, int maxRows = kMaxRows, QString tail = {});
    ~MultiRowInsert();
    MultiRowInsert(const MultiRowInsert&) = delete;
    MultiRowInsert& operator=(const MultiRowInsert&) = delete;

    // While set, every statement writes one row: for a benchmark that
    // measures both ways in one run; never set by the program.
    static void setOneRowOnly(bool only);

    int columns() const { return m_columns; }
    int rowsPerStatement() const { return m_rowsPerStatement; }
    // The statement for `rows` rows, from 1 to rowsPerStatement(), reset and
    // with nothing bound.
    Statement& statement(int rows);
    // Runs the statement statement() gave last and clears what was bound;
    // throws db::Error when the engine refuses the rows.
    void run();
    // Writes `n` rows a batch at a time, `bind(statement, parameter of the
    // row's first cell, row)` binding each row's cells.
    template <typename Bind>
    void write(size_t n, Bind&& bind)
    {
        const size_t porLote = size_t(m_rowsPerStatement);
        for (size_t desde = 0; desde < n; desde += porLote) {
            const int filas = int(std::min(porLote, n - desde));
            Statement& st = statement(filas);
            for (int i = 0; i < filas; ++i)
                bind(st, i * m_columns + 1, desde + size_t(i));
            run();
        }
    }

private:
    Connection& m_c;
    QString m_head;
    QString m_tail;
    int m_columns;
    int m_rowsPerStatement;
    std::unique_ptr<Statement> m_full, m_rest;
    int m_restRows = 0;
    Statement* m_last = nullptr;
};

}  // namespace db
