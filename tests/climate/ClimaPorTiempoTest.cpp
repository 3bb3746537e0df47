// The climate reports by time on a farm made from the template: the hourly
// averages per period over readings laid down here, the rainfall beside
// them, the periods' bounds and the page's cells.

#include "climate/informes/ClimaPorTiempo.h"

#include "climate/CRegistroITH.h"
#include "climate/CLluvias.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "reports/CatalogoInformes.h"
#include "reports/FincaInformes.h"
#include "reports/FormatoInforme.h"
#include "reports/basInformes.h"
#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/TablaApartada.h"
#include "support/TestEnv.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using ClimaPorTiempo::Medida;
using fincaprueba::D;

QDateTime M(const char* fecha, int hora, int minuto = 0)
{
    return QDateTime(D(fecha), QTime(hora, minuto));
}

// Lays down readings and rain through the program's own classes and runs the calculation over
// them. The tests read the result as valor(row, column): hour h is row h + 1, and the columns run
// from the oldest period to the one that ends on the final date.
class Clima : public fincaprueba::FincaTest {
protected:
    // Asks for n periods of one unit, a month by default, ending on `fin`. With "2024-05-31" and
    // 12, column 12 is May 2024. The bounds of the periods are not set here; the calculation fills
    // them in.
    ParametrosInforme periodo(const char* fin, int n, const char* unidad = "m")
    {
        ParametrosInforme e;
        e.FechaFinalInforme = D(fin);
        e.UnidadPeriodo = QString::fromLatin1(unidad);
        e.Periodicidad = 1;
        e.NumeroPeriodos = n;
        return e;
    }
    // Saved through CRegistroITH, so that the reading has its index stored with it. A missing
    // temperature or humidity is passed as nullopt, which is not the same as a reading of 0.
    void lectura(int dispositivo, const QDateTime& m, std::optional<double> t, std::optional<double> h = 50)
    {
        CRegistroITH::Guardar(*finca->conexion(), {dispositivo, m, t, h, {}});
    }
    void lluvia(const char* fecha, double mm)
    {
        CLluvias::Filas().Guardar(*finca->conexion(), std::nullopt,
                                  {{QStringLiteral("Fecha"), D(fecha)}, {QStringLiteral("Cantidad"), mm}});
    }
    // The parameters are taken by reference because the calculation writes the periods' bounds
    // into them, and some tests use them afterwards. Device 0 stands for the whole farm.
    TablaIndicadores calcular(ParametrosInforme& e, Medida m = Medida::Temperatura, int dispositivo = 0)
    {
        return ClimaPorTiempo::Calcular(finca->conexion(), e, m, dispositivo);
    }
};

TEST_F(Clima, CadaLecturaPesaEnElPromedioDeSuHora)
{
    // Three readings of 20 from one device and one of 24 from another.
    for (int minuto : {0, 20, 40})
        lectura(1, M("2024-05-10", 14, minuto), 20);
    lectura(2, M("2024-05-10", 14, 30), 24);
    lectura(2, M("2024-05-10", 15, 0), std::nullopt, 60);  // no temperature: left out
    ParametrosInforme e = periodo("2024-05-31", 1);
    TablaIndicadores t = calcular(e);
    // (20 + 20 + 20 + 24) / 4 = 21. Averaging the devices first would give (20 + 24) / 2 = 22, so
    // the value tells the two ways apart. Row 15 is hour 14.
    EXPECT_DOUBLE_EQ(t.valor(15, 1), 21);
    // The one reading at 15:00 has no temperature, so the hour has nothing to average and shows 0.
    EXPECT_DOUBLE_EQ(t.valor(16, 1), 0);
    EXPECT_DOUBLE_EQ(calcular(e, Medida::Temperatura, 2).valor(15, 1), 24);
    // The same 15:00 reading does count for humidity: a missing value leaves the reading out of
    // that measure alone.
    EXPECT_DOUBLE_EQ(calcular(e, Medida::Humedad, 2).valor(16, 1), 60);
    // The index as stored with each reading.
    EXPECT_DOUBLE_EQ(calcular(e, Medida::ITH, 2).valor(15, 1), CRegistroITH::CalcularITH(24, 50));
}

// The bar takes each period's step: 100 / n more, full from 90 on.
TEST_F(Clima, ElAvanceVaPorPeriodos)
{
    // The division is whole. For 12 periods the step is 8, which runs from 0 to 88, and the next,
    // 96, is past 90 and shows as 100. For 10 the ninth step reaches 90 and shows 100, and the
    // tenth shows it again. Zero periods must not divide by zero and give the same two values as
    // one.
    const struct {
        int n;
        std::vector<int> avance;
    } casos[] = {{12, {0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 100}},
                 {10, {0, 10, 20, 30, 40, 50, 60, 70, 80, 100, 100}},
                 {1, {0, 100}},
                 {0, {0, 100}}};
    for (const auto& k : casos) {
        ParametrosInforme e = periodo("2024-05-31", k.n);
        std::vector<int> avance;
        ClimaPorTiempo::Calcular(finca->conexion(), e, Medida::Temperatura, 0, [&](const QString&, int p) {
            avance.push_back(p);
            return true;
        });
        EXPECT_EQ(avance, k.avance) << k.n;
    }
}

// A failed read of the readings goes to the central handler under the
// report's own name; told to leave, the page is written with the header
// alone.
TEST_F(Clima, UnaLecturaFallidaVaAlManejadorBajoSuInforme)
{
    // Declared before the object that installs it, so it is destroyed after it and the installed
    // service does not outlive its target.
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    ClimaPorTiempo::Instalar();
    lectura(1, M("2024-05-10", 14), 20);
    // The three reports read the same table, so the name reported is what shows which of them
    // failed.
    const struct {
        Informe informe;
        const char* nombre;
    } casos[] = {{Informe::TemperaturaPorTiempo, "basInformes.TemperaturaPorTiempo"},
                 {Informe::HumedadPorTiempo, "basInformes.HumedadPorTiempo"},
                 {Informe::ITHPorTiempo, "basInformes.ITHPorTiempo"}};
    for (const auto& k : casos) {
        ParametrosInforme e = periodo("2024-05-31", 1);
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        // Queued before the run, one answer per case, since the dialog asks for it in the middle
        // of the report.
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        // Lives until the end of the iteration, so each case refuses the table afresh and begins
        // with an empty list of reported names.
        fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("RegistroITH"));
        // True in spite of the failed read: the page was still written, as the last check of the
        // case confirms.
        EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), e, k.informe, ruta)) << k.nombre;
        // value(0) gives an empty string when nothing was reported, so the check fails instead of
        // reading past the list.
        EXPECT_EQ(rechazo.informados.value(0), QString::fromLatin1(k.nombre));
        EXPECT_TRUE(informes::esPaginaSinTabla(informes::leerPagina(ruta))) << k.nombre;
    }
}

// The readings' read, the rainfall's read and the table's store are each
// one statement under the report's trap, step 0: a retry runs it again (the
// run as a clean one); going on passes over it alone (its rows 0, or nothing
// stored, the page still written); leaving ends the run with no table and a
// page without it.
TEST_F(Clima, CadaSentenciaQueFallaSeRepiteSeSaltaOTerminaLaCorrida)
{
    ClimaPorTiempo::Instalar();
    // One value for each part of the table: April's hour 0 is row 1 of column 1, May's hour 14 is
    // row 15 of column 2, and the rain is row 25 of column 2. Skipping either read therefore
    // changes something in the page.
    lectura(1, M("2024-04-03", 0), 10);
    lectura(2, M("2024-05-10", 14), 20);
    lluvia("2024-05-15", 3);
    // Flattens 25 rows of two columns into one line, row by row, so cell (row, column) is at (row
    // - 1) * 2 + column - 1. The column is a name and has to be put into the text of the query;
    // the row is bound.
    const auto guardadas = [&] {
        QStringList l;
        for (int fila = 1; fila <= 25; ++fila)
            for (int col = 1; col <= 2; ++col)
                l << finca->escalar(QStringLiteral("SELECT \"%1\" FROM InformePorTiempo WHERE \"Número\" = ?").arg(col),
                                    {fila})
                         .toString();
        return l.join(u' ').toStdString();
    };
    // One whole run: marks the table, sets `tabla` aside, generates the report and returns its
    // page. An empty `tabla` means a clean run, with no answer queued. The notices come back
    // through `avisos`.
    const auto correr = [&](QStringList& avisos, const QString& tabla, int respuesta) {
        // The mark 77 is a value the report would not give with this data, so finding it
        // afterwards proves that nothing was stored over it.
        finca->ejecutar(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = 77, \"2\" = 77 WHERE \"Número\" <= 25"));
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        if (!tabla.isEmpty())
            dialogos.encolarRespuesta(respuesta);
        ParametrosInforme e = periodo("2024-05-31", 2);
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        {
            // The table is set aside for the inner block alone, because the caller reads
            // InformePorTiempo afterwards and one case takes that very table away. The last
            // argument is true just for a retry, whose second attempt has to find the table again.
            std::optional<fincaprueba::TablaApartada> apartada;
            if (!tabla.isEmpty())
                apartada.emplace(finca->conexion(), tabla, respuesta == Dialogos::vbRetry);
            EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), e, Informe::TemperaturaPorTiempo, ruta));
            // Copied out here, as the object goes at the end of the block.
            if (apartada)
                avisos = apartada->avisos;
        }
        // An answer still queued would mean that the failure did not ask as often as expected.
        EXPECT_TRUE(dialogos.colasVacias());
        return informes::leerPagina(ruta);
    };
    QStringList ninguno;
    const QString paginaLimpia = correr(ninguno, {}, 0);
    // Read straight after the clean run, before the next one marks the table with 77. The
    // expectations below are made from this text.
    const std::string limpia = guardadas();
    // The clean table with rows `desde` to `hasta` as `valor`.
    const auto con = [&](int desde, int hasta, const char* valor) {
        // Splitting keeps empty parts, so a blank cell would not shift the ones after it. Row 25,
        // column 2 is entry 49, the last of 50.
        QStringList l = QString::fromStdString(limpia).split(u' ');
        for (int fila = desde; fila <= hasta; ++fila)
            for (int col = 1; col <= 2; ++col)
                l[(fila - 1) * 2 + col - 1] = QString::fromLatin1(valor);
        return l.join(u' ').toStdString();
    };
    // Limpia is the clean page to the letter, Otra keeps the heading but differs in its cells, and
    // SinTabla has the header alone.
    enum class Pagina { Limpia, Otra, SinTabla };
    // Passing over the readings zeroes rows 1 to 24 and keeps the rain in 25; passing over the
    // rainfall zeroes 25 alone. Leaving stops before the store, so the marks remain. Passing over
    // the store leaves the marks too, yet the page is the clean one, because its cells come from
    // the values calculated and not from the stored table.
    const struct {
        const char* tabla;
        int respuesta;
        std::string guardadas;
        Pagina pagina;
    } casos[] = {
        {"RegistroITH", Dialogos::vbRetry, limpia, Pagina::Limpia},
        {"RegistroITH", Dialogos::vbIgnore, con(1, 24, "0"), Pagina::Otra},
        {"RegistroITH", Dialogos::vbAbort, con(1, 25, "77"), Pagina::SinTabla},
        {"Lluvias", Dialogos::vbIgnore, con(25, 25, "0"), Pagina::Otra},
        {"InformePorTiempo", Dialogos::vbIgnore, con(1, 25, "77"), Pagina::Limpia},
    };
    for (const auto& k : casos) {
        const QString tabla = QString::fromLatin1(k.tabla);
        SCOPED_TRACE(std::string(k.tabla) + " " + std::to_string(k.respuesta));
        QStringList avisos;
        const QString pagina = correr(avisos, tabla, k.respuesta);
        // The notices are joined so that a second one would break the equality: one failure, one
        // notice.
        EXPECT_EQ(avisos.join(u'|').toStdString(),
                  QStringLiteral("%1 TemperaturaPorTiempo 0").arg(db::err::kInputTableNotFound).toStdString());
        EXPECT_EQ(guardadas(), k.guardadas);
        switch (k.pagina) {
        case Pagina::Limpia:
            EXPECT_TRUE(pagina == paginaLimpia) << pagina.right(400).toStdString();
            break;
        case Pagina::Otra:
            EXPECT_TRUE(pagina != paginaLimpia && pagina.contains(QStringLiteral("<H2>Temperatura por tiempo</H2>")));
            break;
        case Pagina::SinTabla:
            EXPECT_TRUE(informes::esPaginaSinTabla(pagina));
            break;
        }
    }
}

TEST_F(Clima, LosBordesDeLosPeriodos)
{
    struct Caso {
        const char* fin;
        QStringList periodos;  // "desde..hasta"
    };
    // The ends go back by whole months from the final date, cut to the length of the month. From
    // 30 May they are 30 April and 30 March, so 31 March opens the second period; from 31 May they
    // are 30 April and 31 March, and the periods are whole months.
    const Caso casos[] = {
        {"2023-05-30", {"2023-03-01..2023-03-30", "2023-03-31..2023-04-30", "2023-05-01..2023-05-30"}},
        {"2023-05-31", {"2023-03-01..2023-03-31", "2023-04-01..2023-04-30", "2023-05-01..2023-05-31"}},
    };
    for (const Caso& c : casos) {
        ParametrosInforme e = periodo(c.fin, 3);
        // Called for what it writes into the parameters; the table it returns is not needed here.
        calcular(e);
        QStringList r;
        // The bounds are indexed by column, from 1.
        for (int col = 1; col <= 3; ++col)
            r << e.FechasDesde[size_t(col)].toString(Qt::ISODate) + QStringLiteral("..") + e.FechasHasta[size_t(col)].toString(Qt::ISODate);
        EXPECT_EQ(r, c.periodos) << c.fin;
    }
    // Midnight of a period's first day is hour 0 of it; midnight after the
    // last day belongs to the next one; rain on the last day counts.
    lectura(1, M("2023-04-01", 0), 10);
    // One minute after April's last, so this 30 must be in column 3 and leave April's hour 0 at
    // 10.
    lectura(1, M("2023-05-01", 0), 30);
    lluvia("2023-04-30", 4.5);
    lluvia("2023-05-01", 2);
    ParametrosInforme e = periodo("2023-05-31", 3);
    const TablaIndicadores t = calcular(e);
    EXPECT_DOUBLE_EQ(t.valor(1, 2), 10);
    EXPECT_DOUBLE_EQ(t.valor(1, 3), 30);
    EXPECT_DOUBLE_EQ(t.valor(ClimaPorTiempo::kFilaLluvia, 2), 4.5);
    EXPECT_DOUBLE_EQ(t.valor(ClimaPorTiempo::kFilaLluvia, 3), 2);
    EXPECT_DOUBLE_EQ(t.valor(ClimaPorTiempo::kFilaLluvia, 1), 0);
}

TEST_F(Clima, LasCeldasDeLaPagina)
{
    struct Caso {
        double valor;
        const char* texto;
    };
    // One decimal, with halves going away from zero (-1.25 gives -1.3) and no decimal for a whole
    // result (23.04 gives 23). A small negative that rounds to nothing must lose its sign: -0.04
    // is 0, not -0.
    for (const Caso& c : {Caso{25, "25"}, Caso{0.3, "0.3"}, Caso{0, "0"}, Caso{1234.56, "1234.6"}, Caso{0.46, "0.5"},
                          Caso{23.04, "23"}, Caso{-1.25, "-1.3"}, Caso{-0.04, "0"}})
        EXPECT_EQ(ClimaPorTiempo::Celda(c.valor), QString::fromLatin1(c.texto)) << c.valor;
}

TEST_F(Clima, LaPaginaConSusFilasYSusCeldasDeGrafico)
{
    lectura(1, M("2024-05-10", 0), 20);
    lectura(1, M("2024-05-10", 1), 26);
    lluvia("2024-05-15", 1234.56);
    ParametrosInforme e = periodo("2024-05-31", 12);
    // Must run before the page is made, since the headings show the bounds it leaves in the
    // parameters.
    TablaIndicadores t = calcular(e);
    const QString pagina = ClimaPorTiempo::Pagina(t, e, Medida::Temperatura).join(u'\n');
    EXPECT_TRUE(pagina.startsWith(QStringLiteral("<H2>Temperatura por tiempo</H2>\n<TABLE width='90%'>\n<TR ID='Desde'>")));
    // The two rows of headings differ in the case of the attribute, and the count is case
    // sensitive, so each line counts its own row of 12.
    EXPECT_EQ(pagina.count(QStringLiteral("<TH  width='5%'>")), 12);
    EXPECT_EQ(pagina.count(QStringLiteral("<TH  WIDTH='5%'>")), 12);
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TH  width='5%'>") + FormatoInforme::FechaMesDia(D("2024-05-01")) + QStringLiteral("</TH>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TD name='TemperaturaPorTiempo' id='TemperaturaPorTiempo12'><img src='res/Grafico.jpg'")));
    // Twenty-four hours, the average and the rain. The average is a row of the page alone, so the
    // rain is row 26 here but 25 in the stored table. The closing quote keeps Fila1 from matching
    // Fila12.
    for (int fila = 1; fila <= 26; ++fila)
        EXPECT_TRUE(pagina.contains(QStringLiteral("id='Fila%1' ").arg(fila))) << fila;
    // Hour 0 of the last column, the average of the non-zero hours only, the rain.
    const QString hora0 = pagina.section(QStringLiteral("id='Fila1' "), 1).section(QStringLiteral("</TR>"), 0, 0);
    EXPECT_TRUE(hora0.endsWith(QStringLiteral("<TD>0</TD>\n<TD>20</TD>\n"))) << hora0.toStdString();
    const QString promedio = pagina.section(QStringLiteral("id='Fila25' "), 1).section(QStringLiteral("</TR>"), 0, 0);
    EXPECT_TRUE(promedio.contains(QStringLiteral("Promedio período")));
    // (20 + 26) / 2 = 23. With the 22 empty hours counted it would be about 1.9.
    EXPECT_TRUE(promedio.endsWith(QStringLiteral("<TD>23</TD>\n")));
    const QString lluvias = pagina.section(QStringLiteral("id='Fila26' "), 1).section(QStringLiteral("</TR>"), 0, 0);
    EXPECT_TRUE(lluvias.endsWith(QStringLiteral("<TD>1234.6</TD>\n")));

    // The widths agree with 65 / (n + 1): 5 for twelve periods and 32.5 for one.
    ParametrosInforme uno = periodo("2024-05-31", 1);
    EXPECT_TRUE(ClimaPorTiempo::Pagina(calcular(uno), uno, Medida::ITH).join(u'\n').contains(QStringLiteral("<TH  width='32.5%'>")));
}

TEST_F(Clima, LosDispositivosDelRangoComoLosDaLaFinca)
{
    auto& c = *finca->conexion();
    EXPECT_TRUE(ClimaPorTiempo::DispositivosEntre(c, D("2024-05-01"), D("2024-05-31")).isEmpty());
    // No sort is asked for: a higher number read first stays first, each device once.
    lectura(9, M("2024-05-01", 0), 20);
    lectura(3, M("2024-05-02", 0), 20);
    lectura(9, M("2024-05-03", 0), 20);
    // An hour before the end of the last day still counts, though the range is given in dates; the
    // reading at the next midnight, of device 5, does not.
    lectura(3, M("2024-05-31", 23), 20);
    lectura(5, M("2024-06-01", 0), 20);
    EXPECT_EQ(ClimaPorTiempo::DispositivosEntre(c, D("2024-05-01"), D("2024-05-31")), (QList<int>{9, 3}));
}

}  // namespace
