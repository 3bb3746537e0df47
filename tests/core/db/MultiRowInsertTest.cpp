// Rows written many to a statement are the rows a statement per row writes:
// same order, rowids, values and types, across batch edges.
#include "DbTestUtil.h"

#include "core/db/DbError.h"
#include "core/db/MultiRowInsert.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"

#include <QDate>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace dbtest;

namespace {

const QString kTablas = QStringLiteral(
    "CREATE TABLE Uno (a INTEGER, b REAL, c TEXT, d, e TEXT UNIQUE);"
    "CREATE TABLE Lote (a INTEGER, b REAL, c TEXT, d, e TEXT UNIQUE);"
    "CREATE TABLE Cola (a INTEGER, b REAL, c TEXT, d, e TEXT UNIQUE);");

// Every cell kind in one row; the texts grow with the row, some empty,
// some not ASCII, so a text bound in place must be the row's own.
QVariantList fila(int n)
{
    const QVariant d = n % 4 == 0   ? QVariant()
                       : n % 4 == 1 ? QVariant(QDate(2024, 1, 1).addDays(n))
                       : n % 4 == 2 ? QVariant(qint64(n) << 40)
                                    : QVariant(QStringLiteral("%1,5").arg(n));
    return {n % 3 == 0 ? QVariant() : QVariant(qint64(n) * 7 - 11), double(n) / 3, QString(n % 5, u'ñ'), d,
            QStringLiteral("clave %1").arg(n)};
}

// Rows bound as Statement::bind binds them, `rows` of the cells of fila().
void escribir(db::MultiRowInsert& m, int filas)
{
    m.write(size_t(filas), [](db::Statement& st, int p, size_t k) {
        const QVariantList f = fila(int(k));
        for (int i = 0; i < f.size(); ++i)
            ASSERT_EQ(db::bindValue(st.raw(), p + i, f[i]), SQLITE_OK);
    });
}

QStringList volcado(db::Connection& c, const QString& tabla)
{
    QStringList filas;
    db::Statement st = c.prepare(
        QStringLiteral("SELECT rowid, quote(a), typeof(a), quote(b), typeof(b), quote(c), typeof(c), quote(d), "
                       "typeof(d), quote(e) FROM %1 ORDER BY rowid")
            .arg(tabla));
    while (st.next()) {
        QStringList celdas;
        for (int i = 0; i < st.columnCount(); ++i)
            celdas << st.text(i);
        filas << celdas.join(u'|');
    }
    return filas;
}

}  // namespace

TEST(MultiRowInsert, WritesWhatAStatementPerRowWrites)
{
    // With four rows a batch: none, one, a batch less one, one, one more,
    // and several with a remainder; and a parameter limit that holds a
    // batch to two rows.
    struct Caso {
        int filas, porLote, limite;
    };
    for (const Caso k : {Caso{0, 4, -1}, Caso{1, 4, -1}, Caso{3, 4, -1}, Caso{4, 4, -1}, Caso{5, 4, -1},
                         Caso{11, 4, -1}, Caso{9, 64, 10}, Caso{200, 64, -1}}) {
        SCOPED_TRACE(testing::Message() << k.filas << " filas, " << k.porLote << " por lote, límite " << k.limite);
        auto c = db::Connection::create(newPath(), farmKey());
        c->executeScript(kTablas);
        if (k.limite > 0)
            sqlite3_limit(c->handle(), SQLITE_LIMIT_VARIABLE_NUMBER, k.limite);
        for (int n = 0; n < k.filas; ++n)
            c->execute(QStringLiteral("INSERT INTO Uno VALUES (?, ?, ?, ?, ?)"), fila(n));
        db::MultiRowInsert m(*c, QStringLiteral("INSERT INTO Lote (a, b, c, d, e) VALUES"), 5, k.porLote);
        EXPECT_EQ(m.rowsPerStatement(), k.limite > 0 ? k.limite / 5 : k.porLote);
        escribir(m, k.filas);
        EXPECT_EQ(volcado(*c, QStringLiteral("Lote")), volcado(*c, QStringLiteral("Uno")));
        // The rows as a select's source, closed by the tail: the same rows.
        db::MultiRowInsert cola(*c, QStringLiteral("WITH r (a, b, c, d, e) AS (VALUES"), 5, k.porLote,
                                QStringLiteral(") INSERT INTO Cola (a, b, c, d, e) SELECT a, b, c, d, e FROM r"));
        escribir(cola, k.filas);
        EXPECT_EQ(volcado(*c, QStringLiteral("Cola")), volcado(*c, QStringLiteral("Uno")));
    }
}

TEST(MultiRowInsert, AFailedBatchThrowsAndItsTransactionKeepsNothing)
{
    auto c = db::Connection::create(newPath(), farmKey());
    c->executeScript(kTablas);
    {
        db::Transaction t(c);
        db::MultiRowInsert m(*c, QStringLiteral("INSERT INTO Lote VALUES"), 5, 4);
        // Six rows, then a key already written, in the second batch.
        EXPECT_THROW(m.write(7, [](db::Statement& st, int p, size_t k) {
            const QVariantList f = fila(k == 6 ? 2 : int(k));
            for (int i = 0; i < f.size(); ++i)
                db::bindValue(st.raw(), p + i, f[i]);
        }),
                     db::Error);
    }
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM Lote")).toLongLong(), 0);

    // A batch larger than a statement holds is refused before anything of it is written.
    db::MultiRowInsert m(*c, QStringLiteral("INSERT INTO Lote VALUES"), 5, 4);
    EXPECT_THROW(m.statement(5), db::Error);
    EXPECT_THROW(m.statement(0), db::Error);
    EXPECT_THROW(m.run(), db::Error);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM Lote")).toLongLong(), 0);
}
