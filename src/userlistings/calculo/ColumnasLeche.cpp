#include "userlistings/calculo/DatosPaso.h"

#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Values.h"
#include "listings/columns/EventosListados.h"
#include "listings/columns/ProduccionAnimal.h"
#include "listings/columns/TipoGuardado.h"
#include "records/RecorridoLactancia.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

namespace personalizado::calculo {

// The lactation figures: ProduccionLechera's rule over one read of the
// listed animals' calvings, drying-offs and recordings. Each column takes
// the figures at its own reference date (the projection date, or the
// latest drying-off in the period for the closed-lactation columns), so no
// column shows another's.

namespace {

// A stored date whose text orders as the statements order it: plain ASCII
// text (UTF-16 and UTF-8 then order alike; a number would order apart).
bool textoLlano(const basListados::FechaLeida& f)
{
    if (f.tipo != basListados::kTipoTexto)
        return false;
    for (const QChar ch : f.texto)
        if (ch.unicode() >= 0x80)
            return false;
    return true;
}

// The dated rows of one animal's range [desde, hasta) of a shared read, by
// stored date, ties in entry order (the read's own).
template <typename Fila>
std::vector<const Fila*> porFecha(typename std::vector<Fila>::const_iterator desde,
                                  typename std::vector<Fila>::const_iterator hasta)
{
    std::vector<const Fila*> r;
    for (auto it = desde; it != hasta; ++it)
        if (!it->fecha.nula())
            r.push_back(&*it);
    std::stable_sort(r.begin(), r.end(), [](const Fila* a, const Fila* b) { return a->fecha.texto < b->fecha.texto; });
    return r;
}

// Calls `porAnimal(desde, hasta)` for each animal's range of a read sorted by animal.
template <typename Fila, typename F>
void porAnimales(const std::vector<Fila>& filas, F porAnimal)
{
    for (auto it = filas.cbegin(); it != filas.cend();) {
        auto fin = it;
        while (fin != filas.cend() && fin->animal == it->animal)
            ++fin;
        porAnimal(it, fin);
        it = fin;
    }
}

}  // namespace

bool ProduccionesLeche::tomarEventos(basListados::EventosListados& eventos, QHash<qint32, std::vector<QDate>>& partos)
{
    const std::vector<basListados::SecadoListado>& secados = eventos.Secados();
    const std::vector<basListados::PartoListado>& leidos = eventos.Partos();
    for (const auto& x : secados)
        if (!x.fecha.nula() && !textoLlano(x.fecha))
            return false;
    // A fractional number compares as itself, which the read's integer loses.
    for (const auto& x : leidos)
        if (!x.fecha.nula() && (!textoLlano(x.fecha) || x.numero.tipo == basListados::kTipoReal))
            return false;
    porAnimales(secados, [&](auto desde, auto hasta) {
        for (const basListados::SecadoListado* x : porFecha<basListados::SecadoListado>(desde, hasta))
            m_secados[x->animal].push_back(x->fecha.diaDatos);
    });
    porAnimales(leidos, [&](auto desde, auto hasta) {
        for (const basListados::PartoListado* x : porFecha<basListados::PartoListado>(desde, hasta)) {
            const basListados::EnteroLeido& n = x->numero;
            m_partos[x->animal].push_back({x->fecha.diaDatos, n.valor, !n.nulo(), x->fecha.texto});
            // IDParto > 0 as the statement compares: a text above any number.
            if (n.tipo == basListados::kTipoTexto || n.tipo == basListados::kTipoBlob || (n.tipo == basListados::kTipoEntero && n.valor > 0))
                partos[x->animal].push_back(x->fecha.diaDatos);
        }
    });
    return true;
}

ProduccionesLeche::ProduccionesLeche(db::Connection& c, const QString& claves,
                                     const std::vector<basListados::ControlLeido>* controles,
                                     const FichasListadas* fichas, basListados::EventosListados* eventos)
{
    const QString de = u" IN (SELECT id FROM %1)"_s.arg(claves);
    QHash<qint32, bool> hembras;
    QHash<qint32, std::vector<Lactancia>> lactancias;
    const auto enOrdenDeClave = [](const FichasListadas& f) {
        return std::adjacent_find(f.cbegin(), f.cend(), [](const auto& a, const auto& b) { return a.first >= b.first; }) ==
               f.cend();
    };
    if (fichas && enOrdenDeClave(*fichas)) {
        std::vector<std::pair<qint32, bool>> enOrden;
        enOrden.reserve(fichas->size());
        for (const auto& [id, a] : *fichas)
            if (a.existe)
                enOrden.emplace_back(id, a.hembra());
        m_hembras = PorAnimal(std::move(enOrden));
    } else if (fichas) {
        for (const auto& [id, a] : *fichas)
            if (a.existe)
                hembras.insert(id, a.hembra());
        m_hembras = PorAnimal(std::move(hembras));
    } else {
        db::Statement st = c.prepare(u"SELECT IDAnimal, Sexo FROM Animales WHERE IDAnimal"_s + de);
        while (st.next())
            hembras.insert(qint32(st.int64(0)), !st.isNull(1) && st.int64(1) != 0);
        m_hembras = PorAnimal(std::move(hembras));
    }
    {
        // In the covering index's order (no sort): recordings of one stored
        // date by their litres, as a lactation's read by date returns them.
        // The read comes by animal: each animal's recordings go straight to
        // its entry in key order, where a hash was looked up per recording.
        std::vector<basListados::ControlLeido> propios;
        if (!controles)
            controles = &(propios = basListados::LeerControlesLeche(c, claves));
        std::vector<std::pair<qint32, std::vector<Control>>> enOrden;
        QHash<qint32, std::vector<Control>> porAnimal;  // any other order
        bool ordenado = true;
        std::vector<Control> tramo;
        qint32 animal = 0;
        auto volcar = [&] {
            if (tramo.empty())
                return;
            if (ordenado && !enOrden.empty() && enOrden.back().first > animal) {
                ordenado = false;
                for (auto& [id, v] : enOrden)
                    porAnimal.insert(id, std::move(v));
                enOrden.clear();
            }
            if (ordenado && (enOrden.empty() || enOrden.back().first != animal))
                enOrden.emplace_back(animal, std::vector<Control>());
            std::vector<Control>& v = ordenado ? enOrden.back().second : porAnimal[animal];
            for (const auto& x : tramo)
                v.push_back(x);
            tramo.clear();
        };
        for (const basListados::ControlLeido& x : *controles) {
            if (tramo.empty() || x.animal != animal) {
                volcar();
                animal = x.animal;
            }
            tramo.push_back({x.diaDatos, x.litros});
        }
        volcar();
        m_controles = ordenado ? PorAnimal(std::move(enOrden)) : PorAnimal(std::move(porAnimal));
    }
    QHash<qint32, std::vector<QDate>>& secados = m_secados;
    // A lactation opens at each numbered calving and ends at the next one
    // (sb_Lactancias' rule, in memory).
    QHash<qint32, std::vector<QDate>> partos;
    if (!eventos || !tomarEventos(*eventos, partos)) {
        {
            db::Statement st = c.prepare(u"SELECT IDAnimal, Fecha FROM Secado WHERE Fecha IS NOT NULL AND IDAnimal"_s +
                                         de + u" ORDER BY IDAnimal, Fecha"_s);
            while (st.next())
                secados[qint32(st.int64(0))].push_back(DiaDe(st, 1));
        }
        db::Statement st = c.prepare(u"SELECT IDAnimal, Fecha, IDParto FROM Partos WHERE Fecha IS NOT NULL AND IDAnimal"_s +
                                     de + u" ORDER BY IDAnimal, Fecha, rowid"_s);
        while (st.next()) {
            const qint32 id = qint32(st.int64(0));
            const QDate dia = DiaDe(st, 1);
            m_partos[id].push_back({dia, st.int64(2), !st.isNull(2), st.text(1)});
            // IDParto > 0 as the statement compares: a text above any number.
            const db::CellType tipo = st.cellType(2);
            if (tipo == db::CellType::Text || tipo == db::CellType::Blob ||
                ((tipo == db::CellType::Integer || tipo == db::CellType::Real) && st.real(2) > 0))
                partos[id].push_back(dia);
        }
    }
    for (auto it = partos.cbegin(); it != partos.cend(); ++it) {
        const std::vector<QDate>& ps = *it;
        static const std::vector<Control> sinControles;
        static const std::vector<QDate> sinSecados;
        const std::vector<Control>* k = m_controles.buscar(it.key());
        const auto sc = secados.constFind(it.key());
        const std::vector<Control>& ks = k ? *k : sinControles;
        const std::vector<QDate>& ss = sc == secados.cend() ? sinSecados : *sc;
        std::vector<Lactancia>& ls = lactancias[it.key()];
        for (const QDate& p : ps) {
            Lactancia l{p, {}, {}, {}};
            const auto siguiente = std::upper_bound(ps.begin(), ps.end(), p);
            if (siguiente != ps.end())
                l.finConParto = *siguiente;
            auto antesDelSiguiente = [&](const QDate& d) { return !l.finConParto.isValid() || d < l.finConParto; };
            // The recordings are in date order: the first after the calving.
            const auto primero = std::upper_bound(ks.begin(), ks.end(), p,
                                                  [](const QDate& d, const Control& x) { return d < x.fecha; });
            if (primero != ks.end() && antesDelSiguiente(primero->fecha))
                l.primerOrdeno = primero->fecha;
            for (const QDate& s : ss)
                if (s >= p && antesDelSiguiente(s)) {
                    l.finSinParto = s;
                    break;
                }
            ls.push_back(l);
        }
    }
    m_lactancias = PorAnimal(std::move(lactancias));
}

auto ProduccionesLeche::recorrer(qint32 animal, const QDate& corte) const -> std::optional<Recorrido>
{
    if (!m_hembras.value(animal, false))
        return std::nullopt;
    const std::vector<Lactancia>* it = m_lactancias.buscar(animal);
    if (!it)
        return std::nullopt;
    const Lactancia* l = nullptr;
    for (const Lactancia& x : *it)
        if (x.parto < corte)
            l = &x;  // the latest begun before the reference date
    if (!l || !l->primerOrdeno.isValid())
        return std::nullopt;
    QDate e = corte;
    if (l->finConParto.isValid() && l->finConParto <= corte)
        e = l->finConParto;
    if (l->finSinParto.isValid() && l->finSinParto <= corte)
        e = l->finSinParto;
    const qint64 d = l->parto.daysTo(e) + 1;
    std::vector<RecorridoLactancia::Control>& controles = m_tramo;
    controles.clear();
    if (const std::vector<Control>* ks = m_controles.buscar(animal)) {
        const QDate tope = e.addDays(2);
        auto k = std::lower_bound(ks->begin(), ks->end(), l->parto,
                                  [](const Control& x, const QDate& d) { return x.fecha < d; });
        for (; k != ks->end() && k->fecha < tope; ++k)
            controles.push_back({k->fecha, k->litros});
    }
    const RecorridoLactancia::Resultado t = RecorridoLactancia::Recorrer(
        controles, {l->parto, true, RecorridoLactancia::Opciones::SinDatos305::Cero});
    return Recorrido{t.litros, t.litros305, d};
}

namespace {

// Whole litres under "0", as CControlLechero writes them: a half as the
// figure reads goes up.
double litrosEnteros(double v) { return db::redondeoComoSeLee(v, 0); }

}  // namespace

QString ProduccionesLeche::figura(const std::optional<Recorrido>& t, int cual)
{
    if (!t)
        return u"-"_s;
    switch (cual) {
    case 0:
        return QString::number(qint64(litrosEnteros(t->litros)));
    case 1:
        return t->dias > 0 ? db::formatNumber(t->litros / double(t->dias), u"0.00") : u"-"_s;
    case 2:
        return QString::number(qint64(litrosEnteros(t->litros305)));
    default:
        return QString::number(t->dias);
    }
}

Figuras ProduccionesLeche::Produccion(qint32 animal, const QDate& corte) const
{
    Figuras r;
    const std::optional<Recorrido> t = recorrer(animal, corte);
    if (!t)
        return r;
    r.total = figura(t, 0);
    r.promedio = figura(t, 1);
    r.total305 = figura(t, 2);
    r.dias = figura(t, 3);
    return r;
}

QString ProduccionesLeche::Figura(qint32 animal, const QDate& corte, int cual) const
{
    return figura(recorrer(animal, corte), cual);
}

double ProduccionesLeche::Litros(qint32 animal, const QDate& corte) const
{
    // The whole number the total's text shows, read back exactly.
    const std::optional<Recorrido> t = recorrer(animal, corte);
    return t ? litrosEnteros(t->litros) : 0;
}

QHash<qint32, std::pair<double, double>> MedianasLactancia(db::Connection& c, const QDate& fecha, const QString& claves,
                                                           const ProduccionesLeche& leche, bool conLitros)
{
    // The calvings and drying-offs from the lactations' one read.
    using Parto = ProduccionesLeche::PartoLeido;
    const QString de = u" IN (SELECT id FROM %1)"_s.arg(claves);
    const QHash<qint32, std::vector<Parto>>& partos = leche.Partos();
    const QHash<qint32, std::vector<QDate>>& secados = leche.Secados();
    QHash<qint32, QDate> salidas;
    {
        db::Statement st = c.prepare(u"SELECT IDAnimal, Fecha FROM SalidaAnimales WHERE IDAnimal"_s + de + u" ORDER BY rowid"_s);
        while (st.next())
            if (!salidas.contains(qint32(st.int64(0))))
                salidas.insert(qint32(st.int64(0)), DiaDe(st, 1));
    }
    QHash<qint32, std::pair<double, double>> r;
    for (auto it = partos.cbegin(); it != partos.cend(); ++it) {
        const qint32 id = it.key();
        const std::vector<Parto>& ps = *it;
        static const std::vector<QDate> ninguno;
        const auto sc = secados.constFind(id);
        const std::vector<QDate>& ss = sc == secados.cend() ? ninguno : *sc;
        const QDate salida = salidas.value(id);
        std::vector<double> duraciones, litros;
        for (const Parto& f : ps) {
            if (!f.conNumero || f.numero == 0 || f.dia > fecha)
                continue;
            // The calving of the highest number up to that one's day.
            const Parto* ultimo = nullptr;
            for (const Parto& p : ps)
                if (p.dia <= f.dia && (!ultimo || p.numero > ultimo->numero ||
                                       (p.numero == ultimo->numero && p.texto > ultimo->texto)))
                    ultimo = &p;
            const QDate inicio = ultimo && ultimo->numero != 0 ? ultimo->dia : QDate();
            QDate proximo;
            for (const Parto& p : ps)
                if (p.dia > f.dia) {
                    proximo = p.dia;
                    break;
                }
            const QDate hasta = proximo.isValid() ? proximo : fecha;
            QDate secado;
            for (const QDate& s : ss)
                if ((!inicio.isValid() || s >= inicio) && s <= hasta) {
                    secado = s;
                    break;
                }
            // The lactation's end before the date: drying-off, next calving, exit.
            QDate fin;
            if (inicio.isValid()) {
                if (secado.isValid() && secado < fecha)
                    fin = secado;
                else if (proximo.isValid() && proximo < fecha)
                    fin = proximo;
                else if (salida.isValid() && salida < fecha && salida >= inicio)
                    fin = salida;
            }
            const QDate corte = fin.isValid() ? fin : fecha;
            duraciones.push_back(inicio.isValid() ? double(inicio.daysTo(corte)) : 0);
            if (conLitros)
                litros.push_back(leche.Litros(id, corte));
        }
        r.insert(id, {basFunciones::fncMedianaCollection(duraciones),
                      conLitros ? basFunciones::fncMedianaCollection(litros) : 0.0});
    }
    return r;
}

ProduccionesLeche& DatosPaso::produccionesLeche()
{
    if (!leche) {
        Carga carga(*this);
        leche = std::make_unique<ProduccionesLeche>(c, claves(), comunes.ControlesLeche(), &fichas(),
                                                    comunes.EventosDeListados());
    }
    return *leche;
}

std::optional<QString> DatosPaso::celdaLeche(int codigo, qint32 id)
{
    ProduccionesLeche& produccion = produccionesLeche();
    if (codigo >= 8) {
        // The litres' medians walk every lactation: only for their column.
        const bool conLitros = codigo != 8;
        if (!medianas || (conLitros && !medianasConLitros)) {
            Carga carga(*this);
            medianasConLitros = conLitros;
            medianas = MedianasLactancia(c, periodo.proyeccion, claves(), produccion, conLitros);
        }
        const auto m = medianas->value(id);
        const double v = codigo == 8 ? m.first : m.second;
        const QString t = db::formatNumber(v, u"General Number");
        return v == 0 || t == u"0" ? kGuion : t;
    }
    if (promediadaFila) {
        figurasFila = produccion.Produccion(promediadaFila->first, promediadaFila->second);
        promediadaFila.reset();
    }
    QDate corte = periodo.proyeccion;
    if (codigo >= 4 && codigo <= 6) {
        if (!secados) {
            // The latest drying-off from the period's start to the projection date.
            Carga carga(*this);
            secados.emplace();
            // From the pass's shared read when every stored date is a plain
            // "yyyy-mm-dd" text (the day then reads alike either way),
            // compared as the statement compares them: as texts.
            basListados::EventosListados* e = comunes.EventosDeListados();
            bool llanas = e != nullptr;
            if (e)
                for (const basListados::SecadoListado& x : e->Secados())
                    if (!x.fecha.nula() && (!textoLlano(x.fecha) || !x.fecha.dia.isValid())) {
                        llanas = false;
                        break;
                    }
            if (llanas) {
                // Up to the end of the projection day: a drying-off stored
                // with a time of day on it still belongs to that day.
                const QString desde = db::dateText(periodo.inicial), hasta = db::dateText(periodo.proyeccion.addDays(1));
                QHash<qint32, const basListados::FechaLeida*> ultimas;
                if (!desde.isNull() && !hasta.isNull())  // a Null bound matches nothing
                    for (const basListados::SecadoListado& x : e->Secados())
                        if (!x.fecha.nula() && x.fecha.texto >= desde && x.fecha.texto < hasta)
                            if (const basListados::FechaLeida*& u = ultimas[x.animal]; !u || x.fecha.texto > u->texto)
                                u = &x.fecha;
                for (auto it = ultimas.cbegin(); it != ultimas.cend(); ++it)
                    secados->insert(it.key(), (*it)->dia);
            } else {
                db::Statement st = c.prepare(u"SELECT IDAnimal, MAX(Fecha) FROM Secado WHERE Fecha >= ? AND Fecha < ? "
                                             "AND IDAnimal IN (SELECT id FROM %1) GROUP BY IDAnimal"_s.arg(claves()));
                st.bindAll({periodo.inicial, periodo.proyeccion.addDays(1)});
                while (st.next())
                    if (const QDate d = DiaDe(st, 1); d.isValid())
                        secados->insert(qint32(st.int64(0)), d);
            }
        }
        // Looked up while the row has no drying-off date: none blanks the
        // row's figures, whoever filled them.
        if (!secadoFila.isValid()) {
            const auto s = secados->constFind(id);
            if (s == secados->cend())
                figurasFila = Figuras{};
            else
                secadoFila = *s;
        }
        corte = secadoFila;
    }
    if (!figurasFila)
        figurasFila = produccion.Produccion(id, corte);
    const Figuras& f = *figurasFila;
    switch (codigo) {
    case 0: case 4:
        return f.total;
    case 1: case 5:
        return f.promedio;
    case 2: case 6:
        return f.total305;
    case 3:
        return f.dias;
    default:
        return u"Dias= "_s + f.dias + u", Total= "_s + f.total + u", Prom.= "_s + f.promedio + u", En305= "_s +
               f.total305;
    }
}

}  // namespace personalizado::calculo
