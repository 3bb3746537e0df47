#pragma once

#include "core/AppPaths.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

// A benchmark runs as the program does: its program folder (unless
// VESKAROL_HOME names one) lies in `dir`, seeded from the built resources.
// A folder that cannot be seeded ends the run: nothing could be measured.
inline void prepararCarpetaPrograma(const QTemporaryDir& dir)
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
