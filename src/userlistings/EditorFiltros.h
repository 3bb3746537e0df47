#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace db {
class Connection;
}

namespace basListados::inline camino { struct EstadoListado; }

// What the saved filter window does, without a screen: the list by name,
// a new filter (its number from the insert), a rename, a deletion that
// keeps filters in use, and the preparation of the criteria wizard.
namespace personalizado {

class EditorFiltros {
public:
    struct Fila {
        qint32 id = 0;
        QString nombre;
        bool operator==(const Fila&) const = default;
    };

    explicit EditorFiltros(std::shared_ptr<db::Connection> c);

    // The saved filters in the table's order.
    QList<Fila> Filas();
    // The number a new row shows until it is stored.
    qint32 SiguienteNumero();
    // A new filter of that name; 0 when the name is empty (message) or the
    // write failed.
    qint32 Crear(const QString& nombre);
    bool Renombrar(qint32 id, const QString& nombre);
    bool Eliminar(qint32 id);
    // Before the criteria wizard opens on a filter: the listing period from
    // 1800 to today, the work tables of listing 105, listing mode on.
    bool PrepararCriterios(basListados::EstadoListado& estado);

private:
    std::shared_ptr<db::Connection> m_c;
};

}  // namespace personalizado
