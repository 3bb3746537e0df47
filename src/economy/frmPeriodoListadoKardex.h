#pragma once

#include <QDialog>

class CajaFecha;
class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace db {
class Connection;
}

// "Filtro kardex": the items, suppliers, reasons, accounts or invoices and
// the dates of one supplies listing, laid out by its kind
// (ListadosKardex::Tipo). OK hands the choices to the listings' fields,
// writes the page and shows it in a new report window captioned "Kardex";
// a page that could not be written is reported and the dialog stays open.
class frmPeriodoListadoKardex : public QDialog {
    Q_OBJECT
public:
    frmPeriodoListadoKardex(db::Connection& c, int tipoListado, QWidget* principal = nullptr);

    // Ribbon commands 606 to 610 and 621: listing codes 31, 32, 33, 91, 92
    // and 100; any other code does nothing. Modal.
    static void AbrirListadoKardex(db::Connection& c, QWidget* principal, int codigo);
    // The dialog's kind of a listing code, 0 for none.
    static int TipoDeCodigo(int codigo);

    int TipoListado() const { return m_tipo; }
    void cmdOK_Click();

    QLabel* lblFechaInicial = nullptr;
    CajaFecha* dtpFechaIni = nullptr;
    QLabel* lblFechaCorte = nullptr;
    CajaFecha* dtpFechaFin = nullptr;
    QLabel* imgLogo = nullptr;
    QCheckBox* chkExcluirNulos = nullptr;
    QLabel* Label3 = nullptr;
    QListWidget* lstElementos = nullptr;
    QLabel* lblProveedorMotivo = nullptr;
    QListWidget* lstProveedorMotivo = nullptr;
    QLabel* lblFacturaCuenta = nullptr;
    QListWidget* lstFacturaCuenta = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    // No default and no cancel button: Enter presses only a focused button
    // and Esc leaves the dialog open.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void crearControles();
    void distribuir();
    void cargarListas();
    void mostrarSegunTipo();
    void lstElementos_ItemCheck(QListWidgetItem* item);

    db::Connection& m_c;
    int m_tipo;
    QWidget* m_principal;
};
