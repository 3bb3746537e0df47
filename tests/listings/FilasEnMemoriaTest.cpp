#include "FincaListados.h"

#include "listings/FilasEnMemoria.h"

#include <gtest/gtest.h>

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
            f.celdas.push_back(guardar(f, st.raw(), 0));
            f.celdas.push_back(guardar(f, st.raw(), 1));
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
            f.celdas.push_back(guardar(f, st.raw(), 0));
            f.celdas.push_back(guardar(f, st.raw(), 1));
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
        agrupadas.celdas.push_back(porLectura.guardar(agrupadas, st.raw(), 0));
        agrupadas.celdas.push_back(guardar(agrupadas, st.raw(), 1));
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

}  // namespace
