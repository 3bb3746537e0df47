#pragma once

#include "core/PropietarioFilas.h"

// The rows of an event table as a grid saves them through the table's owner:
// every row names its animal (IDAnimal) and its day (Fecha). Each owner of
// an event table derives its Filas from this and adds its own checks.
class FilasEvento : public PropietarioFilas {
public:
    explicit FilasEvento(QString tabla) : PropietarioFilas(std::move(tabla)) {}

    // Why a row naming `animal` on `fecha` is refused, in the words every
    // door shows (the entry grid, the chute, the reader's windows); empty
    // when its animal and date may be saved.
    static QString Motivo(const QVariant& animal, const QVariant& fecha);

protected:
    // Refuses a row without an animal, or without a valid date up to today.
    void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;

    // The row's number column as it will be saved (0 when empty or no number).
    double Numero(db::Connection& c, std::optional<qint64> fila, const Valores& valores, const QString& columna) const;
};
