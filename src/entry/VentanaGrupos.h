#pragma once

#include <QDate>

// What the group commands of the menu host need of the groups window that
// popped them: its date of movement and the reloads of its lists.
class IVentanaGrupos {
public:
    virtual ~IVentanaGrupos() = default;
    // "Fecha del movimiento": the day an animal leaves a group.
    virtual QDate FechaMovimiento() const = 0;
    virtual void CargarGrupos() = 0;
    // Makes the group the selected (and highlighted) one of the group list.
    virtual void SeleccionarGrupo(qint32 idGrupo) = 0;
    // The members of the selected group on the window's date.
    virtual void CargarAnimalesGrupo() = 0;
};
