/*
 * Turns the herd records held in FuentesMultifinca into text values stored per indicator key and
 * period number in ValoresMultifinca. Poblacion, Praderas and Contactos store their values at
 * once; the other families first sort all records into per-period accumulators and return an
 * Escritor, which stores one period's values when called with its number. The writers keep a
 * reference to the output (Leche's also to the periods), so those objects must outlive them.
 * Records whose date gives period number 0 are skipped. Keys are matched to values by list
 * position alone, and the date helpers use binary search, so key order and sorted dates are both
 * essential.
 */
#include "multifarm/FamiliasMultifinca.h"

#include "multifarm/FuentesMultifinca.h"
#include "multifarm/PeriodosMultifinca.h"
#include "multifarm/ValoresMultifinca.h"
#include "reports/ContadoresDias.h"
#include "reports/Medianas.h"
#include "reports/PoblacionPorTiempo.h"
#include "reports/SeleccionInformes.h"
#include "reports/TablaIndicadores.h"
#include "drones/RegistroAnalisis.h"
#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "core/db/DbError.h"

#include <algorithm>
#include <array>
#include <optional>

using namespace Qt::StringLiterals;

namespace FamiliasMultifinca {

namespace {

constexpr int kP = PeriodosMultifinca::kPeriodos;

// The extra slot lets a period number index the array directly. NumeroDe's 0 therefore has to be
// filtered out before indexing, or stray records would pile up in slot 0.
template <typename T>
using PorPeriodo = std::array<T, kP + 1>;  // index = period number; 0 unused

// Poblacion writes by position: entries 0 to 17 take table rows 1 to 18, entries 18 and 19 two
// ratios, entry 20 row 21 and entry 21 the last ratio. Reordering the list would put values under
// the wrong keys.
const QStringList& clavesPoblacion()
{
    static const QStringList k = {
        u"pobtNumHembrasLactantes"_s,    u"pobtNumMachosLactantes"_s,     u"pobtTotalLactantes"_s,
        u"pobtNumHembrasCrecimiento1"_s, u"pobtNumMachosCrecimiento1"_s,  u"pobtTotCrecimiento1"_s,
        u"pobtNumHembrasCrecimiento2"_s, u"pobtNumMachosCrecimiento2"_s,  u"pobtTotCrecimiento2"_s,
        u"pobtNumHembrasFinalizacion"_s, u"pobtNumMachosFinalizacion"_s,  u"pobtTotFinalizacion"_s,
        u"pobtNumHembrasAdulto"_s,       u"pobtNumMachosAdulto"_s,        u"pobtTotAdultos"_s,
        u"pobtTotAnimales"_s,            u"pobtTotHembras"_s,             u"pobtTotMachos"_s,
        u"pobtRelHembraCrecimVaca"_s,    u"pobtRelMachoCrecimVaca"_s,     u"pobtNumVientres"_s,
        u"pobtRelVientreToro"_s};
    return k;
}

const QStringList& clavesLeche()
{
    // Seven general keys come first, then eleven stage keys whose order matches the result of
    // VentanaLeche: 1 is window 0, 30 is window 1, 270 is window 9 and 305 is window 10. Leche
    // adds 7 to the window number to find the key.
    static const QStringList k = [] {
        QStringList l = {u"prodtInventarioVacas"_s, u"prodtVacasOrdeno"_s,     u"prodtPorcentVacasProd"_s,
                         u"prodtDiasEnProduccion"_s, u"prodtProdPromVacaDia"_s, u"prodtProduccionTotal"_s,
                         u"prodtProduccionDia"_s};
        for (int d : {1, 30, 60, 90, 120, 150, 180, 210, 240, 270, 305})
            l << u"prodtProdDiaLactancia"_s + QString::number(d);
        return l;
    }();
    return k;
}

const QStringList& clavesLactancias()
{
    static const QStringList k = {u"prodtNumLactanciasTerminadas"_s, u"prodtDuracionLactancia"_s,
                                  u"prodtDiasSecos"_s,               u"prodtLitrosLecheLactancia"_s,
                                  u"prodtPromedioVacaDia"_s,         u"prodtLeche305"_s};
    return k;
}

// Builds 27 keys in the order of VentanaPeso's results: birth at 0, months 1 to 12 at 1 to 12,
// then the even months 14 to 40 at 13 to 26. The first month is added apart because its suffix is
// singular.
QStringList clavesPesos(bool hembras)
{
    const QString s = hembras ? u"Hembras"_s : u"Machos"_s;
    QStringList l = {u"prodtPesoNacimiento"_s + s, u"prodtPeso"_s + s + u"1mes"_s};
    for (int m = 2; m <= 12; ++m)
        l << u"prodtPeso"_s + s + QString::number(m) + u"meses"_s;
    for (int m = 14; m <= 40; m += 2)
        l << u"prodtPeso"_s + s + QString::number(m) + u"meses"_s;
    return l;
}

// The median of a window: 0 for none.
double mediana(std::vector<double> v) { return v.empty() ? 0.0 : Medianas::Mediana(std::move(v)); }
// The vector is taken by value, so a caller either passes a copy and keeps its data or moves it in
// and gives it up. An empty window gives the text "0", the same as a median of zero would suggest
// to a reader.
QString medianaNumero(std::vector<double> v)
{
    return v.empty() ? u"0"_s : ValoresMultifinca::Numero(Medianas::Mediana(std::move(v)));
}
QString medianaEntera(std::vector<double> v)
{
    return v.empty() ? u"0"_s : ValoresMultifinca::Formato(Medianas::Mediana(std::move(v)), 0);
}

// Returns a pointer into the map, so it is good only while that map stays unchanged. A missing id
// gives null, which the date helpers below accept as an empty list.
const std::vector<QDate>* de(const std::unordered_map<qint32, std::vector<QDate>>& m, qint32 id)
{
    const auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

// The latest date of a sorted list before `d` (strictly); invalid for none.
QDate ultimaAntes(const std::vector<QDate>* v, const QDate& d)
{
    if (!v)
        return {};
    // lower_bound stops at the first date not before `d`, so the element in front of it is
    // strictly earlier. With 1 March and 10 March in the list, asking for 10 March gives 1 March.
    const auto it = std::lower_bound(v->begin(), v->end(), d);
    return it == v->begin() ? QDate() : *std::prev(it);
}

// The earliest date of a sorted list after `d` (strictly); invalid for none.
QDate primeraDespues(const std::vector<QDate>* v, const QDate& d)
{
    if (!v)
        return {};
    const auto it = std::upper_bound(v->begin(), v->end(), d);
    return it == v->end() ? QDate() : *it;
}

// Unlike primeraDespues, a date equal to `d` is accepted here; invalid is returned when the list
// is null or has nothing from that day on.
QDate primeraDesde(const std::vector<QDate>* v, const QDate& d)
{
    if (!v)
        return {};
    const auto it = std::lower_bound(v->begin(), v->end(), d);
    return it == v->end() ? QDate() : *it;
}

// One female's milking span: from a first milking to the drying-off before
// the next calving, that calving, the next drying-off, her exit or today.
struct Tramo {
    QDate inicio, fin;
    bool presente = false;  // started on or after her entry
};

// Opens one span for each valid recording marked as a first milking, in the order of `cs`. Spans
// of one female may overlap, so Leche merges them before counting days.
std::vector<Tramo> tramos(const FuentesMultifinca& f, qint32 id, const std::vector<FuentesMultifinca::Control>& cs)
{
    std::vector<Tramo> r;
    const auto* partos = de(f.partos, id);
    const auto* secados = de(f.secados, id);
    const auto ent = f.entradas.find(id);
    const auto sal = f.salidas.find(id);
    for (const FuentesMultifinca::Control& c : cs) {
        if (!c.primero || !c.fecha.isValid())
            continue;
        // A first milking on the entry day itself counts as present. A female without an entry
        // date gets false.
        Tramo t{c.fecha, {}, ent != f.entradas.end() && !(c.fecha < ent->second)};
        // The search is strict, so a calving on the very day of the first milking is not mistaken
        // for the next one.
        const QDate siguiente = primeraDespues(partos, c.fecha);
        if (siguiente.isValid()) {
            const QDate s = primeraDesde(secados, c.fecha);
            // The drying-off ends the span only if it falls no later than the next calving. For a
            // first milking on 1 January and a calving on 1 December, a drying-off on 1 October
            // ends it there, while one on 5 December leaves the end at 1 December.
            t.fin = s.isValid() && !(s > siguiente) ? s : siguiente;
        } else {
            const QDate s = primeraDespues(secados, c.fecha);
            // Without a later calving the order of preference is a later drying-off, then her
            // exit, then today, so a lactation still running has a usable end date.
            t.fin = s.isValid() ? s : (sal != f.salidas.end() ? sal->second : f.hoy);
        }
        r.push_back(t);
    }
    return r;
}

}  // namespace

// The order of each list is a contract with the function that fills that family, since the writers
// address these keys by index.
QStringList Claves(Familia f)
{
    switch (f) {
    case Familia::Poblacion:
        return clavesPoblacion();
    case Familia::Leche:
        return clavesLeche();
    case Familia::Lactancias:
        return clavesLactancias();
    case Familia::DesteteHembras:
        return {u"prodtEdadDesteteHembras"_s, u"prodtPesoDesteteHembras"_s};
    case Familia::DesteteMachos:
        return {u"prodtEdadDesteteMachos"_s, u"prodtPesoDesteteMachos"_s};
    case Familia::PesosHembras:
        return clavesPesos(true);
    case Familia::PesosMachos:
        return clavesPesos(false);
    case Familia::HembrasCrecimiento:
        return {u"reprodtEdad1erServicio"_s,   u"reprodtEdadConcepcionNovillas"_s, u"reprodtIntervaloAptaConcep"_s,
                u"reprodtNumPartosNovillas"_s, u"reprodtEdad1erParto"_s,           u"reprodtGestacionNovilla"_s};
    case Familia::HembrasAdultas:
        return {u"reprodtNumPrimerosServicios"_s,    u"reprodtIntervaloParto1erServ"_s,
                u"reprodtNumTotalServicios"_s,       u"reprodtInterv1erServConcepcion"_s,
                u"reprodtIntervPartoConcepcion"_s,   u"reprodtNumPartosVacas"_s,
                u"reprodtIntervaloEntrePartos"_s,    u"reprodtGestacionVacas"_s};
    case Familia::ServiciosPorConcepcion:
        return {u"reprodtServiciosPorConcepNovillas"_s, u"reprodtServiciosPorConcepVacas"_s};
    case Familia::MovimientosLactantes:
        return {u"reprodtEntradasLactantes"_s, u"reprodtSalidasLactantes"_s, u"reprodtMuertesLactantes"_s};
    case Familia::AptitudServicio:
        return {u"reprodtHembraCrecimientoII"_s};
    case Familia::Praderas:
        return {u"PraderaEnergia"_s,  u"PraderaProteina"_s,  u"PraderaFDN"_s,       u"PraderaFDA"_s,
                u"PraderaAforo"_s,    u"PraderaCapacidadCarga"_s, u"PraderaCarbono"_s,
                u"PraderaKilosCO2KiloLeche"_s, u"PraderaKilosCO2KiloCarne"_s,
                u"PraderaPotasio"_s,  u"PraderaFosforo"_s,   u"PraderaMagnesio"_s,  u"PraderaCalcio"_s,
                u"PraderaCobre"_s,    u"PraderaHierro"_s,    u"PraderaZinc"_s,      u"PraderaManganeso"_s,
                u"PraderaBoro"_s,     u"PraderaAzufre"_s};
    }
    return {};
}

// Takes an age in days and gives the index of a key from clavesPesos, or -1 when no window holds
// it. Month m covers 30m - 15 up to but not including 30m + 15: 15 to 44 days is window 1, 345 to
// 374 is window 12, 405 to 434 is window 13 and 1185 to 1214 is window 26.
int VentanaPeso(qint64 edad)
{
    if (edad < 15)
        return 0;
    for (int m = 1; m <= 40; ++m) {
        // Past month 12 only even months have a key, which leaves gaps between windows. An age of
        // 380 days belongs to month 13 and ends as -1.
        if (m > 12 && m % 2 != 0)
            continue;
        // Past a year the even months are packed together: month 20 gives 13 + (20 - 14) / 2 = 16.
        if (edad >= 30 * m - 15 && edad < 30 * m + 15)
            return m <= 12 ? m : 13 + (m - 14) / 2;
    }
    return -1;
}

// Takes days since calving, fractions included. Window 0 holds everything up to and including 15,
// windows 1 to 9 are 30 days wide around 30 to 270, and window 10 runs from 290 to just under 320.
// Days from 285 to just under 290 fall between windows: 287 gives -1, as does 320 or more.
int VentanaLeche(double d)
{
    if (d <= 15)
        return 0;
    for (int k = 1; k <= 9; ++k)
        if (d >= 30 * k - 15 && d < 30 * k + 15)
            return k;
    if (d >= 290 && d < 320)
        return 10;
    return -1;
}

void Poblacion(const FuentesMultifinca& f, const PeriodosMultifinca& p, ValoresMultifinca& v)
{
    // The population report's classing, its rows 1 to 22 on each period's
    // last day.
    const PoblacionPorTiempo::Clasificador clasificador(*f.motor, f.estado);
    TablaIndicadores tabla(1, PoblacionPorTiempo::kFilas, kP);
    const QStringList& claves = clavesPoblacion();
    for (int n = kP; n >= 1; --n) {
        const PeriodosMultifinca::Periodo& per = p[n];
        // Fills column n of the table; the `fila` lambda below reads that same column, so this has
        // to come first.
        clasificador.Columna(tabla, n, per.inicio, per.fin, f.motor->Dinamica(per.inicio, per.fin));
        auto fila = [&](int k) { return tabla.valor(k, n); };
        // The class counters and their sums are 16-bit: a flock beyond them
        // is an overflow for the run's trap.
        for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 21})
            if (fila(k) > 32767)
                throw db::Error(ControlErrores::Err::Desbordamiento, u"Desbordamiento"_s);
        // Table rows count from 1 and key positions from 0, hence the shift by one.
        for (int k = 1; k <= 18; ++k)
            v.Poner(claves[k - 1], n, ValoresMultifinca::Entero(qint64(fila(k))));
        // Row 13 divides rows 17 and 18, the totals stored under pobtTotHembras and pobtTotMachos,
        // and row 14 divides row 21. With 60 in row 17 and 40 in row 13 the ratio is 1.5. A zero
        // divisor gives "0" instead of a division.
        const double adultas = fila(13), toros = fila(14);
        v.Poner(claves[18], n, adultas > 0 ? ValoresMultifinca::Formato(fila(17) / adultas, 2) : u"0"_s);
        v.Poner(claves[19], n, adultas > 0 ? ValoresMultifinca::Formato(fila(18) / adultas, 2) : u"0"_s);
        v.Poner(claves[20], n, ValoresMultifinca::Entero(qint64(fila(21))));
        v.Poner(claves[21], n, toros > 0 ? ValoresMultifinca::Numero(fila(21) / toros) : u"0"_s);
    }
}

// Gathers cow-days, milking days, litres and stage windows for all periods in one pass over the
// stays and recordings. The averages are left to the returned writer, because they combine totals
// that are complete only after both loops.
Escritor Leche(const FuentesMultifinca& f, const PeriodosMultifinca& p, ValoresMultifinca& v)
{
    PorPeriodo<double> diasVaca{}, diasOrdeno{}, sumaLitros{}, sumaDias{};
    PorPeriodo<qint64> nLitros{}, nDias{};
    PorPeriodo<std::array<std::vector<double>, 11>> ventanas{};
    // The first element is the earliest calving because the lists are sorted; a female without
    // calvings gives an invalid date. The local `v` hides the output parameter of the same name.
    auto primerParto = [&](qint32 id) {
        const auto* v = de(f.partos, id);
        return v && !v->empty() ? v->front() : QDate();
    };

    // Ewe-days: each stay of an included female (vw_Inventario_Vacas).
    for (const SeleccionInformes::Estancia& e : f.motor->estancias()) {
        if (e.sexo != 1 || !f.motor->esIncluido(e.id))
            continue;
        const QDate pp = primerParto(e.id);
        // The lower bound handed over is the day before the period starts, the same convention as
        // for the milking days below. Negative results are held at 0 so that a stay outside the
        // period cannot reduce the total.
        for (int n = 1; n <= kP; ++n)
            diasVaca[n] += double(std::max<qint64>(
                0, ContadoresDias::NumeroDiasVaca(p[n].inicio.addDays(-1), p[n].fin, e.entrada, e.salida, pp)));
    }

    for (const auto& [id, cs] : f.controles) {
        const QDate pp = primerParto(id);
        const std::vector<Tramo> ts = tramos(f, id, cs);
        // Milking days: the union of the female's spans, each day once.
        std::vector<std::pair<QDate, QDate>> union_;
        // Spans begun before her entry and spans without length add no milking days. They are
        // dropped only here; the days in production below still read the full list.
        for (const Tramo& t : ts)
            if (t.presente && t.inicio < t.fin)
                union_.emplace_back(t.inicio, t.fin);
        std::sort(union_.begin(), union_.end());
        std::vector<std::pair<QDate, QDate>> unidos;
        // Merging needs the spans sorted by start, since each is compared only with the last
        // merged one. 1 January to 10 March followed by 1 February to 1 April becomes 1 January to
        // 1 April; spans that merely touch are joined too.
        for (const auto& t : union_) {
            if (!unidos.empty() && !(t.first > unidos.back().second))
                unidos.back().second = std::max(unidos.back().second, t.second);
            else
                unidos.push_back(t);
        }
        for (int n = 1; n <= kP; ++n) {
            const QDate antes = p[n].inicio.addDays(-1);
            for (const auto& [a, b] : unidos)
                diasOrdeno[n] += double(
                    std::max<qint64>(0, ContadoresDias::NumeroDiasVaca(antes, p[n].fin, a, b, pp)));
            // Days in production (sb_DiasProduccion): every lactation in milk
            // on some day of the period, to its end or the period's last day.
            for (const Tramo& t : ts)
                if (!(t.inicio > p[n].fin) && !(t.fin < p[n].inicio)) {
                    // Days run from the first milking, not from the start of the period. A span
                    // begun on 20 January and still open on 31 March adds 70 days to a March
                    // period in a common year.
                    sumaDias[n] += double(t.inicio.daysTo(std::min(t.fin, p[n].fin)));
                    ++nDias[n];
                }
        }
        // Recordings: the period's average and the stage windows, measured
        // from the calving strictly before each.
        const auto* partos = de(f.partos, id);
        for (const FuentesMultifinca::Control& c : cs) {
            const int n = p.NumeroDe(c.fecha);
            // Missing litres leave the recording out of both the sum and the count, while a
            // recorded zero counts and lowers the average.
            if (n == 0 || !c.litros)
                continue;
            sumaLitros[n] += *c.litros;
            ++nLitros[n];
            const QDate parto = ultimaAntes(partos, c.fecha);
            // Without an earlier calving the stage is unknown, so the recording stays in the
            // period average but enters no window.
            if (!parto.isValid())
                continue;
            const int w = VentanaLeche(LecturaInforme::DiasDesdeParto(f.horasPartos, id, parto, c.fecha, c.segundos));
            // The test keeps the -1 of VentanaLeche from being cast to a huge index.
            if (w >= 0)
                ventanas[n][size_t(w)].push_back(*c.litros);
        }
    }

    // The accumulators are copied or moved into the writer, so it does not depend on this
    // function's locals. `p` and `v` are held by reference.
    return [&p, &v, diasVaca, diasOrdeno, sumaLitros, sumaDias, nLitros, nDias,
            ventanas = std::move(ventanas)](int n) mutable {
        const QStringList& k = clavesLeche();
        const double d = p[n].dias();
        // Both head counts are rounded before the percentage is taken, so it agrees with the two
        // figures shown: 30 of 40 gives 75.0. The production totals use the unrounded milking days
        // instead.
        const qint64 inv = ValoresMultifinca::RedondeoPar(diasVaca[n] / d);
        const qint64 ord = ValoresMultifinca::RedondeoPar(diasOrdeno[n] / d);
        const double a = nLitros[n] ? sumaLitros[n] / double(nLitros[n]) : 0.0;
        v.Poner(k[0], n, ValoresMultifinca::Entero(inv));
        v.Poner(k[1], n, ValoresMultifinca::Entero(ord));
        v.Poner(k[2], n, inv ? ValoresMultifinca::Formato(double(ord * 100) / double(inv), 1) : u"0"_s);
        v.Poner(k[3], n,
                ValoresMultifinca::Entero(nDias[n] ? ValoresMultifinca::RedondeoPar(sumaDias[n] / double(nDias[n])) : 0));
        v.Poner(k[4], n, ValoresMultifinca::Numero(a));
        // Total production is milking days times the average litres per recording: 900 days at 12
        // litres give 10800, and 360 per day over a 30-day period.
        v.Poner(k[5], n, ValoresMultifinca::Numero(diasOrdeno[n] * a));
        v.Poner(k[6], n, ValoresMultifinca::Numero(diasOrdeno[n] * a / d));
        // The windows are moved out while being written, so the writer is meant to run once per
        // period; a second call for the same number would find them empty and store "0".
        for (size_t w = 0; w < 11; ++w)
            v.Poner(k[7 + int(w)], n, medianaNumero(std::move(ventanas[n][w])));
    };
}

// A finished lactation belongs to the period of its drying-off, and dry days to the period of the
// calving that ends them. The two loops therefore fill separate lists that need not have the same
// length.
Escritor Lactancias(const FuentesMultifinca& f, const PeriodosMultifinca& p, ValoresMultifinca& v)
{
    PorPeriodo<qint64> secados{};
    PorPeriodo<std::vector<double>> duraciones{}, secos{}, litros{}, litros305{};
    // Stands in for a female without recordings. As a static it lets the references below bind to
    // a lasting object without copying a list.
    static const std::vector<FuentesMultifinca::Control> kSin;

    // Keeps the order of `cs`. The result goes to ultimaAntes, so the recordings have to be in
    // date order already.
    auto primerosDe = [&](const std::vector<FuentesMultifinca::Control>& cs) {
        std::vector<QDate> r;
        for (const auto& c : cs)
            if (c.primero)
                r.push_back(c.fecha);
        return r;
    };

    for (const auto& [id, ss] : f.secados) {
        const auto it = f.controles.find(id);
        const auto& cs = it == f.controles.end() ? kSin : it->second;
        const std::vector<QDate> primeros = primerosDe(cs);
        for (const QDate& s : ss) {
            const int n = p.NumeroDe(s);
            if (n == 0)
                continue;
            ++secados[n];
            const QDate fm = ultimaAntes(&primeros, s);
            if (!fm.isValid())
                continue;  // counted, without a length or milk
            duraciones[n].push_back(double(fm.daysTo(s)));
            // The recordings from the first milking to the drying-off, both
            // days in; an empty litres stays out.
            double total = 0, total305 = 0;
            // Milk is summed between consecutive recordings as their mean times the days between
            // them: 10 litres on day 10 and 12 on day 20 add 11 x 10 = 110.
            bool pasado = false, primero = true;
            QDate previa;
            float litrosPrevios = 0;
            const QDate limite305 = fm.addDays(305);
            for (const auto& c : cs) {
                if (c.fecha < fm || c.fecha > s || !c.litros)
                    continue;
                // Litres and their mean are kept in single precision while the products are summed
                // in double; changing either type can shift the last digits of the result.
                const float l = float(*c.litros);
                if (primero) {
                    primero = false;
                } else {
                    const qint64 dia = fm.daysTo(c.fecha);
                    const float media = (litrosPrevios + l) / 2.0f;
                    total += double(media) * double(previa.daysTo(c.fecha));
                    // Up to day 305 the shorter total simply follows the full one. The first
                    // recording beyond it carries the previous litres flat to the limit: 8 litres
                    // on day 290 followed by a recording on day 320 adds 8 x 15 = 120. `pasado`
                    // then stops further additions.
                    if (dia <= 305) {
                        total305 = total;
                    } else if (!pasado) {
                        total305 += double(litrosPrevios) * double(previa.daysTo(limite305));
                        pasado = true;
                    }
                }
                previa = c.fecha;
                litrosPrevios = l;
            }
            // One recording is enough to enter the lists, though without a second one there is no
            // interval and the total is 0. A lactation with no litres recorded adds nothing to
            // them.
            if (!primero) {
                litros[n].push_back(total);
                litros305[n].push_back(total305);
            }
        }
    }

    // Dry days before the period's calvings that follow a calving.
    for (const auto& [id, ps] : f.partos) {
        const auto it = f.controles.find(id);
        const std::vector<QDate> primeros = primerosDe(it == f.controles.end() ? kSin : it->second);
        const auto* ss = de(f.secados, id);
        for (const QDate& c : ps) {
            const int n = p.NumeroDe(c);
            if (n == 0 || !ultimaAntes(&ps, c).isValid())
                continue;
            const QDate s = ultimaAntes(ss, c);
            const QDate fm = ultimaAntes(&primeros, c);
            // The drying-off must follow the latest first milking before this calving; otherwise
            // it belongs to an earlier lactation. First milking on 1 February, drying-off on 1
            // November and calving on 1 January give 61 dry days.
            if (!s.isValid() || !fm.isValid() || !(s > fm))
                continue;
            secos[n].push_back(double(s.daysTo(c)));
        }
    }

    return [&v, secados, duraciones = std::move(duraciones), secos = std::move(secos), litros = std::move(litros),
            litros305 = std::move(litros305)](int n) {
        const QStringList& k = clavesLactancias();
        const double l = mediana(duraciones[n]);
        const double m = mediana(litros[n]);
        v.Poner(k[0], n, ValoresMultifinca::Entero(secados[n]));
        v.Poner(k[1], n, medianaNumero(duraciones[n]));
        v.Poner(k[2], n, medianaNumero(secos[n]));
        v.Poner(k[3], n, medianaNumero(litros[n]));
        // This is the quotient of two medians, not the median of each lactation's own quotient:
        // 3000 litres over 300 days gives 10. The guard on `l` avoids dividing by a zero length.
        v.Poner(k[4], n, !litros[n].empty() && l > 0 ? ValoresMultifinca::Numero(m / l) : u"0"_s);
        v.Poner(k[5], n, medianaNumero(litros305[n]));
    };
}

// Ages and weights are collected separately, so an animal without a birth date can still give a
// weight, and one without weighings still gives an age. The `hembras` flag picks both the sex and
// the key list.
Escritor Destete(const FuentesMultifinca& f, const PeriodosMultifinca& p, ValoresMultifinca& v, bool hembras)
{
    PorPeriodo<std::vector<double>> edades{}, pesos{};
    for (const FuentesMultifinca::Destete& d : f.destetes) {
        if (d.sexo != (hembras ? 1 : 0))
            continue;
        const int n = p.NumeroDe(d.fecha);
        if (n == 0)
            continue;
        if (d.nacimiento.isValid())
            edades[n].push_back(double(d.nacimiento.daysTo(d.fecha)));
        const auto it = f.pesos.find(d.id);
        if (it == f.pesos.end())
            continue;
        double suma = 0;
        int cuenta = 0;
        // Weighings up to eight days either side of the weaning count, both limits included, and
        // their mean is the animal's one value. For a weaning on 20 May, 180 and 190 weighed
        // between 12 and 28 May give 185.
        const QDate desde = d.fecha.addDays(-8), hasta = d.fecha.addDays(8);
        for (const auto& [fecha, peso] : it->second)
            if (!(fecha < desde) && !(fecha > hasta)) {
                suma += peso;
                ++cuenta;
            }
        if (cuenta)
            pesos[n].push_back(suma / cuenta);
    }
    return [&v, k = Claves(hembras ? Familia::DesteteHembras : Familia::DesteteMachos), edades = std::move(edades),
            pesos = std::move(pesos)](int n) mutable {
        v.Poner(k[0], n, medianaEntera(std::move(edades[n])));
        v.Poner(k[1], n, medianaEntera(std::move(pesos[n])));
    };
}

// Places each weighing by the animal's age in days, so one animal can give several values to a
// period. The 27 windows must stay in step with clavesPesos and VentanaPeso: a weight taken at 60
// days goes to window 2, the key ending in 2meses.
Escritor Pesos(const FuentesMultifinca& f, const PeriodosMultifinca& p, ValoresMultifinca& v, bool hembras)
{
    PorPeriodo<std::array<std::vector<double>, 27>> ventanas{};
    for (const FuentesMultifinca::Pesaje& w : f.pesajes) {
        if (w.sexo != (hembras ? 1 : 0) || !w.peso || !w.nacimiento.isValid())
            continue;
        const int n = p.NumeroDe(w.fecha);
        if (n == 0)
            continue;
        const int k = VentanaPeso(w.nacimiento.daysTo(w.fecha));
        // Ages between or beyond the windows come back as -1 and are dropped before the cast to an
        // unsigned index.
        if (k >= 0)
            ventanas[n][size_t(k)].push_back(*w.peso);
    }
    return [&v, k = Claves(hembras ? Familia::PesosHembras : Familia::PesosMachos),
            ventanas = std::move(ventanas)](int n) mutable {
        for (size_t i = 0; i < 27; ++i)
            v.Poner(k[int(i)], n, medianaEntera(std::move(ventanas[n][i])));
    };
}

namespace {

// Months of 30.416 days, as the growing females' ages are given.
constexpr double kMes = 30.416;

const std::vector<FuentesMultifinca::Parto>* numerados(const FuentesMultifinca& f, qint32 id)
{
    const auto it = f.partosNumerados.find(id);
    return it == f.partosNumerados.end() ? nullptr : &it->second;
}

// Whether a dated calving (of any number) lies strictly before the day.
bool partoAntes(const FuentesMultifinca& f, qint32 id, const QDate& d)
{
    return ultimaAntes(de(f.partos, id), d).isValid();
}

// An unknown birth gives an invalid date, which callers must test before measuring an age.
QDate nacimiento(const FuentesMultifinca& f, qint32 id)
{
    const auto it = f.nacimientos.find(id);
    return it == f.nacimientos.end() ? QDate() : it->second;
}

// Both limits are left out. The guard matters because the subtraction assumes ordered limits: with
// equal dates that occur once in the list it would give -1 rather than 0.
qint64 cuentaEntre(const std::vector<QDate>* v, const QDate& despues, const QDate& antes)
{
    // Dates strictly after `despues` and strictly before `antes`.
    if (!v || !(despues < antes))
        return 0;
    return std::lower_bound(v->begin(), v->end(), antes) - std::upper_bound(v->begin(), v->end(), despues);
}

}  // namespace

// Three separate passes use three dates to choose the period: service, conception and first
// calving. The resulting medians may therefore describe different females within one period.
Escritor HembrasCrecimiento(const FuentesMultifinca& f, const PeriodosMultifinca& p, ValoresMultifinca& v)
{
    PorPeriodo<std::vector<double>> servicio{}, concepcion{}, apta{}, primerParto{}, gestacion{};
    PorPeriodo<qint64> partos{};
    // First services of females that had not calved.
    for (const auto& [id, ss] : f.servicios)
        for (size_t i = 0; i < ss.size(); ++i) {
            const int n = p.NumeroDe(ss[i]);
            // Two services on her first day both count; none after it.
            if (n == 0 || ss.front() < ss[i] || partoAntes(f, id, ss[i]))
                continue;
            const QDate nac = nacimiento(f, id);
            // Ages need a birth date; a service by a female without one is left out of the median.
            if (nac.isValid())
                servicio[n].push_back(double(nac.daysTo(ss[i])) / kMes);
        }
    // Conceptions of females that had not calved.
    const int l5 = f.estado.EdadCrecimientoIIHembra;
    for (const auto& [id, d] : f.filasConcepcion) {
        const int n = p.NumeroDe(d);
        if (n == 0 || partoAntes(f, id, d))
            continue;
        const QDate nac = nacimiento(f, id);
        if (!nac.isValid())
            continue;
        concepcion[n].push_back(double(nac.daysTo(d)) / kMes);
        // Days from the birth date moved on by `l5` to the conception. The sign is kept: a moved
        // date of 1 June gives 10 for a conception on 11 June and -10 for one on 22 May.
        apta[n].push_back(double(ParametrosInforme::MoverFecha(nac, u"m"_s, l5).daysTo(d)));
    }
    // First calvings: count, age, gestation from the last heat or service.
    for (const auto& [id, ps] : f.partosNumerados)
        for (const FuentesMultifinca::Parto& pa : ps) {
            const int n = p.NumeroDe(pa.fecha);
            if (n == 0 || pa.numero != 1)
                continue;
            // Counted before the birth and heat lookups, so the number of calvings can exceed the
            // number of ages or gestations behind the medians.
            ++partos[n];
            const QDate nac = nacimiento(f, id);
            if (nac.isValid())
                primerParto[n].push_back(double(nac.daysTo(pa.fecha)) / kMes);
            const QDate celo = ultimaAntes(de(f.celos, id), pa.fecha);
            if (celo.isValid())
                gestacion[n].push_back(double(celo.daysTo(pa.fecha)));
        }
    return [&v, k = Claves(Familia::HembrasCrecimiento), servicio = std::move(servicio),
            concepcion = std::move(concepcion), apta = std::move(apta), partos, primerParto = std::move(primerParto),
            gestacion = std::move(gestacion)](int n) {
        v.Poner(k[0], n, servicio[n].empty() ? u"0"_s : ValoresMultifinca::Formato(mediana(servicio[n]), 1));
        v.Poner(k[1], n, medianaNumero(concepcion[n]));
        v.Poner(k[2], n, medianaNumero(apta[n]));
        v.Poner(k[3], n, ValoresMultifinca::Entero(partos[n]));
        v.Poner(k[4], n, medianaNumero(primerParto[n]));
        v.Poner(k[5], n, medianaNumero(gestacion[n]));
    };
}

// Services and conceptions count here only when a calving lies strictly before them, the opposite
// of the test in HembrasCrecimiento, so the same event never enters both families.
Escritor HembrasAdultas(const FuentesMultifinca& f, const PeriodosMultifinca& p, ValoresMultifinca& v)
{
    PorPeriodo<qint64> primeros{}, total{}, partos{};
    PorPeriodo<std::vector<double>> partoServicio{}, servicioConcepcion{}, partoConcepcion{}, entrePartos{},
        gestacion{};
    // Services after a calving: first, second or later by the services
    // between the calving day and the service day.
    for (const auto& [id, ss] : f.servicios) {
        const auto* ps = de(f.partos, id);
        for (const QDate& s : ss) {
            const int n = p.NumeroDe(s);
            if (n == 0)
                continue;
            const QDate parto = ultimaAntes(ps, s);
            if (!parto.isValid())
                continue;
            ++total[n];
            // No service strictly between the calving and this one makes it a first service. After
            // a calving on 1 January, one on 20 February is first and gives 50 days, and one on 15
            // March only raises the total. Two services on that first day would both count as
            // first.
            if (cuentaEntre(&ss, parto, s) == 0) {
                ++primeros[n];
                partoServicio[n].push_back(double(parto.daysTo(s)));
            }
        }
    }
    // Conceptions after a calving.
    for (const auto& [id, d] : f.filasConcepcion) {
        const int n = p.NumeroDe(d);
        if (n == 0)
            continue;
        const QDate parto = ultimaAntes(de(f.partos, id), d);
        if (!parto.isValid())
            continue;
        partoConcepcion[n].push_back(double(parto.daysTo(d)));
        const QDate servicio = primeraDespues(de(f.servicios, id), parto);
        // A conception on the day of the first service adds no interval, so this median covers
        // only females that conceived later than that.
        if (servicio.isValid() && servicio < d)
            servicioConcepcion[n].push_back(double(servicio.daysTo(d)));
    }
    // Second and later calvings: count, interval, gestation under 300 days.
    for (const auto& [id, ps] : f.partosNumerados)
        for (const FuentesMultifinca::Parto& pa : ps) {
            const int n = p.NumeroDe(pa.fecha);
            if (n == 0 || pa.numero <= 1)
                continue;
            ++partos[n];
            const QDate previo = ultimaAntes(de(f.partos, id), pa.fecha);
            if (previo.isValid())
                entrePartos[n].push_back(double(previo.daysTo(pa.fecha)));
            // The latest conception from 300 days before to the calving day.
            const auto* cs = de(f.concepciones, id);
            if (!cs)
                continue;
            // upper_bound lets a conception dated on the calving day itself be chosen.
            const auto it = std::upper_bound(cs->begin(), cs->end(), pa.fecha);
            if (it == cs->begin())
                continue;
            const QDate c = *std::prev(it);
            const qint64 dias = c.daysTo(pa.fecha);
            // Only the latest conception is tried. If it lies 300 days or more back, the calving
            // stays counted but gives no gestation.
            if (dias < 300)
                gestacion[n].push_back(double(dias));
        }
    return [&v, k = Claves(Familia::HembrasAdultas), primeros, total, partos, partoServicio = std::move(partoServicio),
            servicioConcepcion = std::move(servicioConcepcion), partoConcepcion = std::move(partoConcepcion),
            entrePartos = std::move(entrePartos), gestacion = std::move(gestacion)](int n) {
        v.Poner(k[0], n, ValoresMultifinca::Entero(primeros[n]));
        v.Poner(k[1], n, medianaNumero(partoServicio[n]));
        v.Poner(k[2], n, ValoresMultifinca::Entero(total[n]));
        v.Poner(k[3], n, medianaNumero(servicioConcepcion[n]));
        v.Poner(k[4], n, medianaNumero(partoConcepcion[n]));
        v.Poner(k[5], n, ValoresMultifinca::Entero(partos[n]));
        v.Poner(k[6], n, medianaNumero(entrePartos[n]));
        v.Poner(k[7], n, medianaNumero(gestacion[n]));
    };
}

// Divides total services by total conceptions, kept apart for females with and without an earlier
// numbered calving. Two conceptions that took 1 and 3 services give 4 / 2 = 2.
Escritor ServiciosPorConcepcion(const FuentesMultifinca& f, const PeriodosMultifinca& p, ValoresMultifinca& v)
{
    PorPeriodo<qint64> servNovillas{}, concNovillas{}, servVacas{}, concVacas{};
    for (const auto& [id, d] : f.filasConcepcion) {
        const int n = p.NumeroDe(d);
        if (n == 0)
            continue;
        // The last calving numbered above 0 before the conception.
        QDate ultimo;
        // The last match in list order wins, without comparing dates, so this relies on each
        // female's calvings being stored in date order.
        if (const auto* ps = numerados(f, id))
            for (const FuentesMultifinca::Parto& pa : *ps)
                if (pa.numero > 0 && pa.fecha < d)
                    ultimo = pa.fecha;
        // Services up to the day after the conception, after that calving.
        const auto* ss = de(f.servicios, id);
        const QDate hasta = d.addDays(1);
        qint64 k = 0;
        if (ss) {
            const auto fin = std::upper_bound(ss->begin(), ss->end(), hasta);
            // Starting past the calving date leaves out a service on that same day. Without a
            // calving the count starts at her first service.
            const auto ini = ultimo.isValid() ? std::upper_bound(ss->begin(), ss->end(), ultimo) : ss->begin();
            k = std::max<qint64>(0, fin - ini);
        }
        // A conception with no service on record is left out of both sums, since counting it would
        // lower the ratio.
        if (k == 0)
            continue;
        (ultimo.isValid() ? servVacas : servNovillas)[n] += k;
        ++(ultimo.isValid() ? concVacas : concNovillas)[n];
    }
    return [&v, k = Claves(Familia::ServiciosPorConcepcion), servNovillas, concNovillas, servVacas, concVacas](int n) {
        auto razon = [](qint64 a, qint64 b) { return b ? ValoresMultifinca::Numero(double(a) / double(b)) : u"0"_s; };
        v.Poner(k[0], n, razon(servNovillas[n], concNovillas[n]));
        v.Poner(k[1], n, razon(servVacas[n], concVacas[n]));
    };
}

// Goes through the included stays once and judges entry and exit separately, so one stay can count
// in both, even in different periods.
Escritor MovimientosLactantes(const FuentesMultifinca& f, const PeriodosMultifinca& p, ValoresMultifinca& v)
{
    PorPeriodo<qint64> entradas{}, salidas{}, muertes{};
    // Compares calendar months and ignores the day: 31 January to 1 February is already one month.
    auto meses = [](const QDate& nac, const QDate& d) {
        return 12 * (d.year() - nac.year()) + (d.month() - nac.month());
    };
    for (const SeleccionInformes::Estancia& e : f.motor->estancias()) {
        if (!f.motor->esIncluido(e.id) || e.sexo < 0 || !e.nacimiento.isValid())
            continue;
        const int limite = e.sexo == 1 ? f.estado.EdadLactanteHembra : f.estado.EdadLactanteMacho;
        // Entries count an animal not weaned by the entry day; exits only
        // one never weaned.
        if (const int n = p.NumeroDe(e.entrada); n && (!e.destete.isValid() || e.destete > e.entrada) &&
                                                 meses(e.nacimiento, e.entrada) < limite)
            ++entradas[n];
        // Any weaning date rules the exit out, while for the entry a weaning after that day is
        // still accepted. Deaths are a subset of these exits, picked by reason 2.
        if (const int n = p.NumeroDe(e.salida); n && !e.destete.isValid() && meses(e.nacimiento, e.salida) < limite) {
            ++salidas[n];
            if (e.motivoSalida == 2)
                ++muertes[n];
        }
    }
    return [&v, k = Claves(Familia::MovimientosLactantes), entradas, salidas, muertes](int n) {
        v.Poner(k[0], n, ValoresMultifinca::Entero(entradas[n]));
        v.Poner(k[1], n, ValoresMultifinca::Entero(salidas[n]));
        v.Poner(k[2], n, ValoresMultifinca::Entero(muertes[n]));
    };
}

Escritor AptitudServicio(const FuentesMultifinca& f, ValoresMultifinca& v)
{
    return [&v, k = Claves(Familia::AptitudServicio), limite = f.maximaCategoria5](int n) {
        // With no limit available the key is not written at all, unlike the other writers, which
        // store "0" when they have no data.
        if (limite)
            v.Poner(k[0], n, *limite);
    };
}

// Averages drone, forage and carbon records per period, then adds three figures that the analysis
// objects work out from the period's own dates.
void Praderas(const FuentesMultifinca& f, const PeriodosMultifinca& p, ValoresMultifinca& v)
{
    // A running mean that skips missing values, so they affect neither the sum nor the count; with
    // nothing added the text is "0".
    struct Media {
        double suma = 0;
        qint64 n = 0;
        void sumar(const std::optional<double>& x)
        {
            if (x) {
                suma += *x;
                ++n;
            }
        }
        QString texto() const { return n ? ValoresMultifinca::Numero(suma / double(n)) : u"0"_s; }
    };
    PorPeriodo<std::array<Media, 14>> dron{};
    PorPeriodo<Media> aforo{}, carbono{};
    for (const FuentesMultifinca::Dron& d : f.drones) {
        const int n = p.NumeroDe(d.fecha);
        if (n == 0)
            continue;
        // Each nutrient counts above 0; the minerals only with potassium.
        for (size_t k = 0; k < 4; ++k)
            if (d.v[k] && *d.v[k] > 0)
                dron[n][k].sumar(d.v[k]);
        // Slot 4 acts as the gate for slots 4 to 13. Once it is present and not zero, the other
        // minerals count even at zero, unlike the first four nutrients.
        if (d.v[4] && *d.v[4] != 0)
            for (size_t k = 4; k < 14; ++k)
                dron[n][k].sumar(d.v[k]);
    }
    for (const auto& [fecha, x] : f.aforos)
        if (const int n = p.NumeroDe(fecha))
            aforo[n].sumar(x);
    for (const auto& [fecha, x] : f.carbonos)
        if (const int n = p.NumeroDe(fecha))
            carbono[n].sumar(x);

    const CAnalisisAforo aforos;
    const CAnalisisCO2 co2;
    const QStringList k = Claves(Familia::Praderas);
    for (int n = kP; n >= 1; --n) {
        const QDate a = p[n].inicio, b = p[n].fin;
        for (int i = 0; i < 4; ++i)
            v.Poner(k[i], n, dron[n][size_t(i)].texto());
        v.Poner(k[4], n, aforo[n].texto());
        v.Poner(k[5], n, ValoresMultifinca::Numero(aforos.LeerPromedioCapacidadCarga(a, b)));
        v.Poner(k[6], n, carbono[n].texto());
        v.Poner(k[7], n, ValoresMultifinca::Numero(co2.LeerPromedioKilosCO2KiloLeche(a, b)));
        v.Poner(k[8], n, ValoresMultifinca::Numero(co2.LeerPromedioKilosCO2KiloCarne(a, b)));
        // Keys 9 to 18 take drone slots 4 to 13, because keys 4 to 8 are filled from other
        // sources.
        for (int i = 0; i < 10; ++i)
            v.Poner(k[9 + i], n, dron[n][size_t(4 + i)].texto());
    }
}

// These values have no period: each is stored under a fixed prefix plus its own control name, so
// names must be distinct within a list to keep their keys apart.
void Contactos(const FuentesMultifinca& f, ValoresMultifinca& v)
{
    for (const auto& [control, valor] : f.celulares)
        v.PonerFila(u"celMt"_s + control, valor);
    for (const auto& [control, valor] : f.correos)
        v.PonerFila(u"celEm"_s + control, valor);
}

}  // namespace FamiliasMultifinca
