#pragma once

#include "core/EscritorTabla.h"

#include <QDate>
#include <QString>

#include <memory>

namespace dao {
class Database;
}

// The entry of one animal into the farm (EntradaAnimales, one row per
// animal), on BaseDeDatos: the open farm for the default object, else the
// caller's connection. RegistraEntrada also resets the animal's grazing.
class CAnimalEntrada {
public:
    CAnimalEntrada();
    explicit CAnimalEntrada(db::Connection& c);

    std::shared_ptr<dao::Database> BaseDeDatos;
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

    void Init(qint32 idAnimal);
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
    qint16 BuscarMotivoIngresoBD(const QString& nombre, std::shared_ptr<dao::Database> base);
    qint16 BuscarMotivoIngreso(const QString& nombre);

private:
    std::shared_ptr<dao::Database> base();
    bool m_deFinca = true;  // the open farm's object follows a reopened file
};
