/*
 * Shows the diagnosis text and associated factors of an indicator beside the page it was opened
 * from, and can chart how the indicator responds when one figure of that page varies. Abrir
 * creates the window, lists the page's variables and places it; each activation then reloads the
 * texts from the farm template. A double click on a factor starts a web search. cmdGraficar_Click
 * validates the inputs, runs the analysis on the live page and opens a chart window. While that
 * run lasts m_corriendo keeps this window from closing.
 */
#include "animals/frmFactsIndicArbol.h"
#include "core/AtraparErrores.h"

#include "animals/AnalisisSensibilidad.h"
#include "animals/IndicadorFactores.h"
#include "core/ui/AjusteVentanas.h"
#include "core/ui/ChartControl.h"
#include "core/ui/frmGraficas.h"
#include "core/AppPaths.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/ui/WindowManager.h"
#include "core/ui/basFuncionesVentanas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QPointer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using basFunciones::twipsAPixeles;

frmFactsIndicArbol::frmFactsIndicArbol(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmFactsIndicArbol"));
    // The window deletes itself when closed, so references kept elsewhere must be able to notice
    // it, as the QPointer in Abierta does.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Factores Asociados al Indicador"));
    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QGroupBox(this);
    arriba->setObjectName(QStringLiteral("frmModificar1"));
    auto* a = new QVBoxLayout(arriba);
    a->addWidget(new QLabel(QStringLiteral("Valores y criterios de diagnóstico:"), arriba));
    txDescripcion = new QPlainTextEdit(arriba);
    txDescripcion->setObjectName(QStringLiteral("txDescripcion"));
    txDescripcion->setReadOnly(true);
    a->addWidget(txDescripcion);
    a->addWidget(new QLabel(QStringLiteral("Factores Asociados:"), arriba));
    lvwFactores = new QListWidget(arriba);
    lvwFactores->setObjectName(QStringLiteral("lvwFactores"));
    a->addWidget(lvwFactores);
    a->addWidget(new QLabel(QStringLiteral("Doble clic para activar búsqueda en internet."), arriba));
    raiz->addWidget(arriba);

    auto* marco = new QGroupBox(QStringLiteral("Análisis de sensibilidad"), this);
    marco->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(marco);
    Label3 = new QLabel(marco);
    Label3->setObjectName(QStringLiteral("Label3"));
    cboVariable = new QComboBox(marco);
    cboVariable->setObjectName(QStringLiteral("cboVariable"));
    txtIntervalo = new QLineEdit(marco);
    txtIntervalo->setObjectName(QStringLiteral("txtIntervalo"));
    txtPorcentaje = new QLineEdit(marco);
    txtPorcentaje->setObjectName(QStringLiteral("txtPorcentaje"));
    cmdGraficar = new QPushButton(QStringLiteral("Graficar"), marco);
    cmdGraficar->setObjectName(QStringLiteral("cmdGraficar"));
    // The button stays disabled and the whole frame hidden until Abrir finds a page that supports
    // the analysis.
    cmdGraficar->setEnabled(false);
    g->addWidget(Label3, 0, 0);
    g->addWidget(cboVariable, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Nº de muestras"), marco), 1, 0);
    g->addWidget(txtIntervalo, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("% Rango de juego"), marco), 1, 2);
    g->addWidget(txtPorcentaje, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("%"), marco), 1, 4);
    g->addWidget(cmdGraficar, 2, 3);
    raiz->addWidget(marco);
    marco->hide();

    connect(lvwFactores, &QListWidget::itemDoubleClicked, this, &frmFactsIndicArbol::lvwFactores_DblClick);
    connect(cmdGraficar, &QPushButton::clicked, this, &frmFactsIndicArbol::cmdGraficar_Click);
    resize(twipsAPixeles(6500), twipsAPixeles(4680));
}

namespace {

// PosicionJunto works in twips, while Qt's geometry is in pixels.
QRect EnTwips(const QRect& r)
{
    return {Twips::fromPixels(r.left()), Twips::fromPixels(r.top()),
            Twips::fromPixels(r.width()), Twips::fromPixels(r.height())};
}

// The window showing the page, on the screen: the main window's active
// child, else the active window; invalid when there is none.
QRect VentanaActiva()
{
    // A subwindow's own position is relative to the MDI area, so it is mapped to the screen to be
    // comparable with the screen's geometry.
    if (QMdiArea* mdi = WindowManager::instancia().mdiArea())
        if (QMdiSubWindow* sub = mdi->activeSubWindow())
            return {sub->mapToGlobal(QPoint(0, 0)), sub->size()};
    if (QWidget* a = QApplication::activeWindow())
        return a->frameGeometry();
    return {};
}

// The window the last click opened: the next click on a page closes it.
QPointer<frmFactsIndicArbol>& Abierta()
{
    // A QPointer turns null by itself when the window is destroyed, so a window the user has
    // already closed is not unloaded again.
    static QPointer<frmFactsIndicArbol> w;
    return w;
}

}  // namespace

void frmFactsIndicArbol::CerrarAbierta()
{
    // The shared pointer is emptied before the unload, so code running during it finds no open
    // window; the local copy still names the window to unload.
    if (QPointer<frmFactsIndicArbol> w = Abierta()) {
        Abierta().clear();
        WindowManager::instancia().descargar(w);
    }
}

// Creates the window, remembers it and shows it. An earlier window is not closed here, only
// replaced as the remembered one; CerrarAbierta does the closing.
frmFactsIndicArbol* frmFactsIndicArbol::Abrir(const HTMLDocumentPtr& pagina, const QString& id, const QString& nombre)
{
    auto* w = new frmFactsIndicArbol;
    Abierta() = w;
    // The presence of an item called TipoArbol decides whether the page offers the analysis;
    // without it, or without a page, only the texts and factors are shown.
    if (pagina && pagina->allItem(QStringLiteral("TipoArbol"))) {
        w->Label3->setText(nombre + QStringLiteral(" respecto a "));
        w->cmdGraficar->setEnabled(true);
        w->txtIntervalo->setText(QStringLiteral("20"));
        w->txtPorcentaje->setText(QStringLiteral("20"));
        // Named SPAN elements become the choices, and each stores its index in the page as item
        // data. A SPAN at index 37 is stored with 37, which cmdGraficar_Click later uses to find
        // the element again. Item 0 is skipped, and so is the marker itself.
        for (int i = 1; i < pagina->allLength(); ++i) {
            const HTMLElementPtr e = pagina->allItem(i);
            if (!e || e->tagName().compare(QLatin1String("SPAN"), Qt::CaseInsensitive) != 0)
                continue;
            const QString n = e->getAttribute(QStringLiteral("name"));
            if (!n.isEmpty() && n != QLatin1String("TipoArbol"))
                w->cboVariable->addItem(n, i);
        }
        w->findChild<QGroupBox*>(QStringLiteral("Frame1"))->show();
        w->resize(w->width(), twipsAPixeles(7300));
    }
    // Must be set before the window is shown: showing it can activate it, and Form_Activate looks
    // the indicator up by m_strFactor.
    w->m_strFactor = id;
    w->m_pagina = pagina;
    // Measured before the new window is shown, because afterwards the new window could itself be
    // the active one.
    const QRect activa = VentanaActiva();
    // screenAt gives null when the centre lies on no screen; the primary screen then serves.
    QScreen* pantalla = QGuiApplication::screenAt(activa.center());
    if (!pantalla)
        pantalla = QGuiApplication::primaryScreen();
    WindowManager::instancia().mostrarNueva(w, false);
    // Placed beside the page each time, not where it was last closed, and
    // whole on the screen once the manager has framed it.
    if (!pantalla) {
        AjusteVentanas::AjustarConMarco(w);
        return w;
    }
    // The values are captured by copy, so the function does not depend on this call's locals if it
    // runs later. When there was no active window, the screen's own rectangle takes its place.
    AjusteVentanas::ColocarConMarco(w, [w, activa, junto = pantalla->geometry()] {
        const QPoint p = PosicionJunto(EnTwips(activa.isValid() ? activa : junto),
                                       EnTwips(QRect(QPoint(), w->frameGeometry().size())).size(), EnTwips(junto));
        w->move(twipsAPixeles(p.x()), twipsAPixeles(p.y()));
    });
    return w;
}

// Computes the top-left corner, in twips, near the lower right of the active window. For an active
// window at 0,0 of 12000 x 9000, an own size of 6500 x 4680 and a screen 15000 high from 0: left
// is 12000 - 6900 = 5100; top is 9000 - (3120 + 1000) = 4880, raised to a third of the screen,
// 5000.
QPoint frmFactsIndicArbol::PosicionJunto(const QRect& activa, const QSize& propia, const QRect& pantalla)
{
    int izquierda = activa.left() + activa.width() - (propia.width() + 400);
    // An active window too narrow for the offset would push this one past its left edge. With a
    // width of 6000 the result would be -900, so it becomes 20 from that edge.
    if (izquierda <= activa.left())
        izquierda = activa.left() + 20;
    int arriba = qRound(activa.top() + activa.height() - (propia.height() / 1.5 + 1000));
    if (arriba <= activa.top())
        arriba = activa.top() + 250;
    // These limits prevail over the active window's position: on that 15000 screen the top ends
    // between 5000 and 9000. They are measured from the screen's top, which need not be 0 with
    // several monitors.
    const int tercio = pantalla.top() + qRound(pantalla.height() / 3.0);
    const int seisDecimos = pantalla.top() + qRound(pantalla.height() * 0.6);
    if (arriba < tercio)
        arriba = tercio;
    if (arriba > seisDecimos)
        arriba = seisDecimos;
    return {izquierda, arriba};
}

// Reloads on every activation, including a return from another window, and still lets the base
// class handle the event.
bool frmFactsIndicArbol::event(QEvent* ev)
{
    if (ev->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(ev);
}

// Opens the template read-only for the length of one load and fills the window from it. If it
// cannot be opened, a message is shown and the current contents stay as they are.
void frmFactsIndicArbol::Form_Activate()
{
    std::shared_ptr<db::Connection> plantilla;
    try {
        db::OpenOptions lectura;
        lectura.access = db::Access::ReadOnly;
        plantilla = db::Connection::open(AppPaths::templateFarmFile(), FarmHandles::farmKey(), lectura);
    } catch (const db::Error&) {
        Dialogos::MsgBox(QStringLiteral("No se encontró la plantilla de fincas 'pFinca.bkp'"), Dialogos::vbExclamation,
                         QStringLiteral("Error Accediendo a la Plantilla"));
        return;
    }
    AtraparErrores(QStringLiteral("Form_Activate"), QStringLiteral("frmFactsIndicArbol"), [&] {
        const IndicadorFactores::Indicador i = IndicadorFactores::Leer(*plantilla, m_strFactor);
        // An indicator that is not found leaves the title and text untouched, while the list of
        // factors is replaced in either case.
        if (i.encontrado) {
            setWindowTitle(i.nombre);
            txDescripcion->setPlainText(i.texto);
        }
        lvwFactores->clear();
        lvwFactores->addItems(i.factores);
    });
    // Stands outside the guarded block so that it is also reached when the handler returns after a
    // failed read.
    plantilla->close();
}

// Searches for the current factor, adding the country of the open farm when one can be read. With
// no current item the factor is an empty text.
void frmFactsIndicArbol::lvwFactores_DblClick()
{
    const QString factor = lvwFactores->currentItem() ? lvwFactores->currentItem()->text() : QString();
    // Stays without a value both when there is no connection and when the read throws; the search
    // is built either way.
    std::optional<QString> pais;
    try {
        if (auto c = FarmHandles::farmConnection())
            pais = IndicadorFactores::Pais(*c);
    } catch (const db::Error&) {
        // No farm to read: the search goes without a country.
    }
    const QUrl url = IndicadorFactores::UrlBusqueda(IndicadorFactores::SitioBusqueda(), factor, pais);
    // FullyEncoded percent-encodes spaces and accented letters, so the address is passed on as
    // plain ASCII.
    basFunciones::RedirecionHTML(QStringLiteral("Búsqueda Google Académico"), url.toString(QUrl::FullyEncoded));
}

void frmFactsIndicArbol::closeEvent(QCloseEvent* ev)
{
    // The page is being stepped: it goes back first.
    if (m_corriendo) {
        // Closing would also delete the window, by WA_DeleteOnClose, while cmdGraficar_Click is
        // still using its members.
        ev->ignore();
        return;
    }
    QWidget::closeEvent(ev);
}

// Validates the inputs, runs the analysis and charts its result. Every early return before
// m_corriendo is set leaves the page and the button as they were.
void frmFactsIndicArbol::cmdGraficar_Click()
{
    QString porcentaje = txtPorcentaje->text(), intervalo = txtIntervalo->text();
    // Both texts go back to their boxes before any error is shown, so the user sees them as
    // Validar left them.
    const QString errores = AnalisisSensibilidad::Validar(cboVariable->currentIndex() >= 0, porcentaje, intervalo);
    txtPorcentaje->setText(porcentaje);
    txtIntervalo->setText(intervalo);
    if (!errores.isEmpty()) {
        Dialogos::MsgBox(errores, Dialogos::vbExclamation, QStringLiteral("Error en Datos"));
        return;
    }
    // An empty function means that no recalculation is available, so this is tested before the run
    // touches anything.
    const AnalisisSensibilidad::Recalculo recalcular = AnalisisSensibilidad::Recalculador();
    if (!recalcular) {
        Dialogos::MsgBox(QStringLiteral("Esta opción aún no está disponible en esta versión."));
        return;
    }
    // The figure is taken by its id once: the page may change under the run.
    const HTMLElementPtr cifra = m_pagina ? m_pagina->allItem(cboVariable->currentData().toInt()) : HTMLElementPtr();
    // The combo's data is the index stored by Abrir. Without a page, or with no element at that
    // index, the click ends without a message.
    if (!cifra)
        return;
    // The flag blocks closing and the disabled button blocks a second run, should events be
    // processed meanwhile. Both are restored after the guarded block, so a handled error does not
    // leave the window locked.
    m_corriendo = true;
    cmdGraficar->setEnabled(false);
    AnalisisSensibilidad::Resultado r;
    // Each recomputation of the samples is a step of its own (8): a retry
    // recomputes that sample again, going on leaves its indicator at 0.
    const AnalisisSensibilidad::AtraparPaso atrapar = [](int paso, const std::function<void()>& sentencia) {
        // siguio() tells the analysis whether the handler chose to go on after this step.
        return AtraparErrores(QStringLiteral("cmdGraficar_Click"), QStringLiteral("frmFactsIndicArbol"), sentencia, paso)
            .siguio();
    };
    // This outer guard takes the errors raised outside the individual steps; r is declared before
    // it so that the result outlives the block.
    AtraparErrores(QStringLiteral("cmdGraficar_Click"), QStringLiteral("frmFactsIndicArbol"), [&] {
        r = AnalisisSensibilidad::Ejecutar(m_pagina, m_strFactor, cifra->id(), cboVariable->currentText(),
                                           AnalisisSensibilidad::LeerIntervalo(intervalo).value_or(0),
                                           AnalisisSensibilidad::LeerPorcentaje(porcentaje).value_or(0), recalcular, atrapar);
    });
    m_corriendo = false;
    cmdGraficar->setEnabled(true);
    // There are three outcomes: an indicator that does not depend on the variable gets a message,
    // any other unfinished state ends quietly, and only Hecho goes on to the chart.
    if (r.estado == AnalisisSensibilidad::Resultado::NoDepende) {
        Dialogos::MsgBox(r.mensaje);
        return;
    }
    if (r.estado != AnalisisSensibilidad::Resultado::Hecho)
        return;
    auto* w = new frmGraficas;
    ContenidoGrafico& g = w->MyChart->Content();
    g.leyendaVisible = false;
    g.titulos = {r.titulo};
    SerieGrafico& s = g.agregarSerie(QString(), EstiloSerie::Linea);
    s.etiquetasValor = true;  // a fresh line style shows each point's value
    // Pairs each tried figure with the indicator obtained for it, so indicadores must hold at
    // least as many entries as cifras.
    for (size_t k = 0; k < r.cifras.size(); ++k)
        s.agregarPunto(r.cifras[k], r.indicadores[k]);
    g.ejeX.tituloVisible = false;
    g.ejeY.tituloVisible = false;
    g.ejeX.anguloEtiquetas = 270;
    w->setWindowTitle(r.titulo);
    WindowManager::instancia().mostrarNueva(w);
}
