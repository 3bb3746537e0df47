// Walk: animals of the open farm dragged from the paddock workspace onto a
// paddock of another farm file in the transfer window; refusals with their
// boxes and beeps, a name clash answered in its dialog, the undo from the
// list's menu, and "Finalizar".

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "animals/frmTransferenciaNombres.h"
#include "core/ControlErrores.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/ui/WindowManager.h"
#include "paddocks/frmPotreros.h"
#include "paddocks/frmTransferencia.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QCheckBox>
#include "core/ui/CajaFecha.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

using paseo::Paseo;

// Sur.fin: five ewes in "General" since a month ago; Oveja 02 entered
// today, Oveja 04 has an exit recorded for tomorrow.
QString sembrarOrigen()
{
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Sur.fin"));
    auto c = fincaprueba::abrir(ruta);
    // The machine's date serves as "today" for all the rows, so the two refusals hold on whatever
    // day the walk runs.
    const QDate hoy = QDate::currentDate();
    for (int a = 1; a <= 5; ++a) {
        // The number is padded to two digits, giving "Oveja 01" to "Oveja 05"; the name order is
        // then the same as the order of the ids, which the later row positions count on.
        c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, Nacimiento) VALUES (?, ?, -1, -1, ?)"),
                   {a, QStringLiteral("Oveja %1").arg(a, 2, 10, QLatin1Char('0')), hoy.addYears(-2)});
        // Animal 2 enters paddock 1 today and so cannot leave it today; the other four have been
        // there for 30 days.
        c->execute(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (1, ?, ?)"),
                   {a, a == 2 ? hoy : hoy.addDays(-30)});
    }
    // The exit is written both as a row of its own and, below, as a date on the animal. Being a
    // day ahead, it leaves Oveja 04 listed as present but later than the transfer's date.
    c->execute(QStringLiteral("INSERT INTO SalidaAnimales (IDAnimal, Fecha, IDMotivoSalida) VALUES (4, ?, 1)"), {hoy.addDays(1)});
    c->execute(QStringLiteral("UPDATE Animales SET FechaDeSalida = ? WHERE IDAnimal = 4"), {hoy.addDays(1)});
    return ruta;
}

// Norte.fin: a paddock under the root, a group, and its own "Oveja 05".
QString sembrarDestino()
{
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Norte.fin"));
    auto c = fincaprueba::abrir(ruta);
    // Paddock 0 is made the active root without a parent, so that "Norte Alto", whose parent is 0,
    // hangs under it in the window's tree.
    c->execute(QStringLiteral("UPDATE Potreros SET Activo = -1, IDPotreroPadre = NULL WHERE IDPotrero = 0"));
    c->execute(QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre, IDPotreroPadre, Activo) VALUES (3, 'Norte Alto', 0, -1)"));
    c->execute(QStringLiteral("INSERT INTO ListaGrupo (IDGrupo, Descripcion) VALUES (12, 'Lecheras')"));
    // The id 5000 is far from the 5 that the other farm gives its own Oveja 05, so the two clash
    // by name and not by id.
    c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES (5000, 'Oveja 05', -1, -1)"));
    return ruta;
}

// Searches all levels for the exact text and gives the first hit, or nullptr when there is none;
// the caller has to check before using the node.
QTreeWidgetItem* nodo(QTreeWidget* arbol, const QString& texto)
{
    const auto hallados = arbol->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
    return hallados.isEmpty() ? nullptr : hallados.first();
}

// Needs a node that exists. It is scrolled into view first, since the rectangle of a row outside
// the viewport gives a point that no click can reach.
void clicEnNodo(QTreeWidget* arbol, QTreeWidgetItem* n)
{
    arbol->scrollToItem(n);
    QTest::mouseClick(arbol->viewport(), Qt::LeftButton, {}, arbol->visualItemRect(n).center());
    Paseo::asentar();
}

// A synthetic click brings no context menu event with it, so that event is sent by hand after the
// press, with the point both in the viewport's and in the screen's coordinates.
void clicDerecho(QAbstractItemView* vista, const QPoint& en)
{
    QTest::mouseClick(vista->viewport(), Qt::RightButton, {}, en);
    QContextMenuEvent e(QContextMenuEvent::Mouse, en, vista->viewport()->mapToGlobal(en));
    QApplication::sendEvent(vista->viewport(), &e);
}

// Gives the callback that clicks one entry of the menu that came up. QAction::text keeps the
// mnemonic's "&", so callers have to write it too, as in "Activar &Transferencia Animal".
std::function<void(QWidget*)> elegir(const QString& texto)
{
    return [texto](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (a->text() == texto) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                return;
            }
        ADD_FAILURE() << "no entry " << texto.toStdString();
    };
}

// The captions in row order, so a comparison checks the order of the list as well as its content.
QStringList textos(QListWidget* lista)
{
    QStringList t;
    for (int i = 0; i < lista->count(); ++i)
        t << lista->item(i)->text();
    return t;
}

// The workspace's selection pulled and dropped on `destino` of `arbol`.
void arrastrar(frmPotreros* w, QTreeWidget* arbol, QTreeWidgetItem* destino)
{
    QListWidget* lista = w->lvwAnimales();
    // Starts on a row that is already selected, so that the press does not reduce a selection of
    // several to one. At least one row has to be selected, since constLast needs an element.
    const QPoint origen = lista->visualItemRect(lista->selectedItems().constLast()).center();
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        // The farmer presses on the selection and pulls: the drag takes the keys.
        QTest::mousePress(lista->viewport(), Qt::LeftButton, {}, origen);
        // Two steps, because a view starts a drag once the pointer has gone past a distance, 10
        // pixels by default in Qt: the move to 4 stays below it and the move to 30 passes it. The
        // events hold the left button as pressed, without which they would be plain hovering.
        for (const QPoint paso : {QPoint(4, 0), QPoint(30, 0)}) {
            QMouseEvent tiron(QEvent::MouseMove, origen + paso, lista->viewport()->mapToGlobal(origen + paso), Qt::NoButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(lista->viewport(), &tiron);
        }
        QTest::mouseRelease(lista->viewport(), Qt::LeftButton, {}, origen + QPoint(30, 0));
    } else {
        // A real display runs its own drag loop, which waits for a real
        // hand: the keys go to the list as the drag's start puts them.
        w->m_colItems.clear();
        // Puts in each selected row's key, in list order, after the clearing above has removed
        // those of an earlier drag.
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->isSelected())
                w->m_colItems << lista->item(i)->data(Qt::UserRole).toString();
    }
    // The pointer's path over the tree, as the platform delivers it.
    std::unique_ptr<QMimeData> datos(w->datosArrastre());
    const QPoint en = arbol->visualItemRect(destino).center();
    // The sequence is enter, move, drop, all at the centre of the target's row, which therefore
    // has to be in view. The events hold a bare pointer to the data, so the unique_ptr must live
    // until the last one has been handled.
    QDragMoveEvent entra(en, Qt::MoveAction, datos.get(), Qt::LeftButton, Qt::NoModifier, QEvent::DragEnter);
    QApplication::sendEvent(arbol->viewport(), &entra);
    QDragMoveEvent sobre(en, Qt::MoveAction, datos.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(arbol->viewport(), &sobre);
    // Events sent directly reach the tree even after a refused move, whereas a real drop follows
    // an accepted one; the acceptance is therefore checked here before the drop is sent.
    EXPECT_TRUE(sobre.isAccepted());
    QDropEvent suelta(en, Qt::MoveAction, datos.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(arbol->viewport(), &suelta);
}

// One long walk in which each stage builds on the last: five animals dropped on a paddock, one
// transfer undone, the same animal dropped on a group, the window closed and the destination
// opened. The counts at each stage depend on those before it.
TEST(PaseoTransferencia, CincoSoltadosDosRechazadosNombreNuevoDeshacerYUnGrupo)
{
    Paseo p;
    const QString rutaDestino = sembrarDestino();
    const QString rutaOrigen = sembrarOrigen();
    int pitidos = 0;
    // Pitido gives a reference to the function the window beeps with, shared by the whole program,
    // so it can be swapped for a counter.
    frmTransferencia::Pitido() = [&] { ++pitidos; };
    // Puts the real beep back on every way out, a failed ASSERT included. Without it the shared
    // function would keep a reference to this test's local counter.
    struct Restaurar {
        ~Restaurar() { frmTransferencia::Pitido() = [] { QApplication::beep(); }; }
    } restaurar;

    ASSERT_TRUE(p.principal().AbrirArchivo(rutaOrigen));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    auto* w = WindowManager::instancia().ventana<frmPotreros>(QStringLiteral("frmPotreros"));
    ASSERT_NE(w, nullptr);
    clicEnNodo(w->tvwGalpones(), nodo(w->tvwGalpones(), QStringLiteral("General")));
    QListWidget* lista = w->lvwAnimales();
    // Five, since an exit dated tomorrow does not yet take Oveja 04 out of the paddock.
    ASSERT_EQ(lista->count(), 5);

    // "Activar Transferencia Animal", then the destination file typed in the dialog.
    p.alAparecer(QStringLiteral("menu Animal"), elegir(QStringLiteral("Activar &Transferencia Animal")));
    // The dialog is waited for under a description of it; the full path is typed and confirmed as
    // a user would do, so the real file dialog takes part.
    p.alAparecer(QStringLiteral("open dialog for Norte.fin"), [&](QWidget*) {
        Paseo::escribir(rutaDestino);
        Paseo::tecla(Qt::Key_Return);
    });
    clicDerecho(lista, lista->visualItemRect(lista->item(0)).center());
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([] { return frmTransferencia::Abierta() != nullptr; }));
    frmTransferencia* t = frmTransferencia::Abierta();
    EXPECT_EQ(t->lblTitulo2()->text(), QStringLiteral("Destino: Norte"));
    // The bold date marks the workspace as being in transfer mode; it is checked again after
    // closing, when it has to be normal.
    EXPECT_TRUE(w->dtFecha()->font().bold());
    QTreeWidgetItem* alto = nodo(t->tvwGalpones(), QStringLiteral("Norte Alto"));
    ASSERT_NE(alto, nullptr);
    EXPECT_EQ(alto->parent()->text(0), QStringLiteral("Todos los potreros"));
    // The key is a "k" and the id in three digits: paddock 3 gives "k003", as group 12 gives
    // "k012" further down.
    EXPECT_EQ(alto->data(0, Qt::UserRole).toString(), QStringLiteral("k003"));

    // The movement permit, typed.
    QTest::mouseClick(t->txtGuiaMovilizacion(), Qt::LeftButton);
    Paseo::escribir(QStringLiteral("G-123"));

    // All five: a click and four shift-arrows.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->item(0)).center());
    // The click sets the anchor on the first row and each shift-arrow adds one more: 1 + 4 = 5.
    for (int i = 0; i < 4; ++i)
        Paseo::tecla(Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(lista->selectedItems().size(), 5);

    // The boxes are queued in list order: Oveja 02 entered today, Oveja 04 leaves tomorrow, and
    // the name clash of Oveja 05 comes after them.
    p.responder(QStringLiteral("No se permite entrar y sacar un animal el mísmo día"));
    p.responder(QStringLiteral("de salida superior a la fecha de traslado actual"));
    // Norte has its own Oveja 05: not the same animal, another name (marked
    // as a renamed copy there).
    p.alAparecer(QStringLiteral("name clash dialog"), [](QWidget* v) {
        auto* dialogo = qobject_cast<frmTransferenciaNombres*>(v);
        ASSERT_NE(dialogo, nullptr);
        EXPECT_TRUE(dialogo->Label()->text().contains(QStringLiteral("Oveja 05")));
        dialogo->chkMismoAnimal()->setFocus();
        // The box starts ticked, so the space bar clears it; the check that follows makes sure of
        // that before a new name is given.
        Paseo::tecla(Qt::Key_Space);
        ASSERT_FALSE(dialogo->MismoAnimal());
        dialogo->txtNombreAnimalDestino()->setFocus();
        Paseo::escribir(QStringLiteral("Oveja 05 Sur"));
        Paseo::captura(QStringLiteral("transferencia-nombres"), dialogo);
        Paseo::clicBoton(QStringLiteral("Aceptar"), dialogo);
    });
    // The closing box carries the program's title, no icon.
    p.alAparecer(QStringLiteral("Transferencia terminada"), [](QWidget* v) {
        // Handled by a callback because the title and the icon are checked too, which a plain
        // answer by text would not do. The callback must then close the box itself.
        auto* caja = qobject_cast<QMessageBox*>(v);
        ASSERT_NE(caja, nullptr);
        EXPECT_EQ(caja->text(), QStringLiteral("Transferencia terminada"));
        EXPECT_EQ(caja->windowTitle(), QStringLiteral("Veskarol"));
        EXPECT_EQ(caja->icon(), QMessageBox::NoIcon);
        Paseo::clicBoton(QStringLiteral("Aceptar"), caja);
    });
    arrastrar(w, t->tvwGalpones(), alto);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();

    // The bar counts the refused animals as well: 3 transferred and 2 turned down make 5.
    EXPECT_EQ(t->ProgressBar1()->value(), 5);
    EXPECT_EQ(t->ProgressBar1()->maximum(), 5);
    EXPECT_EQ(pitidos, 1);
    EXPECT_EQ(t->lblTotales()->text(), QStringLiteral("Total animales transferidos: 3 - Potreros: 3 - Grupos: 0"));
    // In the order of transfer, which here is that of the workspace's list. The "@@" is put before
    // the typed name by the program, not by the walk.
    EXPECT_EQ(textos(t->lvwAnimales()), (QStringList{QStringLiteral("Oveja 01"), QStringLiteral("Oveja 03"), QStringLiteral("@@Oveja 05 Sur")}));
    EXPECT_EQ(lista->count(), 2) << "the refused two stay in the workspace";
    // A connection of the walk's own to the destination, beside the transfer window's, so the
    // checks read what really reached the file. It stays in use until the reset before that farm
    // is opened.
    auto destino = fincaprueba::abrir(rutaDestino);
    // The inner query sorts by name, and "@" comes before "O", so the renamed ewe is first here
    // though last in the window's list. The condition on FechaSalida keeps to stays that are still
    // open.
    EXPECT_EQ(destino->scalar(QStringLiteral("SELECT group_concat(Nombre, ',') FROM (SELECT a.Nombre FROM Animales a JOIN Pastoreo p "
                                             "ON p.IDAnimal = a.IDAnimal WHERE p.IDPotrero = 3 AND p.FechaSalida IS NULL ORDER BY a.Nombre)"))
                  .toString(),
              QStringLiteral("@@Oveja 05 Sur,Oveja 01,Oveja 03"));
    EXPECT_EQ(destino->scalar(QStringLiteral("SELECT COUNT(*) FROM Grupos")).toInt(), 0) << "a paddock drop joins no group";
    auto& origen = fincaprueba::conexion();
    // The permit typed in the transfer window ends up on the exit row of the farm of origin; Oveja
    // 03 is one of the three that left.
    EXPECT_EQ(origen.scalar(QStringLiteral("SELECT GuiaMovilizacion FROM SalidaAnimales WHERE IDAnimal = 3")).toString(),
              QStringLiteral("G-123"));
    Paseo::captura(QStringLiteral("transferencia-tras-soltar"), &p.principal());

    // The root lists every paddock's transfers; "Oveja 01" undone from the menu.
    clicEnNodo(t->tvwGalpones(), nodo(t->tvwGalpones(), QStringLiteral("Todos los potreros")));
    // All three were dropped on "Norte Alto", and the root gathers what lies under it.
    ASSERT_EQ(t->lvwAnimales()->count(), 3);
    QListWidget* transferidos = t->lvwAnimales();
    QTest::mouseClick(transferidos->viewport(), Qt::LeftButton, {}, transferidos->visualItemRect(transferidos->item(0)).center());
    p.alAparecer(QStringLiteral("menu Transferencia"), elegir(QStringLiteral("Deshacer transferencia")));
    clicDerecho(transferidos, transferidos->visualItemRect(transferidos->item(0)).center());
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(textos(transferidos), (QStringList{QStringLiteral("Oveja 03"), QStringLiteral("@@Oveja 05 Sur")}));
    EXPECT_EQ(t->lblTotales()->text(), QStringLiteral("Total animales transferidos: 3 - Potreros: 3 - Grupos: 0"))
        << "the totals wait for the next drop";
    // Undoing restores the animal at its origin under the same name and as present, -1 being the
    // value it was seeded with.
    EXPECT_EQ(origen.scalar(QStringLiteral("SELECT Nombre || '/' || Presente FROM Animales WHERE IDAnimal = 1")).toString(),
              QStringLiteral("Oveja 01/-1"));
    // A query without rows gives an invalid QVariant, so this means that the copy was removed from
    // the destination and not just marked.
    EXPECT_FALSE(destino->scalar(QStringLiteral("SELECT 1 FROM Animales WHERE Nombre = 'Oveja 01'")).isValid());

    // Oveja 01 again, now onto a group: the tree switched by its check box;
    // empty space below the groups takes no drop.
    t->chkGrupoPotrero()->setFocus();
    Paseo::tecla(Qt::Key_Space);
    ASSERT_TRUE(t->tvwGrupos()->isVisible());
    // The group tree starts without a list of its own: the two transfers still standing were made
    // to a paddock.
    EXPECT_EQ(t->lvwAnimales()->count(), 0);
    QTreeWidgetItem* lecheras = nodo(t->tvwGrupos(), QStringLiteral("Lecheras"));
    ASSERT_NE(lecheras, nullptr);
    EXPECT_EQ(lecheras->data(0, Qt::UserRole).toString(), QStringLiteral("k012"));
    {
        std::unique_ptr<QMimeData> datos(w->datosArrastre());
        // Dragged over the totals line, away from the trees: the window takes the focus.
        lista->setFocus();
        // Makes sure the focus begins in the workspace, so that finding it on the transfer window
        // afterwards is the effect of the drag event.
        ASSERT_TRUE(lista->hasFocus());
        QDragEnterEvent encima(QPoint(5, 5), Qt::MoveAction, datos.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(t->lblTotales(), &encima);
        EXPECT_TRUE(t->hasFocus());
        EXPECT_FALSE(encima.isAccepted());
        // Close to the lower edge, under the single seeded group, where the tree has no row to
        // receive the animal.
        const QPoint vacio(10, t->tvwGrupos()->viewport()->height() - 5);
        QDragMoveEvent fuera(vacio, Qt::MoveAction, datos.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(t->tvwGrupos()->viewport(), &fuera);
        EXPECT_FALSE(fuera.isAccepted());
    }
    // The undo has brought the animal back to the workspace's list; exactly one row also rules out
    // a duplicate from the restoring.
    const auto una = lista->findItems(QStringLiteral("Oveja 01"), Qt::MatchExactly);
    ASSERT_EQ(una.size(), 1);
    // A plain click replaces the earlier selection, so the drag that follows carries this animal
    // alone.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(una.front()).center());
    p.responder(QStringLiteral("Transferencia terminada"));
    arrastrar(w, t->tvwGrupos(), lecheras);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    // Worked out anew at this drop: Oveja 03 and the renamed ewe count for the paddocks, Oveja 01
    // for the groups, 2 + 1 = 3.
    EXPECT_EQ(t->lblTotales()->text(), QStringLiteral("Total animales transferidos: 3 - Potreros: 2 - Grupos: 1"));
    EXPECT_EQ(textos(t->lvwAnimales()), QStringList{QStringLiteral("Oveja 01")});
    // The joins need a row in both tables, so the "12/1" shows group and paddock at once, and that
    // the animal is not left without a stay.
    EXPECT_EQ(destino->scalar(QStringLiteral("SELECT g.IDGrupo || '/' || p.IDPotrero FROM Animales a JOIN Grupos g ON g.IDAnimal = a.IDAnimal "
                                             "JOIN Pastoreo p ON p.IDAnimal = a.IDAnimal WHERE a.Nombre = 'Oveja 01'"))
                  .toString(),
              QStringLiteral("12/1")) << "a group drop enters paddock 1";

    // "Finalizar": the workspace's date back to normal.
    Paseo::clic(t->cmdCerrar());
    ASSERT_TRUE(Paseo::esperar([] { return frmTransferencia::Abierta() == nullptr; }));
    EXPECT_FALSE(w->dtFecha()->font().bold());

    // The farm just written into opens in the program, in place of the one
    // open, with only the closing's question to answer.
    destino.reset();
    // Clears the messages gathered so far; the count of 1 at the end then covers just this
    // opening.
    p.olvidarMensajes();
    p.responder(QStringLiteral("Está seguro de que desea cerrar la finca actual"));
    ASSERT_TRUE(p.principal().AbrirArchivo(rutaDestino));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    // The paths are compared in canonical form because the same file can be spelt in two ways, for
    // instance through a linked temporary folder.
    EXPECT_EQ(QFileInfo(FarmHandles::farmConnection()->path()).canonicalFilePath(),
              QFileInfo(rutaDestino).canonicalFilePath());
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM Animales WHERE Nombre IN ('Oveja 01', "
                                                            "'Oveja 03', '@@Oveja 05 Sur')")).toInt(),
              3);
    EXPECT_EQ(p.mensajes().size(), 1) << p.mensajes().join(u'|').toStdString();
}

}  // namespace

namespace {

// A file that is no farm: said in a box, and no window stays open.
TEST(PaseoTransferencia, UnArchivoQueNoAbreNoDejaVentana)
{
    // Goes through the menu and the file dialog as the main walk does, but with a file whose
    // content cannot be read as a farm.
    Paseo p;
    const QString rutaOrigen = sembrarOrigen();
    const QString malo = QFileInfo(rutaOrigen).absoluteDir().filePath(QStringLiteral("Malo.fin"));
    {
        // The inner block closes the file before the program gets to open it, so the text is
        // surely written out by then.
        QFile f(malo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no es una finca");
    }
    ASSERT_TRUE(p.principal().AbrirArchivo(rutaOrigen));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    auto* w = WindowManager::instancia().ventana<frmPotreros>(QStringLiteral("frmPotreros"));
    ASSERT_NE(w, nullptr);
    QListWidget* lista = w->lvwAnimales();
    // The right click further down takes item 0, so the list must have a row.
    ASSERT_GT(lista->count(), 0);

    p.alAparecer(QStringLiteral("menu Animal"), elegir(QStringLiteral("Activar &Transferencia Animal")));
    p.alAparecer(QStringLiteral("open dialog for Malo.fin"), [&](QWidget*) {
        Paseo::escribir(malo);
        Paseo::tecla(Qt::Key_Return);
    });
    // The file's failure goes to the central handler: a retry opens it
    // again, leaving opens no window and says nothing more.
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Reintentar"));
    // The answers are used in turn: the first failure is retried and the second is left.
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Anular"));
    clicDerecho(lista, lista->visualItemRect(lista->item(0)).center());
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(frmTransferencia::Abierta(), nullptr);
    // Two rows, one for the first attempt and one for the retry, both logged under the window's
    // load.
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT count(*) FROM RegistroErrores WHERE Objeto = "
                                                            "'frmTransferencia' AND Procedimiento = 'Form_Load'"))
                  .toInt(),
              2);
    // The workspace must not be left in transfer mode when no transfer window came to be.
    EXPECT_FALSE(w->dtFecha()->font().bold());
}

// The file dialog takes a typed name of a farm that is not there; the
// transfer window's opening says it failed, and no file is made.
TEST(PaseoTransferencia, UnNombreQueNoExisteSeAceptaYLaAperturaLoDice)
{
    Paseo p;
    const QString rutaOrigen = sembrarOrigen();
    // A path in the folder of the copied farm, so that the name is what is missing and not the
    // folder; the blank and the accent have to come through the dialog intact.
    const QString falta = QFileInfo(rutaOrigen).absoluteDir().filePath(QStringLiteral("No está.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(rutaOrigen));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    auto* w = WindowManager::instancia().ventana<frmPotreros>(QStringLiteral("frmPotreros"));
    ASSERT_NE(w, nullptr);
    QListWidget* lista = w->lvwAnimales();
    ASSERT_GT(lista->count(), 0);

    p.alAparecer(QStringLiteral("menu Animal"), elegir(QStringLiteral("Activar &Transferencia Animal")));
    p.alAparecer(QStringLiteral("open dialog for a missing farm"), [&](QWidget*) {
        Paseo::escribir(falta);
        Paseo::tecla(Qt::Key_Return);
    });
    // Just one box is expected here, with the window's own text, where an unreadable file goes
    // through the central handler.
    p.responder(QStringLiteral("No se pudo abrir la finca destino."));
    clicDerecho(lista, lista->visualItemRect(lista->item(0)).center());
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(frmTransferencia::Abierta(), nullptr);
    // Opening a database can create the file when it is missing, so its absence is checked on
    // disk.
    EXPECT_FALSE(QFileInfo::exists(falta));
}

// The workspace opens on the program's day, and the activation stamps the
// traceability rows with the program's clock, not the machine's.
TEST(PaseoTransferencia, ElEspacioYLaTrazabilidadVanConElRelojDelPrograma)
{
    const QDateTime ahora(QDate(2021, 6, 10), QTime(15, 30, 0));
    // Declared before the Paseo and so destroyed after it: the clock stays fixed for as long as
    // the program's windows are alive, closing included.
    struct RelojFijo {
        explicit RelojFijo(const QDateTime& m) { Reloj::Fijar(m); }
        ~RelojFijo() { Reloj::Liberar(); }
    } reloj(ahora);
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Reloj.fin"));
    {
        auto c = fincaprueba::abrir(ruta);
        c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES (1, 'Oveja 01', -1, -1)"));
        // Thirty days before the fixed day, 11 May 2021, so the animal is already in the paddock
        // on the day the workspace opens with.
        c->execute(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (1, 1, ?)"),
                   {ahora.date().addDays(-30)});
    }
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    auto* w = WindowManager::instancia().ventana<frmPotreros>(QStringLiteral("frmPotreros"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dtFecha()->date(), ahora.date());
    QListWidget* lista = w->lvwAnimales();
    ASSERT_EQ(lista->count(), 1);

    p.alAparecer(QStringLiteral("menu Animal"), elegir(QStringLiteral("Activar &Transferencia Animal")));
    // The dialog is cancelled on purpose: the stamp is written by the activation before the file
    // is asked for, and no transfer window is needed to check it.
    p.alAparecer(QStringLiteral("open dialog, cancelled"), [](QWidget*) { Paseo::tecla(Qt::Key_Escape); });
    clicDerecho(lista, lista->visualItemRect(lista->item(0)).center());
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(frmTransferencia::Abierta(), nullptr);
    // Reads the stay that is still open and compares it to the second with 15:30:00 on the fixed
    // day; a stamp from the machine's clock could not match.
    EXPECT_EQ(fincaprueba::conexion()
                  .scalar(QStringLiteral("SELECT Modificado FROM Trazabilidad WHERE IDAnimal = 1 AND FechaSalida IS NULL"))
                  .toDateTime(),
              ahora);

    // A rewrite of the open stays that the file refuses reaches the handler
    // as the menu form's command at its step 5; the new stays of step 4 are
    // kept and, going on, the file is still asked for.
    auto& c = fincaprueba::conexion();
    // A second animal without a stay gives step 4 something to insert, while the first one's open
    // stay gives step 5 something to update.
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES (2, 'Oveja 02', -1, -1)"));
    // The trigger stops updates and lets inserts through, which is what parts step 5 from step 4.
    c.execute(QStringLiteral("CREATE TRIGGER no_reescribir BEFORE UPDATE ON Trazabilidad BEGIN SELECT RAISE(ABORT, 'no'); END"));
    p.alAparecer(QStringLiteral("menu Animal"), elegir(QStringLiteral("Activar &Transferencia Animal")));
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
    // Queued after the handler's box: the file dialog still coming up is the sign that "Omitir"
    // carried the command on.
    p.alAparecer(QStringLiteral("open dialog after the failure, cancelled"), [](QWidget*) { Paseo::tecla(Qt::Key_Escape); });
    clicDerecho(lista, lista->visualItemRect(lista->item(0)).center());
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    c.execute(QStringLiteral("DROP TRIGGER no_reescribir"));
    // The newest row of the log, with object, procedure and step joined so that one comparison
    // checks all three.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Objeto || '.' || Procedimiento || '/' || Paso FROM RegistroErrores "
                                      "ORDER BY rowid DESC LIMIT 1"))
                  .toString(),
              QStringLiteral("frmPopup.mnuTransferir_Click/5"));
    // The new animal's stay is there in spite of the failure, so the refused rewrite did not take
    // the earlier step back with it.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Trazabilidad WHERE IDAnimal = 2 AND FechaSalida IS NULL")).toInt(), 1);
}

}  // namespace
