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
    std::map<int, std::array<double, 12>> r;
    for (int ano : anos)
        r[ano] = {};
    if (anos.isEmpty())
        return r;
    // The view groups every record whatever the year asked, so it is read
    // once, with its own sums, and the years asked are kept.
    auto st = c.prepare(QStringLiteral("SELECT \"Año\", Mes, Total FROM vw_lluvias_total"));
    while (st.next()) {
        const auto it = r.find(st.value(0).toInt());
        const int mes = st.value(1).toInt();
        if (it != r.end() && mes >= 1 && mes <= 12)
            it->second[size_t(mes - 1)] = st.value(2).toDouble();
    }
    return r;
}

QString NombreMes(int mes)
{
    return QLocale().standaloneMonthName(mes, QLocale::LongFormat);
}

}  // namespace InformeLluvias
