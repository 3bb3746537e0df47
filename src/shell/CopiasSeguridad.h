#pragma once

#include "core/Progreso.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// Copies of farm files: the automatic copy in BackupVesk made when a farm is
// opened, the reminder and the external backup of the open farm, and the
// restore of a backup.
//
// A copy of the open farm is taken through SQLite's online backup of the open
// connection, so it holds one consistent state of the farm even while the
// program uses it; a byte copy of an open file could be torn. Every copy is
// written beside its destination under a temporary name, checked, and then
// renamed into place, so a failed copy never destroys the file it would have
// replaced. A failed copy records no date and is reported as a failure.
namespace CopiasSeguridad {

// ---- Automatic copy (SacarCopiaSeguridad) --------------------------------

// <program folder>/BackupVesk/<file name of the farm file>.
QString rutaCopiaAutomatica(const QString& rutaFinca);

// The copy is renewed when the farm file was modified more than 7 days after
// the copy's time (the copy keeps its source's modification time).
bool DebeRenovarse(const QDateTime& modificadoFinca, const QDateTime& modificadoCopia);

// Makes the copy when there is none, or renews it by the rule above. Taken
// once the farm has opened and passed its checks: from the open farm when it
// is the one, otherwise from the file opened read-only. The copy goes
// through the online backup into a checked temporary file; a copy that
// fails its check never replaces the one there, and the text names the
// farm. False, with a Spanish text, on failure.
bool SacarCopiaSeguridad(const QString& rutaFinca, QString* error = nullptr, const Progreso& progreso = {},
                         long* numero = nullptr);

// The time of the farm's automatic copy, when there is one.
std::optional<QDateTime> FechaCopiaAutomatica(const QString& rutaFinca);

// The question put when the farm failed its check and a copy exists.
QString PreguntaRestaurar(const QString& rutaFinca, const QDateTime& fechaCopia);

// Puts the automatic copy in place of the damaged farm (the farm must not be
// open). The damaged file is kept beside it under another name, returned in
// `apartada`. False, with a Spanish text, when the copy is not valid or the
// files cannot be moved; then the farm is as it was.
bool RestaurarCopiaAutomatica(const QString& rutaFinca, QString* error = nullptr, QString* apartada = nullptr);

// Finishes a restore that stopped between its renames: the farm file is
// missing, the copy waits beside it as "<farm>.restaurando" and the damaged
// farm as "<farm>.dañada-<time>". The copy is checked and takes the farm's
// name; the answer is where the damaged farm stays. Nothing pending: no
// answer (a copy left beside a farm that was never set aside is removed).
// Throws db::Error when the waiting copy is not sound; then nothing moves.
std::optional<QString> TerminarRestauracion(const QString& rutaFinca);

// Removes what a copy or a restore of the farm stopped half way left: the
// partial "<file>.copiando" beside the farm, beside its restore and beside
// its automatic copy. None of them is ever read; the whole file is only
// renamed into place once written.
void QuitarCopiasAMedias(const QString& rutaFinca);

// The offer of the farm's automatic copy for the damaged-farm message: how
// to restore it when `sana`, else where to turn without one.
QString OfertaCopia(const QString& rutaFinca, bool sana);

// Called at the named steps of a restore ("apartar", "reemplazar",
// "hecho"); tests stop the process there. Null removes it.
void setGanchoPrueba(std::function<void(const QString& paso)> gancho);

// ---- Reminder (EsTiempoCopia) --------------------------------------------

// The rule on the stored value of FechaUltimaCopiaExterna: due when the
// current calendar month is at least two months after the month of the last
// backup (dias = days since it). A farm never backed up (null, or a value
// that is no date) is due at every opening (dias 0). Not due leaves `dias`
// unchanged.
bool EsTiempoCopia(const QString& valor, bool nulo, const QDateTime& ahora, int& dias);

// The same on the open farm's row. A missing row is added with a null value
// and the backup is due (dias 0).
bool EsTiempoCopia(int& dias);

// ---- External backup and restore -----------------------------------------

// Copies the open farm to `destino` through the online backup (see above).
// Throws db::Error; the destination is untouched on failure.
void CopiarFincaAbierta(const QString& destino, const Progreso& progreso = {});

// Stores today's date (yyyy-MM-dd) as the last external backup, in the row
// the reminder made; a farm without it gets none. Throws on a failed write.
void RegistrarCopiaExterna();

// SacarCopiaExterna: with `automatico`, asks first and only when a backup is
// due; then the save dialog, the copy, the date and the success message.
// True when a backup was written.
bool SacarCopiaExterna(const QString& rutaFinca, bool automatico, const Progreso& progreso = {});

// Whether a file can be restored: it opens with the farm key (or is an
// unkeyed farm file) and reads back whole. False with a Spanish text.
bool EsCopiaValida(const QString& ruta, QString* error = nullptr);

// RestaurarCopiaExterna: the backup to restore, the destination, the
// overwrite question, the copy and the message. The restored file is not
// opened. True when a file was restored.
bool RestaurarCopiaExterna(const Progreso& progreso = {});

// Texts of the commands.
inline const QString kFiltroFincas = QStringLiteral("Archivos de granja Veskarol|*.fin");
inline const QString kRecomendacion =
    QStringLiteral("Se recomienda grabar en un CD, memoria USB u otro dispositivo externo.");
inline const QString kExito = QStringLiteral("El backup se realizó con éxito");
inline const QString kDestinoIgual = QStringLiteral("El archivo destino debe ser diferente al original");

}  // namespace CopiasSeguridad
