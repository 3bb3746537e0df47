-- Farm template: tables L to L.
-- Conventions in README.md of this folder.

CREATE TABLE Labores (
  IDLabor INTEGER PRIMARY KEY AUTOINCREMENT,
  Cantidad REAL,
  Detalle INTEGER,
  Fecha DATETIME,
  IDElemento INTEGER,
  IDListaCuentasKardex INTEGER,
  IDPotrero INTEGER,
  Unidades INTEGER,
  Valor REAL,
  GuidLaborRealizada TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_Labores_GuidLaborRealizada ON Labores (GuidLaborRealizada);

CREATE TABLE Lana (
  Fecha DATETIME,
  IDAnimal INTEGER,
  LanaKilos REAL,
  GuidLana TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_Lana_GuidLana ON Lana (GuidLana);
CREATE INDEX ix_Lana_IDAnimal_Fecha ON Lana (IDAnimal, Fecha);
CREATE INDEX ix_Lana_Fecha ON Lana (Fecha);

CREATE TABLE LimiteElemento (
  IDLimiteElemento INTEGER PRIMARY KEY AUTOINCREMENT,
  CantidadMinima REAL,
  IDElemento INTEGER,
  GuidLimiteElemento TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_LimiteElemento_GuidLimiteElemento ON LimiteElemento (GuidLimiteElemento);

CREATE TABLE LimousinTipoServicio (
  IDTipoServicio INTEGER PRIMARY KEY,
  GuidTipoServicio TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}')
);
CREATE UNIQUE INDEX ix_LimousinTipoServicio_GuidTipoServicio ON LimousinTipoServicio (GuidTipoServicio);

CREATE TABLE ListaActividades (
  IDActividad INTEGER PRIMARY KEY AUTOINCREMENT,
  Activo BOOLEAN,
  Descripcion TEXT COLLATE NOCASE_ES,
  GuidListaActividadEconomia TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ListaActividades_GuidListaActividadEconomia ON ListaActividades (GuidListaActividadEconomia);

CREATE TABLE ListaCompradores (
  IDComprador INTEGER PRIMARY KEY AUTOINCREMENT,
  Descripcion TEXT COLLATE NOCASE_ES,
  GuidListaComprador TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ListaCompradores_GuidListaComprador ON ListaCompradores (GuidListaComprador);

CREATE TABLE ListaConceptos (
  IDConcepto INTEGER PRIMARY KEY,
  Descripcion TEXT COLLATE NOCASE_ES,
  IDTipo INTEGER,
  GuidListaConceptoEconomia TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}')
);
CREATE UNIQUE INDEX ix_ListaConceptos_GuidListaConceptoEconomia ON ListaConceptos (GuidListaConceptoEconomia);

CREATE TABLE ListaCorreo (
  IDCorreo INTEGER PRIMARY KEY AUTOINCREMENT,
  Correo TEXT COLLATE NOCASE_ES,
  GuidListaCorreo TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ListaCorreo_GuidListaCorreo ON ListaCorreo (GuidListaCorreo);

CREATE TABLE ListaCuentasKardex (
  IDListaCuentasKardex INTEGER PRIMARY KEY,
  Descripcion TEXT COLLATE NOCASE_ES,
  GuidListaCuentasKardex TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ListaCuentasKardex_GuidListaCuentasKardex ON ListaCuentasKardex (GuidListaCuentasKardex);

CREATE TABLE ListaDestino (
  IDDestino INTEGER PRIMARY KEY AUTOINCREMENT,
  Contacto TEXT COLLATE NOCASE_ES,
  Correo TEXT COLLATE NOCASE_ES,
  Departamento TEXT COLLATE NOCASE_ES,
  Descripcion TEXT COLLATE NOCASE_ES,
  Direccion TEXT COLLATE NOCASE_ES,
  Identificacion TEXT COLLATE NOCASE_ES,
  Municipio TEXT COLLATE NOCASE_ES,
  Propietario TEXT COLLATE NOCASE_ES,
  Telefono TEXT COLLATE NOCASE_ES,
  Vereda TEXT COLLATE NOCASE_ES,
  GuidListaDestino TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ListaDestino_GuidListaDestino ON ListaDestino (GuidListaDestino);

CREATE TABLE ListaDiagnosticos (
  IDDiagnostico INTEGER PRIMARY KEY AUTOINCREMENT,
  Descripcion TEXT COLLATE NOCASE_ES,
  GuidListaDiagnostico TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ListaDiagnosticos_GuidListaDiagnostico ON ListaDiagnosticos (GuidListaDiagnostico);

CREATE TABLE ListadoPersonalizado (
  IDListadoPersonalizado INTEGER PRIMARY KEY AUTOINCREMENT,
  IncluirNoPresentes BOOLEAN DEFAULT 0,
  Nombre TEXT COLLATE NOCASE_ES,
  GuidListadoPersonalizado TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ListadoPersonalizado_GuidListadoPersonalizado ON ListadoPersonalizado (GuidListadoPersonalizado);

CREATE TABLE ListaElementos (
  IDElemento INTEGER PRIMARY KEY,
  Descripcion TEXT COLLATE NOCASE_ES,
  GuidListaElementoKardex TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ListaElementos_GuidListaElementoKardex ON ListaElementos (GuidListaElementoKardex);
CREATE INDEX ix_ListaElementos_Descripcion ON ListaElementos (Descripcion);

CREATE TABLE ListaEmpleados (
  IDEmpleado INTEGER PRIMARY KEY,
  Nombre TEXT COLLATE NOCASE_ES,
  GuidListaEmpleado TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ListaEmpleados_GuidListaEmpleado ON ListaEmpleados (GuidListaEmpleado);

CREATE TABLE ListaExplotacion (
  IDListaExplotacion INTEGER PRIMARY KEY,
  Descripcion TEXT COLLATE NOCASE_ES
);

CREATE TABLE ListaGrupo (
  IDGrupo INTEGER PRIMARY KEY AUTOINCREMENT,
  Descripcion TEXT COLLATE NOCASE_ES,
  EsGrupoMaquinaOrdeno BOOLEAN DEFAULT 0,
  GuidListaGrupo TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ListaGrupo_GuidListaGrupo ON ListaGrupo (GuidListaGrupo);

CREATE TABLE ListaHallazgos (
  IDHallazgo INTEGER PRIMARY KEY,
  Derecho BOOLEAN DEFAULT 0,
  Descripcion TEXT COLLATE NOCASE_ES,
  Izquierdo BOOLEAN DEFAULT 0,
  Parte INTEGER,
  GuidListaHallazgo TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ListaHallazgos_GuidListaHallazgo ON ListaHallazgos (GuidListaHallazgo);

CREATE TABLE ListaIndicador (
  CodigoIndicador TEXT COLLATE NOCASE_ES,
  IDListaTipoIndicador INTEGER,
  Nombre TEXT COLLATE NOCASE_ES
);

CREATE TABLE ListaIndicadorMultifinca (
  IDListaIndicadorMultifinca INTEGER PRIMARY KEY,
  Descripcion TEXT COLLATE NOCASE_ES,
  Sigla TEXT COLLATE NOCASE_ES
);

CREATE TABLE ListaLabores (
  IDLabor INTEGER PRIMARY KEY AUTOINCREMENT,
  Descripcion TEXT COLLATE NOCASE_ES,
  GuidListaLabor TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ListaLabores_GuidListaLabor ON ListaLabores (GuidListaLabor);

CREATE TABLE ListaMotivosBonificacionLeche (
  IDMotivoBonificacion INTEGER PRIMARY KEY AUTOINCREMENT,
  Descripcion TEXT COLLATE NOCASE_ES
);

CREATE TABLE ListaMotivosCompraKardex (
  IDListaMotivosCompraKardex INTEGER PRIMARY KEY,
  Descripcion TEXT COLLATE NOCASE_ES,
  GuidListaMotivosCompraKardex TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ListaMotivosCompraKardex_GuidListaMotivosCompraKardex ON ListaMotivosCompraKardex (GuidListaMotivosCompraKardex);

CREATE TABLE ListaMotivosEntrada (
  IDMotivoEntrada INTEGER PRIMARY KEY,
  NombreMotivo TEXT COLLATE NOCASE_ES,
  GuidListaMotivoEntrada TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}')
);
CREATE UNIQUE INDEX ix_ListaMotivosEntrada_GuidListaMotivoEntrada ON ListaMotivosEntrada (GuidListaMotivoEntrada);

CREATE TABLE ListaMotivosSalida (
  IDMotivoSalida INTEGER PRIMARY KEY AUTOINCREMENT,
  NombreMotivo TEXT COLLATE NOCASE_ES,
  GuidListaMotivoSalida TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ListaMotivosSalida_GuidListaMotivoSalida ON ListaMotivosSalida (GuidListaMotivoSalida);

CREATE TABLE ListaMotivosSalidaKardex (
  IDListaMotivosSalidaKardex INTEGER PRIMARY KEY,
  Descripcion TEXT COLLATE NOCASE_ES,
  GuidListaMotivosSalidaKardex TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ListaMotivosSalidaKardex_GuidListaMotivosSalidaKardex ON ListaMotivosSalidaKardex (GuidListaMotivosSalidaKardex);

CREATE TABLE ListaMotivosVenta (
  IDMotivoVenta INTEGER PRIMARY KEY,
  Descripcion TEXT COLLATE NOCASE_ES,
  GuidListaMotivoVenta TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ListaMotivosVenta_GuidListaMotivoVenta ON ListaMotivosVenta (GuidListaMotivoVenta);

CREATE TABLE ListaObsParto (
  IDObservacion INTEGER PRIMARY KEY,
  descripcion TEXT COLLATE NOCASE_ES,
  GuidListaObservacionParto TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}')
);
CREATE UNIQUE INDEX ix_ListaObsParto_GuidListaObservacionParto ON ListaObsParto (GuidListaObservacionParto);

CREATE TABLE ListaOrigen (
  IDOrigen INTEGER PRIMARY KEY,
  Descripcion TEXT COLLATE NOCASE_ES,
  GuidListaOrigen TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ListaOrigen_GuidListaOrigen ON ListaOrigen (GuidListaOrigen);

CREATE TABLE ListaPartes (
  IDParte INTEGER PRIMARY KEY,
  GuidListaParteUtero TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}')
);
CREATE UNIQUE INDEX ix_ListaPartes_GuidListaParteUtero ON ListaPartes (GuidListaParteUtero);

CREATE TABLE ListaPastoreo (
  IDPastoreo INTEGER PRIMARY KEY AUTOINCREMENT,
  Descripcion TEXT COLLATE NOCASE_ES,
  GuidTipoPastoreo TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}')
);
CREATE UNIQUE INDEX ix_ListaPastoreo_GuidTipoPastoreo ON ListaPastoreo (GuidTipoPastoreo);

CREATE TABLE ListaPreventiva (
  IDPreventiva INTEGER PRIMARY KEY AUTOINCREMENT,
  Activo BOOLEAN DEFAULT -1,
  DescripcionTratamiento TEXT COLLATE NOCASE_ES,
  GuidListaTratamientoPreventivo TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ListaPreventiva_GuidListaTratamientoPreventivo ON ListaPreventiva (GuidListaTratamientoPreventivo);

CREATE TABLE ListaRubros (
  IDRubro INTEGER PRIMARY KEY AUTOINCREMENT,
  Descripcion TEXT COLLATE NOCASE_ES,
  IDActividad INTEGER,
  IDConcepto INTEGER,
  IDTipo INTEGER,
  GuidListaRubroEconomia TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ListaRubros_GuidListaRubroEconomia ON ListaRubros (GuidListaRubroEconomia);

CREATE TABLE ListaSemen (
  Descripcion TEXT COLLATE NOCASE_ES,
  IDElemento INTEGER,
  GuidListaSemen TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ListaSemen_GuidListaSemen ON ListaSemen (GuidListaSemen);
CREATE INDEX ix_ListaSemen_IDElemento ON ListaSemen (IDElemento);

CREATE TABLE ListaTemas (
  IDListaTemas INTEGER PRIMARY KEY AUTOINCREMENT,
  Descripcion TEXT COLLATE NOCASE_ES,
  GuidTema TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ListaTemas_GuidTema ON ListaTemas (GuidTema);

CREATE TABLE ListaTipoParto (
  IDTipoParto INTEGER PRIMARY KEY,
  descripcion TEXT COLLATE NOCASE_ES,
  GuidTipoParto TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ListaTipoParto_GuidTipoParto ON ListaTipoParto (GuidTipoParto);

CREATE TABLE ListaTipos (
  IDTipo INTEGER PRIMARY KEY,
  Descripcion TEXT COLLATE NOCASE_ES,
  GuidTipoCuentaEconomia TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}')
);
CREATE UNIQUE INDEX ix_ListaTipos_GuidTipoCuentaEconomia ON ListaTipos (GuidTipoCuentaEconomia);

CREATE TABLE ListaUnidad (
  IDUnidad INTEGER PRIMARY KEY,
  Unidad TEXT COLLATE NOCASE_ES,
  GuidListaUnidad TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}')
);
CREATE UNIQUE INDEX ix_ListaUnidad_GuidListaUnidad ON ListaUnidad (GuidListaUnidad);

CREATE TABLE Lluvias (
  Cantidad REAL,
  Fecha DATETIME,
  GuidLluviaRegistro TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_Lluvias_GuidLluviaRegistro ON Lluvias (GuidLluviaRegistro);
