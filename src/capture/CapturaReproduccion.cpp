/*
 * Checks a calving date and a change of paddock against the rows already stored, and hands an
 * accepted move on to CPastoreo. A move takes two calls: ValidarCambioPotrero finds the paddock
 * the animal leaves, then TrasladarPotreroDestino takes that origin and carries the move out.
 */
#include "capture/CapturaReproduccion.h"

#include "core/DialogService.h"
#include "core/db/Connection.h"
#include "core/db/Values.h"
#include "records/CPastoreo.h"

namespace CapturaReproduccion {

bool ValidaFechaParto(db::Connection& c, qint32 idAnimal, const QString& nombre, const QDate& fecha)
{
    // A missing date passes here: this check only looks for a second calving on a known day.
    if (!fecha.isValid())
        return true;
    const bool hay = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Partos WHERE IDAnimal = ? AND substr(Fecha, 1, 10) = ?"),
                              {idAnimal, db::dateText(fecha)})
                         .toLongLong()
                     > 0;
    if (!hay)
        return true;
    Dialogos::MsgBox(QStringLiteral("El animal ") + (nombre.isEmpty() ? QString() : nombre + QStringLiteral(" "))
                     + QStringLiteral("tiene otro parto registrado en la fecha seleccionada."));
    return false;
}

Traslado ValidarCambioPotrero(db::Connection& c, const QString& nombre, qint32 idAnimal, qint32 destino,
                              const QString& nombreDestino, const QDate& fecha, qint32& origen)
{
    // With -1 as destination the move is refused without a message, and origen is left as it was.
    if (destino == -1)
        return Traslado::Rechazado;
    const QString dia = db::dateText(fecha);
    // Only an open stay begun on or before the move's day can be left. If her open stay began on
    // the 10th, a move dated the 8th finds none and is refused. Of several, the latest entry wins,
    // then the latest row.
    db::Statement abierta = c.prepare(QStringLiteral("SELECT IDPotrero FROM Pastoreo WHERE IDAnimal = ? AND FechaSalida IS NULL"
                                                     " AND substr(FechaEntrada, 1, 10) <= ? ORDER BY FechaEntrada DESC, rowid DESC"));
    abierta.bindAll({idAnimal, dia});
    if (!abierta.next()) {
        // Her latest paddock: the open stay begun after the date, else her latest stay.
        const QString potrero =
            c.scalar(QStringLiteral("SELECT p.Nombre FROM Pastoreo s JOIN Potreros p ON p.IDPotrero = s.IDPotrero"
                                    " WHERE s.IDAnimal = ? ORDER BY (s.FechaSalida IS NULL) DESC, s.FechaEntrada DESC, s.rowid DESC LIMIT 1"),
                     {idAnimal})
                .toString();
        Dialogos::MsgBox(QStringLiteral("El animal ") + nombre
                         + QStringLiteral(" ya fue trasladado antes de la fecha seleccionada del potrero ") + potrero);
        return Traslado::Rechazado;
    }
    // Set before the last check, so origen may change even when the move is then refused; use it
    // only with Mover.
    origen = abierta.value(0).toInt();
    // Closed stays count too: one entry to the destination that day is enough to refuse another.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Pastoreo WHERE IDAnimal = ? AND IDPotrero = ? AND substr(FechaEntrada, 1, 10) = ?"),
                 {idAnimal, destino, dia})
            .toLongLong()
        > 0) {
        Dialogos::MsgBox(QStringLiteral("El animal ") + nombre + QStringLiteral(" tuvo un ingreso al potrero ") + nombreDestino
                         + QStringLiteral(" en la fecha seleccionada."));
        return Traslado::Rechazado;
    }
    return Traslado::Mover;
}

// Checks nothing itself; origen must be the value ValidarCambioPotrero gave for the same animal
// and date.
void TrasladarPotreroDestino(db::Connection& c, qint32 idAnimal, qint32 origen, qint32 destino, const QDate& fecha)
{
    CPastoreo::TrasladarDesde(c, idAnimal, origen, destino, fecha);
}

} // namespace CapturaReproduccion
