// The upload's indicator summary over a real farm file: the dashboard codes
// refreshed through the herd indicators, then the chart settings and their
// colour bands posted to the stand-in service.

#include "support/FincaPrueba.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/JSON.h"
#include "core/db/Connection.h"
#include "indicators/IndicadoresFincaMultifinca.h"
#include "multifarm/IndicadoresFinca.h"
#include "support/ServidorHttpPrueba.h"

#include <QTemporaryDir>

namespace {

using namespace Qt::StringLiterals;

// Joins a real farm file, the herd indicators and an HTTP server inside the test. Calling enviar
// refreshes the chart values and posts them, and the tests then compare the farm's tables with the
// requests the server recorded.
class IndicadoresFincaTest : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        FincaTest::SetUp();
        ASSERT_TRUE(servidor.iniciar()) << servidor.error().toStdString();
        TransporteMultifinca::Configuracion k;
        k.direccion = servidor.base();
        // The transport is given the test server's own certificate file, needed to accept its
        // connection.
        k.archivoCA = servidor.certificado();
        k.msEnviar = k.msRecibir = 2000;
        k.carpeta = carpeta.path();
        transporte = std::make_unique<TransporteMultifinca>(k);
        // This code comes back as numIdFinca in the rows posted.
        transporte->setCodigo(u"518"_s);
    }
    // The date is fixed so that the results don't depend on the day the test is run. A null
    // `fuente` is allowed and means that nothing is sent.
    basMultifinca::EnvioIndicadores enviar(FuenteIndicadoresFinca* fuente)
    {
        return basMultifinca::EnviarMultifincaIndicadoresFinca(*transporte, FarmHandles::farmConnection(),
                                                               QDate(2024, 5, 15), fuente);
    }

    // Answers each request with 201 and an empty list. The transport is declared after the server
    // and the folder, so it is destroyed before both of them.
    ServidorHttpPrueba servidor{[](const ServidorHttpPrueba::Peticion&) {
        return ServidorHttpPrueba::Respuesta{201, "[]"};
    }};
    QTemporaryDir carpeta;
    std::unique_ptr<TransporteMultifinca> transporte;
    IndicadoresFincaMultifinca fuente;
};

TEST_F(IndicadoresFincaTest, SinFilasNadaSeGuardaYAmbosEnviosSeHacen)
{
    const auto r = enviar(&fuente);
    EXPECT_TRUE(r.enviado());
    const auto p = servidor.peticiones();
    // One run makes two requests, the chart settings first and the colour bands second. Without
    // rows each still goes out, with an empty list as its body.
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].ruta, "/configuracionchart");
    EXPECT_EQ(p[0].cuerpo, "[]");
    EXPECT_EQ(p[1].ruta, "/colorrango");
    EXPECT_EQ(p[1].cuerpo, "[]");
    EXPECT_EQ(finca->escalar(u"SELECT count(*) FROM ConfiguracionChart"_s).toInt(), 0);

    // Without the herd indicators nothing goes: stale values are no summary.
    EXPECT_FALSE(enviar(nullptr).enviado());
    // The server's list grows over the whole test, so 2 here means that the second call added
    // nothing.
    EXPECT_EQ(servidor.peticiones().size(), 2u);
}

// A refresh step that fails goes to the central handler: going on past it
// still posts the chart settings and their colour bands; leaving posts
// nothing.
TEST_F(IndicadoresFincaTest, TrasUnaFallaDelRefrescoSeguirEnviaYSalirNo)
{
    // Indicator 25 is one that the refresh writes even for an empty herd, so this row makes it run
    // into the trigger below. The 7 shows at the end whether any update got through.
    finca->ejecutar(u"INSERT INTO ConfiguracionChart (IDConfiguracionChart, IDListaIndicadorMultifinca, "
                    "LimiteInferior, LimiteSuperior, MostrarValor, Valor, Activo) VALUES (1, 25, 0, 100, 1, 7, -1)"_s);
    finca->ejecutar(u"CREATE TRIGGER falla BEFORE UPDATE ON ConfiguracionChart BEGIN SELECT RAISE(ABORT, 'rechazada'); END"_s);
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    QStringList informes;
    // The observer holds a reference to the local list, so it has to be taken off before the test
    // returns.
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { informes << modulo + u'.' + proc; });
    struct Caso {
        int respuesta;
        bool actualizado;
        size_t envios;  // requests the service has seen after the case
    };
    // Both cases expect 2 because the count is cumulative: going on sends two requests, and
    // leaving adds none to them.
    for (const Caso& k : {Caso{Dialogos::vbIgnore, true, 2}, Caso{Dialogos::vbAbort, false, 2}}) {
        informes.clear();
        dialogos.encolarRespuesta(k.respuesta);
        const auto r = enviar(&fuente);
        EXPECT_EQ(r.actualizado, k.actualizado) << k.respuesta;
        EXPECT_EQ(r.enviado(), k.actualizado) << k.respuesta;
        EXPECT_EQ(servidor.peticiones().size(), k.envios) << k.respuesta;
        EXPECT_EQ(informes, QStringList{u"basMultifinca.EnviarMultifincaIndicadoresFinca"_s});
        EXPECT_TRUE(dialogos.colasVacias());
    }
    ControlErrores::setObservador(nullptr);
    // Neither answer changed the row: what was posted after vbIgnore went out with the old value
    // still in the table.
    EXPECT_EQ(finca->escalar(u"SELECT Valor FROM ConfiguracionChart"_s).toDouble(), 7.0);
}

TEST_F(IndicadoresFincaTest, UnHatoVacioGuardaCeroEnPvpYConservaLosDemas)
{
    // 25 "PVP", 134 "PVPRC", 136 "PVPA", 185 "TD"; an inactive row is refreshed and sent too.
    finca->ejecutar(u"INSERT INTO ConfiguracionChart (IDConfiguracionChart, IDListaIndicadorMultifinca, "
                    "LimiteInferior, LimiteSuperior, MostrarValor, SufijoNumero, Tema, MostrarToolTip, Valor, Activo, "
                    "Modificado) VALUES (1, 25, 0, 100, 1, '%', NULL, 0, 7, 0, '2020-01-01 00:00:00'), "
                    "(2, 134, 0, 100, 1, NULL, NULL, 0, 7, -1, '2020-01-01 00:00:00'), "
                    "(3, 136, 0, 1, 1, NULL, NULL, 0, 7, -1, '2020-01-01 00:00:00'), "
                    "(4, 185, 0, 100, 1, NULL, NULL, 0, 7, -1, '2020-01-01 00:00:00')"_s);
    finca->ejecutar(u"INSERT INTO ColorRango (IDColorRango, IDConfiguracionChart, IDColor, MinValor, MaxValor, Orden) "
                    "VALUES (5, 1, 2, 0, 50, 1)"_s);
    // The second pass shows that a repeated run gives the same result. It also makes the requests
    // four, with the last pass at p[2] and p[3].
    for (int vez = 0; vez < 2; ++vez)
        ASSERT_TRUE(enviar(&fuente).enviado());

    const auto valor = [this](int id) {
        return finca->escalar(u"SELECT Valor FROM ConfiguracionChart WHERE IDConfiguracionChart = ?"_s, {id}).toDouble();
    };
    const auto modificado = [this](int id) {
        return finca->escalar(u"SELECT Modificado FROM ConfiguracionChart WHERE IDConfiguracionChart = ?"_s, {id})
            .toDateTime()
            .toString(u"yyyy-MM-dd HH:mm:ss"_s);
    };
    EXPECT_EQ(valor(1), 0.0);
    // The changed date shows that row 1 was really saved, and not merely read as zero.
    EXPECT_NE(modificado(1), u"2020-01-01 00:00:00"_s);
    // An empty herd gives these three no new value, so the 7 stays. The old date shows that the
    // rows were not written at all, not even with the same number.
    for (int id : {2, 3, 4}) {
        EXPECT_EQ(valor(id), 7.0) << id;
        EXPECT_EQ(modificado(id), u"2020-01-01 00:00:00"_s) << id;
    }
    // Exactly one row after two runs: the filter that the refresh needs is added once and not
    // repeated.
    EXPECT_EQ(finca->escalar(u"SELECT count(*) FROM Filtro WHERE Subsistema = 'Produccion' AND Item = 'Lactante/Seca' "
                             "AND Tipo = 1 AND Valor = 'Lactante'"_s)
                  .toInt(),
              1);

    const auto p = servidor.peticiones();
    ASSERT_EQ(p.size(), 4u);
    const auto filas = JSON::ParsearJson(QString::fromUtf8(p[2].cuerpo));
    // The count is checked first because the rows are then taken by position, and item(1) is the
    // first of them.
    ASSERT_TRUE(filas && filas->count() == 4) << p[2].cuerpo.toStdString();
    const auto& primera = filas->item(1);
    QStringList claves;
    for (const auto& [clave, v] : primera.objeto()->miembros())
        claves << clave;
    // The keys are joined in the order they were posted, so a change of order fails here as much
    // as a missing key.
    EXPECT_EQ(claves.join(u','), u"numIdFinca,idConfiguracionChart,codIndicador,lowerLimit,upperLimit,showValue,"
                                 "numberSuffix,theme,showToolTip,value,activo"_s);
    EXPECT_EQ(primera["codIndicador"].aTexto(), u"25"_s);
    // A row the run did not save still has its Null theme: "0".
    EXPECT_EQ(filas->item(2)["theme"].aTexto(), u"0"_s);
    // The posted value is the refreshed 0, not the 7 the row began with, so the refresh is done
    // before the settings are read for sending.
    EXPECT_EQ(primera["value"].aTexto(), u"0"_s);
    EXPECT_EQ(primera["activo"].aTexto(), u"0"_s);
    // The whole body is compared as text: numbers travel as quoted strings, and the farm's code is
    // put before the columns of the band.
    EXPECT_EQ(p[3].cuerpo, "[{\"numIdFinca\":\"518\",\"idColorRango\":\"5\",\"idConfiguracionChart\":\"1\","
                           "\"idColor\":\"2\",\"minValue\":\"0\",\"maxValue\":\"50\",\"orden\":\"1\"}]");
}

}  // namespace
