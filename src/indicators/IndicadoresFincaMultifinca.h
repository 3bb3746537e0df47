#pragma once

#include "multifarm/IndicadoresFinca.h"

// The dashboard codes as the multi-farm upload's indicator summary needs
// them: each code with a chart row gets its current value (a code whose
// rule stores none keeps its earlier value), through the rows' owner.
class IndicadoresFincaMultifinca final : public FuenteIndicadoresFinca {
public:
    bool ActualizarValores(const std::shared_ptr<db::Connection>& c, const QDate& hoy, const Paso& paso) override;
};
