#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

namespace db {
class Connection;
}

// The custom listing sent to a workbook instead of the listing window.
namespace basListados::inline paginas {

// What the export writes besides the rows.
struct CabeceraLibro {
    QDate actualizacion;  // last change of the animals
    QDate impresion;      // today
    QDate proyeccion;
};

// Writes the rows of Personalizado into the workbook at `ruta`, written anew
// with the worksheet "Hoja1" (ExcelPersonalizado): the title and header on
// rows 1 to 8, then from row 10 a block per group (`grupos`: the grouping
// columns, Personalizado's columns 1 to g, in order; their values as
// headings), each with the column names and its rows. Rows are ordered by
// the grouping columns, then by `orden`. The file is replaced only once the
// workbook is complete. False with `error` set after a failure; the file
// is then as it was.
bool ExcelPersonalizado(db::Connection& c, const QString& ruta, const QStringList& grupos,
                        const QStringList& orden, const CabeceraLibro& cabecera, QString* error = nullptr);

// Writes an empty workbook with the worksheet "Hoja1".
bool CrearLibroVacio(const QString& ruta, QString* error = nullptr);

}  // namespace basListados::paginas
