#pragma once

// Walks: the real program driven as a farmer drives it. The main window is
// started as the program starts it (real dialog service, entry rules), the
// ribbon is pressed by clicking its buttons, windows get QTest key and mouse
// events on the widget that has focus, and every box or dialog the program
// shows is met by the next answer queued with alAparecer/responder, through
// its own widgets. A Qt warning, a box nobody expected or an answer left
// unused fails the walk.
//
// No driving method of the data grid is used here: a walk reaches the grid
// only through keys and clicks.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class WebBrowser;
class frmInforme;
class frmPrincipal;
class QAbstractItemView;
class QMdiSubWindow;
class QMessageBox;
class QObject;
class QWidget;

class QToolButton;

namespace paseo {

class Paseo {
public:
    // Starts the main window and waits until it is shown and active.
    Paseo();
    // Closes the main window and the farm; fails the walk on Qt warnings,
    // answers never used and boxes nobody expected.
    ~Paseo();
    Paseo(const Paseo&) = delete;
    Paseo& operator=(const Paseo&) = delete;

    frmPrincipal& principal() { return *m_principal; }

    // ---- Ribbon --------------------------------------------------------------
    // Clicks the command's button: the application button or the tab first,
    // then the button, then the item in the list it opens.
    void pulsar(int idComando);
    // Clicks the recent file in the application menu.
    void pulsarArchivoReciente();
    // A command the dispatcher routes that no ribbon control carries, run
    // as a click on a control of it would run it.
    void ejecutarSinBoton(int idComando);

    // ---- Farm ----------------------------------------------------------------
    // "Nueva" from the application menu, the file name typed into the real
    // save dialog; waits until the farm is open.
    void crearFinca(const QString& ruta);

    // ---- Boxes and dialogs -----------------------------------------------------
    // The next modal window or popup the program shows is handed to `accion`
    // (it runs inside that window's own event loop).
    void alAparecer(const QString& descripcion, std::function<void(QWidget*)> accion);
    // The next window is a message box whose text contains `texto`; its button
    // captioned `boton` is clicked. The backup reminder that opening a farm
    // without a recorded backup shows (the walks' template copies carry one)
    // is answered "No" by the walk itself unless the next answer queued names
    // it ("backup").
    void responder(const QString& texto, const QString& boton = QStringLiteral("Aceptar"));
    // While set, a window shown with no answer queued goes to `accion`
    // instead of failing the walk: a tour that meets whatever each command
    // shows. Empty ends it.
    void aCualquierOtra(std::function<void(QWidget*)> accion) { m_cualquiera = std::move(accion); }
    // Waits until every queued answer has been used.
    bool esperarRespuestas(int ms = 60000);
    bool sinRespuestasPendientes() const { return m_cola.empty(); }
    // The texts of every message box shown during the walk, in order.
    const QStringList& mensajes() const { return m_mensajes; }
    void olvidarMensajes() { m_mensajes.clear(); }

    // ---- Keys and mouse (always on the widget that has focus) ---------------------
    static QWidget* foco();
    // Types `texto` one key at a time, each key to the widget that has focus then.
    static void escribir(const QString& texto);
    static void tecla(int tecla, int modificadores = 0);
    static void clic(QWidget* w);
    // Clicks the cell (row, col) of a grid or list view.
    static void clicCelda(QAbstractItemView* vista, int fila, int col);
    // Clicks the button of `dentro` (or of any visible top-level window) with that caption.
    static void clicBoton(const QString& caption, QWidget* dentro = nullptr);
    // A real mouse click on the page of `web` at the point a script gives
    // (it evaluates to [x, y, the page's width] in page pixels, or null),
    // once that point and the page's width hold still over several passes
    // and the browser has drawn two frames since: the browser routes a
    // click by the last frame it drew. False when the script finds nothing.
    static bool clicEnPagina(WebBrowser* web, const QString& lugar);
    // Closes a window as a farmer backs out of it: a message box by its
    // escape button, a dialog rejected, any other window closed.
    static void cerrar(QWidget* w);
    // A real click on the close button of the frame of a child window of
    // the main window's area.
    static void clicEnLaEquis(QMdiSubWindow* marco);

    // ---- Time ------------------------------------------------------------------------
    // Processes events until `condicion` holds, for at most `ms`: a bound
    // for a walk that went wrong, long enough for a loaded machine.
    static bool esperar(const std::function<bool()>& condicion, int ms = 60000);
    // Lets queued events run (a bounded settle, not a synchronisation).
    static void asentar();

    // ---- Screenshots -------------------------------------------------------------------
    // Saves `w` (the active window when null) as <VESKAROL_SCREENSHOT_DIR>/<nombre>.png
    // when that variable is set.
    static void captura(const QString& nombre, QWidget* w = nullptr);

    // The Qt warnings printed so far during the walk.
    QStringList avisos() const;

private:
    void vigilar();
    void atender(QWidget* ventana);

    struct Respuesta {
        QString descripcion;
        std::function<void(QWidget*)> accion;
    };
    std::unique_ptr<frmPrincipal> m_principal;
    QList<Respuesta> m_cola;
    std::function<void(QWidget*)> m_cualquiera;
    QList<QPointer<QWidget>> m_atendidas;
    QStringList m_mensajes;
    QStringList m_inesperadas;
    QTimer m_vigia;
    std::unique_ptr<QObject> m_alOcultar;
};

// The visible message box's text, or empty.
QString textoDe(QWidget* ventana);

// The width a dialog's frame needs for its title beside the frame's icon
// and buttons (a window manager cuts a longer title, "Copia …mática"),
// in a bold font of the dialog's size; 0 for a window with no title or
// that is no dialog.
int anchoParaTitulo(const QWidget* ventana);

// Where a split tool button draws its icon part (`icono`) or its list arrow.
QPoint parteDeBoton(QToolButton* boton, bool icono);

// For `alAparecer`: clicks the entry `texto` of the menu that appears; a
// menu without it fails the test and is closed.
std::function<void(QWidget*)> elegirEnMenu(const QString& texto);

// The page window opened last among those shown (a report, a listing).
frmInforme* ultimoInforme();

// The frame of a top-level window, as the window manager drew it. On a
// loaded desktop Qt may read a framed window's frame as a dot for a long
// while: then the client area with the margins the manager gave the main
// window.
QRect marcoDe(const QWidget* w);

}  // namespace paseo
