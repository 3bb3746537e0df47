#pragma once

#include <QEventLoop>

// Runs a nested loop that waits for the browser (a script's answer, a load,
// a save) until it quits. Started from inside a queued event, as a page's
// click handler is, the browser's scheduler can stay unwoken in such a loop
// until something else is posted, and the wait then lasts its whole time-out;
// a queued no-op every few milliseconds keeps the scheduler running.
void EjecutarEsperandoNavegador(QEventLoop& bucle, QEventLoop::ProcessEventsFlags banderas = QEventLoop::AllEvents);
