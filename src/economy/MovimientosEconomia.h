#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace db {
class Connection;
}

// The logic of the income and expense windows: the queries of their grid,
// the row check and the lists they offer. No screen.
namespace MovimientosEconomia {

// The grid's columns, in the query's order.
enum Columna { kFecha = 0, kActividad, kConcepto, kDetalle, kValor, kIngreso, kIDRubro, kIDTransaccion };

enum class Modo {
    Apertura,   // the last calendar month up to today
    Adicionar,  // rows after today: normally none, ready for new ones
    Consultas,  // every row, narrowed by the chosen month and year
};

struct Filtro {
    bool ingreso = false;
    Modo modo = Modo::Apertura;
    std::optional<int> mes, anio;  // apply in every mode but the opening
    QDate hoy;
};

struct Consulta {
    QString sql;
    QVariantList params;
};

// The rows of the window's kind for the mode, month and year.
Consulta Movimientos(const Filtro& f);
// The rows sorted by the column headed `titulo` ("Fecha", "IDActividad",
// "Concepto", "Detalle" or "Valor"; any other heading keeps no order): the
// last month's rows while adding, else every row of the kind.
Consulta Ordenada(bool ingreso, bool adicionar, const QString& titulo, const QDate& hoy);

// The first failed check of a changed row, with the column it sends the
// cursor to; none when the row may be written. The date is the cell's value
// or its typed text; the activity and concept their shown texts; the value
// the cell's value or text.
struct Rechazo {
    int columna = 0;
    QString mensaje;
};
std::optional<Rechazo> ValidaRegistro(const QVariant& fecha, const QString& actividad, const QString& concepto,
                                      const QVariant& valor, const QDate& hoy);

// Every year that holds a movement of either kind, newest first.
QList<int> Anios(db::Connection& c);
// Every activity, active or not: (IDActividad, Descripcion).
QList<QPair<qint64, QString>> Actividades(db::Connection& c);
// The activity's items of the kind, by description: (IDRubro, Descripcion).
QList<QPair<qint64, QString>> Conceptos(db::Connection& c, qint64 idActividad, bool ingreso);

// "Ene" to "Dic".
QString AbreviaturaMes(int mes);

}  // namespace MovimientosEconomia
