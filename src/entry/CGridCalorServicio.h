#pragma once

#include "entry/IGrid.h"

#include <QHash>
#include <QString>

#include <memory>

namespace adodb {
class Recordset;
}

// The heats-and-services tab ("Calores"): one row of CaloresServicios per
// heat of a female on a day, served by a live sire or a straw or not served.
// Picking a female checks her history and may record a reabsorption or an
// abortion; picking a sire sets the service type; a row is checked whole
// before the grid writes it. When the farm keeps its semen in the ledger
// ("SemenEnKardex" "SI") a straw service also carries the ledger account and
// exit reason of its straw (two unbound columns) and writes the straw's exit.
//
// What belongs to one row (the heat-only record it replaces) is kept by the
// row's GUID, so a row abandoned after a pick leaves nothing behind.
class CGridCalorServicio : public IGrid {
public:
    enum Columna : int {
        kFecha = 0,
        kFechaFin = 1,
        kHembra = 2,
        kToro = 3,
        kObservaciones = 4,
        kEmpleado = 5,
        kTipo = 6,
        kCuenta = 7,
        kMotivo = 8,
        kEsServicio = 9,
        kGuid = 10,
    };
    static constexpr int kCuentaInicial = 2;
    static constexpr int kMotivoInicial = 9;

    CGridCalorServicio(DataGrid& grid, frmDatos& contexto);
    ~CGridCalorServicio() override;

    frmDatos* Context() const override { return &m_w; }
    DataGrid* Grid() const override { return &m_g; }

    void AlistarRejilla(QString& sql, const QVariantList& parametros = {}) override;
    void ComboSelect(int col) override;
    void ValidaFila(CancelArgs& error) override;
    void UnboundColumnFetch(UnboundFetchArgs& a) override;
    void OnAddNew() override;
    void BeforeColUpdate(ColUpdateArgs& a) override;
    void BeforeDelete(CancelArgs& a) override;
    void BeforeUpdate(CancelArgs& a) override;

    void ValidarSeleccionTipoServicio();
    void SeleccionarTipoServicio();

    int cuentaRecordada() const { return m_cuenta; }
    int motivoRecordado() const { return m_motivo; }

private:
    bool Guardar();
    void terminarValidaFila(CancelArgs& error, const QString& m, bool ok);
    void elegirHembra();
    void cargarListasAnimales(const QDate& fecha);
    bool cambiarEncargado();
    QString guidFila() const;
    QVariant valor(int col) const;
    qint32 numero(int col) const;

    DataGrid& m_g;
    frmDatos& m_w;
    std::shared_ptr<adodb::Recordset> m_clon;
    int m_cuenta = kCuentaInicial;
    int m_motivo = kMotivoInicial;
    // Row GUID -> GUID of the heat-only record of the same female and day
    // that the row replaces when it is written.
    QHash<QString, QString> m_calorReemplazado;
};
