#pragma once

#include "inventory/ListadosKardex.h"
#include "inventory/frmKardexMovimiento.h"

#include <QDate>

// "Inventario Kardex": the stock counts of the range. A new row starts on
// today, then on the date of the last row that passed its check, with a
// GUID of its own; the kardex login is asked when a row is saved.
class frmKardexInventario : public frmKardexMovimiento {
    Q_OBJECT
public:
    static inline const QString kNombreVentana = QStringLiteral("frmKardexInventario");
    explicit frmKardexInventario(QWidget* parent = nullptr);

    // The supplies listings and their filter fields, reached without the window.
    static ListadosKardex& Listados() { return ListadosKardex::Programa(); }

    bool ValidaKardex() override;
    QString ValidarEntradaKardex(const QString& campo);

protected:
    QString Consulta(const QString& orden) const override;
    QString TablaBase() const override;
    std::shared_ptr<PropietarioFilas> Propietario() const override;
    void DisenarColumnas() override;
    QString ClaveOrden(const QString& campo) const override;
    void BeforeColUpdate(ColUpdateArgs& a) override;
    void OnAddNew() override;
    void BeforeUpdate(CancelArgs& a) override;
    void BeforeDelete(CancelArgs& a) override;

private:
    QDate m_fechaPorDefecto;
};
