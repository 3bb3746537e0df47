/*
 * Exercises how an animal's stays in paddocks are opened, closed, moved, repaired and read, and
 * how position fixes from devices turn into moves. The fixture writes its starting rows straight
 * into the farm database, CPastoreo and CGraviloGps then work on that same database, and
 * estancias() flattens one animal's rows into text to compare. A stay without an exit date is an
 * open one, and most expectations come down to which stay is left open. The later tests add
 * triggers that reject one animal's write, together with a scripted answer for the error handler,
 * to fix whether a run stops at the failure or goes on.
 */
#include "records/CPastoreo.h"

#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "records/CAnimalEntrada.h"
#include "records/CSalidaAnimal.h"
#include "support/FincaPrueba.h"

#include <QPointF>

#include <gtest/gtest.h>

using fincaprueba::D;

namespace {

// The helpers insert rows with plain SQL and not through CPastoreo, so what a test starts from
// does not depend on the code it checks.
class Pastoreo : public fincaprueba::FincaRegistros {
protected:
    void SetUp() override
    {
        // The base set-up goes first because the paddocks below hang from root 0, which comes with
        // its template.
        FincaRegistros::SetUp();
        // Root 0 and "General" 1 come with the template; a shed with two pens,
        // and two paddocks with outlines.
        potrero(10, QStringLiteral("Galpón"), 0);
        // The pens name 10 as their parent. The group move depends on this link: a carrier
        // standing in 10 takes along the animals in 11 and 12.
        potrero(11, QStringLiteral("Corral A"), 10);
        potrero(12, QStringLiteral("Corral B"), 10);
        potrero(5, QStringLiteral("Cinco"), 0);
        potrero(7, QStringLiteral("Siete"), 0);
    }
    void potrero(qint32 id, const QString& nombre, qint32 padre)
    {
        // Activo is stored as -1 for an active paddock; the border test sets it to 0 to make one
        // inactive.
        sql(QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre, IDPotreroPadre, Activo) VALUES (?, ?, ?, -1)"),
            {id, nombre, padre});
    }
    void estancia(qint32 potrero, qint32 animal, const QDate& entrada, const QDate& salida = {})
    {
        // Leaving out the exit gives an invalid QDate, which is turned into a null variant so that
        // the row holds NULL, the mark of an open stay.
        sql(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) VALUES (?, ?, ?, ?)"),
            {potrero, animal, entrada, salida.isValid() ? QVariant(salida) : QVariant()});
    }
    void rectangulo(qint32 potrero, double x0, double y0, double x1, double y1)
    {
        // The corners go in walking round the rectangle, x as longitude and y as latitude. Another
        // order, such as both left corners followed by both right ones, could make the outline
        // cross itself. Naming std::pair on the first element gives the list its element type, so
        // the rest can be bare braces.
        for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}})
            sql(QStringLiteral("INSERT INTO PotreroPoligono (IDPotrero, Longitud, Latitud) VALUES (?, ?, ?)"),
                {potrero, x, y});
    }
    void fix(qint32 animal, const QDateTime& cuando, double x, double y)
    {
        // Procesado starts at 0, which leaves the fix pending for MoverAnimalesGPS.
        sql(QStringLiteral("INSERT INTO GraviloGps (IDAnimal, FechaHora, Longitud, Latitud, Procesado) "
                           "VALUES (?, ?, ?, ?, 0)"),
            {animal, cuando, x, y});
    }
    // The animal's stays as "paddock:entry-exit", oldest first.
    QStringList estancias(qint32 animal)
    {
        QStringList r;
        // Ordering by paddock after the entry date keeps the text stable when two stays begin on
        // the same day: "1:2022-02-01-" comes before "7:2022-02-01-" whatever the order of
        // insertion.
        auto st = finca->conexion()->prepare(QStringLiteral(
            "SELECT IDPotrero, FechaEntrada, FechaSalida FROM Pastoreo WHERE IDAnimal = ? ORDER BY FechaEntrada, IDPotrero"));
        st.bind(1, animal);
        // A NULL exit reads as an invalid date, whose text is empty, so an open stay ends in a
        // bare dash, as in "5:2022-01-01-".
        while (st.next())
            r << QStringLiteral("%1:%2-%3")
                     .arg(st.value(0).toInt())
                     .arg(st.value(1).toDate().toString(Qt::ISODate), st.value(2).toDate().toString(Qt::ISODate));
        return r;
    }
    // Counts the tombstones of deleted stays for the whole farm, not for one animal.
    qint64 lapidas() { return cuenta(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'Pastoreo'")); }
    db::Connection& c() { return *finca->conexion(); }
};

TEST_F(Pastoreo, UnaEntradaDejaUnaSolaEstanciaAbiertaDesdeSuDia)
{
    animal(1, true);
    estancia(5, 1, D("2022-01-01"), D("2022-02-01"));
    estancia(7, 1, D("2022-02-01"));
    estancia(5, 1, D("2022-04-01"));
    // The stay in 7 is open on 1 March and the one in 5 begins after it, so both rows are deleted,
    // not closed. The stay that had already ended on 1 February is left as it was.
    CPastoreo::RegistrarEntrada(c(), 1, 1, D("2022-03-01"));
    EXPECT_EQ(estancias(1), (QStringList{"5:2022-01-01-2022-02-01", "1:2022-03-01-"}));
    EXPECT_EQ(lapidas(), 2);  // the open one and the later one
}

TEST_F(Pastoreo, UnaSalidaTrasUnTrasladoDelMismoDiaReabreYCierraLaAnterior)
{
    animal(1, true);
    estancia(5, 1, D("2022-01-01"), D("2022-03-01"));
    estancia(7, 1, D("2022-03-01"));
    CSalidaAnimal s;
    s.IDAnimal = 1;
    // The record's date fields take day/month/year text while D() takes ISO dates: this is 1
    // March, the day of the move to 7.
    s.Fecha = QStringLiteral("01/03/2022");
    s.IDMotivoSalida = 1;
    ASSERT_TRUE(s.GuardarSalidaPastoreo()) << s.Error.toStdString();
    // A stay in 7 entered and left on 1 March would cover no day, so its row goes and the one in 5
    // is the last again, ending on the exit date. Row 5 reads the same as at the start; the
    // tombstone is what shows that something was deleted.
    EXPECT_EQ(estancias(1), (QStringList{"5:2022-01-01-2022-03-01"}));
    EXPECT_EQ(lapidas(), 1);
}

TEST_F(Pastoreo, LaEstanciaCubreDesdeSuEntradaHastaAntesDeSuSalida)
{
    animal(1, true);
    estancia(5, 1, D("2022-01-10"), D("2022-02-01"));
    estancia(7, 1, D("2022-02-01"));
    CPastoreo p;
    // The day before the first entry is covered by no stay, and that answers 0. On 1 February, the
    // exit day of 5 and the entry day of 7, the animal counts in 7 alone.
    EXPECT_EQ(p.LocalizacionEnFecha(1, D("2022-01-09")), 0);
    EXPECT_EQ(p.LocalizacionEnFecha(1, D("2022-01-10")), 5);
    EXPECT_EQ(p.LocalizacionEnFecha(1, D("2022-01-31")), 5);
    EXPECT_EQ(p.LocalizacionEnFecha(1, D("2022-02-01")), 7);
    EXPECT_EQ(p.ObtenerPotrerosConAnimalesEnFecha(D("2022-01-15")), std::vector<qint32>{5});
    // A day with no animals anywhere gives a list holding 0, not an empty list, so a caller cannot
    // test for emptiness.
    EXPECT_EQ(p.ObtenerPotrerosConAnimalesEnFecha(D("2021-01-01")), std::vector<qint32>{0});
    animal(2, false);
    estancia(1, 2, D("2022-01-01"));
    // Animal 1 in paddock 5 was written first, yet 1 comes before 5 in the answer.
    EXPECT_EQ(p.ObtenerPotrerosConAnimalesEnFecha(D("2022-01-15")), (std::vector<qint32>{1, 5}));
    // No stay on the projection date (no listing period: the zero date).
    sql(QStringLiteral("DELETE FROM FechasListados"));
    EXPECT_EQ(p.LocalizacionFechaProyeccion(1), QStringLiteral("Todos los potreros"));
}

TEST_F(Pastoreo, GuardarNuncaBorraUnaSalidaYUnaEstanciaEsUnaFilaPorClave)
{
    animal(1, true);
    CPastoreo p;
    p.IDPotrero = 5;
    p.IDAnimal = 1;
    p.FechaEntrada = QStringLiteral("01/01/2022");
    ASSERT_TRUE(p.Guardar());
    EXPECT_EQ(estancias(1), QStringList{"5:2022-01-01-"});
    p.FechaSalida = QStringLiteral("10/01/2022");
    ASSERT_TRUE(p.Guardar());
    // An empty exit leaves the stored one alone, so Guardar cannot reopen a stay: 10 January is
    // still there afterwards. Reopening goes through EscribirEstancia, where an empty exit does
    // clear the column.
    p.FechaSalida.clear();
    ASSERT_TRUE(p.Guardar());
    EXPECT_EQ(estancias(1), QStringList{"5:2022-01-01-2022-01-10"});
    // The test never gave the record a GUID, so the row must have received one while it was being
    // saved.
    EXPECT_FALSE(uno(QStringLiteral("SELECT GuidPastoreo FROM Pastoreo WHERE IDAnimal = 1")).toString().isEmpty());
}

// The animal window's location grid: a stay typed whole, rewritten in place
// (closed, then reopened), deleted with its tombstone; the caller's rollback
// takes a new one back. Its entry day moves only where a stay began.
TEST_F(Pastoreo, LaEstanciaDeLaRejillaSeEscribeEnteraYSeBorraConSuLapida)
{
    animal(1, true);
    // Key 0 asks for a new row. The returned value is its rowid, which later calls pass back to
    // rewrite or delete that same stay.
    const qint64 k = CPastoreo::EscribirEstancia(c(), 0, 5, 1, D("2022-01-10"), {});
    const QString guid = uno(QStringLiteral("SELECT GuidPastoreo FROM Pastoreo WHERE rowid = ?"), {k}).toString();
    EXPECT_TRUE(guid.startsWith(u'{')) << guid.toStdString();
    EXPECT_EQ(uno(QStringLiteral("SELECT Creado FROM Pastoreo WHERE rowid = ?"), {k}).toDateTime(), Reloj::Ahora());
    // The clock stands still unless it is set, which is why stored stamps can be compared with
    // Ahora() exactly. The creation time is kept here because the clock is about to move.
    const QDateTime creado = Reloj::Ahora();

    // One minute later the two stamps can be told apart: the rewrite must change Modificado and
    // leave Creado and the GUID as they were.
    Reloj::Fijar(creado.addSecs(60));
    EXPECT_EQ(CPastoreo::EscribirEstancia(c(), k, 7, 1, D("2022-01-11"), D("2022-02-01")), k);
    EXPECT_EQ(estancias(1), QStringList{"7:2022-01-11-2022-02-01"});
    EXPECT_EQ(uno(QStringLiteral("SELECT Modificado FROM Pastoreo WHERE rowid = ?"), {k}).toDateTime(), Reloj::Ahora());
    EXPECT_EQ(uno(QStringLiteral("SELECT Creado FROM Pastoreo WHERE rowid = ?"), {k}).toDateTime(), creado);
    EXPECT_EQ(uno(QStringLiteral("SELECT GuidPastoreo FROM Pastoreo WHERE rowid = ?"), {k}).toString(), guid);
    CPastoreo::EscribirEstancia(c(), k, 7, 1, D("2022-01-11"), {});
    EXPECT_EQ(estancias(1), QStringList{"7:2022-01-11-"});

    // The result is the number of stays moved. 12 January lies inside the stay but is not its
    // entry day, so nothing moves; 11 January is, so one row goes back to 5 January.
    EXPECT_EQ(CPastoreo::CambiarEntrada(c(), 1, D("2022-01-12"), D("2022-01-05")), 0);
    EXPECT_EQ(CPastoreo::CambiarEntrada(c(), 1, D("2022-01-11"), D("2022-01-05")), 1);
    EXPECT_EQ(estancias(1), QStringList{"7:2022-01-05-"});

    // The GUID was read at the start because the row is gone after this call, and the tombstone
    // must carry that same identifier.
    CPastoreo::BorrarEstancia(c(), k);
    EXPECT_EQ(cuenta(QStringLiteral("Pastoreo")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'Pastoreo' AND GuidRegistro = ?"), {guid}), 1);

    {
        // The transaction leaves its scope without a commit, so it rolls back. The insert
        // disappears only if EscribirEstancia stays inside the caller's transaction and does not
        // commit by itself.
        db::Transaction t(finca->conexion());
        CPastoreo::EscribirEstancia(c(), 0, 5, 1, D("2022-03-01"), {});
    }
    EXPECT_EQ(cuenta(QStringLiteral("Pastoreo")), 0);
}

TEST_F(Pastoreo, RevivirReabreTodasLasEstanciasDelUltimoDia)
{
    animal(1, true);
    estancia(5, 1, D("2022-01-01"), D("2022-02-01"));
    estancia(7, 1, D("2022-02-01"), D("2022-03-01"));
    estancia(1, 1, D("2022-02-01"), D("2022-03-01"));
    CPastoreo().RevivirPastoreo(1);
    // The two stays that ended on 1 March both lose their exit, so the animal ends up with two
    // open stays. The one that ended on 1 February stays closed.
    EXPECT_EQ(estancias(1), (QStringList{"5:2022-01-01-2022-02-01", "1:2022-02-01-", "7:2022-02-01-"}));
    CPastoreo().RevivirPastoreo(99);  // no rows: nothing happens
}

TEST_F(Pastoreo, MoverAnimalPotreroCasos)
{
    animal(1, true);
    estancia(5, 1, D("2022-01-01"));
    CPastoreo p;
    QDate f = D("2022-02-01");
    // An empty answer means there is nothing to tell the user, not that a move took place: the
    // calls below that change nothing can return it too, so the stays have to be read back. Here 5
    // closes and 7 opens on the same 1 February.
    EXPECT_EQ(p.MoverAnimalPotrero(1, 7, f), QString());
    EXPECT_EQ(estancias(1), (QStringList{"5:2022-01-01-2022-02-01", "7:2022-02-01-"}));
    EXPECT_EQ(p.LocalizacionEnFecha(1, f), 7);

    // Same day, other paddock: corrected in place, GUID kept, one line.
    const QString guid = uno(QStringLiteral("SELECT GuidPastoreo FROM Pastoreo WHERE IDPotrero = 7")).toString();
    // The text names the paddock being replaced, not the new one, and ends in a line break.
    EXPECT_EQ(p.MoverAnimalPotrero(1, 1, f),
              QStringLiteral("Se actualizó la localización del animal A1, del potrero Siete, en la fecha 01/02/2022.\r\n"));
    // Looking the row up by its old GUID shows that the stay was rewritten and not deleted and
    // inserted again.
    EXPECT_EQ(uno(QStringLiteral("SELECT IDPotrero FROM Pastoreo WHERE GuidPastoreo = ?"), {guid}).toInt(), 1);
    EXPECT_EQ(p.MoverAnimalPotrero(1, 1, f), QString());  // same day, same paddock: nothing

    QDate antes = D("2022-01-15");
    // On 15 January the animal was in 5, but its latest stay began on 1 February, and a move may
    // not be slipped in before that one.
    EXPECT_EQ(p.MoverAnimalPotrero(1, 7, antes),
              QStringLiteral("No se permite trasladar al animal A1, cuya ultima fecha de traslado (01/02/2022) es "
                             "superior a la fecha de traslado actual (15/01/2022).\r\n"));
    QDate despues = D("2022-03-01");
    // The correction above left the animal in 1, so going to 1 on a later day is refused with a
    // message, whereas the same request on the entry day itself passed silently.
    EXPECT_EQ(p.MoverAnimalPotrero(1, 1, despues),
              QStringLiteral("La instalación origen y destino son la misma (General) para el animal A1 y la fecha "
                             "01/03/2022. Movimiento no permitido.\r\n"));
    QDate sinEstancia = D("2021-01-01");
    // This date is also earlier than the last move, but no stay covers it, so the answer is empty
    // and not the refusal given for 15 January.
    EXPECT_EQ(p.MoverAnimalPotrero(1, 5, sinEstancia), QString());
    // None of the refused or ignored calls has left a trace in the stays.
    EXPECT_EQ(estancias(1), (QStringList{"5:2022-01-01-2022-02-01", "1:2022-02-01-"}));
}

TEST_F(Pastoreo, UnPortadorDeDispositivoGrupalMueveASuGalpon)
{
    sql(QStringLiteral("INSERT INTO TipoDispositivo (IDTipoDispositivo, Descripcion, Grupal) VALUES (3, 'Grupo', -1)"));
    for (qint32 a : {1, 2, 3, 4, 6})
        animal(a, true);
    estancia(10, 1, D("2022-01-01"));  // the carrier, in the shed
    // Animal 1 becomes a carrier through this row: its device is of type 3, and that type is
    // marked Grupal.
    sql(QStringLiteral("INSERT INTO GraviloImei (IDGraviloImei, IDAnimal, TipoDispositivo) VALUES (1, 1, 3)"));
    estancia(11, 2, D("2022-01-01"));
    estancia(11, 3, D("2022-01-01"));
    estancia(12, 4, D("2022-01-01"));
    estancia(5, 6, D("2022-01-01"));  // elsewhere: stays
    CPastoreo p;
    QDate f = D("2022-02-01");
    // The call names animal 1 alone. Since it stands in 10, the animals in the pens below it, 2
    // and 3 in 11 and 4 in 12, go to 7 as well.
    EXPECT_EQ(p.MoverAnimalPotrero(1, 7, f), QString());
    for (qint32 a : {1, 2, 3, 4})
        EXPECT_EQ(p.LocalizacionEnFecha(a, f), 7) << a;
    EXPECT_EQ(p.LocalizacionEnFecha(6, f), 5);
}

TEST_F(Pastoreo, MoverAnimalesGPSPorMayoria)
{
    rectangulo(5, -74.002, 4.000, -74.001, 4.001);
    rectangulo(7, -74.001, 4.000, -74.000, 4.001);
    for (qint32 a : {1, 2, 3, 4}) {
        animal(a, true);
        estancia(1, a, D("2022-01-01"));
    }
    const QPointF en5(-74.0015, 4.0005), en7(-74.0005, 4.0005), fuera(-73.9, 4.5), en1(-74.0095, 4.0005);
    rectangulo(1, -74.010, 4.000, -74.009, 4.001);
    // Fixes are ten minutes apart from 06:00, so even the longest list, seven points, ends at
    // 07:00 and stays within one day.
    auto fijos = [&](qint32 a, const QList<QPointF>& puntos) {
        QDateTime t(D("2022-03-01"), QTime(6, 0));
        for (const QPointF& q : puntos) {
            fix(a, t, q.x(), q.y());
            t = t.addSecs(600);
        }
    };
    // Paddock 7 is the first to reach three fixes here, at the fifth point. The tie still goes to
    // 5, because it was the first to appear.
    fijos(1, {en5, en7, en7, en5, en7, en5});       // 3/3, first in 5 -> 5
    fijos(2, {en5, en7, en7, en5, en7, en5, en7});  // 4/3 -> 7
    fijos(3, {fuera, fuera, en5});                  // mostly outside -> no move
    fijos(4, {en1, en1, en5});                      // mostly in 1 -> no move
    CPastoreo p;
    EXPECT_EQ(p.ObtenerIdPotreroMayorFrecuenciaFecha(1, QStringLiteral("2022-03-01")), 5);
    EXPECT_EQ(p.ObtenerIdPotreroMayorFrecuenciaFecha(2, QStringLiteral("2022-03-01")), 7);
    // Points outside every outline are counted together as -1, and two against one make that the
    // answer. A day without fixes gives 0 instead, so the two cases stay distinct.
    EXPECT_EQ(p.ObtenerIdPotreroMayorFrecuenciaFecha(3, QStringLiteral("2022-03-01")), -1);
    EXPECT_EQ(p.ObtenerIdPotreroMayorFrecuenciaFecha(4, QStringLiteral("2022-03-01")), 1);
    EXPECT_EQ(p.ObtenerIdPotreroMayorFrecuenciaFecha(4, QStringLiteral("2022-03-02")), 0);
    p.MoverAnimalesGPS();
    const QDate d = D("2022-03-01");
    EXPECT_EQ(p.LocalizacionEnFecha(1, d), 5);
    EXPECT_EQ(p.LocalizacionEnFecha(2, d), 7);
    // Animal 3 stays because -1 is no paddock to move to, animal 4 because its majority is where
    // it already is.
    EXPECT_EQ(p.LocalizacionEnFecha(3, d), 1);
    EXPECT_EQ(p.LocalizacionEnFecha(4, d), 1);
    // Fixes are marked even when they led to no move; otherwise animals 3 and 4 would be worked
    // out again on the next run.
    EXPECT_EQ(cuenta(QStringLiteral("GraviloGps"), QStringLiteral("Procesado = 0")), 0);
    EXPECT_EQ(p.MoverAnimalesGPS(), QString());  // nothing left
}

TEST_F(Pastoreo, GPSCuentaTambienPotrerosInactivosYUnPuntoEnElBordeEsDelPrimero)
{
    rectangulo(5, -74.002, 4.000, -74.001, 4.001);
    rectangulo(7, -74.001, 4.000, -74.000, 4.001);
    CPastoreo p;
    EXPECT_EQ(p.PotreroPosicion(-74.001, 4.0005), 5);  // shared border: the paddock read first
    // Every outline is walked, an inactive paddock's too.
    sql(QStringLiteral("UPDATE Potreros SET Activo = 0 WHERE IDPotrero = 5"));
    EXPECT_EQ(p.PotreroPosicion(-74.0015, 4.0005), 5);
    // Being inactive does not cost 5 its place in the reading order, so the shared border still
    // belongs to it.
    EXPECT_EQ(p.PotreroPosicion(-74.001, 4.0005), 5);
    EXPECT_EQ(p.PotreroPosicion(-74.0005, 4.0005), 7);
}

TEST_F(Pastoreo, CorregirCierraLasAbiertasAnterioresSoloSiEstanAbiertas)
{
    animal(1, true);
    estancia(5, 1, D("2022-01-01"));
    estancia(7, 1, D("2022-02-01"), D("2022-02-20"));
    estancia(1, 1, D("2022-03-01"));
    animal(2, true);
    estancia(5, 2, D("2022-01-01"));
    estancia(7, 2, D("2022-01-01"));
    animal(3, true);  // a closed stay the same day as an open one keeps its exit
    estancia(5, 3, D("2022-01-01"), D("2022-01-05"));
    estancia(7, 3, D("2022-01-01"));
    estancia(1, 3, D("2022-04-01"));
    CPastoreo().CorregirPastoreos();
    // An open stay closes on the next later entry, even when that next stay is itself closed: 5
    // ends on 1 February. Stay 7 keeps its exit of 20 February, which leaves a gap until 1 March,
    // and the last stay remains open.
    EXPECT_EQ(estancias(1), (QStringList{"5:2022-01-01-2022-02-01", "7:2022-02-01-2022-02-20", "1:2022-03-01-"}));
    // Both stays began on the same day, so neither has a later one to take an exit from and both
    // remain open.
    EXPECT_EQ(estancias(2), (QStringList{"5:2022-01-01-", "7:2022-01-01-"}));
    EXPECT_EQ(estancias(3), (QStringList{"5:2022-01-01-2022-01-05", "7:2022-01-01-2022-04-01", "1:2022-04-01-"}));
}

}  // namespace

// Two stays of one animal entered at one moment (left by a synchronised or
// imported file): each reader keeps its tie, whatever index the engine
// walks the stays through. The current or dated stay is the later entered;
// the first stay and the inventory's paddock the first entered.
TEST_F(Pastoreo, DeDosEstanciasDeUnaMismaEntradaCadaLecturaGuardaSuDesempate)
{
    // "Oeste" sorts between "Cinco" and "Siete", so the first row of the visible list tells which
    // of animal 1's two stays the view took.
    potrero(6, QStringLiteral("Oeste"), 0);
    animal(1, true);
    animal(2, true);
    // The stay inserted first has the higher paddock number, so a reader that fell back on paddock
    // order would give the opposite answer.
    estancia(7, 1, D("2022-01-10"));  // "Siete", entered first
    estancia(5, 1, D("2022-01-10"));  // "Cinco"
    estancia(6, 2, D("2022-01-01"));
    CPastoreo p;
    EXPECT_EQ(p.localizacionActual(1), 5);
    EXPECT_EQ(p.LocalizacionEnFecha(1, D("2022-03-01")), 5);
    p.Init(0, 1, {});
    EXPECT_EQ(p.IDPotrero, 7);
    EXPECT_EQ(uno(QStringLiteral("SELECT Corral FROM vw_InventarioPyNP WHERE Animal = 1")).toString(),
              QStringLiteral("Siete"));
    // By paddock name: "Cinco" before "Oeste" puts animal 1 first.
    EXPECT_EQ(uno(QStringLiteral("SELECT Animal FROM vw_ListInventarioVisible LIMIT 1")).toInt(), 1);
}

#include "records/CGraviloGps.h"

namespace {

TEST_F(Pastoreo, FijosDeUnIntervaloConAmbosExtremosYGuardarTomaSuNumero)
{
    animal(1, true);
    const QDateTime desde(D("2022-03-01"), QTime(8, 0));
    const QDateTime hasta(D("2022-03-01"), QTime(18, 0));
    // One second on either side of the interval falls outside, which leaves the two ends and the
    // fix at 09:00: three in all.
    for (const QDateTime& t : {desde.addSecs(-1), desde, desde.addSecs(3600), hasta, hasta.addSecs(1)})
        fix(1, t, -74.0, 4.0);
    CGraviloGps g;
    const auto fijos = g.InitByIdAnimalFechas(1, desde, hasta);
    // This has to be an ASSERT, since front() and back() on an empty result would be undefined.
    ASSERT_EQ(fijos.size(), 3u);
    EXPECT_EQ(fijos.front().fechaHora, desde);
    EXPECT_EQ(fijos.back().fechaHora, hasta);

    CGraviloGps nuevo;
    nuevo.IDAnimal = 1;
    nuevo.FechaHora = hasta.addSecs(60);
    nuevo.Latitud = 4.1;
    nuevo.Longitud = -74.1;
    nuevo.Bateria = 55;
    ASSERT_TRUE(nuevo.Guardar());
    EXPECT_GT(nuevo.IDGraviloGps, 0);
    // Reading into a second object makes sure the values come from the table and not from what the
    // first still holds.
    CGraviloGps leido;
    leido.Init(nuevo.IDGraviloGps);
    EXPECT_EQ(leido.Bateria, 55);
    EXPECT_FALSE(leido.GuidGraviloGps.isEmpty());
    EXPECT_FALSE(leido.Modificado.isEmpty());
    // The count is of rows marked: the five inserted by hand, including the two outside the
    // interval, and the one saved at 18:01 on the same day.
    EXPECT_EQ(CGraviloGps::MarcarProcesados(c(), 1, QStringLiteral("2022-03-01")), 6);
}

}  // namespace

#include "core/ControlErrores.h"

namespace {

// A device row read back: a missing number reads as -1, as every record of
// the farm reads it; a failure names the operation and the module the error
// log files it under.
TEST_F(Pastoreo, UnaLecturaDeDispositivoSinValoresYSusFallos)
{
    sql(QStringLiteral("INSERT INTO GraviloGps (IDGraviloGps, FechaHora) VALUES (7, '2022-03-01 08:00:00')"));
    sql(QStringLiteral("INSERT INTO GraviloCelos (IDGraviloCelos, FechaHora) VALUES (8, '2022-03-01 08:00:00')"));
    CGraviloGps g;
    g.Init(7);
    EXPECT_EQ(g.IDAnimal, -1);
    EXPECT_EQ(g.Latitud, -1);
    EXPECT_EQ(g.Longitud, -1);
    EXPECT_EQ(g.Bateria, -1);
    CGraviloCelos h;
    h.Init(8);
    EXPECT_EQ(h.IDHembra, -1);
    EXPECT_EQ(h.IDToro, -1);
    EXPECT_TRUE(h.TransmisorBateria.isEmpty());

    // With the tables renamed, each statement on them fails. The calls below report the failure
    // and return, so all five run in turn.
    sql(QStringLiteral("ALTER TABLE GraviloGps RENAME TO GraviloGpsAparte"));
    sql(QStringLiteral("ALTER TABLE GraviloCelos RENAME TO GraviloCelosAparte"));
    QStringList informes;
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { informes << modulo + "." + proc; });
    CGraviloGps gps;
    gps.InitByIdAnimalFechas(1, QDateTime(D("2022-03-01"), QTime(0, 0)), QDateTime(D("2022-03-02"), QTime(0, 0)));
    gps.Init(7);
    gps.Guardar();
    CGraviloCelos celos;
    celos.Init(8);
    celos.Guardar();
    // The observer holds a reference to the local list, so it is removed before that list goes out
    // of scope.
    ControlErrores::setObservador(nullptr);
    sql(QStringLiteral("ALTER TABLE GraviloGpsAparte RENAME TO GraviloGps"));
    sql(QStringLiteral("ALTER TABLE GraviloCelosAparte RENAME TO GraviloCelos"));
    // The module names are compared letter by letter, and their capitals differ between Init and
    // the other members of CGraviloGps.
    EXPECT_EQ(informes, (QStringList{"CGRAVILOGPS.InitByIdAnimalFechas", "CGraviloGps.Init", "CGRAVILOGPS.Guardar",
                                     "CGRAVILOCELOS.Init", "CGRAVILOCELOS.Guardar"}));
}

}  // namespace

#include "support/TrampaEscuchada.h"

namespace {

// The marking of one animal-day fails: leaving stops the run there, with the
// later days left for the next synchronisation; going on does the rest.
TEST_F(Pastoreo, UnaMarcaFallidaDeLosFijosObedeceAlManejador)
{
    rectangulo(5, -74.002, 4.000, -74.001, 4.001);
    rectangulo(7, -74.001, 4.000, -74.000, 4.001);
    for (qint32 a : {1, 2}) {
        animal(a, true);
        estancia(1, a, D("2022-01-01"));
    }
    fix(1, QDateTime(D("2022-03-01"), QTime(6, 0)), -74.0015, 4.0005);
    fix(2, QDateTime(D("2022-03-01"), QTime(6, 0)), -74.0005, 4.0005);
    sql(QStringLiteral("CREATE TRIGGER marcaRechazada BEFORE UPDATE ON GraviloGps WHEN OLD.IDAnimal = 1 "
                       "BEGIN SELECT RAISE(ABORT, 'rechazada'); END"));
    // With Salir the second animal is never reached: it stays in 1 and both fixes remain pending.
    // With Continuar it moves to 7 and just the rejected fix is left.
    const struct {
        int respuesta;
        qint32 potreroDelSegundo;
        int sinMarcar;
    } casos[] = {{ControlErrores::Salir, 1, 2}, {ControlErrores::Continuar, 7, 1}};
    for (const auto& caso : casos) {
        sql(QStringLiteral("DELETE FROM Pastoreo WHERE FechaEntrada > '2022-02-01'"));
        sql(QStringLiteral("UPDATE Pastoreo SET FechaSalida = NULL"));
        // Animal 1 is left out because its mark never took hold, and because the trigger would
        // reject this update too.
        sql(QStringLiteral("UPDATE GraviloGps SET Procesado = 0 WHERE IDAnimal = 2"));
        TrampaEscuchada trampa({caso.respuesta});
        CPastoreo().MoverAnimalesGPS();
        EXPECT_EQ(trampa.atrapados, QStringList{"CPastoreo.MoverAnimalesGPS"}) << caso.respuesta;
        // The move of animal 1 stands under both answers, so a mark that fails does not undo the
        // move it belongs to.
        EXPECT_EQ(CPastoreo().LocalizacionEnFecha(1, D("2022-03-01")), 5) << caso.respuesta;
        EXPECT_EQ(CPastoreo().LocalizacionEnFecha(2, D("2022-03-01")), caso.potreroDelSegundo) << caso.respuesta;
        EXPECT_EQ(cuenta(QStringLiteral("GraviloGps"), QStringLiteral("Procesado = 0")), caso.sinMarcar) << caso.respuesta;
    }
}

// A group move whose second animal is refused: leaving ends the move there,
// going on moves the rest.
TEST_F(Pastoreo, UnTrasladoRehusadoDelGrupoObedeceAlManejador)
{
    sql(QStringLiteral("INSERT INTO TipoDispositivo (IDTipoDispositivo, Descripcion, Grupal) VALUES (3, 'Grupo', -1)"));
    sql(QStringLiteral("INSERT INTO GraviloImei (IDGraviloImei, IDAnimal, TipoDispositivo) VALUES (1, 1, 3)"));
    for (qint32 a : {1, 2, 3})
        animal(a, true);
    // The trigger looks at paddock 7 as well, so the starting stay of animal 2 in 11 can still be
    // inserted.
    sql(QStringLiteral("CREATE TRIGGER trasladoRechazado BEFORE INSERT ON Pastoreo WHEN NEW.IDAnimal = 2 "
                       "AND NEW.IDPotrero = 7 BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
    const struct {
        int respuesta;
        qint32 potreroDelTercero;
    } casos[] = {{ControlErrores::Salir, 11}, {ControlErrores::Continuar, 7}};
    for (const auto& caso : casos) {
        sql(QStringLiteral("DELETE FROM Pastoreo"));
        estancia(10, 1, D("2022-01-01"));
        estancia(11, 2, D("2022-01-01"));
        estancia(11, 3, D("2022-01-01"));
        TrampaEscuchada trampa({caso.respuesta});
        QDate f = D("2022-02-01");
        CPastoreo p;
        EXPECT_EQ(p.MoverAnimalPotrero(1, 7, f), QString()) << caso.respuesta;
        EXPECT_EQ(trampa.atrapados, QStringList{"CPastoreo.MoverAnimalPotrero"}) << caso.respuesta;
        EXPECT_EQ(p.LocalizacionEnFecha(1, f), 7) << caso.respuesta;
        // The refused animal is still in 11 on the day of the move, so its old stay was not left
        // closed without a new one.
        EXPECT_EQ(p.LocalizacionEnFecha(2, f), 11) << caso.respuesta;
        EXPECT_EQ(p.LocalizacionEnFecha(3, f), caso.potreroDelTercero) << caso.respuesta;
    }
}

// A refused repair of one animal: going on repairs the next, leaving stops.
TEST_F(Pastoreo, UnaCorreccionRehusadaObedeceAlManejador)
{
    for (qint32 a : {1, 2})
        animal(a, true);
    sql(QStringLiteral("CREATE TRIGGER correccionRechazada BEFORE UPDATE ON Pastoreo WHEN OLD.IDAnimal = 1 "
                       "BEGIN SELECT RAISE(ABORT, 'rechazada'); END"));
    const struct {
        int respuesta;
        QStringList segundo;
    } casos[] = {{ControlErrores::Salir, {"5:2022-01-02-", "7:2022-03-01-"}},
                 {ControlErrores::Continuar, {"5:2022-01-02-2022-03-01", "7:2022-03-01-"}}};
    for (const auto& caso : casos) {
        // The trigger rejects updates, not deletes, so each case can start again from an empty
        // table.
        sql(QStringLiteral("DELETE FROM Pastoreo"));
        estancia(5, 1, D("2022-01-01"));
        estancia(7, 1, D("2022-02-01"));
        estancia(5, 2, D("2022-01-02"));
        estancia(7, 2, D("2022-03-01"));
        TrampaEscuchada trampa({caso.respuesta});
        CPastoreo().CorregirPastoreos();
        EXPECT_EQ(trampa.atrapados, QStringList{"CPastoreo.CorregirPastoreos"}) << caso.respuesta;
        EXPECT_EQ(estancias(1), (QStringList{"5:2022-01-01-", "7:2022-02-01-"})) << caso.respuesta;
        // Animal 2 needs its stay in 5 closed on 1 March. That happens when the run goes on after
        // animal 1, and not when it stops there.
        EXPECT_EQ(estancias(2), caso.segundo) << caso.respuesta;
    }
}

}  // namespace
