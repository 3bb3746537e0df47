// Walks: the semen counts, entries and exits windows from the ribbon's
// "Registrar Semen" group, every row typed with keys and clicks as the
// farmer keeps the straws by hand in May 2024, and the semen pages from the
// "Listados Semen" group.
#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/Paseo.h"

#include "economy/frmEconoWeb.h"
#include "economy/frmPeriodoListadoSemen.h"
#include "inventory/FrmSemenEntradas.h"
#include "inventory/FrmSemenInventario.h"
#include "inventory/FrmSemenSalidas.h"
#include "inventory/MovimientoSemen.h"
#include "shell/frmPrincipal.h"

#include "core/AppPaths.h"
#include "core/Reloj.h"
#include "core/grid/DataGrid.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <optional>

#include <gtest/gtest.h>

namespace {

using paseo::Paseo;
namespace ms = MovimientoSemen;

// Fixture shared by the semen tests. Each test builds its own Paseo and its own farm file, opens a
// window by its command number and works it with clicks and keys; contar and toro then read the
// farm's database directly, so a check does not rest on what the grid shows.
class PaseoSemen : public ::testing::Test {
protected:
    // Today is pinned because expected values depend on it: 16/06/2024 must count as a future
    // date, and the listing dialog must propose 16/05/2024 to 15/06/2024.
    void SetUp() override { Reloj::Fijar(QDateTime(QDate(2024, 6, 15), QTime(9, 0))); }
    // GoogleTest runs TearDown after a failed ASSERT as well, so a pinned clock does not reach the
    // next test.
    void TearDown() override { Reloj::Liberar(); }

    // A new farm with the four straw sires of the store.
    static void abrirFinca(Paseo& p, const QString& nombre)
    {
        p.crearFinca(fincaprueba::nuevaRuta(nombre));
        ASSERT_TRUE(p.esperarRespuestas());
        // The sires go in by SQL, with -1 as the yes value of EsPajilla and Rep. Later checks
        // count on exactly these four: the sire list of the listing dialog holds 4, and one more
        // sire makes 5.
        for (const char* toro : {"Toro A", "Toro B", "Toro C", "Toro D"})
            fincaprueba::conexion().execute(
                QStringLiteral("INSERT INTO Animales (Nombre, Sexo, EsPajilla, Rep, Presente) VALUES (?, 0, -1, -1, 0)"),
                {QString::fromUtf8(toro)});
    }
    template <class Ventana>
    static Ventana* abrir(Paseo& p, int comando, const char* nombre)
    {
        // Ventana must have a grdSemen member. This helper returns a value, so it can only use
        // EXPECT; the callers make the fatal check on the pointer.
        p.pulsar(comando);
        EXPECT_TRUE(p.esperarRespuestas());
        Ventana* w = nullptr;
        // The result of the wait is dropped because w keeps what the last poll found: null when no
        // window of type Ventana is loaded under that name.
        Paseo::esperar([&] {
            w = qobject_cast<Ventana*>(WindowManager::instancia().ventana(QString::fromLatin1(nombre)));
            return w && w->isVisible() && w->grdSemen->isVisible();
        });
        return w;
    }
    // Text typed into a cell, the cell left with Tab.
    static void teclear(DataGrid& g, int fila, int col, const QString& texto)
    {
        // Columns in the three windows: 0 date, 1 sire, 2 supplier or person responsible, 3
        // quantity. Tab leaves the cell, which is when its text is checked, but the row stays in
        // edit.
        Paseo::clicCelda(&g, fila, col);
        Paseo::escribir(texto);
        Paseo::tecla(Qt::Key_Tab);
        Paseo::asentar();
    }
    // One row typed from its first cell with Tab between the cells, then
    // left downwards, which writes it.
    static void fila(DataGrid& g, int r, const QString& fecha, const QString& toro, const QString& dato,
                     const QString& cantidad)
    {
        Paseo::clicCelda(&g, r, 0);
        // Each Tab moves one column on, so the three texts land in columns 0, 1 and 2 and the
        // quantity in 3. An empty text types nothing and leaves its cell empty.
        for (const QString& texto : {fecha, toro, dato}) {
            Paseo::escribir(texto);
            Paseo::tecla(Qt::Key_Tab);
            Paseo::asentar();
        }
        Paseo::escribir(cantidad);
        // Down, not Tab: it leaves the cell and the row in one step. A row that is refused stays
        // in edit, and the caller has to drop it.
        Paseo::tecla(Qt::Key_Down);
        Paseo::asentar();
    }
    // The picker's date typed over it, then the box left.
    static void fecha(frmSemenMovimiento* w, const QString& texto)
    {
        Paseo::clic(w->dtpSemen);
        Paseo::escribir(texto);
        // Leaving the box is what reads the period again; typing alone does not. The reading
        // handler appears in the log as dtpSemen_LostFocus.
        Paseo::tecla(Qt::Key_Tab);
        Paseo::asentar();
        Paseo::asentar();
    }
    // donde goes into the statement as SQL text, and the default 1 is true for every row. Callers
    // fill their own %1 beforehand; the two-argument arg replaces both places in one pass, so
    // nothing inside donde is replaced again.
    static qint64 contar(const QString& tabla, const QString& donde = QStringLiteral("1"))
    {
        return fincaprueba::conexion()
            .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(tabla, donde))
            .toLongLong();
    }
    // Gives 0 when no sire has the name, which the tests use to show that a sire was not created.
    static qint64 toro(const char* nombre)
    {
        return fincaprueba::conexion()
            .scalar(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = ?"), {QString::fromUtf8(nombre)})
            .toLongLong();
    }
    static void cerrar(frmSemenMovimiento* w)
    {
        // Only clicks OK and does not check that the window went away, since the exits test also
        // calls it to see the closing refused.
        Paseo::clic(w->cmdOK);
        Paseo::asentar();
    }
};

// Counts are typed first, then read back for several dates, and then the sire cell is tried with a
// new name, a respelled one and one whose write fails. The row numbers depend on that order, as
// each written row moves the empty new row one down.
TEST_F(PaseoSemen, LosConteosSeTecleanYMuestranElUltimoDiaContado)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Conteos.fin"));
    auto* w = abrir<FrmSemenInventario>(p, 611, "FrmSemenInventario");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Inventario Semen"));
    // The label of available straws is hidden here and shown in the exits window.
    EXPECT_FALSE(w->lblDisponible->isVisible());
    DataGrid& g = *w->grdSemen;
    EXPECT_EQ(g.Columns()[2].Caption(), QStringLiteral("Proveedor"));
    // Toro B is counted on two days and Toro A only on the first, so the rows shown tell which
    // count day was chosen.
    fila(g, 0, QStringLiteral("01/05/2024"), QStringLiteral("Toro A"), {}, QStringLiteral("10"));
    fila(g, 1, QStringLiteral("01/05/2024"), QStringLiteral("Toro B"), {}, QStringLiteral("4"));
    fila(g, 2, QStringLiteral("20/05/2024"), QStringLiteral("Toro B"), {}, QStringLiteral("2"));
    ASSERT_EQ(contar(QStringLiteral("InventarioSemen")), 3);
    // None of these three columns is typed; they have to be filled when the row is written.
    EXPECT_EQ(contar(QStringLiteral("InventarioSemen"), QStringLiteral("GuidInventarioSemen IS NOT NULL AND Creado IS NOT NULL "
                                                                       "AND Modificado IS NOT NULL")),
              3);
    EXPECT_EQ(contar(QStringLiteral("InventarioSemen"),
                     QStringLiteral("IDElemento = %1 AND date(Fecha) = '2024-05-20' AND Cantidad = 2").arg(toro("Toro B"))),
              1);

    const struct {
        const char* dia;
        int filas;
    } casos[] = {{"10/05/2024", 2}, {"31/05/2024", 1}, {"30/04/2024", 0}};
    // The grid shows the latest count day up to the date. 10/05 falls back to 01/05 with two rows,
    // 31/05 to 20/05 with one, and 30/04 lies before the first count and shows none.
    for (const auto& caso : casos) {
        fecha(w, QString::fromLatin1(caso.dia));
        EXPECT_EQ(g.ApproxCount(), caso.filas) << caso.dia;
    }
    // The last case left the grid empty. Back on 31/05 it holds the single count of 20/05 in row
    // 0, which makes row 1 the new row used next.
    fecha(w, QStringLiteral("31/05/2024"));
    EXPECT_EQ(g.cellText(0, 1), QStringLiteral("Toro B"));

    // A name no sire has: Yes makes it a straw sire with its semen item.
    p.responder(ms::kPreguntaCrear, QStringLiteral("Sí"));
    teclear(g, 1, 0, QStringLiteral("31/05/2024"));
    // The Tab after the name raises the question while teclear is still running, so the answer has
    // to be queued before this call.
    teclear(g, 1, 1, QStringLiteral("Toro E"));
    ASSERT_TRUE(p.esperarRespuestas());
    const qint64 e = toro("Toro E");
    // Fatal, because the identifier is used in the conditions below and 0 would make them
    // meaningless.
    ASSERT_GT(e, 0);
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal = %1 AND EsPajilla = -1 AND Rep = -1 AND Sexo = 0").arg(e)), 1);
    // A single arg fills both %1, so the new semen item must carry the sire's identifier as its
    // key and also, as text, as its description.
    EXPECT_EQ(contar(QStringLiteral("ListaSemen"), QStringLiteral("IDElemento = %1 AND Descripcion = '%1'").arg(e)), 1);
    EXPECT_EQ(g.cellText(1, 1), QStringLiteral("Toro E"));
    teclear(g, 1, 3, QStringLiteral("1"));
    // Clicking the next row leaves row 1, and that writes the count.
    Paseo::clicCelda(&g, 2, 0);
    Paseo::asentar();
    EXPECT_EQ(contar(QStringLiteral("InventarioSemen"), QStringLiteral("IDElemento = %1").arg(e)), 1);

    // Only the very text of a listed sire is that sire: another spelling is
    // a name typed anew, asked; No creates nothing and leaves no sire.
    p.responder(ms::kPreguntaCrear, QStringLiteral("No"));
    teclear(g, 2, 0, QStringLiteral("31/05/2024"));
    teclear(g, 2, 1, QStringLiteral("toro e"));
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(g.cellText(2, 1).isEmpty()) << qPrintable(g.cellText(2, 1));
    // The four sires of abrirFinca plus Toro E.
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("EsPajilla = -1")), 5);

    // A sire that cannot be written is told, logged under the window's
    // module and the cell's handler, and leaves nothing behind.
    auto& c = fincaprueba::conexion();
    // Without this table the semen item cannot be written, so creating the sire fails although the
    // question was answered with yes. The sire itself must not stay in Animales either, which the
    // lookup of Toro F shows.
    c.execute(QStringLiteral("ALTER TABLE ListaSemen RENAME TO ListaSemenAparte"));
    // Two answers are queued in the order the messages come: first the question, then the error
    // raised by the failed write.
    p.responder(ms::kPreguntaCrear, QStringLiteral("Sí"));
    p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Anular"));
    teclear(g, 2, 0, QStringLiteral("31/05/2024"));
    teclear(g, 2, 1, QStringLiteral("Toro F"));
    ASSERT_TRUE(p.esperarRespuestas());
    // The name is given back before the next steps, because the window goes on working with this
    // table.
    c.execute(QStringLiteral("ALTER TABLE ListaSemenAparte RENAME TO ListaSemen"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Objeto || ':' || Procedimiento FROM RegistroErrores ORDER BY rowid DESC LIMIT 1"))
                  .toString()
                  .toStdString(),
              "frmSemenInventario:grdSemen_ValueItemError");
    EXPECT_EQ(toro("Toro F"), 0);
    // Row 2 is still in edit with its date of 31/05/2024, so only the sire and the quantity are
    // typed again.
    teclear(g, 2, 1, QStringLiteral("Toro E"));
    teclear(g, 2, 3, QStringLiteral("2"));
    Paseo::clicCelda(&g, 3, 0);
    Paseo::asentar();
    // Toro E now has two counts on the same day, one of 1 and one of 2; the second neither
    // replaces the first nor is refused.
    EXPECT_EQ(contar(QStringLiteral("InventarioSemen"), QStringLiteral("IDElemento = %1").arg(e)), 2);
    cerrar(w);
    // The window has to be unloaded, not just hidden, and that can come after the click, so the
    // check waits.
    EXPECT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(QStringLiteral("FrmSemenInventario")); }));
}

// Beyond typing and sorting, this test follows a row still in edit through the two other ways out
// of the grid: the date box and the tab.
TEST_F(PaseoSemen, LasEntradasSeTecleanYSeOrdenanPorLaCabecera)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Entradas.fin"));
    auto* w = abrir<FrmSemenEntradas>(p, 612, "FrmSemenEntradas");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Entrada Semen"));
    DataGrid& g = *w->grdSemen;
    // The larger quantity goes in second and without a supplier, so sorting by supplier and by
    // quantity gives opposite orders.
    fila(g, 0, QStringLiteral("02/05/2024"), QStringLiteral("Toro C"), QStringLiteral("Genética S.A."), QStringLiteral("3"));
    fila(g, 1, QStringLiteral("03/05/2024"), QStringLiteral("Toro A"), {}, QStringLiteral("5"));
    ASSERT_EQ(contar(QStringLiteral("EntradasSemen"), QStringLiteral("GuidSemenEntrada IS NOT NULL AND Creado IS NOT NULL")), 2);
    EXPECT_EQ(contar(QStringLiteral("EntradasSemen"), QStringLiteral("Proveedor = 'Genética S.A.' AND Cantidad = 3")), 1);

    fecha(w, QStringLiteral("31/05/2024"));
    ASSERT_EQ(g.ApproxCount(), 2);
    // The click goes to the header's viewport, where a Qt header takes its mouse events. The x
    // position comes from the section itself, so it holds whatever the column widths are.
    const auto cabecera = [&](int col) {
        QHeaderView* h = g.horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(col) + 5, h->height() / 2));
        Paseo::asentar();
    };
    cabecera(2);  // the entry without a supplier first
    EXPECT_EQ(g.cellValue(0, 3).toInt(), 5);
    cabecera(3);
    // Ascending by quantity gives 3 and then 5, the reverse of the order by supplier, so the
    // second click did sort again.
    EXPECT_EQ(g.cellValue(0, 3).toInt(), 3);
    EXPECT_EQ(g.cellValue(1, 3).toInt(), 5);

    // A sorted reload that cannot read is logged as the sort's step 3.
    auto& c = fincaprueba::conexion();
    // With the table renamed, the read started by the header click fails. It gets its name back
    // before the next row is typed.
    c.execute(QStringLiteral("ALTER TABLE EntradasSemen RENAME TO EntradasSemenAparte"));
    p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Anular"));
    cabecera(0);
    ASSERT_TRUE(p.esperarRespuestas());
    c.execute(QStringLiteral("ALTER TABLE EntradasSemenAparte RENAME TO EntradasSemen"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Objeto || ':' || Procedimiento || ':' || Paso FROM RegistroErrores "
                                      "ORDER BY rowid DESC LIMIT 1"))
                  .toString()
                  .toStdString(),
              "frmSemenEntradas:grdSemen_HeadClick:3");

    // A row still being typed is written before the period is read again.
    Paseo::clicCelda(&g, 2, 0);
    // Three Tabs bring the cursor to the quantity cell; the empty third text only passes the
    // supplier.
    for (const char* texto : {"04/05/2024", "Toro B", ""}) {
        Paseo::escribir(QString::fromUtf8(texto));
        Paseo::tecla(Qt::Key_Tab);
    }
    // No Tab or Down follows, so the row is still in edit when fecha clicks the date box.
    Paseo::escribir(QStringLiteral("2"));
    fecha(w, QStringLiteral("31/05/2024"));
    EXPECT_EQ(contar(QStringLiteral("EntradasSemen"), QStringLiteral("Cantidad = 2 AND date(Fecha) = '2024-05-04'")), 1);
    EXPECT_EQ(g.ApproxCount(), 3);

    // A click on the tab writes the row being typed first; a row the check
    // refuses stays in edit, with its message, and nothing is written.
    const auto pestana = [&] {
        QTabBar* t = w->tabSemen->tabBar();
        QTest::mouseClick(t, Qt::LeftButton, {}, t->tabRect(0).center());
        Paseo::asentar();
    };
    Paseo::clicCelda(&g, 3, 0);
    for (const char* texto : {"05/05/2024", "Toro D", ""}) {
        Paseo::escribir(QString::fromUtf8(texto));
        Paseo::tecla(Qt::Key_Tab);
    }
    Paseo::escribir(QStringLiteral("6"));
    pestana();
    EXPECT_EQ(contar(QStringLiteral("EntradasSemen"), QStringLiteral("Cantidad = 6 AND IDElemento = %1").arg(toro("Toro D"))), 1);
    // No pending edit is left, so the click on the tab wrote the row completely.
    EXPECT_FALSE(g.DataChanged());
    p.responder(ms::kCantidadMala);
    Paseo::clicCelda(&g, 4, 0);
    // Only date and sire are typed, so the cursor stops in column 2 and the quantity stays empty,
    // which the row check refuses like a bad number.
    for (const char* texto : {"06/05/2024", "Toro C"}) {
        Paseo::escribir(QString::fromUtf8(texto));
        Paseo::tecla(Qt::Key_Tab);
    }
    pestana();
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(g.DataChanged());
    // Typing ended in column 2; the refusal itself moved the cursor to the quantity.
    EXPECT_EQ(g.Col(), 3);
    // The entries of 3, 5, 2 and 6 straws; the refused row of Toro C is not among them.
    EXPECT_EQ(contar(QStringLiteral("EntradasSemen")), 4);
    // The refused row is dropped before closing, because a window with such a row in edit does not
    // close.
    Paseo::tecla(Qt::Key_Escape);
    Paseo::tecla(Qt::Key_Escape);
    Paseo::asentar();
    cerrar(w);
}

// The figures below rest on the counts and entries inserted first and the three exits typed after
// them. Later steps delete and change those exits, so the figure checks have to come before them.
TEST_F(PaseoSemen, LasSalidasMuestranLasPajillasDelToroYSeRevisanAntesDeGuardarse)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Salidas.fin"));
    auto& c = fincaprueba::conexion();
    // The counts and entries as their windows leave them.
    c.execute(QStringLiteral("INSERT INTO InventarioSemen (IDElemento, Fecha, Cantidad) VALUES (?, '2024-05-01', 10),"
                             " (?, '2024-05-01', 4), (?, '2024-05-20', 2)"),
              {toro("Toro A"), toro("Toro B"), toro("Toro B")});
    c.execute(QStringLiteral("INSERT INTO EntradasSemen (IDElemento, Fecha, Cantidad) VALUES (?, '2024-05-02', 3),"
                             " (?, '2024-05-03', 5)"),
              {toro("Toro C"), toro("Toro A")});
    // A sire named by a no-break space, with straws of its own.
    c.execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, EsPajilla, Rep, Presente) VALUES (?, 0, -1, -1, 0)"),
              {QStringLiteral("\u00A0")});
    // This sire has no count, so its figure of 7 can only come from this entry.
    c.execute(QStringLiteral("INSERT INTO EntradasSemen (IDElemento, Fecha, Cantidad) VALUES (?, '2024-05-04', 7)"),
              {toro("\u00A0")});
    auto* w = abrir<FrmSemenSalidas>(p, 613, "FrmSemenSalidas");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Salidas Semen"));
    // No row has a date and a sire yet, so the label shows its words without a figure.
    EXPECT_EQ(w->lblDisponible->text(), ms::kDisponible);
    EXPECT_TRUE(w->lblDisponible->isVisible());
    DataGrid& g = *w->grdSemen;
    EXPECT_EQ(g.Columns()[2].Caption(), QStringLiteral("Responsable"));
    fila(g, 0, QStringLiteral("04/05/2024"), QStringLiteral("Toro A"), QStringLiteral("Ana"), QStringLiteral("4"));
    fila(g, 1, QStringLiteral("06/05/2024"), QStringLiteral("Toro B"), {}, QStringLiteral("1"));
    fila(g, 2, QStringLiteral("09/05/2024"), QStringLiteral("Toro C"), {}, QStringLiteral("1"));
    ASSERT_EQ(contar(QStringLiteral("SalidasSemen")), 3);
    EXPECT_EQ(contar(QStringLiteral("SalidasSemen"), QStringLiteral("Motivo = 'Ana'")), 1);

    // The straws of the row's own sire on its date, once date and sire are
    // in (a sire named by a no-break space has text in its cell).
    const struct {
        const char *dia, *toro;
        const char* figura;
    } casos[] = {{"10/05/2024", "Toro A", "11"},
                 {"25/05/2024", "Toro A", "11"},
                 {"31/05/2024", "Toro C", "2"},
                 {"31/05/2024", "\u00A0", "7"}};
    // The figure is the sire's last count, plus entries, minus exits. Toro A has 10 + 5 - 4 = 11,
    // on 25/05 as well, because the count of 20/05 was of Toro B alone. Toro C was not counted and
    // has 3 - 1 = 2.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.dia);
        teclear(g, 3, 0, QString::fromLatin1(caso.dia));
        teclear(g, 3, 1, QString::fromUtf8(caso.toro));
        EXPECT_EQ(w->lblDisponible->text(), ms::kDisponible + QString::fromLatin1(caso.figura));
        // The comparison is made through std::string so that it looks at the characters and not at
        // two pointers. The picture is taken while the row is in edit and its figure is on the
        // label.
        if (caso.figura == std::string("2"))
            Paseo::captura(QStringLiteral("FrmSemenSalidas"), WindowManager::marco(w));
        // The row is dropped unwritten, so row 3 is the new row again for the next case and no
        // trial exit changes the figures.
        Paseo::tecla(Qt::Key_Escape);
        Paseo::tecla(Qt::Key_Escape);
        Paseo::asentar();
    }
    // A count day that cannot be read is the figure's step 2, straws that
    // cannot be summed its step 8.
    for (const auto& [tabla, paso] : {std::pair{"InventarioSemen", "2"}, std::pair{"EntradasSemen", "8"}}) {
        SCOPED_TRACE(tabla);
        const QString nombre = QString::fromLatin1(tabla);
        c.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %1Aparte").arg(nombre));
        p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Anular"));
        teclear(g, 3, 0, QStringLiteral("10/05/2024"));
        teclear(g, 3, 1, QStringLiteral("Toro A"));
        // EXPECT and not ASSERT: the test goes on after a failure, and the table gets its name
        // back.
        EXPECT_TRUE(p.esperarRespuestas());
        c.execute(QStringLiteral("ALTER TABLE %1Aparte RENAME TO %1").arg(nombre));
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT Objeto || ':' || Procedimiento || ':' || Paso FROM RegistroErrores "
                                          "ORDER BY rowid DESC LIMIT 1"))
                      .toString()
                      .toStdString(),
                  std::string("frmSemenSalidas:CargarDisponible:") + paso);
        Paseo::tecla(Qt::Key_Escape);
        Paseo::tecla(Qt::Key_Escape);
        Paseo::asentar();
    }
    // Forgets the error messages of the loop above, so the check after the next row sees only what
    // that row raises.
    p.olvidarMensajes();

    // More straws than there are: stored, nothing said.
    fila(g, 3, QStringLiteral("02/06/2024"), QStringLiteral("Toro A"), {}, QStringLiteral("15"));
    EXPECT_EQ(contar(QStringLiteral("SalidasSemen"), QStringLiteral("Cantidad = 15 AND date(Fecha) = '2024-06-02'")), 1);
    EXPECT_TRUE(p.mensajes().isEmpty()) << p.mensajes().join(u'|').toStdString();

    // The row check: each fault with its words and the cell to correct; the
    // window stays while the refused row is in edit; zero passes.
    const struct {
        const char *fecha, *toro, *cantidad;
        QString mensaje;
        int columna;
    } fallos[] = {
        {"", "Toro A", "1", ms::kSinFecha, 0},
        {"31/02/2024", "Toro A", "1", ms::kSinFecha, 0},
        {"10/06/2024", "", "1", ms::kSinElemento, 1},
        {"10/06/2024", "Toro A", "-1", ms::kCantidadMala, 3},
        {"10/06/2024", "Toro A", "2.5", ms::kCantidadMala, 3},
    };
    // Row 4 is the new row below the four stored exits. Each case ends by dropping its row, so
    // every case starts on the same empty one.
    for (const auto& f : fallos) {
        SCOPED_TRACE(f.fecha + std::string("|") + f.toro + "|" + f.cantidad);
        p.responder(f.mensaje);
        // A date that does not exist is refused as its cell is left.
        const bool enLaCelda = f.fecha == std::string("31/02/2024");
        // An empty text means the cell is not touched at all, so the check meets a row without
        // that value.
        if (*f.fecha)
            teclear(g, 4, 0, QString::fromLatin1(f.fecha));
        if (*f.toro && !enLaCelda)
            teclear(g, 4, 1, QString::fromLatin1(f.toro));
        if (!enLaCelda)
            teclear(g, 4, 3, QString::fromLatin1(f.cantidad));
        // If the queued message has not come yet, leaving the cells was not enough to raise it,
        // and the row itself has to be left. For 31/02/2024 it came with the Tab, and no click is
        // made.
        if (p.sinRespuestasPendientes() == false) {
            Paseo::clicCelda(&g, 0, 0);  // leaving the row asks to write it
            Paseo::asentar();
        }
        ASSERT_TRUE(p.esperarRespuestas());
        // The click went to row 0, column 0, but the refusal brings the cursor back to the faulty
        // cell, for example column 3 for a quantity of 2.5.
        EXPECT_EQ(g.Col(), f.columna);
        if (f.columna == 0 && *f.fecha == 0) {
            cerrar(w);
            EXPECT_TRUE(w->isVisible());  // closing refused until Esc
        }
        Paseo::tecla(Qt::Key_Escape);
        Paseo::tecla(Qt::Key_Escape);
        Paseo::asentar();
    }
    // The three first exits and the one of 15 straws; no refused row was written.
    EXPECT_EQ(contar(QStringLiteral("SalidasSemen")), 4);
    fila(g, 4, QStringLiteral("10/06/2024"), QStringLiteral("Toro B"), {}, QStringLiteral("0"));
    EXPECT_EQ(contar(QStringLiteral("SalidasSemen"), QStringLiteral("Cantidad = 0")), 1);

    // A new name is refused here and nothing is made.
    p.responder(ms::kNoExisteSalida);
    // The counts window offers to create an unknown sire; this one only gives a message and
    // empties the cell.
    teclear(g, 5, 0, QStringLiteral("11/06/2024"));
    teclear(g, 5, 1, QStringLiteral("Toro E"));
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("Nombre = 'Toro E'")), 0);
    EXPECT_TRUE(g.cellText(5, 1).isEmpty());
    Paseo::tecla(Qt::Key_Escape);
    Paseo::tecla(Qt::Key_Escape);
    Paseo::asentar();

    // Deleting an exit leaves its tombstone; a service's straw is refused.
    fecha(w, QStringLiteral("31/05/2024"));
    // The exits of 4, 6 and 9 May. Those of 02/06 and 10/06 lie after the chosen date.
    ASSERT_EQ(g.ApproxCount(), 3);
    // Read before the deletion, as the row that holds it is gone afterwards and the tombstone is
    // looked up by it.
    const QString guid = c.scalar(QStringLiteral("SELECT GuidSemenSalida FROM SalidasSemen WHERE Motivo = 'Ana'")).toString();
    int ana = -1;
    // The row is searched for by its person responsible, so the test does not depend on the order
    // of the exits.
    for (int r = 0; r < g.ApproxCount(); ++r)
        if (g.cellText(r, 2) == QStringLiteral("Ana"))
            ana = r;
    ASSERT_GE(ana, 0);
    Paseo::clicCelda(&g, ana, 3);
    Paseo::tecla(Qt::Key_Delete);
    Paseo::asentar();
    EXPECT_EQ(contar(QStringLiteral("SalidasSemen"), QStringLiteral("Motivo = 'Ana'")), 0);
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"),
                     QStringLiteral("NombreTabla = 'SalidasSemen' AND GuidRegistro = '%1'").arg(guid)),
              1);
    // The link to a service is set in the file behind the window's back, so the period is read
    // again before Delete is tried.
    c.execute(QStringLiteral("UPDATE SalidasSemen SET GuidServicio = '{0A1B2C3D-0000-4000-8000-000000000001}' "
                             "WHERE IDElemento = ?"),
              {toro("Toro C")});
    fecha(w, QStringLiteral("31/05/2024"));
    p.responder(QStringLiteral("Esta salida corresponde a un servicio; elimínela desde el servicio."));
    // If no row of Toro C were listed, the queued message would stay unanswered and the check
    // after the loop would fail.
    for (int r = 0; r < g.ApproxCount(); ++r)
        if (g.cellText(r, 1) == QStringLiteral("Toro C")) {
            Paseo::clicCelda(&g, r, 3);
            Paseo::tecla(Qt::Key_Delete);
        }
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(contar(QStringLiteral("SalidasSemen"), QStringLiteral("GuidServicio IS NOT NULL")), 1);
    cerrar(w);
}

// A row the file itself refuses (here an index of an older file allows one
// entry per sire and day) stays in edit, unwritten, with no message.
TEST_F(PaseoSemen, UnaEntradaQueElArchivoRechazaQuedaEnEdicionSinMensaje)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("EntradaRechazada.fin"));
    // The index covers date and sire but not the quantity, so a second entry that differs only in
    // its quantity still breaks it.
    fincaprueba::conexion().execute(QStringLiteral("CREATE UNIQUE INDEX unaPorDia ON EntradasSemen (Fecha, IDElemento)"));
    auto* w = abrir<FrmSemenEntradas>(p, 612, "FrmSemenEntradas");
    ASSERT_NE(w, nullptr);
    DataGrid& g = *w->grdSemen;
    fila(g, 0, QStringLiteral("02/05/2024"), QStringLiteral("Toro C"), {}, QStringLiteral("3"));
    ASSERT_EQ(contar(QStringLiteral("EntradasSemen")), 1);
    // The number of messages so far is kept, so the check concerns only the second row.
    const qsizetype vistos = p.mensajes().size();
    fila(g, 1, QStringLiteral("02/05/2024"), QStringLiteral("Toro C"), {}, QStringLiteral("4"));
    EXPECT_EQ(p.mensajes().size(), vistos);
    // Down did not move the cursor: the grid stays on the refused row with its edits pending.
    EXPECT_EQ(g.Row(), 1);
    EXPECT_TRUE(g.DataChanged());
    EXPECT_EQ(contar(QStringLiteral("EntradasSemen")), 1);
    Paseo::tecla(Qt::Key_Escape);
    Paseo::tecla(Qt::Key_Escape);
    Paseo::asentar();
    cerrar(w);
}

// The date box is tried twice: with a future date, which is refused without a read, and with a
// valid date whose read fails.
TEST_F(PaseoSemen, LaFechaDelSelectorNoPasaDeHoy)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Manana.fin"));
    auto* w = abrir<FrmSemenSalidas>(p, 613, "FrmSemenSalidas");
    ASSERT_NE(w, nullptr);
    p.responder(ms::kFechaFutura);
    // One day after the pinned today, the nearest date that must be refused.
    fecha(w, QStringLiteral("16/06/2024"));
    ASSERT_TRUE(p.esperarRespuestas());
    // The box ends on today and does not keep the refused date.
    EXPECT_EQ(w->dtpSemen->date(), QDate(2024, 6, 15));
    // A period that cannot be read is told and logged under the window's
    // module and the handler that read it.
    auto& c = fincaprueba::conexion();
    c.execute(QStringLiteral("ALTER TABLE SalidasSemen RENAME TO SalidasSemenAparte"));
    p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Anular"));
    fecha(w, QStringLiteral("10/06/2024"));
    ASSERT_TRUE(p.esperarRespuestas());
    c.execute(QStringLiteral("ALTER TABLE SalidasSemenAparte RENAME TO SalidasSemen"));
    // group_concat joins the whole log, so this also shows that it holds a single entry: the
    // refused future date was not logged as an error.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(Objeto || ':' || Procedimiento, '|') FROM RegistroErrores"))
                  .toString()
                  .toStdString(),
              "frmSemenSalidas:dtpSemen_LostFocus");
    // The command again only brings the same window to the front.
    auto* otra = abrir<FrmSemenSalidas>(p, 613, "FrmSemenSalidas");
    EXPECT_EQ(otra, w);
    cerrar(w);
}

// The three semen listings from their ribbon commands: each dialog laid out
// for its kind; every OK writes the page and opens one more report window.
TEST_F(PaseoSemen, LasPaginasDeSemenSeAbrenDesdeSuDialogo)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Listados.fin"));
    auto& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO InventarioSemen (IDElemento, Fecha, Cantidad) VALUES (?, '2024-05-01', 10),"
                             " (?, '2024-05-01', 4), (?, '2024-05-20', 2)"),
              {toro("Toro A"), toro("Toro B"), toro("Toro B")});
    c.execute(QStringLiteral("INSERT INTO EntradasSemen (IDElemento, Fecha, Cantidad) VALUES (?, '2024-05-02', 3),"
                             " (?, '2024-05-03', 5)"),
              {toro("Toro C"), toro("Toro A")});
    c.execute(QStringLiteral("INSERT INTO SalidasSemen (IDElemento, Fecha, Cantidad, Motivo) VALUES (?, '2024-05-04', 4, 'Ana'),"
                             " (?, '2024-05-06', 1, NULL), (?, '2024-05-09', 1, NULL)"),
              {toro("Toro A"), toro("Toro B"), toro("Toro C")});
    // Counts only report windows, so other windows in the area do not change the number. Reports
    // stay open, and the count grows by one with each OK.
    const auto paginas = [&p] {
        int n = 0;
        for (QMdiSubWindow* m : p.principal().mdiArea()->subWindowList())
            if (qobject_cast<frmEconoWeb*>(m->widget()))
                ++n;
        return n;
    };
    const auto escribirFecha = [](CajaFecha* caja, const char* texto) {
        Paseo::clic(caja);
        Paseo::tecla(Qt::Key_A, Qt::ControlModifier);  // over what the box holds
        Paseo::escribir(QString::fromLatin1(texto));
        // The Tab makes the box take the typed text before the next control is used.
        Paseo::tecla(Qt::Key_Tab);
    };

    // Entries: the period of the last 30 days and the sire list, then Cancel.
    p.alAparecer(QStringLiteral("Semen Entradas"), [](QWidget* w) {
        auto* d = qobject_cast<frmPeriodoListadoSemen*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Semen Entradas"));
        EXPECT_TRUE(d->dtpFechaIni->isVisible());
        // 30 days before 15/06/2024: 15 days back to 31 May and 15 more to 16 May.
        EXPECT_EQ(d->dtpFechaIni->date(), QDate(2024, 5, 16));
        EXPECT_EQ(d->dtpFechaFin->date(), QDate(2024, 6, 15));
        EXPECT_TRUE(d->cboConcepto->isVisible() && d->cboConcepto->isEnabled());
        EXPECT_EQ(d->cboConcepto->count(), 4);
        EXPECT_TRUE(d->cboConcepto->currentText().isEmpty());
        // A sire typed that only begins like a listed one stays as typed.
        Paseo::clic(d->cboConcepto);
        Paseo::escribir(QStringLiteral("Toro"));
        Paseo::tecla(Qt::Key_Tab);
        EXPECT_EQ(d->cboConcepto->currentText(), QStringLiteral("Toro"));
        Paseo::clicBoton(QStringLiteral("Cancelar"), w);
    });
    p.pulsar(614);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(paginas(), 0);

    // Exits of May for one sire, and a start after the end: two windows.
    p.alAparecer(QStringLiteral("Semen Salidas"), [&](QWidget* w) {
        auto* d = qobject_cast<frmPeriodoListadoSemen*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Semen Salidas"));
        escribirFecha(d->dtpFechaIni, "01/05/2024");
        escribirFecha(d->dtpFechaFin, "31/05/2024");
        Paseo::clic(d->cboConcepto);
        Paseo::escribir(QStringLiteral("Toro A"));
        // No Tab follows the sire's name, so the click on OK has to take the text as it stands in
        // the box.
        Paseo::clic(d->cmdOK);
    });
    p.pulsar(615);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return paginas() == 1; }));
    // The file is named after the listing's title followed by Semen.htm, which gives
    // SaldosSemen.htm for the balances.
    QFile salidas(AppPaths::programFolder() + QStringLiteral("/Semen SalidasSemen.htm"));
    ASSERT_TRUE(salidas.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromUtf8(salidas.readAll());
    // Closed so that the same QFile can be opened again once the next run has written the page
    // anew.
    salidas.close();
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TD>Ana&nbsp;</TD>")));
    // Toro B has an exit on 06/05, within the period, so its absence comes from the chosen sire
    // and not from the dates.
    EXPECT_FALSE(pagina.contains(QStringLiteral("Toro B")));

    p.alAparecer(QStringLiteral("Semen Salidas"), [&](QWidget* w) {
        auto* d = qobject_cast<frmPeriodoListadoSemen*>(w);
        ASSERT_NE(d, nullptr);
        escribirFecha(d->dtpFechaIni, "31/05/2024");
        escribirFecha(d->dtpFechaFin, "01/05/2024");
        // The dates stay as typed and are not swapped; the page then says that the period has no
        // movements.
        EXPECT_EQ(d->dtpFechaIni->date(), QDate(2024, 5, 31));
        EXPECT_EQ(d->dtpFechaFin->date(), QDate(2024, 5, 1));
        Paseo::clic(d->cmdOK);
    });
    p.pulsar(615);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return paginas() == 2; }));
    ASSERT_TRUE(salidas.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(salidas.readAll())
                    .contains(QStringLiteral("No hay movimientos en el kardex registrados para el período")));

    // Balances: the cut-off date only.
    p.alAparecer(QStringLiteral("Saldos"), [&](QWidget* w) {
        auto* d = qobject_cast<frmPeriodoListadoSemen*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Saldos"));
        EXPECT_FALSE(d->dtpFechaIni->isVisible());
        EXPECT_TRUE(d->Label1->isVisible());
        EXPECT_FALSE(d->cboConcepto->isVisible());
        EXPECT_FALSE(d->Label4->isVisible());
        EXPECT_TRUE(d->dtpFechaFin->isVisible());
        escribirFecha(d->dtpFechaFin, "31/05/2024");
        EXPECT_EQ(d->dtpFechaFin->date(), QDate(2024, 5, 31));
        Paseo::clic(d->cmdOK);
    });
    p.pulsar(616);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return paginas() == 3; }));
    auto* activa = p.principal().mdiArea()->activeSubWindow();
    ASSERT_NE(activa, nullptr);
    EXPECT_EQ(activa->widget()->windowTitle(), QStringLiteral("Inventario Semen"));
    QFile saldos(AppPaths::programFolder() + QStringLiteral("/SaldosSemen.htm"));
    ASSERT_TRUE(saldos.open(QIODevice::ReadOnly));
    // The total on 31/05. Toro A has 10 + 5 - 4 = 11 and Toro C 3 - 1 = 2. Toro B has the 2
    // counted on 20/05, as its exit of 06/05 came before that count. 11 + 2 + 2 = 15.
    EXPECT_TRUE(QString::fromUtf8(saldos.readAll()).contains(QStringLiteral("<TD> 15</TD>")));
    auto* web = qobject_cast<frmEconoWeb*>(activa->widget());
    ASSERT_NE(web, nullptr);
    EXPECT_TRUE(web->webEconomia->esperarCarga());
    // The condition is never true, so this simply waits its full time before the picture is taken.
    Paseo::esperar([] { return false; }, 800);  // the page paints
    Paseo::captura(QStringLiteral("SaldosSemen"), activa);
}

// A semen page whose read fails: the handler's answer acts on that read
// alone, and the window shows the page as the run wrote it (going on, the
// period's page without rows; retrying, the page read again).
TEST_F(PaseoSemen, UnaPaginaCuyaLecturaFallaSeMuestraComoSeEscribio)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("ListadoFallido.fin"));
    auto& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO InventarioSemen (IDElemento, Fecha, Cantidad) VALUES (?, '2024-05-01', 10)"),
              {toro("Toro A")});
    c.execute(QStringLiteral("INSERT INTO SalidasSemen (IDElemento, Fecha, Cantidad, Motivo) VALUES (?, '2024-05-04', 4, 'Ana')"),
              {toro("Toro A")});
    const struct {
        int comando;
        const char* titulo;
        const char* tabla;
        const char* boton;
        const char* archivo;
        const char* informado;
        const char* muestra;
    } casos[] = {
        {615, "Semen Salidas", "SalidasSemen", "Omitir", "Semen SalidasSemen.htm", "FrmSemenInventario.ListadoSemen",
         "No hay movimientos en el kardex registrados para el período"},
        {616, "Saldos", "InventarioSemen", "Reintentar", "SaldosSemen.htm", "FrmSemenInventario.ListadoSaldos",
         "<TD>6&nbsp;</TD>"},
    };
    // Reports of earlier cases stay open, so the expected number of windows grows with each case.
    int ventanas = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.titulo);
        // The page may be left from an earlier run under the same name; removing it makes sure
        // that the text read below was written by this case.
        QFile::remove(AppPaths::programFolder() + u'/' + QString::fromLatin1(caso.archivo));
        // Declared outside the handler because the refusal has to last after the handler returns,
        // until the page has been written.
        std::optional<fincaprueba::LecturaRechazada> rechazo;
        p.alAparecer(QString::fromLatin1(caso.titulo), [&](QWidget* w) {
            auto* d = qobject_cast<frmPeriodoListadoSemen*>(w);
            ASSERT_NE(d, nullptr);
            // Only the exits dialog shows a start date. Its proposed start is 16/05/2024, so 01/05
            // is typed to bring the exit of 04/05 into the period; a page without rows is then due
            // to the failed read.
            if (d->dtpFechaIni->isVisible()) {
                Paseo::clic(d->dtpFechaIni);
                Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
                Paseo::escribir(QStringLiteral("01/05/2024"));
                Paseo::tecla(Qt::Key_Tab);
            }
            // Set up just before OK, so the reads that fill the dialog itself are not refused.
            rechazo.emplace(c, QString::fromLatin1(caso.tabla));
            Paseo::clic(d->cmdOK);
        });
        p.responder(QStringLiteral("Error"), QString::fromLatin1(caso.boton));
        p.pulsar(caso.comando);
        ASSERT_TRUE(p.esperarRespuestas());
        ASSERT_TRUE(rechazo.has_value());
        // One entry only: a single read was refused, and it is reported under the routine that
        // made it.
        EXPECT_EQ(rechazo->informados, QStringList{QString::fromLatin1(caso.informado)});
        // The refusal ends here, before the finished page is examined.
        rechazo.reset();
        ++ventanas;
        ASSERT_TRUE(Paseo::esperar([&] {
            int n = 0;
            for (QMdiSubWindow* m : p.principal().mdiArea()->subWindowList())
                if (qobject_cast<frmEconoWeb*>(m->widget()))
                    ++n;
            return n == ventanas;
        }));
        auto* web = qobject_cast<frmEconoWeb*>(p.principal().mdiArea()->activeSubWindow()->widget());
        ASSERT_NE(web, nullptr);
        ASSERT_TRUE(web->webEconomia->esperarCarga());
        EXPECT_TRUE(web->webEconomia->LocationURL().endsWith(QString::fromLatin1(caso.archivo)));
        QFile pagina(AppPaths::programFolder() + u'/' + QString::fromLatin1(caso.archivo));
        ASSERT_TRUE(pagina.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(pagina.readAll());
        // After Omitir the page says there are no movements although an exit is stored. After
        // Reintentar the balance is there, 10 - 4 = 6, which needs the count that was refused at
        // first.
        EXPECT_TRUE(html.contains(QString::fromUtf8(caso.muestra))) << html.toStdString();
    }
}

}  // namespace
