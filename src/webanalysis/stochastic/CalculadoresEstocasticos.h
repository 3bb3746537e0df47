#pragma once

#include "core/Progreso.h"
#include "webanalysis/stochastic/EstadoEstocastico.h"

#include <QDate>
#include <QString>

#include <memory>

struct ParametrosInforme;

namespace db {
class Connection;
}

// The indicator set the stochastic service receives: the farm's stored
// parameters, the rates of four calculators over the analysis trees and
// seventeen values derived from both. Each calculator computes its rows of
// column 1 of InformePorTiempo through the landed tree (over the period of
// FechasListados and the report criteria of Filtro), stores them, leaves its
// siglas in the state and returns their upload rows. Each throws db::Error.
namespace basEstocastico {

// TD (exits and deaths of adult females) and TR (first calvings and entries
// of adult females) per whole adult-female year of row 151; a rate of 0, or
// one without any adult-female year, is the farm's parameter of that sigla.
QString CalcularIndicadoresPoblacion(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, EstadoEstocastico& s);

// PNAC (birth weight; without one the PNAC parameter to the nearest whole
// number, a half to even), EDES and GDES (weaning age and gain to weaning;
// without weanings their parameters), BDP (weaned young per calving, negative
// when more young left or died than came) and CRD (weaned young of the
// female-years).
QString CalcularIndicadoresProduccionCarne(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e,
                                           EstadoEstocastico& s);

// DS (median dry period), PPL (150-day yield, a half to even), DELT (daily
// fall from the 150- to the 180-day yield; 0 gives the DELT parameter) and
// IPHA (average adult females of row 151), with the events inside their
// windows when the state's flag says so (the population calculator sets it).
QString CalcularIndicadoresProduccionLeche(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e,
                                           EstadoEstocastico& s);

// PBVA and PHAA (first and later calvings per whole growing- and
// adult-female year, two decimals), PHA (all calvings per female year from
// the days) and IPBV (whole growing-female years).
QString CalcularIndicadoresReproduccion(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e,
                                        EstadoEstocastico& s);

// The seventeen derived rows (PER … IPHAI, CF, CFA) from the state, for a
// period of `inicio` to `fin`. DAA of exactly 365 leaves DAP and what
// follows from it at 0 and marks the state as having met errors.
QString FilasDerivadas(EstadoEstocastico& s, const QDate& inicio, const QDate& fin);

// The whole set for the period, framed as the JSON array the service
// takes: "[" and the rows without the first one's comma, "]" on the last
// line. The period goes into FechasListados when that table has no row.
// Progress 10, 20, 40, 60 and 80 (false from it cancels, db::Error 3059).
QString GenerarIndicadoresEstocastico(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e,
                                      EstadoEstocastico& s, const QDate& inicio, const QDate& fin,
                                      const Progreso& progreso = {});

}  // namespace basEstocastico
