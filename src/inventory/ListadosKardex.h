#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class Connection;
}

// The supplies listings over the ledger's stock rules: balances at a cut-off
// date (filtered, and the entries and exits windows' plain one), the product
// card of one item and the movements of a period. The filter fields keep
// what the listing dialog set; ids reach SQL through the connection's key
// tables, never as text. Each listing fills TempInventarioKardex with every
// item's last count and reads it in the same transaction. Reads throw
// db::Error.
class ListadosKardex {
public:
    // Kinds of the listing dialog.
    enum Tipo { Saldos = 1, Entradas = 2, Salidas = 3, Movimientos = 4, Ficha = 5, Costeo = 6 };

    // The program's one set of fields, whether the stock-count window is open or not.
    static ListadosKardex& Programa();

    // Empty: no restriction.
    QList<qint64> sIdElementos;
    QList<qint64> sIdProveedores;
    QList<qint64> sIdMotivos;
    QList<qint64> sIdCuentasKardex;
    QStringList sFacturas;  // invoices (entries) or kardex-account names (exits, periods), as shown
    bool bExcluirNulos = false;

    // The totals of a page's rows (its columns, all text, the first one not
    // shown), as the listings' totals table writes them; installed by the
    // listings above the ledger. Throws db::Error.
    using Totales = std::function<QString(db::Connection&, const QStringList&, const QList<QStringList>&)>;
    static void InstalarTotales(Totales totales);

    // The entries ("Entradas") or else the exits of the period, both days
    // included, by date, with their totals; an exit stored without a value
    // is valued at its item's entries of the last PeriodoCostoPromedio
    // months.
    QString ListadoKardex(db::Connection& c, const QString& tipo, const QDate& inicio, const QDate& fin) const;

    // Each item's latest count strictly before `corte`, its entries and exits
    // from that count through `corte` (all up to it without a count).
    QString ListadoSaldos(db::Connection& c, const QDate& corte) const;
    // The entries and exits windows' balance: the count on or before `corte`,
    // every item, no filter.
    static QString ListadoSaldosSinFiltro(db::Connection& c, const QDate& corte);
    // The entries ("Entradas", exactly) or else the exits of a period, both
    // days included, on a plain page without filters or totals; the page
    // file is the kind's (EntradasKardex.htm or SalidasKardex.htm).
    static QString ListadoMovimientosSinFiltro(db::Connection& c, const QString& tipo, const QDate& inicio,
                                               const QDate& fin);
    static bool EscribirMovimientosSinFiltro(db::Connection& c, const QString& tipo, const QDate& inicio,
                                             const QDate& fin, QString* error = nullptr);
    // Per item: the last count on or before `fin` with the entries and the
    // chosen accounts' exits since, and the balance from the count on or
    // before the first of `fin`'s month over every account.
    QString ListadoSaldosPeriodo(db::Connection& c, const QDate& inicio, const QDate& fin) const;
    // The costing of the period per item: the opening from the count on or
    // before the first of `fin`'s month (without one, the entries less the
    // exits before `inicio`), the entries and the chosen accounts' exits
    // from that count (or `inicio`) through `fin`, what is available, its
    // mean unit value and what is left, with the totals.
    QString ListadoSaldosContabilidad(db::Connection& c, const QDate& inicio, const QDate& fin) const;
    // The first chosen item's opening balance before `inicio`, then its
    // counts, entries and exits of the period with the running balance.
    QString ListadoFichaProducto(db::Connection& c, const QDate& inicio, const QDate& fin) const;

    // The page file of a kind in the program folder.
    static QString Ruta(Tipo tipo);
    static QString RutaSaldosSinFiltro();
    // The listing's own name, under which its failures are told.
    static QString Procedimiento(Tipo tipo);
    // Computes and writes the kind's page over the old one; false with
    // `error` set when it could not be read or written (the old page stays).
    // Without `error` the failure is thrown as a db::Error.
    bool Escribir(db::Connection& c, Tipo tipo, const QDate& inicio, const QDate& fin, QString* error = nullptr) const;
    static bool EscribirSaldosSinFiltro(db::Connection& c, const QDate& corte, QString* error = nullptr);

    // The hover attributes of a totals head cell (they begin with a blank).
    static QString AtributosFila();
    // "0.0#": at least one decimal, at most two.
    static QString UnoODosDecimales(double valor);
};
