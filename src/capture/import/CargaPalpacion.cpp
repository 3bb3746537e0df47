#include "capture/import/CargaPalpacion.h"

#include "capture/import/CargaPeso.h"
#include "capture/import/ValoresImportacion.h"
#include "core/CParametrosVarios.h"
#include "core/db/Connection.h"
#include "entry/ReglasEntradaUtil.h"
#include "records/CPalpacion.h"

#include <algorithm>
#include <cmath>

namespace importacion {

CargaPalpacion::CargaPalpacion(std::shared_ptr<db::Connection> c) : m_c(std::move(c)), m_buscador(*m_c) {}

bool CargaPalpacion::SalvarPalpacion(const QString& nombre, const QString& chip, const QString& dias,
                                     const QString& fecha, Bitacora& log)
{
    // Never refused: no leading number is 0 days (not pregnant); no limit
    // on the days but what a whole number holds.
    const double leidos = std::clamp(std::nearbyint(ReglasEntradaUtil::Val(dias)), -9.0e18, 9.0e18);
    const qint64 encontrados = qint64(leidos);
    const AnimalDeFila fila = BuscarAnimalDeFila(m_buscador, nombre, chip);
    if (!fila.animal) {
        log.agregar(QStringLiteral("No se encontró el animal con ") + fila.identificador);
        return false;
    }
    const auto dia = LeerFechaTexto(fecha);
    if (!dia) {
        log.agregar(QStringLiteral("No se puede ingresar la palpacion para el animal con ") + fila.identificador +
                    QStringLiteral(". La fecha no es válida."));
        return false;
    }
    // From the setting's read on, every statement is the routine's step 3
    // for its trap. A length that could not be read stores nothing: the
    // expected birth would come from no length at all.
    const QString proc = QStringLiteral("SalvarPalpacion");
    const QString modulo = QStringLiteral("frmCargaPalpacion");
    bool limpia = true;
    std::optional<double> gestacion;
    if (!PasoDeFila(proc, modulo, 3, limpia, [&] { gestacion = CParametrosVarios::DiasGestacion(*m_c); }) || !limpia)
        return false;
    if (!gestacion) {
        log.agregar(QStringLiteral("No se encontró el parámetro DiasGestacion en la tabla ParametrosVarios"));
        return false;
    }
    // The length is added to the check date as typed; the expected birth
    // keeps the day it falls on.
    const QDate esperado = encontrados == 0 ? QDate() : dia->addDays(qint64(std::floor(*gestacion)) - encontrados);
    bool escrito = true;
    if (!PasoDeFila(proc, modulo, 3, limpia, [&] {
            escrito = CPalpacion::RegistrarDelDia(*m_c, qint32(fila.animal->id), *dia, encontrados, esperado);
        }))
        return false;
    if (!escrito) {
        log.agregar(QStringLiteral("Se intento registrar una palpación repetida para el animal con ") + fila.identificador +
                    QStringLiteral(" en la fecha ") + dia->toString(QStringLiteral("yyyy-MM-dd")));
        return false;
    }
    return limpia;
}

ResultadoCarga CargaPalpacion::Cargar(const ArchivoLeido& a, int filaEncabezado, int colNombre, int colChip,
                                      int colDias, int colFecha, const QDate& fechaFija, const Progreso& progreso)
{
    return EjecutarCargaConFecha(
        m_c, a, filaEncabezado, {colNombre, colChip, colDias, colFecha}, fechaFija,
        [this](const QStringList& v, Bitacora& log) { return SalvarPalpacion(v[0], v[1], v[2], v[3], log); }, progreso);
}

}  // namespace importacion
