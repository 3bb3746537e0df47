#pragma once

#include "core/PropietarioFilas.h"

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

// The owner of TransferenciaEmbriones: one embryo placed in a recipient on
// a day, keyed by recipient and day. Every deletion of transfers (the embryo
// ledger's, an animal's, a recipient's after her birth) comes here and
// writes the tombstones first, on the caller's connection.
class CTransferenciaEmbriones {
public:
    explicit CTransferenciaEmbriones(db::Connection& c) : m_c(c) {}

    qint64 IDAnimal = 0;
    QString Fecha;
    qint64 IDMadreGenetica = 0;
    qint64 IdPadre = 0;
    QString IDCria;  // the embryo's name when the transfer comes from the embryo ledger
    qint64 EdadEmbrion = 0;
    qint64 IDVitSesionOPU = 0;
    qint64 IDCalidadEmbrion = 0;
    qint64 IDOvarioIzquierdo = 0;
    qint64 IDOvarioDerecho = 0;
    QString NumeroAsociacionDenuncio;
    QString NumeroFormularioDenuncio;
    QString FechaRadicacionDenuncio;
    QString Modificado;
    QString Creado;
    QString GuidTransferenciaEmbrion;
    QString Error;

    void Init(qint64 idAnimal, const QDate& dia);
    // One row per recipient and day: updated when there is one, else added.
    bool Guardar();
    // The transfers of the embryo (by name) on the day; true when there are
    // none. Error is left as it was.
    bool EliminarDesdeEmbrionFecha(const QString& nombreEmbrion, const QDate& dia);
    bool EliminarTransferenciaEnFecha(qint64 idAnimal, const QDate& dia);
    // Every transfer of the recipient, and, with `comoMadreGenetica`, those
    // where the animal is the genetic dam.
    bool EliminarDeAnimal(qint64 idAnimal, bool comoMadreGenetica = false);
    // One row by its rowid (the transfer a birth has just used).
    bool EliminarFila(qint64 fila);

    // Every transfer of the recipient, tombstones first, on the caller's
    // connection inside its transaction (a birth, a reabsorption). Throws
    // db::Error; returns the rows deleted.
    static qint64 BorrarDeReceptora(db::Connection& c, qint64 idAnimal);

    // The rows of the transfer grid: a recipient and a day, one row per
    // recipient and day.
    class Filas : public PropietarioFilas {
    public:
        Filas();

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };

private:
    // `conError`: the failure is told in Error (the embryo-ledger deletions
    // leave it as the caller put it, and its question shows no detail).
    bool Borrar(const QString& procedimiento, const QString& donde, const QVariantList& params, bool conError = true,
                int paso = 0);

    db::Connection& m_c;
};
