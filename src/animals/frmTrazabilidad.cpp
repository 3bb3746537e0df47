/*
 * Lists the farms one animal has stayed on and lets the user switch between animals. A choice in
 * the list, by hand or through SeleccionarAnimal, ends in cboAnimal_Click, which refills the grid
 * by the animal's id and then retitles the window. The id travels as the item data of the list
 * entry. The recordset shown is held in m_rs and replaced on each successful query.
 */
#include "animals/frmTrazabilidad.h"

#include "animals/basDialogosAnimal.h"
#include "core/AtraparErrores.h"
#include "core/FarmHandles.h"
#include "core/db/AdoConnection.h"
#include "core/grid/DataGrid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kModulo = QStringLiteral("frmTrazabilidad");
}

frmTrazabilidad::frmTrazabilidad(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmTrazabilidad"));
    setWindowTitle(QStringLiteral("Trazabilidad"));
    m_animal = new QComboBox(this);
    m_animal->setObjectName(QStringLiteral("cboAnimal"));
    m_animal->setEditable(false);
    m_animal->setMinimumContentsLength(24);
    auto* marco = new QGroupBox(this);
    marco->setObjectName(QStringLiteral("Frame1"));
    m_grid = new DataGrid(marco);
    m_grid->setObjectName(QStringLiteral("grdTrazabilidad"));
    m_grid->setAllowAddNew(false);
    m_grid->setAllowDelete(false);
    m_grid->setAllowUpdate(false);
    m_grid->setFrameShape(QFrame::NoFrame);
    auto* enMarco = new QVBoxLayout(marco);
    enMarco->addWidget(m_grid);
    auto* cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    cerrar->setObjectName(QStringLiteral("cmdCerrar"));
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Animal:"), this));
    arriba->addWidget(m_animal);
    arriba->addStretch();
    auto* l = new QVBoxLayout(this);
    l->addLayout(arriba);
    l->addWidget(marco);
    l->addWidget(cerrar, 0, Qt::AlignRight);
    resize(808, 393);
    connect(cerrar, &QPushButton::clicked, this, &QWidget::close);
    // No animal is chosen yet, so -1 stands in for the id; the query still runs and gives the grid
    // its columns and headings.
    AlistaRejillaTrazabilidad(-1);
    CargaAnimales();
    // activated comes only from the user's choice, not from setCurrentIndex, so filling the list
    // or clearing its selection does not query the grid.
    connect(m_animal, &QComboBox::activated, this, &frmTrazabilidad::cboAnimal_Click);
}

void frmTrazabilidad::CargaAnimales()
{
    m_animal->clear();
    AtraparErrores(QStringLiteral("CargaAnimales"), kModulo, [&] {
        for (const auto& [id, texto] : basDialogosAnimal::AnimalesLista())
            m_animal->addItem(texto, id);
    });
    // Qt selects the first entry added to an empty list, so the selection is taken off afterwards.
    // This stands outside the guarded block and also applies when the read failed part way.
    m_animal->setCurrentIndex(-1);
}

bool frmTrazabilidad::SeleccionarAnimal(const QString& texto)
{
    const int i = m_animal->findText(texto, Qt::MatchExactly);
    if (i < 0)
        return false;
    m_animal->setCurrentIndex(i);
    // Called by hand because setCurrentIndex does not emit activated; without it the list would
    // show the new animal over the old rows.
    cboAnimal_Click(i);
    return true;
}

void frmTrazabilidad::cboAnimal_Click(int posicion)
{
    if (posicion < 0)
        return;
    AtraparErrores(QStringLiteral("cboAnimal_Click"), kModulo, [&] {
        AlistaRejillaTrazabilidad(m_animal->itemData(posicion).toLongLong());
        setWindowTitle(QStringLiteral("Trazabilidad animal ") + m_animal->itemText(posicion));
    });
}

void frmTrazabilidad::AlistaRejillaTrazabilidad(qint64 idAnimal)
{
    // Set once the rows are bound and before the columns are formatted, so an error in the
    // formatting does not throw away rows that were read.
    bool leida = false;
    AtraparErrores(QStringLiteral("AlistaRejillaTrazabilidad"), kModulo, [&] {
        const auto ado = FarmHandles::connection();
        if (!ado)
            throw db::makeError(db::err::kInvalidObject);
        m_rs = ado->Execute(basDialogosAnimal::ConsultaTrazabilidad(), {idAnimal});
        m_grid->setDataSource(m_rs);
        leida = true;
        struct Columna {
            const char* titulo;
            int ancho;
            bool fecha;
        };
        // Indexed by the position of the field in the query, so a change in the order of its
        // fields needs the same change here. Entry 0 only holds the place of the hidden first
        // column. Entry 6, for example, gives "Fecha Entrada", width 1500 and the date format, so
        // 5 March 2024 shows as 05-03-2024, aligned right.
        static const Columna columnas[8] = {{"", 0, false},          {"Granja", 1500, false},     {"Base De Datos", 1500, false},
                                            {"Departamento", 1500, false}, {"Municipio", 2000, false}, {"Vereda", 1500, false},
                                            {"Fecha Entrada", 1500, true}, {"Fecha Salida", 1500, true}};
        // Bounded by both counts: with fewer than eight fields the loop stops at the last one, and
        // a ninth would keep the grid's own settings.
        for (int c = 0; c < m_grid->Columns().Count() && c < 8; ++c) {
            DataGridColumn& col = m_grid->Columns()[c];
            col.setLocked(true);
            col.setHeadAlignment(dbgCenter);
            if (c == 0) {
                col.setVisible(false);
                continue;
            }
            col.setCaption(QString::fromUtf8(columnas[c].titulo));
            col.setWidth(columnas[c].ancho);
            if (c == 3)
                col.setAlignment(dbgLeft);
            if (columnas[c].fecha) {
                col.setNumberFormat(QStringLiteral("dd-MM-yyyy"));
                col.setAlignment(dbgRight);
            }
        }
    });
    // Past a read that failed the grid shows no rows, not those of the
    // animal chosen before under the new one's caption.
    if (!leida) {
        m_rs.reset();
        m_grid->unbind();
    }
}
