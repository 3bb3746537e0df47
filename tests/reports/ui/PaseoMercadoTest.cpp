// Walk: the milk market by time (1320) from the ribbon to the page, and its
// period dialog cancelled.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"
#include "support/TrampaEscuchada.h"

#include "core/db/Connection.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmInforme.h"
#include "reports/MercadoLeche.h"
#include "reports/basInformes.h"
#include "reports/frmPeriodoInforme.h"
#include "shell/frmPrincipal.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

namespace {

using paseo::Paseo;
// Each test opens a farm file holding two milk sales and one leftover filter row, then presses
// command 1320 as a user would. The answer to the period dialog is registered before the command
// is pressed, because the dialog only appears as a result of it, and esperarRespuestas then waits
// for those answers. What counts afterwards is the number of visible report windows, the page
// written to disk and the rows remaining in Filtro.
constexpr int kMercadoLeche = 1320;

using paseo::ultimoInforme;

int informes()
{
    int n = 0;
    // Loaded windows may be of other kinds or hidden, so both the type and the visibility are
    // tested. Callers compare the result with a count taken earlier, never with a fixed number.
    for (QWidget* w : WindowManager::instancia().cargadas())
        n += qobject_cast<frmInforme*>(w) && w->isVisible() ? 1 : 0;
    return n;
}

// Two invoices five and six days ago, and a criterion an earlier report left.
void abrirFinca(Paseo& p)
{
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("Mercado.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    const QDate hoy = QDate::currentDate();
    // The dates count back from today, which keeps both sales in the last of the three periods the
    // first test asks for.
    for (const auto& [hace, litros] : {std::pair{5, 1200.0}, std::pair{6, 1300.0}})
        c.execute(QStringLiteral("INSERT INTO Mercado (Fecha, PrecioBase, LitrosLeche) VALUES (?, 0.5, ?)"),
                  {hoy.addDays(-hace), litros});
    // The other figures 0, as the sale window writes those left empty.
    for (const char* col : MercadoLeche::kColumnas)
        c.execute(QStringLiteral("UPDATE Mercado SET %1 = 0 WHERE %1 IS NULL").arg(QLatin1StringView(col)));
    // The farm file may already have the table; either way the insert below needs it.
    c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Filtro (Subsistema TEXT (255), Item TEXT (255), Tipo INTEGER, "
                             "Valor TEXT (255))"));
    // This single row makes emptying visible: the count falls to 0 after an accepted run and stays
    // at 1 after a cancelled one.
    c.execute(QStringLiteral("INSERT INTO Filtro VALUES ('Poblacion', 'Sexo', 1, 'Machos')"));
}

// An unreadable page comes back as an empty string, so the text checks of the caller fail instead
// of the read.
QString pagina()
{
    QFile f(basInformes::RutaReporte());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(PaseoMercado, TresMesesSinFiltroHastaLaPagina)
{
    Paseo p;
    abrirFinca(p);
    p.alAparecer(QStringLiteral("Fecha del Período"), [](QWidget* w) {
        auto* d = qobject_cast<frmPeriodoInforme*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(d->chkFiltro->isVisible());
        Paseo::clic(d->txtNumeroPeriodos);
        // Selects the number already there, so that the 3 replaces it instead of being added to
        // it.
        Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
        Paseo::escribir(QStringLiteral("3"));
        Paseo::captura(QStringLiteral("informe-mercado-periodo"), w);
        Paseo::clic(d->cmdAceptar);
    });
    // Taken before the command, as the baseline for the wait below.
    const int antes = informes();
    p.pulsar(kMercadoLeche);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));

    // The cells of one row may be split over several lines of the page; joined, they can be
    // matched as one string.
    const QString texto = pagina().remove(QStringLiteral("\r\n"));
    EXPECT_TRUE(texto.contains(QStringLiteral("<H2>Venta de Leche por Tiempo</H2>")));
    // The median of 1200 and 1300 in the last of three columns.
    EXPECT_TRUE(texto.contains(QStringLiteral("Volumen en Litros</TD><TD>0</TD><TD>0</TD><TD>1250</TD>")));
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM Filtro")).toInt(), 0);

    frmInforme* ventana = ultimoInforme();
    ASSERT_NE(ventana, nullptr);
    ASSERT_NE(ventana->webInforme, nullptr);
    EXPECT_TRUE(ventana->webInforme->esperarCarga());
    // The condition is never true, so the wait runs its full time.
    Paseo::esperar([&] { return false; }, 800);  // the page paints
    Paseo::captura(QStringLiteral("informe-mercado-leche"), WindowManager::marco(ventana));
}

TEST(PaseoMercado, CancelarNoAbreVentanaNiTocaElFiltro)
{
    Paseo p;
    abrirFinca(p);
    p.alAparecer(QStringLiteral("Fecha del Período"), [](QWidget* w) {
        auto* d = qobject_cast<frmPeriodoInforme*>(w);
        ASSERT_NE(d, nullptr);
        Paseo::clic(d->cmdCancelar);
    });
    const int antes = informes();
    p.pulsar(kMercadoLeche);
    ASSERT_TRUE(p.esperarRespuestas());
    // No window is due, so there is no count to wait for; the comparison comes after things have
    // settled.
    Paseo::asentar();
    EXPECT_EQ(informes(), antes);
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM Filtro")).toInt(), 1);
}

// A Filtro that cannot be emptied (here a view of that name) goes to the
// central handler under the command itself; left, no report opens.
TEST(PaseoMercado, UnFiltroQueNoSeVaciaVaAlManejadorDelComando)
{
    Paseo p;
    abrirFinca(p);
    db::Connection& c = fincaprueba::conexion();
    // Tables and views share one set of names in SQLite, so the table must go before the view can
    // be created. Rows cannot be deleted from a plain view, which gives the failure wanted here.
    c.execute(QStringLiteral("DROP TABLE Filtro"));
    c.execute(QStringLiteral("CREATE VIEW Filtro AS SELECT 'Poblacion' AS Subsistema"));
    p.alAparecer(QStringLiteral("Fecha del Período"), [](QWidget* w) {
        auto* d = qobject_cast<frmPeriodoInforme*>(w);
        ASSERT_NE(d, nullptr);
        Paseo::clic(d->cmdAceptar);
    });
    TrampaEscuchada trampa({Dialogos::vbAbort});
    const int antes = informes();
    p.pulsar(kMercadoLeche);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    // The whole list is compared, so a second trapped error would fail the test too.
    EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("frmPrincipal.mnuReMercadoLeche_Click")});
    EXPECT_EQ(informes(), antes);
}

}  // namespace
