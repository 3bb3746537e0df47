#include "multifarm/PaginasPortal.h"

#include "core/AtraparErrores.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/LargerCache.h"
#include "core/db/Statement.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/TablasListado.h"
#include "multifarm/EnvioMultifinca.h"
#include "multifarm/MultifincaAciento.h"

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace PaginasPortal {

namespace {

const QString kFin = u"\r\n"_s;

// The page escaping (quotes of both kinds included), appended in place: the
// listing fields escape thousands of cells into one text.
template <typename Vista>
void escaparEn(QString& r, Vista t)
{
    // Runs without a character to escape go in whole: most fields have none.
    qsizetype desde = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        QStringView entidad;
        switch (t[i].unicode()) {
        case u'&': entidad = u"&amp;"; break;
        case u'<': entidad = u"&lt;"; break;
        case u'>': entidad = u"&gt;"; break;
        case u'"': entidad = u"&quot;"; break;
        case u'\'': entidad = u"&#39;"; break;
        default: continue;
        }
        r += t.sliced(desde, i - desde);
        r += entidad;
        desde = i + 1;
    }
    r += t.sliced(desde);
}

void anexarEscapado(QString& r, QStringView t)
{
    escaparEn(r, t);
}

// A stored text: an ASCII one, as most are, escaped from its bytes as they
// are; any other decoded first.
void anexarEscapado(QString& r, QByteArrayView utf8)
{
    if (std::all_of(utf8.begin(), utf8.end(), [](char b) { return uchar(b) < 0x80; }))
        escaparEn(r, QLatin1StringView(utf8));
    else
        escaparEn(r, QStringView(QString::fromUtf8(utf8)));
}

const QString kAbreCampo = u"<INPUT type='hidden' name='"_s;
const QString kCierraCampo = u"' />"_s;

// A hidden field appended in place: `abre` the tag up to its name, any
// prefix of the program's own included, and `cierra` what follows the
// value. A page of thousands of fields makes both once.
template <typename Texto>
void anexarCampoOculto(QString& r, const QString& abre, Texto nombre, Texto valor, const QString& cierra)
{
    r += abre;
    anexarEscapado(r, nombre);
    r += u"' value='"_s;
    anexarEscapado(r, valor);
    r += cierra;
}

QString cabeza(bool estilosJ)
{
    QString h = u"<HTML>"_s + kFin + u"<HEAD>"_s + kFin + u"<TITLE>Análisis Multifinca</TITLE>"_s + kFin +
                u"<META http-equiv='Content-Type' content='text/html; charset=iso-8859-1' />"_s + kFin;
    // The group page's style line is written as it stands, without a blank
    // before rel; browsers read it the same.
    if (estilosJ)
        h += u"<LINK rel='stylesheet' href='styles/EstilosJ.css' type='text/css' />"_s + kFin +
             u"<LINK href='Styles.css'rel='styleSheet' type='Text/css' />"_s + kFin;
    else
        h += u"<LINK href='Styles.css' rel='styleSheet' type='Text/css' />"_s + kFin;
    h += u"</HEAD>"_s + kFin + u"<BODY background='imagenes/fondo.gif'>"_s + kFin + kFin;
    return h;
}

// The framed title of the three data pages, up to the subtitle.
QString cuerpoHastaSubtitulo()
{
    return u"<table width='498' border='0' align='Center' cellpadding='1' cellspacing='0'>"_s + kFin +
           u"<tr><td bgcolor='#987D3B'>"_s + kFin +
           u"<table width='498' border='0' align='Center' cellpadding='0' cellspacing='0' bgcolor='#FFFFFF'>"_s + kFin +
           u"<tr><td>&nbsp;</td></tr>"_s + kFin +
           u"<tr><td><img src='imagenes/cabezote2.jpg' width='498' height='71' /></td></tr>"_s + kFin +
           u"<tr><td align='center' class='titulos'>Análisis Multifinca</td></tr>"_s + kFin +
           u"<tr><td align='center' class='texto'>Comparación con fincas similares a nivel nacional</td></tr>"_s + kFin;
}

QString lineaProgreso()
{
    return u"<tr><td align='center'><img src='imagenes/ico_ejecutando.gif' alt='Análisis en Progreso' /></td></tr>"_s +
           kFin;
}

QString cierreCuerpo() { return u"</td></tr></table></td></tr></table>"_s + kFin; }

QString envio()
{
    return u"<SCRIPT language=javascript>"_s + kFin + u"document.frmMultifinca.submit();"_s + kFin + u"</SCRIPT>"_s +
           kFin + u"</FORM>"_s + kFin + u"</BODY>"_s + kFin + u"</HTML>"_s + kFin;
}

// Thousands of fields: each escaped into the page's one growing text.
void anexarCamposValores(QString& r, db::Connection& c, bool soloDf)
{
    const QString abre = kAbreCampo + u"df"_s, cierra = kCierraCampo + kFin;
    MultifincaAciento::Recorrer(c, soloDf ? u"df" : QStringView(), [&](QByteArrayView nombre, QByteArrayView valor) {
        anexarCampoOculto(r, abre, nombre, valor, cierra);
    });
}

}  // namespace

bool& ListadosMultifinca()
{
    static bool listados = false;
    return listados;
}

QString Escapar(const QString& texto)
{
    QString r;
    r.reserve(texto.size() + 8);
    anexarEscapado(r, texto);
    return r;
}

QString CampoOculto(const QString& nombre, const QString& valor)
{
    QString r;
    anexarCampoOculto(r, kAbreCampo, QStringView(nombre), QStringView(valor), kCierraCampo);
    return r;
}

QString CampoFechaCorte(const QDate& corte)
{
    const QString v = corte.isValid() ? u"%1-%2-%3"_s.arg(corte.year()).arg(corte.month()).arg(corte.day()) : QString();
    return CampoOculto(u"dfdfFechaCorte"_s, v);
}

bool TieneCodigoWeb(db::Connection& c)
{
    return !c.scalar(u"SELECT 1 FROM DatosFinca WHERE Control = 'txtCodigoWeb' AND Valor IS NOT NULL"_s).isNull();
}

bool HabilitarMultifinca(db::Connection& c)
{
    const QVariant v = c.scalar(u"SELECT Valor FROM DatosFinca WHERE Control = 'txtCodigoWeb' ORDER BY rowid LIMIT 1"_s);
    if (v.isNull())
        return false;
    bool ok = false;
    const double n = v.toString().trimmed().toDouble(&ok);
    return ok && n > 0;
}

namespace {

// The value rows as fields, read under the writer's step; none when the
// read did not run.
std::optional<QString> camposValores(db::Connection& c, bool soloDf, const QString& escritor, int paso)
{
    QString campos;
    if (!AtraparErrores(escritor, u"basInformes"_s, [&] {
            campos.clear();
            anexarCamposValores(campos, c, soloDf);
        }, paso))
        return std::nullopt;
    return campos;
}

}  // namespace

std::optional<QString> PaginaDatos(const std::shared_ptr<db::Connection>& c, const Contexto& x)
{
    const QString escritor = u"EnviarDatosMultifinca"_s;
    bool conCodigo = false;
    if (!AtraparErrores(escritor, u"basInformes"_s, [&] { conCodigo = TieneCodigoWeb(*c); }, 2))
        return std::nullopt;
    QString r = cabeza(false);
    if (!conCodigo) {
        r += u"<FORM method='post' name='frmMultifinca' action='"_s + Escapar(x.sitio + u"/carga_basica.php"_s) +
             u"'>"_s + kFin + CampoOculto(u"flag"_s, u"1"_s) + kFin;
        const auto campos = camposValores(*c, true, escritor, 3);
        if (!campos)
            return std::nullopt;
        r += *campos;
    } else {
        r += u"<FORM method='post' name='frmMultifinca' action='"_s + Escapar(x.sitio + u"/validar_grupos.php"_s) +
             u"'>"_s + kFin;
        const auto campos = camposValores(*c, false, escritor, 4);
        if (!campos)
            return std::nullopt;
        r += *campos;
        // The whole flock's listing reads more pages than the usual cache
        // holds, many of them more than once.
        if (x.listados) {
            const db::LargerCache cache(*c);
            r += GenerarDatosListadosWeb(c, x.hoy);
        }
        r += GenerarDatosMensajesTexto(c, x.hoy) + GenerarDatosMensajesEmail(c, x.hoy) +
             CampoOculto(u"flag"_s, u"2"_s) + kFin;
    }
    r += CampoFechaCorte(x.corte) + kFin + cuerpoHastaSubtitulo() + lineaProgreso() + cierreCuerpo() + envio();
    return r;
}

std::optional<QString> PaginaGrupo(db::Connection& c, const QString& codigoGrupo, const Contexto& x)
{
    QString r = cabeza(true) + u"<FORM method=post name='frmMultifinca' action='"_s +
                Escapar(x.sitio + u"/carga_multifinca.php"_s) + u"'>"_s + kFin + cuerpoHastaSubtitulo() +
                CampoOculto(u"flag"_s, u"2"_s) + kFin + CampoOculto(u"codigoGrupo"_s, codigoGrupo) + kFin;
    const auto campos = camposValores(c, false, u"GenerarMultifinca"_s, 5);
    if (!campos)
        return std::nullopt;
    r += *campos;
    r += CampoFechaCorte(x.corte) + kFin + lineaProgreso() + cierreCuerpo() + envio();
    return r;
}

namespace {

// The entry page's one field closes as plain HTML, without the slash of
// the other pages' fields.
QString campoAcceso(const QString& codigo)
{
    QString r;
    anexarCampoOculto(r, kAbreCampo, QStringView(u"txhMultiCod"), QStringView(codigo), u"'>"_s);
    return r;
}

}  // namespace

QString PaginaPortal(const Contexto& x)
{
    return u"<HTML>"_s + kFin + u"<HEAD>"_s + kFin + u"<TITLE></TITLE>"_s + kFin +
           u"<META http-equiv='Content-Type' content='text/html; charset=iso-8859-1'>"_s + kFin + u"</HEAD>"_s + kFin +
           u"<BODY onload=\"javascript: document.frmMultifinca.submit();\">"_s + kFin +
           u"<FORM method='post' name='frmMultifinca' action='"_s +
           Escapar(x.sitio + u"/../portalmultifinca/portal_multifinca.php"_s) + u"'>"_s + kFin +
           campoAcceso(x.codigoPortal) + kFin + u"</FORM>"_s + kFin + u"</BODY>"_s + kFin +
           u"</HTML>"_s + kFin;
}

namespace {

// CamposLista with the work table built by `construir`, which tells a
// missing source itself. The read of the work table is the builder's step 3,
// under its own name: going on keeps the lines read, leaving gives none.
QString camposLista(const std::shared_ptr<db::Connection>& c, const QString& procedimiento, const QString& prefijo,
                    const QString& clave, const QDate& hoy, const std::function<bool()>& construir)
{
    if (!basFunciones::GuardarFechasListados(hoy, hoy, hoy) || !construir())
        return QString();
    // One pass over the work table into one growing text: the listing of a
    // large flock is tens of thousands of fields.
    QString r;
    const ResultadoPaso leido = AtraparErrores(procedimiento, u"basInformes"_s, [&] {
        r.clear();
        db::Statement st = c->prepare(u"SELECT * FROM Personalizado"_s);
        const int columnas = st.columnCount();
        int columnaClave = 0;
        for (int i = 0; i < columnas; ++i)
            if (st.columnName(i).compare(clave, Qt::CaseInsensitive) == 0)
                columnaClave = i;
        while (st.next()) {
            r += u"<INPUT type='hidden' name='"_s;
            anexarEscapado(r, prefijo);
            anexarEscapado(r, st.text(columnaClave));
            r += u"' value='"_s;
            // The work table shows an empty cell as "-"; the portal takes it empty.
            for (int i = 1; i < columnas; ++i) {
                if (i > 1)
                    r += u'|';
                const QString t = st.text(i);
                if (t != u"-"_s)
                    anexarEscapado(r, t);
            }
            r += u"' />"_s + kFin;
        }
    }, 3);
    return leido.siguio() ? r : QString();
}

}  // namespace

QString CamposLista(const std::shared_ptr<db::Connection>& c, const QString& fuente, const QString& prefijo,
                    const QString& clave, const QDate& hoy)
{
    return camposLista(c, u"CamposLista"_s, prefijo, clave, hoy, [&] { return basListados::GeneraTabla(c, fuente); });
}

QString GenerarDatosListadosWeb(const std::shared_ptr<db::Connection>& c, const QDate& hoy)
{
    return camposLista(c, u"GenerarDatosListadosWeb"_s, u"lf"_s, u"Animal"_s, hoy,
                       [&] { return basMultifinca::TablaListadoWeb(c); });
}

QString GenerarDatosMensajesTexto(const std::shared_ptr<db::Connection>& c, const QDate& hoy)
{
    return camposLista(c, u"GenerarDatosMensajesTexto"_s, u"lmt"_s, u"idMensajeTexto"_s, hoy,
                       [&] { return basListados::GeneraTabla(c, u"MensajesTexto"_s); });
}

QString GenerarDatosMensajesEmail(const std::shared_ptr<db::Connection>& c, const QDate& hoy)
{
    return camposLista(c, u"GenerarDatosMensajesEmail"_s, u"lme"_s, u"idMensajeTexto"_s, hoy,
                       [&] { return basListados::GeneraTabla(c, u"MensajesEmail"_s); });
}

QString PaginaNoAbierta(const QString& direccion, Falla falla)
{
    const QString motivo =
        falla == Falla::Certificado
            ? u"El portal presentó un certificado de seguridad que no es de confianza. Por su seguridad la página "
              "no se abrió: no se envió ningún dato al portal y no se guardó nada en la finca."_s
            : u"No hubo conexión con el portal, o se cortó antes de recibir la página completa. No se guardó "
              "nada en la finca."_s;
    // Self-contained: it is shown without the program folder's styles.
    return u"<HTML>"_s + kFin + u"<HEAD>"_s + kFin + u"<TITLE>Análisis Multifinca</TITLE>"_s + kFin +
           u"<META http-equiv='Content-Type' content='text/html; charset=utf-8' />"_s + kFin + u"</HEAD>"_s + kFin +
           u"<BODY style='font-family: Arial, sans-serif; font-size: 10pt; margin: 24px'>"_s + kFin +
           u"<H3 id='NoAbierta'>No se pudo abrir la página del portal</H3>"_s + kFin + u"<P>"_s + motivo +
           u"</P>"_s + kFin +
           u"<P>Revise la conexión a Internet y la dirección del portal, cierre esta ventana y vuelva a "
           "intentarlo.</P>"_s +
           kFin + u"<P>Dirección: "_s + Escapar(direccion) + u"</P>"_s + kFin + u"</BODY>"_s + kFin + u"</HTML>"_s +
           kFin;
}

QByteArray Latin1(const QString& pagina)
{
    // The portal reads its forms in Latin-1: a character outside it goes as
    // its numeric entity, which the browser posts as the portal would have
    // it typed. Runs inside Latin-1 are converted whole.
    const QStringView texto(pagina);
    QByteArray r;
    r.reserve(pagina.size());
    qsizetype desde = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        if (c < 0x100)
            continue;
        r += texto.sliced(desde, i - desde).toLatin1();
        char32_t punto = c;
        if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && QChar::isLowSurrogate(texto[i + 1].unicode()))
            punto = QChar::surrogateToUcs4(c, texto[++i].unicode());
        r += "&#" + QByteArray::number(uint(punto)) + ';';
        desde = i + 1;
    }
    r += texto.sliced(desde).toLatin1();
    return r;
}

bool Escribir(const QString& ruta, const QString& pagina, QString* error)
{
    return basListados::EscribirPaginaUtf8(ruta, Latin1(pagina), error);
}

}  // namespace PaginasPortal
