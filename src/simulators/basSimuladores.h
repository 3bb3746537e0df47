#pragma once

#include "simulators/PaginaModelo.h"

#include <QString>
#include <QStringList>

// The recalculation of the simulator pages on their page model: the kind
// read from the page's `TipoArbol`, one chain of steps per kind, each step
// writing its result before the next reads it back as shown.
//
// The two texts of the factor window: `variable` names a result the caller
// has just set (the chain starts after it, so that result keeps the
// caller's text); any other text runs the whole chain. The element to give
// back is looked up by the window layer once the page is written.
namespace basSimuladores {

// Kinds in the order the recalculation compares them (exactly, letter case
// included).
inline constexpr const char* kProdLeche = "ProdLeche";
inline constexpr const char* kProdCarne = "ProdCarne";
inline constexpr const char* kReproduccion = "Reproduccion";
inline constexpr const char* kCapCarga = "CapCarga";
inline constexpr const char* kCapCargaCarne = "CapCargaCarne";
inline constexpr const char* kCaptacionCO2 = "CaptacionCO2";
inline constexpr const char* kCeba = "Ceba";
inline constexpr const char* kPoblacion = "Poblacion";

// The ids a kind reads or writes (the ration pages' and those the second
// recalculation computes included); empty for any other kind. A carrying
// capacity or CO2 capture page takes the pending drone value first
// (PraderaDron).
QStringList IdsDelTipo(const QString& tipo);
bool EsTipoSimulador(const QString& tipo);

struct Desenlace {
    // False when a check stopped the run before any step: nothing written,
    // nothing given back; `mensaje` and `titulo` for the box.
    bool corrido = false;
    QString mensaje, titulo;
    // The kind honours the element the factor window asks for.
    bool devuelve = false;
};

Desenlace Recalcular(const QString& tipo, PaginaModelo& pagina, const QString& variable);

}  // namespace basSimuladores
