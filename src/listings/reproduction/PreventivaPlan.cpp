#include "listings/reproduction/PreventivaPlan.h"

#include "core/db/Connection.h"
#include "listings/TablasListado.h"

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

// The template view's three branches over the table above. The template
// orders by name and treatment only; its plan walks the animals by the name
// index (of one name, in key order) with each animal's plan rows in their
// order, sorts each name's rows by treatment keeping that order, and merges
// the branches first to last. The hidden keys below spell that order out.
const QString kVista = uR"(
CREATE TEMP VIEW IF NOT EXISTS vw_ListPreventivaPlanListado AS
SELECT Animal, Nombre, Edad, Sexo, Categoria, NProxParto, PartoEsperadoPalpacion, DescripcionTratamiento, FechaAplica,
       Por, Dias
FROM (
SELECT s.IDAnimal AS Animal, s.Nombre AS Nombre, s.Edad AS Edad, s.Sexo AS Sexo, 'Calculado' AS Categoria,
       CASE WHEN s.Sexo <> 0 THEN IFNULL(s.NumUltimoParto, 0) + 1 END AS NProxParto,
       'Calculado' AS PartoEsperadoPalpacion, l.DescripcionTratamiento AS DescripcionTratamiento,
       replace(date(substr(s.Nacimiento, 1, 10), '+' || CAST(p.Edad AS INTEGER) || ' months'), '-', '/') AS FechaAplica,
       'Edad' AS Por, p.Edad AS Dias, 1 AS Rama, p.rowid AS Fila
FROM ParamPreventiva p
JOIN ListaPreventiva l ON l.IDPreventiva = p.IDTratamiento
JOIN temp.PresentesPreventiva s ON (p.Sexo = 2 OR (p.Sexo = 1 AND s.Sexo <> 0) OR (p.Sexo = 0 AND s.Sexo = 0)),
     sb_FechasListado k
WHERE p.Sexo IS NOT NULL AND p.Edad IS NOT NULL AND s.Nacimiento IS NOT NULL
  AND date(substr(s.Nacimiento, 1, 10), '+' || CAST(p.Edad AS INTEGER) || ' months') BETWEEN k.I AND k.F
UNION ALL
SELECT s.IDAnimal, s.Nombre, s.Edad, s.Sexo, 'Calculado',
       CASE WHEN s.Sexo <> 0 THEN IFNULL(s.NumUltimoParto, 0) + 1 END,
       'Calculado', l.DescripcionTratamiento, replace(date(p.Fecha), '-', '/'), 'Fecha', NULL, 2, p.rowid
FROM ParamPreventiva p
JOIN ListaPreventiva l ON l.IDPreventiva = p.IDTratamiento, sb_FechasListado k, temp.PresentesPreventiva s
WHERE p.Fecha IS NOT NULL AND p.Sexo IS NULL AND date(p.Fecha) BETWEEN k.I AND k.F
UNION ALL
SELECT s.IDAnimal, s.Nombre, s.Edad, s.Sexo, 'Calculado', IFNULL(s.NumUltimoParto, 0) + 1,
       'Calculado', l.DescripcionTratamiento, NULL, 'Dias', p.Dias, 3, p.rowid
FROM ParamPreventiva p
JOIN ListaPreventiva l ON l.IDPreventiva = p.IDTratamiento, sb_FechasListado k, temp.PresentesPreventiva s
WHERE p.Dias IS NOT NULL AND p.Dias <> 0 AND p.Sexo IS NULL AND p.Fecha IS NULL AND s.Sexo <> 0
  AND (EXISTS (SELECT 1 FROM Partos x WHERE x.IDAnimal = s.IDAnimal AND x.IDParto > 0
                 AND x.Fecha >= date(k.F, '-3 months') AND x.Fecha < k.F1)
       OR EXISTS (SELECT 1 FROM Palpaciones x WHERE x.IDAnimal = s.IDAnimal AND x.DiasGestacion > 0)))
ORDER BY Nombre, DescripcionTratamiento, Rama, Animal, Fila)"_s;

}  // namespace

void PrepararPreventivaPlan(const std::shared_ptr<db::Connection>& conexion)
{
    db::Connection& c = *conexion;
    c.execute(kTabla);
    c.execute(kVista);
    TerminarLecturas(c, u"PresentesPreventiva"_s);
    db::Transaction t(conexion);
    c.execute(u"DELETE FROM temp.PresentesPreventiva"_s);
    c.execute(kPresentes);
    t.commit();
}

}  // namespace basListados
