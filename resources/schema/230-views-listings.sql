-- Views the coded listings read besides the views of their own listings:
-- the present animals, the weighings in the order the daily gain walks
-- them, and the stays of animals in groups.

-- One row per animal present on the farm, with its latest entry date (its
-- entry rows, else the day it came into the farm).
CREATE VIEW sb_Presentes AS
SELECT a.IDAnimal AS IDAnimal,
       IFNULL((SELECT MAX(e.Fecha) FROM EntradaAnimales e WHERE e.IDAnimal = a.IDAnimal),
              a.FechaIngresoGranja) AS maxentrada
FROM Animales a
WHERE a.Presente <> 0;

-- One row per weighing, an animal's rows in date order: the weight, the
-- gain since its first weighing and that weighing's day. Weighings of one
-- moment come as the (animal, date, weight) index gives them, the lighter
-- first.
CREATE VIEW sb_GanDiariaPeso AS
SELECT p.IDAnimal AS Animal, p.Fecha AS Fecha, p.Peso AS Peso,
       p.Peso - (SELECT f.Peso FROM Pesajes f WHERE f.IDAnimal = p.IDAnimal AND f.Fecha IS NOT NULL
                 ORDER BY f.Fecha, f.Peso, f.rowid LIMIT 1) AS GPesoAcum,
       (SELECT MIN(f.Fecha) FROM Pesajes f WHERE f.IDAnimal = p.IDAnimal) AS PrimeraFecha
FROM Pesajes p
WHERE p.Fecha IS NOT NULL
ORDER BY p.IDAnimal, p.Fecha, p.Peso, p.rowid;

-- One row per stay of an animal in a group, open while FechaSalida is
-- empty, with the animal's name and the group's description.
CREATE VIEW cns_Grupos AS
SELECT g.IDAnimal AS IDAnimal, g.IDGrupo AS IDGrupo, g.FechaEntrada AS FechaEntrada,
       g.FechaSalida AS FechaSalida, a.Nombre AS Nombre, l.Descripcion AS Descripcion
FROM Grupos g
LEFT JOIN Animales a ON a.IDAnimal = g.IDAnimal
LEFT JOIN ListaGrupo l ON l.IDGrupo = g.IDGrupo;

-- Each female's latest service (heats left out).
CREATE VIEW sb_UltimoServicio AS
SELECT IDAnimal, MAX(Fecha) AS FechaUltimoServicio
FROM CaloresServicios
WHERE EsServicio <> 0 AND Fecha IS NOT NULL
GROUP BY IDAnimal;

-- One row per calving of a female with the ends of the lactation it opens:
-- its drying-off and the next calving (either may be empty).
CREATE VIEW sb_PartoSecado AS
SELECT IDAnimal, IDParto, FechaParto, FinSinParto AS FinSecado, FinConParto AS FinParto
FROM sb_Lactancias;

-- The lines of the preventive plan: each treatment with its day count
-- (relative to calving where the plan reckons by days).
CREATE VIEW sb_Preventivas AS
SELECT l.DescripcionTratamiento AS DescripcionTratamiento, p.Dias AS Dias, p.Edad AS Edad, p.Sexo AS Sexo,
       p.Frecuencia AS Frecuencia, p.Fecha AS Fecha, p.IDTratamiento AS IDTratamiento
FROM ParamPreventiva p INNER JOIN ListaPreventiva l ON l.IDPreventiva = p.IDTratamiento;

-- Weights adjusted to the farm's adjustment age (EdadAjustePeso, days): the
-- weight on the day the animal reaches that age, interpolated between the
-- weighings around that day, or extrapolated from the two weighings nearest
-- to it when all lie on one side; no weight with fewer than two weighings.
-- The animal, then the twelve columns the adjusted-weight listings show.
CREATE VIEW vw_PesosAjustados AS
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
             u.FechaUltimoPesaje AS FechaUltimoPesaje, u.UltimoPeso AS UltimoPeso,
             date(substr(a.Nacimiento, 1, 10), '+' || CAST(e.Valor AS INTEGER) || ' days') AS FechaAjuste,
             (SELECT COUNT(*) FROM Pesajes n WHERE n.IDAnimal = a.IDAnimal AND n.Fecha IS NOT NULL
                AND n.Peso IS NOT NULL) AS Pesadas
      FROM Animales a
      INNER JOIN sb_UltimoPesaje u ON u.IDAnimal = a.IDAnimal
      LEFT JOIN Animales m ON m.IDAnimal = a.IDMadre
      LEFT JOIN Animales p ON p.IDAnimal = a.IDPadre
      LEFT JOIN ParametrosVarios e ON e.Nombre = 'EdadAjustePeso') k
-- The last weighing on or before the day and the one before it; the first
-- two after it.
LEFT JOIN Pesajes a1 ON a1.rowid = (SELECT x.rowid FROM Pesajes x WHERE x.IDAnimal = k.Animal AND x.Peso IS NOT NULL
                                    AND x.Fecha IS NOT NULL AND substr(x.Fecha, 1, 10) <= k.FechaAjuste
                                    ORDER BY x.Fecha DESC, x.rowid DESC LIMIT 1)
LEFT JOIN Pesajes a0 ON a0.rowid = (SELECT x.rowid FROM Pesajes x WHERE x.IDAnimal = k.Animal AND x.Peso IS NOT NULL
                                    AND x.Fecha IS NOT NULL AND substr(x.Fecha, 1, 10) < substr(a1.Fecha, 1, 10)
                                    ORDER BY x.Fecha DESC, x.rowid DESC LIMIT 1)
LEFT JOIN Pesajes b1 ON b1.rowid = (SELECT x.rowid FROM Pesajes x WHERE x.IDAnimal = k.Animal AND x.Peso IS NOT NULL
                                    AND x.Fecha IS NOT NULL AND substr(x.Fecha, 1, 10) > k.FechaAjuste
                                    ORDER BY x.Fecha, x.rowid LIMIT 1)
LEFT JOIN Pesajes b2 ON b2.rowid = (SELECT x.rowid FROM Pesajes x WHERE x.IDAnimal = k.Animal AND x.Peso IS NOT NULL
                                    AND x.Fecha IS NOT NULL AND substr(x.Fecha, 1, 10) > substr(b1.Fecha, 1, 10)
                                    ORDER BY x.Fecha, x.rowid LIMIT 1);

-- The adjusted weights of each dam's offspring.
CREATE VIEW sb_PesosAjustadosVacaMadre AS
SELECT a.IDMadre AS IDMadre, v.PesoAjustado AS PesoAjustado
FROM vw_PesosAjustados v INNER JOIN Animales a ON a.IDAnimal = v.Animal
WHERE a.IDMadre IS NOT NULL AND a.IDMadre <> 0;
