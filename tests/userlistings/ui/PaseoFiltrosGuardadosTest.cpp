// Walk: the saved filter window from the ribbon, a filter typed in, its
// criteria ticked in the criteria wizard, the wizard cancelled, a filter in
// use kept, and a name of blanks stored as typed.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/ui/basFuncionesVentanas.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/ui/WindowManager.h"
#include "listings/frmReportes.h"
#include "shell/frmPrincipal.h"
#include "userlistings/frmFiltroPersonalizado.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

namespace {

using paseo::Paseo;

// Clicks the tab whose text is exactly `texto`, at the centre of its rectangle in the bar's own
// coordinates. The ASSERT and the ADD_FAILURE mark the test as failed but leave only this helper,
// so the caller's next steps still run.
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

// Gives each stored criterion as one "Subsistema|Item|Tipo|Valor" string, sorted so that a
// comparison does not depend on the order of storage. In SQL a NULL in one of the four columns
// makes the whole joined text NULL, which arrives here as an empty string.
QStringList criterios()
{
    QStringList r;
    db::Statement st = fincaprueba::conexion().prepare(QStringLiteral(
        "SELECT Subsistema || '|' || Item || '|' || Tipo || '|' || Valor FROM FiltroPersonalizadoDetalle ORDER BY 1"));
    while (st.next())
        r << st.value(0).toString();
    return r;
}

// Returns the first loaded filter window that is visible, or nullptr, so the same call serves as
// the condition to wait on and as the way to get the window.
personalizado::frmFiltroPersonalizado* ventana()
{
    for (QWidget* w : WindowManager::instancia().cargadas())
        if (auto* f = qobject_cast<personalizado::frmFiltroPersonalizado*>(w); f && f->isVisible())
            return f;
    return nullptr;
}

}  // namespace

// The steps build on one another in one farm file: the filter typed first is the one that gets a
// criterion, survives a cancelled wizard, is tied to a listing and is then refused deletion.
// Moving a step changes the row counts and criteria expected after it.
TEST(PaseoFiltrosGuardados, HembrasSeGuardaConSuCriterioYNoSeBorraEnUso)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("Filtros.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();

    p.pulsar(1346);
    ASSERT_TRUE(Paseo::esperar([] { return ventana() != nullptr; }));
    personalizado::frmFiltroPersonalizado* f = ventana();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Filtros personalizados"));
    EXPECT_EQ(f->tabDatos->tabText(0), QStringLiteral("Filtros pesonalizados"));
    // With no filter stored, the single row is the empty one where a new name is typed.
    ASSERT_EQ(f->grdDatos->rowCount(), 1);
    // "Nombre" and "Crear/Editar" 1500 twips each.
    EXPECT_EQ(f->grdDatos->columnWidth(0), basFunciones::twipsAPixeles(1500));
    EXPECT_EQ(f->grdDatos->columnWidth(1), basFunciones::twipsAPixeles(1500));
    // The tab strip frames the grid at their twips margins; the picture
    // sits centred in height 120 twips from the right edge.
    {
        const auto px = [](int t) { return basFunciones::twipsAPixeles(t); };
        const QRect tab = f->tabDatos->geometry(), grid = f->grdDatos->geometry();
        EXPECT_EQ(tab.topLeft(), QPoint(px(120), px(120)));
        // QRect::right() is left + width - 1, so the gap to the window's edge needs one more
        // subtracted: in a window 500 wide, a tab strip with right() at 458 leaves 41 pixels.
        EXPECT_EQ(f->width() - tab.right() - 1, px(620));
        EXPECT_EQ(f->height() - tab.bottom() - 1, px(120));
        EXPECT_EQ(grid.topLeft(), QPoint(px(240), px(480)));
        EXPECT_EQ(f->width() - grid.right() - 1, px(740));
        EXPECT_EQ(f->height() - grid.bottom() - 1, px(240));
        ASSERT_NE(f->picFiltro, nullptr);
        EXPECT_TRUE(f->picFiltro->isVisible());
        EXPECT_FALSE(f->picFiltro->pixmap().isNull());
        EXPECT_EQ(f->width() - f->picFiltro->geometry().right() - 1, px(120));
        // Equal margins above and below make twice the y plus the picture's height equal the
        // window's height. One pixel is allowed for an odd remainder: a picture 100 high at y 100
        // in a window 301 high gives -1.
        EXPECT_LE(std::abs(f->picFiltro->y() * 2 + f->picFiltro->height() - f->height()), 1);
    }

    // A name typed into the empty row is a new filter.
    Paseo::clicCelda(f->grdDatos, 0, 0);
    Paseo::tecla(Qt::Key_F2);
    Paseo::escribir(QStringLiteral("Hembras"));
    Paseo::tecla(Qt::Key_Return);
    Paseo::asentar();
    // The typed row has become a filter and a fresh empty row follows it, so one row becomes two.
    ASSERT_EQ(f->grdDatos->rowCount(), 2);
    EXPECT_EQ(f->grdDatos->item(0, 0)->text(), QStringLiteral("Hembras"));
    // Read back from the file, which shows the name was stored; the number is needed again below
    // to tie the filter to a listing.
    const qint32 id = fincaprueba::conexion()
                          .scalar(QStringLiteral("SELECT IDFiltroPersonalizado FROM FiltroPersonalizado WHERE Nombre = 'Hembras'"))
                          .toInt();
    ASSERT_GT(id, 0);
    Paseo::captura(QStringLiteral("filtros-guardados"), f);

    // The handler has to be registered before the click that brings the wizard up, because it is
    // what works the wizard. An ASSERT that fails inside it leaves only the lambda.
    p.alAparecer(QStringLiteral("Informes"), [](QWidget* w) {
        auto* r = qobject_cast<basListados::frmReportes*>(w);
        ASSERT_NE(r, nullptr) << w->metaObject()->className() << " " << paseo::textoDe(w).toStdString();
        clicPestana(r->tabCualitativos, QStringLiteral("Sexo"));
        const auto items = r->lstIncluir->findItems(QStringLiteral("Hembras"), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        // The item found by its text is turned into its row, since the click takes a row and a
        // column; a list has just column 0.
        Paseo::clicCelda(r->lstIncluir, r->lstIncluir->row(items.first()), 0);
        Paseo::tecla(Qt::Key_Space);
        Paseo::clic(r->cmdTerminar);
    });
    Paseo::clic(qobject_cast<QPushButton*>(f->grdDatos->cellWidget(0, 1)));
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(criterios(), QStringList({"Poblacion|Sexo|1|Hembras"}));

    // Cancelling the wizard changes nothing.
    p.alAparecer(QStringLiteral("Informes"), [](QWidget* w) {
        auto* r = qobject_cast<basListados::frmReportes*>(w);
        ASSERT_NE(r, nullptr);
        clicPestana(r->tabCualitativos, QStringLiteral("Sexo"));
        // Here the row is taken by position. Space changes its tick, so there is a pending change
        // for Escape to discard, and the criteria read afterwards must equal those from before.
        Paseo::clicCelda(r->lstIncluir, 1, 0);
        Paseo::tecla(Qt::Key_Space);
        Paseo::tecla(Qt::Key_Escape);
    });
    Paseo::clic(qobject_cast<QPushButton*>(f->grdDatos->cellWidget(0, 1)));
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(criterios(), QStringList({"Poblacion|Sexo|1|Hembras"}));

    // A filter a saved listing uses stays, with its criteria.
    fincaprueba::conexion().execute(QStringLiteral("INSERT INTO ListadoPersonalizado (Nombre) VALUES ('Mis ovejas')"));
    // last_insert_rowid() gives the listing inserted just above on the same connection, so no
    // other insert may come between the two statements.
    fincaprueba::conexion().execute(
        QStringLiteral("INSERT INTO FiltroListadoPersonalizado (IDListadoPersonalizado, IDFiltroPersonalizado) "
                       "VALUES (last_insert_rowid(), ?)"),
        {id});
    // The expected message is announced before the Delete key that provokes it.
    p.responder(QStringLiteral("El filtro está en uso en Mis ovejas."));
    Paseo::clicCelda(f->grdDatos, 0, 0);
    Paseo::tecla(Qt::Key_Delete);
    ASSERT_TRUE(p.esperarRespuestas());
    // Still two rows, Hembras and the empty one, and its one criterion is still stored.
    EXPECT_EQ(f->grdDatos->rowCount(), 2);
    EXPECT_EQ(criterios().size(), 1);

    // A name of blanks is stored as typed, with no box of its own.
    Paseo::clicCelda(f->grdDatos, 1, 0);
    Paseo::tecla(Qt::Key_F2);
    Paseo::escribir(QStringLiteral("  "));
    Paseo::tecla(Qt::Key_Return);
    Paseo::asentar();
    ASSERT_TRUE(p.esperarRespuestas());
    // Row 1 was the empty row; it now holds the blank name and a new empty row makes three.
    EXPECT_EQ(f->grdDatos->rowCount(), 3);
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM FiltroPersonalizado WHERE Nombre = '  '"))
                  .toInt(),
              1);
    f->close();
}
