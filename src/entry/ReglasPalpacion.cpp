/*
 * Judges a pregnancy check before it is saved. Revisar runs the refusals in order and stops at the
 * first; only a row that passes them all goes on to AvisoTrasVacia, which weighs an empty check
 * against the previous one. Both only read the database and announce their reads through
 * antesDeLeer. The one write, GuardarMuerteEmbrionaria, is left for the caller to run after a
 * "yes".
 */
#include "entry/ReglasPalpacion.h"

#include "core/db/Connection.h"
#include "entry/ReglasEntradaUtil.h"
#include "records/CCurativa.h"
#include "records/UltimoEvento.h"

#include <cmath>

namespace ReglasPalpacion {

using namespace ReglasEntradaUtil;

Opciones Opciones::Captura()
{
    // Starts from the entry grid's defaults, so whatever is not set below stays as in the grid.
    Opciones o;
    o.palpacionEnLaFecha = QStringLiteral("El animal tiene otra palpación registrada en la fecha seleccionada.");
    o.servicioConHoraDelDiaDelParto = true;
    return o;
}

Revision Revisar(db::Connection& c, const Palpacion& p, std::optional<double> diasGestacion, const Opciones& opciones,
                 const AntesDeLeer& antesDeLeer)
{
    const auto leer = [&](Lectura l) {
        if (antesDeLeer)
            antesDeLeer(l);
    };
    Revision r;
    if (p.metodo && *p.metodo != -1 && *p.metodo != 0) {
        r.rechazo = Rechazo{opciones.metodoInvalido};
        return r;
    }
    // The conception comes first, then the day's other check: a refused row
    // asks nothing.
    // The date less a part day falls in the day before.
    const QDate concepcion = p.fecha.addDays(-qint64(std::ceil(p.dias)));
    // Part days round up: a check on 31 May with 30.5 days puts the conception 31 days back, on 30
    // April. A calving on that very day still passes, as only a later one is refused.
    leer(Lectura::UltimoParto);
    const auto ultimoParto = UltimoEvento::UltimoParto(c, qint32(p.hembra), UltimoEvento::Periodo::Todo());
    if (ultimoParto && ultimoParto.fecha > concepcion) {
        r.rechazo = Rechazo{opciones.concepcionAntesDelParto, Dialogos::vbOKOnly};
        return r;
    }
    // The comma expression announces the read only once the cheap conditions hold, right before
    // the query runs. An edited row is left out because the count would find the row itself. The
    // first ten characters of Fecha are its day, so a stored time of day does not matter.
    if (!opciones.palpacionEnLaFecha.isEmpty() && p.nueva && (leer(Lectura::MismoDia), true)
        && c.scalar(QStringLiteral("SELECT COUNT(*) FROM Palpaciones WHERE IDAnimal = ? AND substr(Fecha, 1, 10) = ?"),
                    {qlonglong(p.hembra), p.fecha.toString(Qt::ISODate)})
                   .toLongLong()
               > 0) {
        r.rechazo = Rechazo{opciones.palpacionEnLaFecha, Dialogos::vbOKOnly};
        return r;
    }
    // A stored row edited is asked about as a new one is.
    r.aviso = AvisoTrasVacia(c, p, diasGestacion, opciones, antesDeLeer);
    return r;
}

Aviso AvisoTrasVacia(db::Connection& c, const Palpacion& p, std::optional<double> diasGestacion, const Opciones& opciones,
                     const AntesDeLeer& antesDeLeer)
{
    // Only a check that found 0 days is weighed; any other ends here without a read.
    if (p.dias != 0)
        return Aviso::Ninguno;
    if (antesDeLeer)
        antesDeLeer(Lectura::Previa);
    const auto previa = UltimoEvento::UltimaRevision(c, qint32(p.hembra),
                                                     opciones.previaHastaElComienzoDelDia
                                                         ? UltimoEvento::Periodo::HastaElComienzoDelDia(p.fecha)
                                                         : UltimoEvento::Periodo::HastaElDia(p.fecha));
    if (!previa)
        return Aviso::Ninguno;
    // A null DiasGestacion reads as 0 through Val, so that previous check counts as not pregnant
    // and raises nothing.
    const double diasPrevia = Val(c.scalar(QStringLiteral("SELECT DiasGestacion FROM Palpaciones WHERE rowid = ?"), {previa.fila}));
    if (diasPrevia <= 0)
        return Aviso::Ninguno;
    // How far the pregnancy would be by now. With the default threshold of 100, 60 days found 30
    // days ago make 90 and bring the question; found 60 days ago they make 120 and bring the
    // abortion warning. From the farm's gestation length on, nothing is raised.
    const double ahora = Dias(previa.fecha, p.fecha) + diasPrevia;
    if (ahora <= opciones.diasMuerteEmbrionaria)
        return Aviso::PreguntarMuerteEmbrionaria;
    if (!diasGestacion || ahora < *diasGestacion)
        return Aviso::PosibleAborto;
    return Aviso::Ninguno;
}

void GuardarMuerteEmbrionaria(db::Connection& c, long hembra, const QDate& fecha)
{
    CCurativa::Insertar(c, CCurativa::Fila(hembra, 23, fecha));
}

}  // namespace ReglasPalpacion
