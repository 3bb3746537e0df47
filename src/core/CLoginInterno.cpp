/*
 * Decides whether a user may go on and remembers the outcome in m_aceptar. The name and password
 * must be set before LoguearUsuario, which tries the rows stored under that name and saves the
 * name as the last user once accepted.
 */
#include "CLoginInterno.h"

#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/CUsuario.h"
#include "core/PasswordHash.h"
#include "core/CatalogoAjustes.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"

QString CLoginInterno::UsuarioUltimo() const
{
    return ajustes::Texto(ajustes::sesion::UsuarioUltimo);
}

bool CLoginInterno::LoguearUsuario()
{
    // Read now: the setting may have changed since the shared object was made.
    const auto c = CParametrosVarios::conexionFincaAbierta();
    if (!c || !CParametrosVarios::UsuarioKardex(*c)) {
        m_aceptar = true;
        return true;
    }
    m_aceptar = false;
    AtraparErrores(QStringLiteral("LoguearUsuario"), QStringLiteral("CLoginInterno"), [&] {
        m_aceptar = false;
        db::Statement st = basFunciones::ConexionFinca()->prepare(
            QStringLiteral("SELECT IDUsuario, Password FROM Usuario WHERE Usuario = ? ORDER BY IDUsuario"));
        st.bind(1, m_usuario);
        while (st.next()) {
            const QString almacenado = st.value(1).toString();
            // A row without a stored password never matches. The search goes on, since several
            // rows may share the name.
            if (almacenado.isEmpty() || !PasswordHash::Verificar(m_password, almacenado))
                continue;
            // Set before the password is stored anew, so a failure in that step does not undo the
            // login.
            m_aceptar = true;
            if (PasswordHash::NecesitaActualizar(almacenado)) {
                CUsuario u;
                u.ObtenerPorUsuario(m_usuario);
                // The user is loaded by name, which may bring another row of that name; comparing
                // numbers keeps the password from being written to it.
                if (u.IDUsuario() == st.value(0).toLongLong()) {
                    u.setPassword(m_password);
                    u.Guardar();
                }
            }
            break;
        }
    });
    if (m_aceptar)
        ajustes::Guardar(ajustes::sesion::UsuarioUltimo, m_usuario);
    return m_aceptar;
}
