/*
 * Turns imported rows into weaning records, with an optional weighing and an optional drying-off
 * of the dam. Cargar gives the shared import run a callback, and the run hands each row's texts to
 * SalvarDestete. There the animal, weight, date, earlier weaning and type are checked before the
 * first write, so a row refused on those grounds stores nothing. After that, a refused weighing or
 * drying-off only adds a log line and leaves the weaning in place.
 */
#include "capture/import/CargaDestete.h"

#include "capture/import/CargaPeso.h"
#include "capture/import/ValoresImportacion.h"
#include "core/db/Connection.h"
#include "records/CAnimal.h"
#include "records/CDestete.h"
#include "records/CPesaje.h"
#include "records/CSecado.h"

namespace importacion {

// The lookup is built from *m_c, not from the moved-from parameter, so m_c must stay declared
// before m_buscador.
CargaDestete::CargaDestete(std::shared_ptr<db::Connection> c) : m_c(std::move(c)), m_buscador(*m_c) {}

bool CargaDestete::SalvarDestete(const QString& nombre, const QString& chip, const QString& fecha, const QString& peso,
                                 const QString& secarMadre, const QString& tipo, Bitacora& log)
{
    const AnimalDeFila fila = BuscarAnimalDeFila(m_buscador, nombre, chip);
    if (!fila.animal) {
        log.agregar(QStringLiteral("No se encontró el animal con ") + fila.identificador);
        return false;
    }
    const QString noSePuede = QStringLiteral("No se puede ingresar el destete del animal con ") + fila.identificador;
    // Weight is checked before the date, so a row with both wrong logs only the weight.
    const auto kilos = LeerNumero(peso);
    if (!kilos) {
        log.agregar(noSePuede + QStringLiteral(". El peso no es válido."));
        return false;
    }
    const auto dia = LeerFechaTexto(fecha);
    if (!dia) {
        log.agregar(noSePuede + QStringLiteral(". La fecha no es válida."));
        return false;
    }
    const qint32 id = qint32(fila.animal->id);
    const QString repetido = QStringLiteral("Se intento registrar un destete repetido para el animal con ") +
                             fila.identificador + QStringLiteral(" en la fecha ") +
                             dia->toString(QStringLiteral("yyyy-MM-dd"));
    // From the repeated-weaning check on every statement is the routine's
    // step 3 for its trap; going on past a failed read reads nothing.
    const QString proc = QStringLiteral("SalvarDestete");
    const QString modulo = QStringLiteral("frmCargaDestete");
    bool limpia = true;
    // Wraps each database step and shares limpia with it. A false result ends the row at once,
    // while a failure passed over lets the row go on but no longer as a clean one.
    const auto paso = [&](auto&& f) { return PasoDeFila(proc, modulo, 3, limpia, f); };
    // An animal is weaned once.
    bool destetado = false;
    if (!paso([&] {
            destetado = m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM Destetes WHERE IDAnimal = ?"), {id}).toLongLong() > 0;
        }))
        return false;
    if (destetado) {
        log.agregar(repetido);
        return false;
    }
    QVariant idTipo;
    if (!paso([&] {
            idTipo = m_c->scalar(
                QStringLiteral("SELECT idTipoDestete FROM TipoDestete WHERE TipoDestete = ? ORDER BY idTipoDestete LIMIT 1"),
                {tipo});
        }))
        return false;
    // Null means no type has exactly this text. The row stops here, before anything is written.
    if (idTipo.isNull()) {
        log.agregar(QStringLiteral("El tipo destete ") + tipo + QStringLiteral(" para el animal con ") + fila.identificador +
                    QStringLiteral(" no existe "));
        return false;
    }
    // Date and type share one step, so a failure saving the date also skips the type.
    if (!paso([&] {
            CDestete::GuardarFecha(*m_c, id, *dia);
            CDestete::PonerTipo(*m_c, id, idTipo.toLongLong());
        }))
        return false;
    if (!paso([&] { CAnimal::RegistrarDestete(*m_c, id, *dia, std::nullopt); }))
        return false;

    // A weight of 0 stores no weighing, and the weaning stands alone. When GuardarDelDia answers
    // false, the row logs the repeated-weaning line and counts as not clean, but what was stored
    // above stays.
    if (*kilos != 0) {
        bool pesado = true;
        if (!paso([&] { pesado = CPesaje::GuardarDelDia(*m_c, id, *dia, *kilos, CPesaje::PesajeDelDia::Conservar); }))
            return false;
        if (!pesado) {
            log.agregar(repetido);
            limpia = false;
        }
    }
    // Only the first character counts, in either case: "S", "si" and "Sí" dry the dam off, while
    // an empty text or one starting with a blank does not.
    if (secarMadre.left(1).toUpper() == QStringLiteral("S")) {
        qint64 madre = 0;
        if (!paso([&] {
                madre = m_c->scalar(QStringLiteral("SELECT IFNULL(IDMadre, 0) FROM Animales WHERE IDAnimal = ?"), {id})
                            .toLongLong();
            }))
            return false;
        bool secada = true;
        // A dam of 0, from a null IDMadre or an animal not found, skips the step. secada then
        // stays true and no line is logged.
        if (madre > 0 && !paso([&] { secada = CSecado::AgregarDelDia(*m_c, qint32(madre), *dia, std::nullopt); }))
            return false;
        if (!secada) {
            log.agregar(repetido);
            limpia = false;
        }
    }
    return limpia;
}

ResultadoCarga CargaDestete::Cargar(const ArchivoLeido& a, int filaEncabezado, const Columnas& col,
                                    const QDate& fechaFija, const Progreso& progreso)
{
    // This list fixes the positions in v: the date goes last here but third into SalvarDestete,
    // hence v[5] before v[2]. A change in the order of one needs the same change in the other.
    return EjecutarCargaConFecha(
        m_c, a, filaEncabezado, {col.nombre, col.chip, col.peso, col.secarMadre, col.tipo, col.fecha}, fechaFija,
        [this](const QStringList& v, Bitacora& log) { return SalvarDestete(v[0], v[1], v[5], v[2], v[3], v[4], log); },
        progreso);
}

}  // namespace importacion
