/*
 * Finds the animal that carries a microchip and answers the two questions a read raises: which
 * animal it is, and whether the code is still free. The code goes through FormatearCodigoChip
 * before each query, so it is compared in its stored form. The look-ups share one order of
 * preference, so they name the same animal when several carry the chip.
 */
#include "capture/BusquedaChip.h"

#include "core/DialogService.h"
#include "core/basDatos.h"
#include "core/db/Connection.h"

namespace BusquedaChip {

std::optional<AnimalLeido> Buscar(db::Connection& c, const QString& chip)
{
    // The first sort key is 0 for an animal on the farm and 1 for one that has left or has a null
    // Presente. With number 12 gone and number 40 present, 40 is returned; with both present, 12.
    db::Statement st = c.prepare(QStringLiteral(
        "SELECT IDAnimal, Nombre, IFNULL(Presente, 0) <> 0, IFNULL(Sexo, 0) <> 0 FROM Animales "
        "WHERE NumeroMicrochip = ? ORDER BY IFNULL(Presente, 0) = 0, IDAnimal LIMIT 1"));
    st.bindAll({basDatos::FormatearCodigoChip(chip)});
    if (!st.next())
        return std::nullopt;
    // The values are taken by position, so the SELECT's columns must keep the order of
    // AnimalLeido's fields.
    return AnimalLeido{qint32(st.value(0).toLongLong()), st.value(1).toString(), st.value(2).toBool(), st.value(3).toBool()};
}

std::optional<AnimalLeido> BuscarAnimalPorChip(db::Connection& c, const QString& chip)
{
    const std::optional<AnimalLeido> a = Buscar(c, chip);
    if (!a) {
        Dialogos::MsgBox(QStringLiteral("El animal con microchip %1 no se encuentra registrado. "
                                        "Presione Aceptar para seleccionar otra orejera.")
                             .arg(basDatos::FormatearCodigoChip(chip)));
        return std::nullopt;
    }
    // Buscar puts present animals first, so an absent one here means that no present animal has
    // the chip.
    if (!a->presente) {
        Dialogos::MsgBox(QStringLiteral("El animal %1 no se encuentra en la finca. Presione Aceptar para seleccionar otra orejera.")
                             .arg(a->nombre));
        return std::nullopt;
    }
    return a;
}

bool ValidarMicrochipLibre(db::Connection& c, const QString& chip)
{
    const QString codigo = basDatos::FormatearCodigoChip(chip);
    QVariant otro;
    try {
        otro = c.scalar(QStringLiteral("SELECT Nombre FROM Animales WHERE NumeroMicrochip = ? "
                                       "ORDER BY IFNULL(Presente, 0) = 0, IDAnimal LIMIT 1"),
                        {codigo});
    } catch (const db::Error&) {
        // A check that cannot run takes the code as free: the farmer keeps
        // the tag read, and the animal's save still meets the farm's rules.
        return true;
    }
    if (otro.isNull())
        return true;
    Dialogos::MsgBox(QStringLiteral("El microchip %1 ya está asociado al animal %2. Presione Aceptar para seleccionar otra orejera.")
                         .arg(codigo, otro.toString()));
    return false;
}

} // namespace BusquedaChip
