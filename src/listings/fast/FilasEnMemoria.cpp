#include "listings/fast/FilasEnMemoria.h"

#include "core/AtraparErrores.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/MemoryTable.h"
#include "core/db/SqlFunctions.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/population/OrdenGuardado.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>

using namespace Qt::StringLiterals;

namespace basListados::inline rapidos {

namespace {

const QString kModulo = u"basListados"_s;

// A text's or blob's bytes into the store.
void anexar(FilasEnMemoria& f, Valor& v, const void* datos)
{
    v.entero = f.bytes.size();
    if (v.largo > 0)
        f.bytes.append(static_cast<const char*>(datos), v.largo);
    // A text ends in a zero, so the copy can read it where it is.
    if (v.tipo == kValorTexto) {
        f.bytes.append('\0');
        v.conCero = v.largo > 0 && std::memchr(datos, 0, size_t(v.largo));
    }
}

}  // namespace

signed char tipoDeCelda(db::CellType t)
{
    switch (t) {
    case db::CellType::Integer: return kValorEntero;
    case db::CellType::Real: return kValorReal;
    case db::CellType::Text: return kValorTexto;
    case db::CellType::Blob: return kValorBlob;
    case db::CellType::Null: break;
    }
    return kValorNulo;
}

Valor guardar(FilasEnMemoria& f, const db::CellView& x)
{
    Valor v;
    v.tipo = tipoDeCelda(x.type);
    switch (v.tipo) {
    case kValorEntero:
        v.entero = x.integer;
        break;
    case kValorReal:
        v.real = x.real;
        break;
    case kValorTexto:
    case kValorBlob:
        v.largo = x.size;
        anexar(f, v, x.bytes);
        break;
    default:
        break;
    }
    return v;
}

Valor guardar(FilasEnMemoria& f, const poblacion::ValorVisto& x)
{
    Valor v;
    v.tipo = static_cast<signed char>(x.tipo);
    switch (v.tipo) {
    case kValorEntero: v.entero = x.entero; break;
    case kValorReal: v.real = x.real; break;
    case kValorTexto:
    case kValorBlob:
        v.largo = x.largo;
        anexar(f, v, x.bytes);
        break;
    default: break;
    }
    return v;
}

Valor ComoReal(Valor v)
{
    if (v.tipo == kValorEntero) {
        v.tipo = kValorReal;
        v.real = double(v.entero);
    }
    return v;
}

char AfinidadDeclarada(const QString& declarado)
{
    const QString t = declarado.toUpper();
    if (t.contains(u"INT"))
        return 'i';
    if (t.contains(u"CHAR") || t.contains(u"CLOB") || t.contains(u"TEXT"))
        return 't';
    if (t.isEmpty() || t.contains(u"BLOB"))
        return 'b';
    if (t.contains(u"REAL") || t.contains(u"FLOA") || t.contains(u"DOUB"))
        return 'r';
    return 'n';
}

Valor guardar(FilasEnMemoria& f, const db::Statement& st, int i)
{
    // The column's value read in place: one look-up of the cell, not one
    // for its type and others for its contents.
    return guardar(f, st.view(i));
}

int comparar(const FilasEnMemoria& f, const Valor& a, const Valor& b, bool cotejo)
{
    auto visto = [&](const Valor& v) {
        const bool conBytes = v.tipo == kValorTexto || v.tipo == kValorBlob;
        return poblacion::ValorVisto{v.tipo, v.tipo == kValorEntero ? v.entero : 0, v.tipo == kValorReal ? v.real : 0,
                          conBytes ? f.bytes.constData() + v.entero : nullptr, v.largo};
    };
    if (cotejo && a.tipo == kValorTexto && b.tipo == kValorTexto)
        return db::compareUtf8NoCase(reinterpret_cast<const unsigned char*>(f.bytes.constData() + a.entero), a.largo,
                                     reinterpret_cast<const unsigned char*>(f.bytes.constData() + b.entero), b.largo);
    return poblacion::CompararGuardados(visto(a), visto(b));
}

Grupos agrupar(const FilasEnMemoria& f, int columna)
{
    const size_t n = f.filas();
    std::unordered_map<std::string_view, int> textos, blobs;
    std::unordered_map<qint64, int> enteros, reales;
    textos.reserve(4096);
    int nulo = -1;
    Grupos g;
    g.deFila.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Valor& v = f.en(i, columna);
        const int siguiente = int(g.ejemplo.size());
        int* puesto = nullptr;
        switch (v.tipo) {
        case kValorTexto:
        case kValorBlob:
            puesto = &(v.tipo == kValorTexto ? textos : blobs)
                          .try_emplace(std::string_view(f.bytes.constData() + v.entero, size_t(v.largo)), siguiente)
                          .first->second;
            break;
        case kValorEntero:
        case kValorReal:
            // A real by its bits: 0 and -0 are two values here.
            puesto = &(v.tipo == kValorEntero ? enteros : reales)
                          .try_emplace(v.tipo == kValorEntero ? v.entero : std::bit_cast<qint64>(v.real), siguiente)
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

namespace {

quint64 mezclar(quint64 x)
{
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return x;
}

quint64 claveDe(int tipo, const char* bytes, int largo, qint64 bits)
{
    if (tipo != kValorTexto && tipo != kValorBlob)
        return mezclar(quint64(bits) ^ (quint64(tipo) << 56));
    // Eight bytes a step: a day's text is two.
    quint64 h = 0x9e3779b97f4a7c15ULL ^ (quint64(largo) << 8) ^ quint64(tipo);
    for (int k = 0; k < largo; k += 8) {
        quint64 w = 0;
        std::memcpy(&w, bytes + k, size_t(std::min(8, largo - k)));
        h = (h ^ w) * 0x9fb21c651e98df25ULL;
        h ^= h >> 29;
    }
    return mezclar(h);
}

qint64 bitsDe(const Valor& v)
{
    return v.tipo == kValorEntero ? v.entero : v.tipo == kValorReal ? std::bit_cast<qint64>(v.real) : 0;
}

}  // namespace

int Agrupador::buscar(const FilasEnMemoria& f, const Valor& v, const char* bytes, quint64 clave) const
{
    if (tabla_.empty())
        return -1;
    const size_t mascara = tabla_.size() - 1;
    for (size_t p = size_t(clave) & mascara;; p = (p + 1) & mascara) {
        const int g = tabla_[p] - 1;
        if (g < 0)
            return -1;
        const Valor& w = valores_[size_t(g)];
        if (claves_[size_t(g)] != clave || w.tipo != v.tipo)
            continue;
        if (v.tipo == kValorTexto || v.tipo == kValorBlob) {
            if (w.largo == v.largo && (v.largo == 0 || std::memcmp(f.bytes.constData() + w.entero, bytes, size_t(v.largo)) == 0))
                return g;
        } else if (bitsDe(w) == bitsDe(v)) {
            return g;
        }
    }
}

void Agrupador::crecer()
{
    tabla_.assign(std::max<size_t>(64, tabla_.size() * 2), 0);
    const size_t mascara = tabla_.size() - 1;
    for (size_t g = 0; g < valores_.size(); ++g) {
        size_t p = size_t(claves_[g]) & mascara;
        while (tabla_[p] != 0)
            p = (p + 1) & mascara;
        tabla_[p] = int(g) + 1;
    }
}

// A row of value `v`, a text's or blob's bytes at `bytes`, its hash `clave`.
Valor Agrupador::agregar(const FilasEnMemoria& f, const Valor& v, const char* bytes, quint64 clave)
{
    int g = buscar(f, v, bytes, clave);
    if (g < 0) {
        g = int(valores_.size());
        valores_.push_back(v);
        claves_.push_back(clave);
        grupos_.ejemplo.push_back(grupos_.deFila.size());
        if (valores_.size() * 2 > tabla_.size()) {
            crecer();
        } else {
            const size_t mascara = tabla_.size() - 1;
            size_t p = size_t(clave) & mascara;
            while (tabla_[p] != 0)
                p = (p + 1) & mascara;
            tabla_[p] = g + 1;
        }
    }
    grupos_.deFila.push_back(g);
    return valores_[size_t(g)];
}

Valor Agrupador::guardar(FilasEnMemoria& f, const db::CellView& x)
{
    const int tipo = tipoDeCelda(x.type);
    if (tipo != kValorTexto && tipo != kValorBlob) {
        const Valor v = basListados::guardar(f, x);
        return agregar(f, v, nullptr, claveDe(v.tipo, nullptr, 0, bitsDe(v)));
    }
    const char* bytes = x.bytes;
    Valor v;
    v.tipo = static_cast<signed char>(tipo);
    v.largo = x.size;
    const quint64 clave = claveDe(tipo, bytes, v.largo, 0);
    if (const int g = buscar(f, v, bytes, clave); g >= 0) {
        grupos_.deFila.push_back(g);
        return valores_[size_t(g)];
    }
    // A new stored form: its bytes into the store, as guardar keeps them.
    v = basListados::guardar(f, x);
    return agregar(f, v, f.bytes.constData() + v.entero, clave);
}

Valor Agrupador::guardar(FilasEnMemoria& f, const db::Statement& st, int i)
{
    return guardar(f, st.view(i));
}

Valor Agrupador::poner(const FilasEnMemoria& f, const Valor& v)
{
    const bool conBytes = v.tipo == kValorTexto || v.tipo == kValorBlob;
    const char* bytes = conBytes ? f.bytes.constData() + v.entero : nullptr;
    return agregar(f, v, bytes, claveDe(v.tipo, bytes, conBytes ? v.largo : 0, bitsDe(v)));
}

Valor Agrupador::repetir()
{
    const int g = grupos_.deFila.back();
    grupos_.deFila.push_back(g);
    return valores_[size_t(g)];
}

// Each distinct stored form is compared once per sort step, not each row.
std::vector<int> rangos(const FilasEnMemoria& f, int columna, bool cotejo, const Grupos& g)
{
    const std::vector<size_t>& ejemplo = g.ejemplo;
    std::vector<int> deFila = g.deFila;
    auto valor = [&](int d) -> const Valor& { return f.en(ejemplo[size_t(d)], columna); };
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

void Ligar(const FilasEnMemoria& f, db::Statement& st, int i, const Valor& v)
{
    // Only a text's or blob's `entero` is a place in the store.
    switch (v.tipo) {
    case kValorEntero: st.bindInt64(i, v.entero); break;
    case kValorReal: st.bindReal(i, v.real); break;
    case kValorTexto: st.bindUtf8(i, QByteArrayView(f.bytes.constData() + v.entero, v.largo)); break;
    case kValorBlob: st.bindBlob(i, QByteArrayView(f.bytes.constData() + v.entero, v.largo)); break;
    default: st.bindNull(i); break;
    }
}

Celdas::Celdas(db::Connection& c, const FilasEnMemoria& f, int columna)
    : st_(c.prepare(u"SELECT "_s + CeldaDeFuente(f.nombres.at(columna), f.tipos.at(columna), u"?1"_s)))
{
}

Valor Celdas::hacer(FilasEnMemoria& f, const Valor& v)
{
    st_.rewind();
    Ligar(f, st_, 1, v);
    if (!st_.next())
        throw db::Error(0, u"La celda no se pudo hacer."_s);
    return guardar(f, st_, 0);
}

bool celdaTal(const FilasEnMemoria& f, const Valor& v)
{
    if (v.tipo != kValorTexto)
        return false;
    if (v.largo < 10)
        return true;
    const char* t = f.bytes.constData() + v.entero;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (t[i] < '0' || t[i] > '9')
            return true;
    return t[4] != '-' || t[7] != '-';
}

void Nombres::cerrar()
{
    if (lista_.empty())
        return;
    const auto [menor, mayor] = std::minmax_element(lista_.begin(), lista_.end(),
                                                    [](const auto& a, const auto& b) { return a.first < b.first; });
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

const Nombre* Nombres::buscar(qint64 animal) const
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

void HacerCeldasPorGrupo(db::Connection& c, FilasEnMemoria& f, const Nombres& deAnimal, int animal, int nombre,
                         int desde, const std::vector<const Grupos*>& grupos)
{
    const size_t n = f.filas();
    std::vector<std::vector<Valor>> porGrupo(size_t(f.columnas));
    for (int col = desde; col < f.columnas; ++col) {
        const Grupos* g = grupos[size_t(col)];
        if (!g || g->ejemplo.size() > n / 8 + 64)
            continue;
        Celdas celdas(c, f, col);
        porGrupo[size_t(col)].reserve(g->ejemplo.size());
        for (const size_t fila : g->ejemplo)
            porGrupo[size_t(col)].push_back(celdas.hacer(f, f.en(fila, col)));
    }
    if (CopiaConMarcas())
        return;
    for (size_t i = 0; i < n; ++i) {
        f.en(i, nombre) = deAnimal.buscar(f.en(i, animal).entero)->celda;
        for (int col = desde; col < f.columnas; ++col)
            if (!porGrupo[size_t(col)].empty())
                f.en(i, col) = porGrupo[size_t(col)][size_t(grupos[size_t(col)]->deFila[i])];
    }
    f.hechas << f.nombres.at(nombre);
    for (int col = desde; col < f.columnas; ++col)
        if (!porGrupo[size_t(col)].empty())
            f.hechas << f.nombres.at(col);
}

Nombres LeerNombres(db::Connection& c, FilasEnMemoria& f, const QString& celda)
{
    Nombres porAnimal;
    db::Statement st = c.prepare(u"SELECT IDAnimal, Nombre, %1 FROM Animales ORDER BY Nombre"_s.arg(celda));
    Valor anterior;
    anterior.tipo = -1;
    int r = -1;
    while (st.next()) {
        const Valor v = guardar(f, st, 1);
        if (r < 0 || comparar(f, anterior, v, true) != 0) {
            ++r;
            anterior = v;
        }
        const db::CellView id = st.view(0);
        porAnimal.enteros = porAnimal.enteros && id.type == db::CellType::Integer;
        // A name's cell is mostly the name itself: its bytes are kept once.
        const db::CellView x = st.view(2);
        Valor celda;
        if (v.tipo == kValorTexto && x.type == db::CellType::Text) {
            const int largo = x.size;
            celda = largo == v.largo && (largo == 0 || std::memcmp(x.bytes, f.bytes.constData() + v.entero, size_t(largo)) == 0)
                        ? v
                        : guardar(f, x);
        } else {
            celda = guardar(f, x);
        }
        porAnimal.poner(id.type == db::CellType::Integer ? id.integer : st.int64(0), Nombre{v, r, celda});
    }
    porAnimal.cerrar();
    return porAnimal;
}

void DeclararComoVista(db::Connection& c, const QString& plantilla, FilasEnMemoria& f)
{
    QStringList columnas;
    {
        db::Statement st = c.prepare(u"SELECT * FROM %1 LIMIT 0"_s.arg(plantilla));
        for (int i = 0; i < st.columnCount(); ++i) {
            const QString tipo = st.declaredType(i);
            f.nombres << st.columnName(i);
            f.tipos << tipo;
            columnas << db::quoteIdentifier(st.columnName(i)) + (tipo.isNull() ? QString() : u' ' + tipo);
        }
    }
    if (columnas.size() != f.columnas)
        throw db::Error(0, u"La vista %1 no tiene las columnas esperadas."_s.arg(plantilla));
    f.declaracion = u"CREATE TABLE x (%1)"_s.arg(columnas.join(u", "_s)).toUtf8();
}

// ---- The table the copy reads: the rows in memory, in their order ---------

namespace {

// The row a served table last gave a value of (the copy's cells are told
// apart by it).
const FilasEnMemoria* g_leidas = nullptr;
size_t g_puestoLeido = 0;

// The rows as the memory table serves them: in f.orden, each value as the
// engine would give it back.
class Servidas : public db::MemoryRows {
public:
    explicit Servidas(const FilasEnMemoria& f) : f_(f) {}
    explicit Servidas(std::unique_ptr<FilasEnMemoria> propias) : f_(*propias), propias_(std::move(propias)) {}

    QByteArray declaration() const override { return f_.declaracion; }
    size_t rowCount() const override { return f_.orden.size(); }

    void advanced(size_t puesto) const override
    {
        // The order jumps about the store: a row a few steps on is fetched
        // while the copy works on this one.
        constexpr size_t kAdelanto = 8;
        if (puesto + kAdelanto < f_.orden.size()) {
            const Valor* fila = &f_.en(size_t(f_.orden[puesto + kAdelanto]), 0);
            __builtin_prefetch(fila);
            __builtin_prefetch(fila + f_.columnas - 1);
        }
    }

    void cell(size_t puesto, int i, db::FunctionResult& out) const override
    {
        g_leidas = &f_;
        g_puestoLeido = puesto;
        const Valor& v = f_.en(size_t(f_.orden[puesto]), i);
        switch (v.tipo) {
        case kValorEntero: out.setInt64(v.entero); break;
        case kValorReal: out.setReal(v.real); break;
        case kValorTexto: {
            // Lent as it stands, zero-ended, for the copy to read without a
            // copy of its own; a text holding a zero of its own is copied
            // whole. A text the copy stores as it stands is lent with its
            // length: no cell function reads it, and counting a long
            // listing's bytes cost more.
            const char* t = f_.bytes.constData() + v.entero;
            if (!v.conCero)
                out.lendUtf8(t, f_.conLargo[size_t(i)] ? v.largo : -1);
            else
                out.setUtf8(QByteArrayView(t, v.largo));
            break;
        }
        case kValorBlob: out.setBlob(QByteArrayView(f_.bytes.constData() + v.entero, v.largo)); break;
        default: out.setNull(); break;
        }
    }

private:
    const FilasEnMemoria& f_;
    std::unique_ptr<FilasEnMemoria> propias_;  // ServirFilasPropias: the table keeps them
};

// What the copy reads as a text's length, by column (FilasEnMemoria::conLargo).
void marcarLargos(FilasEnMemoria& f)
{
    f.conLargo.assign(size_t(f.columnas), 0);
    for (qsizetype i = 1; i < f.nombres.size(); ++i)
        f.conLargo[size_t(i)] = f.hechas.contains(f.nombres.at(i), Qt::CaseInsensitive);
}

// Drops what a build served, finishing its reads first.
void soltar(db::Connection& c, const QString& tabla, const QString& vista)
{
    TerminarLecturas(c, tabla);
    c.execute(u"DROP VIEW IF EXISTS temp.%1"_s.arg(vista));
    c.execute(u"DROP TABLE IF EXISTS temp.%1"_s.arg(tabla));
}

}  // namespace

void ServirFilas(db::Connection& c, FilasEnMemoria& f, const QString& tabla, const QString& vista)
{
    QStringList nombres;
    for (const QString& n : f.nombres)
        nombres << db::quoteIdentifier(n);
    marcarLargos(f);
    db::serveMemoryRows(c, tabla, std::make_shared<Servidas>(f));
    soltar(c, tabla, vista);
    c.execute(u"CREATE VIRTUAL TABLE temp.%1 USING %2"_s.arg(tabla, db::memoryTableModule(c)));
    c.execute(u"CREATE TEMP VIEW %1 AS SELECT %2 FROM temp.%3 ORDER BY rowid"_s.arg(vista, nombres.join(u", "_s), tabla));
}

void ServirFilasPropias(db::Connection& c, std::unique_ptr<FilasEnMemoria> f, const QString& tabla)
{
    marcarLargos(*f);
    const QString modulo = db::memoryTableModule(c);
    // The old table goes before its rows.
    TerminarLecturas(c, tabla);
    c.execute(u"DROP TABLE IF EXISTS temp.%1"_s.arg(tabla));
    db::serveMemoryRows(c, tabla, std::make_shared<Servidas>(std::move(f)));
    c.execute(u"CREATE VIRTUAL TABLE temp.%1 USING %2"_s.arg(tabla, modulo));
}

void QuitarFilas(db::Connection& c, const QString& tabla, const QString& vista)
{
    // The rows go whether or not the drops succeed: nothing reads them after.
    struct Olvidar {
        db::Connection& c;
        const QString& tabla;
        ~Olvidar() { db::forgetMemoryRows(c, tabla); }
    } olvidar{c, tabla};
    soltar(c, tabla, vista);
}

// The copy's cells as CeldaListado makes them, row after row: each must
// come while its row is the one served, in the columns' order; from a
// table source, the rows are matched with the table's once the copy is done.
struct Captura {
    explicit Captura(const FilasEnMemoria& f) : f(&f), copia(std::make_unique<CopiaEnMemoria>())
    {
        CopiaEnMemoria& m = *copia;
        m.m_columnas = f.columnas;
        m.m_hecha.assign(size_t(f.columnas), -1);
        for (int i = 0; i < f.columnas; ++i)
            if (!f.conLargo[size_t(i)])
                m.m_hecha[size_t(i)] = m.m_porFila++;
        try {
            m.m_hechas.reserve(f.orden.size() * size_t(m.m_porFila));
        } catch (const std::bad_alloc&) {
            rota = true;
        }
    }
    // A copy from a table of the builder's own: no row is served, each of
    // Personalizado's columns is the row's cell `deColumna` of `porFila`.
    Captura(int porFila, const std::vector<int>& deColumna) : copia(std::make_unique<CopiaEnMemoria>())
    {
        CopiaEnMemoria& m = *copia;
        m.m_columnas = int(deColumna.size());
        m.m_hecha = deColumna;
        m.m_porFila = porFila;
    }

    static void recibir(void* datos, const char* texto, int largo)
    {
        auto* k = static_cast<Captura*>(datos);
        // A cell after the copy was closed is one its rows do not hold.
        if (k->rota || !k->copia) {
            k->rota = true;
            return;
        }
        CopiaEnMemoria& m = *k->copia;
        const size_t fila = m.m_hechas.size() / size_t(m.m_porFila);
        if (k->f && (g_leidas != k->f || g_puestoLeido != fila)) {
            k->rota = true;
            return;
        }
        try {
            CopiaEnMemoria::Hecha h;
            if (texto) {
                // Places of 32 bits: a listing's cells fit them many times.
                if (m.m_texto.size() + largo > qsizetype(UINT32_MAX)) {
                    k->rota = true;
                    return;
                }
                h.desde = quint32(m.m_texto.size());
                h.largo = largo;
                m.m_texto.append(texto, largo);
            }
            m.m_hechas.push_back(h);
        } catch (const std::bad_alloc&) {
            k->rota = true;
        }
    }

    // The copy kept when every row's cells came and the rows served as
    // they stand are all texts (those the copy stores unchanged).
    std::unique_ptr<CopiaEnMemoria> cerrar(FilasEnMemoria& filas)
    {
        CopiaEnMemoria& m = *copia;
        if (rota || m.m_porFila == 0 || m.m_hechas.size() != filas.orden.size() * size_t(m.m_porFila))
            return nullptr;
        // Row by row, all such columns at once: one pass over a store larger
        // than the caches.
        std::vector<int> tal;
        for (int i = 0; i < filas.columnas; ++i)
            if (m.m_hecha[size_t(i)] < 0)
                tal.push_back(i);
        if (!tal.empty())
            for (const int r : filas.orden)
                for (const int i : tal)
                    if (filas.en(size_t(r), i).tipo != kValorTexto)
                        return nullptr;
        m.m_celdas = std::move(filas.celdas);
        m.m_orden = std::move(filas.orden);
        m.m_bytes = filas.bytes;
        return std::move(copia);
    }

    // The copy of a table source kept when its cells came in whole rows
    // whose first cells, whole numbers none repeated (each row's animal a
    // key of its own), are the table's first column row by row: each row's
    // cells are then the ones Personalizado holds in its place, in whatever
    // order the copy made them.
    std::unique_ptr<CopiaEnMemoria> cerrar(db::Connection& c)
    {
        CopiaEnMemoria& m = *copia;
        const auto fuera = [&m](int j) { return j < 0 || j >= m.m_porFila; };
        if (rota || m.m_porFila == 0 || m.m_hechas.size() % size_t(m.m_porFila) != 0 ||
            std::any_of(m.m_hecha.cbegin(), m.m_hecha.cend(), fuera))
            return nullptr;
        const size_t filas = m.m_hechas.size() / size_t(m.m_porFila);
        m.m_orden.resize(filas);
        std::iota(m.m_orden.begin(), m.m_orden.end(), 0);
        db::Statement nombre = c.prepare(u"SELECT * FROM Personalizado LIMIT 0"_s);
        if (nombre.columnCount() != m.m_columnas)
            return nullptr;
        db::Statement st = c.prepare(u"SELECT %1 FROM Personalizado ORDER BY rowid"_s.arg(
            db::quoteIdentifier(nombre.columnName(0))));
        std::vector<qint64> claves;
        claves.reserve(filas);
        size_t k = 0;
        for (; st.next(); ++k) {
            QByteArrayView t;
            qint64 n = 0;
            if (k == filas || !m.celda(k, 0, t) || st.utf8(0) != t)
                return nullptr;
            const auto [fin, error] = std::from_chars(t.data(), t.data() + t.size(), n);
            if (error != std::errc() || fin != t.data() + t.size())
                return nullptr;
            claves.push_back(n);
        }
        // A key of two rows could pair one's cells with the other's place.
        std::sort(claves.begin(), claves.end());
        if (k != filas || std::adjacent_find(claves.begin(), claves.end()) != claves.end())
            return nullptr;
        return std::move(copia);
    }

    static QString tabla(db::Connection& c);
    static void guardar(const std::shared_ptr<db::Connection>& c, std::unique_ptr<CopiaEnMemoria> m);

    const FilasEnMemoria* f = nullptr;  // the rows served, none for a table source
    std::unique_ptr<CopiaEnMemoria> copia;
    bool rota = false;
};

namespace {

// The copy kept: one, of one connection, marked changed by the
// connection's update hook (no other part of the program sets one) on any
// row of Personalizado written, updated or deleted.
std::unique_ptr<CopiaEnMemoria> g_copia;

}  // namespace

QString Captura::tabla(db::Connection& c)
{
    // Its first page and its definition: a table dropped and made again
    // differs in one (one emptied in place keeps both: the last-row check
    // sees it); and the file's version, which a write by another
    // connection moves.
    const QString version = c.scalar(u"PRAGMA data_version"_s).toString();
    db::Statement st =
        c.prepare(u"SELECT rootpage, sql FROM main.sqlite_master WHERE type = 'table' AND name = 'Personalizado'"_s);
    return st.next() ? version + u' ' + QString::number(st.int64(0)) + u' ' + st.value(1).toString() : QString();
}

void Captura::guardar(const std::shared_ptr<db::Connection>& c, std::unique_ptr<CopiaEnMemoria> m)
{
    OlvidarCopiaEnMemoria();
    if (!m)
        return;
    m->m_conexion = c;
    m->m_tabla = tabla(*c);
    CopiaEnMemoria* copia = m.get();
    m->m_vigilancia = c->onUpdate([copia](db::RowChange, QStringView tabla, qint64) {
        if (tabla.compare(u"Personalizado", Qt::CaseInsensitive) == 0)
            copia->m_tocada = true;
    });
    g_copia = std::move(m);
}

void OlvidarCopiaEnMemoria()
{
    // Its watch on the connection ends with it.
    g_copia.reset();
}

std::unique_ptr<CopiaEnMemoria> TomarCopiaEnMemoria(db::Connection& c)
{
    std::unique_ptr<CopiaEnMemoria> m = std::move(g_copia);
    if (!m)
        return nullptr;
    const std::shared_ptr<db::Connection> suya = m->m_conexion.lock();
    if (!suya)
        return nullptr;
    m->m_vigilancia.end();
    if (suya.get() != &c || m->m_tocada)
        return nullptr;
    // Kept only as a read spared: a check that cannot be made reads the table.
    try {
        if (m->m_tabla.isEmpty() || Captura::tabla(c) != m->m_tabla)
            return nullptr;
        // A delete of every row at once leaves no trace in the hook, and
        // leaves no last row: the copy numbered its rows from one.
        const QVariant ultima = c.scalar(u"SELECT max(rowid) FROM Personalizado"_s);
        if (ultima.isNull() || ultima.toLongLong() != qint64(m->filas()))
            return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
    return m;
}

namespace {

// The cells are taken during one copy alone, whatever happens in it.
struct Recibir {
    explicit Recibir(Captura* k)
    {
        if (k)
            RecibirCeldas(&Captura::recibir, k);
    }
    ~Recibir()
    {
        RecibirCeldas(nullptr, nullptr);
        g_leidas = nullptr;
    }
    Recibir(const Recibir&) = delete;
    Recibir& operator=(const Recibir&) = delete;
};

}  // namespace

bool CopiarFilasEnMemoria(const std::shared_ptr<db::Connection>& c, FilasEnMemoria& f, const QString& tabla,
                          const QString& vista, const std::function<void()>& llenar, const EmpezarConCopia& empezar)
{
    // A copy kept by an earlier build is of the table this one replaces.
    OlvidarCopiaEnMemoria();
    const bool ok = AtraparErrores(u"GenerarTabla"_s, kModulo, [&] {
        llenar();
        ServirFilas(*c, f, tabla, vista);
    });
    if (!ok) {
        // Nothing of a half-made source stays for the next build.
        AtraparErrores(u"GenerarTabla"_s, kModulo, [&] { QuitarFilas(*c, tabla, vista); });
        return false;
    }
    std::optional<Captura> captura;
    try {
        captura.emplace(f);
    } catch (const std::bad_alloc&) {
        captura.reset();
    }
    bool copiada = false;
    // Closed once every row is copied, before the commit: a long listing's
    // commit is time the work begun on its rows (its page) runs beside.
    std::unique_ptr<CopiaEnMemoria> hecha;
    {
        const Recibir recibir(captura ? &*captura : nullptr);
        copiada = GeneraTabla(c, vista, {}, f.hechas, [&] {
            // The engine's pass over placeholders rewrote cells: the table is read.
            if (!captura || CopiaConMarcas())
                return;
            // Kept only as a read spared: nothing is kept when it cannot be.
            try {
                hecha = captura->cerrar(f);
                if (hecha && empezar)
                    hecha->adjuntar(empezar(*c, *hecha));
            } catch (const std::exception&) {
                hecha.reset();
            }
        });
    }
    // The source serves this copy alone.
    const bool quitada = AtraparErrores(u"GenerarTabla"_s, kModulo, [&] { QuitarFilas(*c, tabla, vista); });
    if (copiada && quitada && hecha && !captura->rota && !CopiaConMarcas()) {
        try {
            Captura::guardar(c, std::move(hecha));
        } catch (const std::exception&) {
            OlvidarCopiaEnMemoria();
        }
    }
    return copiada && quitada;
}

bool CopiarConCeldasEnMemoria(const std::shared_ptr<db::Connection>& c, int celdasPorFila,
                               const std::vector<int>& deColumna, const std::function<bool()>& copiar)
{
    // A copy kept by an earlier build is of the table this one replaces.
    OlvidarCopiaEnMemoria();
    std::optional<Captura> captura;
    try {
        captura.emplace(celdasPorFila, deColumna);
    } catch (const std::bad_alloc&) {
        captura.reset();
    }
    bool copiada = false;
    {
        const Recibir recibir(captura ? &*captura : nullptr);
        copiada = copiar();
    }
    // The engine's pass over placeholders rewrote cells: the table is read.
    if (copiada && captura && !CopiaConMarcas()) {
        // Kept only as a read spared: nothing is kept when it cannot be.
        try {
            Captura::guardar(c, captura->cerrar(*c));
        } catch (const std::exception&) {
            OlvidarCopiaEnMemoria();
        }
    }
    return copiada;
}

}  // namespace basListados::rapidos
