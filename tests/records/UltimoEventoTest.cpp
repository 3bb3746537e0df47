// The last-event look-ups: which row is "the last" for each meaning a caller
// asks, on one dated history.

#include "FincaRegistros.h"

#include "records/UltimoEvento.h"

namespace {

using namespace registrosprueba;
using namespace UltimoEvento;

// One animal's history, built so that the possible meanings of "last" give different rows: dates
// against numbers, heats against services, empty weighings against real ones.
class UltimoEventoTest : public FincaRegistros {
protected:
    void SetUp() override
    {
        // The base has to run first, because the helpers and c() work on the database it opens.
        FincaRegistros::SetUp();
        animal(10, true);
        // Calving 2 is keyed in with an earlier date than calving 1: the two
        // meanings of "last birth" part here.
        parto(10, 1, D("2020-05-02"));
        parto(10, 2, D("2020-03-01"));
        sql(QStringLiteral("UPDATE Partos SET Fecha = '2021-02-03 08:15:00' WHERE IDAnimal = 10 AND IDParto = 0"));
        servicio(10, D("2020-01-10"));
        servicio(10, D("2020-06-20"));
        servicio(10, D("2020-07-05"), false);  // a heat only
        servicio(10, D("2020-08-01"));
        palpacion(10, D("2020-07-01"), 0);
        // Written in SQL to keep the hour. Compared as text, '2020-09-01 17:00:00' sorts after
        // '2020-09-01', so a plain "up to" comparison would lose this check on its own day.
        sql(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (10, '2020-09-01 17:00:00', 30)"));
        pesaje(10, D("2020-04-01"), 40);
        // Later than the 40 but without a weight, so Pesos::ConPeso has to step back to 1 April.
        pesaje(10, D("2020-05-01"), 0);
        sql(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Peso) VALUES (10, 99)"));  // undated: never the last
    }
    db::Connection& c() { return *finca->conexion(); }
};

TEST_F(UltimoEventoTest, UltimoPartoSegunCadaSentido)
{
    struct Caso {
        const char* nombre;
        Periodo periodo;
        Partos cuales;
        UltimoPor por;
        // An invalid date means that no calving is expected.
        QDate fecha;
        // Not enough by itself to tell a result: 0 is both the number of the birth row and what an
        // empty event carries.
        int numero;
    };
    // Up to the end of 2020 the highest number wins, so calving 2 of 1 March beats calving 1 of 2
    // May. Up to 28 February nothing qualifies, as even row 0 is dated 2021.
    const Caso casos[] = {
        {"todo, por fecha: la fila del nacimiento con hora", Periodo::Todo(), Partos::Todos, UltimoPor::Fecha,
         D("2021-02-03"), 0},
        {"todo, solo partos reales", Periodo::Todo(), Partos::Numerados, UltimoPor::Fecha, D("2020-05-02"), 1},
        {"el día mismo cuenta", Periodo::HastaElDia(D("2020-05-02")), Partos::Numerados, UltimoPor::Fecha,
         D("2020-05-02"), 1},
        {"antes del día no lo cuenta", Periodo::AntesDelDia(D("2020-05-02")), Partos::Numerados, UltimoPor::Fecha,
         D("2020-03-01"), 2},
        {"por número: el mayor hasta el día", Periodo::HastaElDia(D("2020-12-31")), Partos::Todos, UltimoPor::Numero,
         D("2020-03-01"), 2},
        {"por número, antes del segundo", Periodo::HastaElDia(D("2020-02-28")), Partos::Todos, UltimoPor::Numero,
         QDate(), 0},
        {"una hora del día cuenta en su día", Periodo::HastaElDia(D("2021-02-03")), Partos::Todos, UltimoPor::Fecha,
         D("2021-02-03"), 0},
        {"desde un día", Periodo::Todo().DespuesDelDia(D("2020-03-01")), Partos::Numerados, UltimoPor::Fecha,
         D("2020-05-02"), 1},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const Evento e = UltimoParto(c(), 10, k.periodo, k.cuales, k.por);
        EXPECT_EQ(bool(e), k.fecha.isValid());
        EXPECT_EQ(e.fecha, k.fecha);
        EXPECT_EQ(e.numero, k.numero);
    }
    // Animal 11 has no rows, so the event converts to false.
    EXPECT_FALSE(UltimoParto(c(), 11, Periodo::Todo()));
}

TEST_F(UltimoEventoTest, UltimoServicioRevisionYPesaje)
{
    struct Caso {
        const char* nombre;
        // A callable, because the look-ups differ in function and arguments while the checks on
        // the result are the same.
        std::function<Evento()> buscar;
        QDate esperado;
    };
    // The bounded period runs from 11 January to 19 June and misses the services of 10 January and
    // 20 June by a day each. After calving 2 of 1 March and before 1 August, the last service is
    // 20 June, since 5 July is only a heat. Asked for 1 February, with no calving yet, the look-up
    // falls back to 10 January.
    const Caso casos[] = {
        {"servicio: el día mismo cuenta", [&] { return UltimoServicio(c(), 10, Periodo::HastaElDia(D("2020-08-01"))); },
         D("2020-08-01")},
        {"servicio: un calor no es servicio", [&] { return UltimoServicio(c(), 10, Periodo::HastaElDia(D("2020-07-31"))); },
         D("2020-06-20")},
        {"calor o servicio", [&] {
             return UltimoServicio(c(), 10, Periodo::HastaElDia(D("2020-07-31")), Servicios::TambienCalores);
         }, D("2020-07-05")},
        {"servicio dentro de un periodo",
         [&] { return UltimoServicio(c(), 10, Periodo::AntesDelDia(D("2020-06-20")).DesdeElDia(D("2020-01-11"))); },
         QDate()},
        {"servicio tras el parto: después del parto de mayor número, antes del día",
         [&] { return UltimoServicioTrasElParto(c(), 10, D("2020-08-01")); }, D("2020-06-20")},
        {"servicio tras el parto, sin parto aún",
         [&] { return UltimoServicioTrasElParto(c(), 10, D("2020-02-01")); }, D("2020-01-10")},
        {"revisión con hora, el día mismo", [&] { return UltimaRevision(c(), 10, Periodo::HastaElDia(D("2020-09-01"))); },
         D("2020-09-01")},
        {"revisión antes del día", [&] { return UltimaRevision(c(), 10, Periodo::AntesDelDia(D("2020-09-01"))); },
         D("2020-07-01")},
        {"pesaje, cualquiera", [&] { return UltimoPesaje(c(), 10, Periodo::Todo()); }, D("2020-05-01")},
        {"pesaje con peso", [&] { return UltimoPesaje(c(), 10, Periodo::Todo(), Pesos::ConPeso); }, D("2020-04-01")},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const Evento e = k.buscar();
        // An invalid expected date stands for "nothing found", so the event must then convert to
        // false.
        EXPECT_EQ(bool(e), k.esperado.isValid());
        EXPECT_EQ(e.fecha, k.esperado);
    }
}

}  // namespace
