/*
 * Hands both the password and its confirmation to the creation logic object and returns its Foco
 * answer unchanged.
 */
#include "core/ui/frmEconomiaCrearClave.h"

frmEconomiaCrearClave::frmEconomiaCrearClave(QWidget* parent)
    : DialogoClave(true, CEconomiaCrearClave().Caption(), parent)
{
    setObjectName(QStringLiteral("frmEconomiaCrearClave"));
}

ClavesSeccion::Foco frmEconomiaCrearClave::aceptar(const QString& password, const QString& confirmacion)
{
    return m_logica.Aceptar(password, confirmacion);
}
