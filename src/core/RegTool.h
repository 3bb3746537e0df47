#pragma once

#include <QString>
#include <QVariant>

// The per-user registry of the program, kept in the settings INI file of the
// program folder (AppPaths::settingsFile()). A registry key maps to an INI
// group path: root name, then the key path with "\" turned into "/", e.g.
//   HKEY_CURRENT_USER, "SOFTWARE\DAMUR\Veskarol V2023\Winpos", "frmAnimal"
//   -> [HKEY_CURRENT_USER/SOFTWARE/DAMUR/Veskarol V2023/Winpos] frmAnimal=...
// Names keep their case as given. Per-machine values live in the same file:
// the program has no machine-wide writable place.
//
// A double word is stored as "dword:XXXXXXXX" (eight hex digits) so it reads
// back as a number; a text that itself starts with "dword:" or "sz:" is stored
// behind "sz:" so it reads back unchanged.
namespace RegTool {

enum RootKey : quint32 {
    HKEY_CLASSES_ROOT = 0x80000000u,
    HKEY_CURRENT_USER = 0x80000001u,
    HKEY_LOCAL_MACHINE = 0x80000002u,
    HKEY_USERS = 0x80000003u,
};

enum TipoValor : int {
    REG_SZ = 1,
    REG_DWORD = 4,
};

// The registry keys of the settings catalogue (core/CatalogoAjustes.h), which
// names every value the program keeps under them.
extern const char* const kClaveProducto;   // SOFTWARE\DAMUR\Veskarol V2023 (TipoDispositivo)
extern const char* const kClaveWinpos;     // SOFTWARE\DAMUR\Veskarol V2023\Winpos
extern const char* const kClaveFija;       // SOFTWARE\DAMUR\Veskarol (TipoIdentifica)

// A text (cut at its first null character), a double word as qint64, or an
// invalid QVariant when the key or the value is missing (its text is "").
QVariant QueryKeyValue(quint32 raiz, const QString& clave, const QString& nombre);

// Writes a value; type 4 (REG_DWORD) stores the value as a 32-bit number,
// any other type as text. The key is created when missing. A value that is no
// number for a double word, or a write the settings file refuses, goes to the
// central handler under "SetKeyValue"/"RegTool" and answers false.
bool SetKeyValue(quint32 raiz, const QString& clave, const QString& nombre, const QVariant& valor,
                 int tipo);

// A text value written as SetKeyValue writes it, with no report: false when
// the settings file refuses it, for a caller whose own trap tells it.
bool SetKeyTextSinAviso(quint32 raiz, const QString& clave, const QString& nombre, const QString& valor);

// Makes sure the key can hold values (the settings file is writable). Keys
// need not be created before SetKeyValue; failures go to the handler under
// "CreateNewKey"/"RegTool".
bool CreateNewKey(quint32 raiz, const QString& clave);

// Deletes one value; true when it is gone afterwards.
bool DeleteValue(quint32 raiz, const QString& clave, const QString& nombre);

// The user's desktop folder, without a trailing separator; "" when the system
// knows none. Callers append "/LogCargaElectronica.txt".
QString mostrar_escritorio();

// The program's own settings sections (the catalogue's session entries),
// under [Programa/<section>] of the same file.
QString GetSetting(const QString& seccion, const QString& clave, const QString& porDefecto = {});
bool SaveSetting(const QString& seccion, const QString& clave, const QString& valor);

// The INI key a registry value maps to (for tests and diagnostics).
QString rutaIni(quint32 raiz, const QString& clave, const QString& nombre);

}  // namespace RegTool
