// vesk_farmgen: makes a farm file to try the program with or to measure it.
//   vesk_farmgen [--animales N | --presentes N] [--semilla S] [--anios A] [--plantilla pFinca.bkp] salida.fin
//   vesk_farmgen --volcar finca.fin > tablas.txt   (every table as text, to compare two farms)
#include "GeneradorFinca.h"

#include "core/AppPaths.h"
#include "core/db/DbError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

// Turns the command line into one of two jobs. With --volcar the single positional argument is
// read as a farm and goes to farmgen::Volcar; otherwise it names the file to create, and the
// checked options go to farmgen::Generar. Progress and errors go to stderr, while the table dump
// or the closing summary goes to stdout, so either can be redirected to a file. The exit code is 2
// for unusable arguments, 1 when the work fails and 0 on success.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Genera una finca de prueba coherente a partir de la plantilla."));
    p.addHelpOption();
    p.addOption({QStringLiteral("animales"), QStringLiteral("Animales del rebaño (por defecto 1000)."), QStringLiteral("N"), QStringLiteral("1000")});
    p.addOption({QStringLiteral("presentes"),
                 QStringLiteral("Animales presentes el último día; el rebaño deja los registros que acumula (unos cinco "
                                "por presente en ocho años). Sustituye a --animales."),
                 QStringLiteral("N")});
    p.addOption({QStringLiteral("semilla"), QStringLiteral("Semilla del generador (por defecto 1)."), QStringLiteral("S"), QStringLiteral("1")});
    p.addOption({QStringLiteral("anios"), QStringLiteral("Años de historia (por defecto 8)."), QStringLiteral("A"), QStringLiteral("8")});
    p.addOption({QStringLiteral("plantilla"), QStringLiteral("Finca plantilla (por defecto la instalada)."), QStringLiteral("archivo")});
    p.addOption({QStringLiteral("volcar"),
                 QStringLiteral("No genera: escribe en la salida estándar cada tabla del archivo indicado, como texto.")});
    p.addPositionalArgument(QStringLiteral("salida"), QStringLiteral("Archivo .fin que se crea (o que se vuelca)."));
    // Handles --help and unknown options itself by ending the program, so the code below sees only
    // options declared above.
    p.process(app);
    if (p.positionalArguments().size() != 1) {
        std::fprintf(stderr, "Debe indicar el archivo de salida.\n");
        return 2;
    }
    // Decided before the generator's options are read, so their values are neither checked nor
    // used for a dump.
    if (p.isSet(QStringLiteral("volcar"))) {
        QFile salida;
        if (!salida.open(stdout, QIODevice::WriteOnly)) {
            std::fprintf(stderr, "No se pudo escribir en la salida estándar.\n");
            return 1;
        }
        try {
            farmgen::Volcar(p.positionalArguments().first(), salida);
        } catch (const db::Error& e) {
            std::fprintf(stderr, "Error %ld: %s (%d)\n", e.number, qPrintable(e.description), e.sqliteCode);
            return 1;
        }
        // Buffered text may fail to reach its destination only here, for example on a full disk,
        // so the flush decides the exit code.
        return salida.flush() ? 0 : 1;
    }
    farmgen::Opciones o;
    bool ok1 = false, ok2 = false, ok3 = false;
    o.animales = p.value(QStringLiteral("animales")).toInt(&ok1);
    o.semilla = p.value(QStringLiteral("semilla")).toULongLong(&ok2);
    o.anios = p.value(QStringLiteral("anios")).toInt(&ok3);
    // Text that is not a number, or does not fit the type, clears its flag; the defaults 1000, 1
    // and 8 pass.
    if (!ok1 || !ok2 || !ok3 || o.animales < 10 || o.anios < 1 || o.anios > 40) {
        std::fprintf(stderr, "Valores no válidos: animales >= 10, años entre 1 y 40.\n");
        return 2;
    }
    if (p.isSet(QStringLiteral("presentes"))) {
        // Asks isSet and not the value, because --animales has a default and would always seem to
        // be given.
        if (p.isSet(QStringLiteral("animales"))) {
            std::fprintf(stderr, "Indique --animales o --presentes, no ambos.\n");
            return 2;
        }
        bool ok = false;
        o.presentes = p.value(QStringLiteral("presentes")).toInt(&ok);
        if (!ok || o.presentes < 10) {
            std::fprintf(stderr, "Valores no válidos: presentes >= 10.\n");
            return 2;
        }
    }
    QString plantilla = p.value(QStringLiteral("plantilla"));
    // The installed template itself: the program folder's copy is renewed
    // only when the program starts, so after an update it may be older.
    if (plantilla.isEmpty())
        plantilla = AppPaths::shareDir() + QStringLiteral("/pFinca.bkp");
    try {
        int ultimo = -1;
        const auto r = farmgen::Generar(plantilla, p.positionalArguments().first(), o, [&](double f) {
            // Truncated to a whole percentage and printed only when the tens change: after 20, the
            // values 21 to 29 print nothing and 30 prints again. The carriage return rewrites the
            // same terminal line.
            const int pct = int(f * 100);
            if (pct / 10 != ultimo / 10) {
                std::fprintf(stderr, "\r%3d %%", pct);
                ultimo = pct;
            }
        });
        std::fprintf(stderr, "\r100 %%\n");
        std::printf("Animales: %lld\nPresentes: %lld\nEventos: %lld\nSegundos: %.1f\n", static_cast<long long>(r.animales),
                    static_cast<long long>(r.presentes), static_cast<long long>(r.eventos), r.segundos);
        for (const auto& [tabla, filas] : r.filas)
            std::printf("  %-22s %lld\n", qPrintable(tabla), static_cast<long long>(filas));
    } catch (const db::Error& e) {
        std::fprintf(stderr, "Error %ld: %s (%d)\n", e.number, qPrintable(e.description), e.sqliteCode);
        return 1;
    }
    return 0;
}
