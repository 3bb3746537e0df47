#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

#include <optional>
#include <vector>

namespace db {
class Connection;
}

// Value and quantity summed over ledger rows; both 0 when nothing was summed.
struct ParKardex {
    double Valor = 0;
    double Cantidad = 0;
};

// The stock rules every supplies ledger record applies, on the caller's
// connection. A stock count is the opening stock of its day: an item's stock
// on a day is its latest count on or before it, plus its entries and minus
// its exits from that count's day through the day; with no count, all its
// rows up to the day. Reads throw db::Error; the record classes trap them.
namespace ReglasKardex {

// The three tables of a ledger kept by item: counts, entries and exits. The
// supplies ledger keys them by supply item, the semen ledger by straw sire,
// the embryo ledger by embryo, where a row stands for one embryo and the
// quantity of a set of rows is how many there are.
enum class Cierre {
    Insumos,   // the month of the latest supplies count (cns_InventarioKardexAnioMes)
    Conteos,   // the month of the ledger's own latest count
    Ninguno,   // no month closes
};
struct Libro {
    const char* inventario;
    const char* entradas;
    const char* salidas;
    const char* elemento;  // the item column
    const char* cantidad;  // the quantity of a set of rows, as SQL
    Cierre cierre;
};
inline constexpr Libro kKardex{"InventarioKardex", "EntradasKardex", "SalidasKardex",
                               "IDElemento",       "sum(Cantidad)",  Cierre::Insumos};
inline constexpr Libro kSemen{"InventarioSemen", "EntradasSemen", "SalidasSemen",
                              "IDElemento",      "sum(Cantidad)", Cierre::Ninguno};
inline constexpr Libro kEmbrion{"EmbrionKardexInventario", "EmbrionKardexEntrada", "EmbrionKardexSalida",
                                "IDEmbrion",               "count(Valor)",         Cierre::Conteos};

// The value and quantity a query sums (its first two columns, in that order,
// with `p` bound); a Null sum counts as 0.
ParKardex Sumar(db::Connection& c, const QString& sql, const QVariantList& p);

// The day of the item's latest count on or before `dia`, none without one.
std::optional<QDate> FechaInventario(db::Connection& c, qint64 idElemento, const QDate& dia,
                                     const Libro& libro = kKardex);

// The item's counts of that day added up; a negative quantity counts as 0,
// its value enters unchanged.
ParKardex ParInventario(db::Connection& c, qint64 idElemento, const QDate& dia, const Libro& libro = kKardex);
// Entries and exits from the count day (included) through `dia` (included).
ParKardex ParEntradas(db::Connection& c, qint64 idElemento, const QDate& dia, const Libro& libro = kKardex);
ParKardex ParSalidas(db::Connection& c, qint64 idElemento, const QDate& dia, const Libro& libro = kKardex);

// Count + entries − exits, two decimals (halves away from zero); may be
// negative.
// `enDosDecimales` false: the sum as it comes, for a figure rounded later.
double Disponible(db::Connection& c, qint64 idElemento, const QDate& dia, const Libro& libro = kKardex,
                  bool enDosDecimales = true);
// (Count + entries) value over their quantity, two decimals; 0 when the
// quantity is 0. Exits never change it.
double ValorPonderado(db::Connection& c, qint64 idElemento, const QDate& dia, const Libro& libro = kKardex);

// One item's figures on a day, as the functions above give them one by one.
struct Figuras {
    qint64 id = 0;
    std::optional<QDate> conteo;  // its count day, none without a count
    ParKardex inventario, entradas, salidas;
    bool conEntradas = false, conSalidas = false;  // rows summed, even to 0
    double disponible = 0;
    double valorPonderado = 0;
};
// The figures on `dia` of every item with a row on or before it, by item
// number, in one statement over the (item, date) indexes: what a closing
// or a balance page reads for a whole ledger instead of one item at a time.
std::vector<Figuras> FigurasEnFecha(db::Connection& c, const QDate& dia, const Libro& libro = kKardex);
// The figures on the month's last day of every item with a count, entry or
// exit in the month that starts on `primerDia`: what closing that month
// carries into the next one's day-1 counts.
std::vector<Figuras> FigurasDelMes(db::Connection& c, const QDate& primerDia, const Libro& libro = kKardex);

// First day of the month of the ledger's latest stock count (the supplies
// count for the supplies ledger); rows dated before it are closed. Without
// counts, or in a ledger without closings, 30/12/1899: nothing is closed.
QDate FechaCierre(db::Connection& c, const Libro& libro = kKardex);
// An empty date is open; a text that is no date is closed.
bool EsModificable(db::Connection& c, const QString& fecha, const Libro& libro = kKardex);

// Supplies exits on behalf of other records, and the stock check, run only
// when GrabarMovimientosKardex is exactly "SI" (read at every call).
bool MovimientosKardexActivos(db::Connection& c);
// Whether the kardex login is asked (UsuarioKardex exactly "SI").
bool UsuarioKardexActivo(db::Connection& c);

double Redondear(double valor, int decimales);
// A currency amount: four decimals, a half to the even neighbour (the
// value of an exit made for a treatment, a labour or a straw).
double Moneda(double valor);
// Shortest decimal form with a point: 3, 2.5.
QString Numero(double valor);
QString MensajeNoDisponible(double cantidad, const QString& descripcion, double disponible, const QDate& dia);

// A date column read back as the records hold it: "yyyy-MM-dd", with the
// time only when there is one; empty for Null.
QString TextoFecha(const QVariant& valor);

// The day of a record's date text (system short form or ISO).
std::optional<QDate> Dia(const QString& fecha);

}  // namespace ReglasKardex
