/*
 * Brings one table at a time level with the central service: it uploads the local rows and
 * deletions, then downloads what the service holds. The table's CDatosCentralizacion record
 * decides the path, since it keeps the date of the last upload and the version of the last
 * download that later calls start from. Uploads stream through CuerpoSubida into
 * EnviarCreateUpdate, while a download is written in one transaction together with its own
 * bookkeeping. Two pieces of state outlive a single table: m_atrasadas, the tables still behind
 * the service, and m_enlaces, links waiting for a row of another table. RetenerEnlaces reads both,
 * so its result depends on the tables having been run before it.
 */
#include "SincronizadorTablas.h"

#include "CuerpoSubida.h"
#include "EscritorDescarga.h"
#include "core/CDatosCentralizacion.h"
#include "core/EscritorTabla.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/basSincronizador.h"
#include "core/db/Connection.h"
#include "core/db/Values.h"

#include <QScopeGuard>

#include <algorithm>

#include <exception>

namespace MensajesSincronizacion {
QString Credenciales(const QString& tabla)
{
    return QStringLiteral("Credenciales no válidas para acceder a la tabla ") + tabla + u'.';
}
QString Salvar(const QString& tabla)
{
    return QStringLiteral("Se presentó un problema al salvar la información de la tabla ") + tabla +
           QStringLiteral(" en el servidor.");
}
QString Eliminaciones(const QString& tabla)
{
    return QStringLiteral("Se presentó un problema al enviar las eliminaciones de la tabla ") + tabla +
           QStringLiteral(" al servidor.");
}
QString Descargar(const QString& tabla)
{
    return QStringLiteral("Se presentó un problema al descargar la información de la tabla ") + tabla +
           QStringLiteral(" desde el servidor.");
}
QString Pendiente(const QString& tabla, int sinPadre)
{
    return QStringLiteral("La tabla %1 quedó pendiente: %2 registros esperan el animal u otro registro del que dependen "
                          "y se descargarán de nuevo.")
        .arg(tabla)
        .arg(sinPadre);
}
}  // namespace MensajesSincronizacion

using TablasSincronizacion::Envio;
using TablasSincronizacion::Tabla;

// True when one of the table's mapped columns refers to the table itself. The names are compared
// without regard to case, and descargar uses the answer to decide on a second pass.
bool SincronizadorTablas::SeNombraASiMisma(const Tabla& t)
{
    const QString local = basSincronizador::TablaLocal(t.indice);
    for (const EscritorDescarga::Columna& k : EscritorDescarga::Mapa(t))
        if (k.tablaRef.compare(local, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

SincronizadorTablas::SincronizadorTablas(std::shared_ptr<db::Connection> c, ServicioSincronizacion& servicio)
    : m_c(std::move(c)), m_servicio(servicio)
{
}

void SincronizadorTablas::registrar(const QString& linea) const
{
    if (m_registro)
        m_registro(linea);
}

// Judges the table by its stored version and not by the run's outcome. With versionServicio 40, a
// stored 40 takes the table out of m_atrasadas; a stored 38, a -1, a null or a failed query puts
// it in.
void SincronizadorTablas::anotar(int indice, qint32 versionServicio)
{
    // A table whose last download reached the service's version holds all
    // the rows the service has, whatever this run's calls answered.
    bool alDia = false;
    try {
        const QVariant v = m_c->scalar(QStringLiteral("SELECT VersionUltimaDescarga FROM DatosCentralizacion WHERE "
                                                      "NombreTabla = ? ORDER BY rowid LIMIT 1"),
                                       {basSincronizador::NombreTablaSincronizacion(indice)});
        alDia = !v.isNull() && v.toLongLong() >= versionServicio;
    } catch (...) {
        // Read while a failure leaves the table, or unreadable: behind.
    }
    if (alDia)
        m_atrasadas.erase(indice);
    else
        m_atrasadas.insert(indice);
}

// Builds the whole body in memory, unlike enviarCuerpo. The count is read after Resto has gone
// through the rows.
QByteArray SincronizadorTablas::CuerpoJson(db::Statement& st, int indice, int& cuenta, QList<qint64>* filas)
{
    CuerpoSubida cuerpo(st, indice, filas);
    QByteArray r = cuerpo.Resto();
    cuenta = cuerpo.Cuenta();
    return r;
}

// Returns the HTTP status. `cuenta` is written after the call has ended without a local error, so
// callers set it to 0 beforehand.
long SincronizadorTablas::enviarCuerpo(const Tabla& t, db::Statement& st, ServicioSincronizacion::Metodo metodo,
                                       const QString& usuario, const QString& clave, int& cuenta, QList<qint64>* filas)
{
    // The rows go to the connection as they are read: a whole table's body
    // is never held. A row that cannot be read gives the call up, and its
    // error goes on once the call is over, as if the body had been read
    // first: nothing may cross libcurl's own frames.
    CuerpoSubida cuerpo(st, t.indice, filas);
    // Holds an exception raised inside either callback until EnviarCreateUpdate has returned and
    // it can be thrown again.
    std::exception_ptr fallo;
    const ServicioSincronizacion::Fuente fuente = [&](char* destino, qint64 n) -> qint64 {
        try {
            return cuerpo.Leer(destino, n);
        } catch (...) {
            fallo = std::current_exception();
            return -1;
        }
    };
    // Read again from its first row for a service that refuses chunks.
    const ServicioSincronizacion::Rebobinar rebobinar = [&]() {
        // After a failed read the body must not be started again: the saved error is thrown at the
        // end even if a second sending were accepted.
        if (fallo)
            return false;
        try {
            cuerpo.Rebobinar();
            return true;
        } catch (...) {
            fallo = std::current_exception();
            return false;
        }
    };
    const QString recurso = m_servicio.RecursoTabla(t.indice);
    QString error;
    const long estado = m_servicio.EnviarCreateUpdate(recurso, fuente, rebobinar, metodo, usuario, clave, error);
    // Goes before the count and the log line, so a local read error reaches the caller as itself
    // and not as the status 0 that giving up the call produces.
    if (fallo)
        std::rethrow_exception(fallo);
    cuenta = cuerpo.Cuenta();
    // EnviarCreateUpdate leaves `error` empty only for 201, but a Patch succeeds here with 200.
    // Without the exception for that pair, each accepted batch of deletions would be logged as an
    // error.
    if (!error.isEmpty() && (metodo != ServicioSincronizacion::Metodo::Patch || estado != 200))
        registrar(recurso + QStringLiteral(" - ") + QString::number(estado) + QStringLiteral(" - Error:") + error + u'\n');
    return estado;
}

// The rows returned here are passed as `forzadas` to both enviarFilas calls of a later run.
QList<qint64> SincronizadorTablas::darGuids(const Tabla& t)
{
    return EscritorTabla::AsignarGuidsFaltantes(*m_c, basSincronizador::TablaLocal(t.indice));
}

// Sends one kind of row: Put for Cambiadas, Post for Nuevas and Todas. Success is 201. The 0
// returned for a db::Error, including one that enviarCuerpo throws again, therefore makes
// SincronizarTabla report a failed save.
long SincronizadorTablas::enviarFilas(const Tabla& t, Envio envio, const QString& usuario, const QString& clave,
                                      qint32 version, int& cuenta, const QDateTime& desde,
                                      const QList<qint64>& forzadas)
{
    cuenta = 0;
    try {
        db::Statement st = m_c->prepare(TablasSincronizacion::ConsultaEnvio(t, envio, version, forzadas));
        // The number of parameters depends on the query: none for Todas, one date for Nuevas, and
        // the same date twice for Cambiadas.
        if (envio != Envio::Todas)
            st.bind(1, desde);
        if (envio == Envio::Cambiadas)
            st.bind(2, desde);
        return enviarCuerpo(t, st,
                            envio == Envio::Cambiadas ? ServicioSincronizacion::Metodo::Put : ServicioSincronizacion::Metodo::Post,
                            usuario, clave, cuenta, nullptr);
    } catch (const db::Error&) {
        // A farm file older than the statements: nothing is sent.
        cuenta = 0;
        registrar(QStringLiteral(" - YA ESTÁ DISPONIBLE EL VESKAROL V2023 (") +
                  Reloj::Hoy().toString(QStringLiteral("yyyy-MM-dd")) +
                  QStringLiteral("); INSTÁLELO Y CONVIERTA LA BASE DE DATOS A LA VERSIÓN ACTUAL.\n"));
        return 0;
    }
}

// Sends the table's rows of RegistroEliminado as a Patch, for which the caller expects 200.
// `filas` is filled while the body is read, and names the rows to remove once the download is
// complete. A db::Error is not caught here and goes on to the caller.
long SincronizadorTablas::enviarEliminados(const Tabla& t, const QString& usuario, const QString& clave,
                                           qint32 version, int& cuenta, QList<qint64>& filas)
{
    cuenta = 0;
    filas.clear();
    // Mid(…, 2, 36) drops the braces: of the 38 characters of a stored "{…}" GUID it keeps the 36
    // inside.
    db::Statement st = m_c->prepare(
        QStringLiteral("SELECT re.rowid, Mid(re.GuidRegistro, 2, 36) AS guidRegistro, re.FechaModificacion AS "
                       "fechaActualizacion, %1 as version FROM RegistroEliminado re WHERE re.NombreTabla = ? "
                       "ORDER BY re.rowid")
            .arg(version));
    st.bind(1, basSincronizador::NombreTablaSincronizacion(t.indice));
    return enviarCuerpo(t, st, ServicioSincronizacion::Metodo::Patch, usuario, clave, cuenta, &filas);
}

// Downloads the versions from `desde` to `version` and writes them in one transaction.
// `alTerminar` runs inside it, so the rows and the table's record are committed together; each
// false return leaves before the commit. `cuenta` is set only on success, while `estado` tells the
// caller whether a failure was a 401. ServicioInalcanzable is not caught here, because it has to
// end the run.
bool SincronizadorTablas::descargar(const Tabla& t, const QString& usuario, const QString& clave, qint32 desde,
                                    qint32 version, long& estado, int& cuenta, int& sinPadre,
                                    const std::function<bool(bool)>& alTerminar)
{
    sinPadre = 0;
    db::Transaction tx(m_c);
    try {
        std::unique_ptr<ObjetosDescarga> datos;
        QString error;
        estado = m_servicio.EnviarSelect(m_servicio.RecursoTabla(t.indice), desde, version, usuario, clave, datos, error);
        if (estado != 200 || !datos)
            return false;
        // A writer registered for this index replaces EscritorDescarga. Its m_ambasPasadas flag
        // says that it makes both passes itself.
        const auto escritor = m_escritores.find(t.indice);
        // A table whose rows name others of its own (the animals' parents, a
        // paddock's parent) goes twice: a parent may come after its
        // offspring. What the last pass refused is the table's outcome.
        const bool propias = escritor != m_escritores.end() && m_ambasPasadas[t.indice];
        EscritorDescarga::Cuenta n;
        // Index 9 gets two passes even when no column refers to its own table. A registered writer
        // with its flag set gets one call, and so does a table that does not name itself. Each
        // pass replaces `n`, so a row refused first and accepted second is not counted as waiting.
        for (int vez = 0; vez < ((t.indice == 9 || SeNombraASiMisma(t)) && !propias ? 2 : 1); ++vez) {
            datos->DesdeElPrincipio();
            if (escritor != m_escritores.end())
                n = escritor->second(*m_c, t, *datos);
            else
                n = EscritorDescarga(*m_c, t, nullptr, &m_atrasadas).Aplicar(*datos);
        }
        // What the writer left of the answer is read to its end: only a
        // whole array is the table's.
        const int total = datos->Total();
        sinPadre = n.sinPadre;
        // The new rows are visible inside the transaction, so links from other tables can find
        // their ids now and are undone with them if the commit is not reached.
        darEnlaces(t);
        if (!alTerminar(sinPadre == 0))
            return false;
        tx.commit();
        // The links are dropped after the commit, because a download that fails must leave them
        // for a later attempt. Those that darEnlaces could not fill go too.
        const QString local = basSincronizador::TablaLocal(t.indice);
        m_enlaces.erase(std::remove_if(m_enlaces.begin(), m_enlaces.end(),
                                       [&](const EscritorDescarga::EnlacePendiente& e) {
                                           return e.tablaRef.compare(local, Qt::CaseInsensitive) == 0;
                                       }),
                        m_enlaces.end());
        cuenta = total;
        return true;
    } catch (const RespuestaIlegible&) {
        // `estado` may still be 200 here, so callers must go by the returned false and not by the
        // status.
        return false;
    } catch (const db::Error& e) {
        registrar(m_servicio.RecursoTabla(t.indice) + QStringLiteral(" - Error al guardar: ") + e.description + u'\n');
        return false;
    }
}

// Fills the waiting links that point to this table, and returns how many it wrote. m_enlaces is
// left as it is, since the transaction around the call may not be committed.
int SincronizadorTablas::darEnlaces(const Tabla& t)
{
    const QString local = basSincronizador::TablaLocal(t.indice);
    int dados = 0;
    for (const EscritorDescarga::EnlacePendiente& e : m_enlaces) {
        if (e.tablaRef.compare(local, Qt::CaseInsensitive) != 0)
            continue;
        // The link carries the GUID without braces, whereas the tables store it in upper case
        // within them: "ab…" is looked up as "{AB…}".
        const QVariant id = m_c->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid LIMIT 1")
                                            .arg(db::quoteIdentifier(e.idRef), db::quoteIdentifier(e.tablaRef),
                                                 db::quoteIdentifier(e.guidRef)),
                                        {u'{' + e.guidNombrado.toUpper() + u'}'});
        if (id.isNull() || id.toLongLong() == 0)
            continue;
        // Only a row that still holds the 0 the download gave it.
        const QVariant actual = m_c->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                .arg(db::quoteIdentifier(e.columna), db::quoteIdentifier(e.tabla),
                                                     db::quoteIdentifier(e.columnaGuid)),
                                            {e.guidFila});
        // A null means the row is gone or holds no value, and a nonzero value means it already has
        // a link; neither is overwritten.
        if (actual.isNull() || actual.toLongLong() != 0)
            continue;
        EscritorTabla::Descarga::Guardar(*m_c, e.tabla, e.guidFila, {{e.columna, id}});
        ++dados;
    }
    return dados;
}

// Makes the tables with unfilled links download in full on their next run, if the table they point
// to is still behind. A link into a table that is up to date is discarded, since downloading again
// would bring no row that is not already here.
void SincronizadorTablas::RetenerEnlaces()
{
    // A set, so a table with three waiting links is reset once.
    std::set<QString> retenidas;
    for (const EscritorDescarga::EnlacePendiente& e : m_enlaces) {
        const int ref = basSincronizador::IndicePorTabla(e.tablaRef);
        if (ref >= 0 && m_atrasadas.count(ref))
            retenidas.insert(basSincronizador::NombreTablaSincronizacion(basSincronizador::IndicePorTabla(e.tabla)));
    }
    m_enlaces.clear();
    for (const QString& tabla : retenidas) {
        CDatosCentralizacion dc(m_c);
        dc.Init(tabla);
        // Without a record there is nothing to reset: SincronizarTabla already asks for such a
        // table from -1.
        if (!dc.Cargado())
            continue;
        // -1 becomes `desde` in the next run, which asks for everything. The date of the last
        // upload stays, so the local rows are not all sent again.
        dc.setVersionUltimaDescarga(-1);
        if (!dc.Guardar())
            registrar(MensajesSincronizacion::Descargar(tabla) + u'\n');
    }
}

// Takes one of three paths: download only, first run, or later run. An upload that fails returns
// before the record is saved, so the next run starts from the same date and sends those rows
// again.
SincronizadorTablas::Resultado SincronizadorTablas::SincronizarTabla(int indice, const QString& usuario,
                                                                     const QString& clave, qint32 versionServicio)
{
    Resultado r;
    // Runs on every way out, exceptions included, and after descargar has closed its transaction,
    // so it reads the version that was really kept.
    const auto anotada = qScopeGuard([&] { anotar(indice, versionServicio); });
    const QString nombre = basSincronizador::NombreTablaSincronizacion(indice);
    const Tabla* t = TablasSincronizacion::Descripcion(indice);
    // A table the window never runs has no upload: only what the service
    // holds comes down.
    const bool subir = TablasSincronizacion::Buscar(indice) != nullptr;
    // The counts already in `r` stay in the failed result. Failures with no HTTP answer pass 0,
    // which selects the given message instead of the credentials one.
    const auto fallo = [&](long estado, QString (*mensaje)(const QString&)) {
        r.ok = false;
        r.mensaje = estado == 401 ? MensajesSincronizacion::Credenciales(nombre) : mensaje(nombre);
        return r;
    };
    if (!t || nombre.isEmpty())
        return fallo(0, MensajesSincronizacion::Salvar);

    // Taken before anything is sent. If the upload runs from 10:00 to 10:05 and a row is edited at
    // 10:02, the stored date is 10:00 and the next run still looks from there; the time of the end
    // would pass over the edit.
    const QDateTime inicio = Reloj::Ahora();
    CDatosCentralizacion dc(m_c);
    dc.Init(nombre);
    QList<qint64> lapidas;
    int n = 0;
    long estado = 0;
    qint32 desde = -1;
    if (!subir) {
        if (dc.Cargado()) {
            desde = dc.VersionUltimaDescarga();
        } else {
            dc.setNombreTabla(nombre);
            dc.setFechaUltimaDescarga({});
            dc.setVersionUltimaDescarga(-1);
        }
    } else if (!dc.Cargado()) {
        // A first run is a later run from nothing: the deletions go first so
        // a row deleted here cannot come back, then every row, then all the
        // service holds.
        estado = enviarEliminados(*t, usuario, clave, versionServicio, n, lapidas);
        if (estado != 200)
            return fallo(estado, MensajesSincronizacion::Eliminaciones);
        r.eliminados = n;
        estado = enviarFilas(*t, Envio::Todas, usuario, clave, versionServicio, n, {}, {});
        if (estado != 201)
            return fallo(estado, MensajesSincronizacion::Salvar);
        r.nuevos = n;
        dc.setNombreTabla(nombre);
        dc.setFechaUltimaDescarga({});
        dc.setVersionUltimaDescarga(-1);
    } else {
        // Must come before the queries, so that rows which had no GUID have one when they are
        // sent.
        const QList<qint64> sinGuid = darGuids(*t);
        const QDateTime d = dc.FechaUltimoEnvio();
        estado = enviarFilas(*t, Envio::Cambiadas, usuario, clave, versionServicio, n, d, sinGuid);
        if (estado != 201)
            return fallo(estado, MensajesSincronizacion::Salvar);
        r.actualizados = n;
        estado = enviarEliminados(*t, usuario, clave, versionServicio, n, lapidas);
        if (estado != 200)
            return fallo(estado, MensajesSincronizacion::Eliminaciones);
        r.eliminados = n;
        estado = enviarFilas(*t, Envio::Nuevas, usuario, clave, versionServicio, n, d, sinGuid);
        if (estado != 201)
            return fallo(estado, MensajesSincronizacion::Salvar);
        r.nuevos = n;
        desde = dc.VersionUltimaDescarga();
    }
    // The uploads count as done from here, whatever the download does.
    dc.setFechaUltimoEnvio(inicio);
    // Saved outside the download's transaction, so a failed download does not cause the same rows
    // to be uploaded again. After a first run this also leaves a record with version -1, and the
    // next run is an ordinary one that still asks for everything.
    if (!dc.Guardar())
        return fallo(0, MensajesSincronizacion::Salvar);

    int sinPadre = 0;
    const bool ok = descargar(*t, usuario, clave, desde, versionServicio, estado, n, sinPadre, [&](bool completa) {
        // Objects still waiting for their parent keep the version where it
        // was; the deletions the service took are done either way.
        if (completa) {
            dc.setFechaUltimaDescarga(Reloj::Ahora());
            dc.setVersionUltimaDescarga(versionServicio);
            if (!dc.Guardar())
                return false;
        }
        // Removed in the same transaction as the downloaded rows: if that fails, the deletions
        // remain and are sent again in the next run. The list is empty for a table without upload.
        CDatosCentralizacion::BorrarLapidas(*m_c, lapidas);
        return true;
    });
    if (!ok) {
        dc.Init(nombre);  // the version as committed
        return fallo(estado, MensajesSincronizacion::Descargar);
    }
    r.descargados = n;
    // The rows are committed and counted even though `ok` is false; `pendiente` tells this case
    // from a failed download.
    if (sinPadre > 0) {
        r.ok = false;
        r.pendiente = true;
        r.mensaje = MensajesSincronizacion::Pendiente(nombre, sinPadre);
    }
    return r;
}

// Fills a table that has no record yet, without uploading anything. Once a record exists the call
// returns without contacting the service, and later changes come through SincronizarTabla.
SincronizadorTablas::Resultado SincronizadorTablas::DescargaCompletaTabla(int indice, const QString& usuario,
                                                                          const QString& clave, qint32 versionServicio)
{
    Resultado r;
    const auto anotada = qScopeGuard([&] { anotar(indice, versionServicio); });
    const QString nombre = basSincronizador::NombreTablaSincronizacion(indice);
    const Tabla* t = TablasSincronizacion::Descripcion(indice);
    if (!t || nombre.isEmpty()) {
        r.ok = false;
        r.mensaje = MensajesSincronizacion::Descargar(nombre);
        return r;
    }
    CDatosCentralizacion dc(m_c);
    dc.Init(nombre);
    if (dc.Cargado())
        return r;  // already downloaded
    long estado = 0;
    int n = 0;
    int sinPadre = 0;
    // Nothing is emptied first: the rows the template gave every farm stay
    // whatever the service holds, and keep the numbers the program knows
    // them by.
    const bool ok = descargar(*t, usuario, clave, -1, versionServicio, estado, n, sinPadre, [&](bool completa) {
        // Taken after the rows are written, so the next run looks for local changes from a moment
        // later than this download.
        const QDateTime ahora = Reloj::Ahora();
        dc.setNombreTabla(nombre);
        dc.setFechaUltimoEnvio(ahora);
        // A table with objects still waiting for their parent is recorded
        // as sent but never downloaded: its next run, an ordinary one, asks
        // for everything again.
        dc.setFechaUltimaDescarga(completa ? QDateTime(ahora) : QDateTime());
        // With versionServicio 40, a complete table stores 40; one with two objects waiting stores
        // -1, and anotar then counts it as behind.
        dc.setVersionUltimaDescarga(completa ? versionServicio : -1);
        return dc.Guardar();
    });
    if (!ok) {
        r.ok = false;
        r.mensaje = estado == 401 ? MensajesSincronizacion::Credenciales(nombre) : MensajesSincronizacion::Descargar(nombre);
        return r;
    }
    r.descargados = n;
    // Same outcome as in SincronizarTabla: what could be written stays, and the result is marked
    // as pending.
    if (sinPadre > 0) {
        r.ok = false;
        r.pendiente = true;
        r.mensaje = MensajesSincronizacion::Pendiente(nombre, sinPadre);
    }
    return r;
}
