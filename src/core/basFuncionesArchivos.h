#pragma once

#include <QString>

#include <memory>

namespace db {
class Connection;
}

namespace basFunciones {

// Another farm file opened shared and writable with the farm key. Nothing,
// without a message, when the file is missing (3024), held exclusively
// elsewhere (3356) or keyed otherwise (3031); other failures go to the
// handler as "AbrirBaseDatos" and, unless retried, give nothing too.
std::shared_ptr<db::Connection> AbrirBaseDatosAccess(const QString& ruta);

// Asks where to write a workbook and copies the program folder's template
// workbook there; the path becomes the target of the next spreadsheet
// listing. Cancelling or a failed copy raises to the caller (53 when the
// template is missing, 75 when the copy cannot be written).
QString CrearLibroExcelDesdePlantilla();
// The copy alone, to a path already chosen (replaced when it exists).
QString CopiarPlantillaExcel(const QString& destino);
// The same copy for a listing command, asked in an open dialog (a new name
// taken as typed, an existing workbook replaced unasked): empty when the
// farmer cancels (told nothing) or leaves after a failed copy (the central
// handler told, under the command's `procedimiento`); going on past that
// failure gives the chosen name all the same.
QString ElegirLibroDesdePlantilla(const QString& procedimiento);

// The workbook the next spreadsheet listing writes into ("" when none).
QString& RutaLibroExcelDestino();

// Where a file dialog starts: where the farmer keeps his files, the folder
// of the last farm made or opened, else his documents folder. Never the
// program folder, which is hidden.
QString CarpetaDeArchivos();

}  // namespace basFunciones
