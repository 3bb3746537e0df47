#include "Reloj.h"

#include "core/db/SqlFunctions.h"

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
    // Stored stamps carry whole seconds only. The local time is worked out
    // once a second: each working out reads the zone again (a file look-up),
    // and an import stamps many rows a second.
    thread_local qint64 segundo = -1;
    thread_local QDateTime ahora;
    const qint64 s = QDateTime::currentSecsSinceEpoch();
    if (s != segundo) {
        ahora = QDateTime::fromSecsSinceEpoch(s);
        segundo = s;
    }
    return ahora;
}

QDate Hoy() { return Ahora().date(); }

// The database's Now() and its write stamps follow the same clock.
void Fijar(const QDateTime& momento)
{
    {
        QMutexLocker lock(&g_mutex);
        g_fijo = momento;
    }
    db::setClockForTests([momento] { return momento; });
}

void Liberar()
{
    {
        QMutexLocker lock(&g_mutex);
        g_fijo = QDateTime();
    }
    db::setClockForTests(nullptr);
}

bool EstaFijo()
{
    QMutexLocker lock(&g_mutex);
    return g_fijo.isValid();
}

}  // namespace Reloj
