/*
 * Shows, read-only, the groups one animal has belonged to, with entry and exit dates. Each entry
 * of the combo carries the animal's id as its data, and a change of selection passes that id to
 * AlistaRejillaGrupos, which queries again and rebuilds the grid's columns. Mostrar selects an
 * entry by its text and relies on the same signal to load the rows, so the constructor must have
 * filled the list and made the connection first.
 */
#include "entry/frmGridGrupos.h"

#include "entry/GruposAnimales.h"

#include "core/AtraparErrores.h"
#include "core/FarmHandles.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoRecordset.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "core/grid/DataGrid.h"
#include "core/grid/DataGridColumn.h"
#include "core/grid/basFuncionesGrillaFinca.h"
#include "core/ui/WindowManager.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kModulo = QStringLiteral("frmGridGrupos");
}

frmGridGrupos::frmGridGrupos(QWidget* parent) : QWidget(parent)
{
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Información de Grupos"));
    m_cboAnimal = new QComboBox(this);
    m_cboAnimal->setObjectName(QStringLiteral("cboAnimal"));
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("grdGrupos"));
    m_cmdCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    m_cmdCerrar->setObjectName(QStringLiteral("cmdCerrar"));
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Animal:"), this));
    arriba->addWidget(m_cboAnimal, 1);
    auto* abajo = new QHBoxLayout;
    abajo->addStretch();
    abajo->addWidget(m_cmdCerrar);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addWidget(m_grid, 1);
    todo->addLayout(abajo);
    connect(m_cmdCerrar, &QPushButton::clicked, this, &QWidget::close);

    AtraparErrores(QStringLiteral("Form_Load"), kModulo, [&] { basFunciones::ModificarDisenoGrid(*m_grid); });
    // With no animal chosen yet, -1 goes through the normal path so that the grid already has its
    // columns and captions.
    AlistaRejillaGrupos(-1);
    CargaListaAnimales();
    // Index -1 means no selection and is ignored, leaving the grid as it was.
    connect(m_cboAnimal, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            AlistaRejillaGrupos(m_cboAnimal->itemData(i).toLongLong());
    });
}

void frmGridGrupos::CargaListaAnimales()
{
    AtraparErrores(QStringLiteral("CargaListaAnimales"), kModulo, [&] {
        const auto animales = GruposAnimales::ListaHistoria(*FarmHandles::database()->connection());
        // Qt selects the first item added to an empty combo and signals it; blocked here, so that
        // filling the list never loads an animal nobody chose.
        const QSignalBlocker quieto(m_cboAnimal);
        m_cboAnimal->clear();
        for (const auto& a : animales)
            m_cboAnimal->addItem(a.texto, a.id);
        // Undoes that automatic selection. Were index 0 left current, picking the first animal
        // would be no change and its rows would not load.
        m_cboAnimal->setCurrentIndex(-1);
    });
}

void frmGridGrupos::AlistaRejillaGrupos(qint64 idAnimal)
{
    AtraparErrores(QStringLiteral("AlistaRejillaGrupos"), kModulo, [&] {
        // The description comes from a subquery, so a stay whose group has no ListaGrupo row is
        // still listed, with a null name; an inner join would drop it. The rowid gives stays with
        // equal entry dates a fixed order. The order of the selected fields matters, because the
        // columns below are addressed by position.
        auto rs = FarmHandles::connection()->OpenRecordset(
            QStringLiteral("SELECT Grupos.IDGrupo, Grupos.IDAnimal, Grupos.FechaEntrada, Grupos.FechaSalida, "
                           "(SELECT ListaGrupo.Descripcion FROM ListaGrupo WHERE ListaGrupo.IDGrupo = Grupos.IDGrupo) AS Descripcion "
                           "FROM Grupos WHERE IDAnimal = ? ORDER BY FechaEntrada, Grupos.rowid"),
            {idAnimal});
        DataGrid& g = *m_grid;
        // Old columns go before the new source is set. Removing index 0 until none remain avoids
        // skipping any as the rest shift down.
        g.ClearFields();
        while (g.Columns().Count() > 0)
            g.Columns().Remove(0);
        g.setDataSource(rs);
        g.Columns()[0].setVisible(false);
        g.Columns()[1].setVisible(false);
        // Each columna is a position in the SELECT: 0 and 1 are the hidden ids, 2 FechaEntrada, 3
        // FechaSalida, 4 Descripcion. An empty formato, as for Grupo, means no number format is
        // set.
        const struct {
            int columna;
            const char* titulo;
            const char* formato;
            int ancho;
        } columnas[] = {{2, "Fecha Ingreso", "dd-MM-yyyy", 1500}, {3, "Fecha Salida", "dd-MM-yyyy", 1500}, {4, "Grupo", "", 2000}};
        for (const auto& c : columnas) {
            DataGridColumn& col = g.Columns()[c.columna];
            col.setCaption(QString::fromUtf8(c.titulo));
            if (*c.formato)
                col.setNumberFormat(QString::fromLatin1(c.formato));
            col.setWidth(c.ancho);
        }
        g.setAllowAddNew(false);
        g.setAllowUpdate(false);
        g.setAllowDelete(false);
        g.Refresh();
    });
}

frmGridGrupos* frmGridGrupos::Mostrar(const QString& texto)
{
    auto& wm = WindowManager::instancia();
    auto* w = qobject_cast<frmGridGrupos*>(wm.mostrar(kNombreVentana));
    if (!w)
        return nullptr;
    // The match is exact and the first one wins. Selecting it fires the constructor's handler,
    // which loads the rows; if that index is already current, Qt sends no signal and the rows are
    // not read again. Without a match the previous selection stays.
    for (int i = 0; i < w->m_cboAnimal->count(); ++i)
        if (w->m_cboAnimal->itemText(i) == texto) {
            w->m_cboAnimal->setCurrentIndex(i);
            break;
        }
    return w;
}
