// A simulator page kept as an analysis on the generator's farm: the page
// model of a ration page with six feed rows and its drone reading stored
// as a new analysis, and the same page saved again (an update of the
// analysis and its rows). Each must stay within 0.2 s.
#include "support/EntornoBench.h"

#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "simulators/AnalisisSimulador.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;
using AnalisisSimulador::Familia;

namespace {

PaginaModelo PaginaMineral()
{
    PaginaModelo p;
    for (const QString& id : AnalisisSimulador::IdsDe(Familia::Mineral))
        p.poner(id, true, QString());
    p.poner(u"txtPesoVaca"_s, true, u"60"_s);
    p.poner(u"txtLitros"_s, true, u"2"_s);
    for (int i = 0; i < 6; ++i) {
        p.poner(u"txtAlimento[%1]"_s.arg(i), true, u"Pasto %1"_s.arg(i + 1));
        p.poner(u"txtMs[%1]"_s.arg(i), true, u"20"_s);
        p.poner(u"txtCa[%1]"_s.arg(i), true, u"0.5"_s);
    }
    for (const QString& id : {u"hdnPc"_s, u"hdnFDN"_s, u"hdnFDA"_s, u"hdnK"_s, u"hdnP"_s, u"hdnMg"_s, u"hdnCa"_s,
                              u"hdnCu"_s, u"hdnFe"_s, u"hdnZn"_s, u"hdnMn"_s, u"hdnBo"_s, u"hdnS"_s})
        p.poner(id, true, u"1.25"_s);
    return p;
}

void Guardar(benchmark::State& s, bool nueva)
{
    PaginaModelo p = PaginaMineral();
    for (auto _ : s) {
        if (nueva) {
            s.PauseTiming();
            p = PaginaMineral();
            s.ResumeTiming();
        }
        if (!AnalisisSimulador::Guardar(p, QDate(2022, 5, 3), 1, u"MineralVacaLecha"_s).guardado)
            std::abort();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    static QTemporaryDir dir(QDir::tempPath() + u"/veskarol-bench-analisis-XXXXXX"_s);
    abrirCopiaFinca(dir, argc, argv);
    std::printf("Animales presentes: %lld\n",
                FarmHandles::farmConnection()->scalar(u"SELECT count(*) FROM Animales WHERE Presente <> 0"_s).toLongLong());
    benchmark::RegisterBenchmark("GuardarAnalisisNuevo", [](benchmark::State& s) { Guardar(s, true); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GuardarAnalisisDeNuevo", [](benchmark::State& s) { Guardar(s, false); })
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
