/*
 * Turns one chip read into a group entry or exit. ProcesarMicrochip finds the animal, has
 * ValidarMovimientoGrupo check the move and the quantities, writes the membership and then records
 * the slots' treatments. No write comes before the checks. Only the move decides whether the
 * animal is returned.
 */
#include "capture/LecturaGrupo.h"

#include "core/DialogService.h"
#include "core/db/Connection.h"
#include "records/CGrupoAnimal.h"

bool LecturaGrupo::ValidarMovimientoGrupo(const AnimalLeido& a, const Opciones& o)
{
    bool ok = true;
    {
        // The scalar is null when no row matches, so a value means an open stay in this group. The
        // date plays no part: an animal in the group now counts as present for a backdated read
        // too.
        const bool presente = !m_c->scalar(QStringLiteral("SELECT 1 FROM Grupos WHERE IDAnimal = ? AND IDGrupo = ? "
                                                          "AND FechaSalida IS NULL LIMIT 1"),
                                           {a.idAnimal, o.idGrupo})
                                   .isNull();
        if (o.ingreso) {
            if (presente) {
                Dialogos::MsgBox(QStringLiteral("El animal %1 ya se encuentra presente en el grupo %2").arg(a.nombre, o.grupo));
                ok = false;
            } else if (!m_c->scalar(QStringLiteral("SELECT 1 FROM Grupos WHERE IDAnimal = ? AND IDGrupo = ? "
                                                   "AND date(FechaEntrada) = date(?) LIMIT 1"),
                                    {a.idAnimal, o.idGrupo, o.fecha})
                            .isNull()) {
                // No open stay exists at this point, so the row found has its exit filled in. An
                // animal that entered on the 5th and left that same day cannot enter again on the
                // 5th.
                Dialogos::MsgBox(
                    QStringLiteral("El animal %1 tuvo un ingreso al grupo %2 en la fecha seleccionada.").arg(a.nombre, o.grupo));
                ok = false;
            }
        } else if (!presente) {
            Dialogos::MsgBox(QStringLiteral("El animal %1 no se encuentra presente en el grupo.").arg(a.nombre));
            ok = false;
        } else {
            // An exit may not precede the open entry. With an entry on the 10th, an exit on the
            // 8th is refused and one on the 10th passes.
            const QVariant posterior =
                m_c->scalar(QStringLiteral("SELECT substr(FechaEntrada, 1, 10) FROM Grupos WHERE IDAnimal = ? AND IDGrupo = ? "
                                           "AND date(FechaEntrada) > date(?) AND FechaSalida IS NULL LIMIT 1"),
                            {a.idAnimal, o.idGrupo, o.fecha});
            if (!posterior.isNull()) {
                Dialogos::MsgBox(QStringLiteral("El animal %1 ingreso al grupo %2 en la fecha %3")
                                     .arg(a.nombre, o.grupo, posterior.toString()));
                ok = false;
            }
        }
    }
    // The quantities are checked after a refusal too, their messages following.
    return TratamientosLector::ValidarCantidades(o.tratamientos) && ok;
}

std::optional<AnimalLeido> LecturaGrupo::ProcesarMicrochip(const QString& codigo, const Opciones& o)
{
    const std::optional<AnimalLeido> a = BusquedaChip::BuscarAnimalPorChip(*m_c, codigo);
    // Without a group selected (none in the list, or a typed name not added)
    // the read ends here without a word.
    if (!a || o.idGrupo <= 0 || !ValidarMovimientoGrupo(*a, o))
        return std::nullopt;
    bool movido = false;
    QString error;
    if (o.ingreso) {
        CGrupoAnimal membresia(*m_c);
        membresia.IDGrupo = o.idGrupo;
        membresia.IDAnimal = a->idAnimal;
        membresia.FechaEntrada = o.fecha.toString(Qt::ISODate);
        movido = membresia.Guardar();
        error = membresia.Error.trimmed();
    } else {
        try {
            // Zero rows closed counts as a failure without an error text, and the trim below then
            // drops the blank left at the end of the message.
            movido = CGrupoAnimal::SacarDeGrupo(*m_c, a->idAnimal, o.idGrupo, o.fecha) > 0;
        } catch (const std::exception& e) {
            // Catching here lets the method go on to the message and the treatments instead of
            // leaving at the throw.
            error = QString::fromUtf8(e.what());
        }
    }
    if (!movido)
        Dialogos::MsgBox(QStringLiteral("No se pudo registrar el movimiento del animal %1 en el grupo %2. %3")
                             .arg(a->nombre, o.grupo, error)
                             .trimmed());
    // The treatments go even when the move failed, as the read passed its checks.
    m_tratamientos.GrabarTratamientos(m_c, a->idAnimal, o.fecha, o.tratamientos);
    return movido ? a : std::nullopt;
}
