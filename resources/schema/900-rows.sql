-- Farm template: rows every farm file starts with.
-- Numbers that the program writes itself (diagnoses, findings, birth and
-- service types, paddock 1, entry reason 1, exit reason 2) must keep their
-- meaning; their texts may be renamed by the farm.

-- Animal categories: odd female, even male. Etiqueta is the fixed label the
-- program looks categories up by; Nombre is the farm's own name. Only limits
-- below 240 months take part in the age search, so adult rows carry 240.
INSERT INTO Categorias (IDCategoria, Nombre, Etiqueta, Maxima, Sexo) VALUES
  (1, 'Hembra Lactante', 'Hembra Lactante', 3, -1),
  (2, 'Macho Lactante', 'Macho Lactante', 3, 0),
  (3, 'Hembra Crecimiento I', 'Hembra Crecimiento I', 6, -1),
  (4, 'Macho Crecimiento I', 'Macho Crecimiento I', 6, 0),
  (5, 'Hembra Crecimiento II', 'Hembra Crecimiento II', 12, -1),
  (6, 'Macho Crecimiento II', 'Macho Crecimiento II', 12, 0),
  (7, 'Hembra apta', 'Novilla Vientre', 240, -1),
  (8, 'Macho Ceba', 'Macho Ceba', 240, 0),
  (9, 'Hembra adulta', 'Vaca', 240, -1),
  (10, 'Reproductor', 'Toro', 240, 0);

-- Indicator tables: the reports only ever UPDATE cells of rows that exist,
-- and page writers walk the rows in order, so every number must be present.
INSERT INTO InformePorTiempo ("Número", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12")
  WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 254)
  SELECT x, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 FROM n;

-- Pages read from the 1st, 70th and 97th row; the production page has 83 rows.
-- Rows 23 to 179 start Null: no report computes them, and a page shows an
-- empty cell rather than a zero that nothing wrote.
INSERT INTO InformeProductividad (numero, "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12")
  WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 179),
       v(x, c) AS (SELECT x, CASE WHEN x <= 22 THEN 0 END FROM n)
  SELECT x, c, c, c, c, c, c, c, c, c, c, c, c FROM v;

INSERT INTO InformePorParto (numero, "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10")
  WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 65)
  SELECT x, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 FROM n;

-- One row per line of a user-defined report; the count bounds its lines.
INSERT INTO InformePorTiempoPersonalizado ("Número", IDFiltro, IDVariable, IDOperacion)
  WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 100)
  SELECT x, 0, 0, 0 FROM n;

-- The one period row; the period dialogs rewrite it before every listing.
INSERT INTO FechasListados (Proyeccion, Inicial, Final)
  VALUES (date('now', 'localtime'), '1950-01-01', date('now', 'localtime'));

-- Birth types (Partos.IDObservacion): 1, 2, 8, 9, 10 are births of 1 to 5
-- young; 4 an abortion; 6 and 7 write a treatment of the dam; 5 is refused.
INSERT INTO ListaObsParto (IDObservacion, descripcion) VALUES
  (1, 'Parto Normal'),
  (2, 'Parto doble'),
  (4, 'Aborto'),
  (5, 'Sin especificar'),
  (6, 'Parto con cría muerta'),
  (7, 'Parto distócico'),
  (8, 'Parto triple'),
  (9, 'Parto cuádruple'),
  (10, 'Parto quíntuple');

-- Diagnoses the birth and pregnancy-check rules write into Curativa.
INSERT INTO ListaDiagnosticos (IDDiagnostico, Descripcion) VALUES
  (19, 'Aborto'),
  (20, 'Cría momificada'),
  (21, 'Cría nacida muerta'),
  (22, 'Parto distócico'),
  (23, 'Muerte o reabsorción embrionaria');

-- Uterus finding of a pregnancy loss recorded by the program.
INSERT INTO ListaHallazgos (IDHallazgo, Descripcion) VALUES (44, 'Pérdida de la gestación');

-- Service types: 4 needs no sire, 3 is an embryo transfer, 6 is seasonal.
INSERT INTO TipoServicio (IDTipoServicio, Descripcion) VALUES
  (1, 'Monta natural'),
  (2, 'Inseminación artificial'),
  (3, 'Transferencia de embriones'),
  (4, 'Calor no servido'),
  (5, 'IATF'),
  (6, 'Monta estacional');

-- Identification types: the name is the Identificacion column it stands for.
INSERT INTO TipoIdentificacion (IDTipoIdentificacion, NombreTipoIdentificacion) VALUES
  (1, 'Nombre'),
  (2, 'Orejera'),
  (3, 'IdentificacionNacional'),
  (4, 'IdentificacionSanitaria');

-- Conception types: natural mating, insemination, embryo transfer, in
-- vitro fertilisation, not known. Sorted by name the third is natural mating,
-- the animal record's default.
INSERT INTO TipoConcepcion (idTipoConcepcion, TipoConcepcion) VALUES
  (1, 'MN'),
  (2, 'IA'),
  (3, 'TE'),
  (4, 'FIV'),
  (5, 'ND');

INSERT INTO TipoDestete (idTipoDestete, TipoDestete) VALUES
  (1, 'Natural'),
  (2, 'Precoz'),
  (3, 'Artificial');

-- The animal import files breeds it cannot place under this name.
INSERT INTO Razas (Nombre, NombreCorto) VALUES ('Desconocido', 'DES');

-- Every newborn and every new animal starts its grazing in paddock 1, under
-- the root paddock 0.
INSERT INTO Potreros (IDPotrero, Nombre, Activo) VALUES (0, 'Todos los potreros', -1);
INSERT INTO Potreros (IDPotrero, Nombre, Activo, IDPotreroPadre) VALUES (1, 'General', -1, 0);

-- Entry reason 1 is a birth; exit reason 2 is a death.
INSERT INTO ListaMotivosEntrada (IDMotivoEntrada, NombreMotivo) VALUES (1, 'Nacimiento'), (6, 'Carga electrónica');
INSERT INTO ListaMotivosSalida (IDMotivoSalida, NombreMotivo) VALUES (1, 'Venta'), (2, 'Muerte');

-- Account types of the economy: 1 income, 2 expense.
INSERT INTO ListaTipos (IDTipo, Descripcion) VALUES (1, 'Ingreso'), (2, 'Egreso');

-- Settings: the main identification is the name; default birth weights (kg)
-- for the cumulative gain of animals first weighed late; the gestation of
-- sheep and goats (days), which links a birth to its service.
INSERT INTO ParametrosVarios (Nombre, Valor) VALUES
  ('TipoIdentificacion', '1'),
  ('PDefectoMachos', '4'),
  ('PDefectoHembras', '3'),
  ('DiasGestacion', '150');

-- Supplies ledger: exit reasons and accounts the program passes by number
-- (2 curative, 3 preventive, 4 transfer to another farm, 8 paddock labour,
-- 9 reproduction, the default of services and embryo transfers). Seeded rows
-- carry fixed GUIDs so every farm file names them alike.
INSERT INTO ListaMotivosSalidaKardex (IDListaMotivosSalidaKardex, Descripcion, GuidListaMotivosSalidaKardex) VALUES
  (2, 'Tratamiento curativo', '{6F1C2A02-5B7E-4D31-9A40-0000000000A2}'),
  (3, 'Tratamiento preventivo', '{6F1C2A03-5B7E-4D31-9A40-0000000000A3}'),
  (4, 'Traslado a otra finca', '{6F1C2A04-5B7E-4D31-9A40-0000000000A4}'),
  (8, 'Labor de potrero', '{6F1C2A08-5B7E-4D31-9A40-0000000000A8}'),
  (9, 'Reproducción', '{6F1C2A09-5B7E-4D31-9A40-0000000000A9}');
INSERT INTO ListaCuentasKardex (IDListaCuentasKardex, Descripcion, GuidListaCuentasKardex) VALUES
  (1, 'Sanidad', '{6F1C2B01-5B7E-4D31-9A40-0000000000B1}'),
  (2, 'Reproducción', '{6F1C2B02-5B7E-4D31-9A40-0000000000B2}');
