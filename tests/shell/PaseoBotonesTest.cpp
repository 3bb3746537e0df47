// Walk: every live button of the ribbon's tabs that holds no list, clicked
// on a new farm as a farmer clicks it, opens what its row is for: its
// window, its dialog or page, or its message.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/ProgramSettings.h"
#include "core/VariablesGlobales.h"
#include "core/grid/DataGrid.h"
#include "core/ui/WindowManager.h"
#include "shell/Ribbon.h"
#include "shell/RibbonComandos.h"
#include "shell/frmPrincipal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QSet>

#include <map>

using namespace Qt::StringLiterals;

namespace {

// What a click shows first: "ventana X" (an MDI child by its name), "diálogo
// X" (a dialog by its class and name), "caja «text»" (a message box, its
// text's start).
const std::map<int, QString> kAbre = {
    {500, u"ventana frmGranja"_s},
    {530, u"diálogo frmSeleccionGenerica"_s},
    {1430, u"ventana frmIlvoEnvioDatos"_s},
    {1316, u"ventana frmMercadoLeche"_s},
    {505, u"diálogo QFileDialog"_s},
    {525, u"diálogo QFileDialog"_s},
    {524, u"diálogo QFileDialog"_s},
    {199, u"diálogo QFileDialog"_s},
    {526, u"diálogo QFileDialog"_s},
    {1446, u"ventana frmFechas"_s},
    {501, u"ventana frmLluviasRegistro"_s},
    {508, u"ventana frmEventos"_s},
    {826, u"ventana frmSeleccionVideodata"_s},
    {942, u"ventana frmSeleccionVideodata"_s},
    {509, u"ventana frmSeleccionVideodata"_s},
    {1015, u"ventana frmSeleccionVideodata"_s},
    {1116, u"ventana frmSeleccionVideodata"_s},
    {507, u"ventana frmMensajesEmail"_s},
    // Without a browser the map opens nothing and says nothing: the window
    // in front stays.
    {504, u"ventana frmPotreros"_s},
    {1431, u"ventana frmVincuFoto"_s},
    {1433, u"caja «Va a sincronizar por primera vez. Se eje»"_s},
    {1301, u"diálogo frmPeriodoProyeccion"_s},
    {515, u"diálogo frmPeriodoProyeccion"_s},
    {1303, u"diálogo frmPeriodoProyeccion"_s},
    {1304, u"diálogo frmPeriodoProyeccion"_s},
    {521, u"ventana frmDatosGeneral"_s},
    {528, u"diálogo frmBromatologicoFiltro"_s},
    {503, u"diálogo frmPeriodoProyeccion"_s},
    {522, u"ventana frmDatos"_s},
    {618, u"ventana frmDatos"_s},
    {622, u"ventana frmDatos"_s},
    {623, u"ventana frmDatos"_s},
    {624, u"ventana frmDatos"_s},
    {617, u"diálogo frmPeriodoProyeccion"_s},
    {602, u"ventana frmKardexInventario"_s},
    {603, u"ventana frmKardexEntradas"_s},
    {604, u"ventana frmKardexSalidas"_s},
    {619, u"diálogo frmTransferirElemento"_s},
    {611, u"ventana FrmSemenInventario"_s},
    {612, u"ventana FrmSemenEntradas"_s},
    {613, u"ventana FrmSemenSalidas"_s},
    {614, u"diálogo frmPeriodoListadoSemen"_s},
    {615, u"diálogo frmPeriodoListadoSemen"_s},
    {616, u"diálogo frmPeriodoListadoSemen"_s},
    {606, u"diálogo frmPeriodoListadoKardex"_s},
    {607, u"diálogo frmPeriodoListadoKardex"_s},
    {608, u"diálogo frmPeriodoListadoKardex"_s},
    {609, u"diálogo frmPeriodoListadoKardex"_s},
    {610, u"diálogo frmPeriodoListadoKardex"_s},
    {621, u"diálogo frmPeriodoListadoKardex"_s},
    {1305, u"ventana frmListadoPersonalizadoAsistente"_s},
    {1346, u"ventana frmFiltroPersonalizado"_s},
    {1347, u"ventana frmPersonalizadoAsistente"_s},
    {1348, u"ventana frmPersonalizadoAsistenteCategoria"_s},
    {1349, u"diálogo QFileDialog"_s},
    {523, u"diálogo frmBromatologicoFiltro"_s},
    {200, u"diálogo frmBromatologicoFiltro"_s},
    {701, u"ventana frmPotreros"_s},
    // The embryo listings open nothing: the paddock workspace stays in front.
    {625, u"ventana frmPotreros"_s},
    {626, u"ventana frmPotreros"_s},
    {627, u"ventana frmPotreros"_s},
    {527, u"diálogo frmBromatologicoFiltro"_s},
    {703, u"diálogo frmLaboresFiltro"_s},
    {704, u"diálogo frmPeriodoProyeccion"_s},
    {705, u"diálogo frmPeriodoProyeccion"_s},
    {706, u"diálogo frmPeriodoProyeccion"_s},
    {801, u"ventana frmAnimal"_s},
    {806, u"ventana frmGrupos"_s},
    {820, u"diálogo frmPeriodoProyeccion"_s},
    {1480, u"ventana frmListado"_s},
    {821, u"diálogo frmPeriodoInforme"_s},
    {822, u"diálogo frmIntervaloAnalisisArboles"_s},
    {823, u"diálogo frmPartos"_s},
    {824, u"diálogo frmGenetica"_s},
    {825, u"diálogo FrmReproductor"_s},
    {935, u"diálogo frmPeriodoInforme"_s},
    {936, u"diálogo frmIntervaloAnalisisArboles"_s},
    {937, u"diálogo frmPartos"_s},
    {938, u"diálogo frmGenetica"_s},
    {939, u"diálogo frmPeriodoProyeccion"_s},
    {940, u"diálogo FrmReproductor"_s},
    {944, u"diálogo frmPeriodoInforme"_s},
    {1009, u"diálogo frmPeriodoProyeccion"_s},
    {1010, u"diálogo frmPeriodoInforme"_s},
    {1011, u"diálogo frmIntervaloAnalisisArboles"_s},
    {1012, u"diálogo frmPartos"_s},
    {1455, u"diálogo frmGenetica"_s},
    {1456, u"diálogo frmPeriodoProyeccion"_s},
    {1464, u"diálogo FrmReproductor"_s},
    {1110, u"diálogo frmPeriodoProyeccion"_s},
    {1111, u"diálogo frmPeriodoInforme"_s},
    {1112, u"diálogo frmIntervaloAnalisisArboles"_s},
    {1113, u"diálogo frmPartos"_s},
    {1453, u"diálogo frmGenetica"_s},
    {1454, u"diálogo frmPeriodoProyeccion"_s},
    {1115, u"diálogo FrmReproductor"_s},
    {1459, u"ventana frmDatos"_s},
    {1460, u"diálogo frmPeriodoProyeccion"_s},
    {1211, u"diálogo frmPeriodoProyeccion"_s},
    {1413, u"diálogo frmPeriodoProyeccion"_s},
    {1477, u"ventana frmDatos"_s},
    {1444, u"ventana frmInforme"_s},
    {1445, u"caja «No se encontró una calculadora instalada»"_s},
    {945, u"diálogo frmPeriodoProyeccion"_s},
    {1448, u"diálogo frmParametros"_s},
    {1449, u"diálogo frmOpciones"_s},
    // The self-diagnosis without the expert system's address (none is built in).
    {514, u"caja «Falta la dirección del sistema experto.»"_s},
    // The chat, likewise without the expert system's root address.
    {531, u"caja «Falta la dirección del sistema experto.»"_s},
    // The projections ask for their period before anything else.
    {516, u"diálogo frmPeriodoProyeccion"_s},
    // The air readings.
    {1432, u"diálogo frmCargaITH"_s},
    {510, u"ventana frmITH"_s},
    {512, u"diálogo frmPeriodoInforme"_s},
    {513, u"diálogo frmPeriodoInforme"_s},
    {511, u"diálogo frmPeriodoInforme"_s},
    // The simulator pages.
    {1016, u"ventana frmInforme"_s},
    {1117, u"ventana frmInforme"_s},
    {943, u"ventana frmInforme"_s},
    {707, u"ventana frmInforme"_s},
    {1118, u"ventana frmInforme"_s},
    {827, u"ventana frmInforme"_s},
    // Climate reports.
    {502, u"ventana frmLluvias"_s},
    {506, u"diálogo frmPeriodoInforme"_s},
    {1447, u"ventana frmListaTemas"_s},
    // The ration pages.
    {1501, u"ventana frmInforme"_s},
    {1502, u"ventana frmInforme"_s},
    // The farm's dashboard.
    {529, u"caja «¿Está seguro que desea sincronizar el da»"_s},
};

QString nombreDe(QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

QString primeroDe(QWidget* w)
{
    if (auto* caja = qobject_cast<QMessageBox*>(w))
        return QStringLiteral("caja «%1»").arg(caja->text().left(40));
    return QStringLiteral("diálogo %1").arg(nombreDe(w));
}

// The live buttons placed in the tabs' groups, without a list.
std::vector<int> botonesSimples()
{
    std::vector<int> ids;
    for (const RibbonComandos::DefTab& t : RibbonComandos::tabs())
        for (const RibbonComandos::DefGrupo& g : t.grupos)
            for (const RibbonComandos::DefControl& c : g.controles)
                if (c.tipo == TipoControl::Boton && c.items.empty() && c.ruta.vivo)
                    ids.push_back(c.id);
    return ids;
}

TEST(PaseoBotones, CadaBotonSimpleAbreLoSuyo)
{
    // No desktop calculator is looked for: the button says it found none.
    ProgramSettings::setValue(QStringLiteral("Herramientas/Calculadora"), QStringLiteral("calculadora-inexistente"));
    paseo::Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("Botones.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    QMdiArea* area = p.principal().mdiArea();
    QString primero;
    p.aCualquierOtra([&primero](QWidget* w) {
        if (primero.isEmpty())
            primero = primeroDe(w);
        paseo::Paseo::cerrar(w);
    });
    QSet<int> vistos;
    for (int id : botonesSimples()) {
        if (vistos.contains(id))
            continue;
        vistos.insert(id);
        SCOPED_TRACE(id);
        QSet<QWidget*> antes;
        for (QMdiSubWindow* sub : area->subWindowList())
            antes.insert(sub->widget());
        const QWidgetList sueltasAntes = QApplication::topLevelWidgets();
        primero.clear();
        p.pulsar(id);
        paseo::Paseo::asentar();
        // A dialog shown without blocking is not caught as it opens.
        if (primero.isEmpty())
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<QDialog*>(w) && w->isVisible() && !sueltasAntes.contains(w)) {
                    primero = primeroDe(w);
                    paseo::Paseo::cerrar(w);
                    break;
                }
        if (primero.isEmpty())
            for (QMdiSubWindow* sub : area->subWindowList())
                if (sub->widget() && !antes.contains(sub->widget())) {
                    primero = QStringLiteral("ventana %1").arg(nombreDe(sub->widget()));
                    break;
                }
        if (primero.isEmpty() && area->activeSubWindow() && area->activeSubWindow()->widget())
            primero = QStringLiteral("ventana %1").arg(nombreDe(area->activeSubWindow()->widget()));
        const auto esperado = kAbre.find(id);
        if (esperado == kAbre.end())
            ADD_FAILURE() << "a button missing from the table: {" << id << ", u\"" << primero.toStdString() << "\"_s},";
        else
            EXPECT_EQ(primero.toStdString(), esperado->second.toStdString());
        WindowManager::instancia().descargarTodas({QStringLiteral("frmPotreros")});
        paseo::Paseo::asentar();
    }
    p.aCualquierOtra({});
    for (const auto& [id, abre] : kAbre)
        EXPECT_TRUE(vistos.contains(id)) << "in the table, yet no live button without a list: " << id;
}

// The grid windows opened from the ribbon take the program's display mode:
// a tablet's large fonts and rows on a tablet, their own on a computer.
TEST(PaseoBotones, LasRejillasSiguenElModoDePantalla)
{
    paseo::Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("BotonesTableta.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    QMdiArea* area = p.principal().mdiArea();
    p.principal().bAutenticadoEconomia = true;  // the password given earlier
    const int modo = ModoPantalla::g_TipoDispositivo;
    // Rainfall, e-mail reminders, farm events, recipients, identifications,
    // the animal, income and expenses.
    for (const int id : {501, 507, 508, 628, 805, 801, 1307, 1308})
        for (const int m : {ModoPantalla::kTablet, ModoPantalla::kComputador}) {
            SCOPED_TRACE(id);
            SCOPED_TRACE(m);
            ModoPantalla::g_TipoDispositivo = m;
            int tableta = -1;
            p.aCualquierOtra([&tableta](QWidget* w) {
                if (auto* g = w->findChild<DataGrid*>(); g && tableta < 0)
                    tableta = g->tabletMode() ? 1 : 0;
                paseo::Paseo::cerrar(w);
            });
            // The recipients have no button: their command runs unbuttoned.
            if (id == 628)
                p.ejecutarSinBoton(id);
            else
                p.pulsar(id);
            paseo::Paseo::asentar();
            if (tableta < 0 && area->activeSubWindow() && area->activeSubWindow()->widget())
                if (auto* g = area->activeSubWindow()->widget()->findChild<DataGrid*>())
                    tableta = g->tabletMode() ? 1 : 0;
            EXPECT_EQ(tableta, m == ModoPantalla::kTablet ? 1 : 0);
            p.aCualquierOtra({});
            WindowManager::instancia().descargarTodas({QStringLiteral("frmPotreros")});
            paseo::Paseo::asentar();
        }
    ModoPantalla::g_TipoDispositivo = modo;
}

}  // namespace
