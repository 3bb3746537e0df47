#include "userlistings/frmPersonalizados.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/basFuncionesArchivos.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/grid/Twips.h"
#include "core/ui/TeclasDialogo.h"
#include "core/ui/basFuncionesDialogos.h"
#include "core/ui/basFuncionesVentanas.h"
#include "userlistings/ReportesPersonalizados.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace personalizado {

frmPersonalizados::frmPersonalizados(std::shared_ptr<db::Connection> otraFinca, QWidget* parent)
    : QDialog(parent), m_otraFinca(std::move(otraFinca))
{
    setObjectName(u"frmPersonalizados"_s);
    setWindowTitle(u"Reportes personalizados"_s);
    auto* titulo = new QLabel(u"Reportes personalizados"_s, this);
    titulo->setObjectName(u"lblTitulo"_s);
    titulo->setAlignment(Qt::AlignCenter);
    lstReportes = new QListWidget(this);
    lstReportes->setObjectName(u"lstReportes"_s);
    cmdAceptar = new QPushButton(u"Aceptar"_s, this);
    cmdAceptar->setObjectName(u"cmdAceptar"_s);
    cmdCancelar = new QPushButton(u"Cancelar"_s, this);
    cmdCancelar->setObjectName(u"cmdCancelar"_s);
    // No button answers Enter: the ticked reports go only by a press of Aceptar.
    cmdAceptar->setAutoDefault(false);
    cmdCancelar->setAutoDefault(false);
    // The designed places in twips.
    Twips::place(titulo, 0, 120, 4455, 375);
    Twips::place(lstReportes, 120, 480, 4335, 2085);
    Twips::place(cmdAceptar, 600, 2760, 1215, 375);
    Twips::place(cmdCancelar, 2760, 2760, 1215, 375);
    // A fixed 4560 × 3300 twips.
    setFixedSize(basFunciones::twipsAPixeles(4560), basFunciones::twipsAPixeles(3300));

    // The list is the general filler's: a failed read is told under its name
    // and going on opens the dialog with the list empty.
    AtraparErrores(u"CargarComboGralDBFinca"_s, u"basFunciones"_s, [&] {
        lstReportes->clear();
        db::Statement st = basFunciones::ConexionFinca()->prepare(
            u"SELECT DISTINCT IDPersonalizadoDatos, Nombre FROM PersonalizadoDatos WHERE IFNULL(Temporal, 0) = 0 "
            "ORDER BY Nombre"_s);
        while (st.next()) {
            auto* it = new QListWidgetItem(st.value(1).toString(), lstReportes);
            it->setData(Qt::UserRole, st.value(0));
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
        }
        // Already in the list's alphabetical order (the names' collation:
        // case and accents aside), which a code-point sort would undo.
    });
    connect(cmdAceptar, &QPushButton::clicked, this, &frmPersonalizados::aceptar);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmPersonalizados::aceptar()
{
    QStringList nombres;
    for (int i = 0; i < lstReportes->count(); ++i)
        if (lstReportes->item(i)->checkState() == Qt::Checked)
            nombres << lstReportes->item(i)->text();
    QStringList fallidos;
    const bool ok = ExportarReportes(basFunciones::ConexionFinca(), nombres, m_otraFinca, &fallidos);
    // A report that could not be written is never said to be exported; a
    // failure of the whole export has had its own message.
    if (ok)
        Dialogos::MsgBox(u"Exportado satisfactoriamente"_s, Dialogos::vbOKOnly);
    else if (!fallidos.isEmpty())
        Dialogos::MsgBox(u"No se pudieron exportar: "_s + fallidos.join(u", "_s) + u'.', Dialogos::vbOKOnly);
    accept();
}

void ExportarReportePersonalizado(const QString& otraFinca, QWidget* principal)
{
    std::shared_ptr<db::Connection> otra = basFunciones::AbrirBaseDatosAccess(otraFinca);
    if (!otra) {
        Dialogos::MsgBox(kSinFincaDestino, Dialogos::vbOKOnly);
        return;
    }
    frmPersonalizados d(std::move(otra), principal);
    d.exec();
}

void mnuExportarReporte_Click(QWidget* principal)
{
    const QString ruta = basFunciones::SeleccionarArchivoAbrir(u"Exportar Reportes Personalizados"_s, QString(),
                                                               u"Archivos de finca Veskarol|*.fin"_s);
    if (ruta.isEmpty())
        return;
    if (EsLaFincaAbierta(basFunciones::ConexionFinca(), ruta)) {
        Dialogos::MsgBox(kMismaFinca, Dialogos::vbOKOnly);
        return;
    }
    ExportarReportePersonalizado(ruta, principal);
}

void frmPersonalizados::keyPressEvent(QKeyEvent* e)
{
    if (!TeclasDialogo::SinCancelar(e))
        QDialog::keyPressEvent(e);
}

}  // namespace personalizado
