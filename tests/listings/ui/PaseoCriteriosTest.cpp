// Walks: an inventory listing cut by the criteria wizard, ticked and typed
// as a farmer does, and the wizard cancelled.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/db/Connection.h"
#include "core/ui/WindowManager.h"
#include "listings/frmListado.h"
#include "listings/frmReportes.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/basListados.h"
#include "shell/frmPrincipal.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include <algorithm>

namespace {

using paseo::Paseo;

// Opens the farm through the main window and waits for pending answers. A failed EXPECT is
// recorded but does not stop the walk.
void abrirFinca(Paseo& p, const QString& nombre)
{
    EXPECT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(nombre)));
    EXPECT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
}

// Finds the tab by its exact caption and clicks its centre; a caption that is not there becomes a
// test failure. The ASSERT leaves only this helper, so the caller goes on.
void clicPestana(QTabBar* barra, const QString& texto)
{
    ASSERT_NE(barra, nullptr);
    for (int i = 0; i < barra->count(); ++i)
        if (barra->tabText(i) == texto) {
            QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
            return;
        }
    ADD_FAILURE() << "sin pestaña " << texto.toStdString();
}

// Ticks an entry of the value list with a click and the space bar.
void marcar(QListWidget* lista, const QString& texto)
{
    const auto items = lista->findItems(texto, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << texto.toStdString();
    // The click makes the row current, because the space bar acts on the current item. Space
    // toggles, so a second call for the same text would untick it.
    Paseo::clicCelda(lista, lista->row(items.first()), 0);
    Paseo::tecla(Qt::Key_Space);
}

// Returns the fully ticked texts in list order, so comparing the whole list also shows that
// nothing else got ticked.
QStringList marcadas(QListWidget* lista)
{
    QStringList r;
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->checkState() == Qt::Checked)
            r << lista->item(i)->text();
    return r;
}

class PaseoCriterios : public ::testing::Test {
protected:
    // Must run before PasosListados: it fills the farm, registers the writer of listing 1 and
    // queues the answer to the period dialog, which comes up ahead of the criteria wizard.
    void preparar(Paseo& p)
    {
        abrirFinca(p, QStringLiteral("Criterios.fin"));
        db::Connection& c = fincaprueba::conexion();
        // Ages count back from today. On 2024-06-15, Macho13 is born on 2023-05-12: thirteen
        // months back, then three days more to stay clear of the month's edge.
        const QDate proyeccion = QDate::currentDate();
        // Sexo is 0 for males and -1 for females; Presente is 0 for an animal that has left.
        // Macho13 and Macho18 meet every criterion, and each of the others fails just one: age,
        // sex or presence.
        for (auto [nombre, sexo, meses, presente] : {std::tuple{"Macho6", 0, 6, -1}, {"Macho13", 0, 13, -1},
                                                   {"Macho18", 0, 18, -1}, {"Macho30", 0, 30, -1},
                                                   {"Hembra18", -1, 18, -1}, {"Salido18", 0, 18, 0}})
            c.execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Nacimiento, Presente) VALUES (?, ?, ?, ?)"),
                      {QString::fromUtf8(nombre), sexo, proyeccion.addMonths(-meses).addDays(-3), presente});
        // The view already drops Salido18, whatever the criteria say, and its order by name is the
        // order the test expects back.
        c.execute(QStringLiteral("DROP VIEW IF EXISTS vw_ListInventario"));
        c.execute(QStringLiteral("CREATE VIEW vw_ListInventario AS SELECT IDAnimal AS Animal, Nombre FROM Animales "
                                 "WHERE Presente <> 0 ORDER BY Nombre"));
        // The writer keeps the rows it finds in Personalizado, so the tests compare the animals
        // chosen and not the page's HTML. Clearing first leaves the names of the last run only.
        basListados::RegistrarEscritor(1, [&c, this](int) {
            listados.clear();
            db::Statement st = c.prepare(QStringLiteral("SELECT Nombre FROM Personalizado ORDER BY rowid"));
            while (st.next())
                listados << st.value(0).toString();
            return basListados::EscribirPagina(basListados::RutaInforme(), QStringLiteral("<p>inventario</p>"));
        });
        p.alAparecer(QStringLiteral("Período de proyección"), [](QWidget* w) {
            Paseo::clic(w->findChild<QCheckBox*>(QStringLiteral("chkFiltro")));
            Paseo::tecla(Qt::Key_Return);
        });
    }
    // The registered writer holds this fixture's pointer, so it has to go before the fixture does;
    // TearDown also runs after a failed ASSERT.
    void TearDown() override { basListados::QuitarEscritores(); }

    // Counts visible windows only, since a listing window may be loaded and still hidden. Being
    // static, it can be called from a lambda that captures nothing.
    static int ventanasListado()
    {
        int n = 0;
        for (QWidget* w : WindowManager::instancia().cargadas())
            if (auto* l = qobject_cast<basListados::frmListado*>(w); l && l->isVisible())
                ++n;
        return n;
    }
    // Stays empty when the writer is never called, which is how the cancelled run is told apart.
    QStringList listados;
};

}  // namespace

TEST_F(PaseoCriterios, ElInventarioConMachosDeUnoADosAnios)
{
    Paseo p;
    preparar(p);
    p.alAparecer(QStringLiteral("Informes"), [](QWidget* w) {
        auto* f = qobject_cast<basListados::frmReportes*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Informes"));
        EXPECT_EQ(f->picPaso->currentWidget()->objectName(), QStringLiteral("picPaso2"));
        EXPECT_FALSE(f->cmdPrev->isEnabled());
        EXPECT_EQ(f->tabSubSistema->tabText(f->tabSubSistema->currentIndex()), QStringLiteral("Población"));
        EXPECT_EQ(f->lstIncluir->item(0)->text(), QStringLiteral("(Todos)"));
        // 7560 by 7680 twips; the box, its label and the buttons where designed.
        EXPECT_EQ(w->size(), QSize(504, 512));
        EXPECT_EQ(f->chkInvertirSeleccion->geometry(), QRect(472, 456, 17, 17));
        // The buttons from 2040 twips along the bottom, 975 by 375 or as wide
        // as their caption, left to right without overlapping.
        EXPECT_EQ(f->cmdCancel->geometry().topLeft(), QPoint(136, 480));
        // At 15 twips to the pixel, 2040 gives x = 136, 975 gives the least width of 65 and 375
        // gives the height of 25.
        const QPushButton* botones[] = {f->cmdCancel, f->cmdPrev, f->cmdNext, f->cmdTerminar};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(botones[i]->y(), 480);
            EXPECT_EQ(botones[i]->height(), 25);
            EXPECT_GE(botones[i]->width(), std::max(65, botones[i]->sizeHint().width()));
            if (i > 0) {
                // QRect::right() is the last column inside the button, hence the + 1: a button at
                // 136 that is 65 wide ends at 200, and the next may start at 201.
                EXPECT_GE(botones[i]->x(), botones[i - 1]->geometry().right() + 1);
            }
        }
        EXPECT_LE(f->cmdTerminar->geometry().right(), 503);
        EXPECT_LE(f->picPaso->geometry().bottom(), 455);
        Paseo::captura(QStringLiteral("criterios-poblacion"), w);

        // The value list follows the chosen tab, so the tab comes before ticking "Machos".
        clicPestana(f->tabCualitativos, QStringLiteral("Sexo"));
        marcar(f->lstIncluir, QStringLiteral("Machos"));
        EXPECT_EQ(marcadas(f->lstIncluir), QStringList({"Machos"}));
        // A letter keeps the focus in the box, without a message.
        auto* mayor = w->findChild<QLineEdit*>(QStringLiteral("txtEdadMeses_0"));
        Paseo::clic(mayor);
        Paseo::escribir(QStringLiteral("x"));
        Paseo::tecla(Qt::Key_Tab);
        Paseo::asentar();
        EXPECT_EQ(Paseo::foco(), mayor);
        // Removes the refused "x"; otherwise the box would hold "x12" and Tab would be refused
        // again.
        Paseo::tecla(Qt::Key_Backspace);
        Paseo::escribir(QStringLiteral("12"));
        Paseo::tecla(Qt::Key_Tab);
        Paseo::asentar();
        EXPECT_EQ(Paseo::foco(), w->findChild<QLineEdit*>(QStringLiteral("txtEdadMeses_1")));
        // Tab has just moved the focus here, so no click is needed. With 12 below and 24 above, 13
        // and 18 months pass while 6 and 30 fall out.
        Paseo::escribir(QStringLiteral("24"));

        Paseo::clic(f->cmdNext);
        EXPECT_EQ(f->picPaso->currentWidget()->objectName(), QStringLiteral("picPaso5"));
        EXPECT_FALSE(f->cmdNext->isEnabled());
        // No default button: Enter presses the button that has the focus.
        f->cmdTerminar->setFocus();
        Paseo::tecla(Qt::Key_Return);
        EXPECT_FALSE(f->isVisible());
        // If Enter did not finish the wizard, a click does, so that PasosListados is not left
        // waiting on an open dialog.
        if (f->isVisible())
            Paseo::clic(f->cmdTerminar);
    });
    EXPECT_EQ(basListados::PasosListados(1), basListados::Fin::Mostrado);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(listados, QStringList({"Macho13", "Macho18"}));
    // The window may become visible only after PasosListados has returned, so the count is polled.
    EXPECT_TRUE(Paseo::esperar([] { return ventanasListado() == 1; }));
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM Filtro")).toInt(), 0);
}

TEST_F(PaseoCriterios, CancelarNoAbreNingunListado)
{
    Paseo p;
    preparar(p);
    p.alAparecer(QStringLiteral("Informes"), [](QWidget* w) {
        auto* f = qobject_cast<basListados::frmReportes*>(w);
        marcar(f->lstIncluir, f->lstIncluir->item(1)->text());
        // The production panel holds its six parameters; the program's own
        // engine judges kardex criteria, so their tab is offered.
        clicPestana(f->tabSubSistema, QStringLiteral("Producción"));
        EXPECT_EQ(f->tabCualitativos->tabText(0), QStringLiteral("Lactante/Seca"));
        auto* condicion = w->findChild<QLineEdit*>(QStringLiteral("txtCondicionCorporal_0"));
        ASSERT_NE(condicion, nullptr);
        EXPECT_TRUE(condicion->isVisible());
        EXPECT_GT(condicion->height(), 10);
        EXPECT_TRUE(f->tabSubSistema->isTabEnabled(5));
        // The last milk yield's "Igual a" and "Mayor que" keep each other's text.
        auto* igual = w->findChild<QLineEdit*>(QStringLiteral("txtUltProdLeche_2"));
        auto* mayor = w->findChild<QLineEdit*>(QStringLiteral("txtUltProdLeche_0"));
        ASSERT_NE(igual, nullptr);
        ASSERT_NE(mayor, nullptr);
        Paseo::clic(igual);
        Paseo::escribir(QStringLiteral("7"));
        Paseo::clic(mayor);
        Paseo::escribir(QStringLiteral("3"));
        // Moving to a third box makes the second one lose the focus too, so both have been left
        // before their texts are compared.
        Paseo::clic(w->findChild<QLineEdit*>(QStringLiteral("txtPeso_0")));
        Paseo::asentar();
        EXPECT_EQ(igual->text(), QStringLiteral("7"));
        EXPECT_EQ(mayor->text(), QStringLiteral("3"));
        Paseo::captura(QStringLiteral("criterios-produccion"), w);
        Paseo::tecla(Qt::Key_Escape);
    });
    EXPECT_EQ(basListados::PasosListados(1), basListados::Fin::Cancelado);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(listados.isEmpty());
    EXPECT_EQ(ventanasListado(), 0);
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM Filtro")).toInt(), 0);
}

// The close box only unloads the wizard: the run goes on, over every animal
// of the listing, and Filtro is left empty.
TEST_F(PaseoCriterios, LaEquisNoCancelaElListado)
{
    Paseo p;
    preparar(p);
    // Only the window is closed, with no button and no Escape, and the outcome differs: Escape
    // gives Cancelado, this gives Mostrado.
    p.alAparecer(QStringLiteral("Informes"), [](QWidget* w) { w->close(); });
    EXPECT_EQ(basListados::PasosListados(1), basListados::Fin::Mostrado);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_FALSE(basListados::estadoListado().bListadoCancelado);
    EXPECT_FALSE(listados.isEmpty());
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM Filtro")).toInt(), 0);
}
