/*
 * Checks how raw bytes from a scale turn into weights, first in the line assembler alone and then
 * through a connection opened on a simulated device. The connection finds the device by way of the
 * stored port number and the port map, so a test sets both before it calls InicializarCommBascula.
 * What the connection reports comes back by signals into the fixture's lists, while messages for
 * the user land in m_dialogos; the tests compare both, since a notice in the wrong channel is also
 * a failure.
 */
#include "support/FincaPrueba.h"

#include "capture/ConexionBascula.h"
#include "capture/EnsambladorPeso.h"
#include "core/PuertosSerie.h"

#include "SimuladorLector.h"

#include <QSerialPort>

using namespace fincaprueba;
using simulador::SimuladorLector;

namespace {

using Lectura = EnsambladorPeso::Lectura;

struct CasoPeso {
    const char* nombre;
    // One entry is one Agregar call, so where the bytes are cut is part of the case: "31." and
    // "0\r\n" must join into the single weight 31.
    QList<QByteArray> piezas;
    // Readings from all the pieces together, in order. An empty list means nothing may come out,
    // as with "44", which has no line end.
    std::vector<Lectura> esperado;
};

const std::vector<CasoPeso>& casosPeso()
{
    // A Peso carries the normalised number: "1,250.5" loses its comma, "31.0" becomes "31" and
    // ".25" gains its zero. The other kinds keep the text as it came, with valor 0, except that 70
    // nines are cut to 65 and reported once. The null case needs its explicit size 5, because a
    // plain literal would end at the null; its literal is split so that "\0" and "5" are not read
    // as one octal escape.
    static const std::vector<CasoPeso> casos = {
        {"miles con coma", {"1,250.5\r\n"}, {{Lectura::Peso, "1250.5", 1250.5}}},
        {"coma no es decimal", {"1,5\r\n"}, {{Lectura::Peso, "15", 15}}},
        {"partida en dos piezas", {"31.", "0\r\n"}, {{Lectura::Peso, "31", 31}}},
        {"con unidad", {"30 kg\r\n"}, {{Lectura::ConUnidad, "30 kg", 0}}},
        {"unidad pegada", {"30.5KG\r\n"}, {{Lectura::ConUnidad, "30.5KG", 0}}},
        {"blancos alrededor", {"   45.25 \r\n"}, {{Lectura::Peso, "45.25", 45.25}}},
        {"punto inicial", {".25\n"}, {{Lectura::Peso, "0.25", 0.25}}},
        {"negativo pasa al control de la fila", {"-2\r\n"}, {{Lectura::Peso, "-2", -2}}},
        {"cero", {"0\r\n"}, {{Lectura::Peso, "0", 0}}},
        {"solo CR y solo LF", {"12\r", "13\n"}, {{Lectura::Peso, "12", 12}, {Lectura::Peso, "13", 13}}},
        {"lineas vacias", {"\r\n\r\n"}, {}},
        {"sin fin de linea no se toma", {"44"}, {}},
        {"texto", {"ERR\r\n"}, {{Lectura::NoReconocida, "ERR", 0}}},
        {"dos puntos", {"1.2.3\r\n"}, {{Lectura::NoReconocida, "1.2.3", 0}}},
        {"linea larga una vez", {QByteArray(70, '9') + "\r\n"}, {{Lectura::NoReconocida, QString(65, u'9'), 0}}},
        {"nulo ignorado", {QByteArray("2\0" "5\r\n", 5)}, {{Lectura::Peso, "25", 25}}},
    };
    return casos;
}

TEST(EnsambladorPeso, CadaFlujoDeBytesDaSusPesos)
{
    for (const CasoPeso& c : casosPeso()) {
        // A fresh assembler for each case: the "44" left unfinished by one would otherwise run
        // into the "ERR" of the next.
        EnsambladorPeso e;
        std::vector<Lectura> r;
        for (const QByteArray& p : c.piezas)
            for (const Lectura& l : e.Agregar(p))
                r.push_back(l);
        // Must stop the test on a mismatch, because the loop below uses the size of r to index
        // c.esperado.
        ASSERT_EQ(r.size(), c.esperado.size()) << c.nombre;
        for (size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i].tipo, c.esperado[i].tipo) << c.nombre;
            EXPECT_EQ(r[i].texto, c.esperado[i].texto) << c.nombre;
            EXPECT_DOUBLE_EQ(r[i].valor, c.esperado[i].valor) << c.nombre;
        }
    }
}

// The scale on port 8 of this machine, through the port map.
class ConexionBasculaTest : public FincaAnimales {
protected:
    void SetUp() override
    {
        FincaAnimales::SetUp();
        ASSERT_FALSE(sim.ruta().isEmpty());
        // A fatal failure here makes the framework skip the test body but still run TearDown.
        ASSERT_TRUE(PuertosSerie::AsignarRuta(8, sim.ruta()));
        parametro(QStringLiteral("PuertoBascula"), QStringLiteral("8"));
        parametro(QStringLiteral("VelocidadBascula"), QStringLiteral("9600"));
        // The tests compare the whole list of messages, so it has to start empty.
        m_dialogos.limpiar();
        QObject::connect(&bascula, &ConexionBascula::aviso, [this](const QString& t) { avisos << t; });
        QObject::connect(&bascula, &ConexionBascula::peso, [this](const QString& t, double) { pesos << t; });
        QObject::connect(&bascula, &ConexionBascula::desconectada, [this] { ++perdidas; });
    }
    void TearDown() override
    {
        // Closed while the lists still exist: members are destroyed in reverse order, so pesos and
        // avisos go before bascula, whose signals write to them.
        bascula.Cerrar();
        // The map is reached through static calls and outlives this fixture; an empty path leaves
        // port 8 without a device for the next test.
        PuertosSerie::AsignarRuta(8, QString());
        FincaAnimales::TearDown();
    }

    SimuladorLector sim;
    ConexionBascula bascula;
    QStringList pesos;
    QStringList avisos;
    int perdidas = 0;
};

TEST_F(ConexionBasculaTest, LasLineasDeLaBasculaLleganComoPesosOAvisos)
{
    ASSERT_TRUE(bascula.InicializarCommBascula());
    // Five pieces make four lines: two weights, one line with a unit and one that is not
    // recognised. The last two become notices by signal and open no message box.
    for (const QByteArray& p : {QByteArray("1,250.5\r\n"), QByteArray("31."), QByteArray("0\r\n"), QByteArray("30 kg\r\n"),
                                QByteArray("ERR\r\n")})
        ASSERT_TRUE(sim.Enviar(p));
    EXPECT_EQ(pesos, (QStringList{"1250.5", "31"}));
    EXPECT_EQ(avisos, (QStringList{ConexionBascula::AvisoConUnidad("30 kg"), ConexionBascula::AvisoNoReconocida()}));
    EXPECT_TRUE(m_dialogos.textosMostrados().isEmpty());
}

TEST_F(ConexionBasculaTest, MientrasLaVentanaEsperaSeGuardaSoloElUltimoPeso)
{
    ASSERT_TRUE(bascula.InicializarCommBascula());
    bascula.Retener();
    // Both weights arrive while held; 31.5 replaces 30, and nothing is emitted until Soltar.
    sim.Enviar("30\r\n");
    sim.Enviar("31.5\r\n");
    EXPECT_TRUE(pesos.isEmpty());
    bascula.Soltar();
    EXPECT_EQ(pesos, QStringList{"31.5"});
    // A second release must add nothing, which shows that the first one used up the kept weight.
    bascula.Soltar();
    EXPECT_EQ(pesos, QStringList{"31.5"});
}

TEST_F(ConexionBasculaTest, LaBasculaPerdidaLoDiceUnaVezYCierraElPuerto)
{
    ASSERT_TRUE(bascula.InicializarCommBascula());
    sim.Apagar();
    // Leaves time for further port errors after the first, so a repeated notice would show in
    // avisos or perdidas.
    SimuladorLector::Esperar(400);
    EXPECT_FALSE(bascula.abierta());
    EXPECT_EQ(avisos, QStringList{"Báscula desconectada."});
    EXPECT_EQ(perdidas, 1);
    EXPECT_TRUE(m_dialogos.textosMostrados().isEmpty());
}

// As the reader's: only a missing, empty or 0 speed becomes 9600.
TEST_F(ConexionBasculaTest, SoloUnaVelocidadVaciaOCeroSeVuelve9600)
{
    // The last field is the value stored after the attempt: "0" and "" are overwritten with 9600,
    // while "-4800" fails to open and stays as it was.
    const struct {
        const char* guardada;
        bool abre;
        const char* queda;
    } casos[] = {{"-4800", false, "-4800"}, {"0", true, "9600"}, {"", true, "9600"}, {"19200", true, "19200"}};
    for (const auto& c : casos) {
        parametro(QStringLiteral("VelocidadBascula"), QString::fromLatin1(c.guardada));
        ConexionBascula b;
        b.setFallosCallados(true);
        EXPECT_EQ(b.InicializarCommBascula(), c.abre) << c.guardada;
        EXPECT_EQ(escalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = 'VelocidadBascula'")).toString(),
                  QString::fromLatin1(c.queda))
            << c.guardada;
        // Frees the device for the next round, which opens the same port with a new object.
        b.Cerrar();
    }
}

TEST_F(ConexionBasculaTest, UnPuertoQueNoAbreDiceElMotivo)
{
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        QString mensaje;
    };
    // The lambdas capture the current fixture, so this table is local and not static like
    // casosPeso.
    const std::vector<Caso> casos = {
        {"sin numero", [this] { sinParametro(QStringLiteral("PuertoBascula")); },
         QStringLiteral("Es necesario que defina el puerto asociado a la bascula.")},
        {"numero cero", [this] { parametro(QStringLiteral("PuertoBascula"), QStringLiteral("0")); },
         QStringLiteral("Es necesario que defina el puerto asociado a la bascula.")},
        {"sin dispositivo en este equipo", [] { PuertosSerie::AsignarRuta(8, QString()); },
         QStringLiteral("No se pudo abrir el puerto de la báscula (COM8): no hay un dispositivo asignado a ese puerto en este equipo.")},
        {"numero que no es numero", [this] { parametro(QStringLiteral("PuertoBascula"), QStringLiteral("x")); },
         QStringLiteral("No se pudo abrir el puerto de la báscula: el puerto o la velocidad guardados no son números.")},
    };
    for (const Caso& c : casos) {
        // Back to a working port before preparar breaks one thing; otherwise the 0 or the removed
        // path of an earlier case would decide the message of the next.
        parametro(QStringLiteral("PuertoBascula"), QStringLiteral("8"));
        PuertosSerie::AsignarRuta(8, sim.ruta());
        m_dialogos.limpiar();
        c.preparar();
        ConexionBascula b;
        EXPECT_FALSE(b.InicializarCommBascula()) << c.nombre;
        EXPECT_EQ(m_dialogos.textosMostrados(), QStringList{c.mensaje}) << c.nombre;
    }

    // Held by another program (the reader's port given twice, say).
    parametro(QStringLiteral("PuertoBascula"), QStringLiteral("8"));
    PuertosSerie::AsignarRuta(8, sim.ruta());
    m_dialogos.limpiar();
    // QSerialPort opens a port with exclusive access, so while this one is open the connection is
    // refused.
    QSerialPort otro(sim.ruta());
    ASSERT_TRUE(otro.open(QIODevice::ReadOnly));
    ConexionBascula b;
    EXPECT_FALSE(b.InicializarCommBascula());
    EXPECT_EQ(m_dialogos.textosMostrados(),
              QStringList{QStringLiteral("No se pudo abrir el puerto de la báscula (COM8, %1): el puerto está en uso o no tiene permiso para abrirlo.")
                              .arg(sim.ruta())});
}

} // namespace
