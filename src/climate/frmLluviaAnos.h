#pragma once

#include <QDialog>
#include <QList>

class QListWidget;

// "Años": which years of rain the chart compares. Filled afresh at each use
// from the years that have records.
class frmLluviaAnos : public QDialog {
    Q_OBJECT
public:
    static inline const QString kSinAno = QStringLiteral("Debe seleccionar un año de la lista");

    explicit frmLluviaAnos(QWidget* parent = nullptr);

    QListWidget* ListAnos = nullptr;
    // True only after "&Aceptar" with at least one year ticked.
    bool bAceptar = false;

    // The ticked years, in list order.
    QList<int> Marcados() const;

private:
    void cmdAceptar_Click();
};
