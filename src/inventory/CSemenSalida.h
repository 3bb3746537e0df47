#pragma once

#include "inventory/FilasSemen.h"
#include "inventory/LibroKardex.h"

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

class CKardexSalida;

// One exit of a straw sire's straws (SalidasSemen) on the caller's
// connection. A service's straw is the exit whose GuidServicio is the
// service's GUID: found, rewritten and deleted by it. The semen ledger's
// exit (LibroSemen).
class CSemenSalida : public LibroSemen::Registro<CSemenSalida> {
public:
    explicit CSemenSalida(db::Connection& c);

    qint64 IDSalidaSemen = 0;
    qint64 IDElemento = 0;
    qint64 IDMotivoSalida = 0;
    qint64 IDCuentaKardex = 0;
    QString Fecha;
    QString Motivo;
    qint64 Cantidad = 0;
    QString Modificado;
    QString Creado;
    QString GuidSemenSalida;
    QString GuidServicio;

    // Whole numbers in the accessors: setting stores the whole number,
    // reading rounds halves to even; a loaded fraction is written back as is.
    qint64 Valor() const;
    void setValor(qint64 valor) { m_valor = double(valor); }
    double ValorGuardado() const { return m_valor; }

    void Init(qint64 idSalidaSemen);
    // Loads nothing for an empty GUID.
    void InitByGuidServicio(const QString& guidServicio);
    // Guardar, the ledger's, stores Motivo followed by one blank, as the
    // ledger always has.

    // The straw of a service: with SemenEnKardex "SI" and a straw sire, the
    // service's semen exit (1 straw) and its mirrored supply exit are made or
    // rewritten together; `guidServicio` receives the normalised GUID. True
    // when nothing was due, when both were saved, and when the supply exit
    // was refused: that is told in a box ("... se hará en todo caso."),
    // nothing of the straw is saved and the service stands without it.
    // False when a write failed.
    bool ActualizarInsumoSemen(qint64 idToro, const QDate& fecha, const QString& motivo, qint64 idMotivoSalida,
                               qint64 idCuentaKardex, QString& guidServicio);

    bool EliminarSalidaSemen(qint64 idElemento, const QDate& fecha);
    bool EliminarSalidaSemenDeServicio(const QString& guidServicio);
    bool EliminarDesdeSalidaKardex(const CKardexSalida& salida);

    bool Validar();

    // The rows of the exits window, stamped and tombstoned by the table
    // writer. A service's straw is refused for deletion: it goes with its
    // service, which would otherwise make a second supply exit on its next save.
    class Filas : public FilasSemen {
    public:
        Filas();

    protected:
        void ComprobarEliminar(db::Connection& c, qint64 fila) override;
    };

private:
    friend LibroSemen::Registro<CSemenSalida>;
    static const LibroSemen::Columnas<CSemenSalida>& Columnas();
    static const FilaLibro::Tabla& Fila();

    double m_valor = 0;
};
