#pragma once

#include "core/Progreso.h"

#include <QString>

#include <functional>
#include <optional>

// Making a chosen file the open farm (AbrirBaseDatos) and the small path
// helpers of the file dialogs. No window and no question here: the commands
// that call it ask the user and show the outcome.
namespace AperturaFinca {

// The folder part of a path, up to and including its last "\" or "/"; empty
// when there is none ('C:\Programas\Granjas' -> 'C:\Programas\').
QString NivelAnterior(const QString& ruta);

// The file name part: the text after the last "\", "/" or ":"; the whole
// path when that text is empty ('C:\Datos\' stays 'C:\Datos\').
QString nombreArchivo(const QString& RutaCompleta);

// The farm's display name from the chosen file's title: the text before the
// first ".fin" (exact case), else before the first ".", else the whole
// title; an empty title uses the file name of `rutaBase` the same way.
QString NombreFinca(const QString& tituloArchivo, const QString& rutaBase = {});

// Whether the file is an unkeyed SQLite database (a farm file that has no
// farm key yet starts with the plain header; a keyed one never does).
bool SinClave(const QString& ruta);

// Gives an unkeyed farm file the farm key. The keyed copy is written beside
// it, checked, and only then put in the file's place; a failure leaves the
// file as it was. Throws db::Error (3343 when the file is no farm).
void CifrarArchivo(const QString& ruta, const Progreso& progreso = {});

// Whether the file's structure is checked (PRAGMA quick_check) on this
// opening: on a farm file's first opening of each day. On a large farm the
// check takes seconds, so it is not repeated on every opening, and it runs
// beside the open farm (VerificacionFinca); every automatic copy is checked
// as well.
bool TocaVerificar(const QString& ruta);
// Records that the file passed the check today.
void RegistrarVerificacion(const QString& ruta);

// Said when a farm opened for reading has rows in its log that the medium
// lets nobody read (a farm last closed by a crash, on a read-only medium).
inline const QString kCambiosSinLeer = QStringLiteral(
    "Los últimos cambios de la granja no se pueden mostrar mientras esté en un medio de solo lectura: lo que ve es "
    "la granja sin ellos, y la copia automática no se renueva con esta vista. Ábrala desde un medio con escritura "
    "para verlos.");

struct Resultado {
    bool ok = false;
    long numero = 0;        // db::Error number on failure
    QString descripcion;    // Spanish text for the user
    bool cifrado = false;   // the file got the farm key on this opening
    bool danada = false;    // the farm failed its check (numero 3049)
    bool convertido = false;  // the file was rewritten with 4 KiB pages
    bool soloLectura = false;  // opened for reading only (read-only medium, no room)
    bool verificando = false;  // the day's check runs beside the open farm (FarmHandles::verificacion())
    QString aviso;          // opened, but something the user should know
    QString nombreFinca;
};

// AbrirBaseDatos: closes any open farm; finishes a restore a stop left half
// done; looks at the file without writing into it or beside it (an unkeyed
// farm is keyed first; the key and the farm tables); converts a farm file
// of 1 KiB pages when its medium allows, checking it first; then opens the
// file as the open farm (both global handles), sets FincaActual and forgets
// the previous farm's shared settings. On the day's first opening of a
// large farm the structure check then starts beside the open farm (`verificando`): the
// farm reads at once, its writes wait for the verdict, and a damaged farm
// is closed as soon as the verdict is heard (setAlEncontrarDanada). A farm on a
// read-only medium, in a folder the user cannot write or on a disk with no
// room opens for reading only, and says so in `aviso`; a farm file the user
// may not write is refused. A farm opened for writing becomes 0600. A file
// that is no farm keeps every byte, and a failed opening leaves no file
// beside it. On failure no farm is open and FincaActual is unchanged.
Resultado AbrirBaseDatos(const QString& ruta, const QString& tituloArchivo = {}, const Progreso& progreso = {});

// Waits for the verdict of the check that `r`'s opening started beside the
// farm. A damaged farm is closed then, and the answer is a failed opening as
// a check before it gives (danada, 3049, the same text); a sound one, `r`
// with `verificando` false. A wait that `progreso` ends answers `r` as it is.
Resultado EsperarVerificacion(Resultado r, const Progreso& progreso = {});

// Called on the farm's thread, from its event loop, when the check beside
// the open farm found it damaged. The farm is still open, and a write waiting
// for the verdict is refused when its wait ends: the program closes what it
// has open on the farm and calls CerrarDanada() as soon as it can. Without
// it the farm is closed at once.
void setAlEncontrarDanada(std::function<void()> f);

// Closes the open farm when its check, or a read of it, found it damaged,
// taking away what the opening made beside it and writing nothing into it
// (its log stays as it was); the findings go to the error log. The text
// the user is told; empty when the open farm was not found damaged.
std::optional<QString> CerrarDanada();

// What a farm that failed its check says, and one found damaged by a read
// once its check had passed or was not due.
QString TextoDanada(const QString& ruta);
QString TextoDanadaLectura(const QString& ruta);

// The size from which a farm is checked beside the open farm rather than
// before it shows (tests check a small farm beside it with 0).
void setVerificarAlLadoDesde(qint64 bytes);

// A new farm: the template pFinca.bkp of the program folder copied to
// `destino`, replacing any file there only once the copy is complete. False,
// with a Spanish text, when the template is missing or the copy fails.
bool CopiarPlantilla(const QString& destino, QString* error = nullptr);

// Closes the open farm (both handles) and forgets its shared settings.
void CerrarBaseDatos();

// The text shown when an opening failed.
QString MensajeError(const QString& ruta, long numero, const QString& descripcion);

}  // namespace AperturaFinca
