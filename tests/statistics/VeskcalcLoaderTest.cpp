// Veskarol's loader of the statistics component: the built library is found,
// loaded and runs an analysis; a missing or wrong library gives a clear
// Spanish message instead of a crash.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "core/VeskcalcLoader.h"
#include "support/TestEnv.h"

namespace {

// Sets an environment variable for one test and restores it afterwards.
class VariableDeEntorno {
public:
    // The initialisers save the old state before the body overwrites it. Only the pointer to the
    // name is kept, so it must outlive the object; the tests pass literals.
    VariableDeEntorno(const char* nombre, const QByteArray& valor)
        : nombre_(nombre), habia_(qEnvironmentVariableIsSet(nombre)), antes_(qgetenv(nombre))
    {
        qputenv(nombre_, valor);
    }
    ~VariableDeEntorno()
    {
        // qgetenv gives empty bytes both for an unset variable and for an empty one, so habia_
        // decides between putting the value back and removing the variable.
        if (habia_)
            qputenv(nombre_, antes_);
        else
            qunsetenv(nombre_);
    }

private:
    const char* nombre_;
    bool habia_;
    QByteArray antes_;
};

}  // namespace

TEST(VeskcalcLoader, LoadsTheBuiltLibraryAndRunsAnAnalysis)
{
    VariableDeEntorno entorno("VESKAROL_VESKCALC", VESKCALC_CONSTRUIDA);
    VeskcalcLoader loader;
    EXPECT_EQ(loader.ruta(), QStringLiteral(VESKCALC_CONSTRUIDA));

    VeskcalcLoader::AnovaPtr anova = loader.crearAnova();
    ASSERT_TRUE(anova) << loader.error().toStdString();

    // Means 4 and 10 around a grand mean of 7 give 54 between the groups (1 degree of freedom) and
    // 8 + 8 = 16 within them (4 degrees), so F = 54 / (16 / 4) = 13.5. GLT is 6 values - 1 = 5.
    veskcalc::Coleccion series;
    series.Add(veskcalc::Coleccion{2, 4, 6}, "SerieMerino");
    series.Add(veskcalc::Coleccion{8, 10, 12}, "SerieLacaune");
    // The results are written into the collection that held the input, which is why the checks
    // below read from series.
    const veskcalc::Estado estado = anova->Ejecutar2(series);
    ASSERT_TRUE(estado.ok()) << estado.mensaje;
    EXPECT_EQ(series.Numero("FRatio"), 13.5);
    EXPECT_EQ(series.Numero("P"), 0.02131164);
    EXPECT_EQ(series.Item("GLT").entero(), 5);
    // The series was added as "SerieMerino", so this also checks that keys ignore case. Its SC is
    // (2-4)² + 0 + (6-4)² = 8.
    EXPECT_EQ(series.Item("seriemerino").coleccion().Numero("SC"), 8);

    // A failure comes back as a status with its message, not as a crash.
    veskcalc::Coleccion unaSerie;
    // With one group the degrees of freedom between groups are 1 - 1 = 0, hence the division by
    // zero.
    unaSerie.Add(veskcalc::Coleccion{1, 2, 3});
    const veskcalc::Estado fallo = anova->Ejecutar2(unaSerie);
    EXPECT_EQ(fallo.codigo, veskcalc::CodigoError::DivisionPorCero);
    EXPECT_FALSE(fallo.mensaje.empty());
}

TEST(VeskcalcLoader, DefaultPathIsBesideTheProgram)
{
    VariableDeEntorno entorno("VESKAROL_VESKCALC", QByteArray());
    EXPECT_EQ(VeskcalcLoader::rutaBiblioteca(),
              QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../lib/libveskcalc.so"));
}

TEST(VeskcalcLoader, MissingOrWrongLibraryGivesSpanishMessage)
{
    const QString carpeta = testenv::newTempDir();
    const QString texto = carpeta + "/libveskcalc.so";
    {
        // The inner block closes the file, so its text is on disk before a loader opens it.
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("esto no es una biblioteca\n");
    }

    struct Caso {
        const char* nombre;
        QString ruta;
        const char* mensaje;
    };
    // The messages are fragments, matched with contains, so the rest of the wording may change
    // without breaking a case.
    const std::vector<Caso> casos = {
        {"inexistente", carpeta + "/no-esta/libveskcalc.so",
         "No se encontró el componente de estadística Veskcalc (libveskcalc)."},
        {"no_es_biblioteca", texto, "no es un componente de estadística Veskcalc (libveskcalc) válido"},
        {"sin_puntos_de_entrada", QStringLiteral(VESKCALC_SIN_ENTRADAS), "le faltan sus puntos de entrada"},
        {"otra_version", QStringLiteral(VESKCALC_OTRA_VERSION), "es de otra versión (interfaz 999"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Variable and loader are new in each turn, so no error text or loaded library carries
        // over from the case before.
        VariableDeEntorno entorno("VESKAROL_VESKCALC", c.ruta.toUtf8());
        VeskcalcLoader loader;
        EXPECT_FALSE(loader.crearAnova());
        EXPECT_FALSE(loader.cargado());
        EXPECT_TRUE(loader.error().contains(QString::fromUtf8(c.mensaje))) << loader.error().toStdString();
    }
}
