#pragma once

#include "paddocks/basPoligonoPotrero.h"

#include <QWidget>

#include <memory>
#include <optional>

class DataGrid;
class LienzoMapa;
class QCheckBox;
class QComboBox;
class CajaFecha;
class QHBoxLayout;
class QLabel;
class QPushButton;
namespace adodb {
class Recordset;
}

// The farm's paddock map: the outlines drawn as a plan, the occupied
// paddocks of a projection date or one chosen paddock highlighted, the
// paddock under the mouse named, and the chosen paddock's outline points in
// a grid where they are typed and deleted.
class frmCoordenadasPotrero : public QWidget {
    Q_OBJECT
public:
    explicit frmCoordenadasPotrero(QWidget* parent = nullptr);

    void MostrarNombrePotrero(qint32 potrero);
    QString ObtenerNombrePotrero(qint32 potrero) const;
    // Leaves the paddock's criterion and the period up to the map's date in
    // the criteria store, for the listings of that paddock.
    void IniciarFiltroPotrero(qint32 potrero);

    QComboBox* cboPotrero() const { return m_cboPotrero; }
    CajaFecha* dpFechaProyeccion() const { return m_dpFecha; }
    LienzoMapa* picMapaPotrero() const { return m_mapa; }
    DataGrid* grdDatos() const { return m_grid; }
    QLabel* lblNombrePotrero() const { return m_lblNombre; }
    QPushButton* cmdPotrerosPasotreo() const { return m_cmdOcupados; }
    const std::optional<basPoligonoPotrero::Plano>& Plano() const { return m_plano; }
    qint32 IdPotrero() const { return m_idPotrero; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QHBoxLayout* construirCabecera();
    void construirMapa();
    QHBoxLayout* construirPie();
    void conectar();
    void elegirPotrero();
    void DibujarSeleccion();
    void DibujarPotrerosOcupados();
    void MoverPlano(int codigo);
    void AjustarTamanoMapa();
    void AlistarGridCoordendadas(qint32 potrero);
    void vaciarGrid();
    void LimpiarColumnasGrid();

    QComboBox* m_cboPotrero = nullptr;
    CajaFecha* m_dpFecha = nullptr;
    QPushButton* m_cmdOcupados = nullptr;
    LienzoMapa* m_mapa = nullptr;
    DataGrid* m_grid = nullptr;
    QLabel* m_lblGrid = nullptr;
    QLabel* m_lblNombre = nullptr;
    QCheckBox* m_chkAbrirAlInicio = nullptr;
    QWidget* m_cruz = nullptr;
    std::shared_ptr<adodb::Recordset> m_rs;
    std::optional<basPoligonoPotrero::Plano> m_plano;
    qint32 m_idPotrero = 0;
    double m_ultimoX = 0;
    double m_ultimoY = 0;
    bool m_mapaAmpliado = true;
    bool m_dibujado = false;
};
