#pragma once

#include "statistics/IAnova.h"

namespace veskcalc {

// The one-way analysis of variance behind IAnova. Stateless; every
// operation works on the collections it is given and appends its results to
// them, step by step, so a failure leaves what came before it in place.
class Anova final : public IAnova {
public:
    Anova() = default;
    ~Anova() override = default;

    Estado Ejecutar(Coleccion& SeriesCollection) noexcept override;
    Estado Ejecutar2(Coleccion& SeriesCollection) noexcept override;
    Estado CalculateSC(const Coleccion& itm, double& resultado) noexcept override;
    Estado CalculateSCTgl(const Coleccion& itm, std::int32_t& resultado) noexcept override;
    Estado CalculateSCR(const Coleccion& itm, double& resultado) noexcept override;
    Estado CalculateSCF(const Coleccion& itm, double& resultado) noexcept override;
    Estado CalculateSCT2(const Coleccion& itm, double media, double& resultado) noexcept override;
    Estado CalculateSCT(const Coleccion& itm, double& resultado) noexcept override;
    Estado RoundAmount(double numero, std::int32_t decimales, double& resultado) noexcept override;
    Estado CalculateMedia(const Coleccion& itm, double& resultado) noexcept override;
};

}  // namespace veskcalc
