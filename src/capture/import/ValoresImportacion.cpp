#include "capture/import/ValoresImportacion.h"

#include "core/basFunciones.h"

#include <QLocale>

namespace importacion {

std::optional<double> LeerNumero(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<QDate> LeerFechaTexto(const QString& texto)
{
    const auto f = basFunciones::LeerFecha(texto.trimmed());
    if (!f)
        return std::nullopt;
    return f->date();
}

AnimalDeFila BuscarAnimalDeFila(const BuscadorAnimales& b, const QString& nombre, const QString& chip)
{
    AnimalDeFila r;
    // A cell of blanks carries no chip.
    if (!chip.trimmed().isEmpty()) {
        r.porChip = true;
        r.identificador = QStringLiteral("Microchip ") + chip;
        r.animal = b.PorChip(chip);
    } else {
        r.identificador = QStringLiteral("nombre ") + nombre;
        r.animal = b.PorNombre(nombre);
    }
    return r;
}

}  // namespace importacion
