#include "listings/reproduction/HistorialPesajes.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "listings/TablasListado.h"

#include <sqlite3.h>

#include <cstring>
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
// weighing or no value, declares no type).
const QString kFilas =
    u"CREATE TEMP TABLE IF NOT EXISTS FilasHistorialPesajes (Fila INTEGER PRIMARY KEY, Puesto INTEGER, "
    "Animal INTEGER, Fecha DATETIME, Peso, Condicion REAL, PesoAnterior REAL, FechaAnterior DATETIME)"_s;

const QString kVista = uR"(
CREATE TEMP VIEW IF NOT EXISTS vw_ListHistorialPesajesListado AS
SELECT x.Animal AS Animal, x.Nombre AS Nombre, x.Sexo AS Sexo, x.Fecha AS Fecha, x.Peso AS Peso,
       x.Condicion AS Condicion,
       CASE WHEN x.Peso IS NOT NULL AND x.PesoAnterior IS NOT NULL AND x.Dias > 0
            THEN ROUND((x.Peso - x.PesoAnterior) * 1000.0 / x.Dias) END AS GDP
FROM (SELECT f.Fila AS Fila, f.Animal AS Animal, r.Nombre AS Nombre, r.Sexo AS Sexo, f.Fecha AS Fecha, f.Peso AS Peso,
             f.Condicion AS Condicion, f.PesoAnterior AS PesoAnterior,
             julianday(substr(f.Fecha, 1, 10)) - julianday(substr(f.FechaAnterior, 1, 10)) AS Dias
      FROM temp.FilasHistorialPesajes f JOIN temp.AnimalesHistorialPesajes r ON r.Puesto = f.Puesto) x
ORDER BY x.Fila)"_s;

// A value as the engine stored it, kept past its row.
struct Valor {
    int tipo = SQLITE_NULL;
    qint64 entero = 0;
    double real = 0;
    std::string bytes;
};

void leer(sqlite3_stmt* st, int i, Valor& v)
{
    v.tipo = sqlite3_column_type(st, i);
    switch (v.tipo) {
    case SQLITE_INTEGER: v.entero = sqlite3_column_int64(st, i); break;
    case SQLITE_FLOAT: v.real = sqlite3_column_double(st, i); break;
    case SQLITE_NULL: break;
    default: {
        const void* p = sqlite3_column_blob(st, i);
        v.bytes.assign(p ? static_cast<const char*>(p) : "", size_t(sqlite3_column_bytes(st, i)));
    }
    }
}

void ligar(sqlite3_stmt* st, int i, const Valor& v)
{
    switch (v.tipo) {
    case SQLITE_INTEGER: sqlite3_bind_int64(st, i, v.entero); break;
    case SQLITE_FLOAT: sqlite3_bind_double(st, i, v.real); break;
    case SQLITE_TEXT: sqlite3_bind_text(st, i, v.bytes.data(), int(v.bytes.size()), SQLITE_TRANSIENT); break;
    case SQLITE_BLOB: sqlite3_bind_blob(st, i, v.bytes.data(), int(v.bytes.size()), SQLITE_TRANSIENT); break;
    default: sqlite3_bind_null(st, i); break;
    }
}

std::string_view textoDe(sqlite3_stmt* st, int i)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return t ? std::string_view(t, size_t(sqlite3_column_bytes(st, i))) : std::string_view();
}

// "Fecha < day" as the template's look-up compares a stored date with a
// day's text: numbers before any text, texts bytewise, blobs after.
bool antesDe(const Valor& fecha, std::string_view dia)
{
    switch (fecha.tipo) {
    case SQLITE_INTEGER: case SQLITE_FLOAT: return true;
    case SQLITE_TEXT: return std::string_view(fecha.bytes) < dia;
    default: return false;
    }
}

struct Pesada {
    Valor fecha, peso;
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
    // Every weighing up to the period's end in (animal, date, entry) order:
    // those before a day are the ones read before it.
    db::Statement pesajes = c.prepare(uR"(
SELECT r.Puesto, w.IDAnimal, w.Fecha, w.Peso, w.Condicion, substr(w.Fecha, 1, 10), w.Fecha >= ?1
FROM temp.AnimalesHistorialPesajes r CROSS JOIN Pesajes w
WHERE w.IDAnimal = r.IDAnimal AND w.Peso IS NOT NULL AND w.Fecha IS NOT NULL AND w.Fecha < ?2
ORDER BY r.Puesto, w.Fecha, w.rowid)"_s);
    db::Statement condiciones = c.prepare(uR"(
SELECT r.Puesto, c.IDAnimal, c.Fecha, c.Condicion
FROM temp.AnimalesHistorialPesajes r CROSS JOIN CondicionCorporal c
WHERE c.IDAnimal = r.IDAnimal AND c.Fecha >= ?1 AND c.Fecha < ?2
ORDER BY r.Puesto, c.Fecha, c.rowid)"_s);
    for (sqlite3_stmt* st : {pesajes.raw(), condiciones.raw()})
        for (int i = 0; i < 2; ++i)
            sqlite3_bind_value(st, i + 1, sqlite3_column_value(periodo.raw(), i));
    db::Statement insertar = c.prepare(
        u"INSERT INTO temp.FilasHistorialPesajes (Puesto, Animal, Fecha, Peso, Condicion, PesoAnterior, FechaAnterior) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)"_s);
    sqlite3_stmt* ins = insertar.raw();
    auto escribir = [&] {
        if (const int rc = sqlite3_step(ins); rc != SQLITE_DONE)
            throw db::errorFromHandle(c.handle(), rc, db::StatementKind::Insert);
        sqlite3_reset(ins);
    };

    // A condition score goes before the first weighing of a later animal or
    // date; on the same date the weighing goes first.
    sqlite3_stmt* sc = condiciones.raw();
    bool hayCondicion = condiciones.next();
    auto condicionesHasta = [&](const qint64* puesto, std::string_view fecha) {
        while (hayCondicion) {
            if (puesto) {
                const qint64 p = sqlite3_column_int64(sc, 0);
                if (p > *puesto || (p == *puesto && textoDe(sc, 2) >= fecha))
                    return;
            }
            sqlite3_bind_int64(ins, 1, sqlite3_column_int64(sc, 0));
            sqlite3_bind_value(ins, 2, sqlite3_column_value(sc, 1));
            sqlite3_bind_value(ins, 3, sqlite3_column_value(sc, 2));
            sqlite3_bind_null(ins, 4);
            sqlite3_bind_value(ins, 5, sqlite3_column_value(sc, 3));
            sqlite3_bind_null(ins, 6);
            sqlite3_bind_null(ins, 7);
            escribir();
            hayCondicion = condiciones.next();
        }
    };

    sqlite3_stmt* sp = pesajes.raw();
    std::vector<Pesada> serie;  // the current animal's weighings read so far
    size_t usadas = 0;
    qint64 actual = -1;
    while (pesajes.next()) {
        const qint64 puesto = sqlite3_column_int64(sp, 0);
        if (puesto != actual) {
            actual = puesto;
            usadas = 0;
        }
        if (sqlite3_column_int(sp, 6) != 0) {
            condicionesHasta(&puesto, textoDe(sp, 2));
            // The weighing before: the last one read whose date is before
            // this one's day.
            const std::string_view dia = textoDe(sp, 5);
            const Pesada* anterior = nullptr;
            for (size_t i = usadas; i-- > 0;)
                if (antesDe(serie[i].fecha, dia)) {
                    anterior = &serie[i];
                    break;
                }
            sqlite3_bind_int64(ins, 1, puesto);
            for (int i = 1; i <= 4; ++i)
                sqlite3_bind_value(ins, i + 1, sqlite3_column_value(sp, i));
            if (anterior) {
                ligar(ins, 6, anterior->peso);
                ligar(ins, 7, anterior->fecha);
            } else {
                sqlite3_bind_null(ins, 6);
                sqlite3_bind_null(ins, 7);
            }
            escribir();
        }
        if (usadas == serie.size())
            serie.emplace_back();
        leer(sp, 2, serie[usadas].fecha);
        leer(sp, 3, serie[usadas].peso);
        ++usadas;
    }
    condicionesHasta(nullptr, {});
    t.commit();
}

}  // namespace basListados
