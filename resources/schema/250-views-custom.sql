-- The catalogue of the custom listing: every field but the first is a column
-- the wizard offers, under its alias. The composer copies each chosen
-- column's expression over its own FROM tail, so the select list keeps one
-- form: entries "expression AS alias" joined by ", " on one line, AS in
-- capitals and never inside an expression, aliases with blanks in brackets,
-- expressions over a, fl, upart, upe and sb_Presentes only. Columns whose
-- value the engine computes give 'Calculado' under the engine's names;
-- stored columns carry the names the display conversion knows (Sexo, Edad,
-- Madre, Padre, Presente). Edad is in completed months at the projection
-- date; Madre and Padre are the parents' names, '0' without one.
CREATE VIEW vw_ListPersonalizado AS
SELECT a.IDAnimal AS IDAnimal, a.Nombre AS Nombre, a.Sexo AS Sexo, (strftime('%Y', fl.Proyeccion) - strftime('%Y', a.Nacimiento)) * 12 + strftime('%m', fl.Proyeccion) - strftime('%m', a.Nacimiento) - (strftime('%d', fl.Proyeccion) < strftime('%d', a.Nacimiento)) AS Edad, a.Nacimiento AS [Fecha nacimiento], IFNULL((SELECT m.Nombre FROM Animales m WHERE m.IDAnimal = a.IDMadre), '0') AS Madre, IFNULL((SELECT p.Nombre FROM Animales p WHERE p.IDAnimal = a.IDPadre), '0') AS Padre, a.Presente AS Presente, a.FechaIngresoGranja AS [Fecha ingreso], a.NumeroMicrochip AS Microchip, a.NombreAlterno AS [Nombre alterno], a.Origen AS Origen, upart.FechaUltimoParto AS [Fecha último parto], upart.NumUltimoParto AS [Número último parto], upe.UltimoPeso AS UltimoPeso, upe.FechaUltimoPesaje AS FechaUltimoPesaje, 'Calculado' AS Raza, 'Calculado' AS Categoria, 'Calculado' AS Columna_para_anotaciones, 'Calculado' AS DiasAbiertos, 'Calculado' AS PartoEsperado, 'Calculado' AS [Parto esperado Fecha], 'Calculado' AS VSP, 'Calculado' AS DiasLactancia, 'Calculado' AS [Lactancia Total Lts], 'Calculado' AS [Leche en 305 Días], 'Calculado' AS [Leche Ult Prod Posparto], 'Calculado' AS PromedioLactancia, 'Calculado' AS [Interparto promedio], 'Calculado' AS TipoParto, 'Calculado' AS [Parto actual Id padre], 'Calculado' AS [Servicio Posparto Macho], 'Calculado' AS [Servicio macho raza], 'Calculado' AS [Ganancia Diaria Peso], 'Calculado' AS [Grupos nombres], 'Calculado' AS [Grupos fechas]
FROM FechasListados AS fl, ((Animales AS a INNER JOIN sb_Presentes ON a.IDAnimal = sb_Presentes.IDAnimal) LEFT JOIN sb_UltimoParto AS upart ON a.IDAnimal = upart.IDAnimal) LEFT JOIN sb_UltimoPesaje AS upe ON a.IDAnimal = upe.IDAnimal;
