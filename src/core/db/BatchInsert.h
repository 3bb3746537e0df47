#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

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
    // engine's limit on parameters asks it.
    MultiRowInsert(Connection& c, QString head, int columns, int maxRows = kMaxRows);
    ~MultiRowInsert();
    MultiRowInsert(const MultiRowInsert&) = delete;
    MultiRowInsert& operator=(const MultiRowInsert&) = delete;

    int columns() const { return m_columns; }
    int rowsPerStatement() const { return m_rowsPerStatement; }
    // The statement for `rows` rows, from 1 to rowsPerStatement(), reset and
    // with nothing bound.
    sqlite3_stmt* statement(int rows);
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
            sqlite3_stmt* st = statement(filas);
            for (int i = 0; i < filas; ++i)
                bind(st, i * m_columns + 1, desde + size_t(i));
            run();
        }
    }

private:
    Connection& m_c;
    QString m_head;
    int m_columns;
    int m_rowsPerStatement;
    std::unique_ptr<Statement> m_full, m_rest;
    int m_restRows = 0;
    Statement* m_last = nullptr;
};

// Rows written many to an INSERT: on a work table of a whole flock a
// statement per row costs more than binding its cells. Cells are given left
// to right and bound with the types they are given in, as Statement::bind
// binds them; the rows go in the order given, so their rowids are the
// ones a statement per row would give. A failed batch throws db::Error and
// leaves the caller's transaction to roll back: the rows are written under
// it. Rows not yet written when finish() has not been called are dropped.
class BatchInsert {
public:
    // As MultiRowInsert's.
    BatchInsert(Connection& c, QString head, int columns, int maxRows = MultiRowInsert::kMaxRows);
    ~BatchInsert();
    BatchInsert(const BatchInsert&) = delete;
    BatchInsert& operator=(const BatchInsert&) = delete;

    BatchInsert& null();
    BatchInsert& integer(qint64 v);
    BatchInsert& real(double v);
    BatchInsert& text(const QString& v);  // a null QString is bound as a text ''
    BatchInsert& utf8(QByteArrayView v);  // the bytes are copied
    BatchInsert& value(const QVariant& v);

    // After each row's cells; writes the batch once it is full.
    void endRow();
    // Writes what is left. Returns the rows written in all.
    qint64 finish();
    qint64 rowsWritten() const { return m_written; }

private:
    enum class Kind : unsigned char { Null, Integer, Real, Text, Variant };
    struct Cell {
        Kind kind;
        qint64 i;  // the integer, or the text's offset in m_bytes
        double d;
        int n;  // the text's length, or the variant's index in m_variants
    };
    void write();

    Connection& m_c;
    MultiRowInsert m_insert;
    std::vector<Cell> m_cells;
    QByteArray m_bytes;  // the batch's texts, one after another
    std::vector<QVariant> m_variants;
    qint64 m_written = 0;
};

}  // namespace db
