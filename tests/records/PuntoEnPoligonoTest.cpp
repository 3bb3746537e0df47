/*
 * Checks point-in-polygon classification on small outlines whose answers can be worked out by
 * hand. Each table row becomes a separate test: the body hands the point and the vertices to a
 * fresh object through AsignarDatos, then compares the code that PointInPolygon returns. Many rows
 * sit on or level with a boundary, where counting ray crossings alone gives ambiguous answers.
 */
#include "records/CPuntoEnPoligono.h"

#include <gtest/gtest.h>

namespace {

// The name also becomes the suffix of the generated test, so it has to be unique and made of
// letters, digits and underscores.
struct Caso {
    const char* nombre;
    std::vector<PuntoXY> vertices;
    PuntoXY punto;
    int esperado;
};

const std::vector<PuntoXY> kCuadrado{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
// The right side runs from (10, 0) to (5, 10), so at height 5 it passes x = 7.5 and {7.5, 5} is an
// exact edge hit.
const std::vector<PuntoXY> kTriangulo{{0, 0}, {10, 0}, {5, 10}};
// Two vertices enclose no area, so the expected answers are edge, vertex or outside.
const std::vector<PuntoXY> kSegmento{{0, 0}, {10, 10}};
// Repeating the first vertex adds a closing side of zero length, which must not change the answer.
const std::vector<PuntoXY> kCerrado{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};

class PuntoEnPoligono : public ::testing::TestWithParam<Caso> {};

TEST_P(PuntoEnPoligono, ClasificaElPunto)
{
    const Caso& c = GetParam();
    CPuntoEnPoligono p;
    p.AsignarDatos(c.punto, c.vertices);
    EXPECT_EQ(p.PointInPolygon(), c.esperado) << c.nombre;
}

// 0 inside, 1 outside, 2 vertex, 3 edge.
INSTANTIATE_TEST_SUITE_P(
    Casos, PuntoEnPoligono,
    ::testing::Values(Caso{"cuadrado_centro", kCuadrado, {5, 5}, 0},
                      Caso{"cuadrado_derecha", kCuadrado, {15, 5}, 1},
                      Caso{"cuadrado_izquierda", kCuadrado, {-1, 5}, 1},
                      Caso{"cuadrado_vertice_ne", kCuadrado, {10, 10}, 2},
                      Caso{"cuadrado_vertice_so", kCuadrado, {0, 0}, 2},
                      Caso{"cuadrado_borde_inferior", kCuadrado, {5, 0}, 3},
                      Caso{"cuadrado_borde_superior", kCuadrado, {5, 10}, 3},
                      Caso{"cuadrado_borde_este", kCuadrado, {10, 5}, 3},
                      Caso{"cuadrado_borde_oeste", kCuadrado, {0, 5}, 3},
                      Caso{"rayo_por_el_borde_superior", kCuadrado, {-5, 10}, 1},
                      Caso{"encima", kCuadrado, {5, 10.5}, 1},
                      Caso{"debajo", kCuadrado, {5, -0.5}, 1},
                      Caso{"triangulo_dentro", kTriangulo, {5, 5}, 0},
                      Caso{"triangulo_base", kTriangulo, {5, 0}, 3},
                      Caso{"triangulo_vertice", kTriangulo, {5, 10}, 2},
                      Caso{"triangulo_lado_exacto", kTriangulo, {7.5, 5}, 3},
                      Caso{"segmento_fuera", kSegmento, {0, 5}, 1},
                      Caso{"segmento_sobre", kSegmento, {5, 5}, 3},
                      Caso{"segmento_vertice", kSegmento, {10, 10}, 2},
                      Caso{"cerrado_dentro", kCerrado, {5, 5}, 0},
                      Caso{"cerrado_fuera", kCerrado, {-5, 10}, 1}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
