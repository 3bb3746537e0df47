#include "CorridaSincronizacion.h"

#include "sync/ReglasDescarga.h"

#include "core/CDatosCentralizacion.h"
#include "core/basSincronizador.h"
#include "core/db/Connection.h"

CorridaSincronizacion::CorridaSincronizacion(std::shared_ptr<db::Connection> c, ServicioSincronizacion& servicio,
                                             bool descargaTotal)
    : m_c(c), m_servicio(servicio), m_sincronizador(c, servicio), m_descargaTotal(descargaTotal)
{
    for (const TablasSincronizacion::Tabla* t : TablasSincronizacion::EnLista())
        m_filas.push_back({t->indice, t->Titulo()});
    m_sincronizador.setRegistro([this](const QString& l) { registrar(l); });
    ReglasDescarga::Instalar(m_sincronizador, [this](const QString& l) { registrar(l); });
}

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

void CorridaSincronizacion::sincronizaTabla(int indice)
{
    const int fila = FilaDe(indice);
    if (fila >= 0)
        correrTabla(fila, false);
}

void CorridaSincronizacion::sincronizarTablasErroneas()
{
    for (size_t i = 0; i < m_filas.size(); ++i) {
        CDatosCentralizacion d(m_c);
        d.Init(basSincronizador::NombreTablaSincronizacion(m_filas[i].indice));
        if (d.VersionUltimaDescarga() >= m_version)
            continue;
        // A farm being filled retries the full download: an ordinary first
        // run would upload the empty table and never fetch the service's rows.
        // A retry that failed has said so, or says it at the end.
        if (correrTabla(int(i), m_descargaTotal && !d.Cargado()))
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
    try {
        m_version = 0;
        if (!m_servicio.Autenticar(usuario, clave, m_version)) {
            // A service that failed (a 5xx, a cut answer) is asked once more
            // and never blamed on the farmer's password.
            const bool yaSincronizada =
                m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM DatosCentralizacion")).toLongLong() > 0;
            if (m_servicio.CredencialesRechazadas() && yaSincronizada) {
                mensaje = QStringLiteral("Credenciales no válidas");
                return Fin::CredencialesNoValidas;
            }
            const bool fallaDelServicio = !m_servicio.CredencialesRechazadas();
            if (!m_servicio.Autenticar(usuario, clave, m_version)) {
                // On a farm never synchronised two failures, whatever they
                // were, are a problem authenticating.
                if (yaSincronizada && fallaDelServicio && !m_servicio.CredencialesRechazadas()) {
                    mensaje = MensajesSincronizacion::Inalcanzable();
                    return Fin::Inalcanzable;
                }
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
        if (!m_descargaTotal && m_ganchos.corregirPastoreos)
            m_ganchos.corregirPastoreos();
        for (size_t i = 0; i < m_filas.size(); ++i) {
            correrTabla(int(i), m_descargaTotal);
            if (m_ganchos.progreso)
                m_ganchos.progreso(int(i) + 1);
            if (m_ganchos.repintar)
                m_ganchos.repintar();
        }
        if (m_ganchos.recargarPotreros)
            m_ganchos.recargarPotreros();
        if (m_ganchos.moverAnimalesGps)
            m_ganchos.moverAnimalesGps();
        if (m_ganchos.corregirPastoreos)
            m_ganchos.corregirPastoreos();
        sincronizaTabla(92);
        sincronizaTabla(21);
        sincronizarTablasErroneas();
        m_sincronizador.RetenerEnlaces();
        decirPendientes();
        if (m_ganchos.progreso)
            m_ganchos.progreso(int(m_filas.size()));
        if (m_ganchos.repintar)
            m_ganchos.repintar();
        mensaje = QStringLiteral("Proceso finalizado");
        return Fin::Completa;
    } catch (const ServicioInalcanzable& e) {
        decirPendientes();
        mensaje = e.mensaje();
        return Fin::Inalcanzable;
    }
}
