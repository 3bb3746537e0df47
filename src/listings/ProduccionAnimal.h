#pragma once

#include <QDate>
#include <QHash>
#include <QString>

#include <vector>

namespace db {
class Connection;
}

// Production figures the listings print per animal, computed for the whole
// flock in one ordered read of each source.
namespace basListados {

// Daily weight gain in grams per day between each animal's last two
// weighings (GananciaDiariaPeso): the later weight rounded to a whole
// kilogram, "#,###"; "-" for an animal weighed once; every animal "0" when
// the farm holds fewer than two weighings; an empty text for a gain that
// rounds to 0 or two weighings on one day. Animals never weighed are absent.
QHash<qint32, QString> GananciasDiarias(db::Connection& c);

// The milk of a female's latest lactation begun before the cut-off date,
// counted to the cut-off or to the lactation's end (ProduccionLechera).
struct Leche {
    QString total = QStringLiteral("-");     // litres, "0"
    QString promedio = QStringLiteral("-");  // litres per day in milk, "0.00"; "-" for no day
    QString total305 = QStringLiteral("-");  // litres of the first 305 days, "0"
    QString dias = QStringLiteral("-");      // days in milk
};
// Every female with a lactation; males and animals without one are absent
// (their four figures are "-").
QHash<qint32, Leche> ProduccionesLecheras(db::Connection& c, const QDate& corte);
// The same for cut-off dates of their own, several per animal if need be:
// one set of figures per request, in order, from one read of each source.
struct PedidoLeche {
    qint32 animal = 0;
    QDate corte;
};
std::vector<Leche> ProduccionesLecheras(db::Connection& c, const std::vector<PedidoLeche>& pedidos);

}  // namespace basListados
