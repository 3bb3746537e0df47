-- Views of the genetic evaluation listings.

-- Listing 37: the present females that have lambed, with their age in whole
-- months at the projection date and their last calving's number; the
-- computed columns are filled by the listing's engine from left to right
-- (the margins need the age, the calving rate and the lactation mean).
CREATE VIEW vw_ListValRelativoVacas AS
SELECT a.IDAnimal AS Animal, a.Nombre AS Identificacion, m.Nombre AS Madre, p.Nombre AS Padre,
       'Calculado' AS Raza,
       CASE WHEN a.Nacimiento IS NULL OR fl.Proyeccion IS NULL THEN NULL
            ELSE (CAST(strftime('%Y', fl.Proyeccion) AS INTEGER) - CAST(strftime('%Y', a.Nacimiento) AS INTEGER)) * 12
                 + CAST(strftime('%m', fl.Proyeccion) AS INTEGER) - CAST(strftime('%m', a.Nacimiento) AS INTEGER)
                 - (CASE WHEN strftime('%d', fl.Proyeccion) < strftime('%d', a.Nacimiento) THEN 1 ELSE 0 END)
       END AS Edad,
       up.NumUltimoParto AS NumeroParto,
       'Calculado' AS "PartoVacaAño", 'Calculado' AS NumLactEval, 'Calculado' AS PromedioLactancia,
       'Calculado' AS PesoAjustadoCrias, 'Calculado' AS MargenLeche, 'Calculado' AS MargenCarne,
       'Calculado' AS MargenVaca, 'Calculado' AS ValorRelativoVaca
FROM Animales a
INNER JOIN sb_Presentes pr ON pr.IDAnimal = a.IDAnimal
INNER JOIN sb_UltimoParto up ON up.IDAnimal = a.IDAnimal
LEFT JOIN Animales m ON m.IDAnimal = a.IDMadre
LEFT JOIN Animales p ON p.IDAnimal = a.IDPadre
LEFT JOIN (SELECT Proyeccion FROM FechasListados LIMIT 1) fl
WHERE a.Sexo = -1;

-- Listing 68: one row per female dried off in the listing's period (from
-- its start to the projection date), her latest drying-off: the calving that
-- opened that lactation, her last body-condition score and milk recording up
-- to the drying-off; the lactation's figures are computed columns
-- (Acumulado305T is the trait whose heritability the listing estimates).
CREATE VIEW vw_ListLactTerminadasHeredabilidad AS
SELECT a.IDAnimal AS Animal, a.Nombre AS Hembra, m.Nombre AS Madre, p.Nombre AS Padre,
       CASE WHEN a.Nacimiento IS NULL THEN NULL
            ELSE (CAST(strftime('%Y', s.FechaSecado) AS INTEGER) - CAST(strftime('%Y', a.Nacimiento) AS INTEGER)) * 12
                 + CAST(strftime('%m', s.FechaSecado) AS INTEGER) - CAST(strftime('%m', a.Nacimiento) AS INTEGER)
                 - (CASE WHEN strftime('%d', s.FechaSecado) < strftime('%d', a.Nacimiento) THEN 1 ELSE 0 END)
       END AS Edad,
       pa.IDParto AS NumeroParto, pa.Fecha AS FechaParto, cr.Nombre AS IDCria,
       cc.Fecha AS FechaCondicion, cc.Condicion AS Condicion,
       'Calculado' AS DiasLactancia, 'Calculado' AS AcumuladoLecheT, 'Calculado' AS PromAcumT,
       'Calculado' AS Acumulado305T,
       cl.Fecha AS FechaUltimoControl, cl.Litros AS LitrosUltimoControl
FROM (SELECT x.IDAnimal AS IDAnimal, MAX(substr(x.Fecha, 1, 10)) AS FechaSecado
      FROM Secado x, (SELECT Inicial, Proyeccion FROM FechasListados LIMIT 1) f
      WHERE x.Fecha >= f.Inicial AND substr(x.Fecha, 1, 10) <= substr(f.Proyeccion, 1, 10)
      GROUP BY x.IDAnimal) s
INNER JOIN Animales a ON a.IDAnimal = s.IDAnimal
LEFT JOIN Animales m ON m.IDAnimal = a.IDMadre
LEFT JOIN Animales p ON p.IDAnimal = a.IDPadre
LEFT JOIN Partos pa ON pa.rowid = (SELECT q.rowid FROM Partos q
                                   WHERE q.IDAnimal = s.IDAnimal AND q.IDParto > 0 AND q.Fecha IS NOT NULL
                                     AND substr(q.Fecha, 1, 10) <= s.FechaSecado
                                   ORDER BY q.Fecha DESC, q.IDParto DESC LIMIT 1)
LEFT JOIN Animales cr ON cr.IDAnimal = pa.IDCria AND pa.IDCria > 0
LEFT JOIN CondicionCorporal cc ON cc.rowid = (SELECT y.rowid FROM CondicionCorporal y
                                              WHERE y.IDAnimal = s.IDAnimal AND y.Fecha IS NOT NULL
                                                AND substr(y.Fecha, 1, 10) <= s.FechaSecado
                                              ORDER BY y.Fecha DESC, y.rowid DESC LIMIT 1)
LEFT JOIN ControlLechero cl ON cl.rowid = (SELECT z.rowid FROM ControlLechero z
                                           WHERE z.IDAnimal = s.IDAnimal AND z.Fecha IS NOT NULL
                                             AND substr(z.Fecha, 1, 10) <= s.FechaSecado
                                           ORDER BY z.Fecha DESC, z.rowid DESC LIMIT 1);

-- The ANOVA wizard's candidates, by column name only: groupings and
-- responses among the custom listing's catalogue (vw_ListPersonalizado),
-- whose expressions the wizard composes.
CREATE VIEW vw_ListPersonalizadoAgrupamiento AS
SELECT NULL AS Sexo, NULL AS Raza, NULL AS Categoria, NULL AS Madre, NULL AS Padre, NULL AS Origen,
       NULL AS TipoParto, NULL AS [Número último parto], NULL AS [Parto actual Id padre],
       NULL AS [Servicio macho raza], NULL AS [Grupos nombres], NULL AS Presente
WHERE 0;

CREATE VIEW vw_ListPersonalizadoResultado AS
SELECT NULL AS UltimoPeso, NULL AS [Ganancia Diaria Peso], NULL AS DiasAbiertos, NULL AS VSP,
       NULL AS DiasLactancia, NULL AS [Lactancia Total Lts], NULL AS [Leche en 305 Días],
       NULL AS [Leche Ult Prod Posparto], NULL AS PromedioLactancia, NULL AS [Interparto promedio],
       NULL AS [Número último parto]
WHERE 0;
