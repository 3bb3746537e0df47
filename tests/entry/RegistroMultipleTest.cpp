// The multi-event save run over a farm file: every ticked frame checked
// first with all problems in one box, then every ticked frame written in
// one transaction; and the weighing and body-condition frames' rules.

#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/TrampaEscuchada.h"

#include "core/CLoginInterno.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/basDatos.h"
#include "core/basLoginInterno.h"
#include "core/db/DbError.h"
#include "entry/ReglasEntradaFila.h"
#include "entry/basRegistroMultiple.h"
#include "inventory/SalidaKardexEntrada.h"

#include <QDate>

#include <algorithm>
#include <csignal>
#include <functional>
#include <optional>
#include <tuple>

#include <sys/wait.h>
#include <unistd.h>

using namespace fincaprueba;
using registromultiple::Marco;
using registromultiple::MarcosRegistro;

namespace {

// The number 10 is also written as plain text in expected rows further down: the ledger exits are
// compared with lines such as "40 3 2 10 ana", whose fourth value is the animal. A change here has
// to be carried into those strings. Animal 11 is stored with the name "A11", which the birth
// check's case of a repeated young's name relies on.
constexpr qint32 kOveja = 10, kMacho = 11;
// Event date of nearly all the tests and the day the module takes as the current one: a frame
// dated one day later is refused as later than today. Much of the SQL repeats it as '2022-06-01',
// and the expected day counts (142 since the calving, 92 since the service, 31 since the weighing)
// are measured to it, so it cannot be moved alone.
const QDate kHoy(2022, 6, 1);

// Base fixture of the file's farm tests. It lays down one ewe with a calving, a service and a
// weighing, and one male, then builds the module on that farm's connection with the ewe already
// chosen. The tests tick and fill marcos, script the answers in dialogos, call GrabarRegistro or a
// single check, and then compare the boxes shown, the module's state and the rows in the farm
// file.
class RegistroMultipleTest : public FincaRegistros {
protected:
    // The base set-up goes first because it provides the farm that the inserts and the module
    // need. The three dates are the source of later figures: calving 10 January (142 days before 1
    // June), service 1 March (92 days), weighing 1 May at 40 kg (31 days). Changing one of them
    // moves the limits used in the weighing, pregnancy, birth and preload cases.
    void SetUp() override
    {
        FincaRegistros::SetUp();
        animal(kOveja, true);
        animal(kMacho, false);
        // The ewe gets a name of her own so that messages can be matched in full. They show it in
        // two forms: as stored in the check lines, and in capitals in the heading of the error
        // box.
        sql(QStringLiteral("UPDATE Animales SET Nombre = 'Oveja1' WHERE IDAnimal = ?"), {kOveja});
        parto(kOveja, 1, QDate(2022, 1, 10));
        servicio(kOveja, QDate(2022, 3, 1));
        pesaje(kOveja, QDate(2022, 5, 1), 40);
        // The module is made after the rows are in place and works on the farm's own connection,
        // so what a test counts through the farm is what the module has written.
        modulo = std::make_unique<basRegistroMultiple>(finca->conexion());
        // Number, name and pending mark are set by hand to the state a successful ObtenerAnimal
        // leaves, which spares each test the look-up. GrabarRegistro reads the animal from these
        // members and not from an argument.
        modulo->IDAnimalActual = kOveja;
        modulo->NombreAnimalActual = QStringLiteral("Oveja1");
        modulo->RegistroPendiente = true;
        marcos.fecha = kHoy;
    }
    void TearDown() override
    {
        // The module was built on the connection of the base fixture's farm, so it has to go
        // before the base tear-down. The test that kills a child process has already reset it by
        // then; resetting an empty unique_ptr does nothing.
        modulo.reset();
        FincaRegistros::TearDown();
    }
    // Texts of the boxes in the order shown since the last limpiar(), questions as well as error
    // boxes. Tests that check a second step in the same body call limpiar() in between, or look at
    // last(), so that the earlier boxes do not count.
    QStringList cajas() const { return dialogos.textosMostrados(); }
    // Counts the ewe's rows of the day in a table that has IDAnimal and Fecha. The first ten
    // characters are compared, so a row stored with a time of day counts too. The day comes from
    // the fixture's marcos, not from a frame set a test builds for itself; tests with their own
    // MarcosRegistro depend on marcos.fecha still being the same date.
    qint64 filasDelDia(const QString& tabla)
    {
        return cuenta(tabla, QStringLiteral("IDAnimal = ? AND substr(Fecha, 1, 10) = ?"), {kOveja, db::dateText(marcos.fecha)});
    }

    // Must stay declared ahead of instalado, which is given its address while the fixture is being
    // constructed. Members are destroyed in reverse order, so the scripted service also outlives
    // the installation that points to it.
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado{&dialogos};
    // Held by pointer because it can only be built once SetUp has a farm, and because it must be
    // possible to drop it before the farm is closed.
    std::unique_ptr<basRegistroMultiple> modulo;
    // The frame set handed to GrabarRegistro by reference. A successful save empties some of its
    // fields and keeps others, and a refused one leaves it as typed, so a test that saves twice
    // has to fill again what the first save took away.
    MarcosRegistro marcos;
};

// Heading of the box that gathers the check lines. The name appears in capitals although the
// animal is stored as "Oveja1", and an empty line separates the heading from the problems. It fits
// the ewe alone; tests with another animal, or with none, spell the heading out.
const QString kCabecera = QStringLiteral("Errores al grabar el animal OVEJA1\r\n\r\n");

// The traps the central handler hears while it lives, as "module.procedure".
struct TrampasOidas {
    // The observer captures this, so the object has to stay where it was built until its
    // destructor takes the observer away. The handler passes the procedure before the module,
    // while the text is put together as module first.
    TrampasOidas()
    {
        ControlErrores::setObservador(
            [this](long, const QString& procedimiento, const QString& modulo) { oidas << modulo + u'.' + procedimiento; });
    }
    // Clears the observer instead of restoring an earlier one. Two of these alive together would
    // therefore leave the outer one deaf once the inner one ends; the tests keep one at a time.
    ~TrampasOidas() { ControlErrores::setObservador({}); }
    QStringList oidas;
};
// Taken from the handler's own constant, so a test can tell the handler's box from the box of
// check lines without repeating its wording.
const QString kCajaManejador = QString::fromUtf8(ControlErrores::kTextoCaja);

// With nothing ticked there is nothing to check or write, yet the run counts as a success: true is
// returned, the saved line is set and the pending mark is dropped. The animal number also goes
// back to 0, which is why tests that save again in the same body first set IDAnimalActual anew.
TEST_F(RegistroMultipleTest, NoFrameTickedSavesNothingAndShowsTheSavedLine)
{
    // Counted beforehand because the fixture already holds the weighing of 1 May; the table is
    // expected to be unchanged, not empty.
    const qint64 pesajes = cuenta(QStringLiteral("Pesajes"));
    EXPECT_TRUE(modulo->GrabarRegistro(marcos));
    EXPECT_TRUE(cajas().isEmpty());
    EXPECT_EQ(modulo->lblGrabar, QStringLiteral("El animal Oveja1 fue grabado correctamente"));
    EXPECT_FALSE(modulo->RegistroPendiente);
    EXPECT_EQ(modulo->IDAnimalActual, 0);
    EXPECT_EQ(cuenta(QStringLiteral("Pesajes")), pesajes);
}

// A missing animal ends the run before the frames are looked at. The date is set one day ahead and
// the weight to text, both of which would give lines of their own, and neither appears in the box.
// The line about the animal is not left behind in MensajesValidacion either.
TEST_F(RegistroMultipleTest, NoAnimalGivesTheOneLineBoxWhateverIsTicked)
{
    modulo->IDAnimalActual = 0;
    modulo->NombreAnimalActual.clear();
    marcos.fecha = kHoy.addDays(1);
    marcos.activar(Marco::ControlPeso);
    marcos.kgs = QStringLiteral("abc");
    EXPECT_FALSE(modulo->GrabarRegistro(marcos));
    // The name was cleared, so the heading ends in a blank right before its line break. The text
    // is compared whole, that blank included.
    EXPECT_EQ(cajas(), QStringList{QStringLiteral("Errores al grabar el animal \r\n\r\nDebe seleccionar un animal para poder grabar.\r\n")});
    EXPECT_TRUE(modulo->MensajesValidacion.isEmpty());
}

// Shows that a problem in one place does not stop the checks after it: the date, the weighing and
// the body condition each add a line, in that order, and a single box shows them together. Nothing
// may be written before this stage is over.
TEST_F(RegistroMultipleTest, EveryProblemOfEveryTickedFrameInOneBox)
{
    marcos.fecha = kHoy.addDays(1);
    marcos.activar(Marco::ControlPeso);
    marcos.kgs = QStringLiteral("abc");
    marcos.activar(Marco::CondicionCorporal);
    marcos.condCorporal = QStringLiteral("5.2");
    // An older saved line is put there on purpose. The refused run has to clear it, or the window
    // would go on saying that an animal was saved.
    modulo->lblGrabar = QStringLiteral("anterior");
    EXPECT_FALSE(modulo->GrabarRegistro(marcos));
    EXPECT_EQ(cajas(), QStringList{kCabecera + QStringLiteral("La fecha no puede ser posterior a la fecha actual\r\n"
                                                             "El valor del control de peso debe ser numérico\r\n"
                                                             "La Condición Corporal debe ser un valor entre 1 y 5.\r\n")});
    EXPECT_TRUE(modulo->lblGrabar.isEmpty());
    EXPECT_TRUE(modulo->RegistroPendiente);
    EXPECT_EQ(marcos.kgs, QStringLiteral("abc")) << "a refused save keeps the window as typed";
}

TEST_F(RegistroMultipleTest, GainQuestionAnsweredNoRefusesWithoutABox)
{
    // 40 kg on 1 May, 90 kg on 1 June: 1.6 kg a day.
    marcos.activar(Marco::ControlPeso);
    // The limit is strict and measured per day: (90 - 40) / 31 is about 1.61, above 1.5, so the
    // check asks. The condition of 3 in the other frame is valid, which makes its missing row
    // further down the proof that one refused frame holds back the whole run.
    marcos.kgs = QStringLiteral("90");
    marcos.activar(Marco::CondicionCorporal);
    marcos.condCorporal = QStringLiteral("3");
    dialogos.encolarRespuesta(Dialogos::vbNo);
    EXPECT_FALSE(modulo->GrabarRegistro(marcos));
    // One box means the question alone. Answering No refuses the frame without adding a line, and
    // with no lines there is no error box after it.
    ASSERT_EQ(cajas().size(), 1);
    // Start and end are compared separately because the date of the last weighing stands between
    // them, and this test does not fix how it is written.
    EXPECT_TRUE(cajas()[0].startsWith(QStringLiteral("El último pesaje fue de 40 Kg, el ")));
    EXPECT_TRUE(cajas()[0].endsWith(QStringLiteral(" y la ganancia de peso fue superior a 1.5, es correcto?")));
    EXPECT_EQ(filasDelDia(QStringLiteral("Pesajes")), 0);
    EXPECT_EQ(filasDelDia(QStringLiteral("CondicionCorporal")), 0);
    EXPECT_TRUE(modulo->RegistroPendiente);

    // Second attempt with the same, untouched frames. The earlier question is dropped from the
    // record first and the new answer is Yes; the weighing is then written, which shows that the
    // refusal kept everything needed for another try.
    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbYes);
    EXPECT_TRUE(modulo->GrabarRegistro(marcos));
    EXPECT_EQ(filasDelDia(QStringLiteral("Pesajes")), 1);
}

// Calls the weighing check directly, so its lines can be read from MensajesValidacion and no error
// box gets in the way; the only boxes counted are the gain questions. The limit follows from the
// fixture: 40 kg plus 31 days at 1.5 kg is 86.5 kg. That weight passes silently, while 86.6 gives
// 46.6 / 31, just over 1.5, and asks.
TEST_F(RegistroMultipleTest, WeighingCases)
{
    struct Caso {
        const char* kgs;
        bool mismoDia;  // a weighing already on the date
        QString lineas;
        int preguntas;
    };
    // Two pairs are easy to take for duplicates. "0" is caught as a text of its own, with the line
    // about a different value, while "0.0" gets as far as the numeric test and its line about
    // being greater than 0. An empty weight on a day that already has a weighing gives two lines,
    // so the search for a duplicate runs even when nothing was typed.
    const std::vector<Caso> casos{
        {"", false, QStringLiteral("Debe capturar el peso para continuar.\r\n"), 0},
        {"", true,
         QStringLiteral("Debe capturar el peso para continuar.\r\n"
                        "El animal tiene otro pesaje registrado en la fecha seleccionada.\r\n"),
         0},
        {"abc", false, QStringLiteral("El valor del control de peso debe ser numérico\r\n"), 0},
        {"0", false, QStringLiteral("Debe capturar un dato diferente en el control de peso\r\n"), 0},
        {"0.0", false, QStringLiteral("El peso debe ser mayor a 0\r\n"), 0},
        {"-3", false, QStringLiteral("El peso debe ser mayor a 0\r\n"), 0},
        {"86.5", false, {}, 0},  // exactly 1.5 a day asks nothing
        {"86.6", false, {}, 1},
        {"30", false, {}, 0},  // a loss asks nothing
        {"45", true, QStringLiteral("El animal tiene otro pesaje registrado en la fecha seleccionada.\r\n"), 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.kgs);
        dialogos.limpiar();
        // Removes the 41 kg row a former case may have left on the event date. The weighing of 1
        // May stays, because the gain is measured against it.
        sql(QStringLiteral("DELETE FROM Pesajes WHERE substr(Fecha, 1, 10) = '2022-06-01'"));
        if (c.mismoDia)
            pesaje(kOveja, kHoy, 41);
        MarcosRegistro m;
        m.fecha = kHoy;
        m.kgs = QString::fromUtf8(c.kgs);
        // A Yes is queued in each case, also where no question is expected. Whether it was needed
        // is read from the number of messages, not from the queue.
        dialogos.encolarRespuesta(Dialogos::vbYes);
        const bool pasa = modulo->ValidarControlPeso(QStringLiteral("Oveja1"), kOveja, kHoy, m);
        EXPECT_EQ(modulo->MensajesValidacion, c.lineas);
        // In these cases the check's result and its lines agree: it passes exactly when it has
        // added no line. A gain question answered No is the exception, tested separately.
        EXPECT_EQ(pasa, c.lineas.isEmpty());
        EXPECT_EQ(int(dialogos.mensajes().size()), c.preguntas);
        // The checks add to this text instead of replacing it, which is how one box can hold the
        // lines of several frames. A test that calls a check directly has to empty it before the
        // next call.
        modulo->MensajesValidacion.clear();
    }
}

// The weight is set to 0 and the row is left in place: a last weight of 0 counts as no weighing at
// all. Otherwise 300 kg over 31 days would be some 9.7 kg a day and would bring up the question.
TEST_F(RegistroMultipleTest, NoEarlierWeighingAsksNoGainQuestion)
{
    sql(QStringLiteral("UPDATE Pesajes SET Peso = 0"));
    MarcosRegistro m;
    m.kgs = QStringLiteral("300");
    EXPECT_TRUE(modulo->ValidarControlPeso(QStringLiteral("Oveja1"), kOveja, kHoy, m));
    EXPECT_TRUE(cajas().isEmpty());
}

TEST_F(RegistroMultipleTest, BodyConditionCases)
{
    struct Caso {
        const char* texto;
        const char* queda;  // the box after the check
        QString lineas;
    };
    // Spaces alone count as an empty box, with the line about capturing the score. A tab or a
    // no-break space is text that is not a number and gets the other line. Anyone replacing the
    // blank test with a general white-space trim would change the second and third case.
    const std::vector<Caso> casos{
        {"  ", "  ", QStringLiteral("Debe capturar la condición corporal para continuar.\r\n")},
        {"\t", "\t", QStringLiteral("La condición corporal debe ser un valor numérico\r\n")},
        {"\u00A0", "\u00A0", QStringLiteral("La condición corporal debe ser un valor numérico\r\n")},
        {"x", "x", QStringLiteral("La condición corporal debe ser un valor numérico\r\n")},
        {"5.2", "5.2", QStringLiteral("La Condición Corporal debe ser un valor entre 1 y 5.\r\n")},
        {"0.5", "0.5", QStringLiteral("La Condición Corporal debe ser un valor entre 1 y 5.\r\n")},
        {"1", "1", {}},
        {"5", "5", {}},
        {"3.3", "3.25", {}},
        {"3.4", "3.5", {}},
        {"3.125", "3.25", {}},
        {"3.999", "4", {}},
        {"4.99", "5", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        MarcosRegistro m;
        m.condCorporal = QString::fromUtf8(c.texto);
        // The frame set is passed so that the check can change it. The rounded text is therefore
        // read from m afterwards, not from a return value.
        EXPECT_EQ(modulo->ValidarCondicionCorporal(QStringLiteral("Oveja1"), kOveja, kHoy, m), c.lineas.isEmpty());
        EXPECT_EQ(modulo->MensajesValidacion, c.lineas);
        EXPECT_EQ(m.condCorporal, QString::fromUtf8(c.queda));
        modulo->MensajesValidacion.clear();
    }
}

// One save with two frames, followed through to the stored rows and to what stays on the window.
// 45.5 kg is only 5.5 kg over 31 days, so no question comes up and no answer needs to be queued.
TEST_F(RegistroMultipleTest, WeighingAndConditionSavedAndTheirFramesCleared)
{
    marcos.activar(Marco::ControlPeso);
    marcos.kgs = QStringLiteral("45.5");
    marcos.activar(Marco::CondicionCorporal);
    marcos.condCorporal = QStringLiteral("3.3");
    ASSERT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
    EXPECT_EQ(uno(QStringLiteral("SELECT Peso FROM Pesajes WHERE IDAnimal = ? AND substr(Fecha, 1, 10) = '2022-06-01'"), {kOveja})
                  .toDouble(),
              45.5);
    // The score typed in the other frame is not copied into the weighing row, whose own condition
    // stays 0. The two frames write to separate tables.
    EXPECT_EQ(uno(QStringLiteral("SELECT Condicion FROM Pesajes WHERE IDAnimal = ? AND substr(Fecha, 1, 10) = '2022-06-01'"),
                  {kOveja})
                  .toDouble(),
              0.0);
    // The typed 3.3 arrives as 3.25: the write uses the frame's text after the check has rounded
    // it, so the check has to run before the write.
    EXPECT_EQ(uno(QStringLiteral("SELECT Condicion FROM CondicionCorporal WHERE IDAnimal = ? AND substr(Fecha, 1, 10) = "
                                 "'2022-06-01'"),
                  {kOveja})
                  .toDouble(),
              3.25);
    // The row must carry an identifier of its own. Its value is new with each row, so the test
    // asks only that it is not empty.
    EXPECT_FALSE(uno(QStringLiteral("SELECT GuidPesaje FROM Pesajes WHERE IDAnimal = ? AND substr(Fecha, 1, 10) = '2022-06-01'"),
                     {kOveja})
                     .toString()
                     .isEmpty());
    // The typed values are emptied after the save, so they cannot be written for the next animal
    // by oversight, while the tick marks remain for a whole round of animals.
    EXPECT_TRUE(marcos.kgs.isEmpty());
    EXPECT_TRUE(marcos.condCorporal.isEmpty());
    EXPECT_TRUE(marcos.activo(Marco::ControlPeso)) << "the check boxes stay ticked for the next animal";

    // The same day again: both refused in one box.
    modulo->IDAnimalActual = kOveja;
    // Values have to be typed again because the save emptied both boxes. The ticks are still set,
    // so no call to activar is needed.
    marcos.kgs = QStringLiteral("46");
    marcos.condCorporal = QStringLiteral("3");
    EXPECT_FALSE(modulo->GrabarRegistro(marcos));
    // The heading still shows the ewe although the first save had set the animal number to 0: the
    // name survives a save and only the number had to be set again. Both duplicate tests report in
    // one box, in the order of the frames.
    EXPECT_EQ(cajas().last(), kCabecera + QStringLiteral("El animal tiene otro pesaje registrado en la fecha seleccionada.\r\n"
                                                        "El animal tiene otra condición corporal registrada en la fecha "
                                                        "seleccionada.\r\n"));
}

TEST_F(RegistroMultipleTest, AFailedWriteRollsBackTheWholeRunAndKeepsTheAnimalPending)
{
    // The trigger lets the weighing in and fails the insert that comes after it. In SQLite,
    // RAISE(ABORT) undoes the failing statement but leaves the transaction open, so the weighing
    // can only disappear if the module itself rolls the run back.
    sql(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON CondicionCorporal BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    marcos.activar(Marco::ControlPeso);
    marcos.kgs = QStringLiteral("45");
    marcos.activar(Marco::CondicionCorporal);
    marcos.condCorporal = QStringLiteral("3");
    // The failure goes to the central handler under the write that failed;
    // asked to retry, it leaves all the same (nothing was kept to write again).
    TrampasOidas trampas;
    dialogos.encolarRespuesta(Dialogos::vbRetry);
    EXPECT_FALSE(modulo->GrabarRegistro(marcos));
    EXPECT_EQ(filasDelDia(QStringLiteral("Pesajes")), 0) << "the weighing written before the failure is rolled back";
    EXPECT_EQ(filasDelDia(QStringLiteral("CondicionCorporal")), 0);
    // A single entry, although the answer was Retry: the write is not tried a second time. Here
    // the module part of the name is basRegistroMultiple, while the checks and other writes report
    // as frmDatosGeneral.
    EXPECT_EQ(trampas.oidas, QStringList{QStringLiteral("basRegistroMultiple.RegistrarCondicionCorporal")});
    // The handler's box is the only one shown. The box of check lines belongs to refusals found
    // before writing, and here the checks had passed.
    EXPECT_EQ(cajas(), QStringList{kCajaManejador});
    // State after a failed write: no saved line, the animal still pending under its number, and
    // the typed weight untouched. The user can repeat the save without entering anything again.
    EXPECT_TRUE(modulo->lblGrabar.isEmpty());
    EXPECT_TRUE(modulo->RegistroPendiente);
    EXPECT_EQ(modulo->IDAnimalActual, kOveja);
    EXPECT_EQ(marcos.kgs, QStringLiteral("45"));
    // SQLite answers with the single text "ok" when the file's structure is sound.
    EXPECT_EQ(uno(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// A frame's check whose read fails goes to the central handler under the
// check's own name; nothing is saved, whatever the answer.
// Each at the step of its own whose read failed.
TEST_F(RegistroMultipleTest, AFailedCheckGoesToTheHandlerUnderItsOwnNameAndSavesNothing)
{
    // Each entry ties a frame to a table its check reads, the name the handler must hear, and the
    // step reported at that read. The steps differ from check to check because they count
    // statements within each one. Adding or moving a numbered statement in a check changes the
    // figure here.
    const struct {
        Marco marco;
        const char* tabla;
        const char* oida;
        int paso;
    } casos[] = {{Marco::ControlPeso, "Pesajes", "frmDatosGeneral.ValidarControlPeso", 4},
                 {Marco::CondicionCorporal, "CondicionCorporal", "frmDatosGeneral.ValidarCondicionCorporal", 5},
                 {Marco::Potrero, "Pastoreo", "frmDatosGeneral.ValidarPotrero", 2},
                 {Marco::CambioGrupo, "Grupos", "frmDatosGeneral.ValidarCambioGrupo", 2},
                 {Marco::Salida, "SalidaAnimales", "frmDatosGeneral.ValidarSalida", 3},
                 {Marco::ControlLechero, "ControlLechero", "frmDatosGeneral.ValidarControlLechero", 2},
                 {Marco::Preventiva, "PreventivaAplicada", "frmDatosGeneral.ValidarPreventiva", 3},
                 {Marco::Curativa, "Curativa", "frmDatosGeneral.ValidarCurativa", 4}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        // Fields of all eight frames are filled the same way in each pass, and only the frame
        // under test is ticked. Its typed data thus get past the simple tests, and the check
        // reaches the refused read; what is filled in for unticked frames has no effect.
        MarcosRegistro m;
        m.fecha = kHoy;
        m.activar(c.marco);
        m.kgs = QStringLiteral("45");
        m.condCorporal = QStringLiteral("3");
        m.potreroDestino = 1;
        m.grupo = 7;
        m.ingresoGrupo = true;
        m.controlLechero = QStringLiteral("5");
        m.preventivas[0].tratamiento = 1;
        m.preventivas[0].valor = QStringLiteral("1");
        m.curativas[0].diagnostico = 1;
        m.curativas[0].valor = QStringLiteral("1");
        dialogos.limpiar();
        // Going on from the failure is the answer that comes closest to letting the save continue,
        // so it is the one used to show that nothing is saved all the same.
        dialogos.encolarRespuesta(Dialogos::vbIgnore);
        QList<int> pasos;
        const ControlErrores::RegistroWriter escritor = ControlErrores::registroWriter();
        // The handler's record writer is exchanged for one that only collects the step numbers.
        // The previous one is kept to be put back, because the setting is shared by the whole
        // program and would otherwise reach into later tests.
        ControlErrores::setRegistroWriter([&](const ControlErrores::RegistroError& r) {
            pasos << r.Paso;
            return true;
        });
        {
            // Lives in a block of its own so that the refusal has ended before the rows are
            // counted. In the first two cases the refused table is one of those counted below.
            fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QString::fromLatin1(c.tabla));
            EXPECT_FALSE(modulo->GrabarRegistro(m));
            EXPECT_EQ(rechazo.informados, QStringList{QString::fromLatin1(c.oida)});
        }
        // Put back while pasos still exists: the temporary writer holds a reference to that local
        // list, which ends with this pass of the loop.
        ControlErrores::setRegistroWriter(escritor);
        EXPECT_EQ(pasos, QList<int>{c.paso});
        EXPECT_EQ(filasDelDia(QStringLiteral("Pesajes")), 0);
        EXPECT_EQ(filasDelDia(QStringLiteral("CondicionCorporal")), 0);
        EXPECT_TRUE(modulo->RegistroPendiente);
    }
}

// The module keeps one mark of how far its last marking procedure got: the
// pregnancy preload leaves 52/53/56/57 by what it found, the weighing and
// drying-off writes 70 and 73-75. The service check and the writes tell
// the handler that mark as their step, each write under its own name.
TEST_F(RegistroMultipleTest, TheServiceCheckAndTheWriteRunReportTheModulesCurrentMark)
{
    // Template for the failing trigger: %1 is the event, INSERT or UPDATE, and %2 the table. The
    // trigger has one fixed name, so a case that needs it elsewhere has to drop the former one
    // first.
    const QString fallaAl = QStringLiteral("CREATE TRIGGER falla BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    struct Caso {
        const char* que;
        std::function<void()> preparar;
        Marco marco;
        const char* oida;
        int paso;
    };
    // The cases run on one farm and build on each other. The first uses the calving and service of
    // the fixture; the second removes the services; the third removes the calvings and adds an
    // older service; the fourth removes that too. The last three move the failing trigger from
    // table to table. Reordering them changes the steps found.
    const std::vector<Caso> casos{
        {"preload: calving and a service since", [] {}, Marco::CaloresServicios, "frmDatosGeneral.ValidarCaloresServicios",
         52},
        {"preload: calving, no service since", [&] { sql(QStringLiteral("DELETE FROM CaloresServicios")); },
         Marco::CaloresServicios, "frmDatosGeneral.ValidarCaloresServicios", 53},
        {"preload: no calving, a service",
         [&] {
             // Rows numbered 0 are kept: such a row is a placeholder and not a calving, as the
             // birth tests show for a new-born female.
             sql(QStringLiteral("DELETE FROM Partos WHERE IDParto > 0"));
             servicio(kOveja, QDate(2021, 12, 1));
         },
         Marco::CaloresServicios, "frmDatosGeneral.ValidarCaloresServicios", 56},
        {"preload: nothing at all", [&] { sql(QStringLiteral("DELETE FROM CaloresServicios")); },
         Marco::CaloresServicios, "frmDatosGeneral.ValidarCaloresServicios", 57},
        {"the weighing write", [&] { sql(fallaAl.arg(QStringLiteral("INSERT"), QStringLiteral("Pesajes"))); },
         Marco::ControlPeso, "frmDatosGeneral.RegistrarControlPeso", 70},
        {"the drying-off's new score",
         [&] {
             sql(QStringLiteral("DROP TRIGGER falla"));
             sql(fallaAl.arg(QStringLiteral("INSERT"), QStringLiteral("CondicionCorporal")));
         },
         Marco::Secado, "frmDatosGeneral.RegistrarSecado", 75},
        {"the drying-off's score of the day replaced",
         [&] {
             sql(QStringLiteral("DROP TRIGGER falla"));
             // A score for the day is put in before the trigger is made, so the drying-off has to
             // replace it by an UPDATE. That path is told as step 74, the insert of a new score as
             // step 75.
             sql(QStringLiteral("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion) VALUES (?, ?, 2)"),
                 {kOveja, db::dateText(kHoy)});
             sql(fallaAl.arg(QStringLiteral("UPDATE"), QStringLiteral("CondicionCorporal")));
         },
         Marco::Secado, "frmDatosGeneral.RegistrarSecado", 74},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        c.preparar();
        // Run first in each pass because it leaves the mark that the service check reports later.
        // Without this call the step in the first four cases would be whatever the previous pass
        // had left.
        modulo->PrecargarInformacion(kOveja, kHoy);
        // The step is read further down without a condition, so the log may hold only the row of
        // the coming failure.
        sql(QStringLiteral("DELETE FROM RegistroErrores"));
        MarcosRegistro m;
        m.fecha = kHoy;
        m.activar(c.marco);
        // Service type 4 is a heat and needs no sire, so the service frame has nothing to refuse
        // before it reaches the settings. The other values serve the weighing and drying-off
        // cases.
        m.tipoServicio = 4;
        m.kgs = QStringLiteral("45");
        m.litrosSecado = QStringLiteral("2");
        m.condCorpSecado = QStringLiteral("3");
        dialogos.limpiar();
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        QStringList oidas;
        // The service cases fail in a read during the check and are heard through the refused
        // read; the others fail in a write, through the trigger, and are heard by the observer.
        // Each branch sets up one listener only.
        if (c.marco == Marco::CaloresServicios) {
            // The check's own read of the farm's settings, past the record's checks.
            fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("ParametrosVarios"));
            EXPECT_FALSE(modulo->GrabarRegistro(m));
            oidas = rechazo.informados;
        } else {
            TrampasOidas trampas;
            EXPECT_FALSE(modulo->GrabarRegistro(m));
            oidas = trampas.oidas;
        }
        EXPECT_EQ(oidas, QStringList{QString::fromLatin1(c.oida)});
        // Unlike the test of the failed checks, this one leaves the handler's own record writer in
        // place and reads the step from the farm's error table.
        EXPECT_EQ(uno(QStringLiteral("SELECT Paso FROM RegistroErrores")).toInt(), c.paso);
        EXPECT_EQ(filasDelDia(QStringLiteral("Pesajes")), 0);
        EXPECT_EQ(filasDelDia(QStringLiteral("Secado")), 0);
    }
}

// A write that fails is told under its own name: the paddock move at the
// module's mark, a treatment line at step 0 (it numbers no steps).
TEST_F(RegistroMultipleTest, AFailedWriteIsToldUnderItsOwnName)
{
    const QString fallaAl = QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    // The animal stands in paddock 1 since January, so the move to paddock 2 passes its check and
    // the failure is reached in the write.
    sql(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (1, ?, '2022-01-01')"), {kOveja});
    const struct {
        const char* tabla;
        Marco marco;
        const char* oida;
        int paso;
    } casos[] = {{"Pastoreo", Marco::Potrero, "frmDatosGeneral.RegistrarCambioPotrero", 12},
                 {"PreventivaAplicada", Marco::Preventiva, "frmDatosGeneral.RegistrarPreventiva", 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        // Both cases use the same trigger name. IF EXISTS covers the first pass, where there is
        // none yet.
        sql(QStringLiteral("DROP TRIGGER IF EXISTS falla"));
        sql(fallaAl.arg(QString::fromLatin1(c.tabla)));
        sql(QStringLiteral("DELETE FROM RegistroErrores"));
        MarcosRegistro m;
        m.fecha = kHoy;
        m.activar(c.marco);
        m.potreroDestino = 2;
        m.preventivas[0].tratamiento = 1;
        m.preventivas[0].valor = QStringLiteral("1");
        // The mark is set by hand to tell the two writes apart: the paddock move reports this 12,
        // while the treatment line reports 0 although the module's mark stands at the same value.
        modulo->PasoActual = 12;
        dialogos.limpiar();
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        TrampasOidas trampas;
        EXPECT_FALSE(modulo->GrabarRegistro(m));
        EXPECT_EQ(trampas.oidas, QStringList{QString::fromLatin1(c.oida)});
        EXPECT_EQ(uno(QStringLiteral("SELECT Paso FROM RegistroErrores")).toInt(), c.paso);
    }
}

// Checks the days of gestation shown when an animal is loaded and the choice of estimate that goes
// with them. The days run from the latest service to the given date without a lower limit: a
// service on 1 July seen from 1 June gives -30. With a calving and no service after it the days
// are 0 and the choice changes to false.
TEST_F(RegistroMultipleTest, PreloadCountsTheLatestServiceEvenAfterTheDate)
{
    struct Caso {
        const char* que;
        std::function<void()> preparar;
        QDate fecha;
        int dias;
        bool primero;
    };
    // The preparations add up from case to case. 92 days run from 1 March, 182 from 1 December
    // 2021. In the third case the calving still stands and the services are gone; in the fourth
    // the calving goes as well and an old service counts again, because there is no calving left
    // to come after it.
    const std::vector<Caso> casos{
        {"service after the calving", [] {}, kHoy, 92, true},
        {"a later service counts, its days negative", [&] { servicio(kOveja, QDate(2022, 7, 1)); }, kHoy, -30, true},
        {"no service since the calving", [&] { sql(QStringLiteral("DELETE FROM CaloresServicios")); }, kHoy, 0, false},
        {"no calving, an old service", [&] {
             sql(QStringLiteral("DELETE FROM Partos WHERE IDParto > 0"));
             servicio(kOveja, QDate(2021, 12, 1));
         },
         kHoy, 182, true},
        {"nothing at all", [&] { sql(QStringLiteral("DELETE FROM CaloresServicios")); }, kHoy, 0, true},
    };
    // A service stored with its time of day later on the calving day lies
    // after the calving; one stored on the day alone does not.
    const auto servicioDelParto = [&](const char* fecha) {
        // Returns a function that runs later, inside the loop. It copies only the pointer, which
        // is sound here because the dates passed are string literals and live as long as the
        // program.
        return [this, fecha] {
            sql(QStringLiteral("DELETE FROM CaloresServicios"));
            sql(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDToro) VALUES (?, ?, -1, 0)"),
                {kOveja, QString::fromLatin1(fecha)});
        };
    };
    // Both services fall on 10 January, the calving day. Stamped 15:00 the service lies after the
    // calving stored without a time, and 142 days are counted; without a time the two are equal,
    // which does not count as after.
    const std::vector<Caso> delParto{
        {"a service with its time on the calving day", servicioDelParto("2022-01-10 15:00:00"), kHoy, 142, true},
        {"a service on the calving day alone", servicioDelParto("2022-01-10"), kHoy, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        c.preparar();
        const auto p = modulo->PrecargarInformacion(kOveja, c.fecha);
        EXPECT_EQ(p.diasGestacion, c.dias);
        EXPECT_EQ(p.estimadoPorPrimero, c.primero);
    }
    // Lays the calving down again, since a case of the first group deleted it. The two remaining
    // cases compare a service with exactly this calving.
    parto(kOveja, 1, QDate(2022, 1, 10));
    for (const Caso& c : delParto) {
        SCOPED_TRACE(c.que);
        c.preparar();
        const auto p = modulo->PrecargarInformacion(kOveja, c.fecha);
        EXPECT_EQ(p.diasGestacion, c.dias);
        EXPECT_EQ(p.estimadoPorPrimero, c.primero);
    }
}

TEST_F(RegistroMultipleTest, AFailedPreloadGoesToTheHandlerAtStepOneAndShowsNoDays)
{
    // Either of the two tables the preload reads may fail. In both cases the failure is told under
    // the preload's own name and the days come back as 0, so a failed read does not show a figure.
    for (const char* tabla : {"Partos", "CaloresServicios"}) {
        SCOPED_TRACE(tabla);
        dialogos.encolarRespuesta(Dialogos::vbIgnore);
        fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QString::fromLatin1(tabla));
        const auto p = modulo->PrecargarInformacion(kOveja, kHoy);
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmDatosGeneral.PrecargarInformacion")});
        EXPECT_EQ(p.diasGestacion, 0);
        // Both passes leave a row in the error table, so the latest one is taken by its rowid. The
        // refusal is still in force at this point but covers only the table under test.
        EXPECT_EQ(finca->conexion()->scalar(QStringLiteral("SELECT Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")).toInt(),
                  1);
    }
}

// Follows the look-up from the list to the panel, first for a female, then for a male, and last
// for an animal that has left. The same module is used throughout, so it also shows what one
// look-up must not leave behind for the next.
TEST_F(RegistroMultipleTest, LookUpFillsThePanelAndRefusesAnAbsentAnimal)
{
    const auto lista = modulo->LeeIdentificaciones();
    ASSERT_EQ(lista.size(), 3u);
    // The first entry is no animal: it carries number 0, and its leading blanks belong to the
    // text. The two animals of the fixture make up the rest of the three.
    EXPECT_EQ(lista[0].texto, QStringLiteral("       (Nuevo)"));
    EXPECT_EQ(lista[0].id, 0);
    EXPECT_EQ(lista[2].texto, QStringLiteral("Oveja1"));

    // Set to values a look-up would not leave, so that the number, name and pending mark checked
    // below must come from ObtenerAnimal and not from SetUp.
    modulo->IDAnimalActual = -1;
    modulo->RegistroPendiente = false;
    registromultiple::PanelAnimal panel;
    ASSERT_TRUE(modulo->ObtenerAnimal(kOveja, panel));
    EXPECT_EQ(modulo->IDAnimalActual, kOveja);
    EXPECT_EQ(modulo->NombreAnimalActual, QStringLiteral("Oveja1"));
    EXPECT_TRUE(modulo->RegistroPendiente);
    EXPECT_EQ(modulo->IDPartoActual, 1);
    EXPECT_EQ(panel.noParto, QStringLiteral("1"));
    // The panel holds text ready for display: dates as day/month/year and the weight with one
    // decimal, 40 as "40.0". The stored form is not visible here.
    EXPECT_EQ(panel.fechaUltParto, QStringLiteral("10/01/2022"));
    EXPECT_EQ(panel.fechaUltServicio, QStringLiteral("01/03/2022"));
    EXPECT_EQ(panel.ultPesaje, QStringLiteral("40.0"));
    EXPECT_EQ(panel.fechaUltPesaje, QStringLiteral("01/05/2022"));

    registromultiple::PanelAnimal macho;
    ASSERT_TRUE(modulo->ObtenerAnimal(kMacho, macho));
    // For a male the open days show "-1" and the calving fields stay empty. The current calving
    // number also returns to 0, or the ewe's calving would remain attached to the next animal.
    EXPECT_EQ(macho.diasAbiertos, QStringLiteral("-1"));
    EXPECT_TRUE(macho.noParto.isEmpty());
    EXPECT_EQ(modulo->IDPartoActual, 0);

    // An animal that is no longer present is refused with a message and drops the pending mark.
    // The panel passed in is not touched, so what was shown before remains; the list loses the
    // animal as well and goes from three entries to two.
    sql(QStringLiteral("UPDATE Animales SET Presente = 0 WHERE IDAnimal = ?"), {kOveja});
    EXPECT_FALSE(modulo->ObtenerAnimal(kOveja, macho));
    EXPECT_EQ(cajas(), QStringList{QStringLiteral(
                           "El animal Oveja1 no se encuentra en la finca. Presione Aceptar para seleccionar otra orejera.")});
    EXPECT_FALSE(modulo->RegistroPendiente);
    EXPECT_TRUE(macho.noParto.isEmpty()) << "the panel is left as it was";
    EXPECT_EQ(modulo->LeeIdentificaciones().size(), 2u);
}

// An unknown chip leads to a question, then to the window that assigns it, and then to loading the
// animal found. The module reaches that window through the asignarMicrochip callback, so the test
// can stand in for it with a lambda and control what it returns.
TEST_F(RegistroMultipleTest, UnknownChipOffersTheAssignment)
{
    registromultiple::PanelAnimal panel;
    modulo->RegistroPendiente = true;
    dialogos.encolarRespuesta(Dialogos::vbNo);
    // The line break after the digits is part of what the reader sends. Answering No must also
    // clear the pending mark, since no animal has been loaded.
    EXPECT_FALSE(modulo->ObtenerAnimalChip(QStringLiteral("982000123456789\r\n"), panel));
    EXPECT_FALSE(modulo->RegistroPendiente);
    ASSERT_EQ(cajas().size(), 1);
    EXPECT_TRUE(cajas()[0].endsWith(QStringLiteral(" no se encuentra registrado. ¿Desea asignar este microchip a algún animal de la finca?.")));

    // Yes, and the assignment gives the chip to Oveja1: loaded by the same chip.
    modulo->asignarMicrochip = [this](const QString& chip) {
        // The chip is stored in the form FormatearCodigoChip gives it. The look-up that follows
        // has to find the animal by the same chip, so the stored text must not be the raw reading.
        sql(QStringLiteral("UPDATE Animales SET NumeroMicrochip = ? WHERE IDAnimal = ?"), {basDatos::FormatearCodigoChip(chip), kOveja});
        return kOveja;
    };
    dialogos.encolarRespuesta(Dialogos::vbYes);
    EXPECT_TRUE(modulo->ObtenerAnimalChip(QStringLiteral("982000123456789"), panel));
    EXPECT_EQ(modulo->IDAnimalActual, kOveja);
    EXPECT_TRUE(modulo->RegistroPendiente);

    // Not assigned: the message, nothing loaded.
    modulo->asignarMicrochip = [](const QString&) { return 0; };
    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbYes);
    // A returned number of 0 means that no animal received the chip. The result is a message to
    // read the chip again, not a load of animal 0.
    EXPECT_FALSE(modulo->ObtenerAnimalChip(QStringLiteral("982000000000001"), panel));
    EXPECT_EQ(cajas().last(), QStringLiteral("No se pudo asignar el microchip. Intente leer de nuevo el microchip."));
}

// The reader's text as the port hands it over, in whatever pieces.
TEST_F(RegistroMultipleTest, IdleQuestionAfterTheLimit)
{
    // With a limit of 1 the first timer call already asks. No frame is ticked at this point, so
    // the save that follows the No succeeds without writing anything and the answer is to close.
    modulo->TiempoEsperaLector = 1;
    // Starts the count of idle ticks afresh. It is called again further down when the limit
    // changes, so that the ticks used up here do not count towards the new limit.
    modulo->ResetearTimer();
    // No: the pending animal is saved and the window closes.
    dialogos.encolarRespuesta(Dialogos::vbNo);
    EXPECT_EQ(modulo->tmrConexion_Timer(marcos), basRegistroMultiple::Espera::Cerrar);
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_EQ(dialogos.mensajes()[0].titulo, QStringLiteral("Puerto cerrado"));
    EXPECT_EQ(dialogos.mensajes()[0].texto,
              QStringLiteral("La conexión con el puerto se ha cerrado.\r\n¿Desea volver a conectar el lector?"));

    // No with a refused save: the window stays, with the message.
    modulo->IDAnimalActual = kOveja;
    // The earlier save had set the animal number to 0 and dropped the pending mark, so both are
    // restored. The weight of "abc" then makes the save fail, which turns the same No from closing
    // into pausing.
    modulo->RegistroPendiente = true;
    marcos.activar(Marco::ControlPeso);
    marcos.kgs = QStringLiteral("abc");
    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbNo);
    // Pausada keeps the window open because an animal would be lost otherwise. Only the last
    // message is compared: the box with the check lines comes before it.
    EXPECT_EQ(modulo->tmrConexion_Timer(marcos), basRegistroMultiple::Espera::Pausada);
    EXPECT_EQ(cajas().last(), QStringLiteral("El registro actual no ha sido guardado. Guardelo y cierre el formulario."));
    EXPECT_TRUE(modulo->RegistroPendiente);

    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbYes);
    // Yes does not save. It asks the caller to connect again and leaves ReconectarLector set.
    EXPECT_EQ(modulo->tmrConexion_Timer(marcos), basRegistroMultiple::Espera::Reconectar);
    EXPECT_TRUE(modulo->ReconectarLector);

    // No with no animal read: the save still runs, says so, and the window closes.
    modulo->ModoMicrochip = true;
    // In microchip mode -1 stands for no animal read so far. The save is still tried and its box
    // about the missing animal appears, but with nothing pending that refusal does not hold the
    // window open, unlike the refused save of a pending animal above.
    modulo->IDAnimalActual = -1;
    modulo->NombreAnimalActual.clear();
    modulo->RegistroPendiente = false;
    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbNo);
    EXPECT_EQ(modulo->tmrConexion_Timer(marcos), basRegistroMultiple::Espera::Cerrar);
    EXPECT_EQ(cajas(), (QStringList{QStringLiteral("La conexión con el puerto se ha cerrado.\r\n¿Desea volver a conectar el lector?"),
                                    QStringLiteral("Errores al grabar el animal \r\n\r\nDebe seleccionar un animal para poder grabar.\r\n")}));

    // No after the read animal was saved: it is not written a second time.
    modulo->IDAnimalActual = kOveja;
    modulo->NombreAnimalActual = QStringLiteral("Oveja1");
    modulo->RegistroPendiente = true;
    marcos.kgs = QStringLiteral("45");
    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbYes);  // the daily gain since the last weighing
    ASSERT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
    // In microchip mode the number of the saved animal is kept, whereas an ordinary save sets it
    // to 0. That makes a second write of the same animal possible, which the following lines rule
    // out.
    ASSERT_EQ(modulo->IDAnimalActual, kOveja);
    // The frame is ticked and filled again so that a repeated save would have something to show: a
    // further row or a refusal for the duplicate day. The expected result is the connection
    // question alone and an unchanged number of weighings.
    marcos.activar(Marco::ControlPeso);
    marcos.kgs = QStringLiteral("45");
    const qint64 pesajesGrabados = filasDelDia(QStringLiteral("Pesajes"));
    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbNo);
    EXPECT_EQ(modulo->tmrConexion_Timer(marcos), basRegistroMultiple::Espera::Cerrar);
    EXPECT_EQ(cajas().size(), 1);
    EXPECT_EQ(filasDelDia(QStringLiteral("Pesajes")), pesajesGrabados);
    modulo->ModoMicrochip = false;

    // A limit of 2 asks on the second tick; 0 never asks.
    modulo->TiempoEsperaLector = 2;
    modulo->ResetearTimer();
    dialogos.limpiar();
    EXPECT_EQ(modulo->tmrConexion_Timer(marcos), basRegistroMultiple::Espera::Sigue);
    EXPECT_TRUE(dialogos.mensajes().empty());
    modulo->TiempoEsperaLector = 0;
    // Five calls are more than any limit used in this test. A limit of 0 switches the question off
    // altogether and does not mean that it comes at once.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(modulo->tmrConexion_Timer(marcos), basRegistroMultiple::Espera::Sigue);
    EXPECT_TRUE(dialogos.mensajes().empty());

    // The waiting time falls back to 2 in three situations: no setting in the farm, a setting that
    // is not a number, and a read that fails. A valid "5" is taken as it is.
    EXPECT_EQ(modulo->BuscarTiempoEsperaLector(), 2);
    parametro(QStringLiteral("TiempoEsperaSensor"), QStringLiteral("5"));
    EXPECT_EQ(modulo->BuscarTiempoEsperaLector(), 5);
    parametro(QStringLiteral("TiempoEsperaSensor"), QStringLiteral("x"));
    EXPECT_EQ(modulo->BuscarTiempoEsperaLector(), 2);
    // A read that fails is the handler's; going on, the limit is 2.
    parametro(QStringLiteral("TiempoEsperaSensor"), QStringLiteral("5"));
    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    // Kept for the end of the test because the refusal stays in force until the object goes, and
    // the calls to parametro before it work on that table.
    fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("ParametrosVarios"));
    EXPECT_EQ(modulo->BuscarTiempoEsperaLector(), 2);
    EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmDatosGeneral.BuscarTiempoEsperaLector")});
}

// Oveja1's lactation began with a first milking on 15 January.
class LecheMultipleTest : public RegistroMultipleTest {
protected:
    // The base set-up comes first, as the ewe must exist. The first milking is what the milk check
    // asks for before anything else, so without this row each recording would stop at the window
    // for the first milking.
    void SetUp() override
    {
        RegistroMultipleTest::SetUp();
        leche(QDate(2022, 1, 15), 14, true);
    }
    // Adds one milk recording of the ewe. The mark for a first milking is stored as -1 for yes and
    // 0 for no, the form the module's queries and the clean-up statements of these tests rely on.
    void leche(const QDate& fecha, double litros, bool primero = false)
    {
        sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, ?, ?)"),
            {kOveja, fecha, litros, primero ? -1 : 0});
    }
};

// Two limits are tried at their edges. More than 20 litres asks: 20 does not, 20.5 does. More than
// half as much again as the last recording asks too: from 10 litres, 15 is exactly 50 % and
// passes, 15.5 asks. Even against the 14 litres of the first milking, 20.5 stays below half as
// much again, so its single question is the one about 20 litres.
TEST_F(LecheMultipleTest, MilkRecordingCases)
{
    struct Caso {
        const char* litros;
        double anterior;  // an earlier recording on 1 May; 0 none
        QString lineas;
        int preguntas;    // answered Yes
    };
    // An empty or blank box gives two lines, missing and not numeric, because the second test runs
    // regardless of the first. A tab counts as something typed and gives only the second line.
    const std::vector<Caso> casos{
        {"20", 0, {}, 0},
        {"20.5", 0, {}, 1},
        {"0", 0, QStringLiteral("La cantidad de leche debe ser mayor a 0.\r\n"), 0},
        {"-1", 0, QStringLiteral("La cantidad de leche debe ser mayor a 0.\r\n"), 0},
        {"x", 0, QStringLiteral("Debe ingresar un valor numérico para los litros del control lechero\r\n"), 0},
        {"", 0,
         QStringLiteral("Debe capturar los litros para continuar.\r\n"
                        "Debe ingresar un valor numérico para los litros del control lechero\r\n"),
         0},
        {"  ", 0,
         QStringLiteral("Debe capturar los litros para continuar.\r\n"
                        "Debe ingresar un valor numérico para los litros del control lechero\r\n"),
         0},
        {"\t", 0, QStringLiteral("Debe ingresar un valor numérico para los litros del control lechero\r\n"), 0},
        {"15", 10, {}, 0},
        {"15.5", 10, {}, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.litros);
        dialogos.limpiar();
        // Takes away the recording of the previous case but keeps the first milking of January,
        // without which the check would follow a different path.
        sql(QStringLiteral("DELETE FROM ControlLechero WHERE EsPrimero = 0"));
        if (c.anterior > 0)
            leche(QDate(2022, 5, 1), c.anterior);
        MarcosRegistro m;
        m.controlLechero = QString::fromUtf8(c.litros);
        for (int i = 0; i < c.preguntas; ++i)
            dialogos.encolarRespuesta(Dialogos::vbYes);
        EXPECT_EQ(modulo->ValidarControlLechero(QStringLiteral("Oveja1"), kOveja, kHoy, m), c.lineas.isEmpty());
        EXPECT_EQ(modulo->MensajesValidacion, c.lineas);
        EXPECT_EQ(int(dialogos.mensajes().size()), c.preguntas);
        modulo->MensajesValidacion.clear();
    }
    // The 50 % question answered No refuses without a line.
    dialogos.limpiar();
    // The last case of the table left its 10 litres of 1 May in place, so 15.5 brings up the same
    // question again. This time the answer refuses the frame without adding any text.
    dialogos.encolarRespuesta(Dialogos::vbNo);
    MarcosRegistro m;
    m.controlLechero = QStringLiteral("15.5");
    EXPECT_FALSE(modulo->ValidarControlLechero(QStringLiteral("Oveja1"), kOveja, kHoy, m));
    EXPECT_TRUE(modulo->MensajesValidacion.isEmpty());
    EXPECT_TRUE(cajas()[0].startsWith(QStringLiteral("El último Control fue de 10 Litros, el ")));
}

// A read of a frame's check that fails after one of its questions goes to
// the handler at its step: retry reads again without asking a second time
// and the frame is saved; going on refuses it.
TEST_F(LecheMultipleTest, AReadAfterACheckQuestionIsRetriedAloneAtItsStep)
{
    // The check's reads of its table refused from its question on.
    struct Servicio : Dialogos::ScriptedDialogService {
        // Called with the text of each box before the scripted answer is given. That is the moment
        // at which a test can change the conditions for whatever the check does after the
        // question.
        std::function<void(const QString&)> alMostrar;
        // Runs the hook first and only then lets the scripted service record the box and answer
        // it, so the refusal is already in force when the check resumes.
        int MsgBox(const Dialogos::Mensaje& m) override
        {
            if (alMostrar)
                alMostrar(m.texto);
            return ScriptedDialogService::MsgBox(m);
        }
    };
    // Pairs of cases for the same failed read, one answered with Retry and one with Ignore. The
    // question must come up once in both; the difference lies in whether the frame ends up saved.
    // The step is the one of the read after the question, so 4 for the milk check is not the 2
    // reported when its first read fails.
    const struct {
        const char* nombre;
        Marco marco;
        const char* valor;
        const char* pregunta;  // how the question begins
        const char* tabla;
        const char* oida;
        int paso;
        int respuesta;
        bool grabado;
        const char* filas = nullptr;  // the frame's table, when not the one refused
        const char* columna = nullptr;  // only this column's reads refused
    } casos[] = {
        {"milk, retry", Marco::ControlLechero, "25", "Se obtuvieron mas de 20 litros", "ControlLechero",
         "frmDatosGeneral.ValidarControlLechero", 4, Dialogos::vbRetry, true},
        {"milk, go on", Marco::ControlLechero, "25", "Se obtuvieron mas de 20 litros", "ControlLechero",
         "frmDatosGeneral.ValidarControlLechero", 4, Dialogos::vbIgnore, false},
        {"weighing, retry", Marco::ControlPeso, "90", "El último pesaje fue de 40 Kg", "Pesajes",
         "frmDatosGeneral.ValidarControlPeso", 6, Dialogos::vbRetry, true},
        {"weighing, go on", Marco::ControlPeso, "90", "El último pesaje fue de 40 Kg", "Pesajes",
         "frmDatosGeneral.ValidarControlPeso", 6, Dialogos::vbIgnore, false},
        {"empty check, retry", Marco::Palpacion, "0", "¿Desea registrar una muerte embrionaria?", "Partos",
         "frmDatosGeneral.ValidarPalpacion", 0, Dialogos::vbRetry, true, "Palpaciones"},
        {"empty check, go on", Marco::Palpacion, "0", "¿Desea registrar una muerte embrionaria?", "Partos",
         "frmDatosGeneral.ValidarPalpacion", 0, Dialogos::vbIgnore, false, "Palpaciones"},
        // The new diagnosis's read-back, under the adding routine's own trap:
        // a retry adds no second row; going on leaves the line without one.
        {"new diagnosis, retry", Marco::Curativa, "1", "El diagnóstico Cojera no existe", "ListaDiagnosticos",
         "frmDatos.AdicionaDatosCombo", 3, Dialogos::vbRetry, true, "Curativa", "Descripcion"},
        {"new diagnosis, go on", Marco::Curativa, "1", "El diagnóstico Cojera no existe", "ListaDiagnosticos",
         "frmDatos.AdicionaDatosCombo", 3, Dialogos::vbIgnore, false, "Curativa", "Descripcion"}};
    // A check found empty 30 days after one of 60 days asks about the death.
    parametro(QStringLiteral("DiasGestacion"), QStringLiteral("150"));
    // 60 days found 30 days ago make 90 by the event date. An empty check at that stage brings up
    // the question about an embryonic death, which the palpation cases need.
    palpacion(kOveja, kHoy.addDays(-30), 60);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share one farm, and a saved one would make the next fail as a duplicate of the
        // day. The rows of each table a case may have written are removed, and so is the
        // diagnosis, which has to be unknown again for its question to come up.
        sql(QStringLiteral("DELETE FROM ControlLechero WHERE EsPrimero = 0"));
        sql(QStringLiteral("DELETE FROM Pesajes WHERE substr(Fecha, 1, 10) = ?"), {db::dateText(kHoy)});
        sql(QStringLiteral("DELETE FROM Palpaciones WHERE substr(Fecha, 1, 10) = ?"), {db::dateText(kHoy)});
        sql(QStringLiteral("DELETE FROM Curativa WHERE substr(Fecha, 1, 10) = ?"), {db::dateText(kHoy)});
        sql(QStringLiteral("DELETE FROM ListaDiagnosticos WHERE Descripcion = 'Cojera'"));
        // 20 litres as the last recording keep the 25 typed later below half as much again. Only
        // the question about more than 20 litres remains, so one answer is enough.
        leche(QDate(2022, 5, 1), 20);
        modulo->IDAnimalActual = kOveja;
        modulo->RegistroPendiente = true;
        // Stands in for the fixture's dialog service during this pass. It is declared before the
        // object that installs its address and is therefore destroyed after it.
        Servicio servicio;
        Dialogos::ServicioInstalado propio(&servicio);
        const QString pregunta = QString::fromUtf8(c.pregunta);
        std::optional<fincaprueba::LecturaRechazada> rechazo;
        servicio.alMostrar = [&](const QString& texto) {
            // The refusal begins when the question is shown. The reads the check makes before it
            // thus succeed, and the failure falls exactly on the read that follows. The test on
            // rechazo keeps a further box with the same opening from starting a second refusal.
            if (texto.startsWith(pregunta) && !rechazo)
                rechazo.emplace(*finca->conexion(), QString::fromUtf8(c.tabla), QString::fromUtf8(c.columna));
        };
        // The order of the two answers matters: Yes goes to the check's question, the next one to
        // the handler's box for the failed read.
        servicio.encolarRespuesta(Dialogos::vbYes);
        servicio.encolarRespuesta(c.respuesta);
        QList<int> pasos;
        const ControlErrores::RegistroWriter escritor = ControlErrores::registroWriter();
        ControlErrores::setRegistroWriter([&](const ControlErrores::RegistroError& r) {
            pasos << r.Paso;
            return true;
        });
        MarcosRegistro m;
        m.fecha = kHoy;
        m.activar(c.marco);
        // One value is put into three fields at once. Since a single frame is ticked, only its own
        // field is read, which lets all the cases share this code.
        m.controlLechero = m.kgs = m.diasGestacion = QString::fromUtf8(c.valor);
        m.estimadoPor = 0;
        m.curativas[0].diagnosticoTexto = QStringLiteral("Cojera");
        m.curativas[0].valor = QString::fromUtf8(c.valor);
        EXPECT_EQ(modulo->GrabarRegistro(m), c.grabado);
        // Restored ahead of the assertion that can leave the test early, and while the list it
        // writes to still exists.
        ControlErrores::setRegistroWriter(escritor);
        // If the question had not come up there would be no refusal object, and the accesses below
        // would go to an empty optional. The assertion stops the test before that.
        ASSERT_TRUE(rechazo.has_value());
        EXPECT_EQ(rechazo->informados, QStringList{QString::fromUtf8(c.oida)});
        // Ends the refusal before the counts, which read the same tables.
        rechazo.reset();
        EXPECT_EQ(pasos, QList<int>{c.paso});
        const QStringList mostrados = servicio.textosMostrados();
        // Retry repeats the read alone. If the whole check started again, the question would be
        // counted twice.
        EXPECT_EQ(std::count_if(mostrados.begin(), mostrados.end(), [&](const QString& t) { return t.startsWith(pregunta); }), 1)
            << mostrados.join(u'|').toStdString();
        EXPECT_EQ(filasDelDia(QString::fromUtf8(c.filas ? c.filas : c.tabla)), c.grabado ? 1 : 0);
        if (c.marco == Marco::Curativa) {
            // The count is 1 for both answers. With Retry it shows that the name was not added
            // again; with Ignore it shows that the new entry stays in the list even though the
            // save was refused.
            EXPECT_EQ(cuenta(QStringLiteral("ListaDiagnosticos"), QStringLiteral("Descripcion = 'Cojera'")), 1);
        }
    }
}

// The last weighing, recording and pregnancy check of a day with two are
// its latest moment, whichever was keyed in first.
TEST_F(LecheMultipleTest, TheLastRowOfADayWithTwoIsItsLatestMoment)
{
    const QDate dia(2022, 5, 20);
    // Each pass enters the same two rows in the opposite order, so neither the row number nor the
    // order of entry can give the right result by chance.
    for (const bool tardeAntes : {true, false}) {
        SCOPED_TRACE(tardeAntes);
        dialogos.limpiar();
        sql(QStringLiteral("DELETE FROM Pesajes WHERE substr(Fecha, 1, 10) = ?"), {db::dateText(dia)});
        sql(QStringLiteral("DELETE FROM ControlLechero WHERE EsPrimero = 0"));
        sql(QStringLiteral("DELETE FROM Palpaciones"));
        // Writes a row for 08:00 and one for 17:00 of the same day into the given table.
        // tardeAntes decides only which is inserted first, not what the rows contain.
        const auto dos = [&](const QString& tabla, const QString& columna, double manana, double tarde) {
            const QString insertar = QStringLiteral("INSERT INTO %1 (IDAnimal, Fecha, %2) VALUES (?, ?, ?)").arg(tabla, columna);
            const QVariantList m{kOveja, QDateTime(dia, QTime(8, 0)), manana}, t{kOveja, QDateTime(dia, QTime(17, 0)), tarde};
            sql(insertar, tardeAntes ? t : m);
            sql(insertar, tardeAntes ? m : t);
        };
        dos(QStringLiteral("Pesajes"), QStringLiteral("Peso"), 50, 60);
        dos(QStringLiteral("ControlLechero"), QStringLiteral("Litros"), 4, 10);
        dos(QStringLiteral("Palpaciones"), QStringLiteral("DiasGestacion"), 30, 40);

        MarcosRegistro m;
        // The typed values are chosen so that each check asks and names its reference. 90 kg
        // against 60 kg over 12 days is 2.5 kg a day; 16 litres against 10 is 60 % more and still
        // under 20 litres. Had the morning rows been used, the texts would speak of 50 kg and 4
        // litres.
        m.kgs = QStringLiteral("90");
        m.controlLechero = QStringLiteral("16");
        dialogos.encolarRespuesta(Dialogos::vbYes);
        dialogos.encolarRespuesta(Dialogos::vbYes);
        EXPECT_TRUE(modulo->ValidarControlPeso(QStringLiteral("Oveja1"), kOveja, kHoy, m));
        EXPECT_TRUE(modulo->ValidarControlLechero(QStringLiteral("Oveja1"), kOveja, kHoy, m));
        ASSERT_EQ(cajas().size(), 2);
        EXPECT_TRUE(cajas()[0].startsWith(QStringLiteral("El último pesaje fue de 60 Kg, el "))) << cajas()[0].toStdString();
        EXPECT_TRUE(cajas()[1].startsWith(QStringLiteral("El último Control fue de 10 Litros, el ")))
            << cajas()[1].toStdString();
        // 12 days on from the check of 40 days.
        EXPECT_EQ(modulo->EdadFeto(kOveja, kHoy).edad, 52);
    }
}

// The day's row gives way to one with the sum: its tombstone first, its
// first-milking mark carried over.
TEST_F(LecheMultipleTest, SecondMilkingOfTheDayAddsUpInOneRow)
{
    marcos.activar(Marco::ControlLechero);
    // First recording of the day, saved normally. The second adds 3 litres to it, for the 5.5
    // expected in the one remaining row.
    marcos.controlLechero = QStringLiteral("2.5");
    ASSERT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
    // Keeps the identifier of the row that will be replaced. It is needed to show that the new row
    // has a different one and that the old one is listed among the deleted records.
    const QString guid = uno(QStringLiteral("SELECT GuidControlLechero FROM ControlLechero WHERE substr(Fecha, 1, 10) = '2022-06-01'")).toString();
    // Marks the row as a first milking by hand. An ordinary recording is not one, and the mark has
    // to survive the replacement of the row.
    sql(QStringLiteral("UPDATE ControlLechero SET EsPrimero = -1 WHERE substr(Fecha, 1, 10) = '2022-06-01'"));
    modulo->IDAnimalActual = kOveja;
    marcos.controlLechero = QStringLiteral("3");
    ASSERT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
    EXPECT_EQ(filasDelDia(QStringLiteral("ControlLechero")), 1);
    EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT Litros FROM ControlLechero WHERE substr(Fecha, 1, 10) = '2022-06-01'")).toDouble(), 5.5);
    EXPECT_NE(uno(QStringLiteral("SELECT GuidControlLechero FROM ControlLechero WHERE substr(Fecha, 1, 10) = '2022-06-01'")).toString(), guid);
    // The deletion is recorded under the old identifier, exactly once, so the removal of the row
    // can be traced.
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM RegistroEliminado WHERE GuidRegistro = ?"), {guid}).toInt(), 1);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM ControlLechero WHERE substr(Fecha, 1, 10) = '2022-06-01' AND EsPrimero = -1")).toInt(), 1);
    // Days in milk from the first milking of 15 January.
    EXPECT_EQ(uno(QStringLiteral("SELECT DiasLactancia FROM ControlLechero WHERE substr(Fecha, 1, 10) = '2022-06-01'")).toInt(), 137);
}

// Without any first milking the check turns to a window of its own, reached through
// registrarPrimerOrdeno. What the callback returns decides: false refuses with a line and an
// additional box, true lets the check go on with what the window has saved.
TEST_F(LecheMultipleTest, MissingFirstMilkingOffersItsWindow)
{
    sql(QStringLiteral("DELETE FROM ControlLechero"));
    MarcosRegistro m;
    m.controlLechero = QStringLiteral("3");
    // Closed without saving: refused.
    modulo->registrarPrimerOrdeno = [](qint32, const QString&, const QDate&) { return false; };
    EXPECT_FALSE(modulo->ValidarControlLechero(QStringLiteral("Oveja1"), kOveja, kHoy, m));
    EXPECT_EQ(modulo->MensajesValidacion, QStringLiteral("No hay un primer control lechero registrado.\r\n"));
    EXPECT_EQ(cajas(), QStringList{QStringLiteral("Debe registrar el primer ordeño para continuar.")});
    modulo->MensajesValidacion.clear();
    // Saved there: the recording goes on.
    modulo->registrarPrimerOrdeno = [this](qint32, const QString&, const QDate&) {
        leche(QDate(2022, 5, 2), 3, true);
        return true;
    };
    EXPECT_TRUE(modulo->ValidarControlLechero(QStringLiteral("Oveja1"), kOveja, kHoy, m));
    EXPECT_EQ(modulo->DiasLactanciaActual, 30);
}

// The drying-off has rules of its own that differ from the milk and condition frames. Litres of
// "0" are refused as text, while "0.0" passes; an empty condition is allowed; the condition's
// limits are given as 0 to 5, not 1 to 5. An accepted condition is rounded to quarters here too,
// and 5.25 is refused as typed.
TEST_F(LecheMultipleTest, DryingOffCases)
{
    struct Caso {
        const char* litros;
        const char* condicion;
        const char* queda;
        QString lineas;
    };
    const std::vector<Caso> casos{
        {"0", "", "", QStringLiteral("Debe capturar un dato diferente en la última producción\r\n")},
        {"", "", "", QStringLiteral("Debe ingresar un valor numérico para los litros del secado\r\n")},
        {"0.0", "", "", {}},
        {"2", "3.3", "3.25", {}},
        {"2", "3.4", "3.5", {}},
        {"2", "2.75", "2.75", {}},
        {"2", "5.25", "5.25", QStringLiteral("La Condición Corporal debe ser un valor entre 0 y 5.\r\n")},
        {"2", "-1", "-1", QStringLiteral("La Condición Corporal debe ser un valor entre 0 y 5.\r\n")},
        {"2", "x", "x", QStringLiteral("Debe capturar un dato numérico para la condición corporal\r\n")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.litros) + "/" + c.condicion);
        MarcosRegistro m;
        m.litrosSecado = QString::fromUtf8(c.litros);
        m.condCorpSecado = QString::fromUtf8(c.condicion);
        EXPECT_EQ(modulo->ValidarSecado(QStringLiteral("Oveja1"), kOveja, kHoy, m), c.lineas.isEmpty());
        EXPECT_EQ(modulo->MensajesValidacion, c.lineas);
        EXPECT_EQ(m.condCorpSecado, QString::fromUtf8(c.queda));
        modulo->MensajesValidacion.clear();
    }
}

TEST_F(LecheMultipleTest, DryingOffWritesItsRecordsAndKeepsTheDaysMilk)
{
    // A score of 2 already stands for the day. The drying-off brings one of its own, which has to
    // replace this row and not add a second.
    sql(QStringLiteral("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion) VALUES (?, ?, 2)"), {kOveja, kHoy});
    marcos.activar(Marco::ControlLechero);
    marcos.controlLechero = QStringLiteral("3");
    marcos.activar(Marco::Secado);
    marcos.litrosSecado = QStringLiteral("2");
    marcos.condCorpSecado = QStringLiteral("3.3");
    ASSERT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
    // Both ticked frames concern the day's milk. The recording of 3 litres is written by its own
    // frame, and the drying-off, finding it, neither adds its 2 litres nor changes it.
    EXPECT_EQ(filasDelDia(QStringLiteral("ControlLechero")), 1) << "the day's recording is not doubled";
    EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT Litros FROM ControlLechero WHERE substr(Fecha, 1, 10) = '2022-06-01'")).toDouble(), 3);
    EXPECT_EQ(filasDelDia(QStringLiteral("Secado")), 1);
    EXPECT_EQ(filasDelDia(QStringLiteral("CondicionCorporal")), 1);
    EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT Condicion FROM CondicionCorporal WHERE substr(Fecha, 1, 10) = '2022-06-01'")).toDouble(),
                     3.25);
    // The replaced score also carries a mark of the change, which distinguishes a row that was
    // altered from one that was merely inserted.
    EXPECT_FALSE(uno(QStringLiteral("SELECT Modificado FROM CondicionCorporal")).isNull());

    // A drying-off alone writes the day's recording with this animal's days in milk.
    modulo->IDAnimalActual = kOveja;
    // A figure left over from some earlier animal. The stored row must show 125, the days from 15
    // January to 20 May, so the drying-off has to work out the number itself and not use what the
    // module happens to hold.
    modulo->DiasLactanciaActual = 999;
    MarcosRegistro solo;
    solo.fecha = QDate(2022, 5, 20);
    solo.activar(Marco::Secado);
    solo.litrosSecado = QStringLiteral("1");
    sql(QStringLiteral("DELETE FROM Secado"));
    ASSERT_TRUE(modulo->GrabarRegistro(solo)) << cajas().join(u'|').toStdString();
    EXPECT_EQ(uno(QStringLiteral("SELECT DiasLactancia FROM ControlLechero WHERE substr(Fecha, 1, 10) = '2022-05-20'")).toInt(), 125);
}

// Adds three possible sires to the farm and removes the ewe's services. The sires differ in the
// points the list is chosen by: whether they are straws and when they came to the farm. With the
// service table empty, the tests can count its rows without a condition.
class ServicioMultipleTest : public RegistroMultipleTest {
protected:
    void SetUp() override
    {
        RegistroMultipleTest::SetUp();
        // Sires: a ram on the farm since 2021, one that came in July, a straw.
        for (const auto& [id, nombre, pajilla, ingreso] :
             {std::tuple{30, "Carnero", 0, QDate(2021, 1, 1)}, {31, "Tardio", 0, QDate(2022, 7, 1)}, {32, "Pajilla", -1, QDate(2021, 1, 1)}})
            sql(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Rep, EsPajilla, Presente, FechaIngresoGranja) "
                               "VALUES (?, ?, 0, -1, ?, -1, ?)"),
                {id, QString::fromUtf8(nombre), pajilla, ingreso});
        sql(QStringLiteral("DELETE FROM CaloresServicios"));
    }
    // Reduces a list to its texts in the order received, so that a comparison covers the order as
    // well as the content.
    static QStringList nombres(const std::vector<registromultiple::Entrada>& l)
    {
        QStringList r;
        for (const auto& e : l)
            r << e.texto;
        return r;
    }
};

// The service type decides who is offered. Type 1 gives the rams already on the farm at the event
// date, so the one that came on 1 July appears for 2 July but not for 1 June. Types 2 and 5 give
// the straws, type 4 nobody. Type 0 lists all three without regard to the date, ordered by name.
TEST_F(ServicioMultipleTest, SiresByServiceType)
{
    EXPECT_EQ(nombres(modulo->CargarComboToro(1, kHoy)), QStringList{QStringLiteral("Carnero")});
    EXPECT_EQ(nombres(modulo->CargarComboToro(1, QDate(2022, 7, 2))), (QStringList{QStringLiteral("Carnero"), QStringLiteral("Tardio")}));
    EXPECT_EQ(nombres(modulo->CargarComboToro(2, kHoy)), QStringList{QStringLiteral("Pajilla")});
    EXPECT_EQ(nombres(modulo->CargarComboToro(5, kHoy)), QStringList{QStringLiteral("Pajilla")});
    EXPECT_TRUE(modulo->CargarComboToro(4, kHoy).empty());
    EXPECT_EQ(nombres(modulo->CargarComboToro(0, kHoy)),
              (QStringList{QStringLiteral("Carnero"), QStringLiteral("Pajilla"), QStringLiteral("Tardio")}));
}

TEST_F(ServicioMultipleTest, ServiceSavedWithTheStrawExitAndRefusedWithoutTheLedgerData)
{
    marcos.activar(Marco::CaloresServicios);
    marcos.tipoServicio = 2;
    marcos.toro = 32;
    marcos.observaciones = QStringLiteral("   ");
    marcos.inseminadorTexto = QStringLiteral("Pedro");
    // Semen mirrored in the ledger, the data window cancelled: refused.
    modulo->kardex.semenEnKardex = [] { return true; };
    // A return of false means that the window was closed without data. The reason and account
    // passed by reference must then not be used, and the service is refused before anything is
    // written.
    modulo->kardex.pedirDatos = [](qint32&, qint32&) { return false; };
    EXPECT_FALSE(modulo->GrabarRegistro(marcos));
    EXPECT_EQ(cajas(), QStringList{kCabecera + QStringLiteral("Debe seleccionar el motivo de salida y la cuenta de kárdex\r\n")});
    EXPECT_EQ(cuenta(QStringLiteral("CaloresServicios")), 0);

    // Given: the service and its straw's exit with the reason and account.
    modulo->kardex.pedirDatos = [](qint32& motivo, qint32& cuenta) {
        // The window's answer comes back through the two references, and true confirms it. The
        // values 9 and 2 are arbitrary, but they must turn up again unchanged in the call for the
        // straw's exit.
        motivo = 9;
        cuenta = 2;
        return true;
    };
    std::vector<QVariantList> pajillas;
    // Collects the arguments of each straw exit instead of writing to the ledger. The text passed
    // along is the inseminator typed in the frame, and the last argument is the identifier of the
    // service just written, which links the two.
    modulo->kardex.registrarPajilla = [&](qint32 toro, const QDate& f, const QString& motivo, qint32 idMotivo, qint32 idCuenta,
                                          QString& guid) {
        pajillas.push_back({toro, f, motivo, idMotivo, idCuenta, guid});
        return true;
    };
    ASSERT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("CaloresServicios"), QStringLiteral("IDAnimal = ? AND EsServicio <> 0 AND IDToro = 32"), {kOveja}), 1);
    EXPECT_EQ(uno(QStringLiteral("SELECT Observaciones FROM CaloresServicios")).toString(), QString());
    ASSERT_EQ(pajillas.size(), 1u);
    // The first five values are compared exactly. The sixth is the identifier, newly made with
    // each service, and is therefore only tested for being filled.
    EXPECT_EQ(pajillas[0].mid(0, 5), (QVariantList{32, kHoy, QStringLiteral("Pedro"), 9, 2}));
    EXPECT_FALSE(pajillas[0][5].toString().isEmpty()) << "the service's GUID";
    EXPECT_EQ(marcos.toro, 32) << "the service frame is kept for the next animal";

    // A refused straw exit takes the service back with it.
    modulo->IDAnimalActual = kMacho;
    modulo->NombreAnimalActual = QStringLiteral("A11");
    modulo->kardex.registrarPajilla = [](qint32, const QDate&, const QString&, qint32, qint32, QString&) { return false; };
    EXPECT_FALSE(modulo->GrabarRegistro(marcos));
    EXPECT_EQ(cuenta(QStringLiteral("CaloresServicios"), QStringLiteral("IDAnimal = ?"), {kMacho}), 0);
}

// The remark loses the blanks at its ends only (a tab or a no-break space
// stays); one of blanks only is stored empty, not as none.
TEST_F(ServicioMultipleTest, TheRemarkLosesOnlyItsEndBlanks)
{
    struct Caso {
        QString tecleada;
        QString guardada;
    };
    const std::vector<Caso> casos = {{QStringLiteral("   "), QString()},
                                     {QStringLiteral(" \ten celo "), QStringLiteral("\ten celo")},
                                     {QStringLiteral("en celo\u00A0 "), QStringLiteral("en celo\u00A0")}};
    for (const Caso& k : casos) {
        // A further row for the same animal and day would count as a duplicate, so the table is
        // emptied before each text.
        sql(QStringLiteral("DELETE FROM CaloresServicios"));
        modulo->IDAnimalActual = kOveja;
        marcos.activar(Marco::CaloresServicios);
        marcos.tipoServicio = 4;
        marcos.toro = 0;
        marcos.observaciones = k.tecleada;
        ASSERT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
        // The type and the text are read together. In SQL, joining anything with NULL gives NULL,
        // so a remark stored as none would come back empty and fail against "text|", even in the
        // case where the expected remark itself is empty.
        EXPECT_EQ(uno(QStringLiteral("SELECT typeof(Observaciones) || '|' || Observaciones FROM CaloresServicios")).toString(),
                  QStringLiteral("text|") + k.guardada)
            << k.tecleada.toStdString();
    }
}

// The sire list and the ledger-data request trap their own failures: an
// unreadable list is told under "CargarComboToro" and comes empty; a failed
// request under "SolicitarInfoKardex" step 1, and past it the data count as
// not given.
TEST_F(ServicioMultipleTest, TheSireListAndTheLedgerRequestTellTheirOwnFailures)
{
    {
        // Confined to a block so that the animals can be read again by the save that follows.
        LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("Animales"));
        dialogos.encolarRespuesta(Dialogos::vbIgnore);
        EXPECT_TRUE(modulo->CargarComboToro(2, kHoy).empty());
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmDatosGeneral.CargarComboToro")});
    }
    dialogos.limpiar();
    marcos.activar(Marco::CaloresServicios);
    marcos.tipoServicio = 2;
    marcos.toro = 32;
    // The request fails with an exception from the settings, not with a cancelled window. The
    // handler is told of it, and after going on, the service is refused with the same line as if
    // no data had been given.
    modulo->kardex.semenEnKardex = []() -> bool { throw db::Error(db::err::kAdoFailure, QStringLiteral("sin ajustes")); };
    sql(QStringLiteral("DELETE FROM RegistroErrores"));
    TrampasOidas trampas;
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    EXPECT_FALSE(modulo->GrabarRegistro(marcos));
    EXPECT_EQ(trampas.oidas, QStringList{QStringLiteral("frmDatosGeneral.SolicitarInfoKardex")});
    EXPECT_EQ(uno(QStringLiteral("SELECT Paso FROM RegistroErrores")).toInt(), 1);
    EXPECT_EQ(cajas().last(), kCabecera + QStringLiteral("Debe seleccionar el motivo de salida y la cuenta de kárdex\r\n"));
    EXPECT_EQ(cuenta(QStringLiteral("CaloresServicios")), 0);
}

// A heat is stored in the same table as a service, told apart by EsServicio = 0 and without a
// sire. The second part puts a real service on the same day and tries to add another with a ram,
// which must be refused as a duplicate.
TEST_F(ServicioMultipleTest, HeatWithoutSireAndTheDaysDuplicate)
{
    marcos.activar(Marco::CaloresServicios);
    marcos.tipoServicio = 4;
    // No sire is chosen. For type 4 that is no problem, and the row is saved with 0 in its place.
    ASSERT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
    EXPECT_EQ(uno(QStringLiteral("SELECT EsServicio FROM CaloresServicios")).toInt(), 0);
    EXPECT_EQ(uno(QStringLiteral("SELECT IDToro FROM CaloresServicios")).toInt(), 0);

    marcos.tipoServicio = 1;
    marcos.toro = 30;
    servicio(kOveja, kHoy);
    modulo->IDAnimalActual = kOveja;
    EXPECT_FALSE(modulo->GrabarRegistro(marcos));
    ASSERT_EQ(cajas().size(), 1);
    EXPECT_TRUE(cajas()[0].contains(QStringLiteral("Ya existe un servicio registrado en esta fecha."))) << cajas()[0].toStdString();
}

// A female passes without a line. For the male the call has only the number, so the test also sets
// the current name, which is the one the line shows. The checks for females begin with this one,
// and a male gets no further lines from them.
TEST_F(RegistroMultipleTest, MaleCheck)
{
    EXPECT_TRUE(modulo->ValidarEsMacho(kOveja));
    modulo->NombreAnimalActual = QStringLiteral("A11");
    EXPECT_FALSE(modulo->ValidarEsMacho(kMacho));
    EXPECT_EQ(modulo->MensajesValidacion, QStringLiteral("El animal A11 es macho.\r\n"));
}

// Fixes the length of gestation at 150 days, the figure behind the expected birth dates and the
// stages at which an empty check is questioned. The helper keeps the tables of cases short.
class PalpacionMultipleTest : public RegistroMultipleTest {
protected:
    void SetUp() override
    {
        RegistroMultipleTest::SetUp();
        parametro(QStringLiteral("DiasGestacion"), QStringLiteral("150"));
    }
    // Runs the check for the ewe with one typed text. The event date goes both into the frame and
    // into the argument so that the two agree. The estimate is given as 0 unless a test passes
    // another; std::nullopt stands for none chosen.
    bool validar(const char* dias, const QDate& fecha = kHoy, std::optional<int> estimado = 0)
    {
        MarcosRegistro m;
        m.fecha = fecha;
        m.estimadoPor = estimado;
        m.diasGestacion = QString::fromUtf8(dias);
        return modulo->ValidarPalpacion(QStringLiteral("Oveja1"), kOveja, fecha, m);
    }
};

// For a check with days, the conception is found by counting back from the event date: 142 days
// lead to 10 January, the calving day, and pass, while 142.5 fall into the day before and are
// refused. For an empty check, the days reached since the previous one decide: 60 + 30 = 90 asks
// about a death, 90 + 30 = 120 gives the abortion line, 120 + 30 = 150 is the full term and gives
// neither.
TEST_F(PalpacionMultipleTest, CheckCases)
{
    struct Caso {
        const char* que;
        const char* dias;
        std::function<void()> preparar;
        QString lineas;
        int preguntas;
    };
    // This line is treated apart from the others: it can be present although the check returns
    // true. The loop below depends on comparing with exactly this text.
    const QString aborto = QStringLiteral("Es posible que el animal Oveja1 haya abortado. Verificar.\r\n");
    const QString mismoDia = QStringLiteral("El animal Oveja1 tiene otra palpación registrada en la fecha seleccionada.\r\n");
    const std::vector<Caso> casos{
        {"40 days", "40", [] {}, {}, 0},
        {"empty", " ", [] {}, QStringLiteral("Debe ingresar los días de gestación.\r\n"), 0},
        {"not a number", "x", [] {}, QStringLiteral("El valor ingresado para los días de gestación no es válido.\r\n"), 0},
        // Only blanks make the box empty: a tab is text that is no number.
        {"a tab", "\t", [] {}, QStringLiteral("El valor ingresado para los días de gestación no es válido.\r\n"), 0},
        {"negative", "-5", [] {}, QStringLiteral("El valor ingresado para los días de gestación no es válido.\r\n"), 0},
        {"conception before the calving", "150", [] {},
         QStringLiteral("Hay un error en los días de control reproductivo. La concepcion calculada queda antes de la fecha del "
                        "último parto\r\n"),
         0},
        {"conceived on the calving day", "142", [] {}, {}, 0},
        {"a part day counts back to the day it falls in", "142.5", [] {},
         QStringLiteral("Hay un error en los días de control reproductivo. La concepcion calculada queda antes de la fecha del "
                        "último parto\r\n"),
         0},
        {"same day", "40", [&] { palpacion(kOveja, kHoy, 0); },
         QStringLiteral("El animal Oveja1 tiene otra palpación registrada en la fecha seleccionada.\r\n"), 0},
        {"empty after 60 days found 30 days before: 90 reached", "0", [&] { palpacion(kOveja, kHoy.addDays(-30), 60); }, {}, 1},
        {"120 reached", "0", [&] { palpacion(kOveja, kHoy.addDays(-30), 90); }, aborto, 0},
        {"150 reached", "0", [&] { palpacion(kOveja, kHoy.addDays(-30), 120); }, {}, 0},
        {"\"00\" is not an empty check", "00", [&] { palpacion(kOveja, kHoy.addDays(-30), 60); }, {}, 0},
        // The previous check is taken up to the start of the check's day:
        // one of that day without a time is one, one stamped later is not.
        {"a previous check of the day itself", "0", [&] { palpacion(kOveja, kHoy, 60); }, mismoDia, 1},
        {"a check later on the day is no previous one", "0",
         [&] {
             // Two earlier rows with different consequences. The one of 30 days ago leads to 120
             // days and the abortion line; the one at 10:00 of the event day would lead to the
             // question at 60 days. No question is expected, so the first is the one used, and the
             // second only counts as the day's duplicate.
             palpacion(kOveja, kHoy.addDays(-30), 90);
             sql(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (?, ?, 60)"),
                 {kOveja, QStringLiteral("2022-06-01 10:00:00")});
         },
         aborto + mismoDia, 0},
    };
    // An empty check dated before her latest calving: what the previous
    // check says comes first, the conception's refusal after it.
    const QDate antesDelParto = kHoy.addDays(-150);
    const QString concepcion = QStringLiteral("Hay un error en los días de control reproductivo. La concepcion calculada "
                                              "queda antes de la fecha del último parto\r\n");
    // The event date is 2 January, eight days before the calving. With 0 days typed the conception
    // falls on that same date and is refused, but the line or question from the previous check
    // must already have come.
    const std::vector<Caso> anteriores{
        {"90 reached before the calving", "0", [&] { palpacion(kOveja, antesDelParto.addDays(-30), 60); }, concepcion, 1},
        {"120 reached before the calving", "0", [&] { palpacion(kOveja, antesDelParto.addDays(-30), 90); },
         aborto + concepcion, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // Each case starts without previous checks, because the latest one found decides both the
        // stage reached and the duplicate of the day.
        sql(QStringLiteral("DELETE FROM Palpaciones"));
        dialogos.limpiar();
        c.preparar();
        for (int i = 0; i < c.preguntas; ++i)
            dialogos.encolarRespuesta(Dialogos::vbNo);
        // The abortion line stops the save without refusing the check itself.
        EXPECT_EQ(validar(c.dias), c.lineas.isEmpty() || c.lineas == aborto);
        EXPECT_EQ(modulo->MensajesValidacion, c.lineas);
        EXPECT_EQ(int(dialogos.mensajes().size()), c.preguntas);
        modulo->MensajesValidacion.clear();
    }
    // A loop of its own because the event date is different and the conception line is expected in
    // both cases, so the check cannot pass here.
    for (const Caso& c : anteriores) {
        SCOPED_TRACE(c.que);
        sql(QStringLiteral("DELETE FROM Palpaciones"));
        dialogos.limpiar();
        c.preparar();
        for (int i = 0; i < c.preguntas; ++i)
            dialogos.encolarRespuesta(Dialogos::vbNo);
        EXPECT_FALSE(validar(c.dias, antesDelParto));
        EXPECT_EQ(modulo->MensajesValidacion, c.lineas);
        EXPECT_EQ(int(dialogos.mensajes().size()), c.preguntas);
        modulo->MensajesValidacion.clear();
    }
    // A calving stamped later on the conception day is after the
    // conception: the check is refused.
    sql(QStringLiteral("DELETE FROM Palpaciones"));
    // Gives the calving a time of day. The conception counted back 142 days has none and so lies
    // at the start of 10 January, before 14:00; with the calving stored as a plain date the two
    // are equal and the check passes, as the lines after this one confirm.
    sql(QStringLiteral("UPDATE Partos SET Fecha = '2022-01-10 14:00:00' WHERE IDAnimal = ? AND IDParto = 1"), {kOveja});
    EXPECT_FALSE(validar("142"));
    EXPECT_EQ(modulo->MensajesValidacion, concepcion);
    modulo->MensajesValidacion.clear();
    sql(QStringLiteral("UPDATE Partos SET Fecha = '2022-01-10' WHERE IDAnimal = ? AND IDParto = 1"), {kOveja});
    EXPECT_TRUE(validar("142"));
    modulo->MensajesValidacion.clear();
    // No estimation chosen; a male gets only its own line.
    EXPECT_FALSE(validar("40", kHoy, std::nullopt));
    EXPECT_EQ(modulo->MensajesValidacion, QStringLiteral("Debe seleccionar el tipo de estimación para la palpación.\r\n"));
    modulo->MensajesValidacion.clear();
    modulo->NombreAnimalActual = QStringLiteral("A11");
    MarcosRegistro m;
    // Text instead of days, and no estimate chosen: both would give lines for a female. For the
    // male the check stops at his sex.
    m.diasGestacion = QStringLiteral("x");
    EXPECT_FALSE(modulo->ValidarPalpacion(QStringLiteral("A11"), kMacho, kHoy, m));
    EXPECT_EQ(modulo->MensajesValidacion, QStringLiteral("El animal A11 es macho.\r\n"));
}

// On 10 May, 40 days of 150 have passed, so 110 remain and lead to 28 August. The treatment text
// contains an apostrophe, which must arrive unchanged in the table and not end the SQL text early.
TEST_F(PalpacionMultipleTest, ExpectedBirthWritten)
{
    marcos.fecha = QDate(2022, 5, 10);
    marcos.activar(Marco::Palpacion);
    marcos.estimadoPor = -1;
    marcos.diasGestacion = QStringLiteral("40");
    marcos.tratamientoPalpacion = QStringLiteral("O'Brien");
    ASSERT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
    EXPECT_EQ(uno(QStringLiteral("SELECT substr(FechaPartoEsperado, 1, 10) FROM Palpaciones WHERE IDAnimal = ?"), {kOveja}).toString(),
              QStringLiteral("2022-08-28"));
    // Read without a condition on the animal, which is possible because this save writes the only
    // row of the table.
    EXPECT_EQ(uno(QStringLiteral("SELECT Tratamiento FROM Palpaciones")).toString(), QStringLiteral("O'Brien"));
    // The choice -1 in the frame means that the estimate goes by the check; it is stored as a
    // value other than 0.
    EXPECT_NE(uno(QStringLiteral("SELECT EstimarPorPalpacion FROM Palpaciones")).toInt(), 0);
    EXPECT_TRUE(marcos.diasGestacion.isEmpty());
}

// Days with a half round to the even whole number for the expected birth.
TEST_F(PalpacionMultipleTest, ExpectedBirthFromHalfDaysRoundsToEven)
{
    marcos.fecha = QDate(2022, 5, 10);
    marcos.activar(Marco::Palpacion);
    marcos.estimadoPor = -1;
    marcos.diasGestacion = QStringLiteral("40.5");
    ASSERT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
    // 40.5 rounds to 40, the even neighbour, which leaves 110 days. Rounding the half up would
    // give 41 and a birth on 27 August.
    EXPECT_EQ(uno(QStringLiteral("SELECT substr(FechaPartoEsperado, 1, 10) FROM Palpaciones WHERE IDAnimal = ?"), {kOveja}).toString(),
              QStringLiteral("2022-08-28"));
}

// The typed days go into the whole-number column rounded, a half to even,
// as the expected birth counts them.
TEST_F(PalpacionMultipleTest, DaysWithAFractionAreStoredRounded)
{
    struct Caso {
        const char* dias;
        int guardados;
        const char* esperado;
    };
    // The cases separate the possible ways of rounding. 40.5 goes down to 40 and 41.5 up to 42, as
    // both halves go to the even number, and 40.7 goes to 41 in the ordinary way. The expected
    // dates, 110, 108 and 109 days after 10 May, follow from the rounded and not from the typed
    // days.
    for (const Caso& c : {Caso{"40.5", 40, "2022-08-28"}, Caso{"41.5", 42, "2022-08-26"}, Caso{"40.7", 41, "2022-08-27"}}) {
        SCOPED_TRACE(c.dias);
        sql(QStringLiteral("DELETE FROM Palpaciones"));
        modulo->IDAnimalActual = kOveja;
        modulo->NombreAnimalActual = QStringLiteral("Oveja1");
        // A save ends with no pending animal, a cleared number and an emptied days box, so the
        // whole state is restored in each pass.
        modulo->RegistroPendiente = true;
        marcos.fecha = QDate(2022, 5, 10);
        marcos.activar(Marco::Palpacion);
        marcos.estimadoPor = -1;
        marcos.diasGestacion = QString::fromLatin1(c.dias);
        ASSERT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
        EXPECT_EQ(uno(QStringLiteral("SELECT DiasGestacion FROM Palpaciones WHERE IDAnimal = ?"), {kOveja}).toInt(), c.guardados);
        EXPECT_EQ(uno(QStringLiteral("SELECT substr(FechaPartoEsperado, 1, 10) FROM Palpaciones WHERE IDAnimal = ?"), {kOveja})
                      .toString(),
                  QString::fromLatin1(c.esperado));
    }
}

TEST_F(PalpacionMultipleTest, EmbryonicDeathWrittenOnlyWithTheSave)
{
    // 60 days found 30 days before make 90, the stage at which an empty check asks about an
    // embryonic death.
    palpacion(kOveja, kHoy.addDays(-30), 60);
    marcos.activar(Marco::Palpacion);
    marcos.estimadoPor = 0;
    marcos.diasGestacion = QStringLiteral("0");
    marcos.activar(Marco::ControlPeso);
    // The invalid weight is there only to have the save refused after the question was answered
    // Yes. It shows that the answer alone writes nothing.
    marcos.kgs = QStringLiteral("abc");
    dialogos.encolarRespuesta(Dialogos::vbYes);
    EXPECT_FALSE(modulo->GrabarRegistro(marcos));
    EXPECT_EQ(cuenta(QStringLiteral("Curativa")), 0) << "the answer is remembered, not written, while the save is refused";

    marcos.kgs = QStringLiteral("41");
    dialogos.limpiar();
    // The checks run from the start on the second save, so the question comes again and needs a
    // new answer.
    dialogos.encolarRespuesta(Dialogos::vbYes);
    ASSERT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
    // The death is recorded as a curative row for diagnosis 23 on the event date. One row is
    // expected although Yes was answered twice, since the first run was refused.
    EXPECT_EQ(cuenta(QStringLiteral("Curativa"), QStringLiteral("IDAnimal = ? AND IDDiagnostico = 23 AND substr(Fecha, 1, 10) = "
                                                                 "'2022-06-01'"),
                     {kOveja}),
              1);
    // An empty check has no birth to expect; the column stays NULL and does not receive a date
    // worked out from 0 days.
    EXPECT_TRUE(uno(QStringLiteral("SELECT FechaPartoEsperado FROM Palpaciones WHERE substr(Fecha, 1, 10) = '2022-06-01'")).isNull());
}

// Ticks the birth frame for the ewe, whose last calving is 142 days old. Tests that leave it there
// have to answer the question about an interval under 240 days; others move or delete that calving
// first.
class PartoMultipleTest : public RegistroMultipleTest {
protected:
    void SetUp() override
    {
        RegistroMultipleTest::SetUp();
        parametro(QStringLiteral("DiasGestacion"), QStringLiteral("150"));
        marcos.activar(Marco::Parto);
    }
    // Builds one young from a name, a state and an optional weight. In these tests -1 is a live
    // female, 0 a live male and 4 a stillborn; the same code ends up as the animal's sex.
    static ReglasParto::Cria cria(const char* nombre, int estado, std::optional<double> peso = {})
    {
        return {QString::fromUtf8(nombre), estado, peso};
    }
};

// A birth touches several tables at once: an animal for each young, the birth row of the dam, a
// weighing where a weight was given, and a placeholder row for a female. The test follows each of
// them from the two names, as the new numbers are not known beforehand.
TEST_F(PartoMultipleTest, TwinsBecomeTwoAnimalsInOneBirth)
{
    // The last calving was 10 January: 142 days, the interval question answered OK.
    marcos.tipoParto = 2;
    marcos.crias = {cria("Cordera", -1, 3.5), cria("Cordero", 0)};
    // OK accepts the short interval and lets the save continue. Cancel would refuse it with a
    // line, as the cases further down show.
    dialogos.encolarRespuesta(Dialogos::vbOK);
    ASSERT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
    EXPECT_EQ(dialogos.mensajes()[0].titulo, QStringLiteral("Partos"));
    const qint32 hembra = uno(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = 'Cordera'")).toInt();
    const qint32 macho = uno(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = 'Cordero'")).toInt();
    ASSERT_GT(hembra, 0);
    ASSERT_GT(macho, 0);
    // One row describes both young: the first in the plain columns, the second in those ending in
    // 2. The number is 2 because the fixture holds calving 1, and the missing weight of the second
    // young is stored as 0.
    EXPECT_EQ(cuenta(QStringLiteral("Partos"), QStringLiteral("IDAnimal = ? AND IDParto = 2 AND IDCria = ? AND IDCria2 = ? "
                                                              "AND Sexo = -1 AND SexoCria2 = 0 AND Peso = 3.5 AND PesoCria2 = 0 "
                                                              "AND IDObservacion = 2"),
                     {kOveja, hembra, macho}),
              1);
    EXPECT_EQ(cuenta(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = ? AND Peso = 3.5"), {hembra}), 1);
    EXPECT_EQ(cuenta(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = ?"), {macho}), 0) << "no weight, no weighing";
    // The new female starts with a birth row numbered 0, which is not a calving. Statements that
    // clear calvings in these tests use IDParto > 0 for that reason; a male gets no such row.
    EXPECT_EQ(cuenta(QStringLiteral("Partos"), QStringLiteral("IDAnimal = ? AND IDParto = 0"), {hembra}), 1) << "her placeholder";
    EXPECT_EQ(cuenta(QStringLiteral("Partos"), QStringLiteral("IDAnimal = ?"), {macho}), 0);
    EXPECT_EQ(uno(QStringLiteral("SELECT IDMadre FROM Animales WHERE IDAnimal = ?"), {hembra}).toInt(), kOveja);
    // A dam without a family gives empty text; the young get no
    // identification row.
    EXPECT_EQ(cuenta(QStringLiteral("Animales"), QStringLiteral("IDAnimal IN (?, ?) AND Familia = ''"), {hembra, macho}), 2);
    EXPECT_EQ(cuenta(QStringLiteral("Identificacion"), QStringLiteral("IDAnimal IN (?, ?)"), {hembra, macho}), 0);
    EXPECT_TRUE(marcos.crias.empty());
}

// A read of the birth check after the interval's box goes to the handler
// at its statement: a retry reads again without a second box or abortion
// dialog and the birth is saved; going on refuses it.
TEST_F(PartoMultipleTest, AReadAfterTheIntervalBoxIsRetriedAlone)
{
    struct Servicio : Dialogos::ScriptedDialogService {
        // Lets the test act while the interval box is on screen, before its answer is returned, so
        // that the refusal starts between the box and the next read.
        std::function<void(const QString&)> alMostrar;
        int MsgBox(const Dialogos::Mensaje& m) override
        {
            if (alMostrar)
                alMostrar(m.texto);
            return ScriptedDialogService::MsgBox(m);
        }
    };
    // Three different reads after the box, each with Retry and with Ignore. Type 1 leads to the
    // names of the young and the sire's services; type 4, an abortion, leads to the foetal age.
    const struct {
        const char* nombre;
        int tipo;
        const char* tabla;  // its reads refused from the box on
        int respuesta;
        bool grabado;
    } casos[] = {
        {"young's names, retry", 1, "Animales", Dialogos::vbRetry, true},
        {"young's names, go on", 1, "Animales", Dialogos::vbIgnore, false},
        {"sire's services, retry", 1, "CaloresServicios", Dialogos::vbRetry, true},
        {"sire's services, go on", 1, "CaloresServicios", Dialogos::vbIgnore, false},
        {"foetal age, retry", 4, "Palpaciones", Dialogos::vbRetry, true},
        {"foetal age, go on", 4, "Palpaciones", Dialogos::vbIgnore, false}};
    // The last calving 142 days before: the box comes.
    palpacion(kOveja, kHoy.addDays(-40), 60);
    // Numbers the young across all passes. A saved young stays on the farm, and using its name
    // again would be refused as a repeated name.
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Takes away calving 2 of a former pass. Otherwise it would be the latest calving, on the
        // event date itself, and the next birth would be a duplicate.
        sql(QStringLiteral("DELETE FROM Partos WHERE IDAnimal = ? AND IDParto > 1"), {kOveja});
        modulo->IDAnimalActual = kOveja;
        modulo->RegistroPendiente = true;
        Servicio servicio;
        Dialogos::ServicioInstalado propio(&servicio);
        const QString caja = QStringLiteral("Intervalo entre partos menor a 240 días");
        std::optional<fincaprueba::LecturaRechazada> rechazo;
        // The box is recognised by its whole text, which has no full stop at the end, unlike the
        // check line about the same interval. Only the first appearance starts the refusal.
        servicio.alMostrar = [&](const QString& texto) {
            if (texto == caja && !rechazo)
                rechazo.emplace(*finca->conexion(), QString::fromUtf8(c.tabla));
        };
        servicio.encolarRespuesta(Dialogos::vbOK);
        servicio.encolarRespuesta(c.respuesta);
        int dialogosAborto = 0;
        // Stands for the abortion dialog and counts how often it opens. It returns the age
        // proposed by the module and no further data, as a user would who simply confirms.
        modulo->pedirDatosAborto = [&](const basRegistroMultiple::PreguntaFeto& p) {
            ++dialogosAborto;
            return std::optional<ReglasParto::DatosAborto>({p.edad, {}});
        };
        MarcosRegistro m;
        m.fecha = kHoy;
        m.activar(Marco::Parto);
        m.tipoParto = c.tipo;
        // A birth of type 1 is refused without at least one young; type 4 is tested without any.
        if (c.tipo == 1)
            m.crias = {cria(QStringLiteral("Cordera%1").arg(++n).toUtf8().constData(), -1)};
        EXPECT_EQ(modulo->GrabarRegistro(m), c.grabado);
        ASSERT_TRUE(rechazo.has_value());
        EXPECT_EQ(rechazo->informados, QStringList{QStringLiteral("frmDatosGeneral.ValidarParto")});
        rechazo.reset();
        const QStringList mostrados = servicio.textosMostrados();
        EXPECT_EQ(mostrados.count(caja), 1) << mostrados.join(u'|').toStdString();
        // The dialog opens once for a saved abortion. After going on from the failed read of the
        // foetal age it does not open at all, since there is no age to propose.
        EXPECT_EQ(dialogosAborto, c.tipo == 4 && c.grabado ? 1 : 0);
        EXPECT_EQ(cuenta(QStringLiteral("Partos"), QStringLiteral("IDAnimal = ? AND IDParto = 2"), {kOveja}), c.grabado ? 1 : 0);
    }
}

// The interval limit is strict: 239 days asks, 240 does not. Cancel turns the question into a line
// that is almost the box's text, with a full stop added. The date tests come in two kinds, a
// calving on the same day and one after it, each with its own line.
TEST_F(PartoMultipleTest, CheckCases)
{
    struct Caso {
        const char* que;
        std::optional<int> tipo;
        std::vector<ReglasParto::Cria> crias;
        int diasDesdeUltimo;  // the last calving this many days before; 0: as laid down
        QString lineas;
        int preguntas;  // answered Cancel
    };
    const std::vector<Caso> casos{
        {"no type", std::nullopt, {}, 300, QStringLiteral("Debe seleccionar un tipo de parto\r\n"), 0},
        {"type 5 is a birth of its own", 5, {}, 300, {}, 0},
        {"single without young", 1, {}, 300, QStringLiteral("Debe ingresar al menos una cría\r\n"), 0},
        {"239 days asks", 6, {}, 239, QStringLiteral("Intervalo entre partos menor a 240 días.\r\n"), 1},
        {"240 days does not", 6, {}, 240, {}, 0},
        {"same day", 6, {}, -1, QStringLiteral("Ya existe un parto registrado en esta fecha.\r\n"), 0},
        {"a later birth", 6, {}, -2,
         QStringLiteral("Existe un parto registrado posterior a la fecha. Es recomendable verificar y/o redigitar.\r\n"), 0},
        {"a young's name the farm has", 1, {cria("A11", 0)}, 300, QStringLiteral("Nombre de cría repetido (A11)\r\n"), 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        dialogos.limpiar();
        sql(QStringLiteral("DELETE FROM Partos WHERE IDAnimal = ? AND IDParto > 0"), {kOveja});
        // Two negative values are codes, not numbers of days: -1 places the last calving on the
        // event date and -2 on the day after it. Any other value counts days back.
        const QDate ultimo = c.diasDesdeUltimo == -1 ? kHoy : c.diasDesdeUltimo == -2 ? kHoy.addDays(1) : kHoy.addDays(-c.diasDesdeUltimo);
        parto(kOveja, 1, ultimo);
        MarcosRegistro m;
        m.tipoParto = c.tipo;
        m.crias = c.crias;
        // Only the 239-day case asks, and Cancel is the answer that produces its line.
        for (int i = 0; i < c.preguntas; ++i)
            dialogos.encolarRespuesta(Dialogos::vbCancel);
        EXPECT_EQ(modulo->ValidarParto(QStringLiteral("Oveja1"), kOveja, kHoy, m), c.lineas.isEmpty());
        EXPECT_EQ(modulo->MensajesValidacion, c.lineas);
        EXPECT_EQ(int(dialogos.mensajes().size()), c.preguntas);
        modulo->MensajesValidacion.clear();
    }
}

TEST_F(PartoMultipleTest, YoungNotBornAliveAndAbortions)
{
    // Without an earlier calving there is no interval to ask about, so no answer has to be queued
    // for the first birth.
    sql(QStringLiteral("DELETE FROM Partos WHERE IDAnimal = ? AND IDParto > 0"), {kOveja});
    const qint64 animales = cuenta(QStringLiteral("Animales"));
    // A stillborn single: an animal of its own, absent and dead, with its
    // code as its sex; no treatment of the dam.
    marcos.tipoParto = 1;
    marcos.crias = {cria("Muerto", 4, 2.0)};
    ASSERT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("Animales")), animales + 1);
    const qint64 muerto = uno(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = 'Muerto'")).toLongLong();
    // The stillborn young is kept as an animal so that the birth row can point to it, but it is
    // neither present nor alive. Its weight is recorded all the same, as the weighing counted next
    // shows.
    EXPECT_EQ(cuenta(QStringLiteral("Animales"), QStringLiteral("IDAnimal = ? AND Sexo = 4 AND Presente = 0 AND Vivo = 0"), {muerto}), 1);
    EXPECT_EQ(cuenta(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = ? AND Peso = 2"), {muerto}), 1);
    EXPECT_EQ(cuenta(QStringLiteral("Curativa"), QStringLiteral("IDAnimal = ?"), {kOveja}), 0);
    EXPECT_EQ(cuenta(QStringLiteral("Partos"), QStringLiteral("IDAnimal = ? AND IDParto = 1 AND IDCria = ? AND Sexo = 4"),
                     {kOveja, muerto}),
              1);

    // An abortion 300 days later: the foetal age asked; this window writes
    // the birth row alone, no abortion and no diagnosis.
    palpacion(kOveja, kHoy.addDays(-40), 60);
    modulo->IDAnimalActual = kOveja;
    // Moves the stillbirth back 300 days. That puts the abortion beyond the 240 days, so no
    // interval question comes up.
    sql(QStringLiteral("UPDATE Partos SET Fecha = ? WHERE IDAnimal = ? AND IDParto = 1"), {kHoy.addDays(-300), kOveja});
    std::vector<QString> preguntas;
    // Records the text the dialog would show and answers with an age that differs from the
    // proposal. The proposed 100 are the 60 days found at the check plus the 40 days since.
    modulo->pedirDatosAborto = [&](const basRegistroMultiple::PreguntaFeto& p) {
        preguntas.push_back(p.mensaje);
        return std::optional<ReglasParto::DatosAborto>({95, QStringLiteral("golpe")});
    };
    marcos.tipoParto = 4;
    ASSERT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
    EXPECT_EQ(preguntas, std::vector<QString>{QStringLiteral("La edad calculada del feto es 100. Introduzca la edad del feto.")});
    EXPECT_EQ(cuenta(QStringLiteral("Abortos"), QStringLiteral("IDAnimal = ?"), {kOveja}), 0);
    EXPECT_EQ(cuenta(QStringLiteral("Curativa"), QStringLiteral("IDAnimal = ? AND IDDiagnostico = 19"), {kOveja}), 0);
    EXPECT_EQ(cuenta(QStringLiteral("Partos"), QStringLiteral("IDAnimal = ? AND IDParto = 2 AND IDObservacion = 4"), {kOveja}), 1);

    // A male has no birth.
    modulo->IDAnimalActual = kMacho;
    // The name is set together with the number, because the heading of the box takes it from here.
    // The male is refused with the line about his sex alone.
    modulo->NombreAnimalActual = QStringLiteral("A11");
    EXPECT_FALSE(modulo->GrabarRegistro(marcos));
    EXPECT_EQ(cajas().last(), QStringLiteral("Errores al grabar el animal A11\r\n\r\nEl animal A11 es macho.\r\n"));
}

// Types 5, 6 and 7 bring no young: the birth row and the dam's diagnosis
// 20, 21 or 22 on the birth day, marked "+".
TEST_F(PartoMultipleTest, TiposSinCriasDanSuDiagnostico)
{
    const std::pair<int, int> casos[] = {{5, 20}, {6, 21}, {7, 22}};
    // Number given to the earlier calving in each pass. The new birth must take the next one, so 2
    // is expected each time.
    int numero = 1;
    for (const auto& [tipo, diagnostico] : casos) {
        SCOPED_TRACE(tipo);
        sql(QStringLiteral("DELETE FROM Partos WHERE IDAnimal = ? AND IDParto > 0"), {kOveja});
        sql(QStringLiteral("DELETE FROM Curativa WHERE IDAnimal = ?"), {kOveja});
        // An interval of 300 days keeps the question about short intervals away. The birth of the
        // previous pass was removed just before, or it would be a duplicate of the day.
        parto(kOveja, numero, kHoy.addDays(-300));
        dialogos.limpiar();
        marcos.tipoParto = tipo;
        marcos.crias.clear();
        ASSERT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
        EXPECT_EQ(cuenta(QStringLiteral("Partos"), QStringLiteral("IDAnimal = ? AND IDObservacion = ? AND IDParto = ?"),
                         {kOveja, tipo, numero + 1}),
                  1);
        EXPECT_EQ(cuenta(QStringLiteral("Curativa"), QStringLiteral("IDAnimal = ? AND IDDiagnostico = ? AND Tratamiento = '+' "
                                                                     "AND substr(Fecha, 1, 10) = ?"),
                         {kOveja, diagnostico, db::dateText(kHoy)}),
                  1);
        // Counts without regard to the diagnosis, which together with the count before it shows
        // that the type gave one diagnosis and no other.
        EXPECT_EQ(cuenta(QStringLiteral("Curativa"), QStringLiteral("IDAnimal = ?"), {kOveja}), 1);
        modulo->IDAnimalActual = kOveja;
    }
}

// Makes a lamb of the ewe, born on her calving day, the current animal, and fills a weaning that
// passes its check. The tests then change one value at a time. The dam matters as much as the
// lamb, since her weight, condition and drying-off can be entered in the same frame.
class DesteteMultipleTest : public RegistroMultipleTest {
protected:
    static constexpr qint32 kCordero = 40;
    void SetUp() override
    {
        RegistroMultipleTest::SetUp();
        sql(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, IDMadre, Nacimiento) VALUES (?, 'Cordero', 0, -1, ?, ?)"),
            {kCordero, kOveja, QDate(2022, 1, 10)});
        modulo->IDAnimalActual = kCordero;
        modulo->NombreAnimalActual = QStringLiteral("Cordero");
        marcos.activar(Marco::Destete);
        marcos.tipoDestete = 1;
        marcos.kgsDestete = QStringLiteral("25");
        marcos.secarMadre = QStringLiteral("No");
    }
};

// Each case works on a copy of a valid frame with one change, so a line can only come from that
// change. The limits include their ends: 150 kg for the lamb and 3000 for the dam pass, as does a
// condition of 6, while 0 and 7 are refused. A lamb's weight of 0 passes too.
TEST_F(DesteteMultipleTest, CheckCases)
{
    struct Caso {
        const char* que;
        std::function<void(MarcosRegistro&)> cambiar;
        QString lineas;
    };
    const std::vector<Caso> casos{
        {"150 passes", [](MarcosRegistro& m) { m.kgsDestete = QStringLiteral("150"); }, {}},
        {"0 passes", [](MarcosRegistro& m) { m.kgsDestete = QStringLiteral("0"); }, {}},
        {"150.5", [](MarcosRegistro& m) { m.kgsDestete = QStringLiteral("150.5"); },
         QStringLiteral("Debe ingresar un valor válido para el peso del destete.\r\n")},
        {"empty", [](MarcosRegistro& m) { m.kgsDestete.clear(); },
         QStringLiteral("Debe ingresar un valor válido para los Kgs. del destete.\r\n")},
        {"no dry-off choice", [](MarcosRegistro& m) { m.secarMadre.clear(); },
         QStringLiteral("Debe seleccionar una opción de secar madre para el destete\r\n")},
        {"dam 3000", [](MarcosRegistro& m) { m.pesoDesteteMadre = QStringLiteral("3000"); }, {}},
        {"dam 3001", [](MarcosRegistro& m) { m.pesoDesteteMadre = QStringLiteral("3001"); },
         QStringLiteral("Debe ingresar un valor válido para el peso de la madre al destete.\r\n")},
        {"condition 6", [](MarcosRegistro& m) { m.condicionDesteteMadre = QStringLiteral("6"); }, {}},
        {"condition 0", [](MarcosRegistro& m) { m.condicionDesteteMadre = QStringLiteral("0"); },
         QStringLiteral("Debe ingresar un valor válido para la condición corporal de la madre al destete.\r\n")},
        {"condition 7", [](MarcosRegistro& m) { m.condicionDesteteMadre = QStringLiteral("7"); },
         QStringLiteral("Debe ingresar un valor válido para la condición corporal de la madre al destete.\r\n")},
        // The weaning's own lines come as it wrote them, then a line end.
        {"no weaning type", [](MarcosRegistro& m) { m.tipoDestete = 0; },
         QStringLiteral("Debe seleccionar el tipo de destete\r\n\r\n")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        MarcosRegistro m = marcos;
        c.cambiar(m);
        EXPECT_EQ(modulo->ValidarDestete(QStringLiteral("Cordero"), kCordero, kHoy, m), c.lineas.isEmpty());
        EXPECT_EQ(modulo->MensajesValidacion, c.lineas);
        modulo->MensajesValidacion.clear();
    }
    // Without a recorded dam: her boxes and her drying-off are refused.
    sql(QStringLiteral("UPDATE Animales SET IDMadre = 0 WHERE IDAnimal = ?"), {kCordero});
    MarcosRegistro m = marcos;
    // Asks for the dam's drying-off and gives her a weight, both of which need a dam. With IDMadre
    // at 0 there is no animal to apply them to, and the lines speak of an invalid and a missing
    // animal.
    m.secarMadre = QStringLiteral("Si");
    m.pesoDesteteMadre = QStringLiteral("50");
    EXPECT_FALSE(modulo->ValidarDestete(QStringLiteral("Cordero"), kCordero, kHoy, m));
    EXPECT_TRUE(modulo->MensajesValidacion.contains(QStringLiteral("El animal es inválido.")));
    EXPECT_TRUE(modulo->MensajesValidacion.endsWith(QStringLiteral("Debe ingresar el animal.\r\n")));
}

TEST_F(DesteteMultipleTest, WeaningWithTheDamDriedOffAndWeighed)
{
    // The dam needs a first milking for her drying-off to be accepted; the base fixture has none.
    sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, 3, -1)"), {kOveja, QDate(2022, 1, 15)});
    pesaje(kCordero, kHoy, 24);  // the day's weighing stays as it is
    marcos.secarMadre = QStringLiteral("Si");
    marcos.pesoDesteteMadre = QStringLiteral("55");
    marcos.condicionDesteteMadre = QStringLiteral("3");
    ASSERT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
    EXPECT_EQ(uno(QStringLiteral("SELECT substr(FechaDestete, 1, 10) FROM Animales WHERE IDAnimal = ?"), {kCordero}).toString(),
              QStringLiteral("2022-06-01"));
    // The lamb was already weighed that day at 24 kg. The weaning weight of 25 neither replaces
    // that row nor adds another, which the two counts show together: the row of 24 exists, and it
    // is the only one.
    EXPECT_EQ(cuenta(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = ? AND Peso = 24"), {kCordero}), 1);
    EXPECT_EQ(cuenta(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = ?"), {kCordero}), 1);
    EXPECT_EQ(cuenta(QStringLiteral("Secado"), QStringLiteral("IDAnimal = ?"), {kOveja}), 1);
    // At a weaning the dam's condition is stored in the weighing row itself, beside her weight.
    // The body-condition frame, in contrast, leaves that column at 0.
    EXPECT_EQ(cuenta(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = ? AND Peso = 55 AND Condicion = 3 AND substr(Fecha, 1, 10) = "
                                                               "'2022-06-01'"),
                     {kOveja}),
              1);
    EXPECT_EQ(cuenta(QStringLiteral("Destetes"), QStringLiteral("IDAnimal = ? AND idTipoDestete = 1"), {kCordero}), 1);

    // A second weaning is refused.
    modulo->IDAnimalActual = kCordero;
    // The weight and the dry-off choice are entered again so that the frame would be complete, and
    // the refusal can only be due to the lamb having been weaned before.
    marcos.kgsDestete = QStringLiteral("25");
    marcos.secarMadre = QStringLiteral("No");
    EXPECT_FALSE(modulo->GrabarRegistro(marcos));
    EXPECT_TRUE(cajas().last().contains(QStringLiteral("El animal ya fué destetado."))) << cajas().last().toStdString();
}

// The dam weighed earlier that day with her condition: a weight alone at the
// weaning changes the weight and keeps the condition; a condition given
// replaces it.
TEST_F(DesteteMultipleTest, TheDamsWeightAloneKeepsTheDaysCondition)
{
    // A weighing of the dam on the event day with a condition. The weaning gives a weight only, so
    // this row has to be changed in part.
    sql(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso, Condicion) VALUES (?, ?, 50, 3.5)"), {kOveja, kHoy});
    marcos.pesoDesteteMadre = QStringLiteral("56");
    ASSERT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
    // All the dam's weighings are joined into one text, so the comparison covers the values and
    // the number of rows in one go. The fixture's own weighing is of 1 May, and any row left over
    // would show up here.
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(Peso || '/' || Condicion) FROM Pesajes WHERE IDAnimal = ?"), {kOveja}).toString(),
              QStringLiteral("56.0/3.5"));

    // Her twin weaned the same day, with the condition typed.
    sql(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, IDMadre, Nacimiento) VALUES (41, 'Cordera', -1, -1, ?, ?)"),
        {kOveja, QDate(2022, 1, 10)});
    // The twin becomes the current animal and the frame is filled anew. A different lamb is needed
    // because a weaning is accepted once per animal, while the dam's row of the day is the same
    // for both.
    modulo->IDAnimalActual = 41;
    modulo->NombreAnimalActual = QStringLiteral("Cordera");
    modulo->RegistroPendiente = true;
    marcos.activar(Marco::Destete);
    marcos.tipoDestete = 1;
    marcos.kgsDestete = QStringLiteral("24");
    marcos.secarMadre = QStringLiteral("No");
    marcos.pesoDesteteMadre = QStringLiteral("57");
    marcos.condicionDesteteMadre = QStringLiteral("2.5");
    ASSERT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(Peso || '/' || Condicion) FROM Pesajes WHERE IDAnimal = ?"), {kOveja}).toString(),
              QStringLiteral("57.0/2.5"));
}

// Oveja1 stands in paddock 1 since January; paddock 2 exists; group "Lote A".
class PoblacionMultipleTest : public RegistroMultipleTest {
protected:
    // Prepares a second paddock to move to, an open stay since 5 January to move from, and a
    // group. The stay's date matters: a move dated before it is refused with a line of its own.
    void SetUp() override
    {
        RegistroMultipleTest::SetUp();
        sql(QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre, Activo) VALUES (2, 'Alto', -1)"));
        sql(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (1, ?, ?)"), {kOveja, QDate(2022, 1, 5)});
        sql(QStringLiteral("INSERT INTO ListaGrupo (IDGrupo, Descripcion) VALUES (7, 'Lote A')"));
    }
};

TEST_F(PoblacionMultipleTest, PaddockMove)
{
    // Every active paddock is listed, the root of them all too; chosen, its
    // number 0 is no destination.
    QStringList listados;
    for (const auto& e : modulo->ListaPotreros())
        listados << QString::number(e.id) + u':' + e.texto;
    EXPECT_EQ(listados, (QStringList{QStringLiteral("2:Alto"), QStringLiteral("1:General"), QStringLiteral("0:Todos los potreros")}));
    MarcosRegistro raiz;
    // The number 0 belongs to the entry for all paddocks. It is in the list, but the check treats
    // it as nothing chosen even though the text is filled.
    raiz.potreroDestino = 0;
    raiz.potreroDestinoTexto = QStringLiteral("Todos los potreros");
    EXPECT_FALSE(modulo->ValidarPotrero(QStringLiteral("Oveja1"), kOveja, kHoy, raiz));
    EXPECT_EQ(modulo->MensajesValidacion, QStringLiteral("Debe seleccionar un potrero destino\r\n"));
    modulo->MensajesValidacion.clear();

    // The same destination is tried on two dates. On 1 June the animal already stands there; on 1
    // January the stay had not begun, and the line about an earlier move appears instead. The date
    // therefore decides which stay the destination is compared with.
    MarcosRegistro m;
    m.potreroDestino = 1;
    m.potreroDestinoTexto = QStringLiteral("General");
    EXPECT_FALSE(modulo->ValidarPotrero(QStringLiteral("Oveja1"), kOveja, kHoy, m));
    EXPECT_EQ(modulo->MensajesValidacion, QStringLiteral("El animal Oveja1 ya se encuentra en el potrero General. El potrero origen "
                                                         "no puede ser igual al potrero destino.\r\n"));
    modulo->MensajesValidacion.clear();
    EXPECT_FALSE(modulo->ValidarPotrero(QStringLiteral("Oveja1"), kOveja, QDate(2022, 1, 1), m));
    EXPECT_EQ(modulo->MensajesValidacion, QStringLiteral("El animal Oveja1 ya fue trasladado antes de la fecha seleccionada. Por "
                                                         "favor verifique la fecha.\r\n"));
    modulo->MensajesValidacion.clear();

    marcos.activar(Marco::Potrero);
    marcos.potreroDestino = 2;
    marcos.potreroDestinoTexto = QStringLiteral("Alto");
    ASSERT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
    // A move is two changes that belong together: the old stay receives the event date as its end,
    // and a new stay without an end is opened. Either one alone would leave the animal in two
    // paddocks or in none.
    EXPECT_EQ(cuenta(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = ? AND IDPotrero = 1 AND substr(FechaSalida, 1, 10) = '2022-06-01'"),
                     {kOveja}),
              1);
    EXPECT_EQ(cuenta(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = ? AND IDPotrero = 2 AND FechaSalida IS NULL"), {kOveja}), 1);
    EXPECT_EQ(marcos.potreroDestino, 2) << "the paddock frame is kept for the next animal";
}

// The move closes only the stay the check found: a stay open in another
// paddock since after the date is left as it is.
TEST_F(PoblacionMultipleTest, PaddockMoveLeavesALaterStayOpen)
{
    sql(QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre, Activo) VALUES (3, 'Bajo', -1)"));
    // A stay that starts ten days after the event date and has no end. Closing stays by looking
    // only for a missing end date would close this one too, and with a date before its beginning.
    sql(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (3, ?, ?)"), {kOveja, kHoy.addDays(10)});
    marcos.activar(Marco::Potrero);
    marcos.potreroDestino = 2;
    marcos.potreroDestinoTexto = QStringLiteral("Alto");
    ASSERT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = ? AND IDPotrero = 1 AND substr(FechaSalida, 1, 10) = ?"),
                     {kOveja, db::dateText(kHoy)}),
              1);
    EXPECT_EQ(cuenta(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = ? AND IDPotrero = 3 AND FechaSalida IS NULL"), {kOveja}), 1);
    EXPECT_EQ(cuenta(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = ? AND IDPotrero = 2 AND FechaSalida IS NULL"), {kOveja}), 1);
}

// Takes one animal into a group and out again. The first save does not set a direction, so an
// entry is what the frame stands for unless told otherwise. The cases in between only call the
// check and therefore change nothing in the table.
TEST_F(PoblacionMultipleTest, GroupEntryAndExit)
{
    marcos.activar(Marco::CambioGrupo);
    marcos.grupo = 7;
    marcos.grupoTexto = QStringLiteral("Lote A");
    ASSERT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("Grupos"), QStringLiteral("IDAnimal = ? AND IDGrupo = 7 AND FechaSalida IS NULL"), {kOveja}), 1);

    struct Caso {
        const char* que;
        bool ingreso;
        QDate fecha;
        QString lineas;
    };
    // All three refer to the entry of 1 June. A second entry is refused while the first is open;
    // an exit dated 1 May is refused because it lies before the entry, whose date is given as
    // year-month-day; an exit on the same day is accepted.
    const std::vector<Caso> casos{
        {"already in", true, kHoy, QStringLiteral("El animal Oveja1 ya se encuentra presente en el grupo Lote A\r\n")},
        {"out before it came in", false, QDate(2022, 5, 1), QStringLiteral("El animal Oveja1 ingreso al grupo Lote A en la fecha 2022-06-01\r\n")},
        {"out", false, kHoy, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        MarcosRegistro m = marcos;
        m.ingresoGrupo = c.ingreso;
        EXPECT_EQ(modulo->ValidarCambioGrupo(QStringLiteral("Oveja1"), kOveja, c.fecha, m), c.lineas.isEmpty());
        EXPECT_EQ(modulo->MensajesValidacion, c.lineas);
        modulo->MensajesValidacion.clear();
    }
    modulo->IDAnimalActual = kOveja;
    marcos.ingresoGrupo = false;
    ASSERT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("Grupos"), QStringLiteral("IDAnimal = ? AND FechaSalida IS NULL"), {kOveja}), 0);
    // Taken after the exit was saved, so the choice of group and direction still in marcos is
    // tested against an animal that is no longer in it.
    MarcosRegistro m = marcos;
    EXPECT_FALSE(modulo->ValidarCambioGrupo(QStringLiteral("Oveja1"), kOveja, kHoy, m));
    EXPECT_EQ(modulo->MensajesValidacion, QStringLiteral("El animal Oveja1 no se encuentra presente en el grupo.\r\n"));
    modulo->MensajesValidacion.clear();
    m.grupo = 0;
    EXPECT_FALSE(modulo->ValidarCambioGrupo(QStringLiteral("Oveja1"), kOveja, kHoy, m));
    EXPECT_EQ(modulo->MensajesValidacion, QStringLiteral("Debe seleccionar un grupo para el cambio de grupo \r\n"));
}

// Which fields may or must be filled depends on the reason. A sale needs a destination; a death
// needs a cause and a certificate; a theft allows no weight. The reason's text is quoted in the
// lines, so each case sets number and text together.
TEST_F(PoblacionMultipleTest, ExitCases)
{
    struct Caso {
        const char* que;
        std::function<void(MarcosRegistro&)> llenar;
        QString lineas;
    };
    // Sets the number and the text of the reason together. The window would fill both from its
    // list, and the check uses both.
    const auto motivo = [](MarcosRegistro& m, qint32 id, const char* texto) {
        m.motivo = id;
        m.motivoTexto = QString::fromUtf8(texto);
    };
    // Two cases need care. The reason outside the known ones gives a general line followed by an
    // empty line, then one line per field that may not be filled. And the weight refused for a
    // theft is the one in kgs, the same box the weighing frame uses.
    const std::vector<Caso> casos{
        {"no reason", [](MarcosRegistro&) {}, QStringLiteral("Debe seleccionar un motivo de salida.\r\n")},
        {"theft with a weight",
         [&](MarcosRegistro& m) {
             motivo(m, 3, "Robo");
             m.kgs = QStringLiteral("40");
         },
         QStringLiteral("No puede ingresar un Peso, con el motivo de salida \"Robo\".\r\n")},
        {"other with an invoice, a destination and a permit",
         [&](MarcosRegistro& m) {
             motivo(m, 4, "Otro");
             m.factura = QStringLiteral("F-1");
             m.destino = 1;
             m.guiaMovilizacion = QStringLiteral("G");
         },
         QStringLiteral("Intente ingresar la salida con los motivos Muerte, Venta, Robo, Donación o Transferencia.\r\n\r\n"
                        "No puede seleccionar un Destino, con el motivo de salida \"Otro\".\r\n"
                        "No puede ingresar una Guía de movilización, con el motivo de salida \"Otro\".\r\n"
                        "No puede ingresar una Factura, con el motivo de salida \"Otro\".\r\n")},
        {"sale without destination", [&](MarcosRegistro& m) { motivo(m, 1, "Venta"); },
         QStringLiteral("Debe seleccionar un destino para la salida.\r\n")},
        {"death without cause or certificate", [&](MarcosRegistro& m) { motivo(m, 2, "Muerte"); },
         QStringLiteral("Debe ingresar la causa de muerte del animal.\r\nDebe ingresar el acta de defunción del animal.\r\n")},
        {"death with a value", [&](MarcosRegistro& m) {
             motivo(m, 2, "Muerte");
             m.causaMuerte = 21;
             m.actaDefuncion = QStringLiteral("A-1");
             m.valorSalida = QStringLiteral("10");
         },
         {}},
        // A cause holds something unless its description is blanks alone.
        {"sale with a cause of blanks", [&](MarcosRegistro& m) {
             motivo(m, 1, "Venta");
             m.destino = 1;
             m.causaMuerte = 92;
         },
         {}},
        {"sale with a cause of a tab", [&](MarcosRegistro& m) {
             motivo(m, 1, "Venta");
             m.destino = 1;
             m.causaMuerte = 91;
         },
         QStringLiteral("No puede ingresar una Causa de muerte, con el motivo de salida \"Venta\".\r\n")},
        {"sale with a cause of a no-break space", [&](MarcosRegistro& m) {
             motivo(m, 1, "Venta");
             m.destino = 1;
             m.causaMuerte = 93;
         },
         QStringLiteral("No puede ingresar una Causa de muerte, con el motivo de salida \"Venta\".\r\n")},
    };
    // Three causes whose descriptions hold a tab, spaces and a no-break space. The check goes by
    // the description, not by the number being set: spaces alone count as no cause, while the
    // other two count as one and are refused for a sale.
    sql(QStringLiteral("INSERT INTO ListaDiagnosticos (IDDiagnostico, Descripcion) VALUES (91, ?), (92, '   '), (93, ?)"),
        {QStringLiteral("\t"), QStringLiteral("\u00A0")});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        MarcosRegistro m;
        c.llenar(m);
        EXPECT_EQ(modulo->ValidarSalida(QStringLiteral("Oveja1"), kOveja, kHoy, m), c.lineas.isEmpty());
        EXPECT_EQ(modulo->MensajesValidacion, c.lineas);
        modulo->MensajesValidacion.clear();
    }
}

// An exit reaches beyond its own table: the animal is marked as gone with its sale value, and the
// open stay in a paddock is closed. Membership in a group stays open on purpose of the rule tested
// here, and the destination is kept on the exit row alone.
TEST_F(PoblacionMultipleTest, SaleClosesStaysAndLeavesGroupsOpen)
{
    sql(QStringLiteral("INSERT INTO Grupos (IDGrupo, IDAnimal, FechaEntrada) VALUES (7, ?, ?)"), {kOveja, QDate(2022, 2, 1)});
    sql(QStringLiteral("INSERT INTO ListaDestino (IDDestino, Descripcion) VALUES (5, 'Feria')"));
    // A destination an older file left on the animal is not this exit's.
    sql(QStringLiteral("UPDATE Animales SET Destino = 9 WHERE IDAnimal = ?"), {kOveja});
    marcos.activar(Marco::Salida);
    marcos.motivo = 1;
    marcos.motivoTexto = QStringLiteral("Venta");
    marcos.destino = 5;
    marcos.valorSalida = QStringLiteral("250");
    // Apostrophe, ampersand and angle brackets must be stored exactly as typed; the count below
    // finds the row by this very text.
    marcos.factura = QStringLiteral("O'Brien & <Hijos>");
    ASSERT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SalidaAnimales"), QStringLiteral("IDAnimal = ? AND Valor = 250 AND Destino = 5 AND IDMotivoSalida = 1 "
                                                                       "AND Factura = ?"),
                     {kOveja, QStringLiteral("O'Brien & <Hijos>")}),
              1);
    EXPECT_EQ(cuenta(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = ? AND FechaSalida IS NULL"), {kOveja}), 0);
    EXPECT_EQ(uno(QStringLiteral("SELECT Presente FROM Animales WHERE IDAnimal = ?"), {kOveja}).toInt(), 0);
    EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT ValorSalida FROM Animales WHERE IDAnimal = ?"), {kOveja}).toDouble(), 250);
    // The destination lives on the exit row only.
    EXPECT_TRUE(uno(QStringLiteral("SELECT Destino FROM Animales WHERE IDAnimal = ?"), {kOveja}).isNull());
    EXPECT_EQ(cuenta(QStringLiteral("Grupos"), QStringLiteral("IDAnimal = ? AND FechaSalida IS NULL"), {kOveja}), 1);
    // What belongs to the one animal, its value, is emptied, while the reason and destination
    // remain, so that several animals of one sale can be entered one after another.
    EXPECT_TRUE(marcos.valorSalida.isEmpty());
    EXPECT_EQ(marcos.motivo, 1) << "the reason and destination stay for the next animal";

    // A second exit on or after that day is refused.
    modulo->IDAnimalActual = kOveja;
    EXPECT_FALSE(modulo->GrabarRegistro(marcos));
    // Only the end of the box is compared, because the exit's other tests may add lines before
    // this one for an animal that has already left.
    EXPECT_TRUE(cajas().last().endsWith(QStringLiteral("Ya existe una salida en la fecha #2022-06-01# para el animal . Oveja1\r\n")));
}

// Every frame this module runs, ticked at once: every row in one save, and
// nothing of the run when its last write fails.
// Every frame of the window ticked and filled for Oveja1, with what each
// needs on the farm: her first milking, a destination, a supply in stock.
class TodosLosMarcosTest : public PoblacionMultipleTest {
protected:
    void SetUp() override
    {
        PoblacionMultipleTest::SetUp();
        SalidaKardexEntrada::Instalar();
        parametro(QStringLiteral("DiasGestacion"), QStringLiteral("150"));
        parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
        sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, 3, -1)"),
            {kOveja, QDate(2022, 1, 15)});
        sql(QStringLiteral("INSERT INTO ListaDestino (IDDestino, Descripcion) VALUES (5, 'Feria')"));
        sql(QStringLiteral("DELETE FROM CaloresServicios"));  // a heat 92 days after a service asks for a reabsorption
        sql(QStringLiteral("INSERT INTO ListaElementos (IDElemento, Descripcion) VALUES (40, 'Vacuna')"));
        sql(QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (40, '2022-01-01', 3, 30)"));
        sql(QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento, Activo) VALUES (60, 'Vacuna', -1)"));
        sql(QStringLiteral("INSERT INTO ListaDiagnosticos (IDDiagnostico, Descripcion) VALUES (500, 'Neumonía')"));
    }
    void TearDown() override
    {
        // The ledger service was installed for the whole program, not for this fixture. It is
        // removed here so that later tests do not find it in place.
        ServiciosEntrada::instalarSalidaKardex(nullptr);
        PoblacionMultipleTest::TearDown();
    }
    // Static and without use of the fixture's members, so the child process can build the same
    // frames after the farm of the parent has been closed.
    static MarcosRegistro todos()
    {
        MarcosRegistro m;
        m.fecha = kHoy;
        // Ticks the frames by counting through their numbers. This holds as long as the values of
        // Marco run from 0 without gaps and kMarcos is their count.
        for (int i = 0; i < registromultiple::kMarcos; ++i)
            m.activar(static_cast<Marco>(i));
        m.potreroDestino = 2;
        m.grupo = 7;
        m.motivo = 1;
        m.motivoTexto = QStringLiteral("Venta");
        m.destino = 5;
        m.valorSalida = QStringLiteral("250");
        m.tipoServicio = 4;
        m.estimadoPor = -1;
        m.diasGestacion = QStringLiteral("40");
        // Type 6 brings no young, so the birth needs no names. It still gives the dam a diagnosis,
        // which is one of the two curative rows expected from the run.
        m.tipoParto = 6;
        m.controlLechero = QStringLiteral("3");
        m.litrosSecado = QStringLiteral("2");
        m.kgs = QStringLiteral("45");
        m.condCorporal = QStringLiteral("3");
        m.tipoDestete = 1;
        m.kgsDestete = QStringLiteral("25");
        m.secarMadre = QStringLiteral("No");
        m.preventivas[0] = {60, QStringLiteral("Vacuna"), QStringLiteral("1"), 0};
        m.curativas[0] = {500, QStringLiteral("Neumonía"), 60, QStringLiteral("2"), 0};
        return m;
    }
    // Rows of every table the thirteen frames write (a birth of type 6
    // gives the dam a curative row; the treatments' exits go to the ledger).
    QList<qint64> filas()
    {
        QList<qint64> r;
        for (const QString& t : kTablas)
            r << cuenta(t);
        return r;
    }
    // The order only has to stay the same between two calls of filas(), since the counts are
    // compared position by position. The fourteenth table, the ledger exits, has no frame of its
    // own and is filled by the treatments.
    const QStringList kTablas{QStringLiteral("Pastoreo"),          QStringLiteral("Grupos"),        QStringLiteral("SalidaAnimales"),
                              QStringLiteral("CaloresServicios"),  QStringLiteral("Palpaciones"),   QStringLiteral("Partos"),
                              QStringLiteral("ControlLechero"),    QStringLiteral("Secado"),        QStringLiteral("Pesajes"),
                              QStringLiteral("CondicionCorporal"), QStringLiteral("Destetes"),      QStringLiteral("PreventivaAplicada"),
                              QStringLiteral("Curativa"),          QStringLiteral("SalidasKardex")};
};

TEST_F(TodosLosMarcosTest, AllThirteenFramesAtOnceWriteEveryRow)
{
    // Counts before the run, because several of these tables already hold rows from the fixtures.
    // The comparison after the failure must be exact, not against 0.
    const QList<qint64> antes = filas();
    // The twelfth write fails: nothing of the run stays, the window as typed.
    sql(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON PreventivaAplicada BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    std::vector<Marco> escritos;
    // The module calls this hook after each frame it has written. Eleven entries therefore mean
    // that the failure came in the twelfth, and the unchanged tables show that those eleven were
    // undone.
    modulo->trasEscribirMarco = [&](Marco m) { escritos.push_back(m); };
    MarcosRegistro m = todos();
    EXPECT_FALSE(modulo->GrabarRegistro(m));
    EXPECT_EQ(escritos.size(), 11u) << "eleven frames written before the failing one";
    EXPECT_EQ(filas(), antes);
    EXPECT_TRUE(modulo->RegistroPendiente);
    EXPECT_EQ(modulo->IDAnimalActual, kOveja);
    EXPECT_EQ(m.kgsDestete, QStringLiteral("25"));
    // The fields that a successful save would empty are still filled, so the very same m can be
    // saved again once the trigger is gone.
    EXPECT_EQ(m.curativas[0].diagnostico, 500);
    EXPECT_EQ(uno(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    ASSERT_EQ(cajas().last(), kCajaManejador) << cajas().join(u'|').toStdString();

    // Without the fault: a row in every table.
    sql(QStringLiteral("DROP TRIGGER falla"));
    escritos.clear();
    ASSERT_TRUE(modulo->GrabarRegistro(m)) << cajas().join(u'|').toStdString();
    EXPECT_EQ(escritos.size(), 13u);
    const QList<qint64> despues = filas();
    // Greater is enough here: some tables receive more than one row, for example the curative one
    // from both the birth and the treatment.
    for (int i = 0; i < kTablas.size(); ++i)
        EXPECT_GT(despues[i], antes[i]) << kTablas[i].toStdString();
}

// The process killed while the twelfth frame is written: the file holds
// nothing of the run and is sound.
TEST_F(TodosLosMarcosTest, KilledAtTheTwelfthWriteLeavesNoRowOfTheRun)
{
    const QList<qint64> antes = filas();
    const QString ruta = finca->ruta();
    // Module and farm are closed before the fork. An SQLite connection must not be carried over
    // into a child process, and with the file closed the child can open it on its own.
    modulo.reset();
    finca.reset();
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        // From here to _exit the child builds everything afresh: its own connection, ledger
        // service and module. Nothing the parent had opened is used.
        fincaprueba::FincaAbierta abierta(ruta);
        SalidaKardexEntrada::Instalar();
        basRegistroMultiple r(abierta.conexion());
        r.IDAnimalActual = kOveja;
        r.NombreAnimalActual = QStringLiteral("Oveja1");
        r.RegistroPendiente = true;
        // The hook comes after a frame's rows are written but before the run is committed. SIGKILL
        // cannot be caught, so no destructor and no rollback code runs, and what remains is what
        // SQLite left on disk in the middle of a transaction.
        r.trasEscribirMarco = [](Marco m) {
            if (m == Marco::Preventiva)
                raise(SIGKILL);
        };
        MarcosRegistro m = todos();
        r.GrabarRegistro(m);
        // _exit and not a return, so that a child that got this far would not go on to run the
        // test's remaining checks and the tear-down that belong to the parent.
        _exit(0);  // not reached
    }
    int estado = 0;
    // The parent waits for the child to end before it touches the file. The two checks after this
    // confirm that the signal ended it and not an early exit, without which the comparison of the
    // rows would say nothing about an interrupted write.
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFSIGNALED(estado));
    EXPECT_EQ(WTERMSIG(estado), SIGKILL);
    // Opening the file again lets SQLite take back the unfinished transaction. The farm is put
    // into the fixture's own member because filas() and the tear-down work through it.
    finca = std::make_unique<fincaprueba::FincaAbierta>(ruta);
    EXPECT_EQ(filas(), antes);
    EXPECT_EQ(uno(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// Supplies: "Vacuna" is an item with 3 units counted in January, "Vitaminas"
// a treatment that is no item; diagnosis "Neumonía"; movements recorded.
class TratamientoMultipleTest : public RegistroMultipleTest {
protected:
    // Besides the supplies, this sets back what outlives a fixture. The login found for the ledger
    // is kept for the run of the program, so one left by another test would keep the login window
    // from being asked for.
    void SetUp() override
    {
        RegistroMultipleTest::SetUp();
        SalidaKardexEntrada::Instalar();
        basRegistroMultiple::LoginInternoActual().reset();
        basLoginInterno::setMostrarVentanaLogin({});
        parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
        sql(QStringLiteral("INSERT INTO ListaElementos (IDElemento, Descripcion) VALUES (40, 'Vacuna')"));
        sql(QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (40, '2022-01-01', 3, 30)"));
        sql(QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento, Activo) VALUES (60, 'Vacuna', -1)"));
        sql(QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento, Activo) VALUES (61, 'Vitaminas', -1)"));
        sql(QStringLiteral("INSERT INTO ListaDiagnosticos (IDDiagnostico, Descripcion) VALUES (500, 'Neumonía')"));
    }
    // Clears the ledger service, the kept login and the window callback. The callbacks set by the
    // tests refer to local variables of theirs and must not be called once a test is over.
    void TearDown() override
    {
        ServiciosEntrada::instalarSalidaKardex(nullptr);
        basRegistroMultiple::LoginInternoActual().reset();
        basLoginInterno::setMostrarVentanaLogin({});
        RegistroMultipleTest::TearDown();
    }
    // Fills one preventive line. The text follows from the number: 60 is the vaccine, which is
    // also a supply with stock, and anything else is taken as the vitamins, which are not.
    static void preventiva(MarcosRegistro& m, int linea, qint32 tratamiento, const char* valor, qint32 cuenta = 0)
    {
        m.preventivas[linea] = {tratamiento, tratamiento == 60 ? QStringLiteral("Vacuna") : QStringLiteral("Vitaminas"),
                                QString::fromUtf8(valor), cuenta};
    }
    // A login the window would hand back after a right password.
    static std::shared_ptr<CLoginInterno> loginAceptado(const QString& usuario)
    {
        auto l = std::make_shared<CLoginInterno>();
        l->setUsuario(usuario);
        l->LoguearUsuario();  // accepted without a check while the setting is off
        return l;
    }
};

// A check line and therefore ended by a line break. The same refusal met later, while a line is
// being written, comes as a box of its own without one.
const QString kFaltaVacuna4 =
    QStringLiteral("No puede sacar 4 unidad(es) de Vacuna, pues hay 3 unidad(es) disponible(s) en la fecha 2022-06-01.\r\n");

// The stock of 3 is tested line by line and not as a sum: 4 on one line is refused, while 2 and 2
// on two lines pass the check, the second being dealt with when it is written. The amount boxes of
// all lines are tested, even unused ones; they start out filled, so one has to be cleared to be
// refused.
TEST_F(TratamientoMultipleTest, PreventiveCheckCases)
{
    struct Caso {
        const char* que;
        std::function<void(MarcosRegistro&)> llenar;
        QString lineas;
    };
    // The cases share a farm and some change it for those after them. The setting is switched off
    // in one and on again in the next; the treatment rows and the July count stay. The last case
    // depends on the month closed by the case before it.
    const std::vector<Caso> casos{
        {"no treatment", [](MarcosRegistro&) {}, QStringLiteral("Debe seleccionar al menos un tratamiento.\r\n")},
        {"an empty amount box, also of an unused line",
         [](MarcosRegistro& m) {
             preventiva(m, 0, 60, "1");
             m.preventivas[2].valor.clear();
         },
         QStringLiteral("El valor asignado para el tratamiento no es válido.\r\n")},
        {"more than the stock", [](MarcosRegistro& m) { preventiva(m, 0, 60, "4"); }, kFaltaVacuna4},
        {"two lines of one product, each within the stock",
         [](MarcosRegistro& m) {
             preventiva(m, 0, 60, "2");
             preventiva(m, 1, 60, "2");
         },
         {}},
        {"the whole stock over two lines",
         [](MarcosRegistro& m) {
             preventiva(m, 0, 60, "2");
             preventiva(m, 3, 60, "1");
         },
         {}},
        {"a treatment that is no supply", [](MarcosRegistro& m) { preventiva(m, 0, 61, "50"); }, {}},
        {"movements not recorded",
         [&](MarcosRegistro& m) {
             parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("NO"));
             preventiva(m, 0, 60, "4");
         },
         {}},
        {"the same treatment that day",
         [&](MarcosRegistro& m) {
             // Turns the recording of movements on again after the previous case, and for all that
             // follow.
             parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
             sql(QStringLiteral("INSERT INTO PreventivaAplicada (IDAnimal, IDPreventiva, Fecha, Valor) VALUES (?, 61, ?, 1)"),
                 {kOveja, kHoy});
             preventiva(m, 0, 61, "1");
         },
         QStringLiteral("El animal Oveja1 ya tiene un registro de preventiva con el tratamiento seleccionado Vitaminas en la "
                        "fecha.\r\n")},
        {"the same treatment another day",
         [&](MarcosRegistro& m) {
             sql(QStringLiteral("INSERT INTO PreventivaAplicada (IDAnimal, IDPreventiva, Fecha, Valor) VALUES (?, 60, ?, 1)"),
                 {kOveja, kHoy.addDays(-1)});
             preventiva(m, 0, 60, "1");
         },
         {}},
        {"a closed month (a later count closes the months before it) is no check: the write refuses the line",
         [&](MarcosRegistro& m) {
             sql(QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (40, '2022-07-01', 3, 30)"));
             preventiva(m, 0, 60, "1");
         },
         {}},
        {"a closed month and more than the stock",
         [&](MarcosRegistro& m) { preventiva(m, 0, 60, "4"); },
         kFaltaVacuna4},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        MarcosRegistro m;
        m.fecha = kHoy;
        c.llenar(m);
        EXPECT_EQ(modulo->ValidarPreventiva(QStringLiteral("Oveja1"), kOveja, kHoy, m), c.lineas.isEmpty());
        EXPECT_EQ(modulo->MensajesValidacion, c.lineas);
        modulo->MensajesValidacion.clear();
    }
    // The whole table ran without a box: the preventive check has no questions and leaves its
    // problems as lines.
    EXPECT_TRUE(cajas().isEmpty());
}

// The curative check differs from the preventive one in that it can ask: a typed diagnosis without
// a number leads to an offer to add it. Declined on the first line it counts as no diagnosis at
// all; declined on a later line it is an invalid one. A line holding only spaces is passed over,
// even with an invalid amount.
TEST_F(TratamientoMultipleTest, CurativeCheckCases)
{
    struct Caso {
        const char* que;
        std::function<void(MarcosRegistro&)> llenar;
        std::vector<int> respuestas;  // to the new-diagnosis questions
        QString lineas;
        bool pasa;
    };
    // Two limits of the stock test are shown: it looks at a single line, so two lines of 2 units
    // pass against a stock of 3, and it does not count what the preventive frame of the same save
    // will take. A treatment typed without a diagnosis is tested nevertheless. The duplicate case
    // stands last because its row would refuse the others that use diagnosis 500.
    const std::vector<Caso> casos{
        {"no diagnosis", [](MarcosRegistro&) {}, {}, QStringLiteral("Debe seleccionar al menos un diagnóstico.\r\n"), false},
        {"a diagnosis with no amount",
         [](MarcosRegistro& m) { m.curativas[0] = {500, QStringLiteral("Neumonía"), 60, QStringLiteral("x"), 0}; },
         {},
         QStringLiteral("La cantidad asignada para el tratamiento curativo 1 no es válido.\r\n"),
         false},
        {"a diagnosis without treatment", [](MarcosRegistro& m) { m.curativas[1] = {500, QStringLiteral("Neumonía"), 0, QStringLiteral("1"), 0}; },
         {}, {}, true},
        {"a new diagnosis declined on line 1",
         [](MarcosRegistro& m) { m.curativas[0] = {0, QStringLiteral("Fiebre"), 0, QStringLiteral("1"), 0}; },
         {Dialogos::vbNo},
         QStringLiteral("Debe seleccionar al menos un diagnóstico.\r\n"),
         false},
        {"a new diagnosis declined on line 2",
         [](MarcosRegistro& m) {
             m.curativas[0] = {500, QStringLiteral("Neumonía"), 0, QStringLiteral("1"), 0};
             m.curativas[1] = {0, QStringLiteral("Fiebre"), 0, QStringLiteral("1"), 0};
         },
         {Dialogos::vbNo},
         QStringLiteral("El diagnóstico seleccionado no es válido.\r\n"),
         false},
        {"a no-break space is a typed diagnosis, blanks alone are none",
         [](MarcosRegistro& m) {
             m.curativas[0] = {500, QStringLiteral("Neumonía"), 0, QStringLiteral("1"), 0};
             m.curativas[1] = {0, QStringLiteral("\u00A0"), 0, QStringLiteral("1"), 0};
         },
         {Dialogos::vbNo},
         QStringLiteral("El diagnóstico seleccionado no es válido.\r\n"),
         false},
        {"a line of blanks alone",
         [](MarcosRegistro& m) {
             m.curativas[0] = {500, QStringLiteral("Neumonía"), 0, QStringLiteral("1"), 0};
             m.curativas[1] = {0, QStringLiteral("   "), 0, QStringLiteral("x"), 0};
         },
         {},
         {},
         true},
        {"more than the stock on one line",
         [](MarcosRegistro& m) { m.curativas[0] = {500, QStringLiteral("Neumonía"), 60, QStringLiteral("4"), 0}; },
         {},
         kFaltaVacuna4,
         false},
        {"each line within the stock, both over it",
         [](MarcosRegistro& m) {
             m.curativas[0] = {500, QStringLiteral("Neumonía"), 60, QStringLiteral("2"), 0};
             m.curativas[1] = {21, QStringLiteral("Mortinato"), 60, QStringLiteral("2"), 0};
         },
         {},
         {},
         true},
        {"the preventive lines of the save are not counted",
         [](MarcosRegistro& m) {
             m.activar(Marco::Preventiva);
             preventiva(m, 0, 60, "2");
             m.curativas[0] = {500, QStringLiteral("Neumonía"), 60, QStringLiteral("2"), 0};
         },
         {},
         {},
         true},
        {"a treatment without a diagnosis is tested too",
         [](MarcosRegistro& m) {
             m.curativas[0] = {500, QStringLiteral("Neumonía"), 0, QStringLiteral("1"), 0};
             m.curativas[1] = {0, QString(), 60, QStringLiteral("4"), 0};
         },
         {},
         kFaltaVacuna4,
         false},
        {"the same diagnosis that day",
         [&](MarcosRegistro& m) {
             sql(QStringLiteral("INSERT INTO Curativa (IDAnimal, IDDiagnostico, Fecha) VALUES (?, 500, ?)"), {kOveja, kHoy});
             m.curativas[0] = {500, QStringLiteral("Neumonía"), 0, QStringLiteral("1"), 0};
         },
         {},
         QStringLiteral("El animal Oveja1 ya tiene un tratamiento de curativa con el diagnóstico seleccionado Neumonía en la "
                        "fecha.\r\n"),
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        dialogos.limpiar();
        for (int r : c.respuestas)
            dialogos.encolarRespuesta(r);
        MarcosRegistro m;
        m.fecha = kHoy;
        // Empties all the curative lines before a case fills its own, so that nothing but the
        // case's data is in the frame.
        m.curativas = {};
        c.llenar(m);
        EXPECT_EQ(modulo->ValidarCurativa(QStringLiteral("Oveja1"), kOveja, kHoy, m), c.pasa);
        EXPECT_EQ(modulo->MensajesValidacion, c.lineas);
        // The number of boxes has to match the number of answers prepared, so a question too many
        // or too few is noticed even if the lines are right.
        EXPECT_EQ(int(dialogos.mensajes().size()), int(c.respuestas.size()));
        modulo->MensajesValidacion.clear();
    }
}

// Each typed diagnosis is asked about and added as typed, a new entry even
// when the list has the text in another case; the line takes the list's
// first entry of that text.
TEST_F(TratamientoMultipleTest, TypedDiagnosisAddedAsTypedAndThenTakenPartInTheDuplicateTest)
{
    // Counted first because the list already contains diagnoses from the farm and the fixture; the
    // test is about the two that are added.
    const qint64 antes = cuenta(QStringLiteral("ListaDiagnosticos"));
    marcos.activar(Marco::Curativa);
    marcos.curativas[0] = {0, QStringLiteral("Fiebre d'O"), 0, QStringLiteral("1"), 0};
    marcos.curativas[1] = {0, QStringLiteral("fiebre d'o"), 0, QStringLiteral("1"), 0};
    dialogos.encolarRespuesta(Dialogos::vbYes);
    dialogos.encolarRespuesta(Dialogos::vbYes);
    ASSERT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
    EXPECT_EQ(dialogos.mensajes().front().texto, QStringLiteral("El diagnóstico Fiebre d'O no existe. Desea crearlo?."));
    EXPECT_EQ(dialogos.mensajes().back().texto, QStringLiteral("El diagnóstico fiebre d'o no existe. Desea crearlo?."));
    EXPECT_EQ(cuenta(QStringLiteral("ListaDiagnosticos")), antes + 2) << "an entry per typed line";
    // The binary comparison distinguishes capitals, which is the point here: the second spelling
    // must exist as an entry of its own and not merely match the first.
    EXPECT_EQ(cuenta(QStringLiteral("ListaDiagnosticos"), QStringLiteral("Descripcion = ? COLLATE BINARY"),
                     {QStringLiteral("fiebre d'o")}),
              1);
    // Both lines are written although they are alike but for capitals. The test for a duplicate
    // looks at what the farm already holds for that day, and there was nothing when the check ran.
    EXPECT_EQ(filasDelDia(QStringLiteral("Curativa")), 2);

    // Now in the list: the same diagnosis that day is refused.
    modulo->IDAnimalActual = kOveja;
    const qint32 id = uno(QStringLiteral("SELECT IDDiagnostico FROM ListaDiagnosticos WHERE Descripcion = ? COLLATE BINARY"),
                          {QStringLiteral("Fiebre d'O")})
                          .toInt();
    // Now the line carries the number of the list entry and not just a text, so no question comes
    // up and the duplicate test applies directly.
    marcos.curativas[0] = {id, QStringLiteral("Fiebre d'O"), 0, QStringLiteral("1"), 0};
    EXPECT_FALSE(modulo->GrabarRegistro(marcos));
    EXPECT_TRUE(cajas().last().contains(QStringLiteral("ya tiene un tratamiento de curativa con el diagnóstico seleccionado Fiebre d'O")));
}

// The typed name is added as typed, and the line then takes the list's first
// entry of that name with case ignored, accented capitals included: the
// listed "Neumonía" for "NEUMONÍA", never the accent's other spelling.
TEST_F(TratamientoMultipleTest, ATypedDiagnosisTakesTheListedOneItEqualsWithCaseIgnored)
{
    struct Caso {
        const char* tecleado;
        bool tomaLaListada;
    } casos[] = {{"NEUMONÍA", true}, {"neumonía", true}, {"NEUMONIA", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado);
        sql(QStringLiteral("DELETE FROM Curativa"));
        // Removes what an earlier pass added under the same name, ignoring case, and spares entry
        // 500. Without it the first match could be a leftover entry, and the expected number would
        // no longer follow from the case.
        sql(QStringLiteral("DELETE FROM ListaDiagnosticos WHERE IDDiagnostico <> 500 AND Descripcion = ? COLLATE NOCASE_ES"),
            {QString::fromUtf8(c.tecleado)});
        marcos = {};
        marcos.fecha = kHoy;
        modulo->IDAnimalActual = kOveja;
        modulo->NombreAnimalActual = QStringLiteral("Oveja1");
        modulo->RegistroPendiente = true;
        marcos.activar(Marco::Curativa);
        marcos.curativas[0] = {0, QString::fromUtf8(c.tecleado), 0, QStringLiteral("1"), 0};
        dialogos.encolarRespuesta(Dialogos::vbYes);
        ASSERT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
        // The entry just added has the highest number, which the next check confirms by its text.
        const qint32 nuevo = uno(QStringLiteral("SELECT MAX(IDDiagnostico) FROM ListaDiagnosticos")).toInt();
        EXPECT_EQ(uno(QStringLiteral("SELECT Descripcion FROM ListaDiagnosticos WHERE IDDiagnostico = ?"), {nuevo}).toString(),
                  QString::fromUtf8(c.tecleado))
            << "added as typed";
        // The written row points to the listed entry 500 when the typed name equals it apart from
        // capitals, although a new entry was added as well. Without the accent the name is a
        // different one, and the row points to the new entry.
        EXPECT_EQ(uno(QStringLiteral("SELECT IDDiagnostico FROM Curativa WHERE IDAnimal = ?"), {kOveja}).toInt(),
                  c.tomaLaListada ? 500 : nuevo);
    }
}

// Each line passes the check on its own; when the second comes to be written
// the first has taken the stock: it is told in a plain box and left out, the
// rest of the save goes in.
TEST_F(TratamientoMultipleTest, ALineTheStockNoLongerCoversIsToldAndLeftOut)
{
    marcos.activar(Marco::Preventiva);
    // 2 of the 3 units go with this line and leave 1. The second line wants 2 and is left out, and
    // the curative line takes the last unit. That gives one preventive row, one curative row and
    // two exits.
    preventiva(marcos, 0, 60, "2");
    preventiva(marcos, 1, 60, "2");
    marcos.activar(Marco::Curativa);
    marcos.curativas[0] = {500, QStringLiteral("Neumonía"), 60, QStringLiteral("1"), 0};
    // The save counts as successful although a line was left out. A stock that falls short during
    // the writing is reported and skipped; it is not a failure that rolls the run back.
    EXPECT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
    EXPECT_EQ(cajas(), QStringList{QStringLiteral(
                           "No puede sacar 2 unidad(es) de Vacuna, pues hay 1 unidad(es) disponible(s) en la fecha 2022-06-01.")});
    EXPECT_EQ(cuenta(QStringLiteral("PreventivaAplicada")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("Curativa")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SalidasKardex")), 2);
}

// A closed month passes the save's check: each treatment line is refused
// when its turn to be written comes, told, and the next goes on.
TEST_F(TratamientoMultipleTest, AClosedMonthRefusesEachLineAsItIsWritten)
{
    // A stock count of 1 July closes the time before it, and with it the event date of 1 June.
    sql(QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (40, '2022-07-01', 3, 30)"));
    marcos.activar(Marco::Preventiva);
    preventiva(marcos, 0, 60, "1");
    // The vitamins are no supply and have no stock, but the closed month refuses this line too.
    // The same box therefore appears three times, once per line.
    preventiva(marcos, 1, 61, "1");
    marcos.activar(Marco::Curativa);
    marcos.curativas[0] = {500, QStringLiteral("Neumonía"), 60, QStringLiteral("1"), 0};
    // True even though not a single treatment was written: each refusal concerns its own line and
    // the run itself ends normally.
    EXPECT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
    const QString cerrada =
        QStringLiteral("No se puede registrar la salida de kardex del tratamiento, pues la fecha de ingreso ya fue cerrada.");
    EXPECT_EQ(cajas().join(u'|').toStdString(), QStringList({cerrada, cerrada, cerrada}).join(u'|').toStdString());
    EXPECT_EQ(cuenta(QStringLiteral("PreventivaAplicada")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("Curativa")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SalidasKardex")), 0);
}

TEST_F(TratamientoMultipleTest, TreatmentsWrittenWithTheirSuppliesExitsFirst)
{
    // The kardex user is asked once for the program run.
    parametro(QStringLiteral("UsuarioKardex"), QStringLiteral("NO"));
    // The login is created while the user setting is off, because it is then accepted without a
    // password. The setting goes on right after, so the save has to ask for a user.
    const auto ana = loginAceptado(QStringLiteral("ana"));
    parametro(QStringLiteral("UsuarioKardex"), QStringLiteral("SI"));
    int ventanas = 0;
    // Counts how often the window is asked for and hands back the prepared login. The count is the
    // proof that the answer is kept: one for two treatment frames, and still one after a further
    // save.
    basLoginInterno::setMostrarVentanaLogin([&] {
        ++ventanas;
        return ana;
    });
    marcos.activar(Marco::Preventiva);
    // The last value is the ledger account. It has to appear in the stored treatment, 1 here and 2
    // for the curative line, while lines without an account store 0.
    preventiva(marcos, 0, 60, "2", 1);
    preventiva(marcos, 1, 61, "5");
    marcos.activar(Marco::Curativa);
    marcos.curativas[0] = {500, QStringLiteral("Neumonía"), 60, QStringLiteral("1"), 2};
    marcos.curativas[1] = {21, QStringLiteral("Mortinato"), 0, QStringLiteral("1"), 0};
    ASSERT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
    EXPECT_EQ(ventanas, 1);

    auto st = finca->conexion()->prepare(QStringLiteral("SELECT IDPreventiva, Valor, IDListaCuentasKardex, GuidPreventivaAplicada IS NOT NULL "
                                                        "FROM PreventivaAplicada ORDER BY rowid"));
    QStringList filas;
    while (st.next())
        filas << QStringLiteral("%1 %2 %3 %4").arg(st.value(0).toString(), st.value(1).toString(), st.value(2).toString(), st.value(3).toString());
    // Order of the values: treatment, amount, account, and whether an identifier was given (1 for
    // yes).
    EXPECT_EQ(filas, (QStringList{QStringLiteral("60 2 1 1"), QStringLiteral("61 5 0 1")}));
    auto cur = finca->conexion()->prepare(QStringLiteral("SELECT IDDiagnostico, Tratamiento, Valor, IDTratamiento, IDListaCuentasKardex "
                                                         "FROM Curativa ORDER BY rowid"));
    filas.clear();
    while (cur.next())
        filas << QStringLiteral("%1 %2 %3 %4 %5").arg(cur.value(0).toString(), cur.value(1).toString(), cur.value(2).toString(),
                                                      cur.value(3).toString(), cur.value(4).toString());
    // The text in the second place is the fixed description these entries receive, not something
    // typed. The line without a treatment is stored with 0 as its treatment and account.
    EXPECT_EQ(filas, (QStringList{QStringLiteral("500 Entrada múltiple 1 60 2"), QStringLiteral("21 Entrada múltiple 1 0 0")}));
    // Exits: the vaccine's two lines (reason 3, then 2) and the curative
    // line without treatment as an exit of no item, each with the user.
    auto sal = finca->conexion()->prepare(QStringLiteral("SELECT IDElemento, IDMotivoSalidaKardex, Cantidad, IDAnimal, Usuario "
                                                         "FROM SalidasKardex ORDER BY rowid"));
    filas.clear();
    while (sal.next())
        filas << QStringLiteral("%1 %2 %3 %4 %5").arg(sal.value(0).toString(), sal.value(1).toString(), sal.value(2).toString(),
                                                      sal.value(3).toString(), sal.value(4).toString());
    // Order of the values: item, reason, amount, animal, user. The preventive lines carry reason 3
    // and the curative ones reason 2. Lines that match no supply still give an exit, with item 0,
    // so four treatments make four exits.
    EXPECT_EQ(filas, (QStringList{QStringLiteral("40 3 2 10 ana"), QStringLiteral("0 3 5 10 ana"), QStringLiteral("40 2 1 10 ana"),
                                  QStringLiteral("0 2 1 10 ana")}));

    // The curative frame is emptied, the preventive one carries over.
    EXPECT_EQ(marcos.curativas[0].diagnostico, 0);
    // The preventive treatment stays filled because the same one is usually given to a row of
    // animals, so tests that save again have to untick it or change it.
    EXPECT_EQ(marcos.preventivas[0].tratamiento, 60);

    // A later save in the run does not ask again; without a user it is refused.
    modulo->IDAnimalActual = kOveja;
    // Unticked, because its lines are still filled and would be refused as duplicates of the day.
    marcos.activar(Marco::Preventiva, false);
    marcos.curativas[0] = {500, QStringLiteral("Neumonía"), 0, QStringLiteral("1"), 0};
    sql(QStringLiteral("DELETE FROM Curativa"));
    EXPECT_TRUE(modulo->GrabarRegistro(marcos)) << cajas().join(u'|').toStdString();
    EXPECT_EQ(ventanas, 1);
    // Forgets the login kept by the program, which makes the next save ask again. The window now
    // gives back an empty pointer, as it would when closed without a login.
    basRegistroMultiple::LoginInternoActual().reset();
    basLoginInterno::setMostrarVentanaLogin([&] {
        ++ventanas;
        return std::shared_ptr<CLoginInterno>();
    });
    modulo->IDAnimalActual = kOveja;
    marcos.activar(Marco::Preventiva);
    preventiva(marcos, 0, 61, "1");
    marcos.curativas[0] = {500, QStringLiteral("Neumonía"), 0, QStringLiteral("1"), 0};
    sql(QStringLiteral("DELETE FROM Curativa"));
    sql(QStringLiteral("DELETE FROM PreventivaAplicada"));
    EXPECT_FALSE(modulo->GrabarRegistro(marcos));
    // The second request of the whole test. Two frames need the user, but the window is shown once
    // for the save; the line about the missing permission appears once for each of them.
    EXPECT_EQ(ventanas, 2) << "the login window once for both frames";
    EXPECT_EQ(cajas().last(), kCabecera + QStringLiteral("No está autorizado para registrar salidas de kárdex.\r\n"
                                                        "No está autorizado para registrar salidas de kárdex.\r\n"));
}

// An exit that fails with a database error is treated differently from one refused for lack of
// stock: the handler's box appears, and the weighing written earlier in the run is rolled back
// together with the treatment.
TEST_F(TratamientoMultipleTest, AFailedExitFailsTheWholeSave)
{
    sql(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON SalidasKardex BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    marcos.activar(Marco::ControlPeso);
    marcos.kgs = QStringLiteral("45");
    marcos.activar(Marco::Preventiva);
    preventiva(marcos, 0, 60, "1");
    EXPECT_FALSE(modulo->GrabarRegistro(marcos));
    EXPECT_EQ(cajas().last(), kCajaManejador) << cajas().join(u'|').toStdString();
    EXPECT_EQ(filasDelDia(QStringLiteral("Pesajes")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("PreventivaAplicada")), 0);
    EXPECT_TRUE(modulo->RegistroPendiente);
}

// The function needs no module and no farm, so this is a plain test without a fixture. It returns
// the names of the exit fields a reason makes unusable, and the lists are compared in order. Theft
// and the unknown reason both disable the same six fields, listed in a different order.
TEST(RegistroMultipleSalida, FieldsEachReasonDisables)
{
    const std::vector<std::pair<const char*, QStringList>> casos{
        {"Robo", {"txtGuiaMovilizacion", "cboDestino", "txtValorSalida", "cboCausaMuerte", "txtActaDefuncion", "txtFactura"}},
        {"Donación", {"txtValorSalida", "cboCausaMuerte", "txtActaDefuncion", "txtFactura"}},
        {"Transferencia", {"txtValorSalida", "cboCausaMuerte", "txtActaDefuncion", "txtFactura"}},
        {"Venta", {"cboCausaMuerte", "txtActaDefuncion"}},
        {"Muerto", {"cboDestino", "txtFactura", "txtValorSalida", "txtGuiaMovilizacion"}},
        {"Otro", {"txtGuiaMovilizacion", "cboDestino", "txtValorSalida", "txtFactura", "cboCausaMuerte", "txtActaDefuncion"}},
    };
    for (const auto& [motivo, campos] : casos)
        EXPECT_EQ(basRegistroMultiple::CamposSalidaInactivos(QString::fromUtf8(motivo)), campos) << motivo;
}

// The gain is the difference in weight divided by the days between the two dates: 10 kg over 10
// days gives "1.0", 1 kg over 3 days "0.33". std::nullopt means there is nothing to show, here
// because the last weight is missing or the typed one is not a number.
TEST(RegistroMultipleGanancia, GainShownBesideTheWeight)
{
    const QDate hoy(2022, 6, 1);
    EXPECT_EQ(basRegistroMultiple::txtKgs_Change(QStringLiteral("50"), QStringLiteral("40"), QDate(2022, 5, 22), hoy),
              std::optional<QString>(QStringLiteral("1.0")));
    EXPECT_EQ(basRegistroMultiple::txtKgs_Change(QStringLiteral("41"), QStringLiteral("40"), QDate(2022, 5, 29), hoy),
              std::optional<QString>(QStringLiteral("0.33")));
    EXPECT_EQ(basRegistroMultiple::txtKgs_Change(QStringLiteral("50"), QString(), QDate(), hoy), std::nullopt);
    EXPECT_EQ(basRegistroMultiple::txtKgs_Change(QStringLiteral("x"), QStringLiteral("40"), QDate(2022, 5, 22), hoy), std::nullopt);
}

// A last weighing of the event's own day leaves no days to divide by: the
// central handler hears it under the gain display (0 / 0 an overflow), retry
// divides again, and past it the shown gain stays as it was.
TEST(RegistroMultipleGanancia, ASameDayWeighingIsADivisionForTheHandler)
{
    const QDate hoy(2022, 6, 1);
    struct Caso {
        const char* que;
        const char* kgs;
        std::initializer_list<int> respuestas;
        QStringList oidas;
    };
    // The expected entries begin with the error number. 50 against 40 kg over no days divides 10
    // by 0 and gives error 11; equal weights divide 0 by 0 and give error 6.
    const QString division = QStringLiteral("11 frmDatosGeneral.txtKgs_Change");
    const QString desborde = QStringLiteral("6 frmDatosGeneral.txtKgs_Change");
    const Caso casos[] = {
        {"a gain over no days, gone on from", "50", {Dialogos::vbIgnore}, {division}},
        {"the same weight over no days, left", "40", {Dialogos::vbAbort}, {desborde}},
        {"retried, then gone on from", "50", {Dialogos::vbRetry, Dialogos::vbIgnore}, {division, division}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // Built anew for each case with the answers to give, and it collects what the handler was
        // told. Two answers are prepared for the case with a retry, because the division fails
        // again the second time.
        TrampaEscuchada trampa(c.respuestas, true);
        // The same date is passed as the last weighing and as the event. The result is empty for
        // each of the answers, which tells the caller to leave the displayed gain alone.
        EXPECT_EQ(basRegistroMultiple::txtKgs_Change(QString::fromLatin1(c.kgs), QStringLiteral("40"), hoy, hoy),
                  std::nullopt);
        EXPECT_EQ(trampa.atrapados, c.oidas);
    }
}

}  // namespace
