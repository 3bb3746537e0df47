/*
 * Asks for an age and a remark, and lets the dialog be accepted only with a valid age. Keys typed
 * in the age box are screened first by eventFilter, and the whole text is checked again by
 * cmdAceptar_Click, which is the only place that sets m_aceptado. The rules for keys, validity and
 * conversion come from basDialogosAnimal; this class only applies them.
 */
#include "animals/frmDatosAborto.h"


#include "animals/basDialogosAnimal.h"
#include "core/ui/TeclasDialogo.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmDatosAborto::frmDatosAborto(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDatosAborto"));
    setWindowTitle(QStringLiteral("Edad"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_mensaje = new QLabel(this);
    m_mensaje->setObjectName(QStringLiteral("lblMensaje"));
    m_mensaje->setWordWrap(true);
    m_edad = new QLineEdit(this);
    m_edad->setObjectName(QStringLiteral("txtEdadAborto"));
    // Without this the dialog's eventFilter would not see the keys before the box handles them.
    m_edad->installEventFilter(this);
    m_observaciones = new QLineEdit(this);
    m_observaciones->setObjectName(QStringLiteral("txtObservaciones"));
    auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    aceptar->setDefault(true);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Edad"), m_edad);
    campos->addRow(QStringLiteral("Observaciones"), m_observaciones);
    auto* l = new QVBoxLayout(this);
    l->addWidget(m_mensaje);
    l->addLayout(campos);
    l->addWidget(aceptar, 0, Qt::AlignRight);
    // A fixed border: the dialog keeps the size of its controls.
    l->setSizeConstraint(QLayout::SetFixedSize);
    connect(aceptar, &QPushButton::clicked, this, &frmDatosAborto::cmdAceptar_Click);
}

// Converts the box's current text on each call; nothing is stored at acceptance.
qint16 frmDatosAborto::Edad() const
{
    return basDialogosAnimal::EdadAborto(m_edad->text());
}

QString frmDatosAborto::Observaciones() const
{
    return m_observaciones->text();
}

void frmDatosAborto::cmdAceptar_Click()
{
    // An age that fails leaves the dialog open with m_aceptado still false. The key filter is not
    // enough by itself, since pasted text does not arrive as single typed characters.
    if (!basDialogosAnimal::EdadAbortoValida(m_edad->text()))
        return;
    m_aceptado = true;
    accept();
}

bool frmDatosAborto::eventFilter(QObject* obj, QEvent* ev)
{
    // Only "/" and the digits reach the age box; Backspace is no exception.
    if (obj == m_edad && ev->type() == QEvent::KeyPress) {
        // Arrows and other keys with no text pass on, as do control characters such as Tab.
        // Backspace does carry a text, but not a printable one, so it has to be named by its key
        // code to be tested.
        const auto* k = static_cast<QKeyEvent*>(ev);
        const QString t = k->text();
        const bool caracter = !t.isEmpty() && (t.at(0).isPrint() || k->key() == Qt::Key_Backspace);
        if (caracter && !basDialogosAnimal::TeclaEdadAborto(t.at(0)))
            return true;
    }
    return QDialog::eventFilter(obj, ev);
}

void frmDatosAborto::keyPressEvent(QKeyEvent* e)
{
    // The base class runs only when the helper has not taken the key; QDialog by itself would
    // close on Esc.
    if (!TeclasDialogo::SinCancelar(e))
        QDialog::keyPressEvent(e);
}
