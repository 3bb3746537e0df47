#pragma once

#include "core/EscritorTabla.h"
#include "records/FilasEvento.h"

#include <QDate>
#include <QString>

#include <optional>

namespace db {
class Connection;
}

// One curative treatment or diagnosis of one animal (Curativa). The table has
// no key column: a row's key is its rowid, answered by the insert. Every
// write is on the caller's connection, so its transaction covers it; all
// throw db::Error.
class CCurativa {
public:
    // The rows of Curativa a grid saves through this owner: an animal, a date up to today and the
    // diagnosis, whichever window types them.
    class Filas : public FilasEvento {
    public:
        Filas() : FilasEvento(QStringLiteral("Curativa")) {}

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };

    // A row as the entry rules write it; a column left empty is not written.
    struct Fila {
        Fila(qint64 animal, qint64 diagnostico, const QDate& fecha) : animal(animal), diagnostico(diagnostico), fecha(fecha) {}
        qint64 animal = 0;
        qint64 diagnostico = 0;
        QDate fecha;
        std::optional<QString> tratamiento;    // the treatment's text ("+" marks a diagnosis an event implies)
        std::optional<double> valor;           // the quantity given
        std::optional<qint64> idTratamiento;   // the supplies item given
        std::optional<qint64> cuenta;          // the supplies account
    };

    static qint64 Insertar(db::Connection& c, const Fila& f);
    // The usual treatment row of the health windows, every column given.
    static qint64 Insertar(db::Connection& c, qint64 animal, qint64 diagnostico, const QDate& fecha, const QString& tratamiento,
                           double valor, qint64 idTratamiento, qint64 cuenta);
    // A row brought whole from another farm file (its columns as the
    // caller mapped them to this file's animals and lists).
    static qint64 InsertarCopia(db::Connection& c, const EscritorTabla::Valores& columnas);
    // A row of the animal window's grid, column by column: a new row when
    // `clave` is 0, else that row corrected. Answers the row's key.
    static qint64 Guardar(db::Connection& c, qint64 clave, const EscritorTabla::Valores& columnas);
    // One row by its key goes, its tombstone first.
    static void BorrarFila(db::Connection& c, qint64 clave);
};
