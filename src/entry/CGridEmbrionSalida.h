#pragma once

#include "entry/CGridEmbrionLibro.h"

// The embryo exit tab ("EmbrionSalida"): one row of EmbrionKardexSalida
// per embryo leaving the stock, valued from the supplies ledger, checked for
// availability and single use, mirrored as a supply exit when embryos are
// kept in the supplies ledger; deleting it also takes the transfer that
// used the embryo.
class CGridEmbrionSalida : public CGridEmbrionLibro {
public:
    enum Columna : int {
        kFecha = 0, kEmbrion = 1, kValor = 2, kMotivo = 3, kCuenta = 4,
        kIDKardex = 5, kModificado = 6, kGuid = 7,
    };

    CGridEmbrionSalida(DataGrid& grid, frmDatos& contexto);

    void AlistarRejilla(QString& sql, const QVariantList& parametros = {}) override;
    void ValidaFila(CancelArgs& error) override;
    void OnAddNew() override;
    void BeforeColUpdate(ColUpdateArgs& a) override;
    void BeforeDelete(CancelArgs& a) override;
    void BeforeUpdate(CancelArgs& a) override;

private:
    bool Guardar();
};
