#pragma once

#include "animated/CalculadorSerie.h"

// Codes 255 (average heat-stress index of the loggers' readings) and 256
// (the rain recorded), one value per window, whole numbers rounded half
// away from zero. A reading belongs to the day its stamp shows, so a window
// takes [first day 00:00, day after the last 00:00), as the climate reports
// by time do. A window without readings or rain records leaves its cell
// unset (no value in the chart); rain records of 0 give 0.
class SerieClima final : public CalculadorSerie {
public:
    int Familia() const override { return 5; }
    int PrimerCodigo() const override { return 255; }
    int UltimoCodigo() const override { return 256; }
    TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c,
                              const std::vector<SeleccionInformes::Intervalo>& ventanas,
                              const Progreso& progreso, FuentesSerie& fuentes) const override;
    using CalculadorSerie::Calcular;
};
