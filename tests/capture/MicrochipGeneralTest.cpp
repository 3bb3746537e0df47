// The multi-event window with its reader header: the tag reader on port 7
// and the scale on port 8, both pseudo-terminals; boxes scripted.

#include "CapturaGridPrueba.h"

#include "support/LecturaRechazada.h"

#include "capture/frmAnimalLista.h"
#include "capture/frmMicrochipGeneral.h"
#include "core/ControlErrores.h"
#include "core/FarmHandles.h"
#include "core/grid/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QTimer>

#include <memory>

using namespace capturagrid;

namespace {

// Shown on two paths: when the reader sends INAC, and after Yes to the idle question in kInactivo.
// On both, OK tries to open the port again and Cancel closes the window. Texts are compared whole,
// so line breaks and spelling must match the window's exactly.
const QString kApagado = QStringLiteral("El lector de Microchip está apagado.\r\n\r\n"
                                        "Encíendalo, de Aceptar y espere unos segundos mientras se reestablece la comunicación.");
// The idle question. Yes leads on to kApagado; No runs the save and then closes the window, unless
// an animal is still pending.
const QString kInactivo = QStringLiteral("La conexión con el puerto se ha cerrado.\r\n¿Desea volver a conectar el lector?");
// Follows a refused save after No: the animal is still pending, so the window stays open and asks
// the user to save first.
const QString kNoGuardado = QStringLiteral("El registro actual no ha sido guardado. Guardelo y cierre el formulario.");

// Lucera (30, chip ...001) weighed 40 kg ten days ago; Rosa (31, ...002);
// Ida (60, ...006) left the farm; Nieve (32) has no chip.
class MicrochipGeneralTest : public CapturaGridTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the parameter and the rows below go into the data it
        // prepares. A failed ASSERT here is fatal, and googletest then skips the test body.
        CapturaGridTest::SetUp();
        ASSERT_TRUE(PuertosSerie::AsignarRuta(8, bascula.ruta()));
        parametro(QStringLiteral("PuertoBascula"), QStringLiteral("8"));
        sql("INSERT INTO Animales (IDAnimal, Nombre, Sexo, EsPajilla, Presente, Rep, Nacimiento, MotivoDeIngreso, "
            "FechaIngresoGranja) VALUES (32, 'Nieve', -1, 0, -1, 0, '2020-01-01', 1, '2020-01-01')");
        // The one weighing the tests start from. Counts of 2 further down are this row plus one
        // saved by the window, and the gains are measured from its 40 kg.
        sql("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (30, '2024-07-18', 40)");
        // Boxes recorded during set-up are dropped, so mostrados() starts empty for the test
        // itself.
        m_dialogos.limpiar();
    }
    void TearDown() override
    {
        // Port 8 is unmapped here because bascula, a member, is destroyed only after TearDown; the
        // number would otherwise still point at a pseudo-terminal that is gone.
        PuertosSerie::AsignarRuta(8, QString());
        CapturaGridTest::TearDown();
    }

    frmMicrochipGeneral* abrirVentana()
    {
        auto* w = abrir<frmMicrochipGeneral>();
        // EXPECT and not ASSERT: the fatal form returns void, which does not compile in a function
        // that returns a pointer.
        EXPECT_TRUE(w->lector().abierto());
        return w;
    }
    // A weight typed into the ticked weighing frame.
    static void pesar(frmMicrochipGeneral* w, const QString& kgs)
    {
        // click() toggles, so a second call on a ticked frame would untick it. It is also a real
        // click, which runs what the window hangs on the box, such as opening the scale.
        if (!w->chkActivarControlPeso->isChecked())
            w->chkActivarControlPeso->click();
        w->txtKgs->setText(kgs);
    }
    qint64 pesajes() { return cuenta("Pesajes"); }

    SimuladorLector bascula;
};

TEST_F(MicrochipGeneralTest, UnaEtiquetaEnDosPiezasYLaSiguienteGrabaElAnimalAnterior)
{
    auto* w = abrirVentana();
    EXPECT_TRUE(w->txtMicrochip->text().isEmpty());
    EXPECT_EQ(w->cboIdentifica, nullptr);

    // The 7 digits here and the 8 of the next piece make one 15-digit tag. The line end completes
    // it, and the window shows it as 3 digits, a space and 12 digits.
    sim.Enviar("9820000");
    EXPECT_TRUE(w->lblNombre->text().isEmpty()) << "half a tag looks nothing up";
    sim.Enviar("00000001\r\n");
    EXPECT_EQ(w->txtMicrochip->text(), QStringLiteral("982 000000000001"));
    EXPECT_EQ(w->lblNombre->text(), QStringLiteral("Lucera"));
    EXPECT_EQ(w->lblUltPesaje->text(), QStringLiteral("40.0"));
    // Reading a tag is enough to make the animal pending, before anything is typed. This flag is
    // what makes the next tag save first.
    EXPECT_TRUE(w->modulo().RegistroPendiente);
    EXPECT_TRUE(mostrados().isEmpty()) << mostrados().join(u'|').toStdString();

    pesar(w, QStringLiteral("45"));
    w->chkActivarCondicionCorporal->click();
    w->txtCondCorporal->setText(QStringLiteral("3.3"));
    // The next tag writes Lucera's frames unasked, then reads Rosa.
    sim.Enviar("982000000000002\r\n");
    // Both dates matter: this weighing falls on 2024-07-28, beside the seeded one of 2024-07-18,
    // so the query picks the day to get a single row.
    EXPECT_EQ(uno("SELECT Peso FROM Pesajes WHERE IDAnimal = 30 AND date(Fecha) = '2024-07-28'").toDouble(), 45.0);
    // The 3.3 typed is stored as 3.25, so the saved condition is not the text as typed. 3.25 is
    // the nearest quarter point.
    EXPECT_DOUBLE_EQ(uno("SELECT Condicion FROM CondicionCorporal WHERE IDAnimal = 30").toDouble(), 3.25);
    // The two labels speak of different animals after one tag: lblGrabar names the one just saved,
    // lblNombre the one just loaded.
    EXPECT_EQ(w->lblGrabar->text(), QStringLiteral("El animal Lucera fue grabado correctamente"));
    EXPECT_EQ(w->lblNombre->text(), QStringLiteral("Rosa"));
    EXPECT_EQ(w->txtMicrochip->text(), QStringLiteral("982 000000000002"));
    EXPECT_TRUE(w->txtKgs->text().isEmpty());
    EXPECT_TRUE(w->chkActivarControlPeso->isChecked()) << "the frames stay ticked for the next animal";
    EXPECT_TRUE(mostrados().isEmpty()) << mostrados().join(u'|').toStdString();

    // A line that is no code is dropped without a word; nothing is looked up.
    sim.Enviar("12345\r\n");
    EXPECT_EQ(w->txtMicrochip->text(), QStringLiteral("982 000000000002"));
    EXPECT_TRUE(mostrados().isEmpty()) << mostrados().join(u'|').toStdString();
    EXPECT_EQ(w->lblNombre->text(), QStringLiteral("Rosa"));

    // An animal that left: its box, and no animal on the window, so that
    // "Grabar" cannot write Rosa's frames under Ida's tag.
    w->chkActivarControlPeso->click();
    // Rosa is still pending, so the next tag saves her before it looks up Ida. With both frames
    // unticked that save has no weight or condition to take, and the only box left to expect is
    // Ida's.
    w->chkActivarCondicionCorporal->click();
    sim.Enviar("982000000000006\r\n");
    EXPECT_EQ(mostrados(),
              QStringList{QStringLiteral("El animal Ida no se encuentra en la finca. Presione Aceptar para seleccionar otra orejera.")});
    // -1 stands for no animal. Together with the cleared pending flag it shows that Rosa was let
    // go and not left behind under another tag.
    EXPECT_EQ(w->modulo().IDAnimalActual, -1);
    EXPECT_TRUE(w->lblNombre->text().isEmpty());
    EXPECT_FALSE(w->modulo().RegistroPendiente);
}

// The save comes before the look-up, and its refusal stops the tag there: Rosa's chip is neither
// shown nor kept for later, so it has to be read again.
TEST_F(MicrochipGeneralTest, UnGrabadoRechazadoConservaElAnimalYDescartaLaEtiqueta)
{
    auto* w = abrirVentana();
    sim.Enviar("982000000000001\r\n");
    ASSERT_EQ(w->lblNombre->text(), QStringLiteral("Lucera"));
    pesar(w, QStringLiteral("abc"));
    // Taken after the bad weight is typed and just before the tag arrives, so the comparison below
    // covers only what the refused save might write.
    const qint64 antes = escritos();
    sim.Enviar("982000000000002\r\n");
    // The heading gives the name in capitals, although the label shows Lucera, and the refused
    // field follows on its own line.
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("Errores al grabar el animal LUCERA\r\n\r\n"
                                                      "El valor del control de peso debe ser numérico\r\n")});
    EXPECT_EQ(w->lblNombre->text(), QStringLiteral("Lucera"));
    EXPECT_EQ(w->txtMicrochip->text(), QStringLiteral("982 000000000001"));
    EXPECT_EQ(w->txtKgs->text(), QStringLiteral("abc")) << "kept as typed";
    EXPECT_TRUE(w->modulo().RegistroPendiente);
    EXPECT_EQ(escritos(), antes);

    // Mended, the same tag again saves and reads.
    w->txtKgs->setText(QStringLiteral("44"));
    m_dialogos.limpiar();
    sim.Enviar("982000000000002\r\n");
    EXPECT_TRUE(mostrados().isEmpty()) << mostrados().join(u'|').toStdString();
    EXPECT_EQ(w->lblNombre->text(), QStringLiteral("Rosa"));
    // The seeded 40 kg and Lucera's 44 kg. Rosa is loaded but not yet saved, so she adds no row.
    EXPECT_EQ(pesajes(), 2);
}

TEST_F(MicrochipGeneralTest, ElLectorApagadoPideReconectarYAceptarVuelveAAbrirElPuerto)
{
    auto* w = abrirVentana();
    // Answers are queued before the data is sent, because the box opens and takes its answer while
    // the line is being handled, inside Enviar.
    m_dialogos.encolarRespuesta(Dialogos::vbOK);
    sim.Enviar("INAC\r\n", 200);
    // Fatal on a mismatch, since the next line takes front() of the messages, which has no meaning
    // on an empty list.
    ASSERT_EQ(mostrados(), QStringList{kApagado});
    EXPECT_EQ(m_dialogos.mensajes().front().titulo, QStringLiteral("Conexión cerrada con lector"));
    EXPECT_TRUE(w->lector().abierto());
    sim.Enviar("982000000000002\r\n");
    EXPECT_EQ(w->lblNombre->text(), QStringLiteral("Rosa"));

    // Cancel closes the window, saving the pending animal first.
    QPointer<QWidget> vigilada(w);
    pesar(w, QStringLiteral("50"));
    m_dialogos.limpiar();
    m_dialogos.encolarRespuesta(Dialogos::vbCancel);
    // Lower case this time: the reader's word is recognised in either case.
    sim.Enviar("inac\r\n", 200);
    EXPECT_TRUE(SimuladorLector::EsperarA([&] { return vigilada.isNull() || !vigilada->isVisible(); }));
    EXPECT_EQ(mostrados(), QStringList{kApagado});
    // Rosa's 50 kg reach the table although the user answered Cancel, and with no box beyond
    // kApagado.
    EXPECT_EQ(uno("SELECT Peso FROM Pesajes WHERE IDAnimal = 31").toDouble(), 50.0);
}

// A port number with no device on this machine is a wrong port: the window
// says so in its own words and stays without a reader.
TEST_F(MicrochipGeneralTest, UnPuertoSinDispositivoEsUnPuertoErrado)
{
    PuertosSerie::AsignarRuta(7, QString());
    auto* w = abrir<frmMicrochipGeneral>();
    EXPECT_FALSE(w->lector().abierto());
    // It opens with its 18990 x 8775-twip client area.
    EXPECT_EQ(w->size(), QSize(Twips::toPixels(18990), Twips::toPixels(8775)).expandedTo(w->minimumSizeHint()));
    ASSERT_EQ(mostrados(), QStringList{QStringLiteral("Puerto del lector errado. Verificar el puerto.")});
    EXPECT_EQ(m_dialogos.mensajes().front().icono, int(Dialogos::vbInformation));
}

// Each reconnection that meets the missing device says so again before the
// reconnect message comes back; Cancel closes the window.
TEST_F(MicrochipGeneralTest, UnPuertoErradoSeDiceEnCadaIntentoDeReconectar)
{
    const QString errado = QStringLiteral("Puerto del lector errado. Verificar el puerto.");
    PuertosSerie::AsignarRuta(7, QString());
    // Set before the window opens, as the waiting time is already in its TiempoEsperaLector right
    // after opening.
    parametro(QStringLiteral("TiempoEsperaSensor"), QStringLiteral("1"));
    // One answer for each box, in order: OK to the wrong port on opening, Yes to the idle
    // question, OK to reconnect, OK to the wrong port again, and Cancel, which closes the window.
    for (const int r : {Dialogos::vbOK, Dialogos::vbYes, Dialogos::vbOK, Dialogos::vbOK, Dialogos::vbCancel})
        m_dialogos.encolarRespuesta(r);
    auto* w = abrir<frmMicrochipGeneral>();
    QPointer<QWidget> vigilada(w);
    // A short tick brings the idle question within the wait below. The count runs even though no
    // port was opened.
    w->lector().setIntervaloTick(40);
    SimuladorLector::EsperarA([&] { return vigilada.isNull() || !vigilada->isVisible(); }, 3000);
    EXPECT_EQ(mostrados(), (QStringList{errado, kInactivo, kApagado, errado, kApagado}));
    EXPECT_TRUE(vigilada.isNull() || !vigilada->isVisible());
}

// A port held by another program is the central handler's, under the
// opening: retry opens it again, once free.
TEST_F(MicrochipGeneralTest, UnPuertoEnUsoVaAlManejadorYReintentarLoAbre)
{
    QStringList atrapados;
    // Holds the reader's own pseudo-terminal open. QSerialPort takes a port exclusively, so the
    // window's first attempt to open it fails.
    auto otro = std::make_unique<QSerialPort>(sim.ruta());
    ASSERT_TRUE(otro->open(QIODevice::ReadOnly));
    // Runs while the error is being handled, before the retry. Letting go of the port here is what
    // allows the second attempt to succeed.
    ControlErrores::setObservador([&](long numero, const QString& procedimiento, const QString& modulo) {
        atrapados << QString::number(numero) + u' ' + modulo + u'.' + procedimiento;
        otro.reset();  // the other program lets go while the handler asks
    });
    m_dialogos.encolarRespuesta(Dialogos::vbRetry);
    auto* w = abrirVentana();
    // The observer refers to locals of this test, so it is taken out before they go out of scope.
    ControlErrores::setObservador({});
    // A single entry means one failed opening: the retry raised no second error.
    EXPECT_EQ(atrapados, QStringList{QStringLiteral("8005 frmMicrochipGeneral.InicializarComm")});
    EXPECT_TRUE(w->lector().abierto());
    // The handler's own box may be in the list, so only texts with the window's wording for a
    // failed opening are ruled out.
    for (const QString& t : mostrados())
        EXPECT_FALSE(t.startsWith(QStringLiteral("No se pudo abrir el puerto"))) << t.toStdString();
}

// No to the idle question saves first and then looks at what is pending. A good save leaves
// nothing, so the window closes; a refused one leaves Lucera pending, so kNoGuardado appears and
// the window stays.
TEST_F(MicrochipGeneralTest, SinLecturasPreguntaYNoGrabaAntesDeCerrar)
{
    parametro(QStringLiteral("TiempoEsperaSensor"), QStringLiteral("1"));
    struct Caso {
        const char* nombre;
        QString kgs;
        QStringList mensajes;
        bool abierta;
        qint64 pesajes;
    };
    const std::vector<Caso> casos = {
        {"grabado: se cierra", QStringLiteral("45"), {kInactivo}, false, 2},
        {"rechazado: sigue abierta", QStringLiteral("abc"),
         {kInactivo,
          QStringLiteral("Errores al grabar el animal LUCERA\r\n\r\nEl valor del control de peso debe ser numérico\r\n"),
          kNoGuardado},
         true, 1},
    };
    for (const Caso& c : casos) {
        // Removes what the case before saved, so each case starts from the seeded weighing alone:
        // 2 rows after a good save, 1 after a refused one.
        sql("DELETE FROM Pesajes WHERE date(Fecha) = '2024-07-28'");
        auto* w = abrirVentana();
        EXPECT_EQ(w->modulo().TiempoEsperaLector, 1);
        sim.Enviar("982000000000001\r\n");
        ASSERT_EQ(w->lblNombre->text(), QStringLiteral("Lucera")) << c.nombre;
        pesar(w, c.kgs);
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(Dialogos::vbNo);
        QPointer<QWidget> vigilada(w);
        w->lector().setIntervaloTick(40);
        // The cases end differently: the first when the window goes, the second when its third
        // message is in, as that window stays open.
        SimuladorLector::EsperarA([&] { return !mostrados().isEmpty() && (vigilada.isNull() || !vigilada->isVisible() || mostrados().size() == c.mensajes.size()); }, 3000);
        SimuladorLector::Esperar(200);  // a stopped tick asks no more
        EXPECT_EQ(mostrados(), c.mensajes) << c.nombre;
        EXPECT_EQ(m_dialogos.mensajes().front().titulo, QStringLiteral("Puerto cerrado")) << c.nombre;
        EXPECT_EQ(!vigilada.isNull() && vigilada->isVisible(), c.abierta) << c.nombre;
        EXPECT_EQ(pesajes(), c.pesajes) << c.nombre;
        if (c.abierta) {
            // The next tag restarts the count: the window is listening again.
            w->chkActivarControlPeso->click();
            m_dialogos.limpiar();
            m_dialogos.encolarRespuesta(Dialogos::vbYes);
            m_dialogos.encolarRespuesta(Dialogos::vbOK);
            sim.Enviar("982000000000002\r\n");
            EXPECT_EQ(w->lblNombre->text(), QStringLiteral("Rosa"));
            EXPECT_TRUE(SimuladorLector::EsperarA([&] { return mostrados().size() >= 2; }, 3000))
                << mostrados().join(u'|').toStdString();
            // Stretches the tick once both boxes are seen, so the idle question does not come up
            // again with no answer queued. Only the first two messages are compared, in case
            // another had already slipped in.
            w->lector().setIntervaloTick(60000);
            EXPECT_EQ(mostrados().mid(0, 2), (QStringList{kInactivo, kApagado}));
            EXPECT_TRUE(w->lector().abierto()) << "Yes reconnects";
        }
    }
}

// Without any tag read, "No" still runs the save: its refusal is shown, and
// with nothing pending the window closes.
TEST_F(MicrochipGeneralTest, SinNingunaLecturaElNoDiceQueFaltaElAnimalYCierra)
{
    parametro(QStringLiteral("TiempoEsperaSensor"), QStringLiteral("1"));
    auto* w = abrirVentana();
    m_dialogos.limpiar();
    m_dialogos.encolarRespuesta(Dialogos::vbNo);
    QPointer<QWidget> vigilada(w);
    w->lector().setIntervaloTick(40);
    SimuladorLector::EsperarA([&] { return vigilada.isNull() || !vigilada->isVisible(); }, 3000);
    // The name in the heading is blank because no animal was loaded. The refusal does not keep the
    // window open here: that depends on a pending animal, not on whether the save succeeded.
    EXPECT_EQ(mostrados(), (QStringList{kInactivo, QStringLiteral("Errores al grabar el animal \r\n\r\n"
                                                                  "Debe seleccionar un animal para poder grabar.\r\n")}));
    EXPECT_TRUE(vigilada.isNull() || !vigilada->isVisible());
}

// Every box the window shows goes to the fixture's script; each notes
// whether the reader's idle timer was running while it was open.
class DialogosVigilados : public Dialogos::IDialogService {
public:
    DialogosVigilados(Dialogos::ScriptedDialogService& guion, const ConexionLector& lector) : m_guion(guion), m_lector(lector) {}
    // The timer is looked at before the call is passed on, which is the state the box opens in.
    // Once the script has answered, it would be too late to tell.
    int MsgBox(const Dialogos::Mensaje& m) override
    {
        if (m_lector.timerActivo())
            conTimer << m.texto;
        return m_guion.MsgBox(m);
    }
    std::optional<QString> InputBox(const QString& p, const QString& t, const QString& d) override { return m_guion.InputBox(p, t, d); }
    QString AbrirArchivo(const QString& t, const QString& c, const QString& f) override { return m_guion.AbrirArchivo(t, c, f); }
    QString GuardarArchivo(const QString& t, const QString& c, const QString& f, const QString& n,
                           const Dialogos::OpcionesGuardar& o = {}) override
    {
        return m_guion.GuardarArchivo(t, c, f, n, o);
    }
    // Texts of the boxes that opened with the timer running; an empty list is the result wanted.
    QStringList conTimer;

private:
    // Both are references and not owned: the script and the window's reader must be there whenever
    // a box is shown through this service.
    Dialogos::ScriptedDialogService& m_guion;
    const ConexionLector& m_lector;
};

// The idle question stops the timer before it asks: no tick runs while it,
// the save's boxes or the reconnection message are open. Yes starts it again
// once the port opens; No with a refused save leaves it stopped.
TEST_F(MicrochipGeneralTest, LaPreguntaDeEsperaParaElTimerAntesDePreguntar)
{
    parametro(QStringLiteral("TiempoEsperaSensor"), QStringLiteral("1"));
    struct Caso {
        const char* nombre;
        std::vector<int> respuestas;
        QStringList mensajes;
        bool timerAlFinal;
    };
    const std::vector<Caso> casos = {
        {"si y aceptar: reconecta", {Dialogos::vbYes, Dialogos::vbOK}, {kInactivo, kApagado}, true},
        {"no con grabado rechazado: en pausa",
         {Dialogos::vbNo},
         {kInactivo,
          QStringLiteral("Errores al grabar el animal LUCERA\r\n\r\nEl valor del control de peso debe ser numérico\r\n"),
          kNoGuardado},
         false},
    };
    // Both cases leave a weight that cannot be saved. Yes reconnects without saving, so it brings
    // no refusal; No runs the save and gets one.
    for (const Caso& c : casos) {
        auto* w = abrirVentana();
        sim.Enviar("982000000000001\r\n");
        ASSERT_EQ(w->lblNombre->text(), QStringLiteral("Lucera")) << c.nombre;
        pesar(w, QStringLiteral("abc"));
        m_dialogos.limpiar();
        for (const int r : c.respuestas)
            m_dialogos.encolarRespuesta(r);
        DialogosVigilados vigia(m_dialogos, w->lector());
        {
            // Installed for this block only, so the watching service is out of use before the
            // window, and the reader it refers to, are deleted at the end of the case.
            Dialogos::ServicioInstalado instalado(&vigia);
            w->lector().setIntervaloTick(40);
            EXPECT_TRUE(SimuladorLector::EsperarA([&] { return mostrados().size() >= c.mensajes.size(); }, 3000)) << c.nombre;
        }
        EXPECT_EQ(mostrados(), c.mensajes) << c.nombre;
        EXPECT_EQ(vigia.conTimer, QStringList{}) << c.nombre;
        EXPECT_EQ(w->lector().timerActivo(), c.timerAlFinal) << c.nombre;
        // Neither case closes its window, so it has to be deleted by hand.
        delete w;  // its port free for the next case's window
    }
}

TEST_F(MicrochipGeneralTest, UnChipDeNadieOfreceAsignarloYLoCargaAsignado)
{
    auto* w = abrirVentana();
    const QString oferta = QStringLiteral("El animal con microchip 982 000000000099 no se encuentra registrado. "
                                          "¿Desea asignar este microchip a algún animal de la finca?.");
    m_dialogos.encolarRespuesta(Dialogos::vbNo);
    sim.Enviar("982000000000099\r\n");
    EXPECT_EQ(mostrados(), QStringList{oferta});
    EXPECT_TRUE(w->lblNombre->text().isEmpty());
    EXPECT_FALSE(w->modulo().RegistroPendiente);

    // Yes, Nieve chosen, then "Cancelar": nothing assigned, and the list
    // stays as it was left for the next offer.
    m_dialogos.limpiar();
    m_dialogos.encolarRespuesta(Dialogos::vbYes);
    bool cancelada = false;
    // Scheduled before the tag is sent, because the list is modal and holds Enviar until it
    // closes. The timer fires inside the list's own event loop and works it from there.
    QTimer::singleShot(100, [&] {
        auto* d = qobject_cast<frmAnimalLista*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        // Shows that the list really opened. Without this flag, a list that did not appear would
        // leave the steps in this lambda unchecked.
        cancelada = true;
        d->cboIdentifica()->setCurrentIndex(d->cboIdentifica()->findText(QStringLiteral("Nieve")));
        auto* cancelar = d->findChild<QPushButton*>(QStringLiteral("cmdCancelar"));
        ASSERT_NE(cancelar, nullptr);
        cancelar->click();
    });
    sim.Enviar("982000000000099\r\n", 400);
    EXPECT_TRUE(cancelada);
    EXPECT_EQ(mostrados(),
              (QStringList{oferta, QStringLiteral("No se pudo asignar el microchip. Intente leer de nuevo el microchip.")}));
    // Still null, so choosing Nieve in the list writes nothing by itself; only assigning does.
    EXPECT_TRUE(uno("SELECT NumeroMicrochip FROM Animales WHERE IDAnimal = 32").isNull());

    // Yes: the same list, Nieve still chosen, and Nieve loaded by her new chip.
    m_dialogos.limpiar();
    m_dialogos.encolarRespuesta(Dialogos::vbYes);
    bool vista = false;
    QTimer::singleShot(100, [&] {
        auto* d = qobject_cast<frmAnimalLista*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        vista = true;
        EXPECT_EQ(d->Microchip(), QStringLiteral("982 000000000099"));
        EXPECT_EQ(d->cboIdentifica()->currentText(), QStringLiteral("Nieve"));
        // The list is closed on either branch. Left open, it would hold the test, and assigning
        // without Nieve chosen could give the chip to another animal.
        if (d->cboIdentifica()->currentText() != QStringLiteral("Nieve"))
            d->reject();  // a fresh list: nothing to assign
        else
            d->cmdAsignar_Click();
    });
    sim.Enviar("982000000000099\r\n", 400);
    EXPECT_TRUE(vista);
    EXPECT_EQ(mostrados(), QStringList{oferta});
    EXPECT_EQ(w->lblNombre->text(), QStringLiteral("Nieve"));
    EXPECT_EQ(uno("SELECT NumeroMicrochip FROM Animales WHERE IDAnimal = 32").toString(), QStringLiteral("982 000000000099"));
    EXPECT_TRUE(w->modulo().RegistroPendiente);
}

// A chip whose look-up fails is no unregistered chip: whatever the handler
// answers, no offer to give it to another animal, and nothing loads.
TEST_F(MicrochipGeneralTest, UnaBusquedaDelChipQueFallaNoOfreceAsignarlo)
{
    auto* w = abrirVentana();
    // Two ways out of the handler's box that do not retry. Neither may be taken to mean that the
    // chip belongs to nobody.
    for (const int respuesta : {int(Dialogos::vbAbort), int(Dialogos::vbIgnore)}) {
        SCOPED_TRACE(respuesta);
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(respuesta);
        QStringList informados;
        bool lista = false;
        // Fires while Enviar is still waiting, 300 against 400. If the list did open, it is noted
        // and closed so that the test can go on to fail instead of hanging.
        QTimer::singleShot(300, [&] {
            if (auto* d = qobject_cast<frmAnimalLista*>(QApplication::activeModalWidget())) {
                lista = true;
                d->reject();
            }
        });
        {
            // Reads of Animales are refused only while this object lives. Its reports are copied
            // out before the block ends, and the count further down needs the table readable
            // again.
            fincaprueba::LecturaRechazada rechazo(*FarmHandles::connection()->connection(), QStringLiteral("Animales"));
            sim.Enviar("982000000000001\r\n", 400);
            informados = rechazo.informados;
        }
        ASSERT_FALSE(informados.isEmpty());
        EXPECT_EQ(informados.front(), QStringLiteral("CAnimal.BuscarAnimalChip"));
        for (const QString& t : mostrados())
            EXPECT_FALSE(t.contains(QStringLiteral("no se encuentra registrado"))) << t.toStdString();
        EXPECT_FALSE(lista);
        EXPECT_TRUE(w->lblNombre->text().isEmpty());
        EXPECT_FALSE(w->modulo().RegistroPendiente);
        // The chip is still on exactly one animal, neither lost nor given twice.
        EXPECT_EQ(uno("SELECT COUNT(*) FROM Animales WHERE NumeroMicrochip = '982 000000000001'").toInt(), 1);
    }
}

TEST_F(MicrochipGeneralTest, LaBasculaLlenaElPesoYMuestraLaGanancia)
{
    auto* w = abrirVentana();
    sim.Enviar("982000000000001\r\n");
    ASSERT_EQ(w->lblNombre->text(), QStringLiteral("Lucera"));
    EXPECT_FALSE(w->bascula().abierta()) << "the scale opens with the weighing box";
    w->chkActivarControlPeso->click();
    ASSERT_TRUE(w->bascula().abierta());
    // The comma groups thousands and is dropped. The gain is per day since the last weighing:
    // (1025.5 - 40) / 10 days = 98.55.
    bascula.Enviar("1,025.5\r\n");
    EXPECT_EQ(w->txtKgs->text(), QStringLiteral("1025.5"));
    EXPECT_EQ(w->lblGDPActual->text(), QStringLiteral("98.55"));
    // What is no number still shows in the weight box, which does not take it.
    bascula.Enviar("30 kg\r\n");
    EXPECT_EQ(w->txtKgs->text(), QStringLiteral("30 kg"));
    // The gain still belongs to the 1025.5 before it, as a text that is no number does not
    // recalculate it.
    EXPECT_EQ(w->lblGDPActual->text(), QStringLiteral("98.55"));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblEstado")), nullptr);
    EXPECT_TRUE(mostrados().isEmpty()) << mostrados().join(u'|').toStdString();
}

// A scale port with no device: the weighing box opens nothing, says nothing,
// and the weight is typed.
TEST_F(MicrochipGeneralTest, UnaBasculaQueNoAbreCallaYElPesoSeEscribe)
{
    PuertosSerie::AsignarRuta(8, QString());
    auto* w = abrirVentana();
    sim.Enviar("982000000000001\r\n");
    ASSERT_EQ(w->lblNombre->text(), QStringLiteral("Lucera"));
    w->chkActivarControlPeso->click();
    EXPECT_FALSE(w->bascula().abierta());
    EXPECT_TRUE(mostrados().isEmpty()) << mostrados().join(u'|').toStdString();
    w->txtKgs->setText(QStringLiteral("45"));
    // Typing works out the gain just as the scale does: (45 - 40) / 10 days = 0.5.
    EXPECT_EQ(w->lblGDPActual->text(), QStringLiteral("0.5"));
}

// Each field under its own caption; the preventive lines under one row of
// headings.
TEST_F(MicrochipGeneralTest, CadaCampoLlevaSuTitulo)
{
    auto* w = abrirVentana();
    // Finds the caption through the form layout that holds the field. A field outside such a
    // layout, or without a label, gives an empty text, so it fails the comparison by name and does
    // not crash.
    const auto titulo = [](QWidget* campo) -> QString {
        auto* forma = qobject_cast<QFormLayout*>(campo->parentWidget()->layout());
        auto* etiqueta = forma ? qobject_cast<QLabel*>(forma->labelForField(campo)) : nullptr;
        return etiqueta ? etiqueta->text() : QString();
    };
    const std::pair<QWidget*, const char*> casos[] = {
        {w->cboTipoParto, "Tipo Parto"},
        {w->lblIdsCrias, "IDs Crías"},
        {w->txtLitrosSecado, "Litros"},
        {w->txtCondCorpSecado, "Cond. Corp."},
        {w->cboTipoDestete, "Tipo de destete"},
        {w->txtKgsDestete, "Peso al destete"},
        {w->cboDiagnostico, "Diagnóstico"},
        {w->cboTratamientoCurativa, "Tratamiento"},
        {w->cboCuentaCurativa, "Cuenta"},
        {w->txtValorCurativa0, "Cantidad"},
        {w->cboDiagnostico1, "Diagnóstico "},
        {w->cboTratamientoCurativa1, "Tratamiento "},
        {w->cboCuentaCurativa1, "Cuenta"},
        {w->txtValorCurativa1, "Cantidad"},
    };
    // The comparison is exact, down to the space that ends the second diagnosis and treatment
    // captions.
    for (const auto& [campo, esperado] : casos)
        EXPECT_EQ(titulo(campo).toStdString(), std::string(esperado)) << campo->objectName().toStdString();

    QGridLayout* rejilla = w->fraPreventiva->findChild<QGridLayout*>();
    ASSERT_NE(rejilla, nullptr);
    QStringList encabezados;
    // Row 0 holds the headings, which is why the four treatment lines below are looked up at fila
    // + 1.
    for (int col = 0; col < 3; ++col)
        encabezados << qobject_cast<QLabel*>(rejilla->itemAtPosition(0, col)->widget())->text();
    EXPECT_EQ(encabezados, (QStringList{QStringLiteral("Tratamientos"), QStringLiteral("Cantidad"), QStringLiteral("Cuenta")}));
    // Compared by pointer, so a box of the right kind in the wrong row or column still fails. Each
    // row reads treatment, amount, account, in the order of the headings.
    const QWidget* lineas[][3] = {{w->cboTratamiento, w->txtValor, w->cboCuentaPreventiva},
                                  {w->cboTrata1, w->txtValor1, w->cboCuentaPreventiva1},
                                  {w->cboTrata2, w->txtValor2, w->cboCuentaPreventiva2},
                                  {w->cboTrata3, w->txtValor3, w->cboCuentaPreventiva3}};
    for (int fila = 0; fila < 4; ++fila)
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(rejilla->itemAtPosition(fila + 1, col)->widget(), lineas[fila][col]) << fila << "," << col;
}

}  // namespace
