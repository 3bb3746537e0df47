#include "listings/population/TrasladosPotrero.h"

#include "core/AtraparErrores.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "listings/MotorCalculo.h"
#include "listings/TablasListado.h"
#include "listings/ValoresAnimal.h"

#include <QHash>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace basListados {

namespace {

// Names, birth and paddock names as their tables declare them: the copy
// types the listing's columns by the declared type, and equal affinities
// keep every value as stored. Age, day number, breed and category have no
// type: a value is kept as computed.
const QString kTablas[] = {
    u"CREATE TEMP TABLE IF NOT EXISTS AnimalesTraslado (Animal INTEGER PRIMARY KEY, Nombre TEXT COLLATE NOCASE_ES, "
    "Madre TEXT COLLATE NOCASE_ES, Padre TEXT COLLATE NOCASE_ES, Nacimiento DATETIME, Edad, DiaNacimiento, Raza, "
    "Categoria)"_s,
    u"CREATE TEMP TABLE IF NOT EXISTS PotrerosTraslado (IDPotrero INTEGER PRIMARY KEY, Nombre TEXT COLLATE NOCASE_ES)"_s,
    u"CREATE TEMP TABLE IF NOT EXISTS ClavesTraslado (id INTEGER PRIMARY KEY)"_s,
};

// The template views' columns over the picked rows. Breed and category
// left without a value go to the computed-column pass as before. The
// template's order of tied rows is the order its plan reads the stays in
// (incoming: the animal-and-entry index; outgoing: row order), which the
// sort keeps: here it is written out, so no plan can change it.
const QString kVistas[] = {
    uR"(
CREATE TEMP VIEW IF NOT EXISTS vw_ListTransfEntradasListado AS
SELECT s.IDAnimal AS Animal, k.Nombre AS Nombre, k.Madre AS Madre, k.Padre AS Padre,
       IFNULL(k.Raza, 'Calculado') AS Raza, k.Nacimiento AS Nacimiento, +k.Edad AS Edad,
       IFNULL(k.Categoria, 'Calculado') AS Categoria,
       ROUND((julianday(substr(s.FechaEntrada, 1, 10)) - k.DiaNacimiento) / 30.416, 2) AS EdadEntrada,
       po.Nombre AS CorralOrigen, pd.Nombre AS CorralDestino, s.FechaEntrada AS FechaTraslado,
       IFNULL(s.FechaSalida, f.F) AS FechaSalida,
       CAST(julianday(substr(IFNULL(s.FechaSalida, f.F), 1, 10)) - julianday(substr(s.FechaEntrada, 1, 10)) AS INTEGER)
         AS DiasPresente
FROM Pastoreo s
CROSS JOIN sb_FechasPoblacion f
CROSS JOIN temp.AnimalesTraslado k
JOIN Pastoreo o ON o.rowid = (SELECT x.rowid FROM Pastoreo x WHERE x.IDAnimal = s.IDAnimal
                              AND x.FechaEntrada < s.FechaEntrada ORDER BY x.FechaEntrada DESC, x.rowid DESC LIMIT 1)
LEFT JOIN temp.PotrerosTraslado po ON po.IDPotrero = o.IDPotrero
LEFT JOIN temp.PotrerosTraslado pd ON pd.IDPotrero = s.IDPotrero
WHERE s.FechaEntrada >= f.I AND s.FechaEntrada < f.F1 AND k.Animal = s.IDAnimal
ORDER BY s.FechaEntrada, k.Nombre, s.IDAnimal, s.rowid)"_s,
    uR"(
CREATE TEMP VIEW IF NOT EXISTS vw_ListTransfSalidasListado AS
SELECT s.IDAnimal AS Animal, k.Nombre AS Nombre, k.Madre AS Madre, k.Padre AS Padre,
       IFNULL(k.Raza, 'Calculado') AS Raza, k.Nacimiento AS Nacimiento, +k.Edad AS Edad,
       IFNULL(k.Categoria, 'Calculado') AS Categoria,
       ROUND((julianday(substr(s.FechaSalida, 1, 10)) - k.DiaNacimiento) / 30.416, 2) AS EdadSalida,
       po.Nombre AS CorralOrigen, pd.Nombre AS CorralDestino, s.FechaEntrada AS PresenteDesde,
       s.FechaSalida AS FechaTraslado,
       CAST(julianday(substr(s.FechaSalida, 1, 10)) - julianday(substr(s.FechaEntrada, 1, 10)) AS INTEGER)
         AS DiasPresente
FROM Pastoreo s
CROSS JOIN sb_FechasPoblacion f
CROSS JOIN temp.AnimalesTraslado k
JOIN Pastoreo d ON d.rowid = (SELECT x.rowid FROM Pastoreo x WHERE x.IDAnimal = s.IDAnimal
                              AND x.FechaEntrada >= s.FechaSalida AND x.rowid <> s.rowid
                              ORDER BY x.FechaEntrada, x.rowid LIMIT 1)
LEFT JOIN temp.PotrerosTraslado po ON po.IDPotrero = s.IDPotrero
LEFT JOIN temp.PotrerosTraslado pd ON pd.IDPotrero = d.IDPotrero
WHERE s.FechaSalida >= f.I AND s.FechaSalida < f.F1 AND k.Animal = s.IDAnimal
ORDER BY s.FechaSalida, k.Nombre, s.rowid)"_s,
};

// Each animal's values as the template's views compute them per stay. The
// day number of the birth is the one both ages subtract. %1 is the animals
// read: the whole table, or those of the listing's keys.
const QString kAnimales = uR"(
SELECT a.IDAnimal, a.Nombre, m.Nombre, p.Nombre, a.Nacimiento,
       ROUND((julianday(f.P) - julianday(substr(a.Nacimiento, 1, 10))) / 30.416, 2),
       julianday(substr(a.Nacimiento, 1, 10))
FROM %1 LEFT JOIN sb_FechasPoblacion f ON 1
LEFT JOIN Animales m ON m.IDAnimal = a.IDMadre
LEFT JOIN Animales p ON p.IDAnimal = a.IDPadre)"_s;

// The animals of the stays the listing reads: those that begin (39) or end
// (40) in the period, as its view selects them.
const QString kClaves = uR"(
INSERT OR IGNORE INTO temp.ClavesTraslado (id)
SELECT s.IDAnimal FROM Pastoreo s, sb_FechasPoblacion f
WHERE s.%1 >= f.I AND s.%1 < f.F1 AND s.IDAnimal IS NOT NULL)"_s;

// The period the computed-column pass judges at, read as it reads it.
struct Periodo {
    QDate proyeccion = Reloj::Hoy(), final = Reloj::Hoy();
};

Periodo periodo(db::Connection& c)
{
    Periodo r;
    db::Statement st = c.prepare(u"SELECT Proyeccion, Final FROM FechasListados LIMIT 1"_s);
    if (st.next() && !st.value(0).isNull()) {
        r.proyeccion = st.value(0).toDate();
        if (!st.value(1).isNull())
            r.final = st.value(1).toDate();
    }
    return r;
}

// A computed text the copy would carry as it is: otherwise the cell is
// left to the pass (an empty text would show "-", a placeholder would be
// computed again).
bool copiable(const QString& t) { return !t.isEmpty() && !EsMarcaMotor(t); }

void ligarTexto(sqlite3_stmt* st, int i, const QString& t)
{
    if (!copiable(t)) {
        sqlite3_bind_null(st, i);
        return;
    }
    const QByteArray u = t.toUtf8();
    sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void animales(db::Connection& c, int codigo)
{
    // A short period lists a few of the flock's animals: only those are
    // read. When it lists most of them, the whole table is read in its
    // order, which costs less than a seek per animal.
    c.execute(kClaves.arg(codigo == 39 ? u"FechaEntrada"_s : u"FechaSalida"_s));
    const qint64 listados = c.scalar(u"SELECT count(*) FROM temp.ClavesTraslado"_s).toLongLong();
    const bool limitado = listados * 2 < c.scalar(u"SELECT count(*) FROM Animales"_s).toLongLong();
    const Periodo p = periodo(c);
    const QHash<qint32, QString> categorias =
        Categorias(c, p.proyeccion, p.final, limitado ? u"temp.ClavesTraslado"_s : QString());
    const QHash<qint32, QString> razas = RazasAnimales(c);
    db::Statement leer = c.prepare(kAnimales.arg(
        limitado ? u"temp.ClavesTraslado q CROSS JOIN Animales a ON a.IDAnimal = q.id"_s : u"Animales a"_s));
    db::Statement insertar = c.prepare(
        u"INSERT INTO temp.AnimalesTraslado (Animal, Nombre, Madre, Padre, Nacimiento, Edad, DiaNacimiento, Raza, "
        "Categoria) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    sqlite3_stmt* l = leer.raw();
    sqlite3_stmt* ins = insertar.raw();
    while (leer.next()) {
        sqlite3_reset(ins);
        for (int i = 0; i < 7; ++i)
            sqlite3_bind_value(ins, i + 1, sqlite3_column_value(l, i));
        const qint32 id = sqlite3_column_int(l, 0);
        // The values the pass would give: "-" and "  -" for an animal it has none for.
        ligarTexto(ins, 8, razas.value(id, u"-"_s));
        ligarTexto(ins, 9, categorias.value(id, u"  -"_s));
        if (const int rc = sqlite3_step(ins); rc != SQLITE_DONE)
            throw db::errorFromHandle(c.handle(), rc, db::StatementKind::Insert);
    }
}

}  // namespace

void PrepararTraslados(const std::shared_ptr<db::Connection>& conexion, int codigo)
{
    db::Connection& c = *conexion;
    for (const QString& sql : kTablas)
        c.execute(sql);
    for (const QString& sql : kVistas)
        c.execute(sql);
    TerminarLecturas(c, u"AnimalesTraslado"_s);
    TerminarLecturas(c, u"PotrerosTraslado"_s);
    TerminarLecturas(c, u"ClavesTraslado"_s);
    db::Transaction t(conexion);
    c.execute(u"DELETE FROM temp.AnimalesTraslado"_s);
    c.execute(u"DELETE FROM temp.PotrerosTraslado"_s);
    c.execute(u"DELETE FROM temp.ClavesTraslado"_s);
    c.execute(u"INSERT INTO temp.PotrerosTraslado (IDPotrero, Nombre) SELECT IDPotrero, Nombre FROM Potreros"_s);
    animales(c, codigo);
    t.commit();
}

bool TablaTraslados(const std::shared_ptr<db::Connection>& c, int codigo)
{
    if (!AtraparErrores(u"GenerarTabla"_s, u"basListados"_s, [&] { PrepararTraslados(c, codigo); }))
        return false;
    return GeneraTabla(c, QString::fromLatin1(codigo == 39 ? kVistaTrasladosEntrada : kVistaTrasladosSalida));
}

}  // namespace basListados
