-- The breed-registry check-list and its evaluation listing. One row per
-- present animal (no straws) born in the listing period (FechasListados,
-- which the check-list sets to the 1825 days up to today before it reads).
--
-- Column              Source
-- numeromicrochip     Animales.NumeroMicrochip
-- prefijo             Prefijo.Prefijo of breed 1 (RazaAnimales.IDRaza1)
-- anonacimiento       year of Nacimiento, as text
-- letraanno           Anno.Letra of that year
-- nombre              Animales.Nombre
-- orejaderecha,       the tattoo (Identificacion.Orejera) in the place its
-- orejaizquierda,     PosicionTatuaje names ("izquierda", "cola"; any other
-- cola                place, or none, is the right ear)
-- genero              'Hembra', 'Macho', Null for an unknown sex
-- raza, porcraza      breed 1's name and its share in percent, as text
-- color               Animales.Color
-- tipoparto           ListaTipoParto, tipoconcepcion TipoConcepcion,
-- tipodestete         TipoDestete, by the animal's codes
-- nacimiento          date of birth
-- pesoajustadonacim   the weighing of the birth day
-- pescrotal           the latest scrotal circumference
-- pesoajustadoN,      the weight adjusted to N days (120, 150, 210) by the
-- fechaajusteN        weighings' rule: the weighing nearest to birth + N days
--                     within MargenPesoAjustado days, then
--                     (weight - b) / days from birth * N + b, b the birth
--                     weighing or the default birth weight of the sex,
--                     two decimals; the date is birth + N days
-- fechaajusteactual,  the same at the farm's evaluation age (EdadAjustePeso)
-- pesoajustadoactual
-- fechadestete,       Animales.FechaDestete and the weighing of that day
-- pesoajustadodestete
-- registropadre,      each parent's registry number and identification
-- idpadre,            (Identificacion.Nombre, else the parent's name)
-- registromadre,
-- idmadre
-- seleccion           0: nothing ticked until the farmer ticks it
-- idanimal            Animales.IDAnimal
--
-- Each animal's weighings are read once, in one range of the index on
-- (IDAnimal, Fecha, Peso): a single pass keeps the six weighings the fields
-- need (birth day, the three ages, the evaluation age, weaning day).

-- One row per listed animal with its weighings' rowids. A nearest-weighing
-- key packs the distance in days above the rowid, so MIN picks the nearest,
-- the first entered among those as near; a same-day key is the date then
-- the rowid, so MIN picks the earliest entered of the day. W holds the six
-- rowids as 20-digit fields (-1 for none) in that order; they are the
-- animal's own weighings, so each is fetched by its rowid alone. The
-- bounds are worked out once per animal (LIMIT -1 keeps each level from
-- being merged into the next, which would work them out again for every
-- weighing).
CREATE VIEW sb_SeleccionIlvo AS
SELECT k.*,
       COALESCE(wn.Peso, CASE WHEN k.Sexo = 0 THEN k.DefectoMacho ELSE k.DefectoHembra END) AS Base,
       wn.Peso AS PesoNacimiento,
       NULLIF(CAST(substr(k.W, 21, 20) AS INTEGER), -1) AS P120,
       NULLIF(CAST(substr(k.W, 41, 20) AS INTEGER), -1) AS P150,
       NULLIF(CAST(substr(k.W, 61, 20) AS INTEGER), -1) AS P210,
       NULLIF(CAST(substr(k.W, 81, 20) AS INTEGER), -1) AS PEvaluacion,
       NULLIF(CAST(substr(k.W, 101, 20) AS INTEGER), -1) AS PDestete,
       (SELECT e.PEscrotal FROM PEscrotal e WHERE e.IDAnimal = k.IDAnimal AND e.Fecha IS NOT NULL
        ORDER BY e.Fecha DESC, e.rowid DESC LIMIT 1) AS PEscrotal
FROM (SELECT k.*,
             (SELECT printf('%020d%020d%020d%020d%020d%020d',
                       IFNULL(CAST(substr(MIN(CASE WHEN x.Peso IS NOT NULL AND x.Fecha >= k.Nacimiento
                                                   AND x.Fecha < k.Nacimiento1
                                              THEN x.Fecha || char(1) || printf('%020d', x.rowid) END), -20)
                                   AS INTEGER), -1),
                       IFNULL(MIN(CASE WHEN x.Peso IS NOT NULL AND x.Fecha >= k.D120 AND x.Fecha < k.H120
                                  THEN CAST(abs(julianday(date(x.Fecha)) - k.J120) AS INTEGER) * 4294967296
                                       + x.rowid END) % 4294967296, -1),
                       IFNULL(MIN(CASE WHEN x.Peso IS NOT NULL AND x.Fecha >= k.D150 AND x.Fecha < k.H150
                                  THEN CAST(abs(julianday(date(x.Fecha)) - k.J150) AS INTEGER) * 4294967296
                                       + x.rowid END) % 4294967296, -1),
                       IFNULL(MIN(CASE WHEN x.Peso IS NOT NULL AND x.Fecha >= k.D210 AND x.Fecha < k.H210
                                  THEN CAST(abs(julianday(date(x.Fecha)) - k.J210) AS INTEGER) * 4294967296
                                       + x.rowid END) % 4294967296, -1),
                       IFNULL(MIN(CASE WHEN x.Peso IS NOT NULL AND x.Fecha >= k.DEvaluacion AND x.Fecha < k.HEvaluacion
                                  THEN CAST(abs(julianday(date(x.Fecha)) - k.JEvaluacion) AS INTEGER) * 4294967296
                                       + x.rowid END) % 4294967296, -1),
                       IFNULL(CAST(substr(MIN(CASE WHEN x.Fecha >= k.FechaDestete AND x.Fecha < k.FechaDestete1
                                              THEN x.Fecha || char(1) || printf('%020d', x.rowid) END), -20)
                                   AS INTEGER), -1))
              FROM Pesajes x WHERE x.IDAnimal = k.IDAnimal) AS W
      FROM (SELECT k.*, date(k.JN + 1) AS Nacimiento1, date(k.FechaDestete, '+1 day') AS FechaDestete1,
                   CASE WHEN k.Margen IS NOT NULL THEN date(k.JN + 120 - k.Margen) END AS D120,
                   CASE WHEN k.Margen IS NOT NULL THEN date(k.JN + 120 + 1 + k.Margen) END AS H120,
                   k.JN + 120 AS J120,
                   CASE WHEN k.Margen IS NOT NULL THEN date(k.JN + 150 - k.Margen) END AS D150,
                   CASE WHEN k.Margen IS NOT NULL THEN date(k.JN + 150 + 1 + k.Margen) END AS H150,
                   k.JN + 150 AS J150,
                   CASE WHEN k.Margen IS NOT NULL THEN date(k.JN + 210 - k.Margen) END AS D210,
                   CASE WHEN k.Margen IS NOT NULL THEN date(k.JN + 210 + 1 + k.Margen) END AS H210,
                   k.JN + 210 AS J210,
                   CASE WHEN k.Margen IS NOT NULL AND k.Evaluacion > 0
                        THEN date(k.JN + k.Evaluacion - k.Margen) END AS DEvaluacion,
                   CASE WHEN k.Margen IS NOT NULL AND k.Evaluacion > 0
                        THEN date(k.JN + k.Evaluacion + 1 + k.Margen) END AS HEvaluacion,
                   k.JN + k.Evaluacion AS JEvaluacion
            FROM (SELECT a.IDAnimal, a.Nombre, a.NumeroMicrochip, date(a.Nacimiento) AS Nacimiento,
                         julianday(date(a.Nacimiento)) AS JN, a.Sexo, a.Color,
                         a.IDTipoParto, a.idTipoConcepcion, a.idTipoDestete, date(a.FechaDestete) AS FechaDestete,
                         a.IDMadre, a.IDPadre, i.Orejera AS Orejera, t.Posicion AS Lugar,
                         t.Posicion LIKE '%cola%' AS EnCola, t.Posicion LIKE '%izquierda%' AS EnIzquierda,
                         ra.IDRaza1 AS IDRaza1, ra.Num1 AS Num1, ra.Den1 AS Den1,
                         p.Margen AS Margen, p.Evaluacion AS Evaluacion,
                         p.DefectoMacho AS DefectoMacho, p.DefectoHembra AS DefectoHembra
                  FROM Animales a
                  INNER JOIN (SELECT date(Inicial) AS I, date(Final) AS F FROM FechasListados LIMIT 1) f
                    ON date(a.Nacimiento) >= f.I AND date(a.Nacimiento) <= f.F
                  LEFT JOIN Identificacion i
                    ON i.rowid = (SELECT MIN(j.rowid) FROM Identificacion j WHERE j.IDAnimal = a.IDAnimal)
                  LEFT JOIN PosicionTatuaje t ON t.idPosicion = a.PosicionTatuaje
                  LEFT JOIN RazaAnimales ra
                    ON ra.rowid = (SELECT MIN(r.rowid) FROM RazaAnimales r WHERE r.IDAnimal = a.IDAnimal)
                  -- The weighings' settings, read once as typed (a decimal comma
                  -- included) and taken to whole numbers, a half to the even one.
                  CROSS JOIN (SELECT mt + CASE WHEN m - mt > 0.5 OR (m - mt = 0.5 AND mt % 2 <> 0) THEN 1
                                        WHEN m - mt < -0.5 OR (m - mt = -0.5 AND mt % 2 <> 0) THEN -1 ELSE 0 END AS Margen,
                                     et + CASE WHEN e - et > 0.5 OR (e - et = 0.5 AND et % 2 <> 0) THEN 1
                                        WHEN e - et < -0.5 OR (e - et = -0.5 AND et % 2 <> 0) THEN -1 ELSE 0 END AS Evaluacion,
                                     dmt + CASE WHEN dm - dmt > 0.5 OR (dm - dmt = 0.5 AND dmt % 2 <> 0) THEN 1
                                        WHEN dm - dmt < -0.5 OR (dm - dmt = -0.5 AND dmt % 2 <> 0) THEN -1 ELSE 0 END AS DefectoMacho,
                                     dht + CASE WHEN dh - dht > 0.5 OR (dh - dht = 0.5 AND dht % 2 <> 0) THEN 1
                                        WHEN dh - dht < -0.5 OR (dh - dht = -0.5 AND dht % 2 <> 0) THEN -1 ELSE 0 END AS DefectoHembra
                              FROM (SELECT m, CAST(m AS INTEGER) AS mt, e, CAST(e AS INTEGER) AS et,
                                           dm, CAST(dm AS INTEGER) AS dmt, dh, CAST(dh AS INTEGER) AS dht
                                    FROM (SELECT (SELECT CAST(replace(Valor, ',', '.') AS REAL) FROM ParametrosVarios
                                    WHERE rowid = (SELECT MIN(rowid) FROM ParametrosVarios WHERE Nombre = 'MargenPesoAjustado')) AS m,
                                                 (SELECT CAST(replace(Valor, ',', '.') AS REAL) FROM ParametrosVarios
                                    WHERE rowid = (SELECT MIN(rowid) FROM ParametrosVarios WHERE Nombre = 'EdadAjustePeso')) AS e,
                                                 (SELECT CAST(replace(Valor, ',', '.') AS REAL) FROM ParametrosVarios
                                    WHERE rowid = (SELECT MIN(rowid) FROM ParametrosVarios WHERE Nombre = 'PesoNacimientoMachos')) AS dm,
                                                 (SELECT CAST(replace(Valor, ',', '.') AS REAL) FROM ParametrosVarios
                                    WHERE rowid = (SELECT MIN(rowid) FROM ParametrosVarios WHERE Nombre = 'PesoNacimientoHembras')) AS dh))) p
                  WHERE a.Presente <> 0 AND IFNULL(a.EsPajilla, 0) = 0) k
            LIMIT -1) k
      LIMIT -1) k
LEFT JOIN Pesajes wn ON wn.rowid = NULLIF(CAST(substr(k.W, 1, 20) AS INTEGER), -1);

-- The 35 fields of SeleccionIlvo in its own column order, so that
-- INSERT INTO SeleccionIlvo SELECT * fills it. The weighings are fetched
-- by their rowids alone, and the birth day's julian number is the one
-- worked out above.
CREATE VIEW sb_SeleccionIlvoFilas AS
SELECT CAST(strftime('%Y', s.Nacimiento) AS TEXT) AS anonacimiento,
       CASE WHEN s.EnCola THEN s.Orejera END AS cola,
       s.Color AS color,
       CASE WHEN w120.rowid IS NOT NULL THEN date(s.J120) END AS fechaajuste120,
       CASE WHEN w150.rowid IS NOT NULL THEN date(s.J150) END AS fechaajuste150,
       CASE WHEN w210.rowid IS NOT NULL THEN date(s.J210) END AS fechaajuste210,
       CASE WHEN wu.rowid IS NOT NULL THEN date(s.JEvaluacion) END AS fechaajusteactual,
       s.FechaDestete AS fechadestete,
       CASE WHEN s.Sexo IS NULL THEN NULL WHEN s.Sexo = 0 THEN 'Macho' ELSE 'Hembra' END AS genero,
       s.IDAnimal AS idanimal,
       IFNULL(im.Nombre, m.Nombre) AS idmadre,
       IFNULL(ip.Nombre, p.Nombre) AS idpadre,
       n.Letra AS letraanno,
       s.Nacimiento AS nacimiento,
       s.Nombre AS nombre,
       s.NumeroMicrochip AS numeromicrochip,
       CASE WHEN s.EnIzquierda OR s.EnCola THEN NULL ELSE s.Orejera END AS orejaderecha,
       CASE WHEN s.EnIzquierda THEN s.Orejera END AS orejaizquierda,
       s.PEscrotal AS pescrotal,
       CASE WHEN julianday(date(w120.Fecha)) - s.JN > 0 THEN
         round((w120.Peso - IFNULL(s.Base, 0)) / (julianday(date(w120.Fecha)) - s.JN) * 120 + IFNULL(s.Base, 0), 2)
       END AS pesoajustado120,
       CASE WHEN julianday(date(w150.Fecha)) - s.JN > 0 THEN
         round((w150.Peso - IFNULL(s.Base, 0)) / (julianday(date(w150.Fecha)) - s.JN) * 150 + IFNULL(s.Base, 0), 2)
       END AS pesoajustado150,
       CASE WHEN julianday(date(w210.Fecha)) - s.JN > 0 THEN
         round((w210.Peso - IFNULL(s.Base, 0)) / (julianday(date(w210.Fecha)) - s.JN) * 210 + IFNULL(s.Base, 0), 2)
       END AS pesoajustado210,
       CASE WHEN julianday(date(wu.Fecha)) - s.JN > 0 THEN
         round((wu.Peso - IFNULL(s.Base, 0)) / (julianday(date(wu.Fecha)) - s.JN) * s.Evaluacion
               + IFNULL(s.Base, 0), 2)
       END AS pesoajustadoactual,
       wd.Peso AS pesoajustadodestete,
       s.PesoNacimiento AS pesoajustadonacim,
       CASE WHEN s.Num1 IS NULL OR IFNULL(s.Den1, 0) = 0 THEN NULL
            WHEN 100.0 * s.Num1 / s.Den1 = CAST(100.0 * s.Num1 / s.Den1 AS INTEGER)
              THEN CAST(CAST(100.0 * s.Num1 / s.Den1 AS INTEGER) AS TEXT)
            ELSE CAST(round(100.0 * s.Num1 / s.Den1, 4) AS TEXT) END AS porcraza,
       pf.Prefijo AS prefijo,
       r.Nombre AS raza,
       m.NumAsoc AS registromadre,
       p.NumAsoc AS registropadre,
       0 AS seleccion,
       tc.TipoConcepcion AS tipoconcepcion,
       td.TipoDestete AS tipodestete,
       tp.descripcion AS tipoparto
FROM sb_SeleccionIlvo s
LEFT JOIN Pesajes w120 ON w120.rowid = s.P120
LEFT JOIN Pesajes w150 ON w150.rowid = s.P150
LEFT JOIN Pesajes w210 ON w210.rowid = s.P210
LEFT JOIN Pesajes wu ON wu.rowid = s.PEvaluacion
LEFT JOIN Pesajes wd ON wd.rowid = s.PDestete
LEFT JOIN Razas r ON r.IDRaza = s.IDRaza1
LEFT JOIN Prefijo pf ON pf.rowid = (SELECT MIN(x.rowid) FROM Prefijo x WHERE x.IDRaza = s.IDRaza1)
LEFT JOIN Anno n ON n.rowid = (SELECT MIN(x.rowid) FROM Anno x WHERE x.Anno = strftime('%Y', s.Nacimiento))
LEFT JOIN ListaTipoParto tp ON tp.IDTipoParto = s.IDTipoParto
LEFT JOIN TipoConcepcion tc ON tc.idTipoConcepcion = s.idTipoConcepcion
LEFT JOIN TipoDestete td ON td.idTipoDestete = s.idTipoDestete
LEFT JOIN Animales m ON m.IDAnimal = s.IDMadre
LEFT JOIN Identificacion im ON im.rowid = (SELECT MIN(x.rowid) FROM Identificacion x WHERE x.IDAnimal = s.IDMadre)
LEFT JOIN Animales p ON p.IDAnimal = s.IDPadre
LEFT JOIN Identificacion ip ON ip.rowid = (SELECT MIN(x.rowid) FROM Identificacion x WHERE x.IDAnimal = s.IDPadre);

-- The check-list's rows for the breed registry, by name.
CREATE VIEW cns_SeleccionIlvo AS
SELECT * FROM sb_SeleccionIlvoFilas ORDER BY nombre, idanimal;

-- The check-list's rows for the second breeders' association: the same
-- animals and fields.
CREATE VIEW cns_SeleccionCoc AS
SELECT * FROM sb_SeleccionIlvoFilas ORDER BY nombre, idanimal;

-- The evaluation listing's rows: the animal first, then its 32 fields.
CREATE VIEW vw_SeleccionIlvoParaRegistro AS
SELECT idanimal AS Animal, numeromicrochip, prefijo, anonacimiento, letraanno, nombre, orejaderecha, orejaizquierda,
       cola, genero, raza, porcraza, color, tipoparto, tipoconcepcion, nacimiento, pesoajustadonacim, pescrotal,
       pesoajustado120, fechaajuste120, pesoajustado150, fechaajuste150, pesoajustado210, fechaajuste210,
       fechaajusteactual, pesoajustadoactual, fechadestete, pesoajustadodestete, tipodestete, registropadre, idpadre,
       registromadre, idmadre
FROM sb_SeleccionIlvoFilas ORDER BY nombre, idanimal;
