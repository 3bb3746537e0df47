#include "core/ui/CajaFecha.h"

#include "core/DialogService.h"
#include "core/Reloj.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidgetAction>

namespace {

bool esSeparador(QChar c)
{
    return c == u'/' || c == u'-' || c == u'.' || c == u' ';
}

bool esCifra(QChar c)
{
    return c >= u'0' && c <= u'9';
}

struct Tramo {
    int ini = 0, fin = 0;  // [ini, fin) of one run of digits
};

// The day, month and year of a text shaped as the box shows a date: three
// runs of digits, one separator between each. False for any other text
// (typed freely, a month by name), which is then edited as plain text.
bool tramos(const QString& t, Tramo (&s)[3])
{
    int n = 0, i = 0;
    const int largo = int(t.size());
    while (i < largo) {
        if (n == 3 || !esCifra(t[i]))
            return false;
        const int ini = i;
        while (i < largo && esCifra(t[i]))
            ++i;
        s[n++] = {ini, i};
        if (i < largo) {
            if (!esSeparador(t[i]) || i + 1 == largo)
                return false;
            ++i;
        }
    }
    return n == 3;
}

const QDate kSinMinimo = LectorFecha::Opciones{}.minimo;
const QDate kSinMaximo = LectorFecha::Opciones{}.maximo;

}  // namespace

CajaFecha::CajaFecha(QWidget* parent) : QLineEdit(parent)
{
    // Unset, a box holds the day an unset date box of Qt holds.
    iniciar(QDate(2000, 1, 1));
}

CajaFecha::CajaFecha(const QDate& fecha, QWidget* parent) : QLineEdit(parent)
{
    iniciar(fecha.isValid() ? fecha : QDate(2000, 1, 1));
}

void CajaFecha::iniciar(const QDate& fecha)
{
    m_fecha = fecha;
    m_calendario = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    m_calendario->setToolTip(QStringLiteral("Calendario"));
    connect(m_calendario, &QAction::triggered, this, &CajaFecha::abrirCalendario);
    mostrar();
}

QDate CajaFecha::date() const
{
    const QString t = text();
    if (t == textoDe(m_fecha))
        return m_fecha;
    const LectorFecha::Lectura l = LectorFecha::Leer(t, m_opciones);
    if (l.valida())
        return l.fecha;
    return l.vacia() && m_permiteVacio ? QDate() : m_fecha;
}

QString CajaFecha::textoDe(const QDate& fecha) const
{
    return LectorFecha::Texto(fecha);
}

void CajaFecha::mostrar()
{
    // The caret waits on the day, where typing and the arrows start.
    setText(textoDe(m_fecha));
    setCursorPosition(0);
}

void CajaFecha::cambiar(const QDate& fecha)
{
    const bool cambio = fecha != m_fecha;
    m_fecha = fecha;
    mostrar();
    if (cambio)
        emit dateChanged(m_fecha);
}

void CajaFecha::setDate(const QDate& fecha)
{
    if (!fecha.isValid()) {
        // As an unset date box of Qt, one that must hold a date keeps it.
        if (m_permiteVacio)
            cambiar(QDate());
        return;
    }
    QDate d = fecha;
    if (m_opciones.minimo != kSinMinimo && d < m_opciones.minimo)
        d = m_opciones.minimo;
    if (m_opciones.maximo != kSinMaximo && d > m_opciones.maximo)
        d = m_opciones.maximo;
    cambiar(d);
}

void CajaFecha::vaciar()
{
    if (m_permiteVacio)
        cambiar(QDate());
}

void CajaFecha::setPermiteVacio(bool permite)
{
    m_permiteVacio = permite;
    if (!permite && !m_fecha.isValid())
        setDate(Reloj::Hoy());
}

void CajaFecha::setMinimumDate(const QDate& d)
{
    if (!d.isValid())
        return;
    m_opciones.minimo = d;
    if (m_opciones.maximo < d)
        m_opciones.maximo = d;
    if (m_fecha.isValid() && m_fecha < d)
        cambiar(d);
}

void CajaFecha::setMaximumDate(const QDate& d)
{
    if (!d.isValid())
        return;
    m_opciones.maximo = d;
    if (m_opciones.minimo > d)
        m_opciones.minimo = d;
    if (m_fecha.isValid() && m_fecha > d)
        cambiar(d);
}

void CajaFecha::setDateRange(const QDate& minimo, const QDate& maximo)
{
    setMinimumDate(minimo);
    setMaximumDate(maximo);
}

QString CajaFecha::campo() const
{
    if (!m_campo.isEmpty())
        return m_campo;
    if (!accessibleName().isEmpty())
        return accessibleName();
    // The caption of the label that names the box (or the picker it sits in).
    if (QWidget* w = window())
        for (const QLabel* l : w->findChildren<QLabel*>())
            if (l->buddy() == this || (l->buddy() && l->buddy() == parentWidget())) {
                QString t = l->text().remove(u'&').trimmed();
                while (t.endsWith(u':'))
                    t.chop(1);
                return t.trimmed();
            }
    return {};
}

void CajaFecha::setSelectedSection(QDateTimeEdit::Section seccion)
{
    Tramo s[3];
    if (!tramos(text(), s)) {
        selectAll();
        return;
    }
    const int k = seccion == QDateTimeEdit::DaySection ? 0 : seccion == QDateTimeEdit::MonthSection ? 1 : 2;
    setSelection(s[k].ini, s[k].fin - s[k].ini);
}

void CajaFecha::setCalendarPopup(bool mostrar)
{
    m_calendario->setVisible(mostrar);
}

QSize CajaFecha::sizeHint() const
{
    const QSize linea = QLineEdit::sizeHint();
    QStyleOptionFrame o;
    initStyleOption(&o);
    const int texto = fontMetrics().horizontalAdvance(textoDe(QDate(2000, 12, 28)) + QStringLiteral("  "));
    const int boton = m_calendario->isVisible() ? linea.height() : 0;
    return style()->sizeFromContents(QStyle::CT_LineEdit, &o, QSize(texto + boton, fontMetrics().height()), this)
        .expandedTo(QSize(0, linea.height()));
}

QSize CajaFecha::minimumSizeHint() const
{
    return sizeHint();
}

bool CajaFecha::Comprobar()
{
    if (m_comprobando)
        return true;
    const QString t = text();
    if (t == textoDe(m_fecha))
        return true;
    const LectorFecha::Lectura l = LectorFecha::Leer(t, m_opciones);
    if (l.valida()) {
        cambiar(l.fecha);
        return true;
    }
    if (l.vacia() && m_permiteVacio) {
        cambiar(QDate());
        return true;
    }
    // The old date comes back before the box says why: nothing typed
    // is kept half-read.
    m_comprobando = true;
    const QString mensaje = LectorFecha::Mensaje(l, t, campo(), m_opciones);
    mostrar();
    Dialogos::MsgBox(mensaje, Dialogos::vbOKOnly | Dialogos::vbExclamation);
    m_comprobando = false;
    return false;
}

// ---- typing --------------------------------------------------------------------------

void CajaFecha::keyPressEvent(QKeyEvent* ev)
{
    switch (ev->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!Comprobar()) {
            ev->accept();
            return;
        }
        QLineEdit::keyPressEvent(ev);  // lets the dialog's default button have it
        return;
    case Qt::Key_F4:
        abrirCalendario();
        ev->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (ev->modifiers() & Qt::AltModifier) {
            if (ev->key() == Qt::Key_Down)
                abrirCalendario();
        } else {
            pasar(ev->key() == Qt::Key_Up ? 1 : -1);
        }
        ev->accept();
        return;
    default: break;
    }
    const QString t = ev->text();
    if (t.size() == 1 && !isReadOnly() && !hasSelectedText() && !(ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        && teclearSobre(t[0])) {
        ev->accept();
        return;
    }
    QLineEdit::keyPressEvent(ev);
}

// Over a date shown, a digit replaces the digit under the caret and a
// separator moves on to the next part; a part typed short ("1/") is padded
// ("01/"). The year is typed anew from its first digit, so "23" is read as
// 2023 on leaving. Answers false for what is typed as plain text.
bool CajaFecha::teclearSobre(QChar c)
{
    const QString t = text();
    int p = cursorPosition();
    Tramo s[3];
    if (p >= t.size() || !tramos(t, s))
        return false;
    int k = 0;
    while (k < 2 && p > s[k].fin)
        ++k;
    if (esCifra(c)) {
        if (p == s[k].fin) {
            // At the separator: a short part grows, a full one hands on.
            if (s[k].fin - s[k].ini < 2) {
                insert(QString(c));
                return true;
            }
            ++k;
            p = s[k].ini;
        }
        if (k == 2 && p == s[2].ini)
            setSelection(p, int(t.size()) - p);
        else
            setSelection(p, 1);
        insert(QString(c));
        return true;
    }
    if (esSeparador(c)) {
        if (k < 2 && p == s[k].fin) {
            setCursorPosition(p + 1);
        } else if (k < 2 && p > s[k].ini) {
            const QString parte = t.mid(s[k].ini, p - s[k].ini).rightJustified(2, u'0');
            setSelection(s[k].ini, s[k].fin - s[k].ini);
            insert(parte);
            setCursorPosition(s[k].ini + int(parte.size()) + 1);
        }
        return true;  // a separator is never typed into a part
    }
    return false;
}

// Up and Down step the day, the month or the year under the caret.
void CajaFecha::pasar(int pasos)
{
    if (isReadOnly())
        return;
    const LectorFecha::Lectura l = LectorFecha::Leer(text(), m_opciones);
    QDate d = l.valida() ? l.fecha : m_fecha.isValid() ? m_fecha : Reloj::Hoy();
    // The part selected (the day when all is), else the one at the caret.
    const QString antes = text().left(hasSelectedText() ? selectionStart() : cursorPosition());
    int k = 0;
    for (const QChar c : antes)
        if (esSeparador(c))
            ++k;
    k = std::min(k, 2);
    d = k == 0 ? d.addDays(pasos) : k == 1 ? d.addMonths(pasos) : d.addYears(pasos);
    if (d < m_opciones.minimo || d > m_opciones.maximo)
        return;
    cambiar(d);
    setSelectedSection(k == 0 ? QDateTimeEdit::DaySection : k == 1 ? QDateTimeEdit::MonthSection : QDateTimeEdit::YearSection);
}

void CajaFecha::focusInEvent(QFocusEvent* ev)
{
    m_clicDeFoco = ev->reason() == Qt::MouseFocusReason;
    QLineEdit::focusInEvent(ev);
    // Given the focus by the program, the box starts on the day.
    Tramo s[3];
    if (ev->reason() == Qt::OtherFocusReason && !hasSelectedText() && tramos(text(), s))
        setCursorPosition(0);
}

void CajaFecha::mousePressEvent(QMouseEvent* ev)
{
    // The click that brings the box into focus puts the caret on the day;
    // a click in a box already in focus puts it where it lands. In a window
    // not yet active the box takes the focus once the window is.
    const bool deFoco = m_clicDeFoco || !hasFocus();
    m_clicDeFoco = false;
    QLineEdit::mousePressEvent(ev);
    Tramo s[3];
    if (deFoco && ev->button() == Qt::LeftButton && tramos(text(), s))
        setCursorPosition(0);
}

void CajaFecha::focusOutEvent(QFocusEvent* ev)
{
    QLineEdit::focusOutEvent(ev);
    // Not when its own calendar or another window takes the focus for a
    // while, nor when its window closes.
    if (ev->reason() != Qt::PopupFocusReason && ev->reason() != Qt::ActiveWindowFocusReason && isVisible())
        Comprobar();
}

void CajaFecha::abrirCalendario()
{
    if (isReadOnly() || !isEnabled())
        return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto* calendario = new QCalendarWidget(menu);
    calendario->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    calendario->setDateRange(m_opciones.minimo, m_opciones.maximo);
    const QDate actual = LectorFecha::Fecha(text(), m_opciones);
    calendario->setSelectedDate(actual.isValid() ? actual : m_fecha.isValid() ? m_fecha : Reloj::Hoy());
    auto* accion = new QWidgetAction(menu);
    accion->setDefaultWidget(calendario);
    menu->addAction(accion);
    connect(calendario, &QCalendarWidget::clicked, this, [this, menu](const QDate& d) {
        menu->close();
        cambiar(d);
    });
    connect(calendario, &QCalendarWidget::activated, this, [this, menu](const QDate& d) {
        menu->close();
        cambiar(d);
    });
    menu->popup(mapToGlobal(rect().bottomLeft()));
    calendario->setFocus();
}
