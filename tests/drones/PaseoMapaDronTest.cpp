// Walks: a farmer opens a drone photo as a forage, carbon or foliar-mineral
// map from the ribbon, selects a patch with the mouse, zooms, hides a
// class, reads the spectrum, calibrates the baseline on the grazed patch,
// stores the result for a paddock and a date, hands it to the simulator
// page and deletes the stored row from the entry window.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"
#include "support/TrampaEscuchada.h"

#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/WriteGate.h"
#include "core/grid/DataGrid.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "core/ui/basFuncionesVentanas.h"
#include "core/ui/ChartControl.h"
#include "core/ui/frmGraficas.h"
#include "core/ui/frmInforme.h"
#include "drones/frmAnalisisSelector.h"
#include "drones/mapas/ComandosMapaDron.h"
#include "drones/mapas/basAnalisisMineral.h"
#include "drones/mapas/frmMapaDron.h"
#include "entry/frmDatos.h"
#include "shell/frmPrincipal.h"
#include "simulators/PraderaDron.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using paseo::Paseo;
using MapaDron::Tipo;

// Left half checkered in two blues (soil cells), right half in two greens
// (pasture): every cell has a point, none is whole sky.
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

template <class T>
std::vector<T*> Hijas(Paseo& p)
{
    std::vector<T*> r;
    for (QMdiSubWindow* sub : p.principal().mdiArea()->subWindowList())
        if (auto* v = qobject_cast<T*>(sub->widget()))
            r.push_back(v);
    return r;
}

QStringList Paneles(const frmMapaDron& v)
{
    QStringList textos;
    for (const QLabel* l : v.Estado()->findChildren<QLabel*>())
        textos << l->text();
    return textos;
}

void Arrastrar(frmMapaDron& v, QPoint desde, QPoint hasta)
{
    LienzoMapaDron* l = v.Lienzo();
    QTest::mousePress(l, Qt::LeftButton, {}, l->CentroDe(desde.x(), desde.y()));
    QTest::mouseMove(l, l->CentroDe((desde.x() + hasta.x()) / 2, (desde.y() + hasta.y()) / 2));
    QTest::mouseRelease(l, Qt::LeftButton, {}, l->CentroDe(hasta.x(), hasta.y()));
}

void Teclear(QLineEdit* caja, const QString& texto)
{
    caja->setFocus();
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(texto);
}

// The picker: the first paddock, today.
void ElegirPotrero(Paseo& p, const QString& respuesta)
{
    p.alAparecer(QStringLiteral("el potrero y la fecha"), [&p, respuesta](QWidget* w) {
        auto* arbol = w->findChild<QTreeWidget*>(QStringLiteral("tvwPotreros"));
        ASSERT_GT(arbol->topLevelItemCount(), 0);
        Paseo::clicCelda(arbol, 0, 0);
        p.responder(respuesta);
        Paseo::clicBoton(QStringLiteral("Guardar"), w);
    });
}

QString Campo(frmInforme* pagina, const QString& id)
{
    auto e = pagina->webInforme->Document()->getElementById(id);
    return e ? e->value() : QString();
}

struct Caso {
    int comando;  // 0: the version-3 window, opened without a command
    Tipo tipo;
    int clases;
    const char* pestana;
};

class PaseoMapa : public ::testing::TestWithParam<Caso> {};

TEST_P(PaseoMapa, DeLaFotoAlHistorialYAlSimulador)
{
    const Caso caso = GetParam();
    QTemporaryDir dir;
    const QString foto = FotoDePrueba(dir);
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("Mapa%1.fin").arg(caso.comando)));
    ASSERT_TRUE(p.esperarRespuestas());

    if (caso.comando != 0) {
        p.alAparecer(QStringLiteral("la foto"), [foto](QWidget*) {
            Paseo::escribir(foto);
            Paseo::tecla(Qt::Key_Return);
        });
        p.pulsar(caso.comando);
        ASSERT_TRUE(p.esperarRespuestas());
    } else {
        ASSERT_NE(ComandosMapaDron::AbrirSobreFoto(5, foto), nullptr);
    }
    ASSERT_TRUE(Paseo::esperar([&] { return !Hijas<frmMapaDron>(p).empty(); }));
    frmMapaDron& v = *Hijas<frmMapaDron>(p).front();
    ASSERT_EQ(v.Tipo(), caso.tipo);
    EXPECT_EQ(v.windowTitle(), MapaDron::PerfilDe(caso.tipo).titulo);
    Paseo::asentar();
    Paseo::captura(QStringLiteral("mapa-%1-abierta").arg(caso.comando), &v);

    QTreeWidget* leyenda = v.Leyenda();
    ASSERT_EQ(leyenda->topLevelItemCount(), caso.clases);
    EXPECT_EQ(leyenda->topLevelItem(1)->text(0), QString(4, QChar(0x2022)) + QStringLiteral(" Suelo"));
    EXPECT_EQ(v.ParDeRejilla(), QSize(200, 200));
    EXPECT_FALSE(v.findChild<QPushButton*>(QStringLiteral("cmdRecalcular"))->isVisible());
    const bool calibra = caso.tipo == Tipo::Aforo || caso.tipo == Tipo::CO2;
    if (!calibra) {
        // Each mineral label carries its unit; only version 3 repeats it on
        // the options, "Bo" misspelt.
        const bool v3 = caso.tipo == Tipo::MineralV3;
        EXPECT_EQ(v.findChild<QRadioButton*>(QStringLiteral("optVariable0"))->toolTip(), v3 ? QStringLiteral("%") : QString());
        EXPECT_EQ(v.findChild<QRadioButton*>(QStringLiteral("optVariable8"))->toolTip(),
                  v3 ? QStringLiteral("mg/kh") : QString());
        EXPECT_EQ(v.findChild<QLabel*>(QStringLiteral("lblBoro"))->toolTip(), QStringLiteral("mg/kg"));
        EXPECT_EQ(v.findChild<QLabel*>(QStringLiteral("lblPotasio"))->toolTip(), QStringLiteral("%"));
        EXPECT_TRUE(v.findChild<QRadioButton*>(QStringLiteral("optVariable0"))->isChecked());
    }

    if (calibra) {
        // No patch selected: said, nothing computed, no hang.
        p.responder(QStringLiteral("Seleccione primero el área post-pastoreo."));
        Paseo::clicBoton(QStringLiteral("Punto Post-Pastoreo"), &v);
        ASSERT_TRUE(p.esperarRespuestas());
        EXPECT_EQ(v.EnergiaInicial()->text(), QStringLiteral("3.9"));
    }

    // A drag over ten by ten pasture cells.
    Arrastrar(v, {150, 40}, {141, 31});
    EXPECT_TRUE(Paneles(v).contains(QStringLiteral("Punto inicial: 150, 40"))) << Paneles(v).join(u'|').toStdString();
    EXPECT_TRUE(Paneles(v).contains(QStringLiteral("Punto final: 141, 31"))) << Paneles(v).join(u'|').toStdString();
    auto* zoomIn = v.findChild<QPushButton*>(QStringLiteral("cmdZoomIn"));
    auto* zoomOut = v.findChild<QPushButton*>(QStringLiteral("cmdZoomOut"));
    ASSERT_TRUE(zoomIn->isEnabled());
    Paseo::clic(zoomIn);
    EXPECT_EQ(v.ParDeRejilla(), QSize(10, 10));
    EXPECT_TRUE(zoomOut->isEnabled());

    // The spectrum: the bands, then soil and inert, shares of 100 cells.
    const auto espectro = v.Espectro();
    ASSERT_EQ(static_cast<int>(espectro.size()), caso.clases - 1);
    EXPECT_EQ(espectro[espectro.size() - 2].first, QStringLiteral("Suelo"));
    EXPECT_EQ(espectro.back().first, QStringLiteral("Inertes"));
    double total = 0;
    for (const auto& [clase, parte] : espectro)
        total += parte;
    std::size_t pintadas = 0;
    for (const auto& serie : v.Pintura().puntos)
        pintadas += serie.size();
    EXPECT_NEAR(total, static_cast<double>(pintadas), 0.05);
    Paseo::clicBoton(QStringLiteral("Espectro gráfico"), &v);
    Paseo::asentar();
    frmGraficasXY* espectroVentana = nullptr;
    for (QMdiSubWindow* sub : p.principal().mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->windowTitle() == QLatin1String("Espectro"))
            espectroVentana = qobject_cast<frmGraficasXY*>(sub->widget());
    ASSERT_NE(espectroVentana, nullptr);
    // Its value axis with two decimals.
    EXPECT_EQ(espectroVentana->MyChart->Content().ejeY.decimales, 2);

    if (calibra) {
        // The grazed patch gives 0, the baseline stays where it did.
        Paseo::clicBoton(QStringLiteral("Punto Post-Pastoreo"), &v);
        const double cifra = caso.tipo == Tipo::Aforo ? v.Cifras().aforo : v.Cifras().proporcion;
        EXPECT_EQ(cifra, 0) << v.EnergiaInicial()->text().toStdString();
        EXPECT_NE(v.EnergiaInicial()->text(), QStringLiteral("3.9"));
        EXPECT_EQ(v.ParDeRejilla(), QSize(10, 10));
        if (caso.tipo == Tipo::Aforo) {
            // Nothing on offer on the grazed patch: nothing to store.
            p.responder(QStringLiteral("Debe calcular el punto post-pastoreo, para obtener el valor del aforo"));
            Paseo::clicBoton(QStringLiteral("Guardar"), &v);
            ASSERT_TRUE(p.esperarRespuestas());
        }
        // A baseline that is no number: painted all the same, the figures
        // kept, the reason in the status bar.
        const MapaDron::Cifras antes = v.Cifras();
        Teclear(v.EnergiaInicial(), QStringLiteral("tres"));
        Paseo::clic(zoomIn);
        EXPECT_FALSE(v.findChild<QLabel*>(QStringLiteral("lblAviso"))->text().isEmpty());
        EXPECT_EQ(v.Cifras().aforo, antes.aforo);
        EXPECT_EQ(v.Cifras().carbono, antes.carbono);
        EXPECT_FALSE(v.Pintura().puntos[MapaDron::kSuelo].empty() && v.Pintura().vegetacion == 0);
        // Back to the typed baseline for a range with something to store.
        Teclear(v.EnergiaInicial(), QStringLiteral("3.9"));
    }

    // "Suelo" unticked stays hidden through the zooms.
    Paseo::clic(zoomOut);
    EXPECT_EQ(v.ParDeRejilla(), QSize(200, 200));
    ASSERT_FALSE(v.Pintura().puntos[MapaDron::kSuelo].empty());
    const auto suelo = v.Pintura().puntos[MapaDron::kSuelo].front();
    ASSERT_TRUE(v.Lienzo()->HayPunto(suelo.columna, suelo.fila));
    leyenda->setFocus();
    leyenda->setCurrentItem(leyenda->topLevelItem(1));
    Paseo::tecla(Qt::Key_Space);
    ASSERT_EQ(leyenda->topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(v.Lienzo()->HayPunto(suelo.columna, suelo.fila));
    Arrastrar(v, {150, 40}, {141, 31});
    Paseo::clic(zoomIn);
    Paseo::clic(zoomOut);
    EXPECT_FALSE(v.Lienzo()->HayPunto(suelo.columna, suelo.fila));
    Paseo::captura(QStringLiteral("mapa-%1-sin-suelo").arg(caso.comando), &v);

    if (MapaDron::EsMineral(caso.tipo)) {
        // "Mn" renames the bands and ticks them; the first three stay.
        const QString potasio = v.TextoEtiqueta(QStringLiteral("lblPotasio"));
        ASSERT_FALSE(potasio.isEmpty());
        Paseo::clicBoton(QStringLiteral("Mn"), &v);
        const auto clases = MapaDron::CargarClases(caso.tipo, 7);
        for (int k = 3; k < 11; ++k) {
            EXPECT_EQ(leyenda->topLevelItem(k)->text(0), clases[static_cast<std::size_t>(k)]);
            EXPECT_EQ(leyenda->topLevelItem(k)->checkState(0), Qt::Checked);
        }
        EXPECT_EQ(leyenda->topLevelItem(1)->checkState(0), Qt::Unchecked);
        EXPECT_EQ(v.TextoEtiqueta(QStringLiteral("lblPotasio")), potasio);
    }

    // "Guardar" through the picker.
    auto& c = fincaprueba::conexion();
    const char* tabla = caso.tipo == Tipo::CO2 ? "Carbono" : "HistoricoDron";
    const auto filas = [&](const char* t) {
        return c.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(t))).toLongLong();
    };
    ElegirPotrero(p, QStringLiteral("Información almacenada exitosamente."));
    Paseo::clicBoton(QStringLiteral("Guardar"), &v);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(filas(tabla), 1);
    if (caso.tipo == Tipo::Aforo) {
        EXPECT_EQ(filas("Aforos"), 1);
        EXPECT_DOUBLE_EQ(c.scalar(QStringLiteral("SELECT Aforo FROM HistoricoDron")).toDouble(), v.Cifras().aforo);
        EXPECT_FALSE(c.scalar(QStringLiteral("SELECT GuidAforo FROM Aforos")).toString().isEmpty());
    } else if (caso.tipo == Tipo::CO2) {
        EXPECT_DOUBLE_EQ(c.scalar(QStringLiteral("SELECT Carbono FROM Carbono")).toDouble(),
                         MapaDron::Redondear(v.Cifras().carbono, 2));
    } else {
        EXPECT_DOUBLE_EQ(c.scalar(QStringLiteral("SELECT Potasio FROM HistoricoDron")).toDouble(),
                         v.TextoEtiqueta(QStringLiteral("lblPotasio")).toDouble());
        // Version 4 keeps the protein to two decimals; version 3 writes it
        // and the fibres as plain decimals.
        const double proteina = caso.tipo == Tipo::MineralV3 ? v.m_dProteina() : MapaDron::Redondear(v.m_dProteina(), 2);
        EXPECT_DOUBLE_EQ(c.scalar(QStringLiteral("SELECT Proteina FROM HistoricoDron")).toDouble(), proteina);
        if (caso.tipo == Tipo::MineralV3) {
            EXPECT_DOUBLE_EQ(c.scalar(QStringLiteral("SELECT FDN FROM HistoricoDron")).toDouble(),
                             v.m_dFibraDetergenteNeutra());
            EXPECT_DOUBLE_EQ(c.scalar(QStringLiteral("SELECT FDA FROM HistoricoDron")).toDouble(),
                             v.m_dFibraDetergenteAcida());
            EXPECT_NE(v.m_dFibraDetergenteAcida(), MapaDron::Redondear(v.m_dFibraDetergenteAcida(), 2));
        }
    }

    // "Analizar": twice, only the newer selector answers.
    Paseo::clicBoton(QStringLiteral("Analizar"), &v);
    Paseo::clicBoton(QStringLiteral("Analizar"), &v);
    Paseo::asentar();
    auto selectores = v.findChildren<frmAnalisisSelector*>();
    ASSERT_EQ(selectores.size(), 2);
    const std::size_t paginasAntes = Hijas<frmInforme>(p).size();
    Paseo::clicBoton(QStringLiteral("Aceptar"), selectores.front());
    Paseo::asentar();
    EXPECT_EQ(Hijas<frmInforme>(p).size(), paginasAntes);
    Paseo::clicBoton(QStringLiteral("Aceptar"), selectores.back());
    Paseo::asentar();
    if (caso.tipo == Tipo::MineralV3) {
        EXPECT_EQ(PraderaDron::PraderaPendiente().alimento, QStringLiteral("Pradera"));
        EXPECT_EQ(Hijas<frmInforme>(p).size(), paginasAntes);
        PraderaDron::LimpiarPradera();
    } else {
        ASSERT_TRUE(Paseo::esperar([&] { return Hijas<frmInforme>(p).size() > paginasAntes; }));
        frmInforme* pagina = Hijas<frmInforme>(p).back();
        ASSERT_TRUE(pagina->webInforme->esperarCarga());
        Paseo::asentar();
        if (caso.tipo == Tipo::Aforo) {
            EXPECT_EQ(Campo(pagina, QStringLiteral("txtAforoMetro")).toDouble(), v.Cifras().aforo);
            EXPECT_EQ(PraderaDron::AforoPendiente(), 0);
        } else if (caso.tipo == Tipo::CO2) {
            EXPECT_DOUBLE_EQ(Campo(pagina, QStringLiteral("txtKgCO2")).toDouble(),
                             MapaDron::Redondear(v.Cifras().carbono, 2));
            // The milk herd's CO2 balance takes the reading as its pasture figure.
            Paseo::clicBoton(QStringLiteral("Analizar"), &v);
            Paseo::asentar();
            auto* selector = v.findChildren<frmAnalisisSelector*>().back();
            auto* leche = selector->findChild<QRadioButton*>(QStringLiteral("optAnalisis3"));
            ASSERT_NE(leche, nullptr);
            Paseo::clic(leche);
            Paseo::clicBoton(QStringLiteral("Aceptar"), selector);
            ASSERT_TRUE(Paseo::esperar([&] { return Hijas<frmInforme>(p).size() > paginasAntes + 1; }));
            frmInforme* balance = Hijas<frmInforme>(p).back();
            ASSERT_TRUE(balance->webInforme->esperarCarga());
            Paseo::asentar();
            EXPECT_DOUBLE_EQ(Campo(balance, QStringLiteral("hdnKgCO2Mt2")).toDouble(),
                             MapaDron::Redondear(v.Cifras().carbono, 2));
            EXPECT_FALSE(Campo(balance, QStringLiteral("txtKgCO2M2")).isEmpty());
        } else {
            EXPECT_EQ(Campo(pagina, QStringLiteral("txtAlimento[0]")), QStringLiteral("Pradera"));
            // Each mineral in its own box, as its label shows it.
            EXPECT_DOUBLE_EQ(Campo(pagina, QStringLiteral("txtK[0]")).toDouble(),
                             v.TextoEtiqueta(QStringLiteral("lblPotasio")).toDouble());
            EXPECT_DOUBLE_EQ(Campo(pagina, QStringLiteral("txtCa[0]")).toDouble(),
                             v.TextoEtiqueta(QStringLiteral("lblCalcio")).toDouble());
            EXPECT_NE(v.TextoEtiqueta(QStringLiteral("lblPotasio")), v.TextoEtiqueta(QStringLiteral("lblCalcio")));
        }
        Paseo::captura(QStringLiteral("mapa-%1-simulador").arg(caso.comando), p.principal().mdiArea());
    }

    if (caso.pestana) {
        // "Eliminar datos": the entry window on one tab; the row goes with
        // its tombstone.
        const QString guid =
            c.scalar(QStringLiteral("SELECT %1 FROM %2")
                         .arg(caso.tipo == Tipo::CO2 ? QStringLiteral("GuidCarbono") : QStringLiteral("GuidHistoricoDron"),
                              QLatin1String(tabla)))
                .toString();
        Paseo::clicBoton(QStringLiteral("Eliminar datos"), &v);
        Paseo::asentar();
        auto* datos = WindowManager::instancia().ventana<frmDatos>(frmDatos::kNombreVentana);
        ASSERT_NE(datos, nullptr);
        ASSERT_EQ(datos->tabDatos()->count(), 1);
        EXPECT_EQ(datos->tabDatos()->tabText(0), QString::fromUtf8(caso.pestana));
        // At least 15000 twips wide at the screen's own resolution (wider
        // where the tab's grid needs it).
        {
            QWidget* marco = WindowManager::marco(datos);
            EXPECT_GE((marco ? marco : static_cast<QWidget*>(datos))->width(), basFunciones::twipsAPixeles(15000));
        }
        DataGrid& grid = datos->grdDatos();
        ASSERT_TRUE(Paseo::esperar([&] { return grid.model() && grid.model()->rowCount() > 0; }));
        Paseo::clicCelda(&grid, 0, 0);
        Paseo::tecla(Qt::Key_Escape);  // the click opened the cell's editor
        Paseo::tecla(Qt::Key_Delete);
        Paseo::asentar();
        EXPECT_EQ(filas(tabla), 0);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM RegistroEliminado WHERE GuidRegistro = ?"), {guid})
                      .toLongLong(),
                  1);
        Paseo::captura(QStringLiteral("mapa-%1-eliminar").arg(caso.comando), p.principal().mdiArea());
    }

    // "Foto" tiles the map and the photo.
    Paseo::clicBoton(QStringLiteral("Foto"), &v);
    Paseo::asentar();
    QWidget* fotoVentana = nullptr;
    for (QMdiSubWindow* sub : p.principal().mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmImagenDron"))
            fotoVentana = sub->widget();
    ASSERT_NE(fotoVentana, nullptr);
    EXPECT_LT(WindowManager::marco(&v)->geometry().right(), WindowManager::marco(fotoVentana)->geometry().left() + 2);
}

INSTANTIATE_TEST_SUITE_P(Ventanas, PaseoMapa,
                         ::testing::Values(Caso{525, Tipo::Aforo, 13, "Histórico Dron"},
                                           Caso{524, Tipo::CO2, 13, "Carbono"},
                                           Caso{199, Tipo::MineralV4, 11, "Histórico Dron"},
                                           Caso{0, Tipo::MineralV3, 11, nullptr}),
                         [](const auto& info) { return std::to_string(info.param.comando); });

// Version 3 before any range with vegetation: its labels are empty, so
// "Analizar" names the pasture and leaves every pending value as it was.
TEST(PaseoMapaMineral, VersionTresSinMediasConservaLoPendiente)
{
    QTemporaryDir dir;
    QImage im(400, 400, QImage::Format_RGB32);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            im.setPixel(x, y, (x + y) % 2 == 0 ? qRgb(0, 0, 90) : qRgb(5, 9, 93));
    const QString foto = dir.filePath(QStringLiteral("suelo.jpg"));
    ASSERT_TRUE(im.save(foto, "JPEG", 95));
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("MapaV3Suelo.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    frmMapaDron* v = ComandosMapaDron::AbrirSobreFoto(5, foto);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->Pintura().vegetacion, 0);
    ASSERT_TRUE(v->TextoEtiqueta(QStringLiteral("lblPotasio")).isEmpty());
    PraderaDron::Pradera vieja;
    vieja.alimento = QStringLiteral("Vieja");
    vieja.potasio = 9;
    vieja.hierro = 120;
    vieja.fdn = 41;
    PraderaDron::EntregarPradera(vieja);
    Paseo::clicBoton(QStringLiteral("Analizar"), v);
    Paseo::asentar();
    auto selectores = v->findChildren<frmAnalisisSelector*>();
    ASSERT_EQ(selectores.size(), 1u);
    Paseo::clicBoton(QStringLiteral("Aceptar"), selectores.front());
    Paseo::asentar();
    EXPECT_EQ(PraderaDron::PraderaPendiente().alimento, QStringLiteral("Pradera"));
    EXPECT_EQ(PraderaDron::PraderaPendiente().potasio, 9);
    EXPECT_EQ(PraderaDron::PraderaPendiente().hierro, 120);
    EXPECT_EQ(PraderaDron::PraderaPendiente().fdn, 41);
    PraderaDron::LimpiarPradera();
}

// Version 3 writes its history row as the picker's own statement: a refused
// row is the window's failure, under its answer's name, and no success.
TEST(PaseoMapaMineral, VersionTresUnaFilaRehusadaVaAlManejadorBajoLaRespuestaDelSelector)
{
    QTemporaryDir dir;
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("MapaV3Rehusada.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    frmMapaDron* v = ComandosMapaDron::AbrirSobreFoto(5, FotoDePrueba(dir));
    ASSERT_NE(v, nullptr);
    ASSERT_GT(v->Pintura().vegetacion, 0);
    auto& c = fincaprueba::conexion();
    c.execute(QStringLiteral("CREATE TEMP TRIGGER falla BEFORE INSERT ON HistoricoDron "
                             "BEGIN SELECT RAISE(ABORT, 'falla'); END"));
    {
        TrampaEscuchada trampa{ControlErrores::Salir, Dialogos::vbOK};
        v->fPotreroDron_Aceptar(QDate(2024, 3, 1), 1);
        EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("frmGraficaDronMineral.fPotreroDron_Aceptar")});
    }
    c.execute(QStringLiteral("DROP TRIGGER falla"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM HistoricoDron")).toLongLong(), 0);
}

// A forage save on a farm whose writes are refused (its day's check found
// it damaged) fails at the start of its transaction: the failure goes to the
// handler under the picker's answer and the save says it failed.
TEST(PaseoMapaAforo, UnaGranjaQueNoAdmiteEscriturasVaAlManejadorYNoGuarda)
{
    QTemporaryDir dir;
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("MapaAforoCerrada.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    frmMapaDron* v = ComandosMapaDron::AbrirSobreFoto(2, FotoDePrueba(dir));
    ASSERT_NE(v, nullptr);
    auto& c = fincaprueba::conexion();
    // The check holds the file's write lock, and its verdict refuses writes.
    auto verificacion = db::Connection::open(c.path(), FarmHandles::farmKey());
    verificacion->executeScript(QStringLiteral("BEGIN IMMEDIATE"));
    const auto puerta = std::make_shared<db::WriteGate>(QStringLiteral("Se está verificando."));
    puerta->refuse(QStringLiteral("La granja está dañada."));
    c.setWriteGate(puerta);
    QStringList atrapados;
    {
        TrampaEscuchada trampa{ControlErrores::Salir, Dialogos::vbOK};
        EXPECT_NO_THROW(v->fPotreroDron_Aceptar(QDate(2024, 3, 1), 1));
        atrapados = trampa.atrapados;
        EXPECT_EQ(trampa.dialogos.textosMostrados().value(1), QStringLiteral("Hubo errores al guardar la información."));
    }
    c.setWriteGate(nullptr);
    verificacion->executeScript(QStringLiteral("ROLLBACK"));
    verificacion->close();
    EXPECT_EQ(atrapados, QStringList{QStringLiteral("frmGraficaDronAforo.fPotreroDron_Aceptar")});
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM Aforos")).toLongLong(), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM HistoricoDron")).toLongLong(), 0);
}

TEST(PaseoMapaMineral, SinVentanaDeOrigenSeEntreganCerosYNoSeGuarda)
{
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("MapaSinOrigen.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    basAnalisisMineral::AsignarFormularioOrigen(nullptr);
    PraderaDron::Pradera vieja;
    vieja.alimento = QStringLiteral("Vieja");
    vieja.potasio = 9;
    PraderaDron::EntregarPradera(vieja);
    basAnalisisMineral::MostrarAnalisis(7);  // no page of that index
    EXPECT_EQ(PraderaDron::PraderaPendiente().alimento, QStringLiteral("Pradera"));
    EXPECT_EQ(PraderaDron::PraderaPendiente().potasio, 0);
    PraderaDron::LimpiarPradera();
    p.responder(QStringLiteral("Hubo errores al guardad la información."));
    basAnalisisMineral::GuardarHistoricoDron(QDate(2024, 3, 1), 1);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT count(*) FROM HistoricoDron")).toLongLong(), 0);
}

}  // namespace

namespace {

TEST(PaseoMapaIlegible, UnaFotoIlegibleNoAbreVentanaYLaAbiertaConservaLaSuya)
{
    QTemporaryDir dir;
    const QString falsa = dir.filePath(QStringLiteral("falsa.jpg"));
    ASSERT_TRUE(QImage(40, 40, QImage::Format_RGB32).save(falsa, "PNG"));
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("MapaFalsa.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    p.alAparecer(QStringLiteral("la foto"), [falsa](QWidget*) {
        Paseo::escribir(falsa);
        Paseo::tecla(Qt::Key_Return);
    });
    p.responder(QStringLiteral("No se pudo leer la imagen falsa.jpg"));
    p.pulsar(524);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_TRUE(Hijas<frmMapaDron>(p).empty());

    // A typed name of a photo that is not there is taken by the dialog; the
    // reading says so and no window opens.
    const QString falta = dir.filePath(QStringLiteral("no-esta.jpg"));
    p.alAparecer(QStringLiteral("la foto que no está"), [falta](QWidget*) {
        Paseo::escribir(falta);
        Paseo::tecla(Qt::Key_Return);
    });
    p.responder(QStringLiteral("No se pudo leer la imagen no-esta.jpg: el archivo no existe."));
    p.pulsar(524);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_TRUE(Hijas<frmMapaDron>(p).empty());
    EXPECT_FALSE(QFileInfo::exists(falta));

    // An open window keeps its photo and its painting.
    frmMapaDron* v = ComandosMapaDron::AbrirSobreFoto(3, FotoDePrueba(dir));
    ASSERT_NE(v, nullptr);
    const QString ruta = v->m_RutaArchivo;
    const int vegetacion = v->Pintura().vegetacion;
    p.responder(QStringLiteral("No se pudo leer la imagen falsa.jpg"));
    EXPECT_EQ(ComandosMapaDron::AbrirSobreFoto(3, falsa), nullptr);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_EQ(Hijas<frmMapaDron>(p).size(), 1u);
    EXPECT_EQ(v->m_RutaArchivo, ruta);
    EXPECT_EQ(v->Pintura().vegetacion, vegetacion);
}

}  // namespace

namespace {

// A press off the points and a release on one: the selection runs from
// column 0, row 0, which the photo does not hold. The forage map paints
// nothing and takes the grid pair; the carbon map ends the zoom there.
TEST(PaseoMapaSeleccion, UnaSeleccionDesdeElEjeNoPintaYUnaSueltaFueraLaBorra)
{
    QTemporaryDir dir;
    const QString foto = FotoDePrueba(dir);
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("MapaEje.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    for (int tipo : {2, 3}) {
        SCOPED_TRACE(tipo);
        frmMapaDron* v = ComandosMapaDron::AbrirSobreFoto(tipo, foto);
        ASSERT_NE(v, nullptr);
        Paseo::asentar();
        LienzoMapaDron* l = v->Lienzo();
        auto* zoomIn = v->findChild<QPushButton*>(QStringLiteral("cmdZoomIn"));
        auto* zoomOut = v->findChild<QPushButton*>(QStringLiteral("cmdZoomOut"));
        QTest::mousePress(l, Qt::LeftButton, {}, QPoint(1, 1));
        QTest::mouseRelease(l, Qt::LeftButton, {}, l->CentroDe(5, 5));
        EXPECT_TRUE(Paneles(*v).contains(QStringLiteral("Punto final: 5, 5")));
        ASSERT_TRUE(zoomIn->isEnabled());
        Paseo::clic(zoomIn);
        EXPECT_EQ(v->Pintura().vegetacion, 0);
        EXPECT_FALSE(l->HayPunto(150, 40));
        if (tipo == 2) {
            EXPECT_EQ(v->ParDeRejilla(), QSize(6, 6));
            EXPECT_TRUE(zoomOut->isEnabled());
            // The hidden "Recalcular" samples the photo at that pair and
            // paints it whole.
            v->cmdRecalcular_Click();
            EXPECT_EQ(v->ParDeRejilla(), QSize(200, 200));
            EXPECT_TRUE(l->HayPunto(6, 6));
            EXPECT_FALSE(l->HayPunto(7, 7));
            ASSERT_NE(ComandosMapaDron::AbrirSobreFoto(tipo, foto), nullptr);
        } else {
            EXPECT_EQ(v->ParDeRejilla(), QSize(200, 200));
            EXPECT_FALSE(zoomOut->isEnabled());
        }
        // Zoom Out brings the whole photo back.
        v->cmdZoomOut_Click();
        EXPECT_TRUE(l->HayPunto(150, 40));
        // A release off the points clears the panels and the corners.
        QTest::mousePress(l, Qt::LeftButton, {}, l->CentroDe(150, 40));
        QTest::mouseRelease(l, Qt::LeftButton, {}, QPoint(1, 1));
        EXPECT_FALSE(zoomIn->isEnabled());
        for (const QString& t : Paneles(*v))
            EXPECT_FALSE(t.startsWith(QStringLiteral("Punto"))) << t.toStdString();
    }
}

}  // namespace
