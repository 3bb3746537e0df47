// Walk: the group menus of the menu host, popped by a right click in a
// window holding the three lists the groups window has: a new group made
// and chosen, a member taken out on the window's date, another deleted with
// its tombstone, a member already out refused.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/db/Connection.h"
#include "paddocks/frmPopup.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QListWidget>
#include <QMenu>
#include <QTest>

namespace {

using paseo::Paseo;
using fincaprueba::D;

// Stands in for the groups window: its group list and member list, its date.
class VentanaGrupos : public QWidget, public IVentanaGrupos {
public:
    // Wires the lists so that a right click goes to the menu host, with this window passed along
    // for the host to call back, and so that a change of the current group reloads the members.
    // Both lists are children of the window, which deletes them.
    VentanaGrupos()
    {
        auto* capa = new QHBoxLayout(this);
        grupos = new QListWidget(this);
        miembros = new QListWidget(this);
        capa->addWidget(grupos);
        capa->addWidget(miembros);
        // With this policy a list answers a context menu event by emitting
        // customContextMenuRequested; under the default policy neither handler below would run.
        for (QListWidget* l : {grupos, miembros})
            l->setContextMenuPolicy(Qt::CustomContextMenu);
        // The point arrives in viewport coordinates, hence the mapping through the viewport. No
        // row is looked up: this menu opens on blank space too, and is given no element.
        connect(grupos, &QListWidget::customContextMenuRequested, this, [this](const QPoint& en) {
            frmPopup::Instancia().PopupGrupos(QStringLiteral("mnuGruposGrupo"), grupos->viewport()->mapToGlobal(en), this,
                                              std::nullopt);
        });
        // Unlike the group list, a click that hits no member opens no menu, since its entries act
        // on one animal.
        connect(miembros, &QListWidget::customContextMenuRequested, this, [this](const QPoint& en) {
            QListWidgetItem* i = miembros->itemAt(en);
            if (!i)
                return;
            // Read back from the roles that CargarAnimalesGrupo fills: animal, group, exit date.
            // Brisa gives {3, 5, 2024-04-01}; Canela, with no exit, gives {1, 5, an invalid date}.
            frmPopup::ElementoMenu e{i->data(Qt::UserRole).toInt(), i->data(Qt::UserRole + 1).toInt(),
                                     i->data(Qt::UserRole + 2).toDate()};
            frmPopup::Instancia().PopupGrupos(QStringLiteral("mnuGrupoAnimalGrupo"), miembros->viewport()->mapToGlobal(en),
                                              this, e);
        });
        // Fires only when the current row changes, so choosing the group that is already current
        // does not read its members again.
        connect(grupos, &QListWidget::currentRowChanged, this, [this] { CargarAnimalesGrupo(); });
        resize(500, 300);
    }
    QDate FechaMovimiento() const override { return fecha; }
    // An item built with the list as parent appends itself, so the query's order is the order
    // shown. No row is chosen here; the caller follows with SeleccionarGrupo.
    void CargarGrupos() override
    {
        grupos->clear();
        auto st = fincaprueba::conexion().prepare(QStringLiteral("SELECT IDGrupo, Descripcion FROM ListaGrupo ORDER BY Descripcion"));
        while (st.next()) {
            auto* i = new QListWidgetItem(st.value(1).toString(), grupos);
            i->setData(Qt::UserRole, st.value(0));
        }
    }
    // Goes by the stored id and not the text, as descriptions may repeat. An id that is not listed
    // leaves the choice as it was.
    void SeleccionarGrupo(qint32 id) override
    {
        for (int r = 0; r < grupos->count(); ++r)
            if (grupos->item(r)->data(Qt::UserRole).toInt() == id)
                grupos->setCurrentRow(r);
    }
    // Lists who is in the current group on `fecha`: the entry day counts, the exit day does not.
    // On 2024-03-05 Brisa, leaving 2024-04-01, is still in; an animal leaving on 2024-03-05 itself
    // is not. With no current group the list stays empty.
    void CargarAnimalesGrupo() override
    {
        miembros->clear();
        QListWidgetItem* g = grupos->currentItem();
        if (!g)
            return;
        auto st = fincaprueba::conexion().prepare(
            QStringLiteral("SELECT m.IDAnimal, a.Nombre, m.FechaSalida FROM Grupos m JOIN Animales a ON a.IDAnimal = m.IDAnimal "
                           "WHERE m.IDGrupo = ? AND m.FechaEntrada <= ? AND (m.FechaSalida IS NULL OR m.FechaSalida > ?) "
                           "ORDER BY a.Nombre"));
        // Bound in the order of the placeholders, the date twice: once against the entry, once
        // against the exit.
        st.bindAll({g->data(Qt::UserRole), fecha, fecha});
        while (st.next()) {
            auto* i = new QListWidgetItem(st.value(1).toString(), miembros);
            i->setData(Qt::UserRole, st.value(0));
            i->setData(Qt::UserRole + 1, g->data(Qt::UserRole));
            i->setData(Qt::UserRole + 2, st.value(2).toDate());
        }
    }
    QListWidget* grupos = nullptr;
    QListWidget* miembros = nullptr;
    QDate fecha = D("2024-03-05");
};

// Makes a handler that clicks the entry with exactly this text. The text is captured by value
// because the handler runs later, once the menu has appeared.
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

// `en` is in viewport coordinates. The context menu event is sent by hand after the button's press
// and release, and it is what makes the list ask for its menu.
void clicDerecho(QListWidget* lista, const QPoint& en)
{
    QTest::mousePress(lista->viewport(), Qt::RightButton, {}, en);
    QTest::mouseRelease(lista->viewport(), Qt::RightButton, {}, en);
    QContextMenuEvent e(QContextMenuEvent::Mouse, en, lista->viewport()->mapToGlobal(en));
    QApplication::sendEvent(lista->viewport(), &e);
    Paseo::asentar();  // the menu closes before the next one opens
}

// Returns null when no row has exactly this text, which the test uses to see that a member has
// left the list.
QListWidgetItem* itemDe(QListWidget* l, const QString& texto)
{
    const auto h = l->findItems(texto, Qt::MatchExactly);
    return h.isEmpty() ? nullptr : h.first();
}

TEST(PaseoGruposMenu, NuevoGrupoSacarYBorrarDeGrupo)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Grupos.fin"));
    {
        // This connection lives only in this block, so the seeding is over before the program
        // opens the file.
        auto c = fincaprueba::abrir(ruta);
        c->execute(QStringLiteral("DELETE FROM ListaGrupo"));
        c->execute(QStringLiteral("INSERT INTO ListaGrupo (IDGrupo, Descripcion) VALUES (5, 'Secas')"));
        c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES (1, 'Canela', -1, -1), "
                                  "(2, 'Aurora', -1, -1), (3, 'Brisa', -1, -1)"));
        // All three are in on 2024-03-05: two with no exit and Brisa with a later one, hence the
        // three members awaited below.
        c->execute(QStringLiteral("INSERT INTO Grupos (IDGrupo, IDAnimal, FechaEntrada, FechaSalida) VALUES "
                                  "(5, 1, '2024-01-01', NULL), (5, 2, '2024-01-01', NULL), (5, 3, '2024-01-01', '2024-04-01')"));
    }
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();

    VentanaGrupos v;
    v.show();
    v.CargarGrupos();
    v.SeleccionarGrupo(5);
    ASSERT_TRUE(Paseo::esperar([&] { return v.isVisible() && v.miembros->count() == 3; }));

    // "Nuevo Grupo": the name typed, the group made and chosen though it sorts first.
    p.alAparecer(QStringLiteral("menu Grupo"), elegir(QStringLiteral("Nuevo Grupo")));
    // The quotes in the name would break an SQL statement that had the text pasted in unescaped.
    p.alAparecer(QStringLiteral("Introduzca el nombre del grupo"), [](QWidget* d) {
        ASSERT_NE(qobject_cast<QInputDialog*>(d), nullptr);
        Paseo::escribir(QStringLiteral("Alto 'rendimiento'"));
        Paseo::tecla(Qt::Key_Return);
    });
    // Near the bottom edge, below the few rows. The dialogs' handlers are queued before the click
    // because the click is what opens them.
    clicDerecho(v.grupos, QPoint(10, v.grupos->viewport()->height() - 5));
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_NE(v.grupos->currentItem(), nullptr);
    EXPECT_EQ(v.grupos->currentItem()->text(), QStringLiteral("Alto 'rendimiento'"));
    // Secas had three members, so an empty list shows that the choice really moved to the new
    // group.
    EXPECT_EQ(v.miembros->count(), 0);
    // The same name again, other case and a trailing blank: a second group
    // of that name as typed, and it is the one chosen.
    const qint32 primero = c.scalar(QStringLiteral("SELECT IDGrupo FROM ListaGrupo WHERE Descripcion LIKE 'alto%'")).toInt();
    p.alAparecer(QStringLiteral("menu Grupo"), elegir(QStringLiteral("Nuevo Grupo")));
    p.alAparecer(QStringLiteral("Introduzca el nombre del grupo"), [](QWidget*) {
        Paseo::escribir(QStringLiteral("ALTO 'Rendimiento' "));
        Paseo::tecla(Qt::Key_Return);
    });
    clicDerecho(v.grupos, QPoint(10, v.grupos->viewport()->height() - 5));
    ASSERT_TRUE(p.esperarRespuestas());
    // SQLite's LIKE ignores ASCII case, so both names are found; the exact comparison then checks
    // capitals and trailing blank.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(Descripcion, '|') FROM (SELECT Descripcion FROM ListaGrupo "
                                      "WHERE Descripcion LIKE 'alto%' ORDER BY IDGrupo)"))
                  .toString(),
              QStringLiteral("Alto 'rendimiento'|ALTO 'Rendimiento' "));
    ASSERT_NE(v.grupos->currentItem(), nullptr);
    EXPECT_EQ(v.grupos->currentItem()->text(), QStringLiteral("ALTO 'Rendimiento' "));
    EXPECT_NE(v.grupos->currentItem()->data(Qt::UserRole).toInt(), primero);

    // The new group is current by now, so this changes the row and reads the members of Secas
    // again.
    v.SeleccionarGrupo(5);
    Paseo::asentar();
    ASSERT_EQ(v.miembros->count(), 3);

    // "Sacar de grupo" on Canela: out on the window's date, gone from the list.
    p.alAparecer(QStringLiteral("menu Animal Grupo"), elegir(QStringLiteral("Sacar de grupo")));
    clicDerecho(v.miembros, v.miembros->visualItemRect(itemDe(v.miembros, QStringLiteral("Canela"))).center());
    ASSERT_TRUE(p.esperarRespuestas());
    // The exit equals the window's date, and the list wants a later one, so Canela drops out once
    // it is reloaded.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT FechaSalida FROM Grupos WHERE IDAnimal = 1")).toDate(), D("2024-03-05"));
    EXPECT_EQ(itemDe(v.miembros, QStringLiteral("Canela")), nullptr);

    // Brisa leaves later: refused with her day.
    p.alAparecer(QStringLiteral("menu Animal Grupo"), elegir(QStringLiteral("Sacar de grupo")));
    p.responder(QStringLiteral("Esta acción no puede realizarse ya que el animal salió del grupo el día 2024-04-01"));
    clicDerecho(v.miembros, v.miembros->visualItemRect(itemDe(v.miembros, QStringLiteral("Brisa"))).center());
    ASSERT_TRUE(p.esperarRespuestas());

    // "Borrar de grupo" on Aurora: the row goes, its tombstone stays.
    const QString guid = c.scalar(QStringLiteral("SELECT GuidGrupoAnimal FROM Grupos WHERE IDAnimal = 2")).toString();
    // The guid is read before the deletion, as afterwards the row is no longer there to give it.
    p.alAparecer(QStringLiteral("menu Animal Grupo"), elegir(QStringLiteral("Borrar de grupo")));
    clicDerecho(v.miembros, v.miembros->visualItemRect(itemDe(v.miembros, QStringLiteral("Aurora"))).center());
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Grupos WHERE IDAnimal = 2")).toInt(), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RegistroEliminado WHERE GuidRegistro = ?"), {guid}).toInt(), 1);
    EXPECT_EQ(itemDe(v.miembros, QStringLiteral("Aurora")), nullptr);
    v.close();
}

}  // namespace
