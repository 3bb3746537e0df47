// Walk: "Servicios" from the ribbon's reader group: the farmer types a new
// inseminator and adds it, writes a remark and reads two tags; the ewe's
// service is recorded and listed, the ram is refused, and a second read of
// the ewe the same day finds the service already there.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "SimuladorLector.h"

#include "capture/frmMicrochipServicios.h"
#include "core/CParametrosVarios.h"
#include "core/PuertosSerie.h"
#include "core/grid/Twips.h"
#include "core/ui/WindowManager.h"
#include "shell/frmPrincipal.h"

#include <QComboBox>
#include <QHeaderView>
#include "core/ui/CajaFecha.h"
#include <QLineEdit>
#include <QTableWidget>

namespace {

using paseo::Paseo;
using simulador::SimuladorLector;

constexpr int kServicios = 1420;

TEST(PaseoServicios, UnaHembraQuedaServidaYElMachoYElMismoDiaSeRechazan)
{
    SimuladorLector sim;
    Paseo p;
    const QString archivo = fincaprueba::copiarPlantilla(QStringLiteral("Servicios.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(archivo));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'PuertoSensor'"));
    c.execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('PuertoSensor', '7')"));
    // Two rams (one not a breeder), a straw, a ewe and a ram with chips.
    c.execute(QStringLiteral(
        "INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, Rep, Nacimiento, FechaIngresoGranja, NumeroMicrochip) VALUES "
        "(40, 'Moruno', 0, -1, 0, -1, '2019-01-01', '2019-01-01', NULL), "
        "(41, 'Capon', 0, -1, 0, 0, '2019-01-01', '2019-01-01', NULL), "
        "(42, 'Pajilla 7', 0, 0, -1, 0, '2030-01-01', '2019-01-01', NULL), "
        "(43, 'Lucera', -1, -1, 0, 0, '2020-01-01', '2020-01-01', '982 000000000043'), "
        "(44, 'Toston', 0, -1, 0, 0, '2020-01-01', '2020-01-01', '982 000000000044')"));
    CParametrosVarios::LiberarInstancia();
    ASSERT_TRUE(PuertosSerie::AsignarRuta(7, sim.ruta()));

    p.pulsar(kServicios);
    frmMicrochipServicios* w = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        w = qobject_cast<frmMicrochipServicios*>(WindowManager::instancia().ventana(QString::fromLatin1(frmMicrochipServicios::kNombre)));
        return w && w->isVisible();
    }));
    ASSERT_TRUE(w->conexion().abierto());
    const QDate hoy = w->dpFecha()->date();
    // The list of read animals: "Nombre" 2500 twips wide, "Microchip" 3000.
    EXPECT_EQ(w->grdDatos()->columnWidth(0), Twips::toPixels(2500));
    EXPECT_EQ(w->grdDatos()->columnWidth(1), Twips::toPixels(3000));
    // Only the chip's heading is centred.
    const auto alineacion = [&](int c) {
        const QVariant a = w->grdDatos()->model()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole);
        const Qt::Alignment propia = a.isValid() ? Qt::Alignment(a.toInt()) : w->grdDatos()->horizontalHeader()->defaultAlignment();
        return propia & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(alineacion(0), Qt::AlignLeft);
    EXPECT_EQ(alineacion(1), Qt::AlignHCenter);

    // Breeders present and born by the date, and every straw; the first selected.
    QStringList toros;
    for (int i = 0; i < w->cboToro()->count(); ++i)
        toros << w->cboToro()->itemText(i);
    EXPECT_EQ(toros, (QStringList{QStringLiteral("Moruno"), QStringLiteral("Pajilla 7")}));
    EXPECT_EQ(w->cboToro()->currentText(), "Moruno");

    // A new inseminator typed and added on leaving the list, as typed: a
    // trailing blank makes a new entry beside "Ramiro".
    c.execute(QStringLiteral("INSERT INTO ListaEmpleados (Nombre) VALUES ('Ramiro')"));
    Paseo::clic(w->cboInseminador());
    w->cboInseminador()->lineEdit()->selectAll();
    Paseo::escribir(QStringLiteral("Ramiro "));
    p.responder(QStringLiteral("¿Desea agregar el nuevo inseminador?"), QStringLiteral("Sí"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    const qint64 idRamiro = c.scalar(QStringLiteral("SELECT IDEmpleado FROM ListaEmpleados WHERE Nombre = 'Ramiro '")).toLongLong();
    ASSERT_GT(idRamiro, 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ListaEmpleados WHERE trim(Nombre) = 'Ramiro'")).toInt(), 2);
    EXPECT_EQ(w->cboInseminador()->currentText(), "Ramiro ");
    EXPECT_EQ(w->cboInseminador()->currentData().toLongLong(), idRamiro);
    // Without a window manager the activation does not come back from the
    // closed box to the reader window (a top-level window): done here.
    w->activateWindow();
    ASSERT_TRUE(Paseo::esperar([&] { return w->isActiveWindow(); }));
    EXPECT_EQ(Paseo::foco(), w->txtObservaciones());
    Paseo::escribir(QStringLiteral("  monta natural "));
    ASSERT_EQ(w->txtObservaciones()->text(), QStringLiteral("  monta natural "));

    sim.Enviar("982000000000043\r\n", 200);
    // The list's empty starting row takes the first animal read.
    ASSERT_TRUE(Paseo::esperar([&] { return w->grdDatos()->item(0, 0) && !w->grdDatos()->item(0, 0)->text().isEmpty(); }));
    EXPECT_EQ(w->grdDatos()->item(0, 0)->text(), "Lucera");
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT date(Fecha) || '/' || IDToro || '/' || IDEmpleado || '/' || Observaciones || '/' || EsServicio "
                                      "FROM CaloresServicios WHERE IDAnimal = 43"))
                  .toString(),
              QStringLiteral("%1/40/%2/monta natural/-1").arg(hoy.toString(Qt::ISODate)).arg(idRamiro));

    p.responder(QStringLiteral("El animal Toston es macho."));
    sim.Enviar("982000000000044\r\n");
    ASSERT_TRUE(p.esperarRespuestas());
    p.responder(QStringLiteral("Ya existe un servicio en la fecha %1 para el animal . Lucera").arg(hoy.toString(Qt::ISODate)));
    sim.Enviar("982000000000043\r\n");
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(w->grdDatos()->rowCount(), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM CaloresServicios WHERE IDAnimal IN (43, 44)")).toInt(), 1);
    Paseo::captura(QStringLiteral("lector-servicios"), w);

    WindowManager::instancia().descargar(w);
    PuertosSerie::AsignarRuta(7, QString());
}

} // namespace
