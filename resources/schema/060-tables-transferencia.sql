-- Inter-farm transfers: the rump-height measurements the transfer copies with
-- the other per-animal event tables, and the journal that ties one animal's
-- rows in two farm files together (not synchronised: it names local files).

CREATE TABLE ASacro (
  Altura REAL,
  Fecha DATETIME,
  IDAnimal INTEGER,
  GuidASacro TEXT COLLATE NOCASE_ES DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4' || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),
  Creado DATETIME DEFAULT (datetime('now', 'localtime')),
  Modificado DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE UNIQUE INDEX ix_ASacro_GuidASacro ON ASacro (GuidASacro);
CREATE INDEX ix_ASacro_IDAnimal_Fecha ON ASacro (IDAnimal, Fecha);

CREATE TABLE TransferenciaFinca (
  IDTransferenciaFinca INTEGER PRIMARY KEY AUTOINCREMENT,
  GuidTransferencia TEXT COLLATE NOCASE_ES,
  Rol TEXT COLLATE NOCASE_ES,
  Archivo TEXT COLLATE NOCASE_ES,
  IDAnimalOrigen INTEGER,
  IDAnimalDestino INTEGER,
  Resultado TEXT COLLATE NOCASE_ES,
  NombreAntes TEXT COLLATE NOCASE_ES,
  OrejeraAntes TEXT COLLATE NOCASE_ES,
  Fecha DATETIME,
  GuiaMovilizacion TEXT COLLATE NOCASE_ES,
  Estado TEXT COLLATE NOCASE_ES
);
CREATE INDEX ix_TransferenciaFinca_GuidTransferencia ON TransferenciaFinca (GuidTransferencia);
CREATE INDEX ix_TransferenciaFinca_Estado ON TransferenciaFinca (Estado);
