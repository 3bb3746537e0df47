#pragma once

#include "core/EscritorTabla.h"

#include <QDate>

namespace db {
class Connection;
}

// The owner of PEscrotal: a male's scrotal perimeter measured on a day. The
// writes run on the caller's connection, so its transaction covers them;
// they throw db::Error.
class CPerimetroEscrotal {
public:
    // One row by its key (rowid): a new one when `clave` is 0. Returns the
    // row's key.
    static qint64 Escribir(db::Connection& c, qint64 clave, qint32 idAnimal, const QDate& fecha, double perimetro);
    // One row by its key goes, its tombstone first.
    static void BorrarFila(db::Connection& c, qint64 clave);
    // A row brought whole from another farm file (its columns as the caller
    // mapped them to this file's animals). Returns the row's key.
    static qint64 InsertarCopia(db::Connection& c, const EscritorTabla::Valores& columnas);
};
