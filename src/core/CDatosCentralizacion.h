#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

namespace db {
class Connection;
}

// The synchronisation bookkeeping of one table: its DatosCentralizacion row
// (one per NombreTabla, the catalogue name of basSincronizador).
class CDatosCentralizacion {
public:
    CDatosCentralizacion();  // the open farm
    explicit CDatosCentralizacion(std::shared_ptr<db::Connection> conexion);

    // Loads the row of the table; with none the record keeps its values.
    // Failures go to the handler as "Init"/"CDatosCentralizacion".
    void Init(const QString& nombreTabla);

    // Writes the record: updates the table's row, or adds it when missing
    // (never a second one). False after a failure.
    bool Guardar();

    // The synchronisation reset: every table's last-sent date moves to
    // `desde` (its changes since then go again), or the bookkeeping and the
    // tombstones are erased. One transaction on `c`; throw db::Error.
    static qint64 SincronizarDesde(db::Connection& c, const QDateTime& desde);
    // The table's row when it has none: never sent (1 January 1800), no
    // download yet. Throws db::Error.
    static void Asegurar(db::Connection& c, const QString& nombreTabla);
    static void BorrarTodo(db::Connection& c);
    // The tombstones the service has taken (their rowids), each once.
    // Throws db::Error.
    static void BorrarLapidas(db::Connection& c, const QList<qint64>& filas);

    long IDDatosCentralizacion() const { return m_id; }
    QString NombreTabla() const { return m_nombre; }
    void setNombreTabla(const QString& v) { m_nombre = v; }
    QDateTime FechaUltimoEnvio() const { return m_ultimoEnvio; }
    void setFechaUltimoEnvio(const QDateTime& v) { m_ultimoEnvio = v; }
    QDateTime FechaUltimaDescarga() const { return m_ultimaDescarga; }  // invalid when Null
    void setFechaUltimaDescarga(const QDateTime& v) { m_ultimaDescarga = v; }
    qint32 VersionUltimaDescarga() const { return m_version; }  // 0 when no row was loaded
    void setVersionUltimaDescarga(qint32 v) { m_version = v; }
    bool Cargado() const { return m_id != 0; }

private:
    std::shared_ptr<db::Connection> conexion() const;

    std::shared_ptr<db::Connection> m_conexion;
    long m_id = 0;
    QString m_nombre;
    QDateTime m_ultimoEnvio;
    QDateTime m_ultimaDescarga;
    qint32 m_version = 0;
};
