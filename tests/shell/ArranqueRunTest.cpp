// Walk: the program started as the README starts it, `scripts/run.sh` under
// xvfb-run on a 1280 × 720 screen, shows its main window, as root and as an
// ordinary user (uid nobody, its home and program folder its own, the
// program already built); the screen is kept as
// <VESKAROL_SCREENSHOT_DIR>/arranque-run[-usuario].png. Without that folder
// the walk is skipped (it builds and starts the whole program).

#include "support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The screen as Xvfb keeps it in its frame-buffer folder (an XWD dump).
std::optional<QImage> leerXwd(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray d = f.readAll();
    if (d.size() < 100)
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(d.constData());
    // The header is written in the server's byte order: its first field, the
    // header's size, tells which.
    const bool grande = qFromBigEndian<quint32>(p) < 4096;
    const auto campo = [&](int i) {
        return grande ? qFromBigEndian<quint32>(p + 4 * i) : qFromLittleEndian<quint32>(p + 4 * i);
    };
    const quint32 cabecera = campo(0), ancho = campo(4), alto = campo(5), ordenBytes = campo(7),
                  bitsPixel = campo(11), bytesLinea = campo(12), colores = campo(19);
    const qint64 inicio = qint64(cabecera) + qint64(colores) * 12;
    if (bitsPixel != 32 || ancho == 0 || alto == 0 || inicio + qint64(bytesLinea) * alto > d.size())
        return std::nullopt;
    QImage img(int(ancho), int(alto), QImage::Format_RGB32);
    for (quint32 y = 0; y < alto; ++y) {
        const uchar* linea = p + inicio + qint64(bytesLinea) * y;
        auto* destino = reinterpret_cast<QRgb*>(img.scanLine(int(y)));
        for (quint32 x = 0; x < ancho; ++x)
            destino[x] = (ordenBytes == 0 ? qFromLittleEndian<quint32>(linea + 4 * x)
                                          : qFromBigEndian<quint32>(linea + 4 * x)) | 0xff000000u;
    }
    return img;
}

// A painted window shows more than a handful of colours; a bare screen one.
int colores(const QImage& img)
{
    QSet<QRgb> vistos;
    for (int y = 0; y < img.height(); y += 4)
        for (int x = 0; x < img.width(); x += 4)
            vistos.insert(img.pixel(x, y));
    return int(vistos.size());
}

constexpr uid_t kNadie = 65534;

struct Caso {
    const char* nombre;
    bool comoUsuario;  // run.sh under uid nobody, without building
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

// A folder of the ordinary user's own.
QString carpetaDeNadie(const QString& ruta)
{
    QDir().mkpath(ruta);
    EXPECT_EQ(::chown(QFile::encodeName(ruta).constData(), kNadie, kNadie), 0);
    EXPECT_EQ(::chmod(QFile::encodeName(ruta).constData(), 0700), 0);
    return ruta;
}

class ArranqueRun : public ::testing::TestWithParam<Caso> {};

TEST_P(ArranqueRun, RunShMuestraLaVentanaPrincipal)
{
    const Caso caso = GetParam();
    const QString carpeta = qEnvironmentVariable("VESKAROL_SCREENSHOT_DIR");
    if (carpeta.isEmpty())
        GTEST_SKIP() << "VESKAROL_SCREENSHOT_DIR sin definir";
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
        GTEST_SKIP() << "sin xvfb-run o xwininfo";
    if (caso.comoUsuario && ::getuid() != 0)
        GTEST_SKIP() << "pasar a otro usuario pide ser root";
    if (caso.comoUsuario && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "sin setpriv";

    const QString fb = testenv::newTempDir();
    const QString listo = fb + QStringLiteral("/listo");
    // The ordinary user reaches its home inside the picture folder, and the
    // X server through a copy of its key.
    QString casa;
    if (caso.comoUsuario) {
        ASSERT_EQ(::chmod(QFile::encodeName(fb).constData(), 0755), 0);
        casa = carpetaDeNadie(fb + QStringLiteral("/casa"));
        for (const char* sub : {"programa", "config", "run"})
            carpetaDeNadie(casa + QLatin1Char('/') + QLatin1String(sub));
    }
    const QString lanzar = caso.comoUsuario
        ? QStringLiteral("cp \"$XAUTHORITY\" \"$VESK_CASA/.Xauthority\"; chown %1:%1 \"$VESK_CASA/.Xauthority\"\n"
                         "setpriv --reuid=%1 --regid=%1 --clear-groups env HOME=\"$VESK_CASA\" "
                         "XAUTHORITY=\"$VESK_CASA/.Xauthority\" VESKAROL_HOME=\"$VESK_CASA/programa\" "
                         "XDG_CONFIG_HOME=\"$VESK_CASA/config\" XDG_RUNTIME_DIR=\"$VESK_CASA/run\" "
                         "VESKAROL_SIN_COMPILAR=1 \"$VESK_RUN\"")
              .arg(kNadie)
        : QStringLiteral("\"$VESK_RUN\"");
    // Inside the X server: run.sh in the background, its window looked for by
    // its title; the program runs until the picture is taken.
    const QString guion = lanzar + QStringLiteral(
        " >\"$VESK_FB/salida.txt\" 2>&1 & p=$!\n"
        "until xwininfo -root -tree | grep -q '\"Veskarol'; do\n"
        "  kill -0 $p 2>/dev/null || { echo TERMINO; exit 3; }\n"
        "  sleep 0.2\n"
        "done\n"
        "echo \"UID $(awk '/^Uid:/{print $2}' /proc/$p/status)\"\n"
        "echo VENTANA; xwininfo -root -tree | grep '\"Veskarol' | head -1\n"
        "until [ -e \"$VESK_FB/listo\" ]; do sleep 0.2; done\n"
        "kill $p; wait $p\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"QT_QPA_PLATFORM", "QTWEBENGINE_DISABLE_SANDBOX", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(v));
    env.insert(QStringLiteral("VESK_RUN"), QStringLiteral(VESKAROL_TEST_SOURCE_DIR "/scripts/run.sh"));
    env.insert(QStringLiteral("VESK_FB"), fb);
    env.insert(QStringLiteral("VESK_CASA"), casa);
    env.insert(QStringLiteral("VESKAROL_BUILD_DIR"), QStringLiteral(VESKAROL_TEST_BUILD_DIR));
    QProcess xvfb;
    xvfb.setProcessEnvironment(env);
    xvfb.setProcessChannelMode(QProcess::MergedChannels);
    xvfb.start(QStringLiteral("xvfb-run"),
               {QStringLiteral("-a"), QStringLiteral("-s"),
                QStringLiteral("-screen 0 %1x%2x24 -fbdir %3")
                    .arg(testenv::kAnchoPantalla)
                    .arg(testenv::kAltoPantalla)
                    .arg(fb),
                QStringLiteral("bash"), QStringLiteral("-c"), guion});
    ASSERT_TRUE(xvfb.waitForStarted());

    // The build run.sh makes first may take minutes on a cold tree.
    QByteArray salida;
    while (!salida.contains("VENTANA") && !salida.contains("TERMINO") && xvfb.state() == QProcess::Running)
        if (xvfb.waitForReadyRead(600000))
            salida += xvfb.readAll();
        else
            break;
    QFile dicho(fb + QStringLiteral("/salida.txt"));
    ASSERT_TRUE(dicho.open(QIODevice::ReadOnly));
    const QByteArray dijo = dicho.readAll();
    ASSERT_TRUE(salida.contains("VENTANA")) << salida.toStdString() << dijo.toStdString();
    if (caso.comoUsuario) {
        EXPECT_TRUE(salida.contains(QStringLiteral("UID %1\n").arg(kNadie).toLatin1())) << salida.toStdString();
        EXPECT_FALSE(dijo.contains("root")) << dijo.toStdString();
    } else if (::getuid() == 0) {
        EXPECT_TRUE(dijo.contains("se desactiva el aislamiento del motor"));
    }

    // The window is mapped: its picture once it is painted.
    std::optional<QImage> pantalla;
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < 60000) {
        pantalla = leerXwd(fb + QStringLiteral("/Xvfb_screen0"));
        if (pantalla && colores(*pantalla) > 32)
            break;
        QThread::msleep(200);
    }
    QFile(listo).open(QIODevice::WriteOnly);
    xvfb.waitForFinished(60000);
    ASSERT_TRUE(pantalla.has_value());
    EXPECT_GT(colores(*pantalla), 32);
    EXPECT_EQ(pantalla->size(), QSize(testenv::kAnchoPantalla, testenv::kAltoPantalla));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    EXPECT_TRUE(pantalla->save(carpeta + (caso.comoUsuario ? QStringLiteral("/arranque-run-usuario.png")
                                                           : QStringLiteral("/arranque-run.png"))));
}

INSTANTIATE_TEST_SUITE_P(Usuarios, ArranqueRun,
                         ::testing::Values(Caso{"root", false}, Caso{"usuario", true}),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

}  // namespace
