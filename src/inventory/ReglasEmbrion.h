#pragma once

#include "inventory/ReglasKardex.h"

#include <QDate>
#include <QString>

#include <optional>

namespace db {
class Connection;
}

// The embryo ledger's rules. A row stands for one embryo, so the ledger adds
// values and counts rows. Closing: the first day of the month of the latest
// embryo count of any embryo; before any count nothing is closed.
namespace ReglasEmbrion {

QDate FechaCierre(db::Connection& c);
// An empty date is open; a text that is no date is closed.
bool EsModificable(db::Connection& c, const QString& fecha);

// The embryo's latest count day on or before `dia`.
std::optional<QDate> FechaInventario(db::Connection& c, qint64 idEmbrion, const QDate& dia);
// Values and rows of the counts of that day; of the entries from it (or from
// the start, without a count) through `dia`.
ParKardex ParInventario(db::Connection& c, qint64 idEmbrion, const QDate& dia);
ParKardex ParEntradas(db::Connection& c, qint64 idEmbrion, const QDate& dia);
// (Counts' + entries' values) over their rows, two decimals; 0 without rows.
double ValorPonderado(db::Connection& c, qint64 idEmbrion, const QDate& dia);

// Settings switch: EmbrionesEnKardex exactly "SI", read at every call.
bool EmbrionesEnKardexActivo(db::Connection& c);

// The checks every embryo count, entry and exit makes first: the embryo, its
// supplies row (`filaKardex` names it: "la entrada de kárdex"), the date and
// a value above zero; the messages, one a line, or empty when all pass.
QString ValidarFila(qint64 idEmbrion, qint64 idKardex, const QString& filaKardex, const QString& fecha, double valor);

// The checks of a row the ledger's grids save (its owner's refusal): the
// embryo, a date not after today and, when `conValor`, a value above zero.
// The messages, one a line, or empty when all pass.
QString RevisarFilaGrilla(const QVariant& idEmbrion, const QVariant& fecha, const QVariant& valor, bool conValor);

}  // namespace ReglasEmbrion
