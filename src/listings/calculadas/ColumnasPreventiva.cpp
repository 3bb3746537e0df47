#include "listings/calculadas/DatosCalculo.h"

namespace basListados::calculadas {

// Preventive-plan dates by calving.

std::optional<double> Datos::diasDelPlan(const QString& tratamiento, double dias)
{
    if (!lineasPlan) {
        Carga carga(*this);
        leerEntera(
            [&] {
                lineasPlan.emplace();
                db::Statement st =
                    c.prepare(u"SELECT DescripcionTratamiento, Dias FROM sb_Preventivas WHERE Dias IS NOT NULL"_s);
                while (st.next()) {
                    const QPair<QString, double> clave{st.value(0).toString().toLower(), st.value(1).toDouble()};
                    if (!lineasPlan->contains(clave))
                        lineasPlan->insert(clave, std::nearbyint(numeroInicial(st.value(1).toString())));
                }
            },
            [&] { lineasPlan.emplace(); }, [this] { lineasPlan.reset(); });
    }
    return lineasPlan->value({tratamiento.toLower(), dias});
}

std::optional<QString> Datos::celdaPreventiva(int numero, FilaCalculo& fila, qint32 id)
{
    switch (numero) {
    case kPartoEsperadoPalpacion: {
        // The farmer's own listings take "Dias" as written; another spelling
        // is a treatment timed otherwise.
        const bool usuario = reglas.planPorCalvingAnterior;
        if (fila.celda(u"Por"_s).value_or(QString()).compare(u"Dias"_s, usuario ? Qt::CaseSensitive : Qt::CaseInsensitive) != 0)
            return partoEsperado(id);
        auto nada = [&] {
            fila.escribir(u"FechaAplica"_s, kGuion);
            return kGuion;
        };
        // The plan line's day count, found by the row's treatment and count.
        const std::optional<double> n = diasDelPlan(fila.celda(u"DescripcionTratamiento"_s).value_or(QString()),
                                                    numeroInicial(fila.celda(u"Dias"_s).value_or(QString())));
        if (!n || *n == 0)
            return nada();
        const qint64 g = gestacionInicio.value_or(0);
        const std::vector<Palpacion>& checks = chequeosDe(id);
        // Each check's estimated conception; its calving due within the period.
        auto enPeriodo = [&](const QDate& concepcionCheck) {
            const QDate parto = concepcionCheck.addDays(g + (usuario && *n < 0 ? qint64(*n) : 0));
            return parto >= periodo.inicial && parto <= periodo.final;
        };
        if (*n < 0) {
            QDate positiva, cualquiera;
            for (const Palpacion& x : checks) {
                // A check without gestation days dates nothing (0 days is its own date).
                const QDate k = x.fecha.addDays(-x.dias);
                if (x.sinDias || !enPeriodo(k))
                    continue;
                if (x.dias > 0 && (!positiva.isValid() || k > positiva))
                    positiva = k;
                if (!cualquiera.isValid() || k > cualquiera)
                    cualquiera = k;
            }
            if (!positiva.isValid() || cualquiera != positiva)
                return nada();
            const QDate esperado = positiva.addDays(g);
            fila.escribir(u"FechaAplica"_s, amd(esperado.addDays(qint64(*n))));
            return amd(esperado);
        }
        // A real calving in the three months up to the period's end wins over
        // an expected one.
        QDate referencia;
        leerPartos();
        for (const Parto& x : de(partos, id))
            if (usuario ? x.fecha < periodo.final
                        : x.fecha >= periodo.final.addMonths(-3) && x.fecha <= periodo.final)
                referencia = std::max(referencia, x.fecha);
        if (!referencia.isValid())
            for (const Palpacion& x : checks)
                if (const QDate k = x.fecha.addDays(-x.dias); x.dias > 0 && enPeriodo(k))
                    referencia = std::max(referencia, k.addDays(g));
        if (!referencia.isValid())
            return nada();
        const QDate aplica = referencia.addDays(qint64(*n));
        const QDate juzgada = usuario ? referencia : aplica;
        if (juzgada > periodo.inicial && juzgada < periodo.final) {
            fila.escribir(u"FechaAplica"_s, amd(aplica));
            return amd(referencia);
        }
        return std::nullopt;  // outside the period: the cells keep what they held
    }
    default:
        return kGuion;
    }
}

}  // namespace basListados::calculadas
