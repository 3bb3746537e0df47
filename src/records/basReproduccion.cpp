/*
 * Derives a female's reproductive state as text from what the records' owners find for one date.
 * Calvings, dryings, services and palpations are asked in that fixed order over one connection,
 * and each of the first three overwrites the word set before. Precedence therefore comes from the
 * order of the blocks, not from comparing the records' dates; a palpation only appends to the
 * word.
 */
#include "records/basReproduccion.h"

#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "records/CCalorServicio.h"
#include "records/CPalpacion.h"
#include "records/CParto.h"
#include "records/CSecado.h"
#include "records/RegistroComun.h"

using namespace registro;

namespace basReproduccion {

QString ObtenerEstadoReproductivoHembra(qint32 idAnimal)
{
    return ObtenerEstadoReproductivoHembra(idAnimal, basFunciones::ObtenerFechasListados().Proyeccion);
}

QString ObtenerEstadoReproductivoHembra(qint32 idAnimal, const QDate& fecha)
{
    std::shared_ptr<db::Connection> c;
    // On a failed connection c is still null, so leave before it is dereferenced.
    if (!Atrapar(QStringLiteral("ObtenerEstadoReproductivoHembra"), QStringLiteral("CReproduccion"), [&] { c = basFunciones::ConexionFinca(); }))
        return {};
    const QVariant sexo = Escalar(*c, QStringLiteral("SELECT Sexo FROM Animales WHERE IDAnimal = ?"), {idAnimal},
                                  QStringLiteral("ObtenerEstadoReproductivoHembra"), QStringLiteral("CReproduccion"));
    // A number of no animal (or without a sex) is looked up as a fresh,
    // male animal: no state.
    if (sexo.isNull() || !sexo.toBool())
        return {};
    const QString texto = TextoFecha(fecha);
    QString estado;
    if (!EsFechaCero(CParto(*c).ObtenerFechaUltimoParto(idAnimal, texto)))
        estado = QStringLiteral("Parida");
    CSecado secado(*c);
    if (!EsFechaCero(secado.ObtenerFechaSecadoPorFecha(idAnimal, texto)))
        estado = QStringLiteral("Seca");
    CCalorServicio servicio(*c);
    servicio.ObtenerUltimoServicio(idAnimal, texto);
    if (servicio.IDAnimal != 0)
        estado = QStringLiteral("Servida");
    CPalpacion palpacion(*c);
    palpacion.ObtenerUltimaPalpacion(idAnimal, texto);
    // With DiasGestacion 60 a served cow reads "Servida preñada"; with 0 and no other record,
    // "Palpada vacía".
    if (palpacion.IDAnimal != 0) {
        if (estado.isEmpty())
            estado = QStringLiteral("Palpada");
        estado += palpacion.DiasGestacion > 0 ? QStringLiteral(" preñada") : QStringLiteral(" vacía");
    }
    if (estado.isEmpty())
        estado = QStringLiteral("Vacía");
    return estado;
}

}  // namespace basReproduccion
