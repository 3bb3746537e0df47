/*
 * Reads an indicator and its factors from the template database and builds the web address that
 * searches the literature for one factor. Leer runs two queries with the same code, one for the
 * texts and one for the factor names. UrlBusqueda reads neither database nor settings: site,
 * factor and country come in as arguments, of the types SitioBusqueda and Pais return.
 */
#include "animals/IndicadorFactores.h"

#include "core/CatalogoAjustes.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

#include <QUrlQuery>

namespace IndicadorFactores {

// An unknown code is no error here: `encontrado` stays false and the texts and factors stay empty.
// The inner block ends the first statement before the second is prepared.
Indicador Leer(db::Connection& plantilla, const QString& codigo)
{
    Indicador r;
    {
        db::Statement st = plantilla.prepare(
            QStringLiteral("SELECT NomIndicador, Descripcion, ValoresNormales FROM ProductividadIndicadores WHERE CodIndicador = ?"));
        st.bindAll({codigo});
        if (st.next()) {
            const QString fin = QStringLiteral("\r\n");
            r.encontrado = true;
            r.nombre = st.value(0).toString();
            r.texto = QStringLiteral(" DESCRIPCION") + fin + st.value(1).toString() + fin + fin + QStringLiteral(" VALORES NORMALES ") + fin
                      + st.value(2).toString();
        }
    }
    db::Statement st = plantilla.prepare(QStringLiteral("SELECT f.NomFactor FROM ProductividadFactores f JOIN ProductividadIndicadores i "
                                                        "ON i.IDIndicador = f.IDIndicador WHERE i.CodIndicador = ?"));
    st.bindAll({codigo});
    while (st.next())
        r.factores << st.value(0).toString();
    return r;
}

std::optional<QString> Pais(db::Connection& finca)
{
    const QVariant v = finca.scalar(QStringLiteral("SELECT Valor FROM DatosFinca WHERE Control = 'cboPais'"));
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return v.toString();
}

QString SitioBusqueda()
{
    return ajustes::Texto(ajustes::programa::SitioAcademico);
}

QUrl UrlBusqueda(const QString& sitio, const QString& factor, const std::optional<QString>& pais)
{
    // The factor's blanks as "+" and its accented vowels and "ñ", capitals
    // too, as the small letter's code; "&" and "#" also in percent form, as
    // either would end the query there. The country goes as stored.
    QString buscado = factor;
    buscado.replace(QLatin1Char(' '), QLatin1Char('+'));
    const std::pair<const char*, const char*> letras[] = {{"á", "%C3%A1"}, {"Á", "%C3%A1"}, {"é", "%C3%A9"}, {"É", "%C3%A9"},
                                                          {"í", "%C3%AD"}, {"Í", "%C3%AD"}, {"ó", "%C3%B3"}, {"Ó", "%C3%B3"},
                                                          {"ú", "%C3%BA"}, {"Ú", "%C3%BA"}, {"ñ", "%C3%B1"}, {"Ñ", "%C3%B1"}};
    for (const auto& [letra, codigo] : letras)
        buscado.replace(QString::fromUtf8(letra), QLatin1String(codigo));
    buscado.replace(QLatin1Char('&'), QLatin1String("%26")).replace(QLatin1Char('#'), QLatin1String("%23"));
    // The factor "Nutrición & clima" with the country "México" gives
    // "hl=es&q=ovinos+Nutrici%C3%B3n+%26+clima+México".
    QString q = QStringLiteral("hl=es&q=ovinos+") + buscado;
    if (pais)
        q += QLatin1Char('+') + *pais;
    QUrl url(sitio);
    url.setPath(QStringLiteral("/scholar"));
    // Tolerant mode keeps the percent codes already written into `q`; a decoded mode would take
    // their "%" as plain text and encode it again.
    url.setQuery(q, QUrl::TolerantMode);
    return url;
}

}  // namespace IndicadorFactores
