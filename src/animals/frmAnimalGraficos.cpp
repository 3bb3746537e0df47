// The animal window's chart buttons: each guard reads the history lists,
// the chart is built from the farm's rows and shown in a new chart window,
// or the open one with the same caption is brought to the front.
#include "animals/frmAnimal.h"

#include "animals/FichaAnimal.h"
#include "animals/GraficosAnimal.h"
#include "core/AtraparErrores.h"
#include "core/Reloj.h"
#include "core/basFunciones.h"
#include "animals/frmPartoNumero.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/ui/ChartControl.h"
#include "core/ui/SelectorFecha.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmGraficas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>

namespace {

std::shared_ptr<db::Connection> conexionGraficos()
{
    return FarmHandles::farmConnection();
}

void avisar(const QString& texto)
{
    Dialogos::MsgBox(texto, Dialogos::vbExclamation);
}

QString textoDe(QWidget* panel, const char* nombre)
{
    auto* c = panel->findChild<QComboBox*>(QString::fromLatin1(nombre));
    return c ? c->currentText() : QString();
}

// A chart's reading under the central handler, with the procedure and step
// its failure is told under: a retry reads again; going on or leaving draws
// nothing, never an empty chart as if there were no data. True when read.
template <class F>
ResultadoPaso leerGrafico(const char* procedimiento, int paso, F&& leer)
{
    return (AtraparErrores(QString::fromLatin1(procedimiento), QStringLiteral("frmAnimal"), std::forward<F>(leer), paso));
}

// Shows a chart window made for `titulo` and remembers it among the open
// charts.
void mostrarRegistrada(QWidget* ventana, const QString& titulo)
{
    ventana->setWindowTitle(titulo);
    GraficosAbiertos::Registrar(ventana);
    WindowManager::instancia().mostrarNueva(ventana);
}

}  // namespace

void frmAnimal::construirBotonesGraficos(QWidget* panel, QGridLayout* g, int fila)
{
    auto* fila2 = new QHBoxLayout;
    const std::pair<const char*, const char*> botones[] = {
        {"cmdGrafPeso", "Graf. Peso"},         {"cmdCriaGrafPeso", "Graf. Peso"}, {"cmdGrafCondicion", "Graf. C.C."},
        {"cmdGrafLana", "Graf. Lana"},         {"cmdGrafLeche", "Lact. Varias"},       {"cmdGrafPersistencia", "Lact. Pers."},
        {"cmdGrafReproduccion", "Graf. Rep."}};
    const std::array<void (frmAnimal::*)(), 7> acciones = {
        &frmAnimal::cmdGrafPeso_Click, &frmAnimal::cmdCriaGrafPeso_Click, &frmAnimal::cmdGrafCondicion_Click,
        &frmAnimal::cmdGrafLana_Click, &frmAnimal::cmdGrafLeche_Click,    &frmAnimal::cmdGrafPersistencia_Click,
        &frmAnimal::GraficaReproduccion};
    // The offspring's weight chart sits in the frame "Cría", beside its link.
    auto* cria = panel->findChild<QGroupBox*>(QStringLiteral("Frame4"));
    auto* g4 = cria ? qobject_cast<QGridLayout*>(cria->layout()) : nullptr;
    for (size_t i = 0; i < acciones.size(); ++i) {
        const bool deCria = g4 && QLatin1String(botones[i].first) == QLatin1String("cmdCriaGrafPeso");
        auto* b = new QPushButton(QString::fromUtf8(botones[i].second), deCria ? static_cast<QWidget*>(cria) : panel);
        b->setObjectName(QString::fromLatin1(botones[i].first));
        connect(b, &QPushButton::clicked, this, acciones[i]);
        if (deCria)
            g4->addWidget(b, g4->rowCount() - 1, 2);
        else
            fila2->addWidget(b);
    }
    fila2->addStretch();
    g->addLayout(fila2, fila, 0, 1, 6);
}

int frmAnimal::partoActual() const
{
    const QString clave = m_tabs->tabData(m_tabs->currentIndex()).toString();
    return clave.startsWith(QLatin1String("Parto")) ? clave.mid(5).toInt() : 0;
}

void frmAnimal::cmdGrafPeso_Click()
{
    if (textoDe(m_panelParto, "cboPeso") == QLatin1String("No hay pesajes registrados para esta hembra")) {
        avisar(QStringLiteral("Es imposible generar el gráfico ya que no hay pesajes registrados en este parto"));
        return;
    }
    GraficaPesaje(m_cboIdentifica->currentData().toLongLong(), m_cboIdentifica->currentText());
}

void frmAnimal::cmdCriaGrafPeso_Click()
{
    auto* crias = m_panelParto->findChild<QComboBox*>(QStringLiteral("cboCriaParto"));
    if (textoDe(m_panelParto, "cboCriaPeso") == QLatin1String("No hay pesajes registrados para la cria") || !crias
        || basFunciones::Trim(crias->currentText()).isEmpty()) {
        avisar(QStringLiteral("Es imposible generar el gráfico ya que no hay pesajes registrados en este parto"));
        return;
    }
    GraficaPesaje(crias->currentData().toLongLong(), crias->currentText());
}

void frmAnimal::GraficaPesaje(qint64 idAnimal, const QString& nombre)
{
    const QString titulo = QStringLiteral("Pesajes - Animal ") + nombre;
    if (GraficosAbiertos::TraerAlFrente(titulo))
        return;
    // The window is made once its data is known: a refused chart leaves none.
    ContenidoGrafico g;
    const GraficosAnimal::Resultado r = GraficosAnimal::Pesaje(*conexionGraficos(), idAnimal, nombre, g);
    if (r.interrumpido)
        return;
    if (!r.dibujado) {
        Dialogos::MsgBox(r.mensaje);
        return;
    }
    auto* w = new frmGraficas;
    w->MyChart->Content() = std::move(g);
    w->m_Tipo = 2;
    w->m_EstiloGrafico = 0;
    mostrarRegistrada(w, r.titulo);
}

namespace {

void barras(frmAnimal* a, QComboBox* ident, bool lana)
{
    Q_UNUSED(a);
    const QString titulo =
        (lana ? QStringLiteral("Lana - Animal ") : QStringLiteral("Condición Corporal - Animal ")) + ident->currentText();
    if (GraficosAbiertos::TraerAlFrente(titulo))
        return;
    ContenidoGrafico g;
    const GraficosAnimal::Resultado r =
        GraficosAnimal::Barras(*conexionGraficos(), ident->currentData().toLongLong(), ident->currentText(), lana, g);
    if (r.interrumpido)
        return;
    if (!r.dibujado) {
        Dialogos::MsgBox(r.mensaje);
        return;
    }
    auto* w = new frmGraficas;
    w->MyChart->Content() = std::move(g);
    w->m_Tipo = lana ? 5 : 3;
    w->m_EstiloGrafico = 1;
    mostrarRegistrada(w, r.titulo);
}

}  // namespace

void frmAnimal::cmdGrafCondicion_Click()
{
    if (textoDe(m_panelParto, "cboCondicion") == QLatin1String("No hay mediciones registradas para esta hembra")) {
        avisar(QStringLiteral("Es imposible generar el gráfico ya que no hay mediciones registradas en este parto"));
        return;
    }
    barras(this, m_cboIdentifica, false);
}

void frmAnimal::cmdGrafLana_Click()
{
    if (textoDe(m_panelParto, "cboLana") == QLatin1String("No hay mediciones registradas para esta hembra")) {
        avisar(QStringLiteral("Es imposible generar el gráfico ya que no hay datos de lana registrados en este parto"));
        return;
    }
    barras(this, m_cboIdentifica, true);
}

void frmAnimal::cmdGrafPersistencia_Click()
{
    if (textoDe(m_panelParto, "cboLeche") == QLatin1String("No hay controles registrados para este parto")) {
        avisar(QStringLiteral("Es imposible generar el gráfico ya que no hay controles registrados en este parto"));
        return;
    }
    const int parto = partoActual();
    ContenidoGrafico g;
    // The calvings' dates are read before the open chart, the recordings after it.
    const GraficosAnimal::Resultado r = GraficosAnimal::Persistencia(
        *conexionGraficos(), m_cboIdentifica->currentData().toLongLong(), m_cboIdentifica->currentText(), parto, g,
        [](const QString& titulo) { return GraficosAbiertos::TraerAlFrente(titulo); });
    if (r.alFrente || r.interrumpido)
        return;
    if (!r.dibujado && r.mensaje.startsWith(QLatin1String("Imposible"))) {
        avisar(r.mensaje);
        return;
    }
    if (!r.dibujado) {
        Dialogos::MsgBox(r.mensaje);
        return;
    }
    auto* w = new frmGraficas;
    w->MyChart->Content() = std::move(g);
    w->m_Tipo = 0;
    w->m_EstiloGrafico = 1;
    mostrarRegistrada(w, r.titulo);
}

void frmAnimal::cmdGrafLeche_Click()
{
    frmPartoNumero d(this);
    d.lIDAnimal = m_cboIdentifica->currentData().toLongLong();
    d.CargarDatos();
    d.exec();
    if (!d.bAceptar)
        return;
    // One window per accepted choice, never among the open charts.
    ContenidoGrafico g;
    bool alguno = false;
    // A calving whose recordings cannot be read goes to the central handler:
    // going on or leaving ends that calving's drawing and the next ticked
    // one is drawn; its series is not shown empty as if it had no recordings.
    for (qint64 parto : d.PartosSeleccionados()) {
        QString mensaje;
        FinPaso fin = FinPaso::Hecho;
        const bool dibujado = GraficosAnimal::LecheVarias(*conexionGraficos(), d.lIDAnimal, int(parto), g, &mensaje, &fin);
        if (fin != FinPaso::Hecho)
            continue;
        if (dibujado)
            alguno = true;
        else
            avisar(mensaje);
    }
    // The window opens even when no calving could be drawn; it then keeps
    // its default caption and carries no title.
    auto* w = new frmGraficasXY;
    if (alguno) {
        const QString titulo = QStringLiteral("Control Lechero - Animal ") + m_cboIdentifica->currentText();
        g.titulos = {titulo};
        w->setWindowTitle(titulo);
    }
    w->MyChart->Content() = std::move(g);
    WindowManager::instancia().mostrarNueva(w);
}

void frmAnimal::GraficaLecheParto(int parto)
{
    const QString titulo = QStringLiteral("Control Lechero - Oveja ") + m_cboIdentifica->currentText()
                           + QStringLiteral(" - Parto ") + QString::number(parto);
    if (GraficosAbiertos::TraerAlFrente(titulo))
        return;
    const qint64 id = m_cboIdentifica->currentData().toLongLong();
    ContenidoGrafico g;
    QString mensaje;
    FinPaso fin = FinPaso::Hecho;
    const bool dibujado = GraficosAnimal::LecheVarias(*conexionGraficos(), id, parto, g, &mensaje, &fin);
    if (fin != FinPaso::Hecho)
        return;
    // An undated calving draws nothing: it says so and opens no window.
    if (!dibujado) {
        avisar(mensaje);
        return;
    }
    g.titulos = {titulo};
    auto* w = new frmGraficasXY;
    w->MyChart->Content() = std::move(g);
    mostrarRegistrada(w, titulo);
}

void frmAnimal::cmdGrafSalud_Click()
{
    const QString titulo = QStringLiteral("Eventos de Salud - Oveja ") + m_cboIdentifica->currentText();
    if (GraficosAbiertos::TraerAlFrente(titulo))
        return;
    ContenidoGrafico g;
    bool dibujado = false;
    if (!leerGrafico("GraficaEventoSalud", 0, [&] {
            dibujado = GraficosAnimal::Salud(*conexionGraficos(), m_cboIdentifica->currentData().toLongLong(),
                                             m_dtpNacimiento->Value().toDate(), g);
        })
        || !dibujado)
        return;
    g.titulos = {titulo};
    auto* w = new frmGraficaXYPuntos;
    w->MyChart->Content() = std::move(g);
    mostrarRegistrada(w, titulo);
}

void frmAnimal::GraficaReproduccion()
{
    const qint64 id = m_cboIdentifica->currentData().toLongLong();
    const int parto = partoActual();
    const QDate nacimiento = m_dtpNacimiento->Value().toDate();
    const auto c = conexionGraficos();
    if (!c)
        return;
    // The expected calving is the text the calving tab shows: nothing is
    // read for it. A text that is no date is a conversion the handler
    // passes over, and the chart has no conception point.
    QDate esperada;
    if (!leerGrafico("GraficaReproduccion", 12, [&] {
            auto* caja = m_panelParto->findChild<QLineEdit*>(QStringLiteral("txtFechaEsperada"));
            const QDate d = FichaAnimal::FechaDeTexto(caja ? caja->text() : QString());
            if (!d.isValid())
                throw db::Error(ControlErrores::Err::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
            esperada = d;
        }).siguio())
        return;
    ContenidoGrafico g;
    // The calving's date is checked before the open chart, the events after it.
    const GraficosAnimal::Resultado r = GraficosAnimal::Reproduccion(
        *c, id, m_cboIdentifica->currentText(), parto, nacimiento, esperada, Reloj::Hoy(), g,
        [](const QString& titulo) { return GraficosAbiertos::TraerAlFrente(titulo); });
    if (!r.dibujado) {
        if (!r.mensaje.isEmpty())
            avisar(r.mensaje);
        return;
    }
    auto* w = new frmGraficaXYPuntos;
    w->MyChart->Content() = std::move(g);
    mostrarRegistrada(w, r.titulo);
}
