#pragma once

#include "entry/CGridEmbrionLibro.h"

// An embryo coming into the ledger, one row per embryo: a count
// (EmbrionKardexInventario) or a purchase (EmbrionKardexEntrada), shown with
// the embryo's own record (identification, sire, dam, supplier). The row is
// saved with its embryo (created, or renamed after the question) and, when
// embryos are kept in the supplies ledger, with the supply row that mirrors
// it; all in the grid's row transaction.
class CGridEmbrionIngreso : public CGridEmbrionLibro {
public:
    enum class Tipo { Inventario, Entrada };

    void AlistarRejilla(QString& sql, const QVariantList& parametros = {}) override;
    void ValidaFila(CancelArgs& error) override;
    void OnAddNew() override;
    void BeforeColUpdate(ColUpdateArgs& a) override;
    void BeforeDelete(CancelArgs& a) override;
    void BeforeUpdate(CancelArgs& a) override;

    // Counts only: a typed identification that exists may be that embryo.
    bool ValidarEmbrionExistente();

protected:
    CGridEmbrionIngreso(DataGrid& grid, frmDatos& contexto, Tipo tipo);

private:
    bool Guardar();
    bool proveedorEscrito();
    QString tabla() const;
    QString campoGuid() const;
    QString campoKardex() const;

    Tipo m_tipo;
};
