/*
 * Supplies the choices a filter dialog shows, from fixed subsystem and tab tables down to the
 * entries read from the database. The item key of a tab picked through Pestanas decides in
 * Entradas where its entries come from. Query results then pass through one shared loop that drops
 * nulls and repeats, and are sorted at the end.
 */
#include "reports/FiltroInformes.h"

#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"
#include "listings/custom/AsistenteReportes.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace FiltroInformes {

const std::vector<Subsistema>& Subsistemas()
{
    static const std::vector<Subsistema> s{
        {u"Poblacion"_s, u"Población"_s}, {u"Reproduccion"_s, u"Reproducción"_s}, {u"Praderas"_s, u"Praderas"_s}};
    return s;
}

std::vector<Pestana> Pestanas(const QString& subsistema)
{
    // Entradas compares these item keys literally, so a key changed here alone leaves its tab
    // without entries; the caption can differ, as with "Vaca Madre" and "Madre". An unknown
    // subsystem gives an empty list.
    static const std::vector<Pestana> todas{
        {u"Poblacion"_s, u"Grupo"_s, u"Grupo"_s, u"(Todos)"_s},
        {u"Poblacion"_s, u"Identificación"_s, u"Identificación"_s, u"(Todos)"_s},
        {u"Poblacion"_s, u"Sexo"_s, u"Sexo"_s, u"(Ambos)"_s},
        {u"Poblacion"_s, u"Padre"_s, u"Padre"_s, u"(Todos)"_s},
        {u"Poblacion"_s, u"Vaca Madre"_s, u"Madre"_s, u"(Todas)"_s},
        {u"Poblacion"_s, u"Familia"_s, u"Familia"_s, u"(Todos)"_s},
        {u"Reproduccion"_s, u"Número de Parto"_s, u"Número de Parto"_s, QString()},
        {u"Praderas"_s, u"Pradera"_s, u"Pradera"_s, u"(Todos)"_s},
    };
    std::vector<Pestana> r;
    for (const Pestana& p : todas)
        if (p.subsistema == subsistema)
            r.push_back(p);
    return r;
}

QStringList Entradas(db::Connection& c, const ParametrosInforme& e, const Pestana& p)
{
    QString sql;
    QVariantList args;
    // The sexes return at once, unsorted and without a query. An animal whose Sexo is NULL meets
    // neither parent condition.
    if (p.item == u"Grupo")
        sql = u"SELECT Descripcion FROM ListaGrupo"_s;
    else if (p.item == u"Sexo")
        return {u"Hembras"_s, u"Machos"_s};
    else if (p.item == u"Padre")
        sql = u"SELECT Nombre FROM Animales WHERE Sexo = 0"_s;
    else if (p.item == u"Vaca Madre")
        sql = u"SELECT Nombre FROM Animales WHERE Sexo <> 0"_s;
    else if (p.item == u"Familia")
        sql = basListados::ObtenerConsultaFamilia();
    else if (p.item == u"Pradera")
        sql = u"SELECT Nombre FROM Potreros"_s;
    else if (p.item == u"Identificación") {
        // With 4 periods of 3 units, the start lies 12 units back. Widening before the
        // multiplication keeps the product from overflowing int.
        const QDate inicio =
            ParametrosInforme::MoverFecha(e.FechaFinalInforme, e.UnidadPeriodo, -qint64(e.NumeroPeriodos) * e.Periodicidad);
        // Cutting to ten characters drops any time of day, so ISO dates compare as text by
        // calendar day. An exit on the start day itself is excluded.
        sql = u"SELECT a.Nombre FROM Animales a WHERE a.IDAnimal IN (SELECT IDAnimal FROM vw_InformePorTiempo "
              u"WHERE substr(FechaEntrada, 1, 10) <= ? AND (FechaSalida IS NULL OR substr(FechaSalida, 1, 10) > ?))"_s;
        args = {e.FechaFinalInforme.toString(Qt::ISODate), inicio.toString(Qt::ISODate)};
    } else {
        // The calving-number tab ends here, with no entries.
        return {};
    }
    QStringList r;
    db::Statement st = c.prepare(sql);
    if (!args.isEmpty())
        st.bindAll(args);
    while (st.next()) {
        // Every text is listed as stored, blanks and all. A text given
        // twice is one entry: of two equal entries, unticking one would
        // drop the criterion the other still shows ticked.
        const QString t = st.value(0).toString();
        if (!st.isNull(0) && !r.contains(t))
            r << t;
    }
    std::sort(r.begin(), r.end(), [](const QString& a, const QString& b) { return db::compareTextNoCase(a, b) < 0; });
    return r;
}

}  // namespace FiltroInformes
