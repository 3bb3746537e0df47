// CAnimal: the writes of the animal record window (new row, columns of the
// row, renumbering, deletion), on the caller's connection.

#include "records/CAnimal.h"

#include "core/EscritorTabla.h"
#include "core/basFuncionesDatos.h"
#include "core/basSincronizador.h"
#include "core/db/Connection.h"
#include "core/CTransferenciaEmbriones.h"
#include "core/db/DbError.h"
#include "records/CParto.h"

#include <QSet>

namespace {

const QString kAnimales = QStringLiteral("Animales");

// The columns that hold an animal's number (Animales.IDAnimal) in other rows.
const std::pair<const char*, const char*> kReferencias[] = {
    {"Abortos", "IDAnimal"}, {"Animales", "IDMadre"}, {"Animales", "IDPadre"}, {"Animales", "MadreReceptora"},
    {"CaloresServicios", "IDAnimal"}, {"CaloresServicios", "IDToro"}, {"CondicionCorporal", "IDAnimal"},
    {"ControlLechero", "IDAnimal"}, {"ControlMastitis", "IDAnimal"}, {"Curativa", "IDAnimal"}, {"Destetes", "IDAnimal"},
    {"Embrion", "IDMadre"}, {"Embrion", "IDPadre"}, {"EntradaAnimales", "IDAnimal"}, {"Fertilidad", "IDAnimal"},
    {"GraviloCelos", "IDHembra"}, {"Grupos", "IDAnimal"}, {"Identificacion", "IDAnimal"}, {"InventarioSemen", "IDElemento"},
    {"Lana", "IDAnimal"}, {"MedicionUltrasonido", "IDAnimal"}, {"Palpaciones", "IDAnimal"}, {"Partos", "IDAnimal"},
    {"Partos", "IDCria"}, {"Partos", "IDCria2"}, {"Partos", "IDCria3"}, {"Partos", "IDCria4"}, {"Partos", "IDCria5"},
    {"Pastoreo", "IDAnimal"}, {"Pesajes", "IDAnimal"}, {"PEscrotal", "IDAnimal"}, {"PreventivaAplicada", "IDAnimal"},
    {"ProgramacionToros", "IDHembra"}, {"ProgramacionToros", "IDToro1"}, {"ProgramacionToros", "IDToro2"},
    {"RazaAnimales", "IDAnimal"}, {"RegistroITH", "IDAnimal"}, {"SalidaAnimales", "IDAnimal"}, {"SalidasKardex", "IDAnimal"},
    {"SalidasSemen", "IDElemento"}, {"Secado", "IDAnimal"}, {"TransferenciaEmbriones", "IDAnimal"},
    {"TransferenciaEmbriones", "IDMadreGenetica"}, {"TransferenciaEmbriones", "IDPadre"}, {"Trazabilidad", "IDAnimal"},
    {"AnimalValorizacion", "IDAnimal"}, {"GraviloImei", "IDAnimal"},
};

}  // namespace

// Leaves the choice of columns and any transaction to the caller.
void CAnimal::InsertarFicha(db::Connection& c, const std::vector<std::pair<QString, QVariant>>& valores)
{
    EscritorTabla::Insertar(c, kAnimales, valores);
}

// The writer returns how many rows it changed, so false tells the caller that no animal holds this
// number.
bool CAnimal::EscribirFicha(db::Connection& c, qint64 idAnimal, const std::vector<std::pair<QString, QVariant>>& valores)
{
    return EscritorTabla::Actualizar(c, kAnimales, valores, QStringLiteral("IDAnimal = ?"), {idAnimal}) > 0;
}

// Moves an animal to another number: first the columns of kReferencias, then its own row, in one
// transaction so that a failure halfway leaves the old number in place. From 12 to 40, a
// Partos.IDCria of 12 becomes 40 before the animal itself does.
void CAnimal::Renumerar(db::Connection& c, qint64 anterior, qint64 nuevo)
{
    // 0 is what IDMadre and IDPadre hold for "no parent", so renumbering from 0 would hand a
    // parent to the animals that have none.
    if (anterior <= 0 || nuevo <= 0)
        throw db::Error(5, QStringLiteral("Número de animal no válido."));
    db::Transaction t(c.shared_from_this());
    for (const auto& [tabla, columna] : kReferencias) {
        const QString nombreTabla = QString::fromLatin1(tabla);
        const QString nombreColumna = QString::fromLatin1(columna);
        // A table or column that this farm's file lacks is skipped without error, so one list
        // serves files with different schemas.
        if (!c.hasTable(nombreTabla) || !c.columnNames(nombreTabla).contains(nombreColumna, Qt::CaseInsensitive))
            continue;
        EscritorTabla::Actualizar(c, nombreTabla, {{nombreColumna, nuevo}}, nombreColumna + QStringLiteral(" = ?"), {anterior});
    }
    // The count must be exactly 1. With no such animal this throws before the commit, which also
    // undoes the reference updates above.
    if (EscritorTabla::Actualizar(c, kAnimales, {{QStringLiteral("IDAnimal"), nuevo}}, QStringLiteral("IDAnimal = ?"), {anterior}) != 1)
        throw db::Error(3021, QStringLiteral("No existe el animal %1.").arg(anterior));
    t.commit();
}

// Deletes the rows keyed on the animal's number in one transaction: the fixed tables, its
// transfers, the remaining synchronised tables, table 9, and last its place as calf in other
// animals' calvings.
void CAnimal::Eliminar(db::Connection& c, qint64 idAnimal)
{
    if (idAnimal <= 0)
        throw db::Error(5, QStringLiteral("Número de animal no válido: %1").arg(idAnimal));
    auto conexion = c.shared_from_this();
    db::Transaction t(conexion);
    const qlonglong n = idAnimal;
    auto eliminar = [&](int tabla, const QString& condicion, const QVariantList& p) {
        basFunciones::EliminarConRegistro(conexion, tabla, condicion, p);
    };
    // The animal's own rows in every synchronised table, so a later animal
    // given the same number never inherits them.
    for (int tabla : {50, 92, 15, 90, 26, 108, 91})
        eliminar(tabla, QStringLiteral("IDAnimal = ?"), {n});
    // Transfers where it is the recipient or the genetic dam go through their owner.
    if (CTransferenciaEmbriones te(c); !te.EliminarDeAnimal(n, true))
        throw db::Error(db::err::kEngine, te.Error);
    eliminar(123, QStringLiteral("IDAnimal = ?"), {n});
    // Indices the loop must pass over: those deleted above, 122, which is not passed to eliminar
    // here, and 9, which is kept until the loop is done.
    const QSet<int> hechas{9, 50, 92, 15, 90, 26, 108, 91, 122, 123};
    // This sweep picks up a synchronised table that is not listed by index above, as long as it
    // has both IDAnimal and its guid column.
    for (int i = basSincronizador::kPrimerIndice; i <= basSincronizador::kUltimoIndice; ++i) {
        const QString tabla = basSincronizador::TablaLocal(i);
        if (tabla.isEmpty() || hechas.contains(i) || !c.hasTable(tabla))
            continue;
        const QStringList columnas = c.columnNames(tabla);
        if (!columnas.contains(QStringLiteral("IDAnimal"), Qt::CaseInsensitive)
            || !columnas.contains(basSincronizador::ColumnaGuid(i), Qt::CaseInsensitive))
            continue;
        eliminar(i, QStringLiteral("IDAnimal = ?"), {n});
    }
    eliminar(9, QStringLiteral("IDAnimal = ?"), {n});
    // The deletions above match on IDAnimal only; a dam's calving still names this animal in its
    // calf columns, and that link has to go before the commit.
    CParto::QuitarCria(c, qint32(n));
    t.commit();
}
