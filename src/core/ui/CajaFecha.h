#pragma once

#include "core/LectorFecha.h"

#include <QDate>
#include <QDateTimeEdit>
#include <QLineEdit>

class QMenu;

// The program's date box. It shows dd/MM/yyyy and reads what the farmer
// types through LectorFecha: "10/01/2023", "10-01-2023", "10012023" or
// "10/1/23" are all 10 January 2023. Typing over a date shown replaces its
// digits in place: a click that brings the box into focus puts the caret on
// the day, and the digits typed replace the day, the month and the year.
// Up and Down step the part under the caret.
//
// The date changes when the farmer leaves the box or presses Enter; a text
// that is no date (or lies outside the box's range) is refused with a box
// that says why, and the date held before comes back. An empty box is a
// date only where the field allows none (setPermiteVacio).
class CajaFecha : public QLineEdit {
    Q_OBJECT
public:
    explicit CajaFecha(QWidget* parent = nullptr);
    explicit CajaFecha(const QDate& fecha, QWidget* parent = nullptr);

    // Invalid when the box is empty. A date typed and not yet taken counts
    // once it reads whole (a window may be read before the box is left).
    QDate date() const;
    void setDate(const QDate& fecha);
    bool vacia() const { return !date().isValid(); }
    void vaciar();

    void setPermiteVacio(bool permite);
    bool permiteVacio() const { return m_permiteVacio; }

    QDate minimumDate() const { return m_opciones.minimo; }
    QDate maximumDate() const { return m_opciones.maximo; }
    void setMinimumDate(const QDate& d);
    void setMaximumDate(const QDate& d);
    void setDateRange(const QDate& minimo, const QDate& maximo);

    // The field's name in the refusals; without one, the caption of the
    // label whose buddy the box is.
    void setCampo(const QString& campo) { m_campo = campo; }
    QString campo() const;

    // Selects the day, the month or the year.
    void setSelectedSection(QDateTimeEdit::Section seccion);

    // The button that opens a month calendar.
    void setCalendarPopup(bool mostrar);

    // As wide as a date and its calendar button, as Qt's date box is.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Takes what is typed: true with a date (or an empty box that may be
    // empty), false after saying why it was refused, the old date back.
    bool Comprobar();

signals:
    void dateChanged(const QDate& fecha);

protected:
    // How the date is shown; a subclass that shows it otherwise calls
    // mostrar() from its constructor.
    virtual QString textoDe(const QDate& fecha) const;
    void mostrar();

    void keyPressEvent(QKeyEvent* ev) override;
    void focusInEvent(QFocusEvent* ev) override;
    void focusOutEvent(QFocusEvent* ev) override;
    void mousePressEvent(QMouseEvent* ev) override;

private:
    void iniciar(const QDate& fecha);
    void cambiar(const QDate& fecha);
    bool teclearSobre(QChar c);
    void pasar(int pasos);
    void abrirCalendario();

    QDate m_fecha;
    LectorFecha::Opciones m_opciones;
    bool m_permiteVacio = false;
    bool m_clicDeFoco = false;
    bool m_comprobando = false;
    QString m_campo;
    QAction* m_calendario = nullptr;
};
