// The chat's farm record over a large farm for the year to its last calving
// day: the four calculators run and their rows read back into the record
// (budget 3 s), and the record's step against a stand-in service on the
// loopback.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else one generated
// by vesk_farmgen's code (20,000 present animals, seed 7). It is copied first.
#include "core/FarmHandles.h"
#include "core/ParametrosInforme.h"
#include "core/ProgramSettings.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "support/EntornoBench.h"
#include "support/ServidorHttpPrueba.h"
#include "webanalysis/expertsystem/CInteligenciaArtificialChat.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

std::shared_ptr<db::Connection> conexion() { return FarmHandles::database()->connection(); }

CInteligenciaArtificialChat::Conexion enLaFinca(ParametrosInforme& e)
{
    CInteligenciaArtificialChat::Conexion c;
    c.finca = &conexion;
    c.estado = &e;
    return c;
}

void preparar(int argc, char** argv)
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-chat-XXXXXX"));
    abrirCopiaFinca(dir, argc, argv);
    auto c = conexion();
    agregarVistasDePlantilla(*c);
    const QDate final_ = QDate::fromString(
        c->scalar(QStringLiteral("SELECT substr(MAX(Fecha), 1, 10) FROM Partos")).toString(), Qt::ISODate);
    c->execute(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {final_.addYears(-1).addDays(1), final_});
    std::printf("Período %s a %s\n", qPrintable(final_.addYears(-1).addDays(1).toString(Qt::ISODate)),
                qPrintable(final_.toString(Qt::ISODate)));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    preparar(argc, argv);
    {
        ParametrosInforme e;
        CInteligenciaArtificialChat chat(enLaFinca(e));
        std::printf("%s\n", qPrintable(chat.ObtenerDatosGranja()));
    }
    benchmark::RegisterBenchmark("RegistroFincaUnAnio", [](benchmark::State& s) {
        for (auto _ : s) {
            ParametrosInforme e;
            CInteligenciaArtificialChat chat(enLaFinca(e));
            if (chat.ObtenerDatosGranja().isEmpty())
                std::abort();
        }
    })->Iterations(3)->Unit(benchmark::kMillisecond);

    // The farm-record step whole: the record built and posted over TLS.
    ServidorHttpPrueba servidor([](const ServidorHttpPrueba::Peticion&) {
        return ServidorHttpPrueba::Respuesta{201, "{\"idGranja\":1}"};
    });
    if (!servidor.iniciar()) {
        std::fprintf(stderr, "%s\n", qPrintable(servidor.error()));
        return 1;
    }
    ProgramSettings::setValue(QStringLiteral("SistemaExperto/DireccionRaiz"), servidor.base());
    ProgramSettings::setValue(QStringLiteral("SistemaExperto/ArchivoCertificados"), servidor.certificado());
    benchmark::RegisterBenchmark("PasoRegistroFincaUnAnio", [](benchmark::State& s) {
        for (auto _ : s) {
            ParametrosInforme e;
            CInteligenciaArtificialChat chat(enLaFinca(e));
            chat.PrepararLlamadas();
            chat.CrearGranja();
            if (!chat.TieneIdGranja())
                std::abort();
        }
    })->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ProgramSettings::setValue(QStringLiteral("SistemaExperto/DireccionRaiz"), QString());
    ProgramSettings::setValue(QStringLiteral("SistemaExperto/ArchivoCertificados"), QString());
    FarmHandles::closeFarm();
    return 0;
}
