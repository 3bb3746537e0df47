#include "reports/PaginasPureza.h"

#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "listings/PaginaListado.h"
#include "reports/ColumnasPureza.h"
#include "reports/FormatoInforme.h"
#include "reports/IndicadoresCarne.h"
#include "reports/TablaIndicadores.h"

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace PaginasPureza {

namespace {

// The rows of one page as it writes them.
class Cuerpo {
public:
    Cuerpo(const TablaIndicadores& t, int primeraFila) : m_tabla(t), m_columnas(t.columnas()), m_base(primeraFila) {}

    void espacio(const QString& celda) { m_l << u"<TR>"_s << celda << u"</TR>"_s; }
    void vacia() { m_l << u"<TR></TR>"_s; }
    void titulo(const QString& celda, int rellenos)
    {
        m_l << u"<TR>"_s << celda;
        for (int k = 0; k < rellenos; ++k)
            m_l << u"<TD>&nbsp;</TD>"_s;
        m_l << u"</TR>"_s;
    }
    // A title row whose fillers are chart icons, `inicio` + column + `fin`.
    void grafico(const QString& celda, const QString& inicio, const QString& fin)
    {
        m_l << u"<TR>"_s << celda;
        for (int k = 1; k <= m_columnas; ++k)
            m_l << inicio + QString::number(k) + u"'><img src='res/Grafico.jpg' "_s + fin + u"></TD>"_s;
        m_l << u"</TR>"_s;
    }
    // Page row `fila` shows the indicator row m_base + fila - 1.
    void dato(int fila, const QString& etiqueta, int decimales)
    {
        m_l << u"<TR class='Normal' id='Fila%1' onmouseover=\"style.cursor='hand'; style.color='brown'\" "
               u"onmouseout=\"style.color='black'\">"_s.arg(fila);
        m_l << u"<TD class='Elem'>&nbsp;&nbsp;"_s + etiqueta + u"</TD>"_s;
        for (int k = 1; k <= m_columnas; ++k)
            m_l << u"<TD>"_s + FormatoInforme::Patron(m_tabla.celda(m_base + fila - 1, k), decimales) + u"</TD>"_s;
        m_l << u"</TR>"_s;
    }
    int columnas() const { return m_columnas; }
    QStringList& lineas() { return m_l; }

private:
    const TablaIndicadores& m_tabla;
    int m_columnas;
    int m_base;
    QStringList m_l;
};

// The title and the purity bounds of the columns.
QStringList Marco(db::Connection& c, const ParametrosInforme& e, const QString& encabezado, int)
{
    const ColumnasPureza columnas = ColumnasPureza::DesdeEstado(e);
    std::map<qint32, QString> nombres;
    {
        db::Statement st = c.prepare(u"SELECT IDRaza, Nombre FROM Razas"_s);
        while (st.next())
            nombres.emplace(st.value(0).toInt(), basListados::EscaparHtml(st.value(1).toString()));
    }
    const auto principal = nombres.find(columnas.razaPrincipal());
    const QString nombre = principal == nombres.end() ? QString() : principal->second;
    QString titulo = nombre;
    std::vector<qint32> secundarias = columnas.secundarias();
    std::sort(secundarias.begin(), secundarias.end());
    int k = 0;
    for (qint32 id : secundarias)
        if (const auto it = nombres.find(id); it != nombres.end())
            titulo += (++k == 1 ? u" cruzada con "_s : k == 4 ? u" y "_s : u", "_s) + it->second;
    QStringList l;
    l << encabezado + titulo + u"</H2>"_s << u"<TABLE id='MyTable' width='100%'>"_s;
    l << u"<TR id='Desde'>"_s << u"<TH  width='35%'>% de Raza "_s + nombre + u"</TH>"_s;
    for (int col = 1; col <= columnas.columnas(); ++col)
        l << u"<TH  width='%1%'>%2</TH>"_s.arg(columnas.AnchoDesde(), columnas.Desde(col));
    l << u"</TR>"_s << u"<TR id='Hasta'>"_s << u"<TH  width='35%'>&nbsp;</TH>"_s;
    for (int col = 1; col <= columnas.columnas(); ++col)
        l << u"<TH  width='%1%'>%2</TH>"_s.arg(columnas.AnchoHasta(), columnas.Hasta(col));
    l << u"</TR>"_s;
    return l;
}

const QString kIconoPasar = u"onmouseover=\"style.cursor='hand'\""_s;
const QString kIconoClic = u"onclick=\"style.cursor='hand'\""_s;

}  // namespace

QStringList Leche(db::Connection& c, const TablaIndicadores& t, const ParametrosInforme& e)
{
    Cuerpo p(t, 151);
    const int cols = p.columnas();
    // The first two title rows carry one filler more than the columns.
    p.espacio(u"<TD><BR><BR></TD>"_s);
    p.titulo(u"<TD class='Tit1'>PRODUCCION LECHE (litros)</TD>"_s, cols + 1);
    p.vacia();
    p.espacio(u"<TD><BR></TD>"_s);
    p.titulo(u"<TD class='Tit2'>&nbsp;Lactancias vigentes</TD>"_s, cols + 1);
    const std::pair<const char16_t*, int> vigentes[] = {
        {u"Inventario hembras", 0},     {u"No. hembras en ordeño", 0}, {u"% hembras en producción", 1},
        {u"Días en producción", 0},     {u"Prod. Prom. Hembra/día", 1}, {u"Producción día", 0},
        {u"Prod. total", 0}};
    int fila = 1;
    for (const auto& [etiqueta, decimales] : vigentes)
        p.dato(fila++, QString::fromUtf16(etiqueta), decimales);
    p.espacio(u"<TD><BR><TD>"_s);
    p.grafico(u"<TD class='Tit2'>&nbsp;Prod. por días de lactancia (lts.)</TD>"_s,
              u"<TD name='LecheMes' id='LecheMes"_s, kIconoPasar);
    p.dato(fila++, u"1er día"_s, 1);
    for (int d : {30, 60, 90, 120, 150, 180, 210, 240, 270, 305})
        p.dato(fila++, u"%1 días"_s.arg(d), 1);
    p.espacio(u"<TD><BR></TD>"_s);
    p.titulo(u"<TD class='Tit2'>&nbsp;Lactancias terminadas</TD>"_s, cols);
    const std::pair<const char16_t*, int> terminadas[] = {
        {u"Lactancias", 0},       {u"Duración lactancias", 0}, {u"Días secos", 0},
        {u"Litros lactancia", 0}, {u"Litros/hembra/día", 1},   {u"Leche en 305 días", 0}};
    for (const auto& [etiqueta, decimales] : terminadas)
        p.dato(fila++, QString::fromUtf16(etiqueta), decimales);
    p.espacio(u"<TD><BR><BR><TD>"_s);
    p.lineas() << u"</TABLE>"_s << u"<HR color='white'>"_s;
    return Marco(c, e, u"<H2>Producción por Raza "_s, cols) + p.lineas();
}

QStringList Carne(db::Connection& c, const TablaIndicadores& t, const ParametrosInforme& e)
{
    Cuerpo p(t, 151);
    const int cols = p.columnas();
    auto curva = [&](int& fila, bool hembra) {
        p.grafico(u"<TD class='Tit2'>Curva de crecimiento</TD>"_s,
                  hembra ? u"<TD Name='PesoMesHembra' id='PesoMesHembra"_s : u"<TD name='PesoMesMacho' id='PesoMesMacho"_s,
                  hembra ? kIconoPasar : kIconoClic);
        p.dato(fila++, u"Nacimiento"_s, 0);
        p.dato(fila++, u"1 mes"_s, 0);
        for (int k = 2; k < IndicadoresCarne::kCubetas; ++k)
            p.dato(fila++, u"%1 meses"_s.arg(k <= 12 ? k : 2 * (k - 6)), 0);
    };
    int fila = 25;
    p.espacio(u"<TD><BR><BR></TD>"_s);
    p.titulo(u"<TD class='Tit1'>PRODUCCION CARNE</TD>"_s, cols);
    p.vacia();
    p.espacio(u"<TD><BR><TD>"_s);
    p.titulo(u"<TD class='Tit2'>Peso hembra (kgs)</TD>"_s, cols);
    p.dato(fila++, u"Edad destete"_s, 0);
    p.dato(fila++, u"Peso destete"_s, 0);
    curva(fila, true);
    p.espacio(u"<TD><BR><TD>"_s);
    p.titulo(u"<TD class='Tit2'>&nbsp;Peso macho (kgs)</TD>"_s, cols);
    p.dato(fila++, u"Edad destete"_s, 0);
    p.dato(fila++, u"Peso destete"_s, 0);
    curva(fila, false);
    p.espacio(u"<TD><BR><TD>"_s);
    p.titulo(u"<TD class='Tit2'>&nbsp;Total kilos</TD>"_s, cols);
    const QString clases[] = {u"Hembras lactantes"_s,        u"Machos lactantes"_s,       u"Hembras crecimiento I"_s,
                              u"Machos crecimiento I"_s,     u"Hembras crecimiento II"_s, u"Machos crecimiento II"_s,
                              u"Hembras en edad de aptas"_s, u"Machos de ceba"_s,         u"Hemb.Adult."_s,
                              u"Reproductores"_s};
    for (const QString& clase : clases)
        p.dato(fila++, clase, 0);
    p.dato(fila++, u"Kg. totales"_s, 0);
    p.espacio(u"<TD><BR></TD>"_s);
    p.titulo(u"<TD class='Tit2'>&nbsp;Peso salida</TD>"_s, cols);
    for (const QString& clase : clases)
        p.dato(fila++, clase, 0);
    p.dato(fila++, u"Kgs Total"_s, 0);
    p.lineas() << u"</TABLE>"_s << u"<HR color='white'>"_s;
    return Marco(c, e, u"<H2>Producción por Raza "_s, cols) + p.lineas();
}

}  // namespace PaginasPureza
