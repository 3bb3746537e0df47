#include "listings/reproduction/HistorialPesajes.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "listings/TablasListado.h"

#include <QHash>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

using namespace Qt::StringLiterals;

namespace basListados {

namespace {

// The animals numbered in the listing's order: by name (the column's
// collation), animals of one name by number.
const QString kAnimales =
    u"CREATE TEMP TABLE IF NOT EXISTS AnimalesHistorialPesajes (Puesto INTEGER PRIMARY KEY, IDAnimal INTEGER, "
    "Nombre TEXT COLLATE NOCASE_ES, Sexo BOOLEAN)"_s;

// The listing's rows in its order: the animal's name and sex, the values as
// stored, the weighing before each one and the days between the two; typed
// as the template view's columns are (its weight, of a weighing or no
// value, declares no type).
const QString kFilas =
    u"CREATE TEMP TABLE IF NOT EXISTS FilasHistorialPesajes (Fila INTEGER PRIMARY KEY, Animal INTEGER, Nombre TEXT, "
    "Sexo BOOLEAN, Fecha DATETIME, Peso, Condicion REAL, PesoAnterior REAL, FechaAnterior DATETIME, Dias)"_s;

const QString kVista = uR"(
CREATE TEMP VIEW IF NOT EXISTS vw_ListHistorialPesajesListado AS
SELECT f.Animal AS Animal, f.Nombre AS Nombre, f.Sexo AS Sexo, f.Fecha AS Fecha, f.Peso AS Peso,
       f.Condicion AS Condicion,
       CASE WHEN f.Peso IS NOT NULL AND f.PesoAnterior IS NOT NULL AND f.Dias > 0
            THEN ROUND((f.Peso - f.PesoAnterior) * 1000.0 / f.Dias) END AS GDP
FROM temp.FilasHistorialPesajes f
ORDER BY f.Fila)"_s;

// The days between a row's date and its previous weighing's, as the
// template view works them out, for dates that do not start with a plain
// day ("yyyy-mm-dd"): on the stored values, once the rows are written.
const QString kDiasGuardados =
    u"UPDATE temp.FilasHistorialPesajes SET Dias = julianday(substr(Fecha, 1, 10)) - "
    "julianday(substr(FechaAnterior, 1, 10)) WHERE Fila = ?"_s;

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

// A stored date whose first ten characters are a plain day: its affinity
// keeps it a text, and substr(Fecha, 1, 10) is that day.
bool diaLlano(const Valor& v, const Arena& arena)
{
    if (v.tipo != SQLITE_TEXT || v.largo < 10)
        return false;
    const std::string_view t = arena.ver(v);
    for (int i = 0; i < 10; ++i) {
        const bool guion = i == 4 || i == 7;
        if (guion ? t[size_t(i)] != '-' : (t[size_t(i)] < '0' || t[size_t(i)] > '9'))
            return false;
    }
    return true;
}

// One weighing with a weight and a date up to the period's end.
struct Pesada {
    qint32 puesto;
    bool enPeriodo;
    qint64 fila;
    Valor fecha, peso, condicion;
};

// One condition score of the period (its date a text).
struct Condicion {
    qint32 puesto;
    qint64 fila;
    Valor fecha, valor;
};

// An animal as its work table holds it.
struct Animal {
    qint64 id = 0;
    Valor nombre, sexo;
};

}  // namespace

void PrepararHistorialPesajes(const std::shared_ptr<db::Connection>& conexion)
{
    db::Connection& c = *conexion;
    c.execute(kAnimales);
    c.execute(kFilas);
    c.execute(kVista);
    TerminarLecturas(c, u"AnimalesHistorialPesajes"_s);
    TerminarLecturas(c, u"FilasHistorialPesajes"_s);
    db::Transaction t(conexion);
    c.execute(u"DELETE FROM temp.FilasHistorialPesajes"_s);
    c.execute(u"DELETE FROM temp.AnimalesHistorialPesajes"_s);
    c.execute(u"INSERT INTO temp.AnimalesHistorialPesajes (IDAnimal, Nombre, Sexo) "
              "SELECT IDAnimal, Nombre, Sexo FROM Animales ORDER BY Nombre, IDAnimal"_s);

    // The period's bounds as the template view reads them (none: no rows).
    db::Statement periodo = c.prepare(u"SELECT I, F1 FROM sb_FechasListado"_s);
    if (!periodo.next()) {
        t.commit();
        return;
    }
    Arena arena;
    std::vector<Animal> animales(1);  // by place; places start at 1
    QHash<qint64, qint32> puestos;
    {
        db::Statement st =
            c.prepare(u"SELECT Puesto, IDAnimal, Nombre, Sexo FROM temp.AnimalesHistorialPesajes ORDER BY Puesto"_s);
        sqlite3_stmt* raw = st.raw();
        while (st.next()) {
            Animal a;
            a.id = sqlite3_column_int64(raw, 1);
            a.nombre = leer(raw, 2, arena);
            a.sexo = leer(raw, 3, arena);
            animales.push_back(a);
            puestos.insert(a.id, qint32(sqlite3_column_int64(raw, 0)));
        }
    }

    // The weighings up to the period's end, in one pass over the table (its
    // rows in place order cost far less than an index walk with a look-up
    // each), then sorted by (place, date, entry). Every weighing before the
    // period is before any period day, so of those only each animal's last
    // one can be the weighing before another.
    std::vector<Pesada> pesadas;
    std::vector<Pesada> ultimaAntes(animales.size());
    std::vector<char> conAntes(animales.size()), conPeriodo(animales.size());
    auto despues = [&](const Pesada& a, const Pesada& b) {
        const int k = comparar(a.fecha, b.fecha, arena);
        return k != 0 ? k > 0 : a.fila > b.fila;
    };
    {
        db::Statement st = c.prepare(uR"(
SELECT IDAnimal, rowid, Fecha, Peso, Condicion, Fecha >= ?1 FROM Pesajes NOT INDEXED
WHERE Peso IS NOT NULL AND Fecha IS NOT NULL AND Fecha < ?2)"_s);
        sqlite3_stmt* raw = st.raw();
        for (int i = 0; i < 2; ++i)
            sqlite3_bind_value(raw, i + 1, sqlite3_column_value(periodo.raw(), i));
        while (st.next()) {
            if (sqlite3_column_type(raw, 0) != SQLITE_INTEGER)
                continue;  // no animal's number: the template's join drops it
            const auto p = puestos.constFind(sqlite3_column_int64(raw, 0));
            if (p == puestos.cend())
                continue;
            Pesada x;
            x.puesto = *p;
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
    }
    for (size_t p = 1; p < animales.size(); ++p)
        if (conPeriodo[p] && conAntes[p])
            pesadas.push_back(ultimaAntes[p]);
    std::sort(pesadas.begin(), pesadas.end(), [&](const Pesada& a, const Pesada& b) {
        if (a.puesto != b.puesto)
            return a.puesto < b.puesto;
        if (const int k = comparar(a.fecha, b.fecha, arena); k != 0)
            return k < 0;
        return a.fila < b.fila;
    });

    // The period's condition scores, in one pass over their table too, in
    // the template's order: by place, date, entry.
    std::vector<Condicion> condiciones;
    {
        db::Statement st = c.prepare(
            u"SELECT IDAnimal, rowid, Fecha, Condicion FROM CondicionCorporal NOT INDEXED WHERE Fecha >= ?1 AND Fecha < ?2"_s);
        sqlite3_stmt* raw = st.raw();
        for (int i = 0; i < 2; ++i)
            sqlite3_bind_value(raw, i + 1, sqlite3_column_value(periodo.raw(), i));
        while (st.next()) {
            if (sqlite3_column_type(raw, 0) != SQLITE_INTEGER)
                continue;
            const auto p = puestos.constFind(sqlite3_column_int64(raw, 0));
            if (p == puestos.cend())
                continue;
            condiciones.push_back({*p, sqlite3_column_int64(raw, 1), leer(raw, 2, arena), leer(raw, 3, arena)});
        }
    }
    periodo.reset();
    std::sort(condiciones.begin(), condiciones.end(), [&](const Condicion& a, const Condicion& b) {
        if (a.puesto != b.puesto)
            return a.puesto < b.puesto;
        if (const int k = comparar(a.fecha, b.fecha, arena); k != 0)
            return k < 0;
        return a.fila < b.fila;
    });

    db::Statement insertar = c.prepare(
        u"INSERT INTO temp.FilasHistorialPesajes (Animal, Nombre, Sexo, Fecha, Peso, Condicion, PesoAnterior, "
        "FechaAnterior, Dias) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    sqlite3_stmt* ins = insertar.raw();
    auto escribir = [&] {
        if (const int rc = sqlite3_step(ins); rc != SQLITE_DONE)
            throw db::errorFromHandle(c.handle(), rc, db::StatementKind::Insert);
        sqlite3_reset(ins);
    };
    auto ligarAnimal = [&](qint32 puesto) {
        const Animal& a = animales[size_t(puesto)];
        sqlite3_bind_int64(ins, 1, a.id);
        ligar(ins, 2, a.nombre, arena);
        ligar(ins, 3, a.sexo, arena);
    };

    // A plain day's julian day, asked of the engine once per day.
    db::Statement juliano = c.prepare(u"SELECT julianday(?1)"_s);
    std::unordered_map<std::string_view, double> dias;
    auto diaJuliano = [&](const Valor& fecha) {
        const std::string_view dia = arena.ver(fecha).substr(0, 10);
        if (const auto it = dias.find(dia); it != dias.end())
            return it->second;
        sqlite3_stmt* j = juliano.raw();
        sqlite3_bind_text(j, 1, dia.data(), int(dia.size()), SQLITE_STATIC);
        double d = std::numeric_limits<double>::quiet_NaN();  // none
        if (juliano.next() && sqlite3_column_type(j, 0) != SQLITE_NULL)
            d = sqlite3_column_double(j, 0);
        juliano.reset();
        dias.emplace(dia, d);
        return d;
    };
    std::vector<qint64> porGuardados;  // rows whose days the engine works out from the stored dates

    // A condition score goes before the first weighing of a later animal or
    // date; on the same date the weighing goes first.
    size_t siguiente = 0;
    auto condicionesHasta = [&](const Pesada* antes) {
        for (; siguiente < condiciones.size(); ++siguiente) {
            const Condicion& x = condiciones[siguiente];
            if (antes && (x.puesto > antes->puesto
                          || (x.puesto == antes->puesto && arena.ver(x.fecha) >= arena.ver(antes->fecha))))
                return;
            ligarAnimal(x.puesto);
            ligar(ins, 4, x.fecha, arena);
            sqlite3_bind_null(ins, 5);
            ligar(ins, 6, x.valor, arena);
            for (int i = 7; i <= 9; ++i)
                sqlite3_bind_null(ins, i);
            escribir();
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
        ligarAnimal(w.puesto);
        ligar(ins, 4, w.fecha, arena);
        ligar(ins, 5, w.peso, arena);
        ligar(ins, 6, w.condicion, arena);
        bool guardados = false;
        if (anterior) {
            ligar(ins, 7, anterior->peso, arena);
            ligar(ins, 8, anterior->fecha, arena);
            if (diaLlano(w.fecha, arena) && diaLlano(anterior->fecha, arena)) {
                const double d = diaJuliano(w.fecha) - diaJuliano(anterior->fecha);
                if (std::isnan(d))
                    sqlite3_bind_null(ins, 9);
                else
                    sqlite3_bind_double(ins, 9, d);
            } else {
                sqlite3_bind_null(ins, 9);
                guardados = true;
            }
        } else {
            for (int i = 7; i <= 9; ++i)
                sqlite3_bind_null(ins, i);
        }
        escribir();
        if (guardados)
            porGuardados.push_back(sqlite3_last_insert_rowid(c.handle()));
    }
    condicionesHasta(nullptr);
    if (!porGuardados.empty()) {
        db::Statement actualizar = c.prepare(kDiasGuardados);
        for (const qint64 fila : porGuardados) {
            sqlite3_bind_int64(actualizar.raw(), 1, fila);
            if (const int rc = sqlite3_step(actualizar.raw()); rc != SQLITE_DONE)
                throw db::errorFromHandle(c.handle(), rc, db::StatementKind::Update);
            sqlite3_reset(actualizar.raw());
        }
    }
    t.commit();
}

}  // namespace basListados
