#include "CListaGenerica.h"

#include "core/EscritorTabla.h"
#include "core/AtraparErrores.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/AdoConnection.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"

#include <array>

namespace {

const QString kModulo = QStringLiteral("CListaGenerica");

constexpr std::array<CListaGenerica::Definicion, 7> kListas = {{
    {1, "ListaElementos", "IDElemento", "Descripcion", "GuidListaElementoKardex", 66, "CElementoKardex"},
    {2, "ListaPreventiva", "IDPreventiva", "DescripcionTratamiento", "GuidListaTratamientoPreventivo", 85, "CListaPreventiva"},
    {3, "ListaEmpleados", "IDEmpleado", "Nombre", "GuidListaEmpleado", 67, nullptr},
    {4, "ListaCuentasKardex", "IDListaCuentasKardex", "Descripcion", "GuidListaCuentasKardex", 62, nullptr},
    {5, "ListaMotivosCompraKardex", "IDListaMotivosCompraKardex", "Descripcion", "GuidListaMotivosCompraKardex", 73, nullptr},
    {6, "ListaMotivosSalidaKardex", "IDListaMotivosSalidaKardex", "Descripcion", "GuidListaMotivosSalidaKardex", 74, nullptr},
    {8, "ListaDestino", "IDDestino", "Descripcion", "GuidListaDestino", 64, "CListaDestino"},
}};

QString q(const char* nombre) { return db::quoteIdentifier(QString::fromLatin1(nombre)); }

}  // namespace

const CListaGenerica::Definicion* CListaGenerica::definicion(int codigo)
{
    for (const Definicion& d : kListas)
        if (d.codigo == codigo)
            return &d;
    return nullptr;
}

const CListaGenerica::Definicion* CListaGenerica::definicionDeTabla(const QString& tabla)
{
    for (const Definicion& d : kListas)
        if (tabla.compare(QLatin1String(d.tabla), Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

const CListaGenerica::Definicion& CListaGenerica::lista() const
{
    const Definicion* d = definicion(m_lista);
    if (!d)
        throw db::Error(ControlErrores::Err::SinDatos, QStringLiteral("Lista desconocida: %1").arg(m_lista));
    return *d;
}

const CListaGenerica::Definicion& CListaGenerica::listaEscribible() const
{
    const Definicion& d = lista();
    if (d.dueno)
        throw db::Error(db::err::kNotUpdatable, QStringLiteral("La lista %1 se escribe con %2.")
                                                    .arg(QLatin1String(d.tabla), QLatin1String(d.dueno)));
    return d;
}

void CListaGenerica::setTipoConexion(int tipo)
{
    m_base = tipo == 0 ? IDataBase::DatabaseRef(FarmHandles::connection()) : IDataBase::DatabaseRef(FarmHandles::database());
}

void CListaGenerica::setBaseDeDatos(const IDataBase::DatabaseRef& baseDatos)
{
    m_base = baseDatos;
}

std::shared_ptr<db::Connection> CListaGenerica::conexion() const
{
    if (m_conexion)
        return m_conexion;
    if (auto d = std::get_if<std::shared_ptr<dao::Database>>(&m_base); d && *d)
        return (*d)->connection();
    if (auto a = std::get_if<std::shared_ptr<adodb::Connection>>(&m_base); a && *a)
        return (*a)->connection();
    return basFunciones::ConexionFinca();
}

bool CListaGenerica::cargar(const QString& donde, const QVariantList& p, const char* procedimiento)
{
    bool encontrado = false;
    AtraparErrores(QString::fromLatin1(procedimiento), kModulo, [&] {
        const Definicion& d = lista();
        db::Statement st = conexion()->prepare(QStringLiteral("SELECT %1, %2, Modificado, Creado, %3 FROM %4 WHERE %5 ORDER BY %1 LIMIT 1")
                                                   .arg(q(d.id), q(d.texto), q(d.guid), q(d.tabla), donde));
        st.bindAll(p);
        if (!st.next())
            return;
        encontrado = true;
        m_id = long(st.value(0).toLongLong());
        m_descripcion = st.value(1).toString();
        m_modificado = db::toDateTime(st.value(2));
        m_creado = db::toDateTime(st.value(3));
        m_guid = st.value(4).toString();
    });
    return encontrado;
}

void CListaGenerica::Init(const QString& texto, int tipoConexion)
{
    if (!m_conexion && std::holds_alternative<std::monostate>(m_base))
        setTipoConexion(tipoConexion);
    m_descripcion = texto;
    const Definicion* d = definicion(m_lista);
    const QString col = d ? q(d->texto) : QStringLiteral("NULL");
    cargar(QStringLiteral("trim(%1) = trim(?) COLLATE NOCASE_ES").arg(col), {texto}, "Init");
}

void CListaGenerica::InitById(long id)
{
    const Definicion* d = definicion(m_lista);
    const QString col = d ? q(d->id) : QStringLiteral("NULL");
    cargar(QStringLiteral("%1 = ?").arg(col), {qlonglong(id)}, "InitById");
}

bool CListaGenerica::VerificarListaGenericaExiste(const QString& texto)
{
    m_id = 0;
    m_descripcion = texto.trimmed();
    const Definicion* d = definicion(m_lista);
    const QString col = d ? q(d->texto) : QStringLiteral("NULL");
    if (cargar(QStringLiteral("trim(%1) = trim(?) COLLATE NOCASE_ES").arg(col), {texto}, "VerificarListaGenericaExiste"))
        return true;
    m_id = 0;
    m_descripcion = texto.trimmed();
    return Guardar();
}

bool CListaGenerica::Guardar()
{
    return AtraparErrores(QStringLiteral("Guardar"), kModulo, [&] {
        const Definicion& d = listaEscribible();
        auto c = conexion();
        const QDateTime ahora = Reloj::Ahora();
        db::Transaction t(c);
        long id = m_id;
        if (id > 0 && c->scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(q(d.tabla), q(d.id)), {qlonglong(id)}).isNull())
            id = 0;
        if (id <= 0) {
            // The same text is the same entry: never a second row for it.
            const QVariant existente = c->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE trim(%3) = trim(?) COLLATE NOCASE_ES ORDER BY %1 LIMIT 1")
                                                     .arg(q(d.id), q(d.tabla), q(d.texto)),
                                                 {m_descripcion});
            if (!existente.isNull()) {
                id = long(existente.toLongLong());
            } else {
                const QString guid = basFunciones::GenerarGuid(false, true);
                id = long(EscritorTabla::Insertar(*c, QString::fromLatin1(d.tabla),
                                                  {{QString::fromLatin1(d.texto), m_descripcion},
                                                   {QString::fromLatin1(d.guid), guid},
                                                   {QStringLiteral("Creado"), ahora},
                                                   {QStringLiteral("Modificado"), ahora}}));
                m_guid = guid;
                m_creado = ahora;
                t.commit();
                m_id = id;
                m_modificado = ahora;
                return;
            }
        }
        EscritorTabla::Actualizar(*c, QString::fromLatin1(d.tabla),
                                  {{QString::fromLatin1(d.texto), m_descripcion}, {QStringLiteral("Modificado"), ahora}},
                                  q(d.id) + QStringLiteral(" = ?"), {qlonglong(id)});
        t.commit();
        m_id = id;
        m_modificado = ahora;
    });
}

bool CListaGenerica::Eliminar(const QString& texto, int tipoConexion)
{
    if (!m_conexion && std::holds_alternative<std::monostate>(m_base))
        setTipoConexion(tipoConexion);
    return AtraparErrores(QStringLiteral("Eliminar"), kModulo, [&] {
        const Definicion& d = listaEscribible();
        basFunciones::EliminarConRegistro(conexion(), d.catalogo, QStringLiteral("%1 = ? COLLATE BINARY").arg(q(d.texto)),
                                          {texto});
    });
}
