/*
 * Turns a command id into one action: execute() sorts out the window, style and font ranges first,
 * then looks the id up in a route table built once from RibbonComandos and passes it through a row
 * of refusals before its handler runs. Ribbon clicks, window-list items and a postponed exit all
 * enter through execute(), so the refusals hold for each of them. The busy flag m_ocupado is
 * shared with ejecutarComoComando(), which keeps the two from running inside one another. Handlers
 * are bound per id beforehand, and a few ids with no handler are run by the class itself.
 */
#include "shell/CommandDispatcher.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/CatalogoAjustes.h"
#include "core/ui/WindowManager.h"
#include "shell/EstilosVisuales.h"
#include "shell/ModoPantalla.h"
#include "shell/Ribbon.h"
#include "shell/RibbonComandos.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>

#include <exception>
#include <set>
#include <utility>

// The ids are written out in both headers; a change to one alone stops the build here.
static_assert(CommandDispatcher::kIdTablet == RibbonComandos::kIdTablet);
static_assert(CommandDispatcher::kIdComputador == RibbonComandos::kIdComputador);

namespace {

// Set while a command runs.
struct Ocupado {
    // A reference to the caller's flag, so the destructor clears it even when the work leaves by
    // an exception. It does not nest: callers test the flag before making one.
    bool& bandera;
    explicit Ocupado(bool& b) : bandera(b) { bandera = true; }
    ~Ocupado() { bandera = false; }
};

constexpr int kPrimerEstilo = 2890;
constexpr int kUltimoEstilo = 2902;
constexpr int kPrimeraVentana = 3000;
constexpr int kUltimaVentana = 3999;
// These ids index kAlturasFuente by their distance from the first: 32885 - 32883 = 2 gives height
// 13. Both lists must keep the same length and order.
constexpr int kPrimeraFuente = 32883;
constexpr int kUltimaFuente = 32886;
// m_AlturaFuente: ribbon font heights of "System Default", "Normal", "Large", "Extra Large".
constexpr int kAlturasFuente[] = {0, 11, 13, 16};

bool enRango(int id, int desde, int hasta)
{
    return id >= desde && id <= hasta;
}

bool enRangos(int id)
{
    return enRango(id, kPrimerEstilo, kUltimoEstilo) || enRango(id, kPrimeraVentana, kUltimaVentana)
           || enRango(id, kPrimeraFuente, kUltimaFuente);
}

// One route per id: its first row in the table (a command placed twice
// repeats its row; the popups inside "Opciones" share the id of "Ventanas").
std::vector<RutaComando> crearRutas()
{
    std::vector<RutaComando> rutas;
    std::set<int> vistos;
    for (const RibbonComandos::DefControl* c : RibbonComandos::todos()) {
        // The range test comes first, so ids that execute() handles by range get no route from a
        // ribbon row.
        if (enRangos(c->id) || !vistos.insert(c->id).second)
            continue;
        // The id is stored on the control, not taken from its route, so the copy is stamped with
        // it; ruta() searches by that field.
        RutaComando r = c->ruta;
        r.id = c->id;
        rutas.push_back(r);
    }
    // Rows without a button come second: an id that also has a button keeps the button's route.
    for (const RibbonComandos::DefControl& c : RibbonComandos::sinBoton()) {
        if (!vistos.insert(c.id).second)
            continue;
        RutaComando r = c.ruta;
        r.id = c.id;
        rutas.push_back(r);
    }
    return rutas;
}

// The calculator of the "Escritorio" group: the configured program, else the
// first desktop calculator found.
QString programaCalculadora()
{
    // A configured program that cannot be found gives an empty path; the list below is not tried
    // in its place.
    const QString configurada = ajustes::Texto(ajustes::programa::Calculadora);
    if (!configurada.isEmpty())
        return QStandardPaths::findExecutable(configurada);
    for (const char* nombre : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"}) {
        const QString ruta = QStandardPaths::findExecutable(QString::fromLatin1(nombre));
        if (!ruta.isEmpty())
            return ruta;
    }
    return {};
}

}  // namespace

CommandDispatcher::CommandDispatcher(QObject* parent) : QObject(parent) {}

CommandDispatcher::~CommandDispatcher() = default;

const std::vector<RutaComando>& CommandDispatcher::rutas()
{
    // Built on first use and constant afterwards, so the pointers ruta() hands out stay valid.
    static const std::vector<RutaComando> tabla = crearRutas();
    return tabla;
}

const RutaComando* CommandDispatcher::ruta(int id)
{
    for (const RutaComando& r : rutas())
        if (r.id == id)
            return &r;
    return nullptr;
}

const std::vector<int>& CommandDispatcher::idsVivos()
{
    static const std::vector<int> ids = [] {
        std::vector<int> vivos;
        for (const RutaComando& r : rutas())
            if (r.vivo)
                vivos.push_back(r.id);
        return vivos;
    }();
    return ids;
}

bool CommandDispatcher::isLive(int id) const
{
    if (enRangos(id))
        return true;
    // Callers may ask with the alternate id directly, without the translation execute() makes, so
    // it is made here as well.
    const RutaComando* r = ruta(id == kIdPantallaInicialAlterno ? kIdPantallaInicial : id);
    return r && r->vivo;
}

QList<int> CommandDispatcher::vivosSinHandler() const
{
    QList<int> faltan;
    // The three ids left out are those of esPropio(), which run without a handler; a new one must
    // be added in both places.
    for (int id : idsVivos())
        if (!m_handlers.contains(id) && id != 1445 && id != kIdComputador && id != kIdTablet)
            faltan.append(id);
    return faltan;
}

void CommandDispatcher::registerHandler(int id, Handler handler)
{
    if (handler)
        m_handlers.insert(id, std::move(handler));
    else
        m_handlers.remove(id);
}

void CommandDispatcher::registerAccion(const QString& accion, std::function<void(int)> handler)
{
    for (const RutaComando& r : rutas()) {
        if (accion != QLatin1String(r.accion))
            continue;
        // Copied per route, so one handler shared by several ids still receives the argument of
        // the id that was run. An empty handler unbinds every id of the action.
        const int argumento = r.argumento;
        registerHandler(r.id, handler ? Handler([handler, argumento] { handler(argumento); }) : Handler());
    }
}

void CommandDispatcher::instalarManejadores(frmPrincipal* principal)
{
    for (const RutaComando& r : rutas()) {
        if (!r.manejador)
            continue;
        // The context keeps the pointer to the main window, so that window must outlive these
        // bindings. A binding made later for the same id replaces this one.
        const ContextoComando contexto{principal, r.id, r.argumento};
        registerHandler(r.id, [m = r.manejador, contexto] { m(contexto); });
    }
}

bool CommandDispatcher::hayFinca() const
{
    return farmOpen ? farmOpen() : ControlErrores::hayFincaAbierta();
}

bool CommandDispatcher::rechazar(int id, Resultado motivo)
{
    // Recorded before the message and the signal, so whoever they reach already reads this reason.
    // The result is always false, which lets execute() return it directly.
    m_ultimo = motivo;
    if (motivo == Resultado::NoDisponible)
        Dialogos::MsgBox(kMensajeNoDisponible, Dialogos::vbInformation);
    else if (motivo == Resultado::SinFinca)
        Dialogos::MsgBox(kMensajeSinFinca, Dialogos::vbExclamation);
    emit comandoRechazado(id, motivo);
    return false;
}

bool CommandDispatcher::execute(int id)
{
    // The start page answers to 1442 too; the ribbon places only 1444.
    if (id == kIdPantallaInicialAlterno)
        id = kIdPantallaInicial;
    // Window list, styles and font heights act at once and touch no farm.
    if (enRango(id, kPrimeraVentana, kUltimaVentana)) {
        SeleccionarVentana(id);
        m_ultimo = Resultado::Ejecutado;
        return true;
    }
    if (enRango(id, kPrimerEstilo, kUltimoEstilo)) {
        EstilosVisuales::SetStyle(id, m_ribbon);
        m_ultimo = Resultado::Ejecutado;
        emit comandoEjecutado(id);
        return true;
    }
    if (enRango(id, kPrimeraFuente, kUltimaFuente)) {
        if (m_ribbon)
            m_ribbon->setAlturaFuente(kAlturasFuente[id - kPrimeraFuente]);
        m_ultimo = Resultado::Ejecutado;
        emit comandoEjecutado(id);
        return true;
    }

    const RutaComando* r = ruta(id);
    if (!r) {
        m_ultimo = Resultado::Desconocido;
        return false;
    }
    // This comes before the busy and farm tests, so such an id counts as run even during another
    // command, and no signal is emitted for it.
    if (r->accion[0] == '\0') {
        // A list's own id runs nothing (its click opens the list), nor do the
        // few entries with nothing behind them.
        m_ultimo = Resultado::Ejecutado;
        return true;
    }
    // A long command yields to the event loop; a click meanwhile must not
    // start another one inside it (say, closing the farm under a listing).
    // Leaving the program is not dropped: it runs once the command ends.
    if (m_ocupado) {
        if (id == kIdSalir)
            m_salirPendiente = true;
        return rechazar(id, Resultado::Ocupado);
    }
    if (!isLive(id))
        return rechazar(id, Resultado::NoDisponible);
    if (r->requiereFinca && !hayFinca())
        return rechazar(id, Resultado::SinFinca);

    // A copy, so a handler that rebinds or removes its own id while running does not destroy the
    // function being executed.
    Handler handler = m_handlers.value(id);
    if (!handler && !esPropio(id)) {
        qWarning("Comando %d sin acción registrada", id);
        return rechazar(id, Resultado::NoDisponible);
    }

    // Written after the last refusal, so a refused click cannot change the values a running
    // command is reading. Zero here, and a negative asociacion, mean "leave as it was": the value
    // of an earlier command stays. An asociacion of 0 is a real value and is stored.
    if (r->tipoReporte != 0)
        m_valores.tipoReporte = r->tipoReporte;
    if (r->codigoListado != 0)
        m_valores.codigoListado = r->codigoListado;
    if (r->asociacion >= 0)
        m_valores.iAsociacion = r->asociacion;
    if (r->limpiaDesdeAnimal)
        m_valores.desdeVentanaAnimal = false;
    m_valores.argumento = r->argumento;

    bool hecho = true;
    {
        // The inner block ends the busy state before the signal and the postponed exit below; with
        // the flag still set, that exit would be refused as busy and merely postponed again.
        const Ocupado ocupado(m_ocupado);
        try {
            if (handler)
                handler();
            else
                ejecutarPropio(id);
        } catch (const std::exception& e) {
            // Handlers trap their own errors; one that escapes is logged and shown.
            const QString texto = QString::fromLocal8Bit(e.what());
            ControlErrores::ManejoErrores(ControlErrores::Err::Registro, texto, QStringLiteral("EjecutarComando"),
                                          QStringLiteral("frmPrincipal"), 1);
            Dialogos::MsgBox(texto, Dialogos::vbCritical);
            hecho = false;
        }
    }
    // Set after the run because a click refused meanwhile has left Ocupado here. A handler that
    // threw also ends as Ejecutado; the false return and the absent signal tell it apart.
    m_ultimo = Resultado::Ejecutado;
    if (hecho)
        emit comandoEjecutado(id);
    salirSiPendiente();
    return hecho;
}

bool CommandDispatcher::ejecutarComoComando(const Handler& trabajo)
{
    if (m_ocupado)
        return false;
    {
        // Exceptions are not trapped here as in execute(): they reach the caller, with the flag
        // cleared on the way.
        const Ocupado ocupado(m_ocupado);
        trabajo();
    }
    salirSiPendiente();
    return true;
}

void CommandDispatcher::salirSiPendiente()
{
    // The flag is cleared before the call because execute() ends by coming back here; left set, it
    // would ask for the exit again and again. Several exit clicks during one command become a
    // single exit.
    if (std::exchange(m_salirPendiente, false))
        execute(kIdSalir);
}

bool CommandDispatcher::esPropio(int id) const
{
    return id == 1445 || id == kIdComputador || id == kIdTablet;
}

void CommandDispatcher::ejecutarPropio(int id)
{
    if (id == 1445) {
        const QString programa = programaCalculadora();
        // An empty path skips the launch, so a missing program and one that fails to start give
        // the same message. Started detached, the calculator does not end with this program.
        if (programa.isEmpty() || !QProcess::startDetached(programa, {})) {
            Dialogos::MsgBox(QStringLiteral("No se encontró una calculadora instalada en el equipo."),
                             Dialogos::vbExclamation);
        }
        return;
    }
    if (id == kIdComputador || id == kIdTablet)
        cambiarModoPantalla(id == kIdTablet);
}

void CommandDispatcher::cambiarModoPantalla(bool tablet)
{
    // The ticked option is the mode of this run: choosing it does nothing.
    RibbonControl* opcion = m_ribbon ? m_ribbon->control(tablet ? kIdTablet : kIdComputador) : nullptr;
    if (opcion && opcion->marcado())
        return;
    // The answer says whether the program has to close for the new mode; on false it goes on
    // running as it is.
    const bool cerrar = tablet ? ModoPantalla::SeleccionarPantallaTablet()
                               : ModoPantalla::SeleccionarPantallaComputador();
    if (!cerrar)
        return;
    if (salir)
        salir();
    else if (m_ribbon && m_ribbon->window())
        m_ribbon->window()->close();
}

void CommandDispatcher::conectar(Ribbon* ribbon)
{
    // Without this, the old ribbon would keep sending commands, and connecting the same ribbon
    // twice would run each click twice.
    if (m_ribbon)
        disconnect(m_ribbon, nullptr, this, nullptr);
    m_ribbon = ribbon;
    if (!ribbon)
        return;
    connect(ribbon, &Ribbon::commandTriggered, this, [this](int id) { execute(id); });
    connect(ribbon, &Ribbon::ventanasPorAbrir, this, &CommandDispatcher::LlenarListaVentanas);
}

void CommandDispatcher::setMdiArea(QMdiArea* area)
{
    m_mdi = area;
}

void CommandDispatcher::LlenarListaVentanas(QMenu* menu)
{
    if (!menu)
        return;
    menu->clear();
    // Emptied along with the menu, even when no area is set, so an id from the previous fill
    // cannot reach a window the new list does not show.
    m_ventanas.clear();
    if (!m_mdi)
        return;
    // The program's loaded windows in the order they were loaded, the
    // modeless ones outside the area too; then any frame of the area that
    // came in by other means.
    QList<QWidget*> ventanas;
    // A framed window is listed by its frame, and left out when that frame belongs to another
    // area. Storing frames is what lets the next loop recognise the ones already taken.
    for (QWidget* w : WindowManager::instancia().cargadas())
        if (QMdiSubWindow* marco = WindowManager::marco(w); !marco || marco->mdiArea() == m_mdi)
            ventanas << (marco ? static_cast<QWidget*>(marco) : w);
    for (QMdiSubWindow* marco : m_mdi->subWindowList(QMdiArea::CreationOrder))
        if (!ventanas.contains(marco))
            ventanas << marco;
    int contador = 1;
    for (QWidget* marco : ventanas) {
        // Skipped windows use up no number: visible, hidden, visible gives 3001 and 3002.
        if (!marco->isVisible() || marco == m_mdi->window())
            continue;
        // The last id given is 3000 + 999 = 3999; further windows are left out, since a higher id
        // would fall outside the range execute() recognises.
        if (kPrimeraVentana + contador > kUltimaVentana)
            break;
        auto* sub = qobject_cast<QMdiSubWindow*>(marco);
        QWidget* ventana = sub && sub->widget() ? sub->widget() : marco;
        QString titulo = ventana->windowTitle();
        if (titulo.isEmpty())
            titulo = marco->windowTitle();
        const int id = kPrimeraVentana + contador;
        // A literal "&" in a caption is no access key here.
        QAction* item = menu->addAction(QString(titulo).replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setData(id);
        // The item captures the id, not the window; the window is looked up on the click through a
        // QPointer, which is null once it has been destroyed.
        connect(item, &QAction::triggered, this, [this, id] { execute(id); });
        m_ventanas.insert(id, marco);
        ++contador;
    }
}

bool CommandDispatcher::SeleccionarVentana(int id)
{
    QWidget* ventana = m_ventanas.value(id);
    if (!ventana)
        return false;   // closed since the list was filled
    if (auto* marco = qobject_cast<QMdiSubWindow*>(ventana)) {
        // Restored before it is activated, so the chosen window does not stay an icon.
        if (marco->isMinimized())
            marco->showNormal();
        if (QMdiArea* area = marco->mdiArea())
            area->setActiveSubWindow(marco);
        if (marco->widget())
            marco->widget()->setFocus();
        return true;
    }
    // Reached by windows without a frame, which the area cannot activate: they are raised and
    // activated as top-level windows.
    ventana->raise();
    ventana->activateWindow();
    return true;
}
