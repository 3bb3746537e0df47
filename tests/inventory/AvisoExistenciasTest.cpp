// The low-stock notice after a supply exit, mailed through a real SMTP
// exchange over implicit TLS to a server on 127.0.0.1, only once the exit's
// transaction has committed.
#include "inventory/AvisoExistencias.h"
#include "inventory/CCorreoEnviado.h"
#include "inventory/CKardexSalida.h"
#include "inventory/CLimiteElemento.h"
#include "inventory/clsCDOmail.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/FincaPrueba.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "support/LecturaRechazada.h"
#include "support/ServidorSmtpPrueba.h"

#include <gtest/gtest.h>

using fincaprueba::D;

namespace {

// The test server and the farm's mail settings use this same password, so a test makes the log-in
// fail by changing the setting alone.
const QString kClave = QStringLiteral("s3cr3to-de-prueba");

// A farm with one supply, its opening count, two limits and two recipients, plus a local mail
// server and scripted dialogs. Each test takes units out with sacar and then looks at three
// places: the mails the server received, the texts shown, and the CorreoEnviado rows.
class AvisoPorExistencia : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        FincaTest::SetUp();
        // Where the environment doesn't let the server start, the test is skipped; any other
        // reason fails it. Both leave SetUp at once, so nothing below runs, while TearDown still
        // does.
        if (!servidor.iniciar()) {
            if (servidor.sinPermiso())
                GTEST_SKIP() << qPrintable(servidor.error());
            FAIL() << qPrintable(servidor.error());
        }
        // The server's certificate isn't known to the system's authorities, so it has to be named
        // here or every send would be refused at the TLS step.
        clsCDOmail::setArchivoCertificadosPorDefecto(servidor.certificado());
        Dialogos::instalar(&dialogos);
        dia("2024-03-10");
        parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
        parametro(QStringLiteral("ServidorCorreoInsumo"), servidor.direccion());
        parametro(QStringLiteral("UsuarioCorreoInsumo"), QStringLiteral("avisos@finca.test"));
        parametro(QStringLiteral("PasswordCorreoInsumo"), kClave);
        finca->ejecutar(
            QStringLiteral("INSERT INTO ListaElementos (IDElemento, Descripcion) VALUES (7, 'Ivermectina')"));
        // The opening balance is 12 units, and the balances in the tests count down from it: 12 -
        // 8 = 4, then 3, then 2.
        finca->ejecutar(QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) "
                                       "VALUES (7, '2024-03-01', 12, 120)"));
        // The lower limit has the higher id: limit 2 is the one of 5 units. Tests that look for
        // IDLimiteElemento = 2 are checking that the lowest limit reached was picked, not the
        // first row.
        finca->ejecutar(QStringLiteral("INSERT INTO LimiteElemento (IDLimiteElemento, IDElemento, CantidadMinima) "
                                       "VALUES (1, 7, 10), (2, 7, 5)"));
        finca->ejecutar(QStringLiteral("INSERT INTO ListaCorreo (Correo) VALUES ('ana@finca.test'), "
                                       "('luis@finca.test')"));
    }
    void TearDown() override
    {
        // The service installed is a member of this fixture, so it is withdrawn before the fixture
        // is destroyed. The certificate and the clock are shared settings too and would carry over
        // into the next test.
        Dialogos::instalar(nullptr);
        clsCDOmail::setArchivoCertificadosPorDefecto(QString());
        Reloj::Liberar();
        FincaTest::TearDown();
    }
    db::Connection& c() { return fincaprueba::conexion(); }
    // Sets the program's clock to noon of the given day. The waiting period and the stamps follow
    // this clock, so a test moves through days without waiting.
    void dia(const char* iso) { Reloj::Fijar(QDateTime(D(iso), QTime(12, 0))); }
    // Takes units of supply 7 out on the clock's current day, with a new CKardexSalida each time.
    // Nothing carries over between calls except what is stored in the farm.
    bool sacar(double cantidad)
    {
        CKardexSalida s(c());
        return s.CrearSalidaKardexDesdeElementos(7, Reloj::Hoy(), 3, cantidad, 1, QStringLiteral("ana"));
    }
    QStringList textos() const { return dialogos.textosMostrados(); }

    ServidorSmtpPrueba servidor{QStringLiteral("avisos@finca.test"), kClave};
    Dialogos::ScriptedDialogService dialogos;
};

// Follows one limit through its waiting period: told on day 10, silent on day 12, told again on
// day 13.
TEST_F(AvisoPorExistencia, ElLimiteMasBajoAlcanzadoSeAvisaUnaVezPorPlazo)
{
    ASSERT_TRUE(sacar(8));  // 12 - 8 = 4: limits 10 and 5 reached, 5 is told
    auto correos = servidor.correos();
    ASSERT_EQ(correos.size(), 1u) << qPrintable(textos().join(u'|'));
    EXPECT_EQ(correos[0].de, QStringLiteral("avisos@finca.test"));
    // One message goes to both addresses in ListaCorreo, not one message each.
    EXPECT_EQ(correos[0].para, (QStringList{QStringLiteral("ana@finca.test"), QStringLiteral("luis@finca.test")}));
    EXPECT_EQ(correos[0].asunto(), QStringLiteral("Insumo por debajo del límite mínimo (Ivermectina)"));
    EXPECT_EQ(correos[0].cuerpo(),
              QStringLiteral("El insumo 'Ivermectina' está por debajo del límite mínimo de 5.\r\n\r\n"
                             "La cantidad disponible actual es: 4.\r\n\r\n\r\n"
                             "Este correo es informativo, y fue enviado automáticamente por el software Veskarol, "
                             "a todos los interesados. \r\n"));
    EXPECT_EQ(textos(),
              QStringList{QStringLiteral("Correo de insumo por debajo del límite enviado satisfactoriamente")});
    EXPECT_EQ(finca->contar(QStringLiteral("CorreoEnviado"),
                            QStringLiteral("IDLimiteElemento = 2 AND Enviado <> 0 AND TipoCorreo = 0 AND "
                                           "Fecha LIKE '2024-03-10%'")),
              1);

    dia("2024-03-12");  // two days later, the setting empty (3 days)
    // The balance falls to 3, still under the limit of 5, but only two of the three days have
    // passed: no mail goes out and no text is added.
    ASSERT_TRUE(sacar(1));
    EXPECT_EQ(servidor.correos().size(), 1u);
    EXPECT_EQ(textos().size(), 1);
    // Exactly three days after the first notice, so the period counts as over on its third day.
    dia("2024-03-13");
    ASSERT_TRUE(sacar(1));
    ASSERT_EQ(servidor.correos().size(), 2u);
    // 12 - 8 - 1 - 1 = 2. The exit made during the silent days is included in the balance told.
    EXPECT_TRUE(servidor.correos()[1].cuerpo().contains(QStringLiteral("actual es: 2.")));
    EXPECT_EQ(finca->contar(QStringLiteral("CorreoEnviado")), 1);  // the same row moved to today
    EXPECT_EQ(finca->contar(QStringLiteral("CorreoEnviado"), QStringLiteral("Fecha LIKE '2024-03-13%'")), 1);
}

// The wait callback must come in pairs, true when a send begins and false when it ends, and must
// not be called for a send refused by the checks that come first.
TEST_F(AvisoPorExistencia, LaEsperaSeMuestraSoloMientrasSeEnvia)
{
    QStringList vistos;
    clsCDOmail::InstalarEspera([&](bool ocupado) {
        vistos << (ocupado ? QStringLiteral("espera") : QStringLiteral("fin"));
    });
    ASSERT_TRUE(sacar(8));
    clsCDOmail m;
    m.servidor = QStringLiteral("127.0.0.1");
    m.puerto = QStringLiteral("no");  // refused before any connection: no hourglass
    EXPECT_FALSE(m.Enviar_Backup());
    // The callback refers to the local vistos, so it is removed before that goes out of scope.
    clsCDOmail::InstalarEspera({});
    // A single pair, the one of the real send; the refused backup mail added nothing.
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("espera"), QStringLiteral("fin")}));
    EXPECT_EQ(servidor.correos().size(), 1u);
}

TEST_F(AvisoPorExistencia, SinLimiteAlcanzadoNoPasaNada)
{
    ASSERT_TRUE(sacar(1));  // 11: above both limits
    EXPECT_TRUE(servidor.correos().empty());
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(finca->contar(QStringLiteral("CorreoEnviado")), 0);
}

// A limit or notice that cannot be read is told under the operation that
// asked for it.
TEST_F(AvisoPorExistencia, UnaLecturaFallidaSeDiceConSuOperacion)
{
    // Each entry pairs a refused table with the loader that reads it and the name expected in the
    // report. The search routines must report under their own names and not under Init.
    const struct {
        const char* tabla;
        const char* informado;
        std::function<void()> leer;
    } casos[] = {
        {"LimiteElemento", "CLIMITEELEMENTO.Init", [&] { CLimiteElemento(c()).Init(1); }},
        {"LimiteElemento", "CLIMITEELEMENTO.ObtenerLimiteMayorOIgual",
         [&] { CLimiteElemento(c()).ObtenerLimiteMayorOIgual(7, 4); }},
        {"CorreoEnviado", "CCORREOENVIADO.Init", [&] { CCorreoEnviado(c()).Init(1); }},
        {"CorreoEnviado", "CCORREOENVIADO.ObtenerEnviadoPorLimiteElemento",
         [&] { CCorreoEnviado(c()).ObtenerEnviadoPorLimiteElemento(1); }},
    };
    for (const auto& caso : casos) {
        // The failed read opens the error dialog, so an answer has to be queued before each turn.
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        // Made anew on each turn, so the list of reports starts empty and the refusal ends with
        // the turn.
        fincaprueba::LecturaRechazada rechazo(c(), QString::fromLatin1(caso.tabla));
        caso.leer();
        EXPECT_EQ(rechazo.informados, QStringList{QString::fromLatin1(caso.informado)});
    }
}

// The waiting period is read only against a notice already sent: a first
// notice goes out whatever the setting holds. Then a period that is no
// number is an error of the farm's settings, handed to the error handler:
// no notice goes out on a guessed period.
TEST_F(AvisoPorExistencia, UnPlazoQueNoEsNumeroNoAvisa)
{
    parametro(QStringLiteral("DiasCorreoLimiteInsumo"), QStringLiteral("tres"));
    // The unreadable period doesn't matter yet: there is no earlier notice to measure it against.
    ASSERT_TRUE(sacar(8));
    ASSERT_EQ(servidor.correos().size(), 1u) << qPrintable(textos().join(u'|'));
    EXPECT_EQ(finca->contar(QStringLiteral("CorreoEnviado"), QStringLiteral("Enviado <> 0")), 1);

    dia("2024-03-20");  // ten days on, a second notice would be due
    QStringList atrapados;
    ControlErrores::setObservador(
        [&](long, const QString& procedimiento, const QString& modulo) { atrapados << modulo + u'.' + procedimiento; });
    const bool salio = sacar(1);
    // Removed before the assertion below, because a failed ASSERT leaves the function at once and
    // would leave the observer pointing at a dead atrapados.
    ControlErrores::setObservador({});
    ASSERT_TRUE(salio);  // the exit stands
    EXPECT_EQ(atrapados, QStringList{QStringLiteral("CSALIDASKARDEX.EnviarCorreoLimiteMinimo")});
    EXPECT_EQ(servidor.correos().size(), 1u);
    // The row keeps the date of the first notice; the failed attempt must not move it, or the
    // period would start again without a mail having gone out.
    EXPECT_EQ(finca->contar(QStringLiteral("CorreoEnviado"), QStringLiteral("Fecha LIKE '2024-03-10%'")), 1);
    EXPECT_EQ(textos().count(QStringLiteral("Correo de insumo por debajo del límite enviado satisfactoriamente")), 1)
        << qPrintable(textos().join(u'|'));
    // Both exits are stored, so an error in the notice doesn't undo the exit that set it off.
    EXPECT_EQ(finca->contar(QStringLiteral("SalidasKardex"), QStringLiteral("IDElemento = 7")), 2);
}

TEST_F(AvisoPorExistencia, UnLoginRechazadoSeDiceYQuedaSinEnviar)
{
    // Only the farm's setting changes; the server still expects kClave, so the log-in is refused.
    parametro(QStringLiteral("PasswordCorreoInsumo"), QStringLiteral("otra"));
    ASSERT_TRUE(sacar(8));
    EXPECT_TRUE(servidor.correos().empty());
    EXPECT_EQ(servidor.loginsRechazados(), 1);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Hubo un error al intentar enviar el correo de insumo por debajo "
                                                   "de límite.\r\n\r\nError en la el nombre de usuario, o en el "
                                                   "password ")});
    // The row is written even though the send failed, with Enviado at 0. That is what
    // EnviarCorreosNoEnviados later looks for.
    EXPECT_EQ(finca->contar(QStringLiteral("CorreoEnviado"), QStringLiteral("IDLimiteElemento = 2 AND Enviado = 0")),
              1);
    // The password is never shown nor kept in the error log.
    EXPECT_FALSE(textos().join(u' ').contains(QStringLiteral("otra")));
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroErrores"), QStringLiteral("Descripcion LIKE '%otra%'")), 0);
}

// A server that refuses the message (here one of its recipients) is told
// in the sender's fixed words, as a refused log-in is.
TEST_F(AvisoPorExistencia, UnMensajeRechazadoSeDiceYQuedaSinEnviar)
{
    // The first address is accepted and the second refused. The message must then reach nobody, as
    // half a delivery could not be told apart in the single Enviado flag.
    servidor.rechazarDestino(QStringLiteral("luis@finca.test"));
    ASSERT_TRUE(sacar(8));
    EXPECT_TRUE(servidor.correos().empty());
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Hubo un error al intentar enviar el correo de insumo por debajo "
                                                   "de límite.\r\n\r\nError en la el nombre de usuario, o en el "
                                                   "password ")})
        << qPrintable(textos().join(u'|'));
    EXPECT_EQ(finca->contar(QStringLiteral("CorreoEnviado"), QStringLiteral("IDLimiteElemento = 2 AND Enviado = 0")),
              1);
}

TEST_F(AvisoPorExistencia, LosAvisosNoEnviadosSeReintentan)
{
    parametro(QStringLiteral("PasswordCorreoInsumo"), QStringLiteral("otra"));
    ASSERT_TRUE(sacar(8));
    ASSERT_EQ(finca->contar(QStringLiteral("CorreoEnviado"), QStringLiteral("Enviado = 0")), 1);
    // With the password restored, the resend can log in. The dialog texts are cleared next, so the
    // empty list checked below speaks of the resend alone.
    parametro(QStringLiteral("PasswordCorreoInsumo"), kClave);
    dialogos.limpiar();
    CKardexSalida(c()).EnviarCorreosNoEnviados();
    EXPECT_EQ(servidor.correos().size(), 1u);
    // A resend is silent when it works, unlike the notice sent right after an exit, which shows a
    // box.
    EXPECT_TRUE(textos().isEmpty());
    // The stored row is changed from unsent to sent; no second row is added.
    EXPECT_EQ(finca->contar(QStringLiteral("CorreoEnviado")), 1);
    EXPECT_EQ(finca->contar(QStringLiteral("CorreoEnviado"), QStringLiteral("Enviado <> 0")), 1);
}

// A notice that goes out on a resend marks every notice of its limit and
// day as sent, the ones already sent on that day too (their stamp moves).
TEST_F(AvisoPorExistencia, ElReenvioMarcaTodosLosAvisosDelLimiteYDia)
{
    // The failed notice is dated 1 March so that the resend, on 10 March, leaves a different day
    // in Modificado.
    dia("2024-03-01");
    parametro(QStringLiteral("PasswordCorreoInsumo"), QStringLiteral("otra"));
    ASSERT_TRUE(sacar(8));
    ASSERT_EQ(finca->contar(QStringLiteral("CorreoEnviado"), QStringLiteral("IDLimiteElemento = 2 AND Enviado = 0")), 1);
    // Two notices already sent for the same limit: one on the same day as the failed one, which
    // the resend will restamp, and one from 20 February, which it must leave alone.
    finca->ejecutar(QStringLiteral("INSERT INTO CorreoEnviado (IDLimiteElemento, Fecha, Enviado, TipoCorreo, Modificado) "
                                   "VALUES (2, '2024-03-01', -1, 0, '2024-03-01 08:00:00'), "
                                   "(2, '2024-02-20', -1, 0, '2024-02-20 08:00:00')"));
    dia("2024-03-10");
    parametro(QStringLiteral("PasswordCorreoInsumo"), kClave);
    dialogos.limpiar();
    CKardexSalida(c()).EnviarCorreosNoEnviados();
    ASSERT_EQ(servidor.correos().size(), 1u);
    EXPECT_EQ(finca->contar(QStringLiteral("CorreoEnviado"), QStringLiteral("Enviado = 0")), 0);
    // Two rows: the failed notice and the one already sent that day. Fecha stays at 1 March in
    // both, so the resend moves the stamp and not the notice's date.
    EXPECT_EQ(finca->contar(QStringLiteral("CorreoEnviado"),
                            QStringLiteral("substr(Fecha, 1, 10) = '2024-03-01' AND Modificado LIKE '2024-03-10%'")),
              2);
    EXPECT_EQ(finca->contar(QStringLiteral("CorreoEnviado"), QStringLiteral("Modificado = '2024-02-20 08:00:00'")), 1);
}

TEST_F(AvisoPorExistencia, UnCertificadoQueNoEsDeConfianzaNoEnvia)
{
    // Without the test certificate the TLS check fails before any log-in, and the exit must still
    // succeed.
    clsCDOmail::setArchivoCertificadosPorDefecto(QString());  // the system's authorities do not know it
    ASSERT_TRUE(sacar(8));
    EXPECT_TRUE(servidor.correos().empty());
    ASSERT_EQ(textos().size(), 1);
    EXPECT_TRUE(textos()[0].startsWith(QStringLiteral("Hubo un error")));
}

// Wraps the exit in an outer transaction to show that the mail waits for the outermost commit and
// is dropped on a rollback.
TEST_F(AvisoPorExistencia, SoloTrasConfirmarLaSalida)
{
    {
        db::Transaction t(c().shared_from_this());
        ASSERT_TRUE(sacar(8));
        EXPECT_TRUE(servidor.correos().empty());  // the file is still locked by the exit
        // The rollback takes the waiting notice with it: no mail, no text and no exit row remain.
        // A mail already sent could not be taken back.
        t.rollback();
    }
    EXPECT_TRUE(servidor.correos().empty());
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(finca->contar(QStringLiteral("SalidasKardex")), 0);
    {
        db::Transaction t(c().shared_from_this());
        ASSERT_TRUE(sacar(8));
        EXPECT_TRUE(servidor.correos().empty());
        // The commit itself sets off the send; no further call is made before the server is asked
        // for its mails.
        t.commit();
    }
    EXPECT_EQ(servidor.correos().size(), 1u);
}

// Walks through the checks in their order by putting one right at a time: the port, the
// attachment, the host name, and last the connection itself.
TEST(clsCDOmail, ComprobacionesAntesDeConectar)
{
    clsCDOmail m;
    m.servidor = QStringLiteral("127.0.0.1");
    // A port that isn't a number counts as no port given, so the message is that of a missing port
    // and not of a wrong one.
    m.puerto = QStringLiteral("no");
    EXPECT_FALSE(m.Enviar_Backup());
    EXPECT_EQ(m.NumeroError, clsCDOmail::kSinPuerto);
    EXPECT_EQ(m.Error, QStringLiteral("No se ha indicado el puerto del servidor"));
    // With a numeric port the next check is reached, and the missing attachment stops the send
    // before any connection.
    m.puerto = QStringLiteral("465");
    m.Adjunto = QStringLiteral("/no/existe.txt");
    EXPECT_FALSE(m.Enviar_Backup());
    EXPECT_EQ(m.NumeroError, clsCDOmail::kSinAdjunto);
    EXPECT_EQ(m.Error, QStringLiteral("No se ha encontrado el archivo en la siguiente ruta: /no/existe.txt"));
    // Has to be emptied, or the attachment check would keep answering before the host name is
    // looked at.
    m.Adjunto.clear();
    m.servidor = QStringLiteral("127.0.0.1/otra@ruta");  // a host name only
    EXPECT_FALSE(m.Enviar_Backup());
    EXPECT_EQ(m.NumeroError, clsCDOmail::kServidorIncorrecto);
    m.servidor = QStringLiteral("127.0.0.1");
    m.puerto = 1;  // nothing listens there
    // A refused connection and a bad host name share one error number, so the caller can't tell
    // them apart by it.
    EXPECT_FALSE(m.Enviar_Backup());
    EXPECT_EQ(m.NumeroError, clsCDOmail::kServidorIncorrecto);
    EXPECT_EQ(m.Error, QStringLiteral("Nombre del Servidor incorrecto o número de puerto incorrecto"));
}

// A port given as a number is given: one that names no port is a wrong
// port number, told as the send's, and a missing attachment still comes first.
TEST(clsCDOmail, UnPuertoNumericoFueraDeRangoEsPuertoIncorrecto)
{
    // Ports run up to 65535. 0 and 70000 fall outside the usable range, and 25.5 reads as a number
    // but names no port; unlike "no", none of them counts as missing.
    for (const QVariant& puerto : {QVariant(0), QVariant(QStringLiteral("70000")), QVariant(QStringLiteral(" 25.5 "))}) {
        clsCDOmail m;
        m.servidor = QStringLiteral("127.0.0.1");
        m.puerto = puerto;
        EXPECT_FALSE(m.Enviar_Backup());
        EXPECT_EQ(m.NumeroError, clsCDOmail::kServidorIncorrecto) << qPrintable(puerto.toString());
        EXPECT_EQ(m.Error, QStringLiteral("Nombre del Servidor incorrecto o número de puerto incorrecto"));
        // Set on the same object, whose port is still wrong: the answer changes to the missing
        // attachment, so that check runs before the port's range is judged.
        m.Adjunto = QStringLiteral("/no/existe.txt");
        EXPECT_FALSE(m.Enviar_Backup());
        EXPECT_EQ(m.NumeroError, clsCDOmail::kSinAdjunto) << qPrintable(puerto.toString());
    }
}

// A line break ends a mail header, so text after one in the sender or subject would be read as a
// header of its own.
TEST(clsCDOmail, UnAsuntoConSaltosNoAgregaCabeceras)
{
    clsCDOmail m;
    m.de = QStringLiteral("a@b.test\r\nBcc: x@y.test");
    m.Asunto = QStringLiteral("Hola\r\nBcc: x@y.test");
    // The message is composed without a server or a connection, so the raw bytes can be examined
    // directly.
    const QByteArray datos = m.ComponerMensaje();
    // The letters "Bcc:" may still appear inside a value; what must not appear is a line that
    // begins with them.
    EXPECT_FALSE(datos.contains("\r\nBcc:"));
}

}  // namespace
