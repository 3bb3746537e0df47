#include "FincaListados.h"

#include "core/db/Connection.h"
#include "listings/fast/FilasEnMemoria.h"
#include "listings/pages/MarcoListado.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/SeleccionListado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/TotalesListado.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <numeric>

using namespace basListados;

namespace {

class FilasEnMemoriaTest : public FincaListadosTest {
protected:
    void SetUp() override
    {
        FincaListadosTest::SetUp();
        // Every storage class, numbers of both kinds that tie, texts that
        // differ only by case, a text with a zero inside and an empty one.
        finca->ejecutar(QStringLiteral("CREATE TABLE Valores (x)"));
        finca->ejecutar(QStringLiteral(
            "INSERT INTO Valores VALUES ('b'), (2), ('B'), (NULL), (x'00ff'), (2.0), ('a' || char(0) || 'z'), "
            "(-0.5), (''), ('A'), (x''), (NULL), ('b'), (x'62')"));
        vista(QStringLiteral("vw_Valores"), QStringLiteral("SELECT x AS Valor, rowid AS Fila FROM Valores"));
    }

    // Valores's rows, read into a store and ordered by their ranks (ties in
    // the order read, as the engine's sort of a scan keeps them).
    void llenar(FilasEnMemoria& f, bool cotejo)
    {
        db::Connection& c = *finca->conexion();
        DeclararComoVista(c, QStringLiteral("vw_Valores"), f);
        db::Statement st = c.prepare(QStringLiteral("SELECT x, rowid FROM Valores"));
        while (st.next()) {
            f.celdas.push_back(guardar(f, st, 0));
            f.celdas.push_back(guardar(f, st, 1));
        }
        const std::vector<int> rango = rangos(f, 0, cotejo, agrupar(f, 0));
        f.orden.resize(f.filas());
        std::iota(f.orden.begin(), f.orden.end(), 0);
        std::stable_sort(f.orden.begin(), f.orden.end(),
                         [&](int a, int b) { return rango[size_t(a)] < rango[size_t(b)]; });
    }

    QStringList leer(const QString& sql)
    {
        return fincaprueba::filasConTipos(*finca->conexion(), sql);
    }
};

// The served rows are the stored values, types and bytes as read, in the
// engine's own order of the column, with and without the names' collation.
TEST_F(FilasEnMemoriaTest, ServidasEnElOrdenDelMotor)
{
    for (const bool cotejo : {false, true}) {
        SCOPED_TRACE(cotejo);
        FilasEnMemoria f(2);
        llenar(f, cotejo);
        ServirFilas(*finca->conexion(), f, QStringLiteral("FilasPrueba"), QStringLiteral("vw_FilasPrueba"));
        const QString orden = cotejo ? QStringLiteral("x COLLATE NOCASE_ES") : QStringLiteral("x");
        EXPECT_EQ(leer(QStringLiteral("SELECT typeof(Valor), quote(Valor), Fila FROM vw_FilasPrueba")),
                  leer(QStringLiteral("SELECT typeof(x), quote(x), rowid FROM Valores ORDER BY %1, rowid").arg(orden)));
        QuitarFilas(*finca->conexion(), QStringLiteral("FilasPrueba"), QStringLiteral("vw_FilasPrueba"));
    }
}

// A text the copy stores as it stands is lent with its length, any other
// zero-ended: either way every value reads as stored, through a cell
// function too, a text with a zero inside and an empty one included.
TEST_F(FilasEnMemoriaTest, TextosTalCualConSuLargo)
{
    db::Connection& c = *finca->conexion();
    vista(QStringLiteral("vw_FilaValor"), QStringLiteral("SELECT rowid AS Fila, x AS Valor FROM Valores"));
    const struct {
        QStringList hechas;
        std::vector<char> conLargo;
    } casos[] = {
        {{}, {0, 0}},
        {{QStringLiteral("valor")}, {0, 1}},
        // The first column is never copied as it stands.
        {{QStringLiteral("Fila"), QStringLiteral("Valor")}, {0, 1}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.hechas.join(u',').toStdString());
        FilasEnMemoria f(2);
        DeclararComoVista(c, QStringLiteral("vw_FilaValor"), f);
        db::Statement st = c.prepare(QStringLiteral("SELECT rowid, x FROM Valores"));
        while (st.next()) {
            f.celdas.push_back(guardar(f, st, 0));
            f.celdas.push_back(guardar(f, st, 1));
        }
        f.orden.resize(f.filas());
        std::iota(f.orden.begin(), f.orden.end(), 0);
        f.hechas = caso.hechas;
        ServirFilas(c, f, QStringLiteral("FilasPrueba"), QStringLiteral("vw_FilasPrueba"));
        EXPECT_EQ(f.conLargo, caso.conLargo);
        EXPECT_EQ(leer(QStringLiteral("SELECT Fila, typeof(Valor), quote(Valor), length(Valor), quote(Valor || ''), "
                                      "quote(upper(Valor)) FROM vw_FilasPrueba")),
                  leer(QStringLiteral("SELECT rowid, typeof(x), quote(x), length(x), quote(x || ''), quote(upper(x)) "
                                      "FROM Valores")));
        QuitarFilas(c, QStringLiteral("FilasPrueba"), QStringLiteral("vw_FilasPrueba"));
    }
}

// Grouping while reading gives agrupar's groups, numbered alike, each row
// holding its group's first value; a value already stored and a repeat of
// the last row join the same groups.
TEST_F(FilasEnMemoriaTest, AgrupadorComoAgrupar)
{
    FilasEnMemoria leidas(2), agrupadas(2);
    llenar(leidas, false);
    Agrupador porLectura, porValor;
    DeclararComoVista(*finca->conexion(), QStringLiteral("vw_Valores"), agrupadas);
    db::Statement st = finca->conexion()->prepare(QStringLiteral("SELECT x, rowid FROM Valores"));
    for (size_t i = 0; st.next(); ++i) {
        agrupadas.celdas.push_back(porLectura.guardar(agrupadas, st, 0));
        agrupadas.celdas.push_back(guardar(agrupadas, st, 1));
        // The same values, given stored, once each row and twice the first.
        porValor.poner(leidas, leidas.en(i, 0));
        if (i == 0)
            porValor.repetir();
    }
    const Grupos esperado = agrupar(leidas, 0);
    EXPECT_EQ(porLectura.grupos().deFila, esperado.deFila);
    EXPECT_EQ(porLectura.grupos().ejemplo, esperado.ejemplo);
    std::vector<int> repetidos = esperado.deFila;
    repetidos.insert(repetidos.begin(), repetidos.front());
    EXPECT_EQ(porValor.grupos().deFila, repetidos);
    // Each row's value is stored as read: same types and bytes as the table.
    ServirFilas(*finca->conexion(), agrupadas, QStringLiteral("FilasPrueba"), QStringLiteral("vw_FilasPrueba"));
    agrupadas.orden.resize(agrupadas.filas());
    std::iota(agrupadas.orden.begin(), agrupadas.orden.end(), 0);
    EXPECT_EQ(leer(QStringLiteral("SELECT typeof(Valor), quote(Valor), Fila FROM vw_FilasPrueba")),
              leer(QStringLiteral("SELECT typeof(x), quote(x), rowid FROM Valores")));
    QuitarFilas(*finca->conexion(), QStringLiteral("FilasPrueba"), QStringLiteral("vw_FilasPrueba"));
}

// Two builders' tables on one connection, at once and in turn: each reads
// its own rows, and a removed one leaves nothing in the temporary schema.
TEST_F(FilasEnMemoriaTest, TablasDeUnaConexionCadaUnaConSusFilas)
{
    db::Connection& c = *finca->conexion();
    FilasEnMemoria a(2), b(2);
    llenar(a, false);
    llenar(b, true);
    std::reverse(b.orden.begin(), b.orden.end());
    ServirFilas(c, a, QStringLiteral("FilasA"), QStringLiteral("vw_FilasA"));
    ServirFilas(c, b, QStringLiteral("FilasB"), QStringLiteral("vw_FilasB"));
    const QStringList deA = leer(QStringLiteral("SELECT Fila FROM vw_FilasA"));
    const QStringList deB = leer(QStringLiteral("SELECT Fila FROM vw_FilasB"));
    EXPECT_EQ(deA, leer(QStringLiteral("SELECT rowid FROM Valores ORDER BY x, rowid")));
    EXPECT_NE(deA, deB);

    QuitarFilas(c, QStringLiteral("FilasA"), QStringLiteral("vw_FilasA"));
    EXPECT_EQ(leer(QStringLiteral("SELECT Fila FROM vw_FilasB")), deB);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM sqlite_temp_master WHERE name IN ('FilasA', 'vw_FilasA')")).toInt(), 0);

    // The same name again, over other rows, after its first rows are gone.
    FilasEnMemoria otra(2);
    llenar(otra, true);
    ServirFilas(c, otra, QStringLiteral("FilasA"), QStringLiteral("vw_FilasA"));
    EXPECT_EQ(leer(QStringLiteral("SELECT Fila FROM vw_FilasA")),
              leer(QStringLiteral("SELECT rowid FROM Valores ORDER BY x COLLATE NOCASE_ES, rowid")));
    QuitarFilas(c, QStringLiteral("FilasA"), QStringLiteral("vw_FilasA"));
    QuitarFilas(c, QStringLiteral("FilasB"), QStringLiteral("vw_FilasB"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM sqlite_temp_master")).toInt(), 0);
}

// A build that fails before or while its rows are served reports it and
// leaves neither a table, a view nor rows a new table could reach.
TEST_F(FilasEnMemoriaTest, FalloNoDejaNada)
{
    const struct {
        const char* caso;
        int columnas;
        QByteArray declaracion;  // empty: the view's
    } casos[] = {
        {"otras columnas que la vista", 3, {}},
        {"tabla que el motor rechaza", 2, "CREATE TABLE x ("},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        FilasEnMemoria f(caso.columnas);
        EXPECT_FALSE(CopiarFilasEnMemoria(finca->conexion(), f, QStringLiteral("FilasPrueba"),
                                          QStringLiteral("vw_FilasPrueba"), [&] {
                                              llenar(f, false);
                                              if (!caso.declaracion.isEmpty())
                                                  f.declaracion = caso.declaracion;
                                          }));
        EXPECT_EQ(finca->conexion()->scalar(QStringLiteral("SELECT count(*) FROM sqlite_temp_master")).toInt(), 0);
        EXPECT_THROW(finca->conexion()->execute(QStringLiteral("CREATE VIRTUAL TABLE temp.FilasPrueba USING filas_en_memoria")),
                     db::Error);
    }
}

// A copy from rows in memory: cells the copy's function makes (escaped
// names, dates it rewrites, numbers, an animal of no number) beside a
// column served as it stands (a text with a zero inside, an empty one),
// the rows served in an order of their own.
class CopiaEnMemoriaTest : public FincaListadosTest {
protected:
    void SetUp() override
    {
        FincaListadosTest::SetUp();
        finca->ejecutar(QStringLiteral(
            "CREATE TABLE Fuente (Animal INTEGER, Nombre TEXT, Nacimiento DATE, Peso REAL, Nota TEXT)"));
        finca->ejecutar(QStringLiteral(
            "INSERT INTO Fuente VALUES (1234, '<&''>\"', '2024-03-07', 12.5, 'a' || char(0) || 'z'), "
            "(NULL, 'Ñandú', '2024-13-40', 3.0, ''), (7, NULL, NULL, NULL, '<b>x</b>'), "
            "(8, '', '1999-12-31', -0.25, 'Ñ')"));
        for (int i = 0; i < 40; ++i)
            finca->ejecutar(QStringLiteral("INSERT INTO Fuente VALUES (?, ?, ?, ?, ?)"),
                            {100 + i, QStringLiteral("A%1").arg(i % 9), QStringLiteral("2023-0%1-1%2").arg(1 + i % 9).arg(i % 10),
                             i % 4 == 0 ? QVariant() : QVariant(i * 1.5), QStringLiteral("n%1").arg(i % 3)});
        vista(QStringLiteral("vw_Fuente"), QStringLiteral("SELECT Animal, Nombre, Nacimiento, Peso, Nota FROM Fuente"));
        parametro(QStringLiteral("FilasPorListado"), QStringLiteral("15"));
    }

    // The copy of Fuente's rows (those `donde` keeps), served last first.
    bool copiar(const QString& donde = QStringLiteral("1"))
    {
        db::Connection& c = *finca->conexion();
        FilasEnMemoria f(5);
        return CopiarFilasEnMemoria(finca->conexion(), f, QStringLiteral("FilasPrueba"), QStringLiteral("vw_FilasPrueba"), [&] {
            DeclararComoVista(c, QStringLiteral("vw_Fuente"), f);
            db::Statement st = c.prepare(QStringLiteral("SELECT * FROM Fuente WHERE %1 ORDER BY rowid").arg(donde));
            while (st.next())
                for (int i = 0; i < 5; ++i)
                    f.celdas.push_back(guardar(f, st, i));
            f.orden.resize(f.filas());
            std::iota(f.orden.rbegin(), f.orden.rend(), 0);
            f.hechas << QStringLiteral("Nota");
        });
    }

    // Each cell's class and bytes, by the table or by the kept copy.
    QStringList celdasDeLaTabla()
    {
        QStringList r;
        db::Statement st = finca->conexion()->prepare(QStringLiteral("SELECT * FROM Personalizado ORDER BY rowid"));
        while (st.next()) {
            QStringList fila;
            for (int i = 0; i < st.columnCount(); ++i) {
                const int tipo = sqlite3_column_type(st.raw(), i);
                fila << (tipo == SQLITE_TEXT ? QStringLiteral("text") : tipo == SQLITE_NULL ? QStringLiteral("null")
                                                                                              : QStringLiteral("otro"))
                     << QString::fromLatin1(st.utf8(i).toByteArray().toHex().toUpper());
            }
            r << fila.join(u'|');
        }
        return r;
    }
    static QStringList celdasDeLaCopia(const CopiaEnMemoria& m)
    {
        QStringList r;
        for (size_t k = 0; k < m.filas(); ++k) {
            QStringList fila;
            for (int i = 0; i < m.columnas(); ++i) {
                QByteArrayView t;
                const bool hay = m.celda(k, i, t);
                fila << (hay ? QStringLiteral("text") : QStringLiteral("null"))
                     << QString::fromLatin1(QByteArray(t.data(), t.size()).toHex().toUpper());
            }
            r << fila.join(u'|');
        }
        return r;
    }

    // The page and Totales of a run that leaves its totals to the page, and
    // whether the page read Personalizado back.
    struct Escrita {
        QByteArray pagina;
        QStringList totales;
        bool leyoLaTabla = false;
    };
    Escrita escribir(const DescriptorListado& d)
    {
        sqlite3* h = finca->conexion()->handle();
        Escrita r;
        sqlite3_trace_v2(h, SQLITE_TRACE_STMT, [](unsigned, void* leyo, void* st, void*) {
            if (QByteArray(sqlite3_sql(static_cast<sqlite3_stmt*>(st))).startsWith("SELECT * FROM Personalizado"))
                *static_cast<bool*>(leyo) = true;
            return 0;
        }, &r.leyoLaTabla);
        estadoListado().bTotalesEnPagina = true;
        EXPECT_TRUE(EscribirListado(*finca->conexion(), d));
        sqlite3_trace_v2(h, 0, nullptr, nullptr);
        QFile f(RutaInforme());
        r.pagina = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        r.totales = filas(QStringLiteral("Totales"));
        return r;
    }
};

// The kept copy holds Personalizado's cells, byte for byte and none where
// the table has none, in its rows' order.
TEST_F(CopiaEnMemoriaTest, LaCopiaGuardadaEsLaTabla)
{
    ASSERT_TRUE(copiar());
    const QStringList tabla = celdasDeLaTabla();
    const std::unique_ptr<CopiaEnMemoria> m = TomarCopiaEnMemoria(*finca->conexion());
    ASSERT_TRUE(m);
    EXPECT_EQ(celdasDeLaCopia(*m), tabla);
    // What the test stands on: nulls, a zero inside a text, escapes.
    EXPECT_TRUE(tabla.join(u' ').contains(QStringLiteral("null|")));
    EXPECT_TRUE(tabla.join(u' ').contains(QStringLiteral("text|61007A")));
    // Handed over once.
    EXPECT_FALSE(TomarCopiaEnMemoria(*finca->conexion()));
}

// The page and the totals made from the kept copy are those made by
// reading the table: several page breaks, a hidden column, rows without
// ids, a running number and a suffix; and no rows at all.
TEST_F(CopiaEnMemoriaTest, PaginaDeLaCopiaComoLaDeLaTabla)
{
    DescriptorListado plano;
    for (const char* cabeza : {"Nombre", "Nacimiento", "Peso", "Nota"}) {
        ColumnaListado col;
        col.cabeza = QString::fromLatin1(cabeza);
        plano.columnas.push_back(col);
    }
    DescriptorListado oculta = plano;
    oculta.columnasOcultas = {QStringLiteral("PESO")};
    DescriptorListado sinId = plano;
    sinId.formaFila = DescriptorListado::FormaFila::SinId;
    sinId.consecutivo = true;
    sinId.sufijoCelda = QStringLiteral(" kg");
    const struct {
        const char* caso;
        DescriptorListado d;
        QString donde;
    } casos[] = {
        {"plano", plano, QStringLiteral("1")},
        {"columna oculta", oculta, QStringLiteral("1")},
        {"sin id", sinId, QStringLiteral("1")},
        {"sin filas", plano, QStringLiteral("0")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        ASSERT_TRUE(copiar(caso.donde));
        OlvidarCopiaEnMemoria();
        const Escrita leida = escribir(caso.d);
        EXPECT_TRUE(leida.leyoLaTabla);
        ASSERT_TRUE(copiar(caso.donde));
        const Escrita deCopia = escribir(caso.d);
        EXPECT_EQ(deCopia.leyoLaTabla, caso.donde == u"0");
        EXPECT_EQ(deCopia.pagina, leida.pagina);
        EXPECT_EQ(deCopia.totales, leida.totales);
        EXPECT_GT(leida.pagina.count("<HR Class='salto'>"), caso.donde == u"0" ? -1 : 1);
    }
}

// Any change to Personalizado after the copy, by rows or by the table made
// again, and a write from another connection, leave the page to read it;
// writes elsewhere do not.
TEST_F(CopiaEnMemoriaTest, CambiosDePersonalizadoLeenLaTabla)
{
    const struct {
        const char* caso;
        std::function<void()> cambiar;
        bool guardada;
    } casos[] = {
        {"nada", [] {}, true},
        {"otra tabla", [&] {
             finca->ejecutar(QStringLiteral("CREATE TABLE Otra (x)"));
             finca->ejecutar(QStringLiteral("INSERT INTO Otra VALUES (1)"));
         }, true},
        {"una fila borrada", [&] { finca->ejecutar(QStringLiteral("DELETE FROM Personalizado WHERE rowid = 3")); }, false},
        {"todas borradas", [&] { finca->ejecutar(QStringLiteral("DELETE FROM Personalizado")); }, false},
        {"una celda", [&] { finca->ejecutar(QStringLiteral("UPDATE Personalizado SET Nota = 'y' WHERE rowid = 2")); }, false},
        {"una fila más", [&] { finca->ejecutar(QStringLiteral("INSERT INTO Personalizado (Animal) VALUES ('9')")); }, false},
        {"hecha de nuevo", [&] {
             finca->ejecutar(QStringLiteral("CREATE TABLE Copia AS SELECT * FROM Personalizado"));
             finca->ejecutar(QStringLiteral("DROP TABLE Personalizado"));
             finca->ejecutar(QStringLiteral("ALTER TABLE Copia RENAME TO Personalizado"));
         }, false},
        {"otra conexión", [&] {
             auto otra = fincaprueba::abrir(finca->ruta());
             otra->execute(QStringLiteral("UPDATE Personalizado SET Nota = 'w' WHERE rowid = 1"));
         }, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        finca->ejecutar(QStringLiteral("DROP TABLE IF EXISTS Otra"));
        ASSERT_TRUE(copiar());
        caso.cambiar();
        EXPECT_EQ(bool(TomarCopiaEnMemoria(*finca->conexion())), caso.guardada);
    }
}

// A copy of a builder's own table keeps its cells only when they came in
// whole rows in the table's order, each of its own key: the kept copy is
// then the table, a column's cell taken past another that the copy made for
// the row (the argument of a cell function); cells of another count per
// row, rows written in another order than their cells were made, a key of
// two rows and a copy the engine's pass rewrote keep nothing.
TEST_F(CopiaEnMemoriaTest, LaCopiaDeUnaTablaPropiaSeGuardaSoloEnOrden)
{
    finca->ejecutar(QStringLiteral("CREATE TABLE Propia (Animal INTEGER PRIMARY KEY, Nombre TEXT, Peso REAL, Nota TEXT)"));
    finca->ejecutar(QStringLiteral("INSERT INTO Propia VALUES (3, 'Ñandú', 12.5, 'x'), (7, NULL, NULL, '<b>'), "
                                   "(12, 'b', -0.25, ''), (40, 'a', 3.0, 'a' || char(0) || 'z'), (41, 'c', 1e20, 'y')"));
    const QString columnas = QStringLiteral("Animal, Nombre, Peso, Nota");
    const struct {
        const char* caso;
        QString select;
        int porFila;
        std::vector<int> deColumna;
        bool guardada;
    } casos[] = {
        {"en orden", columnas + QStringLiteral(" FROM Propia ORDER BY Animal"), 4, {0, 1, 2, 3}, true},
        {"con la celda de un argumento",
         QStringLiteral("Animal, Nombre, Peso, coalesce(CeldaListado(Peso, 1, 0), Nota) AS Nota FROM Propia ORDER BY Animal"),
         5, {0, 1, 2, 4}, true},
        {"de mayor a menor", columnas + QStringLiteral(" FROM Propia ORDER BY Animal DESC"), 4, {0, 1, 2, 3}, true},
        {"fuera de orden", columnas + QStringLiteral(" FROM Propia ORDER BY Nombre"), 4, {0, 1, 2, 3}, false},
        // Cells made in the table's order, rows written in the note's: the
        // first column alike, the rest of each row another's.
        {"clave repetida", QStringLiteral("Animal / 100 AS Animal, Nombre, Peso, Nota FROM Propia ORDER BY Nota"), 4,
         {0, 1, 2, 3}, false},
        {"celdas de menos", columnas + QStringLiteral(" FROM Propia ORDER BY Animal"), 3, {0, 1, 2, 2}, false},
        {"celdas de más", columnas + QStringLiteral(" FROM Propia ORDER BY Animal"), 5, {0, 1, 2, 3}, false},
        {"con marcas", QStringLiteral("Animal, Nombre, Peso, 'Calculado' AS Raza FROM Propia ORDER BY Animal"), 4,
         {0, 1, 2, 3}, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        vista(QStringLiteral("vw_Propia"), QStringLiteral("SELECT ") + caso.select);
        ASSERT_TRUE(CopiarConCeldasEnMemoria(finca->conexion(), caso.porFila, caso.deColumna,
                                             [&] { return GeneraTabla(finca->conexion(), QStringLiteral("vw_Propia")); }));
        const std::unique_ptr<CopiaEnMemoria> m = TomarCopiaEnMemoria(*finca->conexion());
        ASSERT_EQ(bool(m), caso.guardada);
        if (m) {
            EXPECT_EQ(celdasDeLaCopia(*m), celdasDeLaTabla());
        }
    }
    // A failed copy keeps nothing either.
    EXPECT_FALSE(CopiarConCeldasEnMemoria(finca->conexion(), 4, {0, 1, 2, 3}, [] { return false; }));
    EXPECT_FALSE(TomarCopiaEnMemoria(*finca->conexion()));
}

// A copy that fails keeps nothing: the page reads the table the failed copy
// left as it was.
// A column served as it stands that holds anything but a text in one row
// (a null, a blob: a number there is stored as its text) is copied as the
// engine stores it, not as a cell: no copy is kept, and the page reads the
// table.
TEST_F(CopiaEnMemoriaTest, UnaCeldaTalCualQueNoEsTextoNoGuardaLaCopia)
{
    for (const char* valor : {"NULL", "x'00'"}) {
        SCOPED_TRACE(valor);
        finca->ejecutar(QStringLiteral("UPDATE Fuente SET Nota = %1 WHERE rowid = 20").arg(QString::fromLatin1(valor)));
        ASSERT_TRUE(copiar());
        EXPECT_FALSE(TomarCopiaEnMemoria(*finca->conexion()));
    }
}

TEST_F(CopiaEnMemoriaTest, CopiaFallidaNoGuardaNada)
{
    ASSERT_TRUE(copiar());
    FilasEnMemoria f(5);
    EXPECT_FALSE(CopiarFilasEnMemoria(finca->conexion(), f, QStringLiteral("FilasPrueba"), QStringLiteral("vw_FilasPrueba"),
                                      [&] { throw db::Error(0, QStringLiteral("fallo de lectura")); }));
    EXPECT_FALSE(TomarCopiaEnMemoria(*finca->conexion()));
}

}  // namespace
