/*
 * Builds small report pages as HTML text and checks the charts made from them: one row over its
 * periods, one row of the economic report over its months, one column over a block of rows, and
 * the balance inputs. The helpers fila and pagina assemble the page, and puntos flattens a series
 * into one string so that a whole chart can be compared at once. Table-driven cases fix how the
 * header rows choose the axis, the point labels and the fate of cells that are no number. The last
 * test runs every kind of chart, those of listing pages included, for one shared rule on value
 * labels.
 */
#include "core/ui/MemoryHTMLDocument.h"
#include "reports/pagina/GraficosInforme.h"
#include "reports/pagina/GraficosListado.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The attributes are glued straight after the id's closing quote, so a non-empty value must begin
// with a blank, as in the Tipo cases below. Cells go in as HTML, not as escaped text: "&nbsp;"
// reaches the document as a no-break space.
QString fila(const QString& id, const QStringList& celdas, const QString& atributos = {})
{
    QString s = u"<tr id=\"%1\"%2>"_s.arg(id, atributos);
    for (const QString& c : celdas)
        s += u"<td>%1</td>"_s.arg(c);
    return s + u"</tr>"_s;
}

// Shares its name with the namespace the charts live in. Both can be used here because a name
// followed by "::" is looked up among namespaces and types only, so pagina::GraficoInforme still
// means the namespace while pagina(...) calls this function.
std::shared_ptr<MemoryHTMLDocument> pagina(const QString& filas)
{
    return MemoryHTMLDocument::desdeTexto(u"<html><body><table>"_s + filas + u"</table></body></html>"_s);
}

// Writes each point as argument=value joined by "; ", so one comparison covers the number of
// points, their order, labels and values. The cell 1,250 under February, for example, reads
// "Feb-01-2024-Feb-29-2024=1250".
QString puntos(const SerieGrafico& s)
{
    QStringList out;
    for (const PuntoGrafico& p : s.puntos)
        out.append(u"%1=%2"_s.arg(p.argumento.toString()).arg(p.valor));
    return out.join(u"; "_s);
}

// A report row over its columns: the header rows decide the axis and how
// the points are built.
struct CasoFila {
    // Becomes the end of the test's name, so it must be unique among the cases and hold only ASCII
    // letters, digits and underscores.
    const char* nombre;
    // First cell of the "Desde" row. It is no date: its wording can decide the title of the X
    // axis.
    QString desde;
    QString hasta;      // empty: the page has no "Hasta"
    QString atributos;  // of "Desde"
    // The cells after the row's label, matched by position to the three date columns.
    QStringList valores;
    const char* tituloX;
    EstiloSerie estilo;
    // Expected series in the form the function puntos writes.
    const char* puntos;
};

class FilaInforme : public ::testing::TestWithParam<CasoFila> {};

TEST_P(FilaInforme, EjeYPuntos)
{
    const CasoFila& c = GetParam();
    const QStringList columnas{u"Ene-01-2024"_s, u"Feb-01-2024"_s, u"Mar-01-2024"_s};
    QString filas = fila(u"Desde"_s, QStringList{c.desde} + columnas, c.atributos);
    // The second header row is left out altogether, not added empty, because its mere presence
    // changes both the point labels and what becomes of a cell that is no number.
    if (!c.hasta.isEmpty())
        filas += fila(u"Hasta"_s, {c.hasta, u"Ene-31-2024"_s, u"Feb-29-2024"_s, u"Mar-31-2024"_s});
    filas += fila(u"Fila27"_s, QStringList{u"&nbsp;&nbsp;Vacías"_s} + c.valores);
    const auto doc = pagina(filas);

    const auto g = pagina::GraficoInforme(*doc, u"Fila27"_s);
    ASSERT_TRUE(g);
    // The two no-break spaces that indent the label on the page are expected to survive in the
    // window title, the chart title and the series name; nothing trims them.
    const QString nombre = u"\u00a0\u00a0Vacías"_s;
    EXPECT_EQ(g->titulo, nombre);
    EXPECT_EQ(g->contenido.titulos, QStringList{nombre});
    ASSERT_EQ(g->contenido.series.size(), 1u);
    EXPECT_EQ(g->contenido.series[0].nombre, nombre);
    EXPECT_EQ(g->contenido.series[0].estilo, c.estilo);
    EXPECT_EQ(g->contenido.ejeX.titulo, QString::fromUtf8(c.tituloX));
    EXPECT_EQ(g->contenido.ejeY.titulo, u"Unidades"_s);
    EXPECT_EQ(g->contenido.ejeX.anguloEtiquetas, 270);
    EXPECT_TRUE(g->contenido.leyendaVisible);
    EXPECT_EQ(g->tipo, 0);
    EXPECT_EQ(puntos(g->contenido.series[0]), QString::fromUtf8(c.puntos));
}

// With "Hasta" a point is labelled start-end and a cell that is no number counts as 0; without it
// the label is the start alone and such a cell is dropped, so "-", "4", "x" leave only
// Feb-01-2024=4. A number must fill its cell: "45%" fails, while "2e1" gives 20. The phrases in
// "Desde" are case-sensitive, and "N° de Parto" beats "% de Raza". The Tipo attribute counts only
// without "Hasta" and only as exactly "Categorico". A fourth value under three columns adds no
// point.
INSTANTIATE_TEST_SUITE_P(
    Casos, FilaInforme,
    ::testing::Values(
        CasoFila{"PorTiempo", u"Desde"_s, u"Hasta"_s, {}, {u"12"_s, u"1,250"_s, u"7.5"_s}, "Periodo",
                 EstiloSerie::Linea,
                 "Ene-01-2024-Ene-31-2024=12; Feb-01-2024-Feb-29-2024=1250; Mar-01-2024-Mar-31-2024=7.5"},
        CasoFila{"PorTiempoSinNumerosDaCeros", u"Desde"_s, u"Hasta"_s, {}, {u"-"_s, u""_s, u"n/d"_s}, "Periodo",
                 EstiloSerie::Linea,
                 "Ene-01-2024-Ene-31-2024=0; Feb-01-2024-Feb-29-2024=0; Mar-01-2024-Mar-31-2024=0"},
        CasoFila{"SinHastaSaltaLoQueNoEsNumero", u"Desde"_s, {}, {}, {u"-"_s, u"4"_s, u"x"_s}, "Años",
                 EstiloSerie::Linea, "Feb-01-2024=4"},
        // A value printed with its unit is no number: no point, or 0 with "Hasta".
        CasoFila{"ValoresConSuUnidad", u"Desde"_s, {}, {}, {u"45 %"_s, u"1,250.5"_s, u"12.5 kg"_s}, "Años",
                 EstiloSerie::Linea, "Feb-01-2024=1250.5"},
        CasoFila{"ConHastaLaUnidadEsCero", u"Desde"_s, u"Hasta"_s, {}, {u"45%"_s, u"3 m²"_s, u"2e1"_s}, "Periodo",
                 EstiloSerie::Linea,
                 "Ene-01-2024-Ene-31-2024=0; Feb-01-2024-Feb-29-2024=0; Mar-01-2024-Mar-31-2024=20"},
        CasoFila{"AmbasFrasesGanaElParto", u"N° de Parto y % de Raza"_s, {}, {}, {u"1"_s, u"2"_s, u"3"_s},
                 "N° de Parto", EstiloSerie::Linea, "Ene-01-2024=1; Feb-01-2024=2; Mar-01-2024=3"},
        CasoFila{"PurezaConHasta", u"% de Raza"_s, u"Hasta"_s, {}, {u"1"_s, u"2"_s, u"3"_s}, "% de Raza",
                 EstiloSerie::Linea,
                 "Ene-01-2024-Ene-31-2024=1; Feb-01-2024-Feb-29-2024=2; Mar-01-2024-Mar-31-2024=3"},
        CasoFila{"FraseEnMinusculasNoCuenta", u"n° de parto"_s, {}, {}, {u"1"_s, u"2"_s, u"3"_s}, "Años",
                 EstiloSerie::Linea, "Ene-01-2024=1; Feb-01-2024=2; Mar-01-2024=3"},
        CasoFila{"Categorico", u"Categoría"_s, {}, u" Tipo=\"Categorico\""_s, {u"1"_s, u"2"_s, u"3"_s},
                 "Categorías", EstiloSerie::Barra, "Ene-01-2024=1; Feb-01-2024=2; Mar-01-2024=3"},
        CasoFila{"ValorCategoricoEsExacto", u"Categoría"_s, {}, u" Tipo=\"categorico\""_s, {u"1"_s, u"2"_s, u"3"_s},
                 "Años", EstiloSerie::Linea, "Ene-01-2024=1; Feb-01-2024=2; Mar-01-2024=3"},
        CasoFila{"ConHastaNoSeLeeElTipo", u"Categoría"_s, u"Hasta"_s, u" Tipo=\"Categorico\""_s,
                 {u"1"_s, u"2"_s, u"3"_s}, "Periodo", EstiloSerie::Linea,
                 "Ene-01-2024-Ene-31-2024=1; Feb-01-2024-Feb-29-2024=2; Mar-01-2024-Mar-31-2024=3"},
        CasoFila{"FilaMasLargaQueElEncabezado", u"Desde"_s, {}, {}, {u"1"_s, u"2"_s, u"3"_s, u"4"_s}, "Años",
                 EstiloSerie::Linea, "Ene-01-2024=1; Feb-01-2024=2; Mar-01-2024=3"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Can share the suite name with the parametrised tests above because those are registered under
// the prefix "Casos/". The first page lacks the "Desde" row, the second has it but not the row
// asked for; either way no chart comes back and the text handed in says what was missing.
TEST(FilaInforme, PaginaSinLoQueLee)
{
    QString falta;
    EXPECT_FALSE(pagina::GraficoInforme(*pagina(fila(u"Fila1"_s, {u"a"_s, u"1"_s})), u"Fila1"_s, &falta));
    EXPECT_FALSE(falta.isEmpty());
    // Emptied so that the next check cannot pass on the text left by the first call.
    falta.clear();
    EXPECT_FALSE(pagina::GraficoInforme(*pagina(fila(u"Desde"_s, {u"a"_s, u"b"_s})), u"Fila1"_s, &falta));
    EXPECT_TRUE(falta.contains(u"Fila1"_s));
}

// The economic report: months from the header row, amounts in thousands.
TEST(FilaEconomia, FormasDeFilaYMontos)
{
    // Two label cells, twelve months and a total: fifteen cells, the same layout as the item and
    // subtotal rows. The month names on the chart's axis come from this row.
    QStringList meses{u"Concepto"_s, u"Rubro"_s};
    for (int m = 1; m <= 12; ++m)
        meses.append(u"Mes%1"_s.arg(m));
    meses.append(u"Total"_s);
    // The first three months hold a grouped amount, an empty cell and a word. They are expected as
    // 1250 (1,250,000 / 1000), 0 and 0, so a bad cell still keeps its month on the axis.
    QStringList item{u"ALIMENTOS"_s, u"Heno (Ovino)"_s, u"1,250,000"_s, u""_s, u"abc"_s};
    for (int m = 4; m <= 12; ++m)
        item.append(u"2,000"_s);
    item.append(u"99,999,999"_s);
    // The label cells say only "Total", which would be a useless title, so the expected one,
    // "Vacunas", has to come from the row's id.
    QStringList subtotal{u""_s, u"Total"_s};
    for (int m = 1; m <= 12; ++m)
        subtotal.append(u"1,000"_s);
    subtotal.append(u"12,000"_s);
    // A section row has one label cell instead of two, so its months start one cell earlier than
    // in the header. Month m holds m * 1000, so a shift by one cell would show at once: Mes1 must
    // chart as 1 and Mes12 as 12.
    QStringList seccion{u"TOTAL EGRESOS"_s};
    for (int m = 1; m <= 12; ++m)
        seccion.append(QString::number(m * 1000));
    seccion.append(u"78,000"_s);
    const auto doc = pagina(fila(u"Economia General-Encabezado"_s, meses) +
                            fila(u"Economia General-ALIMENTOS-Heno-Ovino"_s, item) +
                            fila(u"Economia General-EGRESOS-Sanidad-Vacunas"_s, subtotal) +
                            fila(u"Economia General-TOTAL EGRESOS"_s, seccion));

    const auto a = pagina::GraficoInformeEconomia(*doc, u"Economia General-ALIMENTOS-Heno-Ovino"_s);
    ASSERT_TRUE(a);
    // The title is the row's second cell, with its parentheses, and not the hyphenated form found
    // in the id.
    EXPECT_EQ(a->titulo, u"Heno (Ovino)"_s);
    const SerieGrafico& s = a->contenido.series[0];
    ASSERT_EQ(s.puntos.size(), 12u) << "the total is never charted";
    EXPECT_EQ(s.puntos[0].argumento.toString(), u"Mes1"_s);
    EXPECT_DOUBLE_EQ(s.puntos[0].valor, 1250);
    EXPECT_DOUBLE_EQ(s.puntos[1].valor, 0) << "an empty amount is 0, not left out";
    EXPECT_DOUBLE_EQ(s.puntos[2].valor, 0);
    EXPECT_DOUBLE_EQ(s.puntos[11].valor, 2);
    EXPECT_FALSE(a->contenido.leyendaVisible);
    EXPECT_EQ(a->contenido.ejeY.titulo, u"Pesos (Miles)"_s);
    EXPECT_EQ(a->contenido.ejeX.titulo, u"Tiempo"_s);

    const auto b = pagina::GraficoInformeEconomia(*doc, u"Economia General-EGRESOS-Sanidad-Vacunas"_s);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->titulo, u"Vacunas"_s) << "a concept's name after the last hyphen";
    EXPECT_EQ(b->contenido.titulos, QStringList{u"Vacunas"_s});

    const auto c = pagina::GraficoInformeEconomia(*doc, u"Economia General-TOTAL EGRESOS"_s);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->titulo, u"TOTAL EGRESOS"_s);
    ASSERT_EQ(c->contenido.series[0].puntos.size(), 12u);
    EXPECT_DOUBLE_EQ(c->contenido.series[0].puntos[0].valor, 1);
    EXPECT_DOUBLE_EQ(c->contenido.series[0].puntos[11].valor, 12);
    EXPECT_EQ(c->contenido.series[0].puntos[11].argumento.toString(), u"Mes12"_s);

    // Without the "Economia General-Encabezado" row there are no months to chart against, so no
    // chart is made even though the requested row exists.
    EXPECT_FALSE(pagina::GraficoInformeEconomia(*pagina(fila(u"Economia General-X"_s, {u"1"_s})),
                                                u"Economia General-X"_s));
}

// A column under a chart button: one point per row of the kind's block.
struct CasoColumna {
    const char* tipo;
    // First and last "Fila" number of the block, both included: 8 to 18 gives 11 points.
    int desde;
    int hasta;
    const char* titulo;      // with "Hasta" on the page
    const char* sinHasta;    // without it
    // Set only where the title inside the chart differs from the window's; nullptr means both are
    // the same.
    const char* tituloGrafico;
};

TEST(ColumnaInforme, CadaTipoSuBloqueYSuTitulo)
{
    // The kinds part ways when the page has no "Hasta": the first three drop the separator along
    // with the missing period, while the others keep a trailing " - ". ConcepcionEdadNovillas also
    // writes its chart title with different capitals from its window title, which is why it alone
    // fills the last field.
    const CasoColumna casos[] = {
        {"LecheMes", 8, 18, "Producción de Leche - Ene - Feb", "Producción de Leche - Ene", nullptr},
        {"PesoMesHembra", 27, 53, "Peso Mes Hembra - Ene - Feb", "Peso Mes Hembra - Ene", nullptr},
        {"PesoMesMacho", 56, 82, "Peso Mes Macho - Ene - Feb", "Peso Mes Macho - Ene", nullptr},
        {"ConcepcionEdadNovillas", 42, 45, "Concepción Edad Hembras Crecimiento - Ene - Feb",
         "Concepción Edad Hembras Crecimiento - Ene - ", "Concepción Edad hembras crecimiento - Ene - Feb"},
        {"ConcepcionDiasPosparto", 31, 39, "Concepción Días Posparto - Ene - Feb", "Concepción Días Posparto - Ene - ",
         nullptr},
        {"TemperaturaPorTiempo", 1, 24, "Temperatura por tiempo - Ene - Feb", "Temperatura por tiempo - Ene - ",
         nullptr},
        {"HumedadPorTiempo", 1, 24, "Humedad por tiempo - Ene - Feb", "Humedad por tiempo - Ene - ", nullptr},
        {"ITHPorTiempo", 1, 24, "ITH por tiempo - Ene - Feb", "ITH por tiempo - Ene - ", nullptr},
    };
    // Every row of 1..82 holds text only: each kind gives one zero point per row of its block.
    QString filas;
    // 82 is the highest row any kind reads (PesoMesMacho, 56 to 82), so this one page serves all
    // the cases.
    for (int n = 1; n <= 82; ++n)
        filas += fila(u"Fila%1"_s.arg(n), {u"&nbsp;&nbsp;%1 meses"_s.arg(n), u"-"_s, u"s/d"_s});
    const QString desde = fila(u"Desde"_s, {u"Periodo"_s, u"x"_s, u"Ene"_s});
    const auto conHasta = pagina(desde + fila(u"Hasta"_s, {u"Periodo"_s, u"x"_s, u"Feb"_s}) + filas);
    const auto sinHasta = pagina(desde + filas);
    for (const CasoColumna& c : casos) {
        SCOPED_TRACE(c.tipo);
        const QString tipo = QString::fromUtf8(c.tipo);
        // The column arrives as text and counts cells from 0, label included: "2" is the cell
        // holding "Ene" and "Feb" in the header rows and "s/d" in the data rows.
        const pagina::GraficoPagina g = pagina::GraficoVertical(*conHasta, tipo, u"2"_s);
        EXPECT_EQ(g.titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(g.contenido.titulos, QStringList{QString::fromUtf8(c.tituloGrafico ? c.tituloGrafico : c.titulo)});
        EXPECT_EQ(g.tipo, 6);
        EXPECT_FALSE(g.contenido.leyendaVisible);
        ASSERT_EQ(g.contenido.series.size(), 1u);
        const SerieGrafico& s = g.contenido.series[0];
        // Checked before the values, because the loop below would pass without comparing anything
        // on an empty series.
        ASSERT_EQ(int(s.puntos.size()), c.hasta - c.desde + 1);
        for (const PuntoGrafico& p : s.puntos)
            EXPECT_EQ(p.valor, 0);
        EXPECT_EQ(pagina::GraficoVertical(*sinHasta, tipo, u"2"_s).titulo, QString::fromUtf8(c.sinHasta));
    }
}

TEST(ColumnaInforme, PesoConTendenciaSobreLosMeses)
{
    QString filas = fila(u"Desde"_s, {u"Periodo"_s, u"Ene"_s});
    const QStringList etiquetas{u"&nbsp;&nbsp;Nacimiento"_s, u"&nbsp;&nbsp;1 mes"_s, u"&nbsp;&nbsp;2 meses"_s};
    // Fills the whole PesoMesHembra block. The weights climb by 0.5 from 4 at row 27 to 17 at row
    // 53, except for row 29, whose text must chart as 0 and not shorten the series.
    for (int n = 27; n <= 53; ++n)
        filas += fila(u"Fila%1"_s.arg(n), {etiquetas.value(n - 27, u"%1 meses"_s.arg(n - 26)),
                                            n == 29 ? u"x"_s : QString::number(4 + (n - 27) * 0.5)});
    const auto doc = pagina(filas);
    const pagina::GraficoPagina g = pagina::GraficoVertical(*doc, u"PesoMesHembra"_s, u"1"_s);
    const SerieGrafico& s = g.contenido.series[0];
    EXPECT_TRUE(s.lineaTendencia);
    EXPECT_EQ(s.color, QColor(255, 0, 0));
    // The X axis is fixed up to 40 and does not follow the data, which here spans 27 rows.
    EXPECT_FALSE(g.contenido.ejeX.rangoAutomatico);
    EXPECT_EQ(g.contenido.ejeX.maximo, 40);
    ASSERT_GE(s.puntos.size(), 3u);
    // Arguments on this chart are numbers, 0 for birth and 1 for the first month, so the label
    // printed on the page survives only in the point's tag.
    EXPECT_EQ(s.puntos[0].argumento.toDouble(), 0);
    EXPECT_EQ(s.puntos[0].tag, u"\u00a0\u00a0Nacimiento"_s);
    EXPECT_EQ(s.puntos[0].valor, 4);
    EXPECT_EQ(s.puntos[1].argumento.toDouble(), 1);
    EXPECT_EQ(s.puntos[2].valor, 0) << "a text cell charts as 0";
    EXPECT_EQ(s.puntos.size(), 27u);

    // An unknown kind still returns a chart with one series, only without points, so a caller may
    // index series[0] before it looks at the points.
    EXPECT_TRUE(pagina::GraficoVertical(*doc, u"Otro"_s, u"1"_s).contenido.series[0].puntos.empty());
}

// The headings and the inputs sit in two rows matched by column, each starting with a blank label
// cell that gives no point.
TEST(BalancePorcentaje, DiezEntradasOLasQueHay)
{
    QString hd = u"<tr id=\"trBalancePorcentajeHd\"><td></td>"_s;
    QString va = u"<tr id=\"trBalancePorcentaje\"><td></td>"_s;
    for (int i = 1; i <= 10; ++i) {
        hd += u"<td>M%1</td>"_s.arg(i);
        // Only "%1" is replaced and the ".5" after it stays as text, so the tenth input holds
        // 100.5.
        va += u"<td><input value=\"%1.5\"></td>"_s.arg(i * 10);
    }
    const auto diez = pagina(hd + u"</tr>"_s + va + u"</tr>"_s);
    const auto g = pagina::GraficoHorizontal(*diez, u"BalancePorcentaje"_s);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->titulo, u"Balance porcentaje"_s);
    EXPECT_EQ(g->contenido.series[0].estilo, EstiloSerie::Barra);
    ASSERT_EQ(g->contenido.series[0].puntos.size(), 10u);
    EXPECT_EQ(g->contenido.series[0].puntos[9].argumento.toString(), u"M10"_s);
    EXPECT_DOUBLE_EQ(g->contenido.series[0].puntos[9].valor, 100.5);

    // Seven columns must give seven points: ten is no fixed count, and the columns that are not
    // there add no zeros.
    QString hd7 = u"<tr id=\"trBalancePorcentajeHd\"><td></td>"_s;
    QString va7 = u"<tr id=\"trBalancePorcentaje\"><td></td>"_s;
    for (int i = 1; i <= 7; ++i) {
        hd7 += u"<td>M%1</td>"_s.arg(i);
        va7 += u"<td><input value=\"%1\"></td>"_s.arg(i);
    }
    const auto siete = pagina(hd7 + u"</tr>"_s + va7 + u"</tr>"_s);
    const auto h = pagina::GraficoHorizontal(*siete, u"BalancePorcentaje"_s);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->contenido.series[0].puntos.size(), 7u);
    // A heading row without its row of inputs gives no chart at all, unlike the unknown kind of
    // GraficoVertical, which gives an empty one.
    EXPECT_FALSE(pagina::GraficoHorizontal(*pagina(hd + u"</tr>"_s), u"BalancePorcentaje"_s));

    // An input that is empty or no number adds no point for its column.
    QString hd3 = u"<tr id=\"trBalancePorcentajeHd\"><td></td><td>Ca</td><td>P</td><td>Mg</td></tr>"_s;
    // Two inputs are dropped before the valid one, so this also shows that a heading is taken by
    // column and not by the count of points so far: 12.5 must stay with "Mg" and not slide to
    // "Ca".
    QString va3 = u"<tr id=\"trBalancePorcentaje\"><td></td><td><input value=\"\"></td>"
                  u"<td><input value=\"abc\"></td><td><input value=\"12.5\"></td></tr>"_s;
    const auto tres = pagina::GraficoHorizontal(*pagina(hd3 + va3), u"BalancePorcentaje"_s);
    ASSERT_TRUE(tres);
    ASSERT_EQ(tres->contenido.series[0].puntos.size(), 1u);
    EXPECT_EQ(tres->contenido.series[0].puntos[0].argumento.toString(), u"Mg"_s);
    EXPECT_DOUBLE_EQ(tres->contenido.series[0].puntos[0].valor, 12.5);
}

// Every chart a page click draws gives its series a fresh style, which shows
// each point's value, as the chart window's own switch of styles does.
TEST(GraficosDePagina, CadaSerieMuestraElValorDeSusPuntos)
{
    // Fila8 is the first row of the LecheMes block, so the same page serves both the row chart and
    // the column chart.
    const auto informe = pagina(fila(u"Desde"_s, {u"Periodo"_s, u"Ene"_s}) + fila(u"Hasta"_s, {u""_s, u"Feb"_s})
                                + fila(u"Fila8"_s, {u"1er día"_s, u"12"_s}));
    const auto economia = pagina(fila(u"Economia General-Encabezado"_s, {u"Concepto"_s, u"Rubro"_s, u"Ene"_s,
                                                                        u"Total"_s})
                                 + fila(u"Economia General-LECHE"_s, {u"LECHE"_s, u"Leche"_s, u"5,000"_s, u"5,000"_s}));
    const auto balance = MemoryHTMLDocument::desdeTexto(
        u"<html><body><table><tr id=\"trBalancePorcentajeHd\"><td></td><td>N</td></tr>"
        u"<tr id=\"trBalancePorcentaje\"><td></td><td><input value=\"40\"></td></tr></table></body></html>"_s);
    // One page for both listing charts: occurrences are counted in column 0 of tablaDatos1, values
    // are read from column 1 of tablaValores1.
    const auto listado = MemoryHTMLDocument::desdeTexto(
        u"<html><body><table id=\"tablaDatos1\"><tbody><tr><td>Hembra</td></tr></tbody></table>"
        u"<table id=\"tablaValores1\"><tr><td>Padre</td><td>Valor</td></tr><tr><td>Toro</td><td>2</td></tr>"
        u"</table></body></html>"_s);
    ContenidoGrafico ocurrencias, valores;
    pagina::GraficoOcurrencias(*listado, 0, u"Sexo"_s, u"Cadena"_s, ocurrencias);
    pagina::GraficoValores(*listado, 1, u"Valor"_s, u"Numero"_s, valores);

    // The pairs hold the contents by value, so they outlive the temporary results they are taken
    // from.
    const std::pair<const char*, ContenidoGrafico> casos[] = {
        {"fila de informe", pagina::GraficoInforme(*informe, u"Fila8"_s)->contenido},
        {"fila de economía", pagina::GraficoInformeEconomia(*economia, u"Economia General-LECHE"_s)->contenido},
        {"columna de informe", pagina::GraficoVertical(*informe, u"LecheMes"_s, u"1"_s).contenido},
        {"balance", pagina::GraficoHorizontal(*balance, u"BalancePorcentaje"_s)->contenido},
        {"ocurrencias", ocurrencias},
        {"valores", valores},
    };
    for (const auto& [nombre, g] : casos) {
        SCOPED_TRACE(nombre);
        // Must stop the test when it fails, since the next two lines index the first series.
        ASSERT_FALSE(g.series.empty());
        EXPECT_FALSE(g.series[0].puntos.empty());
        EXPECT_TRUE(g.series[0].etiquetasValor);
    }
}

}  // namespace
