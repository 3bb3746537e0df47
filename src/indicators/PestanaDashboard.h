#pragma once

#include "settings/PaginaDashboard.h"

#include <QPointer>
#include <QWidget>

class DataGrid;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
#include "indicators/frmSeleccionGenerica.h"

// The tab "Dashboard" of "Parámetros generales": one indicator's chart
// (theme, limits, suffix, switches) and its colour bands, "Aplicar", and the
// choice of the active indicators. The rules are basDashboard's.
class PestanaDashboard : public QWidget {
    Q_OBJECT

public:
    explicit PestanaDashboard(QWidget* ventana);

    // AlistarDashBoard: the lists filled again, no indicator chosen.
    void Alistar();

    QComboBox* cboIndicador() const { return m_cboIndicador; }
    QComboBox* cboTema() const { return m_cboTema; }
    DataGrid* grdRangos() const { return m_grdRangos; }
    frmSeleccionGenerica* seleccion() const { return m_seleccion; }

    // What the program installs in the parameters window.
    static IPaginaDashboard& Instalable();

private:
    void cboIndicador_Click();
    void cmdAplicarDashboard_Click();
    void cmdActivarIndicadores_Click();
    void AlistarGridRangos();
    void AlistarGridRangosEnTrampa();

    QWidget* m_ventana;
    QComboBox* m_cboIndicador = nullptr;
    QComboBox* m_cboTema = nullptr;
    QLineEdit* m_txtLimiteInferior = nullptr;
    QLineEdit* m_txtLimiteSuperior = nullptr;
    QLineEdit* m_txtSufijoNumero = nullptr;
    QCheckBox* m_chkMostrarValor = nullptr;
    QCheckBox* m_chkMostrarToolTip = nullptr;
    QCheckBox* m_chkActivo = nullptr;
    DataGrid* m_grdRangos = nullptr;
    qint64 m_idConfiguracion = 0;
    QPointer<frmSeleccionGenerica> m_seleccion;
};
