// The meat reports on a flock whose every cell is worked out by hand: two
// ewes with calvings, a ewe lamb that died, twin lambs weaned and weighed, a
// ram and a wether that was sold. By time over March 2024 and by calving
// number (1 and 2) over the year to March; then the rules at their edges
// (buckets, the weaning and exit windows, the classes), the pages and the
// productivity page.

#include "FincaInformes.h"

#include "core/ControlErrores.h"
#include "core/ControlErroresPaso.h"
#include "core/DialogService.h"
#include "core/db/Connection.h"
#include "reports/ColumnasPorParto.h"
#include "reports/IndicadoresCarne.h"
#include "reports/ProduccionCarne.h"
#include "reports/ProduccionCarnePorParto.h"
#include "reports/SeleccionInformes.h"
#include "reports/basInformes.h"
#include "support/PaginaDorada.h"
#include "support/TablaApartada.h"
#include "support/TestEnv.h"

#include <QFile>

#include <map>

namespace {

using Esperado = std::map<int, std::vector<double>>;

class ProduccionCarneTest : public informes::FincaInformes {
protected:
    void SetUp() override
    {
        FincaInformes::SetUp();
        const QVariant H = -1, M = 0;
        const qint32 a = animal({"A", H, QDate(2021, 2, 1)});
        parto(a, 1, QDate(2024, 1, 5));
        pesaje(a, QDate(2024, 3, 15), 62);
        const qint32 b = animal({"B", H, QDate(2019, 2, 1)});
        parto(b, 1, QDate(2022, 2, 1));
        parto(b, 2, QDate(2023, 2, 1));
        pesaje(b, QDate(2024, 3, 18), 55);
        salida(b, QDate(2024, 3, 30), 1);
        const qint32 dd = animal({"D", H, QDate(2023, 6, 1), {}, QDate(2023, 8, 1)});
        destete(dd, QDate(2023, 8, 1));
        pesaje(dd, QDate(2024, 3, 5), 30);
        salida(dd, QDate(2024, 3, 29), 2);
        const qint32 l1 = animal({"L1", H, QDate(2024, 1, 5), {}, QDate(2024, 3, 1)});
        destete(l1, QDate(2024, 3, 1));
        for (const auto& [f, p] : {std::pair{QDate(2024, 1, 5), 4.0}, {QDate(2024, 2, 24), 15.0},
                                   {QDate(2024, 3, 1), 16.0}, {QDate(2024, 3, 20), 19.0}})
            pesaje(l1, f, p);
        const qint32 l2 = animal({"L2", M, QDate(2024, 1, 5), {}, QDate(2024, 3, 4)});
        destete(l2, QDate(2024, 3, 4));
        for (const auto& [f, p] : {std::pair{QDate(2024, 1, 5), 4.4}, {QDate(2024, 3, 4), 18.0}, {QDate(2024, 3, 28), 21.0}})
            pesaje(l2, f, p);
        const qint32 r = animal({"R", M, QDate(2021, 5, 1), {}, {}, -1});
        pesaje(r, QDate(2024, 3, 10), 80);
        const qint32 w = animal({"W", M, QDate(2022, 11, 15), {}, {}, 0});
        pesaje(w, QDate(2024, 3, 12), 45);
        salida(w, QDate(2024, 3, 26), 1);
    }

    void pesaje(qint32 id, const QVariant& fecha, double peso)
    {
        sql(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, ?)"), {id, fecha, peso});
    }
    void destete(qint32 id, const QDate& fecha)
    {
        sql(QStringLiteral("INSERT INTO Destetes (IDAnimal, Fecha) VALUES (?, ?)"), {id, fecha});
    }
    // "Datos Partos" with "Parto menor a" 3 over the year to March 2024.
    static void porParto()
    {
        estado().FechaInicialInforme = QDate(2023, 4, 1);
        estado().FechaFinalInforme = QDate(2024, 3, 31);
        estado().PartoDesde = 1;
        estado().NumeroPeriodos = 2;
        estado().Periodicidad = 1;
        estado().UnidadPeriodo = QStringLiteral("m");
    }
    void porPartoConCriterio()
    {
        porParto();
        criterio(QStringLiteral("Poblacion"), QStringLiteral("NumeroParto"), QStringLiteral("=1"), 2);
    }

    static void comprobar(const TablaIndicadores& t, const Esperado& e, int columnas)
    {
        ASSERT_EQ(t.columnas(), columnas);
        for (int fila = 175; fila <= 254; ++fila)
            for (int col = 1; col <= columnas; ++col) {
                const auto it = e.find(fila);
                EXPECT_DOUBLE_EQ(t.valor(fila, col), it == e.end() ? 0.0 : it->second[size_t(col - 1)])
                    << "fila " << fila << ", columna " << col;
            }
    }
    static const Esperado& porTiempoEsperado()
    {
        static const Esperado m{
            {175, {56}}, {176, {16}}, {179, {16}},  {180, {19}},  {186, {30}},  {202, {62}},  {204, {59}},
            {205, {18}}, {208, {18}}, {209, {21}},  {220, {45}},  {235, {19}},  {236, {21}},  {237, {30}},
            {240, {45}}, {241, {117}}, {242, {80}}, {243, {312}}, {251, {45}}, {252, {55}}, {254, {100}},
        };
        return m;
    }
    static const Esperado& porPartoEsperado()
    {
        static const Esperado m{
            {202, {62, 0}}, {241, {62, 55}}, {243, {62, 55}}, {252, {0, 55}}, {254, {0, 55}},
        };
        return m;
    }
    QString pagina(int tipo, int subtipo)
    {
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), tipo, subtipo, ruta));
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll());
    }
    static void compararConGolden(const QString& pagina, const char* nombre)
    {
        EXPECT_TRUE(paginadorada::Comparar(QStringLiteral(VESKAROL_GOLDEN_DIR "/") + QString::fromLatin1(nombre), pagina));
    }
    double celda(int fila, int col)
    {
        return uno(QStringLiteral("SELECT \"%1\" FROM InformePorTiempo WHERE \"Número\" = ?").arg(col), {fila}).toDouble();
    }
};

TEST_F(ProduccionCarneTest, PorTiempoCadaCeldaEsLaCalculadaAMano)
{
    periodo(QDate(2024, 3, 31), 1);
    comprobar(ProduccionCarnePorTiempo::Calcular(finca->conexion(), estado()), porTiempoEsperado(), 1);
    EXPECT_EQ(estado().FechasDesde[1], QDate(2024, 3, 1));
    EXPECT_EQ(estado().FechasHasta[1], QDate(2024, 3, 31));
}

TEST_F(ProduccionCarneTest, PorPartoCadaColumnaMideLasMadresDeSuNumeroDeParto)
{
    porPartoConCriterio();
    comprobar(ProduccionCarnePorParto::Calcular(finca->conexion(), estado()), porPartoEsperado(), 2);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Filtro WHERE Item = 'NumeroParto'")).toInt(), 0);
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(IDAnimal) FROM Incluidos")).toString(), QStringLiteral("1,2"));
}

TEST_F(ProduccionCarneTest, LasPaginasSonLasEsperadasYLaTablaQuedaGuardada)
{
    // Columns beyond the report keep what an earlier run left.
    sql(QStringLiteral("UPDATE InformePorTiempo SET \"3\" = 7 WHERE \"Número\" >= 175"));
    periodo(QDate(2024, 3, 31), 1);
    const QString tiempo = pagina(1, 4);
    compararConGolden(tiempo, "ProduccionCarnePorTiempo.htm");
    for (const auto& [fila, v] : porTiempoEsperado())
        EXPECT_DOUBLE_EQ(celda(fila, 1), v[0]) << fila;
    const qsizetype f93 = tiempo.indexOf(QStringLiteral("id='Fila93'"));
    EXPECT_TRUE(tiempo.mid(f93, 200).contains(QStringLiteral("Kg. totales</TD>\r\n<TD>312</TD>\r\n</TR>")));
    const qsizetype f83 = tiempo.indexOf(QStringLiteral("id='Fila83'"));
    EXPECT_TRUE(tiempo.mid(f83, 220).contains(QStringLiteral("Hembras lactantes</TD>\r\n<TD>0</TD>\r\n</TR>")));

    porPartoConCriterio();
    const QString parto = pagina(7, 4);
    compararConGolden(parto, "ProduccionCarnePorParto.htm");
    for (const auto& [fila, v] : porPartoEsperado())
        for (int col = 1; col <= 2; ++col)
            EXPECT_DOUBLE_EQ(celda(fila, col), v[size_t(col - 1)]) << fila;
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM InformePorTiempo WHERE \"Número\" >= 175 AND \"3\" = 7")).toInt(), 80);

    // The criteria wizard's run by calving number, on the range the dialog
    // left: the same page.
    EXPECT_EQ(pagina(3, 3).toStdString(), parto.toStdString());
}

// A source of the run by time that cannot be read, or the table's store,
// is asked alone under the run's name at step 0. Retried once the table is
// back, the run is a clean one; gone on past, the period is worked out as if
// that read had found nothing (no weighings: the ages alone; no weanings:
// all but their four rows), the table stored and the page written, or with
// the store gone on past, the page written and the stored column as it was;
// left, the page has no table.
TEST_F(ProduccionCarneTest, UnaLecturaQueFallaSeReintentaOSeSigueSinElla)
{
    const Esperado sinPesajes{{175, {56}}, {204, {59}}};
    Esperado sinDestetes = porTiempoEsperado();
    for (const int f : {175, 176, 204, 205})
        sinDestetes.erase(f);
    periodo(QDate(2024, 3, 31), 1);
    // A group of A and R all along, as the criterion of a case.
    const qint32 lote = grupo(QStringLiteral("Lote"));
    for (const char* nombre : {"A", "R"})
        enGrupo(uno(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = ?"), {QString::fromUtf8(nombre)}).toInt(),
                lote, QDate(2023, 1, 1));
    auto conGrupo = [this](bool si) {
        sql(QStringLiteral("DROP TABLE IF EXISTS Filtro"));
        if (si)
            criterio(QStringLiteral("Poblacion"), QStringLiteral("Grupo"), QStringLiteral("Lote"));
    };
    // A clean run's column, with `vacia` as an empty table of its columns:
    // what a source gone on past leaves.
    auto columnaDe = [&](bool grupo, const QString& vacia) {
        conGrupo(grupo);
        sql(QStringLiteral("ALTER TABLE %1 RENAME TO Llena").arg(vacia));
        sql(QStringLiteral("CREATE TABLE %1 AS SELECT * FROM Llena WHERE 0").arg(vacia));
        const TablaIndicadores t = ProduccionCarnePorTiempo::Calcular(finca->conexion(), estado());
        sql(QStringLiteral("DROP TABLE %1").arg(vacia));
        sql(QStringLiteral("ALTER TABLE Llena RENAME TO %1").arg(vacia));
        conGrupo(false);
        Esperado r;
        for (int fila = 175; fila <= 254; ++fila)
            if (t.valor(fila, 1) != 0)
                r[fila] = {t.valor(fila, 1)};
        return r;
    };
    // Without the calvings A is no adult; without the group's stays nobody counts.
    const Esperado sinPartos = columnaDe(false, QStringLiteral("Partos"));
    const Esperado grupoSinEstancias = columnaDe(true, QStringLiteral("Grupos"));
    ASSERT_NE(sinPartos, porTiempoEsperado());
    ASSERT_TRUE(grupoSinEstancias.empty());
    struct Caso {
        const char* tabla;
        int respuesta;
        const Esperado* guardado;  // none: column 1 keeps the earlier run's 7
        const char* kilos;         // the page's "Kg. totales", or none: no table
        // The criterion is the group, whose stays the dynamic selection reads
        // under its own name; else the run's reads, under its name.
        bool grupo = false;
    };
    const Caso casos[] = {
        {"Pesajes", Dialogos::vbRetry, &porTiempoEsperado(), "312"},
        {"Pesajes", Dialogos::vbIgnore, &sinPesajes, "0"},
        {"Destetes", Dialogos::vbIgnore, &sinDestetes, "312"},
        {"FechasListados", Dialogos::vbIgnore, &porTiempoEsperado(), "312"},
        {"InformePorTiempo", Dialogos::vbRetry, &porTiempoEsperado(), "312"},
        {"InformePorTiempo", Dialogos::vbIgnore, nullptr, "312"},
        {"Destetes", Dialogos::vbAbort, nullptr, nullptr},
        // The calvings, the selection's read, are the run's own without a
        // calving criterion.
        {"Partos", Dialogos::vbRetry, &porTiempoEsperado(), "312"},
        {"Partos", Dialogos::vbIgnore, &sinPartos, "312"},
        {"Partos", Dialogos::vbAbort, nullptr, nullptr},
        // Left in the dynamic selection, the run goes on without the stays.
        {"Grupos", Dialogos::vbIgnore, &grupoSinEstancias, "0", true},
        {"Grupos", Dialogos::vbAbort, &grupoSinEstancias, "0", true},
    };
    for (const Caso& c : casos) {
        const QString tabla = QString::fromUtf8(c.tabla);
        conGrupo(c.grupo);
        sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = 7 WHERE \"Número\" >= 175"));
        sql(QStringLiteral("DELETE FROM FechasListados"));
        sql(QStringLiteral("INSERT INTO FechasListados (Inicial, Final) VALUES ('2023-01-01', '2023-01-31')"));
        QStringList avisos;
        informes::ManejadorEscuchado manejador;
        manejador.responder(c.respuesta);
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        {
            // The table comes back as the handler is asked, before its answer.
            fincaprueba::TablaApartada apartada(finca->conexion(), tabla, true);
            EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 1, 4, ruta)) << c.tabla;
            avisos = apartada.avisos;
        }
        conGrupo(false);
        EXPECT_EQ(avisos, QStringList{c.grupo ? QStringLiteral("3078 GenerarSeleccionadosDinamicos 0")
                                              : QStringLiteral("3078 ProduccionPorTiempo 0")})
            << c.tabla << c.respuesta;
        EXPECT_TRUE(manejador.dialogos.colasVacias()) << c.tabla << c.respuesta;
        for (int fila = 175; fila <= 254; ++fila) {
            double v = 7;
            if (c.guardado) {
                const auto it = c.guardado->find(fila);
                v = it == c.guardado->end() ? 0.0 : it->second[0];
            }
            EXPECT_DOUBLE_EQ(celda(fila, 1), v) << c.tabla << c.respuesta << " fila " << fila;
        }
        const QString pagina = informes::leerPagina(ruta);
        if (c.kilos)
            EXPECT_TRUE(pagina.contains(QStringLiteral("Kg. totales</TD>\r\n<TD>%1</TD>").arg(QString::fromUtf8(c.kilos))))
                << c.tabla << c.respuesta;
        else
            EXPECT_TRUE(informes::esPaginaSinTabla(pagina)) << c.tabla;
        // FechasListados as the oldest period, unless its store was gone on past.
        EXPECT_EQ(uno(QStringLiteral("SELECT Inicial FROM FechasListados")).toDate(),
                  c.tabla == QByteArray("FechasListados") || !c.kilos ? QDate(2023, 1, 1) : QDate(2024, 3, 1))
            << c.tabla << c.respuesta;
    }
}

// The same by calving number, under that run's name: the weighings and the
// weanings are read once for every column, so each is asked once; gone on
// past, every column is worked out without it, the table stored and the
// page written; the window's store in FechasListados and the table's store
// are asked alone too. Left, the page has no table.
TEST_F(ProduccionCarneTest, PorPartoUnaLecturaQueFallaSeReintentaOSeSigueSinElla)
{
    // A's weaning in her first calving's window gives column 1 its two
    // weaning rows (age in days, the weighing of that day).
    destete(uno(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = 'A'")).toInt(), QDate(2024, 3, 15));
    Esperado limpio = porPartoEsperado();
    limpio[175] = {1138, 0};
    limpio[176] = {62, 0};
    const Esperado sinPesajes{{175, {1138, 0}}};
    const Esperado sinDestetes = porPartoEsperado();
    struct Caso {
        const char* tabla;
        int respuesta;
        const Esperado* guardado;  // none: the columns keep the earlier run's 7
        const char* kilos;         // the page's "Kg. totales" cells, or none: no table
    };
    const Caso casos[] = {
        {"Pesajes", Dialogos::vbRetry, &limpio, "62</TD>\r\n<TD>55"},
        {"Pesajes", Dialogos::vbIgnore, &sinPesajes, "0</TD>\r\n<TD>0"},
        {"Destetes", Dialogos::vbIgnore, &sinDestetes, "62</TD>\r\n<TD>55"},
        {"FechasListados", Dialogos::vbIgnore, &limpio, "62</TD>\r\n<TD>55"},
        {"InformePorTiempo", Dialogos::vbRetry, &limpio, "62</TD>\r\n<TD>55"},
        {"InformePorTiempo", Dialogos::vbIgnore, nullptr, "62</TD>\r\n<TD>55"},
        {"Destetes", Dialogos::vbAbort, nullptr, nullptr},
    };
    porPartoConCriterio();
    for (const Caso& c : casos) {
        const QString tabla = QString::fromUtf8(c.tabla);
        sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = 7, \"2\" = 7 WHERE \"Número\" >= 175"));
        sql(QStringLiteral("DELETE FROM FechasListados"));
        sql(QStringLiteral("INSERT INTO FechasListados (Inicial, Final) VALUES ('2023-01-01', '2023-01-31')"));
        QStringList avisos;
        informes::ManejadorEscuchado manejador;
        manejador.responder(c.respuesta);
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        {
            // The table comes back as the handler is asked, before its answer.
            fincaprueba::TablaApartada apartada(finca->conexion(), tabla, true);
            EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 7, 4, ruta)) << c.tabla;
            avisos = apartada.avisos;
        }
        EXPECT_EQ(avisos, QStringList{QStringLiteral("3078 ProduccionCarnePorParto 0")}) << c.tabla << c.respuesta;
        EXPECT_TRUE(manejador.dialogos.colasVacias()) << c.tabla << c.respuesta;
        for (int fila = 175; fila <= 254; ++fila)
            for (int col = 1; col <= 2; ++col) {
                double v = 7;
                if (c.guardado) {
                    const auto it = c.guardado->find(fila);
                    v = it == c.guardado->end() ? 0.0 : it->second[size_t(col - 1)];
                }
                EXPECT_DOUBLE_EQ(celda(fila, col), v) << c.tabla << c.respuesta << " fila " << fila << " col " << col;
            }
        const QString pagina = informes::leerPagina(ruta);
        if (c.kilos)
            EXPECT_TRUE(pagina.contains(QStringLiteral("Kg. totales</TD>\r\n<TD>%1</TD>").arg(QString::fromUtf8(c.kilos))))
                << c.tabla << c.respuesta;
        else
            EXPECT_TRUE(informes::esPaginaSinTabla(pagina)) << c.tabla;
        // The report's window stays in FechasListados, unless its store was
        // gone on past.
        EXPECT_EQ(uno(QStringLiteral("SELECT Inicial FROM FechasListados")).toDate(),
                  c.tabla == QByteArray("FechasListados") ? QDate(2023, 1, 1) : QDate(2023, 4, 1))
            << c.tabla << c.respuesta;
        EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Filtro WHERE Item = 'NumeroParto'")).toInt(), 0) << c.tabla;
    }
}

// A range of no calving number (the criteria wizard before any "Datos
// Partos") computes no column: the page's width divides by zero for its
// handler and, gone on from, the page has its labels and no value; no cell
// is written. Thirteen columns cannot be laid out.
TEST_F(ProduccionCarneTest, SinNumerosDePartoLaPaginaSaleSinColumnas)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = 5 WHERE \"Número\" = 241"));
    porParto();
    estado().PartoDesde = 0;
    estado().NumeroPeriodos = 0;
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    for (const auto& [tipo, subtipo] : {std::pair{3, 3}, std::pair{7, 4}}) {
        dialogos.limpiar();
        dialogos.encolarRespuesta(Dialogos::vbIgnore);
        QStringList avisos;
        ControlErrores::setObservador([&](long n, const QString& p, const QString&) {
            if (n != ControlErrores::Err::Registro)
                avisos << QStringLiteral("%1 %2").arg(n).arg(p);
        });
        EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), tipo, subtipo, ruta));
        ControlErrores::setObservador(nullptr);
        EXPECT_EQ(avisos, QStringList{QStringLiteral("11 ImprimirProduccionPorPartoCarne")}) << tipo;
        EXPECT_TRUE(dialogos.colasVacias()) << tipo;
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("<H2>Producción por parto</H2>"))) << tipo;
    }
    EXPECT_EQ(uno(QStringLiteral("SELECT \"1\" FROM InformePorTiempo WHERE \"Número\" = 241")).toInt(), 5);
    {
        // The page by time the same way, under its own name.
        informes::ManejadorEscuchado manejador;
        manejador.responder(Dialogos::vbIgnore);
        const QStringList l = informes::escrito(
            [&](QStringList& p) { ProduccionCarnePorTiempo::Pagina(TablaIndicadores(175, 254, 0), estado(), p); });
        EXPECT_EQ(manejador.avisos, QStringList{QStringLiteral("11 ImprimirProduccionPorTiempo")});
        EXPECT_TRUE(l.filter(QStringLiteral("<TH  width='%")).isEmpty());
    }

    // Thirteen: the run's failure (9) for the handler under its own name,
    // from the ribbon and from the wizard alike; no box of its own; left, a
    // page with no table.
    for (const auto& [tipo, subtipo] : {std::pair{7, 4}, std::pair{3, 3}}) {
        estado().PartoDesde = 1;
        estado().NumeroPeriodos = 13;
        dialogos.limpiar();
        QFile::remove(ruta);
        QStringList avisos;
        ControlErrores::setObservador([&](long n, const QString& p, const QString&) {
            if (n != ControlErrores::Err::Registro && n != ControlErrores::Err::SinRegistroActual)
                avisos << QStringLiteral("%1 %2").arg(n).arg(p);
        });
        EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), tipo, subtipo, ruta)) << tipo;
        ControlErrores::setObservador(nullptr);
        EXPECT_EQ(avisos, QStringList{QStringLiteral("9 ProduccionCarnePorParto")}) << tipo;
        EXPECT_FALSE(dialogos.textosMostrados().contains(ColumnasPorParto::kSinRango)) << tipo;
        EXPECT_TRUE(informes::esPaginaSinTabla(informes::leerPagina(ruta))) << tipo;
    }
}

TEST(IndicadoresCarne, CubetasDeLaCurvaDeCrecimiento)
{
    const std::pair<qint64, std::optional<int>> casos[] = {
        {-3, 0},  {14, 0},  {15, 1},  {44, 1},   {45, 2},   {374, 12},           {375, std::nullopt},
        {404, std::nullopt}, {405, 13}, {434, 13}, {464, std::nullopt}, {1214, 26}, {1215, std::nullopt},
    };
    for (const auto& [dias, cubeta] : casos)
        EXPECT_EQ(IndicadoresCarne::Cubeta(dias), cubeta) << dias;
}

TEST(IndicadoresCarne, MedianasYEdadesEnMeses)
{
    EXPECT_EQ(IndicadoresCarne::MedianaEntera({100, 101}), 101);
    EXPECT_EQ(IndicadoresCarne::MedianaEntera({3.2, 3.3}), 3);
    EXPECT_EQ(IndicadoresCarne::MedianaEntera({21.4, 19.8, 23.0, 22.2}), 22);
    EXPECT_EQ(IndicadoresCarne::MedianaEntera({}), 0);
    EXPECT_EQ(IndicadoresCarne::EdadMeses(QDate(2024, 1, 31), QDate(2024, 2, 1)), 1);
    EXPECT_EQ(IndicadoresCarne::EdadMeses(QDate(2024, 1, 1), QDate(2024, 1, 31)), 0);
    EXPECT_FALSE(IndicadoresCarne::EdadMeses(QDate(), QDate(2024, 1, 31)));
}

TEST(IndicadoresCarne, Clases)
{
    ParametrosInforme l;
    l.EdadLactanteHembra = l.EdadLactanteMacho = 3;
    l.EdadCrecimientoIHembra = l.EdadCrecimientoIMacho = 6;
    l.EdadCrecimientoIIHembra = l.EdadCrecimientoIIMacho = 12;
    const QDate ref(2024, 3, 31);
    using IndicadoresCarne::Animal;
    struct Caso {
        const char* que;
        Animal a;
        bool adulta;
        int clase;
    };
    const Caso casos[] = {
        {"hembra de 2 meses sin destetar", {1, QDate(2024, 1, 5), false, -1}, false, 1},
        {"hembra de 3 meses (igual al límite)", {1, QDate(2023, 12, 31), false, -1}, false, 3},
        {"hembra destetada de 0 meses", {1, QDate(2024, 3, 1), true, -1}, false, 3},
        {"hembra de 6 meses", {1, QDate(2023, 9, 30), true, -1}, false, 5},
        {"hembra de 12 meses", {1, QDate(2023, 3, 1), true, -1}, false, 7},
        {"hembra con parto", {1, QDate(2024, 1, 1), false, -1}, true, 9},
        {"hembra sin nacimiento", {1, QDate(), false, -1}, false, 7},
        {"macho de 2 meses sin destetar", {0, QDate(2024, 1, 5), false, 0}, false, 2},
        {"macho destetado de 0 meses", {0, QDate(2024, 3, 2), true, 0}, false, 4},
        {"macho de 11 meses", {0, QDate(2023, 4, 30), true, 0}, false, 6},
        {"macho de ceba", {0, QDate(2022, 1, 1), true, 0}, false, 8},
        {"reproductor", {0, QDate(2022, 1, 1), true, 1}, false, 10},
        {"macho sin marca", {0, QDate(2022, 1, 1), true, -1}, false, 10},
        {"macho sin nacimiento", {0, QDate(), false, 0}, false, 8},
        {"sin sexo", {-1, QDate(2022, 1, 1), false, 0}, false, 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(IndicadoresCarne::Clase(c.a, c.adulta, ref, l), c.clase) << c.que;
}

// The windows around an event, the calving on the last day and a weighing
// stored with its time of day, on a flock of one ewe lamb, one ewe and a
// wether, March 2024.
class VentanasCarneTest : public ProduccionCarneTest {
protected:
    void SetUp() override { informes::FincaInformes::SetUp(); }
    double columna(int fila)
    {
        periodo(QDate(2024, 3, 31), 1);
        return ProduccionCarnePorTiempo::Calcular(finca->conexion(), estado()).valor(fila, 1);
    }
};

TEST_F(VentanasCarneTest, ElPesoAlDesteteTomaOchoDiasACadaLado)
{
    const qint32 c = animal({"C", -1, QDate(2024, 1, 1), {}, QDate(2024, 3, 10)});
    destete(c, QDate(2024, 3, 10));
    pesaje(c, QDate(2024, 3, 1), 99);   // 9 days before
    pesaje(c, QDate(2024, 3, 2), 20);   // 8 days before
    pesaje(c, QDate(2024, 3, 18), 24);  // 8 days after
    pesaje(c, QDate(2024, 3, 19), 99);  // 9 days after
    EXPECT_EQ(columna(176), 22);
    EXPECT_EQ(columna(175), 69);
}

// Three weighings of 15.2, 16.9 and 17.4 kg average 16.5 as the figure
// reads (16.499999999999996 held): the pattern "0" writes 17.
TEST_F(VentanasCarneTest, ElPesoAlDesteteEnLaMitadComoSeLeeSube)
{
    const qint32 c = animal({"C", -1, QDate(2024, 1, 1), {}, QDate(2024, 3, 10)});
    destete(c, QDate(2024, 3, 10));
    pesaje(c, QDate(2024, 3, 5), 15.2);
    pesaje(c, QDate(2024, 3, 10), 16.9);
    pesaje(c, QDate(2024, 3, 15), 17.4);
    EXPECT_EQ(columna(176), 17);
}

TEST_F(VentanasCarneTest, UnDesteteSinNacimientoDaSuPesoPeroNoSuEdad)
{
    const qint32 c = animal({"C", -1, QDate(), {}, QDate(2024, 3, 10)});
    sql(QStringLiteral("UPDATE Animales SET Nacimiento = NULL, FechaIngresoGranja = '2024-01-01' WHERE IDAnimal = ?"), {c});
    destete(c, QDate(2024, 3, 10));
    pesaje(c, QDate(2024, 3, 10), 21);
    periodo(QDate(2024, 3, 31), 1);
    const TablaIndicadores t = ProduccionCarnePorTiempo::Calcular(finca->conexion(), estado());
    EXPECT_EQ(t.valor(175, 1), 0);
    EXPECT_EQ(t.valor(176, 1), 21);
    EXPECT_EQ(t.valor(239, 1), 21);  // no age: past every limit
    for (int fila = 177; fila <= 203; ++fila)
        EXPECT_EQ(t.valor(fila, 1), 0) << fila;
    EXPECT_TRUE(uno(QStringLiteral("SELECT COUNT(*) FROM RegistroErrores WHERE Descripcion LIKE '%1 destetes y 1 pesajes%'"))
                    .toInt() == 1);
}

// A last weighing without a weight cannot be added: it goes to the handler
// and, gone on from, adds nothing (the weighing before it is not taken); in
// the growth curve the same. The weaning weight averages the weights there are.
TEST_F(VentanasCarneTest, UnPesajeSinPesoVaAlManejadorYNoSuma)
{
    const qint32 e = animal({"E", -1, QDate(2021, 1, 1)});
    parto(e, 1, QDate(2022, 1, 1));
    pesaje(e, QDate(2024, 3, 10), 50);
    sql(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, NULL)"), {e, QDate(2024, 3, 20)});
    const qint32 c = animal({"C", -1, QDate(2024, 3, 1), {}, QDate(2024, 3, 10)});
    destete(c, QDate(2024, 3, 10));
    pesaje(c, QDate(2024, 3, 12), 20);
    sql(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, NULL)"), {c, QDate(2024, 3, 11)});
    informes::ManejadorEscuchado manejador;
    manejador.responder(Dialogos::vbIgnore, 2);
    periodo(QDate(2024, 3, 31), 1);
    const TablaIndicadores t = ProduccionCarnePorTiempo::Calcular(finca->conexion(), estado());
    EXPECT_EQ(manejador.avisos, QStringList({"3134 ProduccionPorTiempo", "94 ProduccionPorTiempo"}));
    EXPECT_TRUE(manejador.dialogos.colasVacias());
    // The run's trap names animal 0 for both, not C.
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(IDAnimal) FROM RegistroErrores "
                                 "WHERE Procedimiento = 'ProduccionPorTiempo' AND Numero IN (94, 3134)"))
                  .toString(),
              QStringLiteral("0,0"));
    EXPECT_EQ(t.valor(241, 1), 0);  // E, adult: her last weighing has no weight
    EXPECT_EQ(t.valor(176, 1), 20);  // C's weaning weight from the weight there is
    EXPECT_EQ(t.valor(235, 1), 20);  // C's last weighing, on the 12th (weaned: growth I)

    // The same month as the thirteenth period, past the table's columns:
    // after its two dates, its weighings still ask as that month alone did.
    manejador.avisos.clear();
    manejador.responder(Dialogos::vbIgnore, 200);
    periodo(QDate(2024, 3, 31), 13);
    ProduccionCarnePorTiempo::Calcular(finca->conexion(), estado());
    QStringList vistas;
    for (const QString& a : manejador.avisos)
        if (!a.startsWith(QStringLiteral("3061 ")))  // the row writes pass in silence
            vistas << a;
    EXPECT_EQ(vistas, QStringList({"9 ProduccionPorTiempo", "9 ProduccionPorTiempo", "3134 ProduccionPorTiempo",
                                   "94 ProduccionPorTiempo"}));
}

// The report by calving number puts the empty age of that weaning to the
// central handler; gone on from, the weaning is counted the same way.
TEST_F(VentanasCarneTest, PorPartoUnDesteteSinNacimientoVaAlManejador)
{
    const qint32 c = animal({"C", -1, QDate(), {}, QDate(2024, 3, 10)});
    sql(QStringLiteral("UPDATE Animales SET Nacimiento = NULL, FechaIngresoGranja = '2024-01-01' WHERE IDAnimal = ?"), {c});
    destete(c, QDate(2024, 3, 10));
    pesaje(c, QDate(2024, 3, 10), 21);
    periodo(QDate(2024, 3, 31), 1);
    const SeleccionInformes::MotorSeleccion motor(finca->conexion(), estado());
    IndicadoresCarne::Calculador calculo(*finca->conexion(), motor, estado(), QDate(2024, 3, 1), QDate(2024, 3, 31));
    calculo.AvisarDesteteSinNacimiento(QStringLiteral("ProduccionCarnePorParto"));
    informes::ManejadorEscuchado manejador;
    manejador.responder(Dialogos::vbIgnore);
    TablaIndicadores t(175, 254, 1);
    calculo.Columna(t, 1, QDate(2024, 3, 1), QDate(2024, 3, 31), motor.Dinamica(QDate(2024, 3, 1), QDate(2024, 3, 31)));
    EXPECT_EQ(manejador.avisos, QStringList{QStringLiteral("94 ProduccionCarnePorParto")});
    EXPECT_EQ(t.valor(175, 1), 0);
    EXPECT_EQ(t.valor(176, 1), 21);
}

TEST_F(VentanasCarneTest, UnPartoElUltimoDiaNoHaceAdultaEnElPesoFinalPeroSiALaSalida)
{
    const qint32 e = animal({"E", -1, QDate(2021, 1, 1)});
    parto(e, 1, QDate(2024, 3, 31));
    pesaje(e, QDate(2024, 3, 20), 50);
    EXPECT_EQ(columna(239), 50);
    EXPECT_EQ(columna(241), 0);
    salida(e, QDate(2024, 3, 25), 3);
    EXPECT_EQ(columna(252), 50);
    EXPECT_EQ(columna(250), 0);
}

TEST_F(VentanasCarneTest, ElPesoDeSalidaEsElUltimoDeLosQuinceDiasHastaLaSalida)
{
    struct Caso {
        int diasAntes;  // of the exit on 20 March
        double kilos;
    };
    for (const Caso& c : {Caso{16, 0}, Caso{15, 40}, Caso{0, 40}, Caso{-1, 0}}) {
        sql(QStringLiteral("DELETE FROM Pesajes"));
        sql(QStringLiteral("DELETE FROM SalidaAnimales"));
        sql(QStringLiteral("DELETE FROM Animales"));
        const qint32 w = animal({"W", 0, QDate(2022, 1, 1), {}, {}, 0});
        salida(w, QDate(2024, 3, 20), 1);
        pesaje(w, QDate(2024, 3, 20).addDays(-c.diasAntes), 40);
        EXPECT_EQ(columna(251), c.kilos) << c.diasAntes;
        EXPECT_EQ(columna(254), c.kilos) << c.diasAntes;
    }
}

// An exit counts by its reason: a death or no reason at all counts none.
TEST_F(VentanasCarneTest, LaMuerteYLaSalidaSinMotivoNoCuentanEnElPesoDeSalida)
{
    const struct {
        QVariant motivo;
        double kilos;
    } casos[] = {{2, 0}, {QVariant(), 0}, {5, 40}, {1, 40}};
    for (const auto& c : casos) {
        sql(QStringLiteral("DELETE FROM Pesajes"));
        sql(QStringLiteral("DELETE FROM SalidaAnimales"));
        sql(QStringLiteral("DELETE FROM Animales"));
        const qint32 w = animal({"W", 0, QDate(2022, 1, 1), {}, {}, 0});
        sql(QStringLiteral("UPDATE Animales SET FechaDeSalida = '2024-03-20', Presente = 0 WHERE IDAnimal = ?"), {w});
        sql(QStringLiteral("INSERT INTO SalidaAnimales (IDAnimal, Fecha, IDMotivoSalida) VALUES (?, '2024-03-20', ?)"),
            {w, c.motivo});
        pesaje(w, QDate(2024, 3, 10), 40);
        EXPECT_EQ(columna(251), c.kilos) << c.motivo.toString().toStdString();
    }
}

TEST_F(VentanasCarneTest, UnPesajeConHoraSeEncuentraYDeDosEnUnDiaCuentaElPrimero)
{
    const qint32 w = animal({"W", 0, QDate(2022, 1, 31), {}, {}, 0});
    pesaje(w, QStringLiteral("2024-03-31 17:45:00"), 47);
    pesaje(w, QDate(2024, 3, 31), 49);
    salida(w, QDate(2024, 3, 31), 1);
    EXPECT_EQ(columna(240), 47);
    EXPECT_EQ(columna(251), 47);
    EXPECT_EQ(columna(220), 0);
    EXPECT_EQ(columna(225), 48);  // 790 days: "26 meses", both weighings
}

TEST_F(ProduccionCarneTest, LineasDeLasPaginasConUnaYDoceColumnas)
{
    for (int n : {1, 12}) {
        TablaIndicadores t(175, 254, n);
        ParametrosInforme e;
        e.FechaFinalInforme = QDate(2024, 3, 31);
        e.NumeroPeriodos = n;
        e.UnidadPeriodo = QStringLiteral("m");
        e.Periodicidad = 1;
        e.PartoDesde = 3;
        for (int k = 1; k <= n; ++k) {
            e.FechasDesde[size_t(k)] = e.InicioPeriodo(n - k);
            e.FechasHasta[size_t(k)] = e.FinPeriodo(n - k);
        }
        const QStringList tiempo = informes::escrito([&](QStringList& p) { ProduccionCarnePorTiempo::Pagina(t, e, p); });
        const QStringList parto = informes::escrito([&](QStringList& p) { ProduccionCarnePorParto::Pagina(t, e, p); });
        EXPECT_EQ(tiempo.size() - parto.size(), n + 3) << n;
        EXPECT_FALSE(parto.join(QString()).contains(QStringLiteral("Hasta")));
        const QString ancho = n == 1 ? QStringLiteral("65") : QStringLiteral("5.41666666666667");
        EXPECT_EQ(tiempo.at(4), QStringLiteral("<TH  width='%1%'>%2</TH>")
                                    .arg(ancho, n == 1 ? QStringLiteral("mar-01-2024") : QStringLiteral("abr-01-2023")));
        EXPECT_EQ(parto.at(4), QStringLiteral("<TH  width='%1%'>3</TH>").arg(ancho));
        EXPECT_EQ(parto.at(3 + n), QStringLiteral("<TH  width='%1%'>%2</TH>").arg(ancho).arg(2 + n));
        const QString todo = tiempo.join(QStringLiteral("\n"));
        for (int k = 1; k <= n; ++k) {
            EXPECT_TRUE(todo.contains(QStringLiteral("<TD Name='PesoMesHembra' id='PesoMesHembra%1'>").arg(k)));
            EXPECT_TRUE(todo.contains(QStringLiteral("<TD name='PesoMesMacho' id='PesoMesMacho%1'>").arg(k)));
        }
        // From the title of the total kilos to the closing rule.
        const QStringList cuerpo = IndicadoresCarne::Cuerpo(t);
        const qsizetype total = cuerpo.indexOf(QStringLiteral("<TD class='Tit2'>&nbsp;Total kilos</TD>")) - 1;
        EXPECT_EQ(cuerpo.size() - total, 24 * (n + 3) + 5) << n;
        EXPECT_EQ(cuerpo.last(), QStringLiteral("<HR color='white'>"));
        // Data rows only: Fila25 to Fila104, none without its cells.
        EXPECT_TRUE(todo.contains(QStringLiteral("id='Fila104'")));
        EXPECT_FALSE(todo.contains(QStringLiteral("id='Fila105'")));
    }
}

class ProduccionPorProducTest : public informes::FincaInformes {};

TEST_F(ProduccionPorProducTest, UnaUnidadPorColumnaYLosValoresComoEstan)
{
    sql(QStringLiteral("UPDATE InformeProductividad SET \"1\" = 12, \"2\" = 15.5 WHERE numero = 97"));
    sql(QStringLiteral("UPDATE InformeProductividad SET \"1\" = 0.25 WHERE numero = 179"));
    for (int periodicidad : {1, 2}) {
        periodo(QDate(2024, 5, 31), 3, QStringLiteral("m"), periodicidad);
        const QStringList l = informes::escrito([&](QStringList& p) { ProduccionPorProduc::Pagina(*finca->conexion(), estado(), p); });
        ASSERT_EQ(l.size(), 99);
        EXPECT_EQ(l.at(0), QStringLiteral("<H2>Producción por productividad</H2>"));
        EXPECT_EQ(l.at(2), QStringLiteral("<TR><TH  width='35%'>Desde</TH><TH  WIDTH='21.6666666666667%'>mar-01-2024</TH>"
                                          "<TH  WIDTH='21.6666666666667%'>abr-01-2024</TH>"
                                          "<TH  WIDTH='21.6666666666667%'>may-01-2024</TH></TR>"));
        EXPECT_EQ(l.at(3), QStringLiteral("<TR><TH  width='35%'>Hasta</TH><TH  WIDTH='21.6666666666667%'>mar-31-2024</TH>"
                                          "<TH  WIDTH='21.6666666666667%'>abr-30-2024</TH>"
                                          "<TH  WIDTH='21.6666666666667%'>may-31-2024</TH></TR>"));
        EXPECT_EQ(l.at(7), QStringLiteral("<TR><TD class='Elem'>&nbsp;&nbsp;Total días leche</TD></TD><TD>12</TD><TD>15.5"
                                          "</TD><TD>"));
        EXPECT_EQ(l.at(8), QStringLiteral("<TR><TD class='Elem'>&nbsp;&nbsp;Total días secos</TD></TD><TD></TD><TD></TD><TD>"));
        EXPECT_EQ(l.at(97), QStringLiteral("<TR><TD class='Elem'>&nbsp;&nbsp;Kilogramos totales</TD></TD><TD>0.25</TD><TD>"
                                           "</TD><TD>"));
        EXPECT_EQ(l.at(98), QStringLiteral("</TABLE><hr color='White'>"));
        EXPECT_EQ(estado().ColumnaPeriodo, 3);
    }
    // 30 June: moves by months keep the day or take the month's last.
    periodo(QDate(2024, 6, 30), 3);
    const QStringList l = informes::escrito([&](QStringList& p) { ProduccionPorProduc::Pagina(*finca->conexion(), estado(), p); });
    EXPECT_TRUE(l.at(2).contains(QStringLiteral("mar-31-2024</TH><TH  WIDTH='21.6666666666667%'>may-01-2024")));
    EXPECT_TRUE(l.at(3).contains(QStringLiteral("abr-30-2024</TH><TH  WIDTH='21.6666666666667%'>may-30-2024")));
}

TEST_F(ProduccionPorProducTest, LaPaginaSaleDelDespachador)
{
    periodo(QDate(2024, 5, 31), 1);
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    ASSERT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 2, 3, ruta));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TH  WIDTH='65%'>may-31-2024</TH></TR>\r\n<TR><TD class='Tit1'>PRODUCCION LECHE")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("Ganancia diaria machos (mediana)</TD>\r\n<TR><TD class='Elem'>&nbsp;&nbsp;0-1 meses</TD></TD><TD>\r\n")));
}

}  // namespace
