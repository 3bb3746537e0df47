#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct FuentesMultifinca;
class PeriodosMultifinca;
class ValoresMultifinca;

// The indicator families of a multi-farm run. Each stores its keys for the
// twelve periods (1 to 12) from what the run read once; the run stores the
// whole-range rows ("_0") of every family first (Claves).
namespace FamiliasMultifinca {

enum class Familia {
    Poblacion,
    Leche,
    Lactancias,
    DesteteHembras,
    PesosHembras,
    DesteteMachos,
    PesosMachos,
    HembrasCrecimiento,
    HembrasAdultas,
    ServiciosPorConcepcion,
    MovimientosLactantes,
    AptitudServicio,
    Praderas,
};

// The family's key names, in the order stored.
QStringList Claves(Familia f);

// A family's rows of one period (1 to 12), stored when called: the
// production families read their sources once for the twelve periods and
// store them period by period.
using Escritor = std::function<void(int periodo)>;

// Herd structure on each period's last day (the population report's
// classes: 30-day months, adult female from her first calving, a male
// without the breeding mark an adult).
void Poblacion(const FuentesMultifinca& f, const PeriodosMultifinca& p, ValoresMultifinca& v);
// Ewes present and in milk (each female once per day), days in
// production, yields and the lactation-stage medians.
Escritor Leche(const FuentesMultifinca& f, const PeriodosMultifinca& p, ValoresMultifinca& v);
// Lactations ended by a drying-off in the period: length, dry days, total
// and 305-day litres (trapezoid between recordings).
Escritor Lactancias(const FuentesMultifinca& f, const PeriodosMultifinca& p, ValoresMultifinca& v);
// Median age and weight (the weighings 8 days either side) at weaning.
Escritor Destete(const FuentesMultifinca& f, const PeriodosMultifinca& p, ValoresMultifinca& v, bool hembras);
// Median weight at birth and at each age window.
Escritor Pesos(const FuentesMultifinca& f, const PeriodosMultifinca& p, ValoresMultifinca& v, bool hembras);

// The reproduction families are stored period by period too, each period
// in the order of its indicators, the category 5 age limit last.
// Growing females (no calving before the event): age at first service and
// at conception, fitness to conception, first calvings, gestation.
Escritor HembrasCrecimiento(const FuentesMultifinca& f, const PeriodosMultifinca& p, ValoresMultifinca& v);
// Adult females (a calving before the event): first, second and later
// services, intervals to conception, calvings, calving interval, gestation.
Escritor HembrasAdultas(const FuentesMultifinca& f, const PeriodosMultifinca& p, ValoresMultifinca& v);
// Services up to the day after each conception, growing and adult females.
Escritor ServiciosPorConcepcion(const FuentesMultifinca& f, const PeriodosMultifinca& p, ValoresMultifinca& v);
// Entries, exits and deaths of suckling animals (calendar-month ages).
Escritor MovimientosLactantes(const FuentesMultifinca& f, const PeriodosMultifinca& p, ValoresMultifinca& v);
// The category 5 age limit (no pair when the category has no row).
Escritor AptitudServicio(const FuentesMultifinca& f, ValoresMultifinca& v);
// The farm's pasture averages (every paddock, no selection); these keys
// have no whole-range row.
void Praderas(const FuentesMultifinca& f, const PeriodosMultifinca& p, ValoresMultifinca& v);
// The reminder contacts: "celMt" or "celEm" and the row's Control.
void Contactos(const FuentesMultifinca& f, ValoresMultifinca& v);

// The age window of a weighing (0 birth, 1..12 months, 13.. the even months
// 14 to 40); -1 for none.
int VentanaPeso(qint64 edad);
// The lactation-stage window of a recording d days after the calving before
// it (0 = day 1, 1..9 = days 30..270, 10 = day 305); -1 for none.
int VentanaLeche(double d);

}  // namespace FamiliasMultifinca
