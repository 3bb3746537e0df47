// Walks: the farm opens on its paddock workspace; the farmer picks paddocks
// in the tree, drags animals onto another paddock and closes the farm.

#include "core/ControlErrores.h"
#include "core/basFunciones.h"
#include "core/db/DbError.h"
#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/Paseo.h"
#include "support/VeredictoRetenido.h"
#include "paddocks/basPotreros.h"
#include "animals/frmAnimal.h"

#include "core/CatalogoAjustes.h"
#include "core/FarmHandles.h"
#include "core/VerificacionFinca.h"
#include "core/db/Connection.h"
#include "core/ui/WindowManager.h"
#include "listings/frmListado.h"
#include "listings/frmReportes.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/basListados.h"
#include "paddocks/frmDetallePotrero.h"
#include "paddocks/frmPotreros.h"
#include "shell/AperturaFinca.h"
#include "shell/CopiasSeguridad.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include "core/ui/CajaFecha.h"
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QMimeData>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

namespace {

using paseo::Paseo;
using fincaprueba::D;

constexpr int kCerrarGranja = 401;
constexpr int kPotreros = 701;

// A farm with a paddock "Alto" (1234) holding a pen, and 25 animals present
// today: 10 in "General", 10 in "Alto", 5 in its pen.
QString sembrarFinca(const QString& nombre)
{
    const QString ruta = fincaprueba::copiarPlantilla(nombre);
    auto c = fincaprueba::abrir(ruta);
    c->execute(QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre, IDPotreroPadre, Activo) VALUES "
                              "(1234, 'Alto', 0, -1), (1235, 'Alto Corral', 1234, -1), (40, 'Bajo', 0, -1)"));
    const QDate entrada = QDate::currentDate().addDays(-30);
    for (int a = 1; a <= 25; ++a) {
        c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES (?, ?, -1, -1)"),
                   {a, QStringLiteral("Oveja %1").arg(a, 2, 10, QLatin1Char('0'))});
        c->execute(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (?, ?, ?)"),
                   {a <= 10 ? 1 : (a <= 20 ? 1234 : 1235), a, entrada});
    }
    return ruta;
}

frmPotreros* abrirFinca(Paseo& p, const QString& ruta)
{
    EXPECT_TRUE(p.principal().AbrirArchivo(ruta));
    EXPECT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    return WindowManager::instancia().ventana<frmPotreros>(QStringLiteral("frmPotreros"));
}

QTreeWidgetItem* nodo(frmPotreros* w, const QString& texto)
{
    const auto hallados = w->tvwGalpones()->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
    return hallados.isEmpty() ? nullptr : hallados.first();
}

void clicEnNodo(frmPotreros* w, QTreeWidgetItem* n)
{
    QTreeWidget* arbol = w->tvwGalpones();
    arbol->scrollToItem(n);
    QTest::mouseClick(arbol->viewport(), Qt::LeftButton, {}, arbol->visualItemRect(n).center());
    Paseo::asentar();
}

QString barra(frmPotreros* w)
{
    return w->Label3()->text() + w->Label1()->text();
}

TEST(PaseoPotreros, LaFincaAbreEnSuEspacioYElArbolEligeElPotrero)
{
    Paseo p;
    frmPotreros* w = abrirFinca(p, sembrarFinca(QStringLiteral("Pastizal.fin")));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Granja - Pastizal"));
    EXPECT_EQ(barra(w), QStringLiteral("Total animales en Todos los potreros: 25"));
    EXPECT_EQ(w->lvwAnimales()->count(), 25);
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT COUNT(DISTINCT IDAnimal) FROM PastoreoVisual")).toInt(), 25);

    // Alto (k1234) lists its own animals and its pen's.
    clicEnNodo(w, nodo(w, QStringLiteral("Alto")));
    EXPECT_EQ(barra(w), QStringLiteral("Total animales en Alto: 15"));
    EXPECT_EQ(w->IDPotreroActual(), 1234);
    ASSERT_NE(nodo(w, QStringLiteral("Alto Corral")), nullptr);
    clicEnNodo(w, nodo(w, QStringLiteral("Alto")));
    EXPECT_EQ(nodo(w, QStringLiteral("Alto"))->childCount(), 1);  // children load once
    clicEnNodo(w, nodo(w, QStringLiteral("Bajo")));
    EXPECT_EQ(barra(w), QStringLiteral("Total animales en Bajo: 0"));

    // A new date changes nothing until a paddock is chosen again.
    w->dtFecha()->setFocus();
    Paseo::tecla(Qt::Key_Down);
    EXPECT_EQ(barra(w), QStringLiteral("Total animales en Bajo: 0"));
    clicEnNodo(w, nodo(w, QStringLiteral("Todos los potreros")));
    Paseo::captura(QStringLiteral("espacio-potreros"), &p.principal());
    p.pulsar(kPotreros);  // the ribbon brings it back to the front
    EXPECT_EQ(WindowManager::instancia().ventana(QStringLiteral("frmPotreros")), w);
}

// A paddock whose animals cannot be read goes to the central handler under
// the listing; going on lists none and the bar reads its 0, the work table
// emptied, rather than the last paddock's animals under this one.
TEST(PaseoPotreros, UnaListaQueNoSeLeeQuedaVaciaAlSeguir)
{
    Paseo p;
    frmPotreros* w = abrirFinca(p, sembrarFinca(QStringLiteral("PastizalIlegible.fin")));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->lvwAnimales()->count(), 25);
    db::Connection& c = fincaprueba::conexion();
    QStringList informados;
    {
        fincaprueba::LecturaRechazada rechazo(c, QStringLiteral("Pastoreo"));
        p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
        clicEnNodo(w, nodo(w, QStringLiteral("Alto")));
        ASSERT_TRUE(p.esperarRespuestas());
        informados = rechazo.informados;
    }
    EXPECT_EQ(informados, QStringList{QStringLiteral("frmPotreros.CargarLvwAnimales")});
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")).toInt(), 2);
    EXPECT_EQ(w->lvwAnimales()->count(), 0);
    EXPECT_EQ(barra(w), QStringLiteral("Total animales en Alto: 0"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM PastoreoVisual")).toInt(), 0);
    // Read again, the paddock lists its animals.
    clicEnNodo(w, nodo(w, QStringLiteral("Alto")));
    EXPECT_EQ(barra(w), QStringLiteral("Total animales en Alto: 15"));
}

// The tablet mode the program keeps (the screen-mode command's setting)
// makes the paddock workspace's lists larger than the program's letter.
// The list shows what the last listing read: a farm changed elsewhere
// leaves it as it is when the workspace comes back to the front.
TEST(PaseoPotreros, VolverAlEspacioNoRellenaLaListaPorSiSolo)
{
    Paseo p;
    frmPotreros* w = abrirFinca(p, sembrarFinca(QStringLiteral("Pastizal.fin")));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->lvwAnimales()->count(), 25);
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES (26, 'Oveja 26', -1, -1)"));
    c.execute(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (1, 26, '2022-01-01')"));
    QMdiSubWindow* marco = WindowManager::marco(w);
    ASSERT_NE(marco, nullptr);
    QMdiSubWindow* otra = marco->mdiArea()->addSubWindow(new QWidget);
    otra->show();
    marco->mdiArea()->setActiveSubWindow(otra);
    Paseo::asentar();
    marco->mdiArea()->setActiveSubWindow(marco);
    Paseo::asentar();
    EXPECT_EQ(w->lvwAnimales()->count(), 25);
    EXPECT_EQ(barra(w), QStringLiteral("Total animales en Todos los potreros: 25"));
    otra->close();
    Paseo::asentar();
}

TEST(PaseoPotreros, EnModoTabletaLasListasSeVenGrandes)
{
    const ajustes::Ajuste& modo = ajustes::registro::TipoDispositivo;
    ASSERT_NE(QApplication::font().pointSize(), 12);
    ASSERT_TRUE(ajustes::Guardar(modo, QStringLiteral("Tablet")));
    Paseo p;
    frmPotreros* w = abrirFinca(p, sembrarFinca(QStringLiteral("Tableta.fin")));
    ajustes::Guardar(modo, QStringLiteral("Computador"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->lvwAnimales()->font().pointSize(), 12);
    EXPECT_EQ(w->lvwPotreros()->font().pointSize(), 12);
}

TEST(PaseoPotreros, DobleClicOEnterEnUnAnimalAbreSuFicha)
{
    Paseo p;
    frmPotreros* w = abrirFinca(p, sembrarFinca(QStringLiteral("Fichas.fin")));
    ASSERT_NE(w, nullptr);
    clicEnNodo(w, nodo(w, QStringLiteral("General")));
    QListWidget* lista = w->lvwAnimales();
    ASSERT_GE(lista->count(), 2);
    auto numero = [&](int fila) { return basPotreros::LeerClaveAnimal(lista->item(fila)->data(Qt::UserRole).toString())->idAnimal; };
    auto ficha = [] { return qobject_cast<frmAnimal*>(WindowManager::instancia().ventana(QString::fromLatin1(frmAnimal::kNombre))); };

    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->item(0)).center());
    ASSERT_TRUE(Paseo::esperar([&] { return ficha() && ficha()->isVisible(); }));
    EXPECT_EQ(ficha()->cboIdentifica()->currentData().toLongLong(), numero(0));

    // Enter on the second animal opens the record afresh on it.
    WindowManager::instancia().mostrar(QStringLiteral("frmPotreros"));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->item(1)).center());
    Paseo::tecla(Qt::Key_Return);
    ASSERT_TRUE(Paseo::esperar([&] { return ficha() && ficha()->isVisible() && ficha()->cboIdentifica()->currentData().toLongLong() == numero(1); }));
    Paseo::clic(ficha()->cmdCancelar());
    ASSERT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(QString::fromLatin1(frmAnimal::kNombre)); }));
}

// A record that cannot be opened reaches the central handler under the
// gesture that asked for it: the double click, or Enter.
TEST(PaseoPotreros, UnaFichaQueNoAbreVaAlManejadorConElGestoQueLaPidio)
{
    Paseo p;
    frmPotreros* w = abrirFinca(p, sembrarFinca(QStringLiteral("FichasFallidas.fin")));
    ASSERT_NE(w, nullptr);
    clicEnNodo(w, nodo(w, QStringLiteral("General")));
    QListWidget* lista = w->lvwAnimales();
    ASSERT_GE(lista->count(), 2);
    // The busy pointer shows while the record opens, and goes however it ends.
    QList<bool> ocupado;
    basFunciones::setAbridorFichaAnimal([&] {
        ocupado << (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
        throw db::Error(3146, QStringLiteral("La ficha no se pudo abrir."));
    });
    QStringList informados;
    ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
        informados << modulo + u'.' + procedimiento;
    });
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->item(0)).center());
    ASSERT_TRUE(p.esperarRespuestas()) << informados.join(u' ').toStdString();
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->item(1)).center());
    Paseo::tecla(Qt::Key_Return);
    ASSERT_TRUE(p.esperarRespuestas());
    ControlErrores::setObservador(nullptr);
    frmAnimal::registrarVentana();
    EXPECT_EQ(informados, (QStringList{QStringLiteral("frmPotreros.lvwAnimales_DblClick"),
                                       QStringLiteral("frmPotreros.lvwAnimales_KeyPress")}));
    EXPECT_EQ(ocupado, (QList<bool>{true, true}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(PaseoPotreros, ArrastrarAnimalesAlArbolLosMueveYRechazaElDelMismoDia)
{
    // A real platform runs its own drag loop; the path below is the offscreen one.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        GTEST_SKIP() << "drags are played offscreen only";
    Paseo p;
    const QString ruta = sembrarFinca(QStringLiteral("Arrastre.fin"));
    {
        // The second animal of "General" entered today.
        auto c = fincaprueba::abrir(ruta);
        c->execute(QStringLiteral("UPDATE Pastoreo SET FechaEntrada = ? WHERE IDAnimal = 2"), {QDate::currentDate()});
    }
    frmPotreros* w = abrirFinca(p, ruta);
    ASSERT_NE(w, nullptr);
    clicEnNodo(w, nodo(w, QStringLiteral("General")));
    QListWidget* lista = w->lvwAnimales();
    ASSERT_EQ(lista->count(), 10);
    // Oveja 01, 02 and 03: a click and two shift-arrows.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->item(0)).center());
    Paseo::tecla(Qt::Key_Down, Qt::ShiftModifier);
    Paseo::tecla(Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(lista->selectedItems().size(), 3);

    p.responder(QStringLiteral("No se permite entrar y sacar un animal el mísmo día"));
    QTreeWidget* arbol = w->tvwGalpones();
    const QPoint destino = arbol->visualItemRect(nodo(w, QStringLiteral("Bajo"))).center();
    const QPoint origen = lista->visualItemRect(lista->item(2)).center();
    // The farmer presses on the selection and pulls: the drag takes the keys.
    QTest::mousePress(lista->viewport(), Qt::LeftButton, {}, origen);
    for (const QPoint paso : {QPoint(4, 0), QPoint(30, 0)}) {
        QMouseEvent tiron(QEvent::MouseMove, origen + paso, lista->viewport()->mapToGlobal(origen + paso), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(lista->viewport(), &tiron);
    }
    QTest::mouseRelease(lista->viewport(), Qt::LeftButton, {}, origen + QPoint(30, 0));
    ASSERT_EQ(w->m_colItems.size(), 3);
    // The offscreen platform runs no drag loop: the pointer's path over the
    // tree is played as the platform would deliver it.
    std::unique_ptr<QMimeData> datos(w->datosArrastre());
    auto entregar = [&](QEvent::Type tipo, const QPoint& en) {
        if (tipo == QEvent::Drop) {
            QDropEvent e(en, Qt::MoveAction, datos.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(arbol->viewport(), &e);
            return e.isAccepted();
        }
        QDragMoveEvent e(en, Qt::MoveAction, datos.get(), Qt::LeftButton, Qt::NoModifier, tipo);
        QApplication::sendEvent(arbol->viewport(), &e);
        return e.isAccepted();
    };
    const QPoint sobreRaiz = arbol->visualItemRect(nodo(w, QStringLiteral("Todos los potreros"))).center();
    auto resaltado = [&](const QString& nombre) { return nodo(w, nombre)->data(0, Qt::BackgroundRole).isValid(); };
    entregar(QEvent::DragEnter, sobreRaiz);
    // The current paddock refuses the drop but is highlighted under the pointer.
    EXPECT_TRUE(resaltado(QStringLiteral("Todos los potreros")));
    EXPECT_TRUE(entregar(QEvent::DragMove, destino));
    EXPECT_TRUE(resaltado(QStringLiteral("Bajo")));
    EXPECT_FALSE(resaltado(QStringLiteral("Todos los potreros")));
    // Over empty space the highlight stays where it was.
    const QPoint vacio(2, arbol->viewport()->height() - 2);
    ASSERT_FALSE(arbol->indexAt(vacio).isValid());
    EXPECT_FALSE(entregar(QEvent::DragMove, vacio));
    EXPECT_TRUE(resaltado(QStringLiteral("Bajo")));
    // Text dragged in from elsewhere finds no paddock to drop on.
    QMimeData ajeno;
    ajeno.setText(QStringLiteral("3"));
    QDragMoveEvent extrano(destino, Qt::MoveAction, &ajeno, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(arbol->viewport(), &extrano);
    EXPECT_FALSE(extrano.isAccepted());
    EXPECT_TRUE(entregar(QEvent::Drop, destino));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_FALSE(resaltado(QStringLiteral("Bajo")));
    EXPECT_EQ(nodo(w, QStringLiteral("Bajo"))->text(0), QStringLiteral("Bajo"));
    EXPECT_EQ(w->m_colItems.size(), 3);
    auto& c = fincaprueba::conexion();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(IDAnimal) FROM (SELECT IDAnimal FROM Pastoreo WHERE IDPotrero = 40 "
                                      "AND FechaSalida IS NULL ORDER BY IDAnimal)")).toString(),
              QStringLiteral("1,3"));
    EXPECT_EQ(barra(w), QStringLiteral("Total animales en General: 8"));
}

TEST(PaseoPotreros, CerrarGranjaPreguntaYCancelarConservaLaFinca)
{
    Paseo p;
    frmPotreros* w = abrirFinca(p, sembrarFinca(QStringLiteral("Cierre.fin")));
    ASSERT_NE(w, nullptr);
    p.responder(QStringLiteral("Está seguro de que desea cerrar la finca actual ?"), QStringLiteral("Cancelar"));
    p.pulsar(kCerrarGranja);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(FarmHandles::isFarmOpen());
    EXPECT_TRUE(WindowManager::instancia().estaCargada(QStringLiteral("frmPotreros")));

    p.responder(QStringLiteral("Está seguro de que desea cerrar la finca actual ?"), QStringLiteral("Aceptar"));
    p.pulsar(kCerrarGranja);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_FALSE(FarmHandles::isFarmOpen());
    EXPECT_FALSE(WindowManager::instancia().estaCargada(QStringLiteral("frmPotreros")));
    EXPECT_EQ(p.principal().estadoMenus(), QStringLiteral("Inicial"));
    EXPECT_FALSE(p.principal().bAutenticadoEconomia);
}

// Picks the entry captioned `texto` of the menu that just opened.
std::function<void(QWidget*)> elegir(const QString& texto, bool* habilitada = nullptr)
{
    return [texto, habilitada](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (a->text() == texto) {
                if (habilitada)
                    *habilitada = a->isEnabled();
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                return;
            }
        ADD_FAILURE() << "no entry " << texto.toStdString();
    };
}

void clicDerecho(QAbstractItemView* vista, const QPoint& en)
{
    QTest::mouseClick(vista->viewport(), Qt::RightButton, {}, en);
    QContextMenuEvent e(QContextMenuEvent::Mouse, en, vista->viewport()->mapToGlobal(en));
    QApplication::sendEvent(vista->viewport(), &e);
}

TEST(PaseoPotreros, NuevoPotreroDesdeElMenuConSuResenaYLuegoSuFicha)
{
    Paseo p;
    const QString ruta = sembrarFinca(QStringLiteral("Ficha.fin"));
    frmPotreros* w = abrirFinca(p, ruta);
    ASSERT_NE(w, nullptr);
    QTreeWidget* arbol = w->tvwGalpones();

    // A right click below the last paddock: "Ficha de Potrero" is off; "Nuevo Potrero".
    bool fichaHabilitada = true;
    p.alAparecer(QStringLiteral("menu Potrero"), elegir(QStringLiteral("Nuevo Potrero")));
    p.alAparecer(QStringLiteral("Detalle Potrero, nuevo"), [&](QWidget* v) {
        auto* ficha = qobject_cast<frmDetallePotrero*>(v);
        ASSERT_NE(ficha, nullptr);
        EXPECT_EQ(ficha->tabPotrero()->count(), 1);
        ficha->txtPotrero()->setFocus();
        Paseo::escribir(QStringLiteral("Potrero 'Alto'"));
        Paseo::tecla(Qt::Key_Tab);
        Paseo::escribir(QStringLiteral("12,5"));
        ficha->findChild<QComboBox*>(QStringLiteral("cboPastoreo"))->setFocus();
        Paseo::tecla(Qt::Key_Down);
        Paseo::clic(ficha->findChild<QPushButton*>(QStringLiteral("cmdApply")));
        EXPECT_EQ(ficha->tabPotrero()->count(), 4);
        EXPECT_GT(ficha->IDPotreroActual(), 1);
        EXPECT_EQ(ficha->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->text(), QStringLiteral("Cerrar"));
        Paseo::clic(ficha->findChild<QPushButton*>(QStringLiteral("cmdCancel")));
    });
    p.responder(QStringLiteral("Creación o modificación realizada."));
    const QPoint vacio(20, arbol->viewport()->height() - 5);
    clicDerecho(arbol, vacio);
    ASSERT_TRUE(p.esperarRespuestas());
    auto& c = fincaprueba::conexion();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Area FROM Potreros WHERE Nombre = ?"), {QStringLiteral("Potrero 'Alto'")}).toDouble(), 12.5);
    // The template's grazing types, by name: one down from "Continuo".
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT l.Descripcion FROM Potreros p JOIN ListaPastoreo l ON l.IDPastoreo = p.IDPastoreo "
                                      "WHERE p.Nombre = ?"),
                       {QStringLiteral("Potrero 'Alto'")})
                  .toString(),
              QStringLiteral("Diferido"));
    ASSERT_NE(nodo(w, QStringLiteral("Potrero 'Alto'")), nullptr);

    // Its sheet from a right click on it: the name edited shows in the box.
    p.alAparecer(QStringLiteral("menu Potrero"), elegir(QStringLiteral("Ficha de Potrero"), &fichaHabilitada));
    p.alAparecer(QStringLiteral("Detalle Potrero"), [](QWidget* v) {
        auto* ficha = qobject_cast<frmDetallePotrero*>(v);
        ASSERT_NE(ficha, nullptr);
        EXPECT_EQ(ficha->txtPotrero()->text(), QStringLiteral("Potrero 'Alto'"));
        EXPECT_EQ(ficha->tabPotrero()->count(), 5);
        EXPECT_EQ(ficha->findChild<QLineEdit*>(QStringLiteral("txtArea"))->text(), QStringLiteral("12.5"));
        ficha->tabPotrero()->setCurrentIndex(1);
        EXPECT_EQ(ficha->txtTotalAnimales()->text(), QStringLiteral("0"));
        ficha->tabPotrero()->setCurrentIndex(4);
        Paseo::clic(ficha->findChild<QPushButton*>(QStringLiteral("cmdCancel")));
    });
    clicDerecho(arbol, arbol->visualItemRect(nodo(w, QStringLiteral("Potrero 'Alto'"))).center());
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(fichaHabilitada);

    // "Borrar Potrero" on it: asked, deactivated, gone from the tree.
    p.alAparecer(QStringLiteral("menu Potrero"), elegir(QStringLiteral("Borrar Potrero")));
    p.responder(QStringLiteral("¿Esta seguro que desea eliminar el potrero Potrero 'Alto'?"), QStringLiteral("Sí"));
    clicDerecho(arbol, arbol->visualItemRect(nodo(w, QStringLiteral("Potrero 'Alto'"))).center());
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(nodo(w, QStringLiteral("Potrero 'Alto'")), nullptr);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Activo FROM Potreros WHERE Nombre = ?"), {QStringLiteral("Potrero 'Alto'")}).toInt(), 0);
}

// The paddock list lies on its own tab, the tree's selection hidden behind
// it: the paddock menu popped on the list acts on the paddock clicked
// there, not on the one last chosen in the tree.
TEST(PaseoPotreros, BorrarDesdeLaListaDePotrerosActuaSobreElPotreroPulsado)
{
    Paseo p;
    const QString ruta = sembrarFinca(QStringLiteral("Pestanas.fin"));
    fincaprueba::abrir(ruta)->execute(
        QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre, IDPotreroPadre, Activo) VALUES (41, 'Lote Sur', NULL, -1), "
                       "(42, 'Lote Norte', NULL, -1)"));
    frmPotreros* w = abrirFinca(p, ruta);
    ASSERT_NE(w, nullptr);
    clicEnNodo(w, nodo(w, QStringLiteral("Bajo")));
    ASSERT_EQ(w->tvwGalpones()->currentItem()->text(0), QStringLiteral("Bajo"));

    QListWidget* lista = w->lvwPotreros();
    auto* pestanas = qobject_cast<QTabWidget*>(lista->parentWidget()->parentWidget());
    ASSERT_NE(pestanas, nullptr);
    QTest::mouseClick(pestanas->tabBar(), Qt::LeftButton, {}, pestanas->tabBar()->tabRect(pestanas->indexOf(lista)).center());
    Paseo::asentar();
    ASSERT_TRUE(lista->isVisible());
    EXPECT_FALSE(w->tvwGalpones()->isVisible());
    const auto sur = lista->findItems(QStringLiteral("Lote Sur"), Qt::MatchExactly);
    ASSERT_EQ(sur.size(), 1);
    p.alAparecer(QStringLiteral("menu Potrero"), elegir(QStringLiteral("Borrar Potrero")));
    p.responder(QStringLiteral("¿Esta seguro que desea eliminar el potrero Lote Sur?"), QStringLiteral("Sí"));
    clicDerecho(lista, lista->visualItemRect(sur.first()).center());
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    auto& c = fincaprueba::conexion();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Activo FROM Potreros WHERE IDPotrero = 41")).toInt(), 0);
    EXPECT_NE(c.scalar(QStringLiteral("SELECT Activo FROM Potreros WHERE IDPotrero = 40")).toInt(), 0);

    // A deactivation the file refuses reaches the central handler as the
    // menu form's command; the paddock stays active.
    c.execute(QStringLiteral("CREATE TRIGGER no_borrar BEFORE UPDATE OF Activo ON Potreros WHEN NEW.Activo = 0 "
                             "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    QStringList informados;
    ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
        informados << modulo + u'.' + procedimiento;
    });
    if (!lista->isVisible()) {
        QTest::mouseClick(pestanas->tabBar(), Qt::LeftButton, {}, pestanas->tabBar()->tabRect(pestanas->indexOf(lista)).center());
        Paseo::asentar();
    }
    const auto norte = lista->findItems(QStringLiteral("Lote Norte"), Qt::MatchExactly);
    ASSERT_EQ(norte.size(), 1);
    p.alAparecer(QStringLiteral("menu Potrero"), elegir(QStringLiteral("Borrar Potrero")));
    p.responder(QStringLiteral("¿Esta seguro que desea eliminar el potrero Lote Norte?"), QStringLiteral("Sí"));
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
    clicDerecho(lista, lista->visualItemRect(norte.first()).center());
    ASSERT_TRUE(p.esperarRespuestas());
    ControlErrores::setObservador(nullptr);
    c.execute(QStringLiteral("DROP TRIGGER no_borrar"));
    EXPECT_EQ(informados, QStringList{QStringLiteral("frmPopup.mnuPoBorrar_Click")});
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Paso FROM RegistroErrores WHERE Procedimiento = 'mnuPoBorrar_Click' "
                                      "ORDER BY rowid DESC LIMIT 1"))
                  .toInt(),
              6);  // the deactivation's step
    EXPECT_NE(c.scalar(QStringLiteral("SELECT Activo FROM Potreros WHERE IDPotrero = 42")).toInt(), 0);
}

TEST(PaseoPotreros, RenombrarEnElArbolYSoltarEnLaListaDePotreros)
{
    // A real platform runs its own drag loop; the path below is the offscreen one.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        GTEST_SKIP() << "drags are played offscreen only";
    Paseo p;
    const QString ruta = sembrarFinca(QStringLiteral("Nombres.fin"));
    // A second root, which the paddock list shows beside "Todos los potreros".
    fincaprueba::abrir(ruta)->execute(
        QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre, IDPotreroPadre, Activo) VALUES (41, 'Lote Sur', NULL, -1)"));
    frmPotreros* w = abrirFinca(p, ruta);
    ASSERT_NE(w, nullptr);
    clicEnNodo(w, nodo(w, QStringLiteral("Bajo")));
    Paseo::tecla(Qt::Key_F2);
    Paseo::escribir(QStringLiteral("Bajo Río"));
    Paseo::tecla(Qt::Key_Return);
    Paseo::asentar();
    auto& c = fincaprueba::conexion();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Nombre FROM Potreros WHERE IDPotrero = 40")).toString(), QStringLiteral("Bajo Río"));
    // A blank name is stored as typed, with nothing asked.
    Paseo::tecla(Qt::Key_F2);
    Paseo::tecla(Qt::Key_Space);
    Paseo::tecla(Qt::Key_Return);
    Paseo::asentar();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Nombre FROM Potreros WHERE IDPotrero = 40")).toString(), QStringLiteral(" "));
    EXPECT_NE(nodo(w, QStringLiteral(" ")), nullptr);

    // From the root's list to "Lote Sur" on the paddock list: moved, gone from the list.
    QListWidget* lista = w->lvwPotreros();
    auto* pestanas = qobject_cast<QTabWidget*>(lista->parentWidget()->parentWidget());
    ASSERT_NE(pestanas, nullptr);
    pestanas->setCurrentWidget(lista);
    Paseo::asentar();
    const auto raiz = lista->findItems(QStringLiteral("Todos los potreros"), Qt::MatchExactly);
    ASSERT_EQ(raiz.size(), 1);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(raiz.first()).center());
    Paseo::asentar();
    EXPECT_EQ(w->claveNodoActual(), QStringLiteral("k000"));
    QListWidget* animales = w->lvwAnimales();
    ASSERT_EQ(animales->count(), 25);
    QTest::mouseClick(animales->viewport(), Qt::LeftButton, {}, animales->visualItemRect(animales->item(0)).center());
    const QPoint origen = animales->visualItemRect(animales->item(0)).center();
    QTest::mousePress(animales->viewport(), Qt::LeftButton, {}, origen);
    for (const QPoint paso : {QPoint(4, 0), QPoint(30, 0)}) {
        QMouseEvent tiron(QEvent::MouseMove, origen + paso, animales->viewport()->mapToGlobal(origen + paso), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(animales->viewport(), &tiron);
    }
    QTest::mouseRelease(animales->viewport(), Qt::LeftButton, {}, origen + QPoint(30, 0));
    ASSERT_EQ(w->m_colItems.size(), 1);
    const QPoint destino = lista->visualItemRect(lista->findItems(QStringLiteral("Lote Sur"), Qt::MatchExactly).first()).center();
    std::unique_ptr<QMimeData> datos(w->datosArrastre());
    QDragMoveEvent mover(destino, Qt::MoveAction, datos.get(), Qt::LeftButton, Qt::NoModifier, QEvent::DragEnter);
    QApplication::sendEvent(lista->viewport(), &mover);
    QDragMoveEvent sobre(destino, Qt::MoveAction, datos.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(lista->viewport(), &sobre);
    EXPECT_TRUE(sobre.isAccepted());
    QDropEvent soltar(destino, Qt::MoveAction, datos.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(lista->viewport(), &soltar);
    EXPECT_EQ(soltar.dropAction(), Qt::MoveAction);
    Paseo::asentar();
    EXPECT_EQ(animales->count(), 24);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Pastoreo WHERE IDAnimal = 1 AND FechaSalida IS NULL")).toInt(), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT IDPotrero FROM Pastoreo WHERE IDAnimal = 1 AND FechaSalida IS NULL")).toInt(), 41);

    // Renamed in the paddock list: stored; the tree shows the old name
    // until the paddocks load again.
    QListWidgetItem* sur = lista->findItems(QStringLiteral("Lote Sur"), Qt::MatchExactly).first();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(sur).center());
    Paseo::asentar();
    Paseo::tecla(Qt::Key_F2);
    Paseo::escribir(QStringLiteral("Lote Sur Nuevo"));
    Paseo::tecla(Qt::Key_Return);
    Paseo::asentar();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Nombre FROM Potreros WHERE IDPotrero = 41")).toString(), QStringLiteral("Lote Sur Nuevo"));
    EXPECT_EQ(sur->text(), QStringLiteral("Lote Sur Nuevo"));
    EXPECT_NE(nodo(w, QStringLiteral("Lote Sur")), nullptr);
    EXPECT_EQ(nodo(w, QStringLiteral("Lote Sur Nuevo")), nullptr);

    // A rename the file refuses goes to the central handler; the list then
    // shows the stored name again, not one the farm does not hold.
    c.execute(QStringLiteral("CREATE TRIGGER no_renombrar BEFORE UPDATE OF Nombre ON Potreros "
                             "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
    Paseo::tecla(Qt::Key_F2);
    Paseo::escribir(QStringLiteral("Lote Norte"));
    Paseo::tecla(Qt::Key_Return);
    Paseo::asentar();
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Nombre FROM Potreros WHERE IDPotrero = 41")).toString(), QStringLiteral("Lote Sur Nuevo"));
    EXPECT_EQ(sur->text(), QStringLiteral("Lote Sur Nuevo"));
    c.execute(QStringLiteral("DROP TRIGGER no_renombrar"));
}

}  // namespace

// "Filtro Animales" on a paddock: the criteria wizard keeps its males; a
// cancelled wizard leaves the list as it was.
TEST(PaseoPotreros, FiltroAnimalesRecargaElNodoConLosQueCumplen)
{
    Paseo p;
    const QString ruta = sembrarFinca(QStringLiteral("FiltroAnimales.fin"));
    fincaprueba::abrir(ruta)->execute(QStringLiteral("UPDATE Animales SET Sexo = 0 WHERE IDAnimal IN (3, 11, 12, 21)"));
    frmPotreros* w = abrirFinca(p, ruta);
    ASSERT_NE(w, nullptr);
    QTreeWidget* arbol = w->tvwGalpones();
    clicEnNodo(w, nodo(w, QStringLiteral("Alto")));
    ASSERT_EQ(w->lvwAnimales()->count(), 15);

    auto criterios = [&p](bool terminar) {
        return [terminar, &p](QWidget* v) {
            auto* f = qobject_cast<basListados::frmReportes*>(v);
            ASSERT_NE(f, nullptr);
            // The hourglass over the main window while the wizard is open;
            // the wizard keeps its own pointer.
            EXPECT_EQ(p.principal().cursor().shape(), Qt::WaitCursor);
            EXPECT_EQ(f->cursor().shape(), Qt::ArrowCursor);
            QTabBar* tabs = f->tabCualitativos;
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i) == QStringLiteral("Sexo"))
                    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            const auto machos = f->lstIncluir->findItems(QStringLiteral("Machos"), Qt::MatchExactly);
            ASSERT_EQ(machos.size(), 1);
            Paseo::clicCelda(f->lstIncluir, f->lstIncluir->row(machos.first()), 0);
            Paseo::tecla(Qt::Key_Space);
            Paseo::clic(terminar ? f->cmdTerminar : f->cmdCancel);
        };
    };
    p.alAparecer(QStringLiteral("menu Potrero"), elegir(QStringLiteral("Filtro Animales")));
    p.alAparecer(QStringLiteral("Informes, cancelado"), criterios(false));
    clicDerecho(arbol, arbol->visualItemRect(nodo(w, QStringLiteral("Alto"))).center());
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(w->lvwAnimales()->count(), 15);
    EXPECT_EQ(p.principal().cursor().shape(), Qt::ArrowCursor);

    p.alAparecer(QStringLiteral("menu Potrero"), elegir(QStringLiteral("Filtro Animales")));
    p.alAparecer(QStringLiteral("Informes"), criterios(true));
    clicDerecho(arbol, arbol->visualItemRect(nodo(w, QStringLiteral("Alto"))).center());
    ASSERT_TRUE(p.esperarRespuestas());
    QStringList nombres;
    for (int i = 0; i < w->lvwAnimales()->count(); ++i)
        nombres << w->lvwAnimales()->item(i)->text();
    EXPECT_EQ(nombres, QStringList({"Oveja 11", "Oveja 12", "Oveja 21"}));
    EXPECT_EQ(barra(w), QStringLiteral("Total animales en Alto: 3"));
    EXPECT_FALSE(basListados::estadoListado().bGenerandoListado);

    // From the tree's empty space the filter takes the paddock selected
    // then, not the one a menu was last opened on.
    p.alAparecer(QStringLiteral("menu Potrero cerrado"), [](QWidget* m) { QTest::keyClick(m, Qt::Key_Escape); });
    clicDerecho(arbol, arbol->visualItemRect(nodo(w, QStringLiteral("Bajo"))).center());
    ASSERT_TRUE(p.esperarRespuestas());
    clicEnNodo(w, nodo(w, QStringLiteral("Alto")));
    ASSERT_EQ(w->lvwAnimales()->count(), 15);
    p.alAparecer(QStringLiteral("menu Potrero"), elegir(QStringLiteral("Filtro Animales")));
    p.alAparecer(QStringLiteral("Informes"), criterios(true));
    clicDerecho(arbol, QPoint(10, arbol->viewport()->height() - 5));
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(w->lvwAnimales()->count(), 3);
    EXPECT_EQ(barra(w), QStringLiteral("Total animales en Alto: 3"));
}

// "Listado Animales Potrero" of the animal menu runs listing 80 to its
// window: the inventory of the present animals, paddock by paddock, for
// today, with no period asked.
TEST(PaseoPotreros, ListadoAnimalesPotreroDesdeElMenuDelAnimal)
{
    Paseo p;
    frmPotreros* w = abrirFinca(p, sembrarFinca(QStringLiteral("ListadoPotrero.fin")));
    ASSERT_NE(w, nullptr);
    clicEnNodo(w, nodo(w, QStringLiteral("Alto")));
    QListWidget* lista = w->lvwAnimales();
    ASSERT_EQ(lista->count(), 15);
    p.alAparecer(QStringLiteral("menu Animal"), elegir(QStringLiteral("Listado Animales Potrero")));
    clicDerecho(lista, lista->visualItemRect(lista->item(0)).center());
    ASSERT_TRUE(p.esperarRespuestas());
    basListados::frmListado* ventana = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        for (QWidget* v : WindowManager::instancia().cargadas())
            if (auto* l = qobject_cast<basListados::frmListado*>(v); l && l->isVisible())
                ventana = l;
        return ventana != nullptr;
    }));
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Inventario por Potrero"));
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT date(Proyeccion) || '/' || date(Final) FROM FechasListados"))
                  .toString(),
              QStringLiteral("%1/%1").arg(QDate::currentDate().toString(Qt::ISODate)));
    QFile f(basListados::RutaInforme());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromUtf8(f.readAll());
    EXPECT_EQ(pagina.count(QStringLiteral("<TR id='Animal")), 25);
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TD><NOBR>Oveja 25</NOBR></TD>")));
    EXPECT_FALSE(basListados::estadoListado().bGenerandoListado);
}

namespace {

// What the farm's first opening writes: the temporary group, the backup
// reminder's row and the animal list's work table.
struct FilasPrimeraApertura {
    int temporal = 0;
    int recordatorio = 0;
    QString visual;
};

FilasPrimeraApertura filasPrimeraApertura(db::Connection& c)
{
    return {c.scalar(QStringLiteral("SELECT count(*) FROM ListaGrupo WHERE Descripcion = 'Temporal'")).toInt(),
            c.scalar(QStringLiteral("SELECT count(*) FROM ParametrosVarios WHERE Nombre = 'FechaUltimaCopiaExterna'")).toInt(),
            c.scalar(QStringLiteral("SELECT group_concat(IDAnimal) FROM (SELECT IDAnimal FROM PastoreoVisual ORDER BY IDAnimal)"))
                .toString()};
}

// Whether the root paddock carries a stamp of today (the walk plants an old one).
int sellosRaiz(db::Connection& c)
{
    return c.scalar(QStringLiteral("SELECT count(*) FROM Potreros WHERE IDPotrero = 0 AND Modificado > '2001-01-02'"))
        .toInt();
}

}  // namespace

// The day's check of the farm held before its verdict: the workspace opens
// on its animals and a click on a paddock lists that paddock's, with nothing
// written meanwhile (a write would wait for the verdict and the walk with
// it). Once the farm passed, what its first opening lacked is written: the
// temporary group, the reminder's row, and the work table of the list shown
// last.
TEST(PaseoPotreros, AntesDelVeredictoSeVeTodoYTrasElSeEscribe)
{
    const QString ruta = sembrarFinca(QStringLiteral("Verificada al lado.fin"));
    fincaprueba::abrir(ruta)->executeScript(
        QStringLiteral("DELETE FROM Grupos WHERE IDGrupo IN (SELECT IDGrupo FROM ListaGrupo WHERE Descripcion = 'Temporal');"
                       "DELETE FROM ListaGrupo WHERE Descripcion = 'Temporal';"
                       "DELETE FROM ParametrosVarios WHERE Nombre = 'FechaUltimaCopiaExterna';"
                       "UPDATE Potreros SET Modificado = '2001-01-01 00:00:00' WHERE IDPotrero = 0;"));
    ASSERT_TRUE(CopiasSeguridad::SacarCopiaSeguridad(ruta));  // the automatic copy is not due
    struct AlLado {
        AlLado() { AperturaFinca::setVerificarAlLadoDesde(0); }
        ~AlLado() { AperturaFinca::setVerificarAlLadoDesde(32LL << 20); }
    } alLado;
    Paseo p;
    fincaprueba::VeredictoRetenido retenido;  // let out before the walk closes the farm

    // A farm without a backup recorded is asked for one at every opening.
    const QString recordatorio = QStringLiteral("Es tiempo de sacar backup de su base de datos.");
    p.responder(recordatorio, QStringLiteral("No"));
    frmPotreros* w = abrirFinca(p, ruta);
    ASSERT_NE(w, nullptr);
    retenido.esperarLlegada();
    const auto v = FarmHandles::verificacion();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->estado(), VerificacionFinca::Estado::EnCurso);
    EXPECT_EQ(barra(w), QStringLiteral("Total animales en Todos los potreros: 25"));
    EXPECT_EQ(w->lvwAnimales()->count(), 25);
    clicEnNodo(w, nodo(w, QStringLiteral("Alto")));
    EXPECT_EQ(barra(w), QStringLiteral("Total animales en Alto: 15"));
    db::Connection& c = fincaprueba::conexion();
    EXPECT_EQ(c.totalChanges(), 0);
    const FilasPrimeraApertura antes = filasPrimeraApertura(c);
    EXPECT_EQ(antes.temporal, 0);
    EXPECT_EQ(antes.recordatorio, 0);
    EXPECT_EQ(antes.visual, QString());
    EXPECT_EQ(sellosRaiz(c), 0);

    retenido.soltar();
    ASSERT_TRUE(Paseo::esperar([] { return !FarmHandles::verificacion(); }));
    EXPECT_EQ(v->estado(), VerificacionFinca::Estado::Sana);
    const FilasPrimeraApertura despues = filasPrimeraApertura(c);
    EXPECT_EQ(despues.temporal, 1);
    EXPECT_EQ(despues.recordatorio, 1);
    EXPECT_EQ(despues.visual, QStringLiteral("11,12,13,14,15,16,17,18,19,20,21,22,23,24,25"));
    EXPECT_EQ(sellosRaiz(c), 1);
    EXPECT_EQ(barra(w), QStringLiteral("Total animales en Alto: 15"));

    // A later opening the same day finds it all there and writes only the
    // root's stamp: the farm closes on the list it opens on.
    clicEnNodo(w, nodo(w, basPotreros::kTodosLosPotreros));
    p.responder(QStringLiteral("Está seguro de que desea cerrar la finca actual ?"), QStringLiteral("Aceptar"));
    p.pulsar(kCerrarGranja);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    ASSERT_FALSE(FarmHandles::isFarmOpen());
    p.responder(recordatorio, QStringLiteral("No"));
    w = abrirFinca(p, ruta);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(FarmHandles::verificacion());
    EXPECT_EQ(w->lvwAnimales()->count(), 25);
    EXPECT_EQ(sellosRaiz(fincaprueba::conexion()), 1);
    EXPECT_EQ(fincaprueba::conexion().totalChanges(), 1);
}
