#pragma once

#include <QString>

// The program folder's pFinca.bkp is the model of every new farm and of the
// updater. A newer build ships a newer one: at start-up an older copy in the
// program folder is replaced by the shipped one (copied beside, checked,
// renamed into place; the old one kept as pFinca.bkp.v<N>). An equal or newer
// one is left alone.
namespace PlantillaPrograma {

enum class Renovacion { SinCambio, Renovada, Fallo };

Renovacion Renovar(const QString& enviada, const QString& instalada, const QString& clave, QString* error = nullptr);

// The schema version of a keyed file, read without writing to it; -1 when it
// cannot be read.
int VersionDe(const QString& ruta, const QString& clave);

}  // namespace PlantillaPrograma
