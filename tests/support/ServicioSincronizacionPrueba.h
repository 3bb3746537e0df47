#pragma once

#include "support/ServidorHttpPrueba.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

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

    std::vector<ServidorHttpPrueba::Peticion> peticiones() const { return m_servidor.peticiones(); }
    // The requests as "METHOD resource?query", in order.
    QStringList resumen() const;
    QByteArray todoLoRecibido() const { return m_servidor.todoLoRecibido(); }
    // The time spent building the answers (reading the bodies, choosing the
    // objects), which a measured run subtracts as the service's own.
    double segundosAtendiendo() const { return double(m_nsAtendiendo.load()) / 1e9; }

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

    QString m_usuario, m_clave;
    mutable std::mutex m_mutex;
    int m_version;
    std::map<QString, std::map<QString, Guardado>> m_datos;
    std::map<std::pair<QByteArray, QString>, std::deque<ServidorHttpPrueba::Respuesta>> m_programadas;
    std::atomic<qint64> m_nsAtendiendo{0};
    bool m_sinGuardar = false;
    ServidorHttpPrueba m_servidor;
};
