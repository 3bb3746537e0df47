/*
 * Writes the HTML of the three CO2 balance sheets: a table of 27 rows whose captioned boxes are
 * joined into a tree by cell borders. A Hoja holds the column widths, boxes and line cells of one
 * sheet; Lineas works out the line cells of the milk and meat sheets from their boxes, while the
 * dual-purpose sheet lists its own. Celdas indexes a sheet by cell, and Escribir or
 * EscribirPublicada walks that index row by row. Pagina writes the sheets at its first call and
 * keeps them, and Cajas and Boton answer from the same static table.
 */
#include "simulators/PaginasHuellaCO2.h"

#include "simulators/HuellaCO2.h"

#include <algorithm>
#include <map>
#include <utility>

using namespace Qt::StringLiterals;

namespace PaginasHuellaCO2 {

namespace {

// ---- Cell classes ----------------------------------------------------------

// A class is numbered as the sheet's cells name it: `xl` + number + 17082.
struct Clase {
    // Boxes, runs and FormatoClase refer to a class by this number, so a changed number has to be
    // changed in those places too.
    int numero;
    bool centrada;
    const char* bordes;  // of "TRBL", or "*" for all four
    // Chooses between 0px and 1px of padding in the style rules.
    bool sinRelleno;     // no inner padding: the input fills the cell
    bool rotulo;         // the light blue of the captions
};

// A cell whose class number has no row here would still be written, but no style rule would match
// it. Two rows may look alike, as 69 and 84 do with their bottom border; they still differ in the
// number format FormatoClase gives them.
const Clase kClases[] = {
    {15, false, "", false, false},   {63, true, "", false, false},    {64, false, "", false, false},
    {65, false, "", false, false},   {66, false, "", false, false},   {67, false, "", false, false},
    {68, false, "", false, false},   {69, false, "B", false, false},  {70, false, "TBL", false, false},
    {71, false, "TRB", false, false}, {72, true, "", false, false},   {73, false, "TB", false, false},
    {74, false, "TL", false, false}, {75, false, "TR", false, false}, {76, false, "T", false, false},
    {77, false, "BL", false, false}, {78, false, "L", false, false},  {79, false, "R", false, false},
    {80, false, "RB", false, false}, {81, true, "", false, false},    {82, false, "TRL", false, false},
    {83, false, "RL", false, false}, {84, false, "B", false, false},  {85, false, "TBL", false, false},
    {86, true, "*", false, true},    {87, true, "*", true, false},    {88, true, "*", false, false},
    {89, true, "*", false, false},   {90, true, "*", false, false},   {91, true, "*", true, false},
    {92, true, "*", false, false},   {93, true, "*", true, false},    {94, true, "*", true, false},
};

// The two numbers are simply joined as text: class 63 is "xl6317082".
QString NombreClase(int n) { return u"xl"_s + QString::number(n) + u"17082"_s; }

// A class's borders, each line after `sangria`: "*" all four, else the
// sides "TRBL" it names (the others none).
void Bordes(QStringList& l, const char* lados, const QString& sangria)
{
    const QString bordes = QString::fromLatin1(lados);
    if (bordes == u"*"_s) {
        l << sangria + u"border:.5pt solid windowtext;"_s;
        return;
    }
    // A class without borders writes no border line at all, while a class that names some sides
    // also writes "none" for the others.
    if (bordes.isEmpty())
        return;
    // In the order of "TRBL", because the loop uses one index for the side's letter and for its
    // name.
    const char16_t* nombres[] = {u"top", u"right", u"bottom", u"left"};
    for (int i = 0; i < 4; ++i)
        l << sangria + u"border-%1:%2;"_s.arg(QString::fromUtf16(nombres[i]),
                                              bordes.contains(u"TRBL"_s[i]) ? u".5pt solid windowtext"_s : u"none"_s);
}

// The complete style element for the sheets that Escribir writes. The rules stand inside an HTML
// comment, opened by the first line and closed by the last one.
QStringList Estilos()
{
    QStringList l;
    l << u"<style id=\"Libro2_17082_Styles\"><!--table"_s << u"{mso-displayed-decimal-separator:\"\\.\";"_s
      << u"mso-displayed-thousand-separator:\"\\,\";}"_s;
    for (const Clase& c : kClases) {
        l << u"."_s + NombreClase(c.numero);
        const QString relleno = c.sinRelleno ? u"0px"_s : u"1px"_s;
        l << u"\t{padding-top:%1;"_s.arg(relleno) << u"\tpadding-right:%1;"_s.arg(relleno)
          << u"\tpadding-left:%1;"_s.arg(relleno) << u"\tcolor:black;"_s << u"\tfont-size:11.0pt;"_s
          << u"\tfont-weight:400;"_s << u"\tfont-style:normal;"_s << u"\ttext-decoration:none;"_s
          << u"\tfont-family:Calibri, sans-serif;"_s;
        if (c.centrada)
            l << u"\ttext-align:center;"_s;
        // Bordes is called between two fixed declarations of the same rule, so it may add nothing,
        // one line or four without breaking it.
        l << u"\tvertical-align:bottom;"_s;
        Bordes(l, c.bordes, u"\t"_s);
        if (c.rotulo)
            l << u"\tbackground:#D9E1F2;"_s;
        // Closes the brace of the rule, so a new declaration has to go in before this line.
        l << u"\twhite-space:nowrap;}"_s;
    }
    l << u"--></style>"_s;
    return l;
}

// ---- Sheets ----------------------------------------------------------------

// A run of cells of one class in one row: empty, or a line cell (a blank
// whose borders draw part of the tree), some of its class's borders taken
// off.
struct Tramo {
    // Rows and columns count from 1, and both desde and hasta belong to the run.
    int fila, desde, hasta, clase;
    bool linea;
    // Taken off by an inline style on the cell, which wins over the rule of its class; the class
    // itself stays as it is for other cells.
    const char* sinBorde = "";  // of "TRBL"
};

struct Hoja {
    const char* tipo;
    QString boton;
    // Its size is the number of columns of the sheet; column n is found at index n - 1.
    std::vector<int> anchos;  // px per column
    std::vector<Caja> cajas;
    std::vector<Tramo> tramos;
    // The table as the publisher wrote it: its cell padding and its width
    // in points (not always the sum's three quarters).
    int relleno = 2;
    // With 0, Escribir works the width out from the sum of the columns; EscribirPublicada takes
    // the value as it stands.
    int puntos = 0;
    // A sheet written whole as the spreadsheet published it: each column's
    // width units and points.
    std::vector<int> unidades = {}, puntosColumna = {};
    // The publisher's sheet metas and comment lines (the milk sheet's).
    bool comentarios = false;
    // The kind's hidden field inside the table, after its rows (the meat
    // sheet's), rather than after it.
    bool tipoEnTabla = false;
    // The meat sheet's editable inputs set black text, and only the trees'
    // box keeps no colour and the thin bottom border.
    bool editablesNegros = false;
};

// The root element of a published sheet, with its namespaces.
const QStringList kRaiz = {u"<html xmlns:o=\"urn:schemas-microsoft-com:office:office\""_s,
                           u"xmlns:x=\"urn:schemas-microsoft-com:office:excel\""_s,
                           u"xmlns=\"http://www.w3.org/TR/REC-html40\">"_s};
// Written by EscribirPublicada, and by Escribir only for a sheet that asks for the comments.
const QStringList kMetasExcel = {u"<meta name=ProgId content=Excel.Sheet>"_s,
                                 u"<meta name=Generator content=\"Microsoft Excel 15\">"_s};
const QString kCondicional = u"<!--[if !excel]>&nbsp;&nbsp;<![endif]-->"_s;
const QStringList kComentarios = {
    u"<!--La siguiente información se generó mediante el Asistente para publicar como"_s,
    u"página web de Microsoft Excel.-->"_s,
    u"<!--Si se vuelve a publicar el mismo elemento desde Excel, se reemplazará toda"_s,
    u"la información comprendida entre las etiquetas DIV.-->"_s,
    u"<!----------------------------->"_s,
    u"<!--INICIO DE LOS RESULTADOS DEL ASISTENTE PARA PUBLICAR COMO PÁGINA WEB DE"_s,
    u"EXCEL -->"_s,
    u"<!----------------------------->"_s};
// Left open here; both writers close it after the table and the hidden kind field.
const QString kDivision = u"<div id=\"Libro2_17082\" align=center x:publishsource=\"Excel\">"_s;

// The lowest boxes have their caption in row 26 and their value in row 27. A box placed further
// down would not be written until this number grows.
constexpr int kFilas = 27;

// How an input fills its cell.
const QString kLleno = u"box-sizing: border-box; width: 100%;"_s;
// The narrower inputs leave a little of the cell free at the right.
const QString kCasiLleno = u"box-sizing: border-box; width: 98%;"_s;
const QString kCasi = u"width: 98%;"_s;

// The level of a box: its caption stands in row 4k - 2.
int Nivel(const Caja& c) { return (c.fila + 2) / 4; }
// The column whose left border runs under the middle of the box.
int Eje(const Caja& c) { return c.desde + (c.hasta - c.desde + 1) / 2; }

// A line of the tree: from the lower edges of the upper boxes (one level)
// to the upper edges of the lower ones (the next level or further down),
// through a bar in the first of the two rows between the levels.
struct Union {
    // The boxes of arriba should share one level, because the bar is placed by the level of the
    // first one alone. Those of abajo may stand on different levels.
    std::vector<const char16_t*> arriba, abajo;
};

// The line cells of the unions, as left and bottom borders.
std::vector<Tramo> Lineas(const std::vector<Caja>& cajas, const std::vector<Union>& uniones)
{
    auto caja = [&](const char16_t* id) -> const Caja& {
        for (const Caja& c : cajas)
            if (c.id == QString::fromUtf16(id))
                return c;
        // The assertion stops a debug build; in a release build the search answers with the first
        // box, and the line would be drawn from there. An id changed in a box must therefore be
        // changed in the unions too.
        Q_ASSERT_X(false, "Lineas", "a line names a box the sheet lacks");
        return cajas.front();
    };
    // A box covers two rows, its caption and its value, over its whole span of columns. A vertical
    // line must not mark those cells.
    auto ocupada = [&](int fila, int col) {
        for (const Caja& c : cajas)
            if ((fila == c.fila || fila == c.fila + 1) && col >= c.desde && col <= c.hasta)
                return true;
        return false;
    };
    // Per cell: a left border, a bottom border.
    std::map<std::pair<int, int>, std::pair<bool, bool>> bordes;
    // The borders of the unions gather in one map, so where two of them meet in a cell their
    // borders add up and the cell still comes out once.
    for (const Union& u : uniones) {
        const int k = Nivel(caja(u.arriba.front()));
        // For a box with its caption in row 6 the level is (6 + 2) / 4 = 2: the bar runs in row 8,
        // the descent starts in row 9, and the captions of the next level stand in row 10.
        const int barra = 4 * k, bajada = 4 * k + 1;
        // Both start outside the columns of the sheets, so the first axis sets them.
        int mn = 1000, mx = 0;
        for (const char16_t* id : u.arriba) {
            const int e = Eje(caja(id));
            // The short line from the upper box down to the bar. A box over columns 13 and 14 has
            // its axis at 13 + 2 / 2 = 14, and the left border of column 14 is the middle of the
            // box.
            bordes[{barra, e}].first = true;
            mn = std::min(mn, e);
            mx = std::max(mx, e);
        }
        for (const char16_t* id : u.abajo) {
            const Caja& c = caja(id);
            // Lower boxes count for the ends of the bar as well, so it reaches from the leftmost
            // to the rightmost axis of the union.
            const int e = Eje(c);
            mn = std::min(mn, e);
            mx = std::max(mx, e);
            // A box further down is reached past the levels between.
            for (int f = bajada; f < c.fila; ++f)
                if (!ocupada(f, e))
                    bordes[{f, e}].first = true;
        }
        // Stops before mx because an axis is the left edge of its column: with axes from 3 to 20,
        // the bottom borders of columns 3 to 19 meet the last vertical line exactly. When the axes
        // are all the same, as from txtLtsAno to txtLtDia on the milk sheet, there is no bar and
        // the line is straight.
        for (int col = mn; col < mx; ++col)
            bordes[{barra, col}].second = true;
    }
    std::vector<Tramo> t;
    // Class 77 has the bottom and left borders, 78 the left one and 69 the bottom one. The map is
    // sorted by row and column, so the runs come out in the order of the table.
    for (const auto& [celda, b] : bordes)
        t.push_back({celda.first, celda.second, celda.second, b.first && b.second ? 77 : (b.first ? 78 : 69), true});
    return t;
}

Hoja HojaLeche()
{
    // A box gives its caption, id, whether it is a result, initial text, caption row, first and
    // last column, the class of its value cell and the width style of its input. The runs start
    // empty, because Lineas needs the finished boxes.
    Hoja h{HuellaCO2::kLeche, u"btnGuardarCO2Leche"_s,
           {64, 40, 48, 61, 24, 57, 34, 72, 29, 29, 48, 40, 47, 52, 37, 61, 28,
            39, 76, 54, 22, 20, 29, 18, 50, 38, 32, 15, 15, 30, 46, 52, 29},
           {
               {u"kg CO2 Lt leche"_s, u"txtKgCO2LtLeche"_s, true, {}, 2, 19, 20, 87, kLleno},
               {u"kgr CO2Año"_s, u"txtKgCO2AnoTotal"_s, true, {}, 6, 13, 14, 87, kLleno},
               {u"Lts/Año"_s, u"txtLtsAno"_s, true, {}, 6, 27, 30, 88, kLleno},
               {u"Kgs CO2 Año Árboles"_s, u"txtKgsCO2AnoArboles"_s, false, {}, 10, 2, 4, 91, kCasiLleno},
               {u"kgr CO2Año"_s, u"txtKgCO2Ano"_s, true, {}, 10, 8, 9, 89, kLleno},
               {u"CO2 eq Metano"_s, u"txtCO2eqMetano"_s, true, {}, 10, 13, 14, 89, kLleno},
               {u"CO2 eq N2O"_s, u"txtCO2eqN20"_s, true, {}, 10, 16, 17, 89, kLleno},
               {u"kg CO2/Suplem/Año"_s, u"txtKgCO2SupAno"_s, true, {}, 10, 19, 20, 89, kLleno},
               {u"Lts/día"_s, u"txtLtDia"_s, true, {}, 10, 27, 30, 89, kLleno},
               {u"kg CO2/ha/Año"_s, u"txtKgCO2HAAno"_s, true, {}, 14, 3, 4, 89, kLleno},
               {u"No Animales"_s, u"txtNoVacas"_s, true, {}, 14, 13, 14, 93, kLleno},
               {u"% en Ordeño"_s, u"txtPorcentajeVacasProduccion"_s, false, {}, 14, 31, 32, 91, kLleno},
               {u"Kgr CO2/mt²"_s, u"txtKgCO2M2"_s, false, {}, 18, 1, 2, 94, kCasiLleno},
               {u"NCA"_s, u"txtNCA"_s, true, {}, 18, 4, 6, 92, kCasi},
               {u"Mt²"_s, u"txtM2"_s, false, u"10000"_s, 18, 8, 9, 92, kCasi},
               {u"Area has"_s, u"txtAreaHectareas"_s, false, {}, 18, 11, 12, 90, kCasi},
               {u"Animales/Ha"_s, u"txtVacasHectarea"_s, true, {}, 18, 16, 17, 93, kCasi},
               {u"% Suplem."_s, u"txtPorcentajeSuplemento"_s, false, {}, 18, 19, 20, 91, kCasi},
               {u"% PC"_s, u"txtPorcentajePC"_s, false, {}, 18, 22, 23, 91, kCasi},
               {u"Peso hembra kg"_s, u"txtPesoVacaKg"_s, false, {}, 18, 25, 27, 90, kCasi},
               {u"Prod Leche Lt"_s, u"txtProduccionLecheLt"_s, false, {}, 18, 31, 32, 90, kCasi},
               {u"Rotación"_s, u"txtRotacion"_s, true, {}, 22, 3, 4, 90, kCasi},
               {u"Año"_s, u"txtAno"_s, false, u"365"_s, 22, 6, 7, 90, kCasi},
               {u"Días pastoreo"_s, u"txtDiasPastoreo"_s, false, {}, 26, 1, 2, 90, kCasi},
               {u"Días recuperación"_s, u"txtDiasRecuperacion"_s, false, {}, 26, 4, 6, 90, kCasi},
           },
           {}};
    // A union may skip levels: txtAreaHectareas stands in row 18 under txtKgCO2Ano of row 10, so
    // its line goes down from row 13 to row 17. Boxes that hang from several results share one
    // union and so one bar.
    h.tramos = Lineas(h.cajas, {
                                   {{u"txtKgCO2LtLeche"}, {u"txtKgCO2AnoTotal", u"txtLtsAno"}},
                                   {{u"txtKgCO2AnoTotal"},
                                    {u"txtKgsCO2AnoArboles", u"txtKgCO2Ano", u"txtCO2eqMetano", u"txtCO2eqN20",
                                     u"txtKgCO2SupAno"}},
                                   {{u"txtLtsAno"}, {u"txtLtDia"}},
                                   {{u"txtKgCO2Ano"}, {u"txtKgCO2HAAno", u"txtAreaHectareas"}},
                                   {{u"txtCO2eqMetano", u"txtCO2eqN20", u"txtKgCO2SupAno", u"txtLtDia"},
                                    {u"txtNoVacas", u"txtPorcentajeSuplemento", u"txtPorcentajePC", u"txtPesoVacaKg",
                                     u"txtProduccionLecheLt"}},
                                   {{u"txtLtDia"}, {u"txtPorcentajeVacasProduccion"}},
                                   {{u"txtNoVacas"}, {u"txtAreaHectareas", u"txtVacasHectarea"}},
                                   {{u"txtKgCO2HAAno"}, {u"txtKgCO2M2", u"txtNCA", u"txtM2"}},
                                   {{u"txtNCA"}, {u"txtRotacion", u"txtAno"}},
                                   {{u"txtRotacion"}, {u"txtDiasPastoreo", u"txtDiasRecuperacion"}},
                               });
    return h;
}

Hoja HojaCarne()
{
    // The same layout of fields as the milk sheet, but with its own columns: the ids shared by
    // both do not stand in the same place at the right side of the tree, so a box cannot be copied
    // over without checking its span.
    Hoja h{HuellaCO2::kCarne, u"btnGuardarCO2Carne"_s,
           {64, 40, 48, 61, 24, 57, 34, 72, 29, 29, 48, 40, 72, 52, 37, 61,
            46, 39, 76, 54, 26, 22, 31, 40, 42, 50, 51, 29, 11, 52, 17, 28},
           {
               {u"kgr CO2 kg carne"_s, u"txtKgCO2KgCarne"_s, true, {}, 2, 19, 20, 87, kLleno},
               {u"kgr CO2Año"_s, u"txtKgCO2AnoTotal"_s, true, {}, 6, 13, 14, 87, kLleno},
               {u"kg/Año"_s, u"txtKgAno"_s, true, {}, 6, 30, 32, 88, kLleno},
               {u"Kgs CO2 Año Árboles"_s, u"txtKgsCO2AnoArboles"_s, false, {}, 10, 2, 4, 91, kCasiLleno},
               {u"kgr CO2Año"_s, u"txtKgCO2Ano"_s, true, {}, 10, 8, 9, 89, kLleno},
               {u"Kg CO2 eq Metano"_s, u"txtCO2eqMetano"_s, true, {}, 10, 13, 14, 89, kLleno},
               {u"Kg CO2 eq N2O"_s, u"txtCO2eqN20"_s, true, {}, 10, 16, 17, 89, kLleno},
               {u"Kg CO2/Suplem/Año"_s, u"txtKgCO2SupAno"_s, true, {}, 10, 19, 20, 89, kLleno},
               {u"Kg/día"_s, u"txtKgDia"_s, true, {}, 10, 30, 32, 92, kLleno},
               {u"kg CO2/ha/Año"_s, u"txtKgCO2HAAno"_s, true, {}, 14, 3, 4, 89, kLleno},
               {u"No Animales"_s, u"txtNoVacas"_s, true, {}, 14, 13, 14, 93, kLleno},
               {u"Kgr CO2/mt²"_s, u"txtKgCO2M2"_s, false, {}, 18, 1, 2, 94, kLleno},
               {u"NCA"_s, u"txtNCA"_s, true, {}, 18, 4, 6, 92, kLleno},
               {u"Mt²"_s, u"txtM2"_s, false, u"10000"_s, 18, 8, 9, 92, kLleno},
               {u"Area has"_s, u"txtAreaHectareas"_s, false, {}, 18, 11, 12, 90, kLleno},
               {u"Animales/Ha"_s, u"txtVacasHectarea"_s, true, {}, 18, 16, 17, 93, kLleno},
               {u"% Suplem."_s, u"txtPorcentajeSuplemento"_s, false, {}, 18, 19, 21, 91, kLleno},
               {u"% PC"_s, u"txtPorcentajePC"_s, false, {}, 18, 23, 24, 91, kLleno},
               {u"Peso kg"_s, u"txtPesoVacaKg"_s, false, {}, 18, 26, 27, 90, kLleno},
               {u"GDP Cría Kg"_s, u"txtGDPCria"_s, false, {}, 18, 30, 32, 90, kLleno},
               {u"Rotación"_s, u"txtRotacion"_s, true, {}, 22, 3, 4, 90, kLleno},
               {u"Año"_s, u"txtAno"_s, false, u"365"_s, 22, 6, 7, 90, kLleno},
               {u"Días pastoreo"_s, u"txtDiasPastoreo"_s, false, {}, 26, 1, 2, 90, kLleno},
               {u"Días recuperación"_s, u"txtDiasRecuperacion"_s, false, {}, 26, 4, 6, 90, kLleno},
           },
           {}};
    // txtPorcentajeSuplemento is named by two unions, under txtKgCO2SupAno and under txtKgDia.
    // Their borders fall on the same map cells, so the shared stretch of line is drawn once.
    h.tramos = Lineas(h.cajas, {
                                   {{u"txtKgCO2KgCarne"}, {u"txtKgCO2AnoTotal", u"txtKgAno"}},
                                   {{u"txtKgCO2AnoTotal"},
                                    {u"txtKgsCO2AnoArboles", u"txtKgCO2Ano", u"txtCO2eqMetano", u"txtCO2eqN20",
                                     u"txtKgCO2SupAno"}},
                                   {{u"txtKgAno"}, {u"txtKgDia"}},
                                   {{u"txtKgCO2Ano"}, {u"txtKgCO2HAAno", u"txtAreaHectareas"}},
                                   {{u"txtCO2eqMetano", u"txtCO2eqN20", u"txtKgCO2SupAno", u"txtKgDia"}, {u"txtNoVacas"}},
                                   {{u"txtKgCO2SupAno"}, {u"txtPorcentajeSuplemento"}},
                                   {{u"txtKgDia"},
                                    {u"txtPorcentajeSuplemento", u"txtPorcentajePC", u"txtPesoVacaKg", u"txtGDPCria"}},
                                   {{u"txtKgCO2HAAno"}, {u"txtKgCO2M2", u"txtNCA", u"txtM2"}},
                                   {{u"txtNoVacas"}, {u"txtAreaHectareas", u"txtVacasHectarea"}},
                                   {{u"txtNCA"}, {u"txtRotacion", u"txtAno"}},
                                   {{u"txtRotacion"}, {u"txtDiasPastoreo", u"txtDiasRecuperacion"}},
                               });
    return h;
}

// The dual-purpose sheet draws its lines cell by cell.
Hoja HojaDoble()
{
    // A run here gives row, first and last column, class, whether it is a line cell, and the
    // borders to take off. {4, 20, 20, 85, true, "T"} uses class 85, which has top, bottom and
    // left, and leaves bottom and left: the corner over the middle of the box in columns 19 and
    // 20. Moving a box on this sheet means moving its runs by hand.
    Hoja h{HuellaCO2::kDobleProposito,
            u"btnGuardarCO2Doble"_s,
            {64, 40, 48, 61, 24, 57, 34, 72, 29, 29, 48, 40, 47, 52, 37, 61, 50, 39, 76, 54,
             22, 20, 29, 18, 50, 38, 32, 15, 15, 30, 46, 52, 29, 58, 73, 28, 52, 17, 28},
            {
                {u"kg CO2 Lt leche"_s, u"txtKgCO2LtLeche"_s, true, {}, 2, 19, 20, 87, kLleno},
                {u"kgr CO2 kg carne"_s, u"txtKgCO2KgCarne"_s, true, {}, 2, 34, 35, 87, kLleno},
                {u"kgr CO2Año"_s, u"txtKgCO2AnoTotal"_s, true, {}, 6, 13, 14, 87, kLleno},
                {u"Lts/Año"_s, u"txtLtsAno"_s, true, {}, 6, 27, 30, 88, kLleno},
                {u"kg/Año"_s, u"txtKgAno"_s, true, {}, 6, 37, 39, 88, kLleno},
                {u"Kgs CO2 Año Árboles"_s, u"txtKgsCO2AnoArboles"_s, false, {}, 10, 2, 4, 91, kCasiLleno},
                {u"kgr CO2Año"_s, u"txtKgCO2Ano"_s, true, {}, 10, 8, 9, 89, kLleno},
                {u"CO2 eq Metano"_s, u"txtCO2eqMetano"_s, true, {}, 10, 13, 14, 89, kLleno},
                {u"CO2 eq N2O"_s, u"txtCO2eqN20"_s, true, {}, 10, 16, 17, 89, kLleno},
                {u"kg CO2/Suplem/Año"_s, u"txtKgCO2SupAno"_s, true, {}, 10, 19, 20, 89, kLleno},
                {u"Lts/día"_s, u"txtLtDia"_s, true, {}, 10, 27, 30, 89, kLleno},
                {u"Kg/día"_s, u"txtKgDia"_s, true, {}, 10, 37, 39, 89, kLleno},
                {u"kg CO2/ha/Año"_s, u"txtKgCO2HAAno"_s, true, {}, 14, 3, 4, 89, kLleno},
                {u"No Madres"_s, u"txtNoVacas"_s, true, {}, 14, 13, 14, 93, kLleno},
                {u"% en Ordeño"_s, u"txtPorcentajeVacasProduccion"_s, false, {}, 14, 31, 32, 91, kCasiLleno},
                {u"Crías /hembra/año"_s, u"txtCriaHembrasAno"_s, false, {}, 14, 34, 35, 92, kLleno},
                {u"Kgr CO2/mt²"_s, u"txtKgCO2M2"_s, false, {}, 18, 1, 2, 94, kCasiLleno},
                {u"NCA"_s, u"txtNCA"_s, true, {}, 18, 4, 6, 92, kLleno},
                {u"Mt²"_s, u"txtM2"_s, false, u"10000"_s, 18, 8, 9, 92, kLleno},
                {u"Area has"_s, u"txtAreaHectareas"_s, false, {}, 18, 11, 12, 90, kLleno},
                {u"Animales/Ha"_s, u"txtVacasHectarea"_s, true, {}, 18, 16, 17, 93, kLleno},
                {u"% Suplem."_s, u"txtPorcentajeSuplemento"_s, false, {}, 18, 19, 20, 91, kLleno},
                {u"% PC"_s, u"txtPorcentajePC"_s, false, {}, 18, 22, 23, 91, kLleno},
                {u"Peso Madre kg"_s, u"txtPesoVacaKg"_s, false, {}, 18, 25, 26, 90, kLleno},
                {u"Prod Leche Lt"_s, u"txtProduccionLecheLt"_s, false, {}, 18, 31, 32, 90, kLleno},
                {u"Peso Prom Cría Kg"_s, u"txtPesoPromedioCria"_s, false, {}, 18, 34, 35, 90, kLleno},
                {u"GDP Cría Kg"_s, u"txtGDPCria"_s, false, {}, 18, 37, 39, 90, kLleno},
                {u"Rotación"_s, u"txtRotacion"_s, true, {}, 22, 3, 4, 90, kLleno},
                {u"Año"_s, u"txtAno"_s, false, u"365"_s, 22, 6, 7, 90, kLleno},
                {u"Días pastoreo"_s, u"txtDiasPastoreo"_s, false, {}, 26, 1, 2, 90, kLleno},
                {u"Días recuperación"_s, u"txtDiasRecuperacion"_s, false, {}, 26, 4, 6, 90, kLleno},
            },
            {
                {2, 21, 23, 63, false}, {2, 36, 36, 63, false}, {3, 21, 23, 64, false}, {3, 36, 36, 64, false},
                {4, 14, 19, 69, true}, {4, 20, 20, 85, true, "T"}, {4, 21, 23, 84, true}, {4, 24, 34, 69, true},
                {4, 35, 35, 85, true, "T"}, {4, 36, 36, 84, true}, {4, 37, 37, 69, true},
                {5, 14, 14, 70, true, "TB"}, {5, 28, 28, 71, true, "TB"}, {5, 38, 38, 77, true, "B"},
                {6, 15, 17, 63, false}, {6, 31, 31, 63, false}, {7, 15, 17, 64, false}, {7, 31, 31, 81, false},
                {8, 4, 13, 69, true}, {8, 14, 14, 70, true, "T"}, {8, 15, 19, 69, true}, {8, 28, 28, 75, true, "T"},
                {8, 29, 29, 74, true, "TL"}, {8, 38, 38, 74, true, "T"},
                {9, 4, 4, 70, true, "TB"}, {9, 9, 9, 70, true, "TB"}, {9, 14, 14, 70, true, "TB"},
                {9, 17, 17, 70, true, "TB"}, {9, 19, 19, 71, true, "TB"}, {9, 28, 28, 80, true, "B"},
                {9, 29, 29, 77, true, "LB"}, {9, 38, 38, 77, true, "B"},
                {10, 21, 25, 63, false}, {10, 31, 31, 63, false},
                {11, 15, 15, 65, false}, {11, 21, 25, 65, false}, {11, 31, 31, 72, false},
                {12, 4, 8, 69, true}, {12, 9, 9, 77, true}, {12, 10, 11, 69, true}, {12, 14, 14, 70, true, "T"},
                {12, 15, 16, 69, true}, {12, 17, 17, 70, true, "T"}, {12, 18, 19, 69, true},
                {12, 20, 20, 70, true, "T"}, {12, 21, 26, 69, true}, {12, 27, 27, 80, true},
                {12, 28, 28, 83, true, "L"}, {12, 29, 29, 78, true, "L"}, {12, 30, 30, 70, true, "T"},
                {12, 31, 31, 69, true}, {12, 35, 37, 69, true}, {12, 38, 38, 82, true, "TR"},
                {12, 39, 39, 74, true, "T"},
                {13, 4, 4, 70, true, "TB"}, {13, 11, 11, 79, true}, {13, 14, 14, 77, true, "B"},
                {13, 20, 20, 74, true, "T"}, {13, 28, 28, 79, true}, {13, 32, 32, 77, true, "B"},
                {13, 35, 35, 70, true, "TB"}, {13, 38, 38, 79, true, "R"}, {13, 39, 39, 78, true},
                {14, 5, 5, 63, false}, {14, 11, 11, 79, true}, {14, 15, 17, 63, false}, {14, 20, 20, 78, true},
                {14, 28, 28, 79, true}, {14, 36, 36, 63, false}, {14, 39, 39, 78, true},
                {15, 5, 5, 72, false}, {15, 6, 6, 65, false}, {15, 11, 11, 79, true}, {15, 15, 17, 66, false},
                {15, 20, 20, 78, true}, {15, 28, 28, 79, true}, {15, 36, 36, 67, false}, {15, 39, 39, 78, true},
                {16, 2, 3, 69, true}, {16, 4, 4, 70, true, "T"}, {16, 5, 8, 69, true}, {16, 11, 11, 79, true},
                {16, 12, 12, 77, true, "L"}, {16, 13, 13, 69, true}, {16, 14, 14, 70, true, "T"},
                {16, 15, 16, 69, true}, {16, 20, 20, 77, true}, {16, 21, 27, 69, true}, {16, 28, 28, 80, true},
                {16, 29, 34, 69, true}, {16, 39, 39, 78, true},
                {17, 2, 2, 70, true, "TB"}, {17, 4, 4, 71, true, "TB"}, {17, 9, 9, 78, true},
                {17, 11, 11, 79, true}, {17, 17, 17, 77, true, "B"}, {17, 20, 20, 77, true, "B"},
                {17, 23, 23, 70, true, "TB"}, {17, 26, 26, 70, true, "TB"}, {17, 32, 32, 70, true, "TB"},
                {17, 35, 35, 77, true, "B"}, {17, 39, 39, 77, true, "B"},
                {18, 13, 13, 63, false}, {18, 21, 21, 63, false}, {18, 27, 27, 63, false},
                {19, 13, 13, 63, false}, {19, 21, 21, 68, false}, {19, 27, 27, 63, false},
                {20, 4, 5, 73, true, "T"}, {20, 6, 6, 70, true, "T"},
                {21, 4, 4, 74, true, "T"}, {21, 6, 6, 75, true, "T"},
                {22, 5, 5, 63, false}, {22, 8, 9, 63, false}, {23, 5, 5, 63, false},
                {24, 4, 4, 70, true, "TB"},
                {25, 2, 2, 70, true, "B"}, {25, 3, 5, 76, true}, {25, 6, 6, 77, true, "B"},
            }};
    // One entry for each of the 39 columns, read by the same index as anchos, so a new column
    // needs an entry in all three lists. Having this list filled is also what makes Pagina use
    // EscribirPublicada for the sheet.
    h.unidades = {2167, 1365, 1621, 2065, 802,  1945, 1143, 2440, 989,  972,  1621, 1348, 1604,
                  1774, 1245, 2082, 1689, 1314, 2577, 1843, 750,  665,  972,  614,  1706, 1297,
                  1075, 512,  512,  1024, 1570, 1774, 972,  1979, 2474, 938,  1757, 563,  938};
    // Listed because they do not follow from the pixels: of the two columns of 61 px, the fourth
    // has 45 points and the sixteenth 46.
    h.puntosColumna = {48, 30, 36, 45, 18, 43, 25, 54, 22, 21, 36, 30, 35, 39, 27, 46, 37, 29, 57, 41,
                       17, 15, 21, 14, 38, 29, 24, 11, 11, 23, 35, 39, 21, 44, 54, 21, 39, 12, 21};
    return h;
}

const Hoja* HojaDe(const QString& tipo)
{
    // Built once and not changed afterwards, so the pointers given out stay valid until the
    // program ends; Pagina and the cell maps depend on that.
    static const std::vector<Hoja> hojas = [] {
        std::vector<Hoja> v = {HojaDoble(), HojaLeche(), HojaCarne()};
        // The settings below go by position, so they hold only for this order: dual-purpose, milk,
        // meat.
        v[0].relleno = 0;
        v[0].puntos = 1208;
        // The column sum would give another figure: the 1336 px of this sheet make 1002 points by
        // Puntos, while the table is to say 1001.
        v[1].puntos = 1001;
        v[1].comentarios = true;
        v[2].puntos = 1032;
        v[2].tipoEnTabla = true;
        v[2].editablesNegros = true;
        return v;
    }();
    for (const Hoja& h : hojas)
        if (tipo == QLatin1StringView(h.tipo))
            return &h;
    // An unknown kind gives null, which the public functions turn into an empty answer.
    return nullptr;
}

// ---- The writer ------------------------------------------------------------

QString Escapar(const QString& t) { return t.toHtmlEscaped().replace(u'\'', u"&#39;"_s); }

// Three quarters of the pixels, rounded to the nearest whole point in integer arithmetic: 61 px is
// 185 / 4 = 46, and 50 px, exactly 37.5, goes up to 38.
int Puntos(int px) { return (px * 3 + 2) / 4; }

QString Entrada(const Caja& c, bool negro = false)
{
    // The attributes are put in single quotes, which is why Escapar also replaces the apostrophe
    // that toHtmlEscaped leaves alone. It does so after the escaping, so the new "&" is not
    // escaped again.
    QString valor = c.inicial.isEmpty() ? QString() : u" value='%1'"_s.arg(Escapar(c.inicial));
    // readonly only keeps the user from typing; the program can still set the value. The texts go
    // in with one arg call, so a "%" inside one of them is not taken for a placeholder.
    if (c.resultado)
        return u"<input type='text' name='%1' id='%1'%2 style='background-color:#DCDAD1;color:#000000;%3' readonly>"_s
            .arg(c.id, valor, c.ancho);
    return u"<input type='text' name='%1' id='%1'%2 style='%3%4'>"_s.arg(c.id, valor,
                                                                      negro ? u"color:#000000;"_s : QString(), c.ancho);
}

// The trees' box of a sheet whose editable inputs are black: its own look.
bool Arboles(const Caja& c) { return c.id == u"txtKgsCO2AnoArboles"_s; }

// The cell's opening attributes: the first of a row carries the height,
// those of the first row their column's width.
QString Atributos(int fila, int col, int span, const std::vector<int>& anchos, const QString& estilo)
{
    QString a = span > 1 ? u" colspan=%1"_s.arg(span) : QString();
    QString s = estilo;
    // The width is put in front first and the height after it, so a cell with both reads height,
    // width and then its own style. No box has its caption in row 1, so a width written here
    // belongs to a single column.
    if (fila == 1)
        s.prepend(u"width:%1pt;"_s.arg(Puntos(anchos[size_t(col - 1)])));
    if (col == 1) {
        a += u" height=19"_s;
        s.prepend(u"height:14.25pt;"_s);
    }
    return a + u"%1%2"_s.arg(fila == 1 ? u" width=%1"_s.arg(anchos[size_t(col - 1)]) : QString(),
                              s.isEmpty() ? QString() : u" style='%1'"_s.arg(s));
}

QString SinBordes(const char* lados)
{
    QString s;
    const char16_t* nombres[] = {u"top", u"right", u"bottom", u"left"};
    // Tests one letter at a time, so the order of the letters does not matter: "LB" gives bottom
    // and then left, and the empty text gives no style.
    for (int i = 0; i < 4; ++i)
        if (QByteArray(lados).contains("TRBL"[i]))
            s += u"border-%1:none;"_s.arg(QString::fromUtf16(nombres[i]));
    return s;
}

// What stands in each cell: a box's caption or value, or a run's cell.
struct MapaCeldas {
    // The keys are row and column, and a box is entered only under its first column. The pointers
    // lead into the sheet, so the maps must not outlive it.
    std::map<std::pair<int, int>, const Caja*> rotulos, valores;
    std::map<std::pair<int, int>, const Tramo*> tramos;
};

MapaCeldas Celdas(const Hoja& h)
{
    MapaCeldas m;
    for (const Caja& c : h.cajas) {
        m.rotulos[{c.fila, c.desde}] = &c;
        // The value stands in the row right under its caption and has the same span.
        m.valores[{c.fila + 1, c.desde}] = &c;
    }
    for (const Tramo& t : h.tramos)
        for (int col = t.desde; col <= t.hasta; ++col)
            m.tramos[{t.fila, col}] = &t;
    return m;
}

QStringList Escribir(const Hoja& h)
{
    const int columnas = int(h.anchos.size());
    // The width of the table in pixels is the sum of its columns, so it follows by itself when a
    // column changes; the width in points of HojaDe does not.
    int total = 0;
    for (int a : h.anchos)
        total += a;
    QStringList l;
    l << kRaiz << u"<head>"_s << u"<meta http-equiv=Content-Type content=\"text/html; charset=utf-8\">"_s;
    if (h.comentarios)
        l << kMetasExcel;
    l << Estilos();
    l << u"</head>"_s << u"<body>"_s;
    // The button and the two hidden fields stand before the table. hdnIdAnalisis starts empty and
    // is what the save reads to learn whether the page was stored before.
    l << u"<P><input type='button' value='Guardar' id='%1' name='%1'  style='top: 5mm;left: 5mm;position: absolute;' /></P>"_s
             .arg(h.boton)
      << u"<P><input type='hidden' value='' id='hdnIdAnalisis' name='hdnIdAnalisis' /></P>"_s
      << u"<P><input type='hidden' value='' id='hdnKgCO2Mt2' name='hdnKgCO2Mt2' /></P>"_s;
    l << kCondicional;
    if (h.comentarios)
        l << kComentarios;
    l << kDivision;
    l << u"<table border=0 cellpadding=%1 cellspacing=0 width=%2 style='border-collapse:"_s.arg(h.relleno).arg(total)
      << u"collapse;table-layout:fixed;width:%1pt'>"_s.arg(h.puntos ? h.puntos : Puntos(total));
    for (int a : h.anchos)
        l << u"<col width=%1 style='width:%2pt'>"_s.arg(a).arg(Puntos(a));

    const auto [rotulos, valores, tramos] = Celdas(h);

    for (int fila = 1; fila <= kFilas; ++fila) {
        l << u"<tr height=19 style='height:14.25pt'>"_s;
        // The column moves on inside the body, by the whole span after a box and by one after a
        // single cell.
        for (int col = 1; col <= columnas;) {
            if (const auto r = rotulos.find({fila, col}); r != rotulos.end()) {
                const Caja& c = *r->second;
                l << u"<td%1 class=%2>%3</td>"_s.arg(Atributos(fila, col, c.hasta - c.desde + 1, h.anchos, {}),
                                                      NombreClase(86), Escapar(c.rotulo));
                // Skips the columns the colspan covers; cells written for them would push the rest
                // of the row to the right.
                col = c.hasta + 1;
                continue;
            }
            // Boxes are looked up before the runs, so a run that touched the first cell of a box
            // would have no effect there.
            if (const auto v = valores.find({fila, col}); v != valores.end()) {
                const Caja& c = *v->second;
                // True for the inputs the user fills on the meat sheet, apart from the trees' box.
                // These get black text and go without the thin bottom border that the other value
                // cells receive.
                const bool propia = h.editablesNegros && !c.resultado && !Arboles(c);
                l << u"<td%1 class=%2>%3</td>"_s.arg(
                    Atributos(fila, col, c.hasta - c.desde + 1, h.anchos,
                              propia ? QString() : u"border-bottom-width: thin;"_s),
                    NombreClase(c.clase), Entrada(c, propia));
                col = c.hasta + 1;
                continue;
            }
            const auto t = tramos.find({fila, col});
            const Tramo* tramo = t == tramos.end() ? nullptr : t->second;
            const QString estilo = tramo ? SinBordes(tramo->sinBorde) : QString();
            // A cell that is neither box nor run gets class 15, which has no borders. Line cells
            // hold a non-breaking space, the others stay empty.
            l << u"<td%1 class=%2>%3</td>"_s.arg(Atributos(fila, col, 1, h.anchos, estilo),
                                                  NombreClase(tramo ? tramo->clase : 15),
                                                  tramo && tramo->linea ? u"&nbsp;"_s : QString());
            ++col;
        }
        l << u"</tr>"_s;
    }
    // The hidden row that holds the column widths.
    l << u"<![if supportMisalignedColumns]>"_s << u"<tr height=0 style='display:none'>"_s;
    for (int a : h.anchos)
        l << u"<td width=%1 style='width:%2pt'></td>"_s.arg(a).arg(Puntos(a));
    l << u"</tr>"_s << u"<![endif]>"_s;
    // The page carries its own kind in this field, with the same text that HojaDe compares.
    const QString tipo = u"<input name='TipoArbol' id='TipoArbol' type='hidden' value='%1' />"_s.arg(QString::fromLatin1(h.tipo));
    if (h.tipoEnTabla)
        l << tipo << u"</table>"_s;
    else
        l << u"</table>"_s << tipo;
    l << u"</div>"_s << u"</body>"_s << u"</html>"_s;
    return l;
}

// ---- The published sheet ---------------------------------------------------

// The number formats of the published classes.
const QString kGeneral = u"General"_s;
// Raw literals, so the backslashes reach the style sheet as they stand; the outer quotation marks
// are part of the text too.
const QString kUnDecimal = uR"("_-* \#\,\#\#0\.0_-\;\\-* \#\,\#\#0\.0_-\;_-* \0022-\0022??_-\;_-\@_-")"_s;
const QString kSinDecimales = uR"("_-* \#\,\#\#0_-\;\\-* \#\,\#\#0_-\;_-* \0022-\0022??_-\;_-\@_-")"_s;
const QString kDosDecimales = uR"("_-* \#\,\#\#0\.00_-\;\\-* \#\,\#\#0\.00_-\;_-* \0022-\0022??_-\;_-\@_-")"_s;
const QString kPorcentaje = u"0%"_s;
const QString kTresDecimales = uR"("0\.000")"_s;

// Returns a reference to one of the constants above, so nothing is copied. A class not named here
// gets the general format; a new class for figures with decimals needs a case of its own.
const QString& FormatoClase(int n)
{
    switch (n) {
    case 64: case 84: case 85: case 87:
        return kUnDecimal;
    case 65: case 72: case 81: case 88: case 89:
        return kSinDecimales;
    case 66: case 67: case 92: case 93:
        return kDosDecimales;
    case 68: case 91:
        return kPorcentaje;
    case 94:
        return kTresDecimales;
    default:
        return kGeneral;
    }
}

// Only the rules, without the style element, which EscribirPublicada opens and closes around them.
// They take the same class table as Estilos and add the number format and the other Office
// properties.
QStringList EstilosPublicados()
{
    QStringList l;
    for (const Clase& c : kClases) {
        l << u"."_s + NombreClase(c.numero);
        const QString relleno = c.sinRelleno ? u"0px"_s : u"1px"_s;
        l << u"{padding-top:%1;"_s.arg(relleno) << u"padding-right:%1;"_s.arg(relleno)
          << u"padding-left:%1;"_s.arg(relleno) << u"mso-ignore:padding;"_s << u"color:black;"_s
          << u"font-size:11.0pt;"_s << u"font-weight:400;"_s << u"font-style:normal;"_s
          << u"text-decoration:none;"_s << u"font-family:Calibri, sans-serif;"_s << u"mso-font-charset:0;"_s
          << u"mso-number-format:%1;"_s.arg(FormatoClase(c.numero))
          << (c.centrada ? u"text-align:center;"_s : u"text-align:general;"_s) << u"vertical-align:bottom;"_s;
        // Called without indentation, unlike in Estilos, because the published rules are written
        // without tabs.
        Bordes(l, c.bordes, {});
        if (c.rotulo)
            l << u"background:#D9E1F2;"_s << u"mso-pattern:black none;"_s;
        else
            l << u"mso-background-source:auto;"_s << u"mso-pattern:auto;"_s;
        l << u"white-space:nowrap;}"_s;
    }
    return l;
}

// A cell as the publisher wrote it: span, the row's height on the first
// cell, class, the column's width on the first row, then its style.
QString CeldaPublicada(const Hoja& h, int fila, int col, int span, int clase, const QString& estilo,
                       const QString& contenido)
{
    // The attributes are added in the fixed order colspan, height, class, width and style, which
    // is not that of Atributos. The value cell of txtKgCO2M2, in row 19 from column 1, reads
    // colspan=2 height=19 class=xl9417082 and then the style with its height and thin bottom
    // border.
    QString a = span > 1 ? u" colspan=%1"_s.arg(span) : QString();
    QStringList s;
    if (col == 1) {
        a += u" height=19"_s;
        s << u"height:14.25pt"_s;
    }
    a += u" class="_s + NombreClase(clase);
    if (fila == 1) {
        a += u" width=%1"_s.arg(h.anchos[size_t(col - 1)]);
        // Takes the listed points of the column instead of working them out from the pixels.
        s << u"width:%1pt"_s.arg(h.puntosColumna[size_t(col - 1)]);
    }
    QString estilos = s.join(u';');
    // The joined styles have no semicolon at the end, so one is put in only when something stands
    // before the cell's own style.
    if (!estilo.isEmpty())
        estilos += (estilos.isEmpty() ? QString() : u";"_s) + estilo;
    if (!estilos.isEmpty())
        a += u" style='%1'"_s.arg(estilos);
    return u"<td%1>%2</td>"_s.arg(a, contenido);
}

// Reads unidades and puntosColumna for each column, so it is only for a sheet that has both lists
// filled to the length of anchos.
QStringList EscribirPublicada(const Hoja& h)
{
    const int columnas = int(h.anchos.size());
    int total = 0;
    for (int a : h.anchos)
        total += a;
    QStringList l;
    // The page is written in UTF-8 and says so.
    l << kRaiz << u"<head>"_s << u"<meta http-equiv=Content-Type content=\"text/html;Charset=utf-8; \" > "_s
      << kMetasExcel << u"<style id=\"Libro2_17082_Styles\"><!--table"_s
      << u"{mso-displayed-decimal-separator:\"\\.\";"_s
      << u"mso-displayed-thousand-separator:\"\\,\";}"_s;
    l << EstilosPublicados();
    l << u"--></style>"_s << u"</head>"_s << u"<body>"_s;
    l << u"<P><input type='button' value='Guardar' id='%1' name='%1'  style='top: 5mm;left: 5mm;position: absolute;' /></P>"_s
             .arg(h.boton)
      << u"<P><input type='hidden' value='' id='hdnIdAnalisis' name='hdnIdAnalisis' /></P>"_s
      << u"<P><input type='hidden' value='' id='hdnKgCO2Mt2' name='hdnKgCO2Mt2' /></P>"_s;
    l << kCondicional << kComentarios << kDivision;
    // The points of the table are written without a fallback, so a sheet that comes this way needs
    // its puntos set.
    l << u"<table border=0 cellpadding=%1 cellspacing=0 width=%2 style='border-collapse:"_s.arg(h.relleno).arg(total)
      << u"collapse;table-layout:fixed;width:%1pt'>"_s.arg(h.puntos);
    // Equal neighbouring columns share one line.
    for (int col = 0; col < columnas;) {
        int span = 1;
        // Columns are joined only when pixels, units and points all agree. Columns 28 and 29 are
        // both 15, 512 and 11 and share a line; 9 and 10 are both 29 px wide but have 989 and 972
        // units, so each keeps its own.
        while (col + span < columnas && h.anchos[size_t(col + span)] == h.anchos[size_t(col)] &&
               h.unidades[size_t(col + span)] == h.unidades[size_t(col)] &&
               h.puntosColumna[size_t(col + span)] == h.puntosColumna[size_t(col)])
            ++span;
        l << u"<col width=%1%2 style='mso-width-source:userset;mso-width-alt:%3;width:%4pt'>"_s
                 .arg(h.anchos[size_t(col)])
                 .arg(span > 1 ? u" span=%1"_s.arg(span) : QString())
                 .arg(h.unidades[size_t(col)])
                 .arg(h.puntosColumna[size_t(col)]);
        // Goes past the columns just described; span is at least 1, so the loop always ends.
        col += span;
    }

    const auto [rotulos, valores, tramos] = Celdas(h);
    // The same walk as in Escribir: caption first, then value, then run or blank. A change to how
    // cells are found has to be made in both writers.
    for (int fila = 1; fila <= kFilas; ++fila) {
        l << u"<tr height=19 style='height:14.25pt'>"_s;
        for (int col = 1; col <= columnas;) {
            if (const auto r = rotulos.find({fila, col}); r != rotulos.end()) {
                const Caja& c = *r->second;
                l << CeldaPublicada(h, fila, col, c.hasta - c.desde + 1, 86, {}, Escapar(c.rotulo));
                col = c.hasta + 1;
                continue;
            }
            if (const auto v = valores.find({fila, col}); v != valores.end()) {
                const Caja& c = *v->second;
                // Here each value cell gets the thin bottom border and the inputs keep their
                // default colour, since the flag for black text is read only by Escribir.
                l << CeldaPublicada(h, fila, col, c.hasta - c.desde + 1, c.clase, u"border-bottom-width: thin;"_s,
                                    Entrada(c));
                col = c.hasta + 1;
                continue;
            }
            const auto t = tramos.find({fila, col});
            const Tramo* tramo = t == tramos.end() ? nullptr : t->second;
            l << CeldaPublicada(h, fila, col, 1, tramo ? tramo->clase : 15,
                                tramo ? SinBordes(tramo->sinBorde) : QString(),
                                tramo && tramo->linea ? u"&nbsp;"_s : QString());
            ++col;
        }
        l << u"</tr>"_s;
    }
    l << u"<![if supportMisalignedColumns]>"_s << u"<tr height=0 style='display:none'>"_s;
    // Unlike the col lines above, this row is not joined: it has one cell for each column.
    for (int col = 0; col < columnas; ++col)
        l << u"<td width=%1 style='width:%2pt'></td>"_s.arg(h.anchos[size_t(col)]).arg(h.puntosColumna[size_t(col)]);
    l << u"</tr>"_s << u"<![endif]>"_s << u"</table>"_s;
    l << u"<input name='TipoArbol' id='TipoArbol' type='hidden' value='%1' />"_s.arg(QString::fromLatin1(h.tipo));
    l << u"</div>"_s << u"</body>"_s << u"</html>"_s;
    return l;
}

}  // namespace

std::vector<Caja> Cajas(const QString& tipo)
{
    // The caller gets a copy of the boxes, so changing it does not touch the sheet that Pagina
    // writes from.
    const Hoja* h = HojaDe(tipo);
    return h ? h->cajas : std::vector<Caja>();
}

QString Boton(const QString& tipo)
{
    // The id handed out here is the same one the writers put on the button, so both stay in step
    // when it changes.
    const Hoja* h = HojaDe(tipo);
    return h ? h->boton : QString();
}

QStringList Pagina(const QString& tipo)
{
    // The sheets are fixed text: each is written once and handed out shared.
    static const std::vector<std::pair<const Hoja*, QStringList>> paginas = [] {
        std::vector<std::pair<const Hoja*, QStringList>> v;
        // Each name must be one that HojaDe knows, because the pointer it returns is used at once.
        for (const char* t : {HuellaCO2::kDobleProposito, HuellaCO2::kLeche, HuellaCO2::kCarne}) {
            const Hoja* h = HojaDe(QString::fromLatin1(t));
            // A sheet with column units is written in the published form, the others in the plain
            // one.
            v.emplace_back(h, h->unidades.empty() ? Escribir(*h) : EscribirPublicada(*h));
        }
        return v;
    }();
    const Hoja* h = HojaDe(tipo);
    for (const auto& [hoja, lineas] : paginas)
        if (hoja == h && h)
            return lineas;
    return {};
}

}  // namespace PaginasHuellaCO2
