/*
 * Exercises ManejoErrores, the error handler, by what it answers, what it shows and where it
 * records. Entorno sets up its surroundings: it pins the clock, removes ErrCrit.txt, says whether
 * a farm is open and stands in for the writer of the farm's log. A test then calls the handler and
 * compares the answer, the scripted boxes, the rows the writer took and the lines of ErrCrit.txt,
 * where reports go that the farm cannot or must not take. The hooks outlive a test unless cleared,
 * and Entorno clears just the ones it sets itself.
 */
#include "QtPrinters.h"

#include "core/ControlErrores.h"
#include "core/ControlErroresVerificacion.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/VerificacionFinca.h"

#include <QFile>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace ControlErrores;

namespace {

const QString kCaja = QString::fromUtf8(kTextoCaja);
// Compared character by character, so the two spaces after the full stop and the line break are
// part of the expected text.
const QString kMsg5 = "No se encontraron datos.  Repita la operación\ny si el problema persiste reinicie el programa.";

// Ninguno installs no writer, Guarda takes the row, and Falla is called but refuses it by
// returning false.
enum class Escritor { Ninguno, Guarda, Falla };

// A farm as the handler sees it: the open-farm probe, the row writer, the
// scripted dialogs and a pinned clock.
class Entorno {
public:
    explicit Entorno(bool fincaAbierta, Escritor escritor = Escritor::Guarda) : guard(&dialogos)
    {
        Reloj::Fijar(QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30)));
        // A file left by an earlier test would add its lines to this one's, and the headings,
        // written when the file is started, would carry the wrong date.
        QFile::remove(rutaErrCrit());
        setFincaAbiertaProbe([fincaAbierta] { return fincaAbierta; });
        if (escritor == Escritor::Ninguno)
            setRegistroWriter(nullptr);
        else
            setRegistroWriter([this, escritor](const RegistroError& r) {
                // intentos notes each call, accepted or not, and filas just the accepted rows, so
                // a test can tell a writer that refused from one that was not called.
                intentos.push_back(r);
                if (escritor == Escritor::Falla)
                    return false;
                filas.push_back(r);
                return true;
            });
    }
    // Runs before the members are destroyed. The writer holds this, so leaving it installed would
    // let a later error write into a dead object. The clock is released so that following tests do
    // not inherit the pinned time.
    ~Entorno()
    {
        setRegistroWriter(nullptr);
        setFincaAbiertaProbe(nullptr);
        Reloj::Liberar();
        QFile::remove(rutaErrCrit());
    }

    // A missing file gives no lines. When the file exists, the first two are its headings and the
    // rows follow.
    QStringList lineasErrCrit() const
    {
        QFile f(rutaErrCrit());
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado guard;
    std::vector<RegistroError> intentos;
    std::vector<RegistroError> filas;
};

struct Caso {
    const char* nombre;
    bool finca;
    long numero;
    std::optional<int> boton;  // queued answer; none = the default button
    // 3 leaves, 4 retries and 5 goes on.
    int respuesta;
    QStringList mostrados;
    bool registra;
    bool aparte = false;  // its line in ErrCrit.txt instead of the farm's log
};

class Decision : public ::testing::TestWithParam<Caso> {};

}  // namespace

TEST_P(Decision, AnswersShowsAndRecordsAsTheTableSays)
{
    const Caso& c = GetParam();
    Entorno e(c.finca);
    // With no queued answer the default button, ignore, is taken, which the handler answers with
    // 5.
    if (c.boton)
        e.dialogos.encolarRespuesta(*c.boton);

    EXPECT_EQ(ManejoErrores(c.numero, "descripción del error", "GrabarAnimal", "CAnimal", 2, 77), c.respuesta);
    EXPECT_EQ(e.dialogos.textosMostrados(), c.mostrados);
    EXPECT_EQ(e.filas.size(), c.registra ? 1u : 0u);
    if (c.registra && !e.filas.empty()) {
        EXPECT_EQ(e.filas.front().Numero, c.numero);
    }
    if (c.aparte) {
        ASSERT_FALSE(e.lineasErrCrit().isEmpty());
        EXPECT_TRUE(e.lineasErrCrit().last().startsWith(QString::number(c.numero) + ";    descripción del error"));
    } else {
        EXPECT_TRUE(e.lineasErrCrit().isEmpty());
    }
}

// With a farm open the numbers fall into groups: silent ones answer 5, some show a fixed message,
// 0 and -1 are recorded without a box and answer 3, and the rest ask. Among those, 380 shows the
// box without being recorded, while 6, 11 and 94 do both. Where the box asks, the button decides:
// abort gives 3, retry 4 and ignore 5.
INSTANTIATE_TEST_SUITE_P(
    ControlErrores, Decision,
    ::testing::Values(
        // Without a farm every number goes to the box, nothing is recorded.
        Caso{"sin_finca_silencioso", false, 3021, {}, 5, {kCaja}, false},
        Caso{"sin_finca_registro", false, -1, Dialogos::vbAbort, 3, {kCaja}, false},
        Caso{"sin_finca_otro_reintentar", false, 11, Dialogos::vbRetry, 4, {kCaja}, false},
        Caso{"silencioso_13", true, 13, {}, 5, {}, false},
        Caso{"silencioso_3021", true, 3021, {}, 5, {}, false},
        Caso{"silencioso_3705", true, 3705, {}, 5, {}, false},
        Caso{"fijo_5", true, 5, {}, 5, {kMsg5}, false},
        Caso{"fijo_381", true, 381, {}, 5, {"No se selecciono Ningún Animal"}, false},
        Caso{"fijo_3022", true, 3022, {}, 5,
             {"Por Favor Revise Las Razas De los Animales Transferidos. Se Encontró Una Incompatibilidad Menor "
              "Entre Las Razas De Las Bases De Datos"},
             false},
        Caso{"fijo_3113", true, 3113, {}, 5, {"Por Favor Borre  y Reingrese el Dato, Hubo una Incompatibilidad Menor."},
             false},
        Caso{"archivo_53", true, 53, {}, 3, {"No se encontró el archivo"}, false},
        Caso{"propiedad_380_reintentar", true, 380, Dialogos::vbRetry, 4, {kCaja}, false},
        Caso{"falta_salida_0", true, 0, {}, 3, {}, true},
        Caso{"registro_menos1", true, -1, {}, 3, {}, true},
        Caso{"division_11_ignorar", true, 11, {}, 5, {kCaja}, true},
        Caso{"desbordamiento_6_abortar", true, 6, Dialogos::vbAbort, 3, {kCaja}, true},
        // The farm file's own failures say what failed, with the same
        // answers; their row goes beside the farm, never into the file that
        // failed.
        Caso{"disco_3043_reintentar", true, 3043, Dialogos::vbRetry, 4, {"descripción del error"}, false, true},
        Caso{"danada_3049_ignorar", true, 3049, {}, 5, {"descripción del error"}, false, true},
        Caso{"bloqueada_3260_abortar", true, 3260, Dialogos::vbAbort, 3, {"descripción del error"}, false, true},
        // A box closed some other way leaves.
        Caso{"otro_respuesta_rara", true, 94, Dialogos::vbCancel, 3, {kCaja}, true}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A damaged page read while the day's check runs: the farmer hears once
// that the farm is being checked (its verdict says the rest), never that
// his input was wrong; each opening says it again.
TEST(ControlErrores, DamagedPageReadDuringTheCheckSaysTheFarmIsBeingChecked)
{
    Entorno e(true);
    bool verificando = true;
    // Holds a reference to the local flag, so it has to be removed before the test ends; the
    // destructor of Entorno does not do it.
    setFincaVerificandoProbe([&] { return verificando; });
    // Setting the mode marks an opening of the farm and lets the notice be shown again.
    setFincaSoloLectura(false);
    EXPECT_EQ(ManejoErrores(3049, "La base de datos 'x.fin' está dañada", "CargarPotreros", "frmPotreros"), Salir);
    // The second damaged read within the same opening answers the same but shows nothing, which is
    // why one text is expected for two calls.
    EXPECT_EQ(ManejoErrores(3049, "La base de datos 'x.fin' está dañada", "Form_Load", "frmPotreros"), Salir);
    EXPECT_EQ(e.dialogos.textosMostrados(), QStringList({QString::fromUtf8(kTextoLecturaVerificando)}));
    EXPECT_EQ(e.dialogos.mensajes().front().icono, int(Dialogos::vbExclamation));
    EXPECT_TRUE(e.intentos.empty()) << "nothing goes into the damaged file";
    EXPECT_EQ(e.lineasErrCrit().filter(QStringLiteral("3049;")).size(), 2);

    setFincaSoloLectura(false);  // the next opening
    ManejoErrores(3049, "d", "p", "m");
    EXPECT_EQ(e.dialogos.textosMostrados().size(), 2);
    // Once the check is over, the damage is said as the engine put it.
    verificando = false;
    // The box asks again from here on, so an answer is queued. The default button would go on
    // instead of leaving.
    e.dialogos.encolarRespuesta(Dialogos::vbAbort);
    EXPECT_EQ(ManejoErrores(3049, "La base de datos 'x.fin' está dañada", "p", "m"), Salir);
    EXPECT_EQ(e.dialogos.textosMostrados().back(), QStringLiteral("La base de datos 'x.fin' está dañada"));
    setFincaVerificandoProbe(nullptr);
}

// On a farm found damaged nothing more goes into it, the log included: each
// report is only logged beside it and leaves (the damaged farm's own
// message says the rest), except a save it refused, which says in a box of
// its own that nothing of it was kept.
TEST(ControlErrores, OnADamagedFarmOnlyARefusedSaveIsSaid)
{
    struct Caso {
        const char* nombre;
        long numero;
        QString descripcion;
        QStringList mostrados;
    };
    // The two refused saves carry the texts of VerificacionFinca and are shown word for word; the
    // damaged read and the division by zero leave without a box.
    const std::vector<Caso> casos = {
        {"guardar_rechazado", 3260, VerificacionFinca::kTextoDanada, {VerificacionFinca::kTextoDanada}},
        {"guardar_rechazado_tras_una_lectura", 3260, VerificacionFinca::kTextoDanadaLectura,
         {VerificacionFinca::kTextoDanadaLectura}},
        {"lectura_dañada", 3049, QStringLiteral("La base de datos 'x.fin' está dañada y no se puede usar."), {}},
        {"otro_error", 11, QStringLiteral("División por cero"), {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Entorno e(true);
        setFincaDanadaProbe([] { return true; });
        EXPECT_EQ(ManejoErrores(c.numero, c.descripcion, "cmdAceptar_Click", "frmGranja"), Salir);
        EXPECT_EQ(e.dialogos.textosMostrados(), c.mostrados);
        for (const auto& m : e.dialogos.mensajes())
            EXPECT_EQ(m.icono, int(Dialogos::vbExclamation));
        EXPECT_TRUE(e.intentos.empty());
        EXPECT_EQ(e.lineasErrCrit().filter(QString::number(c.numero) + QStringLiteral(";    ")).size(), 1);
        // Removed in each round, as Entorno does not reset this probe and a later test would see a
        // damaged farm.
        setFincaDanadaProbe(nullptr);
    }
}

TEST(ControlErrores, EverySilentNumberIsSilentWithAFarmOpen)
{
    Entorno e(true);
    for (long n : {13L, 91L, 1004L, 3021L, 3061L, 3075L, 3076L, 3371L, 3376L, 3705L})
        EXPECT_EQ(ManejoErrores(n, "x", "p", "m"), Continuar) << n;
    EXPECT_TRUE(e.dialogos.mensajes().empty());
    EXPECT_TRUE(e.intentos.empty());
}

TEST(ControlErrores, BoxHasItsTitleButtonsIconAndIgnoreAsDefault)
{
    Entorno e(true);
    ManejoErrores(11, "División por cero", "Calcular", "CInforme");
    ASSERT_EQ(e.dialogos.mensajes().size(), 1u);
    const Dialogos::Mensaje& m = e.dialogos.mensajes().front();
    EXPECT_EQ(m.titulo, "Inconsistencias en la Información Ingresada");
    EXPECT_EQ(m.botones, Dialogos::vbAbortRetryIgnore);
    EXPECT_EQ(m.icono, Dialogos::vbInformation);
    EXPECT_EQ(m.botonPorDefecto, 3);
}

TEST(ControlErrores, RowCarriesCutFieldsStepAnimalAndNow)
{
    Entorno e(true);
    // Each text is longer than its field: 300 against 255, then 60 and 70 against 50.
    const QString larga = QString(300, 'd');
    const QString modulo = QString(60, 'm');
    const QString proc = QString(70, 'p');
    ManejoErrores(11, larga, proc, modulo, 4, 1234);
    // The step 9 and animal 55 given here are dropped: number 0 stores zeros and its own text.
    ManejoErrores(0, "lo que sea", "Salir", "basX", 9, 55);
    ManejoErrores(-1, "Importación terminada", "Importar", "basCarga", 7, 88);

    ASSERT_EQ(e.filas.size(), 3u);
    const RegistroError& r = e.filas[0];
    EXPECT_EQ(r.Descripcion, QString(255, 'd'));
    EXPECT_EQ(r.Objeto, QString(50, 'm'));
    EXPECT_EQ(r.Procedimiento, QString(50, 'p'));
    EXPECT_EQ(r.Paso, 4);
    EXPECT_EQ(r.IDAnimal, 1234);
    EXPECT_EQ(r.Fecha_Hora, QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30)));

    // 0 records the missing-exit text with step and animal 0.
    EXPECT_EQ(e.filas[1].Descripcion, "Falta un \"Exit Sub\" o un \"Exit Function\" en el procedimiento");
    EXPECT_EQ(e.filas[1].Paso, 0);
    EXPECT_EQ(e.filas[1].IDAnimal, 0);
    // -1 keeps what the caller logged.
    EXPECT_EQ(e.filas[2].Descripcion, "Importación terminada");
    EXPECT_EQ(e.filas[2].Paso, 7);
    EXPECT_EQ(e.filas[2].IDAnimal, 88);
}

TEST(ControlErrores, CutNeverSplitsASurrogatePair)
{
    Entorno e(true);
    const QString emoji = QString::fromUtf8("\xF0\x9F\x90\x91");  // one character, two code units
    // 254 letters plus a pair make 256 units. A cut at 255 would keep half of the pair, so the
    // field ends at 254 instead.
    ManejoErrores(-1, QString(254, 'a') + emoji, "p", "m");
    ASSERT_EQ(e.filas.size(), 1u);
    EXPECT_EQ(e.filas[0].Descripcion, QString(254, 'a'));
}

struct CasoRespaldo {
    const char* nombre;
    Escritor escritor;
    long numero;
    int respuesta;
    int cajas;
};

class Respaldo : public ::testing::TestWithParam<CasoRespaldo> {};

TEST_P(Respaldo, FarmThatCannotTakeTheRowSendsItToErrCritAndCarriesOn)
{
    const CasoRespaldo& c = GetParam();
    Entorno e(true, c.escritor);
    // The line break inside the description becomes a space, so that a report stays on one line of
    // the file.
    EXPECT_EQ(ManejoErrores(c.numero, "Disco lleno;\r\nsegunda línea", "GrabarParto", "CParto", 3, 12), c.respuesta);
    EXPECT_EQ(int(e.dialogos.mensajes().size()), c.cajas);
    EXPECT_TRUE(e.filas.empty());

    const QStringList l = e.lineasErrCrit();
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0], "Registro de errores críticos iniciado en: 15/03/2024");
    EXPECT_EQ(l[1], "COD.ERR    DESCRIPCION            OBJETO    PROCEDIMIENTO    PASO    IDANIMAL    FECHA-HORA");
    EXPECT_EQ(l[2], QString("%1;    Disco lleno; segunda línea;    CParto;    GrabarParto;    3;    12;    "
                            "15/03/2024 10:20:30")
                        .arg(c.numero));
}

// Number 11 still shows its one box and goes on, and -1 still answers 3 without one: a row that
// cannot be stored changes where the report ends up, not the answer.
INSTANTIATE_TEST_SUITE_P(ControlErrores, Respaldo,
                         ::testing::Values(CasoRespaldo{"sin_escritor_otro", Escritor::Ninguno, 11, 5, 1},
                                           CasoRespaldo{"escritor_falla_otro", Escritor::Falla, 11, 5, 1},
                                           CasoRespaldo{"escritor_falla_registro", Escritor::Falla, -1, 3, 0}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(ControlErrores, ErrCritStartsOnceAndAppends)
{
    Entorno e(true, Escritor::Ninguno);
    ManejoErrores(-1, "uno", "p", "m");
    // A day later: the heading keeps the date on which the file was started, while the new row
    // carries the 16th.
    Reloj::Fijar(QDateTime(QDate(2024, 3, 16), QTime(8, 0, 0)));
    ManejoErrores(-1, "dos", "p", "m");
    const QStringList l = e.lineasErrCrit();
    ASSERT_EQ(l.size(), 4);
    EXPECT_TRUE(l[0].endsWith("15/03/2024"));
    EXPECT_TRUE(l[2].startsWith("-1;    uno;"));
    EXPECT_TRUE(l[3].startsWith("-1;    dos;"));
    EXPECT_TRUE(l[3].endsWith("16/03/2024 08:00:00"));
}

TEST(ControlErrores, ErrorRaisedWhileRecordingGoesToErrCritWithoutBoxOrLoop)
{
    Entorno e(true);
    int llamadas = 0;
    setRegistroWriter([&](const RegistroError&) {
        ++llamadas;
        // The database layer reports its own failure through the handler.
        const int r = ManejoErrores(3043, "Error de disco", "IDataBase_Execute", "CDatabaseDAO");
        // The inner report is told to leave at once, without a box and without a second call to
        // the writer, which would otherwise call itself without end.
        EXPECT_EQ(r, Salir);
        return false;
    });
    EXPECT_EQ(ManejoErrores(11, "División por cero", "Calcular", "CInforme"), Continuar);
    EXPECT_EQ(llamadas, 1);
    EXPECT_EQ(e.dialogos.textosMostrados(), QStringList({kCaja}));  // only the outer error's box
    const QStringList l = e.lineasErrCrit();
    // Two headings, then the inner error, then the outer one, which reaches the file after its
    // writer has returned false.
    ASSERT_EQ(l.size(), 4);
    EXPECT_TRUE(l[2].startsWith("3043;    Error de disco;"));
    EXPECT_TRUE(l[3].startsWith("11;    División por cero;"));
}

TEST(ControlErrores, AnswersOtherThanRetryOrGoOnMeanLeave)
{
    EXPECT_EQ(Interpretar(4), Accion::Reintentar);
    EXPECT_EQ(Interpretar(5), Accion::Continuar);
    // Codes outside the known answers, 0 and a negative included, leave, so an unexpected value
    // does not repeat or resume the failed step.
    for (int r : {3, 0, 1, 2, 6, 7, -1})
        EXPECT_EQ(Interpretar(r), Accion::Salir) << r;
}
