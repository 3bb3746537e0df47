/*
 * Exercises an animal's reproduction records: pregnancy checks, heats and services, dry-offs, and
 * the state derived from them. The tests lay down a dated history with the fixture's helpers and
 * settings, fill a record's public fields and call its validation, saving or look-ups. Validation
 * complaints come back as text and are compared whole, so wording, order and line ends count.
 * Dates enter the records as dd/MM/yyyy text but stand in the SQL as ISO text. A setting stays in
 * force for the rest of its test, so later steps depend on the last value written.
 */
#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"

#include "core/DialogService.h"
#include "records/CParto.h"

#include "records/CCalorServicio.h"
#include "records/CPalpacion.h"
#include "records/CSecado.h"
#include "records/basReproduccion.h"

using namespace fincaprueba;

namespace {

using ReproduccionTest = FincaRegistros;

TEST_F(ReproduccionTest, PalpacionValidacionYPerdidas)
{
    parametro("DiasGestacion", "150");
    animal(1, true);
    palpacion(1, D("2022-01-01"), 60);
    struct Caso {
        const char* fecha;  // empty check after a 60-day pregnant one
        // In both settings "-1" turns automatic recording on and silences the message, while "0",
        // an empty text and "abc" count as off.
        const char* reabsorcion;
        const char* aborto;
        // A short key for the expected text: "r" and "a" pick one of the two messages, and an
        // empty string means no complaint.
        const char* mensaje;
    };
    const QString reab = QStringLiteral("No se pudo ingresar el dato, pues parece haber una reabsorción embrionaria.\r\n");
    const QString abor = QStringLiteral("Es posible que el animal haya abortado. Verificar.\r\n");
    // With 60 days on 1 January she would be at 90 on 31 January, at 120 on 2 March and at 160 on
    // 11 April. An empty check at 90 points to a reabsorption and one at 120 to an abortion. At
    // 160 the 150-day term has passed, so nothing is said.
    const Caso casos[] = {
        {"31/01/2022", "0", "0", "r"},  {"31/01/2022", "-1", "0", ""},  {"31/01/2022", "abc", "0", "r"},
        {"02/03/2022", "0", "", "a"},   {"02/03/2022", "0", "-1", ""},  {"11/04/2022", "0", "0", ""},
    };
    for (const Caso& c : casos) {
        parametro("RegistrarReabsorcionAutomatico", QString::fromLatin1(c.reabsorcion));
        parametro("RegistrarAbortoAutomatico", QString::fromLatin1(c.aborto));
        CPalpacion p;
        p.IDAnimal = 1;
        p.Fecha = QString::fromLatin1(c.fecha);
        const QString esperado = QString::fromLatin1(c.mensaje) == "r" ? reab : QString::fromLatin1(c.mensaje) == "a" ? abor : QString();
        EXPECT_EQ(p.ValidarPalpacion(false), esperado) << c.fecha << " " << c.reabsorcion << " " << c.aborto;
    }
    CPalpacion mala;
    mala.Fecha = "mañana";
    // Complaints accumulate in a fixed order, the animal before the date, instead of stopping at
    // the first.
    EXPECT_EQ(mala.ValidarPalpacion(false), "Debe seleccionar un animal válido.\r\nEl valor capturado no es una fecha.\r\n");
    mala.IDAnimal = 1;
    // Refused as later than today, so the test clock has to stand before 2 June 2022.
    mala.Fecha = "02/06/2022";
    mala.DiasGestacion = -1;
    EXPECT_EQ(mala.ValidarDatos(), "La fecha no puede ser mayor a hoy\r\nLos Días de Gestación no pueden ser negativos.\r\n");
}

TEST_F(ReproduccionTest, PalpacionGuardarCalculaFechaEsperadaYDuplicados)
{
    parametro("DiasGestacion", "150");
    animal(1, true);
    CPalpacion p;
    p.IDAnimal = 1;
    p.Fecha = "10/04/2022";
    // 150 - 30 leaves 120 days, and 120 days after 10 April is 8 August.
    p.DiasGestacion = 30;
    p.EstimarPorPalpacion = true;
    // The quotes would end a SQL literal early, so the save succeeds only if the text is bound or
    // escaped.
    p.Tratamiento = "Vitamina 'A'";
    ASSERT_TRUE(p.Guardar(false)) << p.Error.toStdString();
    EXPECT_EQ(uno("SELECT FechaPartoEsperado FROM Palpaciones").toDate(), D("2022-08-08"));
    EXPECT_TRUE(uno("SELECT EstimarPorPalpacion FROM Palpaciones").toBool());
    // The length's part of a day stays within the expected day.
    for (const auto& [largo, esperado] : {std::pair{"150,5", "2022-08-08"}, {"150,9", "2022-08-08"}, {"149,5", "2022-08-07"}}) {
        // The setting is written with a decimal comma. 150,9 - 30 = 120,9 days still falls on 8
        // August, while 149,5 - 30 = 119,5 falls on the 7th.
        parametro("DiasGestacion", largo);
        EXPECT_EQ(p.ObtenerFechaPartoEsperado(),
                  QLocale(QLocale::Spanish, QLocale::Spain).toString(D(esperado), QStringLiteral("yyyy-MMM-dd")))
            << largo;
    }
    // Undoes the loop's last value, 149,5, before saving again.
    parametro("DiasGestacion", "150");
    // Guardar(false) adds a row, so a second call on the same date is a duplicate. Guardar(true)
    // rewrites the stored row, which is why the count below stays at 1.
    EXPECT_FALSE(p.Guardar(false));
    EXPECT_EQ(p.Error, "Ya existe una palpación en la misma fecha.\r\n");
    p.DiasGestacion = 31;
    EXPECT_TRUE(p.Guardar(true));
    EXPECT_EQ(cuenta("Palpaciones"), 1);
    // 31 days before 10 April is 10 March. By 10 May another 30 days have passed, which gives the
    // 61 below.
    EXPECT_EQ(p.ObtenerFechaConcepcionPorUltimaPalpacionFecha(1, D("2022-05-01")), D("2022-03-10"));
    EXPECT_EQ(p.ObtenerDiasGestacionPorUltimaPalpacionFecha(1, "10/05/2022"), 61);
    // A calving after the check hides it.
    parto(1, 1, D("2022-04-20"));
    EXPECT_EQ(p.ObtenerDiasGestacionPorUltimaPalpacionFecha(1, "10/05/2022"), 0);
}

TEST_F(ReproduccionTest, ServicioValidacion)
{
    animal(1, true);
    CCalorServicio s(conexion());
    s.IDAnimal = 1;
    EXPECT_EQ(s.ValidarServicio(false), "Debe capturar la fecha del servicio.\r\nDebe seleccionar el tipo de servicio.\r\n");
    s.Fecha = "01/03/2021";
    s.EsEstacional = true;
    s.FechaFinPeriodoMonta = "28/02/2021";
    s.IDTipoServicio = 4;  // needs no sire
    EXPECT_EQ(s.ValidarDatos(), "La fecha de inicio de monta no puede ser mayor a la fecha de fin de monta.\r\n");
    // A mating period may begin and end on the same day.
    s.FechaFinPeriodoMonta = "01/03/2021";
    EXPECT_EQ(s.ValidarDatos(), "");
    s.IDTipoServicio = 1;
    EXPECT_EQ(s.ValidarDatos(), "Debe seleccionar el reproductor del servicio.\r\n");
    s.IDToro = 5;
    // Stored only now because it shares the record's date: added earlier, it would put the
    // duplicate complaint into the checks above.
    servicio(1, D("2021-03-01"));
    EXPECT_EQ(s.ValidarDatos(), "Ya existe un servicio registrado en esta fecha.\r\n");

    // Blanks are a text that is no date, not a missing one.
    CCalorServicio blancos(conexion());
    blancos.IDAnimal = 1;
    blancos.IDTipoServicio = 4;
    blancos.Fecha = "  ";
    EXPECT_EQ(blancos.ValidarDatos(), "Fecha de servicio inválida.\r\n");
    blancos.Fecha = "05/03/2021";
    blancos.EsEstacional = true;
    blancos.FechaFinPeriodoMonta = " ";
    EXPECT_EQ(blancos.ValidarDatos(), "Fecha de finalización de período de monta inválida.\r\n");
}

TEST_F(ReproduccionTest, ServicioHembraVaciaAvisosPorDias)
{
    struct Caso {
        int dias;
        const char* ajuste;
        const char* mensaje;
    };
    // Fewer than 18 days warns of a short interval and more than 70 of a reabsorption, so 17 and
    // 71 warn and 18 passes. The second warning is dropped when the setting is -1. It has an upper
    // limit too, since 100 days with the setting off gives no message.
    const Caso casos[] = {
        {17, "0", "Han trascurrido MENOS de 18 días desde el último servicio.\r\n"},
        {18, "0", ""},
        {71, "", "Han trascurrido MAS de 70 días desde el último servicio. Debería registrar una reabsorción embrionaria.\r\n"},
        {71, "-1", ""},
        {100, "0", ""},
    };
    qint32 id = 1;
    for (const Caso& c : casos) {
        parametro("RegistrarReabsorcionAutomatico", QString::fromLatin1(c.ajuste));
        // A new animal for each case keeps the previous case's service out of the interval.
        animal(id, true);
        servicio(id, D("2021-01-01"));
        CCalorServicio s(conexion());
        s.IDAnimal = id;
        s.Fecha = registro::TextoFecha(D("2021-01-01").addDays(c.dias));
        s.IDTipoServicio = 1;
        s.IDToro = 9;
        EXPECT_EQ(s.ValidarServicio(false), QString::fromUtf8(c.mensaje)) << c.dias << " " << c.ajuste;
        ++id;
    }
}

TEST_F(ReproduccionTest, ServicioGuardarRegistrosAutomaticos)
{
    // With both settings at -1, saving a service also records the loss it implies instead of
    // stopping at a warning.
    parametro("RegistrarReabsorcionAutomatico", "-1");
    parametro("RegistrarAbortoAutomatico", "-1");
    parametro("DiasGestacion", "150");
    // Pregnant 60 days, previous service 50 days before: abortion check (sum 110).
    animal(1, true);
    servicio(1, D("2022-01-01"));
    palpacion(1, D("2022-02-01"), 60);
    CCalorServicio s(conexion());
    s.IDAnimal = 1;
    s.Fecha = "20/02/2022";
    s.EsServicio = true;
    s.IDTipoServicio = 1;
    s.IDToro = 9;
    ASSERT_TRUE(s.Guardar(false, true)) << s.Error.toStdString();
    EXPECT_TRUE(s.GuidCalorServicio.startsWith(u'{'));
    // The added check carries the new service's date and zero gestation days, so from that day her
    // latest check is an empty one.
    EXPECT_EQ(cuenta("Palpaciones", "IDAnimal = 1 AND Fecha = '2022-02-20' AND IDHallazgoUtero = 44 AND DiasGestacion = 0"), 1);

    // Pregnant 30 days, previous service 45 days before: reabsorption (sum 75).
    animal(2, true);
    servicio(2, D("2022-01-01"));
    palpacion(2, D("2022-02-01"), 30);
    CCalorServicio r(conexion());
    r.IDAnimal = 2;
    r.Fecha = "15/02/2022";
    r.EsServicio = true;
    r.IDTipoServicio = 1;
    r.IDToro = 9;
    ASSERT_TRUE(r.Guardar(false, true));
    // Here the loss goes to Curativa and not to Palpaciones: the sum of days decides which table
    // gets the row.
    EXPECT_EQ(cuenta("Curativa", "IDAnimal = 2 AND IDDiagnostico = 23 AND Tratamiento = '+'"), 1);

    // Open female whose previous service was a transfer: her transfers go, with tombstones.
    animal(3, true);
    servicio(3, D("2022-01-01"), true, true);
    // One transfer shares the previous service's date and the other is months older. Both must go,
    // so the delete goes by animal and not by date.
    sql("INSERT INTO TransferenciaEmbriones (IDAnimal, Fecha) VALUES (3, '2022-01-01'), (3, '2021-06-01')");
    CCalorServicio t(conexion());
    t.IDAnimal = 3;
    t.Fecha = "01/02/2022";
    t.EsServicio = true;
    t.IDTipoServicio = 1;
    t.IDToro = 9;
    ASSERT_TRUE(t.Guardar(false, true));
    EXPECT_EQ(cuenta("TransferenciaEmbriones", "IDAnimal = 3"), 0);
    EXPECT_EQ(cuenta("RegistroEliminado", "NombreTabla = 'TransferenciaEmbriones'"), 2);

    // A stale complaint keeps refusing without the check.
    CCalorServicio mal(conexion());
    mal.Error = "x";
    EXPECT_FALSE(mal.Guardar(false, false));
}

// The tombstone is written first, in the same transaction as the delete.
TEST_F(ReproduccionTest, EliminarDesdeGuidEscribeLapidaYBorra)
{
    animal(1, true);
    servicio(1, D("2022-01-01"));
    // Needs no filter while the table holds a single row. The same holds for g2 below, because
    // this service is deleted by then.
    const QString guid = uno("SELECT GuidCalorServicio FROM CaloresServicios").toString();
    CCalorServicio s(conexion());
    // A GUID that matches no row counts as success and leaves no tombstone.
    EXPECT_TRUE(s.EliminarDesdeGuid("{00000000-0000-4000-8000-000000000000}"));
    EXPECT_EQ(cuenta("RegistroEliminado"), 0);
    EXPECT_TRUE(s.EliminarDesdeGuid(guid));
    EXPECT_EQ(cuenta("CaloresServicios"), 0);
    EXPECT_EQ(cuenta("RegistroEliminado", "NombreTabla = 'CaloresServicios' AND GuidRegistro = ?", {guid}), 1);

    // A refused delete leaves neither the row gone nor a stray tombstone.
    servicio(1, D("2022-02-01"));
    const QString g2 = uno("SELECT GuidCalorServicio FROM CaloresServicios").toString();
    // The trigger lets the tombstone through and aborts the delete that follows, so the first
    // write has to be rolled back with it.
    sql("CREATE TEMP TRIGGER nobor BEFORE DELETE ON CaloresServicios BEGIN SELECT RAISE(ABORT, 'no'); END");
    EXPECT_FALSE(s.EliminarDesdeGuid(g2));
    EXPECT_EQ(s.Error, "Error a eliminar el servicio");
    EXPECT_EQ(cuenta("CaloresServicios"), 1);
    EXPECT_EQ(cuenta("RegistroEliminado", "GuidRegistro = ?", {g2}), 0);
}

TEST_F(ReproduccionTest, ConsultasDeServicio)
{
    animal(1, true);
    parto(1, 1, D("2021-01-10"));
    // The look-up takes services after the last calving and before the given day. Asked for 15
    // April it gives 1 March. Asked for 1 March it finds nothing, since the 10 January service
    // shares the calving's day and the December one precedes it.
    for (const char* f : {"2020-12-01", "2021-01-10", "2021-03-01", "2021-04-15"})
        servicio(1, D(f));
    CCalorServicio s(conexion());
    s.ObtenerUltimoServicio(1, "15/04/2021");
    EXPECT_EQ(s.Fecha, "01/03/2021");
    CCalorServicio nada(conexion());
    nada.ObtenerUltimoServicio(1, "01/03/2021");
    // A look-up without a result leaves a fresh record at its initial values, so IDAnimal 0 is the
    // sign that nothing was found.
    EXPECT_EQ(nada.IDAnimal, 0);

    animal(2, false);
    // -1 marks an animal that is not female, while the 0 further down means no service since the
    // latest calving.
    EXPECT_EQ(s.DiasUltimoServicio(2, D("2021-03-31")), -1);
    animal(3, true);
    servicio(3, D("2021-03-01"));
    EXPECT_EQ(s.DiasUltimoServicio(3, D("2021-03-31")), 30);
    // A calving on the service's own day does not hide that service here, unlike in
    // ObtenerUltimoServicio above. The calving of 15 March does hide it.
    parto(3, 1, D("2021-03-01"));
    EXPECT_EQ(s.DiasUltimoServicio(3, D("2021-03-31")), 30);
    parto(3, 2, D("2021-03-15"));
    EXPECT_EQ(s.DiasUltimoServicio(3, D("2021-03-31")), 0);
    // Only -1 is a female: a stored 1 counts as a male.
    animal(5, true);
    servicio(5, D("2021-03-01"));
    sql("UPDATE Animales SET Sexo = 1 WHERE IDAnimal = 5");
    EXPECT_EQ(s.DiasUltimoServicio(5, D("2021-03-31")), -1);

    parametro("DiasGestacion", "150");
    animal(4, true);
    // The window reaches 15 days to either side of the conception, here 16 January to 15 February,
    // so this service misses it by one day.
    servicio(4, D("2021-02-16"));
    servicio(4, D("2021-02-10"));
    CCalorServicio c(conexion());
    c.ObtenerServicioDeConcepcion(4, "30/06/2021");  // conception 2021-01-31
    EXPECT_EQ(c.Fecha, "10/02/2021");

    // A length with a part of a day puts the conception within the day
    // before: 150.4 days before 30 June is 30 January, its window from 15
    // January to 14 February.
    parametro("DiasGestacion", "150,4");
    animal(6, true);
    // With a whole 150 days the window would open on 16 January and leave this service out; the
    // part of a day lets it in.
    servicio(6, D("2021-01-15"));
    CCalorServicio enero(conexion());
    enero.ObtenerServicioDeConcepcion(6, "30/06/2021");
    EXPECT_EQ(enero.Fecha, "15/01/2021");
    animal(7, true);
    // One day past the end of the window, though a whole 150 days would have included it.
    servicio(7, D("2021-02-15"));
    CCalorServicio febrero(conexion());
    febrero.ObtenerServicioDeConcepcion(7, "30/06/2021");
    EXPECT_EQ(febrero.IDAnimal, 0);
}

// A read made through another record's member fails under that member's
// own trap; a member's own reads under its own name.
TEST_F(ReproduccionTest, CadaLecturaFallaBajoElMiembroQueLaHace)
{
    animal(1, true);
    parto(1, 1, D("2021-01-10"));
    servicio(1, D("2021-03-01"));
    palpacion(1, D("2021-04-15"), 45);
    // Declared before the installer that takes its address, so that it is destroyed after it.
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    struct Caso {
        const char* tabla;
        // Runs while the table is refused. Each lambda builds its own record, so no fields carry
        // over between cases.
        std::function<void()> leer;
        // The member named in the report, which may belong to another class than the one called:
        // CPalpacion's ObtenerDiasGestacion fails here under CCalorServicio's name.
        const char* informado;
    };
    const Caso casos[] = {
        {"Partos", [&] { CCalorServicio(conexion()).ObtenerUltimoServicio(1, "01/05/2021"); }, "CParto.BuscarUltimoParto"},
        {"CaloresServicios", [&] { CCalorServicio(conexion()).ObtenerUltimoServicio(1, "01/05/2021"); },
         "CCalorServicio.ObtenerUltimoServicio"},
        {"CaloresServicios",
         [&] {
             CPalpacion p(conexion());
             p.IDAnimal = 1;
             p.Fecha = "01/05/2021";
             // A failed read yields a neutral value, 0 here and FechaCero for the projected
             // calving, and no exception reaches the caller.
             EXPECT_EQ(p.ObtenerDiasGestacion(), 0);
         },
         "CCalorServicio.ObtenerUltimoServicio"},
        {"Palpaciones", [&] { EXPECT_EQ(CParto(conexion()).ObtenerFechaPartoProyectado(1, "01/05/2021"), registro::FechaCero()); },
         "CPALPACIONES.BuscarPalpacionEntreFechas"},
        {"Palpaciones", [&] { CParto(conexion()).ObtenerDiasALaConcepcion(1, D("2021-05-01")); }, "CParto.ObtenerDiasALaConcepcion"},
        {"Partos",
         [&] {
             CPalpacion p(conexion());
             p.IDAnimal = 1;
             p.Fecha = "01/05/2021";
             p.DiasGestacion = 30;
             // Validation must not pass when the calvings cannot be read, so the failed read has
             // to leave a complaint.
             EXPECT_FALSE(p.ValidarPalpacion(false).isEmpty());
         },
         "CParto.BuscarUltimoParto"},
    };
    for (const Caso& c : casos) {
        // Built inside the loop so that one refusal ends before the next begins: the second case
        // needs Partos readable again to get as far as CaloresServicios.
        LecturaRechazada rechazo(conexion(), QString::fromLatin1(c.tabla));
        c.leer();
        // Comparing the whole list demands exactly one report, so the calling members must not
        // report the same failure again.
        EXPECT_EQ(rechazo.informados, QStringList{QString::fromLatin1(c.informado)}) << c.informado;
    }
}

TEST_F(ReproduccionTest, SecadoUnoPorLactancia)
{
    animal(1, true);
    parto(1, 1, D("2021-12-01"));
    // This dry-off uses up the lactation opened on 1 December. Another one is refused until the
    // calving of 10 April opens the next.
    sql("INSERT INTO Secado (IDAnimal, Fecha) VALUES (1, '2022-02-15')");
    CSecado s(conexion());
    s.IDAnimal = 1;
    s.Fecha = "01/03/2022";
    EXPECT_FALSE(s.ValidarSecado());
    EXPECT_EQ(s.Error, "Ya existe un secado para este parto el 2022-02-15.\r\n");
    parto(1, 2, D("2022-04-10"));
    CSecado n(conexion());
    n.IDAnimal = 1;
    n.Fecha = "01/05/2022";
    // ValidarSecado also fills DiasLactancia, 21 days from 10 April to 1 May, and Guardar stores
    // that value.
    ASSERT_TRUE(n.ValidarSecado()) << n.Error.toStdString();
    EXPECT_EQ(n.DiasLactancia, 21);
    ASSERT_TRUE(n.Guardar());
    EXPECT_EQ(uno("SELECT DiasLactancia FROM Secado WHERE Fecha = '2022-05-01'").toInt(), 21);

    CSecado mal(conexion());
    mal.Fecha = "no";
    EXPECT_FALSE(mal.ValidarDatos());
    EXPECT_EQ(mal.Error, "El animal es inválido.\r\nEl valor capturado no es una fecha.\r\n");
}

TEST_F(ReproduccionTest, EstadoReproductivo)
{
    animal(1, false);
    EXPECT_EQ(basReproduccion::ObtenerEstadoReproductivoHembra(1, D("2022-05-01")), "");
    // A number that names no animal finds a fresh, male one: no state.
    EXPECT_EQ(basReproduccion::ObtenerEstadoReproductivoHembra(99, D("2022-05-01")), "");
    animal(4, true);
    // An unset sex is treated like a male's: there is no reproductive state to give.
    sql("UPDATE Animales SET Sexo = NULL WHERE IDAnimal = 4");
    EXPECT_EQ(basReproduccion::ObtenerEstadoReproductivoHembra(4, D("2022-05-01")), "");
    animal(2, true);
    EXPECT_EQ(basReproduccion::ObtenerEstadoReproductivoHembra(2, D("2022-05-01")), "Vacía");
    palpacion(2, D("2021-12-01"), 40);
    // The first word of the state follows the events as they are added: this calving gives
    // "Parida", the dry-off of 20 April "Seca", and the service "Servida". The second word stays
    // "preñada" throughout, with the 40-day check as her only one.
    parto(2, 1, D("2022-03-01"));
    EXPECT_EQ(basReproduccion::ObtenerEstadoReproductivoHembra(2, D("2022-05-01")), "Parida preñada");
    sql("INSERT INTO Secado (IDAnimal, Fecha) VALUES (2, '2022-04-20')");
    EXPECT_EQ(basReproduccion::ObtenerEstadoReproductivoHembra(2, D("2022-05-01")), "Seca preñada");
    // A service counts from the day after it, so asking for 1 May still gives the dry state and
    // asking for 2 May gives the served one.
    servicio(2, D("2022-05-01"));
    EXPECT_EQ(basReproduccion::ObtenerEstadoReproductivoHembra(2, D("2022-05-01")), "Seca preñada");
    EXPECT_EQ(basReproduccion::ObtenerEstadoReproductivoHembra(2, D("2022-05-02")), "Servida preñada");
    animal(3, true);
    // A check, unlike a service, already counts on its own day.
    palpacion(3, D("2022-05-01"), 0);
    EXPECT_EQ(basReproduccion::ObtenerEstadoReproductivoHembra(3, D("2022-05-01")), "Palpada vacía");
}

}  // namespace
