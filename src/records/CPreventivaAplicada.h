#pragma once

#include "core/EscritorTabla.h"
#include "records/FilasEvento.h"

#include <QDate>

namespace db {
class Connection;
}

// One preventive treatment given to one animal (PreventivaAplicada). The
// table has no key column: a row's key is its rowid, answered by the insert.
// Every write is on the caller's connection, so its transaction covers it;
// all throw db::Error.
class CPreventivaAplicada {
public:
    // The rows of PreventivaAplicada a grid saves through this owner: an animal, a date up to today
    // and the treatment given.
    class Filas : public FilasEvento {
    public:
        Filas() : FilasEvento(QStringLiteral("PreventivaAplicada")) {}

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };

    static qint64 Insertar(db::Connection& c, qint64 animal, qint64 tratamiento, const QDate& fecha, double valor, qint64 cuenta);
    // A row brought whole from another farm file (its columns as the
    // caller mapped them to this file's animals and lists).
    static qint64 InsertarCopia(db::Connection& c, const EscritorTabla::Valores& columnas);
    // A row of the animal window's grid, column by column: a new row when
    // `clave` is 0, else that row corrected. Answers the row's key.
    static qint64 Guardar(db::Connection& c, qint64 clave, const EscritorTabla::Valores& columnas);
    // One row by its key goes, its tombstone first.
    static void BorrarFila(db::Connection& c, qint64 clave);
};
