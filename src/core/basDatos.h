#pragma once

#include <QDate>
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

// ---- Database procedures (basDatos.cpp), on the open farm.

// The expected calving of a pregnancy check: fecha - dias + DiasGestacion.
// An unset or non-numeric DiasGestacion goes to the handler (13) and gives
// an invalid date.
QDate CalculaFechaParto(const QDate& fecha, int dias);

// The serial speed of the reader and the scale (VelocidadSensor,
// VelocidadBascula). A speed taken as none stores 9600 (updating the row,
// or adding it when missing) and answers 9600. The stored text is read as a
// whole number, halves to even; a text that is no number (blanks alone too)
// throws db::Error 13.
//   NoPositiva: none unless above 0 (the parameters tab shows a speed of
//     its list, 9600 for any other).
//   VaciaOCero: none only when missing, empty or 0; the device windows open
//     the port with any other stored speed and leave the setting as it is.
enum class VelocidadFaltante { NoPositiva, VaciaOCero };
long LeerVelocidadSensor(VelocidadFaltante regla = VelocidadFaltante::NoPositiva);
long LeerVelocidadBascula(VelocidadFaltante regla = VelocidadFaltante::NoPositiva);

// Animals on the farm today: not straws, entered on or before today, not
// gone before today. As text.
QString ContarAnimalesEnFinca();

// Loads the multi-farm site address from ParametrosVarios.URLMultifinca of
// the template file of the program folder; missing or empty gives the
// installed default (setting Multifinca/URLPorDefecto).
void CargarURLMultifinca();
QString URLMultifinca();

// Deletes the animal's TransferenciaEmbriones rows, each with its
// tombstone, in one transaction. False after a failure.
bool EliminarTransferenciaEmbrion(long idAnimal);

}  // namespace basDatos
