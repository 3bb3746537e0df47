/*
 * Checks which address the map command opens for the farm's recorded coordinates, and what it does
 * when the browser, the farm's data or the service address fails. The fixture puts in an opener
 * that only notes the address, so no browser starts, and a scripted dialog service that holds the
 * answers and the messages shown. The coordinates go into the farm's table, Mostrar() is called,
 * and its result is compared with the noted addresses.
 */
#include "support/FincaPrueba.h"

#include "utilities/MapaFinca.h"

#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "support/LecturaRechazada.h"

#include <gtest/gtest.h>

namespace {

class MapaDeLaFinca : public fincaprueba::FincaTest {
protected:
    // The base goes first, since the rest of the fixture works on the farm it provides.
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
        // The opener holds `this`, so it is taken out before the fixture is destroyed; a later
        // call would otherwise write to a dead `abiertas`.
        MapaFinca::InstalarAbridor({});
        fincaprueba::FincaTest::TearDown();
    }
    // Replaces both coordinates, deleting first so that one row per control remains. A null
    // QVariant stores a row whose value is NULL, not a missing row.
    void coordenadas(const QVariant& lat, const QVariant& lon)
    {
        finca->ejecutar(QStringLiteral("DELETE FROM DatosFinca WHERE Control IN ('txtLatitud', 'txtLongitud')"));
        finca->ejecutar(QStringLiteral("INSERT INTO DatosFinca (Control, Valor) VALUES ('txtLatitud', ?), ('txtLongitud', ?)"),
                        {lat, lon});
        // Lets go of the farm data already loaded, so that the next Mostrar() does not work with
        // the coordinates of the case before.
        CDatosFinca::LiberarInstancia();
    }

    // Must be declared before `servicio`, which keeps its address: members are built in this order
    // and destroyed in reverse.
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
    // A null value takes the default, 4.6 or -74.16, each coordinate on its own, while text of
    // blanks counts as recorded and gives 0. Blanks around a number are ignored. Long values are
    // written with 15 significant digits, so 6.251840123456789 becomes 6.25184012345679.
    const Caso casos[] = {
        {"sin coordenadas", QVariant(), QVariant(), "https://mapas.test/maps/@4.6,-74.16,1000m/data=!3m1!1e3"},
        {"solo la latitud", QStringLiteral("10.5"), QString(), "https://mapas.test/maps/@10.5,-74.16,1000m/data=!3m1!1e3"},
        // A recorded coordinate that is no number is 0, not the default: the
        // map shows that the record is wrong instead of a plausible place.
        {"letras", QStringLiteral("abc"), QStringLiteral("-75.5"), "https://mapas.test/maps/@0,-75.5,1000m/data=!3m1!1e3"},
        {"solo espacios", QStringLiteral("  "), QStringLiteral(" -75.5 "),
         "https://mapas.test/maps/@0,-75.5,1000m/data=!3m1!1e3"},
        // Stored as the farm window takes it, with a decimal comma.
        {"coma decimal", QStringLiteral("4,6"), QStringLiteral("-75,5"), "https://mapas.test/maps/@4.6,-75.5,1000m/data=!3m1!1e3"},
        {"dos comas", QStringLiteral("4,6,1"), QStringLiteral("-75.5"), "https://mapas.test/maps/@0,-75.5,1000m/data=!3m1!1e3"},
        {"muchas cifras", QStringLiteral("6.251840123456789"), QStringLiteral("-75.56359"),
         "https://mapas.test/maps/@6.25184012345679,-75.56359,1000m/data=!3m1!1e3"},
    };
    for (const Caso& c : casos) {
        // Emptied for each case, so that comparing with a list of one also proves the map was
        // opened just once.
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
    // Takes the place of the fixture's opener: the address is still noted, but the opening reports
    // failure, which Mostrar() returns.
    MapaFinca::InstalarAbridor([this](const QUrl& u) {
        abiertas << u.toString();
        return false;
    });
    coordenadas(QVariant(), QVariant());
    EXPECT_FALSE(MapaFinca::Mostrar());
    EXPECT_EQ(abiertas.size(), 1);
    EXPECT_TRUE(dialogos.textosMostrados().isEmpty());
}

// The farm's data that cannot be read goes to the central handler under the
// command's name and step 1: leaving opens no map, going on opens it at the
// position of coordinates not recorded.
TEST_F(MapaDeLaFinca, UnaLecturaFallidaVaAlManejadorDelComando)
{
    coordenadas(QStringLiteral("6.25"), QStringLiteral("-75.5"));
    for (const int respuesta : {Dialogos::vbAbort, Dialogos::vbIgnore}) {
        abiertas.clear();
        // Emptied so that the error row read below can only come from this pass.
        finca->ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        dialogos.encolarRespuesta(respuesta);
        QStringList informados;
        bool mostrado = false;
        {
            // Reads of DatosFinca are refused only while this object lives, so the block holds
            // just the call under test. What it was told is copied out before it goes.
            fincaprueba::LecturaRechazada rechazo(*FarmHandles::farmConnection(), QStringLiteral("DatosFinca"));
            mostrado = MapaFinca::Mostrar();
            informados = rechazo.informados;
        }
        EXPECT_EQ(informados, QStringList{QStringLiteral("frmPrincipal.MostrarMapa")}) << respuesta;
        EXPECT_EQ(finca->escalar(QStringLiteral("SELECT Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")).toInt(),
                  1)
            << respuesta;
        // Empty queues show that the scripted answer was used, so the handler did ask.
        EXPECT_TRUE(dialogos.colasVacias()) << respuesta;
        if (respuesta == Dialogos::vbAbort) {
            EXPECT_FALSE(mostrado);
            EXPECT_TRUE(abiertas.isEmpty());
        } else {
            EXPECT_TRUE(mostrado);
            // The stored 6.25 and -75.5 could not be read, so the address carries the defaults for
            // both.
            EXPECT_EQ(abiertas, QStringList{QStringLiteral("https://mapas.test/maps/@4.6,-74.16,1000m/data=!3m1!1e3")});
        }
    }
}

TEST_F(MapaDeLaFinca, SinDireccionDelServicioNoAbreNada)
{
    // Overrides the address set in SetUp. The message must appear exactly once, and the opener
    // must not be called at all.
    ProgramSettings::setValue(MapaFinca::kClaveDireccion, QString());
    EXPECT_FALSE(MapaFinca::Mostrar());
    EXPECT_TRUE(abiertas.isEmpty());
    EXPECT_EQ(dialogos.textosMostrados(), QStringList{MapaFinca::kFaltaDireccion});
}

}  // namespace
