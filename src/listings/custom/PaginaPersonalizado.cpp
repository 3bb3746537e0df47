/*
 * Turns the work table Personalizado into one HTML page, with a separate table for each group of
 * rows. The requested levels and ordering fields are first reduced to columns the table really
 * has, then become the sort keys of a single query. The rows are read once in that order, and a
 * change in the level values closes one HTML table and opens the next. This depends on the column
 * layout: the animal first, then the levels in the order of `grupos`, then the listed columns.
 */
#include "listings/custom/PaginaPersonalizado.h"

#include "core/db/Connection.h"
#include "listings/pages/MarcoListado.h"
#include "listings/pages/PaginaListado.h"

using namespace Qt::StringLiterals;

namespace basListados::inline personalizados {

namespace {

const QString kFin = u"\r\n"_s;

// Column names cannot be bound as parameters, so they are quoted before they enter the ORDER BY
// text.
QString entre(const QString& nombre) { return db::quoteIdentifier(nombre); }

// `desde` skips the animal and the levels, which appear in the row's id and the group heading
// instead.
QString cabeceraTabla(const QStringList& columnas, int desde)
{
    QString h = u"<TABLE class='sortable' border='1' cellspacing='0'>"_s + kFin + u"<TR>"_s;
    for (int i = desde; i < columnas.size(); ++i)
        h += u"<TH>"_s + EscaparHtml(columnas[i]) + u"</TH>"_s;
    return h + u"</TR>"_s + kFin;
}

}  // namespace

QString PaginaPersonalizado(db::Connection& c, const QStringList& grupos, const QStringList& orden)
{
    const QStringList columnas = c.columnNames(u"Personalizado"_s);
    // Only names the table has sort and group; a level is one of the first
    // columns after the animal, as the builder lays them out.
    QStringList niveles, claves;
    // A repeated level is dropped because the size of `niveles` later decides where the listed
    // columns begin; counting one twice would hide a listed column.
    for (const QString& g : grupos)
        if (columnas.contains(g) && !niveles.contains(g))
            niveles << g;
    // Levels go before the ordering fields so that the rows of a group arrive together; otherwise
    // one group would be split over several tables.
    for (const QString& n : std::as_const(niveles))
        claves << entre(n);
    for (const QString& o : orden)
        if (columnas.contains(o))
            claves << entre(o);

    const QDate actualizacion = FechaActualizacion(c, u"Animales"_s);
    QString h = Encabezado(c, actualizacion, true, QString());
    h += u"<H2>Listado personalizado</H2>"_s + kFin;
    QStringList linea;
    if (!niveles.isEmpty())
        linea << u"Agrupado por "_s + EscaparHtml(niveles.join(u", "_s));
    QStringList ordenadas;
    for (const QString& o : orden)
        if (columnas.contains(o))
            ordenadas << o;
    if (!ordenadas.isEmpty())
        linea << u"Ordenado por "_s + EscaparHtml(ordenadas.join(u", "_s));
    for (const QString& l : std::as_const(linea))
        h += u"<H3>"_s + l + u"</H3>"_s + kFin;

    // With two levels, column 0 is the animal, 1 and 2 are the levels, and the listed columns
    // start at 3.
    const int primera = 1 + int(niveles.size());
    db::Statement st = c.prepare(u"SELECT * FROM Personalizado"_s
                                 + (claves.isEmpty() ? QString() : u" ORDER BY "_s + claves.join(u", "_s)));
    QStringList grupoActual;
    bool tablaAbierta = false;
    while (st.next()) {
        QStringList grupo;
        for (int i = 1; i < primera; ++i)
            grupo << st.value(i).toString();
        // Without levels `grupo` is an empty list for each row, so only the first row opens a
        // table. Values are compared as text, so a null and an empty string count as the same
        // group.
        if (!tablaAbierta || grupo != grupoActual) {
            if (tablaAbierta)
                h += u"</TABLE>"_s + kFin;
            QStringList partes;
            for (int i = 0; i < grupo.size(); ++i)
                partes << EscaparHtml(niveles[i]) + u": "_s + EscaparHtml(grupo[i]);
            if (!partes.isEmpty())
                h += u"<H4>"_s + partes.join(u" &mdash; "_s) + u"</H4>"_s + kFin;
            h += cabeceraTabla(columnas, primera);
            tablaAbierta = true;
            grupoActual = grupo;
        }
        h += u"<TR id='Animal"_s + EscaparHtml(st.value(0).toString()) + u"'>"_s;
        for (int i = primera; i < columnas.size(); ++i)
            h += u"<TD><NOBR>"_s + EscaparHtml(st.value(i).toString()) + u"</NOBR></TD>"_s;
        h += u"</TR>"_s + kFin;
    }
    // With no rows the loop opened nothing; the header row is still written, and the closing tag
    // below has a table to close.
    if (!tablaAbierta)
        h += cabeceraTabla(columnas, primera);
    h += u"</TABLE>"_s + kFin + u"</BODY>"_s + kFin + u"</HTML>"_s + kFin;
    return h;
}

bool EscribirPaginaPersonalizado(db::Connection& c, const QStringList& grupos, const QStringList& orden, QString* error)
{
    // The page is complete before EscribirPagina is called, so a query that throws does so before
    // any writing starts.
    return EscribirPagina(RutaInforme(), PaginaPersonalizado(c, grupos, orden), error);
}

}  // namespace basListados::personalizados
