// The series' rules at their edges, each family's cases as one table on a
// small farm of its own: the window is 2024 (one year, as a yearly chart's).

#include "reports/FincaInformes.h"

#include "animated/CalculadorSerie.h"
#include "support/TrampaEscuchada.h"

#include <array>
#include <functional>

namespace {

class SeriesBordes : public informes::FincaInformes {
protected:
    SeriesBordes() : FincaInformes(QDateTime(QDate(2025, 1, 15), QTime(9, 0))) {}

    static QDate d(int mes, int dia, int anio = 2024) { return QDate(anio, mes, dia); }
    qint32 oveja(const QDate& nacimiento) { return animal({"O", -1, nacimiento}); }
    void parir(qint32 id, int numero, const QDate& fecha)
    {
        sql(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (?, ?, ?, 9000)"), {id, numero, fecha});
    }
    void servicio(qint32 id, const QDate& fecha)
    {
        sql(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (?, ?, -1)"), {id, fecha});
    }
    void concepcion(qint32 id, const QDate& dia)
    {
        sql(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (?, ?, 45)"), {id, dia.addDays(45)});
    }
    void salidaEl(qint32 id, const QDate& fecha)
    {
        sql(QStringLiteral("UPDATE Animales SET FechaDeSalida = ?, Presente = 0 WHERE IDAnimal = ?"), {fecha, id});
        sql(QStringLiteral("INSERT INTO SalidaAnimales (IDAnimal, Fecha, IDMotivoSalida) VALUES (?, ?, 1)"), {id, fecha});
    }
    // The dam's row of a stillborn young (diagnosis 21) on that day.
    void mortinato(qint32 id, const QDate& fecha)
    {
        sql(QStringLiteral("INSERT INTO Curativa (IDAnimal, Fecha, IDDiagnostico) VALUES (?, ?, 21)"), {id, fecha});
    }
    void vaciar()
    {
        for (const char* t : {"CaloresServicios", "Palpaciones", "Partos", "SalidaAnimales", "Animales"})
            sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    }
    // The value the chart stores for `codigo` over [inicio, fin].
    QVariant valor(int familia, int codigo, const QDate& inicio = d(1, 1), const QDate& fin = d(12, 31))
    {
        const TablaIndicadores t = CalculadoresSerie::DeFamilia(familia)->Calcular(finca->conexion(), {{inicio, fin}}, {});
        return CalculadoresSerie::Valor(t, codigo, 1);
    }
};

// Adult females' services after calving (the chart's rules for 104 and 109).
TEST_F(SeriesBordes, ServiciosDespuesDelParto)
{
    struct Caso {
        const char* nombre;
        std::vector<int> primero;  // days from the calving to the first service, one ewe each
        int segundo;               // days from it to a second service; 0: none
        std::map<int, double> esperado;
    };
    const std::vector<Caso> casos{
        {"mediana 45", {40, 45, 50}, 0, {{106, 45}, {104, 100}, {105, 3}}},
        {"mediana 60", {60}, 0, {{106, 60}, {104, 140}}},
        {"mediana 30", {30}, 0, {{106, 30}, {104, -140}}},
        {"segundo a los 21", {40}, 21, {{108, 21}, {109, 100}, {107, 1}}},
        {"segundo a los 7", {40}, 7, {{108, 7}, {109, 300}}},
        {"sin servicios", {}, 0, {{104, 0}, {109, 0}, {111, 0}}},
    };
    for (const Caso& c : casos) {
        vaciar();
        for (int dias : c.primero) {
            const qint32 id = oveja(d(1, 1, 2020));
            parir(id, 1, d(3, 1, 2022));
            parir(id, 2, d(2, 1));
            servicio(id, d(2, 1).addDays(dias));
            if (c.segundo)
                servicio(id, d(2, 1).addDays(dias + c.segundo));
        }
        for (const auto& [codigo, v] : c.esperado)
            EXPECT_NEAR(valor(2, codigo).toDouble(), v, 1e-9) << c.nombre << ", código " << codigo;
    }
}

// Maiden females: first services and the share conceived at them.
TEST_F(SeriesBordes, ServiciosDeHembrasDeCrecimiento)
{
    // Served twice on her first day of service: two first services.
    const qint32 dos = oveja(d(1, 1, 2023));
    servicio(dos, d(3, 1));
    servicio(dos, d(3, 1));
    EXPECT_EQ(valor(2, 91).toInt(), 2);
    // 8 maiden first services, 3 conceived: 37.5 rounds to 38.
    vaciar();
    for (int i = 0; i < 8; ++i) {
        const qint32 id = oveja(d(1, 1, 2023));
        servicio(id, d(3, 1));
        if (i < 3)
            concepcion(id, d(3, 1));
    }
    EXPECT_EQ(valor(2, 117).toDouble(), 38);
}

// 21 over a median of 0 days: the series' trap hears of the division, and
// past it code 89 keeps no value.
TEST_F(SeriesBordes, VeintiunoEntreUnaMedianaDeCeroVaAlManejador)
{
    sql(QStringLiteral("UPDATE Categorias SET Maxima = 10 WHERE IDCategoria = 5"));
    const qint32 id = oveja(d(1, 1, 2023));
    servicio(id, d(1, 1, 2023).addDays(304));  // on the day she comes of breeding age
    TrampaEscuchada trampa({Dialogos::vbIgnore}, true);
    const QVariant v = valor(2, 89, d(1, 1, 2023), d(12, 31, 2023));
    EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("11 basVideodata.CalcularSerieReproduccion")});
    EXPECT_TRUE(v.isNull()) << v.toString().toStdString();
    EXPECT_EQ(valor(2, 93, d(1, 1, 2023), d(12, 31, 2023)).toDouble(), 0);
}

// A weighing of an animal without a birth date has no age: the series' trap
// hears of it, and past it the weighing adds nothing to the growth curve.
TEST_F(SeriesBordes, UnPesajeSinNacimientoVaAlManejador)
{
    const qint32 id = animal({"SinFecha", -1, QDate(), d(1, 1)});
    sql(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, 30)"), {id, d(5, 1)});
    TrampaEscuchada trampa({Dialogos::vbIgnore}, true);
    EXPECT_EQ(valor(4, 177).toDouble(), 0);
    EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("94 basVideodata.CalcularSerieProduccionCarne")});
}

// A weaning of an animal without a birth date has no weaning age: the
// series' trap hears of it, and past it no age is counted (its weight is).
TEST_F(SeriesBordes, UnDesteteSinNacimientoVaAlManejador)
{
    const qint32 id = animal({"SinFecha", -1, QDate(), d(1, 1)});
    sql(QStringLiteral("INSERT INTO Destetes (IDAnimal, Fecha) VALUES (?, ?)"), {id, d(5, 1)});
    sql(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, 22)"), {id, d(5, 1)});
    TrampaEscuchada trampa({Dialogos::vbIgnore, Dialogos::vbIgnore, Dialogos::vbIgnore}, true);
    const TablaIndicadores t = CalculadoresSerie::DeFamilia(4)->Calcular(finca->conexion(), {{d(1, 1), d(12, 31)}}, {});
    EXPECT_EQ(CalculadoresSerie::Valor(t, 175, 1).toDouble(), 0);
    EXPECT_EQ(CalculadoresSerie::Valor(t, 176, 1).toDouble(), 22);
    // The weaning, then the same day's weighing in the growth curve.
    EXPECT_EQ(trampa.atrapados, QStringList(2, QStringLiteral("94 basVideodata.CalcularSerieProduccionCarne")));
}

// A female of the herd without an entry day (no birth date, no entry row)
// has no day to count from: the milk series' trap hears of her in each
// window, and past it she adds no days to the inventory.
TEST_F(SeriesBordes, UnaHembraSinEntradaVaAlManejadorYNoCuenta)
{
    const qint32 conFecha = oveja(d(1, 1, 2020));
    parir(conFecha, 1, d(3, 1, 2022));
    const qint32 sinFecha = animal({"SinEntrada", -1, QDate()});
    parir(sinFecha, 1, d(3, 1, 2022));
    TrampaEscuchada trampa({Dialogos::vbIgnore, Dialogos::vbIgnore, Dialogos::vbIgnore}, true);
    const TablaIndicadores t = CalculadoresSerie::DeFamilia(3)->Calcular(
        finca->conexion(), {{d(1, 1), d(6, 30)}, {d(7, 1), d(12, 31)}}, {});
    EXPECT_EQ(CalculadoresSerie::Valor(t, 151, 1).toDouble(), 1);
    EXPECT_EQ(CalculadoresSerie::Valor(t, 151, 2).toDouble(), 1);
    EXPECT_EQ(trampa.atrapados, QStringList(2, QStringLiteral("94 basVideodata.CalcularSerieProduccionLeche")));
}

// A maiden's first service without a birth date has no age: the series'
// trap hears of it; past it the service still counts and adds no age.
TEST_F(SeriesBordes, UnServicioSinNacimientoVaAlManejador)
{
    const qint32 id = animal({"SinFecha", -1, QDate(), d(1, 1)});
    servicio(id, d(3, 1));
    TrampaEscuchada trampa({Dialogos::vbIgnore, Dialogos::vbIgnore, Dialogos::vbIgnore}, true);
    EXPECT_EQ(valor(2, 91).toInt(), 1);
    EXPECT_TRUE(trampa.atrapados.contains(QStringLiteral("94 basVideodata.CalcularSerieReproduccion")))
        << trampa.atrapados.join(u", ").toStdString();
}

// An entry's age is taken before its class: without a birth date it goes
// to the series' trap also where no age classes it (an adult female, an
// animal without sex); past it the ewe counts as an adult female entry and
// the unsexed animal nowhere.
TEST_F(SeriesBordes, UnaEntradaSinNacimientoVaAlManejadorAunqueSuClaseNoPidaEdad)
{
    struct Caso {
        const char* nombre;
        QVariant sexo;
        bool parida;
        std::map<int, double> esperado;
    };
    const std::vector<Caso> casos{
        {"hembra parida", -1, true, {{59, 1}, {61, 1}, {51, 0}}},
        {"sin sexo", QVariant(), false, {{59, 0}, {50, 0}, {51, 0}, {52, 0}}},
    };
    for (const Caso& c : casos) {
        vaciar();
        const qint32 id = animal({"SinFecha", c.sexo, QDate(), d(5, 1)});
        if (c.parida)
            parir(id, 1, d(3, 1));
        TrampaEscuchada trampa({Dialogos::vbIgnore, Dialogos::vbIgnore}, true);
        const TablaIndicadores t = CalculadoresSerie::DeFamilia(1)->Calcular(finca->conexion(), {{d(1, 1), d(12, 31)}}, {});
        EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("94 basVideodata.CalcularSeriePoblacion")}) << c.nombre;
        for (const auto& [codigo, v] : c.esperado)
            EXPECT_EQ(CalculadoresSerie::Valor(t, codigo, 1).toDouble(), v) << c.nombre << ", código " << codigo;
    }
}

// A maiden's conception without a birth date has neither an age nor a
// breeding-age date: the series' trap hears of each, and past them the
// conception adds to no median and no age class.
TEST_F(SeriesBordes, UnaConcepcionSinNacimientoVaAlManejadorPorSuEdadYSuFechaApta)
{
    const qint32 id = animal({"SinFecha", -1, QDate(), d(1, 1)});
    concepcion(id, d(3, 1));
    TrampaEscuchada trampa({Dialogos::vbIgnore, Dialogos::vbIgnore, Dialogos::vbIgnore}, true);
    const TablaIndicadores t = CalculadoresSerie::DeFamilia(2)->Calcular(finca->conexion(), {{d(1, 1), d(12, 31)}}, {});
    EXPECT_EQ(trampa.atrapados, QStringList(2, QStringLiteral("94 basVideodata.CalcularSerieReproduccion")));
    for (int codigo : {99, 100, 130, 131, 132, 133})
        EXPECT_EQ(CalculadoresSerie::Valor(t, codigo, 1).toDouble(), 0) << codigo;
}

// A last weighing without a weight, in the period or in an exit's window:
// the series' trap hears of it, and past it the animal adds nothing (the
// weighing before it does not stand in for it). A young animal's weighing
// also fails its growth-curve insert for the trap.
TEST_F(SeriesBordes, UnUltimoPesajeSinPesoVaAlManejadorYNoSuma)
{
    struct Caso {
        const char* nombre;
        QDate nacimiento;
        bool sale;
        int codigoTotal;
        const char* trampa;
    };
    const Caso casos[] = {
        {"kilos del período", d(1, 1, 2020), false, 243, "94 basVideodata.CalcularSerieProduccionCarne"},
        {"peso de salida", d(1, 1, 2020), true, 254, "94 basVideodata.CalcularSerieProduccionCarne"},
        {"curva de crecimiento", d(1, 1), false, 243, "3134 basVideodata.CalcularSerieProduccionCarne"},
    };
    for (const Caso& c : casos) {
        vaciar();
        sql(QStringLiteral("DELETE FROM Pesajes"));
        const qint32 id = oveja(c.nacimiento);
        sql(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, 40)"), {id, d(6, 1)});
        sql(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, NULL)"), {id, d(6, 8)});
        if (c.sale)
            salidaEl(id, d(6, 10));
        TrampaEscuchada trampa({Dialogos::vbIgnore, Dialogos::vbIgnore, Dialogos::vbIgnore}, true);
        const TablaIndicadores t =
            CalculadoresSerie::DeFamilia(4)->Calcular(finca->conexion(), {{d(6, 1), d(6, 30)}}, {});
        EXPECT_EQ(CalculadoresSerie::Valor(t, c.codigoTotal, 1).toDouble(), 0) << c.nombre;
        EXPECT_TRUE(trampa.atrapados.contains(QString::fromUtf8(c.trampa)))
            << c.nombre << ": " << trampa.atrapados.join(u", ").toStdString();
    }
}

// The herd on the window's last day and the ages at exit.
TEST_F(SeriesBordes, InventarioYEdadesDeSalida)
{
    const QDate e = d(6, 30);
    struct Caso {
        const char* nombre;
        std::function<void()> poner;
        std::map<int, double> esperado;
    };
    const std::vector<Caso> casos{
        // 90 days: 3 months, the suckling limit itself: growth I.
        {"edad igual al límite", [&] { oveja(e.addDays(-90)); }, {{1, 0}, {4, 1}}},
        {"un día menos", [&] { oveja(e.addDays(-89)); }, {{1, 1}, {4, 0}}},
        // Her only calving comes the day after E: classed by her age.
        {"parto al día siguiente",
         [&] {
             const qint32 id = oveja(d(1, 1, 2022));
             parir(id, 1, e.addDays(1));
         },
         {{13, 0}, {10, 1}}},
        // Suckling females gone at 1, 2 and 2 calendar months of age (the
        // day of the month plays no part).
        {"salidas a 1, 2 y 2 meses",
         [&] {
             for (const QDate& dia : {d(4, 30), d(5, 1), d(5, 31)}) {
                 const qint32 id = oveja(d(3, 31));
                 salida(id, dia, 1);
             }
         },
         {{27, 3}, {69, 1.66666666666667}, {79, 0}}},
    };
    for (const Caso& c : casos) {
        vaciar();
        c.poner();
        for (const auto& [codigo, v] : c.esperado)
            EXPECT_DOUBLE_EQ(valor(1, codigo, d(1, 1), e).toDouble(), v) << c.nombre << ", código " << codigo;
    }
}

// Pregnancies running on the window's last day E per 100 grown ewes then:
// stages below 100, 200 and 290 days, conceptions from nine calendar months
// before the window's start by ewes still in the flock on E, a birth from
// the conception up to E ending one.
TEST_F(SeriesBordes, GestantesAlUltimoDiaDeLaVentana)
{
    const QDate e = d(12, 31);
    const double tercio = 100.0 / 3;
    struct Caso {
        const char* nombre;
        QDate inicio;
        std::vector<QDate> concepciones;  // one each for the first of three grown ewes
        std::function<void(const std::vector<qint32>&)> ademas;
        std::array<double, 4> esperado;  // codes 134, 135, 136 and 138
    };
    const std::vector<Caso> casos{
        {"0, 99 y 100 días", d(1, 1), {e, e.addDays(-99), e.addDays(-100)}, {}, {2 * tercio, tercio, 0, 100}},
        {"199, 200 y 289 días", d(1, 1), {e.addDays(-199), e.addDays(-200), e.addDays(-289)}, {},
         {0, tercio, 2 * tercio, 100}},
        {"290 días", d(1, 1), {e.addDays(-290)}, {}, {0, 0, 0, 0}},
        // A one-day window: nine months before it is 31 March, 275 days.
        {"nueve meses antes del inicio", e, {d(3, 31)}, {}, {0, 0, tercio, tercio}},
        {"un día antes", e, {d(3, 30)}, {}, {0, 0, 0, 0}},
        {"parida el último día o el de la concepción", d(1, 1), {e.addDays(-50), e.addDays(-60)},
         [&](const std::vector<qint32>& o) {
             parir(o[0], 1, e);
             parir(o[1], 1, e.addDays(-60));
         },
         {0, 0, 0, 0}},
        // Gone on E: her pregnancy counts, she is no longer a grown ewe.
        {"salida el último día", d(1, 1), {e.addDays(-50)},
         [&](const std::vector<qint32>& o) { salidaEl(o[0], e); }, {50, 0, 0, 50}},
    };
    // The chart's wizard and legend name the three stages by their days.
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(Nombre, '|') FROM (SELECT Nombre FROM ListaIndicador "
                                 "WHERE CodigoIndicador IN ('134', '135', '136') ORDER BY CodigoIndicador)"))
                  .toString(),
              QStringLiteral("% 0-99 días gestación|% 100-199 días gestación|% 200-289 días gestación"));
    for (const Caso& c : casos) {
        vaciar();
        std::vector<qint32> ovejas;
        for (int i = 0; i < 3; ++i)
            ovejas.push_back(oveja(d(1, 1, 2020)));
        for (size_t i = 0; i < c.concepciones.size(); ++i)
            concepcion(ovejas[i], c.concepciones[i]);
        if (c.ademas)
            c.ademas(ovejas);
        for (int i = 0; i < 4; ++i) {
            const int codigo = i < 3 ? 134 + i : 138;
            EXPECT_NEAR(valor(2, codigo, c.inicio, e).toDouble(), c.esperado[size_t(i)], 1e-9)
                << c.nombre << ", código " << codigo;
        }
    }
}

// Every event of the farm counts, whatever the animal's stay: a ewe bought
// in already pregnant, her conception and her service before her entry, and
// a service recorded after an exit.
TEST_F(SeriesBordes, CadaSucesoCuentaSinEstancia)
{
    const qint32 comprada = animal({"C", -1, d(1, 1, 2022), d(6, 1)});
    servicio(comprada, d(3, 1));
    concepcion(comprada, d(3, 1));
    const qint32 ida = oveja(d(1, 1, 2022));
    salidaEl(ida, d(2, 1));
    servicio(ida, d(4, 1));
    EXPECT_EQ(valor(2, 91).toInt(), 2);
    EXPECT_EQ(valor(2, 97).toInt(), 2);
    EXPECT_EQ(valor(2, 117).toInt(), 50);
    EXPECT_NEAR(valor(2, 99).toDouble(), double(d(1, 1, 2022).daysTo(d(3, 1))) / 30.416, 1e-9);
}

// Abortions and stillbirths per 100 births of the same group: maiden at the
// row's date (a birth that day is not earlier) or calved; twins are one
// birth.
TEST_F(SeriesBordes, AbortosYMortinatosPorCadaCienPartos)
{
    for (int i = 0; i < 3; ++i) {
        const qint32 id = oveja(d(1, 1, 2022));
        const QDate dia = d(3, 1 + i);
        sql(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria, IDCria2) VALUES (?, 1, ?, 9000, 9001)"),
            {id, dia});
        if (i < 2)
            mortinato(id, dia);
    }
    const qint32 abortada = oveja(d(1, 1, 2022));
    sql(QStringLiteral("INSERT INTO Abortos (IDAnimal, Fecha) VALUES (?, ?)"), {abortada, d(5, 1)});
    const qint32 adulta = oveja(d(1, 1, 2020));
    parir(adulta, 1, d(3, 1, 2022));
    parir(adulta, 2, d(4, 1));
    mortinato(adulta, d(4, 1));
    const std::map<int, double> esperado{{139, 1},     {140, 33.3}, {141, 0},   {144, 25},  {145, 2},
                                         {146, 66.67}, {147, 1},    {148, 100}, {149, 3}, {150, 75}};
    for (const auto& [codigo, v] : esperado)
        EXPECT_NEAR(valor(2, codigo).toDouble(), v, 1e-9) << "código " << codigo;
}

}  // namespace
