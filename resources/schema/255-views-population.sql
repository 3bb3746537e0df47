-- Views of the population listings: the inventory, the sample-taking sheet,
-- the current adult females, growing females and males, the entries and
-- exits, the open females, the paddock transfers, the present and
-- non-present animals and the milk market; then the history page's views.
--
-- Each gives Animal (the animal's number) first, then exactly the columns
-- its page shows, in order. Figures are worked out at the dates of
-- FechasListados (the projection date for the current state, the period for
-- entries, exits and moves). Every figure is a correlated subquery on an
-- (IDAnimal, Fecha) index, driven from the animals the view lists: no view
-- joins a grouped view or aggregates a whole event table. Raza and
-- Categoria hold "Calculado", which the listing engine fills; Sexo, Edad
-- (months), Madre, Padre and Presente hold stored values it converts.
-- Date columns carry names the engine reads as dates. Of one moment's
-- weighings the last is the heavier, as a read newest first through the
-- (animal, date, weight) index returns them.

-- The listing dates, one row; P1 and F1 are the days after projection and
-- end, so "before P1" takes every event of the projection day, at any hour.
CREATE VIEW sb_FechasPoblacion AS
SELECT date(Proyeccion) AS P, date(Proyeccion, '+1 day') AS P1, date(Inicial) AS I, date(Final) AS F,
       date(Final, '+1 day') AS F1
FROM FechasListados LIMIT 1;

-- Present animals with their last weighing, birth type and parents' names.
CREATE VIEW vw_ListInventario AS
SELECT k.IDAnimal AS Animal, k.Nombre AS Nombre, m.Nombre AS Madre, p.Nombre AS Padre, 'Calculado' AS Raza,
       t.descripcion AS TipoParto, k.Edad AS Edad, k.Sexo AS Sexo, k.Color AS Color, w.Fecha AS UltPesaje,
       w.Peso AS Kg, 'Calculado' AS Categoria
FROM (SELECT a.IDAnimal, a.Nombre, a.IDMadre, a.IDPadre, a.IDTipoParto, a.Sexo, a.Color,
             ROUND((julianday(f.P) - julianday(substr(a.Nacimiento, 1, 10))) / 30.416, 2) AS Edad,
             (SELECT x.rowid FROM Pesajes x WHERE x.IDAnimal = a.IDAnimal AND x.Fecha < f.P1
              ORDER BY x.Fecha DESC, x.Peso DESC, x.rowid DESC LIMIT 1) AS UltimoPesaje
      FROM Animales a LEFT JOIN sb_FechasPoblacion f ON 1
      WHERE a.Presente <> 0) k
LEFT JOIN Animales m ON m.IDAnimal = k.IDMadre
LEFT JOIN Animales p ON p.IDAnimal = k.IDPadre
LEFT JOIN ListaTipoParto t ON t.IDTipoParto = k.IDTipoParto
LEFT JOIN Pesajes w ON w.rowid = k.UltimoPesaje
ORDER BY k.Nombre, k.IDAnimal;

-- The present animals alone: the work table the criteria wizard judges a
-- saved filter's criteria on while it edits them.
CREATE VIEW vw_ListInventarioDummy AS
SELECT a.IDAnimal AS Animal, a.Nombre AS Nombre FROM Animales a WHERE a.Presente <> 0 ORDER BY a.Nombre, a.IDAnimal;

-- The same rows by the paddock each animal stands in (its open stay), the
-- animals without one last.
CREATE VIEW vw_ListInventarioVisible AS
SELECT v.* FROM vw_ListInventario v
LEFT JOIN Potreros q ON q.IDPotrero = (SELECT s.IDPotrero FROM Pastoreo s WHERE s.IDAnimal = v.Animal
                                       AND s.FechaSalida IS NULL ORDER BY s.FechaEntrada DESC, s.rowid DESC LIMIT 1)
ORDER BY q.IDPotrero IS NULL, q.Nombre, v.Nombre, v.Animal;

-- The sample-taking sheet: present animals by name.
CREATE VIEW vw_ListTomaMuestras AS
SELECT a.IDAnimal AS Animal, a.Nombre AS Identificacion, m.Nombre AS Madre, p.Nombre AS Padre,
       'Calculado' AS Raza, ROUND((julianday(f.P) - julianday(substr(a.Nacimiento, 1, 10))) / 30.416, 2) AS Edad,
       a.Sexo AS Sexo, 'Calculado' AS Categoria
FROM Animales a
LEFT JOIN sb_FechasPoblacion f ON 1
LEFT JOIN Animales m ON m.IDAnimal = a.IDMadre
LEFT JOIN Animales p ON p.IDAnimal = a.IDPadre
WHERE a.Presente <> 0
ORDER BY a.Nombre, a.IDAnimal;

-- Present females at the projection date with their latest events on or
-- before it; the common source of the adult and open female listings.
-- Open days: from the last calving (or, for a female that never calved,
-- from the day she became fit for service) to her last service after it,
-- else to the projection date.
CREATE VIEW sb_HembrasPoblacion AS
SELECT k.*,
       CASE WHEN k.UltimoParto IS NOT NULL THEN
              CAST(julianday(IFNULL(substr(s.Fecha, 1, 10), k.P)) - julianday(substr(u.Fecha, 1, 10)) AS INTEGER)
            WHEN k.FechaApta IS NOT NULL AND k.FechaApta <= k.P THEN
              CAST(julianday(IFNULL(substr(s.Fecha, 1, 10), k.P)) - julianday(k.FechaApta) AS INTEGER)
            ELSE 0 END AS DiasAbiertos,
       u.IDParto AS NumParto, u.Fecha AS FechaParto, s.Fecha AS FechaServicio, s.IDToro AS IDToro,
       (SELECT COUNT(*) FROM CaloresServicios n WHERE n.IDAnimal = k.IDAnimal AND n.EsServicio <> 0
          AND n.Fecha < k.P1 AND n.Fecha > IFNULL(u.Fecha, '')) AS NumServicios,
       (SELECT x.rowid FROM Palpaciones x WHERE x.IDAnimal = k.IDAnimal AND x.Fecha < k.P1
          AND x.Fecha > IFNULL(u.Fecha, '') ORDER BY x.Fecha DESC, x.rowid DESC LIMIT 1) AS UltimaPalpacion
FROM (SELECT a.IDAnimal, a.Nombre, a.IDMadre, a.IDPadre, a.IDTipoParto, f.P, f.P1,
             ROUND((julianday(f.P) - julianday(substr(a.Nacimiento, 1, 10))) / 30.416, 2) AS Edad,
             -- Fit for service at the farm's age for it, else when she leaves the growing categories.
             IFNULL((SELECT fa.FechaApta FROM sb_FechaApta fa WHERE fa.IDAnimal = a.IDAnimal),
                    (SELECT strftime('%Y-%m-%d', substr(a.Nacimiento, 1, 10), '+' || CAST(c.Maxima AS INTEGER) || ' months')
                     FROM Categorias c WHERE c.Etiqueta = 'Hembra Crecimiento II')) AS FechaApta,
             (SELECT x.rowid FROM Partos x WHERE x.IDAnimal = a.IDAnimal AND x.IDParto > 0 AND x.Fecha < f.P1
              ORDER BY x.Fecha DESC, x.IDParto DESC LIMIT 1) AS UltimoParto,
             (SELECT x.rowid FROM Pesajes x WHERE x.IDAnimal = a.IDAnimal AND x.Fecha < f.P1
              ORDER BY x.Fecha DESC, x.Peso DESC, x.rowid DESC LIMIT 1) AS UltimoPesaje,
             (SELECT x.rowid FROM CondicionCorporal x WHERE x.IDAnimal = a.IDAnimal AND x.Fecha < f.P1
              ORDER BY x.Fecha DESC, x.rowid DESC LIMIT 1) AS UltimaCondicion
      FROM Animales a LEFT JOIN sb_FechasPoblacion f ON 1
      WHERE a.Presente <> 0 AND a.Sexo <> 0) k
LEFT JOIN Partos u ON u.rowid = k.UltimoParto
LEFT JOIN CaloresServicios s ON s.rowid = (SELECT x.rowid FROM CaloresServicios x WHERE x.IDAnimal = k.IDAnimal
                                           AND x.EsServicio <> 0 AND x.Fecha < k.P1 AND x.Fecha > IFNULL(u.Fecha, '')
                                           ORDER BY x.Fecha DESC, x.rowid DESC LIMIT 1);

-- Adult females: those that have calved by the projection date.
CREATE VIEW vw_ListVigenteVacas AS
SELECT h.IDAnimal AS Animal, h.Nombre AS Nombre, m.Nombre AS Madre, p.Nombre AS Padre, 'Calculado' AS Raza,
       t.descripcion AS TipoParto, h.Edad AS Edad, h.NumParto AS NumParto, h.FechaParto AS fUltParto,
       (SELECT ROUND(AVG((IFNULL(x.IDCria, 0) > 0) + (IFNULL(x.IDCria2, 0) > 0) + (IFNULL(x.IDCria3, 0) > 0)
                         + (IFNULL(x.IDCria4, 0) > 0) + (IFNULL(x.IDCria5, 0) > 0)), 2)
        FROM Partos x WHERE x.IDAnimal = h.IDAnimal AND x.IDParto > 0 AND x.Fecha < h.P1) AS Prolificidad,
       h.DiasAbiertos AS DiasAbiertos, h.NumServicios AS NumServicio, h.FechaServicio AS fUltServicio,
       toro.Nombre AS MachoServicio,
       CASE WHEN pa.DiasGestacion > 0 THEN pa.FechaPartoEsperado END AS PartoEsperado,
       c.Fecha AS UltControl, c.Litros AS Litros,
       CAST(julianday(substr(c.Fecha, 1, 10)) - julianday(substr(h.FechaParto, 1, 10)) AS INTEGER) AS DiasLactancia,
       (SELECT ROUND(AVG(y.Litros) * (julianday(substr(c.Fecha, 1, 10)) - julianday(substr(h.FechaParto, 1, 10)) + 1), 1)
        FROM ControlLechero y WHERE y.IDAnimal = h.IDAnimal AND y.Fecha > h.FechaParto AND y.Fecha < h.P1) AS LitrosAcumulados,
       CASE WHEN EXISTS (SELECT 1 FROM Secado y WHERE y.IDAnimal = h.IDAnimal AND y.Fecha >= h.FechaParto
                         AND y.Fecha < h.P1) THEN 'S' ELSE 'L' END AS LactanteSeca,
       cc.Fecha AS UltCondicion, cc.Condicion AS Condicion
FROM sb_HembrasPoblacion h
LEFT JOIN Animales m ON m.IDAnimal = h.IDMadre
LEFT JOIN Animales p ON p.IDAnimal = h.IDPadre
LEFT JOIN Animales toro ON toro.IDAnimal = h.IDToro
LEFT JOIN ListaTipoParto t ON t.IDTipoParto = h.IDTipoParto
LEFT JOIN Palpaciones pa ON pa.rowid = h.UltimaPalpacion
-- The last recording since the calving; of one moment the higher litres,
-- as a read newest first through the (animal, date, litres) index gives it.
LEFT JOIN ControlLechero c ON c.rowid = (SELECT x.rowid FROM ControlLechero x WHERE x.IDAnimal = h.IDAnimal
                                         AND x.Fecha > h.FechaParto AND x.Fecha < h.P1
                                         ORDER BY x.Fecha DESC, x.Litros DESC, x.rowid DESC LIMIT 1)
LEFT JOIN CondicionCorporal cc ON cc.rowid = h.UltimaCondicion
WHERE h.UltimoParto IS NOT NULL
ORDER BY h.Nombre, h.IDAnimal;

-- Growing females: present females that have not calved by the projection date.
CREATE VIEW vw_ListVigenteNovillas AS
SELECT h.IDAnimal AS Animal, h.Nombre AS Nombre, 'Calculado' AS Categoria, m.Nombre AS Madre, p.Nombre AS Padre,
       'Calculado' AS Raza, t.descripcion AS TipoParto, h.Edad AS Edad, h.DiasAbiertos AS DiasAbiertos,
       h.NumServicios AS NumServicio, h.FechaServicio AS fUltServicio, toro.Nombre AS MachoServicio,
       CASE WHEN pa.DiasGestacion > 0 THEN pa.FechaPartoEsperado END AS PartoEsperado,
       w.Fecha AS UltPesaje, w.Peso AS Kg,
       ROUND((w.Peso - w0.Peso) / NULLIF(julianday(substr(w.Fecha, 1, 10)) - julianday(substr(w0.Fecha, 1, 10)), 0), 3)
         AS GananciaDiaria,
       ROUND(w.Peso - w0.Peso, 1) AS GananciaAcumulada
FROM sb_HembrasPoblacion h
LEFT JOIN Animales m ON m.IDAnimal = h.IDMadre
LEFT JOIN Animales p ON p.IDAnimal = h.IDPadre
LEFT JOIN Animales toro ON toro.IDAnimal = h.IDToro
LEFT JOIN ListaTipoParto t ON t.IDTipoParto = h.IDTipoParto
LEFT JOIN Palpaciones pa ON pa.rowid = h.UltimaPalpacion
LEFT JOIN Pesajes w ON w.rowid = h.UltimoPesaje
LEFT JOIN Pesajes w0 ON w0.rowid = (SELECT x.rowid FROM Pesajes x WHERE x.IDAnimal = h.IDAnimal AND x.Fecha IS NOT NULL
                                    ORDER BY x.Fecha, x.rowid LIMIT 1)
WHERE h.UltimoParto IS NULL
ORDER BY h.Nombre, h.IDAnimal;

-- Present males.
CREATE VIEW vw_ListVigenteMachos AS
SELECT k.IDAnimal AS Animal, k.Nombre AS Nombre, 'Calculado' AS Categoria, m.Nombre AS Madre, p.Nombre AS Padre,
       'Calculado' AS Raza, t.descripcion AS TipoParto, k.Edad AS Edad, w.Fecha AS UltPesaje, w.Peso AS Kg,
       ROUND((w.Peso - w0.Peso) / NULLIF(julianday(substr(w.Fecha, 1, 10)) - julianday(substr(w0.Fecha, 1, 10)), 0), 3)
         AS GananciaDiaria,
       ROUND(w.Peso - w0.Peso, 1) AS GananciaAcumulada
FROM (SELECT a.IDAnimal, a.Nombre, a.IDMadre, a.IDPadre, a.IDTipoParto,
             ROUND((julianday(f.P) - julianday(substr(a.Nacimiento, 1, 10))) / 30.416, 2) AS Edad,
             (SELECT x.rowid FROM Pesajes x WHERE x.IDAnimal = a.IDAnimal AND x.Fecha < f.P1
              ORDER BY x.Fecha DESC, x.Peso DESC, x.rowid DESC LIMIT 1) AS UltimoPesaje
      FROM Animales a LEFT JOIN sb_FechasPoblacion f ON 1
      WHERE a.Presente <> 0 AND a.Sexo = 0) k
LEFT JOIN Animales m ON m.IDAnimal = k.IDMadre
LEFT JOIN Animales p ON p.IDAnimal = k.IDPadre
LEFT JOIN ListaTipoParto t ON t.IDTipoParto = k.IDTipoParto
LEFT JOIN Pesajes w ON w.rowid = k.UltimoPesaje
LEFT JOIN Pesajes w0 ON w0.rowid = (SELECT x.rowid FROM Pesajes x WHERE x.IDAnimal = k.IDAnimal AND x.Fecha IS NOT NULL
                                    ORDER BY x.Fecha, x.rowid LIMIT 1)
ORDER BY k.Nombre, k.IDAnimal;

-- Entries of the period: age and weight at the entry, value and reason.
CREATE VIEW vw_ListEntradas AS
SELECT e.IDAnimal AS Animal, a.Nombre AS Nombre, e.Fecha AS FechaEntrada, m.Nombre AS Madre, p.Nombre AS Padre,
       ROUND((julianday(substr(e.Fecha, 1, 10)) - julianday(substr(a.Nacimiento, 1, 10))) / 30.416, 2) AS EdadEntrada,
       a.Sexo AS Sexo, 'Calculado' AS Raza, 'Calculado' AS Categoria,
       (SELECT x.Peso FROM Pesajes x WHERE x.IDAnimal = e.IDAnimal AND x.Fecha < date(e.Fecha, '+1 day')
        ORDER BY x.Fecha DESC, x.Peso DESC, x.rowid DESC LIMIT 1) AS Peso,
       a.ValorIngreso AS Valor, r.NombreMotivo AS Motivo, e.Origen AS Origen
FROM EntradaAnimales e
JOIN sb_FechasPoblacion f ON e.Fecha >= f.I AND e.Fecha < f.F1
JOIN Animales a ON a.IDAnimal = e.IDAnimal
LEFT JOIN Animales m ON m.IDAnimal = a.IDMadre
LEFT JOIN Animales p ON p.IDAnimal = a.IDPadre
LEFT JOIN ListaMotivosEntrada r ON r.IDMotivoEntrada = e.IDMotivoEntrada
ORDER BY e.Fecha, a.Nombre;

-- Exits of the period: age, last weighing and gains at the exit.
CREATE VIEW vw_ListSalidas AS
SELECT k.IDAnimal AS Animal, a.Nombre AS Nombre, k.Fecha AS FechaSalida, m.Nombre AS Madre, p.Nombre AS Padre,
       ROUND((julianday(substr(k.Fecha, 1, 10)) - julianday(substr(a.Nacimiento, 1, 10))) / 30.416, 2) AS EdadSalida,
       a.Sexo AS Sexo, 'Calculado' AS Raza, 'Calculado' AS Categoria, w.Fecha AS UltPesaje, w.Peso AS UltimoPeso,
       ROUND((w.Peso - w0.Peso) / NULLIF(julianday(substr(w.Fecha, 1, 10)) - julianday(substr(w0.Fecha, 1, 10)), 0), 3)
         AS GananciaDiaria,
       ROUND(w.Peso - w0.Peso, 1) AS GananciaAcumulada, k.Valor AS Valor, r.NombreMotivo AS Motivo,
       k.Destino AS Destino
FROM (SELECT s.IDAnimal, s.Fecha, s.Valor, s.Destino, s.IDMotivoSalida,
             (SELECT x.rowid FROM Pesajes x WHERE x.IDAnimal = s.IDAnimal AND x.Fecha < date(s.Fecha, '+1 day')
              ORDER BY x.Fecha DESC, x.Peso DESC, x.rowid DESC LIMIT 1) AS UltimoPesaje
      FROM SalidaAnimales s JOIN sb_FechasPoblacion f ON s.Fecha >= f.I AND s.Fecha < f.F1) k
JOIN Animales a ON a.IDAnimal = k.IDAnimal
LEFT JOIN Animales m ON m.IDAnimal = a.IDMadre
LEFT JOIN Animales p ON p.IDAnimal = a.IDPadre
LEFT JOIN ListaMotivosSalida r ON r.IDMotivoSalida = k.IDMotivoSalida
LEFT JOIN Pesajes w ON w.rowid = k.UltimoPesaje
LEFT JOIN Pesajes w0 ON w0.rowid = (SELECT x.rowid FROM Pesajes x WHERE x.IDAnimal = k.IDAnimal AND x.Fecha IS NOT NULL
                                    ORDER BY x.Fecha, x.rowid LIMIT 1)
ORDER BY k.Fecha, a.Nombre;

-- Open growing females: fit for service by the projection date, never
-- calved, and not found pregnant after their last service.
CREATE VIEW vw_ListNovillasVacias AS
SELECT h.IDAnimal AS Animal, h.Nombre AS Nombre, h.Edad AS Edad, m.Nombre AS Madre, p.Nombre AS Padre,
       'Calculado' AS Raza, h.DiasAbiertos AS DiasAbiertos, w.Fecha AS UltPesaje, w.Peso AS Kg,
       ROUND((w.Peso - w0.Peso) / NULLIF(julianday(substr(w.Fecha, 1, 10)) - julianday(substr(w0.Fecha, 1, 10)), 0), 3)
         AS GananciaDiaria,
       ROUND(w.Peso - w0.Peso, 1) AS GananciaAcumulada, cc.Fecha AS UltCondicion, cc.Condicion AS Condicion,
       h.NumServicios AS NumServicio, h.FechaServicio AS fUltServicio, toro.Nombre AS MachoServicio,
       pa.Fecha AS FechaUltPalpacion
FROM sb_HembrasPoblacion h
LEFT JOIN Animales m ON m.IDAnimal = h.IDMadre
LEFT JOIN Animales p ON p.IDAnimal = h.IDPadre
LEFT JOIN Animales toro ON toro.IDAnimal = h.IDToro
LEFT JOIN Palpaciones pa ON pa.rowid = h.UltimaPalpacion
LEFT JOIN Pesajes w ON w.rowid = h.UltimoPesaje
LEFT JOIN Pesajes w0 ON w0.rowid = (SELECT x.rowid FROM Pesajes x WHERE x.IDAnimal = h.IDAnimal AND x.Fecha IS NOT NULL
                                    ORDER BY x.Fecha, x.rowid LIMIT 1)
LEFT JOIN CondicionCorporal cc ON cc.rowid = h.UltimaCondicion
WHERE h.UltimoParto IS NULL AND h.FechaApta IS NOT NULL AND h.FechaApta <= h.P
  AND NOT (IFNULL(pa.DiasGestacion, 0) > 0 AND pa.Fecha >= IFNULL(h.FechaServicio, ''))
ORDER BY h.Nombre, h.IDAnimal;

-- Open adult females: calved, and not found pregnant after their last service.
CREATE VIEW vw_ListVacasVacias AS
SELECT h.IDAnimal AS Animal, h.Nombre AS Nombre, h.Edad AS Edad, m.Nombre AS Madre, p.Nombre AS Padre,
       'Calculado' AS Raza, w.Fecha AS UltPesaje, w.Peso AS Kg, cc.Fecha AS UltCondicion, cc.Condicion AS Condicion,
       h.NumParto AS NumParto, h.FechaParto AS fUltParto, h.DiasAbiertos AS DiasAbiertos,
       h.NumServicios AS NumServicio, h.FechaServicio AS fUltServicio, toro.Nombre AS MachoServicio,
       pa.Fecha AS FechaUltPalpacion
FROM sb_HembrasPoblacion h
LEFT JOIN Animales m ON m.IDAnimal = h.IDMadre
LEFT JOIN Animales p ON p.IDAnimal = h.IDPadre
LEFT JOIN Animales toro ON toro.IDAnimal = h.IDToro
LEFT JOIN Palpaciones pa ON pa.rowid = h.UltimaPalpacion
LEFT JOIN Pesajes w ON w.rowid = h.UltimoPesaje
LEFT JOIN CondicionCorporal cc ON cc.rowid = h.UltimaCondicion
WHERE h.UltimoParto IS NOT NULL
  AND NOT (IFNULL(pa.DiasGestacion, 0) > 0 AND pa.Fecha >= IFNULL(h.FechaServicio, ''))
ORDER BY h.Nombre, h.IDAnimal;

-- Moves between paddocks in the period: a stay that began in the period
-- after another stay of the animal (incoming), or one that ended in the
-- period with a later stay (outgoing).
CREATE VIEW vw_ListTransfEntradas AS
SELECT s.IDAnimal AS Animal, a.Nombre AS Nombre, m.Nombre AS Madre, p.Nombre AS Padre, 'Calculado' AS Raza,
       a.Nacimiento AS Nacimiento,
       ROUND((julianday(f.P) - julianday(substr(a.Nacimiento, 1, 10))) / 30.416, 2) AS Edad, 'Calculado' AS Categoria,
       ROUND((julianday(substr(s.FechaEntrada, 1, 10)) - julianday(substr(a.Nacimiento, 1, 10))) / 30.416, 2)
         AS EdadEntrada,
       po.Nombre AS CorralOrigen, pd.Nombre AS CorralDestino, s.FechaEntrada AS FechaTraslado,
       IFNULL(s.FechaSalida, f.F) AS FechaSalida,
       CAST(julianday(substr(IFNULL(s.FechaSalida, f.F), 1, 10)) - julianday(substr(s.FechaEntrada, 1, 10)) AS INTEGER)
         AS DiasPresente
FROM Pastoreo s
JOIN sb_FechasPoblacion f ON s.FechaEntrada >= f.I AND s.FechaEntrada < f.F1
JOIN Animales a ON a.IDAnimal = s.IDAnimal
JOIN Pastoreo o ON o.rowid = (SELECT x.rowid FROM Pastoreo x WHERE x.IDAnimal = s.IDAnimal
                              AND x.FechaEntrada < s.FechaEntrada ORDER BY x.FechaEntrada DESC, x.rowid DESC LIMIT 1)
LEFT JOIN Potreros po ON po.IDPotrero = o.IDPotrero
LEFT JOIN Potreros pd ON pd.IDPotrero = s.IDPotrero
LEFT JOIN Animales m ON m.IDAnimal = a.IDMadre
LEFT JOIN Animales p ON p.IDAnimal = a.IDPadre
ORDER BY s.FechaEntrada, a.Nombre;

CREATE VIEW vw_ListTransfSalidas AS
SELECT s.IDAnimal AS Animal, a.Nombre AS Nombre, m.Nombre AS Madre, p.Nombre AS Padre, 'Calculado' AS Raza,
       a.Nacimiento AS Nacimiento,
       ROUND((julianday(f.P) - julianday(substr(a.Nacimiento, 1, 10))) / 30.416, 2) AS Edad, 'Calculado' AS Categoria,
       ROUND((julianday(substr(s.FechaSalida, 1, 10)) - julianday(substr(a.Nacimiento, 1, 10))) / 30.416, 2)
         AS EdadSalida,
       po.Nombre AS CorralOrigen, pd.Nombre AS CorralDestino, s.FechaEntrada AS PresenteDesde,
       s.FechaSalida AS FechaTraslado,
       CAST(julianday(substr(s.FechaSalida, 1, 10)) - julianday(substr(s.FechaEntrada, 1, 10)) AS INTEGER)
         AS DiasPresente
FROM Pastoreo s
JOIN sb_FechasPoblacion f ON s.FechaSalida >= f.I AND s.FechaSalida < f.F1
JOIN Animales a ON a.IDAnimal = s.IDAnimal
JOIN Pastoreo d ON d.rowid = (SELECT x.rowid FROM Pastoreo x WHERE x.IDAnimal = s.IDAnimal
                              AND x.FechaEntrada >= s.FechaSalida AND x.rowid <> s.rowid
                              ORDER BY x.FechaEntrada, x.rowid LIMIT 1)
LEFT JOIN Potreros po ON po.IDPotrero = s.IDPotrero
LEFT JOIN Potreros pd ON pd.IDPotrero = d.IDPotrero
LEFT JOIN Animales m ON m.IDAnimal = a.IDMadre
LEFT JOIN Animales p ON p.IDAnimal = a.IDPadre
ORDER BY s.FechaSalida, a.Nombre;

-- Every animal of the file, present first, with its paddock and last weighing.
CREATE VIEW vw_InventarioPyNP AS
SELECT k.IDAnimal AS Animal, k.Nombre AS Nombre, k.Presente AS Presente, q.Nombre AS Corral, m.Nombre AS Madre,
       p.Nombre AS Padre, 'Calculado' AS Raza, k.Edad AS Edad, k.Sexo AS Sexo, k.Color AS Color,
       w.Fecha AS UltPesaje, w.Peso AS Kg, 'Calculado' AS Categoria
FROM (SELECT a.IDAnimal, a.Nombre, a.Presente, a.IDMadre, a.IDPadre, a.Sexo, a.Color,
             ROUND((julianday(IFNULL(substr(a.FechaDeSalida, 1, 10), f.P)) - julianday(substr(a.Nacimiento, 1, 10)))
                   / 30.416, 2) AS Edad,
             (SELECT x.rowid FROM Pesajes x WHERE x.IDAnimal = a.IDAnimal AND x.Fecha < f.P1
              ORDER BY x.Fecha DESC, x.rowid DESC LIMIT 1) AS UltimoPesaje,
             (SELECT s.IDPotrero FROM Pastoreo s WHERE s.IDAnimal = a.IDAnimal
              ORDER BY s.FechaSalida IS NULL DESC, s.FechaEntrada DESC, s.rowid LIMIT 1) AS IDPotrero
      FROM Animales a LEFT JOIN sb_FechasPoblacion f ON 1) k
LEFT JOIN Potreros q ON q.IDPotrero = k.IDPotrero
LEFT JOIN Animales m ON m.IDAnimal = k.IDMadre
LEFT JOIN Animales p ON p.IDAnimal = k.IDPadre
LEFT JOIN Pesajes w ON w.rowid = k.UltimoPesaje
ORDER BY k.Presente = 0, k.Nombre, k.IDAnimal;

-- Milk sales of the listed buyers, by buyer and newest invoice, in the
-- milk-market filter's 31 columns; the filter keeps its choice of them.
CREATE VIEW vw_MercadoLeche AS
SELECT m.IDMercado AS IDMercado, c.Descripcion AS Cliente, m.Fecha AS Fecha, m.Numero AS "Fact Nº",
       m.FechaInicio AS "Inicio Prdo", m.FechaFinal AS "Final Prdo", m.PrecioBase AS "Prec Base",
       m.LitrosLeche AS "Lts Leche", m.BonifVolumen AS "Bon Vol", m.PtgeProteina AS "% Prot",
       m.BonifProteina AS "Bon Prot", m.PtgeGrasa AS "% Grasa", m.BonifGrasa AS "Bon Grasa",
       m.SolidosTotale AS "Slds Ttls", m.BonifSolidos AS "Bon Slds", m.UFC AS UFC, m.BonifUFC AS "Bon UFC",
       m.CCSS AS CCSS, m.BonifCCSS AS "Bon CCSS", m.Reductasa AS Reduc, m.BonifReductasa AS "Bon Reduc",
       m.Temperatura AS Temp, m.BonifTemperatura AS "Bon Temp",
       CASE m.FrecRecoleccion WHEN 1 THEN '1 día' WHEN 2 THEN '2 días' WHEN 3 THEN '3 días' ELSE '0' END AS "Frec Recol",
       m.BonifFrecRecol AS "Bon Recol", b.Descripcion AS "Otras Bon", m.BonifOtros AS "Bon Otros",
       m.PrecioTotal AS "Prec Total", m.PromedioTotal AS "Prom Total", m.LitrosCuota AS "Lts Cuota",
       m.PrecioCuota AS "Prec Cuota"
FROM Mercado m
INNER JOIN ListaCompradores c ON c.IDComprador = m.IDComprador
LEFT JOIN ListaMotivosBonificacionLeche b ON b.IDMotivoBonificacion = m.Otros
ORDER BY c.Descripcion, m.Fecha DESC;

-- The history page's views, read for one animal at a time. Services and
-- checks show their columns from the third on under their own names.

-- Services (heats left out): the sire, his breed (the page shows his
-- composition where RazaReproductor stands) and the notes.
CREATE VIEW sb_Servicios AS
SELECT s.IDAnimal AS IDAnimal, s.Fecha AS FechaServicio, s.IDToro AS IDToro, t.Nombre AS Reproductor,
       s.IDToro AS RazaReproductor, s.Observaciones AS Observaciones
FROM CaloresServicios s
LEFT JOIN Animales t ON t.IDAnimal = s.IDToro
WHERE s.EsServicio <> 0;

-- Pregnancy checks: days of gestation found and the calving they foretell.
CREATE VIEW sb_Palpaciones AS
SELECT p.IDAnimal AS IDAnimal, p.Fecha AS FechaPalpacion, p.DiasGestacion AS "Días gestación",
       p.FechaPartoEsperado AS "Parto esperado", p.Tratamiento AS Tratamiento
FROM Palpaciones p;

-- Births given, with up to five offspring: names, sexes and birth weights.
CREATE VIEW sb_PartosHistoria AS
SELECT p.IDAnimal AS IDAnimal, p.IDParto AS IDParto, p.Fecha AS FechaParto,
       p.IDCria AS IDCria, p.IDCria2 AS IDCria2, p.IDCria3 AS IDCria3, p.IDCria4 AS IDCria4, p.IDCria5 AS IDCria5,
       c1.Nombre AS NombreCria, c2.Nombre AS NombreCria2, c3.Nombre AS NombreCria3, c4.Nombre AS NombreCria4,
       c5.Nombre AS NombreCria5,
       p.Sexo AS SexoCria, p.SexoCria2 AS SexoCria2, p.SexoCria3 AS SexoCria3, p.SexoCria4 AS SexoCria4,
       p.SexoCria5 AS SexoCria5,
       p.Peso AS PrimPesoCria, p.PesoCria2 AS PrimPesoCria2, p.PesoCria3 AS PrimPesoCria3, p.PesoCria4 AS PrimPesoCria4,
       p.PesoCria5 AS PrimPesoCria5
FROM Partos p
LEFT JOIN Animales c1 ON c1.IDAnimal = p.IDCria AND p.IDCria <> 0
LEFT JOIN Animales c2 ON c2.IDAnimal = p.IDCria2 AND p.IDCria2 <> 0
LEFT JOIN Animales c3 ON c3.IDAnimal = p.IDCria3 AND p.IDCria3 <> 0
LEFT JOIN Animales c4 ON c4.IDAnimal = p.IDCria4 AND p.IDCria4 <> 0
LEFT JOIN Animales c5 ON c5.IDAnimal = p.IDCria5 AND p.IDCria5 <> 0
WHERE p.IDParto > 0;

-- The same births, one row each.
CREATE VIEW sb_Partos AS
SELECT p.IDAnimal AS IDAnimal, p.IDParto AS IDParto, p.Fecha AS FechaParto
FROM Partos p
WHERE p.IDParto > 0;

-- Weighings with the daily gain since the weighing before (grams) and the
-- gain since the first one (kilograms).
CREATE VIEW vw_ListPesajes_a AS
SELECT w.IDAnimal AS IDAnimal, a.Nombre AS Nombre, w.Fecha AS FechaPesaje, w.Peso AS Peso,
       ROUND((w.Peso - v.Peso) * 1000.0
             / NULLIF(julianday(substr(w.Fecha, 1, 10)) - julianday(substr(v.Fecha, 1, 10)), 0), 0) AS GananciaDiaria,
       ROUND(w.Peso - (SELECT x.Peso FROM Pesajes x WHERE x.IDAnimal = w.IDAnimal AND x.Fecha IS NOT NULL
                       ORDER BY x.Fecha, x.rowid LIMIT 1), 1) AS GananciaAcumulada
FROM Pesajes w
JOIN Animales a ON a.IDAnimal = w.IDAnimal
LEFT JOIN Pesajes v ON v.rowid = (SELECT x.rowid FROM Pesajes x WHERE x.IDAnimal = w.IDAnimal
                                  AND (x.Fecha < w.Fecha OR (x.Fecha = w.Fecha AND x.rowid < w.rowid))
                                  ORDER BY x.Fecha DESC, x.rowid DESC LIMIT 1)
WHERE w.Fecha IS NOT NULL;

-- Body-condition scores.
CREATE VIEW vw_ListPesajes_b AS
SELECT c.IDAnimal AS IDAnimal, a.Nombre AS Nombre, c.Fecha AS Fecha, c.Condicion AS Condicion
FROM CondicionCorporal c
JOIN Animales a ON a.IDAnimal = c.IDAnimal
WHERE c.Fecha IS NOT NULL;

-- Curative treatments: date, diagnosis, treatment and cost.
CREATE VIEW vw_ListCurativa AS
SELECT c.IDAnimal AS Animal, a.Nombre AS Nombre, c.Fecha AS fCurativa, d.Descripcion AS Diagnostico,
       c.Tratamiento AS Tratamiento, c.Valor AS Valor
FROM Curativa c
JOIN Animales a ON a.IDAnimal = c.IDAnimal
LEFT JOIN ListaDiagnosticos d ON d.IDDiagnostico = c.IDDiagnostico;

-- Preventive treatments applied: date, treatment and cost.
CREATE VIEW vw_ListPreventEjecutado AS
SELECT p.IDAnimal AS Animal, a.Nombre AS Nombre, p.Fecha AS fPrevent, l.DescripcionTratamiento AS Tratamiento,
       p.Valor AS Valor
FROM PreventivaAplicada p
JOIN Animales a ON a.IDAnimal = p.IDAnimal
LEFT JOIN ListaPreventiva l ON l.IDPreventiva = p.IDPreventiva;
