// The herd CO2 balance sheets as written, read back by the in-memory
// document: the boxes where their table puts them, the kinds and the
// defaults, and the page events and recalculation on such a sheet.

#include "core/DialogService.h"
#include "core/ui/MemoryHTMLDocument.h"
#include "core/ui/PaginaSeguida.h"
#include "core/ui/frmInforme.h"
#include "simulators/ComandosSimulador.h"
#include "simulators/EventosSimulador.h"
#include "simulators/HuellaCO2.h"
#include "simulators/PaginasHuellaCO2.h"
#include "simulators/PraderaDron.h"
#include "simulators/RecalculoSimulador.h"

#include <QApplication>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <QDialog>
#include <QTimer>

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Parses the generated lines of a balance sheet into an in-memory document and checks it from
// three sides: layout against the Cajas table, raw lines against the published form, and behaviour
// under keys, clicks and recalculation. The layout tests walk the elements with Span and Lugar,
// and kHojas gives them the expected totals of each sheet. The event tests go through the
// EventosHoja fixture, which registers a document as the followed page and releases it afterwards.
// Some state belongs to the whole process, namely the followed page, the dialog service,
// VESKAROL_HOME and the drone's pending figure, so the tests that change it also put it back or
// see it cleared.
std::shared_ptr<MemoryHTMLDocument> Documento(const QString& tipo)
{
    return MemoryHTMLDocument::desdeTexto(PaginasHuellaCO2::Pagina(tipo).join(u"\r\n"_s));
}

int Span(const HTMLElementPtr& td)
{
    // A cell without colspan takes one column. A null string means the attribute is absent, which
    // is not the same as one that is present but empty.
    const QString s = td->getAttribute(u"colspan"_s);
    return s.isNull() ? 1 : s.toInt();
}

// The row (from 1) of a cell and its first column.
std::pair<int, int> Lugar(const HTMLElementPtr& td)
{
    // Works on a cell that sits directly in a row; the row's parent supplies the list in which
    // rows are counted.
    const HTMLElementPtr tr = td->parentElement();
    int fila = 0;
    for (const HTMLElementPtr& x : tr->parentElement()->children()) {
        if (x->tagName() == u"TR"_s)
            ++fila;
        // Rows are compared by id and content and not by pointer, so two identical rows would both
        // give the number of the first.
        if (x->id() == tr->id() && x->innerHTML() == tr->innerHTML())
            break;
    }
    // Columns are counted from 1 by adding the spans of the cells to the left: after cells of span
    // 1 and 2 the next one starts at 1 + 1 + 2 = 4. Cells are also matched by content, class and
    // span, so the answer is exact only for a cell with no identical twin before it in its row.
    // Boxes and captions suit this; blank filler cells do not.
    int col = 1;
    for (const HTMLElementPtr& x : tr->children()) {
        if (x->innerHTML() == td->innerHTML() && x->getAttribute(u"class"_s) == td->getAttribute(u"class"_s) &&
            Span(x) == Span(td))
            break;
        col += Span(x);
    }
    return {fila, col};
}

// Expected totals for one sheet: cajas counts its text boxes, editables those the user can type
// in, and columnas the table columns that each row's spans must add up to.
struct Hoja {
    const char* tipo;
    const char* boton;
    int cajas, editables, columnas;
};

// The boxes left after the editable ones are results: 25 - 12 = 13 for milk, 24 - 11 = 13 for meat
// and 31 - 15 = 16 for dual purpose. Adding a box to a sheet means changing its row here.
const Hoja kHojas[] = {
    {HuellaCO2::kLeche, "btnGuardarCO2Leche", 25, 12, 33},
    {HuellaCO2::kCarne, "btnGuardarCO2Carne", 24, 11, 32},
    {HuellaCO2::kDobleProposito, "btnGuardarCO2Doble", 31, 15, 39},
};

TEST(PaginasHuellaCO2, CadaHojaLeidaDeVueltaEsSuTablaDeCajas)
{
    for (const Hoja& h : kHojas) {
        const QString tipo = QString::fromLatin1(h.tipo);
        const auto cajas = PaginasHuellaCO2::Cajas(tipo);
        const auto doc = Documento(tipo);
        // The size is checked first so that a missing or extra box is reported as such before the
        // per-box checks begin.
        ASSERT_EQ(int(cajas.size()), h.cajas) << h.tipo;
        int editables = 0, soloLectura = 0;
        for (const auto& c : cajas) {
            const HTMLElementPtr x = doc->getElementById(c.id);
            // Ends the test on a missing box, because the lines below dereference the element.
            ASSERT_TRUE(x) << h.tipo << " " << c.id.toStdString();
            EXPECT_EQ(x->tagName(), u"INPUT"_s);
            EXPECT_EQ(x->getAttribute(u"type"_s), u"text"_s);
            EXPECT_EQ(x->name(), c.id);
            EXPECT_EQ(x->value(), c.inicial) << c.id.toStdString();
            // A result box is marked twice, with a grey background and with readonly, and an
            // editable box must have neither. Both are compared with c.resultado so that each
            // direction is covered.
            const bool gris = x->getAttribute(u"style"_s).contains(u"#DCDAD1"_s);
            // The readonly attribute carries no value in the markup, so its presence is tested
            // with isNull and not by its text.
            EXPECT_EQ(!x->getAttribute(u"readonly"_s).isNull(), c.resultado) << c.id.toStdString();
            EXPECT_EQ(gris, c.resultado) << c.id.toStdString();
            (c.resultado ? soloLectura : editables)++;
            // The meat sheet's editable inputs set black text but the trees'
            // box, whose cell alone keeps the thin bottom line.
            if (!c.resultado) {
                // The two styles exclude each other: a box has either black text on its input or a
                // thin bottom line on its cell. On the milk and dual-purpose sheets negra is false
                // for every editable box, so all of those need the line.
                const bool negra = tipo == QLatin1StringView(HuellaCO2::kCarne) && c.id != u"txtKgsCO2AnoArboles"_s;
                EXPECT_EQ(x->getAttribute(u"style"_s).contains(u"color:#000000"_s), negra) << c.id.toStdString();
                EXPECT_EQ(x->parentElement()->getAttribute(u"style"_s).contains(u"border-bottom-width: thin"_s), !negra)
                    << h.tipo << " " << c.id.toStdString();
            }
            // The value cell spans the box's columns, its caption above it.
            const HTMLElementPtr td = x->parentElement();
            ASSERT_EQ(td->tagName(), u"TD"_s);
            // Both ends are included, so a box from column 4 to column 5 needs a span of 2.
            EXPECT_EQ(Span(td), c.hasta - c.desde + 1) << c.id.toStdString();
            // c.fila is the row of the caption, and the box itself stands one row lower in the
            // same first column.
            EXPECT_EQ(Lugar(td), std::make_pair(c.fila + 1, c.desde)) << c.id.toStdString();
            bool rotulo = false;
            for (int i = 0; i < doc->allLength(); ++i) {
                const HTMLElementPtr e = doc->allItem(i);
                // The same caption text may stand over several boxes, so the place has to match as
                // well as the text. Only then is its width compared with that of the box.
                if (e->tagName() == u"TD"_s && e->innerText() == c.rotulo && Lugar(e) == std::make_pair(c.fila, c.desde))
                    rotulo = Span(e) == Span(td);
            }
            EXPECT_TRUE(rotulo) << c.id.toStdString();
        }
        EXPECT_EQ(editables, h.editables) << h.tipo;
        EXPECT_EQ(soloLectura, h.cajas - h.editables) << h.tipo;

        // Every row covers the columns; no id stands twice; one button, the
        // two hidden fields empty, the kind after the table.
        QSet<QString> ids;
        // ultimaCelda and tipoEn hold positions in document order. Starting at -1 makes the later
        // comparison fail if the TipoArbol field is never found.
        int textos = 0, botones = 0, ocultos = 0, filas = 0, ultimaCelda = -1, tipoEn = -1;
        for (int i = 0; i < doc->allLength(); ++i) {
            const HTMLElementPtr e = doc->allItem(i);
            if (!e->id().isEmpty()) {
                EXPECT_FALSE(ids.contains(e->id())) << e->id().toStdString();
                ids << e->id();
            }
            if (e->tagName() == u"TR"_s) {
                // Adds up the spans of the row's direct children. A sum other than h.columnas
                // means that a colspan was changed without adjusting its neighbours, which would
                // shift every cell to its right.
                int n = 0;
                for (const HTMLElementPtr& td : e->children())
                    n += Span(td);
                EXPECT_EQ(n, h.columnas) << h.tipo << " fila " << filas + 1;
                ++filas;
            }
            if (e->tagName() == u"TD"_s)
                ultimaCelda = i;
            if (e->tagName() != u"INPUT"_s)
                continue;
            const QString t = e->getAttribute(u"type"_s);
            // Adds 1 when the type matches, as a bool converts to 0 or 1. The text total must
            // equal the size of the Cajas table, so a text box written outside that table is
            // caught too.
            textos += t == u"text"_s;
            botones += t == u"button"_s;
            if (t == u"hidden"_s) {
                ++ocultos;
                if (e->id() == u"TipoArbol"_s)
                    tipoEn = i;
                else
                    EXPECT_EQ(e->value(), QString()) << e->id().toStdString();
            }
        }
        EXPECT_EQ(textos, h.cajas) << h.tipo;
        EXPECT_EQ(botones, 1) << h.tipo;
        // The three are TipoArbol, which carries the kind, and hdnIdAnalisis and hdnKgCO2Mt2,
        // which start empty.
        EXPECT_EQ(ocultos, 3) << h.tipo;
        EXPECT_EQ(filas, 28) << h.tipo;
        // This holds for the meat sheet as well: its field is inside the table but still comes
        // after the last cell.
        EXPECT_GT(tipoEn, ultimaCelda) << h.tipo;
        // The meat sheet holds the field inside its table, the others after it.
        const QStringList lineas = PaginasHuellaCO2::Pagina(tipo);
        // indexOf with an expression has to match the whole line, which is why the pattern ends in
        // .* to take in the rest of the tag. The raw lines are used because they show where the
        // closing table tag was written.
        const qsizetype campo = lineas.indexOf(QRegularExpression(u"<input name='TipoArbol'.*"_s));
        const qsizetype cierre = lineas.indexOf(u"</table>"_s);
        ASSERT_GE(campo, 0) << h.tipo;
        EXPECT_EQ(campo < cierre, tipo == QLatin1StringView(HuellaCO2::kCarne)) << h.tipo;
        EXPECT_EQ(doc->allItem(u"TipoArbol"_s)->value(), tipo);
        EXPECT_EQ(doc->getElementById(QString::fromLatin1(h.boton))->value(), u"Guardar");
        EXPECT_EQ(PaginasHuellaCO2::Boton(tipo), QString::fromLatin1(h.boton));
        EXPECT_TRUE(doc->getElementById(u"hdnIdAnalisis"_s));
        EXPECT_TRUE(doc->getElementById(u"hdnKgCO2Mt2"_s));
        // The nitrous oxide box ends in a zero.
        EXPECT_FALSE(doc->getElementById(u"txtCO2eqN2O"_s));
        // Two calls must give the same lines: the page may not depend on the time, a counter or an
        // earlier call.
        EXPECT_EQ(PaginasHuellaCO2::Pagina(tipo), PaginasHuellaCO2::Pagina(tipo));
        EXPECT_TRUE(PaginasHuellaCO2::Pagina(tipo).join(QString()).contains(u"charset=utf-8"_s, Qt::CaseInsensitive));
    }
    // A kind that is not one of the three herd sheets gives no lines at all.
    EXPECT_TRUE(PaginasHuellaCO2::Pagina(u"CaptacionCO2"_s).isEmpty());
}

// Each sheet's table opens as its publisher wrote it: padding and width in
// points of its own.
TEST(PaginasHuellaCO2, CadaHojaAbreSuTablaComoSePublico)
{
    // The bar marks where the tag breaks into two lines and is not part of the page. The points
    // cannot be worked out from the pixels: 1336 * 0.75 is 1002, but the milk sheet says 1001.
    const std::pair<const char*, const char*> casos[] = {
        {HuellaCO2::kLeche, "<table border=0 cellpadding=2 cellspacing=0 width=1336 style='border-collapse:|"
                            "collapse;table-layout:fixed;width:1001pt'>"},
        {HuellaCO2::kCarne, "<table border=0 cellpadding=2 cellspacing=0 width=1382 style='border-collapse:|"
                            "collapse;table-layout:fixed;width:1032pt'>"},
        {HuellaCO2::kDobleProposito, "<table border=0 cellpadding=0 cellspacing=0 width=1614 style='border-collapse:|"
                                     "collapse;table-layout:fixed;width:1208pt'>"},
    };
    for (const auto& [tipo, apertura] : casos) {
        const QStringList l = PaginasHuellaCO2::Pagina(QString::fromLatin1(tipo));
        const qsizetype i = l.indexOf(QString::fromLatin1(apertura).section(u'|', 0, 0));
        // The first half must be a whole line of the page, and the next check makes sure that a
        // line follows it before l[i + 1] is read.
        ASSERT_GE(i, 0) << tipo;
        ASSERT_LT(i + 1, l.size());
        EXPECT_EQ(l[i + 1], QString::fromLatin1(apertura).section(u'|', 1)) << tipo;
    }
}

// The milk and meat sheets are written as the spreadsheet publisher writes
// them: the namespaced root, the separators' table rule, the Excel
// conditional comment before the division published from Excel, the width
// row between its markers; the milk sheet also with the sheet's metas and
// the publisher's comment lines.
TEST(PaginasHuellaCO2, LasHojasDeLecheYCarneComoLasPublicaLaHojaDeCalculo)
{
    // The flag says whether the sheet carries the extra metas and comment lines. It is compared
    // with equality below, so the meat sheet fails if it gains them just as the milk sheet fails
    // if it loses them.
    for (const auto& [tipo, comentarios] : {std::pair{HuellaCO2::kLeche, true}, std::pair{HuellaCO2::kCarne, false}}) {
        // Adds the sheet's kind to any failure in this pass, since most of the messages below do
        // not name it.
        SCOPED_TRACE(tipo);
        const QStringList l = PaginasHuellaCO2::Pagina(QString::fromLatin1(tipo));
        ASSERT_GE(l.size(), 3);
        EXPECT_EQ(l[0], u"<html xmlns:o=\"urn:schemas-microsoft-com:office:office\""_s);
        EXPECT_EQ(l[2], u"xmlns=\"http://www.w3.org/TR/REC-html40\">"_s);
        for (const QString& linea :
             {u"<style id=\"Libro2_17082_Styles\"><!--table"_s, u"{mso-displayed-decimal-separator:\"\\.\";"_s,
              u"mso-displayed-thousand-separator:\"\\,\";}"_s, u"<!--[if !excel]>&nbsp;&nbsp;<![endif]-->"_s,
              u"<div id=\"Libro2_17082\" align=center x:publishsource=\"Excel\">"_s,
              u"<![if supportMisalignedColumns]>"_s, u"<![endif]>"_s})
            EXPECT_TRUE(l.contains(linea)) << linea.toStdString();
        // The marker is already known to be present, so a missing width row, with index -1, fails
        // this comparison as well.
        EXPECT_LT(l.indexOf(u"<![if supportMisalignedColumns]>"_s), l.indexOf(u"<tr height=0 style='display:none'>"_s));
        EXPECT_EQ(l.contains(u"<meta name=ProgId content=Excel.Sheet>"_s), comentarios);
        EXPECT_EQ(l.contains(u"<!--INICIO DE LOS RESULTADOS DEL ASISTENTE PARA PUBLICAR COMO PÁGINA WEB DE"_s),
                  comentarios);
    }
}

// The dual-purpose sheet is written whole as the spreadsheet published it:
// 1,802 lines, its head, classes, comments, columns, cells and width row.
TEST(PaginasHuellaCO2, LaHojaDobleSeEscribeComoSePublico)
{
    const QStringList l = PaginasHuellaCO2::Pagina(QString::fromLatin1(HuellaCO2::kDobleProposito));
    // An exact count is required because the table below addresses lines by number. One line added
    // or lost near the top would otherwise turn into many unrelated failures.
    ASSERT_EQ(l.size(), 1802);
    const std::pair<int, const char*> lineas[] = {
        {1, "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\""},
        {3, "xmlns=\"http://www.w3.org/TR/REC-html40\">"},
        {5, "<meta http-equiv=Content-Type content=\"text/html;Charset=utf-8; \" > "},
        {6, "<meta name=ProgId content=Excel.Sheet>"},
        {7, "<meta name=Generator content=\"Microsoft Excel 15\">"},
        {8, "<style id=\"Libro2_17082_Styles\"><!--table"},
        {9, "{mso-displayed-decimal-separator:\"\\.\";"},
        {11, ".xl1517082"},
        {12, "{padding-top:1px;"},
        {23, "mso-number-format:General;"},
        {28, "white-space:nowrap;}"},
        {674, "--></style>"},
        {680, "<!--[if !excel]>&nbsp;&nbsp;<![endif]-->"},
        {681, "<!--La siguiente información se generó mediante el Asistente para publicar como"},
        {689, "<div id=\"Libro2_17082\" align=center x:publishsource=\"Excel\">"},
        {692, "<col width=64 style='mso-width-source:userset;mso-width-alt:2167;width:48pt'>"},
        {719, "<col width=15 span=2 style='mso-width-source:userset;mso-width-alt:512;width:11pt'>"},
        {730, "<tr height=19 style='height:14.25pt'>"},
        {731, "<td height=19 class=xl1517082 width=64 style='height:14.25pt;width:48pt'></td>"},
        {732, "<td class=xl1517082 width=40 style='width:30pt'></td>"},
        {1755, "<![if supportMisalignedColumns]>"},
        {1757, "<td width=64 style='width:48pt'></td>"},
        {1800, "</div>"},
        {1802, "</html>"},
    };
    for (const auto& [n, texto] : lineas)
        EXPECT_EQ(l[n - 1].toStdString(), texto) << n;
    // Looks for a whole line, not a part of one, and decodes the text as UTF-8 so that the sign in
    // "mt²" compares correctly.
    const auto hay = [&](const char* texto) { return l.contains(QString::fromUtf8(texto)); };
    EXPECT_TRUE(hay("mso-number-format:\"_-* \\#\\,\\#\\#0\\.0_-\\;\\\\-* \\#\\,\\#\\#0\\.0_-\\;_-* "
                    "\\0022-\\0022??_-\\;_-\\@_-\";"));
    EXPECT_TRUE(hay("mso-number-format:\"0\\.000\";"));
    EXPECT_TRUE(hay("mso-pattern:black none;"));
    EXPECT_TRUE(hay("<td colspan=2 class=xl8717082 style='border-bottom-width: thin;'><input type='text' "
                    "name='txtKgCO2LtLeche' id='txtKgCO2LtLeche' style='background-color:#DCDAD1;color:#000000;"
                    "box-sizing: border-box; width: 100%;' readonly></td>"));
    EXPECT_TRUE(hay("<td colspan=2 height=19 class=xl8617082 style='height:14.25pt'>Kgr CO2/mt²</td>"));
    EXPECT_TRUE(hay("<td class=xl8517082 style='border-top:none;'>&nbsp;</td>"));
    // This one is sought as a piece of the joined text, so how its cell opens is left free.
    EXPECT_TRUE(l.join(QString()).contains(u"<input type='text' name='txtM2' id='txtM2' value='10000' "
                                           u"style='box-sizing: border-box; width: 100%;'></td>"_s));
    EXPECT_EQ(l.filter(u"<col "_s).size(), 38);
    // The anchors keep this to lines that hold only a class selector, so cells that use those
    // classes are not counted.
    EXPECT_EQ(l.filter(QRegularExpression(u"^\\.xl\\d+17082$"_s)).size(), 33);
}

// The sheet's boxes are what its chain reads and writes.
TEST(PaginasHuellaCO2, LaCadenaUsaLasCajasDeSuHoja)
{
    for (const Hoja& h : kHojas) {
        const QString tipo = QString::fromLatin1(h.tipo);
        // The hidden field is added by hand because it is not in Cajas, although the chain uses
        // it.
        QStringList cajas{u"hdnKgCO2Mt2"_s};
        for (const auto& c : PaginasHuellaCO2::Cajas(tipo))
            cajas << c.id;
        QStringList ids = HuellaCO2::Ids(tipo);
        // Only the order is set aside. Both stay lists and not sets, so an id repeated on one side
        // still fails.
        cajas.sort();
        ids.sort();
        EXPECT_EQ(cajas, ids) << h.tipo;
    }
}

TEST(PaginasHuellaCO2, UnaCarpetaSinEscrituraDaElMotivoYNoAbreVentana)
{
    // A file stands where the program folder's parent should be.
    QTemporaryDir dir;
    // No folder can be created below a plain file, so writing the page fails whatever rights the
    // user running the tests has.
    QFile archivo(dir.path() + u"/archivo"_s);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.close();
    // The environment belongs to the whole process, so the earlier value is kept here and put back
    // at the end.
    const QByteArray antes = qgetenv("VESKAROL_HOME");
    qputenv("VESKAROL_HOME", (dir.path() + u"/archivo/finca"_s).toUtf8());
    for (void (*comando)(QWidget*) : {ComandosSimulador::mnuSimCO2Leche_Click, ComandosSimulador::mnuSimCO2Carne_Click,
                                      ComandosSimulador::mnuSimCO2Dobleproposito_Click}) {
        // The scripted service records the message instead of opening a window that would wait for
        // a user. It is local to each pass, so it has to be uninstalled before it goes out of
        // scope.
        Dialogos::ScriptedDialogService guion;
        Dialogos::instalar(&guion);
        comando(nullptr);
        Dialogos::instalar(nullptr);
        // Exactly one message is expected for each command. The size must be certain before
        // element 0 is read.
        ASSERT_EQ(guion.mensajes().size(), 1u);
        EXPECT_FALSE(guion.mensajes()[0].texto.isEmpty());
        // No report window may be left among the open ones, not even a hidden one, since
        // topLevelWidgets lists those too.
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_EQ(qobject_cast<frmInforme*>(w), nullptr);
    }
    qputenv("VESKAROL_HOME", antes);
}

// Fixture for tests that act on a sheet as a user would. Abrir makes the document the followed
// page and connects its events, and TearDown releases it so that the next test does not start with
// this one's page.
class EventosHoja : public ::testing::Test {
protected:
    // May be called again within a test to change sheets; the new document then replaces the old
    // one both in doc and as the followed page. The document is registered before its events are
    // followed.
    void Abrir(const char* tipo)
    {
        EventosSimulador::Instalar();
        doc = Documento(QString::fromLatin1(tipo));
        PaginaSeguida::asignar(doc);
        EventosSimulador::Seguir(doc);
    }
    void TearDown() override { PaginaSeguida::asignar(nullptr); }
    // Expects an id that exists on the open sheet, since the element is dereferenced without a
    // check; Poner expects the same.
    QString Valor(const char16_t* id) { return doc->getElementById(QString::fromUtf16(id))->value(); }
    void Poner(const char16_t* id, const char16_t* valor)
    {
        // Sets the value directly and raises no key event, so filling in boxes does not
        // recalculate anything by itself.
        doc->getElementById(QString::fromUtf16(id))->setValue(QString::fromUtf16(valor));
    }
    std::shared_ptr<MemoryHTMLDocument> doc;
};

TEST_F(EventosHoja, EnterEnUnaCajaRecalculaLaHojaDeCarne)
{
    Abrir(HuellaCO2::kCarne);
    const std::pair<const char16_t*, const char16_t*> valores[] = {
        {u"txtKgCO2M2", u"0.3"},      {u"txtDiasPastoreo", u"30"}, {u"txtDiasRecuperacion", u"35"},
        {u"txtAreaHectareas", u"20"}, {u"txtPesoVacaKg", u"450"},  {u"txtGDPCria", u"0.8"},
        {u"txtPorcentajeSuplemento", u"10"}, {u"txtPorcentajePC", u"12"}, {u"txtKgsCO2AnoArboles", u"5000"}};
    for (const auto& [id, valor] : valores)
        Poner(id, valor);
    // 65 is the code of the A key and 13 that of Enter. The first press must leave the result
    // empty, which shows that the figures below come from Enter and not from ordinary typing.
    doc->keyup(doc->getElementById(u"txtKgsCO2AnoArboles"_s), 65);
    EXPECT_EQ(Valor(u"txtKgCO2KgCarne"), QString());
    doc->keyup(doc->getElementById(u"txtKgsCO2AnoArboles"_s), 13);
    EXPECT_EQ(Valor(u"txtKgCO2AnoTotal"), u"368202");
    EXPECT_EQ(Valor(u"txtKgCO2KgCarne"), u"21.23");
    EXPECT_EQ(Valor(u"txtNoVacas"), u"59.4");
}

TEST_F(EventosHoja, UnClicEnElFondoRecalculaEnUnaCeldaNoYGuardarAbreElSelectorDePotrero)
{
    Abrir(HuellaCO2::kLeche);
    // A caption cell is found by its text because it has no id to look up.
    HTMLElementPtr rotulo;
    for (int i = 0; i < doc->allLength(); ++i)
        if (doc->allItem(i)->tagName() == u"TD"_s && doc->allItem(i)->innerText() == u"NCA")
            rotulo = doc->allItem(i);
    ASSERT_TRUE(rotulo);
    // A table cell is a row's: no recomputation.
    doc->click(rotulo);
    EXPECT_EQ(Valor(u"txtRotacion"), QString());
    doc->click(doc->body());
    // An empty sheet recalculates to zeros without an error. The two boxes use different patterns,
    // so one zero reads ".0" and the other "0.00".
    EXPECT_EQ(Valor(u"txtRotacion"), u".0");
    EXPECT_EQ(Valor(u"txtNCA"), u"0.00");

    // Changes an input after the last recalculation. The rotation still reading ".0" at the end
    // then shows that saving did not recalculate.
    Poner(u"txtDiasPastoreo", u"5");
    // "Guardar" opens the paddock-and-date picker (left here) and does not
    // recompute the sheet.
    Dialogos::ScriptedDialogService guion;
    Dialogos::instalar(&guion);
    QString abierta;
    // Has to be queued before the click, because the click does not return while the modal dialog
    // is open. The timer fires inside the dialog's own event loop, notes its name and rejects it,
    // which lets the click finish.
    QTimer::singleShot(0, [&abierta] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            abierta = d->objectName();
            d->reject();
        }
    });
    doc->click(doc->getElementById(u"btnGuardarCO2Leche"_s));
    Dialogos::instalar(nullptr);
    EXPECT_EQ(abierta, u"frmPotreroDron"_s);
    EXPECT_EQ(Valor(u"txtRotacion"), u".0");
}

// The drone's figure reaches the sheet the recalculation runs on: an empty
// box takes it, a typed one keeps its own.
TEST_F(EventosHoja, LaCifraDelDronLlegaALaHojaRecalculada)
{
    Abrir(HuellaCO2::kCarne);
    // The function returns a reference to a shared value, so the figure is left there by
    // assignment and waits for the next recalculation to take it.
    PraderaDron::KgCO2Mt2Pendiente() = 0.2345;
    Poner(u"txtDiasPastoreo", u"30");
    Poner(u"txtDiasRecuperacion", u"35");
    // No document is passed: the recalculation works on the page that Abrir registered.
    RecalculoSimulador::RecalcularArbol(QString(), QString());
    EXPECT_EQ(Valor(u"txtKgCO2M2"), u"0.23");
    EXPECT_EQ(Valor(u"hdnKgCO2Mt2"), u"0.23");
    // Fits the rounded text and not the full figure: 0.23 * 10000 * 365 / (30 + 35) = 12915.4,
    // written as 12915, while 0.2345 would give about 13168.
    EXPECT_EQ(Valor(u"txtKgCO2HAAno"), u"12915");
    // The figure is used once. Back at zero, it cannot reach the next sheet that is recalculated.
    EXPECT_EQ(PraderaDron::KgCO2Mt2Pendiente(), 0);

    Abrir(HuellaCO2::kDobleProposito);
    Poner(u"txtKgCO2M2", u"0.3");
    PraderaDron::KgCO2Mt2Pendiente() = 0.2345;
    RecalculoSimulador::RecalcularArbol(QString(), QString());
    // The typed 0.3 stays, but the hidden field still records the drone's 0.23 and the pending
    // figure is cleared just the same.
    EXPECT_EQ(Valor(u"txtKgCO2M2"), u"0.3");
    EXPECT_EQ(Valor(u"hdnKgCO2Mt2"), u"0.23");
    EXPECT_EQ(PraderaDron::KgCO2Mt2Pendiente(), 0);
}

}  // namespace
