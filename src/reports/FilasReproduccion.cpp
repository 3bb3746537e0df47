#include "reports/FilasReproduccion.h"

#include "core/ControlErrores.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "reports/AvisoInforme.h"
#include "reports/FormatoInforme.h"
#include "reports/LecturaInforme.h"
#include "reports/LecturasPesajes.h"
#include "reports/Medianas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <tuple>
#include <unordered_set>

using namespace Qt::StringLiterals;
using SeleccionInformes::Intervalo;

namespace FilasReproduccion {

namespace {

// One dated event of an animal in the report's span.
struct Suceso {
    QDate dia;
    qint32 id = 0;
};

struct Calor {
    QDate dia;
    qint32 id = 0;
    bool servicio = false;
    int segundos = 0;  // its time of day
};

struct PartoFecha {
    QDate dia;
    qint32 id = 0;
    int numero = 0;
    int segundos = 0;  // its time of day
};

struct Crias {
    QDate dia;
    qint32 id = 0;
    int numero = 0;
    double crias = 0;
};

// An animal's whole history, each list in day order.
struct Animal {
    std::vector<QDate> servicios;
    std::vector<QDate> calores;  // heats and services alike
    std::vector<std::pair<QDate, int>> partos;  // dated calvings, with their number
    std::vector<QDate> concepciones;
    std::vector<std::pair<QDate, double>> pesajes;
    // The stays with an entry, when the animal is included: its windows in a
    // column without criteria are those overlapping the period.
    std::vector<Intervalo> estancias;
    QDate nacimiento, entrada, salida;
    bool hembra = false;
};

template <typename T>
void ordenar(std::vector<T>& v)
{
    std::stable_sort(v.begin(), v.end(), [](const T& a, const T& b) { return a.dia < b.dia; });
}

// The elements of a day-ordered list from `inicio` to `fin`.
template <typename T>
std::pair<typename std::vector<T>::const_iterator, typename std::vector<T>::const_iterator>
tramo(const std::vector<T>& v, const QDate& inicio, const QDate& fin)
{
    auto a = std::lower_bound(v.begin(), v.end(), inicio, [](const T& x, const QDate& d) { return x.dia < d; });
    auto b = std::upper_bound(a, v.end(), fin, [](const QDate& d, const T& x) { return d < x.dia; });
    return {a, b};
}

}  // namespace

struct Historias::Datos {
    const SeleccionInformes::MotorSeleccion* motor = nullptr;
    std::unordered_map<qint32, Animal> animales;
    std::vector<Calor> calores;
    std::vector<PartoFecha> partos;
    std::vector<Suceso> concepciones, abortos, mortinatos;
    std::vector<Crias> crias;
    std::vector<std::pair<QString, qint64>> filas;
    // The time of day of the calvings, services and heats that carry one,
    // by animal and day: of two calvings, or two heats or services, on one
    // day the later (as MAX(Fecha) takes it), of two services the earlier
    // (as MIN(Fecha) does).
    LecturaInforme::HorasPartos horasPartos, horasServicios, horasCalores;

    const Animal* animal(qint32 id) const
    {
        const auto it = animales.find(id);
        return it == animales.end() ? nullptr : &it->second;
    }
};

namespace {

// The selection's stays and dated calvings.
void leerEstancias(Historias::Datos* d, const SeleccionInformes::MotorSeleccion& motor)
{
    auto& an = d->animales;
    for (const SeleccionInformes::Estancia& s : motor.estancias()) {
        Animal& a = an[s.id];
        a.nacimiento = s.nacimiento;
        a.entrada = s.entrada;
        a.salida = s.salida;
        a.hembra = s.sexo == 1;
        if (s.entrada.isValid() && motor.esIncluido(s.id))
            a.estancias.push_back({s.entrada, s.salida});
    }
    for (const auto& [id, lista] : motor.partos())
        for (const SeleccionInformes::Parto& p : lista)
            if (p.fecha.isValid()) {
                an[id].partos.emplace_back(p.fecha, p.numero);
                d->partos.push_back({p.fecha, id, p.numero, p.segundos});
                if (p.segundos != 0) {
                    int& h = d->horasPartos[{id, p.fecha.toJulianDay()}];
                    h = std::max(h, p.segundos);
                }
            }
    ordenar(d->partos);
}

// One source's rows, read whole before any is used: under the run's trap
// when it has one (a retry reads again from nothing; gone on past, the
// source has no rows), else a failure is thrown on.
template <class Filas, class Lectura>
Filas leerFuente(const QString& trampa, Lectura&& lectura)
{
    if (trampa.isEmpty())
        return lectura();
    Filas r;
    if (!AvisoInforme::Sentencia(trampa, [&] { r = lectura(); }))
        r = Filas{};
    return r;
}

// Rows kept of a read, and how many it gave.
template <class T>
struct Leidas {
    std::vector<T> filas;
    qint64 n = 0;
};

// Heats and services with a date.
void leerCalores(Historias::Datos* d, db::Connection& c, const QString& trampa)
{
    auto& an = d->animales;
    auto leidas = leerFuente<Leidas<Calor>>(trampa, [&] {
        Leidas<Calor> r;
        db::Statement st =
            c.prepare(u"SELECT IDAnimal, Fecha, EsServicio FROM CaloresServicios WHERE Fecha IS NOT NULL"_s);
        while (st.next()) {
            ++r.n;
            const QDate dia = LecturaInforme::Fecha(st, 1);
            if (dia.isValid())
                r.filas.push_back(
                    {dia, st.int32(0), LecturaInforme::SiNo(st, 2) == 1, LecturaInforme::SegundosDelDia(st, 1)});
        }
        return r;
    });
    for (const Calor& x : leidas.filas) {
        const QDate& dia = x.dia;
        Animal& a = an[x.id];
        a.calores.push_back(dia);
        if (x.segundos != 0) {
            int& h = d->horasCalores[{x.id, dia.toJulianDay()}];
            h = std::max(h, x.segundos);
        }
        if (x.servicio) {
            a.servicios.push_back(dia);
            if (x.segundos != 0) {
                const auto [h, nueva] = d->horasServicios.try_emplace({x.id, dia.toJulianDay()}, x.segundos);
                if (!nueva)
                    h->second = std::min(h->second, x.segundos);
            }
        }
    }
    d->filas.emplace_back(u"CaloresServicios"_s, leidas.n);
    d->calores = std::move(leidas.filas);
    ordenar(d->calores);
}

// Pregnancy checks turned conceptions.
void leerConcepciones(Historias::Datos* d, db::Connection& c, const QString& trampa)
{
    auto& an = d->animales;
    // The groups of vw_Palpaciones (one row per animal and conception
    // day), in its order, sorted and made unique here: the view's
    // grouping sorts every check through a temporary tree.
    struct Fila {
        bool idNulo;
        double clave;  // the animal as the grouping compares it
        qint32 id;
        qint64 dia;    // julian day; the least for none
    };
    std::vector<Fila> filas = leerFuente<std::vector<Fila>>(trampa, [&] {
        std::vector<Fila> r;
        // The conception day, date(Fecha, '-' || DiasGestacion || ' days'),
        // worked out per row here rather than formatted and read back.
        db::Statement st = c.prepare(u"SELECT IDAnimal, Fecha, DiasGestacion FROM Palpaciones "
                                     u"WHERE DiasGestacion > 0 AND Fecha IS NOT NULL"_s);
        LecturaInforme::DiasAntes concepcion(c);
        while (st.next()) {
            const QDate dia = concepcion(st, 1, 2);
            r.push_back({st.isNull(0), st.real(0), st.int32(0),
                         dia.isValid() ? dia.toJulianDay() : std::numeric_limits<qint64>::min()});
        }
        return r;
    });
    const auto clave = [](const Fila& x) { return std::tuple(!x.idNulo, x.clave, x.dia); };
    std::sort(filas.begin(), filas.end(), [&](const Fila& x, const Fila& y) { return clave(x) < clave(y); });
    filas.erase(std::unique(filas.begin(), filas.end(),
                            [&](const Fila& x, const Fila& y) { return clave(x) == clave(y); }),
                filas.end());
    for (const Fila& x : filas) {
        if (x.dia == std::numeric_limits<qint64>::min())
            continue;
        const QDate dia = QDate::fromJulianDay(x.dia);
        d->concepciones.push_back({dia, x.id});
        an[x.id].concepciones.push_back(dia);
    }
    d->filas.emplace_back(u"Palpaciones"_s, qint64(filas.size()));
    ordenar(d->concepciones);
}

// The weighings from 15 days before the period to 15 days after it.
void leerPesajes(Historias::Datos* d, db::Connection& c, const QDate& desde, const QDate& hasta,
                 const QString& trampa)
{
    auto& an = d->animales;
    if (!SeleccionInformes::LecturaCompartida::Activa(c.shared_from_this())) {
        // Nothing to share the period's weighings with: read straight, each
        // animal's in the scan's order, before the sort by day below. The
        // shared read carries what the meat tree needs too, which costs
        // most over a long period.
        struct Pesaje {
            qint32 id;
            QDate dia;
            double peso;
        };
        const auto leidas = leerFuente<Leidas<Pesaje>>(trampa, [&] {
            Leidas<Pesaje> r;
            // Over the date index, in the order of the scan by animal and
            // date the whole table once took.
            const LecturaInforme::DiasEntre dias =
                LecturaInforme::DiaEntre(u"Fecha"_s, desde.addDays(-15), hasta.addDays(15));
            const QString donde = u"INDEXED BY ix_Pesajes_Fecha WHERE Peso IS NOT NULL AND "_s + dias.sql;
            if (const auto enOrden = LecturaInforme::PesajesEnOrden(c, donde, dias.valores)) {
                for (const LecturaInforme::PesajeLeido& x : *enOrden)
                    if (x.dia.isValid())
                        r.filas.push_back({qint32(x.animal), x.dia, *x.peso});
                r.n = qint64(enOrden->size());
                return r;
            }
            db::Statement st = c.prepare(u"SELECT IDAnimal, Fecha, Peso FROM Pesajes INDEXED BY ix_Pesajes_Fecha "
                                         u"WHERE Peso IS NOT NULL AND "_s +
                                         dias.sql + u" ORDER BY IDAnimal, Fecha, Peso, rowid"_s);
            st.bindAll(dias.valores);
            while (st.next()) {
                ++r.n;
                const QDate dia = LecturaInforme::Fecha(st, 1);
                if (dia.isValid())
                    r.filas.push_back({st.int32(0), dia, st.real(2)});
            }
            return r;
        });
        for (const Pesaje& x : leidas.filas)
            an[x.id].pesajes.emplace_back(x.dia, x.peso);
        d->filas.emplace_back(u"Pesajes"_s, leidas.n);
    } else {
        // Each animal's weighings as a scan of the weighings by animal and
        // date gives them, before the sort by day below.
        std::unordered_map<qint32, std::vector<const LecturasPesajes::Pesaje*>> porAnimal;
        using Compartidos = std::shared_ptr<const std::vector<LecturasPesajes::Pesaje>>;
        const Compartidos pesajes = leerFuente<Compartidos>(
            trampa, [&] { return LecturasPesajes::DelPeriodo(c.shared_from_this(), desde, hasta); });
        qint64 n = 0;
        if (pesajes)
            for (const LecturasPesajes::Pesaje& w : *pesajes)
                if (w.reproduccion) {
                    ++n;
                    if (w.fecha.isValid())
                        porAnimal[w.id].push_back(&w);
                }
        for (auto& [id, v] : porAnimal) {
            std::sort(v.begin(), v.end(), [](const LecturasPesajes::Pesaje* x, const LecturasPesajes::Pesaje* y) {
                if (x->texto != y->texto)
                    return x->texto < y->texto;
                if (x->peso != y->peso)
                    return x->peso < y->peso;
                return x->fila < y->fila;
            });
            auto& destino = an[id].pesajes;
            for (const LecturasPesajes::Pesaje* w : v)
                destino.emplace_back(w->fecha, w->peso);
        }
        d->filas.emplace_back(u"Pesajes"_s, n);
    }
}

// Abortions, stillbirths and the young per calving of the period.
void leerSucesos(Historias::Datos* d, db::Connection& c, const QDate& desde, const QDate& hasta,
                 const QString& trampa, bool conCrias)
{
    // The period's events are counted, whatever order they come in.
    const LecturaInforme::DiasEntre dias = LecturaInforme::DiaEntre(u"Fecha"_s, desde, hasta);
    auto sucesos = [&](const QString& sql, const QString& tabla, std::vector<Suceso>& destino) {
        auto leidas = leerFuente<Leidas<Suceso>>(trampa, [&] {
            Leidas<Suceso> r;
            db::Statement st = c.prepare(sql + dias.sql);
            st.bindAll(dias.valores);
            while (st.next()) {
                ++r.n;
                const QDate dia = LecturaInforme::Fecha(st, 1);
                if (dia.isValid())
                    r.filas.push_back({dia, st.int32(0)});
            }
            return r;
        });
        d->filas.emplace_back(tabla, leidas.n);
        destino = std::move(leidas.filas);
        ordenar(destino);
    };
    sucesos(u"SELECT IDAnimal, Fecha FROM Abortos WHERE "_s, u"Abortos"_s, d->abortos);
    sucesos(u"SELECT IDAnimal, Fecha FROM vw_Mortinatos WHERE "_s, u"vw_Mortinatos"_s, d->mortinatos);
    if (!conCrias)
        return;
    auto crias = leerFuente<Leidas<Crias>>(trampa, [&] {
        Leidas<Crias> r;
        db::Statement st =
            c.prepare(u"SELECT IDAnimal, Fecha, IDParto, NumCrias FROM vw_NumCriasParto WHERE "_s + dias.sql);
        st.bindAll(dias.valores);
        while (st.next()) {
            ++r.n;
            const QDate dia = LecturaInforme::Fecha(st, 1);
            if (dia.isValid())
                r.filas.push_back({dia, st.int32(0), st.int32(2), st.real(3)});
        }
        return r;
    });
    d->filas.emplace_back(u"vw_NumCriasParto"_s, crias.n);
    d->crias = std::move(crias.filas);
    ordenar(d->crias);
}

// Each animal's lists in day order.
void ordenarPorAnimal(Historias::Datos* d)
{
    for (auto& [id, a] : d->animales) {
        std::sort(a.servicios.begin(), a.servicios.end());
        std::sort(a.calores.begin(), a.calores.end());
        std::stable_sort(a.partos.begin(), a.partos.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        std::sort(a.concepciones.begin(), a.concepciones.end());
        std::sort(a.pesajes.begin(), a.pesajes.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    }
}

}  // namespace

Historias::Historias(db::Connection& c, const SeleccionInformes::MotorSeleccion& motor, const QDate& desde,
                     const QDate& hasta, const QString& trampa, bool conCrias, Alcance alcance)
    : d(std::make_unique<Datos>())
{
    d->motor = &motor;
    leerEstancias(d.get(), motor);
    leerCalores(d.get(), c, trampa);
    leerConcepciones(d.get(), c, trampa);
    if (alcance == Alcance::Todo) {
        leerPesajes(d.get(), c, desde, hasta, trampa);
        leerSucesos(d.get(), c, desde, hasta, trampa, conCrias);
    }
    ordenarPorAnimal(d.get());
}

Historias::~Historias() = default;

const std::vector<std::pair<QString, qint64>>& Historias::filasLeidas() const { return d->filas; }

SeleccionInformes::SeleccionPeriodo Historias::Ventanas(const SeleccionInformes::SeleccionPeriodo& s,
                                                        const QDate& inicio, const QDate& fin) const
{
    if (s.enVigor)
        return s;
    SeleccionInformes::SeleccionPeriodo r;
    r.ventanas = d->motor->EstanciasGranja(inicio, fin);
    return r;
}

namespace {

constexpr double kDiasMes = 30.416;

bool enVentana(const SeleccionInformes::Ventanas& vs, qint32 id, const QDate& dia)
{
    const auto it = vs.find(id);
    if (it == vs.end())
        return false;
    for (const Intervalo& w : it->second)
        if (!(w.inicio.isValid() && dia < w.inicio) && !(w.fin.isValid() && dia > w.fin))
            return true;
    return false;
}

}  // namespace

int Historias::SinNacimiento(const SeleccionInformes::SeleccionPeriodo& s, const QDate& inicio,
                             const QDate& fin) const
{
    std::unordered_set<qint32> sin;
    auto mirar = [&](qint32 id, const QDate& dia) {
        if (dia < inicio || dia > fin || sin.contains(id) || !enVentana(s.ventanas, id, dia))
            return;
        const Animal* a = d->animal(id);
        if (!a || !a->nacimiento.isValid())
            sin.insert(id);
    };
    for (const Calor& x : d->calores)
        if (x.servicio)
            mirar(x.id, x.dia);
    for (const Suceso& x : d->concepciones)
        mirar(x.id, x.dia);
    for (const PartoFecha& x : d->partos)
        if (x.numero == 1)
            mirar(x.id, x.dia);
    return int(sin.size());
}

namespace {

// An animal's windows in the column: the selection's when in force, else
// each included stay that overlaps the period, from its entry to its exit
// or the period's last day (Historias::Ventanas without building the map).
class Ventanas {
public:
    // `todo`: every animal has one window without bounds (the series);
    // `incluidos`: every included animal has one (the static form).
    Ventanas(const Historias::Datos& d, const SeleccionInformes::SeleccionPeriodo& s, const QDate& inicio,
             const QDate& fin, bool todo, bool incluidos)
        : m_d(d), m_s(s), m_inicio(inicio), m_fin(fin), m_todo(todo), m_incluidos(incluidos)
    {
    }

    // Calls `f` with each window of the animal until it returns true;
    // whether one did.
    template <typename F>
    bool alguna(qint32 id, F&& f) const
    {
        if (m_todo)
            return f(Intervalo{});
        if (m_incluidos)
            return m_d.motor->esIncluido(id) && f(Intervalo{});
        if (m_s.enVigor) {
            const auto it = m_s.ventanas.find(id);
            if (it != m_s.ventanas.end())
                for (const Intervalo& w : it->second)
                    if (f(w))
                        return true;
            return false;
        }
        const Animal* a = m_d.animal(id);
        if (!a)
            return false;
        for (const Intervalo& e : a->estancias) {
            if (!(e.inicio < m_fin) || (e.fin.isValid() && !(e.fin > m_inicio)))
                continue;
            if (f(Intervalo{e.inicio, e.fin.isValid() ? e.fin : m_fin}))
                return true;
        }
        return false;
    }
    // The day lies in one of the animal's windows, both ends in.
    bool dentro(qint32 id, const QDate& dia) const
    {
        return alguna(id, [&](const Intervalo& w) {
            return !(w.inicio.isValid() && dia < w.inicio) && !(w.fin.isValid() && dia > w.fin);
        });
    }

private:
    const Historias::Datos& m_d;
    const SeleccionInformes::SeleccionPeriodo& m_s;
    QDate m_inicio, m_fin;
    bool m_todo;
    bool m_incluidos;
};

// Days of the animal's list before `dia`.
qint64 antes(const std::vector<QDate>& v, const QDate& dia)
{
    return std::lower_bound(v.begin(), v.end(), dia) - v.begin();
}

bool partoAntes(const Animal* a, const QDate& dia) { return a && !a->partos.empty() && a->partos.front().first < dia; }

// The latest dated calving before the day (invalid: none); `positivo` keeps
// those numbered above 0.
QDate ultimoPartoAntes(const Animal* a, const QDate& dia, bool positivo = false)
{
    if (!a)
        return {};
    auto it = std::lower_bound(a->partos.begin(), a->partos.end(), dia,
                               [](const auto& x, const QDate& d) { return x.first < d; });
    while (it != a->partos.begin()) {
        --it;
        if (!positivo || it->second > 0)
            return it->first;
    }
    return {};
}

bool concepcionEl(const Animal* a, const QDate& dia)
{
    return a && std::binary_search(a->concepciones.begin(), a->concepciones.end(), dia);
}

double mediana(std::vector<double> v) { return v.empty() ? 0.0 : Medianas::Mediana(std::move(v)); }

double cociente(double a, double b) { return b != 0.0 ? a / b : 0.0; }

}  // namespace

namespace {

// One column in the making: what its steps read, and the counts a later
// step takes from an earlier one.
struct Calculo {
    const Historias::Datos& d;
    const Parametros& p;
    const Ventanas v;
    TablaIndicadores& t;
    int col;
    QDate inicio, fin;
    // The period's services, heats, conceptions and calvings.
    decltype(tramo(d.calores, inicio, fin)) calores;
    decltype(tramo(d.concepciones, inicio, fin)) concepciones;
    decltype(tramo(d.partos, inicio, fin)) partos;

    int primerosNovillas = 0, concepcionesPrimerNovillas = 0;
    int primerosVacas = 0, concepcionesPrimerVacas = 0;
    std::array<int, 4> bandasEdad{};  // maiden conceptions by age

    void fijar(int fila, double valor) const { t.fijar(fila, col, valor); }
    // 21 / divisor × factor into `fila`; a zero divisor fails for the
    // report's trap, and gone on from, the row is left unset.
    void fijarObservacion(int fila, double divisor, double factor = 1.0, bool tambienEnSerie = false) const
    {
        if (divisor == 0.0 && !p.procedimiento.isEmpty()) {
            AvisoInforme::PasoFallido(ControlErrores::Err::DivisionPorCero, u"División por cero"_s, p.procedimiento);
            return;
        }
        // The animated series' own trap (rows 89 and 96); past it the row
        // keeps no value.
        if (divisor == 0.0 && p.serie && tambienEnSerie) {
            AvisoInforme::PasoFallido(ControlErrores::Err::DivisionPorCero, u"División por cero"_s,
                                      u"CalcularSerieReproduccion"_s, 0, u"basVideodata"_s);
            return;
        }
        fijar(fila, cociente(21.0, divisor) * factor);
    }
    // An empty age entering a median fails for the report's trap; true when
    // the report has one (the caller then counts the failed value on). The
    // animated series report it to their own trap and count nothing.
    bool edadVacia(bool deConcepcion = false) const
    {
        const QString& nombre =
            p.procedimiento.isEmpty() && deConcepcion ? p.procedimientoConcepciones : p.procedimiento;
        if (nombre.isEmpty()) {
            // The animated series' own trap hears of it too; past it the
            // value is left out, as without a trap.
            if (p.serie)
                AvisoInforme::PasoFallido(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s,
                                          u"CalcularSerieReproduccion"_s, 0, u"basVideodata"_s);
            return false;
        }
        const bool propio = p.procedimiento.isEmpty() && deConcepcion && !p.moduloConcepciones.isEmpty();
        AvisoInforme::PasoFallido(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s, nombre, 0,
                                  propio ? p.moduloConcepciones : u"basInformes"_s);
        return true;
    }
    // A service by its day, the period's last day whatever the time: every
    // row of the report counts the same services.
    bool porDia(const Calor& x) const { return x.servicio && v.dentro(x.id, x.dia); }
    // The days from an earlier event of the animal (its time of day in
    // `horas`, none for a conception) to a later one: with
    // `Parametros::conHora` the two moments' difference rounded to a whole
    // day (halves to even), else calendar days.
    double dias(const LecturaInforme::HorasPartos* horas, qint32 id, const QDate& desde, const QDate& hasta,
                int segundos) const
    {
        if (!p.conHora)
            return double(desde.daysTo(hasta));
        static const LecturaInforme::HorasPartos ninguna;
        return std::nearbyint(LecturaInforme::DiasDesdeParto(horas ? *horas : ninguna, id, desde, hasta, segundos));
    }
};

// Maiden first services (rows 91, 92, 90; the counts of row 117).
void primerosServiciosNovillas(Calculo& k)
{
    std::vector<double> edades, pesos;
    for (auto it = k.calores.first; it != k.calores.second; ++it) {
        if (!k.porDia(*it))
            continue;
        const Animal* a = k.d.animal(it->id);
        if (antes(a->servicios, it->dia) > 0 || partoAntes(a, it->dia))
            continue;
        ++k.primerosNovillas;
        if (concepcionEl(a, it->dia))
            ++k.concepcionesPrimerNovillas;
        if (a->nacimiento.isValid())
            edades.push_back(double(a->nacimiento.daysTo(it->dia)) / kDiasMes);
        else
            k.edadVacia();
        double suma = 0;
        int n = 0;
        const QDate desde = it->dia.addDays(-15), hasta = it->dia.addDays(15);
        for (const auto& [dia, peso] : a->pesajes)
            if (dia >= desde && dia <= hasta) {
                suma += peso;
                ++n;
            }
        if (n > 0)
            pesos.push_back(suma / n);
    }
    k.fijar(91, k.primerosNovillas);
    k.fijar(92, edades.empty() ? 0.0 : FormatoInforme::Redondear(mediana(edades), 1));
    k.fijar(90, mediana(pesos));
}

// Breeding age to first service, second services, all maiden services
// (rows 93, 89, 94 to 98).
void serviciosNovillas(Calculo& k)
{
    std::vector<double> aptaServicio, entreServicios;
    int servicios = 0;
    const qint64 diasApta = qint64(std::nearbyint(k.p.edadApta * kDiasMes));
    for (auto it = k.calores.first; it != k.calores.second; ++it) {
        if (!k.porDia(*it))
            continue;
        const Animal* a = k.d.animal(it->id);
        if (partoAntes(a, it->dia))
            continue;
        ++servicios;
        const qint64 previos = antes(a->servicios, it->dia);
        if (previos == 0 && a->nacimiento.isValid())
            aptaServicio.push_back(k.dias(nullptr, it->id, a->nacimiento.addDays(diasApta), it->dia, it->segundos));
        else if (previos == 0)
            k.edadVacia();  // no breeding-age date
        else if (previos == 1)
            entreServicios.push_back(k.dias(&k.d.horasServicios, it->id, a->servicios.front(), it->dia, it->segundos));
    }
    const double m93 = mediana(aptaServicio);
    k.fijar(93, m93);
    if (aptaServicio.empty())
        k.fijar(89, 0);
    else
        k.fijarObservacion(89, m93, 1.0, true);
    const double m95 = mediana(entreServicios);
    k.fijar(94, double(entreServicios.size()));
    k.fijar(95, m95);
    if (entreServicios.empty())
        k.fijar(96, 0);
    else
        k.fijarObservacion(96, m95, 1.0, true);
    k.fijar(97, servicios);
    k.fijar(98, 0);
}

// Maiden conceptions: age (row 99, the age bands of rows 130 to 133) and
// breeding age to conception (row 100).
void concepcionesNovillas(Calculo& k)
{
    std::vector<double> edades, aptaConcepcion;
    for (auto it = k.concepciones.first; it != k.concepciones.second; ++it) {
        if (!k.v.dentro(it->id, it->dia))
            continue;
        const Animal* a = k.d.animal(it->id);
        if (partoAntes(a, it->dia))
            continue;
        if (!a->nacimiento.isValid()) {
            // No age: no median value, the band of 36 months or more; nor a
            // breeding-age date for row 100, a second failure.
            if (k.edadVacia(true)) {
                ++k.bandasEdad[3];
                k.edadVacia(true);
            } else if (k.p.serie) {
                k.edadVacia(true);  // the series' trap hears of the breeding-age date too
            }
            continue;
        }
        const double meses = double(a->nacimiento.daysTo(it->dia)) / kDiasMes;
        edades.push_back(meses);
        ++k.bandasEdad[meses < 24 ? 0 : meses < 30 ? 1 : meses < 36 ? 2 : 3];
        aptaConcepcion.push_back(double(a->nacimiento.addMonths(k.p.edadApta).daysTo(it->dia)));
    }
    k.fijar(99, mediana(edades));
    k.fijar(100, mediana(aptaConcepcion));
}

// First calvings: count, age, gestation from the latest heat or service
// (rows 101 to 103).
void primerosPartos(Calculo& k)
{
    int primeros = 0;
    std::vector<double> edades, gestaciones;
    for (auto it = k.partos.first; it != k.partos.second; ++it) {
        if (it->numero != 1 || !k.v.dentro(it->id, it->dia))
            continue;
        ++primeros;
        const Animal* a = k.d.animal(it->id);
        if (a->nacimiento.isValid())
            edades.push_back(double(a->nacimiento.daysTo(it->dia)) / kDiasMes);
        else
            k.edadVacia();
        const qint64 previos = antes(a->calores, it->dia);
        if (previos > 0)
            gestaciones.push_back(
                k.dias(&k.d.horasCalores, it->id, a->calores[size_t(previos - 1)], it->dia, it->segundos));
    }
    k.fijar(101, primeros);
    k.fijar(102, mediana(edades));
    k.fijar(103, mediana(gestaciones));
}

// Adult services since the last calving (rows 104 to 111; row 118).
void serviciosVacas(Calculo& k)
{
    int segundos = 0, otros = 0;
    std::vector<double> partoServicio, entreServicios;
    for (auto it = k.calores.first; it != k.calores.second; ++it) {
        if (!k.porDia(*it))
            continue;
        const Animal* a = k.d.animal(it->id);
        const QDate parto = ultimoPartoAntes(a, it->dia);
        if (!parto.isValid())
            continue;
        const auto desde = std::upper_bound(a->servicios.begin(), a->servicios.end(), parto);
        const auto hasta = std::lower_bound(desde, a->servicios.end(), it->dia);
        const auto previos = hasta - desde;
        if (previos == 0) {
            ++k.primerosVacas;
            if (concepcionEl(a, it->dia))
                ++k.concepcionesPrimerVacas;
            partoServicio.push_back(k.dias(&k.d.horasPartos, it->id, parto, it->dia, it->segundos));
        } else if (previos == 1) {
            ++segundos;
            entreServicios.push_back(k.dias(&k.d.horasServicios, it->id, *desde, it->dia, it->segundos));
        } else {
            ++otros;
        }
    }
    const double m1 = mediana(partoServicio), m2 = mediana(entreServicios);
    k.fijar(105, k.primerosVacas);
    k.fijar(106, m1);
    if (partoServicio.empty())
        k.fijar(104, 0);
    else
        k.fijarObservacion(104, m1 - 45.0, 100.0);
    k.fijar(107, segundos);
    k.fijar(108, m2);
    if (entreServicios.empty())
        k.fijar(109, 0);
    else
        k.fijarObservacion(109, m2, 100.0);
    k.fijar(110, k.primerosVacas + segundos + otros);
    k.fijar(111, 0);
}

// Adult conceptions: from the first service and from the calving, and the
// bands of days after calving (rows 112, 113, 119 to 127).
void concepcionesVacas(Calculo& k)
{
    std::array<int, 9> bandas{};
    int posparto = 0;
    std::vector<double> servicioConcepcion, partoConcepcion;
    for (auto it = k.concepciones.first; it != k.concepciones.second; ++it) {
        if (!k.v.dentro(it->id, it->dia))
            continue;
        const Animal* a = k.d.animal(it->id);
        const QDate parto = ultimoPartoAntes(a, it->dia);
        if (!parto.isValid())
            continue;
        const qint64 dias = qint64(k.dias(&k.d.horasPartos, it->id, parto, it->dia, 0));
        ++posparto;
        ++bandas[size_t(dias > 240 ? 8 : std::max<qint64>(dias - 1, 0) / 30)];
        partoConcepcion.push_back(double(dias));
        // After the calving is after the start of its day: a service
        // stamped with a time on the calving day is the first one since.
        auto primero = std::upper_bound(a->servicios.begin(), a->servicios.end(), parto);
        if (k.d.horasServicios.count({it->id, parto.toJulianDay()}))
            primero = std::lower_bound(a->servicios.begin(), a->servicios.end(), parto);
        if (primero != a->servicios.end() && *primero < it->dia)
            servicioConcepcion.push_back(k.dias(&k.d.horasServicios, it->id, *primero, it->dia, 0));
    }
    k.fijar(112, mediana(servicioConcepcion));
    k.fijar(113, mediana(partoConcepcion));
    for (int i = 0; i < 9; ++i)
        k.fijar(119 + i, cociente(bandas[size_t(i)], posparto));
}

// Later calvings: count, interval, gestation from the conception (rows 114
// to 116).
void partosPosteriores(Calculo& k)
{
    int posteriores = 0;
    std::vector<double> entrePartos, gestaciones;
    for (auto it = k.partos.first; it != k.partos.second; ++it) {
        if (it->numero <= 1 || !k.v.dentro(it->id, it->dia))
            continue;
        ++posteriores;
        const Animal* a = k.d.animal(it->id);
        const QDate previo = ultimoPartoAntes(a, it->dia);
        if (previo.isValid())
            entrePartos.push_back(k.dias(&k.d.horasPartos, it->id, previo, it->dia, it->segundos));
        auto c = std::upper_bound(a->concepciones.begin(), a->concepciones.end(), it->dia);
        if (c != a->concepciones.begin()) {
            const qint64 g = qint64(k.dias(nullptr, it->id, *(--c), it->dia, it->segundos));
            if (g < 300)
                gestaciones.push_back(double(g));
        }
    }
    k.fijar(114, posteriores);
    k.fijar(115, mediana(entrePartos));
    k.fijar(116, mediana(gestaciones));
}

// Pregnancy at the first service (rows 117, 118), whole, halves to even.
void concepcionPrimerServicio(Calculo& k)
{
    k.fijar(117, k.primerosNovillas ? std::nearbyint(100.0 * k.concepcionesPrimerNovillas / k.primerosNovillas)
                                    : 0.0);
    k.fijar(118, k.primerosVacas ? std::nearbyint(100.0 * k.concepcionesPrimerVacas / k.primerosVacas) : 0.0);
}

// Services per conception (rows 128, 129): every service up to the day
// after the conception, of an adult since her last calving numbered above 0.
void serviciosPorConcepcion(Calculo& k)
{
    qint64 serviciosN = 0, concepcionesN = 0, serviciosV = 0, concepcionesV = 0;
    for (auto it = k.concepciones.first; it != k.concepciones.second; ++it) {
        if (!k.v.dentro(it->id, it->dia))
            continue;
        const Animal* a = k.d.animal(it->id);
        const auto hasta = std::upper_bound(a->servicios.begin(), a->servicios.end(), it->dia.addDays(1));
        const QDate parto = ultimoPartoAntes(a, it->dia, true);
        if (!parto.isValid()) {
            const qint64 n = hasta - a->servicios.begin();
            serviciosN += n;
            concepcionesN += n > 0;
        } else {
            const qint64 n = hasta - std::upper_bound(a->servicios.begin(), hasta, parto);
            serviciosV += n;
            concepcionesV += n > 0;
        }
    }
    k.fijar(128, cociente(double(serviciosN), double(concepcionesN)));
    k.fijar(129, cociente(double(serviciosV), double(concepcionesV)));
}

// Maiden conceptions by age (rows 130 to 133), whole, halves to even.
void concepcionesPorEdad(Calculo& k)
{
    const auto& b = k.bandasEdad;
    const int total = b[0] + b[1] + b[2] + b[3];
    for (int i = 0; i < 4; ++i)
        k.fijar(130 + i, total ? std::nearbyint(100.0 * b[size_t(i)] / total) : 0.0);
}

// Females of breeding age present at the period's end, in one of their
// windows then.
int aptasAlFinal(const Calculo& k)
{
    const double apta = k.p.edadApta * kDiasMes;
    // By purity the limit is the day of the end less M days, a fraction of a
    // day reaching back to the whole day before.
    const QDate nacidasHasta = k.fin.addDays(-qint64(k.p.porPureza ? std::ceil(apta) : std::nearbyint(apta)));
    const qint64 diasVentana = qint64(std::floor(apta));
    int aptas = 0;
    for (const auto& [id, a] : k.d.animales) {
        if (!a.hembra || !a.entrada.isValid() || a.entrada > k.fin || (a.salida.isValid() && a.salida <= k.fin) ||
            !a.nacimiento.isValid() || a.nacimiento > nacidasHasta)
            continue;
        if (k.v.alguna(id, [&](const Intervalo& w) {
                const QDate wFin = w.fin.isValid() ? w.fin : k.fin;
                return a.entrada <= wFin && (!a.salida.isValid() || a.salida >= wFin) &&
                       a.nacimiento <= wFin.addDays(-diasVentana);
            }))
            ++aptas;
    }
    return aptas;
}

// Pregnant at the period's end per 100 females of breeding age present then
// (rows 134 to 136, 138). Conceptions from five months before the start are
// examined when they lie within that many days before one of the female's
// windows; a calving up to her window's end ends the pregnancy.
void gestantesAlFinal(Calculo& k)
{
    const QDate desde = k.inicio.addMonths(-5);
    const qint64 previos = desde.daysTo(k.inicio);
    std::array<int, 3> etapas{};
    const auto [ini, finC] = tramo(k.d.concepciones, desde, k.fin);
    for (auto it = ini; it != finC; ++it) {
        bool examinada = false;
        QDate finVentana;
        k.v.alguna(it->id, [&](const Intervalo& w) {
            const QDate wFin = w.fin.isValid() ? w.fin : k.fin;
            const bool empieza = !w.inicio.isValid() || it->dia >= w.inicio.addDays(-previos);
            if (empieza && it->dia <= wFin)
                examinada = true;
            if (wFin >= it->dia && (!finVentana.isValid() || wFin < finVentana))
                finVentana = wFin;
            return false;
        });
        if (!examinada)
            continue;
        const Animal* a = k.d.animal(it->id);
        const auto parto = std::lower_bound(a->partos.begin(), a->partos.end(), it->dia,
                                            [](const auto& x, const QDate& dd) { return x.first < dd; });
        if (parto != a->partos.end() && parto->first <= finVentana)
            continue;
        const qint64 g = it->dia.daysTo(k.fin);
        if (g < 60)
            ++etapas[0];
        else if (g < 105)
            ++etapas[1];
        else if (g < k.p.limiteGestacion)
            ++etapas[2];
    }
    const int aptas = aptasAlFinal(k);
    for (int i = 0; i < 3; ++i)
        k.fijar(134 + i, cociente(100.0 * etapas[size_t(i)], aptas));
    k.fijar(138, cociente(100.0 * (etapas[0] + etapas[1] + etapas[2]), aptas));
}

// The series' pregnancies at the period's end E (rows 134 to 136, 138): each
// conception from nine calendar months before the start up to E of a female
// in the flock on E (entered on or before it, not gone before it) with no
// calving from the conception day to E, staged by its days to E, per 100
// females of breeding age present on E.
void gestantesSerie(Calculo& k)
{
    std::array<int, 3> etapas{};
    const auto [ini, finC] = tramo(k.d.concepciones, k.inicio.addMonths(-9), k.fin);
    for (auto it = ini; it != finC; ++it) {
        const Animal* a = k.d.animal(it->id);
        if (!a || !a->hembra || !a->entrada.isValid() || a->entrada > k.fin ||
            (a->salida.isValid() && a->salida < k.fin))
            continue;
        const auto parto = std::lower_bound(a->partos.begin(), a->partos.end(), it->dia,
                                            [](const auto& x, const QDate& dd) { return x.first < dd; });
        if (parto != a->partos.end() && parto->first <= k.fin)
            continue;
        const qint64 g = it->dia.daysTo(k.fin);
        if (g < 100)
            ++etapas[0];
        else if (g < 200)
            ++etapas[1];
        else if (g < 290)
            ++etapas[2];
    }
    const int aptas = aptasAlFinal(k);
    for (int i = 0; i < 3; ++i)
        k.fijar(134 + i, cociente(100.0 * etapas[size_t(i)], aptas));
    k.fijar(138, cociente(100.0 * (etapas[0] + etapas[1] + etapas[2]), aptas));
}

void gestantes(Calculo& k) { k.p.serie ? gestantesSerie(k) : gestantesAlFinal(k); }

// Abortions and stillbirths, split by an earlier calving of any number; the
// young split by the calving's number (rows 139 to 150).
void abortosYMortinatos(Calculo& k)
{
    auto cuenta = [&](const std::vector<Suceso>& lista, int& novillas, int& vacas) {
        const auto [a, b] = tramo(lista, k.inicio, k.fin);
        for (auto it = a; it != b; ++it)
            if (k.v.dentro(it->id, it->dia))
                ++(partoAntes(k.d.animal(it->id), it->dia) ? vacas : novillas);
    };
    int abortosN = 0, abortosV = 0, mortinatosN = 0, mortinatosV = 0, partosN = 0, partosV = 0;
    cuenta(k.d.abortos, abortosN, abortosV);
    cuenta(k.d.mortinatos, mortinatosN, mortinatosV);
    for (auto it = k.partos.first; it != k.partos.second; ++it)
        if (k.v.dentro(it->id, it->dia))
            ++(partoAntes(k.d.animal(it->id), it->dia) ? partosV : partosN);
    double criasPrimer = 0, criasOtros = 0;
    const auto [crIni, crFin] = tramo(k.d.crias, k.inicio, k.fin);
    for (auto it = crIni; it != crFin; ++it)
        if (k.v.dentro(it->id, it->dia))
            (it->numero == 1 ? criasPrimer : criasOtros) += it->crias;
    using FormatoInforme::Redondear;
    k.fijar(139, abortosN);
    k.fijar(141, abortosV);
    k.fijar(140, Redondear(cociente(100.0 * abortosN, partosN), 1));
    k.fijar(142, Redondear(cociente(100.0 * abortosV, partosV), 1));
    k.fijar(143, abortosN + abortosV);
    k.fijar(144, Redondear(cociente(100.0 * (abortosN + abortosV), partosN + partosV), 1));
    k.fijar(145, mortinatosN);
    k.fijar(147, mortinatosV);
    // By purity and in the series the divisors are the group's calvings;
    // otherwise the young of first and of later calvings.
    const bool porPartos = k.p.porPureza || k.p.serie;
    const double divN = porPartos ? partosN : criasPrimer, divV = porPartos ? partosV : criasOtros;
    k.fijar(146, Redondear(cociente(100.0 * mortinatosN, divN), 2));
    k.fijar(148, Redondear(cociente(100.0 * mortinatosV, divV), 2));
    k.fijar(149, mortinatosN + mortinatosV);
    k.fijar(150, Redondear(cociente(100.0 * (mortinatosN + mortinatosV), divN + divV), 2));
}

// A column's steps in order: the pregnancy rates after the first services
// read the counts the service steps left, the age bands those of the maiden
// conceptions.
constexpr void (*kPasos[])(Calculo&) = {
    primerosServiciosNovillas,
    serviciosNovillas,
    concepcionesNovillas,
    primerosPartos,
    serviciosVacas,
    concepcionesVacas,
    partosPosteriores,
    concepcionPrimerServicio,
    serviciosPorConcepcion,
    concepcionesPorEdad,
    gestantes,
    abortosYMortinatos,
};

}  // namespace

void Columna(const Historias& h, const Parametros& p, TablaIndicadores& t, int col, const QDate& inicio,
             const QDate& fin, const SeleccionInformes::SeleccionPeriodo& seleccion)
{
    const Historias::Datos& d = h.datos();
    Calculo k{d,
              p,
              Ventanas(d, seleccion, inicio, fin, p.serie, p.incluidos),
              t,
              col,
              inicio,
              fin,
              tramo(d.calores, inicio, fin),
              tramo(d.concepciones, inicio, fin),
              tramo(d.partos, inicio, fin)};
    for (const auto paso : kPasos)
        paso(k);
}

namespace {

// A page row: a spacer, a section heading, a chart row or indicator k.
struct Linea {
    enum Tipo { Ancho, Estrecho, Seccion, Grafico, Vacia, Dato } tipo;
    const char16_t* texto = u"";  // the title cell, or the label
    int fila = 0;                 // InformePorTiempo row of an indicator
    int decimales = 1;
    bool escalada = false;        // shown as value × 100
};

const std::vector<Linea>& disposicion()
{
    static const std::vector<Linea> l = [] {
        std::vector<Linea> r;
        auto ancho = [&] { r.push_back({Linea::Ancho}); };
        auto estrecho = [&] { r.push_back({Linea::Estrecho}); };
        auto seccion = [&](const char16_t* t) { r.push_back({Linea::Seccion, t}); };
        auto grafico = [&](const char16_t* t) { r.push_back({Linea::Grafico, t}); };
        int fila = 88;
        auto dato = [&](const char16_t* t, int decimales = 1, bool escalada = false) {
            if (++fila == kFilaSinUso)
                ++fila;
            r.push_back({Linea::Dato, t, fila, decimales, escalada});
        };
        ancho();
        seccion(u"<TD class='Tit1'>INTERVALOS</TD>");
        estrecho();
        seccion(u"<TD class='Tit2'>&nbsp;Hembras Crecimiento</TD>");
        dato(u"% obser. calores 1er serv.", 1, true);
        dato(u"Peso al servicio");
        dato(u"No. primeros servicios");
        dato(u"Edad primer servicio");
        dato(u"Intervalo apta-1er servicio");
        dato(u"No. segundos servicios");
        dato(u"Intervalo 1-2 serv.", 2);
        dato(u"% obser. calores 1-2 serv.", 1, true);
        dato(u"No. total de servicios");
        dato(u"% obser. calores");
        dato(u"Edad concepción hemb.crecim.");
        dato(u"Intervalo apta-concepción");
        dato(u"No. partos hemb.crecim.");
        dato(u"Edad primer parto");
        dato(u"Duración gestación H.C.");
        estrecho();
        seccion(u"<TD class='Tit2'>&nbsp;Hembras Adultas</TD>");
        dato(u"% obser. calores 1er serv.");
        dato(u"No. primeros servicios");
        dato(u"Intervalo parto-1er serv.");
        dato(u"No. segundos servicios");
        dato(u"Intervalo 1-2 serv.");
        dato(u"% obser. calores 1-2 serv.");
        dato(u"No. total de servicios");
        dato(u"% obser. calores");
        dato(u"Inter. 1er serv.-concep.");
        dato(u"Intervalo parto-concepción");
        dato(u"No. partos hemb.adult.");
        dato(u"Intervalo entre partos");
        dato(u"Duración gestación H.A.");
        ancho();
        seccion(u"<TD class='Tit1'>FERTILIDAD</TD>");
        estrecho();
        seccion(u"<TD class='Tit2'>&nbsp;% de preñez al primer servicio</TD>");
        dato(u"% preñez 1er serv. hemb.crec.");
        dato(u"% preñez 1er serv. hemb.adult ");
        estrecho();
        grafico(u"ConcepcionDiasPosparto");
        for (const char16_t* t : {u"% 30 días", u"% 60 días", u"% 90 días", u"% 120 días", u"% 150 días",
                                  u"% 180 días", u"% 210 días", u"% 240 días", u"%  > 240 días"})
            dato(t, 1, true);
        estrecho();
        seccion(u"<TD class='Tit2'>&nbsp;Servicios por concepción</TD>");
        dato(u"serv./concepción hemb.crec.", 2);
        dato(u"serv./concepción hemb.adult ", 2);
        estrecho();
        grafico(u"ConcepcionEdadNovillas");
        dato(u"% < 24 meses");
        dato(u"% 24-30 meses");
        dato(u"% 30 a 36 meses");
        dato(u"% > 36 meses");
        ancho();
        seccion(u"<TD class='Tit1'>PRODUCTIVIDAD HEMBRAS</TD>");
        r.push_back({Linea::Vacia});
        dato(u"% Menos 60 días gestación");
        dato(u"% 60-105 días gestación");
        dato(u"% Más 105 días gestación");
        dato(u"% Hembras gestantes");
        ancho();
        seccion(u"<TD class='Tit1'>PATOLOGIAS</TD>");
        estrecho();
        seccion(u"<TD class='Tit2'>&nbsp;Abortos</TD>");
        dato(u"No. abortos hemb.crec.");
        dato(u"% abortos hemb.crec.");
        dato(u"No. abortos hemb.adult.");
        dato(u"% abortos hemb.adult.");
        dato(u"No. total abortos");
        dato(u"% total abortos");
        estrecho();
        seccion(u"<TD class='Tit2'>&nbsp;Mortinatos</TD>");
        dato(u"No. mortinatos hemb.crec.");
        dato(u"% mortinatos hemb.crec.");
        dato(u"No. mortinatos hemb.adult");
        dato(u"% mortinatos hemb.adult.");
        dato(u"No. total mortinatos");
        dato(u"% total mortinatos");
        return r;
    }();
    return l;
}

}  // namespace

QStringList Cuerpo(const TablaIndicadores& t, int n)
{
    QStringList l;
    Cuerpo(t, n, l);
    return l;
}

void Cuerpo(const TablaIndicadores& t, int n, QStringList& l, const QString& sinColumna)
{
    int k = 0;
    for (const Linea& x : disposicion()) {
        switch (x.tipo) {
        case Linea::Ancho:
            l << u"<TR>"_s << u"<TD><BR><BR></TD>"_s << u"</TR>"_s;
            break;
        case Linea::Estrecho:
            l << u"<TR>"_s << u"<TD><BR></TD>"_s << u"</TR>"_s;
            break;
        case Linea::Vacia:
            l << u"<TR></TR>"_s;
            break;
        case Linea::Seccion:
            l << u"<TR>"_s << QString::fromUtf16(x.texto);
            for (int i = 0; i < n; ++i)
                l << u"<TD>&nbsp;</TD>"_s;
            l << u"</TR>"_s;
            break;
        case Linea::Grafico: {
            const QString nombre = QString::fromUtf16(x.texto);
            l << u"<TR>"_s
              << (nombre == u"ConcepcionDiasPosparto" ? u"<TD class='Tit2'>&nbsp;% concepción a días postparto</TD>"_s
                                                      : u"<TD class='Tit2'>&nbsp;% Concepción por edad hemb.crec.</TD>"_s);
            for (int i = 1; i <= n; ++i)
                l << u"<TD name='%1' id='%1%2'><img src='res/Grafico.jpg' onmouseover=\"style.cursor='hand'\"></TD>"_s
                         .arg(nombre)
                         .arg(i);
            l << u"</TR>"_s;
            break;
        }
        case Linea::Dato: {
            ++k;
            l << u"<TR class='Normal' id='Fila%1' onmouseover=\"style.cursor='hand'; style.color='brown'\" "
                 u"onmouseout=\"style.color='black'\">"_s.arg(k);
            l << u"<TD class='Elem'>&nbsp;&nbsp;"_s + QString::fromUtf16(x.texto) + u"</TD>"_s;
            for (int i = 1; i <= n; ++i) {
                if (i > t.columnas() && !sinColumna.isEmpty()) {
                    AvisoInforme::CeldaSinColumna(sinColumna);
                    continue;
                }
                QVariant valor = i <= t.columnas() ? t.celda(x.fila, i) : QVariant();
                if (x.escalada && !valor.isNull())
                    valor = valor.toDouble() * 100.0;
                l << u"<TD>"_s + FormatoInforme::Patron(valor, x.decimales) + u"</TD>"_s;
            }
            l << u"</TR>"_s;
            break;
        }
        }
    }
    l << u"</TABLE>"_s << u"<HR color='White'>"_s;
}

}  // namespace FilasReproduccion
