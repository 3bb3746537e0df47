#pragma once

#include "core/EscritorTabla.h"
#include "core/PropietarioFilas.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace db {
class Connection;
}

// The owner of RegistroITH: the air temperature and humidity a numbered
// logger device took at a moment, with its heat-stress index. One row per
// device and moment: the logger, the register grid, the import and the
// synchronisation all store through Guardar, so a repeated download or
// import changes the row instead of adding a second one.
class CRegistroITH {
public:
    static inline const QString kTabla = QStringLiteral("RegistroITH");
    static inline const QString kHumedadFuera = QStringLiteral("La humedad debe ser un valor entre 0 y 100");

    // One reading as it is stored. An empty value stores no value and no index.
    struct Lectura {
        int dispositivo = 1;
        QDateTime fecha;
        std::optional<double> temperatura, humedad;
        // The index when the caller computed it from values finer than the
        // ones stored (the logger); else it comes from the two values.
        std::optional<double> ith;
    };

    // The index of a temperature (°C) and a relative humidity (%); not rounded.
    static double CalcularITH(double temperatura, double humedad);
    // Whole numbers as the readings are kept: halves to the even neighbour.
    static int Redondear(double v);

    // Stores the reading (upsert by device and moment) in one transaction,
    // the caller's when there is one. Returns the row's key. Throws db::Error.
    static qint64 Guardar(db::Connection& c, const Lectura& l);
    // A reading as the service holds it, in the caller's transaction, with
    // no local stamps: the row of the object's GUID, else the row of the
    // same device and moment, which takes the service's GUID. Returns the
    // row's key. Throws db::Error.
    static qint64 Descargar(db::Connection& c, const QString& guid, EscritorTabla::Valores valores);
    // Deletes the reading, its tombstone first, in one transaction.
    static void Eliminar(db::Connection& c, qint64 id);

    // The record of one reading: the values pass as whole numbers.
    explicit CRegistroITH(db::Connection& c) : m_c(c) {}
    qint64 IDRegistroITH() const { return m_id; }
    void SetIDRegistroITH(qint64 id) { m_id = id; }
    int NumeroDispositivo() const { return m_dispositivo; }
    void SetNumeroDispositivo(int n) { m_dispositivo = n; }
    QDateTime Fecha() const { return m_fecha; }
    void SetFecha(const QDateTime& f) { m_fecha = f; }
    int Temperatura() const { return Redondear(m_temperatura); }
    void SetTemperatura(int t) { m_temperatura = t; }
    int Humedad() const { return Redondear(m_humedad); }
    void SetHumedad(int h) { m_humedad = h; }
    double ITH() const { return m_ith; }
    QString Modificado() const { return m_modificado; }
    QString Creado() const { return m_creado; }
    QString GuidRegistroITH() const { return m_guid; }

    // Loads the stored reading with that key: false when the read failed
    // (true and nothing changed but the key when there is no such row).
    bool Init(qint64 id);
    // Stores this reading with its index; false after a failure.
    bool Guardar();

    // The rows of the register grid, through the same rules.
    class Filas : public PropietarioFilas {
    public:
        Filas() : PropietarioFilas(kTabla) {}
        qint64 Guardar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };

private:
    db::Connection& m_c;
    qint64 m_id = 0;
    int m_dispositivo = 0;
    QDateTime m_fecha;
    double m_temperatura = 0, m_humedad = 0, m_ith = 0;
    QString m_modificado, m_creado, m_guid;
};
