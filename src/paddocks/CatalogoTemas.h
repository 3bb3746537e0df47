#pragma once

#include <QString>

namespace db {
class Connection;
}

// The writes of the farm's notebook the topics window's menu makes: topics
// (ListaTemas) and the named annotations under them (Anotacion). New rows get
// their GUID and dates; a deletion leaves each row's tombstone first, the
// annotations before their topic, in one transaction.
namespace CatalogoTemas {

struct Nuevo {
    qint32 id = 0;           // from the insert; 0 when refused
    bool duplicado = false;  // the name is taken (letter case aside)
};
// A topic, its name stored as typed and unique among all topics. An empty
// name adds nothing.
Nuevo AgregarTema(db::Connection& c, const QString& nombre);
// An annotation of the topic, its name as typed and unique within the topic.
// Its text stays empty.
Nuevo AgregarAnotacion(db::Connection& c, qint32 tema, const QString& nombre);
// The rows deleted.
qint64 EliminarAnotacion(db::Connection& c, qint32 anotacion);
// The topic and every annotation of it; the topic rows deleted.
qint64 EliminarTema(db::Connection& c, qint32 tema);

// Renames in place. The name is trimmed; blank or unchanged leaves the row
// as it was, a name another row bears is taken all the same. True when the
// row was written (Modificado stamped).
struct Renombre {
    bool escrito = false;
    QString nombre;  // the name the row holds afterwards
};
Renombre RenombrarTema(db::Connection& c, qint32 tema, const QString& nombre);
Renombre RenombrarAnotacion(db::Connection& c, qint32 anotacion, const QString& nombre);
// Whether the annotation's row is there (a read of it).
bool ExisteAnotacion(db::Connection& c, qint32 anotacion);
// The annotation's rich text; false when the row is gone (nothing written).
bool GuardarTexto(db::Connection& c, qint32 anotacion, const QString& texto);

}  // namespace CatalogoTemas
