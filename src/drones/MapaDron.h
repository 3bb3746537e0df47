#pragma once

#include "drones/basDrones.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// The map windows of a drone photo (forage on offer, carbon captured and
// the foliar minerals in two versions): what each cell becomes, the
// figures of a painted range and the baseline calibration. The windows
// draw what this computes; tests drive it without a screen.
namespace MapaDron {

enum class Tipo { Aforo, CO2, MineralV3, MineralV4 };

inline constexpr int kSinPunto = -1;
inline constexpr int kCielo = 0;
inline constexpr int kSuelo = 1;
inline constexpr int kInertes = 2;
inline constexpr int kPrimeraBanda = 3;
inline constexpr int kVegetacion = 100;
inline constexpr int kMaxClases = 13;
inline constexpr int kMinerales = 10;

struct Color {
    int rojo, verde, azul;
};

// What sets one window apart from the others: all data, one frame.
struct Perfil {
    Tipo tipo;
    QString ventana;      // the window's class name
    QString titulo;       // its caption
    QString encabezado;   // lblComponentes
    int clases;           // 13 forage and carbon, 11 minerals
    std::array<Color, kMaxClases> colores;
    std::array<Color, 3> leyenda;   // text colours of legend items 1 to 3
    QString serieEspectro;          // empty: the selected mineral's name
    bool calibra;                   // "Punto Post-Pastoreo"
    bool eliminaDatos;              // "Eliminar datos"
};
const Perfil& PerfilDe(Tipo tipo);
inline bool EsMineral(Tipo t) { return t == Tipo::MineralV3 || t == Tipo::MineralV4; }

// The class names: 13 for forage and carbon; for the minerals 12, entry 11
// the mineral's name (3 to 11 empty for a mineral out of 0 to 9).
std::vector<QString> CargarClases(Tipo tipo, int mineral = 0);
// Option captions "K" … "S" and the minerals' names.
const std::array<QString, kMinerales>& OpcionesMinerales();

// Sky, soil, inert, no point or kVegetacion: the same rules in the four
// windows, the limit 275 plus the slider.
int ClaseBase(const CeldaDron& celda, int modulador);

// Forage of a cell, kg/m², and its band (a limit goes to the band above).
double AforoCelda(double rojoAjustado, double energiaBase, double materiaSeca);
int BandaAforo(double aforo);
// Carbon of a cell, kg CO2/m², and its band (a limit goes up).
double CarbonoCelda(double rojoAjustado, double energiaBase);
int BandaCarbono(double carbono);

// One vegetation cell's estimate; minerals in the order K, P, Mg, Ca, Cu,
// Fe, Zn, Mn, B, S.
struct Estimacion {
    double proteina = 0, fdn = 0, fda = 0;
    std::array<double, kMinerales> minerales{};
};
Estimacion EstimarV4(double rojoAjustado);
Estimacion EstimarV3(double rojoAjustado);
// The band class (3 to 10) of a mineral's value: a limit goes down.
int BandaMineral(Tipo tipo, int mineral, double valor);
// A mean as its label shows it ("##0.##", iron, zinc and manganese "##0",
// version 3's boron "##0").
QString TextoMedia(Tipo tipo, int mineral, double media);

// VB's number patterns: at most `decimales` decimals, halves away from
// zero, trailing zeros dropped; `cero` writes a digit before the point
// below 1; `punto` keeps the point when no decimals follow.
QString Formato(double valor, int decimales, bool cero, bool punto);
double Redondear(double valor, int decimales);  // halves away from zero
double RedondearPar3(double valor);             // three decimals, halves to even

struct Punto {
    int columna, fila;
};

// The inputs a painting reads; a box that is not a number is nothing.
struct Entradas {
    std::optional<double> energiaBase;
    std::optional<double> materiaSeca;
    int modulador = 6;
    int mineral = 0;
};

// The window's figures, kept from one painting to the next.
struct Cifras {
    double aforo = 0, energia = 0, fdn = 0, fda = 0;
    QString lblAforo, lblFDN, lblFDA, lblCobertura;
    double proporcion = 0, carbono = 0;
    QString lblCO2;
    Estimacion ultima;  // the last vegetation cell's estimate
    std::array<QString, kMinerales> lblMinerales;
};

struct Pintura {
    std::vector<std::vector<Punto>> puntos;  // per class
    int vegetacion = 0;
    bool completa = true;  // false: the range left the grid
    QString aviso;         // why the figures were not recomputed
};

// Paints columns x1..x2 and rows y1..y2 (first ≤ last) and rewrites the
// figures. A range reaching outside the grid stops at its first missing
// cell and leaves the figures as they were.
Pintura Pintar(Tipo tipo, const RejillaDron& rejilla, int x1, int x2, int y1, int y2, const Entradas& e,
               Cifras& cifras);

// Each band's share of the grid, then "Suelo" and "Inertes" (the sky is
// left out): the percentages the spectrum chart shows.
std::vector<std::pair<QString, double>> Espectro(Tipo tipo, const std::vector<QString>& clases, const Pintura& p,
                                                 int celdasX, int celdasY);

// The baseline walked in steps of 0.001 until the range's rounded figure
// is 0. `valorCon` repaints with a baseline and gives the figure, or
// nothing when the repaint failed. Bounded: it also stops when the sign
// flips (the baseline nearer 0 stays), after `limite` steps or on a
// failed repaint.
struct Calibracion {
    enum Fin { Cero, CambioSigno, Limite, Fallo };
    double energiaBase = 0;
    int pasos = 0;
    Fin fin = Cero;
};
Calibracion Calibrar(double energiaBase, const std::function<std::optional<double>(double)>& valorCon,
                     int limite = 20000);

}  // namespace MapaDron
