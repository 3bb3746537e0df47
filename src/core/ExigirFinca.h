#pragma once

#include "core/ControlErrores.h"
#include "core/db/DbError.h"

#include <QString>

#include <memory>

namespace db {
class Connection;
}

namespace basFunciones {

// A routine handed the farm's connection when none is open fails its first
// read here, inside its own trap, as ConexionFinca does (91).
inline void ExigirFinca(const std::shared_ptr<db::Connection>& c)
{
    if (!c)
        throw db::Error(ControlErrores::Err::ObjetoNoEstablecido,
                        QStringLiteral("La variable de objeto no está establecida: no hay una finca abierta."));
}

}  // namespace basFunciones
