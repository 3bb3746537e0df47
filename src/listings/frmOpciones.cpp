/*
 * Shows the stored row count in a text box and writes it back through guardar, which both the
 * apply and the accept buttons use. A changed flag, set by the first edit, decides whether the
 * count is stored at all. The two buttons differ only in what they do with the result: accepting
 * closes the dialog unless the number was refused, applying leaves it open either way.
 */
#include "listings/frmOpciones.h"

#include "core/AtraparErrores.h"
#include "core/CatalogoAjustes.h"
#include "core/VariablesGlobales.h"
#include "core/ui/TeclasDialogo.h"
#include "listings/pipeline/OpcionesListado.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace basListados {

frmOpciones::frmOpciones(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmOpciones"_s);
    setWindowTitle(u"Opciones"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* pestanas = new QTabWidget(this);
    pestanas->setObjectName(u"tabOpciones"_s);
    auto* pagina = new QWidget(pestanas);
    pagina->setObjectName(u"picOcpiones(1)"_s);
    auto* label2 = new QLabel(u"Ajuste el número de filas del largo del listado para su impresora "_s, pagina);
    txtFilasListado = new QLineEdit(pagina);
    txtFilasListado->setObjectName(u"txtFilasListado"_s);
    txtFilasListado->setToolTip(u"Escoja Número  de Filas"_s);
    label2->setBuddy(txtFilasListado);
    auto* vertical = new QLabel(u"En impresión Vertical se recomienda 40 Filas"_s, pagina);
    auto* horizontal = new QLabel(u"En impresión Horizontal se recomienda 30 Filas"_s, pagina);
    auto* label1 = new QLabel(u"Si desea cambiar la configuración del listado,  de clic derecho sobre el mismo y tome "
                              "la opción \"Vista Previa De Impresión\""_s,
                              pagina);
    label1->setWordWrap(true);
    auto* lp = new QVBoxLayout(pagina);
    lp->addWidget(label2);
    lp->addWidget(txtFilasListado);
    lp->addWidget(vertical);
    lp->addWidget(horizontal);
    lp->addWidget(label1);
    pestanas->addTab(pagina, u"Listados"_s);

    cmdApply = new QPushButton(u"Aplicar"_s, this);
    cmdApply->setObjectName(u"cmdApply"_s);
    cmdOK = new QPushButton(u"Aceptar"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdCancel = new QPushButton(u"Cancelar"_s, this);
    cmdCancel->setObjectName(u"cmdCancel"_s);
    // No default and no cancel button: Enter presses only the button in focus.
    for (QPushButton* b : {cmdApply, cmdOK, cmdCancel})
        b->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdOK);
    botones->addWidget(cmdCancel);
    botones->addWidget(cmdApply);
    auto* l = new QVBoxLayout(this);
    l->addWidget(pestanas);
    l->addLayout(botones);

    // The text is put in before textChanged is connected, so loading it does not count as an edit.
    // With the order reversed, accepting an untouched dialog would store the count again.
    AtraparErrores(u"Form_Load"_s, u"frmOpciones"_s, [&] { txtFilasListado->setText(basListados::TextoFilasPorListado()); });
    m_cambiado = false;
    connect(txtFilasListado, &QLineEdit::textChanged, this, [this] { m_cambiado = true; });
    connect(cmdApply, &QPushButton::clicked, this, &frmOpciones::cmdApply_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmOpciones::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOpciones::cmdCancel_Click);
}

// Returns whether the dialog may close, not whether something was stored: an untouched box gives
// true. `procedimiento` names the calling button's handler and is passed on to the store.
bool frmOpciones::guardar(const QString& procedimiento)
{
    // Stands before the test for changes, so the identification mode is written on every press,
    // even when the row count was never edited.
    ajustes::Guardar(ajustes::registro::TipoIdentifica, g_TipoIdentifica);
    if (!m_cambiado)
        return true;
    // Once typed, every press stores the box again. Only a refused number
    // counts against closing: a failed store has been answered already.
    return basListados::GuardarFilasPorListado(txtFilasListado->text(), procedimiento) != basListados::GuardadoFilas::Rechazado;
}

void frmOpciones::cmdApply_Click()
{
    // The result is dropped on purpose of staying open: the dialog does not close here, whether
    // the number was taken or refused.
    guardar(u"cmdApply_Click"_s);
}

void frmOpciones::cmdOK_Click()
{
    // A refused number keeps the dialog open so it can be put right.
    if (guardar(u"cmdOK_Click"_s))
        accept();
}

void frmOpciones::cmdCancel_Click()
{
    // Takes nothing back: a count already stored with "Aplicar" stays stored.
    reject();
}

void frmOpciones::keyPressEvent(QKeyEvent* e)
{
    // The shared helper sees the key first, and QDialog gets only what it leaves. The order
    // matters because QDialog's own handling closes the dialog on Esc.
    if (!TeclasDialogo::BotonesSencillos(*this, e))
        QDialog::keyPressEvent(e);
}

}  // namespace basListados
