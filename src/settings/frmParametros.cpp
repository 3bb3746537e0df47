/*
 * Builds the parameters dialog as a tab bar and a stack of pages joined by index, loads a page
 * when its tab is chosen, and decides what is stored on a tab change, on "Aceptar" and on closing.
 * Text boxes register a leave check in m_alSalir, run by the event filter when focus goes and by
 * validarFoco before a tab change or "Aceptar". During a tab change m_claveActual still names the
 * old page, so it can be checked and saved before the new one loads. Closing goes through
 * Form_Unload, after which m_cerrando and m_descargada keep checks and saves from running again.
 */
#include "settings/PaginaDashboard.h"
#include "settings/frmParametros.h"


#include "settings/frmParametrosComun.h"

#include "core/ui/TeclasDialogo.h"

#include <QContextMenuEvent>

#include <functional>

// A guarded pointer: the window deletes itself on closing, and this turns null then, so abierta()
// never hands out a dead window.
QPointer<frmParametros> frmParametros::s_abierta;

namespace {

// One tab. The position in the table is also the page's index in the stack, so a new tab needs its
// builder at the same place in the constructor's list.
struct Pestana {
    const char* caption;
    // Kept as the tab's data and compared exactly, case included ("DashBoard", "Valoriza"), by the
    // load, save and close code. A key changed here alone matches no branch there, and its page
    // silently stops loading or saving.
    const char* clave;
    const char* tip;
};

const Pestana kPestanas[] = {
    {"Categorías", "Categorias", nullptr},
    {"Valorización", "Valoriza", "Valorización del inventario"},
    {"Suplementación", "Suplementacion", nullptr},
    {"Preventiva", "Preventiva", "Medicina preventiva"},
    {"Otros Indices", "Indice", nullptr},
    {"PUC", "PUC", nullptr},
    {"Contabilidad", "Contabilidad", nullptr},
    {"Inventario", "Inventario", nullptr},
    {"Productividad", "Productividad", nullptr},
    {"Identificaciones", "Identificaciones", nullptr},
    {"Títulos", "Titulos", nullptr},
    {"Puertos", "Puertos", nullptr},
    {"Otros parámetros", "Otros", nullptr},
    {"Ecosistema", "Ecosistema", nullptr},
    {"Inteligencia Artificial", "SistemaAnalisisAutomatico", nullptr},
    {"Búsqueda de Patrones", "SistemaEstocastico", nullptr},
    {"Dashboard", "DashBoard", nullptr},
};

}  // namespace

// ---- Opening, frame, tabs -------------------------------------------------------------

frmParametros::frmParametros(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmParametros"));
    setWindowTitle(QStringLiteral("Parámetros generales"));
    // Closing destroys the window, which clears s_abierta, gives the main window its cursor back
    // and withdraws the identification provider.
    setAttribute(Qt::WA_DeleteOnClose);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tabParam"));
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    m_paginas = new QStackedWidget(this);
    for (const Pestana& p : kPestanas) {
        const int i = m_tabs->addTab(QString::fromUtf8(p.caption));
        m_tabs->setTabData(i, QString::fromLatin1(p.clave));
        if (p.tip)
            m_tabs->setTabToolTip(i, QString::fromUtf8(p.tip));
    }
    // Same order as kPestanas, entry for entry: tabParam_Click shows the page whose index equals
    // the tab's. A braced list is evaluated left to right, so the builders also run in this order.
    const QList<QWidget*> paginas{
        construirCategorias(),
        construirValorizacion(),
        construirSuplementacion(),
        construirPreventiva(),
        construirIndices(),
        construirPuc(),
        construirContabilidad(),
        construirInventario(),
        construirProductividad(),
        construirIdentificaciones(),
        construirTitulos(),
        construirPuertos(),
        construirOtros(),
        construirEcosistema(),
        construirAnalisisAutomatico(),
        construirEstocastico(),
        construirDashboard(),
    };
    for (int i = 0; i < paginas.size(); ++i) {
        // Names count from 1 while indexes count from 0: the "Valorización" page, index 1, is
        // picparam2.
        paginas[i]->setObjectName(QStringLiteral("picparam%1").arg(i + 1));
        m_paginas->addWidget(paginas[i]);
    }
    m_cmdOK = new QPushButton(QStringLiteral("Aceptar"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setAutoDefault(false);
    auto* abajo = new QHBoxLayout;
    abajo->addStretch();
    abajo->addWidget(m_cmdOK);
    auto* v = new QVBoxLayout(this);
    v->addWidget(m_tabs);
    v->addWidget(m_paginas, 1);
    v->addLayout(abajo);
    resize(760, 560);

    // The load sequence: the first page, then what the window holds for its life.
    m_claveActual = QStringLiteral("Categorias");
    // The grids are dereferenced here, so this has to follow the page builders that create them.
    for (DataGrid* g : {m_grdPreventiva[0], m_grdPreventiva[1], m_grdPreventiva[2], m_grdPrefijos, m_grdRazas, m_grdValoriza, m_grdAnnos})
        basFunciones::ModificarDisenoGrid(*g, ModoPantalla::EsTableta());
    m_dtpValorizacion->setDate(Reloj::Hoy());
    m_dtpFechaSincronizacion->setDate(Reloj::Hoy());
    // Each step on its own: the handler's "go on" takes the next one, "leave"
    // ends the sequence where it stands.
    const std::function<void()> pasos[] = {
        [this] { abrirTablasValor(); },
        [this] { (ParametrosValorizacion::PorKiloAlAbrir() ? m_optKilo : m_optEdad)->setChecked(true); },
        [this] { CargarCategorias(); },
        [this] { CargarTiposIdentificacion(); },
        [this] { CargarParametrosAnalisisAutomatico(); },
    };
    // Leaving early ends only the loading: the constructor still connects the signals, and the
    // window opens with what was loaded so far.
    for (const auto& paso : pasos)
        if (!AtraparErrores(QStringLiteral("Form_Load"), kModulo, paso).siguio())
            break;
    // Connected only now because adding the first tab already makes it current and emits
    // currentChanged; the handler would otherwise run before the pages exist.
    connect(m_tabs, &QTabBar::currentChanged, this, &frmParametros::tabParam_Click);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmParametros::cmdOK_Click);

    // While the window is open, a new animal is named with the choices not yet applied.
    QPointer<frmParametros> yo(this);
    // The provider outlives this call, so it holds a guarded pointer instead of `this`; with the
    // window gone it answers an empty choice.
    AdministradorIdentificaciones::setProveedorEleccion([yo] {
        AdministradorIdentificaciones::Eleccion e;
        if (yo) {
            e.principal = yo->m_cboTipo->currentData();
            e.alterna = yo->m_cboAlterna->currentData();
        }
        return e;
    });
}

frmParametros::~frmParametros()
{
    AdministradorIdentificaciones::setProveedorEleccion(nullptr);
}

frmParametros* frmParametros::abierta()
{
    return s_abierta.data();
}

frmParametros* frmParametros::mnuHeParam_Click(QWidget* principal)
{
    // Only a visible window is reused; one that exists but is hidden does not stop a new one from
    // being built.
    if (s_abierta && s_abierta->isVisible()) {
        s_abierta->raise();
        s_abierta->activateWindow();
        return s_abierta;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto* f = new frmParametros(principal);
    QApplication::restoreOverrideCursor();
    // The main window keeps the hourglass while the window is open; the
    // window itself keeps its own pointer.
    if (principal) {
        principal->setCursor(Qt::WaitCursor);
        QPointer<QWidget> p(principal);
        // With `principal` as context the connection ends if the main window dies first.
        connect(f, &QObject::destroyed, principal, [p] {
            if (p)
                p->unsetCursor();
        });
    }
    s_abierta = f;
    // Set before show(), since Qt does not apply a new modality to a window already visible.
    // show() returns at once, so the caller gets the pointer while the window is still open.
    f->setWindowModality(Qt::ApplicationModal);
    f->show();
    f->raise();
    f->activateWindow();
    return f;
}

QString frmParametros::claveSeleccionada() const
{
    return m_tabs->tabData(m_tabs->currentIndex()).toString();
}

// Acts like a click on the tab: unless signals are blocked, a change runs tabParam_Click with its
// leave check, save and load. An unknown key changes nothing.
void frmParametros::seleccionar(const QString& clave)
{
    for (int i = 0; i < m_tabs->count(); ++i)
        if (m_tabs->tabData(i).toString() == clave)
            m_tabs->setCurrentIndex(i);
}

// Null for an unknown key. It neither selects nor loads the page.
QWidget* frmParametros::pagina(const QString& clave) const
{
    for (int i = 0; i < m_tabs->count(); ++i)
        if (m_tabs->tabData(i).toString() == clave)
            return m_paginas->widget(i);
    return nullptr;
}

QLineEdit* frmParametros::caja(QWidget* padre, const QString& nombre, AlSalir alSalir)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(nombre);
    // Without a check the box is a plain line edit: no filter is installed and validarFoco ignores
    // it.
    if (alSalir) {
        m_alSalir.insert(e, std::move(alSalir));
        e->installEventFilter(this);
    }
    return e;
}

// Returning true swallows the event, as for the tree menus and drags; a focus loss is still passed
// on after its check, so the box completes its own handling.
bool frmParametros::eventFilter(QObject* obj, QEvent* event)
{
    // The economy tree's menus come with the right button alone.
    if (obj == m_tvwEconomia && event->type() == QEvent::ContextMenu
        && static_cast<QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Mouse)
        return true;
    // Category drags between the two trees of "Inventario": the tab moves
    // the nodes itself, after the row is saved.
    if (m_tvwActividades && (obj == m_tvwActividades->viewport() || obj == m_tvwCategorias->viewport())) {
        // Drag events arrive at a tree's viewport, not at the tree, so the target tree is found by
        // comparing viewports.
        auto* arbol = obj == m_tvwActividades->viewport() ? m_tvwActividades : m_tvwCategorias;
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* e = static_cast<QDropEvent*>(event);
            const bool nuestro = e->source() == m_tvwActividades || e->source() == m_tvwCategorias;
            if (nuestro) {
                e->setDropAction(Qt::MoveAction);
                e->accept();
            } else {
                e->ignore();
            }
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* e = static_cast<QDropEvent*>(event);
            // Null when the drag comes from another program, which then matches neither tree and
            // moves nothing.
            auto* origen = qobject_cast<QTreeWidget*>(e->source());
            if (origen == m_tvwActividades || origen == m_tvwCategorias)
                soltarCategoria(origen, origen->currentItem(), arbol, arbol->itemAt(e->position().toPoint()));
            // Reporting a move would make the source view delete the dragged rows itself, on top
            // of what soltarCategoria did.
            e->setDropAction(Qt::IgnoreAction);
            e->accept();
            return true;
        }
    }
    // A check may show a message box, which takes the focus again; m_validando keeps that from
    // starting a second check. m_cerrando does the same for the focus lost as the window closes.
    if (event->type() == QEvent::FocusOut && m_alSalir.contains(obj) && !m_validando && !m_cerrando) {
        const auto razon = static_cast<QFocusEvent*>(event)->reason();
        // A box shown over the window, or another program, is no leave.
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) {
            m_validando = true;
            const bool ok = m_alSalir.value(obj)();
            m_validando = false;
            if (!ok) {
                auto* w = static_cast<QWidget*>(obj);
                // The focus change is still under way here, so taking it back waits for the event
                // loop. With the box as context, the call is dropped if the box is destroyed
                // meanwhile.
                QTimer::singleShot(0, w, [w] { w->setFocus(Qt::OtherFocusReason); });
            }
        }
    }
    return QDialog::eventFilter(obj, event);
}

// The leave check of the focused box, run before anything that takes the
// focus from it without a focus change (a tab click, "Aceptar").
bool frmParametros::validarFoco()
{
    // True also when the focus is on a widget without a check, or when a check is already running:
    // nothing then holds the caller back.
    QWidget* w = QApplication::focusWidget();
    if (!w || !m_alSalir.contains(w) || m_validando)
        return true;
    m_validando = true;
    const bool ok = m_alSalir.value(w)();
    m_validando = false;
    if (!ok)
        w->setFocus(Qt::OtherFocusReason);
    return ok;
}

void frmParametros::tabParam_Click(int indice)
{
    const QString nueva = m_tabs->tabData(indice).toString();
    if (nueva == m_claveActual)
        return;
    if (!validarFoco()) {
        // The box keeps the focus, so the page stays.
        QSignalBlocker b(m_tabs);
        // The tab bar has already moved, so it is put back; signals are blocked so that this does
        // not count as another tab change. The page stack has not been touched yet.
        seleccionar(m_claveActual);
        return;
    }
    // Must come before m_claveActual changes. The outcome of the save is not consulted, so the new
    // tab opens either way.
    guardarAlSalirDe(m_claveActual);
    m_claveActual = nueva;
    m_paginas->setCurrentIndex(indice);
    // Key and page are switched before the trap, so a failed load still leaves tab, key and
    // visible page in agreement. Keys without a branch load nothing here: "Categorias" and
    // "Identificaciones", for example, were filled by the constructor and keep what they show.
    AtraparErrores(QStringLiteral("tabParam_Click"), kModulo, [&] {
        if (nueva == QLatin1String("Valoriza")) {
            AlistaValorizacion(hembraSeleccionada());
        } else if (nueva == QLatin1String("Suplementacion")) {
            CargarSuplementacion();
        } else if (nueva == QLatin1String("Preventiva")) {
            AlistarPreventiva();
        } else if (nueva == QLatin1String("Indice")) {
            CargarIndices();
        } else if (nueva == QLatin1String("PUC")) {
            ArmaArbol();
        } else if (nueva == QLatin1String("Inventario")) {
            ArbolesInventario();
        } else if (nueva == QLatin1String("Productividad")) {
            CargarProductividad();
        } else if (nueva == QLatin1String("Titulos")) {
            CargarTitulos();
        } else if (nueva == QLatin1String("Puertos")) {
            CargarParametrosDispositivos();
        } else if (nueva == QLatin1String("Otros")) {
            CargarOtros();
        } else if (nueva == QLatin1String("SistemaEstocastico")) {
            AlistarEstocastico();
        } else if (nueva == QLatin1String("Contabilidad")) {
            AlistarKardex();
        } else if (nueva == QLatin1String("DashBoard")) {
            // Both are needed: a dashboard installed after this window was built has no page in it
            // to prepare.
            if (IPaginaDashboard* d = PaginaDashboard::Instalada(); d && m_paginaDashboard)
                d->Alistar(m_paginaDashboard);
        }
    });
}

void frmParametros::guardarAlSalirDe(const QString& clave)
{
    if (clave == QLatin1String("Suplementacion"))
        GrabarSuplementacion(QStringLiteral("tabParam_BeforeClick"));
    else if (clave == QLatin1String("Productividad"))
        GrabarProductividad();
}

void frmParametros::cmdOK_Click()
{
    if (!validarFoco())
        return;
    const QString clave = claveSeleccionada();
    bool ok = true;
    // A failed supplementation save is this routine's step: the handler's
    // "go on" closes, a leave keeps the page. The productivity and e-mail
    // savers answer their failures in their own traps, and the window
    // closes after them; only a refused value keeps it open.
    if (clave == QLatin1String("Suplementacion")) {
        ok = GrabarSuplementacion(QStringLiteral("cmdOK_Click")).siguio();
    } else if (clave == QLatin1String("Productividad")) {
        // The saver returns false both for a refused value and for a failed write; this flag tells
        // them apart, as only the refusal keeps the window open.
        bool rechazado = false;
        GrabarProductividad(&rechazado);
        ok = !rechazado;
    } else if (clave == QLatin1String("Otros")) {
        GrabarOtros();
    }
    if (ok)
        cerrar();
}

void frmParametros::cerrar()
{
    if (Form_Unload()) {
        // Set before done(), because hiding the window takes the focus from the current box and
        // would run its leave check.
        m_cerrando = true;
        m_descargada = true;
        QDialog::done(QDialog::Accepted);
    }
}

void frmParametros::reject()
{
    // The base reject() would close without Form_Unload, losing the salvage values and a pending
    // table row.
    cerrar();
}

void frmParametros::keyPressEvent(QKeyEvent* e)
{
    if (!TeclasDialogo::BotonesSencillos(*this, e))
        QDialog::keyPressEvent(e);
}

void frmParametros::closeEvent(QCloseEvent* event)
{
    // m_descargada is tested first, so a close event that follows cerrar() is accepted without
    // storing everything twice.
    if (m_descargada || Form_Unload()) {
        m_cerrando = true;
        m_descargada = true;
        event->accept();
        return;
    }
    event->ignore();
}

// What closing stores: on "Valorización" only, the salvage values and a
// pending table row, which can refuse the close.
bool frmParametros::Form_Unload()
{
    bool ok = true;
    AtraparErrores(QStringLiteral("Form_Unload"), kModulo, [&] {
        if (claveSeleccionada() != QLatin1String("Valoriza"))
            return;
        // Stored before the grid row is tried, so the salvage values are written even when the row
        // refuses the close, and again at the next attempt.
        ParametrosValorizacion::GuardarSalvamento(m_txtEdadSalvamento->text(), m_txtValorSalvamento->text());
        // The only step that can keep the window open. An untouched row is not sent to Update().
        if (m_grdValoriza->DataChanged() && !m_grdValoriza->Update())
            ok = false;
    });
    return ok;
}

QWidget* frmParametros::construirDashboard()
{
    // m_paginaDashboard stays null when nothing is installed, and tabParam_Click relies on that to
    // skip the placeholder.
    if (IPaginaDashboard* d = PaginaDashboard::Instalada()) {
        m_paginaDashboard = d->Construir(this);
        return m_paginaDashboard;
    }
    return construirPendiente(QStringLiteral("Indicadores del tablero."), QStringLiteral("Aplicar"));
}

QWidget* frmParametros::construirPendiente(const QString& texto, const QString& boton)
{
    // Made without a parent; the page stack takes ownership when the constructor adds it.
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->addWidget(new QLabel(texto));
    // An empty caption gives a page with the text alone.
    if (!boton.isEmpty()) {
        auto* b = new QPushButton(boton);
        connect(b, &QPushButton::clicked, this, [] { Dialogos::MsgBox(kNoDisponible, Dialogos::vbOKOnly | Dialogos::vbInformation); });
        v->addWidget(b, 0, Qt::AlignLeft);
    }
    v->addStretch();
    return w;
}
