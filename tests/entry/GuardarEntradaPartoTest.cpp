// Saving a birth row: newborns, birth weighings, the dam's treatments and
// transfers, abortions, and the rules that keep a birth from being half
// written or written twice.

#include "FilaPrueba.h"

#include "core/ControlErrores.h"
#include "core/FarmHandles.h"
#include "entry/GuardarEntrada.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace entradaprueba;

namespace {

// Id of the dam in every birth row built here. The interrupted-save test inserts her by hand under
// the same id, because it does not use the fixture.
constexpr qint32 kMadre = 100;

// Builds a row of the Partos tab with 24 cells and fills three: date in 0, dam in 1, birth type in
// 2. The default date is exactly 150 days after the service that SetUp records, so a test that
// moves one of the two dates also changes that distance.
FilaMemoria filaParto(int tipo, const QDate& fecha = D("2022-05-20"))
{
    FilaMemoria f(QStringLiteral("Partos"), 24);
    f.con(0, fecha).con(1, kMadre).con(2, tipo);
    return f;
}

// Each young takes four cells, starting at 4k - 1: name, id, state, weight. For k = 1 they are
// cells 3 to 6, for k = 2 cells 7 to 10, for k = 3 cells 11 to 14. The id cell, 4k, is left alone
// on purpose: the save fills it, and tests read the new animal's id from there.
void cria(FilaMemoria& f, int k, const QString& nombre, int estado, const QString& peso)
{
    f.con(4 * k - 1, nombre).con(4 * k + 1, estado).con(4 * k + 2, peso);
}

// Gives each birth test one dam with one earlier service, so a plain row made by filaParto can be
// saved without further preparation.
class PartoTest : public EntradaPrueba {
protected:
    void SetUp() override
    {
        EntradaPrueba::SetUp();
        animal(kMadre, true);
        // Counted back from filaParto's default date. The sire of a newborn is taken from the
        // dam's service, and a birth too far from the expected date raises a question instead.
        servicio(kMadre, D("2022-05-20").addDays(-150));
    }
    // AntesDeActualizar answers whether the update must be cancelled, so the result is turned
    // round: true here means the row may be written. The window variables are shared by all saves
    // of one test.
    bool guardar(FilaMemoria& f) { return !GuardarEntrada::AntesDeActualizar(f, vars); }
    // Tests compare this count before and after a save, since the fixture has already put animals
    // in the table.
    qint64 animales() { return cuenta(QStringLiteral("Animales")); }
};

TEST_F(PartoTest, TwinsCreateTwoNewbornsWithTheirWeighingsAndCompanions)
{
    FilaMemoria f = filaParto(2);
    cria(f, 1, QStringLiteral("Luna"), -1, QStringLiteral("3.5"));
    cria(f, 2, QStringLiteral("Sol"), 0, QStringLiteral("2.8"));
    const qint64 antes = animales();

    // An assertion that stops the test, because everything below depends on the ids the save puts
    // in the row. The messages shown are printed to explain a refusal.
    ASSERT_TRUE(guardar(f)) << mensajes().join(u'|').toStdString();

    EXPECT_EQ(animales(), antes + 2);
    // Cells 4 and 8 were never set by the test; the save writes the ids of the two new animals
    // back into them.
    const qint64 luna = f.valor(4).toLongLong(), sol = f.valor(8).toLongLong();
    EXPECT_EQ(uno(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {luna}).toString(), QStringLiteral("Luna"));
    EXPECT_EQ(uno(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {sol}).toString(), QStringLiteral("Sol"));
    for (qint64 id : {luna, sol}) {
        EXPECT_EQ(uno(QStringLiteral("SELECT IDMadre FROM Animales WHERE IDAnimal = ?"), {id}).toLongLong(), kMadre);
        EXPECT_EQ(uno(QStringLiteral("SELECT IDPadre FROM Animales WHERE IDAnimal = ?"), {id}).toLongLong(), 900);
        EXPECT_EQ(cuenta(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = ? AND IDPotrero = 1"), {id}), 1);
        EXPECT_EQ(cuenta(QStringLiteral("EntradaAnimales"), QStringLiteral("IDAnimal = ? AND IDMotivoEntrada = 1 AND Origen = 'Nacimiento'"), {id}), 1);
        EXPECT_FALSE(uno(QStringLiteral("SELECT GuidAnimal FROM Animales WHERE IDAnimal = ?"), {id}).toString().isEmpty());
    }
    EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT Peso FROM Pesajes WHERE IDAnimal = ? AND Fecha = '2022-05-20'"), {luna}).toDouble(), 3.5);
    EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT Peso FROM Pesajes WHERE IDAnimal = ?"), {sol}).toDouble(), 2.8);
    // Only the female gets her calving-0 row.
    EXPECT_EQ(cuenta(QStringLiteral("Partos"), QStringLiteral("IDAnimal = ? AND IDParto = 0"), {luna}), 1);
    EXPECT_EQ(cuenta(QStringLiteral("Partos"), QStringLiteral("IDAnimal = ?"), {sol}), 0);
    EXPECT_EQ(f.valor(23).toInt(), 1);  // iNumeroParto
}

// A newborn's failed step reaches the handler as the window's
// CrearFichaAnimal: retry runs that step again and the birth is saved; leave
// refuses the row whole. A dam treatment's as CrearCurativaParto, and the
// birth goes on.
TEST_F(PartoTest, NewbornStepsTrapAsTheWindowsOwnRoutines)
{
    // One failing write: the table that rejects it, the answer given to the error dialog, the
    // module and procedure expected in the report, and whether the row is saved in the end.
    struct Caso {
        const char* tabla;
        int estado2;  // state of the second young
        int respuesta;
        const char* trampa;
        bool guardada;
    };
    // In the third case the second young has state 3, which makes no animal but a treatment for
    // the dam. That is the only way this birth writes to Curativa, and leaving that error does not
    // refuse the row.
    const Caso casos[] = {{"Pastoreo", 0, Dialogos::vbRetry, "frmDatos.CrearFichaAnimal", true},
                          {"Pastoreo", 0, Dialogos::vbAbort, "frmDatos.CrearFichaAnimal", false},
                          {"Curativa", 3, Dialogos::vbAbort, "frmDatos.CrearCurativaParto", true}};
    // Makes the names and the birth date differ in each round. Without it the third case would
    // meet the names stored by the first and be refused as repeated.
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.trampa);
        ++n;
        // RAISE(ABORT) makes the insert itself fail while reads of the table go on working, so the
        // error arises exactly at the step that writes it.
        sql(QStringLiteral("CREATE TRIGGER no_escribir BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'no'); END")
                .arg(QLatin1String(c.tabla)));
        QStringList atrapados;
        // The write fails once: the handler hears of it, then it can go in.
        ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
            // Joined as module.procedure, the form in which the expected trap is written.
            atrapados << modulo + u'.' + procedimiento;
            // Removing the trigger from inside the observer lets a retry succeed, since the
            // repeated insert finds the table open again.
            sql(QStringLiteral("DROP TRIGGER IF EXISTS no_escribir"));
        });
        responder(c.respuesta);
        FilaMemoria f = filaParto(2, D("2022-05-20").addDays(n));
        cria(f, 1, QStringLiteral("Trampa%1").arg(n), -1, QStringLiteral("0"));
        cria(f, 2, QStringLiteral("Otra%1").arg(n), c.estado2, QStringLiteral("0"));
        const qint64 antes = animales();
        // A non-fatal check, so that the observer and the trigger are still removed below when it
        // fails.
        EXPECT_EQ(guardar(f), c.guardada);
        // The observer holds references to this round's locals and must be gone before they are.
        ControlErrores::setObservador(nullptr);
        // Needed when no error was reported: the trigger would still be there and the next round
        // could not create its own.
        sql(QStringLiteral("DROP TRIGGER IF EXISTS no_escribir"));
        ASSERT_FALSE(atrapados.isEmpty());
        EXPECT_EQ(atrapados.first(), QString::fromLatin1(c.trampa));
        // A refused row adds 0 animals. A saved one adds 2 when the second young is alive (state
        // 0) and 1 when it has state 3.
        EXPECT_EQ(animales(), antes + (c.guardada ? (c.estado2 == 0 ? 2 : 1) : 0));
    }
}

TEST_F(PartoTest, OffspringNotBornAliveGiveTheDamsTreatmentAndNoAnimal)
{
    struct Caso {
        int estado;
        int diagnostico;  // 0: none
    };
    // States 3 and 4 give the dam diagnosis 20 and 21; state 5 gives her no treatment at all. The
    // first young is alive in each round, so the birth is always one that adds an animal.
    for (const Caso c : {Caso{3, 20}, Caso{4, 21}, Caso{5, 0}}) {
        // All rounds use the same dam, so treatments left by an earlier one would spoil the
        // counts.
        sql(QStringLiteral("DELETE FROM Curativa"));
        FilaMemoria f = filaParto(2);
        cria(f, 1, QStringLiteral("Viva%1").arg(c.estado), 0, QStringLiteral("0"));
        cria(f, 2, QStringLiteral("Otra%1").arg(c.estado), c.estado, QString());
        // A leftover id in the cell of a young that yields no animal. The save must reset it to 0,
        // or the row would point at an animal that is not its offspring.
        f.con(8, 77);
        const qint64 antes = animales();
        ASSERT_TRUE(guardar(f));
        EXPECT_EQ(animales(), antes + 1) << c.estado;
        EXPECT_EQ(f.valor(8).toInt(), 0);
        EXPECT_EQ(cuenta(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = ?"), {f.valor(4)}), 0);  // weight "0": none
        if (c.diagnostico)
            EXPECT_EQ(cuenta(QStringLiteral("Curativa"), QStringLiteral("IDAnimal = ? AND IDDiagnostico = ? AND Tratamiento = '+'"),
                             {kMadre, c.diagnostico}), 1);
        else
            EXPECT_EQ(cuenta(QStringLiteral("Curativa")), 0);
    }
}

TEST_F(PartoTest, RefusedRowsShowTheirMessageAndWriteNothing)
{
    animal(555, false);  // an animal already called A555
    struct Caso {
        const char* nombre;
        QVariant tipo;
        QString cria1, cria2;
        QString mensaje;
    };
    // The last case shows that names within a row are compared without regard to case, and that
    // the message quotes the later one as typed.
    const std::vector<Caso> casos{
        {"sin tipo", QVariant(), QStringLiteral("X1"), {}, QStringLiteral("Por favor ingrese el tipo de parto")},
        {"tipo 5", 5, QStringLiteral("X1"), {}, QStringLiteral("Por favor ingrese el tipo de parto")},
        {"nombre en la finca", 1, QStringLiteral("A555"), {}, QStringLiteral("Nombre de cría repetido (A555)")},
        {"nombre repetido en la fila", 2, QStringLiteral("Gemela"), QStringLiteral("gemela"), QStringLiteral("Nombre de cría repetido (gemela)")},
    };
    for (const Caso& c : casos) {
        dialogos.limpiar();
        FilaMemoria f = filaParto(0);
        // Set apart from filaParto because its type is an int, which cannot express the empty cell
        // of the first case.
        f.con(2, c.tipo);
        // A weight above zero, so a weighing written before the refusal would show up in the
        // count.
        cria(f, 1, c.cria1, -1, QStringLiteral("3"));
        cria(f, 2, c.cria2, 0, QStringLiteral("3"));
        const qint64 antes = animales(), pesajes = cuenta(QStringLiteral("Pesajes"));
        EXPECT_FALSE(guardar(f)) << c.nombre;
        // The whole list is compared: a refusal shows its one message and nothing else.
        EXPECT_EQ(mensajes(), QStringList{c.mensaje}) << c.nombre;
        EXPECT_EQ(animales(), antes) << c.nombre;
        EXPECT_EQ(cuenta(QStringLiteral("Pesajes")), pesajes) << c.nombre;
        // A refusal travels in the return value; the shared cancel flag must stay down.
        EXPECT_FALSE(EstadoEntrada::bCancelar);
    }
}

TEST_F(PartoTest, OffspringNamesAreStoredAsTyped)
{
    animal(555, false);  // A555
    FilaMemoria f = filaParto(2);
    cria(f, 1, QStringLiteral(" Brisa "), -1, QStringLiteral("0"));
    // The trailing blank alone makes this a different name, so names are neither trimmed when
    // compared nor when stored.
    cria(f, 2, QStringLiteral("A555 "), 0, QStringLiteral("0"));  // not A555's name
    ASSERT_TRUE(guardar(f)) << mensajes().join(u'|').toStdString();
    EXPECT_EQ(uno(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {f.valor(4)}).toString(), QStringLiteral(" Brisa "));
    EXPECT_EQ(uno(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {f.valor(8)}).toString(), QStringLiteral("A555 "));

    // No name, or one of blanks, is no refusal: the newborn keeps it.
    FilaMemoria g = filaParto(2);
    cria(g, 1, QString(), -1, QStringLiteral("0"));
    cria(g, 2, QStringLiteral("   "), 0, QStringLiteral("0"));
    ASSERT_TRUE(guardar(g)) << mensajes().join(u'|').toStdString();
    // Holds for a NULL name as well as for an empty one, since Qt treats null and empty strings as
    // equal.
    EXPECT_EQ(uno(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {g.valor(4)}).toString(), QString());
    EXPECT_EQ(uno(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {g.valor(8)}).toString(), QStringLiteral("   "));
    EXPECT_EQ(uno(QStringLiteral("SELECT IDMadre FROM Animales WHERE IDAnimal = ?"), {g.valor(4)}).toLongLong(), kMadre);
}

TEST_F(PartoTest, ATypeRefusalStillRunsTheOtherChecks)
{
    // Type 5 is refused, yet cell 23 must still receive this number and cell 5 its default. That
    // shows that the checks after the type go on running.
    EstadoEntrada::iNumeroParto = 4;
    FilaMemoria f = filaParto(5);
    EXPECT_FALSE(guardar(f));
    EXPECT_EQ(f.valor(5).toInt(), 0);
    EXPECT_EQ(f.valor(23).toInt(), 4);
    // The first sex cell is empty once its blanks go; a tab, a line end or a
    // no-break space is a text and stays.
    const std::vector<std::pair<QString, QVariant>> sexos{
        {QStringLiteral("   "), 0},
        {QStringLiteral("\t"), QStringLiteral("\t")},
        {QStringLiteral(" \n "), QStringLiteral(" \n ")},
        {QStringLiteral("\u00A0"), QStringLiteral("\u00A0")},
    };
    for (const auto& [escrito, queda] : sexos) {
        // A new row each time, so the cell starts from the text under test and not from a value
        // the previous save left.
        FilaMemoria g = filaParto(5);
        g.con(5, escrito);
        EXPECT_FALSE(guardar(g));
        EXPECT_EQ(g.valor(5), queda) << escrito.toStdString();
    }
}

TEST_F(PartoTest, CommittingASavedBirthAgainDoesNotRepeatItsCompanions)
{
    FilaMemoria f = filaParto(1);
    cria(f, 1, QStringLiteral("Unica"), -1, QStringLiteral("3"));
    ASSERT_TRUE(guardar(f));
    // Taken after the first save, so the counts already include the newborn and its companion
    // rows; the second save must leave them as they are.
    const qint64 antes = animales(), pesajes = cuenta(QStringLiteral("Pesajes")), pastoreo = cuenta(QStringLiteral("Pastoreo")),
                 entradas = cuenta(QStringLiteral("EntradaAnimales"));
    // Turns the new row into a stored one. The next save then counts as an edit, which must not
    // create the young again.
    f.guardada();
    f.con(6, QStringLiteral("3.2"));  // the user edits the stored row
    ASSERT_TRUE(guardar(f));
    EXPECT_EQ(animales(), antes);
    EXPECT_EQ(cuenta(QStringLiteral("Pesajes")), pesajes);
    EXPECT_EQ(cuenta(QStringLiteral("Pastoreo")), pastoreo);
    EXPECT_EQ(cuenta(QStringLiteral("EntradaAnimales")), entradas);
    EXPECT_EQ(cuenta(QStringLiteral("Partos"), QStringLiteral("IDAnimal = ?"), {f.valor(4)}), 1);
}

TEST_F(PartoTest, TransferRowsGiveTheGeneticParentsAndGoWithTheirTombstones)
{
    animal(300, true);  // genetic dam
    animal(301, false); // sire
    // The transfer is 151 days before the birth, one day before the fixture's service, and names
    // both genetic parents. They must win over the dam of the row and the sire of that service.
    sql(QStringLiteral("INSERT INTO TransferenciaEmbriones (IDAnimal, Fecha, IDPadre, IDMadreGenetica, EdadEmbrion, GuidTransferenciaEmbrion) "
                       "VALUES (?, '2021-12-20', 301, 300, 7, '{AAAAAAAA-0000-4000-8000-000000000001}')"),
        {kMadre});
    FilaMemoria f = filaParto(2);
    cria(f, 1, QStringLiteral("T1"), -1, QStringLiteral("0"));
    cria(f, 2, QStringLiteral("T2"), -1, QStringLiteral("0"));
    ASSERT_TRUE(guardar(f));
    // Both newborns take their parents from the single transfer row, so it can only be deleted
    // once the last of them has been handled.
    for (int col : {4, 8}) {
        const QVariant id = f.valor(col);
        EXPECT_EQ(uno(QStringLiteral("SELECT IDMadre FROM Animales WHERE IDAnimal = ?"), {id}).toInt(), 300);
        EXPECT_EQ(uno(QStringLiteral("SELECT IDPadre FROM Animales WHERE IDAnimal = ?"), {id}).toInt(), 301);
        // The dam who gave birth is kept as the recipient, while IDMadre holds the genetic one.
        EXPECT_EQ(uno(QStringLiteral("SELECT MadreReceptora FROM Animales WHERE IDAnimal = ?"), {id}).toInt(), kMadre);
        EXPECT_EQ(uno(QStringLiteral("SELECT TransferenciaEmbrion FROM Animales WHERE IDAnimal = ?"), {id}).toBool(), true);
    }
    // The transfer is used up by the birth, and the line below expects its guid among the deleted
    // records.
    EXPECT_EQ(cuenta(QStringLiteral("TransferenciaEmbriones")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'TransferenciaEmbriones' AND GuidRegistro = ?"),
                     {QStringLiteral("{AAAAAAAA-0000-4000-8000-000000000001}")}), 1);
}

TEST_F(PartoTest, SireOutsideTheExpectedWindowIsAsked)
{
    // The fixture's service, at 150 days, has to go first; otherwise the dam would have two
    // services to take a sire from.
    sql(QStringLiteral("DELETE FROM CaloresServicios"));
    // Twenty days earlier than the fixture's service, which goes past the 15 days named in the
    // question.
    servicio(kMadre, D("2022-05-20").addDays(-170));
    responder(Dialogos::vbNo);
    FilaMemoria f = filaParto(1);
    cria(f, 1, QStringLiteral("SinPadre"), 0, QStringLiteral("0"));
    ASSERT_TRUE(guardar(f));
    EXPECT_TRUE(mensajes().contains(QStringLiteral("La fecha del parto se aleja más de 15 días de lo esperado, ¿Acepta el Macho del "
                                                   "último servicio como Padre?")));
    // No sire: 0, as every unset number is written.
    EXPECT_EQ(uno(QStringLiteral("SELECT ifnull(IDPadre, 'nulo') FROM Animales WHERE IDAnimal = ?"), {f.valor(4)}).toString(),
              QStringLiteral("0"));
}

TEST_F(PartoTest, AnAbortionRecordsItsBlankNumberCellAsSexAndTheNextNumber)
{
    // Number 5 has the older date and number 2 the newer. The abortion saved below must become 3,
    // so the next number is not the highest plus one, which would be 6.
    sql(QStringLiteral("INSERT INTO Abortos (IDAnimal, Aborto, Fecha) VALUES (?, 5, '2021-01-01'), (?, 2, '2021-06-01')"), {kMadre, kMadre});
    // Fetus age and remarks reach the save through the window's variables, not through cells of
    // the row.
    vars.iEdadFeto = 75;
    // The apostrophes would break a statement pasted together from text; they have to be stored
    // unchanged.
    vars.sObservacionesAborto = QStringLiteral("Feto 'pequeño'");
    FilaMemoria f = filaParto(4);
    ASSERT_TRUE(guardar(f));
    EXPECT_EQ(cuenta(QStringLiteral("Abortos"), QStringLiteral("Aborto = 3 AND Sexo = 0 AND EdadFeto = 75 AND Observaciones = ?"),
                     {vars.sObservacionesAborto}), 1);
    EXPECT_EQ(cuenta(QStringLiteral("Curativa"), QStringLiteral("IDAnimal = ? AND IDDiagnostico = 19 AND Tratamiento = '+'"), {kMadre}), 1);
}

TEST_F(PartoTest, DamTreatmentTypes)
{
    // Type 6 gives the dam diagnosis 21 and type 7 diagnosis 22, without any young in the row.
    for (const auto& [tipo, diagnostico] : std::vector<std::pair<int, int>>{{6, 21}, {7, 22}}) {
        FilaMemoria f = filaParto(tipo);
        ASSERT_TRUE(guardar(f));
        EXPECT_EQ(cuenta(QStringLiteral("Curativa"), QStringLiteral("IDAnimal = ? AND IDDiagnostico = ?"), {kMadre, diagnostico}), 1);
    }
    FilaMemoria otro = filaParto(3);
    ASSERT_TRUE(guardar(otro));
    // Still the two treatments of the loop: type 3 adds none.
    EXPECT_EQ(cuenta(QStringLiteral("Curativa")), 2);
}

// A process killed between the writes of a birth leaves none of them.
TEST(PartoInterrumpido, KilledMidSaveLeavesNoNewbornWeighingOrTreatment)
{
    // Works on a farm file of its own, which is opened, closed and reopened by path, so the result
    // is judged from what reached the disk.
    const QString ruta = fincaprueba::copiarPlantilla();
    {
        // The scope closes this connection before the fork. SQLite does not allow an open
        // connection to be carried into a child process.
        fincaprueba::FincaAbierta finca(ruta);
        finca.ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES (?, 'Madre', -1, -1)"), {kMadre});
        finca.ejecutar(QStringLiteral("INSERT OR REPLACE INTO ParametrosVarios (Nombre, Valor) VALUES ('DiasGestacion', '150')"));
    }
    const qint64 antes = [&] {
        fincaprueba::FincaAbierta finca(ruta);
        return finca.escalar(QStringLiteral("SELECT COUNT(*) FROM Animales")).toLongLong();
    }();
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        Dialogos::ScriptedDialogService d;
        Dialogos::instalar(&d);
        fincaprueba::FincaAbierta finca(ruta);
        // The hook receives the name of each step. SIGKILL cannot be caught, so no destructor or
        // rollback of the program runs, and undoing the half-made birth is left to the database
        // file itself.
        GuardarEntrada::setGanchoPrueba([](const QString& paso) {
            if (paso == QLatin1String("cria2"))
                raise(SIGKILL);
        });
        VariablesVentanaEntrada v;
        // A row with three young: one female, one male and one in state 4, which calls for a dam
        // treatment.
        FilaMemoria f = filaParto(8);
        cria(f, 1, QStringLiteral("K1"), -1, QStringLiteral("3"));
        cria(f, 2, QStringLiteral("K2"), 0, QStringLiteral("3"));
        cria(f, 3, QStringLiteral("K3"), 4, QString());
        GuardarEntrada::AntesDeActualizar(f, v);
        // Reached only if the hook never fired, and then the check for death by signal fails.
        // _exit also keeps the child from running the exit handlers it shares with the test
        // runner.
        _exit(0);  // not reached
    }
    int estado = 0;
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    // Must come before WTERMSIG, whose value means something only for a process ended by a signal.
    ASSERT_TRUE(WIFSIGNALED(estado));
    EXPECT_EQ(WTERMSIG(estado), SIGKILL);

    // Opening the file again is what makes SQLite discard an unfinished transaction, so the counts
    // below see only committed rows.
    fincaprueba::FincaAbierta finca(ruta);
    // The earlier count includes the dam, so equality means that no newborn was kept.
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM Animales")).toLongLong(), antes);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM Pesajes")).toLongLong(), 0);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM Pastoreo")).toLongLong(), 0);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM EntradaAnimales")).toLongLong(), 0);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM Partos WHERE IDParto = 0")).toLongLong(), 0);
}

}  // namespace

namespace {


}  // namespace
