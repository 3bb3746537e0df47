// Walk: "Salud Preventiva" from the ribbon's reader group: the farmer types
// a treatment the farm does not have yet, adds it, and reads a tag twice;
// the treatment is given once and the second read says it already was.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "SimuladorLector.h"

#include "capture/frmMicrochipPreventiva.h"
#include "core/CParametrosVarios.h"
#include "core/PuertosSerie.h"
#include "core/ui/WindowManager.h"
#include "shell/frmPrincipal.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include "core/ui/CajaFecha.h"
#include <QLineEdit>
#include <QTableWidget>

namespace {

using paseo::Paseo;
using simulador::SimuladorLector;

constexpr int kPreventiva = 1428;

TEST(PaseoPreventiva, UnTratamientoNuevoSeAgregaYSeDaUnaVezPorDia)
{
    SimuladorLector sim;
    Paseo p;
    const QString archivo = fincaprueba::copiarPlantilla(QStringLiteral("Preventiva.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(archivo));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'PuertoSensor'"));
    c.execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('PuertoSensor', '7')"));
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, Rep, Nacimiento, FechaIngresoGranja, NumeroMicrochip) "
                             "VALUES (30, 'Blanca', -1, -1, 0, 0, '2020-01-01', '2020-01-01', '982 000000000030')"));
    CParametrosVarios::LiberarInstancia();
    ASSERT_TRUE(PuertosSerie::AsignarRuta(7, sim.ruta()));

    p.pulsar(kPreventiva);
    frmMicrochipPreventiva* w = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        w = qobject_cast<frmMicrochipPreventiva*>(WindowManager::instancia().ventana(QString::fromLatin1(frmMicrochipPreventiva::kNombre)));
        return w && w->isVisible();
    }));
    ASSERT_TRUE(w->conexion().abierto());
    // One frame holds the main treatment and the three more, under one heading row.
    QStringList marcos;
    for (const QGroupBox* g : w->findChildren<QGroupBox*>())
        marcos << g->title();
    EXPECT_EQ(marcos, QStringList{QStringLiteral("Tratamientos de salud preventiva")});
    const auto* marco = w->findChild<QGroupBox*>(QStringLiteral("fraTratamientos"));
    ASSERT_NE(marco, nullptr);
    EXPECT_NE(marco->findChild<QComboBox*>(QStringLiteral("cboTratamiento")), nullptr);
    QStringList encabezados;
    for (const QLabel* l : marco->findChildren<QLabel*>())
        encabezados << l->text();
    EXPECT_EQ(encabezados, (QStringList{QStringLiteral("Tratamientos"), QStringLiteral("Cantidad"), QStringLiteral("Cuenta")}));
    EXPECT_FALSE(w->cboTrata(1)->isEnabled());
    EXPECT_EQ(w->txtValor()->text(), "0");

    Paseo::clic(w->cboTratamiento());
    Paseo::escribir(QStringLiteral("Desparasitante Xq"));
    p.responder(QStringLiteral("¿Desea agregar el nuevo tratamiento?"), QStringLiteral("Sí"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    const qint64 id =
        c.scalar(QStringLiteral("SELECT IDPreventiva FROM ListaPreventiva WHERE DescripcionTratamiento = 'Desparasitante Xq'")).toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(w->cboTratamiento()->currentData().toLongLong(), id);
    EXPECT_TRUE(w->cboTrata(1)->isEnabled());
    // Without a window manager the activation does not come back from the
    // closed box to the reader window (a top-level window): done here.
    w->activateWindow();
    ASSERT_TRUE(Paseo::esperar([&] { return w->isActiveWindow(); }));
    EXPECT_EQ(Paseo::foco(), w->txtValor());
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(QStringLiteral("2.5"));

    sim.Enviar("982000000000030\r\n", 200);
    // The list's empty starting row takes the first animal read.
    ASSERT_TRUE(Paseo::esperar([&] { return w->grdDatos()->item(0, 0) && !w->grdDatos()->item(0, 0)->text().isEmpty(); }));
    EXPECT_EQ(w->grdDatos()->item(0, 0)->text(), "Blanca");
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT date(Fecha) || '/' || Valor FROM PreventivaAplicada WHERE IDAnimal = 30 AND IDPreventiva = ?"),
                       {id})
                  .toString(),
              w->dpFecha()->date().toString(Qt::ISODate) + QStringLiteral("/2.5"));

    p.responder(QStringLiteral("El animal Blanca ya tiene un registro de preventiva con el tratamiento seleccionado en la fecha."));
    sim.Enviar("982000000000030\r\n");
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(w->grdDatos()->rowCount(), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM PreventivaAplicada")).toInt(), 1);
    Paseo::captura(QStringLiteral("lector-preventiva"), w);

    WindowManager::instancia().descargar(w);
    PuertosSerie::AsignarRuta(7, QString());
}

} // namespace
