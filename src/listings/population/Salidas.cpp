#include "listings/population/Salidas.h"

#include "core/AtraparErrores.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"
#include "listings/columns/ColumnasCalculadas.h"
#include "listings/columns/MotorCalculo.h"
#include "listings/columns/ValoresAnimal.h"
#include "listings/fast/FilasEnMemoria.h"
#include "listings/fast/FormasListado.h"
#include "listings/pipeline/DeclaracionesListado.h"
#include "listings/pipeline/SeleccionListado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/population/OrdenGuardado.h"

#include <QHash>


#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

using namespace Qt::StringLiterals;

namespace basListados::poblacion {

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

// The exits' columns by their expressions over the moves, the animals and
// the picks: the template view's, with the picked weighings in place of its
// look-ups.
std::vector<std::pair<QString, QString>> columnasSalidas(bool calculadas)
{
    return {{u"Animal"_s, u"k.IDAnimal"_s},
            {u"Nombre"_s, u"a.Nombre"_s},
            {u"FechaSalida"_s, u"k.Fecha"_s},
            {u"Madre"_s, u"m.Nombre"_s},
            {u"Padre"_s, u"p.Nombre"_s},
            {u"EdadSalida"_s, u"ROUND((%1) / 30.416, 2)"_s.arg(DiasEntre(u"k.Fecha"_s, u"a.Nacimiento"_s))},
            {u"Sexo"_s, u"a.Sexo"_s},
            {u"Raza"_s, raza(calculadas)},
            {u"Categoria"_s, categoria(calculadas)},
            {u"UltPesaje"_s, u"k.UltFecha"_s},
            {u"UltimoPeso"_s, u"k.UltPeso"_s},
            {u"GananciaDiaria"_s,
             u"ROUND((k.UltPeso - k.PrimPeso) / NULLIF(%1, 0), 3)"_s.arg(DiasEntre(u"k.UltFecha"_s, u"k.PrimFecha"_s))},
            {u"GananciaAcumulada"_s, u"ROUND(k.UltPeso - k.PrimPeso, 1)"_s},
            {u"Valor"_s, u"k.Valor"_s},
            {u"Motivo"_s, u"r.NombreMotivo"_s},
            {u"Destino"_s, u"k.Destino"_s}};
}

// The entries' the same way, the picked weighing in place of the look-up.
std::vector<std::pair<QString, QString>> columnasEntradas(bool calculadas)
{
    return {{u"Animal"_s, u"e.IDAnimal"_s},
            {u"Nombre"_s, u"a.Nombre"_s},
            {u"FechaEntrada"_s, u"e.Fecha"_s},
            {u"Madre"_s, u"m.Nombre"_s},
            {u"Padre"_s, u"p.Nombre"_s},
            {u"EdadEntrada"_s, u"ROUND((%1) / 30.416, 2)"_s.arg(DiasEntre(u"e.Fecha"_s, u"a.Nacimiento"_s))},
            {u"Sexo"_s, u"a.Sexo"_s},
            {u"Raza"_s, raza(calculadas)},
            {u"Categoria"_s, categoria(calculadas)},
            {u"Peso"_s, u"u.Peso"_s},
            {u"Valor"_s, u"a.ValorIngreso"_s},
            {u"Motivo"_s, u"r.NombreMotivo"_s},
            {u"Origen"_s, u"e.Origen"_s}};
}

// The names of the columns a listing's builder makes, in its own order.
QStringList nombresDe(const std::vector<std::pair<QString, QString>>& columnas)
{
    QStringList r;
    for (const auto& c : columnas)
        r << c.first;
    return r;
}

// The template view's joins and order over the picks, its columns in the
// row's order (`lista`, ListaDeclarada).
QString vistaSalidas(const char* nombre, bool calculadas, const QString& lista)
{
    return uR"(
CREATE TEMP VIEW IF NOT EXISTS %1 AS
SELECT %3
FROM (SELECT s.IDAnimal, s.Fecha, s.Valor, s.Destino, s.IDMotivoSalida, u.UltFecha, u.UltPeso, u.PrimFecha, u.PrimPeso
      FROM SalidaAnimales s JOIN sb_FechasPoblacion f ON s.Fecha >= f.I AND s.Fecha < f.F1
      LEFT JOIN temp.PesajesSalidas u ON u.Animal = s.IDAnimal) k
JOIN Animales a ON a.IDAnimal = k.IDAnimal
LEFT JOIN Animales m ON m.IDAnimal = a.IDMadre
LEFT JOIN Animales p ON p.IDAnimal = a.IDPadre
LEFT JOIN ListaMotivosSalida r ON r.IDMotivoSalida = k.IDMotivoSalida%2
ORDER BY k.Fecha, a.Nombre)"_s
        .arg(QString::fromLatin1(nombre), calculadasDe(calculadas, "k.IDAnimal"), lista);
}

// The template's entries view over the picked weighing; the builder's
// tables join last, so the rows come in the same order.
QString vistaEntradas(const char* nombre, bool calculadas, const QString& lista)
{
    return uR"(
CREATE TEMP VIEW IF NOT EXISTS %1 AS
SELECT %3
FROM EntradaAnimales e
JOIN sb_FechasPoblacion f ON e.Fecha >= f.I AND e.Fecha < f.F1
JOIN Animales a ON a.IDAnimal = e.IDAnimal
LEFT JOIN Animales m ON m.IDAnimal = a.IDMadre
LEFT JOIN Animales p ON p.IDAnimal = a.IDPadre
LEFT JOIN ListaMotivosEntrada r ON r.IDMotivoEntrada = e.IDMotivoEntrada
LEFT JOIN temp.PesajesEntradas u ON u.Animal = e.IDAnimal%2
ORDER BY e.Fecha, a.Nombre)"_s
        .arg(QString::fromLatin1(nombre), calculadasDe(calculadas, "e.IDAnimal"), lista);
}

// One weighing picked for an exit.
struct Pesada {
    bool hay = false;
    qint64 fila = 0;
    ValorGuardado fecha, peso;
};

struct Salida {
    ValorGuardado limite;  // the day after it left, as date() gives it (a text, or none)
    Pesada ultima, primera;
};

// What the rows take of each moved animal (by its place among the picks'
// animals): its parents' numbers, birth, sex and entry value, as stored.
struct DelAnimal {
    bool hay = false;
    Valor madre, padre, nacimiento, sexo, valorIngreso;
};

// The moves' animals in ascending order, each with its picks (one entry
// per animal: of two moves of one animal, the later read stands).
struct Movidas {
    std::vector<qint64> ids;
    std::vector<Salida> datos;
    std::vector<qint64> leidos;  // every move's animal, as read
    // Each animal's breed and category as the engine gives them (two places
    // an animal into `celdas`; -1 where the placeholder stays), when the
    // rows are made here rather than by the copy's view.
    std::vector<int> calculadas;
    std::vector<QString> celdas;
    std::vector<DelAnimal> animales;  // by the animals' places, for those rows too

    Salida* buscar(qint64 id)
    {
        const auto it = std::lower_bound(ids.begin(), ids.end(), id);
        return it != ids.end() && *it == id ? &datos[size_t(it - ids.begin())] : nullptr;
    }
};

// More of each move, read with its animal and day: `columnas` follow them
// in the read (from its third column on), `fila` takes each move of a whole
// number.
struct LecturaMovimientos {
    QString columnas;
    std::function<void(const db::Statement&)> fila;
    // The rows' store, for what they take of each animal; its entry value
    // with `valorIngreso`.
    FilasEnMemoria* filas;
    bool valorIngreso;
};

// The weighings picked for every animal that entered or left (`tabla`,
// one of the two movement tables) in the period; the first one only with
// `conPrimera`.
Movidas elegirPesadas(db::Connection& c, const QString& tabla, bool conPrimera, const LecturaMovimientos* mas)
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
        std::vector<ValorGuardado> limites;
        // More of each move is read when most of the table moved in the
        // period: then a scan costs less than the day's index and a look-up
        // per move.
        db::Statement st = c.prepare(uR"(
SELECT s.IDAnimal, s.Fecha%2 FROM %1 s%3 JOIN sb_FechasPoblacion f
ON s.Fecha >= f.I AND s.Fecha < f.F1)"_s.arg(tabla, mas ? mas->columnas : QString(),
                                              mas ? u" NOT INDEXED"_s : QString()));
        // The day after each move as DiaSiguiente gives it: a plain day
        // here, any other by the engine's date().
        std::optional<db::Statement> otroDia;
        while (st.next())
            if (const db::CellView animal = st.view(0); animal.type == db::CellType::Integer) {
                leidas.emplace_back(animal.integer, limites.size());
                const db::CellView fecha = st.view(1);
                char dia[10];
                if (fecha.type == db::CellType::Text && DiaSiguienteTexto(fecha.bytes, fecha.size, dia)) {
                    limites.emplace_back().tomar({kTipoTexto, 0, 0, dia, 10});
                } else {
                    if (!otroDia)
                        otroDia.emplace(c.prepare(u"SELECT date(?1, '+1 day')"_s));
                    db::Statement& q = *otroDia;
                    q.bindCell(1, st, 1);
                    if (!q.next())
                        throw db::Error(0, u"El día siguiente no se pudo calcular."_s);
                    limites.emplace_back().tomar(VistoDeColumna(q, 0));
                    q.rewind();
                }
                if (mas)
                    mas->fila(st);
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
    // look-ups order them. The last one dated before the day after the move
    // (numbers before any text, texts bytewise, no blob), of one moment the
    // heavier, then the one entered last; the first one with a date, of one
    // moment the one entered first.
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
        qint64 actual = 0;
        Salida* s = nullptr;
        bool primero = true;
        while (st.next()) {
            const db::CellView animal = st.view(0);
            if (animal.type != db::CellType::Integer)
                continue;
            const qint64 id = animal.integer;
            if (primero || id != actual) {
                primero = false;
                actual = id;
                s = salidas.buscar(id);
            }
            if (!s)
                continue;
            const ValorVisto fecha = VistoDeColumna(st, 1);
            if (fecha.tipo == kTipoNulo)
                continue;
            // The entry number is read only for a pick or a tie, the first
            // pick only where the listing shows it (the exits): most
            // weighings are passed over.
            auto fila = [&st] { return st.int64(3); };
            auto tomar = [&](Pesada& p) {
                p.hay = true;
                p.fila = fila();
                p.fecha.tomar(fecha);
                p.peso.tomar(VistoDeColumna(st, 2));
            };
            if (conPrimera) {
                if (!s->primera.hay) {
                    tomar(s->primera);
                } else if (const int k = CompararGuardados(fecha, s->primera.fecha.visto());
                           k < 0 || (k == 0 && fila() < s->primera.fila)) {
                    tomar(s->primera);
                }
            }
            if (s->limite.tipo == kTipoNulo || fecha.tipo == kTipoBlob
                || CompararGuardados(fecha, s->limite.visto()) >= 0)
                continue;
            if (!s->ultima.hay) {
                tomar(s->ultima);
            } else if (const int k = CompararGuardados(fecha, s->ultima.fecha.visto()); k > 0) {
                tomar(s->ultima);
            } else if (k == 0) {
                const int kp = CompararGuardados(VistoDeColumna(st, 2), s->ultima.peso.visto());
                if (kp > 0 || (kp == 0 && fila() > s->ultima.fila))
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
void calculadas(db::Connection& c, Movidas& picks, const LecturaMovimientos* mas)
{
    const bool enMemoria = mas != nullptr;
    const std::vector<qint64>& movidos = picks.leidos;
    if (enMemoria)
        picks.calculadas.assign(picks.ids.size() * 2, -1);
    // The animal of each row the copy will hold (the moves of an animal
    // that is there), as the engine lists them: its reads are of these
    // animals alone when they are few. The flock's numbers in one read: a
    // look-up per move costs more over a whole history.
    std::vector<qint64> hay;
    // Every animal's row for the category too: the engine's own read of
    // the table would be the same one again.
    std::vector<AnimalCategoria> rebano;
    if (enMemoria) {
        // With what the rows take of each moved animal: one read of the
        // table serves both.
        FilasEnMemoria& f = *mas->filas;
        picks.animales.assign(picks.ids.size(), DelAnimal{});
        // The category's columns first, as LeerAnimalCategoria takes them.
        // Without the entry value they all lie in the covering index of the
        // flock's listing columns, read through its term (it drops no row:
        // IDAnimal is the key) instead of the animals' long rows.
        db::Statement st = c.prepare(
            u"SELECT IDAnimal, Sexo, Nacimiento, FechaDeSalida, Rep, IDMadre, IDPadre%1 ORDER BY IDAnimal"_s.arg(
                mas->valorIngreso ? u", ValorIngreso FROM Animales"_s
                                  : u" FROM Animales WHERE typeof(IDAnimal) = 'integer'"_s));
        size_t k = 0;
        while (st.next()) {
            const qint64 id = st.int64(0);
            hay.push_back(id);
            rebano.push_back(LeerAnimalCategoria(st, 0));
            while (k < picks.ids.size() && picks.ids[k] < id)
                ++k;
            if (k == picks.ids.size() || picks.ids[k] != id)
                continue;
            DelAnimal& a = picks.animales[k];
            a.hay = true;
            a.sexo = guardar(f, st, 1);
            a.nacimiento = guardar(f, st, 2);
            a.madre = guardar(f, st, 5);
            a.padre = guardar(f, st, 6);
            if (mas->valorIngreso)
                a.valorIngreso = guardar(f, st, 7);
        }
    } else {
        db::Statement st = c.prepare(u"SELECT IDAnimal FROM Animales"_s);
        while (st.next())
            hay.push_back(st.int64(0));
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
    const QList<int> columnas = {NumeroColumnaCalculada(u"Raza"_s), NumeroColumnaCalculada(u"Categoria"_s)};
    if (!enMemoria) {
        CeldasPorAnimal(c, filas, ids, columnas,
                        u"INSERT INTO temp.CalculadasMovimientos (Animal, Raza, Categoria) VALUES"_s);
        return;
    }
    // Kept here for the rows made in memory, each distinct cell once: a
    // table written only to be read back cost more than the cells.
    QHash<QString, int> distintas;
    size_t k = 0;
    CeldasPorAnimal(
        c, filas, ids, columnas,
        [&](qint64 id, qsizetype j, const QString* celda) {
            while (picks.ids[k] < id)
                ++k;
            if (!celda)
                return;
            auto it = distintas.constFind(*celda);
            if (it == distintas.constEnd()) {
                it = distintas.insert(*celda, int(picks.celdas.size()));
                picks.celdas.push_back(*celda);
            }
            picks.calculadas[k * 2 + size_t(j)] = *it;
        },
        [&rebano](ColumnasCalculadas& calculo) { calculo.TomarAnimalesCategoria(std::move(rebano)); });
}

// One listing's pick table (`nombre`, emptied by `vaciar`), filled from the
// weighings picked for each animal that moved (`movimientos`; its first
// weighing too with `conPrimera`), in key order:
// `insertar` names the table's `columnas` columns, `tomado` says which
// animals get a row, `ligarPesadas` binds an animal's picks after its key
// (its row's parameters follow `base`).
// `mas` reads more of each move on the way. Gives the picks.
template <class Tomado, class Ligar>
Movidas escribirPesadas(const std::shared_ptr<db::Connection>& conexion, const QString& tabla, const QString& vista,
                        const QString& copia, const QString& nombre, const QString& vaciar, const QString& movimientos,
                        bool conPrimera, const QString& insertar, int columnas, Tomado tomado, Ligar ligarPesadas,
                        const LecturaMovimientos* mas)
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
    Movidas picks = elegirPesadas(c, movimientos, conPrimera, mas);
    std::vector<size_t> elegidos;
    for (size_t i = 0; i < picks.ids.size(); ++i)
        if (tomado(picks.datos[i]))
            elegidos.push_back(i);
    // The picks outlive the statement: their bytes are bound in place.
    db::Statement ins = c.prepare(insertar + u" VALUES "_s + db::rowOfParameters(columnas));
    for (const size_t i : elegidos) {
        ins.bindInt64(1, picks.ids[i]);
        ligarPesadas(ins, 0, picks.datos[i]);
        ins.run();
        ins.reset();
    }
    calculadas(c, picks, mas);
    t.commit();
    return picks;
}


// ---- A whole history's rows, read once and sorted here ----------------------

// The columns both listings begin with, in the builders' own lists.
enum Columna { kAnimal, kNombre, kFecha, kMadre, kPadre, kEdad, kSexo, kRaza, kCategoria, kPrimeras };

// What one listing's rows take from its moves, its animals and its picks,
// and where each goes in the row's work table, taken by name once a build.
struct Forma {
    QString copia;  // the copy's view: the names and declared types served
    QString filas, vista;  // the table serving the rows and the copy's view of it
    QString movimientos;  // the moves' table
    int columnas = 0;
    int lugares[kPrimeras] = {};  // the first columns' places, by Columna
    QString motivos;  // the reasons' names by their number
    QString motivoMovimiento;  // the move's reason's column
    QString propias;  // the move's own columns, read after its day, entry and reason
    std::vector<int> destinoPropias = {};
    int motivo = -1;
    int valorIngreso = -1;  // the animal's entry value's column; -1 for none
    QString pesadas;  // the picks as the view reads them, after the animal
    std::vector<int> destinoPesadas = {};  // the place of each of the picks' columns read
    int nPesadas = 0;
};

// The places of the builder's columns in the row's work table; none when
// the row's columns are not those the builder makes. `forma` has the rest.
std::optional<Forma> formaDe(const DeclaracionListado& fila, const std::vector<std::pair<QString, QString>>& hechas,
                             Forma forma, const QStringList& propias, const QStringList& pesadas,
                             const QString& valorIngreso)
{
    const QStringList nombres = nombresDe(hechas);
    if (!LugaresDeclarados(fila, nombres))
        return std::nullopt;
    const QStringList d = ColumnasDeclaradas(fila);
    auto lugar = [&d](const QString& nombre) { return int(d.indexOf(nombre)); };
    forma.columnas = int(d.size());
    for (int k = 0; k < kPrimeras; ++k)
        forma.lugares[k] = lugar(nombres[k]);
    for (const QString& p : propias)
        forma.destinoPropias.push_back(lugar(p));
    for (const QString& p : pesadas)
        forma.destinoPesadas.push_back(lugar(p));
    forma.nPesadas = int(pesadas.size());
    forma.motivo = lugar(u"Motivo"_s);
    forma.valorIngreso = valorIngreso.isEmpty() ? -1 : lugar(valorIngreso);
    return forma;
}

std::optional<Forma> formaEntradas(const DeclaracionListado& fila)
{
    return formaDe(fila, columnasEntradas(true),
                   {.copia = QString::fromLatin1(kCopiaEntradas),
                    .filas = u"FilasEntradas"_s,
                    .vista = u"vw_ListEntradasFilas"_s,
                    .movimientos = u"EntradaAnimales"_s,
                    .motivos = u"SELECT IDMotivoEntrada, NombreMotivo FROM ListaMotivosEntrada"_s,
                    .motivoMovimiento = u"IDMotivoEntrada"_s,
                    .propias = u", s.Origen"_s,
                    .pesadas = u"SELECT u.Animal, u.Peso FROM temp.PesajesEntradas u ORDER BY u.Animal"_s},
                   {u"Origen"_s}, {u"Peso"_s}, u"Valor"_s);
}

std::optional<Forma> formaSalidas(const DeclaracionListado& fila)
{
    return formaDe(
        fila, columnasSalidas(true),
        {.copia = QString::fromLatin1(kCopiaSalidas),
         .filas = u"FilasSalidas"_s,
         .vista = u"vw_ListSalidasFilas"_s,
         .movimientos = u"SalidaAnimales"_s,
         .motivos = u"SELECT IDMotivoSalida, NombreMotivo FROM ListaMotivosSalida"_s,
         .motivoMovimiento = u"IDMotivoSalida"_s,
         .propias = u", s.Valor, s.Destino"_s,
         // The gains by the view's own expressions over the picks.
         .pesadas = uR"(SELECT u.Animal, u.UltFecha, u.UltPeso, ROUND((u.UltPeso - u.PrimPeso) / NULLIF(%1, 0), 3),
       ROUND(u.UltPeso - u.PrimPeso, 1)
FROM temp.PesajesSalidas u ORDER BY u.Animal)"_s.arg(DiasEntre(u"u.UltFecha"_s, u"u.PrimFecha"_s))},
        {u"Valor"_s, u"Destino"_s}, {u"UltPesaje"_s, u"UltimoPeso"_s, u"GananciaDiaria"_s, u"GananciaAcumulada"_s}, {});
}

// One move as read: its animal (a whole number), entry, day, reason and
// own columns.
struct Movimiento {
    qint64 animal, entrada;
    Valor fecha, motivo;
    Valor propias[2];
};

// The moves' reader for the picks' pass: their columns into `f`'s store.
LecturaMovimientos lecturaDe(const Forma& forma, FilasEnMemoria& f, std::vector<Movimiento>& leidos)
{
    const auto propias = forma.destinoPropias.size();
    return {u", s.Fecha, s.rowid, s.%1%2"_s.arg(forma.motivoMovimiento, forma.propias),
            [&f, &leidos, propias](const db::Statement& st) {
                Movimiento& m = leidos.emplace_back();
                m.animal = st.int64(0);
                m.fecha = guardar(f, st, 2);
                m.entrada = st.int64(3);
                m.motivo = guardar(f, st, 4);
                for (size_t i = 0; i < propias; ++i)
                    m.propias[i] = guardar(f, st, 5 + int(i));
            },
            &f, forma.valorIngreso >= 0};
}

// The age at the move, ROUND((days) / 30.416, 2), by the engine itself: once
// per number of days between two plain dates (a history's ages repeat), and
// by the view's own expression for any other pair.
class Edades {
public:
    explicit Edades(db::Connection& c)
        : porDias_(c.prepare(u"SELECT ROUND((?1) / 30.416, 2)"_s)),
          otra_(c.prepare(u"SELECT ROUND((%1) / 30.416, 2)"_s.arg(DiasEntre(u"?1"_s, u"?2"_s))))
    {
    }
    Valor edad(FilasEnMemoria& f, const Valor& fecha, const Valor& nacimiento)
    {
        auto texto = [&f](const Valor& v) {
            return std::string_view(f.bytes.constData() + v.entero, size_t(v.largo));
        };
        if (fecha.tipo == kTipoTexto && nacimiento.tipo == kTipoTexto)
            if (const auto dias = DiasEntreTextos(texto(fecha), texto(nacimiento))) {
                const auto [it, nueva] = hechas_.try_emplace(std::bit_cast<quint64>(*dias));
                if (nueva) {
                    porDias_.bindReal(1, *dias);
                    it->second = paso(f, porDias_);
                }
                return it->second;
            }
        Ligar(f, otra_, 1, fecha);
        Ligar(f, otra_, 2, nacimiento);
        return paso(f, otra_);
    }

private:
    // Reset once read, so the statement is not left running between rows.
    static Valor paso(FilasEnMemoria& f, db::Statement& st)
    {
        if (!st.next())
            throw db::Error(0, u"La edad no se pudo calcular."_s);
        const Valor v = guardar(f, st, 0);
        st.rewind();
        return v;
    }
    db::Statement porDias_, otra_;
    std::unordered_map<quint64, Valor> hechas_;
};

// Whether the picks as read from the weighings' index are what their table
// gives back: its columns' affinities (REAL weight, NUMERIC day) are those
// Pesajes declares, under which every stored value stays as it is but a
// whole number in a weight, which turns real.
bool picksComoSuTabla(db::Connection& c)
{
    auto afinidad = [&c](const QString& columna) {
        const std::optional<db::ColumnInfo> info = c.columnInfo(u"Pesajes"_s, columna);
        return info ? AfinidadDeclarada(info->declaredType) : 'b';
    };
    return afinidad(u"Peso"_s) == 'r' && afinidad(u"Fecha"_s) == 'n';
}

// A pick's value into the store as its table holds it: a weight's whole
// number as a real.
Valor comoEnTabla(FilasEnMemoria& f, const ValorGuardado& v, bool peso)
{
    const Valor r = guardar(f, v.visto());
    return peso ? ComoReal(r) : r;
}

// The exits' gains, by the view's own expressions over the picks: worked
// out here for two numeric weights, two plain days and a quotient clear of
// a rounding half, as the engine's functions give them; by the expressions
// for anything else.
class Ganancias {
public:
    Ganancias(db::Connection& c) : c_(c) {}
    // The daily and the whole gain of the animal's picks, into `destino`.
    void hacer(FilasEnMemoria& f, const Salida& s, const Valor& ultPeso, const Valor& ultFecha, Valor* destino)
    {
        auto numero = [](const Valor& v) { return v.tipo == kTipoReal; };
        const ValorGuardado& primera = s.primera.peso;
        const bool primeraNumero = primera.tipo == kTipoEntero || primera.tipo == kTipoReal;
        if (ultPeso.tipo == kTipoNulo || primera.tipo == kTipoNulo) {
            destino[0] = destino[1] = Valor{};
            return;
        }
        if (numero(ultPeso) && primeraNumero && ultFecha.tipo == kTipoTexto
            && s.primera.fecha.tipo == kTipoTexto) {
            const double p = primera.tipo == kTipoEntero ? double(primera.entero) : primera.real;
            const double d = ultPeso.real - p;
            const auto dias =
                DiasEntreTextos(std::string_view(f.bytes.constData() + ultFecha.entero, size_t(ultFecha.largo)),
                                std::string_view(s.primera.fecha.bytes));
            if (std::isfinite(d) && dias) {
                const auto acumulada = db::roundClearOfHalf(d, 1);
                std::optional<double> diaria;
                if (*dias != 0)
                    diaria = std::isfinite(d / *dias) ? db::roundClearOfHalf(d / *dias, 3) : std::nullopt;
                if (acumulada && (*dias == 0 || diaria)) {
                    destino[0] = *dias == 0 ? Valor{} : real(*diaria);
                    destino[1] = real(*acumulada);
                    return;
                }
            }
        }
        if (!st_)
            st_.emplace(c_.prepare(u"SELECT ROUND((?1 - ?2) / NULLIF(%1, 0), 3), ROUND(?1 - ?2, 1)"_s.arg(
                DiasEntre(u"?3"_s, u"?4"_s))));
        db::Statement& st = *st_;
        Ligar(f, st, 1, ultPeso);
        Ligar(f, st, 2, comoEnTabla(f, primera, true));
        Ligar(f, st, 3, ultFecha);
        Ligar(f, st, 4, comoEnTabla(f, s.primera.fecha, false));
        if (!st.next())
            throw db::Error(0, u"La ganancia no se pudo calcular."_s);
        destino[0] = guardar(f, st, 0);
        destino[1] = guardar(f, st, 1);
        st.rewind();
    }

private:
    static Valor real(double x)
    {
        Valor v;
        v.tipo = kTipoReal;
        v.real = x;
        return v;
    }
    db::Connection& c_;
    std::optional<db::Statement> st_;
};

// The rows of the copy's view, read and sorted here: the moves, the animals
// and their names, the reasons, the picks and the breed and category cells
// already written, each read once, in the view's order (day, name, then the
// entry, as the day's index gives ties). The cells of a column of few
// distinct values, and of the name, are made once per value or animal.
void leerFilas(db::Connection& c, const Forma& forma, FilasEnMemoria& f, const Movidas& picks,
               const std::vector<Movimiento>& movimientos)
{
    DeclararComoVista(c, forma.copia, f);
    PrepararCopia(c);
    const Nombres deAnimal =
        LeerNombres(c, f, CeldaDeFuente(f.nombres.at(forma.lugares[kNombre]), f.tipos.at(forma.lugares[kNombre]), u"Nombre"_s));
    auto lugar = [&picks](qint64 id) -> qsizetype {
        const auto it = std::lower_bound(picks.ids.begin(), picks.ids.end(), id);
        return it != picks.ids.end() && *it == id ? it - picks.ids.begin() : -1;
    };

    const std::vector<DelAnimal>& animales = picks.animales;
    std::unordered_map<qint64, Valor> motivos;
    {
        db::Statement st = c.prepare(forma.motivos);
        while (st.next())
            if (st.cellType(0) == db::CellType::Integer)
                motivos.emplace(st.int64(0), guardar(f, st, 1));
    }
    // The picks and the breed and category cells as their tables hold them
    // (the view reads them through their columns' affinity).
    std::vector<Valor> pesadas(picks.ids.size() * size_t(forma.nPesadas));
    if (picksComoSuTabla(c)) {
        // From the picks themselves: the table's read gave back what was
        // written, and the gains cost more by their expressions.
        Ganancias ganancias(c);
        const bool salidas = forma.nPesadas == 4;
        for (size_t i = 0; i < picks.ids.size(); ++i) {
            const Salida& s = picks.datos[i];
            Valor* p = pesadas.data() + i * size_t(forma.nPesadas);
            if (!salidas) {
                if (s.ultima.hay)
                    p[0] = comoEnTabla(f, s.ultima.peso, true);
            } else if (s.primera.hay) {
                p[0] = comoEnTabla(f, s.ultima.fecha, false);
                p[1] = comoEnTabla(f, s.ultima.peso, true);
                ganancias.hacer(f, s, p[1], p[0], p + 2);
            }
        }
    } else {
        db::Statement st = c.prepare(forma.pesadas);
        while (st.next())
            if (const qsizetype k = lugar(st.int64(0)); k >= 0)
                for (int j = 0; j < forma.nPesadas; ++j)
                    pesadas[size_t(k) * size_t(forma.nPesadas) + size_t(j)] = guardar(f, st, 1 + j);
    }
    std::vector<Valor> razas(picks.ids.size() * 2);
    {
        // The view's placeholder where none was worked out.
        Valor marca;
        marca.tipo = kTipoTexto;
        marca.entero = f.bytes.size();
        marca.largo = 9;
        f.bytes.append("Calculado", 10);
        // Each distinct cell as the copy's table would have held it: bound
        // as the engine writes its cells, UTF-16, and read back as text.
        std::vector<Valor> celdas;
        celdas.reserve(picks.celdas.size());
        db::Statement st = c.prepare(u"SELECT ?1"_s);
        for (const QString& celda : picks.celdas) {
            st.bindText(1, celda);
            if (!st.next())
                throw db::Error(0, u"La celda no se pudo leer."_s);
            celdas.push_back(guardar(f, st, 0));
            st.rewind();
        }
        for (size_t i = 0; i < razas.size(); ++i)
            razas[i] = picks.calculadas[i] < 0 ? marca : celdas[size_t(picks.calculadas[i])];
    }

    // The rows, in the moves' order read.
    Edades edades(c);
    std::vector<int> nombre;
    std::vector<qint64> entradas;
    f.celdas.reserve(movimientos.size() * size_t(f.columnas));
    for (const Movimiento& m : movimientos) {
        const Nombre* n = deAnimal.buscar(m.animal);
        const qsizetype k = lugar(m.animal);
        if (!n || k < 0 || !animales[size_t(k)].hay)
            continue;
        const DelAnimal& a = animales[size_t(k)];
        const size_t fila = f.filas();
        f.celdas.resize(f.celdas.size() + size_t(f.columnas));
        Valor numero;
        numero.tipo = kTipoEntero;
        numero.entero = m.animal;
        auto padre = [&deAnimal](const Valor& id) {
            const Nombre* p = id.tipo == kTipoEntero ? deAnimal.buscar(id.entero) : nullptr;
            return p ? p->valor : Valor{};
        };
        f.en(fila, forma.lugares[kAnimal]) = numero;
        f.en(fila, forma.lugares[kNombre]) = n->valor;
        f.en(fila, forma.lugares[kFecha]) = m.fecha;
        f.en(fila, forma.lugares[kMadre]) = padre(a.madre);
        f.en(fila, forma.lugares[kPadre]) = padre(a.padre);
        f.en(fila, forma.lugares[kEdad]) = edades.edad(f, m.fecha, a.nacimiento);
        f.en(fila, forma.lugares[kSexo]) = a.sexo;
        f.en(fila, forma.lugares[kRaza]) = razas[size_t(k) * 2];
        f.en(fila, forma.lugares[kCategoria]) = razas[size_t(k) * 2 + 1];
        for (int j = 0; j < forma.nPesadas; ++j)
            f.en(fila, forma.destinoPesadas[size_t(j)]) = pesadas[size_t(k) * size_t(forma.nPesadas) + size_t(j)];
        if (forma.valorIngreso >= 0)
            f.en(fila, forma.valorIngreso) = a.valorIngreso;
        const auto motivo = m.motivo.tipo == kTipoEntero ? motivos.find(m.motivo.entero) : motivos.end();
        f.en(fila, forma.motivo) = motivo != motivos.end() ? motivo->second : Valor{};
        for (size_t j = 0; j < forma.destinoPropias.size(); ++j)
            f.en(fila, forma.destinoPropias[j]) = m.propias[j];
        nombre.push_back(n->rango);
        entradas.push_back(m.entrada);
    }

    // By day and name, as the view sorts them, over the values as stored.
    const size_t n = f.filas();
    const int fecha = forma.lugares[kFecha];
    const Grupos dias = agrupar(f, fecha);
    const std::vector<int> dia = rangos(f, fecha, false, dias);
    f.orden.resize(n);
    std::iota(f.orden.begin(), f.orden.end(), 0);
    std::sort(f.orden.begin(), f.orden.end(), [&](int x, int y) {
        if (dia[size_t(x)] != dia[size_t(y)])
            return dia[size_t(x)] < dia[size_t(y)];
        if (nombre[size_t(x)] != nombre[size_t(y)])
            return nombre[size_t(x)] < nombre[size_t(y)];
        return entradas[size_t(x)] < entradas[size_t(y)];
    });

    // The cells after the order. A cell made alone costs a statement's step,
    // several of the copy's: a column of many distinct values is left to it,
    // as the breed and category are (their placeholders the copy counts), and
    // every column when a cell made here would be one.
    std::vector<Grupos> grupos(size_t(f.columnas));
    std::vector<const Grupos*> deColumna(size_t(f.columnas));
    for (int col = 0; col < f.columnas; ++col) {
        if (col == forma.lugares[kAnimal] || col == forma.lugares[kNombre] || col == forma.lugares[kRaza]
            || col == forma.lugares[kCategoria])
            continue;
        grupos[size_t(col)] = col == fecha ? dias : agrupar(f, col);
        deColumna[size_t(col)] = &grupos[size_t(col)];
    }
    HacerCeldasPorGrupo(c, f, deAnimal, forma.lugares[kAnimal], forma.lugares[kNombre], 0, deColumna);
}

// The copy's view and its cells serve one copy.
bool quitarCopia(const std::shared_ptr<db::Connection>& c, const QString& copia)
{
    return AtraparErrores(u"GenerarTabla"_s, u"basListados"_s, [&] {
        TerminarLecturas(*c, u"CalculadasMovimientos"_s);
        c->execute(u"DROP VIEW IF EXISTS temp.\"%1\""_s.arg(copia));
        c->execute(u"DROP TABLE IF EXISTS temp.CalculadasMovimientos"_s);
    });
}

// The listing from its own view once the picks are written; without the
// template's view it is not available, as before. When most of the flock
// moved in the period (a whole history), the copy reads the rows made here
// instead: the view's joins and sort, row by row, cost more than reading
// each table once; for a few moves its look-ups cost less than reading
// every animal.
using Preparar = Movidas (*)(const std::shared_ptr<db::Connection>&, const DeclaracionListado&,
                             const LecturaMovimientos*);
bool construir(const std::shared_ptr<db::Connection>& c, const QString& plantilla, const DeclaracionListado& fila,
               const std::optional<Forma>& deFila, Preparar preparar)
{
    if (!c->hasView(plantilla))
        return GeneraTabla(c, plantilla);
    // A row with a column the builder does not make is its view's copy.
    if (!deFila)
        return GeneraTablaDeclarada(c, fila);
    const Forma& forma = *deFila;
    bool enMemoria = false;
    if (!AtraparErrores(u"GenerarTabla"_s, u"basListados"_s, [&] {
            // The period's moves counted on the day's index: the pages the
            // view's read of them takes next.
            enMemoria = UsarRapida(ConForma::Salidas,
                                   c->scalar(u"SELECT count(*) FROM %1 s JOIN sb_FechasPoblacion f "
                                             "ON s.Fecha >= f.I AND s.Fecha < f.F1"_s.arg(forma.movimientos))
                                               .toLongLong() * 2
                                       >= c->scalar(u"SELECT count(*) FROM Animales"_s).toLongLong());
        }))
        return false;
    if (!enMemoria) {
        if (!AtraparErrores(u"GenerarTabla"_s, u"basListados"_s, [&] { preparar(c, fila, nullptr); }))
            return false;
        return GeneraTablaConCeldas(c, forma.copia, u"CalculadasMovimientos"_s);
    }
    FilasEnMemoria filas(forma.columnas);
    std::vector<Movimiento> movimientos;
    const LecturaMovimientos lectura = lecturaDe(forma, filas, movimientos);
    Movidas picks;
    if (!AtraparErrores(u"GenerarTabla"_s, u"basListados"_s, [&] { picks = preparar(c, fila, &lectura); }))
        return false;
    const bool copiada = CopiarFilasEnMemoria(c, filas, forma.filas, forma.vista,
                                              [&] { leerFilas(*c, forma, filas, picks, movimientos); });
    const bool quitada = quitarCopia(c, forma.copia);
    // Every row is of one of the farm's animals, read by its number; the
    // engine's pass, when the copy left it placeholders, writes more.
    if (copiada && quitada && !CopiaConMarcas())
        CopiaDeAnimalesDeLaFinca(*c);
    return copiada && quitada;
}

// A view's columns in the row's order; a row the builder cannot make has
// its copy taken before (construir).
QString listaDe(const DeclaracionListado& fila, const std::vector<std::pair<QString, QString>>& columnas)
{
    const std::optional<QString> lista = ListaDeclarada(fila, columnas);
    if (!lista)
        throw db::Error(0, u"El listado %1 pide columnas que su constructor no hace."_s.arg(fila.codigo));
    return *lista;
}

Movidas prepararSalidas(const std::shared_ptr<db::Connection>& conexion, const DeclaracionListado& fila,
                        const LecturaMovimientos* mas)
{
    return escribirPesadas(
        conexion, kTabla, vistaSalidas(kVistaSalidas, false, listaDe(fila, columnasSalidas(false))),
        vistaSalidas(kCopiaSalidas, true, listaDe(fila, columnasSalidas(true))), u"PesajesSalidas"_s,
        u"DELETE FROM temp.PesajesSalidas"_s, u"SalidaAnimales"_s, true,
        u"INSERT INTO temp.PesajesSalidas (Animal, UltFecha, UltPeso, PrimFecha, PrimPeso)"_s, 5,
        [](const Salida& s) { return s.primera.hay; },
        [](db::Statement& ins, int base, const Salida& s) {
            PrestarGuardado(ins, base + 2, s.ultima.fecha);
            PrestarGuardado(ins, base + 3, s.ultima.peso);
            PrestarGuardado(ins, base + 4, s.primera.fecha);
            PrestarGuardado(ins, base + 5, s.primera.peso);
        },
        mas);
}

Movidas prepararEntradas(const std::shared_ptr<db::Connection>& conexion, const DeclaracionListado& fila,
                         const LecturaMovimientos* mas)
{
    return escribirPesadas(
        conexion, kTablaEntradas, vistaEntradas(kVistaEntradas, false, listaDe(fila, columnasEntradas(false))),
        vistaEntradas(kCopiaEntradas, true, listaDe(fila, columnasEntradas(true))), u"PesajesEntradas"_s,
        u"DELETE FROM temp.PesajesEntradas"_s, u"EntradaAnimales"_s, false,
        u"INSERT INTO temp.PesajesEntradas (Animal, Peso)"_s, 2, [](const Salida& s) { return s.ultima.hay; },
        [](db::Statement& ins, int base, const Salida& s) {
            PrestarGuardado(ins, base + 2, s.ultima.peso);
        },
        mas);
}

}  // namespace

void PrepararSalidas(const std::shared_ptr<db::Connection>& conexion)
{
    prepararSalidas(conexion, *DeclaracionDe(7), nullptr);
}

bool TablaSalidas(const std::shared_ptr<db::Connection>& c) { return TablaSalidasDe(c, *DeclaracionDe(7)); }

bool TablaSalidasDe(const std::shared_ptr<db::Connection>& c, const DeclaracionListado& fila)
{
    return construir(c, u"vw_ListSalidas"_s, fila, formaSalidas(fila), &prepararSalidas);
}

void PrepararEntradas(const std::shared_ptr<db::Connection>& conexion)
{
    prepararEntradas(conexion, *DeclaracionDe(6), nullptr);
}

bool TablaEntradas(const std::shared_ptr<db::Connection>& c) { return TablaEntradasDe(c, *DeclaracionDe(6)); }

bool TablaEntradasDe(const std::shared_ptr<db::Connection>& c, const DeclaracionListado& fila)
{
    return construir(c, u"vw_ListEntradas"_s, fila, formaEntradas(fila), &prepararEntradas);
}

}  // namespace basListados::poblacion
