#pragma once

#include "entry/basRegistroMultiple.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class CajaFecha;
class QGroupBox;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// "Registrar eventos generales del animal": one animal, one date, the
// event frames ticked and filled, one "Grabar". The window only forwards
// to basRegistroMultiple, handing it a snapshot of its frames and showing
// what comes back. A child window of the main window (command 521); its
// reader twin frmMicrochipGeneral shows the chip read in place of the list.
class frmDatosGeneral : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNombreVentana = QStringLiteral("frmDatosGeneral");
    static void Abrir();

    // Opens the scale's port for a window, at each click of its weighing
    // box: the capture area holds the scales and installs this at start-up.
    // The keyboard window opens the port and takes nothing from it.
    using AperturaBascula = std::function<void(QWidget* ventana)>;
    static AperturaBascula& aperturaBascula();

    explicit frmDatosGeneral(QWidget* parent = nullptr);
    ~frmDatosGeneral() override;

    basRegistroMultiple& modulo() { return *m_modulo; }

    // Header: the list on the keyboard window, the chip read on the reader's.
    QComboBox* cboIdentifica = nullptr;
    QLineEdit* txtMicrochip = nullptr;
    QLabel* lblNombre = nullptr;
    QPushButton* cmdVerAnimal = nullptr;
    CajaFecha* dpFecha = nullptr;
    // Panel
    QLabel *lblEdadAnimal = nullptr, *lblCategoria = nullptr, *lblPadre = nullptr, *lblMadre = nullptr,
           *lblRaza = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel *lblPotreroActual = nullptr, *lblFechaIngPotrero = nullptr, *lblNoParto = nullptr,
           *lblFechaUltParto = nullptr, *lblFechaUltServicio = nullptr, *lblToroUltServicio = nullptr,
           *lblFechaUltPalpacion = nullptr, *lblHallazgoUltPalpacion = nullptr, *lblDiasAbiertos = nullptr,
           *lblFechaUltPesaje = nullptr, *lblUltPesaje = nullptr, *lblGananciaDiariaPeso = nullptr,
           *lblFechaUltCtrlLechero = nullptr, *lblLitrosUltControl = nullptr, *lblDiasLactancia = nullptr;
    // Frames
    QCheckBox* chkActivarPotrero = nullptr;
    QGroupBox* fraPotreros = nullptr;
    QComboBox* cboPotreroDestino = nullptr;
    QCheckBox* chkActivarCambioGrupo = nullptr;
    QGroupBox* fraCambioGrupo = nullptr;
    class QRadioButton* optIngresoGrupo = nullptr;
    class QRadioButton* optSalidaGrupo = nullptr;
    QComboBox* cboGrupo = nullptr;
    QCheckBox* chkActivarSalida = nullptr;
    QGroupBox* fraSalidas = nullptr;
    QComboBox* cboMotivo = nullptr;
    QComboBox* cboDestino = nullptr;
    QLineEdit* txtValorSalida = nullptr;
    QLineEdit* txtFactura = nullptr;
    QLineEdit* txtGuiaMovilizacion = nullptr;
    QComboBox* cboCausaMuerte = nullptr;
    QLineEdit* txtActaDefuncion = nullptr;
    QLineEdit* txtObservacionesSalida = nullptr;
    QCheckBox* chkActivarCaloresServicios = nullptr;
    QGroupBox* fraCaloresServicios = nullptr;
    QComboBox* cboTipoServicio = nullptr;
    QComboBox* cboToro = nullptr;
    QComboBox* cboInseminador = nullptr;
    QLineEdit* txtObservaciones = nullptr;
    QCheckBox* chkActivarPalpacion = nullptr;
    QGroupBox* fraPalpacion = nullptr;
    QComboBox* cboEstimadoPor = nullptr;
    QLineEdit* txtDiasGestacion = nullptr;
    QLineEdit* txtTratamientoPalpacion = nullptr;
    QCheckBox* chkActivarParto = nullptr;
    QGroupBox* fraParto = nullptr;
    QComboBox* cboTipoParto = nullptr;
    QLabel* lblIdsCrias = nullptr;
    QCheckBox* chkActivarControlLechero = nullptr;
    QGroupBox* fraControlLechero = nullptr;
    QLineEdit* txtControlLechero = nullptr;
    QCheckBox* chkActivarSecado = nullptr;
    QGroupBox* fraSecado = nullptr;
    QLineEdit* txtLitrosSecado = nullptr;
    QLineEdit* txtCondCorpSecado = nullptr;
    QCheckBox* chkActivarControlPeso = nullptr;
    QGroupBox* fraControlPeso = nullptr;
    QLineEdit* txtKgs = nullptr;
    QLabel* lblGDPActual = nullptr;
    QCheckBox* chkActivarCondicionCorporal = nullptr;
    QGroupBox* fraCondicionCorporal = nullptr;
    QLineEdit* txtCondCorporal = nullptr;
    QCheckBox* chkActivarDestete = nullptr;
    QGroupBox* fraDestete = nullptr;
    QComboBox* cboTipoDestete = nullptr;
    QLineEdit* txtKgsDestete = nullptr;
    QComboBox* cboSecarMadre = nullptr;
    QLineEdit* txtPesoDesteteMadre = nullptr;
    QLineEdit* txtCondicionDesteteMadre = nullptr;
    QCheckBox* chkActivarPreventiva = nullptr;
    QGroupBox* fraPreventiva = nullptr;
    QComboBox *cboTratamiento = nullptr, *cboTrata1 = nullptr, *cboTrata2 = nullptr, *cboTrata3 = nullptr;
    QLineEdit *txtValor = nullptr, *txtValor1 = nullptr, *txtValor2 = nullptr, *txtValor3 = nullptr;
    QComboBox *cboCuentaPreventiva = nullptr, *cboCuentaPreventiva1 = nullptr, *cboCuentaPreventiva2 = nullptr,
              *cboCuentaPreventiva3 = nullptr;
    QCheckBox* chkActivarCurativa = nullptr;
    QGroupBox* fraCurativa = nullptr;
    QComboBox *cboDiagnostico = nullptr, *cboDiagnostico1 = nullptr;
    QComboBox *cboTratamientoCurativa = nullptr, *cboTratamientoCurativa1 = nullptr;
    QLineEdit *txtValorCurativa0 = nullptr, *txtValorCurativa1 = nullptr;
    QComboBox *cboCuentaCurativa = nullptr, *cboCuentaCurativa1 = nullptr;
    // Buttons
    QPushButton* cmdGrabar = nullptr;
    QPushButton* cmdLimpiar = nullptr;
    QLabel* lblGrabar = nullptr;

    void IniciarForma();
    void cboIdentifica_Click();
    void cboTipoServicio_Click();
    void cboTipoParto_Click();
    void cboMotivo_Click();
    void dpFecha_Change();
    void txtKgs_Change();
    void cmdGrabar_Click();
    void cmdLimpiar_Click();
    void cmdVerAnimal_Click();
    // Leaving a preventive treatment list (line 0 to 3): a typed treatment
    // may be created, the treatment lists after it are reloaded keeping
    // their entries, and the next line opens.
    void cboTratamiento_LostFocus(int linea);
    // Leaving the destination list with a name it lacks: asks whether to
    // create that destination; created, it is selected and the destinations
    // tab opens to complete its data.
    void cboDestino_LostFocus();
    // The save run; true when the animal is no longer pending.
    bool GrabarRegistro();
    void LimpiarForm();
    void PrecargarInformacion();

protected:
    // The reader window: the chip box in place of the list.
    enum class Cabecera { Lista, Microchip };
    frmDatosGeneral(Cabecera cabecera, QWidget* parent);

    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    registromultiple::MarcosRegistro leerMarcos() const;
    void escribirMarcos(const registromultiple::MarcosRegistro& m);
    void mostrarPanel(const registromultiple::PanelAnimal& p);

private:
    struct Tablero;
    QHBoxLayout* construirIdentificacion(Cabecera cabecera);
    QHBoxLayout* construirPanelSuperior();
    void construirPoblacion(Tablero& tab);
    void construirReproduccion(Tablero& tab);
    void construirProduccion(Tablero& tab);
    void construirSalud(Tablero& tab);
    QVBoxLayout* construirPanelAnimal();
    void conectar(Cabecera cabecera);

    // The window's lists are the multi-event module's: their failures are
    // told under the filler's name.
    static inline const QString kModuloLista = QStringLiteral("frmDatosGeneral");
    void llenar(QComboBox* combo, const QString& sql, bool vacia = false,
                const QString& procedimiento = QStringLiteral("CargarComboGeneral"), const QString& modulo = kModuloLista);

    void seleccionarPartoNormal();
    void RecargarDestinos();
    void cargarListasSalud();
    std::array<QComboBox*, 4> tratamientosPreventivos() const { return {cboTratamiento, cboTrata1, cboTrata2, cboTrata3}; }
    // The entry a list shows: the chosen one, or the one whose text was typed.
    static qint32 entradaElegida(const QComboBox* c);

    std::unique_ptr<basRegistroMultiple> m_modulo;
    std::vector<ReglasParto::Cria> m_crias;
    bool m_destinoEscrito = false;  // the destination's text was typed, not picked
};
