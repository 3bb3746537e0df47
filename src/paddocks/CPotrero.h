#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace db {
class Connection;
}

// One node of the paddock tree (Potreros): row 0 "Todos los potreros" is the
// root, every other paddock hangs under a parent. The tree is read one level
// at a time, each level by name. This class is the table's one writer.
class CPotrero {
public:
    explicit CPotrero(std::shared_ptr<db::Connection> conexion = {});

    // An unsaved paddock holds -1, so saving it never touches the root.
    qint32 IDPotrero = -1;
    QString Nombre;
    double Area = 0;
    QString FuentesDeAgua;
    QString TipoPasto;
    QString Topografia;
    qint32 IDPastoreo = 0;
    bool Activo = false;
    qint32 IDPersona = 0;
    QString Persona;
    QString Ubicacion;
    qint32 IDPotreroPadre = -1;  // -1: no parent (the root)
    qint32 TipoInstalacion = 0;
    QString IDNombreCompuesto;
    QString TipoPiso;
    QString Modificado;
    QString Creado;
    QString GuidListaPotrero;

    struct Nodo {
        qint32 id = 0;
        QString nombre;
    };
    // Every row (n < 0), inactive ones and the root included; else row n.
    std::vector<Nodo> GetPotreros(qint32 n);
    // The active children of a node, by name.
    std::vector<Nodo> ObtenerSubPotreros(qint32 padre);
    // The active rows without a parent, by name.
    std::vector<Nodo> ObtenerPotrerosRaiz();

    // Loads row n; without it only IDPotrero changes.
    void Init(qint32 n);
    // Inserts the paddock when its number is not stored (the number then
    // comes from the insert), else updates it; stamps Modificado.
    bool Guardar();
    QString Error;

    // The paddock sheet's and menu's writes, column by column so that what
    // they do not edit stays as stored. On the caller's connection; each
    // throws db::Error. A name is stored as typed, a blank one too.
    // A new paddock under the root, active; its number from the insert.
    static qint32 Crear(db::Connection& c, const QString& nombre);
    static void CambiarNombre(db::Connection& c, qint32 id, const QString& nombre);
    struct Descripcion {
        double area = 0;
        QString fuentesDeAgua;
        QString tipoPasto;
        QString topografia;
        qint32 idPastoreo = 0;
    };
    static void GuardarDescripcion(db::Connection& c, qint32 id, const Descripcion& d);
    // A paddock is deactivated, never deleted (its stays keep naming it).
    static void Desactivar(db::Connection& c, qint32 id);

private:
    std::shared_ptr<db::Connection> conexion() const;
    std::shared_ptr<db::Connection> m_conexion;
};
