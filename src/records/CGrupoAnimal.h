#pragma once

#include "records/RegistroComun.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

namespace db {
class Connection;
}

// One membership of an animal in a group (Grupos): entry day, and exit day
// once it left. An animal has at most one open membership per group. The
// one writer of Grupos: the object works on the connection it is built on,
// the static writes on the caller's.
class CGrupoAnimal {
public:
    explicit CGrupoAnimal(db::Connection& c);

    qint32 IDGrupo = 0;
    qint32 IDAnimal = 0;
    QString FechaEntrada;
    QString FechaSalida;
    QString Modificado;
    QString Creado;
    QString GuidGrupoAnimal;
    QString Error;

    // True when the read ran, whether or not the group has a member; false
    // when it failed (the handler told).
    bool Init(qint32 idGrupo);
    // True once a read of this object has failed.
    bool LecturaFallida() const { return m_lectura.Fallo(); }
    // Reports the membership check's and Guardar's failures under the
    // caller's routine and module (a window's drop that opens it) instead of
    // the owner's.
    void setTrampa(const QString& procedimiento, const QString& modulo)
    {
        m_procedimientoTrampa = procedimiento;
        m_moduloTrampa = modulo;
    }
    QString ValidarDatosBasicos();
    QString ValidarDatos();
    // ValidarDatos' answer for an animal already open in the group.
    static QString YaEnElGrupo();
    QString GuardarValidando();
    // Saves the open membership; false when a statement failed.
    bool Guardar();
    // At most one open milking-machine group: the others close today.
    bool GuardarMaquinaOrdeno();
    // Every membership of the group goes, each tombstone first; false when
    // a statement failed.
    bool EliminarAnimalesGrupo(qint32 idGrupo);

    // On the caller's connection; throw db::Error.
    // Every membership of the group goes, each tombstone first. The rows deleted.
    static qint64 BorrarDelGrupo(db::Connection& c, qint32 idGrupo);
    // Every membership of the farm's temporary group goes, each tombstone
    // first (the group is synchronised as any other). The rows deleted.
    static qint64 VaciarGrupoTemporal(db::Connection& c, qint32 idGrupo);
    // The animal leaves the group on `fecha`: its open memberships there
    // close. The rows changed.
    static qint64 SacarDeGrupo(db::Connection& c, qint32 idAnimal, qint32 idGrupo, const QDate& fecha);
    // The animal's open memberships in the group go as if they never were,
    // each tombstone first, in one transaction. The rows deleted.
    static qint64 BorrarDeGrupo(db::Connection& c, qint32 idAnimal, qint32 idGrupo);
    // Opens, from `fecha`, a membership in each group for every animal of
    // the key table `claves` (db::fillKeyTable), skipping those already
    // open in that group; one INSERT ... SELECT per group, each new row
    // stamped and given its GUID. The rows added.
    static qint64 AgregarAnimales(db::Connection& c, const QList<qint32>& grupos, const QString& claves,
                                  const QDate& fecha);

private:
    QString procedimientoTrampa(const QString& propio) const
    {
        return m_procedimientoTrampa.isEmpty() ? propio : m_procedimientoTrampa;
    }
    QString moduloTrampa() const;

    std::shared_ptr<db::Connection> m_c;
    registro::Lectura m_lectura;
    QString m_procedimientoTrampa;
    QString m_moduloTrampa;
};
