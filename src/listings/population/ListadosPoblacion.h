#pragma once

#include "listings/pages/MarcoListado.h"
#include "listings/pages/PaginaListado.h"

#include <optional>

// The population and inventory listings of the listing road: each code's
// page as a descriptor of the common frame, and their writers.
namespace basListados::poblacion {

// The page of a code: 1 and 80 (inventory), 3, 4, 5 (current adult
// females, growing females, males), 6, 7 (entries, exits), 8, 9 (open
// growing and adult females), 39, 40 (paddock transfers in and out), 41
// (present and non-present animals), 79 (milk market). Nothing for others.
std::optional<DescriptorListado> DescriptorPoblacion(int codigo);

// The sample-taking sheet (code 64) with its sampling data in the head.
DescriptorListado DescriptorTomaMuestras(const DatosMuestreo& datos);

// The writers (ListInventario, ListVigenteVacas, ...): the code's page into
// Informe.htm. False after a failure, which the user has been told of.
bool ListadoPoblacion(int codigo);
bool ListTomaMuestrasAnimales(const DatosMuestreo& datos);

// Registers the writers of these codes with the listing road.
void RegistrarEscritoresPoblacion();

}  // namespace basListados::poblacion
