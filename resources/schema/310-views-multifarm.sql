-- The animal listing the multi-farm upload sends: every present animal
-- with its identity, its latest reproduction, milk, body-condition and
-- weight events up to the projection date of FechasListados. Animal
-- first, then the 25 columns the upload reads, under the names it reads
-- them by. Females come from sb_HembrasPoblacion (the population
-- listings' figures); males carry their weighing and condition only.
CREATE VIEW vw_ListWeb AS
SELECT Animal, Nombre, madre, padre, raza, sexo, edad, numUltimoParto, fUltParto, diasAbiertos,
       numUltimoServicio, fUltServicio, toroUltServicio, "Palpación Fecha", "Palpación_Hallazgo", partoEsperado,
       UltCont, litrosUltimoCl, diasLactancia, acumuladoLeche, lactante, fechaUltimaCondicion, condicion,
       ultPesaje, "Pesaje último Kgs", "Cría"
FROM (
  SELECT h.IDAnimal AS Animal, h.Nombre AS Nombre, m.Nombre AS madre, p.Nombre AS padre, 'Calculado' AS raza,
         -1 AS sexo, h.Edad AS edad, h.NumParto AS numUltimoParto, h.FechaParto AS fUltParto,
         h.DiasAbiertos AS diasAbiertos, h.NumServicios AS numUltimoServicio, h.FechaServicio AS fUltServicio,
         toro.Nombre AS toroUltServicio, pa.Fecha AS "Palpación Fecha", lh.Descripcion AS "Palpación_Hallazgo",
         CASE WHEN pa.DiasGestacion > 0 THEN pa.FechaPartoEsperado END AS partoEsperado,
         c.Fecha AS UltCont, c.Litros AS litrosUltimoCl,
         CAST(julianday(substr(c.Fecha, 1, 10)) - julianday(substr(h.FechaParto, 1, 10)) AS INTEGER) AS diasLactancia,
         (SELECT ROUND(AVG(y.Litros) * (julianday(substr(c.Fecha, 1, 10)) - julianday(substr(h.FechaParto, 1, 10)) + 1), 1)
          FROM ControlLechero y WHERE y.IDAnimal = h.IDAnimal AND y.Fecha > h.FechaParto AND y.Fecha < h.P1)
           AS acumuladoLeche,
         CASE WHEN h.UltimoParto IS NULL THEN NULL
              WHEN EXISTS (SELECT 1 FROM Secado y WHERE y.IDAnimal = h.IDAnimal AND y.Fecha >= h.FechaParto
                           AND y.Fecha < h.P1) THEN 'S' ELSE 'L' END AS lactante,
         cc.Fecha AS fechaUltimaCondicion, cc.Condicion AS condicion, w.Fecha AS ultPesaje,
         w.Peso AS "Pesaje último Kgs", cria.Nombre AS "Cría"
  FROM sb_HembrasPoblacion h
  LEFT JOIN Animales m ON m.IDAnimal = h.IDMadre
  LEFT JOIN Animales p ON p.IDAnimal = h.IDPadre
  LEFT JOIN Animales toro ON toro.IDAnimal = h.IDToro
  LEFT JOIN Palpaciones pa ON pa.rowid = h.UltimaPalpacion
  LEFT JOIN ListaHallazgos lh ON lh.IDHallazgo = pa.IDHallazgoOvarico
  LEFT JOIN ControlLechero c ON c.rowid = (SELECT x.rowid FROM ControlLechero x WHERE x.IDAnimal = h.IDAnimal
                                           AND x.Fecha > h.FechaParto AND x.Fecha < h.P1
                                           ORDER BY x.Fecha DESC, x.rowid DESC LIMIT 1)
  LEFT JOIN CondicionCorporal cc ON cc.rowid = h.UltimaCondicion
  LEFT JOIN Pesajes w ON w.rowid = h.UltimoPesaje
  LEFT JOIN Partos u ON u.rowid = h.UltimoParto
  LEFT JOIN Animales cria ON cria.IDAnimal = u.IDCria
  UNION ALL
  SELECT k.IDAnimal, k.Nombre, m.Nombre, p.Nombre, 'Calculado', 0, k.Edad, NULL, NULL, NULL, NULL, NULL, NULL,
         NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, cc.Fecha, cc.Condicion, w.Fecha, w.Peso, NULL
  FROM (SELECT a.IDAnimal, a.Nombre, a.IDMadre, a.IDPadre,
               ROUND((julianday(f.P) - julianday(substr(a.Nacimiento, 1, 10))) / 30.416, 2) AS Edad,
               (SELECT x.rowid FROM Pesajes x WHERE x.IDAnimal = a.IDAnimal AND x.Fecha < f.P1
                ORDER BY x.Fecha DESC, x.rowid DESC LIMIT 1) AS UltimoPesaje,
               (SELECT x.rowid FROM CondicionCorporal x WHERE x.IDAnimal = a.IDAnimal AND x.Fecha < f.P1
                ORDER BY x.Fecha DESC, x.rowid DESC LIMIT 1) AS UltimaCondicion
        FROM Animales a LEFT JOIN sb_FechasPoblacion f ON 1
        WHERE a.Presente <> 0 AND a.Sexo = 0) k
  LEFT JOIN Animales m ON m.IDAnimal = k.IDMadre
  LEFT JOIN Animales p ON p.IDAnimal = k.IDPadre
  LEFT JOIN CondicionCorporal cc ON cc.rowid = k.UltimaCondicion
  LEFT JOIN Pesajes w ON w.rowid = k.UltimoPesaje
)
ORDER BY Nombre, Animal;
