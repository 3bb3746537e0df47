/*
 * Reads an animal's stored valuations and turns them into the points of a curve, along with its
 * entry and exit values and a sort order for the rows. Cierres reduces the rows to one value per
 * month; Puntos takes such a list without touching the database and relies on its date order.
 */
#include "economy/HistorialValor.h"

#include "animals/FichaAnimal.h"
#include "core/db/Connection.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace HistorialValor {

QList<Cierre> Cierres(db::Connection& c, qint64 idAnimal)
{
    QList<Cierre> r;
    db::Statement st = c.prepare(u"SELECT Anio, Mes, Valor FROM AnimalValorizacion WHERE IDAnimal = ? AND Anio > 0 "
                                 "AND Mes BETWEEN 1 AND 12 ORDER BY Anio, Mes, IDAnimalValorizacion"_s);
    st.bindAll({idAnimal});
    while (st.next()) {
        // The next month's first day less one day gives the month's end in leap years too: 2024
        // and 2 give 1 March, then 29 February.
        const QDate fin = QDate(st.value(0).toInt(), st.value(1).toInt(), 1).addMonths(1).addDays(-1);
        // One closing per month: the last stored row stands.
        if (!r.isEmpty() && r.last().fecha == fin)
            r.last().valor = st.value(2).toDouble();
        else
            r.append({fin, st.value(2).toDouble()});
    }
    return r;
}

QList<Punto> Puntos(const QDate& nacimiento, const QList<Cierre>& cierres)
{
    QList<Punto> r;
    // Every point stands at an age: without a birth date each would read 0.
    if (cierres.isEmpty() || !nacimiento.isValid())
        return r;
    auto edad = [&](const QDate& d) { return FichaAnimal::TextoEdad(qint32(nacimiento.daysTo(d))); };
    if (cierres.size() == 1) {
        r.append({edad(cierres[0].fecha), cierres[0].valor});
        return r;
    }
    const QDate d0 = cierres.first().fecha;
    const qint64 span = d0.daysTo(cierres.last().fecha);
    QList<QDate> fechas;
    if (span <= 9) {
        for (qint64 i = 0; i <= span; ++i)
            fechas << d0.addDays(i);
    } else {
        const double paso = double(span) / 9;
        for (int i = 0; i <= 9; ++i)
            fechas << d0.addDays(FichaAnimal::Techo(i * paso));
    }
    // p marks the segment from closing p to p + 1. The sample dates rise, so p only moves forward;
    // at least two closings are certain here, as shorter lists have already returned.
    int p = 0;
    auto pendiente = [&] {
        const qint64 dias = cierres[p].fecha.daysTo(cierres[p + 1].fecha);
        return dias == 0 ? 0.0 : (cierres[p + 1].valor - cierres[p].valor) / double(dias);
    };
    double m = pendiente();
    for (const QDate& d : fechas) {
        while (d > cierres[p + 1].fecha && p + 2 < cierres.size()) {
            ++p;
            m = pendiente();
        }
        // Closings of 100 on 31 January and 129 on 29 February give a slope of 1 a day, so 10
        // February reads 110.
        r.append({edad(d), cierres[p].valor + double(cierres[p].fecha.daysTo(d)) * m});
    }
    return r;
}

Valores ValoresAnimal(db::Connection& c, qint64 idAnimal)
{
    Valores v;
    db::Statement st = c.prepare(u"SELECT ValorIngreso, ValorSalida, Presente, Nacimiento FROM Animales WHERE IDAnimal = ?"_s);
    st.bindAll({idAnimal});
    if (!st.next())
        return v;
    auto texto = [](const QVariant& x) {
        return !x.isNull() && x.toDouble() > 0 ? QString::number(x.toDouble(), 'g', 15) : QString();
    };
    v.entrada = texto(st.value(0));
    // For an animal that has left, the value is set even if its text is empty, which differs from
    // the unset one of an animal still present.
    if (!st.value(2).toBool())
        v.salida = texto(st.value(1));
    v.nacimiento = db::toDateTime(st.value(3)).date();
    return v;
}

// The heading only picks among fixed column names and never enters the SQL itself; an unknown one
// falls back to year and month. The query that uses the result must define the aliases v and a.
QString OrdenPorTitulo(const QString& titulo)
{
    // By the column alone; rows that tie on it come in the order stored.
    const auto columna = [](const QString& c) { return c + u", v.IDAnimalValorizacion"_s; };
    if (titulo == u"Edad"_s)
        return columna(u"v.Edad"_s);
    if (titulo == u"Categoría"_s)
        return columna(u"v.IDCategoria"_s);
    if (titulo == u"Proceso"_s)
        return columna(u"v.Proceso"_s);
    if (titulo == u"ID Animal"_s)
        return columna(u"a.Nombre"_s);
    if (titulo == u"Valor"_s)
        return columna(u"v.ValorAnterior"_s);
    if (titulo == u"Valor Actualizado"_s)
        return columna(u"v.Valor"_s);
    return columna(u"v.Anio, v.Mes"_s);
}

}  // namespace HistorialValor
