#pragma once

#include "animated/CalculadorSerie.h"

// Codes 89 to 150: the reproduction report by time's column for each
// window, over the whole herd.
class SerieReproduccion final : public CalculadorSerie {
public:
    int Familia() const override { return 2; }
    int PrimerCodigo() const override { return 89; }
    int UltimoCodigo() const override { return 150; }
    TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c,
                              const std::vector<SeleccionInformes::Intervalo>& ventanas,
                              const Progreso& progreso, FuentesSerie& fuentes) const override;
    using CalculadorSerie::Calcular;
};
