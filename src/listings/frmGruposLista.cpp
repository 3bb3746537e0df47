#include "listings/frmGruposLista.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "listings/BotonesDialogo.h"
#include "core/basFuncionesDatos.h"
#include "core/grid/Twips.h"
#include "core/ui/TeclasDialogo.h"
#include "core/ui/basFuncionesVentanas.h"
#include "listings/pipeline/GruposListado.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace basListados {

frmGruposLista::frmGruposLista(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmGruposLista"_s);
    setWindowTitle(u"Lista grupos"_s);
    lblTitulo = new QLabel(u"Lista grupos"_s, this);
    lblTitulo->setObjectName(u"lblTitulo"_s);
    lblTitulo->setAlignment(Qt::AlignCenter);
    lstGrupos = new QListWidget(this);
    lstGrupos->setObjectName(u"lstGrupos"_s);
    // The list is the general filler's: a failed read is told under its name
    // and going on opens the dialog with the list empty.
    QList<QPair<qint32, QString>> grupos;
    AtraparErrores(u"CargarComboGralDBFinca"_s, u"basFunciones"_s,
                   [&] { grupos = basListados::GruposParaEnviar(*basFunciones::ConexionFinca()); });
    for (const auto& [id, descripcion] : grupos) {
        auto* item = new QListWidgetItem(descripcion, lstGrupos);
        item->setData(Qt::UserRole, id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Two plain captions: neither button has an access letter here, and
    // neither is the default button.
    const BotonesDialogo botones = BotonesAceptarCancelar(this, u"Aceptar"_s, u"Cancelar"_s, false);
    // The row's layout is not used: the designed places in twips.
    delete botones.fila;
    Twips::place(lblTitulo, 0, 120, 4455, 375);
    Twips::place(lstGrupos, 120, 480, 4335, 2085);
    Twips::place(botones.aceptar, 600, 2760, 1215, 375);
    Twips::place(botones.cancelar, 2760, 2760, 1215, 375);
    connect(botones.aceptar, &QPushButton::clicked, this, &frmGruposLista::cmdAceptar_Click);
    connect(botones.cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // A fixed 4560 × 3315 twips.
    setFixedSize(basFunciones::twipsAPixeles(4560), basFunciones::twipsAPixeles(3315));
}

QList<qint32> frmGruposLista::ListaGrupos() const
{
    QList<qint32> r;
    for (int i = 0; i < lstGrupos->count(); ++i)
        if (lstGrupos->item(i)->checkState() == Qt::Checked)
            r << lstGrupos->item(i)->data(Qt::UserRole).toInt();
    return r;
}

void frmGruposLista::cmdAceptar_Click()
{
    if (ListaGrupos().isEmpty()) {
        Dialogos::MsgBox(u"Debe seleccionar al menos un elemento de la lista."_s, Dialogos::vbOKOnly);
        return;
    }
    DialogResult = 1;
    accept();
}

void frmGruposLista::keyPressEvent(QKeyEvent* e)
{
    if (!TeclasDialogo::BotonesSencillos(*this, e))
        QDialog::keyPressEvent(e);
}

}  // namespace basListados
