#include "reports/PoblacionPorParto.h"

#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "reports/ColumnasPorParto.h"
#include "reports/ContadoresDias.h"
#include "reports/FormatoInforme.h"
#include "reports/CorridaInforme.h"

#include <QElapsedTimer>

using namespace Qt::StringLiterals;

namespace PoblacionPorParto {

TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, const Progreso& progreso,
                          PoblacionPorTiempo::Medidas* medidas)
{
    QElapsedTimer reloj;
    reloj.start();
    auto etapa = [&](const QString& nombre) {
        if (medidas)
            medidas->etapas.emplace_back(nombre, double(reloj.nsecsElapsed()) / 1e9);
        reloj.restart();
    };
    ContadoresDias::CargarEdadesCategorias(*c, e);
    ColumnasPorParto columnas(c, e);
    const PoblacionPorTiempo::Clasificador clasificador(columnas.motor(), e);
    TablaIndicadores tabla(1, kFilas, e.NumeroPeriodos);
    etapa(u"lectura y selección"_s);
    columnas.Recorrer(
        [&](const ColumnasPorParto::Columna& col) {
            clasificador.Columna(tabla, col.columna, col.inicio, col.fin, col.seleccion);
        },
        progreso);
    etapa(u"columnas y tablas de trabajo"_s);
    if (medidas)
        medidas->filasLeidas = columnas.filasLeidas();
    return tabla;
}

QStringList Pagina(const TablaIndicadores& tabla, const ParametrosInforme& e)
{
    const int n = tabla.columnas();
    QStringList l;
    l << u"<H2>Población de Animales por Parto</H2>"_s << u"<TABLE id='MyTable' width='100%'>"_s << u"<TR id='Desde'>"_s
      << u"<TH  width='35%'>N° de Parto</TH>"_s;
    const QString ancho = FormatoInforme::TextoNumero(65.0 / double(n + 3));
    for (int j = 1; j <= n; ++j)
        l << u"<TH  width='%1%'>%2</TH>"_s.arg(ancho).arg(e.PartoDesde + j - 1);
    l << u"</TR>"_s;
    using PoblacionPorTiempo::Linea;
    for (const Linea& x : PoblacionPorTiempo::Disposicion(true)) {
        switch (x.tipo) {
        case Linea::Titulo1:
        case Linea::Titulo2:
            l << u"<TR>"_s << u"<TD class='%1'>%2</TD>"_s.arg(QString::fromUtf16(x.clase), QString::fromUtf16(x.texto));
            for (int j = 0; j < n; ++j)
                l << u"<TD>&nbsp;</TD>"_s;
            l << u"</TR>"_s;
            break;
        case Linea::Vacia:
            l << u"<TR></TR>"_s;
            break;
        case Linea::Separador:
            l << u"<TR><TD>&nbsp;</TD></TR>"_s;
            break;
        case Linea::Dato: {
            l << u"<TR class='Normal' id='Fila%1' onmouseover=\"style.cursor='hand'; style.color='brown'\" "
                 u"onmouseout=\"style.color='black'\">"_s.arg(x.fila);
            l << u"<TD class='%1'>%2</TD>"_s.arg(QString::fromUtf16(x.clase), QString::fromUtf16(x.texto));
            const int decimales = x.fila == 19 ? 2 : 1;
            for (int j = 1; j <= n; ++j)
                l << u"<TD>"_s + FormatoInforme::Patron(tabla.celda(x.fila, j), decimales) + u"</TD>"_s;
            l << u"</TR>"_s;
            break;
        }
        }
    }
    l << u"</TABLE>"_s << u"<HR color='White'>"_s;
    return l;
}

TablaIndicadores Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                         const Progreso& progreso, PoblacionPorTiempo::Medidas* medidas)
{
    return CorridaInforme::Generar(PoblacionPorParto::Calcular, PoblacionPorParto::Pagina, c, e, cuerpo, progreso,
                                   medidas);
}

}  // namespace PoblacionPorParto
