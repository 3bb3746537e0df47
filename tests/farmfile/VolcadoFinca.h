/*
 * Flattens a database's tables into one string that tests compare before and after an operation.
 */
#pragma once

#include "core/db/Connection.h"
#include "core/db/Statement.h"

#include <QString>
#include <QStringList>

// Every row of every table, as text: two equal dumps mean an unchanged file.
inline QString volcado(db::Connection& c)
{
    QString out;
    // Sorting by name keeps table creation order out of the comparison.
    db::Statement tablas = c.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                    "AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    QStringList nombres;
    while (tablas.next())
        nombres << tablas.value(0).toString();
    for (const QString& t : nombres) {
        // Rowid fixes the row order; a WITHOUT ROWID table would fail here.
        db::Statement st = c.prepare(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t));
        while (st.next()) {
            // A row (10, Lola) of Animales becomes "Animales|10|Lola".
            out += t;
            for (int i = 0; i < st.columnCount(); ++i)
                out += u'|' + st.value(i).toString();
            out += u'\n';
        }
    }
    return out;
}
