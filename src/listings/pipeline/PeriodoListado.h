#pragma once

#include "core/AtraparErrores.h"

#include <QDate>
#include <QString>

// What the period dialog of a listing asks for, by listing code, and how
// an accepted answer is stored in FechasListados.
namespace basListados::inline camino {

enum class ModoPeriodo {
    Proyeccion,  // one projection date
    Intervalo,   // start and end
    Completo,    // the three, the interval behind "Definir Intervalo..."
};

ModoPeriodo ModoDePeriodo(int codigo);

struct FechasPeriodo {
    QDate inicio;
    QDate fin;
    QDate proyeccion;
};

// Dates the dialog opens with: today and a calendar month ahead (39 and 40:
// a month back and today); the projection today.
FechasPeriodo FechasPorDefecto(int codigo, const QDate& hoy);

// Stores an accepted period. With the interval shown: the interval, and its
// end as projection; otherwise the projection date, 1 January 1950 and the
// projection date as end. False after a failure (reported); whether the
// handler said to go on past it is in the result. A dialog that names its
// routine (procedimiento, modulo) has the failure reported under it;
// without one, under the shared period writer's.
ResultadoPaso GuardarPeriodo(bool intervaloVisible, const FechasPeriodo& f, const QString& procedimiento = {},
                    const QString& modulo = {});

}  // namespace basListados::camino
