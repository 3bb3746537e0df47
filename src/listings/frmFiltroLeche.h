#pragma once

#include "listings/pipeline/FiltroLeche.h"

#include <QWidget>

class CajaFecha;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace basListados {

// "Filtro Listado Leche": the invoice period, a buyer and conditions on the
// bonuses of the milk-market listing, which Aceptar runs and shows.
class frmFiltroLeche : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNombre = QStringLiteral("frmFiltroLeche");

    explicit frmFiltroLeche(QWidget* parent = nullptr);

    FiltroLeche::Criterios Criterios() const;
    QString validarForma() const;
    void cmdAceptar_Click();

    CajaFecha* dpFechaInicio = nullptr;
    CajaFecha* dpFechaFinal = nullptr;
    QComboBox* cboCliente = nullptr;
    QListWidget* lstBonificaciones = nullptr;
    QLineEdit* txtMayorQue = nullptr;
    QLineEdit* txtMenorQue = nullptr;
    QLineEdit* txtIgualA = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void IniciarObjetos();
    void CargarListaBonificaciones();
};

}  // namespace basListados
