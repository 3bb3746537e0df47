#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QHBoxLayout;
class QMenu;
class QTabWidget;
class QToolButton;

// The kinds of control the ribbon holds. A split button runs its own id and
// opens its item list from the arrow; a popup only opens its list; the button
// popup is "Ventanas"; items, check boxes and radio buttons sit in lists; the
// foot button is "Salir" at the foot of the application menu.
enum class TipoControl {
    Boton,
    BotonDividido,
    Popup,
    BotonPopup,
    Item,
    Casilla,
    Radio,
    BotonPie,
};

// Spanish name of a kind ("botón", "botón dividido", ...), for messages and tests.
QString nombreTipoControl(TipoControl tipo);

class RibbonGrupo;
class RibbonTab;

// One control of the ribbon. Several controls may share a command id (506
// stands on three tabs); each keeps its own enabled flag, as the menu states
// address controls, not ids.
class RibbonControl {
public:
    int id() const { return m_id; }
    QString caption() const { return m_caption; }
    TipoControl tipo() const { return m_tipo; }
    bool separadorAntes() const { return m_separador; }
    QString marcador() const { return m_marcador; }

    bool habilitado() const;
    void setHabilitado(bool si);
    // Enabled, and every list and group that leads to it is enabled too: the
    // user can actually reach and click it.
    bool usable() const;

    bool marcado() const;
    void setMarcado(bool si);

    RibbonControl* padre() const { return m_padre; }          // split button or popup holding it
    RibbonGrupo* grupo() const { return m_grupo; }            // null outside tabs
    const std::vector<RibbonControl*>& items() const { return m_items; }

    QAction* accion() const { return m_accion; }     // carries the id, caption, icon and flags
    QMenu* menu() const { return m_menu; }           // item list of a split button or popup
    QToolButton* boton() const { return m_boton; }   // the button on a tab or in the tab row

private:
    friend class Ribbon;
    int m_id = 0;
    QString m_caption;
    TipoControl m_tipo = TipoControl::Boton;
    bool m_separador = false;
    QString m_marcador;
    RibbonControl* m_padre = nullptr;
    RibbonGrupo* m_grupo = nullptr;
    std::vector<RibbonControl*> m_items;
    QAction* m_accion = nullptr;
    QMenu* m_menu = nullptr;
    QToolButton* m_boton = nullptr;
};

class RibbonGrupo {
public:
    int id() const { return m_id; }
    QString caption() const { return m_caption; }
    bool opcion() const { return m_opcion; }
    RibbonTab* tab() const { return m_tab; }
    // The controls placed directly in the group (not the items of their lists).
    const std::vector<RibbonControl*>& controles() const { return m_controles; }

private:
    friend class Ribbon;
    int m_id = 0;
    QString m_caption;
    bool m_opcion = false;
    RibbonTab* m_tab = nullptr;
    std::vector<RibbonControl*> m_controles;
};

class RibbonTab {
public:
    int id() const { return m_id; }
    QString caption() const { return m_caption; }
    int posicion() const { return m_posicion; }
    const std::vector<RibbonGrupo*>& grupos() const { return m_grupos; }

private:
    friend class Ribbon;
    int m_id = 0;
    QString m_caption;
    int m_posicion = 0;
    std::vector<RibbonGrupo*> m_grupos;
};

// The main window's only menu: the application button "Archivo" with its
// menu, the tab row with "Ventanas" and "Opciones" at its right end, and the
// thirteen tabs of groups and controls. Built from the command catalogue
// (RibbonComandos); it runs nothing itself: every click comes out as
// commandTriggered(id) for the dispatcher.
class Ribbon : public QWidget {
    Q_OBJECT
public:
    struct Opciones {
        bool tablet = false;        // ticks "Tablet" instead of "Computador"
        QString archivoReciente;    // UltimoArchivo; empty: no recent entry
        QString carpetaIconos;      // empty: <program folder>/res
    };

    explicit Ribbon(QWidget* parent = nullptr);
    ~Ribbon() override;

    // CargarIconos (first time only) and CrearRibbon. Leaves every control
    // enabled and no menu state applied.
    void construir(const Opciones& opciones);
    // Empties the ribbon and builds it again with the same options; the icon
    // store is kept, the current visual style and menu state are applied again.
    void reconstruir();
    bool construida() const { return !m_tabs.empty(); }

    // First control with the id (tab row, application menu, tabs, and the
    // lists inside them), or null.
    RibbonControl* control(int id) const;
    QList<RibbonControl*> controles(int id) const;
    QList<RibbonControl*> todosLosControles() const;
    // Sets the enabled flag of every control with the id.
    void setEnabled(int id, bool habilitado);
    using QWidget::setEnabled;
    bool habilitado(int id) const;   // the first control's own flag; false when none

    RibbonTab* tab(int id) const;
    const std::vector<RibbonTab*>& tabs() const { return m_tabs; }
    // Every group of that id, in tab order (132 and 191 name two each).
    QList<RibbonGrupo*> grupos(int id) const;

    // Icon store keyed by command id.
    QIcon icono(int id) const { return m_iconos.value(id); }
    bool tieneIcono(int id) const { return m_iconos.contains(id); }
    void setIcono(int id, const QString& rutaArchivo);

    // Ribbon font height in pixels; 0 is the platform's default.
    void setAlturaFuente(int pixeles);
    int alturaFuente() const { return m_alturaFuente; }

    // Application button style of the visual styles: 0 image and caption,
    // 1 caption on a coloured tab.
    void setEstiloBotonAplicacion(int estilo);
    int estiloBotonAplicacion() const { return m_estiloBotonAplicacion; }

    // The menu state last applied ("Inicial", "Normal"), re-applied by a rebuild.
    QString estadoMenus() const { return m_estadoMenus; }
    void setEstadoMenus(const QString& estado) { m_estadoMenus = estado; }

    // The recent-file entry of the application menu (hidden when empty).
    QAction* accionArchivoReciente() const { return m_accionReciente; }
    void setArchivoReciente(const QString& ruta);
    QString archivoReciente() const { return m_opciones.archivoReciente; }

    QToolButton* botonAplicacion() const { return m_botonAplicacion; }
    QMenu* menuAplicacion() const { return m_menuAplicacion; }
    QMenu* menuVentanas() const;
    QTabWidget* pestanas() const { return m_pestanas; }
    void setTabActual(int idTab);

signals:
    void commandTriggered(int id);
    // "Ventanas" is about to open: the window list refills the menu.
    void ventanasPorAbrir(QMenu* menu);
    void archivoRecienteElegido(const QString& ruta);
    // After every build and rebuild, before the style and state are applied.
    void construidaDeNuevo();

protected:
    // The ribbon shows captions only: its buttons take no tool tip, not even
    // the one a button's action gives by default (its caption).
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void cargarIconos();
    void crearRibbon();
    void vaciar();
    void crearMenuArchivo();
    void crearFilaPestanas();
    RibbonControl* nuevoControl(int id, const QString& caption, TipoControl tipo, RibbonControl* padre,
                                RibbonGrupo* grupo);
    void agregarItems(RibbonControl* lista, const void* defs);
    QToolButton* crearBoton(RibbonControl* c);
    void actualizarBotonAplicacion();
    void mostrarArchivoReciente();
    void ajustarAltura();

    Opciones m_opciones;
    QHash<int, QIcon> m_iconos;
    bool m_iconosCargados = false;
    int m_alturaFuente = 0;
    int m_estiloBotonAplicacion = 1;
    QString m_estadoMenus;

    std::vector<std::unique_ptr<RibbonControl>> m_controles;
    std::vector<std::unique_ptr<RibbonGrupo>> m_gruposPropios;
    std::vector<std::unique_ptr<RibbonTab>> m_tabsPropios;
    std::vector<RibbonTab*> m_tabs;
    std::vector<RibbonControl*> m_filaPestanas;    // "Ventanas", "Opciones"
    std::vector<RibbonControl*> m_menuArchivo;     // application menu entries, in order
    QAction* m_accionReciente = nullptr;
    QAction* m_separadorReciente = nullptr;

    QToolButton* m_botonAplicacion = nullptr;
    QMenu* m_menuAplicacion = nullptr;
    QTabWidget* m_pestanas = nullptr;
    QWidget* m_esquina = nullptr;
    QList<QActionGroup*> m_gruposRadio;
};
