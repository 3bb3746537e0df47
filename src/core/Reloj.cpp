#include "Reloj.h"

#include <QMutex>
#include <QMutexLocker>

namespace Reloj {

namespace {
QMutex g_mutex;
QDateTime g_fijo;  // invalid while the clock runs free
}

QDateTime Ahora()
{
    {
        QMutexLocker lock(&g_mutex);
        if (g_fijo.isValid())
            return g_fijo;
    }
    // Stored stamps carry whole seconds only.
    QDateTime ahora = QDateTime::currentDateTime();
    ahora.setTime(QTime(ahora.time().hour(), ahora.time().minute(), ahora.time().second()));
    return ahora;
}

QDate Hoy() { return Ahora().date(); }

void Fijar(const QDateTime& momento)
{
    QMutexLocker lock(&g_mutex);
    g_fijo = momento;
}

void Liberar()
{
    QMutexLocker lock(&g_mutex);
    g_fijo = QDateTime();
}

bool EstaFijo()
{
    QMutexLocker lock(&g_mutex);
    return g_fijo.isValid();
}

}  // namespace Reloj
