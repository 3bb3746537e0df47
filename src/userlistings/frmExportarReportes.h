#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace personalizado {

// "Exportar Reportes Personalizados": the saved reports ticked here are
// copied into the farm file chosen below.
class frmExportarReportes : public QDialog {
    Q_OBJECT
public:
    explicit frmExportarReportes(QWidget* parent = nullptr);

    QListWidget* lstReportes = nullptr;
    QLineEdit* txtRuta = nullptr;
    QPushButton* cmdExaminar = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

private:
    void aceptar();
};

// The ribbon's "Exportar Reportes".
void mnuExportarReporte_Click(QWidget* principal);

}  // namespace personalizado
