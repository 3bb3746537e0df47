-- Views the event record classes read besides those of the animal entity
-- (200): the last weighing and the lactations. Dates are ISO text, so
-- MAX/MIN and comparisons work on them as stored.

-- Weight and day of each animal's latest weighing.
CREATE VIEW sb_UltimoPesaje AS
SELECT w.IDAnimal AS IDAnimal, w.Peso AS UltimoPeso, w.Fecha AS FechaUltimoPesaje
FROM Pesajes w
WHERE w.Fecha = (SELECT MAX(x.Fecha) FROM Pesajes x WHERE x.IDAnimal = w.IDAnimal)
GROUP BY w.IDAnimal;

-- One row per lactation: the calving that opens it, its first milk
-- recording, its end by the next calving and its end without one (the
-- first drying-off before the next calving).
CREATE VIEW sb_Lactancias AS
SELECT p.IDAnimal AS IDAnimal,
       p.IDParto AS IDParto,
       p.Fecha AS FechaParto,
       (SELECT MIN(c.Fecha) FROM ControlLechero c
         WHERE c.IDAnimal = p.IDAnimal AND c.Fecha > p.Fecha
           AND c.Fecha < IFNULL((SELECT MIN(n.Fecha) FROM Partos n
                                  WHERE n.IDAnimal = p.IDAnimal AND n.Fecha > p.Fecha AND n.IDParto > 0), '9999-12-31')) AS "PrimerOrdeño",
       (SELECT MIN(n.Fecha) FROM Partos n
         WHERE n.IDAnimal = p.IDAnimal AND n.Fecha > p.Fecha AND n.IDParto > 0) AS FinConParto,
       (SELECT MIN(s.Fecha) FROM Secado s
         WHERE s.IDAnimal = p.IDAnimal AND s.Fecha >= p.Fecha
           AND s.Fecha < IFNULL((SELECT MIN(n.Fecha) FROM Partos n
                                  WHERE n.IDAnimal = p.IDAnimal AND n.Fecha > p.Fecha AND n.IDParto > 0), '9999-12-31')) AS FinSinParto
FROM Partos p
WHERE p.Fecha IS NOT NULL AND p.IDParto > 0;
