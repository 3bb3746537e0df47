#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "shell/RibbonComandos.h"

#include <functional>
#include <vector>

class QMdiArea;
class QMenu;
class QWidget;
class Ribbon;
class frmPrincipal;

// Values some commands set before their handler runs; the handlers of the
// listing, report and breed-registry windows read them.
struct ValoresComando {
    int tipoReporte = 0;
    int codigoListado = 0;
    bool desdeVentanaAnimal = false;
    int iAsociacion = 0;
    int argumento = 0;   // the argument of the command running now
};

// EjecutarComando and the window list. A click on the ribbon reaches
// execute(id), which runs the one action bound to the id.
//
// Routes, live flags and handlers are columns of the command table
// (RibbonComandos): a live id runs its handler; any other id with a route
// answers plainly that the function is not available yet.
// A command that needs a farm refuses while none is open (the menu states
// leave a few such commands usable), and no second command starts while one
// is running (long handlers yield to the event loop).
class CommandDispatcher : public QObject {
    Q_OBJECT
public:
    enum class Resultado {
        Ejecutado,      // the handler ran (or the id runs nothing by design)
        NoDisponible,   // the action is not in this version: the message was shown
        SinFinca,       // needs an open farm: the message was shown
        Ocupado,        // another command is still running: refused silently
        Desconocido,    // no route: nothing happens
    };

    inline static const QString kMensajeNoDisponible =
        QStringLiteral("Esta función aún no está disponible en esta versión.");
    inline static const QString kMensajeSinFinca =
        QStringLiteral("Debe abrir una granja antes de usar esta opción.");

    // Command id of the display-mode item "Tablet" (free in every band).
    static constexpr int kIdTablet = 1450;
    static constexpr int kIdComputador = 1452;

    explicit CommandDispatcher(QObject* parent = nullptr);
    ~CommandDispatcher() override;

    using Handler = std::function<void()>;
    // Binds the action of one id (replacing an earlier binding).
    void registerHandler(int id, Handler handler);
    // Binds every id routed to the named action; the handler gets the
    // route's argument (listing code, kind, family, report number).
    void registerAccion(const QString& accion, std::function<void(int argumento)> handler);
    // Binds the handler of every row of the command table that has one, on
    // the main window that opens their windows.
    void instalarManejadores(frmPrincipal* principal);

    // Runs the command. True when it ran (ids that run nothing included).
    bool execute(int id);
    // Runs work that no command id starts (the recent file, a file named at
    // start or dropped on the window) as a command runs: never inside
    // another, and no command starts inside it. False, with nothing run,
    // while a command is running.
    bool ejecutarComoComando(const Handler& trabajo);
    Resultado ultimoResultado() const { return m_ultimo; }

    // On the list of actions this version has.
    bool isLive(int id) const;
    // Live ids that still lack a registered handler (should be none once the
    // main window is wired).
    QList<int> vivosSinHandler() const;
    bool ocupado() const { return m_ocupado; }

    // Answers whether a farm is open; unset asks the central error handler's
    // probe (ControlErrores::hayFincaAbierta).
    std::function<bool()> farmOpen;
    // Ends the program after a display-mode switch; unset closes the window
    // holding the connected ribbon.
    std::function<void()> salir;

    // The routes and the live ids of the command table, for the tests and the shell.
    static const std::vector<RutaComando>& rutas();
    // The start page's second id, run as the first.
    static constexpr int kIdPantallaInicial = 1444;
    // "Salir": asked while a command is at work, it runs once that command ends.
    static constexpr int kIdSalir = 412;
    static constexpr int kIdPantallaInicialAlterno = 1442;
    static const RutaComando* ruta(int id);
    static const std::vector<int>& idsVivos();

    ValoresComando& valores() { return m_valores; }
    const ValoresComando& valores() const { return m_valores; }

    // The ribbon whose clicks come here; styles and font heights apply to it.
    void conectar(Ribbon* ribbon);
    Ribbon* ribbon() const { return m_ribbon; }
    // The windows the window list offers.
    void setMdiArea(QMdiArea* area);

    // Window list: refills "Ventanas" with the visible windows (ids from 3001).
    void LlenarListaVentanas(QMenu* menu);
    // Activates the window of a list item; false when it is gone.
    bool SeleccionarVentana(int id);

signals:
    void comandoEjecutado(int id);
    void comandoRechazado(int id, Resultado motivo);

private:
    bool hayFinca() const;
    bool rechazar(int id, Resultado motivo);
    bool esPropio(int id) const;
    void ejecutarPropio(int id);
    void cambiarModoPantalla(bool tablet);
    void salirSiPendiente();

    QHash<int, Handler> m_handlers;
    ValoresComando m_valores;
    Resultado m_ultimo = Resultado::Desconocido;
    bool m_ocupado = false;
    bool m_salirPendiente = false;
    QPointer<Ribbon> m_ribbon;
    QPointer<QMdiArea> m_mdi;
    QHash<int, QPointer<QWidget>> m_ventanas;   // window-list items of the last fill
};
