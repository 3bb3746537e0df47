#include "frmPrincipal.h"

#include "AperturaFinca.h"
#include "CommandDispatcher.h"
#include "CopiasSeguridad.h"
#include "EstadoMenus.h"
#include "EstilosVisuales.h"
#include "ExportarRegistroErrores.h"
#include "InstalacionActualizador.h"
#include "ModoPantalla.h"
#include "PaginaInicio.h"
#include "RefrescoTrazabilidad.h"
#include "Ribbon.h"
#include "VentanaProgreso.h"
#include "animals/FichaAnimal.h"
#include "animals/frmAnimal.h"
#include "animals/frmFactsIndicArbol.h"
#include "basActualizador.h"
#include "basLocalInfo.h"
#include "capture/ComandosCapturaPeso.h"
#include "capture/ComandosLector.h"
#include "capture/frmMicrochipCaptura.h"
#include "climate/informes/frmDispositivosITH.h"
#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/BarraEstado.h"
#include "core/CDatosFinca.h"
#include "core/CParametrosVarios.h"
#include "core/CatalogoAjustes.h"
#include "core/DialogService.h"
#include "core/CambiosFinca.h"
#include "core/FarmHandles.h"
#include "core/FincaActual.h"
#include "core/basDatos.h"
#include "core/basFuncionesArchivos.h"
#include "core/basFuncionesDatos.h"
#include "core/Reloj.h"
#include "core/VariablesGlobales.h"
#include "core/VerificacionFinca.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/grid/DataGrid.h"
#include "core/ui/AjusteVentanas.h"
#include "core/ui/ChartControl.h"
#include "core/ui/Espera.h"
#include "core/ui/PaginaSeguida.h"
#include "core/ui/ServicioImpresion.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "core/ui/basFuncionesVentanas.h"
#include "core/ui/frmInforme.h"
#include "economy/frmCargaValorizacion.h"
#include "economy/frmDatosGrafico.h"
#include "entry/CGridCalorServicio.h"
#include "entry/CategoriaAnimal.h"
#include "entry/ReglasEntradaFila.h"
#include "entry/frmDatos.h"
#include "entry/frmEntradas.h"
#include "entry/frmGene.h"
#include "entry/frmGridGrupos.h"
#include "entry/frmGrupos.h"
#include "frmTutorial.h"
#include "indicators/IndicadoresFincaMultifinca.h"
#include "indicators/PestanaDashboard.h"
#include "inventory/ComandosCosteo.h"
#include "inventory/ComandosKardex.h"
#include "listings/VentanasListado.h"
#include "listings/frmListados.h"
#include "listings/pipeline/CriteriosPotrero.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/basListados.h"
#include "listings/population/ListadosPoblacion.h"
#include "listings/reproduction/ListadosReproduccion.h"
#include "listings/reproduction/VentanasMonitor.h"
#include "multifarm/PaginasPortal.h"
#include "multifarm/ProcesoMultifinca.h"
#include "paddocks/FiltroPotrero.h"
#include "paddocks/frmCoordenadasAnimal.h"
#include "paddocks/frmCoordenadasPotrero.h"
#include "paddocks/frmGranja.h"
#include "paddocks/frmListaTemas.h"
#include "paddocks/frmPopup.h"
#include "paddocks/frmPotreros.h"
#include "records/basAnimales.h"
#include "registry/ComandosRegistro.h"
#include "reports/MotorReportes.h"
#include "reports/pagina/EventosPaginas.h"
#include "settings/frmParametros.h"
#include "simulators/ComandosSimulador.h"
#include "simulators/EventosSimulador.h"
#include "simulators/GuardarAnalisis.h"
#include "simulators/RecalculoSimulador.h"
#include "sync/frmSincronizacionWeb.h"
#include "userlistings/CPersonalizado.h"

#if __has_include("core/CDataBaseTools.h")
#include "core/CDataBaseTools.h"
#define VESK_HAY_COMPACTACION 1
#endif

#include <QLineEdit>
#include <QApplication>
#include <QPointer>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QListWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>

#include <optional>

namespace {

const QString kModulo = QStringLiteral("frmPrincipal");
const QString kInicial = QStringLiteral("Inicial");
const QString kNormal = QStringLiteral("Normal");

QString nativa(const QString& ruta)
{
    return QDir::toNativeSeparators(ruta);
}

// A save that meets the day's check still running waits for its verdict in
// sight: a modal progress window with the check's progress, the windows
// drawn meanwhile. "Cancelar" gives the save up (it says the farm is being
// checked).
void esperarComprobacion(QWidget* principal, const std::function<bool()>& esperarUnPoco)
{
    QWidget* arriba = QApplication::activeModalWidget();
    QProgressDialog espera(arriba ? arriba : principal);
    espera.setWindowTitle(QStringLiteral("Guardar"));
    espera.setLabelText(QStringLiteral("Comprobando la granja…"));
    espera.setCancelButtonText(QStringLiteral("Cancelar"));
    espera.setWindowModality(Qt::ApplicationModal);
    espera.setAutoClose(false);
    espera.setAutoReset(false);
    espera.setMinimumDuration(0);
    espera.setRange(0, 100);
    const auto avanzar = [&espera] {
        const auto v = FarmHandles::verificacion();
        espera.setValue(v ? v->avance() : 0);
    };
    avanzar();
    espera.show();
    QCoreApplication::processEvents();
    while (!espera.wasCanceled() && esperarUnPoco()) {
        avanzar();
        QCoreApplication::processEvents();
    }
}

// The hourglass over a window while a command runs, its own boxes and
// dialogs keeping their pointer; the default one back on every way out.
struct RelojVentana {
    QWidget* w;
    explicit RelojVentana(QWidget* v) : w(v) { w->setCursor(Qt::WaitCursor); }
    ~RelojVentana() { w->unsetCursor(); }
    RelojVentana(const RelojVentana&) = delete;
    RelojVentana& operator=(const RelojVentana&) = delete;
};

}  // namespace

frmPrincipal::frmPrincipal(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    m_ribbon = new Ribbon(this);
    setMenuWidget(m_ribbon);
    // The error-log export has no ribbon entry: Ctrl+Mayús+E reaches it
    // wherever the main window has the keys, once a farm is open.
    auto* exportarErrores = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), this);
    exportarErrores->setContext(Qt::ApplicationShortcut);
    connect(exportarErrores, &QShortcut::activated, this, &frmPrincipal::mnuHeRegistroErrores_Click);
    m_mdi = new QMdiArea(this);
    setCentralWidget(m_mdi);
    WindowManager::instancia().setMdiArea(m_mdi);
    m_mensajes = new QLabel(this);
    m_mensajes->setObjectName(QStringLiteral("Mensajes"));
    statusBar()->setObjectName(QStringLiteral("sbrPrincipal"));
    statusBar()->addWidget(m_mensajes, 1);
    basDatos::setPanelMensajes([this](const QString& texto) { m_mensajes->setText(texto); });
    m_valor = new QLabel(this);
    m_valor->setObjectName(basDatos::kPanelValor);
    statusBar()->addWidget(m_valor);
    basDatos::setPanel(basDatos::kPanelValor, [this](const QString& texto) {
        m_valor->setText(texto);
        m_marcoValor = m_mdi->activeSubWindow();
    });
    m_totalAnimales = new QLabel(this);
    m_totalAnimales->setObjectName(basDatos::kPanelTotalAnimales);
    statusBar()->addPermanentWidget(m_totalAnimales);
    basDatos::setPanel(basDatos::kPanelTotalAnimales, [this](const QString& texto) { m_totalAnimales->setText(texto); });
    // The status bar follows the window in front and the farm as the start
    // page does: a page box's value goes with its page, the animal count is
    // read again once the farm changed.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* marco) {
        if ((!marco || marco != m_marcoValor) && !m_valor->text().isEmpty())
            basDatos::stBarPanel(basDatos::kPanelValor, QString());
        QTimer::singleShot(0, this, [this] { SeguirBarraEstado(); });
    });

    AperturaFinca::setAlEncontrarDanada([guardia = QPointer<frmPrincipal>(this)] {
        if (guardia)
            guardia->granjaDanada(false);
        else
            AperturaFinca::CerrarDanada();
    });

    VerificacionFinca::setEspera(
        [guardia = QPointer<frmPrincipal>(this)](const std::function<bool()>& esperarUnPoco) {
            if (guardia) {
                esperarComprobacion(guardia, esperarUnPoco);
                return;
            }
            while (esperarUnPoco())
                continue;
        });

    m_dispatcher = new CommandDispatcher(this);
    m_dispatcher->farmOpen = [] { return FarmHandles::isFarmOpen(); };
    m_dispatcher->salir = [this] { close(); };
    m_dispatcher->conectar(m_ribbon);
    m_dispatcher->setMdiArea(m_mdi);
    connect(m_ribbon, &Ribbon::archivoRecienteElegido, this, [this](const QString& ruta) { AbrirPedida(ruta); });
    registrarComandos();

    ponerTitulo();
    resize(1200, 800);
    // On a smaller screen this window, its children and every dialog are
    // cut to the room they get as they show.
    AjusteVentanas::Instalar();
}

frmPrincipal::~frmPrincipal()
{
    frmPopup::Liberar();
    basDatos::setPanelMensajes({});
    basDatos::setPanel(basDatos::kPanelValor, {});
    basDatos::setPanel(basDatos::kPanelTotalAnimales, {});
}

QString frmPrincipal::captionFor(const QString& farmName)
{
    // With no farm open the caption starts at " - Veskarol ".
    return farmName + QStringLiteral(" - Veskarol ") + QStringLiteral(" .: Versión ")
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
    frmEntradas::registrarVentana();
    // The paddock workspace: the farm opens on it and closes with it.
    WindowManager::instancia().registrar(QStringLiteral("frmPotreros"), [] { return new frmPotreros; });
    frmPotreros::AlCerrarFinca() = [this] { cerrarArchivoFinca(); };
    // The workspace's services end on the heat and service grid of the selection.
    frmPotreros::AbrirRejillaServicios() = [](const QDate& dia, const QList<qint64>& animales, bool estacional) {
        if (!frmDatos::AbrirDesdeComando(902))
            return;
        auto* datos = WindowManager::instancia().ventana<frmDatos>(frmDatos::kNombreVentana);
        if (!datos || (!animales.isEmpty() && !datos->AlistarRejillaCaloresMultiple(dia, animales)))
            return;
        if (estacional)
            datos->grdDatos().Columns()[CGridCalorServicio::kFechaFin].setVisible(true);
        WindowManager::instancia().mostrar(frmDatos::kNombreVentana);
    };
    WindowManager::instancia().registrar(QStringLiteral("frmCoordenadasPotrero"), [] { return new frmCoordenadasPotrero; });
    WindowManager::instancia().registrar(QStringLiteral("frmCoordenadasAnimal"), [] { return new frmCoordenadasAnimal; });
    WindowManager::instancia().registrar(QStringLiteral("frmGranja"), [] { return new frmGranja; });
    WindowManager::instancia().registrar(frmListaTemas::kNombre, [] { return new frmListaTemas; });
    WindowManager::instancia().registrar(frmGrupos::kNombreVentana, [] { return new frmGrupos; });
    WindowManager::instancia().registrar(frmGridGrupos::kNombreVentana, [] { return new frmGridGrupos; });
    WindowManager::instancia().registrar(frmGene::kNombreVentana, [] { return new frmGene; });
    // The host of the right-click menus; the economy tree pops its menus.
    frmPopup::Instancia();
    // The animal record: "Animal" and "Ficha Animal" open it on a new animal.
    frmAnimal::registrarVentana();
    frmAnimal::setEnlaces({
        [](const QDate& nacimiento, int sexo, qint64 id) {
            return int(CategoriaAnimal::CalculaCategoria(nacimiento, sexo, long(id), CategoriaAnimal::SinFila::EdadAHoy));
        },
        // The record's exits go to an exits window of its own, made at its
        // first use and kept: the shared one of the ribbon's commands is
        // left as it is.
        [](frmAnimal* ficha, qint64 idAnimal, const QString& fechaSalida, qint64 motivo, std::function<void()> aceptada) {
            basAnimales::ModoVentanaEntradas = CEntradasSalidas::Salidas;
            auto& wm = WindowManager::instancia();
            const QString nombre = QString::fromLatin1(frmEntradas::kNombreFicha);
            auto* salidas = wm.ventana<frmEntradas>(nombre);
            if (!salidas)
                return;
            basAnimales::DesdeFichaAnimal = true;
            salidas->setFuenteFicha([=] { return frmEntradas::DatosFicha{fechaSalida, idAnimal, motivo}; });
            // One acceptance per hand-over.
            auto enlace = std::make_shared<QMetaObject::Connection>();
            *enlace = QObject::connect(salidas, &frmEntradas::Aceptar, ficha, [enlace, aceptada] {
                QObject::disconnect(*enlace);
                aceptada();
            });
            wm.mostrar(nombre);
        },
        [](int idComando) { frmDatos::AbrirDesdeComando(idComando); },
        // A treatment deleted in the animal window gives its supplies back
        // through the entry window's ledger service.
        [](qint64 tratamiento, const QDate& fecha, int motivo, double cantidad, qint64 cuenta) {
            ISalidaKardex* k = ServiciosEntrada::salidaKardex();
            return !k || k->EliminarSalidaKardexDesdePreventiva(long(tratamiento), fecha, motivo, cantidad, long(cuenta));
        },
        // The chip read for the record: one no animal carries yet.
        [](QWidget* padre) -> std::optional<QString> { return frmMicrochipCaptura::Capturar(padre); },
        [](qint64, const QString& texto) { frmGridGrupos::Mostrar(texto); },
        [](qint64 animal, const QString&) { frmGene::Mostrar(animal); },
        [](qint64 animal, const QString&) { ComandosEconomia::AbrirHistorialValor(animal); },
        // The history listing asks for its period and animal itself; the
        // window's animal stands when the chooser has none to offer.
        [](qint64 animal, const QString&) {
            basListados::estadoListado().IDAnimalHistorial = qint32(animal);
            basListados::PasosListados(2);
        }});

    // The listing road, the report engine of the criteria wizard, the
    // updater, the listing page and the readers.
    basListados::VentanasListado::instalar();
    // The listings' index chart asks for its logger as the climate reports do.
    basListados::reproduccion::VentanasMonitor::ElegirDispositivoITH() =
        [](QWidget* padre, const QDate& desde, const QDate& hasta) -> std::optional<int> {
        frmDispositivosITH dispositivos(*basFunciones::ConexionFinca(), desde, hasta, padre);
        if (dispositivos.exec() != QDialog::Accepted)
            return std::nullopt;
        return dispositivos.iSeleccionado;
    };
    ComandosRegistro::Instalar();
    MotorReportes::Instalar();
    personalizado::Instalar();
    ComandosCosteo::InstalarPuertaContabilidad([this](QWidget*) { return entrarContabilidad(); });
    frmParametros::SubirExcel() = [](QWidget* padre) { ComandosEconomia::SubirValorizacionExcel(padre); };
    PaginaDashboard::Instalar(&PestanaDashboard::Instalable());
    InstalacionActualizador::instalar();
    basListados::reproduccion::RegistrarEscritoresReproduccion();
    basListados::poblacion::RegistrarEscritoresPoblacion();
    FiltroPotrero::Filtrar() = [](qint32 potrero, const QDate& dia) { return basListados::FiltrarAnimalesPotrero(potrero, dia); };
    basListados::frmListados::Instalar();
    personalizado::InstalarPaginaListado();
    // The simulator pages' events and the factor window's recalculation.
    EventosSimulador::Instalar();
    // The drone charts' "Analizar" hands its pasture to the ration pages.
    ComandosSimulador::InstalarPraderaDron();
    // One receptor: simulator pages keep their events, every other page
    // takes those of the listings, reports and trees.
    pagina::Acciones().factores = [](const QString& id, const QString& nombre) {
        frmFactsIndicArbol::Abrir(PaginaSeguida::actual(), id, nombre);
    };
    pagina::Acciones().cerrarFactores = [] { frmFactsIndicArbol::CerrarAbierta(); };
    pagina::Acciones().listadoPorFecha = [](qint32 filtro, const QDate& fecha) {
        personalizado::Personalizado().GenerarListadoReporte(filtro, fecha);
    };
    pagina::Acciones().listadoPorCategoria = [](qint32 filtro, const QString& categoria) {
        personalizado::Personalizado().GenerarListadoReporteCategorico(filtro, categoria);
    };
    // A save button of a page followed through the general events (a
    // simulator page the simulators do not follow) saves all the same; any
    // other input recomputes the page.
    pagina::Acciones().guardar = [](const QString& id) {
        return GuardarAnalisis::MostrarVentanaPotreroAnalisis(PaginaSeguida::actual(), id);
    };
    pagina::Acciones().recalcular = [] {
        RecalculoSimulador::RecalcularArbol(PaginaSeguida::actual(), QString(), QString());
    };
    PaginaSeguida::setReceptor([](const HTMLDocumentPtr& doc) {
        if (!doc)
            return;
        doc->setEventos(EventosSimulador::Sigue(doc) ? &EventosSimulador::Eventos() : &pagina::Eventos());
    });
    ComandosLector::RegistrarVentanas();
    ComandosCapturaPeso::RegistrarVentanas();

    // Every command's handler is a column of the command table.
    m_dispatcher->instalarManejadores(this);
}

// ---- Start-up, activation, shut-down ----------------------------------------

void frmPrincipal::MDIForm_Load()
{
    if (m_cargado)
        return;
    m_cargado = true;
    olvidarClaves();
    // "." and "," in numbers, for this program only.
    basLocalInfo::CargaConfiguracionRegional();
    basDatos::LoadFormPosition(this);

    ModoPantalla::g_TipoDispositivo = ModoPantalla::LeerTipoDispositivo();
    Ribbon::Opciones opciones;
    opciones.tablet = ModoPantalla::g_TipoDispositivo == ModoPantalla::kTablet;
    opciones.archivoReciente = ajustes::Texto(ajustes::sesion::UltimoArchivo);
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
    // The user's separators come back first; then every other window goes,
    // oldest first, and last the position is stored. A window that refuses
    // (the paddock workspace's question answered Cancel) keeps the program
    // open, and with it the program's separators.
    basLocalInfo::DescargaConfiguracionRegional();
    if (!WindowManager::instancia().descargarTodas()) {
        basLocalInfo::CargaConfiguracionRegional();
        event->ignore();
        return;
    }
    m_cerrando = true;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // A position the settings refuse is the unload's own step 5: retry
    // writes it again; either way the program closes.
    AtraparErrores(QStringLiteral("MDIForm_Unload"), QStringLiteral("frmPrincipal"),
                   [this] { basDatos::SaveFormPosition(this); }, 5);
    // The farm file ends with the program, everything written to it.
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

void frmPrincipal::SeguirBarraEstado()
{
    if (!FarmHandles::isFarmOpen()) {
        m_cambiosTotal = -1;
        if (!m_totalAnimales->text().isEmpty())
            basDatos::stBarPanel(basDatos::kPanelTotalAnimales, QString());
        return;
    }
    const qint64 cambios = FarmHandles::cambios();
    if (cambios == m_cambiosTotal && cambios >= 0)
        return;
    try {
        basDatos::stBarPanel(basDatos::kPanelTotalAnimales,
                             basDatos::ContarAnimalesEnFinca() + QStringLiteral(" Animales en la finca "));
        m_cambiosTotal = cambios;
    } catch (const db::Error&) {
        // Unread (a damaged page, a closed handle): tried again next time.
        m_cambiosTotal = -1;
    }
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
    // the farm (cerrarArchivoFinca). Insisting (opening, creating or
    // restoring a farm), a Cancel asks again until OK; the close command
    // takes a Cancel as it is. A window that keeps its work unasked keeps
    // the farm and ends the command.
    while (wm.estaCargada(QStringLiteral("frmPotreros"))) {
        auto* espacio = wm.ventana<frmPotreros>(QStringLiteral("frmPotreros"));
        if (wm.descargar(QStringLiteral("frmPotreros")))
            return !FarmHandles::isFarmOpen();
        if (!insistir || !espacio)
            return false;
        const frmPotreros::Cierre cierre = espacio->ultimoCierre();
        if (cierre != frmPotreros::Cierre::Cancelada && cierre != frmPotreros::Cierre::Cerrada)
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
    basListados::frmListados::Descargar();
    if (FarmHandles::isFarmOpen())
        AperturaFinca::CerrarBaseDatos();
    aplicarEstado(kInicial);
    olvidarClaves();
    ponerTitulo();
    SeguirBarraEstado();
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
    // The passwords of one farm never open another's sections.
    olvidarClaves();
    // The opening asks nothing: an older file is brought up to date by
    // command 405 alone.
    AperturaFinca::Resultado r;
    {
        CursorEspera espera;
        VentanaProgreso ventana(QStringLiteral("Abrir Granja"), this);
        r = AperturaFinca::AbrirBaseDatos(ruta, QFileInfo(ruta).fileName(), ventana.progreso());
    }
    if (!r.ok && r.danada && restaurarDanada(ruta, r.descripcion)) {
        CursorEspera espera;
        VentanaProgreso ventana(QStringLiteral("Abrir Granja"), this);
        r = AperturaFinca::AbrirBaseDatos(ruta, QFileInfo(ruta).fileName(), ventana.progreso());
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
    if (!sigueSana() || !AbrirFormulariosIniciales())
        return false;
    ponerTitulo();
    aplicarEstado(kNormal);
    basDatos::stBar(QStringLiteral("Listo"));
    return sigueSana();
}

bool frmPrincipal::restaurarDanada(const QString& ruta, QString& descripcion)
{
    // A damaged farm: the last good automatic copy is offered, never put in
    // place without the user's yes.
    const QString completa = QFileInfo(ruta).absoluteFilePath();
    const auto fecha = CopiasSeguridad::FechaCopiaAutomatica(completa);
    const bool sana = fecha && CopiasSeguridad::EsCopiaValida(CopiasSeguridad::rutaCopiaAutomatica(completa));
    if (!sana
        || Dialogos::MsgBox(CopiasSeguridad::PreguntaRestaurar(nativa(completa), *fecha),
                            Dialogos::vbYesNo | Dialogos::vbExclamation | Dialogos::vbDefaultButton2,
                            QStringLiteral("Abrir Granja"))
               != Dialogos::vbYes) {
        descripcion += QStringLiteral("\n") + CopiasSeguridad::OfertaCopia(completa, bool(fecha) && sana);
        return false;
    }
    QString error;
    QString apartada;
    if (!CopiasSeguridad::RestaurarCopiaAutomatica(completa, &error, &apartada)) {
        descripcion += QStringLiteral("\n\nNo se pudo restaurar la copia: ") + error;
        return false;
    }
    Dialogos::MsgBox(QStringLiteral("Se restauró la copia. El archivo dañado quedó en\n%1").arg(nativa(apartada)),
                     Dialogos::vbOKOnly | Dialogos::vbInformation, QStringLiteral("Abrir Granja"));
    return true;
}

void frmPrincipal::granjaDanada(bool enComando)
{
    const auto v = FarmHandles::verificacion();
    if (!v || v->estado() != VerificacionFinca::Estado::Danada)
        return;
    // A command or a box still at work on the farm keeps it until it ends:
    // its writes are refused meanwhile.
    if (!enComando && (m_dispatcher->ocupado() || QApplication::activeModalWidget())) {
        QTimer::singleShot(100, this, [this] { granjaDanada(false); });
        return;
    }
    // Its windows go with it, and the user hears it as an opening that
    // checked it first would say.
    const QString ruta = v->ruta();
    const auto texto = AperturaFinca::CerrarDanada();
    WindowManager::instancia().descargarTodas();
    // Gone before a box runs the event loop: a grid's timer would read the
    // closed farm.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    cerrarArchivoFinca();
    if (!texto)
        return;
    QString descripcion = *texto;
    if (restaurarDanada(ruta, descripcion)) {
        AbrirArchivo(ruta);
        return;
    }
    basDatos::stBar(QStringLiteral("No se pudo abrir la granja"));
    Dialogos::MsgBox(AperturaFinca::MensajeError(nativa(ruta), db::err::kCorrupt, descripcion),
                     Dialogos::vbOKOnly | Dialogos::vbCritical, QStringLiteral("Abrir Granja"));
}

bool frmPrincipal::sigueSana()
{
    const auto v = FarmHandles::verificacion();
    if (FarmHandles::isFarmOpen() && !(v && v->estado() == VerificacionFinca::Estado::Danada))
        return true;
    if (FarmHandles::isFarmOpen())
        granjaDanada(true);
    else
        cerrarArchivoFinca();
    return false;
}

bool frmPrincipal::AbrirFormulariosIniciales()
{
    // Every statement under the procedure's trap, step 1: retry runs it
    // again, go on takes the next, leave ends here and the opening goes on.
    // Each window lets the event loop run, and with it the verdict of the
    // check beside the farm: a damaged farm gets no further window.
    const QString procedimiento = QStringLiteral("AbrirFormulariosIniciales");
    auto& wm = WindowManager::instancia();
    QPointer<QWidget> potreros;
    if (!AtraparErrores(procedimiento, kModulo, [&] { potreros = wm.mostrar(QStringLiteral("frmPotreros")); }, 1)
             .siguio())
        return sigueSana();
    if (!sigueSana())
        return false;
    if (!potreros)
        return true;
    potreros->setWindowTitle(QStringLiteral("Granja - ") + FincaActual::m_sNomFinca());
    // A setting that could not be read asks for no map.
    bool conMapa = false;
    if (!AtraparErrores(procedimiento, kModulo, [&] {
             conMapa = CParametrosVarios::MapaAlIniciarPrograma(*FarmHandles::farmConnection());
         }, 1)
        || !conMapa)
        return true;
    QPointer<QWidget> mapa;
    if (!AtraparErrores(procedimiento, kModulo, [&] { mapa = wm.mostrar(QStringLiteral("frmCoordenadasPotrero")); }, 1)
             .siguio())
        return sigueSana();
    if (!sigueSana())
        return false;
    if (mapa && potreros)
        AtraparErrores(procedimiento, kModulo, [&] { basFunciones::fnMosaicoVentanas(potreros, mapa); }, 1);
    return true;
}

void frmPrincipal::mnuArAbrir_Click()
{
    // The hourglass over the main window from before the dialog to the end.
    const RelojVentana reloj(this);
    // Any name is taken as typed: a file that is not there fails at the
    // opening, which says so, and is remembered all the same.
    // No title of the command's own: the dialog shows its standard one.
    const QString ruta = Dialogos::servicio().AbrirArchivoNuevo(QString(), basFunciones::CarpetaDeArchivos(),
                                                                CopiasSeguridad::kFiltroFincas);
    if (ruta.isEmpty())
        return;
    AbrirArchivo(ruta);
}

bool frmPrincipal::AbrirPedida(const QString& ruta)
{
    bool abierta = false;
    m_dispatcher->ejecutarComoComando([&] {
        AtraparErrores(QStringLiteral("AbrirPedida"), kModulo, [&] { abierta = AbrirArchivo(ruta); });
    });
    return abierta;
}

bool frmPrincipal::AbrirArchivo(const QString& ruta)
{
    if (FarmHandles::isFarmOpen() && !cerrarFinca(true))
        return false;
    // The chosen file is remembered whether or not it opens.
    const bool abierta = abrirElegido(ruta);
    recordarArchivo(ruta, abierta);
    return abierta;
}

void frmPrincipal::recordarArchivo(const QString& ruta, bool abierta)
{
    // The ribbon lists the file it read as it was built; this one is listed
    // from the next start.
    ajustes::Guardar(ajustes::sesion::UltimoArchivo, abierta ? FincaActual::g_RutaGranja() : ruta);
}

bool frmPrincipal::abrirElegido(const QString& ruta)
{
    if (!AbrirBaseDatos(ruta))
        return false;
    // The automatic copy is taken only from a farm that opened and passed
    // its checks, so a bad file never replaces the last good copy.
    // A failed copy goes to the central handler: a retry copies again, any
    // other answer goes on opening the farm.
    AtraparErrores(QStringLiteral("SacarCopiaSeguridad"), kModulo, [&] {
        QString error;
        long numero = 0;
        bool copiada;
        {
            CursorEspera espera;
            VentanaProgreso ventana(QStringLiteral("Copia automática"), this);
            copiada = CopiasSeguridad::SacarCopiaSeguridad(FincaActual::g_RutaGranja(), &error, ventana.progreso(),
                                                           &numero);
        }
        // A copy that waited for the day's check and heard the farm is
        // damaged: the farm is closed and said as such below, the copy kept
        // as it was.
        if (!copiada && sigueSana())
            throw db::Error(numero, error);
    });
    if (!sigueSana())
        return false;
    // The reminder stores its date in the farm.
    if (!FarmHandles::isReadOnly())
        CopiasSeguridad::SacarCopiaExterna(FincaActual::g_RutaGranja(), true);
    return sigueSana();
}

void frmPrincipal::mnuArCerrar_Click()
{
    cerrarFinca(false);
}

void frmPrincipal::mnuNueva_Click()
{
    // The hourglass over the main window from before the dialog to the end.
    const RelojVentana reloj(this);
    // An open dialog that takes a name not made yet, as typed ("Granja Sur"
    // makes that file), and one question about a farm that exists: this
    // command's own, below.
    const QString ruta = Dialogos::servicio().AbrirArchivoNuevo(QStringLiteral("Crear nueva granja en Veskarol"),
                                                                basFunciones::CarpetaDeArchivos(),
                                                                CopiasSeguridad::kFiltroFincas);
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
            unsetCursor();
            Dialogos::MsgBox(QStringLiteral("Si desea abrir una granja, diríjase al menú Archivo - Abrir finca"),
                             Dialogos::vbOKOnly | Dialogos::vbInformation);
            return;
        }
    }
    // A failed copy goes to the central handler: a retry copies again; any
    // other answer ends the command, since going on would open and stamp a
    // file that is not the template's copy. The reason is said after it.
    QString error;
    const ResultadoPaso copia = AtraparErrores(QStringLiteral("mnuNueva_Click"), kModulo, [&] {
        CursorEspera espera;
        DoEvents();
        if (!AperturaFinca::CopiarPlantilla(ruta, &error))
            throw db::Error(ControlErrores::Err::ErrorAccesoRuta, error);
    }, Trampa(12));
    if (!copia) {
        aplicarEstado(kInicial);
        Dialogos::MsgBox(QStringLiteral("No se pudo crear la granja\n%1\n\n%2").arg(nativa(ruta), error),
                         Dialogos::vbOKOnly | Dialogos::vbCritical, QStringLiteral("Crear Granja"));
        return;
    }
    // The chosen file is remembered whether or not it opens.
    const bool abierta = AbrirBaseDatos(ruta);
    recordarArchivo(ruta, abierta);
    if (abierta)
        basActualizador::RegistrarNumeroVersion();
}

// Without a farm: a new farm file from the template, filled by a full
// download. With one: its own synchronisation, once it has its web code.
void frmPrincipal::SincronizacionSistemaCentralizado()
{
    const QString procedimiento = QStringLiteral("SincronizacionSistemaCentralizado");
    if (FarmHandles::isFarmOpen()) {
        // A web code row holding Null is no web code, as the multi-farm run reads it.
        bool conCodigo = false;
        if (!AtraparErrores(procedimiento, kModulo, [&] {
                 conCodigo = PaginasPortal::TieneCodigoWeb(*FarmHandles::farmConnection());
             }, Trampa(1)).siguio())
            return;
        if (conCodigo) {
            frmSincronizacionWeb ventana(this);
            ventana.m_DescargaTotal = false;
            ventana.CargarUsuario();
            ventana.exec();
        } else {
            Dialogos::MsgBox(QStringLiteral("Va a sincronizar por primera vez. Se ejecutará la sincronización a multifinca. "
                                            "Por favor al finalizar el proceso vuelva a sincronizar."),
                             Dialogos::vbOKOnly);
        }
        IndicadoresFincaMultifinca indicadores;
        basMultifinca::ComparacionMultifinca(this, nullptr, &indicadores);
        return;
    }
    // The hourglass over the main window from before the dialog until the
    // synchronisation window opens.
    std::optional<RelojVentana> reloj(std::in_place, this);
    // The name as typed, no extension added; the question below is the only one.
    const QString ruta = Dialogos::servicio().AbrirArchivoNuevo(QStringLiteral("Crear nueva finca en Veskarol"),
                                                                basFunciones::CarpetaDeArchivos(),
                                                                QStringLiteral("Archivos de finca Veskarol|*.fin"));
    if (ruta.isEmpty())
        return;
    if (QFileInfo::exists(ruta)) {
        const QString pregunta = QStringLiteral("La finca ") + nativa(ruta) + QStringLiteral(" ya existe\r")
                                 + QStringLiteral("Si reemplaza esta finca perderá toda la información que haya en ella.")
                                 + QStringLiteral("\r\n\r\n¿Está seguro que desea reemplazarla?");
        if (Dialogos::MsgBox(pregunta, Dialogos::vbYesNo | Dialogos::vbExclamation | Dialogos::vbDefaultButton2)
            != Dialogos::vbYes) {
            reloj.reset();
            Dialogos::MsgBox(QStringLiteral("Si desea abrir una finca, diríjase al menú Archivo - Abrir finca"),
                             Dialogos::vbOKOnly | Dialogos::vbInformation);
            return;
        }
    }
    // A failed copy goes to the central handler: a retry copies again; any
    // other answer ends the command, since going on would open and stamp a
    // file that is not the template's copy.
    const ResultadoPaso copia = AtraparErrores(procedimiento, kModulo, [&] {
        CursorEspera espera;
        DoEvents();
        QString error;
        if (!AperturaFinca::CopiarPlantilla(ruta, &error))
            throw db::Error(ControlErrores::Err::ErrorAccesoRuta, error);
    }, Trampa(5));
    if (!copia)
        return;
    // The new file is remembered whether or not it opens; one that did not
    // open gets no build number and no download (nothing to write into).
    const bool abierta = AbrirBaseDatos(ruta);
    recordarArchivo(ruta, abierta);
    if (!abierta)
        return;
    basActualizador::RegistrarNumeroVersion();
    reloj.reset();
    frmSincronizacionWeb ventana(this);
    ventana.m_DescargaTotal = true;
    ventana.CargarUsuario();
    ventana.exec();
}

// ---- Other file commands -----------------------------------------------------------

void frmPrincipal::GuardarReporteComo()
{
    QMdiSubWindow* activa = m_mdi->activeSubWindow();
    if (!activa || !activa->widget())
        return;
    // Of several pages in the window, the last in its control order is saved.
    WebBrowser* pagina = nullptr;
    for (WebBrowser* web : activa->widget()->findChildren<WebBrowser*>())
        if (web->objectName().left(3).compare(QLatin1String("web"), Qt::CaseInsensitive) == 0)
            pagina = web;
    if (pagina) {
        pagina->setFocus();
        pagina->GuardarComo(basFunciones::CarpetaDeArchivos());
        return;
    }
    // A window without a page has nothing to save as a file: it is printed.
    imprimirVentana(activa->widget());
}

void frmPrincipal::mnuArActualizarVersionArchivo_Click()
{
    if (!basActualizador::Disponible()) {
        noDisponible();
        return;
    }
    // The hourglass over the main window from the prompt to the end, the
    // default pointer back on every way out.
    const RelojVentana reloj(this);
    Dialogos::MsgBox(QStringLiteral("Indique el archivo de granja (*.fin) que desea actualizar"),
                     Dialogos::vbOKOnly | Dialogos::vbInformation, QStringLiteral("Actualización de una Granja Veskarol"));
    // Any name is taken as typed: a file that is not there fails at the
    // update's opening, which says so.
    // The title is the prompt's alone: the dialog shows its standard one.
    const QString ruta = Dialogos::servicio().AbrirArchivoNuevo(QString(), basFunciones::CarpetaDeArchivos(),
                                                                CopiasSeguridad::kFiltroFincas);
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
    olvidarClaves();
    ponerTitulo();
    SeguirBarraEstado();
}

void frmPrincipal::mnuArActualizarVersionReporte_Click()
{
    if (!basActualizador::MostrarReporteActualizador())
        noDisponible();
}

void frmPrincipal::mnuArActualizarTrazabilidad_Click()
{
    if (!FarmHandles::isFarmOpen())
        return;
    bool ok;
    {
        CursorEspera espera;
        ok = RefrescoTrazabilidad::Actualizar(FarmHandles::farmConnection(),
                                              AperturaFinca::nombreArchivo(FincaActual::g_RutaGranja()), Reloj::Ahora());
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
                // The chart prints on the printer chosen in a dialog titled
                // "Imprimir" that offers no choice of pages.
                grafico->Imprimir(true, QStringLiteral("Imprimir"), {.rangoPaginas = false});
                return;
            }
        }
    }
    imprimirVentana(ventana);
}

void frmPrincipal::imprimirVentana(QWidget* ventana)
{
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
    // Closed as the window's X closes it: once the application menu and
    // this command have ended, so that the closing's questions and the
    // farm's closing run from the main loop, with no command at work.
    QTimer::singleShot(0, this, [this] { close(); });
}

void frmPrincipal::AbrirListaTemas()
{
    if (!WindowManager::instancia().mostrar(QStringLiteral("frmListaTemas")))
        noDisponible();
}

void frmPrincipal::AbrirKardex()
{
    ComandosKardex::AbrirKardex();
}

void frmPrincipal::mnuHeRegistroErrores_Click()
{
    if (FarmHandles::isFarmOpen())
        ExportarRegistroErrores::mnuHeRegistroErrores_Click(basFunciones::CarpetaDeArchivos());
}

void frmPrincipal::mnuArPropiedades_Click()
{
    const auto finca = FarmHandles::farmConnection();
    if (!finca)
        return;
    auto& wm = WindowManager::instancia();
    // The farm window already open is the one to use: two would edit the same rows.
    if (wm.estaCargada(QStringLiteral("frmGranja"))) {
        wm.mostrar(QStringLiteral("frmGranja"));
        return;
    }
    // The file's name without its folder and from its first "." on.
    const QString archivo = QFileInfo(finca->path()).fileName();
    const qsizetype punto = archivo.indexOf(u'.');
    auto* granja = new frmGranja(this);
    granja->setAttribute(Qt::WA_DeleteOnClose);
    granja->setWindowFlag(Qt::Window);
    granja->setWindowModality(Qt::ApplicationModal);
    granja->setWindowTitle(QStringLiteral("Propiedades de la granja - ") + (punto < 0 ? archivo : archivo.left(punto)));
    QEventLoop bucle;
    connect(granja, &QObject::destroyed, &bucle, &QEventLoop::quit);
    granja->show();
    basFunciones::CentrarFormulario(granja);
    bucle.exec();
}

void frmPrincipal::mnuHeWeb_Click()
{
    // The browser is pointed at the document as it is: without it, it shows
    // what it finds there.
    const QString documento = AppPaths::programFolder() + QStringLiteral("/documentacion/default.doc");
    auto& wm = WindowManager::instancia();
    if (!wm.estaCargada(frmTutorial::kNombre))
        wm.registrar(frmTutorial::kNombre, [] { return new frmTutorial; });
    if (auto* tutorial = qobject_cast<frmTutorial*>(wm.mostrar(frmTutorial::kNombre)))
        tutorial->webTutorial()->Navigate(QStringLiteral("file://") + documento);
}
