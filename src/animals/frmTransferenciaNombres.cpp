/*
 * Settles one name clash of a transfer: either the incoming animal is the one already in the
 * destination farm, or it gets a name that is free there. Preparar sets the dialog up for a clash,
 * Aceptar closes it once the answer holds, and MismoAnimal and NombreDestino then give the answer.
 * The object serves one clash after another, so Preparar has to run before each showing. The
 * destination farm must be set before another name can be accepted.
 */
#include "animals/frmTransferenciaNombres.h"

#include "animals/basDialogosAnimal.h"
#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/db/DbError.h"
#include "core/ui/TeclasDialogo.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

frmTransferenciaNombres::frmTransferenciaNombres(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTransferenciaNombres"));
    setWindowTitle(QStringLiteral("Validación de nombres en transferencias"));
    auto* marco = new QGroupBox(this);
    marco->setObjectName(QStringLiteral("Frame1"));
    m_pregunta = new QLabel(marco);
    m_pregunta->setObjectName(QStringLiteral("Label"));
    m_pregunta->setWordWrap(true);
    m_mismo = new QCheckBox(QStringLiteral("Es el mismo animal"), marco);
    m_mismo->setObjectName(QStringLiteral("chkMismoAnimal"));
    m_nombres = new QGroupBox(marco);
    m_nombres->setObjectName(QStringLiteral("Frame2"));
    m_origen = new QLineEdit(m_nombres);
    m_origen->setObjectName(QStringLiteral("txtNombreAnimalOrigen"));
    // Disabled on its own account, so it stays locked when mismoAnimal enables the group around
    // it.
    m_origen->setEnabled(false);
    m_destinoNombre = new QLineEdit(m_nombres);
    m_destinoNombre->setObjectName(QStringLiteral("txtNombreAnimalDestino"));
    auto* nombres = new QFormLayout(m_nombres);
    nombres->addRow(QStringLiteral("Nombre Animal Finca Origen:"), m_origen);
    nombres->addRow(QStringLiteral("Nombre Animal Finca Destino:"), m_destinoNombre);
    m_posteriores = new QCheckBox(
        QStringLiteral("Sobreescribir animal en la finca destino automáticamente, sin volver a preguntar."), this);
    m_posteriores->setObjectName(QStringLiteral("chkAceptarPosteriores"));
    QFont fuente = m_posteriores->font();
    fuente.setBold(true);
    fuente.setPointSizeF(9.75);
    m_posteriores->setFont(fuente);
    QPalette azul = m_posteriores->palette();
    azul.setColor(QPalette::WindowText, Qt::blue);
    m_posteriores->setPalette(azul);
    auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    // A push button in a dialog is auto-default unless told otherwise, and Enter in the name box
    // would then press it.
    aceptar->setAutoDefault(false);
    auto* enMarco = new QVBoxLayout(marco);
    enMarco->addWidget(m_pregunta);
    enMarco->addWidget(m_mismo);
    enMarco->addWidget(m_nombres);
    auto* l = new QVBoxLayout(this);
    l->addWidget(marco);
    l->addWidget(m_posteriores);
    l->addWidget(aceptar, 0, Qt::AlignRight);
    resize(425, 263);
    connect(m_mismo, &QCheckBox::toggled, this, &frmTransferenciaNombres::mismoAnimal);
    connect(m_posteriores, &QCheckBox::toggled, this, [this](bool marcado) { m_aceptarPosteriores = marcado; });
    connect(aceptar, &QPushButton::clicked, this, &frmTransferenciaNombres::cmdAceptar_Click);
    // Runs after the connections: the box starts unticked, so ticking it here emits toggled, and
    // only a connected mismoAnimal then locks the names.
    Preparar({}, {});
}

void frmTransferenciaNombres::Preparar(const QString& pregunta, const QString& nombre)
{
    m_pregunta->setText(pregunta);
    m_origen->setText(nombre);
    m_destinoNombre->setText(nombre);
    // The flag is the source here and the box only shows it; the blocked signal keeps this from
    // counting as a choice by the user.
    const QSignalBlocker bloqueo(m_posteriores);
    m_posteriores->setChecked(m_aceptarPosteriores);
    // setChecked emits toggled only on a change. A box still ticked from the last clash would emit
    // nothing, so mismoAnimal is called directly; an unticked one reaches it through the signal.
    if (m_mismo->isChecked())
        mismoAnimal(true);
    else
        m_mismo->setChecked(true);
}

bool frmTransferenciaNombres::MismoAnimal() const
{
    return m_mismo->isChecked();
}

QString frmTransferenciaNombres::NombreDestino() const
{
    // As typed: the transfer takes the blanks off the name it stores.
    return m_destinoNombre->text();
}

void frmTransferenciaNombres::mismoAnimal(bool marcado)
{
    // Ticking puts the origin name back over whatever was typed; unticking empties the box, so the
    // clashing name is not offered as the new one.
    m_nombres->setEnabled(!marcado);
    if (marcado)
        m_destinoNombre->setText(m_origen->text());
    else
        m_destinoNombre->clear();
    QPalette p = m_destinoNombre->palette();
    // Both colours come from the dialog's palette, since the box's own Base was overwritten by the
    // previous call.
    p.setColor(QPalette::Base, marcado ? palette().color(QPalette::Button) : palette().color(QPalette::Base));
    m_destinoNombre->setPalette(p);
}

// False when the name is taken, when no farm was set and when the lookup fails. The message about
// a taken name appears only after a lookup that ran to its end.
bool frmTransferenciaNombres::ValidarNombreDestino()
{
    bool libre = false;
    const bool ok = AtraparErrores(QStringLiteral("ValidarNombreDestino"), QStringLiteral("frmTransferenciaNombres"), [&] {
        // Looked up in the transfer's destination, the farm the message
        // speaks of; an empty name like any other.
        if (!m_finca)
            throw db::Error(db::err::kInvalidObject, QStringLiteral("No se indicó la finca destino de la transferencia."));
        libre = basDialogosAnimal::NombreLibre(*m_finca, m_destinoNombre->text());
    });
    if (!ok)
        return false;
    if (!libre)
        Dialogos::MsgBox(QStringLiteral("El nombre del animal ingresado ya se encuentra dentro de la finca."));
    return libre;
}

void frmTransferenciaNombres::cmdAceptar_Click()
{
    // A ticked box skips the lookup: the name is then the clashing one, which the destination
    // already has.
    if (m_mismo->isChecked() || ValidarNombreDestino())
        accept();
}

void frmTransferenciaNombres::keyPressEvent(QKeyEvent* e)
{
    if (!TeclasDialogo::BotonesSencillos(*this, e))
        QDialog::keyPressEvent(e);
}
