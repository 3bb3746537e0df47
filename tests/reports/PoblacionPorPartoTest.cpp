// The population report by calving number on five females whose rows are
// known (with a ram and a lamb that belong to no column), the page written
// from it, the report filter's calving criterion giving way to each column's,
// and a run without a range of calving numbers.

#include "FincaInformes.h"

#include "core/CDatosFinca.h"
#include "core/ControlErrores.h"
#include "core/ControlErroresPaso.h"
#include "core/DialogService.h"
#include "core/QtPrinters.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "reports/ColumnasPorParto.h"
#include "reports/PoblacionPorParto.h"
#include "reports/basInformes.h"
#include "support/PaginaDorada.h"
#include "support/TestEnv.h"

#include <QFile>

#include <algorithm>
#include <map>

namespace {

class PoblacionPorPartoTest : public informes::FincaInformes {
protected:
    PoblacionPorPartoTest() : FincaInformes(QDateTime(QDate(2025, 1, 15), QTime(9, 0))) {}

    void SetUp() override
    {
        FincaInformes::SetUp();
        const QVariant H = -1, M = 0;
        const qint32 h1 = animal({"H1", H, QDate(2021, 1, 10)});
        parto(h1, 1, QDate(2022, 3, 1));
        parto(h1, 2, QDate(2023, 3, 5));
        parto(h1, 3, QDate(2024, 3, 10));
        const qint32 h2 = animal({"H2", H, QDate(2020, 5, 20), QDate(2024, 2, 15)});
        parto(h2, 1, QDate(2022, 4, 1));
        parto(h2, 2, QDate(2023, 4, 10));
        salida(h2, QDate(2024, 9, 30), 2);
        const qint32 h3 = animal({"H3", H, QDate(2022, 6, 1)});
        parto(h3, 1, QDate(2024, 5, 20));
        const qint32 h4 = animal({"H4", H, QDate(2021, 3, 1)});
        parto(h4, 1, QDate(2023, 2, 1));
        parto(h4, 2, QDate(2024, 6, 15));
        salida(h4, QDate(2024, 11, 20), 1);
        const qint32 h5 = animal({"H5", H, QDate(2023, 1, 15)});
        parto(h5, 1, QDate(2024, 3, 1));
        animal({"Carnero", M, QDate(2023, 2, 1), {}, {}, -1});
        animal({"Cordero", M, QDate(2024, 2, 10)});
        // "Datos Partos" with "Parto menor a" 3: calving numbers 1 and 2.
        estado().FechaInicialInforme = QDate(2024, 1, 1);
        estado().FechaFinalInforme = QDate(2024, 12, 31);
        estado().PartoDesde = 1;
        estado().NumeroPeriodos = 2;
        estado().Periodicidad = 1;
        estado().UnidadPeriodo = QStringLiteral("m");
        criterio(QStringLiteral("Poblacion"), QStringLiteral("NumeroParto"), QStringLiteral("=1"), 2);
    }

    // The non-zero cells, by row; every other cell is 0.
    static const std::map<int, std::array<double, 2>>& esperado()
    {
        static const std::map<int, std::array<double, 2>> m{
            {13, {2, 1}}, {15, {2, 1}}, {16, {2, 1}}, {21, {2, 1}}, {59, {0, 1}}, {60, {2, 0}}, {61, {0, 1}},
            {63, {0, 1}}, {64, {0, 1}}, {66, {0, 1}}, {67, {0, 1}}, {77, {0, 44}}, {87, {0, 52}},
        };
        return m;
    }
    void comprobar(const TablaIndicadores& t)
    {
        ASSERT_EQ(t.columnas(), 2);
        for (int fila = 1; fila <= 88; ++fila)
            for (int col = 1; col <= 2; ++col) {
                const auto it = esperado().find(fila);
                EXPECT_DOUBLE_EQ(t.valor(fila, col), it == esperado().end() ? 0.0 : it->second[size_t(col - 1)])
                    << "fila " << fila << ", columna " << col;
            }
    }
    QStringList filtro()
    {
        QStringList r;
        db::Statement st = finca->conexion()->prepare(QStringLiteral("SELECT Item || ' ' || Valor FROM Filtro ORDER BY rowid"));
        while (st.next())
            r << st.value(0).toString();
        return r;
    }
};

TEST_F(PoblacionPorPartoTest, CadaColumnaEsUnNumeroDeParto)
{
    const TablaIndicadores t = PoblacionPorParto::Calcular(finca->conexion(), estado());
    comprobar(t);
    EXPECT_EQ(estado().FechasDesde[1], QDate(2024, 1, 1));
    EXPECT_EQ(estado().FechasHasta[2], QDate(2024, 12, 31));
    EXPECT_EQ(estado().ColumnaPeriodo, 2);
    EXPECT_TRUE(estado().SeleccionDinamica);
    EXPECT_TRUE(estado().FiltroPorParto);
    EXPECT_TRUE(filtro().isEmpty());  // the run leaves no calving criterion
    // The work tables hold the last column's windows (calving 2).
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM TempParto")).toInt(), 3);  // H1, H2, H4
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(FechaInicio || ' ' || FechaFin, ', ') FROM "
                                 "(SELECT * FROM IncluidosDinamicos ORDER BY IDAnimal)"))
                  .toString(),
              QStringLiteral("2024-01-01 2024-03-09, 2024-01-01 2024-12-31, 2024-06-15 2024-12-31"));
}

TEST_F(PoblacionPorPartoTest, ElAvanceRedondeaSuSumaYCierraDesdeNoventa)
{
    // After each column the sum grows by 100 / n and is rounded (3 columns:
    // 33, 66); from 90 on the bar is full (10 columns: after the ninth).
    for (const auto& [n, pasos] : {std::pair{3, std::vector<int>{0, 33, 66, 100}},
                                   std::pair{10, std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 100, 100}}}) {
        estado().NumeroPeriodos = n;
        std::vector<int> vistos;
        PoblacionPorParto::Calcular(finca->conexion(), estado(), [&](const QString&, int p) {
            vistos.push_back(p);
            return true;
        });
        EXPECT_EQ(vistos, pasos) << n;
    }
}

TEST_F(PoblacionPorPartoTest, ElCriterioDelFiltroCedeAlDeCadaColumna)
{
    // "Ver Filtro" with "<3" beside the dialog's "=1" and a sex criterion.
    criterio(QStringLiteral("Poblacion"), QStringLiteral("NumeroParto"), QStringLiteral("<3"), 2);
    criterio(QStringLiteral("Poblacion"), QStringLiteral("Sexo"), QStringLiteral("Hembras"));
    comprobar(PoblacionPorParto::Calcular(finca->conexion(), estado()));
    EXPECT_EQ(filtro(), QStringList{QStringLiteral("Sexo Hembras")});
}

TEST_F(PoblacionPorPartoTest, UnaHembraSinNacimientoCuentaPeroNoEntraEnLaEdadMedia)
{
    // Bought without a birth date, calved, sold: an exit of column 1 with no age.
    const qint32 h6 = animal({"H6", -1, QDate(), QDate(2023, 6, 1)});
    parto(h6, 1, QDate(2024, 2, 1));
    salida(h6, QDate(2024, 8, 1), 1);
    // Adding her empty age goes to the handler; gone on from, she stays counted.
    informes::ManejadorEscuchado manejador;
    manejador.responder(Dialogos::vbIgnore);
    const TablaIndicadores t = PoblacionPorParto::Calcular(finca->conexion(), estado());
    EXPECT_EQ(manejador.avisos, QStringList{QStringLiteral("94 PoblacionPorParto")});
    EXPECT_EQ(uno(QStringLiteral("SELECT Paso || '/' || IDAnimal FROM RegistroErrores "
                                 "WHERE Procedimiento = 'PoblacionPorParto'"))
                  .toString(),
              QStringLiteral("0/0"));  // animal 0, not H6
    EXPECT_EQ(t.valor(63, 1), 1);
    EXPECT_EQ(t.valor(64, 1), 1);
    EXPECT_EQ(t.valor(77, 1), 0);   // no aged exit in the column
    EXPECT_EQ(t.valor(60, 1), 3);   // her first calving counts
    EXPECT_EQ(t.valor(77, 2), 44);  // H4's alone
}

TEST_F(PoblacionPorPartoTest, UnaEntradaAdultaSinNacimientoVaAlManejador)
{
    // Bought in the interval without a birth date, already calved: an adult
    // entry, whose age is still taken first.
    const qint32 h7 = animal({"H7", -1, QDate(), QDate(2024, 7, 1)});
    parto(h7, 1, QDate(2024, 6, 1));
    informes::ManejadorEscuchado manejador;
    manejador.responder(Dialogos::vbIgnore);
    const TablaIndicadores t = PoblacionPorParto::Calcular(finca->conexion(), estado());
    EXPECT_EQ(manejador.avisos, QStringList{QStringLiteral("94 PoblacionPorParto")});
    EXPECT_EQ(t.valor(59, 1), 1);  // H7, an adult entry of her first calving
}

TEST_F(PoblacionPorPartoTest, LaPaginaEsLaEsperadaYLaTablaQuedaGuardada)
{
    sql(QStringLiteral("UPDATE InformePorTiempo SET \"3\" = 77 WHERE \"Número\" <= 88"));
    ASSERT_TRUE(CDatosFinca::Instancia().Guardar(QStringLiteral("txtNomFinca"), QStringLiteral("La Loma")));
    ASSERT_TRUE(CDatosFinca::Instancia().Guardar(QStringLiteral("txtNomProp0"), QStringLiteral("Ana Ruiz")));
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    ASSERT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 7, 1, ruta));

    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(paginadorada::Comparar(QStringLiteral(VESKAROL_GOLDEN_DIR "/PoblacionPorParto.htm"), pagina));
    for (const char* trozo : {"<TH  width='13%'>1</TH>", "<TH  width='13%'>2</TH>", "<TH  width='35%'>N° de Parto</TH>",
                              "id='Fila13'", "<TR><TD>&nbsp;</TD></TR>", "id='Fila88'",
                              "<TD width='50%' align='right'>01-ene-2024 a 31-dic-2024</TD>"})
        EXPECT_TRUE(pagina.contains(QString::fromUtf8(trozo))) << trozo;
    const qsizetype f13 = pagina.indexOf(QStringLiteral("id='Fila13'"));
    EXPECT_TRUE(pagina.mid(f13, 260).contains(QStringLiteral("<TD>2</TD>\r\n<TD>1</TD>")));
    const qsizetype f19 = pagina.indexOf(QStringLiteral("id='Fila19'"));
    EXPECT_TRUE(pagina.mid(f19, 260).contains(QStringLiteral("<TD>0</TD>\r\n<TD>0</TD>")));

    for (const auto& [fila, valores] : esperado())
        for (int col = 1; col <= 2; ++col)
            EXPECT_DOUBLE_EQ(
                uno(QStringLiteral("SELECT \"%1\" FROM InformePorTiempo WHERE \"Número\" = ?").arg(col), {fila}).toDouble(),
                valores[size_t(col - 1)])
                << fila;
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM InformePorTiempo WHERE \"Número\" <= 88 AND \"3\" = 77")).toInt(), 88);
}

// The entries read and the store of the table are each one statement of
// the run's trap ("PoblacionPorParto", step 0). The entries are read once
// for the interval every column shares, and read again by a column whose
// read failed: retried once the table is back, the run is a clean one;
// gone on past with the table still missing, each column is asked and
// worked out without its entries, the table stored and the page written.
// The store gone on past leaves the stored cells as they were under a page
// written all the same; left, the page has no table.
TEST_F(PoblacionPorPartoTest, LasEntradasYElGuardadoSonSentenciasDeLaTrampaDeLaCorrida)
{
    // Bought in the interval after her first calving: an adult entry of column 1.
    const qint32 h8 = animal({"H8", -1, QDate(2021, 1, 1), QDate(2024, 7, 1)});
    parto(h8, 1, QDate(2023, 5, 1));
    const QString antes = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    ASSERT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 7, 1, antes));
    const QString limpia = informes::leerPagina(antes);
    ASSERT_TRUE(limpia.contains(QStringLiteral("id='Fila88'")));
    auto guardado = [this](int fila, int col) {
        return uno(QStringLiteral("SELECT \"%1\" FROM InformePorTiempo WHERE \"Número\" = ?").arg(col), {fila})
            .toDouble();
    };
    std::map<std::pair<int, int>, double> limpio;
    for (int fila = 1; fila <= 88; ++fila)
        for (int col = 1; col <= 2; ++col)
            limpio[{fila, col}] = guardado(fila, col);
    ASSERT_EQ((limpio[{59, 1}]), 1);
    ASSERT_EQ((limpio[{59, 2}]), 1);
    const std::vector<int> filasEntrada{23, 24, 25, 32, 33, 34, 41, 42, 43, 50, 51, 52, 59, 61, 62};

    // The entries' table renamed, with the report view kept over it: only
    // the run's own read of the entries fails.
    const QString vista =
        uno(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'vw_InformePorTiempo'")).toString();
    auto renombrar = [this, vista](const QString& tabla, bool quitar) {
        sql(quitar ? QStringLiteral("ALTER TABLE %1 RENAME TO Guardada").arg(tabla)
                   : QStringLiteral("ALTER TABLE Guardada RENAME TO %1").arg(tabla));
        if (tabla != u"EntradaAnimales")
            return;
        sql(QStringLiteral("DROP VIEW vw_InformePorTiempo"));
        sql(quitar ? QString(vista).replace(QStringLiteral("FROM EntradaAnimales e"), QStringLiteral("FROM Guardada e"))
                   : vista);
    };
    struct Caso {
        const char* nombre;
        const char* tabla;  // renamed for the run
        int respuesta;
        int preguntas;      // asked under the run's name, each at step 0
        bool sinEntradas;   // the clean table without any entry
        bool guardada;      // InformePorTiempo holds the run's table
        bool conTabla;      // the page shows it
    };
    const Caso casos[] = {
        {"entradas, reintentar", "EntradaAnimales", Dialogos::vbRetry, 1, false, true, true},
        {"entradas, seguir", "EntradaAnimales", Dialogos::vbIgnore, 1, true, true, true},
        {"entradas, salir", "EntradaAnimales", Dialogos::vbAbort, 1, false, false, false},
        {"guardado, reintentar", "InformePorTiempo", Dialogos::vbRetry, 1, false, true, true},
        {"guardado, seguir", "InformePorTiempo", Dialogos::vbIgnore, 1, false, false, true},
        {"guardado, salir", "InformePorTiempo", Dialogos::vbAbort, 1, false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString tabla = QString::fromUtf8(c.tabla);
        sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = 77, \"2\" = 77 WHERE \"Número\" <= 88"));
        sql(QStringLiteral("DELETE FROM RegistroErrores"));
        renombrar(tabla, true);
        bool fuera = true;
        QStringList avisos;
        informes::ManejadorEscuchado manejador;
        manejador.responder(c.respuesta, c.preguntas);
        ControlErrores::setObservadorPaso([&](long n, const QString& p, const QString&, int paso) {
            if (n == ControlErrores::Err::Registro || n == ControlErrores::Err::SinRegistroActual)
                return;
            avisos << QStringLiteral("%1 %2 %3").arg(n).arg(p).arg(paso);
            if (c.respuesta == Dialogos::vbRetry && fuera) {
                renombrar(tabla, false);
                fuera = false;
            }
        });
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 7, 1, ruta));
        ControlErrores::setObservadorPaso(nullptr);
        if (fuera)
            renombrar(tabla, false);

        EXPECT_EQ(avisos, QStringList(c.preguntas, QStringLiteral("3078 PoblacionPorParto 0")));
        EXPECT_TRUE(manejador.dialogos.colasVacias());
        const QString pagina = informes::leerPagina(ruta);
        if (!c.conTabla)
            EXPECT_TRUE(informes::esPaginaSinTabla(pagina));
        else if (!c.sinEntradas)
            EXPECT_EQ(pagina, limpia);
        else
            EXPECT_TRUE(pagina.contains(QStringLiteral("id='Fila88'")));
        for (int fila = 1; fila <= 88; ++fila)
            for (int col = 1; col <= 2; ++col) {
                double e = limpio[{fila, col}];
                if (c.sinEntradas && std::find(filasEntrada.begin(), filasEntrada.end(), fila) != filasEntrada.end())
                    e = 0.0;
                if (!c.guardada)
                    e = 77;
                EXPECT_DOUBLE_EQ(guardado(fila, col), e) << "fila " << fila << ", columna " << col;
            }
        EXPECT_TRUE(filtro().isEmpty());
    }
}

// The criteria wizard with no "Datos Partos" since the program started: no
// calving number, no column; the page comes with its labels and no cell of
// InformePorTiempo is written.
TEST_F(PoblacionPorPartoTest, SinNumerosDePartoLaPaginaSaleSinColumnas)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = 5 WHERE \"Número\" = 13"));
    estado().PartoDesde = 0;
    estado().NumeroPeriodos = 0;
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    for (int tipo : {3, 7}) {
        dialogos.limpiar();
        QFile::remove(ruta);
        EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), tipo, 1, ruta));
        EXPECT_TRUE(dialogos.textosMostrados().isEmpty()) << tipo;
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString p = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(p.contains(QStringLiteral("<TH  width='35%'>N° de Parto</TH>\r\n</TR>"))) << tipo;
    }
    EXPECT_EQ(uno(QStringLiteral("SELECT \"1\" FROM InformePorTiempo WHERE \"Número\" = 13")).toInt(), 5);
}

// Thirteen calving numbers, from the ribbon and from the wizard: the first
// column's date slot (13) lies past the arrays, both its stores fail for
// the run's trap; the thirteenth column's 88 row writes each fail in turn,
// then the page heads all thirteen and asks for each cell of the last.
// Gone on past, columns 1 to 12 hold what a twelve-column run gives; left
// at the first ask, the run ends with no table.
TEST_F(PoblacionPorPartoTest, TreceNumerosDePartoPreguntanCadaSentenciaSinColumna)
{
    const auto c = finca->conexion();
    const long sinColumna = [&] {
        try {
            c->prepare(QStringLiteral("UPDATE InformePorTiempo SET \"13\" = 0 WHERE \"Número\" = 1"));
        } catch (const db::Error& e) {
            return e.number;
        }
        return 0L;
    }();
    ASSERT_NE(sinColumna, 0);
    const auto veces = [](int n, const QString& aviso) { return QStringList(qsizetype(n), aviso); };
    const QStringList esperados = veces(2, QStringLiteral("9 PoblacionPorParto")) +
                                  veces(88, QStringLiteral("%1 PoblacionPorParto").arg(sinColumna)) +
                                  veces(88, QStringLiteral("3265 PoblacionPorParto"));
    const auto guardadas = [&] {
        QStringList celdas;
        for (int fila = 1; fila <= 88; ++fila)
            for (int k = 1; k <= 12; ++k)
                celdas << uno(QStringLiteral("SELECT \"%1\" FROM InformePorTiempo WHERE \"Número\" = ?").arg(k), {fila})
                              .toString();
        return celdas;
    };
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    for (int tipo : {7, 3}) {
        estado().NumeroPeriodos = 12;
        ASSERT_TRUE(basInformes::GenerarReporte(c, estado(), tipo, 1, ruta)) << tipo;
        const auto doce = guardadas();
        sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = -1, \"12\" = -1"));
        estado().NumeroPeriodos = 13;
        {
            informes::ManejadorEscuchado manejador;
            manejador.responder(Dialogos::vbIgnore, 2 + 88);
            EXPECT_TRUE(basInformes::GenerarReporte(c, estado(), tipo, 1, ruta)) << tipo;
            EXPECT_EQ(manejador.avisos, esperados) << tipo;
            EXPECT_TRUE(manejador.dialogos.colasVacias()) << tipo;
        }
        EXPECT_EQ(guardadas(), doce) << tipo;
        const QString pagina = informes::leerPagina(ruta);
        EXPECT_TRUE(pagina.contains(QStringLiteral("<TH  width='4.0625%'>12</TH>\r\n<TH  width='4.0625%'>13</TH>\r\n</TR>")))
            << tipo;
        // A heading row has a blank for each of the thirteen.
        EXPECT_TRUE(pagina.contains(QStringLiteral("ESTRUCTURA DEL HATO</TD>\r\n") +
                                    veces(13, QStringLiteral("<TD>&nbsp;</TD>")).join(QStringLiteral("\r\n")) +
                                    QStringLiteral("\r\n</TR>")))
            << tipo;
        informes::ManejadorEscuchado manejador;
        manejador.responder(Dialogos::vbAbort);
        EXPECT_TRUE(basInformes::GenerarReporte(c, estado(), tipo, 1, ruta)) << tipo;
        EXPECT_EQ(manejador.avisos, esperados.mid(0, 1)) << tipo;
        EXPECT_TRUE(informes::esPaginaSinTabla(informes::leerPagina(ruta))) << tipo;
    }
}

// Crossed bounds ("Parto mayor a" 5, "Parto menor a" 3) give a count of -3:
// the column width divides by zero, a failure for the run's handler; gone on
// from, the page has its labels alone. A count of -2 asks nothing.
TEST_F(PoblacionPorPartoTest, UnaCuentaDeMenosTresDivideElAnchoPorCero)
{
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    for (int columnas : {-3, -2}) {
        estado().PartoDesde = 6;
        estado().NumeroPeriodos = columnas;
        informes::ManejadorEscuchado manejador;
        if (columnas == -3)
            manejador.responder(Dialogos::vbIgnore);
        QFile::remove(ruta);
        ASSERT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 7, 1, ruta)) << columnas;
        EXPECT_EQ(manejador.avisos,
                  columnas == -3 ? QStringList{QStringLiteral("11 PoblacionPorParto")} : QStringList())
            << columnas;
        EXPECT_TRUE(manejador.dialogos.colasVacias()) << columnas;
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString p = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(p.contains(QStringLiteral("<TH  width='35%'>N° de Parto</TH>\r\n</TR>"))) << columnas;
        EXPECT_TRUE(p.contains(QStringLiteral("id='Fila88'"))) << columnas;
    }
}

}  // namespace
