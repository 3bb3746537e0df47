#include "listings/population/TrasladosPotrero.h"

#include "core/AtraparErrores.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/SideReads.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"
#include "listings/columns/MotorCalculo.h"
#include "listings/columns/ValoresAnimal.h"
#include "listings/fast/ArenaValores.h"
#include "listings/fast/FilasEnMemoria.h"
#include "listings/fast/FormasListado.h"
#include "listings/fast/LotesEnOrden.h"
#include "listings/pages/MarcoListado.h"
#include "listings/pipeline/DeclaracionesListado.h"
#include "listings/pipeline/SeleccionListado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/population/CeldasTraslado.h"
#include "listings/population/OrdenGuardado.h"

#include <QHash>

#include <algorithm>
#include <exception>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>


using namespace Qt::StringLiterals;

namespace basListados::poblacion {

namespace {

using traslados::Celda;
using traslados::CeldasDeDias;
using traslados::CeldasDeValor;
using traslados::Celdero;
using traslados::CeldasPotrero;
using traslados::Dia;
using traslados::Dias;
using traslados::turno;
using namespace traslados::columnas;

// Names, birth and paddock names as their tables declare them: the copy
// types the listing's columns by the declared type, and equal affinities
// keep every value as stored. Age, day number, breed and category have no
// type: a value is kept as computed.
const QString kTablas[] = {
    u"CREATE TEMP TABLE IF NOT EXISTS AnimalesTraslado (Animal INTEGER PRIMARY KEY, Nombre TEXT COLLATE NOCASE_ES, "
    "Madre TEXT COLLATE NOCASE_ES, Padre TEXT COLLATE NOCASE_ES, Nacimiento DATETIME, Edad, DiaNacimiento, Raza, "
    "Categoria)"_s,
    u"CREATE TEMP TABLE IF NOT EXISTS PotrerosTraslado (IDPotrero INTEGER PRIMARY KEY, Nombre TEXT COLLATE NOCASE_ES)"_s,
    u"CREATE TEMP TABLE IF NOT EXISTS ClavesTraslado (id INTEGER PRIMARY KEY)"_s,
};

// Every stay, each animal's together. One pass over the covering index
// instead of a seek per stay; ordering by the stay too would take the
// narrower index and fetch every row from the table. Whether a stay begins
// (39) or ends (40) in the period is judged as it is read: the engine's
// comparison with the period's bounds cost more than the rest of its row.
// %1 keeps a stretch of the animals' numbers.
const QString kEstancias = uR"(
SELECT s.rowid, s.IDAnimal, s.FechaEntrada, s.FechaSalida, s.IDPotrero
FROM Pastoreo s
WHERE s.IDAnimal IS NOT NULL%1
ORDER BY s.IDAnimal, s.FechaEntrada)"_s;
const QString kLimites = u"SELECT I, F1, P, julianday(F1) - julianday(I) FROM sb_FechasPoblacion"_s;

// Each animal's values as the template's views compute them per stay. The
// day number of the birth is the one both ages subtract. Those of the
// listing's keys with their parents' names; or the whole table with the
// parents' numbers, whose names are then found among the animals read
// instead of by two seeks per animal. The last columns are those the
// categories take (LeerAnimalCategoria). The whole table's come from the
// covering index of the flock's listing columns, through its term (it
// drops no row: IDAnimal is the key), not from the animals' long rows.
// ?1 is the period's projection day.
const QString kAnimalesClaves = uR"(
SELECT a.IDAnimal, a.Nombre, m.Nombre, p.Nombre, a.Nacimiento,
       ROUND((julianday(?1) - julianday(substr(a.Nacimiento, 1, 10))) / 30.416, 2),
       julianday(substr(a.Nacimiento, 1, 10)), a.IDAnimal, a.Sexo, a.Nacimiento, a.FechaDeSalida, a.Rep
FROM temp.ClavesTraslado q CROSS JOIN Animales a ON a.IDAnimal = q.id
LEFT JOIN Animales m ON m.IDAnimal = a.IDMadre
LEFT JOIN Animales p ON p.IDAnimal = a.IDPadre)"_s;
const QString kAnimalesTodos = uR"(
SELECT a.IDAnimal, a.Nombre, a.IDMadre, a.IDPadre, a.Nacimiento,
       ROUND((julianday(?1) - julianday(substr(a.Nacimiento, 1, 10))) / 30.416, 2),
       julianday(substr(a.Nacimiento, 1, 10)), a.IDAnimal, a.Sexo, a.Nacimiento, a.FechaDeSalida, a.Rep
FROM Animales a WHERE typeof(a.IDAnimal) = 'integer')"_s;

// The period the computed-column pass judges at, read as it reads it.
struct Periodo {
    QDate proyeccion = Reloj::Hoy(), final = Reloj::Hoy();
};

Periodo periodo(db::Connection& c)
{
    Periodo r;
    db::Statement st = c.prepare(u"SELECT Proyeccion, Final FROM FechasListados LIMIT 1"_s);
    if (st.next() && !st.value(0).isNull()) {
        r.proyeccion = st.value(0).toDate();
        if (!st.value(1).isNull())
            r.final = st.value(1).toDate();
    }
    return r;
}

// A computed text the copy would carry as it is: otherwise the cell is
// left to the pass (an empty text would show "-", a placeholder would be
// computed again).
bool copiable(const QString& t) { return !t.isEmpty() && !EsMarcaMotor(t); }

void ligarTexto(db::Statement& st, int i, const QString& t)
{
    if (!copiable(t))
        st.bindNull(i);
    else
        st.bindUtf8(i, t.toUtf8());
}

// The period's bounds and projection day as the views read them, read on
// the connection: the reads beside it take them from here, whatever the
// file's committed dates. Without a row nothing is listed.
struct Limites {
    ArenaValores b;
    ValorLeido desde, hasta, proyeccion;
    bool hay = false;
    // More than two years: a period that lists most of a flock's animals.
    bool largo = false;
};

Limites leerLimites(db::Connection& c)
{
    Limites r;
    db::Statement st = c.prepare(kLimites);
    if (!st.next())
        return r;
    r.hay = true;
    r.desde = r.b.leer(st, 0);
    r.hasta = r.b.leer(st, 1);
    r.proyeccion = r.b.leer(st, 2);
    r.largo = !st.isNull(3) && st.real(3) > 731;
    return r;
}

// One stay of the period: its values and the other stay's paddock.
struct Traslado {
    qint64 estancia = 0;
    ValorLeido animal, entrada, salida, potrero, otro;
};

// Stays in stretches of one pass's order, one after another.
using Tramos = std::vector<std::vector<Traslado>>;

// The animals of the stays the listing reads: those that begin (39) or end
// (40) in the period, as the template's view selects them, each once, those
// of `leidos` first. A stay's animal stored as anything but a whole number
// (a text that is no number, a fraction, a blob) is no animal's key: the
// view lists it nowhere. Both lists come in the order of their animals
// (kEstancias), the whole numbers rising: each list's are told apart from
// the one before, and the second's are looked for among the first's.
std::vector<qint64> claves(const Tramos& leidos, const Tramos& sinOtra)
{
    auto distintos = [](const Tramos& estancias) {
        std::vector<qint64> r;
        for (const std::vector<Traslado>& tramo : estancias)
            for (const Traslado& t : tramo)
                if (t.animal.tipo == kTipoEntero && (r.empty() || t.animal.entero != r.back()))
                    r.push_back(t.animal.entero);
        return r;
    };
    const std::vector<qint64> primeros = distintos(leidos), otros = distintos(sinOtra);
    std::vector<qint64> r = primeros;
    std::set_difference(otros.begin(), otros.end(), primeros.begin(), primeros.end(), std::back_inserter(r));
    return r;
}

// The listed animals into ClavesTraslado, for the reads that take them alone.
void escribirClaves(db::Connection& c, const std::vector<qint64>& claves)
{
    db::Statement st = c.prepare(u"INSERT OR IGNORE INTO temp.ClavesTraslado (id) VALUES (?)"_s);
    for (const qint64 clave : claves) {
        st.bindInt64(1, clave);
        st.run();
        st.reset();
    }
}

// A short period lists a few of the flock's animals: only those are read.
// When it lists most of them, the whole table is read in its order, which
// costs less than a seek per animal.
bool pocosListados(qint64 listados, qint64 todos) { return listados * 2 < todos; }

// A value of each animal, by animal in key order, each once. The animals
// are looked up in key order too: an animal's value is mostly the one
// after the last found.
class PorAnimal {
public:
    PorAnimal& operator=(std::vector<std::pair<qint32, QString>> v)
    {
        m_v = std::move(v);
        m_siguiente = 0;
        return *this;
    }
    QString de(qint32 id, const QString& ninguno) const
    {
        if (m_siguiente < m_v.size() && m_v[m_siguiente].first == id)
            return m_v[m_siguiente++].second;
        const auto it =
            std::lower_bound(m_v.begin(), m_v.end(), id, [](const auto& x, qint32 k) { return x.first < k; });
        if (it == m_v.end() || it->first != id)
            return ninguno;
        m_siguiente = size_t(it - m_v.begin()) + 1;
        return it->second;
    }

private:
    std::vector<std::pair<qint32, QString>> m_v;
    mutable size_t m_siguiente = 0;
};

// Each animal's values as AnimalesTraslado takes them, kept in memory: a
// long history's rows are joined from here, and the table is written only
// for a build that reads it.
struct AnimalesLeidos {
    struct Fila {
        qint64 animal;
        ValorLeido nombre, madre, padre, nacimiento, edad, dia;
    };
    // Only the listed animals, with their parents' names; or the whole
    // table, with the parents' numbers.
    bool limitado = false;
    ArenaValores g;
    std::vector<Fila> filas;
    QHash<qint64, size_t> indice;  // the whole table's rows by animal
    PorAnimal razas, categorias;

    // A parent's row as the join finds it, by the key's number alone (a
    // number its column's affinity left as a text or a real matches no key).
    const Fila* padreDe(const ValorLeido& padre) const
    {
        if (padre.tipo != kTipoEntero)
            return nullptr;
        const auto it = indice.constFind(padre.entero);
        return it == indice.cend() ? nullptr : &filas[*it];
    }
    // The values the pass would give: "-" and "  -" for an animal it has none for.
    QString raza(qint32 id) const { return razas.de(id, u"-"_s); }
    QString categoria(qint32 id) const { return categorias.de(id, u"  -"_s); }
};

// `limitado`: the listed animals alone, from ClavesTraslado; else the whole
// table, which reads no table of the connection's own. The breeds are read
// apart.
AnimalesLeidos leerAnimales(db::Connection& c, bool limitado, const Limites& limites, const Periodo& p)
{
    AnimalesLeidos r;
    r.limitado = limitado;
    ArenaValores& g = r.g;
    db::Statement leer = c.prepare(r.limitado ? kAnimalesClaves : kAnimalesTodos);
    limites.b.ligar(leer, 1, limites.proyeccion);
    std::vector<AnimalCategoria> deCategoria;
    while (leer.next()) {
        const qint64 id = leer.int64(0);
        if (!r.limitado)
            r.indice.insert(id, r.filas.size());
        r.filas.push_back(
            {id, g.leer(leer, 1), g.leer(leer, 2), g.leer(leer, 3), g.leer(leer, 4), g.leer(leer, 5), g.leer(leer, 6)});
        deCategoria.push_back(LeerAnimalCategoria(leer, 7));
    }
    // The categories of the animals just read, not of another read of them.
    r.categorias = CategoriasEnOrden(c, p.proyeccion, p.final, deCategoria,
                                     r.limitado ? u"temp.ClavesTraslado"_s : QString());
    return r;
}

// The animals read into AnimalesTraslado, a row a step.
void escribirAnimales(db::Connection& c, const AnimalesLeidos& a)
{
    const ArenaValores& g = a.g;
    const ValorLeido nulo;
    db::Statement st = c.prepare(u"INSERT INTO temp.AnimalesTraslado (Animal, Nombre, Madre, Padre, Nacimiento, Edad, "
                                 "DiaNacimiento, Raza, Categoria) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    for (const AnimalesLeidos::Fila& f : a.filas) {
        st.bindInt64(1, f.animal);
        g.prestar(st, 2, f.nombre);
        if (a.limitado) {
            g.prestar(st, 3, f.madre);
            g.prestar(st, 4, f.padre);
        } else {
            const AnimalesLeidos::Fila* madre = a.padreDe(f.madre);
            const AnimalesLeidos::Fila* padre = a.padreDe(f.padre);
            g.prestar(st, 3, madre ? madre->nombre : nulo);
            g.prestar(st, 4, padre ? padre->nombre : nulo);
        }
        g.prestar(st, 5, f.nacimiento);
        g.prestar(st, 6, f.edad);
        g.prestar(st, 7, f.dia);
        ligarTexto(st, 8, a.raza(qint32(f.animal)));
        ligarTexto(st, 9, a.categoria(qint32(f.animal)));
        st.run();
        // The arena's bytes lent must not stay pointed at.
        st.reset();
    }
}

// Each picked animal's place in the order of names, equal names (as the
// collation judges them) sharing one. The engine orders them; two texts
// next to each other are told equal by the collation's own comparison, any
// other pair of values by the engine. When the whole table was picked, its
// names are those the animals' index on the name holds in that order
// already (its collation is the column's): the engine's sort of every name
// cost more than the rest of the ranking.
// Each ranked animal's rank by its key, from 1: an array over the keys'
// span where they are dense, as a farm's are; every stay looks its
// animal up.
class Rangos {
public:
    void poner(qint64 animal, int rango) { m_lista.emplace_back(animal, rango); }
    // After the last; an animal ranked twice keeps its later rank.
    void cerrar()
    {
        if (m_lista.empty())
            return;
        qint64 menor = m_lista.front().first, mayor = menor;
        for (const auto& [animal, rango] : m_lista) {
            menor = std::min(menor, animal);
            mayor = std::max(mayor, animal);
        }
        qint64 span = 0;
        const qint64 n = qint64(m_lista.size());
        if (!__builtin_sub_overflow(mayor, menor, &span) && span <= 4 * n + 1024) {
            m_base = menor;
            m_densos.assign(size_t(span) + 1, 0);
            for (const auto& [animal, rango] : m_lista)
                m_densos[size_t(animal - menor)] = rango;
        } else {
            m_dispersos.reserve(m_lista.size());
            for (const auto& [animal, rango] : m_lista)
                m_dispersos[animal] = rango;
        }
        m_lista = {};
    }
    // 0 for an animal not ranked.
    int de(qint64 animal) const
    {
        if (!m_densos.empty()) {
            if (animal < m_base || animal - m_base >= qint64(m_densos.size()))
                return 0;
            return m_densos[size_t(animal - m_base)];
        }
        const auto it = m_dispersos.find(animal);
        return it == m_dispersos.end() ? 0 : it->second;
    }

private:
    std::vector<std::pair<qint64, int>> m_lista;
    qint64 m_base = 0;
    std::vector<int> m_densos;
    std::unordered_map<qint64, int> m_dispersos;
};

Rangos rangosNombre(db::Connection& c, bool todos)
{
    Rangos r;
    db::Statement st = c.prepare(todos ? u"SELECT IDAnimal, Nombre FROM Animales ORDER BY Nombre"_s
                                       : u"SELECT Animal, Nombre FROM temp.AnimalesTraslado ORDER BY Nombre"_s);
    db::Statement igual = c.prepare(u"SELECT ?1 = ?2 COLLATE NOCASE_ES"_s);
    ArenaValores previa;
    ValorLeido anterior;
    int rango = 0;
    while (st.next()) {
        bool mismo = false;
        if (rango > 0) {
            const db::CellType tipo = st.cellType(1);
            if (tipo == db::CellType::Null || anterior.tipo == kTipoNulo) {
                // Nulls make one group of their own.
                mismo = tipo == db::CellType::Null && anterior.tipo == kTipoNulo;
            } else if (tipo == db::CellType::Text && anterior.tipo == kTipoTexto) {
                const QByteArrayView nombre = st.utf8(1);
                mismo = db::compareUtf8NoCase(reinterpret_cast<const unsigned char*>(nombre.data()), int(nombre.size()),
                                              reinterpret_cast<const unsigned char*>(previa.datos(anterior)),
                                              int(anterior.largo)) == 0;
            } else {
                igual.reset();
                igual.bindCell(1, st, 1);
                previa.ligar(igual, 2, anterior);
                if (!igual.next())
                    throw db::Error(0, u"Dos nombres no se pudieron comparar."_s);
                mismo = igual.int64(0) != 0;
                igual.reset();
            }
        }
        if (!mismo) {
            ++rango;
            previa.vaciar();
            anterior = previa.leer(st, 1);
        }
        r.poner(st.int64(0), rango);
    }
    r.cerrar();
    return r;
}

// A sort key's date: its class in the engine's order and, of a text or a
// blob, its first 16 bytes (most significant first, zeros after the end) and
// its length. Most stored dates fit whole, so most comparisons read the key
// alone, not the stay's bytes elsewhere in memory.
struct FechaClave {
    quint64 alto = 0, bajo = 0;
    int largo = 0;
    int clase = 0;  // 0 no value, 1 a number, 2 a text, 3 a blob
};

FechaClave fechaClave(const ArenaValores& l, const ValorLeido& v)
{
    FechaClave k;
    switch (v.tipo) {
    case kTipoNulo: return k;
    case kTipoEntero:
    case kTipoReal: k.clase = 1; return k;
    default: k.clase = v.tipo == kTipoTexto ? 2 : 3; break;
    }
    k.largo = int(v.largo);
    const auto* p = reinterpret_cast<const unsigned char*>(l.datos(v));
    for (int i = 0; i < 16; ++i) {
        const quint64 b = i < k.largo ? p[i] : 0;
        (i < 8 ? k.alto : k.bajo) |= b << (8 * (7 - i % 8));
    }
    return k;
}

// A long history's stays are sorted, and its rows made, in this many
// stretches at most, on threads of their own; fewer are left to the
// caller's thread.
constexpr size_t kTramosEnVuelo = 4;
// The stays a stretch sorts at least.
constexpr size_t kFilasPorTramo = 4096;
// The rows a stretch makes at least: each stretch makes again the cells
// it meets, which a year's rows (fewer, more of them new) did not repay.
constexpr size_t kFilasPorTramoHecho = 32768;

// Sorted in stretches at once, then merged two by two. `menor` must order
// every two elements (no two equal), so the result is the one a single
// sort gives.
template <class T, class Menor>
void ordenarEnTramos(std::vector<T>& v, const Menor& menor)
{
    const size_t tramos = std::clamp<size_t>(v.size() / kFilasPorTramo, 1, kTramosEnVuelo);
    if (tramos == 1) {
        std::sort(v.begin(), v.end(), menor);
        return;
    }
    std::vector<size_t> borde(tramos + 1);
    for (size_t i = 0; i <= tramos; ++i)
        borde[i] = v.size() * i / tramos;
    LotesEnOrden(tramos, tramos, [&](size_t i) {
        std::sort(v.begin() + qsizetype(borde[i]), v.begin() + qsizetype(borde[i + 1]), menor);
        return true;
    }, [](bool) {});
    std::vector<T> otro(v.size());
    for (size_t paso = 1; paso < tramos; paso *= 2) {
        // Each pair of sorted stretches into one, the pairs at once.
        LotesEnOrden((tramos + 2 * paso - 1) / (2 * paso), tramos, [&](size_t k) {
            const size_t desde = borde[2 * paso * k], medio = borde[std::min(tramos, 2 * paso * k + paso)],
                         hasta = borde[std::min(tramos, 2 * paso * (k + 1))];
            std::merge(v.begin() + qsizetype(desde), v.begin() + qsizetype(medio), v.begin() + qsizetype(medio),
                       v.begin() + qsizetype(hasta), otro.begin() + qsizetype(desde), menor);
            return true;
        }, [](bool) {});
        v.swap(otro);
    }
}

// The listed stays in the template view's order: incoming by entry, name,
// animal and stay; outgoing by exit, name and stay. `contadas` is told
// their number before they are sorted.
std::vector<const Traslado*> ordenar(int codigo, const ArenaValores& l, const Tramos& leidos, const Rangos& rangos,
                                     const std::function<void(size_t)>& contadas)
{
    const bool entrada = codigo == 39;
    // The keys alone are sorted, pointing at their stays.
    struct Clave {
        FechaClave fecha;
        int nombre;
        const Traslado* t;
    };
    std::vector<Clave> claves;
    claves.reserve(std::accumulate(leidos.begin(), leidos.end(), size_t(0),
                                   [](size_t n, const std::vector<Traslado>& tramo) { return n + tramo.size(); }));
    for (const std::vector<Traslado>& tramo : leidos)
        for (const Traslado& t : tramo) {
            if (t.animal.tipo != kTipoEntero)
                continue;
            if (const int rango = rangos.de(t.animal.entero); rango > 0)
                claves.push_back({fechaClave(l, entrada ? t.entrada : t.salida), rango, &t});
        }
    contadas(claves.size());
    // Equal prefixes decide only when both dates end within them; numbers
    // and longer texts go to the full comparison.
    auto fechas = [entrada, &l](const Clave& a, const Clave& b) {
        const FechaClave &x = a.fecha, &y = b.fecha;
        if (x.clase != y.clase)
            return x.clase < y.clase ? -1 : 1;
        if (x.clase == 0)
            return 0;
        if (x.clase >= 2) {
            if (x.alto != y.alto)
                return x.alto < y.alto ? -1 : 1;
            if (x.bajo != y.bajo)
                return x.bajo < y.bajo ? -1 : 1;
            if (x.largo <= 16 && y.largo <= 16)
                return x.largo < y.largo ? -1 : x.largo > y.largo ? 1 : 0;
        }
        return entrada ? l.comparar(a.t->entrada, b.t->entrada) : l.comparar(a.t->salida, b.t->salida);
    };
    // The stay's id last: no two keys are equal.
    ordenarEnTramos(claves, [entrada, &fechas](const Clave& a, const Clave& b) {
        if (const int r = fechas(a, b))
            return r < 0;
        if (a.nombre != b.nombre)
            return a.nombre < b.nombre;
        if (entrada && a.t->animal.entero != b.t->animal.entero)
            return a.t->animal.entero < b.t->animal.entero;
        return a.t->estancia < b.t->estancia;
    });
    std::vector<const Traslado*> r;
    r.reserve(claves.size());
    for (const Clave& k : claves)
        r.push_back(k.t);
    return r;
}

// One animal's stays as the pass reads them, kept until its last one.
struct Estancia {
    qint64 id = 0;
    bool listada = false;
    ValorLeido entrada, salida, potrero;
};

// The stay before `i` as the incoming view takes it: the last one with an
// earlier entry (same-day stays are passed over, the highest id of the day
// before wins), none when the day before has no date.
const Estancia* anterior(const ArenaValores& g, const std::vector<Estancia>& e, size_t i)
{
    size_t k = i;
    while (k > 0 && g.comparar(e[k - 1].entrada, e[i].entrada) == 0)
        --k;
    if (k == 0 || e[k - 1].entrada.tipo == kTipoNulo)
        return nullptr;
    return &e[k - 1];
}

// The stay after `i` as the outgoing view takes it: the first one, by entry
// and id, entered on or after its exit, other than itself.
const Estancia* siguiente(const ArenaValores& g, const std::vector<Estancia>& e, size_t i)
{
    const ValorLeido& salida = e[i].salida;
    if (salida.tipo == kTipoNulo)
        return nullptr;
    auto it = std::lower_bound(e.begin(), e.end(), salida, [&g](const Estancia& x, const ValorLeido& v) {
        return x.entrada.tipo == kTipoNulo || g.comparar(x.entrada, v) < 0;
    });
    if (it != e.end() && it->id == e[i].id)
        ++it;
    return it == e.end() ? nullptr : &*it;
}

// The stays of a stretch of a pass over them: their animals' values from
// `desde` on and below `hasta`, where given.
struct TramoAnimales {
    std::optional<qint64> desde, hasta;
};

// The period's stays, each with the other stay's paddock when it has one;
// `l` and `sinOtra` filled from scratch.
std::vector<Traslado> estancias(db::Connection& c, int codigo, const Limites& limites, ArenaValores& l,
                                std::vector<Traslado>& sinOtra, const TramoAnimales& tramo = {})
{
    std::vector<Traslado> r;
    l.vaciar();
    sinOtra.clear();
    // The bounds as the view's join compares a stay's date with them (the
    // column's numeric affinity leaves their texts as they are): no period,
    // no stays; a bound without a value lists none.
    if (!limites.hay)
        return r;
    const ArenaValores& b = limites.b;
    const ValorLeido &desde = limites.desde, &hasta = limites.hasta;
    const bool acotado = desde.tipo != kTipoNulo && hasta.tipo != kTipoNulo;
    if (!acotado)
        return r;
    // Room for every stay at once: a long history lists most of them, and
    // growing the list moved it all several times.
    r.reserve(size_t(c.scalar(u"SELECT count(*) FROM Pastoreo"_s).toLongLong()));
    const int fecha = codigo == 39 ? 2 : 3;
    db::Statement st = c.prepare(kEstancias.arg(QString(tramo.desde ? u" AND s.IDAnimal >= ?1"_s : QString()) +
                                                (tramo.hasta ? u" AND s.IDAnimal < ?2"_s : QString())));
    if (tramo.desde)
        st.bindInt64(1, *tramo.desde);
    if (tramo.hasta)
        st.bindInt64(2, *tramo.hasta);
    ArenaValores g;
    ValorLeido animal;
    std::vector<Estancia> grupo;
    bool conListadas = false;
    auto cerrar = [&] {
        if (!conListadas) {
            grupo.clear();
            g.vaciar();
            return;
        }
        conListadas = false;
        // The order the views pick the other stay in: by entry, same-day
        // stays by id.
        std::sort(grupo.begin(), grupo.end(), [&g](const Estancia& a, const Estancia& b) {
            const int r = g.comparar(a.entrada, b.entrada);
            return r != 0 ? r < 0 : a.id < b.id;
        });
        for (size_t i = 0; i < grupo.size(); ++i) {
            const Estancia& e = grupo[i];
            if (!e.listada)
                continue;
            Traslado t;
            t.estancia = e.id;
            t.animal = l.copiar(g, animal);
            const Estancia* o = codigo == 39 ? anterior(g, grupo, i) : siguiente(g, grupo, i);
            if (!o) {
                sinOtra.push_back(t);
                continue;
            }
            t.entrada = l.copiar(g, e.entrada);
            t.salida = l.copiar(g, e.salida);
            t.potrero = l.copiar(g, e.potrero);
            t.otro = l.copiar(g, o->potrero);
            r.push_back(t);
        }
        grupo.clear();
        g.vaciar();
    };
    while (st.next()) {
        // Each column seen once: a stay's row costs little more than that.
        const ValorVisto deAnimal = VistoDeColumna(st, 1);
        if (grupo.empty() || g.comparar(deAnimal, animal) != 0) {
            cerrar();
            animal = g.guardar(deAnimal);
        }
        Estancia e;
        e.id = st.int64(0);
        const ValorVisto entrada = VistoDeColumna(st, 2);
        std::optional<ValorVisto> salida;
        if (fecha == 3)
            salida = VistoDeColumna(st, 3);
        const ValorVisto& dia = fecha == 2 ? entrada : *salida;
        e.listada = acotado && dia.tipo != kTipoNulo && b.comparar(dia, desde) >= 0 && b.comparar(dia, hasta) < 0;
        e.entrada = g.guardar(entrada);
        // No other stay's exit is looked at.
        if (e.listada)
            e.salida = g.guardar(salida ? *salida : VistoDeColumna(st, 3));
        e.potrero = g.leer(st, 4);
        conListadas = conListadas || e.listada;
        grupo.push_back(e);
    }
    cerrar();
    return r;
}

// ---- The rows handed to the copy from memory --------------------------------

// The table and view the copy reads the built rows through.
const QString kTablaFilas = u"FilasTraslado"_s;
const QString kVistaFilas = u"vw_ListTransfFilas"_s;

// Each animal's cells as the copy makes them, and the birth's day number.
struct CeldasAnimal {
    Celda celdas[kCategoria + 1];
    Dia nacido;
};

// The rows' cells' room, made on a thread of its own while the stays are
// sorted and the animals' cells made: first touching a long history's
// hundred megabytes cost as much as making its rows. A build that goes
// back to the template view before the rows lets it go.
class SitioFilas {
public:
    explicit SitioFilas(FilasEnMemoria* f) : m_f(f) {}
    ~SitioFilas()
    {
        if (m_hecho.valid()) {
            m_hecho.wait();
            m_f->celdas = {};
        }
    }
    SitioFilas(const SitioFilas&) = delete;
    SitioFilas& operator=(const SitioFilas&) = delete;

    // Once, for the rows' number.
    void empezar(size_t filas)
    {
        if (m_empezado)
            return;
        m_empezado = true;
        const auto hacer = [f = m_f, filas] { f->celdas.resize(filas * size_t(f->columnas)); };
        try {
            m_hecho = std::async(std::launch::async, hacer);
        } catch (const std::system_error&) {
            hacer();
        }
    }
    // Waits for the room, kept from then on.
    void tomar()
    {
        if (m_hecho.valid())
            m_hecho.get();
    }

private:
    FilasEnMemoria* m_f;
    std::future<void> m_hecho;
    bool m_empezado = false;
};

// Where each column the builder makes (by Columna) goes in its row's work
// table, taken from the row by name once a build.
struct Lugares {
    int en[kColumnas];
    int operator[](int k) const { return en[k]; }
};

// Those of a row of 39 or 40; none when the row's columns are not those the
// builder makes.
std::optional<Lugares> lugaresDe(const DeclaracionListado& fila)
{
    const bool entrada = fila.codigo == 39;
    const std::optional<std::vector<int>> en = LugaresDeclarados(
        fila, {u"Animal"_s, u"Nombre"_s, u"Madre"_s, u"Padre"_s, u"Raza"_s, u"Nacimiento"_s, u"Edad"_s,
               u"Categoria"_s, entrada ? u"EdadEntrada"_s : u"EdadSalida"_s, u"CorralOrigen"_s, u"CorralDestino"_s,
               entrada ? u"FechaTraslado"_s : u"PresenteDesde"_s, entrada ? u"FechaSalida"_s : u"FechaTraslado"_s,
               u"DiasPresente"_s});
    if (!en)
        return std::nullopt;
    Lugares r;
    std::copy(en->begin(), en->end(), r.en);
    return r;
}

// The columns of the rows joined in memory, as the template view declares
// them, in the row's order; the cells are made by the copy's own
// expressions.
void declararFilas(db::Connection& c, const DeclaracionListado& fila, FilasEnMemoria& f)
{
    PrepararCopia(c);
    if (&fila == DeclaracionDe(fila.codigo)) {
        DeclararComoVista(c, fila.fuente, f);
        return;
    }
    QStringList columnas;
    for (const QString& n : ColumnasDeclaradas(fila))
        columnas << db::quoteIdentifier(n);
    DeclararComoVista(c, u"(SELECT %1 FROM %2)"_s.arg(columnas.join(u", "_s), fila.fuente), f);
}

// An animal's name as the copy's cells: its own, and the one each parent's
// column makes of it for the animal's offspring.
struct CeldasNombre {
    qint64 animal;
    Celda nombre, madre, padre;
};

// Every animal's, from the animals' table, in one pass: a cell per parent,
// each a statement's step, cost as much as the names' pass.
std::vector<CeldasNombre> celdasNombres(db::Connection& c, FilasEnMemoria& f, const Lugares& en)
{
    auto celda = [&f, &en](int columna) {
        return CeldaDeFuente(f.nombres.at(en[columna]), f.tipos.at(en[columna]), u"Nombre"_s);
    };
    std::vector<CeldasNombre> r;
    db::Statement st =
        c.prepare(u"SELECT IDAnimal, %1, %2, %3 FROM Animales"_s.arg(celda(kNombre), celda(kMadre), celda(kPadre)));
    while (st.next())
        r.push_back({st.int64(0), basListados::guardar(f, st, 1), basListados::guardar(f, st, 2),
                     basListados::guardar(f, st, 3)});
    return r;
}

// Each listed animal's cells, by its key: an array over the keys' span
// where they are dense, as a farm's are (every row looks its animal up).
// The values made cells once per value, their store read whole first.
struct AnimalesEnCeldas {
    struct Crudos {
        ValorLeido nacimiento, edad, raza, categoria;
    };
    std::vector<CeldasAnimal> animales;
    std::vector<Crudos> crudos;
    ArenaValores guardados;

    // Room for `n` animals of keys from `menor` to `mayor`.
    void situar(qint64 n, qint64 menor, qint64 mayor)
    {
        qint64 span = 0;
        m_densos = n == 0 || (!__builtin_sub_overflow(mayor, menor, &span) && span <= 4 * n + 1024);
        if (m_densos) {
            m_base = menor;
            m_puesto.assign(n > 0 ? size_t(span) + 1 : 0, -1);
        }
        animales.reserve(size_t(n));
        crudos.reserve(size_t(n));
    }
    void poner(qint64 animal, int i)
    {
        if (m_densos)
            m_puesto[size_t(animal - m_base)] = i;
        else
            m_dispersos[animal] = i;
    }
    // The animal's place among `animales`; -1 for one not read.
    int lugar(qint64 animal) const
    {
        if (m_densos) {
            if (animal < m_base || animal - m_base >= qint64(m_puesto.size()))
                return -1;
            return m_puesto[size_t(animal - m_base)];
        }
        const auto it = m_dispersos.find(animal);
        return it == m_dispersos.end() ? -1 : it->second;
    }
    const CeldasAnimal* de(qint64 animal) const
    {
        const int i = lugar(animal);
        return i < 0 ? nullptr : &animales[size_t(i)];
    }

private:
    bool m_densos = true;
    qint64 m_base = 0;
    std::vector<int> m_puesto;
    std::unordered_map<qint64, int> m_dispersos;
};

// The whole flock read: each name's cell, and each parent's of its name,
// made from the animals' table (or given).
void celdasDeTodos(db::Connection& c, FilasEnMemoria& f, const Lugares& en, const AnimalesLeidos& leidos,
                   std::optional<std::vector<CeldasNombre>> nombresHechos, AnimalesEnCeldas& r)
{
    const std::vector<AnimalesLeidos::Fila>& filas = leidos.filas;
    qint64 menor = 0, mayor = 0;
    for (size_t i = 0; i < filas.size(); ++i) {
        menor = i == 0 ? filas[i].animal : std::min(menor, filas[i].animal);
        mayor = i == 0 ? filas[i].animal : std::max(mayor, filas[i].animal);
    }
    r.situar(qint64(filas.size()), menor, mayor);
    for (size_t i = 0; i < filas.size(); ++i)
        r.poner(filas[i].animal, int(i));
    // Each parent's cell as its column makes it of the parent's name, from
    // the names' pass; that of a parent not found (it has none) is made once.
    struct DePadres {
        Celdero celda;
        std::vector<std::optional<Celda>> hechas;
        std::optional<Celda> sinNombre;
    };
    DePadres madres{Celdero(c, f, en[kMadre]), std::vector<std::optional<Celda>>(filas.size()), {}};
    DePadres padres{Celdero(c, f, en[kPadre]), std::vector<std::optional<Celda>>(filas.size()), {}};
    if (!nombresHechos)
        nombresHechos = celdasNombres(c, f, en);
    std::vector<Celda> nombres(filas.size());
    for (const CeldasNombre& x : *nombresHechos) {
        const int lugar = r.lugar(x.animal);
        if (lugar < 0)
            throw db::Error(0, u"Un animal que no se había leído."_s);
        const size_t k = size_t(lugar);
        nombres[k] = x.nombre;
        madres.hechas[k] = x.madre;
        padres.hechas[k] = x.padre;
    }
    auto dePadre = [&](DePadres& d, const ValorLeido& v) {
        const AnimalesLeidos::Fila* p = leidos.padreDe(v);
        std::optional<Celda>& hecha = p ? d.hechas[size_t(r.lugar(p->animal))] : d.sinNombre;
        if (!hecha) {
            const ValorLeido nulo;
            const ValorLeido& nombre = p ? p->nombre : nulo;
            hecha = d.celda.hacer(f, [&](db::Statement& st) { leidos.g.ligar(st, 1, nombre); });
        }
        return *hecha;
    };
    // Breeds and categories repeat: each text is kept once.
    QHash<QString, ValorLeido> textos;
    auto texto = [&](const QString& t) {
        if (!copiable(t))
            return ValorLeido();
        auto it = textos.constFind(t);
        if (it == textos.cend())
            it = textos.insert(t, r.guardados.texto(t.toUtf8()));
        return *it;
    };
    for (size_t i = 0; i < filas.size(); ++i) {
        const AnimalesLeidos::Fila& x = filas[i];
        CeldasAnimal a;
        a.celdas[kNombre] = nombres[i];
        a.celdas[kMadre] = dePadre(madres, x.madre);
        a.celdas[kPadre] = dePadre(padres, x.padre);
        r.crudos.push_back({r.guardados.copiar(leidos.g, x.nacimiento), r.guardados.copiar(leidos.g, x.edad),
                            texto(leidos.raza(qint32(x.animal))), texto(leidos.categoria(qint32(x.animal)))});
        // julianday gives a real or none.
        if (x.dia.tipo == kTipoReal)
            a.nacido = {true, x.dia.real};
        r.animales.push_back(a);
    }
}

// The listed animals alone, from AnimalesTraslado: the names' cells one an
// animal.
void celdasDeLaTabla(db::Connection& c, FilasEnMemoria& f, const Lugares& en, AnimalesEnCeldas& r)
{
    r.situar(c.scalar(u"SELECT count(*) FROM temp.AnimalesTraslado"_s).toLongLong(),
             c.scalar(u"SELECT min(Animal) FROM temp.AnimalesTraslado"_s).toLongLong(),
             c.scalar(u"SELECT max(Animal) FROM temp.AnimalesTraslado"_s).toLongLong());
    auto celda = [&f, &en](int columna, const QString& expresion) {
        return CeldaDeFuente(f.nombres.at(en[columna]), f.tipos.at(en[columna]), expresion);
    };
    db::Statement st = c.prepare(u"SELECT Animal, %1, %2, %3, Nacimiento, Edad, DiaNacimiento, Raza, Categoria "
                                 "FROM temp.AnimalesTraslado"_s
                                     .arg(celda(kNombre, u"Nombre"_s), celda(kMadre, u"Madre"_s),
                                          celda(kPadre, u"Padre"_s)));
    while (st.next()) {
        CeldasAnimal a;
        for (int i = kNombre; i <= kPadre; ++i)
            a.celdas[i] = basListados::guardar(f, st, i);
        r.crudos.push_back({r.guardados.leer(st, 4), r.guardados.leer(st, 5), r.guardados.leer(st, 7),
                            r.guardados.leer(st, 8)});
        if (!st.isNull(6))
            a.nacido = {true, st.real(6)};
        r.poner(st.int64(0), int(r.animales.size()));
        r.animales.push_back(a);
    }
}

// The animals' cells of the listing: none when the copy must read the
// template view (a cell the copy must count).
std::optional<AnimalesEnCeldas> celdasDeAnimales(db::Connection& c, FilasEnMemoria& f, const Lugares& en,
                                                 const AnimalesLeidos& leidos,
                                                 std::optional<std::vector<CeldasNombre>> nombresHechos)
{
    std::optional<AnimalesEnCeldas> r(std::in_place);
    if (leidos.limitado)
        celdasDeLaTabla(c, f, en, *r);
    else
        celdasDeTodos(c, f, en, leidos, std::move(nombresHechos), *r);
    CeldasDeValor nacidos(c, f, en[kNacimiento]), edades(c, f, en[kEdad]), razas(c, f, en[kRaza]),
        categorias(c, f, en[kCategoria]);
    for (size_t i = 0; i < r->animales.size(); ++i) {
        CeldasAnimal& a = r->animales[i];
        const AnimalesEnCeldas::Crudos& x = r->crudos[i];
        a.celdas[kNacimiento] = nacidos.de(f, r->guardados, x.nacimiento);
        a.celdas[kEdad] = edades.de(f, r->guardados, x.edad);
        // A breed or category left to the engine's pass stays without a cell.
        if (x.raza.tipo != kTipoNulo)
            a.celdas[kRaza] = razas.de(f, r->guardados, x.raza);
        if (x.categoria.tipo != kTipoNulo)
            a.celdas[kCategoria] = categorias.de(f, r->guardados, x.categoria);
    }
    if (CopiaConMarcas())
        return std::nullopt;
    return r;
}

// The view's rows, joined in memory in its order, every cell but the
// animal's number made as the copy would make it, once per value: a long
// history lists each animal many times over few days and paddocks, and a
// table of its stays would be written only for the copy to read it back.
// False when the copy must read the template view instead: an animal's or
// a row's cell is a placeholder (the copy's to count), a listed animal has
// no breed or category of its own (the engine's pass makes it). `f` is
// declared (declararFilas); the names' cells, unless given, are made here.
bool filasEnMemoria(db::Connection& c, int codigo, const ArenaValores& l, const std::vector<const Traslado*>& orden,
                    FilasEnMemoria& f, const Lugares& en, SitioFilas& sitio, const AnimalesLeidos& leidos,
                    std::optional<std::vector<CeldasNombre>> nombresHechos)
{
    const bool entrada = codigo == 39;
    const size_t n = orden.size();
    sitio.empezar(n);
    const std::optional<AnimalesEnCeldas> animales =
        celdasDeAnimales(c, f, en, leidos, std::move(nombresHechos));
    if (!animales)
        return false;
    // The period's end, for the incoming stays still open.
    ArenaValores finales;
    ValorLeido fin;
    Dia diaFin;
    {
        db::Statement st = c.prepare(u"SELECT F, julianday(substr(F, 1, 10)) FROM sb_FechasPoblacion"_s);
        if (st.next()) {
            fin = finales.leer(st, 0);
            if (!st.isNull(1))
                diaFin = {true, st.real(1)};
        }
    }
    // The rows' cells a stretch of rows a thread: looking a long history's
    // values up cost more than the few cells it makes. Each stretch finds
    // the cells it made itself; those made take turns on the connection
    // and the store (a cell two stretches make is made twice, the same).
    struct Hacedores {
        Hacedores(db::Connection& c, const FilasEnMemoria& f, const Lugares& en, std::mutex* motor)
            : edades(c, f, en[kEdadMovida], u"ROUND(?1 / 30.416, 2)"_s, motor),
              estadias(c, f, en[kDias], u"CAST(?1 AS INTEGER)"_s, motor), origenes(c, f, en[kOrigen], motor),
              destinos(c, f, en[kDestino], motor), desdes(c, f, en[kDesde], motor), hastas(c, f, en[kHasta], motor),
              dias(c, motor)
        {
        }
        CeldasDeDias edades, estadias;
        CeldasPotrero origenes, destinos;
        CeldasDeValor desdes, hastas;
        Dias dias;
    };
    const size_t tramos = std::clamp<size_t>(n / kFilasPorTramoHecho, 1, kTramosEnVuelo);
    std::mutex& motor = traslados::motorDe(c);
    std::vector<std::unique_ptr<Hacedores>> hacedores;
    for (size_t i = 0; i < tramos; ++i)
        hacedores.push_back(std::make_unique<Hacedores>(c, f, en, tramos > 1 ? &motor : nullptr));
    sitio.tomar();
    // In the listing's order the stays, their animals and their dates lie
    // all over memory, and each row waited for its own: they are fetched
    // a few rows ahead.
    constexpr size_t kAdelante = 8;
    auto animalDe = [&](const Traslado* t) { return animales->de(t->animal.entero); };
    // Where a stretch stopped: the rows are left to another source, or the
    // first failure in the rows' order is the one reported.
    enum class Parada { Ninguna, SinAnimal, SinCeldas, Error };
    struct Tramo {
        Parada parada = Parada::Ninguna;
        std::exception_ptr error;
    };
    auto hacerTramo = [&](size_t i) {
        Hacedores& h = *hacedores[i];
        Tramo r;
        try {
            for (size_t p = n * i / tramos, hasta = n * (i + 1) / tramos; p < hasta; ++p) {
                if (p + 2 * kAdelante < n)
                    __builtin_prefetch(orden[p + 2 * kAdelante]);
                if (p + kAdelante < n) {
                    const Traslado* siguiente = orden[p + kAdelante];
                    if (const CeldasAnimal* a = animalDe(siguiente))
                        __builtin_prefetch(a);
                    for (const ValorLeido* v : {&siguiente->entrada, &siguiente->salida})
                        if (v->tipo == kTipoTexto)
                            __builtin_prefetch(l.datos(*v));
                }
                const Traslado* t = orden[p];
                const CeldasAnimal* animal = animalDe(t);
                if (!animal) {
                    r.parada = Parada::SinAnimal;
                    return r;
                }
                const CeldasAnimal& a = *animal;
                if (a.celdas[kRaza].tipo == kTipoNulo || a.celdas[kCategoria].tipo == kTipoNulo) {
                    r.parada = Parada::SinCeldas;
                    return r;
                }
                const Dia entra = h.dias.de(l, t->entrada, 0), sale = h.dias.de(l, t->salida, 1);
                Celda* fila = f.celdas.data() + p * size_t(f.columnas);
                fila[en[kAnimal]].tipo = kTipoEntero;
                fila[en[kAnimal]].entero = t->animal.entero;
                for (int k = kNombre; k <= kCategoria; ++k)
                    fila[en[k]] = a.celdas[k];
                fila[en[kEdadMovida]] = h.edades.de(f, entrada ? entra : sale, a.nacido);
                fila[en[kOrigen]] = entrada ? h.origenes.de(f, t->otro) : h.origenes.de(f, t->potrero);
                fila[en[kDestino]] = entrada ? h.destinos.de(f, t->potrero) : h.destinos.de(f, t->otro);
                fila[en[kDesde]] = h.desdes.de(f, l, t->entrada);
                const bool abierta = entrada && t->salida.tipo == kTipoNulo;
                fila[en[kHasta]] = abierta ? h.hastas.de(f, finales, fin) : h.hastas.de(f, l, t->salida);
                fila[en[kDias]] = h.estadias.de(f, abierta ? diaFin : sale, entra);
            }
        } catch (...) {
            r.parada = Parada::Error;
            r.error = std::current_exception();
        }
        return r;
    };
    Tramo primera;
    auto tomar = [&primera](Tramo&& r) {
        if (primera.parada == Parada::Ninguna)
            primera = std::move(r);
    };
    if (tramos == 1)
        tomar(hacerTramo(0));
    else
        LotesEnOrden(tramos, tramos, hacerTramo, tomar);
    switch (primera.parada) {
    case Parada::Ninguna: break;
    case Parada::SinAnimal: throw db::Error(0, u"Un traslado sin las celdas de su animal."_s);
    case Parada::SinCeldas: return false;
    case Parada::Error: std::rethrow_exception(primera.error);
    }
    if (CopiaConMarcas())
        return false;
    f.orden.resize(orden.size());
    std::iota(f.orden.begin(), f.orden.end(), 0);
    for (int k = kNombre; k < kColumnas; ++k)
        f.hechas << f.nombres.at(en[k]);
    return true;
}

// A long history's pass over the stays is made in this many stretches of
// animals at most, read at once.
constexpr int kTramosEstancias = 3;

// Where a long history's pass over the stays is cut into stretches of about
// as many stays: at the animals of stays taken evenly over the table's
// entries (a farm's older animals moved far more often than its young
// ones). Each cut is a whole number, and every value of the column below it
// comes before every other (a greater number, a text, a blob) in the pass's
// order, equal values on one side: the stretches one after another are the
// one pass. Fewer cuts where the stays' animals are few.
std::vector<qint64> cortesDeAnimales(db::Connection& c)
{
    constexpr int kMuestras = 60;
    const qint64 ultima = c.scalar(u"SELECT IFNULL(max(rowid), 0) FROM Pastoreo"_s).toLongLong();
    std::vector<qint64> vistos;
    db::Statement st = c.prepare(u"SELECT IDAnimal FROM Pastoreo WHERE rowid >= ?1 ORDER BY rowid LIMIT 1"_s);
    for (int i = 0; i < kMuestras && ultima > 0; ++i) {
        st.reset();
        st.bindInt64(1, qint64(double(ultima) * i / kMuestras) + 1);
        if (st.next() && st.cellType(0) == db::CellType::Integer)
            vistos.push_back(st.int64(0));
    }
    std::sort(vistos.begin(), vistos.end());
    std::vector<qint64> r;
    for (int k = 1; k < kTramosEstancias && !vistos.empty(); ++k) {
        const qint64 corte = vistos[vistos.size() * size_t(k) / kTramosEstancias];
        if ((r.empty() || corte > r.back()) && corte > vistos.front())
            r.push_back(corte);
    }
    return r;
}

// A stretch's stays after those before it: their values' bytes go to `l`.
void juntar(ArenaValores& l, ArenaValores&& de, std::vector<Traslado>& leidos, std::vector<Traslado>& sinOtra)
{
    const qint64 d = l.anexar(std::move(de));
    for (std::vector<Traslado>* tramo : {&leidos, &sinOtra})
        for (Traslado& t : *tramo)
            for (ValorLeido* v : {&t.animal, &t.entrada, &t.salida, &t.potrero, &t.otro})
                ArenaValores::mover(*v, d);
}

// The previous listing's rows, their pages read into the connection's cache:
// the copy's remake frees every one of them, and reading them cold cost it
// more than the rest of the remake. Only the cache is at stake: a failure
// leaves the table to the remake, which reports its own.
void traerListadoAnterior(db::Connection& c)
{
    try {
        if (c.hasTable(u"Personalizado"_s))
            c.scalar(u"SELECT count(*) FROM main.Personalizado"_s);
    } catch (const db::Error&) {
    }
}

// The rows of listing `codigo` (39 or 40) joined in `f`, judged at the
// listing dates; false when the copy must read the template view instead.
// Throws db::Error.
bool juntarEnMemoria(const std::shared_ptr<db::Connection>& conexion, const DeclaracionListado& fila,
                     const Lugares& en, FilasEnMemoria& f)
{
    const int codigo = fila.codigo;
    db::Connection& c = *conexion;
    for (const QString& sql : kTablas)
        c.execute(sql);
    for (const QString& tabla : {u"AnimalesTraslado"_s, u"PotrerosTraslado"_s, u"ClavesTraslado"_s})
        TerminarLecturas(c, tabla);
    // Temporary tables alone are written: the farm's reads may go beside.
    db::Transaction t(conexion, db::Durability::WorkTables);
    c.execute(u"DELETE FROM temp.AnimalesTraslado"_s);
    c.execute(u"DELETE FROM temp.PotrerosTraslado"_s);
    c.execute(u"DELETE FROM temp.ClavesTraslado"_s);
    c.execute(u"INSERT INTO temp.PotrerosTraslado (IDPotrero, Nombre) SELECT IDPotrero, Nombre FROM Potreros"_s);
    const Limites limites = leerLimites(c);
    const Periodo p = periodo(c);
    const qint64 todos = c.scalar(u"SELECT count(*) FROM Animales"_s).toLongLong();
    ArenaValores l;
    Tramos leidos(1), sinOtra(1);
    // A long period's stays, in stretches of animals, the whole table of
    // animals, their breeds, the names' ranks and cells are read at once
    // beside the connection, before the stays tell whether the whole table
    // is the one wanted (a long period that lists few reads them again);
    // the connection reads the previous listing meanwhile. A short period's
    // reads stay on the connection: its cache is warm and a handle's is
    // cold.
    std::optional<AnimalesLeidos> deTodos;
    std::vector<std::pair<qint32, QString>> razasDeTodos;
    std::optional<Rangos> rangosDeTodos;
    std::vector<ArenaValores> valores;
    std::optional<std::vector<CeldasNombre>> nombres;
    {
        db::SideReads lecturas(c);  // after what its reads fill: joined before that goes
        if (lecturas.sideBySide() && limites.largo) {
            const std::vector<qint64> cortes = cortesDeAnimales(c);
            const size_t n = cortes.size() + 1;
            valores.resize(n);
            leidos.resize(n);
            sinOtra.resize(n);
            for (size_t i = 0; i < n; ++i) {
                TramoAnimales tramo;
                if (i > 0)
                    tramo.desde = cortes[i - 1];
                if (i + 1 < n)
                    tramo.hasta = cortes[i];
                lecturas.start([&, i, tramo](db::Connection& h) {
                    leidos[i] = estancias(h, codigo, limites, valores[i], sinOtra[i], tramo);
                });
            }
            lecturas.start([&](db::Connection& h) { deTodos = leerAnimales(h, false, limites, p); });
            lecturas.start([&](db::Connection& h) { razasDeTodos = RazasAnimalesEnOrden(h); });
            lecturas.start([&](db::Connection& h) { rangosDeTodos = rangosNombre(h, true); });
            // The rows' columns, and the copy's count of placeholders from
            // here on. The names' cells are made beside too, for nothing when
            // the rows go back to the view. The connection touches neither
            // the rows nor that count until the reads are joined.
            declararFilas(c, fila, f);
            lecturas.start([&](db::Connection& h) {
                RegistrarDiasEntre(h);
                nombres = celdasNombres(h, f, en);
            });
            traerListadoAnterior(c);
            lecturas.wait();
            for (size_t i = 0; i < n; ++i)
                juntar(l, std::move(valores[i]), leidos[i], sinOtra[i]);
        } else {
            leidos[0] = estancias(c, codigo, limites, l, sinOtra[0]);
            declararFilas(c, fila, f);
        }
    }
    const std::vector<qint64> listadas = claves(leidos, sinOtra);
    sinOtra.clear();
    const qint64 listados = qint64(listadas.size());
    // Only a short period's reads take the listed animals alone; the
    // breeds of those alone where the computed-column pass would read
    // those alone (a third of the flock).
    const bool limitado = pocosListados(listados, todos);
    if (limitado)
        escribirClaves(c, listadas);
    const AnimalesLeidos animalesLeidos = [&] {
        if (!limitado && deTodos) {
            deTodos->razas = std::move(razasDeTodos);
            return std::move(*deTodos);
        }
        AnimalesLeidos r = leerAnimales(c, limitado, limites, p);
        r.razas = RazasAnimalesEnOrden(c, listados * 3 < todos ? u"temp.ClavesTraslado"_s : QString());
        return r;
    }();
    // A short period's animals are read back from their table: the names'
    // ranks and the animals' cells.
    if (animalesLeidos.limitado)
        escribirAnimales(c, animalesLeidos);
    // The rows' room, made while the stays are sorted.
    SitioFilas sitio(&f);
    // The names' ranks of the whole table, read beside, unless few were
    // listed: then of AnimalesTraslado's.
    const std::vector<const Traslado*> orden = ordenar(
        codigo, l, leidos, !limitado && rangosDeTodos ? std::move(*rangosDeTodos) : rangosNombre(c, !limitado),
        [&](size_t filas) { sitio.empezar(filas); });
    const bool hechas = filasEnMemoria(c, codigo, l, orden, f, en, sitio, animalesLeidos, std::move(nombres));
    t.commit();
    return hechas;
}

}  // namespace

bool TablaTraslados(const std::shared_ptr<db::Connection>& c, int codigo, DescriptorDe descriptor)
{
    return TablaTrasladosDe(c, *DeclaracionDe(codigo), descriptor);
}

bool TablaTrasladosDe(const std::shared_ptr<db::Connection>& c, const DeclaracionListado& fila,
                      DescriptorDe descriptor)
{
    // A row with a column the builder does not make is its view's copy.
    const std::optional<Lugares> en = lugaresDe(fila);
    if (!en)
        return GeneraTablaDeclarada(c, fila);
    const int codigo = fila.codigo;
    FilasEnMemoria filas(int(ColumnasDeclaradas(fila).size()));
    bool enMemoria = false;
    if (UsarRapida(ConForma::Traslados, true)
        && !AtraparErrores(u"GenerarTabla"_s, u"basListados"_s,
                           [&] { enMemoria = juntarEnMemoria(c, fila, *en, filas); }))
        return false;
    // A long history's page is begun while its rows commit: the page of the
    // code's own row.
    const bool suya = &fila == DeclaracionDe(codigo);
    const bool copiada =
        enMemoria ? CopiarFilasEnMemoria(c, filas, kTablaFilas, kVistaFilas, [] {},
                                         [codigo, descriptor, suya](db::Connection& conexion, const CopiaEnMemoria& copia) {
                                             const auto d = suya ? descriptor(codigo) : std::nullopt;
                                             return d ? EmpezarListado(conexion, *d, copia) : nullptr;
                                         })
                  : GeneraTablaDeclarada(c, fila);
    // Each row's animal was joined to one read from Animales by its key; the
    // engine's pass, when the copy left it placeholders, writes more.
    if (copiada && !CopiaConMarcas())
        CopiaDeAnimalesDeLaFinca(*c);
    return copiada;
}

}  // namespace basListados::poblacion
