#include "climate/InformeLluvias.h"

#include "core/db/Connection.h"
#include "core/db/Statement.h"

#include <QDate>
#include <QLocale>

namespace InformeLluvias {

QList<int> Anos(db::Connection& c)
{
    QList<int> r;
    auto st = c.prepare(QStringLiteral("SELECT \"Año\" FROM vw_lluvias GROUP BY \"Año\" ORDER BY \"Año\""));
    while (st.next())
        r << st.value(0).toInt();
    return r;
}

QList<TotalMes> TotalesDelAno(db::Connection& c, int ano)
{
    QList<TotalMes> r;
    auto st = c.prepare(QStringLiteral("SELECT \"Año\", Mes, Total FROM vw_lluvias_total WHERE \"Año\" = ? ORDER BY Mes"));
    st.bindAll({ano});
    while (st.next())
        r.append({st.value(0).toInt(), st.value(1).toInt(), st.value(2).toDouble()});
    return r;
}

std::array<double, 12> DoceMeses(db::Connection& c, int ano)
{
    std::array<double, 12> r{};
    for (const TotalMes& t : TotalesDelAno(c, ano))
        if (t.mes >= 1 && t.mes <= 12)
            r[size_t(t.mes - 1)] = t.total;
    return r;
}

std::map<int, std::array<double, 12>> DoceMesesDe(db::Connection& c, const QList<int>& anos)
{
    // The view groups every record whatever the year asked, so it is read
    // once, with its own sums, and the years asked are kept.
    if (anos.isEmpty())
        return {};
    return Leer(c).doceMesesDe(anos);
}

namespace {

Lluvias::Sello selloDe(db::Connection& c)
{
    Lluvias::Sello s;
    s.conexion = c.shared_from_this();
    s.datos = c.scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
    s.propios = c.totalChanges();
    s.esquema = c.scalar(QStringLiteral("PRAGMA schema_version")).toLongLong();
    return s;
}

}  // namespace

bool Lluvias::vigente(db::Connection& c) const
{
    if (!c.isOpen() || sello.conexion.lock().get() != &c)
        return false;
    const Sello ahora = selloDe(c);
    return ahora.datos == sello.datos && ahora.propios == sello.propios && ahora.esquema == sello.esquema;
}

std::map<int, std::array<double, 12>> DoceMesesDe(db::Connection& c, const QList<int>& anos, const Lluvias& leidas)
{
    if (anos.isEmpty())
        return {};
    return leidas.vigente(c) ? leidas.doceMesesDe(anos) : DoceMesesDe(c, anos);
}

Lluvias Leer(db::Connection& c)
{
    // vw_lluvias_total's rows, with each record's date() taken once rather
    // than once per use of the flattened view: the same grouping over the
    // same rowid scan, so the same sums in the same order of addition.
    Lluvias r;
    // Before the read: a commit during it makes the stamp old, not the rows.
    r.sello = selloDe(c);
    auto st = c.prepare(QStringLiteral(
        "SELECT CAST(strftime('%Y', d) AS INTEGER) AS \"Año\", CAST(strftime('%m', d) AS INTEGER) AS Mes, "
        "SUM(IFNULL(Cantidad, 0)) AS Total "
        "FROM (SELECT date(Fecha) AS d, Cantidad FROM Lluvias LIMIT -1) "
        "WHERE d IS NOT NULL GROUP BY \"Año\", Mes ORDER BY \"Año\", Mes"));
    while (st.next())
        r.totales.append({st.value(0).toInt(), st.value(1).toInt(), st.value(2).toDouble()});
    return r;
}

QList<int> Lluvias::anos() const
{
    QList<int> r;
    for (const TotalMes& t : totales)
        if (r.isEmpty() || r.constLast() != t.ano)
            r << t.ano;
    return r;
}

QList<TotalMes> Lluvias::delAno(int ano) const
{
    QList<TotalMes> r;
    for (const TotalMes& t : totales)
        if (t.ano == ano)
            r << t;
    return r;
}

std::map<int, std::array<double, 12>> Lluvias::doceMesesDe(const QList<int>& anos) const
{
    std::map<int, std::array<double, 12>> r;
    for (int ano : anos)
        r[ano] = {};
    for (const TotalMes& t : totales) {
        const auto it = r.find(t.ano);
        if (it != r.end() && t.mes >= 1 && t.mes <= 12)
            it->second[size_t(t.mes - 1)] = t.total;
    }
    return r;
}

QString NombreMes(int mes)
{
    return QLocale().standaloneMonthName(mes, QLocale::LongFormat);
}

}  // namespace InformeLluvias
