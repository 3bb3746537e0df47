/*
 * Implements three chart windows and the registry of open ones. Two of the windows can load a
 * table of animals and write it as a page, both through the hooks of the single ListasGrafico
 * instance, where an empty load or write hook turns that step into nothing. A double-click on the
 * general window's chart restyles the series it already holds and redraws them. Each window
 * deletes itself on close and first asks GraficosAbiertos to drop an entry with its caption.
 */
#include "core/ui/frmGraficas.h"

#include "core/ui/ChartControl.h"
#include "core/DialogService.h"
#include "core/ui/WindowManager.h"
#include "core/ui/basFuncionesVentanas.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

using basFunciones::twipsAPixeles;

namespace {

const QString kTituloInicial = QStringLiteral("Gráfica de...");

QPushButton* botonListar(QWidget* padre)
{
    auto* b = new QPushButton(QStringLiteral("Listar Animales"), padre);
    b->setObjectName(QStringLiteral("cmdList"));
    b->resize(twipsAPixeles(2175), twipsAPixeles(375));
    // Starts hidden until a caller shows it. Until then frmGraficas does not capture Enter, and
    // Refrescar gives the chart the full area.
    b->hide();
    return b;
}

ChartControl* control(QWidget* padre)
{
    auto* c = new ChartControl(padre);
    c->setObjectName(QStringLiteral("MyChart"));
    return c;
}

void blanco(QWidget* w)
{
    // Without this flag a child widget does not paint its own palette background, and the white
    // set below would not show.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::white);
    w->setPalette(p);
}

// A new style object: kind as asked, the rest as the component makes it
// (colour from the palette, labels shown).
void nuevoEstilo(SerieGrafico& s, EstiloSerie estilo)
{
    s.estilo = estilo;
    s.color = QColor();
    s.etiquetasValor = true;
    s.marcadores = true;
}

void listar(bool xy, int tipo, TablaListaGrafico& datos, QWidget* ventana)
{
    ListasGrafico& l = ListasGrafico::instalado();
    if (!l.escribir)
        return;
    // The writer tells its own failures.
    QString ruta, error;
    if (!l.escribir(xy, tipo, datos, &ruta, &error))
        return;
    Q_UNUSED(ventana);
    if (l.mostrar)
        l.mostrar(ruta);
    else
        basFunciones::RedirecionHTML(QStringLiteral("Informe"), QUrl::fromLocalFile(ruta).toString());
}

void cargar(bool xy, int tipo, TablaListaGrafico& datos)
{
    ListasGrafico& l = ListasGrafico::instalado();
    if (!l.cargar)
        return;
    TablaListaGrafico filas = l.cargar(xy, tipo);
    if (!filas.empty())
        datos = std::move(filas);
}

}  // namespace

ListasGrafico& ListasGrafico::instalado()
{
    // Built on the first call and shared by both listing windows, so hooks installed once serve
    // windows opened later.
    static ListasGrafico l;
    return l;
}

// ---- frmGraficas -----------------------------------------------------------------------------

frmGraficas::frmGraficas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmGraficas"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kTituloInicial);
    blanco(this);
    MyChart = control(this);
    cmdList = botonListar(this);
    cmdList->move(twipsAPixeles(15720), twipsAPixeles(200));
    // Outside a QDialog these flags only make Enter press the button while it has the focus;
    // keyPressEvent covers the other cases.
    cmdList->setDefault(true);
    cmdList->setAutoDefault(true);
    connect(cmdList, &QPushButton::clicked, this, &frmGraficas::cmdList_Click);
    connect(MyChart, &ChartControl::DblClick, this, &frmGraficas::MyChart_DblClick);
    resize(twipsAPixeles(12000), twipsAPixeles(7500));
    m_EstiloGrafico = 0;
}

void frmGraficas::resizeEvent(QResizeEvent* ev)
{
    QWidget::resizeEvent(ev);
    MyChart->setGeometry(rect());
    // The chart covers the whole window, button area included, so the button must stay on top of
    // it.
    cmdList->raise();
}

void frmGraficas::closeEvent(QCloseEvent* ev)
{
    // The entry goes now because WA_DeleteOnClose destroys the window only later, and its guarded
    // pointer would stay set until then.
    GraficosAbiertos::CierraGrafico(this);
    QWidget::closeEvent(ev);
}

void frmGraficas::keyPressEvent(QKeyEvent* ev)
{
    const bool enter = ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, so that bit is masked out; Shift+Enter and
    // Ctrl+Enter still go to the base class.
    if (enter && (ev->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && cmdList->isVisible() && cmdList->isEnabled()) {
        cmdList->click();
        ev->accept();
        return;
    }
    QWidget::keyPressEvent(ev);
}

void frmGraficas::LoadFullData()
{
    if (m_Tipo == 0 || m_Tipo == 1)
        cargar(false, m_Tipo, m_datos);
}

void frmGraficas::cmdList_Click()
{
    if (m_Tipo == 0 || m_Tipo == 1)
        listar(false, m_Tipo, m_datos, this);
}

void frmGraficas::MyChart_DblClick()
{
    // The series are changed in place through this reference, then Actualizar is called once for
    // all of them.
    ContenidoGrafico& g = MyChart->Content();
    if (m_Tipo == 6)
        return;
    if (m_Tipo == 4) {
        SerieGrafico* s = g.serie(0);
        if (!s)
            return;
        // Kind 4 alternates between pie (2) and bars (1) on its first series only. From 2 it goes
        // to bars and sets the axis captions; from 0 or 1 it goes to pie.
        if (m_EstiloGrafico == 2) {
            nuevoEstilo(*s, EstiloSerie::Barra);
            g.ejeX.titulo = QStringLiteral("Grupo");
            g.ejeX.tituloVisible = true;
            g.ejeX.anguloEtiquetas = 270;
            g.ejeY.titulo = QStringLiteral("Ocurrencias");
            g.ejeY.tituloVisible = true;
            g.ejeY.decimales = 1;
            m_EstiloGrafico = 1;
        } else {
            nuevoEstilo(*s, EstiloSerie::Torta);
            m_EstiloGrafico = 2;
        }
    } else if (!g.series.empty()) {
        // The remaining kinds alternate between lines and bars: a window at 0 turns to bars and
        // stores 1, and the next double-click turns back to lines and stores 0.
        const bool aLineas = m_EstiloGrafico != 0;
        for (SerieGrafico& s : g.series)
            nuevoEstilo(s, aLineas ? EstiloSerie::Linea : EstiloSerie::Barra);
        m_EstiloGrafico = aLineas ? 0 : 1;
        // nuevoEstilo has just switched the value labels on, so kinds 3 and 5 must switch the
        // first series' labels off again after each change.
        if ((m_Tipo == 3 || m_Tipo == 5) && g.serie(0))
            g.serie(0)->etiquetasValor = false;
    }
    MyChart->Actualizar();
}

// ---- frmGraficaXYPuntos ----------------------------------------------------------------------

frmGraficaXYPuntos::frmGraficaXYPuntos(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmGraficaXYPuntos"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kTituloInicial);
    blanco(this);
    MyChart = control(this);
    MyChart->Content().leyendaVisible = true;
    cmdList = botonListar(this);
    connect(cmdList, &QPushButton::clicked, this, &frmGraficaXYPuntos::cmdList_Click);
    resize(twipsAPixeles(12000), twipsAPixeles(7500));
}

void frmGraficaXYPuntos::Refrescar()
{
    const QRect r = rect();
    // isVisibleTo also answers true while the window itself is not shown yet, so a button enabled
    // beforehand gets its strip on the first layout.
    if (cmdList->isVisibleTo(this)) {
        // A window 500 high with a button 25 high leaves the chart 475; qMax keeps the height from
        // going negative in a very low window.
        MyChart->setGeometry(0, 0, r.width(), qMax(0, r.height() - cmdList->height()));
        cmdList->move(r.width() - cmdList->width(), r.height() - cmdList->height());
    } else {
        MyChart->setGeometry(r);
    }
}

void frmGraficaXYPuntos::resizeEvent(QResizeEvent* ev)
{
    QWidget::resizeEvent(ev);
    Refrescar();
}

void frmGraficaXYPuntos::closeEvent(QCloseEvent* ev)
{
    GraficosAbiertos::CierraGrafico(this);
    QWidget::closeEvent(ev);
}

void frmGraficaXYPuntos::LoadFullData()
{
    // Kinds outside 1 to 4, the initial 0 included, load nothing.
    if (m_Tipo >= 1 && m_Tipo <= 4)
        cargar(true, m_Tipo, m_datos);
}

void frmGraficaXYPuntos::cmdList_Click()
{
    if (m_Tipo >= 1 && m_Tipo <= 4)
        listar(true, m_Tipo, m_datos, this);
}

// ---- frmGraficasXY --------------------------------------------------------------------------

frmGraficasXY::frmGraficasXY(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmGraficasXY"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kTituloInicial);
    blanco(this);
    MyChart = control(this);
    resize(twipsAPixeles(5700), twipsAPixeles(4545));
}

void frmGraficasXY::resizeEvent(QResizeEvent* ev)
{
    QWidget::resizeEvent(ev);
    MyChart->setGeometry(rect());
}

void frmGraficasXY::closeEvent(QCloseEvent* ev)
{
    GraficosAbiertos::CierraGrafico(this);
    QWidget::closeEvent(ev);
}

// ---- the open charts -------------------------------------------------------------------------

namespace GraficosAbiertos {

namespace {
QList<QPointer<QWidget>>& abiertos()
{
    // Null entries of destroyed windows stay in this list until CierraGrafico sweeps them out or
    // Reiniciar empties it, so readers must test each pointer.
    static QList<QPointer<QWidget>> l;
    return l;
}
}  // namespace

void Reiniciar()
{
    abiertos().clear();
}

bool TraerAlFrente(const QString& titulo)
{
    for (const QPointer<QWidget>& w : abiertos()) {
        if (w && w->windowTitle() == titulo) {
            WindowManager::instancia().mostrarNueva(w);
            return true;
        }
    }
    return false;
}

void Registrar(QWidget* ventana)
{
    // Registering the same window twice leaves one entry, and null is ignored.
    if (ventana && !abiertos().contains(ventana))
        abiertos().append(ventana);
}

void CierraGrafico(QWidget* ventana)
{
    // The loop below reads each entry's caption without a null check, so the entries of destroyed
    // windows must go first.
    abiertos().removeAll(QPointer<QWidget>());
    if (!ventana)
        return;
    const QString titulo = ventana->windowTitle();
    for (qsizetype i = 0; i < abiertos().size(); ++i)
        if (abiertos()[i]->windowTitle() == titulo) {
            // Returning right after the removal limits it to one entry and avoids going on with
            // shifted indexes.
            abiertos().removeAt(i);
            return;
        }
}

int Cantidad()
{
    int n = 0;
    // Counts live windows only, which can be fewer than the list's entries.
    for (const QPointer<QWidget>& w : abiertos())
        n += w ? 1 : 0;
    return n;
}

}  // namespace GraficosAbiertos
