#include "economy/ValoracionHato.h"

#include "core/AtraparErrores.h"
#include "core/db/Connection.h"

#include <algorithm>
#include <cmath>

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

// The day of a stored "yyyy-MM-dd[ ...]" read from the column's bytes: the
// flock's scan reads four dates a record, and a conversion through a value
// and a text each time would cost more than the scan.
QDate dia(const db::Statement& st, int col)
{
    if (const auto d = st.diaIso(col))
        return *d;
    const char* t = st.utf8(col).data();
    return t ? dia(QVariant(QString::fromUtf8(t))) : QDate();
}

}  // namespace

Valoracion Valoracion::LeerEnInforme(db::Connection& c, Lectura lectura, const QString& procedimiento)
{
    Valoracion v;
    AtraparErrores(procedimiento, u"frmEconomia"_s, [&] { v = Valoracion(c, lectura); });
    return v;
}

Valoracion::Valoracion(db::Connection& c, Lectura lectura)
{
    // The stays as vw_InformePorTiempo gives them (entry: the farm's entry
    // date, else the entry row, else birth; straws out), read as two
    // ordered scans merged here rather than a join probed per animal.
    db::Statement e = c.prepare(u"SELECT IDAnimal, Fecha FROM EntradaAnimales WHERE Fecha IS NOT NULL ORDER BY IDAnimal"_s);
    bool hayEntrada = e.next();
    db::Statement st = c.prepare(
        u"SELECT IDAnimal, FechaIngresoGranja, FechaDeSalida, Nacimiento, Sexo, Rep, FechaDestete FROM Animales "
        "WHERE EsPajilla = 0 OR EsPajilla IS NULL ORDER BY IDAnimal"_s);
    while (st.next()) {
        Cabeza a;
        a.id = qint32(st.int64(0));
        while (hayEntrada && e.int64(0) < a.id)
            hayEntrada = e.next();
        a.entrada = dia(st, 1);
        a.salida = dia(st, 2);
        a.nacimiento = dia(st, 3);
        if (!a.entrada.isValid() && hayEntrada && e.int64(0) == a.id)
            a.entrada = dia(e, 1);
        if (!a.entrada.isValid())
            a.entrada = a.nacimiento;
        const bool conSexo = !st.isNull(4);
        a.hembra = conSexo && st.int64(4) != 0;
        a.reproductor = conSexo && st.int64(4) == 0 && st.int64(5) != 0;
        a.destete = dia(st, 6);
        if (a.entrada.isValid())
            m_cabezas.push_back(a);
    }
    if (lectura == Lectura::Categorias) {
        db::Statement cat = c.prepare(
            u"SELECT IDCategoria, Sexo, Maxima FROM Categorias WHERE Maxima < 240 ORDER BY Maxima, IDCategoria"_s);
        while (cat.next())
            m_categorias.push_back({cat.value(0).toInt(), cat.value(1).toInt() != 0, cat.value(2).toDouble()});
        // Every calving once, in the animals' order, matched by a merge.
        db::Statement p = c.prepare(
            u"SELECT IDAnimal, Fecha FROM Partos WHERE IDParto > 0 AND Fecha IS NOT NULL ORDER BY IDAnimal, Fecha"_s);
        size_t i = 0;
        while (p.next()) {
            const qint64 id = p.int64(0);
            while (i < m_cabezas.size() && m_cabezas[i].id < id)
                ++i;
            if (i < m_cabezas.size() && m_cabezas[i].id == id)
                m_cabezas[i].partos.push_back(dia(p, 1));
        }
    }
    db::Statement t = c.prepare(
        // By day, then sex and age: rows of one day's table stamped at
        // different times still come in the band order the walk needs.
        u"SELECT Fecha, Edad, Valor, Sexo FROM ParamValor WHERE IFNULL(PorKilo, 0) = 0 AND Fecha IS NOT NULL "
        "ORDER BY substr(Fecha, 1, 10), Sexo, Edad"_s);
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

int Valoracion::CategoriaPorEdad(const Cabeza& a, const QDate& fecha) const
{
    const int meses =
        a.nacimiento.isValid() ? int(std::floor(double(a.nacimiento.daysTo(fecha)) / 30.416)) : 0;
    int r = 0;
    for (const Categoria& c : m_categorias)
        if (c.hembra == a.hembra && c.maxima > meses) {
            r = c.id;
            break;
        }
    if (a.destete.isValid() && a.destete < fecha && (r == 1 || r == 2))
        r += 2;
    return r;
}

int Valoracion::CategoriaAl(const Cabeza& a, const QDate& fecha) const
{
    if (const int r = CategoriaPorEdad(a, fecha))
        return r;
    if (a.hembra) {
        const bool parida = !a.partos.empty() && a.partos.front().isValid() && a.partos.front() <= fecha;
        return parida ? 9 : 7;
    }
    return a.reproductor ? 10 : 8;
}

double Valoracion::ValorAl(const QDate& fecha, const std::vector<int>& categorias) const
{
    const basListados::TablaValor* t = tablaAl(fecha);
    if (!t || categorias.empty())
        return 0.0;
    double suma = 0.0;
    for (const Cabeza& a : m_cabezas)
        if (Presente(a, fecha) && a.nacimiento.isValid()
            && std::find(categorias.begin(), categorias.end(), CategoriaAl(a, fecha)) != categorias.end())
            suma += basListados::ValorPorEdad(a.nacimiento, fecha, a.hembra, *t);
    return suma;
}

}  // namespace ValoracionHato
