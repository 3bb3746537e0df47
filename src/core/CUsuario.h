#pragma once

#include "core/PropietarioFilas.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace db {
class Connection;
}

// One in-system user (table Usuario, synchronised as catalogue 124).
//
// The password is kept as a PasswordHash stored text: Password() reads the
// stored form, setPassword() takes the typed password, which Guardar hashes
// on its way to the file. A value loaded from the file still in the
// clear is hashed on the next save.
class CUsuario {
public:
    CUsuario() = default;  // the open farm
    explicit CUsuario(std::shared_ptr<db::Connection> conexion) : m_conexion(std::move(conexion)) {}

    // Loads the user of that name (case ignored); with none the fields stay
    // as they are. Errors go to the handler as "Init"/"CUsuario".
    void ObtenerPorUsuario(const QString& usuario);

    // Inserts the user when no row has IDUsuario (the number comes from the
    // insert), then writes Usuario, Password, Nombre and Modificado. False
    // after a failure (errors go to the handler as "Guardar").
    bool Guardar();

    // Whether the typed password is this user's (never for an unset one).
    bool VerificarPassword(const QString& escrito) const;

    long IDUsuario() const { return m_id; }
    QString Usuario() const { return m_usuario; }
    void setUsuario(const QString& v) { m_usuario = v; }
    QString Password() const { return m_password; }
    void setPassword(const QString& escrito);
    QString Nombre() const { return m_nombre; }
    void setNombre(const QString& v) { m_nombre = v; }
    QDateTime Creado() const { return m_creado; }
    QDateTime Modificado() const { return m_modificado; }
    QString GuidUsuario() const { return m_guid; }

    // The rows of the ledger users' grid: a user name, no other user's in
    // any letter case.
    class Filas : public PropietarioFilas {
    public:
        Filas();

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };

private:
    std::shared_ptr<db::Connection> conexion() const;

    std::shared_ptr<db::Connection> m_conexion;
    long m_id = 0;
    QString m_usuario;
    QString m_password;           // stored form, or the typed text until saved
    bool m_passwordNuevo = false; // m_password holds a typed text
    QString m_nombre;
    QDateTime m_creado;
    QDateTime m_modificado;
    QString m_guid;
};
