/*
 * Drives one synchronisation from authentication to the closing message, against a database
 * connection and the service. Ejecutar() puts its steps through atrapar(), which turns exceptions
 * into retry, go on or stop, while correrTabla() runs one table, updates its row and files its
 * message. The credentials and the service version are shared with the table runs through members,
 * so authentication has to come first. Tables that wait for others collect in m_pendientes until
 * the run ends.
 */
#include "CorridaSincronizacion.h"

#include "sync/ReglasDescarga.h"

#include "core/CDatosCentralizacion.h"
#include "core/ControlErrores.h"
#include "core/basSincronizador.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"

namespace {
const QString kModulo = QStringLiteral("frmSincronizacionWeb");
const QString kEjecutar = QStringLiteral("cmdEjecutar_Click");
}  // namespace

CorridaSincronizacion::CorridaSincronizacion(std::shared_ptr<db::Connection> c, ServicioSincronizacion& servicio,
                                             bool descargaTotal)
    : m_c(c), m_servicio(servicio), m_sincronizador(c, servicio), m_descargaTotal(descargaTotal)
{
    for (const TablasSincronizacion::Tabla* t : TablasSincronizacion::EnLista())
        m_filas.push_back({t->indice, t->Titulo()});
    // Both callbacks capture this, so the object must stay at one address. Going through
    // registrar() lets them reach a log hook set after construction.
    m_sincronizador.setRegistro([this](const QString& l) { registrar(l); });
    ReglasDescarga::Instalar(m_sincronizador, [this](const QString& l) { registrar(l); });
}

// Row positions and table indices are different numbers: the hooks and m_pendientes use the first,
// m_sincronizador the second.
int CorridaSincronizacion::FilaDe(int indice) const
{
    for (size_t i = 0; i < m_filas.size(); ++i)
        if (m_filas[i].indice == indice)
            return int(i);
    return -1;
}

void CorridaSincronizacion::registrar(const QString& linea)
{
    if (m_ganchos.registro)
        m_ganchos.registro(linea);
}

// Has no trap of its own, so exceptions reach the caller's atrapar(). fila must be a valid row
// position, since it is not checked here.
bool CorridaSincronizacion::correrTabla(int fila, bool completa)
{
    Fila& f = m_filas[size_t(fila)];
    const SincronizadorTablas::Resultado r =
        completa ? m_sincronizador.DescargaCompletaTabla(f.indice, m_usuario, m_clave, m_version)
                 : m_sincronizador.SincronizarTabla(f.indice, m_usuario, m_clave, m_version);
    // Only the steps that succeeded show their count.
    if (r.nuevos)
        f.nuevos = QString::number(*r.nuevos);
    if (r.actualizados)
        f.actualizados = QString::number(*r.actualizados);
    if (r.descargados)
        f.descargados = QString::number(*r.descargados);
    if (r.eliminados)
        f.eliminados = QString::number(*r.eliminados);
    if (m_ganchos.filaCambiada)
        m_ganchos.filaCambiada(fila);
    // Rows waiting for a later table's rows are fetched again by the retry:
    // what waits still is said at the end.
    m_pendientes.erase(fila);
    // A waiting table is not logged yet; its message replaces the one from an earlier try and is
    // held for decirPendientes().
    if (r.pendiente)
        m_pendientes[fila] = r.mensaje;
    else if (!r.ok)
        registrar(r.mensaje + u'\n');
    return r.ok;
}

void CorridaSincronizacion::decirPendientes()
{
    for (const auto& [fila, texto] : m_pendientes)
        registrar(texto + u'\n');
    m_pendientes.clear();
}

// Runs paso until it succeeds or the handler asks for something other than a retry. paso may
// therefore run several times, and after Siguiente the results it should have assigned keep their
// earlier values, so callers initialise them first.
CorridaSincronizacion::Paso CorridaSincronizacion::atrapar(const QString& procedimiento, int numeroPaso,
                                                         bool inalcanzableSube, const std::function<void()>& paso)
{
    for (;;) {
        long numero = 0;
        QString descripcion;
        try {
            paso();
            return Paso::Hecho;
        } catch (const ServicioInalcanzable& e) {
            // Bypasses the handler and goes to the catch at the end of Ejecutar().
            if (inalcanzableSube)
                throw;
            numero = ServicioInalcanzable::kNumero;
            descripcion = e.mensaje();
        } catch (const db::Error& e) {
            numero = e.number;
            descripcion = e.description;
        } catch (const std::exception& e) {
            numero = db::err::kEngine;
            descripcion = QString::fromLocal8Bit(e.what());
        }
        switch (ControlErrores::Interpretar(
            ControlErrores::ManejoErrores(numero, descripcion, procedimiento, kModulo, numeroPaso, 0))) {
        // This continue belongs to the for loop, not to the switch, so the step runs again with
        // the error number and text cleared.
        case ControlErrores::Accion::Reintentar: continue;
        case ControlErrores::Accion::Continuar: return Paso::Siguiente;
        case ControlErrores::Accion::Salir: return Paso::Salida;
        }
    }
}

bool CorridaSincronizacion::sincronizaTabla(int indice, bool completa)
{
    const int fila = FilaDe(indice);
    if (fila < 0)
        return false;
    bool ok = false;
    // The answer of atrapar() is dropped: even Salida ends only this table, and ok stays false
    // unless correrTabla() returned true.
    atrapar(QStringLiteral("SincronizaTabla"), 1, false, [&] { ok = correrTabla(fila, completa); });
    return ok;
}

void CorridaSincronizacion::sincronizarTablasErroneas()
{
    for (size_t i = 0; i < m_filas.size(); ++i) {
        CDatosCentralizacion d(m_c);
        // Past a failed read the table counts as never downloaded.
        if (atrapar(QStringLiteral("SincronizarTablasErroneas"), 1, false, [&] {
                d.Init(basSincronizador::NombreTablaSincronizacion(m_filas[i].indice));
            }) == Paso::Salida)
            return;
        // With the service at version 120, a table last downloaded at 118 is run again and one at
        // 120 is skipped.
        if (d.VersionUltimaDescarga() >= m_version)
            continue;
        // A farm being filled retries the full download: an ordinary first
        // run would upload the empty table and never fetch the service's rows.
        // A retry that failed has said so, or says it at the end.
        if (sincronizaTabla(m_filas[i].indice, m_descargaTotal && !d.Cargado()))
            registrar(QStringLiteral("Tabla ") + m_filas[i].titulo + QStringLiteral(" resincronizada.\n"));
        if (m_ganchos.repintar)
            m_ganchos.repintar();
    }
}

CorridaSincronizacion::Fin CorridaSincronizacion::Ejecutar(const QString& usuario, const QString& clave, QString& mensaje)
{
    m_usuario = usuario;
    m_clave = clave;
    m_pendientes.clear();
    mensaje.clear();
    // Each step of the run: false when the handler ended it.
    const auto paso = [this](const std::function<void()>& f) {
        // Siguiente counts as true, so a failed step that the handler passes over lets the run
        // continue.
        return atrapar(kEjecutar, 0, true, f) != Paso::Salida;
    };
    // A hook that was not set counts as done.
    const auto gancho = [&](const std::function<void()>& f) { return !f || paso(f); };
    const auto interrumpida = [this] {
        decirPendientes();
        return Fin::Interrumpida;
    };
    try {
        m_version = 0;
        bool autenticado = false;
        if (!paso([&] { autenticado = m_servicio.Autenticar(usuario, clave, m_version); }))
            return interrumpida();
        if (!autenticado) {
            // A service that failed (a 5xx, a cut answer) is asked once more
            // and never blamed on the farmer's password.
            bool yaSincronizada = false;
            if (!paso([&] {
                    yaSincronizada = m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM DatosCentralizacion")).toLongLong() > 0;
                }))
                return interrumpida();
            // A rejection on a farm that has synchronisation records is final at once; in the
            // other cases a second attempt follows.
            if (m_servicio.CredencialesRechazadas() && yaSincronizada) {
                mensaje = QStringLiteral("Credenciales no válidas");
                return Fin::CredencialesNoValidas;
            }
            // Stored before the second attempt, because CredencialesRechazadas() is asked again
            // after it and both answers are needed.
            const bool fallaDelServicio = !m_servicio.CredencialesRechazadas();
            bool segunda = false;
            if (!paso([&] { segunda = m_servicio.Autenticar(usuario, clave, m_version); }))
                return interrumpida();
            if (!segunda) {
                // On a farm never synchronised two failures, whatever they
                // were, are a problem authenticating.
                if (yaSincronizada && fallaDelServicio && !m_servicio.CredencialesRechazadas()) {
                    mensaje = MensajesSincronizacion::Inalcanzable();
                    return Fin::Inalcanzable;
                }
                // Reached when the first attempt was a service failure and the second a rejection.
                if (yaSincronizada) {
                    mensaje = QStringLiteral("Credenciales no válidas");
                    return Fin::CredencialesNoValidas;
                }
                mensaje = QStringLiteral("Se presentó un problema autenticando. Intente más tarde.");
                return Fin::ProblemaAutenticando;
            }
        }
        if (m_version == 0) {
            mensaje = QStringLiteral("Se presentó un inconveniente. Reintente de nuevo más tarde.");
            return Fin::VersionCero;
        }
        if (!m_descargaTotal && !gancho(m_ganchos.corregirPastoreos))
            return interrumpida();
        for (size_t i = 0; i < m_filas.size(); ++i) {
            // A false from correrTabla() does not stop the loop; the retry pass below picks up the
            // tables whose version still lags.
            if (!paso([&] { correrTabla(int(i), m_descargaTotal); }))
                return interrumpida();
            if (m_ganchos.progreso)
                m_ganchos.progreso(int(i) + 1);
            if (m_ganchos.repintar)
                m_ganchos.repintar();
        }
        if (!gancho(m_ganchos.recargarPotreros) || !gancho(m_ganchos.moverAnimalesGps) ||
            !gancho(m_ganchos.corregirPastoreos))
            return interrumpida();
        // completa is left at false, so these two runs are ordinary ones even in a full download,
        // and a failure in them does not end the run.
        sincronizaTabla(92);
        sincronizaTabla(21);
        sincronizarTablasErroneas();
        if (!paso([&] { m_sincronizador.RetenerEnlaces(); }))
            return interrumpida();
        // Has to follow the retries, because a retry that gets through removes its table's entry
        // from m_pendientes.
        decirPendientes();
        if (m_ganchos.progreso)
            m_ganchos.progreso(int(m_filas.size()));
        if (m_ganchos.repintar)
            m_ganchos.repintar();
        mensaje = QStringLiteral("Proceso finalizado");
        return Fin::Completa;
    } catch (const ServicioInalcanzable& e) {
        // The run can break off before its normal end, so the messages held back so far are logged
        // here.
        decirPendientes();
        mensaje = e.mensaje();
        return Fin::Inalcanzable;
    }
}
