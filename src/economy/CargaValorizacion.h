#pragma once

#include "capture/import/CargaElectronica.h"

#include <QDate>

// The value tables loaded from a spreadsheet or a comma-separated file: one
// ParamValor row (through cValor) per data row, for one sex; a row that
// cannot be read or stored gets its line in the import log.
namespace CargaValorizacion {

// The mapping's problems, in order: the same column in two lists (other
// than the marker), no sex chosen.
QStringList ValidarDatos(const QStringList& textosCombos, bool sexoElegido);

// One row: the age rounded to whole months (halves to even), the value to
// four decimals. False, with its log line, when either is no number or
// the row could not be stored.
bool SalvarValorizacion(const QString& edad, const QString& valor, const QString& fecha, bool hembra,
                        importacion::Bitacora& log);

// The whole file in one transaction. A column 0 is not carried; without a
// date column every row takes `fecha`.
importacion::ResultadoCarga Cargar(const std::shared_ptr<db::Connection>& c, const importacion::ArchivoLeido& a,
                                   int filaEncabezado, int colEdad, int colValor, int colFecha, const QDate& fecha,
                                   bool hembra, const importacion::Progreso& progreso = {});

}  // namespace CargaValorizacion
