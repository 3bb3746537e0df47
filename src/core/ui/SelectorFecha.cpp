/*
 * Joins a check box and a date box into one value that may be empty. The date box holds the value
 * and the tick follows it: each part's signal updates the other with that part's signals blocked,
 * so one change is announced once. An event filter on both parts merges their focus into a single
 * GotFocus and LostFocus.
 */
#include "core/ui/SelectorFecha.h"

#include "core/Reloj.h"
#include "core/ui/CajaFecha.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QTimer>

SelectorFecha::SelectorFecha(QWidget* parent) : QWidget(parent)
{
    m_casilla = new QCheckBox(this);
    m_fecha = new CajaFecha(Reloj::Hoy(), this);
    m_fecha->setPermiteVacio(true);
    m_ultima = m_fecha->date();
    setFocusProxy(m_fecha);
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(2);
    capa->addWidget(m_casilla);
    capa->addWidget(m_fecha, 1);
    // Ticked before the connections exist, so building the picker emits no Change.
    m_casilla->setChecked(true);
    // The tick and the box agree: clearing one empties the other, and a
    // tick gives back the last date held.
    connect(m_casilla, &QCheckBox::toggled, this, [this](bool marcada) {
        const QSignalBlocker bloqueo(m_fecha);
        if (marcada)
            m_fecha->setDate(m_ultima.isValid() ? m_ultima : Reloj::Hoy());
        else
            m_fecha->vaciar();
        emit Change();
    });
    connect(m_fecha, &CajaFecha::dateChanged, this, [this](const QDate& d) {
        if (d.isValid())
            m_ultima = d;
        const QSignalBlocker bloqueo(m_casilla);
        // isHidden() tells whether the box itself was hidden, even before the window is shown.
        // Hidden, it stays ticked.
        m_casilla->setChecked(d.isValid() || m_casilla->isHidden());
        emit Change();
    });
    m_fecha->installEventFilter(this);
    m_casilla->installEventFilter(this);
}

QVariant SelectorFecha::Value() const
{
    return vacio() ? QVariant() : QVariant(m_fecha->date());
}

bool SelectorFecha::vacio() const
{
    return !m_fecha->date().isValid();
}

void SelectorFecha::setValue(const QVariant& valor)
{
    QDate d;
    if (valor.typeId() == QMetaType::QDate)
        d = valor.toDate();
    else if (valor.typeId() == QMetaType::QDateTime)
        d = valor.toDateTime().date();
    else if (valor.isValid() && !valor.isNull())
        d = QDate::fromString(valor.toString().left(10), Qt::ISODate);
    // With the check box hidden, Null or unreadable text is dropped and the old date stays.
    if (d.isValid() || !m_casilla->isHidden())
        m_fecha->setDate(d);
}

void SelectorFecha::setPermiteVacio(bool permite)
{
    m_casilla->setHidden(!permite);
    m_fecha->setPermiteVacio(permite);
    // If it was clear, the toggled handler puts the last date back.
    if (!permite)
        m_casilla->setChecked(true);
}

bool SelectorFecha::eventFilter(QObject* obj, QEvent* ev)
{
    // The picker has the focus while either of its parts has it.
    if (ev->type() == QEvent::FocusIn && !m_conFoco) {
        m_conFoco = true;
        emit GotFocus();
    } else if (ev->type() == QEvent::FocusOut) {
        // The old part loses the focus before the new one gains it, so the check waits for the
        // event loop; moving between the two parts emits nothing.
        QTimer::singleShot(0, this, [this] {
            if (m_conFoco && !m_fecha->hasFocus() && !m_casilla->hasFocus()) {
                m_conFoco = false;
                emit LostFocus();
            }
        });
    }
    return QWidget::eventFilter(obj, ev);
}
