#include "inventory/SalidaKardexEntrada.h"

#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "inventory/CKardexSalida.h"
#include "inventory/ReglasKardex.h"

#include <algorithm>

namespace {

db::Connection& conexionFinca()
{
    return *FarmHandles::farmConnection();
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

QStringList SalidaKardexEntrada::ValidarSalidasDesdePreventiva(const std::vector<Linea>& lineas,
                                                               const std::vector<Linea>& previas, const QDate& fecha,
                                                               MesCerrado cierre)
{
    db::Connection& c = conexionFinca();
    if (lineas.empty() || !ReglasKardex::MovimientosKardexActivos(c))
        return {};
    // Each product once, in the order its first line names it: the
    // treatment that names it, the quantity of the earlier lines and of all.
    struct Producto {
        qint64 elemento = 0;
        long tratamiento = 0;
        double previa = 0;
        double total = 0;
        bool nombrado = false;  // among `lineas`
    };
    std::vector<Producto> productos;
    const auto sumar = [&](const Linea& l, bool previa) {
        CKardexSalida k(c);
        k.setIDElementoPreventiva(l.tratamiento);
        if (k.IDElemento() == 0)
            return;
        auto p = std::find_if(productos.begin(), productos.end(), [&](const Producto& x) { return x.elemento == k.IDElemento(); });
        if (p == productos.end())
            p = productos.insert(productos.end(), Producto{k.IDElemento(), l.tratamiento});
        p->total += l.cantidad;
        if (previa)
            p->previa += l.cantidad;
        else
            p->nombrado = true;
    };
    for (const Linea& l : previas)
        sumar(l, true);
    for (const Linea& l : lineas)
        sumar(l, false);
    QStringList faltantes;
    for (const Producto& p : productos) {
        if (!p.nombrado)
            continue;
        CKardexSalida k(c);
        if (p.previa > 0 && !k.ValidarSalidaEnFechaDesdePreventiva(p.previa, p.tratamiento, fecha))
            continue;  // told with the earlier lines
        if (!k.ValidarSalidaEnFechaDesdePreventiva(p.total, p.tratamiento, fecha))
            faltantes << k.Error();
    }
    // The stock first, then the closing, as one exit tests them.
    if (faltantes.isEmpty() && cierre == MesCerrado::Rechaza && !ReglasKardex::EsModificable(c, fecha.toString(Qt::ISODate)))
        return {QStringLiteral("No se puede registrar la salida de kardex del tratamiento, pues la fecha de ingreso ya fue "
                               "cerrada.")};
    return faltantes;
}

void SalidaKardexEntrada::Instalar()
{
    static SalidaKardexEntrada instancia;
    ServiciosEntrada::instalarSalidaKardex(&instancia);
}
