/*
 * Loads the stored generation into memory and plays it one period at a time. Leer builds the
 * series first, since each period's values are held by series position, then the periods and the
 * events. Avanzar answers the label, values, event marks and axis of the next period, and
 * Reiniciar rewinds the counters and the axis without reading again. The range scrolled to through
 * MoverVisible decides whether the axis follows the newest period.
 */
#include "animated/ReproductorVideodata.h"

#include "animated/basVideodata.h"
#include "core/db/Connection.h"

#include <QVariant>

#include <map>
#include <tuple>

using namespace Qt::StringLiterals;

ReproductorVideodata::ReproductorVideodata(std::vector<Serie> series, std::vector<Periodo> periodos,
                                           std::vector<Evento> eventos)
    : m_series(std::move(series)), m_periodos(std::move(periodos)), m_eventos(std::move(eventos))
{
    // Runs after the members are filled, since the starting axis depends on the number of periods.
    Reiniciar();
}

ReproductorVideodata ReproductorVideodata::Leer(db::Connection& c)
{
    std::vector<Serie> series;
    // Code to index in series; the same index places a code's value in every period's valores.
    std::map<int, size_t> posicion;
    {
        // Codes as numbers: ListaIndicador keeps them as text. The series
        // come in the catalogue's own order; a code it lacks follows, by
        // its number.
        db::Statement st = c.prepare(
            u"SELECT v.CodigoIndicador, (SELECT i.Nombre FROM ListaIndicador i "
            u"WHERE CAST(i.CodigoIndicador AS INTEGER) = v.CodigoIndicador ORDER BY i.rowid LIMIT 1) AS Nombre, "
            u"(SELECT MIN(i.rowid) FROM ListaIndicador i WHERE CAST(i.CodigoIndicador AS INTEGER) = v.CodigoIndicador) AS Lugar "
            u"FROM (SELECT DISTINCT CodigoIndicador FROM InformacionVideoData) v "
            u"ORDER BY Lugar IS NULL, Lugar, v.CodigoIndicador"_s);
        while (st.next()) {
            const int codigo = st.value(0).toInt();
            const QString nombre = st.value(1).isNull() ? QString::number(codigo) : st.value(1).toString();
            posicion[codigo] = series.size();
            // The axis choice is looked up as "k" plus the code, such as "k151"; a code without an
            // entry goes on the primary axis.
            series.push_back({codigo, nombre, basVideodata::Ejes().value(u"k"_s + QString::number(codigo), true)});
        }
    }
    std::vector<Periodo> periodos;
    {
        std::map<std::pair<QDate, QDate>, size_t> indice;  // (end, start)
        db::Statement st = c.prepare(u"SELECT FechaInicial, FechaFinal, CodigoIndicador, ValorCalculado "
                                     u"FROM InformacionVideoData ORDER BY FechaFinal, FechaInicial"_s);
        std::vector<std::tuple<QDate, QDate, int, QVariant>> filas;
        while (st.next())
            filas.emplace_back(st.value(0).toDate(), st.value(1).toDate(), st.value(2).toInt(), st.value(3));
        // Rows of several indicators with the same window collapse into one key; the 0 is a
        // placeholder until all the keys are known.
        for (const auto& [inicio, fin, codigo, valor] : filas)
            indice.emplace(std::pair(fin, inicio), 0);
        // The map runs by end date and then start, so positions follow time: windows ending in
        // January, February and March get 0, 1 and 2.
        for (auto& [clave, k] : indice) {
            k = periodos.size();
            periodos.push_back({clave.second, clave.first, std::vector<std::optional<double>>(series.size())});
        }
        // A null value leaves its slot empty, which is a gap. Both lookups expect to find their
        // key, as codes and windows come from the same table.
        for (const auto& [inicio, fin, codigo, valor] : filas)
            if (!valor.isNull())
                periodos[indice.at(std::pair(fin, inicio))].valores[posicion.at(codigo)] = valor.toDouble();
    }
    std::vector<Evento> eventos;
    {
        // In the file's own order, not by day: a period's marks are numbered
        // as the events were kept.
        db::Statement st = c.prepare(u"SELECT Fecha, Nombre FROM Evento WHERE Fecha IS NOT NULL ORDER BY IDEvento"_s);
        while (st.next())
            eventos.push_back({st.value(0).toDate(), st.value(1).toString()});
    }
    return ReproductorVideodata(std::move(series), std::move(periodos), std::move(eventos));
}

void ReproductorVideodata::Reiniciar()
{
    m_siguiente = 0;
    m_contador = 1;
    m_eventosDibujados = 0;
    const double n = double(m_periodos.size());
    // With 20 periods the axis spans 0 to 20 from the start; with 50 it spans 0 to 36 and grows
    // during play.
    m_eje.maximo = n < kVisibles ? n : kVisibles;
    m_eje.visibleDesde = 0;
    m_eje.visibleHasta = m_eje.maximo;
}

void ReproductorVideodata::MoverVisible(double desde, double hasta)
{
    m_eje.visibleDesde = desde;
    m_eje.visibleHasta = hasta;
}

ReproductorVideodata::Paso ReproductorVideodata::Avanzar()
{
    // Past the last period at() throws std::out_of_range, hence the terminado() condition on
    // callers.
    const Periodo& per = m_periodos.at(m_siguiente++);
    Paso p;
    p.numero = m_contador;
    p.rotulo = per.inicio.toString(u"yyyy-MM-dd"_s) + u" a "_s + per.fin.toString(u"yyyy-MM-dd"_s);
    p.valores = per.valores;
    // Both ends of the window count. The number runs on across periods, so an event that falls in
    // two overlapping windows is marked twice, under two numbers.
    for (const Evento& e : m_eventos)
        if (e.fecha >= per.inicio && e.fecha <= per.fin) {
            ++m_eventosDibujados;
            p.marcas.push_back({e.nombre + u" - "_s + QString::number(m_eventosDibujados), m_eventosDibujados});
        }
    ++m_contador;
    // From the 36th period the range ends at the counter; a visible part
    // that ended at the range's end keeps its width and follows it.
    if (m_contador > kVisibles) {
        // Tested against the old maximum, before it moves. After the 36th period the counter is
        // 37, so a view of 0 to 36 becomes 1 to 37, while one scrolled to 5 to 20 stays put.
        const bool alFinal = m_eje.visibleHasta >= m_eje.maximo;
        m_eje.maximo = m_contador;
        if (alFinal) {
            const double ancho = m_eje.visibleHasta - m_eje.visibleDesde;
            m_eje.visibleHasta = m_contador;
            m_eje.visibleDesde = m_contador - ancho;
        }
    }
    // Copied after the range has moved, so the step carries the axis its own period needs.
    p.eje = m_eje;
    return p;
}
