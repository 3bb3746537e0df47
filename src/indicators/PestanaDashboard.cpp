/*
 * Builds the tab where one indicator's chart is edited and connects its controls to basDashboard,
 * which loads and saves. The tab starts with empty lists, so Alistar has to run before it can be
 * used. Choosing an indicator loads its chart and sets m_idConfiguracion, the key that decides
 * which bands the grid opens; applying saves the controls and takes the key from the result.
 * Whenever that key changes, the grid must be set up again. The choice of active indicators runs
 * in a window of its own while the parameters window is hidden.
 */
#include "indicators/PestanaDashboard.h"

#include "indicators/CColorRango.h"
#include "indicators/basDashboard.h"
#include "indicators/frmSeleccionGenerica.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/db/AdoRecordset.h"
#include "core/grid/DataGrid.h"
#include "core/grid/DataGridColumns.h"
#include "core/grid/GridValueItems.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kModulo = u"frmParametros"_s;
// The tab's own routines trap under the module that drives it.
const QString kModuloDashboard = u"basDashboard"_s;
// The module's traps tell the handler step 1.
constexpr int kPasoDashboard = 1;

// Puts a blank entry with the id 0 first, so index 0 means nothing chosen; the other methods rely
// on both when they reset a list or test for an id above 0. Signals are blocked so that listeners
// do not see the list half filled.
void llenar(QComboBox* combo, const std::vector<basDashboard::Elemento>& elementos)
{
    QSignalBlocker b(combo);
    combo->clear();
    combo->addItem(QString(), 0);
    for (const auto& e : elementos)
        combo->addItem(e.texto, e.id);
    combo->setCurrentIndex(0);
}

class Instalacion : public IPaginaDashboard {
public:
    // The tab is made without a parent; the window is passed just to be remembered, hidden and
    // shown again.
    QWidget* Construir(QWidget* ventana) override { return new PestanaDashboard(ventana); }
    void Alistar(QWidget* pagina) override
    {
        // A page of another class casts to null and is left alone.
        if (auto* p = qobject_cast<PestanaDashboard*>(pagina))
            p->Alistar();
    }
};

}  // namespace

IPaginaDashboard& PestanaDashboard::Instalable()
{
    // One shared instance that lives until the program ends, so the returned reference can be
    // kept.
    static Instalacion i;
    return i;
}

PestanaDashboard::PestanaDashboard(QWidget* ventana) : QWidget(nullptr), m_ventana(ventana)
{
    auto* titulo = new QLabel(u"Configure los gráficos del dashboard con datos adecuados para su finca"_s, this);
    m_cboIndicador = new QComboBox(this);
    m_cboIndicador->setObjectName(u"cboIndicador"_s);
    m_cboTema = new QComboBox(this);
    m_cboTema->setObjectName(u"cboTema"_s);
    const auto caja = [this](const char* nombre) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nombre));
        return e;
    };
    m_txtLimiteInferior = caja("txtLimiteInferior");
    m_txtLimiteSuperior = caja("txtLimiteSuperior");
    m_txtSufijoNumero = caja("txtSufijoNumero");
    const auto marca = [this](const QString& texto, const char* nombre) {
        auto* c = new QCheckBox(texto, this);
        c->setObjectName(QLatin1String(nombre));
        return c;
    };
    m_chkMostrarValor = marca(u"Mostrar valor"_s, "chkMostrarValor");
    m_chkMostrarToolTip = marca(u"Mostrar Tool Tip"_s, "chkMostrarToolTip");
    m_chkActivo = marca(u"Activo"_s, "chkActivo");
    auto* rangos = new QGroupBox(u"Rangos"_s, this);
    m_grdRangos = new DataGrid(rangos);
    m_grdRangos->setObjectName(u"grdRangos"_s);
    auto* vr = new QVBoxLayout(rangos);
    vr->addWidget(m_grdRangos);
    auto* aplicar = new QPushButton(u"Aplicar"_s, this);
    aplicar->setObjectName(u"cmdAplicarDashboard"_s);
    // Inside a dialog a push button is auto-default, and Enter in one of the text boxes could
    // press it; this keeps Enter from saving the chart.
    aplicar->setAutoDefault(false);
    auto* activos = new QPushButton(u"Indicadores activos"_s, this);
    activos->setObjectName(u"cmdActivarIndicadores"_s);
    activos->setAutoDefault(false);

    // The band grid takes the width the lists do not need.
    for (QComboBox* c : {m_cboIndicador, m_cboTema}) {
        // The width follows the 22 characters set below and not the longest entry, so a long
        // indicator name does not squeeze the grid.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(22);
    }
    m_grdRangos->setMinimumWidth(400);
    auto* f = new QFormLayout;
    f->addRow(u"Indicador"_s, m_cboIndicador);
    f->addRow(u"Tema"_s, m_cboTema);
    f->addRow(u"Límite inferior"_s, m_txtLimiteInferior);
    f->addRow(u"Límite superior"_s, m_txtLimiteSuperior);
    f->addRow(u"Sufijo para números"_s, m_txtSufijoNumero);
    auto* marcas = new QHBoxLayout;
    marcas->addWidget(m_chkMostrarValor);
    marcas->addWidget(m_chkMostrarToolTip);
    marcas->addWidget(m_chkActivo);
    marcas->addStretch();
    auto* botones = new QHBoxLayout;
    botones->addWidget(aplicar);
    botones->addWidget(activos);
    botones->addStretch();
    auto* g = new QGridLayout(this);
    g->addWidget(titulo, 0, 0, 1, 2);
    g->addLayout(f, 1, 0);
    // The bands span the three rows beside the form, the marks and the buttons; spare height goes
    // to the empty row 4.
    g->addWidget(rangos, 1, 1, 3, 1);
    g->addLayout(marcas, 2, 0);
    g->addLayout(botones, 3, 0);
    g->setColumnStretch(1, 1);
    g->setRowStretch(4, 1);

    // This signal comes from the user's choice and not from setCurrentIndex, so filling or
    // resetting the list in code loads nothing. It also comes when the same entry is picked again,
    // which reloads the chart over unsaved changes.
    connect(m_cboIndicador, &QComboBox::activated, this, [this] { cboIndicador_Click(); });
    connect(aplicar, &QPushButton::clicked, this, [this] { cmdAplicarDashboard_Click(); });
    connect(activos, &QPushButton::clicked, this, [this] { cmdActivarIndicadores_Click(); });
}

void PestanaDashboard::Alistar()
{
    AtraparErrores(u"AlistarDashBoard"_s, kModulo, [&] {
        AtraparErrores(u"CargarDatos"_s, kModuloDashboard, [&] {
            // Each list is the general list filler's: a failed read is told
            // under its name and leaves that list with its blank entry.
            std::vector<basDashboard::Elemento> indicadores, temas;
            AtraparErrores(u"CargarComboGral"_s, u"basFunciones"_s, [&] { indicadores = basDashboard::Indicadores(); });
            llenar(m_cboIndicador, indicadores);
            AtraparErrores(u"CargarComboGral"_s, u"basFunciones"_s, [&] { temas = basDashboard::Temas(); });
            llenar(m_cboTema, temas);
            m_grdRangos->ClearFields();
            // Set to 0 before the grid is set up, because the grid opens the bands of whatever key
            // stands here.
            m_idConfiguracion = 0;
            AlistarGridRangos();
        }, kPasoDashboard);
    });
}

// Gives the grid's work a trap under its own routine name, whichever method asked for it.
void PestanaDashboard::AlistarGridRangos()
{
    AtraparErrores(u"AlistarGridRangos"_s, kModuloDashboard, [&] { AlistarGridRangosEnTrampa(); }, kPasoDashboard);
}

void PestanaDashboard::AlistarGridRangosEnTrampa()
{
    // There may be no record set; the row owner is then not asked for and the grid gets null for
    // both.
    const auto rs = CColorRango::AbrirRangos(m_idConfiguracion);
    m_grdRangos->setDataSource(rs, rs ? rs->rows().owner() : nullptr);
    m_grdRangos->setAllowAddNew(true);
    m_grdRangos->setAllowDelete(true);
    DataGridColumns& cols = m_grdRangos->Columns();
    // IDColor, MinValor, MaxValor, Orden, then Modificado, the chart and the key hidden.
    static const std::pair<const char*, int> kCols[] = {{"Color", 1500}, {"Valor Min.", 1500}, {"Valor Máx.", 1500},
                                                        {"Orden", 1000},  {"Modificado", 0},   {"IDConfiguracionChart", 0},
                                                        {"IDColorRango", 0}};
    // The 7 is the length of the table above and must change with it. A width of 0 marks a hidden
    // column, and a record set with fewer columns ends the loop early.
    for (int i = 0; i < cols.Count() && i < 7; ++i) {
        cols[i].setCaption(QString::fromUtf8(kCols[i].first));
        cols[i].setVisible(kCols[i].second > 0);
        if (kCols[i].second > 0)
            cols[i].setWidth(kCols[i].second);
    }
    if (cols.Count() > 0) {
        GridValueItems& colores = cols[0].ValueItems();
        // This runs again for each indicator chosen and each save, so without clearing the colours
        // would pile up in the list.
        colores.Clear();
        // The cell holds the colour's id, and translation makes the grid show the text added for
        // that id below.
        colores.setTranslate(true);
        colores.setPresentation(dbgSortedComboBox);
        // The grid's column filler's read: told under its name.
        AtraparErrores(u"CargarComboColumnaGrilla"_s, u"basFunciones"_s, [&] {
            for (const auto& c : basDashboard::Colores())
                colores.Add(c.id, c.texto);
        });
    }
}

void PestanaDashboard::cboIndicador_Click()
{
    AtraparErrores(u"cboIndicador_Change"_s, kModuloDashboard, [&] {
        // Everything is emptied before loading, so an indicator without a stored chart shows
        // blanks and not the previous indicator's settings.
        m_txtLimiteInferior->clear();
        m_txtLimiteSuperior->clear();
        m_txtSufijoNumero->clear();
        m_cboTema->setCurrentIndex(0);
        m_chkMostrarValor->setChecked(false);
        m_chkMostrarToolTip->setChecked(false);
        m_chkActivo->setChecked(false);
        const qint64 id = m_cboIndicador->currentData().toLongLong();
        // Cargar also writes the chart's key through the pointer. A key above 0 means there is a
        // chart to show; otherwise the controls stay as cleared.
        const basDashboard::Configuracion c = basDashboard::Cargar(id, &m_idConfiguracion);
        if (m_idConfiguracion > 0) {
            m_txtLimiteInferior->setText(c.limiteInferior);
            m_txtLimiteSuperior->setText(c.limiteSuperior);
            m_txtSufijoNumero->setText(c.sufijo);
            // The theme by its name; one no longer listed leaves the blank entry.
            const int tema = c.tema.isEmpty() ? 0 : m_cboTema->findText(c.tema, Qt::MatchFixedString);
            m_cboTema->setCurrentIndex(tema < 0 ? 0 : tema);
            m_chkMostrarValor->setChecked(c.mostrarValor);
            m_chkMostrarToolTip->setChecked(c.mostrarToolTip);
            m_chkActivo->setChecked(c.activo);
        }
        // Outside the test on purpose of the key: with no stored chart the grid still has to let
        // go of the previous indicator's bands.
        AlistarGridRangos();
    }, kPasoDashboard);
}

void PestanaDashboard::cmdAplicarDashboard_Click()
{
    // The blank entry carries 0, so with no indicator chosen the button does nothing and says
    // nothing.
    if (m_cboIndicador->currentData().toLongLong() <= 0)
        return;
    // A band still being typed is written before the chart is saved.
    m_grdRangos->Update();
    basDashboard::Configuracion c;
    c.idIndicador = m_cboIndicador->currentData().toLongLong();
    c.indicador = m_cboIndicador->currentText();
    c.limiteInferior = m_txtLimiteInferior->text();
    c.limiteSuperior = m_txtLimiteSuperior->text();
    c.tema = m_cboTema->currentText();
    c.sufijo = m_txtSufijoNumero->text();
    c.mostrarValor = m_chkMostrarValor->isChecked();
    c.mostrarToolTip = m_chkMostrarToolTip->isChecked();
    c.activo = m_chkActivo->isChecked();
    const basDashboard::Resultado r = basDashboard::Guardar(c);
    if (r.ok) {
        // Saving may return another key than the one held, so it is taken over before the grid
        // opens the bands by it.
        m_idConfiguracion = r.idConfiguracion;
        AlistarGridRangos();
        m_cboIndicador->setFocus();
        // Told last, when the grid already shows the saved state. A failed save leaves the key,
        // the grid and the typed values as they were, and speaks up just when it brings a message.
        Dialogos::MsgBox(r.mensaje, Dialogos::vbOKOnly);
    } else if (!r.mensaje.isEmpty()) {
        Dialogos::MsgBox(r.mensaje, Dialogos::vbOKOnly);
    }
}

void PestanaDashboard::cmdActivarIndicadores_Click()
{
    // Shared because the handler for the accepted choice runs after this method has returned; its
    // copy keeps the behaviour alive until then.
    auto comportamiento = std::shared_ptr<ISeleccionGenericaBhvr>(basFactories::CrearSeleccionGenerica(1));
    // The parent is the one above the parameters window and not that window itself, which is
    // hidden while the choice is open.
    auto* d = new frmSeleccionGenerica(m_ventana ? m_ventana->parentWidget() : nullptr);
    m_seleccion = d;
    comportamiento->ConfigurarForm(*d);
    // Turns null if the parameters window is destroyed while the choice is open, and coming back
    // then does nothing.
    QPointer<QWidget> ventana = m_ventana;
    const auto volver = [ventana] {
        if (ventana) {
            ventana->show();
            ventana->raise();
            ventana->activateWindow();
        }
    };
    // Tells an accepted choice from an abandoned one. It is set before the close, so that a
    // cancelar raised by closing does not bring the window back ahead of the result. Both handlers
    // outlive this method, hence the shared pointer.
    auto aceptando = std::make_shared<bool>(false);
    // The choice closes before its result is told, and the parameters
    // window comes back after it.
    connect(d, &frmSeleccionGenerica::aceptar, this,
            [comportamiento, d, volver, aceptando](const std::vector<ElementoSeleccion>& e) {
                *aceptando = true;
                d->close();
                comportamiento->Aceptar(e);
                volver();
            });
    // However else the choice closes, the parameters window comes back.
    connect(d, &frmSeleccionGenerica::cancelar, this, [volver, aceptando] {
        if (!*aceptando)
            volver();
    });
    // Hidden after both handlers are connected, so each way out of the choice already leads back.
    // The show below does not wait: this method returns at once and the handlers do the rest.
    if (m_ventana)
        m_ventana->hide();
    d->show();
    d->raise();
    d->activateWindow();
}
