/*
 * Checks that a click on a report page turns into the right call of the page's actions. The table
 * of cases drives one parameterised test: it parses a small page, picks an element, hands it to
 * the dispatcher with recording callbacks and compares the recorded text with the expected one.
 * Two further tests cover the reading of header dates and the path where the click arrives through
 * the followed document and the globally bound events.
 */
#include "core/ui/MemoryHTMLDocument.h"
#include "core/ui/PaginaSeguida.h"
#include "reports/pagina/DespachoPagina.h"
#include "reports/pagina/EventosPaginas.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Every call the dispatcher makes, as one text each.
struct Registro {
    QStringList llamadas;
    int cierres = 0;
    QStringList errores;

    // The callbacks write into this object through its pointer, so the Registro must stay in place
    // and outlive every copy of the returned actions.
    pagina::AccionesPagina acciones()
    {
        pagina::AccionesPagina a;
        // The [=] callbacks below copy this local lambda, and with it the pointer, so they still
        // work after the function returns.
        auto anotar = [this](const QString& s) { llamadas.append(s); };
        a.fichaAnimal = [=](const QString& n) { anotar(u"ficha(%1)"_s.arg(n)); };
        a.ocurrencias = [=](int c, const QString& t, const QString& tipo) {
            // The number fills %1 first; the two texts then go in together, so a % sign inside the
            // first is not taken for a placeholder. Column 12 gives "ocurrencias(12,Sexo,Cadena)".
            anotar(u"ocurrencias(%1,%2,%3)"_s.arg(c).arg(t, tipo));
        };
        a.valores = [=](int c, const QString& t, const QString& tipo) {
            anotar(u"valores(%1,%2,%3)"_s.arg(c).arg(t, tipo));
        };
        a.graficoInforme = [=](const QString& f) { anotar(u"informe(%1)"_s.arg(f)); };
        a.graficoEconomia = [=](const QString& f) { anotar(u"economia(%1)"_s.arg(f)); };
        a.graficoVertical = [=](const QString& t, const QString& c) { anotar(u"vertical(%1,%2)"_s.arg(t, c)); };
        a.graficoHorizontal = [=](const QString& t) { anotar(u"horizontal(%1)"_s.arg(t)); };
        a.listadoPorFecha = [=](qint32 f, const QDate& d) {
            anotar(u"porFecha(%1,%2)"_s.arg(f).arg(d.toString(Qt::ISODate)));
        };
        a.listadoPorCategoria = [=](qint32 f, const QString& c) { anotar(u"porCategoria(%1,%2)"_s.arg(f).arg(c)); };
        a.factores = [=](const QString& id, const QString& n) { anotar(u"factores(%1,%2)"_s.arg(id, n)); };
        // Only the page's own save buttons save.
        a.guardar = [=](const QString& id) {
            // Returning false tells the dispatcher that nothing was saved, and the click then
            // counts as an ordinary one: btnGuardar1 ends in "recalcular".
            if (id != u"btnGuardarAforoLeche"_s)
                return false;
            anotar(u"guardar(%1)"_s.arg(id));
            return true;
        };
        a.recalcular = [=] { anotar(u"recalcular"_s); };
        // Counted apart from llamadas, since it happens on every click and would otherwise appear
        // in each expected list.
        a.cerrarFactores = [this] { ++cierres; };
        // Keeps the procedure and step, as in "m_docHTML_onclick/4", and drops the message text,
        // so its wording is free to change.
        a.registrarError = [this](const QString& p, int paso, const QString&) {
            errores.append(QStringLiteral("%1/%2").arg(p).arg(paso));
        };
        return a;
    }
};

// The animal's number comes from the row id, not from the visible text: "Animal000000001234" gives
// 000000001234 although the cell shows 1234. The two spellings of tipoDato check that attribute
// names match in any case.
const QString kListado = uR"(<html><body>
<table id="tablaDatos1"><thead><tr><th id="cab1">Número</th></tr></thead>
<tr id="Animal000000001234"><td id="celda"><nobr id="texto">1234</nobr></td><td id="suelta">Lola</td></tr></table>
<table><tr><th id="totalColumna12" tipoDato="Cadena">Sexo</th><th id="valoresColumna3" TIPODATO="Numero">Peso</th>
<th id="totalColumna5">Sin tipo</th></tr></table>
<a id="enlace" href="otra.htm">otra</a>
</body></html>)"_s;

// A value's idmes is the zero-based cell of the "Desde" row that heads its column: 4 lands on
// "Mar-01-2024", after three titles and February. The filter number comes from the idfiltro of the
// value's own row, which Fila4 lacks.
const QString kInforme = uR"(<html><body><table>
<tr id="Desde"><td>Filtro</td><td>Variable</td><td>Operación</td><td>Feb-01-2024</td><td>Mar-01-2024</td></tr>
<tr id="Fila3" idfiltro="7"><td id="nombre">Vacías</td><td>Edad</td><td>Suma</td><td idmes="3">2</td>
<td id="valor" idmes="4"><SUBRPT>12</SUBRPT></td></tr>
<tr id="Fila4"><td id="sinFiltro" idmes="4"><SUBRPT>3</SUBRPT></td></tr>
</table>
<table><tr><td id="PesoMesHembra27" name="PesoMesHembra"><img id="boton"></td>
<td id="Otro4" name="Otro"><img id="otroBoton"></td></tr></table>
<table><tr id="Economia General-TOTAL INGRESOS"><td id="eco">Ingresos</td></tr>
<tr id="Economia General-Encabezado"><th id="ecoCab">Concepto</th></tr></table>
<label id="lblBalancePorcentaje">Balance</label><label id="otraEtiqueta">x</label>
</body></html>)"_s;

// Same layout with a category as heading: idmes 3 selects "Merino".
const QString kCategorias = uR"(<html><body><table>
<tr id="Desde"><td>Filtro</td><td>Variable</td><td>Operación</td><td>Merino</td></tr>
<tr id="Fila1" idfiltro="8"><td id="valor" idmes="3"><SUBRPTCAT>4</SUBRPTCAT></td></tr>
</table></body></html>)"_s;

// With the TipoArbol field present, a click that no other rule takes recalculates the page; the
// checkbox is the exception.
const QString kSimulador = uR"(<html><body><input type="hidden" id="TipoArbol" value="1">
<span id="IND7" name="Preñez">80</span><span id="">sin id</span>
<input type="checkbox" id="marca"><input type="text" id="cifra" value="3"><input type="button" id="btnGuardar1">
<input type="button" id="btnGuardarAforoLeche">
<p id="parrafo">texto</p></body></html>)"_s;

struct Caso {
    const char* nombre;
    const QString* pagina;
    const char* clic;   // id of the element clicked; "HTML" or "BODY" for those, "id>" its first child
    const char* llamada; // "" for nothing
    bool respuesta;  // the click's default action: never taken
    const char* error = "";
};

class Despacho : public ::testing::TestWithParam<Caso> {};

TEST_P(Despacho, ElementoALlamada)
{
    const Caso& c = GetParam();
    // Parsed anew for each case, so no click can affect another.
    auto doc = MemoryHTMLDocument::desdeTexto(*c.pagina);
    HTMLElementPtr e;
    const QString clic = QString::fromUtf8(c.clic);
    if (clic == u"HTML"_s)
        e = doc->body()->parentElement();
    else if (clic == u"BODY"_s)
        e = doc->body();
    else if (clic.endsWith(u'>'))  // the first child of that element
        e = doc->getElementById(clic.chopped(1))->children().value(0);
    else
        e = doc->getElementById(clic);
    // Stops the case on a wrong id, or on an "id>" element without children, before a null element
    // reaches the dispatcher.
    ASSERT_TRUE(e) << c.clic;
    Registro r;
    EXPECT_EQ(pagina::DespacharClic(*doc, e, r.acciones()), c.respuesta);
    const QStringList esperado = *c.llamada ? QStringList{QString::fromUtf8(c.llamada)} : QStringList{};
    // Comparing whole lists also catches a second, unwanted call, and any call at all where none
    // is expected.
    EXPECT_EQ(r.llamadas, esperado);
    EXPECT_EQ(r.cierres, 1) << "every click closes the factors window";
    const QStringList errores = *c.error ? QStringList{QString::fromUtf8(c.error)} : QStringList{};
    EXPECT_EQ(r.errores, errores);
}

// Where the id carries data, the prefix is cut off: "PesoMesHembra27" minus its name leaves 27,
// and "lblBalancePorcentaje" loses "lbl".
const Caso kCasos[] = {
    {"TextoDeFilaDeListado", &kListado, "texto", "ficha(000000001234)", false},
    {"CeldaDeFilaDeListado", &kListado, "suelta", "ficha(000000001234)", false},
    {"TotalColumna", &kListado, "totalColumna12", "ocurrencias(12,Sexo,Cadena)", false},
    {"ValoresColumna", &kListado, "valoresColumna3", "valores(3,Peso,Numero)", false},
    {"EncabezadoOrdenable", &kListado, "cab1", "", false},
    {"TotalSinTipoDato", &kListado, "totalColumna5", "", false, "m_docHTML_onclick/4"},
    {"Enlace", &kListado, "enlace", "", false},
    {"CuerpoSinTipoArbol", &kListado, "BODY", "", false},
    {"FueraDelCuerpo", &kInforme, "HTML", "", false},
    {"ValorPorFecha", &kInforme, "valor>", "porFecha(7,2024-03-01)", false},
    {"CeldaDeValorPorFecha", &kInforme, "valor", "porFecha(7,2024-03-01)", false},
    {"ValorSinIdFiltro", &kInforme, "sinFiltro>", "", false, "m_docHTML_onclick/5"},
    {"NombreDeFilaDefinida", &kInforme, "nombre", "informe(Fila3)", false},
    {"BotonDeGrafico", &kInforme, "boton", "vertical(PesoMesHembra,27)", false},
    {"BotonDeOtroNombre", &kInforme, "otroBoton", "", false},
    {"FilaEconomica", &kInforme, "eco", "economia(Economia General-TOTAL INGRESOS)", false},
    {"EncabezadoEconomico", &kInforme, "ecoCab", "", false},
    {"EtiquetaBalance", &kInforme, "lblBalancePorcentaje", "horizontal(BalancePorcentaje)", false},
    {"OtraEtiqueta", &kInforme, "otraEtiqueta", "", false},
    {"ValorPorCategoriaNuncaPorFecha", &kCategorias, "valor>", "porCategoria(8,Merino)", false},
    {"Indicador", &kSimulador, "IND7", "factores(IND7,Preñez)", false},
    {"CasillaEnPaginaDeArbol", &kSimulador, "marca", "", false},
    {"CifraEnPaginaDeArbol", &kSimulador, "cifra", "recalcular", false},
    {"BotonGuardar", &kSimulador, "btnGuardarAforoLeche", "guardar(btnGuardarAforoLeche)", false},
    {"BotonGuardarDeOtroNombreRecalcula", &kSimulador, "btnGuardar1", "recalcular", false},
    {"OtroElementoEnPaginaDeArbol", &kSimulador, "parrafo", "recalcular", false},
};

// Names each test after its case instead of its index; GoogleTest needs these names unique and
// free of spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Casos, Despacho, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Months are English abbreviations even though the pages are in Spanish. A category heading must
// give an invalid date.
TEST(FechaEncabezado, FormaDeLaPaginaYFormaCorta)
{
    EXPECT_EQ(pagina::LeerFechaEncabezado(u"Mar-01-2024"_s), QDate(2024, 3, 1));
    EXPECT_EQ(pagina::LeerFechaEncabezado(u"Dec-31-2023"_s), QDate(2023, 12, 31));
    EXPECT_FALSE(pagina::LeerFechaEncabezado(u"Merino"_s).isValid());
}

// The bound events answer the page's click through the followed document.
TEST(EventosPaginas, ClicDelDocumentoSeguido)
{
    auto doc = MemoryHTMLDocument::desdeTexto(kListado);
    Registro r;
    // The actions are shared by the whole program, so the previous ones are kept for putting back
    // at the end.
    const pagina::AccionesPagina antes = pagina::Acciones();
    pagina::Acciones() = r.acciones();
    // Set before asignar, so that the receiver is in place when the document arrives and can
    // attach the events to it.
    PaginaSeguida::setReceptor([](const HTMLDocumentPtr& d) { d->setEventos(&pagina::Eventos()); });
    PaginaSeguida::asignar(doc);
    // EXPECT rather than ASSERT, because an early return would skip the restoring steps below.
    EXPECT_FALSE(doc->click(doc->getElementById(u"texto"_s)));
    EXPECT_FALSE(doc->click(doc->getElementById(u"enlace"_s))) << "no link of a followed page is followed";
    EXPECT_EQ(r.llamadas, QStringList{u"ficha(000000001234)"_s});
    // Removed before the null document is assigned, as the lambda would dereference it.
    PaginaSeguida::setReceptor({});
    PaginaSeguida::asignar(nullptr);
    // Must happen before r goes out of scope, since the callbacks installed above point to it.
    pagina::Acciones() = antes;
}

}  // namespace
