#pragma once

#include "support/ServidorHttpPrueba.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace db {
class Connection;
class Transaction;
}

// The central synchronisation service as the tests need it, over
// ServidorHttpPrueba (TLS on 127.0.0.1): one account; GET autenticacion
// answers {"versionActual": n}; GET <resource>?versionDesde=d&versionActual=a
// the objects with d < version <= a, each with "eliminado"; POST and PUT
// keep the array's objects by GUID (201), PATCH marks the GUIDs deleted
// (200); each accepted write raises the version. Wrong credentials: 401.
// Any request may be scripted to answer otherwise, a cut while its body
// comes included.
class ServicioSincronizacionPrueba {
public:
    ServicioSincronizacionPrueba(QString usuario, QString clave, int version);
    ~ServicioSincronizacionPrueba();

    bool iniciar() { return m_servidor.iniciar(); }
    const QString& error() const { return m_servidor.error(); }
    // The base address with the service's path, ending in "/".
    QString base() const { return m_servidor.base() + QStringLiteral("rest/"); }
    QString certificado() const { return m_servidor.certificado(); }

    int version() const;
    void setVersion(int v);
    // An object another farm of the account sent, at `version`.
    void poner(const QString& recurso, const QJsonObject& objeto, int version, bool eliminado = false);
    // The objects held for a resource, by GUID (36 characters).
    std::map<QString, QJsonObject> objetos(const QString& recurso) const;

    // The next request of `metodo` to `recurso` ("autenticacion" included)
    // gets this answer instead; in the order given.
    void programar(const QByteArray& metodo, const QString& recurso, ServidorHttpPrueba::Respuesta r);
    // Every write is read as it comes and checked (a whole array of
    // objects, else 400) but nothing of it is kept, nor its body: for a run
    // too large to hold whose reads then come back empty (a large farm's
    // first run, measured as the program's own).
    void setSinGuardar(bool sinGuardar);
    // The objects kept in the file `archivo` instead of in memory, each
    // write read into it as it comes and each read answered in chunks as it
    // is made: for a large farm's runs, whose measured memory is then the
    // program's own. Before iniciar().
    bool setEnDisco(const QString& archivo);

    // Refuse the bodies that come in chunks, as some services and proxies do
    // (some once they read `leerAntes` bytes of them).
    void setTrozos(ServidorHttpPrueba::Trozos t, qint64 leerAntes = 100000) { m_servidor.setTrozos(t, leerAntes); }
    int trozosRechazados() const { return m_servidor.trozosRechazados(); }

    std::vector<ServidorHttpPrueba::Peticion> peticiones() const { return m_servidor.peticiones(); }
    // The requests as "METHOD resource?query", in order.
    QStringList resumen() const;
    QByteArray todoLoRecibido() const { return m_servidor.todoLoRecibido(); }
    // The time spent building the answers (reading the bodies, choosing the
    // objects), which a measured run subtracts as the service's own.
    double segundosAtendiendo() const { return double(m_nsAtendiendo.load()) / 1e9; }

    // A JSON array that comes in pieces, cut into its objects, each parsed
    // as it closes: whether all of it was one array of objects.
    struct Partidor {
        QByteArray objeto;
        int profundidad = 0;
        bool enTexto = false, escape = false, empezado = false, terminado = false, valido = true;
        std::function<void(const QJsonObject&)> alObjeto;  // each object as it closes

        void agregar(QByteArrayView trozo);
        bool entero() const { return valido && terminado; }
    };

private:
    struct Guardado {
        QJsonObject objeto;
        int version = 0;
        bool eliminado = false;
    };
    ServidorHttpPrueba::Respuesta atender(const ServidorHttpPrueba::Peticion& p);
    std::optional<ServidorHttpPrueba::Respuesta> anticipar(const ServidorHttpPrueba::Peticion& p);
    static QString recursoDe(const ServidorHttpPrueba::Peticion& p);
    static QString guidDe(const QJsonObject& o, const QString& recurso);
    // The store on disk: an object of a write as it comes (into the write's
    // transaction), the write's end, a read's answer made as it is sent.
    void guardarEnDisco(const QString& recurso, const QByteArray& metodo, const QJsonObject& o);
    void terminarEnDisco(bool guardar);
    ServidorHttpPrueba::Respuesta leerDeDisco(const QString& recurso, int desde, int hasta);

    QString m_usuario, m_clave;
    mutable std::mutex m_mutex;
    int m_version;
    std::map<QString, std::map<QString, Guardado>> m_datos;
    std::map<std::pair<QByteArray, QString>, std::deque<ServidorHttpPrueba::Respuesta>> m_programadas;
    std::atomic<qint64> m_nsAtendiendo{0};
    bool m_sinGuardar = false;
    std::shared_ptr<db::Connection> m_disco;
    std::unique_ptr<db::Transaction> m_escritura;  // a write's objects so far, in m_disco
    ServidorHttpPrueba m_servidor;
};
