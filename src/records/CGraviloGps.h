#pragma once

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

namespace db {
class Connection;
}

// Collar fixes (GraviloGps) and heat-detector events (GraviloCelos): they
// arrive from the synchronisation; the program reads them, marks fixes used
// for moves, and keeps one row per fix or event.
class CGraviloGps {
public:
    explicit CGraviloGps(std::shared_ptr<db::Connection> conexion = {});

    qint32 IDGraviloGps = 0;  // 0: not stored yet
    qint32 IDAnimal = 0;
    QDateTime FechaHora;
    double Latitud = 0;
    double Longitud = 0;
    double Bateria = 0;
    QString Creado;
    QString Modificado;
    QString GuidGraviloGps;

    struct Fijo {
        qint32 idGraviloGps = 0;
        qint32 idAnimal = 0;
        QDateTime fechaHora;
        double latitud = 0;
        double longitud = 0;
        bool sinPosicion = false;  // its latitude or longitude is empty
    };
    // The animal's fixes from `desde` to `hasta`, both included, by time.
    std::vector<Fijo> InitByIdAnimalFechas(qint32 idAnimal, const QDateTime& desde, const QDateTime& hasta);
    void Init(qint32 idGraviloGps);
    // Inserts (the number from the insert) or updates the fix. False on failure.
    bool Guardar();
    // The lowest battery of the present collared animals' latest fixes; 100 when none.
    static int ObtenerNivelBateriaMasBajo();

    // The unused fixes of an animal's day ("yyyy-MM-dd") marked used. Throws db::Error.
    static qint64 MarcarProcesados(db::Connection& c, qint32 idAnimal, const QString& dia);

private:
    std::shared_ptr<db::Connection> conexion() const;
    std::shared_ptr<db::Connection> m_conexion;
};

class CGraviloCelos {
public:
    explicit CGraviloCelos(std::shared_ptr<db::Connection> conexion = {});

    qint32 IDGraviloCelos = 0;
    qint32 IDHembra = 0;
    qint32 IDToro = 0;
    QDateTime FechaHora;
    QString TransmisorImei;
    QString TransmisorBateria;
    QString TransmisorSenal;
    QString LectorImei;
    QString LectorBateria;
    QString Creado;
    QString Modificado;
    QString GuidGraviloCelos;

    void Init(qint32 idGraviloCelos);
    bool Guardar();
    // The lowest harness battery of the present marker males; 240 when none.
    static int ObtenerNivelBateriaMasBajo();

private:
    std::shared_ptr<db::Connection> conexion() const;
    std::shared_ptr<db::Connection> m_conexion;
};
