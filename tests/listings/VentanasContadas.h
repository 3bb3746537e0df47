/*
 * Implements the listing windows interface with overrides that return at once and never touch the
 * EstadoListado passed in, so flags such as bListadoCancelado keep the value they came with.
 */
#pragma once

// The screen of a listing run that asks nothing: every dialog accepted as
// it stands, the windows shown counted.

#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/basListados.h"

#include <QString>

struct VentanasContadas : basListados::IVentanasListado {
    // Not reset here: an object reused for a second run counts on from the first.
    int mostradas = 0;
    void PeriodoProyeccion(basListados::EstadoListado&) override {}
    void PeriodoContable(basListados::EstadoListado&) override {}
    QString FiltroPotreros(basListados::EstadoListado&) override { return {}; }
    void AsistenteCriterios(basListados::EstadoListado&) override {}
    void NuevaVentana(basListados::EstadoListado&) override {}
    void Titulo(basListados::EstadoListado&, const QString&) override {}
    // The only override that counts; NuevaVentana and Titulo alone leave mostradas unchanged.
    void MostrarVentana(basListados::EstadoListado&) override { ++mostradas; }
    void ParametrosMuestreo(basListados::EstadoListado&) override {}
    void ElegirAnimal(basListados::EstadoListado&) override {}
    void MostrarEnviarAGrupo(basListados::EstadoListado&) override {}
    void AbrirLibro(const QString&) override {}
    // False whatever number is passed, so a caller's true branch is not exercised.
    bool Grafico(int) override { return false; }
    void Espera(bool) override {}
};
