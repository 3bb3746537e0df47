// Walks: the farm opens on its paddock workspace; the farmer picks paddocks
// in the tree, drags animals onto another paddock and closes the farm.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/ui/WindowManager.h"
#include "paddocks/frmPotreros.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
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
    p.responder(QStringLiteral("backup"), QStringLiteral("No"));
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

TEST(PaseoPotreros, ArrastrarAnimalesAlArbolLosMueveYRechazaElDelMismoDia)
{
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
    entregar(QEvent::DragEnter, sobreRaiz);
    EXPECT_TRUE(entregar(QEvent::DragMove, destino));
    // Text dragged in from elsewhere finds no paddock to drop on.
    QMimeData ajeno;
    ajeno.setText(QStringLiteral("3"));
    QDragMoveEvent extrano(destino, Qt::MoveAction, &ajeno, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(arbol->viewport(), &extrano);
    EXPECT_FALSE(extrano.isAccepted());
    EXPECT_TRUE(entregar(QEvent::Drop, destino));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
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

}  // namespace
