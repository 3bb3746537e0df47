#pragma once

// Qt's own texts (file-dialog headers and places, standard buttons, context
// menus of text boxes) in Spanish, from the translations Qt installs.
namespace TraduccionQt {

// Installs the Spanish catalogue of Qt's base module on the application
// once; later calls do nothing. False when the catalogue is not installed
// (package qt6-translations-l10n): Qt then keeps its English texts.
bool instalar();

}  // namespace TraduccionQt
