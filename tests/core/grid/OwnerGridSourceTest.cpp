// A grid bound with its table's owner over a farm file made from the
// template: each row typed, changed or deleted reaches the file through the
// owner, stamped and tombstoned as the owner writes; the owner's refusal is
// the row's error; a rolled-back row is pending again.
#include "support/FincaPrueba.h"

#include "core/DialogService.h"
#include "core/ProgramSettings.h"
#include "core/PropietarioFilas.h"
#include "core/Reloj.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoRecordset.h"
#include "core/db/DbError.h"
#include "core/grid/DataGrid.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// These are column positions in the SELECT the fixture binds to the grid (IDAnimal, Fecha, Peso,
// GuidPesaje), so a change to that column list must be matched here.
enum { cAnimal, cFecha, cPeso, cGuid };
// The clock is held at this moment, and kSello is the same moment as the text expected in the
// file. The two must change together, or every stamp comparison fails.
const QDateTime kAhora(QDate(2024, 6, 15), QTime(9, 30));
const QString kSello = QStringLiteral("2024-06-15 09:30:00");
// Rechazar gets this text, and the tests compare it whole both in the grid's error and in the
// dialog.
const QString kPesoInvalido = QStringLiteral("El peso debe ser mayor que cero.");

// A small owner of Pesajes: the default writes, one check of its own, and
// the calls it was handed.
class PesajesPrueba : public PropietarioFilas {
public:
    PesajesPrueba() : PropietarioFilas(QStringLiteral("Pesajes")) {}
    // Both counters go up before the base class does its work, so an attempt that then throws is
    // counted too.
    int guardados = 0, eliminados = 0;

    // It only counts and forwards. The result is the one the base class returns, so the tests
    // exercise the default write and not a substitute.
    qint64 Guardar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override
    {
        ++guardados;
        return PropietarioFilas::Guardar(c, fila, valores);
    }
    void Eliminar(db::Connection& c, qint64 fila) override
    {
        ++eliminados;
        PropietarioFilas::Eliminar(c, fila);
    }

protected:
    void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override
    {
        if (ValorFinal(c, fila, valores, QStringLiteral("Peso")).toDouble() <= 0)
            Rechazar(kPesoInvalido);
    }
};

// Two weighings on a fresh farm, shown in a grid bound with PesajesPrueba.
class RejillaConDueno {
public:
    // The order matters: the clock is fixed before anything is written, the rows exist before the
    // recordset is opened, and the grid is bound before its errors are collected.
    RejillaConDueno()
    {
        Reloj::Fijar(kAhora);
        conn = adodb::Connection::open(fincaprueba::copiarPlantilla(), ProgramSettings::farmDatabasePassword());
        // The rows are inserted straight through the connection, so they do not count in guardados
        // and keep known GUIDs. Their 2020 stamps differ from kSello, so a row that carries kSello
        // must have been written during the test.
        c().execute(QStringLiteral(
            "INSERT INTO Pesajes (IDAnimal, Fecha, Peso, Creado, Modificado, GuidPesaje) VALUES"
            " (1, '2024-01-10', 30, '2020-01-01', '2020-01-01', '{G1}'),"
            " (2, '2024-02-10', 45.5, '2020-01-01', '2020-01-01', '{G2}')"));
        // Ordering by Fecha puts {G1} of January at row 0 and {G2} of February at row 1. The tests
        // address rows by these positions, and a new row comes after them at row 2.
        grid.setDataSource(conn->OpenRecordset(QStringLiteral(
                               "SELECT IDAnimal, Fecha, Peso, GuidPesaje FROM Pesajes ORDER BY Fecha")),
                           dueno);
        // Each error is kept as "number: description", the form in which the tests build their
        // expected lists. The handler captures this, so the fixture has to stay where it was
        // built.
        QObject::connect(&grid, &DataGrid::Error, [this](DataErrorArgs& a) {
            errores << QStringLiteral("%1: %2").arg(a.DataError).arg(a.Description);
        });
    }
    // The fixed clock is shared by the whole process and would stay fixed for later tests if it
    // were not released here.
    ~RejillaConDueno() { Reloj::Liberar(); }

    db::Connection& c() { return *conn->connection(); }
    QVariant uno(const QString& sql, const QVariantList& p = {}) { return c().scalar(sql, p); }
    qlonglong cuenta(const QString& sql, const QVariantList& p = {}) { return uno(sql, p).toLongLong(); }

    // A new row typed on the empty line and written.
    bool nueva(const QString& peso)
    {
        // The chain stops at the first step that fails, so Update runs only when every cell took
        // its text. The date is typed day first: 05/03/2024 is 5 March and is looked up in the
        // file as 2024-03-05.
        if (!grid.addNew())
            return false;
        // The row is read after addNew, since the typing needs the index of the new line: 2 when
        // the two initial rows are loaded.
        const int r = grid.Row();
        return grid.typeText(r, cAnimal, QStringLiteral("3")) && grid.typeText(r, cFecha, QStringLiteral("05/03/2024"))
               && grid.typeText(r, cPeso, peso) && grid.Update();
    }
    // False means either that the cell did not take the text or that the write was refused. It
    // serves for a stored row and also for a new row still pending, as when the refused insert is
    // mended at row 2.
    bool cambiar(int fila, const QString& peso) { return grid.typeText(fila, cPeso, peso) && grid.Update(); }

    // Members are destroyed in reverse order, so the connection is declared before the grid and
    // outlives it.
    std::shared_ptr<adodb::Connection> conn;
    std::shared_ptr<PesajesPrueba> dueno = std::make_shared<PesajesPrueba>();
    DataGrid grid;
    Dialogos::ScriptedDialogService dialogos;
    // It holds the address of dialogos and must be declared after it, so that it is built later
    // and destroyed first.
    Dialogos::ServicioInstalado instalado{&dialogos};
    QStringList errores;
};

// Each case runs on its own fixture and farm file: hacer performs the action through the grid, the
// counters show which owner method was called, and revisar reads the file to see what was stored.
// One action must give exactly one call to the owner.
TEST(RejillaConDueno, InsertChangeAndDeleteReachTheFileThroughTheOwner)
{
    struct Caso {
        const char* nombre;
        std::function<bool(RejillaConDueno&)> hacer;
        int guardados, eliminados;
        std::function<void(RejillaConDueno&)> revisar;
    };
    const std::vector<Caso> casos = {
        {"alta", [](RejillaConDueno& t) { return t.nueva(QStringLiteral("41,5")); }, 1, 0,
         [](RejillaConDueno& t) {
             // The weight typed as 41,5 with a decimal comma must be stored as the number 41.5.
             // This tail is shared by the queries below, so each of them also depends on the three
             // typed values having arrived.
             const QString fila = QStringLiteral(" FROM Pesajes WHERE IDAnimal = 3 AND Fecha = '2024-03-05' AND Peso = 41.5");
             EXPECT_EQ(t.cuenta(QStringLiteral("SELECT count(*)") + fila), 1);
             // The cast asks for the stored text, so the stamp is compared character by character,
             // with its time, and not as a converted date.
             EXPECT_EQ(t.uno(QStringLiteral("SELECT CAST(Creado AS TEXT)") + fila).toString(), kSello);
             EXPECT_EQ(t.uno(QStringLiteral("SELECT CAST(Modificado AS TEXT)") + fila).toString(), kSello);
             const QString guid = t.uno(QStringLiteral("SELECT GuidPesaje") + fila).toString();
             // The GUID is new on each run, so only its shape can be checked: an opening brace and
             // more than 30 characters, where a full braced GUID has 38.
             EXPECT_TRUE(guid.startsWith(u'{') && guid.size() > 30) << guid.toStdString();
             // The grid shows the row as the owner stored it.
             EXPECT_EQ(t.grid.cellValue(2, cGuid).toString(), guid);
         }},
        {"cambio", [](RejillaConDueno& t) { return t.cambiar(1, QStringLiteral("47")); }, 1, 0,
         [](RejillaConDueno& t) {
             const QString fila = QStringLiteral(" FROM Pesajes WHERE GuidPesaje = '{G2}'");
             EXPECT_EQ(t.uno(QStringLiteral("SELECT Peso") + fila).toDouble(), 47.0);
             EXPECT_EQ(t.uno(QStringLiteral("SELECT CAST(Modificado AS TEXT)") + fila).toString(), kSello);
             // A change must leave the creation date exactly as it was, still in its short form
             // without a time.
             EXPECT_EQ(t.uno(QStringLiteral("SELECT CAST(Creado AS TEXT)") + fila).toString(), QStringLiteral("2020-01-01"));
             EXPECT_EQ(t.cuenta(QStringLiteral("SELECT count(*) FROM Pesajes")), 2);
         }},
        {"baja", [](RejillaConDueno& t) { return t.grid.deleteRow(1); }, 0, 1,
         [](RejillaConDueno& t) {
             EXPECT_EQ(t.cuenta(QStringLiteral("SELECT count(*) FROM Pesajes WHERE GuidPesaje = '{G2}'")), 0);
             // The tombstone has to carry the deleted row's GUID, the table's name and the fixed
             // time.
             EXPECT_EQ(t.cuenta(QStringLiteral("SELECT count(*) FROM RegistroEliminado WHERE GuidRegistro = '{G2}'"
                                               " AND NombreTabla = 'Pesajes' AND CAST(FechaModificacion AS TEXT) = ?"),
                                {kSello}),
                       1);
             // Counting without a condition shows that the deletion left one tombstone and no
             // second one with other data.
             EXPECT_EQ(t.cuenta(QStringLiteral("SELECT count(*) FROM RegistroEliminado")), 1);
             EXPECT_EQ(t.grid.ApproxCount(), 1);
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        RejillaConDueno t;
        // A failed assertion here leaves the whole test, since revisar would only report
        // consequences of an action that never happened.
        ASSERT_TRUE(caso.hacer(t));
        EXPECT_EQ(t.dueno->guardados, caso.guardados);
        EXPECT_EQ(t.dueno->eliminados, caso.eliminados);
        EXPECT_FALSE(t.grid.DataChanged());
        EXPECT_TRUE(t.errores.isEmpty()) << t.errores.join(u'\n').toStdString();
        caso.revisar(t);
    }
}

// A refused row stays in the grid as typed, with the owner's words as its
// error, and nothing of it reaches the file; mended, it is written.
TEST(RejillaConDueno, RefusedRowStaysInEditWithTheOwnersMessage)
{
    struct Caso {
        const char* nombre;
        std::function<bool(RejillaConDueno&)> hacer;
        std::function<bool(RejillaConDueno&)> corregir;
    };
    const std::vector<Caso> casos = {
        {"alta", [](RejillaConDueno& t) { return t.nueva(QStringLiteral("0")); },
         [](RejillaConDueno& t) { return t.cambiar(2, QStringLiteral("12")); }},
        {"cambio", [](RejillaConDueno& t) { return t.cambiar(0, QStringLiteral("-3")); },
         [](RejillaConDueno& t) { return t.cambiar(0, QStringLiteral("12")); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        RejillaConDueno t;
        // The new row sits at 2, after the two loaded rows, and the changed row is 0.
        // QLatin1String makes this a comparison of text and not of pointers.
        const int fila = caso.nombre == QLatin1String("alta") ? 2 : 0;
        EXPECT_FALSE(caso.hacer(t));
        // The whole list is compared, so a second report of the same refusal would fail too.
        EXPECT_EQ(t.errores, QStringList{QStringLiteral("%1: %2").arg(db::err::kOwnerRefused).arg(kPesoInvalido)});
        // The dialog shows the owner's words alone, while the error event also carries the number.
        EXPECT_EQ(t.dialogos.textosMostrados(), QStringList{kPesoInvalido});
        EXPECT_TRUE(t.grid.DataChanged());
        // Only the insert is pending as a new row; a refused change is still an edit of a stored
        // one.
        EXPECT_EQ(t.grid.isPendingNewRow(fila), fila == 2);
        EXPECT_EQ(t.cuenta(QStringLiteral("SELECT count(*) FROM Pesajes")), 2);
        // Both initial rows carry 2020 stamps, so zero rows with kSello means that the refused
        // write did not stamp either of them.
        EXPECT_EQ(t.cuenta(QStringLiteral("SELECT count(*) FROM Pesajes WHERE Modificado = ?"), {kSello}), 0);

        // Only the weight is typed again. For the insert, the animal and the date typed before the
        // refusal must therefore still be in the row.
        ASSERT_TRUE(caso.corregir(t));
        EXPECT_FALSE(t.grid.DataChanged());
        EXPECT_EQ(t.cuenta(QStringLiteral("SELECT count(*) FROM Pesajes WHERE Peso = 12 AND Modificado = ?"), {kSello}), 1);
    }
}

// A rule the farm file itself carries (a trigger of an older file) refuses
// the write: the grid tells the owner's reason once per attempt, never the
// engine's generic text, and nothing reaches the file.
TEST(RejillaConDueno, FileRuleRefusalIsTheOwnersReason)
{
    const QString motivo =
        QStringLiteral("Los datos de la fila no cumplen una regla que el archivo de la finca tiene para la tabla Pesajes.");
    struct Caso {
        const char* nombre;
        // This text fills the %1 of CREATE TRIGGER: the event, the table and, where needed, a
        // condition.
        const char* regla;  // the file's trigger
        std::function<bool(RejillaConDueno&)> hacer;
    };
    // The weights 41 and 50 are above zero, so they pass the owner's own check, and above 40, so
    // the trigger stops them.
    const std::vector<Caso> casos = {
        {"alta", "BEFORE INSERT ON Pesajes WHEN NEW.Peso > 40", [](RejillaConDueno& t) { return t.nueva(QStringLiteral("41")); }},
        {"cambio", "BEFORE UPDATE ON Pesajes WHEN NEW.Peso > 40", [](RejillaConDueno& t) { return t.cambiar(0, QStringLiteral("50")); }},
        {"baja", "BEFORE DELETE ON Pesajes", [](RejillaConDueno& t) { return t.grid.deleteRow(1); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        RejillaConDueno t;
        // The trigger is created after the fixture's inserts, otherwise the initial weight of 45.5
        // would be refused by the insert rule. Its own text, 'regla', must not appear in any
        // message.
        t.c().execute(QStringLiteral("CREATE TRIGGER reglaVieja %1 BEGIN SELECT RAISE(ABORT, 'regla'); END")
                          .arg(QString::fromLatin1(caso.regla)));
        // The action is repeated on the same grid to show that a refusal adds one error and one
        // dialog each time: one entry after the first attempt, two after the second.
        for (int intento = 1; intento <= 2; ++intento) {
            SCOPED_TRACE(intento);
            EXPECT_FALSE(caso.hacer(t));
            QStringList esperados, mostrados;
            for (int i = 0; i < intento; ++i) {
                esperados << QStringLiteral("%1: %2").arg(db::err::kOwnerRefused).arg(motivo);
                mostrados << motivo;
            }
            EXPECT_EQ(t.errores, esperados);
            EXPECT_EQ(t.dialogos.textosMostrados(), mostrados);
        }
        EXPECT_EQ(t.cuenta(QStringLiteral("SELECT count(*) FROM Pesajes")), 2);
        EXPECT_EQ(t.cuenta(QStringLiteral("SELECT count(*) FROM Pesajes WHERE Modificado = ?"), {kSello}), 0);
        // For the deletion this shows that the refusal leaves no tombstone for a row that still
        // exists.
        EXPECT_EQ(t.cuenta(QStringLiteral("SELECT count(*) FROM RegistroEliminado")), 0);
    }
}

// The row's transaction rolls back at its commit (a deferred foreign key a
// handler broke): an inserted or changed row is pending again as typed, a
// deleted one is back, and the file holds neither the row nor a tombstone.
TEST(RejillaConDueno, RolledBackRowIsPendingAgain)
{
    struct Caso {
        const char* nombre;
        std::function<bool(RejillaConDueno&)> hacer;
        const char* filas;  // the count of Pesajes that shows the write
        // The first count is expected after the failed attempt and the second after the repeated
        // one. A deletion goes from 2 rows to 1, the other cases from 0 matching rows to 1.
        qlonglong antes, despues;
    };
    const std::vector<Caso> casos = {
        {"alta", [](RejillaConDueno& t) { return t.nueva(QStringLiteral("41,5")); },
         "SELECT count(*) FROM Pesajes WHERE Peso = 41.5", 0, 1},
        {"cambio", [](RejillaConDueno& t) { return t.cambiar(1, QStringLiteral("47")); },
         "SELECT count(*) FROM Pesajes WHERE Peso = 47", 0, 1},
        {"baja", [](RejillaConDueno& t) { return t.grid.deleteRow(1); }, "SELECT count(*) FROM Pesajes", 2, 1},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        RejillaConDueno t;
        t.c().executeScript(QStringLiteral(
            "PRAGMA foreign_keys = ON;"
            "CREATE TABLE Padre (ID INTEGER PRIMARY KEY);"
            "CREATE TABLE Hijo (IDPadre INTEGER REFERENCES Padre (ID) DEFERRABLE INITIALLY DEFERRED);"));
        bool romper = true;
        const auto rompe = [&](CancelArgs&) {
            // Padre is empty, so 99 has no parent. Within a transaction the INSERT itself succeeds
            // and the commit fails, after the owner's write has already gone through.
            if (romper)
                t.c().execute(QStringLiteral("INSERT INTO Hijo VALUES (99)"));
        };
        QObject::connect(&t.grid, &DataGrid::BeforeUpdate, rompe);
        QObject::connect(&t.grid, &DataGrid::BeforeDelete, rompe);

        EXPECT_FALSE(caso.hacer(t));
        EXPECT_EQ(t.errores.size(), 1);
        EXPECT_EQ(t.cuenta(QString::fromLatin1(caso.filas)), caso.antes);
        EXPECT_EQ(t.cuenta(QStringLiteral("SELECT count(*) FROM RegistroEliminado")), 0);
        const bool baja = caso.nombre == QLatin1String("baja");
        // A pending new row counts in the grid, which gives 3 for the insert. The other cases give
        // 2, for the deletion because its row has come back.
        EXPECT_EQ(t.grid.ApproxCount(), caso.nombre == QLatin1String("alta") ? 3 : 2);
        EXPECT_EQ(t.grid.DataChanged(), !baja);
        if (!baja) {
            // A rolled-back insert must be a new row again. If it were taken for a stored one, the
            // next Update would try to change a row the file does not have.
            EXPECT_EQ(t.grid.isPendingNewRow(t.grid.Row()), caso.nombre == QLatin1String("alta"));
        }

        // From here the handlers do nothing. Update is called without typing anything, so it can
        // succeed only if the row kept its values after the rollback.
        romper = false;
        EXPECT_TRUE(baja ? t.grid.deleteRow(1) : t.grid.Update());
        EXPECT_EQ(t.cuenta(QString::fromLatin1(caso.filas)), caso.despues);
        EXPECT_EQ(t.cuenta(QStringLiteral("SELECT count(*) FROM RegistroEliminado")), baja ? 1 : 0);
    }
}

// A set keyed by its table's primary key: the owner gets the row's rowid,
// read by the key.
TEST(RejillaConDueno, SetKeyedByPrimaryKeyHandsTheOwnerTheRowid)
{
    RejillaConDueno t;
    // The keys 7 and 9 differ from the grid positions 0 and 1, so a position handed over in place
    // of the key would not reach these rows.
    t.c().execute(QStringLiteral("INSERT INTO Proveedores (IDProveedores, Nombre, GuidProveedores, Modificado)"
                               " VALUES (7, 'Agro Sur', '{P7}', '2020-01-01'), (9, 'Forrajes', '{P9}', '2020-01-01')"));
    // By name, Agro Sur is row 0 and Forrajes row 1, and the new name Agro Norte keeps that order.
    // The GUID is not selected, so the {P9} in the tombstone has to come from the file.
    auto proveedores = t.conn->OpenRecordset(QStringLiteral("SELECT IDProveedores, Nombre FROM Proveedores ORDER BY Nombre"));
    DataGrid g;
    // The base class is enough as an owner when a table needs no check of its own.
    g.setDataSource(proveedores, std::make_shared<PropietarioFilas>(QStringLiteral("Proveedores")));
    ASSERT_TRUE(g.typeText(0, 1, QStringLiteral("Agro Norte")) && g.Update());
    EXPECT_EQ(t.uno(QStringLiteral("SELECT Nombre FROM Proveedores WHERE IDProveedores = 7")).toString(), "Agro Norte");
    EXPECT_EQ(t.uno(QStringLiteral("SELECT CAST(Modificado AS TEXT) FROM Proveedores WHERE IDProveedores = 7")).toString(),
              kSello);
    ASSERT_TRUE(g.deleteRow(1));
    EXPECT_EQ(t.cuenta(QStringLiteral("SELECT count(*) FROM Proveedores WHERE IDProveedores = 9")), 0);
    EXPECT_EQ(t.cuenta(QStringLiteral("SELECT count(*) FROM RegistroEliminado WHERE GuidRegistro = '{P9}'")), 1);
    // An owner of another table writes none of these rows.
    auto otra = t.conn->OpenRecordset(QStringLiteral("SELECT IDProveedores, Nombre FROM Proveedores"));
    // The owner of Pesajes is bound to a set of Proveedores. The edit may fail at the typing or at
    // Update, but guardados must stay at 0: the mismatch is caught before Guardar is called.
    g.setDataSource(otra, t.dueno);
    EXPECT_FALSE(g.typeText(0, 1, QStringLiteral("Otro")) && g.Update());
    EXPECT_EQ(t.cuenta(QStringLiteral("SELECT count(*) FROM Proveedores WHERE Nombre = 'Otro'")), 0);
    EXPECT_EQ(t.dueno->guardados, 0);
}

}  // namespace
