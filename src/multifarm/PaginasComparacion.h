#pragma once

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

// The comparison pages by time: one family of the group's results in
// MultifincaUltimo, one row per indicator and one column per month of the
// compared year, as medians or as sums. The row ids ("Fila" + n), the
// header row "Desde" and the chart cells serve the main window's page
// events.
namespace PaginasComparacion {

enum class Familia { Poblacion, Reproduccion, Leche, Carne };

// A cell in the pattern "#.#": 12 "12.", 0 ".", 0.5 ".5", 12.34 "12.3";
// an empty text or one that does not read as a number "-".
QString Celda(const QString& valor);

// The cut-off date of the comparison: "dfdfFechaCorte" read as a date,
// `hoy` when it does not read as one.
QDate FechaCorte(db::Connection& c, const QDate& hoy);

// The part every page shares, up to the family's title row. Throws
// db::Error; with `atrapar` each read goes to the central handler instead.
QString EncabezaWebMultifin(db::Connection& c, const QString& titulo, bool medianas, const QDate& hoy,
                            bool atrapar = false);

// The whole page of a family. Throws db::Error.
QString Pagina(db::Connection& c, Familia familia, bool medianas, const QDate& hoy);

// The family's page written over `ruta`. A failed read goes to the central
// handler under the family's routine; after leaving, the page holds what was
// written so far. False with `error` only when the file cannot be written.
bool Generar(db::Connection& c, Familia familia, bool medianas, const QDate& hoy, const QString& ruta,
             QString* error = nullptr);

}  // namespace PaginasComparacion
