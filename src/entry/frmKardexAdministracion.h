#pragma once

#include <QWidget>

class QCheckBox;
class QPushButton;

// "Adminstración de parámetros de kádex": whether ledger movements ask for
// an in-system user (UsuarioKardex). A child window of the main window.
class frmKardexAdministracion : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNombreVentana = QStringLiteral("frmKardexAdministracion");
    explicit frmKardexAdministracion(QWidget* parent = nullptr);

    QCheckBox* chkSolicitarUsuario = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void Form_Load();
    void cmdAceptar_Click();
};
