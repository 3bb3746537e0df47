#pragma once

#include "animated/CalculadorSerie.h"

// Codes 255 (average heat-stress index of the loggers' readings) and 256
// (the rain recorded), one value per window, whole numbers rounded half
// away from zero. The index takes the readings after the window's first
// midnight up to and with the midnight that ends it (a reading stamped with
// a day alone is that day's midnight); the rain takes the records of the
// window's days. A window without readings or rain records leaves its cell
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
