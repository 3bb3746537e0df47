// Paddock production: occupation periods, growth by age and the listing's
// rows, worked out by hand on small farms.
#include "FincaListados.h"

#include "core/basFuncionesDatos.h"
#include "listings/field/ProduccionPotreros.h"
#include "support/LecturaRechazada.h"
#include "support/TrampaEscuchada.h"
#include "listings/pipeline/TotalesListado.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

using namespace basListados;
using namespace basListados::campo;

#include <QDir>
#include <QFile>

namespace {

Estancia estancia(qint32 animal, QDate entrada, QDate salida, int edad = 3)
{
    return Estancia{animal, entrada, salida, edad};
}

TEST(IntervaloDiasRotacion, TresEstanciasEnDosPeriodos)
{
    const auto filas = IntervaloDiasRotacion({estancia(1, {2024, 3, 1}, {2024, 3, 10}),
                                              estancia(2, {2024, 3, 5}, {2024, 3, 20}),
                                              estancia(3, {2024, 4, 1}, {2024, 4, 11})});
    ASSERT_EQ(filas.size(), 3u);
    const int periodos[] = {1, 1, 2}, descansos[] = {0, 0, 17};
    const double dias[] = {9, 15, 10};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(filas[i].periodo, periodos[i]) << i;
        EXPECT_EQ(filas[i].descanso, descansos[i]) << i;
        EXPECT_EQ(filas[i].dias, dias[i]) << i;
    }
    // Mean offsets 2 and 5 days.
    EXPECT_EQ(filas[0].entradaMedia, QDate(2024, 3, 3));
    EXPECT_EQ(filas[1].salidaMedia, QDate(2024, 3, 15));
    EXPECT_EQ(filas[2].entradaMedia, QDate(2024, 4, 1));
    EXPECT_EQ(filas[2].salidaMedia, QDate(2024, 4, 11));
    // The running window when each row was written.
    EXPECT_EQ(filas[0].finCorrido, QDate(2024, 3, 10));
    EXPECT_EQ(filas[1].finCorrido, QDate(2024, 3, 20));
    EXPECT_EQ(filas[2].inicioCorrido, QDate(2024, 4, 1));
}

TEST(IntervaloDiasRotacion, EstanciasCortasYContiguas)
{
    // Leading stays of a day or less go; later only those under a day.
    auto filas = IntervaloDiasRotacion({estancia(1, {2024, 3, 1}, {2024, 3, 2}), estancia(2, {2024, 3, 3}, {2024, 3, 8}),
                                        estancia(3, {2024, 3, 5}, {2024, 3, 5}), estancia(4, {2024, 3, 8}, {2024, 3, 9}),
                                        estancia(5, {2024, 3, 10}, {2024, 3, 12})});
    ASSERT_EQ(filas.size(), 3u);
    EXPECT_EQ(filas[0].animal, 2);
    EXPECT_EQ(filas[1].animal, 4);  // enters the day the first left: same period
    EXPECT_EQ(filas[1].periodo, 1);
    EXPECT_EQ(filas[2].periodo, 2);  // a day after the running end: a new one
    EXPECT_TRUE(IntervaloDiasRotacion({estancia(1, {2024, 3, 1}, {2024, 3, 2})}).empty());
    EXPECT_TRUE(IntervaloDiasRotacion({}).empty());

    // Half-day mean offsets go to the even day: 2.5 → 2, 3.5 → 4.
    filas = IntervaloDiasRotacion({estancia(1, {2024, 5, 1}, {2024, 5, 20}), estancia(2, {2024, 5, 6}, {2024, 5, 20})});
    EXPECT_EQ(filas[0].entradaMedia, QDate(2024, 5, 3));
    filas = IntervaloDiasRotacion({estancia(1, {2024, 5, 1}, {2024, 5, 20}), estancia(2, {2024, 5, 8}, {2024, 5, 20})});
    EXPECT_EQ(filas[0].entradaMedia, QDate(2024, 5, 5));
}

// A kept stay without an age goes to the handler under the routine: going
// on keeps its row without the age, leaving gives the paddock no row. A
// skipped short stay is never looked at.
TEST(IntervaloDiasRotacion, UnaEstanciaSinEdadVaAlManejador)
{
    Estancia sinEdad = estancia(2, {2024, 3, 5}, {2024, 3, 20});
    sinEdad.edadMeses.reset();
    Estancia corta = estancia(3, {2024, 3, 6}, {2024, 3, 6});
    corta.edadMeses.reset();
    const std::vector<Estancia> estancias{estancia(1, {2024, 3, 1}, {2024, 3, 10}), sinEdad, corta};
    {
        TrampaEscuchada trampa({int(Dialogos::vbIgnore)});
        const auto filas = IntervaloDiasRotacion(estancias);
        EXPECT_EQ(trampa.atrapados, QStringList({"basListados.IntervaloDiasRotacion"}));
        ASSERT_EQ(filas.size(), 2u);
        EXPECT_FALSE(filas[1].edadMeses);
        EXPECT_EQ(filas[1].salidaMedia, QDate(2024, 3, 15));
    }
    {
        TrampaEscuchada trampa({int(Dialogos::vbAbort)});
        EXPECT_TRUE(IntervaloDiasRotacion(estancias).empty());
        EXPECT_EQ(trampa.atrapados, QStringList({"basListados.IntervaloDiasRotacion"}));
    }
}

std::vector<PesajeEdad> grupos(std::initializer_list<std::tuple<int, double, int, bool>> filas, QDate primero)
{
    // (age, weight, count, female): that many weighings a day apart.
    std::vector<PesajeEdad> r;
    QDate d = primero;
    for (const auto& [edad, peso, cuantos, hembra] : filas)
        for (int i = 0; i < cuantos; ++i, d = d.addDays(1))
            r.push_back({d, edad, peso, hembra});
    return r;
}

TEST(CrecimientoPorEdad, GananciasYBusquedaPorEdad)
{
    const QDate desde(2024, 4, 1), hasta(2024, 5, 1);
    const CrecimientoPorEdad c(grupos({{2, 20, 3, true}, {4, 26, 3, false}}, {2024, 4, 2}), 32, 30, [] { return 0.0; });
    const auto tabla = c.Tabla(desde, hasta);
    ASSERT_EQ(tabla.size(), 2u);
    EXPECT_NEAR(tabla[0].ganancia, 0.1, 1e-12);
    EXPECT_NEAR(tabla[1].ganancia, 0.1, 1e-12);  // the last group takes the one before
    // A 30-day window: ages 2, 3 (a month younger found) and 4 gain 3 kg, 6 nothing.
    for (int edad : {2, 3, 4})
        EXPECT_NEAR(c.TotalKgsProducidos(desde, QDate(2024, 5, 1).addDays(0), edad), 3, 1e-9) << edad;
    EXPECT_EQ(c.TotalKgsProducidos(desde, hasta, 6), 0);

    // Too few weighings, and bounds that exclude the day itself.
    const CrecimientoPorEdad uno(grupos({{2, 20, 1, true}}, {2024, 4, 2}), 32, 30, {});
    EXPECT_EQ(uno.TotalKgsProducidos(desde, hasta, 2), kKgSinDatos);
    EXPECT_EQ(c.TotalKgsProducidos(QDate(2024, 4, 1), QDate(2024, 4, 3), 2), kKgSinDatos);  // one inside
    EXPECT_EQ(c.TotalKgsProducidos(QDate(2024, 4, 2), QDate(2024, 4, 4), 2), kKgSinDatos);  // bounds excluded
}

TEST(CrecimientoPorEdad, UnMesDesdeElPesoAlNacer)
{
    const QDate desde(2024, 4, 1), hasta(2024, 5, 1);
    const CrecimientoPorEdad hembras(grupos({{1, 5.2, 3, true}}, {2024, 4, 5}), 32, 4, {});
    EXPECT_NEAR(hembras.Tabla(desde, hasta)[0].ganancia, 0.04, 1e-12);
    // Both sexes: the farm's birth-day mean, asked once.
    int preguntas = 0;
    const CrecimientoPorEdad ambos(grupos({{1, 5.2, 2, true}, {1, 5.2, 2, false}}, {2024, 4, 5}), 32, 30, [&] {
        ++preguntas;
        return 3.7;
    });
    EXPECT_NEAR(ambos.Tabla(desde, hasta)[0].ganancia, 0.05, 1e-12);
    EXPECT_NEAR(ambos.Tabla(desde, QDate(2024, 4, 30))[0].ganancia, 0.05, 1e-12);
    EXPECT_EQ(preguntas, 1);
}

// The birth-day mean that cannot be read: gone on past, the birth weighs
// 0 kg; left, the window's table stays as it was left, the first month and
// every later group gaining nothing. Each table that needs it asks again.
TEST(CrecimientoPorEdad, UnaMediaAlNacerQueNoSeLee)
{
    const QDate desde(2024, 4, 1), hasta(2024, 5, 1);
    const auto pesajes = [] { return grupos({{1, 6, 2, true}, {1, 6, 2, false}, {3, 12, 2, true}}, {2024, 4, 5}); };
    for (const bool dejada : {false, true}) {
        SCOPED_TRACE(dejada);
        int preguntas = 0;
        const CrecimientoPorEdad c(pesajes(), 32, 30, [&] {
            ++preguntas;
            MediaAlNacer m;
            m.leida = false;
            m.dejada = dejada;
            return m;
        });
        const auto tabla = c.Tabla(desde, hasta);
        ASSERT_EQ(tabla.size(), 2u);
        EXPECT_NEAR(tabla[0].ganancia, dejada ? 0.0 : 0.2, 1e-12);
        EXPECT_NEAR(tabla[1].ganancia, dejada ? 0.0 : 0.2, 1e-12);  // the last takes the one before
        EXPECT_NEAR(c.TotalKgsProducidos(desde, hasta, 1), dejada ? 0.0 : 6.0, 1e-9);
        EXPECT_EQ(preguntas, 2);
    }
}

TEST(CrecimientoPorEdad, UnGrupoDeCeroMesesNoAnulaLasGanancias)
{
    // A lambing window: age 0 is an ordinary group, and an age held only by
    // the last group is found.
    const QDate desde(2024, 4, 1), hasta(2024, 5, 1);
    const CrecimientoPorEdad c(grupos({{0, 8, 2, true}, {2, 20, 3, true}, {4, 26, 3, true}}, {2024, 4, 2}), 32, 30, {});
    const auto tabla = c.Tabla(desde, hasta);
    ASSERT_EQ(tabla.size(), 3u);
    EXPECT_NEAR(tabla[0].ganancia, 0.2, 1e-12);
    EXPECT_NEAR(c.TotalKgsProducidos(desde, hasta, 4), 3, 1e-9);
    EXPECT_NEAR(c.TotalKgsProducidos(desde, hasta, 2), 3, 1e-9);
}

TEST(CrecimientoPorEdad, AlMasCientoOchentaGrupos)
{
    std::vector<PesajeEdad> p;
    for (int edad = 0; edad < 200; ++edad)
        for (int k = 0; k < 2; ++k)
            p.push_back({QDate(2024, 4, 2 + k), edad, 10.0 + edad, true});
    const CrecimientoPorEdad c(std::move(p), 32, 30, {});
    const auto tabla = c.Tabla(QDate(2024, 4, 1), QDate(2024, 5, 1));
    ASSERT_EQ(tabla.size(), 180u);
    EXPECT_EQ(tabla.back().edad, 179);
    EXPECT_EQ(c.TotalKgsProducidos(QDate(2024, 4, 1), QDate(2024, 5, 1), 190), 0);
}

// The paddock "Alto" of 2 ha and its three stays, with milk and weighings.
class ProduccionPotreros : public FincaListadosTest {
protected:
    void SetUp() override
    {
        FincaListadosTest::SetUp();
        basFunciones::GuardarFechasListados(QDate(2024, 4, 30), QDate(2024, 3, 1), QDate(2024, 4, 30));
        alto = potrero("Alto", 2);
        a1 = animal("A1", true, QDate(2022, 1, 10));
        a2 = animal("A2", true, QDate(2022, 2, 10));
        a3 = animal("A3", true, QDate(2023, 12, 20));  // 3 months on 1 April
        estancia(alto, a1, {2024, 3, 1}, {2024, 3, 10});
        estancia(alto, a2, {2024, 3, 5}, {2024, 3, 20});
        estancia(alto, a3, {2024, 4, 1}, {2024, 4, 11});
        leche(a1, {2024, 3, 4}, 2);
        leche(a1, {2024, 3, 8}, 4);
        leche(a2, {2024, 3, 10}, 5);
        leche(a2, {2024, 3, 12}, 5);
        leche(a2, {2024, 3, 16}, 9);
        // Other animals weighed in April: three at 2 months (20 kg), three at 4 (26 kg).
        for (int i = 0; i < 3; ++i) {
            pesaje(animal(QStringLiteral("C2%1").arg(i), false, QDate(2024, 2, 1)), QDate(2024, 4, 2 + i), 20);
            pesaje(animal(QStringLiteral("C4%1").arg(i), false, QDate(2023, 12, 1)), QDate(2024, 4, 5 + i), 26);
        }
    }
    qint32 potrero(const QString& nombre, QVariant area)
    {
        finca->ejecutar("INSERT INTO Potreros (Nombre, Area, Activo) VALUES (?, ?, -1)", {nombre, area});
        return qint32(finca->conexion()->lastInsertRowId());
    }
    void estancia(qint32 p, qint32 a, QDate entrada, QDate salida)
    {
        finca->ejecutar("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) VALUES (?, ?, ?, ?)",
                        {p, a, entrada, salida.isValid() ? QVariant(salida) : QVariant()});
    }
    void leche(qint32 a, QDate fecha, double litros)
    {
        finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, ?, ?)", {a, fecha, litros});
    }
    // Paddock "Diario": four one-day stays in a row, a period whose mean
    // entry and exit fall on one day.
    void potreroDeUnDia()
    {
        const qint32 diario = potrero("Diario", 1);
        estancia(diario, a1, {2024, 4, 15}, {2024, 4, 18});
        estancia(diario, a2, {2024, 4, 20}, {2024, 4, 21});
        estancia(diario, a3, {2024, 4, 21}, {2024, 4, 22});
        estancia(diario, a1, {2024, 4, 22}, {2024, 4, 23});
        estancia(diario, a2, {2024, 4, 23}, {2024, 4, 24});
    }
    qint32 alto = 0, a1 = 0, a2 = 0, a3 = 0;
};

TEST_F(ProduccionPotreros, FilasCalculadasAMano)
{
    const ResultadoProduccion r = CalcularProduccionPotreros(*finca->conexion());
    ASSERT_FALSE(r.sinDatos);
    ASSERT_EQ(r.filas.size(), 2u);
    EXPECT_EQ(r.filas[0], QStringList({"Alto", "Alto", "03/03/2024", "15/03/2024", "12", "2", "102", "4", "4", "1,551",
                                       "Datos_Insuficientes", "Datos_Insuficientes", "Datos_Insuficientes"}));
    EXPECT_EQ(r.filas[1], QStringList({"Alto", "Alto", "01/04/2024", "11/04/2024", "10", "1", "0", "0", "0", "0",
                                       "1.0", "0.05", "18.25"}));
}

// A recording without litres counts in the divisor of the stay's mean yield
// (A2: 5 + 5 over three recordings); a stay whose recordings all lack their
// litres is an empty sum for the handler, once for the litres and once for
// the mean: going on adds nothing, leaving writes nothing.
TEST_F(ProduccionPotreros, LosControlesSinLitrosCuentanYUnaSumaVaciaVaAlManejador)
{
    finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, '2024-03-11', NULL)", {a2});
    ResultadoProduccion r = CalcularProduccionPotreros(*finca->conexion());
    ASSERT_EQ(r.filas.size(), 2u);
    EXPECT_EQ(r.filas[0].mid(4, 6), QStringList({"12", "2", "77", "3", "3", "1,171"}));
    EXPECT_TRUE(mensajes().isEmpty());

    finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, '2024-04-05', NULL)", {a3});
    for (const int respuesta : {int(Dialogos::vbIgnore), int(Dialogos::vbAbort)}) {
        SCOPED_TRACE(respuesta);
        dialogos.limpiar();
        dialogos.encolarRespuesta(respuesta);
        dialogos.encolarRespuesta(respuesta);
        const qint64 antes = finca->contar("RegistroErrores");
        r = CalcularProduccionPotreros(*finca->conexion());
        const bool seguir = respuesta == Dialogos::vbIgnore;
        EXPECT_EQ(finca->contar("RegistroErrores") - antes, seguir ? 2 : 1);
        EXPECT_EQ(finca->conexion()->scalar("SELECT Numero || '|' || Procedimiento || '|' || Objeto FROM RegistroErrores "
                                            "ORDER BY rowid DESC LIMIT 1").toString(),
                  "94|ListProduccionPotreros|basListados");
        EXPECT_EQ(r.dejado, !seguir);
        if (seguir) {
            ASSERT_EQ(r.filas.size(), 2u);
            EXPECT_EQ(r.filas[1].mid(4, 6), QStringList({"10", "1", "0", "0", "0", "0"}));
        }
    }
}

// A stay kept without its age (25.104's handler gone on past) fails again
// where its meat takes the age: going on marks the meat insufficient,
// leaving stops the rows there (the page, DejadoEnElManejadorQuedaComoIbaEscrito).
TEST_F(ProduccionPotreros, UnaEstanciaSinEdadVuelveAlManejadorEnSuCarne)
{
    estancia(alto, animal("A4", true, QDate()), {2024, 4, 2}, {2024, 4, 10});
    for (const int respuesta : {int(Dialogos::vbIgnore), int(Dialogos::vbAbort)}) {
        SCOPED_TRACE(respuesta);
        dialogos.limpiar();
        dialogos.encolarRespuesta(Dialogos::vbIgnore);
        dialogos.encolarRespuesta(respuesta);
        const qint64 antes = finca->contar("RegistroErrores");
        const ResultadoProduccion r = CalcularProduccionPotreros(*finca->conexion());
        EXPECT_EQ(finca->contar("RegistroErrores") - antes, 2);
        EXPECT_EQ(finca->conexion()->scalar("SELECT Numero || '|' || Procedimiento FROM RegistroErrores "
                                            "ORDER BY rowid DESC LIMIT 1").toString(),
                  "94|ListProduccionPotreros");
        const bool seguir = respuesta == Dialogos::vbIgnore;
        EXPECT_EQ(r.dejado, !seguir);
        if (seguir) {
            ASSERT_EQ(r.filas.size(), 2u);
            EXPECT_EQ(r.filas[1].mid(10), QStringList({"Datos_Insuficientes", "Datos_Insuficientes", "Datos_Insuficientes"}));
        }
    }
}

// Days stored with a time, with a "T" before it, or as a number, and litres as
// whole numbers, read as the plain days they are; a day that is no date is
// left out as before.
TEST_F(ProduccionPotreros, LasFormasGuardadasDeLosDiasDanLasMismasFilas)
{
    finca->ejecutar("UPDATE ControlLechero SET Fecha = Fecha || ' 08:30:00' WHERE IDAnimal = ?", {a1});
    finca->ejecutar("UPDATE ControlLechero SET Fecha = substr(Fecha, 1, 10) || 'T06:00:00', Litros = CAST(Litros AS INTEGER) "
                    "WHERE IDAnimal = ?", {a2});
    finca->ejecutar("UPDATE Pesajes SET Fecha = Fecha || ' 10:00:00'");
    finca->ejecutar("UPDATE Pastoreo SET FechaEntrada = FechaEntrada || ' 07:00:00' WHERE IDAnimal = ?", {a1});
    finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, '2024-03-0x', 50), (?, 2460376.5, 50)",
                    {a1, a2});
    const ResultadoProduccion r = CalcularProduccionPotreros(*finca->conexion());
    ASSERT_EQ(r.filas.size(), 2u);
    EXPECT_EQ(r.filas[0], QStringList({"Alto", "Alto", "03/03/2024", "15/03/2024", "12", "2", "102", "4", "4", "1,551",
                                       "Datos_Insuficientes", "Datos_Insuficientes", "Datos_Insuficientes"}));
    EXPECT_EQ(r.filas[1], QStringList({"Alto", "Alto", "01/04/2024", "11/04/2024", "10", "1", "0", "0", "0", "0",
                                       "1.0", "0.05", "18.25"}));
}

// The milk window runs from the entry day's midnight to the exit day's,
// both left out: a recording later on the entry day is inside it (A1: 9, 2
// and 4 litres, mean 5), one at the entry's midnight or later on the exit
// day is not.
TEST_F(ProduccionPotreros, LaLecheDeLaVentanaVaDeMedianocheAMedianoche)
{
    finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, '2024-03-03 08:30:00', 9), "
                    "(?, '2024-03-03', 100), (?, '2024-03-15 06:00:00', 100), (?, '2024-03-15', 100)",
                    {a1, a1, a2, a2});
    const ResultadoProduccion r = CalcularProduccionPotreros(*finca->conexion());
    ASSERT_EQ(r.filas.size(), 2u);
    EXPECT_EQ(r.filas[0].mid(4, 6), QStringList({"12", "2", "120", "5", "5", "1,825"}));
}

// Days stored as day numbers, which sort before every text, are the days
// they number: an exit inside the period keeps its stay, and weighings in
// the window count.
TEST_F(ProduccionPotreros, LosDiasQueDateLeeDeOtroModoCuentanComoEnLaVista)
{
    const qint32 bajo = potrero("Bajo", 1);
    finca->ejecutar("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) "
                    "VALUES (?, ?, '2024-02-20', julianday('2024-03-05'))", {bajo, a1});
    finca->ejecutar("UPDATE Pesajes SET Fecha = julianday(Fecha) WHERE Peso = 26");
    const ResultadoProduccion r = CalcularProduccionPotreros(*finca->conexion());
    ASSERT_EQ(r.filas.size(), 3u);
    EXPECT_EQ(r.filas[1], QStringList({"Alto", "Alto", "01/04/2024", "11/04/2024", "10", "1", "0", "0", "0", "0",
                                       "1.0", "0.05", "18.25"}));
    EXPECT_EQ(r.filas[2], QStringList({"Bajo", "Bajo", "20/02/2024", "05/03/2024", "14", "1", "28", "2", "2", "730",
                                       "Datos_Insuficientes", "Datos_Insuficientes", "Datos_Insuficientes"}));
}

// Paddocks whose names compare equal but for case share one run of stays in
// day order; an accent sorts after, a paddock without a name first.
TEST_F(ProduccionPotreros, NombresIgualesSalvoMayusculas)
{
    estancia(potrero("ALTO", 1), a1, {2024, 3, 12}, {2024, 3, 25});
    estancia(potrero("\u00C1lto", 1), a2, {2024, 3, 1}, {2024, 3, 9});
    estancia(potrero("Bajo", 3), a1, {2024, 3, 2}, {2024, 3, 8});
    finca->ejecutar("INSERT INTO Potreros (Nombre, Area, Activo) VALUES (NULL, 1, -1)");
    estancia(qint32(finca->conexion()->lastInsertRowId()), a3, {2024, 3, 2}, {2024, 3, 8});
    const ResultadoProduccion r = CalcularProduccionPotreros(*finca->conexion());
    QStringList filas;
    for (const QStringList& f : r.filas)
        filas << f.mid(0, 6).join('|');
    EXPECT_EQ(filas, QStringList({"||02/03/2024|08/03/2024|6|1", "Alto|Alto|06/03/2024|18/03/2024|12|3",
                                  "Alto|Alto|01/04/2024|11/04/2024|10|1", "\u00C1lto|\u00C1lto|01/03/2024|09/03/2024|8|1",
                                  "Bajo|Bajo|02/03/2024|08/03/2024|6|1"}));
}

// The stays in the order the engine sorts them: names that tie under the
// collation, a paddock without a name, stays that tie on day and animal
// (one day stored with a time), a stay without an animal, days stored as
// numbers; once with a stay whose animal is stored as a text.
TEST_F(ProduccionPotreros, EstanciasEnElOrdenDelMotor)
{
    const qint32 mayus = potrero("ALTO", 1), acento = potrero("\u00C1lto", 1), bajo = potrero("Bajo", 3);
    finca->ejecutar("INSERT INTO Potreros (Nombre, Area, Activo) VALUES (NULL, 1, -1)");
    const qint32 sinNombre = qint32(finca->conexion()->lastInsertRowId());
    const struct {
        qint32 potrero;
        QVariant animal, entrada, salida;
    } filasEstancias[] = {
        {mayus, a2, "2024-03-05", "2024-03-15"},       // ties with a2's stay in Alto
        {bajo, a3, "2024-03-02 08:00:00", "2024-03-09"},
        {bajo, a3, "2024-03-02", "2024-03-10"},
        {bajo, QVariant(), "2024-03-02", "2024-03-12"},
        {bajo, a1, QDate(2024, 3, 2).toJulianDay() - 0.5, QVariant()},
        {acento, a1, "2024-03-01", "2024-03-09"},
        {sinNombre, a2, "2024-03-03", "2024-03-08"},
        {alto, 1 << 20, "2024-03-05", "2024-03-06"},
        {alto, a1, "2024-02-01", "2024-02-20"},        // ended before the period
    };
    for (const auto& e : filasEstancias)
        finca->ejecutar("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) VALUES (?, ?, ?, ?)",
                        {e.potrero, e.animal, e.entrada, e.salida});
    const QString motor = QStringLiteral(R"(SELECT p.Nombre, s.IDAnimal, date(s.FechaEntrada),
  IFNULL(date(s.FechaSalida), date(f.Final)),
  (CAST(strftime('%Y', s.FechaEntrada) AS INTEGER) - CAST(strftime('%Y', a.Nacimiento) AS INTEGER)) * 12
  + CAST(strftime('%m', s.FechaEntrada) AS INTEGER) - CAST(strftime('%m', a.Nacimiento) AS INTEGER)
  - (CAST(strftime('%d', s.FechaEntrada) AS INTEGER) < CAST(strftime('%d', a.Nacimiento) AS INTEGER)),
  IFNULL(p.Area, 0)
FROM Pastoreo s CROSS JOIN (SELECT Inicial, Final FROM FechasListados LIMIT 1) f
INNER JOIN Potreros p ON p.IDPotrero = s.IDPotrero LEFT JOIN Animales a ON a.IDAnimal = s.IDAnimal
WHERE s.FechaEntrada IS NOT NULL AND date(s.FechaEntrada) <= date(f.Final)
  AND (s.FechaSalida IS NULL OR date(s.FechaSalida) >= date(f.Inicial))
ORDER BY p.Nombre, date(s.FechaEntrada), s.IDAnimal, s.rowid)");
    for (const bool animalEnTexto : {false, true}) {
        SCOPED_TRACE(animalEnTexto ? "with an animal stored as a text" : "animals stored as numbers");
        if (animalEnTexto)
            finca->ejecutar("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) "
                            "VALUES (?, 'A7', '2024-03-05', '2024-03-11')", {alto});
        QStringList esperadas, dadas;
        db::Statement st = finca->conexion()->prepare(motor);
        while (st.next())
            esperadas << QStringList({st.value(0).toString(), QString::number(st.value(1).toInt()), st.text(2), st.text(3),
                                      st.isNull(4) ? QStringLiteral("-") : QString::number(st.value(4).toInt()),
                                      QString::number(st.value(5).toDouble())})
                             .join('|');
        MesesDesde edad(*finca->conexion());
        for (const EstanciaPotrero& e : EstanciasProduccion(*finca->conexion(), edad))
            dadas << QStringList({e.potrero, QString::number(e.estancia.animal), e.estancia.entrada.toString(Qt::ISODate),
                                  e.estancia.salida.toString(Qt::ISODate),
                                  e.estancia.edadMeses ? QString::number(*e.estancia.edadMeses) : QStringLiteral("-"),
                                  QString::number(e.area)})
                         .join('|');
        EXPECT_EQ(dadas, esperadas);
        EXPECT_EQ(esperadas.size(), animalEnTexto ? 12 : 11);
    }
}

// A paddock without an area stops the listing inside its first row: the
// page keeps the rows before and that row's first seven cells, Personalizado
// the rows stored before, and Totales stays empty.
TEST_F(ProduccionPotreros, SinAreaParaEnSuPrimeraFila)
{
    finca->ejecutar("UPDATE Potreros SET Area = 0 WHERE IDPotrero = ?", {alto});
    estancia(potrero("Aa", 1), a1, {2024, 3, 2}, {2024, 3, 9});
    estancia(potrero("Bajo", 3), a2, {2024, 3, 2}, {2024, 3, 8});
    finca->ejecutar("CREATE TABLE Personalizado (Animal TEXT)");
    finca->ejecutar("INSERT INTO Personalizado VALUES ('7')");
    ASSERT_TRUE(ListProduccionPotreros(26));
    EXPECT_EQ(mensajes(), QStringList({"El Potrero Alto no tiene asignada un area, indique el area del potrero para "
                                       "poder trabajar con este listado."}));
    EXPECT_EQ(finca->conexion()->columnNames("Personalizado"), ColumnasProduccionPotreros());
    EXPECT_EQ(columna("Personalizado", "Potrero"), QStringList({"Aa"}));
    EXPECT_EQ(finca->contar("Totales"), 0);
    QFile f(RutaInforme());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(pagina.endsWith("<TR>\r\n<TD><NOBR>Alto</NOBR></TD>\r\n<TD><NOBR>03/03/2024</NOBR></TD>\r\n"
                                "<TD><NOBR>15/03/2024</NOBR></TD>\r\n<TD><NOBR>12</NOBR></TD>\r\n"
                                "<TD><NOBR>2</NOBR></TD>\r\n<TD><NOBR>102</NOBR></TD>\r\n<TD><NOBR>4</NOBR></TD>\r\n"))
        << pagina.right(400).toStdString();
    EXPECT_EQ(pagina.mid(pagina.indexOf("tablaDatos1")).count("<TR>"), 3);  // header, Aa's row, the cut row
    EXPECT_FALSE(pagina.contains("Totales"));
    EXPECT_FALSE(pagina.contains("Bajo"));
}

// Four one-day stays in a row make a period whose mean entry and exit fall
// on one day: its litres a year divide by zero, the handler's; going on
// leaves the cell "-", leaving stops the rows inside that one.
TEST_F(ProduccionPotreros, UnPeriodoDeUnSoloDiaDivideEntreCeroParaElManejador)
{
    potreroDeUnDia();
    for (const int respuesta : {int(Dialogos::vbIgnore), int(Dialogos::vbAbort)}) {
        SCOPED_TRACE(respuesta);
        dialogos.limpiar();
        dialogos.encolarRespuesta(respuesta);
        const qint64 antes = finca->contar("RegistroErrores");
        const ResultadoProduccion r = CalcularProduccionPotreros(*finca->conexion());
        const bool seguir = respuesta == Dialogos::vbIgnore;
        EXPECT_EQ(finca->contar("RegistroErrores") - antes, 1);
        EXPECT_EQ(finca->conexion()->scalar("SELECT Numero || '|' || Procedimiento || '|' || Objeto FROM RegistroErrores "
                                            "ORDER BY rowid DESC LIMIT 1").toString(),
                  "11|ListProduccionPotreros|basListados");
        EXPECT_EQ(r.dejado, !seguir);
        if (!seguir)
            continue;
        QStringList fila;
        for (const QStringList& f : r.filas)
            if (f.value(0) == "Diario" && f.value(2) == f.value(3))
                fila = f;
        EXPECT_EQ(fila.mid(2, 8), QStringList({"22/04/2024", "22/04/2024", "1", "4", "0", "0", "0", "-"}));
    }
}

// Left at the handler inside its rows, the listing stops there as at a
// paddock without an area, and is still shown: the page holds the rows
// before and, left inside a row's cells, those cells; Personalizado the
// rows before; Totales stays empty; no area box.
TEST_F(ProduccionPotreros, DejadoEnElManejadorQuedaComoIbaEscrito)
{
    const struct {
        const char* caso;
        std::function<void()> preparar;
        QList<int> respuestas;
        QStringList potreros;  // the rows stored before
        QString fin;           // the page's last lines
    } casos[] = {
        {"una estancia sin edad", [&] { estancia(alto, animal("A4", true, QDate()), {2024, 4, 2}, {2024, 4, 10}); },
         {Dialogos::vbIgnore, Dialogos::vbAbort}, {"Alto"},
         "<TD><NOBR>1,551</NOBR></TD>\r\n<TD>Datos_Insuficientes</TD>\r\n<TD>Datos_Insuficientes</TD>\r\n"
         "<TD>Datos_Insuficientes</TD>\r\n</TR>\r\n"},
        {"un periodo de un solo día",
         [&] { potreroDeUnDia(); },
         {Dialogos::vbAbort}, {},
         "<TR>\r\n<TD><NOBR>Diario</NOBR></TD>\r\n<TD><NOBR>22/04/2024</NOBR></TD>\r\n<TD><NOBR>22/04/2024</NOBR></TD>\r\n<TD><NOBR>1</NOBR></TD>\r\n"
         "<TD><NOBR>4</NOBR></TD>\r\n<TD><NOBR>0</NOBR></TD>\r\n<TD><NOBR>0</NOBR></TD>\r\n<TD><NOBR>0</NOBR></TD>\r\n"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        k.preparar();
        dialogos.limpiar();
        for (int respuesta : k.respuestas)
            dialogos.encolarRespuesta(respuesta);
        ASSERT_TRUE(ListProduccionPotreros(26));
        EXPECT_EQ(mensajes().size(), k.respuestas.size());  // the handler's boxes alone
        QFile f(RutaInforme());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString pagina = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(pagina.contains("<H2>Producción potreros</H2>"));
        EXPECT_TRUE(pagina.endsWith(k.fin)) << pagina.right(400).toStdString();
        EXPECT_FALSE(pagina.contains("</TBODY>"));
        EXPECT_FALSE(pagina.contains("Totales"));
        if (!k.potreros.isEmpty()) {
            EXPECT_EQ(columna("Personalizado", "Potrero"), k.potreros);
        }
        EXPECT_EQ(finca->contar("Totales"), 0);
        finca->ejecutar("DELETE FROM Pastoreo WHERE IDAnimal NOT IN (?, ?, ?)", {a1, a2, a3});
    }
}

// A read the listing makes before its rows, left at the handler or gone on
// past, stops it there and its page is still shown as far as written: the
// head unread, nothing; the stays unread, the head and title, the work tables
// as they were; the milk or the weighings unread, the rows' table opened over
// the work tables made anew and empty.
TEST_F(ProduccionPotreros, UnaLecturaAntesDeLasFilasDejaLaPaginaComoIba)
{
    ASSERT_TRUE(ListProduccionPotreros(26));
    const auto leer = [] {
        QFile f(RutaInforme());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const QString entera = leer();
    const QStringList carne = columna("Personalizado", "ProdTotalCarne");
    const struct {
        const char* tabla;
        const char* fin;  // the page's last line; null: no page at all
        bool tablasNuevas;
    } casos[] = {
        {"DatosFinca", nullptr, false},
        {"Pastoreo", "<H2>Producción potreros</H2>\r\n", false},
        {"ControlLechero", "<TBODY>\r\n", true},
    };
    for (const auto& k : casos) {
        for (const int respuesta : {int(Dialogos::vbAbort), int(Dialogos::vbIgnore)}) {
            SCOPED_TRACE(std::string(k.tabla) + ' ' + std::to_string(respuesta));
            ASSERT_TRUE(ListProduccionPotreros(26));
            dialogos.limpiar();
            dialogos.encolarRespuesta(respuesta);
            {
                fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QString::fromLatin1(k.tabla));
                EXPECT_TRUE(ListProduccionPotreros(26));
                EXPECT_EQ(rechazo.informados, QStringList{"basListados.ListProduccionPotreros"});
            }
            EXPECT_EQ(mensajes().size(), 1);  // the handler's box alone
            const QString pagina = leer();
            EXPECT_TRUE(entera.startsWith(pagina));
            EXPECT_EQ(pagina.isEmpty(), !k.fin);
            if (k.fin) {
                EXPECT_TRUE(pagina.endsWith(QString::fromUtf8(k.fin))) << pagina.right(200).toStdString();
            }
            EXPECT_EQ(finca->contar("Personalizado"), k.tablasNuevas ? 0 : 2);
            EXPECT_EQ(finca->contar("Totales"), k.tablasNuevas ? 0 : 7);
        }
    }

    // The weighings are the growth tables' read: told under it, and past it
    // the listing goes on whole, every stay gaining 0 kg.
    for (const int respuesta : {int(Dialogos::vbAbort), int(Dialogos::vbIgnore)}) {
        SCOPED_TRACE(respuesta);
        dialogos.limpiar();
        dialogos.encolarRespuesta(respuesta);
        {
            fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("Pesajes"));
            EXPECT_TRUE(ListProduccionPotreros(26));
            EXPECT_EQ(rechazo.informados, QStringList{"basListados.ProduccionCarne"});
        }
        EXPECT_EQ(mensajes().size(), 1);
        EXPECT_TRUE(leer().contains(QStringLiteral("<H2>Totales</H2>")));
        EXPECT_EQ(columna("Personalizado", "ProdTotalCarne"), QStringList({"0.0", "0.0"}));
        EXPECT_NE(carne, columna("Personalizado", "ProdTotalCarne"));
        EXPECT_EQ(finca->contar("Totales"), 7);
    }
}

TEST_F(ProduccionPotreros, SinEstanciasLargasLaPaginaLoDice)
{
    finca->ejecutar("DELETE FROM Pastoreo");
    estancia(alto, a1, {2024, 3, 1}, {2024, 3, 2});
    const ResultadoProduccion r = CalcularProduccionPotreros(*finca->conexion());
    EXPECT_TRUE(r.sinDatos);
    const QString pagina = PaginaProduccionPotreros(*finca->conexion(), QDate(2024, 5, 1), "t", r.filas, true);
    EXPECT_TRUE(pagina.endsWith("<H2>Producción potreros</H2>\r\n<P> No hay datos para generar el listado</P>\r\n"));
}

TEST_F(ProduccionPotreros, TablasDeTrabajoYTotales)
{
    ASSERT_TRUE(ListProduccionPotreros(26));
    EXPECT_EQ(finca->conexion()->columnNames("Personalizado"), ColumnasProduccionPotreros());
    EXPECT_EQ(columna("Personalizado", "ProdTotalLeche"), QStringList({"102", "0"}));
    EXPECT_EQ(columna("Totales", "DiasOcupacion").value(0), "2");  // two rows counted
}

// A page file that cannot be written is the handler's, under the writer.
TEST_F(ProduccionPotreros, SinArchivoVaAlManejador)
{
    QFile::remove(RutaInforme());
    ASSERT_TRUE(QDir().mkpath(RutaInforme() + QStringLiteral("/dentro")));
    const qint64 antes = finca->contar("RegistroErrores");
    EXPECT_FALSE(ListProduccionPotreros(26));
    EXPECT_EQ(finca->contar("RegistroErrores") - antes, 1);
    EXPECT_EQ(finca->conexion()
                  ->scalar("SELECT Procedimiento || '|' || Objeto || '|' || Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")
                  .toString(),
              "ListProduccionPotreros|basListados|0");
    EXPECT_TRUE(QDir(RutaInforme()).removeRecursively());
}

// The page's head is composed before the totals: a failure there is step 0,
// and the listing left there shows its page as far as written (nothing).
TEST_F(ProduccionPotreros, UnaCabeceraQueNoSeLeeFallaEnElPasoCero)
{
    TrampaEscuchada trampa({int(Dialogos::vbAbort)});
    fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("DatosFinca"));
    EXPECT_TRUE(ListProduccionPotreros(26));
    EXPECT_EQ(finca->conexion()
                  ->scalar("SELECT Procedimiento || '|' || Objeto || '|' || Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")
                  .toString(),
              "ListProduccionPotreros|basListados|0");
}

// The birth-day mean weight equals, to the last bit, the single statement
// that groups every weighing with its animal by date() and averages the
// first day's weights in the date index's order.
class PesoAlNacer : public FincaListadosTest {
protected:
    double motor()
    {
        const QVariant v = finca->conexion()->scalar(
            "SELECT AVG(pe.Peso) FROM Pesajes pe INNER JOIN Animales a ON pe.IDAnimal = a.IDAnimal "
            "WHERE pe.Fecha IS NOT NULL AND (substr(pe.Fecha, 1, 10) = substr(a.Nacimiento, 1, 10) "
            "OR substr(pe.Fecha, 5, 1) <> '-' OR substr(a.Nacimiento, 5, 1) <> '-') "
            "AND date(pe.Fecha) = date(a.Nacimiento) GROUP BY date(pe.Fecha) ORDER BY date(pe.Fecha) LIMIT 1");
        return v.isNull() ? 0.0 : v.toDouble();
    }
    // Births and weighings as SQL expressions, so any stored form goes in.
    void nacido(const QString& nacimiento, const std::vector<std::pair<QString, QString>>& pesajes)
    {
        finca->ejecutar(QStringLiteral("INSERT INTO Animales (Nombre, Nacimiento) VALUES ('n%1', %2)").arg(++n).arg(nacimiento));
        const qint64 id = finca->conexion()->lastInsertRowId();
        for (const auto& [fecha, peso] : pesajes)
            finca->ejecutar(
                QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (%1, %2, %3)").arg(id).arg(fecha, peso));
    }
    int n = 0;
};

TEST_F(PesoAlNacer, IgualAlMotorHastaElUltimoBit)
{
    struct Caso {
        const char* nombre;
        std::function<void()> datos;
        double esperada;  // NAN: only the equality with the engine
    };
    // Weights whose sum depends on the order they are added in.
    const char* pesos[] = {"1e16", "1", "-1e16", "0.1", "3.3", "2.2", "1e-300", "7", "'8'", "'abc'", "NULL", "4.4"};
    const std::vector<Caso> casos = {
        {"sin pesajes al nacer", [&] { nacido("'2020-03-01'", {{"'2020-03-02'", "5"}}); }, 0},
        {"el primer día, no el más pesado",
         [&] {
             nacido("'2020-03-05'", {{"'2020-03-05'", "40"}});
             nacido("'2020-03-01'", {{"'2020-03-01 08:00'", "3"}, {"'2020-03-01T09:00'", "4"}, {"'2020-03-09'", "9"}});
         },
         3.5},
        {"solo nulos el primer día",
         [&] {
             nacido("'2020-03-01'", {{"'2020-03-01'", "NULL"}});
             nacido("'2020-03-02'", {{"'2020-03-02'", "6"}});
         },
         0},
        {"empates del día en el orden del índice",
         [&] {
             for (int a = 0; a < 6; ++a) {
                 std::vector<std::pair<QString, QString>> p;
                 for (int k = 0; k < 12; ++k)
                     p.emplace_back(k % 3 ? "'2021-06-10'" : "'2021-06-10 07:00'", pesos[(k * 5 + a) % 12]);
                 nacido(a % 2 ? "'2021-06-10'" : "'2021-06-10 23:00'", p);
             }
         },
         NAN},
        {"días que date() lee de otro modo, antes",
         [&] {
             nacido("'2021-06-10'", {{"'2021-06-10'", "10"}});
             // A time alone reads as 2000-01-01, sorted among the days or after
             // them; a number as the day it numbers.
             nacido("'2000-01-01'", {{"'10:30'", "1e15"}, {"'2000-01-01'", "0.3"}, {"julianday('2000-01-01')", "0.7"},
                                     {"'23:30'", "5e14"}});
             nacido("julianday('2000-01-01')", {{"'2000-01-01'", "0.1"}});
             nacido("'2000/01/01'", {{"' 2000-01-01'", "0.2"}});
         },
         NAN},
        {"formas raras que no cuentan o cuentan otro día",
         [&] {
             nacido("'2019-01-01'", {{"'2019-01-01'", "8"}});
             // Read as 2018-12-31 behind its zone, but its first ten characters differ.
             nacido("'2018-12-31'", {{"'2019-01-01 01:00+05:00'", "99"}});
             // date() keeps day 31 of February as it is written; a blob reads as its text.
             nacido("'2017-02-31'", {{"'2017-02-31 10:00'", "2"}, {"x'323031372D30322D3331'", "70"}, {"'2017-2-31'", "80"}});
             nacido("'2017-03-03'", {{"'2017-02-31'", "60"}, {"'2017-03-03 00:30+01:00'", "50"}});
         },
         36},
        {"zona horaria del día anterior con nacimiento en otra forma",
         [&] {
             nacido("'2019-01-01'", {{"'2019-01-01'", "8"}});
             nacido("julianday('2018-12-31 10:00')", {{"'2019-01-01 01:00+05:00'", "4"}, {"'2018-12-31'", "5"}});
             nacido("'2018-12-31 12:00'", {{"'2018-12-31'", "6"}});
         },
         5},
    };
    for (const Caso& c : casos) {
        finca->ejecutar("DELETE FROM Pesajes");
        finca->ejecutar("DELETE FROM Animales");
        c.datos();
        const double nueva = MediaPesoAlNacer(*finca->conexion()), antes = motor();
        EXPECT_EQ(std::bit_cast<std::uint64_t>(nueva), std::bit_cast<std::uint64_t>(antes))
            << c.nombre << ": " << nueva << " vs " << antes;
        if (!std::isnan(c.esperada)) {
            EXPECT_EQ(nueva, c.esperada) << c.nombre;
        }
    }
}

// The window's weighings equal sb_ProduccionCarne's rows in its order, ties
// on age and day included, whether every stored day is a plain text (read
// from the date index and sorted here) or some other form is stored.
class PesajesDelPeriodo : public FincaListadosTest {
protected:
    // Weighings as SQL expressions, so any stored form goes in.
    void pesajes(qint32 id, const std::vector<std::pair<QString, QString>>& filas)
    {
        for (const auto& [fecha, peso] : filas)
            finca->ejecutar(
                QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (%1, %2, %3)").arg(id).arg(fecha, peso));
    }
    static QString fila(const QString& dia, qint64 meses, double peso, bool hembra)
    {
        return QStringLiteral("%1|%2|%3|%4").arg(dia).arg(meses).arg(std::bit_cast<std::uint64_t>(peso)).arg(hembra);
    }
};

TEST_F(PesajesDelPeriodo, EnElOrdenDeLaVista)
{
    const QDate desde(2024, 3, 31), hasta(2024, 5, 1);
    struct Caso {
        const char* nombre;
        std::vector<std::pair<QString, QString>> otros;  // D's, besides the others' plain days
        QDate desde, hasta;
        int filas;
    };
    const std::vector<Caso> casos = {
        {"solo días en texto", {}, desde, hasta, 10},
        // A text sorts after the numbers it ties with.
        {"un peso guardado como texto", {{"'2024-04-03'", "'abc'"}, {"'2024-04-03'", "5"}}, desde, hasta, 12},
        {"un día guardado como número", {{"julianday('2024-04-03')", "5"}}, desde, hasta, 11},
        // A time alone is 2000-01-01 to date(), a text sorted outside the range.
        {"una hora sola", {{"'10:30'", "6"}}, QDate(1999, 12, 1), QDate(2000, 2, 1), 1},
        {"un día en blob", {{"x'323032342D30342D3033'", "7"}}, desde, hasta, 11},
        {"sin pesajes en el periodo", {}, QDate(2030, 1, 1), QDate(2030, 2, 1), 0},
    };
    // The view's order, its ties in the order of the index by animal.
    const QString motor = QStringLiteral(R"(SELECT date(w.Fecha),
  (CAST(strftime('%Y', w.Fecha) AS INTEGER) - CAST(strftime('%Y', a.Nacimiento) AS INTEGER)) * 12
  + CAST(strftime('%m', w.Fecha) AS INTEGER) - CAST(strftime('%m', a.Nacimiento) AS INTEGER)
  - (CAST(strftime('%d', w.Fecha) AS INTEGER) < CAST(strftime('%d', a.Nacimiento) AS INTEGER)) AS meses,
  w.Peso, a.Sexo
FROM Pesajes w INNER JOIN Animales a ON a.IDAnimal = w.IDAnimal
WHERE w.Fecha IS NOT NULL AND w.Peso IS NOT NULL AND a.Nacimiento IS NOT NULL
  AND date(w.Fecha) >= date(a.Nacimiento) AND date(w.Fecha) > ?1 AND date(w.Fecha) < ?2
ORDER BY meses, date(w.Fecha), w.IDAnimal, w.Fecha, w.Peso, w.rowid)");
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        finca->ejecutar("DELETE FROM Pesajes");
        finca->ejecutar("DELETE FROM Animales");
        // Rows of a later animal first, weights that tie on age and day in
        // every way the index orders them: by animal, by the stored text
        // (with a time, a "T", a zone), by weight (0 and -0 tie) and by row.
        const qint32 b = animal("B", false, QDate(2024, 1, 10));
        const qint32 a = animal("A", true, QDate(2024, 1, 10));
        const qint32 c = animal("C", true, QDate(2024, 2, 20));
        pesajes(a, {{"'2024-04-02T08:00'", "0.2"}, {"'2024-04-02'", "0.0"}, {"'2024-04-02'", "-0.0"}, {"'2024-04-02'", "1e16"},
                    {"'2024-04-02 23:00-05:00'", "3"}, {"'2024-04-03'", "1"}, {"'2024-03-31'", "9"}, {"'2024-05-01'", "9"},
                    {"'2024-03-30 22:00-05:00'", "4"}, {"'2023-12-01'", "9"}});
        pesajes(b, {{"'2024-04-02 10:00'", "0.3"}, {"'2024-04-02'", "0.1"}, {"'2024-04-02'", "0.1"}});
        pesajes(c, {{"'2024-04-02'", "2"}, {"'2024-04-20'", "NULL"}, {"'2024-02-01'", "8"}});
        pesajes(animal("D", true, QDate(1999, 6, 1)), caso.otros);
        QStringList esperadas, dadas;
        db::Statement st = finca->conexion()->prepare(motor);
        st.bindAll({caso.desde.toString(Qt::ISODate), caso.hasta.toString(Qt::ISODate)});
        while (st.next())
            esperadas << fila(st.text(0), st.value(1).toLongLong(), st.value(2).toDouble(),
                              !st.isNull(3) && st.value(3).toInt() != 0);
        MesesDesde edad(*finca->conexion());
        for (const PesajeEdad& p : PesajesProduccion(*finca->conexion(), edad, caso.desde, caso.hasta))
            dadas << fila(p.fecha.toString(Qt::ISODate), p.edadMeses, p.peso, p.hembra);
        EXPECT_EQ(dadas.join(u'\n').toStdString(), esperadas.join(u'\n').toStdString());
        EXPECT_EQ(esperadas.size(), caso.filas);
    }
}

// The months between two stored days equal the engine's count from
// strftime() for every form date() reads, a time alone among them.
using EdadEnMeses = FincaListadosTest;

TEST_F(EdadEnMeses, IgualQueConStrftime)
{
    const char* dias[] = {"'2024-03-15'", "'2024-03-14 10:00'", "'2024-03-16T23:59:59'", "'2024-02-31'",
                          "'2024-03-01 01:00+05:00'", "'2024-12-31 23:00-05:00'", "2460384.5", "0", "'-0001-06-15'",
                          "'9999-12-31 23:00-05:00'", "'10:30'", "'24:00'", "5373484", "' 2024-03-15'", "'abc'",
                          "NULL", "'2024-13-01'", "x'323032342D30332D3135'"};
    QStringList valores;
    for (const char* d : dias)
        valores << QStringLiteral("(%1)").arg(QString::fromLatin1(d));
    db::Statement st = finca->conexion()->prepare(
        "WITH v(x) AS (VALUES " + valores.join(", ") +
        ") SELECT date(a.x), a.x, date(b.x), b.x, "
        "(CAST(strftime('%Y', a.x) AS INTEGER) - CAST(strftime('%Y', b.x) AS INTEGER)) * 12 "
        "+ CAST(strftime('%m', a.x) AS INTEGER) - CAST(strftime('%m', b.x) AS INTEGER) "
        "- (CAST(strftime('%d', a.x) AS INTEGER) < CAST(strftime('%d', b.x) AS INTEGER)), "
        "quote(a.x) || ' / ' || quote(b.x) "
        "FROM v a, v b");
    MesesDesde meses(*finca->conexion());
    int conMeses = 0;
    while (st.next()) {
        const auto m = meses(st, 0, 1, 2, 3);
        if (st.isNull(4)) {
            EXPECT_FALSE(m) << qPrintable(st.text(5));
            continue;
        }
        ASSERT_TRUE(m) << qPrintable(st.text(5));
        EXPECT_EQ(*m, st.int64(4)) << qPrintable(st.text(5));
        ++conMeses;
    }
    EXPECT_GT(conMeses, 100);  // the forms date() reads were compared, not skipped
}

}  // namespace
