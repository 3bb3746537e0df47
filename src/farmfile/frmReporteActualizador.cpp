/*
 * Shows the rows of the ReporteActualizador table in a read-only grid. The constructor builds the
 * controls, opens the recordset and, when it holds a row, hands over to ActualizarGrid, which
 * binds it, hides the key column and sets the column widths. Each loading step runs under the
 * error trap, so a failed step goes to the handler and the constructor still finishes. Later size
 * changes go through resizeEvent to Disponer, which works in twips.
 */
#include "frmReporteActualizador.h"

#include "DisposicionReporte.h"

#include "core/AtraparErrores.h"
#include "core/FarmHandles.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoRecordset.h"
#include "core/grid/DataGrid.h"
#include "core/grid/Twips.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

namespace {
const QString kTitulo = QStringLiteral("Reporte de Acciones Realizadas Sobre la Base de Datos en la Actualización");
const QString kModulo = QStringLiteral("frmReporteActualizador");
}  // namespace

frmReporteActualizador::frmReporteActualizador(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmReporteActualizador"));
    setWindowTitle(kTitulo);
    m_lbTitulo = new QLabel(kTitulo, this);
    m_lbTitulo->setObjectName(QStringLiteral("lbTitulo"));
    m_lbTitulo->setGeometry(Twips::toPixels(120), Twips::toPixels(120), Twips::toPixels(9000), Twips::toPixels(300));
    m_grd = new DataGrid(this);
    m_grd->setObjectName(QStringLiteral("grdActualizador"));
    m_grd->setGeometry(Twips::toPixels(120), Twips::toPixels(540), Twips::toPixels(11655), Twips::toPixels(6485));
    m_cmdCerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
    m_cmdCerrar->setObjectName(QStringLiteral("cmdCerrar"));
    m_cmdIngresoDatos = new QPushButton(QStringLiteral("Ingresar &Datos..."), this);
    m_cmdIngresoDatos->setObjectName(QStringLiteral("cmdIngresoDatos"));
    m_cmdDetalles = new QPushButton(QStringLiteral("&Ver Detalle..."), this);
    m_cmdDetalles->setObjectName(QStringLiteral("cmdDetalles"));
    // Each button is at least 1215 twips wide and grows to its size hint, so a wide font does not
    // cut the caption. The sizes must be set before the moves below, because cmdDetalles is placed
    // from the right edge of cmdIngresoDatos.
    for (QPushButton* b : {m_cmdCerrar, m_cmdIngresoDatos, m_cmdDetalles})
        b->resize(qMax(Twips::toPixels(1215), b->sizeHint().width()), Twips::toPixels(375));
    m_cmdIngresoDatos->move(Twips::toPixels(120), 0);
    m_cmdDetalles->move(m_cmdIngresoDatos->geometry().right() + Twips::toPixels(120), 0);
    connect(m_cmdCerrar, &QPushButton::clicked, this, &QWidget::close);
    // Moving to another cell leaves no row selected (once the view has
    // selected the cell it moved to).
    connect(m_grd, &DataGrid::RowColChange, m_grd, [this](int, int) { m_grd->clearSelection(); }, Qt::QueuedConnection);

    // Each step under its own number: a farm without the report table fails
    // at step 2 and the window opens with an empty grid.
    const auto paso = [](int n, const std::function<void()>& f) {
        return AtraparErrores(QStringLiteral("Form_Load"), kModulo, f, n).siguio();
    };
    // A lambda called on the spot: its returns leave the loading alone, and the constructor still
    // disables the two buttons and sets the window size below.
    [&] {
        std::shared_ptr<adodb::Connection> ado;
        if (!paso(1, [&] { ado = FarmHandles::connection(); }) || !ado)
            return;
        if (!paso(2, [&] {
                m_rs = ado->OpenRecordset(QStringLiteral("SELECT NombreTabla, TipoElemento, NombreElemento, "
                                                         "Accion, NumeroRegistros, IDReporteActualizador FROM ReporteActualizador;"));
            }))
            return;
        // With an empty table ActualizarGrid is not called, so the grid gets no data source.
        bool conFilas = false;
        if (paso(3, [&] { conFilas = m_rs && !m_rs->Eof(); }) && conFilas)
            paso(4, [&] { ActualizarGrid(); });
    }();
    m_cmdDetalles->setEnabled(false);
    m_cmdIngresoDatos->setEnabled(false);
    // Comes last because the new size leads to resizeEvent and Disponer, which use the grid and
    // the three buttons through their pointers.
    resize(Twips::toPixels(12000), Twips::toPixels(8000));
}

frmReporteActualizador::~frmReporteActualizador() = default;

// Needs m_rs open; the constructor calls it once a row has been found. When the handler does not
// go on from a failed step the method ends and keeps what the earlier steps set.
void frmReporteActualizador::ActualizarGrid()
{
    const QString nombre = QStringLiteral("ActualizarGrid");
    const auto paso = [&](int n, const std::function<void()>& f) { return AtraparErrores(nombre, kModulo, f, n).siguio(); };
    if (!paso(1, [&] {
            m_grd->setAllowAddNew(false);
            m_grd->setAllowDelete(false);
            m_grd->setAllowUpdate(false);
        })
        || !paso(3, [&] { m_grd->setDataSource(m_rs); }))
        return;
    // Stays null when the lookup of step 5 fails and the handler goes on, hence the test in step
    // 6.
    DataGridColumn* id = nullptr;
    if (!paso(5, [&] { id = &m_grd->Columns().Item(QStringLiteral("IDReporteActualizador")); }))
        return;
    // The key column is hidden first so that the loop passes over it. Widths come from the longest
    // text of each remaining column and from the grid's width as the constructor set it; Disponer
    // does not work them out again.
    paso(6, [&] {
        if (id)
            id->setVisible(false);
        auto c = FarmHandles::connection()->connection();
        QList<int> longitudes;
        QList<int> visibles;
        for (int i = 0; i < m_grd->Columns().Count(); ++i) {
            auto& col = m_grd->Columns()[i];
            if (!col.Visible())
                continue;
            // Entry i of longitudes and anchos belongs to grid column visibles[i]. If column 0
            // were hidden, visibles would start at 1 and anchos[0] would go to column 1.
            visibles << i;
            longitudes << c->scalar(QStringLiteral("SELECT MAX(LENGTH(%1)) FROM ReporteActualizador")
                                        .arg(db::quoteIdentifier(col.DataField())))
                              .toInt();
        }
        const QList<int> anchos = DisposicionReporte::AnchosColumnas(longitudes, Twips::fromPixels(m_grd->width()));
        for (int i = 0; i < visibles.size(); ++i)
            m_grd->Columns()[visibles[i]].setWidth(anchos[i]);
    });
}

void frmReporteActualizador::Disponer(int anchoTwips, int altoTwips)
{
    const auto d = DisposicionReporte::Calcular(anchoTwips, altoTwips);
    m_grd->resize(Twips::toPixels(d.anchoGrid), Twips::toPixels(d.altoGrid));
    m_cmdCerrar->move(Twips::toPixels(d.izquierdaCerrar), Twips::toPixels(d.arribaCerrar));
    // These two buttons get a new top and keep their x, while cmdCerrar takes both coordinates
    // from the layout.
    m_cmdDetalles->move(m_cmdDetalles->x(), Twips::toPixels(d.arribaOtros));
    m_cmdIngresoDatos->move(m_cmdIngresoDatos->x(), Twips::toPixels(d.arribaOtros));
}

void frmReporteActualizador::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // A minimized window keeps the layout of its last size.
    if (isMinimized())
        return;
    Disponer(Twips::fromPixels(width()), Twips::fromPixels(height()));
}
