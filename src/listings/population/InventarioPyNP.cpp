#include "listings/population/InventarioPyNP.h"

#include "core/AtraparErrores.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "listings/ColumnasCalculadas.h"
#include "listings/MotorCalculo.h"
#include "listings/TablasListado.h"
#include "listings/population/OrdenGuardado.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <optional>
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

// The breed and category cells the engine would compute after the copy;
// null where it still has to (no column type: the copy reads the kind of a
// placeholder's column from its name).
const QString kTablaCalculadas =
    u"CREATE TEMP TABLE IF NOT EXISTS CalculadasInventario (Animal INTEGER PRIMARY KEY, Raza, Categoria)"_s;

// The template view's columns, joins and order over the picked rows. The
// animals are read straight from their table: left to itself the planner
// walks them through a parent's index, a seek per row. The copy's view
// takes the breed and category computed beforehand, the rest as the first;
// the order is whole (the animal last), whatever plan the join gives.
QString vista(const char* nombre, bool calculadas)
{
    const QString raza = calculadas ? u"IFNULL(k.Raza, 'Calculado')"_s : u"'Calculado'"_s;
    const QString categoria = calculadas ? u"IFNULL(k.Categoria, 'Calculado')"_s : u"'Calculado'"_s;
    return uR"(
CREATE TEMP VIEW IF NOT EXISTS %1 AS
SELECT k.IDAnimal AS Animal, k.Nombre AS Nombre, k.Presente AS Presente, q.Nombre AS Corral, m.Nombre AS Madre,
       p.Nombre AS Padre, %2 AS Raza, k.Edad AS Edad, k.Sexo AS Sexo, k.Color AS Color,
       k.UltPesaje AS UltPesaje, k.Kg AS Kg, %3 AS Categoria
FROM (SELECT a.IDAnimal, a.Nombre, a.Presente, a.IDMadre, a.IDPadre, a.Sexo, a.Color,
             ROUND((julianday(IFNULL(substr(a.FechaDeSalida, 1, 10), f.P)) - julianday(substr(a.Nacimiento, 1, 10)))
                   / 30.416, 2) AS Edad,
             u.Fecha AS UltPesaje, u.Peso AS Kg, e.IDPotrero AS IDPotrero%4
      FROM Animales a NOT INDEXED LEFT JOIN sb_FechasPoblacion f ON 1
      LEFT JOIN temp.UltimoPesajeInventario u ON u.Animal = a.IDAnimal
      LEFT JOIN temp.PotreroInventario e ON e.Animal = a.IDAnimal%5) k
LEFT JOIN Potreros q ON q.IDPotrero = k.IDPotrero
LEFT JOIN Animales m ON m.IDAnimal = k.IDMadre
LEFT JOIN Animales p ON p.IDAnimal = k.IDPadre
ORDER BY k.Presente = 0, k.Nombre, k.IDAnimal)"_s
        .arg(QString::fromLatin1(nombre), raza, categoria,
             calculadas ? u", x.Raza AS Raza, x.Categoria AS Categoria"_s : QString(),
             calculadas ? u"\n      LEFT JOIN temp.CalculadasInventario x ON x.Animal = a.IDAnimal"_s : QString());
}

// The weighings before the day after the projection (sb_FechasPoblacion's
// P1, bound), by animal, from the covering index: each one's day, entry and
// weight without a seek into the largest table. The day is compared as
// stored, without affinity on either side, as the view compares it.
const QString kPesajes = uR"(
SELECT IDAnimal, Fecha, rowid, Peso FROM Pesajes WHERE +Fecha < ?1 AND IDAnimal IS NOT NULL ORDER BY IDAnimal)"_s;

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

ValorVisto visto(const Valor& v) { return ValorVisto{v.tipo, v.entero, v.numero, v.bytes.data(), int(v.bytes.size())}; }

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

// Each animal's last weighing before the day after the projection, as the
// view's ORDER BY Fecha DESC, rowid DESC LIMIT 1 picks it: the latest day,
// then the last entered of that day. One read of the weighings in animal
// order; an animal's rows come together.
void ultimosPesajes(db::Connection& c)
{
    db::Statement insertar =
        c.prepare(u"INSERT INTO temp.UltimoPesajeInventario (Animal, Fila, Fecha, Peso) VALUES (?, ?, ?, ?)"_s);
    sqlite3_stmt* ins = insertar.raw();
    struct Elegida {
        Valor animal, fecha, peso;
        qint64 fila = 0;
    };
    std::optional<Elegida> e;
    auto escribir = [&] {
        sqlite3_reset(ins);
        ligar(ins, 1, e->animal);
        sqlite3_bind_int64(ins, 2, e->fila);
        ligar(ins, 3, e->fecha);
        ligar(ins, 4, e->peso);
        if (const int rc = sqlite3_step(ins); rc != SQLITE_DONE)
            throw db::errorFromHandle(c.handle(), rc, db::StatementKind::Insert);
    };
    Valor dia;
    {
        db::Statement st = c.prepare(u"SELECT P1 FROM sb_FechasPoblacion"_s);
        if (!st.next())
            return;  // no listing dates: the view's join gives no weighing
        dia = leer(st.raw(), 0);
    }
    db::Statement st = c.prepare(kPesajes);
    sqlite3_stmt* raw = st.raw();
    ligar(raw, 1, dia);
    while (st.next()) {
        const qint64 fila = sqlite3_column_int64(raw, 2);
        if (!e || CompararGuardados(visto(e->animal), VistoDeColumna(raw, 0)) != 0) {
            if (e)
                escribir();
            e = Elegida{leer(raw, 0), leer(raw, 1), leer(raw, 3), fila};
            continue;
        }
        const int orden = CompararGuardados(VistoDeColumna(raw, 1), visto(e->fecha));
        if (orden > 0 || (orden == 0 && fila > e->fila)) {
            e->fecha = leer(raw, 1);
            e->peso = leer(raw, 3);
            e->fila = fila;
        }
    }
    if (e)
        escribir();
    sqlite3_reset(ins);
}

// Each animal's current stay as the view's ORDER BY FechaSalida IS NULL
// DESC, FechaEntrada DESC, rowid LIMIT 1 picks it: an open stay before a
// closed one, then the latest entry, then the first entered. One read of
// the covering index by animal (the table's rows are wider by their key
// and times); an animal's stays come together.
void potreros(db::Connection& c)
{
    db::Statement insertar = c.prepare(u"INSERT INTO temp.PotreroInventario (Animal, IDPotrero) VALUES (?, ?)"_s);
    sqlite3_stmt* ins = insertar.raw();
    struct Estancia {
        qint64 animal = 0, fila = 0;
        bool abierta = false;
        Valor entrada, potrero;
    };
    std::optional<Estancia> e;
    auto escribir = [&] {
        sqlite3_reset(ins);
        sqlite3_bind_int64(ins, 1, e->animal);
        ligar(ins, 2, e->potrero);
        if (const int rc = sqlite3_step(ins); rc != SQLITE_DONE)
            throw db::errorFromHandle(c.handle(), rc, db::StatementKind::Insert);
    };
    db::Statement st = c.prepare(u"SELECT IDAnimal, FechaSalida IS NULL, FechaEntrada, IDPotrero, rowid FROM Pastoreo "
                                 "WHERE IDAnimal IS NOT NULL ORDER BY IDAnimal"_s);
    sqlite3_stmt* raw = st.raw();
    while (st.next()) {
        if (sqlite3_column_type(raw, 0) != SQLITE_INTEGER)
            continue;  // no animal of the flock
        const qint64 animal = sqlite3_column_int64(raw, 0), fila = sqlite3_column_int64(raw, 4);
        const bool abierta = sqlite3_column_int(raw, 1) != 0;
        if (!e || e->animal != animal) {
            if (e)
                escribir();
            e = Estancia{animal, fila, abierta, leer(raw, 2), leer(raw, 3)};
            continue;
        }
        int orden = abierta == e->abierta ? CompararGuardados(VistoDeColumna(raw, 2), visto(e->entrada))
                                          : (abierta ? 1 : -1);
        if (orden == 0)
            orden = fila < e->fila ? 1 : -1;
        if (orden > 0)
            *e = Estancia{animal, fila, abierta, leer(raw, 2), leer(raw, 3)};
    }
    if (e)
        escribir();
    sqlite3_reset(ins);
}

// Each animal's breed and category as the engine computes them into the
// copy's placeholders (both are of the row's animal alone, for the same
// animals and period), so the copy writes them and the engine is not run
// over every row to write two cells. A value the copy would not keep as it
// stands (empty, or one of the engine's markers: the two columns have no
// display conversion) stays a placeholder, for the engine as before.
void calculadas(db::Connection& c)
{
    QList<qint64> ids;
    {
        db::Statement st = c.prepare(u"SELECT IDAnimal FROM Animales"_s);
        sqlite3_stmt* raw = st.raw();
        while (st.next()) {
            // The engine reads the animal of a row as a 32-bit number.
            const qint64 id = sqlite3_column_int64(raw, 0);
            if (sqlite3_column_type(raw, 0) == SQLITE_INTEGER && id >= INT32_MIN && id <= INT32_MAX)
                ids << id;
        }
    }
    ColumnasCalculadas columnas(c, PeriodoDelListado(c));
    columnas.AnimalesDeFilas([&ids] { return ids; });
    struct Animal : FilaCalculo {
        qint32 id = 0;
        std::optional<qint32> animal() const override { return id; }
        std::optional<QString> celda(const QString&) const override { return std::nullopt; }
        bool escribir(const QString&, const QString&) override { return false; }
    } fila;
    const int raza = NumeroColumnaCalculada(u"Raza"_s), categoria = NumeroColumnaCalculada(u"Categoria"_s);
    db::Statement insertar =
        c.prepare(u"INSERT INTO temp.CalculadasInventario (Animal, Raza, Categoria) VALUES (?, ?, ?)"_s);
    sqlite3_stmt* ins = insertar.raw();
    for (const qint64 id : std::as_const(ids)) {
        fila.id = qint32(id);
        // Bound as the engine writes its cells, UTF-16.
        const std::optional<QString> valores[] = {columnas.calcular(raza, fila), columnas.calcular(categoria, fila)};
        sqlite3_reset(ins);
        sqlite3_bind_int64(ins, 1, id);
        for (int i = 0; i < 2; ++i) {
            const std::optional<QString>& v = valores[i];
            if (v && !v->isEmpty() && !EsMarcaMotor(*v))
                sqlite3_bind_text16(ins, i + 2, v->utf16(), int(v->size() * 2), SQLITE_STATIC);
            else
                sqlite3_bind_null(ins, i + 2);
        }
        if (const int rc = sqlite3_step(ins); rc != SQLITE_DONE)
            throw db::errorFromHandle(c.handle(), rc, db::StatementKind::Insert);
    }
    sqlite3_reset(ins);
    sqlite3_clear_bindings(ins);
}

}  // namespace

void PrepararInventarioPyNP(const std::shared_ptr<db::Connection>& conexion)
{
    db::Connection& c = *conexion;
    for (const QString& sql : kTablas)
        c.execute(sql);
    c.execute(kTablaCalculadas);
    c.execute(vista(kVistaInventarioPyNP, false));
    c.execute(vista(kVistaCopiaInventario, true));
    TerminarLecturas(c, u"UltimoPesajeInventario"_s);
    TerminarLecturas(c, u"PotreroInventario"_s);
    TerminarLecturas(c, u"CalculadasInventario"_s);
    db::Transaction t(conexion);
    c.execute(u"DELETE FROM temp.UltimoPesajeInventario"_s);
    c.execute(u"DELETE FROM temp.PotreroInventario"_s);
    c.execute(u"DELETE FROM temp.CalculadasInventario"_s);
    ultimosPesajes(c);
    potreros(c);
    calculadas(c);
    t.commit();
}

bool TablaInventarioPyNP(const std::shared_ptr<db::Connection>& c)
{
    if (!AtraparErrores(u"GenerarTabla"_s, u"basListados"_s, [&] { PrepararInventarioPyNP(c); }))
        return false;
    const bool copiada = GeneraTabla(c, QString::fromLatin1(kVistaCopiaInventario));
    // The breed and category serve the copy alone: the next build makes them again.
    const bool quitadas = AtraparErrores(u"GenerarTabla"_s, u"basListados"_s, [&] {
        TerminarLecturas(*c, u"CalculadasInventario"_s);
        c->execute(u"DROP VIEW IF EXISTS temp.%1"_s.arg(QString::fromLatin1(kVistaCopiaInventario)));
        c->execute(u"DROP TABLE IF EXISTS temp.CalculadasInventario"_s);
    });
    return copiada && quitadas;
}

}  // namespace basListados
