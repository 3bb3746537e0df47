/*
 * Runs a window that moves animals from the open farm into a destination farm file and can undo
 * those moves. Mostrar builds the window and Form_Load opens the destination, settles interrupted
 * transfers and fills the two trees. A drop reaches eventFilter on a tree's viewport, which finds
 * the node under the cursor and calls Soltar; that hands the animals to m_control, which reports
 * back through Advertir and Progreso. The list is redrawn from m_control's records, and the GUID
 * kept in each row is what DeshacerTransferencia sends back to undo it.
 */
#include "paddocks/frmTransferencia.h"

#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/WindowManager.h"
#include "core/ui/basFuncionesVentanas.h"
#include "paddocks/CPotrero.h"
#include "paddocks/PreguntaNombresDialogo.h"
#include "paddocks/basPotreros.h"
#include "paddocks/frmPopup.h"
#include "paddocks/frmPotreros.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using basTransferenciaAnimal::ControlTransferencia;
using basTransferenciaAnimal::PreguntaNombres;
using basTransferenciaAnimal::RespuestaNombre;

namespace {

const QString kModulo = QStringLiteral("frmTransferencia");
const QString kTitulo = QStringLiteral("Transferencia de animales");
constexpr int kRolClave = Qt::UserRole;
// Set on list rows only; tree nodes carry just the key in kRolClave.
constexpr int kRolGuid = Qt::UserRole + 1;

// A drop or an undo is never run again from its start: animals already
// done would be asked for twice. An error leaves it, after the handler.
template <typename F>
bool unaVez(const QString& procedimiento, F&& paso)
{
    Trampa trampa;
    trampa.unaVez = true;
    return AtraparErrores(procedimiento, kModulo, std::forward<F>(paso), trampa);
}

// For loading steps, whose outcome is dropped: after an error the caller simply carries on with
// its next line.
template <typename F>
void trap(const QString& procedimiento, F&& paso)
{
    AtraparErrores(procedimiento, kModulo, std::forward<F>(paso));
}

// Looks in the program folder first, then in the shared one. A file found in neither gives a null
// icon, which CargarAnimales tests to pick its second choice.
QIcon icono(const QString& archivo)
{
    for (const QString& base : {AppPaths::programFolder(), AppPaths::shareDir()}) {
        const QString ruta = QDir(base).filePath(QStringLiteral("res/") + archivo);
        if (QFile::exists(ruta))
            return QIcon(ruta);
    }
    return {};
}

// Pads to at least three digits: 7 gives "k007" and 1234 gives "k1234". nodoClic and Soltar turn
// the key back into the number with NumeroDeClave, so the two forms must stay in step.
QString clave(qint32 numero)
{
    return QStringLiteral("k%1").arg(numero, 3, 10, QLatin1Char('0'));
}

QTreeWidgetItem* nodo(const QString& texto, qint32 numero, const QIcon& imagen)
{
    auto* n = new QTreeWidgetItem(QStringList{texto});
    n->setData(0, kRolClave, clave(numero));
    n->setIcon(0, imagen);
    return n;
}

// Gives RevisarTransferencias its questions and notices as message boxes; only a Yes counts as
// agreement.
class AvisosDialogo : public basTransferenciaAnimal::AvisosTransferencia {
public:
    bool Preguntar(const QString& texto) override
    {
        return Dialogos::MsgBox(texto, Dialogos::vbYesNo | Dialogos::vbQuestion, kTitulo) == Dialogos::vbYes;
    }
    void Avisar(const QString& texto) override { Dialogos::MsgBox(texto, Dialogos::vbOKOnly | Dialogos::vbExclamation, kTitulo); }
};

}  // namespace

// The control keeps one question object for the window's life; behind it,
// a new one (a new dialog) for every drop.
class frmTransferencia::PreguntaPorSoltada : public PreguntaNombres {
public:
    explicit PreguntaPorSoltada(QWidget* ventana) : m_ventana(ventana) {}
    // The inner object is made at the first name clash, so a drop without clashes builds no
    // dialog. Further clashes in the same drop reach the same object, which lets it remember an
    // answer meant for the later ones.
    RespuestaNombre Preguntar(const QString& texto, const QString& nombre, db::Connection& finca) override
    {
        if (!m_actual)
            m_actual = frmTransferencia::Pregunta() ? frmTransferencia::Pregunta()(m_ventana)
                                                    : std::make_unique<PreguntaNombresDialogo>(m_ventana);
        return m_actual->Preguntar(texto, nombre, finca);
    }
    // False until a question has been asked in the current drop, since there is no inner object
    // before that.
    bool AceptarPosteriores() const override { return m_actual && m_actual->AceptarPosteriores(); }
    // Forgets the inner object and any answer it remembers; the next Preguntar builds another.
    void Descartar() { m_actual.reset(); }

private:
    QWidget* m_ventana;
    std::unique_ptr<PreguntaNombres> m_actual;
};

// Returns a reference so that the factory can be replaced. While it is empty, PreguntaPorSoltada
// uses PreguntaNombresDialogo.
frmTransferencia::FabricaPregunta& frmTransferencia::Pregunta()
{
    static FabricaPregunta f;
    return f;
}

// Replaceable through the returned reference; an empty function makes Advertir silent.
std::function<void()>& frmTransferencia::Pitido()
{
    static std::function<void()> f = [] { QApplication::beep(); };
    return f;
}

// m_control keeps a reference to *m_pregunta, so m_pregunta must stay declared before it in the
// class: members are built in declaration order and destroyed in reverse.
frmTransferencia::frmTransferencia(frmPotreros* espacio, const QString& sArchivoBD, QWidget* parent)
    : QWidget(parent),
      m_pregunta(std::make_unique<PreguntaPorSoltada>(this)),
      m_control(FarmHandles::farmConnection(), *m_pregunta),
      m_espacio(espacio),
      m_sArchivoBD(sArchivoBD)
{
    setObjectName(QString::fromLatin1(kNombre));
    setWindowTitle(kTitulo);
    resize(511, 455);

    m_lblTitulo1 = new QLabel(QStringLiteral("Proceso de transferencia de animales"), this);
    m_lblTitulo1->setObjectName(QStringLiteral("lblTitulo1"));
    m_lblTitulo1->setAlignment(Qt::AlignCenter);
    QFont grande = m_lblTitulo1->font();
    grande.setPointSize(12);
    grande.setBold(true);
    m_lblTitulo1->setFont(grande);

    m_chkGrupoPotrero = new QCheckBox(QStringLiteral("Transferir a grupos"), this);
    m_chkGrupoPotrero->setObjectName(QStringLiteral("chkGrupoPotrero"));
    m_lblPotreros = new QLabel(QStringLiteral("Potreros"), this);
    m_lblPotreros->setObjectName(QStringLiteral("lblPotreros"));
    m_lblGrupos = new QLabel(QStringLiteral("Grupos"), this);
    m_lblGrupos->setObjectName(QStringLiteral("lblGrupos"));
    auto* rotulos = new QStackedWidget(this);
    rotulos->addWidget(m_lblPotreros);
    rotulos->addWidget(m_lblGrupos);
    rotulos->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_tvwGalpones = new QTreeWidget(this);
    m_tvwGalpones->setObjectName(QStringLiteral("tvwGalpones"));
    m_tvwGrupos = new QTreeWidget(this);
    m_tvwGrupos->setObjectName(QStringLiteral("tvwGrupos"));
    setAcceptDrops(true);
    auto* arboles = new QStackedWidget(this);
    for (QTreeWidget* arbol : {m_tvwGalpones, m_tvwGrupos}) {
        arbol->setHeaderHidden(true);
        arbol->setIconSize(QSize(24, 24));
        // Mouse and drag events of an item view arrive at its viewport, not at the view itself, so
        // both the drop setting and the filter go there. arbolDe maps the viewport back to its
        // tree.
        arbol->viewport()->setAcceptDrops(true);
        arbol->viewport()->installEventFilter(this);
        arboles->addWidget(arbol);
    }

    m_lblTotales = new QLabel(this);
    m_lblTotales->setObjectName(QStringLiteral("lblTotales"));
    m_lvwAnimales = new QListWidget(this);
    m_lvwAnimales->setObjectName(QStringLiteral("lvwAnimales"));
    m_lvwAnimales->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lvwAnimales->setIconSize(QSize(24, 24));
    m_lvwAnimales->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_lvwAnimales, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // "Deshacer transferencia" runs from its own trigger (frmPopup).
        frmPopup::Instancia().Popup(QStringLiteral("mnuTransferencia"), m_lvwAnimales->viewport()->mapToGlobal(p));
    });

    m_progreso = new QProgressBar(this);
    m_progreso->setObjectName(QStringLiteral("ProgressBar1"));
    m_progreso->setRange(0, 1);
    m_progreso->setValue(0);
    m_lblTitulo2 = new QLabel(this);
    m_lblTitulo2->setObjectName(QStringLiteral("lblTitulo2"));
    m_lblTitulo2->setFont(grande);
    auto* lblGuia = new QLabel(QStringLiteral("Guía Movilización"), this);
    lblGuia->setObjectName(QStringLiteral("lblGuiaMovilizacion"));
    m_txtGuia = new QLineEdit(this);
    m_txtGuia->setObjectName(QStringLiteral("txtGuiaMovilizacion"));
    lblGuia->setBuddy(m_txtGuia);
    m_cmdCerrar = new QPushButton(QStringLiteral("Finalizar"), this);
    m_cmdCerrar->setObjectName(QStringLiteral("cmdCerrar"));

    auto* rejilla = new QGridLayout;
    rejilla->addWidget(rotulos, 0, 0);
    rejilla->addWidget(m_lblTotales, 0, 1);
    rejilla->addWidget(arboles, 1, 0);
    rejilla->addWidget(m_lvwAnimales, 1, 1);
    rejilla->setColumnStretch(0, 2);
    rejilla->setColumnStretch(1, 3);
    auto* pie = new QHBoxLayout;
    pie->addWidget(m_lblTitulo2, 1);
    pie->addWidget(lblGuia);
    pie->addWidget(m_txtGuia);
    pie->addWidget(m_cmdCerrar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(m_lblTitulo1);
    l->addWidget(m_chkGrupoPotrero);
    l->addLayout(rejilla, 1);
    l->addWidget(m_progreso);
    l->addLayout(pie);

    // Label, tree and list change together here. The clicked signal comes from the user's click,
    // not from setChecked, so code that checks the box by itself does not switch the tree.
    connect(m_chkGrupoPotrero, &QCheckBox::clicked, this, [this, rotulos, arboles] {
        rotulos->setCurrentWidget(m_chkGrupoPotrero->isChecked() ? m_lblGrupos : m_lblPotreros);
        arboles->setCurrentWidget(m_chkGrupoPotrero->isChecked() ? m_tvwGrupos : m_tvwGalpones);
        IntercambiarGrupoPotrero();
    });
    connect(m_cmdCerrar, &QPushButton::clicked, this, [this] { WindowManager::instancia().descargar(this); });

    // Yields repaint only: mid-drop, input reaches the name dialog alone.
    m_control.setCeder([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
}

// Covers a window destroyed without a close event: the workspace's date box would otherwise keep
// its alert. After closeEvent there is nothing left to take off.
frmTransferencia::~frmTransferencia()
{
    if (!m_cerrado)
        MostrarAlertaFecha(false);
}

// Searches the window manager's loaded windows instead of keeping a pointer of its own, which
// could outlive the window.
frmTransferencia* frmTransferencia::Abierta()
{
    for (QWidget* w : WindowManager::instancia().cargadas())
        if (auto* t = qobject_cast<frmTransferencia*>(w))
            return t;
    return nullptr;
}

// Also returns null when the earlier window does not let itself be unloaded; that one then stays
// and no second is made. The new window is shown before Form_Load, which tiles it beside the
// workspace, and is unloaded again if that fails.
frmTransferencia* frmTransferencia::Mostrar(frmPotreros* espacio, const QString& sArchivoBD)
{
    auto& wm = WindowManager::instancia();
    if (frmTransferencia* anterior = Abierta(); anterior && !wm.descargar(anterior))
        return nullptr;
    auto* ventana = new frmTransferencia(espacio, sArchivoBD);
    wm.mostrarNueva(ventana);
    if (!ventana->Form_Load()) {
        wm.descargar(ventana);
        return nullptr;
    }
    return ventana;
}

// True means that the destination is open. The steps after that check trap their own errors, so a
// tree may still be empty when this returns true.
bool frmTransferencia::Form_Load()
{
    m_lblTitulo2->setText(QStringLiteral("Destino: ") + QFileInfo(m_sArchivoBD).completeBaseName());
    if (m_espacio)
        basFunciones::fnMosaicoVentanas(m_espacio, this);
    QString error;
    // Two results are kept apart: abierta tells whether the step ran without an error, and error
    // holds the text AbrirDestino returned. Only destino() decides whether the window can go on.
    const ResultadoPaso abierta = AtraparErrores(QStringLiteral("Form_Load"), kModulo, [&] {
        error = m_control.AbrirDestino(m_sArchivoBD, FarmHandles::farmKey());
    });
    if (!m_control.destino()) {
        // A file that failed to open was told by the central handler; a
        // destination the window refuses, by the window.
        if (abierta)
            Dialogos::MsgBox(error.isEmpty() ? QStringLiteral("No se pudo abrir la finca destino.") : error,
                             Dialogos::vbOKOnly | Dialogos::vbExclamation, kTitulo);
        return false;
    }
    // Transfers a stop left half done are settled before new ones.
    AvisosDialogo avisos;
    // Runs before the trees and the date alert are set up. The lambda opens a farm file by its
    // path with the same key as the destination.
    trap(QStringLiteral("Form_Load"), [&] {
        basTransferenciaAnimal::RevisarTransferencias(
            FarmHandles::farmConnection(), [](const QString& ruta) { return db::Connection::open(ruta, FarmHandles::farmKey()); },
            avisos);
    });
    CargarPotreros();
    CargarGrupos();
    IntercambiarGrupoPotrero();
    MostrarAlertaFecha(true);
    return true;
}

void frmTransferencia::CargarPotreros()
{
    trap(QStringLiteral("CargarPotreros"), [&] {
        basPotreros::AsegurarPotreroTodos(*FarmHandles::farmConnection());
        // Cleared inside the trapped step, so that running the step again would not double the
        // nodes.
        m_tvwGalpones->clear();
        const QIcon imagen = icono(QStringLiteral("Potrero32.png"));
        CPotrero potreros(m_control.destino());
        for (const CPotrero::Nodo& raiz : potreros.ObtenerPotrerosRaiz()) {
            QTreeWidgetItem* n = nodo(raiz.nombre, raiz.id, imagen);
            m_tvwGalpones->addTopLevelItem(n);
            // Two levels: the sub-paddocks of sub-paddocks are not shown.
            for (const CPotrero::Nodo& hijo : potreros.ObtenerSubPotreros(raiz.id))
                n->addChild(nodo(hijo.nombre, hijo.id, imagen));
            // Must follow addTopLevelItem: expanding an item that belongs to no tree has no
            // effect.
            n->setExpanded(true);
        }
    });
}

void frmTransferencia::CargarGrupos()
{
    trap(QStringLiteral("CargarGrupos"), [&] {
        m_tvwGrupos->clear();
        const QIcon imagen = icono(QStringLiteral("Grupo32.png"));
        for (const auto& g : m_control.GruposDestino())
            m_tvwGrupos->addTopLevelItem(nodo(g.descripcion, g.id, imagen));
    });
}

// Rebuilds the list from m_control's group or paddock transfers, which are kept by location. With
// locacion 7 only the animals sent to 7 are listed; with 0 no location is skipped.
void frmTransferencia::CargarAnimales(qint32 locacion, bool grupos)
{
    m_lvwAnimales->clear();
    QIcon imagen = icono(QStringLiteral("AnimalAlto32.png"));
    if (imagen.isNull())
        imagen = icono(QStringLiteral("Animal32.png"));
    for (const auto& [lugar, lista] : grupos ? m_control.Grupos() : m_control.Potreros()) {
        if (locacion != 0 && lugar != locacion)
            continue;
        for (const auto& t : lista) {
            auto* fila = new QListWidgetItem(imagen, t.nombre, m_lvwAnimales);
            // Destination number, then origin number, ten digits each: 12 and 345 give
            // "k00000000120000000345". The fixed width keeps the two halves separable.
            fila->setData(kRolClave, QStringLiteral("k%1%2").arg(t.idDestino, 10, 10, QLatin1Char('0')).arg(t.idOrigen, 10, 10, QLatin1Char('0')));
            // DeshacerTransferencia identifies the transfer by this value alone.
            fila->setData(kRolGuid, t.guid);
        }
    }
}

// The rows belong to a node of the tree just hidden, so the list stays empty until a node of the
// other one is clicked.
void frmTransferencia::IntercambiarGrupoPotrero()
{
    m_lvwAnimales->clear();
}

void frmTransferencia::MostrarAnimalesTransferidos()
{
    m_lblTotales->setText(m_control.TextoTotales());
}

void frmTransferencia::VaciarDiccionarios()
{
    m_control.Vaciar();
}

// Which tree was clicked decides whether the number is read as a group or a paddock, since both
// trees use the same key form. A null node leaves the list as it is.
void frmTransferencia::nodoClic(QTreeWidget* arbol, QTreeWidgetItem* n)
{
    if (!n)
        return;
    arbol->setCurrentItem(n);
    CargarAnimales(ControlTransferencia::NumeroDeClave(n->data(0, kRolClave).toString()), arbol == m_tvwGrupos);
}

// m_espacio is a QPointer and turns null if the workspace is destroyed first, in which case there
// is no date box to change. Turning the alert off sets normal weight and clears the style sheet
// and tooltip.
void frmTransferencia::MostrarAlertaFecha(bool visible)
{
    if (!m_espacio)
        return;
    CajaFecha* fecha = m_espacio->dtFecha();
    QFont f = fecha->font();
    f.setBold(visible);
    fecha->setFont(f);
    // The alert beside the date: the drops take their date from there.
    fecha->setStyleSheet(visible ? QStringLiteral("CajaFecha { border: 2px solid red; }") : QString());
    fecha->setToolTip(visible ? QStringLiteral("Fecha de la transferencia") : QString());
}

// The flag makes the cleanup run once, even if a second close event comes, and tells the
// destructor that the alert is already gone.
void frmTransferencia::closeEvent(QCloseEvent* e)
{
    if (!m_cerrado) {
        m_cerrado = true;
        MostrarAlertaFecha(false);
        m_control.Vaciar();
        m_control.CerrarDestino();
    }
    e->accept();
}

// Null for an object that is neither viewport; eventFilter then leaves the event to QWidget.
QTreeWidget* frmTransferencia::arbolDe(QObject* viewport) const
{
    if (viewport == m_tvwGalpones->viewport())
        return m_tvwGalpones;
    if (viewport == m_tvwGrupos->viewport())
        return m_tvwGrupos;
    return nullptr;
}

// Anything dragged over the window brings it forward; only the trees take drops.
void frmTransferencia::dragEnterEvent(QDragEnterEvent* e)
{
    activateWindow();
    setFocus();
    e->ignore();
}

bool frmTransferencia::eventFilter(QObject* objeto, QEvent* e)
{
    QTreeWidget* arbol = arbolDe(objeto);
    if (!arbol)
        return QWidget::eventFilter(objeto, e);
    switch (e->type()) {
    // The timer waits until the tree has handled the release, which returning false passes on to
    // it, and only then reads the current item. With this window as context, the call is dropped
    // if the window is destroyed first.
    case QEvent::MouseButtonRelease:
        // The tree's selected node, as a click on it; none, nothing.
        QTimer::singleShot(0, this, [this, arbol] { nodoClic(arbol, arbol->currentItem()); });
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Valid for both cases, because QDragEnterEvent derives from QDragMoveEvent.
        auto* d = static_cast<QDragMoveEvent*>(e);
        activateWindow();
        setFocus();
        // Only drags that the workspace recognises as its own can pick a node; for others n stays
        // null and the drag is ignored.
        const bool propio = m_espacio && m_espacio->esArrastrePropio(d->mimeData());
        QTreeWidgetItem* n = propio ? arbol->itemAt(d->position().toPoint()) : nullptr;
        // The old node loses its highlight only when the cursor has left it, so at most one node
        // is marked at a time.
        if (m_resaltado && m_resaltado != n)
            m_resaltado->setBackground(0, {});
        m_resaltado = n;
        if (n) {
            n->setBackground(0, palette().highlight());
            d->setDropAction(Qt::MoveAction);
            d->accept();
        } else if (e->type() == QEvent::DragEnter && propio) {
            d->accept();  // keeps receiving moves; each one decides
        } else {
            d->ignore();
        }
        // Stops the event here, or the tree's own drag handling would run next and could change
        // the answer.
        return true;
    }
    case QEvent::DragLeave:
        if (m_resaltado)
            m_resaltado->setBackground(0, {});
        m_resaltado = nullptr;
        return false;
    case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(e);
        QTreeWidgetItem* n = arbol->itemAt(d->position().toPoint());
        if (m_resaltado)
            m_resaltado->setBackground(0, {});
        m_resaltado = nullptr;
        // A foreign drag, or a drop on the blank area below the nodes, ends here: it is accepted
        // with IgnoreAction, so the source is told that nothing moved.
        if (!m_espacio || !m_espacio->esArrastrePropio(d->mimeData()) || !n) {
            d->setDropAction(Qt::IgnoreAction);
            d->accept();
            return true;
        }
        d->setDropAction(Qt::MoveAction);
        d->accept();
        // The dragged text is the number of animals; text that is no number gives 0, and so an
        // empty transfer.
        Soltar(arbol, n, d->mimeData()->text().toInt());
        return true;
    }
    default:
        return QWidget::eventFilter(objeto, e);
    }
}

// Gathers the animals, runs the transfer once under a wait cursor and refreshes both windows if it
// finished. After an error the refresh and the final message are skipped, but the name question is
// still discarded.
void frmTransferencia::Soltar(QTreeWidget* arbol, QTreeWidgetItem* n, int cantidad)
{
    if (!m_espacio || !n || !m_control.destino())
        return;
    const bool grupos = arbol == m_tvwGrupos;
    const qint32 locacion = ControlTransferencia::NumeroDeClave(n->data(0, kRolClave).toString());
    // Read at each drop, so a date changed in the workspace between two drops applies to the
    // second.
    fechaTransferencia = m_espacio->dtFecha()->date();
    // The animals come from the workspace's drag list; the dropped text
    // only says how many.
    std::vector<basTransferenciaAnimal::AnimalArrastrado> animales;
    // Takes the smaller of the two counts, so the loop stays inside the list: a text of 5 with 3
    // items gives 3.
    const int total = std::min<int>(cantidad, int(m_espacio->m_colItems.size()));
    // A key that LeerClaveAnimal cannot read is left out, so fewer than total animals may be sent.
    for (int i = 0; i < total; ++i)
        if (const auto leida = basPotreros::LeerClaveAnimal(m_espacio->m_colItems.at(i)))
            animales.push_back({leida->idAnimal, leida->entrada});

    bool terminada = false;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Its destructor restores the cursor at the end of the block, even if an exception passes
        // through, and before the closing message appears.
        struct Cursor {
            ~Cursor() { QApplication::restoreOverrideCursor(); }
        } cursor;
        terminada = unaVez(QStringLiteral("Soltar"), [&] {
            m_control.Soltar(animales, grupos ? ControlTransferencia::Destino::Grupo : ControlTransferencia::Destino::Potrero, locacion,
                             fechaTransferencia, m_txtGuia->text(), *this);
        });
    }
    if (terminada) {
        // The workspace is reloaded only if a paddock is selected there, because the reload needs
        // its number.
        if (m_espacio->tvwGalpones()->currentItem())
            m_espacio->CargarAnimales(m_espacio->IDPotreroActual());
        CargarAnimales(locacion, grupos);
        MostrarAnimalesTransferidos();
        Dialogos::MsgBox(QStringLiteral("Transferencia terminada"), Dialogos::vbOKOnly);
    }
    // "Sobreescribir…" lasts one drop.
    m_pregunta->Descartar();
}

void frmTransferencia::DeshacerTransferencia()
{
    // The GUIDs are copied before anything else, since CargarAnimales deletes the rows that hold
    // them.
    QStringList guids;
    for (int i = 0; i < m_lvwAnimales->count(); ++i)
        if (m_lvwAnimales->item(i)->isSelected())
            guids << m_lvwAnimales->item(i)->data(kRolGuid).toString();
    QStringList rechazos;
    if (!guids.isEmpty()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        unaVez(QStringLiteral("DeshacerTransferencia"), [&] { rechazos = m_control.Deshacer(guids); });
        QApplication::restoreOverrideCursor();
    }
    // Runs even with nothing selected. The list then shows the paddock transfers of every
    // location, not the node clicked before.
    CargarAnimales(0, false);
    if (m_espacio)
        m_espacio->CargarAnimales(0);
    // One box for all refusals, one per line. If the undo itself failed, rechazos was never
    // assigned and no box follows.
    if (!rechazos.isEmpty())
        Dialogos::MsgBox(rechazos.join(QStringLiteral("\r\n")), Dialogos::vbOKOnly | Dialogos::vbExclamation, kTitulo);
}

void frmTransferencia::Advertir(const QString& texto, bool pitido)
{
    // Sounds before the box, which waits for the user's answer.
    if (pitido && Pitido())
        Pitido()();
    Dialogos::MsgBox(texto, Dialogos::vbOKOnly | Dialogos::vbExclamation);
}

void frmTransferencia::Progreso(int valor, int maximo)
{
    // A maximum of 0 becomes 1, because QProgressBar shows a range of 0 to 0 as a busy animation
    // instead of an empty bar.
    m_progreso->setRange(0, std::max(maximo, 1));
    m_progreso->setValue(valor);
}
