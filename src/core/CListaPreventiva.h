#pragma once

#include "core/PropietarioFilas.h"

#include <QString>

#include <functional>

namespace db {
class Connection;
}

// Finds or adds the supply item of a treatment's text on the caller's
// connection and answers its number (throws db::Error). The items' owner
// sits above core, so windows down here are handed it by their caller.
using CreadorInsumo = std::function<qint64(db::Connection&, const QString&)>;

// The owner of ListaPreventiva, the treatments, on the caller's connection.
// Every supply item has a treatment of the same text, its twin; the list is
// kept complete here.
class CListaPreventiva {
public:
    // The rows of ListaPreventiva a grid saves through this owner: each with
    // a text no other treatment has (trimmed, any case).
    class Filas : public PropietarioFilas {
    public:
        Filas() : PropietarioFilas(QStringLiteral("ListaPreventiva")) {}

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };

    explicit CListaPreventiva(db::Connection& c) : m_c(c) {}

    qint64 IDPreventiva = 0;
    QString DescripcionTratamiento;

    void Init(qint64 idPreventiva);
    // Saved by its text: created when missing; a fresh record whose text
    // exists takes that entry and writes nothing.
    bool Guardar();
    // Deletes the treatments of that text (trimmed, any case), tombstones first.
    bool Eliminar(const QString& descripcion);
    // Adds the twin of every supply item that has none (stamped, with GUID).
    bool CrearElementosFaltantes();
    // Renames the treatments of `anterior` to `nuevo`, then adds the missing twins.
    bool ActualizarElemento(const QString& anterior, const QString& nuevo);

private:
    db::Connection& m_c;
};
