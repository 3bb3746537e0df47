#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace db {
class Connection;
}

// The animal lists behind the herd-monitor charts: the rows the monitors
// left in Personalizado, read per list kind, and the page that lists them
// with the totals of their numeric columns.
namespace basListados::inline paginas {
namespace ListasAnimalesGrafico {

enum class Lista { Palpacion, Mastitis, Reproduccion, Produccion, Poblacion, Peso };

// The list of a chart window's kind: the general window's 0 and 1, the
// scatter window's 1 to 4; false for a kind without a list.
bool ListaDe(bool xy, int tipo, Lista* lista);
// The list's own procedure name, under which its failures are told.
QString Procedimiento(Lista lista);

using Tabla = std::vector<QStringList>;

// The list's columns of Personalizado, as texts, in the list's order
// (column 0 the animal's number, 1 its name).
Tabla Cargar(db::Connection& c, Lista lista);

struct Estadisticas {
    int datos = 0;  // numeric cells
    double suma = 0, maximo = 0, minimo = 0, mediana = 0;
};

// Sorts the values and gives their maximum, minimum and median.
Estadisticas CalcularEstadisticas(std::vector<double> valores);

// The whole page (head, animal rows, totals) of a list; `actualizacion` is
// the last change of the animals that the head shows.
QString Pagina(db::Connection& c, Lista lista, const Tabla& datos, const QDate& actualizacion);

// Writes the page over Informe.htm; false with the reason when the file
// cannot be written. A head that cannot be read throws db::Error. `paso`
// follows the list's steps: 2 the head, 1 the page file.
bool Escribir(db::Connection& c, Lista lista, const Tabla& datos, QString* ruta, QString* error, int* paso = nullptr);

}  // namespace ListasAnimalesGrafico
}  // namespace basListados::paginas
