// Walks: "Partos" and "Control Reproductivo" from the ribbon's reader group.
// Tags come from the reader simulator; the farmer types the rest into the
// grid with keys: the kind of birth and its young, the days of a check and
// its method, the destination paddock.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "SimuladorLector.h"

#include "animals/frmDetalleParto.h"
#include "capture/frmMicrochipPalpacion.h"
#include "capture/frmMicrochipPartos.h"
#include "core/CParametrosVarios.h"
#include "core/PuertosSerie.h"
#include "core/ui/CajaFecha.h"
#include "core/grid/DataGrid.h"
#include "core/ui/WindowManager.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>

namespace {

using paseo::Paseo;
using simulador::SimuladorLector;

// Ribbon command numbers handed to Paseo::pulsar: 1421 opens frmMicrochipPalpacion and 1422 opens
// frmMicrochipPartos, so they must agree with the ribbon's own numbering.
constexpr int kPalpacion = 1421;
constexpr int kPartos = 1422;
// Message met while a birth is written. The twin test queues an answer to it twice, for a birth
// with two young; the animals of abrirFinca are inserted with no breed.
const QString kSinRaza = QStringLiteral("No se puede definir la raza de la cría");

// A farm from the template with Lucera (chip ...001, her second calving 300
// days ago) and Rosa (...002), both in paddock "Alto"; the reader on port 7.
void abrirFinca(Paseo& p, SimuladorLector& sim, const QString& nombre)
{
    const QString archivo = fincaprueba::copiarPlantilla(nombre);
    // ASSERT_ macros need a void function, so the helper returns nothing. A failure here ends only
    // the helper, and the calling test runs on to its own checks.
    ASSERT_TRUE(p.principal().AbrirArchivo(archivo));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    const QDate hoy = QDate::currentDate();
    // The two parameters are removed before they are inserted, so that any row the template has
    // for them cannot compete with the values used here. The 150 days of gestation are the base of
    // the expected birth date in the last test.
    c.execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre IN ('PuertoSensor', 'DiasGestacion')"));
    c.execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('PuertoSensor', '7'), ('DiasGestacion', '150')"));
    // Chips are stored with a space after the first three digits, while the simulator sends the
    // fifteen digits together. A tag finding its animal therefore also shows that the two forms
    // are matched.
    c.execute(QStringLiteral(
        "INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, Rep, Nacimiento, FechaIngresoGranja, NumeroMicrochip) VALUES "
        "(30, 'Lucera', -1, -1, 0, 0, '2019-01-01', '2019-01-01', '982 000000000001'), "
        "(31, 'Rosa', -1, -1, 0, 0, '2020-01-01', '2020-01-01', '982 000000000002')"));
    // Each female has an undated row numbered 0, and Lucera also has birth number 2. The next
    // birth recorded for her must then be number 3, which the twin test checks.
    c.execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, IDCria, Fecha) VALUES (30, 0, 0, NULL), (31, 0, 0, NULL), (30, 2, 0, ?)"),
              {hoy.addDays(-300)});
    c.execute(QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre) VALUES (501, 'Alto'), (502, 'Bajo')"));
    // Both stays are open, with no FechaSalida. The last test finds the current paddock by that
    // null.
    c.execute(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (501, 30, '2024-01-01'), (501, 31, '2024-01-01')"));
    // The parameters were changed directly in the table, so the shared instance is released after
    // the inserts and before a window asks for the port.
    CParametrosVarios::LiberarInstancia();
    // The 7 must be the same as the PuertoSensor value above. The route is global to the process,
    // which is why each test clears it with an empty path as its last step.
    ASSERT_TRUE(PuertosSerie::AsignarRuta(7, sim.ruta()));
}

// Waits for the window registered under V::kNombre and returns it typed. The result is null when
// no window of that name and class was there at the last look; one that is loaded but still hidden
// when the wait runs out is returned all the same.
template <class V>
V* esperarVentana()
{
    V* w = nullptr;
    Paseo::esperar([&] {
        w = qobject_cast<V*>(WindowManager::instancia().ventana(QString::fromLatin1(V::kNombre)));
        return w && w->isVisible();
    });
    return w;
}

// The tag only starts Lucera's row. The kind of birth opens the detail dialog for the young, and
// nothing is checked in the tables until Rosa's tag has moved the grid to a second row.
TEST(PaseoCapturaReproduccion, PartoDeMellizosTecleadoTrasLaLecturaYLaSiguienteLecturaLoGraba)
{
    SimuladorLector sim;
    Paseo p;
    abrirFinca(p, sim, QStringLiteral("PartosChip.fin"));
    p.pulsar(kPartos);
    frmMicrochipPartos* w = esperarVentana<frmMicrochipPartos>();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->conexion().abierto());

    sim.Enviar("982000000000001\r\n", 200);
    ASSERT_TRUE(Paseo::esperar([&] { return w->grdDatos()->ApproxCount() == 1; }));
    EXPECT_EQ(w->grdDatos()->cellText(0, 0), "Lucera");
    EXPECT_EQ(w->grdDatos()->cellText(0, 1), "982 000000000001");

    // Queued before the keys that cause it: the dialog appears in answer to the Tab further down,
    // and the handler has to be waiting by then.
    p.alAparecer(QStringLiteral("detalle del parto doble"), [](QWidget* d) {
        auto* detalle = qobject_cast<frmDetalleParto*>(d);
        ASSERT_NE(detalle, nullptr);
        Paseo::clicCelda(detalle->grdPartos(), 0, 0);
        // Three cells for each of the two young, with a Tab after each one. The last text is
        // empty, so Tizón's third cell stays blank while the Tab still moves on.
        for (const QString& texto : {QStringLiteral("Nieve"), QStringLiteral("Hembra"), QStringLiteral("3.5"),
                                     QStringLiteral("Tizón"), QStringLiteral("Macho"), QString()}) {
            Paseo::escribir(texto);
            Paseo::tecla(Qt::Key_Tab);
        }
        Paseo::clicBoton(QStringLiteral("Aceptar"), detalle);
    });
    // Column 3 holds the kind of birth; leaving it with Tab brings up the dialog.
    Paseo::clicCelda(w->grdDatos(), 0, 3);
    Paseo::escribir(QStringLiteral("Parto doble"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    Paseo::captura(QStringLiteral("lector-partos"), w);

    // Rosa's tag: Lucera's birth is written with her lambs.
    p.responder(kSinRaza);
    // A second answer, since the message is expected twice. Both are queued before the tag,
    // because reading it is what writes the birth.
    p.responder(kSinRaza);
    sim.Enviar("982000000000002\r\n", 200);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return w->grdDatos()->ApproxCount() == 2; }));
    db::Connection& c = fincaprueba::conexion();
    // 3 follows her existing birth number 2; the other 2 is the IDObservacion stored for the kind
    // typed, "Parto doble".
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT IDParto || '/' || IDObservacion FROM Partos WHERE IDAnimal = 30 AND IDParto = 3")).toString(),
              "3/2");
    // The names are sorted in the inner query so that the joined text comes out in a known order.
    // Filtering by IDMadre also proves that both young were linked to Lucera.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(Nombre, ' ') FROM (SELECT Nombre FROM Animales WHERE IDMadre = 30 ORDER BY Nombre)"))
                  .toString(),
              QStringLiteral("Nieve Tizón"));
    EXPECT_EQ(w->grdDatos()->cellText(1, 0), "Rosa");
    Paseo::captura(QStringLiteral("lector-partos-grabado"), w);

    WindowManager::instancia().descargar(w);
    PuertosSerie::AsignarRuta(7, QString());
}

// An abortion whose age dialog the farmer closes by its close box: the
// birth goes in with no foetal age and no remarks, not the proposed age.
TEST(PaseoCapturaReproduccion, AbortoConElDialogoDeEdadCerradoQuedaSinEdad)
{
    SimuladorLector sim;
    Paseo p;
    abrirFinca(p, sim, QStringLiteral("AbortoChip.fin"));
    db::Connection& c = fincaprueba::conexion();
    // A check 20 days ago at 60 days proposes 80 days.
    c.execute(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion, EstimarPorPalpacion) VALUES (30, ?, 60, -1)"),
              {QDate::currentDate().addDays(-20)});
    p.pulsar(kPartos);
    frmMicrochipPartos* w = esperarVentana<frmMicrochipPartos>();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->conexion().abierto());

    sim.Enviar("982000000000001\r\n", 200);
    ASSERT_TRUE(Paseo::esperar([&] { return w->grdDatos()->ApproxCount() == 1; }));

    // Filled from inside the dialog's handler and compared afterwards. It stays empty if the age
    // box is not found, and the comparison with 80 then fails.
    QString propuesta;
    p.alAparecer(QStringLiteral("edad del feto"), [&](QWidget* d) {
        ASSERT_EQ(d->windowTitle(), QStringLiteral("Edad"));
        if (auto* edad = d->findChild<QLineEdit*>(QStringLiteral("txtEdadAborto")))
            propuesta = edad->text();
        d->close();  // the close box of its frame
    });
    Paseo::clicCelda(w->grdDatos(), 0, 3);
    Paseo::escribir(QStringLiteral("Aborto"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    // Shows that an age really was on offer, so the 0 found below comes from closing the dialog
    // and not from a lack of any proposal.
    EXPECT_EQ(propuesta, QStringLiteral("80"));

    // Rosa's tag writes Lucera's abortion.
    sim.Enviar("982000000000002\r\n", 200);
    ASSERT_TRUE(Paseo::esperar([&] { return w->grdDatos()->ApproxCount() == 2; }));
    ASSERT_TRUE(Paseo::esperar([&] {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM Abortos WHERE IDAnimal = 30")).toInt() == 1;
    }));
    // Null and 0 both count as no age, and null and blanks both count as no remarks. Had the
    // proposal been kept, the text would begin with 80.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT CAST(IFNULL(EdadFeto, 0) AS INTEGER) || '/' || TRIM(IFNULL(Observaciones, '')) FROM Abortos WHERE IDAnimal = 30"))
                  .toString(),
              QStringLiteral("0/"));

    WindowManager::instancia().descargar(w);
    PuertosSerie::AsignarRuta(7, QString());
}

TEST(PaseoCapturaReproduccion, FilaEmpezadaConEspacioEnLaMadreLaSiguienteTeclaLoReemplaza)
{
    SimuladorLector sim;
    Paseo p;
    abrirFinca(p, sim, QStringLiteral("PartosEspacio.fin"));
    p.pulsar(kPartos);
    frmMicrochipPartos* w = esperarVentana<frmMicrochipPartos>();
    ASSERT_NE(w, nullptr);
    DataGrid* g = w->grdDatos();
    // Focus and current cell are set without a click, so the space is the key that begins the
    // edit.
    g->setFocus();
    ASSERT_TRUE(g->moveTo(0, 0));
    Paseo::asentar();

    // The space begins the row with today's date, and stays selected.
    Paseo::tecla(Qt::Key_Space);
    // The focus may be on the line edit itself or elsewhere in the cell's combo box; in the second
    // case the editor is taken from the widget the grid holds in that cell.
    auto* caja = qobject_cast<QLineEdit*>(Paseo::foco());
    if (!caja)
        if (auto* combo = qobject_cast<QComboBox*>(g->indexWidget(g->model()->index(0, 0))))
            caja = combo->lineEdit();
    ASSERT_NE(caja, nullptr);
    EXPECT_EQ(caja->text(), " ");
    EXPECT_EQ(caja->selectedText(), " ");
    EXPECT_EQ(g->cellValue(0, 2).toDate(), QDate::currentDate());

    Paseo::escribir(QStringLiteral("Rosa"));
    ASSERT_TRUE(g->EditActive());
    // A prefix is enough, as the box may complete the name. A space that had not been replaced
    // would give " Rosa" and fail.
    EXPECT_TRUE(caja->text().startsWith(QLatin1String("Rosa"))) << caja->text().toStdString();
    Paseo::tecla(Qt::Key_Tab);
    Paseo::asentar();
    // The cell's value is the animal's number, not the name shown: 31 is Rosa.
    EXPECT_EQ(g->cellValue(0, 0).toInt(), 31);

    WindowManager::instancia().descargar(w);
    PuertosSerie::AsignarRuta(7, QString());
}

// A check begun by a key in the female's cell takes the picker's date and
// selects that key, so the next one replaces it.
TEST(PaseoCapturaReproduccion, ChequeoEmpezadoConUnaTeclaEnLaHembraLaDejaSeleccionada)
{
    SimuladorLector sim;
    Paseo p;
    abrirFinca(p, sim, QStringLiteral("PalpacionTecla.fin"));
    p.pulsar(kPalpacion);
    frmMicrochipPalpacion* w = esperarVentana<frmMicrochipPalpacion>();
    ASSERT_NE(w, nullptr);
    DataGrid* g = w->grdDatos();
    g->setFocus();
    ASSERT_TRUE(g->moveTo(0, 0));
    Paseo::asentar();
    // The key drops the list down; closed, the box keeps the key selected.
    QLineEdit* caja = nullptr;
    // The checks run while the list is down. Esc then closes the list alone, and the edit must
    // still be active afterwards.
    p.alAparecer(QStringLiteral("lista de hembras"), [&](QWidget*) {
        if (auto* combo = qobject_cast<QComboBox*>(g->indexWidget(g->model()->index(0, 0))))
            caja = combo->lineEdit();
        ASSERT_NE(caja, nullptr);
        EXPECT_EQ(caja->text(), QStringLiteral("x"));
        EXPECT_EQ(caja->selectedText(), caja->text());
        Paseo::tecla(Qt::Key_Escape);
    });
    Paseo::tecla(Qt::Key_X);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    ASSERT_TRUE(g->EditActive());
    // The date sits in column 1 here, against column 2 in the births grid, and is compared with
    // the picker, not with today.
    EXPECT_EQ(g->cellValue(0, 1).toDate(), w->dpFecha()->date());
    ASSERT_NE(caja, nullptr);
    EXPECT_EQ(caja->selectedText(), caja->text());
    Paseo::tecla(Qt::Key_Y);
    // Without the selection the box would now read "xy".
    EXPECT_EQ(caja->text(), QStringLiteral("y"));
    Paseo::tecla(Qt::Key_Escape);
    Paseo::tecla(Qt::Key_Escape);

    WindowManager::instancia().descargar(w);
    PuertosSerie::AsignarRuta(7, QString());
}

TEST(PaseoCapturaReproduccion, ChequeoTecleadoSobreLaLecturaMueveAlPotreroDestino)
{
    SimuladorLector sim;
    Paseo p;
    abrirFinca(p, sim, QStringLiteral("PalpacionChip.fin"));
    p.pulsar(kPalpacion);
    frmMicrochipPalpacion* w = esperarVentana<frmMicrochipPalpacion>();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->conexion().abierto());

    // The destination chosen with the keys: the blank entry, then "Alto", "Bajo".
    w->cboPotreroDestino()->setFocus();
    Paseo::asentar();
    Paseo::tecla(Qt::Key_Down);
    Paseo::tecla(Qt::Key_Down);
    // Lucera already stands in "Alto", so only "Bajo" can show that she was moved.
    ASSERT_EQ(w->cboPotreroDestino()->currentText(), "Bajo");

    sim.Enviar("982000000000001\r\n", 200);
    ASSERT_TRUE(Paseo::esperar([&] { return w->grdDatos()->ApproxCount() == 1; }));
    // The days go in first, in column 4; Backtab then steps back to the method in column 3.
    Paseo::clicCelda(w->grdDatos(), 0, 4);
    Paseo::escribir(QStringLiteral("45"));
    Paseo::tecla(Qt::Key_Backtab);
    Paseo::escribir(QStringLiteral("Control"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::asentar();
    // Without a window manager the activation does not come back from the
    // closed list to the reader window (a top-level window): done here.
    w->activateWindow();
    ASSERT_TRUE(Paseo::esperar([&] { return w->isActiveWindow(); }));
    Paseo::captura(QStringLiteral("lector-palpacion"), w);
    // Leaving the row writes it and moves her.
    Paseo::tecla(Qt::Key_Return);
    Paseo::tecla(Qt::Key_Down);
    Paseo::asentar();

    db::Connection& c = fincaprueba::conexion();
    const QDate hoy = QDate::currentDate();
    // With 150 days of gestation and 45 typed, 105 remain, so the birth is expected 105 days from
    // today.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT EstimarPorPalpacion || '/' || DiasGestacion || '/' || date(FechaPartoEsperado) FROM Palpaciones"
                                      " WHERE IDAnimal = 30"))
                  .toString(),
              QStringLiteral("-1/45/%1").arg(hoy.addDays(105).toString(Qt::ISODate)));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT IDPotrero FROM Pastoreo WHERE IDAnimal = 30 AND FechaSalida IS NULL")).toInt(), 502);

    WindowManager::instancia().descargar(w);
    PuertosSerie::AsignarRuta(7, QString());
}

} // namespace
