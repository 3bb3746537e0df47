// Walks: the reproduction report by breed purity (938) from the ribbon to
// the page through "Datos Raza Reproducción", the same run gone on past a
// source it cannot read, and the same report for a sire's offspring (940)
// through the sire dialog and its filter.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "animals/FrmReproductor.h"
#include "animals/frmFiltroReproductor.h"
#include "core/ControlErrores.h"
#include "core/db/Connection.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmInforme.h"
#include "reports/basInformes.h"
#include "reports/frmGenetica.h"
#include "shell/frmPrincipal.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWebEnginePage>

namespace {

using paseo::Paseo;
constexpr int kGeneticaReproduccion = 938;
constexpr int kReproductorReproduccion = 940;

// Report windows that are loaded but hidden don't count. The tests take this number before a run
// and wait for it to rise by one, so reports already open don't disturb them.
int informes()
{
    int n = 0;
    for (QWidget* w : WindowManager::instancia().cargadas())
        n += qobject_cast<frmInforme*>(w) && w->isVisible() ? 1 : 0;
    return n;
}

using paseo::ultimoInforme;

// A pure Manchega ewe that calved two years ago and conceived 80 days ago,
// and a half-bred ewe of two years first served 40 days ago.
void abrirFinca(Paseo& p)
{
    // ASSERT_* may stand only in a function returning void, and it leaves just that function. This
    // is why the helper hands nothing back.
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("ReproduccionGenetica.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    // All dates are counted back from today, so ages and intervals hold on whatever day the test
    // runs.
    const QDate hoy = QDate::currentDate();
    auto raza = [&](const char* nombre) {
        c.execute(QStringLiteral("INSERT INTO Razas (Nombre) VALUES (?)"), {QString::fromUtf8(nombre)});
        // last_insert_rowid() gives the row of this connection's latest insert, so it has to be
        // read before anything else is inserted.
        return c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    };
    // The two names start with different letters, which lets dosIntervalos pick Manchega by typing
    // M.
    const qint32 m = raza("Manchega"), l = raza("Lacaune");
    auto oveja = [&](const char* nombre, int anios, qint32 segunda) {
        const QDate nacimiento = hoy.addYears(-anios);
        c.execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Nacimiento, FechaIngresoGranja, Presente, Vivo) "
                                 "VALUES (?, -1, ?, ?, -1, -1)"),
                  {QString::fromUtf8(nombre), nacimiento, nacimiento});
        const qint32 id = c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
        // Both denominators are fixed at 2. With segunda 0 the ewe gets 2/2 Manchega and 0/2 of
        // breed 0; with a second breed she gets 1/2 of each. Pura therefore belongs under 100% and
        // Cruza under 50%.
        c.execute(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2) "
                                 "VALUES (?, ?, ?, 2, ?, ?, 2)"),
                  {id, m, segunda ? 1 : 2, segunda, segunda ? 1 : 0});
        return id;
    };
    const qint32 pura = oveja("Pura", 4, 0);
    c.execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (?, 1, ?, 0)"),
              {pura, hoy.addYears(-2)});
    // 50 days of gestation found 30 days ago put the conception 80 days back.
    c.execute(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (?, ?, 50)"),
              {pura, hoy.addDays(-30)});
    const qint32 cruza = oveja("Cruza", 2, l);
    // EsServicio -1 marks the row as a service. Cruza has no calving and no palpation, so this is
    // the one event she brings to the report.
    c.execute(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (?, ?, -1)"),
              {cruza, hoy.addDays(-40)});
}

QStringList celdas(const QString& pagina, const QString& id, const QString& etiqueta)
{
    // The closing quote is part of the search, so Fila3 cannot match Fila30. A missing id gives -1
    // here and for the row's end, and the result is an empty list, which fails the comparisons.
    const int desde = pagina.indexOf(QStringLiteral("id='%1'").arg(id));
    const int hasta = pagina.indexOf(QStringLiteral("</TR>"), desde);
    QStringList r;
    // Attributes in the opening tag are passed over, but a cell with markup inside it is skipped,
    // because the captured text may not contain "<". The tag name is matched in the case given.
    const QRegularExpression td(QStringLiteral("<%1[^>]*>([^<]*)</%1>").arg(etiqueta));
    auto it = td.globalMatch(pagina.mid(desde, hasta - desde));
    while (it.hasNext())
        r << it.next().captured(1);
    return r;
}

// Reads the report file from disk, not from the browser, so call it once the run's window is up. A
// file that won't open gives an empty string and the checks on it fail.
QString pagina()
{
    QFile f(basInformes::RutaReporte());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Two intervals typed into the dialog's box, the main breed picked from the
// keyboard (from the box back to the breed list, then its first letter).
template <class Dialogo>
void dosIntervalos(Dialogo* d, int atras)
{
    // The click gives a known starting point for the keyboard. atras is the number of tab stops
    // from this box back to the breed list: 2 in frmGenetica, 1 in FrmReproductor.
    Paseo::clic(d->txtNumCol);
    for (int i = 0; i < atras; ++i)
        Paseo::tecla(Qt::Key_Backtab, Qt::ShiftModifier);
    Paseo::escribir(QStringLiteral("M"));
    EXPECT_EQ(d->cboRazaPrincipal->currentText(), QStringLiteral("Manchega"));
    // The focus is still in the breed list, so the box is clicked again and its content selected;
    // the 2 then replaces what was there.
    Paseo::clic(d->txtNumCol);
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(QStringLiteral("2"));
}

// Shared by the walks of 938 and 940, which must both give this title, these columns and these
// figures.
void comprobarPagina()
{
    const QString html = pagina();
    EXPECT_TRUE(html.contains(QStringLiteral("<H2>Reproducción por Raza Manchega</H2>")));
    // Two intervals make steps of 100 / 2 = 50, hence the columns for 50% and 100% after the one
    // for anything above 0%. The first cell is the row's label.
    EXPECT_EQ(celdas(html, QStringLiteral("Desde"), QStringLiteral("TH")),
              (QStringList{QStringLiteral("% de Raza Manchega"), QStringLiteral(">0%"), QStringLiteral("> = 50%"),
                           QStringLiteral("100%")}));
    // The half-bred ewe's first service, the pure ewe 80 days pregnant.
    EXPECT_EQ(celdas(html, QStringLiteral("Fila3"), QStringLiteral("TD")).mid(1),
              (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0")}));
    // mid(1) drops the label cell. Pura's palpation shows in the 100% column, and Cruza, who has
    // none, leaves her column at 0.
    EXPECT_EQ(celdas(html, QStringLiteral("Fila47"), QStringLiteral("TD")).mid(1),
              (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("100")}));
}

TEST(PaseoReproduccionGenetica, ReproduccionPorPurezaDesdeLaCinta)
{
    Paseo p;
    abrirFinca(p);
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Filtro (Subsistema TEXT, Item TEXT, Tipo INTEGER, Valor TEXT)"));
    // This row is planted so that the count of 0 after the run proves that the report emptied the
    // table.
    c.execute(QStringLiteral("INSERT INTO Filtro VALUES ('Poblacion', 'Sexo', 1, 'Machos')"));
    // The answer is set up before the ribbon is pressed, so that it is ready when the dialog comes
    // up.
    p.alAparecer(QStringLiteral("Datos Raza Reproducción"), [](QWidget* w) {
        auto* d = qobject_cast<frmGenetica*>(w);
        ASSERT_NE(d, nullptr);
        dosIntervalos(d, 2);
        Paseo::clic(d->cmdAceptar);
    });
    const int antes = informes();
    p.pulsar(kGeneticaReproduccion);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Filtro")).toInt(), 0);  // no filter asked: emptied
    comprobarPagina();

    frmInforme* ventana = ultimoInforme();
    ASSERT_NE(ventana, nullptr);
    ASSERT_NE(ventana->webInforme, nullptr);
    // The document can be queried only after it has loaded. The ids are then looked up in the
    // browser, whereas comprobarPagina read the file.
    EXPECT_TRUE(ventana->webInforme->esperarCarga());
    for (const char* id : {"Desde", "Hasta", "Fila61", "ConcepcionDiasPosparto3", "ConcepcionEdadNovillas1"})
        EXPECT_TRUE(ventana->webInforme->Document()->getElementById(QString::fromLatin1(id))) << id;
    // The picture frames the chart icons of the fertility section.
    ventana->webInforme->page()->runJavaScript(
        QStringLiteral("document.getElementById('ConcepcionDiasPosparto1').scrollIntoView();"));
    // The condition is never true, so this waits the full 800 ms, and its result is ignored.
    Paseo::esperar([&] { return false; }, 800);  // the page paints
    Paseo::captura(QStringLiteral("informe-reproduccion-pureza"), WindowManager::marco(ventana));

    // Cancelled: no window, no report.
    // Esc leaves the dialog open; Cancelar closes it.
    p.alAparecer(QStringLiteral("Datos Raza Reproducción"), [](QWidget* w) {
        Paseo::tecla(Qt::Key_Escape);
        Paseo::clic(w->findChild<QPushButton*>(QStringLiteral("cmdCancelar")));
    });
    p.pulsar(kGeneticaReproduccion);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    // The first run's window is still open, so the total stays at antes + 1.
    EXPECT_EQ(informes(), antes + 1);
}

// The services cannot be read: the handler's box asks once, and "Omitir"
// passes over that read alone. The page opens with its table: no first
// service anywhere, the pure ewe's pregnancy still counted.
TEST(PaseoReproduccionGenetica, UnaLecturaOmitidaDejaLaPaginaConLoDemas)
{
    Paseo p;
    abrirFinca(p);
    db::Connection& c = fincaprueba::conexion();
    // With the table renamed, the read of the services fails while the other sources stay
    // readable. The name is put back after the run.
    c.execute(QStringLiteral("ALTER TABLE CaloresServicios RENAME TO Guardada"));
    QStringList informados;
    // The observer holds a reference to the local list, so it is removed once the report is up.
    ControlErrores::setObservador([&](long numero, const QString& procedimiento, const QString&) {
        informados << QStringLiteral("%1 %2").arg(numero).arg(procedimiento);
    });
    p.alAparecer(QStringLiteral("Datos Raza Reproducción"), [](QWidget* w) {
        auto* d = qobject_cast<frmGenetica*>(w);
        ASSERT_NE(d, nullptr);
        dosIntervalos(d, 2);
        Paseo::clic(d->cmdAceptar);
    });
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
    const int antes = informes();
    p.pulsar(kGeneticaReproduccion);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));
    ControlErrores::setObservador(nullptr);
    c.execute(QStringLiteral("ALTER TABLE Guardada RENAME TO CaloresServicios"));

    // Comparing the whole list proves that the error was reported once, and from which procedure.
    EXPECT_EQ(informados, QStringList{QStringLiteral("3078 ReproduccionPorTiempo")});
    const QString html = pagina();
    EXPECT_TRUE(html.contains(QStringLiteral("<H2>Reproducción por Raza Manchega</H2>")));
    // Cruza's service was a 1 in the middle column; without the table all three columns are 0.
    EXPECT_EQ(celdas(html, QStringLiteral("Fila3"), QStringLiteral("TD")).mid(1), QStringList(3, QStringLiteral("0")));
    EXPECT_EQ(celdas(html, QStringLiteral("Fila47"), QStringLiteral("TD")).mid(1),
              (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("100")}));
}

TEST(PaseoReproduccionGenetica, ReproduccionPorPurezaDeLaCriaDeUnReproductor)
{
    Paseo p;
    abrirFinca(p);
    p.alAparecer(QStringLiteral("Datos Reproductor Padre"), [](QWidget* w) {
        auto* d = qobject_cast<FrmReproductor*>(w);
        ASSERT_NE(d, nullptr);
        dosIntervalos(d, 1);
        Paseo::clic(d->cmdAceptar);
    });
    // This run brings up two dialogs, so two answers are set up. The filter is closed without
    // choosing anything, and the page must match that of 938.
    p.alAparecer(QStringLiteral("Filtro Informes"), [](QWidget* w) {
        auto* f = qobject_cast<frmFiltroReproductor*>(w);
        ASSERT_NE(f, nullptr);
        Paseo::clic(f->cmdTerminar);
    });
    const int antes = informes();
    p.pulsar(kReproductorReproduccion);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));
    comprobarPagina();
}

}  // namespace
