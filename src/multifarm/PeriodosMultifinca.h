#pragma once

#include <QDate>

#include <array>

// The twelve month-long periods of a multi-farm run: the last one ends on
// the last day of the month before the run's, each earlier one a month
// before (a shorter month's last day where the day does not exist), and
// each starts the day after the one before it ends. Numbered 12 for the
// newest down to 1 for the oldest.
class PeriodosMultifinca {
public:
    static constexpr int kPeriodos = 12;

    struct Periodo {
        int numero = 0;
        QDate inicio, fin;
        int dias() const { return int(inicio.daysTo(fin)) + 1; }
        bool contiene(const QDate& f) const { return f.isValid() && !(f < inicio) && !(f > fin); }
    };

    explicit PeriodosMultifinca(const QDate& hoy);

    // The first day of the run's month less one day.
    QDate FechaFinal() const { return m_final; }
    // Period number n (1 the oldest, 12 the newest).
    const Periodo& operator[](int numero) const { return m_periodos[size_t(numero - 1)]; }
    // The number of the period that holds the day; 0 for none.
    int NumeroDe(const QDate& fecha) const;
    QDate Inicio() const { return m_periodos[0].inicio; }

private:
    QDate m_final;
    std::array<Periodo, kPeriodos> m_periodos;
};
