// The multi-farm run on a small farm whose rows are known: the keys stored,
// each family's values on the cases that tell its rules apart, and a run
// that fails leaving the previous rows. The clock is at 10 May 2024:
// period 12 is 31 March to 30 April 2024, period 11 1 to 30 March.

#include "reports/FincaInformes.h"
#include "support/TrampaEscuchada.h"

#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "drones/RegistroAnalisis.h"
#include "multifarm/EnvioMultifinca.h"
#include "multifarm/FamiliasMultifinca.h"
#include "multifarm/FuentesMultifinca.h"
#include "multifarm/MultifincaAciento.h"
#include "multifarm/PeriodosMultifinca.h"
#include "multifarm/ValoresMultifinca.h"
#include "multifarm/basMultifinca.h"
#include "reports/LecturaInforme.h"


#include <map>
#include <set>

namespace {

using informes::Animal;
const QVariant H = -1, M = 0;

TEST(FamiliasMultifinca, LasVentanasDeEdadYDeLactancia)
{
    const std::pair<qint64, int> pesos[] = {{-3, 0},   {14, 0},   {15, 1},   {44, 1},   {45, 2},   {374, 12},
                                            {375, -1}, {404, -1}, {405, 13}, {435, -1}, {1214, 26}, {1215, -1}};
    for (const auto& [edad, ventana] : pesos)
        EXPECT_EQ(FamiliasMultifinca::VentanaPeso(edad), ventana) << edad;
    const std::pair<double, int> leche[] = {{1, 0},     {15, 0},   {15.75, 1}, {16, 1},   {44, 1},
                                            {44.25, 1}, {45, 2},   {284, 9},   {285, -1}, {289, -1},
                                            {290, 10},  {319, 10}, {320, -1}};
    for (const auto& [d, ventana] : leche)
        EXPECT_EQ(FamiliasMultifinca::VentanaLeche(d), ventana) << d;
}

class MultifincaTest : public informes::FincaInformes {
protected:
    MultifincaTest() : FincaInformes(QDateTime(QDate(2024, 5, 10), QTime(9, 0))) {}

    void SetUp() override
    {
        FincaInformes::SetUp();
        // Suckling to 3 months, growth I to 6, growth II to 12, both sexes.
        const int limites[] = {3, 3, 6, 6, 12, 12};
        for (int k = 0; k < 6; ++k)
            sql("UPDATE Categorias SET Maxima = ? WHERE IDCategoria = ?", {limites[k], k + 1});
    }

    void control(qint32 id, const QDate& fecha, const QVariant& litros, bool primero = false)
    {
        sql("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, ?, ?)",
            {id, fecha, litros, primero ? -1 : 0});
    }
    void secado(qint32 id, const QDate& fecha) { sql("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, ?)", {id, fecha}); }
    void destete(qint32 id, const QDate& fecha)
    {
        sql("INSERT INTO Destetes (IDAnimal, Fecha) VALUES (?, ?)", {id, fecha});
    }
    void pesaje(qint32 id, const QDate& fecha, double peso)
    {
        sql("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, ?)", {id, fecha, peso});
    }

    // A service (or a heat when `servicio` is false).
    void celo(qint32 id, const QDate& fecha, bool servicio = true)
    {
        sql("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (?, ?, ?)", {id, fecha, servicio ? -1 : 0});
    }
    // A pregnancy check that dates the conception on `concepcion`.
    void concepcion(qint32 id, const QDate& concepcion)
    {
        sql("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (?, ?, 30)", {id, concepcion.addDays(30)});
    }

    ValoresMultifinca calcular() { return basMultifinca::Calcular(FarmHandles::farmConnection(), QDate(2024, 5, 10)); }
    // What the run reads for the twelve months to April 2024.
    static FuentesMultifinca fuentesDoceMeses()
    {
        ParametrosInforme estado;
        estado.FechaFinalInforme = QDate(2024, 4, 30);
        estado.UnidadPeriodo = QStringLiteral("m");
        estado.Periodicidad = 1;
        estado.NumeroPeriodos = 12;
        return FuentesMultifinca::Leer(FarmHandles::farmConnection(), estado, QDate(2024, 5, 10));
    }
    std::map<QString, QString> guardadas()
    {
        std::map<QString, QString> r;
        for (const auto& [k, v] : MultifincaAciento::Leer(*FarmHandles::farmConnection()))
            r[k] = v;
        return r;
    }
    struct Esperado {
        const char* clave;
        const char* valor;
    };
    static void comprobar(const ValoresMultifinca& v, std::initializer_list<Esperado> casos)
    {
        for (const Esperado& e : casos)
            EXPECT_EQ(v.valor(QString::fromUtf8(e.clave)).toStdString(), e.valor) << e.clave;
    }
};

TEST_F(MultifincaTest, CadaClaveQuedaUnaVezPorPeriodoYNadaDeLaCorridaAnterior)
{
    const qint32 a = animal({"a", H, QDate(2022, 1, 1)});
    parto(a, 1, QDate(2023, 1, 1));
    control(a, QDate(2024, 4, 2), 3.0, true);
    sql("DELETE FROM DatosCelular");
    sql("DELETE FROM DatosEmail");
    sql("INSERT INTO DatosCelular (Control, Valor) VALUES ('txtNumeroCelular', '3001234567')");
    sql("INSERT INTO DatosEmail (Control, Valor) VALUES ('txtCorreoElectronico', 'finca@ejemplo.org')");
    MultifincaAciento::DatoMultifinca(*FarmHandles::farmConnection(), "viejo_3", "7");

    QString error;
    ASSERT_TRUE(basMultifinca::GenerarMultifinca(FarmHandles::farmConnection(), &error)) << error.toStdString();
    std::set<std::string> esperadas = {"celMttxtNumeroCelular", "celEmtxtCorreoElectronico"};
    using F = FamiliasMultifinca::Familia;
    for (F f : {F::Poblacion, F::Leche, F::Lactancias, F::DesteteHembras, F::PesosHembras, F::DesteteMachos,
                F::PesosMachos, F::HembrasCrecimiento, F::HembrasAdultas, F::ServiciosPorConcepcion,
                F::MovimientosLactantes, F::AptitudServicio, F::Praderas})
        for (const QString& k : FamiliasMultifinca::Claves(f))
            for (int n = f == F::Praderas ? 1 : 0; n <= 12; ++n)
                esperadas.insert((k + u'_' + QString::number(n)).toStdString());
    const auto filas = MultifincaAciento::Leer(*FarmHandles::farmConnection());
    std::set<std::string> claves;
    for (const auto& [k, v] : filas)
        claves.insert(k.toStdString());
    EXPECT_EQ(claves, esperadas);
    EXPECT_EQ(filas.size(), esperadas.size());  // each key once
    EXPECT_EQ(esperadas.size(), size_t((22 + 18 + 6 + 4 + 54 + 20) * 13 + 19 * 12 + 2));
    const std::map<QString, QString> valores = guardadas();
    EXPECT_EQ(valores.at("pobtNumHembrasAdulto_0"), "0");
    EXPECT_EQ(valores.at("pobtNumHembrasAdulto_12"), "1");
    EXPECT_EQ(valores.at("celMttxtNumeroCelular"), "3001234567");
}

// The sources as the families see them: a day's controls, all of one
// moment, by their litres (an empty one first) with their first-milking
// mark, and the weighings and weanings of animals their views join, with
// their birth and sex, by animal and date, and one conception row per
// animal and day.
TEST_F(MultifincaTest, LasFuentesOrdenanLosControlesDeUnMomentoYLosPesajesDeLaVista)
{
    const qint32 a = animal({"a", H, QDate(2022, 1, 1)});
    const qint32 b = animal({"b", M, QDate(2023, 2, 1)});
    parto(a, 1, QDate(2023, 1, 1));
    control(a, QDate(2024, 4, 2), 5.0);
    control(a, QDate(2024, 4, 2), 3.0, true);
    control(a, QDate(2024, 4, 2), QVariant());
    control(a, QDate(2024, 4, 1), 4.0);
    pesaje(b, QDate(2024, 4, 5), 40.0);
    pesaje(b, QDate(2024, 4, 3), 38.0);
    // An animal key no animal has: 1.5 is no animal's, though it truncates
    // to one.
    sql("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, ?)", {double(b) + 0.5, QDate(2024, 4, 4), 99.0});
    const qint32 pajilla = animal({"pajilla", M, QDate(2023, 2, 1)});
    sql("UPDATE Animales SET EsPajilla = -1 WHERE IDAnimal = ?", {pajilla});
    pesaje(pajilla, QDate(2024, 4, 4), 77.0);
    // A text in EsPajilla equals no 0: the views leave that animal out too.
    const qint32 texto = animal({"texto", M, QDate(2023, 2, 1)});
    sql("UPDATE Animales SET EsPajilla = 'no' WHERE IDAnimal = ?", {texto});
    pesaje(texto, QDate(2024, 4, 4), 66.0);
    destete(b, QDate(2024, 4, 6));
    destete(pajilla, QDate(2024, 4, 6));
    // Two checks dating one conception make one row; rows by day.
    concepcion(a, QDate(2024, 3, 10));
    concepcion(a, QDate(2024, 3, 10));
    concepcion(a, QDate(2024, 2, 1));

    const FuentesMultifinca f = fuentesDoceMeses();

    ASSERT_EQ(f.controles.count(a), 1u);
    const auto& cs = f.controles.at(a);
    ASSERT_EQ(cs.size(), 4u);
    const struct {
        QDate fecha;
        std::optional<double> litros;
        bool primero;
    } esperados[] = {{QDate(2024, 4, 1), 4.0, false},
                     {QDate(2024, 4, 2), std::nullopt, false},
                     {QDate(2024, 4, 2), 3.0, true},
                     {QDate(2024, 4, 2), 5.0, false}};
    for (size_t i = 0; i < cs.size(); ++i) {
        EXPECT_EQ(cs[i].fecha, esperados[i].fecha) << i;
        EXPECT_EQ(cs[i].litros, esperados[i].litros) << i;
        EXPECT_EQ(cs[i].primero, esperados[i].primero) << i;
    }

    std::vector<std::pair<QDate, double>> pesajes;
    for (const FuentesMultifinca::Pesaje& p : f.pesajes) {
        EXPECT_EQ(p.id, b);
        EXPECT_EQ(p.nacimiento, QDate(2023, 2, 1));
        EXPECT_EQ(p.sexo, 0);
        pesajes.emplace_back(p.fecha, p.peso.value_or(-1));
    }
    const std::vector<std::pair<QDate, double>> pesajesEsperados = {{QDate(2024, 4, 3), 38.0}, {QDate(2024, 4, 5), 40.0}};
    EXPECT_EQ(pesajes, pesajesEsperados);
    ASSERT_EQ(f.destetes.size(), 1u);
    EXPECT_EQ(f.destetes[0].id, b);
    EXPECT_EQ(f.destetes[0].nacimiento, QDate(2023, 2, 1));
    EXPECT_EQ(f.destetes[0].sexo, 0);
    const std::vector<std::pair<qint32, QDate>> concepciones = {{a, QDate(2024, 2, 1)}, {a, QDate(2024, 3, 10)}};
    EXPECT_EQ(f.filasConcepcion, concepciones);
}

// The controls kept are those a read of every control keeps, whatever form
// a day is stored in, and the animals come in the order of their first
// stored control; a key stored as a real (it truncates to an animal) takes
// the whole read and still counts for that animal.
TEST_F(MultifincaTest, LosControlesGuardadosEnCualquierFormaYElOrdenDeLasHembras)
{
    const auto t = [](const char* x) { return QVariant(QString::fromUtf8(x)); };
    for (const bool claveReal : {false, true}) {
        SCOPED_TRACE(claveReal);
        sql("DELETE FROM ControlLechero");
        const qint32 b = animal({"b", H, QDate(2020, 1, 1)});
        const qint32 a = animal({"a", H, QDate(2020, 1, 1)});
        const qint32 c = animal({"c", H, QDate(2020, 1, 1)});
        const qint32 blanco = animal({"blanco", H, QDate(2020, 1, 1)});
        const qint32 otro = animal({"otro", H, QDate(2020, 1, 1)});
        parto(a, 1, QDate(2022, 1, 1));
        // Stored first, before a's: c, then b, then a, then the others.
        control(c, QDate(2024, 4, 1), 1.0);
        control(b, QDate(2023, 1, 1), 1.0);  // none of b's rows is kept
        // (animal, stored day, litres, first milking, the day kept or none)
        const std::tuple<qint32, QVariant, double, bool, QDate> filas[] = {
            {a, t("2024-04-03"), 3.0, false, QDate(2024, 4, 3)},
            {a, t("2024/04/04"), 4.0, false, QDate(2024, 4, 4)},
            {a, t("2024/04/07 10:00:00"), 7.0, false, QDate(2024, 4, 7)},
            {a, t("2024-04-08 "), 8.0, false, QDate(2024, 4, 8)},
            {a, t("2022-01-01"), 10.0, false, QDate()},              // before the months
            {a, t("2021-03-01"), 11.0, true, QDate(2021, 3, 1)},     // a first milking, whenever
            {a, t("2024-04-02"), 12.0, true, QDate(2024, 4, 2)},
            {a, t("2024-05-20"), 13.0, false, QDate()},              // after the months
            {blanco, t(" 2024-04-05"), 5.0, false, QDate(2024, 4, 5)},
            {otro, t("\u00a02024-04-06"), 6.0, false, QDate(2024, 4, 6)},
            {c, 45390, 9.0, false, QDate()},  // a number reads as no day
        };
        std::map<qint32, std::vector<std::pair<QDate, double>>> esperados;
        for (const auto& [id, dia, litros, primero, guardado] : filas) {
            sql("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, ?, ?)",
                {id, dia, litros, primero ? -1 : 0});
            if (guardado.isValid())
                esperados[id].emplace_back(guardado, guardado.year() == 2021 ? -1 : litros);
        }
        esperados[c].emplace_back(QDate(2024, 4, 1), 1.0);
        if (claveReal) {
            sql("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, ?, ?)",
                {double(a) + 0.5, t("2024-04-09"), 14.0});
            esperados[a].emplace_back(QDate(2024, 4, 9), 14.0);
        }

        const FuentesMultifinca f = fuentesDoceMeses();

        for (auto& [id, v] : esperados) {
            std::sort(v.begin(), v.end());
            std::vector<std::pair<QDate, double>> leidos;
            for (const FuentesMultifinca::Control& k : f.controles.at(id))
                // A first milking's litres before the months are of no use.
                leidos.emplace_back(k.fecha, k.fecha.year() == 2021 ? -1 : k.litros.value_or(-2));
            std::sort(leidos.begin(), leidos.end());
            EXPECT_EQ(leidos, v) << id;
        }
        EXPECT_TRUE(f.controles.at(b).empty());

        std::unordered_map<qint32, std::vector<FuentesMultifinca::Control>> orden;
        for (qint32 id : {c, b, a, blanco, otro})
            orden.emplace(id, std::vector<FuentesMultifinca::Control>{});
        std::vector<qint32> esperado, leido;
        for (const auto& [id, v] : orden)
            esperado.push_back(id);
        for (const auto& [id, v] : f.controles)
            leido.push_back(id);
        EXPECT_EQ(leido, esperado);
    }
}

TEST_F(MultifincaTest, PoblacionPorClasesElUltimoDiaDelPeriodo)
{
    const qint32 adulta = animal({"adulta", H, QDate(2022, 1, 1)});
    parto(adulta, 1, QDate(2024, 4, 30));            // calving on E: adult
    const qint32 cero = animal({"cero", H, QDate(2022, 1, 1)});
    sql("UPDATE Partos SET Fecha = '2024-01-01' WHERE IDAnimal = ?", {cero});  // number 0: by age, finishing
    animal({"destetada", H, QDate(2024, 3, 1), {}, QDate(2024, 4, 30)});  // weaned on E: growth I
    animal({"m89", M, QDate(2024, 2, 1)});           // 89 days: 2 months, suckling
    animal({"m90", M, QDate(2024, 1, 31)});          // 90 days: 3 months, growth I
    animal({"semental", M, QDate(2020, 1, 1), {}, {}, QVariant()});
    sql("UPDATE Animales SET Rep = NULL WHERE Nombre = 'semental'");  // empty mark: adult
    animal({"ceba", M, QDate(2020, 1, 1), {}, {}, 0});
    const qint32 sale = animal({"sale", H, QDate(2022, 1, 1)});
    salida(sale, QDate(2024, 4, 30), 1);             // left on E: only in earlier periods

    const ValoresMultifinca v = calcular();
    comprobar(v, {{"pobtNumHembrasLactantes_12", "0"},    {"pobtNumMachosLactantes_12", "1"},
                  {"pobtNumHembrasCrecimiento1_12", "1"}, {"pobtNumMachosCrecimiento1_12", "1"},
                  {"pobtTotCrecimiento1_12", "2"},        {"pobtNumHembrasFinalizacion_12", "1"},
                  {"pobtNumMachosFinalizacion_12", "1"},  {"pobtNumHembrasAdulto_12", "1"},
                  {"pobtNumMachosAdulto_12", "1"},        {"pobtTotAnimales_12", "7"},
                  {"pobtTotHembras_12", "2"},             {"pobtTotMachos_12", "3"},
                  {"pobtRelHembraCrecimVaca_12", "2.00"}, {"pobtRelMachoCrecimVaca_12", "3.00"},
                  {"pobtNumVientres_12", "2"},            {"pobtRelVientreToro_12", "2"},
                  // Period 11 (E = 30 March): the leaving female is there, the
                  // adult not yet.
                  {"pobtNumHembrasFinalizacion_11", "3"}, {"pobtNumHembrasAdulto_11", "0"},
                  {"pobtRelHembraCrecimVaca_11", "0"},    {"pobtRelVientreToro_11", "3"}});

    // Outside the selection: counted nowhere.
    criterio("Poblacion", "Sexo", "Machos");
    const ValoresMultifinca s = calcular();
    comprobar(s, {{"pobtNumHembrasAdulto_12", "0"}, {"pobtTotHembras_12", "0"}, {"pobtTotMachos_12", "3"}});
}

TEST_F(MultifincaTest, LecheDelHatoCadaHembraUnaVezPorDia)
{
    // Period 11: 1 to 30 March (D = 30). Two ewes all month and one from
    // 15 March: 75 ewe-days, 2.5 → 2.
    const qint32 a = animal({"a", H, QDate(2021, 1, 1)});
    const qint32 b = animal({"b", H, QDate(2021, 1, 1)});
    const qint32 c = animal({"c", H, QDate(2021, 1, 1), QDate(2024, 3, 15)});
    for (qint32 id : {a, b, c})
        parto(id, 1, QDate(2023, 6, 1));
    // a: a span starting on the last day adds none; b: milked from February,
    // two first-milking rows in one span, counted once a day.
    control(a, QDate(2024, 3, 30), 4.0, true);
    control(b, QDate(2024, 2, 1), 6.0, true);
    control(b, QDate(2024, 3, 10), 2.0, true);
    // c: a span started before her entry adds no milking days (a and b have
    // no entry row: they start at birth, as every stay does).
    control(c, QDate(2024, 3, 1), QVariant(), true);
    ValoresMultifinca v = calcular();
    comprobar(v, {{"prodtInventarioVacas_11", "2"},
                  {"prodtVacasOrdeno_11", "1"},
                  {"prodtPorcentVacasProd_11", "50.0"},
                  {"prodtProdPromVacaDia_11", "3"},
                  {"prodtProduccionTotal_11", "90"},
                  {"prodtProduccionDia_11", "3"},
                  // No ewe had calved in period 1 (May 2023).
                  {"prodtInventarioVacas_1", "0"},
                  {"prodtPorcentVacasProd_1", "0"}});

    // A fourth ewe all month: 105 ewe-days, 3.5 → 4.
    const qint32 d = animal({"d", H, QDate(2021, 1, 1)});
    parto(d, 1, QDate(2023, 6, 1));
    // Stage windows of period 12: a recording on a calving day is measured
    // from the calving before it (314 days: window 305), one 16 days after
    // a calving falls in window 30, and so does one 15 days and 18 hours
    // after it; an empty litres is left out.
    parto(d, 2, QDate(2024, 4, 10));
    control(d, QDate(2024, 4, 10), 5.0);
    control(d, QDate(2024, 4, 26), 7.0);
    control(d, QDate(2024, 4, 27), QVariant());
    sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, 9, 0)"),
        {d, QDateTime(QDate(2024, 4, 25), QTime(18, 0))});
    v = calcular();
    comprobar(v, {{"prodtInventarioVacas_11", "4"},
                  {"prodtProdDiaLactancia305_12", "5"},
                  {"prodtProdDiaLactancia30_12", "8"},
                  {"prodtProdDiaLactancia1_12", "0"},
                  {"prodtProdPromVacaDia_12", "7"}});
}

TEST_F(MultifincaTest, ElPrimerSecadoPorFechaCierraElOrdeno)
{
    // Period 11: 1 to 30 March (D = 30). Milked from February and dried on
    // 10 March; a second drying-off on 20 March was entered first. The
    // span ends on the earlier one: 10 milking days, not 20 after she was dry.
    const qint32 a = animal({"a", H, QDate(2021, 1, 1)});
    parto(a, 1, QDate(2023, 6, 1));
    control(a, QDate(2024, 2, 1), 6.0, true);
    control(a, QDate(2024, 3, 5), 4.0);
    secado(a, QDate(2024, 3, 20));
    secado(a, QDate(2024, 3, 10));
    comprobar(calcular(), {{"prodtInventarioVacas_11", "1"},
                           {"prodtVacasOrdeno_11", "0"},
                           {"prodtProdPromVacaDia_11", "4"},
                           {"prodtProduccionTotal_11", "40"}});
}

TEST_F(MultifincaTest, LactanciasTerminadasEnElPeriodo)
{
    // Period 12: lengths 200 and 300 days, 400 and 900 litres.
    const qint32 l1 = animal({"l1", H, QDate(2020, 1, 1)});
    const qint32 l2 = animal({"l2", H, QDate(2020, 1, 1)});
    const QDate s1(2024, 4, 10), s2(2024, 4, 20);
    parto(l1, 1, s1.addDays(-205));
    control(l1, s1.addDays(-200), 2.0, true);
    control(l1, s1, 2.0);
    secado(l1, s1);
    parto(l2, 1, s2.addDays(-305));
    control(l2, s2.addDays(-300), 3.0, true);
    control(l2, s2, 3.0);
    secado(l2, s2);
    // l1 calves again 15 days after her drying-off.
    parto(l1, 2, QDate(2024, 4, 25));
    // Period 11: recordings on day 300 (10 L) and 330 (8 L); one with empty
    // litres left out; and a drying-off without a first milking.
    const qint32 l3 = animal({"l3", H, QDate(2020, 1, 1)});
    const QDate s3(2024, 3, 20), f3 = s3.addDays(-330);
    control(l3, f3, 10.0, true);
    control(l3, f3.addDays(100), QVariant());
    control(l3, f3.addDays(300), 10.0);
    control(l3, s3, 8.0);
    secado(l3, s3);
    const qint32 l4 = animal({"l4", H, QDate(2020, 1, 1)});
    secado(l4, QDate(2024, 3, 5));

    const ValoresMultifinca v = calcular();
    comprobar(v, {{"prodtNumLactanciasTerminadas_12", "2"},
                  {"prodtDuracionLactancia_12", "250"},
                  {"prodtLitrosLecheLactancia_12", "650"},
                  {"prodtPromedioVacaDia_12", "2.6"},
                  {"prodtLeche305_12", "650"},
                  {"prodtDiasSecos_12", "15"},
                  {"prodtNumLactanciasTerminadas_11", "2"},
                  {"prodtDuracionLactancia_11", "330"},
                  {"prodtLitrosLecheLactancia_11", "3270"},
                  {"prodtLeche305_11", "3050"},
                  {"prodtNumLactanciasTerminadas_10", "0"},
                  {"prodtPromedioVacaDia_10", "0"}});
}

// A lactation's recordings in the order its read by date gives them: two of
// one day by their time, two of one moment by their litres, whatever order
// they were stored in.
TEST_F(MultifincaTest, LosControlesDeUnDiaVanPorSuHoraYLosDeUnMomentoPorSusLitros)
{
    // Period 12: first milking on 1 January (10 L), 30 and 10 L stored in
    // that order on 21 January, 40 L on 1 March, dried off on 31 March
    // (20 L). 10 L comes first: 10·20 + 35·40 + 30·30 = 2500 litres.
    const qint32 a = animal({"a", H, QDate(2020, 1, 1)});
    parto(a, 1, QDate(2023, 12, 20));
    control(a, QDate(2024, 1, 1), 10.0, true);
    control(a, QDate(2024, 1, 21), 30.0);
    control(a, QDate(2024, 1, 21), 10.0);
    control(a, QDate(2024, 3, 1), 40.0);
    control(a, QDate(2024, 3, 31), 20.0);
    secado(a, QDate(2024, 3, 31));
    comprobar(calcular(), {{"prodtLitrosLecheLactancia_12", "2500"}, {"prodtLeche305_12", "2500"}});

    // With times of day, stored out of their order; the read of the
    // lactation by date is the measure.
    const qint32 b = animal({"b", H, QDate(2020, 1, 1)});
    const auto conHora = [&](const QDate& dia, int hora, double litros) {
        sql("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, ?, 0)",
            {b, QDateTime(dia, QTime(hora, 0)), litros});
    };
    control(b, QDate(2024, 2, 1), 8.0, true);
    conHora(QDate(2024, 2, 10), 18, 6.0);
    conHora(QDate(2024, 2, 10), 6, 9.0);
    conHora(QDate(2024, 2, 20), 8, 7.0);
    conHora(QDate(2024, 2, 20), 8, 5.0);
    control(b, QDate(2024, 2, 20), 4.0);
    const FuentesMultifinca f = fuentesDoceMeses();
    std::vector<double> leidos, delaFinca;
    for (const FuentesMultifinca::Control& k : f.controles.at(b))
        leidos.push_back(k.litros.value_or(-1));
    db::Statement st = FarmHandles::farmConnection()->prepare(QStringLiteral(
        "SELECT Litros FROM ControlLechero WHERE IDAnimal = ? AND Fecha BETWEEN ? AND ? ORDER BY Fecha"));
    st.bindAll({b, QStringLiteral("2024-02-01"), QStringLiteral("2024-02-21")});
    while (st.next())
        delaFinca.push_back(st.real(0));
    EXPECT_EQ(leidos, delaFinca);
    EXPECT_EQ(leidos, (std::vector<double>{8, 9, 6, 4, 5, 7}));
}

// The controls and weighings read from before or after the twelve months:
// what a lactation or a weaning of the months needs from outside them.
TEST_F(MultifincaTest, LoQueLosMesesLeenDeFueraDeEllos)
{
    const QDate inicio = PeriodosMultifinca(QDate(2024, 5, 10)).Inicio();  // period 1's first day
    // Started a year and a half before the months, dried off in period 12:
    // its litres need the control of January 2023 (2 → 10 → 2 L).
    const qint32 larga = animal({"larga", H, QDate(2020, 1, 1)});
    const QDate f1(2022, 10, 1), s1(2024, 4, 15);
    parto(larga, 1, QDate(2022, 9, 20));
    control(larga, QDate(2022, 5, 1), 9.0, true);  // an earlier lactation's
    control(larga, QDate(2022, 6, 1), 9.0);
    control(larga, f1, 2.0, true);
    control(larga, f1.addDays(100), 10.0);
    control(larga, s1, 2.0);
    secado(larga, s1);
    // Dried off on the months' first day, and one the day before them.
    const qint32 alInicio = animal({"alInicio", H, QDate(2020, 1, 1)});
    control(alInicio, inicio.addDays(-200), 2.0, true);
    control(alInicio, inicio.addDays(-150), 10.0);
    control(alInicio, inicio, 2.0);
    secado(alInicio, inicio);
    const qint32 antes = animal({"antes", H, QDate(2020, 1, 1)});
    control(antes, inicio.addDays(-151), 2.0, true);
    control(antes, inicio.addDays(-101), 10.0);
    control(antes, inicio.addDays(-1), 2.0);
    secado(antes, inicio.addDays(-1));
    // In milk since January 2023 and never dried off: 485 days in period 12.
    const qint32 abierta = animal({"abierta", H, QDate(2020, 1, 1)});
    parto(abierta, 1, QDate(2022, 12, 20));
    control(abierta, QDate(2023, 1, 1), 5.0, true);
    control(abierta, QDate(2024, 4, 20), 5.0);
    // Weaned on the months' first and last days, weighed 8 days before and
    // 8 days after.
    const qint32 cordera = animal({"cordera", H, inicio.addDays(-100)});
    destete(cordera, inicio);
    pesaje(cordera, inicio.addDays(-8), 20.0);
    const qint32 cordero = animal({"cordero", M, QDate(2024, 1, 20)});
    destete(cordero, QDate(2024, 4, 30));
    pesaje(cordero, QDate(2024, 5, 8), 30.0);

    const ValoresMultifinca v = calcular();
    comprobar(v, {{"prodtNumLactanciasTerminadas_12", "1"},
                  {"prodtDuracionLactancia_12", "562"},
                  {"prodtLitrosLecheLactancia_12", "3372"},
                  {"prodtLeche305_12", "2650"},
                  {"prodtNumLactanciasTerminadas_1", "1"},
                  {"prodtDuracionLactancia_1", "200"},
                  {"prodtLitrosLecheLactancia_1", "1200"},
                  {"prodtLeche305_1", "1200"},
                  // (562 + 485) / 2, the half to the even neighbour.
                  {"prodtDiasEnProduccion_12", "524"},
                  {"prodtPesoDesteteHembras_1", "20"},
                  {"prodtPesoDesteteMachos_12", "30"}});
}

// A day the program reads from a text with '/' or a leading blank counts
// at the months' edges as a plain one does.
TEST_F(MultifincaTest, LosDiasEscritosDeOtraFormaEnLosBordesDeLosMeses)
{
    const qint32 cordero = animal({"cordero", M, QDate(2024, 1, 20)});
    sql("INSERT INTO Destetes (IDAnimal, Fecha) VALUES (?, ?)", {cordero, QStringLiteral("2024/04/30")});
    sql("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, ?)", {cordero, QStringLiteral(" 2024-05-08"), 30.0});
    const qint32 cordera = animal({"cordera", H, QDate(2024, 1, 20)});
    destete(cordera, QDate(2024, 4, 30));
    sql("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, ?)", {cordera, QStringLiteral("2024/05/08"), 26.0});

    comprobar(calcular(), {{"prodtPesoDesteteMachos_12", "30"}, {"prodtPesoDesteteHembras_12", "26"}});
}

// A weighing whose text sorts inside both the ISO and the '/' range (a
// year between the bounds' years) counts once.
TEST_F(MultifincaTest, UnPesajeEnAmbosRangosCuentaUnaVez)
{
    const QDate d(2023, 12, 1);
    const qint32 cordera = animal({"cordera", H, QDate(2023, 8, 20)});
    destete(cordera, d);
    sql("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, ?)", {cordera, QStringLiteral("2023/12/01"), 30.0});
    pesaje(cordera, d.addDays(1), 20.0);

    const int n = PeriodosMultifinca(QDate(2024, 5, 10)).NumeroDe(d);
    ASSERT_GT(n, 0);
    EXPECT_EQ(calcular().valor(QStringLiteral("prodtPesoDesteteHembras_%1").arg(n)).toStdString(), "25");
}

// The weighings come in the order the engine sorts the stored values by
// animal, day and weight: numbers before texts, texts by their bytes (a
// blank, '-' and '/' forms of one day apart), an empty weight first.
TEST_F(MultifincaTest, LosPesajesVienenEnElOrdenDelMotor)
{
    const qint32 a = animal({"a", H, QDate(2023, 1, 1)});
    const qint32 b = animal({"b", M, QDate(2023, 1, 1)});
    const auto t = [](const char* x) { return QVariant(QString::fromUtf8(x)); };
    const QVariantList filas[] = {
        {b, t("2024-04-03"), 30.0},
        {a, t("2024/04/03"), 29.0},
        {a, t("2024-04-03"), 31.5},
        {a, t("2024-04-03"), QVariant()},
        {a, t(" 2024-04-03"), 28.0},
        {a, t("2024-04-03 10:00"), 27.0},
        {a, 45385, 26.0},
        {a, 45384.5, 25.0},
        {a, t("2024-04-03"), t("n/d")},
        {a, t("2024-04-03"), QByteArray("\xff")},
        {a, t("2024-04-03"), 30},
        {a, t("2024-04-02"), 40.0},
        {b, t("2024/04/01"), 20.0},
        {a, t("2024-04-03"), 31.5},
    };
    for (const QVariantList& f : filas)
        sql("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, ?)", f);

    const FuentesMultifinca f = fuentesDoceMeses();

    using Fila = std::tuple<qint32, QDate, std::optional<double>>;
    std::vector<Fila> motor, leidas;
    db::Statement st = FarmHandles::farmConnection()->prepare(
        QStringLiteral("SELECT IDAnimal, Fecha, Peso FROM Pesajes ORDER BY IDAnimal, Fecha, Peso, rowid"));
    while (st.next())
        motor.emplace_back(st.value(0).toInt(), LecturaInforme::Fecha(st, 1),
                           st.isNull(2) ? std::nullopt : std::optional<double>(st.real(2)));
    for (const FuentesMultifinca::Pesaje& p : f.pesajes)
        leidas.emplace_back(p.id, p.fecha, p.peso);
    EXPECT_EQ(leidas, motor);
}

TEST_F(MultifincaTest, DesteteYPesosPorEdad)
{
    // Weaned on 10 April at 100 and 105 days; weighed 8 days before (24) and
    // 8 after (24.8), a weighing 9 days away left out: 102.5 → 103, 24.4 → 24.
    const qint32 w1 = animal({"w1", H, QDate(2024, 1, 1)});
    const qint32 w2 = animal({"w2", H, QDate(2023, 12, 27)});
    const qint32 w3 = animal({"w3", H, QDate()});  // no birth date: no age
    sql("UPDATE Animales SET Nacimiento = NULL WHERE IDAnimal = ?", {w3});
    const QDate d(2024, 4, 10);
    for (qint32 id : {w1, w2, w3})
        destete(id, d);
    pesaje(w1, d.addDays(-8), 24.0);
    pesaje(w1, d.addDays(9), 100.0);
    pesaje(w2, d.addDays(8), 24.8);
    // Males weighed at 40 days: 30, 40 and 35 kg → 35; a female's birth
    // weight 4.5 → 5.
    for (double kg : {30.0, 40.0, 35.0}) {
        const qint32 m = animal({"m", M, QDate(2024, 3, 1)});
        pesaje(m, QDate(2024, 4, 10), kg);
    }
    const qint32 n = animal({"n", H, QDate(2024, 4, 20)});
    pesaje(n, QDate(2024, 4, 21), 4.5);

    const ValoresMultifinca v = calcular();
    comprobar(v, {{"prodtEdadDesteteHembras_12", "103"},
                  {"prodtPesoDesteteHembras_12", "24"},
                  {"prodtEdadDesteteMachos_12", "0"},
                  {"prodtPesoMachos1mes_12", "35"},
                  {"prodtPesoNacimientoHembras_12", "5"},
                  {"prodtPesoHembras3meses_12", "24"},
                  {"prodtPesoMachos1mes_11", "0"}});
}

TEST_F(MultifincaTest, HembrasDeCrecimiento)
{
    // First service 400 days after birth: 13.15 months, "13.2"; her second
    // service does not count.
    const qint32 g1 = animal({"g1", H, QDate(2024, 4, 10).addDays(-400)});
    celo(g1, QDate(2024, 4, 10));
    celo(g1, QDate(2024, 4, 20));
    // Served in March, then twice on one April day: no first service in April.
    const qint32 g5 = animal({"g5", H, QDate(2023, 1, 1)});
    celo(g5, QDate(2024, 3, 5));
    celo(g5, QDate(2024, 4, 12));
    celo(g5, QDate(2024, 4, 12));
    // Fit for service at 12 months (15 April 2024), conceived 5 days before.
    const qint32 g2 = animal({"g2", H, QDate(2023, 4, 15)});
    concepcion(g2, QDate(2024, 4, 10));
    // A first calving, a heat 140 days before it and a service 150 before.
    const qint32 g3 = animal({"g3", H, QDate(2022, 4, 20)});
    parto(g3, 1, QDate(2024, 4, 20));
    celo(g3, QDate(2024, 4, 20).addDays(-140), false);
    celo(g3, QDate(2024, 4, 20).addDays(-150));
    // A service of a female that calved before it is not a growing
    // female's first service.
    const qint32 g4 = animal({"g4", H, QDate(2021, 1, 1)});
    parto(g4, 1, QDate(2024, 1, 5));
    celo(g4, QDate(2024, 4, 2));

    ValoresMultifinca v = calcular();
    comprobar(v, {{"reprodtEdad1erServicio_12", "13.2"},
                  {"reprodtIntervaloAptaConcep_12", "-5"},
                  {"reprodtNumPartosNovillas_12", "1"},
                  {"reprodtGestacionNovilla_12", "140"},
                  {"reprodtHembraCrecimientoII_12", "12"},
                  {"reprodtHembraCrecimientoII_0", "0"},
                  {"reprodtEdadConcepcionNovillas_11", "0"}});
    EXPECT_EQ(v.valor("reprodtEdadConcepcionNovillas_12"), ValoresMultifinca::Numero(361 / 30.416));
    EXPECT_EQ(v.valor("reprodtEdad1erParto_12"), ValoresMultifinca::Numero(731 / 30.416));

    // Without category 5 only the whole-range row stays.
    sql("DELETE FROM Categorias WHERE IDCategoria = 5");
    v = calcular();
    EXPECT_TRUE(v.valor("reprodtHembraCrecimientoII_12").isNull());
    EXPECT_EQ(v.valor("reprodtHembraCrecimientoII_0"), "0");
}

TEST_F(MultifincaTest, HembrasAdultasYServiciosPorConcepcion)
{
    // Calved 1 January; served 20 February (first, 50 days), 12 March
    // (second) and 3 April (later), each in its own period.
    const qint32 a1 = animal({"a1", H, QDate(2021, 1, 1)});
    parto(a1, 1, QDate(2024, 1, 1));
    for (const QDate& d : {QDate(2024, 2, 20), QDate(2024, 3, 12), QDate(2024, 4, 3)})
        celo(a1, d);
    // Conceived 95 days after calving, served at 60 and 81 days: 95 and 35;
    // two services behind the conception.
    const qint32 a2 = animal({"a2", H, QDate(2020, 1, 1)});
    const QDate p2(2023, 12, 1);
    parto(a2, 1, QDate(2022, 12, 1));
    parto(a2, 2, p2);
    celo(a2, p2.addDays(60));
    celo(a2, p2.addDays(81));
    concepcion(a2, p2.addDays(95));
    // Second calvings: a conception exactly 300 days before adds no
    // gestation, one 280 days before does.
    const qint32 a3 = animal({"a3", H, QDate(2020, 1, 1)});
    parto(a3, 1, QDate(2022, 6, 1));
    parto(a3, 2, QDate(2024, 4, 15));
    concepcion(a3, QDate(2024, 4, 15).addDays(-300));
    const qint32 a4 = animal({"a4", H, QDate(2020, 1, 1)});
    parto(a4, 1, QDate(2022, 1, 1));
    parto(a4, 2, QDate(2024, 4, 25));
    concepcion(a4, QDate(2024, 4, 25).addDays(-280));
    // A growing female served 1 and 22 March and 12 April, conceived on
    // 12 April: 3. Another conceived 10 March: the service of the day after
    // counts (2), the one two days after does not.
    const qint32 n1 = animal({"n1", H, QDate(2023, 1, 1)});
    for (const QDate& d : {QDate(2024, 3, 1), QDate(2024, 3, 22), QDate(2024, 4, 12)})
        celo(n1, d);
    concepcion(n1, QDate(2024, 4, 12));
    const qint32 n2 = animal({"n2", H, QDate(2023, 1, 1)});
    for (const QDate& d : {QDate(2024, 3, 1), QDate(2024, 3, 11), QDate(2024, 3, 12)})
        celo(n2, d);
    concepcion(n2, QDate(2024, 3, 10));
    // With a third served once for hers: 3 services for 2 conceptions.
    const qint32 n3 = animal({"n3", H, QDate(2023, 1, 1)});
    celo(n3, QDate(2024, 3, 20));
    concepcion(n3, QDate(2024, 3, 20));

    const ValoresMultifinca v = calcular();
    comprobar(v, {{"reprodtNumPrimerosServicios_10", "1"},
                  {"reprodtIntervaloParto1erServ_10", "50"},
                  {"reprodtNumTotalServicios_10", "2"},  // a1's first, a2's second
                  {"reprodtNumPrimerosServicios_11", "0"},
                  {"reprodtNumTotalServicios_11", "1"},
                  {"reprodtNumTotalServicios_12", "1"},
                  {"reprodtIntervPartoConcepcion_11", "95"},
                  {"reprodtInterv1erServConcepcion_11", "35"},
                  {"reprodtNumPartosVacas_12", "2"},
                  {"reprodtGestacionVacas_12", "280"},
                  {"reprodtServiciosPorConcepVacas_11", "2"},
                  {"reprodtServiciosPorConcepNovillas_12", "3"},
                  {"reprodtServiciosPorConcepNovillas_11", "1.5"}});
    const double entre[] = {double(QDate(2022, 6, 1).daysTo(QDate(2024, 4, 15))),
                            double(QDate(2022, 1, 1).daysTo(QDate(2024, 4, 25)))};
    EXPECT_EQ(v.valor("reprodtIntervaloEntrePartos_12"), ValoresMultifinca::Numero((entre[0] + entre[1]) / 2));
}

TEST_F(MultifincaTest, MovimientosDeLactantes)
{
    // Suckling to 3 calendar months: born 31 January, entered 1 April (3)
    // not counted; entered 30 March (2) counted.
    animal({"s1", H, QDate(2024, 1, 31), QDate(2024, 4, 1)});
    animal({"s2", H, QDate(2024, 1, 31), QDate(2024, 3, 30)});
    // Unweaned males born in March: one dies, one is sold.
    const qint32 s3 = animal({"s3", M, QDate(2024, 3, 1)});
    salida(s3, QDate(2024, 4, 15), 2);
    const qint32 s4 = animal({"s4", M, QDate(2024, 3, 1)});
    salida(s4, QDate(2024, 4, 16), 1);
    // Weaned before leaving: no suckling exit.
    const qint32 s5 = animal({"s5", H, QDate(2024, 3, 1), {}, QDate(2024, 4, 1)});
    salida(s5, QDate(2024, 4, 20), 1);

    const ValoresMultifinca v = calcular();
    comprobar(v, {{"reprodtEntradasLactantes_12", "0"},
                  {"reprodtEntradasLactantes_11", "4"},
                  {"reprodtSalidasLactantes_12", "2"},
                  {"reprodtMuertesLactantes_12", "1"},
                  {"reprodtSalidasLactantes_11", "0"}});
}

// The reproduction rows are stored as the chapter upload and the portal page
// read them back: the twenty whole-range rows, then period by period from
// the newest, each period's twenty in the indicators' order, the category 5
// age limit last.
TEST_F(MultifincaTest, LaReproduccionSeGuardaPeriodoAPeriodoEnElOrdenDeSusIndicadores)
{
    const QStringList indicadores = {
        "reprodtEdad1erServicio",         "reprodtEdadConcepcionNovillas",     "reprodtIntervaloAptaConcep",
        "reprodtNumPartosNovillas",       "reprodtEdad1erParto",               "reprodtGestacionNovilla",
        "reprodtNumPrimerosServicios",    "reprodtIntervaloParto1erServ",      "reprodtNumTotalServicios",
        "reprodtInterv1erServConcepcion", "reprodtIntervPartoConcepcion",      "reprodtNumPartosVacas",
        "reprodtIntervaloEntrePartos",    "reprodtGestacionVacas",             "reprodtServiciosPorConcepNovillas",
        "reprodtServiciosPorConcepVacas", "reprodtEntradasLactantes",          "reprodtSalidasLactantes",
        "reprodtMuertesLactantes",        "reprodtHembraCrecimientoII"};
    QStringList esperadas;
    for (int n : {0, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1})
        for (const QString& k : indicadores)
            esperadas << k + u'_' + QString::number(n);
    const ValoresMultifinca valores = calcular();
    QStringList guardadas;
    for (const auto& [k, v] : valores.filas())
        if (k.startsWith(u"reprodt"))
            guardadas << k;
    EXPECT_EQ(guardadas.join(u' ').toStdString(), esperadas.join(u' ').toStdString());

    // What the service receives of one month, in that order.
    QString error;
    ASSERT_TRUE(basMultifinca::GenerarMultifinca(FarmHandles::farmConnection(), &error)) << error.toStdString();
    const QString cuerpo = QString::fromUtf8(
        basMultifinca::CuerpoCapitulo(*FarmHandles::farmConnection(), 2, "W1", QDate(2024, 5, 10)));
    const QString mes = cuerpo.mid(1, cuerpo.indexOf(u'}') - 1);
    QStringList miembros;
    for (const QString& par : mes.split(u','))
        miembros << par.section(u'"', 1, 1);
    QStringList conDf{"dfdftxtCodigoWeb"};
    for (const QString& k : indicadores)
        conDf << "df" + k;
    conDf << "anno" << "mes";
    EXPECT_EQ(miembros.join(u' ').toStdString(), conDf.join(u' ').toStdString());
}

TEST_F(MultifincaTest, PraderasDeTodaLaFinca)
{
    const QStringList claves = FamiliasMultifinca::Claves(FamiliasMultifinca::Familia::Praderas);
    ValoresMultifinca v = calcular();
    for (const QString& k : claves)
        for (int n = 1; n <= 12; ++n)
            EXPECT_EQ(v.valor(k + u'_' + QString::number(n)).toStdString(), "0") << k.toStdString() << n;

    auto dron = [&](const QDate& d, QVariant energia, QVariant proteina, QVariant potasio, QVariant calcio) {
        sql("INSERT INTO HistoricoDron (Fecha, Energia, Proteina, Potasio, Calcio, Fosforo) VALUES (?, ?, ?, ?, ?, 0)",
            {d, energia, proteina, potasio, calcio});
    };
    dron(QDate(2024, 4, 10), 0, 12, 0, 5);   // protein only; no mineral
    dron(QDate(2024, 4, 12), 6, QVariant(), 2, 4);
    dron(QDate(2024, 4, 13), QVariant(), QVariant(), 4, 0);  // a 0 lowers calcium
    sql("INSERT INTO Aforos (Fecha, Aforo) VALUES ('2024-04-30 18:00:00', 10)");
    sql("INSERT INTO Aforos (Fecha, Aforo) VALUES ('2024-04-05', 0)");
    sql("INSERT INTO Aforos (Fecha, Aforo) VALUES ('2024-05-01', 50)");
    sql("INSERT INTO Carbono (Fecha, Carbono) VALUES ('2024-03-31', 3.5)");
    const auto co2 = [&](const char* tipo, double leche) {
        CAnalisisCO2 c;
        c.Poner("Fecha", QDate(2024, 4, 10));
        c.Poner("Tipo", QString::fromLatin1(tipo));
        c.Poner("KilosCO2LitroLeche", leche);
        c.Poner("KilosCO2KiloCarne", 0);
        ASSERT_TRUE(c.Guardar());
    };
    co2("CO2Praderas", 0);  // a capture analysis: counts as 0 in the per-litre average
    co2("CO2Leche", 1.2);
    v = calcular();
    comprobar(v, {{"PraderaEnergia_12", "6"},
                  {"PraderaProteina_12", "12"},
                  {"PraderaPotasio_12", "3"},
                  {"PraderaCalcio_12", "2"},
                  {"PraderaFosforo_12", "0"},
                  {"PraderaAforo_12", "5"},
                  {"PraderaCarbono_12", "3.5"},
                  {"PraderaCarbono_11", "0"},
                  {"PraderaKilosCO2KiloLeche_12", "0.6"},
                  {"PraderaKilosCO2KiloCarne_12", "0"}});
    EXPECT_TRUE(v.valor("PraderaEnergia_0").isNull());
}

// The run leaves the report engine's period settings, its state, the
// selection and the listing period as its last period, the oldest (1 to 30
// May 2023), set them; the bar shows 5, then 8 to 88 a period, 91 to 93
// and 100.
TEST_F(MultifincaTest, LaCorridaDejaElPeriodoCompartidoYLaBarraComoSuUltimoPeriodo)
{
    const qint32 a = animal({"a", H, QDate(2022, 1, 1)});
    parto(a, 1, QDate(2023, 1, 1));
    sql("UPDATE FechasListados SET Inicial = '2020-01-01', Final = '2020-12-31'");
    sql("DROP TABLE IF EXISTS Incluidos");
    ParametrosInforme::actual().FechaFinalInforme = QDate(2019, 12, 31);
    ParametrosInforme::actual().NumeroPeriodos = 3;
    QList<int> avances;
    ASSERT_TRUE(basMultifinca::GenerarMultifinca(FarmHandles::farmConnection(), nullptr, [&](const QString& m, int v) {
        EXPECT_EQ(m, QStringLiteral("Buscando la conexión a Internet..."));
        avances << v;
        return true;
    }));
    EXPECT_EQ(avances, (QList<int>{5, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 91, 92, 93, 100}));
    EXPECT_EQ(uno("SELECT COUNT(*) || '|' || Inicial || '|' || Final FROM FechasListados").toString(),
              QStringLiteral("1|2023-05-01|2023-05-30"));
    EXPECT_EQ(uno("SELECT COUNT(*) FROM Incluidos WHERE IDAnimal = ?", {a}).toInt(), 1);
    const ParametrosInforme& e = ParametrosInforme::actual();
    EXPECT_EQ(e.FechaFinalInforme, QDate(2024, 4, 30));
    EXPECT_EQ(e.UnidadPeriodo, QStringLiteral("m"));
    EXPECT_EQ(e.Periodicidad, 1);
    EXPECT_EQ(e.NumeroPeriodos, 12);
    EXPECT_EQ(e.FechaInicioPeriodo, QDate(2023, 5, 1));
    EXPECT_EQ(e.FechaFinPeriodo, QDate(2023, 5, 30));
    EXPECT_EQ(e.ColumnaPeriodo, 1);
}

TEST_F(MultifincaTest, UnaCorridaQueFallaDejaLasFilasAnteriores)
{
    const qint32 a = animal({"a", H, QDate(2022, 1, 1)});
    parto(a, 1, QDate(2023, 1, 1));
    auto c = FarmHandles::farmConnection();
    ASSERT_TRUE(basMultifinca::GenerarMultifinca(c));
    const auto antes = MultifincaAciento::Leer(*c);
    ASSERT_FALSE(antes.empty());

    // A statement of the milk family refused: nothing of the run stored.
    sql("CREATE TRIGGER falla BEFORE INSERT ON MultifincaAciento WHEN NEW.NomCampo LIKE 'prodtVacasOrdeno%' "
        "BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
    sql("INSERT INTO Animales (Nombre, Sexo, Nacimiento, Presente, Vivo) VALUES ('b', -1, '2023-01-01', -1, -1)");
    QString error;
    EXPECT_FALSE(basMultifinca::GenerarMultifinca(c, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(MultifincaAciento::Leer(*c), antes);

    // A source that cannot be read fails the same way.
    sql("DROP TRIGGER falla");
    sql("ALTER TABLE Secado RENAME TO SecadoAparte");
    error.clear();
    EXPECT_FALSE(basMultifinca::GenerarMultifinca(c, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(MultifincaAciento::Leer(*c), antes);

    // So does an average of the pastures' analyses: never a 0 for it.
    sql("ALTER TABLE SecadoAparte RENAME TO Secado");
    sql("ALTER TABLE AnalisisCO2 RENAME TO AnalisisCO2Aparte");
    error.clear();
    EXPECT_FALSE(basMultifinca::GenerarMultifinca(c, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("AnalisisCO2"))) << error.toStdString();
    EXPECT_EQ(MultifincaAciento::Leer(*c), antes);
}

// A failed run is told to the central handler under the run's name: retry
// runs it again, any other answer ends it with the previous rows in place.
TEST_F(MultifincaTest, UnaCorridaQueFallaVaAlManejadorCentral)
{
    const qint32 a = animal({"a", H, QDate(2022, 1, 1)});
    parto(a, 1, QDate(2023, 1, 1));
    auto c = FarmHandles::farmConnection();
    ASSERT_TRUE(basMultifinca::GenerarMultifinca(c));
    const auto antes = MultifincaAciento::Leer(*c);
    sql("CREATE TRIGGER falla BEFORE INSERT ON MultifincaAciento WHEN NEW.NomCampo LIKE 'prodtVacasOrdeno%' "
        "BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
    for (const int respuesta : {int(Dialogos::vbIgnore), int(Dialogos::vbAbort)}) {
        SCOPED_TRACE(respuesta);
        TrampaEscuchada trampa({Dialogos::vbRetry, respuesta});
        QString error;
        EXPECT_FALSE(basMultifinca::GenerarMultifinca(c, &error));
        EXPECT_EQ(trampa.atrapados,
                  QStringList({QStringLiteral("basMultifinca.GenerarMultifinca"),
                               QStringLiteral("basMultifinca.GenerarMultifinca")}));
        EXPECT_TRUE(error.startsWith(QStringLiteral("No se pudieron calcular los indicadores multifinca: ")));
        EXPECT_TRUE(trampa.dialogos.colasVacias());
        EXPECT_EQ(MultifincaAciento::Leer(*c), antes);
    }
}

// The population's class counters and sums are 16-bit: 32,767 finishing males
// are stored, one more is an overflow for the run's trap and nothing of that
// run is kept.
TEST_F(MultifincaTest, UnaClaseDePoblacionDeMasDeDieciseisBitsDesborda)
{
    const qint32 toro = animal({"toro", M, QDate(2020, 1, 1)});
    sql("INSERT INTO Animales (Nombre, Sexo, Nacimiento, FechaIngresoGranja, Presente, Vivo) "
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 32766) "
        "SELECT 'toro' || x, Sexo, Nacimiento, FechaIngresoGranja, Presente, Vivo FROM n, Animales "
        "WHERE IDAnimal = ?",
        {toro});
    auto c = FarmHandles::farmConnection();
    QString error;
    ASSERT_TRUE(basMultifinca::GenerarMultifinca(c, &error)) << error.toStdString();
    const auto antes = MultifincaAciento::Leer(*c);
    EXPECT_EQ(guardadas().at("pobtNumMachosFinalizacion_12"), "32767");

    animal({"uno más", M, QDate(2020, 1, 1)});
    TrampaEscuchada trampa({Dialogos::vbIgnore}, true);
    EXPECT_FALSE(basMultifinca::GenerarMultifinca(c, &error));
    EXPECT_EQ(trampa.atrapados, QStringList({QStringLiteral("6 basMultifinca.GenerarMultifinca")}));
    EXPECT_TRUE(trampa.dialogos.colasVacias());
    EXPECT_EQ(MultifincaAciento::Leer(*c), antes);
}

}  // namespace
