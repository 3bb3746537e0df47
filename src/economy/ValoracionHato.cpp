#include "economy/ValoracionHato.h"

#include "core/db/Connection.h"

using namespace Qt::StringLiterals;

namespace ValoracionHato {

namespace {

// Stored dates may carry a time; the day is what counts.
QDate dia(const QVariant& v)
{
    if (v.isNull())
        return {};
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

}  // namespace

Valoracion::Valoracion(db::Connection& c)
{
    db::Statement st = c.prepare(
        u"SELECT IDAnimal, FechaEntrada, FechaSalida, nacimiento, sexo FROM vw_InformePorTiempo ORDER BY IDAnimal"_s);
    while (st.next()) {
        Cabeza a;
        a.id = st.value(0).toInt();
        a.entrada = dia(st.value(1));
        a.salida = dia(st.value(2));
        a.nacimiento = dia(st.value(3));
        a.hembra = !st.value(4).isNull() && st.value(4).toInt() != 0;
        if (a.entrada.isValid())
            m_cabezas.push_back(a);
    }
    db::Statement t = c.prepare(
        u"SELECT Fecha, Edad, Valor, Sexo FROM ParamValor WHERE IFNULL(PorKilo, 0) = 0 AND Fecha IS NOT NULL "
        "ORDER BY Fecha, Sexo, Edad"_s);
    while (t.next()) {
        const QDate fecha = dia(t.value(0));
        if (!fecha.isValid())
            continue;
        if (m_tablas.empty() || m_tablas.back().first != fecha)
            m_tablas.push_back({fecha, {}});
        // An empty value counts 0.
        m_tablas.back().second.push_back({t.value(1).toInt(), t.value(2).toDouble(), t.value(3).toInt() != 0});
    }
}

bool Valoracion::Presente(const Cabeza& a, const QDate& fecha)
{
    return a.entrada.isValid() && a.entrada <= fecha && (!a.salida.isValid() || a.salida > fecha);
}

const basListados::TablaValor* Valoracion::tablaAl(const QDate& fecha) const
{
    const basListados::TablaValor* t = nullptr;
    for (const auto& [desde, tabla] : m_tablas) {
        if (desde > fecha)
            break;
        t = &tabla;
    }
    return t;
}

double Valoracion::ValorDe(const Cabeza& a, const QDate& fecha) const
{
    const basListados::TablaValor* t = tablaAl(fecha);
    if (!t || !a.nacimiento.isValid())
        return 0.0;
    return basListados::ValorPorEdad(a.nacimiento, fecha, a.hembra, *t);
}

double Valoracion::ValorAl(const QDate& fecha) const
{
    const basListados::TablaValor* t = tablaAl(fecha);
    if (!t)
        return 0.0;
    double suma = 0.0;
    for (const Cabeza& a : m_cabezas)
        if (Presente(a, fecha) && a.nacimiento.isValid())
            suma += basListados::ValorPorEdad(a.nacimiento, fecha, a.hembra, *t);
    return suma;
}

}  // namespace ValoracionHato
