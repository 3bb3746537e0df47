// The per-animal views of the template answer with the rows the grouped
// views they replace gave, on a farm with ties and animals without events
// and on a generated farm, and a filter by animal reaches the index.
#include "GeneradorFinca.h"

#include "core/FincaPrueba.h"

#include <QStringList>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Checks each template view against an equivalent query held as text in kVistas. crearAgrupadas
// installs those queries as temporary views, then mismasFilas reads both forms in full and
// compares them row by row. Temporary views belong to one connection, so both steps must run on
// the same open farm, in that order. The fixture loads a small hand-made farm before each of its
// tests, whose expected values can be worked out from the inserted rows. The last test builds a
// larger farm of its own and relies on the comparison alone.
struct Vista {
    const char* nombre;
    const char* agrupada;  // the grouped form, evaluated whole before any filter
};

// The first three queries yield at most one row per animal: the date filter lets every row of the
// latest day through and GROUP BY then keeps one. Lactancias has no GROUP BY and yields a row per
// dated calving numbered above 0. There '9999-12-31' leaves the period open when no later calving
// exists. Milkings count strictly after the calving and before the next, so animal 1's milking of
// 2022-03-01, the day of calvings 2 and 3, belongs to no period.
const Vista kVistas[] = {
    {"sb_UltimoPesaje",
     "SELECT w.IDAnimal AS IDAnimal, w.Peso AS UltimoPeso, w.Fecha AS FechaUltimoPesaje FROM Pesajes w "
     "WHERE w.Fecha = (SELECT MAX(x.Fecha) FROM Pesajes x WHERE x.IDAnimal = w.IDAnimal) GROUP BY w.IDAnimal"},
    {"sb_UltimoParto",
     "SELECT p.IDAnimal AS IDAnimal, p.Fecha AS FechaUltimoParto, p.IDParto AS NumUltimoParto, p.IDCria AS IDCria "
     "FROM Partos p WHERE p.IDParto > 0 AND p.Fecha IS NOT NULL "
     "AND p.Fecha = (SELECT MAX(q.Fecha) FROM Partos q WHERE q.IDAnimal = p.IDAnimal AND q.IDParto > 0) "
     "GROUP BY p.IDAnimal"},
    {"sb_FechaConcepcion",
     "SELECT pa.IDAnimal AS IDAnimal, "
     "strftime('%Y-%m-%d', julianday(substr(pa.Fecha, 1, 10)) - pa.DiasGestacion) AS FechaConcepcion "
     "FROM Palpaciones pa WHERE pa.DiasGestacion > 0 "
     "AND pa.Fecha = (SELECT MAX(x.Fecha) FROM Palpaciones x WHERE x.IDAnimal = pa.IDAnimal) "
     "AND pa.Fecha > IFNULL((SELECT MAX(y.Fecha) FROM Partos y WHERE y.IDAnimal = pa.IDAnimal AND y.IDParto > 0), '') "
     "GROUP BY pa.IDAnimal"},
    {"sb_Lactancias",
     "SELECT p.IDAnimal AS IDAnimal, p.IDParto AS IDParto, p.Fecha AS FechaParto, "
     "(SELECT MIN(c.Fecha) FROM ControlLechero c WHERE c.IDAnimal = p.IDAnimal AND c.Fecha > p.Fecha "
     "  AND c.Fecha < IFNULL((SELECT MIN(n.Fecha) FROM Partos n WHERE n.IDAnimal = p.IDAnimal AND n.Fecha > p.Fecha "
     "  AND n.IDParto > 0), '9999-12-31')) AS \"PrimerOrdeño\", "
     "(SELECT MIN(n.Fecha) FROM Partos n WHERE n.IDAnimal = p.IDAnimal AND n.Fecha > p.Fecha AND n.IDParto > 0) "
     "  AS FinConParto, "
     "(SELECT MIN(s.Fecha) FROM Secado s WHERE s.IDAnimal = p.IDAnimal AND s.Fecha >= p.Fecha "
     "  AND s.Fecha < IFNULL((SELECT MIN(n.Fecha) FROM Partos n WHERE n.IDAnimal = p.IDAnimal AND n.Fecha > p.Fecha "
     "  AND n.IDParto > 0), '9999-12-31')) AS FinSinParto "
     "FROM Partos p WHERE p.Fecha IS NOT NULL AND p.IDParto > 0"},
};

// mid(3) drops the "sb_" prefix, so "sb_UltimoParto" becomes "agrupada_UltimoParto". The names
// must differ: SQLite looks in the temp schema first, and a temporary view with the template's
// name would hide the one under test.
QString agrupada(const Vista& v) { return QStringLiteral("agrupada_") + QString::fromLatin1(v.nombre).mid(3); }

// Every row of the view, sorted, one text per row.
QStringList filas(const fincaprueba::FincaAbierta& f, const QString& sql)
{
    auto st = f.conexion()->prepare(sql);
    QStringList r;
    while (st.next()) {
        QStringList celdas;
        // A null cell is spelled out because toString() would give it the same text as an empty
        // string, and the two must not compare equal.
        for (int i = 0; i < st.columnCount(); ++i)
            celdas << (st.value(i).isNull() ? QStringLiteral("NULL") : st.value(i).toString());
        r << celdas.join(u'|');
    }
    // The queries passed in have no outer ORDER BY, so their row order is not guaranteed. Sorting
    // removes it from the comparison, while repeated rows stay and still count.
    r.sort();
    return r;
}

// The grouped forms as temporary views beside the template's.
void crearAgrupadas(const fincaprueba::FincaAbierta& f)
{
    for (const Vista& v : kVistas)
        f.conexion()->executeScript(QStringLiteral("CREATE TEMP VIEW %1 AS %2;").arg(agrupada(v), QLatin1String(v.agrupada)));
}

void mismasFilas(const fincaprueba::FincaAbierta& f)
{
    for (const Vista& v : kVistas) {
        SCOPED_TRACE(v.nombre);
        // SELECT * brings the number and order of the columns into the comparison too, though not
        // their names.
        const QStringList nuevas = filas(f, QStringLiteral("SELECT * FROM %1").arg(QLatin1String(v.nombre)));
        const QStringList antes = filas(f, QStringLiteral("SELECT * FROM %1").arg(agrupada(v)));
        // Two empty results would match, so the data must give every view at least one row.
        EXPECT_FALSE(nuevas.isEmpty());
        EXPECT_EQ(nuevas.size(), antes.size());
        // The shorter list sets the bound, since a size mismatch above is not fatal and the loop
        // still runs.
        for (qsizetype i = 0; i < std::min(nuevas.size(), antes.size()); ++i)
            if (nuevas[i] != antes[i]) {
                // Only the first difference is reported: one missing row shifts all those after
                // it, and each would show as a further mismatch.
                ADD_FAILURE() << "fila " << i << ": " << nuevas[i].toStdString() << " en vez de " << antes[i].toStdString();
                break;
            }
    }
}

class Vistas : public ::testing::Test {
protected:
    void SetUp() override
    {
        f = std::make_unique<fincaprueba::FincaAbierta>();
        // Animal 1: two weighings, two checks and two calvings on her last
        // days (numbers 2 and 3 share a date); 2: events on one day only,
        // the lighter of her two weighings entered last;
        // 3: a check before her last calving, and one that found her empty
        // beside one that found her pregnant; 4: no events at all; 5: only
        // undated or placeholder rows.
        f->conexion()->executeScript(QStringLiteral(
            "INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES "
            " (1, 'A1', -1, -1), (2, 'A2', -1, -1), (3, 'A3', -1, -1), (4, 'A4', -1, -1), (5, 'A5', -1, -1);"
            "INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES "
            " (1, '2023-01-10', 40), (1, '2023-05-02', 51), (1, '2023-05-02', 52), (1, '2022-12-01', 30),"
            " (2, '2023-03-03', 45), (2, '2023-03-03', 44), (5, NULL, 33);"
            "INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES "
            " (1, 0, NULL, 0), (1, 1, '2021-02-01', 11), (1, 3, '2022-03-01', 13), (1, 2, '2022-03-01', 12),"
            " (2, 0, NULL, 0), (2, 1, '2022-06-01', 21),"
            " (3, 0, NULL, 0), (3, 1, '2022-09-01', 31), (5, 0, NULL, 0), (5, 1, NULL, 51);"
            "INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES "
            " (1, '2022-08-01', 40), (1, '2022-08-01', 45), (1, '2022-05-01', 30),"
            " (2, '2022-05-01', 60), (3, '2022-07-01', 50), (3, '2022-11-20', 0), (3, '2022-11-20', 35);"
            "INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES "
            " (1, '2021-02-05', 1.5), (1, '2022-03-01', 1.2), (1, '2022-03-04', 1.9), (1, '2022-03-04', 2.0),"
            " (3, '2022-09-10', 1.1);"
            "INSERT INTO Secado (IDAnimal, Fecha) VALUES (1, '2021-10-01'), (1, '2021-11-01'), (3, '2023-01-01');"));
        crearAgrupadas(*f);
    }
    void TearDown() override { f.reset(); }

    std::unique_ptr<fincaprueba::FincaAbierta> f;
};

TEST_F(Vistas, DanLasFilasDeLaFormaAgrupada)
{
    mismasFilas(*f);
}

// What the ties and the gaps give, read one animal at a time as callers do.
TEST_F(Vistas, EmpatesYAnimalesSinEventos)
{
    // Each query takes the animal as its only parameter and returns a single value. Ties do not
    // follow entry order: calving 3 wins over 2 on 2022-03-01 although 2 was inserted later.
    // Animal 1's conception comes from the 45-day check, as 2022-08-01 less 45 days is 2022-06-17;
    // the 40-day one would give 2022-06-22. Animal 3's check with 0 days is filtered out, leaving
    // 2022-11-20 less 35 days, 2022-10-16. Calvings 2 and 3 do not end each other, because only a
    // strictly later date closes a lactation.
    struct Caso {
        const char* consulta;
        qint64 animal;
        const char* esperado;  // "" = no row
    } const casos[] = {
        {"SELECT UltimoPeso || ' ' || FechaUltimoPesaje FROM sb_UltimoPesaje WHERE IDAnimal = ?", 1, "52.0 2023-05-02"},
        {"SELECT UltimoPeso || ' ' || FechaUltimoPesaje FROM sb_UltimoPesaje WHERE IDAnimal = ?", 2, "45.0 2023-03-03"},
        {"SELECT UltimoPeso FROM sb_UltimoPesaje WHERE IDAnimal = ?", 4, ""},
        {"SELECT group_concat(Peso || ' ' || GPesoAcum, ', ') FROM sb_GanDiariaPeso WHERE Animal = ?", 2,
         "44.0 0.0, 45.0 1.0"},
        {"SELECT UltimoPeso FROM sb_UltimoPesaje WHERE IDAnimal = ?", 5, ""},
        {"SELECT NumUltimoParto || ' ' || FechaUltimoParto || ' ' || IDCria FROM sb_UltimoParto WHERE IDAnimal = ?", 1,
         "3 2022-03-01 13"},
        {"SELECT NumUltimoParto FROM sb_UltimoParto WHERE IDAnimal = ?", 4, ""},
        {"SELECT NumUltimoParto FROM sb_UltimoParto WHERE IDAnimal = ?", 5, ""},
        {"SELECT FechaConcepcion FROM sb_FechaConcepcion WHERE IDAnimal = ?", 1, "2022-06-17"},
        {"SELECT FechaConcepcion FROM sb_FechaConcepcion WHERE IDAnimal = ?", 2, ""},  // before her calving
        {"SELECT FechaConcepcion FROM sb_FechaConcepcion WHERE IDAnimal = ?", 3, "2022-10-16"},
        {"SELECT FechaConcepcion FROM sb_FechaConcepcion WHERE IDAnimal = ?", 4, ""},
        {"SELECT group_concat(IDParto || ' ' || IFNULL(\"PrimerOrdeño\", '-') || ' ' || IFNULL(FinConParto, '-') || ' ' "
         "|| IFNULL(FinSinParto, '-'), ', ') FROM (SELECT * FROM sb_Lactancias WHERE IDAnimal = ? ORDER BY IDParto)",
         1, "1 2021-02-05 2022-03-01 2021-10-01, 2 2022-03-04 - -, 3 2022-03-04 - -"},
        {"SELECT COUNT(*) FROM sb_Lactancias WHERE IDAnimal = ?", 5, "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.consulta) + " / " + std::to_string(c.animal));
        // fromUtf8 is needed because one query names the column "PrimerOrdeño", which is not plain
        // ASCII.
        const QVariant v = f->escalar(QString::fromUtf8(c.consulta), {c.animal});
        // A null result becomes a null QString, which Qt compares as equal to the empty text used
        // for no row. COUNT(*) returns a row even when nothing matches, so that case expects "0".
        EXPECT_EQ(v.isNull() ? QString() : v.toString(), QString::fromUtf8(c.esperado));
    }
}

// A caller's filter by animal reaches the (IDAnimal, ...) index: no view
// scans its whole table for one animal.
TEST_F(Vistas, ElFiltroPorAnimalLlegaAlIndice)
{
    for (const Vista& v : kVistas) {
        SCOPED_TRACE(v.nombre);
        auto st = f->conexion()->prepare(
            QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM %1 WHERE IDAnimal = 1").arg(QLatin1String(v.nombre)));
        // Column 3 of EXPLAIN QUERY PLAN is the readable detail of each step; the ones before it
        // hold numbers.
        QStringList plan;
        while (st.next())
            plan << st.value(3).toString();
        EXPECT_FALSE(plan.join(u'\n').contains(QLatin1String("SCAN TABLE"))) << plan.join(u'\n').toStdString();
    }
}

TEST(VistasGenerada, DanLasFilasDeLaFormaAgrupada)
{
    QString error;
    // ASSERT ends the test here on failure, so the generator is not run without its template.
    ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
    const QString ruta = testenv::newTempDir() + QStringLiteral("/generada.fin");
    farmgen::Opciones o;
    o.animales = 300;
    // The seed is fixed, so the generator is given the same options on every run.
    o.semilla = 12;
    farmgen::Generar(AppPaths::templateFarmFile(), ruta, o);
    fincaprueba::FincaAbierta f(ruta);
    // This test does not use the fixture, so it must create the grouped views itself before
    // comparing.
    crearAgrupadas(f);
    mismasFilas(f);
}

}  // namespace
