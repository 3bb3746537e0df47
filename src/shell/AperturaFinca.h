#pragma once

#include <QString>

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
void CifrarArchivo(const QString& ruta);

struct Resultado {
    bool ok = false;
    long numero = 0;        // db::Error number on failure
    QString descripcion;    // Spanish text for the user
    bool cifrado = false;   // the file got the farm key on this opening
    QString nombreFinca;
};

// AbrirBaseDatos: closes any open farm, gives an unkeyed farm file the key,
// opens the file as the open farm (both global handles), checks that it is a
// farm, sets FincaActual and forgets the previous farm's shared settings.
// On failure no farm is open and FincaActual is unchanged.
Resultado AbrirBaseDatos(const QString& ruta, const QString& tituloArchivo = {});

// A new farm: the template pFinca.bkp of the program folder copied to
// `destino`, replacing any file there only once the copy is complete. False,
// with a Spanish text, when the template is missing or the copy fails.
bool CopiarPlantilla(const QString& destino, QString* error = nullptr);

// Closes the open farm (both handles) and forgets its shared settings.
void CerrarBaseDatos();

// The text shown when an opening failed.
QString MensajeError(const QString& ruta, long numero, const QString& descripcion);

}  // namespace AperturaFinca
