#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QKeyEvent;
class QPushButton;

// "Opciones Exportación Ilvo": what to produce of the ticked check-list rows.
// Opening it makes the desktop folder Ilvo; "Aceptar" runs the ticked choices
// in their fixed order (text files, workbooks, inventory listing, request
// listing) and tells them in one box.
class frmIlvoImprimir : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kNombre = "frmIlvoImprimir";

    explicit frmIlvoImprimir(QWidget* parent = nullptr);

    // One dialog at a time, modeless, over `principal`.
    static frmIlvoImprimir* Mostrar(QWidget* principal);

    QCheckBox* chkImpSolReg = nullptr;
    QCheckBox* chkImpInfInv = nullptr;
    QCheckBox* chkEnvioIlvo = nullptr;
    QCheckBox* chkExportarExcel = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void Aceptar();

protected:
    // No cancel button: Esc leaves the dialog open.
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString m_carpeta;
};
