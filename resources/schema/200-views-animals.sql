-- Views of the animal entity: breed composition, the reproduction dates the
-- open days read, and the breed registry's inventory.

-- One row per RazaAnimales row, with the names of each slot's breed. Empty
-- slots (id 0) give Null names without dropping the row. The name columns
-- keep the names the program addresses them by ("Razas_1.NombreCorto" is
-- slot 2's short name).
CREATE VIEW cns_Razas AS
SELECT ra.IDAnimal AS IDAnimal,
       ra.IDRaza1 AS IDRaza1, ra.IDRaza2 AS IDRaza2, ra.IDRaza3 AS IDRaza3, ra.IDRaza4 AS IDRaza4,
       ra.Num1 AS Num1, ra.Den1 AS Den1, ra.Num2 AS Num2, ra.Den2 AS Den2,
       ra.Num3 AS Num3, ra.Den3 AS Den3, ra.Num4 AS Num4, ra.Den4 AS Den4,
       r1.NombreCorto AS "Razas.NombreCorto", r1.Nombre AS "Razas.Nombre",
       r2.NombreCorto AS "Razas_1.NombreCorto", r2.Nombre AS "Razas_1.Nombre",
       r3.NombreCorto AS "Razas_2.NombreCorto", r3.Nombre AS "Razas_2.Nombre",
       r4.NombreCorto AS "Razas_3.NombreCorto", r4.Nombre AS "Razas_3.Nombre",
       a.NumAsoc AS NumAsoc
FROM RazaAnimales ra
LEFT JOIN Razas r1 ON r1.IDRaza = ra.IDRaza1
LEFT JOIN Razas r2 ON r2.IDRaza = ra.IDRaza2
LEFT JOIN Razas r3 ON r3.IDRaza = ra.IDRaza3
LEFT JOIN Razas r4 ON r4.IDRaza = ra.IDRaza4
LEFT JOIN Animales a ON a.IDAnimal = ra.IDAnimal;

-- A female's latest calving (calving rows, not the placeholder row 0); of
-- two calvings on her last day, the higher number.
--
-- These per-animal views are read one animal at a time, so a caller's
-- "WHERE IDAnimal = ?" must reach the (IDAnimal, Fecha) index: SQLite 3.15
-- runs a grouped view over the whole table before filtering it. Each view
-- is driven by the animal's distinct key (a DISTINCT subquery takes the
-- caller's filter) and picks its one row by a correlated, indexed LIMIT 1.
CREATE VIEW sb_UltimoParto AS
SELECT k.IDAnimal AS IDAnimal, p.Fecha AS FechaUltimoParto, p.IDParto AS NumUltimoParto, p.IDCria AS IDCria
FROM (SELECT DISTINCT IDAnimal FROM Partos) k
JOIN Partos p ON p.rowid = (SELECT q.rowid FROM Partos q
                            WHERE q.IDAnimal = k.IDAnimal AND q.IDParto > 0 AND q.Fecha IS NOT NULL
                            ORDER BY q.Fecha DESC, q.IDParto DESC LIMIT 1);

-- The conception date of the current pregnancy: her latest pregnancy check
-- found her pregnant and it is later than her latest calving; the date is
-- the check's date less the gestation days found. Of two checks on her
-- last day, the one entered last.
CREATE VIEW sb_FechaConcepcion AS
SELECT k.IDAnimal AS IDAnimal,
       strftime('%Y-%m-%d', julianday(substr(pa.Fecha, 1, 10)) - pa.DiasGestacion) AS FechaConcepcion
FROM (SELECT DISTINCT IDAnimal FROM Palpaciones) k
JOIN Palpaciones pa ON pa.rowid = (SELECT x.rowid FROM Palpaciones x
                                   WHERE x.IDAnimal = k.IDAnimal AND x.DiasGestacion > 0
                                     AND x.Fecha = (SELECT MAX(y.Fecha) FROM Palpaciones y WHERE y.IDAnimal = k.IDAnimal)
                                   ORDER BY x.rowid DESC LIMIT 1)
WHERE pa.Fecha > IFNULL((SELECT MAX(z.Fecha) FROM Partos z WHERE z.IDAnimal = k.IDAnimal AND z.IDParto > 0), '');

-- The date from which a female is fit for breeding: her birth plus the
-- farm's setting EdadAptaNovillas (months). No row while the setting is
-- missing or not above 0, or the birth date is unknown.
CREATE VIEW sb_FechaApta AS
SELECT a.IDAnimal AS IDAnimal,
       strftime('%Y-%m-%d', substr(a.Nacimiento, 1, 10), '+' || CAST(pv.Valor AS INTEGER) || ' months') AS FechaApta
FROM Animales a
INNER JOIN ParametrosVarios pv ON pv.Nombre = 'EdadAptaNovillas'
WHERE (a.Sexo IS NULL OR a.Sexo <> 0) AND a.Nacimiento IS NOT NULL AND CAST(pv.Valor AS INTEGER) > 0;

-- The breed registry's inventory, read by position (the order is the
-- contract): 1 chip, 2 registry number, 3 identification, 4 sex text (Null
-- for an unknown sex), 5 breed, 13-15 dam chip, identification and registry
-- number, 16-18 the sire's, 19 the animal's number (the inventory listing's
-- row), 20 the capture date, 21 the breed's short name.
CREATE VIEW cns_SeleccionIlvoInventario AS
SELECT a.IDAnimal AS IDAnimal,
       a.NumeroMicrochip AS Microchip,
       a.NumAsoc AS NumeroRegistro,
       IFNULL(i.Nombre, a.Nombre) AS Identificacion,
       CASE WHEN a.Sexo IS NULL THEN NULL WHEN a.Sexo = 0 THEN 'Macho' ELSE 'Hembra' END AS SexoTexto,
       r1.Nombre AS Raza,
       a.Nacimiento AS Nacimiento,
       a.Color AS Color,
       a.Nombre AS Nombre,
       i.Orejera AS Orejera,
       i.IdentificacionNacional AS IdentificacionNacional,
       a.FechaIngresoGranja AS FechaIngresoGranja,
       a.Familia AS Familia,
       m.NumeroMicrochip AS ChipMadre,
       IFNULL(im.Nombre, m.Nombre) AS IdentificacionMadre,
       m.NumAsoc AS RegistroMadre,
       p.NumeroMicrochip AS ChipPadre,
       IFNULL(ip.Nombre, p.Nombre) AS IdentificacionPadre,
       p.NumAsoc AS RegistroPadre,
       a.IDAnimal AS Animal,
       a.IngresoSistema AS FechaCaptura,
       r1.NombreCorto AS RazaCorta
FROM Animales a
LEFT JOIN Identificacion i ON i.IDAnimal = a.IDAnimal
LEFT JOIN RazaAnimales ra ON ra.IDAnimal = a.IDAnimal
LEFT JOIN Razas r1 ON r1.IDRaza = ra.IDRaza1
LEFT JOIN Animales m ON m.IDAnimal = a.IDMadre
LEFT JOIN Identificacion im ON im.IDAnimal = m.IDAnimal
LEFT JOIN Animales p ON p.IDAnimal = a.IDPadre
LEFT JOIN Identificacion ip ON ip.IDAnimal = p.IDAnimal
WHERE a.Presente <> 0 AND a.EsPajilla = 0;
