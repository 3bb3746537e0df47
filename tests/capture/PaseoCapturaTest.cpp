// Walk: the animal record's chip button shows "Captura Microchip"; a tag of
// another animal is refused naming it, the record's own tag is taken, and
// "Aceptar" puts it into the record's chip field.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "SimuladorLector.h"

#include "animals/frmAnimal.h"
#include "capture/frmMicrochipCaptura.h"
#include "core/CParametrosVarios.h"
#include "core/PuertosSerie.h"
#include "core/ui/WindowManager.h"
#include "shell/frmPrincipal.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using paseo::Paseo;
using simulador::SimuladorLector;

// The id given to pulsar() to bring up the animal record; the test then waits until that window is
// visible.
constexpr int kFichaAnimal = 801;

// One record window serves four openings of the chip dialog, and each starts from the field the
// last one left: accepted gives ...050, cancelled keeps it, closed gives ...060, Esc keeps that.
TEST(PaseoCaptura, ElBotonDeLaFichaTomaSuPropioChipYRechazaElDeOtroAnimal)
{
    // Declared before the walk, so it is destroyed after it and the simulated reader outlasts the
    // windows.
    SimuladorLector sim;
    Paseo p;
    const QString archivo = fincaprueba::copiarPlantilla(QStringLiteral("Captura.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(archivo));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    // Deleted first so that the insert leaves a single PuertoSensor row, whatever the template
    // held.
    c.execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'PuertoSensor'"));
    c.execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('PuertoSensor', '7')"));
    // Chips are stored with a blank after the third digit, while the reader sends the digits
    // unbroken: 982000000000040 has to match '982 000000000040'.
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, Rep, Nacimiento, FechaIngresoGranja, NumeroMicrochip) "
                             "VALUES (30, 'Blanca', -1, -1, 0, 0, '2020-01-01', '2020-01-01', '982 000000000030'), "
                             "(40, 'Nube', -1, -1, 0, 0, '2021-01-01', '2021-01-01', '982 000000000040')"));
    // Released after the rows are written, so that the port is not taken from parameters read
    // earlier.
    CParametrosVarios::LiberarInstancia();
    ASSERT_TRUE(PuertosSerie::AsignarRuta(7, sim.ruta()));

    p.pulsar(kFichaAnimal);
    frmAnimal* f = nullptr;
    // The window is looked up again on each try; f stays null until it exists.
    ASSERT_TRUE(Paseo::esperar([&] {
        f = qobject_cast<frmAnimal*>(WindowManager::instancia().ventana(QString::fromLatin1(frmAnimal::kNombre)));
        return f && f->isVisible();
    }));
    // On Blanca's record, ...040 is another animal's tag and ...030 her own.
    ASSERT_TRUE(f->irAAnimal(30));

    // A fatal assertion inside the handler leaves only the handler, so this flag shows the test
    // that the dialog did appear.
    bool visto = false;
    // The handler is set before the click that opens the dialog, and does its work while the
    // dialog is up.
    p.alAparecer(QStringLiteral("chip capture"), [&](QWidget* w) {
        auto* d = qobject_cast<frmMicrochipCaptura*>(w);
        ASSERT_NE(d, nullptr);
        visto = true;
        ASSERT_TRUE(d->conexion().abierto());
        // A fixed dialog of at least 4230 x 1485 twips.
        EXPECT_EQ(d->minimumSize(), d->maximumSize());
        // At 15 twips to the pixel, 4230 / 15 = 282 and 1485 / 15 = 99.
        EXPECT_GE(d->width(), 282);
        EXPECT_GE(d->height(), 99);
        // The answer is queued before the tag is sent, because the read itself raises the box.
        p.responder(QStringLiteral("El microchip 982 000000000040 ya está asociado al animal Nube. "
                                   "Presione Aceptar para seleccionar otra orejera."));
        sim.Enviar("982000000000040\r\n");
        ASSERT_TRUE(p.esperarRespuestas());
        EXPECT_EQ(d->txtMicrochip()->text(), "");
        // Her own tag is refused too.
        p.responder(QStringLiteral("El microchip 982 000000000030 ya está asociado al animal Blanca. "
                                   "Presione Aceptar para seleccionar otra orejera."));
        sim.Enviar("982000000000030\r\n");
        ASSERT_TRUE(p.esperarRespuestas());
        EXPECT_EQ(d->txtMicrochip()->text(), "");
        // No animal inserted here has ...050, so no answer is queued and the code stays in the
        // box.
        sim.Enviar("982000000000050\r\n");
        ASSERT_TRUE(Paseo::esperar([&] { return d->txtMicrochip()->text() == QStringLiteral("982 000000000050"); }));
        Paseo::captura(QStringLiteral("lector-captura"), d);
        Paseo::clicBoton(QStringLiteral("Aceptar"), d);
    });
    Paseo::clic(f->cmdCapturarMicrochip());
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(visto);
    EXPECT_EQ(f->txtMicrochip()->text(), "982 000000000050");

    // Cancelled: the field keeps what it had.
    p.alAparecer(QStringLiteral("chip capture, cancelled"), [&](QWidget* w) {
        sim.Enviar("982000000000099\r\n", 200);
        Paseo::clicBoton(QStringLiteral("Cancelar"), w);
    });
    Paseo::clic(f->cmdCapturarMicrochip());
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(f->txtMicrochip()->text(), "982 000000000050");

    // Closed by its close box: the code it shows is taken, as with "Aceptar".
    p.alAparecer(QStringLiteral("chip capture, closed"), [&](QWidget* w) {
        auto* d = qobject_cast<frmMicrochipCaptura*>(w);
        ASSERT_NE(d, nullptr);
        sim.Enviar("982000000000060\r\n");
        // Closing takes the code shown, so the read must have arrived first.
        ASSERT_TRUE(Paseo::esperar([&] { return d->txtMicrochip()->text() == QStringLiteral("982 000000000060"); }));
        d->close();
    });
    Paseo::clic(f->cmdCapturarMicrochip());
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(f->txtMicrochip()->text(), "982 000000000060");

    // Esc is "Cancelar": a code shown is not taken.
    p.alAparecer(QStringLiteral("chip capture, Esc"), [&](QWidget* w) {
        auto* d = qobject_cast<frmMicrochipCaptura*>(w);
        ASSERT_NE(d, nullptr);
        sim.Enviar("982000000000070\r\n");
        // Waiting for ...070 makes the check below meaningful: Esc drops a code that was really on
        // display.
        ASSERT_TRUE(Paseo::esperar([&] { return d->txtMicrochip()->text() == QStringLiteral("982 000000000070"); }));
        Paseo::tecla(Qt::Key_Escape);
    });
    Paseo::clic(f->cmdCapturarMicrochip());
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(f->txtMicrochip()->text(), "982 000000000060");

    WindowManager::instancia().descargar(QString::fromLatin1(frmAnimal::kNombre));
    PuertosSerie::AsignarRuta(7, QString());
}

} // namespace
