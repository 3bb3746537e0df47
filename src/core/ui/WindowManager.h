#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

#include <QMdiArea>

class QMdiSubWindow;
class QWidget;

// The windows of the program inside the main window's MDI area.
//
// A window registered by name has one instance: it is made ("loaded") at
// its first use and shown again afterwards; unloading destroys it, and the
// next use makes a new one. Windows with many instances (page windows,
// charts) are handed in once made. The manager keeps the loading order, so
// that unloading all goes in that order; a window refuses to unload by
// ignoring its close event. Positions are restored when a window is first
// shown and saved when it unloads (basDatos::LoadFormPosition and
// SaveFormPosition).
class WindowManager : public QObject {
    Q_OBJECT
public:
    static WindowManager& instancia();

    void setMdiArea(QMdiArea* area);
    QMdiArea* mdiArea() const { return m_mdi; }

    using Fabrica = std::function<QWidget*()>;
    // The window's object name should equal `nombre`; it is set when empty.
    void registrar(const QString& nombre, Fabrica fabrica, bool hijaMdi = true);

    // The single instance, loaded (made) when needed but not shown; nullptr
    // for a name never registered.
    QWidget* ventana(const QString& nombre);
    template <class T>
    T* ventana(const QString& nombre) { return qobject_cast<T*>(ventana(nombre)); }

    // A new instance made the single one, not shown; the one loaded before,
    // if any, stays loaded as a window of its own (unloaded by itself or
    // with all). nullptr for a name never registered.
    QWidget* ventanaNueva(const QString& nombre);
    // Loads when needed, shows and activates.
    QWidget* mostrar(const QString& nombre);
    // Loads the window as a top-level window that blocks the rest of the
    // program until it closes, and shows it; nullptr when it is loaded
    // already (it is left as it is) or was never registered.
    QWidget* mostrarModal(const QString& nombre);
    // Hands in a newly made window of many instances and shows it.
    QWidget* mostrarNueva(QWidget* ventana, bool hijaMdi = true);

    bool estaCargada(const QString& nombre) const;
    // Loaded windows, oldest first.
    QList<QWidget*> cargadas() const;
    // The MDI frame around a window, if it is an MDI child.
    static QMdiSubWindow* marco(QWidget* ventana);

    // False when the window refused (it stays loaded).
    bool descargar(QWidget* ventana);
    bool descargar(const QString& nombre);
    // Unloads, oldest first, every loaded window whose name is not in
    // `excepto`, scanning again after each unload. Ends when a whole scan
    // unloads nothing; false when some window refused and is still loaded.
    bool descargarTodas(const QStringList& excepto = {});

    void mosaico();
    void cascada();

signals:
    void ventanaCargada(QWidget* ventana);
    void ventanaDescargada(const QString& nombre);

protected:
    // Enter that nothing in a child window took, on a command button that
    // has the focus, presses that button, as the space bar does.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    WindowManager() = default;
    void adoptar(QWidget* w, bool hijaMdi);
    // Makes the registered window and adopts it: as a child of the area as
    // registered, unless told.
    QWidget* crear(const QString& nombre, std::optional<bool> hijaMdi);
    void mostrarVentana(QWidget* w);

    struct Registro {
        Fabrica fabrica;
        bool hijaMdi = true;
    };
    QPointer<QMdiArea> m_mdi;
    QHash<QString, Registro> m_registros;
    QHash<QString, QPointer<QWidget>> m_unicas;
    QList<QPointer<QWidget>> m_orden;
    QHash<QWidget*, bool> m_posicionCargada;
};

// Window positions per window name, kept per user under
// "SOFTWARE\DAMUR\Veskarol V2023\Winpos": "Maximized" or
// "top,left,height,width" (pixels; an MDI child's frame inside the MDI area,
// a top-level window's own area on the screen, without the window manager's
// frame). A restored place is brought within the room the window has now.
namespace basDatos {
// Applies the stored position; false when none (the window stays as made).
bool LoadFormPosition(QWidget* ventana);
// Stores the position; a minimised window stores nothing. A write the
// settings file refuses throws, for the trap of the caller's own step.
void SaveFormPosition(QWidget* ventana);
// What SaveFormPosition would store for `ventana` now; nothing when
// minimised or unnamed.
std::optional<QString> PosicionDe(QWidget* ventana);
}  // namespace basDatos
