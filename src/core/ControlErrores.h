#pragma once

#include <QString>

// The central error handler. Every procedure passes its trapped errors here
// and obeys the answer.
namespace ControlErrores {

enum Respuesta : int {
    Salir = 3,       // leave the procedure
    Reintentar = 4,  // run the failing step again
    Continuar = 5,   // go on with the next step
};

int ManejoErrores(long numero, const QString& descripcion, const QString& procedimiento,
                  const QString& modulo, int paso = 0, long idAnimal = 0);

}  // namespace ControlErrores
