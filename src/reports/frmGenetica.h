#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class CajaFecha;
class QLineEdit;
class QListWidget;
class QPushButton;
struct ParametrosInforme;

namespace db {
class Connection;
}

// "Datos Grados de Pureza" (each caller sets its own caption): the main
// breed, up to three secondary breeds, the number of purity intervals, the
// interval of the report and "Ver Filtro" of every report by breed purity.
// Aceptar checks the boxes and writes the report state; Cancelar changes
// nothing (Esc does not press it). The caller reads bResponse.
class frmGenetica : public QDialog {
    Q_OBJECT
public:
    frmGenetica(ParametrosInforme& estado, db::Connection& c, QWidget* parent = nullptr);

    static constexpr int kMaximoSecundarias = 3;
    static constexpr int kMaximoIntervalos = 11;
    static inline const QString kAvisoSecundarias =
        QStringLiteral("No puede seleccionar más de tres razas en ésta lista.");

    bool bResponse = false;

    QComboBox* cboRazaPrincipal = nullptr;
    QListWidget* lstRazaSec = nullptr;
    QLineEdit* txtNumCol = nullptr;
    CajaFecha* DPProyeccion = nullptr;
    CajaFecha* DPInicial = nullptr;
    QCheckBox* chkFiltro = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    // The error lines of the boxes, each ended by CR LF; empty when all is
    // valid. A bad number of intervals puts "11" in its box.
    QString ValidarCampos();
    void cmdAceptar_Click();
    void cmdCancelar_Click();

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void cargarRazas(bool principal);  // the main-breed box, else the secondary list
    void lstRazaSec_Click();

    ParametrosInforme& m_estado;
    db::Connection& m_conexion;
    bool m_corrigiendo = false;
};
