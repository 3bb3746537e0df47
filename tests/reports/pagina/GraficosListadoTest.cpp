/*
 * Checks the charts drawn from listing pages: how the texts of a column are grouped and counted,
 * how a number is read from the start of a text, and how whole tables become a series.
 * ContarOcurrencias and NumeroDelante are tested alone first, then GraficoOcurrencias and
 * GraficoValores run over pages in memory and fill the chart content handed to them. The kind
 * passed along, number or string, decides in both charts how a cell's text is used.
 */
#include "core/ui/MemoryHTMLDocument.h"
#include "reports/pagina/GraficosListado.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Keeps the order of the list, so a comparison covers the sorting as well as the counts: "A 1, B
// 2, a 1".
QString categorias(const QList<pagina::Categoria>& cs)
{
    QStringList out;
    for (const auto& c : cs)
        out.append(u"%1 %2"_s.arg(c.dato).arg(c.ocurrencias));
    return out.join(u", "_s);
}

struct CasoOcurrencias {
    const char* nombre;
    QStringList textos;
    const char* tipo;
    const char* esperado;
};

class Ocurrencias : public ::testing::TestWithParam<CasoOcurrencias> {};

TEST_P(Ocurrencias, CategoriasEnOrden)
{
    const auto& c = GetParam();
    EXPECT_EQ(categorias(pagina::ContarOcurrencias(c.textos, QString::fromUtf8(c.tipo))), QString::fromUtf8(c.esperado));
}

// As "Cadena", texts are compared by character code, so capitals come before small letters and "5"
// and "5.0" stay apart. As a number, texts of equal value merge under the first one met and sort
// by value: 12, 5.0, 5 gives "5.0 2, 12 1". Texts without a number count as 0, so "sin" and "otro"
// share one category between -1 and 3.
INSTANTIATE_TEST_SUITE_P(
    Casos, Ocurrencias,
    ::testing::Values(
        CasoOcurrencias{"CadenaPorCodigos", {u"B"_s, u"a"_s, u"A"_s, u"B"_s}, "Cadena", "A 1, B 2, a 1"},
        CasoOcurrencias{"NumeroPorCifra", {u"5"_s, u"5.0"_s, u"12"_s}, "numero", "5 2, 12 1"},
        CasoOcurrencias{"NumeroEnMayuscula", {u"12"_s, u"5.0"_s, u"5"_s}, "Numero", "5.0 2, 12 1"},
        CasoOcurrencias{"TextosSinCifraEnElCero", {u"3"_s, u"sin"_s, u"otro"_s, u"-1"_s}, "numero",
                        "-1 1, sin 2, 3 1"},
        // Listing pages print numbers without grouping; a grouped one reads its first group.
        CasoOcurrencias{"SeparadorDeMiles", {u"1,250,000"_s, u"1"_s}, "numero", "1,250,000 2"},
        CasoOcurrencias{"CadenaNoJuntaNumeros", {u"5"_s, u"5.0"_s}, "Cadena", "5 1, 5.0 1"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Reading stops at the first character that cannot continue the number, and blanks are skipped
// even between digits: " 1 2,5" gives 12. An exponent without digits is ignored, so "7e" is 7, and
// a text with no leading number gives 0.
TEST(NumeroDelante, FormasDeTexto)
{
    const std::pair<QString, double> casos[] = {
        {u"12"_s, 12}, {u" 1 2,5"_s, 12}, {u"-3.5kg"_s, -3.5}, {u"2e3"_s, 2000}, {u"7e"_s, 7},
        {u".5"_s, 0.5}, {u"abc"_s, 0}, {u""_s, 0}, {u"-"_s, 0}, {u"1,250,000"_s, 1},
    };
    for (const auto& [texto, numero] : casos)
        EXPECT_DOUBLE_EQ(pagina::NumeroDelante(texto), numero) << texto.toStdString();
}

// Three data tables, each with its heading section, counted into one chart.
TEST(GraficoOcurrencias, TodasLasTablasDeDatos)
{
    QString html = u"<html><body>"_s;
    // Over the three tables Hembra appears 1 + 1 + 2 = 4 times and Macho 1 + 0 + 1 = 2, the counts
    // expected below.
    const QStringList sexos[] = {{u"Hembra"_s, u"Macho"_s}, {u"Hembra"_s}, {u"Hembra"_s, u"Macho"_s, u"Hembra"_s}};
    for (int t = 0; t < 3; ++t) {
        html += u"<table id=\"tablaDatos%1\"><thead><tr><th>Número</th><th>Sexo</th></tr></thead><tbody>"_s.arg(t + 1);
        for (const QString& s : sexos[t])
            html += u"<tr id=\"Animal000000000001\"><td><nobr>1</nobr></td><td><nobr>%1</nobr></td></tr>"_s.arg(s);
        html += u"</tbody></table>"_s;
    }
    // Number 4 is missing, so this table must not be reached: counting it would add a third
    // category, "Castrado".
    html += u"<table id=\"tablaDatos5\"><tr><td>x</td><td>Castrado</td></tr></table></body></html>"_s;
    auto doc = MemoryHTMLDocument::desdeTexto(html);

    ContenidoGrafico g;
    // Columns count from 0, so 1 is the Sexo cell.
    pagina::GraficoOcurrencias(*doc, 1, u"Sexo"_s, u"Cadena"_s, g);
    ASSERT_EQ(g.series.size(), 1u);
    const SerieGrafico& s = g.series[0];
    EXPECT_EQ(s.nombre, u"La serie"_s);
    EXPECT_EQ(s.estilo, EstiloSerie::Barra);
    ASSERT_EQ(s.puntos.size(), 2u) << "a gap in the numbering ends the tables";
    EXPECT_EQ(s.puntos[0].argumento.toString(), u"Hembra"_s);
    EXPECT_EQ(s.puntos[0].valor, 4);
    EXPECT_EQ(s.puntos[1].argumento.toString(), u"Macho"_s);
    EXPECT_EQ(s.puntos[1].valor, 2);
    EXPECT_EQ(g.titulos, QStringList{u"Sexo"_s});
    EXPECT_FALSE(g.leyendaVisible);
    EXPECT_EQ(g.ejeY.titulo, u"Ocurrencias"_s);
    EXPECT_EQ(g.ejeX.titulo, u"Grupo"_s);
    EXPECT_EQ(g.ejeX.anguloEtiquetas, 270);
    EXPECT_EQ(g.ejeY.decimales, 1);
}

TEST(GraficoOcurrencias, PaginaSinTablasDaSerieVacia)
{
    auto doc = MemoryHTMLDocument::desdeTexto(u"<html><body><p>nada</p></body></html>"_s);
    ContenidoGrafico g;
    pagina::GraficoOcurrencias(*doc, 0, u"Raza"_s, u"Cadena"_s, g);
    // A page without data tables still gets its series and title, so the chart can be shown empty.
    ASSERT_EQ(g.series.size(), 1u);
    EXPECT_TRUE(g.series[0].puntos.empty());
    EXPECT_EQ(g.titulos, QStringList{u"Raza"_s});
}

// Value tables: the heading row skipped, page order kept, nothing merged.
TEST(GraficoValores, FilasEnOrdenDeLaPagina)
{
    // "Toro 9" is in both tables and must give two points. The second "1,5" has a decimal comma,
    // where number reading stops, so it charts as 1.
    auto doc = MemoryHTMLDocument::desdeTexto(uR"(<html><body>
<table id="tablaValores1"><tr><td>Padre</td><td>Valor</td></tr>
<tr><td>Toro 9</td><td>2.5</td></tr><tr><td>Toro 3</td><td>1,5</td></tr></table>
<table id="tablaValores2"><tr><td>Padre</td><td>Valor</td></tr><tr><td>Toro 9</td><td>x</td></tr></table>
</body></html>)"_s);
    struct Caso {
        const char* tipo;
        std::vector<std::pair<QString, double>> puntos;
    };
    // As "Cadena" the value cell is not read: each row counts 1, whatever its text. As "Numero"
    // the text "x" gives 0 and its row is kept.
    const Caso casos[] = {
        {"Numero", {{u"Toro 9"_s, 2.5}, {u"Toro 3"_s, 1}, {u"Toro 9"_s, 0}}},
        {"Cadena", {{u"Toro 9"_s, 1}, {u"Toro 3"_s, 1}, {u"Toro 9"_s, 1}}},
    };
    for (const Caso& c : casos) {
        // New for each case, so points of the previous kind cannot carry over.
        ContenidoGrafico g;
        pagina::GraficoValores(*doc, 1, u"Valor"_s, QString::fromUtf8(c.tipo), g);
        ASSERT_EQ(g.series.size(), 1u);
        std::vector<std::pair<QString, double>> puntos;
        for (const auto& p : g.series[0].puntos)
            puntos.emplace_back(p.argumento.toString(), p.valor);
        EXPECT_EQ(puntos, c.puntos) << c.tipo;
        EXPECT_EQ(g.ejeY.titulo, u"Valores"_s);
    }
}

}  // namespace
