/*
 * Checks the calving record: finding a calving by date or calf, saving it, and deriving figures
 * from calvings, abortions, dry-offs, exits and palpations. Each test starts with animal 10 and
 * its two calvings, of 2019-04-10 and 2020-05-02, and adds what it needs. Look-ups that find
 * nothing give number 0 or registro::FechaCero() instead of an error, so callers have to test for
 * those values. Whether a limit day itself counts differs between the functions, and the tests pin
 * this down.
 */
#include "support/FincaPrueba.h"

#include "records/CParto.h"

using namespace fincaprueba;

namespace {

class PartoTest : public FincaRegistros {
protected:
    void SetUp() override
    {
        // The base class prepares the farm that animal() and parto() write to, so it must run
        // first.
        FincaRegistros::SetUp();
        animal(10, true);
        parto(10, 1, D("2019-04-10"));
        parto(10, 2, D("2020-05-02"));
    }
};

TEST_F(PartoTest, BuscarUltimoPartoTomaElNumeroMasAltoHastaLaFecha)
{
    struct Caso {
        const char* fecha;
        qint32 numero;
    };
    // The limit day counts: on 2020-05-02 the calving of that day is already found. Before the
    // first calving the number is 0.
    for (const Caso& c : {Caso{"2020-01-01", 1}, Caso{"2020-05-02", 2}, Caso{"2019-01-01", 0}}) {
        CParto p;
        p.BuscarUltimoParto(10, D(c.fecha));
        EXPECT_EQ(p.NumParto(), c.numero) << c.fecha;
    }
    // The number decides, not the date.
    parto(10, 3, D("2018-01-01"));
    CParto p;
    // Number 2 falls after the limit. Of the two left, number 3 from 2018 wins over number 1 from
    // 2019.
    p.BuscarUltimoParto(10, D("2020-01-01"));
    EXPECT_EQ(p.NumParto(), 3);
}

TEST_F(PartoTest, FechasDePartoPorDireccion)
{
    auto& p = CParto::Compartido();
    // The date may be given day first or year first.
    EXPECT_EQ(p.ObtenerFechaUltimoParto(10, "01/01/2020"), D("2019-04-10"));
    EXPECT_EQ(p.ObtenerFechaPartoSiguiente(10, "2020-01-01"), D("2020-05-02"));
    // Both directions include the given day, so 2020-05-02 is its own last and its own next
    // calving.
    EXPECT_EQ(p.ObtenerFechaUltimoParto(10, "2020-05-02"), D("2020-05-02"));
    EXPECT_EQ(p.ObtenerFechaPartoSiguiente(10, "2020-05-02"), D("2020-05-02"));
    EXPECT_EQ(p.ObtenerFechaUltimoParto(10, "2019-01-01"), registro::FechaCero());
    // This variant is strict: it skips a calving on the given day, and after the last one it
    // returns the zero date.
    EXPECT_EQ(p.ObtenerFechaPartoPosteriorA(10, "2019-04-10"), D("2020-05-02"));
    EXPECT_EQ(p.ObtenerFechaPartoPosteriorA(10, "2020-05-02"), registro::FechaCero());
    EXPECT_EQ(p.ObtenerFechaPartoProyectado(10, "2019-01-01"), D("2020-05-02"));
}

TEST_F(PartoTest, CargaNulosComoMenosUnoYPesosAlPar)
{
    sql("UPDATE Partos SET IDCria = 55, Peso = 2.5, IDCria2 = 56, PesoCria2 = 3.5, IDCria3 = NULL WHERE IDAnimal = 10 AND IDParto = 2");
    CParto p;
    // The calving is found through its second calf, 56, not through its number.
    p.Init(10, 56);
    EXPECT_EQ(p.NumParto(), 2);
    // Halves round to the even neighbour when loaded: 2.5 becomes 2 and 3.5 becomes 4.
    EXPECT_EQ(p.PesoCria[0], 2);
    EXPECT_EQ(p.PesoCria[1], 4);
    // A NULL calf loads as -1, which keeps it apart from a stored 0.
    EXPECT_EQ(p.IDCria[2], -1);
    EXPECT_TRUE(p.GuidParto.startsWith(u'{'));

    CParto nada;
    nada.Init(10, 999);
    EXPECT_EQ(nada.IDAnimal, 0);
    EXPECT_EQ(nada.FechaComoFecha(), registro::FechaCero());
}

TEST_F(PartoTest, GuardarInsertaYLuegoActualizaSinTocarCreadoNiGuid)
{
    CParto p;
    p.IDAnimal = 10;
    p.setNumParto(3);
    p.setFecha(D("2021-06-01"));
    p.IDCria[0] = 77;
    p.SexoCria[0] = true;
    p.PesoCria[0] = 4;
    ASSERT_TRUE(p.Guardar()) << p.Error.toStdString();
    // GUID and creation time are read before the second save, so that the update can be shown to
    // keep them.
    const QVariant guid = uno("SELECT GuidParto FROM Partos WHERE IDAnimal = 10 AND IDParto = 3");
    const QVariant creado = uno("SELECT Creado FROM Partos WHERE IDAnimal = 10 AND IDParto = 3");
    // A first control date left empty is stored as NULL, not as empty text.
    EXPECT_TRUE(uno("SELECT FechaPrimerControl FROM Partos WHERE IDAnimal = 10 AND IDParto = 3").isNull());
    EXPECT_TRUE(uno("SELECT Sexo FROM Partos WHERE IDAnimal = 10 AND IDParto = 3").toBool());

    // Moving the clock lets Modificado show the time of the update while Creado must keep the
    // earlier one.
    Reloj::Fijar(QDateTime(QDate(2022, 6, 2), QTime(9, 0)));
    p.PesoCria[0] = 5;
    p.FechaPrimerControl = "15/06/2021";
    ASSERT_TRUE(p.Guardar());
    EXPECT_EQ(cuenta("Partos", "IDAnimal = 10 AND IDParto = 3"), 1);
    EXPECT_EQ(uno("SELECT GuidParto FROM Partos WHERE IDAnimal = 10 AND IDParto = 3"), guid);
    EXPECT_EQ(uno("SELECT Creado FROM Partos WHERE IDAnimal = 10 AND IDParto = 3"), creado);
    EXPECT_EQ(uno("SELECT Peso FROM Partos WHERE IDAnimal = 10 AND IDParto = 3").toDouble(), 5.0);
    EXPECT_EQ(uno("SELECT FechaPrimerControl FROM Partos WHERE IDAnimal = 10 AND IDParto = 3").toDate(), D("2021-06-15"));
    EXPECT_EQ(uno("SELECT Modificado FROM Partos WHERE IDAnimal = 10 AND IDParto = 3").toDateTime(), QDateTime(QDate(2022, 6, 2), QTime(9, 0)));
}

// An empty or impossible date is refused before anything is written.
TEST_F(PartoTest, GuardarRehusaFechaVaciaOInvalida)
{
    for (const char* fecha : {"", "31/02/2021", "no es fecha"}) {
        CParto p;
        p.IDAnimal = 10;
        p.setNumParto(4);
        // The text is set directly, because setFecha is given a date value and 31 February cannot
        // exist as one.
        p.sFecha = QString::fromLatin1(fecha);
        EXPECT_FALSE(p.Guardar()) << fecha;
        EXPECT_FALSE(p.Error.isEmpty());
        EXPECT_EQ(cuenta("Partos", "IDAnimal = 10 AND IDParto = 4"), 0) << fecha;
    }
}

TEST_F(PartoTest, AbortosHastaLaFecha)
{
    sql("INSERT INTO Abortos (IDAnimal, Fecha) VALUES (10, '2018-03-01'), (10, '2020-06-01')");
    // The limit day counts here too: by the end of 2019 there is one abortion, and on 2020-06-01
    // the one of that day makes two.
    EXPECT_EQ(CParto::Compartido().ObtenerCantidadAbortosVida(10, D("2019-12-31")), 1);
    EXPECT_EQ(CParto::Compartido().ObtenerCantidadAbortosVida(10, D("2020-06-01")), 2);
}

TEST_F(PartoTest, DatoRepresentativoConSecadoYSalida)
{
    animal(20, true);
    parto(20, 1, D("2020-01-10"));
    parto(20, 2, D("2021-01-05"));
    // One dry-off falls between the two calvings and the other after the second, so each calving
    // must get its own and not simply the latest.
    sql("INSERT INTO Secado (IDAnimal, Fecha) VALUES (20, '2020-10-01'), (20, '2021-05-20')");
    auto& p = CParto::Compartido();
    auto d = p.ObtenerDatosRepresentativosParto(20, D("2020-01-10"), D("2021-06-01"));
    EXPECT_EQ(d.idParto, 1);
    EXPECT_EQ(d.Fecha, D("2020-01-10"));
    EXPECT_EQ(d.FechaProximoParto, D("2021-01-05"));
    EXPECT_EQ(d.Secado, D("2020-10-01"));
    d = p.ObtenerDatosRepresentativosParto(20, D("2021-01-05"), D("2021-06-01"));
    // No calving follows the second one, so the next date is the zero date.
    EXPECT_EQ(d.FechaProximoParto, registro::FechaCero());
    EXPECT_EQ(d.Secado, D("2021-05-20"));

    sql("UPDATE Animales SET FechaDeSalida = '2020-07-01', MotivoSalida = 1 WHERE IDAnimal = 20");
    EXPECT_EQ(p.ObtenerDatosRepresentativosParto(20, D("2020-01-10"), D("2020-08-01")).FechaSalida, D("2020-07-01"));
    // An exit is reported when it lies before the closing date. With both on 2020-07-01 the result
    // is the zero date.
    EXPECT_EQ(p.ObtenerDatosRepresentativosParto(20, D("2020-01-10"), D("2020-07-01")).FechaSalida, registro::FechaCero());
}

TEST_F(PartoTest, DiasAbiertosYALaConcepcion)
{
    animal(30, true);
    parto(30, 1, D("2020-01-10"));
    animal(31, false);
    auto& p = CParto::Compartido();
    // An animal created without a calving and one that does not exist both give 0.
    EXPECT_EQ(p.ObtenerDiasAbiertos(31, D("2020-02-09")), 0);
    EXPECT_EQ(p.ObtenerDiasAbiertos(999, D("2020-02-09")), 0);
    // From 10 January to 9 February are 30 days. With no pregnancy recorded, the open days run up
    // to the given date, while the days to conception stay 0.
    EXPECT_EQ(p.ObtenerDiasAbiertos(30, D("2020-02-09")), 30);
    EXPECT_EQ(p.ObtenerDiasALaConcepcion(30, D("2020-02-09")), 0);
    palpacion(30, D("2020-04-19"), 30);  // conception 2020-03-20
    // Open days stop at conception: from 10 January to 20 March 2020, a leap year, are 21 + 29 +
    // 20 = 70. Counting on to 1 June would give 143.
    EXPECT_EQ(p.ObtenerDiasAbiertos(30, D("2020-06-01")), 70);
    EXPECT_EQ(p.ObtenerDiasALaConcepcion(30, D("2020-06-01")), 70);

    // A maiden female fit for service from 2020-05-01.
    parametro("EdadAptaNovillas", "12");
    // Born on 2019-05-01 and fit at 12 months, she starts counting on 2020-05-01. On 1 April she
    // is too young and gives 0; on 1 June 31 days have passed.
    animal(32, true, D("2019-05-01"));
    EXPECT_EQ(p.ObtenerDiasAbiertos(32, D("2020-04-01")), 0);
    EXPECT_EQ(p.ObtenerDiasAbiertos(32, D("2020-06-01")), 31);
}

}  // namespace
