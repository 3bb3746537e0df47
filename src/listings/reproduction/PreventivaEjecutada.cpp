#include "listings/reproduction/PreventivaEjecutada.h"

#include "core/AtraparErrores.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"
#include "listings/SeleccionListado.h"
#include "listings/TablasListado.h"
#include "listings/population/OrdenGuardado.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace basListados {

namespace {

const QString kModulo = u"basListados"_s;
const QString kPlantilla = u"vw_ListPreventEjecutadoPeriodo"_s;
const QString kVista = u"vw_ListPreventEjecutadoListado"_s;
const QString kTabla = u"FilasPreventivaEjecutada"_s;
constexpr const char* kModuloTabla = "filas_preventiva_ejecutada";

// The template view's rows with its test, without its order and its joins:
// the names come from the names' index, the treatments from their short
// list, each read once. The entry's number breaks the ties of day and name.
const QString kFilas = uR"(SELECT p.IDAnimal, p.Fecha, p.IDPreventiva, p.Valor, p.rowid
FROM PreventivaAplicada p NOT INDEXED
WHERE p.Fecha >= (SELECT I FROM sb_FechasListado) AND p.Fecha < (SELECT F1 FROM sb_FechasListado))"_s;
constexpr int kColumnas = 5;
constexpr int kFecha = 2;  // the name is column 1

// A value as the engine gave it; a text's or blob's bytes are in the rows'
// store.
struct Valor {
    signed char tipo = SQLITE_NULL;
    bool conCero = false;  // a text with a zero of its own
    int largo = 0;
    union {
        qint64 entero = 0;  // a whole number, or where the bytes begin
        double real;
    };
};

// The rows read, and the order the copy reads them in.
struct Filas {
    std::vector<Valor> celdas;  // kColumnas a row
    std::vector<qint64> entradas;
    QByteArray bytes;
    std::vector<int> orden;
    bool deAnimales = false;  // each row's animal one of Animales's numbers as stored
    QByteArray declaracion;  // the table the copy reads, with the view's declared types
    // The view's columns' names and declared types; those whose values
    // were made into the copy's cells (GeneraTabla's `textos`).
    QStringList nombres, tipos, hechas;
};
Filas* g_filas = nullptr;

// Two values as the engine orders them (OrdenGuardado.h), texts by the
// name's collation when asked.
int comparar(const Filas& f, const Valor& a, const Valor& b, bool cotejo)
{
    auto visto = [&](const Valor& v) {
        const bool conBytes = v.tipo == SQLITE_TEXT || v.tipo == SQLITE_BLOB;
        return ValorVisto{v.tipo, v.tipo == SQLITE_INTEGER ? v.entero : 0, v.tipo == SQLITE_FLOAT ? v.real : 0,
                          conBytes ? f.bytes.constData() + v.entero : nullptr, v.largo};
    };
    if (cotejo && a.tipo == SQLITE_TEXT && b.tipo == SQLITE_TEXT)
        return db::compareUtf8NoCase(reinterpret_cast<const unsigned char*>(f.bytes.constData() + a.entero), a.largo,
                                     reinterpret_cast<const unsigned char*>(f.bytes.constData() + b.entero), b.largo);
    return CompararGuardados(visto(a), visto(b));
}

// A column's rows grouped by their stored form: a value's type and bytes.
struct Grupos {
    std::vector<int> deFila;
    std::vector<size_t> ejemplo;  // a row of each group
};

Grupos agrupar(const Filas& f, int columna)
{
    const size_t n = f.entradas.size();
    std::unordered_map<std::string_view, int> textos, blobs;
    std::unordered_map<qint64, int> enteros, reales;
    textos.reserve(4096);
    int nulo = -1;
    Grupos g;
    g.deFila.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Valor& v = f.celdas[i * kColumnas + size_t(columna)];
        const int siguiente = int(g.ejemplo.size());
        int* puesto = nullptr;
        switch (v.tipo) {
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            puesto = &(v.tipo == SQLITE_TEXT ? textos : blobs)
                          .try_emplace(std::string_view(f.bytes.constData() + v.entero, size_t(v.largo)), siguiente)
                          .first->second;
            break;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            // A real by its bits: 0 and -0 are two values here.
            puesto = &(v.tipo == SQLITE_INTEGER ? enteros : reales)
                          .try_emplace(v.tipo == SQLITE_INTEGER ? v.entero : std::bit_cast<qint64>(v.real), siguiente)
                          .first->second;
            break;
        default:
            if (nulo < 0)
                nulo = siguiente;
            puesto = &nulo;
            break;
        }
        if (*puesto == siguiente)
            g.ejemplo.push_back(i);
        g.deFila[i] = *puesto;
    }
    return g;
}

// Each row's rank in its column: equal values one rank, in the engine's
// order of them. Each distinct stored form is compared once per sort step,
// not each row.
std::vector<int> rangos(const Filas& f, int columna, bool cotejo, const Grupos& g)
{
    const std::vector<size_t>& ejemplo = g.ejemplo;
    std::vector<int> deFila = g.deFila;
    auto valor = [&](int d) -> const Valor& { return f.celdas[ejemplo[size_t(d)] * kColumnas + size_t(columna)]; };
    std::vector<int> puestos(ejemplo.size());
    std::iota(puestos.begin(), puestos.end(), 0);
    std::sort(puestos.begin(), puestos.end(),
              [&](int a, int b) { return comparar(f, valor(a), valor(b), cotejo) < 0; });
    std::vector<int> rango(ejemplo.size());
    int r = 0;
    for (size_t k = 0; k < puestos.size(); ++k) {
        if (k > 0 && comparar(f, valor(puestos[k - 1]), valor(puestos[k]), cotejo) != 0)
            ++r;
        rango[size_t(puestos[k])] = r;
    }
    for (int& d : deFila)
        d = rango[size_t(d)];
    return deFila;
}

// A text's or blob's bytes into the store.
Valor guardar(Filas& f, sqlite3_stmt* st, int i)
{
    Valor v;
    v.tipo = sqlite3_column_type(st, i);
    switch (v.tipo) {
    case SQLITE_INTEGER:
        v.entero = sqlite3_column_int64(st, i);
        break;
    case SQLITE_FLOAT:
        v.real = sqlite3_column_double(st, i);
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const void* datos = v.tipo == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(st, i))
                                                  : sqlite3_column_blob(st, i);
        v.largo = sqlite3_column_bytes(st, i);
        v.entero = f.bytes.size();
        if (v.largo > 0)
            f.bytes.append(static_cast<const char*>(datos), v.largo);
        // A text ends in a zero, so the copy can read it where it is.
        if (v.tipo == SQLITE_TEXT) {
            f.bytes.append('\0');
            v.conCero = v.largo > 0 && std::memchr(datos, 0, size_t(v.largo));
        }
        break;
    }
    default:
        break;
    }
    return v;
}

// An animal's name and its rank: the names in their index's order, equal
// under the collation (or both without a name) one rank.
struct Nombre {
    Valor valor;
    int rango;
    Valor celda;  // the copy's cell of it
};

// The animals' names by their number: a plain array over the numbers'
// span where they are dense, as a farm's are (one look-up per row read).
class Nombres {
public:
    void poner(qint64 animal, const Nombre& n) { lista_.push_back({animal, n}); }
    void cerrar()
    {
        if (lista_.empty())
            return;
        const auto [menor, mayor] = std::minmax_element(
            lista_.begin(), lista_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        const qint64 desde = menor->first, hasta = mayor->first;
        if (hasta - desde < qint64(lista_.size()) * 4 + 1024) {
            base_ = desde;
            puesto_.assign(size_t(hasta - desde + 1), -1);
            for (size_t i = 0; i < lista_.size(); ++i)
                puesto_[size_t(lista_[i].first - desde)] = int(i);
            return;
        }
        disperso_.reserve(lista_.size());
        for (size_t i = 0; i < lista_.size(); ++i)
            disperso_.emplace(lista_[i].first, int(i));
    }
    const Nombre* buscar(qint64 animal) const
    {
        if (!puesto_.empty()) {
            if (animal < base_ || animal - base_ >= qint64(puesto_.size()))
                return nullptr;
            const int i = puesto_[size_t(animal - base_)];
            return i < 0 ? nullptr : &lista_[size_t(i)].second;
        }
        const auto it = disperso_.find(animal);
        return it == disperso_.end() ? nullptr : &lista_[size_t(it->second)].second;
    }
    qsizetype rangos() const { return lista_.empty() ? 0 : lista_.back().second.rango + 1; }
    bool enteros = true;  // every animal's number a whole number as stored

private:
    std::vector<std::pair<qint64, Nombre>> lista_;  // in the names' order
    qint64 base_ = 0;
    std::vector<int> puesto_;
    std::unordered_map<qint64, int> disperso_;
};

Nombres nombres(db::Connection& c, Filas& f, const QString& celda)
{
    Nombres porAnimal;
    db::Statement st = c.prepare(u"SELECT IDAnimal, Nombre, %1 FROM Animales ORDER BY Nombre"_s.arg(celda));
    sqlite3_stmt* raw = st.raw();
    Valor anterior;
    anterior.tipo = -1;
    int r = -1;
    while (st.next()) {
        const Valor v = guardar(f, raw, 1);
        if (r < 0 || comparar(f, anterior, v, true) != 0) {
            ++r;
            anterior = v;
        }
        porAnimal.enteros = porAnimal.enteros && sqlite3_column_type(raw, 0) == SQLITE_INTEGER;
        porAnimal.poner(sqlite3_column_int64(raw, 0), Nombre{v, r, guardar(f, raw, 2)});
    }
    porAnimal.cerrar();
    return porAnimal;
}

int bits(quint64 n)
{
    int b = 0;
    while (n >> b)
        ++b;
    return b;
}

// The order by day, name and entry as one number a row: its day's and
// name's ranks and its place read, sorted by digits. The place stands for
// the entry when the rows came in their entries' order, as a table's scan
// gives them; false (nothing done) otherwise, or when the ranks need more
// than one number's bits.
bool ordenarEmpacado(Filas& f, const std::vector<int>& dia, const std::vector<int>& nombre, qsizetype nombres)
{
    const size_t n = f.entradas.size();
    for (size_t i = 1; i < n; ++i)
        if (f.entradas[i - 1] >= f.entradas[i])
            return false;
    const int bitsFila = bits(n), bitsNombre = bits(quint64(nombres)), bitsDia = bits(n);
    const int total = bitsDia + bitsNombre + bitsFila;
    if (total > 64)
        return false;
    std::vector<quint64> claves(n), otras(n);
    for (size_t i = 0; i < n; ++i)
        claves[i] = (quint64(dia[i]) << (bitsNombre + bitsFila)) | (quint64(nombre[i]) << bitsFila) | quint64(i);
    constexpr int kDigito = 16;
    std::vector<size_t> cuenta(size_t(1) << kDigito);
    for (int corrido = 0; corrido < total; corrido += kDigito) {
        std::fill(cuenta.begin(), cuenta.end(), 0);
        for (const quint64 k : claves)
            ++cuenta[(k >> corrido) & 0xFFFF];
        size_t suma = 0;
        for (size_t& c : cuenta)
            suma += std::exchange(c, suma);
        for (const quint64 k : claves)
            otras[cuenta[(k >> corrido) & 0xFFFF]++] = k;
        claves.swap(otras);
    }
    const quint64 mascara = (quint64(1) << bitsFila) - 1;
    f.orden.resize(n);
    for (size_t i = 0; i < n; ++i)
        f.orden[i] = int(claves[i] & mascara);
    return true;
}

// The copy's cells of one column, one per value, by its own cell
// expression.
class Celdas {
public:
    Celdas(db::Connection& c, const Filas& f, int columna)
        : st_(c.prepare(u"SELECT "_s + CeldaDeFuente(f.nombres.at(columna), f.tipos.at(columna), u"?1"_s)))
    {
    }
    Valor hacer(Filas& f, const Valor& v)
    {
        sqlite3_stmt* raw = st_.raw();
        sqlite3_reset(raw);
        const char* bytes = f.bytes.constData() + v.entero;
        switch (v.tipo) {
        case SQLITE_INTEGER: sqlite3_bind_int64(raw, 1, v.entero); break;
        case SQLITE_FLOAT: sqlite3_bind_double(raw, 1, v.real); break;
        case SQLITE_TEXT: sqlite3_bind_text(raw, 1, bytes, v.largo, SQLITE_TRANSIENT); break;
        case SQLITE_BLOB: sqlite3_bind_blob(raw, 1, bytes, v.largo, SQLITE_TRANSIENT); break;
        default: sqlite3_bind_null(raw, 1); break;
        }
        if (!st_.next())
            throw db::Error(0, u"La celda no se pudo hacer."_s);
        return guardar(f, raw, 0);
    }

private:
    db::Statement st_;
};

// The cells of the name, the day, the treatment and the value made once per
// animal or value instead of once per row: a treatment's day, name and dose
// repeat over many rows. A column of many distinct values is left to the
// copy, as is every column when a cell would be a placeholder, which the
// copy must count.
void hacerCeldas(db::Connection& c, Filas& f, const Nombres& deAnimal, const std::vector<const Grupos*>& grupos)
{
    const size_t n = f.entradas.size();
    std::vector<std::vector<Valor>> porGrupo(kColumnas);
    for (int col = kFecha; col < kColumnas; ++col) {
        // A cell made alone costs a statement's step, several of the copy's.
        const Grupos& g = *grupos[size_t(col)];
        if (g.ejemplo.size() > n / 8 + 64)
            continue;
        Celdas celdas(c, f, col);
        porGrupo[size_t(col)].reserve(g.ejemplo.size());
        for (const size_t fila : g.ejemplo)
            porGrupo[size_t(col)].push_back(celdas.hacer(f, f.celdas[fila * kColumnas + size_t(col)]));
    }
    if (CopiaConMarcas())
        return;
    for (size_t i = 0; i < n; ++i) {
        Valor* fila = &f.celdas[i * kColumnas];
        fila[1] = deAnimal.buscar(fila[0].entero)->celda;
        for (int col = kFecha; col < kColumnas; ++col)
            if (!porGrupo[size_t(col)].empty())
                fila[col] = porGrupo[size_t(col)][size_t(grupos[size_t(col)]->deFila[i])];
    }
    f.hechas << f.nombres.at(1);
    for (int col = kFecha; col < kColumnas; ++col)
        if (!porGrupo[size_t(col)].empty())
            f.hechas << f.nombres.at(col);
}

void leer(db::Connection& c, Filas& f)
{
    PrepararCopia(c);
    const Nombres deAnimal = nombres(c, f, CeldaDeFuente(f.nombres.at(1), f.tipos.at(1), u"Nombre"_s));
    f.deAnimales = deAnimal.enteros;
    std::unordered_map<qint64, Valor> tratamientos;
    {
        db::Statement st = c.prepare(u"SELECT IDPreventiva, DescripcionTratamiento FROM ListaPreventiva"_s);
        while (st.next())
            tratamientos.emplace(st.int64(0), guardar(f, st.raw(), 1));
    }
    // The rows' numbers bound their count: the store is made once.
    const qint64 tope = c.scalar(u"SELECT max(rowid) FROM PreventivaAplicada"_s).toLongLong();
    if (tope > 0 && tope < (qint64(1) << 22)) {
        f.celdas.reserve(size_t(tope) * kColumnas);
        f.entradas.reserve(size_t(tope));
        // A day's text and a short value a row.
        f.bytes.reserve(f.bytes.size() + qsizetype(tope) * 16);
    }
    std::vector<int> nombre;
    nombre.reserve(f.entradas.capacity());
    db::Statement st = c.prepare(kFilas);
    sqlite3_stmt* raw = st.raw();
    while (st.next()) {
        // The joins on a key: a stored whole number that is the key of a
        // row (the engine finds none for a text, a blob or a fraction).
        if (sqlite3_column_type(raw, 0) != SQLITE_INTEGER)
            continue;
        const Nombre* animal = deAnimal.buscar(sqlite3_column_int64(raw, 0));
        if (!animal)
            continue;
        Valor numero;
        numero.tipo = SQLITE_INTEGER;
        numero.entero = sqlite3_column_int64(raw, 0);
        f.celdas.push_back(numero);
        f.celdas.push_back(animal->valor);  // the name
        f.celdas.push_back(guardar(f, raw, 1));
        const auto tratamiento = sqlite3_column_type(raw, 2) == SQLITE_INTEGER
                                     ? tratamientos.find(sqlite3_column_int64(raw, 2))
                                     : tratamientos.end();
        f.celdas.push_back(tratamiento != tratamientos.end() ? tratamiento->second : Valor{});
        f.celdas.push_back(guardar(f, raw, 3));
        f.entradas.push_back(sqlite3_column_int64(raw, kColumnas - 1));
        nombre.push_back(animal->rango);
    }
    // By day, name and entry, as the template's view sorts them.
    const Grupos dias = agrupar(f, kFecha);
    const std::vector<int> dia = rangos(f, kFecha, false, dias);
    const Grupos tratamientosLeidos = agrupar(f, 3), valores = agrupar(f, 4);
    const bool empacado = ordenarEmpacado(f, dia, nombre, deAnimal.rangos());
    // The order is of the values as stored: the cells come after it.
    hacerCeldas(c, f, deAnimal, {nullptr, nullptr, &dias, &tratamientosLeidos, &valores});
    if (empacado)
        return;
    struct Clave {
        int dia, nombre;
        qint64 entrada;
        int fila;
    };
    std::vector<Clave> claves(f.entradas.size());
    for (size_t i = 0; i < claves.size(); ++i)
        claves[i] = {dia[i], nombre[i], f.entradas[i], int(i)};
    std::sort(claves.begin(), claves.end(), [](const Clave& a, const Clave& b) {
        if (a.dia != b.dia)
            return a.dia < b.dia;
        if (a.nombre != b.nombre)
            return a.nombre < b.nombre;
        return a.entrada < b.entrada;
    });
    f.orden.resize(claves.size());
    for (size_t i = 0; i < claves.size(); ++i)
        f.orden[i] = claves[i].fila;
}

// ---- The table the copy reads: the rows in memory, in their order ---------

struct Cursor {
    sqlite3_vtab_cursor base;
    size_t puesto;
};

int conectar(sqlite3* h, void*, int, const char* const*, sqlite3_vtab** tabla, char**)
{
    if (!g_filas)
        return SQLITE_ERROR;
    const int rc = sqlite3_declare_vtab(h, g_filas->declaracion.constData());
    if (rc != SQLITE_OK)
        return rc;
    auto* t = static_cast<sqlite3_vtab*>(sqlite3_malloc(sizeof(sqlite3_vtab)));
    if (!t)
        return SQLITE_NOMEM;
    std::memset(t, 0, sizeof *t);
    *tabla = t;
    return SQLITE_OK;
}

int desconectar(sqlite3_vtab* t)
{
    sqlite3_free(t);
    return SQLITE_OK;
}

int elegirIndice(sqlite3_vtab*, sqlite3_index_info* info)
{
    // Read in the rows' order, which is the order of their numbers.
    if (info->nOrderBy == 1 && info->aOrderBy[0].iColumn == -1 && !info->aOrderBy[0].desc)
        info->orderByConsumed = 1;
    info->estimatedCost = g_filas ? double(g_filas->orden.size()) : 1.0;
    return SQLITE_OK;
}

int abrir(sqlite3_vtab*, sqlite3_vtab_cursor** cursor)
{
    auto* k = static_cast<Cursor*>(sqlite3_malloc(sizeof(Cursor)));
    if (!k)
        return SQLITE_NOMEM;
    std::memset(k, 0, sizeof *k);
    *cursor = &k->base;
    return SQLITE_OK;
}

int cerrar(sqlite3_vtab_cursor* k)
{
    sqlite3_free(k);
    return SQLITE_OK;
}

int filtrar(sqlite3_vtab_cursor* k, int, const char*, int, sqlite3_value**)
{
    reinterpret_cast<Cursor*>(k)->puesto = 0;
    return SQLITE_OK;
}

int siguiente(sqlite3_vtab_cursor* k)
{
    ++reinterpret_cast<Cursor*>(k)->puesto;
    return SQLITE_OK;
}

int alFinal(sqlite3_vtab_cursor* k)
{
    return !g_filas || reinterpret_cast<Cursor*>(k)->puesto >= g_filas->orden.size();
}

int columna(sqlite3_vtab_cursor* k, sqlite3_context* ctx, int i)
{
    const Filas& f = *g_filas;
    const size_t fila = size_t(f.orden[reinterpret_cast<Cursor*>(k)->puesto]);
    const Valor& v = f.celdas[fila * kColumnas + size_t(i)];
    switch (v.tipo) {
    case SQLITE_INTEGER: sqlite3_result_int64(ctx, v.entero); break;
    case SQLITE_FLOAT: sqlite3_result_double(ctx, v.real); break;
    case SQLITE_TEXT: {
        // Lent as it stands, zero-ended, for the copy to read without a copy
        // of its own; a text holding a zero of its own is copied whole.
        const char* t = f.bytes.constData() + v.entero;
        if (!v.conCero)
            sqlite3_result_text(ctx, t, -1, SQLITE_STATIC);
        else
            sqlite3_result_text(ctx, t, v.largo, SQLITE_TRANSIENT);
        break;
    }
    case SQLITE_BLOB: sqlite3_result_blob(ctx, f.bytes.constData() + v.entero, v.largo, SQLITE_TRANSIENT); break;
    default: sqlite3_result_null(ctx); break;
    }
    return SQLITE_OK;
}

int numeroFila(sqlite3_vtab_cursor* k, sqlite3_int64* rowid)
{
    *rowid = sqlite3_int64(reinterpret_cast<Cursor*>(k)->puesto) + 1;
    return SQLITE_OK;
}

const sqlite3_module& moduloFilas()
{
    static const sqlite3_module m = [] {
        sqlite3_module x;
        std::memset(&x, 0, sizeof x);
        x.xCreate = conectar;
        x.xConnect = conectar;
        x.xBestIndex = elegirIndice;
        x.xDisconnect = desconectar;
        x.xDestroy = desconectar;
        x.xOpen = abrir;
        x.xClose = cerrar;
        x.xFilter = filtrar;
        x.xNext = siguiente;
        x.xEof = alFinal;
        x.xColumn = columna;
        x.xRowid = numeroFila;
        return x;
    }();
    return m;
}

void quitar(db::Connection& c)
{
    TerminarLecturas(c, kTabla);
    c.execute(u"DROP VIEW IF EXISTS temp.%1"_s.arg(kVista));
    c.execute(u"DROP TABLE IF EXISTS temp.%1"_s.arg(kTabla));
}

}  // namespace

bool TablaPreventivaEjecutada(const std::shared_ptr<db::Connection>& c)
{
    // A file without the template's view says so through the copy, as before.
    if (!c->hasView(kPlantilla))
        return GeneraTabla(c, kPlantilla);
    Filas filas;
    const bool ok = AtraparErrores(u"GenerarTabla"_s, kModulo, [&] {
        // The template view's names and declared types, so the copy makes
        // the same columns.
        QStringList columnas, nombres;
        {
            db::Statement st = c->prepare(u"SELECT * FROM %1 LIMIT 0"_s.arg(kPlantilla));
            for (int i = 0; i < st.columnCount(); ++i) {
                const char* tipo = sqlite3_column_decltype(st.raw(), i);
                filas.nombres << st.columnName(i);
                filas.tipos << (tipo ? QString::fromUtf8(tipo) : QString());
                nombres << db::quoteIdentifier(st.columnName(i));
                columnas << nombres.back() + (tipo ? u' ' + QString::fromUtf8(tipo) : QString());
            }
        }
        if (columnas.size() != kColumnas)
            throw db::Error(0, u"La vista %1 no tiene las columnas esperadas."_s.arg(kPlantilla));
        filas.declaracion = u"CREATE TABLE x (%1)"_s.arg(columnas.join(u", "_s)).toUtf8();
        leer(*c, filas);
        const int rc = sqlite3_create_module_v2(c->handle(), kModuloTabla, &moduloFilas(), nullptr, nullptr);
        if (rc != SQLITE_OK && rc != SQLITE_MISUSE)
            throw db::Error(0, u"No se pudo registrar la tabla de las filas: %1"_s.arg(QString::fromUtf8(sqlite3_errstr(rc))));
        g_filas = &filas;
        quitar(*c);
        c->execute(u"CREATE VIRTUAL TABLE temp.%1 USING %2"_s.arg(kTabla, QString::fromLatin1(kModuloTabla)));
        c->execute(u"CREATE TEMP VIEW %1 AS SELECT %2 FROM temp.%3 ORDER BY rowid"_s.arg(kVista, nombres.join(u", "_s), kTabla));
    });
    if (!ok) {
        // Nothing of a half-made source stays for the next build.
        AtraparErrores(u"GenerarTabla"_s, kModulo, [&] { quitar(*c); });
        g_filas = nullptr;
        return false;
    }
    const bool copiada = GeneraTabla(c, kVista, {}, filas.hechas);
    // The source serves this copy alone.
    const bool quitada = AtraparErrores(u"GenerarTabla"_s, kModulo, [&] { quitar(*c); });
    g_filas = nullptr;
    // Only rows of the farm's animals were read; the engine's pass, when the
    // copy left it placeholders, writes more.
    if (copiada && quitada && filas.deAnimales && !CopiaConMarcas())
        CopiaDeAnimalesDeLaFinca(*c);
    return copiada && quitada;
}

}  // namespace basListados
