#pragma once

#include <QString>
#include <QVariant>

// Program-wide settings of this user (the registry's place): an INI file in
// the program folder, falling back to the installed defaults.
namespace ProgramSettings {

QVariant value(const QString& key, const QVariant& fallback = {});
bool setValue(const QString& key, const QVariant& value);

// The settings file is the user's alone (0600); every writer calls this
// after saving. False when its mode cannot be set.
bool hacerPrivado();

// The stored setting of the farm key; read through FarmHandles::farmKey().
QString farmDatabasePassword();

}  // namespace ProgramSettings
