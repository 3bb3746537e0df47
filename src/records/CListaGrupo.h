#pragma once

#include "core/IDataBase.h"

#include <QString>

#include <memory>

namespace db {
class Connection;
}

// One management group (ListaGrupo), found by number or by name, and the
// farm's temporary group "Temporal".
class CListaGrupo {
public:
    CListaGrupo();

    void TipoConexion(int tipo, IDataBase::DatabaseRef& base);
    std::shared_ptr<IDataBase> baseDatos() const { return m_db; }

    qint32 IDGrupo = 0;
    QString Descripcion;
    QString Modificado;
    QString Creado;
    QString GuidListaGrupo;
    QString Error;

    void Init(qint32 idGrupo);
    void ObtenerGrupoPorNombre(const QString& nombre);
    // The object's data access with every group open, ordered by name.
    std::shared_ptr<IDataBase> ObtenerGrupos();
    static qint32 ObtenerIDGrupoTemporal();
    static void CrearGrupoTemporal();
    // Tombstones, group row and memberships in one transaction.
    bool EliminarGrupo(qint32 idGrupo);
    void EliminarGrupoTemporal();
    qint32 ObtenerIdGrupoPorDescripcion(const QString& nombre);
    QString ValidarDatos();
    // Saves by name: a new name is inserted (its number from the insert),
    // a known one updated. False when a statement failed.
    bool Guardar();

    // A new group by its name, on the caller's connection: 0 when a group
    // of that name already exists (case and accents aside), else the number
    // its insert gave. Throws db::Error.
    static qint32 Crear(db::Connection& c, const QString& nombre);

private:
    void CargarPropiedades();
    std::shared_ptr<IDataBase> m_db;
};
