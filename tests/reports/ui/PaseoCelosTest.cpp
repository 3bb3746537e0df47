// Walks: the heat-service-conception report from the ribbon to the page,
// with a group chosen in the filter, over twelve months without one, and
// with the checks unreadable once.

#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/Paseo.h"

#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/ui/WindowManager.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/frmInforme.h"
#include "reports/basInformes.h"
#include "reports/frmFiltroInformes.h"
#include "reports/frmPeriodoInforme.h"
#include "shell/frmPrincipal.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>

#include <optional>

namespace {

using paseo::Paseo;
// Three tests produce the same report from one small flock: limited to a group, unfiltered, and
// with one table refusing to be read. The flock is built so that each group has its own ewe, sire
// and collar event, which lets a filtered total be told from an unfiltered one. Dialog handlers
// and replies are queued before the ribbon control is pressed, and the report file is read only
// after one more report window is visible. Its rows are checked as sums across all periods, so the
// results don't depend on where today's date puts the month boundaries.
constexpr int kTasaPrenez = 944;

int informes()
{
    int n = 0;
    for (QWidget* w : WindowManager::instancia().cargadas())
        n += qobject_cast<frmInforme*>(w) && w->isVisible() ? 1 : 0;
    return n;
}

using paseo::ultimoInforme;

// A flock of the last weeks: two groups, a sire and a ewe in each, heats,
// a service, a check and two collar events (one per group).
void abrirFinca(Paseo& p)
{
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("Celos.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    const QDate hoy = QDate::currentDate();
    // Inserts an animal and returns its id. The insert and the last_insert_rowid() query must stay
    // next to each other, since any insert between them would change the answer.
    auto animal = [&](const char* nombre, int sexo, int anios) {
        const QDate nacimiento = hoy.addYears(-anios);
        c.execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Nacimiento, FechaIngresoGranja, Presente, Vivo, Rep) "
                                 "VALUES (?, ?, ?, ?, -1, -1, -1)"),
                  {QString::fromUtf8(nombre), sexo, nacimiento, nacimiento});
        return c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    };
    auto grupo = [&](const char* nombre) {
        c.execute(QStringLiteral("INSERT INTO ListaGrupo (Descripcion) VALUES (?)"), {QString::fromUtf8(nombre)});
        return c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    };
    const int a = grupo("Lote A"), b = grupo("Lote B");
    const int trueno = animal("Trueno", 0, 4), rayo = animal("Rayo", 0, 4);
    const int luna = animal("Luna", -1, 3), perla = animal("Perla", -1, 3);
    // Membership starts two years back, so it covers the whole twelve-month report and every event
    // below.
    for (auto [id, g] : {std::pair{trueno, a}, {luna, a}, {rayo, b}, {perla, b}})
        c.execute(QStringLiteral("INSERT INTO Grupos (IDAnimal, IDGrupo, FechaEntrada) VALUES (?, ?, ?)"),
                  {id, g, hoy.addYears(-2)});
    for (int id : {luna, perla})
        c.execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (?, 1, ?, 0)"),
                  {id, hoy.addYears(-1)});
    // EsServicio 0 is a heat, with no sire, and -1 a service. Luna has one of each and Perla one
    // heat, so Lote A counts 2 and the whole flock 3.
    c.execute(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDToro) VALUES "
                             "(?, ?, 0, NULL), (?, ?, -1, ?), (?, ?, 0, NULL)"),
              {luna, hoy.addDays(-40), luna, hoy.addDays(-39), trueno, perla, hoy.addDays(-30)});
    // The two collar events differ in hour, battery and group, so each figure on the page can be
    // traced to one of them.
    c.execute(QStringLiteral("INSERT INTO GraviloCelos (FechaHora, IDHembra, IDToro, TransmisorImei, TransmisorBateria, "
                             "TransmisorSenal, LectorBateria) VALUES (?, ?, ?, 'TX-1', '80', '60', '90'), "
                             "(?, ?, ?, 'TX-2', '70', '50', '88')"),
              {QDateTime(hoy.addDays(-40), QTime(6, 30)), luna, trueno, QDateTime(hoy.addDays(-30), QTime(8, 15)), perla,
               rayo});
}

// Finds the tab by its exact text and clicks the middle of it. A missing tab is recorded as a
// failure, but the caller carries on.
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

// The sum of the value cells of page row k ("1." is 1, "." is 0).
double suma(const QString& pagina, int k)
{
    // Adds up one row over all its periods, so an event 30 or 40 days old counts the same
    // whichever month it falls in. Text that is no number, such as ".", converts to 0, and an
    // absent row also sums to 0.
    const int desde = pagina.indexOf(QStringLiteral("id='Fila%1'").arg(k));
    const int hasta = pagina.indexOf(QStringLiteral("</TR>"), desde);
    static const QRegularExpression td(QStringLiteral("<TD>([^<]*)</TD>"));
    double s = 0;
    auto it = td.globalMatch(pagina.mid(desde, hasta - desde));
    while (it.hasNext())
        s += it.next().captured(1).toDouble();
    return s;
}

// A file that can't be opened gives an empty text, on which the callers' checks for page content
// fail.
QString pagina()
{
    QFile f(basInformes::RutaReporte());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

TEST(PaseoCelos, ConUnGrupoSoloCuentanSusAnimalesYSusCollares)
{
    Paseo p;
    abrirFinca(p);
    p.alAparecer(QStringLiteral("Fecha del Período"), [](QWidget* w) {
        auto* d = qobject_cast<frmPeriodoInforme*>(w);
        ASSERT_NE(d, nullptr);
        // Ticking the filter box is what brings up the "Filtro Informes" window handled next.
        Paseo::clic(d->chkFiltro);
        Paseo::clic(d->cmdAceptar);
    });
    p.alAparecer(QStringLiteral("Filtro Informes"), [](QWidget* w) {
        auto* f = qobject_cast<frmFiltroInformes*>(w);
        ASSERT_NE(f, nullptr);
        clicPestana(f->tabCualitativos, QStringLiteral("Grupo"));
        int fila = -1;
        for (int i = 0; i < f->lstIncluir->count(); ++i)
            if (f->lstIncluir->item(i)->text() == QStringLiteral("Lote A"))
                fila = i;
        // Fails both when the group isn't listed (-1) and when it is the first entry (0).
        ASSERT_GT(fila, 0);
        Paseo::clicCelda(f->lstIncluir, fila, 0);
        // The click makes the row current and the space bar toggles its mark. The state is checked
        // before leaving, since an unticked group would let the whole flock through.
        Paseo::tecla(Qt::Key_Space);
        EXPECT_EQ(f->lstIncluir->item(fila)->checkState(), Qt::Checked);
        Paseo::clic(f->cmdTerminar);
    });
    const int antes = informes();
    p.pulsar(kTasaPrenez);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));

    const QString texto = pagina();
    EXPECT_TRUE(texto.contains(QStringLiteral("<H2>Informe de calor-servicio-concepci&oacute;n")));
    // One such cell id per period, so this checks the twelve columns.
    EXPECT_EQ(texto.count(QStringLiteral("id='HorasCelos")), 12);
    EXPECT_EQ(suma(texto, 1), 1);   // TX-1 alone: Perla and Rayo are in the other group
    // The battery reading of TX-1; TX-2's 70 must not enter.
    EXPECT_EQ(suma(texto, 2), 80);
    EXPECT_EQ(suma(texto, 18), 2);  // Luna's heat and service
    // Rows 28 and 30 belong to hours of the day, two rows apart for 6:30 and 8:15.
    EXPECT_EQ(suma(texto, 28), 1);  // 6:30
    EXPECT_EQ(suma(texto, 30), 0);  // 8:15 was Perla's
    EXPECT_EQ(suma(texto, 48), 1);  // Luna's service

    frmInforme* ventana = ultimoInforme();
    ASSERT_NE(ventana, nullptr);
    ASSERT_NE(ventana->webInforme, nullptr);
    EXPECT_TRUE(ventana->webInforme->esperarCarga());
    // The label is read from the loaded document, where innerText gives plain characters even if
    // the page's source writes accents as entities.
    const auto fila = ventana->webInforme->Document()->getElementById(QStringLiteral("Fila62"));
    ASSERT_TRUE(fila);
    EXPECT_TRUE(fila->innerText().contains(QStringLiteral("Tasa de Preñez")));
}

TEST(PaseoCelos, DoceMesesSinFiltro)
{
    Paseo p;
    abrirFinca(p);
    p.alAparecer(QStringLiteral("Fecha del Período"), [](QWidget* w) { Paseo::clicBoton(QStringLiteral("Aceptar"), w); });
    const int antes = informes();
    p.pulsar(kTasaPrenez);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));
    // The accepted dialog leaves its choices in the shared parameters, which are still readable
    // after the run.
    EXPECT_EQ(ParametrosInforme::actual().NumeroPeriodos, 12);
    EXPECT_EQ(ParametrosInforme::actual().TipoInforme, 1);
    const QString texto = pagina();
    EXPECT_EQ(suma(texto, 1), 2);   // TX-1 and TX-2, in one month or in two
    EXPECT_EQ(suma(texto, 18), 3);
    // Perla's 8:15 event, which the group filter kept out in the test before, counts here.
    EXPECT_EQ(suma(texto, 30), 1);

    frmInforme* ventana = ultimoInforme();
    ASSERT_NE(ventana, nullptr);
    EXPECT_TRUE(ventana->webInforme->esperarCarga());
    Paseo::esperar([&] { return false; }, 800);  // the page paints
    Paseo::captura(QStringLiteral("informe-celos-12-periodos"), WindowManager::marco(ventana));
}

// The checks refused once the period is accepted: the first ewe's open-day
// counter asks under its own name, and "Anular" leaves that counter alone;
// the report runs on and its page opens whole.
TEST(PaseoCelos, UnaLecturaDeChequeosQueFallaLaPideElContadorYElInformeSigue)
{
    Paseo p;
    abrirFinca(p);
    db::Connection& c = fincaprueba::conexion();
    // Declared outside the handler because the refusal has to last after the dialog closes, while
    // the report is being calculated. It starts empty so that opening and filling the farm can
    // still read the table.
    std::optional<fincaprueba::LecturaRechazada> rechazo;
    p.alAparecer(QStringLiteral("Fecha del Período"), [&](QWidget* w) {
        // The refusal must be in place before "Aceptar", which sets the calculation going.
        rechazo.emplace(c, QStringLiteral("Palpaciones"));
        Paseo::clicBoton(QStringLiteral("Aceptar"), w);
    });
    // Only one reply is queued, for the one question expected.
    p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Anular"));
    const int antes = informes();
    p.pulsar(kTasaPrenez);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));
    ASSERT_TRUE(rechazo.has_value());
    // The whole list is compared, so a further reported procedure would fail the test as well.
    EXPECT_EQ(rechazo->informados, QStringList{QStringLiteral("basInformes.NumeroDiasVacaVacia")});
    // Ends the refusal before the connection is used for the log query.
    rechazo.reset();
    // The newest log entry, joined as procedure and step: "NumeroDiasVacaVacia|3".
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Procedimiento || '|' || Paso FROM RegistroErrores ORDER BY rowid DESC "
                                      "LIMIT 1"))
                  .toString(),
              QStringLiteral("NumeroDiasVacaVacia|3"));
    const QString texto = pagina();
    // Row 62 on the page shows that the report went on past the cancelled counter.
    EXPECT_TRUE(texto.contains(QStringLiteral("id='Fila62'")));
    EXPECT_EQ(suma(texto, 18), 3);  // the heats are still counted
}

}  // namespace
