// Walks: the reproduction reports from the ribbon to the page, by time (935,
// twelve months) and by calving number (937, "Datos Partos" with three
// calving numbers and a report filter of its own), a run gone on past a
// source it cannot read, and a cancelled run.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmInforme.h"
#include "reports/FormatoInforme.h"
#include "reports/basInformes.h"
#include "reports/frmFiltroInformes.h"
#include "reports/frmPartos.h"
#include "reports/frmPeriodoInforme.h"
#include "shell/frmPrincipal.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>

namespace {

using paseo::Paseo;
constexpr int kReproduccionPorTiempo = 935;
constexpr int kReproduccionPorParto = 937;

// Counts the visible report windows, for comparison before and after a run. A cancelled run must
// leave the number as it was.
int informes()
{
    int n = 0;
    for (QWidget* w : WindowManager::instancia().cargadas())
        n += qobject_cast<frmInforme*>(w) && w->isVisible() ? 1 : 0;
    return n;
}

using paseo::ultimoInforme;

// Luna calved her second lamb 100 days ago and was served 60 days after it;
// Perla calved her first 200 days ago, was served twice and conceived.
void abrirFinca(Paseo& p)
{
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("InformesReproduccion.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    const QDate hoy = QDate::currentDate();
    // The date of birth also serves as the date of entry to the farm. The ewes are entered with
    // Sexo -1 and the male with 0.
    auto animal = [&](const char* nombre, int sexo, int anios) {
        const QDate nacimiento = hoy.addYears(-anios);
        c.execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Nacimiento, FechaIngresoGranja, Presente, Vivo, Rep) "
                                 "VALUES (?, ?, ?, ?, -1, -1, -1)"),
                  {QString::fromUtf8(nombre), sexo, nacimiento, nacimiento});
        return c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    };
    // hace is the number of days before today, here and in servicio, so a larger number is an
    // earlier event.
    auto parto = [&](qint32 id, int numero, int hace) {
        c.execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (?, ?, ?, 9000)"),
                  {id, numero, hoy.addDays(-hace)});
    };
    auto servicio = [&](qint32 id, int hace) {
        c.execute(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (?, ?, -1)"),
                  {id, hoy.addDays(-hace)});
    };
    const qint32 luna = animal("Luna", -1, 4);
    // The calving 500 days ago lies outside a twelve-month report, the one 100 days ago inside it.
    // The service 40 days ago comes 100 - 40 = 60 days after the second calving.
    parto(luna, 1, 500);
    parto(luna, 2, 100);
    servicio(luna, 40);
    const qint32 perla = animal("Perla", -1, 3);
    parto(perla, 1, 200);
    // Perla's first service comes 200 - 150 = 50 days after her calving.
    servicio(perla, 150);
    servicio(perla, 120);
    // 45 days of gestation found 75 days ago put the conception 45 + 75 = 120 days back, the day
    // of her second service. That makes two services for one conception.
    c.execute(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (?, ?, 45)"),
              {perla, hoy.addDays(-75)});
    animal("Trueno", 0, 4);
}

// Looks the tab up by its exact text, so the order of the tabs doesn't matter. When no tab has
// that text, a failure is recorded and the caller goes on.
void clicPestana(QTabBar* barra, const QString& texto)
{
    ASSERT_NE(barra, nullptr);
    for (int i = 0; i < barra->count(); ++i)
        if (barra->tabText(i) == texto) {
            // tabRect is in the bar's own coordinates, which is what mouseClick expects.
            QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
            return;
        }
    ADD_FAILURE() << "sin pestaña " << texto.toStdString();
}

// The cells of a row of the page.
QStringList celdas(const QString& pagina, const QString& id, const QString& etiqueta = QStringLiteral("TD"))
{
    // id is any text to search for. Starting from a row's id, the label cell comes first and
    // callers drop it with mid(1). Starting from the label's own text, that cell's opening tag is
    // already behind, so the list begins with the figures. Text not found gives an empty list.
    const qsizetype desde = pagina.indexOf(id);
    const qsizetype hasta = pagina.indexOf(QStringLiteral("</TR>"), desde);
    QStringList r;
    const QRegularExpression re(QStringLiteral("<%1[^>]*>([^<]*)</%1>").arg(etiqueta));
    auto it = re.globalMatch(pagina.mid(desde, hasta - desde));
    while (it.hasNext())
        r << it.next().captured(1);
    return r;
}

// Gives the report file as text, or an empty string when it can't be opened. Entities such as
// &nbsp; stay as written, and the checks compare them in that form.
QString pagina()
{
    QFile f(basInformes::RutaReporte());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Works on the latest report window, so it belongs right after the run it is to picture. It checks
// that the loaded page holds the first-service row before taking the capture.
void mostrar(const QString& captura)
{
    frmInforme* ventana = ultimoInforme();
    ASSERT_NE(ventana, nullptr);
    ASSERT_NE(ventana->webInforme, nullptr);
    EXPECT_TRUE(ventana->webInforme->esperarCarga());
    const auto fila = ventana->webInforme->Document()->getElementById(QStringLiteral("Fila18"));
    ASSERT_TRUE(fila);
    EXPECT_TRUE(fila->innerText().contains(QStringLiteral("Intervalo parto-1er serv.")));
    // A condition that is never true turns this into a plain wait of 800 ms.
    Paseo::esperar([&] { return false; }, 800);  // the page paints
    Paseo::captura(captura, WindowManager::marco(ventana));
}

TEST(PaseoReproduccion, PorTiempoDoceMesesSinFiltro)
{
    Paseo p;
    abrirFinca(p);
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Filtro (Subsistema TEXT, Item TEXT, Tipo INTEGER, Valor TEXT)"));
    // Planted before the run, so that an empty table afterwards shows that a run without a filter
    // clears it.
    c.execute(QStringLiteral("INSERT INTO Filtro VALUES ('Poblacion', 'Sexo', 1, 'Machos')"));
    p.alAparecer(QStringLiteral("Fecha del Período"), [](QWidget* w) {
        auto* d = qobject_cast<frmPeriodoInforme*>(w);
        ASSERT_NE(d, nullptr);
        // Checks what the dialog proposes, twelve periods and no filter, and accepts it unchanged.
        // The counts of 12 further down rest on this.
        EXPECT_EQ(d->txtNumeroPeriodos->text(), QStringLiteral("12"));
        EXPECT_FALSE(d->chkFiltro->isChecked());
        Paseo::clic(d->txtNumeroPeriodos);
        Paseo::clic(d->cmdAceptar);
    });
    const int antes = informes();
    p.pulsar(kReproduccionPorTiempo);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));

    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Filtro")).toInt(), 0);  // no filter: emptied
    const QString html = pagina();
    EXPECT_TRUE(html.contains(QStringLiteral("<H2>Reproducción por tiempo</H2>")));
    const QStringList desde = celdas(html, QStringLiteral("ID='Desde'"), QStringLiteral("TH"));
    // One label cell, twelve months and the closing "Meta" make 14.
    ASSERT_EQ(desde.size(), 14);
    EXPECT_EQ(desde.last(), QStringLiteral("Meta"));
    // Index 0 is the label, so 12 is the last month, and it must end today.
    EXPECT_EQ(celdas(html, QStringLiteral("ID='Hasta'"), QStringLiteral("TH"))[12],
              FormatoInforme::FechaMesDia(QDate::currentDate()));
    // Luna's first service 60 days after calving and Perla's 50, each in
    // its month.
    const QStringList intervalo = celdas(html, QStringLiteral("'Fila18'")).mid(1);
    // The header row also has "Meta", but this row yields twelve plain TD cells after its label,
    // one for each month.
    ASSERT_EQ(intervalo.size(), 12);
    // Values are counted and not looked up by position, because the column an event falls in
    // depends on the day the test runs. Two months hold an interval, which leaves 12 - 2 = 10 at
    // zero.
    EXPECT_EQ(intervalo.count(QStringLiteral("60")), 1);
    EXPECT_EQ(intervalo.count(QStringLiteral("50")), 1);
    EXPECT_EQ(intervalo.count(QStringLiteral("0")), 10);
    // Perla: two services for one conception.
    EXPECT_EQ(celdas(html, QStringLiteral("'Fila41'")).mid(1).count(QStringLiteral("2")), 1);
    mostrar(QStringLiteral("informe-reproduccion-por-tiempo"));
}

// The services cannot be read: the handler's box asks once, and "Omitir"
// passes over that read alone. The page opens with its table: no service
// anywhere, the calvings still counted.
TEST(PaseoReproduccion, PorTiempoUnaLecturaOmitidaDejaLaPaginaConLoDemas)
{
    Paseo p;
    abrirFinca(p);
    db::Connection& c = fincaprueba::conexion();
    // Renaming the table makes the read of the services fail and leaves calvings and palpations
    // readable. It gets its name back after the run.
    c.execute(QStringLiteral("ALTER TABLE CaloresServicios RENAME TO Guardada"));
    QStringList informados;
    ControlErrores::setObservador([&](long numero, const QString& procedimiento, const QString&) {
        informados << QStringLiteral("%1 %2").arg(numero).arg(procedimiento);
    });
    p.alAparecer(QStringLiteral("Fecha del Período"), [](QWidget* w) {
        auto* d = qobject_cast<frmPeriodoInforme*>(w);
        ASSERT_NE(d, nullptr);
        Paseo::clic(d->cmdAceptar);
    });
    // The box is recognised by the text that ControlErrores itself declares, so the answer follows
    // a change of wording there.
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
    const int antes = informes();
    p.pulsar(kReproduccionPorTiempo);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));
    // The observer refers to the local list and is taken off before that goes out of scope.
    ControlErrores::setObservador(nullptr);
    c.execute(QStringLiteral("ALTER TABLE Guardada RENAME TO CaloresServicios"));

    // One single entry means that the failure was reported once, although the report covers twelve
    // months.
    EXPECT_EQ(informados, QStringList{QStringLiteral("3078 ReproduccionPorTiempo")});
    const QString html = pagina();
    EXPECT_TRUE(html.contains(QStringLiteral("<H2>Reproducción por tiempo</H2>")));
    // The search starts at the label's text, inside the first cell, so the twelve figures come
    // without mid(1).
    EXPECT_EQ(celdas(html, QStringLiteral("Intervalo parto-1er serv.")), QStringList(12, QStringLiteral("0")));
    EXPECT_EQ(celdas(html, QStringLiteral("'Fila41'")).mid(1), QStringList(12, QStringLiteral("0")));
    // Two calvings lie within the twelve months, Luna's second and Perla's first, and each of the
    // two rows must show one of them. Luna's calving 500 days ago is too old to count.
    EXPECT_EQ(celdas(html, QStringLiteral("No. partos hemb.adult.")).count(QStringLiteral("1")), 1);
    EXPECT_EQ(celdas(html, QStringLiteral("No. partos hemb.crecim.")).count(QStringLiteral("1")), 1);
}

TEST(PaseoReproduccion, PorPartoTresNumerosConUnCriterioDePartoEnElFiltro)
{
    Paseo p;
    abrirFinca(p);
    p.alAparecer(QStringLiteral("Datos Partos"), [](QWidget* w) {
        auto* d = qobject_cast<frmPartos*>(w);
        ASSERT_NE(d, nullptr);
        Paseo::clic(d->txtNumeroParto[1]);  // "Parto menor a"
        // The content is selected first, so the 4 replaces it. Numbers below 4 give the three
        // columns 1, 2 and 3.
        Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
        Paseo::escribir(QStringLiteral("4"));
        // Ticking the box is what brings up the filter dialog answered below; Return then accepts
        // this one.
        Paseo::clic(d->chkFiltro);
        Paseo::tecla(Qt::Key_Return);
    });
    p.alAparecer(QStringLiteral("Filtro Informes"), [](QWidget* w) {
        auto* f = qobject_cast<frmFiltroInformes*>(w);
        ASSERT_NE(f, nullptr);
        // The field for the calving number sits on this tab, which has to be in front before the
        // field can be clicked.
        clicPestana(f->tabSubSistema, QStringLiteral("Reproducción"));
        Paseo::clic(f->txtNumeroParto[0]);  // "Mayor que"
        Paseo::escribir(QStringLiteral("1"));
        Paseo::clic(f->cmdTerminar);
    });
    const int antes = informes();
    p.pulsar(kReproduccionPorParto);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));

    // The filter's ">1" gave way to each column's number; none is left.
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM Filtro WHERE Item = 'NumeroParto'")).toInt(), 0);
    const QString html = pagina();
    EXPECT_TRUE(html.contains(QStringLiteral("<H2>Reproducción por parto</H2>")));
    EXPECT_EQ(celdas(html, QStringLiteral("ID='Desde'"), QStringLiteral("TH")),
              (QStringList{QStringLiteral("&nbsp;"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // The width is compared as written, so a change in how the number is rounded or printed fails
    // here.
    EXPECT_TRUE(html.contains(QStringLiteral("<TH  width='10.8333333333333%'>3</TH>")));
    // Luna's service lies in her second calving's window, Perla's services
    // and conception in her first's.
    EXPECT_EQ(celdas(html, QStringLiteral("'Fila18'")).mid(1), (QStringList{QStringLiteral("50"), QStringLiteral("60"),
                                                                            QStringLiteral("0")}));
    // Perla's two services for one conception fall under calving 1. Luna was served after calving
    // 2 but has no conception, and no ewe has a third calving, so both of those columns are 0.
    EXPECT_EQ(celdas(html, QStringLiteral("'Fila41'")).mid(1), (QStringList{QStringLiteral("2"), QStringLiteral("0"),
                                                                            QStringLiteral("0")}));
    mostrar(QStringLiteral("informe-reproduccion-por-parto"));
}

TEST(PaseoReproduccion, PorPartoCancelarNoAbreNadaYSinFiltroLoVacia)
{
    Paseo p;
    abrirFinca(p);
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Filtro (Subsistema TEXT, Item TEXT, Tipo INTEGER, Valor TEXT)"));
    const int antes = informes();
    // Esc closes this dialog without a report, so no button has to be looked up.
    p.alAparecer(QStringLiteral("Datos Partos"), [](QWidget*) { Paseo::tecla(Qt::Key_Escape); });
    p.pulsar(kReproduccionPorParto);
    ASSERT_TRUE(p.esperarRespuestas());
    // Pending work is let through before counting, so that a window opened late would still be
    // noticed.
    Paseo::asentar();
    EXPECT_EQ(informes(), antes);

    // "Parto igual a" 2 without the filter: one column; Filtro emptied.
    c.execute(QStringLiteral("INSERT INTO Filtro VALUES ('Poblacion', 'Sexo', 1, 'Machos')"));
    p.alAparecer(QStringLiteral("Datos Partos"), [](QWidget* w) {
        Paseo::clic(qobject_cast<frmPartos*>(w)->txtNumeroParto[2]);
        Paseo::escribir(QStringLiteral("2"));
        Paseo::tecla(Qt::Key_Return);
    });
    // antes still holds as the starting count, because the cancelled run added no window.
    p.pulsar(kReproduccionPorParto);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Filtro")).toInt(), 0);
    const QString html = pagina();
    EXPECT_EQ(celdas(html, QStringLiteral("ID='Desde'"), QStringLiteral("TH")),
              (QStringList{QStringLiteral("&nbsp;"), QStringLiteral("2")}));
    // Only Luna has a second calving, so the single column shows her interval of 60 days, and
    // Perla's 50 drops out.
    EXPECT_EQ(celdas(html, QStringLiteral("'Fila18'")).mid(1), QStringList{QStringLiteral("60")});
}

}  // namespace
