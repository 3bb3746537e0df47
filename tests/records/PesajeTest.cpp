/*
 * Exercises how weights and body scores are validated and saved, and the figures worked out from
 * them: nearest weighing, gains, averages of offspring and weight adjusted to an age. Tests put
 * animals, weighings and farm settings into the database through the fixture, call CPesaje, and
 * compare either the stored row or the returned number or text. Several figures depend on a
 * setting, and its absence is tested as a case of its own. The last test also makes reads fail, to
 * check what is answered and what reaches the error log.
 */
#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"

#include "core/DialogService.h"
#include "core/db/SqlFunctions.h"

#include "records/CPesaje.h"
#include "records/CSalidaAnimal.h"

using namespace fincaprueba;

namespace {

using PesajeTest = FincaRegistros;

TEST_F(PesajeTest, ValidarDatosMensajesYLimites)
{
    struct Caso {
        qint32 animal;
        const char* fecha;
        double peso;
        double condicion;
        const char* mensajes;
    };
    // The highest accepted values are 3000 for the weight and 6 for the score, so 3000.5 and 6.25
    // are the first to fail here, while a weight of 0 is already too low.
    const Caso casos[] = {
        {1, "01/01/2022", 3000, 6, ""},
        {1, "01/01/2030", 10, 0, ""},  // a future date passes
        {1, "01/01/2022", 10, -2, ""},  // so does a negative score
        {1, "01/01/2022", 3000.5, 0, "Peso inválido\r\n"},
        {1, "01/01/2022", 0, 0, "Peso inválido\r\n"},
        {1, "01/01/2022", 10, 6.25, "Condición corporal inválida\r\n"},
        {0, "", 10, 0, "Debe ingresar el animal.\r\nDebe ingresar la fecha.\r\n"},
        {1, "31/02/2022", 10, 0, "Debe ingresar una fecha válida.\r\n"},
    };
    for (const Caso& c : casos) {
        CPesaje p;
        p.IDAnimal = c.animal;
        p.Fecha = QString::fromLatin1(c.fecha);
        p.Peso = c.peso;
        p.setCondicion(c.condicion);
        EXPECT_EQ(p.ValidarDatos(), QString::fromUtf8(c.mensajes).isEmpty()) << c.fecha << " " << c.peso;
        // Error gathers every message and does not stop at the first, the animal before the date,
        // each ending in a line break. It is empty when the data pass.
        EXPECT_EQ(p.Error, QString::fromUtf8(c.mensajes));
    }
}

TEST_F(PesajeTest, GuardarElMismoDiaActualizaUnaSolaFila)
{
    animal(1, true);
    CPesaje p;
    p.IDAnimal = 1;
    p.Fecha = "10/03/2022";
    p.Peso = 40;
    ASSERT_TRUE(p.Guardar());
    // A new row saved without a score holds 0, not NULL.
    EXPECT_EQ(uno("SELECT Condicion FROM Pesajes WHERE IDAnimal = 1").toDouble(), 0.0);
    p.Peso = 42;
    p.setCondicion(3.5);
    ASSERT_TRUE(p.Guardar());
    // Animal and day identify a weighing, so the second save rewrites the row with 42 and 3.5.
    EXPECT_EQ(cuenta("Pesajes", "IDAnimal = 1"), 1);
    EXPECT_EQ(uno("SELECT Peso FROM Pesajes WHERE IDAnimal = 1").toDouble(), 42.0);
    EXPECT_EQ(uno("SELECT Condicion FROM Pesajes WHERE IDAnimal = 1").toDouble(), 3.5);
}

// A weight saved without a score keeps the score already on that day.
TEST_F(PesajeTest, GuardarSinCondicionConservaLaPuntuacionDelDia)
{
    animal(1, true);
    pesaje(1, D("2022-03-10"), 40, 3.25);
    CPesaje p;
    p.RegistraPesaje(1, "10/03/2022", 41);
    EXPECT_EQ(uno("SELECT Peso FROM Pesajes WHERE IDAnimal = 1").toDouble(), 41.0);
    EXPECT_EQ(uno("SELECT Condicion FROM Pesajes WHERE IDAnimal = 1").toDouble(), 3.25);

    // The exit weight goes the same way.
    CSalidaAnimal s;
    s.IDAnimal = 1;
    s.Fecha = "10/03/2022";
    s.IDMotivoSalida = 1;
    // Recording an exit with a weight also writes it to the weighings of that day, replacing the
    // 41.
    s.Peso = 39.5;
    ASSERT_TRUE(s.GuardarSalidaPastoreo()) << s.Error.toStdString();
    EXPECT_EQ(uno("SELECT Peso FROM Pesajes WHERE IDAnimal = 1").toDouble(), 39.5);
    EXPECT_EQ(uno("SELECT Condicion FROM Pesajes WHERE IDAnimal = 1").toDouble(), 3.25);
}

TEST_F(PesajeTest, CargadoresYMasCercano)
{
    animal(1, true);
    pesaje(1, D("2022-01-01"), 30);
    pesaje(1, D("2022-03-01"), 35);
    sql("INSERT INTO Pesajes (IDAnimal, Fecha) VALUES (1, '2022-04-01')");
    CPesaje p;
    QDate hoy;
    // The date is filled in by the call: it goes in invalid and comes back as 1 June 2022, which
    // is the day of none of the weighings.
    p.ObtenerUltimoPesaje(1, hoy);
    EXPECT_EQ(hoy, D("2022-06-01"));
    // The April row is chosen as the latest although it has no weight; the 35 of March does not
    // stand in for it.
    EXPECT_EQ(p.Peso, -1.0);  // a null weight loads as -1

    parametro("MargenPesoAjustado", "90");
    sql("DELETE FROM Pesajes");
    pesaje(1, D("2021-10-13"), 20);  // 80 days before
    pesaje(1, D("2022-04-06"), 25);  // 95 days after
    CPesaje cerca;
    cerca.PesoMasCercano(1, D("2022-01-01"));
    // With a margin of 90 days, the weighing 80 days before is in reach and the one 95 days after
    // is not.
    EXPECT_EQ(cerca.Peso, 20.0);
    sql("DELETE FROM Pesajes WHERE Peso = 20");
    // When nothing is in reach the result is still an object that can be read, with IDAnimal 0.
    EXPECT_EQ(CPesaje().ObtenerPesajeMasCercano(1, D("2022-01-01"))->IDAnimal, 0);
    sinParametro("MargenPesoAjustado");
    pesaje(1, D("2022-01-02"), 21);
    // A missing margin does not mean no limit: even a weighing one day away is not found.
    EXPECT_EQ(CPesaje().ObtenerPesajeMasCercano(1, D("2022-01-01"))->IDAnimal, 0);
}

TEST_F(PesajeTest, GananciasEntrePesajes)
{
    animal(1, true, D("2021-01-01"));
    sql("UPDATE Animales SET FechaDestete = '2021-04-01' WHERE IDAnimal = 1");
    pesaje(1, D("2021-01-01"), 4.2);
    pesaje(1, D("2021-04-01"), 28.7);
    CPesaje p;
    // 28.7 at weaning less 4.2 at birth. Asked for 1 March, before the weaning of 1 April, the
    // same figure is 0.
    EXPECT_NEAR(p.ObtenerGananciaPesoNacDestete(1, D("2021-05-01")), 24.5, 1e-9);
    EXPECT_EQ(p.ObtenerGananciaPesoNacDestete(1, D("2021-03-01")), 0.0);
    // The weaning weight is the last one so far, so there is no later weighing to compare and the
    // gain is 0.
    EXPECT_EQ(p.ObtenerGananciaPesoDesteteUltimo(1, D("2021-05-01")), 0.0);
    sql("UPDATE Pesajes SET Peso = 31 WHERE Fecha = '2021-04-01'");
    pesaje(1, D("2021-05-01"), 29);
    // 29 less 31: a loss comes out negative and is not cut off at 0.
    EXPECT_EQ(p.ObtenerGananciaPesoDesteteUltimo(1, D("2021-06-01")), -2.0);
}

TEST_F(PesajeTest, PromedioDeCriasYPesoAjustado)
{
    animal(1, true);
    for (int i = 0; i < 3; ++i) {
        animal(100 + i, true, D("2021-01-01"));
        sql("UPDATE Animales SET IDMadre = 1, FechaDestete = '2021-04-01' WHERE IDAnimal = ?", {100 + i});
    }
    pesaje(100, D("2021-04-01"), 23.0);
    pesaje(101, D("2021-04-01"), 23.5);
    pesaje(102, D("2021-04-01"), 23.868);
    pesaje(102, D("2021-04-02"), 99);  // not on its weaning day
    CPesaje p;
    // (23 + 23.5 + 23.868) / 3 is 23.456, rounded to two decimals. The 99 of the following day
    // would have raised it far above that.
    EXPECT_DOUBLE_EQ(p.ObtenerPesoPromedioCriasDestete(1, D("2021-05-01")), 23.46);
    EXPECT_EQ(p.ObtenerPesoPromedioCriasDestete(1, D("2021-04-01")), 0.0);  // strictly before

    parametro("MargenPesoAjustado", "90");
    parametro("PesoNacimientoHembras", "3.5");
    animal(5, true, D("2020-01-01"));
    // From 1 January to 25 April 2020, a leap year, are 115 days, within the 90-day margin around
    // the target of 120.
    pesaje(5, D("2020-04-25"), 30);
    EXPECT_DOUBLE_EQ(p.ObtenerPesoAjustadoADias(5, D("2020-06-01"), 120), 31.13);
    // Asked one day before the weighing, the figure is 0: later weighings do not count.
    EXPECT_EQ(p.ObtenerPesoAjustadoADias(5, D("2020-04-24"), 120), 0.0);

    // A candidate on the birth day itself gives 0, not a division by zero.
    animal(6, true, D("2020-01-01"));
    pesaje(6, D("2020-01-01"), 3);
    EXPECT_EQ(p.ObtenerPesoAjustadoADias(6, D("2020-06-01"), 60), 0.0);
}

TEST_F(PesajeTest, GananciaPesoAcumulada)
{
    parametro("DiasPrimerPeso", "7");
    parametro("PDefectoMachos", "4");
    animal(1, false, D("2021-01-01"));
    pesaje(1, D("2021-01-03"), 4);
    pesaje(1, D("2021-04-11"), 33.4);
    CPesaje p;
    // The weighing of 3 January falls within the first 7 days and serves as the starting weight:
    // (33.4 - 4) / 98 days is 0.3.
    EXPECT_EQ(p.GananciaPesoAcumulada(1, {}), "0.300");

    animal(2, false, D("2021-01-01"));
    pesaje(2, D("2021-01-31"), 10);
    pesaje(2, D("2021-04-11"), 34);
    // The first weighing is 30 days after birth, too late to be the start, so the default of 4 on
    // the birth day takes its place: (34 - 4) / 100 days is 0.3. Starting from the 10 would give
    // 0.343.
    EXPECT_EQ(p.GananciaPesoAcumulada(2, {}), "0.300");

    animal(3, false, D("2021-01-01"));
    pesaje(3, D("2021-01-01"), 4);
    EXPECT_EQ(p.GananciaPesoAcumulada(3, {}), "-");
    animal(4, false, D("2021-01-01"));
    EXPECT_EQ(p.GananciaPesoAcumulada(4, {}), "-");
    // A loss that rounds to nothing reads "0.000", as the pattern writes it.
    animal(8, false, D("2021-01-01"));
    pesaje(8, D("2021-01-03"), 4);
    pesaje(8, D("2021-04-11"), 3.98);
    EXPECT_EQ(p.GananciaPesoAcumulada(8, {}), db::formatNumber((3.98 - 4) / 98, u"0.000"));
    // -0.02 over 98 days is about -0.0002, and no minus sign may survive the rounding.
    EXPECT_EQ(p.GananciaPesoAcumulada(8, {}), "0.000");
    // The only weighing within the first days gives "-", not a division by zero.
    animal(7, false, D("2021-01-01"));
    pesaje(7, D("2021-01-03"), 4);
    EXPECT_EQ(p.GananciaPesoAcumulada(7, {}), "-");

    // A weighing read that fails goes to the handler and answers empty text.
    {
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        LecturaRechazada rechazo(conexion(), QStringLiteral("Pesajes"));
        // Empty text stands for a failed read, while "-" means that the read worked and there is
        // no figure to give.
        EXPECT_EQ(p.GananciaPesoAcumulada(1, {}), QString());
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("CPesaje.GananciaPesoAcumulada")});
    }

    // Past the animal's row every read is step 5 of the figure; a setting
    // read by another member reports under that member's own name.
    {
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        // The log is emptied first because the check at the end compares its whole content.
        sql(QStringLiteral("DELETE FROM RegistroErrores"));
        {
            // Each rejection sits in its own block, so it ends before the next call begins.
            LecturaRechazada rechazo(conexion(), QStringLiteral("ParametrosVarios"));
            EXPECT_EQ(p.GananciaPesoAcumulada(1, {}), QString());
        }
        {
            LecturaRechazada rechazo(conexion(), QStringLiteral("ParametrosVarios"));
            EXPECT_EQ(p.ObtenerPesoAjustadoADias(1, D("2021-12-31"), 120), 0.0);
        }
        {
            LecturaRechazada rechazo(conexion(), QStringLiteral("ParametrosVarios"));
            EXPECT_FALSE(p.PesoMasCercano(1, D("2021-04-11")));
        }
        // The inner query sorts by rowid so that the entries are joined in the order they were
        // logged, each as procedure/object/step.
        EXPECT_EQ(uno("SELECT group_concat(Procedimiento || '/' || Objeto || '/' || Paso) FROM "
                      "(SELECT * FROM RegistroErrores ORDER BY rowid)")
                      .toString(),
                  "GananciaPesoAcumulada/CPesaje/5,ObtenerPesoAjustadoADias/CPesaje/1,PesoMasCercano/CPesaje/1");
    }

    // Without the first-weighing setting there is no figure at all.
    sql(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'DiasPrimerPeso'"));
    // These two animals gave 0.300 above with the same weighings. Here the setting's row is gone
    // but its table can be read, so the answer is "-" and not empty text.
    EXPECT_EQ(p.GananciaPesoAcumulada(1, {}), "-");
    EXPECT_EQ(p.GananciaPesoAcumulada(2, {}), "-");
}

}  // namespace
