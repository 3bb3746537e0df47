#pragma once

#include "paddocks/RejillasPotrero.h"

#include <QDialog>

#include <memory>

class CLoginInterno;
class DataGrid;
struct CancelArgs;
struct ColEditArgs;
struct ColUpdateArgs;
class LienzoMapa;
class QComboBox;
class QHBoxLayout;
class CajaFecha;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

// The sheet of one paddock, opened modally from the paddock menu: its name
// and description, the animals in it on a day, its field work and forage
// measurements, and the farm's map with it highlighted. Paddock 0 is a new
// paddock, made by the first save.
class frmDetallePotrero : public QDialog {
    Q_OBJECT
public:
    explicit frmDetallePotrero(qint32 idPotrero, const QString& nombre = {}, QWidget* parent = nullptr);

    qint32 IDPotreroActual() const { return m_idPotrero; }
    // "Grabar": false when the save was refused or failed.
    bool cmdApply_Click();

    QLineEdit* txtPotrero() const { return m_txtPotrero; }
    QTabWidget* tabPotrero() const { return m_tabs; }
    CajaFecha* dtFecha() const { return m_dtFecha; }
    QListWidget* lvwAnimales() const { return m_lvwAnimales; }
    QLineEdit* txtTotalAnimales() const { return m_txtTotal; }
    DataGrid* grdLabores() const { return m_grdLabores; }
    DataGrid* grdAforos() const { return m_grdAforos; }

protected:
    // No default and no cancel button: Enter presses only a button in
    // focus, Esc leaves the dialog open.
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construirResena();
    void construirPastoreo();
    void construirRejillas();
    void construirPlano();
    QHBoxLayout* construirBotones();
    void conectar();
    void tabPotrero_Click();
    void CargarDatosResena();
    void AlistarRejillaPastoreo();
    void AlistarRejillaLabores();
    void AlistarRejillaAforos();
    void alistarRejilla(DataGrid* grid, RejillasPotrero::Pestana p);
    void CargarComboGeneral(DataGrid* grid, const QString& tabla, int col);
    void conectarRejilla(DataGrid* grid, RejillasPotrero::Pestana p);
    void grdPotreros_BeforeColEdit(DataGrid* grid, ColEditArgs& a);
    void grdPotreros_BeforeColUpdate(DataGrid* grid, RejillasPotrero::Pestana p, ColUpdateArgs& a);
    void grdPotreros_BeforeUpdate(DataGrid* grid, RejillasPotrero::Pestana p, CancelArgs& a);
    void salidaDeLabor(DataGrid* grid);
    // The grid whose row is pending, committed before a save.
    bool confirmarRejilla();
    void marcarCambio();

    qint32 m_idPotrero = 0;
    bool m_cambiado = false;
    bool m_activado = false;
    bool m_cargando = false;
    bool m_eleccionLista = false;  // the cell's value was picked from its drop-down
    bool m_rechazo = false;        // a refused cell or row: rows wait for a cell that passes
    QString m_textoPastoreo;       // the grazing type's text when its list was entered
    std::shared_ptr<CLoginInterno> m_login;  // asked once while the window is open
    QLineEdit* m_txtPotrero = nullptr;
    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_txtArea = nullptr;
    QLineEdit* m_txtFuentes = nullptr;
    QLineEdit* m_txtPasto = nullptr;
    QLineEdit* m_txtTopografia = nullptr;
    QComboBox* m_cboPastoreo = nullptr;
    CajaFecha* m_dtFecha = nullptr;
    QListWidget* m_lvwAnimales = nullptr;
    QLineEdit* m_txtTotal = nullptr;
    DataGrid* m_grdLabores = nullptr;
    DataGrid* m_grdAforos = nullptr;
    LienzoMapa* m_mapa = nullptr;
    QWidget* m_paginaResena = nullptr;
    QWidget* m_paginaPastoreo = nullptr;
    QWidget* m_paginaLabores = nullptr;
    QWidget* m_paginaAforos = nullptr;
    QWidget* m_paginaPlano = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QPushButton* m_cmdApply = nullptr;
};
