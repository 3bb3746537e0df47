-- The economic report's saved queries, kept by name with their parameter
-- FechaProyeccion (a date): one row per animal the flock holds at the end of
-- that day by its one stay (vw_InformePorTiempo, straws out). The report
-- values the flock from the same rows read once, in memory; these are the
-- definition it is checked against.
CREATE TABLE IF NOT EXISTS VeskObjetos ( Nombre TEXT PRIMARY KEY COLLATE NOCASE, Tipo TEXT NOT NULL, SQL TEXT, Creado DATETIME, Modificado DATETIME);

-- Sexo -1 female; Edad in months (days / 30.416), empty without a birth date.
INSERT INTO VeskObjetos (Nombre, Tipo, SQL, Creado, Modificado) VALUES ('cs_ValorPorEdad', 'Consulta',
'SELECT v.IDAnimal AS IDAnimal, v.sexo AS Sexo,
 (julianday(date(:FechaProyeccion)) - julianday(date(v.nacimiento))) / 30.416 AS Edad
FROM vw_InformePorTiempo v
WHERE date(v.FechaEntrada) <= date(:FechaProyeccion)
 AND (v.FechaSalida IS NULL OR date(v.FechaSalida) > date(:FechaProyeccion))',
'2024-01-01 00:00:00', '2024-01-01 00:00:00');

-- Categoria: the growth category of its sex and its whole months of age
-- (the youngest whose limit is above them), a weaned young of 1 or 2 moved to
-- 3 or 4; empty for an adult, whom the report places by Reproductor and Partos
-- (calvings up to the day).
INSERT INTO VeskObjetos (Nombre, Tipo, SQL, Creado, Modificado) VALUES ('cs_ValorPorEdadActividad', 'Consulta',
'SELECT x.IDAnimal AS IDAnimal,
 CASE WHEN x.Categoria IN (1, 2) AND x.FechaDestete IS NOT NULL AND date(x.FechaDestete) < date(:FechaProyeccion)
      THEN x.Categoria + 2 ELSE x.Categoria END AS Categoria,
 x.Sexo AS Sexo, x.Reproductor AS Reproductor, x.Partos AS Partos, x.Edad AS Edad
FROM (SELECT v.IDAnimal AS IDAnimal, v.sexo AS Sexo, v.FechaDestete AS FechaDestete,
  CASE WHEN v.sexo IS NOT NULL AND v.sexo = 0 AND IFNULL(v.rep, 0) <> 0 THEN -1 ELSE 0 END AS Reproductor,
  (SELECT COUNT(*) FROM Partos p WHERE p.IDAnimal = v.IDAnimal AND p.IDParto > 0
     AND date(p.Fecha) <= date(:FechaProyeccion)) AS Partos,
  (julianday(date(:FechaProyeccion)) - julianday(date(v.nacimiento))) / 30.416 AS Edad,
  (SELECT c.IDCategoria FROM Categorias c
     WHERE c.Sexo = CASE WHEN v.sexo IS NOT NULL AND v.sexo <> 0 THEN -1 ELSE 0 END
       AND c.Maxima < 240
       AND c.Maxima > IFNULL(Int((julianday(date(:FechaProyeccion)) - julianday(date(v.nacimiento))) / 30.416), 0)
     ORDER BY c.Maxima, c.IDCategoria LIMIT 1) AS Categoria
 FROM vw_InformePorTiempo v
 WHERE date(v.FechaEntrada) <= date(:FechaProyeccion)
  AND (v.FechaSalida IS NULL OR date(v.FechaSalida) > date(:FechaProyeccion))) x',
'2024-01-01 00:00:00', '2024-01-01 00:00:00');
