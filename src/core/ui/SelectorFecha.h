#pragma once

#include "core/ui/CajaFecha.h"

#include <QVariant>
#include <QWidget>

class QCheckBox;

// A date box that can be empty: a check box in front of the program's date
// box. With the box clear, or the date box emptied, the value is Null (an
// invalid QVariant).
class SelectorFecha : public QWidget {
    Q_OBJECT
public:
    explicit SelectorFecha(QWidget* parent = nullptr);

    // A QDate, or Null when empty.
    QVariant Value() const;
    // A date (QDate, QDateTime or a text "yyyy-MM-dd") or Null.
    void setValue(const QVariant& valor);
    bool vacio() const;
    // Without the check box the picker always holds a date.
    void setPermiteVacio(bool permite);

    CajaFecha* editor() const { return m_fecha; }

signals:
    void Change();
    void GotFocus();
    void LostFocus();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    QCheckBox* m_casilla = nullptr;
    CajaFecha* m_fecha = nullptr;
    QDate m_ultima;  // what a tick gives back
    bool m_conFoco = false;
};
