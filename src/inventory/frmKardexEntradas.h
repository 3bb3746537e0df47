#pragma once

#include "inventory/ListadosKardex.h"
#include "inventory/frmKardexMovimiento.h"

// "Entradas Kardex": the supplies received in the range, one row each; the
// invoice, reason, supplier and date of the last accepted cell go into the
// next new row.
class frmKardexEntradas : public frmKardexMovimiento {
    Q_OBJECT
public:
    static inline const QString kNombreVentana = QStringLiteral("frmKardexEntradas");
    explicit frmKardexEntradas(QWidget* parent = nullptr);

    // The plain balance page of every item at `corte` (SaldosKardex.htm).
    static bool ListadoSaldos(db::Connection& c, const QDate& corte, QString* error = nullptr)
    {
        return ListadosKardex::EscribirSaldosSinFiltro(c, corte, error);
    }

    bool ValidaKardex() override;
    QString ValidarEntradaKardex(const QString& campo);

protected:
    QString Consulta(const QString& orden) const override;
    QString TablaBase() const override;
    std::shared_ptr<PropietarioFilas> Propietario() const override;
    void DisenarColumnas() override;
    QString ClaveOrden(const QString& campo) const override;
    void AlRecargar() override;
    void BeforeColUpdate(ColUpdateArgs& a) override;
    void OnAddNew() override;
    void BeforeUpdate(CancelArgs& a) override;
    void BeforeDelete(CancelArgs& a) override;

private:
    QString m_fechaAnterior;
    QString m_facturaAnterior;
    qint64 m_motivoAnterior = 0;
    qint64 m_proveedorAnterior = 0;
    QVariant m_fechaAnteriorValor;
};
