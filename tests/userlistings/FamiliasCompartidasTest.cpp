#include "FincaPaso.h"

#include "listings/columns/ColumnasCalculadas.h"
#include "core/db/KeyTable.h"
#include "core/db/SqlFunctions.h"
#include "records/CControlLechero.h"
#include "support/LecturaRechazada.h"
#include "userlistings/calculo/DatosPaso.h"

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

// A row has one set of lactation figures: the first column that needs them
// fills them at its own date, and every later milk column of the row shows
// them as they stand.
TEST_F(FamiliasCompartidas, LecheDeLaLactanciaUnaFiguraPorFilaALaFechaDeLaPrimera)
{
    // Dried on 1 April, calved again on 1 May: the lactation at the
    // projection date is another one than the one closed.
    const qint32 vaca = animal("vaca"), macho = animal("macho", false), sinParto = animal("sinParto");
    parto(vaca, "2024-01-10", 1);
    parto(vaca, "2024-05-01", 2);
    for (const auto& [f, l] : {std::pair{"2024-01-11", 10.0}, {"2024-03-01", 12.0}, {"2024-05-02", 8.0},
                               {"2024-06-01", 9.0}})
        finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, ?, ?)", {vaca, f, l});
    const auto figuras = [&](const QDate& al) {
        QStringList f(4);
        CControlLechero(*finca->conexion()).ProduccionLechera(vaca, al, f[0], f[1], f[2], f[3]);
        return f;  // total, mean, 305 days, days
    };
    const QStringList proyeccion = figuras(QDate(2024, 6, 30)), secado = figuras(QDate(2024, 4, 1));
    ASSERT_NE(proyeccion, secado);
    const QStringList guiones(4, QStringLiteral("-"));
    const auto texto = [](const QStringList& f) {
        return QStringLiteral("Dias= %1, Total= %2, Prom.= %3, En305= %4").arg(f[3], f[0], f[1], f[2]);
    };
    struct Caso {
        const char* nombre;
        bool conSecado;
        QStringList columnas;
        std::vector<QStringList> figurasDe;  // the figures each column shows
        std::vector<int> cual;               // which of them (0 total, 1 mean, 2 305 days, 3 days, 4 the text)
    };
    const Caso casos[] = {
        {"la lactancia cerrada primero", true,
         {"AcumuladoLecheT", "Lactancia total Lts", "Leche en 305 días", "DiasLactancia", "Promedio acumulado leche",
          "Leche Lactancia", "AcumuladoLeche"},
         {secado, secado, secado, secado, secado, secado, secado},
         {0, 0, 2, 3, 1, 4, 0}},
        {"la actual primero", true,
         {"Lactancia días", "PromAcumT", "Acumulado305T", "Acumulado305"},
         {proyeccion, proyeccion, proyeccion, proyeccion},
         {3, 1, 2, 2}},
        {"sin secado en el periodo", false,
         {"Lactancia total Lts", "AcumuladoLecheT", "DiasLactancia", "Leche Lactancia"},
         {proyeccion, guiones, guiones, guiones},
         {0, 0, 3, 4}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        finca->ejecutar("DELETE FROM Secado");
        if (c.conSecado)
            finca->ejecutar("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, '2024-04-01')", {vaca});
        construir(c.columnas);
        pasar();
        for (int i = 0; i < c.columnas.size(); ++i) {
            const QStringList& f = c.figurasDe[size_t(i)];
            const int k = c.cual[size_t(i)];
            EXPECT_EQ(celda(vaca, c.columnas[i]), k == 4 ? texto(f) : f[k]) << c.columnas[i].toStdString();
        }
        for (const qint32 a : {macho, sinParto})
            for (const QString& col : c.columnas) {
                if (col != u"Leche Lactancia") {
                    EXPECT_EQ(celda(a, col), "-") << a << " " << col.toStdString();
                }
            }
    }
    construir({"Lactancia total Lts", "LitrosUltimoCl"});
    pasar();
    for (const qint32 a : {macho, sinParto})
        EXPECT_EQ(celda(a, "LitrosUltimoCl"), "0");
}

// Of two milkings of one day the latest is the later in the day, whichever
// was entered first; a day without a time stands for its midnight. Of two
// of one moment, the one a read latest first returns first (through the
// index by animal, date and litres, the higher litres).
TEST_F(FamiliasCompartidas, LaUltimaLecheDelDiaEsLaDeLaHoraMasTardia)
{
    const qint32 tarde = animal("tarde"), manana = animal("manana"), sinHora = animal("sinHora"),
                 empate = animal("empate");
    for (const qint32 v : {tarde, manana, sinHora, empate})
        parto(v, "2024-01-10", 1);
    const std::tuple<qint32, const char*, double> controles[] = {
        {tarde, "2024-03-01", 9.0},           {tarde, "2024-03-10 18:00:00", 7.5},
        {tarde, "2024-03-10 06:00:00", 4.0},  {manana, "2024-03-10 06:00:00", 4.0},
        {manana, "2024-03-10 05:30:00", 3.0}, {sinHora, "2024-03-10 06:00:00", 4.0},
        {sinHora, "2024-03-10", 2.0},         {empate, "2024-03-10 06:00:00", 9.0},
        {empate, "2024-03-10 06:00:00", 3.0},
    };
    for (const auto& [v, f, l] : controles)
        finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, ?, ?)", {v, f, l});
    construir({"Leche Ult Prod Posparto", "LitrosUltimoCl"});
    pasar();
    ASSERT_EQ(finca->escalar("SELECT Litros FROM ControlLechero WHERE IDAnimal = ? AND Fecha BETWEEN '2024-01-10' "
                             "AND '2024-06-30' ORDER BY Fecha DESC",
                             {empate})
                  .toDouble(),
              9.0);
    EXPECT_EQ(col("Leche Ult Prod Posparto"), QStringList({"7.5", "4", "4", "9"}));
    EXPECT_EQ(col("LitrosUltimoCl"), QStringList({"7.5", "4", "4", "9"}));
}

// The latest service since the calving is the later in the day, and its
// sire is the one of that moment, not of a heat or service earlier that day.
TEST_F(FamiliasCompartidas, ElServicioPospartoEsElDeLaHoraMasTardia)
{
    const qint32 a = animal("A", false), b = animal("B", false);
    const qint32 dos = animal("dos"), celo = animal("celo"), sinHora = animal("sinHora");
    for (const qint32 v : {dos, celo, sinHora})
        parto(v, "2024-01-10", 1);
    const std::tuple<qint32, const char*, int, QVariant> filas[] = {
        {dos, "2024-03-10 06:00:00", -1, a},  {dos, "2024-03-10 18:00:00", -1, b},
        {celo, "2024-03-12 07:00:00", 0, {}}, {celo, "2024-03-12 18:00:00", -1, b},
        {sinHora, "2024-03-12 07:00:00", 0, a}, {sinHora, "2024-03-12", -1, b},
    };
    for (const auto& [v, f, servicio, toro] : filas)
        finca->ejecutar("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDToro) VALUES (?, ?, ?, ?)",
                        {v, f, servicio, toro});
    construir({"Servicio posparto toro"}, {}, QStringLiteral("a.Sexo <> 0"));
    pasar();
    EXPECT_EQ(col("Servicio posparto toro"), QStringList({"B", "B", "B"}));
}

// The last service's day names the row stored as the day alone, not a heat
// of that morning entered before it.
TEST_F(FamiliasCompartidas, ElServicioDelDiaEsElGuardadoSinHora)
{
    const qint32 a = animal("A", false), vaca = animal("vaca");
    finca->ejecutar("INSERT INTO ListaEmpleados (IDEmpleado, Nombre) VALUES (7, 'Ana'), (8, 'Luis')");
    finca->ejecutar("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDToro, IDEmpleado) "
                    "VALUES (?, '2024-03-10 07:00:00', 0, NULL, 8), (?, '2024-03-10', -1, ?, 7)",
                    {vaca, vaca, a});
    tabla({"fUltServicio", "ToroUltServicio", "EmpleadoServicio"}, {{id(vaca), "2024-03-10"}});
    pasar();
    EXPECT_EQ(celda(vaca, "ToroUltServicio"), "A");
    EXPECT_EQ(celda(vaca, "EmpleadoServicio"), "Ana");
}

// "PromedioLactancia" leaves the row the figures of the last lactation it
// averaged, taken at that lactation's end: a milk column after it shows them.
TEST_F(FamiliasCompartidas, TrasElPromedioLasFigurasSonLasDeSuUltimaLactancia)
{
    basFunciones::GuardarFechasListados(QDate(2024, 6, 30), QDate(2023, 1, 1), QDate(2023, 12, 31));
    const qint32 vaca = animal("vaca");
    parto(vaca, "2023-02-01", 1);
    parto(vaca, "2023-10-01", 2);
    parto(vaca, "2024-03-01", 3);
    finca->ejecutar("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, '2023-08-01'), (?, '2024-02-01')", {vaca, vaca});
    for (const auto& [f, l] : {std::pair{"2023-02-02", 10.0}, {"2023-05-01", 9.0}, {"2023-10-02", 14.0},
                               {"2023-12-01", 11.0}, {"2024-03-02", 20.0}, {"2024-05-01", 18.0}})
        finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, ?, ?)", {vaca, f, l});
    QString total, promedio, en305, dias;
    CControlLechero(*finca->conexion()).ProduccionLechera(vaca, QDate(2024, 2, 1), total, promedio, en305, dias);
    QString totalHoy, p2, e2, d2;
    CControlLechero(*finca->conexion()).ProduccionLechera(vaca, QDate(2024, 6, 30), totalHoy, p2, e2, d2);
    ASSERT_NE(total, totalHoy);

    construir({"PromedioLactancia", "AcumuladoLeche", "Leche Lactancia", "Lactancia total Lts"});
    pasar();
    EXPECT_NE(celda(vaca, "PromedioLactancia"), "-");
    EXPECT_EQ(celda(vaca, "AcumuladoLeche"), total);
    EXPECT_EQ(celda(vaca, "Leche Lactancia"),
              QStringLiteral("Dias= %1, Total= %2, Prom.= %3, En305= %4").arg(dias, total, promedio, en305));
    EXPECT_EQ(celda(vaca, "Lactancia total Lts"), total);
    // Placed before it, the column shows the figures at the projection date.
    construir({"AcumuladoLeche", "PromedioLactancia"});
    pasar();
    EXPECT_EQ(celda(vaca, "AcumuladoLeche"), totalHoy);
}

// The closed lactation's drying-off is the latest stored one from the
// period's start to the projection day, both days whole: one with a time on
// the projection day still counts; a number lies before any day; a text the
// day cannot be read from counts as none.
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
        {"con hora el dia de la proyeccion", {"2024-06-30 08:00:00"}, QDate(2024, 6, 30)},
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
    // Litres of seven digits and more keep them all, with no exponent.
    const qint32 grande = animal("grande");
    for (const auto& [parto_, litros] : {std::pair{QDate(2022, 1, 1), 4115.5}, {QDate(2023, 1, 1), 4115.0}}) {
        parto(grande, parto_.toString(Qt::ISODate), parto_.year() - 2021);
        finca->ejecutar("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, ?)", {grande, parto_.addDays(300)});
        finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, ?, ?), (?, ?, ?)",
                        {grande, parto_.addDays(1), litros, grande, parto_.addDays(299), litros});
    }
    construir({"Lactancia duración", "Leche por lactancia"});
    pasar();
    EXPECT_EQ(celda(vaca, "Lactancia duración"), "300");  // the median, not the sum
    CControlLechero registro(*finca->conexion());
    for (const qint32 id : {vaca, grande})
        EXPECT_EQ(celda(id, "Leche por lactancia").toStdString(),
                  db::formatNumber(registro.ObtenerLecheLactanciaVida(id, QDate(2024, 6, 30)), u"General Number").toStdString());
    EXPECT_FALSE(celda(grande, "Leche por lactancia").contains(u'e')) << celda(grande, "Leche por lactancia").toStdString();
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

    // Without a stored period there is no date to tell a female's state at,
    // though the pass itself runs at today.
    finca->ejecutar("DELETE FROM FechasListados");
    construir({"VSP"});
    pasar();
    EXPECT_EQ(celda(macho, "VSP"), "&nbsp;");
    EXPECT_EQ(celda(servida, "VSP"), "");
    EXPECT_EQ(celda(antes, "VSP"), "");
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
    // A ewe without a birth date has no months to count: the handler is
    // told, and going on leaves her without a figure.
    const qint32 sinFecha = animal("sinfecha", true, QDate(2020, 6, 30));
    parto(sinFecha, "2022-06-01", 1);
    finca->ejecutar("UPDATE Animales SET Nacimiento = NULL WHERE IDAnimal = ?", {sinFecha});
    construir({"PartoVacaAño"});
    pasar();
    EXPECT_EQ(celda(abierta, "PartoVacaAño"), "1.00");
    EXPECT_EQ(celda(prenada, "PartoVacaAño"), "1.50");
    EXPECT_EQ(registrados(94, "Calcular", "basListados"), 1);
    EXPECT_NE(celda(sinFecha, "PartoVacaAño"), "1.00");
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
    // Without an input column of its own a margin has no value, not "0".
    tabla({"PartoVacaAño", "MargenLeche", "MargenCarne"}, {{id(a), "1.50", "Calculado", "Calculado"}});
    pasar();
    EXPECT_EQ(col("MargenLeche"), QStringList({"-"}));
    EXPECT_EQ(col("MargenCarne"), QStringList({"-"}));
    // A second build adds each margin once.
    EXPECT_EQ(basListados::MargenPorEdad()[4].cuenta, 0);
}

// A female of 26 whole years or more falls outside the age groups: the pass
// tells the handler ("Calcular") and adds nothing, whatever it answers.
TEST_F(FamiliasCompartidas, UnaEdadFueraDeLosGruposVaAlManejadorYNoSuma)
{
    const qint32 a = animal("a"), b = animal("b"), c = animal("c");
    tabla({"Edad", "MargenVaca", "ValorRelativoVaca"},
          {{id(a), "50", "1,000", "Calculado"}, {id(b), "320", "900", "Calculado"}, {id(c), "330", "0", "Calculado"}});
    pasar();
    EXPECT_EQ(col("Edad"), QStringList({"4.02", "26.08", "27.06"}));
    EXPECT_EQ(registrados(9, "Calcular", "basListados"), 1);  // the margin of 0 is not added, so not told
    EXPECT_EQ(basListados::MargenPorEdad()[4].cuenta, 1);
    EXPECT_EQ(basListados::MargenPorEdad()[25].cuenta, 0);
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

// The expected calving from a service reads the gestation setting afresh as
// a number of days added to the date: a fraction of a day stays out of the day shown
// (the pass's own whole number, a half to even, is the plan dates').
TEST_F(FamiliasCompartidas, LaGestacionLeidaDeNuevoDejaFueraLaParteDelDia)
{
    const struct {
        const char* valor;
        const char* esperado;
    } casos[] = {{"150,7", "29/jul/2024"}, {"151,5", "30/jul/2024"}};
    const qint32 vaca = animal("vaca");
    parto(vaca, "2023-01-01", 1);
    palpacion(vaca, "2024-05-20", 80);
    for (const auto& k : casos) {
        parametro("DiasGestacion", k.valor);
        tabla({"fUltPalpacion", "fServicio", "PartoEsperadoServicios"}, {{id(vaca), "2024-05-20", "2024-03-01"}});
        pasar();
        EXPECT_EQ(col("PartoEsperadoServicios"), QStringList({k.esperado})) << k.valor;
    }
    // A plan row by days takes the pass's whole number (150); a row timed
    // otherwise reads the setting afresh (149).
    finca->ejecutar("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento) VALUES (901, 'Vacuna')");
    finca->ejecutar("INSERT INTO ParamPreventiva (IDTratamiento, Dias) VALUES (901, -30)");
    periodo(QDate(2024, 5, 1), QDate(2024, 6, 30));
    const qint32 prenada = animal("prenada");
    palpacion(prenada, "2024-03-20", 60);
    parametro("DiasGestacion", "149,5");
    tabla({"Por", "DescripcionTratamiento", "Dias", "PartoEsperadoPalpacion", "FechaAplica"},
          {{id(prenada), "Dias", "Vacuna", "-30"}, {id(prenada), "dias", "Vacuna", "-30", "Calculado", "x"}});
    pasar();
    EXPECT_EQ(col("PartoEsperadoPalpacion"), QStringList({"2024/06/18", "2024/06/17"}));
    EXPECT_EQ(col("FechaAplica"), QStringList({"2024/05/19", "x"}));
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

    // A "-" reads as 0 (day 0, no litres); a Null limit takes no stage or
    // band, so the next one that is set does.
    finca->ejecutar("UPDATE ParamSup SET LimiteSuplementacionKg = NULL, DiasPostParto1 = NULL, LtsXKg2 = 5, "
                    "LtsAlim1 = NULL");
    struct Caso {
        const char *litros, *dias, *kilos, *alimento;
    };
    const Caso casos[] = {
        {"10", "50", "2", "Alim2"},  // stage 2 (10 / 5), band 2
        {"-", "50", "0", "Alim2"},   // no litres
        {"10", "-", "2", "Alim2"},   // day 0
        {"25", "250", "6", "Alim2"},  // stage 3 (25 / 4), L at the 20 of band 2 and a 0 in band 3
        {"-5", "50", "-1", "Alim2"},  // a quotient of -1 is written like any other
    };
    QList<QVariantList> filas;
    for (const Caso& c : casos)
        filas << QVariantList{id(vaca), c.litros, c.dias};
    tabla({"LitrosUltimoCl", "DiasLactancia", "KgAlimento", "Alimento"}, filas);
    pasar();
    for (int i = 0; i < int(std::size(casos)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(col("KgAlimento").at(i), casos[i].kilos);
        EXPECT_EQ(col("Alimento").at(i), casos[i].alimento);
    }

    // An empty ratio is no 0: stage 2 takes no fall-back to stage 1's, the
    // division fails for the handler and going on leaves no figure.
    finca->ejecutar("UPDATE ParamSup SET DiasPostParto1 = 100, LtsXKg2 = NULL");
    tabla({"LitrosUltimoCl", "DiasLactancia", "KgAlimento"}, {{id(vaca), "10", "150"}, {id(vaca), "10", "50"}});
    pasar();
    EXPECT_EQ(col("KgAlimento"), QStringList({"-", "5"}));
    EXPECT_EQ(registrados(94, "Calcular", "basListados"), 1);

    // Leaving there ends the pass: that row as it was read, the later ones
    // as built.
    tabla({"LitrosUltimoCl", "DiasLactancia", "KgAlimento"},
          {{id(vaca), "10", "50"}, {id(vaca), "10", "150"}, {id(vaca), "10", "50"}});
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    pasar();
    EXPECT_EQ(col("KgAlimento"), QStringList({"5", "Calculado", "Calculado"}));
    EXPECT_EQ(registrados(94, "Calcular", "basListados"), 2);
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

// A shared family's read that fails, refused once, is told under the pass's
// rule: going on leaves that cell without the rows and the next row reads
// them again; leaving ends the pass, that row as read, the later ones as
// built.
TEST_F(FamiliasCompartidas, UnaLecturaCompartidaQueFallaSigueLaReglaDelPaso)
{
    finca->ejecutar("INSERT INTO ListaGrupo (IDGrupo, Descripcion) VALUES (1, 'Lote A')");
    const qint32 a = animal("a"), b = animal("b");
    finca->ejecutar("INSERT INTO Grupos (IDGrupo, IDAnimal, FechaEntrada) VALUES (1, ?, '2023-03-05'), "
                    "(1, ?, '2023-03-06')", {a, b});
    const struct {
        int respuesta;
        QStringList nombres;
    } casos[] = {
        {Dialogos::vbIgnore, {"-", "Lote A"}},
        {Dialogos::vbAbort, {"Calculado", "Calculado"}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.respuesta);
        tabla({"Grupos nombres"}, {{id(a), "Calculado"}, {id(b), "Calculado"}});
        dialogos.limpiar();
        dialogos.encolarRespuesta(k.respuesta);
        QStringList informados;
        {
            fincaprueba::LecturaRechazada rechazo(*finca->conexion(), "ListaGrupo");
            pasar();
            informados = rechazo.informados;
        }
        EXPECT_EQ(informados, QStringList{"basListados.Calcular"});
        EXPECT_EQ(col("Grupos nombres"), k.nombres);
    }
}

// The early path's gain goes through "0" as the figure reads: 4.1 kg less
// the first 2.1 over 4 days is 0.5 (held 0.4999…), written 1.
TEST_F(FamiliasCompartidas, LaGananciaEnteraRedondeaLaMitadComoSeLee)
{
    parametro("DiasPrimerPeso", "5");
    const qint32 cordera = animal("cordera", true, QDate(2024, 3, 1));
    pesaje(cordera, QDate(2024, 3, 3), 2.1);
    pesaje(cordera, QDate(2024, 3, 5), 4.1);
    tabla({"Peso", "Fecha", "GanPesoAcum"}, {{id(cordera), "4.1", "2024-03-05", "Calculado"}});
    pasar();
    EXPECT_EQ(col("GanPesoAcum"), QStringList({"1"}));
}

// A user-defined listing's lamb weighed only on the day it was born has
// gained nothing, whichever birth weight stands: 0 and "-", nothing told.
TEST_F(FamiliasCompartidas, GananciaDeUnaPesadaElDiaDeNacerSinDivisiones)
{
    parametro("DiasPrimerPeso", "0");
    parametro("PDefectoHembras", "4");
    const qint32 recien = animal("recien", true, QDate(2024, 1, 1));
    pesaje(recien, QDate(2024, 1, 1), 4.5);
    tabla({"UltimoPeso", "FechaUltimoPesaje", "GanPesoAcum", "Ganacia acumulada"},
          {{id(recien), "4.5", "2024-01-01", "Calculado", "Calculado"}});
    pasar();
    EXPECT_EQ(col("Ganacia acumulada"), QStringList({"0"}));
    EXPECT_EQ(col("GanPesoAcum"), QStringList({"-"}));
    EXPECT_EQ(registrados(11, "Calcular", "basListados"), 0);

    // The default weight is read before the day is looked at: without its
    // setting there is no gain to write, not even 0.
    finca->ejecutar("DELETE FROM ParametrosVarios WHERE Nombre = 'PDefectoHembras'");
    tabla({"UltimoPeso", "FechaUltimoPesaje", "GanPesoAcum", "Ganacia acumulada"},
          {{id(recien), "4.5", "2024-01-01", "Calculado", "Calculado"}});
    pasar();
    EXPECT_EQ(col("Ganacia acumulada"), QStringList({"-"}));
    EXPECT_EQ(col("GanPesoAcum"), QStringList({"-"}));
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

namespace {

// The offspring of the last calving and the employee of the last service
// are written as stored: an unnamed one leaves the cell empty; "-" only when
// there is none to name.
TEST_F(FamiliasCompartidas, CriaYEmpleadoSinNombreDejanLaCeldaVacia)
{
    const qint32 vaca = animal("vaca"), otra = animal("otra");
    const qint32 cria = animal("cria");
    finca->ejecutar("UPDATE Animales SET Nombre = NULL WHERE IDAnimal = ?", {cria});
    parto(vaca, "2024-02-01", 1, cria);
    parto(otra, "2024-02-01", 1, 99999);  // an offspring the farm no longer has
    finca->ejecutar("INSERT INTO ListaEmpleados (IDEmpleado, Nombre) VALUES (7, NULL), (8, 'Ana')");
    finca->ejecutar("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDEmpleado) VALUES (?, '2024-04-01', -1, 7), "
                    "(?, '2024-04-01', -1, 8)",
                    {vaca, otra});
    tabla({"FUltParto", "CriaParto", "fUltServicio", "EmpleadoServicio"},
          {{id(vaca), "1/02/2024", "Calculado", "1/04/2024"}, {id(otra), "1/02/2024", "Calculado", "1/04/2024"},
           {id(vaca), "-", "Calculado", "-"}});
    pasar();
    EXPECT_EQ(col("CriaParto"), QStringList({"", "-", "-"}));
    EXPECT_EQ(col("EmpleadoServicio"), QStringList({"", "Ana", "-"}));
}

// A sire's name the pass has not reached yet (a Null "Toro" to the right of
// "RazaToro") is an invalid use of Null for the handler, where the coded
// listings read it as "-"; going on leaves no value. A "-" or a name no
// animal bears is no sire, without a word.
TEST_F(FamiliasCompartidas, RazaDelToroDeUnNombreNuloVaAlManejador)
{
    finca->ejecutar("INSERT INTO Razas (IDRaza, NombreCorto) VALUES (101, 'A')");
    const qint32 vaca = animal("vaca"), toro = animal("Toro X", false);
    finca->ejecutar("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (?, 101, 1, 1)", {toro});
    tabla({"RazaToro", "Toro"}, {{id(vaca), "Calculado", "Toro X"},
                                 {id(vaca), "Calculado", QVariant()},
                                 {id(vaca), "Calculado", "-"},
                                 {id(vaca), "Calculado", "Nadie"}});
    pasar();
    EXPECT_EQ(col("RazaToro"), QStringList({"100A", "-", "-", "-"}));
    EXPECT_EQ(registrados(94, "Calcular", "basListados"), 1);
    // A listing without the column has no cell to be Null.
    tabla({"RazaToro"}, {{id(vaca)}});
    pasar();
    EXPECT_EQ(col("RazaToro"), QStringList({"-"}));
    EXPECT_EQ(registrados(94, "Calcular", "basListados"), 1);
}

// The table's daily milk figure is the "0.00" pattern's, as the coded
// listings': a half goes away from zero as the figure reads, also where its
// binary value lies just below the half (8.04 litres over 8 days).
TEST_F(FamiliasCompartidas, ElPromedioDiarioDeLecheRedondeaLaMitadHaciaArriba)
{
    const qint32 vaca = animal("vaca");
    parto(vaca, "2022-01-01", 1);
    finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, '2022-01-02', 8.04, -1)",
                    {vaca});
    const QString claves = db::fillKeyTable(*finca->conexion(), "AnimalesPrueba", {vaca});
    using namespace personalizado::calculo;
    const Figuras f = ProduccionesLeche(*finca->conexion(), claves).Produccion(vaca, QDate(2022, 1, 8));
    ASSERT_EQ(f.dias, "8");
    EXPECT_EQ(f.total, "8");
    EXPECT_EQ(f.promedio, "1.01");
    EXPECT_EQ(CControlLechero(*finca->conexion()).ProduccionLechera(vaca, QDate(2022, 1, 8)).LitrosDia, f.promedio);
}

}  // namespace
