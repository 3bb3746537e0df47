#include "TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <vector>

namespace testenv {
namespace {
std::vector<std::unique_ptr<QTemporaryDir>>& dirs()
{
    static std::vector<std::unique_ptr<QTemporaryDir>> d;
    return d;
}
}  // namespace

QString newTempDir()
{
    auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/veskarol-test-XXXXXX");
    QString path = dir->path();
    dirs().push_back(std::move(dir));
    return path;
}

QString shareDir() { return qEnvironmentVariable("VESKAROL_SHARE_DIR"); }

void setUp()
{
    // Screenshots asked for under a display (xvfb-run) are taken from real
    // windows, where the page engine paints; otherwise no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const bool pantalla = !qEnvironmentVariableIsEmpty("VESKAROL_SCREENSHOT_DIR")
                              && !qEnvironmentVariableIsEmpty("DISPLAY");
        qputenv("QT_QPA_PLATFORM", pantalla ? "xcb" : "offscreen");
    }
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("VESKAROL_SHARE_DIR"))
        qputenv("VESKAROL_SHARE_DIR", VESKAROL_TEST_SHARE_DIR);
    qputenv("VESKAROL_HOME", newTempDir().toUtf8());
    const QString config = newTempDir();
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    // Logs and exports land on the desktop; left to $HOME/Desktop, test
    // processes running side by side would read each other's files.
    QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
    if (dirs.open(QIODevice::WriteOnly))
        dirs.write("XDG_DESKTOP_DIR=\"" + newTempDir().toUtf8() + "\"\n");
}

void setUpConPantalla()
{
    setUp();
    if (qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("offscreen"))
        return;
    // The offscreen platform reads its screens from a file of its own.
    const QString ruta = newTempDir() + QStringLiteral("/pantalla.json");
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(QStringLiteral("{\"screens\": [{\"name\": \"Pantalla\", \"x\": 0, \"y\": 0, "
                           "\"width\": %1, \"height\": %2, \"logicalDpi\": 96}]}")
                .arg(kAnchoPantalla)
                .arg(kAltoPantalla)
                .toUtf8());
    f.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + ruta).toUtf8());
}

bool esperarHasta(const std::function<bool()>& cond, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(5);
    }
    return cond();
}

}  // namespace testenv
