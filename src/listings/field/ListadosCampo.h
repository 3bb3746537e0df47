#pragma once

#include "listings/pages/MarcoListado.h"

#include <optional>

namespace db {
class Connection;
}

// The field, economic and biological-asset listings of the listing road:
// each code's page as a descriptor of the common frame, its title, writer's
// name and columns read from the code's row, and their writers.
namespace basListados::campo {

// The page of a code as Personalizado stands: 25 (paddock labours), 96,
// 102, 103, 104 (pasture analyses), 101 (collar fixes), 77, 78 (rain,
// animated-chart data), 85 to 90, 97, 98 (biological assets), 27
// (supplementation), 28, 29 (income, expenses), 30 (valuation), 31, 32
// (supply entries and issues). Nothing for other codes.
//
// The alternate identification ("Ident. Alterna") is a column of its own,
// shown only while MostrarIdentAlterna is on and the rows carry
// NombreAlterno; the sort and chart indexes after it count it, as the page
// script addresses cells by position. Otherwise NombreAlterno is left off
// the rows and the totals.
std::optional<DescriptorListado> DescriptorCampo(db::Connection& c, int codigo);

// The writer of a code: the page into Informe.htm (25 first rebuilds the
// work tables without idlabor). False after a failure, told to the user.
bool ListadoCampo(int codigo);

// Registers the writers of these codes (and 26) with the listing road.
void RegistrarEscritoresCampo();

}  // namespace basListados::campo
