#pragma once

#include "core/AtraparErrores.h"

#include <QDate>
#include <QString>

#include <functional>

namespace db {
class Connection;
}

// The semen store's pages: the entries or exits of a period (ListadoSemen)
// and every straw sire's straws at a cut-off date (ListadoSaldos), each
// computed in a few statements and written whole over the old page. Sires
// are named as the animal record names them.
namespace PaginasSemen {

inline const QString kEntradas = QStringLiteral("Semen Entradas");
inline const QString kSalidas = QStringLiteral("Semen Salidas");

// The movement page: entries for the kind "Semen Entradas", exits for any
// other; both dates included; only the sire named `reproductor` when it is
// not empty. Throws db::Error.
QString ListadoSemen(db::Connection& c, const QString& tipo, const QDate& inicio, const QDate& fin,
                     const QString& reproductor);
// The balance page at `corte`: each straw sire's latest count on or before
// it with its entries and exits since (all of them without a count), by
// name, and the totals. Throws db::Error.
QString ListadoSaldos(db::Connection& c, const QDate& corte);

// Where the pages go, in the program folder: "Semen EntradasSemen.htm",
// "Semen SalidasSemen.htm" (only these two, whatever the kind text) and
// "SaldosSemen.htm".
QString RutaMovimientos(const QString& tipo);
QString RutaSaldos();

// Computes and writes the page; false with `error` set when it could not be
// read or written (the old page stays). Without `error` the failure is
// thrown as a db::Error.
bool EscribirListadoSemen(db::Connection& c, const QString& tipo, const QDate& inicio, const QDate& fin,
                          const QString& reproductor, QString* error = nullptr);
bool EscribirListadoSaldos(db::Connection& c, const QDate& corte, QString* error = nullptr);

// A step of a page's run under its caller's trap: runs the statement and
// says how it ended (the read 3, the header 5, the file 4).
using Paso = std::function<FinPaso(int paso, const std::function<void()>& sentencia)>;

// The page run step by step under `paso`: gone on past its read, the page
// has no rows; left at its header, the page is written empty. True when a
// page was written for the caller to show; false when the run was left at
// its read or the file was not written (the old page stays).
bool EscribirMovimientos(db::Connection& c, const QString& tipo, const QDate& inicio, const QDate& fin,
                         const QString& reproductor, const Paso& paso);
bool EscribirSaldos(db::Connection& c, const QDate& corte, const Paso& paso);

}  // namespace PaginasSemen
