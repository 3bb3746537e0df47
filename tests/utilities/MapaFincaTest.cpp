#include "support/FincaPrueba.h"

#include "utilities/MapaFinca.h"

#include <gtest/gtest.h>

namespace {

class MapaDeLaFinca : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        fincaprueba::FincaTest::SetUp();
        MapaFinca::InstalarAbridor([this](const QUrl& u) {
            abiertas << u.toString();
            return true;
        });
        ProgramSettings::setValue(MapaFinca::kClaveDireccion, QStringLiteral("https://mapas.test"));
    }
    void TearDown() override
    {
        MapaFinca::InstalarAbridor({});
        fincaprueba::FincaTest::TearDown();
    }
    void coordenadas(const QVariant& lat, const QVariant& lon)
    {
        finca->ejecutar(QStringLiteral("DELETE FROM DatosFinca WHERE Control IN ('txtLatitud', 'txtLongitud')"));
        finca->ejecutar(QStringLiteral("INSERT INTO DatosFinca (Control, Valor) VALUES ('txtLatitud', ?), ('txtLongitud', ?)"),
                        {lat, lon});
        CDatosFinca::LiberarInstancia();
    }

    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado servicio{&dialogos};
    QStringList abiertas;
};

TEST_F(MapaDeLaFinca, LaPosicionDeLaFincaOLaDeOmision)
{
    struct Caso {
        const char* nombre;
        QVariant lat, lon;
        const char* direccion;
    };
    const Caso casos[] = {
        {"sin coordenadas", QVariant(), QVariant(), "https://mapas.test/maps/@4.6,-74.16,1000m/data=!3m1!1e3"},
        {"solo la latitud", QStringLiteral("10.5"), QString(), "https://mapas.test/maps/@10.5,-74.16,1000m/data=!3m1!1e3"},
        // A recorded coordinate that is no number is 0, not the default: the
        // map shows that the record is wrong instead of a plausible place.
        {"letras", QStringLiteral("abc"), QStringLiteral("-75.5"), "https://mapas.test/maps/@0,-75.5,1000m/data=!3m1!1e3"},
        {"solo espacios", QStringLiteral("  "), QStringLiteral(" -75.5 "),
         "https://mapas.test/maps/@0,-75.5,1000m/data=!3m1!1e3"},
        {"coma decimal", QStringLiteral("6.25"), QStringLiteral("-75,5"), "https://mapas.test/maps/@6.25,0,1000m/data=!3m1!1e3"},
        {"muchas cifras", QStringLiteral("6.251840123456789"), QStringLiteral("-75.56359"),
         "https://mapas.test/maps/@6.25184012345679,-75.56359,1000m/data=!3m1!1e3"},
    };
    for (const Caso& c : casos) {
        abiertas.clear();
        coordenadas(c.lat, c.lon);
        EXPECT_TRUE(MapaFinca::Mostrar()) << c.nombre;
        EXPECT_EQ(abiertas, QStringList{QString::fromUtf8(c.direccion)}) << c.nombre;
    }
    EXPECT_TRUE(dialogos.textosMostrados().isEmpty());
}

// The browser's outcome is not looked at: when none opens, nothing is said.
TEST_F(MapaDeLaFinca, SinNavegadorNoSeDiceNada)
{
    MapaFinca::InstalarAbridor([this](const QUrl& u) {
        abiertas << u.toString();
        return false;
    });
    coordenadas(QVariant(), QVariant());
    EXPECT_FALSE(MapaFinca::Mostrar());
    EXPECT_EQ(abiertas.size(), 1);
    EXPECT_TRUE(dialogos.textosMostrados().isEmpty());
}

TEST_F(MapaDeLaFinca, SinDireccionDelServicioNoAbreNada)
{
    ProgramSettings::setValue(MapaFinca::kClaveDireccion, QString());
    EXPECT_FALSE(MapaFinca::Mostrar());
    EXPECT_TRUE(abiertas.isEmpty());
    EXPECT_EQ(dialogos.textosMostrados(), QStringList{MapaFinca::kFaltaDireccion});
}

}  // namespace
