// Walks: the population listings from their ribbon buttons to their
// windows on a small flock, the history page from the animals included, a
// data head of the adult females clicked to sort its rows.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/db/Connection.h"
#include "core/ui/IHTMLDocument.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "listings/frmListado.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/basListados.h"
#include "shell/CommandDispatcher.h"
#include "shell/Ribbon.h"
#include "shell/frmPrincipal.h"

#include <QListWidget>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

namespace {

using paseo::Paseo;

// The flock is inserted after this returns, through fincaprueba::conexion(), so each test opens
// its farm first. The file name differs from test to test.
void abrirFinca(Paseo& p, const QString& nombre)
{
    EXPECT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(nombre)));
    EXPECT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
}

// Three ewes that have lambed (ages 4, 6 and 2), a ram, a heifer, a move
// between paddocks and a milk sale.
void rebano(db::Connection& c)
{
    // The keys are fixed because the calvings, the paddock stays and the row order checks refer to
    // them. Yes is stored as -1: Sexo is -1 for the females and 0 for Bruno. Births count back
    // from today, so the ages stay the same whatever day the test runs.
    c.execute(QStringLiteral(
        "INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, Nacimiento) VALUES "
        "(1, 'Canela', -1, -1, date('now', '-4 years')), (2, 'Aurora', -1, -1, date('now', '-6 years')), "
        "(3, 'Brisa Ñ', -1, -1, date('now', '-2 years')), (4, 'Bruno', 0, -1, date('now', '-3 years')), "
        "(5, 'Nube', -1, -1, date('now', '-20 months'))"));
    // Nube (5) gets no calving on purpose: at 20 months she is the heifer looked for among the
    // growing females, while the other three ewes count as adults.
    c.execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (1, 1, date('now', '-200 days')), "
                             "(2, 1, date('now', '-400 days')), (3, 1, date('now', '-90 days'))"));
    c.execute(QStringLiteral("INSERT INTO Potreros (Nombre) VALUES ('Norte'), ('Sur')"));
    // The paddocks got their keys from the database, so they are looked up by name. Canela leaves
    // Norte on the day she enters Sur, and the NULL exit leaves her second stay open.
    c.execute(QStringLiteral(
        "INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) VALUES "
        "((SELECT IDPotrero FROM Potreros WHERE Nombre = 'Norte'), 1, date('now', '-300 days'), date('now', '-10 days')), "
        "((SELECT IDPotrero FROM Potreros WHERE Nombre = 'Sur'), 1, date('now', '-10 days'), NULL)"));
    // A sale is listed under its buyer.
    c.execute(QStringLiteral("INSERT INTO ListaCompradores (IDComprador, Descripcion) VALUES (1, 'Láctea')"));
    c.execute(QStringLiteral("INSERT INTO Mercado (IDMercado, IDComprador, Numero, FechaInicio, FechaFinal, LitrosLeche) VALUES "
                             "(1, 1, 'F-1', date('now', '-20 days'), date('now', '-5 days'), 900)"));
}

// The listing window the run opened, once shown.
basListados::frmListado* ventanaListado()
{
    // The cast gives null when there is no current listing or it is of another class, and the test
    // on the left of the || then keeps isVisible() from being called on it.
    auto* v = qobject_cast<basListados::frmListado*>(basListados::estadoListado().fListadoActual);
    if (!v || !Paseo::esperar([v] { return v->isVisible(); }))
        return nullptr;
    return v;
}

// Polls the page until the element with this id exists and has text. When the wait runs out it
// returns the last reading, an empty string, so a caller's contains() check fails.
QString textoTabla(basListados::frmListado* v, const QString& id)
{
    QString t;
    Paseo::esperar([&] {
        // The element is looked up again on each try, since it may not exist until the page has
        // loaded; a null one counts as no text yet.
        const auto tabla = v->webListado->Document()->getElementById(id);
        t = tabla ? tabla->innerText() : QString();
        return !t.isEmpty();
    });
    return t;
}

// Makes the asynchronous runJavaScript look like a plain call: the callback stores the result
// while the wait lets events run. The result passes through QVariant::toString(), so scripts
// should end in a string, number or boolean; an array would come back empty.
QString ejecutar(basListados::frmListado* v, const QString& js)
{
    QString r;
    // A separate flag marks the answer's arrival, because an empty string is a valid result.
    bool hecho = false;
    v->webListado->page()->runJavaScript(js, [&](const QVariant& x) {
        r = x.toString();
        hecho = true;
    });
    Paseo::esperar([&] { return hecho; });
    return r;
}

TEST(PaseoPoblacion, ListadosDesdeSusBotones)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Poblacion.fin"));
    rebano(fincaprueba::conexion());
    // Each case names an animal that tells its listing apart: Bruno is the ram, Brisa Ñ has calved
    // and carries a letter outside ASCII, and Nube has never calved.
    const struct {
        int boton;
        const char* titulo;
        const char* tabla;
        const char* contiene;
    } casos[] = {
        {808, "Inventario por Animal", "tablaDatos1", "Bruno"},
        {810, "Información Vigente Hembras Adultas", "tablaDatos1", "Brisa Ñ"},
        {916, "Hembras en Crecimiento Vacías", "tablaDatos1", "Nube"},
    };
    for (const auto& caso : casos) {
        // The answer to the period dialog is set up before the button is pressed, and again for
        // each run; Return accepts the dates it proposes.
        p.alAparecer(QStringLiteral("Período de proyección"), [](QWidget*) { Paseo::tecla(Qt::Key_Return); });
        p.pulsar(caso.boton);
        ASSERT_TRUE(p.esperarRespuestas()) << caso.boton;
        basListados::frmListado* v = ventanaListado();
        ASSERT_NE(v, nullptr) << caso.boton;
        EXPECT_EQ(v->windowTitle(), QString::fromUtf8(caso.titulo));
        EXPECT_TRUE(textoTabla(v, QString::fromLatin1(caso.tabla)).contains(QString::fromUtf8(caso.contiene)))
            << caso.boton;
    }

    // The moves between paddocks: plain tables without ids.
    p.alAparecer(QStringLiteral("Período de proyección"), [](QWidget*) { Paseo::tecla(Qt::Key_Return); });
    p.pulsar(705);
    ASSERT_TRUE(p.esperarRespuestas());
    basListados::frmListado* v = ventanaListado();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Transferencias Entrantes entre potreros"));
    // With no table id to look for, the body's text is polled until a paddock's name shows.
    Paseo::esperar([&] { return ejecutar(v, QStringLiteral("document.body.innerText")).contains(QStringLiteral("Sur")); });
    EXPECT_TRUE(ejecutar(v, QStringLiteral("document.body.innerText")).contains(QStringLiteral("Norte")));

    // The milk market keeps the window's own caption.
    p.alAparecer(QStringLiteral("Período de proyección"), [](QWidget*) { Paseo::tecla(Qt::Key_Return); });
    // Run directly by its code instead of from a button, so the way the run ended can be compared
    // here.
    EXPECT_EQ(basListados::PasosListados(79), basListados::Fin::Mostrado);
    ASSERT_TRUE(p.esperarRespuestas());
    v = ventanaListado();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Listado"));
    Paseo::esperar([&] { return ejecutar(v, QStringLiteral("document.body.innerText")).contains(QStringLiteral("F-1")); });
    EXPECT_TRUE(ejecutar(v, QStringLiteral("document.body.innerText")).contains(QStringLiteral("F-1")));
}

// A click on the age head of the adult females sorts their rows; the
// screenshot shows the two head rows and the accents.
TEST(PaseoPoblacion, CabezaDeEdadOrdenaLasHembrasAdultas)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Orden.fin"));
    rebano(fincaprueba::conexion());
    p.alAparecer(QStringLiteral("Período de proyección"), [](QWidget*) { Paseo::tecla(Qt::Key_Return); });
    p.pulsar(810);
    ASSERT_TRUE(p.esperarRespuestas());
    basListados::frmListado* v = ventanaListado();
    ASSERT_NE(v, nullptr);
    // Called only for its wait: the rows must be on the page before their order is read.
    textoTabla(v, QStringLiteral("tablaDatos1"));
    // Joins the last character of each row's id, in page order, into one string. This works
    // because the flock's keys have a single digit: Aurora 2, Brisa 3 and Canela 1 read "231".
    const QString filas = QStringLiteral("Array.from(document.querySelectorAll('#tablaDatos1 tbody tr'))"
                                         ".map(r => r.id.slice(-1)).join('')");
    EXPECT_EQ(ejecutar(v, filas), QStringLiteral("231"));  // by name: Aurora, Brisa, Canela
    const QString antes = ejecutar(v, filas);
    // The head is found by its exact text, and the closing true gives the script a plain value to
    // return.
    ejecutar(v, QStringLiteral("Array.from(document.querySelectorAll('#tablaDatos1 th'))"
                               ".find(h => h.textContent == 'Edad').click(); true"));
    // The new order may not be there as soon as the click returns, so the rows are read until they
    // differ from the order kept before it.
    EXPECT_TRUE(Paseo::esperar([&] { return ejecutar(v, filas) != antes; }));
    EXPECT_EQ(ejecutar(v, filas), QStringLiteral("312"));  // by age: 2, 4, 6 years
    WindowManager::marco(v)->showMaximized();
    // Gives the maximized page time to lay out and paint before the screenshot.
    QTest::qWait(800);
    Paseo::captura(QStringLiteral("hembras-adultas"), WindowManager::marco(v));
}

// The history page from "Historias": the period, then the animal chosen
// among those included.
TEST(PaseoPoblacion, HistoriaDeUnAnimal)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Historia.fin"));
    rebano(fincaprueba::conexion());
    p.alAparecer(QStringLiteral("Período de proyección"), [](QWidget*) { Paseo::tecla(Qt::Key_Return); });
    p.alAparecer(QStringLiteral("Animales incluidos"), [](QWidget* w) {
        // The click gives the list the keyboard focus, so the keys that follow reach it.
        Paseo::clic(w->findChild<QListWidget*>(QStringLiteral("lstIncluidos")));
        // Home, Down and Up end on the first row again, but having moved the current row by key;
        // Return then accepts it.
        Paseo::tecla(Qt::Key_Home);
        Paseo::tecla(Qt::Key_Down);
        Paseo::tecla(Qt::Key_Up);  // Aurora
        Paseo::tecla(Qt::Key_Return);
    });
    // Through the dispatcher as the ribbon's "Historias" entry runs it.
    QTimer::singleShot(0, [&p] { p.principal().dispatcher()->execute(809); });
    // The zero timer only queues the command, which starts once events are processed, after both
    // dialog answers are in place.
    ASSERT_TRUE(p.esperarRespuestas());
    basListados::frmListado* v = ventanaListado();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Historial de cada Animal"));
    Paseo::esperar([&] { return ejecutar(v, QStringLiteral("document.body.innerText")).contains(QStringLiteral("Aurora")); });
    // Read once after the wait, so the three checks look at the same text.
    const QString texto = ejecutar(v, QStringLiteral("document.body.innerText"));
    EXPECT_TRUE(texto.contains(QStringLiteral("Historia del animal")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Aurora")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Reproducción")));
    WindowManager::marco(v)->showMaximized();
    QTest::qWait(800);
    Paseo::captura(QStringLiteral("historia-animal"), WindowManager::marco(v));
}

}  // namespace
