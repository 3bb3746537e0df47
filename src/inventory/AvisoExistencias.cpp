/*
 * Defers a stock check until the connection commits, then runs the installed check or the default
 * one.
 */
#include "inventory/AvisoExistencias.h"

#include "inventory/CKardexSalida.h"

#include "core/db/Connection.h"

namespace AvisoExistencias {

namespace {

Revision& actual()
{
    static Revision r;
    return r;
}

}  // namespace

void TrasConfirmar(db::Connection& c, qint64 idElemento, const QDate& dia)
{
    // The weak reference keeps the queued check from prolonging the connection's life.
    std::weak_ptr<db::Connection> debil = c.shared_from_this();
    c.afterCommit([debil, idElemento, dia] {
        auto conexion = debil.lock();
        if (!conexion || !conexion->isOpen())
            return;
        // Looked up when the check runs, not when it was queued.
        if (const Revision& r = actual())
            r(*conexion, idElemento, dia);
        else
            CKardexSalida(*conexion).ProcesarLimiteMinimoInsumoMensaje(idElemento);
    });
}

void instalar(Revision revision)
{
    actual() = std::move(revision);
}

Revision instalada()
{
    return actual();
}

}  // namespace AvisoExistencias
