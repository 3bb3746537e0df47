#pragma once

#include "entry/VentanaGrupos.h"

#include <QDate>
#include <QPoint>
#include <QString>

#include <optional>

// The groups window's right-click menus live in the program's shared menu
// host, which sits above the entry; the window reaches them through this
// small interface and the host installs itself at start-up.
class IMenuGrupos {
public:
    virtual ~IMenuGrupos() = default;

    // The list item a menu was popped on, as its key and tag carry it: the
    // animal, the group, and the day the membership ended (none while open).
    struct ElementoMenu {
        qint32 animal = 0;
        qint32 grupo = 0;
        QDate salida;
    };

    // "mnuGruposGrupo" on the group list (no item), "mnuGruposAnimal" on an
    // animal, "mnuGrupoAnimalGrupo" on a member: pops it on `item` and runs
    // the entry chosen on `ventana`.
    virtual void PopupGrupos(const QString& nombre, const QPoint& global, IVentanaGrupos* ventana,
                             std::optional<ElementoMenu> item) = 0;
};

namespace MenuGrupos {
// nullptr removes it; with none installed the window pops no menu.
void Instalar(IMenuGrupos* menu);
IMenuGrupos* Instalado();
}  // namespace MenuGrupos
