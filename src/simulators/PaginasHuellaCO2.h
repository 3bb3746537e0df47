#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The herd CO2 balance sheets as pages: a fixed table laid out like a
// published spreadsheet, whose boxes (a caption cell above a value cell
// holding a text input) form the tree of the balance and whose empty cells
// draw its lines with their borders. One writer lays out the three sheets
// from a box table and the line cells of each.
namespace PaginasHuellaCO2 {

// One box of a sheet. Rows and columns count from 1; the value cell stands
// in the row below the caption and spans the same columns.
struct Caja {
    QString rotulo;
    QString id;
    bool resultado;   // computed: read-only and grey
    QString inicial;  // the value written
    int fila;         // the caption's row
    int desde, hasta; // the columns both cells span
    int clase;        // the value cell's class
    QString ancho;    // how the input fills its cell
};

// The boxes of the sheet of that kind (HuellaCO2's kinds), top of the tree
// first; empty for another kind.
std::vector<Caja> Cajas(const QString& tipo);

// The save button of the sheet.
QString Boton(const QString& tipo);

// The page's lines; empty for another kind.
QStringList Pagina(const QString& tipo);

}  // namespace PaginasHuellaCO2
