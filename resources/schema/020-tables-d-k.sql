-- Farm template: tables D to K.
-- Conventions in README.md of this folder.

CREATE TABLE DatosCelular (
  Control TEXT COLLATE NOCASE_ES,
  Valor TEXT COLLATE NOCASE_ES
);
CREATE INDEX ix_DatosCelular_Control ON DatosCelular (Control);

CREATE TABLE DatosCentralizacion (
  IDDatosCentralizacion INTEGER PRIMARY KEY AUTOINCREMENT,
  FechaUltimaDescarga DATETIME,
  FechaUltimoEnvio DATETIME,
  NombreTabla TEXT COLLATE NOCASE_ES,
  VersionUltimaDescarga INTEGER
);
-- One row per synchronised table.
CREATE UNIQUE INDEX ix_DatosCentralizacion_NombreTabla ON DatosCentralizacion (NombreTabla);

CREATE TABLE DatosEmail (
  Control TEXT COLLATE NOCASE_ES,
  Valor TEXT COLLATE NOCASE_ES,
  GuidEmailDato TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_DatosEmail_GuidEmailDato ON DatosEmail (GuidEmailDato);
CREATE INDEX ix_DatosEmail_Control ON DatosEmail (Control);

CREATE TABLE DatosFinca (
  Control TEXT COLLATE NOCASE_ES,
  Valor TEXT COLLATE NOCASE_ES,
  GuidFincaDatoBasico TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_DatosFinca_GuidFincaDatoBasico ON DatosFinca (GuidFincaDatoBasico);
CREATE UNIQUE INDEX ix_DatosFinca_Control ON DatosFinca (Control);

CREATE TABLE DatosFincaAdicionales (
  CodParametro TEXT COLLATE NOCASE_ES,
  NomParametro TEXT COLLATE NOCASE_ES,
  ValParametro TEXT COLLATE NOCASE_ES,
  GuidFincaDatoAdicional TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_DatosFincaAdicionales_GuidFincaDatoAdicional ON DatosFincaAdicionales (GuidFincaDatoAdicional);

CREATE TABLE DatosFincaEquipos (
  Nombre TEXT COLLATE NOCASE_ES,
  Valor CURRENCY,
  GuidFincaDatoEquipo TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_DatosFincaEquipos_GuidFincaDatoEquipo ON DatosFincaEquipos (GuidFincaDatoEquipo);

CREATE TABLE DatosFincaTopografia (
  Nombre TEXT COLLATE NOCASE_ES,
  Valor REAL,
  GuidFincaDatoTopografia TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_DatosFincaTopografia_GuidFincaDatoTopografia ON DatosFincaTopografia (GuidFincaDatoTopografia);

CREATE TABLE DatosFincaUsos (
  Nombre TEXT COLLATE NOCASE_ES,
  Tipo TEXT COLLATE NOCASE_ES,
  Valor REAL,
  GuidFincaDatoUso TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_DatosFincaUsos_GuidFincaDatoUso ON DatosFincaUsos (GuidFincaDatoUso);

CREATE TABLE Departamentos (
  IDDepartamento INTEGER PRIMARY KEY,
  IDPais INTEGER,
  NombreDepartamento TEXT COLLATE NOCASE_ES
);

CREATE TABLE Destetes (
  IDDestete INTEGER PRIMARY KEY AUTOINCREMENT,
  Fecha DATETIME,
  IDAnimal INTEGER,
  idTipoDestete INTEGER,
  GuidDestete TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_Destetes_GuidDestete ON Destetes (GuidDestete);
CREATE INDEX ix_Destetes_IDAnimal_Fecha ON Destetes (IDAnimal, Fecha);
CREATE INDEX ix_Destetes_Fecha ON Destetes (Fecha);

CREATE TABLE Economia (
  IDTransaccion INTEGER PRIMARY KEY AUTOINCREMENT,
  Detalle TEXT COLLATE NOCASE_ES,
  Fecha DATETIME,
  IDActividad INTEGER,
  IDRubro INTEGER,
  Ingreso BOOLEAN DEFAULT 0,
  Soporte TEXT COLLATE NOCASE_ES,
  Valor REAL,
  GuidEconomia TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_Economia_GuidEconomia ON Economia (GuidEconomia);

CREATE TABLE Embrion (
  IDEmbrion INTEGER PRIMARY KEY AUTOINCREMENT,
  IDElemento INTEGER,
  IDMadre INTEGER,
  IDPadre INTEGER,
  IDProveedor INTEGER,
  Nombre TEXT COLLATE NOCASE_ES,
  GuidEmbrion TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_Embrion_GuidEmbrion ON Embrion (GuidEmbrion);
CREATE INDEX ix_Embrion_Nombre ON Embrion (Nombre);
CREATE INDEX ix_Embrion_IDElemento ON Embrion (IDElemento);

CREATE TABLE EmbrionKardexEntrada (
  IDEmbrionKardexEntrada INTEGER PRIMARY KEY AUTOINCREMENT,
  Factura TEXT COLLATE NOCASE_ES,
  Fecha DATETIME,
  IDEmbrion INTEGER,
  IDKardexEntrada INTEGER,
  IDMotivoEntrada INTEGER,
  Valor REAL,
  GuidEmbrionKardexEntrada TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_EmbrionKardexEntrada_GuidEmbrionKardexEntrada ON EmbrionKardexEntrada (GuidEmbrionKardexEntrada);
CREATE INDEX ix_EmbrionKardexEntrada_IDEmbrion_Fecha ON EmbrionKardexEntrada (IDEmbrion, Fecha);
CREATE INDEX ix_EmbrionKardexEntrada_IDKardexEntrada ON EmbrionKardexEntrada (IDKardexEntrada);

CREATE TABLE EmbrionKardexInventario (
  IDEmbrionKardexInventario INTEGER PRIMARY KEY AUTOINCREMENT,
  Fecha DATETIME,
  IDEmbrion INTEGER,
  IDKardexInventario INTEGER,
  Valor REAL,
  GuidEmbrionKardexInventario TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_EmbrionKardexInventario_GuidEmbrionKardexInventario ON EmbrionKardexInventario (GuidEmbrionKardexInventario);
CREATE INDEX ix_EmbrionKardexInventario_IDEmbrion_Fecha ON EmbrionKardexInventario (IDEmbrion, Fecha);
CREATE INDEX ix_EmbrionKardexInventario_IDKardexInventario ON EmbrionKardexInventario (IDKardexInventario);

CREATE TABLE EmbrionKardexSalida (
  IDEmbrionKardexSalida INTEGER PRIMARY KEY AUTOINCREMENT,
  Fecha DATETIME,
  IDCuentaKardex INTEGER,
  IDEmbrion INTEGER,
  IDKardexSalida INTEGER,
  IDMotivoSalida INTEGER,
  Valor REAL,
  GuidEmbrionKardexSalida TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_EmbrionKardexSalida_GuidEmbrionKardexSalida ON EmbrionKardexSalida (GuidEmbrionKardexSalida);
CREATE INDEX ix_EmbrionKardexSalida_IDEmbrion_Fecha ON EmbrionKardexSalida (IDEmbrion, Fecha);
CREATE INDEX ix_EmbrionKardexSalida_IDKardexSalida ON EmbrionKardexSalida (IDKardexSalida);

CREATE TABLE EntradaAnimales (
  IDEntradaAnimales INTEGER PRIMARY KEY AUTOINCREMENT,
  Fecha DATETIME,
  GuiaMovilizacion TEXT COLLATE NOCASE_ES,
  IDAnimal INTEGER,
  IDGranja INTEGER,
  IDMotivoEntrada INTEGER,
  IDTransaccion INTEGER,
  Origen TEXT COLLATE NOCASE_ES,
  GuidAnimalEntrada TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_EntradaAnimales_GuidAnimalEntrada ON EntradaAnimales (GuidAnimalEntrada);
CREATE UNIQUE INDEX ix_EntradaAnimales_IDAnimal ON EntradaAnimales (IDAnimal);
CREATE INDEX ix_EntradaAnimales_Fecha ON EntradaAnimales (Fecha);

CREATE TABLE EntradasKardex (
  IDEntradaKardex INTEGER PRIMARY KEY,
  Cantidad REAL,
  Factura TEXT COLLATE NOCASE_ES,
  Fecha DATETIME,
  IDElemento INTEGER,
  IDEntradaSemen INTEGER,
  IDMotivoCompraKardex INTEGER,
  IDProveedor INTEGER,
  Proveedor TEXT COLLATE NOCASE_ES,
  Restante INTEGER,
  Usuario TEXT COLLATE NOCASE_ES,
  Valor CURRENCY,
  GuidKardexEntrada TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_EntradasKardex_GuidKardexEntrada ON EntradasKardex (GuidKardexEntrada);
CREATE INDEX ix_EntradasKardex_IDElemento_Fecha ON EntradasKardex (IDElemento, Fecha);
CREATE INDEX ix_EntradasKardex_IDEntradaSemen ON EntradasKardex (IDEntradaSemen);

CREATE TABLE EntradasSemen (
  IDEntradaSemen INTEGER PRIMARY KEY AUTOINCREMENT,
  Cantidad INTEGER,
  Factura TEXT COLLATE NOCASE_ES,
  Fecha DATETIME,
  IDElemento INTEGER,
  IDMotivoEntrada INTEGER,
  IDProveedor INTEGER,
  Proveedor TEXT COLLATE NOCASE_ES,
  Restante INTEGER,
  Valor CURRENCY,
  GuidSemenEntrada TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_EntradasSemen_GuidSemenEntrada ON EntradasSemen (GuidSemenEntrada);
CREATE INDEX ix_EntradasSemen_IDElemento_Fecha ON EntradasSemen (IDElemento, Fecha);

CREATE TABLE Evento (
  IDEvento INTEGER PRIMARY KEY,
  Comentarios TEXT COLLATE NOCASE_ES,
  Fecha DATETIME,
  IDAnimal INTEGER,
  Nombre TEXT COLLATE NOCASE_ES,
  GuidEvento TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_Evento_GuidEvento ON Evento (GuidEvento);
CREATE INDEX ix_Evento_IDAnimal_Fecha ON Evento (IDAnimal, Fecha);
CREATE INDEX ix_Evento_Fecha ON Evento (Fecha);

CREATE TABLE FechasListados (
  Proyeccion DATETIME,
  Inicial DATETIME,
  Final DATETIME
);

CREATE TABLE Fertilidad (
  Descripcion TEXT COLLATE NOCASE_ES,
  Fecha DATETIME,
  IDAnimal INTEGER,
  GuidMachoFertilidad TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_Fertilidad_GuidMachoFertilidad ON Fertilidad (GuidMachoFertilidad);
CREATE INDEX ix_Fertilidad_IDAnimal_Fecha ON Fertilidad (IDAnimal, Fecha);
CREATE INDEX ix_Fertilidad_Fecha ON Fertilidad (Fecha);

CREATE TABLE FiltroListadoPersonalizado (
  IDFiltroListadoPersonalizado INTEGER PRIMARY KEY AUTOINCREMENT,
  IDFiltroPersonalizado INTEGER,
  IDListadoPersonalizado INTEGER,
  GuidFiltroListadoPersonalizado TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_FiltroListadoPersonalizado_GuidFiltroListadoPersonalizado ON FiltroListadoPersonalizado (GuidFiltroListadoPersonalizado);

CREATE TABLE FiltroPersonalizado (
  IDFiltroPersonalizado INTEGER PRIMARY KEY AUTOINCREMENT,
  Nombre TEXT COLLATE NOCASE_ES,
  GuidFiltroPersonalizado TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_FiltroPersonalizado_GuidFiltroPersonalizado ON FiltroPersonalizado (GuidFiltroPersonalizado);

CREATE TABLE FiltroPersonalizadoDetalle (
  IDFiltroPersonalizadoDetalle INTEGER PRIMARY KEY AUTOINCREMENT,
  IDFiltroPersonalizado INTEGER,
  Item TEXT COLLATE NOCASE_ES,
  Subsistema TEXT COLLATE NOCASE_ES,
  Tipo INTEGER,
  Valor TEXT COLLATE NOCASE_ES,
  GuidFiltroPersonalizadoDetalle TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_FiltroPersonalizadoDetalle_GuidFiltroPersonalizadoDetalle ON FiltroPersonalizadoDetalle (GuidFiltroPersonalizadoDetalle);

CREATE TABLE GraviloCelos (
  IDGraviloCelos INTEGER PRIMARY KEY AUTOINCREMENT,
  FechaHora DATETIME,
  IDHembra INTEGER,
  IDToro INTEGER,
  LectorBateria TEXT COLLATE NOCASE_ES,
  LectorImei TEXT COLLATE NOCASE_ES,
  TransmisorBateria TEXT COLLATE NOCASE_ES,
  TransmisorImei TEXT COLLATE NOCASE_ES,
  TransmisorSenal TEXT COLLATE NOCASE_ES,
  GuidGraviloCelos TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_GraviloCelos_GuidGraviloCelos ON GraviloCelos (GuidGraviloCelos);

CREATE TABLE GraviloDispositivo (
  IDGraviloDispositivo INTEGER PRIMARY KEY,
  Imei TEXT COLLATE NOCASE_ES,
  TipoDispositivo INTEGER,
  GuidGraviloDispositivo TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_GraviloDispositivo_GuidGraviloDispositivo ON GraviloDispositivo (GuidGraviloDispositivo);

CREATE TABLE GraviloGps (
  IDGraviloGps INTEGER PRIMARY KEY AUTOINCREMENT,
  Bateria REAL,
  FechaHora DATETIME,
  IDAnimal INTEGER,
  Latitud REAL,
  Longitud REAL,
  Procesado BOOLEAN DEFAULT 0,
  GuidGraviloGps TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_GraviloGps_GuidGraviloGps ON GraviloGps (GuidGraviloGps);
CREATE INDEX ix_GraviloGps_IDAnimal ON GraviloGps (IDAnimal);

CREATE TABLE GraviloImei (
  IDGraviloImei INTEGER PRIMARY KEY,
  IDAnimal INTEGER,
  Imei TEXT COLLATE NOCASE_ES,
  NombreAnimalGravilo TEXT COLLATE NOCASE_ES,
  TipoDispositivo INTEGER,
  GuidGraviloImei TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_GraviloImei_GuidGraviloImei ON GraviloImei (GuidGraviloImei);
CREATE INDEX ix_GraviloImei_IDAnimal ON GraviloImei (IDAnimal);

CREATE TABLE Grupos (
  FechaEntrada DATETIME,
  FechaSalida DATETIME,
  IDAnimal INTEGER,
  IDGrupo INTEGER,
  GuidGrupoAnimal TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_Grupos_GuidGrupoAnimal ON Grupos (GuidGrupoAnimal);
CREATE INDEX ix_Grupos_IDAnimal ON Grupos (IDAnimal);
-- Covering: an animal's open memberships in entry order, read from the
-- index alone, without reading its closed ones to drop them.
CREATE INDEX ix_Grupos_IDAnimal_Abiertas ON Grupos (IDAnimal, FechaSalida, FechaEntrada, IDGrupo);
-- A group's members on a day, read by the criteria of listings and filters
-- from the index alone: a large group's rows lie on most of the table's
-- pages, and fetched one by one they cost more than a scan of it.
CREATE INDEX ix_Grupos_IDGrupo ON Grupos (IDGrupo, FechaEntrada, FechaSalida, IDAnimal);

CREATE TABLE GruposPersonalizado (
  Campo TEXT COLLATE NOCASE_ES,
  Listado TEXT COLLATE NOCASE_ES,
  GuidPersonalizadoGrupo TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_GruposPersonalizado_GuidPersonalizadoGrupo ON GruposPersonalizado (GuidPersonalizadoGrupo);

CREATE TABLE HEREDABILIDAD (
  Animal TEXT COLLATE NOCASE_ES,
  AporteGenetico REAL,
  Heredabilidad REAL,
  Variable REAL,
  VariablePromedio REAL
);

CREATE TABLE HistoricoDron (
  IDHistoricoDron INTEGER PRIMARY KEY AUTOINCREMENT,
  Aforo REAL,
  Azufre REAL,
  Boro REAL,
  Calcio REAL,
  Cobre REAL,
  Energia REAL,
  FDA REAL,
  FDN REAL,
  Fecha DATETIME,
  Fosforo REAL,
  Hierro REAL,
  IDPotrero INTEGER,
  Magnesio REAL,
  Manganeso REAL,
  Potasio REAL,
  Proteina REAL,
  Zinc REAL,
  GuidHistoricoDron TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_HistoricoDron_GuidHistoricoDron ON HistoricoDron (GuidHistoricoDron);

CREATE TABLE Identificacion (
  IDIdentificacion INTEGER PRIMARY KEY AUTOINCREMENT,
  CertificadoADN TEXT COLLATE NOCASE_ES,
  IDAnimal INTEGER,
  IdentificacionNacional TEXT COLLATE NOCASE_ES,
  IdentificacionSanitaria TEXT COLLATE NOCASE_ES,
  Nombre TEXT COLLATE NOCASE_ES,
  Orejera TEXT COLLATE NOCASE_ES,
  Otra TEXT COLLATE NOCASE_ES,
  Transponder TEXT COLLATE NOCASE_ES,
  GuidIdentificacion TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_Identificacion_GuidIdentificacion ON Identificacion (GuidIdentificacion);
CREATE INDEX ix_Identificacion_IDAnimal ON Identificacion (IDAnimal);
CREATE INDEX ix_Identificacion_Nombre ON Identificacion (Nombre);
CREATE INDEX ix_Identificacion_Orejera ON Identificacion (Orejera);
CREATE INDEX ix_Identificacion_IdentificacionNacional ON Identificacion (IdentificacionNacional);

CREATE TABLE InformacionVideoData (
  CodigoIndicador INTEGER,
  FechaFinal DATETIME,
  FechaInicial DATETIME,
  Periodo INTEGER,
  ValorCalculado REAL
);

CREATE TABLE InformePorParto (
  numero INTEGER PRIMARY KEY,
  "1" REAL,
  "2" REAL,
  "3" REAL,
  "4" REAL,
  "5" REAL,
  "6" REAL,
  "7" REAL,
  "8" REAL,
  "9" REAL,
  "10" REAL,
  "0" REAL
);

CREATE TABLE InformePorTiempo (
  "Año" INTEGER,
  "Número" INTEGER PRIMARY KEY,
  "1" REAL,
  "2" REAL,
  "3" REAL,
  "4" REAL,
  "5" REAL,
  "6" REAL,
  "7" REAL,
  "8" REAL,
  "9" REAL,
  "10" REAL,
  "11" REAL,
  "12" REAL
);

CREATE TABLE InformePorTiempoPersonalizado (
  "Número" INTEGER PRIMARY KEY,
  IDFiltro INTEGER,
  IDVariable INTEGER,
  IDOperacion INTEGER,
  "1" REAL,
  "2" REAL,
  "3" REAL,
  "4" REAL,
  "5" REAL,
  "6" REAL,
  "7" REAL,
  "8" REAL,
  "9" REAL,
  "10" REAL,
  "11" REAL,
  "12" REAL,
  "13" REAL,
  "14" REAL,
  "15" REAL,
  "16" REAL,
  "17" REAL,
  "18" REAL,
  "19" REAL,
  "20" REAL,
  "21" REAL,
  "22" REAL,
  "23" REAL,
  "24" REAL,
  "25" REAL,
  "26" REAL,
  "27" REAL,
  "28" REAL,
  "29" REAL,
  "30" REAL,
  "31" REAL,
  "32" REAL,
  "33" REAL,
  "34" REAL,
  "35" REAL,
  "36" REAL,
  "37" REAL,
  "38" REAL,
  "39" REAL,
  "40" REAL,
  "41" REAL,
  "42" REAL,
  "43" REAL,
  "44" REAL,
  "45" REAL,
  "46" REAL,
  "47" REAL,
  "48" REAL,
  "49" REAL,
  "50" REAL
);

CREATE TABLE InformeProductividad (
  numero INTEGER PRIMARY KEY,
  Reservado REAL,
  "1" REAL,
  "2" REAL,
  "3" REAL,
  "4" REAL,
  "5" REAL,
  "6" REAL,
  "7" REAL,
  "8" REAL,
  "9" REAL,
  "10" REAL,
  "11" REAL,
  "12" REAL
);

CREATE TABLE InventarioKardex (
  IDInventarioKardex INTEGER PRIMARY KEY,
  Cantidad REAL,
  Fecha DATETIME,
  IDElemento INTEGER,
  IDInventarioSemen INTEGER,
  Observaciones TEXT COLLATE NOCASE_ES,
  Usuario TEXT COLLATE NOCASE_ES,
  Valor CURRENCY,
  GuidKardexInventario TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_InventarioKardex_GuidKardexInventario ON InventarioKardex (GuidKardexInventario);
CREATE INDEX ix_InventarioKardex_IDElemento_Fecha ON InventarioKardex (IDElemento, Fecha);
CREATE INDEX ix_InventarioKardex_IDInventarioSemen ON InventarioKardex (IDInventarioSemen);
CREATE INDEX ix_InventarioKardex_Fecha ON InventarioKardex (Fecha);

CREATE TABLE InventarioSemen (
  IDInventarioSemen INTEGER PRIMARY KEY AUTOINCREMENT,
  Cantidad INTEGER,
  Fecha DATETIME,
  IDElemento INTEGER,
  Observaciones TEXT COLLATE NOCASE_ES,
  Valor REAL,
  GuidInventarioSemen TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_InventarioSemen_GuidInventarioSemen ON InventarioSemen (GuidInventarioSemen);
CREATE INDEX ix_InventarioSemen_IDElemento_Fecha ON InventarioSemen (IDElemento, Fecha);
