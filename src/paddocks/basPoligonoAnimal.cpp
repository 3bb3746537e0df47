/*
 * Draws an animal's collar fixes as dots over the paddock plan and gives animals their colours.
 * PintarRecorrido reads the fixes, then places them with the plan's own transform, built from the
 * shared Zoom and the box and pan its caller passes, so the outlines have to be painted first.
 * Colours sit in one table for the whole process, so whoever asks for the same animal gets the
 * same colour.
 */
#include "paddocks/basPoligonoAnimal.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "records/CGraviloGps.h"

#include <QHash>
#include <QRandomGenerator>

namespace basPoligonoAnimal {

namespace {
// Built on first use; entries are added by ObtenerColorAnimal and not removed.
QHash<qint32, quint32>& ColoresAnimales()
{
    static QHash<qint32, quint32> colores;
    return colores;
}
}  // namespace

qint32 ObtenerColorAleatorio(qint32 bajo, qint32 alto)
{
    // bounded() leaves its limit out, hence the + 1: 0 to 16777215 asks for bounded(16777216).
    // `alto` must not be below `bajo`.
    return bajo + qint32(QRandomGenerator::global()->bounded(quint32(alto - bajo) + 1));
}

quint32 ObtenerColorAnimal(qint32 idAnimal)
{
    auto it = ColoresAnimales().find(idAnimal);
    if (it == ColoresAnimales().end())
        it = ColoresAnimales().insert(idAnimal, quint32(ObtenerColorAleatorio(0, 16777215)));
    return *it;
}

int PintarRecorrido(db::Connection& c, ILienzo& lienzo, qint32 idAnimal, const QDateTime& desde, const QDateTime& hasta,
                    const basPoligonoPotrero::Extremos& caja, const basPoligonoPotrero::Desplazamiento& desplazamiento)
{
    lienzo.AnchoLinea(3);
    CGraviloGps gps(c.shared_from_this());
    const auto fijos = gps.InitByIdAnimalFechas(idAnimal, desde, hasta);
    // Asked for before the empty check, so an animal without fixes in the period gets its colour
    // too.
    const quint32 color = ObtenerColorAnimal(idAnimal);
    if (fijos.empty())
        return 0;
    const auto t = basPoligonoPotrero::Transformacion::Para(caja, basPoligonoPotrero::Zoom, desplazamiento, lienzo.Ancho(),
                                                            lienzo.Alto());
    int dibujados = 0;
    for (const auto& f : fijos) {
        // A fix without its latitude or longitude cannot be placed: the
        // handler hears it; going on passes it over, leaving ends the track.
        if (f.sinPosicion) {
            const auto nulo = [] {
                throw db::Error(ControlErrores::Err::UsoNoValidoDeNull, QStringLiteral("Uso no válido de Null"));
            };
            if (!AtraparErrores(QStringLiteral("PintarRecorrido"), QStringLiteral("frmPoligonoAnimal"), nulo, Trampa(1)).siguio())
                break;
            continue;
        }
        lienzo.Punto(t.X(f.longitud), t.Y(f.latitud), kRadioPunto, color);
        ++dibujados;
    }
    return dibujados;
}

}  // namespace basPoligonoAnimal
