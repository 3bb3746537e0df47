/*
 * Plays key, load and click events on pages held in memory and checks what the program's own page
 * actions do with them. The fixture swaps shared hooks: the action table, the receptor that
 * attaches the event handler to a followed page, and the status panel that takes the shown values.
 * A test calls seguir, fires an event on the document it gets back, then reads the counters, the
 * scripted dialogs or the open chart windows. TearDown undoes the hooks, which outlive each test.
 */
#include "core/BarraEstado.h"
#include "core/DialogService.h"
#include "core/ProgramSettings.h"
#include "core/ui/ChartControl.h"
#include "core/ui/MemoryHTMLDocument.h"
#include "core/ui/PaginaSeguida.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmGraficas.h"
#include "reports/pagina/EventosPaginas.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The program's page events on a followed page in memory, the actions
// restored afterwards.
class EventosPrograma : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copied before the table is overwritten: two entries become lambdas that capture this
        // fixture, so they must not stay installed once it is gone.
        m_antes = pagina::Acciones();
        pagina::Acciones() = pagina::AccionesPrograma();
        pagina::Acciones().recalcular = [this] { ++recalculos; };
        pagina::Acciones().registrarError = [this](const QString& p, int, const QString&) { errores.append(p); };
        PaginaSeguida::setReceptor([](const HTMLDocumentPtr& d) { d->setEventos(&pagina::Eventos()); });
        basDatos::setPanel(basDatos::kPanelValor, [this](const QString& t) { estado.append(t); });
    }
    void TearDown() override
    {
        // Chart windows belong to the shared window manager, so one left open would be counted by
        // graficos() in the next test.
        for (QWidget* w : WindowManager::instancia().cargadas())
            if (qobject_cast<frmGraficas*>(w))
                WindowManager::instancia().descargar(w);
        basDatos::setPanel(basDatos::kPanelValor, {});
        // The receptor goes before the page is dropped, because its lambda dereferences the
        // document it is handed and the next line assigns a null one.
        PaginaSeguida::setReceptor({});
        PaginaSeguida::asignar(nullptr);
        pagina::Acciones() = m_antes;
    }

    std::shared_ptr<MemoryHTMLDocument> seguir(const QString& html, const QString& url = {})
    {
        auto doc = MemoryHTMLDocument::desdeTexto(html, url);
        PaginaSeguida::asignar(doc);
        return doc;
    }

    static QList<frmGraficas*> graficos()
    {
        QList<frmGraficas*> out;
        for (QWidget* w : WindowManager::instancia().cargadas())
            if (auto* g = qobject_cast<frmGraficas*>(w))
                out.append(g);
        return out;
    }

    int recalculos = 0;
    QStringList errores;
    QStringList estado;
    Dialogos::ScriptedDialogService dialogos;
    // Declared after dialogos because it is given its address: members are destroyed in reverse
    // order, so this one goes first.
    Dialogos::ServicioInstalado servicio{&dialogos};

private:
    pagina::AccionesPagina m_antes;
};

TEST_F(EventosPrograma, EnterYTabEnUnaEntradaMuestranYRecalculan)
{
    auto doc = seguir(uR"(<html><body><input id="caja" value="12.5"><span id="otro">x</span></body></html>)"_s);
    const HTMLElementPtr caja = doc->getElementById(u"caja"_s);
    // 13 is Enter and 9 is Tab. The letter key 65 does nothing, nor does Enter on the span, so
    // four key events leave two status texts and two recalculations.
    doc->keyup(caja, 13);
    doc->keyup(caja, 9);
    doc->keyup(caja, 65);
    doc->keyup(doc->getElementById(u"otro"_s), 13);
    EXPECT_EQ(estado, (QStringList{u"12.5"_s, u"12.5"_s}));
    EXPECT_EQ(recalculos, 2);
}

TEST_F(EventosPrograma, PaginaDeMedianasPorSuDireccionEntera)
{
    ProgramSettings::setValue(u"Multifinca/DireccionPortal"_s, u"https://portal.prueba"_s);
    // The whole address is compared, so the trailing ?x=1 is enough to keep the message away.
    seguir(u"<html><body></body></html>"_s, u"https://portal.prueba/multifinca/calculo_medianas.php?x=1"_s)
        ->datasetcomplete();
    EXPECT_TRUE(dialogos.mensajes().empty());
    seguir(u"<html><body></body></html>"_s, u"https://portal.prueba/multifinca/calculo_medianas.php"_s)
        ->datasetcomplete();
    EXPECT_EQ(dialogos.textosMostrados(), QStringList{u"Recibido Análisis Multifinca"_s});

    ProgramSettings::setValue(u"Multifinca/DireccionPortal"_s, QString());
    dialogos.limpiar();
    // Here the empty setting joined to the path would equal the page's address, so a plain
    // comparison would match.
    seguir(u"<html><body></body></html>"_s, u"/multifinca/calculo_medianas.php"_s)->datasetcomplete();
    EXPECT_TRUE(dialogos.mensajes().empty()) << "an empty setting never matches";
}

// A click on a report row opens its chart in a new window; one on a page
// that lacks the header rows opens none and leaves one error-log line.
TEST_F(EventosPrograma, ClicEnFilaDeInformeAbreSuGrafico)
{
    auto doc = seguir(uR"(<html><body><table>
<tr id="Desde"><td>Periodo</td><td>Ene-01-2024</td><td>Feb-01-2024</td></tr>
<tr id="Hasta"><td></td><td>Ene-31-2024</td><td>Feb-29-2024</td></tr>
<tr id="Fila3"><td>Partos</td><td id="valor">4</td><td>6</td></tr>
<tr id="Economia General-Encabezado"><td>Concepto</td><td>Rubro</td><td>Ene</td><td>Total</td></tr>
<tr id="Economia General-TOTAL INGRESOS"><td id="ingreso">TOTAL INGRESOS</td><td>3,000</td><td>3,000</td></tr>
</table></body></html>)"_s);
    EXPECT_FALSE(doc->click(doc->getElementById(u"valor"_s)));
    EXPECT_FALSE(doc->click(doc->getElementById(u"valor"_s)));
    EXPECT_FALSE(doc->click(doc->getElementById(u"ingreso"_s)));
    const QList<frmGraficas*> g = graficos();
    ASSERT_EQ(g.size(), 3) << "a new window per click";
    EXPECT_EQ(g[0]->windowTitle(), u"Partos"_s);
    EXPECT_EQ(g[1]->windowTitle(), u"Partos"_s);
    EXPECT_EQ(g[0]->MyChart->Content().series[0].puntos.size(), 2u);
    EXPECT_EQ(g[0]->m_Tipo, 0);
    EXPECT_EQ(g[2]->windowTitle(), u"TOTAL INGRESOS"_s);
    // Economic rows are drawn in thousands: 3,000 becomes 3.
    EXPECT_DOUBLE_EQ(g[2]->MyChart->Content().series[0].puntos[0].valor, 3);

    auto sinEncabezado = seguir(uR"(<html><body><table><tr id="Fila1"><td id="v">1</td></tr></table></body></html>)"_s);
    sinEncabezado->click(sinEncabezado->getElementById(u"v"_s));
    // The three windows of the first page are still open, so an unchanged count means the failed
    // click added none.
    EXPECT_EQ(graficos().size(), 3);
    EXPECT_EQ(errores, QStringList{u"GenerarGraficoInforme"_s});
    EXPECT_TRUE(dialogos.mensajes().empty());
}

}  // namespace
