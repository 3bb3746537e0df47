#pragma once

#include "registry/CSeleccionIlvo.h"
#include "registry/ProductorIlvo.h"

#include <QString>

#include <functional>
#include <vector>

namespace db {
class Connection;
}

// The breed registry's three listings, pages of the listing road
// (Informe.htm): 59 the registration requests (the ticked check-list rows),
// 60 the inventory (the inventory view), 61 the evaluation for registration
// (Personalizado, copied from vw_SeleccionIlvoParaRegistro). Values are
// escaped; an empty one prints "&nbsp;".
namespace ListadosIlvo {

QString PaginaSolicitudes(db::Connection& c, const ProductorIlvo& p, const std::vector<CSeleccionIlvo::Fila>& filas);
QString PaginaInventario(db::Connection& c, const ProductorIlvo& p);
QString PaginaEvaluacion(db::Connection& c);

// "% Raza" as listing 61 prints it ("##.##"): 62.5, "50.", ".25".
QString FormatoPorcentaje(const QString& valor);

// The check-list's order that listing 59 follows (the field last sorted by).
void FijarOrden(const QString& campo);
QString Orden();

// Registers the writers of 59, 60 and 61 with the listing road; each loads
// the producer record first (ProductorIlvo::Compartido, completing it through
// `completar` when a value is missing).
void RegistrarEscritores(std::function<void()> completar);

}  // namespace ListadosIlvo
