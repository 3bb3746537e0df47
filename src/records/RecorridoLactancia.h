#pragma once

#include <QDate>

#include <vector>

// The litres of one lactation from its milk recordings, by the trapezoid
// rule: each recording after the first adds the days since the one before
// times the mean of the two. The lactation figure of the animal record and
// the ended lactations of the milk reports walk the same way; they differ in
// the day the 305 days count from and in one extra day on the first segment.
namespace RecorridoLactancia {

struct Control {
    QDate fecha;
    double litros = 0;
};

struct Opciones {
    // Day 0 of the 305 days (the calving, or the first milking).
    QDate ancla;
    // The first segment counts both of its end days (the record's figure);
    // without it a lone recording gives 0 litres.
    bool diaExtraPrimerTramo = false;
};

struct Resultado {
    double litros = 0;
    double litros305 = 0;
};

// `controles` in date order. The 305-day litres equal the litres while no
// recording lies past day 305; at the first one past it they take the
// litres up to the recording before, plus (day 305 − that recording's day −
// 1) × the mean of the two, and stop. When even the first recording lies
// past day 305 they are the whole lactation's litres.
Resultado Recorrer(const std::vector<Control>& controles, const Opciones& opciones);

}  // namespace RecorridoLactancia
