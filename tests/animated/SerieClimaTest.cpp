// The climate series (255, 256) over readings and rain records laid down
// here: rounding, missing values and the window's bounds at midnight; and a
// generation of every family.

#include "reports/FincaInformes.h"

#include "animated/CalculadorSerie.h"
#include "animated/basVideodata.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"

#include <QDateTime>

#include <optional>

namespace {

using SeleccionInformes::Intervalo;
using fincaprueba::D;

class SerieClimaTest : public informes::FincaInformes {
protected:
    void lectura(const char* dia, int hora, int minuto, double ith)
    {
        sql(QStringLiteral("INSERT INTO RegistroITH (NumeroDispositivo, Fecha, Temperatura, Humedad, ITH) "
                           "VALUES (1, ?, 20, 50, ?)"),
            {QDateTime(D(dia), QTime(hora, minuto)), ith});
    }
    void lluvia(const char* dia, double mm)
    {
        sql(QStringLiteral("INSERT INTO Lluvias (Fecha, Cantidad) VALUES (?, ?)"), {D(dia), mm});
    }
};

TEST_F(SerieClimaTest, PromedioYLluviaPorVentana)
{
    // May takes the readings after its first midnight up to the one that
    // ends it: 00:05 of 1 May and 00:00 of 1 June (75 and 60: 67.5 gives
    // 68), not 00:00 of 1 May. June: 00:05 of its first day (82.8 gives
    // 83). July: no readings, rain records of 0. August: one reading and
    // one stamped with 1 September alone, that day's midnight (50 and 64:
    // 57); no rain record.
    lectura("2024-05-01", 0, 0, 70);
    lectura("2024-05-01", 0, 5, 75);
    lectura("2024-06-01", 0, 0, 60);
    lectura("2024-06-01", 0, 5, 82.8);
    lectura("2024-08-10", 12, 0, 50);
    sql(QStringLiteral("INSERT INTO RegistroITH (NumeroDispositivo, Fecha, Temperatura, Humedad, ITH) "
                       "VALUES (1, '2024-09-01', 20, 50, 64)"));
    lluvia("2024-05-01", 10);
    lluvia("2024-05-31", 2.5);
    lluvia("2024-06-01", 4);
    lluvia("2024-07-03", 0);
    lluvia("2024-07-20", 0);
    const std::vector<Intervalo> ventanas{{D("2024-05-01"), D("2024-05-31")},
                                          {D("2024-06-01"), D("2024-06-30")},
                                          {D("2024-07-01"), D("2024-07-31")},
                                          {D("2024-08-01"), D("2024-08-31")}};
    const TablaIndicadores t = CalculadoresSerie::DeFamilia(5)->Calcular(finca->conexion(), ventanas, {});
    struct Caso {
        int codigo, columna;
        std::optional<double> esperado;
    };
    for (const Caso& k : {Caso{255, 1, 68}, Caso{256, 1, 13}, Caso{255, 2, 83}, Caso{256, 2, 4},
                          Caso{255, 3, std::nullopt}, Caso{256, 3, 0}, Caso{255, 4, 57},
                          Caso{256, 4, std::nullopt}}) {
        const QVariant v = CalculadoresSerie::Valor(t, k.codigo, k.columna);
        if (k.esperado)
            EXPECT_EQ(v, QVariant(*k.esperado)) << k.codigo << " columna " << k.columna;
        else
            EXPECT_TRUE(v.isNull()) << k.codigo << " columna " << k.columna;
    }
}

// A half as the figure reads goes up even where its binary value lies just
// below: 70.1, 71.8 and 75.6 average 72.49999999999999 (73), and 0.1, 4.1
// and 2.3 of rain add up to 6.499999999999999 (7).
TEST_F(SerieClimaTest, LaMitadComoSeLeeSubeAunqueSuBinarioQuedeDebajo)
{
    lectura("2024-05-02", 8, 0, 70.1);
    lectura("2024-05-03", 8, 0, 71.8);
    lectura("2024-05-04", 8, 0, 75.6);
    lluvia("2024-05-02", 0.1);
    lluvia("2024-05-03", 4.1);
    lluvia("2024-05-04", 2.3);
    const TablaIndicadores t = CalculadoresSerie::DeFamilia(5)->Calcular(
        finca->conexion(), {{D("2024-05-01"), D("2024-05-31")}}, {});
    EXPECT_EQ(CalculadoresSerie::Valor(t, 255, 1).toDouble(), 73);
    EXPECT_EQ(CalculadoresSerie::Valor(t, 256, 1).toDouble(), 7);
}

// Each read is a statement of the climate calculator's trap: past a failed
// index read the rain is still written; leaving writes neither.
TEST_F(SerieClimaTest, UnaLecturaFallidaNoImpideLaOtra)
{
    lectura("2024-06-15", 12, 0, 68.4);
    lluvia("2024-06-15", 7);
    sql(QStringLiteral("ALTER TABLE RegistroITH RENAME TO RegistroITHAparte"));
    basVideodata::Peticion p;
    p.fin = D("2024-06-30");
    p.periodos = 1;
    p.unidad = QStringLiteral("m");
    p.principal = 255;
    p.otros = {{256, 0}};
    p.familia = 5;
    for (const int respuesta : {Dialogos::vbIgnore, Dialogos::vbAbort}) {
        QStringList informes;
        ControlErrores::setObservador(
            [&](long, const QString& proc, const QString& modulo) { informes << modulo + "." + proc; });
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        dialogos.encolarRespuesta(respuesta);
        basVideodata::GenerarVideodata(finca->conexion(), p);
        ControlErrores::setObservador(nullptr);
        EXPECT_EQ(informes, QStringList{"basVideodata.CalcularSerieClima"}) << respuesta;
        EXPECT_TRUE(dialogos.colasVacias()) << respuesta;
        auto valor = [&](int codigo) {
            return uno(QStringLiteral("SELECT ValorCalculado FROM InformacionVideoData WHERE CodigoIndicador = ?"),
                       {codigo});
        };
        EXPECT_TRUE(valor(255).isNull()) << respuesta;
        if (respuesta == Dialogos::vbIgnore)
            EXPECT_EQ(valor(256).toDouble(), 7);
        else
            EXPECT_TRUE(valor(256).isNull());
    }
    sql(QStringLiteral("ALTER TABLE RegistroITHAparte RENAME TO RegistroITH"));
}

// Every family at once: five calculators, the bar to 500, the last window
// of the milk and growth series left as the listing period, and a window
// without readings left without a value.
TEST_F(SerieClimaTest, TodasLasFamiliasJuntas)
{
    animal({"H1", -1, QDate(2020, 1, 1)});
    lectura("2024-06-15", 12, 0, 68.4);
    lluvia("2024-06-15", 7);
    sql(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {D("2023-01-01"), D("2023-12-31")});
    basVideodata::Peticion p;
    p.fin = D("2024-06-30");
    p.periodos = 2;
    p.unidad = QStringLiteral("m");
    p.principal = 16;
    p.otros = {{91, 0}, {151, 0}, {175, 0}, {255, 0}, {256, 0}};
    p.familia = CalculadoresSerie::kTodas;
    int ultimo = 0;
    const auto r = basVideodata::GenerarVideodata(finca->conexion(), p, [&](const QString&, int v) {
        ultimo = v;
        return true;
    });
    EXPECT_EQ(r.calculadores, 5);
    EXPECT_EQ(r.maximoBarra, 500);
    EXPECT_EQ(ultimo, 500);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) || '|' || Inicial || '|' || Final FROM FechasListados")).toString(),
              QStringLiteral("1|2024-05-31|2024-06-30"));
    auto valor = [&](int codigo, int periodo) {
        return uno(QStringLiteral("SELECT ValorCalculado FROM InformacionVideoData WHERE CodigoIndicador = ? "
                                  "AND Periodo = ?"),
                   {codigo, periodo});
    };
    EXPECT_EQ(valor(255, 2).toDouble(), 68);
    EXPECT_EQ(valor(256, 2).toDouble(), 7);
    EXPECT_TRUE(valor(255, 1).isNull());
    EXPECT_TRUE(valor(256, 1).isNull());
    EXPECT_EQ(valor(16, 2).toDouble(), 1);
    EXPECT_EQ(valor(151, 1).toDouble(), 0);  // milk writes 0 where climate writes nothing
}

}  // namespace
