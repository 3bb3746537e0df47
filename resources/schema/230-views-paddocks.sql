-- Grazing: one stay per paddock, animal and entry day.
CREATE UNIQUE INDEX ix_Pastoreo_Estancia ON Pastoreo (IDPotrero, IDAnimal, FechaEntrada);

-- One row per stay with the animal's name.
CREATE VIEW cns_Pastoreo AS
SELECT s.IDPotrero, s.IDAnimal, s.FechaEntrada, s.FechaSalida, a.Nombre
FROM Pastoreo s INNER JOIN Animales a ON a.IDAnimal = s.IDAnimal;

-- One row per stay with the paddock and its three ancestors, so a node's
-- number found in any of the level columns selects the stays at or under it.
CREATE VIEW cns_PastoreoGalpon AS
SELECT s.IDAnimal, a.Nombre, s.FechaEntrada, s.FechaSalida, j.Nombre AS NomJaula, s.IDPotrero,
       j.IDPotrero AS IDJaula, j.IDPotreroPadre AS IDCorral, g.IDPotreroPadre AS IDGalpon,
       h.IDPotreroPadre AS IDGranja
FROM Pastoreo s
INNER JOIN Animales a ON a.IDAnimal = s.IDAnimal
LEFT JOIN Potreros j ON j.IDPotrero = s.IDPotrero
LEFT JOIN Potreros g ON g.IDPotrero = j.IDPotreroPadre
LEFT JOIN Potreros h ON h.IDPotrero = g.IDPotreroPadre;

-- Listing 110: the animals whose inventory and paddock records disagree at
-- the projection date: present without a stay covering it, absent with
-- one, or in more than one paddock at once. A stay covers the day it
-- begins, not the day it ends.
CREATE VIEW vw_ListDiferenciasInvPot AS
SELECT a.IDAnimal AS Animal, a.Nombre AS Nombre,
       CASE WHEN IFNULL(a.Presente, 0) <> 0 THEN 'Si' ELSE 'No' END AS Presente,
       COUNT(s.IDPotrero) AS Estancias,
       group_concat(k.Nombre, ', ') AS Potreros,
       CASE WHEN COUNT(s.IDPotrero) = 0 THEN 'Presente sin potrero'
            WHEN IFNULL(a.Presente, 0) = 0 THEN 'Ausente en potrero'
            ELSE 'En varios potreros' END AS Discrepancia
FROM (SELECT substr(Proyeccion, 1, 10) AS Dia FROM FechasListados LIMIT 1) fl
JOIN Animales a
LEFT JOIN Pastoreo s ON s.IDAnimal = a.IDAnimal AND substr(s.FechaEntrada, 1, 10) <= fl.Dia
     AND (s.FechaSalida IS NULL OR substr(s.FechaSalida, 1, 10) > fl.Dia)
LEFT JOIN Potreros k ON k.IDPotrero = s.IDPotrero
WHERE a.EsPajilla = 0 OR a.EsPajilla IS NULL
GROUP BY a.IDAnimal
HAVING (IFNULL(a.Presente, 0) <> 0 AND COUNT(s.IDPotrero) <> 1)
    OR (IFNULL(a.Presente, 0) = 0 AND COUNT(s.IDPotrero) > 0);
