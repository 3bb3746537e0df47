// Walks: the population report by calving number from the ribbon to the
// page, through "Datos Partos" (refusing what it must) and the report filter
// with a calving criterion of its own, and a cancelled run.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmInforme.h"
#include "reports/basInformes.h"
#include "reports/frmFiltroInformes.h"
#include "reports/frmPartos.h"
#include "shell/frmPrincipal.h"

#include <QCheckBox>
#include "core/ui/CajaFecha.h"
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>

namespace {

using paseo::Paseo;
// Runs the report by calving number through its dialogs and compares the page with a herd small
// enough to count by hand. Dialog answers are queued first, then the command is pressed, then the
// test waits for the answers and for one more visible report window. The columns come from the
// numbers typed in "Datos Partos", and the values are read back by row id from the page on disk.
// Filtro and ParametrosInforme::actual() are state that outlives the dialogs, so the tests check
// what a run leaves in them.
constexpr int kPoblacionPorParto = 823;

// Only visible windows of the report type count, so a loaded but hidden one does not disturb the
// before and after comparison.
int informes()
{
    int n = 0;
    for (QWidget* w : WindowManager::instancia().cargadas())
        n += qobject_cast<frmInforme*>(w) && w->isVisible() ? 1 : 0;
    return n;
}

using paseo::ultimoInforme;

// Two ewes and a ram: Luna calved twice (the second time 100 days ago),
// Perla once, 200 days ago.
void abrirFinca(Paseo& p)
{
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("InformesParto.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    const QDate hoy = QDate::currentDate();
    // Sex is -1 for the ewes and 0 for the ram. The birth date also serves as the date of entry to
    // the farm.
    auto animal = [&](const char* nombre, int sexo, int anios) {
        const QDate nacimiento = hoy.addYears(-anios);
        c.execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Nacimiento, FechaIngresoGranja, Presente, Vivo, Rep) "
                                 "VALUES (?, ?, ?, ?, -1, -1, -1)"),
                  {QString::fromUtf8(nombre), sexo, nacimiento, nacimiento});
        // This gives the id of the latest insert on this connection, so it must be read before
        // anything else is inserted.
        return c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    };
    // `hace` is a number of days before today; a larger value is an earlier calving.
    auto parto = [&](qint32 id, int numero, int hace) {
        c.execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (?, ?, ?, 0)"),
                  {id, numero, hoy.addDays(-hace)});
    };
    // Calving 1 exists for both ewes and calving 2 for Luna alone, which is where the 2 and 1
    // expected in row Fila13 come from.
    const qint32 luna = animal("Luna", -1, 4);
    parto(luna, 1, 500);
    parto(luna, 2, 100);
    parto(animal("Perla", -1, 3), 1, 200);
    animal("Trueno", 0, 4);
}

// Finds the tab by its exact caption, so the tests don't depend on the order of the tabs, and
// clicks the middle of it. A caption that is not found is recorded as a failure after the loop.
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

// The value cells of indicator row k of the page, and of its header row.
QStringList celdas(const QString& pagina, const QString& id, const QString& etiqueta)
{
    // The search is confined to the text between the row's id and the next end of row, so cells of
    // later rows are not picked up.
    const int desde = pagina.indexOf(QStringLiteral("id='%1'").arg(id));
    const int hasta = pagina.indexOf(QStringLiteral("</TR>"), desde);
    QStringList r;
    // The tag name goes into both the opening and the closing part of the pattern: TH reads a
    // header row, TD a row of values. Only cells holding plain text match. The row's label is the
    // first cell, which is why callers drop it with mid(1) when they want values alone.
    const QRegularExpression td(QStringLiteral("<%1[^>]*>([^<]*)</%1>").arg(etiqueta));
    auto it = td.globalMatch(pagina.mid(desde, hasta - desde));
    while (it.hasNext())
        r << it.next().captured(1);
    return r;
}

void teclear(const QString& texto)
{
    // With the old text selected, typing replaces it. The first test needs this to turn the
    // refused 0 into 3.
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(texto);
}

QString pagina()
{
    QFile f(basInformes::RutaReporte());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(PaseoPorParto, PoblacionPorPartoConUnCriterioDePartoEnElFiltro)
{
    Paseo p;
    abrirFinca(p);
    // This callback runs only once the command has opened the dialog, so the reply to the refusal
    // and the filter's answer, both registered further down, are in place by then.
    p.alAparecer(QStringLiteral("Datos Partos"), [](QWidget* w) {
        auto* d = qobject_cast<frmPartos*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->DPProyeccion->date(), QDate::currentDate());
        Paseo::clic(d->txtNumeroParto[1]);  // "Parto menor a"
        teclear(QStringLiteral("0"));
        Paseo::tecla(Qt::Key_Return);  // refused
        // The dialog is still open after the refusal. Less than 3 gives the columns 1 and 2.
        teclear(QStringLiteral("3"));
        // Ticking the box is what brings up "Filtro Informes" after this dialog.
        Paseo::clic(d->chkFiltro);
        Paseo::captura(QStringLiteral("informe-datos-partos"), w);
        Paseo::tecla(Qt::Key_Return);
    });
    p.responder(QStringLiteral("valores superiores a 0"));
    p.alAparecer(QStringLiteral("Filtro Informes"), [](QWidget* w) {
        auto* f = qobject_cast<frmFiltroInformes*>(w);
        ASSERT_NE(f, nullptr);
        // The calving fields are on this tab, so it has to be in front before one of them can be
        // clicked.
        clicPestana(f->tabSubSistema, QStringLiteral("Reproducción"));
        Paseo::clic(f->txtNumeroParto[1]);  // "Menor que"
        Paseo::escribir(QStringLiteral("3"));
        Paseo::clic(f->cmdTerminar);
    });
    const int antes = informes();
    p.pulsar(kPoblacionPorParto);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));

    // The filter's "<3" gave way to each column's own calving number.
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM Filtro WHERE Item = 'NumeroParto'")).toInt(), 0);
    const QString html = pagina();
    EXPECT_TRUE(html.contains(QStringLiteral("<H2>Población de Animales por Parto</H2>")));
    EXPECT_EQ(celdas(html, QStringLiteral("Desde"), QStringLiteral("TH")),
              (QStringList{QStringLiteral("N° de Parto"), QStringLiteral("1"), QStringLiteral("2")}));
    // Both ewes have a first calving and only Luna a second: 2, then 1.
    EXPECT_EQ(celdas(html, QStringLiteral("Fila13"), QStringLiteral("TD")).mid(1),
              (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_EQ(celdas(html, QStringLiteral("Fila60"), QStringLiteral("TD")).mid(1),
              (QStringList{QStringLiteral("1"), QStringLiteral("0")}));
    EXPECT_EQ(celdas(html, QStringLiteral("Fila14"), QStringLiteral("TD")).mid(1),
              (QStringList{QStringLiteral("0"), QStringLiteral("0")}));

    frmInforme* ventana = ultimoInforme();
    ASSERT_NE(ventana, nullptr);
    ASSERT_NE(ventana->webInforme, nullptr);
    EXPECT_TRUE(ventana->webInforme->esperarCarga());
    // Looks the row up in the document the browser has loaded, whereas the checks above read the
    // file on disk.
    const auto desde = ventana->webInforme->Document()->getElementById(QStringLiteral("Desde"));
    ASSERT_TRUE(desde);
    EXPECT_TRUE(desde->innerText().contains(QStringLiteral("N° de Parto")));
    Paseo::esperar([&] { return false; }, 800);  // the page paints
    Paseo::captura(QStringLiteral("informe-poblacion-por-parto"), WindowManager::marco(ventana));
}

TEST(PaseoPorParto, CancelarNoAbreNadaYSinFiltroQuedaElDelDialogo)
{
    Paseo p;
    abrirFinca(p);
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Filtro (Subsistema TEXT, Item TEXT, Tipo INTEGER, Valor TEXT)"));
    c.execute(QStringLiteral("INSERT INTO Filtro VALUES ('Poblacion', 'Sexo', 1, 'Machos')"));
    // One baseline serves both runs: the cancelled one must leave the count as it is, the second
    // must raise it by exactly one.
    const int antes = informes();

    p.alAparecer(QStringLiteral("Datos Partos"), [](QWidget*) { Paseo::tecla(Qt::Key_Escape); });
    p.pulsar(kPoblacionPorParto);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(informes(), antes);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Filtro")).toInt(), 0);  // the dialog emptied it

    // "Parto igual a" 2 without the filter: one column, the dialog's row.
    p.alAparecer(QStringLiteral("Datos Partos"), [](QWidget* w) {
        // Index 2 is the "equal to" field; the other test uses index 1, "less than".
        Paseo::clic(qobject_cast<frmPartos*>(w)->txtNumeroParto[2]);
        Paseo::escribir(QStringLiteral("2"));
        Paseo::tecla(Qt::Key_Return);
    });
    p.pulsar(kPoblacionPorParto);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Filtro")).toInt(), 0);
    const QString html = pagina();
    EXPECT_EQ(celdas(html, QStringLiteral("Desde"), QStringLiteral("TH")),
              (QStringList{QStringLiteral("N° de Parto"), QStringLiteral("2")}));
    // Luna is the only animal with a second calving, so the single column holds 1.
    EXPECT_EQ(celdas(html, QStringLiteral("Fila13"), QStringLiteral("TD")).mid(1), QStringList{QStringLiteral("1")});
    // The typed number is also left in the shared report parameters, as the start of the range.
    EXPECT_EQ(ParametrosInforme::actual().PartoDesde, 2);
}

}  // namespace
