/*
 * Picks the row owner for a capture grid: "Pesajes", in any letter case, gets SinTope weighing
 * rows, other names go to PropietariosEntrada.
 */
#include "capture/PropietariosCaptura.h"

#include "entry/PropietariosEntrada.h"
#include "records/CPesaje.h"

namespace PropietariosCaptura {

std::shared_ptr<PropietarioFilas> De(const QString& tabla)
{
    if (tabla.compare(QStringLiteral("Pesajes"), Qt::CaseInsensitive) == 0)
        return std::make_shared<CPesaje::Filas>(CPesaje::Filas::Tope::SinTope);
    return PropietariosEntrada::DeTabla(tabla);
}

}  // namespace PropietariosCaptura
