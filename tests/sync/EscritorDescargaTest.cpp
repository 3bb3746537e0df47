#include "support/FincaPrueba.h"
#include "sync/EscritorDescarga.h"

#include "core/PasswordHash.h"
#include "core/db/Values.h"
#include "sync/ReglasDescarga.h"

namespace {

TEST(ConversionesDescarga, FechasBanderasYEliminado)
{
    // Whatever zone follows the clock time, the day and time stay as
    // written; the day alone keeps no time and never the zero date.
    struct Fecha {
        const char* texto;
        QDateTime hora;  // invalid: none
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
    for (const Fecha& f : fechas) {
        EXPECT_EQ(db::toDateTime(EscritorDescarga::FechaHora(JSON::JsonValue(f.texto))), f.hora) << f.texto;
        const QVariant dia = EscritorDescarga::FechaCorta(JSON::JsonValue(f.texto));
        EXPECT_EQ(dia.toDate(), f.dia) << f.texto;
        EXPECT_EQ(dia.isNull(), !f.dia.isValid()) << f.texto;
    }
    EXPECT_TRUE(EscritorDescarga::Booleano(JSON::JsonValue("TRUE")));
    EXPECT_TRUE(EscritorDescarga::Booleano(JSON::JsonValue("Verdadero")));
    EXPECT_TRUE(EscritorDescarga::Booleano(JSON::JsonValue(true)));
    EXPECT_FALSE(EscritorDescarga::Booleano(JSON::JsonValue("1")));
    EXPECT_FALSE(EscritorDescarga::Booleano(JSON::JsonValue("false")));

    struct Eliminado {
        JSON::JsonValue v;
        int esperado;
    } eliminados[] = {
        {JSON::JsonValue(true), 1}, {JSON::JsonValue("Verdadero"), 1}, {JSON::JsonValue("true"), 1},
        {JSON::JsonValue(false), 0}, {JSON::JsonValue("falso"), 0},  {JSON::JsonValue("FALSE"), 0},
        {JSON::JsonValue(), -1},     {JSON::JsonValue::null(), -1},  {JSON::JsonValue(1), -1},
        {JSON::JsonValue("si"), -1},
    };
    for (const Eliminado& e : eliminados)
        EXPECT_EQ(EscritorDescarga::Eliminado(e.v), e.esperado) << e.v.serializar().toStdString();
}

// Deletions from the service leave no tombstone and stamps stay the
// object's; an object whose flag is no flag is skipped, never deleted.
TEST(EscritorDescargaFinca, AplicaSinLapidasNiSellosPropios)
{
    auto c = fincaprueba::abrir(fincaprueba::copiarPlantilla());
    c->execute(QStringLiteral("INSERT INTO Lluvias (Fecha, Cantidad, GuidLluviaRegistro, Creado, Modificado) VALUES "
                              "('2024-01-01', 3, '{AAAAAAAA-0000-4000-8000-000000000001}', '2024-01-01', '2024-01-01'), "
                              "('2024-01-02', 4, '{AAAAAAAA-0000-4000-8000-000000000002}', '2024-01-02', '2024-01-02')"));
    const auto datos = JSON::ParsearJson(QStringLiteral(
        "[{\"guidLluviaRegistro\":\"aaaaaaaa-0000-4000-8000-000000000001\",\"eliminado\":\"true\"},"
        "{\"guidLluviaRegistro\":\"AAAAAAAA-0000-4000-8000-000000000002\",\"eliminado\":null},"
        "{\"guidLluviaRegistro\":\"AAAAAAAA-0000-4000-8000-000000000003\",\"eliminado\":false,"
        "\"fecha\":\"2024-02-01T00:00:00 +0000\",\"fechaCreacion\":\"2024-02-01T07:00:00 +0000\","
        "\"fechaActualizacion\":\"2024-02-02T07:00:00 +0000\"}]"));
    ASSERT_TRUE(datos);
    db::Transaction tx(c);
    const auto cuenta = EscritorDescarga(*c, *TablasSincronizacion::Buscar(88)).Aplicar(*datos);
    tx.commit();
    EXPECT_EQ(cuenta.eliminados, 1);
    EXPECT_EQ(cuenta.omitidos, 1);
    EXPECT_EQ(cuenta.guardados, 1);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Lluvias")).toInt(), 2);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM RegistroEliminado")).toInt(), 0);
    EXPECT_EQ(db::toDateTime(c->scalar(QStringLiteral("SELECT Modificado FROM Lluvias WHERE GuidLluviaRegistro = "
                                                      "'{AAAAAAAA-0000-4000-8000-000000000003}'"))),
              QDateTime(QDate(2024, 2, 2), QTime(7, 0)));
}

// Users: the upload does not list the table, so the object's shape is given
// here. A plain password is stored only in its hashed form, a hashed one as
// sent; a user of the same name takes the service's GUID; a deleted one goes.
TEST(EscritorDescargaFinca, UsuariosConContrasenaProtegida)
{
    const TablasSincronizacion::Tabla usuarios{124, 0, "Usuario", "usuario", "Usuario u", "u", "",
                                               {{"guidUsuario", "Mid(u.GuidUsuario, 2, 36)"},
                                                {"usuario", "u.Usuario"},
                                                {"password", "u.Password"},
                                                {"nombre", "u.Nombre"},
                                                {"fechaCreacion", "u.Creado"},
                                                {"fechaActualizacion", "u.Modificado"}}};
    auto c = fincaprueba::abrir(fincaprueba::copiarPlantilla());
    const QString hecha = PasswordHash::Crear(QStringLiteral("otra"));
    c->execute(QStringLiteral("INSERT INTO Usuario (Usuario, Nombre, Password, GuidUsuario) VALUES "
                              "('Ana', 'Ana Ruiz', 'x', '{AAAAAAAA-0000-4000-8000-000000000001}'), "
                              "('Luis', 'Luis', 'y', '{AAAAAAAA-0000-4000-8000-000000000004}')"));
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
    EXPECT_EQ(cuenta.guardados, 2);
    EXPECT_EQ(cuenta.eliminados, 1);
    const QString pedro =
        c->scalar(QStringLiteral("SELECT Password FROM Usuario WHERE GuidUsuario = '{AAAAAAAA-0000-4000-8000-000000000002}'"))
            .toString();
    EXPECT_TRUE(PasswordHash::esHash(pedro)) << pedro.toStdString();
    EXPECT_TRUE(PasswordHash::Verificar(QStringLiteral("secreta"), pedro));
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT group_concat(Usuario || '/' || Nombre || '/' || (Password = ?) || '/' || "
                                       "GuidUsuario) FROM Usuario WHERE Usuario <> 'pedro'"),
                        {hecha})
                  .toString(),
              QStringLiteral("ana/Ana Ruiz/1/{AAAAAAAA-0000-4000-8000-000000000003}"));
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM RegistroErrores WHERE Descripcion LIKE '%secreta%'")).toInt(), 0);
}

// References arrive by GUID: a column a reference fills never takes the
// number the other farm sent beside it, and an object whose parent the run
// has not brought yet is refused rather than written with a 0; a catalogue
// passes a deletion over without counting it as a fault.
TEST(EscritorDescargaFinca, ReferenciasPorGuidYPadresQueFaltan)
{
    auto c = fincaprueba::abrir(fincaprueba::copiarPlantilla());
    c->execute(QStringLiteral("INSERT INTO ListaLabores (IDLabor, Descripcion, GuidListaLabor) VALUES "
                              "(7, 'Corte', '{AAAAAAAA-0000-4000-8000-000000000001}')"));
    c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, GuidAnimal) VALUES (5, 'Oveja', "
                              "'{AAAAAAAA-0000-4000-8000-000000000002}')"));
    const QString potrero = c->scalar(QStringLiteral("SELECT substr(GuidListaPotrero, 2, 36) FROM Potreros WHERE IDPotrero = 1")).toString();
    const auto aplicar = [&](int indice, const QString& arreglo) {
        const auto datos = JSON::ParsearJson(arreglo);
        EXPECT_TRUE(datos);
        db::Transaction tx(c);
        const auto cuenta = EscritorDescarga(*c, *TablasSincronizacion::Buscar(indice), ReglasDescarga::Buscar(indice)).Aplicar(*datos);
        tx.commit();
        return cuenta;
    };
    auto n = aplicar(54, QStringLiteral("[{\"guidLaborRealizada\":\"BBBBBBBB-0000-4000-8000-000000000001\",\"guidListaPotrero\":\"%1\","
                                        "\"guidListaLabor\":\"AAAAAAAA-0000-4000-8000-000000000001\",\"detalle\":\"2\","
                                        "\"eliminado\":false}]").arg(potrero));
    EXPECT_EQ(n.guardados, 1);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT Detalle FROM Labores")).toInt(), 7);

    const QString deOtra = QStringLiteral("\"guidAnimal\":\"CCCCCCCC-0000-4000-8000-000000000009\",\"eliminado\":false}");
    for (const auto& [indice, objeto] : {std::pair{97, QStringLiteral("[{\"guidPesaje\":\"BBBBBBBB-0000-4000-8000-000000000002\",") + deOtra + u']'},
                                          std::pair{56, QStringLiteral("[{\"guidLana\":\"BBBBBBBB-0000-4000-8000-000000000003\",") + deOtra + u']'}}) {
        SCOPED_TRACE(indice);
        n = aplicar(indice, objeto);
        EXPECT_EQ(n.sinPadre, 1);
        EXPECT_EQ(n.guardados + n.rechazados, 0);
    }
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM Pesajes) + (SELECT COUNT(*) FROM Lana)")).toInt(), 0);

    n = aplicar(82, QStringLiteral("[{\"guidListaRaza\":\"BBBBBBBB-0000-4000-8000-000000000004\",\"eliminado\":true}]"));
    EXPECT_EQ(n.conservados, 1);
    EXPECT_EQ(n.omitidos, 0);
}

// A flag, a sex or an income sent as a word or a letter is true only for the
// word or letter that stands for true ("true" or "verdadero", "H", "I");
// every other text, the empty one included, is false.
TEST(EscritorDescargaFinca, UnaBanderaEsCiertaSoloConSuPalabra)
{
    const TablasSincronizacion::Tabla abortos{0, 33, "Aborto", "aborto", "Abortos ab", "ab", "",
                                              {{"guidAborto", "Mid(ab.GuidAborto, 2, 36)"}, {"sexo", "IIF(ab.Sexo=0, 'M', 'H')"}}};
    const TablasSincronizacion::Tabla economia{31, 39, "Economía", "economia", "Economia e", "e", "",
                                               {{"guidEconomia", "Mid(e.GuidEconomia, 2, 36)"},
                                                {"ingreso", "IIF(e.Ingreso=0, 'E', 'I')"}}};
    const TablasSincronizacion::Tabla actividades{
        57, 1, "Actividad", "listaactividadeconomia", "ListaActividades l", "l", "",
        {{"guidListaActividadEconomia", "Mid(l.GuidListaActividadEconomia, 2, 36)"}, {"activo", "IIF(l.Activo=0, 'false', 'true')"}}};
    struct Caso {
        const TablasSincronizacion::Tabla* tabla;
        const char *guid, *clave, *columna, *enviado;  // enviado: the JSON value
        bool cierto;  // the column reads as true
    } casos[] = {
        {&abortos, "guidAborto", "sexo", "Sexo", "\"H\"", true},
        {&abortos, "guidAborto", "sexo", "Sexo", "\"h\"", true},
        {&abortos, "guidAborto", "sexo", "Sexo", "\"M\"", false},
        {&abortos, "guidAborto", "sexo", "Sexo", "\"x\"", false},
        {&abortos, "guidAborto", "sexo", "Sexo", "\"\"", false},
        {&economia, "guidEconomia", "ingreso", "Ingreso", "\"I\"", true},
        {&economia, "guidEconomia", "ingreso", "Ingreso", "\"i\"", true},
        {&economia, "guidEconomia", "ingreso", "Ingreso", "\"E\"", false},
        {&economia, "guidEconomia", "ingreso", "Ingreso", "\"G\"", false},
        {&actividades, "guidListaActividadEconomia", "activo", "Activo", "\"true\"", true},
        {&actividades, "guidListaActividadEconomia", "activo", "Activo", "\"Verdadero\"", true},
        {&actividades, "guidListaActividadEconomia", "activo", "Activo", "true", true},
        {&actividades, "guidListaActividadEconomia", "activo", "Activo", "\"false\"", false},
        {&actividades, "guidListaActividadEconomia", "activo", "Activo", "\"FALSO\"", false},
        {&actividades, "guidListaActividadEconomia", "activo", "Activo", "false", false},
        {&actividades, "guidListaActividadEconomia", "activo", "Activo", "\"1\"", false},
        {&actividades, "guidListaActividadEconomia", "activo", "Activo", "\"si\"", false},
        {&actividades, "guidListaActividadEconomia", "activo", "Activo", "\"\"", false},
    };
    auto c = fincaprueba::abrir(fincaprueba::copiarPlantilla());
    int n = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.clave) + " = " + caso.enviado);
        const QString guid = QStringLiteral("CCCCCCCC-0000-4000-8000-%1").arg(++n, 12, 10, QLatin1Char('0'));
        const auto datos = JSON::ParsearJson(QStringLiteral("[{\"%1\":\"%2\",\"%3\":%4,\"eliminado\":false}]")
                                                 .arg(QString::fromLatin1(caso.guid), guid, QString::fromLatin1(caso.clave),
                                                      QString::fromLatin1(caso.enviado)));
        ASSERT_TRUE(datos);
        db::Transaction tx(c);
        EXPECT_EQ(EscritorDescarga(*c, *caso.tabla).Aplicar(*datos).guardados, 1);
        tx.commit();
        const QString local = QString::fromLatin1(caso.tabla->filas).section(u' ', 0, 0);
        const QString columnaGuid = QString::fromLatin1(caso.guid).replace(0, 1, u'G');
        const QVariant v = c->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(QString::fromLatin1(caso.columna), local, columnaGuid),
                                     {u'{' + guid + u'}'});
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
    const TablasSincronizacion::Tabla abortos{0, 33, "Aborto", "aborto", "Abortos a", "a", "",
                                              {{"guidAborto", "Mid(a.GuidAborto, 2, 36)"},
                                               {"aborto", "a.Aborto"},
                                               {"edadFeto", "a.EdadFeto"}}};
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
    int n = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.clave) + " = " + caso.enviado);
        const QString guid = QStringLiteral("BBBBBBBB-0000-4000-8000-%1").arg(++n, 12, 10, QLatin1Char('0'));
        const auto datos = JSON::ParsearJson(QStringLiteral("[{\"guidAborto\":\"%1\",\"%2\":%3,\"eliminado\":false}]")
                                                 .arg(guid, QString::fromLatin1(caso.clave), QString::fromLatin1(caso.enviado)));
        ASSERT_TRUE(datos);
        db::Transaction tx(c);
        EXPECT_EQ(EscritorDescarga(*c, abortos).Aplicar(*datos).guardados, 1);
        tx.commit();
        const QVariant v = c->scalar(QStringLiteral("SELECT %1 FROM Abortos WHERE GuidAborto = ?").arg(QString::fromLatin1(caso.columna)),
                                     {u'{' + guid + u'}'});
        EXPECT_FALSE(v.isNull());
        EXPECT_EQ(v.toDouble(), caso.guardado);
    }
}

}  // namespace
