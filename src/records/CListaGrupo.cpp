/*
 * Keeps the animal groups of ListaGrupo, among them the one named by kTemporal. An object loads a
 * group by number or by name through leer and saves it with Guardar, while the static Crear adds a
 * group from typed text under a chosen naming rule. Number 0 stands for no group throughout. The
 * rows that tie animals to a group are left to CGrupoAnimal, called here when a group is deleted
 * or the temporary one is emptied.
 */
#include "records/CListaGrupo.h"

#include "core/EscritorTabla.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/db/DbError.h"
#include "records/CGrupoAnimal.h"
#include "records/RegistroComun.h"

#include <limits>

using namespace registro;

namespace {
const QString kModulo = QStringLiteral("CLISTAGRUPO");
const QString kTemporal = QStringLiteral("Temporal");
}  // namespace

// Shares ownership of the connection, so it lives at least as long as the object. The connection
// must already be held by a shared_ptr, or shared_from_this throws.
CListaGrupo::CListaGrupo(db::Connection& c) : m_c(c.shared_from_this()), m_lectura(c) {}

bool CListaGrupo::leer(const QString& procedimiento, const QString& donde, const QVariant& valor)
{
    // The read's result does not tell whether a row came, so the callback records it.
    bool hallado = false;
    const bool leido = m_lectura.Fila(procedimiento, kModulo,
                                      QStringLiteral("SELECT IDGrupo, Descripcion, Modificado, Creado, GuidListaGrupo "
                                                     "FROM ListaGrupo %1").arg(donde),
                                      {valor}, [&](const db::Statement& st) {
                                          hallado = true;
                                          Cargar(st, 0, IDGrupo);
                                          Cargar(st, 1, Descripcion);
                                          Cargar(st, 2, Modificado);
                                          Cargar(st, 3, Creado);
                                          Cargar(st, 4, GuidListaGrupo);
                                      });
    // Without a row the object is reset, which also drops the number or name the caller had just
    // set. A true result with IDGrupo 0 means there is no such group; false means the read failed.
    if (!hallado) {
        IDGrupo = 0;
        Descripcion.clear();
        GuidListaGrupo.clear();
        Modificado = QStringLiteral("0");
        Creado = QStringLiteral("0");
    }
    return leido;
}

bool CListaGrupo::Init(qint32 idGrupo)
{
    IDGrupo = idGrupo;
    return leer(QStringLiteral("Init"), QStringLiteral("WHERE IDGrupo = ?"), idGrupo);
}

bool CListaGrupo::ObtenerGrupoPorNombre(const QString& nombre)
{
    Descripcion = nombre;
    return leer(QStringLiteral("ObtenerGrupoPorNombre"), QStringLiteral("WHERE Descripcion = ? LIMIT 1"), nombre);
}

qint32 CListaGrupo::ObtenerIDGrupoTemporal(db::Connection& c)
{
    return CListaGrupo(c).ObtenerIdGrupoPorDescripcion(kTemporal);
}

void CListaGrupo::CrearGrupoTemporal(db::Connection& c)
{
    // A group that is there stays as it is, stamp and all.
    if (ObtenerIDGrupoTemporal(c) != 0)
        return;
    // The block holds its own shared pointer, so the connection is still alive whenever it runs.
    // Guardar looks the name up again, so if the group has appeared by then, this fresh object
    // writes nothing.
    FarmHandles::trasVerificar(c, QStringLiteral("CrearGrupoTemporal"), kModulo, [conexion = c.shared_from_this()] {
        CListaGrupo g(*conexion);
        g.Descripcion = kTemporal;
        g.Guardar();
    });
}

bool CListaGrupo::EliminarGrupo(qint32 idGrupo)
{
    return Atrapar(QStringLiteral("EliminarGrupo"), kModulo, [&] {
        // The group and its animals' rows go in one transaction, so neither is left without the
        // other.
        db::Transaction t(m_c);
        EscritorTabla::Borrar(*m_c, QStringLiteral("ListaGrupo"), QStringLiteral("IDGrupo = ?"), {idGrupo});
        CGrupoAnimal::BorrarDelGrupo(*m_c, idGrupo);
        t.commit();
    });
}

// Hands the group's number to CGrupoAnimal for emptying; this method itself deletes no row of
// ListaGrupo.
void CListaGrupo::EliminarGrupoTemporal()
{
    const qint32 id = ObtenerIDGrupoTemporal(*m_c);
    if (id == 0)
        return;
    Atrapar(QStringLiteral("EliminarGrupoTemporal"), kModulo, [&] { CGrupoAnimal::VaciarGrupoTemporal(*m_c, id); });
}

qint32 CListaGrupo::ObtenerIdGrupoPorDescripcion(const QString& nombre)
{
    const QVariant v = m_lectura.Escalar(QStringLiteral("SELECT IDGrupo FROM ListaGrupo WHERE Descripcion = ? LIMIT 1"),
                                         {nombre}, QStringLiteral("ObtenerIdGrupoPorDescripcion"), kModulo);
    return v.isNull() ? 0 : v.toInt();
}

QString CListaGrupo::ValidarDatos()
{
    // Only an empty text is refused; a single blank passes. Guardar does not call this, so a
    // caller that wants the check runs it first.
    return Descripcion.isEmpty() ? QStringLiteral("Debe ingresar la descripción del grupo.") + kCrLf : QString();
}

bool CListaGrupo::Guardar()
{
    qint32 nuevo = IDGrupo;
    // The handler hears how far the save got: 1 looking the name up, 4 the
    // insert, 10 the update.
    Trampa trampa(1);
    const bool ok = AtraparErrores(QStringLiteral("Guardar"), kModulo, [&] {
        auto& c = m_c;
        trampa.paso = 1;
        db::Transaction t(c);
        const QVariant existente =
            c->scalar(QStringLiteral("SELECT IDGrupo FROM ListaGrupo WHERE Descripcion = ? LIMIT 1"), {Descripcion});
        const EscritorTabla::Valores valores{{QStringLiteral("Descripcion"), Descripcion}};
        // The name decides, not the number: group 5 given a name the list lacks is inserted as a
        // new row, the object takes the new number and row 5 stays.
        if (existente.isNull()) {
            trampa.paso = 4;
            nuevo = static_cast<qint32>(EscritorTabla::Insertar(*c, QStringLiteral("ListaGrupo"), valores));
        } else if (nuevo != 0) {
            // A known name updates the object's own group (nothing for a
            // fresh object): it never takes the other row's number.
            trampa.paso = 10;
            EscritorTabla::Actualizar(*c, QStringLiteral("ListaGrupo"), valores, QStringLiteral("IDGrupo = ?"), {nuevo});
        }
        t.commit();
    }, trampa);
    // Success does not promise a number: a fresh object whose name is already known saves nothing,
    // returns true and keeps IDGrupo 0.
    if (ok)
        IDGrupo = nuevo;
    else
        Error = QStringLiteral("No se pudo guardar el grupo.") + kCrLf;
    return ok;
}

// Under UnicoRecortado "  Vacas " becomes "Vacas" and is refused when the list has it; under the
// other rule the text is kept as typed and may repeat a name. 0 means an empty or taken name,
// while database errors are thrown.
qint32 CListaGrupo::Crear(db::Connection& c, const QString& tecleado, Nombre regla)
{
    const bool unico = regla == Nombre::UnicoRecortado;
    const QString nombre = unico ? tecleado.trimmed() : tecleado;
    if (nombre.isEmpty())
        return 0;
    db::Transaction t(c.shared_from_this());
    // The name column's collation ignores case and accents.
    if (unico && !c.scalar(QStringLiteral("SELECT 1 FROM ListaGrupo WHERE Descripcion = ? LIMIT 1"), {nombre}).isNull())
        return 0;
    // Insertar may throw after its insert; the commit is then never reached.
    const qint32 id = Insertar(c, nombre);
    t.commit();
    return id;
}

qint32 CListaGrupo::Insertar(db::Connection& c, const QString& nombre)
{
    const qint64 id = EscritorTabla::Insertar(c, QStringLiteral("ListaGrupo"), {{QStringLiteral("Descripcion"), nombre}});
    // The range is checked before narrowing: 2147483648 would not fit in a qint32 and would come
    // out as another number. The row is already inserted by then, so undoing it rests with the
    // transaction around the call.
    if (id <= 0 || id > std::numeric_limits<qint32>::max())
        throw db::Error(6, QStringLiteral("Desbordamiento: el grupo %1 no tiene un número válido.").arg(id));
    return qint32(id);
}
