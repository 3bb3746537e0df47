// Walk of the drone report: the period dialog, the paddock dialog and the
// page in a report window; Cancel of the paddock dialog gives no page.
#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/db/Connection.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmInforme.h"
#include "drones/frmPotreroDron.h"
#include "reports/basInformes.h"
#include "reports/frmPeriodoInforme.h"
#include "shell/frmPrincipal.h"

#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace {

using paseo::Paseo;

int informes()
{
    int n = 0;
    for (QWidget* w : WindowManager::instancia().cargadas())
        n += qobject_cast<frmInforme*>(w) && w->isVisible() ? 1 : 0;
    return n;
}

QString pagina()
{
    QFile f(basInformes::RutaReporte());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void abrirFinca(Paseo& p)
{
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("Dron.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    const QDate hoy = QDate::currentDate();
    fincaprueba::conexion().execute(
        QStringLiteral("INSERT INTO HistoricoDron (IDPotrero, Fecha, Energia, Proteina, Potasio) VALUES (0, ?, 6.5, 12, 1)"),
        {hoy.addDays(-1)});
}

void periodoAceptado(Paseo& p)
{
    p.alAparecer(QStringLiteral("frmPeriodoInforme"), [](QWidget* w) {
        auto* d = qobject_cast<frmPeriodoInforme*>(w);
        ASSERT_NE(d, nullptr);
        Paseo::clic(d->txtNumeroPeriodos);
        Paseo::tecla(Qt::Key_Return);
    });
}

TEST(PaseoInformeDron, ElPeriodoYElPotreroDanLaPaginaDelDron)
{
    Paseo p;
    abrirFinca(p);
    periodoAceptado(p);
    p.alAparecer(QStringLiteral("frmInformeDron"), [](QWidget* w) {
        ASSERT_NE(qobject_cast<frmInformeDron*>(w), nullptr);
        Paseo::captura(QStringLiteral("dron-potrero"), w);
        Paseo::clicBoton(QStringLiteral("Aceptar"), w);
    });
    const int antes = informes();
    p.pulsar(506);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));
    const QString texto = pagina();
    EXPECT_TRUE(texto.contains(QStringLiteral("<H2>Dron por tiempo</H2>")));
    EXPECT_TRUE(texto.contains(QStringLiteral("id='Fila3'")));
    EXPECT_TRUE(texto.contains(QStringLiteral("<TD>12.</TD>")));
    Paseo::captura(QStringLiteral("dron-pagina"));
}

TEST(PaseoInformeDron, CancelarElPotreroNoDaPagina)
{
    Paseo p;
    abrirFinca(p);
    periodoAceptado(p);
    p.alAparecer(QStringLiteral("frmInformeDron cancelado"),
                 [](QWidget* w) { Paseo::clicBoton(QStringLiteral("Cancelar"), w); });
    const int antes = informes();
    p.pulsar(506);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(informes(), antes);
}

}  // namespace
