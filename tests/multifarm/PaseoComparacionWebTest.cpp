// Walks: the comparison commands over the group's last results (1434 to
// 1439, run by their numbers: the ribbon holds no control for them) and the portal address editor of the parameters window (1448), as
// a farmer meets them: the pending-update notice, the options dialog and
// the page in a report window.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/AppPaths.h"
#include "core/ControlErrores.h"
#include "core/CDatosFinca.h"
#include "core/FarmHandles.h"
#include "core/ProgramSettings.h"
#include "core/basDatos.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WebHTMLDocument.h"
#include "core/ui/frmInforme.h"
#include "core/ui/ChartControl.h"
#include "core/ui/frmGraficas.h"
#include "multifarm/frmOpcionesWeb.h"
#include "core/grid/Twips.h"

#include <QPushButton>
#include <QRadioButton>
#include "shell/CommandDispatcher.h"
#include "shell/Ribbon.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using paseo::Paseo;

QList<frmGraficas*> listaGraficos()
{
    QList<frmGraficas*> r;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* g = qobject_cast<frmGraficas*>(w); g && g->isVisible())
            r << g;
    return r;
}
int graficos() { return int(listaGraficos().size()); }
frmGraficas* ultimoGrafico()
{
    const auto l = listaGraficos();
    for (frmGraficas* g : l)
        if (g->windowTitle().startsWith(u"Producción de Leche"_s))
            return g;
    return nullptr;
}

// A real mouse click in the middle of the element, once the window is the
// active child and the element's place and the page's width hold still.
void clicEnPagina(frmInforme* v, const QString& selector)
{
    QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(4, 4));
    Paseo::asentar();
    const QString lugar =
        u"(function(s){var e=document.querySelector(s);if(!e)return null;var b=e.getBoundingClientRect();"
        u"if(b.top<0||b.bottom>window.innerHeight){e.scrollIntoView({block:'nearest'});b=e.getBoundingClientRect();}"
        u"return [b.left+b.width/2,b.top+b.height/2,window.innerWidth];})(%1)"_s.arg(WebHTMLDocument::literal(selector));
    ASSERT_TRUE(Paseo::clicEnPagina(v->webInforme, lugar)) << selector.toStdString();
}

QList<frmInforme*> paginas(Paseo& p)
{
    QList<frmInforme*> r;
    for (frmInforme* w : p.principal().findChildren<frmInforme*>())
        if (w->isVisible())
            r << w;
    return r;
}

QString leer(const QString& archivo)
{
    QFile f(QDir(AppPaths::programFolder()).filePath(archivo));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // The comparison pages and the trees are one byte a letter, as they declare.
    return QString::fromLatin1(f.readAll());
}

class PaseoComparacionWeb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(u"Comparacion.fin"_s)));
        ASSERT_TRUE(p.esperarRespuestas());
        Paseo::asentar();
        auto& c = fincaprueba::conexion();
        c.execute(u"DELETE FROM MultifincaUltimo"_s);
        c.execute(u"INSERT INTO MultifincaUltimo (NomCampo, Valor, Sumatoria, Orden, Descripcion) VALUES "
                  "('dfdfFechaCorte', '2024-3-31', 0, 0, ''), ('dfdfNumFincas', '25', 0, 0, ''), "
                  "('dfpobtTotAnimales_1', '12', 300, 1, 'Total animales'), "
                  "('dfprodtProduccionDia_0', '1200', 30000, 5, 'Producción día')"_s);
        // The milk family's 24 rows, so the chart button's block Fila8 to
        // Fila18 is whole.
        for (int i = 1; i <= 24; ++i)
            for (int k = 1; k <= 12; ++k)
                c.execute(u"INSERT INTO MultifincaUltimo (NomCampo, Valor, Sumatoria, Orden, Descripcion) "
                          "VALUES (?, ?, ?, ?, ?)"_s,
                          {u"dfprodtLeche%1_%2"_s.arg(i, 2, 10, QChar(u'0')).arg(k), QString::number(i + k), i * k, i,
                           u"Leche %1"_s.arg(i)});
    }
    void codigo(const QString& valor)
    {
        auto& c = fincaprueba::conexion();
        c.execute(u"DELETE FROM DatosFinca WHERE Control = 'txtCodigoWeb'"_s);
        c.execute(u"INSERT INTO DatosFinca (Control, Valor) VALUES ('txtCodigoWeb', ?)"_s, {valor});
        CDatosFinca::LiberarInstancia();
    }
    // The options dialog answered with keys: Enter at once (sums), or
    // "Ver Medianas" chosen first, or Esc.
    void opciones(const QString& como)
    {
        p.alAparecer(u"Opciones"_s, [como](QWidget* w) {
            auto* d = qobject_cast<frmOpcionesWeb*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_TRUE(d->radSumatoria->isChecked());
            EXPECT_EQ(Paseo::foco(), d->radSumatoria);
            // The designed window and places, in twips.
            EXPECT_EQ(d->size(), QSize(Twips::toPixels(3135), Twips::toPixels(2415)));
            EXPECT_EQ(d->cmdAceptar->geometry(),
                      QRect(Twips::toPixels(240), Twips::toPixels(1920), Twips::toPixels(1095), Twips::toPixels(375)));
            EXPECT_EQ(d->radMediana->geometry(),
                      QRect(Twips::toPixels(960), Twips::toPixels(1320), Twips::toPixels(1455), Twips::toPixels(375)));
            Paseo::captura(u"comparacion-opciones"_s, d);
            // Tab stops once in the option group, on the chosen option.
            const QList<QWidget*> cadena{d->cmdAceptar, d->cmdCancelar, d->radSumatoria};
            for (QWidget* siguiente : cadena) {
                Paseo::tecla(Qt::Key_Tab);
                EXPECT_EQ(Paseo::foco(), siguiente);
            }
            if (como == u"medianas"_s)
                Paseo::clic(d->radMediana);
            Paseo::tecla(como == u"cancelar"_s ? Qt::Key_Escape : Qt::Key_Return);
        });
    }
    frmInforme* nuevaPagina(qsizetype antes)
    {
        if (!Paseo::esperar([&] { return paginas(p).size() == antes + 1; }))
            return nullptr;
        frmInforme* v = paginas(p).back();
        EXPECT_TRUE(v->webInforme->esperarCarga());
        return v;
    }
    // The comparisons have no control on the ribbon: their numbers reach
    // the dispatcher as the main window's own pages and menus send them.
    void porNumero(int comando) { ASSERT_TRUE(p.principal().dispatcher()->execute(comando)) << comando; }
    Paseo p;
};

TEST_F(PaseoComparacionWeb, SinCodigoWebSeAvisaYNadaSeEscribe)
{
    QFile::remove(QDir(AppPaths::programFolder()).filePath(u"Multifinca.htm"_s));
    const qsizetype antes = paginas(p).size();  // the start page is one
    for (const QString& valor : {u""_s, u"0"_s, u"-3"_s, u"abc"_s}) {
        codigo(valor);
        for (int comando : {1434, 1435, 1436}) {
            p.responder(u"Para poder realizar una comparación multifinca con otras"_s);
            porNumero(comando);
            ASSERT_TRUE(p.esperarRespuestas());
        }
    }
    EXPECT_TRUE(leer(u"Multifinca.htm"_s).isEmpty());
    EXPECT_EQ(paginas(p).size(), antes);
}

TEST_F(PaseoComparacionWeb, LasPaginasPorTiempo)
{
    codigo(u"12"_s);
    const qsizetype antes = paginas(p).size();
    // Esc: no page.
    QFile::remove(QDir(AppPaths::programFolder()).filePath(u"Multifinca.htm"_s));
    opciones(u"cancelar"_s);
    porNumero(1434);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(paginas(p).size(), antes);
    EXPECT_TRUE(leer(u"Multifinca.htm"_s).isEmpty());

    // Enter at once: the sums.
    opciones(u"aceptar"_s);
    porNumero(1434);
    ASSERT_TRUE(p.esperarRespuestas());
    frmInforme* poblacion = nuevaPagina(antes);
    ASSERT_NE(poblacion, nullptr);
    EXPECT_TRUE(leer(u"Multifinca.htm"_s).contains(u"<H2>Sumatoria</H2>"_s));
    Paseo::captura(u"comparacion-poblacion"_s, &p.principal());

    opciones(u"medianas"_s);
    porNumero(1436);
    ASSERT_TRUE(p.esperarRespuestas());
    frmInforme* leche = nuevaPagina(antes + 1);
    ASSERT_NE(leche, nullptr);
    const QString html = leer(u"Multifinca.htm"_s);
    EXPECT_TRUE(html.contains(u"<H2>Medianas</H2>"_s));
    EXPECT_TRUE(html.contains(u"id='Fila11'"_s));
    leche->window()->showMaximized();
    Paseo::asentar();
    Paseo::captura(u"comparacion-leche"_s, &p.principal());

    // A real click on the chart button of column 3 charts Fila8 to Fila18.
    const int graficosAntes = graficos();
    clicEnPagina(leche, u"#LecheMes3 img"_s);
    ASSERT_TRUE(Paseo::esperar([&] { return graficos() == graficosAntes + 1; }));
    frmGraficas* g = ultimoGrafico();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->windowTitle().startsWith(u"Producción de Leche - "_s)) << g->windowTitle().toStdString();
    EXPECT_EQ(g->MyChart->Content().series.at(0).puntos.size(), 11u);
    Paseo::captura(u"comparacion-leche-grafico"_s, &p.principal());

    opciones(u"aceptar"_s);
    porNumero(1438);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(leer(u"Multifinca.htm"_s).contains(u"PRODUCCIÓN CARNE"_s));

    // No command 1440 ("Reproducción Web"): neither a control nor a route.
    EXPECT_EQ(p.principal().ribbon()->control(1440), nullptr);
    EXPECT_EQ(CommandDispatcher::ruta(1440), nullptr);
}

// The options dialog takes the middle of the main window's outer size, in
// screen places, whatever the main window's own place.
TEST_F(PaseoComparacionWeb, LasOpcionesSeColocanPorElTamanoDeLaVentanaPrincipal)
{
    codigo(u"12"_s);
    QWidget& principal = p.principal();
    principal.showNormal();
    principal.resize(900, 700);
    principal.move(160, 90);
    Paseo::asentar();
    QPoint lugar, esperado;
    p.alAparecer(u"Opciones"_s, [&](QWidget* w) {
        const QSize fuera = principal.frameGeometry().size();
        esperado = QPoint((fuera.width() - w->frameGeometry().width()) / 2,
                          (fuera.height() - w->frameGeometry().height()) / 2);
        lugar = w->frameGeometry().topLeft();
        Paseo::tecla(Qt::Key_Escape);
    });
    porNumero(1434);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(lugar, esperado);
}

// A comparison page that cannot be written goes to the central handler under
// its writer's name and opens no window: the page of an earlier run would
// read as this one.
TEST_F(PaseoComparacionWeb, UnaPaginaQueNoSeEscribeVaAlManejadorYNoAbreVentana)
{
    codigo(u"12"_s);
    const QString ruta = QDir(AppPaths::programFolder()).filePath(u"Multifinca.htm"_s);
    QFile::remove(ruta);
    ASSERT_TRUE(QDir().mkpath(ruta));  // a folder where the page would go
    const qsizetype antes = paginas(p).size();
    QStringList informes;
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { informes << modulo + u'.' + proc; });
    opciones(u"aceptar"_s);
    p.responder(u"Error en los Datos Ingresados por el Usuario."_s, u"Anular"_s);
    porNumero(1434);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    ControlErrores::setObservador(nullptr);
    QDir(ruta).removeRecursively();
    EXPECT_EQ(informes, QStringList{u"basInformes.GeneraWebTiempoPob"_s});
    EXPECT_EQ(paginas(p).size(), antes);
}

TEST_F(PaseoComparacionWeb, LosTresArboles)
{
    codigo(u"12"_s);
    const std::pair<int, const char*> arboles[] = {
        {1435, "Arbol de Análisis Web de Reproducción"},
        {1437, "Arbol de Análisis Web Producción de Leche"},
        {1439, "Arbol de Análisis Web Producción de Carne"}};
    qsizetype n = paginas(p).size();
    for (const auto& [comando, titulo] : arboles) {
        opciones(comando == 1437 ? u"medianas"_s : u"aceptar"_s);
        // The group's results hold no offspring rows: each of the meat
        // tree's three offspring sums is empty, a failure for the handler.
        if (comando == 1439)
            for (int i = 0; i < 3; ++i)
                p.responder(u"Error en los Datos Ingresados por el Usuario."_s, u"Omitir"_s);
        porNumero(comando);
        ASSERT_TRUE(p.esperarRespuestas());
        frmInforme* v = nuevaPagina(n++);
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(leer(u"Reporte.htm"_s).contains(QString::fromUtf8(titulo)));
        v->window()->showMaximized();
        Paseo::asentar();
        Paseo::captura(u"comparacion-arbol-%1"_s.arg(comando), &p.principal());
    }
    EXPECT_TRUE(leer(u"Reporte.htm"_s).contains(u"No Fincas Analizadas en sumatorias:"_s));
}

TEST_F(PaseoComparacionWeb, LaDireccionDelPortalDesdeLosParametros)
{
    const QString direccion = u"https://portal.example/multifinca/carga"_s;
    auto plantilla = db::Connection::open(AppPaths::templateFarmFile(), FarmHandles::farmKey());
    plantilla->execute(u"DELETE FROM ParametrosVarios WHERE Nombre = 'URLMultifinca'"_s);
    p.pulsar(1448);
    QWidget* parametros = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == u"frmParametros"_s && w->isVisible())
                parametros = w;
        return parametros != nullptr;
    }));
    // The command stands on the ecosystem page, beside the web services'
    // settings; the window comes to the front again as its page changes.
    p.alAparecer(u"Parámetros generales, otra página"_s, [](QWidget*) {});
    auto* pestanas = parametros->findChild<QTabBar*>(u"tabParam"_s);
    ASSERT_NE(pestanas, nullptr);
    for (int i = 0; i < pestanas->count(); ++i)
        if (pestanas->tabText(i) == u"Ecosistema"_s)
            QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(i).center());
    ASSERT_TRUE(p.esperarRespuestas());
    p.alAparecer(u"URL Multifinca"_s, [&](QWidget* w) {
        auto* d = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(d, nullptr);
        Paseo::escribir(direccion);
        Paseo::captura(u"comparacion-url-multifinca"_s, d);
        Paseo::tecla(Qt::Key_Return);
    });
    Paseo::clicBoton(u"URL Multifinca…"_s, parametros);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(plantilla->scalar(u"SELECT Valor FROM ParametrosVarios WHERE Nombre = 'URLMultifinca'"_s).toString(),
              direccion);
    EXPECT_EQ(basDatos::URLMultifinca(), direccion);
    Paseo::cerrar(parametros);
}

}  // namespace
