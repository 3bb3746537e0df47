// The whole multi-farm upload on a large farm against a stand-in service over
// TLS on the loopback: the check, the farm's data, the twelve-month indicator
// run, then every upload (chapters, the listing, the indicator summary, the
// contacts). The uploads after the indicator run are timed apart (budget 5 s).
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7). It is copied first.
#include "core/CDatosFinca.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "indicators/IndicadoresFincaMultifinca.h"
#include "multifarm/EnviarMultifinca.h"
#include "support/EntornoBench.h"
#include "support/ServidorHttpPrueba.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

std::shared_ptr<db::Connection> conexion() { return FarmHandles::database()->connection(); }

void dato(const QString& control, const QString& valor)
{
    conexion()->execute(u"DELETE FROM DatosFinca WHERE Control = ?"_s, {control});
    conexion()->execute(u"INSERT INTO DatosFinca (Control, Valor) VALUES (?, ?)"_s, {control, valor});
    CDatosFinca::LiberarInstancia();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    static QTemporaryDir dir(QDir::tempPath() + u"/veskarol-bench-envio-XXXXXX"_s);
    abrirCopiaFinca(dir, argc, argv);
    agregarVistasDePlantilla(*conexion());
    const QDate hoy = ultimoDiaFinca(*conexion());
    dato(u"txtCodigoWeb"_s, u"518"_s);
    dato(u"txtAliasFinca"_s, u"alias"_s);
    dato(u"txtPassword"_s, u"clave"_s);

    ServidorHttpPrueba servidor([](const ServidorHttpPrueba::Peticion& p) {
        if (p.rutaSinConsulta() == "/autenticacion")
            return ServidorHttpPrueba::Respuesta{200, "[]"};
        return ServidorHttpPrueba::Respuesta{201, "[]"};
    });
    if (!servidor.iniciar()) {
        std::fprintf(stderr, "%s\n", qPrintable(servidor.error()));
        return 1;
    }
    static TransporteMultifinca::Configuracion configuracion;
    configuracion.direccion = servidor.base();
    configuracion.archivoCA = servidor.certificado();
    configuracion.carpeta = dir.path();

    benchmark::RegisterBenchmark("EnvioMultifincaCompleto", [hoy, &servidor](benchmark::State& s) {
        IndicadoresFincaMultifinca indicadores;
        double envios = 0;
        for (auto _ : s) {
            TransporteMultifinca t(configuracion);
            QElapsedTimer reloj;
            basMultifinca::AvanceEnvio avance;
            avance.alEmpezarEnvios = [&reloj] { reloj.start(); };
            const auto r = basMultifinca::EnviarMultifinca(t, conexion(), hoy, avance, &indicadores);
            if (!r.completo() || !r.fallidos.isEmpty()) {
                s.SkipWithError(qPrintable(u"envío incompleto: "_s + r.fallidos.join(u", "_s)));
                return;
            }
            envios += double(reloj.elapsed());
        }
        s.counters["envios_ms"] = benchmark::Counter(envios, benchmark::Counter::kAvgIterations);
        s.counters["peticiones"] = double(servidor.peticiones().size()) / double(s.iterations());
    })->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FarmHandles::closeFarm();
    return 0;
}
