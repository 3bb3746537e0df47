/*
 * Builds a ribbon of Qt widgets from the catalogue in RibbonComandos: a tab widget with the
 * application menu in its left corner and a row of further menus in its right one. construir
 * stores the options, loads the icons and builds; reconstruir builds again and puts back style,
 * font and menu state. m_controles, m_gruposPropios and m_tabsPropios own the records that
 * describe controls, groups and tabs, while the other lists hold plain pointers into them, which a
 * rebuild makes invalid. Clicks leave the class as commandTriggered with the control's id, so the
 * ribbon itself carries out no command.
 */
#include "shell/Ribbon.h"

#include "core/AppPaths.h"
#include "shell/EstadoMenus.h"
#include "shell/EstilosVisuales.h"
#include "shell/RibbonComandos.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using RibbonComandos::DefControl;

QString nombreTipoControl(TipoControl tipo)
{
    // There is no default branch, so a compiler that checks switches can point out a type added
    // later without a name; a value outside the list gives an empty text.
    switch (tipo) {
    case TipoControl::Boton: return QStringLiteral("botón");
    case TipoControl::BotonDividido: return QStringLiteral("botón dividido");
    case TipoControl::Popup: return QStringLiteral("menú");
    case TipoControl::BotonPopup: return QStringLiteral("botón menú");
    case TipoControl::Item: return QStringLiteral("elemento");
    case TipoControl::Casilla: return QStringLiteral("casilla");
    case TipoControl::Radio: return QStringLiteral("opción");
    case TipoControl::BotonPie: return QStringLiteral("botón de pie");
    }
    return {};
}

// --- RibbonControl -----------------------------------------------------------

bool RibbonControl::habilitado() const
{
    // A control that has no action yet counts as disabled.
    return m_accion && m_accion->isEnabled();
}

void RibbonControl::setHabilitado(bool si)
{
    if (m_accion)
        m_accion->setEnabled(si);
}

// Walks up through the parents: an item enabled in itself is still not usable while the menu that
// holds it is disabled. A control without a parent depends on its own state alone.
bool RibbonControl::usable() const
{
    for (const RibbonControl* c = this; c; c = c->m_padre)
        if (!c->habilitado())
            return false;
    return true;
}

bool RibbonControl::marcado() const
{
    return m_accion && m_accion->isChecked();
}

void RibbonControl::setMarcado(bool si)
{
    // setChecked does not emit triggered, so a tick set from code sends no command.
    if (m_accion)
        m_accion->setChecked(si);
}

// --- Ribbon ------------------------------------------------------------------

namespace {

constexpr int kTamanoIcono = 32;

// The application menu draws its images at 32 x 32, as the ribbon's buttons.
class IconosMenuAplicacion : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metrica, const QStyleOption* opcion, const QWidget* widget) const override
    {
        // QMenu sizes its icons by this metric; the other metrics go on to the base style.
        if (metrica == PM_SmallIconSize)
            return kTamanoIcono;
        return QProxyStyle::pixelMetric(metrica, opcion, widget);
    }
};

// A long caption of a large button goes on two lines, split at the blank
// nearest its middle, so the groups stay narrow and nothing is elided.
QString captionEnDosLineas(const QString& caption)
{
    const QString texto = caption.trimmed();
    // Captions of up to 11 characters stay on one line, and so does a longer one without a blank.
    if (texto.size() <= 11)
        return caption;
    int mejor = -1;
    // "Abrir la granja" has 15 characters, so its middle is 7; the blanks at 5 and 8 lie 2 and 1
    // away, and the split gives "Abrir la" and "granja". With two blanks equally near, the strict
    // comparison keeps the left one.
    for (int i = 0; i < texto.size(); ++i)
        if (texto[i] == QLatin1Char(' ') && (mejor < 0 || qAbs(i - texto.size() / 2) < qAbs(mejor - texto.size() / 2)))
            mejor = i;
    if (mejor < 0)
        return caption;
    return texto.left(mejor) + QLatin1Char('\n') + texto.mid(mejor + 1);
}

QString carpetaIconosPorDefecto()
{
    return QDir(AppPaths::programFolder()).filePath(QStringLiteral("res"));
}

}  // namespace

// Creates only the parts that last as long as the ribbon: the tab widget, the application button
// with its menu, and the right corner. vaciar empties them but never deletes them, so these
// pointers hold through every rebuild.
Ribbon::Ribbon(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RibbonBar"));
    setAccessibleName(QStringLiteral("The Ribbon"));
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);

    m_pestanas = new QTabWidget(this);
    m_pestanas->setObjectName(QStringLiteral("pestanasRibbon"));
    m_pestanas->setDocumentMode(true);
    m_pestanas->setUsesScrollButtons(true);
    m_pestanas->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    capa->addWidget(m_pestanas);

    m_menuAplicacion = new QMenu(this);
    m_menuAplicacion->setObjectName(QStringLiteral("menuAplicacion"));
    auto* iconos = new IconosMenuAplicacion;
    // setStyle does not take ownership of the style; as a child of the menu it is deleted with it.
    iconos->setParent(m_menuAplicacion);
    m_menuAplicacion->setStyle(iconos);
    m_botonAplicacion = new QToolButton(m_pestanas);
    m_botonAplicacion->setObjectName(QStringLiteral("botonAplicacion"));
    m_botonAplicacion->setPopupMode(QToolButton::InstantPopup);
    m_botonAplicacion->setMenu(m_menuAplicacion);
    m_botonAplicacion->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_botonAplicacion->setIconSize(QSize(20, 20));
    m_pestanas->setCornerWidget(m_botonAplicacion, Qt::TopLeftCorner);

    m_esquina = new QWidget(m_pestanas);
    m_esquina->setObjectName(QStringLiteral("esquinaRibbon"));
    auto* capaEsquina = new QHBoxLayout(m_esquina);
    capaEsquina->setContentsMargins(0, 0, 4, 0);
    capaEsquina->setSpacing(2);
    m_pestanas->setCornerWidget(m_esquina, Qt::TopRightCorner);
}

Ribbon::~Ribbon() = default;

void Ribbon::construir(const Opciones& opciones)
{
    m_opciones = opciones;
    if (m_opciones.carpetaIconos.isEmpty())
        m_opciones.carpetaIconos = carpetaIconosPorDefecto();
    // The images are read from disk only once and must be in m_iconos before crearRibbon, which
    // takes each control's icon from there as it creates the control.
    if (!m_iconosCargados)
        cargarIconos();
    vaciar();
    crearRibbon();
    emit construidaDeNuevo();
}

// RibbonControl, RibbonGrupo and RibbonTab pointers obtained before this call are dangling after
// it; look them up again by id.
void Ribbon::reconstruir()
{
    vaciar();
    crearRibbon();
    // Emitted before the style, font and menu state are put back: a directly connected slot
    // already finds the new controls, but not yet in their final state.
    emit construidaDeNuevo();
    if (EstilosVisuales::g_EstiloActual() != 0)
        EstilosVisuales::SetStyle(EstilosVisuales::g_EstiloActual(), this);
    // The menus were created anew and have lost the font set on the old ones.
    setAlturaFuente(m_alturaFuente);
    // A rebuilt ribbon would otherwise offer farm commands with no farm open.
    if (!m_estadoMenus.isEmpty())
        EstadoMenus::AplicarEstado(*this, m_estadoMenus);
}

void Ribbon::cargarIconos()
{
    const QString carpeta = m_opciones.carpetaIconos;
    // Each image is looked for in the chosen folder first and in the shared one after that. The
    // second path is not tested here, since setIcono copes with a file that cannot be loaded.
    const QString respaldo = QDir(AppPaths::shareDir()).filePath(QStringLiteral("res"));
    for (int id : RibbonComandos::idsConIcono()) {
        const QString archivo = RibbonComandos::archivoIcono(id);
        QString ruta = QDir(carpeta).filePath(archivo);
        if (!QFileInfo::exists(ruta))
            ruta = QDir(respaldo).filePath(archivo);
        setIcono(id, ruta);
    }
    m_iconosCargados = true;
}

void Ribbon::setIcono(int id, const QString& rutaArchivo)
{
    QPixmap imagen(rutaArchivo);
    if (imagen.isNull()) {
        // A missing image leaves the control without one, as before.
        m_iconos.remove(id);
        return;
    }
    // Stored first, for controls built later, then handed to those that exist now; one id can
    // belong to several controls.
    m_iconos.insert(id, QIcon(imagen));
    for (RibbonControl* c : controles(id))
        if (c->m_accion && c->m_tipo != TipoControl::Popup)
            c->m_accion->setIcon(m_iconos.value(id));
    if (id == RibbonComandos::kIdBotonAplicacion)
        actualizarBotonAplicacion();
}

// The order matters: the lists of plain pointers go first, then the pages with their buttons, then
// menus and actions, and the records last, because the loop that collects the menus and actions
// still reads them from the records.
void Ribbon::vaciar()
{
    m_filaPestanas.clear();
    m_menuArchivo.clear();
    m_tabs.clear();
    m_accionReciente = nullptr;
    m_separadorReciente = nullptr;
    while (m_pestanas->count() > 0) {
        // removeTab only takes the page out of the tab widget without deleting it, so the page is
        // deleted by hand, and its groups and buttons with it.
        QWidget* pagina = m_pestanas->widget(0);
        m_pestanas->removeTab(0);
        delete pagina;
    }
    if (QLayout* capa = m_esquina->layout()) {
        // takeAt hands over the layout item but not the widget in it, which is still a child of
        // the corner; both have to be deleted.
        while (QLayoutItem* item = capa->takeAt(0)) {
            delete item->widget();
            delete item;
        }
    }
    // Menus and actions are children of the ribbon, or of a menu; a menu
    // takes its own actions with it, so everything goes through guards.
    QList<QPointer<QObject>> basura;
    for (auto& c : m_controles) {
        if (c->m_menu)
            basura.append(c->m_menu);
        if (c->m_accion)
            basura.append(c->m_accion);
    }
    for (QActionGroup* g : m_gruposRadio)
        basura.append(g);
    m_gruposRadio.clear();
    // clear deletes at once the actions this menu owns and no other widget shows. Their guards in
    // the list then read null, and the loop below passes over them instead of deleting them twice.
    m_menuAplicacion->clear();
    for (const QPointer<QObject>& o : basura)
        if (o)
            o->deleteLater();
    m_controles.clear();
    m_gruposPropios.clear();
    m_tabsPropios.clear();
}

// The record is held through a unique_ptr, so the returned pointer stays valid while m_controles
// grows and ends with vaciar. A control with a parent joins the parent's item list here; one that
// stands directly in a group is added to that group by crearRibbon.
RibbonControl* Ribbon::nuevoControl(int id, const QString& caption, TipoControl tipo, RibbonControl* padre,
                                    RibbonGrupo* grupo)
{
    auto c = std::make_unique<RibbonControl>();
    c->m_id = id;
    c->m_caption = caption;
    c->m_tipo = tipo;
    c->m_padre = padre;
    c->m_grupo = grupo;
    RibbonControl* crudo = c.get();
    m_controles.push_back(std::move(c));
    if (padre)
        padre->m_items.push_back(crudo);
    return crudo;
}

// Fills the item list of a split button or popup; `defs` is the catalogue's
// std::vector<DefControl> of its items.
void Ribbon::agregarItems(RibbonControl* lista, const void* defs)
{
    // The cast is unchecked: a pointer to anything but that vector is undefined behaviour. The
    // menu of `lista` must already exist, as the items are added to it.
    const auto& items = *static_cast<const std::vector<DefControl>*>(defs);
    QMenu* menu = lista->m_menu;
    // One exclusive group for each call, made at the first radio item: the radio items of one menu
    // exclude each other even across a separator, while a submenu gets a group of its own through
    // the recursion.
    QActionGroup* radios = nullptr;
    for (const DefControl& d : items) {
        if (d.separador)
            menu->addSeparator();
        const QString caption = QString::fromUtf8(d.caption);
        RibbonControl* c = nuevoControl(d.id, caption, d.tipo, lista, lista->m_grupo);
        c->m_separador = d.separador;
        // A submenu only opens, so it skips the icon and the command connection below and has its
        // own items filled in by recursion.
        if (d.tipo == TipoControl::Popup) {
            c->m_menu = new QMenu(caption, this);
            c->m_accion = menu->addMenu(c->m_menu);
            agregarItems(c, &d.items);
            continue;
        }
        c->m_accion = menu->addAction(caption);
        c->m_accion->setIconVisibleInMenu(true);
        if (m_iconos.contains(d.id))
            c->m_accion->setIcon(m_iconos.value(d.id));
        const int id = d.id;
        if (d.tipo == TipoControl::Casilla) {
            c->m_accion->setCheckable(true);
            // The tick changes only with a restart: the dispatcher reads the
            // tick as it was before the click.
            connect(c->m_accion, &QAction::triggered, this, [this, c, id](bool marcado) {
                // Qt has already flipped the tick when triggered arrives: an unticked box comes
                // with marcado true and is set back to false before the command goes out. Sending
                // first would show the dispatcher the new tick.
                c->m_accion->setChecked(!marcado);
                emit commandTriggered(id);
            });
            continue;
        }
        if (d.tipo == TipoControl::Radio) {
            if (!radios) {
                radios = new QActionGroup(this);
                radios->setExclusive(true);
                m_gruposRadio.append(radios);
            }
            // Unlike a check box, a radio item keeps the tick the click gave it, so it has already
            // moved when the command is sent.
            c->m_accion->setCheckable(true);
            radios->addAction(c->m_accion);
        }
        connect(c->m_accion, &QAction::triggered, this, [this, id] { emit commandTriggered(id); });
    }
}

QToolButton* Ribbon::crearBoton(RibbonControl* c)
{
    // Made without a parent; the layout each caller adds it to gives it one, and so decides what
    // deletes it.
    auto* boton = new QToolButton;
    boton->setObjectName(QStringLiteral("cmd%1").arg(c->m_id));
    boton->setAutoRaise(true);
    boton->setIconSize(QSize(kTamanoIcono, kTamanoIcono));
    boton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    boton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    // Sends the button's events through eventFilter, which drops its tooltips.
    boton->installEventFilter(this);
    c->m_boton = boton;
    return boton;
}

bool Ribbon::eventFilter(QObject* objeto, QEvent* evento)
{
    // A button takes its tooltip from its default action, whose tooltip falls back on the caption,
    // so it would only repeat the text already on the button. Returning true stops the event
    // there.
    if (evento->type() == QEvent::ToolTip && qobject_cast<QToolButton*>(objeto))
        return true;
    return QWidget::eventFilter(objeto, evento);
}

void Ribbon::crearFilaPestanas()
{
    // The cast relies on the constructor having given the corner a QHBoxLayout.
    auto* capa = static_cast<QHBoxLayout*>(m_esquina->layout());
    for (const DefControl& d : RibbonComandos::filaPestanas()) {
        const QString caption = QString::fromUtf8(d.caption);
        RibbonControl* c = nuevoControl(d.id, caption, d.tipo, nullptr, nullptr);
        c->m_menu = new QMenu(caption, this);
        c->m_accion = new QAction(caption, this);
        QToolButton* boton = crearBoton(c);
        // From here on the large-button settings of crearBoton are replaced: another object name,
        // text without an icon, and a size that does not stretch.
        boton->setObjectName(d.id == RibbonComandos::kIdVentanas ? QStringLiteral("botonVentanas")
                                                                   : QStringLiteral("botonOpciones"));
        boton->setToolButtonStyle(Qt::ToolButtonTextOnly);
        boton->setPopupMode(QToolButton::InstantPopup);
        boton->setDefaultAction(c->m_accion);
        boton->setMenu(c->m_menu);
        boton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        if (d.tipo == TipoControl::BotonPopup) {
            // menuVentanas finds its menu again by this mark.
            c->m_marcador = QString::fromUtf8(RibbonComandos::kMarcadorVentanas);
            QMenu* menu = c->m_menu;
            // Emitted each time just before the menu shows, so a receiver can fill it with the
            // windows open at that moment.
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { emit ventanasPorAbrir(menu); });
        }
        agregarItems(c, &d.items);
        capa->addWidget(boton);
        m_filaPestanas.push_back(c);
    }
}

void Ribbon::crearMenuArchivo()
{
    m_menuAplicacion->setStyleSheet(QStringLiteral("QMenu::icon { padding-left: 4px; }"));
    for (const DefControl& d : RibbonComandos::menuArchivo()) {
        const QString caption = QString::fromUtf8(d.caption);
        if (d.separador || d.tipo == TipoControl::BotonPie)
            m_menuAplicacion->addSeparator();
        if (d.tipo == TipoControl::BotonPie) {
            // The recent-file list stands above the foot of the menu.
            m_accionReciente = m_menuAplicacion->addAction(QString());
            m_accionReciente->setObjectName(QStringLiteral("archivoReciente"));
            // The path is read at the moment of the click, so one set later through
            // setArchivoReciente is the one sent.
            connect(m_accionReciente, &QAction::triggered, this,
                    [this] { emit archivoRecienteElegido(m_opciones.archivoReciente); });
            // Must exist before mostrarArchivoReciente runs, which tests only the action for null
            // but changes both.
            m_separadorReciente = m_menuAplicacion->addSeparator();
            mostrarArchivoReciente();
        }
        RibbonControl* c = nuevoControl(d.id, caption, d.tipo, nullptr, nullptr);
        c->m_separador = d.separador;
        if (d.tipo == TipoControl::BotonDividido) {
            // The side page of a split entry: a submenu of its items.
            c->m_menu = new QMenu(caption, this);
            // The entry itself sends no command, since choosing it opens the submenu; the items
            // inside send theirs.
            c->m_accion = m_menuAplicacion->addMenu(c->m_menu);
            agregarItems(c, &d.items);
        } else {
            c->m_accion = m_menuAplicacion->addAction(caption);
            const int id = d.id;
            connect(c->m_accion, &QAction::triggered, this, [this, id] { emit commandTriggered(id); });
        }
        if (m_iconos.contains(d.id))
            c->m_accion->setIcon(m_iconos.value(d.id));
        m_menuArchivo.push_back(c);
    }
}

// Expects an emptied ribbon: both callers run vaciar first, otherwise controls and tabs would be
// there twice.
void Ribbon::crearRibbon()
{
    actualizarBotonAplicacion();
    crearFilaPestanas();
    crearMenuArchivo();

    int posicion = 0;
    for (const RibbonComandos::DefTab& dt : RibbonComandos::tabs()) {
        auto tab = std::make_unique<RibbonTab>();
        tab->m_id = dt.id;
        tab->m_caption = QString::fromUtf8(dt.caption);
        // The same number as the page's index in the tab widget, because pages are added in this
        // very order; setTabActual relies on it.
        tab->m_posicion = posicion++;

        auto* pagina = new QWidget;
        pagina->setObjectName(QStringLiteral("tab%1").arg(dt.id));
        auto* fila = new QHBoxLayout(pagina);
        fila->setContentsMargins(2, 2, 2, 0);
        fila->setSpacing(0);

        for (const RibbonComandos::DefGrupo& dg : dt.grupos) {
            auto grupo = std::make_unique<RibbonGrupo>();
            grupo->m_id = dg.id;
            grupo->m_caption = QString::fromUtf8(dg.caption);
            grupo->m_opcion = dg.opcion;
            // Moving the unique_ptr into its owning list later does not move the object, so this
            // plain pointer stays good.
            grupo->m_tab = tab.get();

            auto* marco = new QFrame;
            marco->setObjectName(QStringLiteral("grupoRibbon"));
            marco->setProperty("idGrupo", dg.id);
            auto* columna = new QVBoxLayout(marco);
            columna->setContentsMargins(4, 2, 4, 2);
            columna->setSpacing(1);
            auto* botones = new QHBoxLayout;
            botones->setSpacing(1);
            columna->addLayout(botones, 1);
            auto* titulo = new QLabel(grupo->m_caption);
            titulo->setObjectName(QStringLiteral("tituloGrupo"));
            titulo->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            columna->addWidget(titulo);

            for (const DefControl& d : dg.controles) {
                const QString caption = QString::fromUtf8(d.caption);
                RibbonControl* c = nuevoControl(d.id, caption, d.tipo, nullptr, grupo.get());
                grupo->m_controles.push_back(c);
                c->m_accion = new QAction(caption, this);
                // Only the button shows this two-line text; the action's text, and with it the
                // stored caption, keeps a single line.
                c->m_accion->setIconText(captionEnDosLineas(caption));
                if (m_iconos.contains(d.id))
                    c->m_accion->setIcon(m_iconos.value(d.id));
                QToolButton* boton = crearBoton(c);
                // The button follows its action's text, icon, enabled state and tick, which is why
                // RibbonControl only ever changes the action.
                boton->setDefaultAction(c->m_accion);
                if (d.tipo == TipoControl::BotonDividido || d.tipo == TipoControl::Popup) {
                    c->m_menu = new QMenu(caption, this);
                    boton->setMenu(c->m_menu);
                    // A popup opens its menu wherever it is pressed; a split button opens it from
                    // the arrow and sends its own command from the main part.
                    boton->setPopupMode(d.tipo == TipoControl::Popup ? QToolButton::InstantPopup
                                                                     : QToolButton::MenuButtonPopup);
                    agregarItems(c, &d.items);
                }
                // A popup has no command of its own, so its action is left unconnected.
                if (d.tipo != TipoControl::Popup) {
                    const int id = d.id;
                    connect(c->m_accion, &QAction::triggered, this, [this, id] { emit commandTriggered(id); });
                }
                botones->addWidget(boton);
            }
            fila->addWidget(marco);
            tab->m_grupos.push_back(grupo.get());
            m_gruposPropios.push_back(std::move(grupo));
        }
        // Takes up the spare width, so the groups stay together on the left.
        fila->addStretch(1);
        // A narrow window scrolls the groups instead of squeezing their captions.
        auto* desplazable = new QScrollArea;
        desplazable->setObjectName(QStringLiteral("tab%1").arg(dt.id));
        desplazable->setFrameShape(QFrame::NoFrame);
        desplazable->setWidgetResizable(true);
        desplazable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The page gives up its name to the scroll area, which is what the tab widget really
        // holds; the inner widgets share one common name.
        pagina->setObjectName(QStringLiteral("paginaRibbon"));
        desplazable->setWidget(pagina);
        m_pestanas->addTab(desplazable, tab->m_caption);
        m_tabs.push_back(tab.get());
        m_tabsPropios.push_back(std::move(tab));
    }

    // The display mode of this run is ticked.
    if (RibbonControl* c = control(RibbonComandos::kIdComputador))
        c->setMarcado(!m_opciones.tablet);
    // The two modes are opposites, so exactly one of them is asked to be ticked; a control not in
    // the catalogue is passed over.
    if (RibbonControl* c = control(RibbonComandos::kIdTablet))
        c->setMarcado(m_opciones.tablet);

    if (m_alturaFuente > 0)
        setAlturaFuente(m_alturaFuente);
    ajustarAltura();
}

void Ribbon::ajustarAltura()
{
    // Every tab shows its groups whole, with room for the scroll bar a
    // narrow window needs.
    int alto = 0;
    const QList<QScrollArea*> areas = m_pestanas->findChildren<QScrollArea*>();
    for (QScrollArea* a : areas)
        if (a->widget())
            alto = qMax(alto, a->widget()->sizeHint().height() + a->horizontalScrollBar()->sizeHint().height());
    // All tabs get the height of the tallest, so the ribbon does not jump when the tab changes:
    // pages of 90 and 104 pixels with a scroll bar of 14 give 118 for both.
    for (QScrollArea* a : areas)
        a->setFixedHeight(alto);
}

// The first match in order of creation: the row beside the tabs, then the application menu, then
// the tabs. An id used more than once needs controles; an unknown one gives null.
RibbonControl* Ribbon::control(int id) const
{
    for (const auto& c : m_controles)
        if (c->m_id == id)
            return c.get();
    return nullptr;
}

QList<RibbonControl*> Ribbon::controles(int id) const
{
    QList<RibbonControl*> lista;
    for (const auto& c : m_controles)
        if (c->m_id == id)
            lista.append(c.get());
    return lista;
}

QList<RibbonControl*> Ribbon::todosLosControles() const
{
    QList<RibbonControl*> lista;
    for (const auto& c : m_controles)
        lista.append(c.get());
    return lista;
}

void Ribbon::setEnabled(int id, bool habilitado)
{
    // Reaches every control with this id, so a command offered in several places changes in all of
    // them; an unknown id does nothing.
    for (RibbonControl* c : controles(id))
        c->setHabilitado(habilitado);
}

bool Ribbon::habilitado(int id) const
{
    // Looks at the first control with this id and its own state alone; RibbonControl::usable also
    // weighs the menus above it. An unknown id counts as disabled.
    const RibbonControl* c = control(id);
    return c && c->habilitado();
}

RibbonTab* Ribbon::tab(int id) const
{
    for (RibbonTab* t : m_tabs)
        if (t->m_id == id)
            return t;
    return nullptr;
}

// A list, because the same group id may stand in more than one tab.
QList<RibbonGrupo*> Ribbon::grupos(int id) const
{
    QList<RibbonGrupo*> lista;
    for (RibbonTab* t : m_tabs)
        for (RibbonGrupo* g : t->m_grupos)
            if (g->m_id == id)
                lista.append(g);
    return lista;
}

void Ribbon::setAlturaFuente(int pixeles)
{
    // Kept so that a rebuild can apply it again. Zero or less means the application's own font
    // size.
    m_alturaFuente = pixeles;
    QFont fuente = QApplication::font();
    if (pixeles > 0)
        fuente.setPixelSize(pixeles);
    setFont(fuente);
    // Menus are windows of their own and take no font from the ribbon.
    const QList<QMenu*> menus = findChildren<QMenu*>();
    for (QMenu* m : menus)
        m->setFont(fuente);
    // Comes last, because the new font changes the size hints from which the height is worked out.
    ajustarAltura();
}

void Ribbon::setEstiloBotonAplicacion(int estilo)
{
    m_estiloBotonAplicacion = estilo;
    actualizarBotonAplicacion();
}

void Ribbon::actualizarBotonAplicacion()
{
    m_botonAplicacion->setText(QStringLiteral("Archivo"));
    m_botonAplicacion->setProperty("estilo", m_estiloBotonAplicacion);
    if (m_estiloBotonAplicacion == 0) {
        m_botonAplicacion->setIcon(m_iconos.value(RibbonComandos::kIdBotonAplicacion));
        m_botonAplicacion->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    } else {
        m_botonAplicacion->setIcon(QIcon());
        m_botonAplicacion->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    // A style sheet rule that depends on a property is not applied again when the property
    // changes; taking the style off and putting it on makes the new value count.
    m_botonAplicacion->style()->unpolish(m_botonAplicacion);
    m_botonAplicacion->style()->polish(m_botonAplicacion);
}

void Ribbon::setArchivoReciente(const QString& ruta)
{
    m_opciones.archivoReciente = ruta;
    mostrarArchivoReciente();
}

void Ribbon::mostrarArchivoReciente()
{
    // Between vaciar and the making of the new menu there is no entry to update; the path stays in
    // the options, and crearMenuArchivo shows it.
    if (!m_accionReciente)
        return;
    const QString& ruta = m_opciones.archivoReciente;
    m_accionReciente->setText(QDir::toNativeSeparators(ruta));
    m_accionReciente->setVisible(!ruta.isEmpty());
    // Hidden together with the entry, so that no stray line is left in the menu when there is no
    // recent file.
    m_separadorReciente->setVisible(!ruta.isEmpty());
}

// Gives null when no control bears the mark. The menu belongs to the current build, so ask again
// after a rebuild.
QMenu* Ribbon::menuVentanas() const
{
    for (RibbonControl* c : m_filaPestanas)
        if (c->m_marcador == QLatin1String(RibbonComandos::kMarcadorVentanas))
            return c->m_menu;
    return nullptr;
}

void Ribbon::setTabActual(int idTab)
{
    // An unknown id leaves the current tab as it is.
    if (RibbonTab* t = tab(idTab))
        m_pestanas->setCurrentIndex(t->m_posicion);
}
