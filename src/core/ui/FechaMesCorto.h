#pragma once

#include "core/ui/CajaFecha.h"

// A date box shown as "05/sep/2024" with the program's own month table
// (ene … dic), whatever the system's locale abbreviates; it reads what the
// program's date box reads, the month by its abbreviation or its number.
class FechaMesCorto : public CajaFecha {
    Q_OBJECT
public:
    explicit FechaMesCorto(QWidget* parent = nullptr);

    static QString Texto(const QDate& fecha);
    // An invalid date when the text is no date.
    static QDate Leer(const QString& texto);

protected:
    QString textoDe(const QDate& fecha) const override;
};
