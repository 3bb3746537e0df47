#pragma once

#include <QString>

#include <vector>

// Program-wide procedures of the basDatos module. The module is split across
// files: basDatosUtil.cpp holds the helpers that need no database or window;
// the database procedures live beside the data layer.
namespace basDatos {

// A text fit for a photo file name: each of : ; < = > ? [ ] \ / * " ' _ |
// becomes "_"; everything else keeps its place.
QString strNombreFoto(const QString& texto);

// True when the text is not empty and holds only the digits 0-9 and points.
bool valNumero(const QString& texto);

// Drops every CR LF pair; a remaining 15-character code with no blank comes
// back as the first 3 characters, a blank and the last 12.
QString FormatearCodigoChip(const QString& texto);

// Sorts positions 0..cantidad-1 ascending in place, equal values keeping their
// order; cantidad 0 leaves the array as it is. A count beyond the array goes to
// the handler (subscript out of range) under "OrdenarArreglo"/"basDatos": go on
// sorts what there is, leave keeps the array untouched.
void OrdenarArreglo(std::vector<double>& arreglo, int cantidad);

// The date rule of the active control's normalising: a text that reads as a
// date after 1 January 1980 comes back in the short date form (dd/MM/yyyy);
// any other text comes back as it is.
QString NormalizarFechaTexto(const QString& texto);

}  // namespace basDatos
