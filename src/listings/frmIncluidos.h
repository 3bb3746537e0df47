#pragma once

#include "listings/pipeline/EstadoListado.h"

#include <QDialog>

class QListWidget;

namespace basListados {

// "Animales incluidos": picks the present animal, among those the criteria
// kept, whose history is listed. Aceptar or a double click chooses the
// selected animal into IDAnimalHistorial; Cancelar, Escape or closing the
// window cancel the run.
class frmIncluidos : public QDialog {
    Q_OBJECT
public:
    explicit frmIncluidos(EstadoListado& estado, QWidget* parent = nullptr);

    QListWidget* lstIncluidos = nullptr;
    bool bCancel = false;

    void cmdAceptar_Click();
    void reject() override;

private:
    EstadoListado& m_estado;
    bool m_elegido = false;
};

}  // namespace basListados
