#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/TrampaEscuchada.h"

#include "capture/ConexionLector.h"
#include "capture/EnsambladorChip.h"
#include "core/PuertosSerie.h"

#include "SimuladorLector.h"

#include <QSerialPort>

using namespace fincaprueba;
using simulador::SimuladorLector;

namespace {

using Suceso = EnsambladorChip::Suceso;

const QString kCodigo = QStringLiteral("982 000123456789");
const QString kApagado = QStringLiteral("El lector de Microchip está apagado.\r\n\r\n"
                                        "Encíendalo, de Aceptar y espere unos segundos mientras se reestablece la comunicación.");

// What the window saw: the codes handed on, in order.
QStringList correr(EnsambladorChip& e, const QList<QByteArray>& piezas)
{
    QStringList r;
    for (const QByteArray& p : piezas)
        for (const Suceso& s : e.Agregar(p))
            r << (s.tipo == Suceso::Codigo ? s.codigo : QStringLiteral("APAGADO"));
    return r;
}

struct CasoLectura {
    const char* nombre;
    QList<QByteArray> piezas;
    QStringList esperado;
};

const std::vector<CasoLectura>& casosLectura()
{
    static const std::vector<CasoLectura> casos = {
        {"entero", {"982000123456789\r\n"}, {kCodigo}},
        {"en dos piezas, una vez", {"982000", "123456789\r\n"}, {kCodigo}},
        {"con el blanco", {"982 000123456789\r\n"}, {kCodigo}},
        {"el fin de linea llega despues, una vez", {"982000123456789", "\r\n"}, {kCodigo}},
        {"la misma etiqueta leida dos veces", {"982000123456789\r\n", "982000123456789\r\n"}, {kCodigo, kCodigo}},
        // A line of another length is dropped without a word when the next text comes.
        {"linea corta y luego un codigo", {"12\r\n", "982000123456789\r\n"}, {kCodigo}},
        // 15 characters are a code, whatever they are; the look-up then finds no animal.
        {"letra en el codigo", {"98200012345678X\r\n"}, {"982 00012345678X"}},
        {"dieciseis digitos, sin cambios", {"9820000000000011\r\n"}, {"9820000000000011"}},
        // Of 20 characters the first 16 go; the last 4 wait for more.
        {"veinte digitos juntos", {"98200012345678901234\r\n"}, {}},
        {"tres sueltos se comen la etiqueta siguiente", {"123", "982000123456789\r\n"}, {}},
        {"nulo delante", {QByteArray("\0", 1) + "982000123456789\r\n"}, {kCodigo}},
        // A lone CR or LF is a character of the text, not a line end.
        {"LF solo", {"982000123456789\n"}, {"982000123456789\n"}},
        {"CR solo", {"982000123456789\r"}, {"982000123456789\r"}},
        {"linea vacia", {"\r\n\r\n"}, {}},
        {"64 sin fin de linea", {QByteArray(64, '7')}, {QStringLiteral("7777777777777777")}},
        {"apagado", {"Inactivo\r\n"}, {"APAGADO"}},
        // Cut between two batches, the report is no "Inac" and waits as text.
        {"apagado partido", {"IN", "ACTIVE\r\n"}, {}},
        {"dos codigos en una pieza", {"982000123456789\r\n982000123456788\r\n"}, {kCodigo, "982 000123456788"}},
    };
    return casos;
}

TEST(EnsambladorChip, CadaFlujoDeBytesDaSusLecturas)
{
    for (const CasoLectura& c : casosLectura()) {
        EnsambladorChip e;
        EXPECT_EQ(correr(e, c.piezas), c.esperado) << c.nombre;
    }
}

// The milk-recording, drying-off, birth, pregnancy-check, weighing and
// body-condition windows take a code again when its line end arrives on its
// own; a line end that came with it, or a blank line, does not.
TEST(EnsambladorChip, ConRepeticionElFinDeLineaSueltoEntregaOtraVez)
{
    const std::vector<CasoLectura> casos = {
        {"fin de linea despues", {"982000123456789", "\r\n"}, {kCodigo, kCodigo}},
        // A lone CR makes 17 characters: the cut takes the code with it.
        {"CR y LF por separado", {"982000123456789", "\r", "\n"}, {kCodigo}},
        {"fin de linea despues y linea vacia", {"982000123456789", "\r\n", "\r\n"}, {kCodigo, kCodigo}},
        {"entero", {"982000123456789\r\n", "\r\n"}, {kCodigo}},
        {"en dos piezas", {"982000", "123456789\r\n"}, {kCodigo}},
    };
    for (const CasoLectura& c : casos) {
        EnsambladorChip e;
        e.setRepetirAlFinDeLinea(true);
        EXPECT_EQ(correr(e, c.piezas), c.esperado) << c.nombre;
    }
}

// The reader on port 7 of this machine, through the port map.
class ConexionLectorTest : public FincaAnimales {
protected:
    void SetUp() override
    {
        FincaAnimales::SetUp();
        ASSERT_FALSE(sim.ruta().isEmpty());
        ASSERT_TRUE(PuertosSerie::AsignarRuta(7, sim.ruta()));
        parametro(QStringLiteral("PuertoSensor"), QStringLiteral("7"));
        parametro(QStringLiteral("VelocidadSensor"), QStringLiteral("9600"));
        m_dialogos.limpiar();
        QObject::connect(&conexion, &ConexionLector::cerrarVentana, [this] { ++cierres; });
        conexion.setOperacion([this](const QString& c) { vistos << c; });
    }
    void TearDown() override
    {
        conexion.Cerrar();
        PuertosSerie::AsignarRuta(7, QString());
        FincaAnimales::TearDown();
    }
    int mensajesCon(const QString& inicio) const
    {
        int n = 0;
        for (const QString& t : m_dialogos.textosMostrados())
            n += t.startsWith(inicio);
        return n;
    }

    SimuladorLector sim;
    ConexionLector conexion;
    QStringList vistos;
    int cierres = 0;
};

TEST_F(ConexionLectorTest, LoQueEnviaElLectorLlegaALaVentanaComoLecturas)
{
    conexion.Iniciar();
    ASSERT_TRUE(conexion.abierto());
    for (const CasoLectura& c : casosLectura()) {
        if (c.esperado.contains(QStringLiteral("APAGADO")))
            continue;
        vistos.clear();
        for (const QByteArray& p : c.piezas)
            ASSERT_TRUE(sim.Enviar(p));
        sim.Enviar("\r\n"); // ends whatever a case left pending
        EXPECT_EQ(vistos, c.esperado) << c.nombre;
    }
    EXPECT_TRUE(m_dialogos.textosMostrados().isEmpty());
}

// The milk-recording and multi-event windows: OK and Cancel, no icon.
TEST_F(ConexionLectorTest, ElLectorApagadoPideReconectarYCancelarCierraLaVentanaYLiberaElPuerto)
{
    for (const QList<QByteArray>& piezas : {QList<QByteArray>{"Inactivo\r\n"}, QList<QByteArray>{"982000", "Inac"}}) {
        ConexionLector c;
        c.setReconexionConCancelar(true);
        int cerrada = 0;
        QObject::connect(&c, &ConexionLector::cerrarVentana, [&] { ++cerrada; });
        c.Iniciar();
        ASSERT_TRUE(c.abierto());
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(Dialogos::vbCancel);
        for (const QByteArray& p : piezas)
            sim.Enviar(p);
        EXPECT_EQ(m_dialogos.textosMostrados(), QStringList{kApagado});
        EXPECT_EQ(m_dialogos.mensajes().at(0).titulo, "Conexión cerrada con lector");
        EXPECT_EQ(m_dialogos.mensajes().at(0).botones, Dialogos::vbOKCancel);
        EXPECT_EQ(m_dialogos.mensajes().at(0).icono, Dialogos::SinIcono);
        EXPECT_EQ(cerrada, 1);
        EXPECT_FALSE(c.abierto());
        QSerialPort otro(sim.ruta());
        EXPECT_TRUE(otro.open(QIODevice::ReadOnly)) << otro.errorString().toStdString();
    }
}

// Every other reader window: OK alone with the information icon.
TEST_F(ConexionLectorTest, AceptarReabreElPuertoYSigueLeyendo)
{
    conexion.Iniciar();
    m_dialogos.encolarRespuesta(Dialogos::vbOK);
    sim.Enviar("inactive\r\n");
    EXPECT_EQ(mensajesCon(QStringLiteral("El lector de Microchip")), 1);
    ASSERT_FALSE(m_dialogos.mensajes().empty());
    EXPECT_EQ(m_dialogos.mensajes().back().botones, Dialogos::vbOKOnly);
    EXPECT_EQ(m_dialogos.mensajes().back().icono, Dialogos::vbInformation);
    EXPECT_TRUE(conexion.abierto());
    EXPECT_FALSE(conexion.lectorApagado());
    sim.Enviar("982000123456789\r\n");
    EXPECT_EQ(vistos, QStringList{kCodigo});
}

TEST_F(ConexionLectorTest, ElExtremoCerradoDaUnSoloMensajeYCierraElPuerto)
{
    conexion.setReconexionConCancelar(true);
    conexion.Iniciar();
    ASSERT_TRUE(conexion.abierto());
    m_dialogos.encolarRespuesta(Dialogos::vbCancel);
    sim.Apagar(); // the reader unplugged: the port floods read errors
    SimuladorLector::Esperar(400);
    EXPECT_FALSE(conexion.abierto());
    EXPECT_EQ(m_dialogos.textosMostrados(), QStringList{kApagado});
    EXPECT_EQ(cierres, 1);
}

TEST_F(ConexionLectorTest, UnPuertoQueNoAbreCallaYLaVentanaSigue)
{
    // No device for the number on this machine: silent at the chute.
    PuertosSerie::AsignarRuta(7, QString());
    conexion.Iniciar();
    EXPECT_FALSE(conexion.abierto());
    EXPECT_TRUE(m_dialogos.textosMostrados().isEmpty());
    EXPECT_EQ(cierres, 0);

    // A window that says why (the multi-event one) gives the reason, once.
    ConexionLector dice;
    dice.setFallosCallados(false);
    dice.Iniciar();
    EXPECT_FALSE(dice.abierto());
    EXPECT_EQ(m_dialogos.textosMostrados(),
              QStringList{"No se pudo abrir el puerto del lector (COM7): no hay un dispositivo asignado a ese puerto en este equipo."});

    // Held by another program: silent too; the reason where it is said.
    m_dialogos.limpiar();
    PuertosSerie::AsignarRuta(7, sim.ruta());
    QSerialPort otro(sim.ruta());
    ASSERT_TRUE(otro.open(QIODevice::ReadOnly));
    ConexionLector segunda;
    segunda.Iniciar();
    EXPECT_FALSE(segunda.abierto());
    EXPECT_TRUE(m_dialogos.textosMostrados().isEmpty());
    ConexionLector segundaDice;
    segundaDice.setFallosCallados(false);
    segundaDice.Iniciar();
    EXPECT_EQ(m_dialogos.textosMostrados(),
              QStringList{QStringLiteral("No se pudo abrir el puerto del lector (COM7, %1): el puerto está en uso o no tiene permiso para abrirlo.")
                              .arg(sim.ruta())});

    // No number stored: the setting's own message, the only one.
    m_dialogos.limpiar();
    sinParametro(QStringLiteral("PuertoSensor"));
    ConexionLector tercera;
    tercera.Iniciar();
    EXPECT_EQ(m_dialogos.textosMostrados(), QStringList{"Es necesario que defina el puerto asociado al sensor."});
}

// The speed is "none" only when missing, empty or 0: then 9600, stored. Any
// other is the port's to take or refuse, and the setting stays as it was.
TEST_F(ConexionLectorTest, SoloUnaVelocidadFaltanteVaciaOCeroSeVuelve9600)
{
    const struct {
        const char* guardada;  // nullptr: no row
        bool abre;
        const char* queda;
    } casos[] = {{"-9600", false, "-9600"}, {"0", true, "9600"}, {"", true, "9600"}, {nullptr, true, "9600"},
                 {"4800", true, "4800"}};
    for (const auto& c : casos) {
        const QString nombre = c.guardada ? QString::fromLatin1(c.guardada) : QStringLiteral("(sin fila)");
        if (c.guardada)
            parametro(QStringLiteral("VelocidadSensor"), QString::fromLatin1(c.guardada));
        else
            sinParametro(QStringLiteral("VelocidadSensor"));
        ConexionLector lector;
        lector.Iniciar();
        EXPECT_EQ(lector.abierto(), c.abre) << nombre.toStdString();
        EXPECT_EQ(escalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = 'VelocidadSensor'")).toString(),
                  QString::fromLatin1(c.queda))
            << nombre.toStdString();
        lector.Cerrar();
    }
    EXPECT_TRUE(m_dialogos.textosMostrados().isEmpty());
}

TEST_F(ConexionLectorTest, TrasElTiempoDeEsperaPreguntaYNoCierraYLibera)
{
    parametro(QStringLiteral("TiempoEsperaSensor"), QStringLiteral("1"));
    conexion.setIntervaloTick(50);
    conexion.Iniciar();
    ASSERT_TRUE(conexion.abierto());
    m_dialogos.encolarRespuesta(Dialogos::vbNo);
    ASSERT_TRUE(SimuladorLector::EsperarA([this] { return cierres == 1; }));
    ASSERT_EQ(m_dialogos.mensajes().size(), 1u);
    EXPECT_EQ(m_dialogos.mensajes()[0].texto, "La conexión con el puerto se ha cerrado.\r\n¿Desea volver a conectar el lector?");
    EXPECT_EQ(m_dialogos.mensajes()[0].titulo, "Puerto cerrado");
    EXPECT_EQ(m_dialogos.mensajes()[0].botones, Dialogos::vbYesNo);
    EXPECT_EQ(m_dialogos.mensajes()[0].icono, Dialogos::SinIcono);
    EXPECT_FALSE(conexion.abierto());
    QSerialPort otro(sim.ruta());
    EXPECT_TRUE(otro.open(QIODevice::ReadOnly));
}

// With OK alone and no reader port set, OK cannot reconnect: after the
// port's message the loop gives way and the window stays.
TEST_F(ConexionLectorTest, SinPuertoDefinidoLaReconexionDeSoloAceptarCede)
{
    conexion.Iniciar();
    ASSERT_TRUE(conexion.abierto());
    sinParametro(QStringLiteral("PuertoSensor"));
    m_dialogos.limpiar();
    sim.Enviar("Inactivo\r\n");
    ASSERT_TRUE(SimuladorLector::EsperarA([this] { return m_dialogos.mensajes().size() >= 2; }));
    SimuladorLector::Esperar(100);
    EXPECT_EQ(m_dialogos.textosMostrados(), (QStringList{kApagado, "Es necesario que defina el puerto asociado al sensor."}));
    EXPECT_FALSE(conexion.abierto());
    EXPECT_FALSE(conexion.lectorApagado());
    EXPECT_EQ(cierres, 0);
}

TEST_F(ConexionLectorTest, ElLimiteDeEsperaEsUnEnteroCortoODos)
{
    struct Caso {
        const char* valor; // nullptr: no row
        int limite;
    };
    for (const Caso& c : {Caso{nullptr, 2}, Caso{"x", 2}, Caso{"1", 1}, Caso{"-3", -3}, Caso{"32767", 32767},
                          Caso{"32768", 2}, Caso{"-32769", 2}}) {
        if (c.valor)
            parametro(QStringLiteral("TiempoEsperaSensor"), QString::fromLatin1(c.valor));
        else
            finca->ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'TiempoEsperaSensor'"));
        EXPECT_EQ(ConexionLector::BuscarTiempoEsperaLector(), c.limite) << (c.valor ? c.valor : "(sin fila)");
    }
    // A limit that cannot be read is 2 too, and the handler hears nothing.
    parametro(QStringLiteral("TiempoEsperaSensor"), QStringLiteral("5"));
    TrampaEscuchada trampa;
    fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("ParametrosVarios"));
    EXPECT_EQ(ConexionLector::BuscarTiempoEsperaLector(), 2);
    EXPECT_TRUE(trampa.atrapados.isEmpty());
}

TEST_F(ConexionLectorTest, SinTiempoDeEsperaNuncaPregunta)
{
    parametro(QStringLiteral("TiempoEsperaSensor"), QStringLiteral("0"));
    conexion.setIntervaloTick(20);
    conexion.Iniciar();
    SimuladorLector::Esperar(200);
    EXPECT_TRUE(m_dialogos.textosMostrados().isEmpty());
    EXPECT_TRUE(conexion.abierto());
}

TEST_F(ConexionLectorTest, LosCodigosQueLleganMientrasUnaLecturaEsperaSeAtiendenDespuesEnOrden)
{
    QStringList orden;
    int dentro = 0;
    conexion.setOperacion([&](const QString& c) {
        ++dentro;
        EXPECT_EQ(dentro, 1) << "a read began while another waited";
        orden << QStringLiteral("inicio ") + c;
        if (orden.size() == 1) {
            // A box waiting for the user: events keep coming.
            sim.Enviar("982000123456788\r\n", 0);
            sim.Enviar("982000123456787\r\n", 0);
            SimuladorLector::Esperar(200);
        }
        orden << QStringLiteral("fin ") + c;
        --dentro;
    });
    conexion.Iniciar();
    sim.Enviar("982000123456789\r\n", 400);
    EXPECT_EQ(orden, (QStringList{"inicio 982 000123456789", "fin 982 000123456789", "inicio 982 000123456788",
                                  "fin 982 000123456788", "inicio 982 000123456787", "fin 982 000123456787"}));
}

} // namespace
