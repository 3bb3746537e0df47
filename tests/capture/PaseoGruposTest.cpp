// Walk: "Grupos" from the ribbon's reader group: the farmer types a new
// group, adds it, reads a tag to put the ewe in, switches to "Salida de
// Grupo" and reads it again to take her out the same day.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "SimuladorLector.h"

#include "capture/frmMicrochipGrupos.h"
#include "core/CParametrosVarios.h"
#include "core/ControlErrores.h"
#include "core/PuertosSerie.h"
#include "core/VariablesGlobales.h"
#include "core/grid/DataGrid.h"
#include "core/grid/Twips.h"
#include "core/ui/WindowManager.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QGroupBox>
#include "core/ui/CajaFecha.h"
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

namespace {

using paseo::Paseo;
using simulador::SimuladorLector;

constexpr int kGrupos = 1418;

// A new farm open with the reader on the simulator's port, and the reader
// window opened from the ribbon into `w`.
void abrirLector(Paseo& p, SimuladorLector& sim, const QString& nombre, frmMicrochipGrupos*& w, int modo = -1)
{
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(nombre)));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'PuertoSensor'"));
    c.execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('PuertoSensor', '7')"));
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, Rep, Nacimiento, FechaIngresoGranja, NumeroMicrochip) "
                             "VALUES (30, 'Blanca', -1, -1, 0, 0, '2020-01-01', '2020-01-01', '982 000000000030')"));
    CParametrosVarios::LiberarInstancia();
    ASSERT_TRUE(PuertosSerie::AsignarRuta(7, sim.ruta()));
    if (modo >= 0)
        ModoPantalla::g_TipoDispositivo = modo;  // the farm's opening has set its own

    p.pulsar(kGrupos);
    ASSERT_TRUE(Paseo::esperar([&] {
        w = qobject_cast<frmMicrochipGrupos*>(WindowManager::instancia().ventana(QString::fromLatin1(frmMicrochipGrupos::kNombre)));
        return w && w->isVisible();
    }));
}

TEST(PaseoGrupos, UnGrupoNuevoRecibeALaOvejaYLaDejaSalirElMismoDia)
{
    SimuladorLector sim;
    Paseo p;
    frmMicrochipGrupos* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(abrirLector(p, sim, QStringLiteral("Grupos.fin"), w));
    db::Connection& c = fincaprueba::conexion();
    ASSERT_TRUE(w->conexion().abierto());
    EXPECT_TRUE(w->optIngresoGrupo()->isChecked());
    // The group window spells its list's caption its own way.
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblDatos"))->text(), QStringLiteral("Microchips leidos"));
    QStringList marcos;
    for (const QGroupBox* g : w->findChildren<QGroupBox*>())
        marcos << g->title();
    EXPECT_TRUE(marcos.contains(QStringLiteral("Tratamientos al grupo (Opcional)"))) << marcos.join(u'|').toStdString();
    // Its slots are headed "Tratamiento".
    QStringList encabezados;
    for (const QLabel* l : w->findChild<QGroupBox*>(QStringLiteral("fraTratamientos"))->findChildren<QLabel*>())
        encabezados << l->text();
    EXPECT_EQ(encabezados, (QStringList{QStringLiteral("Tratamiento"), QStringLiteral("Cantidad"), QStringLiteral("Cuenta")}));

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
    // The list's empty starting row takes the first animal read.
    ASSERT_TRUE(Paseo::esperar([&] { return w->grdDatos()->item(0, 0) && !w->grdDatos()->item(0, 0)->text().isEmpty(); }));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Grupos WHERE IDAnimal = 30 AND IDGrupo = ? AND FechaSalida IS NULL"), {id}).toInt(), 1);

    // Without a window manager the activation does not come back from the
    // closed box to the main window that holds the reader window: done here.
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

// A group or a slot's treatment typed that only begins like a listed one is
// a text of its own: the group is offered as new, the slot chooses nothing.
TEST(PaseoGrupos, UnNombreQueEmpiezaComoOtroDeLaListaNoSeCompleta)
{
    SimuladorLector sim;
    Paseo p;
    frmMicrochipGrupos* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(abrirLector(p, sim, QStringLiteral("GruposPrefijo.fin"), w));
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO ListaGrupo (Descripcion) VALUES ('Lote 10')"));
    c.execute(QStringLiteral("INSERT INTO ListaPreventiva (DescripcionTratamiento, Activo) VALUES ('Ivermectina 1%', -1)"));
    WindowManager::instancia().descargar(w);
    p.pulsar(kGrupos);
    ASSERT_TRUE(Paseo::esperar([&] {
        w = qobject_cast<frmMicrochipGrupos*>(WindowManager::instancia().ventana(QString::fromLatin1(frmMicrochipGrupos::kNombre)));
        return w && w->isVisible();
    }));
    ASSERT_GE(w->cboGrupo()->findText(QStringLiteral("Lote 10")), 0);
    const int grupos = c.scalar(QStringLiteral("SELECT COUNT(*) FROM ListaGrupo")).toInt();

    Paseo::clic(w->cboGrupo());
    w->cboGrupo()->lineEdit()->selectAll();
    Paseo::escribir(QStringLiteral("Lote 1"));
    p.responder(QStringLiteral("¿Desea agregar el nuevo grupo?"), QStringLiteral("No"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(w->cboGrupo()->currentText(), QStringLiteral("Lote 1"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ListaGrupo")).toInt(), grupos);

    auto* slot = w->findChild<QComboBox*>(QStringLiteral("cboTrata1"));
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(slot->isEnabled());
    ASSERT_GE(slot->findText(QStringLiteral("Ivermectina 1%")), 0);
    Paseo::clic(slot);
    slot->lineEdit()->selectAll();
    Paseo::escribir(QStringLiteral("Iver"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::asentar();
    EXPECT_EQ(slot->currentText(), QStringLiteral("Iver"));

    WindowManager::instancia().descargar(w);
    PuertosSerie::AsignarRuta(7, QString());
}

// A new group the farm refuses is told through the error box and leaves no
// entry behind, as a treatment that cannot be stored does.
TEST(PaseoGrupos, UnGrupoQueNoSeGuardaLoDice)
{
    SimuladorLector sim;
    Paseo p;
    frmMicrochipGrupos* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(abrirLector(p, sim, QStringLiteral("GruposFallo.fin"), w));
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("CREATE TEMP TRIGGER rechazo_grupo BEFORE INSERT ON main.ListaGrupo "
                             "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    Paseo::clic(w->cboGrupo());
    w->cboGrupo()->lineEdit()->selectAll();
    Paseo::escribir(QStringLiteral("Lote Y"));
    p.responder(QStringLiteral("¿Desea agregar el nuevo grupo?"), QStringLiteral("Sí"));
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Anular"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(p.mensajes().count(QString::fromUtf8(ControlErrores::kTextoCaja)), 1);
    EXPECT_TRUE(c.scalar(QStringLiteral("SELECT IDGrupo FROM ListaGrupo WHERE Descripcion = 'Lote Y'")).isNull());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RegistroErrores WHERE Procedimiento = 'cboGrupo_LostFocus'")).toInt(), 1);
    c.execute(QStringLiteral("DROP TRIGGER temp.rechazo_grupo"));
    WindowManager::instancia().descargar(w);
    PuertosSerie::AsignarRuta(7, QString());
}

// The list of read animals takes the program's grid look: a tablet's large
// fonts and rows on a tablet, the program's own on a computer.
TEST(PaseoGrupos, LaListaDeLeidosSigueElModoDePantalla)
{
    const int modo = ModoPantalla::g_TipoDispositivo;
    for (const int m : {ModoPantalla::kTablet, ModoPantalla::kComputador}) {
        SCOPED_TRACE(m);
        SimuladorLector sim;
        Paseo p;
        frmMicrochipGrupos* w = nullptr;
        ASSERT_NO_FATAL_FAILURE(abrirLector(p, sim, QStringLiteral("GruposModo.fin"), w, m));
        auto* lista = w->findChild<QTableWidget*>(QStringLiteral("grdDatos"));
        ASSERT_NE(lista, nullptr);
        const bool tableta = m == ModoPantalla::kTablet;
        const int puntos = tableta ? DataGrid::kTabletPointSize : QApplication::font(lista).pointSize();
        EXPECT_EQ(lista->font().pointSize(), puntos);
        EXPECT_EQ(lista->horizontalHeader()->font().pointSize(), puntos);
        if (tableta) {
            EXPECT_EQ(lista->verticalHeader()->defaultSectionSize(), Twips::toPixels(DataGrid::kTabletRowHeightTwips));
        }
        WindowManager::instancia().descargar(w);
        PuertosSerie::AsignarRuta(7, QString());
    }
    ModoPantalla::g_TipoDispositivo = modo;
}

} // namespace
