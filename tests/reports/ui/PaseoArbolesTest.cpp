// Walks: the analysis-interval dialog and the milk tree (1011) from the
// ribbon to the page, with the program clock pinned.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/ui/SelectorFecha.h"
#include "animals/frmFactsIndicArbol.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WebHTMLDocument.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmInforme.h"
#include "reports/ComandosCarne.h"
#include "reports/ComandosInformes.h"
#include "reports/basInformes.h"
#include "reports/frmFiltroInformes.h"
#include "reports/frmIntervaloAnalisisArboles.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include "core/ui/CajaFecha.h"
#include <QPushButton>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTest>

namespace {

using paseo::Paseo;
// Command numbers handed to pulsar(), which presses the matching entry of the ribbon. The walks
// start each tree through one of these four rather than by calling its handler directly.
constexpr int kArbolLeche = 1011;
constexpr int kArbolCarne = 1112;
constexpr int kDinamicaPoblacional = 822;
constexpr int kArbolReproduccion = 936;

// Counts the report windows that are loaded and visible; a frmInforme that is loaded but hidden
// adds nothing. The walks take this number before pressing a command and compare it afterwards, so
// windows left open earlier do not disturb the result.
int informes()
{
    int n = 0;
    // && binds tighter than ?:, so 1 is added when the cast succeeds and the window is visible,
    // and 0 otherwise.
    for (QWidget* w : WindowManager::instancia().cargadas())
        n += qobject_cast<frmInforme*>(w) && w->isVisible() ? 1 : 0;
    return n;
}

using paseo::ultimoInforme;

// A real mouse click in the middle of a page element, once the window is
// the active child and the element's place holds still.
void clicEnPagina(frmInforme* v, const QString& selector)
{
    // This first click, near the corner of the report window, makes it the active child. It comes
    // before the measuring, because activation can still move things about on the page.
    QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(4, 4));
    Paseo::asentar();
    // The script gives null when the selector matches nothing, otherwise the centre of the element
    // and the viewport width. An element above or below the visible part is scrolled in and
    // measured again, since getBoundingClientRect is relative to the viewport and the first
    // figures no longer hold. A box with left 100 and width 40 gives x = 120.
    const QString lugar = QStringLiteral(
        "(function(s){var e=document.querySelector(s);if(!e)return null;var b=e.getBoundingClientRect();"
        "if(b.top<0||b.bottom>window.innerHeight){e.scrollIntoView({block:'nearest'});b=e.getBoundingClientRect();}"
        "return [b.left+b.width/2,b.top+b.height/2,window.innerWidth];})(%1)").arg(WebHTMLDocument::literal(selector));
    // ASSERT_TRUE needs a function returning void, which is why this helper reports through the
    // test framework instead of returning a bool.
    ASSERT_TRUE(Paseo::clicEnPagina(v->webInforme, lugar)) << selector.toStdString();
}

// The indicator factor window shown, if any.
frmFactsIndicArbol* factores()
{
    // Hidden windows of the class are passed over, so the result stays null until one is on
    // screen. That lets a walk poll this function as a wait condition and then call it again for
    // the pointer.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmFactsIndicArbol*>(w); f && f->isVisible())
            return f;
    return nullptr;
}

// The clock pinned for one walk.
class RelojFijo {
public:
    // Sets the program clock to nine in the morning of the given day; the destructor releases it,
    // also when an ASSERT leaves the test early. The walks declare it before Paseo, so that it is
    // destroyed after it and the day stays pinned while the program is torn down.
    explicit RelojFijo(const QDate& dia) { Reloj::Fijar(QDateTime(dia, QTime(9, 0))); }
    ~RelojFijo() { Reloj::Liberar(); }
};

// Opens a copy of the farm template under the given name and lets the program settle. Each walk
// that calls it passes a different name, so the tables one walk drops or renames are not the ones
// another walk reads.
void abrirFinca(Paseo& p, const char* nombre)
{
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QString::fromLatin1(nombre))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
}

// The report page as it stands on disk, not as the browser shows it. A page that cannot be opened,
// for example because it does not exist yet, gives an empty string. The text is decoded as UTF-8,
// which ids with accents such as lblPartosEnElPeríodo depend on.
QString pagina()
{
    QFile f(basInformes::RutaReporte());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The text inside the SPAN with this id, taken from the raw HTML. A box that is absent gives "<sin
// caja>", so a failed comparison tells it apart from a box that is present but empty.
QString caja(const QString& html, const QString& id)
{
    // The id is written without quotes in the page and must be followed by a space, so
    // lblInventarioPromedioVacas does not match lblInventarioPromedioVacas1. The text may hold no
    // nested tag, as the capture stops at the first "<". The id goes into the pattern unescaped
    // and so has to be plain letters and digits.
    const auto m = QRegularExpression(QStringLiteral("id=%1 [^>]*>([^<]*)</SPAN>").arg(id)).match(html);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("<sin caja>");
}

// The captions of the page shown that are cut by their boxes or whose texts
// run into one another (beyond the leading of their lines: the page's own
// design sets some a pixel or two apart).
QStringList rotulosQueNoCaben(frmInforme* ventana)
{
    QVariant r;
    bool hecho = false;
    // Collects three kinds of trouble for each label with text: content over a pixel larger than
    // its box, text broken over several lines, and text lying on that of an earlier label. The
    // text is measured with a Range, so wide empty boxes that overlap do not count. With an
    // earlier text ending at x = 100 and y = 50, a new one collides from x below 99 and y below
    // 47. A label is stored after its own comparison, so each pair is tested once.
    ventana->webInforme->page()->runJavaScript(QStringLiteral(
        "(function(){var out=[],cajas=[],l=document.querySelectorAll('.LabelStyle');"
        "for(var i=0;i<l.length;++i){var e=l[i],t=e.textContent.trim();if(!t)continue;"
        " if(e.scrollWidth>e.clientWidth+1||e.scrollHeight>e.clientHeight+1)out.push('cortado: '+t);"
        " var g=document.createRange();g.selectNodeContents(e);var rs=g.getClientRects();"
        " if(rs.length>1)out.push('en '+rs.length+' renglones: '+t);"
        " var b=g.getBoundingClientRect();"
        " for(var j=0;j<cajas.length;++j){var o=cajas[j];"
        "  if(b.left<o.b.right-1&&o.b.left<b.right-1&&b.top<o.b.bottom-3&&o.b.top<b.bottom-3)"
        "   out.push('encima: '+t+' / '+o.t);}"
        " cajas.push({b:b,t:t});}return out;})()"),
        [&](const QVariant& v) {
            r = v;
            hecho = true;
        });
    // runJavaScript returns at once and delivers its result later through the callback, so r may
    // be read after this wait and not before. An empty list means that no label was reported.
    Paseo::esperar([&] { return hecho; });
    return r.toStringList();
}

// Runs the dialog twice on the same farm: first an emptied date, the refusal and Escape, then a
// last day before the first one. The second half relies on the first having opened no window and
// changed no table.
TEST(PaseoArboles, ElDialogoProponeElAnioAnteriorRechazaFechasVaciasYAceptaInvertidas)
{
    // A day just after 29 February 2024, so that 365 days back lands on 2 March 2023 and not on 1
    // March. A proposal made by subtracting one year would differ by a day and be noticed.
    RelojFijo reloj(QDate(2024, 3, 1));
    Paseo p;
    abrirFinca(p, "ArbolesDialogo.fin");
    db::Connection& c = fincaprueba::conexion();
    // An interval that differs from the proposed one, so that a write made in spite of the cancel
    // would show in the later check of Inicial.
    c.execute(QStringLiteral("UPDATE FechasListados SET Inicial = '2020-01-01', Final = '2020-12-31'"));
    c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Filtro (Subsistema TEXT, Item TEXT, Tipo INTEGER, Valor TEXT)"));
    // One criterion to watch: it has to survive the cancelled run and be gone after the accepted
    // one, where the filter box is left unticked.
    c.execute(QStringLiteral("INSERT INTO Filtro VALUES ('Poblacion', 'Sexo', 1, 'Machos')"));
    // The page may or may not exist at this point. Both here and in the later comparison a missing
    // file counts as an empty string, so a page created by the cancelled run would also be
    // noticed.
    const QString antes = QFile::exists(basInformes::RutaReporte()) ? pagina() : QString();
    // The steps for the dialog are registered before the command that opens it is pressed. An
    // ASSERT inside the lambda leaves the lambda alone, not the test around it.
    p.alAparecer(QStringLiteral("Intervalo de Análisis"), [](QWidget* w) {
        auto* d = qobject_cast<frmIntervaloAnalisisArboles*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Fecha1->Value().toDate(), QDate(2023, 3, 2));  // 365 days back over the leap day
        EXPECT_EQ(d->Fecha2->Value().toDate(), QDate(2024, 3, 1));
        EXPECT_FALSE(d->chkFiltro->isChecked());
        Paseo::captura(QStringLiteral("arbol-intervalo"), d);
        // The last day emptied: refused, the dialog stays.
        auto* casilla = d->Fecha2->findChild<QCheckBox*>();
        ASSERT_NE(casilla, nullptr);
        // The date box carries a check box of its own; clicking it takes the date away, which is
        // how a user leaves the field empty.
        Paseo::clic(casilla);
        Paseo::tecla(Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        EXPECT_FALSE(d->bResponse);
        Paseo::tecla(Qt::Key_Escape);
    });
    // The answer to the refusal message is also set up before the command is pressed, since the
    // message appears while the dialog's steps above are still running.
    p.responder(QStringLiteral("Ingrese fechas válidas para los\r\nlímites del intervalo de analisis"));
    const int ventanas = informes();
    p.pulsar(kArbolLeche);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    // Cancelled: nothing stored, the filter and the page untouched, no window.
    EXPECT_EQ(informes(), ventanas);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT date(Inicial) FROM FechasListados")).toString(), QStringLiteral("2020-01-01"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Filtro")).toInt(), 1);
    EXPECT_EQ(QFile::exists(basInformes::RutaReporte()) ? pagina() : QString(), antes);

    // A last day a year before the first: taken as given, and the tree runs
    // on it without a word.
    p.alAparecer(QStringLiteral("Intervalo de Análisis"), [](QWidget* w) {
        auto* d = qobject_cast<frmIntervaloAnalisisArboles*>(w);
        ASSERT_NE(d, nullptr);
        // The click puts the cursor in the editor and End moves it to the last section, the year.
        // Two presses of Down then take 2024-03-01 to 2022-03-01, before the first day of
        // 2023-03-02.
        Paseo::clic(d->Fecha2->editor());
        Paseo::tecla(Qt::Key_End);
        Paseo::tecla(Qt::Key_Down);
        Paseo::tecla(Qt::Key_Down);
        EXPECT_EQ(d->Fecha2->Value().toDate(), QDate(2022, 3, 1));
        Paseo::tecla(Qt::Key_Return);
    });
    // Drops the refusal message of the first run; without this the check that no message appeared
    // would fail on the old one.
    p.olvidarMensajes();
    p.pulsar(kArbolLeche);
    ASSERT_TRUE(p.esperarRespuestas());
    // The count taken before the cancelled run still serves as the base, because that run was just
    // shown to open no window.
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == ventanas + 1; }));
    EXPECT_TRUE(p.mensajes().isEmpty()) << p.mensajes().join(u'|').toStdString();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT date(Inicial) || ' ' || date(Final) FROM FechasListados")).toString(),
              QStringLiteral("2023-03-02 2022-03-01"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Filtro")).toInt(), 0);
    // The length is the last day minus the first, with its sign kept: from 2023-03-02 back to
    // 2022-03-01 are 366 days, hence -366.
    EXPECT_EQ(caja(pagina(), QStringLiteral("lblPeriodo")), QStringLiteral("-366"));
}

// Two ewes in milk; the proposed period accepted with Enter, the filter
// left unticked (Filtro emptied), the tree drawn in a new report window.
TEST(PaseoArboles, ArbolDeLecheDesdeLaCinta)
{
    RelojFijo reloj(QDate(2024, 1, 1));
    Paseo p;
    abrirFinca(p, "ArbolesLeche.fin");
    db::Connection& c = fincaprueba::conexion();
    // Adds a ewe with one calving and returns her id. Sexo is -1 for females and 0 for males, and
    // -1 also stands for true in Presente and Vivo. The birth date serves as the date of entry to
    // the farm too.
    auto oveja = [&](const char* nombre, const QDate& nacimiento, const QDate& parto) {
        c.execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Nacimiento, FechaIngresoGranja, Presente, Vivo) "
                                 "VALUES (?, -1, ?, ?, -1, -1)"),
                  {QString::fromUtf8(nombre), nacimiento, nacimiento});
        // The id has to be read before the calving is inserted, because last_insert_rowid()
        // follows the latest insert on the connection and would then give the row of Partos.
        const qint32 id = c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
        c.execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (?, 1, ?, 0)"), {id, parto});
        return id;
    };
    auto control = [&](qint32 id, const QDate& dia, double litros, bool primero) {
        c.execute(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, ?, ?)"),
                  {id, dia, litros, primero ? -1 : 0});
    };
    // Luna calved a month before the period starts on 2023-01-01. Her first milk control, 2.5
    // litres, also falls before it, and the second, 1.5 litres, falls inside, which is the figure
    // expected later for lblPromocionA150Dias.
    const qint32 luna = oveja("Luna", QDate(2019, 2, 1), QDate(2022, 12, 1));
    control(luna, QDate(2022, 12, 3), 2.5, true);
    control(luna, QDate(2023, 4, 20), 1.5, false);  // 140 days after calving
    // Perla calved in 2021 and gets no milk controls, so she is the one expected among the dry
    // ewes while still counting in the inventory.
    const qint32 perla = oveja("Perla", QDate(2020, 2, 1), QDate(2021, 3, 1));
    c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Filtro (Subsistema TEXT, Item TEXT, Tipo INTEGER, Valor TEXT)"));
    c.execute(QStringLiteral("INSERT INTO Filtro VALUES ('Poblacion', 'Sexo', 1, 'Machos')"));
    Q_UNUSED(perla);

    p.alAparecer(QStringLiteral("Intervalo de Análisis"), [](QWidget* w) {
        auto* d = qobject_cast<frmIntervaloAnalisisArboles*>(w);
        ASSERT_NE(d, nullptr);
        // Puts the focus in a date field, so that Enter is pressed from inside an editor and not
        // from the accept button. The dates themselves are left as proposed.
        Paseo::clic(d->Fecha1->editor());
        Paseo::tecla(Qt::Key_Return);
    });
    const int antes = informes();
    p.pulsar(kArbolLeche);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));

    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Filtro")).toInt(), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT date(Inicial) FROM FechasListados")).toString(), QStringLiteral("2023-01-01"));
    const QString html = pagina();
    // The period is the last day minus the first, 365, while the inventory below is averaged over
    // 366 days, with both end days counted: two ewes for 366 days each make the 732.
    EXPECT_EQ(caja(html, QStringLiteral("lblPeriodo")), QStringLiteral("365"));
    EXPECT_EQ(caja(html, QStringLiteral("lblArbolFechaFinal")), QStringLiteral("1-ene-2024"));
    EXPECT_EQ(caja(html, QStringLiteral("lblInventarioPromedioVacas1")), QStringLiteral("2"));  // 732 days ÷ 366
    EXPECT_EQ(caja(html, QStringLiteral("lblVacasEnProduccion")), QStringLiteral("1"));       // Luna, milking on
    EXPECT_EQ(caja(html, QStringLiteral("lblPromocionA150Dias")), QStringLiteral("1.5"));
    EXPECT_EQ(caja(html, QStringLiteral("lblNoVacasSecas")), QStringLiteral("1"));

    frmInforme* ventana = ultimoInforme();
    ASSERT_NE(ventana, nullptr);
    ASSERT_NE(ventana->webInforme, nullptr);
    // The document can be queried once the page has finished loading, so this comes before the
    // label check and the lookup by id.
    EXPECT_TRUE(ventana->webInforme->esperarCarga());
    // The list is joined into one string and compared with an empty one, so that a failure prints
    // the offending labels and not just their number.
    EXPECT_EQ(rotulosQueNoCaben(ventana).join(QStringLiteral("; ")).toStdString(), "");
    const auto periodo = ventana->webInforme->Document()->getElementById(QStringLiteral("lblPeriodo"));
    ASSERT_TRUE(periodo);
    EXPECT_EQ(periodo->innerText(), QStringLiteral("365"));
    // A condition that cannot become true turns the wait into a fixed pause.
    Paseo::esperar([&] { return false; }, 800);  // the page paints
    Paseo::captura(QStringLiteral("arbol-leche"), WindowManager::marco(ventana));

    // A click on an indicator opens its factors, from the template.
    clicEnPagina(ventana, QStringLiteral("#lblVacasEnProduccion"));
    ASSERT_TRUE(Paseo::esperar([] { return factores() != nullptr; }));
    frmFactsIndicArbol* f = factores();
    f->activateWindow();
    // The window can be visible before its list is filled, so the walk waits for the first entry
    // before reading title, description and factors.
    ASSERT_TRUE(Paseo::esperar([f] { return f->lvwFactores->count() > 0; }));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Hembras adultas en producción"));
    EXPECT_TRUE(f->txDescripcion->toPlainText().contains(QStringLiteral("60 % y el 80 %")));
    QStringList nombres;
    for (int i = 0; i < f->lvwFactores->count(); ++i)
        nombres << f->lvwFactores->item(i)->text();
    EXPECT_TRUE(nombres.contains(QStringLiteral("Intervalo entre partos"))) << nombres.join(u'|').toStdString();
    EXPECT_EQ(nombres.size(), 5);
    Paseo::captura(QStringLiteral("arbol-leche-factores"), f);
    // Closed so that a visible factor window is not left behind for a later call of factores() to
    // find.
    f->close();
}

// A ewe with twin lambs of 2023, the ewe lamb weaned; "Ver Filtro" with
// "Hembras": only the ewe lamb counts as born alive.
TEST(PaseoArboles, ArbolDeCarneConFiltroDeHembras)
{
    RelojFijo reloj(QDate(2024, 1, 1));
    Paseo p;
    abrirFinca(p, "ArbolesCarne.fin");
    db::Connection& c = fincaprueba::conexion();
    // Adds an animal of either sex and returns its id. The weaning date is optional: an animal not
    // yet weaned passes an empty QVariant.
    auto animal = [&](const char* nombre, int sexo, const QDate& nacimiento, const QVariant& destete = {}) {
        c.execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Nacimiento, FechaIngresoGranja, FechaDestete, "
                                 "Presente, Vivo) VALUES (?, ?, ?, ?, ?, -1, -1)"),
                  {QString::fromUtf8(nombre), sexo, nacimiento, nacimiento, destete});
        return c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    };
    const qint32 luna = animal("Luna", -1, QDate(2019, 2, 1));
    c.execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (?, 1, ?, 0)"), {luna, QDate(2021, 3, 1)});
    c.execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (?, 2, ?, 0)"), {luna, QDate(2023, 4, 1)});
    // The weaning is recorded both on the animal and in Destetes. From 1 April to 15 June are 75
    // days, the age at weaning expected later.
    const qint32 nube = animal("Nube", -1, QDate(2023, 4, 1), QDate(2023, 6, 15));
    c.execute(QStringLiteral("INSERT INTO Destetes (IDAnimal, Fecha) VALUES (?, ?)"), {nube, QDate(2023, 6, 15)});
    // Two weights: 4 at birth and 21 on the day before weaning. The page is expected to show the
    // second as the weaning weight, although its date is not the weaning date itself.
    c.execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, 4), (?, ?, 21)"),
              {nube, QDate(2023, 4, 1), nube, QDate(2023, 6, 14)});
    // The male twin, born of the same calving. Without the filter he would be a second live birth,
    // so a figure of 1 shows that the criterion was applied.
    animal("Rayo", 0, QDate(2023, 4, 1));

    p.alAparecer(QStringLiteral("Intervalo de Análisis"), [](QWidget* w) {
        auto* d = qobject_cast<frmIntervaloAnalisisArboles*>(w);
        ASSERT_NE(d, nullptr);
        // Ticking this box brings up the filter dialog after the interval one, which is why the
        // steps for both dialogs are registered before the command is pressed.
        Paseo::clic(d->chkFiltro);
        EXPECT_TRUE(d->chkFiltro->isChecked());
        Paseo::tecla(Qt::Key_Return);
    });
    p.alAparecer(QStringLiteral("Filtro Informes"), [](QWidget* w) {
        auto* f = qobject_cast<frmFiltroInformes*>(w);
        ASSERT_NE(f, nullptr);
        QTabBar* barra = f->tabCualitativos;
        // The tab is looked up by its caption, not by a fixed position, and clicked with the mouse
        // so that the dialog reacts as it does for a user.
        for (int i = 0; i < barra->count(); ++i)
            if (barra->tabText(i) == QStringLiteral("Sexo"))
                QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
        // Confirms that the second row is the expected one before it is ticked; a different order
        // of the list would otherwise set another criterion.
        ASSERT_EQ(f->lstIncluir->item(1)->text(), QStringLiteral("Hembras"));
        // The click selects the row and the space bar then ticks it.
        Paseo::clicCelda(f->lstIncluir, 1, 0);
        Paseo::tecla(Qt::Key_Space);
        Paseo::clic(f->cmdTerminar);
    });
    const int antes = informes();
    p.pulsar(kArbolCarne);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));

    // The accepted filter is stored in the table, unlike in the walks with the box unticked, which
    // leave Filtro empty.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Valor FROM Filtro WHERE Item = 'Sexo'")).toString(), QStringLiteral("Hembras"));
    const QString html = pagina();
    EXPECT_TRUE(html.contains(QStringLiteral("<TITLE>Arbol de Análisis de la Producción de Carne</TITLE>")));
    EXPECT_EQ(caja(html, QStringLiteral("lblNacidosVivosPorParto")), QStringLiteral("1"));  // Nube alone
    EXPECT_EQ(caja(html, QStringLiteral("lblEdadDestete")), QStringLiteral("75"));
    EXPECT_EQ(caja(html, QStringLiteral("lblPesoDestete")), QStringLiteral("21"));
    frmInforme* ventana = ultimoInforme();
    ASSERT_NE(ventana, nullptr);
    EXPECT_TRUE(ventana->webInforme->esperarCarga());
    EXPECT_EQ(rotulosQueNoCaben(ventana).join(QStringLiteral("; ")).toStdString(), "");
    Paseo::esperar([&] { return false; }, 800);
    Paseo::captura(QStringLiteral("arbol-carne"), WindowManager::marco(ventana));
}

// Two ewes calved before the period, one sold in it: the diagram with the
// cull rate over the average inventory.
TEST(PaseoArboles, DinamicaPoblacionalDesdeLaCinta)
{
    RelojFijo reloj(QDate(2024, 1, 1));
    Paseo p;
    abrirFinca(p, "ArbolesPoblacion.fin");
    db::Connection& c = fincaprueba::conexion();
    // Each ewe gets the same birth and calving dates, both before the period, so the three differ
    // in nothing but the sale set up below.
    auto oveja = [&](const char* nombre) {
        c.execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Nacimiento, FechaIngresoGranja, Presente, Vivo) "
                                 "VALUES (?, -1, '2019-01-01', '2019-01-01', -1, -1)"),
                  {QString::fromUtf8(nombre)});
        const qint32 id = c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
        c.execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (?, 1, '2021-03-01', 0)"), {id});
        return id;
    };
    oveja("Luna");
    oveja("Perla");
    const qint32 vendida = oveja("Nieve");
    // The departure is recorded in two places, on the animal's own row and in SalidaAnimales, and
    // both carry the same date.
    c.execute(QStringLiteral("UPDATE Animales SET FechaDeSalida = '2023-07-01', Presente = 0 WHERE IDAnimal = ?"), {vendida});
    c.execute(QStringLiteral("INSERT INTO SalidaAnimales (IDAnimal, Fecha, IDMotivoSalida) VALUES (?, '2023-07-01', 1)"), {vendida});

    p.alAparecer(QStringLiteral("Intervalo de Análisis"), [](QWidget* w) {
        auto* d = qobject_cast<frmIntervaloAnalisisArboles*>(w);
        ASSERT_NE(d, nullptr);
        Paseo::clic(d->cmdAceptar);
    });
    const int antes = informes();
    p.pulsar(kDinamicaPoblacional);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));

    const QString html = pagina();
    // The inventory has to balance: three ewes at the start, one departure and no entry leave two
    // at the end.
    EXPECT_EQ(caja(html, QStringLiteral("lbInventarioInicialVacas")), QStringLiteral("3"));
    EXPECT_EQ(caja(html, QStringLiteral("lblInventarioFinalVacas")), QStringLiteral("2"));
    EXPECT_EQ(caja(html, QStringLiteral("lblSalidasVacas")), QStringLiteral("1"));
    // Luna and Perla give 366 days each and Nieve 181, from 1 January to 1 July, which makes 913.
    // Divided by 365 that is about 2.501 and is cut to 2, where rounding would give 3.
    EXPECT_EQ(caja(html, QStringLiteral("lblInventarioPromedioVacas")), QStringLiteral("2"));  // 913 days ÷ 365
    // One departure over the whole-number average of 2 gives 50.00%; over 2.501 it would be about
    // 39.98%.
    EXPECT_EQ(caja(html, QStringLiteral("lblTasaDescarte")), QStringLiteral("50.00%"));
    frmInforme* ventana = ultimoInforme();
    ASSERT_NE(ventana, nullptr);
    EXPECT_TRUE(ventana->webInforme->esperarCarga());
    EXPECT_EQ(rotulosQueNoCaben(ventana).join(QStringLiteral("; ")).toStdString(), "");
    Paseo::esperar([&] { return false; }, 800);
    Paseo::captura(QStringLiteral("arbol-poblacion"), WindowManager::marco(ventana));
}

// A ewe that calved again in the period: the reproduction tree drawn from
// the reproduction reports' figures.
TEST(PaseoArboles, ArbolDeReproduccionDesdeLaCinta)
{
    RelojFijo reloj(QDate(2024, 1, 1));
    Paseo p;
    abrirFinca(p, "ArbolesReproduccion.fin");
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Nacimiento, FechaIngresoGranja, Presente, Vivo) "
                             "VALUES ('Luna', -1, '2019-01-01', '2019-01-01', -1, -1)"));
    const qint32 luna = c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    // The first calving falls before the period and the second inside it, so a count of 1 shows
    // that the dates were applied to the calvings.
    c.execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (?, 1, '2021-03-01', 0), "
                             "(?, 2, '2023-03-01', 0)"),
              {luna, luna});

    p.alAparecer(QStringLiteral("Intervalo de Análisis"), [](QWidget* w) {
        auto* d = qobject_cast<frmIntervaloAnalisisArboles*>(w);
        ASSERT_NE(d, nullptr);
        Paseo::clic(d->cmdAceptar);
    });
    const int antes = informes();
    p.pulsar(kArbolReproduccion);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));

    const QString html = pagina();
    EXPECT_TRUE(html.contains(QStringLiteral("<TITLE>Arbol de Análisis de Reproducción</TITLE>")));
    EXPECT_EQ(caja(html, QStringLiteral("lblPartosVacas")), QStringLiteral("1"));
    EXPECT_EQ(caja(html, QStringLiteral("lblAnosVaca")), QStringLiteral("1"));
    EXPECT_EQ(caja(html, QStringLiteral("lblPartosEnElPeríodo")), QStringLiteral("1"));
    EXPECT_EQ(caja(html, QStringLiteral("lblPartosHembraAno")), QStringLiteral("1"));
    frmInforme* ventana = ultimoInforme();
    ASSERT_NE(ventana, nullptr);
    EXPECT_TRUE(ventana->webInforme->esperarCarga());
    EXPECT_EQ(rotulosQueNoCaben(ventana).join(QStringLiteral("; ")).toStdString(), "");
    Paseo::esperar([&] { return false; }, 800);
    Paseo::captura(QStringLiteral("arbol-reproduccion"), WindowManager::marco(ventana));
}

// The heats and services cannot be read: the handler's box asks once
// under the tree's name, and "Omitir" passes over that read alone. The tree
// opens with its other figures: the calving counted, no first service.
TEST(PaseoArboles, ArbolDeReproduccionConUnaLecturaOmitida)
{
    RelojFijo reloj(QDate(2024, 1, 1));
    Paseo p;
    abrirFinca(p, "ArbolesLecturaOmitida.fin");
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Nacimiento, FechaIngresoGranja, Presente, Vivo) "
                             "VALUES ('Luna', -1, '2019-01-01', '2019-01-01', -1, -1)"));
    const qint32 luna = c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    c.execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (?, 1, '2021-03-01', 0), "
                             "(?, 2, '2023-03-01', 0)"),
              {luna, luna});
    // A service 61 days after the second calving. With it in place, an interval of 0 at the end
    // comes from the read that was passed over and not from a ewe without services.
    c.execute(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (?, '2023-05-01', -1)"),
              {luna});
    // Renaming the table makes each query on it fail while its rows are kept. It has to follow the
    // insert above, which still needs the old name.
    c.execute(QStringLiteral("ALTER TABLE CaloresServicios RENAME TO Guardada"));
    QStringList informados;
    // The observer notes the error number and the procedure of each report. It holds a reference
    // to the local list, so it is taken off again once the run is over.
    ControlErrores::setObservador([&](long numero, const QString& procedimiento, const QString&) {
        informados << QStringLiteral("%1 %2").arg(numero).arg(procedimiento);
    });
    p.alAparecer(QStringLiteral("Intervalo de Análisis"), [](QWidget* w) {
        auto* d = qobject_cast<frmIntervaloAnalisisArboles*>(w);
        ASSERT_NE(d, nullptr);
        Paseo::clic(d->cmdAceptar);
    });
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
    const int antes = informes();
    p.pulsar(kArbolReproduccion);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));
    ControlErrores::setObservador(nullptr);
    c.execute(QStringLiteral("ALTER TABLE Guardada RENAME TO CaloresServicios"));

    // Comparing the whole list, not just looking for an entry, is what proves that the error was
    // reported a single time.
    EXPECT_EQ(informados, QStringList{QStringLiteral("3078 ArbolReproduccion")});
    const QString html = pagina();
    EXPECT_TRUE(html.contains(QStringLiteral("<TITLE>Arbol de Análisis de Reproducción</TITLE>")));
    EXPECT_EQ(caja(html, QStringLiteral("lblPartosVacas")), QStringLiteral("1"));
    EXPECT_EQ(caja(html, QStringLiteral("lblIntervaloPartoServicio")), QStringLiteral("0"));
}

}  // namespace

namespace {

// A tree whose page cannot be written: the failure reaches the central
// handler under the tree's page writer, in "basInformes", and no window opens
// on an older page; without the filter the filter flag keeps what it held.
TEST(PaseoArboles, UnArbolQueFallaSeInformaConElNombreDeSuEscritor)
{
    // Pairs a command with the report expected from it, written as module, dot and procedure, the
    // form in which the observer below builds its entries.
    struct Caso {
        int comando;
        const char* escritor;
    };
    const Caso casos[] = {{kArbolReproduccion, "basInformes.ImprimirArbolReproduccion"},
                          {kArbolLeche, "basInformes.ImprimirArbolProduccionLeche"},
                          {kArbolCarne, "basInformes.ImprimirArbolProduccionCarne"},
                          {kDinamicaPoblacional, "basInformes.ImprimirDinamicaPoblacional"}};
    RelojFijo reloj(QDate(2024, 1, 1));
    Paseo p;
    abrirFinca(p, "ArbolesFalla.fin");
    for (const Caso& caso : casos) {
        // Set to true on purpose before each case: the dialog is accepted with the filter
        // unticked, and the last check shows that the failed run did not overwrite the flag.
        ParametrosInforme::actual().VerFiltro = true;
        // An existing page has to go first, since mkpath cannot make a folder where a file stands.
        // With the folder in place, opening the path for writing fails.
        QFile::remove(basInformes::RutaReporte());
        ASSERT_TRUE(QDir().mkpath(basInformes::RutaReporte()));  // a folder where the page goes
        // Declared inside the loop so that each case starts with an empty list; the observer that
        // refers to it is removed before the iteration ends.
        QStringList informados;
        ControlErrores::setObservador(
            [&](long, const QString& proc, const QString& modulo) { informados << modulo + u'.' + proc; });
        p.alAparecer(QStringLiteral("Intervalo de Análisis"), [](QWidget* w) {
            auto* d = qobject_cast<frmIntervaloAnalisisArboles*>(w);
            ASSERT_NE(d, nullptr);
            Paseo::clic(d->cmdAceptar);
        });
        // The page file failed, not the farm file: the handler's own box.
        p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Anular"));
        const int ventanas = informes();
        p.pulsar(caso.comando);
        ASSERT_TRUE(p.esperarRespuestas()) << caso.escritor;
        Paseo::asentar();
        ControlErrores::setObservador(nullptr);
        // The folder is cleared before the next case, which begins by making it again, and so that
        // later walks can write their page at this path.
        QDir(basInformes::RutaReporte()).removeRecursively();
        // Looks for the writer among the reports without demanding that it be the sole one.
        EXPECT_TRUE(informados.contains(QString::fromLatin1(caso.escritor)))
            << caso.escritor << ": " << informados.join(u' ').toStdString();
        EXPECT_EQ(informes(), ventanas) << caso.escritor;
        EXPECT_TRUE(ParametrosInforme::actual().VerFiltro) << caso.escritor;
    }
}

// A population-dynamics run that fails before its page: the failure reaches
// the central handler under the tree's computation, in "basInformes", and
// no window opens.
TEST(PaseoArboles, LaDinamicaPoblacionalQueFallaSeInformaConSuManejador)
{
    RelojFijo reloj(QDate(2024, 1, 1));
    Paseo p;
    abrirFinca(p, "ArbolesFallaDinamica.fin");
    // Without the calvings the computation fails before a page is written, so the expected name is
    // DinamicaPoblacional and not the page writer ImprimirDinamicaPoblacional of the walk above.
    // The table is dropped in this walk's own copy of the farm.
    fincaprueba::conexion().execute(QStringLiteral("DROP TABLE Partos"));
    QStringList informados;
    ControlErrores::setObservador(
        [&](long, const QString& proc, const QString& modulo) { informados << modulo + u'.' + proc; });
    p.alAparecer(QStringLiteral("Intervalo de Análisis"), [](QWidget* w) {
        auto* d = qobject_cast<frmIntervaloAnalisisArboles*>(w);
        ASSERT_NE(d, nullptr);
        Paseo::clic(d->cmdAceptar);
    });
    p.responder(QStringLiteral("Error en los Datos Ingresados"), QStringLiteral("Anular"));
    const int ventanas = informes();
    p.pulsar(kDinamicaPoblacional);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    ControlErrores::setObservador(nullptr);
    EXPECT_TRUE(informados.contains(QStringLiteral("basInformes.DinamicaPoblacional")))
        << informados.join(u' ').toStdString();
    EXPECT_EQ(informes(), ventanas);
}

}  // namespace

namespace {

// Each tree command reports a failure of its own steps under its own
// handler's name: here the criteria table, which a view stands in for, cannot
// be emptied.
TEST(PaseoArboles, CadaArbolFallaConSuPropioNombre)
{
    const std::pair<int, const char*> casos[] = {
        {kDinamicaPoblacional, "frmPrincipal.mnuPoblacionPorProductividad_Click"},
        {kArbolReproduccion, "frmPrincipal.mnuReproducciónPorProductividad_Click"},
        {kArbolLeche, "frmPrincipal.mnuProducciónPorProductividad_Click"},
        {kArbolCarne, "frmPrincipal.mnuProducciónDeCarne_Click"}};
    RelojFijo reloj(QDate(2024, 1, 1));
    Paseo p;
    abrirFinca(p, "ArbolesFiltroVista.fin");
    db::Connection& c = fincaprueba::conexion();
    // In SQLite a table and a view cannot share a name, so the table has to go before the view is
    // created.
    c.execute(QStringLiteral("DROP TABLE IF EXISTS Filtro"));
    // A view can still be read like the table, but SQLite refuses a DELETE on it when there is no
    // INSTEAD OF trigger. The run therefore fails at the step that empties the criteria, which the
    // unticked filter leads to.
    c.execute(QStringLiteral("CREATE VIEW Filtro AS SELECT 'Poblacion' AS Subsistema, 'Sexo' AS Item, 1 AS Tipo, "
                             "'Machos' AS Valor"));
    for (const auto& [comando, nombre] : casos) {
        QStringList informados;
        ControlErrores::setObservador(
            [&](long, const QString& proc, const QString& modulo) { informados << modulo + u'.' + proc; });
        p.alAparecer(QStringLiteral("Intervalo de Análisis"), [](QWidget* w) {
            auto* d = qobject_cast<frmIntervaloAnalisisArboles*>(w);
            ASSERT_NE(d, nullptr);
            Paseo::clic(d->cmdAceptar);
        });
        p.responder(QStringLiteral("Error"), QStringLiteral("Anular"));
        const int ventanas = informes();
        p.pulsar(comando);
        ASSERT_TRUE(p.esperarRespuestas()) << nombre;
        Paseo::asentar();
        ControlErrores::setObservador(nullptr);
        // The joined reports have to equal the one name, so a second report would fail the check
        // as well. Some names carry accents; toStdString gives UTF-8, which is compared with the
        // bytes of the literal.
        EXPECT_EQ(informados.join(u' ').toStdString(), nombre);
        EXPECT_EQ(informes(), ventanas) << nombre;
    }
}

// Each calving-number command reports its errors under its own handler's
// name (here: no farm to open its dialog on).
TEST(PaseoArboles, CadaInformePorPartoFallaConSuPropioNombre)
{
    // No farm is opened here and no clock is pinned: the missing farm is what makes each command
    // fail.
    Paseo p;
    // Inside this test the name stands for the list of reports and hides the function informes()
    // that counts windows.
    QStringList informes;
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { informes << modulo + u'.' + proc; });
    // The handlers are called directly through their common signature, without going through the
    // ribbon, and receive the main window as their argument.
    for (void (*comando)(QWidget*) : {&ComandosInformes::mnuPoblacionPorParto_Click,
                                      &ComandosInformes::mnuReproduccionPartosRep_Click,
                                      &ComandosInformes::mnuProduccionPorPartoLeche_Click,
                                      &ComandosCarne::mnuProduccionPorPartoCarne_Click}) {
        // One answer is set up for each call, since each of the four commands brings up its own
        // error box.
        p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Anular"));
        comando(&p.principal());
        ASSERT_TRUE(p.esperarRespuestas());
    }
    ControlErrores::setObservador(nullptr);
    // The list runs through all four calls, so the comparison checks the order too and that each
    // command reported exactly once. The module is frmPrincipal although the handlers live in
    // ComandosInformes and ComandosCarne.
    EXPECT_EQ(informes, QStringList({"frmPrincipal.mnuPoblacionPorParto_Click", "frmPrincipal.mnuReproduccionPartosRep_Click",
                                     "frmPrincipal.mnuProduccionPorPartoLeche_Click",
                                     "frmPrincipal.mnuProduccionPorPartoCarne_Click"}));
}

}  // namespace
