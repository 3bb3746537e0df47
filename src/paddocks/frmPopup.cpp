#include "paddocks/frmPopup.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "core/db/DbError.h"
#include "core/ui/ImagenesArbol.h"
#include "paddocks/CatalogoEconomia.h"
#include "settings/ArbolEconomia.h"

#include <QAction>
#include <QApplication>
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
    for (;;) {
        try {
            paso();
            return;
        } catch (const db::Error& e) {
            if (ControlErrores::ManejoErrores(e.number, e.description, procedimiento, kModulo) != 4)
                return;
        }
    }
}

db::Connection& conexion()
{
    return *FarmHandles::database()->connection();
}

std::unique_ptr<frmPopup>& compartida()
{
    static std::unique_ptr<frmPopup> p;
    return p;
}

QTreeWidgetItem* buscar(QTreeWidget* arbol, const QString& clave)
{
    for (QTreeWidgetItemIterator it(arbol); *it; ++it)
        if ((*it)->data(0, MenuEconomia::kRolClave).toString() == clave)
            return *it;
    return nullptr;
}

std::optional<QString> pedirNombre(const QString& pregunta)
{
    const auto r = Dialogos::servicio().InputBox(pregunta, QStringLiteral("Adicionar"), QString());
    if (!r || r->trimmed().isEmpty())
        return std::nullopt;
    return r->trimmed();
}
}  // namespace

frmPopup::frmPopup(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPopup"));
    setWindowTitle(QStringLiteral("Form1"));

    QMenu* potrero = nuevoMenu(QStringLiteral("mnuPotrero"), QStringLiteral("Potrero"));
    entrada(potrero, QStringLiteral("mnuPoNuevo"), QStringLiteral("Nuevo Potrero"));
    entrada(potrero, QStringLiteral("mnuPoBorrar"), QStringLiteral("Borrar Potrero"));
    potrero->addSeparator();
    entrada(potrero, QStringLiteral("mnuFiltroPotrero"), QStringLiteral("Filtro Animales"));
    potrero->addSeparator();
    entrada(potrero, QStringLiteral("mnuPoPropiedades"), QStringLiteral("Ficha de Potrero"));

    QMenu* animal = nuevoMenu(QStringLiteral("mnuAnimal"), QStringLiteral("Animal"));
    entrada(animal, QStringLiteral("mnuAnPropiedades"), QStringLiteral("Ficha Animal"));
    entrada(animal, QStringLiteral("mnuAnNuevo"), QStringLiteral("Nuevo Animal"));
    entrada(animal, QStringLiteral("mnuAnSalidas"), QStringLiteral("Salida Animal"));
    entrada(animal, QStringLiteral("mnuAnSalud"), QStringLiteral("&Salud"));
    entrada(animal, QStringLiteral("mnuAnServicios"), QStringLiteral("Servicios"));
    entrada(animal, QStringLiteral("mnuAnListado"), QStringLiteral("Listado"));
    animal->addSeparator();
    entrada(animal, QStringLiteral("mnuTransferir"), QStringLiteral("Activar &Transferencia Animal"));

    // The economy tree: one sub-menu per kind of node.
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

    // The saved custom listings: the wizard runs the entry chosen.
    QMenu* listados = nuevoMenu(QStringLiteral("mnuLiPers"), QStringLiteral("Listados"));
    entrada(listados, QStringLiteral("mnuLiElimina"), QStringLiteral("Eliminar..."));
    entrada(listados, QStringLiteral("mnuLiPropiedades"), QStringLiteral("Propiedades..."));
}

frmPopup::~frmPopup()
{
    if (MenuEconomia::Instalado() == this)
        MenuEconomia::Instalar(nullptr);
    qDeleteAll(m_menus);
}

frmPopup& frmPopup::Instancia()
{
    auto& p = compartida();
    if (!p) {
        p = std::make_unique<frmPopup>();
        MenuEconomia::Instalar(p.get());
    }
    return *p;
}

void frmPopup::Liberar()
{
    compartida().reset();
}

QMenu* frmPopup::nuevoMenu(const QString& nombre, const QString& titulo)
{
    // Popups without a parent: the host itself is never shown.
    auto* m = new QMenu(titulo);
    m->setObjectName(nombre);
    m_menus.insert(nombre, m);
    return m;
}

QAction* frmPopup::entrada(QMenu* menu, const QString& nombre, const QString& texto)
{
    QAction* a = menu->addAction(texto);
    a->setObjectName(nombre);
    return a;
}

QMenu* frmPopup::menu(const QString& nombre) const
{
    return m_menus.value(nombre);
}

QString frmPopup::Popup(const QString& nombre, const QPoint& global, const QStringList& deshabilitadas)
{
    QMenu* m = menu(nombre);
    if (!m)
        return {};
    for (QAction* a : m->actions())
        if (!a->isSeparator())
            a->setEnabled(!deshabilitadas.contains(a->objectName()));
    QAction* elegida = m->exec(global);
    return elegida ? elegida->objectName() : QString();
}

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
    case Menu::Ninguno: return;
    }
    // The entries' commands run from their own triggers.
    Popup(nombre, global);
}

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
    QTreeWidget* arbol = arbolEconomia();
    if (!arbol)
        return;
    const auto nombre = pedirNombre(QStringLiteral("Escriba el nombre de la nueva actividad"));
    if (!nombre)
        return;
    trap(QStringLiteral("mnuNewActiv_Click"), [&] {
        const auto r = CatalogoEconomia::AgregarActividad(conexion(), *nombre);
        if (r.duplicada) {
            Dialogos::MsgBox(QStringLiteral("Esa actividad ya está registrada"), Dialogos::vbOKOnly, QStringLiteral("Error"));
            return;
        }
        // The new activity's types and concepts show when the tree is next built.
        auto* nodo = new QTreeWidgetItem(arbol, QStringList{*nombre});
        nodo->setData(0, MenuEconomia::kRolClave, ArbolEconomia::ClaveActividad(r.id));
        nodo->setData(0, MenuEconomia::kRolDesactivada, false);
        ImagenesArbol::Poner(nodo, ImagenesArbol::kVerdeCerrado, ImagenesArbol::kVerdeAbierto);
    });
}

void frmPopup::habilitar(bool habilitada, const QString& procedimiento)
{
    QTreeWidget* arbol = arbolEconomia();
    QTreeWidgetItem* nodo = arbol ? arbol->currentItem() : nullptr;
    const auto clave = nodo ? ArbolEconomia::Leer(nodo->data(0, MenuEconomia::kRolClave).toString()) : std::nullopt;
    if (!clave || clave->nivel != ArbolEconomia::Nivel::Actividad)
        return;
    trap(procedimiento, [&] {
        if (!CatalogoEconomia::HabilitarActividad(conexion(), clave->actividad, habilitada))
            return;
        nodo->setData(0, MenuEconomia::kRolDesactivada, !habilitada);
        ImagenesArbol::Poner(nodo, habilitada ? ImagenesArbol::kVerdeCerrado : ImagenesArbol::kGrisCerrado,
                             ImagenesArbol::kVerdeAbierto);
        if (habilitada) {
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
            Dialogos::MsgBox(QStringLiteral("Nombre duplicado"), Dialogos::vbOKOnly, QStringLiteral("Error"));
            return;
        }
    trap(QStringLiteral("mnuEconoAdd_Click"), [&] {
        CatalogoEconomia::AgregarRubro(conexion(), clave->actividad, clave->tipo, clave->concepto, *nombre);
        auto* item = new QTreeWidgetItem(concepto, QStringList{*nombre});
        item->setData(0, MenuEconomia::kRolClave,
                      ArbolEconomia::ClaveRubro(clave->actividad, clave->tipo, clave->concepto, *nombre));
        ImagenesArbol::Poner(item, ImagenesArbol::kVerdeCerrado);
    });
}

void frmPopup::mnuEconoDelete_Click()
{
    QTreeWidget* arbol = arbolEconomia();
    QTreeWidgetItem* item = arbol ? arbol->currentItem() : nullptr;
    const QString texto = item ? item->data(0, MenuEconomia::kRolClave).toString() : QString();
    const auto clave = ArbolEconomia::Leer(texto);
    if (!clave || clave->nivel != ArbolEconomia::Nivel::Rubro)
        return;
    trap(QStringLiteral("mnuEconoDelete_Click"), [&] {
        const auto r = CatalogoEconomia::EliminarRubro(conexion(), clave->actividad, clave->tipo, clave->concepto, clave->rubro);
        if (r == CatalogoEconomia::Eliminacion::Obligatorio || r == CatalogoEconomia::Eliminacion::ConTransacciones) {
            Dialogos::MsgBox(CatalogoEconomia::TextoEliminacion(r), Dialogos::vbOKOnly, QStringLiteral("Economia"));
            return;
        }
        if (r != CatalogoEconomia::Eliminacion::Eliminado)
            return;
        QTreeWidgetItem* padre = item->parent();
        if (padre && padre->childCount() == 1)
            padre->setExpanded(false);
        delete buscar(arbol, texto);
    });
}
