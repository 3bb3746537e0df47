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

-- The catalogues below are written by no part of the program: their rows
-- come with the farm file, with the GUIDs the template build derives from
-- table and row, so a reference downloaded or transferred from another
-- farm finds the row. The farm updater adds the rows an older file lacks.

-- Entry reasons: 1 a birth, 2 and 3 entries from another farm (a purchase
-- and a transfer, found by name), 4 an animal recorded without an entry of
-- its own (a recipient, an ancestor; "Otros" is also the fallback of a
-- transfer), 6 the animals of an electronic load. Exit reason 2 is a death.
INSERT INTO ListaMotivosEntrada (IDMotivoEntrada, NombreMotivo) VALUES
  (1, 'Nacimiento'),
  (2, 'Compra'),
  (3, 'Transferencia'),
  (4, 'Otros'),
  (6, 'Carga electrónica');
INSERT INTO ListaMotivosSalida (IDMotivoSalida, NombreMotivo) VALUES (1, 'Venta'), (2, 'Muerte');

-- Account types of the economy: 1 income, 2 expense.
INSERT INTO ListaTipos (IDTipo, Descripcion) VALUES (1, 'Ingreso'), (2, 'Egreso');

-- Concepts of the economy tree, each under its account type. The economic
-- report reads expense concepts 3, 4 and 5 as the variable, assignable
-- fixed and fixed costs of its margins; 6 counts in the expense total only.
INSERT INTO ListaConceptos (IDConcepto, Descripcion, IDTipo) VALUES
  (1, 'Ventas de la producción', 1),
  (2, 'Otros ingresos', 1),
  (3, 'Costos variables', 2),
  (4, 'Costos fijos asignables', 2),
  (5, 'Costos fijos', 2),
  (6, 'Otros egresos', 2);

-- Units of the quantities of paddock labours.
INSERT INTO ListaUnidad (IDUnidad, Unidad) VALUES
  (1, 'Horas'),
  (2, 'Kilos'),
  (3, 'Jornales'),
  (4, 'Litros'),
  (5, 'Bultos'),
  (6, 'Hectáreas'),
  (7, 'Metros'),
  (8, 'Unidades');

-- Calving types, by the number of young born together (the animal record's
-- list).
INSERT INTO ListaTipoParto (IDTipoParto, descripcion) VALUES
  (1, 'Sencillo'),
  (2, 'Gemelo'),
  (3, 'Trillizo'),
  (4, 'Tetrallizo'),
  (5, 'Pentallizo'),
  (6, 'Hexallizo'),
  (7, 'Heptallizo');

-- Grazing types of the paddocks.
INSERT INTO ListaPastoreo (IDPastoreo, Descripcion) VALUES
  (1, 'Continuo'),
  (2, 'Rotacional'),
  (3, 'En franjas'),
  (4, 'Diferido'),
  (5, 'Estabulado');

-- Parts of the reproductive tract a pregnancy-check finding is of
-- (ListaHallazgos.Parte): 0 an ovary, 1 the uterus, 2 the secretion.
INSERT INTO ListaPartes (IDParte) VALUES (0), (1), (2);

-- Kinds of production of the farm's data; the expert system's report names
-- "Carne" and "Leche" and counts any other as mixed.
INSERT INTO ListaExplotacion (IDListaExplotacion, Descripcion) VALUES
  (1, 'Carne'), (2, 'Leche'), (3, 'Doble propósito'), (4, 'Lana');

-- Kinds of birth of the breed registry (CAnimal.TipoNacimiento): single,
-- twins of two females, of two males, of both sexes, more than two, other.
INSERT INTO TipoNacimiento (IDTipoNacimiento, Descripcion) VALUES
  (1, 'Sencillo'), (2, 'Gemelar hembras'), (3, 'Gemelar machos'), (4, 'Gemelar distinto sexo'), (5, 'Múltiple'),
  (6, 'Otro');

-- How a birth went, as the breed registry names it (CAnimal.TipoParto).
INSERT INTO TipoParto (IDTipoParto, Descripcion) VALUES (1, 'Normal'), (2, 'Distócico'), (3, 'Cesárea');

-- The name each identification type shows beside the paddocks.
INSERT INTO TipoIdentificacionDescripcion (IDTipoIdentificacion, Descripcion) VALUES
  (1, 'Nombre'), (2, 'Orejera'), (3, 'Identificación nacional'), (4, 'Identificación sanitaria');

-- Device types of the collars: a group device stands for its whole group.
INSERT INTO TipoDispositivo (IDTipoDispositivo, Descripcion, Grupal) VALUES (1, 'Collar GPS', 0), (2, 'Collar de grupo', -1);

-- Reasons of the milk buyer's other bonus.
INSERT INTO ListaMotivosBonificacionLeche (IDMotivoBonificacion, Descripcion) VALUES
  (1, 'Rebaño libre de brucelosis'), (2, 'Buenas prácticas ganaderas'), (3, 'Producción orgánica'),
  (4, 'Enfriamiento en finca'), (5, 'Fidelidad');

-- The service types a downloaded service names by GUID, under the numbers
-- of TipoServicio.
INSERT INTO LimousinTipoServicio (IDTipoServicio) VALUES (1), (2), (3), (4), (5), (6);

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
  (2, 'Tratamiento curativo', '{6F1C2A02-5B7E-5D31-9A40-0000000000A2}'),
  (3, 'Tratamiento preventivo', '{6F1C2A03-5B7E-5D31-9A40-0000000000A3}'),
  (4, 'Traslado a otra finca', '{6F1C2A04-5B7E-5D31-9A40-0000000000A4}'),
  (8, 'Labor de potrero', '{6F1C2A08-5B7E-5D31-9A40-0000000000A8}'),
  (9, 'Reproducción', '{6F1C2A09-5B7E-5D31-9A40-0000000000A9}');
INSERT INTO ListaCuentasKardex (IDListaCuentasKardex, Descripcion, GuidListaCuentasKardex) VALUES
  (1, 'Sanidad', '{6F1C2B01-5B7E-5D31-9A40-0000000000B1}'),
  (2, 'Reproducción', '{6F1C2B02-5B7E-5D31-9A40-0000000000B2}');

-- Report operations of the farmer's own reports; the numbers are the
-- engine's.
INSERT INTO TotalesOperaciones (IDTotalesOperaciones, Operacion) VALUES
  (1, 'Cantidad'), (2, 'Suma'), (3, 'Promedio'), (4, 'Máximo'), (5, 'Mínimo'),
  (6, 'Mediana'), (7, 'Valores distintos');

-- The field catalogue of the farmer's own listings and reports. A stored
-- field is an expression over the animal (a), its latest calving (upart),
-- its latest weighing (upe) and the listing period (fl); an empty Consulta
-- is a computed field, filled by the computed-column pass under its Nombre.
-- Tipo 'C' marks fields whose values are categories. Sex and presence are
-- stored raw: the pass writes them as H/M and P/NP by the column's name.
INSERT INTO CampoPersonalizado (Nombre, Tipo, Consulta, Activo, Descripcion) VALUES
  ('Animal', 'N', 'a.IDAnimal', -1, 'El animal mismo: en un reporte cuenta los animales'),
  ('Nombre', 'N', 'a.Nombre', -1, 'Identificación del animal'),
  ('Sexo', 'C', 'a.Sexo', -1, 'H hembra, M macho'),
  ('Fecha de nacimiento', 'N', 'date(a.Nacimiento)', -1, 'Fecha de nacimiento del animal'),
  ('Edad en meses', 'N', 'CAST((julianday(fl.Final) - julianday(a.Nacimiento)) / 30.4375 AS INTEGER)', -1, 'Meses cumplidos al final del período'),
  ('Edad en días', 'N', 'CAST(julianday(fl.Final) - julianday(a.Nacimiento) AS INTEGER)', -1, 'Días de vida al final del período'),
  ('Color', 'C', 'a.Color', -1, 'Color del animal'),
  ('Criador', 'C', 'a.Criador', -1, 'Criador del animal'),
  ('Origen', 'C', 'a.Origen', -1, 'Origen del animal'),
  ('Presente', 'C', 'a.Presente', -1, 'P presente, NP fuera de la finca'),
  ('Madre', 'N', '(SELECT m.Nombre FROM Animales m WHERE m.IDAnimal = a.IDMadre)', -1, 'Identificación de la madre'),
  ('Padre', 'N', '(SELECT p.Nombre FROM Animales p WHERE p.IDAnimal = a.IDPadre)', -1, 'Identificación del padre'),
  ('Fecha de ingreso', 'N', 'date(a.FechaIngresoGranja)', -1, 'Fecha en que el animal entró a la finca'),
  ('Fecha de salida', 'N', 'date(a.FechaDeSalida)', -1, 'Fecha en que el animal salió de la finca'),
  ('Fecha de destete', 'N', 'date(a.FechaDestete)', -1, 'Fecha de destete'),
  ('Número de microchip', 'N', 'a.NumeroMicrochip', -1, 'Número del microchip'),
  ('Registro de asociación', 'N', 'a.NumAsoc', -1, 'Número de registro en la asociación'),
  ('Valor actual', 'N', 'a.ValorActual', -1, 'Último valor asignado al animal'),
  ('Número de partos', 'N', 'upart.NumUltimoParto', -1, 'Número del último parto'),
  ('Fecha último parto', 'N', 'date(upart.FechaUltimoParto)', -1, 'Fecha del último parto'),
  ('Días desde el último parto', 'N', 'CAST(julianday(fl.Final) - julianday(upart.FechaUltimoParto) AS INTEGER)', -1, 'Días del último parto al final del período'),
  ('Peso', 'N', 'upe.UltimoPeso', -1, 'Último peso en kg'),
  ('Fecha último pesaje', 'N', 'date(upe.FechaUltimoPesaje)', -1, 'Fecha del último pesaje'),
  ('Raza', 'C', '', -1, 'Composición racial del animal'),
  ('Raza padre', 'C', '', -1, 'Composición racial del padre'),
  ('Raza madre', 'C', '', -1, 'Composición racial de la madre'),
  ('Categoría', 'C', '', -1, 'Categoría del animal por sexo y edad'),
  ('Grupos nombres', 'C', '', -1, 'Grupos en que está el animal'),
  ('Localización potrero', 'C', '', -1, 'Potrero donde está el animal'),
  ('Estado reproductivo hembra', 'C', '', -1, 'Estado reproductivo de la hembra'),
  ('Certificado ADN', 'N', '', -1, 'Certificado de ADN'),
  ('Otra identificación', 'N', '', -1, 'Otra identificación del animal'),
  ('Transponder', 'N', '', -1, 'Número del transponder'),
  ('Lactancia total Lts', 'N', '', -1, 'Litros de la lactancia'),
  ('Lactancia días', 'N', '', -1, 'Días de la lactancia'),
  ('Leche en 305 días', 'N', '', -1, 'Litros a los 305 días'),
  ('Promedio acumulado leche', 'N', '', -1, 'Litros por día de la lactancia'),
  ('LitrosUltimoCl', 'N', '', -1, 'Litros del último control'),
  ('FechaSecado', 'N', '', -1, 'Fecha proyectada de secado'),
  ('Días gestación', 'N', '', -1, 'Días de gestación'),
  ('Fecha preñez', 'N', '', -1, 'Fecha de concepción'),
  ('Días abiertos', 'N', '', -1, 'Días abiertos'),
  ('Días a la concepción', 'N', '', -1, 'Días del parto a la concepción'),
  ('Numero de Servicios', 'N', '', -1, 'Servicios desde el último parto'),
  ('Parto esperado', 'N', '', -1, 'Fecha esperada del parto'),
  ('Interparto promedio', 'N', '', -1, 'Días promedio entre partos'),
  ('Número abortos', 'N', '', -1, 'Abortos en la vida del animal'),
  ('Peso de entore', 'N', '', -1, 'Peso al primer servicio'),
  ('Peso prom hijos al nacimiento', 'N', '', -1, 'Peso promedio de las crías al nacer'),
  ('Peso prom hijos al destete', 'N', '', -1, 'Peso promedio de las crías al destete'),
  ('Ganancia Diaria Peso', 'N', '', -1, 'Ganancia diaria de peso'),
  ('Peso ajustado 8 meses', 'N', '', -1, 'Peso ajustado a 8 meses'),
  ('Peso ajustado 16 meses', 'N', '', -1, 'Peso ajustado a 16 meses'),
  ('CondicionCorporal', 'N', '', -1, 'Condición corporal del último examen'),
  ('Valor', 'N', '', -1, 'Valor del animal por sexo y edad'),
  ('AbueloPaterno', 'N', '', -1, 'Abuelo paterno'),
  ('AbuelaPaterna', 'N', '', -1, 'Abuela paterna'),
  ('AbueloMaterno', 'N', '', -1, 'Abuelo materno'),
  ('AbuelaMaterna', 'N', '', -1, 'Abuela materna'),
  ('Columna_para_anotaciones', 'N', '', -1, 'Columna vacía para anotar a mano');

-- The indicators of the animated charts: code (its row of InformePorTiempo), family
-- (1 population, 2 reproduction, 3 milk, 4 weaning and growth, 5 climate: listed
-- only among all) and the report's label, its block in front where a label repeats.
INSERT INTO ListaIndicador (CodigoIndicador, IDListaTipoIndicador, Nombre) VALUES
  ('1', 1, 'Inv. final de hembras lactantes'),
  ('2', 1, 'Inv. final de machos lactantes'),
  ('3', 1, 'Inv. total lactantes'),
  ('4', 1, 'Inv. final de hembras crecimiento I'),
  ('5', 1, 'Inv. final de machos crecimiento I'),
  ('6', 1, 'Inv. total crecimiento I'),
  ('7', 1, 'Inv. final de hembras crecimiento II'),
  ('8', 1, 'Inv. final de machos crecimiento II'),
  ('9', 1, 'Inv. total crecimiento II'),
  ('10', 1, 'Inv. final hembras edad apta'),
  ('11', 1, 'Inv. final de machos de ceba'),
  ('12', 1, 'Inv. total finalización'),
  ('13', 1, 'Inv. final hemb.adult'),
  ('14', 1, 'Inv. final Reproductores'),
  ('15', 1, 'Inv. total adultos'),
  ('16', 1, 'Inv. total'),
  ('17', 1, 'Total hembras L-CI-CII-F'),
  ('18', 1, 'Total machos L-CI-CII-F'),
  ('19', 1, 'Relación hembra L-CI-CII-F/Hemb.Adult'),
  ('20', 1, 'Relación macho L-CI-CII-F/Hemb.Adult'),
  ('21', 1, 'Total vientres'),
  ('22', 1, 'Relación VIENTRE/REPRODUCTOR'),
  ('23', 1, 'Lactantes - Entradas'),
  ('24', 1, 'Lactantes Entradas - Hembras'),
  ('25', 1, 'Lactantes Entradas - Machos'),
  ('26', 1, 'Lactantes - Salidas'),
  ('27', 1, 'Lactantes Salidas - Hembras'),
  ('28', 1, 'Lactantes Salidas - Machos'),
  ('29', 1, 'Lactantes - Muertes'),
  ('30', 1, 'Lactantes Muertes - Hembras'),
  ('31', 1, 'Lactantes Muertes - Machos'),
  ('32', 1, 'Crecimiento I - Entradas'),
  ('33', 1, 'Crecimiento I Entradas - Hembras'),
  ('34', 1, 'Crecimiento I Entradas - Machos'),
  ('35', 1, 'Crecimiento I - Salidas'),
  ('36', 1, 'Crecimiento I Salidas - Hembras'),
  ('37', 1, 'Crecimiento I Salidas - Machos'),
  ('38', 1, 'Crecimiento I - Muertes'),
  ('39', 1, 'Crecimiento I Muertes - Hembras'),
  ('40', 1, 'Crecimiento I Muertes - Machos'),
  ('41', 1, 'Crecimiento II - Entradas'),
  ('42', 1, 'Crecimiento II Entradas - Hembras'),
  ('43', 1, 'Crecimiento II Entradas - Machos'),
  ('44', 1, 'Crecimiento II - Salidas'),
  ('45', 1, 'Crecimiento II Salidas - Hembras'),
  ('46', 1, 'Crecimiento II Salidas - Machos'),
  ('47', 1, 'Crecimiento II - Muertes'),
  ('48', 1, 'Crecimiento II Muertes - Hembras'),
  ('49', 1, 'Crecimiento II Muertes - Machos'),
  ('50', 1, 'Finalización - Entradas'),
  ('51', 1, 'Finalización Entradas - Hembras Edad Apta'),
  ('52', 1, 'Finalización Entradas - Machos de ceba'),
  ('53', 1, 'Finalización - Salidas'),
  ('54', 1, 'Finalización Salidas - Hembras Edad Apta'),
  ('55', 1, 'Finalización Salidas - Machos de ceba'),
  ('56', 1, 'Finalización - Muertes'),
  ('57', 1, 'Finalización Muertes - Hembras Edad Apta'),
  ('58', 1, 'Finalización Muertes - Machos de ceba'),
  ('59', 1, 'Adultos - Entradas'),
  ('60', 1, 'Primerizas al parto'),
  ('61', 1, 'Adultos Entradas - Hembras Adultas'),
  ('62', 1, 'Adultos Entradas - Reproductores'),
  ('63', 1, 'Adultos - Salidas'),
  ('64', 1, 'Adultos Salidas - Hembras Adultas'),
  ('65', 1, 'Adultos Salidas - Reproductores'),
  ('66', 1, 'Adultos - Muertes'),
  ('67', 1, 'Adultos Muertes - Hembras Adultas'),
  ('68', 1, 'Adultos Muertes - Reproductores'),
  ('69', 1, 'Edad salida - Hembras Lactantes'),
  ('70', 1, 'Edad salida - Machos Lactantes'),
  ('71', 1, 'Edad salida - Hembras Crecimiento I'),
  ('72', 1, 'Edad salida - Machos Crecimiento I'),
  ('73', 1, 'Edad salida - Hembras Crecimiento II'),
  ('74', 1, 'Edad salida - Machos Crecimiento II'),
  ('75', 1, 'Edad salida - Hembras Edad Apta'),
  ('76', 1, 'Edad salida - Machos de Ceba'),
  ('77', 1, 'Edad salida - Hembras Adultas'),
  ('78', 1, 'Edad salida - Reproductores'),
  ('79', 1, 'Edad muerte - Hembras Lactantes'),
  ('80', 1, 'Edad muerte - Machos Lactantes'),
  ('81', 1, 'Edad muerte - Hembras Crecimiento I'),
  ('82', 1, 'Edad muerte - Machos Crecimiento I'),
  ('83', 1, 'Edad muerte - Hembras Crecimiento II'),
  ('84', 1, 'Edad muerte - Machos Crecimiento II'),
  ('85', 1, 'Edad muerte - Hembras Edad Apta'),
  ('86', 1, 'Edad muerte - Machos de Ceba'),
  ('87', 1, 'Edad muerte - Hembras Adultas'),
  ('88', 1, 'Edad muerte - Reproductores'),
  ('89', 2, 'Hembras Crecimiento - % obser. calores 1er serv.'),
  ('90', 2, 'Peso al servicio'),
  ('91', 2, 'Hembras Crecimiento - No. primeros servicios'),
  ('92', 2, 'Edad primer servicio'),
  ('93', 2, 'Intervalo apta-1er servicio'),
  ('94', 2, 'Hembras Crecimiento - No. segundos servicios'),
  ('95', 2, 'Hembras Crecimiento - Intervalo 1-2 serv.'),
  ('96', 2, 'Hembras Crecimiento - % obser. calores 1-2 serv.'),
  ('97', 2, 'Hembras Crecimiento - No. total de servicios'),
  ('98', 2, 'Hembras Crecimiento - % obser. calores'),
  ('99', 2, 'Edad concepción hemb.crecim.'),
  ('100', 2, 'Intervalo apta-concepción'),
  ('101', 2, 'No. partos hemb.crecim.'),
  ('102', 2, 'Edad primer parto'),
  ('103', 2, 'Duración gestación H.C.'),
  ('104', 2, 'Hembras Adultas - % obser. calores 1er serv.'),
  ('105', 2, 'Hembras Adultas - No. primeros servicios'),
  ('106', 2, 'Intervalo parto-1er serv.'),
  ('107', 2, 'Hembras Adultas - No. segundos servicios'),
  ('108', 2, 'Hembras Adultas - Intervalo 1-2 serv.'),
  ('109', 2, 'Hembras Adultas - % obser. calores 1-2 serv.'),
  ('110', 2, 'Hembras Adultas - No. total de servicios'),
  ('111', 2, 'Hembras Adultas - % obser. calores'),
  ('112', 2, 'Inter. 1er serv.-concep.'),
  ('113', 2, 'Intervalo parto-concepción'),
  ('114', 2, 'No. partos hemb.adult.'),
  ('115', 2, 'Intervalo entre partos'),
  ('116', 2, 'Duración gestación H.A.'),
  ('117', 2, '% preñez 1er serv. hemb.crec.'),
  ('118', 2, '% preñez 1er serv. hemb.adult'),
  ('119', 2, '% 30 días'),
  ('120', 2, '% 60 días'),
  ('121', 2, '% 90 días'),
  ('122', 2, '% 120 días'),
  ('123', 2, '% 150 días'),
  ('124', 2, '% 180 días'),
  ('125', 2, '% 210 días'),
  ('126', 2, '% 240 días'),
  ('127', 2, '%  > 240 días'),
  ('128', 2, 'serv./concepción hemb.crec.'),
  ('129', 2, 'serv./concepción hemb.adult'),
  ('130', 2, '% < 24 meses'),
  ('131', 2, '% 24-30 meses'),
  ('132', 2, '% 30 a 36 meses'),
  ('133', 2, '% > 36 meses'),
  ('134', 2, '% 0-99 días gestación'),
  ('135', 2, '% 100-199 días gestación'),
  ('136', 2, '% 200-289 días gestación'),
  ('137', 2, 'Sin cálculo'),
  ('138', 2, '% Hembras gestantes'),
  ('139', 2, 'No. abortos hemb.crec.'),
  ('140', 2, '% abortos hemb.crec.'),
  ('141', 2, 'No. abortos hemb.adult.'),
  ('142', 2, '% abortos hemb.adult.'),
  ('143', 2, 'No. total abortos'),
  ('144', 2, '% total abortos'),
  ('145', 2, 'No. mortinatos hemb.crec.'),
  ('146', 2, '% mortinatos hemb.crec.'),
  ('147', 2, 'No. mortinatos hemb.adult'),
  ('148', 2, '% mortinatos hemb.adult.'),
  ('149', 2, 'No. total mortinatos'),
  ('150', 2, '% total mortinatos'),
  ('151', 3, 'Inventario Hembras'),
  ('152', 3, 'No. hembras en ordeño'),
  ('153', 3, '% hembras en producción'),
  ('154', 3, 'Días en producción'),
  ('155', 3, 'Prod. prom. Hembra/día'),
  ('156', 3, 'Producción día'),
  ('157', 3, 'Prod. total'),
  ('158', 3, '1er día'),
  ('159', 3, '30 días'),
  ('160', 3, '60 días'),
  ('161', 3, '90 días'),
  ('162', 3, '120 días'),
  ('163', 3, '150 días'),
  ('164', 3, '180 días'),
  ('165', 3, '210 días'),
  ('166', 3, '240 días'),
  ('167', 3, '270 días'),
  ('168', 3, '305 días'),
  ('169', 3, 'Lactancias'),
  ('170', 3, 'Duración lactancias'),
  ('171', 3, 'Días secos'),
  ('172', 3, 'Litros lactancia'),
  ('173', 3, 'Litros/Hembra/día'),
  ('174', 3, 'Litros a 305 días'),
  ('175', 4, 'Hembras - Edad destete'),
  ('176', 4, 'Hembras - Peso destete'),
  ('177', 4, 'Hembras - Nacimiento'),
  ('178', 4, 'Hembras - 1 mes'),
  ('179', 4, 'Hembras - 2 meses'),
  ('180', 4, 'Hembras - 3 meses'),
  ('181', 4, 'Hembras - 4 meses'),
  ('182', 4, 'Hembras - 5 meses'),
  ('183', 4, 'Hembras - 6 meses'),
  ('184', 4, 'Hembras - 7 meses'),
  ('185', 4, 'Hembras - 8 meses'),
  ('186', 4, 'Hembras - 9 meses'),
  ('187', 4, 'Hembras - 10 meses'),
  ('188', 4, 'Hembras - 11 meses'),
  ('189', 4, 'Hembras - 12 meses'),
  ('190', 4, 'Hembras - 14 meses'),
  ('191', 4, 'Hembras - 16 meses'),
  ('192', 4, 'Hembras - 18 meses'),
  ('193', 4, 'Hembras - 20 meses'),
  ('194', 4, 'Hembras - 22 meses'),
  ('195', 4, 'Hembras - 24 meses'),
  ('196', 4, 'Hembras - 26 meses'),
  ('197', 4, 'Hembras - 28 meses'),
  ('198', 4, 'Hembras - 30 meses'),
  ('199', 4, 'Hembras - 32 meses'),
  ('200', 4, 'Hembras - 34 meses'),
  ('201', 4, 'Hembras - 36 meses'),
  ('202', 4, 'Hembras - 38 meses'),
  ('203', 4, 'Hembras - 40 meses'),
  ('204', 4, 'Machos - Edad destete'),
  ('205', 4, 'Machos - Peso destete'),
  ('206', 4, 'Machos - Nacimiento'),
  ('207', 4, 'Machos - 1 mes'),
  ('208', 4, 'Machos - 2 meses'),
  ('209', 4, 'Machos - 3 meses'),
  ('210', 4, 'Machos - 4 meses'),
  ('211', 4, 'Machos - 5 meses'),
  ('212', 4, 'Machos - 6 meses'),
  ('213', 4, 'Machos - 7 meses'),
  ('214', 4, 'Machos - 8 meses'),
  ('215', 4, 'Machos - 9 meses'),
  ('216', 4, 'Machos - 10 meses'),
  ('217', 4, 'Machos - 11 meses'),
  ('218', 4, 'Machos - 12 meses'),
  ('219', 4, 'Machos - 14 meses'),
  ('220', 4, 'Machos - 16 meses'),
  ('221', 4, 'Machos - 18 meses'),
  ('222', 4, 'Machos - 20 meses'),
  ('223', 4, 'Machos - 22 meses'),
  ('224', 4, 'Machos - 24 meses'),
  ('225', 4, 'Machos - 26 meses'),
  ('226', 4, 'Machos - 28 meses'),
  ('227', 4, 'Machos - 30 meses'),
  ('228', 4, 'Machos - 32 meses'),
  ('229', 4, 'Machos - 34 meses'),
  ('230', 4, 'Machos - 36 meses'),
  ('231', 4, 'Machos - 38 meses'),
  ('232', 4, 'Machos - 40 meses'),
  ('233', 4, 'Peso vivo - Hembras lactantes'),
  ('234', 4, 'Peso vivo - Machos lactantes'),
  ('235', 4, 'Peso vivo - Hembras crecimiento I'),
  ('236', 4, 'Peso vivo - Machos crecimiento I'),
  ('237', 4, 'Peso vivo - Hembras crecimiento II'),
  ('238', 4, 'Peso vivo - Machos crecimiento II'),
  ('239', 4, 'Hembras en edad de aptas'),
  ('240', 4, 'Peso vivo - Machos de ceba'),
  ('241', 4, 'Peso vivo - Hemb.Adult.'),
  ('242', 4, 'Peso vivo - Reproductores'),
  ('243', 4, 'Kg. totales'),
  ('244', 4, 'Peso salida - Hembras lactantes'),
  ('245', 4, 'Peso salida - Machos lactantes'),
  ('246', 4, 'Peso salida - Hembras crecimiento I'),
  ('247', 4, 'Peso salida - Machos crecimiento I'),
  ('248', 4, 'Peso salida - Hembras crecimiento II'),
  ('249', 4, 'Peso salida - Machos crecimiento II'),
  ('250', 4, 'Hembras en crecimiento'),
  ('251', 4, 'Peso salida - Machos de ceba'),
  ('252', 4, 'Peso salida - hemb.adult.'),
  ('253', 4, 'Peso salida - Reproductores'),
  ('254', 4, 'Kgs Total'),
  ('255', 5, 'ITH promedio'),
  ('256', 5, 'Lluvia total');

-- The seven automatic-analysis parameters, without values: the parameters
-- window stores each one on its row.
INSERT INTO ParamAnalisisAutomatico (IDParamAnalisisAutomatico, Nombre) VALUES
  (1, '% Materia Seca Carne'),
  (2, '% Materia Seca Leche'),
  (3, 'Edad a Mercado (Días)'),
  (4, 'Capacidad de carga (Hembras Adultas/Ha)'),
  (5, 'Area para hembras adultas'),
  (6, 'Peso Adulto Promedio'),
  (7, 'Peso a Edad de Apta');
