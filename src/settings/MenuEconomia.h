#pragma once

#include "settings/ArbolEconomia.h"

#include <QPoint>
#include <QString>
#include <Qt>

// The right-click menus of the economy tree live in the program's shared menu
// host; the parameters window reaches them through this small interface so
// that it needs nothing of the host. The host pops `menu` at `global`; its
// command acts on the tree node whose key is `clave` ("" for none) and
// reports through the window's tree afterwards.
class IMenuEconomia {
public:
    virtual ~IMenuEconomia() = default;
    virtual void Mostrar(ArbolEconomia::Menu menu, const QString& clave, const QPoint& global) = 0;
};

namespace MenuEconomia {
// What the tree's items carry, for the host's commands that change the tree
// in place: the node's key, and whether it is a disabled activity.
constexpr int kRolClave = Qt::UserRole + 1;
constexpr int kRolDesactivada = Qt::UserRole + 2;

// The host installs itself at start-up; nullptr removes it.
void Instalar(IMenuEconomia* menu);
IMenuEconomia* Instalado();
}  // namespace MenuEconomia
