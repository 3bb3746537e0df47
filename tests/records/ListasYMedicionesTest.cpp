/*
 * Checks the static functions that add, correct and delete rows of the exit reasons, origins,
 * scrotal perimeters and wool clips. They work on a connection handed in by the caller and
 * identify a row by its number, where 0 asks for a new one. The tests read the tables directly to
 * confirm that a new row is stamped, that a correction keeps the row's identity, and that a delete
 * records the GUID in RegistroEliminado. Time is compared exactly, so the clock must stand still
 * unless a test moves it.
 */
#include "support/FincaPrueba.h"

#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "records/CLana.h"
#include "records/CListaMotivosSalida.h"
#include "records/CListaOrigen.h"
#include "records/CPerimetroEscrotal.h"

#include <functional>

using namespace fincaprueba;

namespace {

class ListasYMediciones : public FincaRegistros {
protected:
    // Gives the farm's own connection as a reference, the form these functions take. A transaction
    // opened on finca->conexion() thus covers what they write.
    db::Connection& c() { return *finca->conexion(); }
};

// Each new row an owner adds: its GUID, Creado and Modificado, and nothing
// left once the caller's transaction rolls back.
TEST_F(ListasYMediciones, CadaAltaQuedaSelladaYSeDeshaceConLaTransaccionDelLlamador)
{
    struct Caso {
        const char* tabla;
        const char* guid;
        // Returns the number of the new row, which the checks use as its rowid.
        std::function<qint64(db::Connection&)> alta;
    };
    const Caso casos[] = {
        {"ListaMotivosSalida", "GuidListaMotivoSalida",
         [](db::Connection& c) { return CListaMotivosSalida::Crear(c, QStringLiteral("Venta a D'Angelo")); }},
        {"ListaOrigen", "GuidListaOrigen",
         [](db::Connection& c) { return CListaOrigen::Crear(c, QStringLiteral("Subasta \"Norte\"")); }},
        {"PEscrotal", "GuidPerimetroEscrotal",
         [](db::Connection& c) { return CPerimetroEscrotal::Escribir(c, 0, 7, D("2022-05-03"), 31.5); }},
    };
    for (const Caso& k : casos) {
        const QString tabla = QString::fromLatin1(k.tabla);
        SCOPED_TRACE(k.tabla);
        const qint64 antes = cuenta(tabla);
        const qint64 fila = k.alta(c());
        EXPECT_EQ(cuenta(tabla), antes + 1);
        // Table and column names cannot be bound as SQL parameters, so they are joined into the
        // text from the fixed cases above; the row number is bound.
        const QString guid = uno(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(QLatin1String(k.guid), tabla), {fila}).toString();
        EXPECT_TRUE(guid.startsWith(u'{')) << guid.toStdString();
        // Exact equality holds because the clock gives the same time at the insert and here; a
        // running clock would make this fail at random.
        EXPECT_EQ(uno(QStringLiteral("SELECT Creado FROM %1 WHERE rowid = ?").arg(tabla), {fila}).toDateTime(), Reloj::Ahora());
        EXPECT_EQ(uno(QStringLiteral("SELECT Modificado FROM %1 WHERE rowid = ?").arg(tabla), {fila}).toDateTime(), Reloj::Ahora());
        {
            // No commit follows, so leaving the block rolls the insert back. If the function under
            // test committed by itself, the count after the block would be two above the start
            // instead of one.
            db::Transaction t(finca->conexion());
            k.alta(c());
        }
        EXPECT_EQ(cuenta(tabla), antes + 1);
    }
}

// A reason typed in the exits window takes the insert's key, not one past
// the highest number still in the list.
TEST_F(ListasYMediciones, UnMotivoNuevoTomaLaClaveDelInsert)
{
    // Adding and deleting number 90 leaves it used but absent. A key worked out from the rows
    // still present could repeat it, and the last check requires one above 90.
    sql(QStringLiteral("INSERT INTO ListaMotivosSalida (IDMotivoSalida, NombreMotivo) VALUES (90, 'Zeta')"));
    sql(QStringLiteral("DELETE FROM ListaMotivosSalida WHERE IDMotivoSalida = 90"));
    const qint64 id = CListaMotivosSalida::Crear(c(), QStringLiteral("Donación O'Brien"));
    EXPECT_EQ(uno(QStringLiteral("SELECT NombreMotivo FROM ListaMotivosSalida WHERE IDMotivoSalida = ?"), {id}).toString(),
              QStringLiteral("Donación O'Brien"));
    EXPECT_GT(id, 90);
}

// The measurement grid's perimeter: corrected in place (its GUID and Creado
// kept, Modificado stamped), then deleted with its tombstone.
TEST_F(ListasYMediciones, UnPerimetroSeCorrigeEnSuFilaYSeBorraConSuLapida)
{
    // Row 0 asks for an insert, and the result is the new row's number. Passing that number back
    // later corrects the same row and returns it again.
    const qint64 k = CPerimetroEscrotal::Escribir(c(), 0, 7, D("2022-05-03"), 31.5);
    const QString guid = uno(QStringLiteral("SELECT GuidPerimetroEscrotal FROM PEscrotal WHERE rowid = ?"), {k}).toString();
    const QDateTime creado = Reloj::Ahora();
    // The clock moves on by 60 seconds so that Creado and Modificado can differ. Without the step,
    // a wrongly restamped Creado would go unnoticed.
    Reloj::Fijar(creado.addSecs(60));

    EXPECT_EQ(CPerimetroEscrotal::Escribir(c(), k, 7, D("2022-05-04"), 32), k);
    EXPECT_EQ(cuenta(QStringLiteral("PEscrotal")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("PEscrotal"),
                     QStringLiteral("IDAnimal = 7 AND date(Fecha) = '2022-05-04' AND PEscrotal = 32 AND GuidPerimetroEscrotal = ?"),
                     {guid}),
              1);
    EXPECT_EQ(uno(QStringLiteral("SELECT Creado FROM PEscrotal")).toDateTime(), creado);
    EXPECT_EQ(uno(QStringLiteral("SELECT Modificado FROM PEscrotal")).toDateTime(), Reloj::Ahora());

    CPerimetroEscrotal::BorrarFila(c(), k);
    EXPECT_EQ(cuenta(QStringLiteral("PEscrotal")), 0);
    // The tombstone is matched by the GUID read before the correction, which also shows that the
    // row kept its identity to the end.
    EXPECT_EQ(cuenta(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'PEscrotal' AND GuidRegistro = ?"), {guid}), 1);
}

// A wool clip from the measurement grid and the event editor: the editor
// corrects and deletes only the animal's own row; a delete leaves its
// tombstone.
TEST_F(ListasYMediciones, UnaEsquilaSeCorrigeSoloEnSuAnimalYSeBorraConSuLapida)
{
    const qint64 k = CLana::Escribir(c(), 0, 7, D("2022-05-03"), 3.5);
    const QString guid = uno(QStringLiteral("SELECT GuidLana FROM Lana WHERE rowid = ?"), {k}).toString();
    EXPECT_FALSE(guid.isEmpty());

    // Row k belongs to animal 7. Given animal 8, the call must change nothing, so the clip still
    // weighs 3.5; the same call with 7 then sets 4.25.
    CLana::Corregir(c(), k, 8, {{QStringLiteral("LanaKilos"), 9.0}});
    EXPECT_EQ(cuenta(QStringLiteral("Lana"), QStringLiteral("LanaKilos = 3.5")), 1);
    CLana::Corregir(c(), k, 7, {{QStringLiteral("LanaKilos"), 4.25}});
    EXPECT_EQ(cuenta(QStringLiteral("Lana"), QStringLiteral("IDAnimal = 7 AND LanaKilos = 4.25 AND GuidLana = ?"), {guid}), 1);

    // The delete has the same guard: with animal 8 the row survives, with animal 7 it goes.
    CLana::BorrarFila(c(), k, 8);
    EXPECT_EQ(cuenta(QStringLiteral("Lana")), 1);
    CLana::BorrarFila(c(), k, 7);
    EXPECT_EQ(cuenta(QStringLiteral("Lana")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'Lana' AND GuidRegistro = ?"), {guid}), 1);
}

}  // namespace
