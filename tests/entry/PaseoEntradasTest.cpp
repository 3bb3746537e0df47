// Walks: the exits window and the entry window as a farmer opens, reads and
// closes them from the ribbon, and the farm as it comes back after a restart.

#include "PaseoEntrada.h"

#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmInforme.h"
#include "core/ui/WebBrowser.h"
#include "entry/frmEntradas.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QTest>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>
#include <QUrl>

namespace {

using namespace paseoentrada;

constexpr int kAbrir = 400;    // application menu → Abrir
constexpr int kSalidas = 804;  // Población → Datos → Salidas
// The entry window from three ribbon lists: Natural → Partos, Leche →
// Control Lechero, Carne → Peso.
constexpr int kEntradas[] = {904, 1003, 1102};

TEST(PaseoEntradas, SalidaDeAnimalesMuestraSuPestanaYSuRejillaYCierraSinDejarMarco)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Salidas.fin"));
    sembrarRebano();

    p.pulsar(kSalidas);
    ASSERT_TRUE(p.esperarRespuestas());
    auto* w = qobject_cast<frmEntradas*>(esperarVentana(QStringLiteral("Salida de animales")));
    ASSERT_NE(w, nullptr);
    QTabBar& pestanas = w->tabEntradaSalida();
    DataGrid& rejilla = w->grdRegistro();
    ASSERT_TRUE(Paseo::esperar([&] { return rejilla.isVisible() && rejilla.height() > 100; }));
    EXPECT_TRUE(pestanas.isVisible());
    EXPECT_EQ(pestanas.tabText(0), QStringLiteral("Salidas"));
    EXPECT_TRUE(w->rect().contains(QRect(rejilla.mapTo(w, QPoint(0, 0)), rejilla.size())));
    Paseo::captura(QStringLiteral("salida-de-animales"), WindowManager::marco(w));

    Paseo::clicBoton(QStringLiteral("Cerrar"), w);
    ASSERT_TRUE(Paseo::esperar([&] { return marcosTitulados(p, QStringLiteral("Salida de animales")) == 0; }));
    EXPECT_FALSE(listaVentanas(p).contains(QStringLiteral("Salida de animales")));
}

// "Cancelar" over a row being typed closes the exits window at once: no box
// asks about the row (the walk fails on one nobody expected).
TEST(PaseoEntradas, CancelarConUnaFilaAMedioEscribirCierraSinPreguntar)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("SalidasCancelar.fin"));
    sembrarRebano();

    p.pulsar(kSalidas);
    ASSERT_TRUE(p.esperarRespuestas());
    auto* w = qobject_cast<frmEntradas*>(esperarVentana(QStringLiteral("Salida de animales")));
    ASSERT_NE(w, nullptr);
    DataGrid& rejilla = w->grdRegistro();
    ASSERT_TRUE(Paseo::esperar([&] {
        QWidget* f = Paseo::foco();
        return rejilla.isVisible() && f && (f == &rejilla || rejilla.isAncestorOf(f));
    }));
    Paseo::escribir(QStringLiteral("01/06/2024"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(Paseo::esperar([&] { return rejilla.DataChanged(); }));

    Paseo::clicBoton(QStringLiteral("Cancelar"), w);
    ASSERT_TRUE(Paseo::esperar([&] { return marcosTitulados(p, QStringLiteral("Salida de animales")) == 0; }));
    EXPECT_TRUE(p.mensajes().isEmpty()) << p.mensajes().join(u'|').toStdString();
    auto c = FarmHandles::farmConnection();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM SalidaAnimales")).toInt(), 0);
}

TEST(PaseoEntradas, EntradaDeDatosSeCierraYSeAbreDosVecesSinFantasmas)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Partos.fin"));
    const QString titulo = QStringLiteral("Entrada de datos");

    // Opened and closed twice, then opened once more: one frame and one
    // entry in "Ventanas", no ghost of the earlier openings.
    for (int vez = 0; vez < 3; ++vez) {
        SCOPED_TRACE(vez);
        p.pulsar(kEntradas[vez]);
        ASSERT_TRUE(p.esperarRespuestas());
        QWidget* w = esperarVentana(titulo);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(marcosTitulados(p, titulo), 1);
        if (vez == 2) {
            // The list is opened once: it is the same menu every time.
            EXPECT_EQ(listaVentanas(p).count(titulo), 1);
        }
        Paseo::clicBoton(QStringLiteral("Cerrar"), w);
        ASSERT_TRUE(Paseo::esperar([&] { return marcosTitulados(p, titulo) == 0; }));
    }
    for (QMdiSubWindow* m : marcos(p))
        EXPECT_NE(m->widget(), nullptr) << "an empty frame is left in the area";
}

// The same ribbon list pressed twice opens its window each time.
TEST(PaseoEntradas, LaMismaListaDelMenuDosVeces)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("DosVeces.fin"));
    const QString titulo = QStringLiteral("Entrada de datos");
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        p.pulsar(kEntradas[0]);
        ASSERT_TRUE(p.esperarRespuestas());
        QWidget* w = esperarVentana(titulo);
        ASSERT_NE(w, nullptr);
        Paseo::clicBoton(QStringLiteral("Cerrar"), w);
        ASSERT_TRUE(Paseo::esperar([&] { return marcosTitulados(p, titulo) == 0; }));
    }
}

// Quit, start again, open the farm: its rows are there and its start page
// shows them.
TEST(PaseoEntradas, ReabrirLaGranjaTrasReiniciar)
{
    QString ruta;
    {
        Paseo p;
        ruta = abrirFinca(p, QStringLiteral("Reinicio.fin"));
        sembrarRebano();
    }
    // Started again, the farm is opened from "Abrir": its path typed into
    // the real open dialog.
    Paseo p;
    p.alAparecer(QStringLiteral("open dialog for %1").arg(ruta), [ruta](QWidget*) {
        Paseo::escribir(ruta);
        Paseo::tecla(Qt::Key_Return);
    });
    p.pulsar(kAbrir);
    ASSERT_TRUE(Paseo::esperar([] { return FarmHandles::isFarmOpen(); }));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM Animales")).toInt(), 4);

    // The farm opens on its paddock workspace.
    QWidget* espacio = esperarVentana(QStringLiteral("Granja - Reinicio"));
    ASSERT_NE(espacio, nullptr);
    EXPECT_EQ(espacio->objectName(), QStringLiteral("frmPotreros"));
    Paseo::captura(QStringLiteral("inicio-granja-abierta"), &p.principal());
}

}  // namespace
