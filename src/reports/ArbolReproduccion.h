#pragma once

#include "core/Progreso.h"
#include "reports/PoblacionPorTiempo.h"
#include "reports/SeleccionInformes.h"
#include "reports/TablaIndicadores.h"

#include <QDate>

#include <memory>

struct ParametrosInforme;

namespace db {
class Connection;
}

// The figures of the reproduction analysis tree for the interval of
// FechasListados (Inicial to Final), of the animals the report filter keeps:
// rows 99 to 116 as the reproduction reports compute them for one column
// (99, 100, 101, 103, 106, 112 to 116), and the female-years, adult (row
// 151) and growing of breeding age (row 152). Column 1 of InformePorTiempo
// holds them; no other cell changes.
namespace ArbolReproduccion {

inline constexpr int kFilas[] = {99, 100, 101, 103, 106, 112, 113, 114, 115, 116, 151, 152};

// Female-years: a female's days inside her selection windows, each day
// once, within the period, divided by 365 and rounded down. An adult day
// comes on or after her first dated calving; a growing day from her breeding
// start (birth plus the largest maximum age of "Hembra Crecimiento II", × 30.416
// days rounded down) until the day before that calving. A span that reaches
// the period's last day counts it; a female without a birth date has no
// growing days.
struct DiasHembras {
    qint64 adultas = 0;
    qint64 crecimiento = 0;
};

// The twelve figures into column 1 of a table of rows 99 to 152 (the state's
// NumeroPeriodos becomes 0 and FechaFinalInforme the interval's last day, as
// the tree's dialog leaves them). `forma` says which animals count; the
// selection tables are written from the criteria's windows either way.
// With `procedimiento` (the tree's own run, or the self-diagnosis's
// calculator under its `modulo`; "basInformes" without one), a maiden
// conception without a birth date goes to the central handler under it.
// Under `lecturas` (the tree's own run, module basInformes) each read of a
// source of the run (the interval, the heats and services, the conceptions,
// the growth age limit) is a statement of that trap, asked alone: retry
// reads it again, going on takes it as no rows, leaving ends the run.
// Throws db::Error.
TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                          const Progreso& progreso = {}, PoblacionPorTiempo::Medidas* medidas = nullptr,
                          DiasHembras* dias = nullptr,
                          SeleccionInformes::Forma forma = SeleccionInformes::Forma::Ventanas,
                          const QString& procedimiento = {}, const QString& modulo = {},
                          const QString& lecturas = {});

// Calcular and the twelve cells stored, under the tree's trap
// "ArbolReproduccion": each read and the store asked alone, any other
// failure ends the run (thrown on as 3021, told once). Throws db::Error.
TablaIndicadores Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                         const Progreso& progreso = {}, PoblacionPorTiempo::Medidas* medidas = nullptr);

}  // namespace ArbolReproduccion
