#include "listings/reproduction/HistorialPesajes.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/KeyTable.h"
#include "core/db/MultiRowInsert.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"
#include "listings/TablasListado.h"

#include <QHash>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

namespace basListados {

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

// Each animal's name and sex as the copy's cells, declared as
// AnimalesHistorialPesajes's, so the view's columns keep their types: a long
// history lists each animal many times.
const QString kCeldas =
    u"CREATE TEMP TABLE IF NOT EXISTS CeldasHistorialPesajes (Puesto INTEGER PRIMARY KEY, "
    "Nombre TEXT COLLATE NOCASE_ES, Sexo BOOLEAN)"_s;

// The view over the values as stored (`celdas` false) or over the animals'
// cells made once (CeldasHistorialPesajes).
QString vista(bool celdas)
{
    return uR"(
CREATE TEMP VIEW IF NOT EXISTS %2 AS
SELECT x.Animal AS Animal, x.Nombre AS Nombre, x.Sexo AS Sexo, x.Fecha AS Fecha, x.Peso AS Peso,
       x.Condicion AS Condicion,
       CASE WHEN x.Ganancia IS NOT NULL THEN x.Ganancia
            WHEN x.Peso IS NOT NULL AND x.PesoAnterior IS NOT NULL AND x.Dias > 0
            THEN ROUND((x.Peso - x.PesoAnterior) * 1000.0 / x.Dias) END AS GDP
FROM (SELECT f.Fila AS Fila, f.Animal AS Animal, r.Nombre AS Nombre, r.Sexo AS Sexo, f.Fecha AS Fecha, f.Peso AS Peso,
             f.Condicion AS Condicion, f.PesoAnterior AS PesoAnterior, f.Ganancia AS Ganancia,
             %1 AS Dias
      FROM temp.FilasHistorialPesajes f JOIN temp.%3 r ON r.Puesto = f.Puesto) x
ORDER BY x.Fila)"_s.arg(DiasEntre(u"f.Fecha"_s, u"f.FechaAnterior"_s),
                       celdas ? QString::fromLatin1(kVistaHistorialPesajesCeldas)
                              : QString::fromLatin1(kVistaHistorialPesajes),
                       celdas ? u"CeldasHistorialPesajes"_s : u"AnimalesHistorialPesajes"_s);
}

// A value as the engine stored it; a text's or blob's bytes lie in the
// arena (one buffer for every weighing read, no allocation per value).
struct Valor {
    int tipo = SQLITE_NULL;
    quint32 desde = 0, largo = 0;
    union {
        qint64 entero = 0;
        double real;
    };
};

struct Arena {
    std::string bytes;
    std::string_view ver(const Valor& v) const { return std::string_view(bytes).substr(v.desde, v.largo); }
};

Valor leer(sqlite3_stmt* st, int i, Arena& arena)
{
    Valor v;
    v.tipo = sqlite3_column_type(st, i);
    switch (v.tipo) {
    case SQLITE_INTEGER: v.entero = sqlite3_column_int64(st, i); break;
    case SQLITE_FLOAT: v.real = sqlite3_column_double(st, i); break;
    case SQLITE_NULL: break;
    default: {
        const void* p = sqlite3_column_blob(st, i);
        v.largo = quint32(sqlite3_column_bytes(st, i));
        v.desde = quint32(arena.bytes.size());
        arena.bytes.append(p ? static_cast<const char*>(p) : "", v.largo);
    }
    }
    return v;
}

void ligar(sqlite3_stmt* st, int i, const Valor& v, const Arena& arena)
{
    const std::string_view b = arena.ver(v);
    switch (v.tipo) {
    case SQLITE_INTEGER: sqlite3_bind_int64(st, i, v.entero); break;
    case SQLITE_FLOAT: sqlite3_bind_double(st, i, v.real); break;
    case SQLITE_TEXT: sqlite3_bind_text(st, i, b.data(), int(b.size()), SQLITE_STATIC); break;
    case SQLITE_BLOB: sqlite3_bind_blob(st, i, b.data(), int(b.size()), SQLITE_STATIC); break;
    default: sqlite3_bind_null(st, i); break;
    }
}

// Two stored dates in SQLite's order: numbers by value before texts, texts
// and then blobs bytewise (no null is read).
int comparar(const Valor& a, const Valor& b, const Arena& arena)
{
    auto clase = [](int tipo) { return tipo == SQLITE_INTEGER || tipo == SQLITE_FLOAT ? 1 : tipo == SQLITE_TEXT ? 2 : 3; };
    if (clase(a.tipo) != clase(b.tipo))
        return clase(a.tipo) - clase(b.tipo);
    if (clase(a.tipo) == 1) {
        if (a.tipo == SQLITE_INTEGER && b.tipo == SQLITE_INTEGER)
            return a.entero < b.entero ? -1 : a.entero > b.entero;
        const double x = a.tipo == SQLITE_INTEGER ? double(a.entero) : a.real;
        const double y = b.tipo == SQLITE_INTEGER ? double(b.entero) : b.real;
        return x < y ? -1 : x > y;
    }
    return arena.ver(a).compare(arena.ver(b));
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
bool antesDe(const Valor& fecha, std::string_view dia, const Arena& arena)
{
    switch (fecha.tipo) {
    case SQLITE_INTEGER: case SQLITE_FLOAT: return true;
    case SQLITE_TEXT: return arena.ver(fecha) < dia;
    default: return false;
    }
}

std::string_view textoDe(sqlite3_stmt* st, int i)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return t ? std::string_view(t, size_t(sqlite3_column_bytes(st, i))) : std::string_view();
}

// ROUND((peso - anterior) * 1000.0 / dias) of the view for two stored
// numbers and two plain days, the engine's arithmetic on doubles and the
// program's Round of a value clear of a half; none where the view's
// expression must decide (a text, an odd date, a value near a half).
std::optional<double> ganancia(const Valor& peso, const Valor& fecha, const Valor& anterior,
                               const Valor& fechaAnterior, const Arena& arena)
{
    auto numero = [](const Valor& v, double& d) {
        if (v.tipo == SQLITE_INTEGER)
            d = double(v.entero);
        else if (v.tipo == SQLITE_FLOAT)
            d = v.real;
        else
            return false;
        return std::isfinite(d);
    };
    double p = 0, q = 0;
    if (!numero(peso, p) || !numero(anterior, q) || fecha.tipo != SQLITE_TEXT || fechaAnterior.tipo != SQLITE_TEXT)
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
    Valor fecha, peso, condicion;
};

// One condition score of the period.
struct Puntaje {
    qint32 puesto;
    qint64 animal, fila;
    Valor fecha, condicion, texto;
};

// Rows in the order of (place, date, entry), which no two share: placed by
// animal first, then each animal's few sorted, the order one sort over all
// would give with far fewer moves of the rows.
template <typename Fila>
void porPuesto(std::vector<Fila>& filas, size_t puestos, const Arena& arena)
{
    std::vector<size_t> desde(puestos + 1);
    for (const Fila& f : filas)
        ++desde[size_t(f.puesto) + 1];
    for (size_t p = 1; p <= puestos; ++p)
        desde[p] += desde[p - 1];
    std::vector<Fila> puestas(filas.size());
    std::vector<size_t> siguiente(desde.begin(), desde.end() - 1);
    for (const Fila& f : filas)
        puestas[siguiente[size_t(f.puesto)]++] = f;
    for (size_t p = 0; p < puestos; ++p)
        std::sort(puestas.begin() + std::ptrdiff_t(desde[p]), puestas.begin() + std::ptrdiff_t(desde[p + 1]),
                  [&](const Fila& a, const Fila& b) {
                      if (const int k = comparar(a.fecha, b.fecha, arena); k != 0)
                          return k < 0;
                      return a.fila < b.fila;
                  });
    filas.swap(puestas);
}

}  // namespace

bool PrepararHistorialPesajes(const std::shared_ptr<db::Connection>& conexion)
{
    db::Connection& c = *conexion;
    c.execute(kAnimales);
    c.execute(kFilas);
    RegistrarDiasEntre(c);
    c.execute(vista(false));
    TerminarLecturas(c, u"AnimalesHistorialPesajes"_s);
    TerminarLecturas(c, u"FilasHistorialPesajes"_s);
    db::Transaction t(conexion);
    c.execute(u"DELETE FROM temp.FilasHistorialPesajes"_s);
    c.execute(u"DELETE FROM temp.AnimalesHistorialPesajes"_s);
    c.execute(u"INSERT INTO temp.AnimalesHistorialPesajes (IDAnimal, Nombre, Sexo) "
              "SELECT IDAnimal, Nombre, Sexo FROM Animales ORDER BY Nombre, IDAnimal"_s);

    // The period's bounds as the template view reads them (none: no rows).
    // Kept as read, so that no statement stays open over the run.
    std::unique_ptr<sqlite3_value, void (*)(sqlite3_value*)> limites[2] = {{nullptr, sqlite3_value_free},
                                                                          {nullptr, sqlite3_value_free}};
    {
        db::Statement periodo = c.prepare(u"SELECT I, F1 FROM sb_FechasListado"_s);
        if (!periodo.next()) {
            t.commit();
            return false;
        }
        for (int i = 0; i < 2; ++i) {
            limites[i].reset(sqlite3_value_dup(sqlite3_column_value(periodo.raw(), i)));
            if (!limites[i])
                throw std::bad_alloc();
        }
    }
    std::vector<qint64> animales(1);  // by place; places start at 1
    QHash<qint64, qint32> puestos;
    // Animal numbers are small: a place per number spares a hash look-up
    // for each of a long history's rows; 0 where a number has no animal.
    std::vector<qint32> porNumero;
    {
        db::Statement st = c.prepare(u"SELECT IDAnimal FROM temp.AnimalesHistorialPesajes ORDER BY Puesto"_s);
        while (st.next())
            animales.push_back(sqlite3_column_int64(st.raw(), 0));
    }
    {
        qint64 mayor = -1;
        bool pequenos = true;
        for (size_t p = 1; p < animales.size() && pequenos; ++p) {
            pequenos = animales[p] >= 0 && animales[p] < (qint64(1) << 24);
            mayor = std::max(mayor, animales[p]);
        }
        if (pequenos) {
            porNumero.assign(size_t(mayor + 1), 0);
            for (size_t p = 1; p < animales.size(); ++p)
                porNumero[size_t(animales[p])] = qint32(p);
        } else {
            for (size_t p = 1; p < animales.size(); ++p)
                puestos.insert(animales[p], qint32(p));
        }
    }
    // The animal's place, 0 for a number the listing has no animal of.
    auto puestoDe = [&](qint64 id) -> qint32 {
        if (!porNumero.empty() || animales.size() == 1)
            return id >= 0 && id < qint64(porNumero.size()) ? porNumero[size_t(id)] : 0;
        const auto p = puestos.constFind(id);
        return p == puestos.cend() ? 0 : *p;
    };

    // The weighings of the period and, for each animal weighed in it, the
    // last one before it: every weighing before the period is before any
    // period day, so of those only each animal's last one can be the
    // weighing before another.
    Arena arena;
    std::vector<Pesada> pesadas;
    std::vector<Pesada> ultimaAntes(animales.size());
    std::vector<char> conAntes(animales.size()), conPeriodo(animales.size());
    auto despues = [&](const Pesada& a, const Pesada& b) {
        const int k = comparar(a.fecha, b.fecha, arena);
        return k != 0 ? k > 0 : a.fila > b.fila;
    };
    auto ligarPeriodo = [&](db::Statement& st) {
        for (int i = 0; i < std::min(2, sqlite3_bind_parameter_count(st.raw())); ++i)
            if (const int rc = sqlite3_bind_value(st.raw(), i + 1, limites[i].get()); rc != SQLITE_OK)
                throw db::errorFromHandle(c.handle(), rc, db::StatementKind::Query);
    };
    // Columns: animal, entry, date, weight, score (period rows only), in the period.
    auto tomar = [&](db::Statement& st) {
        sqlite3_stmt* raw = st.raw();
        while (st.next()) {
            if (sqlite3_column_type(raw, 0) != SQLITE_INTEGER)
                continue;  // no animal's number: the template's join drops it
            const qint32 p = puestoDe(sqlite3_column_int64(raw, 0));
            if (p == 0)
                continue;
            Pesada x;
            x.puesto = p;
            x.enPeriodo = sqlite3_column_int(raw, 5) != 0;
            x.fila = sqlite3_column_int64(raw, 1);
            x.fecha = leer(raw, 2, arena);
            x.peso = leer(raw, 3, arena);
            if (x.enPeriodo) {
                x.condicion = leer(raw, 4, arena);
                conPeriodo[size_t(x.puesto)] = 1;
                pesadas.push_back(x);
            } else if (!conAntes[size_t(x.puesto)] || despues(x, ultimaAntes[size_t(x.puesto)])) {
                conAntes[size_t(x.puesto)] = 1;
                ultimaAntes[size_t(x.puesto)] = x;
            }
        }
    };
    // A period of a small part of the weighings is read through the date
    // index, and the weighings before it through each weighed animal's
    // latest date; a longer one in one pass over the table, whose rows in
    // place order cost far less than an index walk with a look-up each.
    const qint64 ultima = c.scalar(u"SELECT IFNULL(max(rowid), 0) FROM Pesajes"_s).toLongLong();
    db::Statement cuenta =
        c.prepare(u"SELECT count(*) FROM (SELECT 1 FROM Pesajes WHERE Fecha >= ?1 AND Fecha < ?2 LIMIT ?3)"_s);
    ligarPeriodo(cuenta);
    sqlite3_bind_int64(cuenta.raw(), 3, ultima / 4 + 1);  // counts no further than it needs
    const bool corto = cuenta.next() && 4 * sqlite3_column_int64(cuenta.raw(), 0) < ultima;
    cuenta.reset();
    if (!corto && ultima > 0 && ultima < (qint64(1) << 22)) {
        // The pass reads about every weighing: room made once, not by
        // doubling and moving a long history's rows.
        pesadas.reserve(size_t(ultima));
        arena.bytes.reserve(size_t(ultima) * 12);
    }
    if (corto) {
        db::Statement st = c.prepare(uR"(
SELECT IDAnimal, rowid, Fecha, Peso, Condicion, 1 FROM Pesajes
WHERE Fecha >= ?1 AND Fecha < ?2 AND Peso IS NOT NULL)"_s);
        ligarPeriodo(st);
        tomar(st);
        QList<qint64> pesados;
        for (size_t p = 1; p < animales.size(); ++p)
            if (conPeriodo[p])
                pesados << animales[p];
        const QString claves = db::fillKeyTable(c, u"AnimalesHistorialPesajesPeriodo"_s, pesados);
        // Every weighing of an animal's latest date before the period: the
        // entry order settles a tie below.
        db::Statement antes = c.prepare(uR"(
SELECT w.IDAnimal, w.rowid, w.Fecha, w.Peso, NULL, 0 FROM %1 k CROSS JOIN Pesajes w
WHERE w.IDAnimal = k.id AND w.Peso IS NOT NULL
  AND w.Fecha = (SELECT max(v.Fecha) FROM Pesajes v WHERE v.IDAnimal = k.id AND v.Fecha < ?1 AND v.Peso IS NOT NULL))"_s
                                                     .arg(claves));
        ligarPeriodo(antes);
        tomar(antes);
        antes.reset();
        db::dropKeyTable(c, u"AnimalesHistorialPesajesPeriodo"_s);
    } else {
        db::Statement st = c.prepare(uR"(
SELECT IDAnimal, rowid, Fecha, Peso, Condicion, Fecha >= ?1 FROM Pesajes NOT INDEXED
WHERE Peso IS NOT NULL AND Fecha IS NOT NULL AND Fecha < ?2)"_s);
        ligarPeriodo(st);
        tomar(st);
    }
    for (size_t p = 1; p < animales.size(); ++p)
        if (conPeriodo[p] && conAntes[p])
            pesadas.push_back(ultimaAntes[p]);
    porPuesto(pesadas, animales.size(), arena);

    // The period's condition scores, put here in the order of (place, date,
    // entry): a short period's through the date index, a longer one's in
    // one pass over the table (an index walk would look up each row).
    std::vector<Puntaje> puntajes;
    {
        db::Statement st = c.prepare(
            corto ? u"SELECT IDAnimal, Fecha, Condicion, rowid FROM CondicionCorporal WHERE Fecha >= ?1 AND Fecha < ?2"_s
                  : u"SELECT IDAnimal, Fecha, Condicion, rowid FROM CondicionCorporal NOT INDEXED "
                    "WHERE Fecha >= ?1 AND Fecha < ?2"_s);
        ligarPeriodo(st);
        sqlite3_stmt* raw = st.raw();
        while (st.next()) {
            if (sqlite3_column_type(raw, 0) != SQLITE_INTEGER)
                continue;
            const qint32 p = puestoDe(sqlite3_column_int64(raw, 0));
            if (p == 0)
                continue;
            Puntaje x;
            x.puesto = p;
            x.animal = sqlite3_column_int64(raw, 0);
            x.fila = sqlite3_column_int64(raw, 3);
            x.fecha = leer(raw, 1, arena);
            x.condicion = leer(raw, 2, arena);
            // The date's text, as a number shows: the weighings are placed by it.
            const std::string_view t = textoDe(raw, 1);
            x.texto.tipo = SQLITE_TEXT;
            x.texto.desde = quint32(arena.bytes.size());
            x.texto.largo = quint32(t.size());
            arena.bytes.append(t.data(), t.size());
            puntajes.push_back(x);
        }
    }
    porPuesto(puntajes, animales.size(), arena);
    // Rows go in many to a statement: over a long history a step per row
    // cost more than the row itself. Fila numbers them in the order written.
    constexpr int kColumnas = 8;
    db::MultiRowInsert insertar(c,
                                u"INSERT INTO temp.FilasHistorialPesajes (Puesto, Animal, Fecha, Peso, Condicion, "
                                "PesoAnterior, FechaAnterior, Ganancia) VALUES"_s,
                                kColumnas);
    const size_t porSentencia = size_t(insertar.rowsPerStatement());
    // A row's values; no value is null.
    struct Escrita {
        qint64 puesto, animal;
        const Valor *fecha, *peso, *condicion, *pesoAnterior, *fechaAnterior;
        std::optional<double> ganancia;
    };
    std::vector<Escrita> pendientes;
    pendientes.reserve(porSentencia);
    auto vaciar = [&] {
        if (pendientes.empty())
            return;
        sqlite3_stmt* ins = insertar.statement(int(pendientes.size()));
        auto valor = [&](int i, const Valor* v) {
            if (v)
                ligar(ins, i, *v, arena);
            else
                sqlite3_bind_null(ins, i);
        };
        for (size_t k = 0; k < pendientes.size(); ++k) {
            const Escrita& f = pendientes[k];
            const int p = int(k) * kColumnas;
            sqlite3_bind_int64(ins, p + 1, f.puesto);
            sqlite3_bind_int64(ins, p + 2, f.animal);
            valor(p + 3, f.fecha);
            valor(p + 4, f.peso);
            valor(p + 5, f.condicion);
            valor(p + 6, f.pesoAnterior);
            valor(p + 7, f.fechaAnterior);
            if (f.ganancia)
                sqlite3_bind_double(ins, p + 8, *f.ganancia);
            else
                sqlite3_bind_null(ins, p + 8);
        }
        insertar.run();
        pendientes.clear();
    };
    size_t escritas = 0;
    auto escribir = [&](const Escrita& f) {
        ++escritas;
        pendientes.push_back(f);
        if (pendientes.size() == porSentencia)
            vaciar();
    };

    // A condition score goes before the first weighing of a later animal or
    // date; on the same date the weighing goes first.
    size_t siguiente = 0;
    auto condicionesHasta = [&](const Pesada* antes) {
        for (; siguiente < puntajes.size(); ++siguiente) {
            const Puntaje& x = puntajes[siguiente];
            if (antes && (x.puesto > antes->puesto ||
                          (x.puesto == antes->puesto && arena.ver(x.texto) >= arena.ver(antes->fecha))))
                return;
            escribir({x.puesto, x.animal, &x.fecha, nullptr, &x.condicion, nullptr, nullptr, std::nullopt});
        }
    };

    size_t primera = 0;  // the current animal's first weighing
    for (size_t k = 0; k < pesadas.size(); ++k) {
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
        escribir({w.puesto, animales[size_t(w.puesto)], &w.fecha, &w.peso, &w.condicion,
                  conAnterior ? &anterior->peso : nullptr, conAnterior ? &anterior->fecha : nullptr, g});
    }
    condicionesHasta(nullptr);
    vaciar();
    // An animal's two cells cost about as much in the copy as two rows'
    // cells: worth making once only where the period lists each animal
    // several times. A name the engine would take for a placeholder must be
    // counted by the copy itself: then the cells are left to it.
    const size_t listados = animales.size() - 1;
    if (escritas < 3 * listados) {
        t.commit();
        return false;
    }
    PrepararCopia(c);
    c.execute(kCeldas);
    c.execute(vista(true));
    TerminarLecturas(c, u"CeldasHistorialPesajes"_s);
    c.execute(u"DELETE FROM temp.CeldasHistorialPesajes"_s);
    c.execute(u"INSERT INTO temp.CeldasHistorialPesajes (Puesto, Nombre, Sexo) SELECT Puesto, %1, %2 "
              "FROM temp.AnimalesHistorialPesajes"_s.arg(CeldaDeFuente(u"Nombre"_s, u"TEXT"_s, u"Nombre"_s),
                                                         CeldaDeFuente(u"Sexo"_s, u"BOOLEAN"_s, u"Sexo"_s)));
    const bool listas = !CopiaConMarcas();
    t.commit();
    return listas;
}

}  // namespace basListados
