#pragma once

#include "inventory/CSesionOPU.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class CajaFecha;
class DataGrid;
class QComboBox;
class QPushButton;
struct CancelArgs;
struct ColEditArgs;
struct ColUpdateArgs;
struct DataErrorArgs;

namespace adodb {
class Recordset;
}

// "Sincronización": the recipient females of an OPU session. The header
// (session, technician, location, protocol, start day) is written field by
// field as the farmer leaves each one; the grid's rows are the session's
// recipients, saved through CSesionOPU::Filas, which also moves each female
// to the session's paddock and notes her check and condition of the day.
class frmSincronizacion : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNombreVentana = QStringLiteral("frmSincronizacion");
    // Grid columns by position.
    enum Columna { kId = 0, kSesion, kReceptora, kIzquierdo, kDerecho, kCondicion, kObservaciones };

    explicit frmSincronizacion(QWidget* parent = nullptr);
    ~frmSincronizacion() override;
    // The one window, shown in the main window's area.
    static void Abrir();

    QComboBox* cboSesionOPU = nullptr;
    QComboBox* cboTecnico = nullptr;
    QComboBox* cboUbicacion = nullptr;
    QComboBox* cboProtocolo = nullptr;
    CajaFecha* dtpInicio = nullptr;
    DataGrid* grdDatos = nullptr;
    QPushButton* cmdCerrar = nullptr;

    // The selected session's number; 0 when none.
    qint64 SesionSeleccionada() const;

    // What leaving each header field does.
    void cboSesionOPU_LostFocus();
    void cboTecnico_LostFocus();
    void cboProtocolo_LostFocus();
    void cboUbicacion_LostFocus();
    void dtpInicio_LostFocus();

    // Binds the grid to the selected session's rows (none: an empty grid).
    void CargarSincronizaciones();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void llenar(QComboBox* combo, const CSesionOPU::Lista& lista);
    void seleccionar(QComboBox* combo, const QVariant& id);
    void nombreLista(QComboBox* combo, const QString& tabla);
    void llenarValores();
    bool conSesion(const QString& procedimiento, const std::function<void(CSesionOPU&, qint64)>& poner);
    void enlazar(const QString& procedimiento);
    // A field that, left on the way to "Cerrar", holds nothing to write.
    bool ventanaVacia() const;

    void antesDeEditar(ColEditArgs& a);
    void antesDeColumna(ColUpdateArgs& a);
    void antesDeFila(CancelArgs& a);
    void alAgregar();
    void errorRejilla(DataErrorArgs& a);
    void receptora(ColUpdateArgs& a, const QString& texto);
    void hallazgo(ColUpdateArgs& a, const QString& texto);

    std::shared_ptr<CSesionOPU::Filas> m_filas;
    bool m_comboSeleccionado = false;
    bool m_atendiendo = false;
    bool m_cerrando = false;
    bool m_guardandoFila = false;  // between a row's BeforeUpdate and its write
};
