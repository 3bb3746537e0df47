#pragma once

#include "core/PropietarioFilas.h"

#include <QDate>
#include <QString>
#include <QVariantList>

// The owner of Lluvias: one row per day with the millimetres of rain. The
// file holds no unique index on the date (downloaded rows may repeat one), so
// the owner refuses a second row for a date that already has one.
class CLluvias {
public:
    static inline const QString kTabla = QStringLiteral("Lluvias");
    static inline const QString kFechaRepetida =
        QStringLiteral("Ya existe un registro para esa fecha. De clic en ver datos para editar el registro en esa fecha");

    // A statement and its bound values, for a grid's recordset.
    struct Consulta {
        QString sql;
        QVariantList parametros;
    };
    // The period's rows, both ends included, newest first.
    static Consulta DelPeriodo(const QDate& inicio, const QDate& fin);
    // No rows: the grid of new records.
    static Consulta Ninguna();

    // The rows a grid saves through this owner: GUID and stamps by the table
    // writer, the tombstone before the delete in the same transaction.
    class Filas : public PropietarioFilas {
    public:
        Filas() : PropietarioFilas(kTabla) {}

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };
};
