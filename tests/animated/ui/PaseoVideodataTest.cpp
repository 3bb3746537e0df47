// The animated chart from the ribbon: the wizard's pages typed and clicked as
// a farmer does, the finish generating the chart, and the player's ticks
// fired by the walk itself.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"
#include "animated/ui/PaseoVideodata.h"

#include "animated/frmSeleccionVideodata.h"
#include "animated/frmVideodata.h"
#include "core/ControlErrores.h"
#include "core/db/Connection.h"
#include "core/grid/Twips.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/WindowManager.h"
#include "listings/frmListado.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/basListados.h"
#include "shell/frmPrincipal.h"

#include <QChart>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QValueAxis>

namespace {

using paseo::Paseo;

using paseovideodata::ConPulsoManual;
using paseovideodata::PulsoManual;
using paseovideodata::ventana;

void teclear(QWidget* caja, const QString& texto)
{
    Paseo::clic(caja);
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(texto);
}

void fecha(CajaFecha* caja, const QDate& d)
{
    teclear(caja, d.toString(QStringLiteral("ddMMyyyy")));
    Paseo::tecla(Qt::Key_Tab);
}

// Clicks a button that shows a box, answered with its own button.
void conAviso(Paseo& p, QPushButton* boton, const QString& texto)
{
    p.responder(texto);
    Paseo::clic(boton);
    ASSERT_TRUE(p.esperarRespuestas()) << texto.toStdString();
}

void abrirFinca(Paseo& p)
{
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Videodata.fin"));
    {
        auto c = fincaprueba::abrir(ruta);
        const QDate hoy = QDate::currentDate();
        // A few animals entered month by month, and the farm's own events.
        for (int m = 1; m <= 14; ++m)
            c->execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Nacimiento, FechaIngresoGranja, Presente, Vivo) "
                                      "VALUES (?, -1, ?, ?, -1, -1)"),
                       {QStringLiteral("H%1").arg(m), hoy.addYears(-4), hoy.addMonths(-m)});
        const QDate fin = hoy, inicio = hoy.addMonths(-1).addDays(1);  // the newest window's ends
        c->execute(QStringLiteral("INSERT INTO Evento (Fecha, Nombre) VALUES (?, 'Esquila'), (?, 'Helada'), (?, 'Venta')"),
                   {inicio, fin, hoy.addMonths(-3)});
    }
    EXPECT_TRUE(p.principal().AbrirArchivo(ruta));
    EXPECT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
}

TEST(PaseoVideodata, DelAsistenteAlReproductorConCincoIndicadores)
{
    ConPulsoManual pulso;
    Paseo p;
    abrirFinca(p);
    p.pulsar(826);
    auto* w = ventana<frmSeleccionVideodata>(frmSeleccionVideodata::kNombre);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->lvwIndicadores->topLevelItemCount(), 88);
    EXPECT_EQ(w->lvwIndicadores->topLevelItem(9)->text(0), QStringLiteral("Inv. final hembras edad apta"));  // code 10 after 9
    EXPECT_FALSE(w->btnAnterior->isEnabled());
    EXPECT_FALSE(w->btnTerminar->isEnabled());
    // Every page shows the picture beside its heading.
    auto* imagen = w->findChild<QLabel*>(QStringLiteral("imgVideodata"));
    ASSERT_NE(imagen, nullptr);
    EXPECT_FALSE(imagen->pixmap().isNull());
    // The finish button is a picture without a caption.
    EXPECT_TRUE(w->btnTerminar->text().isEmpty());
    EXPECT_FALSE(w->btnTerminar->icon().pixmap(32).isNull());
    // Every list shows one column headed "Indicador", 4950 twips wide.
    for (QTreeWidget* l : {w->lvwIndicadores, w->lvwIndicadoresSeleccionados, w->lvwIndicadoresEjeY,
                           w->lvwIndicadoresEjeYSecundario}) {
        EXPECT_EQ(l->columnCount(), 1) << l->objectName().toStdString();
        EXPECT_EQ(l->headerItem()->text(0), QStringLiteral("Indicador"));
        EXPECT_FALSE(l->header()->isHidden());
        EXPECT_EQ(l->columnWidth(0), Twips::toPixels(4950));
    }

    // Six at once: five move, the limit is told, the sixth stays.
    Paseo::clicCelda(w->lvwIndicadores, 12, 0);  // code 13
    for (int i = 0; i < 5; ++i)
        Paseo::tecla(Qt::Key_Down, Qt::ShiftModifier);
    conAviso(p, w->cmdAgrega, QStringLiteral("No se pueden seleccionar más de 5 indicadores"));
    ASSERT_EQ(w->lvwIndicadoresSeleccionados->topLevelItemCount(), 5);
    EXPECT_EQ(w->lvwIndicadores->topLevelItemCount(), 83);
    EXPECT_EQ(w->lvwIndicadoresSeleccionados->topLevelItem(0)->text(0), QStringLiteral("Inv. final hemb.adult"));
    Paseo::captura(QStringLiteral("videodata-pagina1"), w);

    Paseo::clic(w->btnSiguiente);
    ASSERT_EQ(w->pagina(), 2);
    EXPECT_EQ(w->cboIndicadorPrincipal->count(), 5);
    conAviso(p, w->btnSiguiente, QStringLiteral("Debe seleccionar el indicador principal."));
    // The box sent the focus to the list: the arrow picks the first.
    ASSERT_TRUE(Paseo::esperar([&] { return Paseo::foco() == w->cboIndicadorPrincipal; }));
    Paseo::tecla(Qt::Key_Down);
    ASSERT_GE(w->cboIndicadorPrincipal->currentIndex(), 0);
    const QString principal = w->cboIndicadorPrincipal->currentText();

    struct Caso {
        const char* periodos;
        const char* mensaje;
    };
    // The bounds are on the figure typed, not on the whole number it rounds to.
    // Only blanks leave the box empty: a no-break space reads 0.
    for (const Caso& k : {Caso{"1", "Mínimo 2 Columnas."}, Caso{"1,6", "Mínimo 2 Columnas."},
                          Caso{"49", "Máximo 48 Columnas."}, Caso{"48,5", "Máximo 48 Columnas."},
                          Caso{"  ", "Debe capturar el número de períodos."}, Caso{"\u00A0", "Mínimo 2 Columnas."}}) {
        teclear(w->txtNumeroPeriodos, QString::fromUtf8(k.periodos));
        conAviso(p, w->btnSiguiente, QString::fromUtf8(k.mensaje));
        EXPECT_EQ(w->pagina(), 2);
        EXPECT_TRUE(Paseo::esperar([&] { return Paseo::foco() == w->txtNumeroPeriodos; }));
    }
    teclear(w->txtNumeroPeriodos, QStringLiteral(" 12 "));
    // A length of blanks is refused; one of a no-break space passes its
    // check, so the end date is the next one told.
    teclear(w->txtPeriodicidad, QStringLiteral("  "));
    conAviso(p, w->btnSiguiente, QStringLiteral("Debe especificar la periodicidad del informe."));
    EXPECT_TRUE(Paseo::esperar([&] { return Paseo::foco() == w->txtPeriodicidad; }));
    teclear(w->txtPeriodicidad, QStringLiteral("\u00A0"));
    fecha(w->dtpFechaFinal, QDate::currentDate().addDays(1));
    ASSERT_EQ(w->dtpFechaFinal->date(), QDate::currentDate().addDays(1));
    conAviso(p, w->btnSiguiente, QStringLiteral("La fecha final no puede ser mayor a la fecha actual."));
    EXPECT_EQ(w->pagina(), 2);
    teclear(w->txtPeriodicidad, QStringLiteral("1"));
    fecha(w->dtpFechaFinal, QDate::currentDate());
    Paseo::clic(w->btnSiguiente);
    ASSERT_EQ(w->pagina(), 3);

    // Four delay rows; a negative delay is refused by the row's name.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(w->txtRetardoIndicador[i]->isVisible()) << i;
    const QString segundo = w->lblIndicador[0]->text();
    EXPECT_NE(segundo, principal);
    teclear(w->txtRetardoIndicador[0], QStringLiteral("-1"));
    conAviso(p, w->btnSiguiente,
             QStringLiteral("El retardo del indicador \"%1\" no puede ser menor que 0.").arg(segundo));
    EXPECT_TRUE(Paseo::esperar([&] { return Paseo::foco() == w->txtRetardoIndicador[0]; }));
    teclear(w->txtRetardoIndicador[0], QStringLiteral("2"));
    // Back and forward again: the delays start over.
    Paseo::clic(w->btnAnterior);
    EXPECT_EQ(w->pagina(), 2);
    Paseo::clic(w->btnSiguiente);
    EXPECT_EQ(w->txtRetardoIndicador[0]->text(), QStringLiteral("0"));
    teclear(w->txtRetardoIndicador[0], QStringLiteral("2"));
    Paseo::clic(w->btnSiguiente);
    ASSERT_EQ(w->pagina(), 4);
    EXPECT_FALSE(w->btnSiguiente->isEnabled());
    EXPECT_TRUE(w->btnTerminar->isEnabled());
    ASSERT_EQ(w->lvwIndicadoresEjeY->topLevelItemCount(), 5);
    Paseo::clicCelda(w->lvwIndicadoresEjeY, 4, 0);
    Paseo::clic(w->cmdAgregaEjeYSecundario);
    EXPECT_EQ(w->lvwIndicadoresEjeYSecundario->topLevelItemCount(), 1);
    Paseo::captura(QStringLiteral("videodata-pagina4"), w);

    Paseo::clic(w->btnTerminar);
    auto* v = ventana<frmVideodata>(frmVideodata::kNombre);
    ASSERT_NE(v, nullptr);
    ASSERT_NE(PulsoManual::ultimo, nullptr);
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM InformacionVideoData")).toInt(), 60);
    EXPECT_EQ(v->ejeX()->max(), 12);
    EXPECT_EQ(v->cmdExportarData->width(), Twips::toPixels(2055));
    EXPECT_EQ(v->cmdReplay->width(), Twips::toPixels(2055));
    EXPECT_GE(v->cmdReplay->width(), v->cmdReplay->minimumSizeHint().width());
    EXPECT_GE(v->cmdExportarData->width(), v->cmdExportarData->minimumSizeHint().width());
    auto* imagenReproductor = v->findChild<QLabel*>(QStringLiteral("imgVideodata"));
    ASSERT_NE(imagenReproductor, nullptr);
    EXPECT_FALSE(imagenReproductor->pixmap().isNull());
    EXPECT_LT(imagenReproductor->x(), v->cmdExportarData->x());
    int ticks = 0;
    while (PulsoManual::ultimo->disparar())
        ++ticks;
    EXPECT_EQ(ticks, 12);
    EXPECT_EQ(v->ejeX()->max(), 12);
    // Events on the first and the last day of the newest window, and one of
    // an older window: numbered in the order drawn.
    EXPECT_EQ(v->marcas(), (QStringList{"Venta - 1", "Esquila - 2", "Helada - 3"}));
    Paseo::captura(QStringLiteral("videodata-reproductor"), v);

    // "Repetir Videodata" plays again from the first period.
    Paseo::clic(v->cmdReplay);
    EXPECT_TRUE(v->marcas().isEmpty());
    ASSERT_TRUE(PulsoManual::ultimo->disparar());
    EXPECT_EQ(v->reproductor()->periodos(), 12);

    // "Ver datos": listing 78 with the rows.
    Paseo::clic(v->cmdExportarData);
    basListados::frmListado* l = nullptr;
    Paseo::esperar([&] {
        for (QWidget* x : WindowManager::instancia().cargadas())
            if (auto* f = qobject_cast<basListados::frmListado*>(x); f && f->isVisible())
                l = f;
        return l != nullptr;
    });
    ASSERT_NE(l, nullptr);
    QFile pagina(basListados::RutaInforme());
    ASSERT_TRUE(pagina.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(pagina.readAll()).contains(principal));
}

// A family's calculator that fails: the central handler's box under its
// name, and left, the chart opens without its values; the farmer's listing
// period as it was.
TEST(PaseoVideodata, UnCalculadorQueFallaAbreElGraficoSinSusValores)
{
    Paseo p;
    abrirFinca(p);
    p.pulsar(942);
    auto* w = ventana<frmSeleccionVideodata>(frmSeleccionVideodata::kNombre);
    ASSERT_NE(w, nullptr);
    Paseo::clicCelda(w->lvwIndicadores, 2, 0);
    Paseo::clic(w->cmdAgrega);
    Paseo::clic(w->btnSiguiente);
    ASSERT_EQ(w->pagina(), 2);
    teclear(w->txtNumeroPeriodos, QStringLiteral("4"));
    auto& c = fincaprueba::conexion();
    const QString listados = c.scalar(QStringLiteral("SELECT Inicial || '|' || Final FROM FechasListados")).toString();
    c.execute(QStringLiteral("ALTER TABLE SalidaAnimales RENAME TO SalidaAnimalesAparte"));
    QStringList informes;
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { informes << modulo + "." + proc; });
    p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Anular"));
    Paseo::clic(w->btnTerminar);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    ControlErrores::setObservador(nullptr);
    c.execute(QStringLiteral("ALTER TABLE SalidaAnimalesAparte RENAME TO SalidaAnimales"));
    EXPECT_EQ(informes.value(0), QStringLiteral("basVideodata.CalcularSerieReproduccion"));
    ASSERT_TRUE(WindowManager::instancia().estaCargada(frmVideodata::kNombre));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM InformacionVideoData WHERE ValorCalculado IS NULL")).toInt(), 4);
    // Shrunk, the player keeps at least 9200 by 2000 twips.
    auto* v = ventana<frmVideodata>(frmVideodata::kNombre);
    ASSERT_NE(v, nullptr);
    v->resize(100, 100);
    EXPECT_GE(v->width(), Twips::toPixels(9200));
    EXPECT_GE(v->height(), Twips::toPixels(2000));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Inicial || '|' || Final FROM FechasListados")).toString(), listados);
}

TEST(PaseoVideodata, ConUnSoloIndicadorTerminaEnLaSegundaPagina)
{
    ConPulsoManual pulso;
    Paseo p;
    abrirFinca(p);
    p.pulsar(942);
    auto* w = ventana<frmSeleccionVideodata>(frmSeleccionVideodata::kNombre);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->lvwIndicadores->topLevelItemCount(), 62);
    conAviso(p, w->btnSiguiente, QStringLiteral("Debe seleccionar por lo menos un indicador para continuar"));
    Paseo::clicCelda(w->lvwIndicadores, 2, 0);
    Paseo::clic(w->cmdAgrega);
    Paseo::clic(w->btnSiguiente);
    ASSERT_EQ(w->pagina(), 2);
    EXPECT_FALSE(w->cboIndicadorPrincipal->isEnabled());
    EXPECT_EQ(w->cboIndicadorPrincipal->currentIndex(), 0);
    EXPECT_FALSE(w->btnSiguiente->isEnabled());
    EXPECT_TRUE(w->btnTerminar->isEnabled());
    teclear(w->txtNumeroPeriodos, QStringLiteral("48"));

    Paseo::clic(w->btnTerminar);
    auto* v = ventana<frmVideodata>(frmVideodata::kNombre);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->ejeX()->max(), 36);
    for (int i = 0; i < 36; ++i)
        ASSERT_TRUE(PulsoManual::ultimo->disparar());
    EXPECT_EQ(v->ejeX()->max(), 37);
    EXPECT_EQ(v->ejeX()->max() - v->ejeX()->min(), 36);
    while (PulsoManual::ultimo->disparar()) {
    }
    EXPECT_EQ(v->ejeX()->max(), 49);
}

}  // namespace
