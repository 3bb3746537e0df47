#include "listings/reproduction/HistorialPesajes.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/KeyTable.h"
#include "core/db/SideReads.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"
#include "listings/columns/TipoGuardado.h"
#include "listings/fast/ArenaValores.h"
#include "listings/fast/FilasEnMemoria.h"
#include "listings/fast/FormasListado.h"
#include "listings/fast/LotesEnOrden.h"
#include "listings/pipeline/SeleccionListado.h"
#include "listings/pipeline/TablasListado.h"

#include <QHash>


#include <algorithm>
#include <cmath>
#include <optional>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace basListados::reproduccion {

namespace {

// The animals numbered in the listing's order: by name (the column's
// collation), animals of one name by number.
const QString kAnimales =
    u"CREATE TEMP TABLE IF NOT EXISTS AnimalesHistorialPesajes (Puesto INTEGER PRIMARY KEY, IDAnimal INTEGER, "
    "Nombre TEXT COLLATE NOCASE_ES, Sexo BOOLEAN)"_s;

// The listing's rows in its order, with the weighing before each one as
// stored; typed as the template view's columns are (its weight, of a
// weighing or no value, declares no type). Ganancia holds the daily gain
// where it was worked out here (the weighing before is then not kept),
// null where the view's expression gives it.
const QString kFilas =
    u"CREATE TEMP TABLE IF NOT EXISTS FilasHistorialPesajes (Fila INTEGER PRIMARY KEY, Puesto INTEGER, "
    "Animal INTEGER, Fecha DATETIME, Peso, Condicion REAL, PesoAnterior REAL, FechaAnterior DATETIME, "
    "Ganancia REAL)"_s;

// The daily gain of a row of FilasHistorialPesajes (x) whose days from the
// weighing before are x.Dias: the template view's expression.
const QString kGanancia = uR"(CASE WHEN x.Ganancia IS NOT NULL THEN x.Ganancia
            WHEN x.Peso IS NOT NULL AND x.PesoAnterior IS NOT NULL AND x.Dias > 0
            THEN ROUND((x.Peso - x.PesoAnterior) * 1000.0 / x.Dias) END)"_s;

// The view over the values as stored.
QString vista()
{
    return uR"(
CREATE TEMP VIEW IF NOT EXISTS %2 AS
SELECT x.Animal AS Animal, x.Nombre AS Nombre, x.Sexo AS Sexo, x.Fecha AS Fecha, x.Peso AS Peso,
       x.Condicion AS Condicion,
       %3 AS GDP
FROM (SELECT f.Fila AS Fila, f.Animal AS Animal, r.Nombre AS Nombre, r.Sexo AS Sexo, f.Fecha AS Fecha, f.Peso AS Peso,
             f.Condicion AS Condicion, f.PesoAnterior AS PesoAnterior, f.Ganancia AS Ganancia,
             %1 AS Dias
      FROM temp.FilasHistorialPesajes f JOIN temp.AnimalesHistorialPesajes r ON r.Puesto = f.Puesto) x
ORDER BY x.Fila)"_s.arg(DiasEntre(u"f.Fecha"_s, u"f.FechaAnterior"_s), QString::fromLatin1(kVistaHistorialPesajes),
                       kGanancia);
}

// The gains of FilasHistorialPesajes's rows by the view's expression, in
// the order written.
QString ganancias()
{
    return uR"(SELECT %2 FROM (SELECT f.Fila AS Fila, f.Peso AS Peso, f.PesoAnterior AS PesoAnterior,
             f.Ganancia AS Ganancia, %1 AS Dias FROM temp.FilasHistorialPesajes f) x
ORDER BY x.Fila)"_s.arg(DiasEntre(u"f.Fecha"_s, u"f.FechaAnterior"_s), kGanancia);
}

// substr(Fecha, 1, 10) of a text: its first ten characters.
std::string_view diaDe(std::string_view fecha)
{
    size_t fin = 0;
    for (int c = 0; c < 10 && fin < fecha.size(); ++c)
        if (static_cast<unsigned char>(fecha[fin++]) >= 0xc0)
            while (fin < fecha.size() && (static_cast<unsigned char>(fecha[fin]) & 0xc0) == 0x80)
                ++fin;
    return fecha.substr(0, fin);
}

// "Fecha < day" as the template's look-up compares a stored date with a
// day's text: numbers before any text, texts bytewise, blobs after.
bool antesDe(const ValorLeido& fecha, std::string_view dia, const ArenaValores& arena)
{
    switch (fecha.tipo) {
    case kTipoEntero: case kTipoReal: return true;
    case kTipoTexto: return arena.ver(fecha) < dia;
    default: return false;
    }
}

std::string_view textoDe(const db::Statement& st, int i)
{
    const QByteArrayView t = st.utf8(i);
    return t.data() ? std::string_view(t.data(), size_t(t.size())) : std::string_view();
}

// ROUND((peso - anterior) * 1000.0 / dias) of the view for two stored
// numbers and two plain days, the engine's arithmetic on doubles and the
// program's Round of a value clear of a half; none where the view's
// expression must decide (a text, an odd date, a value near a half).
std::optional<double> ganancia(const ValorLeido& peso, const ValorLeido& fecha, const ValorLeido& anterior,
                               const ValorLeido& fechaAnterior, const ArenaValores& arena)
{
    auto numero = [](const ValorLeido& v, double& d) {
        if (v.tipo == kTipoEntero)
            d = double(v.entero);
        else if (v.tipo == kTipoReal)
            d = v.real;
        else
            return false;
        return std::isfinite(d);
    };
    double p = 0, q = 0;
    if (!numero(peso, p) || !numero(anterior, q) || fecha.tipo != kTipoTexto || fechaAnterior.tipo != kTipoTexto)
        return std::nullopt;
    const std::optional<double> dias = DiasEntreTextos(arena.ver(fecha), arena.ver(fechaAnterior));
    if (!dias || !(*dias > 0))
        return std::nullopt;
    return db::roundClearOfHalf((p - q) * 1000.0 / *dias, 0);
}

// One weighing with a weight and a date up to the period's end.
struct Pesada {
    qint32 puesto;
    bool enPeriodo;
    qint64 fila;
    ValorLeido fecha, peso, condicion;
    void mover(qint64 base)
    {
        for (ValorLeido* v : {&fecha, &peso, &condicion})
            ArenaValores::mover(*v, base);
    }
};

// One condition score of the period.
struct Puntaje {
    qint32 puesto;
    qint64 animal, fila;
    ValorLeido fecha, condicion, texto;
    void mover(qint64 base)
    {
        for (ValorLeido* v : {&fecha, &condicion, &texto})
            ArenaValores::mover(*v, base);
    }
};

// Rows laid out by place, `desde[p]` the first of place p, each place's
// rows sorted in the order of (date, entry), which no two share: the order
// one sort over all would give with far fewer moves of the rows.
template <typename Fila>
void ordenarCadaPuesto(std::vector<Fila>& filas, const std::vector<size_t>& desde, const ArenaValores& arena)
{
    for (size_t p = 0; p + 1 < desde.size(); ++p)
        std::sort(filas.begin() + std::ptrdiff_t(desde[p]), filas.begin() + std::ptrdiff_t(desde[p + 1]),
                  [&](const Fila& a, const Fila& b) {
                      if (const int k = arena.comparar(a.fecha, b.fecha); k != 0)
                          return k < 0;
                      return a.fila < b.fila;
                  });
}

// Where each place's rows begin, from the count of each place's rows in
// desde[p + 1].
void acumular(std::vector<size_t>& desde)
{
    for (size_t p = 1; p < desde.size(); ++p)
        desde[p] += desde[p - 1];
}

// Rows in the order of (place, date, entry).
template <typename Fila>
void porPuesto(std::vector<Fila>& filas, size_t puestos, const ArenaValores& arena)
{
    std::vector<size_t> desde(puestos + 1);
    for (const Fila& f : filas)
        ++desde[size_t(f.puesto) + 1];
    acumular(desde);
    std::vector<Fila> puestas(filas.size());
    std::vector<size_t> siguiente(desde.begin(), desde.end() - 1);
    for (const Fila& f : filas)
        puestas[siguiente[size_t(f.puesto)]++] = f;
    ordenarCadaPuesto(puestas, desde, arena);
    filas.swap(puestas);
}

// A row of the listing, its values as read; no value is null. The daily
// gain where it was worked out here (the weighing before is then not
// kept), none where the view's expression gives it.
struct Fila {
    qint64 puesto, animal;
    const ValorLeido *fecha, *peso, *condicion, *pesoAnterior, *fechaAnterior;
    std::optional<double> ganancia;
};

class Periodo;
class Puestos;
struct Anteriores;
template <typename Fila>
struct Leidas;

// The history as read: AnimalesHistorialPesajes filled, the period's
// weighings with the last one before it of each animal weighed in it, and
// the period's scores, each in the order of (place, date, entry).
struct Historia {
    ArenaValores arena;
    std::vector<qint64> animales{0};  // by place; places start at 1
    // By place, when asked for: each animal's name and sex as stored and
    // as the copy's cells, these made when none is a placeholder.
    std::vector<ValorLeido> nombres, sexos, celdasNombre, celdasSexo;
    bool conCeldas = false;
    std::vector<Pesada> pesadas;
    std::vector<Puntaje> puntajes;

    // False when the farm has no period: then no rows. With the copy's cell
    // expressions of the name and the sex (over Nombre and Sexo), the
    // animals are read from Animales in the order the work table numbers
    // them, with their values and cells, and that table is left empty.
    // `entretanto` runs on the connection while the long reads run beside it;
    // `reservar` on a thread of its own while the rows are put in order,
    // given a bound of the rows filas() gives.
    bool cargar(db::Connection& c, const QString& celdaNombre = {}, const QString& celdaSexo = {},
                const std::function<void()>& entretanto = {}, const std::function<void(size_t)>& reservar = {});

private:
    // The steps of cargar: the animals and their places, the weighings'
    // reads, and their order.
    void leerAnimales(db::Connection& c, const QString& celdaNombre);
    void leerSexos(db::Connection& c, const QString& celdaSexo, const Puestos& puestoDe);
    void tomar(const Leidas<Pesada>& l, qint64 base, const Puestos& puestoDe, Anteriores& anteriores);
    void leerCorto(db::Connection& c, const Periodo& periodo, const Puestos& puestoDe, Anteriores& anteriores,
                   Leidas<Puntaje>& leidos);
    void ponerPesadas(const std::vector<Leidas<Pesada>>& tramos, const std::vector<qint64>& bases,
                      const Puestos& puestoDe, Anteriores& anteriores);

public:
    // Each row of the places from `desde` to before `hasta`, in the
    // listing's order: those of a stretch of places follow every row of the
    // places before it.
    template <typename Escribir>
    void filas(Escribir&& escribir, qint32 desde = 0, qint32 hasta = std::numeric_limits<qint32>::max()) const;
    // How many rows filas() gives for those places.
    size_t cuantas(qint32 desde, qint32 hasta) const;
};

// The period's bounds as read, bound as ?1 and ?2; each read, on whichever
// thread, binds copies of its own.
class Periodo {
public:
    explicit Periodo(const db::Statement& fila)
    {
        for (int i = 0; i < 2; ++i)
            m_limites[i] = m_arena.leer(fila, i);
    }

    void ligar(db::Statement& st) const
    {
        for (int i = 0; i < std::min(2, st.parameterCount()); ++i)
            m_arena.ligar(st, i + 1, m_limites[i]);
    }

private:
    ArenaValores m_arena;
    ValorLeido m_limites[2];
};

// Rows as one read gave them, in their own arena and not yet placed: a
// read beside the listing's connection knows no places. `animales` holds
// each row's animal number.
template <typename Fila>
struct Leidas {
    ArenaValores arena;
    std::vector<Fila> filas;
    std::vector<qint64> animales;

    // Each row of an animal with a place, given to `tomar` with its place
    // and its values where this arena's bytes went, after `base` others.
    template <typename PuestoDe, typename Tomar>
    void colocar(qint64 base, const PuestoDe& puestoDe, Tomar&& tomar) const
    {
        for (size_t i = 0; i < filas.size(); ++i) {
            const qint32 p = puestoDe(animales[i]);
            if (p == 0)
                continue;
            Fila x = filas[i];
            x.puesto = p;
            x.mover(base);
            tomar(x);
        }
    }
};

// The weighings of `sql` (columns: animal, entry, date, weight, score of a
// period row, in the period), of an animal's number only.
void leerPesadas(db::Connection& c, const QString& sql, const Periodo& periodo, Leidas<Pesada>& l)
{
    l = {};
    db::Statement st = c.prepare(sql);
    periodo.ligar(st);
    while (st.next()) {
        if (st.cellType(0) != db::CellType::Integer)
            continue;  // no animal's number: the template's join drops it
        Pesada x;
        x.puesto = 0;
        x.enPeriodo = st.int32(5) != 0;
        x.fila = st.int64(1);
        x.fecha = l.arena.leer(st, 2);
        x.peso = l.arena.leer(st, 3);
        if (x.enPeriodo)
            x.condicion = l.arena.leer(st, 4);
        l.filas.push_back(x);
        l.animales.push_back(st.int64(0));
    }
}

// The period's condition scores, of an animal's number only: a short
// period's through the date index, a longer one's in one pass over the
// table (an index walk would look up each row).
void leerPuntajes(db::Connection& c, bool corto, const Periodo& periodo, Leidas<Puntaje>& l)
{
    l = {};
    db::Statement st = c.prepare(
        corto ? u"SELECT IDAnimal, Fecha, Condicion, rowid FROM CondicionCorporal WHERE Fecha >= ?1 AND Fecha < ?2"_s
              : u"SELECT IDAnimal, Fecha, Condicion, rowid FROM CondicionCorporal NOT INDEXED "
                "WHERE Fecha >= ?1 AND Fecha < ?2"_s);
    periodo.ligar(st);
    while (st.next()) {
        if (st.cellType(0) != db::CellType::Integer)
            continue;
        Puntaje x;
        x.puesto = 0;
        x.animal = st.int64(0);
        x.fila = st.int64(3);
        x.fecha = l.arena.leer(st, 1);
        x.condicion = l.arena.leer(st, 2);
        // The date's text, as a number shows: the weighings are placed by it.
        const std::string_view t = textoDe(st, 1);
        x.texto.tipo = kTipoTexto;
        x.texto.desde = l.arena.poner(t.data(), t.size());
        x.texto.largo = quint32(t.size());
        l.filas.push_back(x);
        l.animales.push_back(x.animal);
    }
}

// The animals in the listing's order: by name (the column's collation),
// animals of one name by number.
const QString kAnimalesEnOrden = u"SELECT IDAnimal, %1 FROM Animales ORDER BY Nombre, IDAnimal"_s;

// The period's bounds as the template view reads them (none: no rows).
// Kept as read, so that no statement stays open over the run.
std::optional<Periodo> leerPeriodo(db::Connection& c)
{
    db::Statement st = c.prepare(u"SELECT I, F1 FROM sb_FechasListado"_s);
    if (!st.next())
        return std::nullopt;
    return Periodo(st);
}

// A period of a small part of the weighings (of `ultima` entries) is read
// through the date index, and the weighings before it through each weighed
// animal's latest date; a longer one in one pass over the table, whose rows
// in place order cost far less than an index walk with a look-up each.
bool esCorto(db::Connection& c, const Periodo& periodo, qint64 ultima)
{
    db::Statement cuenta =
        c.prepare(u"SELECT count(*) FROM (SELECT 1 FROM Pesajes WHERE Fecha >= ?1 AND Fecha < ?2 LIMIT ?3)"_s);
    periodo.ligar(cuenta);
    cuenta.bindInt64(3, ultima / 4 + 1);  // counts no further than it needs
    return cuenta.next() && 4 * cuenta.int64(0) < ultima;
}

// A long period's pass over the weighings and its scores' read need no
// place: they run beside the animals' reads, the pass in stretches of
// entries whose rows follow one another as one pass gives them.
void empezarPasada(db::SideReads& lecturas, const Periodo& periodo, qint64 ultima,
                   std::vector<Leidas<Pesada>>& tramos, Leidas<Puntaje>& leidos)
{
    const QString pasada = uR"(
SELECT IDAnimal, rowid, Fecha, Peso, Condicion, Fecha >= ?1 FROM Pesajes NOT INDEXED
WHERE Peso IS NOT NULL AND Fecha IS NOT NULL AND Fecha < ?2)"_s;
    // Entry numbers this small keep the stretches' bounds in range.
    const int partes = lecturas.sideBySide() && ultima > 0 && ultima < (qint64(1) << 40) ? 3 : 1;
    tramos.resize(size_t(partes));
    for (int i = 0; i < partes; ++i) {
        QString sql = pasada;
        if (i > 0)
            sql += u" AND rowid > %1"_s.arg(ultima * i / partes);
        if (i + 1 < partes)
            sql += u" AND rowid <= %1"_s.arg(ultima * (i + 1) / partes);
        lecturas.start([sql, p = periodo, &l = tramos[size_t(i)]](db::Connection& h) { leerPesadas(h, sql, p, l); });
    }
    lecturas.start([p = periodo, &leidos](db::Connection& h) { leerPuntajes(h, false, p, leidos); });
}

// Each listed animal's place by its number, 0 for a number the listing has
// no animal of. Animal numbers are small: a place per number spares a hash
// look-up for each of a long history's rows.
class Puestos {
public:
    explicit Puestos(const std::vector<qint64>& animales)
    {
        qint64 mayor = -1;
        for (size_t p = 1; p < animales.size() && m_denso; ++p) {
            m_denso = animales[p] >= 0 && animales[p] < (qint64(1) << 24);
            mayor = std::max(mayor, animales[p]);
        }
        if (m_denso) {
            m_porNumero.assign(size_t(mayor + 1), 0);
            for (size_t p = 1; p < animales.size(); ++p)
                m_porNumero[size_t(animales[p])] = qint32(p);
        } else {
            for (size_t p = 1; p < animales.size(); ++p)
                m_hash.insert(animales[p], qint32(p));
        }
    }
    qint32 operator()(qint64 id) const
    {
        if (m_denso)
            return id >= 0 && id < qint64(m_porNumero.size()) ? m_porNumero[size_t(id)] : 0;
        const auto p = m_hash.constFind(id);
        return p == m_hash.cend() ? 0 : *p;
    }

private:
    bool m_denso = true;
    std::vector<qint32> m_porNumero;
    QHash<qint64, qint32> m_hash;
};

// For each animal weighed in the period, the last weighing before it:
// every weighing before the period is before any period day, so of those
// only each animal's last one can be the weighing before another.
struct Anteriores {
    explicit Anteriores(size_t animales) : ultima(animales), hay(animales), conPeriodo(animales) {}

    // A weighing before the period, placed, kept when its animal's latest.
    void antes(const Pesada& x, const ArenaValores& arena)
    {
        const size_t p = size_t(x.puesto);
        if (!hay[p] || despues(x, ultima[p], arena)) {
            hay[p] = 1;
            ultima[p] = x;
        }
    }
    static bool despues(const Pesada& a, const Pesada& b, const ArenaValores& arena)
    {
        const int k = arena.comparar(a.fecha, b.fecha);
        return k != 0 ? k > 0 : a.fila > b.fila;
    }
    bool usada(size_t p) const { return conPeriodo[p] && hay[p]; }

    std::vector<Pesada> ultima;
    std::vector<char> hay, conPeriodo;
};

void Historia::leerAnimales(db::Connection& c, const QString& celdaNombre)
{
    if (celdaNombre.isEmpty()) {
        c.execute(u"INSERT INTO temp.AnimalesHistorialPesajes (IDAnimal, Nombre, Sexo) "_s +
                  kAnimalesEnOrden.arg(u"Nombre, Sexo"_s));
        db::Statement st = c.prepare(u"SELECT IDAnimal FROM temp.AnimalesHistorialPesajes ORDER BY Puesto"_s);
        while (st.next())
            animales.push_back(st.int64(0));
        return;
    }
    // The cells of every animal, made in this one read: a step of their own
    // for each animal listed would cost more. The names' index gives them in
    // order without a look-up of each animal's row; the sexes come after, in
    // one pass over the table.
    PrepararCopia(c);
    db::Statement st = c.prepare(kAnimalesEnOrden.arg(u"Nombre, "_s + celdaNombre));
    nombres.resize(1);
    celdasNombre.resize(1);
    conCeldas = true;
    while (st.next()) {
        animales.push_back(st.int64(0));
        nombres.push_back(arena.leer(st, 1));
        celdasNombre.push_back(arena.leer(st, 2));
        conCeldas = conCeldas && celdasNombre.back().tipo == kTipoTexto;
    }
}

void Historia::leerSexos(db::Connection& c, const QString& celdaSexo, const Puestos& puestoDe)
{
    // The term of the covering index on the flock's listing columns (it
    // drops no row: IDAnimal is the key): the sexes come from it, not from
    // the animals' long rows.
    db::Statement st =
        c.prepare(u"SELECT IDAnimal, Sexo, %1 FROM Animales WHERE typeof(IDAnimal) = 'integer'"_s.arg(celdaSexo));
    sexos.resize(animales.size());
    celdasSexo.resize(animales.size());
    while (st.next()) {
        const qint32 p = puestoDe(st.int64(0));
        sexos[size_t(p)] = arena.leer(st, 1);
        celdasSexo[size_t(p)] = arena.leer(st, 2);
        conCeldas = conCeldas && celdasSexo[size_t(p)].tipo == kTipoTexto;
    }
    conCeldas = conCeldas && !CopiaConMarcas();
}

void Historia::tomar(const Leidas<Pesada>& l, qint64 base, const Puestos& puestoDe, Anteriores& anteriores)
{
    l.colocar(base, puestoDe, [&](const Pesada& x) {
        if (x.enPeriodo) {
            anteriores.conPeriodo[size_t(x.puesto)] = 1;
            pesadas.push_back(x);
        } else {
            anteriores.antes(x, arena);
        }
    });
}

void Historia::leerCorto(db::Connection& c, const Periodo& periodo, const Puestos& puestoDe, Anteriores& anteriores,
                         Leidas<Puntaje>& leidos)
{
    Leidas<Pesada> l;
    leerPesadas(c, uR"(
SELECT IDAnimal, rowid, Fecha, Peso, Condicion, 1 FROM Pesajes
WHERE Fecha >= ?1 AND Fecha < ?2 AND Peso IS NOT NULL)"_s, periodo, l);
    tomar(l, arena.anexar(std::move(l.arena)), puestoDe, anteriores);
    QList<qint64> pesados;
    for (size_t p = 1; p < animales.size(); ++p)
        if (anteriores.conPeriodo[p])
            pesados << animales[p];
    const QString claves = db::fillKeyTable(c, u"AnimalesHistorialPesajesPeriodo"_s, pesados);
    // Every weighing of an animal's latest date before the period: the entry
    // order settles a tie below.
    leerPesadas(c, uR"(
SELECT w.IDAnimal, w.rowid, w.Fecha, w.Peso, NULL, 0 FROM %1 k CROSS JOIN Pesajes w
WHERE w.IDAnimal = k.id AND w.Peso IS NOT NULL
  AND w.Fecha = (SELECT max(v.Fecha) FROM Pesajes v WHERE v.IDAnimal = k.id AND v.Fecha < ?1 AND v.Peso IS NOT NULL))"_s
                    .arg(claves), periodo, l);
    tomar(l, arena.anexar(std::move(l.arena)), puestoDe, anteriores);
    db::dropKeyTable(c, u"AnimalesHistorialPesajesPeriodo"_s);
    leerPuntajes(c, true, periodo, leidos);
}

void Historia::ponerPesadas(const std::vector<Leidas<Pesada>>& tramos, const std::vector<qint64>& bases,
                            const Puestos& puestoDe, Anteriores& anteriores)
{
    // The pass's rows of the period counted by place first, then laid
    // straight where they go: a long history's rows are not gathered to be
    // moved again.
    std::vector<size_t> desde(animales.size() + 1);
    for (const Pesada& x : pesadas)
        ++desde[size_t(x.puesto) + 1];
    for (size_t i = 0; i < tramos.size(); ++i) {
        const Leidas<Pesada>& t = tramos[i];
        for (size_t j = 0; j < t.filas.size(); ++j) {
            const qint32 p = puestoDe(t.animales[j]);
            if (p == 0)
                continue;
            if (t.filas[j].enPeriodo) {
                anteriores.conPeriodo[size_t(p)] = 1;
                ++desde[size_t(p) + 1];
                continue;
            }
            Pesada x = t.filas[j];
            x.puesto = p;
            x.mover(bases[i]);
            anteriores.antes(x, arena);
        }
    }
    for (size_t p = 1; p < animales.size(); ++p)
        desde[p + 1] += anteriores.usada(p);
    acumular(desde);
    std::vector<Pesada> puestas(desde.back());
    std::vector<size_t> siguiente(desde.begin(), desde.end() - 1);
    for (const Pesada& x : pesadas)
        puestas[siguiente[size_t(x.puesto)]++] = x;
    for (size_t i = 0; i < tramos.size(); ++i) {
        const Leidas<Pesada>& t = tramos[i];
        for (size_t j = 0; j < t.filas.size(); ++j) {
            const qint32 p = t.filas[j].enPeriodo ? puestoDe(t.animales[j]) : 0;
            if (p == 0)
                continue;
            Pesada& x = puestas[siguiente[size_t(p)]++];
            x = t.filas[j];
            x.puesto = p;
            x.mover(bases[i]);
        }
    }
    for (size_t p = 1; p < animales.size(); ++p)
        if (anteriores.usada(p))
            puestas[siguiente[p]++] = anteriores.ultima[p];
    ordenarCadaPuesto(puestas, desde, arena);
    pesadas.swap(puestas);
}

bool Historia::cargar(db::Connection& c, const QString& celdaNombre, const QString& celdaSexo,
                      const std::function<void()>& entretanto, const std::function<void(size_t)>& reservar)
{
    c.execute(u"DELETE FROM temp.FilasHistorialPesajes"_s);
    c.execute(u"DELETE FROM temp.AnimalesHistorialPesajes"_s);
    const std::optional<Periodo> periodo = leerPeriodo(c);
    if (!periodo)
        return false;
    const qint64 ultima = c.scalar(u"SELECT IFNULL(max(rowid), 0) FROM Pesajes"_s).toLongLong();
    const bool corto = esCorto(c, *periodo, ultima);

    // A short period's reads cost less than a handle's open and its cold
    // cache: they stay on the connection.
    std::vector<Leidas<Pesada>> tramos;
    Leidas<Puntaje> leidos;
    db::SideReads lecturas(c);  // after what its reads fill: joined before that goes
    if (!corto)
        empezarPasada(lecturas, *periodo, ultima, tramos, leidos);
    leerAnimales(c, celdaNombre);
    const Puestos puestoDe(animales);
    if (!celdaNombre.isEmpty())
        leerSexos(c, celdaSexo, puestoDe);
    if (entretanto)
        entretanto();
    lecturas.wait();

    // The weighings of the period and, for each animal weighed in it, the
    // last one before it.
    Anteriores anteriores(animales.size());
    if (corto)
        leerCorto(c, *periodo, puestoDe, anteriores, leidos);
    // Every arena's bytes after the animals' first: from here on the arena
    // is only read, and the weighings and the scores are put in order side
    // by side.
    std::vector<qint64> bases;
    for (auto& t : tramos)
        bases.push_back(arena.anexar(std::move(t.arena)));
    const qint64 basePuntajes = arena.anexar(std::move(leidos.arena));
    const size_t yaLeidas = pesadas.size() + leidos.filas.size();
    LotesEnOrden(
        reservar ? 3 : 2, 3,
        [&](size_t lote) {
            if (lote == 2) {
                size_t filas = yaLeidas;
                for (const auto& t : tramos)
                    for (const Pesada& x : t.filas)
                        filas += x.enPeriodo;
                reservar(filas);
            } else if (lote == 0) {
                ponerPesadas(tramos, bases, puestoDe, anteriores);
            } else {
                // The period's condition scores, in the order of (place,
                // date, entry).
                leidos.colocar(basePuntajes, puestoDe, [&](const Puntaje& x) { puntajes.push_back(x); });
                porPuesto(puntajes, animales.size(), arena);
            }
            return true;
        },
        [](bool) {});
    return true;
}

// Where the rows of the places from `desde` to before `hasta` lie among rows
// in place order.
template <typename Fila>
std::pair<size_t, size_t> dePuestos(const std::vector<Fila>& filas, qint32 desde, qint32 hasta)
{
    const auto antes = [](const Fila& f, qint32 p) { return f.puesto < p; };
    const auto a = std::lower_bound(filas.begin(), filas.end(), desde, antes);
    const auto b = std::lower_bound(a, filas.end(), hasta, antes);
    return {size_t(a - filas.begin()), size_t(b - filas.begin())};
}

size_t Historia::cuantas(qint32 desde, qint32 hasta) const
{
    const auto [w, wFin] = dePuestos(pesadas, desde, hasta);
    const auto [s, sFin] = dePuestos(puntajes, desde, hasta);
    size_t n = sFin - s;
    for (size_t k = w; k < wFin; ++k)
        n += pesadas[k].enPeriodo;
    return n;
}

template <typename Escribir>
void Historia::filas(Escribir&& escribir, qint32 desde, qint32 hasta) const
{
    const auto [primeraPesada, finPesadas] = dePuestos(pesadas, desde, hasta);
    const auto [primerPuntaje, finPuntajes] = dePuestos(puntajes, desde, hasta);
    // A condition score goes before the first weighing of a later animal or
    // date; on the same date the weighing goes first.
    size_t siguiente = primerPuntaje;
    auto condicionesHasta = [&](const Pesada* antes) {
        for (; siguiente < finPuntajes; ++siguiente) {
            const Puntaje& x = puntajes[siguiente];
            if (antes && (x.puesto > antes->puesto ||
                          (x.puesto == antes->puesto && arena.ver(x.texto) >= arena.ver(antes->fecha))))
                return;
            escribir(Fila{x.puesto, x.animal, &x.fecha, nullptr, &x.condicion, nullptr, nullptr, std::nullopt});
        }
    };

    size_t primera = primeraPesada;  // the current animal's first weighing
    for (size_t k = primeraPesada; k < finPesadas; ++k) {
        const Pesada& w = pesadas[k];
        if (w.puesto != pesadas[primera].puesto)
            primera = k;
        if (!w.enPeriodo)
            continue;
        condicionesHasta(&w);
        // The weighing before: the last one whose date is before this
        // one's day (a period's date is a text).
        const std::string_view dia = diaDe(arena.ver(w.fecha));
        const Pesada* anterior = nullptr;
        for (size_t i = k; i-- > primera;)
            if (antesDe(pesadas[i].fecha, dia, arena)) {
                anterior = &pesadas[i];
                break;
            }
        // A gain worked out here needs no weighing before in the row.
        const std::optional<double> g =
            anterior ? ganancia(w.peso, w.fecha, anterior->peso, anterior->fecha, arena) : std::nullopt;
        const bool conAnterior = anterior && !g;
        escribir(Fila{w.puesto, animales[size_t(w.puesto)], &w.fecha, &w.peso, &w.condicion,
                      conAnterior ? &anterior->peso : nullptr, conAnterior ? &anterior->fecha : nullptr, g});
    }
    condicionesHasta(nullptr);
}

// Rows into FilasHistorialPesajes, a row a step. Fila numbers them in the
// order written.
class Escritor {
public:
    Escritor(db::Connection& c, const ArenaValores& arena)
        : arena_(arena),
          insertar_(c.prepare(u"INSERT INTO temp.FilasHistorialPesajes (Puesto, Animal, Fecha, Peso, Condicion, "
                              "PesoAnterior, FechaAnterior, Ganancia) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s))
    {
    }
    void escribir(const Fila& f)
    {
        db::Statement& ins = insertar_;
        auto valor = [&](int i, const ValorLeido* v) {
            if (v)
                arena_.prestar(ins, i, *v);
            else
                ins.bindNull(i);
        };
        ins.bindInt64(1, f.puesto);
        ins.bindInt64(2, f.animal);
        valor(3, f.fecha);
        valor(4, f.peso);
        valor(5, f.condicion);
        valor(6, f.pesoAnterior);
        valor(7, f.fechaAnterior);
        if (f.ganancia)
            ins.bindReal(8, *f.ganancia);
        else
            ins.bindNull(8);
        ins.run();
        // The arena's bytes lent must not stay pointed at.
        ins.reset();
    }

private:
    const ArenaValores& arena_;
    db::Statement insertar_;
};

// The temporary tables and the view over the values as stored.
void crear(db::Connection& c)
{
    c.execute(kAnimales);
    c.execute(kFilas);
    RegistrarDiasEntre(c);
    c.execute(vista());
    TerminarLecturas(c, u"AnimalesHistorialPesajes"_s);
    TerminarLecturas(c, u"FilasHistorialPesajes"_s);
}

}  // namespace

void PrepararHistorialPesajes(const std::shared_ptr<db::Connection>& conexion)
{
    db::Connection& c = *conexion;
    crear(c);
    db::Transaction t(conexion, db::Durability::WorkTables);  // temporary tables alone
    Historia h;
    if (h.cargar(c)) {
        Escritor escritor(c, h.arena);
        h.filas([&](const Fila& f) { escritor.escribir(f); });
    }
    t.commit();
}

namespace {

const QString kTablaMemoria = u"FilasHistorialPesajesMemoria"_s;
const QString kVistaMemoria = u"vw_ListHistorialPesajesMemoria"_s;
// Animal, Nombre, Sexo, Fecha, Peso, Condicion, GDP.
constexpr int kColumnasListado = 7;

// The values as read are those the work table gives back only where the
// farm's columns convert a value as its columns do (a date that reads as a
// number becomes one, a whole score a real): then writing them there
// changes nothing.
bool comoLaTablaDeTrabajo(db::Connection& c)
{
    // Each column read and the affinities that convert as its work table's
    // column does (INTEGER's is NUMERIC's but in a CAST).
    const struct {
        const char* columnas;
        const char* tabla;
        const char* afinidades[2];
    } lecturas[] = {
        {"Fecha, Condicion", "Pesajes", {"ni", "r"}},
        {"Fecha, Condicion", "CondicionCorporal", {"ni", "r"}},
        {"Nombre, Sexo", "Animales", {"t", "ni"}},
    };
    for (const auto& l : lecturas) {
        db::Statement st = c.prepare(u"SELECT %1 FROM %2 LIMIT 0"_s.arg(QLatin1StringView(l.columnas), QLatin1StringView(l.tabla)));
        for (int i = 0; i < 2; ++i)
            if (!std::strchr(l.afinidades[i], AfinidadDeclarada(st.declaredType(i))))
                return false;
    }
    return true;
}

// A value as the rows' store keeps it, its bytes where plano() put them.
Valor comoValor(const ArenaValores& arena, const ValorLeido& v)
{
    Valor x;
    x.tipo = static_cast<signed char>(v.tipo);
    switch (v.tipo) {
    case kTipoEntero: x.entero = v.entero; break;
    case kTipoReal: x.real = v.real; break;
    case kTipoTexto:
    case kTipoBlob:
        x.entero = arena.enPlano(v);
        x.largo = int(v.largo);
        x.conCero = v.conCero;
        break;
    default: break;
    }
    return x;
}

// Cells of one column made once per group of rows (`ejemplo` a row of each
// group) with the copy's own cell expression, in the groups' order; none
// when a cell is a placeholder, which the copy must count, or one the copy
// would not take as it stands.
std::optional<std::vector<Valor>> celdasDeGrupos(db::Connection& c, FilasEnMemoria& f, int columna,
                                                 const std::vector<size_t>& ejemplo)
{
    PrepararCopia(c);
    Celdas celdas(c, f, columna);
    std::vector<Valor> hechas;
    hechas.reserve(ejemplo.size());
    for (const size_t fila : ejemplo) {
        hechas.push_back(celdas.hacer(f, f.en(fila, columna)));
        if (!celdaTal(f, hechas.back()))
            return std::nullopt;
    }
    if (CopiaConMarcas())
        return std::nullopt;
    return hechas;
}

// The columns' cells made once per value where values repeat: a cell made
// alone costs a statement's step, several of the copy's, so a column of
// many distinct values is left to the copy.
void hacerCeldas(db::Connection& c, FilasEnMemoria& f)
{
    std::vector<int> columnas;
    for (int columna = 1; columna < kColumnasListado; ++columna)
        if (!f.hechas.contains(f.nombres.at(columna)))
            columnas.push_back(columna);
    // Each column grouped on a thread of its own, before any cell is made
    // (making one adds to the rows' store): a pass over a long history's
    // rows each.
    std::vector<Grupos> grupos(columnas.size());
    LotesEnOrden(
        columnas.size(), columnas.size(),
        [&](size_t i) {
            grupos[i] = agrupar(f, columnas[i]);
            return true;
        },
        [](bool) {});
    const size_t tope = f.filas() / 8 + 64;
    std::vector<std::pair<size_t, std::vector<Valor>>> hechas;  // by column of `columnas`, its groups' cells
    for (size_t i = 0; i < columnas.size(); ++i)
        if (grupos[i].ejemplo.size() <= tope)
            if (std::optional<std::vector<Valor>> h = celdasDeGrupos(c, f, columnas[i], grupos[i].ejemplo))
                hechas.emplace_back(i, std::move(*h));
    // The rows given their cells on threads, a stretch of rows each and
    // every column in one pass: a long history's rows are more than the
    // caches hold.
    constexpr size_t kTramos = 4;
    const size_t filas = f.filas();
    LotesEnOrden(
        kTramos, kTramos,
        [&](size_t t) {
            for (size_t fila = filas * t / kTramos; fila < filas * (t + 1) / kTramos; ++fila)
                for (const auto& [i, celdas] : hechas)
                    f.en(fila, columnas[i]) = celdas[size_t(grupos[i].deFila[fila])];
            return true;
        },
        [](bool) {});
    for (const auto& h : hechas)
        f.hechas << f.nombres.at(columnas[h.first]);
}

// The rows of the listing in memory, in its order, with the values the
// copy read through the work table and its view.
void llenar(const std::shared_ptr<db::Connection>& conexion, FilasEnMemoria& f)
{
    db::Connection& c = *conexion;
    crear(c);
    DeclararComoVista(c, QString::fromLatin1(kVistaHistorialPesajes), f);
    db::Transaction t(conexion, db::Durability::WorkTables);  // temporary tables alone
    Historia h;
    // The listing's tables made again while the connection waits on the long
    // reads: cold, freeing the last listing's rows reads every page of them.
    if (!h.cargar(c, CeldaDeFuente(f.nombres.at(1), f.tipos.at(1), u"Nombre"_s),
                  CeldaDeFuente(f.nombres.at(2), f.tipos.at(2), u"Sexo"_s),
                  [&] { RehacerTablasListado(c, f.nombres, f.tipos); },
                  // A long history's rows take tens of megabytes: their room
                  // is made, and first touched, beside the sort rather than
                  // page by page as the rows are filled.
                  [&](size_t filas) { f.celdas.resize(filas * size_t(kColumnasListado)); })) {
        t.commit();
        return;
    }
    f.bytes = h.arena.plano();
    // The rows filled on threads, a stretch of places each: a stretch's rows
    // follow those of the stretches before it, so each knows where its own
    // go once every stretch's are counted.
    constexpr size_t kTramos = 4;
    std::vector<qint32> cortes{0};
    for (size_t i = 1; i < kTramos; ++i)
        cortes.push_back(h.pesadas.empty() ? 0 : h.pesadas[h.pesadas.size() * i / kTramos].puesto);
    cortes.push_back(std::numeric_limits<qint32>::max());
    std::vector<size_t> desde{0};
    LotesEnOrden(
        kTramos, kTramos, [&](size_t i) { return h.cuantas(cortes[i], cortes[i + 1]); },
        [&](size_t filas) { desde.push_back(desde.back() + filas); });
    f.celdas.resize(desde.back() * size_t(kColumnasListado));
    // The rows whose gain the view's expression gives: they go through the
    // work table, in the rows' order, so that the engine works it out as
    // before.
    std::vector<size_t> porVista;
    {
        Escritor escritor(c, h.arena);
        LotesEnOrden(
            kTramos, kTramos,
            [&](size_t i) {
                std::vector<std::pair<size_t, Fila>> deVista;
                size_t fila = desde[i];
                h.filas(
                    [&](const Fila& x) {
                        Valor animal, gdp;
                        animal.tipo = kTipoEntero;
                        animal.entero = x.animal;
                        if (x.ganancia) {
                            gdp.tipo = kTipoReal;
                            gdp.real = *x.ganancia;
                        } else if (x.pesoAnterior) {
                            deVista.emplace_back(fila, x);
                        }
                        Valor* v = &f.en(fila++, 0);
                        const size_t p = size_t(x.puesto);
                        v[0] = animal;
                        v[1] = comoValor(h.arena, h.conCeldas ? h.celdasNombre[p] : h.nombres[p]);
                        v[2] = comoValor(h.arena, h.conCeldas ? h.celdasSexo[p] : h.sexos[p]);
                        v[3] = comoValor(h.arena, *x.fecha);
                        v[4] = x.peso ? comoValor(h.arena, *x.peso) : Valor();
                        v[5] = ComoReal(comoValor(h.arena, *x.condicion));
                        v[6] = gdp;
                    },
                    cortes[i], cortes[i + 1]);
                return deVista;
            },
            [&](const std::vector<std::pair<size_t, Fila>>& deVista) {
                for (const auto& [fila, x] : deVista) {
                    porVista.push_back(fila);
                    escritor.escribir(x);
                }
            });
    }
    if (!porVista.empty()) {
        db::Statement st = c.prepare(ganancias());
        const db::Error distintas(0, u"Las ganancias del historial de pesajes no se pudieron leer."_s);
        size_t k = 0;
        while (st.next()) {
            if (k == porVista.size())
                throw distintas;
            f.en(porVista[k++], kColumnasListado - 1) = guardar(f, st, 0);
        }
        if (k != porVista.size())
            throw distintas;
    }
    if (h.conCeldas)
        f.hechas << f.nombres.at(1) << f.nombres.at(2);
    hacerCeldas(c, f);
    f.orden.resize(f.filas());
    std::iota(f.orden.begin(), f.orden.end(), 0);
    t.commit();
}

}  // namespace

bool CopiarHistorialPesajes(const std::shared_ptr<db::Connection>& c, const EmpezarConCopia& empezar)
{
    if (!UsarRapida(ConForma::HistorialPesajes, comoLaTablaDeTrabajo(*c))) {
        PrepararHistorialPesajes(c);
        return GeneraTabla(c, QString::fromLatin1(kVistaHistorialPesajes));
    }
    FilasEnMemoria f(kColumnasListado);
    if (!CopiarFilasEnMemoria(c, f, kTablaMemoria, kVistaMemoria, [&] { llenar(c, f); }, empezar))
        return false;
    // Every row is of an animal read from Animales by its number; the
    // engine's pass, when the copy left it placeholders, writes more.
    if (!CopiaConMarcas())
        CopiaDeAnimalesDeLaFinca(*c);
    return true;
}

}  // namespace basListados::reproduccion
