/*
 * Lists income or expense movements as an HTML page and saves it. Leer builds one query from the
 * filter, Pagina turns the rows into text without touching the database, and Escribir joins the
 * two or starts from rows already read. Ruta gives a file path for the filter's kind, but the
 * caller passes the path to write.
 */
#include "economy/ListadoEconomia.h"

#include "core/AppPaths.h"
#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"
#include "listings/pages/PaginaListado.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace ListadoEconomia {

namespace {

QString esc(const QString& t)
{
    return basListados::EscaparHtml(t);
}

QString numero(double v)
{
    return db::formatNumber(v, u"###,###,###,##0");
}

// Only the first ten characters count, so 2024-05-15 14:30:00 gives 15 May 2024; a null gives an
// invalid date.
QDate dia(const QVariant& v)
{
    return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
}

}  // namespace

std::vector<Movimiento> Leer(db::Connection& c, const Filtro& f)
{
    QString sql = u"SELECT e.Fecha, la.Descripcion, lr.Descripcion, e.Detalle, e.Valor FROM Economia e "
                  "LEFT JOIN ListaActividades la ON la.IDActividad = e.IDActividad "
                  "LEFT JOIN ListaRubros lr ON lr.IDRubro = e.IDRubro "
                  "WHERE la.IDActividad IS NOT NULL AND (la.Activo IS NULL OR la.Activo <> 0) "
                  "AND e.Fecha >= ? AND e.Fecha < ? AND (e.Ingreso <> 0) = ?"_s;
    // The cut-off day counts, whatever its time; a movement of no kind is
    // neither income nor expense.
    QVariantList p{f.inicio, f.corte.addDays(1), f.ingresos() ? 1 : 0};
    // Each optional condition adds its text and its bound value together, because the placeholders
    // are filled by position: activity must come before item in both.
    if (!f.actividad.isEmpty()) {
        sql += u" AND la.Descripcion = ?"_s;
        p << f.actividad;
    }
    if (!f.rubro.isEmpty()) {
        sql += u" AND lr.Descripcion = ?"_s;
        p << f.rubro;
    }
    sql += u" ORDER BY e.Fecha"_s;
    db::Statement st = c.prepare(sql);
    st.bindAll(p);
    std::vector<Movimiento> filas;
    while (st.next())
        filas.push_back({dia(st.value(0)), st.value(1).toString(), st.value(2).toString(), st.value(3).toString(),
                         st.value(4)});
    return filas;
}

QString Pagina(const Filtro& f, const std::vector<Movimiento>& filas)
{
    const QString tipo = esc(f.tipo);
    QStringList l;
    // The style sheet's path is relative, so a browser looks for it from the folder the page is
    // saved in.
    l << u"<HTML>"_s << u"<HEAD>"_s << u"<meta charset='utf-8'>"_s
      << u"<TITLE>"_s + tipo + u"</TITLE><LINK rel='stylesheet' href='styles/Estilos.css' type='text/css'>"_s
      << u"</HEAD>"_s << u"<BODY>"_s << u"<H2>"_s + tipo + u"</H2>"_s
      << u"<P><B>Fecha de Inicio:</B>"_s + basListados::FechaEncabezado(f.inicio) + u"</P>"_s
      << u"<P><B>Fecha de Corte:</B>"_s + basListados::FechaEncabezado(f.corte) + u"</P>"_s << u"<BR>"_s
      << u"<BR>"_s << u"<BR>"_s << u"<TABLE border='1' width='100%'>"_s << u"<TR>"_s << u"<TH>Fecha</TH>"_s
      << u"<TH>Actividad</TH>"_s << u"<TH>Concepto</TH>"_s << u"<TH>Detalle</TH>"_s << u"<TH>Valor</TH>"_s
      << u"</TR>"_s;
    double total = 0;
    for (const Movimiento& m : filas) {
        l << u"<TR>"_s << u"<TD>"_s + basListados::FechaEncabezado(m.fecha) + u"&nbsp;</TD>"_s
          << u"<TD>"_s + esc(m.actividad) + u"&nbsp;</TD>"_s << u"<TD>"_s + esc(m.rubro) + u"&nbsp;</TD>"_s
          << u"<TD>"_s + esc(m.detalle) + u"&nbsp;</TD>"_s
          << u"<TD align='right'>"_s + (m.valor.isNull() ? QString() : numero(m.valor.toDouble())) + u"</TD>"_s
          << u"</TR>"_s;
        // The sum takes the stored amounts, not the printed ones: three rows of 0.4 each show 0
        // while the total shows 1.
        total += m.valor.isNull() ? 0.0 : m.valor.toDouble();
    }
    l << u"<TR>"_s << u"<TD></TD>"_s << u"<TD></TD>"_s << u"<TD></TD>"_s << u"<TH>Total</TH>"_s
      << u"<TD align='right'>"_s + numero(total) + u"</TD>"_s << u"</TR>"_s << u"</TABLE>"_s << u"</BODY>"_s
      << u"</HTML>"_s;
    // The join puts line ends only between the lines, so the last line gets its own here.
    return l.join(u"\r\n"_s) + u"\r\n"_s;
}

QString Ruta(const Filtro& f)
{
    // The file is named by the kind the program knows, never by free text.
    return AppPaths::programFolder() + (f.ingresos() ? u"/Ingresos.htm"_s : u"/Egresos.htm"_s);
}

bool Escribir(db::Connection& c, const Filtro& f, const QString& ruta, QString* error)
{
    // Reading comes first, so a failed read throws before the file at ruta is touched.
    return Escribir(f, Leer(c, f), ruta, error);
}

bool Escribir(const Filtro& f, const std::vector<Movimiento>& filas, const QString& ruta, QString* error)
{
    return basListados::EscribirPagina(ruta, Pagina(f, filas), error);
}

}  // namespace ListadoEconomia
