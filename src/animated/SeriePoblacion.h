#pragma once

#include "animated/CalculadorSerie.h"

// Codes 1 to 88: the population report by time's column for each window,
// over the whole herd.
class SeriePoblacion final : public CalculadorSerie {
public:
    int Familia() const override { return 1; }
    int PrimerCodigo() const override { return 1; }
    int UltimoCodigo() const override { return 88; }
    TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c,
                              const std::vector<SeleccionInformes::Intervalo>& ventanas,
                              const Progreso& progreso, FuentesSerie& fuentes) const override;
    using CalculadorSerie::Calcular;
};
