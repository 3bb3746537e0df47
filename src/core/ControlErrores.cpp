#include "ControlErrores.h"

#include <QDebug>

namespace ControlErrores {

// Provisional: records to the debug log and goes on. The full decision
// table (messages, RegistroErrores, ErrCrit.txt) replaces this.
int ManejoErrores(long numero, const QString& descripcion, const QString& procedimiento,
                  const QString& modulo, int paso, long idAnimal)
{
    qWarning().noquote() << "Error" << numero << descripcion << modulo << procedimiento << paso << idAnimal;
    return Continuar;
}

}  // namespace ControlErrores
