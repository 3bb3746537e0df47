/*
 * Turns each row of an imported file into a service for the animal found by name or chip. Cargar
 * hands the rows to EjecutarCargaConFecha, which calls SalvarServicio for each of them. Statements
 * run in order through PasoDeFila, and a false answer from it ends the row at once. Refusals go to
 * the log, and the row's result tells whether it was wholly stored.
 */
#include "capture/import/CargaServicio.h"

#include "capture/import/CargaPeso.h"
#include "capture/import/ValoresImportacion.h"
#include "core/db/Connection.h"
#include "records/CCalorServicio.h"
#include "records/CPalpacion.h"

namespace importacion {

CargaServicio::CargaServicio(std::shared_ptr<db::Connection> c) : m_c(std::move(c)), m_buscador(*m_c) {}

bool CargaServicio::SalvarServicio(const QString& nombre, const QString& chip, const QString& toro,
                                   const QString& fecha, Bitacora& log)
{
    const AnimalDeFila fila = BuscarAnimalDeFila(m_buscador, nombre, chip);
    if (!fila.animal) {
        log.agregar(QStringLiteral("No se encontró el animal con ") + fila.identificador);
        return false;
    }
    const auto dia = LeerFechaTexto(fecha);
    if (!dia) {
        log.agregar(QStringLiteral("No se puede ingresar el servicio para el animal con ") + fila.identificador +
                    QStringLiteral(". La fecha no es válida."));
        return false;
    }
    const qint32 id = qint32(fila.animal->id);
    const QString d = dia->toString(QStringLiteral("yyyy-MM-dd"));
    const QString repetido = QStringLiteral("Se intento registrar un servicio repetido para el animal con ") +
                             fila.identificador + QStringLiteral(" en la fecha ") + d;
    // Once false it stays so: a row can go on to its service and still not count as wholly stored.
    bool limpia = true;

    // The trap's steps: 3 for the check's read and insert, 4 for the service.
    const QString proc = QStringLiteral("SalvarServicio");
    const QString modulo = QStringLiteral("frmCargaServicio");

    // Served while her latest check before the day still expects a birth:
    // she is recorded empty on the day of the service.
    QVariant esperado;
    if (!PasoDeFila(proc, modulo, 3, limpia, [&] {
            esperado = m_c->scalar(
                QStringLiteral("SELECT substr(FechaPartoEsperado, 1, 10) FROM Palpaciones WHERE IDAnimal = ? "
                               "AND substr(Fecha, 1, 10) < ? AND FechaPartoEsperado IS NOT NULL ORDER BY Fecha DESC LIMIT 1"),
                {id, d});
        }))
        return false;
    // Both are yyyy-MM-dd texts, so comparing them as text compares the days. A service on
    // 2024-03-10 with a birth expected on 2024-05-01 enters here; one on 2024-05-01 itself does
    // not.
    if (!esperado.isNull() && d < esperado.toString()) {
        bool vacia = true;
        if (!PasoDeFila(proc, modulo, 3, limpia, [&] { vacia = CPalpacion::RegistrarVacia(*m_c, id, *dia); }))
            return false;
        // A repeated check does not end the row: the service below is still tried.
        if (!vacia) {
            log.agregar(repetido);
            limpia = false;
        }
    }
    const auto padre = toro.isEmpty() ? std::nullopt : m_buscador.PorNombre(toro);
    if (!padre) {
        log.agregar(QStringLiteral("No se encontró el reproductor con nombre ") + toro);
        return false;
    }
    // Starts true so that a statement that failed and was passed over is not logged as a repeat;
    // limpia carries that failure.
    bool servida = true;
    if (!PasoDeFila(proc, modulo, 4, limpia,
                    [&] { servida = CCalorServicio::RegistrarServicioDelDia(*m_c, id, qint32(padre->id), *dia); }))
        return false;
    if (!servida) {
        log.agregar(repetido);
        return false;
    }
    return limpia;
}

ResultadoCarga CargaServicio::Cargar(const ArchivoLeido& a, int filaEncabezado, int colNombre, int colChip,
                                     int colToro, int colFecha, const QDate& fechaFija, const Progreso& progreso)
{
    // The date's column must come last: with colFecha 0, the run puts fechaFija's text in v[3].
    return EjecutarCargaConFecha(
        m_c, a, filaEncabezado, {colNombre, colChip, colToro, colFecha}, fechaFija,
        [this](const QStringList& v, Bitacora& log) { return SalvarServicio(v[0], v[1], v[2], v[3], log); }, progreso);
}

}  // namespace importacion
