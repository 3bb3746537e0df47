#include "records/basReproduccion.h"

#include "core/basFuncionesDatos.h"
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
    const QVariant sexo = Escalar(nullptr, QStringLiteral("SELECT Sexo FROM Animales WHERE IDAnimal = ?"), {idAnimal},
                                  QStringLiteral("ObtenerEstadoReproductivoHembra"), QStringLiteral("CReproduccion"));
    if (!sexo.isNull() && !sexo.toBool())
        return {};
    const QString texto = TextoFecha(fecha);
    QString estado;
    if (!EsFechaCero(CParto::Compartido().ObtenerFechaUltimoParto(idAnimal, texto)))
        estado = QStringLiteral("Parida");
    CSecado secado;
    if (!EsFechaCero(secado.ObtenerFechaSecadoPorFecha(idAnimal, texto)))
        estado = QStringLiteral("Seca");
    CCalorServicio servicio;
    servicio.ObtenerUltimoServicio(idAnimal, texto);
    if (servicio.IDAnimal != 0)
        estado = QStringLiteral("Servida");
    CPalpacion palpacion;
    palpacion.ObtenerUltimaPalpacion(idAnimal, texto);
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
