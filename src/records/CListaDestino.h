#pragma once

#include "records/RegistroComun.h"

#include <QString>

namespace db {
class Connection;
}

// One exit destination or customer (ListaDestino), found by number or by
// description; saving inserts a new description, taking its number from the
// insert, and never a second row for a known one.
class CListaDestino {
public:
    qint32 IDDestino = 0;
    QString Descripcion;
    QString Departamento;
    QString Municipio;
    QString Vereda;
    QString Direccion;
    QString Propietario;
    QString Identificacion;
    QString Contacto;
    QString Telefono;
    QString Correo;
    QString Creado;
    QString Modificado;
    QString GuidListaDestino;

    // True when the read ran, whether or not it found the destination;
    // false when it failed (the handler told).
    bool Init(qint32 idDestino);
    bool ObtenerPorDescripcion(const QString& descripcion);
    // 0 when the destination could not be read or added.
    qint32 ObtenerCrearIDDestino(const QString& descripcion);
    // The same on the caller's connection (throws db::Error): the number of
    // the destination of that description, added when missing.
    static qint32 ObtenerCrear(db::Connection& c, const QString& descripcion);
    // Adds a destination of that description as typed, a second row when
    // one reads the same (a name the user typed and agreed to create).
    static qint32 Crear(db::Connection& c, const QString& descripcion);
    bool Guardar();

private:
    bool cargar(const QString& procedimiento, const QString& condicion, const QVariant& valor);

    registro::Lectura m_lectura;  // the open farm's
};
