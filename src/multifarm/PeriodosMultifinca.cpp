#include "multifarm/PeriodosMultifinca.h"

#include "core/ParametrosInforme.h"

PeriodosMultifinca::PeriodosMultifinca(const QDate& hoy)
{
    // The report engine's own period rule: one calendar move back per
    // period, always from the final date, so the periods do not drift.
    ParametrosInforme e;
    e.FechaFinalInforme = QDate(hoy.year(), hoy.month(), 1).addDays(-1);
    e.UnidadPeriodo = QStringLiteral("m");
    e.Periodicidad = 1;
    e.NumeroPeriodos = kPeriodos;
    m_final = e.FechaFinalInforme;
    for (int p = 0; p < kPeriodos; ++p) {
        Periodo& r = m_periodos[size_t(kPeriodos - 1 - p)];
        r.numero = kPeriodos - p;
        r.fin = e.FinPeriodo(p);
        r.inicio = e.InicioPeriodo(p);
    }
}

int PeriodosMultifinca::NumeroDe(const QDate& fecha) const
{
    if (!fecha.isValid() || fecha < m_periodos.front().inicio || fecha > m_periodos.back().fin)
        return 0;
    for (const Periodo& p : m_periodos)
        if (!(fecha > p.fin))
            return p.numero;
    return 0;
}
