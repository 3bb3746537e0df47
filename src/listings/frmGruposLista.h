#pragma once

#include <QDialog>
#include <QList>

class QKeyEvent;
class QLabel;
class QListWidget;

namespace basListados {

// "Lista grupos": ticks the groups the listed animals go to. Aceptar needs
// at least one group; Cancelar (or closing) chooses none.
class frmGruposLista : public QDialog {
    Q_OBJECT
public:
    explicit frmGruposLista(QWidget* parent = nullptr);

    QLabel* lblTitulo = nullptr;
    QListWidget* lstGrupos = nullptr;
    int DialogResult = 0;  // 1 once accepted with groups ticked
    // The ticked groups, in list order.
    QList<qint32> ListaGrupos() const;

    void cmdAceptar_Click();

protected:
    // No default and no cancel button: Enter presses only a focused button
    // and Esc leaves the dialog open.
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace basListados
