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

Lluvias Leer(db::Connection& c)
{
    Lluvias r;
    auto st = c.prepare(QStringLiteral("SELECT \"Año\", Mes, Total FROM vw_lluvias_total"));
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
