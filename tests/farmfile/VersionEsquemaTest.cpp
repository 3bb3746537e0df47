// Every change of the template's schema or seeded rows raises its version, so
// that the updater knows the farm files made before it as older.
#include "farmfile/ActualizadorFinca.h"
#include "farmfile/HuellaEsquema.h"
#include "support/FincaPrueba.h"

#include <QFile>

namespace {

TEST(VersionEsquema, CadaVersionTieneSuHuellaYLaActualEsLaDeLaPlantilla)
{
    QFile f(QStringLiteral(VESK_SCHEMA_VERSIONS_TSV));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << qPrintable(f.fileName());
    QMap<int, QString> huellas;
    int anterior = 0;
    for (const QString& linea : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (linea.startsWith(u'#'))
            continue;
        const QStringList partes = linea.split(u'\t');
        ASSERT_EQ(partes.size(), 2) << qPrintable(linea);
        const int version = partes[0].toInt();
        EXPECT_GT(version, anterior) << "versions in rising order";
        EXPECT_FALSE(huellas.values().contains(partes[1])) << "version " << version << " repeats an older digest";
        huellas[version] = partes[1];
        anterior = version;
    }
    QString error;
    ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
    auto plantilla = fincaprueba::abrir(AppPaths::templateFarmFile());
    const int version = ActualizadorFinca::VersionArchivo(*plantilla);
    const QString huella = HuellaEsquema::Calcular(*plantilla);
    EXPECT_TRUE(huellas.contains(version) && huellas[version] == huella)
        << "The template changed: raise PRAGMA user_version in resources/schema/000-version.sql to "
        << (huellas.isEmpty() ? 1 : huellas.lastKey() + 1)
        << " (unless this version is not merged yet) and put this line in tests/resources/schema-versions.tsv:\n"
        << version << '\t' << huella.toStdString();
}

}  // namespace
