// Walks: the field and accounting listings from the ribbon (or, for the
// accounting ones, whose gate is not built, from their code) through their
// own dialogs to the listing window, with keys and clicks.

#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/Paseo.h"

#include "core/db/Connection.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "listings/frmListado.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/basListados.h"
#include "shell/frmPrincipal.h"

#include <QMdiSubWindow>

#include <QCheckBox>
#include <QListWidget>
#include <QTest>

#include <optional>

namespace {

using paseo::Paseo;

// Opens a farm copied from the template under the given name, through the main window. The checks
// are EXPECT, so a failed opening is recorded and the test still runs on. It has to come before
// the test takes its connection and inserts its rows.
void abrirFinca(Paseo& p, const QString& nombre)
{
    EXPECT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(nombre)));
    EXPECT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
}

// The visible listing window with that caption, once it shows.
basListados::frmListado* ventanaListado(const QString& titulo)
{
    // Stays null if the wait runs out, so callers assert on it before use. The loop does not stop
    // at the first match: with two visible windows of the same caption, the later one in the list
    // is returned.
    basListados::frmListado* ventana = nullptr;
    Paseo::esperar([&] {
        for (QWidget* w : WindowManager::instancia().cargadas())
            if (auto* l = qobject_cast<basListados::frmListado*>(w); l && l->isVisible() && l->windowTitle() == titulo)
                ventana = l;
        return ventana != nullptr;
    });
    return ventana;
}

// Text of the rows' table with its white space collapsed, or an empty string if the table never
// shows or stays empty. A check that some text is absent would pass on that empty string, so it
// needs a check of present text beside it.
QString textoPagina(basListados::frmListado* v)
{
    QString texto;
    Paseo::esperar([&] {
        // Looked up again at each try, because the element is not there until the page has loaded.
        const auto cuerpo = v->webListado->Document()->getElementById(QStringLiteral("tablaDatos1"));
        if (cuerpo)
            texto = cuerpo->innerText().simplified();
        return !texto.isEmpty();
    });
    return texto;
}

// Both jobs carry today's date and the same kind of work, so the paddock ticked in the dialog is
// what separates the two rows.
TEST(PaseoCampo, LaboresFiltradasPorPotreroDesdeLaCinta)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Labores.fin"));
    db::Connection& c = fincaprueba::conexion();
    const QString hoy = QDate::currentDate().toString(Qt::ISODate);
    c.execute(QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre, Activo) VALUES (12, 'Doce', -1), (15, 'Quince', -1)"));
    c.execute(QStringLiteral("INSERT INTO ListaLabores (IDLabor, Descripcion) VALUES (1, 'Riego')"));
    c.execute(QStringLiteral("INSERT INTO Labores (IDPotrero, Detalle, Fecha, Cantidad, Valor) VALUES "
                             "(12, 1, ?, 3, 45), (15, 1, ?, 2, 30)"),
              {hoy, hoy});
    // Set up before the ribbon press, so that it is in place when the dialog comes up.
    p.alAparecer(QStringLiteral("Filtro labores en potreros"), [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Filtro labores en potreros"));
        auto* potreros = w->findChild<QListWidget*>(QStringLiteral("lstPotreros"));
        // A failed ASSERT leaves just this lambda, not the test: the dialog would then stay
        // without its click on Aceptar.
        ASSERT_NE(potreros, nullptr);
        Paseo::clic(potreros);
        // The click gives the list the focus but may land on another row; Home makes the first
        // paddock current, whatever was hit.
        Paseo::tecla(Qt::Key_Home);
        Paseo::tecla(Qt::Key_Space);  // "Doce"
        Paseo::captura(QStringLiteral("filtro-labores"), w);
        Paseo::clicBoton(QStringLiteral("Aceptar"), w);
    });
    p.pulsar(703);
    ASSERT_TRUE(p.esperarRespuestas());
    basListados::frmListado* v = ventanaListado(QStringLiteral("Labores en Potreros"));
    ASSERT_NE(v, nullptr);
    const QString texto = textoPagina(v);
    // Finding "Doce" also proves that the page had loaded, without which the absence of "Quince"
    // would mean nothing.
    EXPECT_TRUE(texto.contains(QStringLiteral("Doce")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Quince")));
}

// The rainfall listing from its ribbon button, its page's read of the rows
// refused once the period is accepted and the central handler answered
// "Anular": the listing window still opens, over the head and title the
// page wrote before the failure.
TEST(PaseoCampo, LluviasDejadasEnElManejadorAbrenSuVentanaSobreLoEscrito)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Lluvias.fin"));
    db::Connection& c = fincaprueba::conexion();
    // Deleting first leaves one row for this control, whether or not the template brings its own.
    c.execute(QStringLiteral("DELETE FROM DatosFinca WHERE Control = 'txtNomFinca'"));
    c.execute(QStringLiteral("INSERT INTO DatosFinca (Control, Valor) VALUES ('txtNomFinca', 'La Esperanza')"));
    c.execute(QStringLiteral("INSERT INTO Lluvias (Fecha, Cantidad) VALUES (?, 4)"), {QDate::currentDate()});
    // Empty until the dialog is up, so that opening the farm and reaching the dialog run with
    // their reads unhindered.
    std::optional<fincaprueba::LecturaRechazada> rechazo;
    p.alAparecer(QStringLiteral("Período de proyección"), [&](QWidget* w) {
        // Has to precede the click, since the read to be refused follows the acceptance of the
        // period.
        rechazo.emplace(c, QStringLiteral("Personalizado"));
        Paseo::clicBoton(QStringLiteral("Aceptar"), w);
    });
    p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Anular"));
    p.pulsar(503);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(rechazo.has_value());
    // Copied out first, because the reset destroys the object that holds the list.
    const QStringList informados = rechazo->informados;
    rechazo.reset();
    EXPECT_EQ(informados, QStringList{QStringLiteral("basListados.ListLluvias")});
    basListados::frmListado* v = ventanaListado(QStringLiteral("Información Lluvias"));
    ASSERT_NE(v, nullptr);
    QString texto;
    // Waits on the body and not through textoPagina, which looks for the rows' table; this page
    // never gets that far.
    Paseo::esperar([&] {
        const auto cuerpo = v->webListado->Document()->body();
        texto = cuerpo ? cuerpo->innerText() : QString();
        return texto.contains(QStringLiteral("Lluvias en un periodo"));
    });
    EXPECT_TRUE(texto.contains(QStringLiteral("La Esperanza")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Lluvias en un periodo")));
    // With the title present, the missing table shows that the page broke off between its heading
    // and its rows.
    EXPECT_EQ(v->webListado->Document()->getElementById(QStringLiteral("tablaDatos1")), nullptr);
}

// The paddock production listing from its ribbon button, whole; then left
// at a read before its rows and gone on past there.
TEST(PaseoCampo, ProduccionDePotrerosDesdeLaCinta)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Produccion.fin"));
    db::Connection& c = fincaprueba::conexion();
    const QDate hoy = QDate::currentDate();
    c.execute(QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre, Area, Activo) VALUES (3, 'Alto', 2, -1)"));
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Nacimiento, Presente) VALUES "
                             "(1, 'A1', -1, '2022-01-10', -1), (2, 'A2', -1, '2022-02-10', -1)"));
    // Stays inside the dialog's interval (today to a month ahead).
    c.execute(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) VALUES "
                             "(3, 1, ?, ?), (3, 2, ?, ?)"),
              {hoy.addDays(1), hoy.addDays(10), hoy.addDays(5), hoy.addDays(20)});
    // Each recording falls within its animal's stay: day 6 for animal 1, in the paddock from day 1
    // to 10, and day 8 for animal 2, there from day 5 to 20.
    c.execute(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (1, ?, 3), (2, ?, 5)"),
              {hoy.addDays(6), hoy.addDays(8)});
    p.alAparecer(QStringLiteral("Período de proyección"), [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Período de proyección"));
        Paseo::clicBoton(QStringLiteral("Aceptar"), w);
    });
    p.pulsar(704);
    ASSERT_TRUE(p.esperarRespuestas());
    basListados::frmListado* v = ventanaListado(QStringLiteral("Labores en Potreros"));
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(textoPagina(v).contains(QStringLiteral("Alto")));
    // The frame is resized for the picture alone; without a frame the capture is skipped and the
    // test goes on.
    if (QWidget* marco = WindowManager::marco(v)) {
        marco->resize(1100, 520);
        QTest::qWait(1500);  // the page paints after its load
        Paseo::captura(QStringLiteral("listado-produccion-potreros"), marco);
    }

    // Again, the milk recordings' read refused once the period is accepted
    // and the central handler answered "Omitir" (go on): the listing is
    // passed over there and a new window still opens, over the page as far
    // as written (the rows' table opened, no row in it).
    std::optional<fincaprueba::LecturaRechazada> rechazo;
    // The handler is registered a second time for the second dialog, this time starting the
    // refusal before it accepts.
    p.alAparecer(QStringLiteral("Período de proyección"), [&](QWidget* w) {
        rechazo.emplace(c, QStringLiteral("ControlLechero"));
        Paseo::clicBoton(QStringLiteral("Aceptar"), w);
    });
    p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Omitir"));
    p.pulsar(704);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(rechazo.has_value());
    const QStringList informados = rechazo->informados;
    rechazo.reset();
    EXPECT_EQ(informados, QStringList{QStringLiteral("basListados.ListProduccionPotreros")});
    // The first window is still open under the same caption, so ventanaListado could hand it back.
    // This search leaves out v and accepts just the new one.
    basListados::frmListado* otra = nullptr;
    Paseo::esperar([&] {
        for (QWidget* w : WindowManager::instancia().cargadas())
            if (auto* l = qobject_cast<basListados::frmListado*>(w);
                l && l != v && l->isVisible() && l->windowTitle() == QStringLiteral("Labores en Potreros"))
                otra = l;
        return otra != nullptr;
    });
    ASSERT_NE(otra, nullptr);
    QString texto;
    Paseo::esperar([&] {
        const auto cuerpo = otra->webListado->Document()->body();
        texto = cuerpo ? cuerpo->innerText() : QString();
        return texto.contains(QStringLiteral("Producción potreros"));
    });
    // The column heading is there while the paddock and the totals are not, which places the break
    // after the table's head and before its first row.
    EXPECT_TRUE(texto.contains(QStringLiteral("Nombre potrero")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Alto")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Totales")));
}

// Starts the listing by its number, 85, instead of a ribbon button. The period is accepted as the
// dialog offers it, which is why the valuation is dated in the current month.
TEST(PaseoCampo, DepreciacionConSuPeriodoContable)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Contable.fin"));
    db::Connection& c = fincaprueba::conexion();
    const QDate mes = QDate::currentDate();
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, NombreAlterno, Sexo, Nacimiento, Presente) VALUES "
                             "(1001, 'E1', 'Alt-E1', -1, '2020-02-01', -1)"));
    c.execute(QStringLiteral("INSERT INTO AnimalValorizacion (IDAnimal, Proceso, Anio, Mes, ValorAnterior, Valor) "
                             "VALUES (1001, 'D', ?, ?, 180, 170)"),
              {mes.year(), mes.month()});
    p.alAparecer(QStringLiteral("Form1"), [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Form1"));
        // Ticking this box puts the alternate name on the page. "Alt-E1" is the text to look for,
        // as "E1" is contained in both names and would not tell them apart.
        Paseo::clic(w->findChild<QCheckBox*>(QStringLiteral("chkIdentAlterna")));
        Paseo::clicBoton(QStringLiteral("Aceptar"), w);
    });
    // The dialog is answered during this call, which returns once the listing is shown, so the
    // handler above must already be registered.
    EXPECT_EQ(basListados::PasosListados(85), basListados::Fin::Mostrado);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(basListados::estadoListado().MostrarIdentAlterna);
    basListados::frmListado* v = ventanaListado(QStringLiteral("Depreciación Activo Fijo Biológico (Ovejas y Reproductores)"));
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(textoPagina(v).contains(QStringLiteral("Alt-E1")));
    // This state outlives the test; left on, it would make later listings show alternate names.
    basListados::estadoListado().MostrarIdentAlterna = false;
}

// Accepts the filter exactly as it opens, using the keyboard alone, and expects yesterday's
// analysis of the one paddock inserted here to be listed.
TEST(PaseoCampo, BromatologicoConSuFiltroDePotreros)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Bromatologico.fin"));
    db::Connection& c = fincaprueba::conexion();
    const QString ayer = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    c.execute(QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre, Activo) VALUES (12, 'Doce', -1)"));
    c.execute(QStringLiteral("INSERT INTO HistoricoDron (IDPotrero, Fecha, Proteina) VALUES (12, ?, 18.5)"), {ayer});
    p.alAparecer(QStringLiteral("Filtro"), [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Filtro"));
        // Return goes to whatever holds the focus, so this also checks that the dialog can be
        // accepted from the keyboard as soon as it opens.
        Paseo::tecla(Qt::Key_Return);
    });
    p.pulsar(523);
    ASSERT_TRUE(p.esperarRespuestas());
    basListados::frmListado* v = ventanaListado(QStringLiteral("Bromatológico"));
    ASSERT_NE(v, nullptr);
    // The number stored as 18.5 is expected with a decimal point, whatever the language of the
    // page's headings.
    EXPECT_TRUE(textoPagina(v).contains(QStringLiteral("18.5")));
}

}  // namespace
