#pragma once

#include "inventory/ListadosKardex.h"

#include <QWidget>

#include <memory>

class CajaFecha;
class DataGrid;
class QLabel;
class QPushButton;
class QTabBar;
struct CancelArgs;
struct ColUpdateArgs;
namespace db {
class Connection;
}

// "Kardex": the compact ledger editor of one date. Its tabs show the counts
// of the latest count day on or before the date, or the entries or exits of
// the month that ends on it, four columns each, written through the
// ledger's owners (stamps, GUID, tombstones); closed months refused as the
// supplies windows refuse them. An exit's value is not set here, and there
// is no stock check and no login.
class frmKardex : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNombreVentana = QStringLiteral("frmKardex");
    enum Pestana { Inventario = 0, Entradas = 1, Salidas = 2 };

    explicit frmKardex(QWidget* parent = nullptr);

    // Plain pages of the ledger: the entries ("Entradas", exactly) or else
    // the exits of a period, and every item's balance at a cut-off date
    // (the entries and exits windows' page).
    static bool ListadoKardex(db::Connection& c, const QString& tipo, const QDate& inicio, const QDate& fin,
                              QString* error = nullptr)
    {
        return ListadosKardex::EscribirMovimientosSinFiltro(c, tipo, inicio, fin, error);
    }
    static bool ListadoSaldos(db::Connection& c, const QDate& corte, QString* error = nullptr)
    {
        return ListadosKardex::EscribirSaldosSinFiltro(c, corte, error);
    }
    ~frmKardex() override;

    CajaFecha* dtpKardex = nullptr;
    QTabBar* tabKardex = nullptr;
    DataGrid* grdKardex = nullptr;
    QLabel* lblDisponible = nullptr;
    QPushButton* cmdOK = nullptr;

    void AlistarRejilla(int pestana, const QString& orden = QString());
    bool ValidaKardex();
    void CargarDisponible();
    bool FilaRechazada() const { return m_filaRechazada; }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void CambioFecha();
    bool PendienteEscrita();
    void BeforeColUpdate(ColUpdateArgs& a);
    void BeforeUpdate(CancelArgs& a);
    int col(const QString& campo) const;
    QVariant valor(const QString& campo) const;
    QString texto(const QString& campo) const;
    void setValor(const QString& campo, const QVariant& v);
    QString clave() const;
    db::Connection& c() const;

    int m_pestana = Inventario;
    bool m_filaRechazada = false;
    bool m_comboSeleccion = false;
    bool m_corrigiendo = false;
    bool m_cerrando = false;
};
