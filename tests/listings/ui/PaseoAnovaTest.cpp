// Walk: the ANOVA wizard from the ribbon, its steps with keys and clicks,
// to the analysis page in its listing window.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"
#include "support/TestEnv.h"
#include "support/TextoLibro.h"

#include "core/db/Connection.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "listings/VentanasListado.h"
#include "listings/custom/ListadoPersonalizado.h"
#include "listings/frmListado.h"
#include "listings/genetics/AsistenteAnova.h"
#include "listings/pipeline/EstadoListado.h"
#include "shell/frmPrincipal.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>

namespace {

using paseo::Paseo;

constexpr int kAnova = 515;

// The ANOVA farm: three ewes and two rams (never lambed), all weighed.
void abrirFinca(Paseo& p)
{
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("Anova.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, Nacimiento) VALUES "
                             "(1, 'Canela', -1, -1, '2022-01-01'), (2, 'Aurora', -1, -1, '2022-01-01'), "
                             "(3, 'Duna', -1, -1, '2022-01-01'), (4, 'Bruno', 0, -1, '2022-01-01'), "
                             "(5, 'Faro', 0, -1, '2022-01-01')"));
    c.execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (1, '2024-01-10', 30), "
                             "(2, '2024-01-10', 32), (3, '2024-01-10', 34), (4, '2024-01-10', 40), (5, '2024-01-10', 44)"));
}

TEST(PaseoAnova, AgrupamientoRespuestaYPagina)
{
    qputenv("VESKAROL_VESKCALC", VESKCALC_CONSTRUIDA);
    Paseo p;
    abrirFinca(p);

    p.alAparecer(QStringLiteral("Período de proyección"), [](QWidget* w) {
        auto* excel = w->findChild<QCheckBox*>(QStringLiteral("chkExcel"));
        ASSERT_NE(excel, nullptr);
        EXPECT_TRUE(excel->isVisible());
        EXPECT_FALSE(excel->isChecked());
        Paseo::tecla(Qt::Key_Return);
    });
    p.alAparecer(QStringLiteral("Asistente de listados personalizados"), [&p](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Asistente de listados personalizados"));
        auto* grupos = w->findChild<QListWidget*>(QStringLiteral("lstColumnasAgrupamiento"));
        auto* respuestas = w->findChild<QListWidget*>(QStringLiteral("lstColumnasResultado"));
        auto* pasos = w->findChild<QStackedWidget*>(QStringLiteral("picPaso"));
        ASSERT_TRUE(grupos && respuestas && pasos);
        Paseo::captura(QStringLiteral("anova-paso0"), w);
        // The four buttons' captions, without access keys.
        QStringList botones;
        for (const char* nombre : {"cmdCancel", "cmdPrev", "cmdNext", "cmdTerminar"})
            botones << w->findChild<QPushButton*>(QString::fromLatin1(nombre))->text();
        EXPECT_EQ(botones, QStringList({"Cancelar", "< Anterior", "Siguiente >", "Terminar"}));
        // A sixth of the main window's width from the left, a fifth of its height from the top.
        QWidget& principal = p.principal();
        EXPECT_EQ(w->pos(), principal.screen()->geometry().topLeft() +
                                QPoint(principal.frameGeometry().width() / 6, principal.frameGeometry().height() / 5));

        // "Terminar" before choosing anything: refused, the wizard's pointer
        // normal again, the main window's hourglass kept while the wizard is open.
        Paseo::clicBoton(QStringLiteral("Terminar"), w);
        EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(principal.cursor().shape(), Qt::WaitCursor);
        // Two groupings ticked with the space bar: refused.
        Paseo::clic(grupos);
        Paseo::tecla(Qt::Key_Home);
        Paseo::tecla(Qt::Key_Space);
        Paseo::tecla(Qt::Key_End);
        Paseo::tecla(Qt::Key_Up);
        EXPECT_EQ(grupos->currentItem()->text(), QStringLiteral("Sexo"));
        Paseo::tecla(Qt::Key_Space);
        Paseo::clicBoton(QStringLiteral("Siguiente >"), w);
        EXPECT_EQ(pasos->currentIndex(), 0);
        // One grouping: on to the response, by Enter while "Siguiente >"
        // has the focus (the focused button takes Enter from "Terminar").
        Paseo::clic(grupos);
        Paseo::tecla(Qt::Key_Home);
        Paseo::tecla(Qt::Key_Space);
        w->findChild<QPushButton*>(QStringLiteral("cmdNext"))->setFocus();
        Paseo::tecla(Qt::Key_Return);
        ASSERT_EQ(pasos->currentIndex(), 1);
        // The new step's panel comes to the front; the keys stay on the button.
        EXPECT_EQ(Paseo::foco(), w->findChild<QPushButton*>(QStringLiteral("cmdNext")));
        Paseo::clic(respuestas);
        Paseo::tecla(Qt::Key_End);
        Paseo::tecla(Qt::Key_Up);
        EXPECT_EQ(respuestas->currentItem()->text(), QStringLiteral("UltimoPeso"));
        Paseo::tecla(Qt::Key_Space);
        // The name: "Terminar" waits for it once the box is ticked.
        Paseo::clicBoton(QStringLiteral("Siguiente >"), w);
        EXPECT_EQ(pasos->currentIndex(), 2);
        auto* terminar = w->findChild<QPushButton*>(QStringLiteral("cmdTerminar"));
        // Captions without access keys: Alt+D ticks nothing.
        auto* guardar = w->findChild<QCheckBox*>(QStringLiteral("chkGuardar"));
        ASSERT_NE(guardar, nullptr);
        EXPECT_EQ(guardar->text(), QStringLiteral("Deseo guardar el informe para usarlo en el futuro"));
        QStringList etiquetas;
        for (QLabel* l : pasos->currentWidget()->findChildren<QLabel*>())
            etiquetas << l->text();
        EXPECT_TRUE(etiquetas.contains(QStringLiteral("Nombre :"))) << etiquetas.join(u'|').toStdString();
        Paseo::tecla(Qt::Key_D, Qt::AltModifier);
        EXPECT_FALSE(guardar->isChecked());
        Paseo::clic(guardar);
        EXPECT_TRUE(guardar->isChecked());
        EXPECT_FALSE(terminar->isEnabled());
        Paseo::tecla(Qt::Key_Tab);
        Paseo::escribir(QStringLiteral("PesoSexo"));
        EXPECT_TRUE(terminar->isEnabled());
        Paseo::tecla(Qt::Key_Return);
        (void)p;
    });
    p.responder(basListados::kSeleccionarDatos);
    p.responder(basListados::kSoloUnAgrupamiento);
    p.responder(basListados::kListadoGenerado);
    p.pulsar(kAnova);
    ASSERT_TRUE(p.esperarRespuestas());
    // The closed wizard gives the main window its pointer back.
    EXPECT_EQ(p.principal().cursor().shape(), Qt::ArrowCursor);

    basListados::frmListado* ventana = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        for (QWidget* w : WindowManager::instancia().cargadas())
            if (auto* l = qobject_cast<basListados::frmListado*>(w); l && l->isVisible())
                ventana = l;
        return ventana != nullptr;
    }));
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Personalizado Anova"));
    const QString texto = ventana->webListado->Document()->body()->innerText();
    EXPECT_TRUE(texto.contains(QStringLiteral("Entre grupos"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Bruno")));  // a ram never lambed is analysed
    EXPECT_TRUE(basListados::ListadosAnteriores().contains(QStringLiteral("PesoSexo")));
    // The page is painted a moment after it is read.
    if (qEnvironmentVariableIsSet("VESKAROL_SCREENSHOT_DIR"))
        QTest::qWait(2000);
    Paseo::captura(QStringLiteral("listado-anova"), WindowManager::marco(ventana));
    qunsetenv("VESKAROL_VESKCALC");
}

// The real screen, the workbook's opening kept instead of handed to the desktop.
class VentanasPaseo : public basListados::VentanasListado {
public:
    void AbrirLibro(const QString& ruta) override { abierto = ruta; }
    QString abierto;
};

// The Excel box ticked with a click: the workbook named in the real file
// dialog holds the listing's rows and the analysis once the wizard ends
// (one grouping, one response, Terminar); a path that cannot be written is
// told and opens no wizard.
TEST(PaseoAnova, ConLaCasillaExcelElLibroGuardaElListado)
{
    qputenv("VESKAROL_VESKCALC", VESKCALC_CONSTRUIDA);
    Paseo p;
    abrirFinca(p);
    VentanasPaseo ventanas;
    basListados::instalarVentanas(&ventanas);
    const auto quitar = qScopeGuard([] { basListados::instalarVentanas(nullptr); });
    const QString libro = testenv::newTempDir() + QStringLiteral("/anova.xlsx");
    auto periodoConExcel = [](QWidget* w) {
        auto* excel = w->findChild<QCheckBox*>(QStringLiteral("chkExcel"));
        if (!excel || !excel->isVisible()) {
            ADD_FAILURE() << "the Excel box is not offered";
            Paseo::cerrar(w);
            return;
        }
        Paseo::clic(excel);
        EXPECT_TRUE(excel->isChecked());
        Paseo::tecla(Qt::Key_Return);
    };
    auto nombreLibro = [](const QString& ruta) {
        return [ruta](QWidget*) {
            Paseo::escribir(ruta);
            Paseo::tecla(Qt::Key_Return);
        };
    };

    // /proc takes no new file, not even from root.
    const QString imposible = QStringLiteral("/proc/anova.xlsx");
    p.alAparecer(QStringLiteral("Período de proyección, box ticked"), periodoConExcel);
    p.alAparecer(QStringLiteral("workbook name that cannot be written"), nombreLibro(imposible));
    // The copy that fails goes to the command's trap: the central handler's box.
    p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Anular"));
    p.pulsar(kAnova);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_FALSE(QFileInfo::exists(imposible));
    EXPECT_TRUE(ventanas.abierto.isEmpty());

    p.alAparecer(QStringLiteral("Período de proyección, box ticked again"), periodoConExcel);
    // The hourglass over the main window while the command's dialogs are open.
    Qt::CursorShape puntero = Qt::ArrowCursor;
    p.alAparecer(QStringLiteral("workbook name"), [&p, &puntero, nombre = nombreLibro(libro)](QWidget* w) {
        puntero = p.principal().cursor().shape();
        nombre(w);
    });
    p.alAparecer(QStringLiteral("Asistente de listados personalizados"), [](QWidget* w) {
        auto* grupos = w->findChild<QListWidget*>(QStringLiteral("lstColumnasAgrupamiento"));
        auto* respuestas = w->findChild<QListWidget*>(QStringLiteral("lstColumnasResultado"));
        ASSERT_TRUE(grupos && respuestas);
        Paseo::clic(grupos);
        Paseo::tecla(Qt::Key_Home);
        Paseo::tecla(Qt::Key_Space);
        Paseo::clicBoton(QStringLiteral("Siguiente >"), w);
        Paseo::clic(respuestas);
        Paseo::tecla(Qt::Key_End);
        Paseo::tecla(Qt::Key_Up);
        ASSERT_EQ(respuestas->currentItem()->text(), QStringLiteral("UltimoPeso"));
        Paseo::tecla(Qt::Key_Space);
        Paseo::clicBoton(QStringLiteral("Terminar"), w);
    });
    p.responder(basListados::kListadoGenerado);
    p.pulsar(kAnova);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(puntero, Qt::WaitCursor);
    EXPECT_EQ(p.principal().cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(ventanas.abierto, libro);
    const QString celdas = testenv::TextoDeLibro(libro);
    for (const QString& texto :
         {QStringLiteral("LISTADO PERSONALIZADO ANOVA"), QStringLiteral("Canela"), QStringLiteral("Bruno"),
          QStringLiteral("UltimoPeso"), QStringLiteral("Resultados de nivel"), QStringLiteral("Entre grupos"),
          QStringLiteral("Dentro de los grupos")})
        EXPECT_TRUE(celdas.contains(texto)) << texto.toStdString();
    // The run's workbook is its own: the next one asks again.
    EXPECT_FALSE(basListados::estadoListado().bExportarExcel);
    qunsetenv("VESKAROL_VESKCALC");
}

}  // namespace
