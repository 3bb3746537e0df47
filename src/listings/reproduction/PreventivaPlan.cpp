#include "listings/reproduction/PreventivaPlan.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "listings/ColumnasCalculadas.h"
#include "listings/MotorCalculo.h"
#include "listings/TablasListado.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <optional>

using namespace Qt::StringLiterals;

namespace basListados {

namespace {

// sb_PresentesListado's columns the plan reads, typed as the view gives
// them (the copy types the listing's columns by the declared type; age and
// calving number are expressions there, so they have none here).
const QString kTabla =
    u"CREATE TEMP TABLE IF NOT EXISTS PresentesPreventiva (IDAnimal INTEGER PRIMARY KEY, "
    "Nombre TEXT COLLATE NOCASE_ES, Sexo BOOLEAN, Nacimiento DATETIME, Edad, NumUltimoParto)"_s;

const QString kPresentes = uR"(
INSERT INTO temp.PresentesPreventiva (IDAnimal, Nombre, Sexo, Nacimiento, Edad, NumUltimoParto)
SELECT IDAnimal, Nombre, Sexo, Nacimiento, Edad, NumUltimoParto FROM sb_PresentesListado)"_s;

// The category and the expected calving (a plan row counted by age or by
// date) the engine would compute after the copy; null where it still has to
// (no column type: the copy reads the kind of a placeholder's column from
// its name).
const QString kTablaCalculadas =
    u"CREATE TEMP TABLE IF NOT EXISTS CalculadasPreventiva (IDAnimal INTEGER PRIMARY KEY, Categoria, PartoEsperado)"_s;

// The template view's three branches over the table above. The template
// orders by name and treatment only; its plan walks the animals by the name
// index (of one name, in key order) with each animal's plan rows in their
// order, sorts each name's rows by treatment keeping that order, and merges
// the branches first to last. The hidden keys below spell that order out.
QString ramas(bool calculadas)
{
    const QString categoria = calculadas ? u"IFNULL(x.Categoria, 'Calculado')"_s : u"'Calculado'"_s;
    const QString parto = calculadas ? u"IFNULL(x.PartoEsperado, 'Calculado')"_s : u"'Calculado'"_s;
    const QString junta = calculadas ? u"\nLEFT JOIN temp.CalculadasPreventiva x ON x.IDAnimal = s.IDAnimal"_s : QString();
    return uR"(
SELECT Animal, Nombre, Edad, Sexo, Categoria, NProxParto, PartoEsperadoPalpacion, DescripcionTratamiento, FechaAplica,
       Por, Dias
FROM (
SELECT s.IDAnimal AS Animal, s.Nombre AS Nombre, s.Edad AS Edad, s.Sexo AS Sexo, %2 AS Categoria,
       CASE WHEN s.Sexo <> 0 THEN IFNULL(s.NumUltimoParto, 0) + 1 END AS NProxParto,
       %3 AS PartoEsperadoPalpacion, l.DescripcionTratamiento AS DescripcionTratamiento,
       replace(date(substr(s.Nacimiento, 1, 10), '+' || CAST(p.Edad AS INTEGER) || ' months'), '-', '/') AS FechaAplica,
       'Edad' AS Por, p.Edad AS Dias, 1 AS Rama, p.rowid AS Fila
FROM ParamPreventiva p
JOIN ListaPreventiva l ON l.IDPreventiva = p.IDTratamiento
JOIN temp.PresentesPreventiva s ON (p.Sexo = 2 OR (p.Sexo = 1 AND s.Sexo <> 0) OR (p.Sexo = 0 AND s.Sexo = 0)),
     sb_FechasListado k%4
WHERE p.Sexo IS NOT NULL AND p.Edad IS NOT NULL AND s.Nacimiento IS NOT NULL
  AND date(substr(s.Nacimiento, 1, 10), '+' || CAST(p.Edad AS INTEGER) || ' months') BETWEEN k.I AND k.F
UNION ALL
SELECT s.IDAnimal, s.Nombre, s.Edad, s.Sexo, %2,
       CASE WHEN s.Sexo <> 0 THEN IFNULL(s.NumUltimoParto, 0) + 1 END,
       %3, l.DescripcionTratamiento, replace(date(p.Fecha), '-', '/'), 'Fecha', NULL, 2, p.rowid
FROM ParamPreventiva p
JOIN ListaPreventiva l ON l.IDPreventiva = p.IDTratamiento, sb_FechasListado k, temp.PresentesPreventiva s%4
WHERE p.Fecha IS NOT NULL AND p.Sexo IS NULL AND date(p.Fecha) BETWEEN k.I AND k.F
UNION ALL
SELECT s.IDAnimal, s.Nombre, s.Edad, s.Sexo, %2, IFNULL(s.NumUltimoParto, 0) + 1,
       'Calculado', l.DescripcionTratamiento, NULL, 'Dias', p.Dias, 3, p.rowid
FROM ParamPreventiva p
JOIN ListaPreventiva l ON l.IDPreventiva = p.IDTratamiento, sb_FechasListado k, temp.PresentesPreventiva s%4
WHERE p.Dias IS NOT NULL AND p.Dias <> 0 AND p.Sexo IS NULL AND p.Fecha IS NULL AND s.Sexo <> 0
  AND (EXISTS (SELECT 1 FROM Partos x WHERE x.IDAnimal = s.IDAnimal AND x.IDParto > 0
                 AND x.Fecha >= date(k.F, '-3 months') AND x.Fecha < k.F1)
       OR EXISTS (SELECT 1 FROM Palpaciones x WHERE x.IDAnimal = s.IDAnimal AND x.DiasGestacion > 0)))
)"_s
        .arg(categoria, parto, junta);
}

QString vista(const char* nombre, bool calculadas)
{
    return u"CREATE TEMP VIEW IF NOT EXISTS %1 AS%2\nORDER BY Nombre, DescripcionTratamiento, Rama, Animal, Fila"_s.arg(
        QString::fromLatin1(nombre), ramas(calculadas));
}

// Each listed animal's category, and its expected calving as the engine
// computes it for a plan row by age or by date (the animal's alone there),
// so the copy writes them and the engine is left the rows by calving only.
// A value the copy would not keep as it stands (empty, or one of the
// engine's markers: the two columns have no display conversion, and a day
// in the stored form the copy would rewrite) stays a placeholder, for the
// engine as before.
void calculadas(db::Connection& c)
{
    // The animal of each row the copy will hold, as the engine lists them:
    // its reads are of these animals alone when they are few.
    QList<qint64> filas;
    {
        db::Statement st = c.prepare(u"SELECT Animal FROM (%1)"_s.arg(ramas(false)));
        sqlite3_stmt* raw = st.raw();
        while (st.next()) {
            // The engine reads the animal of a row as a 32-bit number.
            const qint64 id = sqlite3_column_int64(raw, 0);
            if (sqlite3_column_type(raw, 0) == SQLITE_INTEGER && id >= INT32_MIN && id <= INT32_MAX)
                filas << id;
        }
    }
    QList<qint64> ids = filas;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // A day in the stored form the copy would rewrite stays with the engine.
    CeldasPorAnimal(c, filas, ids,
                    {NumeroColumnaCalculada(u"Categoria"_s), NumeroColumnaCalculada(u"PartoEsperadoPalpacion"_s)},
                    u"INSERT INTO temp.CalculadasPreventiva (IDAnimal, Categoria, PartoEsperado) VALUES (?, ?, ?)"_s,
                    [](int i, const QString& v) { return !(i == 1 && v.size() >= 10 && v.at(4) == u'-'); });
}

}  // namespace

void PrepararPreventivaPlan(const std::shared_ptr<db::Connection>& conexion)
{
    db::Connection& c = *conexion;
    c.execute(kTabla);
    c.execute(kTablaCalculadas);
    c.execute(vista(kVistaPreventivaPlan, false));
    c.execute(vista(kVistaCopiaPreventiva, true));
    TerminarLecturas(c, u"PresentesPreventiva"_s);
    TerminarLecturas(c, u"CalculadasPreventiva"_s);
    db::Transaction t(conexion);
    c.execute(u"DELETE FROM temp.PresentesPreventiva"_s);
    c.execute(u"DELETE FROM temp.CalculadasPreventiva"_s);
    c.execute(kPresentes);
    calculadas(c);
    t.commit();
}

}  // namespace basListados
