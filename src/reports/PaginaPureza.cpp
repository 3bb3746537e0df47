#include "reports/PaginaPureza.h"

#include "core/db/Connection.h"
#include "listings/pages/PaginaListado.h"
#include "reports/FormatoInforme.h"
#include "reports/TablaIndicadores.h"

#include <algorithm>

using namespace Qt::StringLiterals;

PaginaPureza::PaginaPureza(const ColumnasPureza& columnas, QStringList& lineas)
    : m_columnas(columnas), m_l(lineas), m_c(columnas.columnas())
{
}

QString PaginaPureza::TituloRazas(db::Connection& c, const ColumnasPureza& columnas)
{
    auto nombre = [&c](qint32 id, bool* hallado) {
        db::Statement st = c.prepare(u"SELECT Nombre FROM Razas WHERE IDRaza = ?"_s);
        st.bind(1, id);
        *hallado = st.next();
        return *hallado ? basListados::EscaparHtml(st.value(0).toString()) : QString();
    };
    bool hallado = false;
    QString titulo = nombre(columnas.razaPrincipal(), &hallado);
    std::vector<qint32> secundarias = columnas.secundarias();
    std::sort(secundarias.begin(), secundarias.end());
    secundarias.erase(std::unique(secundarias.begin(), secundarias.end()), secundarias.end());
    int fila = 0;
    for (qint32 id : secundarias) {
        const QString n = nombre(id, &hallado);
        if (!hallado)
            continue;
        ++fila;
        titulo += (fila == 1 ? u" cruzada con "_s : fila == 4 ? u" y "_s : u", "_s) + n;
    }
    return titulo;
}

void PaginaPureza::Encabezado(db::Connection& c, const QString& cabecera)
{
    QString principal;
    {
        db::Statement st = c.prepare(u"SELECT Nombre FROM Razas WHERE IDRaza = ?"_s);
        st.bind(1, m_columnas.razaPrincipal());
        if (st.next())
            principal = basListados::EscaparHtml(st.value(0).toString());
    }
    m_l << u"<H2>"_s + cabecera + TituloRazas(c, m_columnas) + u"</H2>"_s;
    m_l << u"<TABLE id='MyTable' width='100%'>"_s;
    m_l << u"<TR id='Desde'>"_s << u"<TH  width='35%'>% de Raza "_s + principal + u"</TH>"_s;
    // The intervals, then the pure-breed cell, which stands even with no
    // interval.
    const int n = std::max(m_columnas.intervalos(), 0);
    for (int col = 1; col <= n + 1; ++col)
        m_l << u"<TH  width='%1%'>%2</TH>"_s.arg(m_columnas.AnchoDesde(), m_columnas.Desde(col));
    m_l << u"</TR>"_s;
    m_l << u"<TR id='Hasta'>"_s << u"<TH  width='35%'>&nbsp;</TH>"_s;
    for (int col = 1; col <= n + 1; ++col)
        m_l << u"<TH  width='%1%'>%2</TH>"_s.arg(m_columnas.AnchoHasta(), m_columnas.Hasta(col));
    m_l << u"</TR>"_s;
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
