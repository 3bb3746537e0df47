#include "capture/CapturaReproduccion.h"

#include "core/DialogService.h"
#include "core/db/Connection.h"
#include "core/db/Values.h"
#include "entry/ReglasEntradaUtil.h"
#include "inventory/CKardexSalida.h"
#include "records/CPastoreo.h"

#include <algorithm>

namespace CapturaReproduccion {

namespace {

bool cuenta(const SlotTratamiento& s)
{
    return s.idPreventiva != 0 && ReglasEntradaUtil::EsNumerico(s.cantidad);
}

} // namespace

bool ValidaFechaParto(db::Connection& c, qint32 idAnimal, const QString& nombre, const QDate& fecha)
{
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
                              const QString& nombreDestino, const QDate& fecha)
{
    if (destino == -1)
        return Traslado::Rechazado;
    const QString dia = db::dateText(fecha);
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
    if (abierta.value(0).toLongLong() == destino)
        return Traslado::YaEnDestino;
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

void TrasladarPotreroDestino(db::Connection& c, qint32 idAnimal, qint32 destino, const QDate& fecha)
{
    CPastoreo::Trasladar(c, idAnimal, destino, fecha);
}

int GrabarTratamientos(TratamientosLector& t, const std::shared_ptr<db::Connection>& c, qint32 idAnimal, const QDate& fecha,
                       const SlotsTratamiento& tratamientos)
{
    if (std::none_of(tratamientos.begin(), tratamientos.end(), cuenta) || !t.ValidarLogin())
        return 0;
    QString escasos;
    int grabados = 0;
    for (const SlotTratamiento& s : tratamientos) {
        if (!cuenta(s))
            continue;
        QString error;
        try {
            CKardexSalida control(*c);
            if (!control.ValidarSalidaEnFechaDesdePreventiva(ReglasEntradaUtil::Val(s.cantidad), s.idPreventiva, fecha)) {
                escasos += control.Error().trimmed() + QStringLiteral("\r\n");
                continue;
            }
            error = TratamientosLector::GrabarSalidaYTratamiento(c, idAnimal, fecha, s, t.Usuario());
            if (error.isEmpty())
                ++grabados;
        } catch (const std::exception& e) {
            error = QStringLiteral("No se pudo registrar el tratamiento: %1").arg(QString::fromUtf8(e.what()));
        }
        // Told once the slot's transaction has ended.
        if (!error.isEmpty())
            Dialogos::MsgBox(error.trimmed());
    }
    if (!escasos.isEmpty())
        Dialogos::MsgBox(escasos.trimmed());
    return grabados;
}

} // namespace CapturaReproduccion
