/*
 * Reads and writes single entries of look-up tables that differ only in their table and column
 * names, so the row of kListas picked by m_lista supplies the names for the SQL. Look-ups build a
 * condition and hand it to cargar, which fills the members from the first match; writes pass
 * through listaEscribible, which refuses a list that has a dueno. The list code must be set first,
 * since the initial 0 matches no list. The reads and writes run inside AtraparErrores, so an
 * unknown code or a failed statement reaches the caller as a false result.
 */
#include "CListaGenerica.h"

#include "core/EscritorTabla.h"
#include "core/AtraparErrores.h"
#include "core/Reloj.h"
#include "core/basFunciones.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"

#include <array>

namespace {

const QString kModulo = QStringLiteral("CListaGenerica");

// codigo is not the position in the array: code 8 sits at index 6 and code 7 has no row, so rows
// are found by searching. Pointers handed out into this constant stay valid for the whole run.
constexpr std::array<CListaGenerica::Definicion, 7> kListas = {{
    {1, "ListaElementos", "IDElemento", "Descripcion", "GuidListaElementoKardex", 66, "CElementoKardex"},
    {2, "ListaPreventiva", "IDPreventiva", "DescripcionTratamiento", "GuidListaTratamientoPreventivo", 85, "CListaPreventiva"},
    {3, "ListaEmpleados", "IDEmpleado", "Nombre", "GuidListaEmpleado", 67, nullptr},
    {4, "ListaCuentasKardex", "IDListaCuentasKardex", "Descripcion", "GuidListaCuentasKardex", 62, nullptr},
    {5, "ListaMotivosCompraKardex", "IDListaMotivosCompraKardex", "Descripcion", "GuidListaMotivosCompraKardex", 73, nullptr},
    {6, "ListaMotivosSalidaKardex", "IDListaMotivosSalidaKardex", "Descripcion", "GuidListaMotivosSalidaKardex", 74, nullptr},
    {8, "ListaDestino", "IDDestino", "Descripcion", "GuidListaDestino", 64, "CListaDestino"},
}};

// Table and column names cannot be bound as ? values, so they go into the SQL text quoted.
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

QString CListaGenerica::moduloTrampa() const
{
    return m_moduloTrampa.isEmpty() ? kModulo : m_moduloTrampa;
}

std::shared_ptr<db::Connection> CListaGenerica::Conexion() const
{
    if (m_conexion)
        return m_conexion;
    return m_tipo < 0 ? basFunciones::ConexionFinca() : basFunciones::ConexionFincaTipo(m_tipo);
}

// `donde` is SQL with ? marks and `p` holds their values in order. The outcome has three states
// because a failed read must not pass for an empty one: VerificarListaGenericaExiste adds a row
// only on SinEntrada.
CListaGenerica::Carga CListaGenerica::cargar(const QString& donde, const QVariantList& p, const char* procedimiento)
{
    bool encontrado = false;
    const bool leida = AtraparErrores(procedimientoTrampa(QString::fromLatin1(procedimiento)), moduloTrampa(), [&] {
        const Definicion& d = lista();
        // The five arguments are replaced in one pass, so a % inside `donde` is not taken for a
        // marker. When several rows match, the lowest number wins: of entries 4 and 9, entry 4 is
        // loaded.
        db::Statement st = Conexion()->prepare(QStringLiteral("SELECT %1, %2, Modificado, Creado, %3 FROM %4 WHERE %5 ORDER BY %1 LIMIT 1")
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
    if (!leida)
        return Carga::Fallida;
    return encontrado ? Carga::Encontrada : Carga::SinEntrada;
}

bool CListaGenerica::Init(const QString& texto, int tipoConexion)
{
    // The argument counts only while nothing was chosen before, and then it sticks: after Init(a,
    // 0), a later Init(b, 1) finds m_tipo at 0 and keeps it.
    if (!m_conexion && m_tipo < 0)
        setTipoConexion(tipoConexion);
    // Stays when no entry matches; a match replaces it with the text as the table spells it.
    m_descripcion = texto;
    const Definicion* d = definicion(m_lista);
    // An unknown code has no column to name. NULL only lets the condition be built; lista() then
    // throws inside cargar's trap, so the failure is reported there.
    const QString col = d ? q(d->texto) : QStringLiteral("NULL");
    return cargar(QStringLiteral("trim(%1) = trim(?) COLLATE NOCASE_ES").arg(col), {texto}, "Init") != Carga::Fallida;
}

bool CListaGenerica::InitById(long id)
{
    const Definicion* d = definicion(m_lista);
    const QString col = d ? q(d->id) : QStringLiteral("NULL");
    return cargar(QStringLiteral("%1 = ?").arg(col), {qlonglong(id)}, "InitById") != Carga::Fallida;
}

bool CListaGenerica::VerificarListaGenericaExiste(const QString& texto)
{
    m_id = 0;
    // Blanks only go, as in the look-up: a tab is part of the text.
    m_descripcion = basFunciones::Trim(texto);
    const Definicion* d = definicion(m_lista);
    const QString col = d ? q(d->texto) : QStringLiteral("NULL");
    switch (cargar(QStringLiteral("trim(%1) = trim(?) COLLATE NOCASE_ES").arg(col), {texto}, "VerificarListaGenericaExiste")) {
    case Carga::Encontrada:
        return true;
    case Carga::Fallida:
        // An unread list is no proof the text is missing: nothing is added.
        m_id = 0;
        return false;
    case Carga::SinEntrada:
        break;
    }
    // Guardar must find no number here, or it could update that entry. It looks for the text once
    // more inside its own transaction before it inserts.
    m_id = 0;
    m_descripcion = basFunciones::Trim(texto);
    return Guardar();
}

bool CListaGenerica::Guardar(Alta alta)
{
    return AtraparErrores(procedimientoTrampa(QStringLiteral("Guardar")), moduloTrampa(), [&] {
        const Definicion& d = listaEscribible();
        auto c = Conexion();
        const QDateTime ahora = Reloj::Ahora();
        db::Transaction t(c);
        long id = m_id;
        // A number whose row is gone is dropped: if entry 42 was deleted meanwhile, the scalar is
        // null, id becomes 0 and the entry is saved like one that never had a row.
        if (id > 0 && c->scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(q(d.tabla), q(d.id)), {qlonglong(id)}).isNull())
            id = 0;
        if (id <= 0) {
            // By text, the same text is the same entry: never a second row for it.
            const QVariant existente =
                alta == Alta::ComoEscrito
                    ? QVariant()
                    : c->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE trim(%3) = trim(?) COLLATE NOCASE_ES ORDER BY %1 LIMIT 1")
                                    .arg(q(d.id), q(d.tabla), q(d.texto)),
                                {m_descripcion});
            // ComoEscrito arrives with a null value and so inserts. A match goes on to the update
            // below, which also rewrites the spelling: saving "sal" when the table holds "Sal"
            // leaves "sal".
            if (!existente.isNull()) {
                id = long(existente.toLongLong());
            } else {
                // Made before the insert so that the row and m_guid carry the same value.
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
        // The number is taken over only after the commit, so a failed update leaves m_id as it
        // was.
        m_id = id;
        m_modificado = ahora;
    });
}

bool CListaGenerica::Eliminar(const QString& texto, int tipoConexion)
{
    if (!m_conexion && m_tipo < 0)
        setTipoConexion(tipoConexion);
    return AtraparErrores(procedimientoTrampa(QStringLiteral("Eliminar")), moduloTrampa(), [&] {
        const Definicion& d = listaEscribible();
        // BINARY makes this stricter than the look-ups: Init("sal") finds "Sal", but
        // Eliminar("sal") leaves that row in place.
        basFunciones::EliminarConRegistro(Conexion(), d.catalogo, QStringLiteral("%1 = ? COLLATE BINARY").arg(q(d.texto)),
                                          {texto});
    });
}
