/*
 * Lets the user pick saved reports and copies them into another farm file. The constructor builds
 * the widgets and fills the list from the open farm's database, keeping each report's id inside
 * its list item. aceptar then reads back the ticks and the typed path, refuses an unusable path or
 * an empty choice, and passes the ids to ExportarReportes. The dialog is accepted only when that
 * call returns true; otherwise it stays open with the ticks and path as they were.
 */
#include "userlistings/frmExportarReportes.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "userlistings/ReportesPersonalizados.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace personalizado {

frmExportarReportes::frmExportarReportes(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmExportarReportes"_s);
    setWindowTitle(u"Exportar Reportes Personalizados"_s);
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(u"Reportes personalizados"_s, this));
    lstReportes = new QListWidget(this);
    lstReportes->setObjectName(u"lstReportes"_s);
    l->addWidget(lstReportes);
    auto* fila = new QHBoxLayout;
    txtRuta = new QLineEdit(this);
    txtRuta->setObjectName(u"txtRuta"_s);
    cmdExaminar = new QPushButton(u"..."_s, this);
    cmdExaminar->setObjectName(u"cmdExaminar"_s);
    fila->addWidget(txtRuta);
    fila->addWidget(cmdExaminar);
    l->addLayout(fila);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    cmdAceptar = new QPushButton(u"Aceptar"_s, this);
    cmdAceptar->setObjectName(u"cmdAceptar"_s);
    cmdCancelar = new QPushButton(u"Cancelar"_s, this);
    cmdCancelar->setObjectName(u"cmdCancelar"_s);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    l->addLayout(botones);
    resize(460, 360);

    AtraparErrores(u"Form_Load"_s, u"frmExportarReportes"_s, [&] {
        lstReportes->clear();
        // A null Temporal counts as 0 and a null Nombre as empty, so rows lacking either value are
        // still judged by the filter. Reports that share a name are ordered by id, which keeps
        // their order stable between openings.
        db::Statement st = basFunciones::ConexionFinca()->prepare(
            u"SELECT IDPersonalizadoDatos, Nombre FROM PersonalizadoDatos WHERE IFNULL(Temporal, 0) = 0 "
            "AND IFNULL(Nombre, '') <> '' ORDER BY Nombre, IDPersonalizadoDatos"_s);
        while (st.next()) {
            auto* it = new QListWidgetItem(st.value(1).toString(), lstReportes);
            // Names may repeat, so the id travels with the item and aceptar reads it back from the
            // same role.
            it->setData(Qt::UserRole, st.value(0));
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            // Qt draws no check box for an item without a check state, so the unticked state has
            // to be set explicitly.
            it->setCheckState(Qt::Unchecked);
        }
    });
    connect(cmdExaminar, &QPushButton::clicked, this, [this] {
        const QString r = QFileDialog::getOpenFileName(this, u"Finca de destino"_s, txtRuta->text(), u"Fincas (*.fin)"_s);
        // Cancelling the file dialog yields an empty string; the path already typed is then kept.
        if (!r.isEmpty())
            txtRuta->setText(r);
    });
    connect(cmdAceptar, &QPushButton::clicked, this, &frmExportarReportes::aceptar);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmExportarReportes::aceptar()
{
    const QString ruta = txtRuta->text().trimmed();
    // isFile is false for a folder as well as for a missing path, so the destination farm must
    // already exist.
    if (ruta.isEmpty() || !QFileInfo(ruta).isFile()) {
        Dialogos::MsgBox(kSinFincaDestino, Dialogos::vbOKOnly);
        return;
    }
    QList<qint32> ids;
    for (int i = 0; i < lstReportes->count(); ++i)
        if (lstReportes->item(i)->checkState() == Qt::Checked)
            ids << lstReportes->item(i)->data(Qt::UserRole).toInt();
    if (ids.isEmpty()) {
        Dialogos::MsgBox(u"Debe seleccionar al menos un reporte para exportar."_s, Dialogos::vbOKOnly);
        return;
    }
    // The names in fallidos choose the message, while ok alone decides whether the dialog closes.
    QStringList fallidos;
    const bool ok = personalizado::ExportarReportes(basFunciones::ConexionFinca(), ids, ruta, &fallidos);
    if (!fallidos.isEmpty())
        Dialogos::MsgBox(u"No se pudieron exportar: "_s + fallidos.join(u", "_s) + u'.', Dialogos::vbOKOnly);
    else if (ok)
        Dialogos::MsgBox(u"Exportado satisfactoriamente"_s, Dialogos::vbOKOnly);
    if (ok)
        accept();
}

void mnuExportarReporte_Click(QWidget* principal)
{
    frmExportarReportes d(principal);
    d.exec();
}

}  // namespace personalizado
