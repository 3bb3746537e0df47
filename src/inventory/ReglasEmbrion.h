#pragma once

#include <QString>
#include <QVariant>

namespace db {
class Connection;
}

// The embryo ledger's row checks and switch. Its stock, values and closing
// are the ledger template's (LibroEmbriones): a row stands for one embryo,
// so the ledger adds values and counts rows; closing is the first day of the
// month of the latest embryo count of any embryo.
namespace ReglasEmbrion {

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
