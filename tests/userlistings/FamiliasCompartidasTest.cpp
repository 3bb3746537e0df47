#include "FincaPaso.h"

#include "listings/columns/ColumnasCalculadas.h"
#include "records/CControlLechero.h"

#include <gtest/gtest.h>

#include <tuple>

// The computed names the user-defined tables share with the coded listings'
// calculators, with this table's own forms, on hand-computed cases.

namespace {

class FamiliasCompartidas : public FincaPasoTest {
protected:
    QString id(qint32 n) const { return QString::number(n); }
    QStringList col(const QString& nombre) { return columna("Personalizado", "[" + nombre + "]"); }
    void palpacion(qint32 v, const QString& fecha, int dias)
    {
        finca->ejecutar("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (?, ?, ?)", {v, fecha, dias});
    }
    void servicio(qint32 v, const QString& fecha)
    {
        finca->ejecutar("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (?, ?, -1)", {v, fecha});
    }
    void periodo(const QDate& inicial, const QDate& p) { basFunciones::GuardarFechasListados(p, inicial, p); }
};

TEST_F(FamiliasCompartidas, LecheDeLaLactanciaUnValorPorFilaACadaFecha)
{
    const qint32 vaca = animal("vaca"), macho = animal("macho", false), sinParto = animal("sinParto");
    parto(vaca, "2024-01-10", 1);
    for (const auto& [f, l] : {std::pair{"2024-01-11", 10.0}, {"2024-03-01", 12.0}, {"2024-05-01", 8.0}})
        finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, ?, ?)", {vaca, f, l});
    finca->ejecutar("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, '2024-04-01')", {vaca});
    construir({"AcumuladoLecheT", "Lactancia total Lts", "Leche en 305 días", "DiasLactancia", "Lactancia días",
               "Promedio acumulado leche", "LitrosUltimoCl"});
    pasar();
    QString total, promedio, en305, dias;
    CControlLechero(*finca->conexion()).ProduccionLechera(vaca, QDate(2024, 6, 30), total, promedio, en305, dias);
    EXPECT_EQ(celda(vaca, "Lactancia total Lts"), total);
    EXPECT_EQ(celda(vaca, "Leche en 305 días"), en305);
    EXPECT_EQ(celda(vaca, "DiasLactancia"), dias);
    EXPECT_EQ(celda(vaca, "Lactancia días"), dias);
    EXPECT_EQ(celda(vaca, "Promedio acumulado leche"), promedio);
    // The closed lactation at the drying-off, left of the current one.
    QString totalT, promT, en305T, diasT;
    CControlLechero(*finca->conexion()).ProduccionLechera(vaca, QDate(2024, 4, 1), totalT, promT, en305T, diasT);
    EXPECT_EQ(celda(vaca, "AcumuladoLecheT"), totalT);
    for (const qint32 a : {macho, sinParto}) {
        EXPECT_EQ(celda(a, "Lactancia total Lts"), "-");
        EXPECT_EQ(celda(a, "LitrosUltimoCl"), "0");
    }
}

// The closed lactation's drying-off is the latest stored one from the
// period's start to the projection day, the stored texts compared with the
// days: one with a time on the projection day lies after it; a number lies
// before any day; a text the day cannot be read from counts as none.
TEST_F(FamiliasCompartidas, LecheAlSecadoConFechasRaras)
{
    const qint32 vaca = animal("vaca");
    parto(vaca, "2024-01-10", 1);
    for (const auto& [f, l] : {std::pair{"2024-01-11", 10.0}, {"2024-03-01", 12.0}, {"2024-05-01", 8.0}})
        finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, ?, ?)", {vaca, f, l});
    struct Caso {
        const char* nombre;
        std::vector<QVariant> secados;
        QDate al;  // the day the figures are taken at; invalid: none
    };
    const Caso casos[] = {
        {"uno", {"2024-04-01"}, QDate(2024, 4, 1)},
        {"dos en un dia", {"2024-04-01", "2024-04-01"}, QDate(2024, 4, 1)},
        {"con hora", {"2024-04-01 08:00:00"}, QDate(2024, 4, 1)},
        {"el dia de la proyeccion", {"2024-06-30"}, QDate(2024, 6, 30)},
        {"con hora el dia de la proyeccion", {"2024-06-30 08:00:00"}, QDate()},
        {"antes del periodo y despues", {"2023-12-31", "2024-07-01"}, QDate()},
        {"sin fecha", {QVariant()}, QDate()},
        {"como numero", {45500}, QDate()},
        {"sin ceros", {"2024-04-1"}, QDate()},
        {"sin ceros y un dia", {"2024-4-01", "2024-03-01"}, QDate(2024, 3, 1)},
        {"como numero y un dia", {45500, "2024-04-01"}, QDate(2024, 4, 1)},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        finca->ejecutar("DELETE FROM Secado");
        for (const QVariant& f : caso.secados)
            finca->ejecutar("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, ?)", {vaca, f});
        construir({"AcumuladoLecheT", "PromAcumT", "Acumulado305T"});
        pasar();
        QString total = "-", promedio = "-", en305 = "-", dias;
        if (caso.al.isValid())
            CControlLechero(*finca->conexion()).ProduccionLechera(vaca, caso.al, total, promedio, en305, dias);
        EXPECT_EQ(celda(vaca, "AcumuladoLecheT"), total);
        EXPECT_EQ(celda(vaca, "PromAcumT"), promedio);
        EXPECT_EQ(celda(vaca, "Acumulado305T"), en305);
    }
}

TEST_F(FamiliasCompartidas, MedianasDeLasLactancias)
{
    const qint32 vaca = animal("vaca"), sinParto = animal("sinParto");
    for (const auto& [parto_, dias] : {std::pair{QDate(2021, 1, 1), 280}, {QDate(2022, 1, 1), 300}, {QDate(2023, 1, 1), 310}}) {
        parto(vaca, parto_.toString(Qt::ISODate), parto_.year() - 2020);
        finca->ejecutar("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, ?)", {vaca, parto_.addDays(dias)});
        finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, ?, 10), (?, ?, 10)",
                        {vaca, parto_.addDays(1), vaca, parto_.addDays(dias - 1)});
    }
    construir({"Lactancia duración", "Leche por lactancia"});
    pasar();
    EXPECT_EQ(celda(vaca, "Lactancia duración"), "300");  // the median, not the sum
    EXPECT_EQ(celda(vaca, "Leche por lactancia").toStdString(),
              QString::number(CControlLechero(*finca->conexion()).ObtenerLecheLactanciaVida(vaca, QDate(2024, 6, 30)))
                  .toStdString());
    EXPECT_EQ(celda(sinParto, "Lactancia duración"), "-");
    EXPECT_EQ(celda(sinParto, "Leche por lactancia"), "-");
}

TEST_F(FamiliasCompartidas, LetraDelEstadoReproductivo)
{
    periodo(QDate(2024, 1, 1), QDate(2024, 4, 1));
    const qint32 macho = animal("macho", false), servida = animal("servida"), antes = animal("antes");
    parto(servida, "2024-03-01", 1);
    servicio(servida, "2024-03-01");  // on the calving day: counts
    parto(antes, "2024-03-01", 1);
    servicio(antes, "2024-02-28");
    construir({"VSP"});
    pasar();
    EXPECT_EQ(celda(macho, "VSP"), "&nbsp;");
    EXPECT_EQ(celda(servida, "VSP"), "S");
    EXPECT_EQ(celda(antes, "VSP"), "V");
}

TEST_F(FamiliasCompartidas, PartosPorAnoProductivo)
{
    const qint32 abierta = animal("abierta", true, QDate(2020, 6, 30));
    const qint32 prenada = animal("prenada", true, QDate(2021, 3, 15));
    for (int n = 1; n <= 3; ++n)
        parto(abierta, QString("202%1-06-01").arg(n), n);
    parto(prenada, "2022-06-01", 1);
    parto(prenada, "2023-06-01", 2);
    palpacion(prenada, "2024-05-16", 30);  // due at 42 months of age
    construir({"PartoVacaAño"});
    pasar();
    EXPECT_EQ(celda(abierta, "PartoVacaAño"), "1.00");
    EXPECT_EQ(celda(prenada, "PartoVacaAño"), "1.50");
}

TEST_F(FamiliasCompartidas, PromedioDeLasLactanciasDelPeriodo)
{
    // Two calvings in the period, one recording each: the first lactation
    // ends at the second calving (300 L), the open one at the projection
    // date (351 L).
    const qint32 vaca = animal("vaca"), antes = animal("antes");
    parto(vaca, "2024-01-10", 1);
    parto(vaca, "2024-03-01", 2);
    parto(antes, "2023-06-01", 1);
    for (const auto& [a, f, l] : {std::tuple{vaca, "2024-01-20", 300.0}, {vaca, "2024-03-05", 351.0},
                                  {antes, "2023-06-10", 20.0}})
        finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, ?, ?)", {a, f, l});
    tabla({"PromedioLactancia", "NumLactEval"}, {{id(vaca), "Calculado", "x"}, {id(antes), "Calculado", "x"}});
    pasar();
    EXPECT_EQ(col("PromedioLactancia"), QStringList({"326", "-"}));
    EXPECT_EQ(celda(vaca, "NumLactEval"), "1, 2");
}

TEST_F(FamiliasCompartidas, MargenesYMargenPorEdad)
{
    parametro("PrecioVentaLitro", "1200");
    parametro("CostoProdLitro", "800");
    const qint32 a = animal("a"), b = animal("b");
    tabla({"Edad", "PartoVacaAño", "PromedioLactancia", "MargenLeche", "MargenCarne", "MargenVaca", "ValorRelativoVaca"},
          {{id(a), "50", "1.50", "300", "Calculado", "12,500", "Calculado", "Calculado"},
           {id(b), "50", "1.50", "-", "Calculado", "0", "Calculado", "Calculado"}});
    pasar();
    EXPECT_EQ(col("Edad"), QStringList({"4.02", "4.02"}));
    EXPECT_EQ(col("MargenLeche"), QStringList({"180,000", "0"}));
    EXPECT_EQ(col("MargenVaca"), QStringList({"192,500", "0"}));
    EXPECT_EQ(basListados::MargenPorEdad()[4].suma, 192500);
    EXPECT_EQ(basListados::MargenPorEdad()[4].cuenta, 1);
    EXPECT_FALSE(col("ValorRelativoVaca").contains("Calculado"));
    EXPECT_EQ(col("ValorRelativoVaca").at(0), "100.0");
    parametro("PrecioVentaLitro", "700");
    tabla({"PartoVacaAño", "PromedioLactancia", "MargenLeche"}, {{id(a), "1.50", "300", "Calculado"}});
    pasar();
    EXPECT_EQ(col("MargenLeche"), QStringList({"-45,000"}));
    // A second build adds each margin once.
    EXPECT_EQ(basListados::MargenPorEdad()[4].cuenta, 0);
}

TEST_F(FamiliasCompartidas, PartoEsperadoYFechasDeSecado)
{
    const qint32 vaca = animal("vaca"), otra = animal("otra");
    parto(vaca, "2022-01-01", 1);
    parto(vaca, "2023-01-01", 2);
    palpacion(vaca, "2024-05-20", 80);
    palpacion(otra, "2024-05-20", 80);
    tabla({"fUltPalpacion", "fServicio", "PartoEsperadoServicios", "NumPartoEsperadoServicios", "PartoEsperado",
           "FechaSecar", "Fecha"},
          {{id(vaca), "2024-05-20", "2024-03-01", "Calculado", "x", "2024/08/10"},
           {id(otra), "2024-05-20", "2024-03-02", "Calculado", "x", "Calculado"}});
    pasar();
    EXPECT_EQ(col("PartoEsperadoServicios"), QStringList({"29/jul/2024", "-"}));
    EXPECT_EQ(col("NumPartoEsperadoServicios"), QStringList({"3", "x"}));
    EXPECT_EQ(col("FechaSecar").at(0), "2024/06/11");
    EXPECT_EQ(col("Fecha"), QStringList({"2024/05/30", "2024/05/30"}));
}

TEST_F(FamiliasCompartidas, PlanPreventivoEIntervalosEntrePartos)
{
    finca->ejecutar("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento) VALUES (901, 'Vacuna'), "
                    "(902, 'Nada'), (903, 'Vitamina')");
    finca->ejecutar("INSERT INTO ParamPreventiva (IDTratamiento, Dias) VALUES (901, -30), (902, 0), (903, 15)");
    periodo(QDate(2024, 5, 1), QDate(2024, 6, 30));
    const qint32 prenada = animal("prenada"), vaca = animal("vaca"), parida = animal("parida"), vieja = animal("vieja");
    palpacion(prenada, "2024-03-20", 60);  // X
    const QDate d0(2021, 1, 1);
    for (const int d : {0, 400, 760})
        parto(vaca, d0.addDays(d).toString(Qt::ISODate), d / 300 + 1);
    parto(parida, "2024-05-10", 1);
    // An old calving before the period's end wins over a check due inside it.
    parto(vieja, "2023-01-01", 1);
    palpacion(vieja, "2024-03-20", 60);
    tabla({"Por", "DescripcionTratamiento", "Dias", "PartoEsperadoPalpacion", "FechaAplica", "fParto", "PromInterp",
           "Interparto promedio"},
          {{id(prenada), "Dias", "Vacuna", "-30", "Calculado", "Calculado", "-", "Calculado"},
           {id(prenada), "Dias", "Nada", "0", "Calculado", "Calculado", "-", "Calculado"},
           {id(vaca), "-", "-", "-", "-", "-", d0.addDays(760).toString("d/MM/yyyy"), "Calculado"},
           {id(parida), "Dias", "Vitamina", "15", "Calculado", "x", "-", "Calculado"},
           {id(vieja), "Dias", "Vitamina", "15", "Calculado", "x", "-", "Calculado"},
           // Timed otherwise ("Dias" is matched exactly): the expected calving
           // from the conception, FechaAplica as it was.
           {id(prenada), "dias", "Vacuna", "-30", "Calculado", "x", "-", "Calculado"}});
    pasar();
    EXPECT_EQ(col("PartoEsperadoPalpacion"), QStringList({"2024/06/18", "-", "-", "2024/05/10", "-", "2024/06/18"}));
    EXPECT_EQ(col("FechaAplica"), QStringList({"2024/05/19", "-", "-", "2024/05/25", "x", "x"}));
    EXPECT_EQ(col("PromInterp").at(2), "380");
    EXPECT_EQ(col("Interparto promedio").at(2), "380");
}

TEST_F(FamiliasCompartidas, Suplementacion)
{
    finca->ejecutar("DELETE FROM ParamSup");
    finca->ejecutar("INSERT INTO ParamSup (DiasPostParto1, DiasPostParto2, DiasPostParto3, LtsXKg1, LtsXKg2, LtsXKg3, "
                    "LtsXKg4, LtsAlim1, LtsAlim2, LtsAlim3, Alim1, Alim2, Alim3, LtsSal1, GramosSal1) "
                    "VALUES (100, 200, 300, 2, 2, 4, 4, 10, 20, 0, 'Alim1', 'Alim2', 'Alim3', 50, 40)");
    const qint32 vaca = animal("vaca"), primeriza = animal("primeriza");
    parto(vaca, "2023-01-01", 1);
    parto(vaca, "2024-05-01", 2);
    parto(primeriza, "2024-05-01", 1);
    auto correr = [&] {
        tabla({"LitrosUltimoCl", "DiasLactancia", "KgAlimento", "Alimento", "GrSal"},
              {{id(vaca), "10", "50"}, {id(primeriza), "10", "50"}, {id(vaca), "5", "50"}, {id(vaca), "15", "50"},
               {id(vaca), "25", "50"}, {id(vaca), "10", "250"}});
        pasar();
    };
    correr();
    EXPECT_EQ(col("KgAlimento"), QStringList({"5", "6", "2", "8", "12", "2"}));  // 2.5 → 2, halves to even
    EXPECT_EQ(col("Alimento"), QStringList({"Alim2", "Alim2", "Alim1", "Alim2", "Alim2", "Alim2"}));
    EXPECT_EQ(col("GrSal").at(0), "40");
    finca->ejecutar("UPDATE ParamSup SET LimiteSuplementacionKg = 4");
    correr();
    EXPECT_EQ(col("KgAlimento").mid(0, 2), QStringList({"4", "5"}));
}

TEST_F(FamiliasCompartidas, GananciasConcepcionYGrupos)
{
    parametro("DiasPrimerPeso", "5");
    const qint32 cordera = animal("cordera", true, QDate(2024, 3, 1));
    pesaje(cordera, QDate(2024, 3, 3), 4.0);
    pesaje(cordera, QDate(2024, 3, 31), 12.4);
    const qint32 prenada = animal("prenada");
    palpacion(prenada, "2024-03-10", 60);  // conceived 2024-01-10
    finca->ejecutar("INSERT INTO ListaGrupo (IDGrupo, Descripcion) VALUES (1, 'Lote A'), (2, 'Lote B')");
    finca->ejecutar("INSERT INTO Grupos (IDGrupo, IDAnimal, FechaEntrada) VALUES (2, ?, '2023-03-05'), (1, ?, '2022-06-01')",
                    {prenada, prenada});
    tabla({"UltimoPeso", "FechaUltimoPesaje", "Peso", "Fecha", "GanPesoAcum", "Ganacia acumulada", "Parto esperado fecha",
           "Parto esperado", "Grupos fechas", "Grupos nombres"},
          {{id(cordera), "12.4", "2024-03-31", "12.4", "2024-03-31", "Calculado", "Calculado", "Calculado", "Calculado",
            "Calculado", "Calculado"},
           {id(prenada), "-", "-", "-", "-", "Calculado", "Calculado", "Calculado", "Calculado", "Calculado",
            "Calculado"}});
    pasar();
    EXPECT_EQ(col("Ganacia acumulada").at(0), "0.258");
    EXPECT_EQ(col("GanPesoAcum").at(0), "0");
    EXPECT_EQ(col("Parto esperado fecha").at(1), "2024-06-08");
    EXPECT_EQ(col("Parto esperado").at(1), "2024-06-08");
    EXPECT_EQ(col("Grupos fechas").at(1), "1/jun/2022, 5/mar/2023");
    EXPECT_EQ(col("Grupos nombres").at(1), "Lote A, Lote B");
}

TEST_F(FamiliasCompartidas, GestacionConcepcionYDiasAbiertos)
{
    const qint32 novilla = animal("novilla", true, QDate(2022, 12, 2));  // fit on 2023-12-02
    const qint32 parida = animal("parida", true, QDate(2020, 1, 1));
    const qint32 macho = animal("macho", false), sinChequeos = animal("sinChequeos");
    parto(parida, "2024-01-15", 1);
    palpacion(parida, "2024-05-01", 61);  // conceived 2024-03-01
    tabla({"fServicio", "DiasAbiertosServicio", "Fecha concepción", "Días gestación", "DiasAbiertos",
           "Días a la concepción"},
          {{id(novilla), "2024-05-20"}, {id(parida), "2024-05-20"}, {id(macho), "-", "-"}, {id(sinChequeos), "-", "-"}});
    pasar();
    EXPECT_EQ(col("DiasAbiertosServicio").mid(0, 2), QStringList({"170", "126"}));
    EXPECT_EQ(col("Fecha concepción"), QStringList({"-", "2024-03-01", "-", "-"}));
    EXPECT_EQ(col("Días gestación"), QStringList({"-", "121", "-", "-"}));  // 61 days on 1 May, 60 more to 30 June
    EXPECT_EQ(col("DiasAbiertos"), QStringList({"211", "46", "-", "1276"}));  // an open maiden counts from fitness
    EXPECT_EQ(col("Días a la concepción"), QStringList({"-", "46", "-", "-"}));
}

}  // namespace
