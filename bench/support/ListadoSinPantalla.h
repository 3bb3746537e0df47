#pragma once

#include "listings/pipeline/basListados.h"

// A listing's windows answered without a screen: nothing is shown, and every
// question a bench does not answer itself is cancelled. Each bench says its
// own period.
struct ListadoSinPantalla : basListados::IVentanasListado {
    void PeriodoContable(basListados::EstadoListado& e) override { e.bListadoCancelado = true; }
    QString FiltroPotreros(basListados::EstadoListado&) override { return {}; }
    void AsistenteCriterios(basListados::EstadoListado& e) override { e.bListadoCancelado = true; }
    void NuevaVentana(basListados::EstadoListado&) override {}
    void Titulo(basListados::EstadoListado&, const QString&) override {}
    void MostrarVentana(basListados::EstadoListado&) override {}
    void MostrarEnviarAGrupo(basListados::EstadoListado&) override {}
    void ParametrosMuestreo(basListados::EstadoListado& e) override { e.bListadoCancelado = true; }
    void ElegirAnimal(basListados::EstadoListado& e) override { e.bListadoCancelado = true; }
    void AbrirLibro(const QString&) override {}
    bool Grafico(int) override { return true; }
    void Espera(bool) override {}
};
