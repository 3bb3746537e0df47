#include "webanalysis/PaginaSistemaExperto.h"

#include "core/AtraparErrores.h"
#include "core/ParametrosInforme.h"
#include "core/CatalogoAjustes.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "reports/SeleccionInformes.h"
#include "webanalysis/IndicadoresSistemaExperto.h"
#include "webanalysis/basAnalisisAutomatico.h"

#include <QSaveFile>
#include <QUrl>

#include <functional>

using namespace Qt::StringLiterals;

namespace basAnalisisAutomatico {

QString DireccionServicio()
{
    return ajustes::Texto(ajustes::programa::SistemaExpertoDireccionServicio).trimmed();
}

QString DireccionCaptura(QString* error)
{
    auto falla = [&](const QString& texto) {
        if (error)
            *error = texto;
        return QString();
    };
    const QString texto = DireccionServicio();
    if (texto.isEmpty())
        return falla(u"Falta la dirección del sistema experto."_s);
    const QUrl url(texto, QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (esquema != u"https"_s && esquema != u"http"_s) ||
        !url.userInfo().isEmpty())
        return falla(u"La dirección del sistema experto no es válida: "_s + texto);
    if (esquema == u"http"_s &&
        !(url.host() == u"127.0.0.1"_s &&
          ajustes::Booleano(ajustes::programa::SistemaExpertoPermitirHttpLocal)))
        return falla(u"La dirección del sistema experto debe usar https: "_s + texto);
    QUrl captura;
    captura.setScheme(esquema);
    captura.setHost(url.host());
    captura.setPort(url.port());
    captura.setPath(QString::fromUtf16(kRutaCaptura));
    return captura.toString(QUrl::FullyEncoded);
}

QString GenerarIndicadoresSistemaExperto(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e)
{
    QString r;
    r += CampoOculto(u"txtNombreFinca"_s, QString());
    r += CampoOculto(u"txtCodigoVerificacion"_s, QString());
    r += CampoOculto(u"txtNumeroAutorizacion"_s, QString());
    r += CampoOculto(u"txtTipoObjetivoProduccion"_s, u"1"_s);
    static const char16_t* const kParametros[] = {u"txtPorcentajeMateriaSecaCarne", u"txtPorcentajeMateriaSecaLeche",
                                                  u"txtEdadMercadoDias",            nullptr,
                                                  u"txtAreaParaVacas",              u"txtPesoAdultoPromedio",
                                                  u"txtPesoEdadApta"};
    {
        db::Statement st = c->prepare(u"SELECT IDParamAnalisisAutomatico, Valor FROM ParamAnalisisAutomatico "
                                      u"ORDER BY IDParamAnalisisAutomatico"_s);
        while (st.next()) {
            const qint64 id = st.int64(0);
            if (id < 1 || id > 7 || !kParametros[id - 1])
                continue;
            // The stored number as its ordinary text (120, 3.5); a parameter
            // without a value is reported and its field left out.
            const QVariant v = st.value(1);
            const ResultadoPaso paso = AtraparErrores(
                u"GenerarIndicadoresSistemaExperto"_s, u"basAnalisisAutomatico"_s,
                [&] {
                    if (v.isNull())
                        throw db::Error(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s);
                    // An older writer stored 120 as "120.0".
                    bool numero = false;
                    const double n = v.toString().trimmed().toDouble(&numero);
                    r += CampoOculto(QString::fromUtf16(kParametros[id - 1]),
                                     numero ? QString::number(n, 'g', 15) : v.toString());
                },
                1);
            // Left: the handler has said it, the page is not written.
            if (!paso.siguio())
                throw CalculoInformado(paso.numero, paso.descripcion);
        }
    }
    {
        // The four calculators share one read of the animals, their calvings
        // and their events.
        const SeleccionInformes::LecturaCompartida lectura(c);
        // Each calculator traps its failures under its own name. A page
        // missing a calculator's fields is never posted: the service would
        // judge the farm on figures that were not computed.
        const auto calcular = [&](const QString& nombre, const std::function<Indicadores()>& calculador) {
            QString campos;
            const ResultadoPaso paso =
                AtraparErrores(nombre, u"basAnalisisAutomatico"_s, [&] { campos = calculador().campos; });
            if (!paso)
                throw CalculoInformado(paso.numero, paso.descripcion);
            r += campos;
        };
        calcular(u"CalcularIndicadoresPoblacion"_s, [&] { return CalcularIndicadoresPoblacion(c, e); });
        calcular(u"CalcularIndicadoresProduccionCarne"_s, [&] { return CalcularIndicadoresProduccionCarne(c, e); });
        calcular(u"CalcularIndicadoresProduccionLeche"_s, [&] { return CalcularIndicadoresProduccionLeche(c, e); });
        calcular(u"CalcularIndicadoresReproduccion"_s, [&] { return CalcularIndicadoresReproduccion(c, e); });
    }
    r += CampoOculto(u"txtEdadAptaMeses"_s, FormatoIndicador(e.EdadCrecimientoIIHembra));
    return r;
}

QString TextoPagina(const QString& accion, const QString& campos)
{
    const QString fin = u"\r\n"_s;
    QString p;
    p += u"<html>"_s + fin;
    p += u"<head>"_s + fin;
    p += u"<title></title>"_s + fin;
    p += u"<meta http-equiv='Content-Type' content='text/html; charset=iso-8859-1'>"_s + fin;
    p += u"</head>"_s + fin;
    p += u"<body>"_s + fin + fin;
    p += u"<form method='POST' name='frmSistemaExperto' action='"_s + EscaparAtributo(accion) + u"'>"_s + fin + fin;
    p += campos + fin + fin;  // the fields end in CR LF: two empty lines before the form closes
    p += u"</form>"_s + fin + fin;
    p += u"</body>"_s + fin;
    p += u"<SCRIPT language=javascript>"_s + fin;
    p += u"document.frmSistemaExperto.submit();"_s + fin;
    p += u"</SCRIPT>"_s + fin;
    p += u"</html>"_s + fin;
    return p;
}

bool GenerarIndicadoresSistemaExpertoHTML(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e,
                                          const QString& accion, const QString& ruta, QString* error)
{
    // A failure outside the calculators' traps (the parameters' or the
    // animals' read) goes to the handler under the field builder; one the
    // handler has already heard is not told twice. Past it no page is
    // written: the service would judge the farm on fields never computed.
    QString campos;
    if (error)
        error->clear();
    try {
        Trampa trampa(1);
        trampa.antes = [](const db::Error& x) {
            if (dynamic_cast<const CalculoInformado*>(&x))
                throw;
        };
        if (!AtraparErrores(u"GenerarIndicadoresSistemaExperto"_s, u"basAnalisisAutomatico"_s,
                            [&] { campos = GenerarIndicadoresSistemaExperto(c, e); }, trampa))
            return false;
    } catch (const CalculoInformado&) {
        return false;
    }
    // Every character of the text is Latin-1: the fields reference the rest.
    const QByteArray bytes = TextoPagina(accion, campos).toLatin1();
    // A page that cannot be written goes to the handler, step 1 until the
    // file is open and 2 from then on; a retry writes it again. Past it the
    // page is not opened: an earlier run's page would post as this one.
    int paso = 1;
    const auto escribir = [&] {
        paso = 1;
        QSaveFile f(ruta);
        if (!f.open(QIODevice::WriteOnly))
            throw db::Error(75, u"No se pudo escribir la página del sistema experto ("_s + ruta + u"): "_s +
                                    f.errorString());
        paso = 2;
        if (f.write(bytes) != bytes.size() || !f.commit())
            throw db::Error(75, u"No se pudo escribir la página del sistema experto ("_s + ruta + u"): "_s +
                                    f.errorString());
    };
    // The handler hears the step the write reached.
    Trampa trampa(paso);
    trampa.antes = [&](const db::Error&) { trampa.paso = paso; };
    return bool(AtraparErrores(u"GenerarIndicadoresSistemaExpertoHTML"_s, u"basAnalisisAutomatico"_s, escribir, trampa));
    return true;
}

}  // namespace basAnalisisAutomatico
