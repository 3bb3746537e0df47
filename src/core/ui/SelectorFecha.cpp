#include "core/ui/SelectorFecha.h"

#include "core/Reloj.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QTimer>

SelectorFecha::SelectorFecha(QWidget* parent) : QWidget(parent)
{
    m_casilla = new QCheckBox(this);
    m_fecha = new QDateEdit(this);
    m_fecha->setCalendarPopup(true);
    m_fecha->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    m_fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_fecha->setDate(Reloj::Hoy());
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(2);
    capa->addWidget(m_casilla);
    capa->addWidget(m_fecha, 1);
    m_casilla->setChecked(true);
    connect(m_casilla, &QCheckBox::toggled, this, [this](bool marcada) {
        m_fecha->setEnabled(marcada);
        emit Change();
    });
    connect(m_fecha, &QDateEdit::dateChanged, this, [this] { emit Change(); });
    m_fecha->installEventFilter(this);
    m_casilla->installEventFilter(this);
}

QVariant SelectorFecha::Value() const
{
    return vacio() ? QVariant() : QVariant(m_fecha->date());
}

bool SelectorFecha::vacio() const { return !m_casilla->isHidden() && !m_casilla->isChecked(); }

void SelectorFecha::setValue(const QVariant& valor)
{
    QDate d;
    if (valor.typeId() == QMetaType::QDate)
        d = valor.toDate();
    else if (valor.typeId() == QMetaType::QDateTime)
        d = valor.toDateTime().date();
    else if (valor.isValid() && !valor.isNull())
        d = QDate::fromString(valor.toString().left(10), Qt::ISODate);
    if (d.isValid()) {
        m_fecha->setDate(d);
        m_casilla->setChecked(true);
    } else if (!m_casilla->isHidden()) {
        m_casilla->setChecked(false);
    }
}

void SelectorFecha::setPermiteVacio(bool permite)
{
    m_casilla->setHidden(!permite);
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
        QTimer::singleShot(0, this, [this] {
            if (m_conFoco && !m_fecha->hasFocus() && !m_casilla->hasFocus()) {
                m_conFoco = false;
                emit LostFocus();
            }
        });
    }
    return QWidget::eventFilter(obj, ev);
}
