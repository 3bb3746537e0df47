/*
 * Records a service from one chip read. ValidarDatosServicio refuses a missing sire, a male or a
 * day already taken and checks the quantities; ProcesarMicrochip then fills a CCalorServicio,
 * saves it and records the treatments. A failed save does not stop the treatments, but the animal
 * is then not returned.
 */
#include "capture/LecturaServicio.h"

#include "core/DialogService.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "records/CCalorServicio.h"

bool LecturaServicio::ValidarDatosServicio(const AnimalLeido& a, const Opciones& o)
{
    bool ok = true;
    // The chain tells only the first obstacle: without a sire, neither the sex nor the day is
    // looked at. The quantities are checked in every case.
    if (o.idToro <= 0) {
        Dialogos::MsgBox(QStringLiteral("Debe seleccionar el reproductor."));
        ok = false;
    } else if (!a.hembra) {
        Dialogos::MsgBox(QStringLiteral("El animal %1 es macho.").arg(a.nombre));
        ok = false;
    } else {
        // A heat that day blocks as well as a service.
        const QVariant dia = m_c->scalar(QStringLiteral("SELECT substr(Fecha, 1, 10) FROM CaloresServicios WHERE IDAnimal = ? "
                                                        "AND date(Fecha) = date(?) LIMIT 1"),
                                         {a.idAnimal, o.fecha});
        // The query cuts the stored date to its first ten characters, so the message shows the day
        // without a time.
        if (!dia.isNull()) {
            Dialogos::MsgBox(QStringLiteral("Ya existe un servicio en la fecha %1 para el animal . %2").arg(dia.toString(), a.nombre));
            ok = false;
        }
    }
    return TratamientosLector::ValidarCantidades(o.tratamientos) && ok;
}

std::optional<AnimalLeido> LecturaServicio::ProcesarMicrochip(const QString& codigo, const Opciones& o)
{
    const std::optional<AnimalLeido> a = BusquedaChip::BuscarAnimalPorChip(*m_c, codigo);
    if (!a || !ValidarDatosServicio(*a, o))
        return std::nullopt;
    CCalorServicio servicio(*m_c);
    servicio.IDAnimal = a->idAnimal;
    servicio.IDToro = o.idToro;
    servicio.IDEmpleado = o.idEmpleado;
    // The record takes the date as ISO text, such as 2024-03-05.
    servicio.Fecha = o.fecha.toString(Qt::ISODate);
    // Blanks only, as typed otherwise: a tab or a no-break space stays.
    servicio.Observaciones = basFunciones::Trim(o.observaciones);
    servicio.EsServicio = true;
    servicio.SoloDatosDelServicio = true;
    const bool grabado = servicio.Guardar(true, false);
    // A failed save with an empty Error shows no box, yet the read still returns nullopt.
    if (!grabado && !servicio.Error.isEmpty())
        Dialogos::MsgBox(servicio.Error.trimmed());
    // The treatments go whenever the read passed its checks.
    m_tratamientos.GrabarTratamientosServicio(m_c, a->idAnimal, o.fecha, o.tratamientos);
    return grabado ? a : std::nullopt;
}
