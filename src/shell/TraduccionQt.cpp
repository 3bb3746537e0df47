#include "shell/TraduccionQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace TraduccionQt {

bool instalar()
{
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
    instalada = traductor;
    return true;
}

}  // namespace TraduccionQt
