#pragma once

#include "core/grid/XArrayDB.h"
#include "entry/CEntradasSalidas.h"

#include <QDate>
#include <QHash>
#include <QWidget>

#include <functional>

namespace db {
class Error;
}
class DataGrid;
class QGroupBox;
class QPushButton;
class QTabBar;
struct CancelArgs;
struct ColEditArgs;
struct ColUpdateArgs;
struct UnboundFetchArgs;

// "Salida de animales" / "Reingreso de animales": an entry grid of animals
// leaving the farm (mode 1) or coming back (mode 2), one row each. It opens
// empty and shows only the rows typed since; each row takes effect when it
// passes the row check (CEntradasSalidas writes it whole, in one
// transaction), and the window then raises Aceptar.
//
// The grid edits an array, not a recordset over SalidaAnimales or
// EntradaAnimales: the exit or entry row is one per animal, so the save
// updates the animal's row when it has one, which a grid inserting its own
// rows could not do. A saved row stays in the grid; editing it again saves
// it again over the same rows.
//
// Typed versus picked: a value picked from a drop-down skips the next cell
// check (basEntrada::ComboSeleccionado); a typed animal is refused, and a
// typed reason, destination or origin is looked up (case and accents
// ignored) before the user is offered to add it to the list.
class frmEntradas : public QWidget {
    Q_OBJECT

public:
    // The animal record's exit, copied into each new exit row when the
    // window works for the animal record window.
    struct DatosFicha {
        QString fechaSalida;   // the record's exit-date text
        qint64 idAnimal = 0;
        qint64 idMotivoSalida = 0;
    };
    using FuenteFicha = std::function<DatosFicha()>;

    // `modo`: 1 exits, 2 re-entries (basAnimales::ModoVentanaEntradas).
    explicit frmEntradas(int modo, QWidget* parent = nullptr);
    ~frmEntradas() override;

    static constexpr const char* kNombre = "frmEntradas";
    // The animal record window's own instance, always in exits mode.
    static constexpr const char* kNombreFicha = "frmEntradasFicha";
    // Registers the shared instance with the window manager (made in the
    // mode the openers leave in basAnimales::ModoVentanaEntradas), and the
    // animal record window's own one.
    static void registrarVentana();
    // The main window's commands: the shared instance, not working for the
    // animal record window.
    static frmEntradas* mnuDaSalidas_Click();
    static frmEntradas* mnuDaReingresos_Click();

    int modo() const { return m_logica.modo(); }
    // Switches the shared instance to another mode; refused (false) while a
    // row is half typed.
    bool CambiarModo(int modo);
    void setFuenteFicha(FuenteFicha fuente) { m_fuenteFicha = std::move(fuente); }

    DataGrid& grdRegistro() { return *m_grid; }
    QTabBar& tabEntradaSalida() { return *m_tabs; }
    QPushButton& cmdApply() { return *m_cmdApply; }
    QPushButton& cmdCancel() { return *m_cmdCancel; }
    QDate ultimaFecha() const { return m_ultimaFecha; }

    // Builds the layout of the mode (also on a click of the tab strip).
    void CargarRejilla();
    // Fills one list column from its table.
    void CargarComboGeneral(int col);
    // Adds one entry to a list column (a row just added to its table).
    void AdicionaDatosCombo(int col, qint64 valor, const QString& texto);

signals:
    void Aceptar();
    void Cancelar();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void AlistarRejillaSalidas();
    void AlistarRejillaReingresos();
    void prepararColumnas(const QList<int>& anchos);

    void grdRegistro_UnboundColumnFetch(UnboundFetchArgs& args);
    void grdRegistro_OnAddNew();
    void grdRegistro_BeforeColEdit(ColEditArgs& args);
    void grdRegistro_ComboSelect(int col);
    void grdRegistro_BeforeColUpdate(ColUpdateArgs& args);
    void grdRegistro_BeforeUpdate(CancelArgs& args);
    void grdRegistro_AfterColUpdate(int col);
    void cmdCancel_Click();
    void cmdApply_Click();

    void ValidaSalida(int col);
    void ValidaReingreso(int col);
    bool validarTextoLista(int col);
    void validarFecha(bool esSalida);
    void validarNumero(int col);
    // The entry-date rule on the current row; `proponer` writes the
    // replacement into the date cell being edited rather than the row.
    void aplicarReglaFechaIngreso(qint64 idAnimal, const QDate& fecha, bool enEdicion);
    bool ValidaFila(int ultimaColumna);

    void reportar(const db::Error& e, const char* procedimiento);
    void colocarControles();

    CEntradasSalidas m_logica;
    XArrayDB m_datos;
    QTabBar* m_tabs = nullptr;
    QGroupBox* m_frame = nullptr;
    DataGrid* m_grid = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QPushButton* m_cmdApply = nullptr;

    bool m_rechazo = false;       // the last cell or row check refused
    QDate m_ultimaFecha;          // date of the last row validated
    FuenteFicha m_fuenteFicha;
    QHash<qint64, CEntradasSalidas::Guardado> m_guardados;  // by the grid row's bookmark
};
