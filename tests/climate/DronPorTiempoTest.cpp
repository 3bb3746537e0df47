// The drone analyses by report interval over a real farm file: which
// records count in which interval and row, the stored table, and the page's
// cells.
#include "support/FincaPrueba.h"

#include "climate/DronPorTiempo.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/DialogService.h"
#include "reports/FincaInformes.h"
#include "reports/InformeDron.h"
#include "reports/basInformes.h"
#include "support/LecturaRechazada.h"
#include "support/TablaApartada.h"
#include "support/TestEnv.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>

using fincaprueba::D;

namespace {

// Keeps one set of report parameters, twelve monthly intervals to the end of 2024, which a test
// may change before calculating. Analyses go in by plain SQL, so a test controls the exact text of
// the date, with or without an hour.
class DronPorTiempoTest : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        FincaTest::SetUp();
        e.FechaFinalInforme = D("2024-12-31");
        e.UnidadPeriodo = QStringLiteral("m");
        e.Periodicidad = 1;
        e.NumeroPeriodos = 12;
    }
    // The fibre values are the same for every record, as no test looks at them. Potassium 0
    // together with the default boron 0 makes a record without minerals.
    void dron(qint32 potrero, const QString& fecha, double energia, double proteina, double potasio, double boro = 0)
    {
        finca->ejecutar(QStringLiteral("INSERT INTO HistoricoDron (IDPotrero, Fecha, Energia, Proteina, FDN, FDA, "
                                       "Potasio, Boro) VALUES (?, ?, ?, ?, 50, 30, ?, ?)"),
                        {potrero, fecha, energia, proteina, potasio, boro});
    }
    // One entry per interval, counted from 0, each with its values by row, also from 0. Paddock 0
    // takes in the whole farm.
    std::vector<DronPorTiempo::Columna> calcular(qint32 potrero = 0)
    {
        return DronPorTiempo::Calcular(*finca->conexion(), e, potrero);
    }
    ParametrosInforme e;
};

TEST_F(DronPorTiempoTest, LosIntervalosSonLosMesesDelCalendarioOLosDelFinDelPeriodo)
{
    struct Caso {
        const char* fin;
        int columna;
        const char* desde;
        const char* hasta;
    };
    // The end steps back by the day of the month. From 31 December the intervals are calendar
    // months, with 29 days in the February of 2024. From 30 June the one before ends on 30 May, so
    // 31 May belongs to the last interval.
    const Caso casos[] = {
        {"2024-12-31", 1, "2024-01-01", "2024-01-31"}, {"2024-12-31", 2, "2024-02-01", "2024-02-29"},
        {"2024-12-31", 12, "2024-12-01", "2024-12-31"}, {"2024-06-30", 11, "2024-05-01", "2024-05-30"},
        {"2024-06-30", 12, "2024-05-31", "2024-06-30"},
    };
    for (const Caso& k : casos) {
        e.FechaFinalInforme = D(k.fin);
        const auto iv = DronPorTiempo::Intervalos(e);
        // Stops here on a wrong size, before the indexing below could go past the end.
        ASSERT_EQ(iv.size(), 12u);
        EXPECT_EQ(iv[size_t(k.columna - 1)].desde, D(k.desde)) << k.fin << " " << k.columna;
        EXPECT_EQ(iv[size_t(k.columna - 1)].hasta, D(k.hasta)) << k.fin << " " << k.columna;
    }
}

TEST_F(DronPorTiempoTest, CadaRegistroCuentaEnSuIntervaloYSusFilas)
{
    dron(7, QStringLiteral("2024-03-31 18:00:00"), 6, 10, 0);     // last day, late: March; no minerals
    dron(7, QStringLiteral("2024-03-10"), 8, 14, 2, 0.46);         // March with minerals
    dron(7, QStringLiteral("2024-04-01"), 5, 11, 1, 0.2);          // the next day: April
    // The values of 100 would stand out in paddock 7's averages if 71 were taken as part of it.
    dron(71, QStringLiteral("2024-03-15"), 100, 100, 100, 100);   // a sub-paddock: another number
    finca->ejecutar(QStringLiteral("INSERT INTO Aforos (IDPotrero, Fecha, Aforo) VALUES (7, '2024-03-02', 1200), "
                                   "(7, '2024-03-20', 1000)"));
    finca->ejecutar(QStringLiteral("INSERT INTO Carbono (IDPotrero, Fecha, Carbono) VALUES (7, '2024-04-02', 3.5)"));

    const auto c = calcular(7);
    ASSERT_EQ(c.size(), 12u);
    // Entry 2 is the third month, as the intervals start in January.
    const auto& marzo = c[2];
    // (6 + 8) / 2 = 7. The record of 31 March has an hour of 18:00 and still belongs to the
    // interval that ends that day.
    EXPECT_DOUBLE_EQ(marzo[0], 7);     // energy over both
    EXPECT_DOUBLE_EQ(marzo[1], 12);    // protein over both
    // (1200 + 1000) / 2 = 1100.
    EXPECT_DOUBLE_EQ(marzo[4], 1100);  // forage
    EXPECT_DOUBLE_EQ(marzo[5], 0);     // no carbon in March
    // The record without minerals is left out instead of counted as zero, which would give 1.
    EXPECT_DOUBLE_EQ(marzo[6], 2);     // potassium: only the record with minerals
    EXPECT_DOUBLE_EQ(marzo[14], 0.46); // boron likewise
    const auto& abril = c[3];
    EXPECT_DOUBLE_EQ(abril[0], 5);
    EXPECT_DOUBLE_EQ(abril[5], 3.5);
    // January has no records at all: its rows are 0, not the outcome of a division by zero.
    for (double v : c[0])
        EXPECT_EQ(v, 0);

    const auto todos = calcular(0);
    // With paddock 0 the sub-paddock's record joins the other two of March: 114 / 3 = 38.
    EXPECT_DOUBLE_EQ(todos[2][0], (6 + 8 + 100) / 3.0);
}

TEST_F(DronPorTiempoTest, LaPaginaFormateaLasCeldasYGuardaSoloSusColumnas)
{
    dron(7, QStringLiteral("2024-12-05"), 6.5, 12, 1, 0.46);
    // Leaves November as column 1 and December as column 2.
    e.NumeroPeriodos = 2;
    // An earlier report's value above column 2 stays.
    finca->ejecutar(QStringLiteral("UPDATE InformePorTiempo SET \"5\" = 99 WHERE \"Número\" = 1"));
    QStringList cuerpo;
    // The chosen paddock is shared state reached through a reference, and Generar has no argument
    // for it. It is set here so that the result does not depend on an earlier choice.
    InformeDron::PotreroElegido() = 0;
    InformeDron::Generar(finca->conexion(), e, cuerpo);

    // The stored value keeps its decimals; rounding is for the page's cells.
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT \"2\" FROM InformePorTiempo WHERE \"Número\" = 1")).toDouble(), 6.5);
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT \"5\" FROM InformePorTiempo WHERE \"Número\" = 1")).toDouble(), 99);
    const QString pagina = cuerpo.join(u'\n');
    // November without analyses: a lone point; December: energy, Mcal, protein, boron.
    EXPECT_TRUE(pagina.contains(QStringLiteral("Enl Mjul</TD>\n<TD>0</TD>\n<TD>6.5</TD>"))) << qPrintable(pagina);
    EXPECT_TRUE(pagina.contains(QStringLiteral("EM Mcal</TD>\n<TD>0</TD>\n<TD>2.43</TD>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("Proteina</TD>\n<TD>0</TD>\n<TD>12</TD>")));
    // 0.46 is shown with one decimal, as 0.5, while the Mcal row above keeps two.
    EXPECT_TRUE(pagina.contains(QStringLiteral("Boro</TD>\n<TD>0</TD>\n<TD>0.5</TD>")));
    // The page has one row more than the 16 the failure test below reads back from the table.
    EXPECT_TRUE(pagina.contains(QStringLiteral("id='Fila17'")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("id='Fila18'")));
    // 65 / 3, for two intervals, written with 15 significant digits.
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TH  width='21.6666666666667%'>")));
}

// The bar takes each interval's step; a failed read of the analyses goes to
// the central handler under the report's name and, left, the page ends
// after the header.
TEST_F(DronPorTiempoTest, ElAvanceVaPorIntervalosYUnFalloVaAlManejador)
{
    std::vector<int> avance;
    QStringList cuerpo;
    InformeDron::Generar(finca->conexion(), e, cuerpo, [&](const QString&, int p) {
        avance.push_back(p);
        return true;
    });
    // A step of 100 / 12 = 8 in whole numbers; the twelfth, 96, is shown as 100.
    EXPECT_EQ(avance, (std::vector<int>{0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 100}));

    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    // The answer waits in the queue before the table is refused, and the refusal comes after the
    // run for the progress, which needs its reads to work.
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("HistoricoDron"));
    EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), e, 9, 1, ruta));
    // The first name reported is the report's own, not that of the function that read the table.
    EXPECT_EQ(rechazo.informados.value(0), QStringLiteral("basInformes.DronPorTiempo"));
    EXPECT_TRUE(informes::esPaginaSinTabla(informes::leerPagina(ruta)));
}

// Each of the four reads (nutrition, forage, carbon, minerals) and the
// table's store is one statement under the report's trap, step 0: a retry
// runs it again (the run as a clean one); going on passes over it alone (its
// rows 0, or nothing stored, the page still written); leaving ends the run
// with no table and a page without it.
TEST_F(DronPorTiempoTest, CadaSentenciaQueFallaSeRepiteSeSaltaOTerminaLaCorrida)
{
    // The analysis feeds nutrition and minerals in December, the forage is in December and the
    // carbon in November, so each read has something to lose when it is passed over.
    dron(7, QStringLiteral("2024-12-05"), 6.5, 12, 1, 0.46);
    finca->ejecutar(QStringLiteral("INSERT INTO Aforos (IDPotrero, Fecha, Aforo) VALUES (7, '2024-12-02', 1200)"));
    finca->ejecutar(QStringLiteral("INSERT INTO Carbono (IDPotrero, Fecha, Carbono) VALUES (7, '2024-11-02', 3.5)"));
    e.NumeroPeriodos = 2;
    InformeDron::PotreroElegido() = 0;
    // Gives 32 texts, row by row: cell (row, column) is at (row - 1) * 2 + column - 1.
    const auto guardadas = [&] {
        QStringList l;
        for (int fila = 1; fila <= 16; ++fila)
            for (int col = 1; col <= 2; ++col)
                l << finca->escalar(QStringLiteral("SELECT \"%1\" FROM InformePorTiempo WHERE \"Número\" = ?").arg(col),
                                    {fila})
                         .toString();
        return l;
    };
    // The answers are used when a table is set aside; the first of them also says whether the case
    // is a retry, so the list must not be empty in that case.
    const auto correr = [&](QStringList& avisos, const QString& tabla, const std::vector<int>& respuestas) {
        // Marks the cells, so that 77 afterwards means the store did not reach them.
        finca->ejecutar(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = 77, \"2\" = 77 WHERE \"Número\" <= 16"));
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        if (!tabla.isEmpty())
            for (int r : respuestas)
                dialogos.encolarRespuesta(r);
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        {
            // Confined to the inner block, since InformePorTiempo is itself set aside in one case
            // and is read again after the run.
            std::optional<fincaprueba::TablaApartada> apartada;
            if (!tabla.isEmpty())
                apartada.emplace(finca->conexion(), tabla, respuestas.front() == Dialogos::vbRetry);
            EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), e, 9, 1, ruta));
            if (apartada)
                avisos = apartada->avisos;
        }
        EXPECT_TRUE(dialogos.colasVacias());
        return informes::leerPagina(ruta);
    };
    QStringList ninguno;
    // This run and the reading of its table come first, because each later run marks the same
    // cells again.
    const QString paginaLimpia = correr(ninguno, {}, {0});
    const QStringList limpia = guardadas();
    // Confirms the layout the expectations rely on: row 1 is energy, with November at entry 0 and
    // December at entry 1. If it does not hold, the cases below are not run.
    ASSERT_EQ(limpia.value(0), QStringLiteral("0"));
    ASSERT_EQ(limpia.value(1), QStringLiteral("6.5"));
    // The clean table with rows `filas` as `valor`.
    const auto con = [&](std::initializer_list<std::pair<int, int>> filas, const char* valor) {
        QStringList l = limpia;
        // Takes several ranges because one table can feed rows that are not together. Row 7,
        // column 1 is entry 12.
        for (const auto& [desde, hasta] : filas)
            for (int fila = desde; fila <= hasta; ++fila)
                for (int col = 1; col <= 2; ++col)
                    l[(fila - 1) * 2 + col - 1] = QString::fromLatin1(valor);
        return l;
    };
    const QString falta = QStringLiteral("%1 DronPorTiempo 0").arg(db::err::kInputTableNotFound);
    enum class Pagina { Limpia, Otra, SinTabla };
    // The rows behind each read show in the ranges: nutrition 1 to 4, forage 5, carbon 6, minerals
    // 7 to 16. Leaving at the carbon read keeps the 77 everywhere, even in the rows whose reads
    // had worked, since the store is one step at the end. A failed store does not touch the page,
    // which is made from the values in memory.
    const struct {
        const char* tabla;
        std::vector<int> respuestas;
        QStringList guardadas;
        Pagina pagina;
    } casos[] = {
        {"HistoricoDron", {Dialogos::vbRetry}, limpia, Pagina::Limpia},
        // Nutrition and minerals both read it: each asks.
        {"HistoricoDron", {Dialogos::vbIgnore, Dialogos::vbIgnore}, con({{1, 4}, {7, 16}}, "0"), Pagina::Otra},
        {"Aforos", {Dialogos::vbIgnore}, con({{5, 5}}, "0"), Pagina::Otra},
        {"Carbono", {Dialogos::vbAbort}, con({{1, 16}}, "77"), Pagina::SinTabla},
        {"InformePorTiempo", {Dialogos::vbIgnore}, con({{1, 16}}, "77"), Pagina::Limpia},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.tabla) + " " + std::to_string(k.respuestas.front()));
        QStringList avisos;
        const QString pagina = correr(avisos, QString::fromLatin1(k.tabla), k.respuestas);
        QStringList esperados;
        // One notice per answer: two when both reads of HistoricoDron are passed over, but one for
        // the retry, as its first failure brings the table back for the rest of the run.
        for (size_t i = 0; i < k.respuestas.size(); ++i)
            esperados << falta;
        EXPECT_EQ(avisos.join(u'|').toStdString(), esperados.join(u'|').toStdString());
        EXPECT_EQ(guardadas().join(u' ').toStdString(), k.guardadas.join(u' ').toStdString());
        switch (k.pagina) {
        case Pagina::Limpia:
            EXPECT_TRUE(pagina == paginaLimpia) << pagina.right(400).toStdString();
            break;
        case Pagina::Otra:
            // The heading shows that the table was written, and the difference from the clean page
            // that the skipped rows reached it as zeros.
            EXPECT_TRUE(pagina != paginaLimpia && pagina.contains(QStringLiteral("<H2>Dron por tiempo</H2>")));
            break;
        case Pagina::SinTabla:
            EXPECT_TRUE(informes::esPaginaSinTabla(pagina));
            break;
        }
    }
}

}  // namespace
