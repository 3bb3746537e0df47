#include "listings/population/Salidas.h"

#include "core/AtraparErrores.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "listings/TablasListado.h"
#include "listings/population/OrdenGuardado.h"

#include <QHash>

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace basListados {

namespace {

// The two weighings of each animal that left, their day and weight as
// Pesajes declares them: the copy types the listing's columns by the
// declared type, and the values keep their storage class.
const QString kTabla =
    u"CREATE TEMP TABLE IF NOT EXISTS PesajesSalidas (Animal INTEGER PRIMARY KEY, UltFecha DATETIME, UltPeso REAL, "
    "PrimFecha DATETIME, PrimPeso REAL)"_s;

// The entries' last weighing, its weight declared as in Pesajes: the
// template's look-up gives the column that type.
const QString kTablaEntradas =
    u"CREATE TEMP TABLE IF NOT EXISTS PesajesEntradas (Animal INTEGER PRIMARY KEY, Peso REAL)"_s;

// The template view's columns, joins and order, with the picked weighings
// in place of its look-ups.
const QString kVista = uR"(
CREATE TEMP VIEW IF NOT EXISTS vw_ListSalidasListado AS
SELECT k.IDAnimal AS Animal, a.Nombre AS Nombre, k.Fecha AS FechaSalida, m.Nombre AS Madre, p.Nombre AS Padre,
       ROUND((julianday(substr(k.Fecha, 1, 10)) - julianday(substr(a.Nacimiento, 1, 10))) / 30.416, 2) AS EdadSalida,
       a.Sexo AS Sexo, 'Calculado' AS Raza, 'Calculado' AS Categoria, k.UltFecha AS UltPesaje, k.UltPeso AS UltimoPeso,
       ROUND((k.UltPeso - k.PrimPeso)
             / NULLIF(julianday(substr(k.UltFecha, 1, 10)) - julianday(substr(k.PrimFecha, 1, 10)), 0), 3)
         AS GananciaDiaria,
       ROUND(k.UltPeso - k.PrimPeso, 1) AS GananciaAcumulada, k.Valor AS Valor, r.NombreMotivo AS Motivo,
       k.Destino AS Destino
FROM (SELECT s.IDAnimal, s.Fecha, s.Valor, s.Destino, s.IDMotivoSalida, u.UltFecha, u.UltPeso, u.PrimFecha, u.PrimPeso
      FROM SalidaAnimales s JOIN sb_FechasPoblacion f ON s.Fecha >= f.I AND s.Fecha < f.F1
      LEFT JOIN temp.PesajesSalidas u ON u.Animal = s.IDAnimal) k
JOIN Animales a ON a.IDAnimal = k.IDAnimal
LEFT JOIN Animales m ON m.IDAnimal = a.IDMadre
LEFT JOIN Animales p ON p.IDAnimal = a.IDPadre
LEFT JOIN ListaMotivosSalida r ON r.IDMotivoSalida = k.IDMotivoSalida
ORDER BY k.Fecha, a.Nombre)"_s;

// The template's entries view with the picked weighing in place of its
// look-up; the weighing joins last, so the rows come in the same order.
const QString kVistaEntradasSql = uR"(
CREATE TEMP VIEW IF NOT EXISTS vw_ListEntradasListado AS
SELECT e.IDAnimal AS Animal, a.Nombre AS Nombre, e.Fecha AS FechaEntrada, m.Nombre AS Madre, p.Nombre AS Padre,
       ROUND((julianday(substr(e.Fecha, 1, 10)) - julianday(substr(a.Nacimiento, 1, 10))) / 30.416, 2) AS EdadEntrada,
       a.Sexo AS Sexo, 'Calculado' AS Raza, 'Calculado' AS Categoria, u.Peso AS Peso,
       a.ValorIngreso AS Valor, r.NombreMotivo AS Motivo, e.Origen AS Origen
FROM EntradaAnimales e
JOIN sb_FechasPoblacion f ON e.Fecha >= f.I AND e.Fecha < f.F1
JOIN Animales a ON a.IDAnimal = e.IDAnimal
LEFT JOIN Animales m ON m.IDAnimal = a.IDMadre
LEFT JOIN Animales p ON p.IDAnimal = a.IDPadre
LEFT JOIN ListaMotivosEntrada r ON r.IDMotivoEntrada = e.IDMotivoEntrada
LEFT JOIN temp.PesajesEntradas u ON u.Animal = e.IDAnimal
ORDER BY e.Fecha, a.Nombre)"_s;

// A value as the engine stored it.
struct Valor {
    int tipo = SQLITE_NULL;
    qint64 entero = 0;
    double real = 0;
    std::string bytes;

    ValorVisto visto() const { return {tipo, entero, real, bytes.data(), int(bytes.size())}; }
};

Valor guardar(const ValorVisto& v)
{
    Valor x;
    x.tipo = v.tipo;
    x.entero = v.entero;
    x.real = v.real;
    if (v.tipo == SQLITE_TEXT || v.tipo == SQLITE_BLOB)
        x.bytes.assign(v.bytes ? v.bytes : "", size_t(v.largo));
    return x;
}

// A failed bind would leave the parameter null: the row is not written so.
void ligar(sqlite3_stmt* st, int i, const Valor& v)
{
    int rc = SQLITE_OK;
    switch (v.tipo) {
    case SQLITE_INTEGER: rc = sqlite3_bind_int64(st, i, v.entero); break;
    case SQLITE_FLOAT: rc = sqlite3_bind_double(st, i, v.real); break;
    case SQLITE_TEXT: rc = sqlite3_bind_text(st, i, v.bytes.data(), int(v.bytes.size()), SQLITE_STATIC); break;
    case SQLITE_BLOB: rc = sqlite3_bind_blob(st, i, v.bytes.data(), int(v.bytes.size()), SQLITE_STATIC); break;
    default: rc = sqlite3_bind_null(st, i); break;
    }
    if (rc != SQLITE_OK)
        throw db::errorFromHandle(sqlite3_db_handle(st), rc, db::StatementKind::Other);
}

// One weighing picked for an exit.
struct Pesada {
    bool hay = false;
    qint64 fila = 0;
    Valor fecha, peso;
};

struct Salida {
    Valor limite;  // the day after it left, as date() gives it (a text, or none)
    Pesada ultima, primera;
};

// The weighings picked for every animal that entered or left (`tabla`,
// one of the two movement tables) in the period.
QHash<qint64, Salida> elegirPesadas(db::Connection& c, const QString& tabla)
{
    // The period's moves by animal (one each: both tables keep one per
    // animal); a move of no animal's number finds no animal in the view.
    QHash<qint64, Salida> salidas;
    {
        db::Statement st = c.prepare(uR"(
SELECT s.IDAnimal, date(s.Fecha, '+1 day') FROM %1 s JOIN sb_FechasPoblacion f
ON s.Fecha >= f.I AND s.Fecha < f.F1)"_s.arg(tabla));
        sqlite3_stmt* raw = st.raw();
        while (st.next())
            if (sqlite3_column_type(raw, 0) == SQLITE_INTEGER)
                salidas[sqlite3_column_int64(raw, 0)].limite = guardar(VistoDeColumna(raw, 1));
    }
    if (salidas.isEmpty())
        return salidas;

    // The weighings of the animals that moved, from the covering index (a
    // seek per move, each animal's weighings together; when most of the
    // flock moved, the whole index in one pass costs less), as the view's
    // look-ups order them: by date, then entry order (the index holds a
    // day's weighings by weight, so the entry number decides among equal
    // dates). The last one dated before the day after the move (numbers
    // before any text, texts bytewise, no blob); the first one with a date.
    {
        const bool todas =
            qint64(salidas.size()) * 2 >= c.scalar(u"SELECT count(*) FROM Animales"_s).toLongLong();
        db::Statement st = c.prepare(todas ? uR"(
SELECT x.IDAnimal, x.Fecha, x.Peso, x.rowid FROM Pesajes x INDEXED BY ix_Pesajes_IDAnimal_Fecha_Peso)"_s
                                           : uR"(
SELECT x.IDAnimal, x.Fecha, x.Peso, x.rowid
FROM %1 s JOIN sb_FechasPoblacion f ON s.Fecha >= f.I AND s.Fecha < f.F1
CROSS JOIN Pesajes x INDEXED BY ix_Pesajes_IDAnimal_Fecha_Peso
WHERE x.IDAnimal = s.IDAnimal)"_s.arg(tabla));
        sqlite3_stmt* raw = st.raw();
        qint64 actual = 0;
        Salida* s = nullptr;
        bool primero = true;
        while (st.next()) {
            if (sqlite3_column_type(raw, 0) != SQLITE_INTEGER)
                continue;
            const qint64 id = sqlite3_column_int64(raw, 0);
            if (primero || id != actual) {
                primero = false;
                actual = id;
                const auto it = salidas.find(id);
                s = it == salidas.end() ? nullptr : &*it;
            }
            if (!s)
                continue;
            const ValorVisto fecha = VistoDeColumna(raw, 1);
            if (fecha.tipo == SQLITE_NULL)
                continue;
            const qint64 fila = sqlite3_column_int64(raw, 3);
            auto tomar = [&](Pesada& p) {
                p.hay = true;
                p.fila = fila;
                p.fecha = guardar(fecha);
                p.peso = guardar(VistoDeColumna(raw, 2));
            };
            if (!s->primera.hay) {
                tomar(s->primera);
            } else if (const int k = CompararGuardados(fecha, s->primera.fecha.visto());
                       k < 0 || (k == 0 && fila < s->primera.fila)) {
                tomar(s->primera);
            }
            if (s->limite.tipo == SQLITE_NULL || fecha.tipo == SQLITE_BLOB
                || CompararGuardados(fecha, s->limite.visto()) >= 0)
                continue;
            if (!s->ultima.hay) {
                tomar(s->ultima);
            } else if (const int k = CompararGuardados(fecha, s->ultima.fecha.visto());
                       k > 0 || (k == 0 && fila > s->ultima.fila)) {
                tomar(s->ultima);
            }
        }
    }

    return salidas;
}

}  // namespace

void PrepararSalidas(const std::shared_ptr<db::Connection>& conexion)
{
    db::Connection& c = *conexion;
    c.execute(kTabla);
    c.execute(kVista);
    TerminarLecturas(c, u"PesajesSalidas"_s);
    db::Transaction t(conexion);
    c.execute(u"DELETE FROM temp.PesajesSalidas"_s);
    const QHash<qint64, Salida> salidas = elegirPesadas(c, u"SalidaAnimales"_s);
    std::vector<qint64> animales;
    animales.reserve(size_t(salidas.size()));
    for (auto it = salidas.cbegin(); it != salidas.cend(); ++it)
        if (it->primera.hay)
            animales.push_back(it.key());
    std::sort(animales.begin(), animales.end());
    db::Statement insertar = c.prepare(
        u"INSERT INTO temp.PesajesSalidas (Animal, UltFecha, UltPeso, PrimFecha, PrimPeso) VALUES (?, ?, ?, ?, ?)"_s);
    sqlite3_stmt* ins = insertar.raw();
    for (const qint64 id : animales) {
        const Salida& s = *salidas.constFind(id);
        sqlite3_reset(ins);
        sqlite3_bind_int64(ins, 1, id);
        ligar(ins, 2, s.ultima.fecha);
        ligar(ins, 3, s.ultima.peso);
        ligar(ins, 4, s.primera.fecha);
        ligar(ins, 5, s.primera.peso);
        if (const int rc = sqlite3_step(ins); rc != SQLITE_DONE)
            throw db::errorFromHandle(c.handle(), rc, db::StatementKind::Insert);
    }
    t.commit();
}

bool TablaSalidas(const std::shared_ptr<db::Connection>& c)
{
    // Without the template's view the listing is not available, as before.
    if (!c->hasView(u"vw_ListSalidas"_s))
        return GeneraTabla(c, u"vw_ListSalidas"_s);
    if (!AtraparErrores(u"GenerarTabla"_s, u"basListados"_s, [&] { PrepararSalidas(c); }))
        return false;
    return GeneraTabla(c, QString::fromLatin1(kVistaSalidas));
}

void PrepararEntradas(const std::shared_ptr<db::Connection>& conexion)
{
    db::Connection& c = *conexion;
    c.execute(kTablaEntradas);
    c.execute(kVistaEntradasSql);
    TerminarLecturas(c, u"PesajesEntradas"_s);
    db::Transaction t(conexion);
    c.execute(u"DELETE FROM temp.PesajesEntradas"_s);
    const QHash<qint64, Salida> entradas = elegirPesadas(c, u"EntradaAnimales"_s);
    std::vector<qint64> animales;
    animales.reserve(size_t(entradas.size()));
    for (auto it = entradas.cbegin(); it != entradas.cend(); ++it)
        if (it->ultima.hay)
            animales.push_back(it.key());
    std::sort(animales.begin(), animales.end());
    db::Statement insertar = c.prepare(u"INSERT INTO temp.PesajesEntradas (Animal, Peso) VALUES (?, ?)"_s);
    sqlite3_stmt* ins = insertar.raw();
    for (const qint64 id : animales) {
        sqlite3_reset(ins);
        sqlite3_bind_int64(ins, 1, id);
        ligar(ins, 2, entradas.constFind(id)->ultima.peso);
        if (const int rc = sqlite3_step(ins); rc != SQLITE_DONE)
            throw db::errorFromHandle(c.handle(), rc, db::StatementKind::Insert);
    }
    t.commit();
}

bool TablaEntradas(const std::shared_ptr<db::Connection>& c)
{
    if (!c->hasView(u"vw_ListEntradas"_s))
        return GeneraTabla(c, u"vw_ListEntradas"_s);
    if (!AtraparErrores(u"GenerarTabla"_s, u"basListados"_s, [&] { PrepararEntradas(c); }))
        return false;
    return GeneraTabla(c, QString::fromLatin1(kVistaEntradas));
}

}  // namespace basListados
