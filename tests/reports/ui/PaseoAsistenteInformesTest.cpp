// Walks: the criteria wizard on its own ("Asistente Informes"), in report
// mode, from its command (no ribbon control carries it) to the page of each chapter of each kind: by time,
// by productivity and by calving number with their data steps. A kind
// whose period or calving range no dialog has set yet has no column: its
// page comes with its labels alone.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmInforme.h"
#include "listings/frmReportes.h"
#include "reports/basInformes.h"
#include "reports/frmPartos.h"
#include "reports/frmPeriodoInforme.h"
#include "shell/frmPrincipal.h"

#include "core/ui/CajaFecha.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include <functional>

namespace {

using paseo::Paseo;
constexpr int kAsistenteInformes = 1350;
constexpr int kPoblacionPorTiempo = 821;
constexpr int kPoblacionPorParto = 823;

QList<frmInforme*> informes()
{
    QList<frmInforme*> r;
    for (QWidget* w : WindowManager::instancia().cargadas())
        if (auto* i = qobject_cast<frmInforme*>(w); i && i->isVisible())
            r << i;
    return r;
}

// Luna calved twice (the second time 100 days ago), Perla once, 200 days
// ago; Trueno is a ram.
void abrirFinca(Paseo& p)
{
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("InformesAsistente.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    const QDate hoy = QDate::currentDate();
    auto animal = [&](const char* nombre, int sexo, int anios) {
        const QDate nacimiento = hoy.addYears(-anios);
        c.execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Nacimiento, FechaIngresoGranja, Presente, Vivo, Rep) "
                                 "VALUES (?, ?, ?, ?, -1, -1, -1)"),
                  {QString::fromUtf8(nombre), sexo, nacimiento, nacimiento});
        return c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    };
    auto parto = [&](qint32 id, int numero, int hace) {
        c.execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (?, ?, ?, 0)"),
                  {id, numero, hoy.addDays(-hace)});
    };
    const qint32 luna = animal("Luna", -1, 4);
    parto(luna, 1, 500);
    parto(luna, 2, 100);
    parto(animal("Perla", -1, 3), 1, 200);
    animal("Trueno", 0, 4);
}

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

// A click on the mark of an option or a check box, where a farmer aims:
// the box stretches past its text, so its middle may be empty space.
void clicMarca(QAbstractButton* b)
{
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    Paseo::asentar();
}

void teclear(const QString& texto)
{
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(texto);
}

QString pagina()
{
    QFile f(basInformes::RutaReporte());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The value cells of indicator row k of the population page.
QStringList fila(const QString& html, int k)
{
    const int desde = html.indexOf(QStringLiteral("id='Fila%1'").arg(k));
    const int hasta = html.indexOf(QStringLiteral("</TR>"), desde);
    QStringList celdas;
    static const QRegularExpression td(QStringLiteral("<TD>([^<]*)</TD>"));
    auto it = td.globalMatch(html.mid(desde, hasta - desde));
    while (it.hasNext())
        celdas << it.next().captured(1);
    return celdas;
}

// The wizard as a farmer runs it: the kind, "Siguiente >" to the criteria
// (where `criterios` ticks what it wants), "Siguiente >" to the chapters,
// only `capitulo` left ticked, "Terminar"; `aviso`, when given, is the box
// the run answers with, `veces` times, answered by `boton`.
void asistente(Paseo& p, int tipo, int capitulo, std::function<void(basListados::frmReportes*)> criterios = {},
               const QString& aviso = {}, const QString& boton = QStringLiteral("Aceptar"), int veces = 1)
{
    p.alAparecer(QStringLiteral("Informes"), [tipo, capitulo, criterios](QWidget* w) {
        auto* f = qobject_cast<basListados::frmReportes*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->picPaso->currentWidget()->objectName(), QStringLiteral("picPaso1"));
        clicMarca(f->optTipo[size_t(tipo - 1)]);
        EXPECT_EQ(f->asistente().tipo, tipo);
        Paseo::clic(f->cmdNext);
        if (criterios)
            criterios(f);
        Paseo::clic(f->cmdNext);
        EXPECT_EQ(f->picPaso->currentWidget()->objectName(), QStringLiteral("picPaso3"));
        for (int k = 1; k <= 3; ++k)
            if (k != capitulo)
                clicMarca(f->chkCapitulo[size_t(k - 1)]);
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(f->asistente().capitulos[size_t(k - 1)], k == capitulo);
        Paseo::captura(QStringLiteral("asistente-informes-%1-%2").arg(tipo).arg(capitulo), w);
        Paseo::clic(f->cmdTerminar);
    });
    for (int i = 0; i < veces && !aviso.isEmpty(); ++i)
        p.responder(aviso, boton);
    p.ejecutarSinBoton(kAsistenteInformes);
    ASSERT_TRUE(p.esperarRespuestas());
}

struct Capitulo {
    int capitulo;
    const char* titulo;
};

// Each chapter of the kind opens its own page in a new "Reportes" window.
void cadaCapitulo(Paseo& p, int tipo, std::initializer_list<Capitulo> capitulos)
{
    for (const Capitulo& c : capitulos) {
        SCOPED_TRACE(c.titulo);
        const int antes = informes().size();
        asistente(p, tipo, c.capitulo);
        ASSERT_TRUE(Paseo::esperar([&] { return informes().size() == antes + 1; }));
        EXPECT_EQ(informes().last()->windowTitle(), QStringLiteral("Reportes"));
        EXPECT_TRUE(pagina().contains(QStringLiteral("<H2>%1</H2>").arg(QString::fromUtf8(c.titulo))));
    }
}

// The period of the ribbon's population report by time: twelve months, no filter.
void periodoDeLaCinta(Paseo& p)
{
    p.alAparecer(QStringLiteral("Fecha del Período"), [](QWidget* w) {
        ASSERT_NE(qobject_cast<frmPeriodoInforme*>(w), nullptr);
        Paseo::clicBoton(QStringLiteral("Aceptar"), w);
    });
    const int antes = informes().size();
    p.pulsar(kPoblacionPorTiempo);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes().size() == antes + 1; }));
}

TEST(PaseoAsistenteInformes, PorTiempoCadaCapituloConLosCriteriosDelAsistente)
{
    Paseo p;
    abrirFinca(p);
    periodoDeLaCinta(p);

    // The females alone, ticked in the wizard's criteria step.
    const int antes = informes().size();
    asistente(p, 1, 1, [](basListados::frmReportes* f) {
        clicPestana(f->tabSubSistema, QStringLiteral("Población"));
        clicPestana(f->tabCualitativos, QStringLiteral("Sexo"));
        const auto items = f->lstIncluir->findItems(QStringLiteral("Hembras"), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        Paseo::clicCelda(f->lstIncluir, f->lstIncluir->row(items.first()), 0);
        Paseo::tecla(Qt::Key_Space);
    });
    ASSERT_TRUE(Paseo::esperar([&] { return informes().size() == antes + 1; }));
    const QString html = pagina();
    EXPECT_TRUE(html.contains(QStringLiteral("<H2>Población por tiempo</H2>")));
    EXPECT_EQ(fila(html, 16).size(), 12);
    EXPECT_EQ(fila(html, 16).last(), QStringLiteral("2"));
    // The wizard leaves no criterion behind.
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM Filtro")).toInt(), 0);

    cadaCapitulo(p, 1, {{1, "Población por tiempo"}, {2, "Reproducción por tiempo"},
                        {3, "Producción de Leche por tiempo"}});
}

// The wizard runs the report on the period the last run left, with no
// dialog: thirteen columns after a user-defined report by category of
// thirteen categories. The thirteenth period's two dates and the page's two
// dates and 88 cells of it each ask the farmer (its row writes pass over in
// silence); gone on from each ("Omitir"), the page holds the twelve older
// columns. Left ("Anular") at the first, the run ends with no table.
TEST(PaseoAsistenteInformes, TreceColumnasPreguntanCadaPasoDeLaDecimotercera)
{
    Paseo p;
    abrirFinca(p);
    auto trece = [] {
        ParametrosInforme& e = ParametrosInforme::actual();
        e = ParametrosInforme{};
        e.NumeroPeriodos = 13;
        e.Periodicidad = 1;
        e.UnidadPeriodo = QStringLiteral("m");
        e.FechaFinalInforme = QDate::currentDate();
    };
    const QString caja = QString::fromUtf8(ControlErrores::kTextoCaja);
    trece();
    int antes = informes().size();
    p.olvidarMensajes();
    asistente(p, 1, 1, {}, caja, QStringLiteral("Omitir"), 2 + 2 + 88);
    ASSERT_TRUE(Paseo::esperar([&] { return informes().size() == antes + 1; }));
    EXPECT_EQ(p.mensajes().count(caja), 2 + 2 + 88);
    QString html = pagina();
    EXPECT_EQ(fila(html, 1).size(), 12);
    EXPECT_EQ(fila(html, 88).size(), 12);
    EXPECT_TRUE(html.contains(QStringLiteral("width='4.64285714285714%'")));

    trece();
    antes = informes().size();
    p.olvidarMensajes();
    asistente(p, 1, 1, {}, caja, QStringLiteral("Anular"));
    ASSERT_TRUE(Paseo::esperar([&] { return informes().size() == antes + 1; }));
    EXPECT_EQ(p.mensajes().count(caja), 1);
    html = pagina();
    EXPECT_FALSE(html.contains(QStringLiteral("<H2>Población por tiempo</H2>")));
}

TEST(PaseoAsistenteInformes, PorProductividadPideElPeriodoYLuegoCalculaCadaCapitulo)
{
    Paseo p;
    abrirFinca(p);
    ParametrosInforme::actual() = ParametrosInforme{};
    const int antes = informes().size();
    // No period yet: the page's column width divides by zero, which the
    // farmer is asked about; gone on from ("Omitir"), the page has no column.
    asistente(p, 2, 1, {}, QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
    ASSERT_TRUE(Paseo::esperar([&] { return informes().size() == antes + 1; }));
    EXPECT_TRUE(pagina().contains(QStringLiteral("<H2>Población por productividad</H2>")));
    EXPECT_FALSE(pagina().contains(QStringLiteral("<TH  WIDTH=")));

    periodoDeLaCinta(p);
    cadaCapitulo(p, 2, {{1, "Población por productividad"}, {2, "Reproducción por productividad"},
                        {3, "Producción por productividad"}});
}

TEST(PaseoAsistenteInformes, PorPartoPideLosPartosYLuegoCalculaCadaCapitulo)
{
    Paseo p;
    abrirFinca(p);
    ParametrosInforme::actual() = ParametrosInforme{};
    int antes = informes().size();
    asistente(p, 3, 2);
    ASSERT_TRUE(Paseo::esperar([&] { return informes().size() == antes + 1; }));
    EXPECT_TRUE(pagina().contains(QStringLiteral("<H2>Reproducción por parto</H2>")));
    EXPECT_FALSE(pagina().contains(QRegularExpression(QStringLiteral("<TH  width='[0-9.]+%'>-?[0-9]+</TH>"))));
    antes = informes().size();

    // "Datos Partos" of the ribbon's report sets calving numbers 1 and 2.
    p.alAparecer(QStringLiteral("Datos Partos"), [](QWidget* w) {
        auto* d = qobject_cast<frmPartos*>(w);
        ASSERT_NE(d, nullptr);
        Paseo::clic(d->txtNumeroParto[1]);  // "Parto menor a"
        teclear(QStringLiteral("3"));
        Paseo::tecla(Qt::Key_Return);
    });
    p.pulsar(kPoblacionPorParto);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes().size() == antes + 1; }));

    cadaCapitulo(p, 3, {{1, "Población de Animales por Parto"}, {2, "Reproducción por parto"},
                        {3, "Producción por parto"}});
    // The data step's calving criterion is gone with the run.
    EXPECT_EQ(
        fincaprueba::conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM Filtro WHERE Item = 'NumeroParto'")).toInt(),
        0);
}

}  // namespace
