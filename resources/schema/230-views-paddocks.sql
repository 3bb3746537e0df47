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
