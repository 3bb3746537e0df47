// Walks: the simulator pages from the ribbon, typed into with real keys and
// clicked with the real mouse inside the browser, as a farmer uses them.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "animals/frmFactsIndicArbol.h"
#include "core/ControlErrores.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "drones/RegistroAnalisis.h"
#include "drones/frmAnalisisSelector.h"
#include "drones/frmPotreroDron.h"
#include "core/ui/ChartControl.h"
#include "core/ui/frmGraficas.h"
#include "core/ui/frmInforme.h"
#include "shell/CommandDispatcher.h"
#include "shell/frmPrincipal.h"
#include "reports/basInformes.h"
#include "reports/pagina/EventosPaginas.h"
#include "simulators/AnalisisSimulador.h"
#include "simulators/ComandosSimulador.h"
#include "simulators/GuardarAnalisis.h"
#include "paddocks/frmPotreros.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using paseo::Paseo;

QList<frmInforme*> paginas(Paseo& p)
{
    QList<frmInforme*> r;
    for (frmInforme* w : p.principal().findChildren<frmInforme*>())
        if (w->isVisible())
            r << w;
    return r;
}

frmFactsIndicArbol* factores()
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = qobject_cast<frmFactsIndicArbol*>(w); f && f->isVisible())
            return f;
    return nullptr;
}

// A simulator page shown by its command, loaded and maximised.
class Pagina {
public:
    Pagina(Paseo& p, int comando) : Pagina(p, [&p, comando] { p.pulsar(comando); }) {}

    // Shown by another caller than a ribbon button.
    Pagina(Paseo& p, const std::function<void()>& abrir) : m_p(p)
    {
        const auto antes = paginas(p).size();
        abrir();
        EXPECT_TRUE(Paseo::esperar([&] { return paginas(p).size() == antes + 1; }));
        m_ventana = paginas(p).back();
        m_ventana->window()->showMaximized();
        EXPECT_TRUE(m_ventana->webInforme->esperarCarga());
        Paseo::asentar();
    }

    frmInforme* ventana() const { return m_ventana; }

    QVariant script(const QString& js)
    {
        QVariant r;
        bool hecho = false;
        m_ventana->webInforme->page()->runJavaScript(js, [&](const QVariant& v) {
            r = v;
            hecho = true;
        });
        Paseo::esperar([&] { return hecho; });
        return r;
    }

    QString texto(const QString& id)
    {
        return script(u"(function(){var e=document.getElementById(%1);return e?(e.tagName==='INPUT'?e.value:e.innerText):null;})()"_s
                          .arg(WebHTMLDocument::literal(id)))
            .toString();
    }

    // A real mouse click in the middle of the element (or of a caption
    // found by its text).
    void clic(const QString& idOTexto)
    {
        const QString lugar =
            u"(function(k){var e=document.getElementById(k);if(!e){var s=document.getElementsByTagName('SPAN');"
            u"for(var i=0;i<s.length;i++)if(!s[i].id&&s[i].innerText===k){e=s[i];break;}}"
            u"if(!e)return null;var b=e.getBoundingClientRect();"
            u"if(b.top<0||b.bottom>window.innerHeight||b.left<0||b.right>window.innerWidth){"
            u"e.scrollIntoView({block:'center'});b=e.getBoundingClientRect();}"
            u"return [b.left+b.width/2,b.top+b.height/2,window.innerWidth];})(%1)"_s.arg(WebHTMLDocument::literal(idOTexto));
        m_ventana->activateWindow();
        ASSERT_TRUE(Paseo::clicEnPagina(m_ventana->webInforme, lugar)) << idOTexto.toStdString();
    }

    // Clicks the box, selects what it holds and types the text, then the
    // key (Tab or Enter).
    void teclear(const QString& id, const QString& valor, Qt::Key tecla = Qt::Key_Tab)
    {
        clic(id);
        reescribir(valor, tecla);
    }

    // The same in the box that has the focus, without a click.
    void reescribir(const QString& valor, Qt::Key tecla = Qt::Key_Tab)
    {
        QTest::keyClick(destino(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(destino(), valor);
        QTest::keyClick(destino(), tecla);
        Paseo::asentar();
    }

    // A key into the box that has the focus.
    void pulsar(Qt::Key tecla)
    {
        QTest::keyClick(destino(), tecla);
        Paseo::asentar();
    }

    bool esperarTexto(const QString& id, const QString& texto)
    {
        return Paseo::esperar([&] { return this->texto(id) == texto; });
    }

private:
    QWidget* destino() const
    {
        QWidget* w = m_ventana->webInforme->focusProxy();
        return w ? w : m_ventana->webInforme;
    }
    Paseo& m_p;
    frmInforme* m_ventana = nullptr;
};

// The paddock the saves are made for.
constexpr int kPotrero = 7;

qint64 filas(const QString& tabla, const QString& donde = u"1"_s)
{
    return FarmHandles::farmConnection()
        ->scalar(u"SELECT count(*) FROM %1 WHERE %2"_s.arg(tabla, donde))
        .toLongLong();
}

// What the picker of a page never saved marks: the ration, CO2 and
// carrying-capacity pages offer paddock 0 (the template's root "Todos los
// potreros"), the mineral pages none.
enum class Ofrece { PotreroCero, Ninguno };

// "Guardar" on the page as a farmer goes through the picker: today offered
// with paddock 0 or none marked ("Guardar" then refused), then tomorrow
// typed, then today again and the paddock clicked in the tree. The analysis
// row is in the file after.
void guardar(Paseo& p, Pagina& pagina, const QString& boton, const QString& exito, const QString& tabla,
             Ofrece ofrece, const QDate& dia = Reloj::Hoy())
{
    const qint64 antes = filas(tabla);
    p.alAparecer(u"frmPotreroDron"_s, [dia, ofrece](QWidget* w) {
        auto* d = qobject_cast<frmPotreroDron*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Fecha()->date(), Reloj::Hoy());
        if (ofrece == Ofrece::PotreroCero) {
            const QTreeWidgetItem* marcado = d->Arbol()->currentItem();
            EXPECT_TRUE(marcado && marcado->isSelected());
            EXPECT_EQ(marcado ? ArbolPotrerosDron::Numero(marcado) : -1, 0);
            EXPECT_EQ(marcado ? marcado->text(0) : QString(), u"Todos los potreros"_s);
        } else {
            EXPECT_EQ(d->Arbol()->currentItem(), nullptr);
            Paseo::clicBoton(u"Guardar"_s, w);
        }
        const auto fecha = [d](const QDate& dia) {
            Paseo::clic(d->Fecha());
            Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
            Paseo::escribir(dia.toString(u"dd/MM/yyyy"_s));
        };
        // The root is clicked and opened with the arrow key, then the
        // paddock under it clicked.
        QTreeWidget* arbol = d->Arbol();
        ASSERT_GT(arbol->topLevelItemCount(), 0);
        QTest::mouseClick(arbol->viewport(), Qt::LeftButton, {}, arbol->visualItemRect(arbol->topLevelItem(0)).center());
        Paseo::tecla(Qt::Key_Right);
        Paseo::asentar();
        QTreeWidgetItem* alto = nullptr;
        for (QTreeWidgetItemIterator it(arbol); *it; ++it)
            if (ArbolPotrerosDron::Numero(*it) == kPotrero)
                alto = *it;
        ASSERT_NE(alto, nullptr);
        QTest::mouseClick(arbol->viewport(), Qt::LeftButton, {}, arbol->visualItemRect(alto).center());
        Paseo::asentar();
        fecha(Reloj::Hoy().addDays(1));
        Paseo::clicBoton(u"Guardar"_s, w);
        fecha(dia);
        Paseo::captura(u"analisis_potrero"_s, w);
        Paseo::clicBoton(u"Guardar"_s, w);
    });
    if (ofrece == Ofrece::Ninguno)
        p.responder(u"Debe seleccionar un potrero."_s);
    p.responder(u"La fecha no puede ser superior a la actual."_s);
    // The saved analysis is told in a plain box.
    QMessageBox::Icon icono = QMessageBox::Critical;
    p.alAparecer(exito, [&icono, exito](QWidget* w) {
        auto* caja = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(caja, nullptr);
        EXPECT_TRUE(caja->text().contains(exito)) << caja->text().toStdString();
        icono = caja->icon();
        Paseo::clicBoton(u"Aceptar"_s, w);
    });
    pagina.clic(boton);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(icono, QMessageBox::NoIcon) << boton.toStdString();
    EXPECT_EQ(filas(tabla, u"IDPotrero = %1"_s.arg(kPotrero)), antes + 1) << boton.toStdString();
    EXPECT_FALSE(pagina.texto(u"hdnIdAnalisis"_s).isEmpty());
}

// "Guardar" again on a saved page: the picker comes up on the stored date
// and paddock, and accepting it updates the analysis instead of adding one.
void guardarOtraVez(Paseo& p, Pagina& pagina, const QString& boton, const QString& exito, const QString& tabla,
                    const QDate& guardada)
{
    const QString id = pagina.texto(u"hdnIdAnalisis"_s);
    const qint64 antes = filas(tabla);
    p.alAparecer(u"frmPotreroDron"_s, [guardada](QWidget* w) {
        auto* d = qobject_cast<frmPotreroDron*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Fecha()->date(), guardada);
        QTreeWidgetItem* actual = d->Arbol()->currentItem();
        ASSERT_NE(actual, nullptr);
        EXPECT_EQ(ArbolPotrerosDron::Numero(actual), kPotrero);
        Paseo::captura(u"analisis_potrero_guardado"_s, w);
        Paseo::clicBoton(u"Guardar"_s, w);
    });
    p.responder(exito);
    pagina.clic(boton);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(filas(tabla), antes) << boton.toStdString();
    EXPECT_EQ(pagina.texto(u"hdnIdAnalisis"_s), id);
}

// A fresh ration page has no intake: the first click in it divides both
// fibre ratios by zero, and the farmer passes over the two boxes.
void OmitirSinConsumo(Paseo& p)
{
    for (int i = 0; i < 2; ++i)
        p.responder(u"Error en los Datos Ingresados por el Usuario."_s, u"Omitir"_s);
}

class PaseoSimuladores : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(u"Simuladores.fin"_s)));
        ASSERT_TRUE(p.esperarRespuestas());
        FarmHandles::farmConnection()->execute(
            u"INSERT INTO Potreros (IDPotrero, Nombre, IDPotreroPadre, Activo) VALUES (%1, 'Alto', 0, -1)"_s.arg(kPotrero));
        Paseo::asentar();
    }
    Paseo p;
};

// A page file that cannot be written reaches the central handler under the
// page's writer; on abort no window opens over an earlier page.
TEST_F(PaseoSimuladores, UnaPaginaQueNoSeEscribeVaAlManejadorCentral)
{
    QFile::remove(basInformes::RutaReporte());
    ASSERT_TRUE(QDir().mkpath(basInformes::RutaReporte()));  // a folder where the file goes
    QStringList informes;
    ControlErrores::setObservador([&](long n, const QString& proc, const QString& modulo) {
        informes << u"%1 %2.%3"_s.arg(n).arg(modulo, proc);
    });
    const auto ventanasAntes = p.principal().mdiArea()->subWindowList().size();
    p.responder(u"Error en los Datos Ingresados por el Usuario."_s, u"Anular"_s);
    ComandosSimulador::mnuSimCeba_Click(&p.principal());
    EXPECT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    ControlErrores::setObservador(nullptr);
    QDir(basInformes::RutaReporte()).removeRecursively();
    EXPECT_EQ(informes, QStringList{u"75 basSimuladores.ImprimirArbolCeba"_s});
    EXPECT_EQ(p.principal().mdiArea()->subWindowList().size(), ventanasAntes);
}

TEST_F(PaseoSimuladores, LaReproduccionSeRecalculaConCadaTab)
{
    Pagina r(p, 943);
    // The writer's placeholder until the first key: nothing computed on loading.
    EXPECT_EQ(r.texto(u"lblPartosVacaAno"_s), u"0.");
    const std::pair<const char16_t*, const char*> valores[] = {
        {u"txtEdadConcepcionNovillas", "10"}, {u"txtPartosNovillasGestacion", "150"},
        {u"txtIntervaloPartoServicio", "60"}, {u"txtIntervaloServicioConcepcion", "25"},
        {u"txtPartosVacasGestación", "150"}, {u"txtAnosVaca", "100"},
        {u"txtAnosNovilla", "30"},           {u"txtTasaDescarte", "20"},
        {u"txtEdadAptaNovillas", "8"}};
    // Tab out of the last box leaves the page, so it ends with Enter.
    for (const auto& [id, valor] : valores)
        r.teclear(QString::fromUtf16(id), QString::fromLatin1(valor),
                  id == valores[std::size(valores) - 1].first ? Qt::Key_Return : Qt::Key_Tab);
    EXPECT_TRUE(r.esperarTexto(u"lblPartosHembraAno"_s, u"1.39"_s));
    EXPECT_EQ(r.texto(u"lblPartosVacaAno"_s), u"1.29");
    EXPECT_EQ(r.texto(u"lblPartosEnElPeriodo"_s), u"181.2");
    Paseo::captura(u"simulador_reproduccion"_s, &p.principal());
}

TEST_F(PaseoSimuladores, LaLecheAvisaDeUnaFechaNoValidaYLuegoCalcula)
{
    Pagina l(p, 1016);
    const QString periodo = l.texto(u"lblPeriodo"_s);
    EXPECT_TRUE(periodo == u"365" || periodo == u"366");
    // The click into the box recomputes the fresh page; the Enter on a date
    // that does not exist shows the box and changes no label.
    l.teclear(u"txtArbolFechaInicial"_s, u"31/02/2024"_s, Qt::Key_Escape);
    ASSERT_TRUE(l.esperarTexto(u"lblPromLtsVacaAno"_s, u".0"_s));
    l.script(u"document.getElementById('lblPromLtsVacaAno').innerText='x'"_s);
    p.responder(u"La Fecha Inicial no es válida"_s);
    l.pulsar(Qt::Key_Return);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(l.texto(u"lblPromLtsVacaAno"_s), u"x");

    // A click back into the box while its date is wrong shows the box again
    // and changes no label; the date typed right there, Tab computes.
    p.responder(u"La Fecha Inicial no es válida"_s);
    l.clic(u"txtArbolFechaInicial"_s);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(l.texto(u"lblPromLtsVacaAno"_s), u"x");
    l.reescribir(u"1/3/2024"_s);
    l.teclear(u"txtArbolFechaFinal"_s, u"1/3/2025"_s);
    l.teclear(u"txtInterparto"_s, u"365"_s);
    l.teclear(u"txtInventarioPromedioVacas1"_s, u"200"_s);
    l.teclear(u"txtDiasEnProduccion"_s, u"240"_s);
    l.teclear(u"txtPromocionA150Dias"_s, u"2"_s);
    l.teclear(u"txtDiasSecos"_s, u"65"_s, Qt::Key_Return);
    EXPECT_TRUE(l.esperarTexto(u"lblLtsLechePeriodo"_s, u"89,790."_s));
    EXPECT_EQ(l.texto(u"lblFechaInicial"_s), u"1-mar-2024");
    EXPECT_EQ(l.texto(u"lblVacasEnProduccion"_s), u"164");
    Paseo::captura(u"simulador_leche"_s, &p.principal());
}

TEST_F(PaseoSimuladores, UnClicEnElPesoGanadoAbreSusFactoresYSuGrafico)
{
    Pagina c(p, 1117);
    c.teclear(u"txtGananciaDiaria"_s, u"200"_s);
    c.teclear(u"txtEdadDestete"_s, u"60"_s);
    c.teclear(u"txtPesoNacimiento"_s, u"3.5"_s, Qt::Key_Return);
    ASSERT_TRUE(c.esperarTexto(u"lblPesoDestete"_s, u"15.5"_s));
    // The box's value shows in the status bar.
    EXPECT_EQ(p.principal().findChild<QLabel*>(u"Valor"_s)->text(), u"3.5");

    // A fixed caption does nothing.
    c.clic(u"Peso Ganado Kgs."_s);
    Paseo::asentar();
    EXPECT_EQ(factores(), nullptr);

    c.clic(u"lblPesoGanado"_s);
    ASSERT_TRUE(Paseo::esperar([] { return factores() != nullptr; }));
    frmFactsIndicArbol* f = factores();
    // Once active, the window shows the template's indicator: its name, its
    // text and its factors.
    f->activateWindow();
    ASSERT_TRUE(Paseo::esperar([f] { return f->lvwFactores->count() > 0; }));
    EXPECT_EQ(f->windowTitle(), u"Peso ganado hasta el destete");
    EXPECT_TRUE(f->txDescripcion->toPlainText().contains(u"VALORES NORMALES"_s));
    QStringList nombres;
    for (int i = 0; i < f->lvwFactores->count(); ++i)
        nombres << f->lvwFactores->item(i)->text();
    nombres.sort();  // in the order the template gives them
    EXPECT_EQ(nombres, (QStringList{u"Edad al destete"_s, u"Ganancia diaria"_s}));
    EXPECT_EQ(f->Label3->text(), u"Peso Ganado respecto a ");
    EXPECT_EQ(f->m_strFactor, u"lblPesoGanado");
    const int ganancia = f->cboVariable->findText(u"Ganancia Diaria"_s);
    ASSERT_GE(ganancia, 0);
    Paseo::clic(f->cboVariable);
    f->cboVariable->hidePopup();
    f->cboVariable->setCurrentIndex(ganancia);
    Paseo::captura(u"simulador_factores"_s, f);
    Paseo::clic(f->cmdGraficar);
    frmGraficas* grafico = nullptr;
    ASSERT_TRUE(Paseo::esperar([&grafico] {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* g = qobject_cast<frmGraficas*>(w); g && g->isVisible())
                grafico = g;
        return grafico != nullptr;
    }));
    // One line of the samples, each point showing its value, no legend.
    const ContenidoGrafico& dibujo = grafico->MyChart->Content();
    ASSERT_EQ(dibujo.series.size(), 1u);
    EXPECT_EQ(dibujo.series[0].estilo, EstiloSerie::Linea);
    EXPECT_TRUE(dibujo.series[0].etiquetasValor);
    EXPECT_EQ(dibujo.series[0].puntos.size(), 20u);
    EXPECT_FALSE(dibujo.leyendaVisible);
    // The page is as it was.
    EXPECT_EQ(c.texto(u"txtGananciaDiaria"_s), u"200");
    EXPECT_EQ(c.texto(u"lblPesoGanado"_s), u"12");
    EXPECT_EQ(c.texto(u"lblPesoDestete"_s), u"15.5");

    // The box's value goes with its page: the workspace in front shows none.
    auto* espacio = WindowManager::instancia().ventana<frmPotreros>(u"frmPotreros"_s);
    ASSERT_NE(espacio, nullptr);
    WindowManager::instancia().mostrar(u"frmPotreros"_s);
    Paseo::clic(espacio->lvwAnimales());
    EXPECT_TRUE(Paseo::esperar([&] { return p.principal().findChild<QLabel*>(u"Valor"_s)->text().isEmpty(); }));
}

TEST_F(PaseoSimuladores, LaCapacidadDeCargaSigueSuOrdenDeTabYSeGuarda)
{
    Pagina c(p, 707);
    // The tab order starts at the grazing days; each box typed, then Tab.
    c.clic(u"txtDiasPastoreo"_s);
    for (const char* valor : {"5", "40", "10000", "2", "10", "5", "5", "60", "2", "20"}) {
        QTest::keyClick(c.ventana()->webInforme->focusProxy(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(c.ventana()->webInforme->focusProxy(), QString::fromLatin1(valor));
        c.pulsar(Qt::Key_Tab);
    }
    QTest::keyClick(c.ventana()->webInforme->focusProxy(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(c.ventana()->webInforme->focusProxy(), u"10"_s);
    c.pulsar(Qt::Key_Return);
    EXPECT_TRUE(c.esperarTexto(u"lblCapacidadCarga"_s, u"45.40"_s));
    EXPECT_EQ(c.texto(u"txtSuplementacion"_s), u"10");
    EXPECT_EQ(c.texto(u"lblConsumoAno"_s), u"2857.95");
    Paseo::captura(u"simulador_capacidad_carga"_s, &p.principal());

    guardar(p, c, u"btnGuardarAforoLeche"_s, u"Análisis capacidad de carga de leche guardado satisfactoriamente"_s, u"AnalisisAforo"_s, Ofrece::PotreroCero);
}

// Reloaded from the browser's own menu and followed as any other page
// (through the general page events), a simulator page's save button still
// saves.
TEST_F(PaseoSimuladores, UnaPaginaRecargadaSeSigueGuardando)
{
    Pagina c(p, 707);
    QAction* recargar = c.ventana()->webInforme->pageAction(QWebEnginePage::Reload);
    ASSERT_NE(recargar, nullptr);
    QSignalSpy cargada(c.ventana()->webInforme, &QWebEngineView::loadFinished);
    recargar->trigger();
    ASSERT_TRUE(Paseo::esperar([&] { return cargada.count() > 0; }));
    ASSERT_TRUE(c.ventana()->webInforme->esperarCarga());
    Paseo::asentar();
    c.ventana()->webInforme->Document()->setEventos(&pagina::Eventos());
    guardar(p, c, u"btnGuardarAforoLeche"_s, u"Análisis capacidad de carga de leche guardado satisfactoriamente"_s, u"AnalisisAforo"_s, Ofrece::PotreroCero);
}

TEST_F(PaseoSimuladores, LaCaptacionDeCO2DePraderasYDeArboles)
{
    Pagina pr(p, 550);
    pr.teclear(u"txtKgCO2"_s, u"0.5"_s, Qt::Key_Return);
    EXPECT_TRUE(pr.esperarTexto(u"lblCO2Producido"_s, u"57050"_s));
    EXPECT_EQ(pr.texto(u"lblCiclosAno"_s), u"11.41");
    Paseo::captura(u"simulador_co2_praderas"_s, &p.principal());

    Pagina ar(p, 554);
    ar.clic(u"txtArea"_s);
    EXPECT_TRUE(ar.esperarTexto(u"lblCiclosAno"_s, u"1.30"_s));
    EXPECT_EQ(ar.texto(u"lblRotacion"_s), u"280");
    // The first page keeps its own figures.
    EXPECT_EQ(pr.texto(u"lblCO2Producido"_s), u"57050");
}

// The two pages of the walk with a decimal comma, as a farmer types it:
// the CO2 capture page shows its writer's "00" until the first key, then
// takes "1,2" kg a square metre; Lechería Cabras takes "2,5" litres and
// "10,5" MJ/kg, and the same energy typed with a point gives the same figure.
TEST_F(PaseoSimuladores, LasPaginasLeenLaComaDecimal)
{
    Pagina co2(p, 550);
    EXPECT_EQ(co2.texto(u"lblCiclosAno"_s), u"00");
    EXPECT_EQ(co2.texto(u"lblRotacion"_s), u"00");
    EXPECT_EQ(co2.texto(u"lblCO2Producido"_s), u"00");
    co2.teclear(u"txtKgCO2"_s, u"1,2"_s, Qt::Key_Return);
    EXPECT_TRUE(co2.esperarTexto(u"lblCO2Producido"_s, u"136920"_s)) << co2.texto(u"lblCO2Producido"_s).toStdString();
    EXPECT_EQ(co2.texto(u"lblCiclosAno"_s), u"11.41");
    EXPECT_EQ(co2.texto(u"lblRotacion"_s), u"32");

    Pagina l(p, 1501);
    OmitirSinConsumo(p);
    for (const auto& [id, valor] : std::initializer_list<std::pair<QString, QString>>{
             {u"txtPesoAnimal"_s, u"55"_s}, {u"txtLts"_s, u"2,5"_s}, {u"txtAlimento[0]"_s, u"Pasto"_s},
             {u"txtMs[0]"_s, u"18,5"_s}, {u"txtPc[0]"_s, u"20"_s}})
        l.teclear(id, valor);
    l.teclear(u"txtEnergia[0]"_s, u"10,5"_s, Qt::Key_Return);
    EXPECT_TRUE(l.esperarTexto(u"lblEnergiaGr[T]"_s, u"17.59"_s)) << l.texto(u"lblEnergiaGr[T]"_s).toStdString();
    EXPECT_EQ(l.texto(u"lblMsGrTotal"_s), u"1,675.");
    EXPECT_EQ(l.texto(u"lblKgAlimento[0]"_s), u"9.05");
    EXPECT_EQ(l.texto(u"lblPcGr[T]"_s), u"335.");
    Paseo::captura(u"racion_leche_coma_decimal"_s, &p.principal());
    l.script(u"document.getElementById('lblEnergiaGr[T]').innerText='x'"_s);
    l.teclear(u"txtEnergia[0]"_s, u"10.5"_s, Qt::Key_Return);
    EXPECT_TRUE(l.esperarTexto(u"lblEnergiaGr[T]"_s, u"17.59"_s));
}

TEST_F(PaseoSimuladores, LaCebaDaElMargenDelAno)
{
    Pagina c(p, 1118);
    const std::pair<const char16_t*, const char*> valores[] = {
        {u"txtArea", "10"},         {u"txtCapacidadCarga", "5"},      {u"txtMortalidad", "2"},
        {u"txtPesoInicialReal", "20"}, {u"txtPesoFinalDeseado", "40"}, {u"txtGananciaDiariaPeso", "200"},
        {u"txtTiempoMuertoCiclo", "10"}, {u"txtValorKgCompra", "5"},  {u"txtValorKgVenta", "6"},
        {u"txtCostoVariableNovillo", "30"}, {u"txtCostosFijosAsignables", "1000"}, {u"txtCostosFijos", "2000"}};
    for (const auto& [id, valor] : valores)
        c.teclear(QString::fromUtf16(id), QString::fromLatin1(valor), Qt::Key_Return);
    EXPECT_TRUE(c.esperarTexto(u"lblMargenAno"_s, u"14,894.8"_s));
    EXPECT_EQ(c.texto(u"lblNumCiclosAno"_s), u"3.32");
    Paseo::captura(u"simulador_ceba"_s, &p.principal());
}

TEST_F(PaseoSimuladores, LaPoblacionDaElInventarioNormalDeCadaCategoria)
{
    Pagina c(p, 827);
    const std::pair<const char16_t*, const char*> valores[] = {
        {u"txtLactantesInvActual", "9"}, {u"txtCrecimientoIInvActual", "14"}, {u"txtCrecimientoIIInvActual", "10"},
        {u"txtNovVientreInvActual", "15"}, {u"txtVacaInvActual", "100"}, {u"txtTD", "20"}};
    for (const auto& [id, valor] : valores)
        c.teclear(QString::fromUtf16(id), QString::fromLatin1(valor), Qt::Key_Return);
    EXPECT_TRUE(c.esperarTexto(u"txtLactantesDiferencia"_s, u"2"_s));
    EXPECT_EQ(c.texto(u"txtVacasDescarte"_s), u"20");
    EXPECT_EQ(c.texto(u"txtNovVientreInvNormal"_s), u"17");
    EXPECT_EQ(c.texto(u"txtCrecimientoIIDiferencia"_s), u"-3");
    // The style sheet and the box image come from the program folder.
    EXPECT_EQ(c.script(u"document.images[0].naturalWidth"_s).toInt(), 117);
    Paseo::captura(u"simulador_poblacion"_s, &p.principal());
}

// The ration pages: the animal, the pasture in row 0 and a second feed typed
// in with real keys, each Tab or Enter recomputing the page.
TEST_F(PaseoSimuladores, LasRacionesEnPastoreoDesdeElRibbon)
{
    Pagina l(p, 1501);
    OmitirSinConsumo(p);
    for (const auto& [id, valor] : std::initializer_list<std::pair<QString, QString>>{
             {u"txtPesoAnimal"_s, u"60"_s}, {u"txtLts"_s, u"2"_s}, {u"txtAlimento[0]"_s, u"Pasto"_s},
             {u"txtMs[0]"_s, u"18"_s}, {u"txtPc[0]"_s, u"20"_s}, {u"txtAlimento[1]"_s, u"Heno"_s},
             {u"txtKgAlimento[1]"_s, u"0.5"_s}, {u"txtMs[1]"_s, u"90"_s}})
        l.teclear(id, valor);
    l.teclear(u"txtPc[1]"_s, u"10"_s, Qt::Key_Return);
    EXPECT_TRUE(l.esperarTexto(u"lblPcGr[T]"_s, u"303."_s));
    EXPECT_EQ(l.texto(u"lblMsGrTotal"_s), u"1,740.");
    EXPECT_EQ(l.texto(u"lblMsGr[0]"_s), u"1,290.");
    EXPECT_EQ(l.texto(u"lblKgAlimento[0]"_s), u"7.17");
    EXPECT_EQ(l.texto(u"lblAlimento[1]"_s), u"Heno");
    Paseo::captura(u"racion_leche_pastoreo"_s, &p.principal());
    guardar(p, l, u"btnGuardarBromatologicoLechePastoreo"_s, u"Análisis nutricional de leche en pastoreo guardado satisfactoriamente"_s, u"AnalisisNutricional"_s, Ofrece::PotreroCero);

    Pagina c(p, 1502);
    OmitirSinConsumo(p);
    for (const auto& [id, valor] : std::initializer_list<std::pair<QString, QString>>{
             {u"txtPesoAnimal"_s, u"30"_s}, {u"txtKgsGDP"_s, u"0.2"_s}, {u"txtAlimento[0]"_s, u"Pasto"_s},
             {u"txtMs[0]"_s, u"18"_s}, {u"txtAlimento[1]"_s, u"Heno"_s}, {u"txtKgAlimento[1]"_s, u"0.5"_s}})
        c.teclear(id, valor);
    c.teclear(u"txtMs[1]"_s, u"90"_s, Qt::Key_Return);
    EXPECT_TRUE(c.esperarTexto(u"lblKgAlimento[0]"_s, u"3.72"_s));
    EXPECT_EQ(c.texto(u"lblMsGrTotal"_s), u"1,120.");
    EXPECT_EQ(c.texto(u"lblMsGr[0]"_s), u"670.");
    Paseo::captura(u"racion_carne_pastoreo"_s, &p.principal());
    guardar(p, c, u"btnGuardarBromatologicoCarnePastoreo"_s, u"Análisis nutricional de leche en pastoreo guardado satisfactoriamente"_s, u"AnalisisNutricional"_s, Ofrece::PotreroCero);
}

TEST_F(PaseoSimuladores, LasRacionesEstabuladasPorElDespachador)
{
    Pagina c(p, [this] { EXPECT_TRUE(p.principal().dispatcher()->execute(1503)); });
    OmitirSinConsumo(p);
    c.teclear(u"txtPesoAnimal"_s, u"30"_s);
    EXPECT_TRUE(p.esperarRespuestas());  // the two boxes came with the first click
    c.teclear(u"txtKgsGDP"_s, u"0.2"_s, Qt::Key_Return);
    EXPECT_TRUE(c.esperarTexto(u"lblMsGrTotal"_s, u"820."_s));

    Pagina l(p, [this] { EXPECT_TRUE(p.principal().dispatcher()->execute(1504)); });
    OmitirSinConsumo(p);
    for (const auto& [id, valor] : std::initializer_list<std::pair<QString, QString>>{
             {u"txtPesoAnimal"_s, u"60"_s}, {u"txtLts"_s, u"1.337"_s}, {u"txtPorGrasa"_s, u"6"_s}})
        l.teclear(id, valor);
    l.teclear(u"txtDiasLactancia"_s, u"70"_s, Qt::Key_Return);
    EXPECT_TRUE(l.esperarTexto(u"lblMsGrTotal"_s, u"2,476.83"_s));
    Paseo::captura(u"racion_leche_estabulada"_s, &p.principal());
}

TEST_F(PaseoSimuladores, LosBalancesMineralesDesdeSusComandos)
{
    Pagina l(p, [this] { ComandosSimulador::InformeMineralesLeche(&p.principal()); });
    for (const auto& [id, valor] : std::initializer_list<std::pair<QString, QString>>{
             // The pasture's dry matter before its name: a named pasture
             // without one divides by zero.
             {u"txtPesoVaca"_s, u"60"_s}, {u"txtLitros"_s, u"2"_s}, {u"txtMs[0]"_s, u"18"_s},
             {u"txtAlimento[0]"_s, u"Pasto"_s}, {u"txtCa[0]"_s, u"0.5"_s}, {u"txtAlimento[1]"_s, u"Avena"_s},
             {u"txtKgAlimento[1]"_s, u"0.5"_s}, {u"txtMs[1]"_s, u"90"_s}})
        l.teclear(id, valor);
    l.teclear(u"txtCa[1]"_s, u"0.8"_s, Qt::Key_Return);
    EXPECT_TRUE(l.esperarTexto(u"lblCaGr[T]"_s, u"10.05"_s));
    EXPECT_EQ(l.texto(u"lblMsGr[T]"_s), u"1740.");
    EXPECT_EQ(l.texto(u"lblMsGr[0]"_s), u"1290");
    EXPECT_EQ(l.texto(u"txtKgAlimento[0]"_s), u"7.17");
    EXPECT_EQ(l.texto(u"txtReqMineralCa"_s), u"4.46");
    Paseo::captura(u"minerales_leche"_s, &p.principal());
    guardar(p, l, u"btnGuardarMineralVacaLecha"_s, u"Análisis minerales caprinos leche guardado satisfactoriamente"_s, u"AnalisisMineral"_s, Ofrece::Ninguno);

    Pagina c(p, [this] { ComandosSimulador::InformeMineralesCarne(&p.principal()); });
    c.teclear(u"txtPesoAnimal"_s, u"40"_s);
    c.teclear(u"txtGDP"_s, u"0.2"_s, Qt::Key_Return);
    EXPECT_TRUE(c.esperarTexto(u"lblMsGr[T]"_s, u"1024."_s));
    EXPECT_EQ(c.texto(u"txtReqMineralCa"_s), u"10.77");
    // Without a first feed there is nothing to keep: a name is typed first,
    // with its dry matter (a named pasture without one divides by zero).
    c.teclear(u"txtMs[0]"_s, u"18"_s);
    c.teclear(u"txtAlimento[0]"_s, u"Pasto"_s, Qt::Key_Return);
    guardar(p, c, u"btnGuardarMineralCarne"_s, u"Análisis minerales ovinos carne guardado satisfactoriamente"_s, u"AnalisisMineral"_s, Ofrece::Ninguno);
}

// The herd CO2 balance sheets from the ribbon's "Huella de Carbono" popup:
// the worked figures typed box by box, each Tab recomputing the grey boxes.
void TeclearHoja(Pagina& h, const std::vector<std::pair<const char16_t*, const char*>>& valores)
{
    // Tab out of the last box leaves the page, so it ends with Enter.
    for (size_t i = 0; i < valores.size(); ++i)
        h.teclear(QString::fromUtf16(valores[i].first), QString::fromLatin1(valores[i].second),
                  i + 1 == valores.size() ? Qt::Key_Return : Qt::Key_Tab);
}

TEST_F(PaseoSimuladores, LaHuellaDeCarbonoDeCarneDesdeLaCinta)
{
    Pagina c(p, 552);
    EXPECT_EQ(c.texto(u"txtAno"_s), u"365");
    TeclearHoja(c, {{u"txtKgsCO2AnoArboles", "5000"}, {u"txtKgCO2M2", "0.3"}, {u"txtAreaHectareas", "20"},
                    {u"txtPorcentajeSuplemento", "10"}, {u"txtPorcentajePC", "12"}, {u"txtPesoVacaKg", "450"},
                    {u"txtGDPCria", "0.8"}, {u"txtDiasPastoreo", "30"}, {u"txtDiasRecuperacion", "35"}});
    EXPECT_TRUE(c.esperarTexto(u"txtKgCO2KgCarne"_s, u"21.23"_s));
    EXPECT_EQ(c.texto(u"txtNCA"_s), u"5.615");
    EXPECT_EQ(c.texto(u"txtNoVacas"_s), u"59.4");
    EXPECT_EQ(c.texto(u"txtKgDia"_s), u"47.52");
    EXPECT_EQ(c.texto(u"txtKgCO2AnoTotal"_s), u"368202");
    Paseo::captura(u"huella_co2_carne"_s, &p.principal());

    guardar(p, c, u"btnGuardarCO2Carne"_s, u"Análisis capacidad de captación de CO2 guardado satisfactoriamente"_s, u"AnalisisCO2"_s, Ofrece::PotreroCero);
}

TEST_F(PaseoSimuladores, LaHuellaDeCarbonoDeLecheNoDejaEscribirLoCalculado)
{
    Pagina l(p, 551);
    TeclearHoja(l, {{u"txtKgsCO2AnoArboles", "5000"}, {u"txtPorcentajeVacasProduccion", "80"},
                    {u"txtKgCO2M2", "0.3"}, {u"txtAreaHectareas", "10"}, {u"txtPorcentajeSuplemento", "20"},
                    {u"txtPorcentajePC", "14"}, {u"txtPesoVacaKg", "50"}, {u"txtProduccionLecheLt", "2"},
                    {u"txtDiasPastoreo", "5"}, {u"txtDiasRecuperacion", "40"}});
    EXPECT_TRUE(l.esperarTexto(u"txtKgCO2LtLeche"_s, u"1.50"_s));
    EXPECT_EQ(l.texto(u"txtNoVacas"_s), u"372");
    EXPECT_EQ(l.texto(u"txtLtsAno"_s), u"217175");
    // The pasture's yearly CO2 is computed: keys typed into it change nothing.
    l.teclear(u"txtKgCO2Ano"_s, u"999"_s, Qt::Key_Return);
    EXPECT_EQ(l.texto(u"txtKgCO2Ano"_s), u"243330");
    EXPECT_EQ(l.texto(u"txtKgCO2AnoTotal"_s), u"326590");
    Paseo::captura(u"huella_co2_leche"_s, &p.principal());
    guardar(p, l, u"btnGuardarCO2Leche"_s, u"Análisis capacidad de captación de CO2 guardado satisfactoriamente"_s, u"AnalisisCO2"_s, Ofrece::PotreroCero);
}

TEST_F(PaseoSimuladores, LaHuellaDeCarbonoDobleProposito)
{
    Pagina d(p, 553);
    TeclearHoja(d, {{u"txtKgsCO2AnoArboles", "5000"}, {u"txtPorcentajeVacasProduccion", "60"},
                    {u"txtCriaHembrasAno", "1.5"}, {u"txtKgCO2M2", "0.3"}, {u"txtAreaHectareas", "10"},
                    {u"txtPorcentajeSuplemento", "20"}, {u"txtPorcentajePC", "14"}, {u"txtPesoVacaKg", "50"},
                    {u"txtProduccionLecheLt", "1.5"}, {u"txtPesoPromedioCria", "15"}, {u"txtGDPCria", "0.15"},
                    {u"txtDiasPastoreo", "5"}, {u"txtDiasRecuperacion", "40"}});
    EXPECT_TRUE(d.esperarTexto(u"txtKgCO2KgCarne"_s, u"4.73"_s));
    EXPECT_EQ(d.texto(u"txtKgCO2LtLeche"_s), u"1.89");
    EXPECT_EQ(d.texto(u"txtNoVacas"_s), u"299.4");
    EXPECT_EQ(d.texto(u"txtKgAno"_s), u"24455");
    Paseo::captura(u"huella_co2_doble_proposito"_s, &p.principal());
    guardar(p, d, u"btnGuardarCO2Doble"_s, u"Análisis capacidad de captación de CO2 guardado satisfactoriamente"_s, u"AnalisisCO2"_s, Ofrece::PotreroCero);
}

}  // namespace

namespace {

// A saved analysis double-clicked in its selector opens in its page, filled
// and recomputed.
TEST_F(PaseoSimuladores, UnAnalisisGuardadoSeAbreDesdeSuSelector)
{
    CAnalisisAforo a;
    for (const auto& [columna, valor] : std::vector<std::pair<QString, QVariant>>{
             {u"IDPotrero"_s, kPotrero},      {u"Fecha"_s, Reloj::Hoy()},         {u"Tipo"_s, u"AforoCargaLeche"_s},
             {u"Aforo"_s, 1.2},               {u"DiasPastoreo"_s, 2.5},           {u"DiasRecuperacion"_s, 35},
             {u"AreaFinca"_s, 10000},         {u"PesoAnimal"_s, 45},              {u"ProduccionAnimal"_s, 2},
             {u"PorcentajeMateriaSeca"_s, 20}, {u"PorcentajeSuplemento"_s, 10},   {u"PorcentajePerdidaPastoreo"_s, 0},
             {u"PorcentajePerdidaMalezas"_s, 0}, {u"PorcentajePerdidaClima"_s, 0}, {u"CapacidadCarga"_s, 999}})
        a.Poner(columna, valor);
    ASSERT_TRUE(a.Guardar());

    auto* selector = new frmAnalisisCapacidadCargaSelector(&p.principal());
    selector->setAttribute(Qt::WA_DeleteOnClose);
    selector->show();
    Paseo::asentar();
    QTreeWidget* lista = selector->Lista();
    ASSERT_EQ(lista->topLevelItemCount(), 1);
    Pagina pagina(p, [lista] {
        const QPoint fila = lista->visualItemRect(lista->topLevelItem(0)).center();
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, fila);
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, fila);
    });
    EXPECT_EQ(pagina.texto(u"hdnIdAnalisis"_s), QString::number(a.Id()));
    EXPECT_EQ(pagina.texto(u"txtDiasPastoreo"_s), u"2.5");
    EXPECT_EQ(pagina.texto(u"txtPesoAnimal"_s), u"45");
    EXPECT_TRUE(Paseo::esperar([&] { return pagina.texto(u"lblCapacidadCarga"_s) != u"999"_s; }));
    EXPECT_FALSE(pagina.texto(u"lblCapacidadCarga"_s).isEmpty());
    Paseo::captura(u"analisis_reabierto"_s, &p.principal());
}

// A milk herd CO2 analysis opens in the milk sheet: its square-metre fields
// filled, its results computed again.
TEST_F(PaseoSimuladores, UnBalanceDeCO2DeLecheSeAbreEnSuHoja)
{
    CAnalisisCO2 a;
    for (const auto& [columna, valor] : std::vector<std::pair<QString, QVariant>>{
             {u"IDPotrero"_s, kPotrero}, {u"Fecha"_s, Reloj::Hoy()}, {u"Tipo"_s, u"CO2Leche"_s},
             {u"KilosCO2Mt2"_s, 0.4},    {u"Metro2"_s, 10000},       {u"DiasPastoreo"_s, 5},
             {u"DiasRecuperacion"_s, 40}, {u"Anio"_s, 365},          {u"KilosCO2LitroLeche"_s, 999}})
        a.Poner(columna, valor);
    ASSERT_TRUE(a.Guardar());

    auto* selector = new frmAnalisisHuellaCO2Selector(&p.principal());
    selector->setAttribute(Qt::WA_DeleteOnClose);
    selector->show();
    Paseo::asentar();
    Paseo::clic(selector->findChild<QWidget*>(u"optAnalisis3"_s));
    Paseo::asentar();
    QTreeWidget* lista = selector->Lista();
    ASSERT_EQ(lista->topLevelItemCount(), 1);
    Pagina hoja(p, [lista] {
        const QPoint fila = lista->visualItemRect(lista->topLevelItem(0)).center();
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, fila);
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, fila);
    });
    EXPECT_EQ(hoja.texto(u"TipoArbol"_s), u"ArbolCO2Leche"_s);
    EXPECT_EQ(hoja.texto(u"txtKgCO2M2"_s), u"0.4");
    EXPECT_EQ(hoja.texto(u"txtM2"_s), u"10000");
    EXPECT_EQ(hoja.texto(u"txtDiasPastoreo"_s), u"5");
    EXPECT_TRUE(Paseo::esperar([&] { return hoja.texto(u"txtKgCO2LtLeche"_s) != u"999"_s; }));
    Paseo::captura(u"huella_co2_leche_reabierta"_s, &p.principal());
}

}  // namespace

namespace {

// Pages the farmer fills and saves alike: boxes typed with real keys (the
// last one with Enter), "Guardar" through the picker on a past day, then
// "Guardar" again, which finds that day and paddock and keeps one analysis.
TEST_F(PaseoSimuladores, CadaPaginaSeGuardaYSuSegundoGuardadoVuelveASuPotrero)
{
    struct Caso {
        const char* nombre;
        std::function<void(Paseo&)> abrir;
        std::vector<std::pair<QString, QString>> teclas;
        QString boton, exito, tabla;
    };
    const QString co2 = u"Análisis capacidad de captación de CO2 guardado satisfactoriamente"_s;
    // The stall-fed pages' buttons are no save buttons: a click there
    // recomputes and saves nothing.
    for (const auto& [comando, boton] : {std::pair{1503, u"btnGuardarBromatologicoCarneEstabulado"_s},
                                         std::pair{1504, u"btnGuardarBromatologicoLecheEstabulado"_s}}) {
        SCOPED_TRACE(comando);
        Pagina pagina(p, [&, comando = comando] { EXPECT_TRUE(p.principal().dispatcher()->execute(comando)); });
        OmitirSinConsumo(p);
        pagina.teclear(u"txtPesoAnimal"_s, u"30"_s);
        pagina.teclear(u"txtAlimento[0]"_s, u"Heno"_s, Qt::Key_Return);
        pagina.clic(boton);
        Paseo::asentar();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(filas(u"AnalisisNutricional"_s), 0);
        EXPECT_TRUE(pagina.texto(u"hdnIdAnalisis"_s).isEmpty());
    }
    const std::vector<Caso> casos = {
        {"CO2 de praderas", [](Paseo& q) { q.pulsar(550); }, {{u"txtKgCO2"_s, u"0.5"_s}},
         u"btnGuardarCO2Praderas"_s, co2, u"AnalisisCO2"_s},
        {"CO2 de árboles", [](Paseo& q) { q.pulsar(554); }, {{u"txtKgCO2"_s, u"0.5"_s}},
         u"btnGuardarCO2Arboles"_s, co2, u"AnalisisCO2"_s},
        {"carga de carne", [](Paseo& q) { ComandosSimulador::InformeCapacidadCargaCarne(&q.principal()); },
         {{u"txtAforoMetro"_s, u"2"_s}, {u"txtPesoAnimal"_s, u"30"_s}, {u"txtMateriaSeca"_s, u"25"_s}},
         u"btnGuardarAforoCarne"_s, u"Análisis capacidad de carga de leche guardado satisfactoriamente"_s,
         u"AnalisisAforo"_s},
    };
    const QDate dia = Reloj::Hoy().addDays(-3);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Pagina pagina(p, [&] { c.abrir(p); });
        for (size_t i = 0; i < c.teclas.size(); ++i)
            pagina.teclear(c.teclas[i].first, c.teclas[i].second,
                           i + 1 == c.teclas.size() ? Qt::Key_Return : Qt::Key_Tab);
        guardar(p, pagina, c.boton, c.exito, c.tabla, Ofrece::PotreroCero, dia);
        guardarOtraVez(p, pagina, c.boton, c.exito, c.tabla, dia);
    }
    EXPECT_EQ(filas(u"AnalisisNutricional"_s, u"Tipo LIKE '%Estabulado'"_s), 0);
    EXPECT_EQ(filas(u"AnalisisCO2"_s, u"Tipo IN ('CO2Praderas', 'CO2Arboles')"_s), 2);
    EXPECT_EQ(filas(u"AnalisisAforo"_s, u"Tipo = 'AforoCargaCarne' AND PesoAnimal = 30"_s), 1);
}

}  // namespace

namespace {

// A page model of the family with the texts given, as a page that was
// typed in and saved; `ajenos` are the family's ids its page lacks.
PaginaModelo modelo(AnalisisSimulador::Familia f, const std::vector<std::pair<QString, QString>>& textos,
                    const QStringList& ajenos = {})
{
    PaginaModelo m;
    for (const QString& id : AnalisisSimulador::IdsDe(f))
        if (!ajenos.contains(id))
            m.poner(id, true, QString());
    for (const auto& [id, texto] : textos)
        m.poner(id, true, texto);
    return m;
}

// The nutrition and mineral selectors: the saved analysis double-clicked in
// the list opens its page with the feed rows in place, recomputed.
TEST_F(PaseoSimuladores, LosAnalisisDeRacionSeAbrenDesdeSusSelectores)
{
    using AnalisisSimulador::Familia;
    struct Caso {
        const char* nombre;
        Familia familia;
        QString tipo;
        std::vector<std::pair<QString, QString>> textos;
        std::function<frmAnalisisSelector*(QWidget*)> selector;
        QString tipoArbol;
        std::vector<std::pair<QString, QString>> vistos;  // the page after, recomputed
    };
    const std::vector<Caso> casos = {
        {"nutricional", Familia::Nutricional, u"BromatologicoLechePastoreo"_s,
         {{u"txtPesoAnimal"_s, u"60"_s}, {u"txtLts"_s, u"2"_s}, {u"txtAlimento[0]"_s, u"Pasto"_s},
          {u"txtMs[0]"_s, u"18"_s}, {u"txtPc[0]"_s, u"20"_s}, {u"txtAlimento[1]"_s, u"Heno"_s},
          {u"txtKgAlimento[1]"_s, u"0.5"_s}, {u"txtMs[1]"_s, u"90"_s}, {u"txtPc[1]"_s, u"10"_s}},
         [](QWidget* w) -> frmAnalisisSelector* { return new frmAnalisisNutricionalSelector(w); },
         u"NutricionLechePastoreo"_s,
         {{u"txtAlimento[1]"_s, u"Heno"_s}, {u"lblPcGr[T]"_s, u"303."_s}, {u"lblMsGrTotal"_s, u"1,740."_s}}},
        {"mineral", Familia::Mineral, u"MineralVacaLecha"_s,
         {{u"txtPesoVaca"_s, u"60"_s}, {u"txtLitros"_s, u"2"_s}, {u"txtAlimento[0]"_s, u"Pasto"_s},
          {u"txtMs[0]"_s, u"18"_s}, {u"txtCa[0]"_s, u"0.5"_s}, {u"txtAlimento[1]"_s, u"Avena"_s},
          {u"txtKgAlimento[1]"_s, u"0.5"_s}, {u"txtMs[1]"_s, u"90"_s}, {u"txtCa[1]"_s, u"0.8"_s}},
         [](QWidget* w) -> frmAnalisisSelector* { return new frmAnalisisMineralSelector(w); },
         u"NutricionMineralesLeche"_s,
         {{u"txtAlimento[1]"_s, u"Avena"_s}, {u"lblCaGr[T]"_s, u"10.05"_s}, {u"txtKgAlimento[0]"_s, u"7.17"_s}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The milk mineral page weighs in txtPesoVaca alone.
        PaginaModelo m = modelo(c.familia, c.textos, {u"txtPesoAnimal"_s});
        ASSERT_TRUE(AnalisisSimulador::Guardar(m, Reloj::Hoy(), kPotrero, c.tipo).guardado);

        frmAnalisisSelector* selector = c.selector(&p.principal());
        selector->show();
        Paseo::asentar();
        QTreeWidget* lista = selector->Lista();
        ASSERT_EQ(lista->topLevelItemCount(), 1);
        Pagina pagina(p, [lista] {
            const QPoint fila = lista->visualItemRect(lista->topLevelItem(0)).center();
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, fila);
            QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, fila);
        });
        EXPECT_EQ(pagina.texto(u"TipoArbol"_s), c.tipoArbol);
        EXPECT_EQ(pagina.texto(u"hdnIdAnalisis"_s), m.texto(u"hdnIdAnalisis"_s));
        EXPECT_EQ(pagina.texto(u"txtAlimento[0]"_s), u"Pasto"_s);
        for (const auto& [id, texto] : c.vistos)
            EXPECT_TRUE(pagina.esperarTexto(id, texto)) << id.toStdString() << ": " << pagina.texto(id).toStdString();
        Paseo::captura(u"racion_reabierta_%1"_s.arg(QString::fromUtf8(c.nombre)), &p.principal());
    }

    // The nutritional window offers the two grazing rations alone: a
    // stall-fed one is under neither.
    PaginaModelo estabulada = modelo(Familia::Nutricional, {{u"txtAlimento[0]"_s, u"Pasto"_s}});
    ASSERT_TRUE(AnalisisSimulador::Guardar(estabulada, Reloj::Hoy(), kPotrero, u"BromatologicoLecheEstabulado"_s).guardado);
    auto* selector = new frmAnalisisNutricionalSelector(&p.principal());
    selector->show();
    Paseo::asentar();
    ASSERT_EQ(selector->findChildren<QRadioButton*>().size(), 2);
    for (int o = 0; o < 2; ++o) {
        Paseo::clic(selector->findChild<QWidget*>(u"optAnalisis%1"_s.arg(o)));
        Paseo::asentar();
        for (int i = 0; i < selector->Lista()->topLevelItemCount(); ++i)
            EXPECT_NE(selector->Lista()->topLevelItem(i)->text(0), estabulada.texto(u"hdnIdAnalisis"_s)) << o;
    }
    Paseo::cerrar(selector);
}

// Analyses no selector lists, reopened by their number: each goes to the
// page its type chooses, filled and recomputed.
TEST_F(PaseoSimuladores, UnAnalisisSinPaginaPropiaOSinFilasSeAbreEnSuPagina)
{
    using AnalisisSimulador::Familia;
    struct Caso {
        const char* nombre;
        Familia familia;
        std::function<qint32()> guardar;
        QString tipoArbol;
        std::vector<std::pair<QString, QString>> vistos;
    };
    const std::vector<Caso> casos = {
        // A CO2 type of no page of its own goes to the pastures page.
        {"CO2 de tipo desconocido", Familia::CO2,
         [] {
             CAnalisisCO2 a;
             for (const auto& [columna, valor] : std::vector<std::pair<QString, QVariant>>{
                      {u"IDPotrero"_s, kPotrero}, {u"Fecha"_s, Reloj::Hoy()}, {u"Tipo"_s, u"CO2Otro"_s},
                      {u"KilosCO2Mt2"_s, 0.5}, {u"Metro2"_s, 10000}, {u"DiasPastoreo"_s, 4},
                      {u"DiasRecuperacion"_s, 28}})
                 a.Poner(columna, valor);
             return a.Guardar() ? a.Id() : 0;
         },
         u"CaptacionCO2"_s,
         {{u"txtKgCO2"_s, u"0.5"_s}, {u"lblCO2Producido"_s, u"57050"_s}, {u"lblCiclosAno"_s, u"11.41"_s}}},
        // A mineral analysis without feed rows fills its page and leaves it
        // as filled: the results wait for the first click.
        {"mineral sin filas", Familia::Mineral,
         [] {
             CAnalisisMineral a;
             for (const auto& [columna, valor] : std::vector<std::pair<QString, QVariant>>{
                      {u"IDPotrero"_s, kPotrero}, {u"Fecha"_s, Reloj::Hoy()}, {u"Tipo"_s, u"MineralGanadoCarne"_s},
                      {u"PesoAnimal"_s, 40}, {u"GDP"_s, 0.2}})
                 a.Poner(columna, valor);
             return a.Guardar() ? a.Id() : 0;
         },
         u"NutricionMineralesCarne"_s, {{u"txtPesoAnimal"_s, u"40"_s}, {u"lblMsGr[T]"_s, QString()}}},
        // A stall-fed ration, which only the download brings now, opens on
        // the grazing milk page, the meat one too.
        {"leche estabulada", Familia::Nutricional,
         [] {
             PaginaModelo m = modelo(Familia::Nutricional, {{u"txtPesoAnimal"_s, u"60"_s},
                                                            {u"txtLts"_s, u"1.337"_s},
                                                            {u"txtPorGrasa"_s, u"6"_s},
                                                            {u"txtDiasLactancia"_s, u"70"_s},
                                                            {u"txtAlimento[0]"_s, u"Pasto"_s}},
                                     {u"txtPesoAnimal"_s});
             AnalisisSimulador::Guardar(m, Reloj::Hoy(), kPotrero, u"BromatologicoLecheEstabulado"_s);
             return m.texto(u"hdnIdAnalisis"_s).toInt();
         },
         u"NutricionLechePastoreo"_s,
         {{u"txtLts"_s, u"1.337"_s}, {u"txtPorGrasa"_s, u"6"_s}, {u"lblMsGrTotal"_s, u"1,660.44"_s}}},
        {"carne estabulada", Familia::Nutricional,
         [] {
             PaginaModelo m = modelo(Familia::Nutricional, {{u"txtPesoAnimal"_s, u"30"_s},
                                                            {u"txtKgsGDP"_s, u"0.2"_s},
                                                            {u"txtAlimento[0]"_s, u"Heno"_s}});
             AnalisisSimulador::Guardar(m, Reloj::Hoy(), kPotrero, u"BromatologicoCarneEstabulado"_s);
             return m.texto(u"hdnIdAnalisis"_s).toInt();
         },
         u"NutricionLechePastoreo"_s, {{u"txtAlimento[0]"_s, u"Heno"_s}, {u"lblMsGrTotal"_s, u"750."_s}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const qint32 id = c.guardar();
        ASSERT_GT(id, 0);
        Pagina pagina(p, [&] { GuardarAnalisis::AbrirAnalisis(c.familia, id); });
        EXPECT_EQ(pagina.texto(u"TipoArbol"_s), c.tipoArbol);
        EXPECT_EQ(pagina.texto(u"hdnIdAnalisis"_s), QString::number(id));
        for (const auto& [elemento, texto] : c.vistos)
            EXPECT_TRUE(pagina.esperarTexto(elemento, texto))
                << elemento.toStdString() << ": " << pagina.texto(elemento).toStdString();
    }
}

}  // namespace
