#pragma once

#include "core/EscritorTabla.h"
#include "records/RegistroComun.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>


// One stay of an animal on a farm (Trazabilidad, keyed by animal and entry
// day), on the caller's connection, or the open farm's (taken at each use)
// for the default object.
class CTrazabilidad {
public:
    CTrazabilidad();
    explicit CTrazabilidad(db::Connection& c);

    qint32 IDAnimal = 0;
    QString NombreFinca;
    QString NombreBaseDatos;
    qint16 Municipio = 0;
    QString Vereda;
    QString FechaEntrada;
    QString FechaSalida;
    QString Modificado;
    QString Creado;
    QString GuidTrazabilidad;

    // Finds the stay; CargarPropiedades copies it into the properties. True
    // when the read ran, whether or not there is such a stay; false when it
    // failed (the handler told).
    bool Init(qint32 idAnimal, const QString& fechaEntrada);
    void CargarPropiedades();
    bool Guardar();
    // The animal comes back (DeshacerUltimaTrazabilidad): its open stays go
    // (tombstones first) and the stays that entered on the day of the first
    // stay read that ended last open again. On the caller's connection.
    static void Deshacer(db::Connection& c, qint32 idAnimal);
    // The animal leaves on `fecha`: its open stays close that day. On the
    // caller's connection.
    static void CerrarAbiertas(db::Connection& c, qint32 idAnimal, const QVariant& fecha);
    // A stay row as given (another farm's stay, or the one an animal opens
    // on arriving). On the caller's connection; returns the row's key.
    static qint64 Agregar(db::Connection& c, const EscritorTabla::Valores& columnas);

    // The farm's data on the stays of every present animal, as two bulk
    // statements: an open stay (from its latest entry) for each present
    // animal that has none, and the farm's name, file and place on every
    // open stay of a present animal. New rows take their GUID from the
    // column default, Creado and Modificado from `ahora`. On the caller's
    // connection, in a savepoint; throws db::Error.
    struct DatosFinca {
        QVariant nombre, archivo, departamento, municipio, vereda;
    };
    struct Refresco {
        qint64 insertadas = 0;
        qint64 actualizadas = 0;
    };
    static Refresco RefrescarPresentes(db::Connection& c, const DatosFinca& finca, const QDateTime& ahora);
    // Its two statements one by one, for a caller that traps each under a
    // step of its own; they answer the rows written.
    static qint64 AbrirFaltantes(db::Connection& c, const DatosFinca& finca, const QDateTime& ahora);
    static qint64 ReescribirAbiertas(db::Connection& c, const DatosFinca& finca, const QDateTime& ahora);
    // Deletes the animal's open stays (a tombstone each, on the same file,
    // in one transaction) and reopens the stay that ended last.
    QString DeshacerUltimaTrazabilidad(qint32 idAnimal);

private:
    std::shared_ptr<db::Connection> conexion() const;
    registro::Lectura m_lectura;
    qint64 m_fila = -1;  // the row Init found
};
