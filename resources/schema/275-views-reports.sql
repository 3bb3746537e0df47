-- Views the reports by time read: one stay per animal on the farm (straws
-- are not animals of the flock), its entries and its exits.
--
-- The stay begins on the day the animal came into the farm
-- (FechaIngresoGranja: the birth day of a newborn, the purchase day of a
-- bought animal, the day of a re-entry), else on the day of its latest dated
-- entry row, else on its birth; it ends on FechaDeSalida, with the reason of
-- its latest exit row. One row per animal, however many entry and exit rows a
-- file keeps for it. Births are entries as the program writes them.

CREATE VIEW vw_InformePorTiempo AS
SELECT a.IDAnimal AS IDAnimal,
       COALESCE(a.FechaIngresoGranja,
                (SELECT e.Fecha FROM EntradaAnimales e WHERE e.IDAnimal = a.IDAnimal AND e.Fecha IS NOT NULL
                 ORDER BY e.IDEntradaAnimales DESC LIMIT 1),
                a.Nacimiento) AS FechaEntrada,
       a.FechaDeSalida AS FechaSalida,
       a.Sexo AS sexo,
       a.Nacimiento AS nacimiento,
       a.FechaDestete AS FechaDestete,
       a.Rep AS rep,
       (SELECT s.IDMotivoSalida FROM SalidaAnimales s WHERE s.IDAnimal = a.IDAnimal
        ORDER BY s.IDSalidaAnimales DESC LIMIT 1) AS IDMotivoSalida
FROM Animales a
WHERE a.EsPajilla = 0 OR a.EsPajilla IS NULL;

-- One row per entry of an animal into the farm (a birth is one): each dated
-- entry row, and the stay's own entry (a birth, or a farm entry no row
-- records) on a day no entry row of the animal has. An animal that came in
-- twice has two rows.
CREATE VIEW vw_InfEntrada AS
SELECT a.IDAnimal AS IDAnimal, e.Fecha AS FechaEntrada, a.Nacimiento AS Nacimiento, a.Sexo AS sexo,
       a.FechaDestete AS FechaDestete, a.Rep AS rep
FROM EntradaAnimales e JOIN Animales a ON a.IDAnimal = e.IDAnimal
WHERE e.Fecha IS NOT NULL AND (a.EsPajilla = 0 OR a.EsPajilla IS NULL)
UNION ALL
SELECT v.IDAnimal, v.FechaEntrada, v.nacimiento, v.sexo, v.FechaDestete, v.rep
FROM vw_InformePorTiempo v
WHERE v.FechaEntrada IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM EntradaAnimales e WHERE e.IDAnimal = v.IDAnimal
                  AND substr(e.Fecha, 1, 10) = substr(v.FechaEntrada, 1, 10));

-- One row per animal out of the farm, on its exit day; IDMotivoSalida 2 is a death.
CREATE VIEW vw_InfSalida AS
SELECT IDAnimal, FechaSalida, nacimiento AS Nacimiento, sexo, FechaDestete, rep, IDMotivoSalida
FROM vw_InformePorTiempo
WHERE FechaSalida IS NOT NULL;
