#pragma once

#include "economy/VentaLeche.h"

#include <QWidget>

#include <array>
#include <memory>

class CajaFecha;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// "Mercado de Leche": one milk invoice at a time. The arrows walk the
// stored sales in key order (edits are dropped unasked), ">*" blanks the
// window for a new sale, "A&plicar" checks and stores it and stays,
// "&Aceptar" closes after a successful store, "&Ver Lista" lists the sales.
// Leaving a value box prices the sale again.
class frmMercadoLeche : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNombreVentana = QStringLiteral("frmMercadoLeche");
    explicit frmMercadoLeche(QWidget* parent = nullptr);
    ~frmMercadoLeche() override;

    QComboBox *cboComprador = nullptr, *cboFrecRecoleccion = nullptr, *cboOtros = nullptr;
    CajaFecha *dpFecha = nullptr, *dpFechaInicio = nullptr, *dpFechaFinal = nullptr;
    QLineEdit *txtFactura = nullptr, *txtPrecioBase = nullptr, *txtLitrosLeche = nullptr, *txtBonVolumen = nullptr;
    QLineEdit *txtPorGrasa = nullptr, *txtBonGrasa = nullptr, *txtUFC = nullptr, *txtBonUFC = nullptr;
    QLineEdit *txtReductasa = nullptr, *txtBonReductasa = nullptr, *txtPorProteinas = nullptr, *txtBonProteinas = nullptr;
    QLineEdit *txtPorSolidosTot = nullptr, *txtBonSolTot = nullptr, *txtCCSS = nullptr, *txtBonCCSS = nullptr;
    QLineEdit *txtTemperatura = nullptr, *txtBonTemperatura = nullptr, *txtBonFrecRecol = nullptr, *txtBonOtros = nullptr;
    QLineEdit *txtLitrosCuota = nullptr, *txtPrecioCuota = nullptr, *txtPrecioPromedio = nullptr, *txtPrecioTotal = nullptr;
    QLineEdit* txtIDMercado = nullptr;  // hidden: the shown sale's key, empty for a new one
    QPushButton *cmdIrPrimero = nullptr, *cmdIrAnterior = nullptr, *cmdIrPosterior = nullptr, *cmdIrUltimo = nullptr;
    QPushButton *cmdAgrNuevo = nullptr, *cmdVerMas = nullptr, *cmdAceptar = nullptr, *cmdCancelar = nullptr,
                *cmdAplicar = nullptr;

    bool bolNuevo() const { return m_nuevo; }
    VentaLeche::Controles Leer() const;

    void ResetearControles();
    void cargarDatosLeche(qint64 idMercado);
    // Checks, then stores; false when a problem or a failure kept it unstored.
    bool Aplicar();

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void crearCajas();
    void crearBotones();
    QGroupBox* construirCabecera();
    std::array<QList<QPair<QString, QWidget*>>, 3> columnasValores() const;
    QGroupBox* construirValores();
    void ordenarFoco();
    void conectar();
    void MarcarCambio();
    void Recalcular();
    void OfrecerAgregar(QComboBox* combo);
    void ir(const VentaLeche::Navegacion::Paso& paso);
    void VerLista();

    std::unique_ptr<VentaLeche::Navegacion> m_navegacion;
    bool m_nuevo = false;
    bool m_cargando = false;
    QList<QLineEdit*> m_valores;  // the boxes whose leaving prices the sale
};

namespace ComandosMercadoLeche {
// Command 1316: the one milk sales window, shown and brought forward.
frmMercadoLeche* AbrirMercadoLeche();
}  // namespace ComandosMercadoLeche
