#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"

#include "core/DialogService.h"

#include "records/CControlLechero.h"

using namespace fincaprueba;

namespace {

class ControlLecheroTest : public FincaRegistros {
protected:
    void control(qint32 id, const QDate& f, double litros, bool primero = false)
    {
        sql("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, ?, ?)", {id, f, litros, primero});
    }
};

TEST_F(ControlLecheroTest, ProduccionLecheraEjemploTrabajado)
{
    animal(1, true);
    parto(1, 1, D("2022-01-01"));
    control(1, D("2022-01-02"), 10, true);
    control(1, D("2022-01-06"), 14);
    control(1, D("2022-01-11"), 12);
    const auto r = CControlLechero::Compartido().ProduccionLechera(1, D("2022-01-11"));
    EXPECT_EQ(r.Litros, "125");
    EXPECT_EQ(r.LitrosDia, "11.36");
    EXPECT_EQ(r.Litros305, "125");
    EXPECT_EQ(r.Dias, "11");
}

// The daily figure is the "0.00" pattern's: a half goes away from zero as
// the figure reads, also where its binary value lies just below the half
// (8.04 litres over 8 days is 1.00499999... held, 1.005 read).
TEST_F(ControlLecheroTest, ElPromedioDiarioRedondeaLaMitadHaciaArriba)
{
    animal(1, true);
    parto(1, 1, D("2022-01-01"));
    control(1, D("2022-01-02"), 8.04, true);
    const auto r = CControlLechero::Compartido().ProduccionLechera(1, D("2022-01-08"));
    ASSERT_EQ(r.Dias, "8");
    EXPECT_EQ(r.Litros, "8");
    EXPECT_EQ(r.LitrosDia, "1.01");

    // 1.2 and 1.4 litres 14 days apart: 19.5 litres, held just below its half.
    animal(2, true);
    parto(2, 1, D("2022-01-01"));
    control(2, D("2022-01-02"), 1.2, true);
    control(2, D("2022-01-16"), 1.4);
    const auto m = CControlLechero::Compartido().ProduccionLechera(2, D("2022-01-20"));
    EXPECT_EQ(m.Litros, "20");
    EXPECT_EQ(m.Litros305, "20");
}

TEST_F(ControlLecheroTest, ProduccionLecheraSinLactanciaDaGuiones)
{
    animal(1, true);
    animal(2, false);
    parto(1, 1, D("2022-01-01"));  // no first milking
    for (qint32 id : {1, 2, 999}) {
        const auto r = CControlLechero::Compartido().ProduccionLechera(id, D("2022-02-01"));
        EXPECT_EQ(r.Litros, "-") << id;
        EXPECT_EQ(r.Dias, "-") << id;
    }
}

TEST_F(ControlLecheroTest, Dia305InterpolaYSinControlPrevioEsCero)
{
    animal(1, true);
    parto(1, 1, D("2020-01-01"));
    const QDate p = D("2020-01-01");
    control(1, p.addDays(300), 4, true);
    control(1, p.addDays(310), 6);
    control(1, p.addDays(320), 6);
    auto r = CControlLechero::Compartido().ProduccionLechera(1, p.addDays(330));
    // T = 4, then 4 + 10*5 + 1 = 55, then 55 + 60 = 115; T305 = 4 + 4*5 = 24.
    EXPECT_EQ(r.Litros, "115");
    EXPECT_EQ(r.Litros305, "24");

    // The first recording after day 305 has nothing before it to
    // interpolate from: nothing is known of the first 305 days, 0.
    animal(2, true);
    parto(2, 1, p);
    control(2, p.addDays(306), 5, true);
    control(2, p.addDays(316), 7);
    r = CControlLechero::Compartido().ProduccionLechera(2, p.addDays(330));
    EXPECT_EQ(r.Litros305, "0");
    EXPECT_EQ(r.Litros, "66");
}

TEST_F(ControlLecheroTest, ValidarControlLecheroOrdenYPrimerOrdeno)
{
    animal(1, true);
    parto(1, 1, D("2022-03-01"));
    control(1, D("2022-03-10"), 8, true);
    control(1, D("2022-03-20"), 9);
    CControlLechero c;
    c.IDAnimal = 1;
    c.Litros = 7;
    c.Fecha = "15/03/2022";
    EXPECT_EQ(c.ValidarControlLechero(false),
              "Existe por lo menos un control posterior al que se captura, el 20-mar-22.\r\n");
    c.Fecha = "20/03/2022";
    EXPECT_EQ(c.ValidarControlLechero(false), "Ya existe un control lechero en esa fecha.\r\n");
    EXPECT_EQ(c.ValidarControlLechero(true), "");
    c.Fecha = "25/03/2022";
    EXPECT_EQ(c.ValidarControlLechero(false), "");
    EXPECT_FALSE(c.EsPrimero);

    CControlLechero sinParto;
    animal(2, true);
    sinParto.IDAnimal = 2;
    sinParto.Litros = -3;  // negative litres pass, as the farm code always allowed
    sinParto.Fecha = "25/03/2022";
    EXPECT_EQ(sinParto.ValidarControlLechero(false),
              "No existen partos registrados para este animal antes de la fecha dada.\r\n");
    EXPECT_TRUE(sinParto.EsPrimero);

    // The later recording's date in the medium form: its day with two digits.
    animal(3, true);
    parto(3, 1, D("2022-03-01"));
    control(3, D("2022-03-05"), 6, true);
    CControlLechero antes;
    antes.IDAnimal = 3;
    antes.Litros = 5;
    antes.Fecha = "03/03/2022";
    EXPECT_EQ(antes.ValidarControlLechero(false),
              "Existe por lo menos un control posterior al que se captura, el 05-mar-22.\r\n");

    CControlLechero cero;
    cero.IDAnimal = 1;
    cero.Fecha = "02/06/2022";
    EXPECT_EQ(cero.ValidarDatos(), "Los litros del ordeño no pueden ser cero.\r\nLa fecha no puede ser mayor a hoy\r\n");
}

// The check's calving look-up is the shared one: a failed read reaches the
// handler under its name; retried, the check runs on; left, it refuses.
TEST_F(ControlLecheroTest, UnPartoQueNoSeLeeVaAlManejadorComoFechaUltimoParto)
{
    animal(1, true);
    parto(1, 1, D("2022-03-01"));
    for (const int respuesta : {Dialogos::vbRetry, Dialogos::vbAbort}) {
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        dialogos.encolarRespuesta(respuesta);
        CControlLechero c;
        c.IDAnimal = 1;
        c.Litros = 7;
        c.Fecha = "25/03/2022";
        LecturaRechazada rechazo(conexion(), QStringLiteral("Partos"));
        const QString texto = c.ValidarControlLechero(false);
        ASSERT_FALSE(rechazo.informados.isEmpty());
        EXPECT_EQ(rechazo.informados.first(), QStringLiteral("basDatos.FechaUltimoParto"));
        if (respuesta == Dialogos::vbRetry) {
            EXPECT_EQ(texto, "");
            EXPECT_TRUE(c.EsPrimero);
        } else {
            EXPECT_FALSE(texto.isEmpty());
        }
    }
}

TEST_F(ControlLecheroTest, GuardarConOmitirSobrescribeConservandoGuid)
{
    animal(1, true);
    parto(1, 1, D("2022-03-01"));
    CControlLechero c;
    c.IDAnimal = 1;
    c.Fecha = "10/03/2022";
    c.Litros = 8;
    ASSERT_TRUE(c.Guardar(false)) << c.Error.toStdString();
    EXPECT_TRUE(uno("SELECT EsPrimero FROM ControlLechero WHERE IDAnimal = 1").toBool());
    const QVariant guid = uno("SELECT GuidControlLechero FROM ControlLechero");
    c.Litros = 9;
    EXPECT_FALSE(c.Guardar(false));
    ASSERT_TRUE(c.Guardar(true));
    EXPECT_EQ(cuenta("ControlLechero"), 1);
    EXPECT_EQ(uno("SELECT Litros FROM ControlLechero").toDouble(), 9.0);
    EXPECT_EQ(uno("SELECT GuidControlLechero FROM ControlLechero"), guid);
}

TEST_F(ControlLecheroTest, MedianasDeVida)
{
    animal(1, true);
    parto(1, 1, D("2021-03-01"));
    parto(1, 2, D("2022-04-01"));
    parto(1, 3, D("2023-05-01"));
    sql("INSERT INTO Secado (IDAnimal, Fecha) VALUES (1, '2021-12-01')");
    auto& c = CControlLechero::Compartido();
    // 275 (dried), 395 (next calving), 31 (open): median 275.
    EXPECT_EQ(c.ObtenerDuracionLactanciaVida(1, D("2023-06-01")), 275.0);
    EXPECT_EQ(c.ObtenerDuracionLactanciaVida(1, D("2021-01-01")), 0.0);
}

// Each lifetime median reports a calving read that fails under its own name.
TEST_F(ControlLecheroTest, MedianaDeVidaIlegibleVaAlManejadorConSuNombre)
{
    animal(1, true);
    parto(1, 1, D("2021-03-01"));
    auto& c = CControlLechero::Compartido();
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    for (const bool litros : {false, true}) {
        LecturaRechazada rechazo(conexion(), QStringLiteral("Partos"));
        if (litros)
            c.ObtenerLecheLactanciaVida(1, D("2021-06-01"));
        else
            c.ObtenerDuracionLactanciaVida(1, D("2021-06-01"));
        ASSERT_FALSE(rechazo.informados.isEmpty());
        EXPECT_EQ(rechazo.informados.first(), litros ? QStringLiteral("CCONTROLLECHERO.ObtenerLecheLactanciaVida")
                                                     : QStringLiteral("CCONTROLLECHERO.ObtenerDuracionLactanciaVida"));
    }
}

// A female that left and came back: the old exit, before her calving,
// does not end the lactation that calving opened.
TEST_F(ControlLecheroTest, SalidaAnteriorAlPartoNoTerminaLaLactancia)
{
    animal(1, true);
    sql("UPDATE Animales SET FechaDeSalida = '2020-06-01', MotivoSalida = 1 WHERE IDAnimal = 1");
    parto(1, 1, D("2021-03-01"));
    auto& c = CControlLechero::Compartido();
    EXPECT_EQ(c.ObtenerDuracionLactanciaVida(1, D("2021-04-01")), 31.0);
}

}  // namespace
