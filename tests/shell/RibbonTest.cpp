#include "shell/CommandDispatcher.h"
#include "shell/EstadoMenus.h"
#include "shell/EstilosVisuales.h"
#include "shell/ModoPantalla.h"
#include "shell/Ribbon.h"
#include "shell/RibbonComandos.h"

#include "support/TestEnv.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/db/DbError.h"
#include "listings/pipeline/basListados.h"
#include "core/RegTool.h"
#include "core/ui/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSet>
#include <QSignalSpy>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>

// Readable failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using RibbonComandos::DefControl;

// One control of the catalogue and the place it is built in.
struct EnCatalogo {
    const DefControl* def;
    int seccion;               // -1 tab row, 0 application menu, else the tab id
    int grupo;                 // the group id; 0 outside the tabs
    const DefControl* lista;   // the split button or popup holding it; null when placed directly
};

void recorrer(const std::vector<DefControl>& defs, int seccion, int grupo, const DefControl* lista,
              std::vector<EnCatalogo>& out)
{
    for (const DefControl& d : defs) {
        out.push_back({&d, seccion, grupo, lista});
        recorrer(d.items, seccion, grupo, &d, out);
    }
}

// The whole catalogue, each list right after its holder.
std::vector<EnCatalogo> catalogo()
{
    std::vector<EnCatalogo> out;
    recorrer(RibbonComandos::filaPestanas(), -1, 0, nullptr, out);
    recorrer(RibbonComandos::menuArchivo(), 0, 0, nullptr, out);
    for (const RibbonComandos::DefTab& t : RibbonComandos::tabs())
        for (const RibbonComandos::DefGrupo& g : t.grupos)
            recorrer(g.controles, t.id, g.id, nullptr, out);
    return out;
}

// A popup inside another list only opens its items: it is no command.
bool soloAbreSuLista(const EnCatalogo& e)
{
    return e.lista && e.def->tipo == TipoControl::Popup;
}

// The section a built control sits in, as EnCatalogo::seccion.
int seccion(const RibbonControl* c)
{
    while (c->padre())
        c = c->padre();
    if (c->grupo())
        return c->grupo()->tab()->id();
    return c->boton() ? -1 : 0;
}

// Usable with no farm open; everything else is disabled.
const std::set<int> kUsablesInicial = {
    0, 1, 400, 402, 404, 405, 408, 410, 412, 413,
    2890, 2891, 2892, 2893, 2894, 2895, 2896, 2897, 2898, 2899, 2900, 2901, 2902,
    32883, 32884, 32885, 32886,
    1433, 1444, 1445, 1451, 1452, 1450, 947, 950, 951, 945,
};
// Disabled with a farm open.
const std::set<int> kDeshabilitadosNormal = {405, 410, 413, 1463};

class RibbonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EstilosVisuales::reiniciar();
        ribbon.construir({});
    }

    Ribbon ribbon;
};

TEST_F(RibbonTest, CadaControlDelCatalogoSeConstruyeEnSuLugarYNingunoMas)
{
    std::map<int, std::vector<const RibbonControl*>> construidos;
    for (const RibbonControl* c : ribbon.todosLosControles())
        construidos[seccion(c)].push_back(c);
    std::map<int, std::vector<EnCatalogo>> esperados;
    for (const EnCatalogo& e : catalogo())
        esperados[e.seccion].push_back(e);
    ASSERT_EQ(construidos.size(), esperados.size());

    for (const auto& [donde, lista] : esperados) {
        SCOPED_TRACE(::testing::Message() << "sección " << donde);
        const auto& hechos = construidos[donde];
        ASSERT_EQ(hechos.size(), lista.size()) << "controles de más o de menos";
        for (size_t i = 0; i < lista.size(); ++i) {
            const EnCatalogo& e = lista[i];
            const RibbonControl* c = hechos[i];
            SCOPED_TRACE(::testing::Message() << "id " << e.def->id << " \"" << e.def->caption << "\"");
            EXPECT_EQ(c->id(), e.def->id);
            EXPECT_EQ(c->caption(), QString::fromUtf8(e.def->caption));
            EXPECT_EQ(nombreTipoControl(c->tipo()), nombreTipoControl(e.def->tipo));
            EXPECT_EQ(c->padre() ? c->padre()->caption() : QString(),
                      e.lista ? QString::fromUtf8(e.lista->caption) : QString());
            EXPECT_EQ(c->grupo() ? c->grupo()->id() : 0, e.grupo);
        }
    }
    ASSERT_EQ(ribbon.tabs().size(), RibbonComandos::tabs().size());
    for (size_t i = 0; i < ribbon.tabs().size(); ++i) {
        EXPECT_EQ(ribbon.tabs()[i]->id(), RibbonComandos::tabs()[i].id);
        EXPECT_EQ(ribbon.pestanas()->tabText(int(i)), QString::fromUtf8(RibbonComandos::tabs()[i].caption));
    }
}

// The groups "Personalizado" (177) and "Registrar Embrión" (204) hold the
// catalogue's buttons and no others: the report criteria wizard (1350) and
// the recipients window (628) keep their routes without a control.
TEST_F(RibbonTest, LosGruposLlevanSoloLosBotonesDelCatalogo)
{
    const std::map<int, std::vector<int>> esperados = {
        {177, {1346, 1305, 1347, 1348, 1349}},
        {204, {622, 623, 624}},
        {182, {1433}},  // "Web": only "Sincronizar"
    };
    for (const auto& [grupo, ids] : esperados) {
        SCOPED_TRACE(grupo);
        const QList<RibbonGrupo*> grupos = ribbon.grupos(grupo);
        ASSERT_EQ(grupos.size(), 1);
        std::vector<int> hechos;
        for (RibbonControl* c : grupos.front()->controles())
            hechos.push_back(c->id());
        EXPECT_EQ(hechos, ids);
    }
    // Commands with no control of their own, reached by their number; the
    // comparisons keep their icons.
    for (int id : {1350, 628, 1434, 1435, 1436, 1437, 1438, 1439}) {
        EXPECT_EQ(ribbon.control(id), nullptr) << id;
        EXPECT_NE(CommandDispatcher::ruta(id), nullptr) << id;
    }
    for (int id : {1434, 1435, 1436, 1437, 1438, 1439})
        EXPECT_FALSE(RibbonComandos::archivoIcono(id).isEmpty()) << id;
    EXPECT_EQ(ribbon.control(1440), nullptr);
    EXPECT_EQ(CommandDispatcher::ruta(1440), nullptr);
}

// An id is one command: wherever it is placed it reads, looks and acts the
// same, and the ids the program keeps for itself name no other control.
TEST(RibbonCatalogo, CadaIdNombraUnSoloComando)
{
    std::map<int, const DefControl*> primero;
    std::map<int, int> veces;
    for (const EnCatalogo& e : catalogo()) {
        if (soloAbreSuLista(e))
            continue;
        const DefControl& d = *e.def;
        ++veces[d.id];
        const auto [it, nuevo] = primero.emplace(d.id, &d);
        if (nuevo)
            continue;
        SCOPED_TRACE(::testing::Message() << "id " << d.id);
        EXPECT_STREQ(d.caption, it->second->caption);
        EXPECT_EQ(d.tipo, it->second->tipo);
        EXPECT_STREQ(d.icono ? d.icono : "", it->second->icono ? it->second->icono : "");
    }
    EXPECT_EQ(veces[RibbonComandos::kIdTablet], 1);
    EXPECT_EQ(veces[RibbonComandos::kIdComputador], 1);
    EXPECT_EQ(veces.count(RibbonComandos::kIdBotonAplicacion), 0u) << "the id keys the application button's image";
}

TEST_F(RibbonTest, CadaBotonMuestraSuImagenYCadaImagenEstaEnRes)
{
    const QDir res(QDir(testenv::shareDir()).filePath(QStringLiteral("res")));
    for (int id : RibbonComandos::idsConIcono()) {
        const QString archivo = RibbonComandos::archivoIcono(id);
        SCOPED_TRACE(::testing::Message() << "id " << id << " " << qPrintable(archivo));
        EXPECT_TRUE(QFileInfo::exists(res.filePath(archivo)));
        EXPECT_TRUE(ribbon.tieneIcono(id));
    }
    // The battery images the start page puts in place of the green ones.
    for (const char* bateria : {"BateriaGpsRed.png", "BateriaArnesRed.png"})
        EXPECT_TRUE(QFileInfo::exists(res.filePath(QString::fromLatin1(bateria)))) << bateria;

    for (const RibbonControl* c : ribbon.todosLosControles()) {
        SCOPED_TRACE(::testing::Message() << "id " << c->id() << " " << qPrintable(c->caption()));
        // A button on a tab always shows an image; anywhere else it shows the
        // image its id has, if any.
        if (c->grupo() && !c->padre()) {
            EXPECT_TRUE(ribbon.tieneIcono(c->id()));
        }
        if (ribbon.tieneIcono(c->id())) {
            EXPECT_FALSE(c->accion()->icon().isNull());
        }
    }
}

// The application menu's images are 32 x 32 pixels, as its items are drawn,
// under every visual style.
TEST_F(RibbonTest, ElMenuDeLaAplicacionMuestraSusImagenesDe32)
{
    QMenu* menu = ribbon.menuAplicacion();
    for (int estilo : {2900, 2890, 2898}) {
        SCOPED_TRACE(estilo);
        EstilosVisuales::SetStyle(estilo, &ribbon);
        EXPECT_EQ(menu->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, menu), 32);
        const RibbonControl* abrir = ribbon.control(400);
        ASSERT_NE(abrir, nullptr);
        EXPECT_GE(menu->actionGeometry(abrir->accion()).height(), 32);
    }
}

TEST_F(RibbonTest, PestanasEnOrdenYMarcasDeConstruccion)
{
    const QStringList esperadas = {"Inicio", "Ambiente", "Insumos", "Nutrición", "Potreros", "Población",
                                   "Reproducción", "Producción Leche", "Producción Carne", "Producción Lana",
                                   "Salud", "Administración", "Herramientas"};
    ASSERT_EQ(ribbon.pestanas()->count(), esperadas.size());
    for (int i = 0; i < esperadas.size(); ++i)
        EXPECT_EQ(ribbon.pestanas()->tabText(i), esperadas[i]);

    EXPECT_EQ(ribbon.controles(506).size(), 3);
    EXPECT_EQ(ribbon.grupos(132).size(), 2);
    EXPECT_EQ(ribbon.grupos(191).size(), 2);
    EXPECT_EQ(ribbon.botonAplicacion()->text(), QStringLiteral("Archivo"));
    EXPECT_EQ(ribbon.control(0)->marcador(), QStringLiteral("mnuVentanas"));
    EXPECT_TRUE(ribbon.control(404)->separadorAntes());
    EXPECT_TRUE(ribbon.control(32884)->separadorAntes());
    // Computer mode: "Computador" ticked; no font item ticked at build time.
    EXPECT_TRUE(ribbon.control(1452)->marcado());
    EXPECT_FALSE(ribbon.control(1450)->marcado());
    for (int id = 32883; id <= 32886; ++id)
        EXPECT_FALSE(ribbon.control(id)->marcado());
}

TEST(RibbonModo, TabletMarcaTabletYArchivoRecienteSeOfrece)
{
    Ribbon ribbon;
    ribbon.construir({true, QStringLiteral("/no/existe/Granja.fin"), {}});
    EXPECT_TRUE(ribbon.control(1450)->marcado());
    EXPECT_FALSE(ribbon.control(1452)->marcado());
    ASSERT_NE(ribbon.accionArchivoReciente(), nullptr);
    EXPECT_TRUE(ribbon.accionArchivoReciente()->isVisible());

    QSignalSpy elegido(&ribbon, &Ribbon::archivoRecienteElegido);
    QSignalSpy comandos(&ribbon, &Ribbon::commandTriggered);
    ribbon.accionArchivoReciente()->trigger();
    ASSERT_EQ(elegido.size(), 1);
    EXPECT_EQ(elegido[0][0].toString(), QStringLiteral("/no/existe/Granja.fin"));
    EXPECT_EQ(comandos.size(), 0);

    ribbon.setArchivoReciente({});
    EXPECT_FALSE(ribbon.accionArchivoReciente()->isVisible());
}

TEST_F(RibbonTest, UnClicSaleComoSuIdYUnaCasillaNoCambiaSuMarca)
{
    QSignalSpy comandos(&ribbon, &Ribbon::commandTriggered);
    for (int id : {500, 1001, 1002, 400, 405, 2901, 32885, 1450}) {
        for (RibbonControl* c : ribbon.controles(id))
            c->accion()->trigger();
    }
    QList<int> ids;
    for (const auto& s : comandos)
        ids << s[0].toInt();
    EXPECT_EQ(ids, (QList<int>{500, 1001, 1002, 400, 405, 2901, 32885, 1450}));
    // The tick shows the mode of this run until the restart.
    EXPECT_FALSE(ribbon.control(1450)->marcado());
}

// The ribbon shows captions only: resting the pointer on a button (the help
// event the pointer's rest sends) shows no tool tip, its caption included.
TEST_F(RibbonTest, NingunBotonMuestraAyudaEmergente)
{
    ribbon.resize(1280, 160);
    ribbon.show();
    int botones = 0;
    for (const RibbonControl* c : ribbon.todosLosControles()) {
        QToolButton* b = c->boton();
        if (!b)
            continue;
        ++botones;
        const QPoint centro = b->rect().center();
        QTest::mouseMove(b, centro);
        QHelpEvent reposo(QEvent::ToolTip, centro, b->mapToGlobal(centro));
        QApplication::sendEvent(b, &reposo);
        EXPECT_FALSE(QToolTip::isVisible()) << c->id() << " " << QToolTip::text().toStdString();
        QToolTip::hideText();
    }
    EXPECT_GT(botones, 150);
    // A state change re-applies the button's action; still no tool tip.
    ASSERT_TRUE(AplicarEstado(ribbon, QStringLiteral("Inicial")));
    ASSERT_TRUE(AplicarEstado(ribbon, QStringLiteral("Normal")));
    QToolButton* granja = ribbon.control(500)->boton();
    ASSERT_NE(granja, nullptr);
    QHelpEvent reposo(QEvent::ToolTip, granja->rect().center(), granja->mapToGlobal(granja->rect().center()));
    QApplication::sendEvent(granja, &reposo);
    EXPECT_FALSE(QToolTip::isVisible());
    QToolTip::hideText();
}

TEST_F(RibbonTest, EstadosInicialYNormalSegunLaTabla)
{
    ASSERT_TRUE(AplicarEstado(ribbon, QStringLiteral("Inicial")));
    for (const RibbonControl* c : ribbon.todosLosControles())
        EXPECT_EQ(c->usable(), kUsablesInicial.count(c->id()) == 1)
            << "Inicial, id " << c->id() << " " << qPrintable(c->caption());

    ASSERT_TRUE(AplicarEstado(ribbon, QStringLiteral("Normal")));
    for (const RibbonControl* c : ribbon.todosLosControles())
        EXPECT_EQ(c->usable(), kDeshabilitadosNormal.count(c->id()) == 0)
            << "Normal, id " << c->id() << " " << qPrintable(c->caption());

    // Back and forth gives the same result; another spelling changes nothing.
    ASSERT_TRUE(AplicarEstado(ribbon, QStringLiteral("Inicial")));
    ASSERT_TRUE(AplicarEstado(ribbon, QStringLiteral("Inicial")));
    EXPECT_FALSE(AplicarEstado(ribbon, QStringLiteral("inicial")));
    EXPECT_FALSE(AplicarEstado(ribbon, QStringLiteral("Normal ")));
    EXPECT_EQ(ribbon.estadoMenus(), QStringLiteral("Inicial"));
    for (const RibbonControl* c : ribbon.todosLosControles())
        EXPECT_EQ(c->usable(), kUsablesInicial.count(c->id()) == 1) << "id " << c->id();
}

TEST_F(RibbonTest, LaReconstruccionConservaEstadoEstiloYFuente)
{
    AplicarEstado(ribbon, QStringLiteral("Inicial"));
    EstilosVisuales::SetStyle(2901, &ribbon);
    ribbon.setAlturaFuente(16);
    ribbon.reconstruir();

    EXPECT_FALSE(ribbon.control(500)->usable());
    EXPECT_TRUE(ribbon.control(400)->usable());
    EXPECT_EQ(ribbon.controles(506).size(), 3);
    EXPECT_EQ(EstilosVisuales::g_EstiloActual(), 2901);
    EXPECT_EQ(ribbon.styleSheet(), EstilosVisuales::hojaRibbon(2901));
    EXPECT_EQ(ribbon.font().pixelSize(), 16);
    EXPECT_TRUE(ribbon.tieneIcono(500));
}

// --- Visual styles --------------------------------------------------------

TEST(EstilosVisualesTest, TemaBotonYTooltipPorEstilo)
{
    struct Caso {
        int id;
        int tema;
        int boton;
        int tooltip;
    };
    // Applied in this order: System keeps the tool-tip style of Office 2013.
    const Caso casos[] = {
        {2890, 6, 0, 5}, {2895, 6, 1, 5}, {2899, 12, 1, 8}, {2898, 1, 0, 8},
        {2900, 16, 1, 5}, {2901, 16, 1, 5}, {2894, 6, 1, 5},
    };
    EstilosVisuales::reiniciar();
    Ribbon ribbon;
    ribbon.construir({});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        EstilosVisuales::SetStyle(c.id, &ribbon);
        EXPECT_EQ(EstilosVisuales::g_EstiloActual(), c.id);
        EXPECT_EQ(EstilosVisuales::temaActual(), c.tema);
        EXPECT_EQ(ribbon.estiloBotonAplicacion(), c.boton);
        EXPECT_EQ(EstilosVisuales::estiloTooltip(), c.tooltip);
    }
    EXPECT_EQ(EstilosVisuales::tabla().size(), 13u);
    // Outside the styles: remembered, nothing applied.
    EstilosVisuales::SetStyle(2903, &ribbon);
    EXPECT_EQ(EstilosVisuales::g_EstiloActual(), 2903);
    EXPECT_EQ(EstilosVisuales::temaActual(), 6);
}

// --- Dispatcher -----------------------------------------------------------

class DespachoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EstilosVisuales::reiniciar();
        ribbon.construir({});
        despachador.conectar(&ribbon);
        despachador.farmOpen = [this] { return fincaAbierta; };
    }

    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado{&dialogos};
    Ribbon ribbon;
    CommandDispatcher despachador;
    bool fincaAbierta = true;
};

TEST_F(DespachoTest, CadaIdDelRibbonTieneRutaYCadaRutaSuControl)
{
    std::set<int> enRibbon;
    for (const RibbonControl* c : ribbon.todosLosControles())
        enRibbon.insert(c->id());
    // The styles and font heights are applied by the dispatcher itself.
    for (int id : enRibbon)
        EXPECT_TRUE(CommandDispatcher::ruta(id) || despachador.isLive(id)) << "id " << id << " sin ruta";

    std::set<int> enTabla, sinBoton;
    for (const RibbonComandos::DefControl& c : RibbonComandos::sinBoton())
        sinBoton.insert(c.id);
    for (const RutaComando& r : CommandDispatcher::rutas()) {
        EXPECT_TRUE(enTabla.insert(r.id).second) << "id " << r.id << " con dos rutas";
        // A routed command without a control is none of the ribbon's.
        EXPECT_EQ(enRibbon.count(r.id), sinBoton.count(r.id) ? 0u : 1u) << "id " << r.id << " sin control";
    }
    for (int id : CommandDispatcher::idsVivos())
        EXPECT_NE(CommandDispatcher::ruta(id), nullptr) << "id vivo " << id << " sin ruta";
}

TEST_F(DespachoTest, CadaRutaLlegaASuAccionConSuArgumentoOAlAvisoDeNoDisponible)
{
    // Record what each live action receives.
    std::vector<std::pair<int, int>> llamadas;   // id, argument
    for (int id : CommandDispatcher::idsVivos())
        if (id != 1445 && id != CommandDispatcher::kIdTablet && id != CommandDispatcher::kIdComputador)
            despachador.registerHandler(id, [&, id] { llamadas.push_back({id, despachador.valores().argumento}); });
    EXPECT_TRUE(despachador.vivosSinHandler().isEmpty());

    std::set<int> sinNada;
    for (const RutaComando& r : CommandDispatcher::rutas()) {
        SCOPED_TRACE(::testing::Message() << "id " << r.id << " " << r.accion);
        if (r.id == 1445 || r.id == CommandDispatcher::kIdTablet || r.id == CommandDispatcher::kIdComputador)
            continue;   // own actions, tested apart
        dialogos.limpiar();
        llamadas.clear();
        const bool corrio = despachador.execute(r.id);
        const RibbonControl* control = ribbon.control(r.id);
        const bool esLista = control && (control->tipo() == TipoControl::BotonDividido || control->tipo() == TipoControl::Popup
                                          || control->tipo() == TipoControl::BotonPopup);
        if (QLatin1String(r.accion).isEmpty()) {
            // A list's own id runs nothing (its click opens the list), nor
            // do the few entries with nothing behind them.
            EXPECT_TRUE(corrio);
            EXPECT_EQ(despachador.ultimoResultado(), CommandDispatcher::Resultado::Ejecutado);
            EXPECT_TRUE(llamadas.empty());
            EXPECT_TRUE(dialogos.mensajes().empty()) << dialogos.textosMostrados().join(u'|').toStdString();
            if (control && !esLista)
                sinNada.insert(r.id);
        } else if (despachador.isLive(r.id)) {
            EXPECT_TRUE(corrio);
            ASSERT_EQ(llamadas.size(), 1u);
            EXPECT_EQ(llamadas[0], std::make_pair(r.id, r.argumento));
        } else {
            EXPECT_FALSE(corrio);
            EXPECT_EQ(despachador.ultimoResultado(), CommandDispatcher::Resultado::NoDisponible);
            EXPECT_EQ(dialogos.textosMostrados(), QStringList{CommandDispatcher::kMensajeNoDisponible});
        }
    }
    EXPECT_EQ(sinNada, std::set<int>({934, 948, 949, 1412}));
}

// A row made live in the command table brings its handler along, or the
// click would answer "not available" after all.
TEST_F(DespachoTest, CadaComandoVivoDeLaTablaTraeSuManejador)
{
    despachador.instalarManejadores(nullptr);
    QStringList sinManejador;
    for (int id : despachador.vivosSinHandler())
        sinManejador << QString::number(id);
    EXPECT_TRUE(sinManejador.isEmpty()) << "vivos sin manejador: " << sinManejador.join(QStringLiteral(", ")).toStdString();
}

// The embryo listing buttons answer the click and do nothing: no box, no
// refusal.
TEST_F(DespachoTest, LosListadosDeEmbrionesNoHacenNada)
{
    despachador.instalarManejadores(nullptr);
    for (int id : {625, 626, 627}) {
        SCOPED_TRACE(id);
        dialogos.limpiar();
        EXPECT_TRUE(despachador.execute(id));
        EXPECT_EQ(despachador.ultimoResultado(), CommandDispatcher::Resultado::Ejecutado);
        EXPECT_TRUE(dialogos.mensajes().empty()) << dialogos.textosMostrados().join(u'|').toStdString();
    }
}

// A listing road whose every dialog fails.
class VentanasQueFallan : public basListados::IVentanasListado {
public:
    [[noreturn]] void fallar() { throw db::Error(ControlErrores::Err::ErrorDisco, QStringLiteral("sin disco")); }
    void PeriodoProyeccion(basListados::EstadoListado&) override { fallar(); }
    void PeriodoContable(basListados::EstadoListado&) override { fallar(); }
    QString FiltroPotreros(basListados::EstadoListado&) override { fallar(); }
    void AsistenteCriterios(basListados::EstadoListado&) override { fallar(); }
    void NuevaVentana(basListados::EstadoListado&) override { fallar(); }
    void Titulo(basListados::EstadoListado&, const QString&) override { fallar(); }
    void MostrarVentana(basListados::EstadoListado&) override { fallar(); }
    void ParametrosMuestreo(basListados::EstadoListado&) override { fallar(); }
    void ElegirAnimal(basListados::EstadoListado&) override { fallar(); }
    void MostrarEnviarAGrupo(basListados::EstadoListado&) override { fallar(); }
    void AbrirLibro(const QString&) override { fallar(); }
    bool Grafico(int) override { fallar(); }
    void Espera(bool) override {}
};

// A failure a listing's road lets escape is the listing command's own, under
// its handler's name: retry runs the listing again, leave ends the command.
// The road fails here twice over: no farm file stands behind the open-farm
// check, and its dialogs fail.
TEST_F(DespachoTest, UnListadoQueFallaSeInformaConElNombreDeSuManejador)
{
    despachador.instalarManejadores(nullptr);
    VentanasQueFallan ventanas;
    basListados::instalarVentanas(&ventanas);
    QStringList informes;
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { informes << modulo + "." + proc; });
    const std::pair<int, const char*> casos[] = {
        {808, "frmPrincipal.mnuLiPobla_Click"},
        {820, "frmPrincipal.mnuLiMonitor_Click"},
        {918, "frmPrincipal.mnuLiRep_Click"},
        {1462, "frmPrincipal.mnuGenerarListadoTomaMuestra"},
    };
    for (const auto& [id, nombre] : casos) {
        SCOPED_TRACE(id);
        informes.clear();
        dialogos.limpiar();
        dialogos.encolarRespuesta(Dialogos::vbRetry);
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        EXPECT_TRUE(despachador.execute(id));
        EXPECT_EQ(informes, QStringList(2, QString::fromLatin1(nombre)));
        EXPECT_TRUE(dialogos.textosMostrados().size() == 2) << dialogos.textosMostrados().join(u'|').toStdString();
    }
    ControlErrores::setObservador(nullptr);
    basListados::instalarVentanas(nullptr);
}

TEST_F(DespachoTest, ValoresCompartidosAntesDelManejador)
{
    EXPECT_EQ(CommandDispatcher::ruta(515)->codigoListado, 69);
    EXPECT_EQ(CommandDispatcher::ruta(1463)->asociacion, 2);
    EXPECT_EQ(CommandDispatcher::ruta(1430)->asociacion, 0);
    EXPECT_TRUE(CommandDispatcher::ruta(801)->limpiaDesdeAnimal);
    EXPECT_TRUE(CommandDispatcher::ruta(803)->limpiaDesdeAnimal);
    EXPECT_FALSE(CommandDispatcher::ruta(804)->limpiaDesdeAnimal);
    // Handlers of a later window bind by action name and get the argument.
    std::vector<int> argumentos;
    despachador.registerAccion(QStringLiteral("AbrirVideodata"), [&](int a) { argumentos.push_back(a); });
    EXPECT_FALSE(despachador.isLive(1463));  // not on the list: still answers "not available"
    EXPECT_FALSE(despachador.execute(1463));
    EXPECT_TRUE(argumentos.empty());
}

TEST_F(DespachoTest, SinFincaAbiertaSeNiegaConUnMensaje)
{
    fincaAbierta = false;
    int abrir = 0, cerrar = 0;
    despachador.registerHandler(400, [&] { ++abrir; });
    despachador.registerHandler(401, [&] { ++cerrar; });
    EXPECT_TRUE(despachador.execute(400));
    EXPECT_FALSE(despachador.execute(401));
    EXPECT_EQ(despachador.ultimoResultado(), CommandDispatcher::Resultado::SinFinca);
    EXPECT_EQ(dialogos.textosMostrados(), QStringList{CommandDispatcher::kMensajeSinFinca});
    EXPECT_EQ(abrir, 1);
    EXPECT_EQ(cerrar, 0);
    // The devices group stays usable in "Inicial": its commands run without
    // a farm, and their reads fail in their own traps.
    for (int id : {945, 950, 951})
        EXPECT_FALSE(CommandDispatcher::ruta(id)->requiereFinca) << id;
}

TEST_F(DespachoTest, NoEmpiezaUnSegundoComandoMientrasCorreUnoLargo)
{
    bool dentro = false;
    int cerrar = 0;
    despachador.registerHandler(401, [&] { ++cerrar; });
    despachador.registerHandler(409, [&] {
        dentro = despachador.execute(401);
        EXPECT_EQ(despachador.ultimoResultado(), CommandDispatcher::Resultado::Ocupado);
        // The window list and the style stay usable meanwhile.
        EXPECT_TRUE(despachador.execute(2902));
    });
    EXPECT_TRUE(despachador.execute(409));
    EXPECT_FALSE(dentro);
    EXPECT_EQ(cerrar, 0);
    EXPECT_TRUE(dialogos.mensajes().empty());
    EXPECT_TRUE(despachador.execute(401));
    EXPECT_EQ(cerrar, 1);

    // An exception leaves the dispatcher free for the next command.
    despachador.registerHandler(407, [] { throw std::runtime_error("fallo de prueba"); });
    EXPECT_FALSE(despachador.execute(407));
    EXPECT_FALSE(despachador.ocupado());
    EXPECT_TRUE(despachador.execute(401));
}

// "Salir" clicked while a command is at work is not dropped: it runs once,
// as soon as that command ends, whether the command ran by its id or as the
// recent file's opening.
TEST_F(DespachoTest, SalirDuranteUnComandoSeCumpleAlTerminarEste)
{
    int salir = 0;
    despachador.registerHandler(CommandDispatcher::kIdSalir, [&] { ++salir; });
    despachador.registerHandler(409, [&] {
        const int antes = salir;
        EXPECT_FALSE(despachador.execute(CommandDispatcher::kIdSalir));
        EXPECT_FALSE(despachador.execute(CommandDispatcher::kIdSalir));
        EXPECT_EQ(salir, antes);
    });
    EXPECT_TRUE(despachador.execute(409));
    EXPECT_EQ(salir, 1);
    EXPECT_TRUE(despachador.ejecutarComoComando([&] { despachador.execute(CommandDispatcher::kIdSalir); }));
    EXPECT_EQ(salir, 2);
    // With nothing at work it runs at once, once.
    EXPECT_TRUE(despachador.execute(CommandDispatcher::kIdSalir));
    EXPECT_EQ(salir, 3);
    EXPECT_TRUE(despachador.execute(409));
    EXPECT_EQ(salir, 4);
}

TEST_F(DespachoTest, IdDesconocidoNoHaceNada)
{
    EXPECT_FALSE(despachador.execute(9999));
    EXPECT_EQ(despachador.ultimoResultado(), CommandDispatcher::Resultado::Desconocido);
    EXPECT_TRUE(dialogos.mensajes().empty());
}

TEST_F(DespachoTest, FuenteYEstiloDesdeElRibbon)
{
    const std::pair<int, int> casos[] = {{32884, 11}, {32885, 13}, {32886, 16}, {32883, 0}};
    for (auto [id, altura] : casos) {
        ribbon.control(id)->accion()->trigger();
        EXPECT_EQ(ribbon.alturaFuente(), altura) << id;
    }
    ribbon.control(2901)->accion()->trigger();
    EXPECT_EQ(EstilosVisuales::g_EstiloActual(), 2901);
    EXPECT_EQ(ribbon.styleSheet(), EstilosVisuales::hojaRibbon(2901));
}

TEST_F(DespachoTest, ListaDeVentanasActivaLaElegida)
{
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    despachador.setMdiArea(&area);
    auto nueva = [&](const QString& titulo) {
        auto* w = new QLabel(titulo);
        w->setWindowTitle(titulo);
        QMdiSubWindow* s = area.addSubWindow(w);
        s->show();
        return s;
    };
    QMdiSubWindow* a = nueva(QStringLiteral("Listado"));
    QMdiSubWindow* b = nueva(QStringLiteral("Listado"));
    QMdiSubWindow* oculta = nueva(QStringLiteral("Oculta"));
    oculta->hide();

    QMenu* menu = ribbon.menuVentanas();
    ASSERT_NE(menu, nullptr);
    emit ribbon.ventanasPorAbrir(menu);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Listado"));
    EXPECT_EQ(menu->actions()[1]->data().toInt(), 3002);

    area.setActiveSubWindow(b);
    menu->actions()[0]->trigger();
    EXPECT_EQ(area.activeSubWindow(), a);

    // A window closed after the list was filled: its item does nothing.
    delete a;
    EXPECT_TRUE(despachador.execute(3001));
    EXPECT_FALSE(despachador.SeleccionarVentana(3001));

    emit ribbon.ventanasPorAbrir(menu);
    EXPECT_EQ(menu->actions().size(), 1);
}

// A modeless window outside the area is a loaded window too: it is listed
// in the order the windows were loaded, and its item brings it up; once
// hidden it is left out.
TEST_F(DespachoTest, ListaDeVentanasIncluyeLasVentanasSueltas)
{
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    despachador.setMdiArea(&area);
    auto& wm = WindowManager::instancia();
    auto* listado = new QLabel(QStringLiteral("Listado"));
    listado->setWindowTitle(QStringLiteral("Listado"));
    wm.setMdiArea(&area);
    wm.mostrarNueva(listado);
    auto* suelta = new QLabel(QStringLiteral("Factores"));
    suelta->setWindowTitle(QStringLiteral("Factores Asociados al Indicador"));
    wm.mostrarNueva(suelta, false);

    QMenu* menu = ribbon.menuVentanas();
    ASSERT_NE(menu, nullptr);
    emit ribbon.ventanasPorAbrir(menu);
    QStringList textos;
    for (const QAction* a : menu->actions())
        textos << a->text();
    EXPECT_EQ(textos, (QStringList{QStringLiteral("Listado"), QStringLiteral("Factores Asociados al Indicador")}));
    EXPECT_TRUE(despachador.SeleccionarVentana(3002));

    suelta->hide();
    emit ribbon.ventanasPorAbrir(menu);
    EXPECT_EQ(menu->actions().size(), 1);
    wm.descargar(suelta);
    wm.descargar(listado);
    wm.setMdiArea(nullptr);
}

TEST_F(DespachoTest, CambioDeModoPantalla)
{
    int salidas = 0;
    despachador.salir = [&] { ++salidas; };
    const QString clave = QString::fromLatin1(RegTool::kClaveProducto);
    RegTool::DeleteValue(RegTool::HKEY_CURRENT_USER, clave, QStringLiteral("TipoDispositivo"));

    // The ticked option (computer mode) asks nothing.
    EXPECT_TRUE(despachador.execute(1452));
    EXPECT_TRUE(dialogos.mensajes().empty());

    dialogos.encolarRespuesta(Dialogos::vbCancel);
    EXPECT_TRUE(despachador.execute(1450));
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_EQ(dialogos.mensajes()[0].texto, ModoPantalla::kPreguntaCambio);
    EXPECT_EQ(dialogos.mensajes()[0].botones, int(Dialogos::vbOKCancel));
    EXPECT_EQ(salidas, 0);
    EXPECT_EQ(ModoPantalla::LeerTipoDispositivo(), ModoPantalla::kComputador);

    dialogos.encolarRespuesta(Dialogos::vbOK);
    EXPECT_TRUE(despachador.execute(1450));
    EXPECT_EQ(salidas, 1);
    EXPECT_EQ(RegTool::QueryKeyValue(RegTool::HKEY_CURRENT_USER, clave, QStringLiteral("TipoDispositivo")).toString(),
              QStringLiteral("Tablet"));
    EXPECT_EQ(ModoPantalla::LeerTipoDispositivo(), ModoPantalla::kTablet);
    RegTool::DeleteValue(RegTool::HKEY_CURRENT_USER, clave, QStringLiteral("TipoDispositivo"));
}

TEST(ModoPantallaTest, SoloTabletExactoEsModoTableta)
{
    const std::pair<const char*, int> casos[] = {
        {"Tablet", 2}, {"TABLET", 1}, {"tablet", 1}, {"Tablet ", 1}, {"Computador", 1}, {"", 1},
    };
    for (auto [texto, modo] : casos)
        EXPECT_EQ(ModoPantalla::tipoDesdeTexto(QString::fromLatin1(texto)), modo) << texto;
}

// Shows the ribbon in a main window and grabs it; with VESKAROL_SCREENSHOT_DIR
// set the picture is kept there (run under xvfb-run to see real fonts).
TEST(RibbonCaptura, SeMuestraConPestanasTextosEIconos)
{
    EstilosVisuales::reiniciar();
    QMainWindow ventana;
    auto* ribbon = new Ribbon;
    ribbon->construir({false, QStringLiteral("/home/granjero/Granjas/La Esperanza.fin"), {}});
    EstilosVisuales::SetStyle(EstilosVisuales::kEstiloInicial, ribbon);
    AplicarEstado(*ribbon, QStringLiteral("Normal"));
    ventana.setMenuWidget(ribbon);
    auto* area = new QMdiArea;
    ventana.setCentralWidget(area);
    ventana.resize(1280, 400);
    ventana.show();
    QImage imagen = ventana.grab().toImage();
    ASSERT_FALSE(imagen.isNull());
    // The ribbon is drawn, not blank: its top rows carry more than one colour.
    QSet<QRgb> colores;
    for (int x = 0; x < imagen.width(); x += 7)
        for (int y = 0; y < 120; y += 5)
            colores.insert(imagen.pixel(x, y));
    EXPECT_GT(colores.size(), 10);

    const QString carpeta = qEnvironmentVariable("VESKAROL_SCREENSHOT_DIR");
    if (!carpeta.isEmpty()) {
        QDir().mkpath(carpeta);
        imagen.save(QDir(carpeta).filePath(QStringLiteral("ribbon.png")));
        ribbon->setTabActual(120);
        AplicarEstado(*ribbon, QStringLiteral("Inicial"));
        ventana.grab().save(QDir(carpeta).filePath(QStringLiteral("ribbon-herramientas-inicial.png")));
        ribbon->setTabActual(101);
        EstilosVisuales::SetStyle(2901, ribbon);
        AplicarEstado(*ribbon, QStringLiteral("Normal"));
        ventana.grab().save(QDir(carpeta).filePath(QStringLiteral("ribbon-oscuro.png")));
    }
}

}  // namespace
