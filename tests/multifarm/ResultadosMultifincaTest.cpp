// The group's results stored from the portal's page and reduced to the
// whole-range rows, on a real farm file.

#include "support/FincaPrueba.h"
#include "support/TrampaEscuchada.h"

#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "multifarm/ResultadosMultifinca.h"

#include <map>

namespace {

using ResultadosMultifinca::Elemento;

class ResultadosMultifincaTest : public fincaprueba::FincaTest {
protected:
    // Only the rows each test writes, not the names the template ships.
    void SetUp() override
    {
        FincaTest::SetUp();
        finca->ejecutar("DELETE FROM MultifincaUltimo");
    }
    // An indicator's period rows (period p takes figures[p-1]) and its "_0"
    // row; Sumatoria holds the same figures.
    void indicador(const QString& i, const QStringList& figuras)
    {
        for (int p = 0; p < figuras.size(); ++p)
            fila(i + u'_' + QString::number(p + 1), figuras[p], figuras[p]);
        fila(i + "_0", "99", "99");
    }
    void fila(const QString& n, const QString& valor, const QVariant& suma = QVariant())
    {
        finca->ejecutar("INSERT INTO MultifincaUltimo (NomCampo, Valor, Sumatoria) VALUES (?, ?, ?)",
                        {n, valor, suma});
    }
    QString valor(const QString& n) { return c()->scalar("SELECT Valor FROM MultifincaUltimo WHERE NomCampo = ?", {n}).toString(); }
    double suma(const QString& n) { return c()->scalar("SELECT Sumatoria FROM MultifincaUltimo WHERE NomCampo = ?", {n}).toDouble(); }
    std::shared_ptr<db::Connection> c() { return FarmHandles::farmConnection(); }
};

TEST_F(ResultadosMultifincaTest, LasMedianasYLosTotalesDeCadaIndicador)
{
    struct Caso {
        const char* indicador;
        QStringList figuras;
        const char* valor;  // "_0" Valor after SacarMediana
    };
    const Caso casos[] = {
        {"dfpobtTotAnimales", {"5", "", "3"}, "3"},                   // empty counts 0: 0, 3, 5
        {"dfreprodtGestacionVacas", {"4", "0", "8", "6"}, "6"},       // zeros left out
        {"dfpobtRelVientreToro", {"1", "2", "3", "4"}, "2.5"},
        {"dfreprodtNumPartosVacas", {"2", "3", ""}, "5"},             // a total
        {"dfprodtVacasOrdeno", {"0", "0", "5"}, "0"},                 // zeros kept
        {"dfprodtLeche305", {"0.00", "0", "2"}, "1"},                 // "0.00" is no "0"
        {"dfreprodtSalidasLactantes", {"1", "7", "3"}, "3"},          // median here, total in the sums
        {"dfpobtDoce", {"1", "1", "1", "1", "1", "1", "2", "2", "2", "9", "9", "9"}, "1.5"},  // 10-12 once
    };
    for (const Caso& k : casos)
        indicador(k.indicador, k.figuras);
    fila("dfpobtSolo_0", "9", 9);
    fila("dfdfFechaCorte", "2024-3-31", 0);
    fila("dfdfNumFincas", "25", 25);

    for (int vez = 0; vez < 2; ++vez) {  // a second call gives the same
        ResultadosMultifinca::SacarMediana(c());
        ResultadosMultifinca::SacarSumatoria(c());
        for (const Caso& k : casos)
            EXPECT_EQ(valor(QString(k.indicador) + "_0"), k.valor) << k.indicador;
        EXPECT_EQ(valor("dfpobtSolo_0"), "0");
        EXPECT_EQ(valor("dfdfFechaCorte"), "2024-3-31");
        EXPECT_EQ(valor("dfdfNumFincas"), "25");
        EXPECT_EQ(suma("dfreprodtSalidasLactantes_0"), 11);
        EXPECT_EQ(suma("dfreprodtNumPartosVacas_0"), 5);
        EXPECT_EQ(suma("dfreprodtGestacionVacas_0"), 6);
        EXPECT_EQ(suma("dfpobtTotAnimales_0"), 3);
        EXPECT_EQ(suma("dfdfNumFincas"), 25);
    }
}

TEST_F(ResultadosMultifincaTest, LaPaginaDeResultadosLlenaCadaFilaYLasDeTodoElAno)
{
    fila("dfpobtTotAnimales_3", "x", 1);
    fila("dfpobtTotAnimales_4", "x", 1);
    fila("dfpobtTotAnimales_0", "", 0);
    fila("dfdfNumFincas", "", 0);
    fila("dfreprodtOtra_1", "viejo", 5);
    const std::map<QString, QString> pagina{{"dfpobtTotAnimales_3", "12"},   {"dfpobtTotAnimales_3sum", "340"},
                                            {"dfpobtTotAnimales_4", "14"},   {"dfpobtTotAnimales_4sum", ""},
                                            {"dfdfNumFincas", "7"},           {"dfpobtTotAnimales_0", "no"}};
    const Elemento elemento = [&](const QString& n) -> std::optional<QString> {
        const auto it = pagina.find(n);
        return it == pagina.end() ? std::nullopt : std::optional<QString>(it->second);
    };
    int avances = 0;
    ResultadosMultifinca::GuardarResultados(c(), elemento, [&] { ++avances; });
    EXPECT_EQ(avances, 5);
    EXPECT_EQ(valor("dfpobtTotAnimales_3"), "12");
    EXPECT_EQ(suma("dfpobtTotAnimales_3"), 340);
    EXPECT_EQ(suma("dfpobtTotAnimales_4"), 0);  // an empty sum is 0
    EXPECT_EQ(valor("dfdfNumFincas"), "7");
    EXPECT_EQ(valor("dfreprodtOtra_1"), "");    // missing element: empty value, sum 0
    EXPECT_EQ(suma("dfreprodtOtra_1"), 0);
    EXPECT_EQ(valor("dfpobtTotAnimales_0"), "13");
    EXPECT_EQ(suma("dfpobtTotAnimales_0"), 170);

    // A failure part way stores nothing of the page.
    finca->ejecutar("CREATE TRIGGER falla BEFORE UPDATE ON MultifincaUltimo WHEN NEW.NomCampo = 'dfdfNumFincas' "
                    "BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
    const Elemento otra = [](const QString&) -> std::optional<QString> { return QString("1"); };
    EXPECT_THROW(ResultadosMultifinca::GuardarResultados(c(), otra), db::Error);
    EXPECT_EQ(valor("dfpobtTotAnimales_3"), "12");
}

// A failed whole-range update goes to the central handler under the
// routine's name: retry runs it again, leave keeps the rows as they were.
TEST_F(ResultadosMultifincaTest, UnFalloDeLaMedianaOLaSumaVaAlManejador)
{
    indicador("dfpobtUno", {"4", "6", "8"});
    finca->ejecutar("CREATE TRIGGER falla BEFORE UPDATE ON MultifincaUltimo WHEN NEW.NomCampo = 'dfpobtUno_0' "
                    "BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
    TrampaEscuchada trampa({Dialogos::vbRetry, Dialogos::vbAbort, Dialogos::vbAbort});
    ResultadosMultifinca::SacarMediana(c());
    ResultadosMultifinca::SacarSumatoria(c());
    EXPECT_EQ(trampa.atrapados, (QStringList{"basInformes.SacarMediana", "basInformes.SacarMediana",
                                      "basInformes.SacarSumatoria"}));
    EXPECT_TRUE(trampa.dialogos.colasVacias());
    EXPECT_EQ(valor("dfpobtUno_0"), "99");
}

// Each indicator's store is its own step (2): going on past one that fails
// stores the indicators after it, and the step is told with the failure.
TEST_F(ResultadosMultifincaTest, SeguirTrasUnIndicadorQueNoSeGuardaPasaAlSiguiente)
{
    indicador("dfpobtUno", {"4", "6", "8"});
    indicador("dfpobtDos", {"1", "3"});
    finca->ejecutar("DELETE FROM RegistroErrores");
    finca->ejecutar("CREATE TRIGGER falla BEFORE UPDATE ON MultifincaUltimo WHEN NEW.NomCampo = 'dfpobtUno_0' "
                    "BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
    TrampaEscuchada trampa({Dialogos::vbIgnore, Dialogos::vbIgnore});
    ResultadosMultifinca::SacarMediana(c());
    ResultadosMultifinca::SacarSumatoria(c());
    EXPECT_EQ(trampa.atrapados, (QStringList{"basInformes.SacarMediana", "basInformes.SacarSumatoria"}));
    EXPECT_EQ(valor("dfpobtUno_0"), "99");
    EXPECT_EQ(valor("dfpobtDos_0"), "2");
    EXPECT_EQ(suma("dfpobtDos_0"), 2);
    EXPECT_EQ(c()->scalar("SELECT COUNT(*) FROM RegistroErrores WHERE Paso = 2").toInt(), 2);
}

TEST_F(ResultadosMultifincaTest, DosFilasDelMismoNombreTomanLosElementosDeLaUltima)
{
    // Names compare as the table's collation does: without regard to case.
    fila("dfpobtDos_1", "", 0);
    fila("DFPOBTDOS_1", "", 0);
    fila("dfpobtDos_0", "", 0);
    fila("DfPobtDos_0", "", 0);
    const std::map<QString, QString> pagina{{"dfpobtDos_1", "4"}, {"DFPOBTDOS_1", "6"}, {"DFPOBTDOS_1sum", "8"}};
    ResultadosMultifinca::GuardarResultados(c(), [&](const QString& n) -> std::optional<QString> {
        const auto it = pagina.find(n);
        return it == pagina.end() ? std::nullopt : std::optional<QString>(it->second);
    });
    EXPECT_EQ(c()->scalar("SELECT group_concat(NomCampo || '=' || Valor || '/' || Sumatoria, ' ') FROM "
                          "(SELECT * FROM MultifincaUltimo ORDER BY rowid)")
                  .toString(),
              "dfpobtDos_1=6/8.0 DFPOBTDOS_1=6/8.0 dfpobtDos_0=6/8.0 DfPobtDos_0=6/8.0");
}

}  // namespace
