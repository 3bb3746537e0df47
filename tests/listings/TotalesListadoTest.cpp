#include "FincaListados.h"

#include "core/ControlErrores.h"
#include "core/db/DbError.h"
#include "listings/columns/ValoresAnimal.h"
#include "listings/pages/CeldasListado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/TotalesFilas.h"
#include "listings/pipeline/TotalesListado.h"
#include "support/LecturaRechazada.h"
#include "support/TrampaEscuchada.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <vector>

using namespace basListados;

namespace {

class TotalesListado : public FincaListadosTest {
protected:
    // A work-table pair from a table of text columns holding the rows.
    void filas(const QStringList& columnas, const QList<QVariantList>& valores)
    {
        QStringList def, marcas;
        for (const QString& c : columnas) {
            def << QStringLiteral("\"%1\" TEXT").arg(c);
            marcas << QStringLiteral("?");
        }
        finca->ejecutar(QStringLiteral("CREATE TABLE tOrigen (%1)").arg(def.join(QStringLiteral(", "))));
        for (const QVariantList& v : valores)
            finca->ejecutar(QStringLiteral("INSERT INTO tOrigen VALUES (%1)").arg(marcas.join(QStringLiteral(", "))), v);
        ASSERT_TRUE(GeneraTabla(finca->conexion(), QStringLiteral("tOrigen")));
    }
    // The totals of one column holding the values, a row each.
    void totalesDe(const char* nombre, const QStringList& valores, QStringList& totales,
                   ReglasTotales reglas = ReglasTotales::Listado)
    {
        finca->ejecutar(QStringLiteral("DROP TABLE IF EXISTS tOrigen"));
        QList<QVariantList> v;
        for (const QString& x : valores)
            v << QVariantList{x};
        ASSERT_NO_FATAL_FAILURE(filas({QString::fromUtf8(nombre)}, v));
        ASSERT_TRUE(LlenarTotales(finca->conexion(), reglas));
        totales = columna("Totales", nombre);
    }
};

TEST_F(TotalesListado, SieteFilasPorClaseDeColumna)
{
    const QVariant n;
    filas({"Peso", "Lactante", "Fecha", "Nombre", "Edad"},
          {{"0", "Macho", "7/03/2021", "Nube", "18"},  // ages stored in months
           {"-", "Hembra", "9/03/2021", "nube", "30"},
           {n, "Macho", n, "Ñandú", n},
           {"4", "-", "-", "-", "-"},
           {"8", n, "1/03/2021", n, n}});
    ASSERT_TRUE(LlenarTotales(finca->conexion()));
    EXPECT_EQ(columna("Totales", "Peso"), QStringList({"2", "12", "4", "8", "0", "4", "3"}));
    EXPECT_EQ(columna("Totales", "Lactante"),
              QStringList({"3", "Macho=2,Hembra=1", "<null>", "<null>", "<null>", "<null>", "2"}));
    EXPECT_EQ(columna("Totales", "Fecha"),
              QStringList({"3", "<null>", "5/03/2021", "9/03/2021", "1/03/2021", "<null>", "3"}));
    EXPECT_EQ(columna("Totales", "Nombre"), QStringList({"3", "<null>", "<null>", "<null>", "<null>", "<null>", "2"}));
    EXPECT_EQ(columna("Totales", "Edad"), QStringList({"2", "4.00", "2.00", "2.06", "1.06", "2.00", "2"}));
}

TEST_F(TotalesListado, OrdenNumericoRedondeosYSeparadorDeMiles)
{
    filas({"Peso", "Litros"}, {{"9", "10.456"}, {"10", "0"}, {"1,500", "0"}});
    ASSERT_TRUE(LlenarTotales(finca->conexion()));
    EXPECT_EQ(columna("Totales", "Peso"), QStringList({"3", "1519", "506.333", "1500", "9", "10", "3"}));
    EXPECT_EQ(columna("Totales", "Litros").mid(1, 3), QStringList({"10.46", "3.485", "10.456"}));
}

// The sum goes to two decimals and the mean to three as the figure reads:
// a half held just below it in binary still goes up.
TEST_F(TotalesListado, UnaMitadComoSeLeeSubeEnLaSumaYElPromedio)
{
    QList<QVariantList> v;
    for (int i = 0; i < 7; ++i)
        v.append({QStringLiteral("32.1"), i == 0 ? QStringLiteral("1.005") : QStringLiteral("0")});
    v.append({QStringLiteral("32.2"), QStringLiteral("0")});
    filas({"Peso", "Litros"}, v);
    ASSERT_TRUE(LlenarTotales(finca->conexion()));
    EXPECT_EQ(columna("Totales", "Peso").mid(1, 2), QStringList({"256.9", "32.113"}));
    EXPECT_EQ(columna("Totales", "Litros").at(1), QStringLiteral("1.01"));
}

// Each column's sum and its count of distinct cells: numbers read with
// their signs, currency and separators (the income, expense and supplies
// listings hold their amounts as "$1,000": read as plain decimals their
// totals would all be $0.00); texts compared without case, accented ones too.
TEST_F(TotalesListado, SumaYDistintosPorColumna)
{
    struct Caso {
        const char* columna;
        QStringList valores;
        QString suma, distintos;
    };
    // Columns of many values, each seen again after the first forty.
    QStringList nombres, pesos;
    for (int i = 0; i < 40; ++i) {
        nombres << QStringLiteral("n%1").arg(i) << QStringLiteral("N%1").arg(39 - i);
        pesos << QString::number(i);
    }
    pesos << pesos;
    const Caso casos[] = {
        {"Nombre", nombres, "<null>", "40"},
        {"Peso", pesos, "1560", "40"},
        {"Peso", {"+5", "$1,200", "-$3", " 7", "+5"}, "1214", "4"},
        {"Peso", {".5", "5.", "0.25", "1e3", "-0"}, "6.75", "5"},
        // The sum goes through "0.00" and back: fifteen figures kept.
        {"Peso", {"0.1", "0.2", "0.3", "12345678901234567890.5"}, "12345678901234599936", "4"},
        {"Peso", {"-.5", "+", "$", "x1", "1,2,3"}, "122.5", "5"},
        {"Nombre", {"ÑANDÚ", "ñandú", "Ñandú", "abc", "ABC", "aBc2", "Árbol", "árbol", "ÁRBOL "}, "<null>", "5"},
        {"Nombre", {"Ñu", "ñu", "Ñu", "ÑU", "ñu", "nu"}, "<null>", "2"},
        // Ages of one animal repeat: each text read for its own value.
        {"Edad", {"1.06", "1.6", "1.03", "2.03", "1.06"}, "8.00", "4"},
    };
    for (const Caso& c : casos) {
        QStringList t;
        ASSERT_NO_FATAL_FAILURE(totalesDe(c.columna, c.valores, t));
        ASSERT_EQ(t.size(), 7) << c.valores.join(u'|').toStdString();
        EXPECT_EQ(t.at(1), c.suma) << c.valores.join(u'|').toStdString();
        EXPECT_EQ(t.at(6), c.distintos) << c.valores.join(u'|').toStdString();
    }
}

// The value groups count each value without regard to case, accented ones
// too, and an ASCII cell is never taken for an accented value of its
// length; the median is the middle of the sorted values whatever the rows'
// order.
TEST_F(TotalesListado, GruposDeValoresYMedianaSinImportarElOrden)
{
    struct Caso {
        const char* columna;
        QStringList valores;
        int fila;
        QString esperado;
    };
    const Caso casos[] = {
        {"Lactante", {"Macho", "macho", "Hembra", "MACHO", "hembra"}, 1, "Macho=3,Hembra=2"},
        {"Lactante", {"Sí", "SÍ", "No", "sí", "no"}, 1, "Sí=3,No=2"},
        {"Lactante", {"-", "Ñu", "Nu", "ñU", "ÑU ", "nu"}, 1, "Ñu=2,-=1"},
        {"Lactante", {"Nu", "Ñu", "ñu"}, 1, "Nu=1,Ñu=2"},
        {"Lactante", {"\u212A", "k", "K", "x"}, 1, "\u212A=3,x=1"},  // the Kelvin sign folds to "k"
        {"Peso", {"9", "1", "6", "4", "3"}, 5, "4"},
        {"Peso", {"9", "1", "6", "4", "-", "3", "7"}, 5, "5"},
        {"Peso", {"2", "2", "8", "2", "1", "9"}, 5, "2"},
    };
    for (const Caso& c : casos) {
        QStringList t;
        ASSERT_NO_FATAL_FAILURE(totalesDe(c.columna, c.valores, t));
        ASSERT_EQ(t.size(), 7) << c.valores.join(u'|').toStdString();
        EXPECT_EQ(t.at(c.fila), c.esperado) << c.valores.join(u'|').toStdString();
    }
}

// The two groups are the first value in row order and the first other
// one, wherever the "-" cells and the empty ones fall: a "-" counts as a
// value in a listing's totals, never in the farmer's own.
TEST_F(TotalesListado, GruposDeValoresEnOrdenDeFilas)
{
    struct Caso {
        QStringList valores;
        ReglasTotales reglas;
        QString esperado;
    };
    const Caso casos[] = {
        {{"-", "Macho", "-", "hembra", "MACHO"}, ReglasTotales::Listado, "Macho=2,-=2"},
        {{"-", "Macho", "-", "hembra", "MACHO"}, ReglasTotales::Personalizado, "Macho=2,hembra=1"},
        {{"", "-", "", "No", "no", "Sí", "-", "sí"}, ReglasTotales::Listado, "No=2,-=2"},
        {{"", "-", "", "No", "no", "Sí", "-", "sí"}, ReglasTotales::Personalizado, "No=2,Sí=2"},
        {{"Sí", "SÍ", "sí"}, ReglasTotales::Personalizado, "Sí=3"},
        {{"-", "", "-"}, ReglasTotales::Listado, "<null>"},
    };
    for (const Caso& c : casos) {
        QStringList t;
        ASSERT_NO_FATAL_FAILURE(totalesDe("Lactante", c.valores, t, c.reglas));
        ASSERT_EQ(t.size(), 7) << c.valores.join(u'|').toStdString();
        EXPECT_EQ(t.at(1), c.esperado) << c.valores.join(u'|').toStdString();
    }
}

// Runs of one cell, as a listing's rows of one animal or day give them,
// count every cell: zeros, "-" between, an empty cell (a value of its own,
// read as 0), texts that are no number in the farmer's own listings, dates
// that are none.
TEST_F(TotalesListado, CeldasRepetidasCuentanCadaUna)
{
    struct Caso {
        const char* columna;
        QStringList valores;
        ReglasTotales reglas;
        QStringList esperado;
    };
    const QString nulo = QStringLiteral("<null>");
    const QString largo(16777215, u'x');
    const Caso casos[] = {
        {"Peso", {"0", "0", "5", "5", "-", "", "-", "5", "2", "2"}, ReglasTotales::Listado,
         {"6", "19", "2.375", "5", "0", "2", "4"}},
        {"Peso", {"abc", "abc", "4", "4", "-", "4"}, ReglasTotales::Personalizado,
         {"5", "12", "4", "4", "4", "4", "2"}},
        {"Fecha", {"7/03/2021", "7/03/2021", "x", "x", "9/03/2021", "-", "9/03/2021"}, ReglasTotales::Listado,
         {"6", nulo, "8/03/2021", "9/03/2021", "7/03/2021", nulo, "3"}},
        {"Nombre", {"Ana", "Ana", "ANA", "ana", "-", "ana", "Bo"}, ReglasTotales::Listado,
         {"6", nulo, nulo, nulo, nulo, nulo, "2"}},
        {"Lactante", {"Macho", "Macho", "-", "Macho", "hembra", "hembra"}, ReglasTotales::Listado,
         {"5", "Macho=3,-=1", nulo, nulo, nulo, nulo, "2"}},
        // A cell that starts as the one before it, or is its start, is
        // another value.
        {"Nombre", {"Ana", "Anabel", "Ana", "Ana", "", "", "Anab", "anab"}, ReglasTotales::Listado,
         {"8", nulo, nulo, nulo, nulo, nulo, "4"}},
        {"Peso", {"12", "125", "12", "1", "12"}, ReglasTotales::Listado, {"5", "162", "32.4", "125", "1", "12", "3"}},
        // Cells of sixteen million bytes and more, in runs and apart.
        {"Nombre", {largo, largo, largo + u'y', largo, largo + u'y'}, ReglasTotales::Listado,
         {"5", nulo, nulo, nulo, nulo, nulo, "2"}},
    };
    for (const Caso& c : casos) {
        QStringList t;
        ASSERT_NO_FATAL_FAILURE(totalesDe(c.columna, c.valores, t, c.reglas));
        EXPECT_EQ(t.join(u'|').toStdString(), c.esperado.join(u'|').toStdString()) << c.valores.join(u'|').left(200).toStdString();
    }
}

// A date cell in another form than "d/mm/yyyy": the stored "yyyy-mm-dd"
// and "d-m-yyyy" (blanks around it allowed) are days, any other text none,
// whether it holds a '-' or not. Each beside 1/03/2021, the earliest.
TEST_F(TotalesListado, FechasDeOtraForma)
{
    struct Caso {
        const char* texto;
        const char* dia;  // the day it reads as; null: none
    };
    const Caso casos[] = {
        {"5-4-2021", "5/04/2021"},     {" 7-4-2021 ", "7/04/2021"},  {"09-04-2021", "9/04/2021"},
        {"2021-04-11x", "11/04/2021"}, {"2021-02-30", nullptr},      {"13/abr/2021", nullptr},
        {"5/4/2021 5-4-2021", nullptr}, {"5\u22124\u22122021", nullptr}, {"-5-4-2021", nullptr},
        {"2021 04 05", nullptr},
    };
    for (const Caso& c : casos) {
        QStringList t;
        ASSERT_NO_FATAL_FAILURE(totalesDe("Fecha", {"1/03/2021", c.texto}, t));
        // The latest day and the earliest.
        EXPECT_EQ(t.mid(3, 2).join(u'|').toStdString(), std::string(c.dia ? c.dia : "1/03/2021") + "|1/03/2021")
            << c.texto;
    }
}

// Runs of an empty text and of nulls side by side stay apart: an empty
// text after a null is a value, and a null after an empty text none.
TEST_F(TotalesListado, TextosVaciosJuntoANulos)
{
    const QString nulo = QStringLiteral("<null>");
    ASSERT_NO_FATAL_FAILURE(filas({"Nombre", "Peso"}, QList<QVariantList>(8, QVariantList{"x", "1"})));
    const char* celdas = "CASE rowid WHEN 2 THEN '' WHEN 3 THEN '' WHEN 5 THEN '' WHEN 6 THEN '%1' WHEN 7 THEN '%1' "
                         "WHEN 8 THEN '' END";
    finca->ejecutar(QStringLiteral("UPDATE Personalizado SET Nombre = %1, Peso = %2")
                        .arg(QString::fromLatin1(celdas).arg("a"), QString::fromLatin1(celdas).arg("3")));
    finca->ejecutar("DELETE FROM Totales");
    ASSERT_TRUE(LlenarTotales(finca->conexion()));
    EXPECT_EQ(columna("Totales", "Nombre"), QStringList({"6", nulo, nulo, nulo, nulo, nulo, "2"}));
    EXPECT_EQ(columna("Totales", "Peso"), QStringList({"6", "6", "1", "3", "0", "0", "2"}));
}

// A long listing's columns, summed up side by side, give the totals each
// column gives beside the animal's alone, of each kind of column and rule.
TEST_F(TotalesListado, MuchasFilasComoCadaColumnaSola)
{
    const QStringList columnas = {"Peso", "Fecha", "Nombre", "Lactante", "Edad"};
    finca->ejecutar(
        "CREATE TABLE tOrigen AS WITH RECURSIVE n (i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 59999) "
        "SELECT CAST(i AS TEXT) AS Animal, CASE WHEN i % 7 = 0 THEN '-' ELSE CAST(i % 100 AS TEXT) || '.' || CAST(i % 3 AS TEXT) END AS \"Peso\", "
        "CAST(1 + i % 28 AS TEXT) || '/0' || CAST(1 + i % 9 AS TEXT) || '/2021' AS \"Fecha\", "
        "CASE WHEN i % 2 THEN 'n' ELSE 'N' END || CAST(i % 500 AS TEXT) AS \"Nombre\", "
        "CASE WHEN i % 11 = 0 THEN '-' WHEN i % 3 THEN 'Macho' ELSE 'hembra' END AS \"Lactante\", "
        "CAST(i % 40 AS TEXT) AS \"Edad\" FROM n");
    auto c = finca->conexion();
    for (const ReglasTotales reglas : {ReglasTotales::Listado, ReglasTotales::Personalizado}) {
        ASSERT_TRUE(GeneraTabla(c, QStringLiteral("tOrigen")));
        ASSERT_TRUE(LlenarTotales(c, reglas));
        QList<QStringList> juntas;
        for (const QString& col : columnas)
            juntas << columna("Totales", col);
        for (qsizetype i = 0; i < columnas.size(); ++i) {
            SCOPED_TRACE(columnas.at(i).toStdString());
            finca->ejecutar(QStringLiteral("DROP TABLE IF EXISTS tSola"));
            finca->ejecutar(QStringLiteral("CREATE TABLE tSola AS SELECT Animal, \"%1\" FROM tOrigen").arg(columnas.at(i)));
            ASSERT_TRUE(GeneraTabla(c, QStringLiteral("tSola")));
            ASSERT_TRUE(LlenarTotales(c, reglas));
            EXPECT_EQ(columna("Totales", columnas.at(i)), juntas.at(i));
        }
    }
    // Not a vacuous agreement: the totals are of the rows.
    finca->ejecutar(QStringLiteral("DROP TABLE tSola"));
    ASSERT_TRUE(GeneraTabla(c, QStringLiteral("tOrigen")));
    ASSERT_TRUE(LlenarTotales(c));
    EXPECT_EQ(columna("Totales", "Lactante").at(1).toStdString(), "Macho=36364,-=5455");
}

// Totals worked out from rows held in memory (a kept copy's cells) are
// those LlenarTotales reads from the table, under both rules: a short
// listing's summed up in place, a long one's on threads while the caller
// goes on; nulls, empty texts and runs of repeated cells among them.
TEST_F(TotalesListado, TotalesEnMemoriaComoLosDeLaTabla)
{
    const QStringList columnas = {"Peso", "Fecha", "Nombre", "Lactante", "Edad"};
    auto c = finca->conexion();
    for (const int n : {6, 60000}) {
        SCOPED_TRACE(n);
        finca->ejecutar("DROP TABLE IF EXISTS tOrigen");
        finca->ejecutar(QStringLiteral(
            "CREATE TABLE tOrigen AS WITH RECURSIVE n (i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "SELECT CAST(i AS TEXT) AS Animal, "
            "CASE WHEN i % 7 = 0 THEN '-' ELSE CAST(i % 100 AS TEXT) || '.' || CAST(i % 3 AS TEXT) END AS \"Peso\", "
            "CAST(1 + i % 28 AS TEXT) || '/0' || CAST(1 + i % 9 AS TEXT) || '/2021' AS \"Fecha\", "
            "CASE WHEN i % 2 THEN 'n' ELSE 'N' END || CAST(i % 500 AS TEXT) AS \"Nombre\", "
            "CASE WHEN i % 11 = 0 THEN '-' WHEN i / 4 % 3 THEN 'Macho' ELSE 'hembra' END AS \"Lactante\", "
            "CAST(i / 1000 % 40 AS TEXT) AS \"Edad\" FROM n").arg(n - 1));
        ASSERT_TRUE(GeneraTabla(c, QStringLiteral("tOrigen")));
        // The copy leaves no cell empty: the holes are made after it.
        finca->ejecutar("UPDATE Personalizado SET Peso = CASE WHEN rowid % 13 = 5 THEN NULL WHEN rowid % 17 = 3 THEN '' "
                        "ELSE Peso END, Nombre = CASE rowid % 5 WHEN 1 THEN '' WHEN 2 THEN NULL ELSE Nombre END");
        // Personalizado's cells, row by row, as a kept copy holds them.
        std::vector<std::optional<QByteArray>> celdas;
        int ancho = 0;
        {
            db::Statement st = c->prepare(QStringLiteral("SELECT * FROM Personalizado ORDER BY rowid"));
            ancho = st.columnCount();
            while (st.next())
                for (int i = 0; i < ancho; ++i)
                    celdas.push_back(sqlite3_column_type(st.raw(), i) == SQLITE_NULL
                                         ? std::nullopt
                                         : std::optional<QByteArray>(st.utf8(i).toByteArray()));
        }
        ASSERT_EQ(celdas.size(), size_t(n) * size_t(ancho));
        // Not a vacuous agreement: no values and empty texts are there.
        EXPECT_NE(std::count(celdas.begin(), celdas.end(), std::nullopt), 0);
        EXPECT_NE(std::count(celdas.begin(), celdas.end(), std::optional<QByteArray>(QByteArray(""))), 0);
        const auto celda = [&](size_t fila, int columna, QByteArrayView& t) {
            const std::optional<QByteArray>& v = celdas[fila * size_t(ancho) + size_t(columna)];
            if (v)
                t = *v;
            return v.has_value();
        };
        for (const ReglasTotales reglas : {ReglasTotales::Listado, ReglasTotales::Personalizado}) {
            finca->ejecutar("DELETE FROM Totales");
            ASSERT_TRUE(LlenarTotales(c, reglas));
            QList<QStringList> leidas;
            for (const QString& col : columnas)
                leidas << columna("Totales", col);
            finca->ejecutar("DELETE FROM Totales");
            db::Statement nombres = c->prepare(QStringLiteral("SELECT * FROM Personalizado LIMIT 0"));
            TotalesEnMemoria enMemoria(nombres, size_t(n), celda, reglas);
            ASSERT_TRUE(enMemoria.llenar(c));
            for (qsizetype i = 0; i < columnas.size(); ++i)
                EXPECT_EQ(columna("Totales", columnas.at(i)), leidas.at(i)) << columnas.at(i).toStdString();
        }
    }
}

// The rows a listing computed itself (the supplies listings) are stored
// with their seven totals: the totals worked out from the rows in hand are
// those a read of the stored rows gives, and the page's block is the one
// the stored totals make.
TEST_F(TotalesListado, TotalesDeFilasComoLaLecturaDeLoGuardado)
{
    const QStringList columnas = {"IDElemento", "Fecha", "Elemento", "Cantidad", "Valor"};
    const QList<QStringList> casos[] = {
        {{"1", "2024-04-01", "Sal", "5", "39"}, {"2", "2024-03-15", "Urea", "20", "40.5"}},
        // Empty cells and the missing end of a short row are stored as no
        // value; a dash as it stands.
        {{"1", "", "Sal", "-", ""}, {"3", "2024-04-10", "", "2"}, {"3", "2024-04-11", "Cal", "0.25", "-"}},
        {{"7", "2024-01-31", "Ñandú & <sal>", "1e3", "12,5"}},
    };
    auto c = finca->conexion();
    for (const QList<QStringList>& filasCaso : casos) {
        SCOPED_TRACE(filasCaso.front().join(u'|').toStdString());
        const QString bloque = TotalesDeFilas(*c, columnas, filasCaso);
        ASSERT_EQ(finca->contar("Personalizado"), filasCaso.size());
        for (qsizetype i = 0; i < columnas.size(); ++i) {
            QStringList esperada;
            for (const QStringList& f : filasCaso)
                esperada << (i < f.size() && !f.at(i).isEmpty() ? f.at(i) : QStringLiteral("<null>"));
            EXPECT_EQ(columna("Personalizado", columnas.at(i)), esperada) << columnas.at(i).toStdString();
        }
        QList<QStringList> guardados;
        for (const QString& col : columnas)
            guardados << columna("Totales", col);
        ASSERT_EQ(guardados.front().size(), 7);
        EXPECT_EQ(ArmarTotales(*c, {}, ReglasTotales::Libro), bloque);
        finca->ejecutar("DELETE FROM Totales");
        ASSERT_TRUE(LlenarTotales(c, ReglasTotales::Libro));
        for (qsizetype i = 0; i < columnas.size(); ++i)
            EXPECT_EQ(columna("Totales", columnas.at(i)), guardados.at(i)) << columnas.at(i).toStdString();
    }
}

// The ledgers' totals: a quantity or an amount of 0 is a datum, "-" none;
// a quantity's mean is a quantity, an amount's an amount.
TEST_F(TotalesListado, LosLibrosCuentanSusCerosYPromedianCantidades)
{
    auto c = finca->conexion();
    const QString bloque =
        TotalesDeFilas(*c, {"IDElemento", "Cantidad", "Valor"}, {{"1", "0", "0"}, {"2", "3", "4.5"}, {"3", "4", "-"}});
    const QStringList cantidad = columna("Totales", "Cantidad"), valor = columna("Totales", "Valor");
    ASSERT_EQ(cantidad.size(), 7);
    EXPECT_EQ(cantidad.at(0), "3");
    EXPECT_EQ(valor.at(0), "2");
    EXPECT_EQ(cantidad.at(2), "2.333");
    EXPECT_EQ(valor.at(2), "$2.25");
    EXPECT_TRUE(bloque.contains("<TD><NOBR>2.333</NOBR></TD>\r\n<TD><NOBR>$2.25</NOBR></TD>")) << bloque.toStdString();
    // The farmer's own listings keep their rule: a 0 is no datum there.
    finca->ejecutar("DELETE FROM Totales");
    ASSERT_TRUE(LlenarTotales(c, ReglasTotales::Personalizado));
    EXPECT_EQ(columna("Totales", "Cantidad").at(0), "2");
}

// Totals the engine refuses to store are the fill's failure, told to the
// handler under its own name: left or gone on past, the listing's new rows
// stay, the totals table as far as it was saved (nothing here), and the
// supplies listing goes on to its page with them.
TEST_F(TotalesListado, TotalesDeFilasQueNoSeGuardanDejanLasFilas)
{
    const QStringList columnas = {"IDElemento", "Cantidad"};
    auto c = finca->conexion();
    for (const int respuesta : {int(Dialogos::vbAbort), int(Dialogos::vbIgnore)}) {
        SCOPED_TRACE(respuesta);
        TotalesDeFilas(*c, columnas, {{"1", "5"}, {"2", "7"}});
        ASSERT_EQ(columna("Totales", "Cantidad").size(), 7);
        TrampaEscuchada trampa({respuesta});
        QString bloque;
        {
            fincaprueba::InsercionRechazada rechazo(*c, QStringLiteral("Totales"));
            EXPECT_NO_THROW(bloque = TotalesDeFilas(*c, columnas, {{"3", "9"}}));
            EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("basListados.LlenarTotales")});
        }
        EXPECT_EQ(c->transactionDepth(), 0);
        EXPECT_EQ(columna("Personalizado", "IDElemento"), QStringList({"3"}));
        EXPECT_TRUE(columna("Totales", "Cantidad").isEmpty());
        EXPECT_TRUE(bloque.isEmpty());
    }
}

// A totals row the farm file refuses goes to the central handler: a retry
// saves it again and the fill ends whole; leaving, or going on, keeps the
// rows saved before it (a later row in its place would take its label).
// The farmer's own listings report it under their engine.
TEST_F(TotalesListado, UnaFilaRechazadaDejaLasAnterioresYReintentarLaGuarda)
{
    const struct {
        int respuesta;
        ReglasTotales reglas;
        bool lleno;
        int filas;
    } casos[] = {{Dialogos::vbAbort, ReglasTotales::Listado, false, 3},
                 {Dialogos::vbIgnore, ReglasTotales::Listado, false, 3},
                 {Dialogos::vbRetry, ReglasTotales::Listado, true, 7},
                 {Dialogos::vbAbort, ReglasTotales::Personalizado, false, 3}};
    filas({"Peso"}, {{"4"}, {"8"}});
    for (const auto& k : casos) {
        SCOPED_TRACE(k.respuesta);
        finca->ejecutar("DELETE FROM Totales");
        finca->ejecutar("CREATE TEMP TRIGGER cuarta BEFORE INSERT ON Totales WHEN (SELECT count(*) FROM Totales) = 3 "
                        "BEGIN SELECT RAISE(ABORT, 'Totales lleno'); END");
        QStringList vistos;
        ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) {
            vistos << modulo + u'.' + proc;
            // Before the retry the farm takes the row again.
            finca->ejecutar("DROP TRIGGER IF EXISTS cuarta");
        });
        dialogos.limpiar();
        dialogos.encolarRespuesta(k.respuesta);
        EXPECT_EQ(LlenarTotales(finca->conexion(), k.reglas), k.lleno);
        ControlErrores::setObservador(nullptr);
        finca->ejecutar("DROP TRIGGER IF EXISTS cuarta");
        const QString modulo = k.reglas == ReglasTotales::Personalizado ? "CPersonalizado" : "basListados";
        EXPECT_EQ(vistos, QStringList{modulo + ".LlenarTotales"});
        const QStringList peso = columna("Totales", "Peso");
        ASSERT_EQ(peso.size(), k.filas);
        EXPECT_EQ(peso.mid(0, 3), QStringList({"2", "12", "6"}));
    }
}

TEST_F(TotalesListado, SinFilasNoAgregaNadaYTodoGuionDaCeros)
{
    filas({"Peso"}, {});
    ASSERT_TRUE(LlenarTotales(finca->conexion()));
    EXPECT_EQ(finca->contar("Totales"), 0);
    finca->ejecutar("INSERT INTO Personalizado VALUES ('-')");
    ASSERT_TRUE(LlenarTotales(finca->conexion()));
    EXPECT_EQ(columna("Totales", "Peso"), QStringList({"0", "0", "0", "<null>", "<null>", "<null>", "0"}));
}

TEST_F(TotalesListado, MedianaDeUnaColumnaConPesoAjustado)
{
    finca->ejecutar("CREATE TABLE tPesos (Peso TEXT, PesoAjustado TEXT)");
    auto c = finca->conexion();
    EXPECT_FALSE(CalculoMediana(c, "tPesos", "Peso").has_value());
    for (const char* p : {"5", "1", "3", "-"})
        finca->ejecutar("INSERT INTO tPesos VALUES (?, '1')", {QString::fromLatin1(p)});
    finca->ejecutar("INSERT INTO tPesos VALUES ('100', NULL)");
    EXPECT_EQ(CalculoMediana(c, "tPesos", "Peso"), 3.0);
    finca->ejecutar("INSERT INTO tPesos VALUES ('4', '1')");
    EXPECT_EQ(CalculoMediana(c, "tPesos", "Peso"), 3.5);
    EXPECT_THROW(CalculoMediana(c, "tPesos", "Peso; DROP TABLE tPesos"), db::Error);
}

TEST(CalculeEdad, AniosYMeses)
{
    const struct {
        double meses;
        const char* texto;
    } casos[] = {{0, "0.00"}, {5, "0.05"}, {10, "0.10"}, {13, "1.01"}, {24, "2.00"}, {35, "2.11"},
                 {125, "10.05"}, {25.5, "2.01"}, {34.7, "2.10"}, {130, "10.10"}, {365 / kDiasMes, "1.00"}};
    for (const auto& c : casos)
        EXPECT_EQ(CalculeEdad(c.meses), QString::fromLatin1(c.texto)) << c.meses;
    EXPECT_NEAR(365 / kDiasMes, 12.0003, 1e-4);
}

}  // namespace
