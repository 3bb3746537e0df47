// The three entry points of libveskcalc. The library is built with hidden
// visibility; these are the only symbols it exports.
#include <new>

#include "statistics/Anova.h"

#define VESKCALC_EXPORT extern "C" __attribute__((visibility("default")))

VESKCALC_EXPORT int veskcalc_version_interfaz()
{
    return veskcalc::kVersionInterfaz;
}

VESKCALC_EXPORT veskcalc::IAnova* veskcalc_crear_anova()
{
    return new (std::nothrow) veskcalc::Anova();
}

VESKCALC_EXPORT void veskcalc_destruir_anova(veskcalc::IAnova* anova)
{
    delete static_cast<veskcalc::Anova*>(anova);
}
