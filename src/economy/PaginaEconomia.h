#pragma once

#include "economy/InformeEconomico.h"

#include <QString>

// The page of the general economic report, Economia.htm: expenses, income,
// the herd's value and the margins of an Informe, laid out as the main
// window's chart reads them (rows named "Economia General-...").
namespace PaginaEconomia {

// The whole page, lines ended by CR LF. Names are escaped; a subtotal or
// total cell is the unrounded sum rounded once.
QString General(const InformeEconomico::Informe& inf);

// The report by activity: one block per activity (its heading, expenses,
// income, inventories and margins), no chartable rows; an activity with
// no item of a kind says so in place of that table.
QString PorActividad(const InformeEconomico::Periodo& p, const std::vector<InformeEconomico::BloqueActividad>& bloques);

// <program folder>/Economia.htm.
QString RutaEconomia();

// Writes the general report's page through a temporary file renamed over
// `ruta`. False with `error` set after a failure; the old page then stays.
bool EscribirGeneral(const InformeEconomico::Informe& inf, const QString& ruta, QString* error = nullptr);
bool EscribirPorActividad(const InformeEconomico::Periodo& p,
                          const std::vector<InformeEconomico::BloqueActividad>& bloques, const QString& ruta,
                          QString* error = nullptr);

}  // namespace PaginaEconomia
