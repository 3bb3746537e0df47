#pragma once

#include "core/PropietarioFilas.h"

// The rows of an event table as a grid saves them through the table's owner:
// every row names its animal (IDAnimal) and its day (Fecha). Each owner of
// an event table derives its Filas from this and adds its own checks.
class FilasEvento : public PropietarioFilas {
public:
    explicit FilasEvento(QString tabla) : PropietarioFilas(std::move(tabla)) {}

    // The rules a caller whose own checks take rows the entry tabs refuse
    // asks for by name; the entry tabs and every other grid keep the defaults.
    //  - Fecha::DeLaVentana: the date is the window's to check. The chute
    //    capture windows (PropietariosCaptura) date a row by their picker, a
    //    day ahead too, or leave it undated when it was begun by typing its
    //    animal, and store it so.
    //  - Animal::Opcional: a row may name no animal. The reader's curative
    //    window stores a diagnosis given before any animal was read.
    enum class Fecha { HastaHoy, DeLaVentana };
    enum class Animal { Exigido, Opcional };
    void Elegir(Fecha regla) { m_fecha = regla; }
    void Elegir(Animal regla) { m_animal = regla; }

protected:
    // Refuses a row without an animal, or without a valid date up to today,
    // as the caller chose.
    void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;

    // The row's number column as it will be saved (0 when empty or no number).
    double Numero(db::Connection& c, std::optional<qint64> fila, const Valores& valores, const QString& columna) const;

private:
    Fecha m_fecha = Fecha::HastaHoy;
    Animal m_animal = Animal::Exigido;
};
