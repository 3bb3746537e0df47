#include "reports/ArbolesAnalisis.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "core/Reloj.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "reports/AvisoInforme.h"
#include "reports/ContadoresDias.h"
#include "reports/FormatoInforme.h"
#include "reports/LecturaInforme.h"
#include "reports/LecturasLeche.h"
#include "reports/LecturasPesajes.h"
#include "reports/PaginasArbol.h"
#include "reports/ReproduccionPorTiempo.h"
#include "reports/SeleccionInformes.h"

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <cmath>
#include <unordered_map>

using namespace Qt::StringLiterals;
using SeleccionInformes::Intervalo;

namespace ArbolesAnalisis {

void EscribirArbol(const QString& escritor, const std::function<bool(QString* error)>& imprimir)
{
    QString error;
    const bool escrita = AtraparErrores(escritor, u"basInformes"_s, [&] {
        if (!imprimir(&error))
            throw db::Error(ControlErrores::Err::ErrorAccesoRuta, u"No se pudo escribir la página del árbol: "_s + error);
    });
    // Without its page the run shows nothing: an older page would read as
    // this one.
    if (!escrita)
        AvisoInforme::Abandonar();
}

namespace {

// The stages and rows read of one run, for the benchmark.
class Etapas {
public:
    explicit Etapas(PoblacionPorTiempo::Medidas* m) : m_medidas(m) { m_reloj.start(); }
    void marcar(const QString& nombre)
    {
        if (m_medidas)
            m_medidas->etapas.emplace_back(nombre, double(m_reloj.nsecsElapsed()) / 1e9);
        m_reloj.restart();
    }
    void filas(const QString& tabla, qint64 n)
    {
        if (m_medidas)
            m_medidas->filasLeidas.emplace_back(tabla, n);
    }

private:
    PoblacionPorTiempo::Medidas* m_medidas;
    QElapsedTimer m_reloj;
};

// One read of a tree's own run: under the run's name (`trampa`) a
// statement of its trap, asked alone: retry reads it again, going on past
// gives `vacio` (the source as if it had no rows), leaving ends the run.
// Without a name a failure goes on to the caller's trap.
template <class T, class Lectura>
T leer(const QString& trampa, Lectura&& lectura, T vacio = T{})
{
    if (trampa.isEmpty())
        return lectura();
    T r = vacio;
    if (!AvisoInforme::Sentencia(trampa, [&] { r = lectura(); }))
        return vacio;
    return r;
}

// The same for a read the run's readers share: gone on past, an empty one.
template <class Lectura>
auto leerCompartida(const QString& trampa, Lectura&& lectura) -> decltype(lectura())
{
    using Puntero = decltype(lectura());
    return leer<Puntero>(trampa, std::forward<Lectura>(lectura),
                         std::make_shared<typename Puntero::element_type>());
}

// The selection's work tables the page's clicks read, then the engine's
// rows read for the benchmark.
void GuardarSeleccion(SeleccionInformes::MotorSeleccion& motor, const SeleccionInformes::SeleccionPeriodo& sel,
                      const QDate& inicio, const QDate& fin, ParametrosInforme& e, Etapas& etapas,
                      PoblacionPorTiempo::Medidas* medidas)
{
    motor.GuardarIncluidos();
    motor.GuardarTempParto();
    motor.GuardarIncluidosDinamicos(sel, inicio, fin);
    e.SeleccionDinamica = false;
    etapas.marcar(u"Incluidos, TempParto e IncluidosDinamicos"_s);
    if (medidas)
        for (const auto& f : motor.filasLeidas())
            medidas->filasLeidas.push_back(f);
}

// Stores a tree's cells, one statement of the run's trap `trampa` (gone on
// past, the stored cells stay as they were), and writes its page under the
// writer's name.
void GuardarYEscribir(const std::shared_ptr<db::Connection>& c, const TablaIndicadores& t,
                      PoblacionPorTiempo::Medidas* medidas, const QString& trampa, const QString& escritor,
                      const std::function<bool(QString* error)>& imprimir)
{
    Etapas etapas(medidas);
    AvisoInforme::Sentencia(trampa, [&] { t.GuardarInformePorTiempo(c); });
    EscribirArbol(escritor, imprimir);
    etapas.marcar(u"InformePorTiempo y página"_s);
}


// The interval of FechasListados, taken as stored (a first day after the
// last gives spans with no days); under `trampa` its read is a statement of
// the run, and gone on past there is no interval either.
std::pair<QDate, QDate> leerIntervalo(db::Connection& c, const QString& trampa)
{
    const auto [inicio, fin] = leer<std::pair<QDate, QDate>>(trampa, [&] {
        std::pair<QDate, QDate> r;
        db::Statement st = c.prepare(u"SELECT Inicial, Final FROM FechasListados LIMIT 1"_s);
        if (st.next())
            r = {LecturaInforme::Fecha(st, 0), LecturaInforme::Fecha(st, 1)};
        return r;
    });
    if (!inicio.isValid() || !fin.isValid())
        throw db::Error(db::err::kConversion, u"El intervalo de análisis no es válido."_s);
    return {inicio, fin};
}

// An animal's windows as disjoint day spans in date order (a day inside two
// windows counts once).
std::vector<Intervalo> union_(std::vector<Intervalo> v, const QDate& fin)
{
    for (Intervalo& w : v)
        if (!w.fin.isValid())
            w.fin = fin;
    std::sort(v.begin(), v.end(), [](const Intervalo& a, const Intervalo& b) { return a.inicio < b.inicio; });
    std::vector<Intervalo> r;
    for (const Intervalo& w : v) {
        if (!r.empty() && w.inicio <= r.back().fin.addDays(1))
            r.back().fin = std::max(r.back().fin, w.fin);
        else
            r.push_back(w);
    }
    return r;
}

// The windows of the queries in the dynamic form: the criteria's, or
// without criteria each selected animal's stay that overlaps the period
// (from its entry to its exit or the last day), as IncluidosDinamicos holds
// them.
SeleccionInformes::Ventanas ventanasDinamicas(const SeleccionInformes::MotorSeleccion& motor,
                                              const SeleccionInformes::SeleccionPeriodo& sel, const QDate& inicio,
                                              const QDate& fin)
{
    SeleccionInformes::Ventanas ventanas;
    if (sel.enVigor) {
        for (const auto& [id, v] : sel.ventanas)
            ventanas[id] = union_(v, fin);
    } else {
        ventanas = motor.EstanciasGranja(inicio, fin);
    }
    return ventanas;
}

// Each female's first dated calving (any calving number).
std::unordered_map<qint32, QDate> primerosPartos(const SeleccionInformes::MotorSeleccion& motor)
{
    std::unordered_map<qint32, QDate> r;
    for (const auto& [id, lista] : motor.partos())
        for (const SeleccionInformes::Parto& p : lista)
            if (p.fecha.isValid() && (!r.count(id) || p.fecha < r[id]))
                r[id] = p.fecha;
    return r;
}

bool dentro(const std::vector<Intervalo>& ventanas, const QDate& dia)
{
    for (const Intervalo& w : ventanas)
        if ((!w.inicio.isValid() || w.inicio <= dia) && (!w.fin.isValid() || dia <= w.fin))
            return true;
    return false;
}

}  // namespace

namespace {

// The progress of a run, 0 to 100; a cancel stops it.
std::function<void(int)> avance(const Progreso& progreso)
{
    return [&progreso](int porcentaje) {
        if (progreso && !progreso(u"Avance del Proceso.."_s, porcentaje))
            throw db::makeError(3059);
    };
}

// The interval of FechasListados as the report's one period (`conLimites`:
// its first column's bounds too), and the ages of the categories.
std::pair<QDate, QDate> abrirPeriodo(db::Connection& c, ParametrosInforme& e, bool conLimites, const QString& trampa)
{
    const auto [inicio, fin] = leerIntervalo(c, trampa);
    e.NumeroPeriodos = 0;
    e.FechaFinalInforme = fin;
    e.FechaInicioPeriodo = inicio;
    e.FechaFinPeriodo = fin;
    if (conLimites) {
        e.FechasDesde[1] = inicio;
        e.FechasHasta[1] = fin;
    }
    ContadoresDias::CargarEdadesCategorias(c, e);
    return {inicio, fin};
}

// What the milk tree's rows share: the period, the selection, each
// animal's stay and first calving, and the spans its days count over.
struct SeleccionLeche {
    SeleccionLeche(const SeleccionInformes::MotorSeleccion& motor, const SeleccionInformes::SeleccionPeriodo& sel,
                   const QDate& inicio, const QDate& fin, bool estatica)
        : motor(motor), sel(sel), inicio(inicio), fin(fin), antes(inicio.addDays(-1)), D(inicio.daysTo(fin) + 1),
          estatica(estatica), primerParto(primerosPartos(motor)), ventanas(ventanasDinamicas(motor, sel, inicio, fin))
    {
        for (const SeleccionInformes::Estancia& s : motor.estancias())
            estancia[s.id] = &s;
    }

    // Whether an event of the animal on `dia` counts: in the static form
    // every event of an included animal, whatever her stay; else one inside
    // her windows (her stay without criteria).
    bool cuenta(qint32 id, const QDate& dia) const
    {
        if (estatica)
            return motor.esIncluido(id);
        const auto w = ventanas.find(id);
        return w != ventanas.end() && dentro(w->second, dia);
    }

    QDate primero(qint32 id) const
    {
        const auto it = primerParto.find(id);
        return it == primerParto.end() ? QDate() : it->second;
    }
    // The spans each animal's days are counted over: the period (static) or
    // its windows (dynamic), as (day before the first day, last day).
    std::vector<std::pair<QDate, QDate>> tramos(qint32 id) const
    {
        std::vector<std::pair<QDate, QDate>> r;
        if (!sel.enVigor) {
            if (motor.esIncluido(id))
                r.emplace_back(antes, fin);
        } else if (const auto it = ventanas.find(id); it != ventanas.end()) {
            for (const Intervalo& w : it->second)
                r.emplace_back(w.inicio.addDays(-1), w.fin);
        }
        return r;
    }
    // The calving that ends a lactation begun on `desde`: the first after it.
    QDate partoTras(qint32 id, const QDate& desde) const
    {
        QDate siguiente;
        if (const auto it = motor.partos().find(id); it != motor.partos().end())
            for (const SeleccionInformes::Parto& p : it->second)
                if (p.fecha.isValid() && p.fecha > desde && (!siguiente.isValid() || p.fecha < siguiente))
                    siguiente = p.fecha;
        return siguiente;
    }
    // The last calving strictly before `dia`.
    QDate partoAntes(qint32 id, const QDate& dia) const
    {
        QDate ultimo;
        if (const auto p = motor.partos().find(id); p != motor.partos().end())
            for (const SeleccionInformes::Parto& x : p->second)
                if (x.fecha.isValid() && x.fecha < dia && (!ultimo.isValid() || x.fecha > ultimo))
                    ultimo = x.fecha;
        return ultimo;
    }

    const SeleccionInformes::MotorSeleccion& motor;
    const SeleccionInformes::SeleccionPeriodo& sel;
    const QDate inicio, fin, antes;
    const qint64 D;
    const bool estatica;
    const std::unordered_map<qint32, QDate> primerParto;
    const SeleccionInformes::Ventanas ventanas;
    std::unordered_map<qint32, const SeleccionInformes::Estancia*> estancia;
};

// Row 151: the adult females' days.
qint64 diasHembrasAdultas(const SeleccionLeche& s, const QString& trampaEntrada, const QString& moduloEntrada)
{
    qint64 dias = 0;
    for (const SeleccionInformes::Estancia& x : s.motor.estancias()) {
        if (x.sexo != 1)
            continue;
        for (const auto& [p, q] : s.tramos(x.id)) {
            if (!x.entrada.isValid() && !trampaEntrada.isEmpty()) {
                // No day to count her from: told, and past it she adds nothing.
                AvisoInforme::PasoFallido(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s,
                                          trampaEntrada, 0, moduloEntrada);
                continue;
            }
            dias += ContadoresDias::NumeroDiasVaca(p, q, x.entrada, x.salida, s.primero(x.id));
        }
    }
    return dias;
}

// Rows 152 and 154: the days in milk, and the lactations in milk on some
// day of the period with the days each had then.
struct DiasEnLeche {
    qint64 dias = 0;
    double sumaDias = 0;
    qint64 lactancias = 0;
};

// Each animal's first entry day.
std::unordered_map<qint32, QDate> entradasPorAnimal(db::Connection& c, Etapas& etapas)
{
    std::unordered_map<qint32, QDate> r;
    qint64 n = 0;
    db::Statement st = c.prepare(u"SELECT IDAnimal, MIN(Fecha) FROM EntradaAnimales GROUP BY IDAnimal"_s);
    while (st.next()) {
        ++n;
        const QDate f = LecturaInforme::Fecha(st, 1);
        if (f.isValid())
            r[st.int32(0)] = f;
    }
    etapas.filas(u"EntradaAnimales"_s, n);
    return r;
}

// One read of the first milkings, the entries and the drying-offs, each a
// statement of the run's trap `lecturas` when given.
DiasEnLeche diasEnLeche(const std::shared_ptr<db::Connection>& c, const SeleccionLeche& s, Etapas& etapas,
                        const QString& trampaEntrada, const QString& moduloEntrada, const QString& lecturas)
{
    struct Lactancia {
        qint32 id;
        QDate fecha;
    };
    std::vector<Lactancia> lactancias;
    {
        const auto primeros = leerCompartida(lecturas, [&] { return LecturasLeche::Primeros(c); });
        for (const LecturasLeche::Primero& p : *primeros)
            lactancias.push_back({p.id, p.fecha});
        etapas.filas(u"ControlLechero (primeros)"_s, qint64(primeros->size()));
    }
    // The entry rows bound a lactation's start in the static form only.
    using Entradas = std::unordered_map<qint32, QDate>;
    const Entradas primeraEntrada =
        s.sel.enVigor ? Entradas() : leer<Entradas>(lecturas, [&] { return entradasPorAnimal(*c, etapas); });
    const auto lecturaSecados = leerCompartida(lecturas, [&] { return LecturasLeche::Secados(c); });
    const auto& secados = *lecturaSecados;
    etapas.filas(u"Secado"_s, qint64(secados.size()));
    const QDate hoy = Reloj::Hoy();
    // The end of a lactation started on `desde`.
    auto finLactancia = [&](qint32 id, const QDate& desde) {
        const QDate siguiente = s.partoTras(id, desde);
        const auto x = secados.find(id);
        if (x != secados.end())
            for (const QDate& f : x->second)  // the earliest that fits
                if (siguiente.isValid() ? (f >= desde && f <= siguiente) : f > desde)
                    return f;
        if (siguiente.isValid())
            return siguiente;
        if (const auto it = s.estancia.find(id); it != s.estancia.end() && it->second->salida.isValid())
            return it->second->salida;
        return hoy;
    };
    DiasEnLeche r;
    for (const Lactancia& l : lactancias) {
        const QDate hasta = finLactancia(l.id, l.fecha);
        // Average days in production: lactations in milk on some day of the
        // period, each up to its end or Final, kept when that day counts.
        if (l.fecha <= s.fin && hasta >= s.inicio) {
            const QDate dia = std::min(hasta, s.fin);
            if (s.cuenta(l.id, dia)) {
                r.sumaDias += double(l.fecha.daysTo(dia));
                ++r.lactancias;
            }
        }
        const auto tramos = s.tramos(l.id);
        if (tramos.empty())
            continue;
        QDate desde = l.fecha;
        if (!s.sel.enVigor) {
            // Not before her first entry (her stay's start without an entry row).
            QDate entrada;
            if (const auto it = primeraEntrada.find(l.id); it != primeraEntrada.end()) {
                entrada = it->second;
            } else {
                if (!trampaEntrada.isEmpty())
                    AvisoInforme::PasoFallido(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s,
                                              trampaEntrada, 0, moduloEntrada);
                if (const auto x = s.estancia.find(l.id); x != s.estancia.end())
                    entrada = x->second->entrada;
            }
            if (entrada.isValid() && entrada > desde)
                desde = entrada;
        }
        for (const auto& [p, q] : tramos)
            r.dias += ContadoresDias::NumeroDiasVaca(p, q, desde, hasta, s.primero(l.id));
    }
    return r;
}

// Rows 155 to 157 and 163: the period's recordings that count, and those of
// 135 to 164 days after the last calving.
struct ControlesPeriodo {
    double suma = 0;
    qint64 cuenta = 0;
    std::vector<double> banda;
};

ControlesPeriodo controlesDelPeriodo(const std::shared_ptr<db::Connection>& c, const SeleccionLeche& s, Etapas& etapas,
                                     const QString& lecturas)
{
    ControlesPeriodo r;
    qint64 n = 0;
    const auto controles =
        leerCompartida(lecturas, [&] { return LecturasLeche::Controles(c, s.inicio, s.fin.addDays(1)); });
    for (const LecturasLeche::Control& k : *controles) {
        ++n;
        if (!s.cuenta(k.id, k.fecha) || !k.litros)
            continue;
        const double litros = *k.litros;
        r.suma += litros;
        ++r.cuenta;
        if (const QDate ultimo = s.partoAntes(k.id, k.fecha); ultimo.isValid()) {
            const qint64 dias = ultimo.daysTo(k.fecha);
            if (dias >= 135 && dias < 165)
                r.banda.push_back(litros);
        }
    }
    etapas.filas(u"ControlLechero (período)"_s, n);
    return r;
}

}  // namespace

TablaIndicadores CalcularLeche(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, const Progreso& progreso,
                               PoblacionPorTiempo::Medidas* medidas, SeleccionInformes::Forma forma,
                               const QString& trampa, const QString& trampaEntrada, const QString& moduloEntrada,
                               bool dividirUnDia, const QString& lecturas)
{
    Etapas etapas(medidas);
    const auto reportar = avance(progreso);
    reportar(15);
    const auto [inicio, fin] = abrirPeriodo(*c, e, true, lecturas);
    SeleccionInformes::MotorSeleccion motor(c, e, SeleccionInformes::Criterios::DelFiltro, {}, lecturas);
    const SeleccionInformes::SeleccionPeriodo sel = motor.Dinamica(inicio, fin);
    const SeleccionInformes::SeleccionPeriodo cuenta =
        forma == SeleccionInformes::Forma::Ventanas ? sel : SeleccionInformes::SeleccionPeriodo{};
    e.SeleccionDinamica = cuenta.enVigor;
    const SeleccionLeche s(motor, cuenta, inicio, fin, forma == SeleccionInformes::Forma::Incluidos);
    etapas.marcar(u"lectura y selección"_s);

    TablaIndicadores tabla(151, 163, 1);
    // A first day the day after the last has no days: each average fails
    // for the tree's trap, and gone on from it reads 0.
    const auto porDia = [&](qint64 dias) {
        if (s.D == 0) {
            if (!trampa.isEmpty())
                AvisoInforme::PasoFallido(ControlErrores::Err::DivisionPorCero, u"División por cero"_s, trampa, 0,
                                          moduloEntrada);
            return 0.0;
        }
        return std::nearbyint(double(dias) / double(s.D));
    };
    const double inventario = porDia(diasHembrasAdultas(s, trampaEntrada, moduloEntrada));
    tabla.fijar(151, 1, inventario);
    const DiasEnLeche leche = diasEnLeche(c, s, etapas, trampaEntrada, moduloEntrada, lecturas);
    const double enLeche = porDia(leche.dias);
    tabla.fijar(152, 1, enLeche);
    reportar(50);
    tabla.fijar(153, 1, inventario == 0 ? 0.0 : FormatoInforme::Redondear(enLeche * 100.0 / inventario, 1));
    tabla.fijar(154, 1, leche.lactancias == 0 ? 0.0 : std::nearbyint(leche.sumaDias / double(leche.lactancias)));
    etapas.marcar(u"inventario y lactancias"_s);

    ControlesPeriodo controles = controlesDelPeriodo(c, s, etapas, lecturas);
    const double A = controles.cuenta == 0 ? 0.0 : controles.suma / double(controles.cuenta);
    tabla.fijar(155, 1, A);
    tabla.fijar(157, 1, A * double(leche.dias));
    reportar(80);
    // Per day of the period's length as the page shows it (Final − Inicial);
    // a one-day period has none: the division fails for the tree's trap, and
    // gone on from the row reads 0, not what an earlier report left there.
    if (s.D - 1 == 0 && dividirUnDia && !trampa.isEmpty())
        AvisoInforme::PasoFallido(ControlErrores::Err::DivisionPorCero, u"División por cero"_s, trampa, 0,
                                  moduloEntrada);
    tabla.fijar(156, 1, s.D - 1 == 0 ? 0.0 : A * double(leche.dias) / double(s.D - 1));
    tabla.fijar(163, 1,
                controles.banda.empty() ? 0.0 : basFunciones::fncMedianaCollection(std::move(controles.banda)));
    reportar(100);
    etapas.marcar(u"controles del período"_s);

    GuardarSeleccion(motor, sel, inicio, fin, e, etapas, medidas);
    return tabla;
}

void ArbolProduccion(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, const QString& ruta,
                     const Progreso& progreso, PoblacionPorTiempo::Medidas* medidas)
{
    // Each read of the run and the store of its cells is a statement of the
    // tree's trap, asked alone; any other failure goes to the handler under
    // the same name, and past it the run ends without a page.
    const QString trampa = u"ArbolProduccion"_s;
    ReproduccionPorTiempo::AtraparCorrida(trampa, [&] {
        GuardarYEscribir(c,
                         CalcularLeche(c, e, progreso, medidas, SeleccionInformes::Forma::Ventanas, trampa, {},
                                       u"basInformes"_s, true, trampa),
                         medidas, trampa, u"ImprimirArbolProduccionLeche"_s,
                         [&](QString* error) { return PaginasArbol::ImprimirArbolProduccionLeche(*c, ruta, error); });
        return true;
    });
}

namespace {

// Days of [desde, hasta) inside windows that are inclusive day spans,
// disjoint and in date order.
qint64 diasEnVentanas(const std::vector<Intervalo>& ventanas, const QDate& desde, const QDate& hasta)
{
    if (!desde.isValid() || !hasta.isValid() || desde >= hasta)
        return 0;
    qint64 dias = 0;
    for (const Intervalo& w : ventanas) {  // already disjoint and in order
        const QDate a = std::max(desde, w.inicio.isValid() ? w.inicio : desde);
        const QDate b = std::min(hasta, w.fin.isValid() ? w.fin.addDays(1) : hasta);
        if (a < b)
            dias += a.daysTo(b);
    }
    return dias;
}

// Calendar months from `a` to `b`, days of the month ignored.
int meses(const QDate& a, const QDate& b) { return 12 * (b.year() - a.year()) + (b.month() - a.month()); }

double mediana0(std::vector<double> v)
{
    return v.empty() ? 0.0 : FormatoInforme::Redondear(basFunciones::fncMedianaCollection(std::move(v)), 0);
}

// Each animal's dated weighings, in date order.
struct Pesaje {
    QDate fecha;
    double peso;
};

}  // namespace

DiasHembras AniosHembras(const SeleccionInformes::MotorSeleccion& motor, const SeleccionInformes::Ventanas& ventanas,
                         const QDate& inicio, const QDate& fin, int limiteMeses, const QString& procedimiento,
                         const QString& modulo)
{
    if (!procedimiento.isEmpty()) {
        // The adult days of every female first, then the growing days: an
        // undated entry fails both, an undated birth the second.
        for (const bool crecimiento : {false, true})
            for (const SeleccionInformes::Estancia& s : motor.estancias())
                if (s.sexo == 1 && ventanas.count(s.id) && (!s.entrada.isValid() || (crecimiento && !s.nacimiento.isValid())))
                    AvisoInforme::PasoFallido(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s,
                                              procedimiento, 0, modulo);
    }
    const qint64 diasLimite = qint64(std::floor(limiteMeses * 30.416));
    const auto primerParto = primerosPartos(motor);
    DiasHembras dias;
    const QDate finExclusivo = fin.addDays(1);
    for (const SeleccionInformes::Estancia& s : motor.estancias()) {
        if (s.sexo != 1 || !s.entrada.isValid())
            continue;
        const auto w = ventanas.find(s.id);
        if (w == ventanas.end())
            continue;
        const std::vector<Intervalo> propias = union_(w->second, fin);
        // On the farm from the entry day to the day before the exit.
        const QDate presente = std::max(inicio, s.entrada);
        const QDate ausente = s.salida.isValid() ? std::min(finExclusivo, s.salida) : finExclusivo;
        const auto pp = primerParto.find(s.id);
        const QDate parto = pp == primerParto.end() ? QDate() : pp->second;
        if (parto.isValid())
            dias.adultas += diasEnVentanas(propias, std::max(presente, parto), ausente);
        if (s.nacimiento.isValid()) {
            const QDate apta = s.nacimiento.addDays(diasLimite);
            const QDate hasta = parto.isValid() ? std::min(ausente, parto) : ausente;
            dias.crecimiento += diasEnVentanas(propias, std::max(presente, apta), hasta);
        }
    }
    return dias;
}

int LimiteCrecimiento(db::Connection& c, const QString& trampa)
{
    return leer<int>(trampa, [&] {
        const QVariant v = c.scalar(u"SELECT MAX(Maxima) FROM Categorias WHERE Etiqueta = 'Hembra Crecimiento II'"_s);
        return v.isNull() ? 0 : int(std::nearbyint(v.toDouble()));
    });
}

namespace {

// What the meat tree's counts share: every one keeps only the events inside
// its animal's windows, with or without criteria. The static form takes
// every event of an included animal, whatever its stay.
struct SeleccionCarne {
    SeleccionCarne(const SeleccionInformes::MotorSeleccion& motor, const SeleccionInformes::SeleccionPeriodo& sel,
                   const QDate& inicio, const QDate& fin, bool estatica)
        : motor(motor), inicio(inicio), fin(fin), ventanas(ventanasDinamicas(motor, sel, inicio, fin)),
          estatica(estatica)
    {
    }
    bool enVentana(qint32 id, const QDate& dia) const
    {
        if (estatica)
            return dia.isValid() && motor.esIncluido(id);
        const auto w = ventanas.find(id);
        return dia.isValid() && w != ventanas.end() && dentro(w->second, dia);
    }
    bool enPeriodo(const QDate& dia) const { return dia.isValid() && inicio <= dia && dia <= fin; }

    const SeleccionInformes::MotorSeleccion& motor;
    const QDate inicio, fin;
    const SeleccionInformes::Ventanas ventanas;
    const bool estatica;
};

// Rows whose age needs a date they lack: counted; under the tree's trap each
// also fails for the central handler and, gone on from, is passed over.
struct SinFecha {
    QString procedimiento;
    QString modulo;
    qint64 filas = 0;
    void operator()()
    {
        ++filas;
        if (!procedimiento.isEmpty())
            AvisoInforme::PasoFallido(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s,
                                      procedimiento, 0, modulo.isEmpty() ? u"basInformes"_s : modulo);
    }
};

// Rows 23, 26, 29: suckling young that came in, left or died unweaned.
struct LactantesMovidos {
    qint64 entradas = 0, salidas = 0, muertes = 0;
};

LactantesMovidos lactantesMovidos(const SeleccionCarne& s, const SeleccionInformes::EntradasVista& entradas,
                                  const ParametrosInforme& e, SinFecha& sinFecha)
{
    LactantesMovidos r;
    for (const SeleccionInformes::Estancia& x : s.motor.estancias()) {
        if (x.sexo != 0 && x.sexo != 1)
            continue;
        const int limite = x.sexo == 1 ? e.EdadLactanteHembra : e.EdadLactanteMacho;
        bool partoHasta = false, algunParto = false;
        if (x.sexo == 1)
            if (const auto p = s.motor.partos().find(x.id); p != s.motor.partos().end())
                for (const SeleccionInformes::Parto& y : p->second)
                    if (y.numero != 0) {
                        algunParto = true;
                        partoHasta = partoHasta || (y.fecha.isValid() && y.fecha <= s.fin);
                    }
        // Every entry of the period counts, an animal that came in twice twice.
        entradas.cada(x, [&](const QDate& dia) {
            if (!s.enPeriodo(dia) || !s.enVentana(x.id, dia) || partoHasta)
                return;
            if (!x.nacimiento.isValid())
                sinFecha();
            else if (meses(x.nacimiento, dia) < limite && (!x.destete.isValid() || x.destete > dia))
                ++r.entradas;
        });
        if (s.enPeriodo(x.salida) && s.enVentana(x.id, x.salida) && !algunParto && x.nacimiento.isValid() &&
            !x.destete.isValid() && meses(x.nacimiento, x.salida) < limite)
            ++(x.motivoSalida == 2 ? r.muertes : r.salidas);
    }
    return r;
}

// Rows 175 to 177: the weaning ages and weights and the birth weights, from
// one read of the weighings and one of the weanings.
struct Destetes {
    std::vector<double> edades, pesos, nacimiento;
};

Destetes destetes(const std::shared_ptr<db::Connection>& c, const SeleccionCarne& s, Etapas& etapas, SinFecha& sinFecha,
                  const QString& lecturas)
{
    std::unordered_map<qint32, const SeleccionInformes::Estancia*> estancia;
    for (const SeleccionInformes::Estancia& x : s.motor.estancias())
        estancia[x.id] = &x;
    Destetes r;
    std::unordered_map<qint32, std::vector<Pesaje>> pesajes;
    {
        qint64 n = 0;
        // Only the weighings a weaning of the period (± 8 days) or a birth
        // weight of the period can use.
        const auto lecturaPesajes =
            leerCompartida(lecturas, [&] { return LecturasPesajes::DelPeriodo(c, s.inicio, s.fin); });
        for (const LecturasPesajes::Pesaje& w : *lecturaPesajes) {
            if (!w.carne)
                continue;
            ++n;
            const qint32 id = w.id;
            const QDate dia = w.fecha;
            if (!dia.isValid())
                continue;
            const double peso = w.peso;
            pesajes[id].push_back({dia, peso});
            const auto x = estancia.find(id);
            if (x == estancia.end() || !s.enPeriodo(dia) || !s.enVentana(id, dia))
                continue;
            if (!x->second->nacimiento.isValid())
                sinFecha();
            else if (x->second->nacimiento.daysTo(dia) < 15)
                r.nacimiento.push_back(peso);
        }
        etapas.filas(u"Pesajes"_s, n);
    }
    // The weanings read whole first: a read asked again starts from none.
    const auto leidos = leer<std::vector<std::pair<qint32, QDate>>>(lecturas, [&] {
        std::vector<std::pair<qint32, QDate>> v;
        db::Statement st = c->prepare(u"SELECT IDAnimal, Fecha FROM Destetes WHERE Fecha IS NOT NULL"_s);
        while (st.next())
            v.emplace_back(st.int32(0), LecturaInforme::Fecha(st, 1));
        return v;
    });
    const qint64 n = qint64(leidos.size());
    for (const auto& [id, dia] : leidos) {
        const auto x = estancia.find(id);
        if (x == estancia.end() || !s.enPeriodo(dia) || !s.enVentana(id, dia))
            continue;
        if (x->second->nacimiento.isValid())
            r.edades.push_back(double(x->second->nacimiento.daysTo(dia)));
        else
            sinFecha();  // its weight still counts
        double suma = 0;
        int cuenta = 0;
        if (const auto p = pesajes.find(id); p != pesajes.end())
            for (const Pesaje& w : p->second)
                if (std::llabs(dia.daysTo(w.fecha)) <= 8) {
                    suma += w.peso;
                    ++cuenta;
                }
        if (cuenta > 0)
            r.pesos.push_back(suma / cuenta);
    }
    etapas.filas(u"Destetes"_s, n);
    return r;
}

// Row 180: the suckling days of the selected young born from eight months
// before the first day, whatever the windows.
qint64 diasLactantes(const SeleccionInformes::MotorSeleccion& motor, const QDate& inicio, const QDate& fin)
{
    const QDate desde = inicio.addMonths(-8);
    qint64 lactantes = 0;
    for (const SeleccionInformes::Estancia& s : motor.estancias()) {
        if ((s.sexo != 0 && s.sexo != 1) || !motor.esIncluido(s.id) || !s.nacimiento.isValid() ||
            s.nacimiento < desde || s.nacimiento > fin)
            continue;
        const QDate finLactancia = s.destete.isValid() ? s.destete : s.nacimiento.addDays(240);
        lactantes += ContadoresDias::NumeroDiasAnimalCategoria(s.entrada, s.salida.isValid() ? s.salida : fin,
                                                               s.nacimiento, finLactancia, inicio, fin);
    }
    return lactantes;
}

}  // namespace

TablaIndicadores CalcularCarne(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, const Progreso& progreso,
                               PoblacionPorTiempo::Medidas* medidas, DiasHembras* diasHembras, bool medianasAlPar,
                               const QString& procedimiento, const QString& modulo, bool aniosHembrasAlManejador,
                               SeleccionInformes::Forma forma, const QString& lecturas)
{
    Etapas etapas(medidas);
    const auto reportar = avance(progreso);
    const auto [inicio, fin] = abrirPeriodo(*c, e, true, lecturas);
    SeleccionInformes::MotorSeleccion motor(c, e, SeleccionInformes::Criterios::DelFiltro, {}, lecturas);
    const SeleccionInformes::SeleccionPeriodo sel = motor.Dinamica(inicio, fin);
    e.SeleccionDinamica = true;
    const SeleccionCarne s(motor, sel, inicio, fin, forma == SeleccionInformes::Forma::Incluidos);
    etapas.marcar(u"lectura y selección"_s);

    TablaIndicadores tabla(23, 180, 1);
    SinFecha sinFecha{procedimiento, modulo};
    // Gone on past the entries' read, the run has no entry at all.
    const SeleccionInformes::EntradasVista sinEntradas;
    const auto* entradas = leer<const SeleccionInformes::EntradasVista*>(
        lecturas, [&] { return &motor.entradas(inicio, fin); }, &sinEntradas);
    etapas.filas(u"EntradaAnimales"_s, entradas->filasLeidas());
    const LactantesMovidos movidos = lactantesMovidos(s, *entradas, e, sinFecha);
    tabla.fijar(23, 1, double(movidos.entradas));
    tabla.fijar(26, 1, double(movidos.salidas));
    tabla.fijar(29, 1, double(movidos.muertes));

    // Rows 101 and 114: first and later calvings of the period.
    qint64 primeros = 0, siguientes = 0;
    for (const auto& [id, lista] : motor.partos())
        for (const SeleccionInformes::Parto& p : lista)
            if (p.numero >= 1 && s.enPeriodo(p.fecha) && s.enVentana(id, p.fecha))
                ++(p.numero == 1 ? primeros : siguientes);
    tabla.fijar(101, 1, double(primeros));
    tabla.fijar(114, 1, double(siguientes));

    // Rows 151 and 152: female-years.
    const DiasHembras dias = AniosHembras(motor, s.ventanas, inicio, fin, LimiteCrecimiento(*c, lecturas),
                                          aniosHembrasAlManejador ? procedimiento : QString(),
                                          modulo.isEmpty() ? u"basInformes"_s : modulo);
    tabla.fijar(151, 1, double(dias.adultas / 365));
    tabla.fijar(152, 1, double(dias.crecimiento / 365));
    if (diasHembras)
        *diasHembras = dias;
    reportar(100);
    etapas.marcar(u"entradas, salidas, partos y años de hembra"_s);

    Destetes d = destetes(c, s, etapas, sinFecha, lecturas);
    auto mediana = [&](std::vector<double> v) {
        if (!medianasAlPar)
            return mediana0(std::move(v));
        return v.empty() ? 0.0 : std::nearbyint(basFunciones::fncMedianaCollection(std::move(v)));
    };
    tabla.fijar(175, 1, mediana(std::move(d.edades)));
    tabla.fijar(176, 1, mediana(std::move(d.pesos)));
    tabla.fijar(177, 1, mediana(std::move(d.nacimiento)));
    // Stored as its text of 15 significant digits, as the other readers of
    // the row take it.
    tabla.fijar(180, 1, FormatoInforme::TextoNumero(double(diasLactantes(motor, inicio, fin)) / 365.0).toDouble());
    etapas.marcar(u"destetes, pesos y lactantes"_s);
    if (sinFecha.filas > 0)
        qInfo("Árbol de carne: %lld filas sin la fecha que su edad necesita, pasadas por alto.", qlonglong(sinFecha.filas));

    GuardarSeleccion(motor, sel, inicio, fin, e, etapas, medidas);
    return tabla;
}

void ArbolProduccionCarne(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, const QString& ruta,
                          const Progreso& progreso, PoblacionPorTiempo::Medidas* medidas)
{
    // Each read and the store a statement of the tree's trap, asked alone.
    const QString trampa = u"ArbolProduccionCarne"_s;
    ReproduccionPorTiempo::AtraparCorrida(trampa, [&] {
        GuardarYEscribir(c,
                         CalcularCarne(c, e, progreso, medidas, nullptr, false, trampa, {}, false,
                                       SeleccionInformes::Forma::Ventanas, trampa),
                         medidas, trampa, u"ImprimirArbolProduccionCarne"_s,
                         [&](QString* error) { return PaginasArbol::ImprimirArbolProduccionCarne(*c, ruta, error); });
        return true;
    });
}

TablaIndicadores CalcularPoblacion(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e,
                                   const Progreso& progreso, PoblacionPorTiempo::Medidas* medidas, DiasHembras* diasHembras,
                                   bool* seleccionDinamica, const QString& lecturas)
{
    Etapas etapas(medidas);
    const auto reportar = avance(progreso);
    reportar(15);
    const auto [inicio, fin] = abrirPeriodo(*c, e, false, lecturas);
    SeleccionInformes::MotorSeleccion motor(c, e, SeleccionInformes::Criterios::DelFiltro, {}, lecturas);
    const SeleccionInformes::SeleccionPeriodo sel = motor.Dinamica(inicio, fin);
    // This tree keeps the flag as the selection gives it: without group,
    // paddock or calving criteria every count is over the selected animals.
    const bool dinamica = sel.enVigor;
    e.SeleccionDinamica = dinamica;
    if (seleccionDinamica)
        *seleccionDinamica = dinamica;
    SeleccionInformes::Ventanas ventanas;
    if (dinamica) {
        ventanas = ventanasDinamicas(motor, sel, inicio, fin);
    } else {
        for (qint32 id : motor.incluidos())
            ventanas[id] = {{inicio, fin}};
    }
    // An event counts when its animal is selected (static) or the day lies
    // in one of its windows (dynamic).
    auto cuenta = [&](qint32 id, const QDate& dia) {
        if (!dinamica)
            return motor.esIncluido(id);
        const auto w = ventanas.find(id);
        return dia.isValid() && w != ventanas.end() && dentro(w->second, dia);
    };
    auto enPeriodo = [&](const QDate& dia) { return dia.isValid() && inicio <= dia && dia <= fin; };
    // Gone on past the entries' read, the run has no entry at all.
    const SeleccionInformes::EntradasVista entradasVista =
        leer<SeleccionInformes::EntradasVista>(lecturas, [&] { return SeleccionInformes::EntradasVista(*c); });
    etapas.filas(u"EntradaAnimales"_s, entradasVista.filasLeidas());
    etapas.marcar(u"lectura y selección"_s);

    TablaIndicadores tabla(12, 152, 1);
    // Row 101: first calvings of the period; the static form takes only
    // those on or after the dam's latest entry.
    qint64 primeros = 0;
    for (const auto& [id, lista] : motor.partos())
        for (const SeleccionInformes::Parto& p : lista) {
            if (p.numero != 1 || !enPeriodo(p.fecha) || !cuenta(id, p.fecha))
                continue;
            if (!dinamica) {
                const QDate u = entradasVista.ultimaFila(id);
                if (!u.isValid() || p.fecha < u)
                    continue;
            }
            ++primeros;
        }
    tabla.fijar(101, 1, double(primeros));
    reportar(20);

    // Rows 151 and 152: female-years.
    const DiasHembras dias = AniosHembras(motor, ventanas, inicio, fin, LimiteCrecimiento(*c, lecturas));
    tabla.fijar(151, 1, double(dias.adultas / 365));
    tabla.fijar(152, 1, double(dias.crecimiento / 365));
    if (diasHembras)
        *diasHembras = dias;
    reportar(40);

    // Rows 12, 13, 61, 64, 67 over the females with a calving.
    auto partoHasta = [&](qint32 id, const QDate& dia, bool soloPositivos) {
        const auto p = motor.partos().find(id);
        if (p == motor.partos().end())
            return false;
        for (const SeleccionInformes::Parto& x : p->second)
            if ((soloPositivos ? x.numero > 0 : x.numero != 0) && (!dia.isValid() || (x.fecha.isValid() && x.fecha <= dia)))
                return true;
        return false;
    };
    // Present on the period's day (entered on or before it, not yet left)
    // and, with criteria, also on the start or end of one of its windows.
    auto presente = [&](const SeleccionInformes::Estancia& s, bool alPrincipio) {
        auto en = [&](const QDate& dia) {
            return s.entrada.isValid() && s.entrada <= dia && (!s.salida.isValid() || s.salida > dia);
        };
        if (!en(alPrincipio ? inicio : fin))
            return false;
        if (!dinamica)
            return motor.esIncluido(s.id);
        const auto w = sel.ventanas.find(s.id);
        if (w == sel.ventanas.end())
            return false;
        for (const Intervalo& v : w->second)
            if (en(alPrincipio ? v.inicio : (v.fin.isValid() ? v.fin : fin)))
                return true;
        return false;
    };
    // Row 61 counts every entry, an animal that came in twice twice.
    qint64 iniciales = 0, finales = 0, entradas = 0, salidas = 0, muertes = 0;
    for (const SeleccionInformes::Estancia& s : motor.estancias()) {
        if (s.sexo != 1)
            continue;
        if (presente(s, false) && partoHasta(s.id, fin, true))
            ++finales;
        if (presente(s, true) && partoHasta(s.id, inicio, true))
            ++iniciales;
        entradasVista.cada(s, [&](const QDate& dia) {
            if (enPeriodo(dia) && cuenta(s.id, dia) && partoHasta(s.id, dia, false))
                ++entradas;
        });
        if (enPeriodo(s.salida) && cuenta(s.id, s.salida) && partoHasta(s.id, QDate(), false))
            ++(s.motivoSalida == 2 ? muertes : salidas);
    }
    reportar(80);
    tabla.fijar(12, 1, double(iniciales));
    tabla.fijar(13, 1, double(finales));
    tabla.fijar(61, 1, double(entradas));
    tabla.fijar(64, 1, double(salidas));
    tabla.fijar(67, 1, double(muertes));
    reportar(100);
    etapas.marcar(u"inventarios, entradas, salidas y años de hembra"_s);

    GuardarSeleccion(motor, sel, inicio, fin, e, etapas, medidas);
    return tabla;
}

void DinamicaPoblacional(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, const QString& ruta,
                         const Progreso& progreso, PoblacionPorTiempo::Medidas* medidas)
{
    // Each read and the store a statement of the tree's trap, asked alone.
    const QString trampa = u"DinamicaPoblacional"_s;
    ReproduccionPorTiempo::AtraparCorrida(trampa, [&] {
        GuardarYEscribir(c, CalcularPoblacion(c, e, progreso, medidas, nullptr, nullptr, trampa), medidas, trampa,
                         u"ImprimirDinamicaPoblacional"_s,
                         [&](QString* error) { return PaginasArbol::ImprimirDinamicaPoblacional(*c, ruta, error); });
        return true;
    });
}

}  // namespace ArbolesAnalisis
