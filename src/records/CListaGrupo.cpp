#include "records/CListaGrupo.h"

#include "core/EscritorTabla.h"
#include "core/basFactories.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "records/RegistroComun.h"

#include <limits>

using namespace registro;

namespace {
const QString kModulo = QStringLiteral("CLISTAGRUPO");
const QString kTemporal = QStringLiteral("Temporal");
constexpr int kTablaListaGrupo = 68;
constexpr int kTablaGrupos = 48;
}  // namespace

CListaGrupo::CListaGrupo() : m_db(basFactories::CrearDataBase(1)) {}

void CListaGrupo::TipoConexion(int tipo, IDataBase::DatabaseRef& base)
{
    m_db = basFactories::CrearDataBase(tipo, base);
}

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

std::shared_ptr<IDataBase> CListaGrupo::ObtenerGrupos()
{
    m_db->OpenRecordset(QStringLiteral("SELECT * FROM ListaGrupo ORDER BY Descripcion"));
    return m_db;
}

qint32 CListaGrupo::ObtenerIDGrupoTemporal()
{
    CListaGrupo g;
    return g.ObtenerIdGrupoPorDescripcion(kTemporal);
}

void CListaGrupo::CrearGrupoTemporal()
{
    CListaGrupo g;
    g.Descripcion = kTemporal;
    g.Guardar();
}

bool CListaGrupo::EliminarGrupo(qint32 idGrupo)
{
    return Atrapar(QStringLiteral("EliminarGrupo"), kModulo, [&] {
        auto c = Conexion(m_db.get());
        db::Transaction t(c);
        basFunciones::EliminarConRegistro(c, kTablaListaGrupo, QStringLiteral("IDGrupo = ?"), {idGrupo});
        basFunciones::EliminarConRegistro(c, kTablaGrupos, QStringLiteral("IDGrupo = ?"), {idGrupo});
        t.commit();
    });
}

void CListaGrupo::EliminarGrupoTemporal()
{
    const qint32 id = ObtenerIDGrupoTemporal();
    if (id == 0)
        return;
    // The temporary memberships never leave the farm: no tombstones.
    Atrapar(QStringLiteral("EliminarGrupoTemporal"), kModulo,
            [&] { Conexion(m_db.get())->execute(QStringLiteral("DELETE FROM Grupos WHERE IDGrupo = ?"), {id}); });
}

qint32 CListaGrupo::ObtenerIdGrupoPorDescripcion(const QString& nombre)
{
    const QVariant v = Escalar(m_db.get(), QStringLiteral("SELECT IDGrupo FROM ListaGrupo WHERE Descripcion = ? LIMIT 1"),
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
        auto c = Conexion(m_db.get());
        db::Transaction t(c);
        const QVariant existente =
            c->scalar(QStringLiteral("SELECT IDGrupo FROM ListaGrupo WHERE Descripcion = ? LIMIT 1"), {Descripcion});
        const EscritorTabla::Valores valores{{QStringLiteral("Descripcion"), Descripcion}};
        if (existente.isNull())
            nuevo = static_cast<qint32>(EscritorTabla::Insertar(*c, QStringLiteral("ListaGrupo"), valores));
        else
            EscritorTabla::Actualizar(*c, QStringLiteral("ListaGrupo"), valores, QStringLiteral("IDGrupo = ?"), {nuevo});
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
