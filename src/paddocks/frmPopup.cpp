/*
 * Builds a set of named right-click menus, pops them for other windows and runs the commands wired
 * to their entries. A window calls Popup directly or goes through a wrapper such as PopupGrupos,
 * PopupTemas or PopupListados, which notes the window, tree or list the menu is for. The menu runs
 * modally, so a connected command finds that pointer still set, and the wrapper clears it once the
 * menu closes. The economy commands instead look up the visible parameters tree when they run.
 * Group, topic and economy writes go through trap on the farm connection, and the widget on screen
 * is then brought into line.
 */
#include "paddocks/frmPopup.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/basFunciones.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/ui/ImagenesArbol.h"
#include "core/ui/WindowManager.h"
#include "listings/custom/ListadoPersonalizado.h"
#include "listings/custom/ListadosGuardados.h"
#include "listings/frmPropListados.h"
#include "paddocks/CatalogoEconomia.h"
#include "paddocks/CatalogoTemas.h"
#include "paddocks/PendientesPotreros.h"
#include "paddocks/frmTransferencia.h"
#include "records/CGrupoAnimal.h"
#include "records/CListaGrupo.h"
#include "settings/ArbolEconomia.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QTreeWidget>

#include <memory>

namespace {
const QString kModulo = QStringLiteral("frmPopup");
const QColor kGris(0xAB, 0xAB, 0xAB);  // the application workspace colour

// Runs a step through the central handler under the command's name.
template <typename F>
void trap(const QString& procedimiento, F&& paso)
{
    AtraparErrores(procedimiento, kModulo, std::forward<F>(paso));
}

// Needs an open farm connection, since the pointer is dereferenced unchecked. The commands call it
// inside their trapped step, so the connection is fetched each time a command runs and none is
// kept here.
db::Connection& conexion()
{
    return *FarmHandles::farmConnection();
}

// Holds the one shared instance. Going through a unique_ptr rather than a plain static object lets
// Liberar destroy it at a chosen moment and lets Instancia build a new one later.
std::unique_ptr<frmPopup>& compartida()
{
    static std::unique_ptr<frmPopup> p;
    return p;
}

// Walks the whole tree, collapsed branches included, and answers the first node whose key matches
// exactly, or nullptr. The caller can pass that straight to delete, because deleting a null
// pointer does nothing.
QTreeWidgetItem* buscar(QTreeWidget* arbol, const QString& clave)
{
    for (QTreeWidgetItemIterator it(arbol); *it; ++it)
        if ((*it)->data(0, MenuEconomia::kRolClave).toString() == clave)
            return *it;
    return nullptr;
}

// Answers nullopt both for Cancel and for an empty text, so callers have one test for "stop here".
// The text is not trimmed: a name typed with spaces around it is passed on with them.
std::optional<QString> pedirNombre(const QString& pregunta)
{
    // The name as typed; only an empty answer (or Cancel) ends the command.
    const auto r = Dialogos::servicio().InputBox(pregunta, QStringLiteral("Adicionar"), QString());
    if (!r || r->isEmpty())
        return std::nullopt;
    return r;
}
}  // namespace

// Only builds the menus; it does not make this object the menu host. Instancia does that, so an
// instance constructed directly leaves the installed one in place.
frmPopup::frmPopup(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPopup"));
    setWindowTitle(QStringLiteral("Form1"));
    construirMenusPotreros();
    construirMenusGrupos();
    construirMenusTemas();
    construirMenusEliminar();
    construirMenusEconomia();
}

// The paddock workspace's menus: paddock and animal, and the farm's, the
// calving's and the transfer's.
void frmPopup::construirMenusPotreros()
{
    // None of the entries of this menu or of the animal menu is connected to a slot. Popup returns
    // the object name of the one chosen, so these names are what the popping window compares
    // against and must change together with it.
    QMenu* potrero = nuevoMenu(QStringLiteral("mnuPotrero"), QStringLiteral("Potrero"));
    entrada(potrero, QStringLiteral("mnuPoNuevo"), QStringLiteral("Nuevo Potrero"));
    entrada(potrero, QStringLiteral("mnuPoBorrar"), QStringLiteral("Borrar Potrero"));
    potrero->addSeparator();
    entrada(potrero, QStringLiteral("mnuFiltroPotrero"), QStringLiteral("Filtro Animales"));
    potrero->addSeparator();
    entrada(potrero, QStringLiteral("mnuPoPropiedades"), QStringLiteral("Ficha de Potrero"));

    QMenu* animal = nuevoMenu(QStringLiteral("mnuAnimal"), QStringLiteral("Animal"));
    entrada(animal, QStringLiteral("mnuAnNuevo"), QStringLiteral("Nuevo Animal"));
    // The entry exists under its name but stays out of sight. Popup changes only the enabled
    // state, so it does not bring the entry back.
    entrada(animal, QStringLiteral("mnuAnEliminar"), QStringLiteral("Eliminar Animal"))->setVisible(false);
    entrada(animal, QStringLiteral("mnuTransferir"), QStringLiteral("Activar &Transferencia Animal"));
    entrada(animal, QStringLiteral("mnuAnSalidas"), QStringLiteral("Salida Animal"));
    entrada(animal, QStringLiteral("mnuAnPropiedades"), QStringLiteral("Ficha Animal"));
    animal->addSeparator();
    entrada(animal, QStringLiteral("mnuAnSalud"), QStringLiteral("&Salud"));
    entrada(animal, QStringLiteral("mnuAnServicios"), QStringLiteral("Servicios"));
    animal->addSeparator();
    entrada(animal, QStringLiteral("mnuAnListado"), QStringLiteral("Listado Animales Potrero"));

    // Menus no window pops today, kept with their entries.
    connect(entrada(nuevoMenu(QStringLiteral("mnuGranja"), QStringLiteral("Granja")), QStringLiteral("mnuGrPropiedades"),
                    QStringLiteral("Propiedades")),
            &QAction::triggered, this, &frmPopup::mnuGrPropiedades_Click);
    entrada(nuevoMenu(QStringLiteral("mnuPArto"), QStringLiteral("Parto")), QStringLiteral("mnuPaEditar"), QStringLiteral("Editar..."));
    // The transfer window's own menu: undoing belongs to that window.
    connect(entrada(nuevoMenu(QStringLiteral("mnuTransferencia"), QStringLiteral("Transferencia")),
                    QStringLiteral("mnuDeshacerTrans"), QStringLiteral("Deshacer transferencia")),
            &QAction::triggered, this, [] {
                // Abierta is asked at the moment of the click, and the entry does nothing when it
                // answers no window.
                if (frmTransferencia* ventana = frmTransferencia::Abierta())
                    ventana->DeshacerTransferencia();
            });
}

// The groups window: one sub-menu per list.
void frmPopup::construirMenusGrupos()
{
    connect(entrada(nuevoMenu(QStringLiteral("mnuGruposGrupo"), QStringLiteral("Grupo")), QStringLiteral("mnuNuevoGrupo"),
                    QStringLiteral("Nuevo Grupo")),
            &QAction::triggered, this, &frmPopup::mnuNuevoGrupo_Click);
    connect(entrada(nuevoMenu(QStringLiteral("mnuGruposAnimal"), QStringLiteral("Animal")),
                    QStringLiteral("mnuGruposFichaAnimal"), QStringLiteral("Ficha Animal")),
            &QAction::triggered, this, [this] { mnuGruposFichaAnimal_Click(QStringLiteral("mnuGruposFichaAnimal_Click")); });
    // "Ficha Animal" appears here and in the menu above under two object names. Both lead to the
    // same method, which receives the name to report errors under, and PopupGrupos has to grey out
    // each name separately.
    QMenu* miembro = nuevoMenu(QStringLiteral("mnuGrupoAnimalGrupo"), QStringLiteral("Animal Grupo"));
    connect(entrada(miembro, QStringLiteral("mnuGruposAnimalFichaAnimal"), QStringLiteral("Ficha Animal")),
            &QAction::triggered, this,
            [this] { mnuGruposFichaAnimal_Click(QStringLiteral("mnuGruposAnimalFichaAnimal_Click")); });
    connect(entrada(miembro, QStringLiteral("mnuAnimalSacarGrupo"), QStringLiteral("Sacar de grupo")), &QAction::triggered,
            this, &frmPopup::mnuAnimalSacarGrupo_Click);
    connect(entrada(miembro, QStringLiteral("mnuAnimaBorrarGrupo"), QStringLiteral("Borrar de grupo")), &QAction::triggered,
            this, &frmPopup::mnuAnimaBorrarGrupo_Click);
}

// The topics window's and the saved-query listing wizard's menus.
void frmPopup::construirMenusTemas()
{
    // The topics window: one sub-menu per kind of node.
    connect(entrada(nuevoMenu(QStringLiteral("mnuTemaAdd"), QStringLiteral("Nuevo Tema")), QStringLiteral("mnuTemaAdicionar"),
                    QStringLiteral("Adicionar Tema")),
            &QAction::triggered, this, &frmPopup::mnuTemaAdicionar_Click);
    // These two commands act on the tree's current node, which PopupTemas sets to the clicked
    // topic before the menu opens.
    QMenu* tema = nuevoMenu(QStringLiteral("mnuTemaOperaciones"), QStringLiteral("OperacionesTema"));
    connect(entrada(tema, QStringLiteral("mnuTemaEliminar"), QStringLiteral("Eliminar Tema")), &QAction::triggered, this,
            &frmPopup::mnuTemaEliminar_Click);
    connect(entrada(tema, QStringLiteral("mnuAnotacionAdicionar"), QStringLiteral("Adicionar Anotación")), &QAction::triggered,
            this, &frmPopup::mnuAnotacionAdicionar_Click);
    connect(entrada(nuevoMenu(QStringLiteral("mnuAnotDel"), QStringLiteral("Eliminar")), QStringLiteral("mnuAnotacionEliminar"),
                    QStringLiteral("Eliminar Anotación")),
            &QAction::triggered, this, &frmPopup::mnuAnotacionEliminar_Click);

    // The saved-query listing wizard.
    QMenu* listados = nuevoMenu(QStringLiteral("mnuLiPers"), QStringLiteral("Listados"));
    connect(entrada(listados, QStringLiteral("mnuLiElimina"), QStringLiteral("Eliminar...")), &QAction::triggered, this,
            &frmPopup::mnuLiElimina_Click);
    connect(entrada(listados, QStringLiteral("mnuLiPropiedades"), QStringLiteral("Propiedades...")), &QAction::triggered, this,
            &frmPopup::mnuLiPropiedades_Click);
}

void frmPopup::construirMenusEliminar()
{
    // Saved analyses and user definitions: the popping window deletes its
    // own item; only the instance it holds tells it.
    const struct {
        // The object names are plain ASCII and are read as Latin-1; the titles carry accents and
        // must be read as UTF-8, or "Análisis" would show garbled.
        const char* menu;
        const char* titulo;
        const char* entrada;
    } eliminar[] = {{"mnuAnalisisNutricional", "Análisis Nutricional", "mnuEliminarAnalisisNutricional"},
                    {"mnuAnalisisMineral", "Análisis Mineral", "mnuEliminarAnalisisMineral"},
                    {"mnuAnalisisAforo", "Análisis Aforo", "mnuEliminarAnalisisAforo"},
                    {"mnuAnalisisCO2", "Análisis CO2", "mnuEliminarAnalisisCO2"},
                    {"mnuPersonalizado", "Personalizado", "mnuEliminarPersonalizado"}};
    for (const auto& e : eliminar) {
        const QString nombre = QString::fromLatin1(e.entrada);
        // The name is captured by value because the connection outlives this loop. A listener gets
        // MenuPopUp while the menu call is still running, before Popup returns the same name to
        // its caller.
        connect(entrada(nuevoMenu(QString::fromLatin1(e.menu), QString::fromUtf8(e.titulo)), nombre, QStringLiteral("Eliminar")),
                &QAction::triggered, this, [this, nombre] { emit MenuPopUp(nombre); });
    }
}

// The economy tree: one sub-menu per kind of node.
void frmPopup::construirMenusEconomia()
{
    connect(entrada(nuevoMenu(QStringLiteral("mnuNuevActiv"), QStringLiteral("Nueva actividad")), QStringLiteral("mnuNewActiv"),
                    QStringLiteral("Adicionar actividad")),
            &QAction::triggered, this, &frmPopup::mnuNewActiv_Click);
    connect(entrada(nuevoMenu(QStringLiteral("mnuDelete"), QStringLiteral("Eliminar")), QStringLiteral("mnuEconoDelete"),
                    QStringLiteral("Eliminar rubro")),
            &QAction::triggered, this, &frmPopup::mnuEconoDelete_Click);
    connect(entrada(nuevoMenu(QStringLiteral("mnuAdd"), QStringLiteral("Adicionar")), QStringLiteral("mnuEconoAdd"),
                    QStringLiteral("Adicionar rubro")),
            &QAction::triggered, this, &frmPopup::mnuEconoAdd_Click);
    connect(entrada(nuevoMenu(QStringLiteral("mnuEconActivate"), QStringLiteral("Activar Actividad")),
                    QStringLiteral("mnuEnableActivity"), QStringLiteral("Habilitar Actividad")),
            &QAction::triggered, this, &frmPopup::mnuEnableActivity_Click);
    connect(entrada(nuevoMenu(QStringLiteral("mnuEconDeactivate"), QStringLiteral("Desactivar Actividad")),
                    QStringLiteral("mnuDisableActivity"), QStringLiteral("Deshabilitar Actividad")),
            &QAction::triggered, this, &frmPopup::mnuDisableActivity_Click);
}

// Each host registration is withdrawn only if it still points to this object, so destroying
// another instance does not uninstall the shared one, and no registration is left pointing at a
// destroyed host.
frmPopup::~frmPopup()
{
    if (MenuEconomia::Instalado() == this)
        MenuEconomia::Instalar(nullptr);
    if (MenuGrupos::Instalado() == this)
        MenuGrupos::Instalar(nullptr);
    if (basListados::MenuListados::Instalado() == this)
        basListados::MenuListados::Instalar(nullptr);
    // The menus have no parent widget, so nothing else deletes them. Their actions belong to the
    // menus and go with them.
    qDeleteAll(m_menus);
}

// Builds the instance on first use and registers it with the three menu interfaces in the same
// step; later calls only return it. As it is a widget, the first call must come after the
// QApplication exists.
frmPopup& frmPopup::Instancia()
{
    auto& p = compartida();
    if (!p) {
        p = std::make_unique<frmPopup>();
        MenuEconomia::Instalar(p.get());
        MenuGrupos::Instalar(p.get());
        basListados::MenuListados::Instalar(p.get());
    }
    return *p;
}

// Destroying the instance also unregisters it through the destructor. Call it while the
// QApplication is still alive: otherwise the static holder would destroy widgets after it. With no
// instance it does nothing, and a later Instancia call builds a fresh one.
void frmPopup::Liberar()
{
    compartida().reset();
}

// Names must be unique. Inserting a second menu under the same name replaces the pointer in
// m_menus, and the first menu would then no longer be found by menu nor deleted by the destructor.
QMenu* frmPopup::nuevoMenu(const QString& nombre, const QString& titulo)
{
    // Popups without a parent: the host itself is never shown.
    auto* m = new QMenu(titulo);
    m->setObjectName(nombre);
    m_menus.insert(nombre, m);
    return m;
}

// The menu owns the action. The object name set here is the entry's identity everywhere else:
// Popup matches it against the disabled list and returns it as the choice.
QAction* frmPopup::entrada(QMenu* menu, const QString& nombre, const QString& texto)
{
    QAction* a = menu->addAction(texto);
    a->setObjectName(nombre);
    return a;
}

// An unknown name gives nullptr, the default value of the hash, and adds nothing to it.
QMenu* frmPopup::menu(const QString& nombre) const
{
    return m_menus.value(nombre);
}

// Blocks until the menu closes. An unknown menu name and a menu dismissed without a choice both
// give an empty string, so the caller cannot tell them apart by the result.
QString frmPopup::Popup(const QString& nombre, const QPoint& global, const QStringList& deshabilitadas)
{
    QMenu* m = menu(nombre);
    if (!m)
        return {};
    // The enabled state is set afresh on every pop, because the menus are reused. After a pop with
    // "mnuGruposFichaAnimal" disabled, the next one with an empty list turns it on again.
    for (QAction* a : m->actions())
        if (!a->isSeparator())
            a->setEnabled(!deshabilitadas.contains(a->objectName()));
    // The triggered signal of the chosen entry fires before exec returns. The wrappers depend on
    // this order when they set a pointer before Popup and clear it after.
    QAction* elegida = m->exec(global);
    return elegida ? elegida->objectName() : QString();
}

// Translates the kind of economy menu into a menu name. The node key is not used: the commands
// read the tree's current item, so the clicked node must already be current when this is called.
void frmPopup::Mostrar(ArbolEconomia::Menu menu, const QString&, const QPoint& global)
{
    using Menu = ArbolEconomia::Menu;
    QString nombre;
    switch (menu) {
    case Menu::NuevaActividad: nombre = QStringLiteral("mnuNuevActiv"); break;
    case Menu::EliminarRubro: nombre = QStringLiteral("mnuDelete"); break;
    case Menu::AgregarRubro: nombre = QStringLiteral("mnuAdd"); break;
    case Menu::HabilitarActividad: nombre = QStringLiteral("mnuEconActivate"); break;
    case Menu::DeshabilitarActividad: nombre = QStringLiteral("mnuEconDeactivate"); break;
    // No menu applies to the node, so nothing is popped.
    case Menu::Ninguno: return;
    }
    // The entries' commands run from their own triggers.
    Popup(nombre, global);
}

// Takes the first visible top-level window that has a tree named "tvwEconomia" among its
// descendants, and nullptr when there is none. The lookup depends on that object name, and the
// commands that call it end quietly on nullptr.
QTreeWidget* frmPopup::arbolEconomia()
{
    // The parameters window is modal and one at a time: its tree is the
    // one a shown window holds.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            if (auto* arbol = w->findChild<QTreeWidget*>(QStringLiteral("tvwEconomia")))
                return arbol;
    return nullptr;
}

void frmPopup::mnuNewActiv_Click()
{
    // The tree is looked up before the question is asked, so the user is not asked for a name that
    // would have nowhere to go.
    QTreeWidget* arbol = arbolEconomia();
    if (!arbol)
        return;
    const auto nombre = pedirNombre(QStringLiteral("Escriba el nombre de la nueva actividad"));
    if (!nombre)
        return;
    trap(QStringLiteral("mnuNewActiv_Click"), [&] {
        const auto r = CatalogoEconomia::AgregarActividad(conexion(), *nombre);
        // A duplicate is reported and the step ends before any node is made, so the tree keeps a
        // single node for that activity.
        if (r.duplicada) {
            Dialogos::MsgBox(QStringLiteral("Esa actividad ya está registrada"), Dialogos::vbOKOnly, QStringLiteral("Error"));
            return;
        }
        // The new activity's types and concepts show when the tree is next built.
        auto* nodo = new QTreeWidgetItem(arbol, QStringList{*nombre});
        // The key is built from the id the catalogue returned, which is what lets habilitar
        // recognise this node later in the same session.
        nodo->setData(0, MenuEconomia::kRolClave, ArbolEconomia::ClaveActividad(r.id));
        nodo->setData(0, MenuEconomia::kRolDesactivada, false);
        ImagenesArbol::Poner(nodo, ImagenesArbol::kVerdeCerrado, ImagenesArbol::kVerdeAbierto);
    });
}

// Common body of the enable and disable commands. It acts only when the current node's key reads
// as an activity; on a type, concept or item, or with no node, it returns without a message.
void frmPopup::habilitar(bool habilitada, const QString& procedimiento)
{
    QTreeWidget* arbol = arbolEconomia();
    QTreeWidgetItem* nodo = arbol ? arbol->currentItem() : nullptr;
    const auto clave = nodo ? ArbolEconomia::Leer(nodo->data(0, MenuEconomia::kRolClave).toString()) : std::nullopt;
    if (!clave || clave->nivel != ArbolEconomia::Nivel::Actividad)
        return;
    trap(procedimiento, [&] {
        // The node is repainted only after the catalogue reports success, so on a false result its
        // flag, icon and colour stay as they were.
        if (!CatalogoEconomia::HabilitarActividad(conexion(), clave->actividad, habilitada))
            return;
        // The role stores the opposite of the parameter: enabling, with habilitada true, stores
        // false.
        nodo->setData(0, MenuEconomia::kRolDesactivada, !habilitada);
        // Only the closed icon tells the two states apart; the open icon is green in both. A
        // disabled node is also collapsed below, which makes the grey one show.
        ImagenesArbol::Poner(nodo, habilitada ? ImagenesArbol::kVerdeCerrado : ImagenesArbol::kGrisCerrado,
                             ImagenesArbol::kVerdeAbierto);
        if (habilitada) {
            // An empty QVariant removes the colour set on disabling, so the text goes back to the
            // tree's own colour instead of a fixed one.
            nodo->setData(0, Qt::ForegroundRole, QVariant());
        } else {
            nodo->setForeground(0, kGris);
            nodo->setExpanded(false);
        }
    });
}

void frmPopup::mnuEnableActivity_Click()
{
    habilitar(true, QStringLiteral("mnuEnableActivity_Click"));
}

void frmPopup::mnuDisableActivity_Click()
{
    habilitar(false, QStringLiteral("mnuDisableActivity_Click"));
}

// Adds an item under the selected concept; any other kind of node ends the command. The parsed key
// supplies the activity, type and concept numbers the catalogue needs.
void frmPopup::mnuEconoAdd_Click()
{
    QTreeWidget* arbol = arbolEconomia();
    QTreeWidgetItem* concepto = arbol ? arbol->currentItem() : nullptr;
    const auto clave = concepto ? ArbolEconomia::Leer(concepto->data(0, MenuEconomia::kRolClave).toString()) : std::nullopt;
    if (!clave || clave->nivel != ArbolEconomia::Nivel::Concepto)
        return;
    const auto nombre = pedirNombre(QStringLiteral("Escriba el nombre del nuevo item"));
    if (!nombre)
        return;
    // Items under one concept differ by their exact text, as the keys do.
    for (int i = 0; i < concepto->childCount(); ++i)
        if (concepto->child(i)->text(0) == *nombre) {
            // The comparison respects case, so with "Sal" already present a second "Sal" stops
            // here, while "sal" is accepted as another item.
            Dialogos::MsgBox(QStringLiteral("Nombre duplicado"), Dialogos::vbOKOnly, QStringLiteral("Error"));
            return;
        }
    trap(QStringLiteral("mnuEconoAdd_Click"), [&] {
        CatalogoEconomia::AgregarRubro(conexion(), clave->actividad, clave->tipo, clave->concepto, *nombre);
        auto* item = new QTreeWidgetItem(concepto, QStringList{*nombre});
        // An item's key contains its name instead of an id of its own. Two equal names under one
        // concept would therefore share a key, and buscar would find only the first, which is why
        // duplicates are refused above.
        item->setData(0, MenuEconomia::kRolClave,
                      ArbolEconomia::ClaveRubro(clave->actividad, clave->tipo, clave->concepto, *nombre));
        ImagenesArbol::Poner(item, ImagenesArbol::kVerdeCerrado);
    });
}

// Deletes the selected item from the catalogue first and from the tree second. If the catalogue
// call throws, the tree lines are not reached and the node stays.
void frmPopup::mnuEconoDelete_Click()
{
    QTreeWidget* arbol = arbolEconomia();
    QTreeWidgetItem* item = arbol ? arbol->currentItem() : nullptr;
    // The key is kept as text because it serves twice: parsed to address the item in the
    // catalogue, and whole to find the node again afterwards.
    const QString texto = item ? item->data(0, MenuEconomia::kRolClave).toString() : QString();
    const auto clave = ArbolEconomia::Leer(texto);
    if (!clave || clave->nivel != ArbolEconomia::Nivel::Rubro)
        return;
    trap(QStringLiteral("mnuEconoDelete_Click"), [&] {
        const auto r = CatalogoEconomia::EliminarRubro(conexion(), clave->actividad, clave->tipo, clave->concepto, clave->rubro);
        // These two results are refusals with a text to show. Any other result except Eliminado
        // leaves the command below without a message and with the node in place.
        if (r == CatalogoEconomia::Eliminacion::Obligatorio || r == CatalogoEconomia::Eliminacion::ConTransacciones) {
            Dialogos::MsgBox(CatalogoEconomia::TextoEliminacion(r), Dialogos::vbOKOnly, QStringLiteral("Economia"));
            return;
        }
        if (r != CatalogoEconomia::Eliminacion::Eliminado)
            return;
        QTreeWidgetItem* padre = item->parent();
        // The node is still attached at this point, so a count of 1 means it is the last child.
        // The parent is collapsed before it becomes empty.
        if (padre && padre->childCount() == 1)
            padre->setExpanded(false);
        // Deleting a tree item also detaches it from its tree, so no separate removal is needed.
        delete buscar(arbol, texto);
    });
}

void frmPopup::PopupGrupos(const QString& nombre, const QPoint& global, IVentanaGrupos* ventana,
                           std::optional<ElementoMenu> item)
{
    // Unlike the window pointer, the item stays stored after the menu closes, until the next call
    // replaces it. An empty optional is stored too, so an item from an earlier menu is not acted
    // on by mistake.
    itmX = item;
    m_ventanaGrupos = ventana;
    // The member entries need a member; "Ficha Animal" an animal.
    QStringList apagadas;
    // The names are listed without regard to which menu is popped; those absent from it have no
    // effect. "Nuevo Grupo" is not among them, so it stays available on a group list with no item.
    if (!item || item->animal <= 0)
        apagadas << QStringLiteral("mnuGruposFichaAnimal") << QStringLiteral("mnuGruposAnimalFichaAnimal")
                 << QStringLiteral("mnuAnimalSacarGrupo") << QStringLiteral("mnuAnimaBorrarGrupo");
    Popup(nombre, global, apagadas);
    // The window may close later, so its pointer is not kept beyond the menu. The commands have
    // already run by now.
    m_ventanaGrupos = nullptr;
}

void frmPopup::mnuNuevoGrupo_Click()
{
    IVentanaGrupos* ventana = m_ventanaGrupos;
    const auto r = Dialogos::servicio().InputBox(QStringLiteral("Introduzca el nombre del grupo"), QString(), QString());
    if (!r || r->isEmpty())
        return;
    // Zero stands for "nothing created": if Crear throws, the assignment never happens and the
    // test below leaves the window as it is.
    qint32 id = 0;
    trap(QStringLiteral("mnuNuevoGrupo_Click"), [&] { id = CListaGrupo::Crear(conexion(), *r, CListaGrupo::Nombre::ComoSeEscribio); });
    if (id == 0 || !ventana)
        return;
    // The order matters: the groups are reloaded so that the new id can be selected, and the
    // animals are loaded last, for the group now selected.
    ventana->CargarGrupos();
    ventana->SeleccionarGrupo(id);
    ventana->CargarAnimalesGrupo();
}

void frmPopup::mnuGruposFichaAnimal_Click(const QString& procedimiento)
{
    if (!itmX || itmX->animal <= 0)
        return;
    // Works on a copy, since itmX is public and is overwritten by the next PopupGrupos.
    const qint32 animal = itmX->animal;
    trap(procedimiento, [&] { basFunciones::CargarFichaAnimal(QString::number(animal)); });
}

// Takes the animal out of the group as of a date. It needs both a positive animal and a positive
// group, whereas the menu greys the entry on the animal alone, so the group is checked here.
void frmPopup::mnuAnimalSacarGrupo_Click()
{
    if (!itmX || itmX->animal <= 0 || itmX->grupo <= 0)
        return;
    // A valid exit date means the animal has already left this group. The command tells the user
    // the date and stops, so that exit is not recorded a second time.
    if (itmX->salida.isValid()) {
        Dialogos::MsgBox(QStringLiteral("Esta acción no puede realizarse ya que el animal salió del grupo el día ")
                             + itmX->salida.toString(QStringLiteral("yyyy-MM-dd")),
                         Dialogos::vbOKOnly);
        return;
    }
    IVentanaGrupos* ventana = m_ventanaGrupos;
    // The date comes from the groups window when there is one; without a window the movement is
    // dated today.
    const QDate dia = ventana ? ventana->FechaMovimiento() : Reloj::Hoy();
    const ElementoMenu item = *itmX;
    trap(QStringLiteral("mnuAnimalSacarGrupo_Click"),
         [&] { CGrupoAnimal::SacarDeGrupo(conexion(), item.animal, item.grupo, dia); });
    // The refresh does not look at the outcome of the step: the list is simply read again.
    if (ventana)
        ventana->CargarAnimalesGrupo();
}

// Removes the membership itself instead of dating its end. It therefore takes no date and does not
// look at the exit date, so a member that has already left can be removed too.
void frmPopup::mnuAnimaBorrarGrupo_Click()
{
    if (!itmX || itmX->animal <= 0 || itmX->grupo <= 0)
        return;
    IVentanaGrupos* ventana = m_ventanaGrupos;
    const ElementoMenu item = *itmX;
    trap(QStringLiteral("mnuAnimaBorrarGrupo_Click"), [&] { CGrupoAnimal::BorrarDeGrupo(conexion(), item.animal, item.grupo); });
    if (ventana)
        ventana->CargarAnimalesGrupo();
}

// ---- The topics window ----------------------------------------------------------------------

namespace {
// The counterpart of buscar for the topics tree, which keeps its keys under kRolClaveTema.
QTreeWidgetItem* nodoTema(QTreeWidget* arbol, const QString& clave)
{
    for (QTreeWidgetItemIterator it(arbol); *it; ++it)
        if ((*it)->data(0, frmPopup::kRolClaveTema).toString() == clave)
            return *it;
    return nullptr;
}

// The number of a node's key: every digit after its letter.
qint32 numeroDe(const QString& clave)
{
    // "T12" gives 12, and "A12" gives 12 as well, so callers must check the letter first to know
    // which kind of number they hold. A rest that is not a number gives 0.
    return clave.mid(1).toInt();
}
}  // namespace

// Chooses the menu from what lies under the point: nothing, a key starting with T, or one starting
// with A. A node with any other key pops no menu and leaves the selection alone.
void frmPopup::PopupTemas(QTreeWidget* arbol, const QPoint& punto)
{
    QTreeWidgetItem* nodo = arbol->itemAt(punto);
    const QString clave = nodo ? nodo->data(0, kRolClaveTema).toString() : QString();
    QString nombre;
    if (!nodo)
        nombre = QStringLiteral("mnuTemaAdd");
    else if (clave.startsWith(u'T'))
        nombre = QStringLiteral("mnuTemaOperaciones");
    else if (clave.startsWith(u'A'))
        nombre = QStringLiteral("mnuAnotDel");
    else
        return;
    // The commands act on the tree's current item, and a right click need not have made this node
    // current, so it is selected before the menu opens.
    if (nodo)
        arbol->setCurrentItem(nodo);
    m_arbolTemas = arbol;
    // The point is relative to the viewport, the area inside the frame and below any header.
    // Mapping it from the tree widget itself would place the menu off the click.
    Popup(nombre, arbol->viewport()->mapToGlobal(punto));
    m_arbolTemas = nullptr;
}

// Adds a topic at the top level, whatever node is current. Outside PopupTemas the tree pointer is
// null and the command does nothing.
void frmPopup::mnuTemaAdicionar_Click()
{
    QTreeWidget* arbol = m_arbolTemas;
    if (!arbol)
        return;
    const auto nombre = pedirNombre(QStringLiteral("Escriba el nombre del nuevo tema."));
    if (!nombre)
        return;
    trap(QStringLiteral("mnuTemaAdicionar_Click"), [&] {
        const auto r = CatalogoTemas::AgregarTema(conexion(), *nombre);
        if (r.duplicado) {
            Dialogos::MsgBox(QStringLiteral("El nombre digitado ya está registrado"), Dialogos::vbOKOnly, QStringLiteral("Error"));
            return;
        }
        auto* n = new QTreeWidgetItem(arbol, QStringList{*nombre});
        // An id of 7 becomes "T7", the form PopupTemas tests by its first letter and numeroDe
        // turns back into 7.
        n->setData(0, kRolClaveTema, QStringLiteral("T%1").arg(r.id));
        ImagenesArbol::Poner(n, QStringLiteral("CarpetaCerrada"), QStringLiteral("CarpetaAbierta"));
    });
}

// Adds an annotation to the current topic. The new node hangs from that topic's node, and the
// topic's number, read from its key, goes to the catalogue.
void frmPopup::mnuAnotacionAdicionar_Click()
{
    QTreeWidget* arbol = m_arbolTemas;
    QTreeWidgetItem* tema = arbol ? arbol->currentItem() : nullptr;
    const QString clave = tema ? tema->data(0, kRolClaveTema).toString() : QString();
    if (!clave.startsWith(u'T'))
        return;
    const auto nombre = pedirNombre(QStringLiteral("Escriba el nombre de la nueva anotación."));
    if (!nombre)
        return;
    trap(QStringLiteral("mnuAnotacionAdicionar_Click"), [&] {
        const auto r = CatalogoTemas::AgregarAnotacion(conexion(), numeroDe(clave), *nombre);
        if (r.duplicado) {
            Dialogos::MsgBox(QStringLiteral("El nombre digitado ya está registrado"), Dialogos::vbOKOnly, QStringLiteral("Error"));
            return;
        }
        auto* n = new QTreeWidgetItem(tema, QStringList{*nombre});
        // Topics and annotations may have the same number; the letter keeps their keys apart, so
        // nodoTema cannot take "T3" for "A3".
        n->setData(0, kRolClaveTema, QStringLiteral("A%1").arg(r.id));
        ImagenesArbol::Poner(n, QStringLiteral("Anotacion"));
    });
}

void frmPopup::mnuAnotacionEliminar_Click()
{
    QTreeWidget* arbol = m_arbolTemas;
    QTreeWidgetItem* nodo = arbol ? arbol->currentItem() : nullptr;
    const QString clave = nodo ? nodo->data(0, kRolClaveTema).toString() : QString();
    if (!clave.startsWith(u'A'))
        return;
    // Only an explicit OK goes on; any other answer leaves the catalogue and the tree untouched.
    if (Dialogos::MsgBox(QStringLiteral("Está seguro de que desea eliminar la anotación?"), Dialogos::vbOKCancel, QString())
        != Dialogos::vbOK)
        return;
    trap(QStringLiteral("mnuAnotacionEliminar_Click"), [&] {
        CatalogoTemas::EliminarAnotacion(conexion(), numeroDe(clave));
        // The node goes only after the catalogue call has returned, so if that call throws, the
        // annotation stays visible.
        delete nodoTema(arbol, clave);
    });
}

void frmPopup::mnuTemaEliminar_Click()
{
    QTreeWidget* arbol = m_arbolTemas;
    QTreeWidgetItem* nodo = arbol ? arbol->currentItem() : nullptr;
    const QString clave = nodo ? nodo->data(0, kRolClaveTema).toString() : QString();
    if (!clave.startsWith(u'T'))
        return;
    if (Dialogos::MsgBox(QStringLiteral("Todas las anotaciones asociadas al tema se eliminarán. Está seguro de que desea "
                                        "eliminar el tema?"),
                         Dialogos::vbOKCancel, QString())
        != Dialogos::vbOK)
        return;
    trap(QStringLiteral("mnuTemaEliminar_Click"), [&] {
        CatalogoTemas::EliminarTema(conexion(), numeroDe(clave));
        // Deleting the topic's node deletes its child nodes too, so its annotations leave the tree
        // without a loop.
        delete nodoTema(arbol, clave);
    });
}

// ---- The saved-query listing wizard -----------------------------------------------------------

void frmPopup::LLenarAnteriores(QListWidget* lista)
{
    // The wizard's own filling: a stored-query read that fails is the
    // handler's, never an end of the program from the menu's event.
    lista->clear();
    lista->addItems(basListados::ListadosAnteriores());
}

// Pops the menu only on a real, selected listing. A list can have a current row that is not
// selected, and the line shown when there are no listings is also a row, recognised by its text.
void frmPopup::PopupListados(QListWidget* lista, const QPoint& global)
{
    QListWidgetItem* i = lista->currentItem();
    if (!i || !i->isSelected() || i->text() == kSinListados)
        return;
    m_listaListados = lista;
    Popup(QStringLiteral("mnuLiPers"), global);
    m_listaListados = nullptr;
}

void frmPopup::mnuLiElimina_Click()
{
    QListWidget* lista = m_listaListados;
    QListWidgetItem* i = lista ? lista->currentItem() : nullptr;
    if (!i)
        return;
    // The name is copied because the refill at the end clears the list and destroys the item it
    // came from.
    const QString nombre = i->text();
    if (Dialogos::MsgBox(QStringLiteral("Está seguro de que desea eliminar\r\nel listado personalizado:\r\n          \"%1\"").arg(nombre),
                         Dialogos::vbOKCancel | Dialogos::vbQuestion, QStringLiteral("Eliminar listado"))
        != Dialogos::vbOK)
        return;
    // Going on past a failed delete still fills the list again; leaving ends
    // the command there.
    if (!basListados::EliminarListado(nombre).siguio())
        return;
    LLenarAnteriores(lista);
}

void frmPopup::mnuLiPropiedades_Click()
{
    QListWidget* lista = m_listaListados;
    QListWidgetItem* i = lista ? lista->currentItem() : nullptr;
    if (!i)
        return;
    // The name on the row identifies the listing. The wizard's window is the dialog's parent, so
    // the dialog stays on top of it; being a local object, it is destroyed when exec returns and
    // the command ends.
    basListados::frmPropListados propiedades(i->text(), lista->window());
    propiedades.exec();
}

void frmPopup::mnuGrPropiedades_Click()
{
    // The farm window is asked for by name, so this class does not depend on that window's type.
    trap(QStringLiteral("mnuGrPropiedades_Click"), [] { WindowManager::instancia().mostrar(QStringLiteral("frmGranja")); });
}
