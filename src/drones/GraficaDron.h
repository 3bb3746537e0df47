#pragma once

#include "drones/basDrones.h"

#include <QString>

#include <array>
#include <vector>

// The bromatological drone window's logic: which legend class each cell
// falls in, the points of each class, and the pasture estimate drawn from
// the band cells. The window only draws what this holds.
namespace GraficaDron {

inline constexpr int kCielo = 0;
inline constexpr int kSuelo = 1;
inline constexpr int kInertes = 2;
inline constexpr int kPrimeraBanda = 3;
inline constexpr int kUltimaBanda = 10;
inline constexpr int kClases = 11;
inline constexpr int kSinPunto = -1;

// Milk goats (energy in MJ) and meat sheep (energy in Mcal).
inline constexpr int kLecheCabras = 0;
inline constexpr int kCarneOvinos = 1;

struct ColorSerie {
    int rojo, verde, azul;
};
// The eleven classes, then the selection outline.
const std::array<ColorSerie, 12>& ColoresSeries();

// Labels 0 to 10 of the classes and 11 the variable's title, for variable
// 0 protein, 1 energy, 2 FDN, 3 FDA; any other leaves 3 to 11 empty.
std::array<QString, 12> AsignarEtiquetas(int variable);

// The legend class of a cell (kSinPunto: drawn nowhere, counted nowhere),
// with the "Modulador" slider's value.
int ClasificarCelda(const CeldaDron& celda, int modulador);
int BandaPorRojoAjustado(double rojoAjustado);

struct Nutrientes {
    double proteina = 0;
    double energiaMJ = 0;
    double energiaMcal = 0;
    double fdn = 0;
    double fda = 0;
};

// The estimate from a, the mean adjusted red of the band cells.
Nutrientes EstimarNutrientes(double a, int tipoAnalisis);
double ObtenerMegaCalorias(double energiaMJ, int tipoAnalisis);
// MJ for kind 0, Mcal otherwise.
double ObtenerEnergia(const Nutrientes& n, int tipo);

struct PuntoDron {
    int columna;
    int fila;
};

struct Pintura {
    std::array<std::vector<PuntoDron>, kClases> puntos;
    int celdasBanda = 0;
    Nutrientes valores;
};

// Classifies the cells of the rectangle (columns and rows from 1, first ≤
// last) and estimates the nutrients of its band cells (zeros without any).
Pintura PintarCeldas(const RejillaDron& rejilla, int primeraColumna, int ultimaColumna, int primeraFila,
                     int ultimaFila, int modulador, int tipoAnalisis);

// The five value labels: protein, MJ, Mcal, FDN, FDA.
std::array<QString, 5> TextosValores(const Nutrientes& n);

}  // namespace GraficaDron
