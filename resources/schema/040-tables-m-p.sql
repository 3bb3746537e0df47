-- Farm template: tables M to P.
-- Conventions in README.md of this folder.

CREATE TABLE MedicionUltrasonido (
  AreaLomo REAL,
  Cobertura REAL,
  CodigoTecnicoInterpreta TEXT COLLATE NOCASE_ES,
  CodigoTecnicoMuestra TEXT COLLATE NOCASE_ES,
  Fecha DATETIME,
  IDAnimal INTEGER,
  Marmoleo REAL,
  Peso REAL,
  Profundidad REAL,
  GuidMedicionUltrasonido TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_MedicionUltrasonido_GuidMedicionUltrasonido ON MedicionUltrasonido (GuidMedicionUltrasonido);
CREATE INDEX ix_MedicionUltrasonido_IDAnimal_Fecha ON MedicionUltrasonido (IDAnimal, Fecha);
CREATE INDEX ix_MedicionUltrasonido_Fecha ON MedicionUltrasonido (Fecha);

CREATE TABLE MensajesEmail (
  idMensajeTexto INTEGER PRIMARY KEY AUTOINCREMENT,
  Activa BOOLEAN DEFAULT 0,
  Animal TEXT COLLATE NOCASE_ES,
  "Año" INTEGER,
  Comentario TEXT COLLATE NOCASE_ES,
  Dia INTEGER,
  Mes INTEGER,
  GuidMensajeEmail TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_MensajesEmail_GuidMensajeEmail ON MensajesEmail (GuidMensajeEmail);

CREATE TABLE MensajesTexto (
  idMensajeTexto INTEGER PRIMARY KEY AUTOINCREMENT,
  Animal TEXT COLLATE NOCASE_ES,
  "Año" INTEGER,
  Comentario TEXT COLLATE NOCASE_ES,
  Dia INTEGER,
  Mes INTEGER
);

CREATE TABLE Mercado (
  IDMercado INTEGER PRIMARY KEY AUTOINCREMENT,
  BonifCCSS REAL,
  BonifFrecRecol REAL,
  BonifGrasa REAL,
  BonifOtros REAL,
  BonifProteina REAL,
  BonifReductasa REAL,
  BonifSolidos REAL,
  BonifTemperatura REAL,
  BonifUFC REAL,
  BonifVolumen REAL,
  CCSS REAL,
  Fecha DATETIME,
  FechaFinal DATETIME,
  FechaInicio DATETIME,
  FrecRecoleccion INTEGER,
  IDComprador INTEGER,
  LitrosCuota REAL,
  LitrosLeche REAL,
  Numero TEXT COLLATE NOCASE_ES,
  Otros INTEGER,
  PrecioBase REAL,
  PrecioCuota REAL,
  PrecioTotal REAL,
  PromedioTotal REAL,
  PtgeGrasa REAL,
  PtgeProteina REAL,
  Reductasa REAL,
  SolidosTotale REAL,
  Temperatura REAL,
  UFC REAL,
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);

-- The farm's own multi-farm values about to be sent: one row per name, the
-- run's rows replacing the previous run's.
CREATE TABLE MultifincaAciento (
  NomCampo TEXT COLLATE NOCASE_ES,
  Valor TEXT COLLATE NOCASE_ES
);

CREATE TABLE MultifincaUltimo (
  Descripcion TEXT COLLATE NOCASE_ES,
  NomCampo TEXT COLLATE NOCASE_ES,
  Orden INTEGER,
  Sumatoria REAL,
  Valor TEXT COLLATE NOCASE_ES
);

CREATE TABLE Municipios (
  IDMunicipio INTEGER,
  IDDepartamento INTEGER,
  NombreMunicipio TEXT COLLATE NOCASE_ES
);
-- A municipality is numbered within its department.
CREATE UNIQUE INDEX ix_Municipios_Departamento ON Municipios (IDDepartamento, IDMunicipio);

CREATE TABLE Paises (
  IDPais INTEGER PRIMARY KEY,
  Codigo TEXT COLLATE NOCASE_ES,
  Nombre TEXT COLLATE NOCASE_ES
);

CREATE TABLE Palpaciones (
  DiasGestacion INTEGER,
  EstimarPorPalpacion BOOLEAN DEFAULT 0,
  Fecha DATETIME,
  FechaPartoEsperado DATETIME,
  IDAnimal INTEGER,
  IDHallazgoCervix INTEGER,
  IDHallazgoOvarico INTEGER,
  IDHallazgoSecrecion INTEGER,
  IDHallazgoUtero INTEGER,
  IDVitTecnico INTEGER,
  Tratamiento TEXT COLLATE NOCASE_ES,
  GuidPalpacion TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_Palpaciones_GuidPalpacion ON Palpaciones (GuidPalpacion);
CREATE INDEX ix_Palpaciones_IDAnimal_Fecha ON Palpaciones (IDAnimal, Fecha);
-- Covering: the listings read the listed animals' checks from the index
-- alone. Partial on a term only those reads state, so no other read moves
-- to it (its order of a day's rows is not the entry order).
CREATE INDEX ix_Palpaciones_IDAnimal_Gestacion ON Palpaciones (IDAnimal, Fecha, DiasGestacion, FechaPartoEsperado) WHERE typeof(IDAnimal) = 'integer';
CREATE INDEX ix_Palpaciones_Fecha ON Palpaciones (Fecha);

CREATE TABLE ParamAnalisisAutomatico (
  IDParamAnalisisAutomatico INTEGER PRIMARY KEY,
  Nombre TEXT COLLATE NOCASE_ES,
  Valor TEXT COLLATE NOCASE_ES,
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);

CREATE TABLE ParamEstocastico (
  IDParamEstocastico INTEGER PRIMARY KEY AUTOINCREMENT,
  Nombre TEXT COLLATE NOCASE_ES,
  Sigla TEXT COLLATE NOCASE_ES,
  Valor REAL,
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);

CREATE TABLE ParametrosVarios (
  Nombre TEXT COLLATE NOCASE_ES,
  Valor TEXT COLLATE NOCASE_ES,
  GuidFincaParametro TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ParametrosVarios_GuidFincaParametro ON ParametrosVarios (GuidFincaParametro);
CREATE UNIQUE INDEX ix_ParametrosVarios_Nombre ON ParametrosVarios (Nombre);

CREATE TABLE ParamPreventiva (
  Dias REAL,
  Edad REAL,
  Fecha DATETIME,
  Frecuencia REAL,
  IDTratamiento INTEGER,
  Sexo INTEGER,
  GuidPreventivaParametros TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ParamPreventiva_GuidPreventivaParametros ON ParamPreventiva (GuidPreventivaParametros);

CREATE TABLE ParamSup (
  Alim1 TEXT COLLATE NOCASE_ES,
  Alim2 TEXT COLLATE NOCASE_ES,
  Alim3 TEXT COLLATE NOCASE_ES,
  Alim4 TEXT COLLATE NOCASE_ES,
  Alim5 TEXT COLLATE NOCASE_ES,
  DiasPostParto1 REAL,
  DiasPostParto2 REAL,
  DiasPostParto3 REAL,
  GramosSal1 REAL,
  GramosSal2 REAL,
  GramosSal3 REAL,
  GramosSal4 REAL,
  GramosSal5 REAL,
  LimiteSuplementacionKg REAL,
  LtsAlim1 REAL,
  LtsAlim2 REAL,
  LtsAlim3 REAL,
  LtsAlim4 REAL,
  LtsAlim5 REAL,
  LtsSal1 REAL,
  LtsSal2 REAL,
  LtsSal3 REAL,
  LtsSal4 REAL,
  LtsSal5 REAL,
  LtsXKg1 REAL,
  LtsXKg2 REAL,
  LtsXKg3 REAL,
  LtsXKg4 REAL,
  GuidSuplementacionParametros TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ParamSup_GuidSuplementacionParametros ON ParamSup (GuidSuplementacionParametros);

CREATE TABLE ParamValor (
  Edad INTEGER,
  Fecha DATETIME,
  PorKilo BOOLEAN DEFAULT 0,
  Sexo BOOLEAN,
  Valor CURRENCY,
  GuidValorizacionParametro TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ParamValor_GuidValorizacionParametro ON ParamValor (GuidValorizacionParametro);

CREATE TABLE Partos (
  IDParto INTEGER,
  Fecha DATETIME,
  FechaPrimerControl DATETIME,
  IDAnimal INTEGER,
  IDCria INTEGER,
  IDCria2 INTEGER,
  IDCria3 INTEGER,
  IDCria4 INTEGER,
  IDCria5 INTEGER,
  IDObservacion INTEGER,
  IDTipoParto INTEGER,
  Peso REAL,
  PesoCria2 REAL,
  PesoCria3 REAL,
  PesoCria4 REAL,
  PesoCria5 REAL,
  Sexo INTEGER,
  SexoCria2 INTEGER,
  SexoCria3 INTEGER,
  SexoCria4 INTEGER,
  SexoCria5 INTEGER,
  GuidParto TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_Partos_GuidParto ON Partos (GuidParto);
-- One row per dam and calving number; every dam has her own numbering.
CREATE UNIQUE INDEX ix_Partos_IDAnimal_IDParto ON Partos (IDAnimal, IDParto);
-- Covering: the next or last calving of an animal (a date and its
-- number) is read from the index alone.
CREATE INDEX ix_Partos_IDAnimal_Fecha_IDParto ON Partos (IDAnimal, Fecha, IDParto);
CREATE INDEX ix_Partos_Fecha ON Partos (Fecha);

CREATE TABLE Pastoreo (
  IDPotrero INTEGER,
  IDAnimal INTEGER,
  FechaEntrada DATETIME,
  FechaSalida DATETIME,
  Modificado DATETIME DEFAULT (datetime('now', 'localtime')),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  GuidPastoreo TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}')
);
CREATE UNIQUE INDEX ix_Pastoreo_GuidPastoreo ON Pastoreo (GuidPastoreo);
CREATE INDEX ix_Pastoreo_IDAnimal ON Pastoreo (IDAnimal);
-- An animal's stay before or after another, as the paddock-movement
-- listings find it for each stay: one seek instead of all its stays.
CREATE INDEX ix_Pastoreo_IDAnimal_FechaEntrada ON Pastoreo (IDAnimal, FechaEntrada);
CREATE INDEX ix_Pastoreo_IDPotrero ON Pastoreo (IDPotrero);
-- Covering: an animal's stay on a day (its paddock) is read from the index
-- alone, without fetching each animal's row from all over the table.
CREATE INDEX ix_Pastoreo_IDAnimal_Estancia ON Pastoreo (IDAnimal, FechaEntrada, FechaSalida, IDPotrero);
-- Covering, led by the exit: the stays open on a day (no exit, or a later
-- one) are a range of it, not a read of the whole history. Partial on a term
-- only those reads state, so no other read moves to it (a stay whose animal
-- is no whole number belongs to no animal).
CREATE INDEX ix_Pastoreo_Abiertas ON Pastoreo (FechaSalida, IDAnimal, FechaEntrada, IDPotrero) WHERE typeof(IDAnimal) = 'integer';

CREATE TABLE PastoreoVisual (
  IDAnimal INTEGER
);
CREATE INDEX ix_PastoreoVisual_IDAnimal ON PastoreoVisual (IDAnimal);

CREATE TABLE PersonalizadoDatos (
  IDPersonalizadoDatos INTEGER PRIMARY KEY AUTOINCREMENT,
  Fecha DATETIME,
  IDCampoCategorico INTEGER,
  Nombre TEXT COLLATE NOCASE_ES,
  Periodicidad INTEGER,
  Periodos INTEGER,
  Temporal BOOLEAN DEFAULT 0,
  Tipo TEXT COLLATE NOCASE_ES,
  TipoPeriodo INTEGER,
  GuidPersonalizadoDatos TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_PersonalizadoDatos_GuidPersonalizadoDatos ON PersonalizadoDatos (GuidPersonalizadoDatos);

CREATE TABLE PersonalizadoDetalle (
  IDPersonalizadoDetalle INTEGER PRIMARY KEY AUTOINCREMENT,
  IDCampoCategorico INTEGER,
  IDCampoPersonalizado INTEGER,
  IDFiltroPersonalizado INTEGER,
  IDPersonalizadoDatos INTEGER,
  IDTotalesOperaciones INTEGER,
  GuidPersonalizadoDetalle TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_PersonalizadoDetalle_GuidPersonalizadoDetalle ON PersonalizadoDetalle (GuidPersonalizadoDetalle);

CREATE TABLE Pesajes (
  Condicion REAL,
  Fecha DATETIME,
  IDAnimal INTEGER,
  Peso REAL,
  GuidPesaje TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_Pesajes_GuidPesaje ON Pesajes (GuidPesaje);
-- Covering: weighings in animal and date order come from the index alone.
CREATE INDEX ix_Pesajes_IDAnimal_Fecha_Peso ON Pesajes (IDAnimal, Fecha, Peso);
-- Covering: a period's weighings (animal and weight) over a date range
-- come from the index alone, without a table seek per weighing.
CREATE INDEX ix_Pesajes_Fecha ON Pesajes (Fecha, IDAnimal, Peso);

CREATE TABLE PEscrotal (
  Fecha DATETIME,
  IDAnimal INTEGER,
  PEscrotal REAL,
  GuidPerimetroEscrotal TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_PEscrotal_GuidPerimetroEscrotal ON PEscrotal (GuidPerimetroEscrotal);
CREATE INDEX ix_PEscrotal_IDAnimal_Fecha ON PEscrotal (IDAnimal, Fecha);
CREATE INDEX ix_PEscrotal_Fecha ON PEscrotal (Fecha);

CREATE TABLE PlantillaIntervalosFiltro (
  Consecutivo INTEGER PRIMARY KEY AUTOINCREMENT,
  IDAnimal INTEGER,
  FechaInicio1 DATETIME,
  FechaFin1 DATETIME,
  FechaInicio2 DATETIME,
  FechaFin2 DATETIME,
  FechaInicio3 DATETIME,
  FechaFin3 DATETIME
);
CREATE INDEX ix_PlantillaIntervalosFiltro_IDAnimal ON PlantillaIntervalosFiltro (IDAnimal);

CREATE TABLE PosicionTatuaje (
  idPosicion INTEGER PRIMARY KEY,
  Posicion TEXT COLLATE NOCASE_ES,
  GuidPosicionTatuaje TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_PosicionTatuaje_GuidPosicionTatuaje ON PosicionTatuaje (GuidPosicionTatuaje);

CREATE TABLE PotreroPoligono (
  IDPotreroPoligono INTEGER PRIMARY KEY AUTOINCREMENT,
  IDPotrero INTEGER,
  Latitud REAL,
  Longitud REAL,
  GuidPotreroPoligono TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_PotreroPoligono_GuidPotreroPoligono ON PotreroPoligono (GuidPotreroPoligono);

CREATE TABLE Potreros (
  IDPotrero INTEGER PRIMARY KEY AUTOINCREMENT,
  Activo BOOLEAN DEFAULT -1,
  Area REAL,
  FuentesDeAgua TEXT COLLATE NOCASE_ES,
  IDNombreCompuesto TEXT COLLATE NOCASE_ES,
  IDPastoreo INTEGER,
  IDPersona INTEGER,
  IDPotreroPadre INTEGER,
  Nombre TEXT COLLATE NOCASE_ES,
  Persona TEXT COLLATE NOCASE_ES,
  TipoInstalacion INTEGER,
  TipoPasto TEXT COLLATE NOCASE_ES,
  TipoPiso TEXT COLLATE NOCASE_ES,
  Topografia TEXT COLLATE NOCASE_ES,
  Ubicacion TEXT COLLATE NOCASE_ES,
  GuidListaPotrero TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_Potreros_GuidListaPotrero ON Potreros (GuidListaPotrero);

CREATE TABLE Prefijo (
  IDRaza INTEGER,
  Prefijo TEXT COLLATE NOCASE_ES,
  GuidPrefijo TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_Prefijo_GuidPrefijo ON Prefijo (GuidPrefijo);

CREATE TABLE PreventivaAplicada (
  Fecha DATETIME,
  IDAnimal INTEGER,
  IDListaCuentasKardex INTEGER,
  IDPreventiva INTEGER,
  Valor CURRENCY,
  GuidPreventivaAplicada TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_PreventivaAplicada_GuidPreventivaAplicada ON PreventivaAplicada (GuidPreventivaAplicada);
CREATE INDEX ix_PreventivaAplicada_IDAnimal_Fecha ON PreventivaAplicada (IDAnimal, Fecha);
CREATE INDEX ix_PreventivaAplicada_Fecha ON PreventivaAplicada (Fecha);

CREATE TABLE ProductividadFactores (
  IDIndicador INTEGER,
  NomFactor TEXT COLLATE NOCASE_ES
);

CREATE TABLE ProductividadIndicadores (
  CodIndicador TEXT COLLATE NOCASE_ES,
  Descripcion TEXT COLLATE NOCASE_ES,
  IDIndicador INTEGER,
  NomIndicador TEXT COLLATE NOCASE_ES,
  ValoresNormales TEXT COLLATE NOCASE_ES
);

CREATE TABLE ProgramacionToros (
  IDProgramacionToros INTEGER PRIMARY KEY,
  IDHembra INTEGER,
  IDToro1 INTEGER,
  IDToro2 INTEGER,
  GuidProgramacionToros TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ProgramacionToros_GuidProgramacionToros ON ProgramacionToros (GuidProgramacionToros);

CREATE TABLE Proveedores (
  IDProveedores INTEGER PRIMARY KEY AUTOINCREMENT,
  Contacto TEXT COLLATE NOCASE_ES,
  Direccion TEXT COLLATE NOCASE_ES,
  Mail TEXT COLLATE NOCASE_ES,
  Nombre TEXT COLLATE NOCASE_ES,
  Telefono TEXT COLLATE NOCASE_ES,
  GuidProveedores TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_Proveedores_GuidProveedores ON Proveedores (GuidProveedores);
