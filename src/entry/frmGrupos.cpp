/*
 * Runs the window where animals are moved between groups by dragging. Three ListaGrupos pass
 * mouse, drag and drop events to frmGrupos, which holds the rules and reloads the lists from the
 * database through GruposAnimales. Each row carries a key under kRolClave; a drag turns the source
 * list's name, that key and the exit date into text that AlSoltar takes apart again. Two fields
 * steer the rest: m_modo tells whether the third list holds members or groups, and m_marcado is
 * the group shown in bold, which is also the one a drop joins.
 */
#include "entry/frmGrupos.h"

#include "core/ui/CajaFecha.h"
#include "entry/GruposAnimales.h"
#include "entry/MenuGrupos.h"

#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "records/CGrupoAnimal.h"

#include <QApplication>
#include <QDrag>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kModulo = QStringLiteral("frmGrupos");
constexpr int kRolClave = Qt::UserRole;
// Set on member rows only. Elsewhere the role is empty and reads back as a null date, which
// datosArrastre writes as an empty field.
constexpr int kRolSalida = Qt::UserRole + 1;

// The pointer is dereferenced unchecked, so a farm connection must exist before the window is
// built: the constructor already queries through it.
db::Connection& conexion() { return *FarmHandles::farmConnection(); }

QIcon icono(const QString& nombre)
{
    return QIcon(AppPaths::shareDir() + QStringLiteral("/res/") + nombre);
}

// Shows the wait cursor for the life of a scope, so early returns and exceptions restore it too.
// Qt stacks override cursors, which lets these scopes nest.
struct Cursor {
    Cursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Cursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// One of the window's three lists: remembers the item pressed, starts a drag
// of it with the left button, and hands drops and right clicks to the window.
class ListaGrupos : public QListWidget {
public:
    // `arrastra` decides whether the list can start drags. The group list passes false and only
    // receives drops, while all three lists accept them.
    ListaGrupos(frmGrupos* ventana, const char* nombre, bool arrastra) : QListWidget(ventana), m_ventana(ventana), m_arrastra(arrastra)
    {
        setObjectName(QLatin1String(nombre));
        setAcceptDrops(true);
        setSelectionMode(QAbstractItemView::SingleSelection);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        QListWidget::mousePressEvent(e);
        m_inicio = e->position().toPoint();
        // Any button but the left one leaves no pressed item, so moving the mouse with it held
        // starts no drag.
        m_arrastrado = e->button() == Qt::LeftButton ? itemAt(m_inicio) : nullptr;
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        // A drag needs a pressed item, the left button still held and enough movement. With a
        // start distance of 10, moving 6 right and 5 down gives 11 and drags; 6 and 3 give 9 and
        // count as an ordinary move.
        if (!m_arrastra || !m_arrastrado || !(e->buttons() & Qt::LeftButton)
            || (e->position().toPoint() - m_inicio).manhattanLength() < QApplication::startDragDistance()) {
            QListWidget::mouseMoveEvent(e);
            return;
        }
        // Members are dragged only while the list shows them.
        if (this == m_ventana->lvwAnimalesOGrupos() && m_ventana->modoTercera() != QLatin1String("A"))
            return;
        QListWidgetItem* item = m_arrastrado;
        // Forgotten before exec(), which runs its own event loop: the drop can reload this very
        // list and delete the item. For the same reason the data and icon are taken beforehand and
        // `item` is not touched afterwards.
        m_arrastrado = nullptr;
        auto* drag = new QDrag(this);
        drag->setMimeData(m_ventana->datosArrastre(this, item));
        drag->setPixmap(item->icon().pixmap(32, 32));
        // Calling exec() directly, not through the view's startDrag(), keeps Qt from removing the
        // row after a move. Rows change only when the lists are reloaded.
        drag->exec(Qt::MoveAction);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        m_arrastrado = nullptr;
        QListWidget::mouseReleaseEvent(e);
        // The menu opens on release; contextMenuEvent below swallows the system's own request, so
        // that one right click does not also reach the parent as a context menu event.
        if (e->button() == Qt::RightButton)
            m_ventana->AlMenu(this, e->position().toPoint());
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        QListWidget::mouseDoubleClickEvent(e);
        if (this == m_ventana->lvwAnimal() && e->button() == Qt::LeftButton)
            m_ventana->lvwAnimal_DblClick();
    }
    void contextMenuEvent(QContextMenuEvent* e) override { e->accept(); }
    void dragEnterEvent(QDragEnterEvent* e) override
    {
        if (e->mimeData()->hasFormat(frmGrupos::kTipoArrastre))
            e->acceptProposedAction();
        else
            e->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* e) override
    {
        // The base class is left out because it would judge the drag by its own model's formats.
        // AlPasar also moves the highlight, so it has to run on every move.
        if (m_ventana->AlPasar(this, e->mimeData(), e->position().toPoint()))
            e->acceptProposedAction();
        else
            e->ignore();
    }
    void dropEvent(QDropEvent* e) override
    {
        if (!e->mimeData()->hasFormat(frmGrupos::kTipoArrastre)) {
            e->ignore();
            return;
        }
        // Accepted before the rules are checked. mouseMoveEvent ignores what exec() returns, so
        // the outcome shows only in the lists and in AlSoltar's messages.
        e->acceptProposedAction();
        m_ventana->AlSoltar(this, e->mimeData(), e->position().toPoint());
    }

private:
    frmGrupos* m_ventana;
    bool m_arrastra;
    QPoint m_inicio;
    QListWidgetItem* m_arrastrado = nullptr;
};

frmGrupos::frmGrupos(QWidget* parent) : QWidget(parent)
{
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Grupos"));
    // Closing destroys the window, so a pointer kept elsewhere is invalid from then on.
    setAttribute(Qt::WA_DeleteOnClose);
    m_lvwGrupo = new ListaGrupos(this, "lvwGrupo", false);
    m_lvwAnimal = new ListaGrupos(this, "lvwAnimal", true);
    m_lvwTercera = new ListaGrupos(this, "lvwAnimalesOGrupos", true);
    m_fecha = new CajaFecha(this);
    m_fecha->setObjectName(QStringLiteral("dtpFecha"));
    m_fecha->setCalendarPopup(true);
    m_presentes = new QRadioButton(QStringLiteral("Presentes"), this);
    m_presentes->setObjectName(QStringLiteral("optPresentes0"));
    m_todos = new QRadioButton(QStringLiteral("Presentes y no presentes"), this);
    m_todos->setObjectName(QStringLiteral("optPresentes1"));
    m_cantidad = new QLabel(this);
    m_cantidad->setObjectName(QStringLiteral("lblCantidadAnimales"));
    m_cantidad2 = new QLabel(this);
    m_cantidad2->setObjectName(QStringLiteral("lblCantidadAnimales2"));
    m_cmdCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    m_cmdCerrar->setObjectName(QStringLiteral("cmdCerrar"));

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Fecha del movimiento"), this));
    arriba->addWidget(m_fecha);
    arriba->addWidget(m_presentes);
    arriba->addWidget(m_todos);
    arriba->addStretch();
    auto* listas = new QGridLayout;
    listas->addWidget(new QLabel(QStringLiteral("Grupos"), this), 0, 0);
    listas->addWidget(new QLabel(QStringLiteral("Animales"), this), 0, 1);
    listas->addWidget(m_lvwGrupo, 1, 0);
    listas->addWidget(m_lvwAnimal, 1, 1);
    listas->addWidget(m_lvwTercera, 1, 2);
    listas->addWidget(m_cantidad, 2, 1);
    listas->addWidget(m_cantidad2, 2, 2);
    auto* abajo = new QHBoxLayout;
    abajo->addStretch();
    abajo->addWidget(m_cmdCerrar);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addLayout(listas);
    todo->addLayout(abajo);

    // Date and option are set before the connections, so that a dateChanged sent here starts no
    // query. CargarAnimales at the end reads both for the first load.
    m_fecha->setDate(Reloj::Hoy());
    m_presentes->setChecked(true);
    // Both queries take the date. Reloading the members also empties the third list when it was
    // showing the groups of one animal.
    connect(m_fecha, &CajaFecha::dateChanged, this, [this] {
        CargarAnimales();
        CargarAnimalesGrupo();
    });
    // clicked, not toggled: a switch toggles both buttons, and with both connected the list would
    // load twice.
    connect(m_presentes, &QRadioButton::clicked, this, [this] { CargarAnimales(); });
    connect(m_todos, &QRadioButton::clicked, this, [this] { CargarAnimales(); });
    connect(m_lvwGrupo, &QListWidget::itemClicked, this, [this] { CargarAnimalesGrupo(); });
    connect(m_cmdCerrar, &QPushButton::clicked, this, &QWidget::close);
    CargarGrupos();
    CargarAnimales();
}

QListWidget* frmGrupos::lvwGrupo() const { return m_lvwGrupo; }
QListWidget* frmGrupos::lvwAnimal() const { return m_lvwAnimal; }
QListWidget* frmGrupos::lvwAnimalesOGrupos() const { return m_lvwTercera; }

QDate frmGrupos::FechaMovimiento() const { return m_fecha->date(); }

// The query comes before clear(), so if it throws the old rows stay. clear() also drops the
// selection, which is not restored here; SeleccionarGrupo does that.
void frmGrupos::CargarGrupos()
{
    AtraparErrores(QStringLiteral("CargarGrupos"), kModulo, [&] {
        const auto grupos = GruposAnimales::Grupos(conexion());
        m_lvwGrupo->clear();
        const QIcon ico = icono(QStringLiteral("Grupo32.png"));
        for (const auto& g : grupos) {
            auto* item = new QListWidgetItem(ico, g.texto, m_lvwGrupo);
            item->setData(kRolClave, GruposAnimales::ClaveGrupo(g.id));
        }
        // The new items start without bold, so the mark is applied again from the stored id.
        marcar(m_marcado);
    });
}

void frmGrupos::CargarAnimales()
{
    Cursor espera;
    AtraparErrores(QStringLiteral("CargarAnimales"), kModulo, [&] {
        const auto animales = GruposAnimales::Animales(conexion(), m_presentes->isChecked(), m_fecha->date());
        m_lvwAnimal->clear();
        const QIcon ico = icono(QStringLiteral("Animal32.png"));
        for (const auto& a : animales) {
            auto* item = new QListWidgetItem(ico, a.texto, m_lvwAnimal);
            item->setData(kRolClave, GruposAnimales::ClaveAnimal(a.id));
        }
        m_cantidad->setText(QStringLiteral("#") + QString::number(animales.size()));
    });
}

// Gives 0 when no group is selected. A current row is not enough: a view can make a row current on
// gaining focus without selecting it.
qint32 frmGrupos::grupoSeleccionado() const
{
    const QListWidgetItem* item = m_lvwGrupo->currentItem();
    if (!item || !item->isSelected())
        return 0;
    return qint32(GruposAnimales::LeerClave(item->data(kRolClave).toString()).numero);
}

// Selects the row without loading its members, since setCurrentRow sends no itemClicked;
// CargarAnimalesGrupo has to follow. An id that no row has leaves the selection as it was.
void frmGrupos::SeleccionarGrupo(qint32 idGrupo)
{
    for (int i = 0; i < m_lvwGrupo->count(); ++i)
        if (GruposAnimales::LeerClave(m_lvwGrupo->item(i)->data(kRolClave).toString()).numero == idGrupo) {
            m_lvwGrupo->setCurrentRow(i);
            return;
        }
}

void frmGrupos::CargarAnimalesGrupo()
{
    Cursor espera;
    // Emptied before the selection is checked, so having no group selected leaves an empty list
    // and not the previous group's members.
    m_lvwTercera->clear();
    const qint32 grupo = grupoSeleccionado();
    if (grupo <= 0)
        return;
    AtraparErrores(QStringLiteral("CargarAnimalesGrupo"), kModulo, [&] {
        const auto miembros = GruposAnimales::Miembros(conexion(), grupo, m_fecha->date());
        const QIcon ico = icono(QStringLiteral("Animal32.png"));
        for (const auto& m : miembros) {
            auto* item = new QListWidgetItem(ico, m.texto, m_lvwTercera);
            // The key holds the animal and the group, because a member dragged out must tell which
            // group it leaves.
            item->setData(kRolClave, GruposAnimales::ClaveMiembro(m.id, m.grupo));
            item->setData(kRolSalida, m.salida);
        }
        m_cantidad2->setText(QStringLiteral("#") + QString::number(miembros.size()));
        // Mark and mode change only once the rows are in; a query that throws leaves both as they
        // were.
        marcar(grupo);
        m_modo = QStringLiteral("A");
    });
}

void frmGrupos::lvwAnimal_DblClick()
{
    const QListWidgetItem* item = m_lvwAnimal->currentItem();
    if (!item)
        return;
    Cursor espera;
    AtraparErrores(QStringLiteral("lvwAnimal_DblClick"), kModulo, [&] {
        // Kept for AlMenu: the rows below carry group keys, from which the animal could not be
        // recovered.
        m_animalTercera = qint32(GruposAnimales::LeerClave(item->data(kRolClave).toString()).numero);
        const auto grupos = GruposAnimales::GruposDelAnimal(conexion(), m_animalTercera);
        m_lvwTercera->clear();
        const QIcon ico = icono(QStringLiteral("Grupo32.png"));
        for (const auto& g : grupos) {
            auto* nuevo = new QListWidgetItem(ico, g.texto, m_lvwTercera);
            nuevo->setData(kRolClave, GruposAnimales::ClaveGrupo(g.id));
        }
        // "G" stops drags from the third list and makes AlSoltar ignore drops on it. The count is
        // cleared because it counts animals.
        m_modo = QStringLiteral("G");
        m_cantidad2->clear();
    });
}

// Stores the group and repaints every row, bold for the match and plain for the others. 0 marks
// none: the `grupo > 0` test keeps a key that reads as 0 from turning bold.
void frmGrupos::marcar(qint32 grupo)
{
    m_marcado = grupo;
    for (int i = 0; i < m_lvwGrupo->count(); ++i) {
        QListWidgetItem* item = m_lvwGrupo->item(i);
        const bool es = grupo > 0 && GruposAnimales::LeerClave(item->data(kRolClave).toString()).numero == grupo;
        QFont f = item->font();
        f.setBold(es);
        item->setFont(f);
    }
}

// Builds list|key|date. A member who left on 2024-03-05 ends in "|2024-03-05"; a row without an
// exit date ends in "|", which still splits into three parts. A key must not contain '|', or
// AlSoltar would count four parts and ignore the drop. QDrag takes ownership of the result.
QMimeData* frmGrupos::datosArrastre(QListWidget* origen, QListWidgetItem* item) const
{
    auto* datos = new QMimeData;
    const QString texto = origen->objectName() + u'|' + item->data(kRolClave).toString() + u'|'
        + item->data(kRolSalida).toDate().toString(Qt::ISODate);
    datos->setData(kTipoArrastre, texto.toUtf8());
    return datos;
}

// Answers only whether the data is of this window's format; whether the move is allowed is decided
// on the drop. Over the empty part of the group list the mark goes to 0.
bool frmGrupos::AlPasar(QListWidget* destino, const QMimeData* datos, const QPoint& punto)
{
    if (!datos->hasFormat(kTipoArrastre))
        return false;
    if (destino == m_lvwGrupo) {
        const QListWidgetItem* item = m_lvwGrupo->itemAt(punto);
        marcar(item ? qint32(GruposAnimales::LeerClave(item->data(kRolClave).toString()).numero) : 0);
    }
    return true;
}

void frmGrupos::AlSoltar(QListWidget* destino, const QMimeData* datos, const QPoint& punto)
{
    const QStringList partes = QString::fromUtf8(datos->data(kTipoArrastre)).split(u'|');
    if (partes.size() != 3)
        return;
    const QString origen = partes[0];
    const auto clave = GruposAnimales::LeerClave(partes[1]);
    const QDate salida = QDate::fromString(partes[2], Qt::ISODate);
    const QDate dia = m_fecha->date();
    // Shared by both drops that join a group. Ingresar returns the text of a refusal, empty when
    // there is none, and sets `avisado` when a failure has already been told.
    auto ingresar = [&](qint32 grupo, const QString& soltar) {
        QString rechazo;
        bool avisado = false;
        // The membership's check and write are told under the drop itself.
        if (!AtraparErrores(soltar, kModulo, [&] {
                rechazo = GruposAnimales::Ingresar(conexion(), clave.numero, grupo, dia, &avisado, soltar, kModulo);
            }))
            return;
        // A failure the central handler has told gets no second box.
        if (avisado)
            return;
        if (!rechazo.isEmpty()) {
            Dialogos::MsgBox(rechazo, Dialogos::vbOKOnly | Dialogos::vbCritical);
            return;
        }
        // The selection comes first because CargarAnimalesGrupo reads its group from it, and then
        // marks that group again once its members are loaded.
        SeleccionarGrupo(grupo);
        marcar(0);
        CargarAnimalesGrupo();
    };
    if (destino == m_lvwGrupo) {
        // Marks the row under the exact drop point. A drop on empty space gives 0 and ends at the
        // next test without a message.
        AlPasar(destino, datos, punto);
        if (m_marcado <= 0)
            return;
        if (origen != m_lvwAnimal->objectName()) {
            Dialogos::MsgBox(QStringLiteral("Operación no permitida"), Dialogos::vbOKOnly);
            return;
        }
        ingresar(m_marcado, QStringLiteral("lvwGrupo_DragDrop"));
    } else if (destino == m_lvwTercera) {
        if (m_modo != QLatin1String("A") || m_marcado <= 0)
            return;
        ingresar(m_marcado, QStringLiteral("lvwAnimalesOGrupos_DragDrop"));
    } else if (destino == m_lvwAnimal) {
        // Only a member row has a group in its key, so an animal dropped back on its own list is
        // refused here.
        if (origen != m_lvwTercera->objectName() || clave.grupo <= 0) {
            Dialogos::MsgBox(QStringLiteral("Operación no permitida"), Dialogos::vbOKOnly);
            return;
        }
        // A valid date means the membership is already closed, so it is not closed a second time.
        if (salida.isValid()) {
            Dialogos::MsgBox(QStringLiteral("Esta acción no puede realizarse ya que el animal salió del grupo el día ")
                                 + salida.toString(QStringLiteral("yyyy-MM-dd")),
                             Dialogos::vbOKOnly);
            return;
        }
        AtraparErrores(QStringLiteral("lvwAnimal_DragDrop"), kModulo, [&] {
            CGrupoAnimal::SacarDeGrupo(conexion(), qint32(clave.numero), qint32(clave.grupo), dia);
        });
        // Runs whatever the outcome of the write, so the list shows what the database holds.
        CargarAnimalesGrupo();
    }
}

void frmGrupos::AlMenu(QListWidget* lista, const QPoint& punto)
{
    const QListWidgetItem* item = lista->itemAt(punto);
    const QPoint global = lista->viewport()->mapToGlobal(punto);
    IMenuGrupos* menu = MenuGrupos::Instalado();
    if (!menu)
        return;
    // The group menu also opens over empty space and gets no element, so this test stands before
    // the one on `item`. The other menus need a row.
    if (lista == m_lvwGrupo) {
        menu->PopupGrupos(QStringLiteral("mnuGruposGrupo"), global, this, std::nullopt);
        return;
    }
    if (!item)
        return;
    lista->setCurrentItem(const_cast<QListWidgetItem*>(item));
    const auto clave = GruposAnimales::LeerClave(item->data(kRolClave).toString());
    if (lista == m_lvwAnimal) {
        // The element holds animal, group and exit date; 0 and a null date stand for no
        // membership.
        menu->PopupGrupos(QStringLiteral("mnuGruposAnimal"), global, this, IMenuGrupos::ElementoMenu{qint32(clave.numero), 0, {}});
    } else if (m_modo == QLatin1String("A")) {
        menu->PopupGrupos(QStringLiteral("mnuGrupoAnimalGrupo"), global, this,
                          IMenuGrupos::ElementoMenu{qint32(clave.numero), qint32(clave.grupo), item->data(kRolSalida).toDate()});
    } else if (m_modo == QLatin1String("G")) {
        // Its items are the groups of one animal: only that animal's record.
        menu->PopupGrupos(QStringLiteral("mnuGruposAnimal"), global, this, IMenuGrupos::ElementoMenu{m_animalTercera, 0, {}});
    }
}
