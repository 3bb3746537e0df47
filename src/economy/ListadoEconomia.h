#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <vector>

namespace db {
class Connection;
}

// The income or expense movements of a period, one row each, of the active
// activities, optionally of one activity and one item by their names, with
// their total: "Ingresos.htm" or "Egresos.htm".
namespace ListadoEconomia {

struct Filtro {
    QString tipo;  // "Ingresos" lists income; any other text, expenses
    QDate inicio, corte;  // both days included
    QString actividad, rubro;  // a description each; empty: all
    bool ingresos() const { return tipo == QLatin1String("Ingresos"); }
};

struct Movimiento {
    QDate fecha;
    QString actividad, rubro, detalle;
    QVariant valor;  // empty: an empty cell that counts 0
};

// In date order. Texts are bound, never spliced. Throws db::Error.
std::vector<Movimiento> Leer(db::Connection& c, const Filtro& f);

// The page, lines ended by CR LF, names escaped; the total is the unrounded
// sum rounded once.
QString Pagina(const Filtro& f, const std::vector<Movimiento>& filas);

// <program folder>/Ingresos.htm for income, else Egresos.htm.
QString Ruta(const Filtro& f);

// Reads and writes the page through a temporary file renamed over `ruta`;
// false with `error` set after a failure, the old page kept. Throws
// db::Error when the read fails.
bool Escribir(db::Connection& c, const Filtro& f, const QString& ruta, QString* error = nullptr);
// Writes the page of rows already read, as Escribir.
bool Escribir(const Filtro& f, const std::vector<Movimiento>& filas, const QString& ruta, QString* error = nullptr);

}  // namespace ListadoEconomia
