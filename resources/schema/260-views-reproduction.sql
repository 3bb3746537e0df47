-- Sources of the reproduction, lactation, weight, health and fattening
-- listings and of the herd monitors. Each gives the animal first (Animal),
-- then the columns its page shows, named as the listings' column types know
-- them. Dates are ISO text; an event belongs to its calendar day, so a
-- period's end is compared as "before the next day". Per-animal figures are
-- correlated subqueries on the (IDAnimal, Fecha) indexes, never a grouped
-- view per animal. "Calculado" leaves a cell to the computed-column engine.

-- The listing's dates and the farm's figures, one row: projection P,
-- period I to F (P1 and F1 the days after P and F), gestation days G, the
-- weaning age in months. The settings are read as typed, a decimal comma
-- included; G keeps the whole days of a fraction, as the expected calving
-- and drying-off cells of these listings add it to a date.
CREATE VIEW sb_FechasListado AS
SELECT date(IFNULL(f.Proyeccion, f.Final)) AS P,
       date(IFNULL(f.Proyeccion, f.Final), '+1 day') AS P1,
       date(IFNULL(f.Inicial, '1950-01-01')) AS I,
       date(IFNULL(f.Final, f.Proyeccion)) AS F,
       date(IFNULL(f.Final, f.Proyeccion), '+1 day') AS F1,
       IFNULL((SELECT CAST(v.Valor AS INTEGER) FROM ParametrosVarios v WHERE v.Nombre = 'DiasGestacion'), 0) AS G,
       (SELECT CAST(replace(v.Valor, ',', '.') AS REAL) FROM ParametrosVarios v WHERE v.Nombre = 'EdadDestete') AS Destete
FROM (SELECT * FROM FechasListados LIMIT 1) f;

-- The animals on the farm at the projection date (straws are no animals),
-- with their age in whole months then and their latest calving before it.
CREATE VIEW sb_PresentesListado AS
SELECT a.IDAnimal AS IDAnimal, a.Nombre AS Nombre, a.Sexo AS Sexo, a.Nacimiento AS Nacimiento,
       (CAST(strftime('%Y', k.P) AS INTEGER) - CAST(strftime('%Y', a.Nacimiento) AS INTEGER)) * 12
         + CAST(strftime('%m', k.P) AS INTEGER) - CAST(strftime('%m', a.Nacimiento) AS INTEGER)
         - (strftime('%d', k.P) < strftime('%d', a.Nacimiento)) AS Edad,
       (SELECT p.IDParto FROM Partos p WHERE p.IDAnimal = a.IDAnimal AND p.IDParto > 0 AND p.Fecha < k.P1
        ORDER BY p.Fecha DESC, p.IDParto DESC LIMIT 1) AS NumUltimoParto,
       (SELECT p.Fecha FROM Partos p WHERE p.IDAnimal = a.IDAnimal AND p.IDParto > 0 AND p.Fecha < k.P1
        ORDER BY p.Fecha DESC LIMIT 1) AS fUltParto
FROM Animales a, sb_FechasListado k
WHERE IFNULL(a.EsPajilla, 0) = 0 AND (a.FechaDeSalida IS NULL OR a.FechaDeSalida >= k.P1)
  AND IFNULL(a.FechaIngresoGranja, IFNULL(a.Nacimiento, '1900-01-01')) < k.P1;

-- The females in milk at the projection date: the latest calving before it
-- not yet followed by a drying-off.
CREATE VIEW sb_LactanciasVigentes AS
SELECT s.IDAnimal AS IDAnimal, s.Nombre AS Nombre, s.Edad AS Edad, s.NumUltimoParto AS NumUltimoParto,
       s.fUltParto AS fUltParto
FROM sb_PresentesListado s, sb_FechasListado k
WHERE s.Sexo <> 0 AND s.fUltParto IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM Secado x WHERE x.IDAnimal = s.IDAnimal AND x.Fecha >= s.fUltParto AND x.Fecha < k.P1);

-- Each milk recording of a current lactation with the litres it adds: the
-- first its own litres, each later one the mean of it and the one before
-- times the days between (the lactation's figures, summed in SQL).
CREATE VIEW sb_ControlesVigentes AS
SELECT y.IDAnimal AS IDAnimal, y.Fecha AS Fecha, y.Litros AS Litros,
       CASE WHEN y.FechaAnterior IS NULL THEN IFNULL(y.Litros, 0)
            ELSE (IFNULL(y.Litros, 0) + IFNULL(y.LitrosAnterior, 0)) / 2.0
                 * (julianday(substr(y.Fecha, 1, 10)) - julianday(substr(y.FechaAnterior, 1, 10))) END AS Aporte,
       y.r AS r
FROM (SELECT c.IDAnimal AS IDAnimal, c.Fecha AS Fecha, c.Litros AS Litros, c.rowid AS r,
             (SELECT x.Fecha FROM ControlLechero x WHERE x.IDAnimal = c.IDAnimal AND x.Fecha > l.fUltParto
                AND x.Fecha < c.Fecha ORDER BY x.Fecha DESC LIMIT 1) AS FechaAnterior,
             (SELECT x.Litros FROM ControlLechero x WHERE x.IDAnimal = c.IDAnimal AND x.Fecha > l.fUltParto
                AND x.Fecha < c.Fecha ORDER BY x.Fecha DESC LIMIT 1) AS LitrosAnterior
      FROM sb_LactanciasVigentes l, sb_FechasListado k
      JOIN ControlLechero c ON c.IDAnimal = l.IDAnimal AND c.Fecha > l.fUltParto AND c.Fecha < k.P1) y;

-- The latest recording of each current lactation.
CREATE VIEW sb_UltimoControlVigente AS
SELECT l.IDAnimal AS IDAnimal, c.Fecha AS Fecha, c.Litros AS Litros
FROM sb_LactanciasVigentes l, sb_FechasListado k
JOIN ControlLechero c ON c.rowid = (SELECT x.rowid FROM ControlLechero x WHERE x.IDAnimal = l.IDAnimal
                                    AND x.Fecha > l.fUltParto AND x.Fecha < k.P1
                                    ORDER BY x.Fecha DESC, x.rowid DESC LIMIT 1);

-- 11: the services of the period, each female's in date order.
CREATE VIEW vw_ListServicios AS
SELECT c.IDAnimal AS Animal, a.Nombre AS Nombre, c.Fecha AS Fecha, 'Calculado' AS NumServ,
       t.Descripcion AS Servicio, m.Nombre AS Macho, e.Nombre AS Empleado, c.Observaciones AS Observaciones
FROM CaloresServicios c
JOIN sb_FechasListado k ON c.Fecha >= k.I AND c.Fecha < k.F1
JOIN Animales a ON a.IDAnimal = c.IDAnimal
LEFT JOIN TipoServicio t ON t.IDTipoServicio = c.IDTipoServicio
LEFT JOIN Animales m ON m.IDAnimal = c.IDToro AND c.IDToro > 0
LEFT JOIN ListaEmpleados e ON e.IDEmpleado = c.IDEmpleado AND c.IDEmpleado > 0
WHERE c.EsServicio <> 0
ORDER BY a.Nombre, c.IDAnimal, c.Fecha, c.rowid;

-- 12: females served and not checked since (no check or calving after the
-- latest service), with the days since that service.
CREATE VIEW vw_ListPalpaciones AS
SELECT u.IDAnimal AS Animal, u.Nombre AS Nombre, u.Edad AS Edad, u.NumUltimoParto AS NumUltimoParto,
       u.fUltParto AS fUltParto, u.FechaServicio AS fUltServicio,
       CAST(julianday(k.P) - julianday(substr(u.FechaServicio, 1, 10)) AS INTEGER) AS DiasPosibleGestacion
FROM (SELECT s.*, (SELECT MAX(c.Fecha) FROM CaloresServicios c
                   WHERE c.IDAnimal = s.IDAnimal AND c.EsServicio <> 0 AND c.Fecha < k.P1) AS FechaServicio
      FROM sb_PresentesListado s, sb_FechasListado k WHERE s.Sexo <> 0) u, sb_FechasListado k
WHERE u.FechaServicio IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM Palpaciones x WHERE x.IDAnimal = u.IDAnimal
                    AND x.Fecha >= substr(u.FechaServicio, 1, 10) AND x.Fecha < k.P1)
  AND NOT EXISTS (SELECT 1 FROM Partos x WHERE x.IDAnimal = u.IDAnimal AND x.IDParto > 0
                    AND x.Fecha > u.FechaServicio AND x.Fecha < k.P1)
ORDER BY u.FechaServicio, u.Nombre;

-- 13: females pregnant by their latest check, with the days of gestation
-- at the projection date; the engine writes the expected calving. A
-- pregnancy whose calving is over a month past at that date is no longer
-- shown as one.
CREATE VIEW "vw_ListHembrasPreñadas" AS
SELECT s.IDAnimal AS Animal, s.Nombre AS Nombre, s.Edad AS Edad, s.NumUltimoParto AS NumUltimoParto,
       s.fUltParto AS fUltParto, c.FechaConcepcion AS FechaConcepcion,
       CAST(julianday(k.P) - julianday(c.FechaConcepcion) AS INTEGER) AS DGestacion,
       'Calculado' AS PartoEsperado
FROM sb_PresentesListado s
JOIN sb_FechaConcepcion c ON c.IDAnimal = s.IDAnimal, sb_FechasListado k
WHERE s.Sexo <> 0 AND c.FechaConcepcion <= k.P AND date(c.FechaConcepcion, '+' || (k.G + 30) || ' days') >= k.P
ORDER BY c.FechaConcepcion, s.Nombre;

-- 14: the calvings of the period with their live young.
CREATE VIEW vw_ListPartosOcurridos AS
SELECT p.IDAnimal AS Animal, a.Nombre AS Nombre, p.Fecha AS Fecha, p.IDParto AS NumParto, t.Descripcion AS Tipo,
       (p.IDCria > 0) + (IFNULL(p.IDCria2, 0) > 0) + (IFNULL(p.IDCria3, 0) > 0) + (IFNULL(p.IDCria4, 0) > 0)
         + (IFNULL(p.IDCria5, 0) > 0) AS Prolificidad,
       c.Nombre AS Cria1, CASE WHEN p.IDCria > 0 THEN p.Sexo END AS SexoCr, p.Peso AS PesoCr
FROM Partos p
JOIN sb_FechasListado k ON p.Fecha >= k.I AND p.Fecha < k.F1
JOIN Animales a ON a.IDAnimal = p.IDAnimal
LEFT JOIN TipoParto t ON t.IDTipoParto = p.IDTipoParto
LEFT JOIN Animales c ON c.IDAnimal = p.IDCria AND p.IDCria > 0
WHERE p.IDParto > 0
ORDER BY p.Fecha, a.Nombre;

-- 15: current lactations with the last recording and the litres so far.
CREATE VIEW vw_ListLactVigentes AS
SELECT l.IDAnimal AS Animal, l.Nombre AS Nombre, l.NumUltimoParto AS NumUltimoParto, l.fUltParto AS fUltParto,
       CAST(julianday(k.P) - julianday(substr(l.fUltParto, 1, 10)) AS INTEGER) AS DiasLactancia,
       u.Fecha AS UltControl, u.Litros AS UltLitros, ROUND(t.Total) AS AcumuladoLeche,
       ROUND(t.Total / MAX(1, julianday(k.P) - julianday(substr(l.fUltParto, 1, 10))), 2) AS PromAcum
FROM sb_LactanciasVigentes l, sb_FechasListado k
LEFT JOIN (SELECT IDAnimal, SUM(Aporte) AS Total FROM sb_ControlesVigentes GROUP BY IDAnimal) t
       ON t.IDAnimal = l.IDAnimal
LEFT JOIN sb_UltimoControlVigente u ON u.IDAnimal = l.IDAnimal
ORDER BY l.Nombre;

-- Each drying-off of the period with the calving that opened its lactation.
CREATE VIEW sb_LactanciasTerminadas AS
SELECT s.IDAnimal AS IDAnimal, s.Fecha AS FechaSecado,
       (SELECT p.Fecha FROM Partos p WHERE p.IDAnimal = s.IDAnimal AND p.IDParto > 0 AND p.Fecha <= s.Fecha
        ORDER BY p.Fecha DESC LIMIT 1) AS FechaParto,
       (SELECT p.IDParto FROM Partos p WHERE p.IDAnimal = s.IDAnimal AND p.IDParto > 0 AND p.Fecha <= s.Fecha
        ORDER BY p.Fecha DESC LIMIT 1) AS NumParto
FROM Secado s, sb_FechasListado k
WHERE s.Fecha >= k.I AND s.Fecha < k.F1;

-- The recordings of those lactations with the litres each adds (as above);
-- Dentro305 marks those within 305 days of the calving.
CREATE VIEW sb_ControlesTerminadas AS
SELECT y.IDAnimal AS IDAnimal, y.FechaSecado AS FechaSecado,
       CASE WHEN y.FechaAnterior IS NULL THEN IFNULL(y.Litros, 0)
            ELSE (IFNULL(y.Litros, 0) + IFNULL(y.LitrosAnterior, 0)) / 2.0
                 * (julianday(substr(y.Fecha, 1, 10)) - julianday(substr(y.FechaAnterior, 1, 10))) END AS Aporte,
       julianday(substr(y.Fecha, 1, 10)) - julianday(substr(y.FechaParto, 1, 10)) <= 305 AS Dentro305
FROM (SELECT l.IDAnimal AS IDAnimal, l.FechaSecado AS FechaSecado, l.FechaParto AS FechaParto, c.Fecha AS Fecha,
             c.Litros AS Litros,
             (SELECT x.Fecha FROM ControlLechero x WHERE x.IDAnimal = c.IDAnimal AND x.Fecha > l.FechaParto
                AND x.Fecha < c.Fecha ORDER BY x.Fecha DESC LIMIT 1) AS FechaAnterior,
             (SELECT x.Litros FROM ControlLechero x WHERE x.IDAnimal = c.IDAnimal AND x.Fecha > l.FechaParto
                AND x.Fecha < c.Fecha ORDER BY x.Fecha DESC LIMIT 1) AS LitrosAnterior
      FROM sb_LactanciasTerminadas l
      JOIN ControlLechero c ON c.IDAnimal = l.IDAnimal AND c.Fecha > l.FechaParto
                           AND c.Fecha < date(l.FechaSecado, '+1 day')) y;

-- 16: the lactations ended in the period, summed per lactation.
CREATE VIEW vw_ListLactTerminadas AS
SELECT l.IDAnimal AS Animal, a.Nombre AS Nombre, l.NumParto AS NumParto, l.FechaParto AS fParto,
       l.FechaSecado AS Fecha,
       CAST(julianday(substr(l.FechaSecado, 1, 10)) - julianday(substr(l.FechaParto, 1, 10)) AS INTEGER) AS DiasLactancia,
       ROUND(t.Total) AS AcumuladoLeche,
       ROUND(t.Total / MAX(1, julianday(substr(l.FechaSecado, 1, 10)) - julianday(substr(l.FechaParto, 1, 10))), 2) AS PromAcum,
       ROUND(t.Total305) AS Acumulado305
FROM sb_LactanciasTerminadas l
JOIN Animales a ON a.IDAnimal = l.IDAnimal
LEFT JOIN (SELECT IDAnimal, FechaSecado, SUM(Aporte) AS Total, SUM(CASE WHEN Dentro305 THEN Aporte ELSE 0 END) AS Total305
           FROM sb_ControlesTerminadas GROUP BY IDAnimal, FechaSecado) t
       ON t.IDAnimal = l.IDAnimal AND t.FechaSecado = l.FechaSecado
WHERE l.FechaParto IS NOT NULL
ORDER BY l.FechaSecado, a.Nombre;

-- 17: females in milk and pregnant whose drying-off (60 days before the
-- expected calving) falls on or before the projection date, while the
-- pregnancy stands as in 13; the engine writes the expected calving and the
-- drying-off date.
CREATE VIEW vw_ListVacasSecar AS
SELECT l.IDAnimal AS Animal, l.Nombre AS Nombre, l.NumUltimoParto AS NumUltimoParto, l.fUltParto AS fUltParto,
       CAST(julianday(k.P) - julianday(substr(l.fUltParto, 1, 10)) AS INTEGER) AS DiasLactancia,
       c.FechaConcepcion AS FechaConcepcion, 'Calculado' AS PartoEsperado, 'Calculado' AS FechaSecar
FROM sb_LactanciasVigentes l
JOIN sb_FechaConcepcion c ON c.IDAnimal = l.IDAnimal, sb_FechasListado k
WHERE c.FechaConcepcion > substr(l.fUltParto, 1, 10)
  AND date(c.FechaConcepcion, '+' || (k.G - 60) || ' days') <= k.P
  AND date(c.FechaConcepcion, '+' || (k.G + 30) || ' days') >= k.P
ORDER BY c.FechaConcepcion, l.Nombre;

-- 18: young on the farm not weaned yet that have reached the weaning age
-- (a yearling is no longer a suckling young).
CREATE VIEW vw_ListDestetes AS
SELECT s.IDAnimal AS Animal, s.Nombre AS Nombre, s.Sexo AS Sexo, s.Nacimiento AS Nacimiento, s.Edad AS Edad,
       m.Nombre AS Madre,
       (SELECT w.Peso FROM Pesajes w, sb_FechasListado k WHERE w.IDAnimal = s.IDAnimal AND w.Fecha < k.P1
        ORDER BY w.Fecha DESC, w.rowid DESC LIMIT 1) AS Peso,
       (SELECT w.Fecha FROM Pesajes w, sb_FechasListado k WHERE w.IDAnimal = s.IDAnimal AND w.Fecha < k.P1
        ORDER BY w.Fecha DESC, w.rowid DESC LIMIT 1) AS FechaUltimoPesaje
FROM sb_PresentesListado s
JOIN Animales a ON a.IDAnimal = s.IDAnimal
LEFT JOIN Animales m ON m.IDAnimal = a.IDMadre AND a.IDMadre > 0, sb_FechasListado k
WHERE a.FechaDestete IS NULL AND s.Edad >= IFNULL(k.Destete, 0) AND s.Edad < 12
  AND NOT EXISTS (SELECT 1 FROM Destetes d WHERE d.IDAnimal = s.IDAnimal)
  AND s.NumUltimoParto IS NULL
ORDER BY s.Nacimiento, s.Nombre;

-- 19: each animal's latest weighing and body condition up to the
-- projection date, with its daily gain since the weighing before.
CREATE VIEW vw_ListGanPeso AS
SELECT x.Animal, x.Nombre, x.Sexo, x.Edad, x.UltPesaje, x.Peso,
       CASE WHEN x.PesoAnterior IS NOT NULL AND x.Peso IS NOT NULL
                 AND julianday(substr(x.UltPesaje, 1, 10)) > julianday(substr(x.FechaAnterior, 1, 10))
            THEN ROUND((x.Peso - x.PesoAnterior) * 1000.0
                       / (julianday(substr(x.UltPesaje, 1, 10)) - julianday(substr(x.FechaAnterior, 1, 10)))) END AS GDP,
       x.UltCondicion, x.Condicion
FROM (SELECT s.IDAnimal AS Animal, s.Nombre AS Nombre, s.Sexo AS Sexo, s.Edad AS Edad,
             w.Fecha AS UltPesaje, w.Peso AS Peso,
             (SELECT v.Peso FROM Pesajes v WHERE v.IDAnimal = s.IDAnimal AND v.Fecha < substr(w.Fecha, 1, 10)
              ORDER BY v.Fecha DESC, v.rowid DESC LIMIT 1) AS PesoAnterior,
             (SELECT v.Fecha FROM Pesajes v WHERE v.IDAnimal = s.IDAnimal AND v.Fecha < substr(w.Fecha, 1, 10)
              ORDER BY v.Fecha DESC, v.rowid DESC LIMIT 1) AS FechaAnterior,
             (SELECT c.Fecha FROM CondicionCorporal c WHERE c.IDAnimal = s.IDAnimal AND c.Fecha < k.P1
              ORDER BY c.Fecha DESC, c.rowid DESC LIMIT 1) AS UltCondicion,
             (SELECT c.Condicion FROM CondicionCorporal c WHERE c.IDAnimal = s.IDAnimal AND c.Fecha < k.P1
              ORDER BY c.Fecha DESC, c.rowid DESC LIMIT 1) AS Condicion
      FROM sb_PresentesListado s, sb_FechasListado k
      LEFT JOIN Pesajes w ON w.rowid = (SELECT v.rowid FROM Pesajes v WHERE v.IDAnimal = s.IDAnimal AND v.Fecha < k.P1
                                        ORDER BY v.Fecha DESC, v.rowid DESC LIMIT 1)) x
WHERE x.UltPesaje IS NOT NULL OR x.UltCondicion IS NOT NULL
ORDER BY x.Nombre;

-- 20: the weighings and condition scores of the period, each animal's in
-- date order, a weighing's daily gain since the one before (grams).
CREATE VIEW vw_ListHistorialPesajes AS
SELECT x.IDAnimal AS Animal, a.Nombre AS Nombre, a.Sexo AS Sexo, x.Fecha AS Fecha, x.Peso AS Peso,
       x.Condicion AS Condicion,
       CASE WHEN x.Peso IS NOT NULL AND x.PesoAnterior IS NOT NULL AND x.Dias > 0
            THEN ROUND((x.Peso - x.PesoAnterior) * 1000.0 / x.Dias) END AS GDP
FROM (SELECT y.IDAnimal AS IDAnimal, y.Fecha AS Fecha, y.Peso AS Peso, y.Condicion AS Condicion, y.r AS r,
             0 AS Orden, v.Peso AS PesoAnterior,
             julianday(substr(y.Fecha, 1, 10)) - julianday(substr(v.Fecha, 1, 10)) AS Dias
      -- The weighing before each one, found once for its weight and its day.
      FROM (SELECT w.IDAnimal AS IDAnimal, w.Fecha AS Fecha, w.Peso AS Peso, w.Condicion AS Condicion, w.rowid AS r,
                   (SELECT v.rowid FROM Pesajes v WHERE v.IDAnimal = w.IDAnimal AND v.Fecha < substr(w.Fecha, 1, 10)
                      AND v.Peso IS NOT NULL ORDER BY v.Fecha DESC, v.rowid DESC LIMIT 1) AS Anterior
            FROM Pesajes w, sb_FechasListado k
            WHERE w.Fecha >= k.I AND w.Fecha < k.F1 AND w.Peso IS NOT NULL) y
      LEFT JOIN Pesajes v ON v.rowid = y.Anterior
      UNION ALL
      SELECT c.IDAnimal, c.Fecha, NULL, c.Condicion, c.rowid, 1, NULL, NULL
      FROM CondicionCorporal c, sb_FechasListado k
      WHERE c.Fecha >= k.I AND c.Fecha < k.F1) x
JOIN Animales a ON a.IDAnimal = x.IDAnimal
ORDER BY a.Nombre, x.IDAnimal, x.Fecha, x.Orden, x.r;

-- 21: the preventive plan's rows for the present animals: by age (the
-- animal reaches the plan's calendar months in the period, on the shorter
-- month's last day when its birth day is past it), by date (the plan's day
-- in the period; both written yyyy/mm/dd as the engine writes the
-- others) and by calving (the engine finds the calving, real or
-- expected, and the day; females with a calving in the three calendar
-- months up to the period's end, from the same day or the shorter month's
-- last day, or a positive check only).
CREATE VIEW vw_ListPreventivaPlan AS
SELECT s.IDAnimal AS Animal, s.Nombre AS Nombre, s.Edad AS Edad, s.Sexo AS Sexo, 'Calculado' AS Categoria,
       CASE WHEN s.Sexo <> 0 THEN IFNULL(s.NumUltimoParto, 0) + 1 END AS NProxParto,
       'Calculado' AS PartoEsperadoPalpacion, l.DescripcionTratamiento AS DescripcionTratamiento,
       replace(MIN(date(substr(s.Nacimiento, 1, 10), 'start of month', '+' || CAST(p.Edad AS INTEGER) || ' months',
                '+' || (CAST(strftime('%d', substr(s.Nacimiento, 1, 10)) AS INTEGER) - 1) || ' days'),
           date(substr(s.Nacimiento, 1, 10), 'start of month', '+' || (CAST(p.Edad AS INTEGER) + 1) || ' months',
                '-1 day')), '-', '/') AS FechaAplica,
       'Edad' AS Por, p.Edad AS Dias
FROM ParamPreventiva p
JOIN ListaPreventiva l ON l.IDPreventiva = p.IDTratamiento
JOIN sb_PresentesListado s ON (p.Sexo = 2 OR (p.Sexo = 1 AND s.Sexo <> 0) OR (p.Sexo = 0 AND s.Sexo = 0)),
     sb_FechasListado k
WHERE p.Sexo IS NOT NULL AND p.Edad IS NOT NULL AND s.Nacimiento IS NOT NULL
  AND MIN(date(substr(s.Nacimiento, 1, 10), 'start of month', '+' || CAST(p.Edad AS INTEGER) || ' months',
                '+' || (CAST(strftime('%d', substr(s.Nacimiento, 1, 10)) AS INTEGER) - 1) || ' days'),
           date(substr(s.Nacimiento, 1, 10), 'start of month', '+' || (CAST(p.Edad AS INTEGER) + 1) || ' months',
                '-1 day')) BETWEEN k.I AND k.F
UNION ALL
SELECT s.IDAnimal, s.Nombre, s.Edad, s.Sexo, 'Calculado',
       CASE WHEN s.Sexo <> 0 THEN IFNULL(s.NumUltimoParto, 0) + 1 END,
       'Calculado', l.DescripcionTratamiento, replace(date(p.Fecha), '-', '/'), 'Fecha', NULL
FROM ParamPreventiva p
JOIN ListaPreventiva l ON l.IDPreventiva = p.IDTratamiento, sb_FechasListado k, sb_PresentesListado s
WHERE p.Fecha IS NOT NULL AND p.Sexo IS NULL AND date(p.Fecha) BETWEEN k.I AND k.F
UNION ALL
SELECT s.IDAnimal, s.Nombre, s.Edad, s.Sexo, 'Calculado', IFNULL(s.NumUltimoParto, 0) + 1,
       'Calculado', l.DescripcionTratamiento, NULL, 'Dias', p.Dias
FROM ParamPreventiva p
JOIN ListaPreventiva l ON l.IDPreventiva = p.IDTratamiento, sb_FechasListado k, sb_PresentesListado s
WHERE p.Dias IS NOT NULL AND p.Dias <> 0 AND p.Sexo IS NULL AND p.Fecha IS NULL AND s.Sexo <> 0
  AND (EXISTS (SELECT 1 FROM Partos x WHERE x.IDAnimal = s.IDAnimal AND x.IDParto > 0
                 AND x.Fecha >= MIN(date(k.F, 'start of month', '-3 months',
                                         '+' || (CAST(strftime('%d', k.F) AS INTEGER) - 1) || ' days'),
                                    date(k.F, 'start of month', '-2 months', '-1 day'))
                 AND x.Fecha < k.F1)
       OR EXISTS (SELECT 1 FROM Palpaciones x WHERE x.IDAnimal = s.IDAnimal AND x.DiasGestacion > 0))
ORDER BY 2, 8;

-- 24: the mastitis tests of the period.
CREATE VIEW vw_ListPruebaMastitis AS
SELECT m.IDAnimal AS Animal, a.Nombre AS Nombre, m.Fecha AS Fecha, m.Izquierdo AS Izquierdo, m.Derecho AS Derecho,
       IFNULL(CAST(m.Izquierdo AS REAL), 0) + IFNULL(CAST(m.Derecho AS REAL), 0) AS MastitisTotal
FROM ControlMastitis m
JOIN sb_FechasListado k ON m.Fecha >= k.I AND m.Fecha < k.F1
JOIN Animales a ON a.IDAnimal = m.IDAnimal
ORDER BY m.Fecha, a.Nombre;

-- 46: the abortions of the period.
CREATE VIEW vw_AbortosAnimales AS
SELECT b.IDAnimal AS Animal, a.Nombre AS Nombre, b.Fecha AS Fecha, b.EdadFeto AS EdadFeto, b.Sexo AS Sexo,
       b.Observaciones AS Observaciones
FROM Abortos b
JOIN sb_FechasListado k ON b.Fecha >= k.I AND b.Fecha < k.F1
JOIN Animales a ON a.IDAnimal = b.IDAnimal
ORDER BY b.Fecha, a.Nombre;

-- 47: the weanings of the period, with the age and the weight on the day
-- (the latest weighing up to it).
CREATE VIEW vw_Destetes AS
SELECT d.IDAnimal AS Animal, a.Nombre AS Nombre, a.Sexo AS Sexo, d.Fecha AS Fecha,
       (CAST(strftime('%Y', d.Fecha) AS INTEGER) - CAST(strftime('%Y', a.Nacimiento) AS INTEGER)) * 12
         + CAST(strftime('%m', d.Fecha) AS INTEGER) - CAST(strftime('%m', a.Nacimiento) AS INTEGER)
         - (strftime('%d', d.Fecha) < strftime('%d', a.Nacimiento)) AS Edad,
       t.TipoDestete AS Tipo,
       (SELECT w.Peso FROM Pesajes w WHERE w.IDAnimal = d.IDAnimal AND w.Fecha < date(d.Fecha, '+1 day')
        ORDER BY w.Fecha DESC, w.rowid DESC LIMIT 1) AS Peso
FROM Destetes d
JOIN sb_FechasListado k ON d.Fecha >= k.I AND d.Fecha < k.F1
JOIN Animales a ON a.IDAnimal = d.IDAnimal
LEFT JOIN TipoDestete t ON t.idTipoDestete = d.idTipoDestete
ORDER BY d.Fecha, a.Nombre;

-- 49: adult females present, for the reproduction monitor (the engine
-- writes the open days and the expected calving).
CREATE VIEW vw_MonitorGraficoReproduccion AS
SELECT s.IDAnimal AS Animal, s.Nombre AS Nombre, s.NumUltimoParto AS NumUltimoParto,
       'Calculado' AS DiasAbiertos, 'Calculado' AS PartoEsperado
FROM sb_PresentesListado s
WHERE s.Sexo <> 0 AND s.NumUltimoParto IS NOT NULL
ORDER BY s.Nombre;

-- 50: females in milk with their latest recording's litres.
CREATE VIEW vw_MonitorGraficoProduccion AS
SELECT l.IDAnimal AS Animal, l.Nombre AS Nombre, u.Litros AS "Leche Lts Ultimo Control",
       CAST(julianday(k.P) - julianday(substr(l.fUltParto, 1, 10)) AS INTEGER) AS DiasLactancia
FROM sb_LactanciasVigentes l
JOIN sb_UltimoControlVigente u ON u.IDAnimal = l.IDAnimal, sb_FechasListado k
ORDER BY l.Nombre;

-- 51: the animals present, for the population monitor.
CREATE VIEW vw_MonitorGraficoPoblacion AS
SELECT s.IDAnimal AS Animal, s.Nombre AS Nombre, s.NumUltimoParto AS NumUltimoParto, s.Edad AS Edad, s.Sexo AS Sexo
FROM sb_PresentesListado s
WHERE s.Nacimiento IS NOT NULL
ORDER BY s.Nombre;

-- 53: the animals present with their latest weighing, for the weight
-- monitor.
CREATE VIEW vw_ListMonitorPeso AS
SELECT s.IDAnimal AS Animal, s.Nombre AS Nombre, s.Edad AS Edad, w.Fecha AS FechaUltimoPesaje, w.Peso AS UltimoPeso,
       s.Sexo AS Sexo
FROM sb_PresentesListado s, sb_FechasListado k
JOIN Pesajes w ON w.rowid = (SELECT v.rowid FROM Pesajes v WHERE v.IDAnimal = s.IDAnimal AND v.Fecha < k.P1
                             AND v.Peso IS NOT NULL ORDER BY v.Fecha DESC, v.rowid DESC LIMIT 1)
WHERE s.Nacimiento IS NOT NULL
ORDER BY s.Nombre;

-- 62: each animal's latest shearing up to the projection date.
CREATE VIEW vw_ListUltimaEsquila AS
SELECT s.IDAnimal AS Animal, s.Nombre AS Nombre, s.Sexo AS Sexo, s.Edad AS Edad, w.Fecha AS FechaUltimaEsquila,
       w.LanaKilos AS UltimaEsquila
FROM sb_PresentesListado s, sb_FechasListado k
JOIN Lana w ON w.rowid = (SELECT v.rowid FROM Lana v WHERE v.IDAnimal = s.IDAnimal AND v.Fecha < k.P1
                          ORDER BY v.Fecha DESC, v.rowid DESC LIMIT 1)
ORDER BY s.Nombre;

-- 63: each animal's latest ultrasound measurement up to the projection date.
CREATE VIEW vw_ListMedicionUltrasonido AS
SELECT s.IDAnimal AS Animal, s.Nombre AS Nombre, s.Sexo AS Sexo, s.Edad AS Edad, w.Fecha AS Fecha, w.Peso AS Peso,
       w.AreaLomo AS UltimaAreaLomo, w.Profundidad AS UltimaProfundidad, w.Cobertura AS Cobertura,
       w.Marmoleo AS Marmoleo
FROM sb_PresentesListado s, sb_FechasListado k
JOIN MedicionUltrasonido w ON w.rowid = (SELECT v.rowid FROM MedicionUltrasonido v WHERE v.IDAnimal = s.IDAnimal
                                         AND v.Fecha < k.P1 ORDER BY v.Fecha DESC, v.rowid DESC LIMIT 1)
ORDER BY s.Nombre;

-- 66: the pregnancy checks of the period with the ovary finding.
CREATE VIEW vw_ListPalpado AS
SELECT p.IDAnimal AS Animal, a.Nombre AS Nombre, p.Fecha AS Fecha, p.DiasGestacion AS DiasGestacion,
       h.Descripcion AS Hallazgo, p.Tratamiento AS Tratamiento
FROM Palpaciones p
JOIN sb_FechasListado k ON p.Fecha >= k.I AND p.Fecha < k.F1
JOIN Animales a ON a.IDAnimal = p.IDAnimal
LEFT JOIN ListaHallazgos h ON h.IDHallazgo = p.IDHallazgoOvarico
ORDER BY p.Fecha, a.Nombre;

-- 75: each animal's latest mastitis test up to the projection date.
CREATE VIEW vw_MonitorGraficoMastitis AS
SELECT s.IDAnimal AS Animal, s.Nombre AS Nombre, m.Izquierdo AS Izq, m.Derecho AS Der,
       IFNULL(CAST(m.Izquierdo AS REAL), 0) + IFNULL(CAST(m.Derecho AS REAL), 0) AS Mastitis
FROM sb_PresentesListado s, sb_FechasListado k
JOIN ControlMastitis m ON m.rowid = (SELECT v.rowid FROM ControlMastitis v WHERE v.IDAnimal = s.IDAnimal
                                     AND v.Fecha < k.P1 ORDER BY v.Fecha DESC, v.rowid DESC LIMIT 1)
ORDER BY s.Nombre;

-- An animal's stay: entry (FechaIngresoGranja, else its entry row, else
-- birth) with the first weighing from then, for the fattening listings.
CREATE VIEW sb_EstanciaEngorde AS
SELECT a.IDAnimal AS IDAnimal, a.Nombre AS Nombre, a.Sexo AS Sexo, a.Nacimiento AS Nacimiento,
       a.FechaDeSalida AS FechaDeSalida, a.MotivoSalida AS MotivoSalida,
       COALESCE(a.FechaIngresoGranja, (SELECT MAX(e.Fecha) FROM EntradaAnimales e WHERE e.IDAnimal = a.IDAnimal),
                a.Nacimiento) AS FechaEntrada
FROM Animales a
WHERE IFNULL(a.EsPajilla, 0) = 0 AND NOT EXISTS (SELECT 1 FROM Partos p WHERE p.IDAnimal = a.IDAnimal AND p.IDParto > 0);

-- 83: growing and fattening animals that left in the period (deaths are
-- no exits), with the weights at entry and exit and the daily gain.
CREATE VIEW vw_ListSalidaEngorde AS
SELECT x.Animal, x.Nombre, x.Sexo, x.FechaEntrada, x.PesoEntrada, x.FechaSalida, x.Peso,
       CAST(julianday(substr(x.FechaSalida, 1, 10)) - julianday(substr(x.FechaEntrada, 1, 10)) AS INTEGER) AS DiasPermanencia,
       CASE WHEN x.Peso IS NOT NULL AND x.PesoEntrada IS NOT NULL
                 AND julianday(substr(x.FechaSalida, 1, 10)) > julianday(substr(x.FechaEntrada, 1, 10))
            THEN ROUND((x.Peso - x.PesoEntrada) * 1000.0
                       / (julianday(substr(x.FechaSalida, 1, 10)) - julianday(substr(x.FechaEntrada, 1, 10)))) END AS GanEntSal
FROM (SELECT e.IDAnimal AS Animal, e.Nombre AS Nombre, e.Sexo AS Sexo, e.FechaEntrada AS FechaEntrada,
             (SELECT w.Peso FROM Pesajes w WHERE w.IDAnimal = e.IDAnimal AND w.Fecha >= substr(e.FechaEntrada, 1, 10)
              ORDER BY w.Fecha, w.rowid LIMIT 1) AS PesoEntrada,
             e.FechaDeSalida AS FechaSalida,
             (SELECT w.Peso FROM Pesajes w WHERE w.IDAnimal = e.IDAnimal AND w.Fecha < date(e.FechaDeSalida, '+1 day')
              ORDER BY w.Fecha DESC, w.rowid DESC LIMIT 1) AS Peso
      FROM sb_EstanciaEngorde e, sb_FechasListado k
      WHERE e.FechaDeSalida >= k.I AND e.FechaDeSalida < k.F1 AND IFNULL(e.MotivoSalida, 0) <> 2) x
ORDER BY x.FechaSalida, x.Nombre;

-- 84: growing and fattening animals present, with the weights at entry
-- and last and the daily gain. The stays are read once into y and x, so
-- each weighing is looked up once per animal (a flattened form looks the
-- entry day and the last weighing up again for every column that names
-- them); ties of name stay in the order of the name's index, by animal.
CREATE VIEW vw_ListSeguimientoEngorde AS
SELECT x.Animal, x.Nombre, x.Sexo, x.Edad, x.FechaEntrada, pe.Peso AS PesoEntrada, u.Fecha AS UltPesaje, u.Peso AS Peso,
       CAST(julianday(k.P) - julianday(substr(x.FechaEntrada, 1, 10)) AS INTEGER) AS DiasPermanencia,
       CASE WHEN u.Peso IS NOT NULL AND pe.Peso IS NOT NULL
                 AND julianday(substr(u.Fecha, 1, 10)) > julianday(substr(x.FechaEntrada, 1, 10))
            THEN ROUND((u.Peso - pe.Peso) * 1000.0
                       / (julianday(substr(u.Fecha, 1, 10)) - julianday(substr(x.FechaEntrada, 1, 10)))) END AS GanEntSal
FROM (SELECT y.*,
             (SELECT w.rowid FROM Pesajes w WHERE w.IDAnimal = y.Animal AND w.Fecha >= substr(y.FechaEntrada, 1, 10)
              ORDER BY w.Fecha, w.rowid LIMIT 1) AS PE,
             (SELECT w.rowid FROM Pesajes w WHERE w.IDAnimal = y.Animal AND w.Fecha < y.P1
              ORDER BY w.Fecha DESC, w.rowid DESC LIMIT 1) AS U
      FROM (SELECT e.IDAnimal AS Animal, e.Nombre AS Nombre, e.Sexo AS Sexo, s.Edad AS Edad,
                   e.FechaEntrada AS FechaEntrada, k.P1 AS P1
            FROM sb_EstanciaEngorde e JOIN sb_PresentesListado s ON s.IDAnimal = e.IDAnimal, sb_FechasListado k
            LIMIT -1) y
      LIMIT -1) x
JOIN Pesajes u ON u.rowid = x.U
LEFT JOIN Pesajes pe ON pe.rowid = x.PE
CROSS JOIN sb_FechasListado k
ORDER BY x.Nombre, x.Animal;

-- 95: the heats seen in the period.
CREATE VIEW vw_ListHembrasVistasCelo AS
SELECT c.IDAnimal AS Animal, a.Nombre AS Nombre, c.Fecha AS Fecha,
       (SELECT p.IDParto FROM Partos p WHERE p.IDAnimal = c.IDAnimal AND p.IDParto > 0 AND p.Fecha <= c.Fecha
        ORDER BY p.Fecha DESC LIMIT 1) AS NumUltimoParto,
       c.Observaciones AS Observaciones
FROM CaloresServicios c
JOIN sb_FechasListado k ON c.Fecha >= k.I AND c.Fecha < k.F1
JOIN Animales a ON a.IDAnimal = c.IDAnimal
WHERE c.EsServicio = 0
ORDER BY c.Fecha, a.Nombre;

-- The treatments given, whole history (the animal history page reads them
-- per animal); defined here only when the population views have not.
CREATE VIEW IF NOT EXISTS vw_ListCurativa AS
SELECT c.IDAnimal AS Animal, a.Nombre AS Nombre, c.Fecha AS fCurativa, d.Descripcion AS Diagnostico,
       c.Tratamiento AS Tratamiento, c.Valor AS Valor
FROM Curativa c
JOIN Animales a ON a.IDAnimal = c.IDAnimal
LEFT JOIN ListaDiagnosticos d ON d.IDDiagnostico = c.IDDiagnostico;

CREATE VIEW IF NOT EXISTS vw_ListPreventEjecutado AS
SELECT p.IDAnimal AS Animal, a.Nombre AS Nombre, p.Fecha AS fPrevent, l.DescripcionTratamiento AS Tratamiento,
       p.Valor AS Valor
FROM PreventivaAplicada p
JOIN Animales a ON a.IDAnimal = p.IDAnimal
LEFT JOIN ListaPreventiva l ON l.IDPreventiva = p.IDPreventiva;

-- 22 and 23: those of the listing period, by date.
-- 22 reads its treatments in one pass and sorts them once: the period's
-- bounds are constants (read once, not per row), and through the date
-- index a whole history costs a look-up per row and a sort of each day.
-- Rows of one day and name stay in the order they were entered, as the
-- index gave them.
CREATE VIEW vw_ListPreventEjecutadoPeriodo AS
SELECT p.IDAnimal AS Animal, a.Nombre AS Nombre, p.Fecha AS fPrevent, l.DescripcionTratamiento AS Tratamiento,
       p.Valor AS Valor
FROM PreventivaAplicada p NOT INDEXED
JOIN Animales a ON a.IDAnimal = p.IDAnimal
LEFT JOIN ListaPreventiva l ON l.IDPreventiva = p.IDPreventiva
WHERE p.Fecha >= (SELECT I FROM sb_FechasListado) AND p.Fecha < (SELECT F1 FROM sb_FechasListado)
ORDER BY p.Fecha, a.Nombre, p.rowid;

CREATE VIEW vw_ListCurativaPeriodo AS
SELECT v.* FROM vw_ListCurativa v, sb_FechasListado k
WHERE v.fCurativa >= k.I AND v.fCurativa < k.F1
ORDER BY v.fCurativa, v.Nombre;
