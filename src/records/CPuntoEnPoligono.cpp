/*
 * Classifies a point against an outline by counting the edges that a ray from it crosses.
 * AsignarDatos must come before PointInPolygon, which passes the stored copies to Clasificar; the
 * static methods need no object.
 */
#include "records/CPuntoEnPoligono.h"

#include "core/basFunciones.h"

void CPuntoEnPoligono::AsignarDatos(const PuntoXY& punto, const std::vector<PuntoXY>& vertices)
{
    m_punto = punto;
    m_vertices = vertices;
}

bool CPuntoEnPoligono::EsVertice(const PuntoXY& punto, const std::vector<PuntoXY>& vertices)
{
    for (const PuntoXY& v : vertices)
        if (v.X == punto.X && v.Y == punto.Y)
            return true;
    return false;
}

int CPuntoEnPoligono::PointInPolygon() const
{
    return Clasificar(m_punto, m_vertices);
}

int CPuntoEnPoligono::Clasificar(const PuntoXY& p, const std::vector<PuntoXY>& v)
{
    using basFunciones::Maximo;
    using basFunciones::Minimo;
    if (v.empty())
        return Fuera;
    if (EsVertice(p, v))
        return Vertice;
    const std::size_t n = v.size();
    int cruces = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        const PuntoXY& a = v[i - 1];
        const PuntoXY& b = v[i == n ? 0 : i];
        // The ends can be left out here because EsVertice has already caught them.
        if (a.Y == b.Y && a.Y == p.Y && Minimo(a.X, b.X) < p.X && Maximo(a.X, b.X) > p.X)
            return Borde;
        // The lower end is excluded and the upper included, so a corner level with the point
        // counts once. For (2,0), (4,2), (2,4), (0,2) and point (1,2), only the first edge adds a
        // crossing: 1 is odd, so inside.
        if (Minimo(a.Y, b.Y) < p.Y && p.Y <= Maximo(a.Y, b.Y) && p.X <= Maximo(a.X, b.X) && a.Y != b.Y) {
            const double x = a.X + (p.Y - a.Y) * (b.X - a.X) / (b.Y - a.Y);
            if (x == p.X)
                return Borde;
            if (a.X == b.X || p.X <= x)
                ++cruces;
        }
    }
    return (cruces % 2) == 1 ? Dentro : Fuera;
}
