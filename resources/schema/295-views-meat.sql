-- Views the meat reports read: every weaning and every weighing with the
-- data of its animal (sex -1 female / 0 male, birth, weaning date, the
-- breeding mark of a male). Straws are no animals of the flock.

-- One row per weaning.
CREATE VIEW vw_destete AS
SELECT d.IDAnimal AS IDAnimal,
       d.Fecha AS Fecha,
       a.Nacimiento AS nacimiento,
       a.Sexo AS Sexo
FROM Destetes d
JOIN Animales a ON a.IDAnimal = d.IDAnimal
WHERE a.EsPajilla = 0 OR a.EsPajilla IS NULL;

-- One row per weighing.
CREATE VIEW vw_pesajes AS
SELECT p.IDAnimal AS IDAnimal,
       p.Fecha AS Fecha,
       p.Peso AS peso,
       a.Sexo AS sexo,
       a.Nacimiento AS nacimiento,
       a.FechaDestete AS FechaDestete,
       a.Rep AS rep
FROM Pesajes p
JOIN Animales a ON a.IDAnimal = p.IDAnimal
WHERE a.EsPajilla = 0 OR a.EsPajilla IS NULL;
