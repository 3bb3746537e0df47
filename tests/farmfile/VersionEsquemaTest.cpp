// Every change of the template's schema or seeded rows raises its version, so
// that the updater knows the farm files made before it as older.
#include "farmfile/ActualizadorFinca.h"
#include "farmfile/HuellaEsquema.h"
#include "support/FincaPrueba.h"

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QProcess>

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

// The template built twice gives its seeded rows the same GUIDs, each of the
// fixed kind (a "5" where random ones carry a "4").
TEST(VersionEsquema, LaPlantillaDaLosMismosGuidEnCadaConstruccion)
{
    const QString carpeta = testenv::newTempDir();
    QStringList archivos;
    for (const char* nombre : {"a.bkp", "b.bkp"}) {
        QProcess p;
        p.start(QStringLiteral(VESK_MKTEMPLATE), {QStringLiteral(VESK_DEFAULTS_INI), QStringLiteral(VESK_SCHEMA_DIR),
                                                  carpeta + u'/' + QString::fromLatin1(nombre)});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        archivos << carpeta + u'/' + QString::fromLatin1(nombre);
    }
    auto guids = [](const QString& ruta) {
        auto c = fincaprueba::abrir(ruta);
        QStringList r;
        auto tablas = c->prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        while (tablas.next()) {
            const QString t = tablas.value(0).toString();
            auto info = c->prepare(QStringLiteral("PRAGMA table_info(%1)").arg(db::quoteIdentifier(t)));
            QStringList cols;
            while (info.next())
                if (info.value(4).toString().contains(QLatin1String("randomblob(")))
                    cols << info.value(1).toString();
            info = db::Statement{};
            for (const QString& g : cols) {
                auto st = c->prepare(QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid").arg(db::quoteIdentifier(g), db::quoteIdentifier(t)));
                while (st.next())
                    r << QStringLiteral("%1.%2.%3 %4").arg(t, g, st.value(0).toString(), st.value(1).toString());
            }
        }
        return r;
    };
    const QStringList a = guids(archivos[0]);
    const QStringList b = guids(archivos[1]);
    ASSERT_GT(a.size(), 20);
    EXPECT_EQ(a, b);
    for (const QString& fila : a) {
        const QString guid = fila.section(u' ', 1);
        EXPECT_TRUE(guid.size() == 38 && guid.at(15) == u'5') << fila.toStdString();
    }
}

// The program folder keeps the template of the last start until the next one
// renews it; the sample-farm generator reads the installed one meanwhile.
TEST(VersionEsquema, ElGeneradorDeFincasUsaLaPlantillaInstalada)
{
    QFile vieja(AppPaths::templateFarmFile());
    // The stale copy goes once the check is done: a later test in this
    // process would take it for the program folder's template.
    struct Quitar {
        ~Quitar() { QFile::remove(AppPaths::templateFarmFile()); }
    } quitar;
    ASSERT_TRUE(QDir().mkpath(AppPaths::programFolder()));
    ASSERT_TRUE(vieja.open(QIODevice::WriteOnly | QIODevice::Truncate));
    vieja.write("la plantilla de una instalación anterior");
    vieja.close();

    const QString salida = testenv::newTempDir() + QStringLiteral("/muestra.fin");
    QProcess p;
    p.start(QStringLiteral(VESK_FARMGEN), {QStringLiteral("--animales"), QStringLiteral("30"), salida});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    auto finca = fincaprueba::abrir(salida);
    // Other tests copy the installed template meanwhile: nothing beside it.
    db::OpenOptions soloMirar;
    soloMirar.immutable = true;
    auto instalada = db::Connection::open(AppPaths::shareDir() + QStringLiteral("/pFinca.bkp"), FarmHandles::farmKey(), soloMirar);
    EXPECT_EQ(ActualizadorFinca::VersionArchivo(*finca), ActualizadorFinca::VersionArchivo(*instalada));
}
