#pragma once

#include <QDialog>

class QCheckBox;
class CajaFecha;
class QLineEdit;

namespace basListados::inline camino { struct EstadoListado; }

namespace basListados {

// "Parámetros Listado de Muestreo": the sampling data and the date of the
// sample-taking listing. Aceptar needs a sample type and who takes the
// samples; it stores the period (the date as projection and end, 1 January
// 1950 as start). Cancelar or closing cancels the run.
class frmParametrosMuestreo : public QDialog {
    Q_OBJECT
public:
    explicit frmParametrosMuestreo(EstadoListado& estado, QWidget* parent = nullptr);

    QLineEdit* txtTipoMuestra = nullptr;
    QLineEdit* txtPruebaRealizar = nullptr;
    QLineEdit* txtRealizoToma = nullptr;
    QLineEdit* txtDestino = nullptr;
    CajaFecha* Fecha3 = nullptr;
    QCheckBox* chkFiltro = nullptr;

    void cmdAceptar_Click();
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    EstadoListado& m_estado;
    bool m_aceptado = false;
};

}  // namespace basListados
