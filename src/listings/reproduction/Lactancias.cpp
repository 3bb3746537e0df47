#include "listings/reproduction/Lactancias.h"

#include "core/db/Connection.h"

using namespace Qt::StringLiterals;

namespace basListados::reproduccion {

namespace {

// The litres a recording adds, as the template's recording views say: the
// first its own litres, each later one the mean of it and the one before
// times the days between. "LIMIT -1" keeps a subquery from being merged into
// the query that reads it, so each of its columns is worked out once.
//
// 15: the current lactations picked once, each one's litres summed over its
// recordings (read through the index by animal and date, in the order the
// template's grouped sum reads them). The template walks the animals by the
// name index, so rows of one name come in key order.
const QString kVigentes = uR"(
CREATE TEMP VIEW IF NOT EXISTS vw_ListLactVigentesListado AS
SELECT l.IDAnimal AS Animal, l.Nombre AS Nombre, l.NumUltimoParto AS NumUltimoParto, l.fUltParto AS fUltParto,
       CAST(julianday(k.P) - julianday(substr(l.fUltParto, 1, 10)) AS INTEGER) AS DiasLactancia,
       u.Fecha AS UltControl, u.Litros AS UltLitros, ROUND(l.Total) AS AcumuladoLeche,
       ROUND(l.Total / MAX(1, julianday(k.P) - julianday(substr(l.fUltParto, 1, 10))), 2) AS PromAcum
FROM (SELECT v.IDAnimal AS IDAnimal, v.Nombre AS Nombre, v.NumUltimoParto AS NumUltimoParto, v.fUltParto AS fUltParto,
             (SELECT SUM(CASE WHEN y.FechaAnterior IS NULL THEN IFNULL(y.Litros, 0)
                              ELSE (IFNULL(y.Litros, 0) + IFNULL(y.LitrosAnterior, 0)) / 2.0
                                   * (julianday(substr(y.Fecha, 1, 10)) - julianday(substr(y.FechaAnterior, 1, 10))) END)
              FROM (SELECT c.Fecha AS Fecha, c.Litros AS Litros,
                           (SELECT x.Fecha FROM ControlLechero x WHERE x.IDAnimal = c.IDAnimal AND x.Fecha > v.fUltParto
                              AND x.Fecha < c.Fecha ORDER BY x.Fecha DESC LIMIT 1) AS FechaAnterior,
                           (SELECT x.Litros FROM ControlLechero x WHERE x.IDAnimal = c.IDAnimal AND x.Fecha > v.fUltParto
                              AND x.Fecha < c.Fecha ORDER BY x.Fecha DESC LIMIT 1) AS LitrosAnterior
                    FROM ControlLechero c
                    WHERE c.IDAnimal = v.IDAnimal AND c.Fecha > v.fUltParto AND c.Fecha < v.P1) y) AS Total
      FROM (SELECT s.IDAnimal AS IDAnimal, s.Nombre AS Nombre, s.NumUltimoParto AS NumUltimoParto,
                   s.fUltParto AS fUltParto, f.P1 AS P1
            FROM sb_LactanciasVigentes s, sb_FechasListado f LIMIT -1) v LIMIT -1) l, sb_FechasListado k
LEFT JOIN ControlLechero u ON u.rowid = (SELECT x.rowid FROM ControlLechero x WHERE x.IDAnimal = l.IDAnimal
                                           AND x.Fecha > l.fUltParto AND x.Fecha < k.P1
                                           ORDER BY x.Fecha DESC, x.rowid DESC LIMIT 1)
ORDER BY l.Nombre, l.IDAnimal)"_s;

// 16: the template view itself, its grouped sums fed the ended lactations
// picked once and in the same order (the drying-offs by date), each
// recording's litres worked out once.
const QString kTerminadas = uR"(
CREATE TEMP VIEW IF NOT EXISTS vw_ListLactTerminadasListado AS
SELECT l.IDAnimal AS Animal, a.Nombre AS Nombre, l.NumParto AS NumParto, l.FechaParto AS fParto,
       l.FechaSecado AS Fecha,
       CAST(julianday(substr(l.FechaSecado, 1, 10)) - julianday(substr(l.FechaParto, 1, 10)) AS INTEGER) AS DiasLactancia,
       ROUND(t.Total) AS AcumuladoLeche,
       ROUND(t.Total / MAX(1, julianday(substr(l.FechaSecado, 1, 10)) - julianday(substr(l.FechaParto, 1, 10))), 2) AS PromAcum,
       ROUND(t.Total305) AS Acumulado305
FROM sb_LactanciasTerminadas l
JOIN Animales a ON a.IDAnimal = l.IDAnimal
LEFT JOIN (SELECT IDAnimal, FechaSecado, SUM(Aporte) AS Total, SUM(CASE WHEN Dentro305 THEN Aporte ELSE 0 END) AS Total305
           FROM (SELECT y.IDAnimal AS IDAnimal, y.FechaSecado AS FechaSecado,
                        CASE WHEN y.FechaAnterior IS NULL THEN IFNULL(y.Litros, 0)
                             ELSE (IFNULL(y.Litros, 0) + IFNULL(y.LitrosAnterior, 0)) / 2.0
                                  * (julianday(substr(y.Fecha, 1, 10)) - julianday(substr(y.FechaAnterior, 1, 10))) END
                          AS Aporte,
                        julianday(substr(y.Fecha, 1, 10)) - julianday(substr(y.FechaParto, 1, 10)) <= 305 AS Dentro305
                 FROM (SELECT v.IDAnimal AS IDAnimal, v.FechaSecado AS FechaSecado, v.FechaParto AS FechaParto,
                              c.Fecha AS Fecha, c.Litros AS Litros,
                              (SELECT x.Fecha FROM ControlLechero x WHERE x.IDAnimal = c.IDAnimal AND x.Fecha > v.FechaParto
                                 AND x.Fecha < c.Fecha ORDER BY x.Fecha DESC LIMIT 1) AS FechaAnterior,
                              (SELECT x.Litros FROM ControlLechero x WHERE x.IDAnimal = c.IDAnimal AND x.Fecha > v.FechaParto
                                 AND x.Fecha < c.Fecha ORDER BY x.Fecha DESC LIMIT 1) AS LitrosAnterior
                       FROM (SELECT IDAnimal, FechaSecado, FechaParto FROM sb_LactanciasTerminadas LIMIT -1) v
                       JOIN ControlLechero c ON c.IDAnimal = v.IDAnimal AND c.Fecha > v.FechaParto
                                            AND c.Fecha < date(v.FechaSecado, '+1 day')
                       LIMIT -1) y
                 LIMIT -1)
           GROUP BY IDAnimal, FechaSecado) t
       ON t.IDAnimal = l.IDAnimal AND t.FechaSecado = l.FechaSecado
WHERE l.FechaParto IS NOT NULL
ORDER BY l.FechaSecado, a.Nombre)"_s;

}  // namespace

void PrepararLactancias(db::Connection& c)
{
    c.execute(kVigentes);
    c.execute(kTerminadas);
}

}  // namespace basListados::reproduccion
