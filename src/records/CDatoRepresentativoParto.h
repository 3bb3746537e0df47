#pragma once

#include "records/RegistroComun.h"

#include <QDate>

// One calving of a female, as the calving-date members hand it over: its
// number, its date, the drying-off of the lactation it opened, the next
// calving and the female's exit. Unset dates are the zero date.
struct CDatoRepresentativoParto {
    qint16 idParto = 0;
    QDate Fecha = registro::FechaCero();
    QDate Secado = registro::FechaCero();
    QDate FechaProximoParto = registro::FechaCero();
    QDate FechaSalida = registro::FechaCero();
};
