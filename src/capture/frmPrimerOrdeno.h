#pragma once

#include "capture/PrimerOrdeno.h"

#include <QDialog>

class QComboBox;
class CajaFecha;
class QLineEdit;
class QPushButton;
class QWidget;

// "Primer Ordeño": the first milking of a ewe's lactation, its date and
// litres. The caller sets IDAnimal, strMicrochip and strFecha ("dd/mm/yyyy")
// before showing it modally and reads bolExito afterwards: true once the
// first milking was committed.
class frmPrimerOrdeno : public QDialog {
    Q_OBJECT
public:
    explicit frmPrimerOrdeno(QWidget* parent = nullptr);

    double IDAnimal = 0;
    QString strMicrochip;
    QString strFecha;
    bool bolExito = false;

    CajaFecha* dpFecha = nullptr;
    QComboBox* cboAnimal = nullptr;
    QLineEdit* txtMicrochip = nullptr;
    QLineEdit* txtLitros = nullptr;
    QPushButton* btnGrabar = nullptr;
    QPushButton* btnCancelar = nullptr;

    void Form_Load();
    bool ValidarDatos() const;
    void btnGrabar_Click();

    // The callers' sequence in one call: the dialog for the ewe, her chip and
    // the proposed date; true when a first milking was stored. Fits the
    // multi-event entry's first-milking hook.
    static bool Registrar(QWidget* parent, qint32 idAnimal, const QString& chip, const QDate& fecha);

protected:
    void showEvent(QShowEvent* e) override;

private:
    PrimerOrdeno::Datos datos() const;
    bool m_cargado = false;
};
