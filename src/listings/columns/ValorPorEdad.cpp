/*
 * Loads the per-head values in force on a date and picks an animal's value by sex and age, relying
 * on the order the query gives the rows.
 */
#include "listings/columns/ValorPorEdad.h"

#include "core/ControlErrores.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "listings/columns/ValoresAnimal.h"

using namespace Qt::StringLiterals;

namespace basListados::inline columnas {

namespace {

void cargar(db::Connection& c, const QDate& fecha, TablaValor& t, bool vacioEsError)
{
    t.clear();
    // The date bound is the following day with a strict "<", so rows of `fecha` itself count even
    // with a time stored.
    db::Statement st = c.prepare(
        u"SELECT Edad, Valor, Sexo FROM ParamValor WHERE IFNULL(PorKilo, 0) = 0 AND substr(Fecha, 1, 10) = "
        "(SELECT substr(MAX(Fecha), 1, 10) FROM ParamValor WHERE Fecha < ? AND IFNULL(PorKilo, 0) = 0) "
        "ORDER BY Sexo, Edad"_s);
    // Rows of the day count, whatever their time: the table in force is
    // every row of its day, as the valuation settings show it.
    st.bind(1, fecha.addDays(1));
    while (st.next()) {
        // Thrown in mid-read: rows already pushed stay in `t`.
        if (vacioEsError && (st.isNull(0) || st.isNull(1) || st.isNull(2)))
            throw db::Error(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s);
        t.push_back({st.value(0).toInt(), st.value(1).toDouble(), st.value(2).toInt() != 0});
    }
}

}  // namespace

TablaValor CargarTablaValorPorEdad(db::Connection& c, const QDate& fecha)
{
    TablaValor t;
    cargar(c, fecha, t, false);
    return t;
}

void CargarTablaValorPorEdad(db::Connection& c, const QDate& fecha, TablaValor& tabla) { cargar(c, fecha, tabla, true); }

double ValorPorEdad(const QDate& nacimiento, const QDate& referencia, bool hembra, const TablaValor& tabla)
{
    // Fractional on purpose of the comparison below: 400 days is about 13.15 months, past a limit
    // of 13.
    const double meses = double(nacimiento.daysTo(referencia)) / kDiasMes;
    const BandaValor* candidata = nullptr;
    for (const BandaValor& b : tabla) {
        if (b.hembra != hembra)
            continue;
        // Remembered before the test, so an age beyond every limit keeps the last band. With
        // limits 12 and 24, 13.15 and 40 months both take 24. Ages must ascend within each sex.
        candidata = &b;
        if (b.edad >= meses)
            break;
    }
    return candidata ? candidata->valor : 0.0;
}

}  // namespace basListados::columnas
