/*
 * Writes the milk tables of a report, by period, by calving number and for milk sales, appending
 * HTML lines to a list the caller owns. Each public function opens the table with its heading,
 * adds the header rows and then the indicator lines; the shared footer closes it. The two
 * production tables use the same body and differ in their columns, while the sales table has its
 * own list of labels. Columns asked for beyond those the indicator table holds get no cell and are
 * reported under the name of the calling routine.
 */
#include "reports/PaginaLeche.h"

#include "core/ParametrosInforme.h"
#include "reports/AvisoInforme.h"
#include "reports/FormatoInforme.h"
#include "reports/TablaIndicadores.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace PaginaLeche {

namespace {

// One indicator line of the page: its id number, label, row and decimals
// ("#." 0, "#.#" 1).
struct Linea {
    // Becomes the id of the HTML row and also decides, through the range of a Bloque, under which
    // title the line appears.
    int id;
    const char16_t* etiqueta;
    // Row in the indicator table, a different numbering from id; in this list it is id + 150.
    int fila;
    int decimales;
};

// Only DiasLeche changes the output: the title row of that block carries a chart image in each
// column.
enum class Seccion { Vigentes, DiasLeche, Terminadas };

struct Bloque {
    const char16_t* titulo;
    Seccion seccion;
    // Both ends are included. A line whose id falls in no range is not printed, and one that falls
    // in two is printed twice.
    int desde, hasta;  // Fila ids
};

constexpr Linea kLineasLeche[] = {
    {1, u"Inventario Hembras ", 151, 0},
    {2, u"No. hembras en ordeño", 152, 0},
    {3, u"% hembras en producción", 153, 1},
    {4, u"Días en producción", 154, 0},
    {5, u"Prod. prom. Hembra/día", 155, 1},
    {6, u"Producción día", 156, 0},
    {7, u"Prod. total", 157, 0},
    {8, u"1er día", 158, 1},
    {9, u"30 días", 159, 1},
    {10, u"60 días", 160, 1},
    {11, u"90 días", 161, 1},
    {12, u"120 días", 162, 1},
    {13, u"150 días", 163, 1},
    {14, u"180 días", 164, 1},
    {15, u"210 días", 165, 1},
    {16, u"240 días", 166, 1},
    {17, u"270 días", 167, 1},
    {18, u"305 días", 168, 1},
    {19, u"Lactancias", 169, 0},
    {20, u"Duración lactancias", 170, 0},
    {21, u"Días secos", 171, 0},
    {22, u"Litros lactancia", 172, 0},
    {23, u"Litros/Hembra/día", 173, 1},
};

constexpr Bloque kBloquesLeche[] = {
    {u"Lactancias vigentes", Seccion::Vigentes, 1, 7},
    {u"Prod. por días de lactancia (lts.)", Seccion::DiasLeche, 8, 18},
    {u"Lactancias terminadas", Seccion::Terminadas, 19, 23},
};

// The position of a label fixes its row: the first is row 175 and the last, the 24th, is row 198.
// Inserting a label in the middle shifts all the later ones to other rows.
constexpr const char16_t* kEtiquetasMercado[] = {
    u"Precio Base",
    u"Volumen en Litros",
    u"Bonificación por Volumen",
    u"% Proteina",
    u"Bonificación por Proteinas",
    u"% Grasa",
    u"Bonificación por Grasa",
    u"Sólidos Totales",
    u"Bonificación por Sólidos Totales",
    u"UFC (Unidades Formadoras de Colonia)",
    u"Bonificación por UFC",
    u"CCSS (Células Somáticas)",
    u"Bonificación por CCSS",
    u"MUN",
    u"Bonificación por MUN",
    u"Temperatura",
    u"Bonificación por Temperatura",
    u"Frecuencia de Recolección",
    u"Bonificación por Frecuencia de Recolección",
    u"Bonificación por Otras",
    u"Litros de cuota",
    u"Precio de Cuota",
    u"Precio Total",
    u"Promedio de Venta Por Litro",
};

QString texto(const char16_t* t) { return QString::fromUtf16(t); }

// The width of one column: 65 % shared by n.
QString ancho(int n) { return FormatoInforme::TextoNumero(65.0 / double(n)); }

// The id serves as the visible label of the first cell too. That cell takes 25 % of the width, and
// the titles share the other 65 % evenly, 16.25 each for four.
void cabecera(QStringList& l, const QString& id, const QStringList& titulos)
{
    l << u"<TR ID='%1'>"_s.arg(id) << u"<TH  width='25%'>%1</TH>"_s.arg(id);
    const QString w = ancho(int(titulos.size()));
    for (const QString& t : titulos)
        l << u"<TH  width='"_s + w + u"%'>"_s + t + u"</TH>"_s;
    l << u"</TR>"_s;
}

// The two rows of period dates ("MMM-dd-yyyy") of `n` columns, column k
// the period that ends k − 1 periods after the oldest. Column k is the
// period counted back from the number of columns asked, so that past 12 the
// twelve columns the run filled keep their own dates; a column past the
// table's `columnas` has no date to show and is put to the trap `trampa`,
// once when the page stores the dates, once in each row.
void cabeceraPeriodos(QStringList& l, int n, int columnas, const ParametrosInforme& e, const QString& trampa)
{
    // With 14 columns asked and 12 in the table, columns 14 and 13 are reported twice each here
    // and once more in each of the two rows below, eight notices in all.
    for (int k = n; k > columnas; --k) {
        AvisoInforme::FechaSinColumna(trampa);
        AvisoInforme::FechaSinColumna(trampa);
    }
    // The width divides by the number of columns, so it is not computed when there are none.
    const QString w = n > 0 ? ancho(n) : QString();
    for (const auto& [id, fin] : {std::pair{u"Desde"_s, false}, std::pair{u"Hasta"_s, true}}) {
        l << u"<TR ID='%1'>"_s.arg(id) << u"<TH  width='25%'>%1</TH>"_s.arg(id);
        for (int k = 1; k <= n; ++k) {
            if (k > columnas) {
                AvisoInforme::FechaSinColumna(trampa);
                continue;
            }
            // The offset counts back from the newest period: with 6 periods asked, column 1 is 5
            // periods back and column 6 is 0 back.
            const QDate fecha = fin ? e.FinPeriodo(e.NumeroPeriodos - k) : e.InicioPeriodo(e.NumeroPeriodos - k);
            l << u"<TH  width='"_s + w + u"%'>"_s + FormatoInforme::FechaMesDia(fecha) + u"</TH>"_s;
        }
        l << u"</TR>"_s;
    }
}

void espaciador(QStringList& l, bool doble = false)
{
    l << u"<TR>"_s << (doble ? u"<TD><BR><BR></TD>"_s : u"<TD><BR></TD>"_s) << u"</TR>"_s;
}

// Expects celda as a complete cell with its tags. The image cells get the ids LecheMes1, LecheMes2
// and so on, which stay unique only while a single block of the page asks for them.
void filaTitulo(QStringList& l, const QString& celda, int n, bool graficos = false)
{
    l << u"<TR>"_s << celda;
    for (int k = 1; k <= n; ++k)
        l << (graficos ? u"<TD name='LecheMes' id='LecheMes%1'><img src='res/Grafico.jpg' "
                         u"onmouseover=\"style.cursor='hand'\"></TD>"_s.arg(k)
                       : u"<TD>&nbsp;</TD>"_s);
    l << u"</TR>"_s;
}

// `n` value cells; one of a column past the table's is put to `trampa`.
void lineaIndicador(QStringList& l, const TablaIndicadores& t, int n, const QString& trampa, int id,
                    const QString& etiqueta, int fila, int decimales)
{
    // The id is filled in before the label is joined on, so a percent sign in a label such as "%
    // Grasa" is never taken for a placeholder.
    l << u"<TR class='Normal' id='Fila%1' onmouseover=\"style.cursor='hand'; style.color='brown'\" "
         u"onmouseout=\"style.color='black'\">"_s.arg(id)
      << u"<TD class='Elem'>&nbsp;&nbsp;"_s + etiqueta + u"</TD>"_s;
    // The table is asked only for columns 1 to columnas(). A column past that writes no cell, so
    // the row comes out shorter than n.
    for (int k = 1; k <= n; ++k) {
        if (k > t.columnas())
            AvisoInforme::CeldaSinColumna(trampa);
        else
            l << u"<TD>"_s + FormatoInforme::Patron(t.celda(fila, k), decimales) + u"</TD>"_s;
    }
    l << u"</TR>"_s;
}

// Closes the table that the public functions open right after their heading.
void pie(QStringList& l) { l << u"</TABLE>"_s << u"<HR color='white'>"_s; }

// The milk table's body, after its header rows, `n` columns wide.
void cuerpoLeche(QStringList& l, const TablaIndicadores& t, int n, const QString& trampa)
{
    espaciador(l, true);
    filaTitulo(l, u"<TD class='Tit1'>PRODUCCION LECHE (litros)</TD>"_s, n);
    l << u"<TR></TR>"_s;
    espaciador(l);
    // Puts the spacer between blocks only; the first one already has the spacer above.
    bool primero = true;
    for (const Bloque& b : kBloquesLeche) {
        if (!primero)
            espaciador(l);
        primero = false;
        filaTitulo(l, u"<TD class='Tit2'>&nbsp;"_s + texto(b.titulo) + u"</TD>"_s, n, b.seccion == Seccion::DiasLeche);
        // The whole list is scanned for each block, so lines keep the order of the list and not
        // that of the range.
        for (const Linea& x : kLineasLeche)
            if (x.id >= b.desde && x.id <= b.hasta)
                lineaIndicador(l, t, n, trampa, x.id, texto(x.etiqueta), x.fila, x.decimales);
    }
    pie(l);
}

}  // namespace

void PorTiempo(const TablaIndicadores& t, const ParametrosInforme& e, QStringList& l)
{
    l << u"<H2>Producción de Leche por tiempo</H2>"_s << u"<TABLE width='90%'>"_s;
    const QString trampa = u"ImprimirProduccionPorTiempo"_s;
    AvisoInforme::SinColumnas(e.NumeroPeriodos, trampa);
    // The wider of the two counts is used, so that periods asked for beyond the table are visited
    // and reported instead of being dropped silently.
    const int n = std::max(t.columnas(), e.NumeroPeriodos);
    cabeceraPeriodos(l, n, t.columnas(), e, trampa);
    cuerpoLeche(l, t, n, trampa);
}

void PorParto(const TablaIndicadores& t, const ParametrosInforme& e, QStringList& l)
{
    l << u"<H2>Producción de Leche por parto</H2>"_s << u"<TABLE width='90%'>"_s;
    AvisoInforme::SinColumnas(e.NumeroPeriodos, u"ImprimirProduccionLechePorParto"_s);
    QStringList partos;
    // Columns are named by calving number: starting at 2 with three columns gives 2, 3 and 4. Only
    // the columns of the table are used here, so no cell is reported as lacking one.
    for (int k = 1; k <= t.columnas(); ++k)
        partos << QString::number(e.PartoDesde + k - 1);
    cabecera(l, u"Desde"_s, partos);
    cuerpoLeche(l, t, t.columnas(), u"ImprimirProduccionLechePorParto"_s);
}

void MercadoLeche(const TablaIndicadores& t, const ParametrosInforme& e, QStringList& l)
{
    const QString trampa = u"ImprimirProduccionPorTiempoMercadoLeche"_s;
    const int n = std::max(t.columnas(), e.NumeroPeriodos);
    l << u"<H2>Venta de Leche por Tiempo</H2>"_s << u"<TABLE width='90%'>"_s;
    AvisoInforme::SinColumnas(e.NumeroPeriodos, trampa);
    cabeceraPeriodos(l, n, t.columnas(), e, trampa);
    espaciador(l, true);
    filaTitulo(l, u"<TD class='Tit1'>MERCADO DE LECHE</TD>"_s, n);
    l << u"<TR></TR>"_s;
    espaciador(l);
    filaTitulo(l, u"<TD class='Tit2'>Valores</TD>"_s, n);
    int fila = 175;
    for (const char16_t* etiqueta : kEtiquetasMercado) {
        // Subtracting 150 gives the HTML rows the ids 25 to 48, which continue the numbering of
        // the milk lines and do not meet their 1 to 23. All these values are formatted with one
        // decimal.
        lineaIndicador(l, t, n, trampa, fila - 150, texto(etiqueta), fila, 1);
        ++fila;
    }
    pie(l);
}

}  // namespace PaginaLeche
