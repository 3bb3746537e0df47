// A coded listing's road over a large farm, stage by stage and whole: the
// copy of a 20-column view with per-animal values into the work tables, the
// selection bare and by category and weight, the filter, the totals and a
// 20,000-row page; beside them a plain scan of each table the view reads.
// Every stage runs cold (the farm reopened first: nothing decrypted in the
// page cache) and warm.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7). It is copied first.
#include "core/CParametrosVarios.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "listings/columns/MedidasCalculo.h"
#include "listings/columns/MotorCalculo.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/SeleccionListado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/TotalesListado.h"
#include "listings/pipeline/basListados.h"
#include "support/EntornoBench.h"
#include "support/ListadoSinPantalla.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>


namespace {

const QDate kHoy(2024, 12, 31);
QString g_finca;

std::shared_ptr<db::Connection> conexion() { return FarmHandles::database()->connection(); }

void reabrir()
{
    FarmHandles::openFarm(g_finca);
    CParametrosVarios::LiberarInstancia();
}

// Twenty columns: the animal's own, its parents' names and its latest
// weighing, calving and weaning, each read through the (IDAnimal, Fecha)
// indexes once per animal inside the one statement.
const char* const kVista = R"(
CREATE VIEW IF NOT EXISTS vw_ListInventario AS
SELECT a.IDAnimal AS Animal, a.Nombre, CASE a.Sexo WHEN 0 THEN 'Macho' ELSE 'Hembra' END AS Sexo,
  a.Nacimiento, (julianday((SELECT Proyeccion FROM FechasListados)) - julianday(a.Nacimiento)) / 30.416 AS Edad,
  a.FechaIngresoGranja AS Ingreso, a.FechaDeSalida AS FechaSalida, m.Nombre AS Madre, p.Nombre AS Padre,
  (SELECT Peso FROM Pesajes x WHERE x.IDAnimal = a.IDAnimal ORDER BY x.Fecha DESC LIMIT 1) AS Peso,
  (SELECT MAX(Fecha) FROM Pesajes x WHERE x.IDAnimal = a.IDAnimal) AS UltPesaje,
  (SELECT MAX(Fecha) FROM Partos x WHERE x.IDAnimal = a.IDAnimal) AS UltParto,
  (SELECT COUNT(*) FROM Partos x WHERE x.IDAnimal = a.IDAnimal AND x.IDParto > 0) AS NumPartos,
  (SELECT MAX(Fecha) FROM Destetes x WHERE x.IDAnimal = a.IDAnimal) AS fDestete,
  a.NumeroMicrochip AS Microchip, a.Color, a.Origen, a.ValorActual AS Valor, a.Familia,
  a.Comentarios AS Observaciones
FROM Animales a LEFT JOIN Animales m ON m.IDAnimal = a.IDMadre LEFT JOIN Animales p ON p.IDAnimal = a.IDPadre
)";

// The inventory's writer as the families write: the head, then one row per
// listing row with its cells read as UTF-8 from the statement, escaped.
bool escribirPagina(int)
{
    auto c = conexion();
    QString html = basListados::Encabezado(*c, kHoy, true, {});
    html += QStringLiteral("<H2>Inventario por Animal</H2>\r\n<table class='tablaListado' id='tablaDatos1'>\r\n");
    db::Statement st = c->prepare(QStringLiteral("SELECT * FROM Personalizado ORDER BY rowid"));
    sqlite3_stmt* raw = st.raw();
    const int n = sqlite3_column_count(raw);
    while (st.next()) {
        html += QLatin1String("<tr>");
        for (int i = 0; i < n; ++i) {
            html += QLatin1String("<td>");
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(raw, i));
            if (t)
                html += basListados::EscaparHtml(QString::fromUtf8(t, sqlite3_column_bytes(raw, i)));
            html += QLatin1String("</td>");
        }
        html += QLatin1String("</tr>\r\n");
    }
    html += QStringLiteral("</table></BODY></HTML>");
    return basListados::EscribirPagina(basListados::RutaInforme(), html);
}

// No screen: the period is the projection date, accepted at once.
struct SinPantalla : ListadoSinPantalla {
    void PeriodoProyeccion(basListados::EstadoListado& e) override
    {
        basFunciones::GuardarFechasListados(kHoy, QDate(1950, 1, 1), kHoy);
        e.bVerFiltro = false;
    }
};

void criterios(const QStringList& filas)
{
    auto c = conexion();
    c->execute(QStringLiteral("DROP TABLE IF EXISTS Filtro"));
    c->execute(QStringLiteral("CREATE TABLE Filtro (Subsistema TEXT, Item TEXT, Tipo INTEGER, Valor TEXT)"));
    for (const QString& f : filas) {
        const QStringList p = f.split(u'|');
        c->execute(QStringLiteral("INSERT INTO Filtro VALUES (?, ?, ?, ?)"), {p[0], p[1], p[2].toInt(), p[3]});
    }
}

template <typename F>
void frioCaliente(benchmark::State& state, F&& f)
{
    const bool caliente = state.range(0) == 1;
    if (caliente)
        f();
    for (auto _ : state) {
        if (!caliente) {
            state.PauseTiming();
            reabrir();
            state.ResumeTiming();
        }
        f();
    }
    state.SetLabel(caliente ? "caliente" : "frio");
}

void copiar() { basListados::GeneraTabla(conexion(), QStringLiteral("vw_ListInventario")); }

void BM_Copia(benchmark::State& state)
{
    frioCaliente(state, copiar);
    state.counters["filas"] = conexion()->scalar(QStringLiteral("SELECT COUNT(*) FROM Personalizado")).toDouble();
}

// The same rows copied as the engine stores them, without the text
// conversion of the cells: what the conversion costs.
void BM_CopiaCruda(benchmark::State& state)
{
    frioCaliente(state, [] {
        auto c = conexion();
        db::Transaction t(c);
        c->execute(QStringLiteral("DROP TABLE IF EXISTS tCopia"));
        c->execute(QStringLiteral("CREATE TABLE tCopia AS SELECT * FROM vw_ListInventario"));
        t.commit();
    });
}

void BM_SeleccionSinCriterios(benchmark::State& state)
{
    copiar();
    frioCaliente(state, [] { basListados::GenerarSeleccionados(conexion(), false); });
}

void BM_SeleccionCategoriaYPeso(benchmark::State& state)
{
    copiar();
    const QString vaca = conexion()->scalar(QStringLiteral("SELECT Nombre FROM Categorias WHERE Etiqueta = 'Vaca'")).toString();
    criterios({QStringLiteral("Poblacion|Categoría|1|") + vaca, QStringLiteral("Produccion|Peso|2|<300"),
               QStringLiteral("Produccion|Peso|2|>20")});
    frioCaliente(state, [] { basListados::GenerarSeleccionados(conexion(), true); });
    state.counters["incluidos"] = conexion()->scalar(QStringLiteral("SELECT COUNT(*) FROM Incluidos")).toDouble();
}

void BM_Filtrado(benchmark::State& state)
{
    basListados::GenerarSeleccionados(conexion(), false);
    frioCaliente(state, [] {
        copiar();  // the filter needs its rows back each time; the copy is measured apart
        basListados::FiltrarPersonalizado(conexion());
    });
}

void BM_Totales(benchmark::State& state)
{
    frioCaliente(state, [] {
        copiar();
        basListados::LlenarTotales(conexion());
    });
}

void BM_Pagina(benchmark::State& state)
{
    copiar();
    frioCaliente(state, [] { escribirPagina(1); });
    state.counters["bytes"] = double(QFile(basListados::RutaInforme()).size());
}

void BM_Listado(benchmark::State& state)
{
    frioCaliente(state, [] {
        if (basListados::PasosListados(1) != basListados::Fin::Mostrado)
            std::abort();
    });
}

// The computed columns: a table of the present animals (20,000 on the
// generated farm, not the 98,000 records it keeps) with the columns of one
// family (or of all), the cells they read filled from the farm, computed by
// the engine. The table is copied from a base before each run, so a cold run
// finds only the base's pages read.
struct Familia {
    const char* nombre;
    const char* columnas;
};
const Familia kFamilias[] = {
    {"Servicios", "[NumServ], [ToroUltServicio], [EmpleadoServicio], [Servicio Posparto Macho], "
                  "[Servicio macho raza], [RazaToro]"},
    {"Reproduccion", "[DiasAbiertos], [DiasAbiertosServicio], [PartoEsperado], [VSP], [Fecha], "
                     "[Parto esperado Fecha], [PartoEsperadoServicios]"},
    {"Partos", "[Interparto promedio], [PromInterp], [CriaParto], [Parto actual Id padre], [TipoParto]"},
    {"Leche", "[Lactancia Total Lts], [Leche Lactancia], [Leche Ult Prod Posparto], [AcumuladoLecheT], "
              "[PromedioLactancia], [FechaSecar]"},
    {"Pesos", "[Ganancia Diaria Peso], [GanPesoAcum], [Ganacia acumulada]"},
    {"Grupos", "[Grupos fechas], [Grupos nombres]"},
    {"Valoracion", "[ValorRelativo], [PartoVacaAño], [PesoAjustadoCrias], [PromedioLactancia], [MargenLeche], "
                   "[MargenCarne], [MargenVaca], [ValorRelativoVaca]"},
    {"Suplemento", "[KgAlimento], [Alimento], [KgSal]"},
    {"Preventiva", "[PartoEsperadoPalpacion], [FechaAplica]"},
};

// One column of each family, the one whose reads weigh most.
const char* const kUnaPorFamilia = "[Servicio Posparto Macho], [VSP], [Interparto promedio], [Lactancia Total Lts], "
                                   "[Ganacia acumulada], [Grupos nombres], [PartoVacaAño], [KgAlimento], "
                                   "[PartoEsperadoPalpacion]";
constexpr int kTodas = int(std::size(kFamilias));
constexpr int kUna = kTodas + 1;

void prepararMotor()
{
    auto c = conexion();
    c->executeScript(QStringLiteral(R"(
CREATE VIEW IF NOT EXISTS sb_PartoSecado AS
SELECT IDAnimal, IDParto, FechaParto, FinSinParto AS FinSecado, FinConParto AS FinParto FROM sb_Lactancias;
CREATE VIEW IF NOT EXISTS sb_GanDiariaPeso AS
SELECT p.IDAnimal AS Animal, p.Fecha AS Fecha, p.Peso AS Peso,
       p.Peso - (SELECT f.Peso FROM Pesajes f WHERE f.IDAnimal = p.IDAnimal AND f.Fecha IS NOT NULL
                 ORDER BY f.Fecha, f.Peso, f.rowid LIMIT 1) AS GPesoAcum,
       (SELECT MIN(f.Fecha) FROM Pesajes f WHERE f.IDAnimal = p.IDAnimal) AS PrimeraFecha
FROM Pesajes p WHERE p.Fecha IS NOT NULL ORDER BY p.IDAnimal, p.Fecha, p.Peso, p.rowid;
DROP TABLE IF EXISTS MotorBase;
CREATE TABLE MotorBase AS
SELECT CAST(a.IDAnimal AS TEXT) AS Animal, s.F AS fServicio, s.F AS fUltServicio, t.Nombre AS Toro,
  u.F AS fParto, u.F AS FUltParto, pa.F AS fUltPalpacion, 'Calculado' AS NumPartoEsperadoServicios,
  'Calculado' AS NumLactEval, pe.Peso AS UltimoPeso, pe.F AS FechaUltimoPesaje, pe.Peso AS Peso, pe.F AS Fecha,
  CAST((julianday('2024-12-31') - julianday(a.Nacimiento)) AS INTEGER) AS Edad, pa2.PesoAjustado AS PesoAjustado,
  cl.L AS LitrosUltimoCl, CAST(julianday('2024-12-31') - julianday(u.F) AS INTEGER) AS DiasLactancia,
  CASE a.IDAnimal % 2 WHEN 0 THEN 'Dias' ELSE 'Edad' END AS Por, pv.Descripcion AS DescripcionTratamiento,
  pv.Dias AS Dias
FROM Animales a
LEFT JOIN vw_PesosAjustados pa2 ON pa2.Animal = a.IDAnimal
LEFT JOIN (SELECT IDAnimal, MAX(Litros) AS L FROM ControlLechero GROUP BY IDAnimal) cl ON cl.IDAnimal = a.IDAnimal
LEFT JOIN (SELECT DescripcionTratamiento AS Descripcion, Dias FROM sb_Preventivas WHERE Dias IS NOT NULL LIMIT 1) pv
LEFT JOIN (SELECT IDAnimal, MAX(Fecha) AS F, MAX(IDToro) AS T FROM CaloresServicios WHERE EsServicio <> 0
           GROUP BY IDAnimal) s ON s.IDAnimal = a.IDAnimal
LEFT JOIN Animales t ON t.IDAnimal = s.T
LEFT JOIN (SELECT IDAnimal, MAX(Fecha) AS F FROM Partos GROUP BY IDAnimal) u ON u.IDAnimal = a.IDAnimal
LEFT JOIN (SELECT IDAnimal, MAX(Fecha) AS F FROM Palpaciones GROUP BY IDAnimal) pa ON pa.IDAnimal = a.IDAnimal
LEFT JOIN (SELECT IDAnimal, MAX(Fecha) AS F, MAX(Peso) AS Peso FROM Pesajes GROUP BY IDAnimal) pe
  ON pe.IDAnimal = a.IDAnimal
WHERE a.Presente <> 0;
)"));
}

// Where a measured engine run spent its time: each family's reads and cells,
// the table's own read and write, and the rows each statement gave.
void desglose(const std::string& nombre)
{
    const basListados::MedidasCalculo& m = basListados::MedidasUltimoCalculo();
    auto ms = [](std::int64_t ns) { return double(ns) / 1e6; };
    std::printf("\n  Motor (%s): total %.1f ms; lectura de Personalizado %.1f ms, escritura %.1f ms\n", nombre.c_str(),
                ms(m.totalNs), ms(m.tablaNs), ms(m.escrituraNs));
    std::printf("  %-14s %10s %10s %8s\n", "familia", "carga ms", "celdas ms", "celdas");
    for (const auto& f : m.familias)
        if (f.celdas > 0)
            std::printf("  %-14s %10.1f %10.1f %8lld\n", f.nombre, ms(f.cargaNs), ms(f.celdasNs),
                        static_cast<long long>(f.celdas));
    imprimirLecturas(*conexion(), m.lecturas);
}

// The engine as a listing runs it: the copy of a source whose computed
// columns hold placeholders into Personalizado, the engine over the copy and
// the commit, one transaction (GeneraTabla). Beside it, with `motor` 0, the
// same copy with every computed cell already "-": what the engine adds is
// the difference.
void BM_Motor(benchmark::State& state)
{
    const bool caliente = state.range(0) == 1;
    const int f = int(state.range(1));
    const bool motor = state.range(2) == 1;
    QStringList columnas;
    if (f == kUna)
        columnas << QString::fromUtf8(kUnaPorFamilia);
    for (int i = 0; i < int(std::size(kFamilias)); ++i)
        if (f == kTodas || i == f)
            columnas << QString::fromUtf8(kFamilias[i].columnas);
    QStringList calculadas;
    for (const QString& col : columnas.join(QStringLiteral(", ")).split(QStringLiteral(", "))) {
        const QString celda = (motor ? QStringLiteral("'Calculado' AS ") : QStringLiteral("'-' AS ")) + col;
        if (!calculadas.contains(celda))
            calculadas << celda;
    }
    // The cells the computed columns read come first, as a listing has them.
    {
        auto c = conexion();
        c->execute(QStringLiteral("DROP VIEW IF EXISTS MotorFuente"));
        c->execute(QStringLiteral("CREATE VIEW MotorFuente AS SELECT *, %1 FROM MotorBase")
                       .arg(calculadas.join(QStringLiteral(", "))));
    }
    auto correr = [] {
        if (!basListados::GeneraTabla(conexion(), QStringLiteral("MotorFuente")))
            std::abort();
    };
    frioCaliente(state, correr);
    state.counters["filas"] = conexion()->scalar(QStringLiteral("SELECT COUNT(*) FROM Personalizado")).toDouble();
    state.counters["columnas"] = double(calculadas.size());
    const std::string nombre = f == kTodas ? "Todas" : f == kUna ? "UnaPorFamilia" : kFamilias[f].nombre;
    state.SetLabel(nombre + (motor ? "" : " sin motor") + (caliente ? " caliente" : " frio"));
    if (caliente && motor) {
        // Runs measured apart, for where the engine's time goes: the
        // fastest of three, as the machine may be shared.
        basListados::MedirCalculo(true);
        basListados::MedidasCalculo mejor;
        double todoMs = 0;
        for (int vez = 0; vez < 3; ++vez) {
            const auto t0 = std::chrono::steady_clock::now();
            correr();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            if (vez == 0 || ms < todoMs) {
                todoMs = ms;
                mejor = basListados::MedidasUltimoCalculo();
            }
        }
        basListados::MedidasUltimoCalculo() = mejor;
        basListados::MedirCalculo(false);
        desglose(nombre);
        std::printf("  copia, motor y confirmacion: %.1f ms\n", todoMs);
    }
}

// The work tables of the inventory valuation (30: every present animal's
// category and value by age) and of the relative value of adult females (37:
// breed, calvings per year, lactations, adjusted weight of the offspring and
// the margins), built as those listings build them: the table builder loads
// the valuation, copies the view and runs the engine. The views are the
// benchmark's own where the farm has none, with the columns those listings
// read.
const char* const kVistasListados = R"(
CREATE VIEW IF NOT EXISTS vw_ListValorInventario AS
SELECT a.IDAnimal AS Animal, a.Nombre AS Identificacion, a.Sexo AS Sexo, 'Calculado' AS Categoria,
  (julianday((SELECT Proyeccion FROM FechasListados)) - julianday(a.Nacimiento)) / 30.416 AS Edad,
  'Calculado' AS Valor
FROM Animales a WHERE a.Presente <> 0 AND a.EsPajilla = 0;
CREATE VIEW IF NOT EXISTS vw_ListValRelativoVacas AS
SELECT a.IDAnimal AS Animal, a.Nombre AS Identificacion, m.Nombre AS Madre, p.Nombre AS Padre, 'Calculado' AS Raza,
  CAST((julianday((SELECT Proyeccion FROM FechasListados)) - julianday(a.Nacimiento)) / 30.416 AS INTEGER) AS Edad,
  u.NumUltimoParto AS NumeroParto, 'Calculado' AS [PartoVacaAño], 'Calculado' AS NumLactEval,
  'Calculado' AS PromedioLactancia, 'Calculado' AS PesoAjustadoCrias, 'Calculado' AS MargenLeche,
  'Calculado' AS MargenCarne, 'Calculado' AS MargenVaca, 'Calculado' AS ValorRelativoVaca
FROM Animales a
JOIN (SELECT IDAnimal, MAX(IDParto) AS NumUltimoParto FROM Partos WHERE IDParto > 0 GROUP BY IDAnimal) u
  ON u.IDAnimal = a.IDAnimal
LEFT JOIN Animales m ON m.IDAnimal = a.IDMadre LEFT JOIN Animales p ON p.IDAnimal = a.IDPadre
WHERE a.Sexo <> 0 AND a.Presente <> 0;
)";

void BM_TablaListado(benchmark::State& state)
{
    const int codigo = int(state.range(1));
    auto correr = [codigo] {
        if (!basListados::GenerarTabla(conexion(), codigo))
            std::abort();
    };
    frioCaliente(state, correr);
    state.counters["filas"] = conexion()->scalar(QStringLiteral("SELECT COUNT(*) FROM Personalizado")).toDouble();
    const std::string nombre = "Listado " + std::to_string(codigo);
    state.SetLabel(nombre + (state.range(0) ? " caliente" : " frio"));
    if (state.range(0)) {
        basListados::MedirCalculo(true);
        correr();
        basListados::MedirCalculo(false);
        desglose(nombre);
        // What the table holds after the engine: its first rows.
        db::Statement st = conexion()->prepare(QStringLiteral("SELECT * FROM Personalizado LIMIT 3"));
        while (st.next()) {
            QStringList celdas;
            for (int i = 0; i < sqlite3_column_count(st.raw()); ++i)
                celdas << st.value(i).toString();
            std::printf("  | %s\n", qPrintable(celdas.join(QStringLiteral(" | "))));
        }
        std::fflush(stdout);
    }
}

const char* const kTablas[] = {"Animales", "Pesajes", "Partos", "Destetes", "vw_ListInventario", "CaloresServicios",
                               "Palpaciones", "ControlLechero", "Secado", "Grupos", "vw_PesosAjustados"};

void BM_Recorrido(benchmark::State& state)
{
    const QString sql = QStringLiteral("SELECT * FROM %1").arg(QLatin1String(kTablas[state.range(1)]));
    frioCaliente(state, [&] {
        db::Statement st = conexion()->prepare(sql);
        sqlite3_stmt* raw = st.raw();
        while (st.next())
            benchmark::DoNotOptimize(sqlite3_column_bytes(raw, 0));
    });
    state.SetLabel(std::string(kTablas[state.range(1)]) + (state.range(0) ? " caliente" : " frio"));
}

void registrar()
{
    const std::pair<const char*, void (*)(benchmark::State&)> etapas[] = {
        {"Copia20Columnas", BM_Copia},     {"CopiaCruda", BM_CopiaCruda},     {"SeleccionSinCriterios", BM_SeleccionSinCriterios},
        {"SeleccionCategoriaYPeso", BM_SeleccionCategoriaYPeso}, {"CopiaYFiltrado", BM_Filtrado},
        {"CopiaYTotales", BM_Totales},     {"Pagina", BM_Pagina},
        {"ListadoCompleto", BM_Listado},
    };
    for (const auto& [nombre, f] : etapas)
        for (int caliente : {0, 1})
            benchmark::RegisterBenchmark(nombre, f)->Arg(caliente)->Iterations(3)->Unit(benchmark::kMillisecond);
    for (int f = 0; f <= kUna; ++f)
        for (int caliente : {0, 1})
            for (int motor : {1, 0})
                if (motor == 1 || f >= kTodas)
                    benchmark::RegisterBenchmark("MotorColumnas", BM_Motor)
                        ->Args({caliente, f, motor})
                        ->Iterations(3)
                        ->Unit(benchmark::kMillisecond);
    for (int codigo : {30, 37})
        for (int caliente : {0, 1})
            benchmark::RegisterBenchmark("TablaListado", BM_TablaListado)
                ->Args({caliente, codigo})
                ->Iterations(3)
                ->Unit(benchmark::kMillisecond);
    for (int t = 0; t < int(std::size(kTablas)); ++t)
        for (int caliente : {0, 1})
            benchmark::RegisterBenchmark("Recorrido", BM_Recorrido)->Args({caliente, t})->Iterations(3)->Unit(benchmark::kMillisecond);
}

void prepararFinca(int argc, char** argv)
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-listados-XXXXXX"));
    prepararCarpetaPrograma(dir);
    g_finca = copiarFinca(origenFinca(dir, argc, argv), dir, QStringLiteral("listados.fin"));
    reabrir();
    Reloj::Fijar(QDateTime(kHoy, QTime(12, 0)));
    conexion()->executeScript(QString::fromUtf8(kVista));
    basFunciones::GuardarFechasListados(kHoy, QDate(1950, 1, 1), kHoy);
    prepararMotor();
    conexion()->executeScript(QString::fromUtf8(kVistasListados));
    // A farm generated before the valuation table was: one for the copy.
    if (conexion()->scalar(QStringLiteral("SELECT COUNT(*) FROM ParamValor")).toInt() == 0)
        conexion()->executeScript(QStringLiteral(
            "INSERT INTO ParamValor (Edad, Fecha, PorKilo, Sexo, Valor) VALUES "
            "(3, '2015-01-01', 0, 0, 60), (12, '2015-01-01', 0, 0, 150), (60, '2015-01-01', 0, 0, 170), "
            "(3, '2015-01-01', 0, -1, 80), (12, '2015-01-01', 0, -1, 170), (60, '2015-01-01', 0, -1, 190)"));
    static SinPantalla pantalla;
    basListados::instalarVentanas(&pantalla);
    basListados::RegistrarEscritor(1, escribirPagina);
    std::printf("Animales presentes: %s\n",
                qPrintable(conexion()->scalar(QStringLiteral("SELECT COUNT(*) FROM Animales WHERE Presente <> 0")).toString()));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    prepararFinca(argc, argv);
    registrar();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FarmHandles::closeFarm();
    return 0;
}
