#pragma once

#include "core/EscritorTabla.h"
#include "records/RegistroComun.h"

#include <QDate>
#include <QString>

#include <memory>

// The entry of one animal into the farm (EntradaAnimales, one row per
// animal), on the caller's connection, or the open farm's (taken at each
// use) for the default object. RegistraEntrada also resets the animal's grazing.
class CAnimalEntrada {
public:
    CAnimalEntrada();
    explicit CAnimalEntrada(db::Connection& c);

    qint32 IDEntradaAnimales = 0;
    QString Fecha;
    qint32 IDAnimal = 0;
    qint32 IDMotivoEntrada = 0;
    qint32 IDTransaccion = 0;
    qint32 IDGranja = 0;
    QString Origen;
    QString GuiaMovilizacion;
    QString Modificado;
    QString Creado;
    QString GuidAnimalEntrada;

    // True when the read ran, whether or not the animal has an entry; false
    // when it failed (the handler told).
    bool Init(qint32 idAnimal);
    // A new row takes its number from its own insert.
    bool Guardar();
    // A new entry row of the animal; its key. On the caller's connection.
    static qint64 Insertar(db::Connection& c, const EscritorTabla::Valores& fila);
    // Corrects the given columns of one entry row.
    static void Corregir(db::Connection& c, qint64 idEntrada, const EscritorTabla::Valores& columnas);
    // The origin of the animal's entries dated on `dia`.
    static void PonerOrigen(db::Connection& c, qint32 idAnimal, const QDate& dia, const QString& origen);
    // The failure lines, empty when the entry and its grazing were saved.
    QString RegistraEntrada(qint32 idAnimal, const QString& fecha, qint32 idPotrero);
    // The same on `c`, which the object works on from then on.
    qint16 BuscarMotivoIngresoBD(const QString& nombre, db::Connection& c);
    qint16 BuscarMotivoIngreso(const QString& nombre);

private:
    std::shared_ptr<db::Connection> conexion() const;
    registro::Lectura m_lectura;
};
