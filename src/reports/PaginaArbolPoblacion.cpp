/*
 * Builds the herd dynamics page, a flow diagram of rectangles, lines and arrows with a figure
 * under each caption, and hands it to the writer. Unlike a page that starts from the common frame,
 * it writes its own head, styles and container. A fixed table supplies the drawing, one function
 * turns each entry into markup and another does the same for the value boxes. The rows are then
 * read into a map, from which the counts and the two rates are taken. If a read asks to leave, the
 * page keeps the drawing, the farm and the dates but no figures.
 */
#include "core/db/DbError.h"
#include "listings/pages/PaginaListado.h"
#include "reports/FormatoInforme.h"
#include "reports/PaginasArbol.h"

#include <cmath>

using namespace Qt::StringLiterals;
using namespace PaginaArbol;

namespace PaginasArbol {

namespace {

// Selects the markup that linea writes and which of the measures of an Elemento it uses. A new
// value needs its own case there, or it yields an empty line.
enum class Tipo { Regla, Flecha, Cuadro, Cabecera, Rotulo };

// The measures are CSS lengths with their unit, held as literals and copied into the style
// unchanged. Not every type uses all four: Regla ignores the height, Flecha the width and height,
// and Cabecera everything but the top, so editing an ignored value in the table moves nothing.
struct Elemento {
    Tipo tipo;
    const char* id;
    const char* izquierda;
    const char* arriba;
    const char* ancho;
    const char* alto;
    // Empty by default so that the shapes can leave it out; only Cabecera and Rotulo print it.
    const char* texto = "";
};

// The order here is the order on the page, and later elements are painted over earlier ones. The
// rectangles after the captions do not hide them because they have borders but no background. Each
// arrow overlaps the right end of its line: Línea7 runs from 231px to 335px, and Etiqueta9 covers
// 322px to 346px.
const Elemento kElementos[] = {
    {Tipo::Regla, "Línea7", "231px", "133px", "104px", "0px"},
    {Tipo::Regla, "Línea10", "231px", "256px", "104px", "0px"},
    {Tipo::Regla, "Línea11", "231px", "380px", "104px", "0px"},
    {Tipo::Regla, "Línea14", "642px", "133px", "104px", "0px"},
    {Tipo::Regla, "Línea15", "642px", "256px", "104px", "0px"},
    {Tipo::Regla, "Línea16", "642px", "380px", "104px", "0px"},
    {Tipo::Regla, "Línea21", "83px", "256px", "19px", "0px"},
    {Tipo::Flecha, "Etiqueta9", "322px", "132px", "24px", "23px"},
    {Tipo::Flecha, "Etiqueta12", "322px", "255px", "24px", "23px"},
    {Tipo::Flecha, "Etiqueta13", "322px", "379px", "24px", "23px"},
    {Tipo::Flecha, "Etiqueta17", "733px", "132px", "24px", "23px"},
    {Tipo::Flecha, "Etiqueta18", "733px", "255px", "24px", "23px"},
    {Tipo::Flecha, "Etiqueta19", "733px", "379px", "24px", "23px"},
    {Tipo::Flecha, "Etiqueta22", "90px", "255px", "24px", "23px"},
    {Tipo::Cuadro, "Cuadro20", "0px", "227px", "76px", "75px"},
    {Tipo::Cabecera, "Etiqueta20", "57px", "8px", "96px", "19px", "Granja:"},
    {Tipo::Cabecera, "Etiqueta10", "57px", "30px", "96px", "19px", "Fecha Inicio:"},
    {Tipo::Cabecera, "Etiqueta15", "57px", "53px", "96px", "19px", "Fecha Fin:"},
    {Tipo::Rotulo, "Etiqueta23", "8px", "246px", "56px", "40px", "Inventario Promedio Hemb.Crec."},
    {Tipo::Rotulo, "Etiqueta25", "121px", "113px", "56px", "49px", "Inventario Inicial Hemb.Adult."},
    {Tipo::Rotulo, "Etiqueta24", "121px", "253px", "56px", "30px", "Partos Hemb.Crec."},
    {Tipo::Rotulo, "Etiqueta26", "3.2cm", "9.604cm", "56px", "49px", "Entrada Hemb.Adult."},
    {Tipo::Rotulo, "Etiqueta31", "249px", "427px", "56px", "31px", "Tasa Reposición"},
    {Tipo::Rotulo, "Etiqueta27", "454px", "227px", "56px", "61px", "Inventario Promedio Hemb.Adult."},
    {Tipo::Rotulo, "Etiqueta32", "17.805cm", "11.405cm", "56px", "31px", "Tasa Descarte"},
    {Tipo::Rotulo, "Etiqueta28", "801px", "121px", "56px", "36px", "Inventario Final Hemb.Adult."},
    {Tipo::Rotulo, "Etiqueta29", "803px", "249px", "54px", "36px", "Salidas Hemb.Adult."},
    {Tipo::Rotulo, "Etiqueta30", "21.298cm", "9.604cm", "54px", "36px", "Hemb.Adult. Muertas"},
    {Tipo::Cuadro, "Cuadro0", "110px", "76px", "78px", "113px"},
    {Tipo::Cuadro, "Cuadro1", "113px", "227px", "77px", "77px"},
    {Tipo::Cuadro, "Cuadro2", "2.99cm", "8.997cm", "2.01cm", "2.01cm"},
    {Tipo::Cuadro, "Cuadro3", "378px", "76px", "227px", "342px"},
    {Tipo::Cuadro, "Cuadro4", "21.005cm", "2.01cm", "1.984cm", "2.989cm"},
    {Tipo::Cuadro, "Cuadro5", "21.005cm", "6.005cm", "1.984cm", "1.984cm"},
    {Tipo::Cuadro, "Cuadro6", "21.005cm", "8.994cm", "1.984cm", "2.01cm"},
};

// Texts are inserted without escaping, so a caption with an ampersand or angle bracket would have
// to be written as an entity in the table. The title attribute is fixed for each type and does not
// follow the id.
QString linea(const Elemento& x)
{
    // Ids such as Línea7 hold accented letters and need UTF-8 decoding; the measures are plain
    // ASCII, so a Latin-1 view is enough for them.
    const QString id = QString::fromUtf8(x.id);
    const QString L = QLatin1StringView(x.izquierda), T = QLatin1StringView(x.arriba), W = QLatin1StringView(x.ancho),
                  H = QLatin1StringView(x.alto);
    switch (x.tipo) {
    case Tipo::Regla:
        // With a height of 0 the line that shows is the border.
        return u"<HR id="_s + id + u" style='HEIGHT: 0px; LEFT: "_s + L + u"; POSITION: absolute; TOP: "_s + T +
               u"; WIDTH: "_s + W + u"; BORDER: solid 1px;' />"_s;
    case Tipo::Flecha:
        return u"<SPAN class=MSTheme-Label id="_s + id +
               u" style='FONT-SIZE: 10pt; FONT-WEIGHT: 700; HEIGHT: 23px; LEFT: "_s + L +
               u"; OVERFLOW: hidden; PADDING-LEFT: 1px; POSITION: absolute; TOP: "_s + T +
               u"; WIDTH: 24px' title=Etiqueta9>&gt;</SPAN>"_s;
    case Tipo::Cuadro:
        return u"<SPAN class=MicrosoftAccessRectangle id="_s + id +
               u" style='BORDER-BOTTOM: black 1px solid; BORDER-LEFT: black 1px solid; BORDER-RIGHT: black 1px solid; "
               u"BORDER-TOP: black 1px solid; HEIGHT: "_s +
               H + u"; LEFT: "_s + L + u"; OVERFLOW: hidden; POSITION: absolute; TOP: "_s + T + u"; WIDTH: "_s + W +
               u"'></SPAN>"_s;
    case Tipo::Cabecera:
        return u"<SPAN class=MSTheme-Label id="_s + id +
               u" style='FONT-WEIGHT: 700; HEIGHT: 19px; LEFT: 57px; OVERFLOW: hidden; PADDING-LEFT: 1px; POSITION: "
               u"absolute; TEXT-ALIGN: left; TOP: "_s +
               T + u"; WIDTH: 96px' title=Etiqueta10>"_s + QString::fromUtf8(x.texto) + u"</SPAN>"_s;
    case Tipo::Rotulo:
        return u"<SPAN class=MSTheme-Label id="_s + id + u" style='HEIGHT: "_s + H + u"; LEFT: "_s + L +
               u"; OVERFLOW: hidden; PADDING-LEFT: 1px; POSITION: absolute; TEXT-ALIGN: center; TOP: "_s + T +
               u"; WIDTH: "_s + W + u"' title=Etiqueta23>"_s + QString::fromUtf8(x.texto) + u"</SPAN>"_s;
    }
    // Reached only by a value outside the enum, as each Tipo has a case that returns.
    return {};
}

// The fields are read as Latin-1, so keep them ASCII: an accented letter would come out as two
// wrong characters. The id and titulo go into unquoted attributes and must not contain spaces.
struct CajaValor {
    const char* id;
    const char* izquierda;
    const char* arriba;
    const char* ancho;
    const char* titulo;
};

// The text goes in as it stands, which suits the formatted numbers passed here; free text has to
// be escaped first, as the farm name is. Without centrada no alignment is written, but the box
// still inherits the centring of the container around the diagram.
QString caja(const CajaValor& c, bool centrada, const QString& texto)
{
    return u"<SPAN class=MSTheme-Label id="_s + QLatin1StringView(c.id) + u" style='HEIGHT: 16px; LEFT: "_s +
           QLatin1StringView(c.izquierda) + u"; OVERFLOW: hidden; PADDING-LEFT: 1px; POSITION: absolute; "_s +
           (centrada ? u"TEXT-ALIGN: center; "_s : QString()) + u"TOP: "_s + QLatin1StringView(c.arriba) +
           u"; WIDTH: "_s + QLatin1StringView(c.ancho) +
           u"' onmouseover=\"style.cursor='hand'; style.color='brown'\" onmouseout=\"style.color='black'\" title="_s +
           QLatin1StringView(c.titulo) + u">"_s + texto + u"</SPAN>"_s;
}

}  // namespace

QStringList PaginaPoblacion(const Datos& d)
{
    // Absolute positions in the diagram count from the last container opened below, because it is
    // positioned as relative. It is 498px high and hides what overflows; the lowest box, at 465px
    // and 16px high, ends at 481px.
    QStringList l;
    // The list opens with the HTML tag and no doctype, which puts browsers in quirks mode, where
    // class names match regardless of case. The style .mstheme-label depends on that to reach
    // elements whose class is written MSTheme-Label.
    l << u"<HTML>"_s << u"<HEAD>"_s << u"<TITLE>poblacion</TITLE>"_s
      << u"<META http-equiv='Content-Type' content='text/html; charset=utf-8'>"_s
      << u"<STYLE id=MSODAPDEFAULTS type=text/css rel='stylesheet'>"_s
      << u".mstheme-label {FONT-FAMILY: Tahoma; FONT-SIZE: 8pt}"_s << u"TEXTAREA {FONT-FAMILY: Tahoma; FONT-SIZE: 8pt}"_s
      << u".msoboundhtml {FONT-FAMILY: Tahoma; FONT-SIZE: 8pt}"_s << u"HR {COLOR: black}"_s
      << u"SELECT {FONT-FAMILY: Tahoma; FONT-SIZE: 8pt}"_s << u"INPUT {FONT-FAMILY: Tahoma; FONT-SIZE: 8pt}"_s
      << u"BODY {FONT-FAMILY: Tahoma; FONT-SIZE: 10pt}"_s << u"MARQUEE {FONT-FAMILY: Tahoma; FONT-SIZE: 8pt}"_s
      << u"LEGEND {FONT-FAMILY: Tahoma; FONT-SIZE: 8pt}"_s
      << u".msoHyperlinkDisplayText {FONT-FAMILY: Tahoma; FONT-SIZE: 8pt}"_s
      << u"BUTTON {FONT-FAMILY: Tahoma; FONT-SIZE: 8pt}"_s
      << u".MsoShowDesignGrid {BEHAVIOR: url(#DEFAULT#MsoShowDesignGrid)}"_s << u"</STYLE>"_s << u"</HEAD>"_s
      << u"<BODY bottomMargin=48 leftMargin=24 link=#800080 rightMargin=24 style='OVERFLOW: auto' topMargin=24 "
         u"vLink=#800080>"_s
      << u"<CENTER>"_s << u"<H1 id=TextoTítulo style='Font - Weight: Normal'>Dinámica Poblacional</H1></CENTER>"_s
      << u"<DIV class=MicrosoftAccessBanner id=SecciónIndependienteBanner style='BACKGROUND-COLOR:buttonface; "
         u"BORDER-BOTTOM: buttonhighlight 2px outset; BORDER-LEFT: buttonhighlight 2px outset; BORDER-RIGHT: "
         u"buttonhighlight 2px outset; BORDER-TOP: buttonhighlight 2px outset; DISPLAY: none; FONT-FAMILY: Tahoma; "
         u"FONT-SIZE: 8pt; FONT-WEIGHT: normal; HEIGHT: 0.507cm; OVERFLOW: hidden; PADDING-LEFT: 1px; WIDTH: "
         u"963px'>Sección: Independiente</DIV>"_s
      << u"<DIV class=MSOShowDesignGrid id=SecciónIndependiente style='BACKGROUND-COLOR: transparent;HEIGHT: 498px; "
         u"OVERFLOW: hidden; POSITION: relative; TEXT-ALIGN: center; WIDTH: 963px'>"_s;
    // The drawing comes before the values so that the values are painted on top.
    for (const Elemento& x : kElementos)
        l << linea(x);
    // The farm name is free text, so it is escaped before it enters the markup.
    l << u"<SPAN class=MSTheme-Label id=lblFinca style='HEIGHT:19px; LEFT: 166px; OVERFLOW: hidden; PADDING-LEFT: "
         u"1px; POSITION: absolute; TEXT-ALIGN: left; TOP: 8px; WIDTH: 265px' title=Etiqueta11>"_s +
             basListados::EscaparHtml(d.finca) + u"</SPAN>"_s
      << u"<SPAN class=MSTheme-Label id=lblFechaInicio style='HEIGHT: 19px; LEFT: 166px; OVERFLOW:hidden; "
         u"PADDING-LEFT: 1px; POSITION: absolute; TEXT-ALIGN: left; TOP: 30px; WIDTH: 154px' title=Etiqueta11>"_s +
             TextoFecha(d.inicial) + u"</SPAN>"_s
      << u"<SPAN class=MSTheme-Label id=lblFechaFin style='HEIGHT: 19px; LEFT: 166px; OVERFLOW: hidden; PADDING-LEFT: "
         u"1px; POSITION: absolute; TEXT-ALIGN: left; TOP: 53px; WIDTH: 152px' title=Etiqueta11>"_s +
             TextoFecha(d.final_) + u"</SPAN>"_s;

    // Every indicator by its whole part; an empty one is told, then counts 0.
    bool salir = false;
    std::map<int, double> valor;
    // The loop does not stop at a row that asks to leave; the remaining rows are read too, and the
    // flag is looked at once afterwards.
    for (int n : kFilasPoblacion)
        valor[n] = std::floor(NumeroDeFila(d, n, u"ImprimirDinamicaPoblacional"_s, salir));
    if (salir)
        return l;
    // Asking the map for a row that is not in kFilasPoblacion inserts it as 0 without any notice,
    // so a figure added below needs its row in that list.
    auto fila = [&](int n) { return valor[n]; };
    const double promedio = fila(151);
    // Both rates are percentages of the average inventory: 18 births and 12 entries over 120 give
    // 25, and 18 exits and 6 deaths give 20. The inventory is already floored, so an average of
    // 0.8 counts as 0 and both rates become 0 instead of dividing by it.
    const double reposicion = promedio == 0 ? 0.0 : (fila(101) + fila(61)) / promedio * 100;
    const double descarte = promedio == 0 ? 0.0 : (fila(64) + fila(67)) / promedio * 100;
    auto cuenta = [&](int n) { return FormatoInforme::TextoNumero(fila(n)); };
    // The rate is already multiplied by 100, so the percent sign is added as plain text after
    // formatting and not placed in the pattern.
    auto tasa = [](double v) { return FormatoInforme::PatronNumerico(v, u"#.00") + u"%"_s; };
    l << caja({"lbInventarioInicialVacas", "117px", "193px", "69px", "Etiqueta33"}, true, cuenta(12))
      << caja({"lblInventarioPromedioNovillas", "4px", "306px", "69px", "Etiqueta34"}, true, cuenta(152))
      << caja({"lblPartosNovillas", "117px", "306px", "70px", "Etiqueta35"}, true, cuenta(101))
      << caja({"lblEntradasVacas", "117px", "419px", "74px", "Etiqueta36"}, true, cuenta(61))
      << caja({"lblTasaReposicion", "249px", "461px", "56px", "Etiqueta37"}, false, tasa(reposicion))
      << caja({"lblInventarioPromedioVacas", "378px", "423px", "228px", "Etiqueta39"}, false, cuenta(151))
      << caja({"lblTasaDescarte", "677px", "465px", "49px", "Etiqueta40"}, false, tasa(descarte))
      << caja({"lblVacasMuertas", "794px", "419px", "75px", "Etiqueta41"}, false, cuenta(67))
      << caja({"lblSalidasVacas", "794px", "306px", "76px", "Etiqueta42"}, false, cuenta(64))
      << caja({"lblInventarioFinalVacas", "794px", "193px", "77px", "Etiqueta43"}, false, cuenta(13));
    // This page opened the diagram container itself, so it closes it before adding the common
    // ending.
    l << u"</DIV>"_s << Cierre();
    return l;
}

bool ImprimirDinamicaPoblacional(db::Connection& c, const QString& ruta, QString* error)
{
    const Datos d = Leer(c, kFilasPoblacion);
    return Escribir(ruta, PaginaPoblacion(d), error);
}

}  // namespace PaginasArbol
