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

    // How a save finds its entry: PorTexto by the text (a twin kept by its
    // item); ComoEscrito adds the text as typed, a second entry when one
    // already reads the same (a treatment the user typed and agreed to add).
    enum class Alta { PorTexto, ComoEscrito };

    void Init(qint64 idPreventiva);
    // PorTexto: a text no entry has is a new entry (a loaded record saved
    // under a new text leaves its old row alone); a text that exists updates
    // the record's own row, and a fresh record takes that entry and writes
    // nothing. ComoEscrito: a fresh record is always a new entry.
    bool Guardar(Alta alta = Alta::PorTexto);
    // Adds an entry of the text as given and answers its number; throws
    // db::Error, for a caller whose own trap tells the failure.
    static qint64 Insertar(db::Connection& c, const QString& descripcion);
    // Reports Guardar's failure under the caller's routine and module (a
    // window's handler that adds a typed treatment) instead of the owner's.
    void setTrampa(const QString& procedimiento, const QString& modulo)
    {
        m_procedimientoTrampa = procedimiento;
        m_moduloTrampa = modulo;
    }
    // Deletes the treatments of that text (trimmed, any case), tombstones first.
    bool Eliminar(const QString& descripcion);
    // Adds the twin of every supply item that has none (stamped, with GUID).
    bool CrearElementosFaltantes();
    // Renames the treatments of `anterior` to `nuevo`, then adds the missing twins.
    bool ActualizarElemento(const QString& anterior, const QString& nuevo);

private:
    db::Connection& m_c;
    QString m_procedimientoTrampa;
    QString m_moduloTrampa;
};
