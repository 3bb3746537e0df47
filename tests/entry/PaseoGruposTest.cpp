// Walk: the groups workspace from its ribbon command; animals dragged onto
// groups (refused in their own group), a member dragged back onto the
// animals, and "Borrar de grupo" from the member's menu.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"
#include "support/TrampaEscuchada.h"

#include "core/ControlErrores.h"
#include "core/db/Connection.h"
#include "core/ui/WindowManager.h"
#include "entry/frmGrupos.h"
#include "records/basAnimales.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include "core/ui/CajaFecha.h"
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QTest>

namespace {

using paseo::Paseo;

constexpr int kGrupos = 806;

QListWidgetItem* item(QListWidget* lista, const QString& texto)
{
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->text() == texto)
            return lista->item(i);
    return nullptr;
}

QStringList textos(QListWidget* lista)
{
    QStringList r;
    for (int i = 0; i < lista->count(); ++i)
        r << lista->item(i)->text();
    return r;
}

// The platform's delivery of a drag of `origen`'s item onto `destino`'s item:
// the press on the item, then the drag's events on the target (played here,
// since the offscreen platform runs no drag loop of its own).
bool arrastrar(frmGrupos* w, QListWidget* origen, QListWidgetItem* desde, QListWidget* destino, const QPoint& en)
{
    QTest::mousePress(origen->viewport(), Qt::LeftButton, {}, origen->visualItemRect(desde).center());
    QTest::mouseRelease(origen->viewport(), Qt::LeftButton, {}, origen->visualItemRect(desde).center());
    std::unique_ptr<QMimeData> datos(w->datosArrastre(origen, desde));
    QDragMoveEvent entrar(en, Qt::MoveAction, datos.get(), Qt::LeftButton, Qt::NoModifier, QEvent::DragEnter);
    QApplication::sendEvent(destino->viewport(), &entrar);
    QDragMoveEvent sobre(en, Qt::MoveAction, datos.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(destino->viewport(), &sobre);
    QDropEvent soltar(en, Qt::MoveAction, datos.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(destino->viewport(), &soltar);
    Paseo::asentar();
    return soltar.isAccepted();
}

TEST(PaseoGrupos, ArrastrarAnimalesYMiembrosYBorrarDeGrupo)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Grupos.fin"));
    const QDate hace = QDate::currentDate().addDays(-30);
    {
        auto c = fincaprueba::abrir(ruta);
        c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES (1, 'Ana', -1, -1), (2, 'Bea', -1, -1)"));
        c->execute(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (1, ?1), (2, ?1)"), {hace});
        c->execute(QStringLiteral("INSERT INTO ListaGrupo (IDGrupo, Descripcion) VALUES (12345, 'Lote A'), (7, 'O''Brien & <Hijos>')"));
        c->execute(QStringLiteral("INSERT INTO Grupos (IDGrupo, IDAnimal, FechaEntrada) VALUES (12345, 1, ?)"), {hace});
    }
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    // Opened from the ribbon, the workspace ends the animal record's
    // hand-over: a later exits row takes no exit date of the record.
    basAnimales::DesdeFichaAnimal = true;
    p.pulsar(kGrupos);
    frmGrupos* w = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        w = WindowManager::instancia().ventana<frmGrupos>(frmGrupos::kNombreVentana);
        return w && w->isVisible();
    }));
    EXPECT_FALSE(basAnimales::DesdeFichaAnimal);
    QListWidget* grupos = w->lvwGrupo();
    QListWidget* animales = w->lvwAnimal();
    QListWidget* tercera = w->lvwAnimalesOGrupos();
    EXPECT_EQ(textos(grupos).mid(0, 2), (QStringList{QStringLiteral("Lote A"), QStringLiteral("O'Brien & <Hijos>")}));
    EXPECT_EQ(textos(animales), (QStringList{QStringLiteral("Ana"), QStringLiteral("Bea")}));
    EXPECT_EQ(w->lblCantidadAnimales()->text(), QStringLiteral("#2"));

    // "Lote A" (a number beyond four digits) lists Ana.
    QTest::mouseClick(grupos->viewport(), Qt::LeftButton, {}, grupos->visualItemRect(item(grupos, QStringLiteral("Lote A"))).center());
    Paseo::asentar();
    EXPECT_EQ(textos(tercera), QStringList{QStringLiteral("Ana")});

    // Ana onto her own group: refused, nothing written.
    p.responder(QStringLiteral("El animal ya está presente en este grupo."));
    arrastrar(w, animales, item(animales, QStringLiteral("Ana")), grupos,
              grupos->visualItemRect(item(grupos, QStringLiteral("Lote A"))).center());
    ASSERT_TRUE(p.esperarRespuestas());
    db::Connection& c = fincaprueba::conexion();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM Grupos")).toInt(), 1);

    // Ana and Bea onto the other group: parallel memberships, the group listed.
    for (const QString& nombre : {QStringLiteral("Ana"), QStringLiteral("Bea")})
        arrastrar(w, animales, item(animales, nombre), grupos,
                  grupos->visualItemRect(item(grupos, QStringLiteral("O'Brien & <Hijos>"))).center());
    EXPECT_EQ(textos(tercera), (QStringList{QStringLiteral("Ana"), QStringLiteral("Bea")}));
    EXPECT_EQ(w->lblCantidadAnimales2()->text(), QStringLiteral("#2"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM Grupos WHERE FechaSalida IS NULL")).toInt(), 3);
    Paseo::captura(QStringLiteral("frmGrupos"), w);

    // Within the animal list: not allowed.
    p.responder(QStringLiteral("Operación no permitida"));
    arrastrar(w, animales, item(animales, QStringLiteral("Bea")), animales, animales->visualItemRect(item(animales, QStringLiteral("Ana"))).center());
    ASSERT_TRUE(p.esperarRespuestas());

    // Bea's menu: "Borrar de grupo" deletes her membership, tombstone first.
    const QString guid = c.scalar(QStringLiteral("SELECT GuidGrupoAnimal FROM Grupos WHERE IDAnimal = 2")).toString();
    p.alAparecer(QStringLiteral("menu Animal Grupo"), [](QWidget* m) {
        auto* menu = qobject_cast<QMenu*>(m);
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("Borrar de grupo"))
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    });
    QTest::mouseClick(tercera->viewport(), Qt::RightButton, {}, tercera->visualItemRect(item(tercera, QStringLiteral("Bea"))).center());
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(textos(tercera), QStringList{QStringLiteral("Ana")});
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM Grupos WHERE IDAnimal = 2")).toInt(), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM RegistroEliminado WHERE GuidRegistro = ?"), {guid}).toInt(), 1);

    // Ana dragged from "Lote A" back onto the animals leaves it on the window's date.
    QTest::mouseClick(grupos->viewport(), Qt::LeftButton, {}, grupos->visualItemRect(item(grupos, QStringLiteral("Lote A"))).center());
    Paseo::asentar();
    arrastrar(w, tercera, item(tercera, QStringLiteral("Ana")), animales, animales->visualItemRect(animales->item(0)).center());
    EXPECT_TRUE(textos(tercera).isEmpty());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM Grupos WHERE IDAnimal = 1 AND IDGrupo = 12345 AND FechaSalida IS NOT NULL")).toInt(), 1);

    // The day before: Ana is listed again, and her exit day refuses a second exit.
    w->dtpFecha()->setFocus();
    Paseo::tecla(Qt::Key_Down);
    Paseo::asentar();
    ASSERT_EQ(w->dtpFecha()->date(), QDate::currentDate().addDays(-1));
    EXPECT_EQ(textos(tercera), QStringList{QStringLiteral("Ana")});
    p.responder(QStringLiteral("Esta acción no puede realizarse ya que el animal salió del grupo el día ")
                + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    arrastrar(w, tercera, item(tercera, QStringLiteral("Ana")), animales, animales->visualItemRect(animales->item(0)).center());
    ASSERT_TRUE(p.esperarRespuestas());

    // A membership the file refuses to write is told by the central handler
    // alone: no box of the window's own follows, nothing is written.
    c.execute(QStringLiteral("CREATE TRIGGER SinGrupos BEFORE INSERT ON Grupos BEGIN SELECT RAISE(ABORT, 'lleno'); END"));
    const int antes = c.scalar(QStringLiteral("SELECT count(*) FROM Grupos")).toInt();
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Anular"));
    arrastrar(w, animales, item(animales, QStringLiteral("Bea")), grupos,
              grupos->visualItemRect(item(grupos, QStringLiteral("Lote A"))).center());
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_FALSE(p.mensajes().contains(QStringLiteral("No se pudo guardar el animal en el grupo.")));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM Grupos")).toInt(), antes);
    c.execute(QStringLiteral("DROP TRIGGER SinGrupos"));
}

// A membership the file refuses to store is told under the drop that opened
// it, in the workspace; nothing is listed in the group.
TEST(PaseoGrupos, UnIngresoQueNoSeGuardaSeDiceConSuArrastre)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("GruposFalla.fin"));
    {
        auto c = fincaprueba::abrir(ruta);
        c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES (1, 'Ana', -1, -1)"));
        c->execute(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (1, ?)"),
                   {QDate::currentDate().addDays(-30)});
        c->execute(QStringLiteral("INSERT INTO ListaGrupo (IDGrupo, Descripcion) VALUES (31, 'Lote A')"));
    }
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    p.pulsar(kGrupos);
    frmGrupos* w = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        w = WindowManager::instancia().ventana<frmGrupos>(frmGrupos::kNombreVentana);
        return w && w->isVisible();
    }));
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("CREATE TRIGGER no_escribir BEFORE INSERT ON Grupos BEGIN SELECT RAISE(ABORT, 'no'); END"));
    QListWidget* grupos = w->lvwGrupo();
    QListWidget* animales = w->lvwAnimal();
    ASSERT_TRUE(item(animales, QStringLiteral("Ana")));
    ASSERT_TRUE(item(grupos, QStringLiteral("Lote A")));
    {
        TrampaEscuchada trampa({Dialogos::vbAbort});
        arrastrar(w, animales, item(animales, QStringLiteral("Ana")), grupos,
                  grupos->visualItemRect(item(grupos, QStringLiteral("Lote A"))).center());
        EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("frmGrupos.lvwGrupo_DragDrop")});
        EXPECT_EQ(trampa.dialogos.textosMostrados().size(), 1) << trampa.dialogos.textosMostrados().join(u'|').toStdString();
    }
    c.execute(QStringLiteral("DROP TRIGGER no_escribir"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM Grupos")).toInt(), 0);
    EXPECT_TRUE(textos(w->lvwAnimalesOGrupos()).isEmpty());
}

}  // namespace
