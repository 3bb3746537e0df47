/*
 * Builds the analysis-tree pages as a list of HTML lines and stores them. Leer gathers the farm
 * name, the period and the row values; Marco lays down the head, captions, connectors, farm box
 * and dates. A page writer then adds its value boxes with LineaCaja and ends with Cierre, and
 * Escribir joins the lines into the file. The order of the lines is the order of the markup, so
 * the head comes first and the closing tags last. Nothing is kept between calls: the connector
 * tables are constant and the data travels in Datos.
 */
#include "reports/PaginaArbol.h"

#include "core/AtraparErrores.h"
#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "listings/pages/PaginaListado.h"
#include "reports/FormatoInforme.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace PaginaArbol {

namespace {

// Each tree's connectors (HEIGHT, LEFT, TOP, WIDTH), the same on the farm's
// page and the group's.
const Regla kReproduccion[] = {
    {"12px", "12.012cm", "2.7cm", "2px"},    {"12px", "6.007cm", "2.99cm", "2px"},
    {"12px", "6.007cm", "4.206cm", "2px"},   {"12px", "4.102cm", "4.498cm", "2px"},
    {"24px", "4.102cm", "5.69cm", "2px"},    {"12px", "2.012cm", "7.488cm", "2px"},
    {"12px", "6.297cm", "7.488cm", "2px"},   {"12px", "6.297cm", "8.705cm", "2px"},
    {"12px", "4.288cm", "8.997cm", "2px"},   {"12px", "8.598cm", "8.997cm", "2px"},
    {"2px", "13.495cm", "7.488cm", "163px"}, {"12px", "17.805cm", "7.488cm", "2px"},
    {"12px", "13.495cm", "7.488cm", "2px"},  {"2px", "227px", "113px", "448px"},
    {"2px", "76px", "283px", "162px"},       {"2px", "162px", "340px", "165px"},
    {"2px", "155px", "170px", "148px"},      {"2px", "593px", "170px", "161px"},
    {"12px", "15.611cm", "8.997cm", "2px"},  {"12px", "756px", "340px", "2px"},
    {"12px", "15.69cm", "4.498cm", "2px"},   {"12px", "7.991cm", "4.498cm", "2px"},
    {"2px", "591px", "340px", "167px"},      {"12px", "17.805cm", "8.705cm", "2px"},
    {"12px", "15.69cm", "7.196cm", "2px"},   {"12px", "4.102cm", "7.196cm", "2px"},
    {"24px", "15.69cm", "5.69cm", "2px"},    {"12px", "19.896cm", "4.498cm", "2px"},
    {"12px", "17.805cm", "2.99cm", "2px"},   {"12px", "17.805cm", "4.206cm", "2px"},
    {"12px", "454px", "57px", "2px"},        {"12px", "20.691cm", "57px", "2px"},
    {"12px", "620px", "45px", "2px"},        {"2px", "454px", "57px", "330px"},
};

// Height comes first here, unlike in Caja. A row 2px high is a horizontal piece, one 2px wide a
// vertical one, and they meet by position alone. The second row runs from 374px to 749px; the
// vertical at 19.792cm, about 748px at 96px to the inch, hangs from its right end. Moving one
// piece means moving those it touches.
const Regla kLeche[] = {
    {"12px", "559px", "45px", "2px"},         {"2px", "374px", "57px", "375px"},
    {"12px", "374px", "57px", "2px"},         {"12px", "19.792cm", "57px", "2px"},
    {"2px", "227px", "113px", "302px"},       {"12px", "9.896cm", "2.7cm", "2px"},
    {"2px", "419px", "166px", "224px"},       {"12px", "6.007cm", "2.99cm", "2px"},
    {"12px", "11.087cm", "4.392cm", "2px"},   {"12px", "16.988cm", "4.392cm", "2px"},
    {"12px", "13.995cm", "2.99cm", "2px"},    {"12px", "13.995cm", "4.102cm", "2px"},
    {"12px", "4.392cm", "4.392cm", "2px"},    {"2px", "166px", "166px", "126px"},
    {"12px", "14.102cm", "5.794cm", "2px"},   {"12px", "20.003cm", "5.794cm", "2px"},
    {"2px", "14.102cm", "5.794cm", "224px"},  {"12px", "16.988cm", "5.504cm", "2px"},
    {"12px", "7.699cm", "4.392cm", "2px"},    {"12px", "18.098cm", "2.99cm", "2px"},
    {"12px", "19.71cm", "2.7cm", "2px"},      {"2px", "684px", "113px", "144px"},
    {"12px", "21.908cm", "2.99cm", "2px"},
};

// This tree is the widest: the piece at 810px is 116px long and ends at 926px, which is why Cabeza
// gives the meat page a wider container.
const Regla kCarne[] = {
    {"12px", "620px", "45px", "2px"},        {"2px", "374px", "57px", "416px"},
    {"12px", "374px", "57px", "2px"},        {"12px", "20.902cm", "57px", "2px"},
    {"2px", "312px", "113px", "217px"},      {"12px", "9.896cm", "2.7cm", "2px"},
    {"12px", "8.202cm", "2.99cm", "2px"},    {"2px", "419px", "166px", "224px"},
    {"12px", "11.087cm", "4.392cm", "2px"},  {"12px", "16.988cm", "4.392cm", "2px"},
    {"12px", "13.995cm", "2.99cm", "2px"},   {"12px", "13.995cm", "4.102cm", "2px"},
    {"12px", "12.992cm", "5.794cm", "2px"},  {"12px", "16.988cm", "5.794cm", "2px"},
    {"2px", "491px", "219px", "303px"},      {"12px", "16.988cm", "5.504cm", "2px"},
    {"12px", "19.103cm", "2.99cm", "2px"},   {"12px", "23.099cm", "2.99cm", "2px"},
    {"2px", "722px", "113px", "153px"},      {"12px", "22.992cm", "4.102cm", "2px"},
    {"2px", "810px", "166px", "116px"},      {"12px", "21.405cm", "4.392cm", "2px"},
    {"12px", "24.501cm", "4.392cm", "2px"},  {"12px", "21.008cm", "2.7cm", "2px"},
    {"12px", "21.008cm", "5.794cm", "2px"},
};

// A tree's connectors and where its period's dates go.
struct Dibujo {
    // A view on one of the arrays above, which live as long as the program, so nothing is copied
    // or owned.
    std::span<const Regla> reglas;
    Caja fechaInicial;
    Caja fechaFinal;
};

const Dibujo& DibujoDe(Pagina pagina)
{
    // In the order of Pagina.
    static const Dibujo kDibujos[] = {
        {kReproduccion, {"lblFechaInicial", "110px", "34px", "133px"}, {"lblFechaFinal", "113px", "64px", "131px"}},
        {kLeche, {"lblFechaInicial", "151px", "53px", "92px"}, {"lblFechaFinal", "152px", "76px", "92px"}},
        {kCarne, {"lblFechaInicial", "151px", "53px", "92px"}, {"lblFechaFinal", "152px", "76px", "92px"}},
    };
    // The enum's value is the index: Leche is 1 and gets the second entry. A new Pagina needs its
    // entry at the same place in the table.
    return kDibujos[static_cast<int>(pagina)];
}

}  // namespace

QVariant Datos::fila(int numero) const
{
    // Looks up without operator[], which would insert the missing row. A missing row and a stored
    // null both come out as a null value here; NumeroDeFila searches the map itself because it
    // must tell them apart.
    const auto it = filas.find(numero);
    return it == filas.end() ? QVariant() : it->second;
}

Datos Leer(db::Connection& c, const std::vector<int>& filas)
{
    Datos d;
    {
        // Without a matching row the name stays empty, and the page is still drawn.
        db::Statement st = c.prepare(u"SELECT Valor FROM DatosFinca WHERE Control = 'txtNomFinca' ORDER BY rowid LIMIT 1"_s);
        if (st.next())
            d.finca = st.value(0).toString();
    }
    {
        db::Statement st = c.prepare(u"SELECT Inicial, Final FROM FechasListados LIMIT 1"_s);
        // With no row both dates stay invalid, and TextoFecha later turns them into empty boxes.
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
    // Non-breaking spaces put before the centred heading to push it right; ordinary blanks would
    // collapse in HTML.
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
    // The charset declared here has to match the encoding the file is written in, or the accents
    // of titles and captions would show wrong.
    l << u"<HTML>"_s << u"<HEAD>"_s << u"<TITLE>"_s + titulo + u"</TITLE>"_s
      << u"<META http-equiv='Content-Type' content='text/html; charset=utf-8'>"_s
      << u"<STYLE id=MSODAPDEFAULTS type=text/css rel='stylesheet'>"_s
      << (carne ? u".LabelStyle {FONT-FAMILY: Tahoma; FONT-SIZE: 8pt}"_s
                : u".LabelStyle {   FONT-FAMILY: Tahoma; FONT-SIZE: 8pt}"_s)
      << u"TEXTAREA {  FONT-FAMILY: Tahoma; FONT-SIZE: 8pt}"_s << u"HR {    COLOR: black}"_s
      << u"BODY {  FONT-FAMILY: Tahoma; FONT-SIZE: 10pt}"_s;
    if (leche)
        l << u"A {  FONT-FAMILY: Tahoma; FONT-SIZE: 10pt}"_s;
    // The container clips what passes its edges. The meat tree reaches 926px, so it needs the
    // 969px box and would be cut at 864px; the reproduction tree has connectors at 340px from the
    // top, so it needs the 386px height and would be cut at 280px.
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
    // The size is optional: with a null `fuente` nothing is written and the caption keeps the 8pt
    // of the LabelStyle class.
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
    // The height is fixed at 15px and overflow is hidden, so a text too long for the box's width
    // is cut and does not run over its neighbours.
    return u"<SPAN class=LabelStyle id="_s + QString::fromUtf8(c.id) +
           u" onmouseover=\"style.cursor='hand'; style.color='brown'\" onmouseout=\"style.color='black'\" "
           u"style='HEIGHT: 15px; LEFT: "_s +
           QLatin1StringView(c.izquierda) +
           u"; OVERFLOW: hidden; PADDING-LEFT: 1px; POSITION: absolute; TEXT-ALIGN: center; TOP: "_s +
           QLatin1StringView(c.arriba) + u"; WIDTH: "_s + QLatin1StringView(c.ancho) + u"'>"_s + texto + u"</SPAN>"_s;
}

QStringList CabezaYDibujo(Pagina pagina, const QStringList& rotulos)
{
    QStringList l = Cabeza(pagina);
    l << rotulos;
    // Captions and connectors are positioned absolutely, so their order does not move them; it
    // only decides which is painted on top where they overlap.
    for (const Regla& r : DibujoDe(pagina).reglas)
        l << LineaRegla(r);
    return l;
}

QStringList Encabezado(Pagina pagina, const Caja& finca, const QString& textoFinca, const QDate& inicial,
                       const QDate& final_)
{
    const Dibujo& dibujo = DibujoDe(pagina);
    QStringList l;
    // Unlike LineaCaja, these boxes have no pointer effects and are not centred. The height
    // arrives in `estilo`, since Caja has none: 15px for the farm, 18px for the dates. The id is
    // read as Latin-1, so it should stay plain ASCII.
    auto caja = [](const Caja& c, const QString& estilo, const QString& texto) {
        return u"<SPAN class=LabelStyle id="_s + QLatin1StringView(c.id) + u" style='"_s + estilo + u"LEFT: "_s +
               QLatin1StringView(c.izquierda) + u"; OVERFLOW: hidden; PADDING-LEFT: 1px; POSITION: absolute; TOP: "_s +
               QLatin1StringView(c.arriba) + u"; WIDTH: "_s + QLatin1StringView(c.ancho) + u"'>"_s + texto +
               u"</SPAN>"_s;
    };
    l << caja(finca, u"FONT-SIZE: 10pt; HEIGHT: 15px; "_s, textoFinca)
      << caja(dibujo.fechaInicial, u"FONT-WEIGHT: 400; HEIGHT: 18px; "_s, TextoFecha(inicial))
      << caja(dibujo.fechaFinal, u"FONT-WEIGHT: 400; HEIGHT: 18px; "_s, TextoFecha(final_));
    return l;
}

QStringList Marco(Pagina pagina, const QStringList& rotulos, const Caja& finca, const QString& textoFinca,
                  const QDate& inicial, const QDate& final_)
{
    // Returns with the container still open, so the writer's value boxes can follow directly and
    // take their positions from it.
    return CabezaYDibujo(pagina, rotulos) + Encabezado(pagina, finca, textoFinca, inicial, final_);
}

QStringList Marco(Pagina pagina, std::span<const Rotulo> rotulos, const Caja& finca, const Datos& d)
{
    QStringList lineas;
    for (const Rotulo& r : rotulos)
        lineas << LineaRotulo(r);
    // The other overload writes the farm text as given, so a name that comes from the data is
    // escaped here.
    return Marco(pagina, lineas, finca, basListados::EscaparHtml(d.finca), d.inicial, d.final_);
}

QStringList Cierre() { return {u"</BODY>"_s, u"</HTML>"_s}; }

double NumeroDeFila(const Datos& d, int fila, const QString& escritor, bool& salir)
{
    const auto it = d.filas.find(fila);
    // Once `salir` is set, later calls return 0 without looking at the value, so leaving at one
    // empty row brings no further messages for the rest of the page. The caller starts it as
    // false; it is never cleared here.
    if (it == d.filas.end() || salir)
        return 0.0;
    const QVariant& v = it->second;
    if (v.isValid() && !v.isNull())
        return v.toDouble();
    // The error is thrown inside the trap so that the null passes through the usual error
    // handling. Only the Salida outcome sets `salir`; otherwise the page goes on with 0 for this
    // row.
    const ResultadoPaso r = AtraparErrores(escritor, u"basInformes"_s, [&] {
        throw db::Error(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s);
    });
    if (r.fin == FinPaso::Salida)
        salir = true;
    return 0.0;
}

QString TextoPlano(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    bool ok = false;
    const double x = v.toDouble(&ok);
    // The test is whether the value converts, not its type: a stored text "12.5" is formatted as a
    // number, while "abc" is escaped and written as text.
    return ok ? FormatoInforme::TextoNumero(x) : basListados::EscaparHtml(v.toString());
}

QString TextoParteEntera(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    // Rounds down, not towards zero: 7.9 gives 7 and -2.5 gives -3. Text that does not convert
    // counts as 0.
    return FormatoInforme::TextoNumero(std::floor(v.toDouble()));
}

QString TextoFecha(const QDate& fecha)
{
    // An invalid date gives an empty text, so its box is still drawn but blank.
    return fecha.isValid() ? db::formatDateTime(fecha, QTime(), u"d-mmm-yyyy") : QString();
}

bool Escribir(const QString& ruta, const QStringList& lineas, QString* error)
{
    // The join puts line ends only between lines, so the last one gets its own: "a" and "b" become
    // a, CR LF, b, CR LF.
    return basListados::EscribirPagina(ruta, lineas.join(u"\r\n"_s) + u"\r\n"_s, error);
}

}  // namespace PaginaArbol
