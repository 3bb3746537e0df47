// Walks: the milk (1455) and meat (1453) reports by breed purity from the
// ribbon to the page, with and without "Ver Filtro", the meat report gone on
// past a source it cannot read, and both for a sire's offspring (1464, 1115)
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
#include "reports/frmFiltroInformes.h"
#include "reports/frmGenetica.h"
#include "shell/frmPrincipal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

using paseo::Paseo;
// Compares the reports by breed purity with a herd of two: a pure ewe that supplies the milk
// figures and a half-bred lamb that supplies the meat figures. Each test queues the answers to the
// dialogs and then calls informe, which presses the command, waits for the new window and returns
// the page as text. datosRaza fills in the breed and the number of intervals for both kinds of
// dialog, and celdas picks out a row's values by its id. With two intervals the columns are above
// 0%, from 50% and 100%, so each animal belongs to a column of its own.
constexpr int kLeche = 1455;
constexpr int kCarne = 1453;
constexpr int kLecheReproductor = 1464;
constexpr int kCarneReproductor = 1115;

// Callers look at the difference between two counts, so report windows already open do not matter.
int informes()
{
    int n = 0;
    for (QWidget* w : WindowManager::instancia().cargadas())
        n += qobject_cast<frmInforme*>(w) && w->isVisible() ? 1 : 0;
    return n;
}

using paseo::ultimoInforme;

// A pure Manchega ewe whose lactation of 145 days ended 50 days ago, and a
// half-bred ewe lamb weaned at 60 days and weighed 20 kg two days later.
void abrirFinca(Paseo& p)
{
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("InformesPurezaLeche.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    const QDate hoy = QDate::currentDate();
    // Returns the id of the new breed, read straight after the insert because a later insert would
    // change it.
    auto raza = [&](const char* nombre) {
        c.execute(QStringLiteral("INSERT INTO Razas (Nombre) VALUES (?)"), {QString::fromUtf8(nombre)});
        return c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    };
    const qint32 m = raza("Manchega"), l = raza("Lacaune");
    // `comp` lists the breeds in groups of three: breed id, numerator, denominator. It is taken by
    // value because it is padded and extended below. A null `destete` stands for an animal without
    // a weaning date.
    auto animal = [&](const char* nombre, const QDate& nacimiento, const QVariant& destete, QVariantList comp) {
        c.execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Nacimiento, FechaIngresoGranja, FechaDestete, "
                                 "Presente, Vivo) VALUES (?, -1, ?, ?, ?, -1, -1)"),
                  {QString::fromUtf8(nombre), nacimiento, nacimiento, destete});
        const qint32 id = c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
        // Her entry by birth, as the record writes it.
        c.execute(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (?, ?)"), {id, nacimiento});
        // The table takes two groups, six values. The pure ewe comes with three, so one group of
        // zeros is added; the lamb already has six and the loop is skipped.
        while (comp.size() < 6)
            comp << 0 << 0 << 0;
        // The id goes in front only after the padding, because the loop above counts breed values
        // alone. The list then has the seven values the statement binds.
        comp.prepend(id);
        c.execute(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  comp);
        return id;
    };
    // 1/1 of Manchega puts her in the 100% column; the empty braces leave her without a weaning
    // date.
    const qint32 pura = animal("Pura", hoy.addYears(-4), {}, {m, 1, 1});
    c.execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (?, 1, ?, 0)"),
              {pura, hoy.addDays(-200)});
    // The first recording is 195 days ago and the drying-off 50 days ago: 195 - 50 = 145, the
    // length the milk tests expect. Counted from the calving it would be 150.
    c.execute(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, 2, -1)"),
              {pura, hoy.addDays(-195)});
    c.execute(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, 3, 0)"),
              {pura, hoy.addDays(-100)});
    c.execute(QStringLiteral("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, ?)"), {pura, hoy.addDays(-50)});
    // Born 120 days ago and weaned 60 days ago, the lamb is weaned at 60 days of age.
    const QDate destete = hoy.addDays(-60);
    // Half Manchega and half Lacaune: 50%, which falls in the middle of the three columns.
    const qint32 cordera = animal("Cordera", hoy.addDays(-120), destete, {m, 1, 2, l, 1, 2});
    c.execute(QStringLiteral("INSERT INTO Destetes (IDAnimal, Fecha) VALUES (?, ?)"), {cordera, destete});
    // Weighed at 62 days of age, so the weight also appears in the "2 meses" row of her growth
    // curve.
    c.execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, 20)"),
              {cordera, destete.addDays(2)});
}

// The texts of the cells of the row `id`, its label left out.
QStringList celdas(const QString& pagina, const QString& id, const QString& etiqueta = QStringLiteral("TD"))
{
    // Unlike the values, the label never reaches the caller: it is the first cell of the row and
    // is cut off at the end. A row with its label alone therefore gives an empty list, which the
    // case of a negative count relies on.
    const int desde = pagina.indexOf(QStringLiteral("id='%1'").arg(id));
    const int hasta = pagina.indexOf(QStringLiteral("</TR>"), desde);
    QStringList r;
    const QRegularExpression td(QStringLiteral("<%1[^>]*>([^<]*)</%1>").arg(etiqueta));
    auto it = td.globalMatch(pagina.mid(desde, hasta - desde));
    while (it.hasNext())
        r << it.next().captured(1);
    return r.mid(1);
}

// Gives an empty string if the page cannot be opened, which makes the caller's comparisons fail.
QString pagina()
{
    QFile f(basInformes::RutaReporte());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// From the intervals box back to a breed list, its first letter, then two
// intervals typed over the box.
void datosRaza(QLineEdit* intervalos, QComboBox* principal, int atras, const QString& cuantos = QStringLiteral("2"))
{
    // The breed list is reached by the keyboard from a known place, the intervals box. `atras` is
    // the number of steps back: 2 in frmGenetica, 1 in FrmReproductor. A change in the tab order
    // of either dialog changes that number.
    Paseo::clic(intervalos);
    for (int i = 0; i < atras; ++i)
        Paseo::tecla(Qt::Key_Backtab, Qt::ShiftModifier);
    // One letter is enough, as the other breed added here begins with L.
    Paseo::escribir(QStringLiteral("M"));
    // Also proves that the steps back ended on the right list; had the focus been elsewhere, the
    // letter would have gone there.
    EXPECT_EQ(principal->currentText(), QStringLiteral("Manchega"));
    Paseo::clic(intervalos);
    // Whatever count the box proposes is selected first, so that only `cuantos` remains.
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(cuantos);
}

// Runs `comando` and waits for its report window; the page painted and kept
// as `captura`.
QString informe(Paseo& p, int comando, const QString& captura)
{
    // The dialog answers must be registered before this function is called, since pressing the
    // command opens the dialogs. The checks here are EXPECT and not ASSERT, because the function
    // returns a value and ASSERT works only in void functions; hence the explicit branch for a
    // missing window.
    const int antes = informes();
    p.pulsar(comando);
    EXPECT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));
    frmInforme* ventana = ultimoInforme();
    if (ventana && ventana->webInforme) {
        EXPECT_TRUE(ventana->webInforme->esperarCarga());
        const auto desde = ventana->webInforme->Document()->getElementById(QStringLiteral("Desde"));
        // Checks the heading in the loaded document, so a window that opened on another page would
        // not pass.
        EXPECT_TRUE(desde && desde->innerText().contains(QStringLiteral("% de Raza Manchega")));
        Paseo::esperar([&] { return false; }, 800);  // the page paints
        Paseo::captura(captura, WindowManager::marco(ventana));
    } else {
        ADD_FAILURE() << "sin ventana de informe";
    }
    // Read before returning, so each caller has the text of its own run before starting another.
    return pagina();
}

TEST(PaseoProduccionGenetica, LecheSinFiltroYCarneConFiltro)
{
    Paseo p;
    abrirFinca(p);
    db::Connection& c = fincaprueba::conexion();
    c.execute(
        QStringLiteral("CREATE TABLE IF NOT EXISTS Filtro (Subsistema TEXT, Item TEXT, Tipo INTEGER, Valor TEXT)"));
    // A leftover criterion for males; it has to be gone after the run without filter, or both
    // animals, being female, could be left out.
    c.execute(QStringLiteral("INSERT INTO Filtro VALUES ('Poblacion', 'Sexo', 1, 'Machos')"));

    p.alAparecer(QStringLiteral("Datos Raza Producción"), [](QWidget* w) {
        auto* d = qobject_cast<frmGenetica*>(w);
        ASSERT_NE(d, nullptr);
        // Two intervals split 100% into steps of 50, and the pure animals get a further column.
        datosRaza(d->txtNumCol, d->cboRazaPrincipal, 2);
        Paseo::captura(QStringLiteral("informe-datos-raza-produccion"), w);
        Paseo::clic(d->cmdAceptar);
    });
    const QString leche = informe(p, kLeche, QStringLiteral("informe-pureza-leche"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Filtro")).toInt(), 0);  // no filter asked: emptied
    EXPECT_TRUE(leche.contains(QStringLiteral("<H2>Producción por Raza Manchega</H2>")));
    EXPECT_EQ(celdas(leche, QStringLiteral("Desde"), QStringLiteral("TH")),
              (QStringList{QStringLiteral(">0%"), QStringLiteral("> = 50%"), QStringLiteral("100%")}));
    // The one ended lactation belongs to the pure ewe, so it appears under 100% only.
    EXPECT_EQ(celdas(leche, QStringLiteral("Fila19")),
              (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")}));
    EXPECT_EQ(celdas(leche, QStringLiteral("Fila20")),
              (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("145")}));

    // With "Ver Filtro" the report filter comes first and stays.
    p.alAparecer(QStringLiteral("Datos Raza Producción"), [](QWidget* w) {
        auto* d = qobject_cast<frmGenetica*>(w);
        ASSERT_NE(d, nullptr);
        datosRaza(d->txtNumCol, d->cboRazaPrincipal, 2);
        // On the box itself: the row is wider than the box and its caption.
        QTest::mouseClick(d->chkFiltro, Qt::LeftButton, {}, QPoint(8, d->chkFiltro->height() / 2));
        EXPECT_TRUE(d->chkFiltro->isChecked());
        Paseo::clic(d->cmdAceptar);
    });
    // Set by the callback below and checked after the run: it shows that the filter window did
    // open. It is captured by reference, so it has to outlive the run.
    bool filtro = false;
    p.alAparecer(QStringLiteral("Filtro Informes"), [&filtro](QWidget* w) {
        auto* f = qobject_cast<frmFiltroInformes*>(w);
        ASSERT_NE(f, nullptr);
        filtro = true;
        Paseo::clic(f->cmdTerminar);
    });
    const QString carne = informe(p, kCarne, QStringLiteral("informe-pureza-carne"));
    EXPECT_TRUE(filtro);
    EXPECT_TRUE(carne.contains(QStringLiteral("<H2>Producción por Raza Manchega</H2>")));
    // The half-bred lamb fills the middle column alone: weaned at 120 - 60 = 60 days.
    EXPECT_EQ(celdas(carne, QStringLiteral("Fila25")),
              (QStringList{QStringLiteral("0"), QStringLiteral("60"), QStringLiteral("0")}));
    EXPECT_EQ(celdas(carne, QStringLiteral("Fila26")),
              (QStringList{QStringLiteral("0"), QStringLiteral("20"), QStringLiteral("0")}));
}

// The weanings cannot be read: the handler's box asks once, and "Omitir"
// passes over that read alone. The page opens with its table: no weaning
// age in any column, the ewe lamb's weighing still in her growth curve.
TEST(PaseoProduccionGenetica, CarneConUnaLecturaOmitidaMuestraLoDemas)
{
    Paseo p;
    abrirFinca(p);
    db::Connection& c = fincaprueba::conexion();
    // Renaming makes reads of the table fail while keeping its rows, so it can be given its name
    // back after the run.
    c.execute(QStringLiteral("ALTER TABLE Destetes RENAME TO Guardada"));
    QStringList informados;
    // The observer writes to a local list by reference, so it is removed before the test ends.
    // Entries numbered Err::Registro are left out of the list.
    ControlErrores::setObservador([&](long numero, const QString& procedimiento, const QString&) {
        if (numero != ControlErrores::Err::Registro)
            informados << QStringLiteral("%1 %2").arg(numero).arg(procedimiento);
    });
    p.alAparecer(QStringLiteral("Datos Raza Producción"), [](QWidget* w) {
        auto* d = qobject_cast<frmGenetica*>(w);
        ASSERT_NE(d, nullptr);
        datosRaza(d->txtNumCol, d->cboRazaPrincipal, 2);
        Paseo::clic(d->cmdAceptar);
    });
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
    const QString carne = informe(p, kCarne, QStringLiteral("informe-pureza-carne-sin-destetes"));
    ControlErrores::setObservador(nullptr);
    c.execute(QStringLiteral("ALTER TABLE Guardada RENAME TO Destetes"));

    // Comparing the whole list shows that the failed read was reported once and that no other
    // error came with it.
    EXPECT_EQ(informados, QStringList{QStringLiteral("3078 ProduccionPorTiempo")});
    EXPECT_EQ(celdas(carne, QStringLiteral("Fila25")),
              (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));  // "Edad destete"
    // The weighing comes from Pesajes, which stayed readable, so the 20 is still in the middle
    // column.
    EXPECT_EQ(celdas(carne, QStringLiteral("Fila29")),
              (QStringList{QStringLiteral("0"), QStringLiteral("20"), QStringLiteral("0")}));  // "2 meses"
}

// No interval typed: the milk report has the pure column alone; a negative
// count gives the page with its labels and no value.
TEST(PaseoProduccionGenetica, SinIntervalosSoloLaColumnaPura)
{
    Paseo p;
    abrirFinca(p);
    // Each case holds the text typed, the headings expected and the values expected in Fila20.
    // With 0 the pure column shows 145; with -1 the heading stays but the row has only its label,
    // so the list is empty.
    const struct {
        const char* cuantos;
        QStringList desde, fila20;
    } casos[] = {{"0", {QStringLiteral("100%")}, {QStringLiteral("145")}}, {"-1", {QStringLiteral("100%")}, {}}};
    for (const auto& k : casos) {
        // Names the typed count in a failure message, since both cases run the same checks.
        SCOPED_TRACE(k.cuantos);
        // `k` is captured by reference, which holds because the callback runs during the call to
        // informe in the same pass of the loop.
        p.alAparecer(QStringLiteral("Datos Raza Producción"), [&k](QWidget* w) {
            auto* d = qobject_cast<frmGenetica*>(w);
            ASSERT_NE(d, nullptr);
            datosRaza(d->txtNumCol, d->cboRazaPrincipal, 2, QString::fromLatin1(k.cuantos));
            Paseo::clic(d->cmdAceptar);
        });
        const QString leche = informe(p, kLeche, QStringLiteral("informe-pureza-leche-%1").arg(QString::fromLatin1(k.cuantos)));
        EXPECT_EQ(celdas(leche, QStringLiteral("Desde"), QStringLiteral("TH")), k.desde);
        EXPECT_EQ(celdas(leche, QStringLiteral("Fila20")), k.fila20);
        // The label has to be there in both cases, which tells a page without values from a page
        // without its table.
        EXPECT_TRUE(leche.contains(QStringLiteral("Lactancias terminadas")));
    }
}

// The sire's dialog takes no interval as well: its milk report has the pure
// column alone.
TEST(PaseoProduccionGenetica, DelReproductorSinIntervalosSoloLaColumnaPura)
{
    Paseo p;
    abrirFinca(p);
    p.alAparecer(QStringLiteral("Datos Reproductor Padre Producción Leche"), [](QWidget* w) {
        auto* d = qobject_cast<FrmReproductor*>(w);
        ASSERT_NE(d, nullptr);
        // One step back is enough in this dialog, against two in frmGenetica.
        datosRaza(d->txtNumCol, d->cboRazaPrincipal, 1, QStringLiteral("0"));
        Paseo::clic(d->cmdAceptar);
    });
    p.alAparecer(QStringLiteral("Filtro Informes"), [](QWidget* w) {
        // This window has the same title as the general report filter but is a different class, so
        // the cast is what tells them apart. It comes up here without any box being ticked.
        auto* f = qobject_cast<frmFiltroReproductor*>(w);
        ASSERT_NE(f, nullptr);
        Paseo::clic(f->cmdTerminar);
    });
    const QString html = informe(p, kLecheReproductor, QStringLiteral("informe-pureza-reproductor-sin-intervalos"));
    EXPECT_EQ(celdas(html, QStringLiteral("Desde"), QStringLiteral("TH")), QStringList{QStringLiteral("100%")});
    EXPECT_TRUE(html.contains(QStringLiteral("Lactancias terminadas")));
}

TEST(PaseoProduccionGenetica, LecheYCarneDeLaCriaDeUnReproductor)
{
    Paseo p;
    abrirFinca(p);
    // Each entry gives the command, the title of its dialog, the row to read and the value
    // expected under 100%.
    for (const auto& [comando, titulo, fila, esperado] :
         {std::tuple{kLecheReproductor, "Datos Reproductor Padre Producción Leche", "Fila19", "1"},
          std::tuple{kCarneReproductor, "Datos Reproductor Padre Producción Carne", "Fila25", "0"}}) {
        p.alAparecer(QString::fromUtf8(titulo), [](QWidget* w) {
            auto* d = qobject_cast<FrmReproductor*>(w);
            ASSERT_NE(d, nullptr);
            datosRaza(d->txtNumCol, d->cboRazaPrincipal, 1);
            Paseo::clic(d->cmdAceptar);
        });
        p.alAparecer(QStringLiteral("Filtro Informes"), [](QWidget* w) {
            auto* f = qobject_cast<frmFiltroReproductor*>(w);
            ASSERT_NE(f, nullptr);
            Paseo::clic(f->cmdTerminar);
        });
        const QString html = informe(p, comando, QStringLiteral("informe-pureza-reproductor-%1").arg(comando));
        EXPECT_TRUE(html.contains(QStringLiteral("<H2>Producción por Raza Manchega</H2>")));
        // Index 2 is the 100% column. The pure ewe's ended lactation gives 1 in the milk report;
        // the weaned lamb is only half Manchega, so the meat report has 0 there. If the row were
        // shorter, value() would give an empty string and the comparison would fail, naming the
        // command.
        EXPECT_EQ(celdas(html, QString::fromUtf8(fila)).value(2), QString::fromUtf8(esperado)) << comando;
    }
}

}  // namespace
