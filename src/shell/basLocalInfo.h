#pragma once

#include <QLocale>

// Number separators of the program. The program reads and writes numbers
// with "." as decimal and "," as thousands separator. That is a setting of
// this process only (QLocale::setDefault): the user's own regional settings,
// and every other program, stay as they are. The user's separators are still
// written to the settings section "Settings" for whoever reads them there.
namespace basLocalInfo {

// The locale the program works in: Spanish texts, "." and "," in numbers.
QLocale localePrograma();

// Saves the system's separators (SeparadorDecimalOriginalVek,
// SeparadorMilesOriginalVek) and makes localePrograma() the process default.
void CargaConfiguracionRegional();

// Puts back the process default that was in force before the load.
void DescargaConfiguracionRegional();

}  // namespace basLocalInfo
