#pragma once

#include <QString>

// Where the program keeps its files. The program folder is a writable
// per-user folder (settings, farm files, photos, backups); the share folder
// holds what the build installs (template farm file, styles, scripts,
// images, default settings).
namespace AppPaths {

// $VESKAROL_HOME, else $XDG_DATA_HOME/veskarol (~/.local/share/veskarol).
QString programFolder();

// $VESKAROL_SHARE_DIR, else <executable>/../share/veskarol.
QString shareDir();

// Copies into the program folder what the share folder has and the program
// folder lacks (never overwrites). Returns false with a Spanish message
// when the folder cannot be made or a file cannot be copied.
bool seedProgramFolder(QString* error = nullptr);

// The user's documents folder (the desktop's, XDG_DOCUMENTS_DIR), else the
// home folder when it has none that exists: where a farmer's own files go.
QString documentsFolder();

QString templateFarmFile();   // <program folder>/pFinca.bkp
QString backupFolder();       // <program folder>/BackupVesk
QString settingsFile();       // <program folder>/Veskarol.ini
QString defaultsFile();       // <share>/config/defaults.ini

}  // namespace AppPaths
