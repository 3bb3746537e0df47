#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// The owner of MultifincaUltimo: the comparison group's last results, one
// row per name (value and sum), and the whole-range "_0" rows computed from
// the period rows. Rows are only updated by name, never added or removed
// here.
namespace ResultadosMultifinca {

// The value of a page element by name; nullopt when the page has none.
using Elemento = std::function<std::optional<QString>(const QString& nombre)>;

// One row as the comparison pages and trees read it.
struct Fila {
    QString nombre;
    QString valor;
    QVariant sumatoria;
    int orden = 0;
    QString descripcion;
};

// The results page: every row takes the element of its name (empty when
// missing) and the element of its name + "sum" (0 when missing or empty),
// then the medians and the sums of the "_0" rows, all in one transaction.
// `alAvanzar` runs before each row (the window repaints). Throws db::Error;
// on failure nothing is stored.
void GuardarResultados(const std::shared_ptr<db::Connection>& c, const Elemento& elemento,
                       const std::function<void()>& alAvanzar = {});

// The "_0" rows of every indicator from its period rows: Valor the median
// of the periods' Valor (the total for the two calving counts), Sumatoria
// the same over Sumatoria (the total for five counts). A failure goes to the
// central handler under the routine's name; retry runs it again.
void SacarMediana(const std::shared_ptr<db::Connection>& c);
void SacarSumatoria(const std::shared_ptr<db::Connection>& c);

// The median of figures (0 without any): the middle one, or the mean of the
// two middle ones.
double Mediana(std::vector<double> figuras);

// Every row in the table's order.
std::vector<Fila> Leer(db::Connection& c);
// The value of one name; nullopt when the row is missing.
std::optional<QString> Valor(db::Connection& c, const QString& nombre);

}  // namespace ResultadosMultifinca
