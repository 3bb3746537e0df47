// Walks: the milk reports from the ribbon to the page, by twelve months
// (1010), gone on past a source it cannot read, and by calving numbers 1
// and 2 (1012, after "Datos Partos" refuses a range wider than twelve).

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/ControlErrores.h"
#include "core/db/Connection.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmInforme.h"
#include "reports/DatosPartos.h"
#include "reports/basInformes.h"
#include "reports/frmPartos.h"
#include "reports/frmPeriodoInforme.h"
#include "shell/frmPrincipal.h"

#include <QFile>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

using paseo::Paseo;
constexpr int kLechePorTiempo = 1010;
constexpr int kLechePorParto = 1012;

using paseo::ultimoInforme;

int informes()
{
    int n = 0;
    for (QWidget* w : WindowManager::instancia().cargadas())
        n += qobject_cast<frmInforme*>(w) && w->isVisible() ? 1 : 0;
    return n;
}

// Two ewes: Luna in her first lactation since 100 days ago; Perla dried
// off a year ago and calved a second time 30 days ago.
void abrirFinca(Paseo& p)
{
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("Leche.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    const QDate hoy = QDate::currentDate();
    auto oveja = [&](const char* nombre) {
        const QDate nacimiento = hoy.addYears(-4);
        c.execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Nacimiento, FechaIngresoGranja, Presente, Vivo) "
                                 "VALUES (?, -1, ?, ?, -1, -1)"),
                  {QString::fromUtf8(nombre), nacimiento, nacimiento});
        const int id = c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
        // Her entry by birth, as the record writes it.
        c.execute(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (?, ?)"), {id, nacimiento});
        return id;
    };
    auto parto = [&](int id, int numero, int hace) {
        c.execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (?, ?, ?, 0)"),
                  {id, numero, hoy.addDays(-hace)});
    };
    auto control = [&](int id, int hace, double litros, bool primero = false) {
        c.execute(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, ?, ?)"),
                  {id, hoy.addDays(-hace), litros, primero ? -1 : 0});
    };
    const int luna = oveja("Luna");
    parto(luna, 1, 100);
    control(luna, 95, 2.0, true);
    control(luna, 50, 2.5);
    control(luna, 10, 3.0);
    const int perla = oveja("Perla");
    parto(perla, 1, 500);
    control(perla, 495, 1.5, true);
    c.execute(QStringLiteral("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, ?)"), {perla, hoy.addDays(-350)});
    parto(perla, 2, 30);
    control(perla, 25, 2.0, true);
    control(perla, 5, 2.2);
}

QString pagina()
{
    QFile f(basInformes::RutaReporte());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The cells of a row of the page by its id: a header row's label and
// periods, or an indicator line's values.
QStringList celdas(const QString& texto, const QString& id)
{
    const int desde = texto.indexOf(QStringLiteral("'%1'").arg(id));
    const int hasta = texto.indexOf(QStringLiteral("</TR>"), desde);
    QStringList r;
    static const QRegularExpression celda(QStringLiteral("<T[DH]  ?width='[0-9.]+%'>([^<]*)</TH>|<TD>([^<]*)</TD>"));
    auto it = celda.globalMatch(texto.mid(desde, hasta - desde));
    while (it.hasNext()) {
        const auto m = it.next();
        r << (m.captured(1).isNull() ? m.captured(2) : m.captured(1));
    }
    return r;
}

void teclear(const QString& texto)
{
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(texto);
}

void verPagina(const QString& captura)
{
    frmInforme* ventana = ultimoInforme();
    ASSERT_NE(ventana, nullptr);
    ASSERT_NE(ventana->webInforme, nullptr);
    EXPECT_TRUE(ventana->webInforme->esperarCarga());
    EXPECT_TRUE(ventana->webInforme->Document()->getElementById(QStringLiteral("LecheMes1")));
    Paseo::esperar([&] { return false; }, 800);  // the page paints
    Paseo::captura(captura, WindowManager::marco(ventana));
}

TEST(PaseoLeche, PorTiempoDoceMeses)
{
    Paseo p;
    abrirFinca(p);
    p.alAparecer(QStringLiteral("Fecha del Período"), [](QWidget* w) {
        auto* d = qobject_cast<frmPeriodoInforme*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->txtNumeroPeriodos->text(), QStringLiteral("12"));
        Paseo::clic(d->txtNumeroPeriodos);
        Paseo::clic(d->cmdAceptar);
    });
    const int antes = informes();
    p.pulsar(kLechePorTiempo);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));

    const QString texto = pagina();
    EXPECT_TRUE(texto.contains(QStringLiteral("<H2>Producción de Leche por tiempo</H2>")));
    EXPECT_EQ(celdas(texto, QStringLiteral("Hasta")).size(), 13);  // the label and twelve months
    const QStringList litros = celdas(texto, QStringLiteral("Fila5"));
    ASSERT_EQ(litros.size(), 12);
    EXPECT_EQ(litros.last(), QStringLiteral("2.4"));  // (3.0 + 2.0 + 2.2) / 3 in the last month
    EXPECT_EQ(texto.count(QStringLiteral("name='LecheMes'")), 12);
    verPagina(QStringLiteral("informe-leche-por-tiempo"));
}

// The drying-offs cannot be read: the handler's box asks once, and "Omitir"
// passes over that read alone. The page opens with its table: no ended
// lactation in any month, the recordings still counted.
TEST(PaseoLeche, PorTiempoUnaLecturaOmitidaDejaLaPaginaConLoDemas)
{
    Paseo p;
    abrirFinca(p);
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("ALTER TABLE Secado RENAME TO Guardada"));
    QStringList informados;
    ControlErrores::setObservador([&](long numero, const QString& procedimiento, const QString&) {
        informados << QStringLiteral("%1 %2").arg(numero).arg(procedimiento);
    });
    p.alAparecer(QStringLiteral("Fecha del Período"), [](QWidget* w) {
        auto* d = qobject_cast<frmPeriodoInforme*>(w);
        ASSERT_NE(d, nullptr);
        Paseo::clic(d->cmdAceptar);
    });
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
    const int antes = informes();
    p.pulsar(kLechePorTiempo);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));
    ControlErrores::setObservador(nullptr);
    c.execute(QStringLiteral("ALTER TABLE Guardada RENAME TO Secado"));

    EXPECT_EQ(informados, QStringList{QStringLiteral("3078 ProduccionPorTiempo")});
    const QString texto = pagina();
    EXPECT_TRUE(texto.contains(QStringLiteral("<H2>Producción de Leche por tiempo</H2>")));
    EXPECT_EQ(celdas(texto, QStringLiteral("Fila19")), QStringList(12, QStringLiteral("0")));  // "Lactancias"
    EXPECT_EQ(celdas(texto, QStringLiteral("Fila5")).value(11), QStringLiteral("2.4"));
}

TEST(PaseoLeche, PorPartosUnoYDos)
{
    Paseo p;
    abrirFinca(p);
    p.alAparecer(QStringLiteral("Datos Partos"), [](QWidget* w) {
        auto* d = qobject_cast<frmPartos*>(w);
        ASSERT_NE(d, nullptr);
        Paseo::clic(d->txtNumeroParto[1]);  // "Parto menor a"
        Paseo::escribir(QStringLiteral("20"));
        Paseo::tecla(Qt::Key_Return);       // nineteen columns: refused
        teclear(QStringLiteral("3"));
        Paseo::captura(QStringLiteral("informe-leche-partos"), w);
        Paseo::tecla(Qt::Key_Return);
    });
    p.responder(DatosPartos::kRangoAncho);
    const int antes = informes();
    p.pulsar(kLechePorParto);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));

    const QString texto = pagina();
    EXPECT_TRUE(texto.contains(QStringLiteral("<H2>Producción de Leche por parto</H2>")));
    EXPECT_EQ(celdas(texto, QStringLiteral("Desde")),
              (QStringList{QStringLiteral("Desde"), QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_FALSE(texto.contains(QStringLiteral("'Hasta'")));
    // Luna's three recordings in calving 1; Perla's two since her second.
    EXPECT_EQ(celdas(texto, QStringLiteral("Fila5")), (QStringList{QStringLiteral("2.5"), QStringLiteral("2.1")}));
    // The criterion of the number after the last column stays.
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT group_concat(Valor) FROM Filtro WHERE Item = 'NumeroParto'")).toString(),
              QStringLiteral("=3"));
    verPagina(QStringLiteral("informe-leche-por-parto"));
}

}  // namespace
