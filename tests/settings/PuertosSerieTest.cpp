/*
 * Serial ports are exercised against a pseudo-terminal, so no reader has to be attached. Pty opens
 * the pair, gives out the path of the device end and keeps the far end for the test to write and
 * read by hand. The first test ties port number 45 to that path, stores number and speed through
 * the settings, then opens the port from what was stored and passes bytes both ways. The second
 * tries each listed speed on an open port.
 */
#include "support/FincaPrueba.h"

#include "core/PuertosSerie.h"
#include "core/basDatos.h"
#include "settings/ParametrosPaginas.h"

#include <QSerialPort>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

using namespace fincaprueba;

namespace {

// A pseudo-terminal: the device end a QSerialPort opens, the far end the test speaks from.
class Pty {
public:
    Pty()
    {
        m_maestro = posix_openpt(O_RDWR | O_NOCTTY);
        // Each step needs the one before it: the name is taken only once the device end is granted
        // and unlocked. On a failure m_ruta stays empty, which the first test asserts against.
        if (m_maestro >= 0 && grantpt(m_maestro) == 0 && unlockpt(m_maestro) == 0)
            m_ruta = QString::fromLocal8Bit(ptsname(m_maestro));
        // The far end reads raw bytes, without line editing or echo.
        termios t{};
        if (tcgetattr(m_maestro, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(m_maestro, TCSANOW, &t);
        }
    }
    ~Pty()
    {
        if (m_maestro >= 0)
            ::close(m_maestro);
    }
    const QString& ruta() const { return m_ruta; }
    bool escribir(const QByteArray& b) { return ::write(m_maestro, b.constData(), size_t(b.size())) == b.size(); }
    QByteArray leer(int ms)
    {
        QByteArray r;
        // Reads must not block, or a silent port would hang the test. It tries ms / 10 times,
        // sleeping 10 ms after an empty read: leer(1000) gives up after about a second.
        fcntl(m_maestro, F_SETFL, O_NONBLOCK);
        for (int i = 0; i < ms / 10 && !r.endsWith('\n'); ++i) {
            char buf[256];
            const ssize_t n = ::read(m_maestro, buf, sizeof buf);
            if (n > 0)
                r.append(buf, n);
            else
                usleep(10000);
        }
        return r;
    }

private:
    int m_maestro = -1;
    QString m_ruta;
};

class PuertosSerieTest : public FincaAnimales {
protected:
    void TearDown() override
    {
        // The path given to 45 is not tied to an object of the test, so it is cleared here even
        // when an assertion ended the test early.
        PuertosSerie::AsignarRuta(45, QString());
        FincaAnimales::TearDown();
    }
};

TEST_F(PuertosSerieTest, UnNumeroGuardadoLlegaAlDispositivoDeEsteEquipoALaVelocidadGuardada)
{
    Pty pty;
    ASSERT_FALSE(pty.ruta().isEmpty());
    EXPECT_EQ(PuertosSerie::RutaDePuerto(45), "");
    ASSERT_TRUE(PuertosSerie::AsignarRuta(45, pty.ruta()));
    EXPECT_EQ(PuertosSerie::RutaDePuerto(45), pty.ruta());
    EXPECT_FALSE(PuertosSerie::AsignarRuta(101, pty.ruta()));

    ParametrosDispositivos::Estado e = ParametrosDispositivos::Cargar();
    e.puertoSensor = 45;
    e.velocidadSensor = ParametrosDispositivos::Velocidades().indexOf(QStringLiteral("19200"));
    ASSERT_TRUE(ParametrosDispositivos::Aplicar(e));

    // What a reader window does: the stored number, this machine's path, the stored speed.
    const int numero = CParametrosVarios::Texto(*con(), QStringLiteral("PuertoSensor")).toInt();
    QSerialPort puerto(PuertosSerie::RutaDePuerto(numero));
    ASSERT_TRUE(puerto.open(QIODevice::ReadWrite)) << puerto.errorString().toStdString();
    ASSERT_TRUE(puerto.setBaudRate(qint32(basDatos::LeerVelocidadSensor())));
    EXPECT_EQ(puerto.baudRate(), 19200);

    ASSERT_TRUE(pty.escribir("982000123456789\r\n"));
    QByteArray leido;
    // A line may arrive in pieces, so they are joined until the newline or 100 waits.
    for (int i = 0; i < 100 && !leido.endsWith('\n'); ++i) {
        puerto.waitForReadyRead(20);
        leido += puerto.readAll();
    }
    EXPECT_EQ(leido, "982000123456789\r\n");
    puerto.write("OK\n");
    ASSERT_TRUE(puerto.waitForBytesWritten(1000));
    EXPECT_EQ(pty.leer(1000), "OK\n");
}

TEST(PuertosSerie, TodasLasVelocidadesDeLaListaSeAceptanEnUnPseudoterminal)
{
    Pty pty;
    QSerialPort puerto(pty.ruta());
    ASSERT_TRUE(puerto.open(QIODevice::ReadWrite));
    for (const QString& v : ParametrosDispositivos::Velocidades())
        EXPECT_TRUE(puerto.setBaudRate(v.toInt())) << v.toStdString();
}

}  // namespace
