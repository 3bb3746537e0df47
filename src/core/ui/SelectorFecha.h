#pragma once

#include <QDate>
#include <QVariant>
#include <QWidget>

class QCheckBox;
class QDateEdit;

// A date picker that can be empty: a check box in front of the date. With
// the box clear the value is Null (an invalid QVariant).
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

    QDateEdit* editor() const { return m_fecha; }

signals:
    void Change();
    void GotFocus();
    void LostFocus();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    QCheckBox* m_casilla = nullptr;
    QDateEdit* m_fecha = nullptr;
    bool m_conFoco = false;
};
