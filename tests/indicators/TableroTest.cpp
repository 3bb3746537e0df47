#include "indicators/CColorRango.h"
#include "indicators/CConfiguracionChart.h"
#include "indicators/basDashboard.h"

#include "core/ControlErrores.h"
#include "core/db/Connection.h"
#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/TrampaEscuchada.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

// Adds two builders to the farm fixture: one for the form's input, one for band rows written
// straight to the table without going through CColorRango.
class Tablero : public fincaprueba::FincaRegistros {
protected:
    // The limits are passed as text because Guardar does the parsing itself, so a test can hand it
    // "12.5", "abc" or nothing at all. The tooltip and active flags are left at the struct's own
    // defaults.
    static basDashboard::Configuracion configuracion(qint64 id, const QString& inferior, const QString& superior)
    {
        basDashboard::Configuracion c;
        c.idIndicador = id;
        c.indicador = QStringLiteral("Indicador %1").arg(id);
        c.limiteInferior = inferior;
        c.limiteSuperior = superior;
        c.tema = QStringLiteral("Campo");
        c.sufijo = QStringLiteral(" %");
        c.mostrarValor = true;
        return c;
    }
    // An empty QVariant binds as NULL and makes a pending band, one that belongs to no chart yet;
    // a number ties the band to that chart id. No chart row has to exist for the number given.
    void banda(QVariant configuracion, int orden)
    {
        sql(QStringLiteral("INSERT INTO ColorRango (IDColor, IDConfiguracionChart, MinValor, MaxValor, Orden) "
                           "VALUES (4, ?, 0, 2, ?)"),
            {configuracion, orden});
    }
};

// Two saves of the same indicator must end in one row: the first inserts it, the second finds it
// by its indicator and updates it.
TEST_F(Tablero, AplicarInsertaLuegoActualizaYGuardaElValorAlmacenado)
{
    banda({}, 1);  // typed before the chart existed
    const basDashboard::Resultado r = basDashboard::Guardar(configuracion(25, QStringLiteral("0"), QStringLiteral("100")));
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(r.mensaje, QStringLiteral("Configuración del indicador \"Indicador 25\" guardada satisfactoriamente"));
    // The pending band now carries the new chart's id, so the save adopted it.
    EXPECT_EQ(cuenta(QStringLiteral("ColorRango"), QStringLiteral("IDConfiguracionChart = ?"), {r.idConfiguracion}), 1);
    // The flags and the theme are joined into one text: 1 for the shown value, 0 for the tooltip,
    // 0 for active, then "Campo". A newly saved chart therefore starts inactive.
    EXPECT_EQ(uno(QStringLiteral("SELECT MostrarValor || MostrarToolTip || Activo || Tema FROM ConfiguracionChart")).toString(),
              QStringLiteral("100Campo"));

    // Both stamps are set far back and Valor is given a number the form doesn't carry, so the next
    // save shows which columns it touches and which it leaves.
    sql(QStringLiteral("UPDATE ConfiguracionChart SET Creado = '2000-01-01', Modificado = '2000-01-01', Valor = 7.5"));
    // Limits are rounded to whole numbers with halves going to the even neighbour: 12.5 becomes 12
    // and 13,5 becomes 14. The second one also shows that a decimal comma is accepted.
    const basDashboard::Resultado otra = basDashboard::Guardar(configuracion(25, QStringLiteral("12.5"), QStringLiteral("13,5")));
    ASSERT_TRUE(otra.ok);
    EXPECT_EQ(otra.idConfiguracion, r.idConfiguracion);
    EXPECT_EQ(cuenta(QStringLiteral("ConfiguracionChart")), 1);
    // Valor and Creado keep what the UPDATE above put there, while Modificado has moved past 2001
    // (the closing 1). An update that rewrote the whole row would lose the 7.5.
    EXPECT_EQ(uno(QStringLiteral("SELECT LimiteInferior || '|' || LimiteSuperior || '|' || Valor || '|' || substr(Creado, 1, 10) "
                                 "|| '|' || (Modificado > '2001') FROM ConfiguracionChart")).toString(),
              QStringLiteral("12|14|7.5|2000-01-01|1"));

    CConfiguracionChart leida;
    // The lookup by short code reaches the same chart that was saved under indicator 25. TD has no
    // chart here, so its lookup returns false and leaves the id at 0.
    ASSERT_TRUE(leida.ObtenerBySiglaIndicador(QStringLiteral("PVP")));
    EXPECT_EQ(leida.IDConfiguracionChart, r.idConfiguracion);
    EXPECT_DOUBLE_EQ(leida.Valor, 7.5);
    CConfiguracionChart ninguna;
    EXPECT_FALSE(ninguna.ObtenerBySiglaIndicador(QStringLiteral("TD")));
    EXPECT_EQ(ninguna.IDConfiguracionChart, 0);
}

// A limit left empty is saved as 0; one that is no number is refused.
TEST_F(Tablero, UnLimiteQueNoEsNumeroSeRechazaSinEscribir)
{
    struct Caso {
        const char* texto;
        std::optional<qint64> valor;
    };
    // The two halves go opposite ways, 12.5 down to 12 and 13.5 up to 14, which tells rounding to
    // even from rounding up. Blanks around a number are ignored, and text made only of blanks
    // counts as empty, so it gives 0 and not an error.
    for (const Caso& k : std::vector<Caso>{{"12.5", 12}, {"13.5", 14}, {" -3 ", -3}, {"abc", std::nullopt}, {"", 0}, {"   ", 0}}) {
        QString mensaje;
        EXPECT_EQ(basDashboard::LeerLimite(QString::fromUtf8(k.texto), QStringLiteral("Límite inferior"), &mensaje), k.valor)
            << k.texto;
        // The message is filled exactly when no value comes back, so a caller can rely on either
        // one to detect a refusal.
        EXPECT_EQ(mensaje.isEmpty(), k.valor.has_value()) << k.texto;
    }
    const basDashboard::Resultado r = basDashboard::Guardar(configuracion(25, QStringLiteral("abc"), QStringLiteral("10")));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensaje.contains(QStringLiteral("abc"))) << r.mensaje.toStdString();
    // One bad limit stops the whole save, even though the upper limit, 10, is valid.
    EXPECT_EQ(cuenta(QStringLiteral("ConfiguracionChart")), 0);
    const basDashboard::Resultado vacio = basDashboard::Guardar(configuracion(25, QString(), QStringLiteral("10")));
    ASSERT_TRUE(vacio.ok) << vacio.mensaje.toStdString();
    // typeof tells a stored integer 0 from a NULL or an empty text, which a plain read converted
    // to a number could not do.
    EXPECT_EQ(uno(QStringLiteral("SELECT typeof(LimiteInferior) || LimiteInferior || '|' || LimiteSuperior FROM ConfiguracionChart"))
                  .toString(),
              QStringLiteral("integer0|10"));
    // Nothing chosen: nothing written, nothing said.
    const basDashboard::Resultado nada = basDashboard::Guardar(configuracion(0, QStringLiteral("1"), QStringLiteral("2")));
    EXPECT_FALSE(nada.ok);
    // Indicator 0 means that none is chosen. Callers get ok as false with an empty message, so a
    // false result doesn't always come with a text to show.
    EXPECT_TRUE(nada.mensaje.isEmpty());
}

// A null number of a chart or a band loads as -1 (a null text as empty); a
// band without a chart stays pending.
TEST_F(Tablero, UnNumeroNuloSeCargaComoMenosUno)
{
    // Only the indicator is given; the limits, the value and the suffix are left out and so read
    // back as null.
    sql(QStringLiteral("INSERT INTO ConfiguracionChart (IDListaIndicadorMultifinca) VALUES (25)"));
    CConfiguracionChart g;
    ASSERT_TRUE(g.ObtenerByIdIndicador(25));
    EXPECT_EQ(g.LimiteInferior, -1);
    EXPECT_EQ(g.LimiteSuperior, -1);
    EXPECT_EQ(g.Valor, -1.0);
    EXPECT_EQ(g.SufijoNumero, QString());
    // The explicit NULL keeps any column default from stepping in for the colour.
    sql(QStringLiteral("INSERT INTO ColorRango (IDColor) VALUES (NULL)"));
    CColorRango b;
    ASSERT_TRUE(b.Init(uno(QStringLiteral("SELECT IDColorRango FROM ColorRango")).toLongLong()));
    EXPECT_EQ(b.IDColor, -1);
    EXPECT_EQ(b.MinValor, -1);
    EXPECT_EQ(b.MaxValor, -1);
    EXPECT_EQ(b.Orden, -1);
    // The chart id is an optional and doesn't follow the -1 rule: an empty one is what marks a
    // band as pending, and a -1 would look like a link to a chart.
    EXPECT_FALSE(b.IDConfiguracionChart.has_value());
}

TEST_F(Tablero, CambiarDeIndicadorBorraLasBandasPendientesConLapida)
{
    banda({}, 1);
    banda({}, 2);
    banda(99, 1);
    // Starts at a value Cargar would not report, so the 0 checked below must have been written by
    // the call. Indicator 23 has no chart here, hence 0.
    qint64 id = -1;
    basDashboard::Cargar(23, &id);
    EXPECT_EQ(id, 0);
    // The band of chart 99 is the one left. Each of the two deleted pending bands leaves its own
    // row in RegistroEliminado.
    EXPECT_EQ(cuenta(QStringLiteral("ColorRango")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'ColorRango'")), 2);
}

TEST_F(Tablero, ActivarDejaExactamenteLasMarcadasYSellaCadaFila)
{
    for (qint64 ind : {23, 25, 28, 45, 47})
        ASSERT_TRUE(basDashboard::Guardar(configuracion(ind, QStringLiteral("0"), QStringLiteral("10"))).ok);
    // Every chart starts active with an old stamp, so the call has to switch two of them off (25
    // and 45) and restamp all five.
    sql(QStringLiteral("UPDATE ConfiguracionChart SET Activo = 1, Modificado = '2000-01-01'"));
    ASSERT_TRUE(CConfiguracionChart::ActivarIndicadores({23, 28, 47, 999}));
    EXPECT_EQ(cuenta(QStringLiteral("ConfiguracionChart"), QStringLiteral("Activo = 1")), 3);
    EXPECT_EQ(cuenta(QStringLiteral("ConfiguracionChart"), QStringLiteral("Activo = 1 AND IDListaIndicadorMultifinca IN (23, 28, 47)")), 3);
    // The stamp moves on the charts that stay active as well as on those switched off.
    EXPECT_EQ(cuenta(QStringLiteral("ConfiguracionChart"), QStringLiteral("Modificado < '2001'")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("ConfiguracionChart")), 5);  // no row made for 999

    const auto lista = basDashboard::IndicadoresConfigurados();
    EXPECT_EQ(lista.size(), 5u);
    // The list holds every configured chart, five in all, and the mark follows Activo, so three
    // are marked.
    EXPECT_EQ(std::count_if(lista.begin(), lista.end(), [](const auto& e) { return e.marcado; }), 3);

    // An empty list is a valid request that switches every chart off; it is not taken as "nothing
    // to do".
    ASSERT_TRUE(CConfiguracionChart::ActivarIndicadores({}));
    EXPECT_EQ(cuenta(QStringLiteral("ConfiguracionChart"), QStringLiteral("Activo <> 0")), 0);
}

}  // namespace

namespace {

// A failure of either record reports under the record's object name.
TEST_F(Tablero, LosFallosSeReportanConElNombreDeCadaObjeto)
{
    // With the tables renamed, each save meets a missing table and fails. The names are put back
    // before the checks, so later statements find them again.
    sql(QStringLiteral("ALTER TABLE ColorRango RENAME TO ColorRangoAparte"));
    sql(QStringLiteral("ALTER TABLE ConfiguracionChart RENAME TO ConfiguracionChartAparte"));
    QStringList informes;
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { informes << modulo + "." + proc; });
    CColorRango banda;
    banda.Guardar();
    CConfiguracionChart grafico;
    grafico.Guardar();
    // The observer holds a reference to the local informes, so it must be removed before the test
    // returns.
    ControlErrores::setObservador(nullptr);
    sql(QStringLiteral("ALTER TABLE ColorRangoAparte RENAME TO ColorRango"));
    sql(QStringLiteral("ALTER TABLE ConfiguracionChartAparte RENAME TO ConfiguracionChart"));
    EXPECT_TRUE(informes.contains(QStringLiteral("CCOLORRANGO.Guardar"))) << informes.join(u' ').toStdString();
    EXPECT_TRUE(informes.contains(QStringLiteral("CCONFIGURACIONCHART.Guardar"))) << informes.join(u' ').toStdString();
}

// Every statement of the two records traps at step 1 under its own routine:
// opening a row under the loader that asked for it, writing under the
// writer. A failed opening loads nothing.
TEST_F(Tablero, CadaSentenciaAtrapaEnElPasoUnoBajoSuRutina)
{
    sql(QStringLiteral("INSERT INTO ConfiguracionChart (IDListaIndicadorMultifinca, LimiteInferior, LimiteSuperior) "
                       "VALUES (25, 3, 9)"));
    const qint64 grafico = uno(QStringLiteral("SELECT IDConfiguracionChart FROM ConfiguracionChart")).toLongLong();
    banda({}, 1);
    const qint64 idBanda = uno(QStringLiteral("SELECT IDColorRango FROM ColorRango")).toLongLong();
    // Reads the newest row of the error log as routine/object/step. Ordering by rowid gives
    // insertion order even when several errors share the same time.
    const auto ultimo = [&] {
        return uno(QStringLiteral("SELECT Procedimiento || '/' || Objeto || '/' || Paso FROM RegistroErrores "
                                  "ORDER BY rowid DESC LIMIT 1"))
            .toString();
    };

    // Each entry names the table whose reading is refused, the loader to run and the log row
    // expected. The lookup by short code is refused at ListaIndicadorMultifinca, the list that
    // holds the codes, and not at the chart table.
    const struct {
        const char* tabla;
        std::function<bool()> cargar;
        const char* registro;
    } lecturas[] = {
        {"ConfiguracionChart", [&] { return CConfiguracionChart().Init(grafico); }, "Init/CCONFIGURACIONCHART/1"},
        {"ConfiguracionChart", [] { return CConfiguracionChart().ObtenerByIdIndicador(25); },
         "ObtenerByIdIndicador/CCONFIGURACIONCHART/1"},
        {"ListaIndicadorMultifinca", [] { return CConfiguracionChart().ObtenerBySiglaIndicador(QStringLiteral("PVP")); },
         "ObtenerBySiglaIndicador/CCONFIGURACIONCHART/1"},
        {"ColorRango", [&] { return CColorRango().Init(idBanda); }, "Init/CCOLORRANGO/1"},
    };
    for (const auto& c : lecturas) {
        TrampaEscuchada trampa({Dialogos::vbIgnore});
        // Starts true so that the false checked below has to come from the loader.
        bool cargado = true;
        {
            // The refusal lives only in this block; it is lifted before ultimo reads the log.
            fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QString::fromLatin1(c.tabla));
            cargado = c.cargar();
        }
        EXPECT_FALSE(cargado) << c.registro;
        EXPECT_EQ(ultimo(), QString::fromLatin1(c.registro));
    }

    // The row triggers fire only when a statement touches a row, so the chart and the pending band
    // stored above are needed. The refused UPDATE leaves the band pending, which is why the DELETE
    // that follows still finds one.
    const struct {
        const char* disparador;
        std::function<bool()> escribir;
        const char* registro;
    } escrituras[] = {
        {"UPDATE ON ConfiguracionChart", [] {
             // The trigger is on UPDATE, so this save has to reach the row already stored for
             // indicator 25 with nothing but the indicator set.
             CConfiguracionChart g;
             g.IDListaIndicadorMultifinca = 25;
             return g.Guardar();
         }, "Guardar/CCONFIGURACIONCHART/1"},
        {"UPDATE ON ConfiguracionChart", [] { return CConfiguracionChart::ActivarIndicadores({25}); },
         "ActivarIndicadores/CCONFIGURACIONCHART/1"},
        {"INSERT ON ColorRango", [] { return CColorRango().Guardar(); }, "Guardar/CCOLORRANGO/1"},
        {"UPDATE ON ColorRango", [&] { return CColorRango::AsignarConfiguracionChartANulos(grafico); },
         "AsignarConfiguracionChartANulos/CCOLORRANGO/1"},
        {"DELETE ON ColorRango", [] { return CColorRango::EliminarNulos(); }, "EliminarNulos/CCOLORRANGO/1"},
    };
    for (const auto& c : escrituras) {
        // RAISE(ABORT) undoes the statement and returns an error to the code that ran it.
        sql(QStringLiteral("CREATE TEMP TRIGGER rechaza BEFORE %1 BEGIN SELECT RAISE(ABORT, 'rechazado'); END")
                .arg(QString::fromLatin1(c.disparador)));
        TrampaEscuchada trampa({Dialogos::vbAbort});
        EXPECT_FALSE(c.escribir()) << c.registro;
        // The name is reused on the next turn, so the trigger must go first; otherwise CREATE
        // would fail and the old refusal would still apply.
        sql(QStringLiteral("DROP TRIGGER temp.rechaza"));
        EXPECT_EQ(ultimo(), QString::fromLatin1(c.registro));
    }
}

// A save the farm file refuses at its commit is told under the module's
// Guardar at step 1: nothing is stored; leaving says nothing more, going on
// says the save failed.
TEST_F(Tablero, UnGuardadoQueNoSeConfirmaVaAlManejadorDelModulo)
{
    sql(QStringLiteral("PRAGMA foreign_keys = ON"));
    sql(QStringLiteral("CREATE TEMP TABLE padre (id INTEGER PRIMARY KEY)"));
    // A deferred foreign key is checked at COMMIT and not at the INSERT. The trigger below adds a
    // child whose parent 1 doesn't exist, so every statement of the save succeeds and only the
    // commit fails.
    sql(QStringLiteral("CREATE TEMP TABLE hijo (p INTEGER REFERENCES padre(id) DEFERRABLE INITIALLY DEFERRED)"));
    sql(QStringLiteral("CREATE TEMP TRIGGER huerfano AFTER INSERT ON ConfiguracionChart BEGIN INSERT INTO hijo VALUES (1); END"));
    const struct {
        int respuesta;
        const char* mensaje;
    } casos[] = {{Dialogos::vbAbort, ""}, {Dialogos::vbIgnore, "Error al guardar la configuración del indicador \"Indicador 25\""}};
    // Both turns must insert. If the first failed save left its row behind, the second would
    // update it, the INSERT trigger would not fire and the commit would go through.
    for (const auto& c : casos) {
        TrampaEscuchada trampa({c.respuesta});
        const basDashboard::Resultado r = basDashboard::Guardar(configuracion(25, QStringLiteral("0"), QStringLiteral("100")));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mensaje, QString::fromUtf8(c.mensaje));
        // One entry exactly: the failure reaches the handler once, under the module, and is not
        // reported again by the record's own Guardar.
        EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("basDashboard.Guardar")});
        EXPECT_EQ(cuenta(QStringLiteral("ConfiguracionChart")), 0);
        EXPECT_EQ(uno(QStringLiteral("SELECT Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")).toInt(), 1);
    }
    sql(QStringLiteral("PRAGMA foreign_keys = OFF"));
}

}  // namespace
