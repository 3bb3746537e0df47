/*
 * Pairs each override cursor with its restore and runs pending events on request, doing nothing
 * when no suitable application object exists.
 */
#include "core/ui/Espera.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

CursorEspera::CursorEspera()
{
    // A plain QCoreApplication has no cursor to override.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

CursorEspera::~CursorEspera()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
}

void DoEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
