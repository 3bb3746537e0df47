#pragma once

#include <QDialog>

class FechaMesCorto;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Datos Reproductor a Evaluar": the dates, main breed and intervals of a
// sire report. Aceptar checks them and writes the report parameters;
// Cancelar leaves the earlier ones. The caller reads bResponse.
class FrmReproductor : public QDialog {
    Q_OBJECT
public:
    explicit FrmReproductor(QWidget* parent = nullptr);

    FechaMesCorto* DPInicial = nullptr;
    FechaMesCorto* DPProyeccion = nullptr;
    QComboBox* cboRazaPrincipal = nullptr;
    QLineEdit* txtNumCol = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    bool bResponse = false;
    qint16 PasoProcedimiento = 0;

    void cargarCboRazas();
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    void reject() override;
};
