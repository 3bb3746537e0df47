#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace db {
class Connection;
}

// The farmer's saved filters: the header FiltroPersonalizado (number and
// name) and its criteria FiltroPersonalizadoDetalle, the same four values
// as the rows of Filtro. Writes run in one transaction and answer false
// after a failure (reported); deletions leave their tombstones.
namespace personalizado {

class CFiltroPersonalizado {
public:
    explicit CFiltroPersonalizado(std::shared_ptr<db::Connection> c);

    qint32 IDFiltroPersonalizado = 0;
    QString Nombre;

    // Loads the filter of that number, or the first of that name; false when
    // none is found (the properties keep their values).
    bool ObtenerFiltroPersonalizado(qint32 id);
    bool BuscarPorNombre(const QString& nombre);
    // Keyed on the name: the row of that name is stamped and its number
    // taken; without one a row is inserted and the insert gives the number.
    bool Guardar();
    // A new row of the object's name as typed, whatever rows share it (the
    // window's new row); the number from the insert.
    bool Agregar();
    // The row of the object's number takes the name as typed; Modificado
    // stamped.
    bool Renombrar(const QString& nombre);
    // The highest number plus 1; 1 in an empty table.
    qint32 ObtenerSiguienteID();
    // The saved listings and reports whose lines use the filter, by name.
    QStringList Usos();
    // The filter and its criteria, tombstones first; refused with a message
    // while a saved listing or report uses it.
    bool EliminarFiltroGuardado();
    // The other farm's filter of this name (saved there first, in the
    // caller's transaction on `otra`) takes this filter's criteria. Throws
    // db::Error.
    void ClonarDetalle(db::Connection& otra, qint32 idEnOtra);

private:
    std::shared_ptr<db::Connection> m_c;
};

// The two bulk copies between Filtro and a saved filter.
class CFiltroPersonalizadoDetalle {
public:
    explicit CFiltroPersonalizadoDetalle(std::shared_ptr<db::Connection> c);
    // The filter's criteria become exactly the rows of Filtro; the replaced
    // rows leave their tombstones.
    bool InsertarFiltros(qint32 idFiltroPersonalizado);
    // Filtro holds the filter's criteria.
    bool InsertarFiltrosGuardados(qint32 idFiltroPersonalizado);

private:
    std::shared_ptr<db::Connection> m_c;
};

// The criteria wizard's load and store of a saved filter go through these
// classes from here on.
void InstalarFiltrosGuardados();

}  // namespace personalizado
