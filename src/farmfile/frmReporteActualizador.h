#pragma once

#include <QWidget>

class DataGrid;
class QLabel;
class QPushButton;

namespace adodb {
class Recordset;
}

// "Reporte de Acciones Realizadas Sobre la Base de Datos en la
// Actualización": the rows of the last update run of the open farm, read
// once when the window loads, read-only.
class frmReporteActualizador : public QWidget {
    Q_OBJECT
public:
    explicit frmReporteActualizador(QWidget* parent = nullptr);
    ~frmReporteActualizador() override;

    DataGrid* grdActualizador() const { return m_grd; }
    QPushButton* cmdCerrar() const { return m_cmdCerrar; }
    QPushButton* cmdDetalles() const { return m_cmdDetalles; }
    QPushButton* cmdIngresoDatos() const { return m_cmdIngresoDatos; }

    // Lays the controls out for an outer size in twips.
    void Disponer(int anchoTwips, int altoTwips);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void ActualizarGrid();

    QLabel* m_lbTitulo = nullptr;
    DataGrid* m_grd = nullptr;
    QPushButton* m_cmdCerrar = nullptr;
    QPushButton* m_cmdIngresoDatos = nullptr;
    QPushButton* m_cmdDetalles = nullptr;
    std::shared_ptr<adodb::Recordset> m_rs;
};
