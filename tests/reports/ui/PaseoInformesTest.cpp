// Walks: the population report by time from the ribbon to the page, with
// the period dialog refusing what it must and the filter keeping females.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/AppPaths.h"
#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/ui/WindowManager.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/frmInforme.h"
#include "reports/basInformes.h"
#include "reports/frmFiltroInformes.h"
#include "reports/frmPeriodoInforme.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>

namespace {

using paseo::Paseo;
constexpr int kPoblacionPorTiempo = 821;

// Tests compare this count before and after a command instead of expecting a fixed number, so
// reports already open do not matter.
int informes()
{
    int n = 0;
    for (QWidget* w : WindowManager::instancia().cargadas())
        n += qobject_cast<frmInforme*>(w) && w->isVisible() ? 1 : 0;
    return n;
}

using paseo::ultimoInforme;

// Opens a copy of the template with two females and one male, aged 3, 2 and 4 years. All were born
// well before the last twelve months, so in the default monthly report none of them is missing
// from any period.
void abrirFinca(Paseo& p)
{
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("Informes.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    const QDate hoy = QDate::currentDate();
    for (auto [nombre, sexo, anios] : {std::tuple{"Luna", -1, 3}, {"Perla", -1, 2}, {"Trueno", 0, 4}}) {
        const QDate nacimiento = hoy.addYears(-anios);
        c.execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Nacimiento, FechaIngresoGranja, Presente, Vivo, Rep) "
                                 "VALUES (?, ?, ?, ?, -1, -1, -1)"),
                  {QString::fromUtf8(nombre), sexo, nacimiento, nacimiento});
    }
}

// Finds the tab by its label, so the order of the tabs can change without breaking the walk. A
// missing tab is recorded as a failure and the caller's handler goes on.
void clicPestana(QTabBar* barra, const QString& texto)
{
    ASSERT_NE(barra, nullptr);
    for (int i = 0; i < barra->count(); ++i)
        if (barra->tabText(i) == texto) {
            // tabRect is given in the bar's own coordinates, which is what a click sent to the bar
            // expects.
            QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
            return;
        }
    ADD_FAILURE() << "sin pestaña " << texto.toStdString();
}

// The cells of indicator row k of the page, value cells only.
QStringList fila(const QString& pagina, int k)
{
    // The quote after the number keeps row 1 from matching row 16. A row that is not in the page
    // gives an empty list.
    const int desde = pagina.indexOf(QStringLiteral("id='Fila%1'").arg(k));
    const int hasta = pagina.indexOf(QStringLiteral("</TR>"), desde);
    QStringList celdas;
    // Only a bare TD tag matches, so a cell carrying attributes is left out and callers have no
    // label to drop.
    static const QRegularExpression td(QStringLiteral("<TD>([^<]*)</TD>"));
    auto it = td.globalMatch(pagina.mid(desde, hasta - desde));
    while (it.hasNext())
        celdas << it.next().captured(1);
    return celdas;
}

// Selects the box's text and types over it, as a farmer does.
void teclear(const QString& texto)
{
    // The keys go to whichever widget has the focus, so the caller must have put it in the right
    // box beforehand.
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(texto);
}

TEST(PaseoInformes, PoblacionPorTiempoConFiltroDeHembras)
{
    Paseo p;
    abrirFinca(p);
    p.alAparecer(QStringLiteral("Fecha del Período"), [](QWidget* w) {
        auto* d = qobject_cast<frmPeriodoInforme*>(w);
        ASSERT_NE(d, nullptr);
        // The dialog must open with its defaults of 12 months, or the refusals below would start
        // from other values.
        EXPECT_EQ(d->txtNumeroPeriodos->text(), QStringLiteral("12"));
        EXPECT_EQ(d->cboPeriodicidad->currentText(), QStringLiteral("meses"));
        Paseo::clic(d->txtNumeroPeriodos);
        teclear(QStringLiteral("13"));
        Paseo::clic(d->cmdAceptar);   // "Máximo 12 Columnas."
        // Typed without clicking the box again: this relies on the refused 13 giving the focus
        // back to the number of periods. The 3 typed after the refused 0 relies on the same.
        teclear(QStringLiteral("0"));
        Paseo::clic(d->cmdAceptar);   // at least one column
        teclear(QStringLiteral("3"));
        Paseo::captura(QStringLiteral("informe-periodo"), w);
        // Ticking this is what brings up the filter window after the dialog is accepted.
        Paseo::clic(d->chkFiltro);
        Paseo::clic(d->cmdAceptar);
    });
    // Both boxes open while the period dialog's own handler is still clicking Aceptar, so their
    // answers have to be ready before the command starts. They are queued in the order the
    // refusals come: 13 first, then 0.
    p.responder(QStringLiteral("Máximo 12 Columnas."));
    p.responder(QStringLiteral("mayor que cero"));
    p.alAparecer(QStringLiteral("Filtro Informes"), [](QWidget* w) {
        auto* f = qobject_cast<frmFiltroInformes*>(w);
        ASSERT_NE(f, nullptr);
        clicPestana(f->tabCualitativos, QStringLiteral("Sexo"));
        ASSERT_EQ(f->lstIncluir->count(), 3);
        EXPECT_EQ(f->lstIncluir->item(0)->text(), QStringLiteral("(Ambos)"));
        EXPECT_EQ(f->lstIncluir->item(1)->text(), QStringLiteral("Hembras"));
        // The click makes "Hembras" the current item and the space bar then ticks it. Choosing one
        // sex must also clear "(Ambos)", which the next check confirms.
        Paseo::clicCelda(f->lstIncluir, 1, 0);
        Paseo::tecla(Qt::Key_Space);
        EXPECT_EQ(f->lstIncluir->item(0)->checkState(), Qt::Unchecked);
        Paseo::captura(QStringLiteral("informe-filtro"), w);
        Paseo::clic(f->cmdTerminar);
    });
    const int antes = informes();
    p.pulsar(kPoblacionPorTiempo);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));

    // The choice has to reach the Filtro table, which is where the report takes its criteria from.
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT Valor FROM Filtro WHERE Item = 'Sexo'")).toString(),
              QStringLiteral("Hembras"));
    QFile f(basInformes::RutaReporte());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(pagina.contains(QStringLiteral("<H2>Población por tiempo</H2>")));
    // Luna and Perla are present in all three periods and Trueno is filtered out, so each column
    // shows 2 where the whole farm would give 3.
    EXPECT_EQ(fila(pagina, 16), (QStringList{QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2")}));
    EXPECT_EQ(fila(pagina, 14), (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));
    frmInforme* ventana = ultimoInforme();
    ASSERT_NE(ventana, nullptr);
    ASSERT_NE(ventana->webInforme, nullptr);
    EXPECT_TRUE(ventana->webInforme->esperarCarga());
    const auto desde = ventana->webInforme->Document()->getElementById(QStringLiteral("Fila16"));
    ASSERT_TRUE(desde);
    EXPECT_TRUE(desde->innerText().contains(QStringLiteral("Inv. total")));
    Paseo::esperar([&] { return false; }, 800);  // the page paints
    Paseo::captura(QStringLiteral("informe-poblacion-por-tiempo"), WindowManager::marco(ventana));
}

// A periodicity out of range is refused with the unit already taken:
// cancelled afterwards, the period keeps the unit chosen and its old count.
TEST(PaseoInformes, UnaPeriodicidadFueraDeRangoDejaLaUnidadElegida)
{
    Paseo p;
    abrirFinca(p);
    // A reference to the parameters shared with the dialog, so the test sets them here and reads
    // back what the dialog left in them. The values 9 and 5 differ from the usual ones, so an
    // overwritten field would show.
    ParametrosInforme& e = ParametrosInforme::actual();
    e.UnidadPeriodo = QStringLiteral("yyyy");
    e.Periodicidad = 9;
    e.NumeroPeriodos = 5;
    const int antes = informes();
    p.alAparecer(QStringLiteral("Fecha del Período"), [](QWidget* w) {
        auto* d = qobject_cast<frmPeriodoInforme*>(w);
        ASSERT_NE(d, nullptr);
        Paseo::clic(d->txtPeriodicidad);
        teclear(QStringLiteral("40000"));
        Paseo::tecla(Qt::Key_Tab);
        // The Up key acts on the focused widget, so the walk stops here if Tab did not lead to the
        // list of units.
        ASSERT_EQ(QApplication::focusWidget(), d->cboPeriodicidad);
        // One step up from the years set above lands on weeks, stored as "ww".
        Paseo::tecla(Qt::Key_Up);
        EXPECT_EQ(d->cboPeriodicidad->currentText(), QStringLiteral("semanas"));
        Paseo::clic(d->cmdAceptar);  // "Parámetro Inválido"
        // A refused Aceptar must leave the dialog unanswered and open, since the click on Cancelar
        // still has to reach it.
        EXPECT_FALSE(d->bResponse);
        Paseo::clic(d->cmdCancelar);
    });
    p.responder(QStringLiteral("El número de periodos debe ser menor que 100"));
    p.pulsar(kPoblacionPorTiempo);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(informes(), antes);
    EXPECT_EQ(e.UnidadPeriodo, QStringLiteral("ww"));
    EXPECT_EQ(e.Periodicidad, 9);
    EXPECT_EQ(e.NumeroPeriodos, 5);
}

// A group the criteria table refuses (longer than its column): ticking it
// with the space bar goes to the handler under the filter window's name.
TEST(PaseoInformes, UnGrupoQueElFiltroNoGuardaSeInformaConLaVentana)
{
    Paseo p;
    abrirFinca(p);
    // The group list itself takes a name of 300 letters; the refusal comes only when the name is
    // added as a criterion.
    const QString largo(300, u'G');
    fincaprueba::conexion().execute(QStringLiteral("INSERT INTO ListaGrupo (Descripcion) VALUES (?)"), {largo});
    QStringList informados;
    // Texts are built as module, dot, procedure, and the error number is ignored. The list is held
    // by reference, so the observer is removed before the test ends.
    ControlErrores::setObservador(
        [&](long, const QString& proc, const QString& modulo) { informados << modulo + u'.' + proc; });
    p.alAparecer(QStringLiteral("Fecha del Período"), [](QWidget* w) {
        auto* d = qobject_cast<frmPeriodoInforme*>(w);
        ASSERT_NE(d, nullptr);
        Paseo::clic(d->chkFiltro);
        Paseo::clic(d->cmdAceptar);
    });
    // The long name is captured by reference. That holds because the handler runs during the
    // command, while the local is still alive.
    p.alAparecer(QStringLiteral("Filtro Informes"), [&largo](QWidget* w) {
        auto* f = qobject_cast<frmFiltroInformes*>(w);
        ASSERT_NE(f, nullptr);
        clicPestana(f->tabCualitativos, QStringLiteral("Grupo"));
        const auto items = f->lstIncluir->findItems(largo, Qt::MatchExactly);
        EXPECT_EQ(items.size(), 1);
        // The size check above does not stop the handler, so an empty list must be kept away from
        // front().
        if (!items.isEmpty()) {
            // Its text runs past the list's edge: clicked on its first letters.
            QListWidget* l = f->lstIncluir;
            // visualItemRect gives viewport coordinates, so the click is sent to the viewport and
            // not to the list. The middle of such a wide item could lie outside the visible part,
            // hence a point 60 pixels from its left edge.
            const QRect r = l->visualItemRect(items.front());
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 60, r.center().y()));
            // The space bar ticks the current item, so the click is first shown to have landed on
            // the right one.
            EXPECT_EQ(l->currentItem(), items.front());
            Paseo::tecla(Qt::Key_Space);
        }
        Paseo::clic(f->cmdCancel);
    });
    p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Omitir"));
    const int antes = informes();
    p.pulsar(kPoblacionPorTiempo);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(informados, QStringList{QStringLiteral("frmFiltroInformes.AgregarCriterio")});
    EXPECT_EQ(informes(), antes);
    // The refused criterion must leave no row behind, not even a shortened one.
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM Filtro")).toInt(), 0);
}

TEST(PaseoInformes, SinVerFiltroSeVaciaElFiltroYCancelarNoAbreNada)
{
    Paseo p;
    abrirFinca(p);
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Filtro (Subsistema TEXT, Item TEXT, Tipo INTEGER, Valor TEXT)"));
    // One leftover row serves both halves of the test: cancelling must leave it in place, and
    // accepting without a filter must remove it.
    c.execute(QStringLiteral("INSERT INTO Filtro VALUES ('Poblacion', 'Sexo', 1, 'Machos')"));
    const int antes = informes();

    p.alAparecer(QStringLiteral("Fecha del Período"), [](QWidget* w) { Paseo::clic(qobject_cast<frmPeriodoInforme*>(w)->cmdCancelar); });
    p.pulsar(kPoblacionPorTiempo);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(informes(), antes);
    // Still 1: the filter is not emptied before the dialog is accepted.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Filtro")).toInt(), 1);

    p.alAparecer(QStringLiteral("Fecha del Período"), [](QWidget* w) { Paseo::clicBoton(QStringLiteral("Aceptar"), w); });
    p.pulsar(kPoblacionPorTiempo);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));
    // The filter box was not ticked this time, so the old criterion must be gone by the time the
    // report is open.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Filtro")).toInt(), 0);
    QFile f(basInformes::RutaReporte());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromUtf8(f.readAll());
    // The defaults give twelve columns. The last one shows 3, all the animals; had the "Machos"
    // criterion still applied, it would show only Trueno.
    EXPECT_EQ(fila(pagina, 16).size(), 12);
    EXPECT_EQ(fila(pagina, 16).last(), QStringLiteral("3"));
    EXPECT_EQ(ParametrosInforme::actual().NumeroPeriodos, 12);
}

}  // namespace
