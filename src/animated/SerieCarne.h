#pragma once

#include "animated/CalculadorSerie.h"

// Codes 175 to 254: the meat report by time's column for each window (the
// weaning, growth and exit weights), over the whole herd.
class SerieCarne final : public CalculadorSerie {
public:
    int Familia() const override { return 4; }
    int PrimerCodigo() const override { return 175; }
    int UltimoCodigo() const override { return 254; }
    TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c,
                              const std::vector<SeleccionInformes::Intervalo>& ventanas,
                              const Progreso& progreso, FuentesSerie& fuentes) const override;
    using CalculadorSerie::Calcular;
};
