// Walks: every reproduction, lactation, weight, health and fattening listing
// from its ribbon button through the period dialog to its window; the herd
// monitor and the temperature-humidity chart drawn, the monitor's animals
// listed, and a chart without data refused.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "climate/informes/frmDispositivosITH.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmGraficas.h"
#include "core/ui/frmInforme.h"
#include "listings/frmListado.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/basListados.h"
#include "listings/reproduction/GraficosMonitor.h"
#include "shell/frmPrincipal.h"

#include "core/ui/ChartControl.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QMdiSubWindow>

namespace {

using paseo::Paseo;

// A failed ASSERT in a helper leaves only the helper: the test is marked failed, but its caller
// carries on without the rows added below.
void abrirFinca(Paseo& p, const QString& nombre)
{
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(nombre)));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    // Deleting first leaves a single DiasGestacion row of 150, whatever value the template
    // brought.
    c.execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'DiasGestacion'"));
    c.execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('DiasGestacion', '150')"));
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Nacimiento, Presente) VALUES "
                             "(1, 'Blanca', -1, '2021-02-01', -1), (2, 'Rosa', -1, '2020-03-01', -1), "
                             "(3, 'Copo', 0, '2023-09-10', -1)"));
    // IDCria 3 ties Blanca's lambing to Copo, whose birth date above is the same day. Rosa's
    // lambing has IDCria 0, which matches none of the animals inserted here.
    c.execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (1, 1, '2023-09-10', 3), "
                             "(2, 2, '2023-06-01', 0)"));
    // Blanca served two months ago and found pregnant a month later.
    const QDate hoy = Reloj::Hoy();
    // These two dates hang on today so that the pregnancy is still running whenever the test is
    // run. Served 60 days ago and palpated 30 days ago, Blanca was 30 days pregnant at the
    // palpation, the value stored; with 150 days of gestation she is due 90 days from now.
    c.execute(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (1, ?, -1)"),
              {hoy.addDays(-60)});
    c.execute(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (1, ?, 30)"),
              {hoy.addDays(-30)});
    // Two weighings 112 days apart, from 18 to 30, so that Copo has a gain between dates and not
    // just one weight.
    c.execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (3, '2024-01-10', 18), (3, '2024-05-01', 30)"));
}

// Gives the last visible listing window among those loaded, or null when none is visible. Loaded
// windows that are hidden do not count, so the same function serves to wait for a listing to open
// and for it to be gone.
basListados::frmListado* listadoVisible()
{
    basListados::frmListado* ventana = nullptr;
    for (QWidget* w : WindowManager::instancia().cargadas())
        if (auto* l = qobject_cast<basListados::frmListado*>(w); l && l->isVisible())
            ventana = l;
    return ventana;
}

// Unlike listadoVisible, this stops at the first visible window of the type. Null means none,
// which the tests use both to wait for a close and to check that nothing was opened.
template <typename T>
T* ventanaVisible()
{
    for (QWidget* w : WindowManager::instancia().cargadas())
        if (auto* v = qobject_cast<T*>(w); v && v->isVisible())
            return v;
    return nullptr;
}

// The period dialog as the farmer meets it: its dates accepted with Enter.
void aceptarPeriodo(Paseo& p)
{
    // This only registers the handler, which runs when the dialog appears. It must therefore be
    // called before the button or the PasosListados call that brings the dialog up, and once for
    // each time the dialog is expected.
    p.alAparecer(QStringLiteral("Período de proyección"), [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Período de proyección"));
        Paseo::tecla(Qt::Key_Return);
    });
}

// Each ribbon button of the family runs its listing to a window captioned
// as the listing dispatcher captions it; the drying-off listing, which has
// no button, runs from its code.
TEST(PaseoReproduccion, CadaBotonAbreSuListado)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Reproduccion.fin"));
    // Pairs of ribbon button and listing code: {921, 66} presses button 921 and expects the
    // caption of listing 66. An id of 0 means there is no button, so {0, 17} goes straight to
    // PasosListados.
    const std::pair<int, int> botones[] = {
        {918, 10},  {919, 11},  {920, 12},  {921, 66},  {922, 13},  {923, 14},  {945, 95},  {1006, 15},
        {1007, 16}, {1106, 18}, {1107, 47}, {1108, 19}, {1109, 20}, {1119, 83}, {1120, 84}, {1460, 62},
        {1461, 63}, {1206, 21}, {1207, 22}, {1208, 23}, {1209, 24}, {1210, 46}, {1301, 34}, {0, 17},
    };
    for (const auto& [id, codigo] : botones) {
        aceptarPeriodo(p);
        if (id)
            p.pulsar(id);
        else
            EXPECT_EQ(basListados::PasosListados(codigo), basListados::Fin::Mostrado);
        ASSERT_TRUE(p.esperarRespuestas()) << id;
        basListados::frmListado* ventana = nullptr;
        // The predicate stores the window as well as testing it, so ventana is already set when
        // the wait succeeds.
        ASSERT_TRUE(Paseo::esperar([&] { return (ventana = listadoVisible()) != nullptr; })) << id;
        EXPECT_EQ(ventana->windowTitle(), basListados::TituloListado(codigo)) << id;
        // Code 13 is the listing of button 922, and the only one whose content is read here. The
        // document is polled because the table may not be there yet when the window is already
        // visible.
        if (codigo == 13) {
            // The page as shown: the pregnant ewe in the first data table.
            ASSERT_TRUE(Paseo::esperar([&] {
                const auto tabla = ventana->webListado->Document()->getElementById(QStringLiteral("tablaDatos1"));
                return tabla && tabla->innerText().contains(QStringLiteral("Blanca"));
            }));
            WindowManager::marco(ventana)->resize(1200, 700);
            Paseo::asentar();
            Paseo::captura(QStringLiteral("listado-hembras-prenadas"), WindowManager::marco(ventana));
        }
        WindowManager::marco(ventana)->close();
        // The next round must not start with this window still visible, or listadoVisible could
        // return it and its caption would be compared with the wrong code.
        ASSERT_TRUE(Paseo::esperar([] { return listadoVisible() == nullptr; })) << id;
    }
    // Checked once after the loop, so a notice raised by any of the listings fails the test.
    EXPECT_TRUE(p.avisos().isEmpty()) << p.avisos().join('\n').toStdString();
}

TEST(PaseoReproduccion, MonitorReproductivoYSusAnimales)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Monitor.fin"));
    aceptarPeriodo(p);
    p.pulsar(933);
    ASSERT_TRUE(p.esperarRespuestas());
    frmGraficaXYPuntos* grafico = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] { return (grafico = ventanaVisible<frmGraficaXYPuntos>()) != nullptr; }));
    EXPECT_EQ(grafico->windowTitle(), QStringLiteral("Monitor Gráfico Vacía/Preñada"));
    EXPECT_EQ(grafico->m_Tipo, 1);
    // The work table as the window reads it: no open-days "-" left.
    db::Connection& c = fincaprueba::conexion();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Personalizado WHERE DiasAbiertos = '-' "
                                      "OR NumUltimoParto = '-'")).toInt(), 0);
    // The list opened below is made from the chart's animals, so an empty chart ends the test
    // here.
    ASSERT_FALSE(grafico->datos().empty());
    Paseo::captura(QStringLiteral("monitor-reproductivo"), WindowManager::marco(grafico));

    Paseo::clic(grafico->cmdList);
    frmInforme* informe = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] { return (informe = ventanaVisible<frmInforme>()) != nullptr; }));
    // The page is read from the file the listing wrote, not from the browser, so these checks do
    // not depend on the page having finished loading.
    QFile f(basListados::RutaInforme());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(pagina.contains(QStringLiteral("<h2>Lista Animales Gráfico Reproducción</h2>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TD>Blanca</TD>")));
    WindowManager::marco(informe)->close();
    WindowManager::marco(grafico)->close();
}

// Each herd monitor's button opens its chart window under the monitor's own caption.
TEST(PaseoReproduccion, CadaMonitorLlevaSuTitulo)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Monitores.fin"));
    // abrirFinca adds no milk records, so the milk monitor needs these two of Blanca's, 40 and 10
    // days old, to have something to draw.
    fincaprueba::conexion().execute(QStringLiteral(
        "INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (1, ?, 2.5, -1), (1, ?, 2.1, 0)"),
        {Reloj::Hoy().addDays(-40), Reloj::Hoy().addDays(-10)});
    const std::pair<int, const char*> monitores[] = {
        {933, "Monitor Gráfico Vacía/Preñada"},
        {1009, "Monitor Gráfico Producción de Leche"},
        {820, "Monitor Gráfico Población"},
        {1110, "Monitor Gráfico Peso"},
    };
    for (const auto& [boton, titulo] : monitores) {
        SCOPED_TRACE(boton);
        aceptarPeriodo(p);
        p.pulsar(boton);
        ASSERT_TRUE(p.esperarRespuestas());
        frmGraficaXYPuntos* grafico = nullptr;
        ASSERT_TRUE(Paseo::esperar([&] { return (grafico = ventanaVisible<frmGraficaXYPuntos>()) != nullptr; }));
        EXPECT_EQ(grafico->windowTitle(), QString::fromUtf8(titulo));
        WindowManager::marco(grafico)->close();
        // ventanaVisible returns the first match, so a chart still open would be taken for the
        // next monitor's.
        ASSERT_TRUE(Paseo::esperar([] { return ventanaVisible<frmGraficaXYPuntos>() == nullptr; }));
    }
    EXPECT_TRUE(p.avisos().isEmpty()) << p.avisos().join('\n').toStdString();
}

TEST(PaseoReproduccion, GraficoITHYUnMonitorSinDatos)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("ITH.fin"));
    db::Connection& c = fincaprueba::conexion();
    // Readings of tomorrow, inside the period the dialog offers (today to a
    // month ahead).
    const QString dia = Reloj::Hoy().addDays(1).toString(Qt::ISODate);
    // Three readings for each of two loggers. Only the first element names std::tuple; the braced
    // ones after it are built as that same type. The hour completes the timestamp, so "06" becomes
    // 06:10:00 of that day.
    for (const auto& [dispositivo, hora, ith] : {std::tuple{1, "06", 64}, {1, "12", 75}, {1, "18", 71},
                                                 {2, "06", 66}, {2, "12", 78}, {2, "18", 72}})
        c.execute(QStringLiteral("INSERT INTO RegistroITH (NumeroDispositivo, Fecha, ITH) VALUES (?, ?, ?)"),
                  {dispositivo, QStringLiteral("%1 %2:10:00").arg(dia, QString::fromLatin1(hora)), ith});
    // The chart asks for its logger as the climate reports do: "Todos"
    // draws one series per logger, one logger its series alone, and
    // "Cancelar" no chart.
    const auto elegir = [&p](int bajadas) {
        p.alAparecer(QStringLiteral("Dispositivos ITH"), [bajadas](QWidget* w) {
            auto* d = qobject_cast<frmDispositivosITH*>(w);
            ASSERT_NE(d, nullptr);
            ASSERT_EQ(d->cmbDispositivo->count(), 3);
            if (bajadas == 0) {
                Paseo::clic(d->cmdCancelar);
                return;
            }
            // Without the focus on the combo the Down keys would go to another control.
            d->cmbDispositivo->setFocus();
            for (int i = 0; i < bajadas; ++i)
                Paseo::tecla(Qt::Key_Down);
            Paseo::clic(d->cmdAceptar);
        });
    };
    // Each pair holds the number of Down presses and the series expected: one press gives both
    // loggers' series, three give a single one.
    for (const auto& [bajadas, series] : {std::pair{1, 2u}, {3, 1u}}) {
        SCOPED_TRACE(bajadas);
        aceptarPeriodo(p);
        elegir(bajadas);
        EXPECT_EQ(basListados::PasosListados(70), basListados::Fin::Grafico);
        ASSERT_TRUE(p.esperarRespuestas());
        frmGraficaXYPuntos* grafico = nullptr;
        ASSERT_TRUE(Paseo::esperar([&] { return (grafico = ventanaVisible<frmGraficaXYPuntos>()) != nullptr; }));
        EXPECT_EQ(grafico->windowTitle(), QStringLiteral("Índice de Temperatura y Humedad (ITH)"));
        // An ASSERT, because series[0] is read further down and needs at least one element.
        ASSERT_EQ(grafico->MyChart->Content().series.size(), series);
        // The button that lists the animals behind a chart, clicked in the reproductive monitor's
        // test, is not shown for this chart.
        EXPECT_FALSE(grafico->cmdList->isVisible());
        if (series == 2u)
            Paseo::captura(QStringLiteral("grafico-ith"), WindowManager::marco(grafico));
        else
            EXPECT_EQ(grafico->MyChart->Content().series[0].nombre, QStringLiteral("Dispositivo 2"));
        WindowManager::marco(grafico)->close();
        ASSERT_TRUE(Paseo::esperar([] { return ventanaVisible<frmGraficaXYPuntos>() == nullptr; }));
    }
    aceptarPeriodo(p);
    elegir(0);
    // A cancelled logger dialog returns the same Fin::Grafico as a drawn chart, so only the
    // missing window below tells the two apart.
    EXPECT_EQ(basListados::PasosListados(70), basListados::Fin::Grafico);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(ventanaVisible<frmGraficaXYPuntos>(), nullptr);

    // No mastitis test on the farm: the monitor says so and opens nothing.
    aceptarPeriodo(p);
    // The answer to the message is prepared before the button is pressed. The window checked
    // afterwards is frmGraficas, a different type from the scatter charts above.
    p.responder(basListados::reproduccion::kSinDatosGrafico);
    p.pulsar(1211);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(ventanaVisible<frmGraficas>(), nullptr);
}

}  // namespace
