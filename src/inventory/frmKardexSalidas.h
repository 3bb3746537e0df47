#pragma once

#include "inventory/CKardexSalida.h"
#include "inventory/ListadosKardex.h"
#include "inventory/frmKardexMovimiento.h"

// "Salidas Kardex": the supplies issued in the range, by reason and kardex
// account. Each exit is checked against the item's own stock on its day and
// valued at the weighted unit value of that day whenever it is saved; the
// label under the grid shows the stock of the row's item.
class frmKardexSalidas : public frmKardexMovimiento {
    Q_OBJECT
public:
    static inline const QString kNombreVentana = QStringLiteral("frmKardexSalidas");
    explicit frmKardexSalidas(QWidget* parent = nullptr);

    // The plain balance page of every item at `corte` (SaldosKardex.htm).
    static bool ListadoSaldos(db::Connection& c, const QDate& corte, QString* error = nullptr)
    {
        return ListadosKardex::EscribirSaldosSinFiltro(c, corte, error);
    }

    bool ValidaKardex() override;
    QString ValidarEntradaKardex(const QString& campo);
    void CargarDisponible();

protected:
    QString Consulta(const QString& orden) const override;
    QString TablaBase() const override;
    std::shared_ptr<PropietarioFilas> Propietario() const override;
    void DisenarColumnas() override;
    QString ClaveOrden(const QString& campo) const override;
    void BeforeColUpdate(ColUpdateArgs& a) override;
    void AfterColEdit(int col) override;
    void OnAddNew() override;
    void BeforeUpdate(CancelArgs& a) override;
    void BeforeDelete(CancelArgs& a) override;

private:
    QVariant m_fechaAnterior;
    // The grid's owner: a deletion's questions name the day as the grid shows it.
    std::shared_ptr<CKardexSalida::Filas> m_filas = std::make_shared<CKardexSalida::Filas>();
};
