/*
 * Gives the central error handler two callbacks that look up the global farm database afresh at
 * each call, so one installation keeps working as farms open and close.
 */
#include "RegistroErroresFinca.h"

#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"

namespace RegistroErroresFinca {

bool EscribirRegistro(const ControlErrores::RegistroError& r)
{
    auto d = FarmHandles::database();
    if (!d || !d->isOpen())
        return false;
    try {
        d->connection()->execute(
            QStringLiteral("INSERT INTO RegistroErrores (Numero, Descripcion, Objeto, Procedimiento, Paso, IDAnimal, "
                           "Fecha_Hora) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {r.Numero, r.Descripcion, r.Objeto, r.Procedimiento, int(r.Paso), r.IDAnimal, r.Fecha_Hora});
        return true;
    } catch (const std::exception&) {
        // A failure thrown as std::exception turns into a plain false, so a failed insert raises
        // no second error inside the error handler.
        return false;
    }
}

void instalarRegistroErrores()
{
    ControlErrores::setFincaAbiertaProbe([] {
        auto d = FarmHandles::database();
        return d && d->isOpen();
    });
    ControlErrores::setRegistroWriter(&EscribirRegistro);
}

}  // namespace RegistroErroresFinca
