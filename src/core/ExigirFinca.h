#pragma once

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/db/DbError.h"

#include <QString>

#include <memory>
#include <vector>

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

// A routine's steps that read the farm, run with none open: each fails in
// turn under its own number, retry runs it again, go on takes the next and
// leave ends the routine. False when it was left.
inline bool PasosSinFinca(const QString& procedimiento, const QString& modulo, const std::vector<int>& pasos)
{
    for (const int paso : pasos)
        if (!AtraparErrores(procedimiento, modulo, [] { ExigirFinca(nullptr); }, paso).siguio())
            return false;
    return true;
}

}  // namespace basFunciones
