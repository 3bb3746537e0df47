#include "listings/PesosAjustados.h"

#include "core/AtraparErrores.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "listings/TablasListado.h"

#include <QHash>

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace basListados {

namespace {

// The weighings each row of the view reads: the animal's latest (of any
// weight), how many carry a weight, and around the adjustment day the last
// weighing on or before it with the one before that day, the first after it
// with the one after that day. Each one's date and weight are kept as
// Pesajes holds them, declared as there (the copy reads the declared types),
// so the view reads them here instead of seeking five rows of Pesajes per
// animal.
const QString kTabla = uR"(
CREATE TEMP TABLE IF NOT EXISTS PesajesAjuste (
  Animal INTEGER PRIMARY KEY, Pesadas INTEGER, UF DATETIME, UP REAL, A1F DATETIME, A1P REAL,
  A0F DATETIME, A0P REAL, B1F DATETIME, B1P REAL, B2F DATETIME, B2P REAL))"_s;

// The template view's columns and expression over the picked weighings.
const QString kVista = uR"(
CREATE TEMP VIEW IF NOT EXISTS vw_PesosAjustadosListado AS
SELECT k.Animal AS Animal, k.Identificacion AS Identificacion, k.Madre AS Madre, k.Padre AS Padre,
       'Calculado' AS Raza, k.Sexo AS Sexo, k.FechaUltimoPesaje AS FechaUltimoPesaje, k.UltimoPeso AS UltimoPeso,
       'Calculado' AS "Ganancia Diaria Peso", 'Calculado' AS "Ganacia acumulada", k.FechaAjuste AS FechaEdadAjuste,
       CASE WHEN k.Pesadas < 2 OR k.FechaAjuste IS NULL THEN NULL
            ELSE ROUND(
              CASE WHEN k.A1F IS NOT NULL AND k.B1F IS NOT NULL THEN
                     k.A1P + (k.B1P - k.A1P) * (julianday(k.FechaAjuste) - julianday(substr(k.A1F, 1, 10)))
                       / (julianday(substr(k.B1F, 1, 10)) - julianday(substr(k.A1F, 1, 10)))
                   WHEN k.A1F IS NOT NULL THEN
                     k.A1P + (k.A1P - k.A0P) * (julianday(k.FechaAjuste) - julianday(substr(k.A1F, 1, 10)))
                       / (julianday(substr(k.A1F, 1, 10)) - julianday(substr(k.A0F, 1, 10)))
                   ELSE
                     k.B1P + (k.B2P - k.B1P) * (julianday(k.FechaAjuste) - julianday(substr(k.B1F, 1, 10)))
                       / (julianday(substr(k.B2F, 1, 10)) - julianday(substr(k.B1F, 1, 10)))
              END, 1) END AS PesoAjustado,
       'Calculado' AS ValorRelativo
FROM (SELECT a.IDAnimal AS Animal, a.Nombre AS Identificacion, m.Nombre AS Madre, p.Nombre AS Padre, a.Sexo AS Sexo,
             s.UF AS FechaUltimoPesaje, s.UP AS UltimoPeso,
             date(substr(a.Nacimiento, 1, 10), '+' || CAST(e.Valor AS INTEGER) || ' days') AS FechaAjuste,
             s.Pesadas AS Pesadas, s.A1F AS A1F, s.A1P AS A1P, s.A0F AS A0F, s.A0P AS A0P,
             s.B1F AS B1F, s.B1P AS B1P, s.B2F AS B2F, s.B2P AS B2P
      FROM temp.PesajesAjuste s
      INNER JOIN Animales a ON a.IDAnimal = s.Animal
      LEFT JOIN Animales m ON m.IDAnimal = a.IDMadre
      LEFT JOIN Animales p ON p.IDAnimal = a.IDPadre
      LEFT JOIN ParametrosVarios e ON e.Nombre = 'EdadAjustePeso') k
ORDER BY k.Animal)"_s;

// A cell as the engine stored it: its kind and value.
struct Valor {
    int tipo = SQLITE_NULL;
    qint64 entero = 0;
    double real = 0;
    std::string texto;
};

Valor leerValor(sqlite3_stmt* st, int i)
{
    Valor v;
    v.tipo = sqlite3_column_type(st, i);
    switch (v.tipo) {
    case SQLITE_INTEGER: v.entero = sqlite3_column_int64(st, i); break;
    case SQLITE_FLOAT: v.real = sqlite3_column_double(st, i); break;
    case SQLITE_NULL: break;
    default: {
        const auto* t = static_cast<const char*>(sqlite3_column_blob(st, i));
        v.texto.assign(t ? t : "", size_t(sqlite3_column_bytes(st, i)));
    }
    }
    return v;
}

void ligar(sqlite3_stmt* st, int i, const Valor& v)
{
    switch (v.tipo) {
    case SQLITE_INTEGER: sqlite3_bind_int64(st, i, v.entero); break;
    case SQLITE_FLOAT: sqlite3_bind_double(st, i, v.real); break;
    case SQLITE_TEXT: sqlite3_bind_text(st, i, v.texto.data(), int(v.texto.size()), SQLITE_TRANSIENT); break;
    case SQLITE_BLOB: sqlite3_bind_blob(st, i, v.texto.data(), int(v.texto.size()), SQLITE_TRANSIENT); break;
    default: sqlite3_bind_null(st, i); break;
    }
}

// One weighing with a date, in the order SQLite sorts (Fecha, rowid).
struct Pesada {
    qint64 fila;
    std::string dia;  // substr(Fecha, 1, 10) as text (short: kept inline)
    bool conPeso;
    Valor fecha, peso;  // as stored
};

struct Eleccion {
    const Pesada* ultimo = nullptr;
    qint64 pesadas = 0;
    const Pesada* a1 = nullptr;
    const Pesada* a0 = nullptr;
    const Pesada* b1 = nullptr;
    const Pesada* b2 = nullptr;
};

// The picks of the view's look-ups: "last" is the last in (Fecha, rowid)
// order among the weighings with a weight that meet the test, "first" the
// first; days compare as SQLite compares texts (bytewise).
Eleccion elegir(const std::vector<Pesada>& serie, const std::optional<std::string>& ajuste)
{
    Eleccion e;
    e.ultimo = &serie.back();
    const Pesada* a1 = nullptr;
    const Pesada* b1 = nullptr;
    for (const Pesada& x : serie) {
        if (!x.conPeso)
            continue;
        ++e.pesadas;
        if (!ajuste)
            continue;
        if (x.dia <= *ajuste)
            a1 = &x;
        else if (!b1 && x.dia > *ajuste)
            b1 = &x;
    }
    if (a1) {
        e.a1 = a1;
        for (const Pesada& x : serie)
            if (x.conPeso && x.dia < a1->dia)
                e.a0 = &x;
    }
    if (b1) {
        e.b1 = b1;
        for (const Pesada& x : serie)
            if (x.conPeso && x.dia > b1->dia) {
                e.b2 = &x;
                break;
            }
    }
    return e;
}

std::string texto(sqlite3_stmt* st, int i)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return t ? std::string(t, size_t(sqlite3_column_bytes(st, i))) : std::string();
}

}  // namespace

void PrepararPesosAjustados(const std::shared_ptr<db::Connection>& conexion)
{
    db::Connection& c = *conexion;
    c.execute(kTabla);
    c.execute(kVista);
    // Each animal's adjustment day, as the view works it out.
    QHash<qint64, std::optional<std::string>> ajustes;
    {
        db::Statement st = c.prepare(
            u"SELECT a.IDAnimal, date(substr(a.Nacimiento, 1, 10), '+' || CAST(e.Valor AS INTEGER) || ' days') "
            "FROM Animales a LEFT JOIN ParametrosVarios e ON e.Nombre = 'EdadAjustePeso'"_s);
        sqlite3_stmt* raw = st.raw();
        while (st.next())
            ajustes.insert(sqlite3_column_int64(raw, 0), sqlite3_column_type(raw, 1) == SQLITE_NULL
                                                               ? std::nullopt
                                                               : std::optional(texto(raw, 1)));
    }
    TerminarLecturas(c, u"PesajesAjuste"_s);
    db::Transaction t(conexion);
    c.execute(u"DELETE FROM temp.PesajesAjuste"_s);
    db::Statement insertar = c.prepare(
        u"INSERT INTO temp.PesajesAjuste (Animal, Pesadas, UF, UP, A1F, A1P, A0F, A0P, B1F, B1P, B2F, B2P) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    auto guardar = [&](qint64 animal, const std::vector<Pesada>& serie) {
        const auto ajuste = ajustes.constFind(animal);
        if (serie.empty() || ajuste == ajustes.cend())
            return;  // the view's inner join with Animales
        const Eleccion e = elegir(serie, *ajuste);
        // Bound straight on the statement: one row per animal of the flock.
        sqlite3_stmt* ins = insertar.raw();
        sqlite3_reset(ins);
        auto pesada = [&](int i, const Pesada* x) {
            if (x) {
                ligar(ins, i, x->fecha);
                ligar(ins, i + 1, x->peso);
            } else {
                sqlite3_bind_null(ins, i);
                sqlite3_bind_null(ins, i + 1);
            }
        };
        sqlite3_bind_int64(ins, 1, animal);
        sqlite3_bind_int64(ins, 2, e.pesadas);
        pesada(3, e.ultimo);
        pesada(5, e.a1);
        pesada(7, e.a0);
        pesada(9, e.b1);
        pesada(11, e.b2);
        if (const int rc = sqlite3_step(ins); rc != SQLITE_DONE)
            throw db::errorFromHandle(c.handle(), rc, db::StatementKind::Insert);
    };
    // In the covering index's order (IDAnimal, Fecha, Peso): no sort in the
    // statement; weighings sharing a date go back to entry order below.
    db::Statement st = c.prepare(u"SELECT IDAnimal, rowid, substr(Fecha, 1, 10), Peso IS NOT NULL, Fecha, Peso FROM Pesajes "
                                 "WHERE Fecha IS NOT NULL AND IDAnimal IS NOT NULL ORDER BY IDAnimal, Fecha"_s);
    sqlite3_stmt* raw = st.raw();
    std::vector<Pesada> serie;
    std::vector<int> grupos;  // per weighing, the rank of its date in the series
    bool empates = false;
    std::optional<qint64> actual;
    auto cerrar = [&] {
        if (empates) {
            std::vector<size_t> orden(serie.size());
            for (size_t i = 0; i < orden.size(); ++i)
                orden[i] = i;
            std::sort(orden.begin(), orden.end(), [&](size_t a, size_t b) {
                return grupos[a] != grupos[b] ? grupos[a] < grupos[b] : serie[a].fila < serie[b].fila;
            });
            std::vector<Pesada> ordenada;
            ordenada.reserve(serie.size());
            for (size_t i : orden)
                ordenada.push_back(std::move(serie[i]));
            serie.swap(ordenada);
        }
        guardar(*actual, serie);
    };
    // The date as SQLite compares it: numbers by value, texts bytewise.
    auto numeroDe = [](const Valor& v) -> std::optional<double> {
        if (v.tipo == SQLITE_INTEGER)
            return double(v.entero);
        if (v.tipo == SQLITE_FLOAT)
            return v.real;
        return std::nullopt;
    };
    while (st.next()) {
        const qint64 animal = sqlite3_column_int64(raw, 0);
        if (actual != animal) {
            if (actual)
                cerrar();
            serie.clear();
            grupos.clear();
            empates = false;
            actual = animal;
        }
        Valor fecha = leerValor(raw, 4);
        const std::optional<double> n = numeroDe(fecha);
        bool igual = false;
        if (!serie.empty()) {
            const Valor& previa = serie.back().fecha;
            igual = n == numeroDe(previa) && (n || previa.texto == fecha.texto);
        }
        empates = empates || igual;
        grupos.push_back(serie.empty() ? 0 : grupos.back() + (igual ? 0 : 1));
        serie.push_back({sqlite3_column_int64(raw, 1), texto(raw, 2), sqlite3_column_int(raw, 3) != 0,
                         std::move(fecha), leerValor(raw, 5)});
    }
    if (actual)
        cerrar();
    t.commit();
}

bool TablaPesosAjustados(const std::shared_ptr<db::Connection>& c)
{
    if (!AtraparErrores(u"GenerarTabla"_s, u"basListados"_s, [&] { PrepararPesosAjustados(c); }))
        return false;
    return GeneraTabla(c, QString::fromLatin1(kVistaPesosAjustados));
}

}  // namespace basListados
