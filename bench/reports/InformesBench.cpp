// The population report by time over a large farm, end to end (selection,
// 12 monthly periods, the indicator table stored, the page written): without
// criteria, with sex, with two groups, with a paddock and with "=2". Each
// run prints its stages and the rows read per table once, and checks that
// every column's inventory is the previous one plus entries less exits and
// deaths.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7). It is copied first.
#include "core/AppPaths.h"
#include "core/FarmHandles.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "core/db/Statement.h"
#include "reports/PoblacionPorTiempo.h"
#include "reports/basInformes.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

QString g_pagina;
QDate g_final;

std::shared_ptr<db::Connection> conexion() { return FarmHandles::database()->connection(); }

struct Variante {
    const char* nombre;
    std::vector<std::tuple<QString, QString, QString, int>> filtro;  // subsistema, item, valor, tipo
};
std::vector<Variante> g_variantes;

ParametrosInforme estado()
{
    ParametrosInforme e;
    e.FechaFinalInforme = g_final;
    e.UnidadPeriodo = QStringLiteral("m");
    e.Periodicidad = 1;
    e.NumeroPeriodos = 12;
    return e;
}

void escribirFiltro(const Variante& v)
{
    auto c = conexion();
    c->execute(QStringLiteral("DROP TABLE IF EXISTS Filtro"));
    c->execute(QStringLiteral("CREATE TABLE Filtro (Subsistema TEXT (255), Item TEXT (255), Tipo INTEGER, Valor TEXT (255))"));
    for (const auto& [s, i, valor, tipo] : v.filtro)
        c->execute(QStringLiteral("INSERT INTO Filtro VALUES (?, ?, ?, ?)"), {s, i, tipo, valor});
}

void balance(const TablaIndicadores& t)
{
    for (int col = 2; col <= t.columnas(); ++col) {
        double mov = t.valor(59, col) - t.valor(63, col) - t.valor(66, col);
        for (int k = 0; k < 4; ++k)
            mov += t.valor(23 + 9 * k, col) - t.valor(26 + 9 * k, col) - t.valor(29 + 9 * k, col);
        if (t.valor(16, col) != t.valor(16, col - 1) + mov) {
            std::fprintf(stderr, "El inventario no cuadra en la columna %d\n", col);
            std::exit(1);
        }
    }
}

void BM_Poblacion(benchmark::State& state)
{
    const Variante& v = g_variantes[size_t(state.range(0))];
    escribirFiltro(v);
    {
        // Once, outside the timing: stages, rows read and, where the animals
        // are counted whole periods, the balance.
        ParametrosInforme e = estado();
        PoblacionPorTiempo::Medidas m;
        QStringList cuerpo;
        const TablaIndicadores t = PoblacionPorTiempo::Generar(conexion(), e, cuerpo, {}, &m);
        if (!e.SeleccionDinamica)
            balance(t);
        std::printf("%s: inventario final %.0f (columna 1: %.0f)\n  etapas:", v.nombre, t.valor(16, 12), t.valor(16, 1));
        for (const auto& [n, s] : m.etapas)
            std::printf(" %s %.3f s;", qPrintable(n), s);
        std::printf("\n  filas leídas:");
        for (const auto& [n, f] : m.filasLeidas)
            std::printf(" %s %lld;", qPrintable(n), static_cast<long long>(f));
        std::printf("\n");
    }
    for (auto _ : state) {
        ParametrosInforme e = estado();
        if (!basInformes::GenerarReporte(conexion(), e, 1, 1, g_pagina))
            std::abort();
    }
    state.SetLabel(v.nombre);
}

void preparar(int argc, char** argv)
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-informes-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    g_pagina = dir.path() + QStringLiteral("/Reporte.htm");
    auto c = conexion();
    // A farm made before the report views gets them from the template.
    {
        auto plantilla = db::Connection::open(AppPaths::templateFarmFile(), FarmHandles::farmKey());
        db::Statement st = plantilla->prepare(QStringLiteral(
            "SELECT name, sql FROM sqlite_master WHERE type = 'view' AND name IN ('vw_InformePorTiempo', 'vw_InfEntrada', "
            "'vw_InfSalida') ORDER BY name = 'vw_InformePorTiempo' DESC"));
        while (st.next())
            if (!c->hasView(st.value(0).toString()))
                c->execute(st.value(1).toString());
    }
    g_final = QDate::fromString(c->scalar(QStringLiteral("SELECT substr(MAX(Fecha), 1, 10) FROM Partos")).toString(),
                                Qt::ISODate);
    // The two groups and the paddock with most stays.
    QStringList grupos;
    {
        // The pair of groups that share most animals.
        db::Statement st = c->prepare(QStringLiteral(
            "SELECT (SELECT Descripcion FROM ListaGrupo WHERE IDGrupo = a.IDGrupo), "
            "(SELECT Descripcion FROM ListaGrupo WHERE IDGrupo = b.IDGrupo) FROM Grupos a JOIN Grupos b "
            "ON a.IDAnimal = b.IDAnimal AND a.IDGrupo < b.IDGrupo GROUP BY a.IDGrupo, b.IDGrupo ORDER BY COUNT(*) DESC LIMIT 1"));
        while (st.next())
            grupos << st.value(0).toString() << st.value(1).toString();
    }
    const QString potrero = c->scalar(QStringLiteral("SELECT p.Nombre FROM Pastoreo s JOIN Potreros p USING (IDPotrero) "
                                                     "GROUP BY s.IDPotrero ORDER BY COUNT(*) DESC LIMIT 1")).toString();
    std::printf("Fecha final %s; animales %s; grupos %s; potrero %s\n", qPrintable(g_final.toString(Qt::ISODate)),
                qPrintable(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Animales")).toString()),
                qPrintable(grupos.join(QStringLiteral(", "))), qPrintable(potrero));
    const QString pob = QStringLiteral("Poblacion");
    g_variantes.push_back({"sin criterios", {}});
    g_variantes.push_back({"hembras", {{pob, QStringLiteral("Sexo"), QStringLiteral("Hembras"), 1}}});
    Variante dos{"dos grupos", {}};
    for (const QString& g : grupos)
        dos.filtro.emplace_back(pob, QStringLiteral("Grupo"), g, 1);
    g_variantes.push_back(dos);
    g_variantes.push_back({"un potrero", {{QStringLiteral("Praderas"), QStringLiteral("Pradera"), potrero, 1}}});
    g_variantes.push_back({"parto =2", {{pob, QStringLiteral("NumeroParto"), QStringLiteral("=2"), 2}}});
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    preparar(argc, argv);
    for (int i = 0; i < int(g_variantes.size()); ++i)
        benchmark::RegisterBenchmark("PoblacionPorTiempo12Meses", BM_Poblacion)->Arg(i)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FarmHandles::closeFarm();
    return 0;
}
