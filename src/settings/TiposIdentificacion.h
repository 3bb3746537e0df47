#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace db {
class Connection;
}

// The identification types of the farm (TipoIdentificacion): each names a
// text column of Identificacion. The four predefined types keep their names;
// a type added here gets its own column, and a rename renames the column with
// its data. Types are never deleted. "Aplicar" makes a type the farm's main
// identification: every animal is named after it.
//
// A type name becomes a column name, so it is checked first: not blank, at
// most 50 characters, no double quote, and no name of an existing column of
// Identificacion (case ignored). The type row and its column change in one
// transaction.
class TiposIdentificacion {
public:
    struct Tipo {
        qint64 id = 0;
        QString nombre;
    };

    // Every type, in table order.
    static QList<Tipo> Listar(db::Connection& c);
    static bool EsPredefinido(const QString& nombre);

    // Why `nombre` cannot be the name of a type ("" when it can). `actual`
    // is the type's present name when it is being renamed.
    static QString ValidarNombre(db::Connection& c, const QString& nombre, const QString& actual = {});

    // A new type with its column; the refusal or failure is shown and 0
    // answered, else the new type's number.
    static qint64 Agregar(const QString& nombre);
    // Renames a type and its column; refusals are shown. True when renamed.
    static bool Renombrar(qint64 id, const QString& nuevo);

    // "Aplicar": makes type `principal` the main identification and stores
    // `alterna` (a type number, or empty for none) as the alternate one.
    // Every animal gets an identification row; the old main column takes each
    // animal's present name; the new main column, where empty, takes "$$_"
    // followed by the row's Nombre; then every animal whose name changes is
    // renamed from the new main column (one set-based pass). One
    // transaction. When the engine refuses a name, that animal's value gets
    // the fewest "*" that make it unique in the new column. False after a
    // failure, which goes to the handler; nothing is written then.
    static bool Aplicar(qint64 principal, const QVariant& alterna);
};
