#include "listings/population/Salidas.h"

#include "core/AtraparErrores.h"
#include "core/db/Connection.h"
#include "core/db/MultiRowInsert.h"
#include "core/db/Statement.h"
#include "listings/ColumnasCalculadas.h"
#include "listings/MotorCalculo.h"
#include "listings/TablasListado.h"
#include "listings/population/OrdenGuardado.h"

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

// The moves' animals in ascending order, each with its picks (one entry
// per animal: of two moves of one animal, the later read stands).
struct Movidas {
    std::vector<qint64> ids;
    std::vector<Salida> datos;
    std::vector<qint64> leidos;  // every move's animal, as read

    Salida* buscar(qint64 id)
    {
        const auto it = std::lower_bound(ids.begin(), ids.end(), id);
        return it != ids.end() && *it == id ? &datos[size_t(it - ids.begin())] : nullptr;
    }
};

// The weighings picked for every animal that entered or left (`tabla`,
// one of the two movement tables) in the period; the first one only with
// `conPrimera`.
Movidas elegirPesadas(db::Connection& c, const QString& tabla, bool conPrimera)
{
    // The period's moves by animal (one each: both tables keep one per
    // animal); a move of no animal's number finds no animal in the view.
    // Read into a flat list and sorted once: a hash of a whole history's
    // large entries cost more to fill than the read itself.
    Movidas salidas;
    {
        // Each move's animal with its place read; the days stay where they
        // were read, and only the pairs are sorted.
        std::vector<std::pair<qint64, size_t>> leidas;
        std::vector<Valor> limites;
        db::Statement st = c.prepare(uR"(
SELECT s.IDAnimal, %2 FROM %1 s JOIN sb_FechasPoblacion f
ON s.Fecha >= f.I AND s.Fecha < f.F1)"_s.arg(tabla, DiaSiguiente(u"s.Fecha"_s)));
        sqlite3_stmt* raw = st.raw();
        while (st.next())
            if (sqlite3_column_type(raw, 0) == SQLITE_INTEGER) {
                leidas.emplace_back(sqlite3_column_int64(raw, 0), limites.size());
                limites.emplace_back().tomar(VistoDeColumna(raw, 1));
            }
        std::stable_sort(leidas.begin(), leidas.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        salidas.leidos.reserve(leidas.size());
        for (const auto& l : leidas)
            salidas.leidos.push_back(l.first);
        salidas.ids.reserve(leidas.size());
        salidas.datos.reserve(leidas.size());
        for (size_t i = 0; i < leidas.size(); ++i) {
            if (i + 1 < leidas.size() && leidas[i + 1].first == leidas[i].first)
                continue;
            salidas.ids.push_back(leidas[i].first);
            salidas.datos.emplace_back().limite = std::move(limites[leidas[i].second]);
        }
    }
    if (salidas.ids.empty())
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
            qint64(salidas.ids.size()) * 2 >= c.scalar(u"SELECT count(*) FROM Animales"_s).toLongLong();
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
                s = salidas.buscar(id);
            }
            if (!s)
                continue;
            const ValorVisto fecha = VistoDeColumna(raw, 1);
            if (fecha.tipo == SQLITE_NULL)
                continue;
            // The entry number is read only for a pick or a tie, the first
            // pick only where the listing shows it (the exits): most
            // weighings are passed over.
            auto fila = [raw] { return sqlite3_column_int64(raw, 3); };
            auto tomar = [&](Pesada& p) {
                p.hay = true;
                p.fila = fila();
                p.fecha.tomar(fecha);
                p.peso.tomar(VistoDeColumna(raw, 2));
            };
            if (conPrimera) {
                if (!s->primera.hay) {
                    tomar(s->primera);
                } else if (const int k = CompararGuardados(fecha, s->primera.fecha.visto());
                           k < 0 || (k == 0 && fila() < s->primera.fila)) {
                    tomar(s->primera);
                }
            }
            if (s->limite.tipo == SQLITE_NULL || fecha.tipo == SQLITE_BLOB
                || CompararGuardados(fecha, s->limite.visto()) >= 0)
                continue;
            if (!s->ultima.hay) {
                tomar(s->ultima);
            } else if (const int k = CompararGuardados(fecha, s->ultima.fecha.visto());
                       k > 0 || (k == 0 && fila() > s->ultima.fila)) {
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
void calculadas(db::Connection& c, const std::vector<qint64>& movidos)
{
    // The animal of each row the copy will hold (the moves of an animal
    // that is there), as the engine lists them: its reads are of these
    // animals alone when they are few. The flock's numbers in one read: a
    // look-up per move costs more over a whole history.
    std::vector<qint64> hay;
    {
        db::Statement st = c.prepare(u"SELECT IDAnimal FROM Animales"_s);
        sqlite3_stmt* raw = st.raw();
        while (st.next())
            hay.push_back(sqlite3_column_int64(raw, 0));
    }
    std::sort(hay.begin(), hay.end());
    QList<qint64> filas;
    filas.reserve(qsizetype(movidos.size()));
    for (const qint64 id : movidos)
        // The engine reads the animal of a row as a 32-bit number.
        if (id >= INT32_MIN && id <= INT32_MAX && std::binary_search(hay.begin(), hay.end(), id))
            filas << id;
    if (filas.isEmpty())
        return;
    QList<qint64> ids = filas;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    CeldasPorAnimal(c, filas, ids, {NumeroColumnaCalculada(u"Raza"_s), NumeroColumnaCalculada(u"Categoria"_s)},
                    u"INSERT INTO temp.CalculadasMovimientos (Animal, Raza, Categoria) VALUES"_s);
}

// One listing's pick table (`nombre`, emptied by `vaciar`), filled from the
// weighings picked for each animal that moved (`movimientos`; its first
// weighing too with `conPrimera`), in key order:
// `insertar` names the table's `columnas` columns, `tomado` says which
// animals get a row, `ligarPesadas` binds an animal's picks after its key
// (its row's parameters follow `base`).
template <class Tomado, class Ligar>
void escribirPesadas(const std::shared_ptr<db::Connection>& conexion, const QString& tabla, const QString& vista,
                     const QString& copia, const QString& nombre, const QString& vaciar, const QString& movimientos,
                     bool conPrimera, const QString& insertar, int columnas, Tomado tomado, Ligar ligarPesadas)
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
    const Movidas picks = elegirPesadas(c, movimientos, conPrimera);
    std::vector<size_t> elegidos;
    for (size_t i = 0; i < picks.ids.size(); ++i)
        if (tomado(picks.datos[i]))
            elegidos.push_back(i);
    // Many rows to a statement: a statement run per row costs more than
    // binding its values.
    db::MultiRowInsert(c, insertar + u" VALUES"_s, columnas, 100)
        .write(elegidos.size(), [&](sqlite3_stmt* ins, int primero, size_t k) {
            const size_t i = elegidos[k];
            sqlite3_bind_int64(ins, primero, picks.ids[i]);
            ligarPesadas(ins, primero - 1, picks.datos[i]);
        });
    calculadas(c, picks.leidos);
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
        u"DELETE FROM temp.PesajesSalidas"_s, u"SalidaAnimales"_s, true,
        u"INSERT INTO temp.PesajesSalidas (Animal, UltFecha, UltPeso, PrimFecha, PrimPeso)"_s, 5,
        [](const Salida& s) { return s.primera.hay; },
        [](sqlite3_stmt* ins, int base, const Salida& s) {
            LigarGuardado(ins, base + 2, s.ultima.fecha);
            LigarGuardado(ins, base + 3, s.ultima.peso);
            LigarGuardado(ins, base + 4, s.primera.fecha);
            LigarGuardado(ins, base + 5, s.primera.peso);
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
                    u"DELETE FROM temp.PesajesEntradas"_s, u"EntradaAnimales"_s, false,
                    u"INSERT INTO temp.PesajesEntradas (Animal, Peso)"_s, 2,
                    [](const Salida& s) { return s.ultima.hay; },
                    [](sqlite3_stmt* ins, int base, const Salida& s) { LigarGuardado(ins, base + 2, s.ultima.peso); });
}

bool TablaEntradas(const std::shared_ptr<db::Connection>& c)
{
    return construir(c, u"vw_ListEntradas"_s, kCopiaEntradas, &PrepararEntradas);
}

}  // namespace basListados
