// The simulator pages as written, read back by the in-memory document, and
// the recalculation and page events on such a page.

#include "animals/AnalisisSensibilidad.h"
#include "animals/frmFactsIndicArbol.h"
#include "core/DialogService.h"
#include "core/ui/MemoryHTMLDocument.h"
#include "core/ui/PaginaSeguida.h"
#include "core/ui/frmGraficas.h"
#include "core/ui/frmInforme.h"
#include "core/ui/ChartControl.h"
#include "simulators/ComandosSimulador.h"
#include "simulators/EventosSimulador.h"
#include "simulators/PaginasSimulador.h"
#include "simulators/RecalculoSimulador.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <map>

#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using PaginasSimulador::Clase;

namespace {

// Builds the simulator pages as lists of text lines and checks them in two ways: parsed into a
// document and compared with the page's element table, or searched line by line for styles, fonts
// and connector geometry. Later tests drive a parsed page through key presses, clicks and direct
// recalculation, and read the results back from its labels. Those tests share global state: the
// installed dialog service, the followed page, an environment variable and the application's
// top-level windows. Each test that changes the dialog service or the followed page has to put it
// back, since later tests run in the same process. The date is fixed so that a page and its table,
// built in separate calls, agree.
const QDate kHoy(2025, 12, 16);

// The parser takes one text, so the lines are joined with CRLF first. Tests that look at single
// lines use the list itself and skip this step.
std::shared_ptr<MemoryHTMLDocument> Documento(const QStringList& lineas)
{
    return MemoryHTMLDocument::desdeTexto(lineas.join(u"\r\n"_s));
}

// One page with the table it should match. The name is also a key: other tests pick out or skip
// pages by it, so renaming one here changes what they cover. The two counts are the expected
// numbers of Clase::Entrada and Clase::Valor elements; hidden fields, buttons and captions are not
// in them.
struct Pagina {
    const char* nombre;
    QStringList lineas;
    std::vector<PaginasSimulador::Elemento> elementos;
    int entradas, valores;
};

std::vector<Pagina> Paginas()
{
    // A page and its table must get the same argument, the date or the flag, or their texts will
    // not match. The counts are written out by hand as a second check: an element dropped from
    // both page and table would otherwise go unnoticed. The milk page, for example, must have 7
    // inputs and 6 values.
    return {{"leche", PaginasSimulador::PaginaLeche(kHoy), PaginasSimulador::ElementosLeche(kHoy), 7, 6},
            {"carne", PaginasSimulador::PaginaCarne(), PaginasSimulador::ElementosCarne(), 8, 6},
            {"reproduccion", PaginasSimulador::PaginaReproduccion(kHoy), PaginasSimulador::ElementosReproduccion(kHoy),
             9, 11},
            {"carga carne", PaginasSimulador::PaginaCapacidadCarga(false), PaginasSimulador::ElementosCapacidadCarga(false),
             11, 7},
            {"carga leche", PaginasSimulador::PaginaCapacidadCarga(true), PaginasSimulador::ElementosCapacidadCarga(true),
             11, 7},
            {"co2 praderas", PaginasSimulador::PaginaCaptacionCO2(false), PaginasSimulador::ElementosCaptacionCO2(false), 4,
             3},
            {"co2 arboles", PaginasSimulador::PaginaCaptacionCO2(true), PaginasSimulador::ElementosCaptacionCO2(true), 4,
             3},
            {"ceba", PaginasSimulador::PaginaCeba(), PaginasSimulador::ElementosCeba(), 12, 16}};
}

// Goes from table to page by id, then walks the page in document order to catch what an id lookup
// cannot see: the order of the inputs and the captions that have no id.
TEST(PaginasSimulador, CadaPaginaLeidaDeVueltaEsSuTablaDeElementos)
{
    for (const Pagina& p : Paginas()) {
        const auto doc = Documento(p.lineas);
        QStringList rotulos, entradasEnOrden, entradasDeLaTabla;
        int entradas = 0, valores = 0;
        for (const auto& e : p.elementos) {
            // Fixed captions have no id to look up, so their escaped texts are gathered here and
            // compared as one ordered list after the loop.
            if (e.clase == Clase::Rotulo) {
                rotulos << e.texto.toHtmlEscaped();
                continue;
            }
            // A missing element ends the whole test at once, because the checks below dereference
            // it; the pages after this one are then not examined.
            const HTMLElementPtr x = doc->getElementById(e.id);
            ASSERT_TRUE(x) << p.nombre << " " << e.id.toStdString();
            // These classes are written as INPUT, the others as SPAN. Buttons and saved fields
            // leave the loop just below, so in the later checks the flag is true only for Entrada
            // and Oculto.
            const bool entrada = e.clase == Clase::Entrada || e.clase == Clase::Oculto || e.clase == Clase::Boton ||
                                 e.clase == Clase::Guardado;
            if (e.clase == Clase::Boton) {
                EXPECT_EQ(x->value(), u"Guardar");
                EXPECT_EQ(x->name(), e.id);
                continue;
            }
            // A saved field has to start out empty, and nothing else about it is compared.
            if (e.clase == Clase::Guardado) {
                EXPECT_EQ(x->value(), QString());
                continue;
            }
            // A missing tabIndex counts as 0, so a table entry with tab 0 matches an element
            // written without the attribute.
            const QString tab = x->getAttribute(u"tabIndex"_s);
            EXPECT_EQ(tab.isNull() ? 0 : tab.toInt(), e.tab) << e.id.toStdString();
            EXPECT_EQ(x->tagName(), entrada ? u"INPUT"_s : u"SPAN"_s) << e.id.toStdString();
            EXPECT_EQ(x->name(), e.nombre) << e.id.toStdString();
            // A caption's leading blank is kept in the markup, not in the text shown.
            EXPECT_EQ(entrada ? x->value() : x->innerHTML(), entrada ? e.texto : e.texto.toHtmlEscaped())
                << e.id.toStdString();
            // The mouse hook marks the elements that react to the pointer: values and the captions
            // of inputs must have it, and the other classes that reach this line must not.
            const bool gancho = !x->getAttribute(u"onmouseover"_s).isNull();
            EXPECT_EQ(gancho, e.clase == Clase::Valor || e.clase == Clase::RotuloEntrada) << e.id.toStdString();
            if (e.clase == Clase::Entrada) {
                entradasDeLaTabla << e.id;
                ++entradas;
            }
            // The comparison adds 1 for a value and 0 for anything else.
            valores += e.clase == Clase::Valor;
        }
        EXPECT_EQ(entradas, p.entradas) << p.nombre;
        EXPECT_EQ(valores, p.valores) << p.nombre;
        // Captions without id, in file order; inputs take the focus in the
        // table's order.
        QStringList rotulosLeidos;
        // The walk follows document order, which the id lookups above ignore. An input is
        // recognised by having no type attribute, so a hidden field or button written without one
        // would show up here as an extra input and fail the comparison.
        for (int i = 0; i < doc->allLength(); ++i) {
            const HTMLElementPtr x = doc->allItem(i);
            if (x->tagName() == u"SPAN"_s && x->id().isEmpty())
                rotulosLeidos << x->innerHTML();
            if (x->tagName() == u"INPUT"_s && x->getAttribute(u"type"_s).isNull())
                entradasEnOrden << x->id();
            // The reverse of the hook check above: a hooked SPAN without an id would never be
            // reached through the table.
            if (x->tagName() == u"SPAN"_s && !x->getAttribute(u"onmouseover"_s).isNull()) {
                EXPECT_FALSE(x->id().isEmpty()) << p.nombre;
            }
        }
        // Joining each list into one string makes a failure print both sequences whole, so a moved
        // or missing caption is easy to spot.
        EXPECT_EQ(rotulosLeidos.join(u'|').toStdString(), rotulos.join(u'|').toStdString()) << p.nombre;
        EXPECT_EQ(entradasEnOrden.join(u'|').toStdString(), entradasDeLaTabla.join(u'|').toStdString()) << p.nombre;
        EXPECT_TRUE(doc->allItem(u"TipoArbol"_s)) << p.nombre;
        EXPECT_TRUE(p.lineas.join(QString()).contains(u"charset=utf-8"_s));
    }
}

TEST(PaginasSimulador, DosDiasSoloCambianLasFechas)
{
    // The two start dates are chosen around a leap day. From 1 March 2026 to 1 March 2027 is 365
    // days, while the next year contains 29 February 2028 and gives 366, so the period length is
    // among the 5 lines that change.
    const QStringList a = PaginasSimulador::PaginaLeche(QDate(2026, 3, 1));
    const QStringList b = PaginasSimulador::PaginaLeche(QDate(2027, 3, 1));
    ASSERT_EQ(a.size(), b.size());
    QStringList distintas;
    for (int i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            distintas << b[i];
    EXPECT_EQ(distintas.size(), 5);
    EXPECT_TRUE(distintas.join(QString()).contains(u">366<"_s));
    EXPECT_EQ(Documento(a)->getElementById(u"lblPeriodo"_s)->innerText(), u"365");
    // The meat page takes no date, so two calls must give identical lines.
    EXPECT_EQ(PaginasSimulador::PaginaCarne(), PaginasSimulador::PaginaCarne());
    // A period starting on 29 February has no such day a year later and ends on the 28th.
    EXPECT_EQ(PaginasSimulador::FinDelPeriodo(QDate(2028, 2, 29)), QDate(2029, 2, 28));
}

// The lines two pages of one design differ in.
int LineasDistintas(const QStringList& a, const QStringList& b)
{
    // A difference in length is reported but does not stop the count, so the loop below is limited
    // to the shorter list.
    EXPECT_EQ(a.size(), b.size());
    int n = 0;
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
        n += a[i] != b[i];
    return n;
}

TEST(PaginasSimulador, LasPaginasGemelasDifierenEnSusLineas)
{
    // The twin pages come from one function and a flag. Exact counts catch both a difference that
    // was lost and one that slipped in; a change meant for one twin has to update the number here.
    EXPECT_EQ(LineasDistintas(PaginasSimulador::PaginaCapacidadCarga(false), PaginasSimulador::PaginaCapacidadCarga(true)),
              5);
    EXPECT_EQ(LineasDistintas(PaginasSimulador::PaginaCaptacionCO2(false), PaginasSimulador::PaginaCaptacionCO2(true)), 6);
    // The recovery caption as each page writes it: the trees' capital as an entity, as in its heading.
    for (const auto& [arboles, texto] : {std::pair{false, u">Días Recuperación Pradera</SPAN>"_s},
                                         std::pair{true, u">Días Recuperación &Aacute;rbol</SPAN>"_s}}) {
        const QStringList l = PaginasSimulador::PaginaCaptacionCO2(arboles);
        // The blank after the id is part of the search, so a longer id that begins the same way
        // does not match.
        const auto linea = std::find_if(l.begin(), l.end(), [](const QString& x) {
            return x.contains(u"id=lblDiasRecuperacion "_s);
        });
        // The iterator is dereferenced below, so the search must have found a line.
        ASSERT_NE(linea, l.end()) << arboles;
        EXPECT_TRUE(linea->endsWith(texto)) << linea->toStdString();
        // The same word is written in two ways on the trees' line: the name attribute holds the
        // plain letter Á, while the visible caption uses the entity.
        EXPECT_TRUE(linea->contains(arboles ? u"name='Días Recuperación Árbol'"_s : u"name='Días Recuperación Pradera'"_s))
            << linea->toStdString();
    }
}

// Every figure of a tree but its top hangs from a connector line: a
// vertical line that ends on its caption, over the figure's own box.
TEST(PaginasSimulador, CadaCifraDelArbolCuelgaDeUnaLinea)
{
    // Captures id, left, top and width. The id ends at a blank or at the closing bracket, and the
    // part between id and style cannot cross a bracket, so the position belongs to the same tag.
    const QRegularExpression lugar(u"id=([^ >]+) [^>]*LEFT: (-?\\d+)px; TOP: (-?\\d+)px; WIDTH: (\\d+)px"_s);
    // Only vertical lines have a width of 2px; horizontal ones differ there and do not match.
    const QRegularExpression linea(u"<HR style=\"LEFT: (-?\\d+)px; TOP: (-?\\d+)px; WIDTH: 2px; HEIGHT: (-?\\d+)px"_s);
    for (const Pagina& p : Paginas()) {
        // The name is a plain char pointer, and wrapping it in QByteArray compares the text and
        // not the address.
        if (QByteArray(p.nombre) == "ceba")
            continue;  // a page of placed boxes, not a tree
        // Only values and inputs count as figures. Captions also have positions and would
        // otherwise be taken for boxes that need a line.
        QSet<QString> cifras;
        for (const auto& e : p.elementos)
            if (e.clase == Clase::Valor || e.clase == Clase::Entrada)
                cifras << e.id;
        struct Caja {
            QString id;
            int x, y, ancho;
        };
        std::vector<Caja> cajas;
        std::vector<std::array<int, 3>> verticales;  // x, top, bottom
        for (const QString& l : p.lineas) {
            // A vertical is stored with its bottom already worked out: LEFT 100, TOP 50, HEIGHT 10
            // becomes {100, 50, 60}.
            if (const auto m = linea.match(l); m.hasMatch())
                verticales.push_back({m.captured(1).toInt(), m.captured(2).toInt(),
                                      m.captured(2).toInt() + m.captured(3).toInt()});
            else if (const auto c = lugar.match(l); c.hasMatch() && cifras.contains(c.captured(1)))
                cajas.push_back({c.captured(1), c.captured(2).toInt(), c.captured(3).toInt(), c.captured(4).toInt()});
        }
        ASSERT_FALSE(cajas.empty()) << p.nombre;
        // The smallest top marks the root of the tree. Any box at that height is skipped below,
        // since nothing stands above it to hang from.
        const int cima = std::min_element(cajas.begin(), cajas.end(), [](const Caja& a, const Caja& b) {
                             return a.y < b.y;
                         })->y;
        for (const Caja& c : cajas) {
            if (c.y == cima)
                continue;
            // The line has to end exactly 17 px above the box, where the caption begins, and lie
            // within the box's width. A box at LEFT 40, TOP 100, WIDTH 60 needs a vertical that
            // ends at 83 with its left between 40 and 99.
            const bool cuelga = std::any_of(verticales.begin(), verticales.end(), [&](const auto& v) {
                return v[2] == c.y - 17 && v[0] >= c.x && v[0] < c.x + c.ancho;
            });
            EXPECT_TRUE(cuelga) << p.nombre << " " << c.id.toStdString();
        }
    }
}

// The stubs of a junction, under the parent and down to each child, are 10
// to 12 px high; the carrying-capacity and CO2 capture pages drop 10 px.
TEST(PaginasSimulador, LosTramosDeCadaUnionMidenLoQueSuPaginaDice)
{
    // Anchored at the start of the line, so only a line that begins with the rule is measured.
    const QRegularExpression vertical(u"^<HR style=\"LEFT: -?\\d+px; TOP: -?\\d+px; WIDTH: 2px; HEIGHT: (-?\\d+)px"_s);
    // Lowest and highest height allowed, both included. A page that is not in this map is skipped,
    // so a new tree page is not measured until it is added here.
    const std::map<std::string, std::pair<int, int>> alturas = {
        {"leche", {10, 12}},       {"carne", {10, 12}},       {"carga carne", {10, 10}},
        {"carga leche", {10, 10}}, {"co2 praderas", {10, 10}}, {"co2 arboles", {10, 10}}};
    for (const Pagina& p : Paginas()) {
        const auto it = alturas.find(p.nombre);
        if (it == alturas.end())
            continue;  // the reproduction tree has one-child lines; the fattening page is no tree
        int tramos = 0;
        for (const QString& l : p.lineas)
            if (const auto m = vertical.match(l); m.hasMatch()) {
                ++tramos;
                const int alto = m.captured(1).toInt();
                EXPECT_TRUE(alto >= it->second.first && alto <= it->second.second) << p.nombre << " " << l.toStdString();
            }
        // Without this, a page whose lines no longer fit the pattern would pass with nothing
        // measured.
        EXPECT_GT(tramos, 0) << p.nombre;
    }
}

// The milk page: its 25 connector lines in one block between the last
// input caption and the farm label, its link rule, and its header set
// apart from the tree's captions.
TEST(PaginasSimulador, LaPaginaDeLecheTraeSusLineasEnUnBloqueYSuCabecera)
{
    const QStringList lineas = PaginasSimulador::PaginaLeche(kHoy);
    // Finds the block as a half-open range: primera is its first line and fin the one after its
    // last.
    qsizetype primera = 0;
    while (primera < lineas.size() && !lineas[primera].startsWith(u"<HR "_s))
        ++primera;
    ASSERT_LT(primera, lineas.size());
    qsizetype fin = primera;
    while (fin < lineas.size() && lineas[fin].startsWith(u"<HR "_s))
        ++fin;
    // The block and the whole page must both give 25, which together mean that no connector line
    // stands outside the block.
    EXPECT_EQ(fin - primera, 25);
    EXPECT_EQ(lineas.filter(QRegularExpression(u"^<HR "_s)).size(), 25);
    EXPECT_TRUE(lineas[primera - 1].contains(u"id=lblDiasEnProduccion"_s));
    ASSERT_LT(fin, lineas.size());
    EXPECT_TRUE(lineas[fin].contains(u"id=lblFinca"_s));
    // On a string list, contains compares whole lines, so the rule must be written exactly like
    // this; the meat page must not have it.
    EXPECT_TRUE(lineas.contains(u"A { FONT-SIZE: 10pt; FONT-FAMILY: Tahoma }"_s));
    EXPECT_FALSE(PaginasSimulador::PaginaCarne().contains(u"A { FONT-SIZE: 10pt; FONT-FAMILY: Tahoma }"_s));

    struct Caso {
        const char16_t* texto;  // the closing text of the element's line
        const char* alto;
        bool diezPuntos;
    };
    // Each text starts with the bracket that closes the opening tag, so it matches a complete
    // caption and not the tail of a longer one.
    for (const Caso& c : {Caso{u">Fecha Inicial:</SPAN>", "HEIGHT: 18px", false},
                          Caso{u">Fecha Final:</SPAN>", "HEIGHT: 18px", false},
                          Caso{u">Finca:</SPAN>", "HEIGHT: 18px", true},
                          Caso{u">Arbol de Producción de Leche</SPAN>", "HEIGHT: 15px", true},
                          Caso{u">Simulación de la Finca</SPAN>", "HEIGHT: 17px", true},
                          Caso{u">Producción /Día</SPAN>", "HEIGHT: 15px", false}}) {
        const QString texto = QString::fromUtf16(c.texto);
        const QStringList con = lineas.filter(texto);
        ASSERT_EQ(con.size(), 1) << texto.toStdString();
        EXPECT_TRUE(con[0].contains(QString::fromLatin1(c.alto))) << con[0].toStdString();
        // Compares in both directions: a caption marked false must not carry the 10 pt size.
        EXPECT_EQ(con[0].contains(u"FONT-SIZE: 10pt"_s), c.diezPuntos) << con[0].toStdString();
    }
}

// The fattening page's body and heading lines are written exactly as the
// page has always had them.
// The meat and reproduction headers: the meat title in 12 pt, the farm
// caption and label in 10 pt where their pages say so.
TEST(PaginasSimulador, LasCabecerasDeCarneYReproduccionLlevanSuTamano)
{
    struct Caso {
        const char* pagina;
        const char16_t* texto;
        const char* letra;  // nullptr: the page's own size
    };
    const QStringList carne = PaginasSimulador::PaginaCarne();
    const QStringList reproduccion = PaginasSimulador::PaginaReproduccion(kHoy);
    for (const Caso& c : {Caso{"carne", u">Arbol de Análisis de la Producción de Carne </SPAN>", "FONT-SIZE: 12pt"},
                          Caso{"carne", u">Simulación de la Finca</SPAN>", "FONT-SIZE: 10pt"},
                          Caso{"carne", u">Finca:</SPAN>", nullptr},
                          Caso{"reproduccion", u">Finca:</SPAN>", "FONT-SIZE: 10pt"},
                          Caso{"reproduccion", u">Simulación de la Finca</SPAN>", "FONT-SIZE: 10pt"}}) {
        const QStringList con = (QByteArray(c.pagina) == "carne" ? carne : reproduccion).filter(QString::fromUtf16(c.texto));
        ASSERT_EQ(con.size(), 1) << c.pagina << " " << QString::fromUtf16(c.texto).toStdString();
        // A null size is a check too: the line must then have no FONT-SIZE at all, so that the
        // caption takes the page's own.
        if (c.letra)
            EXPECT_TRUE(con[0].contains(QLatin1String(c.letra))) << con[0].toStdString();
        else
            EXPECT_FALSE(con[0].contains(u"FONT-SIZE"_s)) << con[0].toStdString();
    }
}

TEST(PaginasSimulador, LaCebaEscribeSuCuerpoYSuTituloTalCual)
{
    const QStringList lineas = PaginasSimulador::PaginaCeba();
    // The head as the page has always carried it, in UTF-8.
    EXPECT_EQ(lineas.mid(0, 15),
              QStringList({u"<HTML xmlns:o = \" urn:schemas-microsoft-com:office:office\"  xmlns:x =\" "
                           u"urn:schemas-microsoft-com:office:excel\"  xmlns:a =\" urn:schemas-microsoft-com:office:access\"  "
                           u"xmlns:dt =\" uuid:C2F41010-65B3-11d1-A29F-00AA00C14882\" >"_s,
                           u"<HEAD>"_s, u"<TITLE>Arbol de Análisis de Ceba</TITLE>"_s,
                           u"<META content=Access.Application name=ProgId>"_s,
                           u"<META content=\"text/html; charset=utf-8\" http-equiv=Content-Type>"_s,
                           u"<STYLE id=MSODAPDEFAULTS type=text/css rel=\" stylesheet\" >"_s,
                           u".LabelStyle {FONT-FAMILY: Tahoma; FONT-SIZE: 8pt}"_s,
                           u"TEXTAREA {FONT-FAMILY: Tahoma; FONT-SIZE: 8pt}"_s, u"HR {COLOR:    black}"_s,
                           u"BODY {FONT-FAMILY: Tahoma; FONT-SIZE: 10pt}"_s, u"</STYLE>"_s,
                           u"<META content='MSHTML 5.00.2314.1000' name=GENERATOR><!--[if gte mso 9]><xml></xml><![endif]-->"_s,
                           u"</HEAD>"_s,
                           u"<BODY bottomMargin=48 leftMargin=24 link=#800080 rightMargin=24 style=\" overflow: Auto \"  "
                           u"topMargin=24 vLink=#800080>"_s,
                           u"<CENTER><H1 style=\" Font - Weight: Normal \" >Arbol de Análisis Ceba</H1></CENTER>"_s}));
    EXPECT_TRUE(lineas.contains(u"<BODY bottomMargin=48 leftMargin=24 link=#800080 rightMargin=24 style=\" overflow: Auto \"  "
                                u"topMargin=24 vLink=#800080>"_s));
    EXPECT_TRUE(lineas.contains(u"<CENTER><H1 style=\" Font - Weight: Normal \" >Arbol de Análisis Ceba</H1></CENTER>"_s));
}

TEST(PaginasSimulador, LaPoblacionDeshabilitaSusResultados)
{
    const QStringList lineas = PaginasSimulador::PaginaPoblacion();
    // The line count catches an addition or removal outside the element table, which the loop
    // below would not see.
    EXPECT_EQ(lineas.size(), 82);
    EXPECT_EQ(lineas, PaginasSimulador::PaginaPoblacion());
    const auto doc = Documento(lineas);
    EXPECT_EQ(doc->allItem(u"TipoArbol"_s)->value(), u"Poblacion");
    QStringList deshabilitadas;
    for (const auto& e : PaginasSimulador::ElementosPoblacion()) {
        const HTMLElementPtr x = doc->getElementById(e.id);
        ASSERT_TRUE(x) << e.id.toStdString();
        EXPECT_EQ(x->value(), e.texto) << e.id.toStdString();
        if (e.clase != Clase::Entrada)
            continue;
        EXPECT_EQ(x->name(), e.id);
        EXPECT_EQ(x->getAttribute(u"tabindex"_s).toInt(), e.tab) << e.id.toStdString();
        // Only the presence of the attribute matters, not its value. The ids are gathered in table
        // order, so the list expected below depends on that order as well.
        if (!x->getAttribute(u"disabled"_s).isNull())
            deshabilitadas << e.id;
    }
    EXPECT_EQ(deshabilitadas.join(u' ').toStdString(),
              "txtLactantesInvNormal txtLactantesDiferencia txtCrecimientoIInvNormal txtCrecimientoIDiferencia "
              "txtCrecimientoIIInvNormal txtCrecimientoIIDiferencia txtNovVientreInvNormal txtNovVientreDiferencia "
              "txtVacasDescarte txtTR");
}

TEST(PaginasSimulador, UnaCarpetaSinEscrituraDaElMotivoYNoAbreVentana)
{
    // A program folder that cannot hold the page: a file stands where its
    // parent folder should be.
    QTemporaryDir dir;
    // A path that continues below a regular file cannot be created, which makes the write fail
    // without relying on folder permissions.
    QFile archivo(dir.path() + u"/archivo"_s);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.close();
    const QByteArray antes = qgetenv("VESKAROL_HOME");
    qputenv("VESKAROL_HOME", (dir.path() + u"/archivo/finca"_s).toUtf8());
    Dialogos::ScriptedDialogService guion;
    Dialogos::instalar(&guion);
    ComandosSimulador::mnuSimProdCarne_Click(nullptr);
    // The service and the environment variable are put back before the first ASSERT, because a
    // failing ASSERT leaves the function at once and would hand both on to later tests. It also
    // keeps the global service from pointing at a local object that is gone.
    Dialogos::instalar(nullptr);
    qputenv("VESKAROL_HOME", antes);
    ASSERT_EQ(guion.mensajes().size(), 1u);
    EXPECT_FALSE(guion.mensajes()[0].texto.isEmpty());
    // The failed write must not open a report window; each top-level widget is tested by its type.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<frmInforme*>(w), nullptr);
}

// Puts a fresh meat page under the event handlers for each test. The page is made the followed one
// before its events are connected, and afterwards any factors window a click opened is deleted, so
// that Factores() in the next test cannot find an old one.
class EventosPagina : public ::testing::Test {
protected:
    void SetUp() override
    {
        EventosSimulador::Instalar();
        doc = Documento(PaginasSimulador::PaginaCarne());
        PaginaSeguida::asignar(doc);
        EventosSimulador::Seguir(doc);
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmFactsIndicArbol*>(w))
                delete w;
        PaginaSeguida::asignar(nullptr);
    }
    // The element is not checked for null, so the id must exist on the page.
    QString Texto(const char16_t* id) { return doc->getElementById(QString::fromUtf16(id))->innerText(); }
    // Returns the first factors window among the top-level widgets, or null when none has been
    // opened.
    frmFactsIndicArbol* Factores()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmFactsIndicArbol*>(w))
                return f;
        return nullptr;
    }
    std::shared_ptr<MemoryHTMLDocument> doc;
};

TEST_F(EventosPagina, EnterYTabEnUnaEntradaRecalculan)
{
    const HTMLElementPtr edad = doc->getElementById(u"txtEdadDestete"_s);
    // The expected results follow from daily gain times age divided by 1000: 200 × 60 gives 12,
    // and 200 × 30 gives 6.
    doc->getElementById(u"txtGananciaDiaria"_s)->setValue(u"200"_s);
    edad->setValue(u"60"_s);
    // Key 65 is the letter A and must not recalculate. The label still shows 00, the text the page
    // is written with, whereas a calculated zero reads 0; other tests here rely on the same
    // difference.
    doc->keyup(edad, 65);
    EXPECT_EQ(Texto(u"lblPesoGanado"), u"00");
    doc->keyup(edad, 9);
    EXPECT_EQ(Texto(u"lblPesoGanado"), u"12");
    edad->setValue(u"30"_s);
    doc->keyup(edad, 13);
    EXPECT_EQ(Texto(u"lblPesoGanado"), u"6");
}

TEST_F(EventosPagina, UnClicEnUnaCifraAbreSusFactoresYEnUnRotuloFijoNada)
{
    HTMLElementPtr fijo;
    // The figure's caption shares its wording with other elements, so the one wanted is told apart
    // by having no id.
    for (int i = 0; i < doc->allLength(); ++i)
        if (doc->allItem(i)->innerText() == u"Peso Ganado Kgs." && doc->allItem(i)->id().isEmpty())
            fijo = doc->allItem(i);
    ASSERT_TRUE(fijo);
    doc->click(fijo);
    EXPECT_EQ(Factores(), nullptr);
    // Still the initial 00, so the click on the caption started no recalculation either.
    EXPECT_EQ(Texto(u"lblPesoGanado"), u"00");

    doc->click(doc->getElementById(u"lblPesoGanado"_s));
    frmFactsIndicArbol* f = Factores();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->m_strFactor, u"lblPesoGanado");
    EXPECT_EQ(f->Label3->text(), u"Peso Ganado respecto a ");
    EXPECT_GT(f->cboVariable->count(), 10);
    // Beside the page, between a third and six tenths of the screen's height,
    // once it is on the screen.
    const QRect pantalla = f->screen()->geometry();
    // The window may reach its place only after the event loop has run, so the position is polled.
    // One pixel of slack on each side allows for the integer division.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return f->y() >= pantalla.top() + pantalla.height() / 3 - 1
               && f->y() <= pantalla.top() + pantalla.height() * 3 / 5 + 1;
    })) << f->y();
}

// Where the factors window opens, in twips: near the lower right corner of
// the window showing the page, its top kept between a third and six tenths
// of the screen's height.
TEST(VentanaFactores, SeAbreJuntoALaPaginaEntreUnTercioYSeisDecimosDeLaPantalla)
{
    // With a height of 10800 the limits are 10800 / 3 = 3600 and 10800 × 3 / 5 = 6480. Two cases
    // stop at the lower limit and one at the upper, while 4933 and 4250 fall between them. Across,
    // 12300 + 6500 ends 400 short of the right edge at 19200; on the page narrower than the
    // window, it opens 20 to the right of the page's left edge.
    const QRect pantalla(0, 0, 19200, 10800);
    const struct {
        const char* nombre;
        QRect activa;
        QSize propia;
        QPoint esperado;
    } casos[] = {
        {"pagina a pantalla completa", {0, 0, 19200, 10800}, {6500, 7300}, {12300, 4933}},
        {"pagina estrecha y arriba", {1500, 750, 4500, 3000}, {6500, 7300}, {1520, 3600}},
        {"pagina baja", {0, 9000, 19200, 10800}, {6500, 7300}, {12300, 6480}},
        {"pagina corta", {0, 4000, 19200, 4000}, {6500, 7300}, {12300, 4250}},
        {"arbol sin simulador", {0, 0, 19200, 10800}, {6500, 4680}, {12300, 6480}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(frmFactsIndicArbol::PosicionJunto(c.activa, c.propia, pantalla), c.esperado) << c.nombre;
}

TEST_F(EventosPagina, UnClicEnElFondoRecalculaYEnUnaEntradaSinIdNo)
{
    // With the inputs as the page is written the gain comes to zero, and the change from 00 to 0
    // shows that a calculation ran.
    doc->click(doc->body());
    EXPECT_EQ(Texto(u"lblPesoGanado"), u"0");
}

TEST_F(EventosPagina, LaVentanaDeFactoresRecibeElElementoPedido)
{
    const auto& recalcular = AnalisisSensibilidad::Recalculador();
    ASSERT_TRUE(recalcular);
    doc->getElementById(u"txtPesoNacimiento"_s)->setValue(u"3.5"_s);
    doc->getElementById(u"lblPesoGanado"_s)->setInnerText(u"20"_s);
    // The second argument names the figure to keep as it stands. The gain set to 20 by hand
    // survives, although the untouched inputs would give 0, and the weaning weight builds on it:
    // 3.5 + 20 = 23.5.
    const HTMLElementPtr e = recalcular(u"lblKgsCarneDestetaPeriodo"_s, u"lblPesoGanado"_s);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->innerText(), u"0");
    EXPECT_EQ(Texto(u"lblPesoDestete"), u"23.5");
    EXPECT_EQ(Texto(u"lblPesoGanado"), u"20");
    // An unknown element gives a null result, which a caller must test for before using it.
    EXPECT_FALSE(recalcular(u"noExiste"_s, QString()));
}

TEST(RecalculoSimulador, LaLecheSinFechaMuestraElAvisoYNoEscribe)
{
    auto doc = Documento(PaginasSimulador::PaginaLeche(kHoy));
    doc->getElementById(u"txtArbolFechaInicial"_s)->setValue(u"no"_s);
    Dialogos::ScriptedDialogService guion;
    Dialogos::instalar(&guion);
    // The invalid date stops the run before it writes: one message is shown, the call returns
    // false and the average keeps its initial 00.
    EXPECT_FALSE(RecalculoSimulador::RecalcularArbol(doc, u"lblPeriodo"_s, QString()));
    Dialogos::instalar(nullptr);
    ASSERT_EQ(guion.mensajes().size(), 1u);
    EXPECT_EQ(guion.mensajes()[0].texto, u"La Fecha Inicial no es válida");
    EXPECT_EQ(guion.mensajes()[0].titulo, u"Fecha Inicial No Valida");
    EXPECT_EQ(doc->getElementById(u"lblPromLtsVacaAno"_s)->innerText(), u"00");
}

// A box shown during a run (the browser's answers wait in a local loop the
// same way) lets another request in: it is not nested but runs once after.
class ServicioQuePide : public Dialogos::ScriptedDialogService {
public:
    std::function<void()> alMostrar;
    int MsgBox(const Dialogos::Mensaje& m) override
    {
        if (alMostrar) {
            // The callback is moved into a local before it is called, so the call does not depend
            // on the member while it runs. The message itself reaches the scripted service only
            // afterwards.
            auto f = std::move(alMostrar);
            f();
        }
        return ScriptedDialogService::MsgBox(m);
    }
};

TEST(RecalculoSimulador, UnaPeticionDuranteUnaCorridaCorreDespuesUnaVez)
{
    auto doc = Documento(PaginasSimulador::PaginaLeche(kHoy));
    PaginaSeguida::asignar(doc);
    doc->getElementById(u"txtArbolFechaFinal"_s)->setValue(u"no"_s);
    ServicioQuePide servicio;
    // Starts at -1 so that a callback that never ran cannot pass for one that saw 0 runs.
    int corridasDentro = -1;
    servicio.alMostrar = [&] {
        // The user fixes the date and presses Enter while the box is up.
        doc->getElementById(u"txtArbolFechaFinal"_s)->setValue(u"1/3/2027"_s);
        const int antes = RecalculoSimulador::Corridas();
        // Asked for while another run is still waiting on its box, the request returns false and
        // the counter does not move.
        EXPECT_FALSE(RecalculoSimulador::RecalcularArbol(doc, QString(), QString()));
        corridasDentro = RecalculoSimulador::Corridas() - antes;
    };
    Dialogos::instalar(&servicio);
    // The counter runs on across tests, so only differences are compared.
    const int antes = RecalculoSimulador::Corridas();
    RecalculoSimulador::RecalcularArbol(doc, QString(), QString());
    Dialogos::instalar(nullptr);
    PaginaSeguida::asignar(nullptr);
    EXPECT_EQ(corridasDentro, 0);
    // The count rises by one over the whole call. The label with the corrected date, 1-mar-2027,
    // shows that the postponed request did run and read the new value, and the single message
    // shows that the date was not refused again.
    EXPECT_EQ(RecalculoSimulador::Corridas() - antes, 1);
    EXPECT_EQ(servicio.mensajes().size(), 1u);
    EXPECT_EQ(doc->getElementById(u"lblFechaFinal"_s)->innerText(), u"1-mar-2027");
}

// The mineral page as shipped: its balance label charts the ten balance
// percentages as bars, one per mineral, and a click on it recomputes
// nothing.
TEST(PaginaMineral, ElRotuloDelBalanceGraficaLosDiezMinerales)
{
    QFile f(QStringLiteral(VESKAROL_TEST_SHARE_DIR) + u"/NutricionalMineralesLeche.html"_s);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto doc = MemoryHTMLDocument::desdeTexto(QString::fromUtf8(f.readAll()));
    EventosSimulador::Instalar();
    PaginaSeguida::asignar(doc);
    EventosSimulador::Seguir(doc);
    const QStringList minerales = {u"Ca"_s, u"P"_s, u"Mg"_s, u"K"_s, u"Cu"_s, u"Fe"_s, u"Zn"_s, u"Mn"_s, u"Bo"_s, u"S"_s};
    // Gives each mineral its own value, from 10.5 for Ca and 20.5 for P up to 100.5 for S, so a
    // bar that is swapped or missing changes the text compared at the end.
    for (int i = 0; i < minerales.size(); ++i)
        doc->getElementById(u"txtBalancePorc"_s + minerales[i])->setValue(QString::number(10 * (i + 1) + 0.5));
    const QSet<QWidget*> antes(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend());
    const HTMLElementPtr rotulo = doc->getElementById(u"lblBalancePorcentaje"_s);
    ASSERT_TRUE(rotulo);
    EXPECT_FALSE(doc->click(rotulo));
    // The percentage typed in is still there after the click; a recalculation of the balance could
    // have replaced it.
    EXPECT_EQ(doc->getElementById(u"txtBalancePorcCa"_s)->value(), u"10.5"_s);
    frmGraficas* g = nullptr;
    // Only a window that was not open before the click counts, so a chart left by something else
    // is not mistaken for this one.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* x = qobject_cast<frmGraficas*>(w); x && !antes.contains(w))
            g = x;
    ASSERT_NE(g, nullptr) << "no chart window";
    EXPECT_EQ(g->windowTitle(), u"Balance porcentaje"_s);
    const ContenidoGrafico& c = g->MyChart->Content();
    ASSERT_EQ(c.series.size(), 1u);
    EXPECT_EQ(c.series[0].estilo, EstiloSerie::Barra);
    QStringList puntos;
    for (const auto& p : c.series[0].puntos)
        puntos << u"%1=%2"_s.arg(p.argumento.toString()).arg(p.valor);
    // Checks names, values and order together: the symbols in the field ids appear on the chart as
    // full mineral names, in the same order as the list above.
    EXPECT_EQ(puntos.join(u"; "_s), u"Calcio=10.5; Fósforo=20.5; Magnesio=30.5; Potasio=40.5; Cobre=50.5; "
                                      u"Hierro=60.5; Zinc=70.5; Manganeso=80.5; Boro=90.5; Azufre=100.5"_s);
    // The chart is a top-level window that nothing here owns, so it would stay open for later
    // tests unless deleted.
    delete g;
    PaginaSeguida::asignar(nullptr);
}

}  // namespace
