#include "animals/IndicadorFactores.h"

#include "core/CatalogoAjustes.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

#include <QUrlQuery>

namespace IndicadorFactores {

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

QString Pais(db::Connection& finca)
{
    return finca.scalar(QStringLiteral("SELECT Valor FROM DatosFinca WHERE Control = 'cboPais'")).toString();
}

QString SitioBusqueda()
{
    return ajustes::Texto(ajustes::programa::SitioAcademico);
}

QUrl UrlBusqueda(const QString& sitio, const QString& factor, const QString& pais)
{
    QString q = QStringLiteral("ovinos ") + factor;
    if (!pais.isEmpty())
        q += QLatin1Char(' ') + pais;
    // Blanks as "+", every other reserved or non-ASCII character as its
    // UTF-8 bytes in percent form.
    const QByteArray consulta = q.toUtf8().toPercentEncoding(" ").replace(' ', '+');
    QUrl url(sitio);
    url.setPath(QStringLiteral("/scholar"));
    url.setQuery(QStringLiteral("hl=es&q=") + QString::fromLatin1(consulta), QUrl::StrictMode);
    return url;
}

}  // namespace IndicadorFactores
