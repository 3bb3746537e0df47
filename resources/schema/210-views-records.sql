-- Views the event record classes read besides those of the animal entity
-- (200): the last weighing and the lactations. Dates are ISO text, so
-- MAX/MIN and comparisons work on them as stored.

-- Weight and day of each animal's latest weighing; of two weighings of
-- the last moment, the heavier, as a read newest first returns them
-- through the (animal, date, weight) index. Per animal, as the views of 200.
CREATE VIEW sb_UltimoPesaje AS
SELECT k.IDAnimal AS IDAnimal, w.Peso AS UltimoPeso, w.Fecha AS FechaUltimoPesaje
FROM (SELECT DISTINCT IDAnimal FROM Pesajes) k
JOIN Pesajes w ON w.rowid = (SELECT x.rowid FROM Pesajes x
                             WHERE x.IDAnimal = k.IDAnimal AND x.Fecha IS NOT NULL
                             ORDER BY x.Fecha DESC, x.Peso DESC, x.rowid DESC LIMIT 1);

-- One row per lactation: the calving that opens it, its first milk
-- recording, its end by the next calving and its end without one (the
-- first drying-off before the next calving). The next calving is found
-- once per row and bounds the other two.
CREATE VIEW sb_Lactancias AS
SELECT p.IDAnimal AS IDAnimal,
       p.IDParto AS IDParto,
       p.Fecha AS FechaParto,
       (SELECT MIN(c.Fecha) FROM ControlLechero c
         WHERE c.IDAnimal = p.IDAnimal AND c.Fecha > p.Fecha
           AND c.Fecha < IFNULL(n.Fecha, '9999-12-31')) AS "PrimerOrdeño",
       +n.Fecha AS FinConParto,  -- an expression, so it keeps reading as text
       (SELECT MIN(s.Fecha) FROM Secado s
         WHERE s.IDAnimal = p.IDAnimal AND s.Fecha >= p.Fecha
           AND s.Fecha < IFNULL(n.Fecha, '9999-12-31')) AS FinSinParto
FROM Partos p
LEFT JOIN Partos n ON n.rowid = (SELECT m.rowid FROM Partos m
                                 WHERE m.IDAnimal = p.IDAnimal AND m.Fecha > p.Fecha AND m.IDParto > 0
                                 ORDER BY m.Fecha LIMIT 1)
WHERE p.Fecha IS NOT NULL AND p.IDParto > 0;
