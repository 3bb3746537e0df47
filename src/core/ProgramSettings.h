#pragma once

#include <QString>
#include <QVariant>

// Program-wide settings of this user (the registry's place): an INI file in
// the program folder, falling back to the installed defaults.
namespace ProgramSettings {

QVariant value(const QString& key, const QVariant& fallback = {});
bool setValue(const QString& key, const QVariant& value);

// The key that protects every farm file and the template.
QString farmDatabasePassword();

}  // namespace ProgramSettings
