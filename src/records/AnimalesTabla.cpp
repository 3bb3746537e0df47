/*
 * Changes single rows of Animales for the event records. Each function makes one
 * EscritorTabla::Actualizar call on the caller's connection, choosing the row by IDAnimal, so a
 * number without a row changes nothing. RegistrarSalida and RegistrarReingreso are a pair: the
 * second clears the exit columns that the first fills.
 */
#include "records/AnimalesTabla.h"

#include "core/EscritorTabla.h"

namespace AnimalesTabla {

namespace {

const QString kTabla = QStringLiteral("Animales");
const QString kPorNumero = QStringLiteral("IDAnimal = ?");

}  // namespace

void AsignarMadre(db::Connection& c, qint32 idCria, qint32 idMadre)
{
    EscritorTabla::Actualizar(c, kTabla, {{QStringLiteral("IDMadre"), idMadre}}, kPorNumero, {idCria});
}

void Renombrar(db::Connection& c, qint32 idAnimal, const QString& nombre)
{
    EscritorTabla::Actualizar(c, kTabla, {{QStringLiteral("Nombre"), nombre}}, kPorNumero, {idAnimal});
}

// Presente becomes 0 in the same update as the exit data, so the row cannot show an exit while
// still counting as present.
void RegistrarSalida(db::Connection& c, qint32 idAnimal, const QDate& fecha, const QVariant& valor,
                     const QVariant& destino, const QVariant& motivo)
{
    EscritorTabla::Actualizar(c, kTabla,
                              {{QStringLiteral("FechaDeSalida"), fecha},
                               {QStringLiteral("ValorSalida"), valor},
                               {QStringLiteral("Destino"), destino},
                               {QStringLiteral("MotivoSalida"), motivo},
                               {QStringLiteral("Presente"), 0}},
                              kPorNumero, {idAnimal});
}

void RegistrarReingreso(db::Connection& c, qint32 idAnimal, const QDate& fecha, const QVariant& valor,
                        const QVariant& origen, const QVariant& motivo)
{
    // Present is stored as -1, not 1. The exit date and destination are emptied, while its reason
    // and value go back to 0; the entry columns are overwritten, so the earlier entry no longer
    // shows in this row.
    EscritorTabla::Actualizar(c, kTabla,
                              {{QStringLiteral("Presente"), -1},
                               {QStringLiteral("FechaDeSalida"), QVariant()},
                               {QStringLiteral("MotivoSalida"), 0},
                               {QStringLiteral("Destino"), QVariant()},
                               {QStringLiteral("ValorSalida"), 0},
                               {QStringLiteral("FechaIngresoGranja"), fecha},
                               {QStringLiteral("ValorIngreso"), valor},
                               {QStringLiteral("Origen"), origen},
                               {QStringLiteral("MotivoDeIngreso"), motivo}},
                              kPorNumero, {idAnimal});
}

}  // namespace AnimalesTabla
