#pragma once

#include "core/AtraparErrores.h"
#include "core/db/Connection.h"

#include <memory>

namespace personalizado {

// The work in one transaction under the error trap; true only when it ran to
// its end (a failure rolls it back and reaches the handler).
template <class Paso>
bool EnTransaccion(const std::shared_ptr<db::Connection>& c, const QString& procedimiento, const QString& modulo,
                   Paso&& paso)
{
    return bool(AtraparErrores(procedimiento, modulo, [&] {
        db::Transaction t(c);
        paso();
        t.commit();
    }));
}

}  // namespace personalizado
