// Walk: a farmer opens a drone photo of a pasture from the ribbon, selects
// a rectangle with the mouse, zooms in and out, hides a class, switches the
// variable, stores the estimate for a paddock and a date, and hands the
// pasture to its ration page.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/grid/Twips.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmBarra.h"
#include "core/ui/frmInforme.h"
#include "drones/frmAnalisisSelector.h"
#include "drones/frmGraficaDron.h"
#include "shell/frmPrincipal.h"
#include "simulators/PraderaDron.h"
#include "simulators/RacionSimulador.h"
#include "simulators/RecalculoSimulador.h"

#include <QApplication>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using paseo::Paseo;

// Left half checkered in two blues (soil cells), right half in two greens
// (pasture bands): every cell has a point, none is whole sky.
QString FotoDePrueba(const QTemporaryDir& dir)
{
    QImage im(400, 400, QImage::Format_RGB32);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) {
            const bool par = (x + y) % 2 == 0;
            if (x < 200)
                im.setPixel(x, y, par ? qRgb(0, 0, 90) : qRgb(5, 9, 93));
            else
                im.setPixel(x, y, par ? qRgb(0, 180, 0) : qRgb(5, 189, 3));
        }
    const QString ruta = dir.filePath(QStringLiteral("pradera.jpg"));
    QImageWriter w(ruta, "jpeg");
    w.setQuality(95);
    EXPECT_TRUE(w.write(im));
    return ruta;
}

int informes()
{
    int n = 0;
    for (QWidget* w : WindowManager::instancia().cargadas())
        n += qobject_cast<frmInforme*>(w) && w->isVisible() ? 1 : 0;
    return n;
}

using paseo::ultimoInforme;

frmGraficaDron* VentanaDron(Paseo& p)
{
    for (QMdiSubWindow* sub : p.principal().mdiArea()->subWindowList())
        if (auto* v = qobject_cast<frmGraficaDron*>(sub->widget()))
            return v;
    return nullptr;
}

// The spectrum's share of "Suelo" and what it is per `celdas` cells.
void SueloPor(const frmGraficaDron& v, double celdas)
{
    double parte = -1;
    for (const auto& [etiqueta, valor] : v.Espectro())
        if (etiqueta == QLatin1String("Suelo"))
            parte = valor;
    const double cuenta = static_cast<double>(v.Pintura().puntos[1].size());
    EXPECT_NEAR(parte, cuenta / celdas * 100.0, 0.00501) << cuenta;
}

// Every progress window shown while it lives: its message and length as
// shown, and the step it had reached when it went.
class VigiaBarra : public QObject {
public:
    struct Vista {
        QString mensaje;
        int maximo = 0;
        int valor = -1;
    };
    VigiaBarra() { qApp->installEventFilter(this); }
    ~VigiaBarra() override { qApp->removeEventFilter(this); }
    std::vector<Vista> vistas;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (auto* b = qobject_cast<frmBarra*>(o)) {
            if (e->type() == QEvent::Show)
                vistas.push_back({b->lbMensaje->text(), b->maximo(), -1});
            else if (e->type() == QEvent::Hide && !vistas.empty())
                vistas.back().valor = b->valor();
        }
        return false;
    }
};

class PaseoDron : public ::testing::TestWithParam<int> {};

TEST_P(PaseoDron, DeLaFotoAlHistorial)
{
    const int comando = GetParam();
    QTemporaryDir dir;
    const QString foto = FotoDePrueba(dir);
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("Dron%1.fin").arg(comando)));
    ASSERT_TRUE(p.esperarRespuestas());

    p.alAparecer(QStringLiteral("la foto"), [foto](QWidget*) {
        Paseo::escribir(foto);
        Paseo::tecla(Qt::Key_Return);
    });
    VigiaBarra vigia;
    p.pulsar(comando);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return VentanaDron(p) != nullptr; }));
    frmGraficaDron& v = *VentanaDron(p);
    EXPECT_EQ(v.iTipoAnalisis(), comando == 505 ? 0 : 1);
    EXPECT_EQ(v.windowTitle(), comando == 505
                                   ? QStringLiteral("Gráfica de análisis bromatológico caprino leche algorítmo Velmira ® V3")
                                   : QStringLiteral("Gráfica de análisis bromatológico ovino carne algorítmo Velmira ® V3"));
    // The analysis ran behind the progress window, one step per column.
    ASSERT_EQ(vigia.vistas.size(), 1u);
    EXPECT_EQ(vigia.vistas[0].mensaje, QStringLiteral("Procesando..."));
    EXPECT_EQ(vigia.vistas[0].maximo, 200);
    EXPECT_EQ(vigia.vistas[0].valor, 200);
    Paseo::asentar();
    Paseo::captura(QStringLiteral("dron-%1-abierta").arg(comando), &v);
    // The chart 2200 twips short of the inner width and 1050 of its height;
    // the column of controls at its twips back from the right edge.
    const auto tw = [](int t) { return Twips::toPixels(t); };
    EXPECT_EQ(v.Lienzo()->width(), v.width() - tw(2200));
    EXPECT_EQ(v.Lienzo()->height(), v.height() - tw(1050));
    const struct {
        const char* nombre;
        int izquierda;
    } columna[] = {{"lvwFiltro", 2000},      {"cmdZoomIn", 2000},     {"cmdEspectroGrafico", 2000},
                   {"optVariable3", 2000},   {"lblComponentes", 2080}, {"lblModulador", 1760},
                   {"lblTituloMcal", 1750}, {"lblProteina", 940}};
    for (const auto& c : columna) {
        const QWidget* w = v.findChild<QWidget*>(QString::fromLatin1(c.nombre));
        ASSERT_NE(w, nullptr) << c.nombre;
        EXPECT_EQ(w->x(), v.width() - tw(c.izquierda)) << c.nombre;
        EXPECT_TRUE(w->isVisible()) << c.nombre;
        EXPECT_LE(w->geometry().bottom(), v.Estado()->y()) << c.nombre;
    }

    auto* zoomIn = v.findChild<QPushButton*>(QStringLiteral("cmdZoomIn"));
    auto* zoomOut = v.findChild<QPushButton*>(QStringLiteral("cmdZoomOut"));
    ASSERT_FALSE(zoomIn->isEnabled());
    SueloPor(v, 40000);
    const QString proteina = v.TextoValor(0);
    EXPECT_NE(proteina, QStringLiteral("0"));

    // A drag from cell (12, 40) to (3, 31).
    LienzoCeldasDron* lienzo = v.Lienzo();
    QTest::mousePress(lienzo, Qt::LeftButton, {}, lienzo->CentroDe(12, 40));
    QTest::mouseMove(lienzo, lienzo->CentroDe(7, 35));
    QTest::mouseRelease(lienzo, Qt::LeftButton, {}, lienzo->CentroDe(3, 31));
    const auto paneles = v.Estado()->findChildren<QLabel*>();
    QStringList textos;
    for (const QLabel* l : paneles)
        textos << l->text();
    EXPECT_TRUE(textos.contains(QStringLiteral("Punto inicial: 12, 40"))) << textos.join(u'|').toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Punto final: 3, 31"))) << textos.join(u'|').toStdString();
    ASSERT_TRUE(zoomIn->isEnabled());

    Paseo::clic(zoomIn);
    EXPECT_EQ(v.ParDeRejilla(), QSize(10, 10));
    // Only the rectangle's cells are drawn (a cell may be skipped).
    std::size_t puntos = 0;
    for (const auto& serie : v.Pintura().puntos)
        for (const auto& punto : serie) {
            ++puntos;
            EXPECT_TRUE(punto.columna >= 3 && punto.columna <= 12 && punto.fila >= 31 && punto.fila <= 40);
        }
    EXPECT_GT(puntos, 0u);
    EXPECT_LE(puntos, 100u);
    SueloPor(v, 100);
    EXPECT_TRUE(zoomOut->isEnabled());
    Paseo::captura(QStringLiteral("dron-%1-zoom").arg(comando), &v);

    Paseo::clic(zoomOut);
    EXPECT_EQ(v.ParDeRejilla(), QSize(200, 200));
    SueloPor(v, 40000);
    EXPECT_EQ(v.TextoValor(0), proteina);

    // A selection, then a drag released off the points: the panels and the
    // corners are cleared and there is nothing left to zoom into.
    QTest::mousePress(lienzo, Qt::LeftButton, {}, lienzo->CentroDe(12, 40));
    QTest::mouseRelease(lienzo, Qt::LeftButton, {}, lienzo->CentroDe(3, 31));
    ASSERT_TRUE(zoomIn->isEnabled());
    QTest::mousePress(lienzo, Qt::LeftButton, {}, lienzo->CentroDe(12, 40));
    QTest::mouseRelease(lienzo, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_FALSE(zoomIn->isEnabled());
    for (const QLabel* l : v.Estado()->findChildren<QLabel*>())
        EXPECT_FALSE(l->text().startsWith(QStringLiteral("Punto"))) << l->text().toStdString();

    // "Suelo" unticked: its points go, the values stay.
    QTreeWidget* leyenda = v.Leyenda();
    ASSERT_GT(v.Pintura().puntos[1].size(), 0u);
    const auto suelo = v.Pintura().puntos[1].front();
    ASSERT_TRUE(lienzo->HayPunto(suelo.columna, suelo.fila));
    const QRect caja = leyenda->visualItemRect(leyenda->topLevelItem(1));
    leyenda->setFocus();
    leyenda->setCurrentItem(leyenda->topLevelItem(1));
    Paseo::tecla(Qt::Key_Space);
    if (leyenda->topLevelItem(1)->checkState(0) == Qt::Checked)
        QTest::mouseClick(leyenda->viewport(), Qt::LeftButton, {}, QPoint(caja.left() + 8, caja.center().y()));
    EXPECT_EQ(leyenda->topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(lienzo->HayPunto(suelo.columna, suelo.fila));
    EXPECT_EQ(v.TextoValor(0), proteina);

    // "FDN %" renames the bands, not the title item.
    Paseo::clicBoton(QStringLiteral("FDN %"), &v);
    EXPECT_EQ(leyenda->topLevelItem(3)->text(0), QStringLiteral("FDN < 49%"));
    EXPECT_EQ(leyenda->topLevelItem(10)->text(0), QStringLiteral("FDN > 70%"));
    EXPECT_EQ(leyenda->topLevelItem(11)->text(0), QStringLiteral("Prot.%"));
    // The first three keep their swatch of four bullets.
    EXPECT_EQ(leyenda->topLevelItem(1)->text(0), QStringLiteral("\u2022\u2022\u2022\u2022 Suelo"));

    // "Guardar": no paddock, then tomorrow, then today.
    const QDate hoy = Reloj::Hoy();
    p.alAparecer(QStringLiteral("el potrero y la fecha"), [&p, hoy](QWidget* w) {
        // The first root comes selected: a control-click leaves none.
        auto* arbol = w->findChild<QTreeWidget*>(QStringLiteral("tvwPotreros"));
        ASSERT_GT(arbol->topLevelItemCount(), 0);
        const QRect raiz = arbol->visualItemRect(arbol->topLevelItem(0));
        QTest::mouseClick(arbol->viewport(), Qt::LeftButton, Qt::ControlModifier, raiz.center());
        p.responder(QStringLiteral("Debe seleccionar un potrero."));
        Paseo::clicBoton(QStringLiteral("Guardar"), w);
        ASSERT_TRUE(p.esperarRespuestas());
        Paseo::clicCelda(arbol, 0, 0);
        auto* fecha = w->findChild<QWidget*>(QStringLiteral("dtpFecha"));
        fecha->setFocus();
        Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
        Paseo::escribir(hoy.addDays(1).toString(QStringLiteral("dd/MM/yyyy")));
        p.responder(QStringLiteral("La fecha no puede ser superior a la actual."));
        Paseo::clicBoton(QStringLiteral("Guardar"), w);
        ASSERT_TRUE(p.esperarRespuestas());
        fecha->setFocus();
        Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
        Paseo::escribir(hoy.toString(QStringLiteral("dd/MM/yyyy")));
        Paseo::captura(QStringLiteral("dron-potrero"), w);
        p.responder(QStringLiteral("Información almacenada exitosamente."));
        Paseo::clicBoton(QStringLiteral("Guardar"), w);
    });
    Paseo::clicBoton(QStringLiteral("Guardar"), &v);
    ASSERT_TRUE(p.esperarRespuestas());
    auto& c = fincaprueba::conexion();
    ASSERT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM HistoricoDron")).toInt(), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT substr(Fecha, 1, 10) FROM HistoricoDron")).toString(),
              hoy.toString(Qt::ISODate));
    const double energia = c.scalar(QStringLiteral("SELECT Energia FROM HistoricoDron")).toDouble();
    const QString esperada = v.TextoValor(comando == 505 ? 1 : 2);
    EXPECT_DOUBLE_EQ(energia, esperada.toDouble());

    // "Foto" tiles the chart and the photo.
    Paseo::clicBoton(QStringLiteral("Foto"), &v);
    Paseo::asentar();
    QWidget* fotoVentana = nullptr;
    for (QMdiSubWindow* sub : p.principal().mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmImagenDron"))
            fotoVentana = sub->widget();
    ASSERT_NE(fotoVentana, nullptr);
    EXPECT_LT(WindowManager::marco(&v)->geometry().right(), WindowManager::marco(fotoVentana)->geometry().left() + 2);
    // The picture 200 twips short of the inner width and 700 of its height,
    // stretched to it; "Cerrar" 1650 from the right and 500 from the bottom.
    auto* imagen = fotoVentana->findChild<QLabel*>(QStringLiteral("imgOriginal"));
    ASSERT_NE(imagen, nullptr);
    EXPECT_EQ(imagen->width(), fotoVentana->width() - tw(200));
    EXPECT_EQ(imagen->height(), fotoVentana->height() - tw(700));
    EXPECT_EQ(imagen->pixmap().size(), imagen->size());
    auto* cerrar = fotoVentana->findChild<QPushButton*>(QStringLiteral("cmdCerrar"));
    ASSERT_NE(cerrar, nullptr);
    EXPECT_EQ(cerrar->pos(), QPoint(fotoVentana->width() - tw(1650), fotoVentana->height() - tw(500)));
    Paseo::captura(QStringLiteral("dron-%1-foto").arg(comando), p.principal().mdiArea());

    // "Recalcular" after a zoom on 10 × 5 cells samples the photo as 10
    // rows by 5 columns and shows that grid whole.
    leyenda->topLevelItem(1)->setCheckState(0, Qt::Checked);
    QTest::mousePress(lienzo, Qt::LeftButton, {}, lienzo->CentroDe(101, 50));
    QTest::mouseRelease(lienzo, Qt::LeftButton, {}, lienzo->CentroDe(110, 54));
    Paseo::clic(zoomIn);
    ASSERT_EQ(v.ParDeRejilla(), QSize(10, 5));
    Paseo::clicBoton(QStringLiteral("Recalcular"), &v);
    EXPECT_EQ(v.ParDeRejilla(), QSize(200, 200));
    int maxColumna = 0, maxFila = 0;
    for (const auto& serie : v.Pintura().puntos)
        for (const auto& punto : serie) {
            maxColumna = std::max(maxColumna, punto.columna);
            maxFila = std::max(maxFila, punto.fila);
        }
    EXPECT_LE(maxColumna, 5);
    EXPECT_LE(maxFila, 10);
    EXPECT_GT(maxColumna, 0);

    // "Espectro gráfico" opens the shares chart.
    Paseo::clicBoton(QStringLiteral("Espectro gráfico"), &v);
    Paseo::asentar();
    bool espectro = false;
    for (QMdiSubWindow* sub : p.principal().mdiArea()->subWindowList())
        espectro = espectro || (sub->widget() && sub->widget()->windowTitle() == QLatin1String("Espectro"));
    EXPECT_TRUE(espectro);
    Paseo::captura(QStringLiteral("dron-%1-espectro").arg(comando), p.principal().mdiArea());

    // "Analizar": the selector offers this window's kind only; accepted, the
    // pasture shown becomes row 0 of the grazing milk (505, energy in MJ)
    // or meat (526, in Mcal) ration page, with a cut pasture's 18 % dry
    // matter, and the hand-over is taken once.
    Paseo::clicBoton(QStringLiteral("Analizar"), &v);
    Paseo::asentar();
    auto* selector = v.findChild<frmAnalisisSelector*>(QStringLiteral("frmAnalisisNutricionalSelector"));
    ASSERT_NE(selector, nullptr);
    const int propia = comando == 505 ? 0 : 1;
    EXPECT_EQ(selector->OpcionElegida(), propia);
    // Two options, the other kind's greyed.
    ASSERT_EQ(selector->findChildren<QRadioButton*>().size(), 2);
    for (int o = 0; o < 2; ++o)
        EXPECT_EQ(selector->findChild<QRadioButton*>(QStringLiteral("optAnalisis%1").arg(o))->isEnabled(), o == propia) << o;
    const GraficaDron::Nutrientes analizado = v.Pintura().valores;
    const int antes = informes();
    // The page is recomputed as it loads, before any animal is typed: no
    // intake, and both fibre ratios divide by zero.
    for (int i = 0; i < 2; ++i)
        p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Omitir"));
    Paseo::clicBoton(QStringLiteral("Aceptar"), selector);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));
    frmInforme* racion = ultimoInforme();
    ASSERT_NE(racion, nullptr);
    ASSERT_TRUE(racion->webInforme->esperarCarga());
    const HTMLDocumentPtr pagina = racion->webInforme->Document();
    EXPECT_EQ(RecalculoSimulador::TipoDe(pagina), QString::fromLatin1(comando == 505 ? RacionSimulador::kLechePastoreo
                                                                                     : RacionSimulador::kCarnePastoreo));
    ASSERT_TRUE(Paseo::esperar([&] { return PraderaDron::PraderaPendiente().alimento.isEmpty(); }))
        << "the loaded page takes the pasture";
    auto valor = [&](const char* id) {
        const HTMLElementPtr e = pagina->getElementById(QString::fromLatin1(id));
        return e ? e->value() : QStringLiteral("(sin elemento)");
    };
    EXPECT_EQ(valor("txtAlimento[0]"), QStringLiteral("Pradera"));
    EXPECT_EQ(valor("txtMs[0]"), QStringLiteral("18"));
    EXPECT_EQ(valor("txtPp[0]"), QStringLiteral("20"));
    EXPECT_NEAR(valor("txtPc[0]").toDouble(), analizado.proteina, 1e-9);
    EXPECT_NEAR(valor("txtFDN[0]").toDouble(), analizado.fdn, 0.005);
    EXPECT_NEAR(valor("txtEnergia[0]").toDouble(), comando == 505 ? analizado.energiaMJ : analizado.energiaMcal, 1e-9);
    const QString kilos = valor("lblKgAlimento[0]");
    EXPECT_TRUE(!kilos.isEmpty() && kilos != QStringLiteral("(sin elemento)")) << "row 0's kilograms divide by its dry matter";
    Paseo::captura(QStringLiteral("dron-%1-racion").arg(comando), WindowManager::marco(racion));
    Paseo::cerrar(racion);
}

INSTANTIATE_TEST_SUITE_P(Comandos, PaseoDron, ::testing::Values(505, 526));

TEST(PaseoDronIlegible, UnaFotoQueNoEsJpegDaElMensajeYNingunaVentana)
{
    QTemporaryDir dir;
    const QString falsa = dir.filePath(QStringLiteral("falsa.jpg"));
    ASSERT_TRUE(QImage(40, 40, QImage::Format_RGB32).save(falsa, "PNG"));
    Paseo p;
    const QString finca = fincaprueba::nuevaRuta(QStringLiteral("DronFalsa.fin"));
    p.crearFinca(finca);
    ASSERT_TRUE(p.esperarRespuestas());
    // The photo dialog starts where the farm dialogs do: the last farm's folder.
    p.alAparecer(QStringLiteral("la foto"), [falsa, finca](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        EXPECT_NE(d, nullptr);
        if (d) {
            EXPECT_EQ(d->directory().absolutePath(), QFileInfo(finca).absolutePath());
        }
        Paseo::escribir(falsa);
        Paseo::tecla(Qt::Key_Return);
    });
    p.responder(QStringLiteral("No se pudo leer la imagen falsa.jpg"));
    p.pulsar(505);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(VentanaDron(p), nullptr);

    // A typed name of a photo that is not there is taken by the dialog; the
    // reading says so and no window opens.
    const QString falta = dir.filePath(QStringLiteral("no-esta.jpg"));
    p.alAparecer(QStringLiteral("la foto que no está"), [falta](QWidget*) {
        Paseo::escribir(falta);
        Paseo::tecla(Qt::Key_Return);
    });
    p.responder(QStringLiteral("No se pudo leer la imagen no-esta.jpg: el archivo no existe."));
    p.pulsar(505);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(VentanaDron(p), nullptr);
    EXPECT_FALSE(QFileInfo::exists(falta));
}

// "Foto" on a picture that no longer loads shows nothing, and no box.
TEST(PaseoGraficaDron, UnaFotoQueYaNoSeLeeNoMuestraNada)
{
    Paseo p;
    QTemporaryDir dir;
    frmImagenDron::MostrarJunto(&p.principal(), dir.filePath(QStringLiteral("borrada.jpg")));
    Paseo::asentar();
    for (QMdiSubWindow* sub : p.principal().mdiArea()->subWindowList())
        EXPECT_FALSE(sub->widget() && sub->widget()->objectName() == QLatin1String("frmImagenDron"));
}

}  // namespace
