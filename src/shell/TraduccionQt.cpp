#include "shell/TraduccionQt.h"

#include "shell/basLocalInfo.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <cstring>

namespace TraduccionQt {

namespace {

// Texts of Qt 6 that its Spanish catalogue does not carry yet: the file
// types the file dialog lists, and its refusal of a name that is not there.
class TextosFaltantes : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* contexto, const char* texto, const char*, int) const override
    {
        if (!contexto || !texto)
            return QString();
        if (std::strcmp(contexto, "QFileDialog") == 0) {
            if (std::strcmp(texto, "%1\nFile not found.\nPlease verify the correct file name was given.") == 0)
                return QStringLiteral("%1\nNo se encontró el archivo.\nCompruebe que el nombre del archivo sea correcto.");
            if (std::strcmp(texto, "%1\nDirectory not found.\nPlease verify the correct directory name was given.") == 0)
                return QStringLiteral("%1\nNo se encontró la carpeta.\nCompruebe que el nombre de la carpeta sea correcto.");
            return QString();
        }
        if (std::strcmp(contexto, "QAbstractFileIconProvider") != 0)
            return QString();
        if (std::strcmp(texto, "Folder") == 0)
            return QStringLiteral("Carpeta");
        if (std::strcmp(texto, "File") == 0)
            return QStringLiteral("Archivo");
        if (std::strcmp(texto, "%1 File") == 0)
            return QStringLiteral("Archivo %1");
        if (std::strcmp(texto, "Drive") == 0)
            return QStringLiteral("Unidad");
        return QString();
    }
};

}  // namespace

bool instalar()
{
    // Dates, numbers and Qt's own widgets in Spanish even on a machine
    // whose system locale is another.
    QLocale::setDefault(basLocalInfo::localePrograma());
    static QPointer<QTranslator> instalada;
    if (instalada)
        return true;
    auto* traductor = new QTranslator(QCoreApplication::instance());
    if (!traductor->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(traductor)) {
        delete traductor;
        return false;
    }
    QCoreApplication::installTranslator(new TextosFaltantes(traductor));
    instalada = traductor;
    return true;
}

}  // namespace TraduccionQt
