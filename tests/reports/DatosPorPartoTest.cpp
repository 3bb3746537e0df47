// The births criteria (what "Datos Partos" refuses and the columns it
// gives), the data steps by calving number and by productivity over a
// small farm, and the template's calving views on a small farm.

#include "FincaInformes.h"
#include "FuenteApartada.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "reports/DatosPartos.h"
#include "reports/DatosPorParto.h"
#include "reports/FormatoInforme.h"
#include "reports/basInformes.h"
#include "support/TestEnv.h"

#include <QFile>

#include <optional>
#include <vector>

namespace {

TEST(DatosPartos, RefusaYCalculaLasColumnas)
{
    const QDate hoy(2025, 1, 15);
    const QString fechas = QStringLiteral("- Las fechas no pueden ser superiores a la fecha actual");
    const QString orden = QStringLiteral("- Las fechas inicial no puede ser superior a la de proyección");
    const QString ninguno =
        QStringLiteral("- Debe ingresar un valor numérico en por lo menos uno de los parámetros de partos");
    const QString cero = QStringLiteral("- Debe ingresar valores superiores a 0 para parto menor a y parto igual a");
    const QString rango = DatosPartos::kRangoAncho;
    struct Caso {
        QDate inicial, proyeccion;
        const char *mayor, *menor, *igual;
        QStringList errores;
        int desde, columnas;
    };
    const QDate a(2024, 1, 1), b(2024, 12, 31);
    const Caso casos[] = {
        {a, b, "", "", "", {ninguno}, 0, 0},
        {a, b, "", "0", "", {cero}, 0, 0},
        {a, b, "", "", "0", {cero}, 0, 0},
        {a, b, "0", "", "", {}, 1, 10},
        {a, b, "1", "5", "", {}, 2, 3},
        {a, b, "1", "", "", {}, 2, 9},
        {a, b, "", "4", "", {}, 1, 3},
        {a, b, "", "", "3", {}, 3, 1},
        {a, b, "", " 3 ", "", {}, 1, 2},
        {a, b, "1.5", "", "", {}, 2, 9},  // 2.5 rounds to the even 2
        {a, b, "", "13", "", {}, 1, 12},
        // Ranges of no calving number, or below calving 1, pass; a wider
        // one than the report's 12 columns does not.
        {a, b, "12", "", "", {}, 13, -2},
        {a, b, "", "20", "", {rango}, 0, 0},
        {a, b, "", "1", "", {}, 1, 0},
        {a, b, "", "", "-2", {}, -2, 1},
        {a, b, "-1", "", "", {}, 0, 11},
        {a, b, "5", "4", "", {}, 6, -2},
        {a, QDate(2025, 2, 1), "", "", "2", {fechas}, 0, 0},
        {b, a, "", "", "2", {orden}, 0, 0},
        {QDate(2025, 3, 1), a, "", "", "", {fechas, orden, ninguno}, 0, 0},
    };
    for (const Caso& c : casos) {
        const DatosPartos::Entrada e{c.inicial, c.proyeccion, QString::fromUtf8(c.mayor), QString::fromUtf8(c.menor),
                                     QString::fromUtf8(c.igual)};
        EXPECT_EQ(DatosPartos::Validar(e, hoy), c.errores) << c.mayor << "/" << c.menor << "/" << c.igual;
        if (c.errores.isEmpty()) {
            const auto r = *DatosPartos::Calcular(e, [](const std::function<void()>& f) {
                f();
                return true;
            });
            EXPECT_EQ(r.desde, c.desde) << c.mayor << "/" << c.menor << "/" << c.igual;
            EXPECT_EQ(r.columnas, c.columnas) << c.mayor << "/" << c.menor << "/" << c.igual;
        }
    }
    EXPECT_TRUE(DatosPartos::EsNumero(QStringLiteral(" 3")));
    EXPECT_FALSE(DatosPartos::EsNumero(QStringLiteral("3a")));
    EXPECT_FALSE(DatosPartos::EsNumero(QString()));
    EXPECT_EQ(DatosPartos::ValorCriterio(3), QStringLiteral("=3"));
}

class DatosPorPartoTest : public informes::FincaInformes {
protected:
    QVariant celda(int fila, int columna)
    {
        return uno(QStringLiteral("SELECT \"%1\" FROM InformePorParto WHERE numero = ?").arg(columna), {fila});
    }
    static double edad(const QDate& nacimiento) { return nacimiento.daysTo(QDate(2024, 12, 31)) / 30.416; }
    static double dos(double v) { return FormatoInforme::Redondear(v, 2); }

    // 2024 with each figure's females at their calving number that day:
    // at the start 0: C; 1: B, F; 2: A, E. Entries 0: G (born); 1: D (who
    // calved before coming in). Exits 3: E; 12: K (no column). Death 1: F. At the end 0: C, G;
    // 1: B, D; 3: A (calved in June). A male, and a heat of C and of A.
    void finca2024()
    {
        sql(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {QDate(2024, 1, 1), QDate(2024, 12, 31)});
        const qint32 a = animal({"A", -1, QDate(2019, 1, 1)});
        parto(a, 1, QDate(2021, 3, 1));
        parto(a, 2, QDate(2022, 3, 1));
        parto(a, 3, QDate(2024, 6, 1));
        parto(animal({"B", -1, QDate(2020, 1, 1)}), 1, QDate(2022, 5, 1));
        const qint32 c = animal({"C", -1, QDate(2023, 1, 10)});
        parto(animal({"D", -1, QDate(2021, 1, 1), QDate(2024, 3, 1)}), 1, QDate(2024, 2, 1));
        const qint32 e = animal({"E", -1, QDate(2020, 2, 2)});
        parto(e, 1, QDate(2022, 1, 1));
        parto(e, 2, QDate(2023, 1, 1));
        parto(e, 3, QDate(2024, 3, 1));
        salida(e, QDate(2024, 7, 1), 1);
        const qint32 f = animal({"F", -1, QDate(2020, 3, 3)});
        parto(f, 1, QDate(2023, 6, 6));
        salida(f, QDate(2024, 8, 8), 2);
        animal({"G", -1, QDate(2024, 2, 10)});
        const qint32 k = animal({"K", -1, QDate(2008, 1, 1)});
        for (int n = 1; n <= 12; ++n)
            parto(k, n, QDate(2009 + n, 1, 1));
        salida(k, QDate(2024, 5, 5), 1);
        animal({"Carnero", 0, QDate(2020, 1, 1)});
        sql(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (?, ?, -1), (?, ?, -1)"),
            {c, QDate(2024, 4, 1), a, QDate(2024, 9, 1)});
    }
    // Rows base..base+10 of one population block (without the start when
    // base is 25) as the fixture above gives them.
    void bloque(int base, bool edadDesdeCero)
    {
        if (base == 1) {
            EXPECT_EQ(celda(1, 0).toDouble(), 1);
            EXPECT_EQ(celda(1, 1).toDouble(), 2);
            EXPECT_EQ(celda(1, 2).toDouble(), 2);
        }
        EXPECT_EQ(celda(base + 1, 0).toDouble(), 1);
        EXPECT_EQ(celda(base + 1, 1).toDouble(), 1);
        EXPECT_EQ(celda(base + 2, 3).toDouble(), 1);
        EXPECT_EQ(celda(base + 2, 2).toDouble(), 0);
        EXPECT_EQ(celda(base + 2, 1).toDouble(), 0);  // the death is not an exit
        EXPECT_EQ(celda(base + 3, 1).toDouble(), 1);
        EXPECT_EQ(celda(base + 3, 2).toDouble(), 0);
        EXPECT_EQ(celda(base + 4, 0).toDouble(), 2);
        EXPECT_EQ(celda(base + 4, 1).toDouble(), 2);
        EXPECT_EQ(celda(base + 4, 3).toDouble(), 1);
        EXPECT_EQ(celda(base + 5, 0).toDouble(), 0);  // adult females only
        EXPECT_EQ(celda(base + 5, 1).toDouble(), 2);
        EXPECT_EQ(celda(base + 5, 3).toDouble(), 1);
        // Entries, exits and deaths over the adult females of each number.
        EXPECT_EQ(celda(base + 6, 1).toDouble(), 0.5);
        EXPECT_EQ(celda(base + 6, 3).toDouble(), 0);
        EXPECT_EQ(celda(base + 7, 1).toDouble(), 0);
        EXPECT_EQ(celda(base + 7, 3).toDouble(), 1);
        EXPECT_EQ(celda(base + 8, 1).toDouble(), 0.5);
        EXPECT_EQ(celda(base + 9, 1).toDouble(), 0.67);
        EXPECT_EQ(celda(base + 9, 3).toDouble(), 0.33);
        EXPECT_EQ(celda(base + 9, 2).toDouble(), 0);
        EXPECT_EQ(celda(base + 10, 1).toDouble(), dos((edad(QDate(2020, 1, 1)) + edad(QDate(2021, 1, 1))) / 2));
        EXPECT_EQ(celda(base + 10, 3).toDouble(), dos(edad(QDate(2019, 1, 1))));
        EXPECT_EQ(celda(base + 10, 0).toDouble(),
                  edadDesdeCero ? dos((edad(QDate(2023, 1, 10)) + edad(QDate(2024, 2, 10))) / 2) : 0);
    }
};

TEST_F(DatosPorPartoTest, PorPartoCuentaCadaFiguraEnSuFilaYDerivaTasas)
{
    finca2024();
    // Calving 2 has no adult female at the end: its rates keep what they held.
    sql(QStringLiteral("UPDATE InformePorParto SET \"2\" = 0.77 WHERE numero IN (7, 8, 9)"));
    // K at calving 12 at the start and at her exit: no column for her, each
    // cell to the handler; going on passes over it.
    informes::ManejadorEscuchado manejador;
    manejador.responder(Dialogos::vbIgnore, 2);
    basInformes::GenerarDatosPorParto(finca->conexion(), 1);
    EXPECT_EQ(manejador.avisos, QStringList(2, QStringLiteral("3265 GenerarDatosPorParto")));
    EXPECT_TRUE(manejador.dialogos.colasVacias());
    bloque(1, false);
    for (int fila : {7, 8, 9})
        EXPECT_EQ(celda(fila, 2).toDouble(), 0.77) << fila;
    EXPECT_EQ(celda(65, 1).toDouble(), 0);  // not this subtipo's row
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master WHERE name LIKE 'HembrasPorParto%'")).toInt(), 0);

    // The template's views agree with every row written.
    const std::pair<int, const char*> vistas[] = {
        {1, "SELECT numeroparto, NumeroAnimales FROM vw_inventario_inicial"},
        {2, "SELECT numeroparto, NumeroAnimales FROM vw_inventario_entradas"},
        {3, "SELECT numeroparto, NumeroAnimales FROM vw_inventariosalidas"},
        {4, "SELECT numeroparto, NumeroAnimales FROM vw_inventariomuertes"},
        {5, "SELECT numeroparto, NumeroAnimales FROM vw_inventario_final"},
        {6, "SELECT numeroparto, InventarioVacas FROM vw_infinventariovacas"},
        {11, "SELECT numeroparto, round(PromedioEdad, 2) FROM vw_EdadPromedio WHERE numeroparto > 0"},
    };
    for (const auto& [fila, consulta] : vistas) {
        db::Statement st = finca->conexion()->prepare(QString::fromUtf8(consulta));
        int filas = 0;
        while (st.next()) {
            const int n = st.value(0).toInt();
            if (n > 10)
                continue;
            ++filas;
            EXPECT_EQ(celda(fila, n).toDouble(), st.value(1).toDouble()) << fila << " / " << n;
        }
        EXPECT_GT(filas, 0) << fila;
    }

    // Leaving at K's first cell ends the routine with the cells before it.
    sql(QStringLiteral("UPDATE InformePorParto SET \"1\" = 9 WHERE numero IN (1, 2)"));
    manejador.responder(Dialogos::vbAbort);
    basInformes::GenerarDatosPorParto(finca->conexion(), 1);
    EXPECT_EQ(manejador.avisos.size(), 3);
    EXPECT_EQ(celda(1, 1).toDouble(), 2);
    EXPECT_EQ(celda(2, 1).toDouble(), 9);
}

// Each figure counts the dated, numbered calvings up to its own day: one on
// that day counts whatever its hour, the placeholder row never does.
TEST_F(DatosPorPartoTest, CadaFiguraCuentaLosPartosHastaSuDia)
{
    sql(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {QDate(2024, 1, 1), QDate(2024, 12, 31)});
    // X comes in on 1 March, calving that morning and on the last day.
    const qint32 x = animal({"X", -1, QDate(2018, 1, 1), QDate(2024, 3, 1)});
    parto(x, 1, QStringLiteral("2024-03-01 08:00:00"));
    parto(x, 2, QStringLiteral("2024-12-31 10:00:00"));
    // Y calves on the first day and on the day she leaves.
    const qint32 y = animal({"Y", -1, QDate(2018, 1, 1)});
    sql(QStringLiteral("UPDATE Partos SET Fecha = ? WHERE IDAnimal = ? AND IDParto = 0"), {QDate(2020, 5, 5), y});
    parto(y, 1, QStringLiteral("2024-01-01 15:00:00"));
    parto(y, 2, QDate(2024, 6, 1));
    salida(y, QDate(2024, 6, 1), 1);
    basInformes::GenerarDatosPorParto(finca->conexion(), 1);
    const struct {
        int fila, parto;
        double cuenta;
    } casos[] = {
        {1, 1, 1}, {1, 0, 0}, {1, 2, 0},  // Y at the start
        {2, 1, 1}, {2, 0, 0}, {2, 2, 0},  // X's entry
        {3, 2, 1}, {3, 1, 0}, {3, 3, 0},  // Y's exit
        {5, 2, 1}, {5, 1, 0}, {5, 3, 0},  // X at the end
    };
    for (const auto& c : casos)
        EXPECT_EQ(celda(c.fila, c.parto).toDouble(), c.cuenta) << c.fila << " / " << c.parto;
}

TEST_F(DatosPorPartoTest, PorProductividadLlenaCadaBloque)
{
    finca2024();
    // K's calving numbers past the columns (12 in 2024, 11 in 2020) go to
    // the handler cell by cell: the start and the exit, the exit, then the
    // start and the end.
    informes::ManejadorEscuchado manejador;
    manejador.responder(Dialogos::vbIgnore, 5);
    basInformes::GenerarDatosPorProductividad(finca->conexion(), 1);
    EXPECT_EQ(manejador.avisos.size(), 2);
    bloque(1, true);
    EXPECT_EQ(celda(26, 1).toDouble(), 0);  // rows of subtipo 2 untouched

    basInformes::GenerarDatosPorProductividad(finca->conexion(), 2);
    bloque(25, true);
    EXPECT_EQ(celda(25, 1).toDouble(), 1);  // the adult female's heat
    for (int fila = 13; fila <= 24; ++fila)
        EXPECT_EQ(celda(fila, 1).toDouble(), 1) << fila;

    // Another subtipo writes nothing; subtipo 3 the adult females again.
    sql(QStringLiteral("UPDATE InformePorParto SET \"1\" = 42 WHERE numero = 65"));
    basInformes::GenerarDatosPorProductividad(finca->conexion(), 4);
    basInformes::GenerarDatosPorParto(finca->conexion(), 2);
    EXPECT_EQ(celda(65, 1).toDouble(), 42);
    basInformes::GenerarDatosPorParto(finca->conexion(), 3);
    EXPECT_EQ(celda(65, 1).toDouble(), 2);
    EXPECT_EQ(celda(65, 3).toDouble(), 1);

    // 2020, before any calving: no adult females, so rates and shares keep
    // their values while the counts are written.
    sql(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {QDate(2020, 1, 1), QDate(2020, 12, 31)});
    for (int k = 1; k <= 10; ++k)
        sql(QStringLiteral("UPDATE InformePorParto SET \"%1\" = 0 WHERE numero = 6").arg(k));
    sql(QStringLiteral("UPDATE InformePorParto SET \"1\" = 0.9 WHERE numero BETWEEN 7 AND 10"));
    basInformes::GenerarDatosPorProductividad(finca->conexion(), 1);
    EXPECT_EQ(manejador.avisos, QStringList(5, QStringLiteral("3265 GenerarDatosPorProductividad")));
    EXPECT_TRUE(manejador.dialogos.colasVacias());
    for (int fila = 7; fila <= 10; ++fila)
        EXPECT_EQ(celda(fila, 1).toDouble(), 0.9) << fila;
    EXPECT_EQ(celda(5, 0).toDouble(), 4);  // A, B, E, F present at the end of 2020
    EXPECT_EQ(celda(2, 0).toDouble(), 3);  // B, E, F born in 2020
}

// A data step that fails goes to the handler under its own name, and the
// page of the report still follows: it reads another table.
TEST_F(DatosPorPartoTest, UnPasoDeDatosQueFallaDejaSeguirLaPagina)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    finca2024();
    sql(QStringLiteral("DROP TABLE InformePorParto"));
    estado().FechaFinalInforme = QDate(2024, 3, 31);
    estado().FechaInicialInforme = QDate(2024, 1, 1);
    estado().UnidadPeriodo = QStringLiteral("m");
    estado().Periodicidad = 1;
    estado().NumeroPeriodos = 3;
    estado().PartoDesde = 1;
    const struct {
        int tipo, subtipo;
        const char *procedimiento, *titulo;
    } casos[] = {
        {2, 1, "GenerarDatosPorProductividad", "<H2>Población por productividad</H2>"},
        {3, 1, "GenerarDatosPorParto", "<H2>Población de Animales por Parto</H2>"},
    };
    for (const auto& c : casos) {
        QStringList procedimientos;
        ControlErrores::setObservador([&](long, const QString& p, const QString&) { procedimientos << p; });
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), c.tipo, c.subtipo, ruta)) << c.tipo;
        ControlErrores::setObservador(nullptr);
        EXPECT_TRUE(procedimientos.contains(QString::fromUtf8(c.procedimiento))) << procedimientos.join(u',').toStdString();
        EXPECT_FALSE(procedimientos.contains(QStringLiteral("GenerarReporte"))) << c.tipo;
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.tipo;
        EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QString::fromUtf8(c.titulo))) << c.tipo;
    }
}

// The data step by calving number: each figure's read (its view's, the
// females' table built within the first), the read of the cells and their
// store is one statement under the step's trap, step 0: a retry runs it
// again (the cells as a clean run leaves them); going on passes over it
// alone (its row left as it stood, the rates worked out from the cells as
// they stand); leaving ends the step with the cells so far. Whatever the
// answer, the page follows.
TEST_F(DatosPorPartoTest, CadaLecturaDelPasoDeDatosSeRepiteSeSaltaOLoTermina)
{
    sql(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {QDate(2024, 1, 1), QDate(2024, 12, 31)});
    const qint32 a = animal({"A", -1, QDate(2019, 1, 1)});
    parto(a, 1, QDate(2021, 3, 1));
    parto(a, 2, QDate(2024, 6, 1));
    parto(animal({"B", -1, QDate(2020, 1, 1)}), 1, QDate(2022, 5, 1));
    animal({"C", -1, QDate(2024, 2, 10)});
    // The production page stores the report's window as the interval.
    estado().FechaFinalInforme = QDate(2024, 12, 31);
    estado().FechaInicialInforme = QDate(2024, 1, 1);
    estado().UnidadPeriodo = QStringLiteral("m");
    estado().Periodicidad = 1;
    estado().NumeroPeriodos = 3;
    estado().PartoDesde = 1;
    std::vector<int> filas{65};
    for (int fila = 1; fila <= 11; ++fila)
        filas.push_back(fila);
    const auto celdas = [&] {
        QStringList l;
        for (int fila : filas)
            for (int col = 0; col <= 10; ++col)
                l << celda(fila, col).toString();
        return l;
    };
    QStringList avisos;
    const auto correr = [&](int subtipo, const char* fuente, int respuesta) {
        sql(QStringLiteral("UPDATE InformePorParto SET \"0\" = 77, \"1\" = 77, \"2\" = 77, \"3\" = 77, \"4\" = 77, "
                           "\"5\" = 77, \"6\" = 77, \"7\" = 77, \"8\" = 77, \"9\" = 77, \"10\" = 77"));
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        std::optional<informes::FuenteApartada> apartada;
        if (fuente)
            apartada.emplace(finca->conexion(), dialogos, QString::fromUtf8(fuente),
                             QStringLiteral("GenerarDatosPorParto"), respuesta);
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 3, subtipo, ruta));
        avisos = apartada ? apartada->avisos : QStringList();
        apartada.reset();
        EXPECT_TRUE(dialogos.colasVacias());
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(f.readAll())
                        .contains(subtipo == 1 ? QStringLiteral("<H2>Población de Animales por Parto</H2>")
                                               : QStringLiteral("<H2>Producción por parto</H2>")));
        return celdas();
    };
    // The cells with rows `desde` to `hasta` at `valor` in columns 1 to 10.
    const auto con = [&](QStringList l, int desde, int hasta, const char* valor) {
        for (size_t i = 0; i < filas.size(); ++i)
            if (filas[i] >= desde && filas[i] <= hasta)
                for (int col = 1; col <= 10; ++col)
                    l[qsizetype(i) * 11 + col] = QString::fromUtf8(valor);
        return l;
    };
    const QStringList previas(qsizetype(filas.size()) * 11, QStringLiteral("77"));
    const QStringList limpia1 = correr(1, nullptr, 0), limpia3 = correr(3, nullptr, 0);
    ASSERT_NE(limpia1, previas);
    ASSERT_NE(limpia3, previas);
    // The rates and shares from the cells as they stood.
    const QStringList tasasPrevias = con(con(previas, 7, 9, "1"), 10, 10, "0.1");

    const struct {
        int subtipo;
        const char* fuente;
        int respuesta;
        QStringList celdas;
        int avisos;
    } casos[] = {
        {1, "vw_PartosHembraListados", Dialogos::vbRetry, limpia1, 1},
        // Each of the seven figures asks.
        {1, "vw_PartosHembraListados", Dialogos::vbIgnore, tasasPrevias, 7},
        {1, "vw_PartosHembraListados", Dialogos::vbAbort, previas, 1},
        {3, "vw_PartosHembraListados", Dialogos::vbRetry, limpia3, 1},
        {3, "vw_PartosHembraListados", Dialogos::vbIgnore, previas, 1},
        {1, "InformePorParto", Dialogos::vbRetry, limpia1, 1},
        // The read of the cells, then their store.
        {1, "InformePorParto", Dialogos::vbIgnore, previas, 2},
        {1, "InformePorParto", Dialogos::vbAbort, previas, 1},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::to_string(k.subtipo) + " " + k.fuente + " " + std::to_string(k.respuesta));
        const QStringList guardadas = correr(k.subtipo, k.fuente, k.respuesta);
        EXPECT_EQ(avisos, QStringList(k.avisos, QStringLiteral("%1 GenerarDatosPorParto 0")
                                                    .arg(db::err::kInputTableNotFound)));
        EXPECT_EQ(guardadas, k.celdas);
    }
}

// The template's views on a small farm.
class VistasPartoTest : public informes::FincaInformes {
protected:
    QStringList filas(const QString& consulta)
    {
        QStringList r;
        db::Statement st = finca->conexion()->prepare(consulta);
        while (st.next()) {
            QStringList f;
            for (int i = 0; i < st.columnCount(); ++i)
                f << st.value(i).toString();
            r << f.join(u'|');
        }
        return r;
    }
};

TEST_F(VistasPartoTest, ConcepcionesCriasYMortinatos)
{
    const qint32 o = animal({"Oveja", -1, QDate(2021, 1, 10)});
    // Two checks of one pregnancy and one of another; a check without days.
    sql(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (?, ?, ?), (?, ?, ?), (?, ?, ?), (?, ?, 0)"),
        {o, QStringLiteral("2023-03-17 10:30:00"), 45, o, QDate(2023, 4, 16), 75, o, QDate(2024, 2, 1), 30, o,
         QDate(2024, 3, 1)});
    EXPECT_EQ(filas(QStringLiteral("SELECT FechaConcepcion, diasgestacion FROM vw_Palpaciones ORDER BY 1")),
              (QStringList{QStringLiteral("2023-01-31|75"), QStringLiteral("2024-01-02|30")}));
    EXPECT_EQ(filas(QStringLiteral("SELECT edad FROM vw_EdadPreñadas ORDER BY FechaConcepcion")),
              (QStringList{QStringLiteral("751"), QStringLiteral("1087")}));

    parto(o, 1, QDate(2023, 7, 1));
    parto(o, 2, QDate(2024, 6, 1));
    sql(QStringLiteral("UPDATE Partos SET IDCria = 77, IDCria2 = 0 WHERE IDAnimal = ? AND IDParto = 2"), {o});
    sql(QStringLiteral("INSERT INTO Curativa (IDAnimal, Fecha, IDDiagnostico) VALUES (?, ?, 21), (?, ?, 20), (?, ?, 21)"),
        {o, QDate(2024, 6, 1), o, QStringLiteral("2024-06-01 08:00:00"), o, QDate(2024, 6, 2)});
    EXPECT_EQ(filas(QStringLiteral("SELECT IDParto, NumCrias FROM vw_NumCriasParto WHERE IDAnimal = %1 ORDER BY IDParto").arg(o)),
              (QStringList{QStringLiteral("1|0"), QStringLiteral("2|3")}));
    EXPECT_EQ(filas(QStringLiteral("SELECT date(Fecha) FROM vw_Mortinatos ORDER BY 1")),
              (QStringList{QStringLiteral("2024-06-01"), QStringLiteral("2024-06-02")}));
    EXPECT_EQ(filas(QStringLiteral("SELECT round(edadparto, 4) FROM vw_EdadPrimerParto")),
              QStringList{QString::number(902 / 30.416, 'f', 4)});
    EXPECT_EQ(filas(QStringLiteral("SELECT IDParto FROM vw_NumeroPartosVacas")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(filas(QStringLiteral("SELECT IDParto FROM vw_NumeroPartosNovillas")), QStringList{QStringLiteral("1")});
}

TEST_F(VistasPartoTest, InventarioPorNumeroDeParto)
{
    sql(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {QDate(2024, 1, 1), QDate(2024, 12, 31)});
    const qint32 h1 = animal({"H1", -1, QDate(2021, 1, 10)});
    parto(h1, 1, QDate(2022, 3, 1));
    parto(h1, 2, QDate(2024, 3, 10));
    const qint32 h2 = animal({"H2", -1, QDate(2020, 5, 20), QDate(2024, 2, 15)});
    parto(h2, 1, QDate(2022, 4, 1));
    salida(h2, QDate(2024, 9, 30), 2);
    const qint32 h3 = animal({"H3", -1, QDate(2022, 6, 1)});
    parto(h3, 1, QDate(2024, 5, 20));
    salida(h3, QDate(2024, 11, 20), 1);
    animal({"Cordera", -1, QDate(2024, 2, 10)});
    animal({"Carnero", 0, QDate(2023, 2, 1), {}, {}, -1});
    const qint32 toro = uno(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = 'Carnero'")).toInt();
    sql(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (?, ?, -1), (?, ?, 0), (?, ?, -1)"),
        {h3, QDate(2023, 8, 1), h3, QDate(2024, 1, 5), h1, QDate(2024, 6, 1)});

    auto por = [&](const char* v, const char* campo = "NumeroAnimales") {
        return filas(QStringLiteral("SELECT numeroparto, %1 FROM %2 ORDER BY numeroparto").arg(QString::fromUtf8(campo),
                                                                                              QString::fromUtf8(v)));
    };
    EXPECT_EQ(por("vw_inventario_inicial"), (QStringList{QStringLiteral("0|1"), QStringLiteral("1|1")}));
    EXPECT_EQ(por("vw_inventario_entradas"), (QStringList{QStringLiteral("0|1"), QStringLiteral("1|1")}));
    EXPECT_EQ(por("vw_inventariosalidas"), QStringList{QStringLiteral("1|1")});
    EXPECT_EQ(por("vw_inventariomuertes"), QStringList{QStringLiteral("1|1")});
    EXPECT_EQ(por("vw_inventario_final"), (QStringList{QStringLiteral("0|1"), QStringLiteral("2|1")}));
    EXPECT_EQ(por("vw_infinventariovacas", "InventarioVacas"), QStringList{QStringLiteral("2|1")});
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM vw_calores_novillas")).toInt(), 1);
    EXPECT_EQ(uno(QStringLiteral("SELECT numeroparto FROM vw_calores_vacas")).toInt(), 2);
    EXPECT_EQ(filas(QStringLiteral("SELECT IDAnimal FROM vw_Inventario_Toros")), QStringList{QString::number(toro)});
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM vw_Inventario_Vacas")).toInt(), 4);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM vw_Inventario")).toInt(), 5);
}

TEST_F(VistasPartoTest, ProductividadSinFilasEscritasMuestraNull)
{
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM InformeProductividad WHERE numero <= 22 AND \"1\" = 0")).toInt(), 22);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM InformeProductividad WHERE numero > 22 AND \"12\" IS NULL")).toInt(),
              157);
}

}  // namespace
