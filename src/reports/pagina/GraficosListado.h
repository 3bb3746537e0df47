#pragma once

#include "core/ui/ChartControl.h"
#include "core/ui/IHTMLDocument.h"

#include <QStringList>

// The column charts of a listing page: how often each value of a column of
// the data tables occurs, and a value table's column row by row. Both are
// bars over categories; the page is read a whole column at a time.
namespace pagina {

// The number a text's leading characters spell (blanks skipped wherever
// they stand, "." as the decimal point, an optional exponent); 0 when it
// does not begin with one. "1,250,000" so reads 1.
double NumeroDelante(const QString& texto);

// Counts the texts of a column into categories in ascending order: by
// character codes for "Cadena", else by leading number, where texts of the
// same number share the category of the first one met.
struct Categoria {
    QString dato;
    qint32 ocurrencias = 0;
};
QList<Categoria> ContarOcurrencias(const QStringList& textos, const QString& tipoDato);

// The chart content over the categories (Y "Ocurrencias").
void LlenarOcurrencias(ContenidoGrafico& g, const QList<Categoria>& categorias, const QString& encabezado);
// The value chart over rows of (label, value text) (Y "Valores"): page
// order, nothing merged, 1 per row for "Cadena".
void LlenarValores(ContenidoGrafico& g, const QList<QStringList>& filas, const QString& encabezado,
                   const QString& tipoDato);

// Both read from the page: every body row of "tablaDatos1", "tablaDatos2"…
// for the occurrences, the rows after the heading of "tablaValores<n>" for
// the values.
void GraficoOcurrencias(const IHTMLDocument& pagina, int columna, const QString& encabezado,
                        const QString& tipoDato, ContenidoGrafico& g);
void GraficoValores(const IHTMLDocument& pagina, int columna, const QString& encabezado,
                    const QString& tipoDato, ContenidoGrafico& g);

}  // namespace pagina
