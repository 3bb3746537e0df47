/*
 * Works out stock and value for any ledger described by a Libro, whose constants supply the table
 * names, the item column and the quantity expression of each query. A figure starts from the day
 * of the item's latest count, adds that day's counts, and then takes entries and exits from that
 * same day on. The Par functions, Disponible and ValorPonderado do this for one item,
 * FigurasEnFecha for a whole ledger in one statement, and FigurasDelMes for the items a month
 * touches. These paths repeat the same rule, so a change to one must be made in the others.
 * FechaCierre and EsModificable decide which dates are still open.
 */
#include "inventory/ReglasKardex.h"

#include "core/CParametrosVarios.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/LectorFecha.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace ReglasKardex {

namespace {

// Dates may be stored with a time of day; a day is the half-open range.
QDate Siguiente(const QDate& d)
{
    // Through 10 March becomes Fecha < 11 March, which still takes in a row stamped 10 March
    // 15:30.
    return d.addDays(1);
}

// Entries or exits through `dia` from the count day `desde` on, or all of
// them without a count.
ParKardex MovimientosDesde(db::Connection& c, const char* tabla, qint64 idElemento, const QDate& dia,
                           const std::optional<QDate>& desde, const Libro& libro)
{
    // Names cannot be bound as parameters, so they are put into the text from the Libro constants;
    // the item and the dates are bound.
    const QString sql = QStringLiteral("SELECT sum(Valor), %1 FROM %2 WHERE %3 = ? AND Fecha < ?%4")
                            .arg(QLatin1String(libro.cantidad), QLatin1String(tabla), QLatin1String(libro.elemento),
                                 desde ? QStringLiteral(" AND Fecha >= ?") : QString());
    QVariantList p{idElemento, Siguiente(dia)};
    // The start day goes last because its condition closes the SQL text; without a count neither
    // the condition nor the parameter is there.
    if (desde)
        p << *desde;
    return Sumar(c, sql, p);
}

// The count of the count day `fecha` (none without a count).
ParKardex InventarioDel(db::Connection& c, qint64 idElemento, const std::optional<QDate>& fecha, const Libro& libro)
{
    // The zero pair makes the stock start from nothing, to match movements that then have no lower
    // bound.
    if (!fecha)
        return {};
    ParKardex r = Sumar(c,
                        QStringLiteral("SELECT sum(Valor), %1 FROM %2 WHERE %3 = ? AND Fecha >= ? AND Fecha < ?")
                            .arg(QLatin1String(libro.cantidad), QLatin1String(libro.inventario),
                                 QLatin1String(libro.elemento)),
                        {idElemento, *fecha, Siguiente(*fecha)});
    // The limit applies to the day's total, not to each row: counts of 5 and -2 give 3, and only a
    // total below zero becomes 0.
    if (r.Cantidad < 0)
        r.Cantidad = 0;
    return r;
}

ParKardex ParMovimientos(db::Connection& c, const char* tabla, qint64 idElemento, const QDate& dia,
                         const Libro& libro)
{
    // Finds the count day again on each call, so the single-item functions agree on it as long as
    // the ledger does not change between them.
    return MovimientosDesde(c, tabla, idElemento, dia, FechaInventario(c, idElemento, dia, libro), libro);
}

}  // namespace

ParKardex Sumar(db::Connection& c, const QString& sql, const QVariantList& p)
{
    auto st = c.prepare(sql);
    st.bindAll(p);
    ParKardex r;
    // A sum without GROUP BY returns one row even when nothing matched, with Null in it, hence the
    // Null tests as well as the row test.
    if (st.next()) {
        r.Valor = st.value(0).isNull() ? 0.0 : st.value(0).toDouble();
        r.Cantidad = st.value(1).isNull() ? 0.0 : st.value(1).toDouble();
    }
    return r;
}

std::optional<QDate> FechaInventario(db::Connection& c, qint64 idElemento, const QDate& dia, const Libro& libro)
{
    const QVariant v = c.scalar(QStringLiteral("SELECT max(Fecha) FROM %1 WHERE %2 = ? AND Fecha < ?")
                                    .arg(QLatin1String(libro.inventario), QLatin1String(libro.elemento)),
                                {idElemento, Siguiente(dia)});
    if (v.isNull())
        return std::nullopt;
    // The maximum may carry a time of day; it is cut to the day so that movements made earlier on
    // the count day are included.
    return Dia(TextoFecha(v));
}

ParKardex ParInventario(db::Connection& c, qint64 idElemento, const QDate& dia, const Libro& libro)
{
    return InventarioDel(c, idElemento, FechaInventario(c, idElemento, dia, libro), libro);
}

ParKardex ParEntradas(db::Connection& c, qint64 idElemento, const QDate& dia, const Libro& libro)
{
    return ParMovimientos(c, libro.entradas, idElemento, dia, libro);
}

ParKardex ParSalidas(db::Connection& c, qint64 idElemento, const QDate& dia, const Libro& libro)
{
    return ParMovimientos(c, libro.salidas, idElemento, dia, libro);
}

double Disponible(db::Connection& c, qint64 idElemento, const QDate& dia, const Libro& libro, bool enDosDecimales)
{
    const ParKardex i = ParInventario(c, idElemento, dia, libro);
    const ParKardex e = ParEntradas(c, idElemento, dia, libro);
    const ParKardex s = ParSalidas(c, idElemento, dia, libro);
    // With a count of 10 on 1 March, an entry of 5 on 3 March and an exit of 4 on 5 March, 4 March
    // gives 15 and 5 March gives 11. An entry of 28 February is left out, as the count already
    // stands for it.
    const double disponible = i.Cantidad + e.Cantidad - s.Cantidad;
    return enDosDecimales ? Redondear(disponible, 2) : disponible;
}

double ValorPonderado(db::Connection& c, qint64 idElemento, const QDate& dia, const Libro& libro)
{
    const ParKardex i = ParInventario(c, idElemento, dia, libro);
    const ParKardex e = ParEntradas(c, idElemento, dia, libro);
    const double q = i.Cantidad + e.Cantidad;
    if (q == 0)
        return 0;
    // A count of 10 units worth 100 and entries of 5 worth 80 give 180 / 15 = 12.
    return Redondear((i.Valor + e.Valor) / q, 2);
}

// In the statement, c holds each item's count day and ids every item with a row up to the day.
// Counts, entries and exits are each summed in their own step before being joined; joining the raw
// rows together would multiply them and inflate the sums. The left joins keep items that lack a
// count or movements.
std::vector<Figuras> FigurasEnFecha(db::Connection& c, const QDate& dia, const Libro& libro)
{
    // The count day as FechaInventario reads it: the date of the latest
    // count on or before the day; movements from that day, or all of them.
    const QString sql = QStringLiteral(
        "WITH c AS (SELECT %1 AS id, date(max(Fecha)) AS d FROM %2 WHERE Fecha < ? GROUP BY %1), "
        "ids AS (SELECT %1 AS id FROM %2 WHERE Fecha < ? UNION SELECT %1 FROM %3 WHERE Fecha < ? "
        "UNION SELECT %1 FROM %4 WHERE Fecha < ?), "
        "i AS (SELECT t.%1 AS id, sum(t.Valor) AS v, %5 AS q FROM %2 t JOIN c ON c.id = t.%1 "
        "WHERE t.Fecha >= c.d AND t.Fecha < date(c.d, '+1 day') GROUP BY t.%1), "
        "e AS (SELECT t.%1 AS id, sum(t.Valor) AS v, %5 AS q FROM %3 t LEFT JOIN c ON c.id = t.%1 "
        "WHERE t.Fecha < ? AND (c.d IS NULL OR t.Fecha >= c.d) GROUP BY t.%1), "
        "s AS (SELECT t.%1 AS id, sum(t.Valor) AS v, %5 AS q FROM %4 t LEFT JOIN c ON c.id = t.%1 "
        "WHERE t.Fecha < ? AND (c.d IS NULL OR t.Fecha >= c.d) GROUP BY t.%1) "
        "SELECT ids.id, c.d, i.v, i.q, e.v, e.q, s.v, s.q FROM ids LEFT JOIN c ON c.id = ids.id "
        "LEFT JOIN i ON i.id = ids.id LEFT JOIN e ON e.id = ids.id LEFT JOIN s ON s.id = ids.id "
        "WHERE ids.id IS NOT NULL ORDER BY ids.id")
                            .arg(QLatin1String(libro.elemento), QLatin1String(libro.inventario),
                                 QLatin1String(libro.entradas), QLatin1String(libro.salidas),
                                 QLatin1String(libro.cantidad));
    auto st = c.prepare(sql);
    const QVariant hasta = Siguiente(dia);
    // One bound for each placeholder, all the same day: one in c, three in ids, one in e and one
    // in s. The counts step has none, since it is limited by the count day itself.
    st.bindAll({hasta, hasta, hasta, hasta, hasta, hasta});
    const auto num = [&](int i) { return st.value(i).isNull() ? 0.0 : st.value(i).toDouble(); };
    std::vector<Figuras> r;
    while (st.next()) {
        Figuras f;
        f.id = st.value(0).toLongLong();
        if (!st.value(1).isNull())
            f.conteo = Dia(TextoFecha(st.value(1)));
        f.inventario = {num(2), std::max(0.0, num(3))};
        f.entradas = {num(4), num(5)};
        f.salidas = {num(6), num(7)};
        // Tested on the raw column, because num has already turned a missing sum into 0.
        f.conEntradas = !st.value(5).isNull();
        f.conSalidas = !st.value(7).isNull();
        f.disponible = Redondear(f.inventario.Cantidad + f.entradas.Cantidad - f.salidas.Cantidad, 2);
        const double q = f.inventario.Cantidad + f.entradas.Cantidad;
        f.valorPonderado = q == 0 ? 0 : Redondear((f.inventario.Valor + f.entradas.Valor) / q, 2);
        r.push_back(f);
    }
    return r;
}

std::vector<Figuras> FigurasDelMes(db::Connection& c, const QDate& primerDia, const Libro& libro)
{
    // Expects the first of a month: 1 February 2024 gives 1 March as the open end and 29 February
    // as the day of the figures.
    const QDate siguiente = primerDia.addMonths(1);
    auto st = c.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE Fecha >= ? AND Fecha < ? UNION SELECT %1 FROM %3 "
                                       "WHERE Fecha >= ? AND Fecha < ? UNION SELECT %1 FROM %4 WHERE Fecha >= ? "
                                       "AND Fecha < ?")
                            .arg(QLatin1String(libro.elemento), QLatin1String(libro.inventario),
                                 QLatin1String(libro.entradas), QLatin1String(libro.salidas)));
    st.bindAll({primerDia, siguiente, primerDia, siguiente, primerDia, siguiente});
    // The set drops repeats and keeps the items in ascending number, the order FigurasEnFecha also
    // gives.
    std::set<qint64> delMes;
    while (st.next())
        if (!st.value(0).isNull())
            delMes.insert(st.value(0).toLongLong());
    // A month touches a few items of a long ledger: each item's figures by
    // its own (item, date) index, not the whole ledger's history.
    const QDate fin = siguiente.addDays(-1);
    std::vector<Figuras> r;
    r.reserve(delMes.size());
    for (const qint64 id : delMes) {
        Figuras f;
        f.id = id;
        // Must come first: the three sums below start from this day. It may lie in an earlier
        // month, in which case the movements since then are included too.
        f.conteo = FechaInventario(c, id, fin, libro);
        f.inventario = InventarioDel(c, id, f.conteo, libro);
        f.entradas = MovimientosDesde(c, libro.entradas, id, fin, f.conteo, libro);
        f.salidas = MovimientosDesde(c, libro.salidas, id, fin, f.conteo, libro);
        f.disponible = Redondear(f.inventario.Cantidad + f.entradas.Cantidad - f.salidas.Cantidad, 2);
        const double q = f.inventario.Cantidad + f.entradas.Cantidad;
        f.valorPonderado = q == 0 ? 0 : Redondear((f.inventario.Valor + f.entradas.Valor) / q, 2);
        r.push_back(f);
    }
    return r;
}

// A latest count on 17 March closes everything before 1 March. When no usable count is found, each
// case falls through to the early date at the end.
QDate FechaCierre(db::Connection& c, const Libro& libro)
{
    switch (libro.cierre) {
    case Cierre::Insumos: {
        auto st = c.prepare(QStringLiteral("SELECT Anio, Mes FROM cns_InventarioKardexAnioMes LIMIT 1"));
        if (st.next()) {
            const QDate d(st.value(0).toInt(), st.value(1).toInt(), 1);
            // Guards against a year or month that makes no date, such as Null read as 0.
            if (d.isValid())
                return d;
        }
        break;
    }
    case Cierre::Conteos: {
        const QVariant v = c.scalar(QStringLiteral("SELECT max(Fecha) FROM %1").arg(QLatin1String(libro.inventario)));
        if (!v.isNull())
            if (const auto d = Dia(TextoFecha(v)))
                return QDate(d->year(), d->month(), 1);
        break;
    }
    case Cierre::Ninguno:
        break;
    }
    return QDate(1899, 12, 30);
}

bool EsModificable(db::Connection& c, const QString& fecha, const Libro& libro)
{
    if (fecha.trimmed().isEmpty())
        return true;
    const auto d = Dia(fecha);
    if (!d)
        return false;
    // The first day of the closing month is itself still open: with closing on 1 March, 29
    // February is refused and 1 March accepted.
    return *d >= FechaCierre(c, libro);
}

bool MovimientosKardexActivos(db::Connection& c)
{
    return CParametrosVarios::GrabarMovimientosKardex(c);
}

bool UsuarioKardexActivo(db::Connection& c)
{
    return CParametrosVarios::UsuarioKardex(c);
}

double Redondear(double valor, int decimales)
{
    const double f = std::pow(10.0, decimales);
    // The small nudge keeps 3.335 (stored as 3.33499…) rounding up, as typed.
    const double x = valor * f;
    // The nudge follows the sign, so halves move away from zero on both sides: 2.5 gives 3 and
    // -2.5 gives -3 with no decimals.
    return std::round(x + (x >= 0 ? 1e-9 : -1e-9)) / f;
}

double Moneda(double valor)
{
    const double x = valor * 10000.0;
    const double piso = std::floor(x);
    // A half within the noise of the product is a half.
    if (std::fabs(x - piso - 0.5) < 1e-7)
        return (std::fmod(piso, 2.0) == 0 ? piso : piso + 1) / 10000.0;
    return std::round(x) / 10000.0;
}

QString Numero(double valor)
{
    // A whole number of up to 15 figures reads the same as an integer, at
    // a fraction of the general conversion's cost: a ledger's quantities
    // mostly are.
    if (std::fabs(valor) < 1e15 && valor == std::trunc(valor))
        return QString::number(qint64(valor));
    // Fifteen figures hide the noise of binary fractions: 0.1 + 0.2 reads 0.3.
    return QString::number(valor, 'g', 15);
}

QString MensajeNoDisponible(double cantidad, const QString& descripcion, double disponible, const QDate& dia)
{
    return QStringLiteral("No puede sacar ") + Numero(cantidad) + QStringLiteral(" unidad(es) de ") + descripcion +
           QStringLiteral(", pues hay ") + Numero(disponible) +
           QStringLiteral(" unidad(es) disponible(s) en la fecha ") + dia.toString(QStringLiteral("yyyy-MM-dd")) +
           QLatin1Char('.');
}

QString TextoFecha(const QVariant& valor)
{
    if (valor.isNull())
        return {};
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate().toString(Qt::ISODate);
    if (valor.typeId() == QMetaType::QDateTime) {
        const QDateTime f = valor.toDateTime();
        // Midnight is taken as no time at all, so such a value reads as a plain date.
        return f.time() == QTime(0, 0) ? f.date().toString(Qt::ISODate)
                                       : f.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    // A date the database hands over as text passes through exactly as stored.
    return valor.toString();
}

std::optional<QDate> Dia(const QString& fecha)
{
    const auto d = LectorFecha::Momento(fecha);
    if (!d)
        return std::nullopt;
    return d->date();
}

}  // namespace ReglasKardex
