/*
 * Runs one named test of this same binary in a child process, on a private X server with a window
 * manager. The Escritorio constructor takes a machine-wide lock, prepares the environment, starts
 * the server, learns its display number and then starts the manager; a step that fails leaves its
 * reason in error, which must be checked before correr. correrEnEscritorio ties this together for
 * a test case, and marks the child through an environment variable so that it does not start a
 * desktop of its own.
 */
#include "support/Escritorio.h"

#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace escritorio {

// Asks politely first and kills after 20 seconds. A process that never started counts as not
// running, so the destructor can call this after a constructor that gave up early.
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

// Where a run that never ended stands, thread by thread, when a debugger is
// at hand: its own report may still sit unflushed in its output.
QByteArray pilas(qint64 pid)
{
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    if (gdb.isEmpty())
        return "\n(sin gdb: no se muestran las pilas de la corrida colgada)\n";
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // With -batch gdb leaves once the stacks are printed, so the wait below normally ends by
    // itself.
    p.start(gdb, {QStringLiteral("-p"), QString::number(pid), QStringLiteral("-batch"), QStringLiteral("-ex"),
                  QStringLiteral("thread apply all bt 25")});
    if (!p.waitForStarted() || !p.waitForFinished(120000)) {
        terminar(p);
        return "\n(gdb no respondió)\n";
    }
    return "\n--- pilas de la corrida colgada ---\n" + p.readAll();
}

// m_turno is the first member and so is destroyed last: the lock is released after the destructor
// has ended both processes, and the next desktop starts only then.
Escritorio::Escritorio()
    : m_turno(QDir::tempPath() + QStringLiteral("/veskarol-escritorio.lock")), m_carpeta(testenv::newTempDir())
{
    m_turno.setStaleLockTime(0);  // only a live holder keeps it
    if (!m_turno.lock()) {
        error = QStringLiteral("no se obtuvo el turno del escritorio");
        return;
    }
    m_env = QProcessEnvironment::systemEnvironment();
    // Without this the children could reach the session's own screen instead of the private one.
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM"})
        m_env.remove(QString::fromLatin1(v));
    m_env.insert(QStringLiteral("HOME"), m_carpeta);
    m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_carpeta);
    // A runtime folder of its own, not the one every offscreen walk shares.
    const QString tiempo = m_carpeta + QStringLiteral("/runtime");
    QDir().mkpath(tiempo);
    QFile::setPermissions(tiempo, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), tiempo);
    // The page engine composites in software, as on the offscreen screen
    // of the other walks: its in-process GPU thread on Xvfb's software GL
    // lost its channel on a loaded machine and left a start hanging.
    m_env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu"));

    // The server writes its display's number once it takes connections.
    m_servidor.setProcessEnvironment(m_env);
    // With -displayfd 1 the server picks a free display itself and writes its number to standard
    // output.
    m_servidor.start(QStringLiteral("Xvfb"),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                      QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("%1x%2x24").arg(testenv::kAnchoPantalla).arg(testenv::kAltoPantalla)});
    if (!m_servidor.waitForStarted()) {
        error = QStringLiteral("Xvfb no arrancó");
        return;
    }
    QByteArray numero;
    // The number may arrive in pieces, so reading goes on up to the newline; "99\n" becomes
    // DISPLAY ":99". The minute applies to each wait, not to the whole loop.
    while (!numero.contains('\n') && m_servidor.waitForReadyRead(60000))
        numero += m_servidor.readAllStandardOutput();
    if (!numero.contains('\n')) {
        error = QString::fromLocal8Bit(m_servidor.readAllStandardError());
        return;
    }
    m_env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(numero.trimmed()));

    // The manager runs its start command once it manages the screen.
    const QString listo = m_carpeta + QStringLiteral("/gestor-listo");
    m_gestor.setProcessEnvironment(m_env);
    m_gestor.setProcessChannelMode(QProcess::MergedChannels);
    m_gestor.start(QStringLiteral("openbox"), {QStringLiteral("--startup"), QStringLiteral("touch ") + listo});
    // The wait also ends if openbox exits, so the file is checked once more to tell a ready
    // manager from a dead one.
    const bool gestorListo =
        m_gestor.waitForStarted()
        && testenv::esperarHasta([&] { return QFile::exists(listo) || m_gestor.state() != QProcess::Running; }, 60000)
        && QFile::exists(listo);
    if (!gestorListo)
        error = QStringLiteral("openbox no arrancó: ") + QString::fromLocal8Bit(m_gestor.readAll());
}

Escritorio::~Escritorio()
{
    // The manager goes first because it is a client of the server.
    terminar(m_gestor);
    terminar(m_servidor);
}

bool Escritorio::correr(const QString& prueba, const QList<std::pair<QString, QString>>& extra, QByteArray* salida)
{
    // Works on a copy, so one run's extra variables do not reach the next.
    QProcessEnvironment env = m_env;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const auto& [nombre, valor] : extra)
        env.insert(nombre, valor);
    QProcess dentro;
    dentro.setProcessEnvironment(env);
    dentro.setProcessChannelMode(QProcess::MergedChannels);
    dentro.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + prueba});
    const bool termino = dentro.waitForStarted() && dentro.waitForFinished(300000);
    *salida = dentro.readAll();
    // Only a run that started and is still going has stacks to show, and they must be taken before
    // terminar ends it.
    if (!termino && dentro.state() == QProcess::Running)
        *salida += pilas(dentro.processId());
    terminar(dentro);
    // The exit code is not enough: GoogleTest also returns 0 when the filter matches nothing or
    // the test skips itself, and then reports 0 tests passed.
    return termino && dentro.exitStatus() == QProcess::NormalExit && dentro.exitCode() == 0
           && salida->contains("[  PASSED  ] 1 test");
}

bool hayEscritorio(std::string* falta)
{
    for (const char* programa : {"Xvfb", "openbox"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(programa)).isEmpty()) {
            *falta = std::string("sin ") + programa + " (scripts/install-deps.sh lo instala): "
                     + "el marco y el foco de un escritorio solo existen bajo un gestor de ventanas real";
            return false;
        }
    return true;
}

namespace {
constexpr char kEnEscritorio[] = "VESKAROL_EN_ESCRITORIO";
}

bool enElEscritorio()
{
    return !qEnvironmentVariableIsEmpty(kEnEscritorio);
}

void correrEnEscritorio(const QString& prueba)
{
    // A desktop started from inside would wait for the lock its own parent holds while the parent
    // waits for it.
    if (enElEscritorio())
        GTEST_SKIP() << "ya en el escritorio";
    std::string falta;
    if (!hayEscritorio(&falta))
        GTEST_SKIP() << falta;
    Escritorio e;
    ASSERT_TRUE(e.error.isEmpty()) << e.error.toStdString();
    QByteArray salida;
    EXPECT_TRUE(e.correr(prueba, {{QString::fromLatin1(kEnEscritorio), QStringLiteral("1")}}, &salida))
        << salida.toStdString();
}

}  // namespace escritorio
