// The report window's measures, and the renewal of the program's template.
#include "farmfile/ActualizadorFinca.h"
#include "farmfile/DisposicionReporte.h"
#include "farmfile/PlantillaPrograma.h"
#include "support/FincaPrueba.h"

namespace {

TEST(DisposicionReporte, LasColumnasSeMidenYSeRepartenEnUnaRejillaMasAncha)
{
    // The lengths add up to 64, the divisor behind the expected widths below.
    const QList<int> largos = {12, 13, 30, 8, 1};
    struct Caso {
        int anchoGrid;
        QList<int> anchos;
    };
    const Caso casos[] = {
        {8640, {1620, 1755, 4050, 1080, 135}},
        {5000, {1080, 1170, 2700, 720, 90}},  // narrower than 5760: measured widths, the grid scrolls
        {5760, {1080, 1170, 2700, 720, 90}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(DisposicionReporte::AnchosColumnas(largos, c.anchoGrid), c.anchos) << c.anchoGrid;
    // A total length of zero yields zero widths, with no division by it.
    EXPECT_EQ(DisposicionReporte::AnchosColumnas({0, 0}, 8000), (QList<int>{0, 0}));
}

TEST(DisposicionReporte, LosControlesSeColocanDesdeElTamanoDeLaVentana)
{
    const auto d = DisposicionReporte::Calcular(12000, 8000);
    // The grid is 345 narrower and 1515 shorter than the window.
    EXPECT_EQ(d.anchoGrid, 11655);
    EXPECT_EQ(d.altoGrid, 6485);
    EXPECT_EQ(d.izquierdaCerrar, 10575);
    EXPECT_EQ(d.arribaCerrar, 7145);
    EXPECT_EQ(d.arribaOtros, 7115);
    // Here the same subtractions would give -45 and -515; sizes stop at 0.
    const auto chica = DisposicionReporte::Calcular(300, 1000);
    EXPECT_EQ(chica.anchoGrid, 0);
    EXPECT_EQ(chica.altoGrid, 0);
}

TEST(PlantillaPrograma, UnaPlantillaAnteriorSeReemplazaYSeGuardaLaIgualNoSeToca)
{
    QString error;
    ASSERT_TRUE(AppPaths::seedProgramFolder(&error));
    const QString clave = FarmHandles::farmKey();
    const QString enviada = AppPaths::templateFarmFile();
    const int version = PlantillaPrograma::VersionDe(enviada, clave);
    // The shipped version has to be at least 1, or the 0 set below would not count as older.
    ASSERT_GE(version, 1);

    // Older: replaced, the old one kept beside it.
    const QString instalada = fincaprueba::copiarPlantilla(QStringLiteral("pFinca.bkp"));
    // Dropping a view also marks the old content, so a renewal that merely raised the version
    // number would be caught.
    fincaprueba::abrir(instalada)->executeScript(QStringLiteral("PRAGMA user_version = 0; DROP VIEW sb_UltimoPesaje;"));
    EXPECT_EQ(PlantillaPrograma::Renovar(enviada, instalada, clave, &error), PlantillaPrograma::Renovacion::Renovada)
        << error.toStdString();
    EXPECT_EQ(PlantillaPrograma::VersionDe(instalada, clave), version);
    EXPECT_TRUE(fincaprueba::abrir(instalada)->hasView(QStringLiteral("sb_UltimoPesaje")));
    // The file set aside still reads version 0, so it is the old one.
    EXPECT_EQ(PlantillaPrograma::VersionDe(instalada + QStringLiteral(".v0"), clave), 0);

    // Equal: untouched.
    const QDateTime antes = QFileInfo(instalada).lastModified();
    EXPECT_EQ(PlantillaPrograma::Renovar(enviada, instalada, clave), PlantillaPrograma::Renovacion::SinCambio);
    EXPECT_EQ(QFileInfo(instalada).lastModified(), antes);
    EXPECT_FALSE(QFileInfo::exists(instalada + QStringLiteral(".nueva")));
}

}  // namespace
