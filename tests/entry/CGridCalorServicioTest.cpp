// Heats and services entered through the entry window and its real grid:
// the female's history questions, the sire and type picks, the row check
// and what reaches the file.
#include "ComportamientosPrueba.h"

#include "entry/CGridCalorServicio.h"
#include "support/LecturaRechazada.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using comportamientos::Ventana;
using C = CGridCalorServicio;

namespace {

// Day, month and year as typed into the date cell; kFecha below is the same day for the call that
// takes a QDate. The SQL spells it a third way, '2025-02-20', and the histories are dated by
// counting back from it, so moving the day means changing all of them together.
constexpr const char* kDia = "20/02/2025";  // the rows' day
const QDate kFecha(2025, 2, 20);

// Googletest builds a new fixture for each test, so SetUp opens the window again every time. The
// tests then type and pick through the Ventana helpers, queue the answers in dialogos beforehand,
// and read the outcome from the cells, the messages and the tables.
class CalorServicio : public ::testing::Test, public Ventana {
protected:
    void SetUp() override { abrir(QStringLiteral("Calores"), 1); }
    // A new row with the day and Canela picked.
    bool filaConCanela(int fila = 0)
    {
        // The day goes in before the female because picking her weighs her history against it. The
        // && stops at the first refused cell, so false means that either the day or the pick did
        // not stand.
        return escribir(fila, C::kFecha, QString::fromLatin1(kDia)) && elegirTexto(fila, C::kHembra, QStringLiteral("Canela"));
    }
};

// One history of Canela and what picking her on the day asks and writes.
struct CasoHistoria {
    // Becomes the last part of the googletest name, so it has to be unique within the suite and
    // hold letters and digits alone.
    const char* nombre;
    // Statements separated by ';' with none after the last. The text is cut at every ';', so a
    // quoted value must not contain one.
    const char* insertar;     // her history
    int respuesta;            // the answer given, 0 when nothing is asked
    const char* pregunta;     // the start of the question, "" for none
    bool aceptada;            // the pick stands
    int curativas23;          // reabsorption treatments written
    int palpaciones44;        // checks with uterus finding 44
    int transferencias;       // transfers left (she has one)
};

// Runs the shared fixture once per CasoHistoria; abrir has already opened the window by the time
// the body inserts the history.
class HistoriaHembra : public CalorServicio, public ::testing::WithParamInterface<CasoHistoria> {};

// Lays down one history for Canela, picks her on the day, then compares the question shown, the
// cell and the three tables the pick may touch with what the case expects.
TEST_P(HistoriaHembra, PreguntaYRegistraSegunElUltimoServicioOLaPrenez)
{
    const CasoHistoria& k = GetParam();
    // A case may need several statements in order, such as clearing her calvings before adding
    // one, so they are run one by one as they stand in the text.
    for (const QString& sentencia : QString::fromLatin1(k.insertar).split(u';'))
        ejecutar(sentencia);
    // Given to every case, so that those which must leave transfers alone have one to lose. The
    // 60-day service is the case that expects it gone.
    ejecutar(QStringLiteral("INSERT INTO TransferenciaEmbriones (IDAnimal, Fecha, IDCria) VALUES (1, '2024-12-01', 'E0')"));
    // Queued before the pick, since the question comes up while elegirTexto is still running. A
    // case without a question queues nothing.
    if (k.respuesta)
        dialogos.encolarRespuesta(k.respuesta);
    ASSERT_TRUE(escribir(0, C::kFecha, QString::fromLatin1(kDia)));
    // Her history is judged at the pick itself, before any Update, so a refusal shows here as
    // false.
    EXPECT_EQ(elegirTexto(0, C::kHembra, QStringLiteral("Canela")), k.aceptada) << vistos().toStdString();
    const QString preguntado = vistos();
    if (*k.pregunta)
        EXPECT_TRUE(preguntado.startsWith(QString::fromUtf8(k.pregunta))) << preguntado.toStdString();
    else
        EXPECT_TRUE(preguntado.isEmpty()) << preguntado.toStdString();
    // Canela is animal 1. A refused pick must leave the cell without her, which reads as 0.
    EXPECT_EQ(g().cellValue(0, C::kHembra).toInt(), k.aceptada ? 1 : 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM Curativa WHERE IDAnimal = 1 AND IDDiagnostico = 23"
                                    " AND Tratamiento = '+'")),
              k.curativas23);
    // Matches the written check by its uterus finding, zero gestation days and the row's day; the
    // checks inserted as history carry no finding and so stay out of the count.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM Palpaciones WHERE IDAnimal = 1 AND IDHallazgoUtero = 44"
                                    " AND DiasGestacion = 0 AND date(Fecha) = '2025-02-20'")),
              k.palpaciones44);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM TransferenciaEmbriones WHERE IDAnimal = 1")), k.transferencias);
    // A removed transfer has to leave its trace: with 0 transfers left, 1 - 0 = 1 row is expected,
    // and with 1 left, none.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM RegistroEliminado WHERE NombreTabla = 'TransferenciaEmbriones'")),
              1 - k.transferencias);
}

// Ages are counted to 2025-02-20. A service of 2025-02-06 is 14 days old and asks, 2025-01-21
// gives 30 and is silent, 2024-12-22 gives 60 and asks, 2024-10-23 gives 120 and is silent. For
// checks, the gestation found grows by the days since: from 2025-01-11 that is 40, so 59, 60 and
// 61 become 99, 100 and 101. The three sit around the border: 99 is a reabsorption, 101 an
// abortion, and exactly 100 asks nothing.
INSTANTIATE_TEST_SUITE_P(
    CalorServicio, HistoriaHembra,
    ::testing::Values(
        CasoHistoria{"Servida14DiasNoCancela",
                     "INSERT INTO CaloresServicios (IDAnimal, Fecha, IDToro, EsServicio) VALUES (1, '2025-02-06', 4, -1)",
                     Dialogos::vbNo, "Han trascurrido MENOS de 15 días", false, 0, 0, 1},
        CasoHistoria{"Servida30DiasNadaPregunta",
                     "INSERT INTO CaloresServicios (IDAnimal, Fecha, IDToro, EsServicio) VALUES (1, '2025-01-21', 4, -1)",
                     0, "", true, 0, 0, 1},
        CasoHistoria{"Servida120DiasNadaPregunta",
                     "INSERT INTO CaloresServicios (IDAnimal, Fecha, IDToro, EsServicio) VALUES (1, '2024-10-23', 4, -1)",
                     0, "", true, 0, 0, 1},
        CasoHistoria{"Servida60DiasReabsorbeYQuitaTransferencias",
                     "INSERT INTO CaloresServicios (IDAnimal, Fecha, IDToro, EsServicio) VALUES (1, '2024-12-22', 4, -1)",
                     Dialogos::vbYes, "Han trascurrido MAS de 45 días", true, 1, 1, 0},
        CasoHistoria{"Prenada99DiasReabsorcion",
                     "INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (1, '2025-01-11', 59)",
                     Dialogos::vbYes, "La vaca tiene 99 días de Preñada", true, 1, 1, 1},
        CasoHistoria{"Prenada100DiasNada",
                     "INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (1, '2025-01-11', 60)",
                     0, "", true, 0, 0, 1},
        CasoHistoria{"Prenada101DiasAborto",
                     "INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (1, '2025-01-11', 61)",
                     Dialogos::vbYes, "La hembra tiene 101 días de Preñada", true, 0, 1, 1},
        // A calving since the check starts her gestation over: no check
        // and no service after it, nothing to ask.
        CasoHistoria{"UnPartoDespuesDeLaRevisionLaDejaAtras",
                     "DELETE FROM Partos WHERE IDAnimal = 1;"
                     "INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (1, 1, '2025-01-20', 0);"
                     "INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (1, '2025-01-11', 61)",
                     0, "", true, 0, 0, 1},
        // The calving-0 row is her "no calving yet" mark, even with a stray
        // date: her check still counts.
        CasoHistoria{"ElPartoCeroConFechaNoEsUnParto",
                     "DELETE FROM Partos WHERE IDAnimal = 1;"
                     "INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (1, 0, '2025-01-20', 0);"
                     "INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (1, '2025-01-11', 61)",
                     Dialogos::vbYes, "La hembra tiene 101 días de Preñada", true, 0, 1, 1}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A record that the question leads to and that the file refuses once:
// retried, that write alone runs again, under the routine that makes it;
// the question is not asked a second time.
struct CasoEscrituraRefusada {
    const char* nombre;
    const char* insertar;   // her history
    const char* tabla;      // the table whose rows are refused once
    // Class and routine expected in the report, which shows at what level the failed write is
    // trapped and retried.
    const char* informado;  // the trap told
    int curativas23;
    int palpaciones44;
    int transferencias;
};

// Same fixture with another parameter type; kept apart from HistoriaHembra because every case here
// has both a question and a failed write.
class EscrituraRefusada : public CalorServicio, public ::testing::WithParamInterface<CasoEscrituraRefusada> {};

// Picks Canela with one table set to refuse a row, answers the question and then the error, and
// checks that the retry completes the records without doubling those already made.
TEST_P(EscrituraRefusada, SeReintentaSolaSinVolverAPreguntar)
{
    const CasoEscrituraRefusada& k = GetParam();
    ejecutar(QString::fromLatin1(k.insertar));
    ejecutar(QStringLiteral("INSERT INTO TransferenciaEmbriones (IDAnimal, Fecha, IDCria) VALUES (1, '2024-12-01', 'E0')"));
    ASSERT_TRUE(escribir(0, C::kFecha, QString::fromLatin1(kDia)));
    // Starts the message count from zero and comes before the answers are queued, so the size
    // checked below covers the pick alone.
    dialogos.limpiar();
    // Set up after the history is in: the abortion case inserts its own check into Palpaciones,
    // the very table refused here, and would otherwise spend the refusal on that insert.
    fincaprueba::InsercionRechazada refusada(fincaprueba::conexion(), QString::fromLatin1(k.tabla));
    // Answers are used in order: Yes goes to the question about her history, Retry to the error
    // raised by the refused write.
    dialogos.encolarRespuesta(Dialogos::vbYes);
    dialogos.encolarRespuesta(Dialogos::vbRetry);
    EXPECT_TRUE(elegirTexto(0, C::kHembra, QStringLiteral("Canela")));
    // The list must hold exactly one entry; a retry that failed again, or a trap at a second
    // level, would add another.
    EXPECT_EQ(refusada.informados, QStringList{QString::fromLatin1(k.informado)});
    // Two texts are the question and the error. A third would mean that the retry went back to the
    // question.
    EXPECT_EQ(dialogos.textosMostrados().size(), 2) << vistos().toStdString();
    // Exact counts catch both faults of a bad retry: a record lost gives 0, a record written twice
    // gives 2.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM Curativa WHERE IDAnimal = 1 AND IDDiagnostico = 23")),
              k.curativas23);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM Palpaciones WHERE IDAnimal = 1 AND IDHallazgoUtero = 44")),
              k.palpaciones44);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM TransferenciaEmbriones WHERE IDAnimal = 1")), k.transferencias);
}

// The refused table picks the routine under trial. The abortion's check is written by the grid's
// own IGrid_ComboSelect, the other two by basDatos. In the last case the refused row is the
// deletion's trace in RegistroEliminado; after the retry the transfer must be gone and the
// treatment and check written before it must still be single.
INSTANTIATE_TEST_SUITE_P(
    CalorServicio, EscrituraRefusada,
    ::testing::Values(
        CasoEscrituraRefusada{"ElAborto",
                              "INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (1, '2025-01-11', 61)",
                              "Palpaciones", "CGridCalorServicio.IGrid_ComboSelect", 0, 1, 1},
        CasoEscrituraRefusada{"LaReabsorcionDeUnaPrenada",
                              "INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (1, '2025-01-11', 59)",
                              "Curativa", "basDatos.CreaReabsorcionEmbrionaria", 1, 1, 1},
        CasoEscrituraRefusada{"LasTransferenciasTrasLaReabsorcion",
                              "INSERT INTO CaloresServicios (IDAnimal, Fecha, IDToro, EsServicio) VALUES (1, '2024-12-22', 4, -1)",
                              "RegistroEliminado", "basDatos.EliminarTransferenciaEmbrion", 1, 1, 0}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Follows the sire pick as it fills the service flag and the type, then tries types against a
// straw, and finally commits to see that the type chosen by hand is the one stored.
TEST_F(CalorServicio, ElToroDecideServicioYTipoYElTipoDebeCasar)
{
    // The flag is written -1 for true, as in the tables, and compared below as zero or not zero.
    struct Caso {
        QString toro;
        int esServicio, tipo;
    };
    // All three picks are made on the same row, so each has to overwrite what the one before it
    // left: type 4 without a service, 2 for the straw, 1 for the bull.
    const Caso casos[] = {{QStringLiteral("(Calor no servido)"), 0, 4},
                          {QStringLiteral("Pajilla Sol"), -1, 2},
                          {QStringLiteral("Trueno"), -1, 1}};
    ASSERT_TRUE(filaConCanela());
    for (const Caso& k : casos) {
        ASSERT_TRUE(elegirTexto(0, C::kToro, k.toro)) << k.toro.toStdString();
        EXPECT_EQ(g().cellValue(0, C::kEsServicio).toBool(), k.esServicio != 0) << k.toro.toStdString();
        EXPECT_EQ(g().cellValue(0, C::kTipo).toInt(), k.tipo) << k.toro.toStdString();
    }
    // The loop ends on Trueno, so the straw is picked again to bring the type back to 2 before
    // trying others.
    ASSERT_TRUE(elegirTexto(0, C::kToro, QStringLiteral("Pajilla Sol")));
    EXPECT_FALSE(elegirValor(0, C::kTipo, 1));
    EXPECT_EQ(ultimo(), QStringLiteral("Solo puede seleccionar IATF o inseminación artificial."));
    // A refused type leaves the earlier one in place rather than emptying the cell.
    EXPECT_EQ(g().cellValue(0, C::kTipo).toInt(), 2);
    EXPECT_TRUE(elegirValor(0, C::kTipo, 5));
    EXPECT_FALSE(elegirValor(0, C::kTipo, 6)) << "type 6 is not offered on the entry grid";

    ASSERT_TRUE(g().Update()) << vistos().toStdString();
    // Type 5 in the file shows that the commit keeps the hand-picked type instead of the 2
    // proposed with the sire. The LIKE pattern asks for a row identifier enclosed in braces.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM CaloresServicios WHERE IDAnimal = 1 AND IDToro = 5"
                                    " AND EsServicio <> 0 AND IDTipoServicio = 5 AND GuidCalorServicio LIKE '{%}'")),
              1);
}

// Covers the check of a whole row at Update and the refusals that come earlier, at the pick or at
// the typed cell.
TEST_F(CalorServicio, LaFilaSeRevisaEntera)
{
    // Nothing but the day: every missing part on its own line.
    ASSERT_TRUE(escribir(0, C::kFecha, QString::fromLatin1(kDia)));
    // The faults are gathered before anything is shown, so one message lists both the female and
    // the sire.
    EXPECT_FALSE(g().Update());
    EXPECT_EQ(ultimo(), QStringLiteral("Error al intentar crear el servicio: \r\n\r\nDebe seleccionar primero la hembra.\r\n"
                                       "Debe seleccionar Reproductor o Calor no servido.\r\n"));

    // A service of Canela that day already: picking her is refused whatever the answer.
    ejecutar(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, IDToro, EsServicio) VALUES (1, '2025-02-20', 4, -1)"));
    // The service just inserted is 0 days old, so the question for less than 15 days comes first.
    // This Yes answers it, and the same-day refusal still follows.
    dialogos.encolarRespuesta(Dialogos::vbYes);
    EXPECT_FALSE(elegirTexto(0, C::kHembra, QStringLiteral("Canela")));
    EXPECT_EQ(ultimo(), QStringLiteral("Ya existe un servicio registrado en esta fecha."));
    EXPECT_EQ(dialogos.mensajes().back().titulo, QStringLiteral("Calores y servicios"));

    // Typed text in a list column, or an animal typed before its list exists.
    EXPECT_FALSE(escribir(0, C::kTipo, QStringLiteral("IATF")));
    EXPECT_EQ(ultimo(), QStringLiteral("Debe seleccionar un registro de la lista desplegable."));
    // An empty queue proves that the Yes was really asked for and that the refusals after it put
    // no question.
    EXPECT_TRUE(dialogos.colasVacias());
}

// A heat without service on the same day gives way to the service, but not until the row is
// committed. The pick may copy from the old heat; deleting it belongs to Update.
TEST_F(CalorServicio, UnServicioReemplazaElCalorSinServicioDelDia)
{
    ejecutar(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, IDToro, EsServicio, IDTipoServicio,"
                            " Observaciones, GuidCalorServicio) VALUES (1, '2025-02-20', 0, 0, 4, 'en celo', '{C0}')"));
    // A row abandoned after the pick removes nothing.
    ASSERT_TRUE(filaConCanela());
    // The remarks of the stored heat are carried into the new row at the pick, which is what lets
    // them survive its removal.
    EXPECT_EQ(g().cellValue(0, C::kObservaciones).toString(), QStringLiteral("en celo"));
    g().cancelEdit();
    g().cancelEdit();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM CaloresServicios WHERE GuidCalorServicio = '{C0}'")), 1);

    ASSERT_TRUE(filaConCanela());
    ASSERT_TRUE(elegirTexto(0, C::kToro, QStringLiteral("Trueno")));
    ASSERT_TRUE(g().Update()) << vistos().toStdString();
    // One row for the day means that the service took the heat's place; two would mean that it was
    // added beside it.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM CaloresServicios WHERE IDAnimal = 1 AND date(Fecha) = '2025-02-20'")),
              1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM CaloresServicios WHERE IDAnimal = 1 AND EsServicio <> 0"
                                    " AND Observaciones = 'en celo'")),
              1);
    // The trace bears the identifier of the replaced heat, '{C0}', not that of the new service.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM RegistroEliminado WHERE GuidRegistro = '{C0}'"
                                    " AND NombreTabla = 'CaloresServicios'")),
              1);
}

// A person in charge typed into the cell always asks, even one the list
// holds; No keeps the cell as it was, Yes adds the name as typed, a second
// row when the list holds it already.
TEST_F(CalorServicio, ElEncargadoEscritoSiemprePregunta)
{
    // Read before anything is typed, while the list still has a single Pedro to find.
    const qlonglong pedro = cuenta(QStringLiteral("SELECT IDEmpleado FROM ListaEmpleados WHERE Nombre = 'Pedro'"));
    ASSERT_TRUE(filaConCanela());
    dialogos.encolarRespuesta(Dialogos::vbNo);
    EXPECT_FALSE(escribir(0, C::kEmpleado, QStringLiteral("pedro")));  // in the list: asked all the same
    EXPECT_EQ(ultimo(), QStringLiteral("El registro no existe. Desea crearlo?."));
    dialogos.encolarRespuesta(Dialogos::vbYes);
    ASSERT_TRUE(escribir(0, C::kEmpleado, QStringLiteral("Pedro")));
    EXPECT_EQ(g().cellText(0, C::kEmpleado), QStringLiteral("Pedro"));
    // A different number under the same name shows that Yes added a row and that the cell points
    // to the new one, not to the Pedro already listed.
    EXPECT_NE(g().cellValue(0, C::kEmpleado).toLongLong(), pedro);
    dialogos.encolarRespuesta(Dialogos::vbYes);
    ASSERT_TRUE(escribir(0, C::kEmpleado, QStringLiteral(" Pedro ")));
    // The binary comparison makes the match exact, so the name must have been stored with both its
    // spaces.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM ListaEmpleados WHERE Nombre = ' Pedro ' COLLATE BINARY")), 1);
    dialogos.encolarRespuesta(Dialogos::vbNo);
    EXPECT_FALSE(escribir(0, C::kEmpleado, QStringLiteral("Juan")));
    EXPECT_EQ(ultimo(), QStringLiteral("El registro no existe. Desea crearlo?."));
    // After the No the cell still shows the last accepted name, spaces included.
    EXPECT_EQ(g().cellText(0, C::kEmpleado), QStringLiteral(" Pedro "));
    dialogos.encolarRespuesta(Dialogos::vbYes);
    ASSERT_TRUE(escribir(0, C::kEmpleado, QStringLiteral("Juan")));
    const qlonglong juan = cuenta(QStringLiteral("SELECT IDEmpleado FROM ListaEmpleados WHERE Nombre = 'Juan'"));
    EXPECT_GT(juan, 0);
    EXPECT_EQ(g().cellValue(0, C::kEmpleado).toLongLong(), juan);
    // The Pedro of the start plus the three names accepted with Yes, 'Pedro', ' Pedro ' and
    // 'Juan', make 4; the two answered with No added nothing.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM ListaEmpleados")), 4);
    // An emptied cell takes the person away: nothing asked, no nameless row.
    const size_t vistos = dialogos.mensajes().size();
    const QModelIndex celda = g().model()->index(0, C::kEmpleado);
    const QPoint punto = g().visualRect(celda).center();
    // The cell is worked with real clicks and keys to go through its editor. The editor must be
    // looked up after the clicks, since indexWidget gives null while none is open.
    QTest::mouseClick(g().viewport(), Qt::LeftButton, {}, punto);
    QTest::mouseClick(g().viewport(), Qt::LeftButton, {}, punto);
    QWidget* editor = g().indexWidget(celda);
    // In an editable combo the text belongs to its inner line edit, so the keys go there. A combo
    // that is not editable has none, and the assertion below stops the test.
    if (auto* lista = qobject_cast<QComboBox*>(editor))
        editor = lista->lineEdit();
    ASSERT_NE(editor, nullptr);
    // Select all, delete, and Tab to leave the cell, which is what commits the emptied text.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Tab);
    // Here vistos is the number of messages noted before the clearing; inside this block it hides
    // the fixture's method of the same name.
    EXPECT_EQ(dialogos.mensajes().size(), vistos);
    // Null, not 0 or an empty text, is what stands for nobody in charge.
    EXPECT_TRUE(g().cellValue(0, C::kEmpleado).isNull());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM ListaEmpleados")), 4);
}

// With the setting at "SI" a straw service needs an account, a reason and a person in charge. The
// setting is changed with the window already open, so the columns and the row check have to follow
// it.
TEST_F(CalorServicio, ConSemenEnKardexLaPajillaPideCuentaMotivoYResponsable)
{
    ajuste(QStringLiteral("SemenEnKardex"), QStringLiteral("SI"));
    for (auto [col, caption] : {std::pair{int(C::kCuenta), "Cuenta kárdex"}, {int(C::kMotivo), "Motivo salida kárdex"}}) {
        EXPECT_TRUE(g().Columns()[col].Visible()) << caption;
        EXPECT_EQ(g().Columns()[col].Caption(), QString::fromUtf8(caption));
    }
    EXPECT_FALSE(g().Columns()[C::kGuid].Visible());
    ASSERT_TRUE(filaConCanela());
    EXPECT_EQ(g().cellValue(0, C::kCuenta).toInt(), C::kCuentaInicial);
    EXPECT_EQ(g().cellValue(0, C::kMotivo).toInt(), C::kMotivoInicial);
    ASSERT_TRUE(elegirTexto(0, C::kToro, QStringLiteral("Pajilla Sol")));
    // Both cells come filled with their initial values, which would satisfy the check; they are
    // emptied to bring out their messages.
    g().setCellValue(0, C::kCuenta, QVariant());
    g().setCellValue(0, C::kMotivo, QVariant());
    EXPECT_FALSE(g().Update());
    EXPECT_EQ(ultimo(), QStringLiteral("Error al intentar crear el servicio: \r\n\r\nDebe ingresar la cuenta de kárdex.\r\n"
                                       "Debe ingresar el motivo de salida.\r\nDebe ingresar el responsable del servicio.\r\n"));
    // Lowercase "si" is off: nothing of the ledger is asked.
    ajuste(QStringLiteral("SemenEnKardex"), QStringLiteral("si"));
    // The same row, still lacking all three, now passes, so the setting is looked up again at each
    // commit and compared with case.
    ASSERT_TRUE(g().Update()) << vistos().toStdString();
}

}  // namespace

namespace {

// Straw services with the semen ledger on: Pajilla Sol is the supply item
// "Semen_Pajilla Sol"; `pajillas` straws counted on 2025-01-01.
class ServicioConPajilla : public CalorServicio {
protected:
    // Enters the same count in both ledgers, because a straw service takes one from each. For 2
    // straws the value is 40 * 2 = 80.
    void existencias(int pajillas)
    {
        ajuste(QStringLiteral("SemenEnKardex"), QStringLiteral("SI"));
        ejecutar(QStringLiteral("INSERT INTO ListaElementos (Descripcion) VALUES ('Semen_Pajilla Sol')"));
        // The supply item gets its number from the table, so it is looked up by description before
        // its count can be entered.
        const qlonglong item = cuenta(QStringLiteral("SELECT IDElemento FROM ListaElementos WHERE Descripcion = 'Semen_Pajilla Sol'"));
        ejecutar(QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (?, '2025-01-01', ?, ?)"),
                 {item, pajillas, 40 * pajillas});
        // The semen ledger goes by the sire's own animal number, 5 for Pajilla Sol, and not by the
        // supply item's.
        ejecutar(QStringLiteral("INSERT INTO InventarioSemen (IDElemento, Fecha, Cantidad, Valor) VALUES (5, '2025-01-01', ?, ?)"),
                 {pajillas, 40 * pajillas});
    }
    // Pedro is picked from the list, not typed, so no question about creating him uses up a queued
    // answer. He is needed because the ledger asks for a person in charge.
    bool servicioConPajilla(int fila = 0)
    {
        return filaConCanela(fila) && elegirTexto(fila, C::kToro, QStringLiteral("Pajilla Sol"))
               && elegirTexto(fila, C::kEmpleado, QStringLiteral("Pedro"));
    }
};

// A single straw already counts as too few: the commit asks, and No turns the lack into a fault of
// the row. With two straws, as a later test shows, nothing is asked.
TEST_F(ServicioConPajilla, UnaPajillaEnExistenciaPreguntaYNoCancela)
{
    existencias(1);
    ASSERT_TRUE(servicioConPajilla());
    dialogos.encolarRespuesta(Dialogos::vbNo);
    EXPECT_FALSE(g().Update());
    // Two messages are involved: the question comes first and is found at the start of vistos(),
    // while the row's list of faults is the last one.
    EXPECT_EQ(ultimo(), QStringLiteral("Error al intentar crear el servicio: \r\n\r\nNo hay inventario de pajillas suficiente "
                                       "para el servicio. Debe ingresar entradas de semen para el reproductor Pajilla Sol.\r\n"));
    EXPECT_TRUE(vistos().startsWith(QStringLiteral("No hay inventario de pajillas suficiente para el reproductor Pajilla Sol.")));
    // The refused row leaves neither an exit nor a service behind.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM SalidasSemen")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM CaloresServicios")), 0);
}

// The row check's last read fails after the straw question: retried, that
// read alone runs again; the question is not asked twice and each message
// shows once.
TEST_F(ServicioConPajilla, UnaLecturaQueSeReintentaNoRepiteLaPreguntaNiLosMensajes)
{
    existencias(1);
    ASSERT_TRUE(servicioConPajilla());
    dialogos.limpiar();
    // Set after the picks, which consult her services too, so that the refusal meets a read made
    // by Update.
    fincaprueba::LecturaRechazada lectura(fincaprueba::conexion(), QStringLiteral("CaloresServicios"),
                                          QStringLiteral("IDToro"));
    // No answers the straw question and Retry the failed read, in the order in which they come up.
    dialogos.encolarRespuesta(Dialogos::vbNo);
    dialogos.encolarRespuesta(Dialogos::vbRetry);
    EXPECT_FALSE(g().Update());
    EXPECT_EQ(lectura.informados, QStringList{QStringLiteral("CGridCalorServicio.IGrid_ValidaFila")});
    // Three texts: the question, the read error and the list of faults. Asking again or repeating
    // the faults would raise the count.
    EXPECT_EQ(dialogos.textosMostrados().size(), 3) << vistos().toStdString();
    EXPECT_EQ(ultimo(), QStringLiteral("Error al intentar crear el servicio: \r\n\r\nNo hay inventario de pajillas suficiente "
                                       "para el servicio. Debe ingresar entradas de semen para el reproductor Pajilla Sol.\r\n"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM CaloresServicios")), 0);
}

// Follows one straw through its whole life: it leaves both ledgers at the first commit, stays out
// once at the second, shows in the rebuilt grid, and comes back when the service is deleted.
TEST_F(ServicioConPajilla, LaPajillaSaleConElServicioSeMuestraYVuelveAlBorrarlo)
{
    existencias(2);
    ASSERT_TRUE(servicioConPajilla());
    ASSERT_TRUE(g().Update()) << vistos().toStdString();
    EXPECT_TRUE(vistos().isEmpty()) << vistos().toStdString();  // two straws: nothing asked
    const QString guid = g().cellValue(0, C::kGuid).toString();
    // The exit is tied to its service by the row's identifier. Account 2 and reason 9 were not
    // typed here; they come from the values the row started with.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM SalidasSemen WHERE GuidServicio = ? AND IDElemento = 5"
                                    " AND IDMotivoSalida = 9 AND IDCuentaKardex = 2 AND Cantidad = 1"),
                     {guid}),
              1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM SalidasKardex")), 1);

    // Committed again, nothing more leaves.
    ASSERT_TRUE(escribir(0, C::kObservaciones, QStringLiteral("segunda")));
    ASSERT_TRUE(g().Update()) << vistos().toStdString();
    // A second commit of the same service must find its exit already made; otherwise each edit of
    // the remarks would cost a straw.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM SalidasSemen")), 1);

    // Rebuilt over the stored row, the unbound cells show the straw's account and reason.
    ASSERT_TRUE(ventana->AlistarRejillaCaloresMultiple(kFecha, QList<qint64>{1}));
    ASSERT_EQ(g().ApproxCount(), 1);
    EXPECT_EQ(g().cellValue(0, C::kCuenta).toInt(), 2);
    EXPECT_EQ(g().cellValue(0, C::kMotivo).toInt(), 9);

    // Deleting the service has to undo the exits in both ledgers, or the stock would stay one
    // straw short.
    ASSERT_TRUE(g().deleteRow(0));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM SalidasSemen")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM SalidasKardex")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM RegistroEliminado WHERE GuidRegistro = ?"
                                    " AND NombreTabla = 'CaloresServicios'"),
                     {guid}),
              1);
}

// Once a straw has left for a stored service, the sire may not become another straw, but may
// become a bull, and then the straw returns to stock.
TEST_F(ServicioConPajilla, ElToroDeUnServicioGuardadoNoPasaAOtraPajillaYSinPajillaDevuelveLaSalida)
{
    existencias(5);
    // Added before the row is begun, so that this second straw sire is there to be picked.
    ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, Rep, EsPajilla) VALUES"
                            " (6, 'Pajilla Luna', 0, 0, 0, -1)"));
    ASSERT_TRUE(servicioConPajilla());
    ASSERT_TRUE(g().Update()) << vistos().toStdString();
    ASSERT_TRUE(elegirTexto(0, C::kToro, QStringLiteral("Pajilla Luna")));
    // The pick itself is accepted; the change is refused at the commit, where the stored sire is
    // compared.
    EXPECT_FALSE(g().Update());
    EXPECT_TRUE(ultimo().contains(QStringLiteral("No puede modificar el reproductor del servicio.")));
    EXPECT_EQ(g().cellValue(0, C::kToro).toInt(), 5);  // put back

    ASSERT_TRUE(elegirTexto(0, C::kToro, QStringLiteral("Trueno")));
    ASSERT_TRUE(g().Update()) << vistos().toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM SalidasSemen")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM SalidasKardex")), 0);
    // The type follows the new sire into the file: 1 for a bull, where the straw had 2.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT IDTipoServicio FROM CaloresServicios")), 1);
}

// The straw's exit that cannot be read goes to the handler; retried, the
// account and reason show. Before, the cells stayed empty without a word.
TEST_F(ServicioConPajilla, UnaSalidaQueNoSeLeeParaLasCeldasVaAlManejador)
{
    existencias(2);
    ASSERT_TRUE(servicioConPajilla());
    ASSERT_TRUE(g().Update()) << vistos().toStdString();
    // Empties the error log so that the steps read at the end belong to this failure alone.
    ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
    // Placed after the commit, which works with SalidasSemen itself, so that the refusal falls on
    // the rebuilding of the grid.
    fincaprueba::LecturaRechazada lectura(fincaprueba::conexion(), QStringLiteral("SalidasSemen"));
    dialogos.encolarRespuesta(Dialogos::vbRetry);
    ASSERT_TRUE(ventana->AlistarRejillaCaloresMultiple(kFecha, QList<qint64>{1}));
    EXPECT_EQ(g().cellValue(0, C::kCuenta).toInt(), 2);
    EXPECT_EQ(g().cellValue(0, C::kMotivo).toInt(), 9);
    EXPECT_EQ(lectura.informados, QStringList{QStringLiteral("CGridCalorServicio.IGrid_UnboundColumnFetch")});
    // The steps are joined into one text, so "2" means a single logged error, at step 2; a second
    // one would add a comma and another number.
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(Paso) FROM RegistroErrores")).toString(), QStringLiteral("2"));
}

// The semen ledger has straws but the supply ledger refuses the exit (no
// "Semen_" item): told "... se hará en todo caso.", and the row is written
// without a straw.
TEST_F(ServicioConPajilla, UnaSalidaDeKardexRechazadaDejaElServicioSinPajilla)
{
    existencias(2);
    // The semen ledger keeps its two straws, so the stock check passes and the refusal comes
    // later, from the supply ledger.
    ejecutar(QStringLiteral("DELETE FROM ListaElementos WHERE Descripcion = 'Semen_Pajilla Sol'"));
    ASSERT_TRUE(servicioConPajilla());
    EXPECT_TRUE(g().Update()) << vistos().toStdString();
    EXPECT_TRUE(ultimo().endsWith(QStringLiteral("La salida de semen y/o servicio se hará en todo caso."))) << vistos().toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM CaloresServicios")), 1);
    // The two ledgers move together: when the supply exit is refused, no semen exit may remain on
    // its own.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM SalidasSemen")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM SalidasKardex")), 0);
}

TEST_F(ServicioConPajilla, ConSiEnMinusculasNoSaleNada)
{
    existencias(1);
    // Has to come after existencias, which sets "SI". The one straw in stock would raise the
    // question with the ledger on, so the silence below shows that it is off.
    ajuste(QStringLiteral("SemenEnKardex"), QStringLiteral("si"));
    ASSERT_TRUE(servicioConPajilla());
    ASSERT_TRUE(g().Update()) << vistos().toStdString();
    EXPECT_TRUE(vistos().isEmpty());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM SalidasSemen")), 0);
}

}  // namespace
