#pragma once

// Qt's own texts (file-dialog headers and places, standard buttons, context
// menus of text boxes) in Spanish, from the translations Qt installs, and
// the program's own locale, whatever the system's is.
namespace TraduccionQt {

// Makes Spanish (with "." decimals, basLocalInfo::localePrograma) the
// default locale of every widget and dialog, and installs the Spanish
// catalogue of Qt's base module on the application once, with the few texts
// it lacks (the file dialog's "Folder" and "File"); later calls do nothing.
// False when the catalogue is not installed (package qt6-translations-l10n):
// Qt then keeps its English texts.
bool instalar();

}  // namespace TraduccionQt
