#pragma once

class QWidget;

// The tab "Dashboard" of "Parámetros generales" is built by the herd
// indicators' windows, an area above this one; the program installs it at
// start-up. Without it the tab says it is not available.
class IPaginaDashboard {
public:
    virtual ~IPaginaDashboard() = default;
    // The tab's page, a child of the parameters window `ventana`.
    virtual QWidget* Construir(QWidget* ventana) = 0;
    // Each time the tab is chosen: the lists filled again, nothing chosen.
    virtual void Alistar(QWidget* pagina) = 0;
};

namespace PaginaDashboard {
void Instalar(IPaginaDashboard* pagina);  // nullptr removes it
IPaginaDashboard* Instalada();
}  // namespace PaginaDashboard
