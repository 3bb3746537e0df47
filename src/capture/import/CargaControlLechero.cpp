#include "capture/import/CargaControlLechero.h"

#include "capture/import/CargaPeso.h"
#include "capture/import/ValoresImportacion.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "records/CControlLechero.h"

namespace importacion {

namespace {

QDate fechaDe(const QVariant& v)
{
    return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

CargaControlLechero::CargaControlLechero(std::shared_ptr<db::Connection> c) : m_c(std::move(c)), m_buscador(*m_c) {}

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
    const QString d = dia->toString(QStringLiteral("yyyy-MM-dd"));
    const QString conAnimal = QStringLiteral("El animal con ") + fila.identificador;
    const QString noRegistra = QStringLiteral(". No se puede registrar el control lechero.");

    // The four dates around the recording, each strictly before or after it.
    auto st = m_c->prepare(QStringLiteral(
        "SELECT (SELECT max(substr(Fecha, 1, 10)) FROM Partos WHERE IDAnimal = ?1 AND substr(Fecha, 1, 10) < ?2), "
        "(SELECT min(substr(Fecha, 1, 10)) FROM Partos WHERE IDAnimal = ?1 AND substr(Fecha, 1, 10) > ?2), "
        "(SELECT max(substr(Fecha, 1, 10)) FROM ControlLechero WHERE IDAnimal = ?1 AND substr(Fecha, 1, 10) < ?2), "
        "(SELECT max(substr(Fecha, 1, 10)) FROM Secado WHERE IDAnimal = ?1 AND substr(Fecha, 1, 10) < ?2)"));
    st.bindAll({id, d});
    st.next();
    const QDate parto = fechaDe(st.value(0));
    const QDate partoSiguiente = fechaDe(st.value(1));
    const QDate control = fechaDe(st.value(2));
    const QDate secado = fechaDe(st.value(3));

    if (!parto.isValid()) {
        log.agregar(conAnimal + QStringLiteral(" no tiene partos anteriores a la fecha ") + fecha + noRegistra);
        return false;
    }
    if (secado.isValid() && secado > parto) {
        log.agregar(conAnimal +
                    QStringLiteral(" tiene un secado registrado entre la fecha del último parto y del control lechero que se "
                                   "intenta registrar en la fecha ") +
                    fecha + noRegistra);
        return false;
    }
    bool esPrimero = false;
    if (!(control.isValid() && control >= parto)) {
        // No recording of this lactation before it: it opens the lactation
        // unless a first recording of the same lactation follows.
        auto sig = m_c->prepare(QStringLiteral("SELECT substr(Fecha, 1, 10), IFNULL(EsPrimero, 0) FROM ControlLechero "
                                               "WHERE IDAnimal = ? AND substr(Fecha, 1, 10) > ? ORDER BY Fecha LIMIT 1"));
        sig.bindAll({id, d});
        esPrimero = true;
        if (sig.next() && sig.value(1).toLongLong() != 0) {
            const QDate despues = fechaDe(sig.value(0));
            if (!(partoSiguiente.isValid() && despues > partoSiguiente)) {
                log.agregar(conAnimal + QStringLiteral(" tiene un primer control lechero posterior a la fecha ") + fecha +
                            noRegistra);
                return false;
            }
        }
    }
    if (!CControlLechero::AgregarDelDia(*m_c, id, *dia, *cantidad, std::nullopt, esPrimero)) {
        log.agregar(QStringLiteral("Se intento registrar un control lechero repetido para el animal con ") +
                    fila.identificador + QStringLiteral(" en la fecha ") + d);
        return false;
    }
    return true;
}

ResultadoCarga CargaControlLechero::Cargar(const ArchivoLeido& a, int filaEncabezado, int colNombre, int colChip,
                                           int colLitros, int colFecha, const QDate& fechaFija, const Progreso& progreso)
{
    return EjecutarCargaConFecha(
        m_c, a, filaEncabezado, {colNombre, colChip, colLitros, colFecha}, fechaFija,
        [this](const QStringList& v, Bitacora& log) { return SalvarControlLechero(v[0], v[1], v[2], v[3], log); },
        progreso);
}

}  // namespace importacion
