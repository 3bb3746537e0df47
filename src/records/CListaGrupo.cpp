#include "records/CListaGrupo.h"

#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "records/CGrupoAnimal.h"
#include "records/RegistroComun.h"

#include <limits>

using namespace registro;

namespace {
const QString kModulo = QStringLiteral("CLISTAGRUPO");
const QString kTemporal = QStringLiteral("Temporal");
}  // namespace

CListaGrupo::CListaGrupo(db::Connection& c) : m_c(c.shared_from_this()), m_db(BaseSobre(m_c)) {}

void CListaGrupo::CargarPropiedades()
{
    if (m_db->Eof()) {
        IDGrupo = 0;
        Descripcion.clear();
        GuidListaGrupo.clear();
        Modificado = QStringLiteral("0");
        Creado = QStringLiteral("0");
        m_db->CloseRecordset();
        return;
    }
    Cargar(m_db->Fields(QStringLiteral("IDGrupo")), IDGrupo);
    Cargar(m_db->Fields(QStringLiteral("Descripcion")), Descripcion);
    Cargar(m_db->Fields(QStringLiteral("Modificado")), Modificado);
    Cargar(m_db->Fields(QStringLiteral("Creado")), Creado);
    Cargar(m_db->Fields(QStringLiteral("GuidListaGrupo")), GuidListaGrupo);
    m_db->CloseRecordset();
}

void CListaGrupo::Init(qint32 idGrupo)
{
    IDGrupo = idGrupo;
    m_db->OpenRecordset(QStringLiteral("SELECT * FROM ListaGrupo WHERE IDGrupo = ?"), {idGrupo});
    CargarPropiedades();
}

void CListaGrupo::ObtenerGrupoPorNombre(const QString& nombre)
{
    Descripcion = nombre;
    m_db->OpenRecordset(QStringLiteral("SELECT * FROM ListaGrupo WHERE Descripcion = ? LIMIT 1"), {nombre});
    CargarPropiedades();
}

qint32 CListaGrupo::ObtenerIDGrupoTemporal(db::Connection& c)
{
    return CListaGrupo(c).ObtenerIdGrupoPorDescripcion(kTemporal);
}

void CListaGrupo::CrearGrupoTemporal(db::Connection& c)
{
    CListaGrupo g(c);
    g.Descripcion = kTemporal;
    g.Guardar();
}

bool CListaGrupo::EliminarGrupo(qint32 idGrupo)
{
    return Atrapar(QStringLiteral("EliminarGrupo"), kModulo, [&] {
        db::Transaction t(m_c);
        EscritorTabla::Borrar(*m_c, QStringLiteral("ListaGrupo"), QStringLiteral("IDGrupo = ?"), {idGrupo});
        CGrupoAnimal::BorrarDelGrupo(*m_c, idGrupo);
        t.commit();
    });
}

void CListaGrupo::EliminarGrupoTemporal()
{
    const qint32 id = ObtenerIDGrupoTemporal(*m_c);
    if (id == 0)
        return;
    Atrapar(QStringLiteral("EliminarGrupoTemporal"), kModulo, [&] { CGrupoAnimal::VaciarGrupoTemporal(*m_c, id); });
}

qint32 CListaGrupo::ObtenerIdGrupoPorDescripcion(const QString& nombre)
{
    const QVariant v = Escalar(*m_c, QStringLiteral("SELECT IDGrupo FROM ListaGrupo WHERE Descripcion = ? LIMIT 1"),
                               {nombre}, QStringLiteral("ObtenerIdGrupoPorDescripcion"), kModulo);
    return v.isNull() ? 0 : v.toInt();
}

QString CListaGrupo::ValidarDatos()
{
    return Descripcion.isEmpty() ? QStringLiteral("Debe ingresar la descripción del grupo.") + kCrLf : QString();
}

bool CListaGrupo::Guardar()
{
    qint32 nuevo = IDGrupo;
    const bool ok = Atrapar(QStringLiteral("Guardar"), kModulo, [&] {
        auto& c = m_c;
        db::Transaction t(c);
        const QVariant existente =
            c->scalar(QStringLiteral("SELECT IDGrupo FROM ListaGrupo WHERE Descripcion = ? LIMIT 1"), {Descripcion});
        const EscritorTabla::Valores valores{{QStringLiteral("Descripcion"), Descripcion}};
        if (existente.isNull()) {
            nuevo = static_cast<qint32>(EscritorTabla::Insertar(*c, QStringLiteral("ListaGrupo"), valores));
        } else {
            // A known name is that group, whatever number the object held.
            nuevo = existente.toInt();
            EscritorTabla::Actualizar(*c, QStringLiteral("ListaGrupo"), valores, QStringLiteral("IDGrupo = ?"), {nuevo});
        }
        t.commit();
    });
    if (ok)
        IDGrupo = nuevo;
    else
        Error = QStringLiteral("No se pudo guardar el grupo.") + kCrLf;
    return ok;
}

qint32 CListaGrupo::Crear(db::Connection& c, const QString& nombre)
{
    db::Transaction t(c.shared_from_this());
    // The name column's collation ignores case and accents.
    if (!c.scalar(QStringLiteral("SELECT 1 FROM ListaGrupo WHERE Descripcion = ? LIMIT 1"), {nombre}).isNull())
        return 0;
    const qint64 id = EscritorTabla::Insertar(c, QStringLiteral("ListaGrupo"), {{QStringLiteral("Descripcion"), nombre}});
    if (id <= 0 || id > std::numeric_limits<qint32>::max())
        throw db::Error(6, QStringLiteral("Desbordamiento: el grupo %1 no tiene un número válido.").arg(id));
    t.commit();
    return qint32(id);
}
