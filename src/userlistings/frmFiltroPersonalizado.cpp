/*
 * Edits the farm's saved filters in a two-column grid backed by an EditorFiltros.
 * AlistarRejillaFiltros rebuilds the whole grid from that editor, and the other methods find a
 * filter through the id stored in the row's name cell, where 0 marks the blank last row. Typing
 * goes through celdaCambiada, the row buttons through EditarCriterios, and the menu and Delete key
 * through EliminarFila. m_cargando separates changes made by a rebuild from those typed by the
 * user. The criteria wizard works on the state returned by estadoListado, so PrepararCriterios has
 * to succeed before it opens.
 */
#include "userlistings/frmFiltroPersonalizado.h"

#include "core/AtraparErrores.h"
#include "core/basFuncionesDatos.h"
#include "core/ui/ImagenesArbol.h"
#include "core/ui/WindowManager.h"
#include "core/ui/basFuncionesVentanas.h"
#include "listings/frmReportes.h"
#include "listings/pipeline/EstadoListado.h"
#include "userlistings/EditorFiltros.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>

#include <cmath>

using namespace Qt::StringLiterals;

namespace personalizado {

namespace {
constexpr int kColNombre = 0;
constexpr int kColBoton = 1;
constexpr int kRolId = Qt::UserRole + 1;
}  // namespace

frmFiltroPersonalizado::frmFiltroPersonalizado(QWidget* parent)
    : QWidget(parent, Qt::Tool), m_editor(std::make_unique<personalizado::EditorFiltros>(basFunciones::ConexionFinca()))
{
    setObjectName(QString::fromLatin1(kNombreVentana));
    setWindowTitle(u"Filtros personalizados"_s);
    // The tab strip frames the grid; both are placed on every resize.
    tabDatos = new QTabBar(this);
    tabDatos->setObjectName(u"tabDatos"_s);
    tabDatos->addTab(u"Filtros pesonalizados"_s);
    tabDatos->setDrawBase(true);
    grdDatos = new QTableWidget(0, 2, this);
    grdDatos->setObjectName(u"grdDatos"_s);
    grdDatos->setHorizontalHeaderLabels({u"Nombre"_s, u"Crear/Editar"_s});
    // Both shown columns 1500 twips, their captions centred.
    grdDatos->setColumnWidth(kColNombre, basFunciones::twipsAPixeles(1500));
    grdDatos->setColumnWidth(kColBoton, basFunciones::twipsAPixeles(1500));
    grdDatos->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grdDatos->verticalHeader()->hide();
    grdDatos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDatos->setContextMenuPolicy(Qt::CustomContextMenu);
    grdDatos->installEventFilter(this);
    picFiltro = new QLabel(this);
    picFiltro->setObjectName(u"picFiltro"_s);
    picFiltro->setPixmap(ImagenesArbol::Imagen(u"Filtro32"_s).pixmap(32, 32));
    picFiltro->adjustSize();
    // 5000 twips wide over the designed 3600 twips of height.
    resize(basFunciones::twipsAPixeles(5000), basFunciones::twipsAPixeles(3600));

    connect(tabDatos, &QTabBar::tabBarClicked, this, [this](int) { AlistarRejillaFiltros(); });
    connect(grdDatos, &QTableWidget::cellChanged, this, &frmFiltroPersonalizado::celdaCambiada);
    connect(grdDatos, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // The point is in viewport coordinates, as rowAt expects. Below the last row rowAt gives
        // -1, and the blank row has id 0; neither gets a menu.
        const int fila = grdDatos->rowAt(p.y());
        if (fila < 0 || idDeFila(fila) == 0)
            return;
        QMenu menu(this);
        QAction* eliminar = menu.addAction(u"Eliminar"_s);
        if (menu.exec(grdDatos->viewport()->mapToGlobal(p)) == eliminar)
            EliminarFila(fila);
    });
    AlistarRejillaFiltros();
}

// The header only forward-declares EditorFiltros. The destructor is defined here, where the type
// is complete, because unique_ptr needs that to delete it.
frmFiltroPersonalizado::~frmFiltroPersonalizado() = default;

void frmFiltroPersonalizado::AlistarRejillaFiltros()
{
    // Putting items into the grid emits cellChanged. Without this flag each rebuild would send
    // every stored name back through Renombrar.
    m_cargando = true;
    const auto filas = m_editor->Filas();
    grdDatos->clearContents();
    // One row more than there are filters: with 3 filters the grid has 4 rows, and i == 3 is the
    // blank one with id 0.
    grdDatos->setRowCount(int(filas.size()) + 1);
    for (int i = 0; i <= int(filas.size()); ++i) {
        const bool nueva = i == int(filas.size());
        auto* nombre = new QTableWidgetItem(nueva ? QString() : filas[i].nombre);
        nombre->setData(kRolId, nueva ? 0 : filas[i].id);
        grdDatos->setItem(i, kColNombre, nombre);
        auto* fijo = new QTableWidgetItem;
        // Leaving out the editable flag keeps the cell behind the button from being typed into.
        fijo->setFlags(Qt::ItemIsEnabled);
        grdDatos->setItem(i, kColBoton, fijo);
        auto* boton = new QPushButton(u"Crear/Editar"_s, grdDatos);
        boton->setObjectName(u"cmdCrearEditar%1"_s.arg(i));
        // The button looks up its own row at the moment of the click instead of relying on a
        // captured row number.
        connect(boton, &QPushButton::clicked, this, [this, boton] {
            for (int f = 0; f < grdDatos->rowCount(); ++f)
                if (grdDatos->cellWidget(f, kColBoton) == boton)
                    EditarCriterios(f);
        });
        grdDatos->setCellWidget(i, kColBoton, boton);
    }
    m_cargando = false;
}

// The grid is rebuilt once its editor has let go of the cell.
void frmFiltroPersonalizado::recargarLuego()
{
    QMetaObject::invokeMethod(this, &frmFiltroPersonalizado::AlistarRejillaFiltros, Qt::QueuedConnection);
}

qint32 frmFiltroPersonalizado::idDeFila(int fila) const
{
    const QTableWidgetItem* it = grdDatos->item(fila, kColNombre);
    // A missing item and the blank row both give 0, which callers treat as "no stored filter".
    return it ? it->data(kRolId).toInt() : 0;
}

void frmFiltroPersonalizado::celdaCambiada(int fila, int columna)
{
    if (m_cargando || columna != kColNombre)
        return;
    const QString nombre = grdDatos->item(fila, kColNombre)->text();
    const qint32 id = idDeFila(fila);
    if (id == 0) {
        // A new row is stored once something is typed in it, as typed.
        if (nombre.isEmpty())
            return;
        // The reload gives the typed row its real id and adds a new blank row below it. Until then
        // the row still carries id 0.
        if (m_editor->Crear(nombre) != 0)
            recargarLuego();
        return;
    }
    // After a successful rename the cell already shows the right text, so no reload is needed.
    if (!m_editor->Renombrar(id, nombre))
        recargarLuego();  // the stored name comes back
}

bool frmFiltroPersonalizado::EditarCriterios(int fila)
{
    qint32 id = idDeFila(fila);
    if (id == 0) {
        // A row not stored yet is stored first.
        const QTableWidgetItem* it = grdDatos->item(fila, kColNombre);
        // Unlike celdaCambiada, this passes even an empty name to Crear; a result of 0 ends the
        // attempt before the wizard opens.
        id = m_editor->Crear(it ? it->text() : QString());
        if (id == 0)
            return false;
        // The reload may move the filter to another row, so from here on only id is used, not
        // fila.
        AlistarRejillaFiltros();
    }
    basListados::EstadoListado& estado = basListados::estadoListado();
    if (!m_editor->PrepararCriterios(estado))
        return false;
    {
        // The inner block destroys the wizard before the flag in the shared state is cleared
        // below.
        basListados::frmReportes asistente(estado, this, true, true, id);
        asistente.exec();
    }
    estado.bGenerandoListado = false;
    return true;
}

bool frmFiltroPersonalizado::EliminarFila(int fila)
{
    const qint32 id = idDeFila(fila);
    // Id 0 is rejected first, so Eliminar is not called for the blank row.
    if (id == 0 || !m_editor->Eliminar(id))
        return false;
    AlistarRejillaFiltros();
    return true;
}

// Nothing is held in a layout, so positions are worked out again from the window's size. For the
// picture, a window 240 pixels high and a label 32 high give a top of (240 - 32) / 2 = 104.
void frmFiltroPersonalizado::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const auto px = [](int twips) { return basFunciones::twipsAPixeles(twips); };
    basFunciones::fnRedimensionarControl(tabDatos, px(120), px(120), px(120), px(620), this);
    basFunciones::fnRedimensionarControl(grdDatos, px(480), px(240), px(240), px(740), this);
    // The picture keeps its size: centred in height, 120 twips from the right.
    picFiltro->move(width() - px(120) - picFiltro->width(),
                    int(std::lround((height() - picFiltro->height()) / 2.0)));
}

bool frmFiltroPersonalizado::eventFilter(QObject* o, QEvent* e)
{
    // With no current cell currentRow is -1 and the key goes on to normal handling. Otherwise the
    // key is consumed even when EliminarFila refuses the row.
    if (o == grdDatos && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete &&
        grdDatos->currentRow() >= 0) {
        EliminarFila(grdDatos->currentRow());
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void mnuDaFiltroPersonalizado_Click(QWidget*)
{
    AtraparErrores(u"mnuDaFiltroPersonalizado_Click"_s, u"frmPrincipal"_s, [] {
        auto& wm = WindowManager::instancia();
        const QString n = QString::fromLatin1(frmFiltroPersonalizado::kNombreVentana);
        // The static flag makes the window's factory register once per program run; later calls go
        // straight to mostrar.
        static bool registrada = false;
        if (!registrada) {
            wm.registrar(n, [] { return new frmFiltroPersonalizado; });
            registrada = true;
        }
        if (QWidget* w = wm.mostrar(n))
            w->raise();
    });
}

}  // namespace personalizado
