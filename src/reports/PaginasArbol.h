#pragma once

#include "reports/PaginaArbol.h"

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// The analysis-tree pages. Each page has a pure writer (its lines from the
// data it reads) and a printer that reads the farm file and writes the page
// through a temporary file renamed over `ruta`; a printer answers false
// with `error` set when the page cannot be written, and the old page stays.
// A row it cannot read throws db::Error: the writer's trap tells that read.
namespace PaginasArbol {

// Milk: rows 151 to 157 and 163; the period, its length and the dry
// females (whole part of 151 minus whole part of 152).
inline const std::vector<int> kFilasLeche{151, 152, 153, 154, 155, 156, 157, 163};
QStringList PaginaLeche(const PaginaArbol::Datos& d);
bool ImprimirArbolProduccionLeche(db::Connection& c, const QString& ruta, QString* error = nullptr);

// Meat: rows 23, 26, 29, 101, 114, 151, 152, 175 to 177, each by its whole
// part (an empty row is told, then counts 0), and the tree's ratios drawn
// from them.
inline const std::vector<int> kFilasCarne{23, 26, 29, 101, 114, 151, 152, 175, 176, 177};
QStringList PaginaCarne(const PaginaArbol::Datos& d);
bool ImprimirArbolProduccionCarne(db::Connection& c, const QString& ruta, QString* error = nullptr);

// Population dynamics: rows 12, 13, 61, 64, 67, 101, 151, 152 by their
// whole parts (an empty row is told, then counts 0) and the replacement
// and cull rates over row 151.
inline const std::vector<int> kFilasPoblacion{12, 13, 61, 64, 67, 101, 151, 152};
QStringList PaginaPoblacion(const PaginaArbol::Datos& d);
bool ImprimirDinamicaPoblacional(db::Connection& c, const QString& ruta, QString* error = nullptr);

// Reproduction: rows 99 to 116 and 151, 152 of the reproduction tree, the
// apt age (the largest maximum age of "Hembra Crecimiento II", whole
// months) and the ratios drawn from them.
inline const std::vector<int> kFilasReproduccion{99, 100, 101, 103, 106, 112, 113, 114, 115, 116, 151, 152};
QStringList PaginaReproduccion(const PaginaArbol::Datos& d, int edadApta);
bool ImprimirArbolReproduccion(db::Connection& c, const QString& ruta, QString* error = nullptr);

}  // namespace PaginasArbol
