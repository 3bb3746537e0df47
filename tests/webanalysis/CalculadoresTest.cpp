// The four calculators of the self-diagnosis over small flocks of 2023 laid
// down by hand: the rows they store and the hidden fields they return.

#include "FincaInformes.h"
#include "support/TrampaEscuchada.h"

#include "core/ParametrosInforme.h"
#include "core/db/DbError.h"
#include "reports/ArbolReproduccion.h"
#include "reports/ArbolesAnalisis.h"
#include "webanalysis/IndicadoresSistemaExperto.h"
#include "webanalysis/PaginaSistemaExperto.h"

#include <QRegularExpression>

#include <functional>
#include <map>

using namespace basAnalisisAutomatico;

namespace {

// The fields of a text of hidden-field lines, by name, in order.
std::vector<std::pair<std::string, std::string>> campos(const QString& texto)
{
    std::vector<std::pair<std::string, std::string>> r;
    auto it = QRegularExpression(QStringLiteral("<input type='hidden' name='([^']*)' value='([^']*)' />\r\n"))
                  .globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        r.emplace_back(m.captured(1).toStdString(), m.captured(2).toStdString());
    }
    return r;
}

std::string valorDe(const QString& texto, const std::string& nombre)
{
    for (const auto& [n, v] : campos(texto))
        if (n == nombre)
            return v;
    return "(ninguno)";
}

class Calculadores : public informes::FincaInformes {
protected:
    void SetUp() override
    {
        FincaInformes::SetUp();
        periodoAnalisis(QDate(2023, 1, 1), QDate(2023, 12, 31));
    }
    void periodoAnalisis(const QDate& inicio, const QDate& fin)
    {
        sql(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {inicio, fin});
    }
    qint32 oveja(const informes::Animal& x)
    {
        const qint32 id = animal(x);
        sql(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (?, ?)"),
            {id, x.ingreso.isValid() ? x.ingreso : x.nacimiento});
        return id;
    }
    // An adult ewe: born 2018, first calving 2020.
    qint32 adulta(const char* nombre)
    {
        const qint32 id = oveja({nombre, -1, QDate(2018, 1, 1), QDate(2018, 2, 1)});
        parto(id, 1, QDate(2020, 3, 1));
        return id;
    }
    void control(qint32 id, const QDate& dia, const QVariant& litros, bool primero = false)
    {
        sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, ?, ?)"),
            {id, dia, litros, primero ? -1 : 0});
    }
    void secado(qint32 id, const QDate& dia)
    {
        sql(QStringLiteral("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, ?)"), {id, dia});
    }
    void parametro5(const QVariant& valor)
    {
        sql(QStringLiteral("DELETE FROM ParamAnalisisAutomatico WHERE IDParamAnalisisAutomatico = 5"));
        if (valor.isValid())
            sql(QStringLiteral("INSERT INTO ParamAnalisisAutomatico (IDParamAnalisisAutomatico, Nombre, Valor) "
                               "VALUES (5, 'Area para vacas', ?)"),
                {valor});
    }
    double guardada(int fila)
    {
        return uno(QStringLiteral("SELECT \"1\" FROM InformePorTiempo WHERE \"Número\" = ?"), {fila}).toDouble();
    }
    void guardar(int fila, double valor)
    {
        sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = ? WHERE \"Número\" = ?"), {valor, fila});
    }
};

// ---- Population ----------------------------------------------------------------

// 63 adult ewes, three of them dead in the year: 60 at the end.
TEST_F(Calculadores, PoblacionLosCamposPorCienHembrasAdultasYPorHectarea)
{
    for (int i = 0; i < 63; ++i) {
        const qint32 id = adulta(QString::number(i).toUtf8().constData());
        if (i < 3)
            salida(id, QDate(2023, 6, 1), 2);
    }
    // An area that is empty or no number is a conversion error for the
    // calculator's trap, passed over without a box: the field is left out,
    // nine fields.
    const QStringList trampa13{QStringLiteral("13 basAnalisisAutomatico.CalcularIndicadoresPoblacion")};
    const struct {
        QVariant area;
        const char* carga;
        size_t lineas;
        QStringList atrapados;
    } casos[] = {{QVariant(), "0", 10, {}},
                 {QStringLiteral("0"), "0.", 10, {}},
                 {QStringLiteral("24"), "2.5", 10, {}},
                 {QStringLiteral("abc"), "(ninguno)", 9, trampa13},
                 {QStringLiteral(""), "(ninguno)", 9, trampa13},
                 {QVariant(QMetaType(QMetaType::QString)), "(ninguno)", 9, trampa13}};
    for (const auto& c : casos) {
        parametro5(c.area);
        TrampaEscuchada trampa({}, true);
        const Indicadores r = CalcularIndicadoresPoblacion(finca->conexion(), estado());
        EXPECT_EQ(trampa.atrapados, c.atrapados) << c.area.toString().toStdString();
        EXPECT_EQ(r.filas.valor(13, 1), 60);
        EXPECT_EQ(r.filas.valor(67, 1), 3);
        EXPECT_EQ(valorDe(r.campos, "txtPorcentajeMortalidadVacas"), "5.");
        EXPECT_EQ(valorDe(r.campos, "txtPorcentajeHembrasLactantesVacas"), "0.");
        EXPECT_EQ(valorDe(r.campos, "txtCapacidadDeCargaVacasHa"), c.carga) << c.area.toString().toStdString();
        EXPECT_EQ(campos(r.campos).size(), c.lineas) << c.area.toString().toStdString();
        EXPECT_EQ(guardada(67), 3);
    }
}

// An entry or an exit without a birth date has no age: each goes to the
// calculator's trap (its module, animal 0) and is still counted.
TEST_F(Calculadores, PoblacionSinNacimientoVaAlManejadorDelCalculador)
{
    oveja({"Entra", -1, QDate(), QDate(2023, 4, 1)});
    salida(oveja({"Sale", 0, QDate(), QDate(2022, 4, 1)}), QDate(2023, 6, 1), 1);
    parametro5(QStringLiteral("10"));
    TrampaEscuchada trampa({Dialogos::vbIgnore, Dialogos::vbIgnore}, true);
    const Indicadores r = CalcularIndicadoresPoblacion(finca->conexion(), estado());
    EXPECT_EQ(trampa.atrapados, QStringList(2, QStringLiteral("94 basAnalisisAutomatico.CalcularIndicadoresPoblacion")));
    EXPECT_TRUE(trampa.dialogos.colasVacias());
    // Placed by the failed age tests: a female of breeding age.
    EXPECT_EQ(r.filas.valor(51, 1), 1);
}

// The class counters and their sums are 16-bit: each increment past 32,767
// and each sum past it is an overflow for the calculator's trap. Gone on
// from, the counter stops at 32,767 and the sum's row keeps the earlier
// run's value; left, nothing of this run is written.
TEST_F(Calculadores, PoblacionUnContadorDeMasDeDieciseisBitsDesborda)
{
    const qint32 ceba = animal({"ceba", 0, QDate(2020, 1, 1)});
    sql(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Nacimiento, FechaIngresoGranja, Presente, Vivo) "
                       "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 32767) "
                       "SELECT 'ceba' || x, Sexo, Nacimiento, FechaIngresoGranja, Presente, Vivo FROM n, Animales "
                       "WHERE IDAnimal = ?"),
        {ceba});
    animal({"semental", 0, QDate(2020, 1, 1), {}, {}, -1});
    parametro5(QStringLiteral("10"));
    const QString desborde = QStringLiteral("6 basAnalisisAutomatico.CalcularIndicadoresPoblacion");
    for (const int respuesta : {int(Dialogos::vbIgnore), int(Dialogos::vbAbort)}) {
        SCOPED_TRACE(respuesta);
        for (int fila : {11, 12, 14, 16})
            guardar(fila, 7);
        const bool seguir = respuesta == Dialogos::vbIgnore;
        TrampaEscuchada trampa(seguir ? std::initializer_list<int>{respuesta, respuesta}
                                      : std::initializer_list<int>{respuesta},
                               true);
        if (seguir) {
            const Indicadores r = CalcularIndicadoresPoblacion(finca->conexion(), estado());
            EXPECT_EQ(trampa.atrapados, QStringList(2, desborde));  // the 32,768th fattening male, the herd
            EXPECT_EQ(r.filas.valor(11, 1), 32767);
            EXPECT_EQ(guardada(11), 32767);
            EXPECT_EQ(guardada(12), 32767);
            EXPECT_EQ(guardada(14), 1);
            EXPECT_EQ(guardada(16), 7);
        } else {
            EXPECT_THROW(CalcularIndicadoresPoblacion(finca->conexion(), estado()), db::Error);
            EXPECT_EQ(trampa.atrapados, QStringList(1, desborde));
            for (int fila : {11, 12, 14, 16})
                EXPECT_EQ(guardada(fila), 7) << fila;
        }
        EXPECT_TRUE(trampa.dialogos.colasVacias());
    }
}

// The classes of the population calculator at the period's end (31 December
// 2023), its entries and its exits, one small flock per case.
TEST_F(Calculadores, PoblacionCadaAnimalEnSuClase)
{
    const QDate fin(2023, 12, 31);
    auto limites = [&](int lactante, int crecimientoI) {
        for (int k : {1, 2})
            sql(QStringLiteral("UPDATE Categorias SET Maxima = ? WHERE IDCategoria = ?"), {lactante, k});
        for (int k : {3, 4})
            sql(QStringLiteral("UPDATE Categorias SET Maxima = ? WHERE IDCategoria = ?"), {crecimientoI, k});
    };
    const QVariant H = -1, M = 0;
    struct Caso {
        const char* nombre;
        std::function<void()> rebanio;
        std::vector<std::pair<int, double>> filas;
        std::pair<const char*, const char*> campo = {nullptr, nullptr};
    };
    const Caso casos[] = {
        {"89 días lactante, 90 crecimiento I", [&] {
             oveja({"A", H, fin.addDays(-89)});
             oveja({"B", H, fin.addDays(-90)});
         }, {{1, 1}, {4, 1}}},
        {"destetada el último día: no es lactante", [&] { oveja({"A", H, fin.addDays(-30), {}, fin}); }, {{1, 0}, {4, 1}}},
        {"primer parto el último día: adulta", [&] { parto(oveja({"A", H, QDate(2021, 1, 1)}), 1, fin); }, {{13, 1}, {10, 0}}},
        {"parida tras su entrada del período: fila 61", [&] {
             parto(oveja({"A", H, QDate(2021, 1, 1), QDate(2023, 3, 1)}), 1, QDate(2023, 6, 1));
         }, {{61, 1}, {59, 1}}},
        {"31 de enero a 1 de febrero es un mes", [&] {
             limites(1, 6);
             oveja({"A", M, QDate(2023, 1, 31), QDate(2023, 2, 1)});
         }, {{34, 1}, {25, 0}}},
        {"sin sexo no cuenta en ninguna parte", [&] { oveja({"A", QVariant(), QDate(2023, 5, 1)}); }, {{16, 0}, {23, 0}}},
        {"sin marca de reproductor cuenta como reproductor", [&] {
             const qint32 id = oveja({"A", M, QDate(2015, 1, 1)});
             sql(QStringLiteral("UPDATE Animales SET Rep = NULL WHERE IDAnimal = ?"), {id});
         }, {{14, 1}, {11, 0}}},
        {"3 jóvenes y 2 adultas: fila 19 = 1.5", [&] {
             for (const char* n : {"A", "B", "C"})
                 oveja({n, H, QDate(2023, 11, 1)});
             adulta("D");
             adulta("E");
         }, {{17, 3}, {19, 1.5}}},
        {"1 macho joven y 3 adultas: fila 20 = 0.33", [&] {
             oveja({"A", M, QDate(2023, 11, 1)});
             for (const char* n : {"B", "C", "D"})
                 adulta(n);
         }, {{20, 0.33}}},
        {"lactantes que salen a los 2 y 3 meses", [&] {
             limites(4, 12);
             salida(oveja({"A", H, QDate(2023, 1, 15)}), QDate(2023, 3, 15), 1);
             salida(oveja({"B", H, QDate(2023, 2, 10)}), QDate(2023, 5, 10), 1);
         }, {{27, 2}, {69, 2.5}}},
        {"muerte a los 7 meses", [&] {
             limites(8, 12);
             salida(oveja({"A", H, QDate(2023, 1, 10)}), QDate(2023, 8, 10), 2);
         }, {{30, 1}, {79, 7}}},
        {"1 muerte de 3 en crecimiento I", [&] {
             limites(3, 12);
             for (const char* n : {"A", "B", "C"})
                 oveja({n, H, QDate(2023, 5, 1)});
             salida(oveja({"D", H, QDate(2023, 3, 1)}), QDate(2023, 10, 1), 2);
         }, {{4, 3}, {39, 1}}, {"txtPorcentajeMortalidadHembraCrecimientoI", "33.33"}},
    };
    for (const Caso& c : casos) {
        for (const char* t : {"SalidaAnimales", "EntradaAnimales", "Partos", "Animales"})
            sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        limites(3, 6);
        c.rebanio();
        const Indicadores r = CalcularIndicadoresPoblacion(finca->conexion(), estado());
        for (const auto& [f, v] : c.filas)
            EXPECT_DOUBLE_EQ(r.filas.valor(f, 1), v) << c.nombre << ", fila " << f;
        if (c.campo.first) {
            EXPECT_EQ(valorDe(r.campos, c.campo.first), c.campo.second) << c.nombre;
        }
    }
}

// ---- Meat ----------------------------------------------------------------------

TEST_F(Calculadores, CarneLosCincoCamposDeLasFilasGuardadas)
{
    using Filas = std::map<int, double>;
    const struct {
        const char* caso;
        Filas filas;
        std::vector<std::string> esperado;  // birth weight, gain, born per calving, mortality, culling
    } casos[] = {
        {"el ejemplo", {{23, 40}, {26, 3}, {29, 2}, {101, 10}, {114, 25}, {175, 60}, {176, 15}, {177, 4}},
         {"4.", "183.33", "1.14", "5.", "7.5"}},
        {"sin crías entradas", {{23, 0}, {26, 3}, {29, 2}, {101, 10}, {114, 25}, {175, 60}, {176, 15}, {177, 4}},
         {"4.", "183.33", "0.", "0.", "0."}},
        {"sin destetes", {{23, 40}, {26, 3}, {29, 2}, {101, 0}, {114, 0}, {175, 0}, {176, 0}, {177, 4}},
         {"4.", "0.", "0.", "5.", "7.5"}},
        {"peso al destete sin edad", {{23, 40}, {26, 0}, {29, 0}, {101, 10}, {114, 10}, {175, 0}, {176, 15}, {177, 4}},
         {"4.", "0.", "2.", "0.", "0."}},
        // A value another report left is taken by its whole part, rounded down.
        {"restos de otro informe", {{23, 2.7}, {26, 1}, {29, -0.5}, {101, 1}, {114, 0}, {175, 10}, {176, 5}, {177, 6}},
         {"6.", "-100.", "2.", "-50.", "50."}},
    };
    for (const auto& c : casos) {
        for (const auto& [f, v] : c.filas)
            guardar(f, v);
        std::vector<std::string> valores;
        for (const auto& [n, v] : campos(ImprimirIndicadoresProduccionCarne(*finca->conexion())))
            valores.push_back(v);
        EXPECT_EQ(valores, c.esperado) << c.caso;
    }
    EXPECT_EQ(campos(ImprimirIndicadoresProduccionCarne(*finca->conexion()))[0].first, "txtPesoNacimientoKilogramos");

    // An empty row: the central handler first; past it that input is 0.
    sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = NULL WHERE \"Número\" = 177"));
    TrampaEscuchada trampa({Dialogos::vbIgnore}, true);
    EXPECT_EQ(campos(ImprimirIndicadoresProduccionCarne(*finca->conexion()))[0].second, "0.");
    EXPECT_EQ(trampa.atrapados, QStringList{"94 basAnalisisAutomatico.ImprimirIndicadoresProduccionCarne"});
}

// The counts and the calvings' sum are 16-bit: beyond them is an overflow for
// the trap; past it that value is 0, leaving gives no fields.
TEST_F(Calculadores, CarneUnaCuentaDeMasDeDieciseisBitsDesborda)
{
    using Filas = std::map<int, double>;
    const struct {
        const char* caso;
        Filas filas;
        std::vector<std::string> esperado;  // birth weight, gain, born per calving, mortality, culling
    } casos[] = {
        {"crías entradas", {{23, 40000}, {26, 3}, {29, 2}, {101, 10}, {114, 25}}, {"4.", "183.33", "0.", "0.", "0."}},
        {"suma de partos", {{23, 40}, {26, 3}, {29, 2}, {101, 20000}, {114, 20000}},
         {"4.", "183.33", "0.", "5.", "7.5"}},
        {"muertes negativas", {{23, 40}, {26, 3}, {29, -40000}, {101, 10}, {114, 25}},
         {"4.", "183.33", "1.14", "0.", "7.5"}},
    };
    for (const auto& c : casos) {
        guardar(175, 60);
        guardar(176, 15);
        guardar(177, 4);
        for (const auto& [f, v] : c.filas)
            guardar(f, v);
        TrampaEscuchada trampa({Dialogos::vbIgnore}, true);
        std::vector<std::string> valores;
        for (const auto& [n, v] : campos(ImprimirIndicadoresProduccionCarne(*finca->conexion())))
            valores.push_back(v);
        EXPECT_EQ(valores, c.esperado) << c.caso;
        EXPECT_EQ(trampa.atrapados, QStringList{"6 basAnalisisAutomatico.ImprimirIndicadoresProduccionCarne"})
            << c.caso;
    }
    TrampaEscuchada trampa({Dialogos::vbAbort}, true);
    EXPECT_THROW(ImprimirIndicadoresProduccionCarne(*finca->conexion()), db::Error);
    EXPECT_EQ(trampa.atrapados, QStringList{"6 basAnalisisAutomatico.ImprimirIndicadoresProduccionCarne"});
}

// The calculator is the meat tree's computation: the same rows, stored.
TEST_F(Calculadores, CarneGuardaLasFilasDelArbol)
{
    const qint32 a = adulta("A");
    parto(a, 2, QDate(2023, 4, 1));
    const qint32 l1 = oveja({"L1", -1, QDate(2023, 4, 1), {}, QDate(2023, 6, 15)});
    sql(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, 4), (?, ?, 20)"),
        {l1, QDate(2023, 4, 1), l1, QDate(2023, 6, 15)});
    sql(QStringLiteral("INSERT INTO Destetes (IDAnimal, Fecha) VALUES (?, ?)"), {l1, QDate(2023, 6, 15)});
    guardar(177, 99);
    const Indicadores r = CalcularIndicadoresProduccionCarne(finca->conexion(), estado());
    EXPECT_EQ(r.filas.valor(23, 1), 1);
    EXPECT_EQ(r.filas.valor(114, 1), 1);
    EXPECT_EQ(guardada(177), 4);
    EXPECT_EQ(guardada(175), 75);
    EXPECT_EQ(valorDe(r.campos, "txtPesoNacimientoKilogramos"), "4.");
    EXPECT_EQ(valorDe(r.campos, "txtGananciaDiaGramos"), "213.33");  // (20 - 4) / 75 days
    EXPECT_EQ(valorDe(r.campos, "txtNacidosVivosParto"), "1.");
}

// A lamb whose age needs a birth date it lacks goes to the central handler
// under the calculator: going on leaves its entry and its weaning age out
// (its weaning weight still counts); leaving ends the calculator.
TEST_F(Calculadores, CarneUnaCriaSinNacimientoVaAlManejadorDelCalculador)
{
    const qint32 a = adulta("A");
    parto(a, 2, QDate(2023, 4, 1));
    const qint32 l1 = oveja({"L1", -1, QDate(2023, 4, 1), {}, QDate(2023, 6, 15)});
    const qint32 l2 = oveja({"L2", -1, QDate(), QDate(2023, 5, 1), QDate(2023, 6, 15)});
    sql(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, 20), (?, ?, 30)"),
        {l1, QDate(2023, 6, 15), l2, QDate(2023, 6, 15)});
    sql(QStringLiteral("INSERT INTO Destetes (IDAnimal, Fecha) VALUES (?, ?), (?, ?)"),
        {l1, QDate(2023, 6, 15), l2, QDate(2023, 6, 15)});
    {
        // Its entry, its weighing and its weaning, and her growing days.
        TrampaEscuchada trampa({Dialogos::vbIgnore, Dialogos::vbIgnore, Dialogos::vbIgnore, Dialogos::vbIgnore}, true);
        const Indicadores r = CalcularIndicadoresProduccionCarne(finca->conexion(), estado());
        EXPECT_EQ(r.filas.valor(23, 1), 1);
        EXPECT_EQ(guardada(175), 75);
        EXPECT_EQ(guardada(176), 25);
        EXPECT_EQ(trampa.atrapados,
                  QStringList(4, QStringLiteral("94 basAnalisisAutomatico.CalcularIndicadoresProduccionCarne")));
    }
    TrampaEscuchada trampa({Dialogos::vbAbort}, true);
    EXPECT_THROW(CalcularIndicadoresProduccionCarne(finca->conexion(), estado()), db::Error);
    EXPECT_EQ(trampa.atrapados, QStringList{"94 basAnalisisAutomatico.CalcularIndicadoresProduccionCarne"});
}

// ---- Milk ----------------------------------------------------------------------

// Recordings placed by the days since the latest calving before them.
TEST_F(Calculadores, LecheLasEtapasDeLaLactancia)
{
    const qint32 a = adulta("A");
    parto(a, 2, QDate(2022, 6, 1));
    parto(a, 3, QDate(2023, 1, 1));
    const struct {
        int dias;
        double litros;
    } registros[] = {{15, 2}, {16, 9}, {45, 3}, {75, 9}, {135, 4}, {164, 6}, {165, 9}, {225, 7}, {285, 9}, {290, 5}, {320, 9}};
    for (const auto& k : registros)
        control(a, QDate(2023, 1, 1).addDays(k.dias), k.litros);
    control(a, QDate(2023, 1, 1), 9);                    // the calving day: the earlier calving decides, nowhere
    control(a, QDate(2023, 1, 10), QVariant());          // no litres: reported, nowhere
    const qint32 b = adulta("B");                        // no calving before her recording
    sql(QStringLiteral("DELETE FROM Partos WHERE IDAnimal = ? AND IDParto > 0"), {b});
    control(b, QDate(2023, 2, 1), 50);
    TrampaEscuchada trampa({Dialogos::vbIgnore}, true);
    const Indicadores r = CalcularIndicadoresProduccionLeche(finca->conexion(), estado());
    EXPECT_EQ(trampa.atrapados, QStringList{"94 basAnalisisAutomatico.CalcularIndicadoresProduccionLeche"});
    const std::pair<int, double> esperado[] = {{158, 2}, {160, 3}, {163, 5}, {166, 7}, {168, 5}, {169, 0}, {171, 0}};
    for (const auto& [f, v] : esperado) {
        EXPECT_EQ(r.filas.valor(f, 1), v) << "fila " << f;
        EXPECT_EQ(guardada(f), v) << "fila " << f;
    }
    const auto c = campos(r.campos);
    ASSERT_EQ(c.size(), 7u);
    EXPECT_EQ(c[0], std::make_pair(std::string("txtLecheInicio"), std::string("2.")));
    EXPECT_EQ(c[2], std::make_pair(std::string("txtLeche150Dias"), std::string("5.")));
    EXPECT_EQ(c[6].first, "txtPromedioDiasLeche");
}

// A time of day on the recording or on the calving makes the days a
// fraction: 15 days and 18 hours are past the start, 44 days and 6 hours
// short of the 60-day stage.
TEST_F(Calculadores, LecheLasEtapasConHoraCuentanLaFraccionDelDia)
{
    const qint32 a = adulta("A");
    parto(a, 2, QDate(2023, 1, 1));
    control(a, QDate(2023, 1, 16), 2);
    sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, 9, 0)"),
        {a, QDateTime(QDate(2023, 1, 16), QTime(18, 0))});
    const qint32 b = adulta("B");
    parto(b, 2, QDateTime(QDate(2023, 3, 1), QTime(18, 0)));
    control(b, QDate(2023, 3, 1).addDays(45), 9);
    control(b, QDate(2023, 3, 1).addDays(46), 3);
    const Indicadores r = CalcularIndicadoresProduccionLeche(finca->conexion(), estado());
    EXPECT_EQ(r.filas.valor(158, 1), 2);
    EXPECT_EQ(r.filas.valor(160, 1), 3);
}

// Finished lactations: length from the last first milking, trapezoid totals,
// the 305-day total cut at day 305, and the dry period before a calving.
TEST_F(Calculadores, LecheLasLactanciasTerminadasYElPeriodoSeco)
{
    const QDate f(2023, 1, 1);
    const qint32 a = adulta("A");  // 10 L on days 0, 100, 200 and 300
    for (int d : {0, 100, 200, 300})
        control(a, f.addDays(d), 10, d == 0);
    secado(a, f.addDays(300));
    const qint32 b = adulta("B");  // crosses day 305: 10 L on day 300, 20 L on day 310
    for (int d : {0, 300, 310})
        control(b, f.addDays(d), d == 310 ? 20 : 10, d == 0);
    secado(b, f.addDays(310));
    const qint32 c = adulta("C");  // a drying-off without a first milking before it
    secado(c, QDate(2023, 3, 1));
    const qint32 d = adulta("D");  // dry 61 days before her 2023 calving
    control(d, QDate(2022, 1, 11), 5, true);
    secado(d, QDate(2022, 11, 1));
    parto(d, 2, QDate(2023, 1, 1));
    const qint32 e = adulta("E");  // dried off before her last first milking: left out
    secado(e, QDate(2022, 2, 1));
    control(e, QDate(2022, 3, 1), 5, true);
    parto(e, 2, QDate(2023, 2, 1));
    const Indicadores r = CalcularIndicadoresProduccionLeche(finca->conexion(), estado());
    EXPECT_EQ(r.filas.valor(169, 1), 3);
    EXPECT_EQ(r.filas.valor(170, 1), 305);   // 300 and 310
    EXPECT_EQ(r.filas.valor(172, 1), 3075);  // 3000 and 3000 + 15 × 10
    EXPECT_DOUBLE_EQ(r.filas.valor(173, 1), 3075.0 / 305);
    EXPECT_EQ(r.filas.valor(174, 1), 3025);  // 3000 and 3000 + 10 × 5
    EXPECT_EQ(r.filas.valor(171, 1), 61);
    EXPECT_EQ(valorDe(r.campos, "txtDiasSecos"), "61.");
    EXPECT_EQ(guardada(174), 3025);
}

// A lactation's recordings of one moment come by their litres, as its read
// by date gives them: stored 30 and then 10 L on day 20, the 10 L comes
// first and the 30 L begins the next stretch.
TEST_F(Calculadores, LecheLosControlesDeUnMomentoVanPorSusLitros)
{
    const QDate f(2023, 1, 1);
    const qint32 a = adulta("A");
    control(a, f, 10, true);
    control(a, f.addDays(20), 30);
    control(a, f.addDays(20), 10);
    control(a, f.addDays(60), 40);
    control(a, f.addDays(90), 20);
    secado(a, f.addDays(90));
    const Indicadores r = CalcularIndicadoresProduccionLeche(finca->conexion(), estado());
    EXPECT_EQ(r.filas.valor(172, 1), 10 * 20 + 35 * 40 + 30 * 30);
    EXPECT_EQ(r.filas.valor(174, 1), 10 * 20 + 35 * 40 + 30 * 30);
}

// A recording without litres in a finished lactation goes to the handler;
// gone on from, it is left out (not 0 litres), and leaving gives no fields.
TEST_F(Calculadores, LecheUnControlSinLitrosVaAlManejadorYNoCuentaCero)
{
    const QDate f(2023, 1, 1);
    const qint32 a = adulta("A");
    control(a, f, 10, true);
    control(a, f.addDays(50), QVariant());
    control(a, f.addDays(100), 10);
    secado(a, f.addDays(100));
    {
        TrampaEscuchada trampa({Dialogos::vbIgnore}, true);
        const Indicadores r = CalcularIndicadoresProduccionLeche(finca->conexion(), estado());
        EXPECT_EQ(trampa.atrapados, QStringList{"94 basAnalisisAutomatico.CalcularIndicadoresProduccionLeche"});
        EXPECT_EQ(r.filas.valor(172, 1), 1000);  // 10 L over 100 days
        EXPECT_EQ(r.filas.valor(174, 1), 1000);
    }
    TrampaEscuchada trampa({Dialogos::vbAbort}, true);
    EXPECT_THROW(CalcularIndicadoresProduccionLeche(finca->conexion(), estado()), db::Error);
}

// A lactation that began before the period and ends in it counts whole.
TEST_F(Calculadores, LecheUnaLactanciaEmpezadaAntesDelPeriodo)
{
    const qint32 a = adulta("A");
    control(a, QDate(2022, 11, 1), 10, true);
    control(a, QDate(2022, 12, 1), 20);
    control(a, QDate(2023, 2, 9), 10);  // day 100
    secado(a, QDate(2023, 2, 9));
    const Indicadores r = CalcularIndicadoresProduccionLeche(finca->conexion(), estado());
    EXPECT_EQ(r.filas.valor(170, 1), 100);
    EXPECT_EQ(r.filas.valor(172, 1), 15 * 30 + 15 * 70);
    EXPECT_EQ(r.filas.valor(174, 1), 15 * 30 + 15 * 70);
}

// A test's litres and each mean of two held in single precision: 1.1 and
// 2.3 litres a week apart give 7 × the mean 1.7 as a single holds it.
TEST_F(Calculadores, LecheLosLitrosYLasMediasEnPrecisionSimple)
{
    const qint32 a = adulta("A");
    control(a, QDate(2023, 1, 1), 1.1, true);
    control(a, QDate(2023, 1, 8), 2.3);
    secado(a, QDate(2023, 1, 8));
    const Indicadores r = CalcularIndicadoresProduccionLeche(finca->conexion(), estado());
    const double media = double(float((double(1.1f) + 2.3) / 2));
    EXPECT_NE(media * 7, 1.7 * 7);
    EXPECT_EQ(r.filas.valor(172, 1), media * 7);
    EXPECT_EQ(r.filas.valor(174, 1), media * 7);
}

// A lactation whose ewe has no entry row has no start to count from: the
// handler hears of it under the calculator; gone on from, it counts from its
// own start (or her stay's), and leaving gives no fields.
TEST_F(Calculadores, LecheUnaLactanciaSinEntradaVaAlManejadorDelCalculador)
{
    const qint32 a = adulta("A");
    control(a, QDate(2023, 3, 1), 5, true);
    secado(a, QDate(2023, 3, 11));
    const Indicadores conEntrada = CalcularIndicadoresProduccionLeche(finca->conexion(), estado());
    EXPECT_GT(conEntrada.filas.valor(157, 1), 0);
    sql(QStringLiteral("DELETE FROM EntradaAnimales WHERE IDAnimal = ?"), {a});
    {
        TrampaEscuchada trampa({Dialogos::vbIgnore}, true);
        const Indicadores r = CalcularIndicadoresProduccionLeche(finca->conexion(), estado());
        EXPECT_EQ(trampa.atrapados, QStringList{"94 basAnalisisAutomatico.CalcularIndicadoresProduccionLeche"});
        EXPECT_EQ(r.filas.valor(157, 1), conEntrada.filas.valor(157, 1));
        EXPECT_TRUE(trampa.dialogos.colasVacias());
    }
    TrampaEscuchada trampa({Dialogos::vbAbort}, true);
    EXPECT_THROW(CalcularIndicadoresProduccionLeche(finca->conexion(), estado()), db::Error);
}

// An adult ewe with no day to count her from (no farm entry, entry row or
// birth) goes to the handler under the calculator and adds no adult days.
TEST_F(Calculadores, LecheUnaAdultaSinFechaDeEntradaVaAlManejadorYNoCuenta)
{
    adulta("A");
    const qint32 b = adulta("B");
    sql(QStringLiteral("UPDATE Animales SET Nacimiento = NULL, FechaIngresoGranja = NULL WHERE IDAnimal = ?"), {b});
    sql(QStringLiteral("DELETE FROM EntradaAnimales WHERE IDAnimal = ?"), {b});
    TrampaEscuchada trampa({Dialogos::vbIgnore}, true);
    const Indicadores r = CalcularIndicadoresProduccionLeche(finca->conexion(), estado());
    EXPECT_EQ(trampa.atrapados, QStringList{"94 basAnalisisAutomatico.CalcularIndicadoresProduccionLeche"});
    EXPECT_EQ(r.filas.valor(151, 1), 1);
}

// A one-day period leaves row 156 no divisor: a division by zero for the
// calculator's trap; gone on from, the row reads 0, not an earlier run's.
TEST_F(Calculadores, LecheUnPeriodoDeUnDiaDaCeroEnLaFila156)
{
    const qint32 a = adulta("A");
    control(a, QDate(2023, 5, 1), 3, true);
    periodoAnalisis(QDate(2023, 5, 1), QDate(2023, 5, 1));
    guardar(156, 7);
    TrampaEscuchada trampa({Dialogos::vbIgnore}, true);
    const Indicadores r = CalcularIndicadoresProduccionLeche(finca->conexion(), estado());
    EXPECT_EQ(trampa.atrapados, QStringList{"11 basAnalisisAutomatico.CalcularIndicadoresProduccionLeche"});
    EXPECT_EQ(r.filas.valor(156, 1), 0);
    EXPECT_EQ(guardada(156), 0);
    EXPECT_EQ(r.filas.valor(151, 1), 1);
}

// ---- Reproduction --------------------------------------------------------------

TEST_F(Calculadores, ReproduccionSinConcepcionesLaFila181EsCero)
{
    const qint32 a = adulta("A");
    parto(a, 2, QDate(2023, 1, 1));
    sql(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (?, ?, -1)"),
        {a, QDate(2023, 3, 2)});
    guardar(181, 77);
    ParametrosInforme copia = estado();
    const TablaIndicadores arbol = ArbolReproduccion::Calcular(finca->conexion(), copia);
    const Indicadores r = CalcularIndicadoresReproduccion(finca->conexion(), estado());
    for (int f : ArbolReproduccion::kFilas)
        EXPECT_EQ(r.filas.celda(f, 1), arbol.celda(f, 1)) << "fila " << f;
    EXPECT_EQ(r.filas.valor(113, 1), 0);
    EXPECT_EQ(r.filas.valor(106, 1), 60);  // calving to the service: not sent as -60
    EXPECT_EQ(guardada(181), 0);
    const auto c = campos(r.campos);
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[4], std::make_pair(std::string("txtDiasServicioConcepcion"), std::string("0.")));
    EXPECT_EQ(c[3].first, "txtDiasPartoServicio");
}

// A maiden conception without a birth date has no age nor breeding-age
// date: both go to the central handler under the calculator, and going on
// leaves it out of rows 99 and 100.
TEST_F(Calculadores, ReproduccionUnaConcepcionSinNacimientoVaAlManejadorDelCalculador)
{
    const qint32 m = oveja({"M", -1, QDate(), QDate(2022, 1, 1)});
    const qint32 n = oveja({"N", -1, QDate(2021, 1, 1)});
    for (qint32 id : {m, n})
        sql(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (?, ?, 30)"),
            {id, QDate(2023, 6, 1)});
    // Her conception twice (rows 99 and 100), then her growing days.
    TrampaEscuchada trampa({Dialogos::vbIgnore, Dialogos::vbIgnore, Dialogos::vbIgnore}, true);
    const Indicadores r = CalcularIndicadoresReproduccion(finca->conexion(), estado());
    EXPECT_DOUBLE_EQ(r.filas.valor(99, 1), QDate(2021, 1, 1).daysTo(QDate(2023, 5, 2)) / 30.416);
    EXPECT_EQ(trampa.atrapados,
              QStringList(3, QStringLiteral("94 basAnalisisAutomatico.CalcularIndicadoresReproduccion")));
}

// Calved 1 December 2023, served 20 January, 10 February and 1 March 2024,
// the last one the conception (a check 45 days on): 50 days to the first
// service, 91 to the conception, 41 from service to conception.
TEST_F(Calculadores, ReproduccionDelServicioALaConcepcion)
{
    const qint32 a = adulta("A");
    parto(a, 2, QDate(2023, 12, 1));
    for (const QDate& dia : {QDate(2024, 1, 20), QDate(2024, 2, 10), QDate(2024, 3, 1)})
        sql(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (?, ?, -1)"), {a, dia});
    sql(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (?, ?, 45)"),
        {a, QDate(2024, 4, 15)});
    periodoAnalisis(QDate(2024, 1, 1), QDate(2024, 4, 30));
    const Indicadores r = CalcularIndicadoresReproduccion(finca->conexion(), estado());
    EXPECT_EQ(r.filas.valor(106, 1), 50);
    EXPECT_EQ(r.filas.valor(113, 1), 91);
    EXPECT_EQ(guardada(181), 41);
    EXPECT_EQ(valorDe(r.campos, "txtDiasPartoServicio"), "50.");
    EXPECT_EQ(valorDe(r.campos, "txtDiasServicioConcepcion"), "41.");
}

// A group criterion gives the trees windows; the self-diagnosis's milk and
// reproduction rows count every selected animal over the whole period all
// the same. A (adult) and B (first calving 1 April) join the group only on
// 1 October, after their recordings and calvings.
TEST_F(Calculadores, LecheYReproduccionCuentanCadaSeleccionadoTodoElPeriodo)
{
    const qint32 a = adulta("A");
    parto(a, 2, QDate(2023, 2, 1));
    control(a, QDate(2023, 2, 10), 10, true);
    control(a, QDate(2023, 3, 10), 6);
    const qint32 b = oveja({"B", -1, QDate(2021, 6, 1)});
    parto(b, 1, QDate(2023, 4, 1));
    sql(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (?, ?, -1)"),
        {b, QDate(2022, 6, 25)});
    const qint32 g = grupo(QStringLiteral("Ordeño"));
    enGrupo(a, g, QDate(2023, 10, 1));
    enGrupo(b, g, QDate(2023, 10, 1));

    auto filas = [&] {
        std::map<int, double> r;
        const Indicadores leche = CalcularIndicadoresProduccionLeche(finca->conexion(), estado());
        for (int f = 151; f <= 157; ++f)
            r[f] = leche.filas.valor(f, 1);
        const Indicadores reproduccion = CalcularIndicadoresReproduccion(finca->conexion(), estado());
        for (int f : {99, 100, 101, 103, 106, 112, 113, 114, 115, 116})
            r[f] = reproduccion.filas.valor(f, 1);
        return r;
    };
    const std::map<int, double> sinCriterio = filas();
    EXPECT_EQ(sinCriterio.at(151), 2);  // 365 + 275 adult days
    EXPECT_EQ(sinCriterio.at(155), 8);  // 10 and 6
    EXPECT_EQ(sinCriterio.at(101), 1);
    EXPECT_EQ(sinCriterio.at(103), 280);

    criterio(QStringLiteral("Poblacion"), QStringLiteral("Grupo"), QStringLiteral("Ordeño"));
    ParametrosInforme copia = estado();
    EXPECT_EQ(ArbolesAnalisis::CalcularLeche(finca->conexion(), copia).valor(155, 1), 0);  // the tree's window
    EXPECT_EQ(filas(), sinCriterio);
}

// Without criteria the trees count a ewe's events inside her stay on the
// farm; the self-diagnosis takes every event of the period of a selected
// animal. C, bought on 1 July, calved first on 1 March and was recorded on
// 10 March at the seller's, and then on 10 August here.
TEST_F(Calculadores, LecheYReproduccionCuentanLoAnteriorALaEntrada)
{
    const qint32 c = oveja({"C", -1, QDate(2021, 6, 1), QDate(2023, 7, 1)});
    parto(c, 1, QDate(2023, 3, 1));
    control(c, QDate(2023, 3, 10), 14);
    control(c, QDate(2023, 8, 10), 6);

    EXPECT_EQ(CalcularIndicadoresProduccionLeche(finca->conexion(), estado()).filas.valor(155, 1), 10);
    EXPECT_EQ(CalcularIndicadoresReproduccion(finca->conexion(), estado()).filas.valor(101, 1), 1);
    ParametrosInforme copia = estado();
    EXPECT_EQ(ArbolesAnalisis::CalcularLeche(finca->conexion(), copia).valor(155, 1), 6);
    EXPECT_EQ(ArbolReproduccion::Calcular(finca->conexion(), copia).valor(101, 1), 0);
}

// A first day after the last is taken as given: the field builder runs
// every calculator over it and each field is a figure. A first day the day
// after the last leaves the milk averages no days: two divisions by zero
// for the milk calculator's trap, gone on from as 0.
TEST_F(Calculadores, UnPeriodoInvertidoSeCalculaCampoACampo)
{
    const qint32 a = adulta("A");
    parto(a, 2, QDate(2023, 2, 1));
    control(a, QDate(2023, 2, 10), 10, true);
    control(a, QDate(2023, 5, 1), 6);
    // The year's run: the template's parameters without a value are told.
    size_t todos = 0;
    QStringList habituales;
    {
        TrampaEscuchada trampa({Dialogos::vbIgnore, Dialogos::vbIgnore}, true);
        todos = campos(GenerarIndicadoresSistemaExperto(finca->conexion(), estado())).size();
        habituales = trampa.atrapados;
    }
    const QStringList sinDias(2, QStringLiteral("11 basAnalisisAutomatico.CalcularIndicadoresProduccionLeche"));
    const struct {
        QDate inicial;
        QStringList atrapados;
    } casos[] = {{QDate(2023, 12, 31), {}}, {QDate(2023, 7, 2), sinDias}};
    for (const auto& c : casos) {
        const std::string caso = c.inicial.toString(Qt::ISODate).toStdString();
        periodoAnalisis(c.inicial, QDate(2023, 7, 1));
        TrampaEscuchada trampa({Dialogos::vbIgnore, Dialogos::vbIgnore}, true);
        QString texto;
        ASSERT_NO_THROW(texto = GenerarIndicadoresSistemaExperto(finca->conexion(), estado())) << caso;
        EXPECT_EQ(trampa.atrapados.join(u'|').toStdString(), (habituales + c.atrapados).join(u'|').toStdString());
        const auto r = campos(texto);
        EXPECT_EQ(r.size(), todos) << caso;
        // Past the three fixed empty ones, each field is a figure.
        for (size_t i = 3; i < r.size(); ++i)
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^(-?[1-9][0-9]*|0)(\\.[0-9]*)?$"))
                            .match(QString::fromStdString(r[i].second))
                            .hasMatch() &&
                        r[i].second != "-0.")
                << caso << " " << r[i].first << " = " << r[i].second;
    }
}

}  // namespace

#include "GeneradorFinca.h"
#include "core/AppPaths.h"
#include "support/TestEnv.h"

namespace {

// On a generated farm, the rows the calculators share with the trees come out as the
// trees compute them.
TEST(CalculadoresFincaGenerada, LasFilasCompartidasSonLasDeLosArboles)
{
    QString error;
    ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
    const QString ruta = testenv::newTempDir() + QStringLiteral("/generada.fin");
    farmgen::Opciones o;
    o.animales = 1500;
    o.semilla = 7;
    farmgen::Generar(AppPaths::templateFarmFile(), ruta, o);
    fincaprueba::FincaAbierta f(ruta);
    f.ejecutar(QStringLiteral("UPDATE FechasListados SET Inicial = '2024-01-01', Final = '2024-12-31'"));
    ParametrosInforme e;
    const TablaIndicadores dinamica = ArbolesAnalisis::CalcularPoblacion(f.conexion(), e);
    const TablaIndicadores leche = ArbolesAnalisis::CalcularLeche(f.conexion(), e);
    const Indicadores poblacion = CalcularIndicadoresPoblacion(f.conexion(), e);
    const Indicadores lactancia = CalcularIndicadoresProduccionLeche(f.conexion(), e);
    ASSERT_GT(dinamica.valor(13, 1), 50);
    for (int fila : {13, 61, 64, 67})
        EXPECT_EQ(poblacion.filas.valor(fila, 1), dinamica.valor(fila, 1)) << "fila " << fila;
    ASSERT_GT(leche.valor(163, 1), 0);
    EXPECT_EQ(lactancia.filas.valor(163, 1), leche.valor(163, 1));
    for (int fila : {151, 152, 153, 154, 155, 156, 157})
        EXPECT_EQ(lactancia.filas.valor(fila, 1), leche.valor(fila, 1)) << "fila " << fila;
}

}  // namespace
