/*
 * Gives the period dialogs their common buttons, tab order and key handling, while the derived
 * class checks its dates in cmdAceptar_Click. The answer travels in bResponse: aceptar() sets it
 * before closing, and reject() runs alCancelar() only while it is false.
 */
#include "core/ui/DialogoPeriodo.h"

#include "core/DialogService.h"
#include "core/ui/TeclasDialogo.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

DialogoPeriodo::DialogoPeriodo(const QString& nombre, const QString& titulo, QWidget* parent, const QString& aceptar,
                               const QString& cancelar, Qt::WindowFlags extra)
    : QDialog(parent)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    // CustomizeWindowHint drops the default title bar buttons, so the dialog asks for just a title
    // and whatever `extra` adds.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | extra);
    setModal(true);
    chkFiltro = new QCheckBox(QStringLiteral("&Ver Filtro"), this);
    chkFiltro->setObjectName(QStringLiteral("chkFiltro"));
    cmdAceptar = new QPushButton(aceptar, this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setDefault(true);
    cmdCancelar = new QPushButton(cancelar, this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, &DialogoPeriodo::cmdCancelar_Click);
}

void DialogoPeriodo::aceptar()
{
    bResponse = true;
    accept();
}

void DialogoPeriodo::cmdCancelar_Click() { reject(); }

void DialogoPeriodo::reject()
{
    if (!bResponse)
        alCancelar();
    QDialog::reject();
}

QHBoxLayout* DialogoPeriodo::filaBotones(bool centrados)
{
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    fila->addWidget(cmdAceptar);
    fila->addWidget(cmdCancelar);
    if (centrados)
        fila->addStretch();
    return fila;
}

void DialogoPeriodo::botonesAlFinal()
{
    // The focus chain is a ring, so the walk ends on returning to the dialog. It is collected
    // first because setTabOrder rewires the ring being walked. With boxes A and B made after the
    // buttons, "chkFiltro, cmdAceptar, cmdCancelar, A, B" becomes "A, B, chkFiltro, cmdAceptar,
    // cmdCancelar".
    QList<QWidget*> cadena;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (w != chkFiltro && w != cmdAceptar && w != cmdCancelar)
            cadena << w;
    cadena << chkFiltro << cmdAceptar << cmdCancelar;
    for (qsizetype i = 1; i < cadena.size(); ++i)
        setTabOrder(cadena[i - 1], cadena[i]);
}

void DialogoPeriodo::setAceptarPorDefecto(bool porDefecto)
{
    m_aceptarPorDefecto = porDefecto;
    // Both properties change together, since a push button in a dialog is auto-default by itself
    // and could still answer Enter.
    cmdAceptar->setDefault(porDefecto);
    cmdAceptar->setAutoDefault(porDefecto);
}

void DialogoPeriodo::keyPressEvent(QKeyEvent* e)
{
    // A helper is asked only when its key's usual effect is switched off; if it answers true, the
    // key stops here before QDialog can act on it.
    if (!m_aceptarPorDefecto && TeclasDialogo::SinPredeterminado(*this, e))
        return;
    if (!m_escCancela && TeclasDialogo::SinCancelar(e))
        return;
    QDialog::keyPressEvent(e);
}

void DialogoPeriodo::FechasInconsistentes()
{
    Dialogos::MsgBox(QStringLiteral("Ingrese fechas válidas para los\r\nlímites del intervalo de proyección"),
                     Dialogos::vbOKOnly | Dialogos::vbCritical, QStringLiteral("Fechas Inconsistentes"));
}
