#pragma once

#include <QDialog>

class QTreeWidget;

// "Selección De Animales": the animals with at least one recorded entry, to
// choose for the traceability listing. m_bCancel is false only after
// "&Aceptar"; the chosen animals are the selected entries (key "k" + number).
class frmAnimalesTrazabilidad : public QDialog {
    Q_OBJECT
public:
    explicit frmAnimalesTrazabilidad(QWidget* parent = nullptr);

    bool m_bCancel = true;
    QTreeWidget* lvwAnimales() const { return m_lista; }
    // Numbers of the selected entries, in list order.
    QList<qint64> AnimalesSeleccionados() const;

private:
    QTreeWidget* m_lista = nullptr;
};
