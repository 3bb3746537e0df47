/*
 * Runs a farm's SQLite database against a test HTTP service and checks both ends: the requests the
 * service received, and the rows, tombstones and bookkeeping left in the database. With
 * bookkeeping in place, a table's run goes PUT for changed rows, PATCH for deletions, POST for new
 * rows, then GET for what the service holds between two versions. The Economia and first-run tests
 * share a fixture whose farm, service and synchronizer live through the whole test, so requests
 * pile up across runs and the Reloj clock must be moved by hand. The last tests fork a process and
 * kill it in mid-download.
 */
#include "FincaSincronizacion.h"

#include "core/CDatosCentralizacion.h"
#include "core/basFuncionesDatos.h"
#include "core/db/RowSet.h"
#include "core/EscritorTabla.h"
#include "core/Reloj.h"
#include "sync/EscritorDescarga.h"
#include "sync/ReglasDescarga.h"

#include <sqlite3.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace {

using namespace fincasinc;
using Falla = ServidorHttpPrueba::Falla;

// One table, Economia: last upload D = 1 May 2024 10:00, version 40, the
// service at 57 holding two objects of another farm.
class SincronizacionEconomia : public FincaSincronizacion {
protected:
    void SetUp() override
    {
        FincaSincronizacion::SetUp();
        ultimoEnvio("2024-05-01T10:00:00", 40);
        // Row 1 was made on 20 April, before D, and changed on 2 May, after it, so it must go up
        // as an update and not as a new row. It is written out in full because its upload text is
        // compared character by character: Ingreso -1 has to become "I", and the NULL Soporte has
        // to leave no member at all.
        sql("INSERT INTO Economia (GuidEconomia, IDActividad, IDRubro, Fecha, Detalle, Valor, Ingreso, Soporte, Creado, "
            "Modificado) VALUES (?, 901, 902, ?, 'Venta de corderos', 1500.5, -1, NULL, ?, ?)",
            {guid(1), QDate(2024, 4, 20), F("2024-04-20T09:00:00"), F("2024-05-02T08:00:00")});
        // Row 2 was made after D, so it is the one new row of the basic run. Although its change
        // date is past D as well, it must not go up a second time among the updates.
        economia(guid(2), "2024-05-03T11:00:00", "2024-05-03T11:00:00");
        // Row 3 was made and last changed before D, so the basic run sends nothing of it. Other
        // tests rely on the service not holding it until they change it.
        economia(guid(3), "2024-04-10T09:00:00", "2024-04-12T09:00:00");
        // Row 5 is the boundary case: made in the very second of D and changed later. A creation
        // date equal to D counts as already uploaded, so the row goes with the PUT and not with
        // the POST.
        economia(guid(5), "2024-05-01T10:00:00", "2024-05-02T09:00:00");
        lapida(guid(4), "2024-05-04T12:00:00");
        servicio.poner(QStringLiteral("economia"), ajeno(6, "Compra de sal"), 45);
        servicio.poner(QStringLiteral("economia"), ajeno(7, "Esquila"), 50);
    }
    // The index counts from the first request the service received in the test, not from the start
    // of the latest run. After one successful run of this fixture 0 is the PUT, 1 the PATCH, 2 the
    // POST and 3 the GET.
    QByteArray cuerpo(int i) const { return servicio.peticiones().at(size_t(i)).cuerpo; }
    // Gives the GUIDs of an upload in the order they were sent, so comparisons check order too. An
    // object without the member adds an empty string to the list, while a body that is not a JSON
    // array gives an empty list.
    QStringList guidsDe(int i) const
    {
        QStringList r;
        for (const QJsonValue& v : QJsonDocument::fromJson(cuerpo(i)).array())
            r << v.toObject().value(QStringLiteral("guidEconomia")).toString();
        return r;
    }
    // Builds and loads a new object at each call, so a test that calls it after a run sees the
    // bookkeeping that run left and not values read earlier.
    CDatosCentralizacion datos()
    {
        CDatosCentralizacion d(finca->conexion());
        d.Init(QStringLiteral("Economia"));
        return d;
    }
};

TEST_F(SincronizacionEconomia, EnviaCambiosEliminacionesYNuevosYDescargaLoAjeno)
{
    const auto r = sincronizar();
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString() << registro.toStdString();
    // The order is part of the contract. The GET comes last and asks from the stored version, 40,
    // up to the service's, 57; were it first, the rows it writes would already be in the table
    // when the uploads choose theirs.
    EXPECT_EQ(servicio.resumen(), QStringList({"PUT economia", "PATCH economia", "POST economia",
                                               "GET economia?versionDesde=40&versionActual=57"}));
    EXPECT_EQ(guidsDe(0), QStringList({sinLlaves(guid(1)), sinLlaves(guid(5))}));
    // This parsed copy serves just to look for a member that must be absent. Qt's JSON objects
    // keep their keys sorted, so the order of the members can be checked on the raw body alone.
    const QByteArray e1 = QJsonDocument(QJsonDocument::fromJson(cuerpo(0)).array().at(0).toObject()).toJson(QJsonDocument::Compact);
    // Cuts the raw body at its first closing brace and puts the brace back, which leaves the
    // opening bracket and the whole first object. That works because no value in row 1 holds a
    // brace. Numbers and the version travel as JSON strings, and dates carry a space before the
    // +0000.
    EXPECT_EQ(QString::fromUtf8(cuerpo(0)).section(u'}', 0, 0) + u'}',
              QStringLiteral("[{\"guidEconomia\":\"%1\",\"guidListaActividadEconomia\":\"%2\",\"guidListaRubroEconomia\":\"%3\","
                             "\"fecha\":\"2024-04-20T00:00:00 +0000\",\"detalle\":\"Venta de corderos\",\"valor\":\"1500.5\","
                             "\"egresoIngreso\":\"I\",\"fechaCreacion\":\"2024-04-20T09:00:00 +0000\","
                             "\"fechaActualizacion\":\"2024-05-02T08:00:00 +0000\",\"version\":\"57\"}")
                  .arg(sinLlaves(guid(1)), sinLlaves(kActividad), sinLlaves(kRubro)));
    EXPECT_FALSE(e1.contains("soporte"));
    EXPECT_EQ(cuerpo(1), QStringLiteral("[{\"guidRegistro\":\"%1\",\"fechaActualizacion\":\"2024-05-04T12:00:00 +0000\","
                                        "\"version\":\"57\"}]")
                             .arg(sinLlaves(guid(4)))
                             .toUtf8());
    EXPECT_EQ(guidsDe(2), QStringList({sinLlaves(guid(2))}));

    // The counters follow the rows set up above: row 2 is new, rows 1 and 5 are updates, the
    // tombstone of guid(4) is the deletion, and the other farm's two objects are the downloads.
    EXPECT_EQ(r.nuevos, 1);
    EXPECT_EQ(r.actualizados, 2);
    EXPECT_EQ(r.descargados, 2);
    EXPECT_EQ(r.eliminados, 1);
    const CDatosCentralizacion d = datos();
    // The new upload date is the time on the clock for this run, not the latest change date among
    // the rows sent, and the version becomes the one the GET asked up to.
    EXPECT_EQ(d.FechaUltimoEnvio(), F("2024-05-10T09:00:00"));
    EXPECT_EQ(d.VersionUltimaDescarga(), 57);
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroEliminado")), 0);

    // The other farm's objects as it sent them: references, letters, stamps.
    const auto c = finca->conexion();
    db::Statement st = c->prepare(QStringLiteral(
        "SELECT IDActividad, IDRubro, Fecha, Detalle, Valor, Ingreso, Creado, Modificado FROM Economia WHERE GuidEconomia = ?"));
    st.bind(1, guid(6));
    ASSERT_TRUE(st.next());
    // The service sends references as GUIDs, and the download must turn them into this database's
    // own numbers: 901 and 902 are the same rows that went up as kActividad and kRubro in the PUT.
    EXPECT_EQ(st.value(0).toInt(), 901);
    EXPECT_EQ(st.value(1).toInt(), 902);
    EXPECT_EQ(db::toDateTime(st.value(2)), F("2024-05-05T00:00:00"));
    EXPECT_EQ(st.value(3).toString(), QStringLiteral("Compra de sal"));
    EXPECT_DOUBLE_EQ(st.value(4).toDouble(), 75.25);
    EXPECT_EQ(st.int64(5), 0);
    // The stamps must be the sender's, not the time of the download. If the download put the
    // clock's time in Modificado, the row would count as a local change and go back up on the next
    // run.
    EXPECT_EQ(db::toDateTime(st.value(6)), F("2024-05-05T08:00:00"));
    EXPECT_EQ(db::toDateTime(st.value(7)), F("2024-05-06T08:30:00"));
}

TEST_F(SincronizacionEconomia, UnaDescargaSeguidaDeUnaCorridaNoDevuelveNada)
{
    ASSERT_TRUE(sincronizar().ok);
    // Without moving the clock both runs would fall in the same second, and rows stamped in that
    // second count as pending. A day later, the downloaded rows, changed on 6 May, lie before the
    // last upload of 10 May and stay at home.
    Reloj::Fijar(F("2024-05-11T09:00:00"));
    const auto antes = servicio.peticiones().size();
    ASSERT_TRUE(sincronizar().ok) << registro.toStdString();
    const auto p = servicio.peticiones();
    // Looks at the second run's requests alone. An upload with nothing to send may still be made,
    // but its body has to be the empty array.
    for (size_t i = antes; i < p.size(); ++i)
        if (p[i].metodo != "GET") {
            EXPECT_EQ(p[i].cuerpo, "[]") << p[i].metodo.constData();
        }
}

// A row changed, or made, in the second the table's upload started, once
// the upload had read its rows, goes with the next run.
TEST_F(SincronizacionEconomia, UnCambioEnElSegundoDeLaSubidaVaEnLaCorridaSiguiente)
{
    ASSERT_TRUE(sincronizar().ok);
    const QDateTime inicio = datos().FechaUltimoEnvio();
    ASSERT_EQ(inicio, Reloj::Ahora());
    // The new change date equals the stored upload date to the second, so a strict "later than" in
    // the choice of rows would lose this edit for good. Row 3 serves because the first run did not
    // send it.
    sql("UPDATE Economia SET Detalle = 'Venta corregida', Modificado = ? WHERE GuidEconomia = ?", {inicio, guid(3)});
    economia(guid(8), "2024-05-10T09:00:00", "2024-05-10T09:00:00", "Venta nueva");
    const size_t antes = servicio.objetos(QStringLiteral("economia")).size();
    Reloj::Fijar(F("2024-05-10T10:00:00"));
    ASSERT_TRUE(sincronizar().ok) << registro.toStdString();
    const auto objetos = servicio.objetos(QStringLiteral("economia"));
    ASSERT_TRUE(objetos.count(sinLlaves(guid(3))));
    EXPECT_EQ(objetos.at(sinLlaves(guid(3))).value(QStringLiteral("detalle")).toString(), QStringLiteral("Venta corregida"));
    ASSERT_TRUE(objetos.count(sinLlaves(guid(8))));
    EXPECT_EQ(objetos.at(sinLlaves(guid(8))).value(QStringLiteral("detalle")).toString(), QStringLiteral("Venta nueva"));
    // Exactly two more objects: row 3, which the service had not seen, and the new row 8. Anything
    // else sent again keeps its GUID and replaces its object without adding to the count.
    EXPECT_EQ(objetos.size(), antes + 2);
}

TEST_F(SincronizacionEconomia, UnPatchRechazadoDejaLaFechaYLaLapida)
{
    servicio.programar("PATCH", QStringLiteral("economia"), {500, "error interno"});
    const auto r = sincronizar();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensaje, QStringLiteral("Se presentó un problema al enviar las eliminaciones de la tabla Economia al servidor."));
    // The PUT came before the refused PATCH, so its two rows are already counted. The POST and the
    // GET must not have been tried, which is why the other three counters are all zero.
    EXPECT_EQ(r.actualizados, 2);
    EXPECT_FALSE(r.eliminados || r.nuevos || r.descargados);
    // The date stays at D, so the next run chooses the same updates and new rows again, and the
    // tombstone must survive because it is the sole record that guid(4) was deleted.
    EXPECT_EQ(datos().FechaUltimoEnvio(), F("2024-05-01T10:00:00"));
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroEliminado")), 1);
    EXPECT_TRUE(registro.contains(QStringLiteral("error interno")));
}

// A 200 that is not one whole array writes nothing and keeps the version,
// so the same objects come again next run.
TEST_F(SincronizacionEconomia, UnaDescargaIlegibleNoEscribeNadaYSeRepite)
{
    // Each answer carries status 200 and at least one complete object that could be written, so a
    // reader that stored objects without waiting for a proper end would change the row count. In
    // the last case even the text is a valid array, and the broken connection alone must condemn
    // it.
    struct Caso {
        const char* nombre;
        ServidorHttpPrueba::Respuesta respuesta;
    } casos[] = {
        {"medio arreglo", {200, "[{\"guidEconomia\":\"E0000099-0000-4000-8000-000000000000\",\"eliminado\":false},{\"guid"}},
        {"objeto", {200, "{\"guidEconomia\":\"E0000099-0000-4000-8000-000000000000\"}"}},
        {"conexion cortada", {200, "[{\"guidEconomia\":\"E0000099-0000-4000-8000-000000000000\",\"eliminado\":false}]", {}, Falla::CortarCuerpo}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // A programmed answer is used up by one request, so each case needs its own, and the run
        // after the loop gets the service's real objects.
        servicio.programar("GET", QStringLiteral("economia"), k.respuesta);
        const qint64 filas = finca->contar(QStringLiteral("Economia"));
        const auto r = sincronizar();
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mensaje, QStringLiteral("Se presentó un problema al descargar la información de la tabla Economia desde el servidor."));
        EXPECT_FALSE(r.descargados);
        EXPECT_EQ(finca->contar(QStringLiteral("Economia")), filas);
        EXPECT_EQ(datos().VersionUltimaDescarga(), 40);
    }
    // Puts the service's version back to 57, the upper bound expected in the next query. The lower
    // bound is still 40 after three failed downloads, so both objects of the other farm arrive
    // now.
    servicio.setVersion(57);
    const auto r = sincronizar();
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(servicio.resumen().last(), QStringLiteral("GET economia?versionDesde=40&versionActual=57"));
    EXPECT_EQ(r.descargados, 2);
}

TEST_F(SincronizacionEconomia, UnaFilaSinGuidRecibeUnaYSubeConLasNuevas)
{
    // The row was made in March, long before D, so its dates alone would keep it out of the
    // upload. Having no GUID is what makes it count as new.
    sql("INSERT INTO Economia (GuidEconomia, IDActividad, IDRubro, Fecha, Detalle, Valor, Ingreso, Creado, Modificado) "
        "VALUES (NULL, 901, 902, '2024-03-01', 'Sin guid', 5, 0, '2024-03-01 08:00:00', '2024-03-01 08:00:00')");
    const auto r = sincronizar();
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    const QString dado = uno("SELECT GuidEconomia FROM Economia WHERE Detalle = 'Sin guid'").toString();
    // The stored form is 36 characters plus two braces, 38 in all. The service gets it without the
    // braces, hence sinLlaves in the comparison that follows.
    ASSERT_EQ(dado.size(), 38);
    EXPECT_TRUE(guidsDe(2).contains(sinLlaves(dado)));
    EXPECT_EQ(r.nuevos, 2);
}

// A row deleted before it ever had a GUID leaves a tombstone without one: it
// goes up with the others, its member as the tombstone holds it (none for an
// empty GUID), and once the service takes the deletions it is gone too.
TEST_F(SincronizacionEconomia, UnaLapidaSinGuidSubeConLasOtrasYSeBorra)
{
    sql("INSERT INTO Economia (GuidEconomia, IDActividad, IDRubro, Fecha, Detalle, Valor, Ingreso, Creado, Modificado) "
        "VALUES (NULL, 901, 902, '2024-03-01', 'Sin guid', 5, 0, '2024-03-01 08:00:00', '2024-03-01 08:00:00')");
    // The clock gives the tombstone its date, so it is set to 9 May for the delete and put back to
    // 10 May for the run. The two different days show in the upload that the deletion's own date
    // is sent, not the date of the run.
    Reloj::Fijar(F("2024-05-09T09:00:00"));
    {
        const auto c = finca->conexion();
        ASSERT_EQ(EscritorTabla::Borrar(*c, QStringLiteral("Economia"), QStringLiteral("Detalle = ?"),
                                        {QStringLiteral("Sin guid")}),
                  1);
    }
    Reloj::Fijar(F("2024-05-10T09:00:00"));
    ASSERT_EQ(finca->contar(QStringLiteral("RegistroEliminado")), 2);
    const auto r = sincronizar();
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString() << registro.toStdString();
    // The second object has no guidRegistro member at all, neither null nor an empty text. The
    // order is that of the tombstones: guid(4) from the fixture, then the one just made.
    EXPECT_EQ(cuerpo(1), QStringLiteral("[{\"guidRegistro\":\"%1\",\"fechaActualizacion\":\"2024-05-04T12:00:00 +0000\","
                                        "\"version\":\"57\"},{\"fechaActualizacion\":\"2024-05-09T09:00:00 +0000\","
                                        "\"version\":\"57\"}]")
                             .arg(sinLlaves(guid(4)))
                             .toUtf8());
    EXPECT_EQ(r.eliminados, 2);
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroEliminado")), 0);
}

// The grid's delete (a recordset with no owner) and the owner's delete leave
// one tombstone per row, a row without a GUID too; a GUID that already has
// its tombstone gets no second one, whose delete would go up twice.
TEST_F(SincronizacionEconomia, CadaBorradoDejaSuLapidaUnaSolaPorGuidYSubenUnaVez)
{
    // Has to come before the grid's deletes below: a recordset without an owner does not pass
    // through EscritorTabla::Borrar, so its tombstones depend on what is installed here.
    basFunciones::InstalarLapidasEnBorrados();
    sql("INSERT INTO Economia (GuidEconomia, IDActividad, IDRubro, Fecha, Detalle, Valor, Ingreso, Creado, Modificado) "
        "VALUES (NULL, 901, 902, '2024-03-01', 'Rejilla sin guid', 5, 0, '2024-03-01 08:00:00', '2024-03-01 08:00:00')");
    sql("INSERT INTO Economia (GuidEconomia, IDActividad, IDRubro, Fecha, Detalle, Valor, Ingreso, Creado, Modificado) "
        "VALUES (NULL, 901, 902, '2024-03-02', 'Dueno sin guid', 5, 0, '2024-03-02 08:00:00', '2024-03-02 08:00:00')");
    // Rows that came back after their tombstone (a download, a copy).
    economia(guid(4), "2024-05-04T13:00:00", "2024-05-04T13:00:00", QStringLiteral("Rejilla con lapida"));
    lapida(guid(9), "2024-05-06T12:00:00");
    economia(guid(9), "2024-05-06T13:00:00", "2024-05-06T13:00:00", QStringLiteral("Dueno con lapida"));
    Reloj::Fijar(F("2024-05-09T09:00:00"));
    const auto c = finca->conexion();
    for (const char* detalle : {"Rejilla sin guid", "Rejilla con lapida"}) {
        SCOPED_TRACE(detalle);
        const auto rejilla = db::RowSet::load(c, QStringLiteral("SELECT * FROM Economia WHERE Detalle = ?"),
                                              {QString::fromUtf8(detalle)}, true);
        ASSERT_EQ(rejilla->rowCount(), 1);
        rejilla->deleteRow(0);
    }
    for (const char* detalle : {"Dueno sin guid", "Dueno con lapida"})
        ASSERT_EQ(EscritorTabla::Borrar(*c, QStringLiteral("Economia"), QStringLiteral("Detalle = ?"),
                                        {QString::fromUtf8(detalle)}),
                  1)
            << detalle;
    EXPECT_EQ(uno("SELECT count(*) FROM Economia WHERE Detalle LIKE '%guid' OR Detalle LIKE '%lapida'").toInt(), 0);
    // group_concat skips NULLs, so ifnull puts a dash for each tombstone without a GUID; otherwise
    // those two would vanish from the text unnoticed. Four deletes add just two tombstones, since
    // guid(4) and guid(9) already had theirs, and rowid order puts the older ones first.
    EXPECT_EQ(uno("SELECT group_concat(ifnull(GuidRegistro, '-'), ' ') FROM "
                  "(SELECT GuidRegistro FROM RegistroEliminado WHERE NombreTabla = 'Economia' ORDER BY rowid)")
                  .toString()
                  .toStdString(),
              QStringList({guid(4), guid(9), QStringLiteral("-"), QStringLiteral("-")}).join(u' ').toStdString());

    Reloj::Fijar(F("2024-05-10T09:00:00"));
    const auto r = sincronizar();
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString() << registro.toStdString();
    const QString sinGuid = QStringLiteral("{\"fechaActualizacion\":\"2024-05-09T09:00:00 +0000\",\"version\":\"57\"}");
    // The tombstones of guid(4) and guid(9) keep their first dates, 4 and 6 May, although their
    // rows were deleted again on 9 May. The two without a GUID cannot be told apart and must both
    // go up, so the same object appears twice.
    EXPECT_EQ(cuerpo(1).toStdString(),
              QStringLiteral("[{\"guidRegistro\":\"%1\",\"fechaActualizacion\":\"2024-05-04T12:00:00 +0000\","
                                        "\"version\":\"57\"},{\"guidRegistro\":\"%2\",\"fechaActualizacion\":"
                                        "\"2024-05-06T12:00:00 +0000\",\"version\":\"57\"},%3,%3]")
                             .arg(sinLlaves(guid(4)), sinLlaves(guid(9)), sinGuid)
                             .toStdString());
    EXPECT_EQ(r.eliminados, 4);
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroEliminado")), 0);
}

TEST_F(SincronizacionEconomia, CredencialesRechazadas)
{
    // The PUT is the first request of the run, so the refusal comes before anything has gone up. A
    // 401 gets its own message and not the general one about a problem while sending.
    servicio.programar("PUT", QStringLiteral("economia"), {401, "no"});
    const auto r = sincronizar();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensaje, QStringLiteral("Credenciales no válidas para acceder a la tabla Economia."));
}

TEST_F(SincronizacionEconomia, UnTextoConComillasBarrasYSaltosIdaYVuelta)
{
    const QString detalle = QStringLiteral("Ab\"c\\d\r\nsegunda línea");
    // The change date of 9 May is past D, which is what puts row 3 in this run's upload.
    sql("UPDATE Economia SET Detalle = ?, Modificado = '2024-05-09 10:00:00' WHERE GuidEconomia = ?", {detalle, guid(3)});
    ASSERT_TRUE(sincronizar().ok);
    const QJsonObject subido = servicio.objetos(QStringLiteral("economia")).at(sinLlaves(guid(3)).toUpper());
    EXPECT_EQ(subido.value(QStringLiteral("detalle")).toString(), detalle);

    // Back through a download into another farm of the account.
    sql("DELETE FROM Economia");
    // The bookkeeping row has to go as well as the data: DescargaCompletaTabla asks the service
    // for nothing while the table has one, and the text would then never come back.
    sql("DELETE FROM DatosCentralizacion");
    const auto r = sincronizador->DescargaCompletaTabla(31, QStringLiteral("finca1"), QStringLiteral("clave"), servicio.version());
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(uno("SELECT Detalle FROM Economia WHERE GuidEconomia = ?", {guid(3)}).toString(), detalle);
}

// A table's answer read as it arrives in pieces of every size, handed to the
// writer three objects at a time: the pieces end inside a text, an escape,
// a character of several bytes, a number and between objects. Whole, every
// object is written as it came; cut, or wrong anywhere (even after the
// batches before it were written, even after its last bracket), nothing of
// it stays and the version stays where it was.
TEST_F(SincronizacionEconomia, UnaRespuestaLeidaPorLotesYEnTrozosSeEscribeEnteraONada)
{
    // The raw literal keeps the backslashes, so the service sends real JSON escapes, among them a
    // surrogate pair, next to an é sent as two plain UTF-8 bytes. The value is written with an
    // exponent: for n = 3 it is 155e-1, which must be stored as 15.5.
    const QString objeto = QString::fromUtf8(
        R"({"guidEconomia":"%1","guidListaActividadEconomia":"%2","guidListaRubroEconomia":"%3",)"
        R"("fecha":"2024-05-05T00:00:00 +0000","detalle":"Venta \"n\u00ba %4\" \\ \u00f1and\u00fa \ud83d\udc11 é",)"
        R"("valor":%5e-1,"egresoIngreso":"E","fechaCreacion":"2024-05-05T08:00:00 +0000",)"
        R"("fechaActualizacion":"2024-05-06T08:30:00 +0000","eliminado":false})");
    QStringList objetos;
    for (int n = 0; n < 10; ++n)
        objetos << objeto.arg(sinLlaves(guid(100 + n)), sinLlaves(kActividad), sinLlaves(kRubro)).arg(n).arg(125 + 10 * n);
    const QByteArray entero = (u'[' + objetos.join(u',') + u']').toUtf8();
    QStringList malo = objetos;
    // Only the tenth object is broken. With three objects to a batch the batches hold 3, 3, 3 and
    // 1, so nine good rows have been handed over before the error is met, and they have to be
    // undone.
    malo.last() = QStringLiteral(R"({"guidEconomia":tru})");
    struct Caso {
        const char* nombre;
        QByteArray cuerpo;
        Falla falla;
        qint64 bytesPorLectura;
        bool escrita;
    } casos[] = {
        {"de a un byte", entero, Falla::Ninguna, 1, true},
        {"de a dos", entero, Falla::Ninguna, 2, true},
        {"de a tres", entero, Falla::Ninguna, 3, true},
        {"de a siete", entero, Falla::Ninguna, 7, true},
        {"de a 64 KiB", entero, Falla::Ninguna, 65536, true},
        {"cortada", entero, Falla::CortarCuerpo, 7, false},
        {"mal el ultimo objeto", (u'[' + malo.join(u',') + u']').toUtf8(), Falla::Ninguna, 7, false},
        {"algo tras el arreglo", entero + " x", Falla::Ninguna, 7, false},
        {"sin cerrar", entero.chopped(1), Falla::Ninguna, 7, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // Each case starts from the same state: without the rows of the case before, and with the
        // version back at 40. Otherwise a failing case that follows a good one would find ten rows
        // and version 57 and tell nothing.
        sql("DELETE FROM Economia WHERE Detalle LIKE 'Venta \"n%'");
        sql("UPDATE DatosCentralizacion SET VersionUltimaDescarga = 40 WHERE NombreTabla = 'Economia'");
        servicio.programar("GET", QStringLiteral("economia"), {200, k.cuerpo, "application/json", k.falla});
        ServicioSincronizacion::Configuracion c;
        c.direccion = servicio.base();
        c.archivoCA = servicio.certificado();
        c.segundosDatos = 5;
        // The batch size and the read size are fixed when the client is built, so each case makes
        // its own client and synchronizer on the fixture's database.
        c.objetosPorLote = 3;
        c.bytesPorLectura = k.bytesPorLectura;
        ServicioSincronizacion cliente(c);
        SincronizadorTablas s(finca->conexion(), cliente);
        // The first argument selects the table: 31 is Economia here, and the tests below use 9 for
        // Animales, 65 for ListaDiagnosticos, 88 for Lluvias and 97 for Pesajes.
        const auto r = s.SincronizarTabla(31, QStringLiteral("finca1"), QStringLiteral("clave"), 57);
        EXPECT_EQ(r.ok, k.escrita) << r.mensaje.toStdString();
        EXPECT_EQ(datos().VersionUltimaDescarga(), k.escrita ? 57 : 40);
        EXPECT_EQ(uno("SELECT COUNT(*) FROM Economia WHERE Detalle LIKE 'Venta \"n%'").toInt(), k.escrita ? 10 : 0);
        if (!k.escrita) {
            EXPECT_EQ(r.mensaje, MensajesSincronizacion::Descargar(QStringLiteral("Economia")));
            continue;
        }
        EXPECT_EQ(r.descargados, 10);
        for (int n = 0; n < 10; ++n) {
            // The escapes have to arrive as characters, not as their written form, and the
            // surrogate pair as the single four-byte character F0 9F 90 91.
            EXPECT_EQ(uno("SELECT Detalle FROM Economia WHERE GuidEconomia = ?", {guid(100 + n)}).toString(),
                      QString::fromUtf8("Venta \"nº %1\" \\ ñandú \xF0\x9F\x90\x91 é").arg(n));
            EXPECT_DOUBLE_EQ(uno("SELECT Valor FROM Economia WHERE GuidEconomia = ?", {guid(100 + n)}).toDouble(), 12.5 + n);
        }
    }
}

// The animals go over their objects twice (a dam may come after her lamb):
// the second pass reads the answer from the service again, batch by batch,
// and finds every dam.
TEST_F(SincronizacionEconomia, LosAnimalesLeenSuRespuestaDosVecesPorLotes)
{
    sql("INSERT INTO DatosCentralizacion (NombreTabla, FechaUltimoEnvio, FechaUltimaDescarga, VersionUltimaDescarga) "
        "VALUES ('Animales', '2030-01-01', '2030-01-01', 40)");
    // Lamb n before dam n + 1, each in a batch of its own.
    for (int n = 0; n < 8; n += 2) {
        servicio.poner(QStringLiteral("animal"),
                       QJsonObject{{QStringLiteral("guidAnimal"), sinLlaves(guid(200 + n))},
                                   {QStringLiteral("nombre"), QStringLiteral("Cordero %1").arg(n)},
                                   {QStringLiteral("sexo"), QStringLiteral("M")},
                                   {QStringLiteral("guidMadre"), sinLlaves(guid(201 + n))}},
                       45);
        servicio.poner(QStringLiteral("animal"),
                       QJsonObject{{QStringLiteral("guidAnimal"), sinLlaves(guid(201 + n))},
                                   {QStringLiteral("nombre"), QStringLiteral("Madre %1").arg(n)},
                                   {QStringLiteral("sexo"), QStringLiteral("H")}},
                       45);
    }
    ServicioSincronizacion::Configuracion c;
    c.direccion = servicio.base();
    c.archivoCA = servicio.certificado();
    c.segundosDatos = 5;
    // One object per batch keeps a lamb and her dam from ever sharing a batch, so the link cannot
    // be made by looking ahead within it.
    c.objetosPorLote = 1;
    ServicioSincronizacion cliente(c);
    SincronizadorTablas s(finca->conexion(), cliente);
    ReglasDescarga::Instalar(s);
    const auto r = s.SincronizarTabla(9, QStringLiteral("finca1"), QStringLiteral("clave"), 57);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    // Four lambs and four dams count once each, although the two GET requests checked next bring
    // every object twice.
    EXPECT_EQ(r.descargados, 8);
    EXPECT_EQ(servicio.resumen().filter(QStringLiteral("GET animal?")).size(), 2);
    for (int n = 0; n < 8; n += 2)
        EXPECT_EQ(uno("SELECT m.GuidAnimal FROM Animales a JOIN Animales m ON m.IDAnimal = a.IDMadre WHERE a.GuidAnimal = ?",
                      {guid(200 + n)})
                      .toString(),
                  guid(201 + n));
}

// A first run: deletions, every row, then everything the service holds.
class PrimeraSincronizacion : public FincaSincronizacion {};

TEST_F(PrimeraSincronizacion, EnviaLapidasYFilasYDescargaDesdeMenosUno)
{
    // The row is older than the clock's date by weeks, but with no earlier upload to compare with,
    // it still goes as new. That is why the expected requests have a POST and no PUT.
    economia(guid(1), "2024-04-20T09:00:00", "2024-04-20T09:00:00");
    lapida(guid(4), "2024-05-04T12:00:00");
    servicio.poner(QStringLiteral("economia"), ajeno(6, "Compra de sal"), 45);
    servicio.poner(QStringLiteral("economia"), ajeno(7, "Esquila"), 50);
    servicio.programar("GET", QStringLiteral("economia"), {500, "caido"});
    auto r = sincronizar();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(servicio.resumen(), QStringList({"PATCH economia", "POST economia", "GET economia?versionDesde=-1&versionActual=57"}));
    CDatosCentralizacion d(finca->conexion());
    d.Init(QStringLiteral("Economia"));
    // The two halves of the bookkeeping move separately. The uploads were accepted, so their date
    // is stored, while the failed GET leaves the version at -1 and the next run asks for
    // everything again.
    EXPECT_EQ(d.VersionUltimaDescarga(), -1);
    EXPECT_EQ(d.FechaUltimoEnvio(), F("2024-05-10T09:00:00"));

    servicio.setVersion(57);
    r = sincronizar();
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(servicio.resumen().last(), QStringLiteral("GET economia?versionDesde=-1&versionActual=57"));
    EXPECT_EQ(r.descargados, 2);
    // Init is called again so that the check reads the bookkeeping the second run left.
    d.Init(QStringLiteral("Economia"));
    EXPECT_EQ(d.VersionUltimaDescarga(), 57);
    EXPECT_EQ(finca->contar(QStringLiteral("Economia"), QStringLiteral("GuidEconomia IN (?, ?)"), {guid(6), guid(7)}), 2);
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroEliminado")), 0);
}

TEST_F(PrimeraSincronizacion, CredencialesRechazadasNoDejanFilaDeControl)
{
    auto r = sincronizador->SincronizarTabla(31, QStringLiteral("finca1"), QStringLiteral("otra"), 57);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensaje, QStringLiteral("Credenciales no válidas para acceder a la tabla Economia."));
    // A row left behind by a refused login would make a later DescargaCompletaTabla take the table
    // as done and return without asking the service.
    EXPECT_EQ(finca->contar(QStringLiteral("DatosCentralizacion"), QStringLiteral("NombreTabla = 'Economia'")), 0);
}

// A full download keeps the template's rows beside the service's: a failed
// one leaves the table as it was; a successful one adds the service's rows
// and takes its edit of a seeded one, and empties nothing.
TEST_F(PrimeraSincronizacion, LaDescargaCompletaConservaLasFilasDeLaPlantilla)
{
    const QString consulta = QStringLiteral("SELECT IDDiagnostico, GuidListaDiagnostico, Descripcion FROM ListaDiagnosticos ORDER BY 1");
    const QStringList plantilla = fincaprueba::filasConTipos(*finca->conexion(), consulta);
    ASSERT_EQ(plantilla.size(), 5);
    // Takes the GUID of a seeded row, number 21, so that one of the service's two objects is an
    // edit of a row the template already has. The other, guid(8), is unknown to it.
    const QString muerta = uno("SELECT GuidListaDiagnostico FROM ListaDiagnosticos WHERE IDDiagnostico = 21").toString();
    const auto diagnostico = [](const QString& g, const char* nombre) {
        return QJsonObject{{QStringLiteral("guidListaDiagnostico"), sinLlaves(g)}, {QStringLiteral("nombre"), QString::fromUtf8(nombre)},
                           {QStringLiteral("fechaActualizacion"), QStringLiteral("2024-05-06T08:30:00 +0000")}};
    };
    servicio.poner(QStringLiteral("listadiagnostico"), diagnostico(guid(8), "Neumonía"), 50);
    servicio.poner(QStringLiteral("listadiagnostico"), diagnostico(muerta, "Cría nacida muerta (revisada)"), 51);
    servicio.programar("GET", QStringLiteral("listadiagnostico"), {500, "no"});
    auto r = sincronizador->DescargaCompletaTabla(65, QStringLiteral("finca1"), QStringLiteral("clave"), 57);
    EXPECT_FALSE(r.ok);
    // Besides leaving the rows alone, the failed call must leave no bookkeeping row, or the second
    // call would return at once and the new diagnosis would not arrive.
    EXPECT_EQ(fincaprueba::filasConTipos(*finca->conexion(), consulta), plantilla);

    r = sincronizador->DescargaCompletaTabla(65, QStringLiteral("finca1"), QStringLiteral("clave"), 57);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(servicio.resumen().last(), QStringLiteral("GET listadiagnostico?versionDesde=-1&versionActual=57"));
    // Five seeded rows plus guid(8) make six. The edit of row 21 is matched by GUID, so it changes
    // the description in place and keeps the number that other rows may refer to.
    EXPECT_EQ(finca->contar(QStringLiteral("ListaDiagnosticos")), 6);
    EXPECT_EQ(finca->contar(QStringLiteral("ListaDiagnosticos"), QStringLiteral("IDDiagnostico IN (19, 20, 22, 23)")), 4);
    EXPECT_EQ(uno("SELECT IDDiagnostico || '/' || Descripcion FROM ListaDiagnosticos WHERE GuidListaDiagnostico = ?", {muerta})
                  .toString(),
              QStringLiteral("21/Cría nacida muerta (revisada)"));
    EXPECT_EQ(finca->contar(QStringLiteral("ListaDiagnosticos"), QStringLiteral("GuidListaDiagnostico = ?"), {guid(8)}), 1);
    // Done once: a table with its bookkeeping row asks nothing more.
    const auto antes = servicio.peticiones().size();
    EXPECT_TRUE(sincronizador->DescargaCompletaTabla(65, QStringLiteral("finca1"), QStringLiteral("clave"), 57).ok);
    EXPECT_EQ(servicio.peticiones().size(), antes);
}

}  // namespace

namespace {

using namespace fincasinc;

// A process killed inside a table's download leaves the table and its
// bookkeeping as they were, and the file whole.
TEST(DescargaInterrumpida, UnProcesoMuertoEnLaDescargaNoDejaNadaAMedias)
{
    ServicioSincronizacionPrueba servicio{QStringLiteral("finca1"), QStringLiteral("clave"), 57};
    ASSERT_TRUE(servicio.iniciar());
    const QString ruta = fincaprueba::copiarPlantilla();
    {
        // The block closes this connection before the fork, because an SQLite connection must not
        // be carried into a child process. Parent and child each open the file for themselves.
        auto c = fincaprueba::abrir(ruta);
        c->execute(QStringLiteral("INSERT INTO Lluvias (Fecha, Cantidad, GuidLluviaRegistro) VALUES ('2024-01-01', 3, '{AAAAAAAA-0000-4000-8000-000000000001}')"));
        c->execute(QStringLiteral("INSERT INTO DatosCentralizacion (NombreTabla, FechaUltimoEnvio, VersionUltimaDescarga) "
                                  "VALUES ('Lluvias', '2024-05-01 10:00:00', 40)"));
    }
    // Adds 38 objects, numbered 2 to 39 and padded to twelve digits, so none has the GUID of the
    // local row that ends in 1.
    for (int i = 2; i < 40; ++i)
        servicio.poner(QStringLiteral("lluviaregistro"),
                       QJsonObject{{QStringLiteral("guidLluviaRegistro"), QStringLiteral("AAAAAAAA-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'))},
                                   {QStringLiteral("cantidad"), QStringLiteral("1.5")}},
                       45);
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        auto c = fincaprueba::abrir(ruta);
        ServicioSincronizacion::Configuracion conf;
        conf.direccion = servicio.base();
        conf.archivoCA = servicio.certificado();
        ServicioSincronizacion cliente(conf);
        SincronizadorTablas s(c, cliente);
        // Takes the place of the writer for table 88. It writes all the objects and the new
        // version, then kills the process before returning, so the writes are done but the
        // synchronizer has had no chance to commit them.
        s.setEscritor(88, [](db::Connection& cx, const TablasSincronizacion::Tabla& t, ObjetosDescarga& objetos) {
            EscritorDescarga(cx, t).Aplicar(objetos);
            cx.execute(QStringLiteral("UPDATE DatosCentralizacion SET VersionUltimaDescarga = 57 WHERE NombreTabla = 'Lluvias'"));
            raise(SIGKILL);
        });
        s.SincronizarTabla(88, QStringLiteral("finca1"), QStringLiteral("clave"), 57);
        // If the kill did not happen, _exit would end the child without running the test
        // framework's exit handlers or destructors a second time, and the WIFSIGNALED check in the
        // parent would fail.
        _exit(0);  // not reached
    }
    int estado = 0;
    // Blocks this thread until the child ends, while the service goes on answering the child.
    // WTERMSIG means something only after WIFSIGNALED has said that a signal ended it.
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFSIGNALED(estado));
    EXPECT_EQ(WTERMSIG(estado), SIGKILL);
    // SIGKILL leaves the child no time for a rollback or a close, so it is SQLite's recovery, on
    // opening the file again, that has to bring back the single row and version 40.
    auto c = fincaprueba::abrir(ruta);
    EXPECT_EQ(c->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Lluvias")).toInt(), 1);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT VersionUltimaDescarga FROM DatosCentralizacion WHERE NombreTabla = 'Lluvias'")).toInt(), 40);
}

}  // namespace

namespace {

using namespace fincasinc;

// Kept without braces, as the service writes GUIDs. The test adds the braces when it stores the
// animal, since the database holds them.
const char* const kOvejaPesada = "E0000070-0000-4000-8000-000000000000";
QString guidPesaje(int n) { return QStringLiteral("C0000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')); }

// 100,000 weighings of one ewe, as the service's GET returns them.
QByteArray cienMilPesajes()
{
    QByteArray a = "[";
    // Each object takes 173 bytes and a comma, about 17.4 million in all, so the 19 million
    // reserved hold the whole text without growing it on the way.
    a.reserve(100000 * 190);
    for (int i = 1; i <= 100000; ++i) {
        if (i > 1)
            a += ',';
        // The weight follows from the number, from 20.5 to 49.5 kg in a cycle of 30. Object 50,000
        // leaves 20 on division by 30, so its weight is 40.5, the value looked up at the end.
        a += "{\"guidPesaje\":\"" + guidPesaje(i).toLatin1() + "\",\"guidAnimal\":\"" + kOvejaPesada +
             "\",\"fecha\":\"2024-05-01T00:00:00 +0000\",\"peso\":\"" + QByteArray::number(20 + i % 30) +
             ".5\",\"eliminado\":false}";
    }
    return a + ']';
}

// Each weighing inside a connection that calls matar() on it is fatal.
void matar(sqlite3_context*, int, sqlite3_value**) { raise(SIGKILL); }

// A download of 100,000 weighings that fails at object 50,000, or whose
// process is killed there, leaves the table and its bookkeeping as they
// were and the file whole; the next run applies all.
TEST(DescargaInterrumpida, UnaFallaOUnaMuerteEnElObjeto50000NoDejaNadaAMedias)
{
    ServicioSincronizacionPrueba servicio{QStringLiteral("finca1"), QStringLiteral("clave"), 57};
    ASSERT_TRUE(servicio.iniciar());
    const QString ruta = fincaprueba::copiarPlantilla();
    // The triggers compare it with the stored GuidPesaje, so it carries the braces that the object
    // in the JSON lacks.
    const QString quinta = u'{' + guidPesaje(50000) + u'}';
    {
        auto c = fincaprueba::abrir(ruta);
        // Each weighing names its animal by GUID, so the ewe has to be in the database for the
        // download to find the number its rows refer to.
        c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, GuidAnimal) VALUES (7, 'Oveja', ?)"),
                   {u'{' + QString::fromLatin1(kOvejaPesada) + u'}'});
        c->execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso, GuidPesaje) VALUES (7, '2024-01-01', 30, "
                                  "'{AAAAAAAA-0000-4000-8000-000000000001}')"));
        c->execute(QStringLiteral("INSERT INTO DatosCentralizacion (NombreTabla, FechaUltimoEnvio, FechaUltimaDescarga, "
                                  "VersionUltimaDescarga) VALUES ('Pesajes', '2030-01-01', '2030-01-01', 40)"));
    }
    const QByteArray arreglo = cienMilPesajes();
    ServicioSincronizacion::Configuracion conf;
    conf.direccion = servicio.base();
    conf.archivoCA = servicio.certificado();
    conf.segundosDatos = 60;
    // Opens a new connection each time, so it sees what really reached the file and not what
    // another connection still held. The weights joined into one text must be just "30": one more
    // row would add a comma and a number.
    const auto comoAntes = [&](const char* caso) {
        SCOPED_TRACE(caso);
        auto c = fincaprueba::abrir(ruta);
        EXPECT_EQ(c->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT group_concat(CAST(Peso AS INTEGER)) FROM Pesajes")).toString(),
                  QStringLiteral("30"));
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT VersionUltimaDescarga || '/' || FechaUltimaDescarga FROM "
                                           "DatosCentralizacion WHERE NombreTabla = 'Pesajes'"))
                      .toString(),
                  QStringLiteral("40/2030-01-01"));
    };

    // A write the engine refuses at object 50,000.
    {
        auto c = fincaprueba::abrir(ruta);
        // A TEMP trigger belongs to this connection and goes with it, so the file itself is
        // unchanged for the later runs. ABORT undoes only the insert that fired it; the 49,999
        // rows before it stay in the open transaction until the synchronizer rolls it back. The
        // GUID is put into the text because SQLite allows no bound parameters in a trigger.
        c->execute(QStringLiteral("CREATE TEMP TRIGGER falla BEFORE INSERT ON Pesajes WHEN NEW.GuidPesaje = '%1' "
                                  "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END").arg(quinta));
        ServicioSincronizacion cliente(conf);
        SincronizadorTablas s(c, cliente);
        QString registro;
        s.setRegistro([&registro](const QString& l) { registro += l; });
        ReglasDescarga::Instalar(s);
        servicio.programar("GET", QStringLiteral("pesaje"), {200, arreglo});
        const auto r = s.SincronizarTabla(97, QStringLiteral("finca1"), QStringLiteral("clave"), 57);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(registro.contains(QStringLiteral("Error al guardar"))) << registro.toStdString();
        // Asked on the same connection, which would see its own uncommitted rows. A count of 1
        // therefore shows that the transaction was undone, not just left uncommitted.
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Pesajes")).toInt(), 1);
    }
    comoAntes("falla");

    // The process killed there (the service answers from this process).
    servicio.programar("GET", QStringLiteral("pesaje"), {200, arreglo});
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        auto c = fincaprueba::abrir(ruta);
        // SQL functions are registered per connection, so this has to be done on the child's own
        // connection before the insert that fires the trigger.
        sqlite3_create_function(c->handle(), "matar", 0, SQLITE_UTF8, nullptr, matar, nullptr, nullptr);
        c->execute(QStringLiteral("CREATE TEMP TRIGGER muerte BEFORE INSERT ON Pesajes WHEN NEW.GuidPesaje = '%1' "
                                  "BEGIN SELECT matar(); END").arg(quinta));
        ServicioSincronizacion cliente(conf);
        SincronizadorTablas s(c, cliente);
        ReglasDescarga::Instalar(s);
        s.SincronizarTabla(97, QStringLiteral("finca1"), QStringLiteral("clave"), 57);
        _exit(0);  // not reached
    }
    int estado = 0;
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFSIGNALED(estado));
    EXPECT_EQ(WTERMSIG(estado), SIGKILL);
    comoAntes("muerte");

    // The next run applies all.
    auto c = fincaprueba::abrir(ruta);
    ServicioSincronizacion cliente(conf);
    SincronizadorTablas s(c, cliente);
    ReglasDescarga::Instalar(s);
    // The answers programmed earlier were used up by the failed run and the killed one, so the
    // third run needs the array again.
    servicio.programar("GET", QStringLiteral("pesaje"), {200, arreglo});
    const auto r = s.SincronizarTabla(97, QStringLiteral("finca1"), QStringLiteral("clave"), 57);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    // The 100,000 downloaded weighings plus the local one. A row left over from either broken run
    // would have shown in comoAntes already.
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Pesajes")).toInt(), 100001);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT Peso FROM Pesajes WHERE GuidPesaje = ?"), {quinta}).toDouble(), 40.5);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT VersionUltimaDescarga FROM DatosCentralizacion WHERE NombreTabla = 'Pesajes'"))
                  .toInt(),
              57);
}

}  // namespace
