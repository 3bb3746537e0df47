#pragma once

// What the series tests share: monthly windows ending on a date, and the
// generator's farm of the suites that compare with the reports.

#include "GeneradorFinca.h"
#include "animated/basVideodata.h"
#include "core/AppPaths.h"
#include "reports/SeleccionInformes.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <vector>

namespace seriesprueba {

// `n` monthly windows ending on `fin`, oldest first.
inline std::vector<SeleccionInformes::Intervalo> Ventanas(const QDate& fin, int n)
{
    std::vector<SeleccionInformes::Intervalo> v;
    for (const auto& p : basVideodata::Periodos(fin, n, 1, QStringLiteral("m")))
        v.insert(v.begin(), {p.inicio, p.fin});
    return v;
}

// The generator's farm (1,500 animals, seed 7), made anew for each suite
// that derives from it.
class FincaGenerada : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QString error;
        ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
        ruta() = testenv::newTempDir() + QStringLiteral("/generada.fin");
        farmgen::Opciones o;
        o.animales = 1500;
        o.semilla = 7;
        farmgen::Generar(AppPaths::templateFarmFile(), ruta(), o);
    }
    static QString& ruta()
    {
        static QString r;
        return r;
    }
};

}  // namespace seriesprueba
