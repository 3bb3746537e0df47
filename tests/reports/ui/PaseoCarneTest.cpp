// Walks: the meat reports from the ribbon's "Producción Carne" tab to the
// page, by time over the default twelve months and by calving number with
// "Datos Partos" refusing empty boxes first.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/db/Connection.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmInforme.h"
#include "reports/basInformes.h"
#include "reports/frmPartos.h"
#include "reports/frmPeriodoInforme.h"
#include "shell/frmPrincipal.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>

namespace {

using paseo::Paseo;
// Two tests run the meat reports through the real ribbon, dialogs and report window against a
// freshly filled farm. Answers to dialogs are queued before the ribbon control is pressed, because
// the dialogs come up while the command runs. Each run is then awaited as exactly one more visible
// report window than before. The shown document is checked for its label row, while the figures
// are read from the report file on disk.
constexpr int kCarnePorTiempo = 1111;
constexpr int kCarnePorParto = 1113;

// Counts loaded report windows that are also visible. Tests compare it with a count taken before
// the command, so windows already open don't matter.
int informes()
{
    int n = 0;
    for (QWidget* w : WindowManager::instancia().cargadas())
        n += qobject_cast<frmInforme*>(w) && w->isVisible() ? 1 : 0;
    return n;
}

using paseo::ultimoInforme;

// A ewe of three years with calvings 400 and 30 days ago, a ram: each
// weighed five days ago.
void abrirFinca(Paseo& p)
{
    // ASSERT_* returns without a value, so this helper has to stay void.
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("Carne.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    const QDate hoy = QDate::currentDate();
    // Sex -1 is the ewe and 0 the ram; the same value decides below who gets calvings.
    for (auto [nombre, sexo, anios, peso] : {std::tuple{"Luna", -1, 3, 60.0}, {"Trueno", 0, 4, 90.0}}) {
        const QDate nacimiento = hoy.addYears(-anios);
        c.execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Nacimiento, FechaIngresoGranja, Presente, Vivo, Rep) "
                                 "VALUES (?, ?, ?, ?, -1, -1, -1)"),
                  {QString::fromUtf8(nombre), sexo, nacimiento, nacimiento});
        // Read the id before the next insert: last_insert_rowid() follows the latest insert on the
        // connection, so after Pesajes it would no longer be the animal's.
        const qint64 id = c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        c.execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, ?)"), {id, hoy.addDays(-5), peso});
        if (sexo == -1)
            for (auto [numero, dias] : {std::pair{1, 400}, {2, 30}})
                c.execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (?, ?, ?, 0)"),
                          {id, numero, hoy.addDays(-dias)});
    }
}

// The value cells of data row k of the page.
QStringList fila(const QString& pagina, int k)
{
    // The closing quote in the search text keeps row 9 from matching "Fila93". Only bare <TD>
    // cells without nested tags are taken, and a row that is absent gives an empty list.
    const int desde = pagina.indexOf(QStringLiteral("id='Fila%1'").arg(k));
    const int hasta = pagina.indexOf(QStringLiteral("</TR>"), desde);
    QStringList celdas;
    static const QRegularExpression td(QStringLiteral("<TD>([^<]*)</TD>"));
    auto it = td.globalMatch(pagina.mid(desde, hasta - desde));
    while (it.hasNext())
        celdas << it.next().captured(1);
    return celdas;
}

// Returns the report file's text once the window has loaded it. The function returns a value, so
// it can't use ASSERT_*; the null window is reported by EXPECT and then left by hand.
QString paginaMostrada(const char* captura)
{
    frmInforme* ventana = ultimoInforme();
    EXPECT_NE(ventana, nullptr);
    if (!ventana)
        return {};
    EXPECT_TRUE(ventana->webInforme->esperarCarga());
    const auto kilos = ventana->webInforme->Document()->getElementById(QStringLiteral("Fila93"));
    EXPECT_TRUE(kilos && kilos->innerText().contains(QStringLiteral("Kg. totales")));
    // The condition is never true, so this waits out the full time before the capture.
    Paseo::esperar([&] { return false; }, 800);  // the page paints
    Paseo::captura(QString::fromLatin1(captura), WindowManager::marco(ventana));
    QFile f(basInformes::RutaReporte());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll());
}

TEST(PaseoCarne, PorTiempoDoceMesesDesdeLaCinta)
{
    Paseo p;
    abrirFinca(p);
    p.alAparecer(QStringLiteral("Fecha del Período"), [](QWidget* w) {
        auto* d = qobject_cast<frmPeriodoInforme*>(w);
        ASSERT_NE(d, nullptr);
        // The dialog's defaults are part of the test: twelve periods and no filter, accepted
        // untouched.
        EXPECT_EQ(d->txtNumeroPeriodos->text(), QStringLiteral("12"));
        EXPECT_FALSE(d->chkFiltro->isChecked());
        Paseo::clic(d->cmdAceptar);
    });
    const int antes = informes();
    p.pulsar(kCarnePorTiempo);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));

    const QString pagina = paginaMostrada("informe-carne-por-tiempo");
    EXPECT_TRUE(pagina.contains(QStringLiteral("<H2>Producción por tiempo</H2>")));
    // The value columns share 65% of the width: 65 / 12 = 5.41666666666667.
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TH  width='5.41666666666667%'>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("id='PesoMesMacho12'")));
    const QStringList kilos = fila(pagina, 93);
    ASSERT_EQ(kilos.size(), 12);
    // Both weighings fall in the newest column: 60 + 90 = 150. The oldest column has none and
    // shows 0.
    EXPECT_EQ(kilos.last(), QStringLiteral("150"));
    EXPECT_EQ(kilos.first(), QStringLiteral("0"));
    EXPECT_EQ(fila(pagina, 91).last(), QStringLiteral("60"));  // the ewe, calved before the month's end
    EXPECT_EQ(fila(pagina, 92).last(), QStringLiteral("90"));  // the ram
}

TEST(PaseoCarne, PorPartoConDatosPartos)
{
    Paseo p;
    abrirFinca(p);
    // Esc in "Datos Partos": no report, no window.
    const int alEmpezar = informes();
    p.alAparecer(QStringLiteral("Datos Partos"), [](QWidget*) { Paseo::tecla(Qt::Key_Escape); });
    p.pulsar(kCarnePorParto);
    ASSERT_TRUE(p.esperarRespuestas());
    // A window that must not appear can't be waited for, so pending events are let through before
    // counting.
    Paseo::asentar();
    EXPECT_EQ(informes(), alEmpezar);

    p.alAparecer(QStringLiteral("Datos Partos"), [](QWidget* w) {
        auto* d = qobject_cast<frmPartos*>(w);
        ASSERT_NE(d, nullptr);
        // The refusal box opens inside this key press and is answered by the reply queued below.
        // The dialog stays open, so the same handler goes on to fill it.
        Paseo::tecla(Qt::Key_Return);  // every box empty: refused
        // This box is an exclusive upper limit: 3 gives the columns for calvings 1 and 2.
        Paseo::clic(d->txtNumeroParto[1]);
        Paseo::escribir(QStringLiteral("3"));
        Paseo::captura(QStringLiteral("informe-carne-datos-partos"), w);
        Paseo::tecla(Qt::Key_Return);
    });
    p.responder(QStringLiteral("Debe ingresar un valor numérico"));
    const int antes = informes();
    p.pulsar(kCarnePorParto);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));

    const QString pagina = paginaMostrada("informe-carne-por-parto");
    EXPECT_TRUE(pagina.contains(QStringLiteral("<H2>Producción por parto</H2>")));
    // Two columns share the same 65%, 32.5% each.
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TH  width='32.5%'>1</TH>\r\n<TH  width='32.5%'>2</TH>")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("ID='Hasta'")));
    // Luna was weighed 5 days ago, after her second calving 30 days ago, so her 60 kg stand under
    // calving 2 and calving 1 has 0. Trueno has no calvings, so the total row below is 60 here,
    // not 150.
    EXPECT_EQ(fila(pagina, 91), (QStringList{QStringLiteral("0"), QStringLiteral("60")}));
    EXPECT_EQ(fila(pagina, 93), (QStringList{QStringLiteral("0"), QStringLiteral("60")}));
    // The run must leave no criterion in the table.
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM Filtro")).toInt(), 0);
}

}  // namespace
