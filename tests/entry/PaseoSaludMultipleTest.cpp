// Walk: "&Salud" on three animals selected in the paddock workspace, the
// treatment chosen with the keys, the shortage answered, and the entry
// window showing the rows written.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"
#include "support/TrampaEscuchada.h"

#include "core/ControlErrores.h"
#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"
#include "core/grid/DataGridColumn.h"
#include "core/grid/DataGridColumns.h"
#include "core/grid/Twips.h"
#include "core/ui/WindowManager.h"
#include "entry/frmDatos.h"
#include "entry/frmSalidas.h"
#include "entry/frmSalud.h"
#include "paddocks/frmPotreros.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <tuple>

namespace {

// Counts the windows of one class shown while it lives.
struct VentanasMostradas : QObject {
    // The filter sits on the application object, so it sees the events of every widget, including
    // windows created later by code that the test never gets a pointer to. Build it before the
    // action to be watched: windows already up are not counted.
    explicit VentanasMostradas(const QString& clase) : m_clase(clase.toLatin1()) { qApp->installEventFilter(this); }
    // The filter is taken off here, so counting ends with the enclosing scope, and n must be read
    // before that.
    ~VentanasMostradas() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Runs for each event in the application, so the cheap type test comes first. The class
        // name has to match exactly: a subclass with its own meta-object does not count. A window
        // hidden and shown again counts twice, since showings are counted and not objects.
        if (e->type() == QEvent::Show && o->isWidgetType() && m_clase == o->metaObject()->className())
            ++n;
        // False lets the event go on to its receiver; true would swallow it and the watched window
        // would not get its Show event.
        return false;
    }
    // Kept as Latin-1 bytes so that it compares directly with the char pointer className()
    // returns, without building a QString for each event.
    QByteArray m_clase;
    int n = 0;
};

using paseo::Paseo;

// Builds a step for alAparecer that clicks the menu entry with exactly this text. The mnemonic
// mark is part of the match: "&Salud" is found, "Salud" is not. When no entry matches, the test
// fails but nothing is clicked, so the menu is left as it was.
std::function<void(QWidget*)> elegir(const QString& texto)
{
    // The text is captured by value because the step runs long after elegir has returned and its
    // argument is gone.
    return [texto](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        // A fatal assertion leaves only the function it stands in. Here it ends the step, and the
        // test body that registered the step goes on, which is why the body checks
        // esperarRespuestas for itself.
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (a->text() == texto) {
                // A real click at the centre of the entry's rectangle, so the menu handles it as
                // it would the user's; triggering the action directly would bypass the menu.
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                return;
            }
        ADD_FAILURE() << "no entry " << texto.toStdString();
    };
}

// Three animals get 1 unit each while the stock holds 2. The treatment must be written for all
// three and the stock exit for two, so the two row counts at the end differ on purpose: 3 against
// 2.
TEST(PaseoSaludMultiple, TratamientoParaTresAnimalesConInsumoParaDos)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Salud.fin"));
    {
        // The rows go in through a connection of their own, whose handle c ends with this block,
        // before AbrirArchivo opens the same file.
        auto c = fincaprueba::abrir(ruta);
        const QDate entrada = QDate::currentDate().addDays(-10);
        c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES "
                                  "(1, 'A Cabra', -1, -1), (2, 'B Cabra', -1, -1), (3, 'C Cabra', -1, -1)"));
        // Each animal gets an open stay in paddock 1, begun ten days ago. These stays put the
        // animals in the paddock's list, whose count of 3 is asserted before any click.
        for (int a = 1; a <= 3; ++a)
            c->execute(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (1, ?, ?)"), {a, entrada});
        // Supply 40 and treatment 70 below carry the same description. The insert gives the
        // treatment no supply number, and the test later expects the exits under element 40.
        c->execute(QStringLiteral("INSERT INTO ListaElementos (IDElemento, Descripcion) VALUES (40, 'Ivermectina')"));
        // Two units are what makes the shortage: after animals 1 and 2 take one each, 2 - 1 - 1 =
        // 0 are left for animal 3, which is the 0 quoted in the expected message.
        c->execute(QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (40, ?, 2, 20)"),
                   {entrada});
        c->execute(QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento, Activo) VALUES (70, 'Ivermectina', -1)"));
        // Deleting first leaves a single row of this name, whatever the template holds; otherwise
        // an older value could stand beside the 'SI' inserted next.
        c->execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'GrabarMovimientosKardex'"));
        c->execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('GrabarMovimientosKardex', 'SI')"));
    }
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    auto* w = WindowManager::instancia().ventana<frmPotreros>(QStringLiteral("frmPotreros"));
    ASSERT_NE(w, nullptr);
    QListWidget* lista = w->lvwAnimales();
    ASSERT_EQ(lista->count(), 3);
    // Works out the point anew on each call, so it follows the list's present layout. The row must
    // exist: item() gives null for a row out of range.
    auto centro = [lista](int fila) { return lista->visualItemRect(lista->item(fila)).center(); };
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, centro(0));
    // The plain click sets the start of the range at row 0 and the Shift click extends it to row
    // 2, which selects rows 0, 1 and 2.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, Qt::ShiftModifier, centro(2));
    Paseo::asentar();

    // The treatment typed into its list, Tab to the account, then the quantity.
    p.alAparecer(QStringLiteral("menu Animal"), elegir(QStringLiteral("&Salud")));
    p.alAparecer(QStringLiteral("Salud Múltiple"), [](QWidget* d) {
        auto* trat = d->findChild<QComboBox*>(QStringLiteral("cboTratamientoDiagnostico"));
        ASSERT_NE(trat, nullptr);
        Paseo::clic(trat);
        // No cancel button: Esc leaves it open.
        Paseo::tecla(Qt::Key_Escape);
        Paseo::asentar();
        ASSERT_TRUE(d->isVisible());
        Paseo::escribir(QStringLiteral("ivermectina"));
        // Tab takes the focus out of the list, and that is when the typed text is matched. The
        // lower-case "ivermectina" must turn into the stored spelling.
        Paseo::tecla(Qt::Key_Tab);
        EXPECT_EQ(trat->currentText(), QStringLiteral("Ivermectina")) << "elegido sin pregunta";
        auto* valor = d->findChild<QLineEdit*>(QStringLiteral("txtValor"));
        Paseo::clic(valor);
        // Selecting all first makes the typed 1 replace whatever the field holds; without it a
        // leftover digit would change the quantity.
        valor->selectAll();
        Paseo::escribir(QStringLiteral("1"));
        Paseo::captura(QStringLiteral("frmSalud"), d);
        Paseo::clic(d->findChild<QPushButton*>(QStringLiteral("cmdAceptar")));
    });
    // No question: the third animal's exit is refused in a box of its own, its row written.
    p.responder(QStringLiteral("No puede sacar 1 unidad(es) de Ivermectina, pues hay 0 unidad(es) disponible(s) en la fecha ")
                + QDate::currentDate().toString(Qt::ISODate) + u'.');
    // The save shows no progress window.
    VentanasMostradas barras(QStringLiteral("frmBarra"));
    // The menu is asked for over row 1, inside the selected range, so it acts on all three
    // animals. The steps and answers are registered above because sendEvent delivers the event
    // before it returns.
    QContextMenuEvent e(QContextMenuEvent::Mouse, centro(1), lista->viewport()->mapToGlobal(centro(1)));
    QTest::mouseClick(lista->viewport(), Qt::RightButton, {}, centro(1));
    QApplication::sendEvent(lista->viewport(), &e);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    // The counter was set up before the menu was opened, so 0 covers the whole save.
    EXPECT_EQ(barras.n, 0);

    db::Connection& c = fincaprueba::conexion();
    // group_concat joins rows in the order it receives them, so the inner select sorts them first.
    // The condition Valor = 1 also ties the rows to the quantity typed in the window.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(IDAnimal) FROM (SELECT IDAnimal FROM PreventivaAplicada "
                                      "WHERE IDPreventiva = 70 AND Valor = 1 ORDER BY IDAnimal)")).toString(),
              QStringLiteral("1,2,3"));
    // Animal 3 is missing here although its treatment row is present above: the refused exit must
    // not take the treatment back, nor stop the exits of animals 1 and 2.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(IDAnimal) FROM (SELECT IDAnimal FROM SalidasKardex "
                                      "WHERE IDElemento = 40 AND IDMotivoSalidaKardex = 3 ORDER BY IDAnimal)")).toString(),
              QStringLiteral("1,2"));
    // The entry window shows the three rows, read-only.
    frmDatos* datos = nullptr;
    // Looks for the window again on each try, since it may not exist yet. The reference capture
    // leaves the pointer found in datos, and the null test comes before isVisible(). Because the
    // wait is asserted, the lines below can use datos.
    ASSERT_TRUE(Paseo::esperar([&] {
        datos = WindowManager::instancia().ventana<frmDatos>(frmDatos::kNombreVentana);
        return datos && datos->isVisible();
    }));
    EXPECT_EQ(datos->TabActual(), QStringLiteral("Preventiva"));
    EXPECT_EQ(datos->grdDatos().ApproxCount(), 3);
    EXPECT_FALSE(datos->grdDatos().AllowUpdate());
    // Laid out as the entry window's own tab: 1500 twips, headings centred, cells left.
    const DataGridColumns& cols = datos->grdDatos().Columns();
    const QStringList titulos{QStringLiteral("ID Animal"), QStringLiteral("Tratamiento"), QStringLiteral("Cantidad"),
                              QStringLiteral("Cuenta kardex")};
    // Asserted before the loop, which reads columns 0 to 4 and would otherwise index past the end
    // of a shorter grid.
    ASSERT_GE(cols.Count(), 5);
    // Inside the loop c is the column number and hides the connection c declared above.
    for (int c = 0; c < 5; ++c) {
        // The titles start at column 1, so titulos[c - 1] runs from 0 to 3. Column 0 has its width
        // and alignments checked but not its caption.
        if (c > 0) {
            EXPECT_EQ(cols[c].Caption(), titulos[c - 1]);
        }
        EXPECT_EQ(cols[c].Width(), 1500) << c;
        EXPECT_EQ(cols[c].HeadAlignment(), dbgCenter) << c;
        EXPECT_EQ(cols[c].Alignment(), dbgLeft) << c;
    }
}

// A treatment typed on the preventive tab, answered "No" (also a supply):
// both rows created and the treatment chosen; "Cancelar" writes nothing.
TEST(PaseoSaludMultiple, TratamientoEscritoSeCreaComoInsumo)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("SaludNuevo.fin"));
    {
        auto c = fincaprueba::abrir(ruta);
        c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES (1, 'A Cabra', -1, -1)"));
        c->execute(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (1, 1, ?)"),
                   {QDate::currentDate().addDays(-10)});
        // The accented capital matters: SQLite's built-in NOCASE folds ASCII letters only, so it
        // would not match "ántrax" with this row.
        c->execute(QStringLiteral("INSERT INTO ListaPreventiva (DescripcionTratamiento) VALUES ('Ántrax bovino')"));
    }
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    auto* w = WindowManager::instancia().ventana<frmPotreros>(QStringLiteral("frmPotreros"));
    ASSERT_NE(w, nullptr);
    QListWidget* lista = w->lvwAnimales();
    ASSERT_EQ(lista->count(), 1);
    const QPoint centro = lista->visualItemRect(lista->item(0)).center();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, centro);

    p.alAparecer(QStringLiteral("menu Animal"), elegir(QStringLiteral("&Salud")));
    // The step takes p by reference because it queues further answers while the window is open.
    // That holds as long as the test waits for the step before p goes out of scope, which the
    // esperarRespuestas after the menu event does.
    p.alAparecer(QStringLiteral("Salud Múltiple"), [&p](QWidget* d) {
        auto* trat = d->findChild<QComboBox*>(QStringLiteral("cboTratamientoDiagnostico"));
        ASSERT_NE(trat, nullptr);
        // A stored treatment typed in another case, an accented capital
        // too, is that treatment: nothing asked.
        Paseo::clic(trat);
        Paseo::escribir(QStringLiteral("ántrax bovino"));
        Paseo::tecla(Qt::Key_Tab);
        EXPECT_EQ(trat->currentText(), QStringLiteral("Ántrax bovino"));
        // An editable combo box can show a text with no entry behind it, its index being -1. The
        // index check shows that the stored row is chosen and not merely that the text looks
        // right.
        EXPECT_GE(trat->currentIndex(), 0);
        Paseo::clic(trat);
        trat->lineEdit()->selectAll();
        Paseo::escribir(QStringLiteral("Oxitocina"));
        // The answer is queued before Tab, because leaving the list is what brings up the
        // question.
        p.responder(QStringLiteral("Si desea crear un insumo, oprima NO."), QStringLiteral("No"));
        Paseo::tecla(Qt::Key_Tab);
        // A non-fatal check: should it fail, the step still runs on to its "cmdCancelar" click and
        // the window does not stay open.
        EXPECT_TRUE(p.esperarRespuestas());
        EXPECT_EQ(trat->currentText(), QStringLiteral("Oxitocina"));
        EXPECT_GE(trat->currentIndex(), 0);
        // The curative tab's treatment list is not searched: a treatment
        // typed is asked about and added as typed, a second entry beside
        // the one of another case.
        auto* tab = d->findChild<QTabBar*>(QStringLiteral("tabSalud"));
        ASSERT_NE(tab, nullptr);
        // Tabs count from 0, so index 1 is the second one. The box behind trat stays the same
        // object; on this tab it lists diagnoses instead of treatments.
        QTest::mouseClick(tab, Qt::LeftButton, {}, tab->tabRect(1).center());
        Paseo::asentar();
        auto* curativo = d->findChild<QComboBox*>(QStringLiteral("cboTratamiento"));
        ASSERT_NE(curativo, nullptr);
        // A diagnosis chosen first, from its list with the keys.
        Paseo::clic(trat);
        Paseo::tecla(Qt::Key_Down);
        // Makes sure a diagnosis really is chosen. Without it the index of -1 checked further down
        // could hold without anything having been cleared.
        ASSERT_GE(trat->currentIndex(), 0);
        Paseo::clic(curativo);
        Paseo::escribir(QStringLiteral("ántrax bovino"));
        p.responder(QStringLiteral("Si desea crear un evento, oprima SI."), QStringLiteral("Sí"));
        Paseo::tecla(Qt::Key_Tab);
        EXPECT_TRUE(p.esperarRespuestas());
        // The new treatment fills both lists of the tab anew: the first entry
        // of its name, case aside, is chosen; the diagnosis is to be chosen again.
        EXPECT_GE(curativo->currentIndex(), 0);
        // Compared without regard to case because two entries now share the name, "Ántrax bovino"
        // and "ántrax bovino", and either of them may come first in the list.
        EXPECT_EQ(curativo->currentText().compare(QStringLiteral("ántrax bovino"), Qt::CaseInsensitive), 0);
        EXPECT_EQ(trat->currentIndex(), -1);
        EXPECT_EQ(trat->currentText(), QString());
        Paseo::clic(d->findChild<QPushButton*>(QStringLiteral("cmdCancelar")));
    });
    QContextMenuEvent e(QContextMenuEvent::Mouse, centro, lista->viewport()->mapToGlobal(centro));
    QApplication::sendEvent(lista->viewport(), &e);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    // The window was cancelled, yet the row exists: new list entries are written when the question
    // is answered, not when the window is accepted. Only the applied treatments, counted below,
    // depend on "cmdAceptar".
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM ListaPreventiva WHERE DescripcionTratamiento = 'Oxitocina' AND Activo <> 0")).toInt(), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM ListaElementos WHERE Descripcion = 'Oxitocina'")).toInt(), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM PreventivaAplicada")).toInt(), 0);
    // The condition has to return both spellings, so this equality is expected to ignore case, the
    // accented capital included. Sorting by IDPreventiva puts the stored row first and the one
    // typed later second.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(DescripcionTratamiento, '|') FROM (SELECT DescripcionTratamiento "
                                      "FROM ListaPreventiva WHERE DescripcionTratamiento = 'Ántrax bovino' ORDER BY IDPreventiva)"))
                  .toString(),
              QStringLiteral("Ántrax bovino|ántrax bovino"));
}

// Takes three animals out in one go with a listed reason and a destination not yet listed, then
// opens the window again to see that both choices are remembered.
TEST(PaseoSaludMultiple, SalidaDeTresAnimalesConUnDestinoNuevo)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Salidas.fin"));
    {
        auto c = fincaprueba::abrir(ruta);
        const QDate entrada = QDate::currentDate().addDays(-10);
        c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES "
                                  "(1, 'A Cabra', -1, -1), (2, 'B Cabra', -1, -1), (3, 'C Cabra', -1, -1)"));
        for (int a = 1; a <= 3; ++a)
            c->execute(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (1, ?, ?)"), {a, entrada});
    }
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    auto* w = WindowManager::instancia().ventana<frmPotreros>(QStringLiteral("frmPotreros"));
    ASSERT_NE(w, nullptr);
    QListWidget* lista = w->lvwAnimales();
    ASSERT_EQ(lista->count(), 3);
    auto centro = [lista](int fila) { return lista->visualItemRect(lista->item(fila)).center(); };
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, centro(0));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, Qt::ShiftModifier, centro(2));
    Paseo::asentar();
    auto menu = [&] {
        // An empty list has no item 0 to take a rectangle from, so a fixed point near the corner
        // of the viewport is used then.
        const QPoint en = lista->count() > 0 ? centro(0) : QPoint(5, 5);
        QContextMenuEvent e(QContextMenuEvent::Mouse, en, lista->viewport()->mapToGlobal(en));
        QApplication::sendEvent(lista->viewport(), &e);
    };

    // "venta" chooses the existing reason; a new destination is added after its question.
    p.alAparecer(QStringLiteral("menu Animal"), elegir(QStringLiteral("Salida Animal")));
    p.alAparecer(QStringLiteral("Salidas Múltiples"), [](QWidget* d) {
        auto* motivo = d->findChild<QComboBox*>(QStringLiteral("cboMotivo"));
        ASSERT_NE(motivo, nullptr);
        // The expected size is given in twips and converted, so no pixel numbers are fixed here.
        // With 1440 twips to the inch, 3615 by 2865 comes to 241 by 191 pixels at 96 dpi.
        EXPECT_EQ(d->size(), QSize(Twips::toPixels(3615), Twips::toPixels(2865)));
        Paseo::clic(motivo);
        motivo->lineEdit()->selectAll();
        Paseo::escribir(QStringLiteral("venta"));
        Paseo::tecla(Qt::Key_Tab);
        EXPECT_EQ(motivo->currentText(), QStringLiteral("Venta"));
        // Typed without a click first: the Tab before it must have moved the focus from the reason
        // to the destination, so the tab order is tested too. The apostrophe would end a string
        // literal in SQL joined by hand, and the ampersand and angle brackets could be taken for a
        // mnemonic or markup.
        Paseo::escribir(QStringLiteral("Feria O'Brien & <Hijos>"));
        Paseo::tecla(Qt::Key_Tab);
        Paseo::captura(QStringLiteral("frmSalidas"), d);
        Paseo::clic(d->findChild<QPushButton*>(QStringLiteral("cmdAceptar")));
    });
    // Written below the step but registered before menu() sets things going, so the answer is
    // ready when Tab leaves the destination.
    p.responder(QStringLiteral("¿Desea agregar el nuevo destino?"), QStringLiteral("Sí"));
    p.responder(QStringLiteral("Se ha registrado la salida con exito"));
    menu();
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();

    db::Connection& c = fincaprueba::conexion();
    // The join goes through the number stored in Destino, so a count of 3 shows that every exit
    // points to the new destination's row. The doubled apostrophe is the SQL form of the single
    // one typed.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM SalidaAnimales s INNER JOIN ListaDestino d ON d.IDDestino = s.Destino "
                                      "WHERE s.IDMotivoSalida = 1 AND d.Descripcion = 'Feria O''Brien & <Hijos>'")).toInt(),
              3);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM Animales WHERE Presente = 0")).toInt(), 3);
    EXPECT_EQ(lista->count(), 0) << "the animals left the list";

    // Reopened after "Aceptar": the reason and destination chosen last; Esc ends it.
    p.alAparecer(QStringLiteral("Salidas Múltiples otra vez"), [](QWidget* d) {
        EXPECT_EQ(d->findChild<QComboBox*>(QStringLiteral("cboMotivo"))->currentText(), QStringLiteral("Venta"));
        EXPECT_EQ(d->findChild<QComboBox*>(QStringLiteral("cboDestino"))->currentText(), QStringLiteral("Feria O'Brien & <Hijos>"));
        Paseo::tecla(Qt::Key_Escape);
    });
    // Queued, so this call returns at once and the click handler runs when the event loop turns in
    // the wait below. With w as the context object the call is dropped if that window is destroyed
    // first.
    QMetaObject::invokeMethod(w, [w] { w->mnuAnSalidas_Click(); }, Qt::QueuedConnection);
    ASSERT_TRUE(p.esperarRespuestas());
}

// A save the farm refuses goes to the central handler under the window's
// "cmdAceptar_Click": retry saves again; past the handler the window stays
// open with nothing written and no success told, for the exits and for the
// treatments alike.
TEST(PaseoSaludMultiple, UnaGrabacionRechazadaVaAlManejadorYLaVentanaQueda)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("SalidasFallo.fin"));
    {
        auto c = fincaprueba::abrir(ruta);
        const QDate entrada = QDate::currentDate().addDays(-10);
        c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES "
                                  "(1, 'A Cabra', -1, -1), (2, 'B Cabra', -1, -1)"));
        for (int a = 1; a <= 2; ++a)
            c->execute(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (1, ?, ?)"), {a, entrada});
        c->execute(QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento, Activo) VALUES (70, 'Ivermectina', -1)"));
        // The triggers are stored in the file, so they also bind the connection the program opens.
        // RAISE(ABORT) undoes only the failing statement; the zero counts at the end therefore
        // also show that no other write of the save remained.
        c->execute(QStringLiteral("CREATE TRIGGER salidaRechazada BEFORE INSERT ON SalidaAnimales "
                                  "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
        c->execute(QStringLiteral("CREATE TRIGGER saludRechazada BEFORE INSERT ON PreventivaAplicada "
                                  "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    }
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    auto* w = WindowManager::instancia().ventana<frmPotreros>(QStringLiteral("frmPotreros"));
    ASSERT_NE(w, nullptr);
    QListWidget* lista = w->lvwAnimales();
    ASSERT_EQ(lista->count(), 2);
    auto centro = [lista](int fila) { return lista->visualItemRect(lista->item(fila)).center(); };
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, centro(0));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, Qt::ShiftModifier, centro(1));
    Paseo::asentar();
    auto menu = [&] {
        QContextMenuEvent e(QContextMenuEvent::Mouse, centro(0), lista->viewport()->mapToGlobal(centro(0)));
        QApplication::sendEvent(lista->viewport(), &e);
    };
    const QString caja = QString::fromUtf8(ControlErrores::kTextoCaja);
    VentanasMostradas resultados(QStringLiteral("frmDatos"));

    // One pass for each window: the menu entry to click and the window it opens. The names are
    // narrow UTF-8 strings because of the accents, hence fromUtf8 at each use.
    const struct {
        const char* entrada;
        const char* ventana;
    } casos[] = {{"Salida Animal", "Salidas Múltiples"}, {"&Salud", "Salud Múltiple"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.ventana);
        p.alAparecer(QStringLiteral("menu Animal"), elegir(QString::fromUtf8(caso.entrada)));
        // Capturing the loop's caso by reference holds because menu() and the wait below finish
        // the step within the same pass.
        p.alAparecer(QString::fromUtf8(caso.ventana), [&](QWidget* d) {
            // Only the treatments window has this box, so the lookup tells the two apart: its
            // fields are filled in here, while the exits window is accepted as it opens.
            if (auto* trat = d->findChild<QComboBox*>(QStringLiteral("cboTratamientoDiagnostico"))) {
                Paseo::clic(trat);
                Paseo::escribir(QStringLiteral("Ivermectina"));
                Paseo::tecla(Qt::Key_Tab);
                auto* valor = d->findChild<QLineEdit*>(QStringLiteral("txtValor"));
                Paseo::clic(valor);
                valor->selectAll();
                Paseo::escribir(QStringLiteral("1"));
            }
            // The trigger refuses the second try as well, so each window brings up the box twice:
            // "Reintentar" leads to the second one and "Omitir" ends it.
            p.responder(caja, QStringLiteral("Reintentar"));
            p.responder(caja, QStringLiteral("Omitir"));
            Paseo::clic(d->findChild<QPushButton*>(QStringLiteral("cmdAceptar")));
            EXPECT_TRUE(p.esperarRespuestas());
            EXPECT_TRUE(d->isVisible()) << "the window stays open";
            Paseo::clic(d->findChild<QPushButton*>(QStringLiteral("cmdCancelar")));
        });
        menu();
        ASSERT_TRUE(p.esperarRespuestas());
        Paseo::asentar();
    }
    EXPECT_EQ(p.mensajes().count(QStringLiteral("Se ha registrado la salida con exito")), 0);
    // Two windows with two boxes each make 4. The log below must hold the same number, so the
    // failed retry is recorded as well as the first failure.
    EXPECT_EQ(p.mensajes().count(caja), 4);
    db::Connection& c = fincaprueba::conexion();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM RegistroErrores WHERE Procedimiento = 'cmdAceptar_Click' "
                                      "AND Objeto IN ('frmSalidas', 'frmSalud')")).toInt(),
              4);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM Animales WHERE Presente = 0")).toInt(), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM Pastoreo WHERE FechaSalida IS NOT NULL")).toInt(), 0);
    EXPECT_EQ(lista->count(), 2);
    EXPECT_EQ(resultados.n, 0) << "no result view";
}

// A destination typed into the exits window whose row the file refuses is
// told under the list's focus handler and the window; the list keeps no
// entry of it. Retry runs the insert again without asking a second time;
// going on past it fills the list again with nothing chosen.
TEST(PaseoSaludMultiple, UnDestinoNuevoQueNoSeGuardaSeDiceConSuManejador)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("SalidasDestino.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    // Has to come before the trigger, which would refuse this row too.
    c.execute(QStringLiteral("INSERT INTO ListaDestino (Descripcion) VALUES ('Matadero')"));
    c.execute(QStringLiteral("CREATE TRIGGER no_escribir BEFORE INSERT ON ListaDestino BEGIN SELECT RAISE(ABORT, 'no'); END"));
    // Each row gives the answers in the order the boxes come up, the number of errors expected and
    // the text left in the list. In the first, Yes leads to an error, Retry to a second and Abort
    // ends it, so 2; in the other, Ignore ends it after 1.
    const struct {
        const char* nombre;
        std::initializer_list<int> respuestas;
        int avisos;
        const char* queda;
    } casos[] = {{"reintentar y salir", {Dialogos::vbYes, Dialogos::vbRetry, Dialogos::vbAbort}, 2, "Feria del Norte"},
                 {"seguir", {Dialogos::vbYes, Dialogos::vbIgnore}, 1, ""}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QStringList atrapados;
        QStringList mostrados;
        QString queda;
        {
            // The trap lives only in this block, so what it caught is copied out before the
            // closing brace and compared afterwards. The empty queues show that no prepared answer
            // was left over.
            TrampaEscuchada trampa(caso.respuestas);
            p.alAparecer(QStringLiteral("Salidas Múltiples"), [&queda](QWidget* d) {
                auto* destino = d->findChild<QComboBox*>(QStringLiteral("cboDestino"));
                ASSERT_NE(destino, nullptr);
                Paseo::clic(destino);
                destino->lineEdit()->selectAll();
                Paseo::escribir(QStringLiteral("Feria del Norte"));
                Paseo::tecla(Qt::Key_Tab);
                Paseo::asentar();
                // Read before Esc, while the window is still open and the list still shows what
                // the handler left in it.
                queda = destino->currentText();
                Paseo::tecla(Qt::Key_Escape);
            });
            // exec() runs its own event loop and returns once the window closes, which the Esc in
            // the step brings about. The step must therefore be registered beforehand.
            frmSalidas::Instancia(&p.principal(), {}).exec();
            frmSalidas::Liberar();
            ASSERT_TRUE(p.esperarRespuestas());
            atrapados = trampa.atrapados;
            mostrados = trampa.dialogos.textosMostrados();
            EXPECT_TRUE(trampa.dialogos.colasVacias());
        }
        // Builds a list with the same name repeated avisos times, so the comparison checks both
        // the number of errors and the handler each was reported under.
        EXPECT_EQ(atrapados, QStringList(caso.avisos, QStringLiteral("frmSalidas.cboDestino_LostFocus")));
        EXPECT_EQ(mostrados.count(QStringLiteral("¿Desea agregar el nuevo destino?")), 1) << mostrados.join(u'|').toStdString();
        EXPECT_EQ(queda, QString::fromUtf8(caso.queda));
    }
    c.execute(QStringLiteral("DROP TRIGGER no_escribir"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM ListaDestino WHERE Descripcion = 'Feria del Norte'")).toInt(), 0);
}


// A diagnosis typed on the curative tab whose row the file refuses: retry
// runs the insert again without asking a second time; going on past it fills
// the lists again with nothing chosen.
TEST(PaseoSaludMultiple, UnDiagnosticoNuevoQueNoSeGuardaSePreguntaUnaVez)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("SaludDiagnostico.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    // Counted before the trigger is set, since the template may bring diagnoses of its own; the
    // end of the test compares with this number instead of a fixed one.
    const int diagnosticos = c.scalar(QStringLiteral("SELECT count(*) FROM ListaDiagnosticos")).toInt();
    c.execute(QStringLiteral("CREATE TRIGGER no_escribir BEFORE INSERT ON ListaDiagnosticos BEGIN SELECT RAISE(ABORT, 'no'); END"));
    const struct {
        const char* nombre;
        std::initializer_list<int> respuestas;
        int avisos;
        const char* queda;
    } casos[] = {{"reintentar y salir", {Dialogos::vbYes, Dialogos::vbRetry, Dialogos::vbAbort}, 2, "Fiebre de leche"},
                 {"seguir", {Dialogos::vbYes, Dialogos::vbIgnore}, 1, ""}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QStringList atrapados;
        QStringList mostrados;
        QString queda;
        {
            TrampaEscuchada trampa(caso.respuestas);
            p.alAparecer(QStringLiteral("Salud Múltiple"), [&queda](QWidget* d) {
                auto* tab = d->findChild<QTabBar*>(QStringLiteral("tabSalud"));
                ASSERT_NE(tab, nullptr);
                // The tab must be changed first: on the first tab this same box lists treatments,
                // and the text would be taken for one of those.
                QTest::mouseClick(tab, Qt::LeftButton, {}, tab->tabRect(1).center());
                Paseo::asentar();
                auto* diag = d->findChild<QComboBox*>(QStringLiteral("cboTratamientoDiagnostico"));
                ASSERT_NE(diag, nullptr);
                Paseo::clic(diag);
                diag->lineEdit()->selectAll();
                Paseo::escribir(QStringLiteral("Fiebre de leche"));
                Paseo::tecla(Qt::Key_Tab);
                Paseo::asentar();
                queda = diag->currentText();
                Paseo::clic(d->findChild<QPushButton*>(QStringLiteral("cmdCancelar")));
            });
            // A temporary window for each case, destroyed at the end of this statement, so the
            // second case starts without anything typed in the first.
            frmSalud({}, &p.principal()).exec();
            ASSERT_TRUE(p.esperarRespuestas());
            atrapados = trampa.atrapados;
            mostrados = trampa.dialogos.textosMostrados();
            EXPECT_TRUE(trampa.dialogos.colasVacias());
        }
        EXPECT_EQ(atrapados, QStringList(caso.avisos, QStringLiteral("frmSalud.cboTratamientoDiagnostico_LostFocus")));
        // One question in both cases. In the first there are two errors, so a retry that started
        // over from the typed text would show 2 here.
        EXPECT_EQ(mostrados.count(QStringLiteral("¿Desea agregar el nuevo diagnóstico?")), 1)
            << mostrados.join(u'|').toStdString();
        EXPECT_EQ(queda, QString::fromUtf8(caso.queda));
    }
    c.execute(QStringLiteral("DROP TRIGGER no_escribir"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM ListaDiagnosticos")).toInt(), diagnosticos);
}

// A reason, destination or treatment typed that only begins like a listed
// one is a text of its own: it is asked about on leaving its list, not
// completed into the listed one.
TEST(PaseoSaludMultiple, UnTextoQueEmpiezaComoOtroDeLaListaSePregunta)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("SalidasPrefijo.fin"));
    {
        auto c = fincaprueba::abrir(ruta);
        c->execute(QStringLiteral("INSERT INTO ListaDestino (Descripcion) VALUES ('Feria del Norte')"));
        c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES (1, 'A Cabra', -1, -1)"));
        c->execute(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (1, 1, ?)"),
                   {QDate::currentDate().addDays(-10)});
        c->execute(QStringLiteral("INSERT INTO ListaPreventiva (DescripcionTratamiento) VALUES ('Ántrax bovino')"));
    }
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    const int motivos = c.scalar(QStringLiteral("SELECT count(*) FROM ListaMotivosSalida")).toInt();
    // "Vent" proves something only if 'Venta' is in the list to be wrongly completed to; without
    // that row the test would pass for nothing.
    ASSERT_GT(c.scalar(QStringLiteral("SELECT count(*) FROM ListaMotivosSalida WHERE NombreMotivo = 'Venta'")).toInt(), 0);

    p.alAparecer(QStringLiteral("Salidas Múltiples"), [&p](QWidget* d) {
        // The same walk for both lists: the name of the box, a text that is the beginning of a
        // listed entry, and the question it must raise. "Feria" begins 'Feria del Norte', inserted
        // above.
        for (const auto& [lista, texto, pregunta] :
             {std::tuple{"cboMotivo", "Vent", "¿Desea agregar el nuevo motivo?"},
              std::tuple{"cboDestino", "Feria", "¿Desea agregar el nuevo destino?"}}) {
            SCOPED_TRACE(lista);
            auto* combo = d->findChild<QComboBox*>(QLatin1String(lista));
            ASSERT_NE(combo, nullptr);
            Paseo::clic(combo);
            combo->lineEdit()->selectAll();
            Paseo::escribir(QString::fromUtf8(texto));
            // "No" adds no row but leaves the text as typed, which the last check of the loop
            // confirms: the box must show "Vent", not "Venta".
            p.responder(QString::fromUtf8(pregunta), QStringLiteral("No"));
            Paseo::tecla(Qt::Key_Tab);
            EXPECT_TRUE(p.esperarRespuestas());
            EXPECT_EQ(combo->currentText(), QString::fromUtf8(texto));
        }
        Paseo::tecla(Qt::Key_Escape);
    });
    frmSalidas::Instancia(&p.principal(), {}).exec();
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM ListaMotivosSalida")).toInt(), motivos);
    // Only 'Feria del Norte' from the setup. This relies on the template having no destinations of
    // its own.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM ListaDestino")).toInt(), 1);

    auto* w = WindowManager::instancia().ventana<frmPotreros>(QStringLiteral("frmPotreros"));
    ASSERT_NE(w, nullptr);
    QListWidget* lista = w->lvwAnimales();
    ASSERT_EQ(lista->count(), 1);
    const QPoint centro = lista->visualItemRect(lista->item(0)).center();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, centro);
    p.alAparecer(QStringLiteral("menu Animal"), elegir(QStringLiteral("&Salud")));
    p.alAparecer(QStringLiteral("Salud Múltiple"), [&p](QWidget* d) {
        auto* trat = d->findChild<QComboBox*>(QStringLiteral("cboTratamientoDiagnostico"));
        ASSERT_NE(trat, nullptr);
        Paseo::clic(trat);
        Paseo::escribir(QStringLiteral("Ántrax"));
        // The third way to answer this question: "Sí" creates the event, "No" a supply as well,
        // and "Cancelar" creates nothing and leaves the typed text in the box.
        p.responder(QStringLiteral("Si desea crear un insumo, oprima NO."), QStringLiteral("Cancelar"));
        Paseo::tecla(Qt::Key_Tab);
        EXPECT_TRUE(p.esperarRespuestas());
        EXPECT_EQ(trat->currentText(), QStringLiteral("Ántrax"));
        Paseo::clic(d->findChild<QPushButton*>(QStringLiteral("cmdCancelar")));
    });
    QContextMenuEvent e(QContextMenuEvent::Mouse, centro, lista->viewport()->mapToGlobal(centro));
    QApplication::sendEvent(lista->viewport(), &e);
    ASSERT_TRUE(p.esperarRespuestas());
    // The two counts agree only when no row is named 'Ántrax', whatever number of treatments the
    // template brings. A row with a null description would make them differ too, since <> is not
    // true for null.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM ListaPreventiva")).toInt(),
              c.scalar(QStringLiteral("SELECT count(*) FROM ListaPreventiva WHERE DescripcionTratamiento <> 'Ántrax'")).toInt());
}

}  // namespace
