// Walk: "Grupos" from the ribbon's reader group: the farmer types a new
// group, adds it, reads a tag to put the ewe in, switches to "Salida de
// Grupo" and reads it again to take her out the same day.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "SimuladorLector.h"

#include "capture/frmMicrochipGrupos.h"
#include "core/CParametrosVarios.h"
#include "core/PuertosSerie.h"
#include "core/ui/WindowManager.h"
#include "shell/frmPrincipal.h"

#include <QComboBox>
#include <QGroupBox>
#include "core/ui/CajaFecha.h"
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

namespace {

using paseo::Paseo;
using simulador::SimuladorLector;

constexpr int kGrupos = 1418;

TEST(PaseoGrupos, UnGrupoNuevoRecibeALaOvejaYLaDejaSalirElMismoDia)
{
    SimuladorLector sim;
    Paseo p;
    const QString archivo = fincaprueba::copiarPlantilla(QStringLiteral("Grupos.fin"));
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

    p.pulsar(kGrupos);
    frmMicrochipGrupos* w = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        w = qobject_cast<frmMicrochipGrupos*>(WindowManager::instancia().ventana(QString::fromLatin1(frmMicrochipGrupos::kNombre)));
        return w && w->isVisible();
    }));
    ASSERT_TRUE(w->conexion().abierto());
    EXPECT_TRUE(w->optIngresoGrupo()->isChecked());
    QStringList marcos;
    for (const QGroupBox* g : w->findChildren<QGroupBox*>())
        marcos << g->title();
    EXPECT_TRUE(marcos.contains(QStringLiteral("Tratamientos al grupo (Opcional)"))) << marcos.join(u'|').toStdString();

    Paseo::clic(w->cboGrupo());
    w->cboGrupo()->lineEdit()->selectAll();
    Paseo::escribir(QStringLiteral("Lote Z"));
    p.responder(QStringLiteral("¿Desea agregar el nuevo grupo?"), QStringLiteral("Sí"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    const qint64 id = c.scalar(QStringLiteral("SELECT IDGrupo FROM ListaGrupo WHERE Descripcion = 'Lote Z'")).toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(w->cboGrupo()->currentData().toLongLong(), id);

    sim.Enviar("982000000000030\r\n", 200);
    ASSERT_TRUE(Paseo::esperar([&] { return w->grdDatos()->rowCount() == 1; }));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Grupos WHERE IDAnimal = 30 AND IDGrupo = ? AND FechaSalida IS NULL"), {id}).toInt(), 1);

    // Without a window manager the activation does not come back from the
    // closed box to the reader window (a top-level window): done here.
    w->activateWindow();
    ASSERT_TRUE(Paseo::esperar([&] { return w->isActiveWindow(); }));
    Paseo::clic(w->optSalidaGrupo());
    EXPECT_TRUE(w->optSalidaGrupo()->isChecked());
    sim.Enviar("982000000000030\r\n", 200);
    ASSERT_TRUE(Paseo::esperar([&] { return w->grdDatos()->rowCount() == 2; }));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT date(FechaSalida) FROM Grupos WHERE IDAnimal = 30 AND IDGrupo = ?"), {id}).toString(),
              w->dpFecha()->date().toString(Qt::ISODate));
    Paseo::captura(QStringLiteral("lector-grupos"), w);

    WindowManager::instancia().descargar(w);
    PuertosSerie::AsignarRuta(7, QString());
}

} // namespace
