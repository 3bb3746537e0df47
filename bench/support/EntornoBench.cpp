#include "support/EntornoBench.h"

#include "GeneradorFinca.h"

#include "core/AppPaths.h"
#include "core/CParametrosVarios.h"
#include "core/FarmHandles.h"

#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

void prepararCarpetaPrograma(const QTemporaryDir& dir)
{
    if (qEnvironmentVariableIsEmpty("VESKAROL_HOME"))
        qputenv("VESKAROL_HOME", (dir.path() + QStringLiteral("/home")).toUtf8());
    if (qEnvironmentVariableIsEmpty("VESKAROL_SHARE_DIR"))
        qputenv("VESKAROL_SHARE_DIR", VESKAROL_BENCH_SHARE_DIR);
    QString error;
    if (!AppPaths::seedProgramFolder(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        std::exit(1);
    }
}

QString opcion(int argc, char** argv, const char* nombre, const char* variable)
{
    const std::string prefijo = std::string("--") + nombre + "=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefijo.c_str(), prefijo.size()) == 0)
            return QString::fromLocal8Bit(argv[i] + prefijo.size());
    return qEnvironmentVariable(variable);
}

QString origenFinca(const QTemporaryDir& dir, int argc, char** argv)
{
    const QString origen = opcion(argc, argv, "finca", "VESKAROL_BENCH_FINCA");
    if (!origen.isEmpty())
        return origen;
    farmgen::Opciones o;
    o.animales = qEnvironmentVariableIntValue("VESKAROL_BENCH_ANIMALES");
    if (o.animales < 10)
        o.animales = 20000;
    o.semilla = 7;
    const QString generada = dir.path() + QStringLiteral("/generada.fin");
    const auto r = farmgen::Generar(AppPaths::templateFarmFile(), generada, o);
    std::printf("Finca generada: %lld animales, %lld filas de eventos en %.1f s\n", static_cast<long long>(r.animales),
                static_cast<long long>(r.eventos), r.segundos);
    return generada;
}

QString copiarFinca(const QString& origen, const QTemporaryDir& dir, const QString& nombre)
{
    const QString copia = dir.path() + QLatin1Char('/') + nombre;
    if (!QFile::copy(origen, copia)) {
        std::fprintf(stderr, "No se pudo copiar %s\n", qPrintable(origen));
        std::exit(1);
    }
    QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner);
    return copia;
}

QString abrirCopiaFinca(const QTemporaryDir& dir, int argc, char** argv)
{
    prepararCarpetaPrograma(dir);
    const QString copia = copiarFinca(origenFinca(dir, argc, argv), dir, QStringLiteral("finca.fin"));
    FarmHandles::openFarm(copia);
    CParametrosVarios::LiberarInstancia();
    return copia;
}
