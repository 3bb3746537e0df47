#pragma once

#include <vector>

// A point of an outline or a GPS fix: X is the longitude, Y the latitude (the
// map drawing uses its own drawing units).
struct PuntoXY {
    double X = 0;
    double Y = 0;
};

// Whether a point lies inside, outside or on the border of an outline. The
// outline closes itself: the last vertex joins the first. Crossing-number
// test with a ray towards growing X; every comparison is an exact one of
// doubles, so a fix stored on a corner is found on that corner.
class CPuntoEnPoligono {
public:
    enum Resultado { Dentro = 0, Fuera = 1, Vertice = 2, Borde = 3 };

    void AsignarDatos(const PuntoXY& punto, const std::vector<PuntoXY>& vertices);
    static bool EsVertice(const PuntoXY& punto, const std::vector<PuntoXY>& vertices);
    // 0 inside, 1 outside, 2 on a vertex, 3 on an edge.
    int PointInPolygon() const;
    static int Clasificar(const PuntoXY& punto, const std::vector<PuntoXY>& vertices);

private:
    PuntoXY m_punto;
    std::vector<PuntoXY> m_vertices;
};
