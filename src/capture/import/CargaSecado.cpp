#include "capture/import/CargaSecado.h"

#include "capture/import/CargaDestete.h"
#include "capture/import/CargaPeso.h"
#include "capture/import/ValoresImportacion.h"
#include "core/db/Connection.h"
#include "records/CCondicionCorporal.h"
#include "records/CControlLechero.h"
#include "records/CSecado.h"

namespace importacion {

namespace {

// An optional number: empty (or blanks) is 0, anything else must be a
// number as a whole.
std::optional<double> numeroOpcional(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return 0.0;
    return LeerNumero(texto);
}

}  // namespace

CargaSecado::CargaSecado(std::shared_ptr<db::Connection> c) : m_c(std::move(c)), m_buscador(*m_c) {}

bool CargaSecado::SalvarSecado(const QString& nombre, const QString& chip, const QString& fecha, const QString& litros,
                               const QString& condicion, Bitacora& log)
{
    const AnimalDeFila fila = BuscarAnimalDeFila(m_buscador, nombre, chip);
    if (!fila.animal) {
        log.agregar(QStringLiteral("No se encontró el animal con ") + fila.identificador);
        return false;
    }
    // Checked before anything is written, so a bad cell leaves no half row.
    const QString noSePuede = QStringLiteral("No se puede ingresar el secado del animal con ") + fila.identificador;
    const auto dia = LeerFechaTexto(fecha);
    if (!dia) {
        log.agregar(noSePuede + QStringLiteral(". La fecha no es válida."));
        return false;
    }
    const auto produccion = numeroOpcional(litros);
    if (!produccion) {
        log.agregar(noSePuede + QStringLiteral(". La última producción no es válida."));
        return false;
    }
    const auto puntaje = numeroOpcional(condicion);
    if (!puntaje) {
        log.agregar(noSePuede + QStringLiteral(". La condición corporal no es válida."));
        return false;
    }
    const qint32 id = qint32(fila.animal->id);
    const QString enFecha = fila.identificador + QStringLiteral(" en la fecha ") + dia->toString(QStringLiteral("yyyy-MM-dd"));
    bool limpia = true;
    if (!CSecado::AgregarDelDia(*m_c, id, *dia, DiasLactanciaAl(*m_c, id, *dia))) {
        log.agregar(QStringLiteral("Se intento registrar un secado repetido para el animal con ") + enFecha);
        limpia = false;
    }
    if (*produccion != 0 && !CControlLechero::AgregarDelDia(*m_c, id, *dia, *produccion, std::nullopt)) {
        log.agregar(QStringLiteral("Ya existía un control lechero para el animal con ") + enFecha);
        limpia = false;
    }
    if (*puntaje != 0 &&
        !CCondicionCorporal::GuardarDelDia(*m_c, id, *dia, *puntaje, CCondicionCorporal::CondicionDelDia::Conservar)) {
        log.agregar(QStringLiteral("Ya existía una condicion corporal para el animal con ") + enFecha);
        limpia = false;
    }
    return limpia;
}

ResultadoCarga CargaSecado::Cargar(const ArchivoLeido& a, int filaEncabezado, const Columnas& col,
                                   const QDate& fechaFija, const Progreso& progreso)
{
    return EjecutarCargaConFecha(
        m_c, a, filaEncabezado, {col.nombre, col.chip, col.litros, col.condicion, col.fecha}, fechaFija,
        [this](const QStringList& v, Bitacora& log) { return SalvarSecado(v[0], v[1], v[4], v[2], v[3], log); },
        progreso);
}

}  // namespace importacion
