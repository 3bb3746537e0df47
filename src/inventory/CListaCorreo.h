#pragma once

#include <QString>

namespace db {
class Connection;
}

// One recipient of the low-stock notices (ListaCorreo).
class CListaCorreo {
public:
    explicit CListaCorreo(db::Connection& c) : m_c(c) {}

    qint64 IDCorreo = 0;
    QString Correo;
    QString Creado;
    QString Modificado;
    QString GuidListaCorreo;

    void Init(qint64 idCorreo);
    // Every address, joined by ";".
    QString ObtenerCorreosEnCadena();
    bool Guardar();

private:
    db::Connection& m_c;
};
