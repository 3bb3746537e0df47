#include "capture/import/CargaSecado.h"

#include "capture/import/CargaPeso.h"
#include "capture/import/ValoresImportacion.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "entry/ReglasEntradaUtil.h"
#include "records/CCondicionCorporal.h"
#include "records/CControlLechero.h"
#include "records/CSecado.h"

namespace importacion {

namespace {

// A date or a figure that does not read fails its insert, as the engine
// refuses a value of the wrong type.
[[noreturn]] void noCoincide()
{
    throw db::Error(db::err::kTypeMismatch, db::messageFor(db::err::kTypeMismatch));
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
    // Nothing is checked before the writes: a yield or a score counts by
    // the number its text starts with (none is 0: no row of its kind), and
    // what does not read fails its insert at its step.
    const auto dia = LeerFechaTexto(fecha);
    const bool conProduccion = ReglasEntradaUtil::Val(litros) != 0;
    const bool conCondicion = ReglasEntradaUtil::Val(condicion) != 0;
    const auto produccion = LeerNumero(litros);
    const auto puntaje = LeerNumero(condicion);
    const qint32 id = qint32(fila.animal->id);
    const auto enFecha = [&] {
        return fila.identificador + QStringLiteral(" en la fecha ") + dia->toString(QStringLiteral("yyyy-MM-dd"));
    };
    // Any refusal of a statement but a repeat is the handler's, at its step:
    // retry writes it again; going on moves to the next statement, leaving
    // ends the row; either way the row is not wholly stored.
    bool limpia = true;
    const QString proc = QStringLiteral("SalvarSecado");
    const QString modulo = QStringLiteral("frmCargaSecado");
    // The animal and the day only: its days in milk are left to the table.
    bool escrito = true;
    if (!PasoDeFila(proc, modulo, 3, limpia, [&] {
            if (!dia)
                noCoincide();
            escrito = CSecado::AgregarDelDia(*m_c, id, *dia, std::nullopt);
        }))
        return false;
    if (!escrito) {
        log.agregar(QStringLiteral("Se intento registrar un secado repetido para el animal con ") + enFecha());
        limpia = false;
    }
    if (conProduccion) {
        escrito = true;
        if (!PasoDeFila(proc, modulo, 4, limpia, [&] {
                if (!dia || !produccion)
                    noCoincide();
                escrito = CControlLechero::AgregarDelDia(*m_c, id, *dia, *produccion, std::nullopt);
            }))
            return false;
        if (!escrito) {
            log.agregar(QStringLiteral("Ya existía un control lechero para el animal con ") + enFecha());
            limpia = false;
        }
    }
    if (conCondicion) {
        escrito = true;
        if (!PasoDeFila(proc, modulo, 5, limpia, [&] {
                if (!dia || !puntaje)
                    noCoincide();
                escrito = CCondicionCorporal::GuardarDelDia(*m_c, id, *dia, *puntaje,
                                                            CCondicionCorporal::CondicionDelDia::Conservar);
            }))
            return false;
        if (!escrito) {
            log.agregar(QStringLiteral("Ya existía una condicion corporal para el animal con ") + enFecha());
            limpia = false;
        }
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
