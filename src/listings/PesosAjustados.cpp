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
// with the one after that day.
const QString kTabla = uR"(
CREATE TEMP TABLE IF NOT EXISTS PesajesAjuste (
  Animal INTEGER PRIMARY KEY, Ultimo INTEGER, Pesadas INTEGER,
  A1 INTEGER, A0 INTEGER, B1 INTEGER, B2 INTEGER))"_s;

// The template view's columns and expression over the picked weighings.
const QString kVista = uR"(
CREATE TEMP VIEW IF NOT EXISTS vw_PesosAjustadosListado AS
SELECT k.Animal AS Animal, k.Identificacion AS Identificacion, k.Madre AS Madre, k.Padre AS Padre,
       'Calculado' AS Raza, k.Sexo AS Sexo, k.FechaUltimoPesaje AS FechaUltimoPesaje, k.UltimoPeso AS UltimoPeso,
       'Calculado' AS "Ganancia Diaria Peso", 'Calculado' AS "Ganacia acumulada", k.FechaAjuste AS FechaEdadAjuste,
       CASE WHEN k.Pesadas < 2 OR k.FechaAjuste IS NULL THEN NULL
            ELSE ROUND(
              CASE WHEN a1.Fecha IS NOT NULL AND b1.Fecha IS NOT NULL THEN
                     a1.Peso + (b1.Peso - a1.Peso) * (julianday(k.FechaAjuste) - julianday(substr(a1.Fecha, 1, 10)))
                       / (julianday(substr(b1.Fecha, 1, 10)) - julianday(substr(a1.Fecha, 1, 10)))
                   WHEN a1.Fecha IS NOT NULL THEN
                     a1.Peso + (a1.Peso - a0.Peso) * (julianday(k.FechaAjuste) - julianday(substr(a1.Fecha, 1, 10)))
                       / (julianday(substr(a1.Fecha, 1, 10)) - julianday(substr(a0.Fecha, 1, 10)))
                   ELSE
                     b1.Peso + (b2.Peso - b1.Peso) * (julianday(k.FechaAjuste) - julianday(substr(b1.Fecha, 1, 10)))
                       / (julianday(substr(b2.Fecha, 1, 10)) - julianday(substr(b1.Fecha, 1, 10)))
              END, 1) END AS PesoAjustado,
       'Calculado' AS ValorRelativo
FROM (SELECT a.IDAnimal AS Animal, a.Nombre AS Identificacion, m.Nombre AS Madre, p.Nombre AS Padre, a.Sexo AS Sexo,
             u.Fecha AS FechaUltimoPesaje, u.Peso AS UltimoPeso,
             date(substr(a.Nacimiento, 1, 10), '+' || CAST(e.Valor AS INTEGER) || ' days') AS FechaAjuste,
             s.Pesadas AS Pesadas, s.A1 AS A1, s.A0 AS A0, s.B1 AS B1, s.B2 AS B2
      FROM temp.PesajesAjuste s
      INNER JOIN Animales a ON a.IDAnimal = s.Animal
      INNER JOIN Pesajes u ON u.rowid = s.Ultimo
      LEFT JOIN Animales m ON m.IDAnimal = a.IDMadre
      LEFT JOIN Animales p ON p.IDAnimal = a.IDPadre
      LEFT JOIN ParametrosVarios e ON e.Nombre = 'EdadAjustePeso') k
LEFT JOIN Pesajes a1 ON a1.rowid = k.A1
LEFT JOIN Pesajes a0 ON a0.rowid = k.A0
LEFT JOIN Pesajes b1 ON b1.rowid = k.B1
LEFT JOIN Pesajes b2 ON b2.rowid = k.B2
ORDER BY k.Animal)"_s;

// One weighing with a date, in the order SQLite sorts (Fecha, rowid).
struct Pesada {
    qint64 fila;
    std::string dia;  // substr(Fecha, 1, 10) as text (short: kept inline)
    bool conPeso;
};

struct Eleccion {
    qint64 ultimo = 0;
    qint64 pesadas = 0;
    std::optional<qint64> a1, a0, b1, b2;
};

// The picks of the view's look-ups: "last" is the last in (Fecha, rowid)
// order among the weighings with a weight that meet the test, "first" the
// first; days compare as SQLite compares texts (bytewise).
Eleccion elegir(const std::vector<Pesada>& serie, const std::optional<std::string>& ajuste)
{
    Eleccion e;
    e.ultimo = serie.back().fila;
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
        e.a1 = a1->fila;
        for (const Pesada& x : serie)
            if (x.conPeso && x.dia < a1->dia)
                e.a0 = x.fila;
    }
    if (b1) {
        e.b1 = b1->fila;
        for (const Pesada& x : serie)
            if (x.conPeso && x.dia > b1->dia) {
                e.b2 = x.fila;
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
        u"INSERT INTO temp.PesajesAjuste (Animal, Ultimo, Pesadas, A1, A0, B1, B2) VALUES (?, ?, ?, ?, ?, ?, ?)"_s);
    auto guardar = [&](qint64 animal, const std::vector<Pesada>& serie) {
        const auto ajuste = ajustes.constFind(animal);
        if (serie.empty() || ajuste == ajustes.cend())
            return;  // the view's inner join with Animales
        const Eleccion e = elegir(serie, *ajuste);
        // Bound straight on the statement: one row per animal of the flock.
        sqlite3_stmt* ins = insertar.raw();
        sqlite3_reset(ins);
        auto fila = [&](int i, const std::optional<qint64>& f) {
            f ? sqlite3_bind_int64(ins, i, *f) : sqlite3_bind_null(ins, i);
        };
        sqlite3_bind_int64(ins, 1, animal);
        sqlite3_bind_int64(ins, 2, e.ultimo);
        sqlite3_bind_int64(ins, 3, e.pesadas);
        fila(4, e.a1);
        fila(5, e.a0);
        fila(6, e.b1);
        fila(7, e.b2);
        if (const int rc = sqlite3_step(ins); rc != SQLITE_DONE)
            throw db::errorFromHandle(c.handle(), rc, db::StatementKind::Insert);
    };
    // In the covering index's order (IDAnimal, Fecha, Peso): no sort in the
    // statement; weighings sharing a date go back to entry order below.
    db::Statement st = c.prepare(u"SELECT IDAnimal, rowid, substr(Fecha, 1, 10), Peso IS NOT NULL, Fecha FROM Pesajes "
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
    std::optional<double> numeroPrevio;
    std::string textoPrevio;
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
        const int tipo = sqlite3_column_type(raw, 4);
        const bool numero = tipo == SQLITE_INTEGER || tipo == SQLITE_FLOAT;
        std::optional<double> n = numero ? std::optional(sqlite3_column_double(raw, 4)) : std::nullopt;
        std::string x = numero ? std::string() : texto(raw, 4);
        const bool igual = !serie.empty() && n == numeroPrevio && x == textoPrevio;
        empates = empates || igual;
        grupos.push_back(serie.empty() ? 0 : grupos.back() + (igual ? 0 : 1));
        numeroPrevio = n;
        textoPrevio = std::move(x);
        serie.push_back({sqlite3_column_int64(raw, 1), texto(raw, 2), sqlite3_column_int(raw, 3) != 0});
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
