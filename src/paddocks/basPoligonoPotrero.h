#pragma once

#include "records/CPotreroPoligono.h"
#include "records/CPuntoEnPoligono.h"

#include <QDate>

#include <optional>
#include <vector>

namespace db {
class Connection;
}

// What a plan is drawn on: a surface in its own units (the map windows use
// twips, 15 to a pixel), which tests replace with a recording one.
class ILienzo {
public:
    virtual ~ILienzo() = default;
    virtual double Ancho() const = 0;
    virtual double Alto() const = 0;
    virtual void Limpiar() = 0;
    virtual void AnchoLinea(int ancho) = 0;
    // Colour packed blue-green-red, red in the lowest byte (&HAA00 is green).
    virtual void Linea(double x1, double y1, double x2, double y2, quint32 color) = 0;
    virtual void Punto(double x, double y, double radio, quint32 color) = 0;
};

// The paddock plan: the outlines of PotreroPoligono drawn with one linear
// transform (one scale for both axes, north up), panned and zoomed, and the
// paddock under a point of the drawing. The view state is shared by every
// window that draws a plan.
namespace basPoligonoPotrero {

struct Desplazamiento {
    qint32 X = 0;
    qint32 Y = 0;
};
struct Extremos {
    double MinLongitud = 0;
    double MaxLongitud = 0;
    double MinLatitud = 0;
    double MaxLatitud = 0;
};
// One drawn segment, filed under its end point: the start point's position
// and the end point's paddock, in drawing order.
struct Segmento {
    qint32 idPotreroPoligono = 0;
    double x = 0;
    double y = 0;
    qint32 idPotrero = 0;
};
using Plano = std::vector<Segmento>;

// Shared view state.
extern qint32 Zoom;
extern QDate FechaProyeccion;
extern Desplazamiento DesplazamientoPlano;
extern std::optional<Plano> PlanoActual;
extern Extremos ExtremosPlano;
extern qint32 TipoPlano;  // 0 one paddock highlighted, 1 occupied paddocks
extern quint32 ColorSeleccion;

constexpr quint32 kVerde = 0xAA00;
constexpr qint32 kPasoPlano = 1000;
constexpr qint32 kLimitePlano = 32000;  // pan offsets stop here
constexpr qint32 kPasoZoom = 100000;

void AsignarColorSeleccion();
qint32 CentrarPlano(db::Connection& c, ILienzo& lienzo, qint32 potrero);
qint32 MoverPlanoDerecha(db::Connection& c, ILienzo& lienzo, qint32 potrero);
qint32 MoverPlanoIzquierda(db::Connection& c, ILienzo& lienzo, qint32 potrero);
qint32 MoverPlanoArriba(db::Connection& c, ILienzo& lienzo, qint32 potrero);
qint32 MoverPlanoAbajo(db::Connection& c, ILienzo& lienzo, qint32 potrero);
qint32 AcercarPlano(db::Connection& c, ILienzo& lienzo, qint32 potrero);
qint32 AlejarPlano(db::Connection& c, ILienzo& lienzo, qint32 potrero);

std::optional<Plano> ObtenerPlano(db::Connection& c, ILienzo& lienzo, qint32 potrero);
std::optional<Plano> PintarPlano(db::Connection& c, ILienzo& lienzo, qint32 potrero);
std::optional<Plano> PintarPotrerosOcupados(db::Connection& c, ILienzo& lienzo, const QDate& fecha);
bool PotreroEnArreglo(qint32 potrero, const std::vector<qint32>& numeros);
// The paddock whose outline holds the point strictly inside (0 when none);
// the last one in plan order wins where outlines overlap.
qint32 ObtenerIdPotreroPoligono(double x, double y, const std::optional<Plano>& plano);

// The transform from degrees to drawing units for a box, scale, offsets and
// drawing size (halves to even at every rounding).
struct Transformacion {
    Extremos caja;
    double escala = 0;
    qint64 ox = 0;
    qint64 oy = 0;
    static Transformacion Para(const Extremos& caja, qint32 zoom, const Desplazamiento& d, double ancho, double alto);
    double X(double longitud) const;
    double Y(double latitud) const;
};

// The rows the coordinates grid saves go through the points' owner.
using Filas = CPotreroPoligono::Filas;

}  // namespace basPoligonoPotrero
