#pragma once

#include "simulators/PaginaModelo.h"

#include <QString>

#include <optional>

// Single page fields read as numbers and percentage fields capped, for the
// ration and mineral pages.
namespace basSimuladores {

// The whole text a number ("10,5", "1.234,5", "1,234.5"); 0 for the empty text;
// nullopt for anything else and for a field the page lacks, so the
// statement that reads it is skipped.
std::optional<double> LeerNumero(const PaginaModelo& pagina, const QString& id);
// LeerNumero divided by 100, not capped.
std::optional<double> LeerFraccion(const PaginaModelo& pagina, const QString& id);
// "100" when the text is a number strictly above 100; anything else (the
// empty text, letters, 100 itself) is left as typed.
void LimitarPorcentaje(PaginaModelo& pagina, const QString& id);

// The whole text a number, where the pages' own zero text "." counts as 0
// so a result written as "." takes part in the next step; nullopt for the
// empty text and anything else.
std::optional<double> LeerResultado(const PaginaModelo& pagina, const QString& id);

}  // namespace basSimuladores
