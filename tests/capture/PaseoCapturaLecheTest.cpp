// Walks: "Control Lechero" and "Secados" from the ribbon's reader group.
// Tags come from the reader simulator; the farmer types the litres, the
// first milking a ewe lacks, the last yield and the condition with keys.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "SimuladorLector.h"

#include "capture/frmMicrochipControlLechero.h"
#include "capture/frmMicrochipSecado.h"
#include "capture/frmPrimerOrdeno.h"
#include "core/CParametrosVarios.h"
#include "core/PuertosSerie.h"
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

// Feeds simulated tags to the milk recording and drying-off windows, edits the grid by keys and
// compares the grid with the tables. Each test calls abrirFinca to seed a farm copy and point port
// 7 at its simulator, then presses a ribbon command and waits for the window. A grid row is stored
// when it is left, by a key or by the next tag, so the table checks follow such a move. The window
// is unloaded before the port's route is cleared, as the route is set through a static call and
// outlives the test's objects.
constexpr int kControlLechero = 1423;
constexpr int kSecado = 1424;

// Lucera (chip ...001) calved 100 days ago, first milked 95 days ago, last
// recorded 30 days ago with 10 litres; Rosa (...002) calved 10 days ago and
// has no first milking. The reader on port 7.
void abrirFinca(Paseo& p, SimuladorLector& sim, const QString& nombre)
{
    const QString archivo = fincaprueba::copiarPlantilla(nombre);
    ASSERT_TRUE(p.principal().AbrirArchivo(archivo));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    // Seeded dates count back from today, so expected day counts such as 95 and 30 hold whenever
    // the test runs.
    const QDate hoy = QDate::currentDate();
    c.execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'PuertoSensor'"));
    c.execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('PuertoSensor', '7')"));
    c.execute(QStringLiteral(
        "INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, Rep, Nacimiento, FechaIngresoGranja, NumeroMicrochip) VALUES "
        "(30, 'Lucera', -1, -1, 0, 0, '2019-01-01', '2019-01-01', '982 000000000001'), "
        "(31, 'Rosa', -1, -1, 0, 0, '2020-01-01', '2020-01-01', '982 000000000002')"));
    c.execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, IDCria, Fecha) VALUES (30, 0, 0, NULL), (31, 0, 0, NULL), "
                             "(30, 2, 0, ?), (31, 1, 0, ?)"),
              {hoy.addDays(-100), hoy.addDays(-10)});
    // EsPrimero -1 marks the first milking. Rosa gets no row at all, which is what brings up the
    // dialog, and DiasLactancia stays unset, so these rows print it as empty in controles.
    c.execute(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (30, ?, 4, -1), (30, ?, 10, 0)"),
              {hoy.addDays(-95), hoy.addDays(-30)});
    CParametrosVarios::LiberarInstancia();
    ASSERT_TRUE(PuertosSerie::AsignarRuta(7, sim.ruta()));
}

// Polls the window manager under the name V::kNombre; V must also be a class that qobject_cast
// knows. The outcome of the wait is not reported, and the pointer is null if no such window turned
// up, so callers assert on it before use.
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

// Lists an animal's milk records by date as "litres/days/first", separated by spaces: 4 litres, no
// day count, first milking gives "4//-1". IFNULL is needed because joining a NULL makes the whole
// string NULL, and group_concat would then skip the record. An animal without records gives an
// empty string.
QString controles(qint32 id)
{
    return fincaprueba::conexion()
        .scalar(QStringLiteral("SELECT group_concat(printf('%g', Litros) || '/' || IFNULL(DiasLactancia, '') || '/' || EsPrimero, ' ') "
                               "FROM (SELECT * FROM ControlLechero WHERE IDAnimal = ? ORDER BY Fecha)"),
                {id})
        .toString();
}

TEST(PaseoCapturaLeche, LitrosTecleadosTrasCadaLecturaYElPrimerOrdenoQueFalta)
{
    SimuladorLector sim;
    Paseo p;
    abrirFinca(p, sim, QStringLiteral("LecheChip.fin"));
    p.pulsar(kControlLechero);
    auto* w = esperarVentana<frmMicrochipControlLechero>();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->conexion().abierto());
    DataGrid* g = w->grdDatos();

    sim.Enviar("982000000000001\r\n", 200);
    ASSERT_TRUE(Paseo::esperar([&] { return g->ApproxCount() == 1; }));
    EXPECT_EQ(g->cellText(0, 0), "Lucera");
    // Days in milk run from the first milking 95 days ago, not from the calving 100 days ago; the
    // next column holds the 30 days since the last record.
    EXPECT_EQ(g->cellValue(0, 4).toInt(), 95);
    EXPECT_EQ(g->cellValue(0, 5).toInt(), 30);
    Paseo::clicCelda(g, 0, 3);
    Paseo::escribir(QStringLiteral("12"));
    Paseo::tecla(Qt::Key_Tab);

    // Rosa's tag writes Lucera's row; Rosa has no first milking: the dialog.
    p.responder(QStringLiteral("Debe registrar el primer ordeño para continuar."));
    // The handler is set before the tag is sent, because the dialog opens while that read is being
    // handled. Its keys go to whatever has the focus, hence the check on txtLitros before typing.
    p.alAparecer(QStringLiteral("primer ordeño"), [](QWidget* d) {
        auto* dlg = qobject_cast<frmPrimerOrdeno*>(d);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->cboAnimal->currentText(), "Rosa");
        EXPECT_EQ(QApplication::focusWidget(), dlg->txtLitros);
        Paseo::escribir(QStringLiteral("3"));
        Paseo::captura(QStringLiteral("lector-primer-ordeno"), dlg);
        Paseo::tecla(Qt::Key_Return);
    });
    p.responder(QStringLiteral("Primer ordeño grabado exitósamente"));
    sim.Enviar("982000000000002\r\n", 200);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return g->ApproxCount() == 2; }));
    // The third record is the 12 litres typed above, at day 95 and not a first milking; the two
    // seeded ones are untouched.
    EXPECT_EQ(controles(30), QStringLiteral("4//-1 10//0 12/95/0"));
    EXPECT_EQ(g->cellText(1, 0), "Rosa");
    EXPECT_EQ(g->cellValue(1, 4).toInt(), 0);

    // The dialog and messages took the activation; keys reach the grid only once its window is
    // active again.
    w->activateWindow();
    ASSERT_TRUE(Paseo::esperar([&] { return w->isActiveWindow(); }));
    Paseo::clicCelda(g, 1, 3);
    Paseo::escribir(QStringLiteral("2"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::asentar();
    Paseo::captura(QStringLiteral("lector-control-lechero"), w);
    // Leaving the row writes it, summed into the first milking of the day.
    Paseo::tecla(Qt::Key_Return);
    Paseo::tecla(Qt::Key_Down);
    Paseo::asentar();
    // The 3 litres from the dialog and the 2 typed in the grid make 5, in one record that keeps
    // its first-milking mark, at day 0.
    EXPECT_EQ(controles(31), QStringLiteral("5/0/-1"));

    WindowManager::instancia().descargar(w);
    Paseo::asentar();  // the closed grid's focus events, while the farm is open
    PuertosSerie::AsignarRuta(7, QString());
}

// One grid row feeds three tables: the drying-off itself, a last milk record and the body
// condition. All three are checked after the row is left.
TEST(PaseoCapturaLeche, SecadoConSuUltimaProduccionYSuCondicion)
{
    SimuladorLector sim;
    Paseo p;
    abrirFinca(p, sim, QStringLiteral("SecadoChip.fin"));
    p.pulsar(kSecado);
    auto* w = esperarVentana<frmMicrochipSecado>();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->conexion().abierto());
    DataGrid* g = w->grdDatos();

    sim.Enviar("982000000000001\r\n", 200);
    ASSERT_TRUE(Paseo::esperar([&] { return g->ApproxCount() == 1; }));
    EXPECT_EQ(g->cellValue(0, 3).toInt(), 95);
    Paseo::clicCelda(g, 0, 4);
    Paseo::escribir(QStringLiteral("2.5"));
    Paseo::tecla(Qt::Key_Tab);
    // 3.3 is off the quarter steps on purpose: it must come back as 3.25, the nearest quarter.
    // That value is exact in binary, so comparing doubles for equality works here.
    Paseo::escribir(QStringLiteral("3.3"));
    Paseo::tecla(Qt::Key_Return);
    Paseo::asentar();
    EXPECT_EQ(g->cellValue(0, 5).toDouble(), 3.25);
    Paseo::captura(QStringLiteral("lector-secado"), w);
    // Leaving the row writes it.
    Paseo::tecla(Qt::Key_Down);
    Paseo::asentar();

    db::Connection& c = fincaprueba::conexion();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT DiasLactancia FROM Secado WHERE IDAnimal = 30")).toInt(), 95);
    // The last yield joins the seeded records as an ordinary one: 2.5 litres at day 95.
    EXPECT_EQ(controles(30), QStringLiteral("4//-1 10//0 2.5/95/0"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Condicion FROM CondicionCorporal WHERE IDAnimal = 30")).toDouble(), 3.25);

    WindowManager::instancia().descargar(w);
    Paseo::asentar();  // the closed grid's focus events, while the farm is open
    PuertosSerie::AsignarRuta(7, QString());
}


// A new row begun by a key in the chip column of the milk recording takes
// its date and selects that key, so the next one replaces it.
TEST(PaseoCapturaLeche, UnaFilaEmpezadaConUnaTeclaLaDejaSeleccionada)
{
    SimuladorLector sim;
    Paseo p;
    abrirFinca(p, sim, QStringLiteral("LecheNueva.fin"));
    // Each case names the ribbon command, the window, the column to type in and the key that
    // begins the row.
    const struct {
        int comando;
        const char* ventana;
        int columna;
        Qt::Key tecla;
    } casos[] = {{kControlLechero, frmMicrochipControlLechero::kNombre, 1, Qt::Key_X}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ventana);
        p.pulsar(c.comando);
        QWidget* w = nullptr;
        ASSERT_TRUE(Paseo::esperar([&] {
            w = WindowManager::instancia().ventana(QString::fromLatin1(c.ventana));
            return w && w->isVisible();
        }));
        // The window is held as a plain QWidget here, so the grid is found by its object name.
        DataGrid* g = w->findChild<DataGrid*>(QStringLiteral("grdDatos"));
        ASSERT_NE(g, nullptr);
        Paseo::clicCelda(g, 0, c.columna);
        Paseo::tecla(c.tecla);
        Paseo::asentar();
        ASSERT_TRUE(g->EditActive());
        EXPECT_EQ(g->cellValue(0, 2).toDate(), QDate::currentDate());
        // The focus may sit on the cell's line edit or on a combo placed in the cell; in the
        // second case the combo's own line edit is taken.
        auto* caja = qobject_cast<QLineEdit*>(Paseo::foco());
        if (!caja)
            if (auto* combo = qobject_cast<QComboBox*>(g->indexWidget(g->model()->index(0, c.columna))))
                caja = combo->lineEdit();
        ASSERT_NE(caja, nullptr);
        EXPECT_EQ(caja->selectedText(), caja->text()) << caja->text().toStdString();
        // With the first key selected, the second replaces it and leaves "y"; without the
        // selection the text would hold both letters.
        Paseo::tecla(Qt::Key_Y);
        EXPECT_EQ(caja->text(), QStringLiteral("y"));
        // The begun row is abandoned before unloading, so that it is not left pending.
        Paseo::tecla(Qt::Key_Escape);
        Paseo::tecla(Qt::Key_Escape);
        WindowManager::instancia().descargar(w);
        Paseo::asentar();
    }
    PuertosSerie::AsignarRuta(7, QString());
}

// The female of a drying-off is picked from her list: typed and left with the
// mouse, her name is refused in the list's words and nothing is written.
TEST(PaseoCapturaLeche, SecadoUnaHembraTecleadaSeRechaza)
{
    SimuladorLector sim;
    Paseo p;
    abrirFinca(p, sim, QStringLiteral("SecadoTecleado.fin"));
    p.pulsar(kSecado);
    auto* w = esperarVentana<frmMicrochipSecado>();
    ASSERT_NE(w, nullptr);
    DataGrid* g = w->grdDatos();
    const QString motivo = QStringLiteral("Debe seleccionar un registro de la lista desplegable.");
    p.responder(motivo);
    Paseo::clicCelda(g, 0, 0);
    Paseo::escribir(QStringLiteral("Lucera"));
    // Clicking another cell ends the edit of the name, and that is when the refusal appears; its
    // answer is already registered.
    Paseo::clicCelda(g, 0, 4);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    // The whole list of messages is compared, so a second message, or a repeat of this one, fails
    // the test.
    EXPECT_EQ(p.mensajes(), QStringList{motivo});
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM Secado")).toInt(), 0);

    Paseo::tecla(Qt::Key_Escape);
    Paseo::tecla(Qt::Key_Escape);
    WindowManager::instancia().descargar(w);
    Paseo::asentar();
    PuertosSerie::AsignarRuta(7, QString());
}

} // namespace
