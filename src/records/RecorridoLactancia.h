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
    int segundos = 0;  // its time of day, read only with Opciones::conHora
};

struct Opciones {
    // Day 0 of the 305 days (the calving, or the first milking).
    QDate ancla;
    // The first segment counts both of its end days (the record's figure);
    // without it a lone recording gives 0 litres.
    bool diaExtraPrimerTramo = false;
    // When even the first recording lies past day 305 nothing is known of
    // the first 305 days: 0 (the record's figure), or else the whole
    // lactation's litres.
    enum class SinDatos305 { TodaLaLactancia, Cero };
    SinDatos305 sinDatos305 = SinDatos305::TodaLaLactancia;
    // A recording's litres held in single precision once read, and each
    // mean of two rounded to it (the sum stays double): the milk series'.
    bool simple = false;
    // The milk reports' ended lactations: the days between two recordings
    // are their moments' difference (a fraction when either carries a time
    // of day) and a recording's day of lactation that difference from the
    // anchor's moment rounded to a whole day, a half to the even one.
    bool conHora = false;
    int segundosAncla = 0;  // the anchor's time of day, with conHora
};

struct Resultado {
    double litros = 0;
    double litros305 = 0;
};

// `controles` in date order. The 305-day litres equal the litres while no
// recording lies past day 305; at the first one past it they take the
// litres up to the recording before, plus (day 305 − that recording's day −
// 1) × the mean of the two, and stop. When even the first recording lies
// past day 305 they are what Opciones::sinDatos305 says.
Resultado Recorrer(const std::vector<Control>& controles, const Opciones& opciones);

}  // namespace RecorridoLactancia
