#pragma once

#include <QString>
#include <QVariantList>

#include <optional>

// The animals a whole-farm pass covers: every one (the default), one
// animal, or those whose numbers a key table holds (the shape of
// db::fillKeyTable: temp.<name>(id)).
struct AlcanceAnimales {
    AlcanceAnimales() = default;
    AlcanceAnimales(qint32 animal) : animal(animal) {}
    static AlcanceAnimales DeTabla(const QString& tablaClaves)
    {
        AlcanceAnimales a;
        a.tabla = tablaClaves;
        return a;
    }

    // `donde`, narrowed to the covered animals by `columna`; their number
    // is added to `params`.
    QString Condicion(const QString& donde, const QString& columna, QVariantList& params) const
    {
        if (animal) {
            params << *animal;
            return QStringLiteral("(%1) AND %2 = ?").arg(donde, columna);
        }
        // The pass's own condition behind "+": the engine then walks the
        // listed animals, not the rows that condition could pick by index.
        if (!tabla.isEmpty())
            return QStringLiteral("%2 IN (SELECT id FROM %3) AND +(%1)").arg(donde, columna, tabla);
        return donde;
    }

    std::optional<qint32> animal;
    QString tabla;
};
