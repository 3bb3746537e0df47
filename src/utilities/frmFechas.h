#pragma once

#include <QWidget>

class CajaFecha;
class QLineEdit;
class QPushButton;

// "Calculadora de Fechas": four small sums of dates computed at once by
// Calcular. A day-count box that is left holding no number is emptied.
class frmFechas : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNombre = QStringLiteral("frmFechas");

    explicit frmFechas(QWidget* parent = nullptr);

    void cmdCalcular_Click();

    CajaFecha* dpFecha = nullptr;
    QLineEdit* txtRestar = nullptr;
    QLineEdit* txtSumar = nullptr;
    CajaFecha* dpFechaAnt = nullptr;
    CajaFecha* dpFechaPos = nullptr;
    CajaFecha* dpFechaInicial = nullptr;
    CajaFecha* dpFechaFinal = nullptr;
    QLineEdit* txtDias = nullptr;
    CajaFecha* dpFechaServ = nullptr;
    QLineEdit* txtDiasGest = nullptr;
    CajaFecha* dpPartoEsp = nullptr;
    CajaFecha* dpPartoEsp2 = nullptr;
    QLineEdit* txtDiasGest2 = nullptr;
    CajaFecha* dpFechaServ2 = nullptr;
    QPushButton* cmdCalcular = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLineEdit* cuenta(const QString& nombre);
    CajaFecha* fecha(const QString& nombre);
};
