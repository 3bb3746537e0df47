#pragma once

#include <cstdint>
#include <string>

#include "statistics/Coleccion.h"

// The interface of the statistics component Veskcalc (libveskcalc), shared
// by the library and by the program that loads it at run time.
//
// The library exports three C functions (names below): the interface
// version it was built with, a factory and the matching destroy function.
// The loader refuses a library whose version differs from
// kVersionInterfaz, because the object layout and Coleccion are compiled
// into both sides. Raise the number on any change to this header or to
// Coleccion.h.
//
// No exception crosses the boundary: every operation answers an Estado, and
// a failed operation leaves in the caller's collections whatever it had
// appended before the failing step.
namespace veskcalc {

inline constexpr int kVersionInterfaz = 1;

struct Estado {
    CodigoError codigo = CodigoError::Ninguno;
    std::string mensaje;  // Spanish, ready to show

    bool ok() const noexcept { return codigo == CodigoError::Ninguno; }
    explicit operator bool() const noexcept { return ok(); }
};

// One-way analysis of variance. The object keeps no state between calls,
// touches no file and may be used from any one thread at a time.
class IAnova {
public:
    // Appends to every series "Media" and to the outer collection "Media",
    // "SCT", "SCF", "SCR", "SCTgl", "SCFgl", "SCRgl", "MCA", "MCE",
    // "FRatio" and "P", unrounded.
    virtual Estado Ejecutar(Coleccion& SeriesCollection) noexcept = 0;

    // The analysis the program uses: appends "Media" and "SC" to every series
    // and "Media", "SCT", "gl", "glT", "glR", "SS", "SR", "MS", "MR",
    // "FRatio" and "P" to the outer collection (6 decimals, "P" 8).
    virtual Estado Ejecutar2(Coleccion& SeriesCollection) noexcept = 0;

    // Building blocks of the two analyses. Each expects the collection in the
    // state its caller leaves it in (the last items being the results the
    // caller has appended so far).
    virtual Estado CalculateSC(const Coleccion& itm, double& resultado) noexcept = 0;
    virtual Estado CalculateSCTgl(const Coleccion& itm, std::int32_t& resultado) noexcept = 0;
    virtual Estado CalculateSCR(const Coleccion& itm, double& resultado) noexcept = 0;
    virtual Estado CalculateSCF(const Coleccion& itm, double& resultado) noexcept = 0;
    virtual Estado CalculateSCT2(const Coleccion& itm, double media, double& resultado) noexcept = 0;
    virtual Estado CalculateSCT(const Coleccion& itm, double& resultado) noexcept = 0;
    virtual Estado RoundAmount(double numero, std::int32_t decimales, double& resultado) noexcept = 0;
    virtual Estado CalculateMedia(const Coleccion& itm, double& resultado) noexcept = 0;

protected:
    // Objects are released through the library's destroy function, so that
    // the library's own allocator frees them.
    virtual ~IAnova() = default;
};

}  // namespace veskcalc

extern "C" {
using VeskcalcVersionFn = int (*)();
using VeskcalcCrearAnovaFn = veskcalc::IAnova* (*)();
using VeskcalcDestruirAnovaFn = void (*)(veskcalc::IAnova*);
}

namespace veskcalc {
inline constexpr const char* kSimboloVersion = "veskcalc_version_interfaz";
inline constexpr const char* kSimboloCrear = "veskcalc_crear_anova";
inline constexpr const char* kSimboloDestruir = "veskcalc_destruir_anova";
}  // namespace veskcalc
