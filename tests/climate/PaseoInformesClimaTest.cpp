// Walk: the climate reports by time from the ribbon. Temperature: the period
// dialog, the progress window and over it the device dialog refusing "Aceptar" with nothing chosen, device 3
// chosen, the page in a new report window. Humidity: the device dialog
// cancelled ends the report and keeps device 3. The index: every device.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "climate/CRegistroITH.h"
#include "climate/informes/ClimaPorTiempo.h"
#include "climate/informes/frmDispositivosITH.h"
#include "core/db/Connection.h"
#include "core/grid/Twips.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmBarra.h"
#include "core/ui/frmInforme.h"
#include "reports/basInformes.h"
#include "reports/frmPeriodoInforme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

using paseo::Paseo;
constexpr int kTemperatura = 512, kHumedad = 513, kITH = 511;

// The progress window while it shows; null when none is up.
frmBarra* barraVisible()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<frmBarra*>(w); b && b->isVisible())
            return b;
    return nullptr;
}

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
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).remove(QStringLiteral("\r\n")) : QString();
}

// Three periods; "Ver Filtro" shows and, ticked, is not read: no filter
// dialog follows.
void tresPeriodos(Paseo& p)
{
    p.alAparecer(QStringLiteral("Fecha del Período"), [](QWidget* w) {
        auto* d = qobject_cast<frmPeriodoInforme*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->chkFiltro->isVisible());
        if (!d->chkFiltro->isChecked())
            Paseo::clic(d->chkFiltro);
        Paseo::clic(d->txtNumeroPeriodos);
        Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
        Paseo::escribir(QStringLiteral("3"));
        Paseo::clic(d->cmdAceptar);
    });
}

TEST(PaseoInformesClima, TemperaturaDeUnDispositivoYHumedadCancelada)
{
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("Clima.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    db::Connection& c = fincaprueba::conexion();
    const QDate hoy = QDate::currentDate();
    CRegistroITH::Guardar(c, {3, QDateTime(hoy, QTime(10, 0)), 25, 60, {}});
    CRegistroITH::Guardar(c, {4, QDateTime(hoy, QTime(10, 30)), 31, 60, {}});

    tresPeriodos(p);
    p.alAparecer(QStringLiteral("Dispositivos ITH"), [&p](QWidget* w) {
        auto* d = qobject_cast<frmDispositivosITH*>(w);
        ASSERT_NE(d, nullptr);
        // The progress window came up first, at 0; the dialog stands over it.
        frmBarra* barra = barraVisible();
        ASSERT_NE(barra, nullptr);
        EXPECT_EQ(barra->valor(), 0);
        EXPECT_EQ(d->parentWidget(), barra);
        ASSERT_EQ(d->cmbDispositivo->count(), 3);
        EXPECT_EQ(d->size(), QSize(Twips::toPixels(3795), Twips::toPixels(1695)));
        // The dialog cuts no caption.
        for (QWidget* w : d->findChildren<QWidget*>())
            EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString();
        EXPECT_EQ(d->cmbDispositivo->itemText(0), "Todos");
        EXPECT_EQ(d->cmbDispositivo->itemText(1), "3");
        p.responder(frmDispositivosITH::kSinEleccion);
        Paseo::clic(d->cmdAceptar);
        ASSERT_TRUE(p.esperarRespuestas());
        EXPECT_TRUE(d->isVisible());
        d->cmbDispositivo->setFocus();
        Paseo::tecla(Qt::Key_Down);
        Paseo::tecla(Qt::Key_Down);
        EXPECT_EQ(d->cmbDispositivo->currentText(), "3");
        // Enter presses no button: the dialog stays until Aceptar.
        Paseo::tecla(Qt::Key_Return);
        Paseo::asentar();
        EXPECT_TRUE(d->isVisible());
        Paseo::captura(QStringLiteral("dispositivos-ith"), d);
        Paseo::clic(d->cmdAceptar);
    });
    const int antes = informes();
    p.pulsar(kTemperatura);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));
    EXPECT_EQ(ClimaPorTiempo::Dispositivo(), 3);
    const QString texto = pagina();
    EXPECT_TRUE(texto.contains(QStringLiteral("<H2>Temperatura por tiempo</H2>")));
    // Device 3 alone: 25 at hour 10 of the last period, not the mean with 31.
    const QString hora10 = texto.section(QStringLiteral("id='Fila11' "), 1).section(QStringLiteral("</TR>"), 0, 0);
    EXPECT_TRUE(hora10.endsWith(QStringLiteral("<TD>0</TD><TD>0</TD><TD>25</TD>"))) << hora10.toStdString();
    for (QWidget* w : WindowManager::instancia().cargadas())
        if (auto* i = qobject_cast<frmInforme*>(w); i && i->isVisible()) {
            EXPECT_TRUE(i->webInforme->esperarCarga());
            Paseo::captura(QStringLiteral("informe-temperatura"), WindowManager::marco(i));
        }

    tresPeriodos(p);
    p.alAparecer(QStringLiteral("Dispositivos ITH"), [](QWidget* w) {
        auto* d = qobject_cast<frmDispositivosITH*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_NE(barraVisible(), nullptr);
        // No cancel button: Esc leaves it open.
        d->cmbDispositivo->setFocus();
        Paseo::tecla(Qt::Key_Escape);
        Paseo::asentar();
        ASSERT_TRUE(d->isVisible());
        Paseo::clic(d->cmdCancelar);
    });
    const int despues = informes();
    p.pulsar(kHumedad);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    // Cancelled: no page, and the progress window is gone with the report.
    EXPECT_EQ(barraVisible(), nullptr);
    EXPECT_EQ(informes(), despues);
    EXPECT_EQ(ClimaPorTiempo::Dispositivo(), 3);
    EXPECT_FALSE(pagina().contains(QStringLiteral("Humedad por tiempo")));

    // The index of every device: both readings of hour 10 weigh alike.
    tresPeriodos(p);
    p.alAparecer(QStringLiteral("Dispositivos ITH"), [](QWidget* w) {
        auto* d = qobject_cast<frmDispositivosITH*>(w);
        ASSERT_NE(d, nullptr);
        d->cmbDispositivo->setFocus();
        Paseo::tecla(Qt::Key_Down);
        EXPECT_EQ(d->cmbDispositivo->currentText(), "Todos");
        Paseo::clic(d->cmdAceptar);
    });
    p.pulsar(kITH);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == despues + 1; }));
    EXPECT_EQ(ClimaPorTiempo::Dispositivo(), 0);
    const QString ith = pagina();
    EXPECT_TRUE(ith.contains(QStringLiteral("<H2>ITH por tiempo</H2>")));
    const QString media = ClimaPorTiempo::Celda((CRegistroITH::CalcularITH(25, 60) + CRegistroITH::CalcularITH(31, 60)) / 2);
    const QString ith10 = ith.section(QStringLiteral("id='Fila11' "), 1).section(QStringLiteral("</TR>"), 0, 0);
    EXPECT_TRUE(ith10.endsWith(QStringLiteral("<TD>") + media + QStringLiteral("</TD>"))) << ith10.toStdString();
    for (QWidget* w : WindowManager::instancia().cargadas())
        if (auto* i = qobject_cast<frmInforme*>(w); i && i->isVisible())
            Paseo::captura(QStringLiteral("informe-ith"), WindowManager::marco(i));

    // Readings that cannot be read: the handler's box, left, and the report
    // window still opens over the header with no table.
    tresPeriodos(p);
    p.alAparecer(QStringLiteral("Dispositivos ITH"), [&c](QWidget* w) {
        auto* d = qobject_cast<frmDispositivosITH*>(w);
        ASSERT_NE(d, nullptr);
        d->cmbDispositivo->setFocus();
        Paseo::tecla(Qt::Key_Down);
        c.execute(QStringLiteral("ALTER TABLE RegistroITH RENAME TO RegistroITHRoto"));
        Paseo::clic(d->cmdAceptar);
    });
    p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Anular"));
    p.pulsar(kTemperatura);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == despues + 2; }));
    c.execute(QStringLiteral("ALTER TABLE RegistroITHRoto RENAME TO RegistroITH"));
    const QString dejada = pagina();
    EXPECT_TRUE(dejada.contains(QStringLiteral("Fecha de período :")));
    EXPECT_FALSE(dejada.contains(QStringLiteral("<H2>")) || dejada.contains(QStringLiteral("id='Fila")));
    EXPECT_TRUE(dejada.endsWith(QStringLiteral("</TABLE></BODY></HTML>"))) << dejada.right(120).toStdString();
}

}  // namespace
