// Walks: the grid behaviours' tabs and the ledger option windows opened
// from the ribbon, and a heat with its service entered with keys and clicks.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/LectorFecha.h"
#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"
#include "core/ui/WindowManager.h"
#include "core/PasswordHash.h"
#include "entry/frmConfirmarPassword.h"
#include "entry/frmDatos.h"
#include "entry/frmEntradas.h"
#include "entry/frmKardexAdministracion.h"
#include "entry/frmParametrosKardex.h"
#include "entry/TextoTecleado.h"
#include "shell/frmPrincipal.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMdiSubWindow>
#include <QTabBar>

#include <utility>

namespace {

using paseo::Paseo;

// Opens a copy of the template under the given name and seeds two animals: Canela, a female with
// id 1, and Trueno, a male with id 4. Later checks count on both ids, so changing them here breaks
// the queries and cell values further down. An ASSERT that fails in here leaves only this helper;
// the calling test goes on.
void abrirFinca(Paseo& p, const QString& nombre)
{
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(nombre)));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    fincaprueba::conexion().execute(
        QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, Rep, EsPajilla, Nacimiento) VALUES"
                       " (1, 'Canela', -1, -1, -1, 0, '2020-03-01'), (4, 'Trueno', 0, -1, -1, 0, '2019-01-01')"));
}

// Finds the window now registered under the entry window's name, which may not be the one an
// earlier call gave. The outcome of the wait is dropped, so callers check the pointer for null
// before using it.
frmDatos* entradaDeDatos()
{
    frmDatos* w = nullptr;
    Paseo::esperar([&] {
        w = WindowManager::instancia().ventana<frmDatos>(frmDatos::kNombreVentana);
        return w && w->isVisible();
    });
    return w;
}

// The ledger list of the ribbon opens once a walk (the same menu is not
// met twice), so its three commands are walked apart.
// A list cell of the current row: its list opened with Alt+Down and the
// entry chosen with the arrow keys and Return.
void elegir(Paseo& p, DataGrid& g, int fila, int col, const QString& texto)
{
    // F2 puts the cell into editing and the focus must reach its combo box before anything else is
    // done, since the entries are read from the focused widget.
    Paseo::clicCelda(&g, fila, col);
    Paseo::tecla(Qt::Key_F2);
    ASSERT_TRUE(Paseo::esperar([] { return qobject_cast<QComboBox*>(Paseo::foco()) != nullptr; }));
    auto* combo = qobject_cast<QComboBox*>(Paseo::foco());
    // findText gives -1 for a name the list lacks; stopping here tells that apart from a key that
    // went astray later.
    const int i = combo->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    // Read before the list opens, as the number of Down presses is the distance from this entry to
    // the wanted one. With nothing chosen it is -1, so an entry at index 1 takes two presses; from
    // index 1 to index 3 it is also two. The loop only moves down, so the wanted entry must not
    // lie above the current one.
    const int desde = combo->currentIndex();
    // Registered before Alt+Down, because the handler has to be in place when the list appears.
    // The two indexes are captured by value and the keys are sent from inside the handler, while
    // the list is open.
    p.alAparecer(QStringLiteral("list of ") + texto, [i, desde](QWidget*) {
        for (int k = desde; k < i; ++k)
            Paseo::tecla(Qt::Key_Down);
        Paseo::tecla(Qt::Key_Return);
    });
    Paseo::tecla(Qt::Key_Down, Qt::AltModifier);
    // The choice is made in the handler, so the cell may be read only once it has run and the grid
    // has settled.
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
}

// Text typed into a cell and the cell left with Return.
void teclear(DataGrid& g, int fila, int col, const QString& texto)
{
    // Unlike the list cells, a plain cell needs no F2: the typing itself starts the edit, and
    // Return commits it.
    Paseo::clicCelda(&g, fila, col);
    Paseo::escribir(texto);
    Paseo::tecla(Qt::Key_Return);
    Paseo::asentar();
}

// Runs five ribbon commands in a row without closing anything between them. The window is looked
// up afresh on every pass, and it must show a single tab with the command's caption, a grid with
// columns and an empty notice label.
TEST(PaseoComportamientos, LasPestanasDeLosComportamientosSeAbrenDesdeLaCinta)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Comandos.fin"));
    p.principal().bAutenticadoContabilidad = true;  // the gate has walks of its own
    const std::pair<int, const char*> pestanas[] = {{902, "Calores y servicios"},
                                                    {622, "Inventario de embriones"},
                                                    {623, "Entrada de embriones"},
                                                    {624, "Salida de embriones"},
                                                    {1344, "Usuarios Kárdex"}};
    for (const auto& [id, caption] : pestanas) {
        SCOPED_TRACE(id);
        p.pulsar(id);
        ASSERT_TRUE(p.esperarRespuestas());
        frmDatos* w = entradaDeDatos();
        ASSERT_NE(w, nullptr);
        // The tab and its columns are awaited together, so that the caption and grid checks below
        // do not run on a window still being filled.
        ASSERT_TRUE(Paseo::esperar([&] { return w->tabDatos()->count() == 1 && w->grdDatos().Columns().Count() > 0; }));
        EXPECT_EQ(w->tabDatos()->tabText(0), QString::fromUtf8(caption));
        EXPECT_NE(w->oGrid, nullptr);
        EXPECT_TRUE(w->lblAviso()->text().isEmpty()) << w->lblAviso()->text().toStdString();
    }
}

// The embryo commands open an entry window of their own and make it the one
// later commands use: the weighing tab open before stays open as it was.
TEST(PaseoComportamientos, LosEmbrionesAbrenSuPropiaEntradaDeDatos)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Ventanas.fin"));
    // Counts entry windows by class and visibility, not by name: a lookup by name gives one
    // window, while here several are open at once.
    auto visibles = [] {
        QList<frmDatos*> r;
        for (QWidget* w : WindowManager::instancia().cargadas())
            if (auto* d = qobject_cast<frmDatos*>(w); d && d->isVisible())
                r << d;
        return r;
    };
    p.pulsar(1102);
    ASSERT_TRUE(p.esperarRespuestas());
    frmDatos* pesos = entradaDeDatos();
    ASSERT_NE(pesos, nullptr);
    // Kept so that the checks after each later command can prove that this window's tab did not
    // change.
    const QString pestanaPesos = pesos->tabDatos()->tabText(0);
    for (const auto& [id, caption] : {std::pair{622, "Inventario de embriones"}, std::pair{623, "Entrada de embriones"}}) {
        SCOPED_TRACE(id);
        const qsizetype antes = visibles().size();
        p.pulsar(id);
        ASSERT_TRUE(p.esperarRespuestas());
        // Each embryo command must add exactly one visible window: 1 becomes 2 on the first pass
        // and 2 becomes 3 on the second.
        ASSERT_TRUE(Paseo::esperar([&] { return visibles().size() == antes + 1; }));
        // The lookup by name must now give the new window, which shows that the name has moved on
        // from the weighing one.
        frmDatos* nueva = entradaDeDatos();
        ASSERT_NE(nueva, pesos);
        EXPECT_EQ(nueva->tabDatos()->tabText(0), QString::fromUtf8(caption));
        EXPECT_EQ(pesos->tabDatos()->count(), 1);
        EXPECT_EQ(pesos->tabDatos()->tabText(0), pestanaPesos);
    }
    // A later entry command reuses the newest window (a menu other than the
    // weighing's: a walk opens each ribbon menu once).
    frmDatos* compartida = entradaDeDatos();
    p.pulsar(902);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(entradaDeDatos(), compartida);
    // The weighing window and the two embryo windows: command 902 added none.
    EXPECT_EQ(visibles().size(), 3);
    EXPECT_EQ(pesos->tabDatos()->tabText(0), pestanaPesos);
}

// Every form a date box takes, typed into the date cell of each grid whose
// rows carry a date and the cell left with Tab: the same day, and no word
// about the date.
TEST(PaseoComportamientos, CadaRejillaLeeLaFechaComoLasCajas)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("FechasRejillas.fin"));
    p.principal().bAutenticadoContabilidad = true;
    // The lists the cells after the date open by themselves are closed.
    p.aCualquierOtra([](QWidget* w) { Paseo::cerrar(w); });
    // Seven spellings of one day, 20 August 2025: digits alone with a four or two digit year,
    // three separators, a month name, and year first.
    const char* const formas[] = {"20082025", "200825", "20/8/2025", "20-08-2025", "20.08.25", "20 ago 2025",
                                  "2025-08-20"};
    const int comandos[] = {902, 622, 623, 624, 906, 804};
    for (const int comando : comandos) {
        SCOPED_TRACE(comando);
        // Command 804 opens the exits window, which has its own class, name and grid; the others
        // share the entry window. The name chosen here also serves to close the window and to wait
        // until it is gone.
        const bool salidas = comando == 804;
        const QString nombre = salidas ? QString::fromLatin1(frmEntradas::kNombre) : frmDatos::kNombreVentana;
        p.pulsar(comando);
        DataGrid* g = nullptr;
        // The grid pointer is worked out again on every try and stays null until its window is
        // visible, so it cannot point into a window from the previous command.
        ASSERT_TRUE(Paseo::esperar([&] {
            auto& wm = WindowManager::instancia();
            if (salidas) {
                auto* w = wm.ventana<frmEntradas>(nombre);
                g = w && w->isVisible() ? &w->grdRegistro() : nullptr;
            } else {
                auto* w = wm.ventana<frmDatos>(nombre);
                g = w && w->isVisible() && w->tabDatos()->count() == 1 ? &w->grdDatos() : nullptr;
            }
            return g && g->isVisible() && g->Columns().Count() > 0;
        }));
        Paseo::asentar();
        // The date column is found by its field name, so the test does not depend on where each
        // grid places it.
        int col = 0;
        for (int c = 0; c < g->Columns().Count(); ++c)
            if (g->Columns()[c].DataField() == QLatin1String("Fecha"))
                col = c;
        for (const char* forma : formas) {
            SCOPED_TRACE(forma);
            // Cleared for every spelling, so that a message found below belongs to the one named
            // in the trace.
            p.olvidarMensajes();
            Paseo::clicCelda(g, 0, col);
            Paseo::escribir(QString::fromUtf8(forma));
            Paseo::tecla(Qt::Key_Tab);
            Paseo::asentar();
            EXPECT_TRUE(p.mensajes().isEmpty()) << p.mensajes().join(u'|').toStdString();
            // The cell's text is read back into a date before comparing, so the check holds
            // whatever format the grid displays.
            EXPECT_EQ(LectorFecha::Fecha(g->cellText(0, col)), QDate(2025, 8, 20)) << g->cellText(0, col).toStdString();
            // Tab must also have moved on: a cell that kept the cursor would not have accepted the
            // date as finished.
            EXPECT_NE(g->Col(), col);
        }
        // The row only had its date: dropped, and the window closed.
        Paseo::clicCelda(g, 0, col);
        Paseo::tecla(Qt::Key_Escape);
        Paseo::tecla(Qt::Key_Escape);
        Paseo::clicBoton(QStringLiteral("Cerrar"), WindowManager::instancia().ventana(nombre));
        // The next command may use the same window name, so the old window must be unloaded first
        // or the lookup could find it again.
        ASSERT_TRUE(Paseo::esperar([&] { return !WindowManager::instancia().estaCargada(nombre); }));
    }
    // Replaces the catch-all handler with an empty one, so its closing of windows ends with the
    // loop.
    p.aCualquierOtra({});
}

TEST(PaseoComportamientos, ParametrosKardexSeAbreYSeCancela)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Parametros.fin"));
    bool parametros = false;
    // The handler must be registered before the command is sent. The cast is what proves which
    // form came up; the flag carries that result out to the check after the wait.
    p.alAparecer(QStringLiteral("Parámetros kárdex"), [&parametros](QWidget* w) {
        parametros = qobject_cast<frmParametrosKardex*>(w) != nullptr;
        Paseo::clicBoton(QStringLiteral("Cancelar"), w);
    });
    p.pulsar(1343);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(parametros);
}

TEST(PaseoComportamientos, AdministracionKardexSeAbreComoVentanaHija)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Administracion.fin"));
    p.principal().bAutenticadoContabilidad = true;
    p.pulsar(1345);
    ASSERT_TRUE(p.esperarRespuestas());
    QWidget* admin = nullptr;
    // This window is found through the window manager and closed from the test itself, with no
    // handler waiting for it to appear.
    ASSERT_TRUE(Paseo::esperar([&] {
        admin = WindowManager::instancia().ventana(frmKardexAdministracion::kNombreVentana);
        return admin && admin->isVisible();
    }));
    Paseo::clicBoton(QStringLiteral("Cancelar"), admin);
}

// Follows one row from the first key to the database: the date fills the lists, the female and the
// sire are picked from them, the service type follows from the sire, and moving to the next row
// saves it.
TEST(PaseoComportamientos, UnServicioSeEntraConTeclasYClics)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Servicios.fin"));
    p.pulsar(902);
    ASSERT_TRUE(p.esperarRespuestas());
    frmDatos* w = entradaDeDatos();
    ASSERT_NE(w, nullptr);
    DataGrid& g = w->grdDatos();
    // A grid can be visible before it has its size; the clicks on rows 0 and 1 need room for both
    // rows.
    ASSERT_TRUE(Paseo::esperar([&] { return g.isVisible() && g.height() > 50; }));

    Paseo::clicCelda(&g, 0, 0);
    Paseo::escribir(QStringLiteral("20/02/2025"));
    Paseo::tecla(Qt::Key_Return);
    // The female's list is empty until the date has been entered. Without this wait, elegir could
    // look for Canela among no entries.
    ASSERT_TRUE(Paseo::esperar([&] { return g.Columns()[2].ValueItems().Count() > 0; }));

    elegir(p, g, 0, 2, QStringLiteral("Canela"));
    // The cell shows the name but its value is the animal's id, here 1.
    EXPECT_EQ(g.cellValue(0, 2).toInt(), 1);
    elegir(p, g, 0, 3, QStringLiteral("Trueno"));
    // Nothing is typed in column 6: its value comes from picking Trueno, seeded with EsPajilla at
    // 0.
    EXPECT_EQ(g.cellValue(0, 6).toInt(), 1);  // a live male: natural service
    Paseo::captura(QStringLiteral("calores-y-servicios"), WindowManager::marco(w));

    Paseo::clicCelda(&g, 1, 0);  // leaving the row writes it
    ASSERT_TRUE(Paseo::esperar([] {
        return fincaprueba::conexion()
                   .scalar(QStringLiteral("SELECT count(*) FROM CaloresServicios WHERE IDAnimal = 1 AND IDToro = 4"))
                   .toInt()
               == 1;
    }));
    Paseo::clicBoton(QStringLiteral("Cerrar"), w);
}

// On a farm made with "Crear Granja": "Can" typed in the female's cell is
// completed by her list to "Canela"; Tab takes it as the pick it is, as
// Return does, and the sire's name typed next lands in the sire's cell.
TEST(PaseoComportamientos, UnNombreCompletadoPorLaListaSeTomaConTab)
{
    Paseo p;
    // The farm is created here instead of copied from the template, so abrirFinca is not used and
    // the same two animals are inserted below.
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("Completado.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    fincaprueba::conexion().execute(
        QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, Rep, EsPajilla, Nacimiento) VALUES"
                       " (1, 'Canela', -1, -1, -1, 0, '2020-03-01'), (4, 'Trueno', 0, -1, -1, 0, '2019-01-01')"));
    p.pulsar(902);
    ASSERT_TRUE(p.esperarRespuestas());
    frmDatos* w = entradaDeDatos();
    ASSERT_NE(w, nullptr);
    DataGrid& g = w->grdDatos();
    ASSERT_TRUE(Paseo::esperar([&] { return g.isVisible() && g.height() > 50; }));
    Paseo::clicCelda(&g, 0, 0);
    Paseo::escribir(QStringLiteral("20082025"));
    Paseo::tecla(Qt::Key_Return);
    ASSERT_TRUE(Paseo::esperar([&] { return g.Columns()[2].ValueItems().Count() > 0; }));

    Paseo::clicCelda(&g, 0, 2);
    Paseo::escribir(QStringLiteral("Can"));
    // Typing alone has opened the cell's combo box. Its text is checked before Tab, to separate
    // the completion of the name from its acceptance.
    auto* lista = qobject_cast<QComboBox*>(Paseo::foco());
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->currentText(), QStringLiteral("Canela"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::asentar();
    EXPECT_EQ(g.cellValue(0, 2).toInt(), 1);
    // Tab moves from column 2 to column 3, which is why the sire's name is typed next without a
    // click.
    EXPECT_EQ(g.Col(), 3);
    Paseo::escribir(QStringLiteral("Tru"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::asentar();
    EXPECT_EQ(g.cellValue(0, 3).toInt(), 4);
    EXPECT_EQ(g.cellValue(0, 6).toInt(), 1);  // a live male: natural service
    EXPECT_TRUE(p.mensajes().isEmpty()) << p.mensajes().join(u'|').toStdString();

    Paseo::clicCelda(&g, 1, 0);  // leaving the row writes it
    ASSERT_TRUE(Paseo::esperar([] {
        return fincaprueba::conexion()
                   .scalar(QStringLiteral("SELECT count(*) FROM CaloresServicios WHERE IDAnimal = 1 AND IDToro = 4"))
                   .toInt()
               == 1;
    }));
    Paseo::clicBoton(QStringLiteral("Cerrar"), w);
}

// A name of the list typed whole, as the list spells it, is taken by Tab as
// by Return; a name the list does not hold is refused by both keys: the
// sire of "Calores y servicios", the female of "Palpaciones".
TEST(PaseoComportamientos, UnNombreTecleadoEnteroSeTomaConTabComoConReturn)
{
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("Tecleado entero.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    fincaprueba::conexion().execute(
        QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, Rep, EsPajilla, Nacimiento) VALUES"
                       " (1, 'Canela', -1, -1, -1, 0, '2020-03-01'), (2, 'Lucera', -1, -1, -1, 0, '2020-05-01'),"
                       " (4, 'Trueno', 0, -1, -1, 0, '2019-01-01'), (5, 'Bravo', 0, -1, -1, 0, '2019-02-01')"));
    // One entry per window: the command, the field under test, two names with their ids, and a
    // name no seeded animal has. Entry i of the names goes with key i below, so Trueno is entered
    // with Tab and Bravo with Return. The names differ so that the second key has to change the
    // cell from 4 to 5 and cannot pass on the value left by the first.
    const struct {
        int comando;
        const char* campo;
        const char* nombres[2];
        int ids[2];
        const char* ajeno;
    } ventanas[] = {{902, "IDToro", {"Trueno", "Bravo"}, {4, 5}, "Truenos"},
                    {903, "IDAnimal", {"Lucera", "Canela"}, {2, 1}, "Luceras"}};
    const int teclas[] = {Qt::Key_Tab, Qt::Key_Return};
    for (const auto& v : ventanas) {
        SCOPED_TRACE(v.comando);
        p.pulsar(v.comando);
        ASSERT_TRUE(p.esperarRespuestas());
        frmDatos* w = entradaDeDatos();
        ASSERT_NE(w, nullptr);
        DataGrid& g = w->grdDatos();
        ASSERT_TRUE(Paseo::esperar([&] { return g.isVisible() && g.height() > 50; }));
        int col = -1;
        for (int c = 0; c < g.Columns().Count(); ++c)
            if (g.Columns()[c].DataField() == QLatin1String(v.campo))
                col = c;
        // Rejects both -1, when the field was not found, and 0, the column where the date is
        // typed.
        ASSERT_GT(col, 0);
        Paseo::clicCelda(&g, 0, 0);
        Paseo::escribir(QStringLiteral("20082025"));
        Paseo::tecla(Qt::Key_Return);
        ASSERT_TRUE(Paseo::esperar([&] { return g.Columns()[col].ValueItems().Count() > 0; }));
        // Each name typed over what the cell holds: its box opened with F2,
        // its text selected.
        const auto teclear = [&](const QString& texto, int tecla) {
            // Visiting the date cell first makes the next click enter the tested cell anew,
            // whatever state the previous name left it in.
            Paseo::clicCelda(&g, 0, 0);
            Paseo::clicCelda(&g, 0, col);
            Paseo::tecla(Qt::Key_F2);
            ASSERT_TRUE(Paseo::esperar([] { return qobject_cast<QComboBox*>(Paseo::foco()) != nullptr; }));
            Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
            Paseo::escribir(texto);
            // The box must hold exactly what was typed: if completion had altered Truenos, the
            // refusal below would test another name.
            ASSERT_EQ(qobject_cast<QComboBox*>(Paseo::foco())->currentText(), texto);
            Paseo::tecla(tecla);
            Paseo::asentar();
        };
        int tenido = 0;
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(teclas[i] == Qt::Key_Tab ? "Tab" : "Return");
            p.olvidarMensajes();
            teclear(QString::fromUtf8(v.nombres[i]), teclas[i]);
            EXPECT_EQ(g.cellValue(0, col).toInt(), v.ids[i]);
            EXPECT_TRUE(p.mensajes().isEmpty()) << p.mensajes().join(u'|').toStdString();
            // Ends an edit that is still open, so that the value read next is the one the cell
            // keeps.
            if (g.EditActive())
                Paseo::tecla(Qt::Key_Escape);
            // The id a refused name must leave in place: after the second name it is 5 for the
            // sires and 1 for the females.
            tenido = g.cellValue(0, col).toInt();
        }
        for (const int tecla : teclas) {
            SCOPED_TRACE(tecla == Qt::Key_Tab ? "Tab" : "Return");
            p.olvidarMensajes();
            // The expected refusal is announced before the keys are sent, and the wait after them
            // makes sure it did appear.
            p.responder(TextoTecleado::kDebeSeleccionar);
            teclear(QString::fromUtf8(v.ajeno), tecla);
            ASSERT_TRUE(p.esperarRespuestas());
            Paseo::asentar();
            // Abandons the refused text; the cell must then hold the earlier id again.
            Paseo::tecla(Qt::Key_Escape);
            Paseo::asentar();
            EXPECT_EQ(g.cellValue(0, col).toInt(), tenido);
        }
        // The row dropped, the window closed.
        Paseo::tecla(Qt::Key_Escape);
        Paseo::tecla(Qt::Key_Escape);
        Paseo::asentar();
        Paseo::clicBoton(QStringLiteral("Cerrar"), w);
        // Both passes use the same window name, so the second command waits until this window is
        // unloaded.
        ASSERT_TRUE(Paseo::esperar([&] { return !WindowManager::instancia().estaCargada(frmDatos::kNombreVentana); }));
    }
}

TEST(PaseoComportamientos, LaContrasenaDeUnUsuarioSeDefineDesdeSuFila)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Usuarios.fin"));
    p.principal().bAutenticadoContabilidad = true;
    fincaprueba::conexion().execute(QStringLiteral("INSERT INTO Usuario (Usuario, Nombre) VALUES ('ana', 'Ana Pérez')"));
    p.pulsar(1344);
    ASSERT_TRUE(p.esperarRespuestas());
    frmDatos* w = entradaDeDatos();
    ASSERT_NE(w, nullptr);
    DataGrid& g = w->grdDatos();
    // The one row is the user inserted above; the click on row 0 further down relies on it being
    // ana.
    ASSERT_TRUE(Paseo::esperar([&] { return g.isVisible() && g.ApproxCount() == 1; }));

    QString usuario;
    // Fills in the password window when it appears: Tab goes from the password box to the
    // confirmation, and both get the same text. The user name is copied out because the window may
    // be gone by the time it is checked.
    p.alAparecer(QStringLiteral("Confirmar contraseña"), [&usuario](QWidget* d) {
        auto* ventana = qobject_cast<frmConfirmarPassword*>(d);
        ASSERT_NE(ventana, nullptr);
        usuario = ventana->lblUsuario->text();
        Paseo::clic(ventana->txtContrasena);
        Paseo::escribir(QStringLiteral("Clave-9"));
        Paseo::tecla(Qt::Key_Tab);
        Paseo::escribir(QStringLiteral("Clave-9"));
        Paseo::clic(ventana->cmdAceptar);
    });
    p.responder(QStringLiteral("Contraseña asignada satisfactoriamente para el usuario ana"));
    // Clicking the cell in column 3 is enough to open the password window, so both the handler and
    // the expected message are set up before it.
    Paseo::clicCelda(&g, 0, 3);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(usuario, QStringLiteral("ana"));
    const QString guardada =
        fincaprueba::conexion().scalar(QStringLiteral("SELECT Password FROM Usuario WHERE Usuario = 'ana'")).toString();
    // The stored value is checked with the hash routine and not compared as text with the password
    // typed.
    EXPECT_TRUE(PasswordHash::Verificar(QStringLiteral("Clave-9"), guardada));
    Paseo::clicBoton(QStringLiteral("Cerrar"), w);
}

TEST(PaseoComportamientos, UnEmbrionSeCuentaConTeclasYClics)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Embriones.fin"));
    fincaprueba::conexion().execute(QStringLiteral("INSERT INTO Proveedores (Nombre) VALUES ('Genética Sur')"));
    p.pulsar(622);
    ASSERT_TRUE(p.esperarRespuestas());
    frmDatos* w = entradaDeDatos();
    ASSERT_NE(w, nullptr);
    DataGrid& g = w->grdDatos();
    ASSERT_TRUE(Paseo::esperar([&] { return g.isVisible() && g.height() > 50; }));

    // Despite its name this holds yesterday's date, written day first as the grid's date cell
    // takes it.
    const QString hoy = QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));
    teclear(g, 0, 0, hoy);
    teclear(g, 0, 1, QStringLiteral("E-100"));
    elegir(p, g, 0, 2, QStringLiteral("Trueno"));
    elegir(p, g, 0, 3, QStringLiteral("Canela"));
    elegir(p, g, 0, 4, QStringLiteral("Genética Sur"));
    teclear(g, 0, 5, QStringLiteral("650"));
    Paseo::clicCelda(&g, 1, 0);  // leaving the row writes it
    // One grid row ends up in two tables: the name E-100 in Embrion and the value 650 in
    // EmbrionKardexInventario. The join gives 1 only when both were written and linked by
    // IDEmbrion.
    ASSERT_TRUE(Paseo::esperar([] {
        return fincaprueba::conexion()
                   .scalar(QStringLiteral("SELECT count(*) FROM EmbrionKardexInventario k JOIN Embrion e"
                                          " ON e.IDEmbrion = k.IDEmbrion WHERE e.Nombre = 'E-100' AND k.Valor = 650"))
                   .toInt()
               == 1;
    }));
    Paseo::captura(QStringLiteral("inventario-de-embriones"), WindowManager::marco(w));
    // The braced identifier and the two timestamps were never typed, so they must have been filled
    // in when the row was saved. The count of 1 also relies on the table having had no such row
    // before.
    EXPECT_EQ(fincaprueba::conexion()
                  .scalar(QStringLiteral("SELECT count(*) FROM EmbrionKardexInventario WHERE GuidEmbrionKardexInventario LIKE '{%}'"
                                         " AND Creado IS NOT NULL AND Modificado IS NOT NULL"))
                  .toInt(),
              1);
    Paseo::clicBoton(QStringLiteral("Cerrar"), w);
    // The same command follows, and its lookup by name must not find the window being closed.
    ASSERT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(frmDatos::kNombreVentana); }));

    // Opened again from the ribbon, the tab shows the count typed.
    p.pulsar(622);
    ASSERT_TRUE(p.esperarRespuestas());
    w = entradaDeDatos();
    ASSERT_NE(w, nullptr);
    // A new reference is needed because g belongs to the window just closed and must not be used
    // from here on.
    DataGrid& otra = w->grdDatos();
    ASSERT_TRUE(Paseo::esperar([&] { return otra.isVisible() && otra.ApproxCount() == 1; }));
    EXPECT_EQ(otra.cellText(0, 1), QStringLiteral("E-100"));
    EXPECT_EQ(otra.cellValue(0, 5).toDouble(), 650);
    Paseo::clicBoton(QStringLiteral("Cerrar"), w);
}

}  // namespace
