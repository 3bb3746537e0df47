/*
 * Shows the farm's events in an editable grid above a close button. The constructor lays out the
 * widgets, connects the grid's error signal, then opens the query that CEvento supplies and binds
 * the rows through a CEvento::Filas. Only when that load succeeds does AlistarRejilla allow adding
 * and deleting and set up the columns. Both steps run inside AtraparErrores, so a failure trapped
 * in either still leaves the window built.
 */
#include "animated/frmEventos.h"

#include "animated/CEvento.h"
#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/PresentacionColumna.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoRecordset.h"
#include "core/db/DbError.h"
#include "core/grid/DataGrid.h"
#include "core/grid/basFuncionesGrilla.h"
#include "core/grid/basFuncionesGrillaFinca.h"
#include "core/ui/basFuncionesVentanas.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

frmEventos::frmEventos(QWidget* parent) : QWidget(parent)
{
    setObjectName(kNombre);
    setWindowTitle(QStringLiteral("Eventos"));
    grdEventos = new DataGrid(this);
    grdEventos->setObjectName(QStringLiteral("grdEventos"));
    cmdCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    cmdCerrar->setObjectName(QStringLiteral("cmdCerrar"));
    connect(cmdCerrar, &QPushButton::clicked, this, &QWidget::close);
    auto* l = new QVBoxLayout(this);
    l->addWidget(grdEventos);
    auto* abajo = new QHBoxLayout;
    abajo->addStretch();
    abajo->addWidget(cmdCerrar);
    l->addLayout(abajo);
    // The three columns fit; never narrower than 9200 twips nor lower than 2000.
    setMinimumSize(basFunciones::twipsAPixeles(9200), basFunciones::twipsAPixeles(2000));
    resize(basFunciones::twipsAPixeles(9600), 420);
    basFunciones::ModificarDisenoGrid(*grdEventos);
    // Connected before the load, so the handler is in place when the rows are bound. Every error
    // gets Response 0, but only a refusal by the owner is shown here, with its own description.
    connect(grdEventos, &DataGrid::Error, this, [](DataErrorArgs& a) {
        a.Response = 0;
        if (a.DataError == db::err::kOwnerRefused)
            Dialogos::MsgBox(a.Description, Dialogos::vbOKOnly | Dialogos::vbCritical);
    });
    // Opening the rows and binding them are the load's steps; past a failed
    // opening there is no grid to lay out.
    const bool abiertas = AtraparErrores(QStringLiteral("Form_Load"), kNombre, [&] {
        const auto ado = FarmHandles::connection();
        if (!ado)
            throw db::makeError(db::err::kInvalidObject);
        // The member shares ownership of the recordset, so it stays open as long as the form does.
        m_rs = ado->OpenRecordset(CEvento::Consulta());
        grdEventos->setDataSource(m_rs, std::make_shared<CEvento::Filas>());
    });
    if (abiertas)
        AlistarRejilla();
}

void frmEventos::AlistarRejilla()
{
    AtraparErrores(QStringLiteral("AlistarRejilla"), kNombre, [&] {
        grdEventos->setAllowAddNew(true);
        grdEventos->setAllowDelete(true);
        // Columns are reached by position, so these indexes must follow the field order of
        // CEvento::Consulta. The visible widths add up to 2000 + 2000 + 5000 = 9000, within the
        // 9200 minimum set in the constructor.
        auto& cols = grdEventos->Columns();
        cols[0].setCaption(QStringLiteral("IDEvento"));
        cols[0].setVisible(false);
        cols[1].setCaption(QStringLiteral("Fecha"));
        cols[1].setNumberFormat(QStringLiteral("dd-MMM-yyyy"));
        cols[1].setWidth(2000);
        cols[2].setCaption(QStringLiteral("Nombre"));
        cols[2].setAlignment(dbgLeft);
        cols[2].setDataWidth(CEvento::kLargoNombre);
        cols[2].setWidth(2000);
        cols[3].setCaption(QStringLiteral("Comentarios"));
        cols[3].setAlignment(dbgLeft);
        cols[3].setDataWidth(CEvento::kLargoComentarios);
        cols[3].setWidth(5000);
        cols[4].setCaption(QStringLiteral("Modificado"));
        cols[4].setAlignment(dbgLeft);
        cols[4].setVisible(false);
    });
}
