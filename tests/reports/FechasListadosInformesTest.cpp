// The listing period each report family leaves in FechasListados for the
// dialogs and listings that run after it: the reports by time that store
// each period end on column 1's (the oldest), the meat reports by calving
// number keep their window, and the others (the milk report by calving
// number among them) leave the row as they found it. The projection date
// is never touched.

#include "FincaInformes.h"

#include "core/DialogService.h"
#include "reports/basInformes.h"
#include "support/TestEnv.h"

namespace {

using informes::Animal;

class FechasListadosInformes : public informes::FincaInformes {
protected:
    void SetUp() override
    {
        FincaInformes::SetUp();
        const qint32 luna = animal({"Luna", -1, QDate(2020, 3, 1)});
        parto(luna, 1, QDate(2022, 9, 1));
        parto(luna, 2, QDate(2023, 10, 1));
        sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, ?, 2.5)"),
            {luna, QDate(2024, 2, 10)});
        sql(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, 50)"), {luna, QDate(2024, 2, 10)});
        animal({"Trueno", 0, QDate(2021, 1, 1)});
        sql(QStringLiteral("UPDATE FechasListados SET Proyeccion = ?, Inicial = ?, Final = ?"),
            {kProyeccion, kInicial, kFinal});
    }
    QString periodoDejado()
    {
        return uno(QStringLiteral(
                       "SELECT date(Inicial) || ' ' || date(Final) || ' ' || date(Proyeccion) FROM FechasListados"))
            .toString();
    }

    const QDate kProyeccion{2019, 6, 15};
    const QDate kInicial{2019, 1, 1};
    const QDate kFinal{2019, 12, 31};
};

TEST_F(FechasListadosInformes, CadaFamiliaDejaElPeriodoQueLeToca)
{
    // Three months to 30 April 2024 (column 1 runs from the day after 30
    // January, the end moved back three months), or calving
    // numbers 1 and 2 over a year's window.
    const QString sinCambio = QStringLiteral("2019-01-01 2019-12-31 2019-06-15");
    const QString columna1 = QStringLiteral("2024-01-31 2024-02-29 2019-06-15");
    const QString ventana = QStringLiteral("2023-05-01 2024-04-30 2019-06-15");
    struct Caso {
        const char* familia;
        int tipo, subtipo;
        bool porParto;
        QString dejado;
    };
    const Caso casos[] = {
        {"población por tiempo", 1, 1, false, sinCambio},
        {"reproducción por tiempo", 1, 2, false, sinCambio},
        {"leche por tiempo", 1, 3, false, columna1},
        {"carne por tiempo", 1, 4, false, columna1},
        {"calor-servicio-concepción", 1, 5, false, sinCambio},
        {"mercado de leche", 6, 1, false, columna1},
        {"población por productividad", 2, 1, false, sinCambio},
        {"reproducción por productividad", 2, 2, false, sinCambio},
        {"producción por productividad", 2, 3, false, sinCambio},
        {"población por parto", 7, 1, true, sinCambio},
        {"reproducción por parto", 7, 2, true, sinCambio},
        {"leche por parto", 7, 3, true, sinCambio},
        {"carne por parto", 7, 4, true, ventana},
        {"población por parto del asistente", 3, 1, true, sinCambio},
        {"reproducción por parto del asistente", 3, 2, true, sinCambio},
        {"carne por parto del asistente", 3, 3, true, ventana},
    };
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.familia);
        informes::limpiarEstado();
        if (c.porParto) {
            estado().FechaInicialInforme = QDate(2023, 5, 1);
            estado().FechaFinalInforme = QDate(2024, 4, 30);
            estado().PartoDesde = 1;
            estado().NumeroPeriodos = 2;
            estado().Periodicidad = 1;
            estado().UnidadPeriodo = QStringLiteral("m");
        } else {
            periodo(QDate(2024, 4, 30), 3);
        }
        sql(QStringLiteral("UPDATE FechasListados SET Proyeccion = ?, Inicial = ?, Final = ?"),
            {kProyeccion, kInicial, kFinal});
        ASSERT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), c.tipo, c.subtipo, ruta));
        EXPECT_EQ(periodoDejado(), c.dejado);
    }
    EXPECT_TRUE(dialogos.mensajes().empty());
}

}  // namespace
