#include "listings/population/InventarioPyNP.h"

#include "core/AtraparErrores.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "listings/TablasListado.h"
#include "listings/population/OrdenGuardado.h"

#include <QHash>

#include <sqlite3.h>

#include <cstring>
#include <string>

using namespace Qt::StringLiterals;

namespace basListados {

namespace {

const QString kTablas[] = {
    // The weighing's day and weight as Pesajes declares them: the copy types
    // the listing's columns by the declared type.
    u"CREATE TEMP TABLE IF NOT EXISTS UltimoPesajeInventario (Animal INTEGER PRIMARY KEY, Fila INTEGER, "
    "Fecha DATETIME, Peso REAL)"_s,
    // The paddock as Pastoreo holds it (no affinity: the value is kept).
    u"CREATE TEMP TABLE IF NOT EXISTS PotreroInventario (Animal INTEGER PRIMARY KEY, IDPotrero)"_s,
};

// The template view's columns, joins and order over the picked rows. The
// animals are read straight from their table: left to itself the planner
// walks them through a parent's index, a seek per row.
const QString kVista = uR"(
CREATE TEMP VIEW IF NOT EXISTS vw_InventarioPyNPListado AS
SELECT k.IDAnimal AS Animal, k.Nombre AS Nombre, k.Presente AS Presente, q.Nombre AS Corral, m.Nombre AS Madre,
       p.Nombre AS Padre, 'Calculado' AS Raza, k.Edad AS Edad, k.Sexo AS Sexo, k.Color AS Color,
       k.UltPesaje AS UltPesaje, k.Kg AS Kg, 'Calculado' AS Categoria
FROM (SELECT a.IDAnimal, a.Nombre, a.Presente, a.IDMadre, a.IDPadre, a.Sexo, a.Color,
             ROUND((julianday(IFNULL(substr(a.FechaDeSalida, 1, 10), f.P)) - julianday(substr(a.Nacimiento, 1, 10)))
                   / 30.416, 2) AS Edad,
             u.Fecha AS UltPesaje, u.Peso AS Kg, e.IDPotrero AS IDPotrero
      FROM Animales a NOT INDEXED LEFT JOIN sb_FechasPoblacion f ON 1
      LEFT JOIN temp.UltimoPesajeInventario u ON u.Animal = a.IDAnimal
      LEFT JOIN temp.PotreroInventario e ON e.Animal = a.IDAnimal) k
LEFT JOIN Potreros q ON q.IDPotrero = k.IDPotrero
LEFT JOIN Animales m ON m.IDAnimal = k.IDMadre
LEFT JOIN Animales p ON p.IDAnimal = k.IDPadre
ORDER BY k.Presente = 0, k.Nombre, k.IDAnimal)"_s;

// The last weighing before the day after the projection, as the view's
// ORDER BY Fecha DESC, rowid DESC LIMIT 1 picks it: the latest date from the
// covering index, then the last entered of that date. The unary plus keeps
// the planner off the index by date alone, which would read every weighing
// of that day for each animal (the day is a text either way: no affinity
// is lost). Its weight comes from the same index (the row's number kept
// apart from the look-up, so the planner does not seek the table's row):
// a seek per animal into the largest table was half of the copy's time.
const QString kUltimoPesaje = uR"(
INSERT INTO temp.UltimoPesajeInventario (Animal, Fila, Fecha, Peso)
SELECT h.IDAnimal, h.Fila, h.F,
       (SELECT y.Peso FROM Pesajes y WHERE y.IDAnimal = h.IDAnimal AND y.Fecha = h.F AND y.rowid + 0 = h.Fila)
FROM (SELECT g.IDAnimal AS IDAnimal, g.F AS F,
             (SELECT MAX(x.rowid) FROM Pesajes x WHERE x.IDAnimal = g.IDAnimal AND +x.Fecha = g.F) AS Fila
      FROM (SELECT w.IDAnimal AS IDAnimal, MAX(w.Fecha) AS F FROM Pesajes w, sb_FechasPoblacion f
            WHERE +w.Fecha < f.P1 AND w.IDAnimal IS NOT NULL GROUP BY w.IDAnimal) g) h)"_s;

// A value as the engine stored it, ordered as SQLite orders a column of
// the BINARY collation: NULL, numbers by value, texts, blobs bytewise.
struct Valor {
    int tipo = SQLITE_NULL;
    double numero = 0;
    qint64 entero = 0;
    std::string bytes;
};

Valor leer(sqlite3_stmt* st, int i)
{
    Valor v;
    v.tipo = sqlite3_column_type(st, i);
    switch (v.tipo) {
    case SQLITE_INTEGER:
        v.entero = sqlite3_column_int64(st, i);
        v.numero = double(v.entero);
        break;
    case SQLITE_FLOAT: v.numero = sqlite3_column_double(st, i); break;
    case SQLITE_NULL: break;
    default: {
        const auto* b = static_cast<const char*>(sqlite3_column_blob(st, i));
        v.bytes.assign(b ? b : "", size_t(sqlite3_column_bytes(st, i)));
    }
    }
    return v;
}

int comparar(const Valor& a, const Valor& b)
{
    auto visto = [](const Valor& v) {
        return ValorVisto{v.tipo, v.entero, v.numero, v.bytes.data(), int(v.bytes.size())};
    };
    return CompararGuardados(visto(a), visto(b));
}

void ligar(sqlite3_stmt* st, int i, const Valor& v)
{
    switch (v.tipo) {
    case SQLITE_INTEGER: sqlite3_bind_int64(st, i, v.entero); break;
    case SQLITE_FLOAT: sqlite3_bind_double(st, i, v.numero); break;
    case SQLITE_TEXT: sqlite3_bind_text(st, i, v.bytes.data(), int(v.bytes.size()), SQLITE_TRANSIENT); break;
    case SQLITE_BLOB: sqlite3_bind_blob(st, i, v.bytes.data(), int(v.bytes.size()), SQLITE_TRANSIENT); break;
    default: sqlite3_bind_null(st, i); break;
    }
}

// Each animal's current stay as the view's ORDER BY FechaSalida IS NULL
// DESC, FechaEntrada DESC LIMIT 1 picks it: an open stay before a closed
// one, then the latest entry; of equal stays the first in entry order,
// which is the one its sorter keeps. One read of Pastoreo in entry order.
void potreros(db::Connection& c)
{
    struct Estancia {
        bool abierta = false;
        Valor entrada, potrero;
    };
    QHash<qint64, Estancia> elegidas;
    {
        db::Statement st =
            c.prepare(u"SELECT IDAnimal, FechaSalida IS NULL, FechaEntrada, IDPotrero FROM Pastoreo ORDER BY rowid"_s);
        sqlite3_stmt* raw = st.raw();
        while (st.next()) {
            if (sqlite3_column_type(raw, 0) != SQLITE_INTEGER)
                continue;  // no animal of the flock
            const qint64 animal = sqlite3_column_int64(raw, 0);
            const bool abierta = sqlite3_column_int(raw, 1) != 0;
            Valor entrada = leer(raw, 2);
            const auto it = elegidas.find(animal);
            if (it == elegidas.end()) {
                elegidas.insert(animal, {abierta, std::move(entrada), leer(raw, 3)});
                continue;
            }
            if (abierta != it->abierta ? abierta : comparar(entrada, it->entrada) > 0)
                *it = {abierta, std::move(entrada), leer(raw, 3)};
        }
    }
    db::Statement insertar = c.prepare(u"INSERT INTO temp.PotreroInventario (Animal, IDPotrero) VALUES (?, ?)"_s);
    sqlite3_stmt* ins = insertar.raw();
    for (auto it = elegidas.cbegin(); it != elegidas.cend(); ++it) {
        sqlite3_reset(ins);
        sqlite3_bind_int64(ins, 1, it.key());
        ligar(ins, 2, it->potrero);
        if (const int rc = sqlite3_step(ins); rc != SQLITE_DONE)
            throw db::errorFromHandle(c.handle(), rc, db::StatementKind::Insert);
    }
}

}  // namespace

void PrepararInventarioPyNP(const std::shared_ptr<db::Connection>& conexion)
{
    db::Connection& c = *conexion;
    for (const QString& sql : kTablas)
        c.execute(sql);
    c.execute(kVista);
    TerminarLecturas(c, u"UltimoPesajeInventario"_s);
    TerminarLecturas(c, u"PotreroInventario"_s);
    db::Transaction t(conexion);
    c.execute(u"DELETE FROM temp.UltimoPesajeInventario"_s);
    c.execute(u"DELETE FROM temp.PotreroInventario"_s);
    c.execute(kUltimoPesaje);
    potreros(c);
    t.commit();
}

bool TablaInventarioPyNP(const std::shared_ptr<db::Connection>& c)
{
    if (!AtraparErrores(u"GenerarTabla"_s, u"basListados"_s, [&] { PrepararInventarioPyNP(c); }))
        return false;
    return GeneraTabla(c, QString::fromLatin1(kVistaInventarioPyNP));
}

}  // namespace basListados
