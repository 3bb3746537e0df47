#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace db {
class Connection;
}

// One animal's valuation history: its monthly rows and the curve of its
// value against its age. No screen.
namespace HistorialValor {

struct Cierre {
    QDate fecha;  // the valued month's last day
    double valor = 0;
};

struct Punto {
    QString edad;  // the age text at the sample date
    double valor = 0;
};

// The animal's valued months in date order. Throws db::Error.
QList<Cierre> Cierres(db::Connection& c, qint64 idAnimal);

// At most ten points: one per row for one row, one a day over a span of up
// to 9 days, else ten dates spread evenly from the first closing to the
// last; each valued on the straight line between the closings around it.
// None without a birth date.
QList<Punto> Puntos(const QDate& nacimiento, const QList<Cierre>& cierres);

// The entry value, and the exit value once the animal has left: plain
// number text, empty when not above 0. Throws db::Error.
struct Valores {
    QString entrada;
    std::optional<QString> salida;  // none while the animal is on the farm
    QDate nacimiento;
};
Valores ValoresAnimal(db::Connection& c, qint64 idAnimal);

// The grid's order for a heading ("Año" and "Mes" both give year, month).
QString OrdenPorTitulo(const QString& titulo);

}  // namespace HistorialValor
