// The milk (3) and weaning and growth (4) series: the reports' columns for
// the same windows, over the generator's farm and over a small fixture
// worked by hand; no work dates left behind.

#include "reports/FincaInformes.h"

#include "FincaSeries.h"
#include "animated/CalculadorSerie.h"
#include "animated/basVideodata.h"
#include "core/AppPaths.h"
#include "core/ParametrosInforme.h"
#include "reports/ProduccionCarne.h"
#include "reports/ProduccionLeche.h"
#include "support/TestEnv.h"
#include "support/TrampaEscuchada.h"

#include <cmath>
#include <map>

namespace {

using SeleccionInformes::Intervalo;
using fincaprueba::D;

using seriesprueba::Ventanas;

class SeriesLecheCarneGeneradas : public seriesprueba::FincaGenerada {};

// Three monthly windows of 2024: codes 151 to 254 are the milk and meat
// reports' cells without a filter.
TEST_F(SeriesLecheCarneGeneradas, LasSeriesSonLasColumnasDeLosInformes)
{
    fincaprueba::FincaAbierta f(ruta());
    const QDate fin(2024, 6, 30);
    const auto ventanas = Ventanas(fin, 3);
    ParametrosInforme e;
    e.FechaFinalInforme = fin;
    e.NumeroPeriodos = 3;
    e.UnidadPeriodo = QStringLiteral("m");
    e.Periodicidad = 1;
    ParametrosInforme r = e;
    const TablaIndicadores leche = ProduccionLeche::CalcularPorTiempo(f.conexion(), e);
    const TablaIndicadores carne = ProduccionCarnePorTiempo::Calcular(f.conexion(), r);
    const TablaIndicadores sl = CalculadoresSerie::DeFamilia(3)->Calcular(f.conexion(), ventanas, {});
    const TablaIndicadores sc = CalculadoresSerie::DeFamilia(4)->Calcular(f.conexion(), ventanas, {});
    double suma = 0, sumaCarne = 0;
    for (int col = 1; col <= 3; ++col) {
        EXPECT_EQ(ventanas[size_t(col - 1)].inicio, e.FechasDesde[size_t(col)]);
        for (int k = 151; k <= 174; ++k)
            EXPECT_EQ(sl.celda(k, col), leche.celda(k, col)) << "código " << k << " columna " << col;
        for (int k = 175; k <= 254; ++k) {
            EXPECT_EQ(sc.celda(k, col), carne.celda(k, col)) << "código " << k << " columna " << col;
            sumaCarne += std::abs(sc.valor(k, col));
        }
        suma += std::abs(sl.valor(151, col)) + std::abs(sl.valor(157, col));
    }
    EXPECT_GT(suma, 10);  // the farm milks and weighs: the equality is not between zeros
    EXPECT_GT(sumaCarne, 10);
}

class SeriesLeche : public informes::FincaInformes {
protected:
    qint32 oveja(const char* nombre, const QDate& nacimiento)
    {
        const qint32 id = animal({nombre, -1, nacimiento});
        sql(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (?, ?)"), {id, nacimiento});
        return id;
    }
    void control(qint32 id, const QDate& fecha, const QVariant& litros, bool primero = false)
    {
        sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, ?, ?)"),
            {id, fecha, litros, primero ? -1 : 0});
    }
};

// One ewe milked all 2023: recordings 15, 45, 284, 285, 289, 290 and 320
// days after her first calving, a second calving on day 290 (so the
// recording of that day counts from the first, the one of day 320 from the
// second). The series' column is the report's, cell by cell, and the
// figures are the worked ones; a window with no recordings is all zero
// in litres.
TEST_F(SeriesLeche, DiasEnLecheComoElInforme)
{
    const qint32 e = oveja("E", D("2020-01-01"));
    const QDate p = D("2023-01-01");
    parto(e, 1, p);
    parto(e, 2, p.addDays(290));
    const std::pair<int, double> controles[] = {{15, 1}, {45, 2}, {284, 3}, {285, 4}, {289, 5}, {290, 6}, {320, 7}};
    for (const auto& [dias, litros] : controles)
        control(e, p.addDays(dias), litros, dias == 15);
    periodo(D("2023-12-31"), 1, QStringLiteral("yyyy"));
    const TablaIndicadores informe = ProduccionLeche::CalcularPorTiempo(finca->conexion(), estado());
    const std::vector<Intervalo> ventanas{{estado().FechasDesde[1], estado().FechasHasta[1]},
                                          {D("2022-01-01"), D("2022-01-31")}};
    const TablaIndicadores serie = CalculadoresSerie::DeFamilia(3)->Calcular(finca->conexion(), ventanas, {});
    for (int k = 151; k <= 174; ++k)
        EXPECT_EQ(serie.celda(k, 1), informe.celda(k, 1)) << "código " << k;
    const std::map<int, double> esperado{{151, 1}, {152, 1}, {153, 100}, {154, 275}, {155, 4},
                                         {156, 275.0 * 4 / 365}, {157, 275.0 * 4}, {158, 1}, {159, 7},
                                         {160, 2}, {167, 3}, {168, 6}};
    for (int k = 151; k <= 174; ++k) {
        const auto it = esperado.find(k);
        EXPECT_NEAR(serie.valor(k, 1), it == esperado.end() ? 0.0 : it->second, 1e-9) << "código " << k;
    }
    for (int k : {155, 156, 157})
        EXPECT_EQ(serie.valor(k, 2), 0) << "sin controles, código " << k;
}

// A recording without litres that a day-of-lactation class takes goes to
// the series' own trap; past it the class has no value from it.
TEST_F(SeriesLeche, UnControlSinLitrosVaALaTrampaDeLaSerie)
{
    const qint32 e = oveja("E", D("2020-01-01"));
    const QDate p = D("2023-01-01");
    parto(e, 1, p);
    control(e, p.addDays(15), 3, true);
    control(e, p.addDays(45), QVariant());
    TrampaEscuchada trampa({Dialogos::vbIgnore, Dialogos::vbIgnore}, true);
    const TablaIndicadores serie =
        CalculadoresSerie::DeFamilia(3)->Calcular(finca->conexion(), {{D("2023-01-01"), D("2023-12-31")}}, {});
    EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("3134 basVideodata.CalcularSerieProduccionLeche")});
    EXPECT_EQ(serie.valor(155, 1), 3);
    // The series' trap names animal 0.
    EXPECT_EQ(finca->conexion()->scalar(QStringLiteral("SELECT IDAnimal FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")).toInt(), 0);
}

// A finished lactation's tests of one moment come as its read by date gives
// them, by their litres: 30 and then 10 L keyed on day 20, so the 10 L
// comes first and the 30 L meets day 60's 40 L (the keying gave 2300).
TEST_F(SeriesLeche, LosControlesDeUnMomentoVanPorSusLitros)
{
    const qint32 e = oveja("E", D("2020-01-01"));
    parto(e, 1, D("2022-12-27"));
    const QDate f = D("2023-01-01");
    control(e, f, 10, true);
    control(e, f.addDays(20), 30);
    control(e, f.addDays(20), 10);
    control(e, f.addDays(60), 40);
    control(e, f.addDays(90), 20);
    sql(QStringLiteral("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, ?)"), {e, f.addDays(90)});
    const TablaIndicadores serie =
        CalculadoresSerie::DeFamilia(3)->Calcular(finca->conexion(), {{f, f.addDays(90)}}, {});
    EXPECT_EQ(serie.valor(172, 1), 10 * 20 + 35 * 40 + 30 * 30);
    EXPECT_EQ(serie.valor(174, 1), 10 * 20 + 35 * 40 + 30 * 30);
}

// A generation of milk or growth rewrites the listing period at every
// window and leaves the last one walked: here a delayed indicator's latest
// window.
TEST_F(SeriesLeche, LaGeneracionDejaSuUltimaVentanaEnFechasListados)
{
    const qint32 e = oveja("E", D("2020-01-01"));
    parto(e, 1, D("2024-01-10"));
    control(e, D("2024-02-01"), 2.5, true);
    sql(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {D("2023-01-01"), D("2023-12-31")});
    for (int familia : {3, 4}) {
        basVideodata::Peticion pe;
        pe.fin = D("2024-06-30");
        pe.periodos = 3;
        pe.unidad = QStringLiteral("m");
        pe.principal = familia == 3 ? 151 : 175;
        pe.otros = {{familia == 3 ? 152 : 176, 2}};
        pe.familia = familia;
        basVideodata::GenerarVideodata(finca->conexion(), pe);
        EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) || '|' || Inicial || '|' || Final FROM FechasListados")).toString(),
                  QStringLiteral("1|2024-07-31|2024-08-30"))
            << "familia " << familia;
        EXPECT_GT(uno(QStringLiteral("SELECT COUNT(*) FROM InformacionVideoData WHERE CodigoIndicador = ?"),
                      {pe.principal})
                      .toInt(),
                  0);
        sql(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {D("2023-01-01"), D("2023-12-31")});
    }
}

// A ewe that left, came back and left again, in a file that keeps every
// entry and exit row: each view of stays the series read gives her once,
// with her latest exit's reason, the entries view each of her two entries,
// and her herd days count once.
TEST_F(SeriesLeche, UnaOvejaQueVolvioEsUnaFilaDeCadaVista)
{
    const qint32 e = oveja("E", D("2019-01-01"));
    parto(e, 1, D("2022-03-01"));
    sql(QStringLiteral("UPDATE Animales SET FechaIngresoGranja = ? WHERE IDAnimal = ?"), {D("2022-01-01"), e});
    salida(e, D("2023-10-31"), 4);
    const std::vector<Intervalo> ventanas{{D("2023-01-01"), D("2023-12-31")}};
    auto diasHato = [&] { return CalculadoresSerie::DeFamilia(3)->Calcular(finca->conexion(), ventanas, {}).valor(151, 1); };
    const double unaVez = diasHato();
    EXPECT_EQ(unaVez, 1);

    // Her first stay's rows, as a file without the unique indexes keeps them.
    for (const char* t : {"EntradaAnimales", "SalidaAnimales"}) {
        sql(QStringLiteral("DROP INDEX ix_%1_IDAnimal").arg(QLatin1String(t)));
        sql(QStringLiteral("CREATE INDEX ix_%1_IDAnimal ON %1 (IDAnimal)").arg(QLatin1String(t)));
    }
    sql(QStringLiteral("INSERT INTO SalidaAnimales (IDAnimal, Fecha, IDMotivoSalida) VALUES (?, ?, 3)"), {e, D("2020-05-01")});
    sql(QStringLiteral("UPDATE SalidaAnimales SET IDSalidaAnimales = 0 WHERE IDMotivoSalida = 3"));
    sql(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (?, ?)"), {e, D("2022-01-01")});
    const struct {
        const char* vista;
        const char* columnas;
        const char* fila;
    } casos[] = {
        {"vw_InformePorTiempo", "FechaEntrada || ' ' || FechaSalida || ' ' || IDMotivoSalida", "2022-01-01 2023-10-31 4"},
        {"vw_Inventario_Vacas", "FechaEntrada || ' ' || FechaSalida", "2022-01-01 2023-10-31"},
        {"vw_Inventario", "FechaEntrada || ' ' || FechaSalida", "2022-01-01 2023-10-31"},
        {"vw_InfEntrada", "FechaEntrada", "2019-01-01|2022-01-01"},
        {"vw_InfSalida", "FechaSalida || ' ' || IDMotivoSalida", "2023-10-31 4"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(%1, '|') FROM %2 WHERE IDAnimal = ?")
                          .arg(QLatin1String(c.columnas), QLatin1String(c.vista)),
                      {e})
                      .toString()
                      .toStdString(),
                  c.fila)
            << c.vista;
    EXPECT_EQ(diasHato(), unaVez);
}

}  // namespace
