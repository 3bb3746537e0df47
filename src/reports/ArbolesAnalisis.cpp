#include "reports/ArbolesAnalisis.h"

#include "core/ParametrosInforme.h"
#include "core/Reloj.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "reports/ContadoresDias.h"
#include "reports/FormatoInforme.h"
#include "reports/PaginasArbol.h"
#include "reports/SeleccionInformes.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <unordered_map>

using namespace Qt::StringLiterals;
using SeleccionInformes::Intervalo;

namespace ArbolesAnalisis {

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

QDate fecha(const QVariant& v) { return v.isNull() ? QDate() : db::toDateTime(v).date(); }

// The interval of FechasListados; a first day after the last is refused.
std::pair<QDate, QDate> leerIntervalo(db::Connection& c)
{
    QDate inicio, fin;
    db::Statement st = c.prepare(u"SELECT Inicial, Final FROM FechasListados LIMIT 1"_s);
    if (st.next()) {
        inicio = fecha(st.value(0));
        fin = fecha(st.value(1));
    }
    if (!inicio.isValid() || !fin.isValid() || fin < inicio)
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

bool dentro(const std::vector<Intervalo>& ventanas, const QDate& dia)
{
    for (const Intervalo& w : ventanas)
        if ((!w.inicio.isValid() || w.inicio <= dia) && (!w.fin.isValid() || dia <= w.fin))
            return true;
    return false;
}

// Each animal's dated drying-offs, in date order.
std::unordered_map<qint32, std::vector<QDate>> leerSecados(db::Connection& c, Etapas& etapas)
{
    std::unordered_map<qint32, std::vector<QDate>> r;
    qint64 n = 0;
    db::Statement st = c.prepare(u"SELECT IDAnimal, Fecha FROM Secado WHERE Fecha IS NOT NULL"_s);
    while (st.next()) {
        ++n;
        const QDate f = fecha(st.value(1));
        if (f.isValid())
            r[st.value(0).toInt()].push_back(f);
    }
    for (auto& [id, v] : r)
        std::sort(v.begin(), v.end());
    etapas.filas(u"Secado"_s, n);
    return r;
}

}  // namespace

TablaIndicadores CalcularLeche(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, const Progreso& progreso,
                               PoblacionPorTiempo::Medidas* medidas)
{
    Etapas etapas(medidas);
    auto reportar = [&](int porcentaje) {
        if (progreso && !progreso(u"Avance del Proceso.."_s, porcentaje))
            throw db::makeError(3059);
    };
    reportar(15);
    const auto [inicio, fin] = leerIntervalo(*c);
    e.NumeroPeriodos = 0;
    e.FechaFinalInforme = fin;
    e.FechaInicioPeriodo = inicio;
    e.FechaFinPeriodo = fin;
    e.FechasDesde[1] = inicio;
    e.FechasHasta[1] = fin;
    const qint64 D = inicio.daysTo(fin) + 1;
    const QDate antes = inicio.addDays(-1);
    ContadoresDias::CargarEdadesCategorias(*c, e);
    SeleccionInformes::MotorSeleccion motor(c, e);
    const SeleccionInformes::SeleccionPeriodo sel = motor.Dinamica(inicio, fin);
    e.SeleccionDinamica = sel.enVigor;

    std::unordered_map<qint32, const SeleccionInformes::Estancia*> estancia;
    for (const SeleccionInformes::Estancia& s : motor.estancias())
        estancia[s.id] = &s;
    std::unordered_map<qint32, QDate> primerParto;
    for (const auto& [id, lista] : motor.partos())
        for (const SeleccionInformes::Parto& p : lista)
            if (p.fecha.isValid() && (!primerParto.count(id) || p.fecha < primerParto[id]))
                primerParto[id] = p.fecha;
    auto primero = [&](qint32 id) {
        const auto it = primerParto.find(id);
        return it == primerParto.end() ? QDate() : it->second;
    };
    // The windows of the queries in the dynamic form: the criteria's, or
    // without criteria each selected animal's stay that overlaps the period.
    SeleccionInformes::Ventanas ventanas;
    if (sel.enVigor) {
        for (const auto& [id, v] : sel.ventanas)
            ventanas[id] = union_(v, fin);
    } else {
        for (const SeleccionInformes::Estancia& s : motor.estancias())
            if (motor.esIncluido(s.id) && s.entrada.isValid() && s.entrada < fin &&
                !(s.salida.isValid() && !(s.salida > inicio)))
                ventanas[s.id] = {{s.entrada, s.salida.isValid() ? s.salida : fin}};
    }
    // The spans each animal's days are counted over: the period (static) or
    // its windows (dynamic), as (day before the first day, last day).
    auto tramos = [&](qint32 id) {
        std::vector<std::pair<QDate, QDate>> r;
        if (!sel.enVigor) {
            if (motor.esIncluido(id))
                r.emplace_back(antes, fin);
        } else if (const auto it = ventanas.find(id); it != ventanas.end()) {
            for (const Intervalo& w : it->second)
                r.emplace_back(w.inicio.addDays(-1), w.fin);
        }
        return r;
    };
    etapas.marcar(u"lectura y selección"_s);

    TablaIndicadores tabla(151, 163, 1);
    // Row 151: adult-female days.
    qint64 diasHembras = 0;
    for (const SeleccionInformes::Estancia& s : motor.estancias()) {
        if (s.sexo != 1)
            continue;
        for (const auto& [p, q] : tramos(s.id))
            diasHembras += ContadoresDias::NumeroDiasVaca(p, q, s.entrada, s.salida, primero(s.id));
    }
    const double inventario = std::nearbyint(double(diasHembras) / double(D));
    tabla.fijar(151, 1, inventario);

    // Row 152: lactation days. One read of the first milkings, the entries
    // and the drying-offs.
    struct Lactancia {
        qint32 id;
        QDate fecha;
    };
    std::vector<Lactancia> lactancias;
    {
        qint64 n = 0;
        db::Statement st =
            c->prepare(u"SELECT IDAnimal, Fecha FROM ControlLechero WHERE EsPrimero <> 0 AND Fecha IS NOT NULL"_s);
        while (st.next()) {
            ++n;
            const QDate f = fecha(st.value(1));
            if (f.isValid())
                lactancias.push_back({st.value(0).toInt(), f});
        }
        etapas.filas(u"ControlLechero (primeros)"_s, n);
    }
    std::unordered_map<qint32, QDate> primeraEntrada;
    {
        qint64 n = 0;
        db::Statement st = c->prepare(u"SELECT IDAnimal, MIN(Fecha) FROM EntradaAnimales GROUP BY IDAnimal"_s);
        while (st.next()) {
            ++n;
            const QDate f = fecha(st.value(1));
            if (f.isValid())
                primeraEntrada[st.value(0).toInt()] = f;
        }
        etapas.filas(u"EntradaAnimales"_s, n);
    }
    const auto secados = leerSecados(*c, etapas);
    const QDate hoy = Reloj::Hoy();
    // The end of a lactation started on `desde`.
    auto finLactancia = [&](qint32 id, const QDate& desde) {
        QDate siguiente;
        if (const auto it = motor.partos().find(id); it != motor.partos().end())
            for (const SeleccionInformes::Parto& p : it->second)
                if (p.fecha.isValid() && p.fecha > desde && (!siguiente.isValid() || p.fecha < siguiente))
                    siguiente = p.fecha;
        const auto s = secados.find(id);
        if (s != secados.end())
            for (const QDate& f : s->second)  // the earliest that fits
                if (siguiente.isValid() ? (f >= desde && f <= siguiente) : f > desde)
                    return f;
        if (siguiente.isValid())
            return siguiente;
        if (const auto x = estancia.find(id); x != estancia.end() && x->second->salida.isValid())
            return x->second->salida;
        return hoy;
    };
    qint64 diasLeche = 0;
    double sumaDias = 0;
    qint64 lactanciasPeriodo = 0;
    for (const Lactancia& l : lactancias) {
        const QDate hasta = finLactancia(l.id, l.fecha);
        // Average days in production: lactations in milk on some day of the
        // period, each up to its end or Final, kept when that day lies in one
        // of its animal's windows.
        if (l.fecha <= fin && hasta >= inicio) {
            const QDate dia = std::min(hasta, fin);
            if (const auto w = ventanas.find(l.id); w != ventanas.end() && dentro(w->second, dia)) {
                sumaDias += double(l.fecha.daysTo(dia));
                ++lactanciasPeriodo;
            }
        }
        const auto r = tramos(l.id);
        if (r.empty())
            continue;
        QDate desde = l.fecha;
        if (!sel.enVigor) {
            // Not before her first entry (her stay's start without an entry row).
            QDate entrada;
            if (const auto it = primeraEntrada.find(l.id); it != primeraEntrada.end())
                entrada = it->second;
            else if (const auto x = estancia.find(l.id); x != estancia.end())
                entrada = x->second->entrada;
            if (entrada.isValid() && entrada > desde)
                desde = entrada;
        }
        for (const auto& [p, q] : r)
            diasLeche += ContadoresDias::NumeroDiasVaca(p, q, desde, hasta, primero(l.id));
    }
    const double enLeche = std::nearbyint(double(diasLeche) / double(D));
    tabla.fijar(152, 1, enLeche);
    reportar(50);
    tabla.fijar(153, 1, inventario == 0 ? 0.0 : FormatoInforme::Redondear(enLeche * 100.0 / inventario, 1));
    tabla.fijar(154, 1, lactanciasPeriodo == 0 ? 0.0 : std::nearbyint(sumaDias / double(lactanciasPeriodo)));
    etapas.marcar(u"inventario y lactancias"_s);

    // Rows 155 to 157 and 163 from the period's recordings, one read.
    double suma = 0;
    qint64 cuenta = 0;
    std::vector<double> banda;
    {
        qint64 n = 0;
        db::Statement st = c->prepare(
            u"SELECT IDAnimal, Fecha, Litros FROM ControlLechero WHERE Fecha >= ? AND Fecha < ?"_s);
        st.bindAll({inicio, fin.addDays(1)});
        while (st.next()) {
            ++n;
            const qint32 id = st.value(0).toInt();
            const QDate dia = fecha(st.value(1));
            const auto w = ventanas.find(id);
            if (!dia.isValid() || w == ventanas.end() || !dentro(w->second, dia) || st.value(2).isNull())
                continue;
            const double litros = st.value(2).toDouble();
            suma += litros;
            ++cuenta;
            // The last calving strictly before the recording.
            QDate ultimo;
            if (const auto p = motor.partos().find(id); p != motor.partos().end())
                for (const SeleccionInformes::Parto& x : p->second)
                    if (x.fecha.isValid() && x.fecha < dia && (!ultimo.isValid() || x.fecha > ultimo))
                        ultimo = x.fecha;
            if (ultimo.isValid()) {
                const qint64 dias = ultimo.daysTo(dia);
                if (dias >= 135 && dias < 165)
                    banda.push_back(litros);
            }
        }
        etapas.filas(u"ControlLechero (período)"_s, n);
    }
    const double A = cuenta == 0 ? 0.0 : suma / double(cuenta);
    tabla.fijar(155, 1, A);
    tabla.fijar(157, 1, A * double(diasLeche));
    reportar(80);
    // Per day of the period's length as the page shows it (Final − Inicial);
    // a one-day period has none.
    tabla.fijar(156, 1, D - 1 == 0 ? 0.0 : A * double(diasLeche) / double(D - 1));
    tabla.fijar(163, 1, banda.empty() ? 0.0 : basFunciones::fncMedianaCollection(std::move(banda)));
    reportar(100);
    etapas.marcar(u"controles del período"_s);

    motor.GuardarIncluidos();
    motor.GuardarTempParto();
    motor.GuardarIncluidosDinamicos(sel, inicio, fin);
    e.SeleccionDinamica = false;
    etapas.marcar(u"Incluidos, TempParto e IncluidosDinamicos"_s);
    if (medidas)
        for (const auto& f : motor.filasLeidas())
            medidas->filasLeidas.push_back(f);
    return tabla;
}

void ArbolProduccion(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, const QString& ruta,
                     const Progreso& progreso, PoblacionPorTiempo::Medidas* medidas)
{
    const TablaIndicadores t = CalcularLeche(c, e, progreso, medidas);
    QElapsedTimer reloj;
    reloj.start();
    t.GuardarInformePorTiempo(c);
    QString error;
    if (!PaginasArbol::ImprimirArbolProduccionLeche(*c, ruta, &error))
        throw db::Error(db::err::kDiskError, u"No se pudo escribir la página del árbol: "_s + error);
    if (medidas)
        medidas->etapas.emplace_back(u"InformePorTiempo y página"_s, double(reloj.nsecsElapsed()) / 1e9);
}

}  // namespace ArbolesAnalisis
