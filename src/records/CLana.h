#pragma once

#include "core/EscritorTabla.h"
#include "records/FilasEvento.h"

#include <QDate>

// The owner of Lana: the wool clipped from an animal on a day, in kilos.
class CLana {
public:
    // One clip of the animal's measurement grid: a new row (clave 0) or the
    // row `clave` rewritten whole. Answers the row's key. Throws db::Error.
    static qint64 Escribir(db::Connection& c, qint64 clave, qint32 idAnimal, const QDate& fecha, double kilos);
    // The event editor's correction of some columns of the animal's row.
    static void Corregir(db::Connection& c, qint64 clave, qint64 idAnimal, const EscritorTabla::Valores& columnas);
    // A row deleted, its tombstone first. With an animal, only that
    // animal's row.
    static void BorrarFila(db::Connection& c, qint64 clave, std::optional<qint64> idAnimal = std::nullopt);

    // The rows of Lana a grid saves through this owner: an animal, a date up to today and kilos
    // above 0.
    class Filas : public FilasEvento {
    public:
        Filas() : FilasEvento(QStringLiteral("Lana")) {}

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };
};
