#pragma once

#include <QDateEdit>

// A date box shown as "05/sep/2024" with the program's own month table
// (ene … dic), whatever the system's locale abbreviates; it reads back what
// it shows, the month by its abbreviation or its number.
class FechaMesCorto : public QDateEdit {
    Q_OBJECT
public:
    explicit FechaMesCorto(QWidget* parent = nullptr);

    static QString Texto(const QDate& fecha);
    // An invalid date when the text is no date.
    static QDate Leer(const QString& texto);

protected:
    QString textFromDateTime(const QDateTime& dt) const override;
    QDateTime dateTimeFromText(const QString& texto) const override;
    QValidator::State validate(QString& texto, int& pos) const override;
};
