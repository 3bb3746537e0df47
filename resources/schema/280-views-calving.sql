-- Views of the reports by calving number and of the reproduction reports.
-- They build on the report stays of vw_InformePorTiempo (one stay per animal,
-- straws out). Dates are compared by calendar day: a stored time of day never
-- moves an event to another day.

-- One row per animal and conception date: the checks that found a pregnancy
-- (DiasGestacion > 0), dated back by their days of gestation. A ewe checked
-- twice in one pregnancy gives one conception, with the larger day count.
CREATE VIEW vw_Palpaciones AS
SELECT IDAnimal,
       date(Fecha, '-' || DiasGestacion || ' days') AS FechaConcepcion,
       MAX(DiasGestacion) AS DiasGestacion
FROM Palpaciones
WHERE DiasGestacion > 0 AND Fecha IS NOT NULL
GROUP BY IDAnimal, date(Fecha, '-' || DiasGestacion || ' days');

-- Those conceptions with the dam's birth date and her age at conception in
-- days (Null without a birth date).
CREATE VIEW vw_EdadPreñadas AS
SELECT p.IDAnimal AS IDAnimal,
       p.FechaConcepcion AS FechaConcepcion,
       a.Nacimiento AS Nacimiento,
       CAST(julianday(p.FechaConcepcion) - julianday(date(a.Nacimiento)) AS INTEGER) AS edad
FROM vw_Palpaciones p
JOIN Animales a ON a.IDAnimal = p.IDAnimal;

-- First calvings (numbered 1, dated): of maiden females.
CREATE VIEW vw_NumeroPartosNovillas AS
SELECT IDParto, IDAnimal, Fecha
FROM Partos
WHERE IDParto = 1 AND Fecha IS NOT NULL;

CREATE VIEW vw_DiasGestacionNovillas AS
SELECT IDAnimal, Fecha AS FechaParto
FROM Partos
WHERE IDParto = 1 AND Fecha IS NOT NULL;

-- The dam's age at her first calving in months (days / 30.416).
CREATE VIEW vw_EdadPrimerParto AS
SELECT p.IDAnimal AS IDAnimal,
       p.Fecha AS Fecha,
       (julianday(date(p.Fecha)) - julianday(date(a.Nacimiento))) / 30.416 AS edadparto
FROM Partos p
JOIN Animales a ON a.IDAnimal = p.IDAnimal
WHERE p.IDParto = 1 AND p.Fecha IS NOT NULL;

-- Later calvings (numbered above 1, dated): of adult females.
CREATE VIEW vw_NumeroPartosVacas AS
SELECT IDParto, IDAnimal, Fecha
FROM Partos
WHERE IDParto > 1 AND Fecha IS NOT NULL;

-- Stillbirths: the calvings keep no offspring state (a dead young's slot
-- holds 0, like an empty one); the entry window writes the dam's treatment
-- row of diagnosis 21 ("Cría nacida muerta") on the birth day.
CREATE VIEW vw_Mortinatos AS
SELECT IDAnimal, Fecha
FROM Curativa
WHERE IDDiagnostico = 21;

-- Every dated calving with its young: the slots holding a live young and the
-- dam's rows of a mummified (20) or stillborn (21) young that day.
CREATE VIEW vw_NumCriasParto AS
SELECT p.IDAnimal AS IDAnimal,
       p.Fecha AS Fecha,
       p.IDParto AS IDParto,
       IFNULL(p.IDCria > 0, 0) + IFNULL(p.IDCria2 > 0, 0) + IFNULL(p.IDCria3 > 0, 0) + IFNULL(p.IDCria4 > 0, 0)
         + IFNULL(p.IDCria5 > 0, 0)
         + (SELECT COUNT(*) FROM Curativa c
            WHERE c.IDAnimal = p.IDAnimal AND c.IDDiagnostico IN (20, 21) AND date(c.Fecha) = date(p.Fecha))
         AS NumCrias
FROM Partos p
WHERE p.Fecha IS NOT NULL;

-- Every stay, every female, and the breeding males (Rep) with theirs.
CREATE VIEW vw_Inventario AS
SELECT IDAnimal, sexo AS Sexo, FechaEntrada, FechaSalida, nacimiento AS Nacimiento
FROM vw_InformePorTiempo;

CREATE VIEW vw_Inventario_Vacas AS
SELECT v.IDAnimal AS IDAnimal, a.Nombre AS Nombre, v.nacimiento AS Nacimiento, v.FechaEntrada AS FechaEntrada,
       v.FechaSalida AS FechaSalida
FROM vw_InformePorTiempo v
JOIN Animales a ON a.IDAnimal = v.IDAnimal
WHERE v.sexo = -1;

CREATE VIEW vw_Inventario_Toros AS
SELECT v.IDAnimal AS IDAnimal, a.Nombre AS Nombre, v.nacimiento AS Nacimiento, v.FechaEntrada AS FechaEntrada,
       v.FechaSalida AS FechaSalida
FROM vw_InformePorTiempo v
JOIN Animales a ON a.IDAnimal = v.IDAnimal
WHERE v.sexo = 0 AND v.rep = -1;

-- The herd figures by calving number of the interval FechasListados holds
-- (Inicial to Final, both days in): the females by their number of dated
-- calvings on the day that counts (0: not calved yet).
CREATE VIEW vw_PartosHembraListados AS
SELECT v.IDAnimal AS IDAnimal,
       date(v.FechaEntrada) AS Entrada,
       date(v.FechaSalida) AS Salida,
       v.IDMotivoSalida AS IDMotivoSalida,
       date(v.nacimiento) AS Nacimiento,
       date(f.Inicial) AS Inicial,
       date(f.Final) AS Final
FROM vw_InformePorTiempo v, (SELECT Inicial, Final FROM FechasListados LIMIT 1) f
WHERE v.sexo = -1;

CREATE VIEW vw_inventario_inicial AS
SELECT numeroparto, COUNT(*) AS NumeroAnimales
FROM (SELECT (SELECT COUNT(*) FROM Partos p
              WHERE p.IDAnimal = h.IDAnimal AND p.IDParto > 0 AND date(p.Fecha) <= h.Inicial) AS numeroparto
      FROM vw_PartosHembraListados h
      WHERE h.Entrada <= h.Inicial AND (h.Salida IS NULL OR h.Salida > h.Inicial))
GROUP BY numeroparto;

CREATE VIEW vw_inventario_final AS
SELECT numeroparto, COUNT(*) AS NumeroAnimales
FROM (SELECT (SELECT COUNT(*) FROM Partos p
              WHERE p.IDAnimal = h.IDAnimal AND p.IDParto > 0 AND date(p.Fecha) <= h.Final) AS numeroparto
      FROM vw_PartosHembraListados h
      WHERE h.Entrada <= h.Final AND (h.Salida IS NULL OR h.Salida > h.Final))
GROUP BY numeroparto;

CREATE VIEW vw_inventario_entradas AS
SELECT numeroparto, COUNT(*) AS NumeroAnimales
FROM (SELECT (SELECT COUNT(*) FROM Partos p
              WHERE p.IDAnimal = h.IDAnimal AND p.IDParto > 0 AND date(p.Fecha) <= h.Entrada) AS numeroparto
      FROM vw_PartosHembraListados h
      WHERE h.Entrada BETWEEN h.Inicial AND h.Final)
GROUP BY numeroparto;

CREATE VIEW vw_inventariosalidas AS
SELECT numeroparto, COUNT(*) AS NumeroAnimales
FROM (SELECT (SELECT COUNT(*) FROM Partos p
              WHERE p.IDAnimal = h.IDAnimal AND p.IDParto > 0 AND date(p.Fecha) <= h.Salida) AS numeroparto
      FROM vw_PartosHembraListados h
      WHERE h.Salida BETWEEN h.Inicial AND h.Final AND (h.IDMotivoSalida IS NULL OR h.IDMotivoSalida <> 2))
GROUP BY numeroparto;

CREATE VIEW vw_inventariomuertes AS
SELECT numeroparto, COUNT(*) AS NumeroAnimales
FROM (SELECT (SELECT COUNT(*) FROM Partos p
              WHERE p.IDAnimal = h.IDAnimal AND p.IDParto > 0 AND date(p.Fecha) <= h.Salida) AS numeroparto
      FROM vw_PartosHembraListados h
      WHERE h.Salida BETWEEN h.Inicial AND h.Final AND h.IDMotivoSalida = 2)
GROUP BY numeroparto;

-- The adult females (calved at least once) present on the last day.
CREATE VIEW vw_infinventariovacas AS
SELECT numeroparto, NumeroAnimales AS InventarioVacas
FROM vw_inventario_final
WHERE numeroparto > 0;

-- The average age in months (days / 30.416) on the last day of the females
-- present then, by calving number; those without a birth date are left out.
CREATE VIEW vw_EdadPromedio AS
SELECT numeroparto, AVG(edad) AS PromedioEdad
FROM (SELECT (SELECT COUNT(*) FROM Partos p
              WHERE p.IDAnimal = h.IDAnimal AND p.IDParto > 0 AND date(p.Fecha) <= h.Final) AS numeroparto,
             (julianday(h.Final) - julianday(h.Nacimiento)) / 30.416 AS edad
      FROM vw_PartosHembraListados h
      WHERE h.Entrada <= h.Final AND (h.Salida IS NULL OR h.Salida > h.Final) AND h.Nacimiento IS NOT NULL)
GROUP BY numeroparto;

-- Heats and services of the interval: of females not calved yet on the day
-- (maiden) and of those calved (adult), with her calving number then.
CREATE VIEW vw_calores_novillas AS
SELECT c.IDAnimal AS IDAnimal, c.Fecha AS Fecha, 0 AS numeroparto
FROM CaloresServicios c, (SELECT date(Inicial) AS Inicial, date(Final) AS Final FROM FechasListados LIMIT 1) f
WHERE date(c.Fecha) BETWEEN f.Inicial AND f.Final
  AND NOT EXISTS (SELECT 1 FROM Partos p
                  WHERE p.IDAnimal = c.IDAnimal AND p.IDParto > 0 AND date(p.Fecha) <= date(c.Fecha));

CREATE VIEW vw_calores_vacas AS
SELECT c.IDAnimal AS IDAnimal, c.Fecha AS Fecha,
       (SELECT COUNT(*) FROM Partos p
        WHERE p.IDAnimal = c.IDAnimal AND p.IDParto > 0 AND date(p.Fecha) <= date(c.Fecha)) AS numeroparto
FROM CaloresServicios c, (SELECT date(Inicial) AS Inicial, date(Final) AS Final FROM FechasListados LIMIT 1) f
WHERE date(c.Fecha) BETWEEN f.Inicial AND f.Final
  AND EXISTS (SELECT 1 FROM Partos p
              WHERE p.IDAnimal = c.IDAnimal AND p.IDParto > 0 AND date(p.Fecha) <= date(c.Fecha));
