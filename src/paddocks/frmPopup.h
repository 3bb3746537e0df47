#pragma once

#include "settings/MenuEconomia.h"

#include <QHash>
#include <QString>
#include <QWidget>

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

// The host of the program's right-click menus ("Form1", never shown). Each
// menu is built once, with its entries named as the commands know them;
// the window that pops a menu runs the entry chosen. The economy tree's
// menus run their commands here, on the parameters window's tree.
class frmPopup : public QWidget, public IMenuEconomia {
    Q_OBJECT
public:
    explicit frmPopup(QWidget* parent = nullptr);
    ~frmPopup() override;

    // The shared instance, installed as the economy tree's menu host.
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
    QMenu* nuevoMenu(const QString& nombre, const QString& titulo);
    QAction* entrada(QMenu* menu, const QString& nombre, const QString& texto);
    void habilitar(bool habilitada, const QString& procedimiento);
    static QTreeWidget* arbolEconomia();

    QHash<QString, QMenu*> m_menus;
};
