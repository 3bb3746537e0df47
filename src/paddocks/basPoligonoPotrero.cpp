/*
 * Turns the stored outline points into line segments on a canvas and finds which paddock lies
 * under a point of that drawing. A paint reads the points, works out their bounding box, builds a
 * Transformacion from the box, the shared zoom and pan and the canvas size, and returns the
 * segments as a Plano. Panning, zooming and centring change the shared state first, then repaint
 * through ObtenerPlano and leave the result in PlanoActual. ObtenerIdPotreroPoligono works on such
 * a Plano, in canvas units, and so needs the one that matches what is on screen.
 */
#include "paddocks/basPoligonoPotrero.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/db/DbError.h"
#include "core/db/Connection.h"
#include "records/CPastoreo.h"
#include "records/CPotreroPoligono.h"

#include <algorithm>
#include <cmath>

namespace basPoligonoPotrero {

namespace {
const QString kModulo = QStringLiteral("basPoligonoPotrero");
}  // namespace

// Drawing units per degree. At its initial 0 every point falls on one spot, so a scale has to be
// set before the first drawing.
qint32 Zoom = 0;
QDate FechaProyeccion;
Desplazamiento DesplazamientoPlano;
// Filled by the centre, pan and zoom calls; PintarPlano and PintarPotrerosOcupados just return
// their plan.
std::optional<Plano> PlanoActual;
// PintarPlano leaves its box here so that tracks drawn afterwards can use the same transform.
Extremos ExtremosPlano;
qint32 TipoPlano = 0;
quint32 ColorSeleccion = kVerde;

namespace {

qint64 cerca(double v)
{
    return qint64(std::nearbyint(v));  // the default rounding: halves to even
}

using Vertice = CPotreroPoligono::Vertice;

// Every outline point, grouped by paddock in entry order, through the
// points' record class (which reports its own failed read; an answer to
// leave draws no outline).
std::vector<Vertice> leerVertices(db::Connection& c)
{
    return CPotreroPoligono(c.shared_from_this()).InitByIdPotrero(0).value_or(std::vector<Vertice>{});
}

Extremos extremos(const std::vector<Vertice>& vs)
{
    // Starts inside out, beyond any real longitude or latitude, so the first value found replaces
    // both ends. Each axis is judged alone: a point with just a latitude still widens the box,
    // though it will not be drawn.
    Extremos e{400, -400, 400, -400};
    for (const Vertice& v : vs) {
        if (v.longitud) {
            e.MinLongitud = std::min(e.MinLongitud, *v.longitud);
            e.MaxLongitud = std::max(e.MaxLongitud, *v.longitud);
        }
        if (v.latitud) {
            e.MaxLatitud = std::max(e.MaxLatitud, *v.latitud);
            e.MinLatitud = std::min(e.MinLatitud, *v.latitud);
        }
    }
    return e;
}

// A point without its latitude or longitude cannot be placed: the drawing
// routine hands it to the handler; going on passes it over (no segment
// reaches it and the previous point stays), leaving ends the drawing with
// no plan.
template <typename Color>
std::optional<Plano> dibujar(ILienzo& lienzo, const std::vector<Vertice>& vs, const Extremos& caja, Color color,
                             const QString& procedimiento)
{
    const Transformacion t = Transformacion::Para(caja, Zoom, DesplazamientoPlano, lienzo.Ancho(), lienzo.Alto());
    Plano plano;
    bool salir = false;
    // Places one point as a step of its own, so the handler is asked about each bad point
    // separately. False means the point has no position; `salir` then tells whether to stop
    // altogether or pass on to the next one.
    auto situar = [&](const Vertice& v, double& x, double& y) {
        const ResultadoPaso paso = AtraparErrores(procedimiento, kModulo, [&] {
            if (!v.longitud || !v.latitud)
                throw db::Error(ControlErrores::Err::UsoNoValidoDeNull, QStringLiteral("Uso no válido de Null"));
            x = t.X(*v.longitud);
            y = t.Y(*v.latitud);
        }, Trampa(1));
        salir = !paso.siguio();
        return bool(paso);
    };
    double px = 0, py = 0;
    std::size_t i = 0;
    // Looks for the first point that can be placed, the start of the first segment. If there is
    // none, the loop below does not run and the plan comes back empty.
    while (i < vs.size() && !situar(vs[i], px, py)) {
        if (salir)
            return std::nullopt;
        ++i;
    }
    qint32 anterior = 0;  // the first segment is always drawn
    for (++i; i < vs.size(); ++i) {
        const Vertice& v = vs[i];
        double vx = 0, vy = 0;
        if (!situar(v, vx, vy)) {
            if (salir)
                return std::nullopt;
            continue;
        }
        // A segment joins two points of the same paddock. With points 3A, 3B, 7C, 7D, A-B is
        // drawn, B-C is not because the paddock changes, and C-D is.
        if (anterior == 0 || anterior == v.idPotrero) {
            lienzo.Linea(px, py, vx, vy, color(v.idPotrero));
            plano.push_back({v.idPotreroPoligono, px, py, v.idPotrero});
        }
        // Moved on even when no segment was drawn, so that a new outline starts from its own first
        // point and not from the end of the previous one.
        px = vx;
        py = vy;
        anterior = v.idPotrero;
    }
    return plano;
}

qint32 acotar(qint32 v)
{
    return std::clamp(v, -kLimitePlano, kLimitePlano);
}

}  // namespace

// Puts the middle of the box at the middle of the canvas, then adds the pan. With longitudes
// -75.02 to -75.00, scale 100000 and width 6000, half the box is 1000 units, so ox = 3000 - 1000 =
// 2000: the west edge falls at 2000 and the east edge at 4000, centred on 3000.
Transformacion Transformacion::Para(const Extremos& caja, qint32 zoom, const Desplazamiento& d, double ancho, double alto)
{
    Transformacion t;
    t.caja = caja;
    t.escala = double(zoom);
    const double cLon = (caja.MinLongitud + caja.MaxLongitud) / 2;
    const double cLat = (caja.MinLatitud + caja.MaxLatitud) / 2;
    const qint64 tx = cerca((cLon - caja.MinLongitud) * t.escala);
    const qint64 ty = cerca((caja.MaxLatitud - cLat) * t.escala);
    t.ox = cerca(ancho / 2) - tx + d.X;
    t.oy = cerca(alto / 2) - ty + d.Y;
    return t;
}

double Transformacion::X(double longitud) const
{
    return double(cerca((longitud - caja.MinLongitud) * escala) + ox);
}

double Transformacion::Y(double latitud) const
{
    // Measured down from the northern edge because canvas y grows downwards; this keeps north at
    // the top.
    return double(cerca((caja.MaxLatitud - latitud) * escala) + oy);
}

void AsignarColorSeleccion()
{
    ColorSeleccion = kVerde;
}

// A failure goes to the central handler; a drawing left early gives no plan.
std::optional<Plano> PintarPlano(db::Connection& c, ILienzo& lienzo, qint32 potrero)
{
    std::optional<Plano> r;
    AtraparErrores(QStringLiteral("PintarPlano"), kModulo, [&] {
        AsignarColorSeleccion();
        lienzo.Limpiar();
        lienzo.AnchoLinea(3);
        const auto vs = leerVertices(c);
        if (vs.empty()) {
            // No points is an empty plan, not nullopt: there was nothing to draw, and the canvas
            // has already been cleared.
            r = Plano{};
            return;
        }
        // Stored before drawing, so the box is there for the tracks even if the drawing is left
        // halfway.
        ExtremosPlano = extremos(vs);
        r = dibujar(
            lienzo, vs, ExtremosPlano,
            [potrero](qint32 p) { return potrero != 0 && p == potrero ? ColorSeleccion : 0u; },
            QStringLiteral("PintarPlano"));
    }, Trampa(1));
    return r;
}

std::optional<Plano> PintarPotrerosOcupados(db::Connection& c, ILienzo& lienzo, const QDate& fecha)
{
    std::optional<Plano> r;
    AtraparErrores(QStringLiteral("PintarPotrerosOcupados"), kModulo, [&] {
        AsignarColorSeleccion();
        lienzo.Limpiar();
        lienzo.AnchoLinea(3);
        const auto vs = leerVertices(c);
        if (vs.empty()) {
            r = Plano{};
            return;
        }
        // Read once for the whole drawing; the colour lambda below looks each paddock up in this
        // list. The box here stays local, so ExtremosPlano keeps the one from PintarPlano.
        const std::vector<qint32> ocupados = CPastoreo(c.shared_from_this()).ObtenerPotrerosConAnimalesEnFecha(fecha);
        r = dibujar(
            lienzo, vs, extremos(vs),
            [&ocupados](qint32 p) { return p != 0 && PotreroEnArreglo(p, ocupados) ? ColorSeleccion : 0u; },
            QStringLiteral("PintarPotrerosOcupados"));
    }, Trampa(1));
    return r;
}

// TipoPlano picks the drawing; `potrero` counts for type 0 alone. For type 1 an unset projection
// date becomes a fixed valid one, so the query still receives a date. Other types touch nothing on
// the canvas and give no plan.
std::optional<Plano> ObtenerPlano(db::Connection& c, ILienzo& lienzo, qint32 potrero)
{
    if (TipoPlano == 0)
        return PintarPlano(c, lienzo, potrero);
    if (TipoPlano == 1)
        return PintarPotrerosOcupados(c, lienzo, FechaProyeccion.isValid() ? FechaProyeccion : QDate(1899, 12, 30));
    return std::nullopt;
}

qint32 CentrarPlano(db::Connection& c, ILienzo& lienzo, qint32 potrero)
{
    // Only the pan goes back to zero; the zoom stays as it is.
    DesplazamientoPlano = {};
    PlanoActual = ObtenerPlano(c, lienzo, potrero);
    return 0;
}

namespace {
qint32 mover(db::Connection& c, ILienzo& lienzo, qint32 potrero, qint32 dx, qint32 dy)
{
    // The offset is clamped after the step: 31500 + 1000 stops at 32000. The plan is repainted
    // even when the limit left the offset unchanged.
    DesplazamientoPlano.X = acotar(DesplazamientoPlano.X + dx);
    DesplazamientoPlano.Y = acotar(DesplazamientoPlano.Y + dy);
    PlanoActual = ObtenerPlano(c, lienzo, potrero);
    return 0;
}
}  // namespace

qint32 MoverPlanoDerecha(db::Connection& c, ILienzo& lienzo, qint32 potrero)
{
    // Moving the view right slides the drawing left, hence the negative step; the other three
    // directions are reversed in the same way.
    return mover(c, lienzo, potrero, -kPasoPlano, 0);
}

qint32 MoverPlanoIzquierda(db::Connection& c, ILienzo& lienzo, qint32 potrero)
{
    return mover(c, lienzo, potrero, kPasoPlano, 0);
}

qint32 MoverPlanoArriba(db::Connection& c, ILienzo& lienzo, qint32 potrero)
{
    return mover(c, lienzo, potrero, 0, kPasoPlano);
}

qint32 MoverPlanoAbajo(db::Connection& c, ILienzo& lienzo, qint32 potrero)
{
    return mover(c, lienzo, potrero, 0, -kPasoPlano);
}

qint32 AcercarPlano(db::Connection& c, ILienzo& lienzo, qint32 potrero)
{
    // The limit is tested before the step. Past it nothing is repainted, and the limit itself is
    // returned in place of Zoom.
    if (Zoom > 9000000)
        return 9000000;
    Zoom += kPasoZoom;
    PlanoActual = ObtenerPlano(c, lienzo, potrero);
    return Zoom;
}

qint32 AlejarPlano(db::Connection& c, ILienzo& lienzo, qint32 potrero)
{
    // As in AcercarPlano, tested before the step: 200000 still goes down to 100000, and from there
    // the call returns 200000 without repainting.
    if (Zoom < 200000)
        return 200000;
    Zoom -= kPasoZoom;
    PlanoActual = ObtenerPlano(c, lienzo, potrero);
    return Zoom;
}

bool PotreroEnArreglo(qint32 potrero, const std::vector<qint32>& numeros)
{
    return std::find(numeros.begin(), numeros.end(), potrero) != numeros.end();
}

// Gathers the start points of consecutive segments with the same paddock into a polygon and tests
// it when the paddock changes. With segments of 3, 3, 3, 7, 7, 7, paddock 3 is tested when the
// first 7 arrives. A later hit overwrites an earlier one, so the search does not stop at the
// first. It relies on the plan keeping each paddock's segments together.
qint32 ObtenerIdPotreroPoligono(double x, double y, const std::optional<Plano>& plano)
{
    qint32 respuesta = 0;
    if (!plano || plano->empty())
        return 0;
    const PuntoXY punto{x, y};
    std::vector<PuntoXY> lista;
    qint32 actual = 0;
    auto probar = [&] {
        if (actual != 0 && !lista.empty() && CPuntoEnPoligono::Clasificar(punto, lista) == CPuntoEnPoligono::Dentro)
            respuesta = actual;
    };
    for (const Segmento& s : *plano) {
        if (actual != 0 && actual != s.idPotrero) {
            probar();
            lista.clear();
            actual = 0;
        }
        lista.push_back({s.x, s.y});
        actual = s.idPotrero;
    }
    // The last paddock has no change of number after it, so it is tested here.
    probar();
    return respuesta;
}

}  // namespace basPoligonoPotrero
