#include "support/FincaPrueba.h"
#include "sync/EscritorDescarga.h"

#include "core/db/Values.h"

namespace {

TEST(ConversionesDescarga, FechasBanderasYEliminado)
{
    struct Fecha {
        const char* texto;
        QDateTime esperada;  // invalid: none
    } fechas[] = {
        {"2024-05-04T12:00:00 +0000", QDateTime(QDate(2024, 5, 4), QTime(12, 0))},
        {"2024-05-04T12:00:00-0500", QDateTime(QDate(2024, 5, 4), QTime(12, 0))},  // stripped, never applied
        {"2024-05-04T12:00:00-0400", QDateTime(QDate(2024, 5, 4), QTime(12, 0))},
        {"2024-05-04T12:00:00+0200", QDateTime()},  // another offset stays and fails
        {"no es fecha", QDateTime()},
    };
    for (const Fecha& f : fechas) {
        const QVariant v = EscritorDescarga::FechaHora(JSON::JsonValue(f.texto));
        EXPECT_EQ(db::toDateTime(v), f.esperada) << f.texto;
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

}  // namespace
