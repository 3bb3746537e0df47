#include "frmPrincipal.h"

#include "AperturaFinca.h"
#include "RevisionTransferenciasFinca.h"
#include "core/BarraEstado.h"
#include "CommandDispatcher.h"
#include "settings/frmParametros.h"
#include "capture/ComandosCapturaPeso.h"
#include "capture/ComandosLector.h"
#include "capture/frmMicrochipCaptura.h"
#include "animals/FichaAnimal.h"
#include "CopiasSeguridad.h"
#include "EstadoMenus.h"
#include "EstilosVisuales.h"
#include "ExportarRegistroErrores.h"
#include "core/FincaActual.h"
#include "ModoPantalla.h"
#include "PaginaInicio.h"
#include "RefrescoTrazabilidad.h"
#include "Ribbon.h"
#include "VentanaProgreso.h"
#include "core/VariablesGlobales.h"
#include "basActualizador.h"
#include "InstalacionActualizador.h"
#include "basLocalInfo.h"
#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/RegTool.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "core/ui/ChartControl.h"
#include "core/ui/Espera.h"
#include "core/ui/ServicioImpresion.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "core/ui/basFuncionesVentanas.h"
#include "core/ui/frmInforme.h"
#include "entry/DisenosEntrada.h"
#include "entry/AperturasKardex.h"
#include "core/grid/DataGrid.h"
#include "entry/CGridCalorServicio.h"
#include "entry/frmDatos.h"
#include "entry/frmEntradas.h"
#include "entry/frmDatosGeneral.h"
#include "entry/CategoriaAnimal.h"
#include "entry/ReglasEntradaFila.h"
#include "animals/basAnimales.h"
#include "animals/frmAnimal.h"
#include "paddocks/FiltroPotrero.h"
#include "paddocks/frmCoordenadasAnimal.h"
#include "paddocks/frmCoordenadasPotrero.h"
#include "paddocks/frmGranja.h"
#include "paddocks/frmPopup.h"
#include "entry/frmGene.h"
#include "entry/frmGridGrupos.h"
#include "entry/frmGrupos.h"
#include "paddocks/frmPotreros.h"
#include "animals/frmAnimalesTrazabilidad.h"
#include "listings/CriteriosPotrero.h"
#include "listings/EstadoListado.h"
#include "listings/VentanasListado.h"
#include "listings/basListados.h"
#include "listings/frmListados.h"
#include "listings/frmListadosAnova.h"
#include "listings/frmOpciones.h"
#include "reports/ComandosArboles.h"
#include "reports/ComandosCarne.h"
#include "capture/import/VentanaCarga.h"
#include "capture/import/frmCargaMicrochip.h"
#include "capture/import/frmCargaPeso.h"
#include "reports/ComandosMercado.h"
#include "capture/import/frmCargaParto.h"
#include "capture/import/frmCargaAnimales.h"
#include "capture/import/frmCargaAnimalesGenerica.h"
#include "capture/import/frmCargaControlLechero.h"
#include "capture/import/frmCargaSalida.h"
#include "capture/import/frmCargaDestete.h"
#include "capture/import/frmCargaPalpacion.h"
#include "capture/import/frmCargaServicio.h"
#include "capture/import/frmCargaSecado.h"
#include "reports/ComandosInformes.h"
#include "reports/ComandosGenetica.h"
#include "reports/ComandosReproduccionGenetica.h"
#include "reports/ComandosProduccionGenetica.h"
#include "listings/reproduction/ListadosReproduccion.h"
#include "listings/population/ListadosDirectos.h"
#include "listings/population/ListadosPoblacion.h"

#if __has_include("core/CDataBaseTools.h")
#include "core/CDataBaseTools.h"
#define VESK_HAY_COMPACTACION 1
#endif

#include <QLineEdit>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QListWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrinter>
#include <QStatusBar>

namespace {

const QString kModulo = QStringLiteral("frmPrincipal");
const QString kInicial = QStringLiteral("Inicial");
const QString kNormal = QStringLiteral("Normal");

QString nativa(const QString& ruta)
{
    return QDir::toNativeSeparators(ruta);
}

}  // namespace

frmPrincipal::frmPrincipal(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    m_ribbon = new Ribbon(this);
    setMenuWidget(m_ribbon);
    m_mdi = new QMdiArea(this);
    setCentralWidget(m_mdi);
    WindowManager::instancia().setMdiArea(m_mdi);

    m_mensajes = new QLabel(this);
    m_mensajes->setObjectName(QStringLiteral("Mensajes"));
    statusBar()->setObjectName(QStringLiteral("sbrPrincipal"));
    statusBar()->addWidget(m_mensajes, 1);
    basDatos::setPanelMensajes([this](const QString& texto) { m_mensajes->setText(texto); });

    m_dispatcher = new CommandDispatcher(this);
    m_dispatcher->farmOpen = [] { return FarmHandles::isFarmOpen(); };
    m_dispatcher->salir = [this] { close(); };
    m_dispatcher->conectar(m_ribbon);
    m_dispatcher->setMdiArea(m_mdi);
    connect(m_ribbon, &Ribbon::archivoRecienteElegido, this, [this](const QString& ruta) {
        if (!m_dispatcher->ocupado())
            AbrirArchivo(ruta);
    });
    registrarComandos();

    ponerTitulo();
    resize(1200, 800);
}

frmPrincipal::~frmPrincipal()
{
    frmPopup::Liberar();
    basDatos::setPanelMensajes({});
}

QString frmPrincipal::captionFor(const QString& farmName)
{
    // With no farm open the caption starts at the program's name.
    const QString programa = farmName.isEmpty() ? QStringLiteral("Veskarol ") : farmName + QStringLiteral(" - Veskarol ");
    return programa + QStringLiteral(" .: Versión ")
           + QCoreApplication::applicationVersion() + QStringLiteral(" :.");
}

void frmPrincipal::showStatusMessage(const QString& text)
{
    m_mensajes->setText(text);
}

QString frmPrincipal::statusMessage() const
{
    return m_mensajes->text();
}

void frmPrincipal::registrarComandos()
{
    const std::pair<int, void (frmPrincipal::*)()> propios[] = {
        {400, &frmPrincipal::mnuArAbrir_Click},
        {401, &frmPrincipal::mnuArCerrar_Click},
        {402, &frmPrincipal::mnuNueva_Click},
        {403, &frmPrincipal::GuardarReporteComo},
        {405, &frmPrincipal::mnuArActualizarVersionArchivo_Click},
        {406, &frmPrincipal::mnuArActualizarVersionReporte_Click},
        {407, &frmPrincipal::mnuArActualizarTrazabilidad_Click},
        {409, &frmPrincipal::SacarCopiaExterna},
        {410, &frmPrincipal::RestaurarCopiaExterna},
        {411, &frmPrincipal::mnuArImprimir_Click},
        {412, &frmPrincipal::mnuArSalir_Click},
        {413, &frmPrincipal::CompactarBaseDatos},
        {1444, &frmPrincipal::MostrarPantallaInicial},
        {1447, &frmPrincipal::AbrirListaTemas},
    };
    for (const auto& [id, metodo] : propios)
        m_dispatcher->registerHandler(id, [this, m = metodo] { (this->*m)(); });

    frmEntradas::registrarVentana();
    // The paddock workspace: the farm opens on it and closes with it.
    WindowManager::instancia().registrar(QStringLiteral("frmPotreros"), [] { return new frmPotreros; });
    frmPotreros::AlCerrarFinca() = [this] { cerrarArchivoFinca(); };
    // The workspace's services end on the heat and service grid of the selection.
    frmPotreros::AbrirRejillaServicios() = [](const QDate& dia, const QList<qint64>& animales, bool estacional) {
        if (!frmDatos::AbrirDesdeComando(902))
            return;
        auto* datos = WindowManager::instancia().ventana<frmDatos>(frmDatos::kNombreVentana);
        if (!datos || !datos->AlistarRejillaCaloresMultiple(dia, animales))
            return;
        if (estacional)
            datos->grdDatos().Columns()[CGridCalorServicio::kFechaFin].setVisible(true);
        WindowManager::instancia().mostrar(frmDatos::kNombreVentana);
    };
    WindowManager::instancia().registrar(QStringLiteral("frmCoordenadasPotrero"), [] { return new frmCoordenadasPotrero; });
    WindowManager::instancia().registrar(QStringLiteral("frmCoordenadasAnimal"), [] { return new frmCoordenadasAnimal; });
    m_dispatcher->registerHandler(951, [] { WindowManager::instancia().mostrar(QStringLiteral("frmCoordenadasAnimal")); });
    m_dispatcher->registerHandler(950, [] { WindowManager::instancia().mostrar(QStringLiteral("frmCoordenadasPotrero")); });
    WindowManager::instancia().registrar(QStringLiteral("frmGranja"), [] { return new frmGranja; });
    // The groups workspace: the list of groups takes the focus.
    WindowManager::instancia().registrar(frmGrupos::kNombreVentana, [] { return new frmGrupos; });
    WindowManager::instancia().registrar(frmGridGrupos::kNombreVentana, [] { return new frmGridGrupos; });
    WindowManager::instancia().registrar(frmGene::kNombreVentana, [] { return new frmGene; });
    m_dispatcher->registerHandler(806, [] {
        if (auto* w = qobject_cast<frmGrupos*>(WindowManager::instancia().mostrar(frmGrupos::kNombreVentana)))
            w->lvwGrupo()->setFocus();
    });
    m_dispatcher->registerHandler(500, [] {
        if (QWidget* w = WindowManager::instancia().mostrar(QStringLiteral("frmGranja")))
            w->setFocus();
    });
    m_dispatcher->registerHandler(701, [] {
        if (QWidget* w = WindowManager::instancia().mostrar(QStringLiteral("frmPotreros")))
            w->setFocus();
    });
    m_dispatcher->registerHandler(804, [] { frmEntradas::mnuDaSalidas_Click(); });
    m_dispatcher->registerHandler(1448, [this] { frmParametros::mnuHeParam_Click(this); });
    // The host of the right-click menus; the economy tree pops its menus.
    frmPopup::Instancia();
    // The animal record: "Animal" and "Ficha Animal" open it on a new animal.
    frmAnimal::registrarVentana();
    frmAnimal::setEnlaces({
        [](const QDate& nacimiento, int sexo, qint64 id) { return int(CategoriaAnimal::CalculaCategoria(nacimiento, sexo, long(id))); },
        [](frmAnimal* ficha, qint64 idAnimal, const QString& fechaSalida, qint64 motivo, std::function<void()> aceptada) {
            basAnimales::ModoVentanaEntradas = CEntradasSalidas::Salidas;
            auto& wm = WindowManager::instancia();
            auto* salidas = wm.ventana<frmEntradas>(QString::fromLatin1(frmEntradas::kNombre));
            if (!salidas || (salidas->modo() != CEntradasSalidas::Salidas && !salidas->CambiarModo(CEntradasSalidas::Salidas))) {
                Dialogos::MsgBox(QStringLiteral("Termine o cancele la fila que está capturando en la ventana de reingresos antes de "
                                                "registrar la salida."),
                                 Dialogos::vbExclamation);
                return;
            }
            basAnimales::DesdeFichaAnimal = true;
            salidas->setFuenteFicha([=] { return frmEntradas::DatosFicha{fechaSalida, idAnimal, motivo}; });
            // One acceptance per hand-over.
            auto enlace = std::make_shared<QMetaObject::Connection>();
            *enlace = QObject::connect(salidas, &frmEntradas::Aceptar, ficha, [enlace, aceptada] {
                QObject::disconnect(*enlace);
                aceptada();
            });
            wm.mostrar(QString::fromLatin1(frmEntradas::kNombre));
        },
        [](int idComando) { frmDatos::AbrirDesdeComando(idComando); },
        // A treatment deleted in the animal window gives its supplies back
        // through the entry window's ledger service.
        [](qint64 tratamiento, const QDate& fecha, int motivo, double cantidad, qint64 cuenta) {
            ISalidaKardex* k = ServiciosEntrada::salidaKardex();
            return !k || k->EliminarSalidaKardexDesdePreventiva(long(tratamiento), fecha, motivo, cantidad, long(cuenta));
        },
        // The chip read for the record: its own chip is no other animal's.
        [](QWidget* padre) -> std::optional<QString> {
            const auto* ficha = qobject_cast<frmAnimal*>(padre);
            return frmMicrochipCaptura::Capturar(padre, ficha ? FichaAnimal::NumeroDe(ficha->txtNumero()->text()) : 0);
        },
        [](qint64, const QString& texto) { frmGridGrupos::Mostrar(texto); },
        [](qint64 animal, const QString&) { frmGene::Mostrar(animal); },
        {},  // valuation history
        // The history listing asks for its period and animal itself; the
        // window's animal stands when the chooser has none to offer.
        [](qint64 animal, const QString&) {
            estadoListado().IDAnimalHistorial = qint32(animal);
            basListados::PasosListados(2);
        }});
    for (int id : {801, 803})
        m_dispatcher->registerHandler(id, [] { frmAnimal::Abrir(); });
    // The data-entry commands: each opens "Entrada de datos" on its tab.
    for (const auto& apertura : DisenosEntrada::aperturas())
        m_dispatcher->registerHandler(apertura.idComando,
                                      [id = apertura.idComando] { frmDatos::AbrirDesdeComando(id); });
    // The ledger options; users and administration behind the accounting password.
    m_dispatcher->registerHandler(1343, [this] { AperturasKardex::AbrirParametrosKardex(this); });
    m_dispatcher->registerHandler(1344, [this] { AperturasKardex::AbrirUsuariosKardex(this); });
    m_dispatcher->registerHandler(1345, [this] { AperturasKardex::AbrirAdministracionKardex(this); });

    // Coded listings: each command hands its listing code to the listing
    // road; the monitors and a few single listings hold their code here.
    VentanasListado::instalar();
    InstalacionActualizador::instalar();
    basListados::RegistrarEscritoresReproduccion();
    basListados::RegistrarEscritoresPoblacion();
    FiltroPotrero::Filtrar() = [](const QList<qint64>& animales, const QDate& dia) {
        return basListados::FiltrarAnimalesPotrero(animales, dia);
    };
    const auto listar = [](int codigo) { basListados::PasosListados(codigo); };
    for (const char* accion : {"mnuLiAbor_Click", "mnuLiAlim_Click", "mnuLiCalendario_Click", "mnuLiProd_Click",
                               "GenerarListadoProduccionCarne", "mnuLiProductividad_Click", "mnuLiPyNP_Click",
                               "mnuLiRep_Click", "mnuLiSalu_Click", "GenerarListadoTransferenciasEntrantes",
                               "GenerarListadoTransferenciasSalientes"})
        m_dispatcher->registerAccion(QString::fromLatin1(accion), listar);
    m_dispatcher->registerAccion(QStringLiteral("mnuLiPobla_Click"), [this](int codigo) {
        // 36 and 52 are the traceability and identification listings, not
        // coded listings of the road.
        if (codigo == 36) {
            basListados::ListTrazabilidad([this]() -> std::optional<QList<qint64>> {
                frmAnimalesTrazabilidad eleccion(this);
                eleccion.exec();
                if (eleccion.m_bCancel)
                    return std::nullopt;
                return eleccion.AnimalesSeleccionados();
            });
        } else if (codigo == 52) {
            basListados::ListIdentificaciones();
        } else {
            basListados::PasosListados(codigo);
        }
    });
    const std::pair<const char*, int> fijos[] = {
        {"mnuLiEvaAniReg_Click", 61},     {"mnuLiMonitorMastitis_Click", 75}, {"mnuLiMonitorPeso_Click", 53},
        {"mnuLiMonitor_Click", 51},       {"mnuLiMonitorProd_Click", 50},     {"mnuLiMonitorReprod_Click", 49},
        {"mnuLiLluvias_Click", 77},       {"mnuLiDiferenciasInvPot", 110},
    };
    for (const auto& [accion, codigo] : fijos)
        m_dispatcher->registerAccion(QString::fromLatin1(accion), [c = codigo](int) { basListados::PasosListados(c); });
    m_dispatcher->registerAccion(QStringLiteral("mnuGenerarListadoTomaMuestra"),
                                 [](int) { basListados::ListaTomaMuestras(); });
    m_dispatcher->registerAccion(QStringLiteral("mnuHeOpciones_Click"), [this](int) {
        CursorEspera espera;
        frmOpciones opciones(this);
        opciones.exec();
    });

    // Reports by time.
    m_dispatcher->registerHandler(821, [this] { ComandosInformes::mnuPoblacionPorTiempo_Click(this); });
    m_dispatcher->registerHandler(944, [this] { ComandosInformes::GenerarInformeTasaPrenezPorTiempo(this); });
    // Milk reports by time and by calving number.
    m_dispatcher->registerHandler(1010, [this] { ComandosInformes::mnuProduccionPorTiempoLeche_Click(this); });
    m_dispatcher->registerHandler(1012, [this] { ComandosInformes::mnuProduccionPorPartoLeche_Click(this); });
    // The custom listing: its page, and its export to a workbook (1413).
    frmListados::Instalar();
    m_dispatcher->registerAccion(QStringLiteral("ExportarListadoExcel"),
                                 [this](int) { frmListados::ExportarListadoExcel(this); });
    // The ANOVA wizard: its period, then its three steps.
    m_dispatcher->registerAccion(QStringLiteral("AbrirListadoAnova"),
                                 [this](int) { frmListadosAnova::AbrirListadoAnova(this); });
    // Reports by calving number.
    m_dispatcher->registerHandler(823, [this] { ComandosInformes::mnuPoblacionPorParto_Click(this); });
    // Meat reports: by time and by calving number.
    m_dispatcher->registerHandler(1111, [this] { ComandosCarne::mnuProduccionPorTiempoCarne_Click(this); });
    m_dispatcher->registerHandler(1113, [this] { ComandosCarne::mnuProduccionPorPartoCarne_Click(this); });
    // Reproduction reports by time and by calving number.
    m_dispatcher->registerHandler(935, [this] { ComandosInformes::mnuReproduccionPorTiempo_Click(this); });
    m_dispatcher->registerHandler(937, [this] { ComandosInformes::mnuReproduccionPartosRep_Click(this); });
    // Analysis trees of one period.
    m_dispatcher->registerHandler(1011, [this] { ComandosArboles::mnuProduccionPorProductividad_Click(this); });
    m_dispatcher->registerHandler(1112, [this] { ComandosArboles::mnuProduccionDeCarne_Click(this); });
    m_dispatcher->registerHandler(822, [this] { ComandosArboles::GenerarInformePoblacionPorProductividad(this); });
    m_dispatcher->registerHandler(936, [this] { ComandosArboles::mnuReproduccionPorProductividad_Click(this); });
    // Event import from workbooks and comma-separated files.
    m_dispatcher->registerHandler(1403, [this] { importacion::AbrirCarga<frmCargaMicrochip>(this); });
    m_dispatcher->registerHandler(1411, [this] { importacion::AbrirCarga<frmCargaPeso>(this); });
    // Population by breed purity, and of the filtered sire's offspring.
    m_dispatcher->registerHandler(824, [this] { ComandosGenetica::GenerarInformeGeneticaPoblacion(this); });
    m_dispatcher->registerHandler(825, [this] { ComandosGenetica::mnuReProductorPob_Click(this); });
    // Reader windows: a tag read opens the animal's record.
    ComandosLector::RegistrarVentanas();
    m_dispatcher->registerHandler(1416, [] { ComandosLector::AbrirMicrochipAnimal(); });
    m_dispatcher->registerHandler(1417, [] { ComandosLector::AbrirMicrochipCambioPotrero(); });
    m_dispatcher->registerHandler(1419, [] { ComandosLector::AbrirMicrochipSalida(); });
    // Milk market by time.
    m_dispatcher->registerHandler(1320, [this] { ComandosMercado::mnuReMercadoLeche_Click(this); });
    // Multi-event entry for one animal.
    m_dispatcher->registerHandler(521, [] { frmDatosGeneral::Abrir(); });
    m_dispatcher->registerHandler(1415, [] { ComandosLector::AbrirMicrochipGeneral(); });
    m_dispatcher->registerHandler(1420, [] { ComandosLector::AbrirMicrochipServicios(); });
    m_dispatcher->registerHandler(1428, [] { ComandosLector::AbrirMicrochipPreventiva(); });
    m_dispatcher->registerHandler(1418, [] { ComandosLector::AbrirMicrochipGrupos(); });
    m_dispatcher->registerHandler(1429, [] { ComandosLector::AbrirMicrochipCurativa(); });
    m_dispatcher->registerHandler(1407, [this] { importacion::AbrirCarga<frmCargaParto>(this); });
    m_dispatcher->registerHandler(1408, [this] { importacion::AbrirCarga<frmCargaControlLechero>(this); });
    m_dispatcher->registerHandler(1404, [this] { importacion::AbrirCarga<frmCargaSalida>(this); });
    m_dispatcher->registerHandler(1410, [this] { importacion::AbrirCarga<frmCargaDestete>(this); });
    m_dispatcher->registerHandler(1406, [this] { importacion::AbrirCarga<frmCargaPalpacion>(this); });
    m_dispatcher->registerHandler(1405, [this] { importacion::AbrirCarga<frmCargaServicio>(this); });
    m_dispatcher->registerHandler(1409, [this] { importacion::AbrirCarga<frmCargaSecado>(this); });
    m_dispatcher->registerHandler(1402, [this] { importacion::AbrirCarga<frmCargaAnimales>(this); });
    m_dispatcher->registerHandler(1479, [this] { importacion::AbrirCarga<frmCargaAnimalesGenerica>(this); });
    // Reproduction by breed purity, and of the filtered sire's offspring.
    m_dispatcher->registerHandler(938, [this] { ComandosReproduccionGenetica::GenerarInformeGeneticaReproduccion(this); });
    m_dispatcher->registerHandler(940, [this] { ComandosReproduccionGenetica::mnuReReproductorRep_Click(this); });
    // Milk and meat by breed purity, and of the filtered sire's offspring.
    m_dispatcher->registerHandler(1455, [this] { ComandosProduccionGenetica::mnuReGeneticaProLec_Click(this); });
    m_dispatcher->registerHandler(1453, [this] { ComandosProduccionGenetica::mnuReGeneticaProCar_Click(this); });
    m_dispatcher->registerHandler(1464, [this] { ComandosProduccionGenetica::mnuReReproductorProLec_Click(this); });
    m_dispatcher->registerHandler(1115, [this] { ComandosProduccionGenetica::mnuReReproductorProCar_Click(this); });
    // Chute capture grids: pregnancy checks and births.
    m_dispatcher->registerHandler(1421, [] { ComandosLector::AbrirMicrochipPalpacion(); });
    m_dispatcher->registerHandler(1422, [] { ComandosLector::AbrirMicrochipPartos(); });
    // Chute capture grids: weanings, weighings, body condition.
    ComandosCapturaPeso::RegistrarVentanas();
    m_dispatcher->registerHandler(1425, [] { ComandosCapturaPeso::AbrirMicrochipDestetes(); });
    m_dispatcher->registerHandler(1426, [] { ComandosCapturaPeso::AbrirMicrochipPesajes(); });
    m_dispatcher->registerHandler(1427, [] { ComandosCapturaPeso::AbrirMicrochipCondicionCorporal(); });
    // Chute capture grids: milk recording and drying-off.
    m_dispatcher->registerHandler(1423, [] { ComandosLector::AbrirMicrochipControlLechero(); });
    m_dispatcher->registerHandler(1424, [] { ComandosLector::AbrirMicrochipSecado(); });
}

// ---- Start-up, activation, shut-down ----------------------------------------

void frmPrincipal::MDIForm_Load()
{
    if (m_cargado)
        return;
    m_cargado = true;
    bAutenticadoEconomia = false;
    // "." and "," in numbers, for this program only.
    basLocalInfo::CargaConfiguracionRegional();
    basDatos::LoadFormPosition(this);

    ModoPantalla::g_TipoDispositivo = ModoPantalla::LeerTipoDispositivo();
    Ribbon::Opciones opciones;
    opciones.tablet = ModoPantalla::g_TipoDispositivo == ModoPantalla::kTablet;
    opciones.archivoReciente = RegTool::GetSetting(QStringLiteral("Settings"), QStringLiteral("UltimoArchivo"));
    m_ribbon->construir(opciones);
    EstilosVisuales::SetStyle(EstilosVisuales::kEstiloInicial, m_ribbon);
    aplicarEstado(kInicial);
    g_TipoIdentifica = 2;
    basDatos::stBar(QStringLiteral("Construcción del programa: ") + basActualizador::NumeroConstruccion());
    cargarWeb();
    MDIForm_Activate();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmPrincipal::MDIForm_Activate()
{
    ponerTitulo();
}

void frmPrincipal::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_cargado)
        MDIForm_Activate();
    QMainWindow::changeEvent(event);
}

void frmPrincipal::closeEvent(QCloseEvent* event)
{
    if (m_cerrando) {
        event->accept();
        return;
    }
    // Every other window goes first, oldest first; one that refuses (the
    // paddock workspace's question answered Cancel) keeps the program open.
    if (!WindowManager::instancia().descargarTodas()) {
        event->ignore();
        return;
    }
    m_cerrando = true;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    basDatos::SaveFormPosition(this);
    basLocalInfo::DescargaConfiguracionRegional();
    // The farm file ends with everything written to it.
    AperturaFinca::CerrarBaseDatos();
    event->accept();
}

void frmPrincipal::ponerTitulo()
{
    QString finca = FarmHandles::isFarmOpen() ? FincaActual::m_sNomFinca() : QString();
    if (FarmHandles::isReadOnly())
        finca += QStringLiteral(" (solo lectura)");
    setWindowTitle(captionFor(finca));
}

void frmPrincipal::aplicarEstado(const QString& estado)
{
    m_estado = estado;
    if (m_ribbon->construida())
        EstadoMenus::AplicarEstado(*m_ribbon, estado);
    else
        m_ribbon->setEstadoMenus(estado);
}

void frmPrincipal::noDisponible()
{
    Dialogos::MsgBox(CommandDispatcher::kMensajeNoDisponible, Dialogos::vbOKOnly | Dialogos::vbInformation);
}

QString frmPrincipal::carpetaDialogos() const
{
    return AperturaFinca::NivelAnterior(AppPaths::programFolder());
}

// ---- Start page ----------------------------------------------------------------

void frmPrincipal::cargarWeb()
{
    auto& wm = WindowManager::instancia();
    if (m_frmInicio)
        wm.descargar(m_frmInicio);
    const QString direccion = PaginaInicio::ObtenerArchivoInicio();
    frmInforme* pagina = basFunciones::RedirecionHTML(PaginaInicio::kTitulo, direccion);
    m_frmInicio = pagina;
    if (!pagina)
        return;
    if (QMdiSubWindow* marco = WindowManager::marco(pagina))
        marco->showMaximized();
    else
        pagina->showMaximized();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmPrincipal::MostrarPantallaInicial()
{
    cargarWeb();
}

// ---- Opening and closing --------------------------------------------------------

bool frmPrincipal::cerrarFinca(bool insistir)
{
    if (!FarmHandles::isFarmOpen())
        return true;
    auto& wm = WindowManager::instancia();
    // The workspace's unloading asks, unloads the other windows and closes
    // the farm (cerrarArchivoFinca). Opening another farm asks until OK;
    // a window that keeps its work stops it at once.
    while (wm.estaCargada(QStringLiteral("frmPotreros"))) {
        auto* espacio = wm.ventana<frmPotreros>(QStringLiteral("frmPotreros"));
        if (wm.descargar(QStringLiteral("frmPotreros")))
            return !FarmHandles::isFarmOpen();
        if (!insistir || !espacio || espacio->ultimoCierre() == frmPotreros::Cierre::Retenida)
            return false;
    }
    // A farm without its workspace (it could not be made): the same order.
    if (!wm.descargarTodas())
        return false;
    cerrarArchivoFinca();
    return true;
}

void frmPrincipal::cerrarArchivoFinca()
{
    // The hidden custom listing wizard keeps the closing farm's choices.
    frmListados::Descargar();
    if (FarmHandles::isFarmOpen())
        AperturaFinca::CerrarBaseDatos();
    aplicarEstado(kInicial);
    bAutenticadoEconomia = false;
    ponerTitulo();
}

bool frmPrincipal::CerrarGranjaAbierta()
{
    const bool cerrada = cerrarFinca(true);
    CursorEspera espera;
    DoEvents();
    return cerrada;
}

bool frmPrincipal::AbrirBaseDatos(const QString& ruta)
{
    InstalacionActualizador::PreguntarAntesDeAbrir(ruta);
    AperturaFinca::Resultado r;
    {
        CursorEspera espera;
        VentanaProgreso ventana(QStringLiteral("Abrir Granja"), this);
        r = AperturaFinca::AbrirBaseDatos(ruta, QFileInfo(ruta).fileName(), ventana.progreso());
    }
    if (!r.ok && r.danada) {
        // A damaged farm: the last good automatic copy is offered, never
        // put in place without the user's yes.
        const QString completa = QFileInfo(ruta).absoluteFilePath();
        const auto fecha = CopiasSeguridad::FechaCopiaAutomatica(completa);
        const bool sana = fecha && CopiasSeguridad::EsCopiaValida(CopiasSeguridad::rutaCopiaAutomatica(completa));
        if (sana
            && Dialogos::MsgBox(CopiasSeguridad::PreguntaRestaurar(nativa(completa), *fecha),
                                Dialogos::vbYesNo | Dialogos::vbExclamation | Dialogos::vbDefaultButton2,
                                QStringLiteral("Abrir Granja"))
                   == Dialogos::vbYes) {
            QString error;
            QString apartada;
            if (CopiasSeguridad::RestaurarCopiaAutomatica(completa, &error, &apartada)) {
                Dialogos::MsgBox(QStringLiteral("Se restauró la copia. El archivo dañado quedó en\n%1")
                                     .arg(nativa(apartada)),
                                 Dialogos::vbOKOnly | Dialogos::vbInformation, QStringLiteral("Abrir Granja"));
                CursorEspera espera;
                VentanaProgreso ventana(QStringLiteral("Abrir Granja"), this);
                r = AperturaFinca::AbrirBaseDatos(ruta, QFileInfo(ruta).fileName(), ventana.progreso());
            } else {
                r.descripcion += QStringLiteral("\n\nNo se pudo restaurar la copia: ") + error;
            }
        } else {
            r.descripcion += QStringLiteral("\n") + CopiasSeguridad::OfertaCopia(completa, bool(fecha) && sana);
        }
    }
    if (!r.ok) {
        aplicarEstado(kInicial);
        ponerTitulo();
        basDatos::stBar(QStringLiteral("No se pudo abrir la granja"));
        Dialogos::MsgBox(AperturaFinca::MensajeError(nativa(ruta), r.numero, r.descripcion),
                         Dialogos::vbOKOnly | Dialogos::vbCritical, QStringLiteral("Abrir Granja"));
        return false;
    }
    if (!r.aviso.isEmpty())
        Dialogos::MsgBox(r.aviso, Dialogos::vbOKOnly | Dialogos::vbInformation, QStringLiteral("Abrir Granja"));
    // A farm opened for reading takes no answer that would write.
    if (!r.soloLectura)
        RevisionTransferenciasFinca::Ejecutar();
    AbrirFormulariosIniciales();
    ponerTitulo();
    aplicarEstado(kNormal);
    basDatos::stBar(QStringLiteral("Listo"));
    return true;
}

void frmPrincipal::AbrirFormulariosIniciales()
{
    // The start page shown before the farm opened said to open one: it is
    // made again with the farm's own figures, under the workspace.
    cargarWeb();
    auto& wm = WindowManager::instancia();
    QWidget* potreros = wm.mostrar(QStringLiteral("frmPotreros"));
    if (!potreros)
        return;
    potreros->setWindowTitle(QStringLiteral("Granja - ") + FincaActual::m_sNomFinca());
    if (!CParametrosVarios::MapaAlIniciarPrograma(*FarmHandles::database()->connection()))
        return;
    if (QWidget* mapa = wm.mostrar(QStringLiteral("frmCoordenadasPotrero")))
        basFunciones::fnMosaicoVentanas(potreros, mapa);
}

void frmPrincipal::mnuArAbrir_Click()
{
    const QString ruta = Dialogos::servicio().AbrirArchivo(QStringLiteral("Abrir Granja"), carpetaDialogos(),
                                                           CopiasSeguridad::kFiltroFincas);
    if (ruta.isEmpty())
        return;
    AbrirArchivo(ruta);
}

bool frmPrincipal::AbrirArchivo(const QString& ruta)
{
    if (FarmHandles::isFarmOpen() && !cerrarFinca(true))
        return false;
    if (!AbrirBaseDatos(ruta))
        return false;
    // The automatic copy is taken only from a farm that opened and passed
    // its checks, so a bad file never replaces the last good copy.
    QString error;
    bool copiada;
    {
        CursorEspera espera;
        VentanaProgreso ventana(QStringLiteral("Copia automática"), this);
        copiada = CopiasSeguridad::SacarCopiaSeguridad(FincaActual::g_RutaGranja(), &error, ventana.progreso());
    }
    if (!copiada)
        Dialogos::MsgBox(QStringLiteral("No se pudo hacer la copia automática de la granja.\n\n") + error,
                         Dialogos::vbOKOnly | Dialogos::vbExclamation);
    // The reminder stores its date in the farm.
    if (!FarmHandles::isReadOnly())
        CopiasSeguridad::SacarCopiaExterna(FincaActual::g_RutaGranja(), true);
    RegTool::SaveSetting(QStringLiteral("Settings"), QStringLiteral("UltimoArchivo"), FincaActual::g_RutaGranja());
    m_ribbon->setArchivoReciente(FincaActual::g_RutaGranja());
    return true;
}

void frmPrincipal::mnuArCerrar_Click()
{
    if (cerrarFinca(false))
        cargarWeb();
}

void frmPrincipal::mnuNueva_Click()
{
    const QString ruta = Dialogos::servicio().GuardarArchivo(QStringLiteral("Crear nueva granja en Veskarol"),
                                                             carpetaDialogos(), CopiasSeguridad::kFiltroFincas,
                                                             QString());
    if (ruta.isEmpty())
        return;
    if (FarmHandles::isFarmOpen() && !cerrarFinca(true))
        return;
    if (QFileInfo::exists(ruta)) {
        const QString pregunta = QStringLiteral("La granja ") + nativa(ruta) + QStringLiteral(" ya existe\r")
                                 + QStringLiteral("Si reemplaza esta granja perderá toda la información que haya en ella.")
                                 + QStringLiteral("\r\n\r\n¿Está seguro que desea reemplazarla?");
        if (Dialogos::MsgBox(pregunta, Dialogos::vbYesNo | Dialogos::vbExclamation | Dialogos::vbDefaultButton2)
            != Dialogos::vbYes) {
            Dialogos::MsgBox(QStringLiteral("Si desea abrir una granja, diríjase al menú Archivo - Abrir finca"),
                             Dialogos::vbOKOnly | Dialogos::vbInformation);
            return;
        }
    }
    QString error;
    bool copiada;
    {
        CursorEspera espera;
        DoEvents();
        copiada = AperturaFinca::CopiarPlantilla(ruta, &error);
    }
    if (!copiada) {
        aplicarEstado(kInicial);
        Dialogos::MsgBox(QStringLiteral("No se pudo crear la granja\n%1\n\n%2").arg(nativa(ruta), error),
                         Dialogos::vbOKOnly | Dialogos::vbCritical, QStringLiteral("Crear Granja"));
        return;
    }
    if (!AbrirBaseDatos(ruta))
        return;
    RegTool::SaveSetting(QStringLiteral("Settings"), QStringLiteral("UltimoArchivo"), FincaActual::g_RutaGranja());
    m_ribbon->setArchivoReciente(FincaActual::g_RutaGranja());
    basActualizador::RegistrarNumeroVersion();
}

// ---- Other file commands -----------------------------------------------------------

void frmPrincipal::GuardarReporteComo()
{
    QMdiSubWindow* activa = m_mdi->activeSubWindow();
    if (!activa || !activa->widget())
        return;
    for (WebBrowser* web : activa->widget()->findChildren<WebBrowser*>()) {
        if (web->objectName().left(3).compare(QLatin1String("web"), Qt::CaseInsensitive) == 0) {
            web->GuardarComo(carpetaDialogos());
            return;
        }
    }
}

void frmPrincipal::mnuArActualizarVersionArchivo_Click()
{
    if (!basActualizador::Disponible()) {
        noDisponible();
        return;
    }
    Dialogos::MsgBox(QStringLiteral("Indique el archivo de granja (*.fin) que desea actualizar"),
                     Dialogos::vbOKOnly | Dialogos::vbInformation, QStringLiteral("Actualización de una Granja Veskarol"));
    const QString ruta = Dialogos::servicio().AbrirArchivo(QStringLiteral("Actualización de una Granja Veskarol"),
                                                           carpetaDialogos(), CopiasSeguridad::kFiltroFincas);
    if (ruta.isEmpty())
        return;
    {
        CursorEspera espera;
        basActualizador::ActualizarVersionArchivo(ruta, false);
    }
    // The updater leaves no farm open.
    if (FarmHandles::isFarmOpen())
        AperturaFinca::CerrarBaseDatos();
    aplicarEstado(kInicial);
    ponerTitulo();
}

void frmPrincipal::mnuArActualizarVersionReporte_Click()
{
    if (!basActualizador::MostrarReporteActualizador())
        noDisponible();
}

void frmPrincipal::mnuArActualizarTrazabilidad_Click()
{
    const auto base = FarmHandles::database();
    if (!base)
        return;
    bool ok;
    {
        CursorEspera espera;
        ok = AtraparErrores(QStringLiteral("mnuArActualizarTrazabilidad_Click"), kModulo, [&] {
            RefrescoTrazabilidad::Ejecutar(base->connection(), AperturaFinca::nombreArchivo(FincaActual::g_RutaGranja()),
                                           Reloj::Ahora());
        }, 7);
    }
    if (ok)
        Dialogos::MsgBox(RefrescoTrazabilidad::kMensajeFin, Dialogos::vbOKOnly);
}

void frmPrincipal::SacarCopiaExterna()
{
    if (FarmHandles::isFarmOpen()) {
        VentanaProgreso ventana(QStringLiteral("Sacar backup"), this);
        CopiasSeguridad::SacarCopiaExterna(FincaActual::g_RutaGranja(), false, ventana.progreso());
    }
}

void frmPrincipal::RestaurarCopiaExterna()
{
    VentanaProgreso ventana(QStringLiteral("Restaurar"), this);
    CopiasSeguridad::RestaurarCopiaExterna(ventana.progreso());
}

void frmPrincipal::CompactarBaseDatos()
{
#ifdef VESK_HAY_COMPACTACION
    static CDataBaseTools herramientas;
    VentanaProgreso ventana(QStringLiteral("Compactar base de datos"), this);
    herramientas.setProgreso(ventana.progreso());
    herramientas.CompactAndRepairDataBase();
    herramientas.setProgreso({});
#else
    noDisponible();
#endif
}

void frmPrincipal::mnuArImprimir_Click()
{
    QMdiSubWindow* activa = m_mdi->activeSubWindow();
    if (!activa || !activa->widget())
        return;
    QWidget* ventana = activa->widget();
    // The first page or chart among the window's controls decides how it prints.
    for (QWidget* control : ventana->findChildren<QWidget*>()) {
        const QString nombre = control->objectName();
        if (nombre.left(3).compare(QLatin1String("web"), Qt::CaseInsensitive) == 0) {
            if (auto* web = qobject_cast<WebBrowser*>(control)) {
                web->setFocus();
                web->ExecWB(WebBrowser::OLECMDID_PRINT, WebBrowser::OLECMDEXECOPT_PROMPTUSER);
                return;
            }
        }
        if (nombre == QLatin1String("MyChart")) {
            if (auto* grafico = qobject_cast<ChartControl*>(control)) {
                grafico->Imprimir(true);
                return;
            }
        }
    }
    QPrinter impresora;
    if (!Impresion::servicio().ElegirImpresora(impresora, QStringLiteral("Imprimir")))
        return;
    QPainter pintor;
    if (!pintor.begin(&impresora))
        return;  // no printer: nothing to say, as with a cancelled dialog
    const QRect pagina = pintor.viewport();
    const double escala = std::min(double(pagina.width()) / std::max(1, ventana->width()),
                                   double(pagina.height()) / std::max(1, ventana->height()));
    pintor.scale(escala, escala);
    ventana->render(&pintor);
    pintor.end();
}

void frmPrincipal::mnuArSalir_Click()
{
    close();
}

void frmPrincipal::AbrirListaTemas()
{
    if (!WindowManager::instancia().mostrar(QStringLiteral("frmListaTemas")))
        noDisponible();
}

void frmPrincipal::mnuHeRegistroErrores_Click()
{
    if (FarmHandles::isFarmOpen())
        ExportarRegistroErrores::mnuHeRegistroErrores_Click(carpetaDialogos());
}
