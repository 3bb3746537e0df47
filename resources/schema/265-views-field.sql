-- Views of the field, economic and biological-asset listings. Every view
-- reads the period of the running listing from FechasListados; the listing
-- pipeline copies a view's rows into Personalizado, column 0 being the row
-- key (the animal, the paddock or the movement).

-- Paddock production: one row per stay that overlaps the period, an open
-- stay ending at the period's end; a paddock's stays together, by entry.
-- EdadMeses: whole calendar months from birth to the entry.
CREATE VIEW vw_ListProduccionPotreros AS
SELECT p.Nombre AS Potrero,
       s.IDAnimal AS IDAnimal,
       date(s.FechaEntrada) AS FechaEntrada,
       IFNULL(date(s.FechaSalida), date(f.Final)) AS FechaSalida,
       CASE WHEN a.Nacimiento IS NULL THEN NULL ELSE
         (CAST(strftime('%Y', s.FechaEntrada) AS INTEGER) - CAST(strftime('%Y', a.Nacimiento) AS INTEGER)) * 12
         + CAST(strftime('%m', s.FechaEntrada) AS INTEGER) - CAST(strftime('%m', a.Nacimiento) AS INTEGER)
         - (CAST(strftime('%d', s.FechaEntrada) AS INTEGER) < CAST(strftime('%d', a.Nacimiento) AS INTEGER))
       END AS EdadMeses,
       IFNULL(p.Area, 0) AS Area
FROM Pastoreo s
CROSS JOIN (SELECT Inicial, Final FROM FechasListados LIMIT 1) f
INNER JOIN Potreros p ON p.IDPotrero = s.IDPotrero
LEFT JOIN Animales a ON a.IDAnimal = s.IDAnimal
WHERE s.FechaEntrada IS NOT NULL
  AND date(s.FechaEntrada) <= date(f.Final)
  AND (s.FechaSalida IS NULL OR date(s.FechaSalida) >= date(f.Inicial))
ORDER BY p.Nombre, date(s.FechaEntrada), s.IDAnimal;

-- One row per weighing with the animal's whole months at the weighing
-- (the age rule of the stays above) and its sex (-1 female); by age.
CREATE VIEW sb_ProduccionCarne AS
SELECT date(w.Fecha) AS Fecha,
       (CAST(strftime('%Y', w.Fecha) AS INTEGER) - CAST(strftime('%Y', a.Nacimiento) AS INTEGER)) * 12
       + CAST(strftime('%m', w.Fecha) AS INTEGER) - CAST(strftime('%m', a.Nacimiento) AS INTEGER)
       - (CAST(strftime('%d', w.Fecha) AS INTEGER) < CAST(strftime('%d', a.Nacimiento) AS INTEGER)) AS EdadMeses,
       w.Peso AS Peso,
       a.Sexo AS Sexo
FROM Pesajes w
INNER JOIN Animales a ON a.IDAnimal = w.IDAnimal
WHERE w.Fecha IS NOT NULL AND w.Peso IS NOT NULL AND a.Nacimiento IS NOT NULL
  AND date(w.Fecha) >= date(a.Nacimiento)
ORDER BY EdadMeses, date(w.Fecha);

-- Labours done on the paddocks in the period; idpotrero and idlabor (the
-- kind of labour) narrow the rows by the labour filter's choices.
CREATE VIEW vw_ListLaboresPotreros AS
SELECT l.IDPotrero AS idpotrero,
       p.Nombre AS Potrero,
       l.Fecha AS Fecha,
       ll.Descripcion AS Evento,
       l.Cantidad AS Cant,
       u.Unidad AS Unidad,
       l.Valor AS ValorLabor,
       l.Detalle AS idlabor
FROM Labores l
CROSS JOIN (SELECT Inicial, Final FROM FechasListados LIMIT 1) f
LEFT JOIN Potreros p ON p.IDPotrero = l.IDPotrero
LEFT JOIN ListaLabores ll ON ll.IDLabor = l.Detalle
LEFT JOIN ListaUnidad u ON u.IDUnidad = l.Unidades
WHERE date(l.Fecha) BETWEEN date(f.Inicial) AND date(f.Final)
ORDER BY p.Nombre, l.Fecha, l.IDLabor;

-- Pasture analyses by the drone's image technique, in the period.
CREATE VIEW vw_ListBromatologico AS
SELECT h.IDPotrero AS IDPotrero, p.Nombre AS Potrero, h.Fecha AS Fecha,
       h.Proteina AS Proteina, h.Energia AS Energia, NULL AS EnergiaMcal, h.FDN AS FDN, h.FDA AS FDA
FROM HistoricoDron h
CROSS JOIN (SELECT Inicial, Final FROM FechasListados LIMIT 1) f
LEFT JOIN Potreros p ON p.IDPotrero = h.IDPotrero
WHERE date(h.Fecha) BETWEEN date(f.Inicial) AND date(f.Final)
ORDER BY p.Nombre, h.Fecha, h.IDHistoricoDron;

CREATE VIEW vw_ListMinerales AS
SELECT h.IDPotrero AS IDPotrero, p.Nombre AS Potrero, h.Fecha AS Fecha,
       h.Potasio AS Potasio, h.Fosforo AS Fosforo, h.Magnesio AS Magnesio, h.Calcio AS Calcio,
       h.Cobre AS Cobre, h.Hierro AS Hierro, h.Zinc AS Zinc, h.Manganeso AS Manganeso,
       h.Boro AS Boro, h.Azufre AS Azufre
FROM HistoricoDron h
CROSS JOIN (SELECT Inicial, Final FROM FechasListados LIMIT 1) f
LEFT JOIN Potreros p ON p.IDPotrero = h.IDPotrero
WHERE date(h.Fecha) BETWEEN date(f.Inicial) AND date(f.Final)
ORDER BY p.Nombre, h.Fecha, h.IDHistoricoDron;

CREATE VIEW vw_ListAforo AS
SELECT h.IDPotrero AS IDPotrero, p.Nombre AS Potrero, h.Fecha AS Fecha,
       h.Aforo AS Aforo, h.Proteina AS Proteina, h.FDN AS FDN, h.FDA AS FDA, h.Energia AS Energia
FROM HistoricoDron h
CROSS JOIN (SELECT Inicial, Final FROM FechasListados LIMIT 1) f
LEFT JOIN Potreros p ON p.IDPotrero = h.IDPotrero
WHERE date(h.Fecha) BETWEEN date(f.Inicial) AND date(f.Final)
ORDER BY p.Nombre, h.Fecha, h.IDHistoricoDron;

CREATE VIEW vw_ListCarbono AS
SELECT k.IDPotrero AS IDPotrero, p.Nombre AS Potrero, k.Fecha AS Fecha, k.Carbono AS Carbono
FROM Carbono k
CROSS JOIN (SELECT Inicial, Final FROM FechasListados LIMIT 1) f
LEFT JOIN Potreros p ON p.IDPotrero = k.IDPotrero
WHERE date(k.Fecha) BETWEEN date(f.Inicial) AND date(f.Final)
ORDER BY p.Nombre, k.Fecha, k.IDCarbono;

-- Collar fixes of the period, by animal and time.
CREATE VIEW vw_ListGeoPosicionAnimal AS
SELECT g.IDAnimal AS Animal, a.Nombre AS Identificacion, a.NombreAlterno AS NombreAlterno,
       g.FechaHora AS FechaHora, g.Latitud AS Latitud, g.Longitud AS Longitud, g.Bateria AS Bateria
FROM GraviloGps g
CROSS JOIN (SELECT Inicial, Final FROM FechasListados LIMIT 1) f
INNER JOIN Animales a ON a.IDAnimal = g.IDAnimal
WHERE date(g.FechaHora) BETWEEN date(f.Inicial) AND date(f.Final)
ORDER BY a.Nombre, g.IDAnimal, g.FechaHora;

-- Rain of the period, by day.
CREATE VIEW vw_ListLluvias AS
SELECT l.GuidLluviaRegistro AS guidlluviaregistro, l.Fecha AS fecha, l.Cantidad AS Cantidad
FROM Lluvias l
CROSS JOIN (SELECT Inicial, Final FROM FechasListados LIMIT 1) f
WHERE date(l.Fecha) BETWEEN date(f.Inicial) AND date(f.Final)
ORDER BY l.Fecha;

-- The animated charts' last run: period, indicator, its days, its value.
CREATE VIEW vw_ListVideoData AS
SELECT v.rowid AS Clave, v.Periodo AS Periodo, IFNULL(i.Nombre, v.CodigoIndicador) AS Indicador,
       v.FechaInicial AS FechaInicial, v.FechaFinal AS FechaFinal, v.ValorCalculado AS ValorCalculado
FROM InformacionVideoData v
LEFT JOIN ListaIndicador i ON CAST(i.CodigoIndicador AS INTEGER) = v.CodigoIndicador
ORDER BY v.Periodo, v.CodigoIndicador;

-- Biological assets. AnimalValorizacion holds one row per animal and month
-- (Proceso "C": growing and fattening, capitalised; "D": breeding stock,
-- depreciated) going from ValorAnterior to Valor. The descriptive columns
-- every asset listing shows come from here.
CREATE VIEW sb_ActivoAnimal AS
SELECT a.IDAnimal AS IDAnimal, a.Nombre AS Identificacion, a.NombreAlterno AS NombreAlterno,
       m.Nombre AS Madre, p.Nombre AS Padre, a.Sexo AS Sexo, a.Color AS Color, a.Nacimiento AS Nacimiento
FROM Animales a
LEFT JOIN Animales m ON m.IDAnimal = a.IDMadre
LEFT JOIN Animales p ON p.IDAnimal = a.IDPadre;

-- An animal's first and last month in each process (the bare columns of a
-- lone MIN or MAX come from the row that holds it).
CREATE VIEW sb_ActivoPrimerMes AS
SELECT IDAnimal, Proceso, MIN(Anio * 100 + Mes) AS Clave, ValorAnterior AS ValorInicial, IDCategoria
FROM AnimalValorizacion WHERE Anio IS NOT NULL AND Mes IS NOT NULL
GROUP BY IDAnimal, Proceso;

CREATE VIEW sb_ActivoUltimoMes AS
SELECT IDAnimal, Proceso, MAX(Anio * 100 + Mes) AS Clave, Valor AS ValorFinal, IDCategoria
FROM AnimalValorizacion WHERE Anio IS NOT NULL AND Mes IS NOT NULL
GROUP BY IDAnimal, Proceso;

-- The month of the depreciation and capitalisation listings: the one that
-- ends the day before the projection date.
CREATE VIEW sb_ActivoMesListado AS
SELECT CAST(strftime('%Y', date(Proyeccion, '-1 day')) AS INTEGER) * 100
       + CAST(strftime('%m', date(Proyeccion, '-1 day')) AS INTEGER) AS Clave,
       date(Proyeccion, '-1 day') AS FinMes
FROM FechasListados LIMIT 1;

-- 85: breeding stock valued in the month: value, depreciation, final value.
CREATE VIEW vw_ListValDepActFijoBio AS
SELECT d.IDAnimal AS Animal, b.Identificacion AS Identificacion, b.NombreAlterno AS NombreAlterno,
       b.Madre AS Madre, b.Padre AS Padre, 'Calculado' AS Raza,
       CAST((julianday(m.FinMes) - julianday(b.Nacimiento)) / 30.416 AS INTEGER) AS Edad,
       b.Sexo AS Sexo, b.Color AS Color,
       (SELECT w.Fecha FROM Pesajes w WHERE w.IDAnimal = d.IDAnimal AND date(w.Fecha) <= m.FinMes
        ORDER BY w.Fecha DESC LIMIT 1) AS UltPesaje,
       (SELECT w.Peso FROM Pesajes w WHERE w.IDAnimal = d.IDAnimal AND date(w.Fecha) <= m.FinMes
        ORDER BY w.Fecha DESC LIMIT 1) AS UltimoPeso,
       c.Nombre AS Categoria,
       d.ValorAnterior AS ValorAnterior, d.ValorAnterior - d.Valor AS Depreciacion, d.Valor AS ValorFinal
FROM AnimalValorizacion d
CROSS JOIN sb_ActivoMesListado m
INNER JOIN sb_ActivoAnimal b ON b.IDAnimal = d.IDAnimal
LEFT JOIN Categorias c ON c.IDCategoria = d.IDCategoria
WHERE d.Proceso = 'D' AND d.Anio * 100 + d.Mes = m.Clave
ORDER BY b.Identificacion, d.IDAnimal;

-- 88: growing and fattening animals valued in the month: the capitalisation.
CREATE VIEW vw_ListCapActFijBio AS
SELECT d.IDAnimal AS Animal, b.Identificacion AS Identificacion, b.NombreAlterno AS NombreAlterno,
       b.Madre AS Madre, b.Padre AS Padre, 'Calculado' AS Raza,
       CAST((julianday(m.FinMes) - julianday(b.Nacimiento)) / 30.416 AS INTEGER) AS Edad,
       b.Sexo AS Sexo, b.Color AS Color,
       (SELECT w.Fecha FROM Pesajes w WHERE w.IDAnimal = d.IDAnimal AND date(w.Fecha) <= m.FinMes
        ORDER BY w.Fecha DESC LIMIT 1) AS UltPesaje,
       (SELECT w.Peso FROM Pesajes w WHERE w.IDAnimal = d.IDAnimal AND date(w.Fecha) <= m.FinMes
        ORDER BY w.Fecha DESC LIMIT 1) AS UltimoPeso,
       c.Nombre AS Categoria,
       d.Valor - d.ValorAnterior AS Capitalizacion, d.Valor AS ValorFinal
FROM AnimalValorizacion d
CROSS JOIN sb_ActivoMesListado m
INNER JOIN sb_ActivoAnimal b ON b.IDAnimal = d.IDAnimal
LEFT JOIN Categorias c ON c.IDCategoria = d.IDCategoria
WHERE d.Proceso = 'C' AND d.Anio * 100 + d.Mes = m.Clave
ORDER BY b.Identificacion, d.IDAnimal;

-- 87 and 90: animals whose first month in the process falls in the period,
-- with their value on joining.
CREATE VIEW sb_ActivoEntradas AS
SELECT e.IDAnimal AS IDAnimal, e.Proceso AS Proceso,
       printf('%04d-%02d-01', e.Clave / 100, e.Clave % 100) AS FechaEntrada,
       e.ValorInicial AS ValorEntrada, e.IDCategoria AS IDCategoria
FROM sb_ActivoPrimerMes e
CROSS JOIN (SELECT Inicial, Final FROM FechasListados LIMIT 1) f
WHERE printf('%04d-%02d-01', e.Clave / 100, e.Clave % 100) BETWEEN date(f.Inicial, 'start of month') AND date(f.Final);

CREATE VIEW vw_ListEntradaActFijBio AS
SELECT e.IDAnimal AS Animal, b.Identificacion AS Identificacion, b.NombreAlterno AS NombreAlterno,
       e.FechaEntrada AS FechaEntrada, b.Madre AS Madre, b.Padre AS Padre, 'Calculado' AS Raza,
       CAST((julianday(e.FechaEntrada) - julianday(b.Nacimiento)) / 30.416 AS INTEGER) AS Edad,
       b.Sexo AS Sexo, b.Color AS Color,
       (SELECT w.Fecha FROM Pesajes w WHERE w.IDAnimal = e.IDAnimal AND date(w.Fecha) <= date(e.FechaEntrada, '+1 month', '-1 day')
        ORDER BY w.Fecha DESC LIMIT 1) AS UltPesaje,
       (SELECT w.Peso FROM Pesajes w WHERE w.IDAnimal = e.IDAnimal AND date(w.Fecha) <= date(e.FechaEntrada, '+1 month', '-1 day')
        ORDER BY w.Fecha DESC LIMIT 1) AS UltimoPeso,
       c.Nombre AS Categoria, e.ValorEntrada AS ValorEntrada
FROM sb_ActivoEntradas e
INNER JOIN sb_ActivoAnimal b ON b.IDAnimal = e.IDAnimal
LEFT JOIN Categorias c ON c.IDCategoria = e.IDCategoria
WHERE e.Proceso = 'D'
ORDER BY e.FechaEntrada, b.Identificacion, e.IDAnimal;

CREATE VIEW vw_ListEntradaActFijBioEngorde AS
SELECT e.IDAnimal AS Animal, b.Identificacion AS Identificacion, b.NombreAlterno AS NombreAlterno,
       e.FechaEntrada AS FechaEntrada, b.Madre AS Madre, b.Padre AS Padre, 'Calculado' AS Raza,
       CAST((julianday(e.FechaEntrada) - julianday(b.Nacimiento)) / 30.416 AS INTEGER) AS Edad,
       b.Sexo AS Sexo, b.Color AS Color,
       (SELECT w.Fecha FROM Pesajes w WHERE w.IDAnimal = e.IDAnimal AND date(w.Fecha) <= date(e.FechaEntrada, '+1 month', '-1 day')
        ORDER BY w.Fecha DESC LIMIT 1) AS UltPesaje,
       (SELECT w.Peso FROM Pesajes w WHERE w.IDAnimal = e.IDAnimal AND date(w.Fecha) <= date(e.FechaEntrada, '+1 month', '-1 day')
        ORDER BY w.Fecha DESC LIMIT 1) AS UltimoPeso,
       c.Nombre AS Categoria, e.ValorEntrada AS ValorEntrada
FROM sb_ActivoEntradas e
INNER JOIN sb_ActivoAnimal b ON b.IDAnimal = e.IDAnimal
LEFT JOIN Categorias c ON c.IDCategoria = e.IDCategoria
WHERE e.Proceso = 'C'
ORDER BY e.FechaEntrada, b.Identificacion, e.IDAnimal;

-- 86 and 89: assets that left the farm in the period: the sale's income,
-- the last valuation, the value on joining, their difference and the
-- margin (income less final value).
CREATE VIEW sb_ActivoSalidas AS
SELECT s.IDAnimal AS IDAnimal, u.Proceso AS Proceso, s.Fecha AS Fecha, IFNULL(s.Valor, 0) AS ValorSalida,
       u.ValorFinal AS ValorFinal, i.ValorInicial AS ValorInicial, u.IDCategoria AS IDCategoria
FROM SalidaAnimales s
CROSS JOIN (SELECT Inicial, Final FROM FechasListados LIMIT 1) f
INNER JOIN sb_ActivoUltimoMes u ON u.IDAnimal = s.IDAnimal
INNER JOIN sb_ActivoPrimerMes i ON i.IDAnimal = u.IDAnimal AND i.Proceso = u.Proceso
WHERE date(s.Fecha) BETWEEN date(f.Inicial) AND date(f.Final);

CREATE VIEW vw_ListSalidaActFijBio AS
SELECT x.IDAnimal AS Animal, b.Identificacion AS Identificacion, b.NombreAlterno AS NombreAlterno,
       x.Fecha AS Fecha, b.Madre AS Madre, b.Padre AS Padre, 'Calculado' AS Raza,
       CAST((julianday(x.Fecha) - julianday(b.Nacimiento)) / 30.416 AS INTEGER) AS Edad,
       b.Sexo AS Sexo, b.Color AS Color,
       (SELECT w.Fecha FROM Pesajes w WHERE w.IDAnimal = x.IDAnimal AND date(w.Fecha) <= date(x.Fecha)
        ORDER BY w.Fecha DESC LIMIT 1) AS UltPesaje,
       (SELECT w.Peso FROM Pesajes w WHERE w.IDAnimal = x.IDAnimal AND date(w.Fecha) <= date(x.Fecha)
        ORDER BY w.Fecha DESC LIMIT 1) AS UltimoPeso,
       c.Nombre AS Categoria, x.ValorSalida AS ValorSalida, x.ValorFinal AS ValorFinal,
       x.ValorInicial AS ValorInicial, x.ValorInicial - x.ValorFinal AS Depreciacion,
       x.ValorSalida - x.ValorFinal AS Margen
FROM sb_ActivoSalidas x
INNER JOIN sb_ActivoAnimal b ON b.IDAnimal = x.IDAnimal
LEFT JOIN Categorias c ON c.IDCategoria = x.IDCategoria
WHERE x.Proceso = 'D'
ORDER BY x.Fecha, b.Identificacion, x.IDAnimal;

CREATE VIEW vw_ListSalidaActFijBioEngorde AS
SELECT x.IDAnimal AS Animal, b.Identificacion AS Identificacion, b.NombreAlterno AS NombreAlterno,
       x.Fecha AS Fecha, b.Madre AS Madre, b.Padre AS Padre, 'Calculado' AS Raza,
       CAST((julianday(x.Fecha) - julianday(b.Nacimiento)) / 30.416 AS INTEGER) AS Edad,
       b.Sexo AS Sexo, b.Color AS Color,
       (SELECT w.Fecha FROM Pesajes w WHERE w.IDAnimal = x.IDAnimal AND date(w.Fecha) <= date(x.Fecha)
        ORDER BY w.Fecha DESC LIMIT 1) AS UltPesaje,
       (SELECT w.Peso FROM Pesajes w WHERE w.IDAnimal = x.IDAnimal AND date(w.Fecha) <= date(x.Fecha)
        ORDER BY w.Fecha DESC LIMIT 1) AS UltimoPeso,
       c.Nombre AS Categoria, x.ValorSalida AS ValorSalida, x.ValorFinal AS ValorFinal,
       x.ValorInicial AS ValorInicial, x.ValorFinal - x.ValorInicial AS Capitalizacion,
       x.ValorSalida - x.ValorFinal AS Margen
FROM sb_ActivoSalidas x
INNER JOIN sb_ActivoAnimal b ON b.IDAnimal = x.IDAnimal
LEFT JOIN Categorias c ON c.IDCategoria = x.IDCategoria
WHERE x.Proceso = 'C'
ORDER BY x.Fecha, b.Identificacion, x.IDAnimal;

-- 97: breeding stock valued in the interval: the value at its first month
-- in the interval (ValorAnterior, dated that month's first day) and at its
-- last (Valor, dated that month's last day); margin = final - initial.
CREATE VIEW sb_DepreciacionPrimerMes AS
SELECT d.IDAnimal AS IDAnimal, MIN(d.Anio * 100 + d.Mes) AS Clave, d.ValorAnterior AS ValorInicial
FROM AnimalValorizacion d
CROSS JOIN (SELECT Inicial, Final FROM FechasListados LIMIT 1) f
WHERE d.Proceso = 'D' AND d.Anio IS NOT NULL AND d.Mes IS NOT NULL
  AND printf('%04d-%02d-01', d.Anio, d.Mes) BETWEEN date(f.Inicial, 'start of month') AND date(f.Final)
GROUP BY d.IDAnimal;

CREATE VIEW sb_DepreciacionUltimoMes AS
SELECT d.IDAnimal AS IDAnimal, MAX(d.Anio * 100 + d.Mes) AS Clave, d.Valor AS ValorFinal, d.IDCategoria AS IDCategoria
FROM AnimalValorizacion d
CROSS JOIN (SELECT Inicial, Final FROM FechasListados LIMIT 1) f
WHERE d.Proceso = 'D' AND d.Anio IS NOT NULL AND d.Mes IS NOT NULL
  AND printf('%04d-%02d-01', d.Anio, d.Mes) BETWEEN date(f.Inicial, 'start of month') AND date(f.Final)
GROUP BY d.IDAnimal;

CREATE VIEW vw_ListDepreciacionPeriodo AS
SELECT i.IDAnimal AS Animal, b.Identificacion AS Identificacion, b.NombreAlterno AS NombreAlterno,
       b.Madre AS Madre, b.Padre AS Padre, 'Calculado' AS Raza,
       CAST((julianday(date(printf('%04d-%02d-01', u.Clave / 100, u.Clave % 100), '+1 month', '-1 day'))
             - julianday(b.Nacimiento)) / 30.416 AS INTEGER) AS Edad,
       b.Sexo AS Sexo, b.Color AS Color, c.Nombre AS Categoria,
       strftime('%d/%m/%Y', printf('%04d-%02d-01', i.Clave / 100, i.Clave % 100)) AS FechaValInicial,
       i.ValorInicial AS ValorInicial,
       strftime('%d/%m/%Y', date(printf('%04d-%02d-01', u.Clave / 100, u.Clave % 100), '+1 month', '-1 day')) AS FechaValFinal,
       u.ValorFinal AS ValorFinal, u.ValorFinal - i.ValorInicial AS Margen
FROM sb_DepreciacionPrimerMes i
INNER JOIN sb_DepreciacionUltimoMes u ON u.IDAnimal = i.IDAnimal
INNER JOIN sb_ActivoAnimal b ON b.IDAnimal = i.IDAnimal
LEFT JOIN Categorias c ON c.IDCategoria = u.IDCategoria
ORDER BY b.Identificacion, i.IDAnimal;

-- 98: the same over each asset's whole history, with its exit date.
CREATE VIEW vw_ListDepreciacionVida AS
SELECT i.IDAnimal AS Animal, b.Identificacion AS Identificacion, b.NombreAlterno AS NombreAlterno,
       b.Madre AS Madre, b.Padre AS Padre, 'Calculado' AS Raza,
       CAST((julianday(date(printf('%04d-%02d-01', u.Clave / 100, u.Clave % 100), '+1 month', '-1 day'))
             - julianday(b.Nacimiento)) / 30.416 AS INTEGER) AS Edad,
       b.Sexo AS Sexo, b.Color AS Color, c.Nombre AS Categoria,
       strftime('%d/%m/%Y', printf('%04d-%02d-01', i.Clave / 100, i.Clave % 100)) AS FechaValInicial,
       i.ValorInicial AS ValorInicial,
       strftime('%d/%m/%Y', date(printf('%04d-%02d-01', u.Clave / 100, u.Clave % 100), '+1 month', '-1 day')) AS FechaValFinal,
       u.ValorFinal AS ValorFinal, u.ValorFinal - i.ValorInicial AS Margen,
       strftime('%d/%m/%Y', s.Fecha) AS FechaSalida
FROM sb_ActivoPrimerMes i
INNER JOIN sb_ActivoUltimoMes u ON u.IDAnimal = i.IDAnimal AND u.Proceso = i.Proceso
INNER JOIN sb_ActivoAnimal b ON b.IDAnimal = i.IDAnimal
LEFT JOIN Categorias c ON c.IDCategoria = u.IDCategoria
LEFT JOIN SalidaAnimales s ON s.IDAnimal = i.IDAnimal
WHERE i.Proceso = 'D'
ORDER BY b.Identificacion, i.IDAnimal;

-- 27: the females in milk at the projection date (a calving on or before
-- it and no drying since), with their last calving and recording; the
-- days in milk, the lactation's mean and the three supplement columns are
-- computed by the listing engine.
CREATE VIEW vw_ListSuplementacion AS
SELECT pa.IDAnimal AS Animal, a.Nombre AS Identificacion, pa.IDParto AS NumUltimoParto, pa.Fecha AS UltParto,
       'Calculado' AS DiasLactancia, 'Calculado' AS "Promedio Acumulado Leche",
       cl.Fecha AS UltCont, cl.Litros AS LitrosUltimoCl,
       'Calculado' AS KgAlimento, 'Calculado' AS KgSal, 'Calculado' AS Alimento
FROM (SELECT p.IDAnimal AS IDAnimal, MAX(p.Fecha) AS Fecha, p.IDParto AS IDParto
      FROM Partos p CROSS JOIN (SELECT Proyeccion FROM FechasListados LIMIT 1) f
      WHERE p.IDParto > 0 AND p.Fecha IS NOT NULL AND date(p.Fecha) <= date(f.Proyeccion)
      GROUP BY p.IDAnimal) pa
INNER JOIN Animales a ON a.IDAnimal = pa.IDAnimal
LEFT JOIN (SELECT s.IDAnimal AS IDAnimal, MAX(s.Fecha) AS Fecha
           FROM Secado s CROSS JOIN (SELECT Proyeccion FROM FechasListados LIMIT 1) f
           WHERE date(s.Fecha) <= date(f.Proyeccion) GROUP BY s.IDAnimal) se ON se.IDAnimal = pa.IDAnimal
LEFT JOIN (SELECT c.IDAnimal AS IDAnimal, MAX(c.Fecha) AS Fecha, c.Litros AS Litros
           FROM ControlLechero c CROSS JOIN (SELECT Proyeccion FROM FechasListados LIMIT 1) f
           WHERE date(c.Fecha) <= date(f.Proyeccion) GROUP BY c.IDAnimal) cl
       ON cl.IDAnimal = pa.IDAnimal AND date(cl.Fecha) >= date(pa.Fecha)
WHERE a.Presente <> 0 AND (se.Fecha IS NULL OR date(se.Fecha) < date(pa.Fecha))
ORDER BY a.Nombre, pa.IDAnimal;

-- 28 and 29: income and expenses of the period by date. The running
-- balance (Saldo) is filled in one ordered pass after the copy.
CREATE VIEW vw_ListIngresos AS
SELECT e.Fecha AS Fecha, r.Descripcion AS Concepto, e.Soporte AS Soporte, e.Valor AS Valor, e.Valor AS Saldo
FROM Economia e
CROSS JOIN (SELECT Inicial, Final FROM FechasListados LIMIT 1) f
LEFT JOIN ListaRubros r ON r.IDRubro = e.IDRubro
WHERE e.Ingreso <> 0 AND date(e.Fecha) BETWEEN date(f.Inicial) AND date(f.Final)
ORDER BY e.Fecha, e.IDTransaccion;

CREATE VIEW vw_ListEgresos AS
SELECT e.Fecha AS Fecha, r.Descripcion AS Concepto, e.Soporte AS Soporte, e.Valor AS Valor, e.Valor AS Saldo
FROM Economia e
CROSS JOIN (SELECT Inicial, Final FROM FechasListados LIMIT 1) f
LEFT JOIN ListaRubros r ON r.IDRubro = e.IDRubro
WHERE (e.Ingreso = 0 OR e.Ingreso IS NULL) AND date(e.Fecha) BETWEEN date(f.Inicial) AND date(f.Final)
ORDER BY e.Fecha, e.IDTransaccion;

-- 30: the present animals at the projection date, valued by age by the
-- listing engine.
CREATE VIEW vw_ListValorInventario AS
SELECT a.IDAnimal AS Animal, a.Nombre AS Nombre, m.Nombre AS Madre, p.Nombre AS Padre, 'Calculado' AS Raza,
       CAST((julianday(f.Proyeccion) - julianday(a.Nacimiento)) / 30.416 AS INTEGER) AS Edad,
       a.Sexo AS Sexo, a.Color AS Color,
       (SELECT w.Fecha FROM Pesajes w WHERE w.IDAnimal = a.IDAnimal ORDER BY w.Fecha DESC LIMIT 1) AS UltPesaje,
       (SELECT w.Peso FROM Pesajes w WHERE w.IDAnimal = a.IDAnimal ORDER BY w.Fecha DESC LIMIT 1) AS UltimoPeso,
       'Calculado' AS Categoria, 'Calculado' AS Valor
FROM Animales a
CROSS JOIN (SELECT Proyeccion FROM FechasListados LIMIT 1) f
LEFT JOIN Animales m ON m.IDAnimal = a.IDMadre
LEFT JOIN Animales p ON p.IDAnimal = a.IDPadre
WHERE a.Presente <> 0 AND a.EsPajilla = 0
ORDER BY a.Nombre, a.IDAnimal;

-- 31 and 32: supply entries and issues of the period by date; Valor is
-- the movement's total, the unit value is worked out from it. The balance
-- (Saldo, the listed movements' value so far) is filled in one ordered
-- pass after the copy.
CREATE VIEW vw_ListEntradasKardex AS
SELECT k.Fecha AS Fecha, e.Descripcion AS Elemento, k.Cantidad AS Cantidad,
       CASE WHEN k.Cantidad <> 0 THEN k.Valor / k.Cantidad END AS ValUnitario,
       k.Valor AS Total, k.Valor AS Saldo
FROM EntradasKardex k
CROSS JOIN (SELECT Inicial, Final FROM FechasListados LIMIT 1) f
LEFT JOIN ListaElementos e ON e.IDElemento = k.IDElemento
WHERE date(k.Fecha) BETWEEN date(f.Inicial) AND date(f.Final)
ORDER BY k.Fecha, k.IDEntradaKardex;

CREATE VIEW vw_ListSalidasKardex AS
SELECT k.Fecha AS Fecha, e.Descripcion AS Elemento, k.Cantidad AS Cantidad,
       CASE WHEN k.Cantidad <> 0 THEN k.Valor / k.Cantidad END AS ValUnitario,
       k.Valor AS Total, k.Valor AS Saldo
FROM SalidasKardex k
CROSS JOIN (SELECT Inicial, Final FROM FechasListados LIMIT 1) f
LEFT JOIN ListaElementos e ON e.IDElemento = k.IDElemento
WHERE date(k.Fecha) BETWEEN date(f.Inicial) AND date(f.Final)
ORDER BY k.Fecha, k.IDSalidaKardex;
