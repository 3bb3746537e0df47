/*
 * Looks a setting up in the user's INI file, then in the installed defaults, and writes only to
 * the user's file.
 */
#include "ProgramSettings.h"

#include "AppPaths.h"
#include "CatalogoAjustes.h"
#include "core/db/FileMode.h"

#include <QFileInfo>
#include <QSettings>

namespace ProgramSettings {

QVariant value(const QString& key, const QVariant& fallback)
{
    QSettings user(AppPaths::settingsFile(), QSettings::IniFormat);
    // Tests for the key, not its value, so a setting saved as empty still overrides the default.
    if (user.contains(key))
        return user.value(key);
    QSettings defaults(AppPaths::defaultsFile(), QSettings::IniFormat);
    return defaults.value(key, fallback);
}

bool setValue(const QString& key, const QVariant& v)
{
    QSettings user(AppPaths::settingsFile(), QSettings::IniFormat);
    user.setValue(key, v);
    // Writes to disk now, so that status() reports this save and the file exists before its mode
    // is set.
    user.sync();
    return user.status() == QSettings::NoError && hacerPrivado();
}

bool hacerPrivado()
{
    const QString ruta = AppPaths::settingsFile();
    // With no file yet there is nothing to restrict, which counts as success.
    return !QFileInfo::exists(ruta) || db::makePrivate(ruta);
}

QString farmDatabasePassword() { return ajustes::Texto(ajustes::programa::ClaveBaseDatos); }

}  // namespace ProgramSettings
