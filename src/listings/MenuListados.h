#pragma once

#include <QPoint>

class QListWidget;

namespace basListados {

// The saved-query listing wizard's right-click menu lives in the program's
// shared menu host, which sits above the listings; the wizard reaches it
// through this small interface and the host installs itself at start-up.
class IMenuListados {
public:
    virtual ~IMenuListados() = default;
    // Pops the menu of the saved listings (delete, properties) on `lista`.
    virtual void PopupListados(QListWidget* lista, const QPoint& global) = 0;
};

namespace MenuListados {
// nullptr removes it; with none installed the wizard pops no menu.
void Instalar(IMenuListados* menu);
IMenuListados* Instalado();
}  // namespace MenuListados

}  // namespace basListados
