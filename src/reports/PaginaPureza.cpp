/*
 * Builds the HTML table frame of a breed-purity page line by line in a list owned by the caller. A
 * page calls Encabezado first, which reads the breed names and opens the table, then adds body
 * rows in display order; the closing table tag is left to the caller. Rows are appended at once
 * and never revisited, so call order is page order. The column count taken at construction fixes
 * the width of the body rows.
 */
#include "reports/PaginaPureza.h"

#include "core/AtraparErrores.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "listings/pages/PaginaListado.h"
#include "reports/FormatoInforme.h"
#include "reports/TablaIndicadores.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// Both references are kept, not copied, so the columns and the line list must outlive this object.
PaginaPureza::PaginaPureza(const ColumnasPureza& columnas, QStringList& lineas)
    : m_columnas(columnas), m_l(lineas), m_c(columnas.columnas())
{
}

namespace {

// The breed's escaped name, empty when Razas has no such row.
QString nombreRaza(db::Connection& c, qint32 id, bool* hallado)
{
    db::Statement st = c.prepare(u"SELECT Nombre FROM Razas WHERE IDRaza = ?"_s);
    st.bind(1, id);
    *hallado = st.next();
    return *hallado ? basListados::EscaparHtml(st.value(0).toString()) : QString();
}

// " cruzada con " and the secondary names, by IDRaza.
QString secundarias(db::Connection& c, const ColumnasPureza& columnas)
{
    // Works on a sorted copy because std::unique drops only adjacent repeats: 7, 3, 7 becomes 3,
    // 7, and each breed is read and named once.
    std::vector<qint32> ids = columnas.secundarias();
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    QString texto;
    int fila = 0;
    bool hallado = false;
    for (qint32 id : ids) {
        const QString n = nombreRaza(c, id, &hallado);
        // An id without a row in Razas is skipped before the counter moves, so separators depend
        // on the names found, not on the ids.
        if (!hallado)
            continue;
        ++fila;
        // Four names give " cruzada con A, B, C y D"; three give " cruzada con A, B, C", with no "
        // y ".
        texto += (fila == 1 ? u" cruzada con "_s : fila == 4 ? u" y "_s : u", "_s) + n;
    }
    return texto;
}

}  // namespace

QString PaginaPureza::TituloRazas(db::Connection& c, const ColumnasPureza& columnas)
{
    bool hallado = false;
    return nombreRaza(c, columnas.razaPrincipal(), &hallado) + secundarias(c, columnas);
}

bool PaginaPureza::Encabezado(db::Connection& c, const QString& cabecera, const QString& procedimiento)
{
    // One read, as a step of the writer's trap when it has one; false when
    // the handler says to leave.
    auto paso = [&](const auto& leer) {
        if (procedimiento.isEmpty()) {
            leer();
            return true;
        }
        // Also true when the handler goes on past a failed read; the name then keeps its initial
        // empty text.
        return AtraparErrores(procedimiento, u"basInformes"_s, leer).siguio();
    };
    QString principal, otras;
    bool hallado = false;
    if (!paso([&] { principal = nombreRaza(c, m_columnas.razaPrincipal(), &hallado); }))
        return false;
    // Both reads come before the first append, so leaving at either one adds no line to the page.
    if (!m_columnas.secundarias().empty() && !paso([&] { otras = secundarias(c, m_columnas); }))
        return false;
    m_l << u"<H2>"_s + cabecera + principal + otras + u"</H2>"_s;
    m_l << u"<TABLE id='MyTable' width='100%'>"_s;
    m_l << u"<TR id='Desde'>"_s << u"<TH  width='35%'>% de Raza "_s + principal + u"</TH>"_s;
    // The intervals, then the pure-breed cell, which stands even with no
    // interval.
    const int n = std::max(m_columnas.intervalos(), 0);
    // With 3 intervals this writes columns 1 to 4, the fourth being the pure breed; a negative
    // count was raised to 0 and still gives one.
    for (int col = 1; col <= n + 1; ++col)
        m_l << u"<TH  width='%1%'>%2</TH>"_s.arg(m_columnas.AnchoDesde(), m_columnas.Desde(col));
    m_l << u"</TR>"_s;
    m_l << u"<TR id='Hasta'>"_s << u"<TH  width='35%'>&nbsp;</TH>"_s;
    for (int col = 1; col <= n + 1; ++col)
        m_l << u"<TH  width='%1%'>%2</TH>"_s.arg(m_columnas.AnchoHasta(), m_columnas.Hasta(col));
    m_l << u"</TR>"_s;
    return true;
}

void PaginaPureza::Espaciador(const QString& celda) { m_l << u"<TR>"_s << celda << u"</TR>"_s; }

void PaginaPureza::Titulo(const QString& celda, int extra)
{
    m_l << u"<TR>"_s << celda;
    for (int j = 0; j < m_c + extra; ++j)
        m_l << u"<TD>&nbsp;</TD>"_s;
    m_l << u"</TR>"_s;
}

void PaginaPureza::Seccion(const QString& texto) { Titulo(u"<TD class='Tit1'>"_s + texto + u"</TD>"_s); }

void PaginaPureza::Subseccion(const QString& texto)
{
    Titulo(u"<TD class='Tit2'>&nbsp;"_s + texto + u"</TD>"_s);
}

void PaginaPureza::TituloGrafico(const QString& celda, const QString& clave)
{
    m_l << u"<TR>"_s << celda;
    // Ids count from 1 to match the value columns: key LecheMes in column 2 gives name LecheMes
    // and id LecheMes2.
    for (int j = 1; j <= m_c; ++j)
        m_l << u"<TD name='%1' id='%1%2'><img src='res/Grafico.jpg' onmouseover=\"style.cursor='hand'\"></TD>"_s.arg(
            clave, QString::number(j));
    m_l << u"</TR>"_s;
}

void PaginaPureza::Vacia() { m_l << u"<TR></TR>"_s; }

void PaginaPureza::Valor(const TablaIndicadores& tabla, int pagina, const QString& rotulo, int numero, int decimales,
                         double factor)
{
    m_l << u"<TR class='Normal' id='Fila%1' onmouseover=\"style.cursor='hand'; style.color='brown'\" "
           u"onmouseout=\"style.color='black'\">"_s.arg(pagina);
    m_l << u"<TD class='Elem'>&nbsp;&nbsp;"_s + rotulo + u"</TD>"_s;
    // A row or column outside the table yields an empty cell instead of an out-of-range read, so
    // the row keeps its full width.
    const bool enTabla = numero >= tabla.primeraFila() && numero <= tabla.ultimaFila();
    for (int j = 1; j <= m_c; ++j) {
        QVariant v = enTabla && j <= tabla.columnas() ? tabla.celda(numero, j) : QVariant();
        if (!v.isNull() && factor != 1.0)
            v = v.toDouble() * factor;
        m_l << u"<TD>"_s + FormatoInforme::Patron(v, decimales) + u"</TD>"_s;
    }
    m_l << u"</TR>"_s;
}

void PaginaPureza::Linea(const QString& texto) { m_l << texto; }
