/*
 * Shows a modal-looking progress window while the photo reader works, moving the bar one step at
 * each of the reader's callbacks and closing it once the reader returns.
 */
#include "drones/ProgresoDron.h"

#include "drones/LectorImagenDron.h"

#include "core/ui/frmBarra.h"

#include <QCoreApplication>

namespace ProgresoDron {

std::optional<RejillaDron> Analizar(QWidget* padre, const QString& ruta, int filas, int columnas, int muestras,
                                    QString* error)
{
    frmBarra barra(padre);
    barra.setMaximo(kPasos);
    barra.setMensaje(kMensaje);
    barra.show();
    // Lets the window paint before the long work starts; clicks and keys stay queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    int columna = 0;
    auto r = LectorImagenDron::AnalizarArchivo(ruta, filas, columnas, muestras, basDrones::AzarDelReloj(), error,
                                               [&](int) { barra.setValor(++columna); });
    barra.close();
    return r;
}

}  // namespace ProgresoDron
