// Walk: "Ficha Animal" from the ribbon's reader group; tags read at the
// reader open the animal's record, an unknown tag says so, a tag read while
// the record is open opens its own once the record closes.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "SimuladorLector.h"

#include "animals/frmAnimal.h"
#include "capture/frmMicrochipAnimal.h"
#include "core/PuertosSerie.h"
#include "core/ui/WindowManager.h"
#include "shell/frmPrincipal.h"

#include <QComboBox>
#include <QLabel>

namespace {

using paseo::Paseo;
using simulador::SimuladorLector;

constexpr int kFichaPorMicrochip = 1416;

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

TEST(PaseoMicrochipAnimal, UnaLecturaAbreLaFichaDelAnimalPresenteYOtraEsperaASuCierre)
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

    // An unknown tag: the message, the window stays.
    p.responder(QStringLiteral("El animal con microchip 982 000000000099 no se encuentra registrado. "
                               "Presione Aceptar para seleccionar otra orejera."));
    sim.Enviar("982000000000099\r\n");
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(lector->isVisible());

    // A garbled line shows on the status line only.
    sim.Enviar("98X\r\n");
    EXPECT_EQ(lector->findChild<QLabel*>(QStringLiteral("lblEstado"))->text(), "Lectura no reconocida del lector.");

    // The shared chip opens the present animal; the reader window hides.
    sim.Enviar("982000123456789\r\n");
    ASSERT_TRUE(Paseo::esperar([] { return fichaVisible() != nullptr; }));
    EXPECT_EQ(fichaVisible()->cboIdentifica()->currentData().toLongLong(), 30);
    EXPECT_FALSE(lector->isVisible());

    // Another tag while the record is open waits for it to close.
    sim.Enviar("982 000000000040\r\n", 300);
    EXPECT_EQ(fichaVisible()->cboIdentifica()->currentData().toLongLong(), 30);
    cerrarFicha();
    ASSERT_TRUE(Paseo::esperar([] { return fichaVisible() != nullptr; }));
    EXPECT_EQ(fichaVisible()->cboIdentifica()->currentData().toLongLong(), 40);
    cerrarFicha();

    // Opening it again closes the first reader window and its port.
    p.pulsar(kFichaPorMicrochip);
    ASSERT_TRUE(Paseo::esperar([] {
        auto* w = WindowManager::instancia().ventana(QString::fromLatin1(frmMicrochipAnimal::kNombre));
        return w && w->isVisible();
    }));
    // The unknown tag: nothing else was said (a new farm is asked no backup).
    EXPECT_EQ(p.mensajes().size(), 1) << p.mensajes().join(u'|').toStdString();
    WindowManager::instancia().descargar(QString::fromLatin1(frmMicrochipAnimal::kNombre));
    PuertosSerie::AsignarRuta(7, QString());
}

} // namespace
