/*
 * Resolves a library's three entry points at run time and hands out objects tied to its own
 * destroy function. Each request passes through cargar, which returns at once when the pointers
 * are set and otherwise checks file, load, symbols and version in that order before storing any of
 * them. A failure leaves the loader unloaded with a message, so a later call tries again from the
 * start.
 */
#include "core/VeskcalcLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <utility>

namespace {

const char* const kNoEncontrado =
    "No se encontró el componente de estadística Veskcalc (libveskcalc).";

}  // namespace

QString VeskcalcLoader::rutaBiblioteca()
{
    const QString env = qEnvironmentVariable("VESKAROL_VESKCALC");
    if (!env.isEmpty())
        return env;
    // applicationDirPath needs an application object, so without one the current directory stands
    // in. cleanPath then folds the "..": a program in /opt/x/bin gives /opt/x/lib/libveskcalc.so.
    const QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                        : QDir::currentPath();
    return QDir::cleanPath(exeDir + QStringLiteral("/../lib/libveskcalc.so"));
}

VeskcalcLoader::VeskcalcLoader(QString ruta) : ruta_(std::move(ruta)) {}

bool VeskcalcLoader::fallar(const QString& mensaje)
{
    error_ = mensaje;
    crear_ = nullptr;
    destruir_ = nullptr;
    return false;
}

bool VeskcalcLoader::cargar()
{
    if (cargado())
        return true;

    const QFileInfo info(ruta_);
    if (ruta_.isEmpty() || !info.isFile())
        return fallar(QString::fromUtf8(kNoEncontrado) +
                      QStringLiteral("\nSe buscó en: %1").arg(QDir::toNativeSeparators(ruta_)));

    // Deliberately not unloaded: objects handed out keep code of the library.
    QLibrary biblioteca(info.absoluteFilePath());
    if (!biblioteca.load())
        return fallar(QStringLiteral("El archivo %1 no es un componente de estadística Veskcalc "
                                     "(libveskcalc) válido o está dañado.\n%2")
                          .arg(QDir::toNativeSeparators(info.absoluteFilePath()),
                               biblioteca.errorString()));

    // resolve gives null for a symbol the library does not export, so all three are tested before
    // the first one is called.
    auto version = reinterpret_cast<VeskcalcVersionFn>(biblioteca.resolve(veskcalc::kSimboloVersion));
    auto crear = reinterpret_cast<VeskcalcCrearAnovaFn>(biblioteca.resolve(veskcalc::kSimboloCrear));
    auto destruir =
        reinterpret_cast<VeskcalcDestruirAnovaFn>(biblioteca.resolve(veskcalc::kSimboloDestruir));
    if (!version || !crear || !destruir)
        return fallar(QStringLiteral("El archivo %1 no es un componente de estadística Veskcalc "
                                     "(libveskcalc) válido: le faltan sus puntos de entrada.")
                          .arg(QDir::toNativeSeparators(info.absoluteFilePath())));

    // Asked before any object is made, because calls through IAnova rely on both sides sharing the
    // same class layout.
    const int suya = version();
    if (suya != veskcalc::kVersionInterfaz)
        return fallar(QStringLiteral("El componente de estadística Veskcalc (libveskcalc) de %1 es "
                                     "de otra versión (interfaz %2; este programa necesita la %3). "
                                     "Reinstale el programa.")
                          .arg(QDir::toNativeSeparators(info.absoluteFilePath()))
                          .arg(suya)
                          .arg(veskcalc::kVersionInterfaz));

    crear_ = crear;
    destruir_ = destruir;
    error_.clear();
    return true;
}

VeskcalcLoader::AnovaPtr VeskcalcLoader::crearAnova()
{
    if (!cargar())
        return AnovaPtr(nullptr, Liberador{});
    // The deleter carries its own copy of the destroy pointer, so it needs nothing from this
    // loader later. A null object never reaches the deleter.
    AnovaPtr anova(crear_(), Liberador{destruir_});
    if (!anova)
        error_ = QStringLiteral("No hay memoria suficiente para crear el objeto de análisis de "
                                "varianza del componente Veskcalc.");
    return anova;
}
