/*
 * Turns already computed report figures into two HTML pages, the general report and the one by
 * activity. Each helper appends its lines to a shared QStringList, so the order of the calls is
 * the order of the page, and a helper may leave a tag open for the next one to fill or close. The
 * page functions join the lines with CR LF, and the writing functions hand the finished text to
 * basListados. Items are grouped by runs of equal concepto, so the lists must arrive with a
 * concept's items together.
 */
#include "economy/PaginaEconomia.h"

#include "core/AppPaths.h"
#include "core/db/SqlFunctions.h"
#include "listings/pages/PaginaListado.h"

#include <QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace PaginaEconomia {

namespace {

using InformeEconomico::Celdas;
using InformeEconomico::kMeses;
using InformeEconomico::kTotal;
using InformeEconomico::Rubro;

// Completes an onmouseover= attribute that the caller has just written, adds onmouseout and closes
// the tag. An id or other attribute therefore has to come before it.
const QString kRaton = u"\"style.cursor='hand'; style.color='brown'\" onmouseout=\"style.color='black'\">"_s;

QString esc(const QString& t)
{
    return basListados::EscaparHtml(t);
}

QString celda(double valor)
{
    // The mask has no decimals: only the shown text is rounded, and the caller's value keeps its
    // fraction.
    return u"<TD align='right'>"_s + db::formatNumber(valor, u"###,###,###,##0") + u"</TD>"_s;
}

QString nombreMes(int mes)
{
    // Only the month of the date is shown; the first is a valid day in each month, so mes need
    // only be 1 to 12.
    return db::formatDateTime(QDate(2000, mes, 1), QTime(), u"mmmm");
}

// One line per month head, January first.
void cabeceraMeses(QStringList& l)
{
    for (int m = 1; m <= kMeses; ++m)
        l << u"<TH>"_s + nombreMes(m) + u"</TH>"_s;
}

void celdasFila(QStringList& l, const Celdas& c)
{
    // Runs through kTotal itself, so the stored total is the last cell. It lines up with the heads
    // of cabeceraMeses plus Total only while kTotal directly follows the last month.
    for (int i = 0; i <= kTotal; ++i)
        l << celda(c[i]);
}

// A subtotal or total row: its months as they are, its total the whole
// number carried month by month, each step rounded half to even, so two
// months of 0.5 show 1 and 1 and a total of 0.
void celdasTotales(QStringList& l, const Celdas& c, int meses)
{
    double corrido = 0;
    for (int i = 0; i < meses; ++i) {
        l << celda(c[i]);
        // c[kTotal] is not read here. Three months of 0.4 carry 0, 0 and 0, where one rounding of
        // the sum 1.2 would show 1, so moving the rounding out of the loop changes the printed
        // totals.
        corrido = std::nearbyint(corrido + c[i]);
    }
    l << celda(corrido);
}

void filaEspacio(QStringList& l)
{
    l << u"<TR height='20'>"_s << u"<TD></TD>"_s << u"</TR>"_s;
}

// The expense or income table: items by concept, a subtotal row and a
// spacing row per concept, then the total row.
void seccion(QStringList& l, const std::vector<Rubro>& rubros, const Celdas& total, bool ingresos)
{
    const QString tipo = ingresos ? u"INGRESOS"_s : u"EGRESOS"_s;
    // Only the expense table's heading row carries the Encabezado id, so the id occurs once on the
    // page that holds both tables.
    l << u"<H2>"_s + tipo + u"</H2>"_s << u"<TABLE border='1' width='100%'>"_s
      << (ingresos ? u"<TR>"_s : u"<TR id='Economia General-Encabezado'>"_s) << u"<TH>Concepto</TH>"_s
      << u"<TH>Rubro</TH>"_s;
    cabeceraMeses(l);
    l << u"<TH>Total</TH>"_s << u"</TR>"_s;

    for (size_t i = 0; i < rubros.size();) {
        // The items from i to fin - 1 share a concept. fin ends past i, since the item at i
        // matches itself, so the outer loop moves on. A concept that came back later in the list
        // would get a second block and subtotal.
        size_t fin = i;
        while (fin < rubros.size() && rubros[fin].concepto == rubros[i].concepto)
            ++fin;
        const QString concepto = esc(rubros[i].nombreConcepto);
        Celdas subtotal{};
        for (size_t k = i; k < fin; ++k) {
            const Rubro& r = rubros[k];
            l << u"<TR id='Economia General-"_s + concepto + u'-' + esc(r.nombre) + u'-' + esc(r.actividad)
                     + u"' onmouseover="_s + kRaton;
            // Only the first row of the run holds the concept cell, spanning the others: three
            // items give rowspan=3, and the next two rows start at the item cell.
            if (k == i)
                l << u"<TD rowspan="_s + QString::number(fin - i) + u'>' + concepto + u"</TD>"_s;
            l << u"<TD>"_s + esc(r.nombre) + u" ("_s + esc(r.actividad) + u")</TD>"_s;
            celdasFila(l, r.valores);
            l << u"</TR>"_s;
            // Adds the unrounded values, so the subtotal's months are rounded only when shown. The
            // kTotal entry is summed too, but celdasTotales works out its own.
            for (int m = 0; m <= kTotal; ++m)
                subtotal[m] += r.valores[m];
        }
        l << u"<TR id='Economia General-"_s + tipo + u'-' + concepto + u"' onmouseover="_s + kRaton
          << u"<TD></TD>"_s << u"<TH>Total</TH>"_s;
        celdasTotales(l, subtotal, kMeses);
        l << u"</TR>"_s;
        filaEspacio(l);
        i = fin;
    }
    // With no items the table still has its heading and total rows, without this spacing.
    if (!rubros.empty())
        filaEspacio(l);
    l << u"<TR id='Economia General-TOTAL "_s + tipo + u"' onmouseover="_s + kRaton
      << (ingresos ? u"<TH  Colspan=2>TOTAL INGRESOS</TH>"_s : u"<TH Colspan=2>TOTAL EGRESOS</TH>"_s);
    celdasTotales(l, total, kMeses);
    l << u"</TR>"_s << u"</TABLE>"_s;
    if (!ingresos)
        l << u"<BR>"_s << u"<BR>"_s << u"<BR>"_s << u"<BR>"_s;
}

void tresBR(QStringList& l)
{
    l << u"<BR>"_s << u"<BR>"_s << u"<BR>"_s;
}

void inventarios(QStringList& l, const InformeEconomico::Informe& inf)
{
    tresBR(l);
    l << u"<H2>INVENTARIOS</H2>"_s << u"<TABLE border='1' width='100%'>"_s << u"<TR>"_s << u"<TD></TD>"_s;
    cabeceraMeses(l);
    l << u"<TH>Total</TH>"_s << u"</TR>"_s;
    l << u"<TR id='Economia General-INVENTARIO INICIAL' onmouseover="_s + kRaton << u"<TH>Inventario Inicial</TH>"_s;
    celdasFila(l, inf.inventarioInicial);
    l << u"</TR>"_s;
    l << u"<TR id='Economia General-INVENTARIO FINAL' onmouseover="_s + kRaton << u"<TH>Inventario Final</TH>"_s;
    // Written out instead of calling celdasFila, because each month's tooltip tells from
    // valorRegistrado whether a value by age was recorded. The total cell has no tooltip.
    for (int m = 0; m < kMeses; ++m)
        l << u"<TD title='"_s
                 + (inf.valorRegistrado[m] ? u"Por edad."_s : u"No se ha registrado valor por edad."_s)
                 + u" ' align='right'>"_s + db::formatNumber(inf.inventarioFinal[m], u"###,###,###,##0")
                 + u"</TD>"_s;
    l << celda(inf.inventarioFinal[kTotal]) << u"</TR>"_s << u"</TABLE>"_s;
}

void margenes(QStringList& l, const InformeEconomico::Informe& inf)
{
    tresBR(l);
    l << u"<H2>MARGENES</H2>"_s << u"<TABLE border='1' width='100%'>"_s << u"<TR>"_s << u"<TD></TD>"_s;
    cabeceraMeses(l);
    l << u"<TH>Total</TH>"_s << u"</TR>"_s;
    // The rows refer to the cells inside inf and are used only within this call, so the figures
    // are not copied. Their totals are the stored kTotal values, not carried as in celdasTotales.
    const struct {
        QString id, cabecera;
        const Celdas& celdas;
    } filas[] = {
        {u"MARGEN BRUTO"_s,
         u"<TH  title='Resulta de tomar los ingresos menos los costos variables más el inventario final menos el inventario inicial'>BRUTO</TH>"_s,
         inf.bruto},
        {u"MARGEN NETO"_s,
         u"<TH  title='Resulta de tomar el margen bruto y restar los costos fijos asignables.'>NETO</TH>"_s, inf.neto},
        {u"P y G"_s, u"<TH  title='Resulta de tomar el margen neto y restar los costos fijos.'>P y G</TH>"_s,
         inf.perdidasGanancias},
    };
    for (const auto& f : filas) {
        l << u"<TR id='Economia General-"_s + f.id + u"' onmouseover="_s + kRaton << f.cabecera;
        celdasFila(l, f.celdas);
        l << u"</TR>"_s;
    }
    l << u"</TABLE>"_s;
}

// The months of the report by activity, January to the projection's month.
void cabeceraMesesHasta(QStringList& l, int meses)
{
    for (int m = 1; m <= meses; ++m)
        l << u"<TH>"_s + nombreMes(m) + u"</TH>"_s;
}

void celdasMeses(QStringList& l, const Celdas& c, int meses, bool conTotal)
{
    // meses must not exceed kMeses, or the loop would run past the months. The total is the stored
    // one even when fewer months are shown.
    for (int i = 0; i < meses; ++i)
        l << celda(c[i]);
    if (conTotal)
        l << celda(c[kTotal]);
}

void cuatroBR(QStringList& l)
{
    l << u"<BR>"_s << u"<BR>"_s << u"<BR>"_s << u"<BR>"_s;
}

// An activity's expense or income table: no row ids, one spacing row
// before the total row.
void seccionActividad(QStringList& l, const std::vector<Rubro>& rubros, const Celdas& total, int meses,
                      bool ingresos)
{
    const QString tipo = ingresos ? u"INGRESOS"_s : u"EGRESOS"_s;
    l << u"<H2>"_s + tipo + u"</H2>"_s;
    // Returns before a table tag is opened, so the message stands alone; the four breaks are the
    // same that end a full table.
    if (rubros.empty()) {
        l << (ingresos ? u"<P>No hay ingresos asociados a esta actividad. Verifique el PUC.</P>"_s
                       : u"<P>No hay egresos asociados a esta actividad. Verifique el PUC.</P>"_s);
        cuatroBR(l);
        return;
    }
    l << u"<TABLE border='1' width='100%'>"_s << u"<TR>"_s << u"<TH>Concepto</TH>"_s << u"<TH>Rubro</TH>"_s;
    cabeceraMesesHasta(l, meses);
    l << u"<TH>Total</TH>"_s << u"</TR>"_s;
    for (size_t i = 0; i < rubros.size();) {
        size_t fin = i;
        while (fin < rubros.size() && rubros[fin].concepto == rubros[i].concepto)
            ++fin;
        // Sums all entries, though celdasTotales prints and carries only the first meses: with
        // meses at 3, the subtotal row has three month cells and a total made from those three.
        Celdas subtotal{};
        for (size_t k = i; k < fin; ++k) {
            const Rubro& r = rubros[k];
            l << u"<TR>"_s;
            if (k == i)
                l << u"<TD rowspan="_s + QString::number(fin - i) + u'>' + esc(r.nombreConcepto) + u"</TD>"_s;
            l << u"<TD>"_s + esc(r.nombre) + u"</TD>"_s;
            celdasMeses(l, r.valores, meses, true);
            l << u"</TR>"_s;
            for (int m = 0; m <= kTotal; ++m)
                subtotal[m] += r.valores[m];
        }
        l << u"<TR>"_s << u"<TD></TD>"_s << u"<TH>Total</TH>"_s;
        celdasTotales(l, subtotal, meses);
        l << u"</TR>"_s;
        filaEspacio(l);
        i = fin;
    }
    l << u"<TR>"_s << (ingresos ? u"<TH  Colspan=2>TOTAL INGRESOS</TH>"_s : u"<TH Colspan=2>TOTAL EGRESOS</TH>"_s);
    celdasTotales(l, total, meses);
    l << u"</TR>"_s << u"</TABLE>"_s;
    cuatroBR(l);
}

void bloqueActividad(QStringList& l, const InformeEconomico::BloqueActividad& b, int meses)
{
    const InformeEconomico::Informe& inf = b.informe;
    l << u"<H1 align='center'>"_s + esc(b.actividad.nombre) + u"</H1>"_s;
    seccionActividad(l, inf.egresos, inf.totalEgresos, meses, false);
    seccionActividad(l, inf.ingresos, inf.totalIngresos, meses, true);

    l << u"<H2>INVENTARIOS</H2>"_s << u"<TABLE border='1' width='100%'>"_s << u"<TR>"_s << u"<TD></TD>"_s;
    cabeceraMesesHasta(l, meses);
    l << u"<TH>Total</TH>"_s << u"</TR>"_s;
    l << u"<TR>"_s << u"<TH>InventarioInicial</TH>"_s;
    celdasMeses(l, inf.inventarioInicial, meses, true);
    l << u"</TR>"_s << u"<TR>"_s << u"<TH>InventarioFinal</TH>"_s;
    celdasMeses(l, inf.inventarioFinal, meses, true);
    l << u"</TR>"_s << u"</TABLE>"_s;
    tresBR(l);

    l << u"<H2>MARGENES</H2>"_s << u"<TABLE border='1' width='100%'>"_s << u"<TR>"_s << u"<TD></TD>"_s;
    cabeceraMesesHasta(l, meses);
    // No Total head here, matching the false passed to celdasMeses below; change both together or
    // the columns shift.
    l << u"</TR>"_s;
    const std::pair<QString, const Celdas*> filas[] = {
        {u"<TH  title='Resulta de tomar los ingresos menos los costos variables más el inventario final menos el inventario inicial'>BRUTO</TH>"_s,
         &inf.bruto},
        {u"<TH  title='Resulta de tomar el margen bruto y restar los costos fijos asignables.'>NETO</TH>"_s, &inf.neto},
        {u"<TH  title='Resulta de tomar el margen neto y restar los costos fijos.'>P y G</TH>"_s,
         &inf.perdidasGanancias},
    };
    for (const auto& [cabecera, celdas] : filas) {
        l << u"<TR>"_s << cabecera;
        celdasMeses(l, *celdas, meses, false);
        l << u"</TR>"_s;
    }
    l << u"</TABLE>"_s;
    tresBR(l);
    for (int i = 0; i < 6; ++i)
        l << u"<BR>"_s;
}

}  // namespace

QString PorActividad(const InformeEconomico::Periodo& p, const std::vector<InformeEconomico::BloqueActividad>& bloques)
{
    QStringList l;
    l << u"<HTML>"_s << u"<HEAD>"_s << u"<meta charset='utf-8'>"_s
      << u"<TITLE>Informe económico</TITLE><LINK rel='stylesheet' href='styles/Estilos.css' type='text/css'>"_s
      << u"</HEAD>"_s << u"<BODY>"_s
      << u"<P><B>Fecha de Inicio:</B>"_s + basListados::FechaEncabezado(p.inicio()) + u"</P>"_s
      << u"<P><B>Fecha de Corte:</B>"_s + basListados::FechaEncabezado(p.proyeccion) + u"</P>"_s;
    tresBR(l);
    // Each block gets the period's own month count, so the tables of all activities have the same
    // month columns. An empty list leaves a page with only its title and dates.
    for (const auto& b : bloques)
        bloqueActividad(l, b, p.numeroMeses);
    l << u"</BODY>"_s << u"</HTML>"_s;
    // join puts CR LF only between lines, so the last line end is added separately.
    return l.join(u"\r\n"_s) + u"\r\n"_s;
}

QString General(const InformeEconomico::Informe& inf)
{
    QStringList l;
    l << u"<HTML>"_s << u"<HEAD>"_s << u"<meta charset='utf-8'>"_s << u"<TITLE>Informe económico</TITLE>"_s
      << u"<LINK rel='stylesheet' href='styles/Estilos.css' type='text/css'>"_s << u"</HEAD>"_s << u"<BODY>"_s
      << u"<b>Informe Económico Veskarol</B>"_s
      << u"<P><B>Fecha de Inicio:</B>"_s + basListados::FechaEncabezado(inf.periodo.inicio()) + u"</P>"_s
      << u"<P><B>Fecha de Corte:</B>"_s + basListados::FechaEncabezado(inf.periodo.proyeccion) + u"</P>"_s;
    tresBR(l);
    seccion(l, inf.egresos, inf.totalEgresos, false);
    seccion(l, inf.ingresos, inf.totalIngresos, true);
    inventarios(l, inf);
    margenes(l, inf);
    l << u"</BODY>"_s << u"</HTML>"_s;
    return l.join(u"\r\n"_s) + u"\r\n"_s;
}

QString RutaEconomia()
{
    return AppPaths::programFolder() + u"/Economia.htm"_s;
}

bool EscribirGeneral(const InformeEconomico::Informe& inf, const QString& ruta, QString* error)
{
    // The page is built whole in memory before EscribirPagina is called.
    return basListados::EscribirPagina(ruta, General(inf), error);
}

bool EscribirPorActividad(const InformeEconomico::Periodo& p,
                          const std::vector<InformeEconomico::BloqueActividad>& bloques, const QString& ruta,
                          QString* error)
{
    return basListados::EscribirPagina(ruta, PorActividad(p, bloques), error);
}

}  // namespace PaginaEconomia
