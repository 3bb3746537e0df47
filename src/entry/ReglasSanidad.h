#pragma once

#include <QDate>
#include <QString>

#include <optional>

// A treatment row's supplies exit, made through the installed supplies
// register when the farm records supplies movements.
namespace ReglasSanidad {

struct Tratamiento {
    QDate fecha;
    std::optional<long> animal;  // empty: none chosen
    std::optional<long> tratamiento;
    std::optional<long> cuenta;
    double cantidad = 0;
    bool curativa = false;  // curative (exit reason 2), else preventive (3)
};

// nullopt when the exit was made or none is due (the farm records no
// movements, no register installed, no animal, treatment or account); else
// the register's refusal.
// `grabarMovimientos`: the farm's "record supplies movements" setting.
std::optional<QString> CrearSalidaInsumos(const Tratamiento& t, bool grabarMovimientos);

}  // namespace ReglasSanidad
