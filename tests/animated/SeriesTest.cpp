#include "reports/FincaInformes.h"

#include "FincaSeries.h"
#include "animated/CalculadorSerie.h"
#include "animated/basVideodata.h"
#include "core/AppPaths.h"
#include "core/ParametrosInforme.h"
#include "reports/PoblacionPorTiempo.h"
#include "reports/ReproduccionPorTiempo.h"
#include "support/TestEnv.h"

#include <cmath>

namespace {

using SeleccionInformes::Intervalo;

using seriesprueba::Ventanas;

TEST(TablaCalculadores, CadaFamiliaTieneSuCalculadorOFaltaEntera)
{
    struct Caso {
        int familia;
        int calculadores;
        int primero, ultimo;
        int primeraFamilia = familia;
    };
    for (const Caso& k : {Caso{1, 1, 1, 88}, Caso{2, 1, 89, 150}, Caso{3, 1, 151, 174}, Caso{4, 1, 175, 254},
                          Caso{5, 1, 255, 256}, Caso{6, 5, 1, 88, 1}, Caso{7, 0, 0, 0}}) {
        const auto c = CalculadoresSerie::ParaFamilia(k.familia);
        ASSERT_EQ(int(c.size()), k.calculadores) << "familia " << k.familia;
        if (!c.empty()) {
            EXPECT_EQ(c[0]->Familia(), k.primeraFamilia);
            EXPECT_EQ(c[0]->PrimerCodigo(), k.primero);
            EXPECT_EQ(c[0]->UltimoCodigo(), k.ultimo);
        }
    }
}

TEST(TablaCalculadores, ElValorGuardadoSigueElTextoDeCadaCodigo)
{
    struct Caso {
        int codigo;
        double valor;
        QVariant esperado;
    };
    for (const Caso& k : {Caso{19, 1.0 / 3, 0.333333333333333}, Caso{20, 1.0 / 3, 0.33}, Caso{22, 2.0 / 3, 0.666666666666667},
                          Caso{69, 5.0 / 3, 1.66666666666667}, Caso{92, 14.26, 14.3}, Caso{140, 12.36, 12.4},
                          Caso{146, 2.0 / 3 * 100, 66.67}, Caso{98, 7, 0.0}, Caso{111, 3, 0.0}, Caso{16, 12, 12.0},
                          // A half as the figure reads goes up, though held just below it.
                          Caso{20, 1.005, 1.01}, Caso{92, 1.15, 1.2}}) {
        const QVariant v = CalculadoresSerie::ValorGuardado(k.codigo, k.valor);
        EXPECT_DOUBLE_EQ(v.toDouble(), k.esperado.toDouble()) << "código " << k.codigo;
    }
    EXPECT_TRUE(CalculadoresSerie::ValorGuardado(137, 4).isNull());
}

// The generator's farm, made once for the suite.
class SeriesGeneradas : public seriesprueba::FincaGenerada {};

// One computation with the reports: each window's series is the report's
// column for that window, for every code of both families but the
// pregnancies at the window's end and the stillbirth rates, which the chart
// counts by rules of its own (SeriesBordes).
TEST_F(SeriesGeneradas, LasSeriesSonLasColumnasDeLosInformes)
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
    const TablaIndicadores pob = PoblacionPorTiempo::Calcular(f.conexion(), e);
    const TablaIndicadores rep = ReproduccionPorTiempo::Calcular(f.conexion(), r);
    const TablaIndicadores sp = CalculadoresSerie::DeFamilia(1)->Calcular(f.conexion(), ventanas, {});
    const TablaIndicadores sr = CalculadoresSerie::DeFamilia(2)->Calcular(f.conexion(), ventanas, {});
    double suma = 0;
    for (int col = 1; col <= 3; ++col) {
        EXPECT_EQ(ventanas[size_t(col - 1)].inicio, e.FechasDesde[size_t(col)]);
        for (int k = 1; k <= 88; ++k)
            EXPECT_EQ(sp.celda(k, col), pob.celda(k, col)) << "código " << k << " columna " << col;
        for (int k = 89; k <= 150; ++k)
            if ((k < 134 || k > 138) && k != 146 && k != 148 && k != 150) {
                EXPECT_EQ(sr.celda(k, col), rep.celda(k, col)) << "código " << k << " columna " << col;
            }
        suma += std::abs(sp.valor(16, col)) + std::abs(sr.valor(110, col));
    }
    EXPECT_GT(suma, 100);  // the farm has a herd and services: the equality is not between zeros
}

// The reports' criteria left in Filtro do not narrow the chart: it counts the
// whole herd.
TEST_F(SeriesGeneradas, ElFiltroDeUnInformeNoTocaLasSeries)
{
    fincaprueba::FincaAbierta f(ruta());
    const auto ventanas = Ventanas(QDate(2024, 6, 30), 1);
    const double antes = CalculadoresSerie::DeFamilia(1)->Calcular(f.conexion(), ventanas, {}).valor(16, 1);
    f.ejecutar(QStringLiteral("CREATE TABLE IF NOT EXISTS Filtro (Subsistema TEXT, Item TEXT, Tipo INTEGER, Valor TEXT)"));
    f.ejecutar(QStringLiteral("INSERT INTO Filtro VALUES ('Poblacion', 'Sexo', 1, 'Macho')"));
    EXPECT_EQ(CalculadoresSerie::DeFamilia(1)->Calcular(f.conexion(), ventanas, {}).valor(16, 1), antes);
    f.ejecutar(QStringLiteral("DELETE FROM Filtro"));
}

class SeriesFinca : public informes::FincaInformes {};

// The herd on E: entered on E counts, left on E does not; ratios 19 and 20.
TEST_F(SeriesFinca, InventarioYRelacionesAlFinDeLaVentana)
{
    const QVariant H = -1, M = 0;
    const QDate e(2024, 4, 30);
    for (const char* n : {"A1", "A2", "A3"}) {
        const qint32 id = animal({n, H, QDate(2020, 1, 1)});
        parto(id, 1, QDate(2022, 1, 1));
    }
    animal({"LH", H, QDate(2024, 4, 1)});
    animal({"LM", M, QDate(2024, 4, 30)});  // born and entered on E: counted
    const qint32 ido = animal({"ID", M, QDate(2024, 3, 1)});
    sql(QStringLiteral("UPDATE Animales SET FechaDeSalida = ?, Presente = 0 WHERE IDAnimal = ?"), {e, ido});
    sql(QStringLiteral("INSERT INTO SalidaAnimales (IDAnimal, Fecha, IDMotivoSalida) VALUES (?, ?, 2)"), {ido, e});
    const TablaIndicadores t =
        CalculadoresSerie::DeFamilia(1)->Calcular(finca->conexion(), {{QDate(2024, 4, 1), e}}, {});
    EXPECT_EQ(t.valor(13, 1), 3);
    EXPECT_EQ(t.valor(1, 1), 1);
    EXPECT_EQ(t.valor(2, 1), 1);  // the male that left on E is not there
    EXPECT_DOUBLE_EQ(CalculadoresSerie::ValorGuardado(19, t.valor(19, 1)).toDouble(), 0.333333333333333);
    EXPECT_DOUBLE_EQ(CalculadoresSerie::ValorGuardado(20, t.valor(20, 1)).toDouble(), 0.33);
}

}  // namespace
