#include "animated/frmEventos.h"

#include "animated/CEvento.h"
#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoRecordset.h"
#include "core/db/DbError.h"
#include "core/grid/DataGrid.h"
#include "core/grid/basFuncionesGrilla.h"

#include <QVBoxLayout>

frmEventos::frmEventos(QWidget* parent) : QWidget(parent)
{
    setObjectName(kNombre);
    setWindowTitle(QStringLiteral("Eventos"));
    grdEventos = new DataGrid(this);
    grdEventos->setObjectName(QStringLiteral("grdEventos"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(grdEventos);
    resize(460, 420);
    basFunciones::ModificarDisenoGrid(*grdEventos, false);
    connect(grdEventos, &DataGrid::Error, this, [](DataErrorArgs& a) {
        a.Response = 0;
        if (a.DataError == db::err::kOwnerRefused)
            Dialogos::MsgBox(a.Description, Dialogos::vbOKOnly | Dialogos::vbInformation);
    });
    AlistarRejilla();
}

void frmEventos::AlistarRejilla()
{
    AtraparErrores(QStringLiteral("AlistarRejilla"), kNombre, [&] {
        const auto ado = FarmHandles::connection();
        if (!ado)
            throw db::makeError(db::err::kInvalidObject);
        m_rs = ado->OpenRecordset(CEvento::Consulta());
        grdEventos->setDataSource(m_rs, std::make_shared<CEvento::Filas>());
        grdEventos->setAllowAddNew(true);
        grdEventos->setAllowDelete(true);
        auto& cols = grdEventos->Columns();
        cols[0].setCaption(QStringLiteral("Fecha"));
        cols[0].setNumberFormat(QStringLiteral("dd-MMM-yyyy"));
        cols[0].setWidth(1500);
        cols[1].setCaption(QStringLiteral("Evento"));
        cols[1].setDataWidth(CEvento::kLargoNombre);
        cols[1].setWidth(3000);
        cols[2].setVisible(false);
    });
}
