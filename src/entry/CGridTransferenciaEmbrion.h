#pragma once

#include "entry/IGrid.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <memory>

class CLoginInterno;
namespace db {
class Connection;
}

// The embryo transfer tab ("Transferencia"): one row of
// TransferenciaEmbriones per embryo placed in a recipient. Committing a row
// also records the recipient's service (type 3, "Transferencia") and, when
// embryos are kept in the supplies ledger, the embryo's exit with its supply
// mirror, all in the row's transaction. What a row wrote is kept by its GUID
// while the tab is open: committing it again rewrites the same records,
// deleting it removes them with the transfer.
class CGridTransferenciaEmbrion : public IGrid {
public:
    enum Columna : int { kFecha = 0, kReceptora = 1, kToro = 2, kMadre = 3, kEmbrion = 4, kEdad = 5 };
    static constexpr int kCuenta = 1;
    static constexpr int kMotivo = 9;

    CGridTransferenciaEmbrion(DataGrid& grid, frmDatos& contexto);
    ~CGridTransferenciaEmbrion() override;

    frmDatos* Context() const override { return &m_w; }
    DataGrid* Grid() const override { return &m_g; }

    void AlistarRejilla(QString& sql, const QVariantList& parametros = {}) override;
    void ComboSelect(int col) override;
    void BeforeColUpdate(ColUpdateArgs& a) override;
    void BeforeColEdit(ColEditArgs& a) override;
    void BeforeUpdate(CancelArgs& a) override;
    void BeforeDelete(CancelArgs& a) override;

private:
    struct Escrito {
        QString servicio;       // GUID of the service the row wrote
        qint64 receptora = 0;   // and its female and day
        QDate dia;
        qint64 salida = 0;      // IDEmbrionKardexSalida of the exit it wrote
    };
    QString revisar(const QDate* dia);
    bool guardarServicio(const QDate& dia, Escrito& e);
    bool guardarSalida(const QDate& dia, Escrito& e);
    void quitarSalida(Escrito& e);
    int col(const QString& campo) const;
    QVariant valor(int col) const;
    qint64 numero(int col) const;
    db::Connection& c() const;

    DataGrid& m_g;
    frmDatos& m_w;
    std::shared_ptr<CLoginInterno> m_login;
    QHash<QString, Escrito> m_escritos;
};
