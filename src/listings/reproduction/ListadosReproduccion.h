#pragma once

#include "listings/pages/MarcoListado.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// The reproduction, lactation, weight, health and fattening listings of the
// listing road (codes 10-24, 34, 46, 47, 62, 63, 66, 83, 84, 95): each page
// is its code's declared row, and the tables their family builds (10, 15,
// 16, 20, 21, 22, 34).
namespace basListados::reproduccion {

// The length of a ewe's heat cycle in days, which no setting holds: the
// expected heats of listing 10 and of the calendar step by it.
inline constexpr int kDiasCicloCelo = 17;
// Heats are foreseen only for a female seen in heat or served within this
// many cycles; after that the prediction says nothing.
inline constexpr int kCiclosPrevistos = 3;

// The page of a code of the family (its declared row laid out by the
// common page frame) as the frame's descriptor; nothing for other codes.
std::optional<DescriptorListado> DescriptorReproduccion(int codigo);

// The page query of listing 10 over its table: Animal, Nombre,
// NumUltimoParto, the last heat or service and the next heat ("d/mm/yyyy").
QString ConsultaProximosCalores();
// The table of listing 10 (Personalizado, no totals): the present females
// not pregnant, seen in heat or served within kCiclosPrevistos cycles of the
// projection date, with their next heat on or after it (ISO dates). Built
// as a table so that the selection and the criteria narrow it as they do
// every listing's. False after a reported failure.
bool TablaProximosCalores(const std::shared_ptr<db::Connection>& c);

// The writers: the code's page into Informe.htm. False after a failure,
// which the user has been told of.
bool EscribirListadoReproduccion(int codigo);

// The tables of listings 20, 21 and 34, each dropped, created and filled in
// one transaction (Personalizado and Totales; 34 Personalizado only).
// Throw nothing; false after a reported failure.
bool TablaPesajes(const std::shared_ptr<db::Connection>& c);
bool TablaPreventiva(const std::shared_ptr<db::Connection>& c);
bool TablaCalendario(const std::shared_ptr<db::Connection>& c);
// The tables of listings 15 and 16 (Personalizado and Totales), from the
// lactations' temporary views; false after a reported failure.
bool TablaLactancias(const std::shared_ptr<db::Connection>& c, int codigo);

// Registers the writers and table builders of these codes with the road.
void RegistrarEscritoresReproduccion();

}  // namespace basListados::reproduccion
