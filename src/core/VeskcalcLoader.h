#pragma once

#include <QString>

#include <memory>

#include "statistics/IAnova.h"

// Finds and loads the statistics component Veskcalc (libveskcalc) at run
// time and creates its Anova objects.
//
// The library is looked for at $VESKAROL_VESKCALC when that is set, else
// beside the program at <executable dir>/../lib/libveskcalc.so. It must
// export the three entry points of statistics/IAnova.h and answer the same
// interface version this program was built with.
//
// Once loaded, the library stays mapped for the rest of the process (it is
// never unloaded), so an object made by crearAnova() may outlive the loader.
class VeskcalcLoader {
public:
    // Hands an object back to the library that made it.
    struct Liberador {
        VeskcalcDestruirAnovaFn destruir = nullptr;
        void operator()(veskcalc::IAnova* anova) const
        {
            if (anova && destruir)
                destruir(anova);
        }
    };
    using AnovaPtr = std::unique_ptr<veskcalc::IAnova, Liberador>;

    // Where the library is expected (see above).
    static QString rutaBiblioteca();

    explicit VeskcalcLoader(QString ruta = rutaBiblioteca());

    // Loads the library once; false with error() set when it is missing,
    // is not the component or is of another interface version.
    bool cargar();
    bool cargado() const { return crear_ != nullptr; }

    // A new Anova object (loading the library first when needed), or null
    // with error() set.
    AnovaPtr crearAnova();

    const QString& ruta() const { return ruta_; }
    const QString& error() const { return error_; }

private:
    bool fallar(const QString& mensaje);

    QString ruta_;
    QString error_;
    VeskcalcCrearAnovaFn crear_ = nullptr;
    VeskcalcDestruirAnovaFn destruir_ = nullptr;
};
