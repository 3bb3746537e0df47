#pragma once

#include <QVariant>
#include <QWidget>

#include <memory>

class DataGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QTabWidget;
namespace adodb {
class Recordset;
}

// "Información de la Granja": the farm's own data, one DatosFinca row per
// control (the key is the control's name), loaded and saved by name; its
// place chosen in cascade and created as typed; terrain and equipment in
// their grids.
class frmGranja : public QWidget {
    Q_OBJECT
public:
    explicit frmGranja(QWidget* parent = nullptr);

    // Checks the position; shows "Error en Datos" and answers false when wrong.
    bool ValidarDatos2();
    // "Aplicar": the position checked, then every stored key written from
    // its control, in one transaction. False when nothing was written.
    bool cmdAplicar_Click();
    bool DatosValidos() const { return m_datosValidos; }

    QComboBox* cboPais() const { return m_cboPais; }
    QComboBox* cboDepto() const { return m_cboDepto; }
    QComboBox* cboMpio() const { return m_cboMpio; }
    QTabWidget* tabGranja() const { return m_tabs; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QWidget* construirGenerales();
    QWidget* construirPropietario();
    QWidget* construirClima();
    QWidget* construirEquipos();
    QWidget* construirAgua();
    QWidget* construirIlvo();
    void construirBotones();
    void conectar();
    void CargarPaises();
    void CargarCombos();
    void cascadaPais();
    void cascadaDepto();
    void comprobarLugar(QComboBox* combo);
    void CrearPais(const QString& texto);
    void cargarDatos();
    void ponerValor(const QString& control, const QVariant& dato, qint32& pais, qint32& depto, qint32& mpio);
    void tabGranja_Click(int indice);
    void enlazarRejilla(int indice);
    void ValidarDatos();

    QTabWidget* m_tabs = nullptr;
    QComboBox* m_cboPais = nullptr;
    QComboBox* m_cboDepto = nullptr;
    QComboBox* m_cboMpio = nullptr;
    QComboBox* m_cboExplotacion = nullptr;
    QComboBox* m_cboQuien = nullptr;
    QLabel* m_lblWeb = nullptr;
    QStackedLayout* m_web = nullptr;
    QLineEdit* m_txtAlias = nullptr;
    std::vector<QStackedLayout*> m_personas;
    DataGrid* m_grdTopografia = nullptr;
    DataGrid* m_grdEquipos = nullptr;
    std::shared_ptr<adodb::Recordset> m_rsGrilla;
    QPushButton* m_cmdAplicar = nullptr;
    QPushButton* m_cmdAceptar = nullptr;
    bool m_lugarEditado = false;
    QString m_textoPaisCreado;  // the last country created here, as its item reads
    bool m_datosValidos = false;
    bool m_cargando = false;
};
