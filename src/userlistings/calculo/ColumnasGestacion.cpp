/*
 * Works out days of gestation, conception date and open days from calvings and pregnancy checks
 * held in memory. celdaGestacion builds one GestacionesLote per pass, whose constructor loads and
 * sorts the events; each cell then only walks its own animal's few entries. Fit-for-service dates
 * are the exception, loaded by apta when an animal first needs one. The gestation and conception
 * columns look at events up to the projection date, while the open-day columns take their
 * conception from concepcionVista, which has no date limit.
 */
#include "userlistings/calculo/DatosPaso.h"

#include "core/db/Connection.h"
#include "listings/columns/EventosListados.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace personalizado::calculo {

namespace {

// An animal's entries without copying them.
template <typename T>
const std::vector<T>& de(const PorAnimal<std::vector<T>>& mapa, qint32 id)
{
    // Static so that the reference returned for an animal with no entries stays valid after the
    // call.
    static const std::vector<T> ninguno;
    const std::vector<T>* v = mapa.buscar(id);
    return v ? *v : ninguno;
}

}  // namespace

// Gestation days, conception date and open days, from one read of the
// listed animals' calvings and pregnancy checks.

GestacionesLote::GestacionesLote(db::Connection& c, const QString& claves, EventosReproductivos* eventos,
                                 const FichasListadas* fichas)
    : m_c(c), m_claves(claves)
{
    // Inside this constructor the name hides the de() helper above, which the other methods use.
    const QString de = u" IN (SELECT id FROM %1)"_s.arg(claves);
    // Held in key order: the walk asks for its rows' animals in that order.
    QHash<qint32, bool> hembras;
    // Animals that do not exist are left out, and the open-day methods then read them as not
    // female and answer 0.
    if (fichas) {
        for (const auto& [id, a] : *fichas)
            if (a.existe)
                hembras.insert(id, a.hembra());
    } else {
        // A null sex counts as not female, like a stored 0.
        db::Statement st = c.prepare(u"SELECT IDAnimal, Sexo FROM Animales WHERE IDAnimal"_s + de);
        while (st.next())
            hembras.insert(qint32(st.int64(0)), !st.isNull(1) && st.int64(1) != 0);
    }
    m_hembras = PorAnimal(std::move(hembras));
    QHash<qint32, std::vector<Evento>> partos, palpaciones;
    // Read through the animal's index, then each animal's few events put
    // in entry order here rather than by a sort of the whole read.
    auto leer = [&](const QString& sql, QHash<qint32, std::vector<Evento>>& destino) {
        db::Statement st = c.prepare(sql);
        while (st.next()) {
            const QString f = st.text(1);
            // The stored text and the day are both kept because concepcionVista compares texts and
            // ultimo compares days. The number is IDParto for a calving and DiasGestacion for a
            // check.
            destino[qint32(st.int64(0))].push_back({f, DiaDe(st, 1), st.int64(2), st.int64(3)});
        }
        for (auto& v : destino)
            std::sort(v.begin(), v.end(), [](const Evento& a, const Evento& b) { return a.fila < b.fila; });
    };
    if (eventos) {
        // Kept beyond the constructor because apta may take the fit dates from the same shared
        // read later.
        m_compartidos = EventosCompartidos(*eventos);
        EventosGestacion(*eventos, partos, palpaciones);
        // The shared events need the same entry order as the statements' rows: concepcionVista
        // takes the first matching check, so the order decides between checks of one date.
        for (auto* m : {&partos, &palpaciones})
            for (auto& v : *m)
                std::sort(v.begin(), v.end(), [](const Evento& a, const Evento& b) { return a.fila < b.fila; });
    } else {
        leer(u"SELECT IDAnimal, Fecha, IDParto, rowid FROM Partos WHERE Fecha IS NOT NULL AND IDAnimal"_s + de, partos);
        leer(u"SELECT IDAnimal, Fecha, DiasGestacion, rowid FROM Palpaciones WHERE Fecha IS NOT NULL AND IDAnimal"_s + de,
             palpaciones);
    }
    m_partos = PorAnimal(std::move(partos));
    m_palpaciones = PorAnimal(std::move(palpaciones));
}

// Both limits are inclusive, and an invalid desde means no lower limit. On equal days the higher
// fila wins: of two checks on 5 March entered as rows 10 and 12, row 12 is taken. The pointer
// leads into v, so it lasts only as long as v is unchanged.
const GestacionesLote::Evento* GestacionesLote::ultimo(const std::vector<Evento>& v, const QDate& desde,
                                                       const QDate& hasta)
{
    const Evento* r = nullptr;
    for (const Evento& e : v)
        if (e.dia.isValid() && (!desde.isValid() || e.dia >= desde) && e.dia <= hasta &&
            (!r || e.dia > r->dia || (e.dia == r->dia && e.fila > r->fila)))
            r = &e;
    return r;
}

// Only the latest check counts: if it found 0 days, the answer is 0 even when an earlier one was
// positive. With a calving on 2023-01-10 and a check on 2023-06-01 that found 60 days, the answer
// for 2023-07-01 is 60 + 30 = 90.
qint64 GestacionesLote::DiasGestacion(qint32 animal, const QDate& fecha) const
{
    // The latest check since her latest calving up to the date.
    const Evento* parto = ultimo(de(m_partos, animal), {}, fecha);
    // A check on the calving day itself still counts. Without a calving, checks dated before 1900
    // are ignored.
    const Evento* chequeo = ultimo(de(m_palpaciones, animal), parto ? parto->dia : QDate(1900, 1, 1), fecha);
    if (!chequeo || chequeo->numero <= 0)
        return 0;
    return chequeo->numero + chequeo->dia.daysTo(fecha);
}

// Picks its check exactly as DiasGestacion does, and the two must stay in step so that the date
// plus the days gives the reference date. The check of 2023-06-01 with 60 days gives 2023-04-02.
QDate GestacionesLote::Concepcion(qint32 animal, const QDate& fecha) const
{
    const Evento* parto = ultimo(de(m_partos, animal), {}, fecha);
    const Evento* chequeo = ultimo(de(m_palpaciones, animal), parto ? parto->dia : QDate(1900, 1, 1), fecha);
    if (!chequeo || chequeo->numero <= 0)
        return {};
    return chequeo->dia.addDays(-chequeo->numero);
}

QDate GestacionesLote::concepcionVista(qint32 animal) const
{
    // A check of her latest check day that found days of gestation, when
    // that day comes after her latest numbered calving.
    const std::vector<Evento>& chequeos = de(m_palpaciones, animal);
    // Both start empty, which sorts before any text, so an animal with no numbered calving passes
    // the comparison with any dated check. The comparison is strict: a check with the same stored
    // date as the calving is refused, where ultimo would accept it.
    QString maximo, partoMaximo;
    for (const Evento& e : chequeos)
        if (e.fecha > maximo)
            maximo = e.fecha;
    for (const Evento& p : de(m_partos, animal))
        if (p.numero > 0 && p.fecha > partoMaximo)
            partoMaximo = p.fecha;
    if (maximo.isEmpty() || !(maximo > partoMaximo))
        return {};
    // Only checks whose text equals the latest one are tried, never an older positive one. The cut
    // to ten characters drops a time of day before the date is read.
    for (const Evento& e : chequeos)
        if (e.fecha == maximo && e.numero > 0)
            return QDate::fromString(e.fecha.left(10), Qt::ISODate).addDays(-e.numero);
    return {};
}

// The first call loads the dates of all the listed animals, so later calls are only lookups. Null
// means that the animal has no readable date.
const QDate* GestacionesLote::apta(qint32 animal)
{
    if (!m_aptas) {
        QHash<qint32, QDate> aptas;
        if (m_compartidos && m_compartidos->AptasEnAnimales()) {
            for (const basListados::AnimalListado& a : m_compartidos->Animales())
                if (a.existe && a.apta.diaDatos.isValid())
                    aptas.insert(a.id, a.apta.diaDatos);
        } else {
            db::Statement st = m_c.prepare(
                u"SELECT IDAnimal, FechaApta FROM sb_FechaApta WHERE IDAnimal IN (SELECT id FROM %1)"_s.arg(m_claves));
            while (st.next())
                if (const QDate d = DiaDe(st, 1); d.isValid())
                    aptas.insert(qint32(st.int64(0)), d);
        }
        m_aptas = PorAnimal(std::move(aptas));
    }
    return m_aptas->buscar(animal);
}

// p decides which start applies, and hasta is where the count ends; DiasAbiertos passes the
// conception as hasta when there is one.
qint64 GestacionesLote::diasDesdeElInicio(qint32 animal, const QDate& p, const QDate& hasta)
{
    // Calved by the date (her highest calving number up to it is not 0):
    // from her latest numbered calving; else from the day she was fit.
    const std::vector<Evento>& partos = de(m_partos, animal);
    const Evento* representativo = nullptr;
    for (const Evento& e : partos)
        if (e.dia.isValid() && e.dia <= p &&
            (!representativo || e.numero > representativo->numero ||
             (e.numero == representativo->numero && e.fecha > representativo->fecha)))
            representativo = &e;
    if (representativo && representativo->numero != 0) {
        // This search covers all her calvings with a number above 0, not just those up to p, and
        // goes by day where the one above goes by number. With none above 0 the result is 0.
        const Evento* numerado = nullptr;
        for (const Evento& e : partos)
            if (e.numero > 0 && e.dia.isValid() &&
                (!numerado || e.dia > numerado->dia || (e.dia == numerado->dia && e.fila > numerado->fila)))
                numerado = &e;
        return numerado ? numerado->dia.daysTo(hasta) : 0;
    }
    const QDate* a = apta(animal);
    if (!a)
        return 0;
    // A fit date after hasta counts as 0 days: fit on 2023-03-01 and counted to 2023-02-20 gives
    // -9, which becomes 0.
    const qint64 d = a->daysTo(hasta);
    return d >= 0 ? d : 0;
}

// Counts to the conception if one is seen, otherwise to p. From a numbered calving on 2023-01-10,
// a conception on 2023-04-02 gives 82 days; with none, p at 2023-07-01 gives 172.
qint64 GestacionesLote::DiasAbiertos(qint32 animal, const QDate& p)
{
    if (!m_hembras.value(animal, false))
        return 0;
    const QDate concepcion = concepcionVista(animal);
    return diasDesdeElInicio(animal, p, concepcion.isValid() ? concepcion : p);
}

// Equals DiasAbiertos when a conception is seen; without one it is 0 instead of running on to p.
qint64 GestacionesLote::DiasALaConcepcion(qint32 animal, const QDate& p)
{
    if (!m_hembras.value(animal, false))
        return 0;
    const QDate concepcion = concepcionVista(animal);
    return concepcion.isValid() ? diasDesdeElInicio(animal, p, concepcion) : 0;
}

std::optional<QString> DatosPaso::celdaGestacion(int codigo, qint32 id)
{
    if (!gestaciones) {
        Carga carga(*this);
        // The events and records are asked for inside the Carga scope, so reading them is timed as
        // loading and not as this cell's work.
        gestaciones = std::make_unique<GestacionesLote>(c, claves(), &eventosLeidos(), &fichas());
    }
    const QDate& p = periodo.proyeccion;
    if (codigo == 1) {
        const QDate d = gestaciones->Concepcion(id, p);
        return d.isValid() ? d.toString(u"yyyy-MM-dd"_s) : kGuion;
    }
    qint64 n = 0;
    if (codigo == 0) {
        n = gestaciones->DiasGestacion(id, p);
    } else {
        Carga carga(*this);  // the first asks for the fit-for-service dates
        n = codigo == 2 ? gestaciones->DiasAbiertos(id, p) : gestaciones->DiasALaConcepcion(id, p);
    }
    // 0 is what the methods return when there is nothing to count, so it shows as the dash; a
    // count that really comes to 0 looks the same.
    return n == 0 ? kGuion : QString::number(n);
}

}  // namespace personalizado::calculo
