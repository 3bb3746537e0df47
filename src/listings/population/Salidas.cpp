#include "listings/population/Salidas.h"

#include "core/AtraparErrores.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "listings/ColumnasCalculadas.h"
#include "listings/MotorCalculo.h"
#include "listings/TablasListado.h"
#include "listings/population/OrdenGuardado.h"

#include <QHash>

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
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

// The breed and category cells the engine would compute after the copy,
// for the animals that moved; null where it still has to (no column type:
// the copy reads the kind of a placeholder's column from its name).
const QString kTablaCalculadas =
    u"CREATE TEMP TABLE IF NOT EXISTS CalculadasMovimientos (Animal INTEGER PRIMARY KEY, Raza, Categoria)"_s;

// The breed and category of the copy's view: those worked out before, or
// the template's placeholders.
QString raza(bool calculadas) { return calculadas ? u"IFNULL(x.Raza, 'Calculado')"_s : u"'Calculado'"_s; }
QString categoria(bool calculadas) { return calculadas ? u"IFNULL(x.Categoria, 'Calculado')"_s : u"'Calculado'"_s; }
QString calculadasDe(bool calculadas, const char* animal)
{
    return calculadas ? u"\nLEFT JOIN temp.CalculadasMovimientos x ON x.Animal = %1"_s.arg(QString::fromLatin1(animal))
                      : QString();
}

// Views the copy reads: with the breed and category worked out before.
constexpr const char* kCopiaSalidas = "vw_ListSalidasCopia";
constexpr const char* kCopiaEntradas = "vw_ListEntradasCopia";

// The template view's columns, joins and order, with the picked weighings
// in place of its look-ups.
QString vistaSalidas(const char* nombre, bool calculadas)
{
    return uR"(
CREATE TEMP VIEW IF NOT EXISTS %1 AS
SELECT k.IDAnimal AS Animal, a.Nombre AS Nombre, k.Fecha AS FechaSalida, m.Nombre AS Madre, p.Nombre AS Padre,
       ROUND((%5) / 30.416, 2) AS EdadSalida,
       a.Sexo AS Sexo, %2 AS Raza, %3 AS Categoria, k.UltFecha AS UltPesaje, k.UltPeso AS UltimoPeso,
       ROUND((k.UltPeso - k.PrimPeso) / NULLIF(%6, 0), 3)
         AS GananciaDiaria,
       ROUND(k.UltPeso - k.PrimPeso, 1) AS GananciaAcumulada, k.Valor AS Valor, r.NombreMotivo AS Motivo,
       k.Destino AS Destino
FROM (SELECT s.IDAnimal, s.Fecha, s.Valor, s.Destino, s.IDMotivoSalida, u.UltFecha, u.UltPeso, u.PrimFecha, u.PrimPeso
      FROM SalidaAnimales s JOIN sb_FechasPoblacion f ON s.Fecha >= f.I AND s.Fecha < f.F1
      LEFT JOIN temp.PesajesSalidas u ON u.Animal = s.IDAnimal) k
JOIN Animales a ON a.IDAnimal = k.IDAnimal
LEFT JOIN Animales m ON m.IDAnimal = a.IDMadre
LEFT JOIN Animales p ON p.IDAnimal = a.IDPadre
LEFT JOIN ListaMotivosSalida r ON r.IDMotivoSalida = k.IDMotivoSalida%4
ORDER BY k.Fecha, a.Nombre)"_s
        .arg(QString::fromLatin1(nombre), raza(calculadas), categoria(calculadas),
             calculadasDe(calculadas, "k.IDAnimal"), DiasEntre(u"k.Fecha"_s, u"a.Nacimiento"_s),
             DiasEntre(u"k.UltFecha"_s, u"k.PrimFecha"_s));
}

// The template's entries view with the picked weighing in place of its
// look-up; the builder's tables join last, so the rows come in the same order.
QString vistaEntradas(const char* nombre, bool calculadas)
{
    return uR"(
CREATE TEMP VIEW IF NOT EXISTS %1 AS
SELECT e.IDAnimal AS Animal, a.Nombre AS Nombre, e.Fecha AS FechaEntrada, m.Nombre AS Madre, p.Nombre AS Padre,
       ROUND((%5) / 30.416, 2) AS EdadEntrada,
       a.Sexo AS Sexo, %2 AS Raza, %3 AS Categoria, u.Peso AS Peso,
       a.ValorIngreso AS Valor, r.NombreMotivo AS Motivo, e.Origen AS Origen
FROM EntradaAnimales e
JOIN sb_FechasPoblacion f ON e.Fecha >= f.I AND e.Fecha < f.F1
JOIN Animales a ON a.IDAnimal = e.IDAnimal
LEFT JOIN Animales m ON m.IDAnimal = a.IDMadre
LEFT JOIN Animales p ON p.IDAnimal = a.IDPadre
LEFT JOIN ListaMotivosEntrada r ON r.IDMotivoEntrada = e.IDMotivoEntrada
LEFT JOIN temp.PesajesEntradas u ON u.Animal = e.IDAnimal%4
ORDER BY e.Fecha, a.Nombre)"_s
        .arg(QString::fromLatin1(nombre), raza(calculadas), categoria(calculadas),
             calculadasDe(calculadas, "e.IDAnimal"), DiasEntre(u"e.Fecha"_s, u"a.Nacimiento"_s));
}

using Valor = ValorGuardado;

Valor guardar(const ValorVisto& v)
{
    Valor x;
    x.tomar(v);
    return x;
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
    // Room for every move at once: a whole history grows the table through
    // many rehashes of large entries.
    salidas.reserve(c.scalar(uR"(
SELECT count(*) FROM %1 s JOIN sb_FechasPoblacion f ON s.Fecha >= f.I AND s.Fecha < f.F1)"_s.arg(tabla))
                        .toLongLong());
    {
        db::Statement st = c.prepare(uR"(
SELECT s.IDAnimal, %2 FROM %1 s JOIN sb_FechasPoblacion f
ON s.Fecha >= f.I AND s.Fecha < f.F1)"_s.arg(tabla, DiaSiguiente(u"s.Fecha"_s)));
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

// Each moved animal's breed and category as the engine computes them into
// the copy's placeholders (both are of the row's animal alone, for the same
// animals and period), so the copy writes them and the engine is not run
// over every row to write two cells. A value the copy would not keep as it
// stands (empty, or one of the engine's markers: the two columns have no
// display conversion) stays a placeholder, for the engine as before.
void calculadas(db::Connection& c, const QString& movimientos)
{
    // The animal of each row the copy will hold, as the engine lists them:
    // its reads are of these animals alone when they are few.
    QList<qint64> filas;
    {
        db::Statement st = c.prepare(uR"(
SELECT s.IDAnimal FROM %1 s JOIN sb_FechasPoblacion f ON s.Fecha >= f.I AND s.Fecha < f.F1
JOIN Animales a ON a.IDAnimal = s.IDAnimal)"_s.arg(movimientos));
        sqlite3_stmt* raw = st.raw();
        while (st.next()) {
            // The engine reads the animal of a row as a 32-bit number.
            const qint64 id = sqlite3_column_int64(raw, 0);
            if (sqlite3_column_type(raw, 0) == SQLITE_INTEGER && id >= INT32_MIN && id <= INT32_MAX)
                filas << id;
        }
    }
    if (filas.isEmpty())
        return;
    QList<qint64> ids = filas;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    CeldasPorAnimal(c, filas, ids, {NumeroColumnaCalculada(u"Raza"_s), NumeroColumnaCalculada(u"Categoria"_s)},
                    u"INSERT INTO temp.CalculadasMovimientos (Animal, Raza, Categoria) VALUES"_s);
}

// One listing's pick table (`nombre`, emptied by `vaciar`), filled from the
// weighings picked for each animal that moved (`movimientos`), in key order:
// `tomado` says which animals get a row, `ligarPesadas` binds an animal's
// picks after its key.
template <class Tomado, class Ligar>
void escribirPesadas(const std::shared_ptr<db::Connection>& conexion, const QString& tabla, const QString& vista,
                     const QString& copia, const QString& nombre, const QString& vaciar, const QString& movimientos,
                     const QString& insertar, Tomado tomado, Ligar ligarPesadas)
{
    db::Connection& c = *conexion;
    c.execute(tabla);
    c.execute(kTablaCalculadas);
    RegistrarDiasEntre(c);
    c.execute(vista);
    c.execute(copia);
    TerminarLecturas(c, nombre);
    TerminarLecturas(c, u"CalculadasMovimientos"_s);
    db::Transaction t(conexion);
    c.execute(vaciar);
    c.execute(u"DELETE FROM temp.CalculadasMovimientos"_s);
    const QHash<qint64, Salida> picks = elegirPesadas(c, movimientos);
    std::vector<qint64> animales;
    animales.reserve(size_t(picks.size()));
    for (auto it = picks.cbegin(); it != picks.cend(); ++it)
        if (tomado(*it))
            animales.push_back(it.key());
    std::sort(animales.begin(), animales.end());
    db::Statement st = c.prepare(insertar);
    sqlite3_stmt* ins = st.raw();
    for (const qint64 id : animales) {
        sqlite3_reset(ins);
        sqlite3_bind_int64(ins, 1, id);
        ligarPesadas(ins, *picks.constFind(id));
        if (const int rc = sqlite3_step(ins); rc != SQLITE_DONE)
            throw db::errorFromHandle(c.handle(), rc, db::StatementKind::Insert);
    }
    sqlite3_reset(ins);
    calculadas(c, movimientos);
    t.commit();
}

// The listing from its own view once the picks are written; without the
// template's view it is not available, as before.
bool construir(const std::shared_ptr<db::Connection>& c, const QString& plantilla, const char* copia,
               void (*preparar)(const std::shared_ptr<db::Connection>&))
{
    if (!c->hasView(plantilla))
        return GeneraTabla(c, plantilla);
    if (!AtraparErrores(u"GenerarTabla"_s, u"basListados"_s, [&] { preparar(c); }))
        return false;
    return GeneraTablaConCeldas(c, QString::fromLatin1(copia), u"CalculadasMovimientos"_s);
}

}  // namespace

void PrepararSalidas(const std::shared_ptr<db::Connection>& conexion)
{
    escribirPesadas(
        conexion, kTabla, vistaSalidas(kVistaSalidas, false), vistaSalidas(kCopiaSalidas, true), u"PesajesSalidas"_s,
        u"DELETE FROM temp.PesajesSalidas"_s, u"SalidaAnimales"_s,
        u"INSERT INTO temp.PesajesSalidas (Animal, UltFecha, UltPeso, PrimFecha, PrimPeso) VALUES (?, ?, ?, ?, ?)"_s,
        [](const Salida& s) { return s.primera.hay; },
        [](sqlite3_stmt* ins, const Salida& s) {
            LigarGuardado(ins, 2, s.ultima.fecha);
            LigarGuardado(ins, 3, s.ultima.peso);
            LigarGuardado(ins, 4, s.primera.fecha);
            LigarGuardado(ins, 5, s.primera.peso);
        });
}

bool TablaSalidas(const std::shared_ptr<db::Connection>& c)
{
    return construir(c, u"vw_ListSalidas"_s, kCopiaSalidas, &PrepararSalidas);
}

void PrepararEntradas(const std::shared_ptr<db::Connection>& conexion)
{
    escribirPesadas(conexion, kTablaEntradas, vistaEntradas(kVistaEntradas, false), vistaEntradas(kCopiaEntradas, true),
                    u"PesajesEntradas"_s,
                    u"DELETE FROM temp.PesajesEntradas"_s, u"EntradaAnimales"_s,
                    u"INSERT INTO temp.PesajesEntradas (Animal, Peso) VALUES (?, ?)"_s,
                    [](const Salida& s) { return s.ultima.hay; },
                    [](sqlite3_stmt* ins, const Salida& s) { LigarGuardado(ins, 2, s.ultima.peso); });
}

bool TablaEntradas(const std::shared_ptr<db::Connection>& c)
{
    return construir(c, u"vw_ListEntradas"_s, kCopiaEntradas, &PrepararEntradas);
}

}  // namespace basListados
