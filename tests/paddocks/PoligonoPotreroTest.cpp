#include "paddocks/basPoligonoAnimal.h"
#include "paddocks/basPoligonoPotrero.h"
#include "records/CPotreroPoligono.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "support/FincaPrueba.h"
#include "support/TrampaEscuchada.h"

#include <gtest/gtest.h>

using fincaprueba::D;
namespace bpp = basPoligonoPotrero;

namespace {

// Records what is drawn, in twips, on a picture of the designed size.
struct LienzoGrabador : ILienzo {
    double ancho = 14415;
    double alto = 6135;
    struct Linea {
        double x1, y1, x2, y2;
        quint32 color;
    };
    std::vector<Linea> lineas;
    std::vector<std::pair<double, double>> puntos;
    int limpiezas = 0;
    double Ancho() const override { return ancho; }
    double Alto() const override { return alto; }
    void Limpiar() override
    {
        ++limpiezas;
        lineas.clear();
    }
    void AnchoLinea(int) override {}
    void Linea(double x1, double y1, double x2, double y2, quint32 color) override { lineas.push_back({x1, y1, x2, y2, color}); }
    void Punto(double x, double y, double, quint32) override { puntos.emplace_back(x, y); }
};

class PoligonoPotrero : public fincaprueba::FincaRegistros {
protected:
    void SetUp() override
    {
        FincaRegistros::SetUp();
        bpp::Zoom = 4000000;
        bpp::DesplazamientoPlano = {};
        bpp::TipoPlano = 0;
        bpp::FechaProyeccion = {};
        sql(QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre, IDPotreroPadre, Activo) VALUES "
                           "(3, 'Tres', 0, -1), (4, 'Cuatro', 0, -1), (5, 'Cinco', 0, -1)"));
    }
    void punto(qint32 potrero, double lon, double lat)
    {
        sql(QStringLiteral("INSERT INTO PotreroPoligono (IDPotrero, Longitud, Latitud) VALUES (?, ?, ?)"), {potrero, lon, lat});
    }
    // A closed ring (first point repeated) around the box.
    void anillo(qint32 potrero, double lon0, double lat0, double lon1, double lat1, bool cerrado = true)
    {
        punto(potrero, lon0, lat1);
        punto(potrero, lon1, lat1);
        punto(potrero, lon1, lat0);
        punto(potrero, lon0, lat0);
        if (cerrado)
            punto(potrero, lon0, lat1);
    }
    db::Connection& c() { return *finca->conexion(); }
    LienzoGrabador lienzo;
};

// The points' owner: a point of the root or the initial paddock (or of no
// paddock) is refused, one of a paddock written with its stamps.
TEST_F(PoligonoPotrero, UnPuntoEsDeUnPotreroDeVerdad)
{
    bpp::Filas filas;
    for (const QVariant& potrero : {QVariant(), QVariant(0), QVariant(1)}) {
        try {
            filas.Guardar(c(), std::nullopt, {{"IDPotrero", potrero}, {"Latitud", 4.0}, {"Longitud", -74.0}});
            ADD_FAILURE() << potrero.toString().toStdString();
        } catch (const db::Error& e) {
            EXPECT_EQ(e.description, QStringLiteral("Elija el potrero del punto antes de guardarlo."));
        }
    }
    const qint64 fila = filas.Guardar(c(), std::nullopt, {{"IDPotrero", 3}, {"Latitud", 4.0}, {"Longitud", -74.0}});
    EXPECT_THROW(filas.Guardar(c(), fila, {{"IDPotrero", 1}}), db::Error);
    EXPECT_EQ(cuenta(QStringLiteral("PotreroPoligono"), QStringLiteral("IDPotrero = 3 AND GuidPotreroPoligono IS NOT NULL "
                                                                      "AND Modificado IS NOT NULL")),
              1);
}

// The points' record: one paddock's points in entry order, every point
// grouped by paddock for 0; a new point takes the number of its insert and
// both an insert and an update are stamped.
TEST_F(PoligonoPotrero, ElRegistroDeLosPuntosLeeYGuarda)
{
    punto(4, -74.0, 4.0);
    punto(3, -74.1, 4.1);
    punto(4, -74.2, 4.2);
    CPotreroPoligono r(finca->conexion());
    const auto cuatro = r.InitByIdPotrero(4);
    ASSERT_TRUE(cuatro);
    ASSERT_EQ(cuatro->size(), 2u);
    EXPECT_LT((*cuatro)[0].idPotreroPoligono, (*cuatro)[1].idPotreroPoligono);
    EXPECT_DOUBLE_EQ(*(*cuatro)[1].longitud, -74.2);
    const auto todos = r.InitByIdPotrero(0);
    ASSERT_TRUE(todos);
    std::vector<qint32> potreros;
    for (const auto& v : *todos)
        potreros.push_back(v.idPotrero);
    EXPECT_EQ(potreros, (std::vector<qint32>{3, 4, 4}));
    EXPECT_TRUE(r.InitByIdPotrero(5)->empty());

    CPotreroPoligono nuevo(finca->conexion());
    nuevo.IDPotreroPoligono = 12345;  // no row holds it
    nuevo.IDPotrero = 3;
    nuevo.Latitud = 4.5;
    nuevo.Longitud = -74.5;
    ASSERT_TRUE(nuevo.Guardar());
    EXPECT_NE(nuevo.IDPotreroPoligono, 12345);
    CPotreroPoligono leido(finca->conexion());
    leido.Init(nuevo.IDPotreroPoligono);
    EXPECT_EQ(leido.IDPotrero, 3);
    EXPECT_DOUBLE_EQ(leido.Latitud, 4.5);
    EXPECT_FALSE(leido.GuidPotreroPoligono.isEmpty());
    EXPECT_FALSE(leido.Modificado.isEmpty());
    leido.Latitud = 4.6;
    ASSERT_TRUE(leido.Guardar());
    EXPECT_EQ(cuenta(QStringLiteral("PotreroPoligono"), QStringLiteral("Latitud = 4.6")), 1);
    CPotreroPoligono ninguno(finca->conexion());
    ninguno.IDPotrero = 7;
    ninguno.Init(99999);
    EXPECT_EQ(ninguno.IDPotreroPoligono, 99999);
    EXPECT_EQ(ninguno.IDPotrero, 7);
}

TEST_F(PoligonoPotrero, LaCajaCaeEnElCentroDelDibujo)
{
    anillo(3, -74.001, 4.000, -74.000, 4.001);
    const auto plano = bpp::PintarPlano(c(), lienzo, 3);
    ASSERT_TRUE(plano);
    EXPECT_EQ(plano->size(), 4u);
    ASSERT_EQ(lienzo.lineas.size(), 4u);
    // NW corner first, then NE, SE, SW and back.
    EXPECT_EQ(lienzo.lineas[0].x1, 5208);
    EXPECT_EQ(lienzo.lineas[0].y1, 1068);
    EXPECT_EQ(lienzo.lineas[1].x2, 9208);
    EXPECT_EQ(lienzo.lineas[1].y2, 5068);
    EXPECT_EQ(lienzo.lineas[0].color, bpp::kVerde);
    EXPECT_EQ(bpp::ObtenerIdPotreroPoligono(7208, 3068, plano), 3);  // the centre
    EXPECT_EQ(bpp::ObtenerIdPotreroPoligono(5208, 3068, plano), 0);  // the border is no hit

    // Half a twip more of width rounds to the even half: 7208, not 7209.
    lienzo.ancho = 14417;
    bpp::PintarPlano(c(), lienzo, 0);
    EXPECT_EQ(lienzo.lineas[0].x1, 5208);
    EXPECT_EQ(lienzo.lineas[0].color, 0u);  // paddock 0 highlights nothing
}

// An outline point without latitude is no place on the plan: the handler
// hears it under the drawing; going on passes the point over, leaving draws
// no plan.
TEST_F(PoligonoPotrero, UnPuntoSinCoordenadaVaAlManejadorDelDibujo)
{
    punto(3, -74.001, 4.001);
    punto(3, -74.000, 4.001);
    sql(QStringLiteral("INSERT INTO PotreroPoligono (IDPotrero, Longitud, Latitud) VALUES (3, -74.0005, NULL)"));
    punto(3, -74.000, 4.000);
    punto(3, -74.001, 4.000);
    punto(3, -74.001, 4.001);
    {
        TrampaEscuchada trampa({int(Dialogos::vbIgnore)});
        const auto plano = bpp::PintarPlano(c(), lienzo, 3);
        ASSERT_TRUE(plano);
        EXPECT_EQ(plano->size(), 4u);
        ASSERT_EQ(lienzo.lineas.size(), 4u);
        // From the NE corner straight on to the SE one.
        EXPECT_EQ(lienzo.lineas[1].x1, lienzo.lineas[1].x2);
        EXPECT_EQ(trampa.atrapados, QStringList({"basPoligonoPotrero.PintarPlano"}));
        EXPECT_EQ(bpp::ObtenerIdPotreroPoligono(7208, 3068, plano), 3);
    }
    TrampaEscuchada trampa({int(Dialogos::vbAbort)});
    bpp::TipoPlano = 1;
    EXPECT_FALSE(bpp::ObtenerPlano(c(), lienzo, 0));
    EXPECT_EQ(trampa.atrapados, QStringList({"basPoligonoPotrero.PintarPotrerosOcupados"}));
}

// A fix without latitude or longitude is no place on the plan: the handler
// hears it under the track's drawing; going on passes the fix over, leaving
// ends that animal's track.
TEST_F(PoligonoPotrero, UnFijoSinCoordenadaVaAlManejadorDelRecorrido)
{
    anillo(3, -74.001, 4.000, -74.000, 4.001);
    sql(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo) VALUES (1, 'Brisa', -1)"));
    const QDateTime t(D("2022-03-01"), QTime(8, 0));
    sql(QStringLiteral("INSERT INTO GraviloGps (IDAnimal, FechaHora, Latitud, Longitud) VALUES "
                       "(1, ?, 4.0005, -74.0005), (1, ?, NULL, -74.0005), (1, ?, 4.0002, NULL), (1, ?, 4.0002, -74.0008)"),
        {t, t.addSecs(60), t.addSecs(120), t.addSecs(180)});
    bpp::PintarPlano(c(), lienzo, 0);
    const struct Caso {
        int respuesta;
        qsizetype puntos;
        qsizetype avisos;
    } casos[] = {{Dialogos::vbIgnore, 2, 2}, {Dialogos::vbAbort, 1, 1}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.respuesta);
        lienzo.puntos.clear();
        TrampaEscuchada trampa({caso.respuesta, caso.respuesta});
        basPoligonoAnimal::PintarRecorrido(c(), lienzo, 1, t, t.addSecs(600), bpp::ExtremosPlano, bpp::DesplazamientoPlano);
        EXPECT_EQ(qsizetype(lienzo.puntos.size()), caso.puntos);
        EXPECT_EQ(trampa.atrapados, QStringList(caso.avisos, QStringLiteral("frmPoligonoAnimal.PintarRecorrido")));
    }
}

TEST_F(PoligonoPotrero, UnContornoAbiertoDibujaTresLadosYSuTriangulo)
{
    anillo(3, -74.001, 4.000, -74.000, 4.001, false);
    const auto plano = bpp::PintarPlano(c(), lienzo, 3);
    EXPECT_EQ(plano->size(), 3u);
    // The triangle NW, NE, SE: a point near NE is inside, one near SW is not.
    EXPECT_EQ(bpp::ObtenerIdPotreroPoligono(9000, 1500, plano), 3);
    EXPECT_EQ(bpp::ObtenerIdPotreroPoligono(5400, 4800, plano), 0);
}

TEST_F(PoligonoPotrero, ZoomYDesplazamientoTienenTopes)
{
    anillo(3, -74.001, 4.000, -74.000, 4.001);
    bpp::Zoom = 9000000;
    EXPECT_EQ(bpp::AcercarPlano(c(), lienzo, 3), 9100000);
    EXPECT_EQ(bpp::AcercarPlano(c(), lienzo, 3), 9000000);
    EXPECT_EQ(bpp::Zoom, 9100000);
    bpp::Zoom = 200000;
    EXPECT_EQ(bpp::AlejarPlano(c(), lienzo, 3), 100000);
    EXPECT_EQ(bpp::AlejarPlano(c(), lienzo, 3), 200000);
    EXPECT_EQ(bpp::Zoom, 100000);
    for (int i = 0; i < 4; ++i)
        bpp::MoverPlanoDerecha(c(), lienzo, 3);
    EXPECT_EQ(bpp::DesplazamientoPlano.X, -4000);
    bpp::CentrarPlano(c(), lienzo, 3);
    EXPECT_EQ(bpp::DesplazamientoPlano.X, 0);
    EXPECT_EQ(bpp::DesplazamientoPlano.Y, 0);
    for (int i = 0; i < 40; ++i)
        bpp::MoverPlanoArriba(c(), lienzo, 3);
    EXPECT_EQ(bpp::DesplazamientoPlano.Y, bpp::kLimitePlano);
}

TEST_F(PoligonoPotrero, LaVistaOcupadaResaltaLosPotrerosConAnimalesEseDia)
{
    anillo(3, -74.002, 4.000, -74.001, 4.001);
    anillo(4, -74.001, 4.000, -74.000, 4.001);
    anillo(5, -74.000, 4.000, -73.999, 4.001);
    animal(1, true);
    animal(2, true);
    const QDate d = D("2022-03-01");
    sql(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) VALUES (3, 1, ?, ?), (4, 1, ?, NULL), "
                       "(5, 2, ?, NULL)"),
        {D("2022-01-01"), d, d, D("2022-04-01")});
    bpp::TipoPlano = 1;
    bpp::FechaProyeccion = d;
    const auto plano = bpp::ObtenerPlano(c(), lienzo, 0);
    ASSERT_TRUE(plano);
    std::map<qint32, quint32> colores;
    for (std::size_t i = 0; i < plano->size(); ++i)
        colores[(*plano)[i].idPotrero] = lienzo.lineas[i].color;
    EXPECT_EQ(colores[3], 0u);  // left on the day
    EXPECT_EQ(colores[4], bpp::kVerde);  // entered that day
    EXPECT_EQ(colores[5], 0u);  // not yet
    // Overlaps aside, each outline answers for its own inside.
    EXPECT_EQ(bpp::ObtenerIdPotreroPoligono(7208, 3068, plano), 4);
}

}  // namespace
