-- Farm template: tables Q to Z.
-- Conventions in README.md of this folder.

CREATE TABLE RazaAnimales (
  Den1 REAL,
  Den2 REAL,
  Den3 REAL,
  Den4 REAL,
  IDAnimal INTEGER,
  IDRaza1 INTEGER,
  IDRaza2 INTEGER,
  IDRaza3 INTEGER,
  IDRaza4 INTEGER,
  Num1 REAL,
  Num2 REAL,
  Num3 REAL,
  Num4 REAL,
  GuidAnimalRaza TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_RazaAnimales_GuidAnimalRaza ON RazaAnimales (GuidAnimalRaza);
CREATE INDEX ix_RazaAnimales_IDAnimal ON RazaAnimales (IDAnimal);
-- Covering: the listings read the listed animals' compositions from the
-- index alone. Partial on a term only those reads state, so no other read
-- moves to it (its order of an animal's rows is not the entry order).
CREATE INDEX ix_RazaAnimales_IDAnimal_Composicion ON RazaAnimales (IDAnimal, Num1, Den1, Num2, Den2, Num3, Den3, Num4, Den4, IDRaza1, IDRaza2, IDRaza3, IDRaza4) WHERE typeof(IDAnimal) = 'integer';

CREATE TABLE Razas (
  IDRaza INTEGER PRIMARY KEY AUTOINCREMENT,
  Nombre TEXT COLLATE NOCASE_ES,
  NombreCorto TEXT COLLATE NOCASE_ES,
  GuidListaRaza TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_Razas_GuidListaRaza ON Razas (GuidListaRaza);
CREATE INDEX ix_Razas_Nombre ON Razas (Nombre);

CREATE TABLE RegistroEliminado (
  FechaModificacion DATETIME,
  GuidRegistro TEXT COLLATE NOCASE_ES,
  NombreTabla TEXT COLLATE NOCASE_ES
);
CREATE INDEX ix_RegistroEliminado_GuidRegistro ON RegistroEliminado (GuidRegistro);

CREATE TABLE RegistroErrores (
  Descripcion TEXT COLLATE NOCASE_ES,
  Fecha_Hora DATETIME,
  IDAnimal INTEGER,
  Numero INTEGER,
  Objeto TEXT COLLATE NOCASE_ES,
  Paso INTEGER,
  Procedimiento TEXT COLLATE NOCASE_ES
);
CREATE INDEX ix_RegistroErrores_IDAnimal ON RegistroErrores (IDAnimal);

CREATE TABLE RegistroITH (
  IDRegistroITH INTEGER PRIMARY KEY AUTOINCREMENT,
  Fecha DATETIME,
  Humedad REAL,
  IDAnimal INTEGER,
  ITH REAL,
  NumeroDispositivo INTEGER,
  Temperatura REAL,
  GuidRegistroITH TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_RegistroITH_GuidRegistroITH ON RegistroITH (GuidRegistroITH);
CREATE INDEX ix_RegistroITH_IDAnimal_Fecha ON RegistroITH (IDAnimal, Fecha);
CREATE INDEX ix_RegistroITH_Fecha ON RegistroITH (Fecha);

CREATE TABLE SalidaAnimales (
  IDSalidaAnimales INTEGER PRIMARY KEY AUTOINCREMENT,
  ActaDefuncion TEXT COLLATE NOCASE_ES,
  Destino INTEGER,
  Factura TEXT COLLATE NOCASE_ES,
  Fecha DATETIME,
  GuiaMovilizacion TEXT COLLATE NOCASE_ES,
  IDAnimal INTEGER,
  IDDiagnostico INTEGER,
  IDMotivoSalida INTEGER,
  IDMotivoVenta INTEGER,
  IDTransaccion INTEGER,
  Observaciones TEXT COLLATE NOCASE_ES,
  Peso REAL,
  Valor REAL,
  GuidAnimalSalida TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_SalidaAnimales_GuidAnimalSalida ON SalidaAnimales (GuidAnimalSalida);
CREATE UNIQUE INDEX ix_SalidaAnimales_IDAnimal ON SalidaAnimales (IDAnimal);
CREATE INDEX ix_SalidaAnimales_Fecha ON SalidaAnimales (Fecha);

CREATE TABLE SalidasKardex (
  IDSalidaKardex INTEGER PRIMARY KEY,
  Cantidad REAL,
  Fecha DATETIME,
  IDAnimal INTEGER,
  IDElemento INTEGER,
  IDListaCuentasKardex INTEGER,
  IDMotivoSalidaKardex INTEGER,
  IDSalidaSemen INTEGER,
  Motivo TEXT COLLATE NOCASE_ES,
  Usuario TEXT COLLATE NOCASE_ES,
  Valor CURRENCY,
  GuidKardexSalida TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_SalidasKardex_GuidKardexSalida ON SalidasKardex (GuidKardexSalida);
CREATE INDEX ix_SalidasKardex_IDAnimal_Fecha ON SalidasKardex (IDAnimal, Fecha);
CREATE INDEX ix_SalidasKardex_Fecha ON SalidasKardex (Fecha);
CREATE INDEX ix_SalidasKardex_IDElemento_Fecha ON SalidasKardex (IDElemento, Fecha);
CREATE INDEX ix_SalidasKardex_IDSalidaSemen ON SalidasKardex (IDSalidaSemen);

CREATE TABLE SalidasSemen (
  IDSalidaSemen INTEGER PRIMARY KEY AUTOINCREMENT,
  Cantidad INTEGER,
  Fecha DATETIME,
  GuidServicio TEXT COLLATE NOCASE_ES,
  IDCuentaKardex INTEGER,
  IDElemento INTEGER,
  IDMotivoSalida INTEGER,
  Motivo TEXT COLLATE NOCASE_ES,
  Valor REAL,
  GuidSemenSalida TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_SalidasSemen_GuidSemenSalida ON SalidasSemen (GuidSemenSalida);
CREATE INDEX ix_SalidasSemen_IDElemento_Fecha ON SalidasSemen (IDElemento, Fecha);
CREATE INDEX ix_SalidasSemen_GuidServicio ON SalidasSemen (GuidServicio);

CREATE TABLE Secado (
  DiasLactancia INTEGER,
  Fecha DATETIME,
  IDAnimal INTEGER,
  GuidSecado TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_Secado_GuidSecado ON Secado (GuidSecado);
CREATE INDEX ix_Secado_IDAnimal_Fecha ON Secado (IDAnimal, Fecha);
CREATE INDEX ix_Secado_Fecha ON Secado (Fecha);

CREATE TABLE SeleccionIlvo (
  anonacimiento TEXT COLLATE NOCASE_ES,
  cola TEXT COLLATE NOCASE_ES,
  color TEXT COLLATE NOCASE_ES,
  fechaajuste120 DATETIME,
  fechaajuste150 DATETIME,
  fechaajuste210 DATETIME,
  fechaajusteactual DATETIME,
  fechadestete DATETIME,
  genero TEXT COLLATE NOCASE_ES,
  idanimal INTEGER,
  idmadre TEXT COLLATE NOCASE_ES,
  idpadre TEXT COLLATE NOCASE_ES,
  letraanno TEXT COLLATE NOCASE_ES,
  nacimiento DATETIME,
  nombre TEXT COLLATE NOCASE_ES,
  numeromicrochip TEXT COLLATE NOCASE_ES,
  orejaderecha TEXT COLLATE NOCASE_ES,
  orejaizquierda TEXT COLLATE NOCASE_ES,
  pescrotal REAL,
  pesoajustado120 REAL,
  pesoajustado150 REAL,
  pesoajustado210 REAL,
  pesoajustadoactual REAL,
  pesoajustadodestete REAL,
  pesoajustadonacim REAL,
  porcraza TEXT COLLATE NOCASE_ES,
  prefijo TEXT COLLATE NOCASE_ES,
  raza TEXT COLLATE NOCASE_ES,
  registromadre TEXT COLLATE NOCASE_ES,
  registropadre TEXT COLLATE NOCASE_ES,
  seleccion BOOLEAN DEFAULT 0,
  tipoconcepcion TEXT COLLATE NOCASE_ES,
  tipodestete TEXT COLLATE NOCASE_ES,
  tipoparto TEXT COLLATE NOCASE_ES
);
CREATE INDEX ix_SeleccionIlvo_idanimal ON SeleccionIlvo (idanimal);

CREATE TABLE TempInventarioKardex (
  CantidadEntrada REAL,
  CantidadInventario REAL,
  CantidadSalida REAL,
  Descripcion TEXT COLLATE NOCASE_ES,
  FechaInventario DATETIME,
  IDElemento INTEGER,
  Saldo REAL
);

CREATE TABLE TempInventarioSemen (
  FechaInventario DATETIME,
  IDElemento INTEGER
);

CREATE TABLE TipoConcepcion (
  idTipoConcepcion INTEGER PRIMARY KEY,
  TipoConcepcion TEXT COLLATE NOCASE_ES,
  GuidTipoConcepcion TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}')
);
CREATE UNIQUE INDEX ix_TipoConcepcion_GuidTipoConcepcion ON TipoConcepcion (GuidTipoConcepcion);

CREATE TABLE TipoDestete (
  idTipoDestete INTEGER PRIMARY KEY,
  TipoDestete TEXT COLLATE NOCASE_ES,
  GuidTipoDestete TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_TipoDestete_GuidTipoDestete ON TipoDestete (GuidTipoDestete);

CREATE TABLE TipoDispositivo (
  IDTipoDispositivo INTEGER PRIMARY KEY,
  Descripcion TEXT COLLATE NOCASE_ES,
  Grupal BOOLEAN DEFAULT 0
);

CREATE TABLE TipoIdentificacion (
  IDTipoIdentificacion INTEGER PRIMARY KEY AUTOINCREMENT,
  NombreTipoIdentificacion TEXT COLLATE NOCASE_ES,
  GuidTipoIdentificacion TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_TipoIdentificacion_GuidTipoIdentificacion ON TipoIdentificacion (GuidTipoIdentificacion);

CREATE TABLE TipoIdentificacionDescripcion (
  Descripcion TEXT COLLATE NOCASE_ES,
  IDTipoIdentificacion INTEGER
);

CREATE TABLE TipoNacimiento (
  IDTipoNacimiento INTEGER PRIMARY KEY,
  Descripcion TEXT COLLATE NOCASE_ES
);

CREATE TABLE TipoParto (
  IDTipoParto INTEGER PRIMARY KEY,
  Descripcion TEXT COLLATE NOCASE_ES
);

CREATE TABLE TipoServicio (
  IDTipoServicio INTEGER PRIMARY KEY,
  Descripcion TEXT COLLATE NOCASE_ES,
  guidTipoServicio TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}')
);
CREATE UNIQUE INDEX ix_TipoServicio_guidTipoServicio ON TipoServicio (guidTipoServicio);

CREATE TABLE TotalesOperaciones (
  IDTotalesOperaciones INTEGER PRIMARY KEY,
  Operacion TEXT COLLATE NOCASE_ES
);

CREATE TABLE TransferenciaEmbriones (
  EdadEmbrion INTEGER,
  Fecha DATETIME,
  FechaRadicacionDenuncio DATETIME,
  IDAnimal INTEGER,
  IDCalidadEmbrion INTEGER,
  IDCria TEXT COLLATE NOCASE_ES,
  IDMadreGenetica INTEGER,
  IDOvarioDerecho INTEGER,
  IDOvarioIzquierdo INTEGER,
  IDPadre INTEGER,
  IDVitSesionOPU INTEGER,
  NumeroAsociacionDenuncio TEXT COLLATE NOCASE_ES,
  NumeroFormularioDenuncio TEXT COLLATE NOCASE_ES,
  GuidTransferenciaEmbrion TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_TransferenciaEmbriones_GuidTransferenciaEmbrion ON TransferenciaEmbriones (GuidTransferenciaEmbrion);
CREATE INDEX ix_TransferenciaEmbriones_IDAnimal_Fecha ON TransferenciaEmbriones (IDAnimal, Fecha);
CREATE INDEX ix_TransferenciaEmbriones_Fecha ON TransferenciaEmbriones (Fecha);

CREATE TABLE Trazabilidad (
  IDAnimal INTEGER,
  Departamento REAL,
  FechaEntrada DATETIME,
  FechaSalida DATETIME,
  Municipio INTEGER,
  NombreBaseDatos TEXT COLLATE NOCASE_ES,
  NombreFinca TEXT COLLATE NOCASE_ES,
  Vereda TEXT COLLATE NOCASE_ES,
  GuidTrazabilidad TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_Trazabilidad_GuidTrazabilidad ON Trazabilidad (GuidTrazabilidad);
-- An animal has one stay per farm it passed through.
CREATE INDEX ix_Trazabilidad_IDAnimal_FechaEntrada ON Trazabilidad (IDAnimal, FechaEntrada);

CREATE TABLE Usuario (
  IDUsuario INTEGER PRIMARY KEY AUTOINCREMENT,
  Nombre TEXT COLLATE NOCASE_ES,
  Password TEXT COLLATE NOCASE_ES,
  Usuario TEXT COLLATE NOCASE_ES,
  GuidUsuario TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_Usuario_GuidUsuario ON Usuario (GuidUsuario);

CREATE TABLE VitProtocolo (
  IDVitProtocolo INTEGER PRIMARY KEY AUTOINCREMENT,
  Nombre TEXT COLLATE NOCASE_ES
);

CREATE TABLE VitSesionOPU (
  IDVitSesionOPU INTEGER PRIMARY KEY AUTOINCREMENT,
  FechaSincronizacion DATETIME,
  IDPotrero INTEGER,
  IDSesionOPU TEXT COLLATE NOCASE_ES,
  IDVitProtocolo INTEGER,
  IDVitTecnico INTEGER,
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);

CREATE TABLE VitSincronizacion (
  IDVitSincronizacion INTEGER PRIMARY KEY AUTOINCREMENT,
  CondicionCorporal REAL,
  IDAnimal INTEGER,
  IDVitSesionOPU INTEGER,
  Observaciones TEXT COLLATE NOCASE_ES,
  OvarioDerecho INTEGER,
  OvarioIzquierdo INTEGER
);
CREATE INDEX ix_VitSincronizacion_IDAnimal ON VitSincronizacion (IDAnimal);

CREATE TABLE VitTecnico (
  IDVitTecnico INTEGER PRIMARY KEY AUTOINCREMENT,
  Nombre TEXT COLLATE NOCASE_ES
);
