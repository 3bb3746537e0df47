#pragma once

#include <QDate>
#include <QDateTime>

// The program's one source of "today" and "now". Everything that stamps or
// compares against the current date asks here, so a test can pin the clock
// to a known moment and get the same answer on any day.
namespace Reloj {

QDate Hoy();         // local date of Ahora()
QDateTime Ahora();   // local date and time, to the second

// Pins the clock at the given moment until Liberar(). A pinned clock does
// not advance.
void Fijar(const QDateTime& momento);
void Liberar();
bool EstaFijo();

}  // namespace Reloj
