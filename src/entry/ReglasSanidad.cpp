/*
 * Asks the installed supplies register for the exit a treatment implies and passes back only a
 * refusal.
 */
#include "entry/ReglasSanidad.h"

#include "entry/ReglasEntradaFila.h"

namespace ReglasSanidad {

std::optional<QString> CrearSalidaInsumos(const Tratamiento& t, bool grabarMovimientos)
{
    if (!grabarMovimientos)
        return std::nullopt;
    ISalidaKardex* kardex = ServiciosEntrada::salidaKardex();
    if (!kardex || !t.tratamiento || !t.cuenta || !t.animal)
        return std::nullopt;
    QString error;
    if (kardex->CrearSalidaKardexDesdePreventiva(*t.tratamiento, t.fecha, t.curativa ? 2 : 3, t.cantidad, *t.cuenta, *t.animal,
                                                 QString(), error))
        return std::nullopt;
    // Even an empty text is a refusal here, so callers test the optional, not the string.
    return error;
}

}  // namespace ReglasSanidad
