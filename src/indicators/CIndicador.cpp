/*
 * Computes herd figures from the farm database: counts, averages, medians and percentages over a
 * period or up to a day. The operations run inside atrapado, and the longer ones cut their work
 * into enPaso steps, so that the error handler can retry a step, go on or leave. The selection
 * m_sel acts through filtro, which adds a condition to the SQL, or through hembras, which lists
 * the females. Calvings, females and two temporary tables are read once and kept in m_lecturas,
 * which the operations share.
 */
#include "CIndicador.h"

#include "core/AtraparErrores.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "reports/ContadoresDias.h"
#include "reports/FormatoInforme.h"
#include "reports/LecturaInforme.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <map>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using LecturaInforme::Fecha;

double mediana(std::vector<double> v) { return basFunciones::fncMedianaCollection(std::move(v)); }

// As the report pages and the dashboard codes round: 57 ÷ 200 (0.28499… as
// stored) gives 0.29.
double redondeo2(double v) { return FormatoInforme::Redondear(v, 2); }

// A span of days (desde, hasta]: the later bound counts, the earlier not, as
// the report day counters count.
struct Tramo {
    // Not counted in a span: from 31 December to 10 January there are 10 days. intervalosDinamicos
    // fills the same type with closed intervals, whose first day does count, and recortar converts
    // between the two. A default Tramo has invalid dates and stands for no days.
    QDate desde;
    QDate hasta;
};

// The days of the spans, each day once.
qint64 diasUnidos(std::vector<Tramo> tramos)
{
    // Undated, empty and reversed spans go first. tramoVaca may return any of these, and the sort
    // and the day arithmetic below need valid dates.
    tramos.erase(std::remove_if(tramos.begin(), tramos.end(),
                                [](const Tramo& t) { return !t.desde.isValid() || !t.hasta.isValid() || !(t.desde < t.hasta); }),
                 tramos.end());
    std::sort(tramos.begin(), tramos.end(), [](const Tramo& a, const Tramo& b) { return a.desde < b.desde; });
    qint64 dias = 0;
    QDate fin;
    for (const Tramo& t : tramos) {
        // Starts where the counted days end, so an overlap adds nothing twice. The spans (1, 10]
        // and (5, 15] give 9 days and then 5 from day 10 on, 14 in all. A span lying inside an
        // earlier one fails the next test and leaves `fin` alone.
        const QDate desde = fin.isValid() && fin > t.desde ? fin : t.desde;
        if (t.hasta > desde) {
            dias += desde.daysTo(t.hasta);
            fin = t.hasta;
        }
    }
    return dias;
}

// The spans cut to the animal's dynamic intervals [FechaInicio, FechaFin].
std::vector<Tramo> recortar(const std::vector<Tramo>& tramos, const std::vector<Tramo>* intervalos)
{
    // A null pointer means that no interval applies and the spans stay whole, whereas an empty
    // list would leave no span at all.
    if (!intervalos)
        return tramos;
    // Intervals that overlap produce overlapping pieces here. Callers pass the result to
    // diasUnidos, which counts the shared days once.
    std::vector<Tramo> r;
    for (const Tramo& t : tramos)
        for (const Tramo& i : *intervalos) {
            // An interval's first day counts: as a span it starts the day before.
            const QDate desde = std::max(t.desde, i.desde.addDays(-1));
            const QDate hasta = std::min(t.hasta, i.hasta);
            if (desde < hasta)
                r.push_back({desde, hasta});
        }
    return r;
}

// One pass over the animal's dated rows of a table: each animal's dates in
// ascending order.
std::unordered_map<qint32, std::vector<QDate>> fechasPorAnimal(db::Connection& c, const QString& sql,
                                                               const QVariantList& p = {})
{
    // The statement must give the animal in column 0 and the date in column 1. An animal without a
    // readable date gets no entry, so a list that exists holds at least one date.
    std::unordered_map<qint32, std::vector<QDate>> r;
    db::Statement st = c.prepare(sql);
    st.bindAll(p);
    while (st.next()) {
        const QDate f = Fecha(st, 1);
        if (f.isValid())
            r[st.int32(0)].push_back(f);
    }
    for (auto& [id, v] : r)
        std::sort(v.begin(), v.end());
    return r;
}

// The first date after `d` (strictly), or none.
QDate siguiente(const std::vector<QDate>* v, const QDate& d)
{
    if (!v)
        return {};
    // The binary search relies on the ascending order from fechasPorAnimal. In 3, 8, 8, 12 the
    // date after 8 is 12, however often 8 appears.
    auto it = std::upper_bound(v->begin(), v->end(), d);
    return it == v->end() ? QDate() : *it;
}

// The latest date before `d` (strictly), or none.
QDate anterior(const std::vector<QDate>* v, const QDate& d)
{
    if (!v)
        return {};
    // The mirror case: lower_bound finds the first date not before `d`, and the one ahead of it is
    // the answer. In 3, 8, 8, 12 the date before 8 is 3, and before 3 there is none.
    auto it = std::lower_bound(v->begin(), v->end(), d);
    return it == v->begin() ? QDate() : *(it - 1);
}

// Gives a pointer into the map instead of a copy, null when the animal has no entry. It holds as
// long as the map keeps that entry, so the map must outlive the use.
template <class M>
const typename M::mapped_type* buscar(const M& m, qint32 id)
{
    auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}


// A period without days: nothing to average over.
void sinDias() { throw db::Error(ControlErrores::Err::DivisionPorCero, u"División por cero"_s); }

// Each operation traps its failures under its own name: the handler's
// answer retries the operation, goes on with what it holds (0 or an empty
// result) or leaves it; a number then reads 0 and a result is none, which
// fails the caller's own step.
// A step the handler was already asked about and told to leave.
struct SalirOperacion {};

// One failing step of an operation, told to the handler under the
// operation's name: it returns to go on past it, SalirOperacion leaves.
void pasoFallido(const QString& procedimiento, long numero, const QString& descripcion)
{
    // Throws inside the trap, so a missing value found by the program reaches the handler in the
    // same way as a failed statement.
    const auto falla = [&] { throw db::Error(numero, descripcion); };
    if (!AtraparErrores(procedimiento, u"CIndicador"_s, falla).siguio())
        throw SalirOperacion{};
}

// One step of an operation under its trap: retry runs the step again,
// going on moves to the next step with what this one left, leaving ends
// the operation.
template <class F>
void enPaso(const QString& procedimiento, F&& paso)
{
    // Since a retry runs the whole lambda again, a step that appends to a container declared
    // outside it has to clear that container first, or the rows read before the failure would
    // count twice.
    if (!AtraparErrores(procedimiento, u"CIndicador"_s, paso).siguio())
        throw SalirOperacion{};
}

// The outer trap of an operation. A result comes back as it is. Without one, a number becomes 0,
// while an object becomes its default value if the handler went on and an ObjetoNoEstablecido
// error if it left. Without enPaso steps inside, a retry repeats the operation from its beginning.
template <class R, class F>
R atrapado(const QString& procedimiento, F&& operacion)
{
    std::optional<R> r;
    // SalirOperacion is caught inside the trapped lambda, so AtraparErrores sees a normal end and
    // the handler is not asked a second time about a step it has already answered. The flag
    // carries the departure out of the lambda.
    bool salio = false;
    const ResultadoPaso p = AtraparErrores(procedimiento, u"CIndicador"_s, [&] {
        try {
            r = operacion();
        } catch (const SalirOperacion&) {
            salio = true;
        }
    });
    if (salio) {
        if constexpr (!std::is_arithmetic_v<R>)
            throw db::Error(ControlErrores::Err::ObjetoNoEstablecido,
                            u"Variable de tipo Object o la variable de bloque With no está establecida"_s);
        return R{};
    }
    if (r)
        return *std::move(r);
    // Reached when the operation itself failed outside its inner steps. For numeric types this
    // block is compiled away and the answer is 0.
    if constexpr (!std::is_arithmetic_v<R>) {
        if (!p.siguio())
            throw db::Error(ControlErrores::Err::ObjetoNoEstablecido,
                            u"Variable de tipo Object o la variable de bloque With no está establecida"_s);
    }
    return R{};
}

}  // namespace

// Rounds halves to the even neighbour: 2.5 gives 2 and 3.5 gives 4. nearbyint follows the current
// rounding mode, so the mode is set to nearest for the call and put back afterwards, leaving other
// arithmetic on the thread as it was.
qint64 CIndicador::redondeoPar(double v)
{
    const int modo = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(modo);
    return qint64(r);
}

namespace {

// The average a day, the division its own step: a period without days
// fails it and, gone on from, the average is 0.
qint64 promedioDiario(const QString& procedimiento, qint64 total, qint64 dias)
{
    // Declared outside the step so that 0 survives a failure. A total of 75 cow days over 30 days
    // is 2.5 and gives 2. Zero days occur when the period ends the day before it starts; callers
    // have already returned for negative lengths.
    qint64 r = 0;
    enPaso(procedimiento, [&] {
        if (dias == 0)
            sinDias();
        r = CIndicador::redondeoPar(double(total) / double(dias));
    });
    return r;
}

}  // namespace

qint64 CIndicador::PorcentajeEntero(qint64 parte, qint64 todo, int decimales)
{
    // A percentage of nothing is 0 here and raises no error, unlike the daily average.
    if (todo == 0)
        return 0;
    // Formatted first (halves away from zero), then made whole (halves to even).
    const double f = std::pow(10.0, decimales);
    // The two roundings can move the result. 173 of 5000 is 3.46: with one decimal it becomes 3.5
    // and then 4, with two decimals it stays 3.46 and gives 3. `decimales` therefore matters
    // although the answer is whole.
    return redondeoPar(std::round(double(parte) * 100.0 / double(todo) * f) / f);
}

// Builds the text that narrows a statement to the selected animals. It starts with AND, so the
// statement needs a WHERE before it, and it carries no ? marks, so callers bind just their own
// values. The column names are pasted in as text and must come from the code.
QString CIndicador::filtro(const QString& columnaAnimal, const QString& columnaFecha) const
{
    switch (m_sel) {
    case Seleccion::Presentes:
        // The temporary table must exist before the returned text names it. It is built on first
        // use, which is why a const method can write to the connection.
        llenarPresentes();
        return u" AND "_s + columnaAnimal + u" IN (SELECT IDAnimal FROM temp.PresentesIndicador)"_s;
    case Seleccion::Lactantes:
        llenarLactantes();
        return u" AND "_s + columnaAnimal + u" IN (SELECT IDAnimal FROM temp.LactantesIndicador)"_s;
    case Seleccion::Todos:
        // A straw has no events; the rows that name animals filter themselves.
        return {};
    case Seleccion::Incluidos:
        return u" AND "_s + columnaAnimal + u" IN (SELECT IDAnimal FROM Incluidos)"_s;
    case Seleccion::IncluidosDinamicos:
        // Without a date column an animal passes if it has any interval at all, and the caller
        // deals with the days. With one, the event itself must fall inside an interval of its
        // animal, both ends included; the first 10 characters are compared so that a time of day
        // plays no part.
        if (columnaFecha.isEmpty())
            return u" AND "_s + columnaAnimal + u" IN (SELECT IDAnimal FROM IncluidosDinamicos)"_s;
        return u" AND EXISTS (SELECT 1 FROM IncluidosDinamicos d WHERE d.IDAnimal = "_s + columnaAnimal
               + u" AND substr("_s + columnaFecha + u", 1, 10) BETWEEN substr(d.FechaInicio, 1, 10)"
                 u" AND substr(d.FechaFin, 1, 10))"_s;
    }
    return {};
}

namespace {

std::unordered_map<qint32, std::vector<Tramo>> intervalosDinamicos(db::Connection& c)
{
    // An animal may have several intervals, kept in the order read. The dates are closed bounds
    // here, unlike the spans the counters build.
    std::unordered_map<qint32, std::vector<Tramo>> r;
    db::Statement st = c.prepare(u"SELECT IDAnimal, FechaInicio, FechaFin FROM IncluidosDinamicos"_s);
    while (st.next())
        r[st.int32(0)].push_back({Fecha(st, 1), Fecha(st, 2)});
    return r;
}

// (desde, hasta] of an adult female's stay within the period, as
// ContadoresDias::NumeroDiasVaca counts it.
Tramo tramoVaca(const QDate& antes, const QDate& fin, const QDate& entrada, const QDate& salida, const QDate& primerParto)
{
    // A female without a dated calving before the last day gives the empty span. One that first
    // calves on the last day adds nothing either, as the day of calving is not counted.
    if (!primerParto.isValid() || !(primerParto < fin))
        return {};
    // The latest of three dates opens the span: first calving, the day before the period and
    // entry. For January, with an old calving, entry on the 10th and exit on the 20th, the span is
    // (10, 20], 10 days.
    QDate desde = std::max(primerParto, antes);
    if (entrada.isValid())
        desde = std::max(desde, entrada);
    // An exit after the period is cut to its last day. An exit before `desde` gives a reversed
    // span, which callers must drop, either by their own comparison or in diasUnidos.
    const QDate hasta = salida.isValid() && !(salida > fin) ? salida : fin;
    return {desde, hasta};
}

}  // namespace

// Reads all dated calvings in one pass, whatever the selection, because the same map serves the
// different operations. The cache is set when the read succeeds, so after a failure the next call
// reads again.
const std::unordered_map<qint32, std::vector<QDate>>& CIndicador::partos()
{
    if (!m_lecturas->partos)
        m_lecturas->partos = fechasPorAnimal(m_c, u"SELECT IDAnimal, Fecha FROM Partos WHERE Fecha IS NOT NULL"_s);
    return *m_lecturas->partos;
}

const std::unordered_map<qint32, QDate>& CIndicador::primerosPartos()
{
    // The earliest dated calving of each female, from the calvings read once.
    if (!m_lecturas->primerosPartos) {
        // Built aside and moved in once complete, so an error in partos() leaves the cache unset.
        // The first element is the earliest date because the lists are ascending.
        std::unordered_map<qint32, QDate> r;
        for (const auto& [id, fechas] : partos())
            if (!fechas.empty())
                r.emplace(id, fechas.front());
        m_lecturas->primerosPartos = std::move(r);
    }
    return *m_lecturas->primerosPartos;
}

// The selected females with their stay: entry (the farm's, else the first
// entry row, else birth) and exit.
void CIndicador::llenarLactantes() const
{
    // The flag makes the table a one-time job for these shared readings; later changes to Partos
    // or Secado do not reach it while the flag stays set.
    if (m_lecturas->lactantes)
        return;
    // Her latest dated calving with no dry-off since: the set several
    // operations filter by, worked out once rather than in each statement.
    m_c.execute(u"DROP TABLE IF EXISTS temp.LactantesIndicador"_s);
    m_c.execute(u"CREATE TEMP TABLE LactantesIndicador (IDAnimal INTEGER PRIMARY KEY, Fecha)"_s);
    // A dry-off on the calving day or later ends the lactation and takes the female out. Calvings
    // without a date or with an IDParto of 0 or less are not considered, and the animal must be
    // present. The calving date is stored too, since ObtenerDatoRepresentativoLactanciaActiva
    // measures days in milk from it.
    m_c.execute(
        u"INSERT INTO temp.LactantesIndicador (IDAnimal, Fecha) SELECT p.IDAnimal, p.Fecha FROM (SELECT IDAnimal, "
        "MAX(Fecha) AS Fecha FROM Partos WHERE Fecha IS NOT NULL AND IDParto > 0 GROUP BY IDAnimal) p "
        "JOIN Animales a ON a.IDAnimal = p.IDAnimal WHERE a.Presente <> 0 AND NOT EXISTS (SELECT 1 FROM Secado s "
        "WHERE s.IDAnimal = p.IDAnimal AND s.Fecha >= p.Fecha)"_s);
    // Set after the insert, so a failed statement leaves it false and the next call drops the
    // table and starts over.
    m_lecturas->lactantes = true;
}

void CIndicador::llenarPresentes() const
{
    if (m_lecturas->presentes)
        return;
    // Animales has no index on Presente: one scan for the page, not one per statement.
    m_c.execute(u"DROP TABLE IF EXISTS temp.PresentesIndicador"_s);
    m_c.execute(u"CREATE TEMP TABLE PresentesIndicador (IDAnimal INTEGER PRIMARY KEY)"_s);
    // Duplicate ids are ignored instead of breaking the primary key, and null ids are kept out.
    m_c.execute(u"INSERT OR IGNORE INTO temp.PresentesIndicador (IDAnimal) SELECT IDAnimal FROM Animales "
                "WHERE Presente <> 0 AND IDAnimal IS NOT NULL"_s);
    m_lecturas->presentes = true;
}

// Gives the females of the current selection with their entry and exit dates, straws excluded. The
// result is kept under the selection's number, so each selection is worked out once and switching
// back to an earlier one costs no new read.
const std::unordered_map<qint32, CIndicador::Lecturas::Estancia>& CIndicador::hembras()
{
    auto it = m_lecturas->hembras.find(int(m_sel));
    if (it != m_lecturas->hembras.end())
        return it->second;
    std::unordered_map<qint32, Lecturas::Estancia> r;
    // These three differ just in which females they keep, so they pick from one list in memory.
    // The included selections depend on other tables and run their own statement further down.
    if (m_sel == Seleccion::Presentes || m_sel == Seleccion::Lactantes || m_sel == Seleccion::Todos) {
        // The fixed selections share one read of every female.
        if (!m_lecturas->todasHembras) {
            // Filled aside for the same reason as the calvings: an interrupted read must not pass
            // for the full list. The entry date is the farm's own, else the earliest entry row,
            // else the birth date, and it can still be missing when all three are.
            std::vector<Lecturas::Hembra> v;
            db::Statement st = m_c.prepare(
                u"SELECT a.IDAnimal, a.Presente <> 0, COALESCE(a.FechaIngresoGranja, (SELECT MIN(e.Fecha) "
                "FROM EntradaAnimales e WHERE e.IDAnimal = a.IDAnimal), a.Nacimiento), a.FechaDeSalida FROM Animales a "
                "WHERE a.Sexo <> 0 AND COALESCE(a.EsPajilla, 0) = 0"_s);
            while (st.next())
                v.push_back({st.int32(0), st.int32(1) != 0, Lecturas::Estancia{Fecha(st, 2), Fecha(st, 3)}});
            m_lecturas->todasHembras = std::move(v);
        }
        std::unordered_set<qint32> lactantes;
        if (m_sel == Seleccion::Lactantes) {
            llenarLactantes();
            db::Statement st = m_c.prepare(u"SELECT IDAnimal FROM temp.LactantesIndicador"_s);
            while (st.next())
                lactantes.insert(qint32(st.int64(0)));
        }
        for (const Lecturas::Hembra& h : *m_lecturas->todasHembras)
            if (m_sel == Seleccion::Todos || (m_sel == Seleccion::Presentes ? h.presente : lactantes.count(h.id) > 0))
                r.emplace(h.id, h.estancia);
        return m_lecturas->hembras.emplace(int(m_sel), std::move(r)).first->second;
    }
    // filtro gets no date column, so under the dynamic selection one interval is enough to list a
    // female. Her days are cut to the intervals later, in the counters.
    db::Statement st = m_c.prepare(
        u"SELECT a.IDAnimal, COALESCE(a.FechaIngresoGranja, e.Fecha, a.Nacimiento), a.FechaDeSalida FROM Animales a "
        "LEFT JOIN (SELECT IDAnimal, MIN(Fecha) AS Fecha FROM EntradaAnimales GROUP BY IDAnimal) e "
        "ON e.IDAnimal = a.IDAnimal WHERE a.Sexo <> 0 AND COALESCE(a.EsPajilla, 0) = 0"_s
        + filtro(u"a.IDAnimal"_s, {}));
    while (st.next())
        r.emplace(st.int32(0), Lecturas::Estancia{Fecha(st, 1), Fecha(st, 2)});
    return m_lecturas->hembras.emplace(int(m_sel), std::move(r)).first->second;
}

// Adds up the days each adult female was on the farm within the period and divides by the length
// of the period. Two cows present for all 30 days and one for 15 make 75 cow days, an average of
// 2.5, returned as 2.
qint64 CIndicador::ObtenerInventarioPromedioVacasPeriodo(const QDate& inicio, const QDate& fin)
{
    const QString nombre = u"ObtenerInventarioPromedioVacasPeriodo"_s;
    return atrapado<qint64>(nombre, [&]() -> qint64 {
        // Both ends count: 1 to 31 January is 31 days. A negative length answers 0 at once, while
        // a length of exactly 0 goes on to the division step, which reports it.
        const qint64 dias = inicio.daysTo(fin) + 1;
        if (dias < 0)
            return 0;
        // Empty maps for the pointers to start on. If a read fails and the handler goes on, the
        // loop works with no calvings or no females instead of a null pointer.
        const std::unordered_map<qint32, QDate> sinPartos;
        const std::unordered_map<qint32, Lecturas::Estancia> sinHembras;
        const auto* primeros = &sinPartos;
        const auto* estancias = &sinHembras;
        enPaso(nombre, [&] { primeros = &primerosPartos(); });
        const bool dinamico = m_sel == Seleccion::IncluidosDinamicos;
        decltype(intervalosDinamicos(m_c)) intervalos;
        if (dinamico)
            enPaso(nombre, [&] { intervalos = intervalosDinamicos(m_c); });
        enPaso(nombre, [&] { estancias = &hembras(); });
        // The day before the period, because spans leave out their first day: starting at 31
        // December lets 1 January count.
        const QDate antes = inicio.addDays(-1);
        qint64 total = 0;
        for (const auto& [id, h] : *estancias) {
            if (!h.entrada.isValid()) {
                // No day to count her from: told, and past it she adds nothing.
                pasoFallido(nombre, ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s);
                continue;
            }
            const auto* p = buscar(*primeros, id);
            const Tramo t = tramoVaca(antes, fin, h.entrada, h.salida, p ? *p : QDate());
            // Cutting to several intervals can give several pieces, so the dynamic case goes
            // through recortar and diasUnidos. Otherwise there is a single span, and the
            // comparison below drops an empty or reversed one.
            if (dinamico)
                total += diasUnidos(recortar({t}, buscar(intervalos, id)));
            else if (t.desde.isValid() && t.desde < t.hasta)
                total += t.desde.daysTo(t.hasta);
        }
        return promedioDiario(nombre, total, dias);
    });
}

// Counts days in milk instead of days of stay. Each recording marked as first opens a lactation,
// which runs to a dry-off, the next calving, the exit or the end of the period. The days are added
// over the females and divided by the length of the period.
qint64 CIndicador::ObtenerVacasProduccion(const QDate& inicio, const QDate& fin)
{
    const QString nombre = u"ObtenerVacasProduccion"_s;
    return atrapado<qint64>(nombre, [&]() -> qint64 {
        const qint64 dias = inicio.daysTo(fin) + 1;
        if (dias < 0)
            return 0;
        // Built outside the steps and without a date column: the dry-offs and recordings that
        // bound a lactation may lie outside the dynamic intervals, and the days are cut to those
        // at the end.
        const QString f = filtro(u"IDAnimal"_s, {});
        const std::unordered_map<qint32, QDate> sinPrimeros;
        const std::unordered_map<qint32, std::vector<QDate>> sinPartos;
        const std::unordered_map<qint32, Lecturas::Estancia> sinHembras;
        const auto* primeros = &sinPrimeros;
        const auto* todosPartos = &sinPartos;
        const auto* entradas = &sinHembras;
        std::unordered_map<qint32, std::vector<QDate>> secados, aperturas;
        enPaso(nombre, [&] { primeros = &primerosPartos(); });
        enPaso(nombre, [&] { todosPartos = &partos(); });
        enPaso(nombre, [&] {
            secados = fechasPorAnimal(m_c, u"SELECT IDAnimal, Fecha FROM Secado WHERE Fecha IS NOT NULL"_s + f);
        });
        // The recordings that open a lactation, as vw_ControlLechero lists them.
        enPaso(nombre, [&] {
            aperturas = fechasPorAnimal(
                m_c, u"SELECT IDAnimal, Fecha FROM ControlLechero WHERE EsPrimero <> 0 AND Fecha IS NOT NULL"_s + f);
        });
        enPaso(nombre, [&] { entradas = &hembras(); });
        // A lactation starts no earlier than the female's first entry.
        std::unordered_map<qint32, QDate> primeraEntrada;
        enPaso(nombre, [&] {
            // Emptied at the start because a retry runs this step again, and emplace would keep
            // entries left over from the failed attempt.
            primeraEntrada.clear();
            db::Statement st = m_c.prepare(u"SELECT IDAnimal, MIN(Fecha) FROM EntradaAnimales WHERE IDAnimal IS NOT NULL"_s
                                           + f + u" GROUP BY IDAnimal"_s);
            while (st.next())
                primeraEntrada.emplace(st.int32(0), Fecha(st, 1));
        });
        const bool dinamico = m_sel == Seleccion::IncluidosDinamicos;
        decltype(intervalosDinamicos(m_c)) intervalos;
        if (dinamico)
            enPaso(nombre, [&] { intervalos = intervalosDinamicos(m_c); });
        const QDate antes = inicio.addDays(-1);
        qint64 total = 0;
        // Goes through the animals with an opening recording, so a female that has none adds
        // nothing, even if she calved. Animals missing from hembras() are passed over, which also
        // keeps out males and straws.
        for (const auto& [id, fechas] : aperturas) {
            const auto* h = buscar(*entradas, id);
            if (!h)
                continue;
            const auto* p = buscar(*primeros, id);
            const auto* ps = buscar(*todosPartos, id);
            const auto* ss = buscar(secados, id);
            std::vector<Tramo> tramos;
            const auto* entrada = buscar(primeraEntrada, id);
            for (const QDate& r : fechas) {
                QDate desde;
                if (entrada && entrada->isValid()) {
                    // A recording made before the first entry does not count from its own date.
                    // With a recording on 5 January and entry on 12 January the lactation starts
                    // on the 12th.
                    desde = *entrada > r ? *entrada : r;
                } else {
                    // No entry to start her milking from: told for each of her
                    // lactations; past it she starts at her stay's start.
                    pasoFallido(nombre, ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s);
                    desde = h->entrada.isValid() && h->entrada > r ? h->entrada : r;
                }
                // Strictly after the recording, so a calving on the recording's own day is taken
                // as the one that opened this lactation and does not close it.
                const QDate parto = siguiente(ps, r);
                QDate hasta;
                // Before a next calving the first dry-off from the recording's
                // own day on ends her milking; with none to come, only one
                // dated after that day does.
                if (parto.isValid()) {
                    const QDate secado = ss ? [&] {
                        auto it = std::lower_bound(ss->begin(), ss->end(), r);
                        return it == ss->end() ? QDate() : *it;
                    }()
                                            : QDate();
                    // A dry-off later than the next calving belongs to a later lactation, so the
                    // calving closes this one.
                    hasta = secado.isValid() && !(secado > parto) ? secado : parto;
                } else {
                    const QDate secado = siguiente(ss, r);
                    // With no later calving the end is the dry-off, else the exit, else the last
                    // day. A lactation opened on 5 January and dried off on the 25th gives (5,
                    // 25], 20 days of January.
                    hasta = secado.isValid() ? secado : (h->salida.isValid() ? h->salida : fin);
                }
                // `desde` goes in as the entry date and `hasta` as the exit, so tramoVaca cuts the
                // lactation to the period and to the time after the first calving.
                tramos.push_back(tramoVaca(antes, fin, desde, hasta, p ? *p : QDate()));
            }
            // The lactations of one female may overlap, for instance when two opening recordings
            // share the same dry-off. Uniting them keeps a day from counting twice.
            total += diasUnidos(recortar(tramos, dinamico ? buscar(intervalos, id) : nullptr));
        }
        return promedioDiario(nombre, total, dias);
    });
}

// Averages litres over recordings, not over animals: one with two recordings on her latest day
// weighs twice. The latest day is found for each animal separately, and failures are reported as
// ObtenerProduccionPromedioVacaDia.
double CIndicador::ObtenerPromedioUltimoControl()
{
    return atrapado<double>(u"ObtenerProduccionPromedioVacaDia"_s, [&]() -> double {
        // Every recording of the latest day counts, whatever time of day
        // each was stamped with (a morning and an evening milking alike).
        const QVariant v = m_c.scalar(
            u"SELECT AVG(c.Litros) FROM ControlLechero c JOIN (SELECT IDAnimal, MAX(Fecha) AS Fecha FROM ControlLechero "
            "WHERE Fecha IS NOT NULL"_s
            + filtro(u"IDAnimal"_s, {})
            + u" GROUP BY IDAnimal) u ON u.IDAnimal = c.IDAnimal AND substr(c.Fecha, 1, 10) = substr(u.Fecha, 1, 10)"_s);
        // AVG over no rows is null, read here as 0.
        return v.isNull() ? 0.0 : v.toDouble();
    });
}

// Gives the medians of the days in milk and of the latest litres over the females in the temporary
// table of current lactations. The two lists are independent: a female without a recording since
// calving adds days but no litres.
CDatoRepresentativoLact CIndicador::ObtenerDatoRepresentativoLactanciaActiva(const QDate& hoy)
{
    using R = CDatoRepresentativoLact;
    const QString nombre = u"ObtenerDatoRepresentativoLactanciaActiva"_s;
    return atrapado<R>(nombre, [&]() -> R {
        // A current lactation: the latest dated calving with no dry-off since;
        // its latest recording's litres and its days in milk today.
        CDatoRepresentativoLact r;
        std::vector<double> litros, dias;
        // Needed whatever the selection, because the statement below reads the table itself and
        // filtro fills it for Lactantes alone.
        enPaso(nombre, [&] { llenarLactantes(); });
        enPaso(nombre, [&] {
            litros.clear();
            dias.clear();
            // WHERE 1 is there so that the AND from filtro has something to follow. The inner
            // query takes the latest recording on or after the calving and gives null when there
            // is none.
            db::Statement st = m_c.prepare(
                u"SELECT p.IDAnimal, p.Fecha, (SELECT c.Litros FROM ControlLechero c WHERE c.IDAnimal = p.IDAnimal "
                "AND c.Fecha >= p.Fecha ORDER BY c.Fecha DESC LIMIT 1) FROM temp.LactantesIndicador p WHERE 1"_s
                + filtro(u"p.IDAnimal"_s, u"p.Fecha"_s));
            while (st.next()) {
                const QDate parto = Fecha(st, 1);
                // A calving dated after `hoy` would give negative days and is left out of that
                // list, though its litres are still taken.
                if (parto.isValid() && parto <= hoy)
                    dias.push_back(double(parto.daysTo(hoy)));
                if (!st.isNull(2))
                    litros.push_back(st.real(2));
            }
        });
        r.LitrosVacaDia = mediana(litros);
        r.DuracionPromedioLactancia = mediana(dias);
        return r;
    });
}

// Measures, for each female, the lactation closed by her latest dry-off up to `fin`: its length,
// its litres and its litres to day 305, then takes the median of each. `inicio` has a part in the
// count of dry-offs alone.
CDatoRepresentativoLact CIndicador::ObtenerDatosRepresentativosLactanciaTerminadaEntreFechas(const QDate& inicio,
                                                                                            const QDate& fin)
{
    using R = CDatoRepresentativoLact;
    const QString nombre = u"ObtenerDatosRepresentativosLactanciaTerminadaEntreFechas"_s;
    return atrapado<R>(nombre, [&]() -> R {
        CDatoRepresentativoLact r;
        // A step of its own: if the count fails and the handler goes on, NumeroSecados stays 0 and
        // the medians are still worked out.
        enPaso(nombre, [&] { r.NumeroSecados = ObtenerNumeroSecados(inicio, fin); });
        // Each female's latest dry-off up to the last day ends the lactation measured.
        const QString f = filtro(u"IDAnimal"_s, {});
        std::unordered_map<qint32, QDate> secados;
        // The bound is the day after `fin`, exclusive, so a dry-off stamped with a time on the
        // last day is included. The same form of bound is used for the periods in the other
        // operations.
        enPaso(nombre, [&] {
            secados.clear();
            db::Statement st = m_c.prepare(u"SELECT IDAnimal, MAX(Fecha) FROM Secado WHERE Fecha < ?"_s + f
                                           + u" GROUP BY IDAnimal"_s);
            st.bindAll({fin.addDays(1)});
            while (st.next())
                secados.emplace(st.int32(0), Fecha(st, 1));
        });
        struct Control {
            QDate fecha;
            double litros;
            bool primero;
        };
        std::unordered_map<qint32, std::vector<Control>> controles;
        enPaso(nombre, [&] {
            controles.clear();
            db::Statement st = m_c.prepare(
                u"SELECT IDAnimal, Fecha, Litros, EsPrimero FROM ControlLechero WHERE Fecha IS NOT NULL"_s + f
                + u" ORDER BY IDAnimal, Fecha"_s);
            while (st.next()) {
                const qint32 id = st.int32(0);
                // Recordings of females without a dry-off are not kept, which is why the dry-offs
                // have to be read first.
                if (secados.count(id))
                    controles[id].push_back({Fecha(st, 1), st.real(2), st.int32(3) != 0});
            }
        });
        std::vector<double> largos, totales, totales305;
        for (const auto& [id, s] : secados) {
            const auto* cs = buscar(controles, id);
            if (!cs || !s.isValid())
                continue;
            // The recordings come in date order, so the last assignment wins and leaves the latest
            // opening recording before the dry-off. Without one the lactation has no known start
            // and the female is left out of all three medians.
            QDate inicioLact;
            for (const Control& k : *cs)
                if (k.primero && k.fecha < s)
                    inicioLact = k.fecha;
            if (!inicioLact.isValid())
                continue;
            largos.push_back(double(inicioLact.daysTo(s)));
            const Control* previo = nullptr;
            double total = 0, total305 = 0;
            for (const Control& k : *cs) {
                if (k.fecha < inicioLact || k.fecha > s)
                    continue;
                if (previo) {
                    const qint64 diasDesde = inicioLact.daysTo(k.fecha);
                    const qint64 intervalo = previo->fecha.daysTo(k.fecha);
                    // Between two recordings the yield is taken as their mean: 20 litres on day 0
                    // and 24 on day 30 add 30 times 22, or 660. Nothing is added from the last
                    // recording to the dry-off, and a lactation with one recording totals 0.
                    const double media = (k.litros + previo->litros) / 2.0;
                    const double antes = total;
                    total += double(intervalo) * media;
                    // Up to day 305 both totals are the same. Beyond it total305 keeps its value,
                    // except for the one interval that crosses the limit.
                    if (diasDesde <= 305) {
                        total305 = total;
                    } else {
                        // The interval that crosses day 305 counts up to it, the
                        // litres taken on the straight line between the two.
                        const qint64 previoDesde = inicioLact.daysTo(previo->fecha);
                        if (previoDesde < 305 && intervalo > 0) {
                            // Recordings of 10 litres on day 290 and 4 on day 320 give parte 15
                            // and en305 7, so 15 times 8.5, or 127.5 litres, go on top of the
                            // total before this interval.
                            const double parte = double(305 - previoDesde);
                            const double en305 = previo->litros + (k.litros - previo->litros) * parte / double(intervalo);
                            total305 = antes + parte * (previo->litros + en305) / 2.0;
                        }
                    }
                }
                previo = &k;
            }
            totales.push_back(total);
            totales305.push_back(total305);
        }
        r.DuracionPromedioLactancia = mediana(largos);
        r.TotalPromedioLitros = mediana(totales);
        r.TotalPromedioLitros305 = mediana(totales305);
        // The quotient of the two medians, not a median of each female's daily yield. The test
        // avoids a division by zero when no lactation could be measured.
        if (r.DuracionPromedioLactancia > 0)
            r.LitrosVacaDia = redondeo2(r.TotalPromedioLitros / r.DuracionPromedioLactancia);
        return r;
    });
}

// Counts the present females with a dated calving and how many of them have a conception date,
// then derives the empty ones and the percentage from those two numbers.
CDatoRepresentativoPrenez CIndicador::ObtenerDatoRepresentativoPrenezVacas()
{
    using R = CDatoRepresentativoPrenez;
    return atrapado<R>(u"ObtenerDatoRepresentativoPrenezVacas"_s, [&]() -> R {
        // The adult females present (a dated calving) and those whose latest
        // check since their last calving says pregnant.
        CDatoRepresentativoPrenez r;
        // COUNT(*) counts all joined rows and COUNT(f.FechaConcepcion) those where the date is not
        // null. Both rely on sb_FechaConcepcion giving at most one row for each animal, since a
        // second would count her twice.
        db::Statement st = m_c.prepare(
            u"SELECT COUNT(*), COUNT(f.FechaConcepcion) FROM Animales a "
            "LEFT JOIN sb_FechaConcepcion f ON f.IDAnimal = a.IDAnimal "
            "WHERE a.Presente <> 0 AND a.Sexo <> 0 AND COALESCE(a.EsPajilla, 0) = 0 "
            "AND EXISTS (SELECT 1 FROM Partos p WHERE p.IDAnimal = a.IDAnimal AND p.IDParto > 0 AND p.Fecha IS NOT NULL)"_s
            + filtro(u"a.IDAnimal"_s, {}));
        if (st.next()) {
            r.NumeroVacas = st.int64(0);
            r.NumeroVacasPrenadas = st.int64(1);
        }
        r.NumeroVacasVacias = r.NumeroVacas - r.NumeroVacasPrenadas;
        // Without cows the percentage stays 0 and no division takes place.
        if (r.NumeroVacas > 0)
            r.PorcentajeVacasPrenadas = redondeo2(double(r.NumeroVacasPrenadas) * 100.0 / double(r.NumeroVacas));
        return r;
    });
}

// Has no trap of its own, so an error goes to the caller's. Inside the finished lactations
// operation that is the step that fills NumeroSecados.
qint64 CIndicador::ObtenerNumeroSecados(const QDate& inicio, const QDate& fin)
{
    // Over dynamic intervals every dry-off of the period inside its animal's
    // interval; otherwise each selected female's latest dry-off up to the
    // last day, the one whose lactation is measured (the first day is not a
    // bound).
    if (m_sel == Seleccion::IncluidosDinamicos)
        return m_c
            .scalar(u"SELECT COUNT(*) FROM Secado WHERE Fecha >= ? AND Fecha < ?"_s + filtro(u"IDAnimal"_s, u"Fecha"_s),
                    {inicio, fin.addDays(1)})
            .toLongLong();
    // A female with three dry-offs up to the last day counts once, in line with the single
    // lactation measured for her.
    return m_c
        .scalar(u"SELECT COUNT(DISTINCT IDAnimal) FROM Secado WHERE Fecha < ?"_s + filtro(u"IDAnimal"_s, {}),
                {fin.addDays(1)})
        .toLongLong();
}

CDatoRepresentativoDestete CIndicador::ObtenerDatosDestete(const QDate& inicio, const QDate& fin, int sexo)
{
    // Works out both sexes and returns one of them: any non-zero `sexo` picks the females at index
    // 0, zero the males at index 1.
    return ObtenerDatosDesteteHembrasYMachos(inicio, fin)[sexo != 0 ? 0 : 1];
}

std::array<CDatoRepresentativoDestete, 2> CIndicador::ObtenerDatosDesteteHembrasYMachos(const QDate& inicio,
                                                                                        const QDate& fin)
{
    using R = std::array<CDatoRepresentativoDestete, 2>;
    return atrapado<R>(u"ObtenerDatosDestete"_s, [&]() -> R {
        // Index 0 holds the females and index 1 the males, in the result as well as in the lists
        // of ages and weights.
        std::array<CDatoRepresentativoDestete, 2> r;
        std::array<std::vector<double>, 2> edades, pesos;
        // Sex is stored as -1 or 1 for a female depending on the writer: any non-zero.
        db::Statement st = m_c.prepare(
            u"SELECT d.Fecha, a.Nacimiento, (SELECT AVG(p.Peso) FROM Pesajes p WHERE p.IDAnimal = d.IDAnimal "
            "AND p.Fecha >= date(d.Fecha, '-8 days') AND p.Fecha < date(d.Fecha, '+9 days') AND p.Peso IS NOT NULL), "
            "a.Sexo <> 0 FROM Destetes d JOIN Animales a ON a.IDAnimal = d.IDAnimal "
            "WHERE COALESCE(a.EsPajilla, 0) = 0 AND a.Sexo IS NOT NULL AND d.Fecha >= ? AND d.Fecha < ?"_s
            + filtro(u"d.IDAnimal"_s, u"d.Fecha"_s));
        st.bindAll({inicio, fin.addDays(1)});
        while (st.next()) {
            const size_t k = st.int32(3) != 0 ? 0 : 1;
            const QDate w = Fecha(st, 0), b = Fecha(st, 1);
            // A weaning of an animal without a birth date has no age: the
            // handler is told, and going on leaves that age out.
            if (w.isValid() && !b.isValid())
                pasoFallido(u"ObtenerDatosDestete"_s, ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s);
            else if (w.isValid())
                edades[k].push_back(double(b.daysTo(w)));
            // Independent of the age: an animal without a birth date still contributes its weight,
            // and one without a weighing its age.
            if (!st.isNull(2))
                pesos[k].push_back(st.real(2));
        }
        for (size_t k = 0; k < 2; ++k) {
            // The median age is made whole with halves to even, so 90.5 days gives 90, while the
            // median weight keeps its decimals.
            r[k].EdadDestete = redondeoPar(mediana(edades[k]));
            r[k].PesoDestete = mediana(pesos[k]);
        }
        return r;
    });
}

// The median of vw_EdadPreñadas ages, each divided by 30.416, over the conceptions of the period.
// The view also lists females that had calved before, which the loop takes out.
double CIndicador::ObtenerEdadConcepcionNovillas(const QDate& inicio, const QDate& fin)
{
    return atrapado<double>(u"ObtenerEdadConcepcionNovillas"_s, [&]() -> double {
        std::vector<double> meses;
        const auto& primeros = primerosPartos();
        db::Statement st = m_c.prepare(u"SELECT IDAnimal, FechaConcepcion, edad FROM vw_EdadPreñadas "
                                       "WHERE FechaConcepcion >= ? AND FechaConcepcion < ?"_s
                                       + filtro(u"IDAnimal"_s, u"FechaConcepcion"_s));
        st.bindAll({inicio, fin.addDays(1)});
        while (st.next()) {
            const auto* p = buscar(primeros, st.int32(0));
            const QDate k = Fecha(st, 1);
            // A first calving before the conception means she was no longer a maiden. A calving on
            // or after it, the outcome of a pregnancy such as this one, keeps her in.
            if (p && *p < k)
                continue;
            meses.push_back(st.real(2) / 30.416);
        }
        return mediana(meses);
    });
}

// Measures the days from calving to conception for the conceptions of the period and spreads them
// over nine classes. The services are read without a date condition, because the first one after
// calving may lie outside the interval that holds the conception.
CDatoRepresentativoConcep CIndicador::ObtenerDatoRepresentativoConcepcion(const QDate& inicio, const QDate& fin)
{
    using R = CDatoRepresentativoConcep;
    return atrapado<R>(u"ObtenerDatoRepresentativoConcepcion"_s, [&]() -> R {
        CDatoRepresentativoConcep r;
        const QString f = filtro(u"IDAnimal"_s, {});
        const auto& todosPartos = partos();
        const auto servicios = fechasPorAnimal(
            m_c, u"SELECT IDAnimal, Fecha FROM CaloresServicios WHERE EsServicio <> 0 AND Fecha IS NOT NULL"_s + f);
        std::vector<double> intervalos, primerServicio;
        db::Statement st = m_c.prepare(u"SELECT IDAnimal, FechaConcepcion FROM vw_Palpaciones "
                                       "WHERE FechaConcepcion >= ? AND FechaConcepcion < ?"_s
                                       + filtro(u"IDAnimal"_s, u"FechaConcepcion"_s));
        st.bindAll({inicio, fin.addDays(1)});
        while (st.next()) {
            const qint32 id = st.int32(0);
            const QDate k = Fecha(st, 1);
            // The latest calving strictly before the conception. Females without one are maidens
            // and enter neither the counts nor the medians.
            const QDate c = anterior(buscar(todosPartos, id), k);
            if (!c.isValid())
                continue;
            const qint64 d = c.daysTo(k);
            ++r.TotalVacasPrenadas;
            // Classes of 30 days: 1 to 30 fall in class 0, 31 to 60 in class 1 and 211 to 240 in
            // class 7. From 241 days on it is class 8, the last.
            const size_t clase = d <= 240 ? size_t(std::max<qint64>(0, (d - 1) / 30)) : 8;
            ++r.VacasPrenadas[std::min<size_t>(clase, 8)];
            intervalos.push_back(double(d));
            // The first service after that calving, counted up to the conception. One on the day
            // of conception adds no interval, so this median covers the females that were served
            // on an earlier day.
            const QDate s = siguiente(buscar(servicios, id), c);
            if (s.isValid() && s < k)
                primerServicio.push_back(double(s.daysTo(k)));
        }
        r.IntervaloPartoConcepcion = mediana(intervalos);
        r.IntervaloPrimerServicioConcepcion = mediana(primerServicio);
        return r;
    });
}

// Counts calvings, abortions and stillbirths of the period apart for maidens and cows, and relates
// the last two to the calvings of the same group.
CDatoRepresentativoPatologia CIndicador::ObtenerDatosRepresentativosPatologias(const QDate& inicio, const QDate& fin)
{
    using R = CDatoRepresentativoPatologia;
    return atrapado<R>(u"ObtenerDatosRepresentativosPatologias"_s, [&]() -> R {
        CDatoRepresentativoPatologia r;
        const auto& primeros = primerosPartos();
        // An event is a maiden's when she has no dated calving before its date.
        const auto esNovilla = [&](qint32 id, const QDate& d) {
            // A first calving falls on the date itself, not before it, so it counts as a maiden's.
            // partosNovillas is thus the number of first calvings.
            const auto* p = buscar(primeros, id);
            return !p || !(*p < d);
        };
        const QVariantList periodo{inicio, fin.addDays(1)};
        // `fuente` is pasted in as a table or view name and must offer IDAnimal and Fecha. Each
        // row raises one of the two counters, which are passed by reference and start at 0.
        const auto contar = [&](const QString& fuente, qint64& novillas, qint64& vacas) {
            db::Statement st = m_c.prepare(u"SELECT IDAnimal, Fecha FROM "_s + fuente + u" WHERE Fecha >= ? AND Fecha < ?"_s
                                           + filtro(u"IDAnimal"_s, u"Fecha"_s));
            st.bindAll(periodo);
            while (st.next())
                ++(esNovilla(st.int32(0), Fecha(st, 1)) ? novillas : vacas);
        };
        qint64 partosNovillas = 0, partosVacas = 0;
        contar(u"Partos"_s, partosNovillas, partosVacas);
        contar(u"Abortos"_s, r.NumeroAbortosNovillas, r.NumeroAbortosVacas);
        contar(u"vw_Mortinatos"_s, r.NumeroMortinatosNovillas, r.NumeroMortinatosVacas);
        r.NumeroTotalAbortos = r.NumeroAbortosNovillas + r.NumeroAbortosVacas;
        r.NumeroTotalMortinatos = r.NumeroMortinatosNovillas + r.NumeroMortinatosVacas;
        const qint64 partos = partosNovillas + partosVacas;
        // The base is calvings, not animals: 3 abortions against 40 calvings are 7.5, returned as
        // 8. With no calvings in the group the answer is 0. Abortions are first rounded to one
        // decimal and stillbirths to two, which can change the whole number.
        r.PorcentajeAbortosNovillas = PorcentajeEntero(r.NumeroAbortosNovillas, partosNovillas, 1);
        r.PorcentajeAbortosVacas = PorcentajeEntero(r.NumeroAbortosVacas, partosVacas, 1);
        r.PorcentajeTotalAbortos = PorcentajeEntero(r.NumeroTotalAbortos, partos, 1);
        r.PorcentajeMortinatosNovillas = PorcentajeEntero(r.NumeroMortinatosNovillas, partosNovillas, 2);
        r.PorcentajeMortinatosVacas = PorcentajeEntero(r.NumeroMortinatosVacas, partosVacas, 2);
        r.PorcentajeTotalMortinatos = PorcentajeEntero(r.NumeroTotalMortinatos, partos, 2);
        return r;
    });
}

// Sorts the animals that left in the period by sex, by death or other exit, and by stage, and
// keeps a count and a sum of ages for each group.
CDatoRepresentativoDescarte CIndicador::ObtenerDatoRepresentativoDescarte(const QDate& inicio, const QDate& fin)
{
    using R = CDatoRepresentativoDescarte;
    return atrapado<R>(u"ObtenerDatoRepresentativoDescarte"_s, [&]() -> R {
        CDatoRepresentativoDescarte r;
        // The six category age limits, in months.
        std::array<double, 7> maxima{};
        {
            db::Statement st = m_c.prepare(u"SELECT IDCategoria, Maxima FROM Categorias WHERE IDCategoria BETWEEN 1 AND 6"_s);
            // Seven places let IDCategoria 1 to 6 serve as the index, with place 0 unused. A
            // category missing from the table leaves its limit at 0, and no age is below that.
            while (st.next())
                maxima[size_t(st.int64(0))] = st.real(1);
        }
        // Null when no reason carries that name. The comparison in the loop then uses 0.
        const QVariant muerte = m_c.scalar(
            u"SELECT IDMotivoSalida FROM ListaMotivosSalida WHERE NombreMotivo = 'Muerte' ORDER BY IDMotivoSalida LIMIT 1"_s);
        // A female that has calved carries a calving number, dated or not.
        std::unordered_set<qint32> paridas;
        {
            db::Statement p = m_c.prepare(u"SELECT DISTINCT IDAnimal FROM Partos WHERE IDParto <> 0"_s);
            while (p.next())
                paridas.insert(p.int32(0));
        }
        db::Statement st = m_c.prepare(
            u"SELECT a.IDAnimal, a.Sexo = -1, a.Nacimiento, a.FechaDeSalida, a.FechaDestete, COALESCE(a.Rep, 0) <> 0, "
            "(SELECT s.IDMotivoSalida FROM SalidaAnimales s WHERE s.IDAnimal = a.IDAnimal ORDER BY s.Fecha DESC LIMIT 1) "
            "FROM Animales a WHERE COALESCE(a.EsPajilla, 0) = 0 AND a.FechaDeSalida >= ? AND a.FechaDeSalida < ? "
            // -1 is a female and 0 a male: an animal of no recorded sex, or of
            // any other value, belongs to no group.
            "AND a.Sexo IN (-1, 0)"_s
            + filtro(u"a.IDAnimal"_s, u"a.FechaDeSalida"_s));
        st.bindAll({inicio, fin.addDays(1)});
        using E = CDatoRepresentativoDescarte::Etapa;
        while (st.next()) {
            const qint32 id = st.int32(0);
            const bool hembra = st.int32(1) != 0;
            const QDate nac = Fecha(st, 2), salida = Fecha(st, 3), destete = Fecha(st, 4);
            const bool rep = st.int32(5) != 0;
            // Without a reason named "Muerte" the death reason is 0; an empty reason is an exit.
            const bool esMuerte = !st.isNull(6) && st.int64(6) == (muerte.isNull() ? 0 : muerte.toLongLong());
            // Months from the birth month to the exit month; the days play no part.
            qint64 edad = 0;
            // Born on 31 January and gone on 1 March of the same year gives 2 months. If either
            // date is missing the age stays 0.
            if (nac.isValid() && salida.isValid())
                edad = (salida.year() - nac.year()) * 12 + salida.month() - nac.month();
            const double e = double(edad);
            E etapa;
            // Females are measured against the odd categories, 1, 3 and 5, and males against the
            // even ones. The tests run from the youngest stage up, so each needs just its upper
            // limit.
            if (hembra) {
                // Having calved outranks age. A young female that was weaned fails the Lactantes
                // test and falls to Crecimiento1.
                if (paridas.count(id))
                    etapa = E::Adulto;
                else if (e < maxima[1] && !destete.isValid())
                    etapa = E::Lactantes;
                else if (e < maxima[3])
                    etapa = E::Crecimiento1;
                else if (e < maxima[5])
                    etapa = E::Crecimiento2;
                else
                    etapa = E::Finalizacion;
            } else {
                // `rep` matters past the last limit alone: a younger male marked so is still
                // placed by his age.
                if (e < maxima[2] && !destete.isValid())
                    etapa = E::Lactantes;
                else if (e < maxima[4])
                    etapa = E::Crecimiento1;
                else if (e < maxima[6])
                    etapa = E::Crecimiento2;
                else
                    etapa = rep ? E::Adulto : E::Finalizacion;
            }
            auto& g = r.grupos[hembra ? 0 : 1][esMuerte ? 1 : 0][etapa];
            ++g.numero;
            // A sum of months, not an average; the count beside it is what it would be divided by.
            g.totalEdad += edad;
        }
        return r;
    });
}

// Takes the median of each sales column over the period. The selection has no effect here, since
// the sales are not tied to animals.
CDatoRepresentativoMercLeche CIndicador::ObtenerDatosMercadoLeche(const QDate& inicio, const QDate& fin)
{
    return atrapado<CDatoRepresentativoMercLeche>(u"ObtenerDatosMercadoLeche"_s, [&]() -> CDatoRepresentativoMercLeche {
        CDatoRepresentativoMercLeche r;
        // Each column's median over the period's sales, independently.
        const std::vector<std::pair<const char*, double CDatoRepresentativoMercLeche::*>> columnas = {
            {"LitrosCuota", &CDatoRepresentativoMercLeche::LitrosCuota},
            {"PrecioCuota", &CDatoRepresentativoMercLeche::PrecioCuota},
            {"PrecioBase", &CDatoRepresentativoMercLeche::PrecioBase},
            {"LitrosLeche", &CDatoRepresentativoMercLeche::LitrosLeche},
            {"BonifVolumen", &CDatoRepresentativoMercLeche::BonifVolumen},
            {"PtgeProteina", &CDatoRepresentativoMercLeche::PtgeProteina},
            {"BonifProteina", &CDatoRepresentativoMercLeche::BonifProteina},
            {"PtgeGrasa", &CDatoRepresentativoMercLeche::PtgeGrasa},
            {"BonifGrasa", &CDatoRepresentativoMercLeche::BonifGrasa},
            {"SolidosTotale", &CDatoRepresentativoMercLeche::SolidosTotale},
            {"BonifSolidos", &CDatoRepresentativoMercLeche::BonifSolidos},
            {"UFC", &CDatoRepresentativoMercLeche::UFC},
            {"BonifUFC", &CDatoRepresentativoMercLeche::BonifUFC},
            {"CCSS", &CDatoRepresentativoMercLeche::CCSS},
            {"BonifCCSS", &CDatoRepresentativoMercLeche::BonifCCSS},
            {"Reductasa", &CDatoRepresentativoMercLeche::Reductasa},
            {"BonifReductasa", &CDatoRepresentativoMercLeche::BonifReductasa},
            {"Temperatura", &CDatoRepresentativoMercLeche::Temperatura},
            {"BonifTemperatura", &CDatoRepresentativoMercLeche::BonifTemperatura},
            {"FrecRecoleccion", &CDatoRepresentativoMercLeche::FrecRecoleccion},
            {"BonifFrecRecol", &CDatoRepresentativoMercLeche::BonifFrecRecol},
            {"BonifOtros", &CDatoRepresentativoMercLeche::BonifOtros},
            {"PrecioTotal", &CDatoRepresentativoMercLeche::PrecioTotal},
        };
        // Only the columns the farm's table really has are read.
        const QStringList reales = m_c.columnNames(u"Mercado"_s);
        const auto tiene = [&](const QString& n) { return reales.contains(n, Qt::CaseInsensitive); };
        QStringList lista;
        // Runs parallel to `lista`: entry i of both belongs to column i of the statement.
        // PromedioTotal is added to `lista` afterwards and has no entry here, because it is
        // rounded to a whole number and handled apart.
        std::vector<double CDatoRepresentativoMercLeche::*> destinos;
        for (const auto& [nombre, miembro] : columnas)
            if (tiene(QLatin1String(nombre))) {
                lista << QLatin1String(nombre);
                destinos.push_back(miembro);
            }
        const bool conPromedio = tiene(u"PromedioTotal"_s);
        if (conPromedio)
            lista << u"PromedioTotal"_s;
        // With none of the columns present the SELECT would have nothing to read, so the record
        // goes back with its default values.
        if (lista.isEmpty())
            return r;
        std::vector<std::vector<double>> valores(size_t(lista.size()));
        db::Statement st = m_c.prepare(u"SELECT "_s + lista.join(u", "_s)
                                       + u" FROM Mercado WHERE Fecha >= ? AND Fecha < ?"_s);
        st.bindAll({inicio, fin.addDays(1)});
        while (st.next())
            for (int i = 0; i < lista.size(); ++i)
                if (!st.isNull(i))
                    valores[size_t(i)].push_back(st.real(i));
        // Bounded by `destinos`, which stops short of PromedioTotal when that column is there. It
        // was added last, so its values are in valores.back().
        for (size_t i = 0; i < destinos.size(); ++i)
            r.*destinos[i] = mediana(valores[i]);
        if (conPromedio)
            r.PromedioTotal = redondeoPar(mediana(valores.back()));
        return r;
    });
}

namespace {

// One row of averages or of the latest analysis; each column's average over
// the rows that fill it (SQL AVG skips nulls). A Null leaves its property at 0.
template <class F>
void leerFila(db::Connection& c, const QString& sql, const QVariantList& p, F&& asignar)
{
    db::Statement st = c.prepare(sql);
    st.bindAll(p);
    // A statement made of averages gives one row even when nothing matches, with nulls in it. One
    // that looks for the latest analysis may give none, and then the record keeps its defaults.
    if (st.next())
        asignar(st);
}

double num(const db::Statement& st, int i) { return st.isNull(i) ? 0.0 : st.real(i); }

// A family's columns, in the order of its record, and where each goes.
template <class R>
struct Columna {
    // The column as it is spelled in the table, paired with the member that receives it. Since one
    // list drives both the SELECT and the assignment, a new pair is enough to read another column.
    const char16_t* nombre;
    double R::*destino;
};

template <class R, std::size_t N>
QString Lista(const Columna<R> (&columnas)[N], const QString& alias, bool promedio)
{
    // Gives text such as AVG(d.Energia) or d.Energia, in the order of the list. Asignar reads by
    // position, so both must be given the same list and nothing may be selected ahead of it.
    QStringList l;
    for (const Columna<R>& c : columnas)
        l << (promedio ? u"AVG(%1%2)"_s : u"%1%2"_s).arg(alias, QString::fromUtf16(c.nombre));
    return l.join(u", "_s);
}

template <class R, std::size_t N>
void Asignar(const Columna<R> (&columnas)[N], const db::Statement& st, R& r)
{
    for (std::size_t i = 0; i < N; ++i)
        r.*columnas[i].destino = num(st, int(i));
}

using Min = CDatoRepresentativoAnalMin;
const Columna<Min> kMineral[] = {
    {u"MateriaSecaPorcentaje", &Min::MateriaSeca}, {u"CalcioPorcentaje", &Min::Calcio},
    {u"FosforoPorcentaje", &Min::Fosforo},         {u"MagnesioPorcentaje", &Min::Magnesio},
    {u"PotasioPorcentaje", &Min::Potasio},         {u"CobreMgKg", &Min::Cobre},
    {u"HierroMgKg", &Min::Hierro},                 {u"ZincMgKg", &Min::Zinc},
    {u"ManganesoMgKg", &Min::Manganeso},           {u"BoroMgKg", &Min::Boro},
    {u"AzufreMgKg", &Min::Azufre},                 {u"KgAlimento", &Min::KgAlimento},
};

using Brom = CDatoRepresentativoAnalBrom;
const Columna<Brom> kBromatologico[] = {
    {u"MateriaSecaPorcentaje", &Brom::MateriaSeca}, {u"ProteinaPorcentaje", &Brom::Proteina},
    {u"ProteinaPasantePorcentaje", &Brom::ProteinaPasante}, {u"FDNPorcentaje", &Brom::FDN},
    {u"FDAPorcentaje", &Brom::FDA}, {u"Energia", &Brom::Energia}, {u"KgAlimento", &Brom::KgAlimento},
};

using Aforo = CDatoRepresentativoAnalAforo;
// CapacidadCarga last: it is worked out from the row's area.
const Columna<Aforo> kAforo[] = {
    {u"Aforo", &Aforo::Aforo},
    {u"DiasPastoreo", &Aforo::DiasPastoreo},
    {u"DiasRecuperacion", &Aforo::DiasRecuperacion},
    {u"AreaFinca", &Aforo::AreaFinca},
    {u"PesoAnimal", &Aforo::PesoAnimal},
    {u"ProduccionAnimal", &Aforo::ProduccionAnimal},
    {u"PorcentajeMateriaSeca", &Aforo::PorcentajeMateriaSeca},
    {u"PorcentajeSuplemento", &Aforo::PorcentajeSuplemento},
    {u"PorcentajePerdidaPastoreo", &Aforo::PorcentajePerdidaPastoreo},
    {u"PorcentajePerdidaMalezas", &Aforo::PorcentajePerdidaMalezas},
    {u"PorcentajePerdidaClima", &Aforo::PorcentajePerdidaClima},
    {u"CapacidadCarga", &Aforo::CapacidadCarga},
};

using CO2 = CDatoRepresentativoAnalCO2;
// After the two day counts, which are whole.
const Columna<CO2> kCO2[] = {
    {u"KilosCO2Mt2", &CO2::KilosCO2Mt2},
    {u"Metro2", &CO2::Metro2},
    {u"AreaHectareas", &CO2::AreaHectareas},
    {u"KilosCO2AnioArboles", &CO2::KilosCO2AnioArboles},
    {u"PorcentajeSuplementacion", &CO2::PorcentajeSuplementacion},
    {u"PorcentajeProteinaCruda", &CO2::PorcentajeProteinaCruda},
    {u"PesoAnimal", &CO2::PesoAnimal},
    {u"ProduccionLeche", &CO2::ProduccionLeche},
    {u"ProduccionCarne", &CO2::ProduccionCarne},
    {u"PorcentajeVacasProduccion", &CO2::PorcentajeVacasProduccion},
    {u"PesoPromedioCria", &CO2::PesoPromedioCria},
    {u"GananciaDiariaCriaKg", &CO2::GananciaDiariaCriaKg},
    {u"CriasHembraAnio", &CO2::CriasHembraAnio},
    {u"KilosCO2LitroLeche", &CO2::KilosCO2LitroLeche},
    {u"KilosCO2KiloCarne", &CO2::KilosCO2KiloCarne},
};

void asignarAforo(Aforo& r, const db::Statement& st)
{
    // CapacidadCarga first receives the stored column and is then divided by the area over 10000:
    // 50 with an area of 20000 gives 25. For the averages this divides the mean capacity by the
    // mean area, and an area of 0 or less gives 0.
    Asignar(kAforo, st, r);
    // A quotient beyond a double leaves the capacity at 0, without a message.
    const double capacidad = r.AreaFinca > 0 ? r.CapacidadCarga / (r.AreaFinca / 10000.0) : 0.0;
    r.CapacidadCarga = std::isfinite(capacidad) ? capacidad : 0.0;
}

// A day count is a 16-bit whole number: beyond it the assignment's step
// fails for the handler; going on leaves the property at 0, leaving ends
// the assignment with what it filled.
bool diasCO2(const db::Statement& st, int i, qint64& destino)
{
    return AtraparErrores(u"AsignarDatoRepresentativoCO2"_s, u"CIndicador"_s, [&] {
               if (st.isNull(i))
                   return;
               const double v = st.real(i);
               // Values of 65536 and beyond skip the conversion, which is undefined for a double
               // too large for the integer, and are given a number that fails the range test.
               // Rounding comes before that test: 32767.4 passes as 32767, while 32767.5 becomes
               // 32768 and overflows.
               const qint64 dias = std::fabs(v) < 65536.0 ? CIndicador::redondeoPar(v) : 65536;
               if (dias < -32768 || dias > 32767)
                   throw db::Error(ControlErrores::Err::Desbordamiento, u"Desbordamiento"_s);
               destino = dias;
           })
        .siguio();
}

void asignarCO2(CO2& r, const db::Statement& st)
{
    // If the handler leaves either day count, the remaining fields keep their defaults and the
    // operation still returns the record.
    if (!diasCO2(st, 0, r.DiasPastoreo) || !diasCO2(st, 1, r.DiasRecuperacion))
        return;
    // The two day counts occupy columns 0 and 1, so entry i of the list is found in column i + 2.
    // Asignar counts from 0 and would not fit here.
    for (std::size_t i = 0; i < std::size(kCO2); ++i)
        r.*kCO2[i].destino = st.isNull(int(i) + 2) ? 0.0 : st.real(int(i) + 2);
}

// The latest date of a family's analyses up to a day, over the analyses
// alone: feed row 1 is looked for on that date only.
const QString kUltimaFecha = u"(SELECT MAX(Fecha) FROM %1 WHERE Fecha < ?%2)"_s;

}  // namespace

CDatoRepresentativoAnalMin CIndicador::ObtenerDatosRepresentativosAnalisisMineralPromedio(const QDate& inicio,
                                                                                         const QDate& fin)
{
    using R = CDatoRepresentativoAnalMin;
    return atrapado<R>(u"ObtenerDatosRepresentativosAnalisisMineralPromedio"_s, [&]() -> R {
        CDatoRepresentativoAnalMin r;
        // Averages row 1 of the analyses dated in the period. The detail row has no date of its
        // own, so the join brings in the one of its analysis.
        leerFila(m_c,
                 u"SELECT %1 FROM AnalisisMineralDetalle d JOIN AnalisisMineral m ON m.IDAnalisisMineral = d.IDAnalisisMineral "
                 "WHERE d.Fila = 1 AND m.Fecha >= ? AND m.Fecha < ?"_s.arg(Lista(kMineral, u"d."_s, true)),
                 {inicio, fin.addDays(1)}, [&](const db::Statement& st) { Asignar(kMineral, st, r); });
        return r;
    });
}

CDatoRepresentativoAnalMin CIndicador::ObtenerDatosRepresentativosAnalisisMineralUltimo(const QDate& fecha)
{
    using R = CDatoRepresentativoAnalMin;
    return atrapado<R>(u"ObtenerDatosRepresentativosAnalisisMineralUltimo"_s, [&]() -> R {
        CDatoRepresentativoAnalMin r;
        // The date is settled first, over all analyses. If none on that date has a row 1 the
        // result stays at its defaults and no earlier analysis is tried; if several share the
        // date, the lowest key is used.
        leerFila(m_c,
                 u"SELECT %1 FROM AnalisisMineralDetalle d JOIN AnalisisMineral m ON m.IDAnalisisMineral = d.IDAnalisisMineral "
                 "WHERE d.Fila = 1 AND m.Fecha = %2 ORDER BY m.IDAnalisisMineral LIMIT 1"_s.arg(
                     Lista(kMineral, u"d."_s, false), kUltimaFecha.arg(u"AnalisisMineral"_s, QString())),
                 {fecha.addDays(1)}, [&](const db::Statement& st) { Asignar(kMineral, st, r); });
        return r;
    });
}

CDatoRepresentativoAnalBrom CIndicador::ObtenerDatosRepresentativosAnalisisBromatologicoPromedio(const QDate& inicio,
                                                                                                const QDate& fin)
{
    using R = CDatoRepresentativoAnalBrom;
    return atrapado<R>(u"ObtenerDatosRepresentativosAnalisisBromatologicoPromedio"_s, [&]() -> R {
        CDatoRepresentativoAnalBrom r;
        // Follows the mineral average on the nutritional tables, with kBromatologico deciding both
        // the columns selected and the fields filled.
        leerFila(m_c,
                 u"SELECT %1 FROM AnalisisNutricionalDetalle d "
                 "JOIN AnalisisNutricional m ON m.IDAnalisisNutricional = d.IDAnalisisNutricional "
                 "WHERE d.Fila = 1 AND m.Fecha >= ? AND m.Fecha < ?"_s.arg(Lista(kBromatologico, u"d."_s, true)),
                 {inicio, fin.addDays(1)}, [&](const db::Statement& st) { Asignar(kBromatologico, st, r); });
        return r;
    });
}

CDatoRepresentativoAnalBrom CIndicador::ObtenerDatosRepresentativosAnalisisBromatologicoUltimo(const QDate& fecha)
{
    using R = CDatoRepresentativoAnalBrom;
    return atrapado<R>(u"ObtenerDatosRepresentativosAnalisisBromatologicoUltimo"_s, [&]() -> R {
        CDatoRepresentativoAnalBrom r;
        // The bound is the day after `fecha`, so an analysis made on that day is eligible. As in
        // the mineral case, only row 1 of the latest date is considered.
        leerFila(m_c,
                 u"SELECT %1 FROM AnalisisNutricionalDetalle d "
                 "JOIN AnalisisNutricional m ON m.IDAnalisisNutricional = d.IDAnalisisNutricional "
                 "WHERE d.Fila = 1 AND m.Fecha = %2 ORDER BY m.IDAnalisisNutricional LIMIT 1"_s.arg(
                     Lista(kBromatologico, u"d."_s, false), kUltimaFecha.arg(u"AnalisisNutricional"_s, QString())),
                 {fecha.addDays(1)}, [&](const db::Statement& st) { Asignar(kBromatologico, st, r); });
        return r;
    });
}

CDatoRepresentativoAnalAforo CIndicador::ObtenerDatosRepresentativosAnalisisAforoPromedio(const QDate& inicio,
                                                                                         const QDate& fin)
{
    using R = CDatoRepresentativoAnalAforo;
    return atrapado<R>(u"ObtenerDatosRepresentativosAnalisisAforoPromedio"_s, [&]() -> R {
        CDatoRepresentativoAnalAforo r;
        // This table has no detail rows, so there is no join and the column names take an empty
        // alias.
        leerFila(m_c, u"SELECT %1 FROM AnalisisAforo WHERE Fecha >= ? AND Fecha < ?"_s.arg(Lista(kAforo, {}, true)),
                 {inicio, fin.addDays(1)}, [&](const db::Statement& st) { asignarAforo(r, st); });
        return r;
    });
}

CDatoRepresentativoAnalAforo CIndicador::ObtenerDatosRepresentativosAnalisisAforoUltimo(const QDate& fecha)
{
    using R = CDatoRepresentativoAnalAforo;
    return atrapado<R>(u"ObtenerDatosRepresentativosAnalisisAforoUltimo"_s, [&]() -> R {
        CDatoRepresentativoAnalAforo r;
        // asignarAforo divides this one row's own capacity by its own area, whereas the average
        // version works with the two means.
        leerFila(m_c,
                 u"SELECT %1 FROM AnalisisAforo WHERE Fecha = %2 ORDER BY IDAnalisisAforo LIMIT 1"_s.arg(
                     Lista(kAforo, {}, false), kUltimaFecha.arg(u"AnalisisAforo"_s, QString())),
                 {fecha.addDays(1)}, [&](const db::Statement& st) { asignarAforo(r, st); });
        return r;
    });
}

CDatoRepresentativoAnalCO2 CIndicador::ObtenerDatosRepresentativosAnalisisCO2Promedio(const QDate& inicio,
                                                                                     const QDate& fin)
{
    using R = CDatoRepresentativoAnalCO2;
    return atrapado<R>(u"ObtenerDatosRepresentativosAnalisisCO2Promedio"_s, [&]() -> R {
        CDatoRepresentativoAnalCO2 r;
        // The day counts lead the SELECT because asignarCO2 expects them in columns 0 and 1. Their
        // averages can be fractions and are rounded to whole days there.
        leerFila(m_c,
                 u"SELECT AVG(DiasPastoreo), AVG(DiasRecuperacion), %1 FROM AnalisisCO2 WHERE Fecha >= ? AND Fecha < ?"_s.arg(
                     Lista(kCO2, {}, true)),
                 {inicio, fin.addDays(1)}, [&](const db::Statement& st) { asignarCO2(r, st); });
        return r;
    });
}

CDatoRepresentativoAnalCO2 CIndicador::ObtenerDatosRepresentativosAnalisisCO2Ultimo(const QDate& fecha,
                                                                                   const QString& tipo)
{
    using R = CDatoRepresentativoAnalCO2;
    return atrapado<R>(u"ObtenerDatosRepresentativosAnalisisCO2Ultimo"_s, [&]() -> R {
        CDatoRepresentativoAnalCO2 r;
        // `tipo` is bound twice, around the date: once for the row itself and once inside the
        // query for the latest date. Without the second, a newer analysis of another type would
        // set the date and this type would find no row.
        leerFila(m_c,
                 u"SELECT DiasPastoreo, DiasRecuperacion, %1 FROM AnalisisCO2 WHERE Tipo = ? AND Fecha = %2 "
                 "ORDER BY IDAnalisisCO2 LIMIT 1"_s.arg(Lista(kCO2, {}, false),
                                                       kUltimaFecha.arg(u"AnalisisCO2"_s, u" AND Tipo = ?"_s)),
                 {tipo, fecha.addDays(1), tipo}, [&](const db::Statement& st) { asignarCO2(r, st); });
        return r;
    });
}
