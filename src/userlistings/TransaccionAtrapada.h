#pragma once

#include "core/AtraparErrores.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"

#include <memory>
#include <optional>

namespace personalizado {

// The work in one transaction under the error trap; true only when it ran to
// its end (a failure rolls it back and reaches the handler under the step).
template <class Paso>
bool EnTransaccion(const std::shared_ptr<db::Connection>& c, const QString& procedimiento, const QString& modulo,
                   Paso&& paso, int numeroPaso = 0)
{
    return bool(AtraparErrores(
        procedimiento, modulo,
        [&] {
            db::Transaction t(c);
            paso();
            t.commit();
        },
        numeroPaso));
}

// A run's work tables in one transaction: their writes commit once,
// whatever the run answers, without waiting for the disk (each commit of its
// own costs the file a sync).
// Only on the open farm's own connection; another connection's run stays as
// it was, since the farm's connection writes along the way and would wait on
// it. False when the transaction cannot begin or end.
template <class Corrida>
auto EnTransaccionDeLaFinca(db::Connection& c, const QString& procedimiento, const QString& modulo,
                            Corrida&& correr) -> decltype(correr())
{
    std::optional<db::Transaction> t;
    if (basFunciones::ConexionFinca().get() == &c
        && !AtraparErrores(procedimiento, modulo,
                           [&] { t.emplace(c.shared_from_this(), db::Durability::WorkTables); }))
        return false;
    const auto r = correr();
    if (t && !AtraparErrores(procedimiento, modulo, [&] { t->commit(); }))
        return false;
    return r;
}

}  // namespace personalizado
