#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace db {
class Connection;
}

// The checks of the three supplies movement windows (entries, stock counts,
// exits) on a snapshot of one grid row, without a screen: the date range at
// the top of each window, the check of a changed cell, the check of a row
// before it is written, the stock shown beside an exit and its value. The
// windows show what these answer; the owners write the rows.
namespace ReglasVentanaKardex {

enum class Ventana { Entradas, Inventario, Salidas };

// ---- Date range ------------------------------------------------------------

// The range after its check: either it is good (recargar) or one date was
// corrected and `mensaje` says why; a correction does not reload.
struct Rango {
    QDate desde;
    QDate hasta;
    QString mensaje;
    bool recargar = false;
};
Rango RevisarRango(Ventana v, const QDate& desde, const QDate& hasta, const QDate& hoy);

// One calendar month back: the same day, or that month's last day.
QDate MesAntes(const QDate& dia);

// ---- A changed cell ----------------------------------------------------------

// What a cell check needs of the row: the stored row's key (0 for a new
// row), the column's source field and the value being typed.
struct Celda {
    qint64 idFila = 0;
    QString campo;
    QVariant valor;
};
// The refusal lines ("\r\n" after each), empty when the change may stand.
// A stored row of a closed month is refused alone; the login line is the
// window's (it asks through a dialog).
QString RevisarCelda(db::Connection& c, Ventana v, const Celda& celda);

// ---- A row before it is written ----------------------------------------------

struct Fila {
    qint64 idFila = 0;      // the stored row's key, 0 for a new row
    QString fechaTexto;     // as shown
    QVariant fecha;         // as held
    QString elementoTexto;  // the item's description as shown
    qint64 idElemento = 0;
    QString cantidadTexto;
    QVariant cantidad;
    QVariant motivo;  // exits: reason and account
    QVariant cuenta;
};
struct Rechazo {
    QString lineas;    // "\r\n" after each; empty when the row may be written
    int columna = -1;  // where the cursor goes
    bool valida() const { return lineas.isEmpty(); }
};
// Entries and counts: the first of date, item, quantity. Exits: date or
// item alone; else quantity, reason, account, an item change of a row a
// semen exit mirrors, and the stock on the row's day (the row's own stored
// exit given back), all together.
Rechazo RevisarFila(db::Connection& c, Ventana v, const Fila& f);

// The quantity of a row: its text read by the number reader, or its value.
std::optional<double> Cantidad(const Fila& f);
std::optional<QDate> Dia(const QVariant& fecha, const QString& texto);

// ---- Figures -------------------------------------------------------------------

// "Cantidad Disponible: " and the item's own stock on the day as a whole
// number, halves to even.
QString TextoDisponible(db::Connection& c, qint64 idElemento, const QDate& dia);
// The label's text for a quantity already read: a whole number, halves to even.
QString TextoCantidadDisponible(double disponible);
// An exit's value: quantity times the weighted unit value on its day.
double ValorSalida(db::Connection& c, qint64 idElemento, const QDate& dia, double cantidad);

// The item whose text is `texto` (blanks trimmed, the farm's collation);
// 0 when there is none.
qint64 BuscarElemento(db::Connection& c, const QString& texto);

// Where a semen or embryo row names a supply row that may not go: the text
// to show, empty when it may.
QString RevisarEliminarEntrada(db::Connection& c, qint64 idEntradaKardex);
QString RevisarEliminarInventario(db::Connection& c, qint64 idInventarioKardex);

}  // namespace ReglasVentanaKardex
