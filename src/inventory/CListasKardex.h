#pragma once

#include "core/CListaPreventiva.h"

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

// The supplies ledger's lists on the caller's connection: items
// (ListaElementos), their treatment twins (ListaPreventiva) and suppliers
// (Proveedores). Items and treatments belong together by their text; every
// item has a treatment of the same text. Writes go through EscritorTabla in
// one transaction; failures answer false.

// The ledger side of an item: found by its whole text (any case), created
// with its treatment twin.
class CElementoKardex {
public:
    explicit CElementoKardex(db::Connection& c) : m_c(c) {}

    qint64 IDElemento = 0;
    QString Descripcion;
    QString Modificado;
    QString Creado;
    QString GuidListaElementoKardex;

    void Init(const QString& descripcion);
    void ObtenerElemento(qint64 idElemento);
    // Saves by text: a missing text makes a new item; then makes sure of its
    // treatment twin, in the same transaction.
    bool Guardar();
    // "" when the item existed (nothing written), else the creation message
    // or the failure message.
    QString VerificarElementoExiste(const QString& descripcion);
    // Count + entries − exits on the day, unrounded.
    double ObtenerExistenciaElemento(qint64 idElemento, const QDate& dia);

    // What ObtenerCrear does with an item found under another spelling: the
    // windows that name a new treatment give it the typed text, the grids
    // keep it as stored.
    enum class Hallado { Conservar, Renombrar };
    // The item of that text (spaces around and letter case aside); a missing
    // one is added as given, with its treatment twin of the same text,
    // inside the caller's transaction. Returns the item's number; throws
    // db::Error.
    static qint64 ObtenerCrear(db::Connection& c, const QString& descripcion, Hallado hallado);
    // Adds an item of that text as typed, a second one when an item reads
    // the same, with its treatment twin when the list lacks one; the same
    // transaction and errors as ObtenerCrear.
    static qint64 Crear(db::Connection& c, const QString& descripcion);
    // The item alone, as given, without its treatment twin (the list's next
    // completion adds it). Returns the item's number; throws db::Error.
    static qint64 Agregar(db::Connection& c, const QString& descripcion);
    // The same rule as the creator handed to the helpers below inventory.
    static CreadorInsumo Creador(Hallado hallado);

private:
    bool Cargar(const QString& donde, const QVariant& valor);

    db::Connection& m_c;
};

// The list side of an item: saved by its number (a new text renames it), and
// the rule that says whether an item may be deleted.
class CListaElementos {
public:
    // The rows of ListaElementos a grid saves through this owner: each with
    // a text no other item has (trimmed, any case), the text its treatment
    // twin is found by.
    class Filas : public PropietarioFilas {
    public:
        Filas() : PropietarioFilas(QStringLiteral("ListaElementos")) {}

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };

    explicit CListaElementos(db::Connection& c) : m_c(c) {}

    qint64 IDElemento = 0;
    QString Descripcion;
    const QString& Error() const { return m_error; }

    void Init(qint64 idElemento);
    bool Guardar();
    // Deletes the item, its tombstone first; its twin and ledger rows are the caller's.
    bool Eliminar(qint64 idElemento);
    // Refuses, with the reason in Error, while the item has ledger rows, its
    // treatment was given, or its embryo has embryo-ledger rows.
    bool ValidarEliminar(const QString& elemento);

private:
    db::Connection& m_c;
    QString m_error;
};

// A supplier saved by its name: a fresh record whose name exists writes nothing.
class CProveedor {
public:
    // The rows of Proveedores a grid saves through this owner: each with a
    // name no other supplier has (trimmed, any case).
    class Filas : public PropietarioFilas {
    public:
        Filas() : PropietarioFilas(QStringLiteral("Proveedores")) {}

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };

    explicit CProveedor(db::Connection& c) : m_c(c) {}

    qint64 IDProveedores = 0;
    QString Nombre;
    QString Telefono;
    QString Direccion;
    QString Mail;
    QString Contacto;

    void Init(qint64 idProveedores);
    void ObtenerProveedor(const QString& nombre);
    bool Guardar();
    QString VerificarProveedorExiste(const QString& nombre);

private:
    bool Cargar(const QString& donde, const QVariant& valor);

    db::Connection& m_c;
};

namespace basKardex {

// Before the supplies tab deletes an item row: asks ValidarEliminar; a
// refusal is shown under "Error al eliminar el registro" and answers false.
// Allowed: the treatment of the same text and the embryo the text names
// ("Embrion_" + name) go, tombstones first; the caller then deletes the item.
bool EliminarInsumoDesdeElementos(db::Connection& c, const QString& elemento);

}  // namespace basKardex
