/*
 * Steps the chart player through its periods and checks the axis, values and event marks that each
 * step returns. The first tests build it from series, periods and events made in memory; the later
 * ones write rows to a farm file and load them with R::Leer. The player keeps its position,
 * visible range and mark count between calls, so the expected numbers depend on how many times
 * Avanzar has run before.
 */
#include "support/FincaPrueba.h"

#include "animated/CEvento.h"
#include "animated/ReproductorVideodata.h"
#include "core/db/Connection.h"

#include <gtest/gtest.h>

namespace {

using R = ReproductorVideodata;

// Whole calendar months in a row from January 2020. Each period carries one value per series of
// DosSeries, in the same order: the period's index, then none.
std::vector<R::Periodo> Mensuales(int n)
{
    std::vector<R::Periodo> p;
    QDate fin(2020, 1, 31);
    // A month's last day is reached through the first of the next: 31 January, 1 February, 1
    // March, 29 February. Adding months straight to the last day would stay on the 29th in March.
    for (int i = 0; i < n; ++i, fin = fin.addDays(1).addMonths(1).addDays(-1))
        p.push_back({QDate(fin.year(), fin.month(), 1), fin, {double(i), std::nullopt}});
    return p;
}

std::vector<R::Serie> DosSeries() { return {{16, "Inv. total", true}, {137, "Sin dato", false}}; }

TEST(Reproductor, DocePeriodosDocePasosConElEjeFijo)
{
    R r(DosSeries(), Mensuales(12), {});
    EXPECT_EQ(r.eje().maximo, 12);
    int pasos = 0;
    while (!r.terminado()) {
        const R::Paso p = r.Avanzar();
        EXPECT_EQ(p.eje.maximo, 12);
        // Steps are numbered from 1; the increment also counts them for the check after the loop.
        EXPECT_EQ(p.numero, ++pasos);
        EXPECT_FALSE(p.valores[1].has_value());  // a null value is a gap
    }
    EXPECT_EQ(pasos, 12);
}

TEST(Reproductor, CuarentaYOchoPeriodosElEjeSigueAlMasNuevoSalvoSiSeMovio)
{
    R r(DosSeries(), Mensuales(48), {});
    // With 48 periods the axis opens at 36 rather than at the full length.
    EXPECT_EQ(r.eje().maximo, 36);
    for (int i = 1; i <= 35; ++i)
        EXPECT_EQ(r.Avanzar().eje.maximo, 36) << i;
    R::Paso p = r.Avanzar();  // the 36th
    // From here the maximum is the step's number plus one, and the view slides at a constant width
    // of 36: 1 to 37 now, 2 to 38 on the next step.
    EXPECT_EQ(p.eje.maximo, 37);
    EXPECT_EQ(p.eje.visibleHasta, 37);
    EXPECT_EQ(p.eje.visibleHasta - p.eje.visibleDesde, 36);
    p = r.Avanzar();
    EXPECT_EQ(p.eje.visibleDesde, 2);
    // Scrolled back by the farmer: the range grows, the view stays.
    r.MoverVisible(0, 20);
    // 37 steps are done, so five more reach step 42 and a maximum of 43.
    for (int i = 0; i < 5; ++i)
        p = r.Avanzar();
    EXPECT_EQ(p.eje.maximo, 43);
    EXPECT_EQ(p.eje.visibleDesde, 0);
    EXPECT_EQ(p.eje.visibleHasta, 20);
}

TEST(Reproductor, LasMarcasSeNumeranEnLaFuncionYVuelvenAUnoAlRepetir)
{
    // Events on a window's first and last day belong to it.
    const std::vector<R::Evento> eventos{{QDate(2020, 1, 1), "Esquila"}, {QDate(2020, 1, 31), "Helada"},
                                         {QDate(2020, 2, 29), "Venta"}, {QDate(2019, 12, 31), "Antes"}};
    R r(DosSeries(), Mensuales(3), eventos);
    // Joins each mark's name and height, so that one comparison covers both and their order.
    auto nombres = [](const R::Paso& p) {
        QStringList l;
        for (const auto& m : p.marcas)
            l << m.nombre + "@" + QString::number(m.altura);
        return l;
    };
    // The event of 31 December 2019 comes before the first window and uses up no number; the count
    // then runs on into February, where Venta is 3.
    EXPECT_EQ(nombres(r.Avanzar()), (QStringList{"Esquila - 1@1", "Helada - 2@2"}));
    const R::Paso segundo = r.Avanzar();
    EXPECT_EQ(nombres(segundo), (QStringList{"Venta - 3@3"}));
    EXPECT_EQ(segundo.rotulo, QStringLiteral("2020-02-01 a 2020-02-29"));
    // The restart must also reset the count, or Esquila would come back as number 4.
    r.Reiniciar();
    EXPECT_EQ(r.Avanzar().marcas.front().nombre, QStringLiteral("Esquila - 1"));
}

// The player over a real farm file: what it reads and in which order.
class ReproductorFinca : public fincaprueba::FincaTest {
protected:
    // Gives the indicator a single period, January 2020; an event needs a day in that month to
    // show up in the first step.
    void periodo(int codigo)
    {
        finca->ejecutar(QStringLiteral("INSERT INTO InformacionVideoData (CodigoIndicador, FechaInicial, FechaFinal, "
                                       "Periodo, ValorCalculado) VALUES (?, ?, ?, 1, 5)"),
                        {codigo, fincaprueba::D("2020-01-01"), fincaprueba::D("2020-01-31")});
    }
    void evento(const char* fecha, const char* nombre)
    {
        CEvento::Filas filas;
        filas.Guardar(*finca->conexion(), {},
                      {{QStringLiteral("Fecha"), fincaprueba::D(fecha)}, {QStringLiteral("Nombre"), QString::fromUtf8(nombre)}});
    }
};

TEST_F(ReproductorFinca, LasMarcasSeNumeranEnElOrdenDelArchivo)
{
    // The events come as the file keeps them, not by their day: the later
    // day typed first takes mark 1.
    periodo(16);
    // In order of day Helada would take mark 1, so the expected names tell the two orders apart.
    evento("2020-01-20", "Esquila");
    evento("2020-01-05", "Helada");
    evento("2020-01-31", "Venta");
    R r = R::Leer(*finca->conexion());
    QStringList marcas;
    for (const auto& m : r.Avanzar().marcas)
        marcas << m.nombre;
    EXPECT_EQ(marcas.join(u'|'), QStringLiteral("Esquila - 1|Helada - 2|Venta - 3"));
}

TEST_F(ReproductorFinca, LasSeriesVienenEnElOrdenDelCatalogo)
{
    // Indicator 1 written again after 16 stands after it in the catalogue:
    // its series follows, whatever the codes' numbers.
    const QString uno = finca->escalar(QStringLiteral("SELECT Nombre FROM ListaIndicador WHERE CodigoIndicador = '1'")).toString();
    const QString dieciseis =
        finca->escalar(QStringLiteral("SELECT Nombre FROM ListaIndicador WHERE CodigoIndicador = '16'")).toString();
    ASSERT_FALSE(uno.isEmpty());
    ASSERT_FALSE(dieciseis.isEmpty());
    // The copy has to be taken before the delete; it brings the row back with all its columns.
    finca->ejecutar(QStringLiteral("CREATE TEMP TABLE copia AS SELECT * FROM ListaIndicador WHERE CodigoIndicador = '1'"));
    finca->ejecutar(QStringLiteral("DELETE FROM ListaIndicador WHERE CodigoIndicador = '1'"));
    finca->ejecutar(QStringLiteral("INSERT INTO ListaIndicador SELECT * FROM temp.copia"));
    // The periods are written in ascending code order, so the expected 16, 1, 300 can come neither
    // from the codes nor from the order of these rows.
    periodo(1);
    periodo(16);
    periodo(300);  // no catalogue row: named by its code, after the others
    QStringList nombres;
    const R r = R::Leer(*finca->conexion());
    for (const R::Serie& s : r.series())
        nombres << s.nombre;
    EXPECT_EQ(nombres.join(u'|'), QStringList({dieciseis, uno, QStringLiteral("300")}).join(u'|'));
}

}  // namespace
