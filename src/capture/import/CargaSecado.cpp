#include "capture/import/CargaSecado.h"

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
    // A date that does not read refuses the row before anything is written.
    const auto dia = LeerFechaTexto(fecha);
    if (!dia) {
        log.agregar(QStringLiteral("No se puede ingresar el secado del animal con ") + fila.identificador +
                    QStringLiteral(". La fecha no es válida."));
        return false;
    }
    // A yield or score that is no number is no figure: the drying-off goes
    // in without it (0 would be a figure that nobody measured), and the
    // log says so.
    bool limpia = true;
    auto medida = [&](const QString& texto, const QString& cual) -> double {
        if (const auto n = numeroOpcional(texto))
            return *n;
        log.agregar(QStringLiteral("No se puede ingresar %1 del animal con %2. El valor %3 no es un número.")
                        .arg(cual, fila.identificador, texto.trimmed()));
        limpia = false;
        return 0;
    };
    const double produccion = medida(litros, QStringLiteral("la última producción"));
    const double puntaje = medida(condicion, QStringLiteral("la condición corporal"));
    const qint32 id = qint32(fila.animal->id);
    const QString enFecha = fila.identificador + QStringLiteral(" en la fecha ") + dia->toString(QStringLiteral("yyyy-MM-dd"));
    // Any other refusal of a statement is the handler's, at its step: retry
    // writes it again; going on moves to the next statement, leaving ends
    // the row; either way the row is not wholly stored.
    const QString proc = QStringLiteral("SalvarSecado");
    const QString modulo = QStringLiteral("frmCargaSecado");
    // The animal and the day only: its days in milk are left to the table.
    bool escrito = true;
    if (!PasoDeFila(proc, modulo, 3, limpia, [&] { escrito = CSecado::AgregarDelDia(*m_c, id, *dia, std::nullopt); }))
        return false;
    if (!escrito) {
        log.agregar(QStringLiteral("Se intento registrar un secado repetido para el animal con ") + enFecha);
        limpia = false;
    }
    if (produccion != 0) {
        escrito = true;
        if (!PasoDeFila(proc, modulo, 4, limpia,
                        [&] { escrito = CControlLechero::AgregarDelDia(*m_c, id, *dia, produccion, std::nullopt); }))
            return false;
        if (!escrito) {
            log.agregar(QStringLiteral("Ya existía un control lechero para el animal con ") + enFecha);
            limpia = false;
        }
    }
    if (puntaje != 0) {
        escrito = true;
        if (!PasoDeFila(proc, modulo, 5, limpia, [&] {
                escrito = CCondicionCorporal::GuardarDelDia(*m_c, id, *dia, puntaje,
                                                            CCondicionCorporal::CondicionDelDia::Conservar);
            }))
            return false;
        if (!escrito) {
            log.agregar(QStringLiteral("Ya existía una condicion corporal para el animal con ") + enFecha);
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
