#pragma once

// The simulator pages a map window's "Analizar" opens: each is written,
// shown, waited for and recomputed once, so it takes the value the window
// left pending.
namespace PaginasMapaDron {

// 0 milk flock, 1 meat flock; any other index opens nothing.
void AbrirCapacidadCarga(int indice);
// 0 pastures, 1 trees, 2 a meat herd's CO2 balance, 3 a milk herd's, 4 a
// dual-purpose herd's; any other index opens nothing.
void AbrirCaptacionCO2(int indice);
// 0 milk goats, 1 meat sheep; any other index recomputes the page shown.
void AbrirMinerales(int indice);

}  // namespace PaginasMapaDron
