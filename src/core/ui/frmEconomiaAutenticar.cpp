/*
 * Binds the shared key dialog to the authentication logic object, passing on only the password and
 * returning its Foco answer.
 */
#include "core/ui/frmEconomiaAutenticar.h"

frmEconomiaAutenticar::frmEconomiaAutenticar(QWidget* parent)
    : DialogoClave(false, CEconomiaAutenticar().Caption(), parent)
{
    setObjectName(QStringLiteral("frmEconomiaAutenticar"));
}

ClavesSeccion::Foco frmEconomiaAutenticar::aceptar(const QString& password, const QString& confirmacion)
{
    Q_UNUSED(confirmacion);
    return m_logica.Aceptar(password);
}
