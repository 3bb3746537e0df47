/*
 * Builds per-animal lists of reproductive dates and counts days or events from them. Rows come
 * from three tables, or from calvings already in memory, and are sorted before use because the
 * counters find their dates by binary search. Each day counter first cuts the period to the
 * animal's stay, then narrows that window by maturity, calvings and conceptions. The overloads
 * taking a connection load one animal's history and pass it to the same pure counters.
 */
#include "reports/ContadoresReproduccion.h"

#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "reports/LecturaInforme.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ContadoresDias {

namespace {

// One table's rows into `r`, all animals or one.
void leerTabla(db::Connection& c, Tabla tabla, std::optional<qint32> animal, Historias& r, FilasLeidas* filas)
{
    // Appended to the end of each query, so every query below must already have a WHERE clause and
    // nothing after it.
    const QString donde = animal ? u" AND IDAnimal = ?"_s : QString();
    auto preparar = [&](const QString& sql) {
        db::Statement st = c.prepare(sql + donde);
        if (animal)
            st.bind(1, *animal);
        return st;
    };
    // Called after the row loop, so a read that throws records no count.
    auto contar = [&](const QString& nombre, qint64 n) {
        if (filas)
            filas->emplace_back(nombre, n);
    };
    switch (tabla) {
    case Tabla::Partos: {
        db::Statement st = preparar(u"SELECT IDAnimal, IDParto, Fecha FROM Partos WHERE Fecha IS NOT NULL"_s);
        qint64 n = 0;
        while (st.next()) {
            // Counted before the date is checked, so the total includes rows whose date turns out
            // invalid and is skipped.
            ++n;
            const QDate f = LecturaInforme::Fecha(st, 2);
            if (!f.isValid())
                continue;
            HistoriaReproductiva& h = r[st.int32(0)];
            h.partos.push_back(f);
            if (st.int64(1) > 0)
                h.partosNumerados.push_back(f);
        }
        contar(u"Partos"_s, n);
        break;
    }
    case Tabla::Palpaciones: {
        // Checks of 20 days or less establish no pregnancy.
        db::Statement st = preparar(u"SELECT IDAnimal, Fecha, DiasGestacion FROM Palpaciones "
                                    u"WHERE DiasGestacion > 20 AND Fecha IS NOT NULL"_s);
        qint64 n = 0;
        while (st.next()) {
            ++n;
            const QDate f = LecturaInforme::Fecha(st, 1);
            // The conception day is counted back from the check in whole days: 25.7 days found on
            // 30 April gives 25, so 5 April.
            if (f.isValid())
                r[st.int32(0)].concepciones.push_back(f.addDays(-qint64(std::floor(st.real(2)))));
        }
        contar(u"Palpaciones"_s, n);
        break;
    }
    case Tabla::CaloresServicios: {
        db::Statement st =
            preparar(u"SELECT IDAnimal, Fecha, EsServicio FROM CaloresServicios WHERE Fecha IS NOT NULL"_s);
        qint64 n = 0;
        while (st.next()) {
            ++n;
            const QDate f = LecturaInforme::Fecha(st, 1);
            if (!f.isValid())
                continue;
            HistoriaReproductiva& h = r[st.int32(0)];
            h.calores.push_back(f);
            // A service goes into both lists, so servicios is a subset of calores.
            if (LecturaInforme::SiNo(st, 2) == 1)
                h.servicios.push_back(f);
        }
        contar(u"CaloresServicios"_s, n);
        break;
    }
    }
}

void ordenar(Historias& r)
{
    // primeraEntre, ultimaEntre and the heat count all rely on ascending order; no query asks for
    // it, so it is set here.
    for (auto& [id, h] : r)
        for (auto* lista : {&h.partos, &h.partosNumerados, &h.concepciones, &h.calores, &h.servicios})
            std::sort(lista->begin(), lista->end());
}

// Reads the three tables, all animals or one; `partos` spares the first.
Historias leer(db::Connection& c, std::optional<qint32> animal, const SeleccionInformes::Partos* partos,
               FilasLeidas* filas)
{
    Historias r;
    if (partos) {
        for (const auto& [id, lista] : *partos)
            for (const SeleccionInformes::Parto& p : lista) {
                // The calvings in memory cover many animals, so the single-animal restriction made
                // by SQL elsewhere is applied by hand.
                if (!p.fecha.isValid() || (animal && id != *animal))
                    continue;
                HistoriaReproductiva& h = r[id];
                h.partos.push_back(p.fecha);
                if (p.numero > 0)
                    h.partosNumerados.push_back(p.fecha);
            }
    } else {
        leerTabla(c, Tabla::Partos, animal, r, filas);
    }
    leerTabla(c, Tabla::Palpaciones, animal, r, filas);
    leerTabla(c, Tabla::CaloresServicios, animal, r, filas);
    ordenar(r);
    return r;
}

// The counting window: the period cut by the stay; false when they do not meet.
bool ventana(const QDate& inicio, const QDate& fin, const QDate& entrada, const QDate& salida, QDate& desde,
             QDate& hasta)
{
    // Both outputs are set even when false is returned, so callers must test the result before
    // using them. A period of 1 to 31 January with entry on the 10th and exit on the 20th gives 10
    // to 20.
    desde = inicio;
    hasta = fin;
    if (entrada.isValid()) {
        if (entrada > fin)
            return false;
        if (entrada > inicio)
            desde = entrada;
    }
    if (salida.isValid()) {
        if (salida < inicio)
            return false;
        if (salida < fin)
            hasta = salida;
    }
    return true;
}

// The earliest date of a sorted list in [desde, hasta].
std::optional<QDate> primeraEntre(const std::vector<QDate>& fechas, const QDate& desde, const QDate& hasta)
{
    // The first date not before desde; if even that one lies past hasta, the range is empty.
    const auto it = std::lower_bound(fechas.begin(), fechas.end(), desde);
    if (it == fechas.end() || *it > hasta)
        return std::nullopt;
    return *it;
}

// The latest date of a sorted list in [desde, hasta] (an invalid `desde`: from the first).
std::optional<QDate> ultimaEntre(const std::vector<QDate>& fechas, const QDate& desde, const QDate& hasta)
{
    // upper_bound lands just past the dates equal to hasta, so the element before it is the latest
    // one in range, with hasta itself included.
    const auto it = std::upper_bound(fechas.begin(), fechas.end(), hasta);
    if (it == fechas.begin())
        return std::nullopt;
    const QDate& f = *std::prev(it);
    if (desde.isValid() && f < desde)
        return std::nullopt;
    return f;
}

// Inclusive count: the 10th to the 20th gives 11, and a single day gives 1.
qint64 dias(const QDate& desde, const QDate& hasta) { return desde.daysTo(hasta) + 1; }

}  // namespace

Historias CargarHistorias(db::Connection& c, const SeleccionInformes::Partos* partos, FilasLeidas* filas)
{
    return leer(c, std::nullopt, partos, filas);
}

Historias DesdePartos(const SeleccionInformes::Partos& partos)
{
    // Fills only the two calving lists; conceptions, heats and services stay empty until LeerTabla
    // adds them.
    Historias r;
    for (const auto& [id, lista] : partos)
        for (const SeleccionInformes::Parto& p : lista) {
            if (!p.fecha.isValid())
                continue;
            HistoriaReproductiva& h = r[id];
            h.partos.push_back(p.fecha);
            if (p.numero > 0)
                h.partosNumerados.push_back(p.fecha);
        }
    ordenar(r);
    return r;
}

void LeerTabla(db::Connection& c, Tabla tabla, Historias& historias, FilasLeidas* filas)
{
    // Read apart first: a read that fails midway leaves no rows of it.
    Historias leidas;
    // Duplicates are not removed when lists are joined, so reading the same table twice into one
    // map would double its dates and with them the heat count.
    leerTabla(c, tabla, std::nullopt, leidas, filas);
    for (auto& [id, de] : leidas) {
        HistoriaReproductiva& h = historias[id];
        auto unir = [](std::vector<QDate>& a, std::vector<QDate>& b) {
            if (b.empty())
                return;
            if (a.empty()) {
                // An empty target takes over the list without copying; leidas is discarded
                // afterwards, so emptying it does no harm.
                a = std::move(b);
                std::sort(a.begin(), a.end());
                return;
            }
            a.insert(a.end(), b.begin(), b.end());
            std::sort(a.begin(), a.end());
        };
        unir(h.partos, de.partos);
        unir(h.partosNumerados, de.partosNumerados);
        unir(h.concepciones, de.concepciones);
        unir(h.calores, de.calores);
        unir(h.servicios, de.servicios);
    }
}

HistoriaReproductiva CargarHistoria(db::Connection& c, qint32 animal)
{
    Historias h = leer(c, animal, nullptr, nullptr);
    const auto it = h.find(animal);
    // An animal with no rows gives an empty history, not an error.
    return it == h.end() ? HistoriaReproductiva{} : std::move(it->second);
}

std::optional<double> MaximaCrecimientoII(db::Connection& c)
{
    // With several rows of that label, the lowest IDCategoria wins.
    const QVariant v = c.scalar(u"SELECT Maxima FROM Categorias WHERE Etiqueta = ? ORDER BY IDCategoria LIMIT 1"_s,
                                {u"Hembra Crecimiento II"_s});
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    bool ok = false;
    const double m = v.toDouble(&ok);
    return ok ? std::optional(m) : std::nullopt;
}

QDate FechaMadurez(const QDate& nacimiento, const std::optional<double>& maxima)
{
    if (!nacimiento.isValid() || !maxima)
        return QDate();
    // A limit of 15 months gives 15 × 30.416 = 456.24, so 456 days after birth.
    return nacimiento.addDays(qint64(std::floor(*maxima * 30.416)));
}

qint64 NumeroDiasToro(const QDate& inicio, const QDate& fin, const QDate& entrada, const QDate& salida)
{
    QDate desde, hasta;
    if (!ventana(inicio, fin, entrada, salida, desde, hasta))
        return 0;
    return dias(desde, hasta);
}

namespace {

// The counters over a look-up of the conceptions per step (null: leave, 0).
template <class Leer>
qint64 novillaVacia(const QDate& inicio, const QDate& fin, const QDate& entrada, const QDate& salida,
                    const QDate& madurez, const HistoriaReproductiva& h, Leer&& leer)
{
    // The cheap date tests come first, so leer is not called for an animal they already exclude.
    QDate desde, hasta;
    if (!ventana(inicio, fin, entrada, salida, desde, hasta))
        return 0;
    // Without a birth date she is of no age: never a maiden of breeding age.
    if (!madurez.isValid() || madurez > hasta)
        return 0;
    if (madurez > desde)
        desde = madurez;
    // The list is sorted, so its first date alone tells whether she has a numbered calving by the
    // end of the window.
    if (!h.partosNumerados.empty() && !(h.partosNumerados.front() > hasta))
        return 0;
    // Step 5 asks whether she had conceived by the start, step 6 which conception closes the
    // window. The first list is not used after the second look-up, so a callback may reuse one
    // buffer.
    const std::vector<QDate>* previas = leer(5);
    if (!previas)
        return 0;
    if (!previas->empty() && !(previas->front() > desde))
        return 0;
    const std::vector<QDate>* enVentana = leer(6);
    if (!enVentana)
        return 0;
    // Of several conceptions in the window the earliest ends it.
    if (const auto c = primeraEntre(*enVentana, desde, hasta))
        hasta = *c;
    // Window 1 to 31 January, mature on the 10th, conceived on the 20th: 11 days, the conception
    // day included.
    return dias(desde, hasta);
}

// Uses every dated calving, whatever its number, while the maiden counter looks only at numbered
// ones. The latest calving in the window takes precedence over an earlier one, and the test for
// pregnancy at the start is then skipped, since that pregnancy has ended.
template <class Leer>
qint64 vacaVacia(const QDate& inicio, const QDate& fin, const QDate& entrada, const QDate& salida,
                 const HistoriaReproductiva& h, Leer&& leer)
{
    QDate desde, hasta;
    if (!ventana(inicio, fin, entrada, salida, desde, hasta))
        return 0;
    const std::optional<QDate> anterior = ultimaEntre(h.partos, QDate(), desde);
    const std::optional<QDate> dentro = ultimaEntre(h.partos, desde, hasta);
    // The step number depends on whether a calving on or before the start exists, even when a
    // later one in the window sets the start.
    const int paso = anterior ? 3 : 4;
    if (dentro) {
        // She lambs within the window: open from that lambing on.
        desde = *dentro;
    } else if (anterior) {
        // Pregnant all along: conceived after her last lambing, by the start.
        const std::vector<QDate>* previas = leer(paso);
        if (!previas)
            return 0;
        // Only conceptions strictly after the last calving matter; earlier ones belong to past
        // pregnancies. Calved on 1 December and conceived on the 20th, she is pregnant throughout
        // a January window, which gives 0.
        const auto it = std::upper_bound(previas->begin(), previas->end(), *anterior);
        if (it != previas->end() && !(*it > desde))
            return 0;
    } else {
        return 0;  // not lambed yet
    }
    const std::vector<QDate>* enVentana = leer(paso);
    if (!enVentana)
        return 0;
    if (const auto c = primeraEntre(*enVentana, desde, hasta))
        hasta = *c;
    // Calved on 10 January and conceived on the 25th within a window of the whole month, she has
    // 16 open days.
    return dias(desde, hasta);
}

}  // namespace

qint64 NumeroDiasNovillaVacia(const QDate& inicio, const QDate& fin, const QDate& entrada, const QDate& salida,
                              const QDate& madurez, const HistoriaReproductiva& h)
{
    // The history holds all conceptions, so both steps get the same list and the step number is
    // ignored.
    return novillaVacia(inicio, fin, entrada, salida, madurez, h, [&](int) { return &h.concepciones; });
}

qint64 NumeroDiasNovillaVacia(const QDate& inicio, const QDate& fin, const QDate& entrada, const QDate& salida,
                              const QDate& madurez, const HistoriaReproductiva& h, const Concepciones& concepciones)
{
    // An empty std::function throws std::bad_function_call once a look-up is reached, so a
    // callable target must be given.
    return novillaVacia(inicio, fin, entrada, salida, madurez, h, concepciones);
}

qint64 NumeroDiasVacaVacia(const QDate& inicio, const QDate& fin, const QDate& entrada, const QDate& salida,
                           const HistoriaReproductiva& h)
{
    return vacaVacia(inicio, fin, entrada, salida, h, [&](int) { return &h.concepciones; });
}

qint64 NumeroDiasVacaVacia(const QDate& inicio, const QDate& fin, const QDate& entrada, const QDate& salida,
                           const HistoriaReproductiva& h, const Concepciones& concepciones)
{
    return vacaVacia(inicio, fin, entrada, salida, h, concepciones);
}

qint64 NumeroCaloresPeriodoAnimal(const QDate& desde, const QDate& hasta, const HistoriaReproductiva& h)
{
    if (!desde.isValid() || !hasta.isValid() || hasta < desde)
        return 0;
    const auto a = std::lower_bound(h.calores.begin(), h.calores.end(), desde);
    const auto b = std::upper_bound(h.calores.begin(), h.calores.end(), hasta);
    // The distance between the two bounds counts every entry, repeated dates included: heats on
    // the 3rd, 10th and 10th count as 3.
    return qint64(b - a);
}

qint64 NumeroDiasNovillaVacia(db::Connection& c, qint32 animal, const QDate& inicio, const QDate& fin,
                              const QDate& entrada, const QDate& salida, const QDate& madurez)
{
    // Every call queries all three tables for the animal, so for a whole flock load once with
    // CargarHistorias and use the overload above.
    return NumeroDiasNovillaVacia(inicio, fin, entrada, salida, madurez, CargarHistoria(c, animal));
}

qint64 NumeroDiasVacaVacia(db::Connection& c, qint32 animal, const QDate& inicio, const QDate& fin,
                           const QDate& entrada, const QDate& salida)
{
    return NumeroDiasVacaVacia(inicio, fin, entrada, salida, CargarHistoria(c, animal));
}

qint64 NumeroCaloresPeriodoAnimal(db::Connection& c, qint32 animal, const QDate& desde, const QDate& hasta)
{
    return NumeroCaloresPeriodoAnimal(desde, hasta, CargarHistoria(c, animal));
}

}  // namespace ContadoresDias
