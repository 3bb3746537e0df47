// A shared library that is not the statistics component the program
// expects: either of another interface version or with no entry points.
#ifdef VERSION_AJENA
#include "statistics/IAnova.h"

#define EXPORTAR extern "C" __attribute__((visibility("default")))

EXPORTAR int veskcalc_version_interfaz() { return VERSION_AJENA; }
EXPORTAR veskcalc::IAnova* veskcalc_crear_anova() { return nullptr; }
EXPORTAR void veskcalc_destruir_anova(veskcalc::IAnova*) {}
#else
extern "C" int otra_funcion() { return 0; }
#endif
