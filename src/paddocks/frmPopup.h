#pragma once

#include "entry/MenuGrupos.h"
#include "listings/MenuListados.h"
#include "settings/MenuEconomia.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QWidget>

#include <optional>

class QAction;
class QListWidget;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

// The host of the program's right-click menus ("Form1", never shown). Each
// menu is built once, with its entries named as the commands know them;
// the window that pops a menu runs the entry chosen. The economy tree's
// menus run their commands here, on the parameters window's tree.
class frmPopup : public QWidget, public IMenuEconomia, public IMenuGrupos, public basListados::IMenuListados {
    Q_OBJECT
public:
    explicit frmPopup(QWidget* parent = nullptr);
    ~frmPopup() override;

    // The shared instance, installed as the menu host of the economy tree,
    // the groups window and the listing wizard.
    static frmPopup& Instancia();
    // Removes the shared instance (the end of the program).
    static void Liberar();

    // A menu by its name: "mnuPotrero", "mnuAnimal", "mnuNuevActiv",
    // "mnuDelete", "mnuAdd", "mnuEconActivate", "mnuEconDeactivate",
    // "mnuLiPers".
    QMenu* menu(const QString& nombre) const;
    // Pops `nombre` at `global` and answers the name of the entry chosen
    // ("" when none); `deshabilitadas` lists entries shown greyed out.
    QString Popup(const QString& nombre, const QPoint& global, const QStringList& deshabilitadas = {});

    // The list item a groups menu was popped on (IMenuGrupos::ElementoMenu).
    std::optional<ElementoMenu> itmX;

    // The groups window's menus: "mnuGruposGrupo" on its group list (no
    // item), "mnuGruposAnimal" on an animal, "mnuGrupoAnimalGrupo" on a
    // member. Pops it on `item` and runs the entry chosen on `ventana`.
    void PopupGrupos(const QString& nombre, const QPoint& global, IVentanaGrupos* ventana,
                     std::optional<ElementoMenu> item) override;
    // "Propiedades" of the farm menu: the farm window.
    void mnuGrPropiedades_Click();
    void mnuNuevoGrupo_Click();
    // "Ficha Animal" of either group menu; each reports under its own entry's name.
    void mnuGruposFichaAnimal_Click(const QString& procedimiento);
    void mnuAnimalSacarGrupo_Click();
    void mnuAnimaBorrarGrupo_Click();

    // The topics window's menus on its tree: topics keyed "T" + number,
    // annotations "A" + number, in kRolClaveTema. The node under `punto`
    // (viewport coordinates) is selected, then its menu popped: "Nuevo Tema"
    // on empty space, "OperacionesTema" on a topic, "Eliminar" on an
    // annotation. The commands change the tree in place.
    static constexpr int kRolClaveTema = Qt::UserRole;
    void PopupTemas(QTreeWidget* arbol, const QPoint& punto);
    void mnuTemaAdicionar_Click();
    void mnuAnotacionAdicionar_Click();
    void mnuAnotacionEliminar_Click();
    void mnuTemaEliminar_Click();

    // The saved-query listing wizard's menu on its list of saved listings
    // (popped only while one is selected): delete it, or show its properties.
    void PopupListados(QListWidget* lista, const QPoint& global) override;
    void mnuLiElimina_Click();
    void mnuLiPropiedades_Click();
    // The list of saved listings, or its one line when there is none.
    static void LLenarAnteriores(QListWidget* lista);
    static inline const QString kSinListados = QStringLiteral("(No hay listados personalizados)");

    // IMenuEconomia: the economy menu for the tree node `clave`.
    void Mostrar(ArbolEconomia::Menu menu, const QString& clave, const QPoint& global) override;

    // The economy commands, on the selected node of the parameters
    // window's tree.
    void mnuNewActiv_Click();
    void mnuEnableActivity_Click();
    void mnuDisableActivity_Click();
    void mnuEconoAdd_Click();
    void mnuEconoDelete_Click();

signals:
    // An entry whose command its popping window runs.
    void MenuPopUp(const QString& nombre);

private:
    void construirMenusPotreros();
    void construirMenusGrupos();
    void construirMenusTemas();
    void construirMenusEliminar();
    void construirMenusEconomia();
    QMenu* nuevoMenu(const QString& nombre, const QString& titulo);
    QAction* entrada(QMenu* menu, const QString& nombre, const QString& texto);
    void habilitar(bool habilitada, const QString& procedimiento);
    static QTreeWidget* arbolEconomia();

    QHash<QString, QMenu*> m_menus;
    IVentanaGrupos* m_ventanaGrupos = nullptr;  // the groups window while its menu is up
    QTreeWidget* m_arbolTemas = nullptr;        // the topics tree while its menu is up
    QListWidget* m_listaListados = nullptr;     // the saved listings while their menu is up
};
