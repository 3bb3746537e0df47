/*
 * Checks the animal charts from stored rows to drawn series: first the resampling of measurements
 * into curve points, then the series, titles, axes and messages that the chart functions leave in
 * a ContenidoGrafico. A chart test inserts rows for animal 30, calls the chart function on the
 * same connection and compares the content and the Resultado with figures worked out by hand. The
 * failure tests also queue the answer to the error box before the call, and where a read has to
 * fail they hold a LecturaRechazada on one table meanwhile. They then look at the step logged in
 * RegistroErrores, so tests that loop over cases empty that log and the dialogs before each one.
 */
#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"

#include "animals/FichaAnimal.h"
#include "animals/GraficosAnimal.h"
#include "core/AtraparErrores.h"
#include "core/ui/ChartControl.h"

#include <optional>

using fincaprueba::FincaAnimales;
using namespace GraficosAnimal;

namespace {

// Drops the dates, so an expected curve can be written as a plain list of numbers.
std::vector<double> valores(const std::vector<Medicion>& m)
{
    std::vector<double> v;
    for (const Medicion& x : m)
        v.push_back(x.valor);
    return v;
}

// Turns dates into whole days from the first point. An empty input gives an empty list: front() is
// used just inside the loop, which then does not run.
std::vector<qint64> desplazamientos(const std::vector<Medicion>& m)
{
    std::vector<qint64> d;
    for (const Medicion& x : m)
        d.push_back(m.front().fecha.daysTo(x.fecha));
    return d;
}

// The day itself carries no meaning; the resampling tests look at distances from it.
const QDate kDia{2024, 1, 1};

}  // namespace

TEST(RemuestreoTest, PuntosYValoresComoLaCurva)
{
    // Daily over short spans; a half goes to the even neighbour.
    EXPECT_EQ(valores(Remuestrear({{kDia, 60}, {kDia.addDays(4), 64}}, 20, true)), (std::vector<double>{60, 61, 62, 63, 64}));
    // The middle day lies at 30.5 and goes down to 30, the even neighbour; ordinary rounding up
    // would give 31 twice.
    EXPECT_EQ(valores(Remuestrear({{kDia, 30}, {kDia.addDays(2), 31}}, 20, true)), (std::vector<double>{30, 30, 31}));
    // 28.9 and 32.8 kg three days apart: day 2 is 31.5 as the figure reads
    // (held just below it), to the even 32.
    EXPECT_EQ(valores(Remuestrear({{kDia, 28.9}, {kDia.addDays(3), 32.8}}, 20, true)),
              (std::vector<double>{29, 30, 32, 33}));
    // Nine days still give one point a day, ten in total. One day more, in the next check,
    // switches to the full twenty points.
    EXPECT_EQ(Remuestrear({{kDia, 1}, {kDia.addDays(9), 2}}, 20, true).size(), 10u);
    // Twenty points leave 19 gaps, and point i falls on i * 10 / 19 days, rounded up to a whole
    // day. Point 1 is at 0.53 and goes to day 1; points 2 and 3 are at 1.05 and 1.58 and both go
    // to day 2, which is why dates repeat.
    EXPECT_EQ(desplazamientos(Remuestrear({{kDia, 1}, {kDia.addDays(10), 2}}, 20, true)),
              (std::vector<qint64>{0, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10}));
    // The last point lies on the last weighing, never a day after it.
    EXPECT_EQ(desplazamientos(Remuestrear({{kDia, 1}, {kDia.addDays(21), 2}}, 20, true)),
              (std::vector<qint64>{0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}));
    // Over 38 days the 19 gaps are exactly two days long, so the points must fall on the even days
    // with no rounding at all.
    std::vector<qint64> pares;
    for (qint64 i = 0; i <= 38; i += 2)
        pares.push_back(i);
    EXPECT_EQ(desplazamientos(Remuestrear({{kDia, 1}, {kDia.addDays(38), 2}}, 20, true)), pares);
    // The embedded chart: not rounded.
    EXPECT_EQ(valores(Remuestrear({{kDia, 30}, {kDia.addDays(4), 32}}, 10, false)), (std::vector<double>{30, 30.5, 31, 31.5, 32}));
}

TEST(RemuestreoTest, MuchasMedicionesYMismoDia)
{
    // Fifty weighings, 15 days apart, rise by one from 20 to 69. Being more than the twenty points
    // asked for, they show that the curve is thinned and still ends on the last date and value.
    std::vector<Medicion> cincuenta;
    for (int i = 0; i < 50; ++i)
        cincuenta.push_back({kDia.addDays(i * 15), 20.0 + i});
    const auto r = Remuestrear(cincuenta, 20, true);
    ASSERT_EQ(r.size(), 20u);
    EXPECT_EQ(r.back().fecha, cincuenta.back().fecha);
    EXPECT_EQ(r.back().valor, 69);
    // Two weighings of one day: the later one, never inf or NaN.
    const auto d = Remuestrear({{kDia, 10}, {kDia, 12}, {kDia.addDays(2), 14}}, 20, false);
    for (const Medicion& m : d)
        EXPECT_TRUE(std::isfinite(m.valor));
    // Day 0 takes the later 12, and day 1 is halfway from there to 14. Pesaje handles such a pair
    // in another way: it reports a division by zero and, when told to go on, starts from the first
    // weighing.
    EXPECT_EQ(valores(d), (std::vector<double>{12, 13, 14}));
}

namespace {

class GraficosTest : public FincaAnimales {
protected:
    // The base setup has to run first, as the animal is stored through what it prepares. The birth
    // date matters: ages on the chart axes are counted from 1 January 2020.
    void SetUp() override
    {
        FincaAnimales::SetUp();
        animal(30, QStringLiteral("Blanca"), true, QDate(2020, 1, 1));
    }
    // A fresh content for each test, since the framework builds a new fixture object every time.
    // Within one test it keeps what earlier calls drew, which several tests rely on.
    ContenidoGrafico g;
};

}  // namespace

TEST_F(GraficosTest, PesajeEdadesYAjustes)
{
    // No weighings are stored yet, so this is the empty case: a message for the user, and a
    // content left without series.
    const Resultado vacio = Pesaje(*con(), 30, QStringLiteral("Blanca"), g);
    EXPECT_FALSE(vacio.dibujado);
    EXPECT_EQ(vacio.mensaje, QStringLiteral("No se encontraron datos para generar el gráfico"));
    EXPECT_TRUE(g.series.empty());

    // These dates are 10 and 14 days after birth. The four days between them give five daily
    // points, from 60 to 64.
    ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (30, ?, 60), (30, ?, 64)"),
             {QDate(2020, 1, 11), QDate(2020, 1, 15)});
    const Resultado r = Pesaje(*con(), 30, QStringLiteral("Blanca"), g);
    ASSERT_TRUE(r.dibujado);
    EXPECT_EQ(r.titulo, QStringLiteral("Pesajes - Animal Blanca"));
    ASSERT_EQ(g.series.size(), 1u);
    const SerieGrafico& s = g.series[0];
    EXPECT_EQ(s.nombre, QStringLiteral("Pesaje"));
    ASSERT_EQ(s.puntos.size(), 5u);
    EXPECT_EQ(s.puntos[0].argumento.toString(), FichaAnimal::TextoEdad(10));
    EXPECT_EQ(s.puntos[4].valor, 64);
    EXPECT_EQ(g.ejeX.titulo, QStringLiteral("Edad"));
    EXPECT_EQ(g.ejeX.anguloEtiquetas, 270);
    EXPECT_EQ(g.ejeY.decimales, 0);

    // A lighter weighing at the last moment, entered later: the rows come as
    // the file returns them by date (through its index by animal, date and
    // weight, the lighter first), so the line ends on the lighter.
    ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (30, ?, 62)"), {QDate(2020, 1, 15)});
    // Checks the row order the next expectation rests on. By date the rows are 60, then 62 and 64
    // on the same day; if the database returned 64 before 62, the test would stop here instead of
    // blaming the chart.
    ASSERT_EQ(con()->scalar(QStringLiteral("SELECT Peso FROM Pesajes WHERE IDAnimal = 30 ORDER BY Fecha LIMIT 1 OFFSET 1"))
                  .toDouble(),
              62);
    // A second content, because s above refers into g and drawing there again could leave it
    // dangling.
    ContenidoGrafico h;
    ASSERT_TRUE(Pesaje(*con(), 30, QStringLiteral("Blanca"), h).dibujado);
    ASSERT_EQ(h.series.size(), 1u);
    ASSERT_EQ(h.series[0].puntos.size(), 5u);
    EXPECT_EQ(h.series[0].puntos[4].valor, 62);
}

TEST_F(GraficosTest, PersistenciaVentanasYMensajes)
{
    const QDate parto(2022, 1, 1);
    ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (30, 1, ?, 0)"), {parto});
    // Stores a milk recording a number of days after the calving. The first-milking flag is
    // written as -1 for true, the form the charts' reads are tested with throughout.
    auto control = [&](int dia, double litros, bool primero = false) {
        ejecutar(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (30, ?, ?, ?)"),
                 {parto.addDays(dia), litros, primero ? -1 : 0});
    };
    EXPECT_EQ(Persistencia(*con(), 30, QStringLiteral("Blanca"), 1, g).mensaje,
              QStringLiteral("No se encontraron datos para generar el gráfico"));
    // One recording exists now but is not marked as the first milking, so there is no base to
    // measure persistence from. That gets a message of its own, different from having no data.
    control(5, 2.0);
    EXPECT_EQ(Persistencia(*con(), 30, QStringLiteral("Blanca"), 1, g).mensaje,
              QStringLiteral("El primer control lechero no está marcado como primer ordeño. Por favor verifique los datos."));
    EXPECT_TRUE(g.series.empty());
    // Runs while a single recording is stored, so just that one becomes the first milking. The
    // recordings added below keep the default of 0.
    ejecutar(QStringLiteral("UPDATE ControlLechero SET EsPrimero = -1"));
    control(28, 2.2);
    control(40, 2.0);
    for (int d : {255, 265})
        control(d, 1.5);
    control(290, 9.0);  // in no window
    control(291, 1.2);
    const Resultado r = Persistencia(*con(), 30, QStringLiteral("Blanca"), 1, g);
    ASSERT_TRUE(r.dibujado);
    EXPECT_EQ(r.titulo, QStringLiteral("Persistencia de la curva de lactancia - Animal Blanca - Parto 1"));
    const SerieGrafico& s = g.series[0];
    ASSERT_GE(s.puntos.size(), 2u);
    EXPECT_EQ(s.puntos.front().argumento.toDouble(), 30);
    // The recordings of days 28 and 40 average 2.1 litres, 5 % above the 2.0 of the first milking.
    // That first recording, at day 5, serves as the base and is not part of the window's mean.
    EXPECT_NEAR(s.puntos.front().valor, 5.0, 1e-9);
    // Window 60 empty: -100, and nothing until a window follows one with a mean.
    EXPECT_EQ(s.puntos[1].argumento.toDouble(), 60);
    EXPECT_NEAR(s.puntos[1].valor, -100.0, 1e-9);
    EXPECT_EQ(s.puntos.back().argumento.toDouble(), 305);
    // The window before has a mean of 1.5 (days 255 and 265) and the last one holds 1.2, a fall of
    // 20 %. The step from 270 to 305 is 35 days rather than 30, so the fall is scaled by 30/35:
    // -20 * 30 / 35 = -17.142857. Had the 9.0 of day 290 counted in either window, the result
    // would be far off.
    EXPECT_NEAR(s.puntos.back().valor, -17.142857142857, 1e-9);
    EXPECT_EQ(s.color, ChartControl::colorOle(255));
    EXPECT_TRUE(s.etiquetasValor) << "a fresh bar style shows each bar's value";
    EXPECT_EQ(g.ejeY.decimales, 2);
}

TEST_F(GraficosTest, SaludDosSeriesEnAnios)
{
    ejecutar(QStringLiteral("DELETE FROM ListaDiagnosticos"));
    ejecutar(QStringLiteral("INSERT INTO ListaDiagnosticos (IDDiagnostico, Descripcion) VALUES (1, 'Neumonía'), (2, 'Cojera')"));
    // Four treatments, of which two can be drawn: the third has no date, and the fourth names
    // diagnosis 9, which is missing from the list stored above.
    ejecutar(QStringLiteral("INSERT INTO Curativa (IDAnimal, IDDiagnostico, Fecha) VALUES (30, 1, ?), (30, 2, ?), (30, 2, NULL), (30, 9, ?)"),
             {QDate(2021, 7, 2), QDate(2020, 6, 1), QDate(2020, 6, 1)});
    Salud(*con(), 30, QDate(2020, 1, 1), g);
    // Both kinds get a series even though no preventive treatment was stored for the animal in
    // this test.
    ASSERT_EQ(g.series.size(), 2u);
    EXPECT_EQ(g.series[0].nombre, QStringLiteral("Curativa"));
    EXPECT_EQ(g.series[1].nombre, QStringLiteral("Preventiva"));
    EXPECT_EQ(g.series[1].color, ChartControl::colorOle(0xFF0000));
    ASSERT_EQ(g.series[0].puntos.size(), 2u);  // undated and unlisted ones left out
    // Stored second but expected first; its date and its name both sort before those of the other
    // treatment.
    EXPECT_EQ(g.series[0].puntos[0].argumento.toString(), QStringLiteral("Cojera"));
    EXPECT_EQ(g.series[0].puntos[1].argumento.toString(), QStringLiteral("Neumonía"));
    // From 1 January 2020 to 2 July 2021 there are 366 + 182 = 548 days, and 548 / 365 = 1.50137.
    // The year is a flat 365 days, leap years included.
    EXPECT_NEAR(g.series[0].puntos[1].valor, 1.50137, 1e-5);
    EXPECT_EQ(g.ejeY.decimales, 1);
}

// A kind of treatment that cannot be read is told once: going on, or
// leaving that kind's series, draws the other kind and names the unread one.
TEST_F(GraficosTest, SaludIlegibleVaAlManejador)
{
    // REPLACE lets the insert succeed even if the list already has an entry 77.
    ejecutar(QStringLiteral("INSERT OR REPLACE INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento) VALUES (77, 'Vacuna')"));
    ejecutar(QStringLiteral("INSERT INTO PreventivaAplicada (IDAnimal, IDPreventiva, Fecha) VALUES (30, 77, ?)"), {QDate(2021, 1, 1)});
    // Going on and leaving are run through the same expectations, because for this chart the two
    // answers must end alike: one kind empty and marked, the other drawn.
    for (const int respuesta : {int(Dialogos::vbIgnore), int(Dialogos::vbAbort)}) {
        SCOPED_TRACE(respuesta);
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(respuesta);
        ContenidoGrafico h;
        bool dibujado = false;
        QStringList informados;
        {
            fincaprueba::LecturaRechazada rechazo(*con(), QStringLiteral("Curativa"));
            dibujado = Salud(*con(), 30, QDate(2020, 1, 1), h);
            // Copied out here because the guard and its list are destroyed at the end of the
            // block, while the check comes later.
            informados = rechazo.informados;
        }
        EXPECT_EQ(informados, QStringList{QStringLiteral("frmAnimal.GraficaEventoSaludCurativa")});
        EXPECT_EQ(m_dialogos.mensajes().size(), 1u);
        EXPECT_TRUE(dibujado);
        ASSERT_EQ(h.series.size(), 2u);
        // The suffix in the series name is how a reader of the chart can tell an unread kind from
        // one that has no treatments.
        EXPECT_EQ(h.series[0].nombre, QStringLiteral("Curativa") + kSerieIlegible);
        EXPECT_TRUE(h.series[0].puntos.empty());
        ASSERT_EQ(h.series[1].puntos.size(), 1u);
        EXPECT_EQ(h.series[1].puntos[0].argumento.toString(), QStringLiteral("Vacuna"));
    }
    // The preventive kind is told under its own name.
    m_dialogos.limpiar();
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    ContenidoGrafico h;
    fincaprueba::LecturaRechazada rechazo(*con(), QStringLiteral("PreventivaAplicada"));
    EXPECT_TRUE(Salud(*con(), 30, QDate(2020, 1, 1), h));
    EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmAnimal.GraficaEventoSaludPreentiva")});
}

TEST_F(GraficosTest, LecheVariasSoloPartosConFecha)
{
    // Calving 2 has no date, and it stands between two dated ones, so the refusal below is shown
    // not to disturb the series before or after it.
    ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (30, 1, ?, 0), (30, 2, NULL, 0), (30, 3, ?, 0)"),
             {QDate(2021, 1, 1), QDate(2023, 1, 1)});
    ejecutar(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (30, ?, 2), (30, ?, 3)"),
             {QDate(2021, 1, 11), QDate(2023, 1, 1)});
    QString mensaje;
    EXPECT_TRUE(LecheVarias(*con(), 30, 1, g, &mensaje));
    EXPECT_FALSE(LecheVarias(*con(), 30, 2, g, &mensaje));
    EXPECT_EQ(mensaje, QStringLiteral("Imposible generar gráfico, el parto actual no tiene fecha asociada"));
    // Drawn into the same content as calving 1: every successful call here adds a series and keeps
    // those already there, so two are expected after three calls.
    EXPECT_TRUE(LecheVarias(*con(), 30, 3, g, &mensaje));
    ASSERT_EQ(g.series.size(), 2u);
    EXPECT_EQ(g.series[0].nombre, QStringLiteral("Parto 1"));
    EXPECT_EQ(g.series[1].nombre, QStringLiteral("Parto 3"));
    // The argument is days since that series' own calving: 1 to 11 January 2021 is 10, and a
    // recording on the day of calving is 0.
    EXPECT_EQ(g.series[0].puntos[0].argumento.toDouble(), 10);
    EXPECT_EQ(g.series[1].puntos[0].argumento.toDouble(), 0);
}

TEST_F(GraficosTest, ReproduccionDiasDesdeElParto)
{
    const QDate parto(2022, 1, 1);
    ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (30, 1, ?, 0), (30, 2, NULL, 0)"), {parto});
    // With the parameter gone the chart falls back on a gestation of 280 days, the same figure
    // used for the expected date below.
    ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'DiasGestacion'"));
    // In order: a heat at day 18, a row with no service flag at day 40, a service at day 60, and a
    // heat on 1 January 2023, later than the 1 December 2022 passed as today.
    ejecutar(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (30, ?, 0), (30, ?, NULL), (30, ?, -1), (30, ?, 0)"),
             {parto.addDays(18), parto.addDays(40), parto.addDays(60), QDate(2023, 1, 1)});
    ejecutar(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha) VALUES (30, ?)"), {parto.addDays(95)});
    // Day 340 after the calving. The chart takes the gestation off again, 340 - 280 = 60, so the
    // conception must land on the day of the service.
    const QDate esperada = parto.addDays(60 + 280);
    const Resultado r = Reproduccion(*con(), 30, QStringLiteral("Blanca"), 1, QDate(2020, 1, 1), esperada, QDate(2022, 12, 1), g);
    ASSERT_TRUE(r.dibujado);
    EXPECT_EQ(r.titulo, QStringLiteral("Gráfico de Reproducción - Animal Blanca - Parto 1"));
    ASSERT_EQ(g.series.size(), 4u);
    // Reads one series as its day values. The index follows the drawing order: heats, services,
    // conception, palpations.
    auto dias = [&](int s) {
        std::vector<double> v;
        for (const PuntoGrafico& p : g.series[size_t(s)].puntos)
            v.push_back(p.valor);
        return v;
    };
    // The heat after today is out of the period; an empty EsServicio is a heat.
    EXPECT_EQ(dias(0), (std::vector<double>{18, 40}));
    EXPECT_EQ(dias(1), (std::vector<double>{60}));
    EXPECT_EQ(dias(2), (std::vector<double>{60}));
    EXPECT_EQ(dias(3), (std::vector<double>{95}));
    EXPECT_EQ(g.series[2].nombre, QStringLiteral("Concepción"));

    // A gestation length that is no number goes to the handler (a silent
    // error there): gone on past, the chart keeps 280.
    ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('DiasGestacion', 'abc')"));
    QStringList informados;
    // The observer writes into a local list through a reference, so it has to be taken off again
    // before the test ends; that is done right after the call.
    ControlErrores::setObservador([&](long numero, const QString& procedimiento, const QString&) {
        informados << procedimiento + u' ' + QString::number(numero);
    });
    ContenidoGrafico otra;
    const bool dibujada =
        Reproduccion(*con(), 30, QStringLiteral("Blanca"), 1, QDate(2020, 1, 1), esperada, QDate(2022, 12, 1), otra).dibujado;
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(informados, QStringList{QStringLiteral("GraficaReproduccion 13")});
    ASSERT_TRUE(dibujada);
    EXPECT_EQ(otra.series[2].puntos.front().valor, 60);
    // With no expected date there is nothing to count back from: the conception series stays in
    // its place, but without points.
    ContenidoGrafico sin;
    Reproduccion(*con(), 30, QStringLiteral("Blanca"), 1, QDate(2020, 1, 1), QDate(), QDate(2022, 12, 1), sin);
    EXPECT_TRUE(sin.series[2].puntos.empty());
    // The length taken as a whole number, a half to the even one: 280,5 and
    // 279,5 are both 280 days.
    for (const char* largo : {"280,5", "279,5"}) {
        // The row is deleted and stored anew for each length, so the chart finds a single value. A
        // length of 281 or 279 would move the conception to day 59 or 61.
        ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'DiasGestacion'"));
        ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('DiasGestacion', ?)"), {QString::fromLatin1(largo)});
        ContenidoGrafico media;
        ASSERT_TRUE(Reproduccion(*con(), 30, QStringLiteral("Blanca"), 1, QDate(2020, 1, 1), esperada, QDate(2022, 12, 1), media).dibujado);
        EXPECT_EQ(media.series[2].puntos.front().valor, 60) << largo;
    }

    // A calving without a date: the message, nothing drawn.
    ContenidoGrafico nada;
    EXPECT_EQ(Reproduccion(*con(), 30, QStringLiteral("Blanca"), 2, QDate(2020, 1, 1), QDate(), QDate(2022, 12, 1), nada).mensaje,
              QStringLiteral("Imposible generar gráfico, el parto actual no tiene fecha asociada"));
    EXPECT_TRUE(nada.series.empty());
}

// The charts counted in days take a time of day stored with an event as
// its part of the day, from the calving's own moment; plain dates stay
// whole days. A recording a few hours past day 15 is in the first month.
TEST_F(GraficosTest, LosDiasDeLosGraficosCuentanLaHoraDelDia)
{
    // The calving is at six in the morning, so an event stored as a plain date, at midnight, lies
    // a quarter of a day short of a whole number.
    ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (30, 1, '2022-01-01 06:00:00', 0)"));
    ejecutar(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES "
                            "(30, '2022-01-19 18:00:00', 0), (30, '2022-03-02', -1)"));
    ejecutar(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha) VALUES (30, '2022-04-06 12:00:00')"));
    ASSERT_TRUE(Reproduccion(*con(), 30, QStringLiteral("Blanca"), 1, QDate(2020, 1, 1), QDate(), QDate(2022, 12, 1), g).dibujado);
    ASSERT_EQ(g.series.size(), 4u);
    ASSERT_EQ(g.series[0].puntos.size(), 1u);
    // From 06:00 on 1 January to 18:00 on 19 January is 18 days and 12 hours.
    EXPECT_DOUBLE_EQ(g.series[0].puntos[0].valor, 18.5);
    ASSERT_EQ(g.series[1].puntos.size(), 1u);
    // 2 March is 60 days after 1 January; taking off the six hours of the calving leaves 59.75.
    EXPECT_DOUBLE_EQ(g.series[1].puntos[0].valor, 59.75);
    ASSERT_EQ(g.series[3].puntos.size(), 1u);
    // 6 April is day 95, and noon is six hours later than the calving's time of day, which adds
    // the 0.25.
    EXPECT_DOUBLE_EQ(g.series[3].puntos[0].valor, 95.25);

    ejecutar(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES "
                            "(30, '2022-01-10', 2, -1), (30, '2022-01-16 08:00:00', 4, 0)"));
    ContenidoGrafico leche;
    ASSERT_TRUE(LecheVarias(*con(), 30, 1, leche, nullptr));
    ASSERT_EQ(leche.series.size(), 1u);
    ASSERT_EQ(leche.series[0].puntos.size(), 2u);
    // Nine days to 10 January at midnight, less the six hours, give 8.75. The second recording is
    // at 08:00 on day 15, two hours past the calving's hour.
    EXPECT_DOUBLE_EQ(leche.series[0].puntos[0].argumento.toDouble(), 8.75);
    EXPECT_NEAR(leche.series[0].puntos[1].argumento.toDouble(), 15 + 2.0 / 24, 1e-9);
    ContenidoGrafico persistencia;
    ASSERT_TRUE(Persistencia(*con(), 30, QStringLiteral("Blanca"), 1, persistencia).dibujado);
    ASSERT_FALSE(persistencia.series[0].puntos.empty());
    EXPECT_EQ(persistencia.series[0].puntos[0].argumento.toDouble(), 30);
    // The window holds just the recording of 15 days and two hours, with 4 litres against the 2 of
    // the first milking: 100 % more. Were the first recording at day 8.75 averaged in, the mean of
    // 3 would give 50.
    EXPECT_NEAR(persistencia.series[0].puntos[0].valor, 100.0, 1e-9);

    ejecutar(QStringLiteral("DELETE FROM ListaDiagnosticos"));
    ejecutar(QStringLiteral("INSERT INTO ListaDiagnosticos (IDDiagnostico, Descripcion) VALUES (1, 'Neumonía')"));
    ejecutar(QStringLiteral("INSERT INTO Curativa (IDAnimal, IDDiagnostico, Fecha) VALUES (30, 1, '2021-07-02 12:00:00')"));
    ContenidoGrafico salud;
    Salud(*con(), 30, QDate(2020, 1, 1), salud);
    ASSERT_EQ(salud.series[0].puntos.size(), 1u);
    // The 548 days of the plain date gain half a day for noon, still over a year of 365.
    EXPECT_NEAR(salud.series[0].puntos[0].valor, 548.5 / 365, 1e-12);
}

// Each read of the reproduction chart is a step of its own trap: going on
// draws what was read, leaving draws nothing and says nothing more.
TEST_F(GraficosTest, ReproduccionCadaLecturaEsSuPaso)
{
    const QDate parto(2022, 1, 1);
    ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (30, 1, ?, 0)"), {parto});
    ejecutar(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (30, ?, 0)"), {parto.addDays(18)});
    ejecutar(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha) VALUES (30, ?)"), {parto.addDays(95)});
    // A case names the table whose read is refused, the answer given, the step that must be logged
    // and what is left on the chart. The two counts are checked just where something is drawn.
    const struct {
        const char* tabla;
        int respuesta;
        int paso;
        bool dibujado;
        size_t calores, palpaciones;
    } casos[] = {
        {"Palpaciones", Dialogos::vbIgnore, 20, true, 1, 0},
        {"CaloresServicios", Dialogos::vbIgnore, 18, true, 0, 1},
        {"CaloresServicios", Dialogos::vbAbort, 18, false, 0, 0},
        {"Partos", Dialogos::vbAbort, 4, false, 0, 0},
        {"ParametrosVarios", Dialogos::vbAbort, 12, false, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tabla) + " " + std::to_string(c.respuesta));
        // Emptied so that the single Paso read below belongs to this case and not to the one
        // before.
        ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(c.respuesta);
        ContenidoGrafico h;
        Resultado r;
        {
            fincaprueba::LecturaRechazada rechazo(*con(), QString::fromLatin1(c.tabla));
            r = Reproduccion(*con(), 30, QStringLiteral("Blanca"), 1, QDate(2020, 1, 1), QDate(), QDate(2022, 12, 1), h);
            EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmAnimal.GraficaReproduccion")});
        }
        EXPECT_EQ(escalar(QStringLiteral("SELECT Paso FROM RegistroErrores")).toInt(), c.paso);
        EXPECT_EQ(r.dibujado, c.dibujado);
        EXPECT_TRUE(r.mensaje.isEmpty());
        // The single message is the handler's own question. A second one would mean the chart
        // added a notice of its own after the failure.
        EXPECT_EQ(m_dialogos.mensajes().size(), 1u);
        if (c.dibujado) {
            // Going on past a failed read empties that table's series and leaves the other with
            // its one event, so each count shows which read was given up.
            EXPECT_EQ(h.series[0].puntos.size(), c.calores);
            EXPECT_EQ(h.series[3].puntos.size(), c.palpaciones);
        }
    }
}

// With its chart open the events are not read again: a failing read of
// them reaches no handler, and the open window is all the click does.
TEST_F(GraficosTest, ConSuGraficoAbiertoLaReproduccionNoLeeLosEventos)
{
    ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (30, 1, ?, 0)"), {QDate(2022, 1, 1)});
    ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
    m_dialogos.limpiar();
    QStringList pedidos;
    ContenidoGrafico g;
    Resultado r;
    {
        // The refused table works as a tripwire: had the palpations been read, the list of
        // reported procedures would not be empty.
        fincaprueba::LecturaRechazada rechazo(*con(), QStringLiteral("Palpaciones"));
        // The last argument is asked with the chart's full title and returns true for a window
        // that is already open. The result then carries alFrente instead of dibujado, with no
        // message and no series.
        r = Reproduccion(*con(), 30, QStringLiteral("Blanca"), 1, QDate(2020, 1, 1), QDate(), QDate(2022, 12, 1), g,
                         [&](const QString& titulo) {
                             pedidos << titulo;
                             return true;
                         });
        EXPECT_TRUE(rechazo.informados.isEmpty());
    }
    EXPECT_EQ(pedidos, QStringList{QStringLiteral("Gráfico de Reproducción - Animal Blanca - Parto 1")});
    EXPECT_TRUE(r.alFrente);
    EXPECT_FALSE(r.dibujado);
    EXPECT_TRUE(r.mensaje.isEmpty());
    EXPECT_TRUE(g.series.empty());
}

// The same for the persistence chart: with its chart open the recordings
// are not read, and a failing read of them reaches no handler.
TEST_F(GraficosTest, ConSuGraficoAbiertoLaPersistenciaNoLeeLosControles)
{
    ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (30, 1, ?, 0)"), {QDate(2022, 1, 1)});
    // A valid first milking is stored, so neither the message for missing data nor the one for an
    // unmarked first recording could be what ends the call early.
    ejecutar(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (30, ?, 2, -1)"),
             {QDate(2022, 1, 5)});
    QStringList pedidos;
    ContenidoGrafico g;
    Resultado r;
    {
        fincaprueba::LecturaRechazada rechazo(*con(), QStringLiteral("ControlLechero"));
        r = Persistencia(*con(), 30, QStringLiteral("Blanca"), 1, g, [&](const QString& titulo) {
            pedidos << titulo;
            return true;
        });
        EXPECT_TRUE(rechazo.informados.isEmpty());
    }
    EXPECT_EQ(pedidos, QStringList{QStringLiteral("Persistencia de la curva de lactancia - Animal Blanca - Parto 1")});
    EXPECT_TRUE(r.alFrente);
    EXPECT_FALSE(r.dibujado);
    EXPECT_TRUE(r.mensaje.isEmpty());
    EXPECT_TRUE(g.series.empty());
}

TEST_F(GraficosTest, GraficoIncrustadoReemplazaLaCurva)
{
    // Without records the function returns false, and the caller learns in that way that there is
    // no chart for this animal.
    EXPECT_FALSE(Macho(*con(), 30, QStringLiteral("PEscrotal"), QStringLiteral("PEscrotal"), g));
    ejecutar(QStringLiteral("INSERT INTO PEscrotal (IDAnimal, Fecha, PEscrotal) VALUES (30, ?, 30), (30, ?, 32)"),
             {QDate(2021, 1, 1), QDate(2021, 1, 5)});
    ejecutar(QStringLiteral("INSERT INTO Lana (IDAnimal, Fecha, LanaKilos) VALUES (30, ?, 2.5)"), {QDate(2021, 1, 1)});
    // A leftover series that must be gone after the next call. This chart clears the content it is
    // given, unlike LecheVarias, which adds to it.
    g.agregarSerie(QStringLiteral("anterior"));
    ASSERT_TRUE(Macho(*con(), 30, QStringLiteral("PEscrotal"), QStringLiteral("PEscrotal"), g));
    ASSERT_EQ(g.series.size(), 1u);
    EXPECT_EQ(g.series[0].puntos.size(), 5u);
    // Four days from 30 to 32 rise by 0.5 a day, so the second point is 30.5. It stays a fraction,
    // where the weight window would round it.
    EXPECT_EQ(g.series[0].puntos[1].valor, 30.5);
    EXPECT_EQ(g.ejeX.titulo, QStringLiteral("Fecha"));
    EXPECT_EQ(g.ejeY.titulo, QStringLiteral("Perimetro Escrotal"));
    // Drawn over the curve in the same content, so the single bar series also shows that the
    // previous kind of chart leaves nothing behind.
    ASSERT_TRUE(MachoLana(*con(), 30, g));
    ASSERT_EQ(g.series.size(), 1u);
    EXPECT_EQ(g.series[0].estilo, EstiloSerie::Barra);
    EXPECT_EQ(g.series[0].puntos[0].valor, 2.5);
    EXPECT_FALSE(g.leyendaVisible);
}

// The animal charts tell a failed read under its own step: the birth date
// before the rows, the weight chart's count between them. A retry reads
// again and draws; past any other answer no chart is made.
TEST_F(GraficosTest, CadaLecturaDeLosGraficosDelAnimalEsSuPaso)
{
    ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (30, ?, 60)"), {QDate(2020, 3, 1)});
    ejecutar(QStringLiteral("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion) VALUES (30, ?, 3)"), {QDate(2020, 3, 1)});
    ejecutar(QStringLiteral("INSERT INTO Lana (IDAnimal, Fecha, LanaKilos) VALUES (30, ?, 2)"), {QDate(2020, 3, 1)});
    // The first three are windows of their own; Pestana is the wool chart on the tab, which
    // reports a failure through an output flag instead of a Resultado.
    enum Grafico { Peso, Condicion, Lana, Pestana };
    // The table picks the read that fails and, with it, the step: Animales for the birth date, the
    // chart's own table for the count or the rows.
    const struct {
        Grafico grafico;
        const char* tabla;
        int respuesta;
        const char* procedimiento;
        int paso;
        bool dibujado;
    } casos[] = {
        {Peso, "Animales", Dialogos::vbAbort, "GraficaPesaje", 2, false},
        {Peso, "Pesajes", Dialogos::vbIgnore, "GraficaPesaje", 3, false},
        {Peso, "Pesajes", Dialogos::vbRetry, "GraficaPesaje", 3, true},
        {Condicion, "Animales", Dialogos::vbIgnore, "GraficaCondicionCorporal", 2, false},
        {Condicion, "CondicionCorporal", Dialogos::vbAbort, "GraficaCondicionCorporal", 4, false},
        {Lana, "Animales", Dialogos::vbAbort, "GraficaLana", 2, false},
        {Lana, "Lana", Dialogos::vbRetry, "GraficaLana", 4, true},
        {Pestana, "Animales", Dialogos::vbAbort, "GraficaMachoLana", 2, false},
        {Pestana, "Lana", Dialogos::vbAbort, "GraficaMachoLana", 4, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.procedimiento) + " " + c.tabla + " " + std::to_string(c.respuesta));
        ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(c.respuesta);
        ContenidoGrafico h;
        Resultado r;
        bool interrumpido = false;
        {
            fincaprueba::LecturaRechazada rechazo(*con(), QString::fromLatin1(c.tabla));
            if (c.grafico == Peso)
                r = Pesaje(*con(), 30, QStringLiteral("Blanca"), h);
            else if (c.grafico == Pestana)
                // Left by the handler the tab still shows what was drawn.
                EXPECT_TRUE(MachoLana(*con(), 30, h, &interrumpido));
            else
                r = Barras(*con(), 30, QStringLiteral("Blanca"), c.grafico == Lana, h);
            // One entry even in the retry cases: the refusal strikes once and the repeated read
            // goes through, which is what lets those charts be drawn.
            EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmAnimal.") + QString::fromLatin1(c.procedimiento)});
        }
        EXPECT_EQ(escalar(QStringLiteral("SELECT Paso FROM RegistroErrores")).toInt(), c.paso);
        if (c.grafico == Pestana) {
            // Both the stop and the chart are reported for the tab: the flag is set, yet one
            // series remains, without points.
            EXPECT_TRUE(interrumpido);
            ASSERT_EQ(h.series.size(), 1u);
            EXPECT_TRUE(h.series[0].puntos.empty());
            continue;
        }
        EXPECT_EQ(r.dibujado, c.dibujado);
        // Exact opposites here, because in these cases records exist and a missing window can just
        // come from the failed read. The empty message keeps the caller from also saying that no
        // data was found.
        EXPECT_EQ(r.interrumpido, !c.dibujado);
        EXPECT_TRUE(r.mensaje.isEmpty());
        EXPECT_EQ(h.series.empty(), !c.dibujado);
    }
}

// A weighing, a scoring or a wool record without a date has no age to
// stand at: the handler hears of it under the drawing's step; going on
// leaves it out, leaving draws no window (the tab keeps what it drew).
TEST_F(GraficosTest, UnRegistroSinFechaVaAlManejador)
{
    // One undated and one dated row per table, with different values, so the value drawn at the
    // end tells which of the two was kept.
    ejecutar(QStringLiteral("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion) VALUES (30, NULL, 2), (30, ?, 3)"),
             {QDate(2020, 3, 1)});
    ejecutar(QStringLiteral("INSERT INTO Lana (IDAnimal, Fecha, LanaKilos) VALUES (30, NULL, 1), (30, ?, 2)"), {QDate(2020, 3, 1)});
    ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (30, NULL, 50), (30, ?, 60)"), {QDate(2020, 3, 1)});
    const struct {
        int grafico;  // 0 condition, 1 wool window, 2 wool tab, 3 weights
        int respuesta;
        const char* procedimiento;
        int paso;
        // Zero also stands for a chart that was left: for the windows, the drawn and interrupted
        // flags are derived from it below.
        size_t puntos;
    } casos[] = {
        {3, Dialogos::vbIgnore, "GraficaPesaje", 16, 1},
        {3, Dialogos::vbAbort, "GraficaPesaje", 16, 0},
        {0, Dialogos::vbIgnore, "GraficaCondicionCorporal", 12, 1},
        {0, Dialogos::vbAbort, "GraficaCondicionCorporal", 12, 0},
        {1, Dialogos::vbIgnore, "GraficaLana", 12, 1},
        {2, Dialogos::vbIgnore, "GraficaMachoLana", 10, 1},
        {2, Dialogos::vbAbort, "GraficaMachoLana", 10, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.procedimiento) + " " + std::to_string(c.respuesta));
        ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(c.respuesta);
        ContenidoGrafico h;
        if (c.grafico == 2) {
            bool interrumpido = false;
            EXPECT_TRUE(MachoLana(*con(), 30, h, &interrumpido));
            // The tab returns true for either answer, so this flag alone tells leaving from going
            // on; the series itself is there in both cases, empty after leaving.
            EXPECT_EQ(interrumpido, c.respuesta == Dialogos::vbAbort);
            ASSERT_EQ(h.series.size(), 1u);
            EXPECT_EQ(h.series[0].puntos.size(), c.puntos);
        } else {
            const Resultado r = c.grafico == 3 ? Pesaje(*con(), 30, QStringLiteral("Blanca"), h)
                                               : Barras(*con(), 30, QStringLiteral("Blanca"), c.grafico == 1, h);
            EXPECT_EQ(r.dibujado, c.puntos > 0);
            EXPECT_EQ(r.interrumpido, c.puntos == 0);
            if (c.puntos > 0) {
                ASSERT_EQ(h.series.size(), 1u);
                ASSERT_EQ(h.series[0].puntos.size(), 1u);
                // The values of the dated rows: 60 for the weight, 2 for the wool and 3 for the
                // condition.
                EXPECT_EQ(h.series[0].puntos[0].valor, c.grafico == 3 ? 60 : c.grafico == 1 ? 2 : 3);
            }
        }
        EXPECT_EQ(contar(QStringLiteral("RegistroErrores")), 1);
        // Procedure, step and error number are joined into one text, such as "GraficaPesaje 16
        // 94", so a single comparison covers the whole log entry.
        EXPECT_EQ(escalar(QStringLiteral("SELECT Procedimiento || ' ' || Paso || ' ' || Numero FROM RegistroErrores")).toString(),
                  QString::fromLatin1(c.procedimiento) + QStringLiteral(" %1 94").arg(c.paso));
    }
}

// Two weighings of one day leave the weight line no days to divide by: a
// division by zero for the handler under the curve's first step (18 daily,
// 25 for the twenty points). Going on keeps the slope before it, so the
// day's point is the first weighing read; leaving draws no window.
TEST_F(GraficosTest, PesajesDeUnMismoDiaSonUnaDivisionPorCero)
{
    const QDate d(2020, 3, 1);
    const struct {
        // Chooses the branch of the curve: 2 days are drawn day by day, while 38 days go through
        // the twenty points, where the failure has another step number.
        int diasHastaElUltimo;
        int respuesta;
        int paso;
        std::vector<double> primeros;  // the first points drawn
    } casos[] = {
        {2, Dialogos::vbIgnore, 18, {10, 13, 14}},
        {2, Dialogos::vbAbort, 18, {}},
        {38, Dialogos::vbIgnore, 25, {10, 14}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.diasHastaElUltimo) + " " + std::to_string(c.respuesta));
        ejecutar(QStringLiteral("DELETE FROM Pesajes"));
        ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        // Weights of 10 and 12 on the same day, then 12 plus the number of days, so the last
        // stretch rises by exactly one a day. With 2 days, going on gives 10 on day 0 and then 12
        // + 1 = 13 and 14; with 38 days the second point is on day 2, again 14.
        ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (30, ?, 10), (30, ?, 12), (30, ?, ?)"),
                 {d, d, d.addDays(c.diasHastaElUltimo), 12 + c.diasHastaElUltimo});
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(c.respuesta);
        ContenidoGrafico h;
        const Resultado r = Pesaje(*con(), 30, QStringLiteral("Blanca"), h);
        EXPECT_EQ(r.dibujado, !c.primeros.empty());
        EXPECT_EQ(r.interrumpido, c.primeros.empty());
        if (!c.primeros.empty()) {
            ASSERT_EQ(h.series.size(), 1u);
            const auto& puntos = h.series[0].puntos;
            // Guards the indexing in the loop; a shorter curve ends the test here instead of
            // reading past its end.
            ASSERT_GE(puntos.size(), c.primeros.size());
            for (size_t i = 0; i < c.primeros.size(); ++i)
                EXPECT_EQ(puntos[i].valor, c.primeros[i]) << i;
            // The end of the curve is not touched by the lost slope: it is 14 over two days and 50
            // over 38.
            EXPECT_EQ(puntos.back().valor, 12 + c.diasHastaElUltimo);
        } else {
            EXPECT_TRUE(h.series.empty());
        }
        EXPECT_EQ(escalar(QStringLiteral("SELECT Procedimiento || ' ' || Paso || ' ' || Numero FROM RegistroErrores")).toString(),
                  QStringLiteral("GraficaPesaje %1 11").arg(c.paso));
    }
}

// The embedded chart tells a record without a date under the single
// point's step or the span's, and a failed read of the birth date or the
// count under step 1: going on leaves the record out, leaving keeps the
// chart as far as it got once the animal is known to have records.
TEST_F(GraficosTest, ElGraficoIncrustadoLlevaSusFallosAlManejador)
{
    // Animal 30 has two records and so goes through the span's step, 8. Animal 31 has a single
    // undated one and goes through the single point's step, 7.
    ejecutar(QStringLiteral("INSERT INTO PEscrotal (IDAnimal, Fecha, PEscrotal) VALUES (30, NULL, 28), (30, ?, 30), (31, NULL, 29)"),
             {QDate(2021, 1, 1)});
    const struct {
        const char* rechazada;  // a table whose first read fails, or none
        qint64 animal;
        int respuesta;
        int paso;
        // Whether the function reports that the animal has records. It is false if the reads of
        // step 1 fail, and true once they are past, even if the drawing is then left.
        bool hay;
        bool interrumpido;
        size_t puntos;
    } casos[] = {
        {"", 30, Dialogos::vbIgnore, 8, true, false, 1},
        {"", 30, Dialogos::vbAbort, 8, true, true, 0},
        {"", 31, Dialogos::vbIgnore, 7, true, false, 0},
        {"Animales", 30, Dialogos::vbAbort, 1, false, true, 0},
        {"PEscrotal", 30, Dialogos::vbAbort, 1, false, true, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.rechazada) + " " + std::to_string(c.animal) + " " + std::to_string(c.respuesta));
        ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(c.respuesta);
        ContenidoGrafico h;
        bool interrumpido = false;
        bool hay = false;
        {
            // An optional lets the guard be built just for the cases that name a table and still
            // end with this block, before the log is read.
            std::optional<fincaprueba::LecturaRechazada> rechazo;
            if (*c.rechazada)
                rechazo.emplace(*con(), QString::fromLatin1(c.rechazada));
            hay = Macho(*con(), c.animal, QStringLiteral("PEscrotal"), QStringLiteral("PEscrotal"), h, &interrumpido);
        }
        EXPECT_EQ(hay, c.hay);
        EXPECT_EQ(interrumpido, c.interrumpido);
        EXPECT_EQ(contar(QStringLiteral("RegistroErrores")), 1);
        EXPECT_EQ(escalar(QStringLiteral("SELECT Procedimiento || ' ' || Paso FROM RegistroErrores")).toString(),
                  QStringLiteral("GraficaMacho %1").arg(c.paso));
        if (!*c.rechazada) {  // the undated row, as a use of Null
            EXPECT_EQ(escalar(QStringLiteral("SELECT Numero FROM RegistroErrores")).toInt(), 94);
        }
        if (c.hay) {
            ASSERT_EQ(h.series.size(), 1u);
            // Zero points with the series present has two sources here: the drawing was left, or
            // the one record had no date and was passed over.
            ASSERT_EQ(h.series[0].puntos.size(), c.puntos);
            if (c.puntos) {
                EXPECT_EQ(h.series[0].puntos[0].valor, 30);
            }
        } else {
            EXPECT_TRUE(h.series.empty());
        }
    }
}

// The lactation charts read the calving, the next calving and the
// recordings as steps of their own: a retry draws, going on or leaving
// draws nothing for that calving (how it ended is told to the caller).
TEST_F(GraficosTest, LasLecturasDeLasLactanciasSonSusPasos)
{
    const QDate parto(2022, 1, 1);
    ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (30, 1, ?, 0)"), {parto});
    // A marked first milking at day 5 and a second recording at day 30 are enough for either chart
    // to draw once its reads succeed.
    ejecutar(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (30, ?, 2, -1), (30, ?, 2.2, 0)"),
             {parto.addDays(5), parto.addDays(30)});
    const struct {
        bool persistencia;
        const char* tabla;
        int respuesta;
        int paso;
        // The expected end of the failing step: done after a retry, next after going on, exit
        // after leaving. The checks below take anything but done as nothing drawn.
        FinPaso fin;
    } casos[] = {
        {false, "Partos", Dialogos::vbIgnore, 2, FinPaso::Siguiente},
        {false, "ControlLechero", Dialogos::vbAbort, 15, FinPaso::Salida},
        {false, "ControlLechero", Dialogos::vbRetry, 15, FinPaso::Hecho},
        {true, "Partos", Dialogos::vbAbort, 3, FinPaso::Salida},
        {true, "ControlLechero", Dialogos::vbIgnore, 21, FinPaso::Siguiente},
        {true, "ControlLechero", Dialogos::vbRetry, 21, FinPaso::Hecho},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tabla) + " " + std::to_string(c.respuesta) + (c.persistencia ? " persistencia" : ""));
        ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(c.respuesta);
        ContenidoGrafico h;
        QStringList informados;
        bool dibujado = false;
        // Starts as done, so the cases expecting another end pass only if the function really
        // writes it.
        FinPaso fin = FinPaso::Hecho;
        Resultado r;
        {
            fincaprueba::LecturaRechazada rechazo(*con(), QString::fromLatin1(c.tabla));
            if (c.persistencia) {
                r = Persistencia(*con(), 30, QStringLiteral("Blanca"), 1, h);
                dibujado = r.dibujado;
            } else {
                // No message is asked for, hence the null pointer; the way the step ended comes
                // back through the last argument.
                dibujado = LecheVarias(*con(), 30, 1, h, nullptr, &fin);
            }
            informados = rechazo.informados;
        }
        const QString proc = c.persistencia ? QStringLiteral("GraficaHembra") : QStringLiteral("GraficaLecheVarias");
        EXPECT_EQ(informados, QStringList{QStringLiteral("frmAnimal.") + proc});
        EXPECT_EQ(escalar(QStringLiteral("SELECT Paso FROM RegistroErrores")).toInt(), c.paso);
        EXPECT_EQ(dibujado, c.fin == FinPaso::Hecho);
        EXPECT_EQ(h.series.empty(), c.fin != FinPaso::Hecho);
        // The persistence chart has no such output and folds both unfinished ends into the
        // interrupted flag, so going on past its failed read counts as interrupted just as leaving
        // does.
        if (c.persistencia)
            EXPECT_EQ(r.interrumpido, c.fin != FinPaso::Hecho);
        else
            EXPECT_EQ(fin, c.fin);
    }
}
