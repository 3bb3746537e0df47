#pragma once

#include "inventory/MovimientoSemen.h"

#include <QWidget>

#include <memory>

class CajaFecha;
class DataGrid;
class PropietarioFilas;
class QLabel;
class QPushButton;
class QTabWidget;
struct CancelArgs;
struct ColUpdateArgs;
struct DataErrorArgs;

// The semen ledger kept by hand: one grid row per count, entry or exit of a
// straw sire's straws, for the period that ends on the window's date. The
// counts, entries and exits windows are this window in one mode each. Rows
// are written by the table's owner (stamped, tombstoned) in the grid's row
// transaction; the window checks each row before it is written and refuses
// to close while a row it refused is still in edit.
class frmSemenMovimiento : public QWidget {
    Q_OBJECT
public:
    MovimientoSemen::Modo modo() const { return m_modo; }

    CajaFecha* dtpSemen = nullptr;
    QTabWidget* tabSemen = nullptr;
    DataGrid* grdSemen = nullptr;
    QLabel* lblDisponible = nullptr;
    QPushButton* cmdOK = nullptr;

    // The rows of the picker's date again, in the database's order or by
    // one grid field.
    // `procedimiento` names the handler that asked, for the error log.
    void Recargar(const QString& orden = {}, const QString& procedimiento = QStringLiteral("Form_Load"), int paso = 0);
    // A picker date after today goes back to today, with the message.
    void dtpSemen_LostFocus();
    bool FilaInvalida() const { return m_filaInvalida; }

protected:
    frmSemenMovimiento(MovimientoSemen::Modo modo, std::shared_ptr<PropietarioFilas> filas, QWidget* parent);

    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void AlistarRejilla();
    void CargarComboElementos();
    bool ValidaSemen();
    void CargarDisponible();
    void EtiquetaInicial();

    void alActualizarColumna(ColUpdateArgs& a);
    void antesDeGuardar(CancelArgs& a);
    void alFallar(DataErrorArgs& a);

    MovimientoSemen::Modo m_modo;
    std::shared_ptr<PropietarioFilas> m_filas;
    bool m_filaInvalida = false;
    bool m_eleccionLista = false;
};
