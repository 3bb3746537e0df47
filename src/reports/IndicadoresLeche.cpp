#include "reports/IndicadoresLeche.h"

#include "core/ControlErrores.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "records/RecorridoLactancia.h"
#include "reports/AvisoInforme.h"
#include "reports/ContadoresDias.h"
#include "reports/FormatoInforme.h"
#include "reports/LecturaInforme.h"
#include "reports/Medianas.h"
#include "reports/TablaIndicadores.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

using namespace Qt::StringLiterals;
using SeleccionInformes::Intervalo;
using LecturaInforme::Fecha;

namespace IndicadoresLeche {

int FilaDiasLeche(double dias)
{
    if (dias <= 15)
        return 158;
    if (dias < 285)
        return 159 + int(std::floor((dias - 15) / 30));
    if (dias >= 290 && dias < 320)
        return 168;
    return 0;
}

namespace {

struct Hembra {
    qint32 id = 0;
    QDate entrada, salida;
    QDate primerParto;
};

struct Control {
    qint32 id = 0;
    QDate fecha;
    double litros = 0;
    qint64 rowid = 0;
    // The row of its days in milk from the latest calving strictly before
    // it (0 for none of them); -1 without such a calving.
    int fila = -1;
    bool sinLitros = false;  // packed beside the row: the columns walk every recording
    int segundos = 0;        // its time of day
};

// One lactation: from a first milking to its end by the herd rule.
struct Lactancia {
    qint32 id = 0;
    QDate inicio, fin;
    // Without windows it counts from her first entry when that is later
    // (her stay's start without an entry row).
    QDate comienzoSinVentanas;
    QDate primerParto;
    bool sinEntrada = false;  // her female has no row in EntradaAnimales
};

// A drying-off of the range with the lactation it ends, when a first
// milking comes before it.
struct Secado {
    qint32 id = 0;
    QDate fecha;
    int segundos = 0;  // its time of day
    // The first milking that starts the lactation, and its time of day.
    QDate inicio;
    int segundosInicio = 0;
    std::optional<qint64> duracion;
    std::optional<RecorridoLactancia::Resultado> litros;
    std::vector<QDate> sinLitros;  // recordings of the lactation without litres
};

// A calving of the range with its dry period, when it has one.
struct Parto {
    qint32 id = 0;
    QDate fecha;
    std::optional<qint64> diasSecos;
};

using Fechas = std::vector<QDate>;  // one animal's dates, ascending
using Horas = std::vector<int>;     // the times of day of its Fechas, one by one

// The index of the latest date strictly before `dia` (the latest moment of
// that day); -1 for none.
std::ptrdiff_t indiceAnterior(const Fechas* f, const QDate& dia)
{
    if (!f)
        return -1;
    return std::lower_bound(f->begin(), f->end(), dia) - f->begin() - 1;
}

// The days from one moment to another; a time of day makes them a fraction.
double diasEntre(const QDate& desde, int segundosDesde, const QDate& hasta, int segundosHasta)
{
    return double(desde.daysTo(hasta)) + (segundosHasta - segundosDesde) / 86400.0;
}

// A day count between two moments as the reports write it: the difference
// rounded to a whole day, a half to the even one.
qint64 diasEnteros(const QDate& desde, int segundosDesde, const QDate& hasta, int segundosHasta)
{
    return qint64(std::nearbyint(diasEntre(desde, segundosDesde, hasta, segundosHasta)));
}

// The latest date strictly before `dia`; invalid for none.
QDate anteriorA(const Fechas* f, const QDate& dia)
{
    if (!f)
        return {};
    const auto it = std::lower_bound(f->begin(), f->end(), dia);
    return it == f->begin() ? QDate() : *std::prev(it);
}

// The earliest date strictly after `dia` (or on it, with `incluido`).
QDate posteriorA(const Fechas* f, const QDate& dia, bool incluido)
{
    if (!f)
        return {};
    const auto it = incluido ? std::lower_bound(f->begin(), f->end(), dia) : std::upper_bound(f->begin(), f->end(), dia);
    return it == f->end() ? QDate() : *it;
}

// The windows of one animal as a union: overlapping or touching windows
// join, so a day counts once.
std::vector<Intervalo> unir(std::vector<Intervalo> v)
{
    std::sort(v.begin(), v.end(), [](const Intervalo& a, const Intervalo& b) { return a.inicio < b.inicio; });
    std::vector<Intervalo> r;
    for (const Intervalo& w : v) {
        if (!r.empty() && !(w.inicio > r.back().fin.addDays(1))) {
            if (w.fin > r.back().fin)
                r.back().fin = w.fin;
        } else {
            r.push_back(w);
        }
    }
    return r;
}

bool dentro(const std::vector<Intervalo>& ventanas, const QDate& dia)
{
    for (const Intervalo& w : ventanas)
        if (!(dia < w.inicio) && !(dia > w.fin))
            return true;
    return false;
}

double promedio(double suma, qint64 n) { return n > 0 ? suma / double(n) : 0.0; }

}  // namespace

struct Fuente::Datos {
    const SeleccionInformes::MotorSeleccion& motor;
    std::vector<Hembra> hembras;
    std::unordered_map<qint32, QDate> salidas;
    std::unordered_map<qint32, QDate> entradas;  // the view's FechaEntrada
    std::unordered_map<qint32, QDate> primeraEntrada;  // EntradaAnimales
    std::unordered_map<qint32, Fechas> partos, secados, primeros;
    std::unordered_map<qint32, Horas> horasPartos, horasSecados, horasPrimeros;
    std::vector<Lactancia> lactancias;
    std::vector<Control> controles;  // by date
    std::vector<Secado> secadosRango;  // by date
    std::vector<Parto> partosRango;    // by date
    std::vector<std::pair<QString, qint64>> filas;
    QString procedimiento;
    QString modulo;

    explicit Datos(const SeleccionInformes::MotorSeleccion& m) : motor(m) {}

    template <typename T>
    const T* de(const std::unordered_map<qint32, T>& m, qint32 id) const
    {
        const auto it = m.find(id);
        return it == m.end() ? nullptr : &it->second;
    }
    static int hora(const Horas* h, std::ptrdiff_t i) { return h && i >= 0 ? (*h)[size_t(i)] : 0; }
    QDate primerParto(qint32 id) const
    {
        const Fechas* f = de(partos, id);
        return f && !f->empty() ? f->front() : QDate();
    }

    void leerEstancias();
    void leerFechas(db::Connection& c, const QString& sql, const QVariantList& p,
                    std::unordered_map<qint32, Fechas>& destino, std::unordered_map<qint32, Horas>& horas,
                    const QString& tabla);
    void leerPrimerasEntradas(db::Connection& c);
    void armarLactancias(const QDate& hoy);
    QDate leerSecadosRango(const QDate& desde, const QDate& hasta);
    std::vector<Control> leerControles(db::Connection& c, const QDate& primerDia, const QDate& despues);
    void diasEnLeche(std::vector<Control>& porAnimal, const LecturaInforme::HorasPartos& horas);
    void litrosDeLactancias(const std::vector<Control>& porAnimal);
    void leerPartosRango(const QDate& desde, const QDate& hasta);
};

// The stays, the females and the dated calvings of the selection.
void Fuente::Datos::leerEstancias()
{
    for (const SeleccionInformes::Estancia& e : motor.estancias()) {
        if (e.salida.isValid())
            salidas.emplace(e.id, e.salida);
        entradas.emplace(e.id, e.entrada);
        if (e.sexo == 1)
            hembras.push_back({e.id, e.entrada, e.salida, {}});
    }
    std::vector<std::pair<QDate, int>> momentos;
    for (const auto& [id, lista] : motor.partos()) {
        momentos.clear();
        for (const SeleccionInformes::Parto& p : lista)
            if (p.fecha.isValid())
                momentos.emplace_back(p.fecha, p.segundos);
        if (momentos.empty())
            continue;
        std::sort(momentos.begin(), momentos.end());
        Fechas& f = partos[id];
        Horas& h = horasPartos[id];
        for (const auto& [dia, segundos] : momentos) {
            f.push_back(dia);
            h.push_back(segundos);
        }
    }
}

// The (animal, date) rows of `sql`, each animal's dates in order.
void Fuente::Datos::leerFechas(db::Connection& c, const QString& sql, const QVariantList& p,
                               std::unordered_map<qint32, Fechas>& destino, std::unordered_map<qint32, Horas>& horas,
                               const QString& tabla)
{
    db::Statement st = c.prepare(sql);
    st.bindAll(p);
    std::unordered_map<qint32, std::vector<std::pair<QDate, int>>> leidos;
    qint64 n = 0;
    while (st.next()) {
        ++n;
        const QDate f = Fecha(st, 1);
        if (f.isValid())
            leidos[st.int32(0)].emplace_back(f, LecturaInforme::SegundosDelDia(st, 1));
    }
    for (auto& [id, v] : leidos) {
        std::sort(v.begin(), v.end());
        Fechas& f = destino[id];
        Horas& h = horas[id];
        f.reserve(v.size());
        h.reserve(v.size());
        for (const auto& [dia, segundos] : v) {
            f.push_back(dia);
            h.push_back(segundos);
        }
    }
    filas.emplace_back(tabla, n);
}

// Each animal's first entry of EntradaAnimales.
void Fuente::Datos::leerPrimerasEntradas(db::Connection& c)
{
    db::Statement st = c.prepare(u"SELECT IDAnimal, Fecha FROM EntradaAnimales"_s);
    qint64 n = 0;
    while (st.next()) {
        ++n;
        const QDate f = Fecha(st, 1);
        if (!f.isValid())
            continue;
        const auto [it, nueva] = primeraEntrada.emplace(st.int32(0), f);
        if (!nueva && f < it->second)
            it->second = f;
    }
    filas.emplace_back(u"EntradaAnimales"_s, n);
}

// Each lactation's end: the first drying-off from its start to the next
// calving (both days in), else that calving; with no calving after it, the
// first drying-off after its start, else the exit, else today.
void Fuente::Datos::armarLactancias(const QDate& hoy)
{
    for (const auto& [id, inicios] : primeros) {
        const Fechas* deParto = de(partos, id);
        const Fechas* deSecado = de(secados, id);
        for (const QDate& f : inicios) {
            QDate fin;
            const QDate parto = posteriorA(deParto, f, false);
            if (parto.isValid()) {
                const QDate s = posteriorA(deSecado, f, true);
                fin = s.isValid() && !(s > parto) ? s : parto;
            } else {
                fin = posteriorA(deSecado, f, false);
                if (!fin.isValid()) {
                    const auto sal = salidas.find(id);
                    fin = sal != salidas.end() ? sal->second : hoy;
                }
            }
            lactancias.push_back({id, f, fin, f, primerParto(id)});
        }
    }
    for (Lactancia& l : lactancias) {
        const auto pe = primeraEntrada.find(l.id);
        QDate entrada = pe != primeraEntrada.end() ? pe->second : QDate();
        l.sinEntrada = !entrada.isValid();
        if (!entrada.isValid()) {
            const auto e = entradas.find(l.id);
            entrada = e != entradas.end() ? e->second : QDate();
        }
        if (entrada.isValid() && entrada > l.comienzoSinVentanas)
            l.comienzoSinVentanas = entrada;
    }
    for (Hembra& h : hembras)
        h.primerParto = primerParto(h.id);
}

// The drying-offs of the range and the start of the lactation each ends:
// the latest first milking strictly before it. The earliest such start, or
// `desde`.
QDate Fuente::Datos::leerSecadosRango(const QDate& desde, const QDate& hasta)
{
    QDate primerDia = desde;
    for (const auto& [id, fechas] : secados) {
        const Fechas* dePrimerOrdeno = de(primeros, id);
        const Horas* horasPrimer = de(horasPrimeros, id);
        const Horas* horasSecado = de(horasSecados, id);
        for (size_t i = 0; i < fechas.size(); ++i) {
            const QDate& f = fechas[i];
            if (f < desde || f > hasta)
                continue;
            Secado s;
            s.id = id;
            s.fecha = f;
            s.segundos = hora(horasSecado, std::ptrdiff_t(i));
            const std::ptrdiff_t inicio = indiceAnterior(dePrimerOrdeno, f);
            if (inicio >= 0) {
                s.inicio = (*dePrimerOrdeno)[size_t(inicio)];
                s.segundosInicio = hora(horasPrimer, inicio);
                s.duracion = diasEnteros(s.inicio, s.segundosInicio, f, s.segundos);
                primerDia = std::min(primerDia, s.inicio);
            }
            secadosRango.push_back(std::move(s));
        }
    }
    std::sort(secadosRango.begin(), secadosRango.end(), [](const Secado& a, const Secado& b) { return a.fecha < b.fecha; });
    return primerDia;
}

// The recordings with litres from `primerDia` on: most of the table, so from
// its covering index in one pass (the date index would fetch every row).
// The index gives them by animal, moment and litres already, the order a
// lactation walks; the day order is made from that.
std::vector<Control> Fuente::Datos::leerControles(db::Connection& c, const QDate& primerDia, const QDate& despues)
{
    std::vector<Control> porAnimal;
    db::Statement st =
        c.prepare(u"SELECT IDAnimal, Fecha, Litros, rowid FROM ControlLechero WHERE +Fecha >= ? AND +Fecha < ?"_s);
    st.bindAll({primerDia, despues});
    qint64 n = 0;
    while (st.next()) {
        ++n;
        const QDate f = Fecha(st, 1);
        if (!f.isValid())
            continue;
        if (st.isNull(2))
            porAnimal.push_back({st.int32(0), f, 0.0, st.int64(3), -1, true});
        else
            porAnimal.push_back({st.int32(0), f, st.real(2), st.int64(3)});
        porAnimal.back().segundos = LecturaInforme::SegundosDelDia(st, 1);
    }
    filas.emplace_back(u"ControlLechero"_s, n);
    // As a lactation's read by date gives them through the index by animal,
    // date and litres: two milkings of one day walk by their time, those of
    // one moment by their litres (empty first), and the last meets the next
    // recording.
    auto animalDia = [](const Control& a, const Control& b) {
        return std::make_tuple(a.id, a.fecha, a.segundos, !a.sinLitros, a.litros, a.rowid) <
               std::make_tuple(b.id, b.fecha, b.segundos, !b.sinLitros, b.litros, b.rowid);
    };
    if (!std::is_sorted(porAnimal.begin(), porAnimal.end(), animalDia))
        std::sort(porAnimal.begin(), porAnimal.end(), animalDia);
    return porAnimal;
}

// Each recording's days-in-milk row, from the latest calving before its day
// (`horas`: the calvings' times of day); then the recordings by day.
void Fuente::Datos::diasEnLeche(std::vector<Control>& porAnimal, const LecturaInforme::HorasPartos& horas)
{
    for (size_t i = 0; i < porAnimal.size();) {
        const Fechas* deParto = de(partos, porAnimal[i].id);
        size_t j = i;
        for (; j < porAnimal.size() && porAnimal[j].id == porAnimal[i].id; ++j) {
            Control& x = porAnimal[j];
            const QDate parto = anteriorA(deParto, x.fecha);
            if (!parto.isValid())
                continue;
            x.fila = FilaDiasLeche(LecturaInforme::DiasDesdeParto(horas, x.id, parto, x.fecha, x.segundos));
        }
        i = j;
    }
    controles = porAnimal;
    std::sort(controles.begin(), controles.end(), [](const Control& a, const Control& b) {
        return a.fecha != b.fecha ? a.fecha < b.fecha : a.rowid < b.rowid;
    });
}

// Each ended lactation's litres: its recordings from the first milking to
// the drying-off, both days in, walked with day 305 counted from the first
// milking.
void Fuente::Datos::litrosDeLactancias(const std::vector<Control>& porAnimal)
{
    std::vector<RecorridoLactancia::Control> tramo;
    for (Secado& s : secadosRango) {
        if (!s.duracion)
            continue;
        const QDate inicio = s.inicio;
        auto it = std::lower_bound(porAnimal.begin(), porAnimal.end(), std::pair{s.id, inicio},
                                   [](const Control& a, const std::pair<qint32, QDate>& k) {
                                       return a.id != k.first ? a.id < k.first : a.fecha < k.second;
                                   });
        tramo.clear();
        for (; it != porAnimal.end() && it->id == s.id && !(it->fecha > s.fecha); ++it)
            if (it->sinLitros)
                s.sinLitros.push_back(it->fecha);
            else
                tramo.push_back({it->fecha, it->litros, it->segundos});
        if (!tramo.empty())
            s.litros = RecorridoLactancia::Recorrer(tramo, {inicio, false,
                                                            RecorridoLactancia::Opciones::SinDatos305::TodaLaLactancia,
                                                            true, true, s.segundosInicio});
    }
}

// The calvings of the range and their dry period: from the latest drying-off
// before the calving, when the female calved before and that drying-off is
// later than her latest first milking before the calving.
void Fuente::Datos::leerPartosRango(const QDate& desde, const QDate& hasta)
{
    for (const auto& [id, fechas] : partos) {
        const Fechas* deSecado = de(secados, id);
        const Fechas* dePrimerOrdeno = de(primeros, id);
        const Horas* horasParto = de(horasPartos, id);
        const Horas* horasSecado = de(horasSecados, id);
        const Horas* horasPrimer = de(horasPrimeros, id);
        for (size_t i = 0; i < fechas.size(); ++i) {
            const QDate& f = fechas[i];
            if (f < desde || f > hasta)
                continue;
            Parto p{id, f, {}};
            const bool anterior = fechas.front() < f;
            const std::ptrdiff_t secado = indiceAnterior(deSecado, f);
            const std::ptrdiff_t primero = indiceAnterior(dePrimerOrdeno, f);
            // The two latest moments compared, a time of day included.
            if (anterior && secado >= 0 && primero >= 0) {
                const QDate diaSecado = (*deSecado)[size_t(secado)], diaPrimero = (*dePrimerOrdeno)[size_t(primero)];
                const int hs = hora(horasSecado, secado), hp = hora(horasPrimer, primero);
                if (std::pair(diaSecado, hs) > std::pair(diaPrimero, hp))
                    p.diasSecos = diasEnteros(diaSecado, hs, f, hora(horasParto, std::ptrdiff_t(i)));
            }
            partosRango.push_back(p);
        }
    }
    std::sort(partosRango.begin(), partosRango.end(), [](const Parto& a, const Parto& b) { return a.fecha < b.fecha; });
}

Fuente::Fuente(db::Connection& c, const SeleccionInformes::MotorSeleccion& motor, const QDate& desde, const QDate& hasta,
               const QDate& hoy, const QString& procedimiento, const QString& modulo, Lecturas lecturas)
    : d(std::make_unique<Datos>(motor))
{
    d->procedimiento = procedimiento;
    d->modulo = modulo;
    // With the run's trap each read is a statement of its own: asked alone,
    // and gone on past, it leaves nothing of what it had read.
    auto leer = [&](const auto& lectura, const auto& vaciar) {
        if (lecturas == Lecturas::AlLlamador || procedimiento.isEmpty()) {
            lectura();
            return;
        }
        if (!AvisoInforme::Sentencia(procedimiento, [&] { vaciar(); lectura(); }, 0, modulo))
            vaciar();
    };
    const QDate despues = hasta.addDays(1);
    d->leerEstancias();
    // From the covering (animal, date) index: the date index would fetch
    // nearly every row of the table.
    leer([&] {
        d->leerFechas(c, u"SELECT IDAnimal, Fecha FROM Secado WHERE +Fecha < ?"_s, {despues}, d->secados,
                      d->horasSecados, u"Secado"_s);
    }, [&] {
        d->secados.clear();
        d->horasSecados.clear();
    });
    // Every first milking through its own index; the later ones go here.
    leer([&] {
        d->leerFechas(c, u"SELECT IDAnimal, Fecha FROM ControlLechero WHERE EsPrimero <> 0"_s, {}, d->primeros,
                      d->horasPrimeros, u"ControlLechero (primeros ordeños)"_s);
    }, [&] {
        d->primeros.clear();
        d->horasPrimeros.clear();
    });
    for (auto& [id, f] : d->primeros) {
        const auto corte = std::lower_bound(f.begin(), f.end(), despues);
        d->horasPrimeros[id].resize(size_t(corte - f.begin()));
        f.erase(corte, f.end());
    }
    leer([&] { d->leerPrimerasEntradas(c); }, [&] { d->primeraEntrada.clear(); });
    d->armarLactancias(hoy);
    const QDate primerDia = d->leerSecadosRango(desde, hasta);
    std::vector<Control> porAnimal;
    leer([&] { porAnimal = d->leerControles(c, primerDia, despues); }, [&] { porAnimal.clear(); });
    // A time of day on either date makes the days in milk a fraction.
    LecturaInforme::HorasPartos horas;
    leer([&] { horas = LecturaInforme::HorasDePartos(c); }, [&] { horas.clear(); });
    d->diasEnLeche(porAnimal, horas);
    d->litrosDeLactancias(porAnimal);
    d->leerPartosRango(desde, hasta);
}

Fuente::~Fuente() = default;

const std::vector<std::pair<QString, qint64>>& Fuente::filasLeidas() const { return d->filas; }


void Fuente::Columna(TablaIndicadores& t, int col, const SeleccionInformes::SeleccionPeriodo& sel,
                     const QDate& inicio, const QDate& fin, int diasPeriodo, const AlcanceColumna& alcance) const
{
    const double dias = double(std::max(diasPeriodo, 1));
    const bool porVentanas = sel.enVigor;

    // Each animal's windows in this column: the period for an included
    // animal, or its own windows joined.
    std::unordered_map<qint32, std::vector<Intervalo>> propias;
    const std::vector<Intervalo> periodo{{inicio, fin}};
    static const std::vector<Intervalo> ninguna;
    if (porVentanas)
        for (const auto& [id, v] : sel.ventanas)
            propias.emplace(id, unir(v));
    auto ventanas = [&](qint32 id) -> const std::vector<Intervalo>& {
        if (!alcance.Toma(id))
            return ninguna;
        if (!porVentanas)
            return d->motor.esIncluido(id) ? periodo : ninguna;
        const auto it = propias.find(id);
        return it == propias.end() ? ninguna : it->second;
    };
    auto cuenta = [&](qint32 id, const QDate& dia) {
        if (!alcance.Toma(id))
            return false;
        return porVentanas ? dentro(ventanas(id), dia) : d->motor.esIncluido(id) && alcance.Presente(id);
    };
    // Days as an adult female after the day before the window up to its last
    // day, between `desde` and `hasta`; never below 0.
    auto diasVaca = [&](const QDate& primerParto, const Intervalo& w, const QDate& desde, const QDate& hasta) {
        return std::max<qint64>(
            0, ContadoresDias::NumeroDiasVaca(w.inicio.addDays(-1), w.fin, desde, hasta, primerParto));
    };

    // 151: adult female-days present.
    // Days before the window's first, or from its last on, count none:
    // those stays and lactations are passed over.
    const QDate antesDelInicio = inicio.addDays(-1);
    double presentes = 0;
    for (const Hembra& h : d->hembras) {
        if (!h.entrada.isValid()) {
            // No day to count from: the series once; a report once for each
            // of her rows (one per window of a selected female).
            const size_t veces = m_serie ? 1 : m_entrada && !d->procedimiento.isEmpty() ? ventanas(h.id).size() : 0;
            for (size_t k = 0; k < veces; ++k)
                AvisoInforme::PasoFallido(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s,
                                          d->procedimiento, 0, d->modulo);
            continue;
        }
        if (!h.primerParto.isValid() || h.entrada >= fin || (h.salida.isValid() && h.salida < antesDelInicio))
            continue;
        for (const Intervalo& w : ventanas(h.id))
            presentes += double(diasVaca(h.primerParto, w, h.entrada, h.salida));
    }
    const double inventario = std::nearbyint(presentes / dias);
    t.fijar(151, col, inventario);

    // 152: female-days in milk; 154: days in production of the lactations in
    // milk on some day of the period, up to their end or the period's end.
    double enOrdeno = 0, sumaDias = 0;
    qint64 lactanciasEnPeriodo = 0;
    for (const Lactancia& l : d->lactancias) {
        const std::vector<Intervalo>& vs = ventanas(l.id);
        if (vs.empty() || (!porVentanas && !alcance.Presente(l.id)))
            continue;
        // Without windows a lactation begins no earlier than her first entry:
        // with no entry row there is no date to read, a failure for the
        // report's handler in every column, whatever her lactation's dates.
        // Gone on from, she counts from her stay's start.
        if (!porVentanas && l.sinEntrada && m_entrada && !d->procedimiento.isEmpty())
            AvisoInforme::PasoFallido(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s,
                                      d->procedimiento, 0, d->modulo);
        if (l.fin < antesDelInicio || l.inicio > fin)
            continue;
        const QDate comienzo = porVentanas ? l.inicio : l.comienzoSinVentanas;
        for (const Intervalo& w : vs)
            enOrdeno += double(diasVaca(l.primerParto, w, comienzo, l.fin));
        if (!(l.inicio > fin) && !(l.fin < inicio)) {
            const QDate hasta = std::min(l.fin, fin);
            if (cuenta(l.id, hasta)) {
                sumaDias += double(l.inicio.daysTo(hasta));
                ++lactanciasEnPeriodo;
            }
        }
    }
    const double totalEnOrdeno = std::nearbyint(enOrdeno);
    const double promedioEnOrdeno = std::nearbyint(enOrdeno / dias);
    t.fijar(152, col, promedioEnOrdeno);
    t.fijar(153, col, inventario == 0 ? 0.0 : FormatoInforme::Redondear(promedioEnOrdeno * 100.0 / inventario, 1));
    t.fijar(154, col, std::nearbyint(promedio(sumaDias, lactanciasEnPeriodo)));

    // 155 to 168: the period's recordings of the selection; the days in milk
    // count from the latest calving strictly before the recording's day.
    std::vector<std::vector<double>> porDias(11);
    double litros = 0;
    qint64 controles = 0;
    const auto primero = std::lower_bound(d->controles.begin(), d->controles.end(), inicio,
                                          [](const Control& a, const QDate& f) { return a.fecha < f; });
    for (auto it = primero; it != d->controles.end() && !(it->fecha > fin); ++it) {
        if (!cuenta(it->id, it->fecha))
            continue;
        if (it->sinLitros) {
            // The database refuses the empty value of the table's insert.
            if (it->fila > 0 && !d->procedimiento.isEmpty())
                AvisoInforme::PasoFallido(db::err::kInsertSyntax,
                                          db::messageFor(db::err::kInsertSyntax),
                                          d->procedimiento, 0, d->modulo);
            continue;
        }
        litros += it->litros;
        ++controles;
        if (it->fila > 0)
            porDias[size_t(it->fila - 158)].push_back(it->litros);
    }
    const double media = promedio(litros, controles);
    t.fijar(155, col, media);
    t.fijar(157, col, totalEnOrdeno * media);
    t.fijar(156, col, totalEnOrdeno * media / dias);
    for (int k = 0; k < 11; ++k)
        t.fijar(158 + k, col, Medianas::Mediana(std::move(porDias[size_t(k)])));

    // 169 to 174: the lactations the period's drying-offs end.
    qint64 secados = 0;
    std::vector<double> duraciones, litrosLactancia, litros305;
    const auto s0 = std::lower_bound(d->secadosRango.begin(), d->secadosRango.end(), inicio,
                                     [](const Secado& a, const QDate& f) { return a.fecha < f; });
    for (auto it = s0; it != d->secadosRango.end() && !(it->fecha > fin); ++it) {
        if (!cuenta(it->id, it->fecha))
            continue;
        ++secados;
        // An empty litres value is no number to sum: the run's handler is
        // asked; gone on from, the recording is left out of the lactation.
        if (!d->procedimiento.isEmpty())
            for (std::size_t k = 0; k < it->sinLitros.size(); ++k)
                AvisoInforme::PasoFallido(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s,
                                          d->procedimiento, 0, d->modulo);
        if (it->duracion)
            duraciones.push_back(double(*it->duracion));
        if (it->litros) {
            litrosLactancia.push_back(it->litros->litros);
            litros305.push_back(it->litros->litros305);
        }
    }
    std::vector<double> diasSecos;
    const auto p0 = std::lower_bound(d->partosRango.begin(), d->partosRango.end(), inicio,
                                     [](const Parto& a, const QDate& f) { return a.fecha < f; });
    for (auto it = p0; it != d->partosRango.end() && !(it->fecha > fin); ++it)
        if (it->diasSecos && cuenta(it->id, it->fecha))
            diasSecos.push_back(double(*it->diasSecos));

    const double duracion = Medianas::Mediana(std::move(duraciones));
    const bool hayLitros = !litrosLactancia.empty();
    const double litrosMediana = Medianas::Mediana(std::move(litrosLactancia));
    t.fijar(169, col, double(secados));
    t.fijar(170, col, duracion);
    t.fijar(171, col, Medianas::Mediana(std::move(diasSecos)));
    t.fijar(172, col, litrosMediana);
    // The quotient of the two medians, not a median of quotients.
    t.fijar(173, col, hayLitros && duracion > 0 ? litrosMediana / duracion : 0.0);
    t.fijar(174, col, Medianas::Mediana(std::move(litros305)));
}

}  // namespace IndicadoresLeche
