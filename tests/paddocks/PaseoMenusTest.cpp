// Walks through the right-click menus and what they open: an animal's record
// from the paddock workspace, and the economy tree's commands in
// "Parámetros generales".

#include "core/ControlErrores.h"
#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "animals/frmAnimal.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/ImagenesArbol.h"
#include "core/ui/WindowManager.h"
#include "core/basFunciones.h"
#include "core/db/DbError.h"
#include "paddocks/frmPopup.h"
#include "paddocks/frmPotreros.h"
#include "paddocks/frmServicios.h"
#include "settings/frmParametros.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

namespace {

using paseo::Paseo;

// Command number given to pulsar; the test that presses it expects the window titled "Parámetros
// generales" to appear.
constexpr int kParametros = 1448;

// Polls until the animal record is both loaded and visible. The outcome of the wait is not checked
// here: after a timeout the last lookup is returned, which is null when no such window exists, so
// callers test the pointer or pass it to animalDeLaFicha.
frmAnimal* fichaAbierta()
{
    frmAnimal* f = nullptr;
    Paseo::esperar([&] {
        f = qobject_cast<frmAnimal*>(WindowManager::instancia().ventana(QString::fromLatin1(frmAnimal::kNombre)));
        return f && f->isVisible();
    });
    return f;
}

qint64 animalDeLaFicha(frmAnimal* f)
{
    // A missing record gives -1, which is no seeded animal's id, so the caller's comparison fails
    // with a readable value instead of reading through a null pointer.
    return f ? f->cboIdentifica()->currentData().toLongLong() : -1;
}

// Picks the entry captioned `texto` of the menu that just opened; with
// `habilitada`, only notes whether it is enabled and closes the menu.
std::function<void(QWidget*)> elegir(const QString& texto, bool* habilitada = nullptr)
{
    // The caption and the pointer are copied into the closure because it runs later, once the menu
    // shows. The bool behind `habilitada` belongs to the caller and has to live until
    // esperarRespuestas has returned.
    return [texto, habilitada](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        ASSERT_NE(menu, nullptr);
        // The caption is compared whole, so an entry whose text gains a suffix or a mnemonic mark
        // is no longer found and ends in the failure below.
        for (QAction* a : menu->actions())
            if (a->text() == texto) {
                if (habilitada) {
                    *habilitada = a->isEnabled();
                    menu->close();
                    return;
                }
                // The entry is clicked where it is drawn, not triggered through the action, so a
                // disabled entry would do nothing, as for a user. The return keeps the search from
                // running on into the failure line.
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                return;
            }
        ADD_FAILURE() << "no entry " << texto.toStdString();
    };
}

// Callers queue the answers for the menu before calling this: events are delivered synchronously,
// so the menu, and whatever its entry opens, can run before the function returns.
void clicDerecho(QAbstractItemView* vista, const QPoint& en)
{
    // The simulated click brings only press and release, which let the view react to the button.
    // It raises no context menu event, so that one is built and sent by hand with the same point
    // in viewport and global coordinates.
    QTest::mouseClick(vista->viewport(), Qt::RightButton, {}, en);
    QContextMenuEvent e(QContextMenuEvent::Mouse, en, vista->viewport()->mapToGlobal(en));
    QApplication::sendEvent(vista->viewport(), &e);
}

// Types `texto` into the input box that opened and accepts it, or cancels.
std::function<void(QWidget*)> contestar(const QString& texto, bool aceptar = true)
{
    return [texto, aceptar](QWidget* d) {
        auto* entrada = qobject_cast<QInputDialog*>(d);
        ASSERT_NE(entrada, nullptr);
        // The text is typed even when the box is about to be cancelled, so a caller can prove that
        // a name already written there is not stored.
        Paseo::escribir(texto);
        Paseo::tecla(aceptar ? Qt::Key_Return : Qt::Key_Escape);
    };
}

// The record is reached by three routes in turn, each on a different animal (2, then 3, then 1),
// so a record left standing from the previous route cannot satisfy the next check.
TEST(PaseoMenus, DobleClicEnterYFichaAnimalAbrenElRegistroDelAnimal)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Fichas.fin"));
    {
        // The handle used for seeding goes out of scope with this block, before AbrirArchivo opens
        // the same file.
        auto c = fincaprueba::abrir(ruta);
        // The entry is counted back from the current date, so the animals are already in paddock 1
        // whatever day the test runs.
        const QDate entrada = QDate::currentDate().addDays(-10);
        for (int a = 1; a <= 3; ++a) {
            c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES (?, ?, -1, -1)"),
                       {a, QStringLiteral("Cabra %1").arg(a)});
            c->execute(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (1, ?, ?)"), {a, entrada});
        }
    }
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    auto* w = WindowManager::instancia().ventana<frmPotreros>(QStringLiteral("frmPotreros"));
    ASSERT_NE(w, nullptr);
    QListWidget* lista = w->lvwAnimales();
    ASSERT_EQ(lista->count(), 3);
    // Rows count from zero and the animals are listed by name, so centro(1) is "Cabra 2". The
    // rectangle is asked for on each call, in viewport coordinates, which is why the clicks go to
    // the viewport and not to the list itself.
    auto centro = [lista](int fila) { return lista->visualItemRect(lista->item(fila)).center(); };

    // A double click on "Cabra 2".
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, centro(1));
    EXPECT_EQ(animalDeLaFicha(fichaAbierta()), 2);

    // Back in the list, Enter on "Cabra 3": the record closes and opens on it.
    WindowManager::instancia().mostrar(QStringLiteral("frmPotreros"));
    Paseo::asentar();
    // The key press names no widget, so the list must hold the focus for Enter to reach it.
    lista->setFocus();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, centro(2));
    Paseo::tecla(Qt::Key_Return);
    // The record for animal 2 may still be visible at this moment, and fichaAbierta would accept
    // it at once; letting events settle first gives the change to animal 3 time to happen.
    Paseo::asentar();
    EXPECT_EQ(animalDeLaFicha(fichaAbierta()), 3);

    // "Ficha Animal" from the menu of "Cabra 1"; off on empty space.
    WindowManager::instancia().mostrar(QStringLiteral("frmPotreros"));
    Paseo::asentar();
    p.alAparecer(QStringLiteral("menu Animal"), elegir(QStringLiteral("Ficha Animal")));
    clicDerecho(lista, centro(0));
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(animalDeLaFicha(fichaAbierta()), 1);
    // Starts as true so that the check below passes only if the callback really ran, found the
    // entry and saw it disabled.
    bool habilitada = true;
    WindowManager::instancia().mostrar(QStringLiteral("frmPotreros"));
    Paseo::asentar();
    p.alAparecer(QStringLiteral("menu Animal, vacío"), elegir(QStringLiteral("Ficha Animal"), &habilitada));
    // Five pixels in from the bottom right corner of the viewport, away from the three rows at its
    // top.
    clicDerecho(lista, QPoint(lista->viewport()->width() - 5, lista->viewport()->height() - 5));
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_FALSE(habilitada);

    frmAnimal* f = fichaAbierta();
    ASSERT_NE(f, nullptr);
    Paseo::clic(f->cmdCancelar());
    // WindowManager is one shared instance, so the test ends only once the record is unloaded; a
    // record still loaded could be taken by a later lookup for one it opened itself.
    ASSERT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(QString::fromLatin1(frmAnimal::kNombre)); }));
}

// A record that cannot open reaches the central handler under the menu
// host and the entry chosen: the workspace's and both group menus'.
TEST(PaseoMenus, UnaFichaQueNoAbreVaAlManejadorConLaEntradaDelMenu)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("FichaMenuFallida.fin"));
    {
        auto c = fincaprueba::abrir(ruta);
        c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES (7, 'Cabra 7', -1, -1)"));
        c->execute(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (1, 7, ?)"),
                   {QDate::currentDate().addDays(-3)});
    }
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    auto* w = WindowManager::instancia().ventana<frmPotreros>(QStringLiteral("frmPotreros"));
    ASSERT_NE(w, nullptr);
    QListWidget* lista = w->lvwAnimales();
    ASSERT_EQ(lista->count(), 1);
    // Puts a function that throws in place of the one that opens the record, so each "Ficha
    // Animal" entry fails in the same way and only the reported procedure can differ. It is set
    // outside this test's own objects and has to be put back at the end.
    basFunciones::setAbridorFichaAnimal([] {
        throw db::Error(3146, QStringLiteral("La ficha no se pudo abrir."));
    });
    QStringList informados;
    // The observer receives the procedure before the module; the text is turned round to read
    // module.procedure. It holds `informados` by reference and so must be removed before the list
    // goes out of scope.
    ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
        informados << modulo + u'.' + procedimiento;
    });

    // Both answers are queued before the click, since the error box comes up while the menu's
    // entry is still being handled.
    p.alAparecer(QStringLiteral("menu Animal"), elegir(QStringLiteral("Ficha Animal")));
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
    clicDerecho(lista, lista->visualItemRect(lista->item(0)).center());
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    // The two group menus are opened directly through frmPopup, with no group window behind them.
    // The 7 handed over is the id of the one seeded animal, and the menu's name is added to the
    // failure message to tell the two rounds apart.
    for (const char* menu : {"mnuGruposAnimal", "mnuGrupoAnimalGrupo"}) {
        p.alAparecer(QStringLiteral("menu"), elegir(QStringLiteral("Ficha Animal")));
        p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
        frmPopup::Instancia().PopupGrupos(QString::fromLatin1(menu), lista->mapToGlobal(QPoint(5, 5)), nullptr,
                                          frmPopup::ElementoMenu{7, 1, {}});
        ASSERT_TRUE(p.esperarRespuestas()) << menu;
        Paseo::asentar();
    }
    ControlErrores::setObservador(nullptr);
    // Registers the record window again now that the throwing opener has served; later tests open
    // records for real.
    frmAnimal::registrarVentana();
    // The order is that of the actions: the workspace menu first, then the two names of the loop.
    // Three entries share the caption "Ficha Animal", yet each has to report its own procedure.
    EXPECT_EQ(informados, (QStringList{QStringLiteral("frmPopup.mnuAnPropiedades_Click"),
                                       QStringLiteral("frmPopup.mnuGruposFichaAnimal_Click"),
                                       QStringLiteral("frmPopup.mnuGruposAnimalFichaAnimal_Click")}));
}

// The risk covered is a reused window: with the record already loaded on animal 2, a new animal
// must not inherit its name or its selection.
TEST(PaseoMenus, NuevoAnimalAbreLaFichaVaciaAunqueMostraraOtro)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("NuevoAnimal.fin"));
    {
        auto c = fincaprueba::abrir(ruta);
        for (int a = 1; a <= 2; ++a) {
            c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES (?, ?, -1, -1)"),
                       {a, QStringLiteral("Cabra %1").arg(a)});
            c->execute(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (1, ?, ?)"),
                       {a, QDate::currentDate().addDays(-3)});
        }
    }
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    auto* w = WindowManager::instancia().ventana<frmPotreros>(QStringLiteral("frmPotreros"));
    ASSERT_NE(w, nullptr);
    QListWidget* lista = w->lvwAnimales();
    ASSERT_EQ(lista->count(), 2);
    auto centro = [lista](int fila) { return lista->visualItemRect(lista->item(fila)).center(); };

    // The record open on "Cabra 2" first.
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, centro(1));
    EXPECT_EQ(animalDeLaFicha(fichaAbierta()), 2);
    WindowManager::instancia().mostrar(QStringLiteral("frmPotreros"));
    Paseo::asentar();

    // "Nuevo Animal": the record starts again on an empty animal.
    p.alAparecer(QStringLiteral("menu Animal"), elegir(QStringLiteral("Nuevo Animal")));
    clicDerecho(lista, centro(0));
    ASSERT_TRUE(p.esperarRespuestas());
    frmAnimal* f = fichaAbierta();
    ASSERT_NE(f, nullptr);
    // The blank state is row 0 of the combo, not the -1 Qt uses for no selection; a record still
    // on an animal would show a later row and a filled name.
    EXPECT_EQ(f->cboIdentifica()->currentIndex(), 0);
    EXPECT_TRUE(f->txtNombre()->text().isEmpty());
    EXPECT_FALSE(f->txtNumeroParto()->isReadOnly());
    Paseo::clic(f->cmdCancelar());
    ASSERT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(QString::fromLatin1(frmAnimal::kNombre)); }));
}

// The services dialog's lists, the item data of a combo in order.
QStringList textos(const QComboBox* c)
{
    // Gathers the display texts in list order, so comparing with a QStringList checks which
    // entries are offered and how they are sorted at the same time.
    QStringList t;
    for (int i = 0; i < c->count(); ++i)
        t << c->itemText(i);
    return t;
}

// A flock for the services: two females in "General" (the second served
// on the day already) and the sires of every kind, none of them in a paddock.
QString fincaServicios(const QString& nombre)
{
    const QString ruta = fincaprueba::copiarPlantilla(nombre);
    auto c = fincaprueba::abrir(ruta);
    // Sexo is -1 for a female and 0 for a male. Each male differs in one point that the filters
    // look at: "Macho Nuevo" arrives on 2025-03-25, "Pajilla X" is a straw and not present, "Macho
    // Sin Rep" has Rep 0 and should never be offered.
    c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, Rep, EsPajilla, FechaIngresoGranja) VALUES "
                              "(1, 'A Macho', 0, -1, -1, 0, '2024-01-10'), (2, 'B Cabra', -1, -1, 0, 0, '2024-01-10'), "
                              "(3, 'C Cabra', -1, -1, 0, 0, '2024-01-10'), (4, 'Macho Nuevo', 0, -1, -1, 0, '2025-03-25'), "
                              "(5, 'Pajilla X', 0, 0, -1, -1, '2023-05-01'), (6, 'Macho Sin Rep', 0, -1, 0, 0, '2024-01-10')"));
    // Only animals 1 to 3 enter paddock 1, so the workspace lists exactly three rows: "A Macho",
    // "B Cabra", "C Cabra". The tests pick rows by that order.
    for (int a = 1; a <= 3; ++a)
        c->execute(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (1, ?, '2025-03-01')"), {a});
    // This row is why the counts of CaloresServicios start from 1. Its date, 2025-03-20, is the
    // day the first services test changes to, which makes animal 3 already served there.
    c->execute(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, IDToro, Fecha, EsServicio, IDTipoServicio) "
                              "VALUES (3, 1, '2025-03-20', -1, 1)"));
    c->execute(QStringLiteral("INSERT INTO ListaEmpleados (Nombre) VALUES ('Ana')"));
    return ruta;
}

// Fixes the program's clock at nine in the morning of the given day and frees it in the
// destructor, so an ASSERT that leaves the test early also restores it. Declared before the Paseo,
// it is destroyed after it, and the windows never see the clock change.
struct RelojFijo {
    explicit RelojFijo(const QDate& dia) { Reloj::Fijar(QDateTime(dia, QTime(9, 0))); }
    ~RelojFijo() { Reloj::Liberar(); }
};

// The farm opened on its workspace, both females selected, "Servicios"
// from the menu of the second.
void abrirServicios(Paseo& p, const QString& ruta, std::function<void(QWidget*)> dialogo)
{
    // A fatal assertion can only stand in a function returning void, so the helper returns nothing
    // and hands the dialog to the caller's callback.
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    auto* w = WindowManager::instancia().ventana<frmPotreros>(QStringLiteral("frmPotreros"));
    ASSERT_NE(w, nullptr);
    QListWidget* lista = w->lvwAnimales();
    ASSERT_EQ(lista->count(), 3);
    auto centro = [lista](int fila) { return lista->visualItemRect(lista->item(fila)).center(); };
    // Row 0 is the male and stays out. The plain click selects row 1 alone and the Ctrl click adds
    // row 2.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, centro(1));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, Qt::ControlModifier, centro(2));
    Paseo::asentar();
    // Queued in the order of appearance: the menu's entry opens the dialog, and the dialog's whole
    // conversation runs inside `dialogo` before clicDerecho comes back.
    p.alAparecer(QStringLiteral("menu Animal"), elegir(QStringLiteral("Servicios")));
    p.alAparecer(QStringLiteral("Servicios Múltiple"), std::move(dialogo));
    // The right click falls on a row that is already selected; with Qt's extended selection that
    // leaves the selection as it is, so both females reach the dialog.
    clicDerecho(lista, centro(1));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
}

// A seasonal mating from the keys: the type picked by its name, the end
// date typed and then reset by leaving the service date, the sires that
// follow the date, a new employee created on leaving the list.
TEST(PaseoMenus, ServiciosParaLaSeleccionTerminanEnLaRejillaDeCalores)
{
    // Set before the farm is seeded and opened, so the dialog takes 28 March 2025 as its own day
    // and the dates below can be written out.
    const RelojFijo reloj(QDate(2025, 3, 28));
    Paseo p;
    // The callback captures `p` because the dialog raises boxes of its own, whose answers can only
    // be queued from inside it.
    abrirServicios(p, fincaServicios(QStringLiteral("Servicios.fin")), [&p](QWidget* d) {
        auto* f = qobject_cast<frmServicios*>(d);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Servicios Múltiple"));
        // No cancel button and no default one: Esc and Enter leave it open.
        Paseo::tecla(Qt::Key_Escape);
        Paseo::asentar();
        ASSERT_TRUE(f->isVisible());
        Paseo::tecla(Qt::Key_Return);
        Paseo::asentar();
        ASSERT_TRUE(f->isVisible());
        EXPECT_NE(f->findChild<QLabel*>(QStringLiteral("lblTitulo")), nullptr);
        EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("lblTitulo"))->text(), QStringLiteral("Servicios"));
        // Each control is tied to its caption through the label's buddy, the link that also
        // carries the keyboard mnemonic, so a label that merely stands beside its field does not
        // count.
        const std::pair<QWidget*, QString> etiquetas[] = {
            {f->dpFecha(), QStringLiteral("Fecha")},          {f->cboTipoServicio(), QStringLiteral("Tipo de servicio")},
            {f->cboToro(), QStringLiteral("Reproductor")},    {f->cboEmpleado(), QStringLiteral("Empleado")},
            {f->dpFechaSalida(), QStringLiteral("Fecha salida")}, {f->cboCuentaKardex(), QStringLiteral("Cuenta kárdex")},
            {f->cboMotivoSalida(), QStringLiteral("Motivo salida")}};
        for (const auto& [control, texto] : etiquetas) {
            // Stays empty when no label has the control as its buddy, and the comparison then
            // fails showing the caption that was expected.
            QString hallada;
            for (QLabel* l : f->findChildren<QLabel*>())
                if (l->buddy() == control)
                    hallada = l->text();
            EXPECT_EQ(hallada, texto);
        }
        EXPECT_EQ(f->dpFecha()->date(), QDate(2025, 3, 28));
        // Fifteen days after the service date: three to reach 31 March and twelve into April.
        EXPECT_EQ(f->dpFechaSalida()->date(), QDate(2025, 4, 12));
        // Only the four service types, none chosen; with none, every breeding male.
        EXPECT_EQ(textos(f->cboTipoServicio()), (QStringList{QStringLiteral("IATF"), QStringLiteral("Inseminación artificial"),
                                                               QStringLiteral("Monta estacional"), QStringLiteral("Monta natural")}));
        EXPECT_EQ(f->cboTipoServicio()->currentIndex(), -1);
        // "Macho Sin Rep" is left out by its Rep of 0, while the straw is listed although it is
        // not present: absence alone does not exclude it.
        EXPECT_EQ(textos(f->cboToro()),
                  (QStringList{QStringLiteral("A Macho"), QStringLiteral("Macho Nuevo"), QStringLiteral("Pajilla X")}));
        // isVisibleTo asks whether the control itself is hidden within the dialog, whatever the
        // state of the dialog's own window.
        EXPECT_FALSE(f->dpFechaSalida()->isVisibleTo(f));
        // The ledger's lists stay hidden while semen is not mirrored there.
        EXPECT_FALSE(f->cboCuentaKardex()->isVisibleTo(f));
        EXPECT_FALSE(f->cboMotivoSalida()->isVisibleTo(f));

        // Clicking the date only places the focus; Tab then has to land on the type of service, so
        // the tab order is tested along with the fields.
        Paseo::clic(f->dpFecha());
        Paseo::tecla(Qt::Key_Tab);
        Paseo::escribir(QStringLiteral("Monta"));  // the first of the two matings
        EXPECT_EQ(f->cboTipoServicio()->currentText(), QStringLiteral("Monta estacional"));
        EXPECT_TRUE(f->dpFechaSalida()->isVisibleTo(f));
        // A mating needs a living male, so the straw drops out of the list. "Macho Nuevo" remains,
        // having arrived on the 25th, before the 28th still in the date field.
        EXPECT_EQ(textos(f->cboToro()), (QStringList{QStringLiteral("A Macho"), QStringLiteral("Macho Nuevo")}));
        Paseo::clic(f->dpFechaSalida());
        // The date is typed as bare digits: day, month, year. Moving to the service date leaves
        // the typed end date alone; it is leaving the service date that recalculates it.
        Paseo::escribir(QStringLiteral("30042025"));
        Paseo::clic(f->dpFecha());
        EXPECT_EQ(f->dpFechaSalida()->date(), QDate(2025, 4, 30));
        // The service day becomes 20 March. That is before "Macho Nuevo" arrived and is also the
        // day of the service already seeded for animal 3.
        Paseo::escribir(QStringLiteral("20032025"));
        Paseo::tecla(Qt::Key_Tab);
        // The sires entered by the new day; the end date back at fifteen days on.
        EXPECT_EQ(textos(f->cboToro()), QStringList{QStringLiteral("A Macho")});
        // The 30 April typed by hand is overwritten: eleven days to the end of March and four more
        // give 4 April.
        EXPECT_EQ(f->dpFechaSalida()->date(), QDate(2025, 4, 4));
        Paseo::tecla(Qt::Key_Tab);
        Paseo::escribir(QStringLiteral("A"));
        EXPECT_EQ(f->cboToro()->currentText(), QStringLiteral("A Macho"));
        // Both the employee list and the question about the new name are answered from this queue,
        // filled before the Tab that moves from the sire to the employee and sets them off.
        p.alAparecer(QStringLiteral("lista de empleados"), [](QWidget* lista) {
            EXPECT_NE(lista, nullptr);
            Paseo::escribir(QStringLiteral("Rosa Pérez"));
            Paseo::tecla(Qt::Key_Tab);
        });
        p.responder(QStringLiteral("No ha seleccionado un elemento de la lista. ¿Desea crear el nuevo dato \"Rosa Pérez\"?"),
                    QStringLiteral("Sí"));
        Paseo::tecla(Qt::Key_Tab);
        ASSERT_TRUE(p.esperarRespuestas(3000)) << f->cboEmpleado()->currentText().toStdString();
        EXPECT_EQ(f->cboEmpleado()->currentText(), QStringLiteral("Rosa Pérez"));
        Paseo::clic(f->findChild<QPushButton*>(QStringLiteral("cmdAceptar")));
    });

    db::Connection& c = fincaprueba::conexion();
    // The new employee's id is assigned by the database, so it is read back here and placed in the
    // expected row below.
    const qint64 rosa = c.scalar(QStringLiteral("SELECT IDEmpleado FROM ListaEmpleados WHERE Nombre = 'Rosa Pérez'")).toLongLong();
    EXPECT_GT(rosa, 0);
    // The inner query sorts the rows because group_concat alone promises no order. Both females
    // were selected, but animal 3 keeps just her seeded service of that day.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(IDAnimal) FROM (SELECT IDAnimal FROM CaloresServicios ORDER BY IDAnimal)")).toString(),
              QStringLiteral("2,3"));  // one new service, for the unserved female
    // All the fields are joined into one text. In SQL, joining with a NULL gives NULL, so a single
    // column left unset would empty the whole result and fail the comparison.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT substr(Fecha, 1, 10) || '|' || IDToro || '|' || IDTipoServicio || '|' || EsEstacional || '|' "
                                      "|| substr(FechaFinPeriodoMonta, 1, 10) || '|' || IDEmpleado || '|' || Observaciones "
                                      "FROM CaloresServicios WHERE IDAnimal = 2"))
                  .toString(),
              QStringLiteral("2025-03-20|1|6|-1|2025-04-04|%1|Monta estacional").arg(rosa));
    // The grid shows both females' rows of the day.
    QWidget* datos = nullptr;
    // The grid may come up after the dialog has closed, so it is polled for; the lookup gives null
    // until the window exists.
    ASSERT_TRUE(Paseo::esperar([&] {
        datos = WindowManager::instancia().ventana(QStringLiteral("frmDatos"));
        return datos && datos->isVisible();
    }));
}

// With semen mirrored in the ledger its account and exit reason show,
// preselected; an inseminating type offers the straws; a name typed as
// the list holds it asks nothing; "Cancelar" records nothing.
TEST(PaseoMenus, ServiciosConSemenEnElKardexMuestranCuentaYMotivo)
{
    const RelojFijo reloj(QDate(2025, 3, 28));
    Paseo p;
    const QString ruta = fincaServicios(QStringLiteral("ServiciosKardex.fin"));
    // Written before the program opens the file, so the setting is in place when the dialog is
    // built. The previous test runs without this step and expects the same two lists hidden.
    fincaprueba::abrir(ruta)->execute(
        QStringLiteral("INSERT OR REPLACE INTO ParametrosVarios (Nombre, Valor) VALUES ('SemenEnKardex', 'SI')"));
    abrirServicios(p, ruta, [&p](QWidget* d) {
        auto* f = qobject_cast<frmServicios*>(d);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->cboCuentaKardex()->isVisibleTo(f));
        EXPECT_TRUE(f->cboMotivoSalida()->isVisibleTo(f));
        EXPECT_EQ(f->cboCuentaKardex()->currentData().toInt(), 2);
        EXPECT_EQ(f->cboMotivoSalida()->currentData().toInt(), 9);
        Paseo::clic(f->dpFecha());
        Paseo::tecla(Qt::Key_Tab);
        // The letter fits both "IATF" and "Inseminación artificial"; the first in the list wins.
        // With this type the sires shrink to the straw alone, and the end date stays hidden
        // because it belongs to a mating.
        Paseo::escribir(QStringLiteral("I"));
        EXPECT_EQ(f->cboTipoServicio()->currentText(), QStringLiteral("IATF"));
        EXPECT_EQ(textos(f->cboToro()), QStringList{QStringLiteral("Pajilla X")});
        EXPECT_FALSE(f->dpFechaSalida()->isVisibleTo(f));
        Paseo::tecla(Qt::Key_Tab);
        p.alAparecer(QStringLiteral("lista de empleados"), [](QWidget*) {
            // Typed in lower case on purpose: it has to match the seeded "Ana", take over her
            // spelling and her id, and not be offered as a new employee.
            Paseo::escribir(QStringLiteral("ana"));
            Paseo::tecla(Qt::Key_Tab);
        });
        Paseo::tecla(Qt::Key_Tab);
        ASSERT_TRUE(p.esperarRespuestas());
        EXPECT_EQ(f->cboEmpleado()->currentText(), QStringLiteral("Ana"));
        EXPECT_GT(f->cboEmpleado()->currentData().toInt(), 0);
        Paseo::clic(f->findChild<QPushButton*>(QStringLiteral("cmdCancelar")));
    });
    // The one row is the service seeded for animal 3.
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM CaloresServicios")).toInt(), 1);
    // No box was shown during the whole walk, which also rules out the question about creating an
    // employee.
    EXPECT_TRUE(p.mensajes().isEmpty());
}

// A write of the batch the file refuses (here the empty check of a female
// due later) reaches the central handler under the services' acceptance;
// going on leaves nothing of the selection and opens the grid on the day.
TEST(PaseoMenus, UnaEscrituraFallidaDeLosServiciosVaAlManejador)
{
    const RelojFijo reloj(QDate(2025, 3, 28));
    Paseo p;
    const QString ruta = fincaServicios(QStringLiteral("ServiciosFallidos.fin"));
    {
        auto c = fincaprueba::abrir(ruta);
        // Animal 2 is expected to give birth on 2025-06-01, after the service day of 28 March.
        // That is the condition under which accepting her service also writes a new row in
        // Palpaciones.
        c->execute(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion, FechaPartoEsperado) "
                                  "VALUES (2, '2025-01-05', 60, '2025-06-01')"));
        // Aborts any insert into Palpaciones from here on. It has to come after the seeding insert
        // above, which it would otherwise refuse as well.
        c->execute(QStringLiteral("CREATE TRIGGER sin_palpaciones BEFORE INSERT ON Palpaciones BEGIN SELECT RAISE(ABORT, 'no'); END"));
    }
    abrirServicios(p, ruta, [&p](QWidget* d) {
        auto* f = qobject_cast<frmServicios*>(d);
        ASSERT_NE(f, nullptr);
        Paseo::clic(f->dpFecha());
        Paseo::tecla(Qt::Key_Tab);
        Paseo::escribir(QStringLiteral("I"));
        ASSERT_EQ(f->cboTipoServicio()->currentText(), QStringLiteral("IATF"));
        Paseo::tecla(Qt::Key_Tab);
        Paseo::escribir(QStringLiteral("P"));
        ASSERT_EQ(f->cboToro()->currentText(), QStringLiteral("Pajilla X"));
        // The box appears while the accept button's click is being handled, so its answer is
        // queued just before.
        p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
        Paseo::clic(f->findChild<QPushButton*>(QStringLiteral("cmdAceptar")));
    });
    db::Connection& c = fincaprueba::conexion();
    // On the 28th neither female has a service yet, so a batch that went through would leave 3
    // rows. Only animal 2 causes the failure, but animal 3's service must not remain either: the
    // selection is written as a whole or not at all.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM CaloresServicios")).toInt(), 1);
    // The error is logged under the workspace form that does the writing, not under the dialog
    // that was accepted.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RegistroErrores WHERE Procedimiento = 'fServicios_Aceptar' "
                                      "AND Objeto = 'frmPotreros'"))
                  .toInt(),
              1);
    // The messages are joined so that one search covers them all, whichever position the text
    // would have.
    EXPECT_FALSE(p.mensajes().join(u'|').contains(QStringLiteral("Error en Datos")));
    ASSERT_TRUE(Paseo::esperar([] {
        QWidget* datos = WindowManager::instancia().ventana(QStringLiteral("frmDatos"));
        return datos && datos->isVisible();
    }));
}

// "Servicios" from the menu of the list's empty space, no animal
// selected: nothing is written and the heat and service grid still opens.
TEST(PaseoMenus, ServiciosSinAnimalesElegidosAbrenLaRejillaDeCalores)
{
    // The steps of abrirServicios are written out here because that helper selects two rows and
    // opens the menu on one of them.
    const RelojFijo reloj(QDate(2025, 3, 28));
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaServicios(QStringLiteral("ServiciosSinSeleccion.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    auto* w = WindowManager::instancia().ventana<frmPotreros>(QStringLiteral("frmPotreros"));
    ASSERT_NE(w, nullptr);
    QListWidget* lista = w->lvwAnimales();
    ASSERT_EQ(lista->count(), 3);
    const QPoint vacio(5, lista->viewport()->height() - 5);
    // Makes sure the point really lies below the last row; on a row, the right click would open
    // the menu for an animal and the test would no longer cover an empty selection.
    ASSERT_EQ(lista->itemAt(vacio), nullptr);
    // A left click on empty space clears any selection; the right click that follows is not relied
    // upon for that.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, vacio);
    Paseo::asentar();
    ASSERT_TRUE(lista->selectedItems().isEmpty());
    p.alAparecer(QStringLiteral("menu Animal"), elegir(QStringLiteral("Servicios")));
    p.alAparecer(QStringLiteral("Servicios Múltiple"), [](QWidget* d) {
        auto* f = qobject_cast<frmServicios*>(d);
        ASSERT_NE(f, nullptr);
        Paseo::clic(f->dpFecha());
        Paseo::tecla(Qt::Key_Tab);
        Paseo::escribir(QStringLiteral("I"));
        ASSERT_EQ(f->cboTipoServicio()->currentText(), QStringLiteral("IATF"));
        Paseo::tecla(Qt::Key_Tab);
        Paseo::escribir(QStringLiteral("P"));
        ASSERT_EQ(f->cboToro()->currentText(), QStringLiteral("Pajilla X"));
        Paseo::clic(f->findChild<QPushButton*>(QStringLiteral("cmdAceptar")));
    });
    clicDerecho(lista, vacio);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    // Still the seeded service alone, although a type and a straw were chosen and accepted: the
    // service is written per selected animal, and there was none.
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM CaloresServicios")).toInt(), 1);
    ASSERT_TRUE(Paseo::esperar([] {
        QWidget* datos = WindowManager::instancia().ventana(QStringLiteral("frmDatos"));
        return datos && datos->isVisible();
    }));
}

// Finds the tab by its caption, so the order of the pages may change. If no tab has that caption
// nothing is clicked and the current page stays.
void clicPestana(QTabBar* t, const QString& texto)
{
    for (int i = 0; i < t->count(); ++i)
        if (t->tabText(i) == texto)
            QTest::mouseClick(t, Qt::LeftButton, {}, t->tabRect(i).center());
    Paseo::asentar();
}

TEST(PaseoMenus, ElArbolDeEconomiaAgregaHabilitaYEliminaDesdeSusMenus)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("Economia.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    // The template's own activities and items are removed so that the counts and ids below depend
    // only on the rows inserted here. It is done before the settings window opens, since its tree
    // is filled from these tables.
    c.execute(QStringLiteral("DELETE FROM ListaActividades"));
    c.execute(QStringLiteral("DELETE FROM ListaRubros"));
    c.execute(QStringLiteral("INSERT INTO ListaActividades (IDActividad, Descripcion, Activo) VALUES (1, 'Leche', -1), (3, 'Carne', 0)"));
    c.execute(QStringLiteral("INSERT OR REPLACE INTO ListaConceptos (IDConcepto, IDTipo, Descripcion) VALUES (15, 2, 'Animales')"));
    // Both items hang from activity 1, type 2 and concept 15, the numbers that make up the key
    // A1T2D15. The first is the one the program treats as mandatory; the second gets a transaction
    // in Economia on the next line.
    c.execute(QStringLiteral("INSERT INTO ListaRubros (IDRubro, IDActividad, IDTipo, IDConcepto, Descripcion) VALUES "
                             "(1, 1, 2, 15, 'Hembras Adultas descarte'), (2, 1, 2, 15, 'Forraje')"));
    c.execute(QStringLiteral("INSERT INTO Economia (IDRubro, Valor) VALUES (2, 100)"));

    frmParametros* f = nullptr;
    // The window is not answered and closed as a dialog would be: the callback only keeps its
    // pointer, and the rest of the test works on it while it stays open.
    p.alAparecer(QStringLiteral("Parámetros generales"), [&f](QWidget* w) { f = qobject_cast<frmParametros*>(w); });
    p.pulsar(kParametros);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_NE(f, nullptr);
    {
        ASSERT_TRUE(Paseo::esperar([f] { return f->isVisible() && f->isActiveWindow(); }));
        clicPestana(f->tabParam(), QStringLiteral("PUC"));
        QTreeWidget* arbol = f->tvwEconomia();
        // Goes from the activity down to the concept, because a node is laid out only when all its
        // parents are open, and the clicks need a real rectangle for each item.
        for (const char* clave : {"A1", "A1T2", "A1T2D15"})
            f->nodoEconomia(QString::fromLatin1(clave))->setExpanded(true);
        Paseo::asentar();
        // The node is looked up by key on every click, since adding, deleting or toggling may have
        // changed the tree in between. It is scrolled into view first because visualItemRect gives
        // viewport coordinates. An unknown key is reported and skipped.
        auto clicEn = [&](const QString& clave) {
            QTreeWidgetItem* n = f->nodoEconomia(clave);
            EXPECT_NE(n, nullptr) << clave.toStdString();
            if (n) {
                arbol->scrollToItem(n);
                clicDerecho(arbol, arbol->visualItemRect(n).center());
            }
        };
        auto vacio = [&] { clicDerecho(arbol, QPoint(5, arbol->viewport()->height() - 5)); };

        // A new activity; a namesake in other case is refused; Cancel adds nothing.
        p.alAparecer(QStringLiteral("menu Nueva actividad"), elegir(QStringLiteral("Adicionar actividad")));
        p.alAparecer(QStringLiteral("Escriba el nombre de la nueva actividad"), contestar(QStringLiteral("Lana")));
        vacio();
        ASSERT_TRUE(p.esperarRespuestas());
        p.alAparecer(QStringLiteral("menu Nueva actividad"), elegir(QStringLiteral("Adicionar actividad")));
        p.alAparecer(QStringLiteral("Escriba el nombre de la nueva actividad"), contestar(QStringLiteral("LECHE")));
        p.responder(QStringLiteral("Esa actividad ya está registrada"));
        vacio();
        ASSERT_TRUE(p.esperarRespuestas());
        p.alAparecer(QStringLiteral("menu Nueva actividad"), elegir(QStringLiteral("Adicionar actividad")));
        p.alAparecer(QStringLiteral("Escriba el nombre de la nueva actividad"), contestar(QStringLiteral("Miel"), false));
        vacio();
        ASSERT_TRUE(p.esperarRespuestas());
        const qint64 lana = c.scalar(QStringLiteral("SELECT IDActividad FROM ListaActividades WHERE Descripcion = 'Lana'")).toLongLong();
        // Ids 1 and 3 are seeded, so an id above 3 shows that the new activity took a fresh one
        // instead of filling the gap at 2.
        EXPECT_GT(lana, 3);
        // "Leche", "Carne" and "Lana"; neither the refused "LECHE" nor the cancelled "Miel" was
        // stored.
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ListaActividades")).toInt(), 3);
        // Fatal, because the next line reads the node's image. The key is built from the new id,
        // so this also shows that the tree was updated without reopening the window.
        ASSERT_NE(f->nodoEconomia(QStringLiteral("A%1").arg(lana)), nullptr);
        EXPECT_EQ(ImagenesArbol::ImagenDe(f->nodoEconomia(QStringLiteral("A%1").arg(lana))), ImagenesArbol::kVerdeCerrado);

        // "Carne" enabled, "Leche" disabled (folded, grey).
        p.alAparecer(QStringLiteral("menu Activar Actividad"), elegir(QStringLiteral("Habilitar Actividad")));
        // The menu depends on the node's state: a disabled activity offers only to be enabled, an
        // enabled one to be disabled, so each step must find the activity in the state left by the
        // one before.
        clicEn(QStringLiteral("A3"));
        ASSERT_TRUE(p.esperarRespuestas());
        p.alAparecer(QStringLiteral("menu Desactivar Actividad"), elegir(QStringLiteral("Deshabilitar Actividad")));
        clicEn(QStringLiteral("A1"));
        ASSERT_TRUE(p.esperarRespuestas());
        // The seeds mark an active row with -1, but the program writes 1 when it enables one;
        // hence "3:1" and not "3:-1".
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(IDActividad || ':' || Activo) FROM ListaActividades WHERE IDActividad IN (1, 3)"))
                      .toString(),
                  QStringLiteral("1:0,3:1"));
        EXPECT_FALSE(f->nodoEconomia(QStringLiteral("A1"))->isExpanded());
        EXPECT_EQ(ImagenesArbol::ImagenDe(f->nodoEconomia(QStringLiteral("A1"))), ImagenesArbol::kGrisCerrado);
        EXPECT_EQ(ImagenesArbol::ImagenDe(f->nodoEconomia(QStringLiteral("A3"))), ImagenesArbol::kVerdeCerrado);
        // "Leche" is enabled again because the item steps further down work below this activity.
        p.alAparecer(QStringLiteral("menu Activar Actividad"), elegir(QStringLiteral("Habilitar Actividad")));
        clicEn(QStringLiteral("A1"));
        ASSERT_TRUE(p.esperarRespuestas());
        EXPECT_EQ(ImagenesArbol::ImagenDe(f->nodoEconomia(QStringLiteral("A1"))), ImagenesArbol::kVerdeCerrado);
        // Disabling folded the node and enabling does not unfold it, so it is opened by hand to
        // bring its items back within reach of the clicks.
        f->nodoEconomia(QStringLiteral("A1"))->setExpanded(true);
        Paseo::asentar();

        // A disabling the file refuses goes to the handler; going on past it
        // leaves the node as the row still is, green and open.
        c.execute(QStringLiteral("CREATE TRIGGER no_desactivar BEFORE UPDATE ON ListaActividades BEGIN SELECT RAISE(ABORT, 'no'); END"));
        p.alAparecer(QStringLiteral("menu Desactivar Actividad"), elegir(QStringLiteral("Deshabilitar Actividad")));
        p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
        clicEn(QStringLiteral("A1"));
        ASSERT_TRUE(p.esperarRespuestas());
        // Removed at once, so that the trigger refuses only the one update under test.
        c.execute(QStringLiteral("DROP TRIGGER no_desactivar"));
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT Activo FROM ListaActividades WHERE IDActividad = 1")).toInt(), 1);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RegistroErrores WHERE Procedimiento = 'mnuDisableActivity_Click' "
                                          "AND Objeto = 'frmPopup'"))
                      .toInt(),
                  1);
        EXPECT_EQ(ImagenesArbol::ImagenDe(f->nodoEconomia(QStringLiteral("A1"))), ImagenesArbol::kVerdeCerrado);
        EXPECT_TRUE(f->nodoEconomia(QStringLiteral("A1"))->isExpanded());

        // Items: "forraje" beside "Forraje" (case tells them apart), "Forraje" twice refused.
        p.alAparecer(QStringLiteral("menu Adicionar"), elegir(QStringLiteral("Adicionar rubro")));
        p.alAparecer(QStringLiteral("Escriba el nombre del nuevo item"), contestar(QStringLiteral("forraje")));
        clicEn(QStringLiteral("A1T2D15"));
        ASSERT_TRUE(p.esperarRespuestas());
        p.alAparecer(QStringLiteral("menu Adicionar"), elegir(QStringLiteral("Adicionar rubro")));
        p.alAparecer(QStringLiteral("Escriba el nombre del nuevo item"), contestar(QStringLiteral("Forraje")));
        p.responder(QStringLiteral("Nombre duplicado"));
        clicEn(QStringLiteral("A1T2D15"));
        ASSERT_TRUE(p.esperarRespuestas());
        // The two seeded items plus "forraje"; the second "Forraje" added nothing.
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ListaRubros WHERE IDConcepto = 15 AND IDActividad = 1")).toInt(), 3);
        EXPECT_EQ(ImagenesArbol::ImagenDe(f->nodoEconomia(QStringLiteral("A1T2D15Iforraje"))), ImagenesArbol::kVerdeCerrado);

        // Deletes: the mandatory item and a booked one refused; the new one goes with its tombstone.
        p.alAparecer(QStringLiteral("menu Eliminar"), elegir(QStringLiteral("Eliminar rubro")));
        // This item has no transaction in Economia, so the refusal can come only from its being
        // mandatory.
        p.responder(QStringLiteral("No se puede eliminar. Hembras adultas de descarte es un rubro obligatorio."));
        clicEn(QStringLiteral("A1T2D15IHembras Adultas descarte"));
        ASSERT_TRUE(p.esperarRespuestas());
        p.alAparecer(QStringLiteral("menu Eliminar"), elegir(QStringLiteral("Eliminar rubro")));
        p.responder(QStringLiteral("No se puede eliminar el rubro ya que existen registros de transacciones asociados a este."));
        clicEn(QStringLiteral("A1T2D15IForraje"));
        ASSERT_TRUE(p.esperarRespuestas());
        // Read before the deletion, as the row is gone afterwards, and needed to find its entry in
        // RegistroEliminado. COLLATE BINARY makes the comparison respect case whatever the
        // column's own rule, so the guid of "Forraje" is not taken by mistake.
        const QString guid = c.scalar(QStringLiteral("SELECT GuidListaRubroEconomia FROM ListaRubros WHERE Descripcion = 'forraje' COLLATE BINARY")).toString();
        p.alAparecer(QStringLiteral("menu Eliminar"), elegir(QStringLiteral("Eliminar rubro")));
        clicEn(QStringLiteral("A1T2D15Iforraje"));
        ASSERT_TRUE(p.esperarRespuestas());
        // Only the lower-case node may go; its namesake has to survive both in the tree and, as
        // the query below confirms, in the table.
        EXPECT_EQ(f->nodoEconomia(QStringLiteral("A1T2D15Iforraje")), nullptr);
        EXPECT_NE(f->nodoEconomia(QStringLiteral("A1T2D15IForraje")), nullptr);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(Descripcion) FROM ListaRubros WHERE IDConcepto = 15")).toString(),
                  QStringLiteral("Hembras Adultas descarte,Forraje"));
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RegistroEliminado WHERE GuidRegistro = ?"), {guid}).toInt(), 1);

        Paseo::clic(arbol);
        Paseo::cerrar(frmParametros::abierta());  // its close box: Esc does nothing here
    }
    // The window may be destroyed some time after its close box is used, so its disappearance is
    // waited for before the test ends.
    ASSERT_TRUE(Paseo::esperar([] { return frmParametros::abierta() == nullptr; }));
}

}  // namespace
