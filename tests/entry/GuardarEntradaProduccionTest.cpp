// Saving the pregnancy-check, production and health rows: their refusals
// and the records they imply.

#include "FilaPrueba.h"

#include "entry/GuardarEntrada.h"
#include "support/LecturaRechazada.h"

using namespace entradaprueba;

namespace {

// The SQL texts in these tests repeat this day as '2022-05-20'; changing it here means changing
// them too.
const QDate kHoy = D("2022-05-20");

// Gives every test a female, animal 10, and a male, animal 11. Tests that need calvings, weighings
// or earlier checks add them themselves.
class ProduccionTest : public EntradaPrueba {
protected:
    void SetUp() override
    {
        EntradaPrueba::SetUp();
        animal(10, true);
        animal(11, false);
    }
    // AntesDeActualizar returns true to cancel, so true here means the row may be written.
    bool guardar(FilaEntrada& f) { return !GuardarEntrada::AntesDeActualizar(f, vars); }
};

TEST_F(ProduccionTest, RowRefusalsShowTheirMessageAndWriteNothing)
{
    // These two rows feed the duplicate refusals: animal 11 is already weaned, and animal 10
    // already has an ultrasound on the day the rows carry.
    sql(QStringLiteral("INSERT INTO Destetes (IDAnimal, Fecha) VALUES (11, '2022-01-01')"));
    sql(QStringLiteral("INSERT INTO MedicionUltrasonido (IDAnimal, Fecha) VALUES (10, '2022-05-20')"));
    // The cells listed in a case are laid over a common row, so each case states only what differs
    // from it.
    struct Caso {
        QString tab;
        std::vector<std::pair<int, QVariant>> celdas;
        QString mensaje;
    };
    // The ultrasound cases climb the checks in order: animal, repeated measurement, loin area,
    // kilos, sampling technician, interpreting technician. Each fills the cells the previous one
    // lacked, so a change in the order of the checks changes the message. In the weight cases,
    // text that is no number gets the same message as a negative value, while an empty cell has
    // its own.
    const std::vector<Caso> casos{
        {QStringLiteral("Peso"), {{2, QVariant()}}, QStringLiteral("Debe capturar el peso para continuar.")},
        {QStringLiteral("Peso"), {{2, QStringLiteral("abc")}}, QStringLiteral("El valor en kilos debe ser mayor que cero.")},
        {QStringLiteral("Peso"), {{2, -3}}, QStringLiteral("El valor en kilos debe ser mayor que cero.")},
        {QStringLiteral("Lana"), {{2, QString()}}, QStringLiteral("Debe capturar los kilos de lana para continuar.")},
        {QStringLiteral("Lana"), {{2, 0}}, QStringLiteral("El valor en kilos debe ser mayor que cero.")},
        {QStringLiteral("CondicionCorporal"), {}, QStringLiteral("Debe capturar la condición corporal para continuar.")},
        {QStringLiteral("Leche"), {{2, 0}}, QStringLiteral("La cantidad de leche debe ser mayor a 0.")},
        {QStringLiteral("Destetes"), {{1, QVariant()}}, QStringLiteral("Falta el nombre del animal.")},
        {QStringLiteral("Destetes"), {{1, 11}}, QStringLiteral("Este animal ya tiene registrado un destete.")},
        {QStringLiteral("MedicionUltrasonido"), {{1, QVariant()}}, QStringLiteral("Debe seleccionar primero el animal.")},
        {QStringLiteral("MedicionUltrasonido"), {{1, 10}},
         QStringLiteral("Ya existe una medición registrada para el animal el día 2022-may-20.")},
        {QStringLiteral("MedicionUltrasonido"), {{1, 11}, {2, 0}}, QStringLiteral("El área de lomo debe ser mayor a cero.")},
        {QStringLiteral("MedicionUltrasonido"), {{1, 11}, {2, 40}, {4, -1}}, QStringLiteral("El valor en kilos no puede ser menor a cero.")},
        {QStringLiteral("MedicionUltrasonido"), {{1, 11}, {2, 40}, {4, 30}}, QStringLiteral("Debe capturar el código del técnico que toma la muestra para continuar.")},
        {QStringLiteral("MedicionUltrasonido"), {{1, 11}, {2, 40}, {4, 30}, {5, QStringLiteral("T1")}}, QStringLiteral("Debe capturar el código del técnico que interpreta para continuar.")},
    };
    for (const Caso& c : casos) {
        dialogos.limpiar();
        FilaMemoria f(c.tab, 9);
        // Defaults for all cases: the day and animal 10. A case that lists cell 1 replaces the
        // animal, or empties it with a null value.
        f.con(0, kHoy).con(1, 10);
        for (const auto& [col, v] : c.celdas)
            f.con(col, v);
        const qint64 pesajes = cuenta(QStringLiteral("Pesajes"));
        EXPECT_FALSE(guardar(f)) << c.tab.toStdString() << " " << c.mensaje.toStdString();
        // Comparing the whole list shows that the first failed check ends the row: several cases
        // lack more than one cell, yet only one message appears.
        EXPECT_EQ(mensajes(), QStringList{c.mensaje});
        EXPECT_EQ(cuenta(QStringLiteral("Pesajes")), pesajes);
    }
}

TEST_F(ProduccionTest, MastitisEmptyScoresBecomeZero)
{
    FilaMemoria f(QStringLiteral("Mastitis"), 5);
    f.con(0, kHoy).con(1, 10).con(2, QStringLiteral("x")).con(3, 4);
    ASSERT_TRUE(guardar(f));
    EXPECT_EQ(f.valor(2).toInt(), 0);
    // A score that is present goes through unchanged.
    EXPECT_EQ(f.valor(3).toInt(), 4);
}

TEST_F(ProduccionTest, FirstMilkingMarksTheRowAndEveryOpenCalving)
{
    // Two calvings that have no first milking date yet. The save dates both, not only the latest.
    parto(10, 1, D("2021-03-01"));
    parto(10, 2, D("2022-04-01"));
    FilaMemoria f(QStringLiteral("Ordeno"), 4);
    f.con(0, kHoy).con(1, 10).con(2, 8);
    ASSERT_TRUE(guardar(f));
    // The save itself ticks cell 3; the test left it empty.
    EXPECT_TRUE(f.valor(3).toBool());
    EXPECT_EQ(cuenta(QStringLiteral("Partos"), QStringLiteral("IDAnimal = 10 AND FechaPrimerControl = '2022-05-20'")), 2);
    // The calving numbered 0 is not a real calving of this animal and must stay undated, so an
    // update by animal alone would be wrong.
    EXPECT_EQ(cuenta(QStringLiteral("Partos"), QStringLiteral("IDAnimal = 10 AND IDParto = 0 AND FechaPrimerControl IS NULL")), 1);
}

TEST_F(ProduccionTest, DryingOffAddsItsRecordingAndUpdatesTheCondition)
{
    // A condition already stored for that day. The drying-off must change it from 2 to 3.25 and
    // not add a second row.
    sql(QStringLiteral("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion) VALUES (10, '2022-05-20', 2)"));
    FilaMemoria f(QStringLiteral("Secado"), 5);
    // Cell 2 holds the days in milk, cell 3 the last production and cell 4 the body condition.
    f.con(0, kHoy).con(1, 10).con(2, 200).con(3, 4.5).con(4, 3.25);
    ASSERT_TRUE(guardar(f));
    EXPECT_EQ(cuenta(QStringLiteral("ControlLechero"), QStringLiteral("IDAnimal = 10 AND Litros = 4.5 AND DiasLactancia = 200")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("CondicionCorporal"), QStringLiteral("IDAnimal = 10")), 1);
    EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT Condicion FROM CondicionCorporal WHERE IDAnimal = 10")).toDouble(), 3.25);

    // Another drying-off row of that day adds its own recording beside the day's.
    FilaMemoria otra(QStringLiteral("Secado"), 5);
    // Neither days nor condition are given here: the recording gets 0 days and the stored
    // condition is not needed again.
    otra.con(0, kHoy).con(1, 10).con(3, 6);
    ASSERT_TRUE(guardar(otra));
    EXPECT_EQ(cuenta(QStringLiteral("ControlLechero"), QStringLiteral("IDAnimal = 10")), 2);
    EXPECT_EQ(cuenta(QStringLiteral("ControlLechero"), QStringLiteral("IDAnimal = 10 AND Litros = 6 AND DiasLactancia = 0")), 1);

    // A last production of 0 is written too, with 0 days when the row has none.
    FilaMemoria cero(QStringLiteral("Secado"), 5);
    // Zero litres is a value, not an empty cell, so it must still produce a recording. The day
    // before keeps it apart from the two above.
    cero.con(0, kHoy.addDays(-1)).con(1, 10).con(3, 0);
    ASSERT_TRUE(guardar(cero));
    EXPECT_EQ(cuenta(QStringLiteral("ControlLechero"), QStringLiteral("IDAnimal = 10 AND Litros = 0 AND DiasLactancia = 0")), 1);
}

TEST_F(ProduccionTest, WeaningWritesTheAnimalAndOneWeighingOnEitherBranch)
{
    // Cell 4 decides the branch: with 1 the weaning also dries off the dam, with 0 it touches only
    // the young. Animals 20 and 21 take one branch each, as an animal can be weaned only once.
    for (int secar : {0, 1}) {
        const qint32 cria = 20 + secar;
        animal(cria, false);
        pesaje(cria, kHoy, 11);  // already weighed that day
        FilaMemoria f(QStringLiteral("Destetes"), 9);
        // Cell 2 is the weaning type, cell 3 the weight and cell 8 the dam, animal 10.
        f.con(0, kHoy).con(1, cria).con(2, 2).con(3, 12.5).con(4, secar).con(5, 3).con(6, 1.5).con(8, 10);
        ASSERT_TRUE(guardar(f)) << mensajes().join(u'|').toStdString();
        // The day already had a weighing of 11, so the weaning's own weight must not add a second
        // one.
        EXPECT_EQ(cuenta(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = ?"), {cria}), 1) << secar;
        // Only the first ten characters are compared, so a time stored after the date does not
        // matter.
        EXPECT_EQ(uno(QStringLiteral("SELECT substr(FechaDestete, 1, 10) FROM Animales WHERE IDAnimal = ?"), {cria}).toString(),
                  QStringLiteral("2022-05-20"));
        // The two branches differ here: the weaning type is written to the animal when the dam is
        // not dried off and stays null when she is.
        EXPECT_EQ(uno(QStringLiteral("SELECT idTipoDestete FROM Animales WHERE IDAnimal = ?"), {cria}).isNull(), secar == 1);
    }
    // The dam's condition, milk and drying-off were written once, by the weaning with "Sí".
    EXPECT_EQ(cuenta(QStringLiteral("Secado"), QStringLiteral("IDAnimal = 10")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("CondicionCorporal"), QStringLiteral("IDAnimal = 10")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("ControlLechero"), QStringLiteral("IDAnimal = 10")), 1);
    // The window keeps the last weaning type used, 2 in both rounds.
    EXPECT_EQ(vars.iTipoDesteteAnterior, 2);
}

TEST_F(ProduccionTest, UltrasoundAddsAWeighingWhenTheDayHasNone)
{
    FilaMemoria f(QStringLiteral("MedicionUltrasonido"), 7);
    // The kilos in cell 4 may be 0, since only negative values are refused, and the weighing is
    // then written with a weight of 0.
    f.con(0, kHoy).con(1, 11).con(2, 40).con(4, 0).con(5, QStringLiteral("A")).con(6, QStringLiteral("B"));
    ASSERT_TRUE(guardar(f));
    EXPECT_EQ(cuenta(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = 11 AND Peso = 0")), 1);
    // The technicians' codes and the date stay in the window's variables after a save, where they
    // outlive the row.
    EXPECT_EQ(vars.sCodigoTecnicoMuestra, QStringLiteral("A"));
    EXPECT_EQ(vars.dFechaAnterior, kHoy);
}

// The supplies exit a treatment makes, refused as the supplies register would.
class KardexRechaza : public ISalidaKardex {
public:
    bool CrearSalidaKardexDesdePreventiva(long, const QDate&, int motivo, double cantidad, long, long, const QString& usuario,
                                          QString& error) override
    {
        // Counted before the decision, so refused requests are included in the total.
        ++llamadas;
        ultimoMotivo = motivo;
        ultimaCantidad = cantidad;
        // Only whether a user name came is kept; the treatment's save is expected to pass none.
        usuarioVacio = usuario.isEmpty();
        if (!rechazar)
            return true;
        // A text that would be noticed if it reached the user: the test expects it to appear
        // nowhere.
        error = QStringLiteral("No puede sacar 5 unidad(es) de Vacuna, pues hay 2 unidad(es) disponible(s) en la fecha 2022-05-20.");
        return false;
    }
    bool EliminarSalidaKardexDesdePreventiva(long, const QDate&, int, double, long) override { return true; }
    QStringList ValidarSalidasDesdePreventiva(const std::vector<Linea>&, const std::vector<Linea>&, const QDate&,
                                              MesCerrado) override
    {
        return {};
    }
    // Refuses unless a test says otherwise. The fields after it are written by the stub and read
    // by the tests.
    bool rechazar = true;
    int llamadas = 0;
    int ultimoMotivo = 0;
    double ultimaCantidad = 0;
    bool usuarioVacio = false;
};

TEST_F(ProduccionTest, ARefusedSuppliesExitLeavesTheTreatmentUnasked)
{
    KardexRechaza kardex;
    // The service is installed as a plain pointer to a local object, so the test has to take it
    // out again before returning.
    ServiciosEntrada::instalarSalidaKardex(&kardex);
    parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
    // Builds the same treatment anew for each save, so no round sees cells changed by the one
    // before.
    auto fila = [] {
        FilaMemoria f(QStringLiteral("Preventiva"), 5);
        // Cell 1 is the animal, cell 2 the item, cell 3 the quantity and cell 4 the account.
        f.con(0, kHoy).con(1, 10).con(2, 1).con(3, 5).con(4, 2);
        return f;
    };
    FilaMemoria rechazada = fila();
    // The register says no and the treatment is still accepted, without any message.
    EXPECT_TRUE(guardar(rechazada));
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'|').toStdString();
    EXPECT_EQ(kardex.ultimoMotivo, 3);
    EXPECT_DOUBLE_EQ(kardex.ultimaCantidad, 5);
    EXPECT_TRUE(kardex.usuarioVacio);

    kardex.rechazar = false;
    FilaMemoria aceptada = fila();
    EXPECT_TRUE(guardar(aceptada));

    // With the farm not recording supplies, nothing is asked of the register.
    parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("NO"));
    FilaMemoria sinKardex = fila();
    EXPECT_TRUE(guardar(sinKardex));
    // One call for the refused exit and one for the accepted exit; the third save, with the
    // parameter at NO, adds none.
    EXPECT_EQ(kardex.llamadas, 2);
    // Clears the pointer while the stub still exists; left in place, it would dangle for the tests
    // that follow.
    ServiciosEntrada::instalarSalidaKardex(nullptr);
}

// A treatment whose quantity, item, account or animal cell is empty or no
// number asks the supplies register for nothing: its conversion fails and
// ends the row's save without a word; the treatment row is still written.
TEST_F(ProduccionTest, ATreatmentWithoutANumberInItsCellsMakesNoSuppliesExit)
{
    KardexRechaza kardex;
    // The stub would accept any request, so a count of 0 can only mean that none was made.
    kardex.rechazar = false;
    ServiciosEntrada::instalarSalidaKardex(&kardex);
    parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
    // Each case spoils one cell of a good row. The quantity has the most forms: empty, blank, a
    // word, and digits followed by a letter, which must not be read as 5.
    const struct {
        int columna;
        QVariant valor;
    } casos[] = {{3, QVariant()}, {3, QStringLiteral(" ")}, {3, QStringLiteral("cinco")}, {3, QStringLiteral("5x")},
                 {2, QStringLiteral("vacuna")}, {4, QVariant()}, {1, QStringLiteral("Lola")}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.columna);
        SCOPED_TRACE(c.valor.toString().toStdString());
        FilaMemoria f(QStringLiteral("Preventiva"), 5);
        f.con(0, kHoy).con(1, 10).con(2, 1).con(3, 5).con(4, 2);
        f.con(c.columna, c.valor);
        EXPECT_TRUE(guardar(f));
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'|').toStdString();
        // The count is never reset, so it also covers all earlier rounds.
        EXPECT_EQ(kardex.llamadas, 0);
    }
    FilaMemoria entera(QStringLiteral("Preventiva"), 5);
    // The quantity is text with a decimal comma, and it must reach the register as 2.5.
    entera.con(0, kHoy).con(1, 10).con(2, 1).con(3, QStringLiteral("2,5")).con(4, 2);
    EXPECT_TRUE(guardar(entera));
    EXPECT_EQ(kardex.llamadas, 1);
    EXPECT_DOUBLE_EQ(kardex.ultimaCantidad, 2.5);
    ServiciosEntrada::instalarSalidaKardex(nullptr);
}

TEST_F(ProduccionTest, AFailureTheUserLeavesRefusesTheRow)
{
    // With the table gone under that name, the ultrasound's look at the day's weighings fails as a
    // database error and not as a refusal of the row's contents.
    sql(QStringLiteral("ALTER TABLE Pesajes RENAME TO PesajesAparte"));
    // Leaving the error dialog is what refuses the row here; the cells themselves are all valid.
    responder(Dialogos::vbAbort);
    FilaMemoria f(QStringLiteral("MedicionUltrasonido"), 7);
    f.con(0, kHoy).con(1, 11).con(2, 40).con(4, 30).con(5, QStringLiteral("A")).con(6, QStringLiteral("B"));
    EXPECT_FALSE(guardar(f));
    EXPECT_FALSE(EstadoEntrada::bCancelar);
}

class PalpacionTest : public ProduccionTest {
protected:
    // A check of animal 10, with the method in cell 2 and the days of pregnancy in cell 3. The
    // method defaults to -1, which passes the method check, so tests about days need not mention
    // it.
    FilaMemoria fila(const QDate& fecha, QVariant dias, QVariant metodo = -1)
    {
        FilaMemoria f(QStringLiteral("Palpaciones"), 10);
        f.con(0, fecha).con(1, 10).con(2, metodo).con(3, dias);
        return f;
    }
};

// A read of the row's check that fails is told under "ValidaFila" at the
// step whose statement failed, each window by its own numbering: the entry
// grid's checks 2 and records 5; the birth chute's kind check 4 and records
// 5; the pregnancy-check chute's calving 5 and same-day check 6. Going on
// refuses the row.
TEST_F(PalpacionTest, AFailedReadOfTheRowIsToldAtItsStep)
{
    // The two flags choose the window and the kind of row, the table is the one whose reads fail,
    // and the expected text has the form module.procedure:step. The same table can lead to
    // different steps, since each window numbers its own.
    const struct {
        const char* nombre;
        bool chute;
        bool parto;
        const char* tabla;
        QString esperado;
    } casos[] = {
        {"entrada, parto del mismo día", false, true, "Partos", QStringLiteral("frmDatos.ValidaFila:2")},
        {"entrada, número del aborto", false, true, "Abortos", QStringLiteral("frmDatos.ValidaFila:5")},
        {"manga, parto del mismo día", true, true, "Partos", QStringLiteral("frmMicrochipPartos.ValidaFila:4")},
        {"manga, número del aborto", true, true, "Abortos", QStringLiteral("frmMicrochipPartos.ValidaFila:5")},
        {"entrada, último parto", false, false, "Partos", QStringLiteral("frmDatos.ValidaFila:5")},
        {"entrada, revisión previa", false, false, "Palpaciones", QStringLiteral("frmDatos.ValidaFila:5")},
        {"manga, último parto", true, false, "Partos", QStringLiteral("frmMicrochipPalpacion.ValidaFila:5")},
        {"manga, otra del día", true, false, "Palpaciones", QStringLiteral("frmMicrochipPalpacion.ValidaFila:6")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Starts from the entry grid's settings each time; otherwise a chute's module name and
        // step numbers would leak into the next case.
        vars = VariablesVentanaEntrada{};
        if (c.chute && c.parto) {
            // Module name, rule options and step numbering belong together. Changing only one
            // would report a step under the wrong window or run the wrong set of checks.
            vars.modulo = QStringLiteral("frmMicrochipPartos");
            vars.opcionesParto = ReglasParto::Opciones::Captura();
            vars.pasosFila = VariablesVentanaEntrada::PasosFila::Partos();
        } else if (c.chute) {
            vars.modulo = QStringLiteral("frmMicrochipPalpacion");
            vars.opcionesPalpacion = ReglasPalpacion::Opciones::Captura();
            vars.pasosFila = VariablesVentanaEntrada::PasosFila::Palpacion();
        }
        // A birth row gets type 4, an abortion, so that the abortion number has to be read. A
        // pregnancy check gets 0 days, the empty check, which also has to look at the animal's
        // earlier checks.
        FilaMemoria f = c.parto ? FilaMemoria(QStringLiteral("Partos"), 24) : fila(kHoy, 0);
        if (c.parto)
            f.con(0, kHoy).con(1, 10).con(2, 4);
        QStringList registrados;
        // Keeps the writer in use so that it can be put back once the case has run.
        const ControlErrores::RegistroWriter escritor = ControlErrores::registroWriter();
        ControlErrores::setRegistroWriter([&](const ControlErrores::RegistroError& r) {
            // Module, procedure and step are put in the same form as the expected text.
            registrados << r.Objeto + u'.' + r.Procedimiento + u':' + QString::number(r.Paso);
            return true;
        });
        // Ignore stands for going on after the error. The row must be refused all the same, since
        // its check was never completed.
        responder(Dialogos::vbIgnore);
        // Starts as true, so the false expected below can only come from the save.
        bool guardada = true;
        {
            // Reads of the table are rejected only while this object lives; the block ends that
            // before any later query.
            fincaprueba::LecturaRechazada rechazo(fincaprueba::conexion(), QString::fromLatin1(c.tabla));
            guardada = guardar(f);
        }
        // The temporary writer refers to this round's list and must not outlive it.
        ControlErrores::setRegistroWriter(escritor);
        // Comparing the full list also shows that the failure was recorded once and not again by
        // an outer handler.
        EXPECT_EQ(registrados, QStringList{c.esperado});
        EXPECT_FALSE(guardada);
        dialogos.limpiar();
    }
}

// A drying-off's condition of the day that cannot be read is told under
// "ValidaFila" at each window's step: the entry grid's records 5, the
// drying-off chute's condition step 4. Going on refuses the row.
TEST_F(ProduccionTest, AFailedDryingOffConditionReadIsToldAtItsStep)
{
    // The same failed read in two windows: step 5 in the entry grid, step 4 in the drying-off
    // chute.
    const struct {
        const char* nombre;
        bool chute;
        QString esperado;
    } casos[] = {
        {"entrada", false, QStringLiteral("frmDatos.ValidaFila:5")},
        {"manga", true, QStringLiteral("frmMicrochipSecado.ValidaFila:4")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        vars = VariablesVentanaEntrada{};
        if (c.chute) {
            vars.modulo = QStringLiteral("frmMicrochipSecado");
            // The chute's own rules: the last production is required, one drying-off a day, and no
            // days in milk.
            vars.captura.exigirUltimaProduccion = true;
            vars.captura.unSecadoPorDia = true;
            vars.captura.secadoSinDias = true;
            vars.pasosFila = VariablesVentanaEntrada::PasosFila::Secado();
        }
        FilaMemoria f(QStringLiteral("Secado"), 5);
        // A condition is given in cell 4, so the save has to look for one already stored that day,
        // which is the read that fails.
        f.con(0, kHoy).con(1, 10).con(2, 200).con(3, 4.5).con(4, 3.25);
        QStringList registrados;
        const ControlErrores::RegistroWriter escritor = ControlErrores::registroWriter();
        ControlErrores::setRegistroWriter([&](const ControlErrores::RegistroError& r) {
            registrados << r.Objeto + u'.' + r.Procedimiento + u':' + QString::number(r.Paso);
            return true;
        });
        responder(Dialogos::vbIgnore);
        bool guardada = true;
        {
            fincaprueba::LecturaRechazada rechazo(fincaprueba::conexion(), QStringLiteral("CondicionCorporal"));
            guardada = guardar(f);
        }
        ControlErrores::setRegistroWriter(escritor);
        EXPECT_EQ(registrados, QStringList{c.esperado});
        EXPECT_FALSE(guardada);
        // The row has a last production of 4.5, which would normally add a milk recording. None
        // may remain when the row is refused.
        EXPECT_EQ(cuenta(QStringLiteral("ControlLechero"), QStringLiteral("IDAnimal = 10")), 0);
        dialogos.limpiar();
    }
}

// The entry grid's weaning steps are its before-update's second.
TEST_F(ProduccionTest, AFailedWeaningStepIsToldAtTheSecondStepOfTheRowUpdate)
{
    FilaMemoria f(QStringLiteral("Destetes"), 9);
    // A valid weaning with no weight and no drying-off, so the failed access to Animales is what
    // stops it.
    f.con(0, kHoy).con(1, 10).con(2, 2).con(3, 0).con(4, 0);
    QStringList registrados;
    const ControlErrores::RegistroWriter escritor = ControlErrores::registroWriter();
    ControlErrores::setRegistroWriter([&](const ControlErrores::RegistroError& r) {
        registrados << r.Objeto + u'.' + r.Procedimiento + u':' + QString::number(r.Paso);
        return true;
    });
    responder(Dialogos::vbIgnore);
    bool guardada = true;
    {
        // The weaning has to reach the animal's own record, so rejecting reads of Animales makes
        // one of its steps fail.
        fincaprueba::LecturaRechazada rechazo(fincaprueba::conexion(), QStringLiteral("Animales"));
        guardada = guardar(f);
    }
    ControlErrores::setRegistroWriter(escritor);
    // Reported under the grid's update procedure and not under ValidaFila, unlike the failed
    // checks in the tests above.
    EXPECT_EQ(registrados, QStringList{QStringLiteral("frmDatos.grdDatos_BeforeUpdate:2")});
    EXPECT_FALSE(guardada);
}

TEST_F(PalpacionTest, NotPregnantAfterAPregnantCheck)
{
    // diasAntes is how long ago the earlier check was made, diasPrevia the days of pregnancy it
    // found. Their sum is how far the pregnancy would be today.
    struct Caso {
        int diasAntes, diasPrevia;
        QString mensaje;  // empty: none
        bool curativa;
    };
    // By today the three pregnancies would be at 40 + 50 = 90, 30 + 90 = 120 and 60 + 100 = 160
    // days. The first brings the embryonic death question and a treatment, the second only a
    // warning, the third nothing.
    const std::vector<Caso> casos{
        {40, 50, QStringLiteral("Desea registrar una muerte embrionaria?"), true},
        {30, 90, QStringLiteral("Es posible que el animal haya abortado. Verificar."), false},
        {60, 100, QString(), false},
    };
    for (const Caso& c : casos) {
        // The earlier check must be the only one, and the treatment count must start at 0, because
        // each round uses the same animal and day.
        sql(QStringLiteral("DELETE FROM Palpaciones"));
        sql(QStringLiteral("DELETE FROM Curativa"));
        dialogos.limpiar();
        palpacion(10, kHoy.addDays(-c.diasAntes), c.diasPrevia);
        FilaMemoria f = fila(kHoy, 0);
        ASSERT_TRUE(guardar(f));
        EXPECT_EQ(mensajes(), c.mensaje.isEmpty() ? QStringList{} : QStringList{c.mensaje}) << c.diasAntes;
        // Diagnosis 23 is written with the date of the new check, not that of the earlier one.
        EXPECT_EQ(cuenta(QStringLiteral("Curativa"), QStringLiteral("IDAnimal = 10 AND IDDiagnostico = 23 AND Fecha = '2022-05-20'")),
                  c.curativa ? 1 : 0);
    }
}

TEST_F(PalpacionTest, ConceptionBeforeTheLastCalvingIsRefusedBeforeAnyQuestion)
{
    parto(10, 1, kHoy.addDays(-20));
    // A pregnant check that would bring the embryonic death question for a later empty one; the
    // refusal has to come before it.
    palpacion(10, kHoy.addDays(-30), 50);
    // Forty days back from today is 20 days before the calving, which was 20 days ago, so the
    // conception is impossible.
    FilaMemoria conDias = fila(kHoy, 40);
    EXPECT_FALSE(guardar(conDias));
    const QString error = QStringLiteral("Hay un error en los días de control reproductivo, la concepcion calculada queda antes de la "
                                         "fecha del ultimo parto");
    EXPECT_EQ(mensajes(), QStringList{error});

    // Dated before the calving with 0 days: refused, and the embryonic-death
    // question never comes, so no treatment is written.
    dialogos.limpiar();
    // With 0 days the conception falls on the date of the row itself, 25 days ago and so 5 days
    // before the calving. The earlier check, 30 days ago, still precedes it.
    FilaMemoria antes = fila(kHoy.addDays(-25), 0);
    EXPECT_FALSE(guardar(antes));
    EXPECT_EQ(mensajes(), QStringList{error});
    EXPECT_EQ(cuenta(QStringLiteral("Curativa")), 0);
}

// Days with a fraction count as typed: the conception falls in the day
// before the whole days, and only 0 itself is an empty check.
TEST_F(PalpacionTest, DaysWithAFractionCountAsTyped)
{
    // The calving lies 41 days back, on the edge of the values tried below.
    parto(10, 1, kHoy.addDays(-41));
    const QString error = QStringLiteral("Hay un error en los días de control reproductivo, la concepcion calculada queda antes de la "
                                         "fecha del ultimo parto");
    const struct {
        double dias;
        bool aceptada;
    } casos[] = {{41.3, false}, {40.3, true}, {41, true}, {40.7, true}};
    // 41.3 days reaches into the 42nd day back, before the calving, and is refused; rounding it to
    // 41 would let it pass. Exactly 41 falls on the calving day and is accepted, and 40.7 ends on
    // that same day.
    for (const auto& k : casos) {
        dialogos.limpiar();
        FilaMemoria f = fila(kHoy, k.dias);
        EXPECT_EQ(guardar(f), k.aceptada) << k.dias;
        EXPECT_EQ(mensajes(), k.aceptada ? QStringList{} : QStringList{error}) << k.dias;
    }

    // A fraction of a day is no empty check: nothing is asked.
    sql(QStringLiteral("DELETE FROM Partos"));
    // The same earlier check as in the embryonic death case, 40 days ago with 50 days, so a value
    // taken as 0 would bring up that question.
    palpacion(10, kHoy.addDays(-40), 50);
    dialogos.limpiar();
    // Rounded or cut to a whole number this would be 0, an empty check.
    FilaMemoria casiVacia = fila(kHoy, 0.4);
    ASSERT_TRUE(guardar(casiVacia));
    EXPECT_EQ(mensajes(), QStringList{});
    EXPECT_EQ(cuenta(QStringLiteral("Curativa")), 0);
}

TEST_F(PalpacionTest, MethodDefaultsAndRefusal)
{
    // Without a method the row is not refused: the method becomes -1 and the 25 days typed are set
    // back to 0.
    FilaMemoria vacia = fila(kHoy, 25, QVariant());
    ASSERT_TRUE(guardar(vacia));
    EXPECT_EQ(vacia.valor(2).toInt(), -1);
    EXPECT_EQ(vacia.valor(3).toInt(), 0);

    // A method that is present but not valid is refused, unlike a missing one.
    FilaMemoria mala = fila(kHoy, 25, 7);
    EXPECT_FALSE(guardar(mala));
    EXPECT_EQ(mensajes().last(), QStringLiteral("Debe seleccionar el método para estimar los días de gestación."));
}

}  // namespace
