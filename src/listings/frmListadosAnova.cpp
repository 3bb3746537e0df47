/*
 * Runs a three-step wizard in which m_eleccion holds the state and the widgets only show it. The
 * constructor fills the lists from that object; the save box and the name write back as they
 * change, while list ticks are copied back only when a button handler calls leerMarcas. The
 * handlers for moving and finishing therefore read the ticks first and then let the object decide.
 * AbrirListadoAnova is the way in: it sets up the state behind estadoListado(), asks for the
 * period and, if wanted, a workbook, and holds the wizard open until it closes.
 */
#include "listings/frmListadosAnova.h"

#include "core/basFuncionesArchivos.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/basListados.h"

#include <QApplication>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;
namespace basListados {

using basListados::EntradaMarcada;

namespace {

// Adds one row per entry in the order of the list, so row i always stands for entradas[i]; leer
// depends on that match.
QListWidget* lista(const QString& nombre, const QList<EntradaMarcada>& entradas, QWidget* padre)
{
    auto* l = new QListWidget(padre);
    l->setObjectName(nombre);
    for (const EntradaMarcada& e : entradas) {
        auto* item = new QListWidgetItem(e.nombre, l);
        // The flags are set whole, so the rows can be ticked and selected but their text cannot be
        // edited.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(e.marcada ? Qt::Checked : Qt::Unchecked);
    }
    // Space ticks the current entry, as a click on its box does.
    if (l->count() > 0)
        l->setCurrentRow(0);
    return l;
}

// Copies ticks back by position, not by name. The double bound stops at the shorter side: with 5
// rows and 4 entries only rows 0 to 3 are read, and an empty list changes nothing.
void leer(const QListWidget* l, QList<EntradaMarcada>& entradas)
{
    for (int i = 0; i < l->count() && i < entradas.size(); ++i)
        entradas[i].marcada = l->item(i)->checkState() == Qt::Checked;
}

// Builds a list step and hands the new list back through `l`, a reference to the caller's pointer,
// so the member is set before the page reaches the stack. The page owns the list.
QWidget* pasoLista(const QString& texto, QListWidget*& l, const QString& nombre, const QList<EntradaMarcada>& entradas,
                   QWidget* padre)
{
    auto* p = new QWidget(padre);
    auto* titulo = new QLabel(u"<b>Análisis de varianza (ANOVA)</b>"_s, p);
    auto* explicacion = new QLabel(texto, p);
    explicacion->setWordWrap(true);
    l = lista(nombre, entradas, p);
    auto* v = new QVBoxLayout(p);
    v->addWidget(titulo);
    v->addWidget(explicacion);
    v->addWidget(l, 1);
    return p;
}

}  // namespace

frmListadosAnova::frmListadosAnova(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmListadosAnova"_s);
    setWindowTitle(u"Asistente de listados personalizados"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Must come before the pages are built, since lista takes its rows and ticks from these
    // entries.
    m_eleccion.Cargar();

    picPaso = new QStackedWidget(this);
    picPaso->setObjectName(u"picPaso"_s);
    picPaso->addWidget(pasoLista(u"Para el cálculo de análisis de varianza, determine cual va a ser la variable de "
                                 "agrupamiento, de las disponibles en el siguiente cuadro."_s,
                                 lstColumnasAgrupamiento, u"lstColumnasAgrupamiento"_s, m_eleccion.agrupamiento, picPaso));
    picPaso->addWidget(pasoLista(u"En este paso seleccione la variable respuesta, dentro de las disponibles en el "
                                 "siguiente cuadro"_s,
                                 lstColumnasResultado, u"lstColumnasResultado"_s, m_eleccion.resultado, picPaso));
    auto* paso2 = new QWidget(picPaso);
    auto* etiqueta = new QLabel(u"Nombre :"_s, paso2);
    txtNombre = new QLineEdit(paso2);
    txtNombre->setObjectName(u"txtNombre"_s);
    // Starts disabled to match the unticked save box; the toggled handler below switches both
    // together.
    txtNombre->setEnabled(false);
    etiqueta->setBuddy(txtNombre);
    chkGuardar = new QCheckBox(u"Deseo guardar el informe para usarlo en el futuro"_s, paso2);
    chkGuardar->setObjectName(u"chkGuardar"_s);
    auto* v2 = new QVBoxLayout(paso2);
    v2->addWidget(chkGuardar);
    v2->addWidget(etiqueta);
    v2->addWidget(txtNombre);
    v2->addStretch(1);
    picPaso->addWidget(paso2);
    setTabOrder(chkGuardar, txtNombre);

    cmdCancel = new QPushButton(u"Cancelar"_s, this);
    cmdCancel->setObjectName(u"cmdCancel"_s);
    cmdPrev = new QPushButton(u"< Anterior"_s, this);
    cmdPrev->setObjectName(u"cmdPrev"_s);
    cmdPrev->setEnabled(false);
    cmdNext = new QPushButton(u"Siguiente >"_s, this);
    cmdNext->setObjectName(u"cmdNext"_s);
    cmdTerminar = new QPushButton(u"Terminar"_s, this);
    cmdTerminar->setObjectName(u"cmdTerminar"_s);
    // The default button; a button with the focus takes Enter from it.
    cmdTerminar->setDefault(true);

    auto* botones = new QHBoxLayout;
    botones->addWidget(cmdCancel);
    botones->addStretch(1);
    botones->addWidget(cmdPrev);
    botones->addWidget(cmdNext);
    botones->addWidget(cmdTerminar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(picPaso, 1);
    v->addLayout(botones);
    // 7740 × 6195 twips at 15 twips a pixel.
    setFixedSize(516, 413);
    // A sixth of the main window's width from the screen's left, a fifth of
    // its height from the top.
    if (parent)
        if (QScreen* pantalla = parent->screen())
            move(pantalla->geometry().topLeft() +
                 QPoint(parent->frameGeometry().width() / 6, parent->frameGeometry().height() / 5));

    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdNext, &QPushButton::clicked, this, &frmListadosAnova::cmdNext_Click);
    connect(cmdPrev, &QPushButton::clicked, this, &frmListadosAnova::cmdPrev_Click);
    connect(cmdTerminar, &QPushButton::clicked, this, &frmListadosAnova::cmdTerminar_Click);
    // Unlike the list ticks, the save box and the name go into m_eleccion at once, because whether
    // "Terminar" is enabled is worked out again after each change.
    connect(chkGuardar, &QCheckBox::toggled, this, [this](bool marcado) {
        m_eleccion.guardar = marcado;
        txtNombre->setEnabled(marcado);
        actualizarTerminar();
    });
    connect(txtNombre, &QLineEdit::textChanged, this, [this](const QString& texto) {
        m_eleccion.nombre = texto;
        actualizarTerminar();
    });
    mostrarPaso();
    lstColumnasAgrupamiento->setFocus();
}

// Brings both lists up to date whatever step is showing, so a caller need not know which one the
// user touched.
void frmListadosAnova::leerMarcas()
{
    leer(lstColumnasAgrupamiento, m_eleccion.agrupamiento);
    leer(lstColumnasResultado, m_eleccion.resultado);
}

void frmListadosAnova::mostrarPaso()
{
    // The stack index is the step number, so pages must be added in step order. At step 0 only
    // "Siguiente >" is enabled, at step 1 both buttons are, and at step 2 only "< Anterior".
    picPaso->setCurrentIndex(m_eleccion.paso);
    cmdPrev->setEnabled(m_eleccion.paso > 0);
    cmdNext->setEnabled(m_eleccion.paso < 2);
    // Bringing a step to the front leaves the focus where it was.
}

void frmListadosAnova::actualizarTerminar() { cmdTerminar->setEnabled(m_eleccion.PuedeTerminar()); }

void frmListadosAnova::cmdNext_Click()
{
    // The ticks have to be in m_eleccion before Siguiente runs, or it would judge the old ones.
    // When it returns false the page stays as it is.
    leerMarcas();
    if (m_eleccion.Siguiente())
        mostrarPaso();
}

void frmListadosAnova::cmdPrev_Click()
{
    // Going back keeps the ticks made so far, and nothing can refuse the move.
    leerMarcas();
    m_eleccion.Anterior();
    mostrarPaso();
}

void frmListadosAnova::cmdTerminar_Click()
{
    // Ticking a row does not refresh the button's enabled state, so the choice is read and tested
    // again here before any work starts.
    leerMarcas();
    if (!m_eleccion.PuedeTerminar())
        return;
    // The build runs under the hourglass, here and over the main window; a
    // refused finish gives this window its pointer back and keeps it at its
    // step, the main window waits until the wizard closes.
    setCursor(Qt::WaitCursor);
    if (parentWidget())
        parentWidget()->setCursor(Qt::WaitCursor);
    const bool hecho = basListados::TerminarAsistenteAnova(m_eleccion);
    unsetCursor();
    if (hecho)
        accept();
}

void frmListadosAnova::AbrirListadoAnova(QWidget* padre)
{
    // The hourglass over the main window from the start to the end, the
    // dialogs and the wizard with their own pointer.
    if (padre)
        padre->setCursor(Qt::WaitCursor);
    // Gives the main window its pointer back on every way out, including the early returns below.
    const auto reloj = qScopeGuard([padre] {
        if (padre)
            padre->unsetCursor();
    });
    EstadoListado& e = estadoListado();
    e.iCodigoListado = 69;
    // Cleared before the period dialog because the flag is tested right after it; a value left by
    // an earlier cancelled run would end this one.
    e.bListadoCancelado = false;
    basListados::IVentanasListado* v = basListados::ventanas();
    if (!v)
        return;
    // The Excel box is offered, unticked, for this run only.
    e.bOfrecerExcel = true;
    v->PeriodoProyeccion(e);
    e.bOfrecerExcel = false;
    if (e.bListadoCancelado)
        return;
    // Takes the user's tick and clears the flag in one step, so a cancelled file choice returns
    // with bUsarExcel already false.
    const bool libro = std::exchange(e.bUsarExcel, false);
    if (libro && basFunciones::ElegirLibroDesdePlantilla(QStringLiteral("AbrirListadoAnova")).isEmpty())
        return;
    // Both flags follow the tick while the wizard runs. Locals are destroyed in reverse order, so
    // the wizard goes first, then `fin` clears the flags, and `reloj` restores the pointer last.
    e.bUsarExcel = e.bExportarExcel = libro;
    const auto fin = qScopeGuard([&e] { e.bUsarExcel = e.bExportarExcel = false; });
    frmListadosAnova asistente(padre);
    asistente.exec();
}

}  // namespace basListados
