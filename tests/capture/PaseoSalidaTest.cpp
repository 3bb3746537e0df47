// Walk: "Salida" from the ribbon's reader group: the farmer picks the
// destination and reads a tag; the animal leaves and is listed, and a
// second read of it finds it gone.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "SimuladorLector.h"

#include "capture/frmMicrochipSalida.h"
#include "core/PuertosSerie.h"
#include "core/ui/WindowManager.h"
#include "shell/frmPrincipal.h"

#include <QComboBox>
#include <QLabel>
#include "core/ui/CajaFecha.h"
#include <QTableWidget>

namespace {

using paseo::Paseo;
using simulador::SimuladorLector;

constexpr int kSalida = 1419;

TEST(PaseoSalida, UnaLecturaDaLaSalidaYLaListaYOtraYaNoLoEncuentra)
{
    SimuladorLector sim;
    Paseo p;
    const QString archivo = fincaprueba::copiarPlantilla(QStringLiteral("Salidas.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(archivo));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'PuertoSensor'"));
    c.execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('PuertoSensor', '7')"));
    c.execute(QStringLiteral("INSERT INTO ListaDestino (IDDestino, Descripcion) VALUES (5, 'Feria'), (6, 'Matadero')"));
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, Rep, Nacimiento, FechaIngresoGranja, NumeroMicrochip) "
                             "VALUES (30, 'Blanca', -1, -1, 0, 0, '2020-01-01', '2020-01-01', '982 000000000030'), "
                             "(31, 'Nube', -1, -1, 0, 0, '2020-01-01', '2020-01-01', '982 000000000031')"));
    CParametrosVarios::LiberarInstancia();
    ASSERT_TRUE(PuertosSerie::AsignarRuta(7, sim.ruta()));

    p.pulsar(kSalida);
    frmMicrochipSalida* w = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        w = qobject_cast<frmMicrochipSalida*>(WindowManager::instancia().ventana(QString::fromLatin1(frmMicrochipSalida::kNombre)));
        return w && w->isVisible();
    }));
    ASSERT_TRUE(w->conexion().abierto());
    EXPECT_FALSE(w->findChild<QLabel*>(QStringLiteral("lblDatos"))->isVisible());  // this window's list has no caption
    ASSERT_EQ(w->grdDatos()->rowCount(), 1);  // one empty row, filled by the first read
    EXPECT_EQ(w->grdDatos()->item(0, 0)->text(), QString());
    const QDate hoy = w->dpFecha()->date();

    // "Matadero" by keys (the list starts on "Feria").
    Paseo::clic(w->cboDestino());
    Paseo::tecla(Qt::Key_Down);
    EXPECT_EQ(w->cboDestino()->currentText(), "Matadero");

    sim.Enviar("982000000000030\r\n", 200);
    ASSERT_EQ(w->grdDatos()->rowCount(), 1);
    EXPECT_EQ(w->grdDatos()->item(0, 0)->text(), "Blanca");
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT date(Fecha) || '/' || Destino FROM SalidaAnimales WHERE IDAnimal = 30")).toString(),
              hoy.toString(Qt::ISODate) + QStringLiteral("/6"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Presente FROM Animales WHERE IDAnimal = 30")).toInt(), 0);
    Paseo::captura(QStringLiteral("lector-salida"), w);

    p.responder(QStringLiteral("El animal Blanca no se encuentra en la finca. Presione Aceptar para seleccionar otra orejera."));
    sim.Enviar("982000000000030\r\n");
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(w->grdDatos()->rowCount(), 1);

    // A reason typed that the list lacks is offered and, on Yes, added and chosen.
    const auto teclear = [](QComboBox* lista, const QString& texto) {
        lista->setFocus();
        Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
        Paseo::escribir(texto);
        Paseo::tecla(Qt::Key_Tab);
    };
    p.responder(QStringLiteral("¿Desea agregar el nuevo motivo?"), QStringLiteral("Sí"));
    teclear(w->cboMotivo(), QStringLiteral("Robo"));
    ASSERT_TRUE(p.esperarRespuestas());
    const qint64 robo = c.scalar(QStringLiteral("SELECT IDMotivoSalida FROM ListaMotivosSalida WHERE NombreMotivo = 'Robo'")).toLongLong();
    ASSERT_GT(robo, 0);
    EXPECT_EQ(w->cboMotivo()->currentText(), QStringLiteral("Robo"));
    // A destination typed and not added leaves none chosen: the read ends without a word.
    p.responder(QStringLiteral("¿Desea agregar el nuevo destino?"), QStringLiteral("No"));
    teclear(w->cboDestino(), QStringLiteral("Vecino"));
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ListaDestino WHERE Descripcion = 'Vecino'")).toInt(), 0);
    const qsizetype dichos = p.mensajes().size();
    sim.Enviar("982000000000031\r\n", 200);
    EXPECT_EQ(p.mensajes().size(), dichos);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM SalidaAnimales WHERE IDAnimal = 31")).toInt(), 0);
    EXPECT_EQ(w->grdDatos()->rowCount(), 1);
    // A name the list holds, in other letters, is that entry, unasked.
    teclear(w->cboDestino(), QStringLiteral("matadero"));
    EXPECT_EQ(p.mensajes().size(), dichos);
    sim.Enviar("982000000000031\r\n", 200);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT IDMotivoSalida || '/' || Destino FROM SalidaAnimales WHERE IDAnimal = 31")).toString(),
              QStringLiteral("%1/6").arg(robo));
    EXPECT_EQ(w->grdDatos()->rowCount(), 2);
    // Blanks count: " Feria " is no entry; on Yes it is added as typed.
    p.responder(QStringLiteral("¿Desea agregar el nuevo destino?"), QStringLiteral("Sí"));
    teclear(w->cboDestino(), QStringLiteral(" Feria "));
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ListaDestino WHERE Descripcion = ' Feria ' COLLATE BINARY")).toInt(), 1);
    EXPECT_EQ(w->cboDestino()->currentText(), QStringLiteral(" Feria "));

    WindowManager::instancia().descargar(w);
    PuertosSerie::AsignarRuta(7, QString());
}

} // namespace
