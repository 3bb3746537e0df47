#pragma once

#include <QString>

#include <memory>

namespace db {
class Connection;
}

// One entry of the field catalogue CampoPersonalizado: the column a
// user-defined listing or report may take, its SQL expression over the
// animal (empty: a computed field; "a.IDAnimal": the animal itself) and
// whether its values are categories ("C"). The catalogue ships with the
// template; a caller loads an entry, reads it and drops it.
namespace personalizado {

class CCampoPersonalizado {
public:
    explicit CCampoPersonalizado(std::shared_ptr<db::Connection> c);

    qint32 IDCampoPersonalizado = 0;
    QString Nombre;
    QString Tipo;
    QString Consulta;
    bool Activo = false;

    // False when no entry has that number (or name); the object is then
    // left as it was. The first entry of a name in number order.
    bool Init(qint32 id);
    bool BuscarPorNombre(const QString& nombre);
    // The entry by its number, inserted when it has none (the key from the
    // insert); false after a failure (reported).
    bool Guardar();

    bool EsCategorico() const { return Tipo == QStringLiteral("C"); }

private:
    bool cargar(const QString& procedimiento, const QString& donde, const QVariant& valor);
    std::shared_ptr<db::Connection> m_c;
};

}  // namespace personalizado
