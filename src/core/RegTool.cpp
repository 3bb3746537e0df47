/*
 * Keeps registry-style values in the settings INI file. rutaIni builds the INI key from root, path
 * and name for reading, writing and deleting alike. SetKeyValue marks double words and ambiguous
 * texts with a prefix that QueryKeyValue takes off, so the two must change together. Writes go
 * through escribirCallado, which saves, syncs and restricts the file's mode; escribir adds the
 * report to the error handler. GetSetting and SaveSetting use a group of their own and store the
 * text without prefixes.
 */
#include "RegTool.h"

#include "AppPaths.h"
#include "CatalogoAjustes.h"
#include "ControlErrores.h"
#include "ProgramSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cmath>
#include <memory>
#include <limits>

namespace RegTool {

const char* const kClaveProducto = ajustes::registro::TipoDispositivo.grupo;
const char* const kClaveWinpos = ajustes::registro::PosicionVentana.grupo;
const char* const kClaveFija = ajustes::registro::TipoIdentifica.grupo;

namespace {

const QLatin1String kDword("dword:");
const QLatin1String kSz("sz:");
const char* const kModulo = "RegTool";

QString nombreRaiz(quint32 raiz)
{
    switch (raiz) {
    case HKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER: return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY_USERS: return QStringLiteral("HKEY_USERS");
    // An unlisted root still gets a group of its own: 0x80000005 becomes "HKEY_80000005".
    default: return QStringLiteral("HKEY_%1").arg(raiz, 8, 16, QLatin1Char('0'));
    }
}

// "SOFTWARE\DAMUR\\X\" -> "SOFTWARE/DAMUR/X": empty segments dropped.
QString grupo(quint32 raiz, const QString& clave)
{
    QStringList partes = {nombreRaiz(raiz)};
    QString c = clave;
    // QSettings separates groups with "/", so both kinds of slash end up as group levels.
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    for (const QString& p : c.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        partes << p;
    return partes.join(QLatin1Char('/'));
}

// A value name may hold "/" or "\", which QSettings would read as groups.
QString nombreValor(const QString& nombre)
{
    QString n = nombre;
    n.replace(QLatin1Char('/'), QStringLiteral("%2F"));
    n.replace(QLatin1Char('\\'), QStringLiteral("%5C"));
    return n;
}

// A fresh object per call: the path follows the program folder, and objects
// on one file share Qt's cache anyway.
std::unique_ptr<QSettings> ini()
{
    return std::make_unique<QSettings>(AppPaths::settingsFile(), QSettings::IniFormat);
}

bool escribirCallado(const QString& clave, const QString& valor)
{
    QDir().mkpath(QFileInfo(AppPaths::settingsFile()).path());
    auto s = ini();
    s->setValue(clave, valor);
    // QSettings may hold a change in memory; syncing here makes the status below speak for this
    // write.
    s->sync();
    return s->status() == QSettings::NoError && ProgramSettings::hacerPrivado();
}

// The procedure name is passed on so that the handler reports the public function that was called,
// not this helper.
bool escribir(const QString& clave, const QString& valor, const char* procedimiento)
{
    if (escribirCallado(clave, valor))
        return true;
    ControlErrores::ManejoErrores(ControlErrores::Err::ErrorAccesoRuta,
                                  QStringLiteral("No se pudo escribir en %1").arg(AppPaths::settingsFile()),
                                  QString::fromLatin1(procedimiento), QString::fromLatin1(kModulo));
    return false;
}

QString codificarTexto(const QString& texto)
{
    // "dword:10" is stored as "sz:dword:10" and "sz:a" as "sz:sz:a"; reading takes off one "sz:",
    // which restores the original.
    if (texto.startsWith(kDword) || texto.startsWith(kSz))
        return kSz + texto;
    return texto;
}

}  // namespace

QString rutaIni(quint32 raiz, const QString& clave, const QString& nombre)
{
    return grupo(raiz, clave) + QLatin1Char('/') + nombreValor(nombre);
}

QVariant QueryKeyValue(quint32 raiz, const QString& clave, const QString& nombre)
{
    auto s = ini();
    const QString k = rutaIni(raiz, clave, nombre);
    // Keeps a missing value (invalid QVariant) apart from a stored empty text (valid and empty).
    if (!s->contains(k))
        return {};
    const QString crudo = s->value(k).toString();
    if (crudo.startsWith(kDword)) {
        bool ok = false;
        // Parsed as unsigned because "ffffffff" does not fit a signed 32-bit number; the cast to
        // qint32 then gives -1. If the digits do not parse, the whole entry is returned as text
        // below.
        const quint32 v = crudo.mid(kDword.size()).toUInt(&ok, 16);
        if (ok)
            return QVariant(qint64(qint32(v)));
    }
    QString texto = crudo.startsWith(kSz) ? crudo.mid(kSz.size()) : crudo;
    const int nulo = texto.indexOf(QChar(0));
    if (nulo >= 0)
        texto.truncate(nulo);
    return texto;
}

bool SetKeyValue(quint32 raiz, const QString& clave, const QString& nombre, const QVariant& valor, int tipo)
{
    const QString k = rutaIni(raiz, clave, nombre);
    // Only REG_DWORD is converted to a number; any other type is stored as text.
    if (tipo != REG_DWORD)
        return escribir(k, codificarTexto(valor.toString()), "SetKeyValue");

    bool ok = false;
    const double d = valor.toDouble(&ok);
    // Rounded half to even, as a conversion to a 32-bit whole number does.
    const double r = ok ? std::nearbyint(d) : 0.0;
    // The range is tested on the rounded double before the cast, since casting a double that does
    // not fit is undefined. 2147483647.4 rounds down and is stored; 2147483647.5 rounds to
    // 2147483648 and is refused.
    if (!ok || !std::isfinite(d) || r < double(std::numeric_limits<qint32>::min()) ||
        r > double(std::numeric_limits<qint32>::max())) {
        // A number that does not fit is reported as an overflow, a value that does not convert as
        // a type mismatch.
        ControlErrores::ManejoErrores(
            ok ? ControlErrores::Err::Desbordamiento : ControlErrores::Err::TiposNoCoinciden,
            QStringLiteral("Valor no válido para %1: %2").arg(nombre, valor.toString()),
            QStringLiteral("SetKeyValue"), QString::fromLatin1(kModulo));
        return false;
    }
    // The casts keep the sign in the bit pattern: -1 is written as "dword:ffffffff" and 10 as
    // "dword:0000000a".
    const quint32 bits = quint32(qint32(r));
    return escribir(k, kDword + QStringLiteral("%1").arg(bits, 8, 16, QLatin1Char('0')), "SetKeyValue");
}

bool SetKeyTextSinAviso(quint32 raiz, const QString& clave, const QString& nombre, const QString& valor)
{
    // Uses the same encoding as SetKeyValue, so QueryKeyValue reads the text back unchanged.
    return escribirCallado(rutaIni(raiz, clave, nombre), codificarTexto(valor));
}

// Both arguments are ignored, because a group comes into being with its first value. The folder of
// the settings file is created if missing.
bool CreateNewKey(quint32, const QString&)
{
    const QString ruta = AppPaths::settingsFile();
    const QFileInfo fi(ruta);
    // An existing path must be a writable regular file; if there is none yet, its folder must be
    // writable.
    const bool ok = QDir().mkpath(fi.path()) && (fi.exists() ? (fi.isFile() && fi.isWritable()) : QFileInfo(fi.path()).isWritable());
    if (!ok)
        ControlErrores::ManejoErrores(ControlErrores::Err::ErrorAccesoRuta,
                                      QStringLiteral("No se pudo escribir en %1").arg(ruta),
                                      QStringLiteral("CreateNewKey"), QString::fromLatin1(kModulo));
    return ok;
}

bool DeleteValue(quint32 raiz, const QString& clave, const QString& nombre)
{
    auto s = ini();
    // Removing a value that is not there is no error, so the answer is true then too.
    s->remove(rutaIni(raiz, clave, nombre));
    s->sync();
    return s->status() == QSettings::NoError && ProgramSettings::hacerPrivado();
}

QString mostrar_escritorio()
{
    QString ruta = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Stops at one character, so that a bare "/" is not cut to nothing.
    while (ruta.size() > 1 && ruta.endsWith(QLatin1Char('/')))
        ruta.chop(1);
    return ruta;
}

QString GetSetting(const QString& seccion, const QString& clave, const QString& porDefecto)
{
    // Escaping the slashes keeps section and key at one level each under "Programa".
    return ini()->value(QStringLiteral("Programa/%1/%2").arg(nombreValor(seccion), nombreValor(clave)), porDefecto)
        .toString();
}

bool SaveSetting(const QString& seccion, const QString& clave, const QString& valor)
{
    return escribir(QStringLiteral("Programa/%1/%2").arg(nombreValor(seccion), nombreValor(clave)), valor,
                    "SaveSetting");
}

}  // namespace RegTool
