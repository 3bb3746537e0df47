#include "inventory/SalidaKardexEntrada.h"

#include "core/FarmHandles.h"
#include "core/db/AdoConnection.h"
#include "inventory/CKardexSalida.h"

namespace {

db::Connection& conexionFinca()
{
    return *FarmHandles::connection()->connection();
}

}  // namespace

bool SalidaKardexEntrada::CrearSalidaKardexDesdePreventiva(long tratamiento, const QDate& fecha, int motivo,
                                                           double cantidad, long cuenta, long animal,
                                                           const QString& usuario, QString& error)
{
    CKardexSalida s(conexionFinca());
    if (s.CrearSalidaKardexDesdePreventiva(tratamiento, fecha, motivo, cantidad, cuenta, animal, usuario))
        return true;
    error = s.Error();
    return false;
}

bool SalidaKardexEntrada::EliminarSalidaKardexDesdePreventiva(long tratamiento, const QDate& fecha, int motivo,
                                                              double cantidad, long cuenta)
{
    CKardexSalida s(conexionFinca());
    return s.EliminarSalidaKardexDesdePreventiva(tratamiento, fecha, motivo, cantidad, cuenta);
}

void SalidaKardexEntrada::Instalar()
{
    static SalidaKardexEntrada instancia;
    ServiciosEntrada::instalarSalidaKardex(&instancia);
}
