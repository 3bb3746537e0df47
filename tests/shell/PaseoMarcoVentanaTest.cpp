// Walk: on a real X server of 1280 × 720 with a window manager that frames
// its windows (Xvfb and openbox), the main window lies within the screen
// with its frame, its status bar shows, and the lowest buttons of the
// Animales and Lluvias windows are on the screen. The frame is known only
// once the manager has decorated the window, which the offscreen screen
// never does.
//
// The outer case starts the server and the manager and runs the inner case
// in a process of its own on that screen; run alone, the inner case skips.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"
#include "support/TestEnv.h"

#include "core/ui/WindowManager.h"
#include "shell/frmPrincipal.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>

#include <gtest/gtest.h>

namespace {

constexpr char kDentro[] = "VESKAROL_MARCO_DENTRO";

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

// Ends a process this test started.
void terminar(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished(20000);
    }
}

TEST(PaseoMarcoVentana, LaVentanaConSuMarcoCabeEnLaPantalla)
{
    if (!qEnvironmentVariableIsEmpty(kDentro))
        GTEST_SKIP() << "ya dentro del servidor";
    for (const char* programa : {"Xvfb", "openbox"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(programa)).isEmpty())
            GTEST_SKIP() << "sin " << programa << " (scripts/install-deps.sh lo instala): "
                         << "el marco solo existe bajo un gestor de ventanas real";

    const QString carpeta = testenv::newTempDir();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(v));
    env.insert(QStringLiteral("HOME"), carpeta);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), carpeta);

    // The server writes its display's number once it takes connections.
    QProcess servidor;
    servidor.setProcessEnvironment(env);
    servidor.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                    QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("%1x%2x24").arg(testenv::kAnchoPantalla).arg(testenv::kAltoPantalla)});
    ASSERT_TRUE(servidor.waitForStarted());
    QByteArray numero;
    while (!numero.contains('\n') && servidor.waitForReadyRead(60000))
        numero += servidor.readAllStandardOutput();
    ASSERT_TRUE(numero.contains('\n')) << servidor.readAllStandardError().toStdString();
    const QString pantalla = QLatin1Char(':') + QString::fromLatin1(numero.trimmed());
    env.insert(QStringLiteral("DISPLAY"), pantalla);

    // The manager runs its start command once it manages the screen.
    const QString listo = carpeta + QStringLiteral("/gestor-listo");
    QProcess gestor;
    gestor.setProcessEnvironment(env);
    gestor.setProcessChannelMode(QProcess::MergedChannels);
    gestor.start(QStringLiteral("openbox"), {QStringLiteral("--startup"), QStringLiteral("touch ") + listo});
    ASSERT_TRUE(gestor.waitForStarted());
    const bool gestorListo = testenv::esperarHasta([&] { return QFile::exists(listo) || gestor.state() != QProcess::Running; }, 60000)
                             && QFile::exists(listo);
    if (!gestorListo) {
        terminar(gestor);
        terminar(servidor);
        FAIL() << "openbox no arrancó: " << gestor.readAll().toStdString();
    }

    QProcess dentro;
    env.insert(QString::fromLatin1(kDentro), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    dentro.setProcessEnvironment(env);
    dentro.setProcessChannelMode(QProcess::MergedChannels);
    dentro.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=PaseoMarcoVentana.DentroDelServidor")});
    const bool termino = dentro.waitForStarted() && dentro.waitForFinished(300000);
    const QByteArray salida = dentro.readAll();
    terminar(dentro);
    terminar(gestor);
    terminar(servidor);
    ASSERT_TRUE(termino) << salida.toStdString();
    EXPECT_EQ(dentro.exitStatus(), QProcess::NormalExit) << salida.toStdString();
    EXPECT_EQ(dentro.exitCode(), 0) << salida.toStdString();
    EXPECT_TRUE(salida.contains("[  PASSED  ] 1 test")) << salida.toStdString();
}

}  // namespace
