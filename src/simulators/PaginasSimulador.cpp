/*
 * Builds the HTML pages of the simulators' trees as lists of text lines and writes them to disk.
 * Five of the pages pair a design (places, branches, page options) with a list of elements, and
 * Pagina joins the two through a key, the element's id or, without one, its text. Lineas works out
 * the connectors from the same places, so moving a figure moves its lines and its caption with it.
 * The fattening and population pages come from fixed tables instead, which also feed their element
 * lists, so page and list agree on ids and starting values. The finished lines go through
 * Escribir, directly or inside the error wrapper of EscribirReporte.
 */
#include "simulators/PaginasSimulador.h"

#include "core/AtraparErrores.h"
#include "reports/PaginaArbol.h"
#include "reports/basInformes.h"
#include "simulators/LecturaSimulador.h"

#include <map>

using namespace Qt::StringLiterals;

namespace PaginasSimulador {

namespace {

using C = Clase;

// The apostrophe is replaced after toHtmlEscaped, not before, or the ampersand of its entity would
// be escaped again and show as text. It has to be replaced at all because names and values are
// written between single quotes, where a bare apostrophe would end the attribute.
QString Escapar(const QString& t) { return t.toHtmlEscaped().replace(u'\'', u"&#39;"_s); }

// Where an element stands inside the section, in px.
struct Lugar {
    // No height here: Linea picks it from the element's class, and a caption or header can change
    // it through its Aspecto. x and y count from the section's top left corner, since the section
    // is positioned relative and its elements absolute.
    int x, y, ancho;
};

// A node of the tree: its figure's element and the figures of its
// children, joined by a stub, a bar and a stub to each child's caption.
struct Rama {
    // Parent and children are ids that must be keys of the design's lugares; Lineas looks them up
    // with at(), so a misspelt id throws std::out_of_range while the page is built.
    const char16_t* padre;
    // At least one child, as Lineas takes the smallest and largest centre of this list. The
    // children of a branch must share one row, because the last one's height sets where the stubs
    // of them all end.
    std::vector<const char16_t*> hijos;
    // The bar drawn as two pieces that overlap under the parent.
    bool barraEnDosPiezas = false;
};

// A caption or label drawn apart from the page's rule: its height and font
// size (0 keeps the page's).
struct Aspecto {
    // Linea heeds these two for captions without id (Rotulo) and for headers (Cabecera) alone; an
    // aspect given to an element of another class changes nothing.
    int alto = 0;
    int puntos = 0;
};

// The Diseno functions fill the first nine fields by position, from titulo to ramas, and set the
// rest by name afterwards. A new field therefore goes after ramas, or the values of each design
// slide into the wrong members.
struct Diseno {
    // titulo is escaped when written but encabezado goes out as markup, which lets the CO2
    // headings carry entities such as &oacute;. A heading with a plain ampersand or angle bracket
    // has to be given already escaped.
    QString titulo, encabezado, seccionId, tipo;
    // nbsp is how many hard blanks stand before the heading and push it to the right. ancho and
    // alto are the section's size in px; the section hides its overflow, so a figure placed beyond
    // them is cut off.
    int nbsp = 1, ancho = 0, alto = 0;
    // Lugares by id, or by text for the captions without id.
    std::map<QString, Lugar> lugares;
    std::vector<Rama> ramas;
    // The carrying-capacity and CO2 pages: centred bold captions, values
    // without class, the save block before the section and the connectors
    // first inside it.
    bool conGuardado = false;
    // A style rule for links (the milk page).
    bool reglaEnlaces = false;
    // Aspects by id, or by text for the captions without id.
    std::map<QString, Aspecto> aspectos = {};
    // The stub under a parent, in px; 0 shares the gap evenly between it
    // and the stubs down to the children (10 to 12 px each).
    int bajada = 0;
};

// extra is glued straight after "absolute", so it has to be empty or begin with a semicolon. It is
// also the last argument filled in, which keeps a percent sign inside it from being taken for a
// place marker.
QString Estilo(const Lugar& l, int alto, const QString& extra)
{
    return u"LEFT: %1px; TOP: %2px; WIDTH: %3px; HEIGHT: %4px; POSITION: absolute%5"_s.arg(l.x).arg(l.y).arg(l.ancho).arg(
        alto).arg(extra);
}

// Constant texts, so a page built before main (a benchmark's table) has them.
constexpr const char16_t* kSobre = u"onmouseover=\"style.cursor='hand'; style.color='brown'\" onmouseout=\"style.color='black'\"";
// Differs from kSobre by the blank before the first style. Captions of inputs use this one,
// computed values the other.
constexpr const char16_t* kSobreBlanco =
    u"onmouseover=\" style.cursor='hand'; style.color='brown'\" onmouseout=\"style.color='black'\"";

// Gives the one HTML line of an element; its class chooses the tag, the attributes and the default
// height. The texts go into each template in a single arg call, which replaces the markers in one
// pass, so a percent sign in a name such as "% Pérd. Pastoreo" cannot be mistaken for a marker.
QString Linea(const Elemento& e, const Lugar& l, const Aspecto& a = {})
{
    // Starts with its own semicolon because it is appended to a finished style: 10 gives ";
    // FONT-SIZE: 10pt", and 0 gives nothing, leaving the size to the page's style rules.
    const QString letra = a.puntos ? u"; FONT-SIZE: %1pt"_s.arg(a.puntos) : QString();
    switch (e.clase) {
    case C::Rotulo:
        return u"<SPAN class=LabelStyle name='' style=\"%1\">%2</SPAN>"_s.arg(
            Estilo(l, a.alto ? a.alto : 15, u"; FONT-WEIGHT: 700; TEXT-ALIGN: center"_s + letra), Escapar(e.texto));
    // marcado, when given, goes out as it is in place of the escaped text, so it must be valid
    // HTML already. The name attribute still comes from nombre and is escaped either way.
    case C::RotuloEntrada:
        return u"<SPAN class=LabelStyle id=%1 name='%2' %3 style=\"%4\">%5</SPAN>"_s.arg(
            e.id, Escapar(e.nombre), QString::fromUtf16(kSobreBlanco),
            Estilo(l, 15, u"; FONT-WEIGHT: 700; TEXT-ALIGN: center"_s),
            e.marcado.isEmpty() ? Escapar(e.texto) : e.marcado);
    // Same box as a caption but without the bold, and with the hover handlers. Pagina later
    // searches this line for its opening tag and class, so the start of the template and that
    // search have to change together.
    case C::Valor:
        return u"<SPAN class=LabelStyle id=%1 name='%2' %3 style=\"%4\">%5</SPAN>"_s.arg(
            e.id, Escapar(e.nombre), QString::fromUtf16(kSobre), Estilo(l, 15, u"; TEXT-ALIGN: center"_s), Escapar(e.texto));
    // No TEXT-ALIGN, unlike the other spans: the farm name and the dates start at the left edge,
    // right beside their captions. Without an aspect it is 17 px high instead of 15.
    case C::Cabecera:
        return u"<SPAN class=LabelStyle id=%1 name='' style=\"%2\">%3</SPAN>"_s.arg(
            e.id, Estilo(l, a.alto ? a.alto : 17, letra), Escapar(e.texto));
    // The tab index, %5, stands before the value, %4, in the template, while the arguments keep
    // the order of their numbers. A tab of 0 writes no tabIndex at all, which leaves the input in
    // the browser's natural order.
    case C::Entrada:
        return u"<INPUT class=LabelStyle id=%1 name='%2' style=\"%3\"%5 value='%4'>"_s.arg(
            e.id, Escapar(e.nombre), Estilo(l, 18, u"; TEXT-ALIGN: center; BACKGROUND-COLOR: aliceblue"_s),
            Escapar(e.texto), e.tab ? u" tabIndex=%1"_s.arg(e.tab) : QString());
    // The input's name is fixed as TipoArbol and nombre is not read; the id comes from the
    // element, because some pages use tiparbol and others TipoArbol. The value is neither quoted
    // nor escaped, so it must be a single word such as ProdLeche.
    case C::Oculto:
        return u"<INPUT name=TipoArbol id=%1 type=hidden value=%2>"_s.arg(e.id, e.texto);
    // Looks like the caption of an input but has no hover handlers and an empty name. It serves
    // the constants such as 365 and the captions that need an id.
    case C::RotuloFijo:
        return u"<SPAN class=LabelStyle id=%1 name='' style=\"%2\">%3</SPAN>"_s.arg(
            e.id, Estilo(l, 15, u"; FONT-WEIGHT: 700; TEXT-ALIGN: center"_s), Escapar(e.texto));
    // id and name are the same string. The place passed in is ignored, since the button sits at a
    // fixed 5 mm from the corner, and so is the element's texto: the label is written here.
    case C::Boton:
        return u"<P><INPUT type=button value=Guardar id=%1 name=%1 style=\"LEFT: 5mm; TOP: 5mm; POSITION: absolute\"></P>"_s
            .arg(e.id);
    // Starts with an empty value whatever texto holds; id and name are again the same string.
    case C::Guardado:
        return u"<P><INPUT type=hidden id=%1 name=%1 value=''></P>"_s.arg(e.id);
    }
    // Reached only by a class without a case above; such an element adds an empty line to the
    // page.
    return {};
}

// The figure's box of an element (its caption stands 17 px above).
Lugar LugarDe(const Diseno& d, const QString& id) { return d.lugares.at(id); }

// Draws the connectors of each branch as HR elements 2 px thick. Take the root of the milk page:
// the parent at y 25 has its line start at 43, and the children at y 85 have their captions start
// at 68. The bar falls at 43 + (68 - 43 - 2) / 2 = 54, so the parent's stub is 11 px high and the
// children's stubs run from 56 for 12 px. The odd pixel lost by the integer division ends up in
// the children's stubs.
QStringList Lineas(const Diseno& d)
{
    QStringList l;
    // HR serves for both directions: a width of 2 makes a vertical stub, a height of 2 a
    // horizontal bar.
    auto hr = [&](int x, int y, int ancho, int alto) {
        l << u"<HR style=\"LEFT: %1px; TOP: %2px; WIDTH: %3px; HEIGHT: %4px; POSITION: absolute\">"_s.arg(x).arg(y).arg(
            ancho).arg(alto);
    };
    // Branches are independent of each other, so their order in the design changes the order of
    // the lines in the page but not the drawing.
    for (const Rama& r : d.ramas) {
        const Lugar p = LugarDe(d, QString::fromUtf16(r.padre));
        // Integer halves: a box of 106 px at x 520 has its centre at 573, one of 85 px at x 650 at
        // 692. Children use the same rounding, which is what lets a child right under its parent
        // get a straight line.
        const int centroPadre = p.x + p.ancho / 2;
        std::vector<int> centros;
        // Overwritten by each child, so the last one decides. It is the top of the captions' row,
        // 17 px above the figures, the same 17 that RotuloSobre and Pagina use to place captions;
        // the three have to change together.
        int abajo = 0;
        for (const char16_t* h : r.hijos) {
            const Lugar c = LugarDe(d, QString::fromUtf16(h));
            centros.push_back(c.x + c.ancho / 2);
            abajo = c.y - 17;
        }
        // 18 px is the height of an input. Under a value, which is 15 px high, the line therefore
        // starts 3 px below the box.
        const int debajo = p.y + 18;
        // With one child there is no bar, just one line at the parent's centre. It meets the child
        // only if both have the same centre, as lblPartosVacas and lblIntervaloEntrePartos do
        // (both at x 110, 106 wide): from 199 to 216, 17 px.
        if (centros.size() == 1) {
            hr(centroPadre, debajo, 2, abajo - debajo);
            continue;
        }
        // A fixed bajada sets the height of the parent's stub, and whatever is left of the gap
        // goes to the children's stubs. With 0 the gap, less the 2 px of the bar, is halved.
        const int barra = debajo + (d.bajada ? d.bajada : (abajo - debajo - 2) / 2);
        hr(centroPadre, debajo, 2, barra - debajo);
        // The children may be listed in any order across the row, as the ends of the bar are
        // searched for. The parent's centre has to lie between them: otherwise its stub would not
        // touch the bar, and one of the two pieces would get the wrong width.
        const auto [mn, mx] = std::minmax_element(centros.begin(), centros.end());
        // Both pieces include the 2 px under the parent. On the milk page, with children centred
        // at 383 and 773 and the parent at 573, they are 383 to 575 (192 px) and 573 to 775 (202
        // px).
        if (r.barraEnDosPiezas) {
            hr(*mn, barra, centroPadre - *mn + 2, 2);
            hr(centroPadre, barra, *mx - centroPadre + 2, 2);
        } else {
            // The 2 px added are the thickness of the last child's stub; without them the bar
            // would end just short of its outer edge and leave a notched corner.
            hr(*mn, barra, *mx - *mn + 2, 2);
        }
        // The stubs begin below the bar, 2 px after its top, and end where the captions begin.
        for (int c : centros)
            hr(c, barra + 2, 2, abajo - barra - 2);
    }
    return l;
}

// Assembles a whole page, one entry per line: head and style rules, heading, save block or blank
// paragraph, then the section with its connectors and elements. The elements come out in the order
// of their list, the place of each being found through its key in the design. The order matters to
// the connectors too, which on pages without a save block wait for the first element that is not a
// caption.
QStringList Pagina(const Diseno& d, const std::vector<Elemento>& elementos)
{
    QStringList l;
    l << u"<HTML>"_s << u"<HEAD>"_s << u"<TITLE>%1</TITLE>"_s.arg(Escapar(d.titulo))
      << u"<META http-equiv=Content-Type content=\"text/html; charset=utf-8\">"_s
      << u"<STYLE id=MSODAPDEFAULTS>"_s;
    // The save pages make .LabelStyle bold and give SPAN and INPUT rules of their own. Values
    // there lose their class further down, and the SPAN rule is what keeps their font, size and
    // centring without the bold.
    if (d.conGuardado)
        l << u".LabelStyle { FONT-WEIGHT: 700; FONT-SIZE: 8pt; FONT-FAMILY: Tahoma; TEXT-ALIGN: center }"_s
          << u"SPAN { FONT-SIZE: 8pt; FONT-FAMILY: Tahoma; TEXT-ALIGN: center }"_s
          << u"INPUT { FONT-SIZE: 8pt; FONT-FAMILY: Tahoma; BACKGROUND-COLOR: aliceblue; TEXT-ALIGN: center }"_s;
    else
        l << u".LabelStyle { FONT-SIZE: 8pt; FONT-FAMILY: Tahoma }"_s;
    l << u"TEXTAREA { FONT-SIZE: 8pt; FONT-FAMILY: Tahoma }"_s << u"HR { COLOR: black }"_s
      << u"BODY { FONT-SIZE: 10pt; FONT-FAMILY: Tahoma }"_s;
    if (d.reglaEnlaces)
        l << u"A { FONT-SIZE: 10pt; FONT-FAMILY: Tahoma }"_s;
    l << u"</STYLE>"_s << u"</HEAD>"_s
      << u"<BODY style=\"MARGIN: 24px 24px 48px; OVERFLOW: auto\" link=#800080 vLink=#800080>"_s
      << u"<CENTER><H1 style=\"FONT-WEIGHT: normal\">%1%2</H1></CENTER>"_s.arg(u"&nbsp;"_s.repeated(d.nbsp),
                                                                                d.encabezado);
    // The button and the hidden inputs are picked out of the list wherever they stand and written
    // ahead of the section; the loop over the elements below passes over them. They need no place,
    // hence the empty one.
    if (d.conGuardado) {
        for (const Elemento& e : elementos)
            if (e.clase == C::Boton || e.clase == C::Guardado)
                l << Linea(e, {});
    } else {
        // Pages without a save block have an empty paragraph in its stead. A button or hidden save
        // field in the list of such a page would not be written at all, since the loop below
        // leaves both classes out in every case.
        l << u"<P>&nbsp;</P>"_s;
    }
    // The id attribute is left out altogether when seccionId is empty, as on the meat page.
    // POSITION: relative is what makes the places of the elements count from this block and not
    // from the page.
    l << u"<DIV class=MSOShowDesignGrid%1 style=\"BACKGROUND-COLOR: transparent; WIDTH: %2px; HEIGHT: %3px; "
         u"POSITION: relative; OVERFLOW: hidden\">"_s.arg(d.seccionId.isEmpty() ? QString() : u" id="_s + d.seccionId)
             .arg(d.ancho)
             .arg(d.alto);
    // Whether the connectors are already out. Several points below may write them, and this keeps
    // them to a single copy.
    bool lineas = false;
    if (d.conGuardado) {
        l << Lineas(d);
        lineas = true;
    }
    for (const Elemento& e : elementos) {
        if (e.clase == C::Boton || e.clase == C::Guardado)
            continue;
        // The kind of the tree has no place to look up. If no figure came before it the connectors
        // are written now, so a list made of captions and this input still gets its lines.
        if (e.clase == C::Oculto) {
            if (!lineas)
                l << Lineas(d);
            lineas = true;
            l << Linea(e, {});
            continue;
        }
        // The connectors go after the captions, before the first figure.
        if (!lineas && e.clase != C::Rotulo && e.clase != C::RotuloEntrada && e.clase != C::RotuloFijo) {
            // On the milk, meat and reproduction pages this happens at lblFinca, the first element
            // after the captions.
            l << Lineas(d);
            lineas = true;
        }
        // Captions without id are found by their exact text, blanks included: "Fec.Final
        // (dd/mm/aaaa)" has two blanks in the middle and the meat title one at its end. Changing
        // the text of such a caption in the element list means changing the key in the design as
        // well.
        const QString clave = e.id.isEmpty() ? e.texto : e.id;
        // A key the design does not know raises no error, unlike a misspelt id in a branch: the
        // element appears in the top left corner of the section, 106 px wide. A caption found
        // there after an edit points to two texts that no longer match.
        Lugar lugar = d.lugares.count(clave) ? d.lugares.at(clave) : Lugar{0, 0, 106};
        // Only when the design has no place for the caption itself. The three letters of its
        // prefix are swapped for txt: lblInterparto finds txtInterparto at {510, 256, 106} and
        // gets {506, 239, 114}, 4 px wider on each side and 17 px higher. Captions whose name does
        // not follow that of their input, like lblKgCO2Metro over txtKgCO2, need a place of their
        // own.
        if (e.clase == C::RotuloEntrada && !d.lugares.count(e.id)) {
            // A caption stands above its input.
            const QString txt = u"txt"_s + e.id.mid(3);
            if (d.lugares.count(txt)) {
                const Lugar f = d.lugares.at(txt);
                lugar = {f.x - 4, f.y - 17, f.ancho + 8};
            }
        }
        // Same key as the place, so an aspect for a caption without id also depends on its exact
        // text.
        const auto aspecto = d.aspectos.find(clave);
        QString linea = Linea(e, lugar, aspecto == d.aspectos.end() ? Aspecto{} : aspecto->second);
        // Drops the class so that the bold of .LabelStyle on the save pages does not reach the
        // values. The search is for the exact opening that Linea writes, and a text cannot match
        // it by chance because its angle brackets are escaped.
        if (d.conGuardado && e.clase == C::Valor)
            linea.replace(u"<SPAN class=LabelStyle "_s, u"<SPAN "_s);
        l << linea;
    }
    l << u"</DIV>"_s << u"</BODY>"_s << u"</HTML>"_s;
    return l;
}

// Captions of computed figures stand above them; the designs give the
// figures' places and these captions' places follow.
void RotuloSobre(Diseno& d, const QString& texto, const QString& figura)
{
    // The figure must have its place already, or at() throws. So the designs call this after they
    // assign lugares, an assignment that would also wipe out captions placed earlier.
    const Lugar f = d.lugares.at(figura);
    // Centred on the figure, 12 px wider on each side and 17 px higher: lblPeriodo at {720, 85,
    // 106} puts its caption at {708, 68, 130}. The first argument is the caption's key, which is
    // its text or, for a caption that has one, its id.
    d.lugares[texto] = {f.x - 12, f.y - 17, f.ancho + 24};
}

// ---- Milk ------------------------------------------------------------------

Diseno DisenoLeche()
{
    // After the kind come the hard blanks before the heading and the width and height of the
    // section. The lowest row ends at 256 + 18 = 274 and the rightmost box at 770 + 85 = 855,
    // inside the 864 by 386.
    Diseno d{u"Arbol para Simulación de Producción Lechera"_s, u"Arbol de Análisis Producción de Leche"_s,
             u"SecciónIndependiente"_s, u"ProdLeche"_s, 10, 864, 386, {}, {}};
    // Rows from y 85 down are 57 px apart, which Lineas needs for an input of 18 px, a caption of
    // 17 px and the connectors between them. The last entries are the farm and date headers on the
    // left: they belong to no branch and need no alignment with the tree.
    d.lugares = {
        {u"lblLtsLechePeriodo"_s, {520, 25, 106}},         {u"lblProduccionDia"_s, {330, 85, 106}},
        {u"lblPeriodo"_s, {720, 85, 106}},                 {u"lblPromLtsVacaAno"_s, {170, 142, 106}},
        {u"lblVacasEnProduccion"_s, {470, 142, 106}},       {u"txtArbolFechaInicial"_s, {650, 142, 85}},
        {u"txtArbolFechaFinal"_s, {770, 142, 85}},          {u"txtDiasEnProduccion"_s, {60, 199, 85}},
        {u"txtPromocionA150Dias"_s, {200, 199, 85}},        {u"txtInventarioPromedioVacas1"_s, {370, 199, 106}},
        {u"lblPorcentajeVacasEnProduccion"_s, {580, 199, 106}}, {u"txtInterparto"_s, {510, 256, 106}},
        {u"txtDiasSecos"_s, {650, 256, 106}},
        {u"Arbol de Producción de Leche"_s, {10, 4, 206}}, {u"Finca:"_s, {10, 30, 40}},
        {u"lblFinca"_s, {55, 30, 200}},                    {u"Fecha Inicial:"_s, {10, 53, 86}},
        {u"lblFechaInicial"_s, {97, 53, 92}},              {u"Fecha Final:"_s, {10, 76, 86}},
        {u"lblFechaFinal"_s, {97, 76, 92}},
    };
    // These captions have no id, so they need a place under their text. The captions of the inputs
    // that carry an id, such as lblInterparto, are missing here because Pagina derives their
    // places.
    RotuloSobre(d, u"Lts de leche / Período"_s, u"lblLtsLechePeriodo"_s);
    RotuloSobre(d, u"Producción /Día"_s, u"lblProduccionDia"_s);
    RotuloSobre(d, u"Período"_s, u"lblPeriodo"_s);
    RotuloSobre(d, u"Hembras En Producción"_s, u"lblVacasEnProduccion"_s);
    RotuloSobre(d, u"% Hembras Producción"_s, u"lblPorcentajeVacasEnProduccion"_s);
    RotuloSobre(d, u"Prom. Lts/Hemb./dia"_s, u"lblPromLtsVacaAno"_s);
    RotuloSobre(d, u"Fec.Inicial (dd/mm/aaaa)"_s, u"txtArbolFechaInicial"_s);
    RotuloSobre(d, u"Fec.Final  (dd/mm/aaaa)"_s, u"txtArbolFechaFinal"_s);
    d.reglaEnlaces = true;
    // Each pair is height and font size, and 0 leaves that part alone: {18, 0} makes a date
    // caption taller in the page's 8 pt, {0, 10} enlarges the letter in the usual height.
    d.aspectos = {{u"Arbol de Producción de Leche"_s, {0, 10}},
                  {u"Finca:"_s, {18, 10}},
                  {u"Fecha Inicial:"_s, {18, 0}},
                  {u"Fecha Final:"_s, {18, 0}},
                  {u"lblFinca"_s, {0, 10}}};
    // The root is the one branch here whose bar is drawn in two pieces. Moving a box needs no
    // change in this table, as long as the children of its branch stay on one row and on both
    // sides of the parent's centre.
    d.ramas = {{u"lblLtsLechePeriodo", {u"lblProduccionDia", u"lblPeriodo"}, true},
               {u"lblProduccionDia", {u"lblPromLtsVacaAno", u"lblVacasEnProduccion"}},
               {u"lblPromLtsVacaAno", {u"txtDiasEnProduccion", u"txtPromocionA150Dias"}},
               {u"lblVacasEnProduccion", {u"txtInventarioPromedioVacas1", u"lblPorcentajeVacasEnProduccion"}},
               {u"lblPorcentajeVacasEnProduccion", {u"txtInterparto", u"txtDiasSecos"}},
               {u"lblPeriodo", {u"txtArbolFechaInicial", u"txtArbolFechaFinal"}}};
    return d;
}

// ---- Meat ------------------------------------------------------------------

Diseno DisenoCarne()
{
    // The empty third value leaves the section without an id attribute. The height is tight: the
    // bottom row ends at 253 + 18 = 271 of 280, so another row needs a taller section.
    Diseno d{u"Arbol para Simulación de Producción de Carne"_s, u"Arbol de Análisis de la Producción de Carne"_s,
             QString(), u"ProdCarne"_s, 1, 969, 280, {}, {}};
    d.lugares = {
        {u"lblKgsCarneDestetaPeriodo"_s, {600, 25, 106}}, {u"lblCriasDestetas"_s, {380, 82, 106}},
        {u"lblPesoDestete"_s, {780, 82, 106}},            {u"txtAnosHembraAcumulados"_s, {250, 139, 106}},
        {u"lblCriasDestetasHemAno"_s, {480, 139, 106}},    {u"txtPesoNacimiento"_s, {700, 139, 85}},
        {u"lblPesoGanado"_s, {840, 139, 85}},             {u"txtPartosHembraPorAno"_s, {380, 196, 106}},
        {u"lblCriasDestetasPorParto"_s, {580, 196, 106}},  {u"txtGananciaDiaria"_s, {780, 196, 85}},
        {u"txtEdadDestete"_s, {875, 196, 85}},            {u"txtNacidosVivosPorParto"_s, {440, 253, 106}},
        {u"txtMortalidadPredestete"_s, {580, 253, 106}},   {u"txtPorcentajeDescarteCrias"_s, {720, 253, 106}},
        {u"Arbol de Análisis de la Producción de Carne "_s, {10, 4, 320}},
        {u"Finca:"_s, {10, 30, 40}}, {u"lblFinca"_s, {55, 30, 200}},
    };
    // The title's key ends in a blank, as its text does in ElementosCarne; without it the title
    // would lose both its 12 pt letter and its place.
    d.aspectos = {{u"Arbol de Análisis de la Producción de Carne "_s, {0, 12}}, {u"lblFinca"_s, {0, 10}}};
    RotuloSobre(d, u"Kg de carne Desteto/Año"_s, u"lblKgsCarneDestetaPeriodo"_s);
    RotuloSobre(d, u"Crías Destetas/Año"_s, u"lblCriasDestetas"_s);
    RotuloSobre(d, u"Peso Destete Kgs."_s, u"lblPesoDestete"_s);
    RotuloSobre(d, u"Crías Destetas /Hembra/Año"_s, u"lblCriasDestetasHemAno"_s);
    RotuloSobre(d, u"Crías Destetas /Parto"_s, u"lblCriasDestetasPorParto"_s);
    RotuloSobre(d, u"Peso Ganado Kgs."_s, u"lblPesoGanado"_s);
    // lblCriasDestetasPorParto has three children; the bar runs from the first to the last and
    // each gets its own stub, so the middle one needs no special case.
    d.ramas = {{u"lblKgsCarneDestetaPeriodo", {u"lblCriasDestetas", u"lblPesoDestete"}},
               {u"lblCriasDestetas", {u"txtAnosHembraAcumulados", u"lblCriasDestetasHemAno"}},
               {u"lblCriasDestetasHemAno", {u"txtPartosHembraPorAno", u"lblCriasDestetasPorParto"}},
               {u"lblCriasDestetasPorParto",
                {u"txtNacidosVivosPorParto", u"txtMortalidadPredestete", u"txtPorcentajeDescarteCrias"}},
               {u"lblPesoDestete", {u"txtPesoNacimiento", u"lblPesoGanado"}},
               {u"lblPesoGanado", {u"txtGananciaDiaria", u"txtEdadDestete"}}};
    return d;
}

// ---- Reproduction ----------------------------------------------------------

Diseno DisenoReproduccion()
{
    // The 13 are the hard blanks before the heading. Seven rows have to fit in the 386 px of the
    // section, which is why they stand closer together here than on the other trees.
    Diseno d{u"Arbol para Simulación Reproductiva"_s, u"Arbol de Análisis de Reproducción"_s,
             u"SecciónIndependiente"_s, u"Reproduccion"_s, 13, 864, 386, {}, {}};
    // Row 1 stands at 25 and row 7 at 25 + 6 * 52 = 337. Between the foot of an input and the next
    // caption 52 - 18 - 17 = 17 px are left: 7 for the parent's stub, 2 for the bar and 8 for the
    // stubs of the children. Closer rows would squeeze the connectors first.
    auto y = [](int fila) { return 25 + (fila - 1) * 52; };
    // The keys are compared letter by letter: txtPartosVacasGestación carries its accent while
    // txtPartosNovillasGestacion does not, and "FechaFinal:" has no blank on this page although
    // the milk page's caption has one. The element list and the branches spell them the same way.
    d.lugares = {
        {u"lblPartosEnElPeriodo"_s, {500, y(1), 106}},
        {u"lblPartosHembraAno"_s, {420, y(2), 106}},
        {u"lblAnosHembraAcumulado"_s, {660, y(2), 106}},
        {u"lblPartosVacaAno"_s, {200, y(3), 106}},
        {u"lblPartosNovillaAno"_s, {620, y(3), 106}},
        {u"lblPartosVacas"_s, {110, y(4), 106}},
        {u"txtAnosVaca"_s, {300, y(4), 106}},
        {u"lblPartosNovillas"_s, {560, y(4), 106}},
        {u"txtAnosNovilla"_s, {740, y(4), 106}},
        {u"lblIntervaloEntrePartos"_s, {110, y(5), 106}},
        {u"txtTasaDescarte"_s, {300, y(5), 106}},
        {u"lblIntervaloAptaPartoNovillas"_s, {560, y(5), 106}},
        {u"txtPartosVacasGestación"_s, {20, y(6), 106}},
        {u"lblIntervaloPartoConcepcion"_s, {200, y(6), 106}},
        {u"txtPartosNovillasGestacion"_s, {470, y(6), 106}},
        {u"lblIntervaloAptaConcepcionNovillas"_s, {650, y(6), 106}},
        {u"txtIntervaloPartoServicio"_s, {140, y(7), 106}},
        {u"txtIntervaloServicioConcepcion"_s, {270, y(7), 106}},
        {u"txtEdadAptaNovillas"_s, {590, y(7), 106}},
        {u"txtEdadConcepcionNovillas"_s, {720, y(7), 106}},
        {u"Finca:"_s, {10, 8, 40}},
        {u"lblFinca"_s, {55, 8, 200}},
        {u"Fecha Inicial:"_s, {10, 30, 86}},
        {u"lblFechaInicial"_s, {97, 30, 92}},
        {u"FechaFinal:"_s, {10, 52, 86}},
        {u"lblFechaFinal"_s, {97, 52, 92}},
    };
    d.aspectos = {{u"Finca:"_s, {0, 10}}, {u"lblFinca"_s, {0, 10}}};
    RotuloSobre(d, u"Partos en el período:"_s, u"lblPartosEnElPeriodo"_s);
    RotuloSobre(d, u"Partos Hembra/Año"_s, u"lblPartosHembraAno"_s);
    RotuloSobre(d, u"Años Hembra Acumulado"_s, u"lblAnosHembraAcumulado"_s);
    RotuloSobre(d, u"Partos Hemb. Ad./ Año"_s, u"lblPartosVacaAno"_s);
    RotuloSobre(d, u"Partos Hemb.Cr/ Año"_s, u"lblPartosNovillaAno"_s);
    RotuloSobre(d, u"Partos Hemb.Ad"_s, u"lblPartosVacas"_s);
    RotuloSobre(d, u"Partos Hemb.Cr"_s, u"lblPartosNovillas"_s);
    RotuloSobre(d, u"Intervalo entre partos"_s, u"lblIntervaloEntrePartos"_s);
    RotuloSobre(d, u"Intervalo apta al parto"_s, u"lblIntervaloAptaPartoNovillas"_s);
    RotuloSobre(d, u"Intervalo Parto-Concepción"_s, u"lblIntervaloPartoConcepcion"_s);
    RotuloSobre(d, u"Inter Apta - Concepción Hemb.Cr"_s, u"lblIntervaloAptaConcepcionNovillas"_s);
    // Three branches have a single child, placed at the same x and width as its parent so that the
    // one vertical line meets both centres.
    d.ramas = {{u"lblPartosEnElPeriodo", {u"lblPartosHembraAno", u"lblAnosHembraAcumulado"}},
               {u"lblPartosHembraAno", {u"lblPartosVacaAno", u"lblPartosNovillaAno"}},
               {u"lblPartosVacaAno", {u"lblPartosVacas", u"txtAnosVaca"}},
               {u"lblPartosVacas", {u"lblIntervaloEntrePartos"}},
               {u"txtAnosVaca", {u"txtTasaDescarte"}},
               {u"lblIntervaloEntrePartos", {u"txtPartosVacasGestación", u"lblIntervaloPartoConcepcion"}},
               {u"lblIntervaloPartoConcepcion", {u"txtIntervaloPartoServicio", u"txtIntervaloServicioConcepcion"}},
               {u"lblPartosNovillaAno", {u"lblPartosNovillas", u"txtAnosNovilla"}},
               {u"lblPartosNovillas", {u"lblIntervaloAptaPartoNovillas"}},
               {u"lblIntervaloAptaPartoNovillas",
                {u"txtPartosNovillasGestacion", u"lblIntervaloAptaConcepcionNovillas"}},
               {u"lblIntervaloAptaConcepcionNovillas", {u"txtEdadAptaNovillas", u"txtEdadConcepcionNovillas"}}};
    return d;
}

// ---- Carrying capacity -----------------------------------------------------

Diseno DisenoCapacidadCarga(bool leche)
{
    // One design for both variants: title, heading and kind change with leche, while places and
    // branches are shared. A box moved here moves on both pages.
    Diseno d{leche ? u"Arbol de Análisis de la Capacidad de Carga Leche Caprinos"_s
                   : u"Arbol de Análisis de la Capacidad de Carga Carne"_s,
             leche ? u"Arbol de Análisis de la Capacidad de Carga Leche"_s
                   : u"Arbol de Análisis de la Capacidad de Carga Carne Ovinos"_s,
             u"SecciónIndependiente"_s, leche ? u"CapCarga"_s : u"CapCargaCarne"_s, 13, 745, 459, {}, {}};
    d.conGuardado = true;
    // Rows are 57 px apart, so the gap under an input is 57 - 18 - 17 = 22 px: 10 for this stub, 2
    // for the bar and 10 for the stubs of the children. If the rows change, the whole difference
    // goes to the children's stubs.
    d.bajada = 10;
    auto y = [](int fila) { return 25 + (fila - 1) * 57; };
    // Etiqueta25 and Texto39_Etiqueta hold the constant 365. They are placed like figures and hang
    // from the tree like any other child, so they need entries here although no value is computed
    // or typed in them.
    d.lugares = {
        {u"lblCapacidadCarga"_s, {320, y(1), 106}},
        {u"lblForrajeDisponible"_s, {160, y(2), 106}},
        {u"lblConsumoAno"_s, {520, y(2), 106}},
        {u"lblForrajeProducido"_s, {14, y(3), 106}},
        {u"txtPerdidaPastoreo"_s, {150, y(3), 80}},
        {u"txtPerdidaMalezas"_s, {245, y(3), 80}},
        {u"txtPerdidaClima"_s, {340, y(3), 80}},
        {u"lblConsumoDia"_s, {500, y(3), 106}},
        {u"Etiqueta25"_s, {640, y(3), 40}},
        {u"txtArea"_s, {6, y(4), 80}},
        {u"txtAforoMetro"_s, {100, y(4), 80}},
        {u"lblCiclosAno"_s, {210, y(4), 106}},
        {u"txtPesoAnimal"_s, {400, y(4), 75}},
        {u"txtProduccionAnimal"_s, {485, y(4), 75}},
        {u"txtMateriaSeca"_s, {570, y(4), 75}},
        {u"txtSuplementacion"_s, {655, y(4), 75}},
        {u"lblRotacion"_s, {150, y(5), 106}},
        {u"Texto39_Etiqueta"_s, {280, y(5), 40}},
        {u"txtDiasPastoreo"_s, {90, y(6), 80}},
        {u"txtDiasRecuperacion"_s, {220, y(6), 80}},
    };
    // The caption of lblCiclosAno is keyed by its id, lblNumCiclosAno, because that element has
    // one; the others are keyed by their text.
    RotuloSobre(d, u"Capacidad De carga"_s, u"lblCapacidadCarga"_s);
    RotuloSobre(d, u"Forraje Disponible/Año"_s, u"lblForrajeDisponible"_s);
    RotuloSobre(d, u"Consumo Voluntario FV /Año"_s, u"lblConsumoAno"_s);
    RotuloSobre(d, u"Forraje Producido/Año"_s, u"lblForrajeProducido"_s);
    RotuloSobre(d, u"Consumo Voluntario F.V. /Día"_s, u"lblConsumoDia"_s);
    RotuloSobre(d, u"lblNumCiclosAno"_s, u"lblCiclosAno"_s);
    RotuloSobre(d, u"Rotación (Días)"_s, u"lblRotacion"_s);
    // Four levels of branches hang below the root. lblForrajeProducido stands far left with its
    // centre at 67, still between those of txtArea (46) and lblCiclosAno (263), so its stub meets
    // the bar.
    d.ramas = {{u"lblCapacidadCarga", {u"lblForrajeDisponible", u"lblConsumoAno"}},
               {u"lblForrajeDisponible",
                {u"lblForrajeProducido", u"txtPerdidaPastoreo", u"txtPerdidaMalezas", u"txtPerdidaClima"}},
               {u"lblConsumoAno", {u"lblConsumoDia", u"Etiqueta25"}},
               {u"lblForrajeProducido", {u"txtArea", u"txtAforoMetro", u"lblCiclosAno"}},
               {u"lblConsumoDia", {u"txtPesoAnimal", u"txtProduccionAnimal", u"txtMateriaSeca", u"txtSuplementacion"}},
               {u"lblCiclosAno", {u"lblRotacion", u"Texto39_Etiqueta"}},
               {u"lblRotacion", {u"txtDiasPastoreo", u"txtDiasRecuperacion"}}};
    return d;
}

// ---- CO2 capture -----------------------------------------------------------

Diseno DisenoCaptacionCO2(bool arboles)
{
    // The title is plain text that Pagina escapes, while the heading is markup written as it is;
    // the entities belong in the second and would show literally in the first. Both variants share
    // one kind and one set of places.
    Diseno d{arboles ? u"Captación de CO2 por Árboles"_s : u"Análisis de la Captación de CO2 en Praderas"_s,
             arboles ? u"Análisis de la Captaci&oacute;n CO2 por &Aacute;rboles"_s
                     : u"Análisis de la Captaci&oacute;n CO2 por Praderas"_s,
             u"SecciónIndependiente"_s, u"CaptacionCO2"_s, 13, 845, 459, {}, {}};
    d.conGuardado = true;
    d.bajada = 10;
    auto y = [](int fila) { return 25 + (fila - 1) * 57; };
    // Rows are 57 px apart as on the carrying-capacity page, and the rotation part of the tree has
    // the same ids and the same shape as there.
    d.lugares = {
        {u"lblCO2Producido"_s, {370, y(1), 106}}, {u"txtArea"_s, {200, y(2), 90}},
        {u"txtKgCO2"_s, {370, y(2), 90}},         {u"lblCiclosAno"_s, {540, y(2), 106}},
        {u"lblRotacion"_s, {470, y(3), 106}},     {u"Texto39_Etiqueta"_s, {640, y(3), 40}},
        {u"txtDiasPastoreo"_s, {400, y(4), 90}},  {u"txtDiasRecuperacion"_s, {540, y(4), 90}},
    };
    RotuloSobre(d, u"Kg CO2/Ha/Año"_s, u"lblCO2Producido"_s);
    RotuloSobre(d, u"lblNumCiclosAno"_s, u"lblCiclosAno"_s);
    RotuloSobre(d, u"Rotación (Días)"_s, u"lblRotacion"_s);
    // The caption of the CO2 per square metre is not named after its box.
    d.lugares[u"lblKgCO2Metro"_s] = {360, y(2) - 17, 110};
    // The three children of the root are centred at 245, 415 and 593 around its 423. The middle
    // one is 8 px off the parent, so its stub does not continue the parent's in a straight line;
    // the bar joins them.
    d.ramas = {{u"lblCO2Producido", {u"txtArea", u"txtKgCO2", u"lblCiclosAno"}},
               {u"lblCiclosAno", {u"lblRotacion", u"Texto39_Etiqueta"}},
               {u"lblRotacion", {u"txtDiasPastoreo", u"txtDiasRecuperacion"}}};
    return d;
}

// ---- Fattening -------------------------------------------------------------

// A box of the fattening page, placed as its table gives it (px and cm
// mixed).
struct CajaCeba {
    // LineaCeba has a form for values, inputs and captions of inputs; whichever other class stands
    // here is written as a plain bold caption without id.
    Clase clase;
    const char16_t* id;
    const char16_t* nombre;
    const char16_t* texto;
    // The four lengths are CSS text with its unit and go to the page untouched. They cannot be
    // added or compared as numbers, so this page does not use Lugar or Lineas.
    const char* izquierda;
    const char* arriba;
    const char* ancho;
    const char* alto;
    // Whether the box states its own TEXT-ALIGN. The section that holds the boxes is centred as
    // well, and the property is inherited.
    bool centrado;
    // 0 writes no tabIndex, so those inputs come after the numbered ones when tabbing.
    int tab;
};

// The order is that of the page and of the list ElementosCeba returns. Units mix freely, at 96 px
// to 2.54 cm: lblMargenAno at 13.096cm is about 495 px and 106 wide, its caption at 487px is 121
// wide, so both centre near 548, where the connector at 547px starts. To move a figure its caption
// and its lines have to be moved by hand, as nothing is derived here.
const CajaCeba kCajasCeba[] = {
    {C::Valor, u"lblMargenAno", u"Margen Año", u"0", "13.096cm", "0.61cm", "106px", "15px", true, 0},
    {C::Valor, u"lblCostoInicial", u"Costo Inicial", u"0", "5.027cm", "2.197cm", "106px", "15px", true, 0},
    {C::Valor, u"lblIngresoTotal", u"Ingreso Total", u"0", "11.087cm", "2.197cm", "106px", "15px", true, 0},
    {C::Valor, u"lblCostos", u"Costos", u"0", "18.758cm", "2.197cm", "106px", "15px", true, 0},
    {C::Entrada, u"txtValorKgCompra", u"Valor Kg. Compra", u"00", "6.007cm", "3.731cm", "106px", "18px", true, 6},
    {C::Valor, u"lblKgFinal", u"Kgs Final", u"0", "9.208cm", "3.703cm", "106px", "15px", true, 0},
    {C::Entrada, u"txtValorKgVenta", u"Valor Kg. Venta", u"00", "12.461cm", "3.731cm", "106px", "18px", true, 4},
    {C::Valor, u"lblCostosVariables", u"Costos Variables", u"0", "15.718cm", "3.757cm", "106px", "15px", true, 0},
    {C::Entrada, u"txtCostosFijosAsignables", u"Costos Fijos Asignables", u"00", "18.997cm", "3.731cm", "106px", "18px", true, 1},
    {C::Entrada, u"txtCostosFijos", u"Costos Fijos", u"00", "21.986cm", "3.731cm", "106px", "18px", true, 2},
    {C::Valor, u"lblKgIniciales", u"Kg. Iniciales", u"00", "2.7cm", "5.212cm", "106px", "15px", true, 0},
    {C::Valor, u"lblKgProducidosAno", u"Kg. Producidos Por Año", u"00", "9.632cm", "5.291cm", "106px", "15px", true, 0},
    {C::Entrada, u"txtCostoVariableNovillo", u"Costo Variable Animal", u"00", "15.768cm", "5.187cm", "106px", "18px", true, 0},
    {C::Valor, u"lblNovillosAno", u"Animales Por Año", u"00", "5.001cm", "6.693cm", "106px", "15px", true, 0},
    {C::Valor, u"lblPesoGanadoUnidad", u"Peso Ganado/Unidad Carga/Año", u"0", "16.695cm", "6.693cm", "106px", "15px", true, 0},
    {C::Valor, u"lblNovillosCiclo", u"Animales Por Ciclo", u"00", "2.09cm", "8.202cm", "106px", "15px", true, 0},
    {C::Valor, u"lblNumCiclosAno", u"Número de Ciclos Por Año", u"00", "10.795cm", "8.308cm", "106px", "15px", true, 0},
    {C::Valor, u"lblGananciaDiariaPeso1", u"Ganancia Diaria de Peso", u"00", "14.498cm", "8.202cm", "106px", "15px", true, 0},
    {C::Valor, u"lblInventarioAnimales", u"Inventario de Animales", u"00", "1.006cm", "9.604cm", "106px", "15px", true, 0},
    {C::Entrada, u"txtMortalidad", u"Mortalidad", u"00", "5.423cm", "9.736cm", "106px", "18px", true, 0},
    {C::Valor, u"lblDiasEngorde", u"Días de Engorde", u"00", "9.101cm", "9.789cm", "106px", "15px", true, 0},
    {C::Entrada, u"txtTiempoMuertoCiclo", u"Tiempo Muerto Por Ciclo", u"00", "13.706cm", "9.764cm", "106px", "18px", true, 0},
    {C::Entrada, u"txtArea", u"Area", u"00", "0cm", "11.245cm", "106px", "18px", true, 0},
    {C::Entrada, u"txtCapacidadCarga", u"Capacidad Carga", u"00", "3.228cm", "11.273cm", "106px", "18px", true, 7},
    {C::Entrada, u"txtGananciaDiariaPeso", u"Ganancia Diaria Peso", u"00", "7.488cm", "11.298cm", "106px", "18px", true, 8},
    {C::Valor, u"lblPesoAGanar", u"Peso A Ganar", u"00", "10.902cm", "11.298cm", "106px", "15px", true, 0},
    {C::Entrada, u"txtPesoInicialReal", u"Peso Inicial Real", u"00", "9.208cm", "12.911cm", "106px", "18px", true, 9},
    {C::Entrada, u"txtPesoFinalDeseado", u"Peso Final Deseado", u"00", "12.7cm", "12.911cm", "106px", "18px", true, 10},
    {C::Rotulo, u"", u"", u" Ganancia Diaria Peso", "541px", "295px", "120px", "15px", true, 0},
    {C::RotuloEntrada, u"lblMortalidad", u"Mortalidad", u"Mortalidad", "181px", "351px", "152px", "15px", true, 0},
    {C::RotuloEntrada, u"lblArea", u"Area", u" Area", "15px", "408px", "67px", "15px", true, 0},
    {C::RotuloEntrada, u"lblTiempoMuertoCiclo", u"Tiempo Muerto Por Ciclo", u" Tiempo Muerto/Ciclo", "499px", "351px", "145px", "15px", false, 0},
    {C::RotuloEntrada, u"lblCostoVariableNovillo", u"Variables/Animal/año", u"Variables/Animal/Ciclo", "584px", "181px", "130px", "15px", false, 0},
    {C::RotuloEntrada, u"lblCostosFijosAsignables", u"Costos Fijos Asignables", u" Costos Fijos Asign.", "708px", "125px", "112px", "15px", false, 0},
    {C::RotuloEntrada, u"lblCostosFijos", u"Costos Fijos", u" Costos Fijos", "22.093cm", "3.307cm", "101px", "15px", false, 0},
    {C::RotuloEntrada, u"lblValorKgVenta", u"Valor Kg. Venta", u" Valor Kg Venta", "12.489cm", "3.307cm", "101px", "15px", false, 0},
    {C::RotuloEntrada, u"lblValorKgCompra", u"Valor Kg. Compra", u" Valor Kg Compra", "6.111cm", "3.307cm", "101px", "15px", false, 0},
    {C::RotuloEntrada, u"lblCapacidadCarga", u"Capacidad Carga", u" Capacidad de Carga", "110px", "409px", "129px", "15px", true, 0},
    {C::RotuloEntrada, u"lblGananciaDiariaPeso", u"Ganancia Diaria Peso", u" Ganancia Diaria grm.", "273px", "412px", "121px", "15px", true, 0},
    {C::RotuloEntrada, u"lblPesoInicialReal", u"Peso Inicial Real", u" Peso Inicial Real", "8.997cm", "12.489cm", "121px", "15px", true, 0},
    {C::RotuloEntrada, u"lblPesoFinalDeseado", u"Peso Final Deseado", u" Peso Final Deseado", "12.408cm", "12.489cm", "121px", "15px", true, 0},
    {C::Rotulo, u"", u"", u" Costos Variables", "597px", "125px", "101px", "15px", false, 0},
    {C::Rotulo, u"", u"", u"Margen Año:", "487px", "8px", "121px", "15px", true, 0},
    {C::Rotulo, u"", u"", u" Costo Inicial", "4.788cm", "1.798cm", "121px", "15px", true, 0},
    {C::Rotulo, u"", u"", u"Costos", "686px", "68px", "149px", "15px", true, 0},
    {C::Rotulo, u"", u"", u" No Ciclos Año", "419px", "299px", "83px", "15px", false, 0},
    {C::Rotulo, u"", u"", u" Kg Iniciales", "117px", "183px", "79px", "17px", false, 0},
    {C::Rotulo, u"", u"", u" Peso Ganado/Unidad Carga/Año", "586px", "238px", "185px", "15px", false, 0},
    {C::Rotulo, u"", u"", u"Animales/Año", "185px", "238px", "117px", "15px", true, 0},
    {C::Rotulo, u"", u"", u"365", "752px", "295px", "25px", "15px", false, 0},
    {C::Rotulo, u"", u"", u" Kg Producidos /Año", "355px", "185px", "124px", "15px", true, 0},
    {C::Rotulo, u"", u"", u" kgs Final", "366px", "125px", "69px", "15px", true, 0},
    {C::Rotulo, u"", u"", u"Ingreso Total", "10.874cm", "1.773cm", "121px", "15px", true, 0},
    {C::Rotulo, u"", u"", u" Animales/Ciclo", "1.905cm", "7.699cm", "124px", "15px", true, 0},
    {C::Rotulo, u"", u"", u" Inventario Animales", "0.795cm", "9.286cm", "124px", "15px", true, 0},
    {C::Rotulo, u"", u"", u" Días de Engorde", "8.89cm", "9.286cm", "124px", "15px", true, 0},
    {C::Rotulo, u"", u"", u"365", "17.94cm", "9.314cm", "25px", "15px", false, 0},
    {C::Rotulo, u"", u"", u" Peso a Ganar", "10.688cm", "10.902cm", "124px", "15px", true, 0},
};

// The connecting lines: LEFT, TOP, WIDTH, HEIGHT.
const char* const kLineasCeba[][4] = {
    {"6.375cm", "2.7cm", "2px", "12px"},
    {"139px", "114px", "2px", "65px"},
    {"10.584cm", "4.206cm", "2px", "12px"},
    {"4.102cm", "4.498cm", "2px", "12px"},
    {"3.703cm", "7.488cm", "2px", "12px"},
    {"12.197cm", "7.513cm", "2px", "12px"},
    {"2.408cm", "8.997cm", "2px", "12px"},
    {"132px", "325px", "2px", "14px"},
    {"6.8cm", "8.997cm", "2px", "12px"},
    {"15.9cm", "7.488cm", "163px", "2px"},
    {"20.188cm", "7.488cm", "2px", "12px"},
    {"15.9cm", "7.488cm", "2px", "12px"},
    {"140px", "113px", "142px", "2px"},
    {"140px", "283px", "322px", "2px"},
    {"93px", "340px", "166px", "2px"},
    {"155px", "170px", "261px", "2px"},
    {"15.001cm", "8.997cm", "2px", "12px"},
    {"688px", "340px", "2px", "12px"},
    {"10.98cm", "4.498cm", "2px", "12px"},
    {"398px", "340px", "290px", "2px"},
    {"12.197cm", "8.705cm", "2px", "12px"},
    {"17.991cm", "7.145cm", "2px", "12px"},
    {"6.403cm", "7.196cm", "2px", "12px"},
    {"13.813cm", "2.99cm", "2px", "12px"},
    {"646px", "159px", "2px", "19px"},
    {"242px", "57px", "2px", "12px"},
    {"20.109cm", "57px", "2px", "12px"},
    {"547px", "45px", "2px", "12px"},
    {"244px", "57px", "516px", "2px"},
    {"12.489cm", "1.509cm", "2px", "12px"},
    {"7.435cm", "2.99cm", "2px", "12px"},
    {"401px", "113px", "122px", "2px"},
    {"10.556cm", "3.018cm", "2px", "12px"},
    {"12.461cm", "2.672cm", "2px", "12px"},
    {"646px", "113px", "239px", "2px"},
    {"20.109cm", "2.672cm", "2px", "12px"},
    {"17.092cm", "2.99cm", "2px", "12px"},
    {"20.109cm", "2.99cm", "2px", "12px"},
    {"23.363cm", "2.99cm", "2px", "12px"},
    {"6.403cm", "6.007cm", "2px", "12px"},
    {"243px", "227px", "437px", "2px"},
    {"17.991cm", "6.007cm", "2px", "12px"},
    {"11.006cm", "5.74cm", "2px", "12px"},
    {"2.408cm", "10.185cm", "2px", "12px"},
    {"45px", "397px", "130px", "2px"},
    {"1.191cm", "10.503cm", "2px", "12px"},
    {"4.605cm", "10.503cm", "2px", "12px"},
    {"10.503cm", "8.997cm", "2px", "12px"},
    {"8.89cm", "10.556cm", "130px", "2px"},
    {"10.503cm", "10.239cm", "2px", "12px"},
    {"8.89cm", "10.61cm", "2px", "12px"},
    {"12.276cm", "10.584cm", "2px", "12px"},
    {"10.61cm", "12.012cm", "130px", "2px"},
    {"12.304cm", "11.694cm", "2px", "12px"},
    {"10.61cm", "12.065cm", "2px", "12px"},
    {"13.995cm", "12.012cm", "2px", "12px"},
};

// Counterpart of Linea for the fattening table. The common style is built first and then inserted
// as one argument, in a single pass with the texts, so nothing within it is read as a marker.
QString LineaCeba(const CajaCeba& c)
{
    // The centring piece brings its own closing semicolon and blank, so the style stays well
    // formed whether or not it is there.
    const QString estilo = u"HEIGHT: %1; LEFT: %2; OVERFLOW: hidden; PADDING-LEFT: 1px; POSITION: absolute; %3TOP: %4; WIDTH: %5"_s
                               .arg(QLatin1StringView(c.alto), QLatin1StringView(c.izquierda),
                                    c.centrado ? u"TEXT-ALIGN: center; "_s : QString(), QLatin1StringView(c.arriba),
                                    QLatin1StringView(c.ancho));
    const QString sobre = u"onmouseout=\"style.color='black'\" onmouseover=\"style.cursor='hand'; style.color='brown'\""_s;
    switch (c.clase) {
    case C::Valor:
        return u"<SPAN class=LabelStyle name='%1' id=%2 %3 style=\"%4\">%5</SPAN>"_s.arg(
            Escapar(QString::fromUtf16(c.nombre)), QString::fromUtf16(c.id), sobre, estilo,
            Escapar(QString::fromUtf16(c.texto)));
    // The starting value is not quoted, so it must be free of blanks, as the 00 of the table is;
    // the name is quoted and may have them.
    case C::Entrada:
        return u"<INPUT class=LabelStyle id=%1 name='%2' style=\"BACKGROUND-COLOR: aliceblue; %3\"%4 value=%5>"_s.arg(
            QString::fromUtf16(c.id), Escapar(QString::fromUtf16(c.nombre)), estilo,
            c.tab ? u" tabIndex=%1"_s.arg(c.tab) : QString(), Escapar(QString::fromUtf16(c.texto)));
    case C::RotuloEntrada:
        return u"<SPAN class=LabelStyle name='%1' id=%2 %3 style=\"FONT-WEIGHT: 700; %4\">%5</SPAN>"_s.arg(
            Escapar(QString::fromUtf16(c.nombre)), QString::fromUtf16(c.id), sobre, estilo,
            Escapar(QString::fromUtf16(c.texto)));
    // The captions without id: bold, with an empty name and no hover handlers.
    default:
        return u"<SPAN class=LabelStyle name='' style=\"FONT-WEIGHT: 700; %1\">%2</SPAN>"_s.arg(
            estilo, Escapar(QString::fromUtf16(c.texto)));
    }
}

// ---- Population ------------------------------------------------------------

enum class Forma { Caja, Texto, Entrada, Linea, Rotulo, Titulo };

// A box of the population page, in px. The form decides which of the fields reach the page and how
// contenido is read.
struct CajaPoblacion {
    Forma forma;
    const char* id;
    // z becomes the z-index: where two boxes overlap, the one with the higher number covers the
    // other, whatever their order in the table.
    int izquierda, arriba, ancho, alto, z;
    const char* contenido;  // the image, the text, or the box's starting value
    // Written for the inputs alone; the other forms keep 0. The numbers run down each age group
    // before going on to the next.
    int tab;
    // Puts the disabled attribute on an input. The browser then neither lets the user type in it
    // nor submits it with a form, so it can only be read from the page itself.
    bool deshabilitada;
};

// contenido is markup and goes out unescaped, which is what makes &nbsp; and &aacute; work; a
// plain ampersand or angle bracket would have to be written as an entity. The stacking is in use
// here: Label2 (17), wb_Shape2 (18) and Label3 (19) overlap, so the shape covers the first label
// and the second stands on top of it.
const CajaPoblacion kCajasPoblacion[] = {
    {Forma::Caja, "wb_Shape1", 180, 138, 117, 106, 0, "img/img0001.png", 0, false},
    {Forma::Texto, "wb_Text1", 42, 109, 118, 16, 1, "Rango Edad Meses", 0, false},
    {Forma::Entrada, "txtLactantesRanInf", 180, 104, 44, 16, 2, "0", 1, false},
    {Forma::Entrada, "txtLactantesRanSup", 243, 104, 44, 16, 3, "4", 2, false},
    {Forma::Entrada, "txtLactantesInvActual", 180, 254, 106, 16, 4, "0", 3, false},
    {Forma::Texto, "wb_Text2", 42, 259, 118, 16, 5, "Inv. Actual", 0, false},
    {Forma::Texto, "wb_Text3", 42, 294, 118, 16, 6, "Inv. Normal", 0, false},
    {Forma::Entrada, "txtLactantesInvNormal", 180, 289, 106, 16, 7, "0", 4, true},
    {Forma::Texto, "wb_Text4", 42, 330, 118, 16, 8, "Diferencia", 0, false},
    {Forma::Entrada, "txtLactantesDiferencia", 181, 325, 106, 16, 9, "0", 5, true},
    {Forma::Entrada, "txtCrecimientoIRanInf", 367, 104, 44, 16, 10, "4", 6, false},
    {Forma::Entrada, "txtCrecimientoIRanSup", 430, 104, 44, 16, 11, "12", 7, false},
    {Forma::Entrada, "txtCrecimientoIInvActual", 367, 254, 106, 16, 12, "0", 8, false},
    {Forma::Entrada, "txtCrecimientoIInvNormal", 367, 289, 106, 16, 13, "0", 9, true},
    {Forma::Entrada, "txtCrecimientoIDiferencia", 367, 325, 106, 16, 14, "0", 10, true},
    {Forma::Linea, "wb_Line1", 305, 187, 47, 2, 15, "img/img0002.png", 0, false},
    {Forma::Rotulo, "Label1", 205, 181, 58, 16, 16, "Lactantes", 0, false},
    {Forma::Rotulo, "Label2", 383, 181, 77, 16, 17, "Crecimiento I", 0, false},
    {Forma::Caja, "wb_Shape2", 367, 138, 117, 106, 18, "img/img0001.png", 0, false},
    {Forma::Rotulo, "Label3", 383, 181, 77, 16, 19, "Crecimiento I", 0, false},
    {Forma::Entrada, "txtCrecimientoIIRanInf", 548, 104, 44, 16, 20, "12", 11, false},
    {Forma::Entrada, "txtCrecimientoIIRanSup", 611, 104, 44, 16, 21, "20", 12, false},
    {Forma::Entrada, "txtCrecimientoIIInvActual", 548, 254, 106, 16, 22, "0", 13, false},
    {Forma::Entrada, "txtCrecimientoIIInvNormal", 548, 289, 106, 16, 23, "0", 14, true},
    {Forma::Entrada, "txtCrecimientoIIDiferencia", 548, 325, 106, 16, 24, "0", 15, true},
    {Forma::Linea, "wb_Line2", 489, 187, 47, 2, 25, "img/img0002.png", 0, false},
    {Forma::Rotulo, "Label4", 564, 181, 77, 16, 26, "Crecimiento I", 0, false},
    {Forma::Caja, "wb_Shape3", 548, 138, 117, 106, 27, "img/img0001.png", 0, false},
    {Forma::Rotulo, "Label5", 560, 181, 85, 16, 28, "Crecimiento II", 0, false},
    {Forma::Entrada, "txtNovVientreRanInf", 730, 104, 44, 16, 29, "20", 16, false},
    {Forma::Entrada, "txtNovVientreRanSup", 793, 104, 44, 16, 30, "30", 17, false},
    {Forma::Entrada, "txtNovVientreInvActual", 730, 254, 106, 16, 31, "0", 18, false},
    {Forma::Entrada, "txtNovVientreInvNormal", 730, 289, 106, 16, 32, "0", 19, true},
    {Forma::Entrada, "txtNovVientreDiferencia", 730, 325, 106, 16, 33, "0", 20, true},
    {Forma::Linea, "wb_Line3", 670, 187, 47, 2, 34, "img/img0002.png", 0, false},
    {Forma::Rotulo, "Label6", 746, 181, 77, 16, 35, "Crecimiento I", 0, false},
    {Forma::Caja, "wb_Shape4", 730, 138, 117, 106, 36, "img/img0001.png", 0, false},
    {Forma::Rotulo, "Label7", 751, 171, 66, 16, 37, "&nbsp;&nbsp;Hembra Reemplazo", 0, false},
    {Forma::Entrada, "txtVacaRanInf", 914, 104, 44, 16, 38, "30", 22, false},
    {Forma::Entrada, "txtVacaRanSup", 977, 104, 44, 16, 39, "108", 23, false},
    {Forma::Entrada, "txtVacaInvActual", 914, 254, 106, 16, 40, "0", 24, false},
    {Forma::Linea, "wb_Line4", 853, 187, 47, 2, 43, "img/img0002.png", 0, false},
    {Forma::Rotulo, "Label8", 930, 181, 77, 16, 44, "Crecimiento I", 0, false},
    {Forma::Caja, "wb_Shape5", 914, 138, 117, 106, 45, "img/img0001.png", 0, false},
    {Forma::Rotulo, "Label9", 944, 171, 29, 16, 46, "Hembra &nbsp;Adulta", 0, false},
    {Forma::Entrada, "txtVacasDescarte", 1105, 178, 106, 16, 47, "0", 28, true},
    {Forma::Linea, "wb_Line5", 1042, 187, 47, 2, 48, "img/img0002.png", 0, false},
    {Forma::Entrada, "txtTR", 853, 155, 44, 16, 49, "0", 21, true},
    {Forma::Entrada, "txtTD", 1042, 155, 44, 16, 50, "0", 27, false},
    {Forma::Texto, "wb_Text5", 870, 130, 21, 16, 51, "TR", 0, false},
    {Forma::Texto, "wb_Text6", 1059, 130, 21, 16, 52, "TD", 0, false},
    {Forma::Titulo, "wb_Text7", 405, 25, 441, 32, 53, "Diagrama Din&aacute;mica Poblacional", 0, false},
    {Forma::Texto, "wb_Text8", 1111, 155, 250, 16, 54, "Hembra Descarte", 0, false},
};

// Returns two lines for the forms wrapped in a div (the opening tag, then its content with the
// closing one) and a single line for inputs and labels.
QStringList LineasPoblacion(const CajaPoblacion& c)
{
    const QString id = QString::fromUtf8(c.id);
    const QString contenido = QString::fromUtf8(c.contenido);
    // Ends in a semicolon because z-index or line-height is glued right after it.
    const QString lugar = u"position:absolute;left:%1px;top:%2px;width:%3px;height:%4px;"_s.arg(c.izquierda)
                              .arg(c.arriba)
                              .arg(c.ancho)
                              .arg(c.alto);
    // Built ahead for all forms, though inputs and labels do not use it: they carry place and
    // z-index on their own tag.
    const QString div = u"<div id='%1' style='%2z-index:%3;'>"_s.arg(id, lugar).arg(c.z);
    switch (c.forma) {
    case Forma::Caja:
        // The image's id is the wrapper's without its first three characters: wb_Shape1 holds
        // Shape1. That keeps ids unique in the page and needs ids with a prefix of that length.
        // The image repeats the size of its box, which a line's image does not.
        return {div, u"<img src='%1' id='%2' alt='' style='width:%3px;height:%4px;'></div>"_s.arg(contenido, id.mid(3))
                         .arg(c.ancho)
                         .arg(c.alto)};
    case Forma::Linea:
        return {div, u"<img src='%1' id='%2' alt=''></div>"_s.arg(contenido, id.mid(3))};
    case Forma::Texto:
        return {div, u"<span style='color:#000000;font-family:Arial;font-size:13px;'>%1</span></div>"_s.arg(contenido)};
    case Forma::Titulo:
        return {div, u"<h2>%1</h2></div>"_s.arg(contenido)};
    // id and name are the same string. The arguments are filled in one after another, so a
    // starting value with a percent sign and a digit would be taken for a later marker; the table
    // holds plain numbers there.
    case Forma::Entrada:
        return {u"<input type='text' id='%1' style='%2line-height:16px;z-index:%3;' name='%1' value='%4' tabindex='%5'%6 "
                u"spellcheck='false'>"_s.arg(id, lugar)
                    .arg(c.z)
                    .arg(contenido)
                    .arg(c.tab)
                    .arg(c.deshabilitada ? u" disabled"_s : QString())};
    case Forma::Rotulo:
        return {u"<label for='' id='%1' style='%2line-height:16px;z-index:%3;'>%4</label>"_s.arg(id, lugar).arg(c.z).arg(
            contenido)};
    }
    // Each form returns above, so this only answers a value outside the enum, with no lines.
    return {};
}

}  // namespace

// The same day one year later. When hoy is 29 February the result is 28 February, as Qt falls back
// to the last valid day of the month.
QDate FinDelPeriodo(const QDate& hoy) { return hoy.addYears(1); }

// The elements of the milk page in page order, with the captions first so that the connectors land
// between them and the figures. The header dates and the two date inputs start from the same two
// texts. lblPeriodo is the number of days between those dates, 365 or 366 if a leap day falls in
// between, and so agrees with them from the start.
std::vector<Elemento> ElementosLeche(const QDate& hoy)
{
    const QString inicial = LecturaSimulador::TextoFecha(hoy);
    const QString final_ = LecturaSimulador::TextoFecha(FinDelPeriodo(hoy));
    return {
        {C::Rotulo, {}, {}, u"Fecha Inicial:"_s},
        {C::Rotulo, {}, {}, u"Fecha Final:"_s},
        {C::Rotulo, {}, {}, u"Lts de leche / Período"_s},
        {C::Rotulo, {}, {}, u"Producción /Día"_s},
        {C::Rotulo, {}, {}, u"Período"_s},
        {C::Rotulo, {}, {}, u"Hembras En Producción"_s},
        {C::Rotulo, {}, {}, u"Finca:"_s},
        {C::Rotulo, {}, {}, u"% Hembras Producción"_s},
        {C::Rotulo, {}, {}, u"Prom. Lts/Hemb./dia"_s},
        {C::Rotulo, {}, {}, u"Arbol de Producción de Leche"_s},
        {C::Rotulo, {}, {}, u"Fec.Inicial (dd/mm/aaaa)"_s},
        {C::Rotulo, {}, {}, u"Fec.Final  (dd/mm/aaaa)"_s},
        {C::RotuloEntrada, u"lblInventarioPromedioVacas1"_s, u"Inventario Promedio Hemb Ad"_s, u"Invent. Prom. Hemb"_s},
        {C::RotuloEntrada, u"lblInterparto"_s, u"Interparto"_s, u"Interparto"_s},
        {C::RotuloEntrada, u"lblDiasSecos"_s, u"Días Secos"_s, u"Dias Secos"_s},
        {C::RotuloEntrada, u"lblPromocionA150Dias"_s, u"Producción a 150 Días"_s, u"Prod a 150 Días"_s},
        {C::RotuloEntrada, u"lblDiasEnProduccion"_s, u"Días en Producción"_s, u"Días Producción"_s},
        {C::Cabecera, u"lblFinca"_s, {}, u"Simulación de la Finca"_s},
        {C::Cabecera, u"lblFechaInicial"_s, {}, inicial},
        {C::Cabecera, u"lblFechaFinal"_s, {}, final_},
        {C::Entrada, u"txtInterparto"_s, u"Interparto"_s, u"00"_s},
        {C::Entrada, u"txtInventarioPromedioVacas1"_s, u"Inventario Promedio Hemb.Ad"_s, u"00"_s},
        {C::Valor, u"lblVacasEnProduccion"_s, u"Hemb.Ad en Producción"_s, u"00"_s},
        {C::Valor, u"lblPorcentajeVacasEnProduccion"_s, u"%Hemb. Ad en Producción"_s, u"00"_s},
        {C::Entrada, u"txtDiasEnProduccion"_s, u"Días en Producción"_s, u"00"_s},
        {C::Valor, u"lblPromLtsVacaAno"_s, u"Promedio Lts Hemb. Ad. Día"_s, u"00"_s},
        {C::Valor, u"lblProduccionDia"_s, u"Producción Día"_s, u"00"_s},
        {C::Valor, u"lblLtsLechePeriodo"_s, u"Lts. Leche en el Periodo"_s, u"00"_s},
        {C::Entrada, u"txtPromocionA150Dias"_s, u"Promedio a 150 Días"_s, u"00"_s},
        {C::Entrada, u"txtArbolFechaInicial"_s, u"Árbol Fecha Inicial"_s, inicial},
        {C::Entrada, u"txtArbolFechaFinal"_s, u"Árbol Fecha Final"_s, final_},
        {C::Valor, u"lblPeriodo"_s, u"Período"_s, QString::number(hoy.daysTo(FinDelPeriodo(hoy)))},
        {C::Entrada, u"txtDiasSecos"_s, u"Días Secos"_s, u"00"_s},
        {C::Oculto, u"tiparbol"_s, u"TipoArbol"_s, u"ProdLeche"_s},
    };
}

// Each element needs a place in DisenoCarne under its id, or its text if it has none, save the
// captions that Pagina puts above their inputs and the hidden kind. Adding a figure means an entry
// here, a place there and usually a branch.
std::vector<Elemento> ElementosCarne()
{
    return {
        {C::Rotulo, {}, {}, u"Kg de carne Desteto/Año"_s},
        {C::Rotulo, {}, {}, u"Crías Destetas/Año"_s},
        {C::Rotulo, {}, {}, u"Peso Destete Kgs."_s},
        {C::Rotulo, {}, {}, u"Crías Destetas /Hembra/Año"_s},
        {C::Rotulo, {}, {}, u"Finca:"_s},
        {C::RotuloEntrada, u"lblPartosHembraPorAno"_s, u"Partos Hembra Por Año"_s, u"Partos Hembra /Año"_s},
        {C::Rotulo, {}, {}, u"Crías Destetas /Parto"_s},
        {C::RotuloEntrada, u"lblAnosHembraAcumulados"_s, u"Años Hembra Acumulados"_s, u"Años Hembra Acumulados"_s},
        {C::Rotulo, {}, {}, u"Arbol de Análisis de la Producción de Carne "_s},
        {C::RotuloEntrada, u"lblNacidosVivosPorParto"_s, u"Nacidos Vivos Por Parto"_s, u"Nacidos Vivos/Parto"_s},
        {C::RotuloEntrada, u"lblMortalidadPredestete"_s, u"% Mortalidad Predestete"_s, u"% Mortalidad Predestete"_s},
        {C::RotuloEntrada, u"lblPesoNacimiento"_s, u"Peso Nacimiento"_s, u"Peso Nacimiento Kgs."_s},
        {C::Rotulo, {}, {}, u"Peso Ganado Kgs."_s},
        {C::RotuloEntrada, u"lblGananciaDiaria"_s, u"Ganancia Diaria"_s, u"Ganancia Día grm."_s},
        {C::RotuloEntrada, u"lblEdadDestete"_s, u"Edad Destete"_s, u"Edad Destete Días"_s},
        {C::RotuloEntrada, u"lblPorcentajeDescarteCrias"_s, u"% Descarte Crias"_s, u"% Descarte Crías"_s},
        {C::Cabecera, u"lblFinca"_s, {}, u"Simulación de la Finca"_s},
        {C::Entrada, u"txtNacidosVivosPorParto"_s, u"Nacidos Vivos Por Parto"_s, u"00"_s},
        {C::Entrada, u"txtPorcentajeDescarteCrias"_s, u"Porcentaje Descarte Crias"_s, u"00"_s},
        {C::Entrada, u"txtMortalidadPredestete"_s, u"Mortalidad Pre-Destete"_s, u"00"_s},
        {C::Valor, u"lblCriasDestetasPorParto"_s, u"Crias Destetas Por Parto"_s, u"00"_s},
        {C::Entrada, u"txtPartosHembraPorAno"_s, u"Partos Hembra Por Año"_s, u"00"_s},
        {C::Valor, u"lblCriasDestetasHemAno"_s, u"Crias Destetas Hembra/Año"_s, u"00"_s},
        {C::Entrada, u"txtAnosHembraAcumulados"_s, u"Años Hembra Acumulados"_s, u"00"_s},
        {C::Valor, u"lblCriasDestetas"_s, u"Crias Destetas"_s, u"00"_s},
        {C::Entrada, u"txtEdadDestete"_s, u"Edad Destete"_s, u"00"_s},
        {C::Valor, u"lblPesoDestete"_s, u"Peso Destete"_s, u"00"_s},
        {C::Entrada, u"txtPesoNacimiento"_s, u"Peso Nacimiento"_s, u"00"_s},
        {C::Valor, u"lblPesoGanado"_s, u"Peso Ganado"_s, u"00"_s},
        {C::Entrada, u"txtGananciaDiaria"_s, u"Ganancia Diaria"_s, u"00"_s},
        {C::Valor, u"lblKgsCarneDestetaPeriodo"_s, u"Kgs Carne Desteta Período"_s, u"00"_s},
        {C::Oculto, u"tiparbol"_s, u"TipoArbol"_s, u"ProdCarne"_s},
    };
}

// hoy serves only for the two header dates. The two yearly figures take their starting text from
// LecturaSimulador::Patron with the pattern given; the rest start from a literal 0 or 00.
std::vector<Elemento> ElementosReproduccion(const QDate& hoy)
{
    return {
        {C::Rotulo, {}, {}, u"Partos en el período:"_s},
        {C::Rotulo, {}, {}, u"Partos Hembra/Año"_s},
        {C::Rotulo, {}, {}, u"Años Hembra Acumulado"_s},
        {C::RotuloEntrada, u"lblIntervaloPartoServicio"_s, u"Intervalo Parto Servicio"_s, u"Inter Parto -Servicio"_s},
        {C::RotuloEntrada, u"lblIntervaloServicioConcepcion"_s, u"Intervalo Servicio Concepción"_s,
         u"Inter Servicio-Concepción"_s},
        {C::Rotulo, {}, {}, u"Intervalo Parto-Concepción"_s},
        {C::RotuloEntrada, u"lblPartosVacasGestación"_s, u"Gestación"_s, u"Gestación"_s},
        {C::Rotulo, {}, {}, u"Partos Hemb.Ad"_s},
        {C::RotuloEntrada, u"lblAnosVaca"_s, u"Inv Hemb.Ad"_s, u"Inv Hemb. Ad"_s},
        {C::Rotulo, {}, {}, u"Partos Hemb. Ad./ Año"_s},
        {C::Rotulo, {}, {}, u"Intervalo apta al parto"_s},
        {C::Rotulo, {}, {}, u"Partos Hemb.Cr/ Año"_s},
        {C::Rotulo, {}, {}, u"Intervalo entre partos"_s},
        {C::RotuloEntrada, u"lblTasaDescarte"_s, u"Tasa de Descarte"_s, u"Tasa de descarte"_s},
        {C::Rotulo, {}, {}, u"Finca:"_s},
        {C::Rotulo, {}, {}, u"Fecha Inicial:"_s},
        {C::Rotulo, {}, {}, u"FechaFinal:"_s},
        {C::RotuloEntrada, u"lblEdadAptaNovillas"_s, u"Edad Apta Hemb.Cr"_s, u"Edad de Apta Hemb.Cr"_s},
        {C::RotuloEntrada, u"lblEdadConcepcionNovillas"_s, u"Edad Concepción Hemb.Cr"_s, u"Edad Concepción Hemb. Cr"_s},
        {C::RotuloEntrada, u"lblPartosNovillasGestacion"_s, u"Gestación Hemb.Cr"_s, u"Gestación Hemb. Cr"_s},
        {C::Rotulo, {}, {}, u"Inter Apta - Concepción Hemb.Cr"_s},
        {C::Rotulo, {}, {}, u"Partos Hemb.Cr"_s},
        {C::RotuloEntrada, u"lblAnosNovilla"_s, u"Inv Hemb.Cr"_s, u"Inv Hemb. Cr"_s},
        {C::Cabecera, u"lblFinca"_s, {}, u"Simulación de la Finca"_s},
        {C::Cabecera, u"lblFechaInicial"_s, {}, LecturaSimulador::TextoFecha(hoy)},
        {C::Cabecera, u"lblFechaFinal"_s, {}, LecturaSimulador::TextoFecha(FinDelPeriodo(hoy))},
        {C::Entrada, u"txtEdadConcepcionNovillas"_s, u"Edad Concepción Hemb.Cr"_s, u"00"_s},
        {C::Valor, u"lblIntervaloAptaConcepcionNovillas"_s, u"Intervalo Apta Concepción Hemb.Cr"_s, u"00"_s},
        {C::Valor, u"lblPartosNovillas"_s, u"Partos Hemb.Cr"_s, u"00"_s},
        {C::Entrada, u"txtPartosNovillasGestacion"_s, u"Duración Gestación Hemb.Cr"_s, u"00"_s},
        {C::Entrada, u"txtIntervaloPartoServicio"_s, u"Intervalo Parto - 1er Servicio"_s, u"00"_s},
        {C::Entrada, u"txtIntervaloServicioConcepcion"_s, u"Intervalo 1er Servicio Concepción"_s, u"00"_s},
        {C::Valor, u"lblIntervaloPartoConcepcion"_s, u"Intervalo Parto Concepción"_s, u"00"_s},
        {C::Valor, u"lblPartosVacas"_s, u"Partos Hemb.Ad"_s, u"00"_s},
        {C::Valor, u"lblIntervaloEntrePartos"_s, u"Intervalo Entre Partos"_s, u"00"_s},
        {C::Entrada, u"txtPartosVacasGestación"_s, u"Duración Gestación"_s, u"00"_s},
        {C::Entrada, u"txtAnosVaca"_s, u"Años Hemb.Ad"_s, u"00"_s},
        {C::Entrada, u"txtAnosNovilla"_s, u"Años Hemb.Cr"_s, u"00"_s},
        {C::Entrada, u"txtTasaDescarte"_s, u"Tasa Descarte"_s, u"00"_s},
        {C::Entrada, u"txtEdadAptaNovillas"_s, u"Edad Apta Hemb.Cr"_s, u"00"_s},
        {C::Valor, u"lblIntervaloAptaPartoNovillas"_s, u"Intervalo Apta Parto Hemb.Cr"_s, u"0"_s},
        {C::Valor, u"lblPartosVacaAno"_s, u"Partos Hemb.Ad Año"_s, LecturaSimulador::Patron(0, u"#0.##")},
        {C::Valor, u"lblPartosNovillaAno"_s, u"Partos Hemb.Cr Año"_s, LecturaSimulador::Patron(0, u"#0.##")},
        {C::Valor, u"lblPartosHembraAno"_s, u"Partos Hembra Año"_s, u"0"_s},
        {C::Valor, u"lblAnosHembraAcumulado"_s, u"Años Hembra Acumulado"_s, u"0"_s},
        {C::Valor, u"lblPartosEnElPeriodo"_s, u"Partos En El Período"_s, u"0"_s},
        {C::Oculto, u"tiparbol"_s, u"TipoArbol"_s, u"Reproduccion"_s},
    };
}

// Both variants return the same elements in the same order. leche changes the id of the button,
// the unit in the caption of the animal's production (lt. or gr.) and the hidden kind, which must
// be the one DisenoCapacidadCarga gives for the same flag.
std::vector<Elemento> ElementosCapacidadCarga(bool leche)
{
    // Captions and figures alternate freely here, since on save pages the connectors are written
    // before the first of them. The tab order is set by the numbers instead: it starts at the foot
    // of the tree with the grazing and recovery days (1 and 2), goes on to area and yield (3 and
    // 4), then the losses (5 to 7) and the animal (8 to 11).
    return {
        {C::Boton, leche ? u"btnGuardarAforoLeche"_s : u"btnGuardarAforoCarne"_s, {}, u"Guardar"_s},
        {C::Guardado, u"hdnIdAnalisis"_s, {}, {}},
        {C::Guardado, u"hdnAforo"_s, {}, {}},
        {C::Rotulo, {}, {}, u"Capacidad De carga"_s},
        {C::Valor, u"lblCapacidadCarga"_s, u"Capacidad de Carga"_s, u"00"_s},
        {C::Rotulo, {}, {}, u"Forraje Disponible/Año"_s},
        {C::Valor, u"lblForrajeDisponible"_s, u"Forraje Disponible Por Año"_s, u"00"_s},
        {C::Rotulo, {}, {}, u"Consumo Voluntario FV /Año"_s},
        {C::Valor, u"lblConsumoAno"_s, u"Consumo Voluntario FV /Año"_s, u"00"_s},
        {C::Rotulo, {}, {}, u"Forraje Producido/Año"_s},
        {C::Valor, u"lblForrajeProducido"_s, u"Forraje Producido Por Año"_s, u"00"_s},
        {C::RotuloEntrada, u"lblPerdidaPastoreo"_s, u"% Pérd. Pastoreo"_s, u"% Pérd. Pastoreo"_s},
        {C::Entrada, u"txtPerdidaPastoreo"_s, u"Pérdida Pastoreo"_s, u"00"_s, 5},
        {C::RotuloEntrada, u"lblPerdidaMalezas"_s, u"% Pérd. Malezas"_s, u"% Pérd. Malezas"_s},
        {C::Entrada, u"txtPerdidaMalezas"_s, u"Pérdida Malezas"_s, u"00"_s, 6},
        {C::RotuloEntrada, u"lblPerdidaClima"_s, u"% Pérd. Clima"_s, u"% Pérd. Clima"_s},
        {C::Entrada, u"txtPerdidaClima"_s, u"Pérdida Clima"_s, u"00"_s, 7},
        {C::Rotulo, {}, {}, u"Consumo Voluntario F.V. /Día"_s},
        {C::Valor, u"lblConsumoDia"_s, u"Consumo Voluntario F.V. /Día"_s, u"00"_s},
        {C::RotuloFijo, u"Etiqueta25"_s, {}, u"365"_s},
        {C::RotuloEntrada, u"lblArea"_s, u"Area de la Finca(mt2)"_s, u"Area de la Finca(mt2)"_s},
        {C::Entrada, u"txtArea"_s, u"Area"_s, u"00"_s, 3},
        {C::RotuloEntrada, u"lblAforoMetro"_s, u"Aforo por Metro"_s, u"Aforo por Metro"_s},
        {C::Entrada, u"txtAforoMetro"_s, u"Aforo por Metro"_s, u"00"_s, 4},
        {C::RotuloFijo, u"lblNumCiclosAno"_s, {}, u"Número de Ciclos Año"_s},
        {C::Valor, u"lblCiclosAno"_s, u"Número de Ciclos Año"_s, u"00"_s},
        {C::RotuloFijo, u"Texto39_Etiqueta"_s, {}, u"365"_s},
        {C::Rotulo, {}, {}, u"Rotación (Días)"_s},
        {C::RotuloEntrada, u"lblPesoAnimal"_s, u"Peso Animal"_s, u"Peso Animal"_s},
        {C::Entrada, u"txtPesoAnimal"_s, u"Peso Animal"_s, u"00"_s, 8},
        {C::RotuloEntrada, u"lblProduccionAnimal"_s, u"Producción Animal"_s,
         leche ? u"Producción Animal lt."_s : u"Producción Animal gr."_s},
        {C::Entrada, u"txtProduccionAnimal"_s, u"Producción Animal"_s, u"00"_s, 9},
        {C::RotuloEntrada, u"lblMateriaSeca"_s, u"% Materia Seca"_s, u"% Materia Seca Pasto"_s},
        {C::Entrada, u"txtMateriaSeca"_s, u"% Materia Seca"_s, u"00"_s, 10},
        {C::RotuloEntrada, u"lblSuplementacion"_s, u"% Suplementación"_s, u"% Suplemen."_s},
        {C::Entrada, u"txtSuplementacion"_s, u"% Suplementación"_s, u"00"_s, 11},
        {C::Valor, u"lblRotacion"_s, u"Rotación (Días)"_s, u"00"_s},
        {C::RotuloEntrada, u"lblDiasPastoreo"_s, u"Días Pastoreo"_s, u"Días de Pastoreo"_s},
        {C::Entrada, u"txtDiasPastoreo"_s, u"Días Pastoreo"_s, u"00"_s, 1},
        {C::RotuloEntrada, u"lblDiasRecuperacion"_s, u"Días Recuperación Pradera"_s, u"Días Recuperación Pradera"_s},
        {C::Entrada, u"txtDiasRecuperacion"_s, u"Días Recuperación"_s, u"00"_s, 2},
        {C::Oculto, u"tiparbol"_s, u"TipoArbol"_s, leche ? u"CapCarga"_s : u"CapCargaCarne"_s},
    };
}

// Trees and pastures return the same hidden kind, CaptacionCO2, so that value cannot tell them
// apart; the id of the button can. The hidden input's id is TipoArbol here, not the tiparbol of
// the milk, meat, reproduction, fattening and carrying-capacity pages.
std::vector<Elemento> ElementosCaptacionCO2(bool arboles)
{
    // These inputs start with usable numbers instead of 00: an area of 10000 square metres, which
    // is one hectare, and 4 grazing plus 28 recovery days for pastures or 0 plus 280 for trees.
    // The computed figures still start at 00 and do not reflect them.
    return {
        {C::Boton, arboles ? u"btnGuardarCO2Arboles"_s : u"btnGuardarCO2Praderas"_s, {}, u"Guardar"_s},
        {C::Guardado, u"hdnIdAnalisis"_s, {}, {}},
        {C::Guardado, u"hdnKgCO2Mt2"_s, {}, {}},
        {C::Rotulo, {}, {}, u"Kg CO2/Ha/Año"_s},
        {C::Valor, u"lblCO2Producido"_s, u"CO2 HA Annio"_s, u"00"_s},
        {C::RotuloEntrada, u"lblArea"_s, u"Area de la Finca(mt2)"_s, u"Area de la Finca(mt²)"_s},
        {C::Entrada, u"txtArea"_s, u"Area"_s, u"10000"_s, 3},
        {C::RotuloEntrada, u"lblKgCO2Metro"_s, u"lblKgCO2Metro"_s, u"Kg CO2/mt²"_s},
        {C::Entrada, u"txtKgCO2"_s, u"txtKgCO2"_s, u"00"_s, 4},
        {C::RotuloFijo, u"lblNumCiclosAno"_s, {}, u"Número de Ciclos Año"_s},
        {C::Valor, u"lblCiclosAno"_s, u"Número de Ciclos Año"_s, u"00"_s},
        {C::RotuloFijo, u"Texto39_Etiqueta"_s, {}, u"365"_s},
        {C::Rotulo, {}, {}, u"Rotación (Días)"_s},
        {C::Valor, u"lblRotacion"_s, u"Rotación (Días)"_s, u"00"_s},
        {C::RotuloEntrada, u"lblDiasPastoreo"_s, u"Días Pastoreo"_s, u"Días de Pastoreo"_s},
        {C::Entrada, u"txtDiasPastoreo"_s, u"Días Pastoreo"_s, arboles ? u"0"_s : u"4"_s, 1},
        // The trees' caption carries its capital as an entity, as the heading does.
        {C::RotuloEntrada, u"lblDiasRecuperacion"_s,
         arboles ? u"Días Recuperación Árbol"_s : u"Días Recuperación Pradera"_s,
         arboles ? u"Días Recuperación Árbol"_s : u"Días Recuperación Pradera"_s, 0,
         arboles ? u"Días Recuperación &Aacute;rbol"_s : QString()},
        {C::Entrada, u"txtDiasRecuperacion"_s, u"Días Recuperación"_s, arboles ? u"280"_s : u"28"_s, 2},
        {C::Oculto, u"TipoArbol"_s, u"TipoArbol"_s, u"CaptacionCO2"_s},
    };
}

// Copies the table of the page, captions included, so a box added there shows up in both. The
// hidden kind is not in the table: it is added here and written apart in PaginaCeba, and the two
// have to carry the same id and value.
std::vector<Elemento> ElementosCeba()
{
    std::vector<Elemento> r;
    for (const CajaCeba& c : kCajasCeba)
        r.push_back({c.clase, QString::fromUtf16(c.id), QString::fromUtf16(c.nombre), QString::fromUtf16(c.texto), c.tab});
    r.push_back({C::Oculto, u"tiparbol"_s, u"TipoArbol"_s, u"Ceba"_s});
    return r;
}

// Writes the fattening page without Pagina, as its head, its section and the mixed units of its
// boxes are its own.
QStringList PaginaCeba()
{
    QStringList l = {
        u"<HTML xmlns:o = \" urn:schemas-microsoft-com:office:office\"  xmlns:x =\" urn:schemas-microsoft-com:office:excel\"  "
        u"xmlns:a =\" urn:schemas-microsoft-com:office:access\"  xmlns:dt =\" uuid:C2F41010-65B3-11d1-A29F-00AA00C14882\" >"_s,
        u"<HEAD>"_s,
        u"<TITLE>Arbol de Análisis de Ceba</TITLE>"_s,
        u"<META content=Access.Application name=ProgId>"_s,
        u"<META content=\"text/html; charset=utf-8\" http-equiv=Content-Type>"_s,
        u"<STYLE id=MSODAPDEFAULTS type=text/css rel=\" stylesheet\" >"_s,
        u".LabelStyle {FONT-FAMILY: Tahoma; FONT-SIZE: 8pt}"_s,
        u"TEXTAREA {FONT-FAMILY: Tahoma; FONT-SIZE: 8pt}"_s,
        u"HR {COLOR:    black}"_s,
        u"BODY {FONT-FAMILY: Tahoma; FONT-SIZE: 10pt}"_s,
        u"</STYLE>"_s,
        u"<META content='MSHTML 5.00.2314.1000' name=GENERATOR><!--[if gte mso 9]><xml></xml><![endif]-->"_s,
        u"</HEAD>"_s,
        // These two lines as the page has always carried them, blanks and
        // all: the heading's style names no property, so it shows bold.
        u"<BODY bottomMargin=48 leftMargin=24 link=#800080 rightMargin=24 style=\" overflow: Auto \"  topMargin=24 vLink=#800080>"_s,
        u"<CENTER><H1 style=\" Font - Weight: Normal \" >Arbol de Análisis Ceba</H1></CENTER>"_s,
        u"<P>&nbsp;</P>"_s,
        u"<DIV class=MSOShowDesignGrid id=SecciónIndependiente Style=\"BACKGROUND-COLOR: transparent; HEIGHT: 506px; "
        u"OVERFLOW: hidden; POSITION: relative; TEXT-ALIGN: center; WIDTH: 945px\">"_s,
    };
    // Boxes first, connectors after them, the reverse of the save pages; both are positioned
    // absolutely, so the order does not move them.
    for (const CajaCeba& c : kCajasCeba)
        l << LineaCeba(c);
    for (const auto& h : kLineasCeba)
        l << u"<HR style=\"HEIGHT: %4; LEFT: %1; POSITION: absolute; TOP: %2; WIDTH: %3\" >"_s.arg(
            QLatin1StringView(h[0]), QLatin1StringView(h[1]), QLatin1StringView(h[2]), QLatin1StringView(h[3]));
    l << u"<INPUT name=TipoArbol id=tiparbol type=hidden value=Ceba>"_s << u"</DIV>"_s << u"</BODY>"_s << u"</HTML>"_s;
    return l;
}

// Keeps only the inputs of the table, the disabled ones included; shapes, texts, lines and labels
// carry no value. The id doubles as the name, just as LineasPoblacion writes it.
std::vector<Elemento> ElementosPoblacion()
{
    std::vector<Elemento> r;
    for (const CajaPoblacion& c : kCajasPoblacion)
        if (c.forma == Forma::Entrada)
            r.push_back({C::Entrada, QString::fromUtf8(c.id), QString::fromUtf8(c.id), QString::fromUtf8(c.contenido), c.tab});
    // Added by hand because the table lacks it, with the id and value that PaginaPoblacion puts in
    // its own hidden input.
    r.push_back({C::Oculto, u"TipoArbol"_s, u"TipoArbol"_s, u"Poblacion"_s});
    return r;
}

// The hidden kind comes first in the body here, not last as on the other pages, followed by the
// boxes in table order. The page depends on a style sheet and images given by relative paths, so
// they must be found from wherever it is opened.
QStringList PaginaPoblacion()
{
    QStringList l = {u"<!doctype html>"_s,
                     u"<html>"_s,
                     u"<head>"_s,
                     u"<meta charset='utf-8'>"_s,
                     u"<title>Dinámica Poblacional</title>"_s,
                     u"<link href='css/Reporte.css' rel='stylesheet'>"_s,
                     u"</head>"_s,
                     u"<body>"_s,
                     u"<input name='TipoArbol' id='TipoArbol' type='hidden' value='Poblacion'>"_s};
    for (const CajaPoblacion& c : kCajasPoblacion)
        l << LineasPoblacion(c);
    l << u"</body>"_s << u"</html>"_s;
    return l;
}

// Design and element list must belong to the same tree, as the keys of one are looked up in the
// other; these functions are where the two are paired. hoy goes in as a parameter, so the same
// date gives the same page.
QStringList PaginaLeche(const QDate& hoy) { return Pagina(DisenoLeche(), ElementosLeche(hoy)); }
QStringList PaginaCarne() { return Pagina(DisenoCarne(), ElementosCarne()); }
QStringList PaginaReproduccion(const QDate& hoy) { return Pagina(DisenoReproduccion(), ElementosReproduccion(hoy)); }
QStringList PaginaCapacidadCarga(bool leche)
{
    // The same flag goes to both calls; with different ones the title and heading would speak of
    // one variant and the button and hidden kind of the other.
    return Pagina(DisenoCapacidadCarga(leche), ElementosCapacidadCarga(leche));
}
QStringList PaginaCaptacionCO2(bool arboles) { return Pagina(DisenoCaptacionCO2(arboles), ElementosCaptacionCO2(arboles)); }

// Passes the outcome and the error text of PaginaArbol::Escribir straight through. It throws
// nothing of its own, so a caller has to look at the result.
bool Escribir(const QString& ruta, const QStringList& lineas, QString* error)
{
    return PaginaArbol::Escribir(ruta, lineas, error);
}

// Writes the lines to the report path that basInformes::RutaReporte gives, inside the error
// wrapper; escritor is the name passed on to it along with the module's. The result is whatever
// the wrapper returns.
bool EscribirReporte(const QStringList& lineas, const QString& escritor)
{
    // A failed write comes back as false, which the wrapper could not notice. It is turned into a
    // db::Error with the path-access code and the text of the failure, so it leaves the lambda the
    // same way as any other error thrown inside.
    return AtraparErrores(escritor, QStringLiteral("basSimuladores"), [&] {
        QString error;
        if (!Escribir(basInformes::RutaReporte(), lineas, &error))
            throw db::Error(ControlErrores::Err::ErrorAccesoRuta, error);
    });
}

}  // namespace PaginasSimulador
