#pragma once

#include "core/IDataBase.h"

#include <QString>

#include <memory>

// One membership of an animal in a group (Grupos): entry day, and exit day
// once it left. An animal has at most one open membership per group.
class CGrupoAnimal {
public:
    CGrupoAnimal();

    void TipoConexion(int tipo, IDataBase::DatabaseRef& base);

    qint32 IDGrupo = 0;
    qint32 IDAnimal = 0;
    QString FechaEntrada;
    QString FechaSalida;
    QString Modificado;
    QString Creado;
    QString GuidGrupoAnimal;
    QString Error;

    void Init(qint32 idGrupo);
    QString ValidarDatosBasicos();
    QString ValidarDatos();
    QString GuardarValidando();
    // Saves the open membership; false when a statement failed.
    bool Guardar();
    // At most one open milking-machine group: the others close today.
    bool GuardarMaquinaOrdeno();
    bool EliminarAnimalesGrupo(qint32 idGrupo);

private:
    void CargarPropiedades();
    std::shared_ptr<IDataBase> m_db;
    int m_tipo = 1;
    IDataBase::DatabaseRef m_base;
};
