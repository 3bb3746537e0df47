#pragma once

#include "records/RegistroComun.h"

#include <QString>

#include <memory>

namespace db {
class Connection;
}

// One management group (ListaGrupo), found by number or by name, and the
// farm's temporary group "Temporal", on the connection the object is built
// on. The memberships of a group (Grupos) are CGrupoAnimal's: a group that
// goes takes them with it through that owner.
class CListaGrupo {
public:
    explicit CListaGrupo(db::Connection& c);

    qint32 IDGrupo = 0;
    QString Descripcion;
    QString Modificado;
    QString Creado;
    QString GuidListaGrupo;
    QString Error;

    // True when the read ran (a group not found loads as group 0); false
    // when it failed (the handler told).
    bool Init(qint32 idGrupo);
    bool ObtenerGrupoPorNombre(const QString& nombre);
    // True once a read of this object has failed.
    bool LecturaFallida() const { return m_lectura.Fallo(); }
    static qint32 ObtenerIDGrupoTemporal(db::Connection& c);
    // Inserts the group "Temporal" when the farm has none (once its day's
    // check passed: FarmHandles::trasVerificar); one that is there is not
    // written.
    static void CrearGrupoTemporal(db::Connection& c);
    // Tombstones, group row and memberships in one transaction.
    bool EliminarGrupo(qint32 idGrupo);
    // The temporary group's memberships go (the group itself stays).
    void EliminarGrupoTemporal();
    qint32 ObtenerIdGrupoPorDescripcion(const QString& nombre);
    QString ValidarDatos();
    // Saves by name: a new name is inserted (its number from the insert),
    // a known one updated. False when a statement failed.
    bool Guardar();

    // A new group by its name on the caller's connection; the number its
    // insert gave, 0 when refused. The reader's windows trim the name and
    // refuse a blank one or one already in use (case and accents aside);
    // the paddock workspace's "Nuevo Grupo" stores any name not empty as
    // typed, one in use too. Throws db::Error.
    enum class Nombre { UnicoRecortado, ComoSeEscribio };
    static qint32 Crear(db::Connection& c, const QString& nombre, Nombre regla = Nombre::UnicoRecortado);
    // A new group of the name as given, whatever groups share it: the
    // number its insert gave. Throws db::Error.
    static qint32 Insertar(db::Connection& c, const QString& nombre);

private:
    bool leer(const QString& procedimiento, const QString& donde, const QVariant& valor);
    std::shared_ptr<db::Connection> m_c;
    registro::Lectura m_lectura;
};
