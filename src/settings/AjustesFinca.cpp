/*
 * Reads and writes named settings in the farm database and keeps the shared CParametrosVarios
 * object in step with them. Database writes are grouped in one transaction, and the shared object
 * is refreshed only after the commit, so it does not show values that failed to be stored.
 */
#include "settings/AjustesFinca.h"

#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"

namespace AjustesFinca {

bool Guardar(const QString& procedimiento, const Lista& ajustes, const QString& modulo)
{
    const bool ok = AtraparErrores(procedimiento, modulo, [&] {
        auto c = basFunciones::ConexionFinca();
        db::Transaction t(c);
        for (const auto& [nombre, valor] : ajustes)
            CParametrosVarios::Escribir(*c, nombre, valor);
        t.commit();
    });
    if (ok)
        for (const auto& [nombre, valor] : ajustes)
            CParametrosVarios::Instancia().Refrescar(nombre, valor);
    return ok;
}

QStringList LeerOAgregar(const QString& procedimiento, const Lista& ajustesPorDefecto)
{
    QStringList valores;
    Lista faltan;
    auto c = basFunciones::ConexionFinca();
    // Nothing is written inside this loop; missing names are gathered so that they go in together.
    // `valores` keeps the order of the request, with the default standing in for a missing row.
    for (const auto& [nombre, porDefecto] : ajustesPorDefecto) {
        if (CParametrosVarios::Existe(*c, nombre)) {
            valores << CParametrosVarios::Texto(*c, nombre);
        } else {
            faltan.append({nombre, porDefecto});
            valores << porDefecto;
        }
    }
    if (faltan.isEmpty())
        return valores;
    if (!procedimiento.isEmpty()) {
        // The result is not passed on: after a trapped failure the caller still gets the defaults.
        Guardar(procedimiento, faltan);
        return valores;
    }
    {
        db::Transaction t(c);
        for (const auto& [nombre, valor] : faltan)
            CParametrosVarios::Escribir(*c, nombre, valor);
        t.commit();
    }
    for (const auto& [nombre, valor] : faltan)
        CParametrosVarios::Instancia().Refrescar(nombre, valor);
    return valores;
}

}  // namespace AjustesFinca
