#pragma once

#include "animated/CalculadorSerie.h"

// Codes 151 to 174: the milk report by time's column for each window, over
// the whole herd.
class SerieLeche final : public CalculadorSerie {
public:
    int Familia() const override { return 3; }
    int PrimerCodigo() const override { return 151; }
    int UltimoCodigo() const override { return 174; }
    TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c,
                              const std::vector<SeleccionInformes::Intervalo>& ventanas,
                              const Progreso& progreso, FuentesSerie& fuentes) const override;
    using CalculadorSerie::Calcular;
};
