#pragma once

#include "inventory/ReglasVentanaKardex.h"

#include "core/PresentacionColumna.h"

#include <QVariant>
#include <QWidget>

#include <memory>

class CLoginInterno;
class CajaFecha;
class DataGrid;
class PropietarioFilas;
class QLabel;
class QPushButton;
class QTabBar;
class QVBoxLayout;
struct CancelArgs;
struct ColEditArgs;
struct ColUpdateArgs;
struct DataErrorArgs;
struct KeyPressArgs;
namespace db {
class Connection;
}

// The supplies windows' grid (rows added, changed and deleted in place) and,
// under it, the hidden "Cantidad disponible:" label and Aceptar.
void GrillaKardexConPie(QWidget* ventana, QVBoxLayout* capa, DataGrid*& grilla, QLabel*& disponible, QPushButton*& aceptar);

// What the supplies entries, stock-count and exits windows share: the two
// dates of the range and their check, the one tab that writes a good pending
// row and reloads, the grid over the range (written through the table's
// owner), the item list, the refused row that keeps the window open until
// Esc, the header sort and the window's kardex login. Each window gives its
// query, its columns and its checks (ReglasVentanaKardex).
class frmKardexMovimiento : public QWidget {
    Q_OBJECT
public:
    ~frmKardexMovimiento() override;

    CajaFecha* dtpKardexDesde = nullptr;
    CajaFecha* dtpKardexHasta = nullptr;
    QTabBar* tabKardex = nullptr;
    DataGrid* grdKardex = nullptr;
    QLabel* lblDisponible = nullptr;
    QPushButton* cmdOK = nullptr;

    // The range checked; reloads when it is good.
    void ActualizarGrilla();
    // Reopens the range sorted by the column whose source field is `orden`.
    void AlistarRejilla(const QString& orden);
    // The pending row's check, told in a box; true when it may be written.
    virtual bool ValidaKardex() = 0;
    bool FilaRechazada() const { return m_filaRechazada; }

protected:
    frmKardexMovimiento(ReglasVentanaKardex::Ventana ventana, const QString& nombre, const QString& titulo,
                        const QString& tab, QWidget* parent);

    // The query over the range: its two "?" are the first day and the day
    // after the last; `orden` is already a column of the query.
    virtual QString Consulta(const QString& orden) const = 0;
    virtual QString TablaBase() const = 0;
    virtual std::shared_ptr<PropietarioFilas> Propietario() const = 0;
    virtual void DisenarColumnas() = 0;
    // The sort key of a column (a description for list columns).
    virtual QString ClaveOrden(const QString& campo) const;
    // After every reload.
    virtual void AlRecargar() {}

    virtual void BeforeColUpdate(ColUpdateArgs& a) = 0;
    virtual void AfterColEdit(int col) { (void)col; }
    virtual void OnAddNew() {}
    virtual void BeforeUpdate(CancelArgs& a) = 0;
    virtual void BeforeDelete(CancelArgs& a) = 0;

    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    // The grid's columns by source field.
    int col(const QString& campo) const;
    QVariant valor(const QString& campo) const;
    QString texto(const QString& campo) const;
    void setValor(const QString& campo, const QVariant& v);
    qint64 idFila(const QString& campoClave) const;
    void columna(const QString& campo, const QString& caption, int ancho, int alineacion = -1,
                 const QString& formato = QString());
    void ocultar(const QStringList& campos);
    // The item column's list: every supply item.
    void CargarComboElementos(int ancho);
    // A list column: left-aligned unless the window lays it out otherwise.
    void lista(const QString& campo, const QString& tabla, const QString& clave, const QString& textoCampo, int ancho,
               const QString& procedimiento = QString(), int alineacion = dbgLeft);
    // The row as the checks read it.
    ReglasVentanaKardex::Fila FilaActual(const QString& campoClave) const;
    // The cell check under the window's trap "ValidarEntradaKardex" at
    // `paso`: a closing date that cannot be read counts as closed, whatever
    // the handler answers (a month that could not be checked is not opened).
    QString RevisarCeldaAtrapada(const QString& campoClave, const QString& campo, int paso);
    // The kardex login of this window, asked once per opening.
    bool Login();
    QString UsuarioLogin() const;
    // A list cell's typed text that is one of its list's entries exactly
    // becomes that entry; any other text stays as typed for the checks.
    bool SeleccionarEscrito(const QString& campo);
    // Whether the row being left was picked from a list (and forgets it).
    bool TomarSeleccion();

    db::Connection& c() const;

    ReglasVentanaKardex::Ventana m_ventana;
    bool m_filaRechazada = false;
    int m_teclaEdicion = -1;
    bool m_comboSeleccion = false;
    std::shared_ptr<CLoginInterno> m_login;
    // The date a row begun with the space bar took: the space itself types
    // no date over it.
    QVariant m_fechaPorEspacio;
    bool m_espacioEnFecha = false;  // the editor opens for a space on the empty line's date

private:
    bool PendienteEscrita();
    void tabClick(int index);
    bool m_corrigiendo = false;
    bool m_cerrando = false;
};
