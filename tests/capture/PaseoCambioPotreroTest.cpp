// Walk: "Movimiento Potreros" from the ribbon's reader group: the farmer
// picks the destination and a treatment, then reads two tags; each animal
// moves and is listed, the second read of the day is refused.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "SimuladorLector.h"

#include "capture/frmMicrochipCambioPotrero.h"
#include "core/PuertosSerie.h"
#include "core/ui/WindowManager.h"
#include "shell/frmPrincipal.h"

#include <QComboBox>
#include <QLabel>
#include "core/ui/CajaFecha.h"
#include <QLineEdit>
#include <QTableWidget>

namespace {

using paseo::Paseo;
using simulador::SimuladorLector;

// Moves two tagged animals to another paddock through a simulated serial reader and checks each
// step both in the window's grid and in the database. The test seeds paddocks, a treatment and the
// animals, points port 7 at the simulator, and only then presses the ribbon command, because the
// window is expected to have its connection open as soon as it shows. Destination and treatment
// are set before the first tag, since each read applies them at once.
constexpr int kCambioPotrero = 1417;

// Flattens the grid to one "name/chip" string per row, so a whole list compares in one assertion;
// a blank row gives "/". Both cells of a row need an item, as item() returns null for a cell never
// set.
QStringList lista(QTableWidget* g)
{
    QStringList r;
    for (int f = 0; f < g->rowCount(); ++f)
        r << g->item(f, 0)->text() + u'/' + g->item(f, 1)->text();
    return r;
}

TEST(PaseoCambioPotrero, DosLecturasMuevenYListanYLaRepetidaSeRechaza)
{
    SimuladorLector sim;
    Paseo p;
    const QString archivo = fincaprueba::copiarPlantilla(QStringLiteral("Potreros.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(archivo));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'PuertoSensor'"));
    c.execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('PuertoSensor', '7')"));
    c.execute(QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre, Activo) VALUES (2, 'Alto', -1)"));
    c.execute(QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento) VALUES (7, 'Ivermectina')"));
    // Chips are stored with a space after the third digit, while the reader sends the fifteen
    // digits unbroken.
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, Rep, Nacimiento, FechaIngresoGranja, NumeroMicrochip) "
                             "VALUES (30, 'Blanca', -1, -1, 0, 0, '2020-01-01', '2020-01-01', '982 000000000030'), "
                             "(40, 'Nube', -1, -1, 0, 0, '2021-01-01', '2021-01-01', '982 000000000040')"));
    c.execute(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (1, 30, '2020-01-01'), (1, 40, '2021-01-01')"));
    // Parameters may have been loaded when the farm opened; dropping the instance makes the port
    // just written by SQL count.
    CParametrosVarios::LiberarInstancia();
    ASSERT_TRUE(PuertosSerie::AsignarRuta(7, sim.ruta()));

    p.pulsar(kCambioPotrero);
    frmMicrochipCambioPotrero* w = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        w = qobject_cast<frmMicrochipCambioPotrero*>(WindowManager::instancia().ventana(QString::fromLatin1(frmMicrochipCambioPotrero::kNombre)));
        return w && w->isVisible();
    }));
    ASSERT_TRUE(w->conexion().abierto());
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblDatos"))->text(), QStringLiteral("Microchips leídos"));
    // The list opens on one empty row; the first animal read fills it.
    EXPECT_EQ(lista(w->grdDatos()), QStringList{QStringLiteral("/")});
    const QDate hoy = w->dpFecha()->date();

    // The destination by keys; slot 2 waits for slot 1.
    Paseo::clic(w->cboPotreroDestino());
    // A missing name gives -1, so the loop below does not run and the text check fails instead of
    // the keys going on forever.
    const int alto = w->cboPotreroDestino()->findText(QStringLiteral("Alto"));
    while (w->cboPotreroDestino()->currentIndex() < alto)
        Paseo::tecla(Qt::Key_Down);
    Paseo::tecla(Qt::Key_Escape);
    EXPECT_EQ(w->cboPotreroDestino()->currentText(), "Alto");
    EXPECT_FALSE(w->cboTrata(2)->isEnabled());
    Paseo::clic(w->cboTrata(1));
    Paseo::escribir(QStringLiteral("Ivermectina"));
    Paseo::tecla(Qt::Key_Return);
    EXPECT_EQ(w->txtValor(1)->text(), "0");
    EXPECT_TRUE(w->cboTrata(2)->isEnabled());
    Paseo::clic(w->txtValor(1));
    // The typed 2 has to replace the 0, not join it: "20" would fail the Valor = 2 count below.
    w->txtValor(1)->selectAll();
    Paseo::escribir(QStringLiteral("2"));

    sim.Enviar("982000000000030\r\n");
    sim.Enviar("982000000000040\r\n", 200);
    EXPECT_EQ(lista(w->grdDatos()), (QStringList{"Blanca/982 000000000030", "Nube/982 000000000040"}));
    Paseo::captura(QStringLiteral("lector-cambio-potrero"), w);
    // Two open stays in paddock 2, one per animal; date() drops a time of day before comparing
    // with the window's own date.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Pastoreo WHERE IDPotrero = 2 AND FechaSalida IS NULL AND date(FechaEntrada) = ?"),
                       {hoy}).toInt(), 2);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM PreventivaAplicada WHERE IDPreventiva = 7 AND Valor = 2")).toInt(), 2);

    // The answer is registered before the tag is sent, because the message comes up in response to
    // that read.
    p.responder(QStringLiteral("El animal Blanca tuvo un ingreso al potrero Alto en la fecha seleccionada."));
    sim.Enviar("982000000000030\r\n");
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(w->grdDatos()->rowCount(), 2);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM PreventivaAplicada")).toInt(), 2);

    // The window goes before the route, since its connection uses the port.
    WindowManager::instancia().descargar(w);
    PuertosSerie::AsignarRuta(7, QString());
}

} // namespace
