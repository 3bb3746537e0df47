/*
 * Runs the caller's loop beside a local 10 ms timer that posts empty calls to it, until exec()
 * returns.
 */
#include "core/ui/EsperaNavegador.h"

#include <QTimer>

void EjecutarEsperandoNavegador(QEventLoop& bucle, QEventLoop::ProcessEventsFlags banderas)
{
    QTimer latido;
    latido.setInterval(10);
    QObject::connect(&latido, &QTimer::timeout, &bucle,
                     [&bucle] { QMetaObject::invokeMethod(&bucle, [] {}, Qt::QueuedConnection); });
    latido.start();
    bucle.exec(banderas);
}
