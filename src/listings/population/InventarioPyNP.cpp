#include "listings/population/InventarioPyNP.h"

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
#include "listings/pipeline/TablasListado.h"
#include "listings/population/OrdenGuardado.h"

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace basListados::poblacion {

namespace {

// Each animal's last weighing, current paddock and parents' names: what
// the template's view looks up per animal, one row each, every animal of
// the flock in the listing's order and numbered in it (the row's rowid as
// well, which the views order by), served from memory: writing them into a
// table cost more than the copy's read of them. The weighing's day and
// weight declared as Pesajes declares them and the names as Animales does:
// the copy types the listing's columns by the declared type, and the values
// are those columns' own. The paddock as Pastoreo holds it. Then the breed
// and category cells the engine would compute after the copy; null where it
// still has to (no column type: the copy reads the kind of a placeholder's
// column from its name).
const QString kTablaAnimales = u"AnimalesInventario"_s;
constexpr const char* kDeclaracionAnimales =
    "CREATE TABLE x (Orden INTEGER, Animal INTEGER, Fecha DATETIME, Peso REAL, IDPotrero, Madre TEXT, Padre TEXT, Raza, Categoria)";
constexpr int kColumnasAnimales = 9;

// The view's columns by their expressions; it lists them in the row's order
// (ListaDeclarada).
std::vector<std::pair<QString, QString>> columnasVista(bool calculadas)
{
    return {{u"Animal"_s, u"k.IDAnimal"_s},
            {u"Nombre"_s, u"k.Nombre"_s},
            {u"Presente"_s, u"k.Presente"_s},
            {u"Corral"_s, u"q.Nombre"_s},
            {u"Madre"_s, u"k.Madre"_s},
            {u"Padre"_s, u"k.Padre"_s},
            {u"Raza"_s, calculadas ? u"IFNULL(k.Raza, 'Calculado')"_s : u"'Calculado'"_s},
            {u"Edad"_s, u"k.Edad"_s},
            {u"Sexo"_s, u"k.Sexo"_s},
            {u"Color"_s, u"k.Color"_s},
            {u"UltPesaje"_s, u"k.UltPesaje"_s},
            {u"Kg"_s, u"k.Kg"_s},
            {u"Categoria"_s, calculadas ? u"IFNULL(k.Categoria, 'Calculado')"_s : u"'Calculado'"_s}};
}

// The template view's columns and joins over the picked rows, in the
// order the work table gives them: the view's own, sorted beforehand on
// the few values it reads (a sort of the joined rows cost more than all of
// the joins). The copy's view takes the breed and category computed
// beforehand, the rest as the first. On a farm with the flock's covering
// index each animal's cells come from it: the planner would seek the wide
// row by its key instead. The age's plain days are counted without the
// engine's parser (DiasEntre's rule); anything else, the projection's day
// taken whole, goes to the template view's own expression.
QString vista(const char* nombre, bool calculadas, bool cubierto, const QString& lista)
{
    return uR"(
CREATE TEMP VIEW IF NOT EXISTS %1 AS
SELECT %2
FROM (SELECT a.IDAnimal, a.Nombre, a.Presente, a.Sexo, a.Color,
             ROUND(IFNULL(DiasEntreFechas(IFNULL(a.FechaDeSalida, f.P), a.Nacimiento),
                          julianday(IFNULL(substr(a.FechaDeSalida, 1, 10), f.P)) - julianday(substr(a.Nacimiento, 1, 10)))
                   / 30.416, 2) AS Edad,
             u.Fecha AS UltPesaje, u.Peso AS Kg, u.IDPotrero AS IDPotrero, u.Madre AS Madre, u.Padre AS Padre%4
             , u.rowid AS Orden
      FROM temp.AnimalesInventario u CROSS JOIN Animales a%5 ON a.IDAnimal = u.Animal%6
      LEFT JOIN sb_FechasPoblacion f ON 1) k
LEFT JOIN Potreros q ON q.IDPotrero = k.IDPotrero
ORDER BY k.Orden)"_s
        .arg(QString::fromLatin1(nombre), lista,
             calculadas ? u", u.Raza AS Raza, u.Categoria AS Categoria"_s : QString(),
             cubierto ? u" INDEXED BY ix_Animales_Listado"_s : QString(),
             cubierto ? u" AND typeof(a.IDAnimal) = 'integer'"_s : QString());
}

// One of the views in the row's order: one made before on the connection
// for a row of another order is made again.
void hacerVista(db::Connection& c, const char* nombre, const QString& crear)
{
    QString& hecha = c.state<QHash<QString, QString>>("listados.vistasInventarioPyNP")[QString::fromLatin1(nombre)];
    if (hecha != crear) {
        c.execute(u"DROP VIEW IF EXISTS temp.\"%1\""_s.arg(QString::fromLatin1(nombre)));
        hecha = crear;
    }
    c.execute(crear);
}

// The weighings before the day after the projection (sb_FechasPoblacion's
// P1, bound), by animal and latest day first, from the covering index read
// backwards: each one's day, entry and weight without a seek into the
// largest table. The day is compared as stored, without affinity on either
// side, as the view compares it.
const QString kPesajes = uR"(
SELECT IDAnimal, Fecha, rowid, Peso FROM Pesajes WHERE +Fecha < ?1 AND IDAnimal IS NOT NULL
ORDER BY IDAnimal DESC, Fecha DESC)"_s;

using Valor = ValorGuardado;

// Column `i` of the statement's current row, kept.
Valor leer(const db::Statement& st, int i)
{
    Valor v;
    v.tomar(VistoDeColumna(st, i));
    return v;
}

// What the template's view looks up for one animal of the flock.
struct Animal {
    qint64 id = 0;
    Valor nombre;
    // Where the animal falls by Presente = 0 in the view's order: 0 null,
    // 1 false, 2 true.
    int presente = 0;
    // The parents as indexes into the flock, -1 where the column names no
    // animal of it.
    qint64 madre = -1, padre = -1;
    bool conPesaje = false;
    qint64 pesaje = 0;
    Valor fecha, peso;
    bool conEstancia = false, abierta = false;
    qint64 estancia = 0;
    Valor entrada, potrero;
    // The breed's and the category's cells, as places in the flock's
    // cells; -1 where the engine keeps its placeholder.
    int raza = -1, categoria = -1;
};

// A computed cell, many animals sharing it, as the engine stores its text:
// an ASCII one (nearly every breed and category) is its bytes, any other
// the engine's own conversion (an unpaired surrogate its own way).
struct Celda {
    std::string bytes;
};

// The flock by key, ascending.
struct Rebano {
    std::vector<Animal> animales;
    // What the categories read of each animal, from the flock's read.
    std::vector<AnimalCategoria> categorias;
    std::vector<Celda> celdas;

    qint64 indice(qint64 id) const
    {
        const auto it = std::lower_bound(animales.begin(), animales.end(), id,
                                         [](const Animal& a, qint64 v) { return a.id < v; });
        return it != animales.end() && it->id == id ? qint64(it - animales.begin()) : -1;
    }
    // The animal a whole number stored in a row names, as the view's join
    // on the animal's key finds it.
    Animal* de(qint64 id)
    {
        const qint64 k = indice(id);
        return k < 0 ? nullptr : &animales[size_t(k)];
    }
};

// The flock's animals with their names, and their parents among them.
void leerRebano(db::Connection& c, Rebano& r)
{
    // Each parent's key when the column holds a whole number (only that can
    // equal a key): nothing else of it is read.
    struct Padres {
        qint64 madre = 0, padre = 0;
        bool conMadre = false, conPadre = false;
    };
    std::vector<Padres> padres;
    // Room for the flock at once: grown row by row, its wide rows were
    // moved and their memory touched twice over.
    const auto cuantos = size_t(std::max<qint64>(0, c.scalar(u"SELECT COUNT(*) FROM Animales"_s).toLongLong()));
    r.animales.reserve(cuantos);
    r.categorias.reserve(cuantos);
    padres.reserve(cuantos);
    {
        // The term lets the read come from the flock's covering index; the
        // key is always a whole number, so it leaves no row out. The
        // categories' columns first, as LeerAnimalCategoria reads them: the
        // engine takes them from here rather than reading the flock again.
        db::Statement st = c.prepare(u"SELECT IDAnimal, Sexo, Nacimiento, FechaDeSalida, Rep, Nombre, IDMadre, IDPadre, "
                                     "Presente = 0 FROM Animales WHERE typeof(IDAnimal) = 'integer' ORDER BY IDAnimal"_s);
        while (st.next()) {
            Animal a;
            a.id = st.int64(0);
            a.nombre.tomar(VistoDeColumna(st, 5));
            if (!st.isNull(8))
                a.presente = st.int32(8) != 0 ? 2 : 1;
            r.animales.push_back(std::move(a));
            r.categorias.push_back(LeerAnimalCategoria(st, 0));
            Padres p;
            if (st.cellType(6) == db::CellType::Integer) {
                p.conMadre = true;
                p.madre = st.int64(6);
            }
            if (st.cellType(7) == db::CellType::Integer) {
                p.conPadre = true;
                p.padre = st.int64(7);
            }
            padres.push_back(p);
        }
    }
    for (size_t i = 0; i < padres.size(); ++i) {
        r.animales[i].madre = padres[i].conMadre ? r.indice(padres[i].madre) : -1;
        r.animales[i].padre = padres[i].conPadre ? r.indice(padres[i].padre) : -1;
    }
}

// Each animal's last weighing before the day after the projection, as the
// view's ORDER BY Fecha DESC, rowid DESC LIMIT 1 picks it: the latest day,
// then the last entered of that day. One read of the weighings by animal,
// latest day first: past an animal's first day only its key is read.
void ultimosPesajes(db::Connection& c, Rebano& r)
{
    Valor dia;
    {
        db::Statement st = c.prepare(u"SELECT P1 FROM sb_FechasPoblacion"_s);
        if (!st.next())
            return;  // no listing dates: the view's join gives no weighing
        dia = leer(st, 0);
    }
    db::Statement st = c.prepare(kPesajes);
    LigarGuardado(st, 1, dia);
    Animal* a = nullptr;
    qint64 ultimo = 0;
    bool hayUltimo = false, resuelto = false;
    while (st.next()) {
        // The animal's kind and number from one look-up: every weighing
        // passes here.
        const db::CellView clave = st.view(0);
        if (clave.type != db::CellType::Integer)
            continue;  // no animal of the flock: the view never joins it
        const qint64 animal = clave.integer;
        if (!hayUltimo || animal != ultimo) {
            a = r.de(animal);
            ultimo = animal;
            hayUltimo = true;
            resuelto = !a;
            if (!a)
                continue;
        } else if (resuelto) {
            continue;
        } else if (CompararGuardados(VistoDeColumna(st, 1), a->fecha.visto()) != 0) {
            resuelto = true;  // an earlier day: the animal's weighing is chosen
            continue;
        } else if (st.int64(2) < a->pesaje) {
            continue;  // entered before the one of its day already taken
        }
        a->conPesaje = true;
        a->pesaje = st.int64(2);
        a->fecha.tomar(VistoDeColumna(st, 1));
        a->peso.tomar(VistoDeColumna(st, 3));
    }
}

// Each animal's current stay as the view's ORDER BY FechaSalida IS NULL
// DESC, FechaEntrada DESC, rowid LIMIT 1 picks it: an open stay before a
// closed one, then the latest entry, then the first entered. One read of
// the covering index by animal, latest entry first (the table's rows are
// wider by their key and times): once an open stay is taken, the stays of
// earlier days cannot win.
void potreros(db::Connection& c, Rebano& r)
{
    db::Statement st = c.prepare(u"SELECT IDAnimal, FechaSalida IS NULL, FechaEntrada, IDPotrero, rowid FROM Pastoreo "
                                 "WHERE IDAnimal IS NOT NULL ORDER BY IDAnimal DESC, FechaEntrada DESC"_s);
    Animal* a = nullptr;
    qint64 ultimo = 0;
    bool hayUltimo = false;
    // Past the taken stay's day: only an open stay can still win over a
    // closed one taken; nothing over an open one.
    bool pasado = false;
    while (st.next()) {
        const db::CellView clave = st.view(0);  // one look-up for its kind and number
        if (clave.type != db::CellType::Integer)
            continue;  // no animal of the flock
        const qint64 animal = clave.integer;
        const bool primera = !hayUltimo || animal != ultimo;
        if (primera) {
            a = r.de(animal);
            ultimo = animal;
            hayUltimo = true;
            pasado = false;
        }
        if (!a || (pasado && a->abierta))
            continue;
        const bool abierta = st.int32(1) != 0;
        if (!primera && !(abierta && !a->abierta)) {
            // Only a stay of the taken one's day and kind, entered before it.
            if (pasado || abierta != a->abierta)
                continue;
            if (CompararGuardados(VistoDeColumna(st, 2), a->entrada.visto()) != 0) {
                pasado = true;
                continue;
            }
            if (st.int64(4) > a->estancia)
                continue;
        }
        a->conEstancia = true;
        a->abierta = abierta;
        a->estancia = st.int64(4);
        a->entrada.tomar(VistoDeColumna(st, 2));
        a->potrero.tomar(VistoDeColumna(st, 3));
        pasado = false;
    }
}

// The flock's positions in the view's ORDER BY Presente = 0, Nombre,
// IDAnimal: whole, as the key comes last. Names under the column's
// collation; nulls, numbers, texts and blobs in the engine's order of
// kinds. A number against a number of the other kind is left to the engine,
// which compares them exactly.
std::vector<size_t> ordenListado(db::Connection& c, const Rebano& r)
{
    std::optional<db::Statement> numeros;
    // Each text name's collation key worked out once: the sort compares
    // every name many times over.
    std::vector<db::NoCaseKey> claves(r.animales.size());
    for (size_t i = 0; i < claves.size(); ++i)
        if (const Valor& x = r.animales[i].nombre; x.tipo == kTipoTexto)
            claves[i] = db::noCaseKey(reinterpret_cast<const unsigned char*>(x.bytes.data()), int(x.bytes.size()));
    auto nombres = [&](size_t i, size_t j) {
        const Valor& x = r.animales[i].nombre;
        const Valor& y = r.animales[j].nombre;
        if (x.tipo == kTipoTexto && y.tipo == kTipoTexto)
            return db::compareNoCaseKeys(claves[i], claves[j]);
        const bool mezcla = (x.tipo == kTipoEntero && y.tipo == kTipoReal) ||
                            (x.tipo == kTipoReal && y.tipo == kTipoEntero);
        if (!mezcla)
            return CompararGuardados(x.visto(), y.visto());
        if (!numeros)
            numeros.emplace(c.prepare(u"SELECT (?1 > ?2) - (?1 < ?2)"_s));
        db::Statement& q = *numeros;
        q.rewind();
        LigarGuardado(q, 1, x);
        LigarGuardado(q, 2, y);
        if (!q.next())
            throw db::Error(0, u"Los nombres no se pudieron comparar."_s);
        const int d = q.int32(0);
        q.rewind();
        return d;
    };
    // What the order reads of each animal, side by side: the sort moves
    // these rather than reaching into the flock's wide rows. A text name's
    // first eight key bytes as one number, zeros after its end: where two
    // differ they order the keys as the full comparison does, which then
    // decides only between names that begin alike.
    struct Puesto {
        size_t i;
        qint64 id;
        quint64 prefijo;
        int presente;
        bool texto;
    };
    std::vector<Puesto> puestos(r.animales.size());
    for (size_t i = 0; i < puestos.size(); ++i) {
        const Animal& a = r.animales[i];
        quint64 prefijo = 0;
        const std::string& clave = claves[i].primary;
        for (size_t k = 0; k < 8; ++k)
            prefijo = prefijo << 8 | (k < clave.size() ? quint64(static_cast<unsigned char>(clave[k])) : 0);
        puestos[i] = {i, a.id, prefijo, a.presente, a.nombre.tipo == kTipoTexto};
    }
    std::sort(puestos.begin(), puestos.end(), [&](const Puesto& a, const Puesto& b) {
        if (a.presente != b.presente)
            return a.presente < b.presente;
        if (a.texto && b.texto && a.prefijo != b.prefijo)
            return a.prefijo < b.prefijo;
        if (const int d = a.texto && b.texto ? db::compareNoCaseKeys(claves[a.i], claves[b.i]) : nombres(a.i, b.i); d != 0)
            return d < 0;
        return a.id < b.id;
    });
    std::vector<size_t> orden(puestos.size());
    for (size_t k = 0; k < puestos.size(); ++k)
        orden[k] = puestos[k].i;
    return orden;
}

// One row per animal, in the listing's order. A parent's name is stored
// once however many young name it.
void servirAnimales(db::Connection& c, const Rebano& r)
{
    const std::vector<size_t> orden = ordenListado(c, r);
    auto f = std::make_unique<FilasEnMemoria>(kColumnasAnimales);
    f->declaracion = kDeclaracionAnimales;
    f->celdas.reserve(orden.size() * size_t(kColumnasAnimales));
    std::vector<basListados::Valor> celdas;
    for (const Celda& x : r.celdas)
        celdas.push_back(guardar(*f, ValorVisto{kTipoTexto, 0, 0, x.bytes.data(), int(x.bytes.size())}));
    std::vector<std::optional<basListados::Valor>> nombres(r.animales.size());
    auto nombre = [&](qint64 i) {
        if (i < 0)
            return basListados::Valor();
        std::optional<basListados::Valor>& n = nombres[size_t(i)];
        if (!n)
            n = guardar(*f, r.animales[size_t(i)].nombre.visto());
        return *n;
    };
    auto entero = [](qint64 n) {
        basListados::Valor v;
        v.tipo = kTipoEntero;
        v.entero = n;
        return v;
    };
    for (size_t k = 0; k < orden.size(); ++k) {
        const Animal& a = r.animales[orden[k]];
        f->celdas.push_back(entero(qint64(k) + 1));
        f->celdas.push_back(entero(a.id));
        f->celdas.push_back(a.conPesaje ? guardar(*f, a.fecha.visto()) : basListados::Valor());
        f->celdas.push_back(a.conPesaje ? guardar(*f, a.peso.visto()) : basListados::Valor());
        f->celdas.push_back(a.conEstancia ? guardar(*f, a.potrero.visto()) : basListados::Valor());
        f->celdas.push_back(nombre(a.madre));
        f->celdas.push_back(nombre(a.padre));
        f->celdas.push_back(a.raza >= 0 ? celdas[size_t(a.raza)] : basListados::Valor());
        f->celdas.push_back(a.categoria >= 0 ? celdas[size_t(a.categoria)] : basListados::Valor());
    }
    f->orden.resize(orden.size());
    std::iota(f->orden.begin(), f->orden.end(), 0);
    ServirFilasPropias(c, std::move(f), kTablaAnimales);
}

// Each animal's breed and category as the engine computes them into the
// copy's placeholders (both are of the row's animal alone, for the same
// animals and period), so the copy writes them and the engine is not run
// over every row to write two cells. A value the copy would not keep as it
// stands (empty, or one of the engine's markers: the two columns have no
// display conversion) stays a placeholder, for the engine as before.
void calculadas(db::Connection& c, Rebano& r)
{
    QList<qint64> ids;
    for (const Animal& a : r.animales) {
        // The engine reads the animal of a row as a 32-bit number.
        if (a.id >= INT32_MIN && a.id <= INT32_MAX)
            ids << a.id;
    }
    QHash<QString, int> distintas;
    // Any text but an ASCII one as the engine stores it, once a cell.
    std::optional<db::Statement> utf8;
    size_t k = 0;
    CeldasPorAnimal(
        c, ids, ids, {NumeroColumnaCalculada(u"Raza"_s), NumeroColumnaCalculada(u"Categoria"_s)},
        [&](qint64 id, qsizetype j, const QString* celda) {
            while (r.animales[k].id < id)
                ++k;
            if (!celda)
                return;
            auto it = distintas.constFind(*celda);
            if (it == distintas.cend()) {
                Celda x;
                if (!AnexarAscii(x.bytes, *celda)) {
                    if (!utf8)
                        utf8.emplace(c.prepare(u"SELECT ?1"_s));
                    db::Statement& q = *utf8;
                    q.rewind();
                    q.bindText(1, *celda);
                    if (!q.next())
                        throw db::Error(0, u"La celda no se pudo leer."_s);
                    const QByteArrayView t = q.utf8(0);
                    x.bytes.assign(t.data() ? t.data() : "", size_t(t.size()));
                    q.rewind();
                }
                it = distintas.insert(*celda, int(r.celdas.size()));
                r.celdas.push_back(std::move(x));
            }
            (j == 0 ? r.animales[k].raza : r.animales[k].categoria) = *it;
        },
        [&r](ColumnasCalculadas& calculo) { calculo.TomarAnimalesCategoria(std::move(r.categorias)); });
}

// The preparation for a row the builder makes (ListaDeclarada gives its
// columns).
void prepararInventarioPyNP(const std::shared_ptr<db::Connection>& conexion, const DeclaracionListado& fila)
{
    db::Connection& c = *conexion;
    RegistrarDiasEntre(c);
    const bool cubierto = c.scalar(u"SELECT count(*) FROM sqlite_master WHERE type = 'index' "
                                   "AND name = 'ix_Animales_Listado'"_s)
                              .toLongLong() > 0;
    hacerVista(c, kVistaInventarioPyNP,
               vista(kVistaInventarioPyNP, false, cubierto, *ListaDeclarada(fila, columnasVista(false))));
    hacerVista(c, kVistaCopiaInventario,
               vista(kVistaCopiaInventario, true, cubierto, *ListaDeclarada(fila, columnasVista(true))));
    db::Transaction t(conexion);
    Rebano r;
    leerRebano(c, r);
    ultimosPesajes(c, r);
    potreros(c, r);
    calculadas(c, r);
    servirAnimales(c, r);
    t.commit();
}

}  // namespace

void PrepararInventarioPyNP(const std::shared_ptr<db::Connection>& conexion)
{
    prepararInventarioPyNP(conexion, *DeclaracionDe(41));
}

bool TablaInventarioPyNP(const std::shared_ptr<db::Connection>& c)
{
    return TablaInventarioPyNPDe(c, *DeclaracionDe(41));
}

bool TablaInventarioPyNPDe(const std::shared_ptr<db::Connection>& c, const DeclaracionListado& fila)
{
    // A row with a column the builder does not make is its view's copy.
    if (!UsarRapida(ConForma::InventarioPyNP, true) || !ListaDeclarada(fila, columnasVista(true)))
        return GeneraTablaDeclarada(c, fila);
    if (!AtraparErrores(u"GenerarTabla"_s, u"basListados"_s, [&] { prepararInventarioPyNP(c, fila); }))
        return false;
    // The copy makes a cell of each of the view's columns, in their order:
    // the page and its totals take them, not the table read back.
    const int columnas = int(ColumnasDeclaradas(fila).size());
    std::vector<int> deColumna = std::vector<int>(size_t(columnas));
    std::iota(deColumna.begin(), deColumna.end(), 0);
    return CopiarConCeldasEnMemoria(c, columnas, deColumna,
                                    [&] { return GeneraTabla(c, QString::fromLatin1(kVistaCopiaInventario)); });
}

}  // namespace basListados::poblacion
