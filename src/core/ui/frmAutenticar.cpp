/*
 * Takes its caption from a temporary CAutenticar, since the base is built before m_logica, which
 * then handles the typed password.
 */
#include "core/ui/frmAutenticar.h"

frmAutenticar::frmAutenticar(int iTipoAutenticacion, QWidget* parent)
    : DialogoClave(false, CAutenticar(iTipoAutenticacion).Caption(), parent), m_logica(iTipoAutenticacion)
{
    setObjectName(QStringLiteral("frmAutenticar"));
}

ClavesSeccion::Foco frmAutenticar::aceptar(const QString& password, const QString& confirmacion)
{
    Q_UNUSED(confirmacion);
    return m_logica.Aceptar(password);
}
