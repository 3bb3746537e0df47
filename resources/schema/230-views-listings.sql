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
-- gain since its first weighing and that weighing's day.
CREATE VIEW sb_GanDiariaPeso AS
SELECT p.IDAnimal AS Animal, p.Fecha AS Fecha, p.Peso AS Peso,
       p.Peso - (SELECT f.Peso FROM Pesajes f WHERE f.IDAnimal = p.IDAnimal AND f.Fecha IS NOT NULL
                 ORDER BY f.Fecha, f.rowid LIMIT 1) AS GPesoAcum,
       (SELECT MIN(f.Fecha) FROM Pesajes f WHERE f.IDAnimal = p.IDAnimal) AS PrimeraFecha
FROM Pesajes p
WHERE p.Fecha IS NOT NULL
ORDER BY p.IDAnimal, p.Fecha, p.rowid;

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
