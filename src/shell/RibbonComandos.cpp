/*
 * Builds the ribbon's command catalogue as tables: a row holds a control's id, caption, kind,
 * image and route, and the route pairs a handler name and argument with the function to run. Small
 * templates turn member functions, free functions and gated openers into the one handler type the
 * rows take. Each table is built at the first call of its accessor and handed out by constant
 * reference, so pointers into it stay valid. The functions at the end walk the tables for a flat
 * list of controls and for the images by id. Tabs are built in order, because later ones copy rows
 * from earlier ones.
 */
#include "shell/RibbonComandos.h"

#include "shell/frmPrincipal.h"

#include "animals/frmAnimal.h"
#include "animals/frmAnimalesTrazabilidad.h"
#include "animals/frmIdentificaciones.h"
#include "animals/frmVincuFoto.h"
#include "animated/frmEventos.h"
#include "animated/frmSeleccionVideodata.h"
#include "capture/ComandosCapturaPeso.h"
#include "capture/ComandosLector.h"
#include "capture/import/VentanaCarga.h"
#include "capture/import/frmCargaAnimales.h"
#include "capture/import/frmCargaAnimalesGenerica.h"
#include "capture/import/frmCargaControlLechero.h"
#include "capture/import/frmCargaDestete.h"
#include "capture/import/frmCargaMicrochip.h"
#include "capture/import/frmCargaPalpacion.h"
#include "capture/import/frmCargaParto.h"
#include "capture/import/frmCargaPeso.h"
#include "capture/import/frmCargaSalida.h"
#include "capture/import/frmCargaSecado.h"
#include "capture/import/frmCargaServicio.h"
#include "climate/ComandosClima.h"
#include "climate/frmITH.h"
#include "climate/frmLluvias.h"
#include "climate/import/frmCargaITHExcel.h"
#include "climate/informes/ComandosClimaInformes.h"
#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/CDatosFinca.h"
#include "core/FarmHandles.h"
#include "core/basFuncionesArchivos.h"
#include "core/ui/Espera.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "drones/ComandosDron.h"
#include "drones/mapas/ComandosMapaDron.h"
#include "economy/frmActividades.h"
#include "economy/frmEconomia.h"
#include "economy/frmMercadoLeche.h"
#include "economy/frmPeriodoListado.h"
#include "economy/frmPeriodoListadoKardex.h"
#include "economy/frmPeriodoListadoSemen.h"
#include "economy/frmProyeccion.h"
#include "entry/AperturasKardex.h"
#include "entry/frmDatos.h"
#include "entry/frmDatosGeneral.h"
#include "entry/frmEntradas.h"
#include "entry/frmGrupos.h"
#include "indicators/ComandosDashboard.h"
#include "indicators/IndicadoresFincaMultifinca.h"
#include "inventory/ComandosCosteo.h"
#include "inventory/ComandosKardex.h"
#include "inventory/ComandosSemen.h"
#include "inventory/ComandosValorizacion.h"
#include "inventory/frmSincronizacion.h"
#include "listings/frmFiltroLeche.h"
#include "listings/frmListados.h"
#include "listings/frmListadosAnova.h"
#include "listings/frmOpciones.h"
#include "listings/frmReportes.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/basListados.h"
#include "listings/population/ListadosDirectos.h"
#include "multifarm/ComandoDashboard.h"
#include "multifarm/ComandosComparacionWeb.h"
#include "multifarm/ProcesoMultifinca.h"
#include "records/basAnimales.h"
#include "registry/ComandosRegistro.h"
#include "reports/ComandosArboles.h"
#include "reports/ComandosCarne.h"
#include "reports/ComandosGenetica.h"
#include "reports/ComandosInformeDron.h"
#include "reports/ComandosInformes.h"
#include "reports/ComandosMercado.h"
#include "reports/ComandosProduccionGenetica.h"
#include "reports/ComandosReproduccionGenetica.h"
#include "settings/frmParametros.h"
#include "shell/CommandDispatcher.h"
#include "shell/PaginaInicio.h"
#include "simulators/ComandosSimulador.h"
#include "userlistings/frmPersonalizados.h"
#include "userlistings/frmFiltroPersonalizado.h"
#include "userlistings/frmListadoPersonalizadoAsistente.h"
#include "userlistings/frmPersonalizadoAsistente.h"
#include "userlistings/frmPersonalizadoAsistenteCategoria.h"
#include "utilities/MapaFinca.h"
#include "utilities/frmFechas.h"
#include "utilities/frmLluviasRegistro.h"
#include "utilities/frmMensajesEmail.h"
#include "webanalysis/expertsystem/ComandosChat.h"
#include "webanalysis/frmSistemaExperto.h"
#include "webanalysis/stochastic/frmEstocastico.h"

#include <QDir>
#include <QHash>
#include <QListWidget>

#include <algorithm>
#include <functional>

namespace RibbonComandos {

using personalizado::AbrirListadoPersonalizadoAsistente;
using personalizado::mnuDaFiltroPersonalizado_Click;
using personalizado::mnuExportarReporte_Click;
using personalizado::mnuLiPersonalizadoCategoria_Click;
using personalizado::mnuLiPersonalizado_Click;

namespace {

// One-letter aliases keep a table row short enough to read as a line. They share the namespace
// with the helpers below, so a local variable or template parameter with the same letter would
// hide the kind inside its scope.
constexpr TipoControl B = TipoControl::Boton;
constexpr TipoControl S = TipoControl::BotonDividido;
constexpr TipoControl P = TipoControl::Popup;
constexpr TipoControl BP = TipoControl::BotonPopup;
constexpr TipoControl I = TipoControl::Item;
constexpr TipoControl C = TipoControl::Casilla;
constexpr TipoControl R = TipoControl::Radio;
constexpr TipoControl F = TipoControl::BotonPie;

// --- Routes --------------------------------------------------------------

// A route as a row writes it: va("handler name", argument) and what the
// command sets or needs besides.
struct Ruta {
    // The route being put together. A field that no builder call touches keeps the default
    // RutaComando gives it, so a row spells out just what differs from that default.
    RutaComando r;

    // Like the builders below, this works on a copy and returns it, so calls can be chained on the
    // temporary that va() yields. The builders set separate fields, so their order in a chain does
    // not matter: informe(5).vivo(listar) and vivo(listar).informe(5) give the same route.
    Ruta informe(int tipo) const { Ruta x = *this; x.r.tipoReporte = tipo; return x; }
    // Stores a listing code in a field of its own, apart from the argument. Row 515 carries 69
    // this way: its handler is a conVentana instance, which passes on the window alone, so the
    // code travels in the route and not in the call.
    Ruta listado(int codigo) const { Ruta x = *this; x.r.codigoListado = codigo; return x; }
    // Records the breed association in the route, 0 on row 1430 and 2 on row 1463. The handler of
    // 1430 does not read it back: envioDatosIlvo passes its own 0.
    Ruta asociacion(int a) const { Ruta x = *this; x.r.asociacion = a; return x; }
    // Used on both rows that open the animal record, 801 and 803. A further command that opens the
    // same window needs the call as well if it is to behave like those two.
    Ruta limpiaFicha() const { Ruta x = *this; x.r.limpiaDesdeAnimal = true; return x; }
    // Marks a command that may run with no farm open, such as opening (400), creating (402) or
    // leaving (412). Do not put it on a row whose handler dereferences
    // FarmHandles::farmConnection(), since those handlers count on an open farm and make no check
    // of their own.
    Ruta sinFinca() const { Ruta x = *this; x.r.requiereFinca = false; return x; }
    // A handler kept ready for a command this version does not offer yet.
    Ruta manejador(ManejadorComando m) const { Ruta x = *this; x.r.manejador = m; return x; }
    // On in this version; without a handler the dispatcher runs it itself.
    Ruta vivo(ManejadorComando m = nullptr) const { Ruta x = manejador(m); x.r.vivo = true; return x; }

    // Left implicit on purpose of use: a table row ends its chain with a Ruta, and this conversion
    // lets it fill the RutaComando slot of DefControl, or the parameter of it(), without a cast.
    // Made explicit, the rows would no longer compile as written.
    operator RutaComando() const { return r; }
};

// Starts a route from the handler's name. The name is more than a label: atrapado() looks it up
// again by command id and reports a failure under it. Rows may share a name and differ by
// argument, as 1108 and 1109 do with 19 and 20. Left out, the argument is 0, which row 505 relies
// on as its photo kind.
Ruta va(const char* accion, int argumento = 0)
{
    // Value initialisation starts the route from the defaults of RutaComando; the two assignments
    // below then overwrite the name and the argument.
    Ruta x;
    x.r.accion = accion;
    x.r.argumento = argumento;
    return x;
}

// A split button or popup that only opens its list.
RutaComando nada()
{
    // Reads the route out of an empty DefControl, so "no command" here is exactly what a row gets
    // when it leaves its route out. If the default in DefControl changes, these rows follow it.
    return DefControl{}.ruta;
}

// An item of a list: no image of its own unless given.
DefControl it(int id, const char* caption, const char* icono = nullptr, RutaComando ruta = nada())
{
    // The fields go in by position: id, caption, kind, image, route. The nested items and the last
    // flag are left to their defaults, so a row that needs one of those is written with plain
    // braces, as the two screen choices under 1451 are.
    return DefControl{id, caption, I, icono, ruta};
}

// Lets a row give a route without an image. Without this overload the third argument would have to
// be a const char*, which a Ruta cannot become, and each such row would need a nullptr written
// before its route.
DefControl it(int id, const char* caption, RutaComando ruta)
{
    // The explicit nullptr makes this a call with four arguments, which matches the first overload
    // alone; it cannot come back here and recurse.
    return it(id, caption, nullptr, ruta);
}

// --- Handlers ------------------------------------------------------------

using Ctx = const ContextoComando&;

// The embryo listing buttons: they answer the click and do nothing else.
void sinEfecto(Ctx) {}

// Makes a plain handler out of a member function of the main window. The method is a template
// argument, so each one gets its own function and nothing has to be captured:
// propio<&frmPrincipal::mnuArAbrir_Click> is an ordinary function the route can store. The call
// goes through c.principal, which must not be null.
template <auto Metodo>
void propio(Ctx c)
{
    (c.principal->*Metodo)();
}

// Adapts a free or static function that takes the main window. The function is reached as a
// template argument, where default arguments are lost, so it must be callable with exactly one
// parameter. That parameter may be a base class pointer such as QWidget*, as frmPrincipal*
// converts to it.
template <auto Funcion>
void conVentana(Ctx c)
{
    // A result the function may return is dropped here; whatever has to be told to the user must
    // be handled inside the function.
    Funcion(c.principal);
}

// Adapts a function without parameters. The context is ignored, so neither the id nor the argument
// of the row reaches it. It can itself be wrapped by a gate:
// contabilidad<sinVentana<AperturasKardex::AbrirUsuariosKardex>> on row 1344 asks the gate first
// and opens the window after.
template <auto Funcion>
void sinVentana(Ctx)
{
    Funcion();
}

// The economy and accounting commands pass their section's gate first; a
// refusal ends the command without a message.
template <ManejadorComando Manejador>
void economia(Ctx c)
{
    // The gate is asked on every click, and the wrapped handler runs after it. Handlers that
    // change shared state, such as abrirIngresos with its reset of DesdeFichaAnimal, therefore
    // leave that state alone when entry is refused.
    if (c.principal->entrarEconomia())
        Manejador(c);
}

// Same pattern as economia, with the accounting gate. The gate belongs to the row that names this
// wrapper, not to the group it stands in: in the "Kardex" list 1344 and 1345 are wrapped, while
// 1339, 1340 and 1343 are not.
template <ManejadorComando Manejador>
void contabilidad(Ctx c)
{
    if (c.principal->entrarContabilidad())
        Manejador(c);
}

// The bromatological drone photos (kinds 0 and 1).
void imagenDron(Ctx c)
{
    // The photo kind is the argument of the row: 505 gives none and so sends 0, and 526 sends 1.
    // The files folder is asked for at the click and not when the table is built, so it is the one
    // in force at that moment.
    ComandosDron::ImagenDron(c.argumento, basFunciones::CarpetaDeArchivos());
}

// The drone photo maps (kinds 2 to 4: forage, carbon, foliar minerals).
void mapaDron(Ctx c)
{
    // Row 525 sends 2, 524 sends 3 and 199 sends 4. Their routes carry the same name,
    // "ImagenDron", as the photo rows 505 and 526, so the handler on the row, not the name,
    // decides which of the two openers runs.
    ComandosMapaDron::ImagenDron(c.argumento, basFunciones::CarpetaDeArchivos());
}

// A listing command's failure that its road let escape goes to the handler
// under the command's own name: retry runs the whole listing again, go on
// and leave end the command.
void atrapado(Ctx c, const std::function<void()>& trabajo)
{
    // The route is found again by id because the context brings the id but not the name. An id
    // without a route gives a null pointer, and the test below then passes an empty name instead
    // of dereferencing it.
    const RutaComando* r = CommandDispatcher::ruta(c.id);
    // The work arrives as a function so that it can be run more than once. Work that must be
    // repeated on a retry has to stand inside the lambda; what the caller does before atrapado()
    // happens a single time.
    AtraparErrores(r ? QString::fromLatin1(r->accion) : QString(), QStringLiteral("frmPrincipal"), trabajo);
}

// The coded listings: each command hands its listing code to the listing road.
void listar(Ctx c)
{
    // The row's argument is the listing code: 1301 sends 34 and 523 sends 96. The lambda holds c
    // by reference, which is valid as long as this handler is on the stack, so it must not be
    // stored for later.
    atrapado(c, [&] { basListados::PasosListados(c.argumento); });
}

// The monitors and a few single listings hold their code here.
template <int Codigo>
void listarCodigo(Ctx c)
{
    // The code is part of the function's type, so the lambda captures nothing and the row needs no
    // argument: listarCodigo<77> on row 503 runs listing 77 although its route carries 0. To
    // change such a listing, change the template argument; an argument given to va() would not be
    // read.
    atrapado(c, [] { basListados::PasosListados(Codigo); });
}

// The biological-asset listings: the accounting gate inside the same trap,
// so a retry asks the gate again when it failed.
void listarContabilidad(Ctx c)
{
    // This differs from economia<listar> on row 1312, where the gate is asked before the trap is
    // set and a retry repeats the listing alone. Here a refusal simply leaves the lambda, which
    // ends the command with no listing and no error.
    atrapado(c, [&] {
        if (c.principal->entrarContabilidad())
            basListados::PasosListados(c.argumento);
    });
}

// The sample listing of row 1462 has a function of its own instead of a code, so it cannot go
// through listar. It still goes through atrapado(), so a failure is reported in the same way as
// for its neighbours 1206 to 1209.
void listarTomaMuestras(Ctx c)
{
    atrapado(c, [] { basListados::ListaTomaMuestras(); });
}

// 36 and 52 are the traceability and identification listings, not coded
// listings of the road.
void listadoPoblacion(Ctx c)
{
    // The argument means something here that it does not mean elsewhere. On row 815, 36 leads to
    // the traceability listing, while row 1303 also sends 36 but through listar, where it is a
    // plain listing code, and row 616 sends 36 to the semen listings. Moving a row to another
    // handler therefore changes what its number selects.
    if (c.argumento == 36) {
        // The pointer is copied out of the context so that the callback below holds the window
        // itself and does not depend on c.
        frmPrincipal* principal = c.principal;
        // The listing receives a way to ask for animals rather than a finished list, and decides
        // itself when the question is put. The dialog is a local of the callback, so each call
        // shows a fresh one and destroys it on the way out.
        basListados::poblacion::ListTrazabilidad([principal]() -> std::optional<QList<qint64>> {
            frmAnimalesTrazabilidad eleccion(principal);
            eleccion.exec();
            // The flag is read after exec() has returned. Giving up yields nullopt, which the
            // caller can tell apart from an empty list, that is, a dialog confirmed with no animal
            // chosen.
            if (eleccion.m_bCancel)
                return std::nullopt;
            // The list is returned by value, before the dialog it comes from goes out of scope.
            return eleccion.AnimalesSeleccionados();
        });
    } else if (c.argumento == 52) {
        // Row 816. This listing takes neither the code nor a window.
        basListados::poblacion::ListIdentificaciones();
    } else {
        // The remaining population codes, such as 1 for row 808 or 7 for row 814, are ordinary
        // listing codes and take the same road as listar.
        basListados::PasosListados(c.argumento);
    }
}

// Puts the trap around the choice made in listadoPoblacion, so the animal picker is inside it too.
// A retry of row 815 starts from the beginning, and the farmer may be asked for the animals again.
void listarPoblacion(Ctx c)
{
    atrapado(c, [&] { listadoPoblacion(c); });
}

// The criteria wizard on its own: report mode, unless a listing run left
// its flag set; the chapters it finishes open their page.
void asistenteInformes(Ctx)
{
    // The object needs a name: it then lives until the function returns and covers the call below.
    // As an unnamed temporary it would be destroyed at the end of its own statement, before the
    // wizard is shown.
    CursorEspera espera;
    basListados::frmReportes::Mostrar(basListados::estadoListado());
}

// The hourglass stands over the main window only: the options dialog keeps
// its own pointer while the farmer types in it.
void opcionesListado(Ctx c)
{
    // Held as a plain QWidget because only the cursor and the dialog's parent are needed. This
    // handler, unlike the propio ones, also works with a null main window: the cursor steps are
    // skipped and the dialog gets no parent.
    QWidget* principal = c.principal;
    if (principal)
        principal->setCursor(Qt::WaitCursor);
    // Stands between setting the cursor and building the dialog; placed after exec() it would come
    // too late to have a say in what is on screen while the dialog opens.
    DoEvents();
    basListados::frmOpciones opciones(principal);
    opciones.exec();
    // exec() blocks until the dialog is closed, so the cursor is put back after the choice is
    // made. unsetCursor() drops the window's own cursor and returns it to the inherited one.
    if (principal)
        principal->unsetCursor();
}

// The data-entry commands: each opens "Entrada de datos" on its tab.
void abrirEntrada(Ctx c)
{
    // The command id itself is passed on, not the argument, which is why rows like 902 to 906 can
    // share this handler and differ in nothing but their id. Renumbering such a row changes what
    // frmDatos receives, so the two must be kept in step.
    frmDatos::AbrirDesdeComando(c.id);
}

// The groups workspace: the list of groups takes the focus. Like the exits
// command it ends the animal record's hand-over.
void abrirGrupos(Ctx)
{
    // The flag is cleared before the window is asked for, so code that runs while the window opens
    // already sees it as false.
    basAnimales::DesdeFichaAnimal = false;
    // qobject_cast gives null both when the manager returns no window and when the window is of
    // another class, so one test covers the two cases and setFocus() is not reached. The window is
    // asked for by name and is not registered here, in contrast to mostrarUnica.
    if (auto* w = qobject_cast<frmGrupos*>(WindowManager::instancia().mostrar(frmGrupos::kNombreVentana)))
        w->lvwGrupo()->setFocus();
}

// The supplies closing commands, on the open farm's connection.
void abrirCierreInventarioMensual(Ctx c)
{
    // The connection is dereferenced with no test, so a farm must be open when the handler runs.
    // Row 1339 keeps that rule by not carrying sinFinca(); the other handlers that pass
    // *FarmHandles::farmConnection() depend on it in the same way.
    ComandosCosteo::AbrirCierreInventarioMensual(*FarmHandles::farmConnection(), c.principal);
}

// The income and expense windows: one of each, shown with its tab. Past the
// gate they end the animal record's hand-over, like the other ribbon openers.
void abrirIngresos(Ctx)
{
    // Comes after the gate, since row 1307 names this function inside economia. Called without
    // that wrapper, it would clear the hand-over even for a user who is then not let in.
    basAnimales::DesdeFichaAnimal = false;
    ComandosEconomia::AbrirIngresos();
}

void abrirEgresos(Ctx)
{
    // The order matters as in abrirIngresos: gate, then flag, then window.
    basAnimales::DesdeFichaAnimal = false;
    ComandosEconomia::AbrirEgresos();
}

// The milk sales window, with no gate.
void abrirMercadoLeche(Ctx)
{
    ComandosMercadoLeche::AbrirMercadoLeche();
}

void informeEconomicoGeneral(Ctx c)
{
    // Row 1314 sends 1 and row 1315 sends 2, but neither handler reads the number: the choice
    // between the general and the activities report is made by the function named on the row.
    ComandosEconomia::AbrirInformeGeneral(*FarmHandles::farmConnection(), c.principal);
}

// 28 and 29: the income and expense listings; 30 the coded listing.
void listarEconomia(Ctx c)
{
    // One opener serves both rows, 1310 with 28 and 1311 with 29, and receives the code to tell
    // them apart. The connection is handed over here as a pointer, where the neighbouring handlers
    // pass a reference.
    if (c.argumento == 28 || c.argumento == 29)
        ComandosEconomia::AbrirListadoEconomia(FarmHandles::farmConnection(), c.principal, c.argumento);
    else
        basListados::PasosListados(c.argumento);
}

void informeEconomicoActividades(Ctx c)
{
    ComandosEconomia::AbrirInformeActividades(*FarmHandles::farmConnection(), c.principal);
}

// The flock valuation run and its undo (behind the accounting gate).
void abrirProcesoCapitalizacion(Ctx c)
{
    // Row 1334 reaches this through contabilidad, so the accounting gate has been passed before
    // the connection is used. The function itself asks nothing, and a new row that names it has to
    // bring the wrapper along.
    ComandosValorizacion::AbrirProcesoCapitalizacion(*FarmHandles::farmConnection(), c.principal);
}

void eliminarUltimaCapitalizacion(Ctx c)
{
    // The counterpart of abrirProcesoCapitalizacion, on row 1335 behind the same gate.
    ComandosValorizacion::EliminarUltimaCapitalizacion(*FarmHandles::farmConnection(), c.principal);
}

void eliminarUltimoCosteoKardex(Ctx c)
{
    // Row 1340 names this handler directly, so no accounting gate is asked here, unlike the
    // removal of the last capitalisation on row 1335.
    ComandosCosteo::EliminarUltimoCosteoKardex(*FarmHandles::farmConnection(), c.principal);
}

void abrirTransferenciaElementos(Ctx c)
{
    ComandosCosteo::AbrirTransferenciaElementos(*FarmHandles::farmConnection(), c.principal);
}

void abrirListadoSemen(Ctx c)
{
    // The argument picks the listing: 34 for entries, 35 for exits and 36 for the balance. These
    // numbers are read by frmPeriodoListadoSemen and are separate from the codes that listar sends
    // to PasosListados; 34, for instance, is the event calendar on row 1301.
    frmPeriodoListadoSemen::AbrirListadoSemen(*FarmHandles::farmConnection(), c.principal, c.argumento);
}

void abrirListadoKardex(Ctx c)
{
    // Serves the six rows of "Listados Kardex" with 31, 32, 33, 91, 92 and 100. As with the semen
    // listings, the code goes to the period window and not straight to the listing road.
    frmPeriodoListadoKardex::AbrirListadoKardex(*FarmHandles::farmConnection(), c.principal, c.argumento);
}

// The breed registry's check-list for the first association.
void envioDatosIlvo(Ctx c)
{
    // The 0 is written here and matches asociacion(0) on row 1430. Changing the row alone would
    // not change the association that is opened.
    ComandosRegistro::AbrirEnvioDatos(c.principal, 0);
}

void abrirGranja(Ctx)
{
    // The window is asked for by name, so the text must equal the name it is registered under. A
    // null result is tolerated: the focus step is left out and the command ends.
    if (QWidget* w = WindowManager::instancia().mostrar(QStringLiteral("frmGranja")))
        w->setFocus();
}

// A window of one instance, registered at its first use under its own name.
template <class Ventana>
void mostrarUnica(Ctx)
{
    // Ventana has to offer a kNombre and a constructor that needs no arguments, since both are
    // used below without anything from the row. This is what lets rows as different as 507, 508
    // and 1446 share the template.
    auto& wm = WindowManager::instancia();
    // The test asks whether the window is loaded, not whether it was registered once. After the
    // window is unloaded, the next click registers the factory again before showing it; while it
    // is loaded, the existing instance is reused.
    if (!wm.estaCargada(Ventana::kNombre))
        wm.registrar(Ventana::kNombre, [] { return new Ventana; });
    // Brings an instance that is already open to the user's attention as well as a new one. The
    // null test covers a window the manager could not supply.
    if (QWidget* w = wm.mostrar(Ventana::kNombre))
        w->setFocus();
}

// The open farm's saved dashboard pages.
void verDashboards(Ctx c)
{
    // The farm's name read under the command's trap, step 1: leaving opens
    // no list.
    const CDatosFinca datos(CDatosFinca::conexionFincaAbierta(),
                            {QStringLiteral("mnuDashBoardView_Click"), QStringLiteral("frmPrincipal"), 1, {}});
    // Has to come before NombreFinca() is used: once the reading has been given up there is no
    // farm name to choose the files by, so the command stops without opening the list.
    if (datos.LecturaAbandonada())
        return;
    // The saved pages are picked by a pattern made from two facts, whether a farm is open and what
    // it is called, applied to the dashboards folder. The same folder receives the pages that
    // generarDashboard saves, which is how a saved page turns up here.
    ComandosDashboard::mnuDashBoardView_Click(
        c.principal, PaginaInicio::carpetaDashBoards(),
        PaginaInicio::REGEXP_ARCHIVOS_DASHBOARD(FarmHandles::isFarmOpen(), datos.NombreFinca()));
}

// The farm's dashboard: the upload with the herd indicators' summary, then
// the page, whose save button is a new save behaviour of the dashboards folder.
void generarDashboard(Ctx c)
{
    // The two steps that depend on the rest of the program, sending the data and saving the page,
    // are passed in as functions, so the dashboard command decides when to run them.
    ComandoDashboard::Dependencias d;
    // The window pointer is copied into the lambda instead of capturing c, so the callback does
    // not depend on the context. The indicators are a local of the callback and live until the
    // sending function has returned; its result becomes the answer of this step.
    d.subir = [principal = c.principal] {
        IndicadoresFincaMultifinca indicadores;
        // A refused check ends the command with no message of its own.
        return basMultifinca::EnviarConProgreso(principal, &indicadores, nullptr, false);
    };
    // Runs when the page's save button is used. The connection and the folder are read at that
    // moment, not when the page was generated. The behaviour object is a temporary that lasts to
    // the end of the statement, which is long enough for Guardar().
    d.guardar = [](WebBrowser* navegador) {
        CWebBrowserBehaviour(CDatosFinca::conexionFincaAbierta(), PaginaInicio::carpetaDashBoards(),
                             QDir(AppPaths::programFolder()).filePath(QStringLiteral("fusioncharts.widgets.js")))
            .Guardar(navegador);
    };
    // Must follow the two assignments above, as the functions are taken from d as it stands at
    // this call.
    ComandoDashboard::mnuDashBoard_Click(c.principal, d);
}

// The animated chart's wizard, made anew for the command's family.
void abrirVideodata(Ctx c)
{
    auto& wm = WindowManager::instancia();
    // A wizard already open belongs to an earlier choice of family, so it is unloaded first. If
    // the unloading is refused, the command ends here and the open wizard stays as it was; going
    // on would change its family under the user's hands.
    if (wm.estaCargada(frmSeleccionVideodata::kNombre) && !wm.descargar(frmSeleccionVideodata::kNombre))
        return;
    // No test for a loaded window is needed as in mostrarUnica, since the lines above leave this
    // point with none loaded.
    wm.registrar(frmSeleccionVideodata::kNombre, [] { return new frmSeleccionVideodata; });
    // Fetches the window without going through mostrar(), which gives the chance to set it up
    // before it is displayed.
    if (auto* w = wm.ventana<frmSeleccionVideodata>(frmSeleccionVideodata::kNombre)) {
        // The argument is the chart family: 1 on row 826, 2 on 942, 3 on 1015, 4 on 1116 and 6 on
        // 509. It is set before mostrar() so that the wizard appears already prepared for it.
        w->InicializarFormulario(c.argumento);
        wm.mostrar(frmSeleccionVideodata::kNombre);
        w->setFocus();
    }
}

void abrirIdentificaciones(Ctx c)
{
    // A modal dialog on the stack: exec() returns when it is closed, and it is destroyed right
    // after. No instance is kept between clicks, in contrast to the windows that go through the
    // WindowManager, and the result of exec() is not used.
    frmIdentificaciones d(c.principal);
    d.exec();
}

void mostrarMapa(Ctx)
{
    MapaFinca::Mostrar();
}

void abrirPotreros(Ctx)
{
    // The same pattern as abrirGranja: a window found by its registered name, with the focus given
    // only if the manager returns one.
    if (QWidget* w = WindowManager::instancia().mostrar(QStringLiteral("frmPotreros")))
        w->setFocus();
}

// The GPS maps' loads have no trap of their own: a failure there is the
// command's, at its one step.
void mostrarCoordenadasAnimal(Ctx)
{
    // The name is written out instead of being looked up from the id as atrapado() does, and it
    // equals the one row 951 gives to va(). Rename both together, or failures will be reported
    // under a name the table no longer has.
    AtraparErrores(QStringLiteral("mnuReAnimalesGPS_Click"), QStringLiteral("frmPrincipal"),
                   [] { WindowManager::instancia().mostrar(QStringLiteral("frmCoordenadasAnimal")); }, 1);
}

void mostrarCoordenadasPotrero(Ctx)
{
    // The name belongs to row 950. The two rows are easy to swap: "Rotación" opens the paddock
    // coordinates here, and "Recorridos" opens the animal coordinates above.
    AtraparErrores(QStringLiteral("mnuRePotrerosGPS_Click"), QStringLiteral("frmPrincipal"),
                   [] { WindowManager::instancia().mostrar(QStringLiteral("frmCoordenadasPotrero")); }, 1);
}

// --- The table -------------------------------------------------------------

// A command placed again in a later group: its row as declared first.
DefControl otraVez(const std::vector<DefTab>& antes, int id)
{
    // Searches the finished tabs in order and returns a copy of the first match, so caption, image
    // and route cannot drift apart between places. For 506 the match is in tab 102, which must
    // therefore be pushed before 104 and 105. Only controls placed directly in a group are
    // compared; an item inside a split button's list is not found.
    for (const DefTab& t : antes)
        for (const DefGrupo& g : t.grupos)
            for (const DefControl& c : g.controles)
                if (c.id == id)
                    return c;
    // Reached when no earlier tab has the id. The row then has its id and nothing else, so a
    // button without a caption is the sign that the tabs were reordered or the id was mistyped.
    return DefControl{id};
}

// Makes the application menu, in the order it is shown. An ampersand in a caption marks the
// keyboard letter, as usual in Qt.
std::vector<DefControl> crearMenuArchivo()
{
    // Whether a farm is needed is decided row by row, also inside one list: under 404, compacting
    // (413) and converting (405) carry sinFinca(), while the report of differences (406) and the
    // traceability update (407) do not. The same holds under 408, where restoring (410) can run
    // with no farm and taking a backup (409) cannot.
    return {
        {400, "&Abrir Granja", I, "Abrir32.png",
            va("mnuArAbrir_Click").sinFinca().vivo(propio<&frmPrincipal::mnuArAbrir_Click>)},
        {401, "&Cerrar Granja", I, "Cerrar32.png",
            va("mnuArCerrar_Click").vivo(propio<&frmPrincipal::mnuArCerrar_Click>)},
        {402, "Crear Granja", I, "Nuevo32.png",
            va("mnuNueva_Click").sinFinca().vivo(propio<&frmPrincipal::mnuNueva_Click>)},
        {403, "&Guardar como... (reportes)", I, "Guardar32.png",
            va("GuardarReporteComo").vivo(propio<&frmPrincipal::GuardarReporteComo>)},
        {404, "&Actualización Archivo Granja", S, "Actualizar.png", nada(), {
            it(405, "Convertir una granja existe a la versión actual",
                va("mnuArActualizarVersionArchivo_Click").sinFinca()
                    .vivo(propio<&frmPrincipal::mnuArActualizarVersionArchivo_Click>)),
            it(406, "Ver reporte de diferencias de la granja actual",
                va("mnuArActualizarVersionReporte_Click")
                    .vivo(propio<&frmPrincipal::mnuArActualizarVersionReporte_Click>)),
            it(407, "Actualizar trazabilidad",
                va("mnuArActualizarTrazabilidad_Click").vivo(propio<&frmPrincipal::mnuArActualizarTrazabilidad_Click>)),
            it(413, "Compactar base de datos",
                va("CompactAndRepairDataBase").sinFinca().vivo(propio<&frmPrincipal::CompactarBaseDatos>))}, true},
        {408, "&Copia de Seguridad", S, "Backup32.png", nada(), {
            it(409, "Sacar backup", va("SacarCopiaExterna").vivo(propio<&frmPrincipal::SacarCopiaExterna>)),
            it(410, "Restaurar",
                va("RestaurarCopiaExterna").sinFinca().vivo(propio<&frmPrincipal::RestaurarCopiaExterna>))}},
        {411, "&Imprimir", I, "Imprimir32.png",
            va("mnuArImprimir_Click").vivo(propio<&frmPrincipal::mnuArImprimir_Click>)},
        {412, "Salir", F, nullptr, va("mnuArSalir_Click").sinFinca().vivo(propio<&frmPrincipal::mnuArSalir_Click>)},
    };
}

// The window list and the options; the styles and font heights are ranges
// the dispatcher handles itself.
std::vector<DefControl> crearFilaPestanas()
{
    // Declared without items: the ribbon announces that this menu is about to open, and the window
    // list fills it then. Rows added here would be at the mercy of that refill.
    DefControl ventanas{kIdVentanas, "Ventanas", BP};
    // Popups with no command of their own take id 0, both this one and "Fuente" below. A search
    // for 0 is therefore ambiguous, and code that indexes controls by id must not treat 0 as a key
    // for one control.
    DefControl estilos{0, "Estilos", P, nullptr, nada(),
                       {it(2890, "Office 2007 Blue"), it(2891, "Office 2007 Silver"),
                        it(2892, "Office 2007 Black"), it(2893, "Office 2007 Aqua"),
                        it(2894, "Windows 7 Scenic"), it(2895, "Office 2010 Blue"),
                        it(2896, "Office 2010 Silver"), it(2897, "Office 2010 Black"),
                        it(2899, "Office 2013"), it(2900, "VisualStudio 2015 Blue"),
                        it(2901, "VisualStudio 2015 Dark"), it(2902, "VisualStudio 2015 Light"),
                        // Last, although its id lies between 2897 and 2899.
                        it(2898, "System")}};
    // Radio rows instead of plain items, since one height is in force at a time. They carry nada()
    // or no route, as the dispatcher recognises them by their id.
    DefControl fuente{0, "Fuente", P, nullptr, nada(),
                      {{32883, "System Default", R},
                       {32884, "Normal", R, nullptr, nada(), {}, true},
                       {32885, "Large", R},
                       {32886, "Extra Large", R}}};
    // Holds copies of the two popups above, so both must be complete by this line; a later change
    // to estilos or fuente would not reach the table. The nesting is two levels deep, which the
    // recursive walks further down handle without special care.
    DefControl opciones{kIdOpciones, "Opciones", P, nullptr, nada(), {estilos, fuente}};
    return {ventanas, opciones};
}

// Makes the tabs in display order. They are pushed one at a time, not returned as a single braced
// list, because otraVez(t, id) has to read the tabs already in t while a later one is being
// written.
std::vector<DefTab> crearTabs()
{
    std::vector<DefTab> t;

    // Group ids do not identify a single group: 132 is "Registrar" here and "Lluvias" on tab 102,
    // and 191 appears here and on tab 120. Look groups up together with their tab, or expect
    // several results. The rows of the last group stop after the image and so take the default
    // route.
    t.push_back({101, "Inicio", {
        {132, "Registrar", true, {
            {500, "&Granja", B, "Finca32.png", va("frmGranja").vivo(abrirGranja)}}},
        {177, "Personalizado", true, {
            {1346, "Filtros", B, "Filtro32.png", va("mnuDaFiltroPersonalizado_Click").vivo(conVentana<mnuDaFiltroPersonalizado_Click>)},
            {1305, "Listado", B, "PersonalizadoList32.png", va("AbrirListadoPersonalizadoAsistente").vivo(conVentana<AbrirListadoPersonalizadoAsistente>)},
            {1347, "Reporte Tiempo", B, "PorTiempo32.png", va("mnuLiPersonalizado_Click").vivo(conVentana<mnuLiPersonalizado_Click>)},
            {1348, "Reporte Categoría", B, "Personalizado32.png", va("mnuLiPersonalizadoCategoria_Click").vivo(conVentana<mnuLiPersonalizadoCategoria_Click>)},
            {1349, "Exportar Reportes", B, "ExportarRep32.png", va("mnuExportarReporte_Click").vivo(conVentana<mnuExportarReporte_Click>)}}},
        {136, "Trabajos de Campo", true, {
            {1301, "Calendario Eventos", B, "CalendarioEventosList32.png",
                va("mnuLiCalendario_Click", 34).vivo(listar)},
            {507, "Programación E-mail", B, "CalendarioWeb32.png", va("mnuDaEmail_Click").vivo(mostrarUnica<frmMensajesEmail>)}}},
        {137, "Gestión del Conocimiento", true, {
            {514, "Autodiagnóstico", B, "InteligenciaArtificial32.png",
             va("MostrarSistemaExperto").vivo(conVentana<ComandosSistemaExperto::MostrarSistemaExperto>)},
            {531, "Chat VSK", B, "InteligenciaArtificial32.png",
             va("MostrarChat").vivo(conVentana<ComandosChat::MostrarChat>)},
            {515, "Anova", B, "Anova32.png",
                va("AbrirListadoAnova").listado(69).vivo(conVentana<basListados::frmListadosAnova::AbrirListadoAnova>)},
            {516, "Proyecciones", B, "Estocastico32.png",
                va("GenerarIndicadoresEstocasticoService").vivo(conVentana<ComandosEstocastico::GenerarIndicadoresEstocasticoService>)}}},
        {138, "Videodata", true, {
            {508, "Eventos", B, "Eventos32.png", va("AbrirEventos").vivo(mostrarUnica<frmEventos>)},
            {509, "General", B, "Videodata32.png", va("AbrirVideodata", 6).vivo(abrirVideodata)}}},
        {202, "Ranking de Animales", false, {
            {1303, "Pesos Ajustados", B, "Grupo32.png", va("mnuLiProductividad_Click", 36).vivo(listar)},
            {1304, "Valor Relativo Vaca", B, "ProductividadList32.png",
                va("mnuLiProductividad_Click", 37).vivo(listar)}}},
        {193, "Entrada Multiple", true, {
            {521, "Entrada Multiple", B, "EntradaManual.png",
                va("AbrirDatosGeneral").vivo(sinVentana<frmDatosGeneral::Abrir>)}}},
        {203, "Dashboard", true, {
            {529, "Generar", B, "PorTiempo32.png", va("mnuDashBoard_Click").vivo(generarDashboard)},
            {530, "Visualizar", B, "EconomiaList32.png", va("mnuDashBoardView_Click").vivo(verDashboards)}}},
        {191, "Electrónica", true, {
            {kIdBateriaCuellera, "Batería Cuellera", B, "BateriaGpsGreen.png"},
            {kIdBateriaChaleco, "Batería Chaleco", B, "BateriaArnesGreen.png"}}},
    }});

    // Holds the first declaration of 506, the row that tabs 104 and 105 copy; edit it here and the
    // change reaches the three places. Button 555 has no command and just opens its list, so its
    // work lies in items 550 to 554, which are simulators and take the main window.
    t.push_back({102, "Ambiente", {
        {134, "Dron", true, {
            {524, "Captación CO²", B, "Drone32.png", va("ImagenDron", 3).vivo(mapaDron)},
            {528, "Listado", B, "Potrero32.png", va("mnuLiAlim_Click", 104).vivo(listar)},
            {506, "Informe", B, "DroneInforme32.png", va("mnuFincaGraficoDron_Click").vivo(conVentana<ComandosInformeDron::mnuFincaGraficoDron_Click>)},
            {555, "Huella de Carbono", S, "Simulador32.png", nada(), {
                it(550, "Captación de CO2", "Simulador32.png", va("mnuSimCapCO2_Click").vivo(conVentana<ComandosSimulador::mnuSimCapCO2_Click>)),
                it(554, "Captación CO2 Árboles", "Simulador32.png",
                   va("mnuSimCapCO2Arboles_Click").vivo(conVentana<ComandosSimulador::mnuSimCapCO2Arboles_Click>)),
                it(551, "Huella CO2 en Leche", "Simulador32.png",
                   va("mnuSimCO2Leche_Click").vivo(conVentana<ComandosSimulador::mnuSimCO2Leche_Click>)),
                it(552, "Huella CO2 en Carne", "Simulador32.png",
                   va("mnuSimCO2Carne_Click").vivo(conVentana<ComandosSimulador::mnuSimCO2Carne_Click>)),
                it(553, "Huella CO2 en Doblepropósito", "Simulador32.png",
                   va("mnuSimCO2Dobleproposito_Click").vivo(conVentana<ComandosSimulador::mnuSimCO2Dobleproposito_Click>))}}}},
        {133, "Geo-posición", true, {
            {504, "Mapa", B, "Mapa32.png", va("MostrarMapa").vivo(mostrarMapa)}}},
        {132, "Lluvias", true, {
            {501, "Registrar", B, "LluviasEntrada32.png", va("mnuLluvias_Click").vivo(mostrarUnica<frmLluviasRegistro>)},
            {503, "Listado", B, "LluviasListado32.png", va("mnuLiLluvias_Click").vivo(listarCodigo<77>)},
            {502, "Informe", B, "LluviasInforme32.png", va("mnuReLluvias_Click").vivo(mostrarUnica<frmLluvias>)}}},
        {135, "Estrés Calórico", true, {
            {510, "Registrar", B, "Humedad32.png", va("AbrirRegistroHumedadTemperatura").vivo(mostrarUnica<frmITH>)},
            {522, "Dispositivos", B, "OpcionesPantalla.png", va("AbrirRegistroDispositivos").vivo(abrirEntrada)},
            {512, "Temperatura", B, "LectorTemperatura32.png", va("mnuFincaGraficoTemperatura_Click").vivo(conVentana<ComandosClimaInformes::mnuFincaGraficoTemperatura_Click>)},
            {513, "Humedad", B, "LectorHumedadITH32.png", va("mnuFincaGraficoHumedad_Click").vivo(conVentana<ComandosClimaInformes::mnuFincaGraficoHumedad_Click>)},
            {511, "ITH", B, "LectorITH32.png", va("mnuFincaGraficoITH_Click").vivo(conVentana<ComandosClimaInformes::mnuFincaGraficoITH_Click>)}}},
    }});

    // The rows on abrirEntrada, among them 618, 601, 620 and 622 to 624, are told apart by their
    // id. The kardex and semen listings are told apart by their argument. The embryo listings 625
    // to 627 carry 107 to 109 in their routes, but sinEfecto does not read them.
    t.push_back({103, "Insumos", {
        {189, "Proveedores", false, {
            {618, "Proveedores", B, "PersonalizadoList32.png",
                va("mnuDaInsumosProveedores_Click").vivo(abrirEntrada)}}},
        {140, "Registrar Kardex", false, {
            {197, "Insumos", S, "SuplementacionList32.png", nada(), {
                it(601, "Lista Insumos", "SuplementacionList32.png", va("AbrirListaInsumos").vivo(abrirEntrada)),
                it(620, "Insumos Activos", "PorTiempo32.png", va("AbrirInsumosActivos").vivo(abrirEntrada))}},
            {602, "Inventario", B, "KardexInventario32.png", va("AbrirInventarioKardex").vivo(sinVentana<ComandosKardex::AbrirInventarioKardex>)},
            {603, "Entradas", B, "KardexEntradas32.png", va("mnuDaKardexEntradas_Click").vivo(sinVentana<ComandosKardex::AbrirEntradasKardex>)},
            {604, "Salidas", B, "KardexSalidas32.png", va("mnuDaKardexSalidas_Click").vivo(sinVentana<ComandosKardex::AbrirSalidasKardex>)},
            {619, "Transferencia", B, "KardexSalidas32.png", va("AbrirTransferenciaElementos").vivo(abrirTransferenciaElementos)}}},
        {142, "Listados Kardex", false, {
            {606, "Entradas", B, "KardexEntradasList32.png", va("AbrirListadoKardex", 31).vivo(abrirListadoKardex)},
            {607, "Salidas", B, "KardexSalidasList32.png", va("AbrirListadoKardex", 32).vivo(abrirListadoKardex)},
            {608, "Saldo", B, "KardexSaldoList32.png", va("AbrirListadoKardex", 33).vivo(abrirListadoKardex)},
            {609, "Movimientos Periodo", B, "KardexSaldoList32.png", va("AbrirListadoKardex", 91).vivo(abrirListadoKardex)},
            {621, "Costeo Periodo", B, "Economia32.png", va("AbrirListadoKardex", 100).vivo(abrirListadoKardex)},
            {610, "Ficha Producto", B, "KardexSaldoList32.png", va("AbrirListadoKardex", 92).vivo(abrirListadoKardex)}}},
        {141, "Registrar Semen", false, {
            {611, "Inventario", B, "SemenInventario32.png", va("mnuDaSemenInventario_Click").vivo(conVentana<ComandosSemen::mnuDaSemenInventario_Click>)},
            {612, "Entradas", B, "SemenEntradas32.png", va("AbrirEntradasSemen").vivo(conVentana<ComandosSemen::AbrirEntradasSemen>)},
            {613, "Salidas", B, "SemenSalidas32.png", va("mnuDaSemenSalidas_Click").vivo(conVentana<ComandosSemen::mnuDaSemenSalidas_Click>)}}},
        {143, "Listados Semen", false, {
            {614, "Entradas", B, "SemenEntradasList32.png", va("AbrirListadoSemen", 34).vivo(abrirListadoSemen)},
            {615, "Salidas", B, "SemenSalidasList32.png", va("AbrirListadoSemen", 35).vivo(abrirListadoSemen)},
            {616, "Saldo", B, "SemenSaldoList32.png", va("AbrirListadoSemen", 36).vivo(abrirListadoSemen)}}},
        {204, "Registrar Embrión", false, {
            {622, "Inventario", B, "SemenInventario32.png", va("mnuDaEmbrionInventario_Click").vivo(abrirEntrada)},
            {623, "Entradas", B, "SemenEntradas32.png", va("AbrirEntradaEmbriones").vivo(abrirEntrada)},
            {624, "Salidas", B, "SemenSalidas32.png", va("mnuDaEmbrionSalidas_Click").vivo(abrirEntrada)}}},
        {205, "Listados Embrión", false, {
            {625, "Entradas", B, "SemenEntradasList32.png", va("AbrirListadoEmbriones", 107).vivo(sinEfecto)},
            {626, "Salidas", B, "SemenSalidasList32.png", va("AbrirListadoEmbriones", 108).vivo(sinEfecto)},
            {627, "Saldo", B, "SemenSaldoList32.png", va("AbrirListadoEmbriones", 109).vivo(sinEfecto)}}},
        {144, "Suplementación", true, {
            {617, "Listado", B, "SuplementacionList32.png", va("mnuLiAlim_Click", 27).vivo(listar)}}},
    }});

    // Control ids and group ids come from the same range of numbers here: 198 is a group, while
    // 199 and 200 are buttons inside it. A number alone does not tell which of the two it names,
    // so the lookups for groups and controls must stay separate.
    t.push_back({104, "Nutrición", {
        {195, "Dron Caprinos", true, {
            {505, "Bromatológico Caprinos Leche", B, "Drone32.png", va("ImagenDron").vivo(imagenDron)},
            {1501, "Lechería Cabras", B, "LechePasto.png", va("InformeLechePastoreo").vivo(conVentana<ComandosSimulador::InformeLechePastoreo>)}}},
        {196, "Dron Ovinos", true, {
            {526, "Bromatológico Ovinos Carne", B, "Drone32.png", va("ImagenDron", 1).vivo(imagenDron)},
            {1502, "Carne Ovinos", B, "CarnePasto.png", va("InformeCarnePastoreo").vivo(conVentana<ComandosSimulador::InformeCarnePastoreo>)}}},
        {188, "Listados e informes", true, {
            {523, "Listado", B, "Potrero32.png", va("mnuLiAlim_Click", 96).vivo(listar)},
            otraVez(t, 506)}},
        {198, "Dron Minerales", true, {
            {199, "Minerales", B, "DroneMinerales32.png", va("ImagenDron", 4).vivo(mapaDron)},
            {200, "Listado", B, "Potrero32.png", va("mnuLiAlim_Click", 102).vivo(listar)}}},
    }});

    // When otraVez runs on this tab, t already holds a second 506 on tab 104. The search stops at
    // the one on 102, and as the other is a copy of it, the result is the same. The tab being
    // written is not yet in t, so it cannot copy from itself.
    t.push_back({105, "Potreros", {
        {145, "Registrar", true, {
            {701, "Potrero", B, "Potrero32.png", va("frmPotreros").vivo(abrirPotreros)}}},
        {201, "Dron", true, {
            {525, "Aforo", B, "Drone32.png", va("ImagenDron", 2).vivo(mapaDron)},
            {527, "Listado", B, "Potrero32.png", va("mnuLiAlim_Click", 103).vivo(listar)},
            otraVez(t, 506)}},
        {146, "Listados", false, {
            {703, "Costos Potreros", B, "PotreroLaboresPotreroList32.png", va("mnuLiAlim_Click", 25).vivo(listar)},
            {704, "Producción Potreros", B, "PotreroProduccion32.png", va("mnuLiAlim_Click", 26).vivo(listar)},
            {705, "Entrada Ganado", B, "PotreroEntradaGanadoList32.png",
                va("GenerarListadoTransferenciasEntrantes", 39).vivo(listar)},
            {706, "Salida Ganado", B, "PotreroSalidaGanadoList32.png",
                va("GenerarListadoTransferenciasSalientes", 40).vivo(listar)}}},
        {147, "Simulador", false, {
            {707, "Capacidad de Carga", B, "Simulador32.png", va("mnuSimCapCarga_Click").vivo(conVentana<ComandosSimulador::mnuSimCapCarga_Click>)}}},
    }});

    // Rows 801 and 803 are two ids for one command and have to be kept equal, limpiaFicha()
    // included. The list under 807 mixes handlers: 808 to 816 go through listarPoblacion, where 36
    // and 52 are special, but 817 uses listar and 819 listarCodigo<61>, so a code cannot be moved
    // between them unchecked.
    t.push_back({106, "Población", {
        {148, "Registrar", false, {
            {801, "Animal", B, "Animal32.png", va("frmAnimal").limpiaFicha().vivo(sinVentana<frmAnimal::Abrir>)},
            {802, "Datos", S, "Poblacion32.png", nada(), {
                it(803, "Ficha Animal", va("frmAnimal").limpiaFicha().vivo(sinVentana<frmAnimal::Abrir>)),
                it(804, "Salidas", va("mnuDaSalidas_Click").vivo(sinVentana<frmEntradas::mnuDaSalidas_Click>)),
                it(805, "Identificaciones", va("mnuDaIdentificaciones_Click").vivo(abrirIdentificaciones))}},
            {806, "Grupos", B, "Grupo32.png", va("mnuDaGrupos_Click").vivo(abrirGrupos)}}},
        {149, "Gráfico de Control", true, {
            {820, "Población", B, "GraficoControl32.png", va("mnuLiMonitor_Click").vivo(listarCodigo<51>)}}},
        {150, "Listados", false, {
            {807, "Poblacionales", S, "PoblacionList32.png", nada(), {
                it(808, "Inventario Animales", va("mnuLiPobla_Click", 1).vivo(listarPoblacion)),
                it(813, "Entradas Animales", va("mnuLiPobla_Click", 6).vivo(listarPoblacion)),
                it(814, "Salidas Animales", va("mnuLiPobla_Click", 7).vivo(listarPoblacion)),
                it(809, "Historias", va("mnuLiPobla_Click", 2).vivo(listarPoblacion)),
                it(811, "Inventario Hembras en Crecimiento", va("mnuLiPobla_Click", 4).vivo(listarPoblacion)),
                it(810, "Inventario Hembras Adultas", va("mnuLiPobla_Click", 3).vivo(listarPoblacion)),
                it(812, "Inventario Machos", va("mnuLiPobla_Click", 5).vivo(listarPoblacion)),
                it(815, "Trazabilidad", va("mnuLiPobla_Click", 36).vivo(listarPoblacion)),
                it(816, "Identificaciones", va("mnuLiPobla_Click", 52).vivo(listarPoblacion)),
                it(817, "Inventario P y NP", va("mnuLiPyNP_Click", 41).vivo(listar)),
                it(819, "Animales para Registro", va("mnuLiEvaAniReg_Click").vivo(listarCodigo<61>))}}}},
        {151, "Informes", false, {
            {821, "Tiempo", B, "PorTiempo32.png",
                va("mnuPoblacionPorTiempo_Click").informe(1)
                    .vivo(conVentana<ComandosInformes::mnuPoblacionPorTiempo_Click>)},
            {822, "Productividad", B, "PorProductividad32.png",
                va("GenerarInformePoblacionPorProductividad").informe(2)
                    .vivo(conVentana<ComandosArboles::GenerarInformePoblacionPorProductividad>)},
            {823, "Número Parto", B, "Parto32.png",
                va("mnuPoblacionPorParto_Click").informe(5)
                    .vivo(conVentana<ComandosInformes::mnuPoblacionPorParto_Click>)},
            {824, "Cruzamiento", B, "Cruzamiento32.png",
                va("GenerarInformeGeneticaPoblacion").informe(5)
                    .vivo(conVentana<ComandosGenetica::GenerarInformeGeneticaPoblacion>)},
            {825, "Reproductor", B, "Reproductor32.png",
                va("mnuReProductorPob_Click").informe(5).vivo(conVentana<ComandosGenetica::mnuReProductorPob_Click>)}}},
        {152, "Videodata", false, {
            {826, "Población", B, "Videodata32.png", va("AbrirVideodata", 1).vivo(abrirVideodata)}}},
        {153, "Simulador", false, {
            {827, "Población", B, "SimuladorPoblacion32.png",
             va("MostrarSimuladorPoblacion").vivo(conVentana<ComandosSimulador::MostrarSimuladorPoblacion>)}}},
    }});

    // Most listing rows carry their code as the argument, from 8 on row 916 to 66 on row 921. Row
    // 939 sits among the reports but is a coded listing: it sends 71 through listar and has
    // informe(5) as well, two separate fields of one route. Item 1210 keeps an id from another
    // range, so ids do not follow the position in a list.
    t.push_back({107, "Reproducción", {
        {154, "Registrar", false, {
            {901, "Natural", S, "ReproduccionNatural32.png", nada(), {
                it(902, "Calores y servicios", va("mnuDaReprodCalSer_Click").vivo(abrirEntrada)),
                it(903, "Palpaciones", va("mnuDaReprodPalp_Click").vivo(abrirEntrada)),
                it(904, "Partos", va("mnuDaReprodPart_Click").vivo(abrirEntrada)),
                it(905, "Castraciones", va("mnuDaReprodCast_Click").vivo(abrirEntrada)),
                it(906, "Transferencia de embriones", va("mnuDaReprodTrans_Click").vivo(abrirEntrada))}}}},
        {155, "Gráficos de Control", true, {
            {932, "Control Reproductivo", S, "GraficoControl32.png", nada(), {
                it(933, "Vacía/Preñada", va("mnuLiMonitorReprod_Click").vivo(listarCodigo<49>)),
                it(934, "Control Reproductivo")}}}},
        {156, "Listados", false, {
            {915, "Natural", S, "ReproduccionNaturalList32.png", nada(), {
                it(916, "Hembras en Crecimiento Vacías", va("mnuLiRep_Click", 8).vivo(listar)),
                it(917, "Hembras Adultas Vacías", va("mnuLiRep_Click", 9).vivo(listar)),
                it(918, "Hembras en Celo", va("mnuLiRep_Click", 10).vivo(listar)),
                it(919, "Servicios en un Período", va("mnuLiRep_Click", 11).vivo(listar)),
                it(920, "Hembras para Control Reproductivo", va("mnuLiRep_Click", 12).vivo(listar)),
                it(921, "Controles Reproductivos Realizados", va("mnuLiRep_Click", 66).vivo(listar)),
                it(922, "Hembras Preñadas", va("mnuLiRep_Click", 13).vivo(listar)),
                it(923, "Partos en un Período", va("mnuLiRep_Click", 14).vivo(listar)),
                it(1210, "Abortos en un Período", va("mnuLiAbor_Click", 46).vivo(listar))}}}},
        {157, "Informes", false, {
            {935, "Tiempo", B, "PorTiempo32.png",
                va("GenerarInformeReproduccionPorTiempo").informe(1)
                    .vivo(conVentana<ComandosInformes::mnuReproduccionPorTiempo_Click>)},
            {936, "Productividad", B, "PorProductividad32.png",
                va("mnuReproducciónPorProductividad_Click").informe(2)
                    .vivo(conVentana<ComandosArboles::mnuReproduccionPorProductividad_Click>)},
            {937, "Número Parto", B, "Parto32.png",
                va("mnuReproduccionPartosRep_Click").informe(5)
                    .vivo(conVentana<ComandosInformes::mnuReproduccionPartosRep_Click>)},
            {938, "Cruzamientos", B, "Cruzamiento32.png",
                va("GenerarInformeGeneticaReproduccion").informe(5)
                    .vivo(conVentana<ComandosReproduccionGenetica::GenerarInformeGeneticaReproduccion>)},
            {939, "Heredabilidad", B, "Genetica32.png", va("mnuLiRep_Click", 71).informe(5).vivo(listar)},
            {940, "Reproductor", B, "Reproductor32.png",
                va("mnuReReproductorRep_Click").informe(5)
                    .vivo(conVentana<ComandosReproduccionGenetica::mnuReReproductorRep_Click>)},
            {944, "Tasa preñez", B, "PorTiempo32.png",
                va("GenerarInformeTasaPrenezPorTiempo").informe(5)
                    .vivo(conVentana<ComandosInformes::GenerarInformeTasaPrenezPorTiempo>)}}},
        {158, "Videodata", false, {
            {942, "Reproducción", B, "Videodata32.png", va("AbrirVideodata", 2).vivo(abrirVideodata)}}},
        {159, "Simulador", false, {
            {943, "Reproducción", B, "Simulador32.png", va("MostrarSimuladorReproduccion").vivo(conVentana<ComandosSimulador::MostrarSimuladorReproduccion>)}}},
    }});

    // The blanks around some group captions are part of the text, so a comparison with "Registrar"
    // fails unless the caption is trimmed. Row 1456 follows the pattern of 939, with code 68
    // beside informe(5), and the items under 1001 open the data entry by their id.
    t.push_back({108, "Producción Leche", {
        {160, "  Registrar  ", true, {
            {1001, "&Leche", S, "Leche32.png", nada(), {
                it(1002, "1er Ordeño", va("mnuDaProdPrimOrd_Click").vivo(abrirEntrada)),
                it(1003, "Control Lechero", va("mnuDaProdContLech_Click").vivo(abrirEntrada)),
                it(1004, "Secado", va("mnuDaProdSec_Click").vivo(abrirEntrada))}}}},
        {161, "Gráficos de Control", true, {
            {1009, "Producción Leche", B, "GraficoControl32.png",
                va("mnuLiMonitorProd_Click").vivo(listarCodigo<50>)}}},
        {162, "  Listados  ", true, {
            {1005, "&Leche", S, "LecheList32.png", nada(), {
                it(1006, "Lactancias Vigentes", va("mnuLiProd_Click", 15).vivo(listar)),
                it(1007, "Lactancias Terminadas", va("mnuLiProd_Click", 16).vivo(listar))}}}},
        {163, "Informes", false, {
            {1010, "Tiempo", B, "PorTiempo32.png",
                va("mnuProduccionPorTiempoLeche_Click").informe(1)
                    .vivo(conVentana<ComandosInformes::mnuProduccionPorTiempoLeche_Click>)},
            {1011, "Productividad", B, "PorProductividad32.png",
                va("mnuProducciónPorProductividad_Click").informe(2)
                    .vivo(conVentana<ComandosArboles::mnuProduccionPorProductividad_Click>)},
            {1012, "Número Parto", B, "Parto32.png",
                va("mnuProduccionPorPartoLeche_Click").informe(1)
                    .vivo(conVentana<ComandosInformes::mnuProduccionPorPartoLeche_Click>)},
            {1455, "Cruzamientos", B, "Cruzamiento32.png",
                va("mnuReGeneticaProLec_Click").informe(5)
                    .vivo(conVentana<ComandosProduccionGenetica::mnuReGeneticaProLec_Click>)},
            {1456, "Heredabilidad", B, "Genetica32.png", va("mnuLiProd_Click", 68).informe(5).vivo(listar)},
            {1464, "Reproductor", B, "Reproductor32.png",
                va("mnuReReproductorProLec_Click").informe(5)
                    .vivo(conVentana<ComandosProduccionGenetica::mnuReReproductorProLec_Click>)}}},
        {164, "Videodata", false, {
            {1015, "Leche", B, "Videodata32.png", va("AbrirVideodata", 3).vivo(abrirVideodata)}}},
        {165, "Simulador", false, {
            {1016, "Leche", B, "Simulador32.png", va("mnuSimProdLeche_Click").vivo(conVentana<ComandosSimulador::mnuSimProdLeche_Click>)}}},
    }});

    // Handler names are not unique to a row: 1108, 1109, 1107, 1461, 1120 and 1119 are all
    // "GenerarListadoProduccionCarne" and are told apart by 19, 20, 47, 63, 84 and 83. Row 1106
    // shares "mnuLiProd_Click" with the milk tab and sends 18. A lookup by name would find the
    // wrong row; use the id.
    t.push_back({109, "Producción Carne", {
        {166, "  Registrar  ", true, {
            {1101, "&Carne", S, "Carne32.png", nada(), {
                it(1102, "Peso", va("mnuDaProdPeso_Click").vivo(abrirEntrada)),
                it(1103, "Condición Corporal", va("mnuDaProdCondCorp_Click").vivo(abrirEntrada)),
                it(1104, "Destetes", va("mnuDaProdDest_Click").vivo(abrirEntrada)),
                it(1458, "Medición Ultrasonido", va("RegistrarMedicionUltrasonido").vivo(abrirEntrada))}}}},
        {167, "Gráficos de Control", true, {
            {1110, "Peso", B, "GraficoControl32.png", va("mnuLiMonitorPeso_Click").vivo(listarCodigo<53>)}}},
        {168, "  Listados  ", true, {
            {1105, "&Carne", S, "CarneList32.png", nada(), {
                it(1108, "Ganancia de Peso y Condición Corporal",
                    va("GenerarListadoProduccionCarne", 19).vivo(listar)),
                it(1109, "Pesajes y/o Cond. Corp. en un Período",
                    va("GenerarListadoProduccionCarne", 20).vivo(listar)),
                it(1106, "Crías a Destetar", va("mnuLiProd_Click", 18).vivo(listar)),
                it(1107, "Destetes en un Período", va("GenerarListadoProduccionCarne", 47).vivo(listar)),
                it(1461, "Medición Ultrasonido", va("GenerarListadoProduccionCarne", 63).vivo(listar)),
                it(1120, "Engorde Seguimiento Animales", va("GenerarListadoProduccionCarne", 84).vivo(listar)),
                it(1119, "Engorde Salida de Animales", va("GenerarListadoProduccionCarne", 83).vivo(listar))}}}},
        {169, "Informes", false, {
            {1111, "Tiempo", B, "PorTiempo32.png",
                va("mnuProduccionPorTiempoCarne_Click").informe(1)
                    .vivo(conVentana<ComandosCarne::mnuProduccionPorTiempoCarne_Click>)},
            {1112, "Productividad", B, "PorProductividad32.png",
                va("mnuProducciónDeCarne_Click").informe(2)
                    .vivo(conVentana<ComandosArboles::mnuProduccionDeCarne_Click>)},
            {1113, "Número Parto", B, "Parto32.png",
                va("mnuProduccionPorPartoCarne_Click").informe(1)
                    .vivo(conVentana<ComandosCarne::mnuProduccionPorPartoCarne_Click>)},
            {1453, "Cruzamientos", B, "Cruzamiento32.png",
                va("mnuReGeneticaProCar_Click").informe(5)
                    .vivo(conVentana<ComandosProduccionGenetica::mnuReGeneticaProCar_Click>)},
            {1454, "Heredabilidad", B, "Genetica32.png",
                va("mnuLiProductividad_Click", 67).informe(5).vivo(listar)},
            {1115, "Reproductor", B, "Reproductor32.png",
                va("mnuReReproductorProCar_Click").informe(5)
                    .vivo(conVentana<ComandosProduccionGenetica::mnuReReproductorProCar_Click>)}}},
        {170, "Videodata", false, {
            {1116, "Cría", B, "Videodata32.png", va("AbrirVideodata", 4).vivo(abrirVideodata)}}},
        {171, "Simuladores", false, {
            {1117, "Cría", B, "Simulador32.png", va("mnuSimProdCarne_Click").vivo(conVentana<ComandosSimulador::mnuSimProdCarne_Click>)},
            {1118, "Ceba", B, "Simulador32.png", va("mnuSimCeba_Click").vivo(conVentana<ComandosSimulador::mnuSimCeba_Click>)}}},
    }});

    // The wool listing, 1460, runs under the meat listings' name with code 62, so a failure in it
    // is reported under that name too. Both controls are plain buttons, as there is a single
    // choice in each group.
    t.push_back({110, "Producción Lana", {
        {172, "  Registrar  ", true, {
            {1459, "&Lana", B, "LanaReg32.png", va("mnuDaProdLana_Click").vivo(abrirEntrada)}}},
        {173, "  Listados  ", true, {
            {1460, "&Lana", B, "LanaList32.png", va("GenerarListadoProduccionCarne", 62).vivo(listar)}}},
    }});

    // Rows 1206 to 1209 send 21 to 24 through listar. Row 1462 sits in the same list but has no
    // code, because its handler calls a listing function directly.
    t.push_back({111, "Salud", {
        {174, " Registrar ", true, {
            {1201, "&Salud", S, "Salud32.png", nada(), {
                it(1202, "Salud Preventiva", va("mnuDaSaludPrev_Click").vivo(abrirEntrada)),
                it(1203, "Salud Curativa", va("mnuDaSaludCur_Click").vivo(abrirEntrada)),
                it(1204, "Prueba Mastitis", va("mnuDaSaludMast_Click").vivo(abrirEntrada))}}}},
        {175, "Gráficos de Control", true, {
            {1211, "Mastitis", B, "GraficoControl32.png", va("mnuLiMonitorMastitis_Click").vivo(listarCodigo<75>)}}},
        {176, " Listado ", true, {
            {1205, "&Salud", S, "SaludList32.png", nada(), {
                it(1206, "Salud Preventiva (Por Aplicar)", va("mnuLiSalu_Click", 21).vivo(listar)),
                it(1207, "Salud Preventiva (Ejecutado)", va("mnuLiSalu_Click", 22).vivo(listar)),
                it(1208, "Casos Clínicos", va("mnuLiSalu_Click", 23).vivo(listar)),
                it(1209, "Prueba de Mastitis", va("mnuLiSalu_Click", 24).vivo(listar)),
                it(1462, "Toma de muestras",
                    va("mnuGenerarListadoTomaMuestra").vivo(listarTomaMuestras))}}}},
    }});

    // Protection is given per row by the wrapper around the handler, not by the tab or the group.
    // The rows of "Economía" use economia<...>, those of "Mercado" use no gate, and the accounting
    // listings use listarContabilidad, which asks its gate inside the error trap. A new row has no
    // gate until one is written on it.
    t.push_back({112, "Administración", {
        {178, "Economía", false, {
            {1306, "Registrar", S, "Economia32.png", nada(), {
                it(1307, "Ingresos", va("mnuDaEconomiaIngresos_Click").vivo(economia<abrirIngresos>)),
                it(1308, "Egresos", va("mnuDaEconomiaEgresos_Click").vivo(economia<abrirEgresos>))}},
            {1309, "Listados", S, "EconomiaList32.png", nada(), {
                it(1310, "Ingresos", va("mnuLiEcon_Click", 28).vivo(economia<listarEconomia>)),
                it(1311, "Egresos", va("mnuLiEcon_Click", 29).vivo(economia<listarEconomia>)),
                it(1312, "Valor Inventario Ganadero", va("mnuLiEcon_Click", 30).vivo(economia<listar>))}},
            {1313, "Informes", S, "EconomiaList32.png", nada(), {
                it(1314, "General", va("mnuReEcon_Click", 1).vivo(economia<informeEconomicoGeneral>)),
                it(1315, "Por Actividades", va("mnuReEcon_Click", 2).vivo(economia<informeEconomicoActividades>))}}}},
        {179, "Mercado", false, {
            {1316, "Registrar", B, "Mercado32.png", va("mnuDaMercado_Click").vivo(abrirMercadoLeche)},
            {1317, "Listados", S, "MercadoList32.png", nada(), {
                it(1318, "Leche", va("mnuLiMerLeche_Click", 43).vivo(mostrarUnica<basListados::frmFiltroLeche>))}},
            {1319, "Informes", S, "MercadoList32.png", nada(), {
                it(1320, "Leche",
                    va("mnuReMercadoLeche_Click").informe(6)
                        .vivo(conVentana<ComandosMercado::mnuReMercadoLeche_Click>))}}}},
        {194, "Contabilidad", false, {
            {1325, "Registrar", S, "Economia32.png", nada(), {
                it(1326, "Valor a Capitalizar", va("AbrirCapitalizacion").vivo(contabilidad<abrirEntrada>)),
                it(1334, "Proceso de Capitalización y Depreciación",
                    va("AbrirProcesoCapitalizacion").vivo(contabilidad<abrirProcesoCapitalizacion>)),
                it(1335, "Eliminar Última Capitalización y Depreciación",
                    va("EliminarUltimaCapitalizacion").vivo(contabilidad<eliminarUltimaCapitalizacion>))}},
            {1327, "Listados", S, "EconomiaList32.png", nada(), {
                it(1328, "Valorización y Depreciación Activo Fijo Biológico (Ovejas y Reproductores)",
                    va("mnuLiCont_Click", 85).vivo(listarContabilidad)),
                it(1341, "Depreciación Activo Fijo Biológico en un Periodo",
                    va("mnuLiCont_Click", 97).vivo(listarContabilidad)),
                it(1342, "Depreciación Activo Fijo Biológico en Ciclo de Vida",
                    va("mnuLiCont_Click", 98).vivo(listarContabilidad)),
                it(1329, "Salidas Activo Fijo Biológico (Ovejas y Reproductores)",
                    va("mnuLiCont_Click", 86).vivo(listarContabilidad)),
                it(1330, "Entradas Activo Fijo Biológico (Borregas de vientre al parto, entrada ovejas y/o "
                         "reproductores)",
                    va("mnuLiCont_Click", 87).vivo(listarContabilidad)),
                it(1331, "Capitalización Activo Biológico en proceso de crecimiento y/o engorde",
                    va("mnuLiCont_Click", 88).vivo(listarContabilidad)),
                it(1332, "Salidas Activo Biológico Proceso de crecimiento - engorde",
                    va("mnuLiCont_Click", 89).vivo(listarContabilidad)),
                it(1333, "Entradas Activo Biológico entradas de animales a crecimiento y engorde",
                    va("mnuLiCont_Click", 90).vivo(listarContabilidad))}},
            {1338, "Kardex", S, "Economia32.png", nada(), {
                it(1339, "Cierre Inventario Mensual", va("AbrirCierreInventarioMensual").vivo(abrirCierreInventarioMensual)),
                it(1340, "Eliminar Último Costeo", va("EliminarUltimoCosteoKardex").vivo(eliminarUltimoCosteoKardex)),
                it(1343, "Parámetros",
                    va("mnuDaSemenParametros_Click").vivo(conVentana<AperturasKardex::AbrirParametrosKardex>)),
                it(1344, "Usuarios Kárdex",
                    va("mnuDaContabilidadUsuariosKardex_Click")
                        .vivo(contabilidad<sinVentana<AperturasKardex::AbrirUsuariosKardex>>)),
                it(1345, "Administración Kárdex",
                    va("AbrirAdministracionKardex")
                        .vivo(contabilidad<sinVentana<AperturasKardex::AbrirAdministracionKardex>>))}}}},
    }});

    // The import rows share one template, AbrirCarga, and differ in the window class given to it;
    // each is then wrapped by conVentana. Rows 1445, 1452 and kIdTablet call vivo() without a
    // handler, which leaves the work to the dispatcher. The GPS and heat detection rows, 950, 951
    // and 945, carry sinFinca() although their neighbours on other tabs do not.
    t.push_back({120, "Herramientas", {
        {180, "Excel", false, {
            {1401, "&Importar", S, "Excel32.png", nada(), {
                it(1402, "Animal",
                    va("AbrirCargaAnimales").vivo(conVentana<importacion::AbrirCarga<frmCargaAnimales>>)),
                it(1479, "Animal Genealogía",
                    va("AbrirCargaAnimalesGenealogia")
                        .vivo(conVentana<importacion::AbrirCarga<frmCargaAnimalesGenerica>>)),
                it(1403, "Microchip",
                    va("AbrirCargaMicrochip").vivo(conVentana<importacion::AbrirCarga<frmCargaMicrochip>>)),
                it(1404, "Salidas",
                    va("mnuDaCargaSalidas_Click").vivo(conVentana<importacion::AbrirCarga<frmCargaSalida>>)),
                it(1405, "Servicios",
                    va("AbrirCargaServicios").vivo(conVentana<importacion::AbrirCarga<frmCargaServicio>>)),
                it(1406, "Controles Reproductivos",
                    va("mnuDaCargaPalpaciones_Click").vivo(conVentana<importacion::AbrirCarga<frmCargaPalpacion>>)),
                it(1407, "Partos", va("AbrirCargaPartos").vivo(conVentana<importacion::AbrirCarga<frmCargaParto>>)),
                it(1408, "Control Lechero",
                    va("mnuDaCargaLeche_Click").vivo(conVentana<importacion::AbrirCarga<frmCargaControlLechero>>)),
                it(1409, "Secado", va("AbrirCargaSecados").vivo(conVentana<importacion::AbrirCarga<frmCargaSecado>>)),
                it(1410, "Destete",
                    va("mnuDaCargaDestete_Click").vivo(conVentana<importacion::AbrirCarga<frmCargaDestete>>)),
                it(1411, "Peso", va("AbrirCargaPesos").vivo(conVentana<importacion::AbrirCarga<frmCargaPeso>>)),
                it(1412, "Datos Adicionales"),
                it(1478, "ITH", va("mnuDaCargarITH_Click").vivo(conVentana<importacion::AbrirCarga<frmCargaITHExcel>>))}},
            {1413, "Exportar", B, "Excel32.png",
                va("ExportarListadoExcel").vivo(conVentana<basListados::frmListados::ExportarListadoExcel>)}}},
        {181, "Electrónica", false, {
            {1414, "Lector Microchip", S, "SensorMicrochip32.png", nada(), {
                it(1415, "Entrada Múltiple",
                    va("AbrirMicrochipGeneral").vivo(sinVentana<ComandosLector::AbrirMicrochipGeneral>)),
                it(1416, "Ficha Animal",
                    va("AbrirMicrochipAnimal").vivo(sinVentana<ComandosLector::AbrirMicrochipAnimal>)),
                it(1417, "Movimiento Potreros",
                    va("AbrirMicrochipCambioPotrero").vivo(sinVentana<ComandosLector::AbrirMicrochipCambioPotrero>)),
                it(1418, "Grupos", va("AbrirMicrochipGrupos").vivo(sinVentana<ComandosLector::AbrirMicrochipGrupos>)),
                it(1419, "Salida Animales",
                    va("AbrirMicrochipSalida").vivo(sinVentana<ComandosLector::AbrirMicrochipSalida>)),
                it(1420, "Servicios",
                    va("AbrirMicrochipServicios").vivo(sinVentana<ComandosLector::AbrirMicrochipServicios>)),
                it(1421, "Control Reproductivo",
                    va("AbrirMicrochipPalpacion").vivo(sinVentana<ComandosLector::AbrirMicrochipPalpacion>)),
                it(1422, "Partos", va("AbrirMicrochipPartos").vivo(sinVentana<ComandosLector::AbrirMicrochipPartos>)),
                it(1423, "Control Lechero",
                    va("AbrirMicrochipControlLechero").vivo(sinVentana<ComandosLector::AbrirMicrochipControlLechero>)),
                it(1424, "Secados",
                    va("AbrirMicrochipSecado").vivo(sinVentana<ComandosLector::AbrirMicrochipSecado>)),
                it(1425, "Destetes",
                    va("AbrirMicrochipDestetes").vivo(sinVentana<ComandosCapturaPeso::AbrirMicrochipDestetes>)),
                it(1426, "Peso",
                    va("AbrirMicrochipPesajes").vivo(sinVentana<ComandosCapturaPeso::AbrirMicrochipPesajes>)),
                it(1427, "Condición Corporal",
                    va("AbrirMicrochipCondicionCorporal")
                        .vivo(sinVentana<ComandosCapturaPeso::AbrirMicrochipCondicionCorporal>)),
                it(1428, "Salud Preventiva",
                    va("AbrirMicrochipPreventiva").vivo(sinVentana<ComandosLector::AbrirMicrochipPreventiva>)),
                it(1429, "Salud Curativa",
                    va("AbrirMicrochipCurativa").vivo(sinVentana<ComandosLector::AbrirMicrochipCurativa>))}},
            {1431, "Cámara", B, "Camara32.png", va("mnuHeFoto_Click").vivo(mostrarUnica<frmVincuFoto>)},
            {1432, "Lector ITH", B, "LectorITH32.png", va("AbrirLectorITH").vivo(conVentana<ComandosClima::AbrirLectorITH>)},
            {1477, "Animal Dispositivo", B, "Poblacion32.png", va("AbrirDispositivosAnimal").vivo(abrirEntrada)}}},
        {182, "Web", false, {
            {1433, "Sincronizar", B, "SincronizacionInternet32.png",
                va("SincronizacionSistemaCentralizado").sinFinca()
                    .vivo(propio<&frmPrincipal::SincronizacionSistemaCentralizado>)}}},
        {206, "List. especiales", false, {
            {1480, "Discrepancias Inv. - Potrero", B, "Poblacion32.png",
                va("mnuLiDiferenciasInvPot").vivo(listarCodigo<110>)}}},
        {183, "I.L.V.O.", false, {
            {1430, "Envío Datos Ilvo", B, "Ilvo32.png", va("frmIlvoEnvioDatos").asociacion(0).vivo(envioDatosIlvo)}}},
        {187, "C.O.C.", false, {
            {1463, "Datos C.O.C", B, "Notepad32.png", va("frmIlvoEnvioDatos").asociacion(2)}}},
        {185, "Escritorio", false, {
            {1444, "Pantalla Inicial", B, "PantallaInicial32.png",
                va("MostrarPantallaInicial").sinFinca().vivo(propio<&frmPrincipal::MostrarPantallaInicial>)},
            {1445, "Calculadora", B, "Calculadora32.png", va("Calculadora").sinFinca().vivo()},
            {1446, "Calculadora de Fechas", B, "CalculadoraFechas32.png", va("frmFechas").sinFinca().vivo(mostrarUnica<frmFechas>)},
            {1447, "Anotaciones", B, "Notepad32.png",
                va("AbrirListaTemas").vivo(propio<&frmPrincipal::AbrirListaTemas>)}}},
        {191, "Dispositivos", true, {
            {947, "GPS Animales", S, "Mapa32.png", nada(), {
                it(950, "Rotación", va("mnuRePotrerosGPS_Click").sinFinca().vivo(mostrarCoordenadasPotrero)),
                it(951, "Recorridos", va("mnuReAnimalesGPS_Click").sinFinca().vivo(mostrarCoordenadasAnimal))}},
            {945, "Detección de Celos", B, "Reproductor32.png", va("mnuLiRep_Click", 95).sinFinca().vivo(listar)}}},
        {186, "Configuración", false, {
            {1448, "Parámetros", B, "Configuracion32.png",
                va("mnuHeParam_Click").vivo(conVentana<frmParametros::mnuHeParam_Click>)},
            {1449, "Ajustar Listado", B, "AjustarImpresion32.png", va("mnuHeOpciones_Click").vivo(opcionesListado)},
            {1451, "Opciones Pantalla", S, "OpcionesPantalla.png", nada(), {
                {1452, "Computador", C, nullptr, va("SeleccionarPantallaComputador").sinFinca().vivo()},
                {kIdTablet, "Tablet", C, nullptr, va("SeleccionarPantallaTablet").sinFinca().vivo()}}}}},
    }});

    return t;
}

// Walks a list and the lists inside it, adding to a map that several calls share. Recursion ends
// by itself at a control whose items are empty.
void reunirIconos(const std::vector<DefControl>& lista, QHash<int, QString>& mapa)
{
    for (const DefControl& c : lista) {
        // Rows without an image are left out, so a missing key means "no image". The first image
        // found for an id is kept: 506 is met three times and stored once, and a later row with
        // the same id cannot replace what is there.
        if (c.icono && !mapa.contains(c.id))
            mapa.insert(c.id, QString::fromUtf8(c.icono));
        // Done also for a control that has no image itself, because its items may have one;
        // placing this inside the test above would lose them.
        reunirIconos(c.items, mapa);
    }
}

// Builds the map of image names at the first call and returns the same one from then on.
const QHash<int, QString>& mapaIconos()
{
    // The lambda is called on the spot and its result initialises the static, so the walk runs
    // once. It calls the table accessors, which build their own tables on demand, so no order
    // among global objects is involved. None of those tables may call back into this function:
    // entering the initialisation of a static again while it runs is undefined.
    static const QHash<int, QString> mapa = [] {
        QHash<int, QString> m;
        // The application button is not a row of the tables, so its image is entered by hand.
        // Coming first, it also wins over a row that should happen to use the same id.
        m.insert(kIdBotonAplicacion, QStringLiteral("vesk32.png"));
        // The tab row is not walked, since its rows give no images. A row with an image added to
        // crearFilaPestanas() would need a call of its own here.
        reunirIconos(menuArchivo(), m);
        for (const DefTab& t : tabs())
            for (const DefGrupo& g : t.grupos)
                reunirIconos(g.controles, m);
        reunirIconos(sinBoton(), m);
        return m;
    }();
    return mapa;
}

}  // namespace

// The table is made on the first call and is not changed afterwards, so references and element
// pointers taken from it hold until the program ends.
const std::vector<DefControl>& menuArchivo()
{
    static const std::vector<DefControl> menu = crearMenuArchivo();
    return menu;
}

// Same scheme as menuArchivo(): built once, shared by constant reference.
const std::vector<DefControl>& filaPestanas()
{
    static const std::vector<DefControl> fila = crearFilaPestanas();
    return fila;
}

// Built once like the other tables. The rows copied by otraVez are full elements of their own at
// this point, so a caller that walks the tabs meets 506 on three of them.
const std::vector<DefTab>& tabs()
{
    static const std::vector<DefTab> lista = crearTabs();
    return lista;
}

namespace {

// Flattens a list into pointers, parents before their items, so the result follows the order in
// which the controls are shown.
void reunir(const std::vector<DefControl>& lista, std::vector<const DefControl*>& out)
{
    // The loop variable must stay a reference: the next line stores its address, and with a copy
    // that would be the address of a local that ends with the pass.
    for (const DefControl& c : lista) {
        out.push_back(&c);
        // Comes after the push so that a split button precedes its list: 404 is followed by 405,
        // 406, 407 and 413, and then by 408.
        reunir(c.items, out);
    }
}

}  // namespace

const std::vector<DefControl>& sinBoton()
{
    // The housed ration pages: routed, with no control of their own. The
    // report criteria wizard and the recipients window keep their routes
    // too: the ribbon's catalogue has no button for them.
    static const std::vector<DefControl> lista = {
        {1350, "Asistente Informes", B, nullptr, va("mnuReCustom_Click").vivo(asistenteInformes)},
        {628, "Receptoras", B, nullptr, va("frmSincronizacion").vivo(sinVentana<frmSincronizacion::Abrir>)},
        {1503, "Carne Estabulado", B, nullptr,
         va("InformeCarneEstabulado").vivo(conVentana<ComandosSimulador::InformeCarneEstabulado>)},
        {1504, "Leche Estabulado", B, nullptr,
         va("InformeLecheEstabulado").vivo(conVentana<ComandosSimulador::InformeLecheEstabulado>)},
        // The comparisons with the group's last results: their numbers and
        // icons are registered, but the "Web" group shows only "Sincronizar".
        {1434, "Población Web", B, "Poblacion32.png",
         va("GenerarWebPoblacionPorTiempo").vivo(conVentana<ComandosComparacionWeb::GenerarWebPoblacionPorTiempo>)},
        {1435, "Árbol Reproducción Web", B, "Reproductor32.png",
         va("mnuWebArbolRep_Click").vivo(conVentana<ComandosComparacionWeb::mnuWebArbolRep_Click>)},
        {1436, "Leche Web", B, "Leche32.png",
         va("GenerarWebProduccionLechePorTiempo").vivo(conVentana<ComandosComparacionWeb::GenerarWebProduccionLechePorTiempo>)},
        {1437, "Árbol Leche Web", B, "LecheList32.png",
         va("mnuWebArbolLeche_Click").vivo(conVentana<ComandosComparacionWeb::mnuWebArbolLeche_Click>)},
        {1438, "Carne Web", B, "Carne32.png",
         va("GenerarWebProduccionCarnePorTiempo").vivo(conVentana<ComandosComparacionWeb::GenerarWebProduccionCarnePorTiempo>)},
        {1439, "Árbol Carne Web", B, "CarneList32.png",
         va("mnuWebArbolCarne_Click").vivo(conVentana<ComandosComparacionWeb::mnuWebArbolCarne_Click>)},
    };
    return lista;
}

// Gives each control of the ribbon as a pointer into the static tables, with nothing for the
// caller to free. Ids repeat in the result: 506 comes up three times and 0 twice, so a map built
// from it must decide which one to keep.
std::vector<const DefControl*> todos()
{
    std::vector<const DefControl*> out;
    // The order is tab row, application menu, tabs, the same as Ribbon::control documents for its
    // search. Whoever takes the first row with an id from this list depends on it.
    reunir(filaPestanas(), out);
    reunir(menuArchivo(), out);
    // Tabs and groups themselves are not put in the result; the list has controls alone, and which
    // tab a control came from cannot be read from it.
    for (const DefTab& t : tabs())
        for (const DefGrupo& g : t.grupos)
            reunir(g.controles, out);
    return out;
}

// Gives the bare file name of an id's image, with no folder in front.
QString archivoIcono(int id)
{
    // value() returns a null QString for an unknown id and does not insert it, so asking for an id
    // without an image is harmless to the shared map.
    return mapaIconos().value(id);
}

// Returns the ids that have an image, among them the application button and the rows of
// sinBoton().
std::vector<int> idsConIcono()
{
    std::vector<int> ids;
    // Taking begin and end from two calls works because mapaIconos() returns a reference to one
    // static map; if it returned a copy, the iterators would belong to different objects.
    for (auto it = mapaIconos().cbegin(); it != mapaIconos().cend(); ++it)
        ids.push_back(it.key());
    // A QHash has no defined order and may differ from run to run, so the ids are sorted to make
    // the result repeatable. There are no duplicates to remove, as they are the keys of the map.
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace RibbonComandos
