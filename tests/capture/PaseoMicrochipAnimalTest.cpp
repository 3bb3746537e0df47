// Walk: "Ficha Animal" from the ribbon's reader group; tags read at the
// reader open the animal's record over the program, an unknown tag says so,
// a tag read while a record is open changes nothing on screen and the next
// record that loads opens on it; a record opened from the ribbon is left as
// it is.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "SimuladorLector.h"

#include "animals/frmAnimal.h"
#include "capture/frmMicrochipAnimal.h"
#include "core/PuertosSerie.h"
#include "core/VariablesGlobales.h"
#include "core/ui/WindowManager.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>

namespace {

using paseo::Paseo;
using simulador::SimuladorLector;

constexpr int kFichaPorMicrochip = 1416;
constexpr int kFichaDelRibbon = 801;

frmAnimal* fichaVisible()
{
    auto* f = qobject_cast<frmAnimal*>(WindowManager::instancia().ventana(QString::fromLatin1(frmAnimal::kNombre)));
    return f && f->isVisible() ? f : nullptr;
}

void cerrarFicha()
{
    WindowManager::instancia().descargar(QString::fromLatin1(frmAnimal::kNombre));
    Paseo::esperar([] { return !WindowManager::instancia().estaCargada(QString::fromLatin1(frmAnimal::kNombre)); });
}

TEST(PaseoMicrochipAnimal, UnaLecturaAbreLaFichaEncimaYOtraNoLaCambiaSinoLaSiguiente)
{
    SimuladorLector sim;
    Paseo p;
    const QString archivo = fincaprueba::copiarPlantilla(QStringLiteral("Lector.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(archivo));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'PuertoSensor'"));
    c.execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('PuertoSensor', '7')"));
    // Two animals with one chip: the one that left (lower number) and the present one.
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, Rep, Nacimiento, FechaIngresoGranja, NumeroMicrochip) "
                             "VALUES (20, 'Vieja', -1, 0, 0, 0, '2018-01-01', '2018-01-01', '982 000123456789'), "
                             "(30, 'Blanca', -1, -1, 0, 0, '2020-01-01', '2020-01-01', '982 000123456789'), "
                             "(40, 'Nube', -1, -1, 0, 0, '2021-01-01', '2021-01-01', '982 000000000040')"));
    CParametrosVarios::LiberarInstancia();
    ASSERT_TRUE(PuertosSerie::AsignarRuta(7, sim.ruta()));

    p.pulsar(kFichaPorMicrochip);
    QWidget* lector = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        lector = WindowManager::instancia().ventana(QString::fromLatin1(frmMicrochipAnimal::kNombre));
        return lector && lector->isVisible();
    }));
    ASSERT_TRUE(qobject_cast<VentanaLector*>(lector)->conexion().abierto()) << p.mensajes().join(u'|').toStdString();
    Paseo::captura(QStringLiteral("lector-ficha"), lector);
    // A fixed dialog of 3855 x 1485 twips, grown only where the font needs it.
    EXPECT_EQ(lector->minimumSize(), lector->maximumSize());
    EXPECT_EQ(lector->size(), lector->sizeHint().expandedTo(QSize(257, 99)));

    // An unknown tag: the message, the window stays.
    p.responder(QStringLiteral("El animal con microchip 982 000000000099 no se encuentra registrado. "
                               "Presione Aceptar para seleccionar otra orejera."));
    sim.Enviar("982000000000099\r\n");
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(lector->isVisible());

    // A garbled line says nothing.
    sim.Enviar("98X\r\n");
    EXPECT_EQ(p.mensajes().size(), 1);

    // A look-up that fails (a work table hides the animals) ends the read
    // without a word; the window stays and the next tag is read.
    // The code is handed over as the reader's assembly gives it, so the read
    // has run once the queued hand-over has been delivered.
    c.execute(QStringLiteral("CREATE TEMP TABLE Animales (x INTEGER)"));
    qobject_cast<VentanaLector*>(lector)->conexion().Entregar(QStringLiteral("982000123456789"));
    Paseo::asentar();
    c.execute(QStringLiteral("DROP TABLE temp.Animales"));
    EXPECT_EQ(p.mensajes().size(), 1) << p.mensajes().join(u'|').toStdString();
    EXPECT_TRUE(lector->isVisible());
    EXPECT_FALSE(WindowManager::instancia().estaCargada(QString::fromLatin1(frmAnimal::kNombre)));

    // The shared chip opens the present animal over the program; the reader window hides.
    const auto encima = [&p] { p.alAparecer(QStringLiteral("the record over the program"), [](QWidget*) {}); };
    encima();
    sim.Enviar("982000123456789\r\n");
    ASSERT_TRUE(Paseo::esperar([] { return fichaVisible() != nullptr; }));
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(fichaVisible()->cboIdentifica()->currentData().toLongLong(), 30);
    EXPECT_EQ(QApplication::activeModalWidget(), fichaVisible());
    EXPECT_FALSE(lector->isVisible());

    // Another tag while the record is open changes nothing on screen...
    sim.Enviar("982 000000000040\r\n", 300);
    EXPECT_EQ(fichaVisible()->cboIdentifica()->currentData().toLongLong(), 30);
    EXPECT_TRUE(basDatos::bAbrirFichaAnimal);
    EXPECT_EQ(basDatos::lIDAnimalFicha, 40);
    // ...and an unknown one still says so.
    p.responder(QStringLiteral("El animal con microchip 982 000000000098 no se encuentra registrado. "
                               "Presione Aceptar para seleccionar otra orejera."));
    sim.Enviar("982000000000098\r\n");
    ASSERT_TRUE(p.esperarRespuestas());
    cerrarFicha();
    Paseo::asentar();
    EXPECT_FALSE(WindowManager::instancia().estaCargada(QString::fromLatin1(frmAnimal::kNombre)))
        << "nothing reopens by itself";
    EXPECT_FALSE(lector->isVisible());

    // The next record that loads, from the ribbon, opens on the tag read meanwhile.
    p.pulsar(kFichaDelRibbon);
    ASSERT_TRUE(Paseo::esperar([] { return fichaVisible() != nullptr; }));
    EXPECT_EQ(fichaVisible()->cboIdentifica()->currentData().toLongLong(), 40);
    EXPECT_NE(QApplication::activeModalWidget(), fichaVisible());
    // A tag read while that record is open leaves it as it is.
    frmAnimal* abierta = fichaVisible();
    sim.Enviar("982000123456789\r\n", 300);
    EXPECT_EQ(fichaVisible(), abierta);
    EXPECT_EQ(fichaVisible()->cboIdentifica()->currentData().toLongLong(), 40);
    cerrarFicha();

    // Closed, a tag opens its record again, the reader window still hidden.
    encima();
    sim.Enviar("982000123456789\r\n");
    ASSERT_TRUE(Paseo::esperar([] { return fichaVisible() != nullptr; }));
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(fichaVisible()->cboIdentifica()->currentData().toLongLong(), 30);
    EXPECT_FALSE(lector->isVisible());
    cerrarFicha();

    // Opening it again closes the first reader window and its port.
    p.pulsar(kFichaPorMicrochip);
    ASSERT_TRUE(Paseo::esperar([] {
        auto* w = WindowManager::instancia().ventana(QString::fromLatin1(frmMicrochipAnimal::kNombre));
        return w && w->isVisible();
    }));
    // The two unknown tags: nothing else was said (a new farm is asked no backup).
    EXPECT_EQ(p.mensajes().size(), 2) << p.mensajes().join(u'|').toStdString();
    WindowManager::instancia().descargar(QString::fromLatin1(frmMicrochipAnimal::kNombre));
    PuertosSerie::AsignarRuta(7, QString());
}

} // namespace
