/*
 * Opens the logger's download window modally; the call returns once it closes.
 */
#include "climate/ComandosClima.h"

#include "climate/frmCargaITH.h"

namespace ComandosClima {

void AbrirLectorITH(QWidget* principal)
{
    frmCargaITH w(principal);
    w.exec();
}

}  // namespace ComandosClima
