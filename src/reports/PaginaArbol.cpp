#include "reports/PaginaArbol.h"

#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Values.h"
#include "listings/PaginaListado.h"
#include "reports/FormatoInforme.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace PaginaArbol {

QVariant Datos::fila(int numero) const
{
    const auto it = filas.find(numero);
    return it == filas.end() ? QVariant() : it->second;
}

Datos Leer(db::Connection& c, const std::vector<int>& filas)
{
    Datos d;
    {
        db::Statement st = c.prepare(u"SELECT Valor FROM DatosFinca WHERE Control = 'txtNomFinca' ORDER BY rowid LIMIT 1"_s);
        if (st.next())
            d.finca = st.value(0).toString();
    }
    {
        db::Statement st = c.prepare(u"SELECT Inicial, Final FROM FechasListados LIMIT 1"_s);
        if (st.next()) {
            d.inicial = db::toDateTime(st.value(0)).date();
            d.final_ = db::toDateTime(st.value(1)).date();
        }
    }
    QStringList numeros;
    for (int f : filas)
        numeros << QString::number(f);
    // Row numbers are the page's own constants, never data.
    db::Statement st = c.prepare(u"SELECT \"Número\", \"1\" FROM InformePorTiempo WHERE \"Número\" IN ("_s +
                                 numeros.join(u',') + u")"_s);
    while (st.next())
        d.filas[st.value(0).toInt()] = st.value(1);
    return d;
}

QStringList Cabeza(Pagina pagina)
{
    const bool leche = pagina == Pagina::Leche;
    const bool carne = pagina == Pagina::Carne;
    QString titulo;
    int blancos = 0;
    switch (pagina) {
    case Pagina::Reproduccion:
        titulo = u"Arbol de Análisis de Reproducción"_s;
        blancos = 13;
        break;
    case Pagina::Leche:
        titulo = u"Arbol de Análisis Producción de Leche"_s;
        blancos = 10;
        break;
    case Pagina::Carne:
        titulo = u"Arbol de Análisis de la Producción de Carne"_s;
        blancos = 1;
        break;
    }
    QStringList l;
    l << u"<HTML>"_s << u"<HEAD>"_s << u"<TITLE>"_s + titulo + u"</TITLE>"_s
      << u"<META http-equiv='Content-Type' content='text/html; charset=utf-8'>"_s
      << u"<STYLE id=MSODAPDEFAULTS type=text/css rel='stylesheet'>"_s
      << (carne ? u".LabelStyle {FONT-FAMILY: Tahoma; FONT-SIZE: 8pt}"_s
                : u".LabelStyle {   FONT-FAMILY: Tahoma; FONT-SIZE: 8pt}"_s)
      << u"TEXTAREA {  FONT-FAMILY: Tahoma; FONT-SIZE: 8pt}"_s << u"HR {    COLOR: black}"_s
      << u"BODY {  FONT-FAMILY: Tahoma; FONT-SIZE: 10pt}"_s;
    if (leche)
        l << u"A {  FONT-FAMILY: Tahoma; FONT-SIZE: 10pt}"_s;
    l << u"</STYLE>"_s << u"</HEAD>"_s
      << u"<BODY bottomMargin=48 leftMargin=24 link=#800080 rightMargin=24 style='OVERFLOW: auto' topMargin=24 "
         u"vLink=#800080>"_s
      << u"<CENTER>"_s
      << u"<H1 style='FONT-WEIGHT: normal'>"_s + u"&nbsp;"_s.repeated(blancos) + titulo + u"</H1>"_s
      << u"</CENTER>"_s << u"<P>&nbsp;</P>"_s
      << (carne ? u"<DIV class=MSOShowDesignGrid style='BACKGROUND-COLOR: transparent; HEIGHT: 280px; OVERFLOW: hidden; "
                  u"POSITION: relative; WIDTH: 969px'>"_s
                : u"<DIV class=MSOShowDesignGrid id=SecciónIndependiente style='BACKGROUND-COLOR: transparent; HEIGHT: "
                  u"386px; OVERFLOW: hidden; POSITION: relative; WIDTH: 864px'>"_s);
    return l;
}

QString LineaRotulo(const Rotulo& r)
{
    const QString fuente = r.fuente ? u"FONT-SIZE: "_s + QLatin1StringView(r.fuente) + u"; "_s : QString();
    return u"<SPAN class=LabelStyle style='"_s + fuente + u"FONT-WEIGHT: 700; HEIGHT: "_s + QLatin1StringView(r.alto) +
           u"; LEFT: "_s + QLatin1StringView(r.izquierda) + u"; OVERFLOW: hidden; PADDING-LEFT: 1px; POSITION: absolute; TOP: "_s +
           QLatin1StringView(r.arriba) + u"; WIDTH: "_s + QLatin1StringView(r.ancho) + (r.blancoAlCerrar ? u"' >"_s : u"'>"_s) +
           QString::fromUtf8(r.texto) + u"</SPAN>"_s;
}

QString LineaRegla(const Regla& r)
{
    return u"<HR style='HEIGHT: "_s + QLatin1StringView(r.alto) + u"; LEFT: "_s + QLatin1StringView(r.izquierda) +
           u"; POSITION: absolute; TOP: "_s + QLatin1StringView(r.arriba) + u"; WIDTH: "_s + QLatin1StringView(r.ancho) +
           u"'>"_s;
}

QString LineaCaja(const Caja& c, const QString& texto)
{
    return u"<SPAN class=LabelStyle id="_s + QString::fromUtf8(c.id) +
           u" onmouseover=\"style.cursor='hand'; style.color='brown'\" onmouseout=\"style.color='black'\" "
           u"style='HEIGHT: 15px; LEFT: "_s +
           QLatin1StringView(c.izquierda) +
           u"; OVERFLOW: hidden; PADDING-LEFT: 1px; POSITION: absolute; TEXT-ALIGN: center; TOP: "_s +
           QLatin1StringView(c.arriba) + u"; WIDTH: "_s + QLatin1StringView(c.ancho) + u"'>"_s + texto + u"</SPAN>"_s;
}

QStringList LineasEncabezado(const Encabezado& e, const Datos& d)
{
    auto caja = [](const Caja& c, const QString& estilo, const QString& texto) {
        return u"<SPAN class=LabelStyle id="_s + QLatin1StringView(c.id) + u" style='"_s + estilo + u"LEFT: "_s +
               QLatin1StringView(c.izquierda) + u"; OVERFLOW: hidden; PADDING-LEFT: 1px; POSITION: absolute; TOP: "_s +
               QLatin1StringView(c.arriba) + u"; WIDTH: "_s + QLatin1StringView(c.ancho) + u"'>"_s + texto +
               u"</SPAN>"_s;
    };
    return {caja(e.finca, u"FONT-SIZE: 10pt; HEIGHT: 15px; "_s, basListados::EscaparHtml(d.finca)),
            caja(e.fechaInicial, u"FONT-WEIGHT: 400; HEIGHT: 18px; "_s, TextoFecha(d.inicial)),
            caja(e.fechaFinal, u"FONT-WEIGHT: 400; HEIGHT: 18px; "_s, TextoFecha(d.final_))};
}

QStringList Cierre() { return {u"</BODY>"_s, u"</HTML>"_s}; }

QString TextoPlano(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    bool ok = false;
    const double x = v.toDouble(&ok);
    return ok ? FormatoInforme::TextoNumero(x) : basListados::EscaparHtml(v.toString());
}

QString TextoParteEntera(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    return FormatoInforme::TextoNumero(std::floor(v.toDouble()));
}

QString TextoFecha(const QDate& fecha)
{
    return fecha.isValid() ? db::formatDateTime(fecha, QTime(), u"d-mmm-yyyy") : QString();
}

bool Escribir(const QString& ruta, const QStringList& lineas, QString* error)
{
    return basListados::EscribirPagina(ruta, lineas.join(u"\r\n"_s) + u"\r\n"_s, error);
}

}  // namespace PaginaArbol
