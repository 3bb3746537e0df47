#include "CUsuario.h"

#include "core/EscritorTabla.h"
#include "core/AtraparErrores.h"
#include "core/PasswordHash.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"

namespace {
const QString kModulo = QStringLiteral("CUsuario");
}

std::shared_ptr<db::Connection> CUsuario::conexion() const
{
    return m_conexion ? m_conexion : basFunciones::ConexionFinca();
}

void CUsuario::ObtenerPorUsuario(const QString& usuario)
{
    AtraparErrores(QStringLiteral("Init"), kModulo, [&] {
        db::Statement st = conexion()->prepare(QStringLiteral(
            "SELECT IDUsuario, Usuario, Password, Nombre, Creado, Modificado, GuidUsuario FROM Usuario "
            "WHERE Usuario = ? ORDER BY IDUsuario LIMIT 1"));
        st.bind(1, usuario);
        if (!st.next())
            return;
        m_id = long(st.value(0).toLongLong());
        m_usuario = st.value(1).toString();
        m_password = st.value(2).toString();
        m_passwordNuevo = false;
        m_nombre = st.value(3).toString();
        m_creado = db::toDateTime(st.value(4));
        m_modificado = db::toDateTime(st.value(5));
        m_guid = st.value(6).toString();
    });
}

void CUsuario::setPassword(const QString& escrito)
{
    m_password = escrito;
    m_passwordNuevo = true;
}

bool CUsuario::VerificarPassword(const QString& escrito) const
{
    if (m_password.isEmpty())
        return false;
    if (m_passwordNuevo)
        return escrito == m_password;
    return PasswordHash::Verificar(escrito, m_password);
}

bool CUsuario::Guardar()
{
    // The stored form: a typed password, or one stored in the clear, is hashed.
    QString almacenado = m_password;
    if (!m_password.isEmpty() && (m_passwordNuevo || !PasswordHash::esHash(m_password))) {
        almacenado = PasswordHash::Crear(m_password);
        if (almacenado.isEmpty()) {
            ControlErrores::ManejoErrores(db::err::kEngine,
                                          QStringLiteral("No se pudo proteger la contraseña: el sistema no dio datos aleatorios."),
                                          QStringLiteral("Guardar"), kModulo);
            return false;
        }
    }
    long id = m_id;
    QString guid = m_guid;
    QDateTime creado = m_creado;
    const QDateTime ahora = Reloj::Ahora();
    const bool ok = AtraparErrores(QStringLiteral("Guardar"), kModulo, [&] {
        auto c = conexion();
        db::Transaction t(c);
        id = m_id;
        if (id <= 0 || c->scalar(QStringLiteral("SELECT 1 FROM Usuario WHERE IDUsuario = ?"), {qlonglong(id)}).isNull()) {
            guid = basFunciones::GenerarGuid(false, true);
            creado = ahora;
            id = long(EscritorTabla::Insertar(*c, QStringLiteral("Usuario"),
                                              {{QStringLiteral("Usuario"), m_usuario},
                                               {QStringLiteral("Password"), almacenado},
                                               {QStringLiteral("Nombre"), m_nombre},
                                               {QStringLiteral("GuidUsuario"), guid},
                                               {QStringLiteral("Creado"), creado},
                                               {QStringLiteral("Modificado"), ahora}}));
        } else {
            EscritorTabla::Actualizar(*c, QStringLiteral("Usuario"),
                                      {{QStringLiteral("Usuario"), m_usuario},
                                       {QStringLiteral("Password"), almacenado},
                                       {QStringLiteral("Nombre"), m_nombre},
                                       {QStringLiteral("Modificado"), ahora}},
                                      QStringLiteral("IDUsuario = ?"), {qlonglong(id)});
        }
        t.commit();
    });
    if (ok) {
        m_id = id;
        m_guid = guid;
        m_creado = creado;
        m_modificado = ahora;
        m_password = almacenado;
        m_passwordNuevo = false;
    }
    return ok;
}

CUsuario::Filas::Filas() : PropietarioFilas(QStringLiteral("Usuario")) {}

void CUsuario::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    const QString usuario = ValorFinal(c, fila, valores, QStringLiteral("Usuario")).toString();
    if (usuario.trimmed().isEmpty())
        Rechazar(QStringLiteral("Debe ingresar el usuario."));
    // The column's collation folds letter case.
    if (!c.scalar(QStringLiteral("SELECT 1 FROM Usuario WHERE Usuario = ? AND _rowid_ <> ? LIMIT 1"), {usuario, fila.value_or(-1)})
             .isNull())
        Rechazar(QStringLiteral("Ya existe un usuario con el nombre ") + usuario + QStringLiteral("."));
}
