// Walks: the paddock map as a farmer opens it from the ribbon, points at the
// paddocks, chooses one, pans and zooms.

#include "core/ControlErrores.h"
#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/CParametrosVarios.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"
#include "core/grid/Twips.h"
#include "core/ui/WindowManager.h"
#include "listings/pipeline/FiltrosCampo.h"
#include "core/grid/Twips.h"
#include "paddocks/LienzoMapa.h"
#include "paddocks/basPoligonoPotrero.h"
#include "paddocks/frmCoordenadasPotrero.h"
#include "shell/frmPrincipal.h"
#include "utilities/basReportes.h"

#include <QComboBox>
#include "core/ui/CajaFecha.h"
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QPushButton>
#include <QTest>

namespace {

using paseo::Paseo;

constexpr int kMapa = 950;

// Three paddocks side by side near 4° N 74° W; "Centro" holds an animal.
QString sembrarFinca(const QString& nombre, bool mapaAlIniciar = false)
{
    const QString ruta = fincaprueba::copiarPlantilla(nombre);
    auto c = fincaprueba::abrir(ruta);
    c->execute(QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre, IDPotreroPadre, Activo) VALUES "
                              "(3, 'Oeste', 0, -1), (4, 'Centro', 0, -1), (5, 'Este', 0, -1)"));
    for (const auto& [potrero, lon0] : {std::pair{3, -74.003}, {4, -74.002}, {5, -74.001}})
        for (const auto& [dx, lat] : {std::pair{0.0, 4.001}, {0.0009, 4.001}, {0.0009, 4.000}, {0.0, 4.000}, {0.0, 4.001}})
            c->execute(QStringLiteral("INSERT INTO PotreroPoligono (IDPotrero, Longitud, Latitud) VALUES (?, ?, ?)"),
                       {potrero, lon0 + dx, lat});
    c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES (1, 'Lucera', -1, -1)"));
    c->execute(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (4, 1, ?)"),
               {Reloj::Hoy().addDays(-10)});
    c->execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre IN ('ZoomPotrero', 'MapaAlIniciarPrograma')"));
    if (mapaAlIniciar)
        c->execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('MapaAlIniciarPrograma', '1')"));
    return ruta;
}

void abrirFinca(Paseo& p, const QString& ruta)
{
    EXPECT_TRUE(p.principal().AbrirArchivo(ruta));
    EXPECT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
}

frmCoordenadasPotrero* mapa()
{
    return WindowManager::instancia().estaCargada(QStringLiteral("frmCoordenadasPotrero"))
               ? WindowManager::instancia().ventana<frmCoordenadasPotrero>(QStringLiteral("frmCoordenadasPotrero"))
               : nullptr;
}

// Where a paddock's centre is drawn, in the map's pixels.
QPoint centroDe(frmCoordenadasPotrero* w, qint32 potrero)
{
    double x = 0, y = 0;
    int n = 0;
    for (const auto& s : *w->Plano())
        if (s.idPotrero == potrero) {
            x += s.x;
            y += s.y;
            ++n;
        }
    return QPoint(int(x / n / LienzoMapa::kTwipsPorPixel), int(y / n / LienzoMapa::kTwipsPorPixel));
}

QColor colorEn(frmCoordenadasPotrero* w, qint32 potrero)
{
    // The outline's top edge, a little right of its first corner.
    for (const auto& s : *w->Plano())
        if (s.idPotrero == potrero) {
            const QImage img = w->picMapaPotrero()->grab().toImage();
            return img.pixelColor(QPoint(int(s.x / LienzoMapa::kTwipsPorPixel) + 4, int(s.y / LienzoMapa::kTwipsPorPixel)));
        }
    return {};
}

TEST(PaseoMapaPotreros, ElMapaResaltaLoOcupadoNombraLoSenaladoYGuardaElZoom)
{
    Paseo p;
    abrirFinca(p, sembrarFinca(QStringLiteral("Mapa.fin")));
    p.pulsar(kMapa);
    Paseo::asentar();
    frmCoordenadasPotrero* w = mapa();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Polígono de Geo-posición de rotación de potreros"));
    // The labels set in bold: the header's two, the title and the grid's.
    int rotulos = 0;
    for (const QLabel* l : w->findChildren<QLabel*>()) {
        const QString t = l->text();
        if (t == u"Potrero" || t == u"Fecha de proyección" || t == u"Polígono de Geo-posición" || t == u"Geo-posiciones") {
            ++rotulos;
            EXPECT_TRUE(l->font().bold()) << t.toStdString();
        }
    }
    EXPECT_EQ(rotulos, 4);
    EXPECT_EQ(CParametrosVarios::Instancia().Valor(QStringLiteral("ZoomPotrero")), QStringLiteral("4000000"));
    ASSERT_TRUE(w->Plano());
    EXPECT_EQ(w->Plano()->size(), 12u);
    EXPECT_EQ(w->cboPotrero()->currentText(), QStringLiteral("Todos los potreros"));
    EXPECT_EQ(colorEn(w, 4), QColor(0, 0xAA, 0));  // occupied tomorrow
    EXPECT_EQ(colorEn(w, 3), QColor(Qt::black));
    Paseo::captura(QStringLiteral("mapa-potreros"), &p.principal());

    // The paddock under the pointer is named.
    QTest::mouseMove(w->picMapaPotrero(), centroDe(w, 5));
    EXPECT_EQ(w->lblNombrePotrero()->text(), QStringLiteral("Este"));
    QTest::mouseMove(w->picMapaPotrero(), QPoint(2, w->picMapaPotrero()->height() - 2));
    EXPECT_EQ(w->lblNombrePotrero()->text(), QStringLiteral("No identificado"));
    // A name that cannot be read goes to the central handler; going on
    // leaves the label as it was.
    {
        auto& c = fincaprueba::conexion();
        c.execute(QStringLiteral("ALTER TABLE Potreros RENAME TO PotrerosApartados"));
        p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
        QTest::mouseMove(w->picMapaPotrero(), centroDe(w, 5));
        ASSERT_TRUE(p.esperarRespuestas());
        EXPECT_EQ(w->lblNombrePotrero()->text(), QStringLiteral("No identificado"));
        c.execute(QStringLiteral("ALTER TABLE PotrerosApartados RENAME TO Potreros"));
        // Outlines that cannot be read: the drawing goes to the handler.
        c.execute(QStringLiteral("ALTER TABLE PotreroPoligono RENAME TO PotreroPoligonoApartado"));
        p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
        Paseo::clic(w->findChild<QPushButton*>(QStringLiteral("cmdPotrerosPasotreo")));
        ASSERT_TRUE(p.esperarRespuestas());
        c.execute(QStringLiteral("ALTER TABLE PotreroPoligonoApartado RENAME TO PotreroPoligono"));
        Paseo::clic(w->findChild<QPushButton*>(QStringLiteral("cmdPotrerosPasotreo")));
        Paseo::asentar();
    }

    // "Oeste" chosen from the list: only it is green, its five points in the grid.
    w->cboPotrero()->setFocus();
    Paseo::tecla(Qt::Key_Home);
    while (w->cboPotrero()->currentText() != QStringLiteral("Oeste"))
        Paseo::tecla(Qt::Key_Down);
    Paseo::asentar();
    EXPECT_EQ(w->IdPotrero(), 3);
    EXPECT_EQ(colorEn(w, 3), QColor(0, 0xAA, 0));
    EXPECT_EQ(colorEn(w, 4), QColor(Qt::black));
    EXPECT_EQ(w->grdDatos()->ApproxCount(), 5);
    EXPECT_FALSE(w->cmdPotrerosPasotreo()->isEnabled());

    // With the points shown, a sixth one typed on the empty line is stored
    // as Oeste's, stamped; the map goes back to its full size.
    DataGrid* g = w->grdDatos();
    QPushButton* poligonos = w->findChild<QPushButton*>(QStringLiteral("cmdPoligonos"));
    ASSERT_NE(poligonos, nullptr);
    Paseo::clic(poligonos);
    ASSERT_TRUE(Paseo::esperar([g] { return g->isVisible() && g->height() > 100; }));
    Paseo::clicCelda(g, 5, 2);
    Paseo::escribir(QStringLiteral("4.0005"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::escribir(QStringLiteral("-74.0025"));
    Paseo::tecla(Qt::Key_Return);
    Paseo::asentar();
    Paseo::clicCelda(g, 0, 2);  // leaving the row writes it
    Paseo::asentar();
    EXPECT_EQ(fincaprueba::conexion()
                  .scalar(QStringLiteral("SELECT count(*) FROM PotreroPoligono WHERE IDPotrero = 3 AND Latitud = 4.0005"
                                         " AND GuidPotreroPoligono IS NOT NULL AND Modificado IS NOT NULL"))
                  .toInt(),
              1);
    EXPECT_EQ(g->ApproxCount(), 6);
    Paseo::clic(poligonos);
    Paseo::asentar();

    // A pan goes back to the occupied view; "+" stores the scale.
    Paseo::clic(w->findChild<QPushButton*>(QStringLiteral("cmdDerecha")));
    EXPECT_EQ(colorEn(w, 4), QColor(0, 0xAA, 0));
    Paseo::clic(w->findChild<QPushButton*>(QStringLiteral("cmdZoomMas")));
    EXPECT_EQ(CParametrosVarios::Instancia().Valor(QStringLiteral("ZoomPotrero")), QStringLiteral("4100000"));
    Paseo::clic(w->findChild<QPushButton*>(QStringLiteral("cmdCentrar")));
    Paseo::clic(w->findChild<QPushButton*>(QStringLiteral("cmdCancel")));
    EXPECT_TRUE(Paseo::esperar([] { return mapa() == nullptr; }));
}

TEST(PaseoMapaPotreros, ConMapaAlIniciarLaFincaAbreTambienElMapa)
{
    Paseo p;
    abrirFinca(p, sembrarFinca(QStringLiteral("Inicio.fin"), true));
    ASSERT_NE(mapa(), nullptr);
    EXPECT_TRUE(mapa()->isVisible());
    EXPECT_TRUE(WindowManager::instancia().estaCargada(QStringLiteral("frmPotreros")));
}

}  // namespace

// A double click on a paddock leaves its criterion and the period up to the
// map's date for the listings of that paddock.
TEST(PaseoMapaPotreros, DobleClicEnUnPotreroDejaSuCriterioParaSusListados)
{
    Paseo p;
    abrirFinca(p, sembrarFinca(QStringLiteral("MapaFiltro.fin")));
    p.pulsar(kMapa);
    Paseo::asentar();
    frmCoordenadasPotrero* w = mapa();
    ASSERT_NE(w, nullptr);
    basReportes::AgregarFiltro({QStringLiteral("Poblacion"), QStringLiteral("Sexo"), QStringLiteral("Machos"), 1});
    QTest::mouseMove(w->picMapaPotrero(), centroDe(w, 5));
    // The paddock's chooser: its pasture analyses through the filter, which
    // shows the dates only.
    p.alAparecer(QStringLiteral("Seleccione un listado"), [](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Seleccione un listado"));
        // A fixed border, at least 3150 x 4710 twips inside.
        EXPECT_EQ(d->minimumSize(), d->maximumSize());
        EXPECT_GE(d->width(), Twips::toPixels(3150));
        EXPECT_GE(d->height(), Twips::toPixels(4710));
        // No default or cancel button: Enter and Esc leave the window as it is.
        Paseo::tecla(Qt::Key_Return);
        Paseo::tecla(Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        Paseo::clicBoton(QStringLiteral("Aceptar"), d);  // nothing chosen: said, and the window stays
        EXPECT_TRUE(d->isVisible());
        Paseo::clic(d->findChild<QRadioButton*>(QStringLiteral("optSeleccion1")));
        Paseo::clicBoton(QStringLiteral("Aceptar"), d);
    });
    p.responder(QStringLiteral("Debe seleccionar una de las opciones de listado"));
    p.alAparecer(QStringLiteral("Filtro"), [](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Filtro"));
        EXPECT_FALSE(d->findChild<QListWidget*>(QStringLiteral("lstPotreros"))->isVisible());
        Paseo::tecla(Qt::Key_Return);
    });
    QTest::mouseDClick(w->picMapaPotrero(), Qt::LeftButton, {}, centroDe(w, 5));
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_FALSE(basListados::filtroAnalisis().idPotreros.isEmpty());
    const auto& lista = basReportes::FiltrosPredefinidos();
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].Subsistema, QStringLiteral("Praderas"));
    EXPECT_EQ(lista[0].Item, QStringLiteral("Identificación Pradera"));
    EXPECT_EQ(lista[0].Valor.toString(), QStringLiteral("Este"));
    EXPECT_EQ(basReportes::FechaInicialFiltro, QDate(1900, 1, 1));
    EXPECT_EQ(basReportes::FechaFinalFiltro, w->dpFechaProyeccion()->date());
    basReportes::LimpiarFiltros();
    Paseo::clic(w->findChild<QPushButton*>(QStringLiteral("cmdCancel")));
}

// A pasture listing from the map's chooser cancelled in its filter leaves
// the paddock it was given: the next filter the listings open starts with
// that paddock ticked, and the list shows it.
TEST(PaseoMapaPotreros, UnFiltroCanceladoDesdeElMapaDejaSuPotreroParaElSiguiente)
{
    Paseo p;
    abrirFinca(p, sembrarFinca(QStringLiteral("MapaFiltroCancelado.fin")));
    p.pulsar(kMapa);
    Paseo::asentar();
    frmCoordenadasPotrero* w = mapa();
    ASSERT_NE(w, nullptr);
    QTest::mouseMove(w->picMapaPotrero(), centroDe(w, 5));
    p.alAparecer(QStringLiteral("Seleccione un listado"), [](QWidget* d) {
        Paseo::clic(d->findChild<QRadioButton*>(QStringLiteral("optSeleccion1")));
        Paseo::clicBoton(QStringLiteral("Aceptar"), d);
    });
    p.alAparecer(QStringLiteral("Filtro"), [](QWidget*) { Paseo::tecla(Qt::Key_Escape); });
    QTest::mouseDClick(w->picMapaPotrero(), Qt::LeftButton, {}, centroDe(w, 5));
    ASSERT_TRUE(p.esperarRespuestas());
    basReportes::LimpiarFiltros();
    Paseo::clic(w->findChild<QPushButton*>(QStringLiteral("cmdCancel")));
    Paseo::asentar();

    QStringList marcados;
    bool listaVisible = false;
    p.alAparecer(QStringLiteral("Filtro"), [&](QWidget* d) {
        auto* lista = d->findChild<QListWidget*>(QStringLiteral("lstPotreros"));
        listaVisible = lista->isVisible();
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->checkState() == Qt::Checked)
                marcados << lista->item(i)->text();
        Paseo::tecla(Qt::Key_Escape);
    });
    p.pulsar(523);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(listaVisible);
    EXPECT_EQ(marcados, QStringList{QStringLiteral("Este")});
    basListados::filtroAnalisis() = basListados::FiltroAnalisis{};
}

// The projection starts on the program's tomorrow, whatever the machine's
// day: the occupied paddock is the one its animal is in then.
TEST(PaseoMapaPotreros, LaProyeccionEsDelMananaDelPrograma)
{
    struct RelojFijo {
        RelojFijo() { Reloj::Fijar(QDateTime(QDate(2021, 6, 10), QTime(9, 0))); }
        ~RelojFijo() { Reloj::Liberar(); }
    } reloj;
    Paseo p;
    abrirFinca(p, sembrarFinca(QStringLiteral("MapaReloj.fin")));
    p.pulsar(kMapa);
    Paseo::asentar();
    frmCoordenadasPotrero* w = mapa();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dpFechaProyeccion()->date(), QDate(2021, 6, 11));
    EXPECT_EQ(colorEn(w, 4), QColor(0, 0xAA, 0));
}

// The settings cannot be read: the map's load, which has no trap, fails at
// its scale under the command's trap, and going on opens no map. Shown again
// over a table it cannot read, the map tells the handler of its start-up
// setting and stays open.
TEST(PaseoMapaPotreros, UnAjusteDeInicioQueNoSeLeeVaAlManejador)
{
    Paseo p;
    abrirFinca(p, sembrarFinca(QStringLiteral("MapaAjuste.fin")));
    if (frmCoordenadasPotrero* abierto = mapa())
        Paseo::clic(abierto->findChild<QPushButton*>(QStringLiteral("cmdCancel")));
    Paseo::asentar();
    auto& c = fincaprueba::conexion();
    c.execute(QStringLiteral("DELETE FROM RegistroErrores"));
    c.execute(QStringLiteral("ALTER TABLE ParametrosVarios RENAME TO ParametrosVariosApartados"));
    p.aCualquierOtra([](QWidget* d) { Paseo::clicBoton(QStringLiteral("Omitir"), d); });
    p.pulsar(kMapa);
    Paseo::asentar();
    p.aCualquierOtra({});
    EXPECT_EQ(mapa(), nullptr);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(Objeto || ':' || Procedimiento || ':' || Paso, '|') "
                                      "FROM RegistroErrores"))
                  .toString(),
              QStringLiteral("frmPrincipal:mnuRePotrerosGPS_Click:1"));
    c.execute(QStringLiteral("ALTER TABLE ParametrosVariosApartados RENAME TO ParametrosVarios"));

    p.pulsar(kMapa);
    Paseo::asentar();
    frmCoordenadasPotrero* w = mapa();
    ASSERT_NE(w, nullptr);
    QWidget* marco = w->parentWidget() ? w->parentWidget() : w;
    marco->hide();
    c.execute(QStringLiteral("ALTER TABLE ParametrosVarios RENAME TO ParametrosVariosApartados"));
    p.aCualquierOtra([](QWidget* d) { Paseo::clicBoton(QStringLiteral("Omitir"), d); });
    p.pulsar(kMapa);
    Paseo::asentar();
    p.aCualquierOtra({});
    c.execute(QStringLiteral("ALTER TABLE ParametrosVariosApartados RENAME TO ParametrosVarios"));
    ASSERT_EQ(mapa(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RegistroErrores WHERE Procedimiento = 'Form_Activate' "
                                      "AND Objeto = 'frmPotreroCoordenadas'"))
                  .toInt(),
              1);
    Paseo::clic(w->findChild<QPushButton*>(QStringLiteral("cmdCancel")));
}

// A scale that is no number fails each GPS map's load, which has no trap of
// its own, under the command that opens it, at its one step: the handler goes
// on past the type mismatch and no window opens. A settings table that cannot
// be read asks; once it is back, retrying opens the window at its scale.
TEST(PaseoMapaPotreros, UnaEscalaQueNoEsNumeroFallaLaAperturaBajoSuComando)
{
    Paseo p;
    abrirFinca(p, sembrarFinca(QStringLiteral("MapaEscala.fin")));
    auto& c = fincaprueba::conexion();
    const struct {
        int comando;
        const char* ventana;
        const char* trampa;
    } casos[] = {
        {950, "frmCoordenadasPotrero", "frmPrincipal:mnuRePotrerosGPS_Click:1"},
        {951, "frmCoordenadasAnimal", "frmPrincipal:mnuReAnimalesGPS_Click:1"},
    };
    auto& wm = WindowManager::instancia();
    QStringList avisos;
    ControlErrores::setObservador([&](long numero, const QString& procedimiento, const QString& modulo) {
        avisos << QStringLiteral("%1:%2:%3").arg(modulo, procedimiento).arg(numero);
    });
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.comando);
        const QString ventana = QString::fromLatin1(caso.ventana);
        const QString trampa = QString::fromLatin1(caso.trampa);
        c.execute(QStringLiteral("DELETE FROM RegistroErrores"));
        c.execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'ZoomPotrero'"));
        c.execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('ZoomPotrero', 'grande')"));
        avisos.clear();
        p.pulsar(caso.comando);
        Paseo::asentar();
        EXPECT_FALSE(wm.estaCargada(ventana));
        EXPECT_EQ(avisos, QStringList{trampa.section(u':', 0, 1) + QStringLiteral(":13")});
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = 'ZoomPotrero'")).toString(),
                  QStringLiteral("grande"));

        c.execute(QStringLiteral("UPDATE ParametrosVarios SET Valor = '3000000' WHERE Nombre = 'ZoomPotrero'"));
        c.execute(QStringLiteral("DELETE FROM RegistroErrores"));
        c.execute(QStringLiteral("ALTER TABLE ParametrosVarios RENAME TO ParametrosVariosApartados"));
        p.alAparecer(QStringLiteral("caja del manejador"), [&c](QWidget* d) {
            c.execute(QStringLiteral("ALTER TABLE ParametrosVariosApartados RENAME TO ParametrosVarios"));
            Paseo::clicBoton(QStringLiteral("Reintentar"), d);
        });
        p.pulsar(caso.comando);
        ASSERT_TRUE(p.esperarRespuestas());
        Paseo::asentar();
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(Objeto || ':' || Procedimiento || ':' || Paso, '|') "
                                          "FROM RegistroErrores"))
                      .toString(),
                  trampa);
        ASSERT_TRUE(wm.estaCargada(ventana));
        EXPECT_EQ(basPoligonoPotrero::Zoom, 3000000);
        QWidget* w = wm.ventana(ventana);
        EXPECT_TRUE(w->isVisible());
        Paseo::clic(w->findChild<QPushButton*>(QStringLiteral("cmdCancel")));
        EXPECT_TRUE(Paseo::esperar([&] { return !wm.estaCargada(ventana); }));
    }
    ControlErrores::setObservador({});
}

// Outline points that cannot be read go to the central handler as the
// grid's first step; going on opens the map with an empty grid.
TEST(PaseoMapaPotreros, LosPuntosQueNoSeLeenVanAlManejadorComoPrimerPaso)
{
    Paseo p;
    abrirFinca(p, sembrarFinca(QStringLiteral("MapaPuntos.fin")));
    auto& c = fincaprueba::conexion();
    c.execute(QStringLiteral("ALTER TABLE PotreroPoligono RENAME TO PotreroPoligonoApartado"));
    // The drawing reads the same table: each box is answered "go on".
    p.aCualquierOtra([](QWidget* d) { Paseo::clicBoton(QStringLiteral("Omitir"), d); });
    p.pulsar(kMapa);
    Paseo::asentar();
    p.aCualquierOtra({});
    frmCoordenadasPotrero* w = mapa();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(Paso) FROM RegistroErrores WHERE Procedimiento = 'AlistarGridCoordendadas'"))
                  .toString(),
              QStringLiteral("1"));
    EXPECT_EQ(w->findChild<DataGrid*>(QStringLiteral("grdDatos"))->Columns().Count(), 0);
    c.execute(QStringLiteral("ALTER TABLE PotreroPoligonoApartado RENAME TO PotreroPoligono"));
    Paseo::clic(w->findChild<QPushButton*>(QStringLiteral("cmdCancel")));
}
