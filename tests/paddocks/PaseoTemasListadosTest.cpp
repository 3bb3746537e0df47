// Walks of the menu host's remaining menus, popped by right clicks in
// windows holding the lists they serve: the notebook's topics and
// annotations, the saved listings, and the "Eliminar" of saved analyses,
// told only to the window whose own host popped it.

#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/Paseo.h"

#include "core/db/Connection.h"
#include "listings/custom/ListadosGuardados.h"
#include "paddocks/frmPopup.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QInputDialog>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

#include <optional>

namespace {

using paseo::Paseo;

// Builds the answer for a popped menu, handed to alAparecer and run later with the window that
// came up, which is why the text is captured by value. An entry matches on its whole text, so
// "Eliminar" does not pick "Eliminar...". A failed ASSERT leaves just the callback, not the test
// that queued it.
std::function<void(QWidget*)> elegir(const QString& texto)
{
    return [texto](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (a->text() == texto) {
                // The entry's rectangle is in the menu's own coordinates, so its centre can be
                // clicked directly. The return ends the loop at once: the click has already run
                // the command, and the menu's actions are not to be read after it.
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                return;
            }
        // Reached when no entry has the wanted text; the failure names it, so a changed caption
        // shows up here and not as an unexplained wait later.
        ADD_FAILURE() << "no entry " << texto.toStdString();
    };
}

// Answers a name prompt. The dialog passed in serves as a type check; the text and the Enter are
// sent without naming a widget, so the prompt has to hold the keyboard when this runs.
std::function<void(QWidget*)> contestar(const QString& texto)
{
    return [texto](QWidget* d) {
        ASSERT_NE(qobject_cast<QInputDialog*>(d), nullptr);
        Paseo::escribir(texto);
        Paseo::tecla(Qt::Key_Return);
    };
}

// A right click as the windows take it: the press pops the menu.
void clicDerecho(QAbstractItemView* vista, const QPoint& en, const std::function<void(const QPoint&)>& popup)
{
    // The views in these tests belong to no window that would react to the press, so the host is
    // called by hand straight after it. The point stays in viewport coordinates; each test's popup
    // decides whether to map it to the screen.
    QTest::mouseClick(vista->viewport(), Qt::RightButton, {}, en);
    popup(en);
    Paseo::asentar();  // the menu closes before the next one opens
}

// Opens a copy of the template under the given name. It goes before any use of
// fincaprueba::conexion(), since the tests take the open farm's connection from there.
void abrirFinca(Paseo& p, const QString& nombre)
{
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(nombre)));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
}

// Walks one tree through adding, a refused duplicate and both deletions. What lies under the click
// chooses the menu: empty space gives "Nuevo Tema", a topic "OperacionesTema", an annotation
// "Eliminar".
TEST(PaseoTemasListados, TemasYAnotacionesSeAgreganYBorranEnElArbol)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Temas.fin"));
    db::Connection& c = fincaprueba::conexion();
    QTreeWidget arbol;
    arbol.setObjectName(QStringLiteral("trvListaTemas"));
    arbol.resize(300, 300);
    arbol.show();
    // Row rectangles and the viewport height used below depend on the layout, so the tree has to
    // be on screen before points are taken from it.
    ASSERT_TRUE(Paseo::esperar([&] { return arbol.isVisible(); }));
    auto popup = [&](const QPoint& en) { frmPopup::Instancia().PopupTemas(&arbol, en); };
    auto centro = [&](QTreeWidgetItem* n) { return arbol.visualItemRect(n).center(); };
    // Five pixels above the bottom edge of a 300 pixel tree: with no topic or one topic in it, no
    // row reaches that far, so the point counts as empty space.
    const QPoint vacio(10, arbol.viewport()->height() - 5);

    // The answers are queued before the click that needs them, in the order their windows appear:
    // first the menu, then the name prompt its entry opens.
    p.alAparecer(QStringLiteral("menu Nuevo Tema"), elegir(QStringLiteral("Adicionar Tema")));
    p.alAparecer(QStringLiteral("Escriba el nombre del nuevo tema."), contestar(QStringLiteral("Lluvias \"mayo\"")));
    clicDerecho(&arbol, vacio, popup);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_EQ(arbol.topLevelItemCount(), 1);
    // The pointer is used until the topic is deleted, so the commands in between must add and
    // remove children in place; a rebuilt tree would leave it dangling.
    QTreeWidgetItem* tema = arbol.topLevelItem(0);
    EXPECT_EQ(tema->text(0), QStringLiteral("Lluvias \"mayo\""));

    // The same name in other case: refused.
    p.alAparecer(QStringLiteral("menu Nuevo Tema"), elegir(QStringLiteral("Adicionar Tema")));
    // The name differs from the stored one in case alone, quotes included. The prompt accepts it
    // and the refusal comes afterwards in its own box, hence three queued answers for one click.
    p.alAparecer(QStringLiteral("Escriba el nombre del nuevo tema."), contestar(QStringLiteral("LLUVIAS \"MAYO\"")));
    p.responder(QStringLiteral("El nombre digitado ya está registrado"));
    clicDerecho(&arbol, vacio, popup);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(arbol.topLevelItemCount(), 1);

    // Two annotations under it, each named as typed (blanks and all); one
    // deleted, then the topic with the other.
    for (const char* n : {"Semana 1", " Semana 2 "}) {
        // The topic's position is asked for again at each click, so rows added in the meantime
        // cannot make the point stale.
        p.alAparecer(QStringLiteral("menu OperacionesTema"), elegir(QStringLiteral("Adicionar Anotación")));
        p.alAparecer(QStringLiteral("Escriba el nombre de la nueva anotación."), contestar(QString::fromLatin1(n)));
        clicDerecho(&arbol, centro(tema), popup);
        ASSERT_TRUE(p.esperarRespuestas());
    }
    ASSERT_EQ(tema->childCount(), 2);
    // A child of a collapsed topic has no rectangle on screen, so the click on the annotation
    // would miss it without this.
    tema->setExpanded(true);
    Paseo::asentar();
    p.alAparecer(QStringLiteral("menu Eliminar"), elegir(QStringLiteral("Eliminar Anotación")));
    p.responder(QStringLiteral("Está seguro de que desea eliminar la anotación?"));
    // Child 0 is "Semana 1", the first one added, which leaves " Semana 2 " as the survivor.
    clicDerecho(&arbol, centro(tema->child(0)), popup);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(tema->childCount(), 1);
    // With a single row left, group_concat gives that name as it is, outer blanks included; had
    // both remained, the two would be joined by a comma.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(Descripcion) FROM Anotacion")).toString(), QStringLiteral(" Semana 2 "));

    p.alAparecer(QStringLiteral("menu OperacionesTema"), elegir(QStringLiteral("Eliminar Tema")));
    p.responder(QStringLiteral("Todas las anotaciones asociadas al tema se eliminarán."));
    clicDerecho(&arbol, centro(tema), popup);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(arbol.topLevelItemCount(), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ListaTemas")).toInt(), 0);
    // The inner query fixes the order before the names are joined. The first "Anotacion" comes
    // from the single deletion, the second from the topic's, and "ListaTemas" last shows that the
    // annotations were recorded ahead of their topic.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(NombreTabla) FROM (SELECT NombreTabla FROM RegistroEliminado "
                                      "WHERE NombreTabla IN ('Anotacion', 'ListaTemas') ORDER BY rowid)"))
                  .toString(),
              QStringLiteral("Anotacion,Anotacion,ListaTemas"));
}

// Deletes a listing twice over the same row, first cancelled and then confirmed, and follows the
// deletion into the tables that hang on the listing's name.
TEST(PaseoTemasListados, UnListadoGuardadoSeEliminaConSusGruposYLaListaLoDice)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Listados.fin"));
    db::Connection& c = fincaprueba::conexion();
    const QString nombre = QStringLiteral("Mis cabras viejas");
    ASSERT_TRUE(basListados::GuardarListado(nombre, QStringLiteral("SELECT IDAnimal, Nombre FROM Animales")));
    // The group row is tied to the listing by its name, so it shows whether a deletion reaches the
    // dependent table too.
    c.execute(QStringLiteral("INSERT INTO GruposPersonalizado (Campo, Listado) VALUES ('Nombre', ?)"), {nombre});

    QListWidget lista;
    lista.resize(300, 200);
    lista.show();
    frmPopup::LLenarAnteriores(&lista);
    ASSERT_EQ(lista.count(), 1);
    auto popup = [&](const QPoint& en) { frmPopup::Instancia().PopupListados(&lista, lista.viewport()->mapToGlobal(en)); };
    // Taken once for both clicks: the cancelled round leaves the row where it was, so the point
    // still hits it in the second.
    const QPoint en = lista.visualItemRect(lista.item(0)).center();

    // Cancel deletes nothing.
    p.alAparecer(QStringLiteral("menu Listados"), elegir(QStringLiteral("Eliminar...")));
    p.responder(QStringLiteral("el listado personalizado:\r\n          \"Mis cabras viejas\""), QStringLiteral("Cancelar"));
    clicDerecho(&lista, en, popup);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(basListados::ListadosGuardados(), QStringList{nombre});

    p.alAparecer(QStringLiteral("menu Listados"), elegir(QStringLiteral("Eliminar...")));
    p.responder(QStringLiteral("Está seguro de que desea eliminar"));
    clicDerecho(&lista, en, popup);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(basListados::ListadosGuardados().isEmpty());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM GruposPersonalizado")).toInt(), 0);
    // One group row was stored for the listing, so exactly one deletion of that table is recorded.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RegistroEliminado WHERE NombreTabla = 'GruposPersonalizado'")).toInt(), 1);
    // The count is 1 before and after, because an empty list shows a line saying so; the text on
    // the next line is what tells the two states apart.
    ASSERT_EQ(lista.count(), 1);
    EXPECT_EQ(lista.item(0)->text(), frmPopup::kSinListados);
}

// A listing whose stored text is gone: its delete goes to the central
// handler; leaving ends the command with the list as it was, going on fills
// the list again.
TEST(PaseoTemasListados, UnListadoQueNoSeEliminaDejaLaListaAlSalir)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("ListadoPerdido.fin"));
    QListWidget lista;
    lista.addItem(QStringLiteral("Perdido"));
    lista.resize(300, 200);
    lista.show();
    ASSERT_TRUE(Paseo::esperar([&] { return lista.isVisible(); }));
    auto popup = [&](const QPoint& en) { frmPopup::Instancia().PopupListados(&lista, lista.viewport()->mapToGlobal(en)); };
    // The order matters: "Anular" keeps "Perdido" in the list, so the second round still has it to
    // delete. After "Omitir" the list holds just the line for no listings.
    for (const char* respuesta : {"Anular", "Omitir"}) {
        SCOPED_TRACE(respuesta);
        lista.setCurrentRow(0);
        p.alAparecer(QStringLiteral("menu Listados"), elegir(QStringLiteral("Eliminar...")));
        p.responder(QStringLiteral("Está seguro de que desea eliminar"));
        p.responder(QStringLiteral("Error"), QString::fromLatin1(respuesta));
        clicDerecho(&lista, lista.visualItemRect(lista.item(0)).center(), popup);
        ASSERT_TRUE(p.esperarRespuestas());
        ASSERT_EQ(lista.count(), 1);
        EXPECT_EQ(lista.item(0)->text(), QString::fromLatin1(respuesta) == QLatin1String("Anular")
                                             ? QStringLiteral("Perdido")
                                             : frmPopup::kSinListados);
    }
    // One failure is logged in each round, both at step 3 of the command, which joins to "3,3"
    // whatever the answer was.
    EXPECT_EQ(fincaprueba::conexion()
                  .scalar(QStringLiteral("SELECT group_concat(Paso) FROM RegistroErrores "
                                         "WHERE Procedimiento = 'mnuLiElimina_Click' AND Objeto = 'frmPopup'"))
                  .toString(),
              QStringLiteral("3,3"));
}

// The refill after a delete reads the stored queries again: a read that
// fails there goes to the central handler under the wizard's filling, and
// the list is left with its one line, the window still there.
TEST(PaseoTemasListados, UnaListaQueNoSeRellenaTrasEliminarVaAlManejador)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("ListadoSinRelleno.fin"));
    db::Connection& c = fincaprueba::conexion();
    ASSERT_TRUE(basListados::GuardarListado(QStringLiteral("Mis cabras"), QStringLiteral("SELECT IDAnimal FROM Animales")));
    QListWidget lista;
    lista.resize(300, 200);
    lista.show();
    frmPopup::LLenarAnteriores(&lista);
    ASSERT_EQ(lista.count(), 1);
    auto popup = [&](const QPoint& en) { frmPopup::Instancia().PopupListados(&lista, lista.viewport()->mapToGlobal(en)); };
    // The delete's own read is refused first (gone on past); the refill's
    // read is refused by a second refusal set while the first box is up.
    std::optional<fincaprueba::LecturaRechazada> relleno;
    // Set after the listing is saved and the list filled, since both would need the reads this
    // object turns down.
    fincaprueba::LecturaRechazada borrado(c, QStringLiteral("VeskObjetos"));
    p.alAparecer(QStringLiteral("menu Listados"), elegir(QStringLiteral("Eliminar...")));
    p.responder(QStringLiteral("Está seguro de que desea eliminar"));
    // A callback and not a plain answer, because the second refusal has to be put in place while
    // this box is still up. It comes before the click on "Omitir", as going on leads to the
    // refill.
    p.alAparecer(QStringLiteral("Error del borrado"), [&](QWidget* w) {
        relleno.emplace(c, QStringLiteral("VeskObjetos"));
        Paseo::clicBoton(QStringLiteral("Omitir"), w);
    });
    p.responder(QStringLiteral("Error"), QStringLiteral("Omitir"));
    clicDerecho(&lista, lista.visualItemRect(lista.item(0)).center(), popup);
    ASSERT_TRUE(p.esperarRespuestas());
    // An empty optional here would mean the first box never came; the check also has to precede
    // the dereference below.
    ASSERT_TRUE(relleno.has_value());
    // The reports belong to the refusal object, so they are read before the reset destroys it. A
    // single entry shows that the failed refill was reported once, under the wizard's name.
    EXPECT_EQ(relleno->informados, QStringList{QStringLiteral("frmListados.LLenarAnteriores")});
    relleno.reset();
    ASSERT_EQ(lista.count(), 1);
    EXPECT_EQ(lista.item(0)->text(), frmPopup::kSinListados);
    EXPECT_TRUE(lista.isVisible());
}

// "Propiedades..." shows the listing's properties; closing them refills nothing.
TEST(PaseoTemasListados, PropiedadesDeUnListadoNoRellenaLaLista)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Propiedades.fin"));
    ASSERT_TRUE(basListados::GuardarListado(QStringLiteral("Mis cabras"), QStringLiteral("SELECT IDAnimal, Nombre FROM Animales")));
    QListWidget lista;
    lista.resize(300, 200);
    lista.show();
    frmPopup::LLenarAnteriores(&lista);
    ASSERT_EQ(lista.count(), 1);
    auto popup = [&](const QPoint& en) { frmPopup::Instancia().PopupListados(&lista, lista.viewport()->mapToGlobal(en)); };
    p.alAparecer(QStringLiteral("menu Listados"), elegir(QStringLiteral("Propiedades...")));
    bool visto = false;
    // The second listing is saved while the properties are open, so a refill on closing would show
    // two lines. The single "Mis cabras" at the end is the proof that none took place.
    p.alAparecer(QStringLiteral("Propiedades del listado"), [&](QWidget* w) {
        visto = w->windowTitle() == QStringLiteral("Propiedades del listado Mis cabras");
        // Another listing saved meanwhile (another window's work).
        basListados::GuardarListado(QStringLiteral("Otro"), QStringLiteral("SELECT IDAnimal FROM Animales"));
        w->close();
    });
    clicDerecho(&lista, lista.visualItemRect(lista.item(0)).center(), popup);
    ASSERT_TRUE(p.esperarRespuestas());
    // The flag is set inside the callback, so this confirms both that the window came up and that
    // its title carried the listing's name.
    EXPECT_TRUE(visto);
    ASSERT_EQ(lista.count(), 1);
    EXPECT_EQ(lista.item(0)->text(), QStringLiteral("Mis cabras"));
}

// Uses two hosts of its own in place of the shared Instancia(), with a recorder on the signal of
// each, to show that a choice is not broadcast between hosts.
TEST(PaseoTemasListados, EliminarDeUnAnalisisSoloLoOyeLaVentanaQueLoAbrio)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Analisis.fin"));
    // Two selectors, each with its own host.
    frmPopup uno, otro;
    QStringList oidosUno, oidosOtro;
    QObject::connect(&uno, &frmPopup::MenuPopUp, [&](const QString& n) { oidosUno << n; });
    QObject::connect(&otro, &frmPopup::MenuPopUp, [&](const QString& n) { oidosOtro << n; });
    QListWidget lista;
    lista.addItem(QStringLiteral("Análisis de marzo"));
    lista.resize(300, 200);
    lista.show();
    ASSERT_TRUE(Paseo::esperar([&] { return lista.isVisible(); }));
    const QPoint en = lista.visualItemRect(lista.item(0)).center();
    p.alAparecer(QStringLiteral("menu Análisis Mineral"), elegir(QStringLiteral("Eliminar")));
    clicDerecho(&lista, en, [&](const QPoint& e) {
        uno.Popup(QStringLiteral("mnuAnalisisMineral"), lista.viewport()->mapToGlobal(e));
    });
    ASSERT_TRUE(p.esperarRespuestas());
    // The signal carries the entry's name, not its caption, and arrives once; the other host's
    // recorder stays empty although both know the same menu.
    EXPECT_EQ(oidosUno, QStringList{QStringLiteral("mnuEliminarAnalisisMineral")});
    EXPECT_TRUE(oidosOtro.isEmpty());
}

}  // namespace
