/*
 * Imports milk recordings row by row: each row is matched to an animal, its litres and date are
 * parsed, and the date is checked against the calvings, dry-offs and recordings already stored for
 * that animal before anything is inserted. The same look-ups decide whether the new recording is
 * marked as the first of its lactation. Because each row is judged against the stored data, rows
 * written earlier can change the outcome of later ones.
 */
#include "capture/import/CargaControlLechero.h"

#include "capture/import/CargaPeso.h"
#include "capture/import/ValoresImportacion.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "records/CControlLechero.h"

namespace importacion {

namespace {

// A NULL, which max() and min() give when no row matches, becomes an invalid QDate, so callers
// test isValid() before comparing.
QDate fechaDe(const QVariant& v)
{
    return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

// m_buscador is built from *m_c, not from the moved-from parameter, so the connection must not be
// null and m_c must be declared before m_buscador in the class.
CargaControlLechero::CargaControlLechero(std::shared_ptr<db::Connection> c) : m_c(std::move(c)), m_buscador(*m_c) {}

// The checks run in order and the first refusal ends the row, with nothing inserted.
bool CargaControlLechero::SalvarControlLechero(const QString& nombre, const QString& chip, const QString& litros,
                                               const QString& fecha, Bitacora& log)
{
    const AnimalDeFila fila = BuscarAnimalDeFila(m_buscador, nombre, chip);
    if (!fila.animal) {
        log.agregar(QStringLiteral("No se encontró el animal con ") + fila.identificador);
        return false;
    }
    const QString noSePuede = QStringLiteral("No se puede ingresar el control lechero del animal con ") + fila.identificador;
    const auto cantidad = LeerNumero(litros);
    if (!cantidad) {
        log.agregar(noSePuede + QStringLiteral(". Los litros no son válidos."));
        return false;
    }
    const auto dia = LeerFechaTexto(fecha);
    if (!dia) {
        log.agregar(noSePuede + QStringLiteral(". La fecha no es válida."));
        return false;
    }
    const qint32 id = qint32(fila.animal->id);
    // ISO text sorts in date order, so the SQL can compare it directly with the first ten
    // characters of Fecha.
    const QString d = dia->toString(QStringLiteral("yyyy-MM-dd"));
    const QString conAnimal = QStringLiteral("El animal con ") + fila.identificador;
    const QString noRegistra = QStringLiteral(". No se puede registrar el control lechero.");

    // Each statement goes to the routine's trap at its step (4 for the dates,
    // 5 for the rule's look-up and the insert); going on past a failed read
    // leaves its dates empty.
    const QString proc = QStringLiteral("SalvarControlLechero");
    const QString modulo = QStringLiteral("frmCargaControlLechero");
    bool limpia = true;
    QDate parto, partoSiguiente, control, secado;
    // The four dates around the recording, each strictly before or after it.
    if (!PasoDeFila(proc, modulo, 4, limpia, [&] {
            // Both sides are strict: a calving on the recording's own day is neither the previous
            // nor the next one.
            auto st = m_c->prepare(QStringLiteral(
                "SELECT (SELECT max(substr(Fecha, 1, 10)) FROM Partos WHERE IDAnimal = ?1 AND substr(Fecha, 1, 10) < ?2), "
                "(SELECT min(substr(Fecha, 1, 10)) FROM Partos WHERE IDAnimal = ?1 AND substr(Fecha, 1, 10) > ?2), "
                "(SELECT max(substr(Fecha, 1, 10)) FROM ControlLechero WHERE IDAnimal = ?1 AND substr(Fecha, 1, 10) < ?2), "
                "(SELECT max(substr(Fecha, 1, 10)) FROM Secado WHERE IDAnimal = ?1 AND substr(Fecha, 1, 10) < ?2)"));
            st.bindAll({id, d});
            st.next();
            parto = fechaDe(st.value(0));
            partoSiguiente = fechaDe(st.value(1));
            control = fechaDe(st.value(2));
            secado = fechaDe(st.value(3));
        }))
        return false;

    if (!parto.isValid()) {
        log.agregar(conAnimal + QStringLiteral(" no tiene partos anteriores a la fecha ") + fecha + noRegistra);
        return false;
    }
    // Only the latest dry-off before the recording matters: if it is not after the calving, no
    // earlier one is. A dry-off on the calving day itself does not block.
    if (secado.isValid() && secado > parto) {
        log.agregar(conAnimal +
                    QStringLiteral(" tiene un secado registrado entre la fecha del último parto y del control lechero que se "
                                   "intenta registrar en la fecha ") +
                    fecha + noRegistra);
        return false;
    }
    bool esPrimero = false;
    // With a calving on 10 January and a previous recording on 10 January or later, this one is
    // not the first; with the previous one on 9 January, it is.
    if (!(control.isValid() && control >= parto)) {
        // No recording of this lactation before it: it opens the lactation
        // unless a first recording of the same lactation follows.
        esPrimero = true;
        bool hayPrimeroDespues = false;
        QDate despues;
        // Only the nearest later recording is examined, and a NULL EsPrimero counts as not first.
        if (!PasoDeFila(proc, modulo, 5, limpia, [&] {
                auto sig = m_c->prepare(QStringLiteral("SELECT substr(Fecha, 1, 10), IFNULL(EsPrimero, 0) FROM ControlLechero "
                                                       "WHERE IDAnimal = ? AND substr(Fecha, 1, 10) > ? ORDER BY Fecha LIMIT 1"));
                sig.bindAll({id, d});
                hayPrimeroDespues = sig.next() && sig.value(1).toLongLong() != 0;
                if (hayPrimeroDespues)
                    despues = fechaDe(sig.value(0));
            }))
            return false;
        // For a recording on 1 March, a first recording on 5 April with no calving in between
        // refuses the row; with a calving on 20 March, that first recording belongs to the next
        // lactation and the row goes on.
        if (hayPrimeroDespues && !(partoSiguiente.isValid() && despues > partoSiguiente)) {
            log.agregar(conAnimal + QStringLiteral(" tiene un primer control lechero posterior a la fecha ") + fecha +
                        noRegistra);
            return false;
        }
    }
    // Starts true so that only an insert that ran and returned false is reported as a repeat.
    bool escrito = true;
    if (!PasoDeFila(proc, modulo, 5, limpia,
                    [&] { escrito = CControlLechero::AgregarDelDia(*m_c, id, *dia, *cantidad, std::nullopt, esPrimero); }))
        return false;
    if (!escrito) {
        log.agregar(QStringLiteral("Se intento registrar un control lechero repetido para el animal con ") +
                    fila.identificador + QStringLiteral(" en la fecha ") + d);
        return false;
    }
    return limpia;
}

ResultadoCarga CargaControlLechero::Cargar(const ArchivoLeido& a, int filaEncabezado, int colNombre, int colChip,
                                           int colLitros, int colFecha, const QDate& fechaFija, const Progreso& progreso)
{
    // The column order here must match the indexes v[0] to v[3] used in the lambda.
    return EjecutarCargaConFecha(
        m_c, a, filaEncabezado, {colNombre, colChip, colLitros, colFecha}, fechaFija,
        [this](const QStringList& v, Bitacora& log) { return SalvarControlLechero(v[0], v[1], v[2], v[3], log); },
        progreso);
}

}  // namespace importacion
