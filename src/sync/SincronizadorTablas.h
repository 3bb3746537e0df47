#pragma once

#include "sync/EscritorDescarga.h"
#include "sync/ObjetosDescarga.h"
#include "sync/ServicioSincronizacion.h"
#include "sync/TablasSincronizacion.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <type_traits>

namespace db {
class Connection;
class Statement;
}

// One synchronised table against the service: the ordinary run (changed
// rows by PUT, deletions by PATCH, new rows by POST, then what changed
// elsewhere by GET) and the full download of a farm file being filled.
//
// Each upload's rows go to the connection as they are read (CuerpoSubida),
// never a whole table in memory; a call cut at any point of its body fails
// the table as any other failure does. The uploads commit FechaUltimoEnvio
// once all three succeeded.
//
// A download is one transaction: a full download's emptying, the writer, the
// bookkeeping row (version, FechaUltimaDescarga) and the deletion of the
// tombstones the service took; any failure rolls all of it back and keeps
// the version, so the same objects come again next run. The answer is read
// as it arrives and written in batches (ObjetosDescarga); one that breaks
// off or is no whole array at any point fails the table the same way.
// Objects the writer held back because their parent's table failed or waits
// in this same run (Atrasadas) keep the version too, while the rest of the
// table is kept: this run's retry once the parent has come, or the next run,
// fetches them again. A parent that is simply not on the farm holds nothing
// back.
class SincronizadorTablas {
public:
    struct Resultado {
        bool ok = true;
        QString mensaje;  // set when !ok
        bool pendiente = false;  // !ok only for rows still waiting for their parent
        // Each count only once its step succeeded.
        std::optional<int> nuevos, actualizados, descargados, eliminados;
    };
    // Writes a table's downloaded objects inside the download's transaction,
    // batch by batch as they are read from the answer, and says what it
    // passed over.
    using Escritor = std::function<EscritorDescarga::Cuenta(db::Connection&, const TablasSincronizacion::Tabla&,
                                                            ObjetosDescarga&)>;

    SincronizadorTablas(std::shared_ptr<db::Connection> c, ServicioSincronizacion& servicio);

    // A table's own writer in place of the generic one. The animals are
    // written twice (a parent may come after its offspring) unless their
    // writer makes both passes itself.
    // A writer that reports nothing refuses nothing for want of a parent.
    template <class F>
    void setEscritor(int indice, F escritor, bool ambasPasadas = false)
    {
        using R = std::invoke_result_t<F&, db::Connection&, const TablasSincronizacion::Tabla&, ObjetosDescarga&>;
        if constexpr (std::is_void_v<R>)
            m_escritores[indice] = [f = std::move(escritor)](db::Connection& c, const TablasSincronizacion::Tabla& t,
                                                             ObjetosDescarga& o) mutable {
                f(c, t, o);
                return EscritorDescarga::Cuenta{};
            };
        else
            m_escritores[indice] = std::move(escritor);
        m_ambasPasadas[indice] = ambasPasadas;
    }

    // Throw ServicioInalcanzable when the service cannot be reached.
    Resultado SincronizarTabla(int indice, const QString& usuario, const QString& clave, qint32 versionServicio);
    Resultado DescargaCompletaTabla(int indice, const QString& usuario, const QString& clave, qint32 versionServicio);

    // The upload body of a statement's rows (exposed for the tests and the
    // benchmark). Column 0 is skipped and collected into `filas` when given.
    static QByteArray CuerpoJson(db::Statement& st, int indice, int& cuenta, QList<qint64>* filas = nullptr);

    // Whether a table's downloaded rows name rows of the same table, which
    // its download then writes twice.
    static bool SeNombraASiMisma(const TablasSincronizacion::Tabla& t);

    // The tables this object ran whose download is behind the service's
    // version after their last run here: failed, or left rows waiting.
    const std::set<int>& Atrasadas() const { return m_atrasadas; }
    // References this run's downloads wrote 0 for a row a later table
    // brings down: each table's download gives them their row and lets go of
    // those naming it.
    std::vector<EscritorDescarga::EnlacePendiente>& EnlacesPendientes() { return m_enlaces; }
    // At the run's end: a table whose rows still wait for a later table that
    // failed is downloaded whole again by the next run, which gives them
    // their rows once that table comes down.
    void RetenerEnlaces();

private:
    long enviarFilas(const TablasSincronizacion::Tabla& t, TablasSincronizacion::Envio envio, const QString& usuario,
                     const QString& clave, qint32 version, int& cuenta, const QDateTime& desde,
                     const QList<qint64>& forzadas);
    long enviarEliminados(const TablasSincronizacion::Tabla& t, const QString& usuario, const QString& clave,
                          qint32 version, int& cuenta, QList<qint64>& filas);
    // A statement's rows as the body of one call, sent as they are read.
    long enviarCuerpo(const TablasSincronizacion::Tabla& t, db::Statement& st, ServicioSincronizacion::Metodo metodo,
                      const QString& usuario, const QString& clave, int& cuenta, QList<qint64>* filas);
    // GET and writer in one transaction, closed by `alTerminar` before the
    // commit; it gets whether every object found its parents. False (rolled
    // back) unless 200 with a whole array and every write succeeded;
    // `sinPadre` counts the objects refused for want of a parent.
    bool descargar(const TablasSincronizacion::Tabla& t, const QString& usuario, const QString& clave, qint32 desde,
                   qint32 version, long& estado, int& cuenta, int& sinPadre,
                   const std::function<bool(bool completa)>& alTerminar);
    QList<qint64> darGuids(const TablasSincronizacion::Tabla& t);
    void registrar(const QString& linea) const;
    // Where the table's download stands after a run of it.
    void anotar(int indice, qint32 versionServicio);

    std::shared_ptr<db::Connection> m_c;
    ServicioSincronizacion& m_servicio;
    std::map<int, Escritor> m_escritores;
    std::map<int, bool> m_ambasPasadas;
    std::set<int> m_atrasadas;
    std::vector<EscritorDescarga::EnlacePendiente> m_enlaces;
    // The rows of `m_enlaces` that name the table just written get theirs;
    // the count of those given one.
    int darEnlaces(const TablasSincronizacion::Tabla& t);
    std::function<void(const QString&)> m_registro;

public:
    void setRegistro(std::function<void(const QString&)> r) { m_registro = std::move(r); }
};

namespace MensajesSincronizacion {
QString Credenciales(const QString& tabla);
QString Salvar(const QString& tabla);
QString Eliminaciones(const QString& tabla);
QString Descargar(const QString& tabla);
QString Pendiente(const QString& tabla, int sinPadre);
}  // namespace MensajesSincronizacion
