/*
 * Downloaded service objects are turned into rows of a farm's database here, and the results are
 * checked. The first test tries the value conversions alone. The others each open a fresh copy of
 * the template, seed what they need, parse a JSON array, run Aplicar inside a transaction, commit,
 * and then compare the returned counts with what SQL reads back. A table is named either by its
 * number or by a Tabla built in the test, which pairs each JSON key with the SQL expression of its
 * column. The stored GUIDs wear braces and the sent ones do not, so the queries add them.
 */
#include "support/FincaPrueba.h"
#include "sync/EscritorDescarga.h"

#include "core/PasswordHash.h"
#include "core/db/Values.h"
#include "sync/ReglasDescarga.h"

#include <set>

namespace {

// The conversions are static and take a bare JSON value, so no farm is opened here.
TEST(ConversionesDescarga, FechasBanderasYEliminado)
{
    // Whatever zone follows the clock time, the day and time stay as
    // written; the day alone keeps no time and never the zero date.
    struct Fecha {
        const char* texto;
        QDateTime hora;  // invalid: none
        // Parts from the date of hora in one row only: 1899-12-30 stays as it is in the full date
        // and time, but the day alone comes out as 1900-01-01.
        QDate dia;
    } fechas[] = {
        {"2024-05-04T12:00:00 +0000", QDateTime(QDate(2024, 5, 4), QTime(12, 0)), QDate(2024, 5, 4)},
        {"2024-05-04T12:00:00-0500", QDateTime(QDate(2024, 5, 4), QTime(12, 0)), QDate(2024, 5, 4)},
        {"2024-05-04T12:00:00-0400", QDateTime(QDate(2024, 5, 4), QTime(12, 0)), QDate(2024, 5, 4)},
        {"2024-05-04T23:30:00 +0100", QDateTime(QDate(2024, 5, 4), QTime(23, 30)), QDate(2024, 5, 4)},
        {"2024-05-04T12:00:00+0200", QDateTime(QDate(2024, 5, 4), QTime(12, 0)), QDate(2024, 5, 4)},
        {"2024-05-04T00:15:00 +1345", QDateTime(QDate(2024, 5, 4), QTime(0, 15)), QDate(2024, 5, 4)},
        {"2024-05-04T12:00:00.250-03:00", QDateTime(QDate(2024, 5, 4), QTime(12, 0)), QDate(2024, 5, 4)},
        {"2024-05-04T12:00:00Z", QDateTime(QDate(2024, 5, 4), QTime(12, 0)), QDate(2024, 5, 4)},
        {"2024-05-04 12:00:00", QDateTime(QDate(2024, 5, 4), QTime(12, 0)), QDate(2024, 5, 4)},
        {"2024-05-04", QDateTime(QDate(2024, 5, 4), QTime(0, 0)), QDate(2024, 5, 4)},
        {"1899-12-30T00:00:00 +0000", QDateTime(QDate(1899, 12, 30), QTime(0, 0)), QDate(1900, 1, 1)},
        {"2024-02-30T12:00:00 +0000", QDateTime(), QDate()},
        {"2024-05-04T25:00:00 +0000", QDateTime(), QDate()},
        {"no es fecha", QDateTime(), QDate()},
    };
    // The text itself labels each failure, since the rows have no other name.
    for (const Fecha& f : fechas) {
        // The expected times carry no zone, so 23:30 sent with +0100 must read back as 23:30 and
        // not be shifted. The row with .250 expects 12:00:00 exactly: the fraction goes together
        // with the zone. For the impossible dates, such as 30 February or hour 25, both sides are
        // invalid and compare equal.
        EXPECT_EQ(db::toDateTime(EscritorDescarga::FechaHora(JSON::JsonValue(f.texto))), f.hora) << f.texto;
        const QVariant dia = EscritorDescarga::FechaCorta(JSON::JsonValue(f.texto));
        EXPECT_EQ(dia.toDate(), f.dia) << f.texto;
        // Checked apart from the date, because a variant holding some unreadable text would also
        // give an invalid QDate. Text that is no date must yield a null, which the database stores
        // as no value.
        EXPECT_EQ(dia.isNull(), !f.dia.isValid()) << f.texto;
    }
    // Case does not matter, and the Spanish word, the English word and a JSON true all count.
    EXPECT_TRUE(EscritorDescarga::Booleano(JSON::JsonValue("TRUE")));
    EXPECT_TRUE(EscritorDescarga::Booleano(JSON::JsonValue("Verdadero")));
    EXPECT_TRUE(EscritorDescarga::Booleano(JSON::JsonValue(true)));
    // A "1" is not one of the words, so it is false although it would convert to a true number.
    EXPECT_FALSE(EscritorDescarga::Booleano(JSON::JsonValue("1")));
    EXPECT_FALSE(EscritorDescarga::Booleano(JSON::JsonValue("false")));
    // The word alone: a blank, a tab or a no-break space around it is another text.
    for (const char* otro : {" true", "true ", "TRUE\t", "\u00A0verdadero"})
        EXPECT_FALSE(EscritorDescarga::Booleano(JSON::JsonValue(QString::fromUtf8(otro)))) << otro;

    struct Eliminado {
        JSON::JsonValue v;
        // Three outcomes: 1 is deleted, 0 is kept, and -1 is neither. The third is needed because
        // a missing, null or unknown mark must not pass for either answer; the number 1 also falls
        // there. The next test shows Aplicar leaving out an object whose mark is null.
        int esperado;
    } eliminados[] = {
        {JSON::JsonValue(true), 1}, {JSON::JsonValue("Verdadero"), 1}, {JSON::JsonValue("true"), 1},
        {JSON::JsonValue(false), 0}, {JSON::JsonValue("falso"), 0},  {JSON::JsonValue("FALSE"), 0},
        {JSON::JsonValue(), -1},     {JSON::JsonValue::null(), -1},  {JSON::JsonValue(1), -1},
        {JSON::JsonValue("si"), -1},
        // The word alone: with a blank or a tab around it the mark is neither.
        {JSON::JsonValue(" true"), -1}, {JSON::JsonValue("false\t"), -1}, {JSON::JsonValue("\u00A0verdadero"), -1},
    };
    // The value is printed as JSON, so a text "true" and a boolean true can be told apart in a
    // failure.
    for (const Eliminado& e : eliminados)
        EXPECT_EQ(EscritorDescarga::Eliminado(e.v), e.esperado) << e.v.serializar().toStdString();
}

// Deletions from the service leave no tombstone and stamps stay the
// object's; an object whose flag is no flag is skipped, never deleted.
TEST(EscritorDescargaFinca, AplicaSinLapidasNiSellosPropios)
{
    auto c = fincaprueba::abrir(fincaprueba::copiarPlantilla());
    // Two rows whose fate differs: the first will be deleted by the service, the second is named
    // by an object with a null mark and must survive.
    c->execute(QStringLiteral("INSERT INTO Lluvias (Fecha, Cantidad, GuidLluviaRegistro, Creado, Modificado) VALUES "
                              "('2024-01-01', 3, '{AAAAAAAA-0000-4000-8000-000000000001}', '2024-01-01', '2024-01-01'), "
                              "('2024-01-02', 4, '{AAAAAAAA-0000-4000-8000-000000000002}', '2024-01-02', '2024-01-02')"));
    // The first GUID is sent in lower case and without braces while the row holds it in upper case
    // with them, so the deletion works only if both forms are matched. The third object names no
    // row yet and must be added.
    const auto datos = JSON::ParsearJson(QStringLiteral(
        "[{\"guidLluviaRegistro\":\"aaaaaaaa-0000-4000-8000-000000000001\",\"eliminado\":\"true\"},"
        "{\"guidLluviaRegistro\":\"AAAAAAAA-0000-4000-8000-000000000002\",\"eliminado\":null},"
        "{\"guidLluviaRegistro\":\"AAAAAAAA-0000-4000-8000-000000000003\",\"eliminado\":false,"
        "\"fecha\":\"2024-02-01T00:00:00 +0000\",\"fechaCreacion\":\"2024-02-01T07:00:00 +0000\","
        "\"fechaActualizacion\":\"2024-02-02T07:00:00 +0000\"}]"));
    // A fatal check, since datos is dereferenced below and an array that did not parse holds
    // nothing.
    ASSERT_TRUE(datos);
    // The caller owns the transaction: it is opened before Aplicar and committed after it, and the
    // counts are read from the returned value afterwards.
    db::Transaction tx(c);
    // Table 88 is the one stored in Lluvias. No download rules are passed, so this shows the plain
    // behaviour.
    const auto cuenta = EscritorDescarga(*c, *TablasSincronizacion::Buscar(88)).Aplicar(*datos);
    tx.commit();
    EXPECT_EQ(cuenta.eliminados, 1);
    EXPECT_EQ(cuenta.omitidos, 1);
    EXPECT_EQ(cuenta.guardados, 1);
    // Two seeded rows, less the one deleted, plus the one added, make 2 again. The total alone
    // would not show which row went, so the three counts above are checked first.
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Lluvias")).toInt(), 2);
    // A tombstone here would make a deletion that came from the service look like one made on this
    // farm.
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM RegistroEliminado")).toInt(), 0);
    // The stamp must be the object's fechaActualizacion, 2 February at 07:00. Its fechaCreacion is
    // a day earlier, so a mix-up of the two, or a stamp taken from the clock, would show.
    EXPECT_EQ(db::toDateTime(c->scalar(QStringLiteral("SELECT Modificado FROM Lluvias WHERE GuidLluviaRegistro = "
                                                      "'{AAAAAAAA-0000-4000-8000-000000000003}'"))),
              QDateTime(QDate(2024, 2, 2), QTime(7, 0)));
}

// An object whose GUID is empty or null names no row: keyed "{}", every
// such object would overwrite the one row before it. Each is passed over.
TEST(EscritorDescargaFinca, UnGuidVacioNoHaceUnaFilaComun)
{
    auto c = fincaprueba::abrir(fincaprueba::copiarPlantilla());
    // Counted before the run, so the last check needs no knowledge of what the template holds.
    const qint64 antes = c->scalar(QStringLiteral("SELECT COUNT(*) FROM Lluvias")).toLongLong();
    // Both objects carry a clear false mark and a valid date, which leaves the GUID as the only
    // reason to pass them over. One has it empty and the other null, as the two could take
    // different paths.
    const auto datos = JSON::ParsearJson(QStringLiteral(
        "[{\"guidLluviaRegistro\":\"\",\"eliminado\":false,\"fecha\":\"2024-02-01T00:00:00 +0000\",\"cantidad\":3},"
        "{\"guidLluviaRegistro\":null,\"eliminado\":false,\"fecha\":\"2024-02-02T00:00:00 +0000\",\"cantidad\":4}]"));
    ASSERT_TRUE(datos);
    db::Transaction tx(c);
    const auto cuenta = EscritorDescarga(*c, *TablasSincronizacion::Buscar(88)).Aplicar(*datos);
    tx.commit();
    // Both are counted as omitted, so the caller can tell that something arrived and was not
    // stored.
    EXPECT_EQ(cuenta.omitidos, 2);
    EXPECT_EQ(cuenta.guardados, 0);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Lluvias")).toLongLong(), antes);
}

// Users: the upload does not list the table, so the object's shape is given
// here. A plain password is stored only in its hashed form, a hashed one as
// sent; a user of the same name takes the service's GUID; a deleted one goes.
TEST(EscritorDescargaFinca, UsuariosConContrasenaProtegida)
{
    // The number 124 is the same one that picks the download rules below; the two must agree.
    // Mid(u.GuidUsuario, 2, 36) takes the 36 characters between the braces, the form in which the
    // service sends a GUID.
    const TablasSincronizacion::Tabla usuarios{124, 0, "Usuario", "usuario", "Usuario u", "u", "",
                                               {{"guidUsuario", "Mid(u.GuidUsuario, 2, 36)"},
                                                {"usuario", "u.Usuario"},
                                                {"password", "u.Password"},
                                                {"nombre", "u.Nombre"},
                                                {"fechaCreacion", "u.Creado"},
                                                {"fechaActualizacion", "u.Modificado"}}};
    auto c = fincaprueba::abrir(fincaprueba::copiarPlantilla());
    // Made beforehand so that the very same text can be sent and later compared with the stored
    // column.
    const QString hecha = PasswordHash::Crear(QStringLiteral("otra"));
    // Ana exists under GUID 1 while the service knows her under GUID 3, so only the name can join
    // them. Luis has the same GUID on both sides and is there to be deleted.
    c->execute(QStringLiteral("INSERT INTO Usuario (Usuario, Nombre, Password, GuidUsuario) VALUES "
                              "('Ana', 'Ana Ruiz', 'x', '{AAAAAAAA-0000-4000-8000-000000000001}'), "
                              "('Luis', 'Luis', 'y', '{AAAAAAAA-0000-4000-8000-000000000004}')"));
    // Pedro is new and comes with a plain password. The second object says "ana" in lower case,
    // against the stored "Ana", and carries no nombre. The third has just a GUID and a mark, which
    // is enough for a deletion.
    const auto datos = JSON::ParsearJson(
        QStringLiteral("[{\"guidUsuario\":\"AAAAAAAA-0000-4000-8000-000000000002\",\"usuario\":\"pedro\","
                       "\"password\":\"secreta\",\"eliminado\":false},"
                       "{\"guidUsuario\":\"AAAAAAAA-0000-4000-8000-000000000003\",\"usuario\":\"ana\","
                       "\"password\":\"%1\",\"eliminado\":false},"
                       "{\"guidUsuario\":\"AAAAAAAA-0000-4000-8000-000000000004\",\"eliminado\":true}]")
            .arg(hecha));
    ASSERT_TRUE(datos);
    db::Transaction tx(c);
    const auto cuenta = EscritorDescarga(*c, usuarios, ReglasDescarga::Buscar(124)).Aplicar(*datos);
    tx.commit();
    // Pedro added and Ana changed make 2; Luis is counted only as deleted.
    EXPECT_EQ(cuenta.guardados, 2);
    EXPECT_EQ(cuenta.eliminados, 1);
    const QString pedro =
        c->scalar(QStringLiteral("SELECT Password FROM Usuario WHERE GuidUsuario = '{AAAAAAAA-0000-4000-8000-000000000002}'"))
            .toString();
    // The two checks complete each other: the first shows that the stored text has the hashed
    // form, the second that it is the hash of "secreta" and not of something else.
    EXPECT_TRUE(PasswordHash::esHash(pedro)) << pedro.toStdString();
    EXPECT_TRUE(PasswordHash::Verificar(QStringLiteral("secreta"), pedro));
    // One entry is expected for all users but pedro, so a surviving Luis or a second Ana would
    // lengthen the text. Its parts show the name taken as sent, Nombre kept because the object had
    // none, a 1 for the password equal to hecha, and the GUID changed from 1 to 3.
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT group_concat(Usuario || '/' || Nombre || '/' || (Password = ?) || '/' || "
                                       "GuidUsuario) FROM Usuario WHERE Usuario <> 'pedro'"),
                        {hecha})
                  .toString(),
              QStringLiteral("ana/Ana Ruiz/1/{AAAAAAAA-0000-4000-8000-000000000003}"));
    // The plain password must not leak into the error log while it is being replaced by its hash.
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM RegistroErrores WHERE Descripcion LIKE '%secreta%'")).toInt(), 0);
}

// References arrive by GUID: a column a reference fills never takes the
// number the other farm sent beside it. A reference no row here holds is
// stored as 0 (Null where the table says so), or drops the row where the
// table needs its animal; only while the table it names failed or waits in
// the same run does the object wait for it. A catalogue writes a deleted
// object like any other.
TEST(EscritorDescargaFinca, ReferenciasPorGuidYPadresQueFaltan)
{
    auto c = fincaprueba::abrir(fincaprueba::copiarPlantilla());
    // The labour is number 7 on this farm, while the object below sends 2 for the same labour, so
    // the stored number tells which of the two was used.
    c->execute(QStringLiteral("INSERT INTO ListaLabores (IDLabor, Descripcion, GuidListaLabor) VALUES "
                              "(7, 'Corte', '{AAAAAAAA-0000-4000-8000-000000000001}')"));
    c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, GuidAnimal) VALUES (5, 'Oveja', "
                              "'{AAAAAAAA-0000-4000-8000-000000000002}')"));
    // Borrows a paddock of the template, number 1, and cuts the braces off its GUID so that it can
    // be sent as the service would.
    const QString potrero = c->scalar(QStringLiteral("SELECT substr(GuidListaPotrero, 2, 36) FROM Potreros WHERE IDPotrero = 1")).toString();
    // Applies one array to the table numbered indice. The set atrasadas lists the tables that
    // failed or still wait in this run; it is passed by address, and the default empty one lives
    // until the call ends, which is as long as it is used.
    const auto aplicar = [&](int indice, const QString& arreglo, const std::set<int>& atrasadas = {}) {
        const auto datos = JSON::ParsearJson(arreglo);
        // EXPECT and not ASSERT, because a lambda that returns a value cannot hold a fatal
        // assertion.
        EXPECT_TRUE(datos);
        db::Transaction tx(c);
        const auto cuenta = EscritorDescarga(*c, *TablasSincronizacion::Descripcion(indice), ReglasDescarga::Buscar(indice), &atrasadas)
                                .Aplicar(*datos);
        tx.commit();
        return cuenta;
    };
    auto n = aplicar(54, QStringLiteral("[{\"guidLaborRealizada\":\"BBBBBBBB-0000-4000-8000-000000000001\",\"guidListaPotrero\":\"%1\","
                                        "\"guidListaLabor\":\"AAAAAAAA-0000-4000-8000-000000000001\",\"detalle\":\"2\","
                                        "\"eliminado\":false}]").arg(potrero));
    EXPECT_EQ(n.guardados, 1);
    // Detalle must be 7, found through guidListaLabor, and not the "2" sent in detalle. The query
    // needs no condition because this is the only row in Labores.
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT Detalle FROM Labores")).toInt(), 7);

    // X names a row no table here holds; the ewe is animal 5.
    const QString x = QStringLiteral("CCCCCCCC-0000-4000-8000-000000000009");
    // Written without braces, as it is sent; the row inserted above holds the same GUID with them.
    const QString oveja = QStringLiteral("AAAAAAAA-0000-4000-8000-000000000002");
    // Builds an array of one object. The number n is padded with zeros to twelve digits, so 3
    // gives a GUID ending in 000000000003, and resto adds the remaining keys as ready JSON text.
    const auto objeto = [](const char* guid, int n, const QString& resto) {
        return QStringLiteral("[{\"%1\":\"BBBBBBBB-0000-4000-8000-%2\",%3,\"eliminado\":false}]")
            .arg(QLatin1String(guid))
            .arg(n, 12, 10, QLatin1Char('0'))
            .arg(resto);
    };
    // Builds the query that reads back the row written from objeto. Its n must be the one given to
    // objeto: with another number a COUNT(*) case would read 0 whatever had been stored.
    const auto fila = [](const char* columnas, const char* tabla, const char* guid, int n) {
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '{BBBBBBBB-0000-4000-8000-%4}'")
            .arg(QLatin1String(columnas), QLatin1String(tabla), QLatin1String(guid))
            .arg(n, 12, 10, QLatin1Char('0'));
    };
    struct Caso {
        const char* que;
        // Chooses both the table description and its download rules.
        int indice;
        QString arreglo;
        std::set<int> atrasadas;  // tables behind in this run
        QString consulta;
        // Compared as text, so several columns can be joined with '/' and checked at once.
        QString esperado;
        bool espera;  // held back, the table's version kept
    };
    // Table 9 is the animals and 67 the employees. Wool is tried twice with the same unknown
    // animal: alone it is stored with animal 0, and with 9 in atrasadas it is held back. For
    // weighings both runs leave no row, so only espera tells a dropped row from a waiting one. In
    // the heat case the ewe is found and the other two references are not, hence "5/0/0". Each
    // case has its own GUID number, as they all share one database.
    const Caso casos[] = {
        {"lana de un animal que no está: animal 0", 56, objeto("guidLana", 3, QStringLiteral("\"guidAnimal\":\"%1\"").arg(x)), {},
         fila("IDAnimal", "Lana", "GuidLana", 3), QStringLiteral("0"), false},
        {"lana mientras los animales fallan en la corrida", 56, objeto("guidLana", 4, QStringLiteral("\"guidAnimal\":\"%1\"").arg(x)),
         {9}, fila("COUNT(*)", "Lana", "GuidLana", 4), QStringLiteral("0"), true},
        {"pesaje de un animal que no está: no se guarda", 97, objeto("guidPesaje", 5, QStringLiteral("\"guidAnimal\":\"%1\"").arg(x)),
         {}, fila("COUNT(*)", "Pesajes", "GuidPesaje", 5), QStringLiteral("0"), false},
        {"pesaje mientras los animales fallan en la corrida", 97,
         objeto("guidPesaje", 6, QStringLiteral("\"guidAnimal\":\"%1\"").arg(x)), {9}, fila("COUNT(*)", "Pesajes", "GuidPesaje", 6),
         QStringLiteral("0"), true},
        {"celo de macho y empleado desconocidos: 0 en ambos", 15,
         objeto("guidCalorServicio", 7,
                QStringLiteral("\"guidAnimal\":\"%1\",\"guidMacho\":\"%2\",\"guidListaEmpleado\":\"%2\",\"fecha\":\"2024-03-01T00:00:00 "
                               "+0000\",\"esServicio\":\"true\"")
                    .arg(oveja, x)),
         {}, fila("IDAnimal || '/' || IDToro || '/' || IDEmpleado", "CaloresServicios", "GuidCalorServicio", 7),
         QStringLiteral("5/0/0"), false},
        {"celo mientras la lista de empleados falla en la corrida", 15,
         objeto("guidCalorServicio", 8,
                QStringLiteral("\"guidAnimal\":\"%1\",\"guidListaEmpleado\":\"%2\",\"fecha\":\"2024-03-02T00:00:00 +0000\"").arg(oveja, x)),
         {67}, fila("COUNT(*)", "CaloresServicios", "GuidCalorServicio", 8), QStringLiteral("0"), true},
        {"animal de motivo de salida desconocido: se guarda", 9,
         objeto("guidAnimal", 9, QStringLiteral("\"nombre\":\"Vendida\",\"guidListaMotivoSalida\":\"%1\"").arg(x)), {},
         fila("Nombre || '/' || CAST(MotivoSalida AS INTEGER)", "Animales", "GuidAnimal", 9), QStringLiteral("Vendida/0"), false},
        {"lectura del clima de un animal que no está: animal 0", 107,
         objeto("guidRegistroITH", 10,
                QStringLiteral("\"guidAnimal\":\"%1\",\"numeroDispositivo\":\"4\",\"fecha\":\"2024-05-20T10:00:00 +0000\","
                               "\"temperatura\":\"20\"")
                    .arg(x)),
         {}, fila("IDAnimal", "RegistroITH", "GuidRegistroITH", 10), QStringLiteral("0"), false},
        {"entrada de kardex de una entrada de semen que llega después en la corrida: 0", 51,
         objeto("guidKardexEntrada", 11, QStringLiteral("\"guidSemenEntrada\":\"%1\",\"cantidad\":3").arg(x)), {},
         fila("IDEntradaSemen", "EntradasKardex", "GuidKardexEntrada", 11), QStringLiteral("0"), false},
        {"inventario de semen de un toro que no está: nada espera", 110,
         objeto("guidSemenInventario", 13, QStringLiteral("\"guidListaSemen\":\"%1\",\"cantidad\":2").arg(x)), {},
         fila("IDElemento", "InventarioSemen", "GuidInventarioSemen", 13), QStringLiteral("0"), false},
        {"palpación de un animal que no está: no se guarda", 90,
         objeto("guidPalpacion", 14, QStringLiteral("\"guidAnimal\":\"%1\",\"diasGestacion\":40").arg(x)), {},
         fila("COUNT(*)", "Palpaciones", "GuidPalpacion", 14), QStringLiteral("0"), false},
        {"control lechero mientras los animales fallan en la corrida", 26,
         objeto("guidControlLechero", 15, QStringLiteral("\"guidAnimal\":\"%1\",\"litros\":2").arg(x)), {9},
         fila("COUNT(*)", "ControlLechero", "GuidControlLechero", 15), QStringLiteral("0"), true},
        {"grupo que no está: grupo 0", 48,
         objeto("guidGrupoAnimal", 16, QStringLiteral("\"guidListaGrupo\":\"%1\",\"guidAnimal\":\"%2\"").arg(x, oveja)), {},
         fila("IDGrupo || '/' || IDAnimal", "Grupos", "GuidGrupoAnimal", 16), QStringLiteral("0/5"), false},
        {"prefijo de una raza que no está: raza 0", 100,
         objeto("guidPrefijo", 17, QStringLiteral("\"guidListaRaza\":\"%1\",\"nombre\":\"LK\"").arg(x)), {},
         fila("IDRaza || '/' || Prefijo", "Prefijo", "GuidPrefijo", 17), QStringLiteral("0/LK"), false},
        {"aforo de un potrero que no está: potrero 0", 2,
         objeto("guidAforo", 18, QStringLiteral("\"guidListaPotrero\":\"%1\",\"aforo\":12").arg(x)), {},
         fila("IDPotrero", "Aforos", "GuidAforo", 18), QStringLiteral("0"), false},
        {"preventiva de un tratamiento que no está: tratamiento 0", 101,
         objeto("guidPreventivaAplicada", 19, QStringLiteral("\"guidAnimal\":\"%1\",\"guidListaTratamientoPreventivo\":\"%2\"").arg(oveja, x)),
         {}, fila("IDAnimal || '/' || IDPreventiva", "PreventivaAplicada", "GuidPreventivaAplicada", 19), QStringLiteral("5/0"), false},
        {"trazabilidad de un animal que no está: animal 0", 123,
         objeto("guidTrazabilidad", 20, QStringLiteral("\"guidAnimal\":\"%1\",\"nombreFinca\":\"La Loma\"").arg(x)), {},
         fila("IDAnimal || '/' || NombreFinca", "Trazabilidad", "GuidTrazabilidad", 20), QStringLiteral("0/La Loma"), false},
        {"transferencia de una receptora que no está: animal 0", 122,
         objeto("guidTransferenciaEmbrion", 21, QStringLiteral("\"guidAnimal\":\"%1\",\"guidPadre\":\"%2\"").arg(x, x)), {},
         fila("IDAnimal || '/' || IDPadre", "TransferenciaEmbriones", "GuidTransferenciaEmbrion", 21), QStringLiteral("0/0"), false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.que);
        n = aplicar(k.indice, k.arreglo, k.atrasadas);
        // A row dropped for want of its animal does not count here; only one held back for a later
        // run does.
        EXPECT_EQ(n.sinPadre, k.espera ? 1 : 0);
        // A null column would read as an empty text, so an expected "0" also proves that a number
        // was stored.
        EXPECT_EQ(c->scalar(k.consulta).toString(), k.esperado);
    }

    // The mark is true, yet the breed must be stored: table 82 is a catalogue, and its rows may
    // still be named by others.
    n = aplicar(82, QStringLiteral("[{\"guidListaRaza\":\"BBBBBBBB-0000-4000-8000-000000000004\",\"nombre\":\"Lacaune\",\"eliminado\":true}]"));
    EXPECT_EQ(n.guardados, 1);
    // Not passed over either: the object counts as saved and nothing else.
    EXPECT_EQ(n.omitidos, 0);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT Nombre FROM Razas WHERE GuidListaRaza = '{BBBBBBBB-0000-4000-8000-000000000004}'")).toString(),
              QStringLiteral("Lacaune"));
}

// The milk buyers come down as any list that never deletes: a new buyer is
// added with its name, the same GUID again changes that row, and one the
// service marks deleted is written too; nothing of them is ever sent.
TEST(EscritorDescargaFinca, LosCompradoresDeLecheSeEscribenPorSuGuid)
{
    auto c = fincaprueba::abrir(fincaprueba::copiarPlantilla());
    // Same steps as in the test above, fixed to table 59 and with no tables behind in the run.
    const auto aplicar = [&](const QString& arreglo) {
        const auto datos = JSON::ParsearJson(arreglo);
        EXPECT_TRUE(datos);
        db::Transaction tx(c);
        const auto cuenta = EscritorDescarga(*c, *TablasSincronizacion::Descripcion(59), ReglasDescarga::Buscar(59)).Aplicar(*datos);
        tx.commit();
        return cuenta;
    };
    // The mark %1 stands twice, as the last digit of the GUID and as the day of the stamp, and one
    // arg fills both: 1 gives a GUID ending in 1 and 2024-06-01. This holds for a single digit
    // only.
    const QString comprador = QStringLiteral("{\"guidListaComprador\":\"DDDDDDDD-0000-4000-8000-00000000000%1\",\"nombre\":\"%2\","
                                             "\"fechaActualizacion\":\"2024-06-0%1T10:00:00 +0000\",\"eliminado\":%3}");
    // Both objects count as saved, the one marked deleted included.
    EXPECT_EQ(aplicar(u'[' + comprador.arg(1).arg(QStringLiteral("Lácteos Sur"), QStringLiteral("false")) + u',' +
                      comprador.arg(2).arg(QStringLiteral("Quesera"), QStringLiteral("true")) + u']')
                  .guardados,
              2);
    // The GUID of the first buyer again with a new name: this must change its row and not add a
    // third.
    EXPECT_EQ(aplicar(u'[' + comprador.arg(1).arg(QStringLiteral("Lácteos del Sur"), QStringLiteral("false")) + u']').guardados, 1);
    // The inner query sorts by GUID, so the joined text has a fixed order. Two entries prove that
    // the second call updated the row in place, and the stamps are those sent, stored with a space
    // and without the zone.
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT group_concat(Descripcion || '/' || GuidListaComprador || '/' || Modificado, ' ') FROM "
                                       "(SELECT * FROM ListaCompradores ORDER BY GuidListaComprador)"))
                  .toString(),
              QStringLiteral("Lácteos del Sur/{DDDDDDDD-0000-4000-8000-000000000001}/2024-06-01 10:00:00 "
                             "Quesera/{DDDDDDDD-0000-4000-8000-000000000002}/2024-06-02 10:00:00"));
    // The buyer marked deleted must leave no tombstone either.
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM RegistroEliminado")).toInt(), 0);
}

// A flag, a sex or an income sent as a word or a letter is true only for the
// word or letter that stands for true ("true" or "verdadero", "H", "I");
// every other text, the empty one included, is false.
TEST(EscritorDescargaFinca, UnaBanderaEsCiertaSoloConSuPalabra)
{
    // The expression says how the column is sent: 0 goes out as 'M', anything else as 'H'. The
    // download has to read it backwards, so an "H" must end as a value that is not 0.
    const TablasSincronizacion::Tabla abortos{0, 33, "Aborto", "aborto", "Abortos ab", "ab", "",
                                              {{"guidAborto", "Mid(ab.GuidAborto, 2, 36)"}, {"sexo", "IIF(ab.Sexo=0, 'M', 'H')"}}};
    // Same form with other letters: 0 goes out as 'E' and the rest as 'I'.
    const TablasSincronizacion::Tabla economia{31, 39, "Economía", "economia", "Economia e", "e", "",
                                               {{"guidEconomia", "Mid(e.GuidEconomia, 2, 36)"},
                                                {"ingreso", "IIF(e.Ingreso=0, 'E', 'I')"}}};
    // Here the two values are words, so the JSON booleans are tried as well as the texts.
    const TablasSincronizacion::Tabla actividades{
        57, 1, "Actividad", "listaactividadeconomia", "ListaActividades l", "l", "",
        {{"guidListaActividadEconomia", "Mid(l.GuidListaActividadEconomia, 2, 36)"}, {"activo", "IIF(l.Activo=0, 'false', 'true')"}}};
    struct Caso {
        const TablasSincronizacion::Tabla* tabla;
        // The quotes are part of enviado, which is how a text "true" and a bare true can both be
        // listed.
        const char *guid, *clave, *columna, *enviado;  // enviado: the JSON value
        bool cierto;  // the column reads as true
    } casos[] = {
        {&abortos, "guidAborto", "sexo", "Sexo", "\"H\"", true},
        {&abortos, "guidAborto", "sexo", "Sexo", "\"h\"", true},
        {&abortos, "guidAborto", "sexo", "Sexo", "\"M\"", false},
        {&abortos, "guidAborto", "sexo", "Sexo", "\"x\"", false},
        {&abortos, "guidAborto", "sexo", "Sexo", "\"\"", false},
        {&abortos, "guidAborto", "sexo", "Sexo", "\" H\"", false},
        {&abortos, "guidAborto", "sexo", "Sexo", "\"h\\t\"", false},
        {&abortos, "guidAborto", "sexo", "Sexo", "\"\\u00A0H\"", false},
        {&economia, "guidEconomia", "ingreso", "Ingreso", "\"I\"", true},
        {&economia, "guidEconomia", "ingreso", "Ingreso", "\"i\"", true},
        {&economia, "guidEconomia", "ingreso", "Ingreso", "\"E\"", false},
        {&economia, "guidEconomia", "ingreso", "Ingreso", "\"G\"", false},
        {&economia, "guidEconomia", "ingreso", "Ingreso", "\"I \"", false},
        {&economia, "guidEconomia", "ingreso", "Ingreso", "\"\\ti\"", false},
        {&actividades, "guidListaActividadEconomia", "activo", "Activo", "\"true\"", true},
        {&actividades, "guidListaActividadEconomia", "activo", "Activo", "\"Verdadero\"", true},
        {&actividades, "guidListaActividadEconomia", "activo", "Activo", "true", true},
        {&actividades, "guidListaActividadEconomia", "activo", "Activo", "\"false\"", false},
        {&actividades, "guidListaActividadEconomia", "activo", "Activo", "\"FALSO\"", false},
        {&actividades, "guidListaActividadEconomia", "activo", "Activo", "false", false},
        {&actividades, "guidListaActividadEconomia", "activo", "Activo", "\"1\"", false},
        {&actividades, "guidListaActividadEconomia", "activo", "Activo", "\"si\"", false},
        {&actividades, "guidListaActividadEconomia", "activo", "Activo", "\"\"", false},
        {&actividades, "guidListaActividadEconomia", "activo", "Activo", "\" true\"", false},
        {&actividades, "guidListaActividadEconomia", "activo", "Activo", "\"true\\n\"", false},
    };
    auto c = fincaprueba::abrir(fincaprueba::copiarPlantilla());
    // Numbers the GUIDs, so every case adds a row of its own and none reads the result of the one
    // before.
    int n = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.clave) + " = " + caso.enviado);
        const QString guid = QStringLiteral("CCCCCCCC-0000-4000-8000-%1").arg(++n, 12, 10, QLatin1Char('0'));
        // All four marks are filled in a single call, so a value already put in is not searched
        // for further marks. The sent value goes in without added quotes, as it brings its own.
        const auto datos = JSON::ParsearJson(QStringLiteral("[{\"%1\":\"%2\",\"%3\":%4,\"eliminado\":false}]")
                                                 .arg(QString::fromLatin1(caso.guid), guid, QString::fromLatin1(caso.clave),
                                                      QString::fromLatin1(caso.enviado)));
        ASSERT_TRUE(datos);
        db::Transaction tx(c);
        // Every case must be saved: a text that is not the right word makes the flag false and
        // does not cost the row.
        EXPECT_EQ(EscritorDescarga(*c, *caso.tabla).Aplicar(*datos).guardados, 1);
        tx.commit();
        // Takes the table's name from the row source by cutting at the first blank: "Abortos ab"
        // gives "Abortos".
        const QString local = QString::fromLatin1(caso.tabla->filas).section(u' ', 0, 0);
        // The column is named like the JSON key but with a capital: guidAborto becomes GuidAborto.
        const QString columnaGuid = QString::fromLatin1(caso.guid).replace(0, 1, u'G');
        const QVariant v = c->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(QString::fromLatin1(caso.columna), local, columnaGuid),
                                     {u'{' + guid + u'}'});
        // A null would also read as false and let the false cases pass with nothing stored.
        EXPECT_FALSE(v.isNull());
        EXPECT_EQ(v.toBool(), caso.cierto);
    }
}

// A whole-number column takes a number sent with decimals, or a text that
// reads as one, at its nearest whole number, halves to the even one: never
// cut to its whole part. A flag sent as true or false is -1 or 0 in any
// number column.
TEST(EscritorDescargaFinca, UnaColumnaNumericaTomaElNumeroQueLlega)
{
    // The columns stand bare here, with no IIF around them, so the type of the column decides how
    // a value is stored.
    const TablasSincronizacion::Tabla abortos{0, 33, "Aborto", "aborto", "Abortos a", "a", "",
                                              {{"guidAborto", "Mid(a.GuidAborto, 2, 36)"},
                                               {"aborto", "a.Aborto"},
                                               {"edadFeto", "a.EdadFeto"}}};
    // Halves show the rounding: 2.5 goes down to 2 and 3.5 up to 4, both even. Cutting would turn
    // -2.7 into -2, where -3 is expected. Unlike the words of a flag, a number sent as text may
    // have blanks around it. EdadFeto keeps 2.7 whole, yet still takes true as -1.
    struct Caso {
        const char *clave, *columna;  // Aborto is a whole number, EdadFeto a real one
        const char* enviado;          // the JSON value
        double guardado;
    } casos[] = {
        {"aborto", "Aborto", "2.7", 3},          {"aborto", "Aborto", "2.5", 2},
        {"aborto", "Aborto", "3.5", 4},          {"aborto", "Aborto", "-2.7", -3},
        {"aborto", "Aborto", "-0.4", 0},         {"aborto", "Aborto", "7", 7},
        {"aborto", "Aborto", "\"2.7\"", 3},      {"aborto", "Aborto", "\" 3.5 \"", 4},
        {"aborto", "Aborto", "true", -1},        {"aborto", "Aborto", "false", 0},
        {"edadFeto", "EdadFeto", "2.7", 2.7},    {"edadFeto", "EdadFeto", "true", -1},
        {"edadFeto", "EdadFeto", "false", 0},
    };
    auto c = fincaprueba::abrir(fincaprueba::copiarPlantilla());
    // Gives each case a GUID, and so a row, of its own.
    int n = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.clave) + " = " + caso.enviado);
        const QString guid = QStringLiteral("BBBBBBBB-0000-4000-8000-%1").arg(++n, 12, 10, QLatin1Char('0'));
        // The value is put in as it stands, so the quotes in enviado alone decide between a JSON
        // number and a text.
        const auto datos = JSON::ParsearJson(QStringLiteral("[{\"guidAborto\":\"%1\",\"%2\":%3,\"eliminado\":false}]")
                                                 .arg(guid, QString::fromLatin1(caso.clave), QString::fromLatin1(caso.enviado)));
        ASSERT_TRUE(datos);
        db::Transaction tx(c);
        EXPECT_EQ(EscritorDescarga(*c, abortos).Aplicar(*datos).guardados, 1);
        tx.commit();
        const QVariant v = c->scalar(QStringLiteral("SELECT %1 FROM Abortos WHERE GuidAborto = ?").arg(QString::fromLatin1(caso.columna)),
                                     {u'{' + guid + u'}'});
        // A null reads as 0.0, which would pass for the cases that expect 0.
        EXPECT_FALSE(v.isNull());
        // An exact comparison is enough: whole numbers have an exact double, and 2.7 is read from
        // the same digits on both sides.
        EXPECT_EQ(v.toDouble(), caso.guardado);
    }
}

}  // namespace
