#pragma once

#include "capture/BusquedaChip.h"
#include "capture/DisenosCaptura.h"
#include "capture/VentanaLector.h"
#include "core/grid/GridEvents.h"
#include "entry/ReglasEntradaEstado.h"
#include "entry/ReglasEntradaFila.h"

#include <QDate>

#include <memory>
#include <optional>

class DataGrid;
class CajaFecha;
class QFormLayout;
class QVBoxLayout;
namespace adodb {
class Recordset;
}

// The current row of a capture grid as the entry rules see it: cells by the
// window's own layout, under the entry tab's key.
class FilaCaptura : public FilaEntrada {
public:
    FilaCaptura(DataGrid& grid, const DisenosCaptura::Diseno& diseno, IDialogosParto* dialogos = nullptr);

    QString tab() const override;
    QVariant valor(int col) const override;
    QString texto(int col) const override;
    void setValor(int col, const QVariant& v) override;
    QString titulo(int col) const override;
    int columnas() const override;
    int columnaDeCampo(const QString& campo) const override;
    int columnaDeNombre(const QString& nombre) const override;
    bool esListaDesplegable(int col) const override;
    bool esNueva() const override;
    std::optional<qint64> claveGuardada() const override;
    void agregarALista(int col, const QVariant& valor, const QString& texto) override;
    QString textoDeLista(int col, const QVariant& valor) const override;
    void setBloqueada(int col, bool bloqueada) override;
    bool bloqueada(int col) const override;
    void setColumnaActual(int col) override;
    int columnaActual() const override;
    int filaActual() const override;
    void reenlazar() override;
    void refrescar() override;
    void darFoco() override;
    IDialogosParto* dialogosParto() const override;
    bool tomarGuardada(qint64 clave) override;

private:
    bool existe(int col) const;
    DataGrid& m_g;
    const DisenosCaptura::Diseno& m_d;
    IDialogosParto* m_dialogos;
};

// The window every chute capture grid is built on: the reader connection
// (VentanaLector), a date picker, the grid over the window's event table
// (opened empty: only what is captured shows) and the five grid handlers the
// capture windows share, with what differs per window in its Diseno:
//
//  - start of an edit: refused columns; a list column lowers the pick flag;
//    the key that began an edit of the animal column is remembered;
//  - cell update: skipped once after a pick, else the window's cell check;
//    the chip refresh; a refusal keeps the old value;
//  - row update: the window's row check and saving, in the grid's one
//    transaction per row (a refused row writes nothing); the row's date
//    becomes the working date;
//  - grid error: a write the file refused is told, nothing else;
//  - focus loss: rebind as the window says.
//
// A chip read runs the window's LeerChip, built from the steps below; reads
// that arrive while a box, a dialog or a grid event of the window waits are
// held and run after it, in order.
class MarcoCapturaGrid : public VentanaLector {
    Q_OBJECT
public:
    explicit MarcoCapturaGrid(const DisenosCaptura::Diseno& diseno, QWidget* parent = nullptr);
    ~MarcoCapturaGrid() override;

    DataGrid* grdDatos() const { return m_grid; }
    CajaFecha* dpFecha() const { return m_dpFecha; }
    const DisenosCaptura::Diseno& diseno() const { return m_diseno; }
    VariablesVentanaEntrada& vars() { return m_vars; }
    // The working date: today at load, then the date of the row in hand.
    QDate dFechaActual() const { return m_fechaActual; }
    void setFechaActual(const QDate& d) { m_fechaActual = d; }
    // The current row for the rules.
    FilaCaptura& fila() { return *m_fila; }

    // ---- steps of a chip read ----
    // The animal of the code, or nullopt after telling why not: not
    // registered, not on the farm, a male where only females may come.
    std::optional<AnimalLeido> ObtenerAnimal(const QString& codigo, bool soloHembras);
    // The current row already holds this animal (a re-read, no new read).
    bool EsAnimalDeLaFila(qint32 idAnimal) const;
    // The current row's animal, 0 when the cell is empty.
    qint32 AnimalDeLaFila() const;
    // The date cell of the current row, when it holds a date.
    std::optional<QDate> FechaDeLaFila() const;
    // Commits the row in hand through the grid's row update (the window's
    // row check and saving, one transaction); false when refused, with the
    // refusal flag lowered.
    bool ConfirmarFila();
    // Puts the animal into the row now current when its animal cell is
    // empty, else into a new row: animal, chip, `fecha` when valid; then the
    // current column goes where the window says.
    bool ColocarAnimal(const AnimalLeido& animal, const QDate& fecha);
    // The list pick of the animal column as if the user had picked it; the
    // pick flag is lowered afterwards, so the next typed cell is checked.
    // False when the pick refused: the flag is lowered and the row it was
    // for is dropped.
    bool SeleccionarAnimal();
    // Writes the chip of the row's animal into the chip cell (empty for an
    // animal without one).
    void BuscarMicrochip();

    // ---- lists of the columns (filled once, at load) ----
    void CargarComboIDhembra(int col, int campoValor, int campoTexto, const QString& orden);
    void CargarComboGeneral(const QString& tabla, int col, int campoValor, int campoTexto, const QString& orden);
    void CargarComboFijo(const QString& lista, int col);

    // Runs `f` with reads held, so a box or a dialog inside it never sees a
    // chip step start under it.
    template <class F>
    void sinLecturas(F&& f)
    {
        const bool mia = !conexion().retenida();
        if (mia)
            conexion().Retener();
        f();
        if (mia)
            conexion().Soltar();
    }

protected:
    // The window's controls go here, above the grid; the picker is in the
    // form at its top.
    QVBoxLayout* cuerpo() const { return m_cuerpo; }
    QFormLayout* cabecera() const { return m_cabecera; }
    // Opens the grid over the window's query and lays its columns out, with
    // their lists; held and rebound. False after a reported failure.
    bool AlistarRejilla();
    // Opens the reader; reads go to LeerChip.
    void IniciarCaptura();

    // The window's chip step.
    virtual void LeerChip(const QString& codigo) = 0;
    // The cell check of column `col` (the proposed value is in the cell).
    virtual void ValidaCelda(int col);
    // The row check and saving; refusal through EstadoEntrada::bCancelar.
    virtual void ValidaFila();
    // A value picked from a list.
    virtual void ComboSelect(int col);
    // A new row begins: the chip of its animal, its date as the window says.
    virtual void OnAddNew();
    // The grid wrote a row.
    virtual void AfterUpdate() {}
    // An unbound cell: the rules' computed value for the column's name.
    virtual void UnboundColumnFetch(UnboundFetchArgs& a);

private:
    void grdBeforeColEdit(ColEditArgs& a);
    void grdBeforeColUpdate(ColUpdateArgs& a);
    void grdBeforeUpdate(CancelArgs& a);
    void grdError(DataErrorArgs& a);
    void grdLostFocus();
    // A text typed into a list cell that names one entry becomes that entry.
    bool elegirTecleado(int col);
    void llenar(int col, const DisenosCaptura::Columna& c);
    void llenarPorPasos(const QString& proc, int col, const DisenosCaptura::Columna& c,
                        const DisenosCaptura::Diseno::PasosLista& pasos);

    const DisenosCaptura::Diseno& m_diseno;
    DataGrid* m_grid = nullptr;
    CajaFecha* m_dpFecha = nullptr;
    QFormLayout* m_cabecera = nullptr;
    QVBoxLayout* m_cuerpo = nullptr;
    std::shared_ptr<adodb::Recordset> m_rs;
    bool m_filasEvento = false;  // the rows name an animal and a day, as the entry checks them
    std::unique_ptr<FilaCaptura> m_fila;
    std::unique_ptr<IDialogosParto> m_dialogos;
    VariablesVentanaEntrada m_vars;
    QDate m_fechaActual;
};
