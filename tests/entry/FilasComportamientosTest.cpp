// The behaviour tabs' rows through their tables' owners: each tab's row
// typed, changed and deleted through the entry window's real grid, and the
// owners' own refusals.
#include "ComportamientosPrueba.h"

#include "core/CTransferenciaEmbriones.h"
#include "core/CUsuario.h"
#include "core/db/DbError.h"
#include "entry/CGridCalorServicio.h"
#include "entry/CGridEmbrionEntrada.h"
#include "entry/CGridEmbrionInventario.h"
#include "entry/CGridEmbrionSalida.h"
#include "entry/CGridTransferenciaEmbrion.h"
#include "entry/CGridUsuarioKardex.h"
#include "entry/DisenosEntrada.h"
#include "inventory/CEmbrionKardexEntrada.h"
#include "inventory/CEmbrionKardexInventario.h"
#include "inventory/CEmbrionKardexSalida.h"
#include "records/CCalorServicio.h"

#include <functional>

using comportamientos::Ventana;

namespace {

// Adds the embryo tabs' shared steps to the window helper. The case table's functions receive it
// by reference, so one test body can drive every tab.
class Pestana : public Ventana {
public:
    // An embryo tab over the period from 2024 on.
    void libro(const char* clave, int numero)
    {
        // The tab is opened first because the period belongs to its window, and the grid is
        // prepared again after the start date moves. The sql argument is required by the call, but
        // its content is not used here. The key goes through fromLatin1, so it has to be plain
        // ASCII.
        abrir(QString::fromLatin1(clave), numero);
        ventana->setFechaInicial(QDate(2024, 1, 1));
        QString sql;
        ventana->oGrid->AlistarRejilla(sql);
    }
    bool embrion(int fila, const char* nombre, const char* valor)
    {
        // Columns are given by number because the stock and entry tabs both use this helper, with
        // the same first six columns. Dates are typed day first, so this is 1 March 2024. The
        // chain stops at the first cell that refuses its value and returns false, leaving the
        // cells before it typed.
        return escribir(fila, 0, QStringLiteral("01/03/2024")) && escribir(fila, 1, QString::fromLatin1(nombre))
               && elegirTexto(fila, 2, QStringLiteral("Trueno")) && elegirTexto(fila, 3, QStringLiteral("Canela"))
               && elegirTexto(fila, 4, QStringLiteral("Genética Sur")) && escribir(fila, 5, QString::fromLatin1(valor));
    }
};

// One tab's run through the shared test: how to open it, type a row and change it, and what the
// database must then hold. The table and column names and the guardada expression are spliced into
// SQL as text, so they must be valid SQL for that table.
struct CasoPestana {
    const char* nombre;
    const char* tabla;
    const char* guid;
    std::function<void(Pestana&)> abrir;
    std::function<bool(Pestana&, int)> nueva;    // types a new row at that line
    std::function<bool(Pestana&, int)> cambiar;  // changes the stored row at that line
    const char* guardada;                        // SQL of the changed row, and what it reads
    const char* esperado;
    int preguntasAlBorrar;                       // questions the delete asks, each answered Yes
};

// GoogleTest finds this overload by argument type and prints the case's name in failures, instead
// of a dump of the struct's bytes.
void PrintTo(const CasoPestana& k, std::ostream* os)
{
    *os << k.nombre;
}

// The first base supplies the parameter and the test life cycle, the second the window and its
// grid. The test passes itself as the Pestana that the case's functions expect.
class FilasComportamientos : public ::testing::TestWithParam<CasoPestana>, public Pestana {};

// Insert, change and delete of a row leave the owner's row with its stamps,
// then its tombstone.
TEST_P(FilasComportamientos, LaFilaPasaPorElDuenoDeSuTabla)
{
    // The steps depend on each other: the row inserted is the one changed and then deleted. ASSERT
    // therefore stops the run wherever a later step would act on the wrong row, and the boxes
    // shown so far are printed as the likely reason.
    const CasoPestana& k = GetParam();
    ejecutar(QStringLiteral("INSERT INTO Proveedores (Nombre) VALUES ('Genética Sur')"));
    // The ids are fixed so that the exit case can expect them: it types E9 first, changes to E10
    // and must read back IDEmbrion 10.
    ejecutar(QStringLiteral("INSERT INTO Embrion (IDEmbrion, Nombre, IDPadre, IDMadre) VALUES (9, 'E9', 4, 1)"));
    ejecutar(QStringLiteral("INSERT INTO EmbrionKardexInventario (IDEmbrion, Fecha, Valor) VALUES (9, '2024-02-01', 100)"));
    // A second embryo in stock: a stored exit passes again only for an embryo without one.
    ejecutar(QStringLiteral("INSERT INTO Embrion (IDEmbrion, Nombre, IDPadre, IDMadre) VALUES (10, 'E10', 4, 1)"));
    // Both stock rows are written before antes is counted, so they belong to the baseline. For the
    // stock tab that means at least 2 before the typed row, and the same number again after its
    // deletion.
    ejecutar(QStringLiteral("INSERT INTO EmbrionKardexInventario (IDEmbrion, Fecha, Valor) VALUES (10, '2024-02-01', 100)"));
    k.abrir(*this);
    const QString tabla = QString::fromLatin1(k.tabla), guidCol = QString::fromLatin1(k.guid);
    const qlonglong antes = cuenta(QStringLiteral("SELECT count(*) FROM %1").arg(tabla));

    const int fila = g().ApproxCount();
    ASSERT_TRUE(k.nueva(*this, fila)) << vistos().toStdString();
    ASSERT_TRUE(g().Update()) << vistos().toStdString();
    ASSERT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM %1").arg(tabla)), antes + 1);
    // SQLite normally gives a new row the highest rowid plus one, and the count just checked shows
    // a single row was added, so the maximum is the row typed above.
    const qlonglong id = cuenta(QStringLiteral("SELECT max(rowid) FROM %1").arg(tabla));
    // Table and column names cannot be bound as parameters, so arg inserts them and only the id is
    // bound. The percent sign in '{%}' survives arg because no digit follows it, and LIKE then
    // accepts any text held in braces.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM %1 WHERE rowid = ? AND Modificado IS NOT NULL AND Creado IS NOT NULL"
                                    " AND %2 LIKE '{%}'")
                         .arg(tabla, guidCol),
                     {id}),
              1);

    // The insert has already set this stamp. Clearing it means that a value found after the change
    // can only have been written by the change.
    ejecutar(QStringLiteral("UPDATE %1 SET Modificado = NULL WHERE rowid = ?").arg(tabla), {id});
    ASSERT_TRUE(k.cambiar(*this, fila)) << vistos().toStdString();
    ASSERT_TRUE(g().Update()) << vistos().toStdString();
    // Reading by the same rowid shows that the change updated the stored row and did not replace
    // it with another. Expressions joining several columns give one string to compare, as in
    // "F-12|300"; the cast to INTEGER there keeps a real value from being joined as "300.0".
    EXPECT_EQ(uno(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(QString::fromLatin1(k.guardada), tabla), {id}).toString(),
              QString::fromUtf8(k.esperado));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM %1 WHERE rowid = ? AND Modificado IS NOT NULL").arg(tabla), {id}), 1);

    // The guid has to be read now, since the row will be gone after the delete and the tombstone
    // is looked up by it.
    const QString guid = uno(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(guidCol, tabla), {id}).toString();
    // Answers are queued before deleteRow because its boxes are answered while the call is still
    // running. The exit tab needs two; the other cases queue none.
    for (int i = 0; i < k.preguntasAlBorrar; ++i)
        dialogos.encolarRespuesta(Dialogos::vbYes);
    ASSERT_TRUE(g().deleteRow(fila)) << vistos().toStdString();
    // Back at the baseline, the delete has removed the typed row and left the seeded ones in
    // place.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM %1").arg(tabla)), antes);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM RegistroEliminado WHERE GuidRegistro = ?"), {guid}), 1);
}

using C = CGridCalorServicio;
using S = CGridEmbrionSalida;
using T = CGridTransferenciaEmbrion;
using U = CGridUsuarioKardex;

// Each case's nombre becomes part of the test's name, so it must be unique and made of letters and
// digits. To add a tab, write a case whose change touches a column that guardada reads, or the
// comparison would pass without proving the change.
INSTANTIATE_TEST_SUITE_P(
    Pestanas, FilasComportamientos,
    ::testing::Values(
        CasoPestana{"Calores", "CaloresServicios", "GuidCalorServicio",
                    [](Pestana& p) { p.abrir(QStringLiteral("Calores"), 1); },
                    [](Pestana& p, int f) {
                        // The later change types only the remarks, yet the expected "celo
                        // fuerte|4" also reads the bull. It shows that Trueno, chosen by text, was
                        // stored as id 4 and outlives a change to another column.
                        return p.escribir(f, C::kFecha, QStringLiteral("20/02/2025"))
                               && p.elegirTexto(f, C::kHembra, QStringLiteral("Canela"))
                               && p.elegirTexto(f, C::kToro, QStringLiteral("Trueno"));
                    },
                    [](Pestana& p, int f) { return p.escribir(f, C::kObservaciones, QStringLiteral("celo fuerte")); },
                    "Observaciones || '|' || IDToro", "celo fuerte|4", 0},
        CasoPestana{"EmbrionInventario", "EmbrionKardexInventario", "GuidEmbrionKardexInventario",
                    [](Pestana& p) { p.libro("EmbrionInventario", 2); },
                    [](Pestana& p, int f) { return p.embrion(f, "E1", "500"); },
                    [](Pestana& p, int f) { return p.escribir(f, CGridEmbrionInventario::kValor, QStringLiteral("650")); },
                    "Valor", "650", 0},
        CasoPestana{"EmbrionEntrada", "EmbrionKardexEntrada", "GuidEmbrionKardexEntrada",
                    [](Pestana& p) { p.libro("EmbrionEntrada", 3); },
                    [](Pestana& p, int f) { return p.embrion(f, "E2", "300"); },
                    [](Pestana& p, int f) { return p.escribir(f, CGridEmbrionEntrada::kFactura, QStringLiteral("F-12")); },
                    "Factura || '|' || CAST(Valor AS INTEGER)", "F-12|300", 0},
        CasoPestana{"EmbrionSalida", "EmbrionKardexSalida", "GuidEmbrionKardexSalida",
                    [](Pestana& p) { p.libro("EmbrionSalida", 4); },
                    [](Pestana& p, int f) {
                        // The embryo is picked by the text its list shows, the other two lists by
                        // their stored key. After the change the row must read "10|4": the second
                        // embryo's id and the new reason's key, in place of 9 and 9.
                        return p.escribir(f, S::kFecha, QStringLiteral("02/03/2024"))
                               && p.elegirTexto(f, S::kEmbrion, QStringLiteral("E9")) && p.elegirValor(f, S::kMotivo, 9)
                               && p.elegirValor(f, S::kCuenta, 2);
                    },
                    [](Pestana& p, int f) {
                        return p.elegirTexto(f, S::kEmbrion, QStringLiteral("E10")) && p.elegirValor(f, S::kMotivo, 4);
                    },
                    "IDEmbrion || '|' || IDMotivoSalida", "10|4", 2},
        CasoPestana{"Transferencia", "TransferenciaEmbriones", "GuidTransferenciaEmbrion",
                    [](Pestana& p) { p.ventana->Abrir(*DisenosEntrada::aperturaPorComando(906)); },
                    [](Pestana& p, int f) {
                        // The recipient is stored as the row's animal: Luna is id 3, so after the
                        // age is typed the row reads "3|7".
                        return p.escribir(f, T::kFecha, QStringLiteral("20/02/2025"))
                               && p.elegirTexto(f, T::kReceptora, QStringLiteral("Luna"))
                               && p.elegirTexto(f, T::kToro, QStringLiteral("Trueno"))
                               && p.elegirTexto(f, T::kMadre, QStringLiteral("Aurora"));
                    },
                    [](Pestana& p, int f) { return p.escribir(f, T::kEdad, QStringLiteral("7")); },
                    "IDAnimal || '|' || EdadEmbrion", "3|7", 0},
        CasoPestana{"Usuarios", "Usuario", "GuidUsuario", [](Pestana& p) { p.abrir(QStringLiteral("Usuarios"), 6); },
                    [](Pestana& p, int f) {
                        // Only the name is typed again in the change, so "carla|Carla G." also
                        // checks that the user column keeps its first value.
                        return p.escribir(f, U::kUsuario, QStringLiteral("carla"))
                               && p.escribir(f, U::kNombre, QStringLiteral("Carla Gil"));
                    },
                    [](Pestana& p, int f) { return p.escribir(f, U::kNombre, QStringLiteral("Carla G.")); },
                    "Usuario || '|' || Nombre", "carla|Carla G.", 0}),
    [](const ::testing::TestParamInfo<CasoPestana>& i) { return std::string(i.param.nombre); });

// A second transfer for the recipient on the day, kept without its service
// when asked: the transfers' owner refuses it and the row stays as typed.
class Transferencia : public ::testing::Test, public Pestana {};

TEST_F(Transferencia, UnaSegundaDelDiaParaLaReceptoraQuedaEnEdicion)
{
    ventana->Abrir(*DisenosEntrada::aperturaPorComando(906));
    // Types the same transfer at whichever line is asked, so the two rows share their recipient
    // and day, which is what the owner refuses.
    auto fila = [this](int f) {
        return escribir(f, T::kFecha, QStringLiteral("20/02/2025")) && elegirTexto(f, T::kReceptora, QStringLiteral("Luna"))
               && elegirTexto(f, T::kToro, QStringLiteral("Trueno")) && elegirTexto(f, T::kMadre, QStringLiteral("Aurora"));
    };
    ASSERT_TRUE(fila(0));
    ASSERT_TRUE(g().Update()) << vistos().toStdString();
    // The Yes must be waiting before the second row is typed, as the question may come up while
    // its cells are filled and not only when it is saved.
    dialogos.encolarRespuesta(Dialogos::vbYes);
    ASSERT_TRUE(fila(1));
    EXPECT_FALSE(g().Update());
    EXPECT_EQ(ultimo(), QStringLiteral("La hembra receptora ya tiene una transferencia de embriones el 20/02/2025."));
    // A refused save must leave the edit pending, so the user can correct the row without typing
    // it again.
    EXPECT_TRUE(g().DataChanged());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM TransferenciaEmbriones")), 1);
    // The one service found is the first transfer's. The refused row must not have left a second
    // one behind for the same animal.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM CaloresServicios WHERE IDAnimal = 3")), 1);
}

// Each owner refuses what its grid's row may not hold, with the message the
// grid shows; a change is checked as the row will be stored.
TEST(DuenosDeLasPestanas, RechazanLaFilaQueNoPuedenGuardar)
{
    // No tab is opened here: the window helper only supplies the farm and its queries, and the
    // owners are called directly, so a refusal cannot come from a check in a grid.
    Ventana v;
    // These rows are what the cases below collide with: a service for animal 1, a transfer for
    // recipient 3, the user Ana and an exit of embryo 9.
    v.ejecutar(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, IDToro, EsServicio) VALUES (1, '2025-02-20', 4, -1)"));
    v.ejecutar(QStringLiteral("INSERT INTO TransferenciaEmbriones (IDAnimal, Fecha) VALUES (3, '2025-02-20')"));
    v.ejecutar(QStringLiteral("INSERT INTO Usuario (Usuario, Nombre) VALUES ('Ana', 'Ana Pérez')"));
    v.ejecutar(QStringLiteral("INSERT INTO Embrion (IDEmbrion, Nombre) VALUES (9, 'E9')"));
    v.ejecutar(QStringLiteral("INSERT INTO EmbrionKardexSalida (IDEmbrion, Fecha, Valor) VALUES (9, '2024-03-02', 100)"));
    // An exit that came without its date.
    v.ejecutar(QStringLiteral("INSERT INTO Embrion (IDEmbrion, Nombre) VALUES (10, 'E10')"));
    // With no date stored, the refusal for embryo 10 must still come, with nothing where the date
    // would be: "el ."
    v.ejecutar(QStringLiteral("INSERT INTO EmbrionKardexSalida (IDEmbrion, Valor) VALUES (10, 100)"));
    db::Connection& c = fincaprueba::conexion();
    // The table holds just the service inserted above, so the query needs no condition.
    const qint64 servicio = v.uno(QStringLiteral("SELECT rowid FROM CaloresServicios")).toLongLong();
    // A case with no fila is an insert; one with a rowid changes that row, and valores holds only
    // the columns sent. The change to the service sends just its remarks and must pass: the female
    // and date come from the stored row, which must not count as its own duplicate. "ANA" collides
    // with Ana, so case is ignored, and two spaces count as no user. The future-date case needs
    // the farm's clock to be before 2 March 2025.
    const struct {
        std::shared_ptr<PropietarioFilas> dueno;
        std::optional<qint64> fila;
        PropietarioFilas::Valores valores;
        const char* rechazo;  // nullptr: written
    } casos[] = {
        {std::make_shared<CCalorServicio::Filas>(), std::nullopt, {{"Fecha", QDate(2025, 2, 21)}}, "Debe seleccionar primero la hembra."},
        {std::make_shared<CCalorServicio::Filas>(), std::nullopt, {{"IDAnimal", 1}, {"Fecha", QDate(2025, 2, 20)}, {"IDToro", 0}},
         "Ya existe un Servicio para esta hembra el día 20/02/2025."},
        {std::make_shared<CCalorServicio::Filas>(), servicio, {{"Observaciones", QStringLiteral("repetido")}}, nullptr},
        {std::make_shared<CEmbrionKardexInventario::Filas>(), std::nullopt, {{"IDEmbrion", 9}, {"Fecha", QDate(2024, 3, 1)}},
         "Debe ingresar el valor del embrión"},
        {std::make_shared<CEmbrionKardexEntrada::Filas>(), std::nullopt, {{"IDEmbrion", 9}, {"Fecha", QDate(2025, 3, 2)}, {"Valor", 5}},
         "La fecha no puede ser mayor a hoy."},
        {std::make_shared<CEmbrionKardexSalida::Filas>(), std::nullopt, {{"IDEmbrion", 9}, {"Fecha", QDate(2024, 3, 5)}},
         "El embrión ya fue usado en una transferencia de embriones el 2024-03-02."},
        {std::make_shared<CEmbrionKardexSalida::Filas>(), std::nullopt, {{"IDEmbrion", 10}, {"Fecha", QDate(2024, 3, 5)}},
         "El embrión ya fue usado en una transferencia de embriones el ."},
        {std::make_shared<CTransferenciaEmbriones::Filas>(), std::nullopt, {{"IDAnimal", 3}, {"Fecha", QDate(2025, 2, 20)}},
         "La hembra receptora ya tiene una transferencia de embriones el 20/02/2025."},
        {std::make_shared<CTransferenciaEmbriones::Filas>(), std::nullopt, {{"Fecha", QDate(2025, 2, 20)}},
         "Debe seleccionar la hembra receptora."},
        {std::make_shared<CUsuario::Filas>(), std::nullopt, {{"Usuario", QStringLiteral("ANA")}},
         "Ya existe un usuario con el nombre ANA."},
        {std::make_shared<CUsuario::Filas>(), std::nullopt, {{"Usuario", QStringLiteral("  ")}}, "Debe ingresar el usuario."},
    };
    for (const auto& k : casos) {
        // All cases share one loop, so the trace adds the table and expected message to any
        // failure inside it.
        SCOPED_TRACE(k.dueno->Tabla().toStdString() + " " + (k.rechazo ? k.rechazo : "escrita"));
        const qlonglong antes = v.cuenta(QStringLiteral("SELECT count(*) FROM %1").arg(k.dueno->Tabla()));
        if (!k.rechazo) {
            EXPECT_NO_THROW(k.dueno->Guardar(c, k.fila, k.valores));
            continue;
        }
        // ADD_FAILURE records the failure and carries on, so an unexpected write also reaches the
        // count below. An exception of another type is not caught here and fails the whole test.
        try {
            k.dueno->Guardar(c, k.fila, k.valores);
            ADD_FAILURE() << "written";
        } catch (const db::Error& e) {
            // The number separates an owner's refusal from a database error, such as a broken
            // constraint, that would also arrive as db::Error.
            EXPECT_EQ(e.number, db::err::kOwnerRefused);
            // The expected messages contain accents, so they are decoded as UTF-8; fromLatin1
            // would turn each accented letter into two characters.
            EXPECT_EQ(e.description, QString::fromUtf8(k.rechazo));
        }
        // The refusal must come before anything is stored, so the count is compared even when the
        // message was right.
        EXPECT_EQ(v.cuenta(QStringLiteral("SELECT count(*) FROM %1").arg(k.dueno->Tabla())), antes);
    }
}

}  // namespace
