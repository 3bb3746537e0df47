#pragma once

#include "core/EscritorTabla.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace db {
class Connection;
}

// One abortion of one female (Abortos), numbered per female. The table has
// no key column: a row's key is its rowid, answered by the insert. Every
// write is on the caller's connection, so its transaction covers it; all
// throw db::Error.
class CAborto {
public:
    // The female's next abortion: numbered one past her latest by date (1
    // for her first). `sexo`: what the birth row gives for it (its first offspring-number
    // cell, 0 when blank); empty when the row gives nothing.
    static qint64 Registrar(db::Connection& c, qint64 hembra, const QDate& fecha, int edadFeto, const QString& observaciones,
                            const QVariant& sexo = QVariant());
    // A row brought whole from another farm file (its columns as the
    // caller mapped them to this file's animals).
    static qint64 InsertarCopia(db::Connection& c, const EscritorTabla::Valores& columnas);
    // One row of the animal's, by its key: the given columns corrected,
    // stamped; or the row gone, its tombstone first.
    static void Corregir(db::Connection& c, qint64 clave, qint64 hembra, const EscritorTabla::Valores& columnas);
    static void BorrarFila(db::Connection& c, qint64 clave, qint64 hembra);
};
