// The supplies listings from the ribbon's "Listados Kardex": the entries
// with one invoice ticked, the product card that asks for its item, and
// the costing of a period, each page in a new "Kardex" window.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "economy/frmEconoWeb.h"
#include "economy/frmPeriodoListadoKardex.h"
#include "inventory/ListadosKardex.h"
#include "shell/frmPrincipal.h"

#include "core/Reloj.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/WebBrowser.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using paseo::Paseo;

// Each test runs on a pinned clock. The static helpers keep no state between calls: one counts
// open pages, one ticks list entries and one reads back the file a listing was written to.
class PaseoListadosKardex : public ::testing::Test {
protected:
    // The dates the dialogs propose depend on today, so the clock is fixed before any dialog
    // opens. It is global state, hence the release in TearDown.
    void SetUp() override { Reloj::Fijar(QDateTime(QDate(2024, 5, 31), QTime(9, 0))); }
    void TearDown() override { Reloj::Liberar(); }

    // Counts by widget type, so other MDI windows are ignored. Pages stay open during the test,
    // which makes the expected totals cumulative: 1, 2, 3.
    static int paginas(Paseo& p)
    {
        int n = 0;
        for (QMdiSubWindow* m : p.principal().mdiArea()->subWindowList())
            if (qobject_cast<frmEconoWeb*>(m->widget()))
                ++n;
        return n;
    }
    // Ticks the entry by its text: a click on it, then the space bar.
    static void marcar(QListWidget* l, const QString& texto)
    {
        // The text must match exactly and only the first match is ticked. The key press names no
        // widget, so the click has to come first. A missing entry records a failure without
        // stopping the caller.
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text() == texto) {
                Paseo::clicCelda(l, i, 0);
                Paseo::tecla(Qt::Key_Space);
                return;
            }
        ADD_FAILURE() << "no entry " << texto.toStdString();
    }
    // A file that cannot be opened reads as an empty string. A check that some text is absent
    // would then pass, so pair it with one that expects text.
    static QString leer(ListadosKardex::Tipo tipo)
    {
        QFile f(ListadosKardex::Ruta(tipo));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(PaseoListadosKardex, LasEntradasLaFichaYElCosteoSeAbrenDesdeSuDialogo)
{
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("ListadosKardex.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    auto& c = fincaprueba::conexion();
    // Insertion order matters: the rows below refer to Sal mineral as item 1 and Urea as item 2.
    for (const char* t : {"Sal mineral", "Urea"})
        c.execute(QStringLiteral("INSERT INTO ListaElementos (Descripcion) VALUES (?)"), {QString::fromUtf8(t)});
    // The figures for item 1 agree at 7 a unit: 8 for 52 plus 5 for 39 make 13 for 91, and the
    // later issue of 2 is valued at 14.
    c.execute(QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (1, '2024-05-01', 8, 52)"));
    c.execute(QStringLiteral("INSERT INTO EntradasKardex (IDElemento, Fecha, Cantidad, Valor, Factura) VALUES "
                             "(1, '2024-05-02', 5, 39, 'F-1'), (2, '2024-05-03', 20, 40, 'F-2')"));
    c.execute(QStringLiteral("INSERT INTO SalidasKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (1, '2024-05-10', 2, 14)"));

    // 606: the entries of the last month with the invoice F-1 ticked.
    p.alAparecer(QStringLiteral("Entradas"), [&](QWidget* w) {
        auto* d = qobject_cast<frmPeriodoListadoKardex*>(w);
        ASSERT_NE(d, nullptr);
        // April has no 31st, so one month back from 31 May gives the 30th.
        EXPECT_EQ(d->dtpFechaIni->date(), QDate(2024, 4, 30));
        EXPECT_EQ(d->dtpFechaFin->date(), QDate(2024, 5, 31));
        EXPECT_FALSE(d->chkExcluirNulos->isVisible());
        EXPECT_EQ(d->minimumSize(), d->maximumSize());  // a fixed border
        marcar(d->lstFacturaCuenta, QStringLiteral("F-1"));
        Paseo::captura(QStringLiteral("FiltroKardexEntradas"), d);
        Paseo::clic(d->cmdOK);
    });
    p.pulsar(606);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return paginas(p) == 1; }));
    const QString entradas = leer(ListadosKardex::Entradas);
    EXPECT_TRUE(entradas.contains(QStringLiteral("<TD>F-1&nbsp;</TD>")));
    // F-2 is dated 3 May, inside the period, so only the invoice tick can keep it out.
    EXPECT_FALSE(entradas.contains(QStringLiteral("<TD>F-2&nbsp;</TD>")));
    auto* activa = p.principal().mdiArea()->activeSubWindow();
    ASSERT_NE(activa, nullptr);
    EXPECT_EQ(activa->widget()->windowTitle(), QStringLiteral("Kardex"));

    // 610: OK without an item is refused, then one item is ticked.
    p.alAparecer(QStringLiteral("Ficha Insumo"), [&](QWidget* w) {
        auto* d = qobject_cast<frmPeriodoListadoKardex*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->chkExcluirNulos->isVisible());
        EXPECT_FALSE(d->lstFacturaCuenta->isVisible());
        Paseo::clic(d->cmdOK);
        EXPECT_TRUE(d->isVisible());
        marcar(d->lstElementos, QStringLiteral("Urea"));
        // Ticking a second item must replace the first as the one listed: the page is expected to
        // name Sal mineral, not Urea.
        marcar(d->lstElementos, QStringLiteral("Sal mineral"));
        Paseo::clic(d->cmdOK);
    });
    // The reply to the refusal is also set up before the press, since the message appears while
    // the handler is still running.
    p.responder(QStringLiteral("Debe seleccionar un elemento de la lista, para generar el listado"));
    p.pulsar(610);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return paginas(p) == 2; }));
    const QString ficha = leer(ListadosKardex::Ficha);
    EXPECT_TRUE(ficha.contains(QStringLiteral("<H2>Producto: Sal mineral</H2>")));

    // 621: the costing of May, every item.
    p.alAparecer(QStringLiteral("Movimientos"), [&](QWidget* w) {
        auto* d = qobject_cast<frmPeriodoListadoKardex*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->lstFacturaCuenta->isVisible());
        EXPECT_FALSE(d->lstProveedorMotivo->isVisible());
        // Nothing is ticked here, yet OK is accepted, unlike in the product card.
        Paseo::clic(d->cmdOK);
    });
    p.pulsar(621);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return paginas(p) == 3; }));
    EXPECT_TRUE(leer(ListadosKardex::Costeo).contains(QStringLiteral("<H2>Costeo en un Periodo</H2>")));
    // Fetched again because the earlier pointer was taken when the entries page was active.
    activa = p.principal().mdiArea()->activeSubWindow();
    ASSERT_NE(activa, nullptr);
    auto* web = qobject_cast<frmEconoWeb*>(activa->widget());
    ASSERT_NE(web, nullptr);
    EXPECT_TRUE(web->webEconomia->esperarCarga());
    // The condition never holds, so this is a plain pause for the whole timeout and its result is
    // ignored.
    Paseo::esperar([] { return false; }, 800);  // the page paints
    Paseo::captura(QStringLiteral("CosteoKardex"), activa);
}

}  // namespace
