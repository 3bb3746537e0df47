-- Views of the milk reports, the milk analysis tree and the purity reports.
--
-- A lactation begins at a recording marked as the first milking of the
-- female (EsPrimero). It ends at the first drying-off from its start to her
-- next calving (both days in), else at that calving; with no calving after
-- it, at the first drying-off after its start, else at her exit, else today
-- (the program's clock).

-- One row per lactation: the female, the day it began, her exit day.
CREATE VIEW vw_ControlLechero AS
SELECT c.IDAnimal AS IDAnimal, c.Fecha AS Fecha, a.FechaDeSalida AS FechaSalida
FROM ControlLechero c
LEFT JOIN Animales a ON a.IDAnimal = c.IDAnimal
WHERE c.EsPrimero <> 0 AND c.Fecha IS NOT NULL;

-- One row per lactation in milk on some day of the FechasListados period
-- (Inicial to Final, both days in): Fecha is the earlier of its end and
-- Final, Dias the days from its first milking to Fecha.
CREATE VIEW sb_DiasProduccion AS
SELECT IDAnimal,
       MIN(Fin, Final) AS Fecha,
       CAST(julianday(MIN(Fin, Final)) - julianday(Inicio) AS INTEGER) AS Dias
FROM (SELECT l.IDAnimal AS IDAnimal, l.Inicio AS Inicio, f.Inicial AS Inicial, f.Final AS Final,
             CASE WHEN l.Parto IS NOT NULL
                  THEN COALESCE((SELECT MIN(date(s.Fecha)) FROM Secado s
                                 WHERE s.IDAnimal = l.IDAnimal AND date(s.Fecha) BETWEEN l.Inicio AND l.Parto),
                                l.Parto)
                  ELSE COALESCE((SELECT MIN(date(s.Fecha)) FROM Secado s
                                 WHERE s.IDAnimal = l.IDAnimal AND date(s.Fecha) > l.Inicio),
                                date(l.Salida), date(Date()))
             END AS Fin
      FROM (SELECT v.IDAnimal AS IDAnimal, date(v.Fecha) AS Inicio, v.FechaSalida AS Salida,
                   (SELECT MIN(date(p.Fecha)) FROM Partos p
                    WHERE p.IDAnimal = v.IDAnimal AND date(p.Fecha) > date(v.Fecha)) AS Parto
            FROM vw_ControlLechero v) l,
           (SELECT date(Inicial) AS Inicial, date(Final) AS Final FROM FechasListados LIMIT 1) f)
WHERE Inicio <= Final AND Fin >= Inicial;

-- The first milkings alone, read whole by the milk reports (a small part of
-- the recordings); the flag is in it so that they are read from the index
-- alone, not row by row from the table.
CREATE INDEX ix_ControlLechero_Primero ON ControlLechero (IDAnimal, Fecha, EsPrimero) WHERE EsPrimero <> 0;
