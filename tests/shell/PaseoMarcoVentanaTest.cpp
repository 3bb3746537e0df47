// Walk: on a real X server of 1280 × 720 with a window manager that frames
// its windows (Xvfb and openbox), the main window lies within the screen
// with its frame, its status bar shows, and the lowest buttons of the
// Animales and Lluvias windows are on the screen; and started again and
// again on one program folder, it comes back where it was left, frame
// included, with its ribbon and status bar on the screen, a place left on
// a larger screen pulled back into this one. The frame is known only once
// the manager has decorated the window, which the offscreen screen never
// does.
//
// The outer cases start the server and the manager and run the inner cases
// in processes of their own on that screen; run alone, the inner cases skip.

#include "support/Escritorio.h"
#include "support/FincaPrueba.h"
#include "support/Paseo.h"
#include "support/TestEnv.h"

#include "core/CatalogoAjustes.h"
#include "core/ui/WindowManager.h"
#include "shell/Ribbon.h"
#include "shell/frmPrincipal.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

constexpr char kDentro[] = "VESKAROL_MARCO_DENTRO";
// The start's number, the program folder all starts share, and the frame
// the previous start left (empty on the first).
constexpr char kArranque[] = "VESKAROL_MARCO_ARRANQUE";
constexpr char kCarpeta[] = "VESKAROL_MARCO_CARPETA";
constexpr char kEsperado[] = "VESKAROL_MARCO_ESPERADO";
// Where the farmer leaves the window on the first start: the corner of its
// frame, and its own size.
const QRect kDejado(60, 40, 1000, 560);
// A place stored on a screen larger than this one, partly off it.
const char kDePantallaMayor[] = "-300,900,1100,1900";

QString rect(const QRect& r)
{
    return QStringLiteral("(%1,%2) %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect global(QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// The MDI window whose content has that title, once it is shown.
QWidget* hijaConTitulo(const QString& titulo)
{
    QWidget* hallada = nullptr;
    paseo::Paseo::esperar([&] {
        for (QMdiSubWindow* m : WindowManager::instancia().mdiArea()->subWindowList())
            if (m->widget() && m->isVisible() && m->widget()->windowTitle() == titulo)
                hallada = m->widget();
        return hallada != nullptr;
    });
    return hallada;
}

// The window's lowest visible button lies on the screen and within the
// main window's area, or inside a scrolled view that lies there and scrolls
// far enough to show it.
void botonMasBajoSeVe(QWidget* ventana, const QRect& pantalla)
{
    QAbstractButton* bajo = nullptr;
    for (QAbstractButton* b : ventana->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(ventana) && !b->size().isEmpty()
            && (!bajo || global(b).bottom() > global(bajo).bottom()))
            bajo = b;
    ASSERT_NE(bajo, nullptr) << ventana->windowTitle().toStdString();
    const QRect area = global(WindowManager::instancia().mdiArea()->viewport()).intersected(pantalla);
    QRect visto = global(bajo);
    for (QWidget* w = bajo->parentWidget(); w && w != ventana; w = w->parentWidget())
        if (auto* desplazable = qobject_cast<QScrollArea*>(w->parentWidget()); desplazable && desplazable->viewport() == w) {
            const QRect vista = global(desplazable->viewport());
            EXPECT_TRUE(area.contains(vista)) << "vista desplazable en " << rect(vista).toStdString();
            // Scrolled to its end, the view shows the button.
            const int alFinal = desplazable->verticalScrollBar()->maximum() - desplazable->verticalScrollBar()->value();
            visto = global(bajo).translated(0, -alFinal);
            break;
        }
    EXPECT_TRUE(area.contains(visto))
        << ventana->windowTitle().toStdString() << ": botón «" << bajo->text().toStdString() << "» en "
        << rect(visto).toStdString() << ", área en pantalla " << rect(area).toStdString();
}

TEST(PaseoMarcoVentana, DentroDelServidor)
{
    if (qEnvironmentVariableIsEmpty(kDentro))
        GTEST_SKIP() << "corre dentro de PaseoMarcoVentana.LaVentanaConSuMarcoCabeEnLaPantalla, en su propio servidor X";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    paseo::Paseo p;
    frmPrincipal& v = p.principal();
    const QRect libre = v.screen()->availableGeometry();
    ASSERT_EQ(v.screen()->geometry().size(), QSize(testenv::kAnchoPantalla, testenv::kAltoPantalla));
    // The manager decorates the window after it is shown.
    ASSERT_TRUE(paseo::Paseo::esperar([&] { return v.frameGeometry().height() > v.height(); }))
        << "sin marco: " << rect(v.frameGeometry()).toStdString();
    paseo::Paseo::esperar([&] { return libre.contains(v.frameGeometry()); });
    EXPECT_TRUE(libre.contains(v.frameGeometry()))
        << "marco " << rect(v.frameGeometry()).toStdString() << " fuera de la pantalla " << rect(libre).toStdString();
    EXPECT_TRUE(libre.contains(global(v.statusBar())))
        << "barra de estado en " << rect(global(v.statusBar())).toStdString();

    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("Marco.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    for (const auto& [comando, titulo] : {std::pair{801, "Animales"}, {501, "Lluvias"}}) {
        SCOPED_TRACE(titulo);
        p.pulsar(comando);
        QWidget* ventana = hijaConTitulo(QString::fromUtf8(titulo));
        ASSERT_NE(ventana, nullptr);
        paseo::Paseo::asentar();
        botonMasBajoSeVe(ventana, libre);
        paseo::Paseo::cerrar(ventana);
        paseo::Paseo::asentar();
    }
}

// One start of the program on the shared program folder: the window shows
// framed on the screen, where the previous start left it; the first start
// moves it, the last one leaves it with a farm open; every start ends by
// Archivo → Salir, which keeps the place for the next.
TEST(PaseoMarcoVentana, ArranqueDentroDelServidor)
{
    if (qEnvironmentVariableIsEmpty(kArranque))
        GTEST_SKIP() << "corre dentro de PaseoMarcoVentana.VuelveDondeQuedoArranqueTrasArranque";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const int arranque = qEnvironmentVariableIntValue(kArranque);
    qputenv("VESKAROL_HOME", qgetenv(kCarpeta));
    if (arranque == 4) {
        ASSERT_TRUE(ajustes::Guardar(ajustes::registro::PosicionVentana, QStringLiteral("frmPrincipal"),
                                     QString::fromLatin1(kDePantallaMayor)));
    }
    paseo::Paseo p;
    frmPrincipal& v = p.principal();
    const QRect libre = v.screen()->availableGeometry();
    ASSERT_TRUE(paseo::Paseo::esperar([&] { return v.frameGeometry().height() > v.height(); }))
        << "sin marco: " << rect(v.frameGeometry()).toStdString();
    const QString esperado = qEnvironmentVariable(kEsperado);
    if (!esperado.isEmpty())
        paseo::Paseo::esperar([&] { return rect(v.frameGeometry()) == esperado; });
    else
        paseo::Paseo::esperar([&] { return libre.contains(v.frameGeometry()); });
    paseo::Paseo::asentar();
    if (!esperado.isEmpty()) {
        EXPECT_EQ(rect(v.frameGeometry()).toStdString(), esperado.toStdString()) << "el marco no volvió donde quedó";
    }
    EXPECT_TRUE(libre.contains(v.frameGeometry()))
        << "marco " << rect(v.frameGeometry()).toStdString() << " fuera de la pantalla " << rect(libre).toStdString();
    // What the farmer needs to reach: the ribbon's menu and tabs, the status bar.
    Ribbon* ribbon = v.ribbon();
    EXPECT_TRUE(libre.contains(global(ribbon->botonAplicacion())))
        << "menú Archivo en " << rect(global(ribbon->botonAplicacion())).toStdString();
    EXPECT_TRUE(libre.contains(global(ribbon->pestanas()->tabBar())))
        << "pestañas en " << rect(global(ribbon->pestanas()->tabBar())).toStdString();
    EXPECT_TRUE(libre.contains(global(v.statusBar())))
        << "barra de estado en " << rect(global(v.statusBar())).toStdString();

    if (arranque == 1) {
        // Where the farmer drags it.
        v.move(kDejado.topLeft());
        v.resize(kDejado.size());
        EXPECT_TRUE(paseo::Paseo::esperar([&] { return v.frameGeometry().topLeft() == kDejado.topLeft() && v.size() == kDejado.size(); }))
            << rect(v.frameGeometry()).toStdString();
    }
    std::printf("MARCO %s\n", qPrintable(rect(v.frameGeometry())));
    std::fflush(stdout);

    if (arranque == 3) {
        p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("Marco.fin")));
        ASSERT_TRUE(p.esperarRespuestas());
        p.responder(QStringLiteral("Está seguro de que desea cerrar la finca actual ?"));
    }
    p.pulsar(412);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(paseo::Paseo::esperar([&] { return v.isHidden(); })) << "Salir no cerró el programa";
}

using escritorio::Escritorio;
using escritorio::hayEscritorio;

const QString kSuite = QStringLiteral("PaseoMarcoVentana.");

TEST(PaseoMarcoVentana, LaVentanaConSuMarcoCabeEnLaPantalla)
{
    if (!qEnvironmentVariableIsEmpty(kDentro) || !qEnvironmentVariableIsEmpty(kArranque))
        GTEST_SKIP() << "ya dentro del servidor";
    std::string falta;
    if (!hayEscritorio(&falta))
        GTEST_SKIP() << falta;
    Escritorio escritorio;
    ASSERT_TRUE(escritorio.error.isEmpty()) << escritorio.error.toStdString();
    QByteArray salida;
    EXPECT_TRUE(escritorio.correr(kSuite + QStringLiteral("DentroDelServidor"), {{QString::fromLatin1(kDentro), QStringLiteral("1")}}, &salida))
        << salida.toStdString();
}

// Four starts on one program folder: the first leaves the window at
// kDejado, the second and third find it there with its frame, the third
// quits with a farm open, and the fourth, given a place from a larger
// screen, shows whole on this one.
TEST(PaseoMarcoVentana, VuelveDondeQuedoArranqueTrasArranque)
{
    if (!qEnvironmentVariableIsEmpty(kDentro) || !qEnvironmentVariableIsEmpty(kArranque))
        GTEST_SKIP() << "ya dentro del servidor";
    std::string falta;
    if (!hayEscritorio(&falta))
        GTEST_SKIP() << falta;
    Escritorio escritorio;
    ASSERT_TRUE(escritorio.error.isEmpty()) << escritorio.error.toStdString();
    const QString carpeta = testenv::newTempDir();
    QString dejado;
    for (int arranque = 1; arranque <= 4; ++arranque) {
        SCOPED_TRACE(arranque);
        QByteArray salida;
        const bool paso = escritorio.correr(
            kSuite + QStringLiteral("ArranqueDentroDelServidor"),
            {{QString::fromLatin1(kArranque), QString::number(arranque)},
             {QString::fromLatin1(kCarpeta), carpeta},
             {QString::fromLatin1(kEsperado), arranque == 4 ? QString() : dejado}},
            &salida);
        EXPECT_TRUE(paso) << salida.toStdString();
        const auto marco = QRegularExpression(QStringLiteral("MARCO ([^\\n]+)")).match(QString::fromLocal8Bit(salida));
        ASSERT_TRUE(marco.hasMatch()) << salida.toStdString();
        dejado = marco.captured(1);
        if (arranque == 1) {
            EXPECT_TRUE(dejado.startsWith(QStringLiteral("(%1,%2) ").arg(kDejado.x()).arg(kDejado.y())))
                << dejado.toStdString();
        }
    }
}

}  // namespace
