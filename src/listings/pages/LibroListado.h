#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace db {
class Connection;
}

// The custom listing sent to a workbook instead of the listing window.
namespace basListados::inline paginas {

// A table written below the rows: its heading, the column names, then its
// rows (a number goes in as a number, a null leaves its cell empty).
struct TablaLibro {
    QString titulo;
    QStringList columnas;
    QList<QVariantList> filas;
};

// What the export writes besides the rows.
struct CabeceraLibro {
    QDate actualizacion;  // last change of the animals
    QDate impresion;      // today
    QDate proyeccion;
    QString titulo = QStringLiteral("LISTADO PERSONALIZADO");  // cell A1
    QList<TablaLibro> tablas{};  // below the rows, each a row apart
};

// Writes the rows of Personalizado into the workbook at `ruta`, written anew
// with the worksheet "Hoja1" (ExcelPersonalizado): the title and header on
// rows 1 to 8, then from row 10 a block per group (`grupos`: the grouping
// columns, Personalizado's columns 1 to g, in order; their values as
// headings), each with the column names and its rows, then the heading's
// tables. Rows are ordered by the grouping columns, then by `orden`. The
// file is replaced only once the workbook is complete. False with `error`
// set after a failure; the file is then as it was. `paso`, when given,
// follows the export's steps (1 the workbook, 4 the farm's names, 9 the
// rows' query, 10 the blocks, 11 the save), so a failure tells its step.
bool ExcelPersonalizado(db::Connection& c, const QString& ruta, const QStringList& grupos,
                        const QStringList& orden, const CabeceraLibro& cabecera, QString* error = nullptr,
                        int* paso = nullptr);

// Writes an empty workbook with the worksheet "Hoja1".
bool CrearLibroVacio(const QString& ruta, QString* error = nullptr);

}  // namespace basListados::paginas
