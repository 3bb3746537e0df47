/*
 * Supplies the lists of the dashboard settings and loads or saves one indicator's chart. Loading
 * and saving share the pending colour bands, rows not yet tied to a chart: Cargar deletes them,
 * and Guardar ties them to the chart it has just stored. A Cargar between editing the bands and
 * saving therefore loses them. Limits travel as text and become numbers only in Guardar, through
 * LeerLimite.
 */
#include "basDashboard.h"

#include "indicators/CColorRango.h"
#include "indicators/CConfiguracionChart.h"
#include "indicators/CIndicador.h"
#include "indicators/IndicadoresTablero.h"

#include "core/AtraparErrores.h"
#include "core/FarmHandles.h"
#include "core/LectorNumero.h"
#include "core/db/Connection.h"

using namespace Qt::StringLiterals;

namespace basDashboard {

namespace {

// Expects the id in column 0 and the text in column 1. A third column is optional and ticks the
// entry when it is not zero, so -1 counts as ticked; two-column queries leave marcado false.
std::vector<Elemento> lista(const QString& sql)
{
    std::vector<Elemento> r;
    db::Statement st = FarmHandles::farmConnection()->prepare(sql);
    while (st.next())
        r.push_back({st.int64(0), st.text(1), st.columnCount() > 2 && st.int64(2) != 0});
    return r;
}

}  // namespace

std::vector<Elemento> Indicadores()
{
    // The indicator list is spliced in as SQL text, so it must be ready to stand between the
    // parentheses of IN.
    return lista(u"SELECT DISTINCT IDListaIndicadorMultifinca, Descripcion FROM ListaIndicadorMultifinca "
                 "WHERE IDListaIndicadorMultifinca IN ("_s
                 + IndicadoresTablero::ObtenerIndicadoresDashboard() + u") ORDER BY Descripcion"_s);
}

std::vector<Elemento> Temas()
{
    return lista(u"SELECT IDChartTema, Nombre FROM ChartTema ORDER BY Nombre"_s);
}

std::vector<Elemento> Colores()
{
    return lista(u"SELECT IDColor, Nombre FROM Color ORDER BY Nombre"_s);
}

std::vector<Elemento> IndicadoresConfigurados()
{
    // The inner join leaves out indicators without a chart, and a null Activo reads as 0. DISTINCT
    // covers all three columns, so an indicator with charts of differing Activo would appear
    // twice.
    return lista(u"SELECT DISTINCT a.IDListaIndicadorMultifinca, a.Descripcion, COALESCE(b.Activo, 0) "
                 "FROM ListaIndicadorMultifinca a JOIN ConfiguracionChart b "
                 "ON a.IDListaIndicadorMultifinca = b.IDListaIndicadorMultifinca "
                 "WHERE a.IDListaIndicadorMultifinca IN ("_s
                 + IndicadoresTablero::ObtenerIndicadoresDashboard() + u") ORDER BY a.Descripcion"_s);
}

std::optional<qint64> LeerLimite(const QString& texto, const QString& campo, QString* mensaje)
{
    const LectorNumero::Lectura l = LectorNumero::Leer(texto);
    // A limit left empty is no limit typed: the chart keeps 0.
    if (l.vacia())
        return 0;
    if (!l.valida()) {
        if (mensaje)
            *mensaje = LectorNumero::Mensaje(l, texto, campo);
        return std::nullopt;
    }
    // With halves to even, 2.5 gives 2 and 3.5 gives 4.
    return CIndicador::redondeoPar(l.valor);
}

Configuracion Cargar(qint64 idIndicador, qint64* idConfiguracion)
{
    Configuracion r;
    // The field indicador is not filled here; the caller must set it before Guardar, whose
    // messages quote it.
    r.idIndicador = idIndicador;
    CConfiguracionChart c;
    // Without a stored chart both limits stay empty text, which LeerLimite later turns into 0.
    if (idIndicador > 0 && c.ObtenerByIdIndicador(idIndicador)) {
        r.limiteInferior = QString::number(c.LimiteInferior);
        r.limiteSuperior = QString::number(c.LimiteSuperior);
        r.tema = c.Tema;
        r.sufijo = c.SufijoNumero;
        r.mostrarValor = c.MostrarValor;
        r.mostrarToolTip = c.MostrarToolTip;
        r.activo = c.Activo;
    }
    if (idConfiguracion)
        *idConfiguracion = c.IDConfiguracionChart;
    CColorRango::EliminarNulos();
    return r;
}

Resultado Guardar(const Configuracion& c)
{
    Resultado r;
    if (c.idIndicador <= 0)
        return r;
    QString mensaje;
    // The limits are read in order, so when both are wrong only the lower one is reported.
    const auto inferior = LeerLimite(c.limiteInferior, u"Límite inferior"_s, &mensaje);
    if (!inferior) {
        r.mensaje = mensaje;
        return r;
    }
    const auto superior = LeerLimite(c.limiteSuperior, u"Límite superior"_s, &mensaje);
    if (!superior) {
        r.mensaje = mensaje;
        return r;
    }
    CConfiguracionChart g;
    g.IDListaIndicadorMultifinca = c.idIndicador;
    g.LimiteInferior = *inferior;
    g.LimiteSuperior = *superior;
    g.Tema = c.tema;
    g.SufijoNumero = c.sufijo;
    g.MostrarValor = c.mostrarValor;
    g.MostrarToolTip = c.mostrarToolTip;
    g.Activo = c.activo;
    // The chart and its bands together, or neither. The module's own trap
    // (step 1) hears what the records' traps do not, a refused commit among
    // them: leaving says nothing more; going on says the save failed, since
    // nothing was stored.
    bool guardada = false;
    const ResultadoPaso paso = AtraparErrores(u"Guardar"_s, u"basDashboard"_s, [&] {
        // Reset at the start because a retry runs this block again.
        guardada = false;
        auto conexion = FarmHandles::farmConnection();
        db::Transaction t(conexion);
        // The order matters: the bands need the chart's id, which is read only after the chart has
        // been saved. If either call returns false, the commit is not reached.
        if (g.Guardar(false) && CColorRango::AsignarConfiguracionChartANulos(g.IDConfiguracionChart)) {
            t.commit();
            guardada = true;
        }
    }, 1);
    if (!paso.siguio())
        return r;
    if (guardada) {
        r.ok = true;
        r.idConfiguracion = g.IDConfiguracionChart;
        r.mensaje = u"Configuración del indicador \"%1\" guardada satisfactoriamente"_s.arg(c.indicador);
    } else {
        r.mensaje = u"Error al guardar la configuración del indicador \"%1\""_s.arg(c.indicador);
    }
    return r;
}

}  // namespace basDashboard
