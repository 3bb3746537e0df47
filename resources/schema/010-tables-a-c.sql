-- Farm template: tables A to C.
-- Conventions in README.md of this folder.

CREATE TABLE Abortos (
  Aborto INTEGER,
  EdadFeto REAL,
  Fecha DATETIME,
  IDAnimal INTEGER,
  Observaciones TEXT COLLATE NOCASE_ES,
  Sexo BOOLEAN,
  GuidAborto TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_Abortos_GuidAborto ON Abortos (GuidAborto);
CREATE INDEX ix_Abortos_IDAnimal_Fecha ON Abortos (IDAnimal, Fecha);
CREATE INDEX ix_Abortos_Fecha ON Abortos (Fecha);

CREATE TABLE Aforos (
  Aforo REAL,
  Fecha DATETIME,
  IDPotrero INTEGER,
  Unidades TEXT COLLATE NOCASE_ES,
  GuidAforo TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_Aforos_GuidAforo ON Aforos (GuidAforo);

CREATE TABLE AnalisisAforo (
  IDAnalisisAforo INTEGER PRIMARY KEY AUTOINCREMENT,
  Aforo REAL,
  AreaFinca REAL,
  CapacidadCarga REAL,
  DiasPastoreo REAL,
  DiasRecuperacion REAL,
  Fecha DATETIME,
  IDPotrero INTEGER,
  PesoAnimal REAL,
  PorcentajeMateriaSeca REAL,
  PorcentajePerdidaClima REAL,
  PorcentajePerdidaMalezas REAL,
  PorcentajePerdidaPastoreo REAL,
  PorcentajeSuplemento REAL,
  ProduccionAnimal REAL,
  Tipo TEXT COLLATE NOCASE_ES,
  GuidAnalisisAforo TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_AnalisisAforo_GuidAnalisisAforo ON AnalisisAforo (GuidAnalisisAforo);

CREATE TABLE AnalisisCO2 (
  IDAnalisisCO2 INTEGER PRIMARY KEY AUTOINCREMENT,
  Anio INTEGER,
  AreaHectareas REAL,
  CriasHembraAnio REAL,
  DiasPastoreo INTEGER,
  DiasRecuperacion INTEGER,
  Fecha DATETIME,
  GananciaDiariaCriaKg REAL,
  IDPotrero INTEGER,
  KilosCO2AnioArboles REAL,
  KilosCO2KiloCarne REAL,
  KilosCO2LitroLeche REAL,
  KilosCO2Mt2 REAL,
  Metro2 REAL,
  PesoAnimal REAL,
  PesoPromedioCria REAL,
  PorcentajeProteinaCruda REAL,
  PorcentajeSuplementacion REAL,
  PorcentajeVacasProduccion REAL,
  ProduccionCarne REAL,
  ProduccionLeche REAL,
  Tipo TEXT COLLATE NOCASE_ES,
  GuidAnalisisCO2 TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_AnalisisCO2_GuidAnalisisCO2 ON AnalisisCO2 (GuidAnalisisCO2);

CREATE TABLE AnalisisMineral (
  IDAnalisisMineral INTEGER PRIMARY KEY AUTOINCREMENT,
  AzufreMgKg REAL,
  BoroMgKg REAL,
  CalcioPorcentaje REAL,
  CobreMgKg REAL,
  Fecha DATETIME,
  FosforoPorcentaje REAL,
  GDP REAL,
  HierroMgKg REAL,
  IDPotrero INTEGER,
  KgAlimento REAL,
  Litros REAL,
  MagnesioPorcentaje REAL,
  ManganesoMgKg REAL,
  MateriaSecaPorcentaje REAL,
  PesoAnimal REAL,
  PotasioPorcentaje REAL,
  PotencialAbsorcionBo REAL,
  PotencialAbsorcionCa REAL,
  PotencialAbsorcionCu REAL,
  PotencialAbsorcionFe REAL,
  PotencialAbsorcionK REAL,
  PotencialAbsorcionMg REAL,
  PotencialAbsorcionMn REAL,
  PotencialAbsorcionP REAL,
  PotencialAbsorcionS REAL,
  PotencialAbsorcionZn REAL,
  Tipo TEXT COLLATE NOCASE_ES,
  ZincMgKg REAL,
  GuidAnalisisMineral TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_AnalisisMineral_GuidAnalisisMineral ON AnalisisMineral (GuidAnalisisMineral);

CREATE TABLE AnalisisMineralDetalle (
  IDAnalisisMineralDetalle INTEGER PRIMARY KEY AUTOINCREMENT,
  Alimento TEXT COLLATE NOCASE_ES,
  AzufreMgKg REAL,
  BoroMgKg REAL,
  CalcioPorcentaje REAL,
  CobreMgKg REAL,
  Fila INTEGER,
  FosforoPorcentaje REAL,
  HierroMgKg REAL,
  IDAnalisisMineral INTEGER,
  KgAlimento REAL,
  MagnesioPorcentaje REAL,
  ManganesoMgKg REAL,
  MateriaSecaPorcentaje REAL,
  PotasioPorcentaje REAL,
  ZincMgKg REAL,
  GuidAnalisisMineralDetalle TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_AnalisisMineralDetalle_GuidAnalisisMineralDetalle ON AnalisisMineralDetalle (GuidAnalisisMineralDetalle);

CREATE TABLE AnalisisNutricional (
  IDAnalisisNutricional INTEGER PRIMARY KEY AUTOINCREMENT,
  Energia REAL,
  FDAPorcentaje REAL,
  FDNPorcentaje REAL,
  Fecha DATETIME,
  IDPotrero INTEGER,
  KgAlimento REAL,
  KilosGananciaDiaria REAL,
  MateriaSecaPorcentaje REAL,
  PesoAnimal REAL,
  PorcentajeGrasa REAL,
  PorcentajeProteina REAL,
  PotencialLitros REAL,
  ProteinaPasantePorcentaje REAL,
  ProteinaPorcentaje REAL,
  Tipo TEXT COLLATE NOCASE_ES,
  GuidAnalisisNutricional TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_AnalisisNutricional_GuidAnalisisNutricional ON AnalisisNutricional (GuidAnalisisNutricional);

CREATE TABLE AnalisisNutricionalDetalle (
  IDAnalisisNutricionalDetalle INTEGER PRIMARY KEY AUTOINCREMENT,
  Alimento TEXT COLLATE NOCASE_ES,
  Energia REAL,
  FDAPorcentaje REAL,
  FDNPorcentaje REAL,
  Fila INTEGER,
  IDAnalisisNutricional INTEGER,
  KgAlimento REAL,
  MateriaSecaPorcentaje REAL,
  ProteinaPasantePorcentaje REAL,
  ProteinaPorcentaje REAL,
  GuidAnalisisNutricionalDetalle TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_AnalisisNutricionalDetalle_GuidAnalisisNutricionalDetalle ON AnalisisNutricionalDetalle (GuidAnalisisNutricionalDetalle);

CREATE TABLE AnimalACC (
  IDAnimalACC INTEGER PRIMARY KEY AUTOINCREMENT,
  IDAnimal INTEGER,
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX ix_AnimalACC_IDAnimal ON AnimalACC (IDAnimal);

CREATE TABLE AnimalEPD (
  IDAnimalEPD INTEGER PRIMARY KEY AUTOINCREMENT,
  IDAnimal INTEGER,
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX ix_AnimalEPD_IDAnimal ON AnimalEPD (IDAnimal);

CREATE TABLE Animales (
  IDAnimal INTEGER PRIMARY KEY AUTOINCREMENT,
  CertificadoADN TEXT COLLATE NOCASE_ES,
  Color TEXT COLLATE NOCASE_ES,
  Comentarios TEXT COLLATE NOCASE_ES,
  Criador TEXT COLLATE NOCASE_ES,
  Cuernos BOOLEAN DEFAULT 0,
  Destino INTEGER,
  EdadEmbrion INTEGER,
  EsPajilla BOOLEAN DEFAULT 0,
  Familia TEXT COLLATE NOCASE_ES,
  FechaAsignMicro DATETIME,
  FechaCastracion DATETIME,
  FechaDeSalida DATETIME,
  FechaDestete DATETIME,
  FechaIngresoGranja DATETIME,
  FechaRegistro DATETIME,
  FechaUltimaValorizacion TEXT COLLATE NOCASE_ES,
  FincaNacimiento TEXT COLLATE NOCASE_ES,
  GuidAnimalOrigen TEXT COLLATE NOCASE_ES,
  Historia TEXT COLLATE NOCASE_ES,
  IDDepartamentoNacimiento TEXT COLLATE NOCASE_ES,
  IDMadre INTEGER DEFAULT 0,
  IDMunicipioNacimiento TEXT COLLATE NOCASE_ES,
  IDPadre INTEGER DEFAULT 0,
  IDPaisNacimiento TEXT COLLATE NOCASE_ES,
  idPosConsLetra INTEGER,
  idPosicionPrefijo INTEGER,
  idPosIdentif INTEGER,
  idTipoConcepcion INTEGER,
  idTipoDestete INTEGER,
  IDTipoNacimiento INTEGER,
  IDTipoParto INTEGER,
  IDTipoServicio INTEGER,
  IngresoSistema DATETIME,
  MadreReceptora INTEGER,
  MotivoDeIngreso REAL DEFAULT 0,
  MotivoSalida REAL,
  Nacimiento DATETIME,
  Nombre TEXT COLLATE NOCASE_ES,
  NombreAlterno TEXT COLLATE NOCASE_ES,
  NombreLimousin TEXT COLLATE NOCASE_ES,
  NumAsoc TEXT COLLATE NOCASE_ES,
  NumAsocMadre TEXT COLLATE NOCASE_ES,
  NumAsocPadre TEXT COLLATE NOCASE_ES,
  NumeroMicrochip TEXT COLLATE NOCASE_ES,
  NumeroSINIGA TEXT COLLATE NOCASE_ES,
  Origen TEXT COLLATE NOCASE_ES,
  PosicionTatuaje INTEGER,
  Presente BOOLEAN DEFAULT 0,
  Puntaje TEXT COLLATE NOCASE_ES,
  RegistradoPorAsociacion BOOLEAN DEFAULT 0,
  Rep BOOLEAN DEFAULT 0,
  Sexo BOOLEAN,
  TecnicoRegistrador TEXT COLLATE NOCASE_ES,
  TransferenciaEmbrion BOOLEAN DEFAULT 0,
  ValorActual REAL,
  ValorIngreso REAL,
  ValorSalida REAL,
  Vivo BOOLEAN DEFAULT 0,
  GuidAnimal TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_Animales_GuidAnimal ON Animales (GuidAnimal);
CREATE INDEX ix_Animales_Nombre ON Animales (Nombre);
CREATE INDEX ix_Animales_NumeroMicrochip ON Animales (NumeroMicrochip);
CREATE INDEX ix_Animales_IDMadre ON Animales (IDMadre);
CREATE INDEX ix_Animales_IDPadre ON Animales (IDPadre);
-- Covering: the whole-flock listings read these few of the row's many
-- columns from the index alone. Partial on a term only those reads state, so
-- no other read moves to it (IDAnimal is the key: the term drops no row).
CREATE INDEX ix_Animales_Listado ON Animales (IDAnimal, Nombre, Presente, IDMadre, IDPadre, Sexo, Color, Nacimiento, FechaDeSalida, Rep) WHERE typeof(IDAnimal) = 'integer';
-- The start page's count of the present flock and its females, from the
-- present animals' entries alone. Partial on both terms: no other read
-- states them together.
CREATE INDEX ix_Animales_Presentes ON Animales (Presente, Sexo, EsPajilla) WHERE Presente <> 0 AND typeof(IDAnimal) = 'integer';

CREATE TABLE AnimalValorizacion (
  IDAnimalValorizacion INTEGER PRIMARY KEY AUTOINCREMENT,
  Anio INTEGER,
  Cerrado BOOLEAN DEFAULT 0,
  Edad INTEGER,
  IDAnimal INTEGER,
  IDCategoria INTEGER,
  Mes INTEGER,
  Proceso TEXT COLLATE NOCASE_ES,
  Valor REAL,
  ValorAnterior REAL,
  GuidAnimalValorizacion TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_AnimalValorizacion_GuidAnimalValorizacion ON AnimalValorizacion (GuidAnimalValorizacion);
CREATE INDEX ix_AnimalValorizacion_IDAnimal ON AnimalValorizacion (IDAnimal);

CREATE TABLE Anno (
  Anno TEXT COLLATE NOCASE_ES,
  Letra TEXT COLLATE NOCASE_ES,
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);

CREATE TABLE Anotacion (
  IDAnotacion INTEGER PRIMARY KEY AUTOINCREMENT,
  Descripcion TEXT COLLATE NOCASE_ES,
  IDListaTemas INTEGER,
  Texto TEXT COLLATE NOCASE_ES,
  GuidAnotacion TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_Anotacion_GuidAnotacion ON Anotacion (GuidAnotacion);

CREATE TABLE ANOVA (
  Animal TEXT COLLATE NOCASE_ES,
  AporteGenetico REAL,
  FRatio REAL,
  Frecuencia INTEGER,
  GradosLibertad INTEGER,
  GradosLibertadMuestra INTEGER,
  GradosLibertadTotal INTEGER,
  Heredabilidad REAL,
  MedianaCuadratica REAL,
  MedianaCuadraticaResidual REAL,
  MedianaCuadraticaTotal REAL,
  PAcumulado REAL,
  SumaCuadradosGrupo REAL,
  SumaCuadradosResidual REAL,
  SumaCuadradosTotal REAL,
  Variable REAL
);

CREATE TABLE ANTEPASADOS (
  Id INTEGER,
  IDAnimal INTEGER,
  IDMadre INTEGER,
  IDMadreMadre INTEGER,
  IDMadreMadreMadre INTEGER,
  IDMadreMadrePadre INTEGER,
  IDMadrePadre INTEGER,
  IDMadrePadreMadre INTEGER,
  IDMadrePadrePadre INTEGER,
  IDPadre INTEGER,
  IDPadreMadre INTEGER,
  IDPadreMadreMadre INTEGER,
  IDPadreMadrePadre INTEGER,
  IDPadrePadre INTEGER,
  IDPadrePadreMadre INTEGER,
  IDPadrePadrePadre INTEGER,
  Nombre TEXT COLLATE NOCASE_ES,
  NombreFamiliar TEXT COLLATE NOCASE_ES,
  NombreFamiliarMadre TEXT COLLATE NOCASE_ES,
  NombreFamiliarMM TEXT COLLATE NOCASE_ES,
  NombreFamiliarMMM TEXT COLLATE NOCASE_ES,
  NombreFamiliarMMP TEXT COLLATE NOCASE_ES,
  NombreFamiliarMP TEXT COLLATE NOCASE_ES,
  NombreFamiliarMPM TEXT COLLATE NOCASE_ES,
  NombreFamiliarMPP TEXT COLLATE NOCASE_ES,
  NombreFamiliarPadre TEXT COLLATE NOCASE_ES,
  NombreFamiliarPM TEXT COLLATE NOCASE_ES,
  NombreFamiliarPMM TEXT COLLATE NOCASE_ES,
  NombreFamiliarPMP TEXT COLLATE NOCASE_ES,
  NombreFamiliarPP TEXT COLLATE NOCASE_ES,
  NombreFamiliarPPM TEXT COLLATE NOCASE_ES,
  NombreFamiliarPPP TEXT COLLATE NOCASE_ES,
  NombreMadre TEXT COLLATE NOCASE_ES,
  NombreMM TEXT COLLATE NOCASE_ES,
  NombreMMM TEXT COLLATE NOCASE_ES,
  NombreMMP TEXT COLLATE NOCASE_ES,
  NombreMP TEXT COLLATE NOCASE_ES,
  NombreMPM TEXT COLLATE NOCASE_ES,
  NombreMPP TEXT COLLATE NOCASE_ES,
  NombrePadre TEXT COLLATE NOCASE_ES,
  NombrePM TEXT COLLATE NOCASE_ES,
  NombrePMM TEXT COLLATE NOCASE_ES,
  NombrePMP TEXT COLLATE NOCASE_ES,
  NombrePP TEXT COLLATE NOCASE_ES,
  NombrePPM TEXT COLLATE NOCASE_ES,
  NombrePPP TEXT COLLATE NOCASE_ES,
  NumAsoc TEXT COLLATE NOCASE_ES,
  NumAsocMadre TEXT COLLATE NOCASE_ES,
  NumAsocMM TEXT COLLATE NOCASE_ES,
  NumAsocMMM TEXT COLLATE NOCASE_ES,
  NumAsocMMP TEXT COLLATE NOCASE_ES,
  NumAsocMP TEXT COLLATE NOCASE_ES,
  NumAsocMPM TEXT COLLATE NOCASE_ES,
  NumAsocMPP TEXT COLLATE NOCASE_ES,
  NumAsocPadre TEXT COLLATE NOCASE_ES,
  NumAsocPM TEXT COLLATE NOCASE_ES,
  NumAsocPMM TEXT COLLATE NOCASE_ES,
  NumAsocPMP TEXT COLLATE NOCASE_ES,
  NumAsocPP TEXT COLLATE NOCASE_ES,
  NumAsocPPM TEXT COLLATE NOCASE_ES,
  NumAsocPPP TEXT COLLATE NOCASE_ES,
  Siniiga TEXT COLLATE NOCASE_ES,
  SiniigaMadre TEXT COLLATE NOCASE_ES,
  SiniigaMM TEXT COLLATE NOCASE_ES,
  SiniigaMMM TEXT COLLATE NOCASE_ES,
  SiniigaMMP TEXT COLLATE NOCASE_ES,
  SiniigaMP TEXT COLLATE NOCASE_ES,
  SiniigaMPM TEXT COLLATE NOCASE_ES,
  SiniigaMPP TEXT COLLATE NOCASE_ES,
  SiniigaPadre TEXT COLLATE NOCASE_ES,
  SiniigaPM TEXT COLLATE NOCASE_ES,
  SiniigaPMM TEXT COLLATE NOCASE_ES,
  SiniigaPMP TEXT COLLATE NOCASE_ES,
  SiniigaPP TEXT COLLATE NOCASE_ES,
  SiniigaPPM TEXT COLLATE NOCASE_ES,
  SiniigaPPP TEXT COLLATE NOCASE_ES
);
CREATE INDEX ix_ANTEPASADOS_IDAnimal ON ANTEPASADOS (IDAnimal);

CREATE TABLE CaloresServicios (
  EsEstacional BOOLEAN DEFAULT 0,
  EsServicio BOOLEAN DEFAULT 0,
  EsTransferencia BOOLEAN DEFAULT 0,
  Fecha DATETIME,
  FechaFinPeriodoMonta DATETIME,
  IDAnimal INTEGER,
  IDEmpleado INTEGER,
  IDTipoServicio INTEGER,
  IDToro INTEGER,
  Observaciones TEXT COLLATE NOCASE_ES,
  GuidCalorServicio TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_CaloresServicios_GuidCalorServicio ON CaloresServicios (GuidCalorServicio);
CREATE INDEX ix_CaloresServicios_IDAnimal_Fecha ON CaloresServicios (IDAnimal, Fecha);
-- Covering: the listings read the listed animals' heats and services from
-- the index alone. Partial on a term only those reads state, so no other
-- read moves to it (its order of a day's rows is not the entry order).
CREATE INDEX ix_CaloresServicios_IDAnimal_Servicio ON CaloresServicios (IDAnimal, Fecha, IDToro, IDEmpleado, EsServicio, EsEstacional) WHERE typeof(IDAnimal) = 'integer';
CREATE INDEX ix_CaloresServicios_Fecha ON CaloresServicios (Fecha);

CREATE TABLE CampoListadoPersonalizado (
  IDCampoListadoPersonalizado INTEGER PRIMARY KEY AUTOINCREMENT,
  Agrupado INTEGER,
  IDCampoPersonalizado INTEGER,
  IDListadoPersonalizado INTEGER,
  Orden INTEGER,
  Ordenado INTEGER,
  GuidCampoListadoPersonalizado TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_CampoListadoPersonalizado_GuidCampoListadoPersonalizado ON CampoListadoPersonalizado (GuidCampoListadoPersonalizado);

CREATE TABLE CampoPersonalizado (
  IDCampoPersonalizado INTEGER PRIMARY KEY AUTOINCREMENT,
  Activo BOOLEAN DEFAULT 0,
  Consulta TEXT COLLATE NOCASE_ES,
  Descripcion TEXT COLLATE NOCASE_ES,
  Nombre TEXT COLLATE NOCASE_ES,
  Tipo TEXT COLLATE NOCASE_ES
);

CREATE TABLE Capitalizacion (
  IDCapitalizacion INTEGER PRIMARY KEY AUTOINCREMENT,
  Anio INTEGER,
  IDCategoria INTEGER,
  Mes INTEGER,
  Valor REAL,
  GuidCapitalizacion TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_Capitalizacion_GuidCapitalizacion ON Capitalizacion (GuidCapitalizacion);

CREATE TABLE Carbono (
  IDCarbono INTEGER PRIMARY KEY AUTOINCREMENT,
  Carbono REAL,
  Fecha DATETIME,
  IDPotrero INTEGER,
  GuidCarbono TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_Carbono_GuidCarbono ON Carbono (GuidCarbono);

CREATE TABLE Categorias (
  IDCategoria INTEGER PRIMARY KEY,
  Etiqueta TEXT COLLATE NOCASE_ES,
  Evento TEXT COLLATE NOCASE_ES,
  Maxima REAL,
  Nombre TEXT COLLATE NOCASE_ES,
  Sexo BOOLEAN,
  GuidListaCategoria TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_Categorias_GuidListaCategoria ON Categorias (GuidListaCategoria);

CREATE TABLE CategoriasActividad (
  IDActividad INTEGER,
  IDCategoria INTEGER,
  GuidActivadCategoria TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_CategoriasActividad_GuidActivadCategoria ON CategoriasActividad (GuidActivadCategoria);

CREATE TABLE ChartTema (
  IDChartTema INTEGER PRIMARY KEY AUTOINCREMENT,
  Nombre TEXT COLLATE NOCASE_ES
);

CREATE TABLE Color (
  IDColor INTEGER PRIMARY KEY AUTOINCREMENT,
  Color INTEGER,
  Nombre TEXT COLLATE NOCASE_ES
);

CREATE TABLE ColorRango (
  IDColorRango INTEGER PRIMARY KEY AUTOINCREMENT,
  IDColor INTEGER,
  IDConfiguracionChart INTEGER,
  MaxValor INTEGER,
  MinValor INTEGER,
  Orden INTEGER,
  GuidColorRango TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ColorRango_GuidColorRango ON ColorRango (GuidColorRango);

CREATE TABLE CondicionCorporal (
  Condicion REAL,
  Fecha DATETIME,
  IDAnimal INTEGER,
  GuidCondicionCorporal TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_CondicionCorporal_GuidCondicionCorporal ON CondicionCorporal (GuidCondicionCorporal);
CREATE INDEX ix_CondicionCorporal_IDAnimal_Fecha ON CondicionCorporal (IDAnimal, Fecha);
CREATE INDEX ix_CondicionCorporal_Fecha ON CondicionCorporal (Fecha);

CREATE TABLE ConfiguracionChart (
  IDConfiguracionChart INTEGER PRIMARY KEY AUTOINCREMENT,
  Activo BOOLEAN DEFAULT 0,
  IDListaIndicadorMultifinca INTEGER,
  LimiteInferior INTEGER,
  LimiteSuperior INTEGER,
  MostrarToolTip INTEGER,
  MostrarValor INTEGER,
  SufijoNumero TEXT COLLATE NOCASE_ES,
  Tema TEXT COLLATE NOCASE_ES,
  Valor REAL,
  GuidConfiguracionChart TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ConfiguracionChart_GuidConfiguracionChart ON ConfiguracionChart (GuidConfiguracionChart);

CREATE TABLE ControlLechero (
  CantidadComida REAL,
  CS REAL,
  DiasLactancia INTEGER,
  DuracionOrdeno REAL,
  EsPrimero BOOLEAN DEFAULT 0,
  Fecha DATETIME,
  Grasa REAL,
  IDAnimal INTEGER,
  Litros REAL,
  Proteina REAL,
  Reductasa REAL,
  UFC REAL,
  GuidControlLechero TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ControlLechero_GuidControlLechero ON ControlLechero (GuidControlLechero);
-- Covering: a report reads every animal's recordings in date order from
-- the index alone, and the first milking of a lactation is one seek.
CREATE INDEX ix_ControlLechero_IDAnimal_Fecha_Litros ON ControlLechero (IDAnimal, Fecha, Litros);
CREATE INDEX ix_ControlLechero_Fecha ON ControlLechero (Fecha);

CREATE TABLE ControlMastitis (
  Derecho TEXT COLLATE NOCASE_ES,
  Fecha DATETIME,
  IDAnimal INTEGER,
  Izquierdo TEXT COLLATE NOCASE_ES,
  GuidControlMastitis TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ControlMastitis_GuidControlMastitis ON ControlMastitis (GuidControlMastitis);
CREATE INDEX ix_ControlMastitis_IDAnimal_Fecha ON ControlMastitis (IDAnimal, Fecha);
CREATE INDEX ix_ControlMastitis_Fecha ON ControlMastitis (Fecha);

CREATE TABLE CorreoEnviado (
  IDCorreoEnviado INTEGER PRIMARY KEY AUTOINCREMENT,
  Enviado BOOLEAN DEFAULT 0,
  Fecha DATETIME,
  IDLimiteElemento INTEGER,
  TipoCorreo INTEGER,
  GuidCorreoEnviado TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_CorreoEnviado_GuidCorreoEnviado ON CorreoEnviado (GuidCorreoEnviado);

CREATE TABLE Curativa (
  Fecha DATETIME,
  IDAnimal INTEGER,
  IDDiagnostico INTEGER,
  IDListaCuentasKardex INTEGER,
  IDTratamiento INTEGER,
  Tratamiento TEXT COLLATE NOCASE_ES,
  Valor CURRENCY,
  GuidCurativa TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_Curativa_GuidCurativa ON Curativa (GuidCurativa);
CREATE INDEX ix_Curativa_IDAnimal_Fecha ON Curativa (IDAnimal, Fecha);
CREATE INDEX ix_Curativa_Fecha ON Curativa (Fecha);
