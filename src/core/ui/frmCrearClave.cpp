/*
 * Passes both typed entries to m_logica; the base is built first, so a temporary CCrearClave
 * supplies the caption.
 */
#include "core/ui/frmCrearClave.h"

frmCrearClave::frmCrearClave(int iTipoPassword, QWidget* parent)
    : DialogoClave(true, CCrearClave(iTipoPassword).Caption(), parent), m_logica(iTipoPassword)
{
    setObjectName(QStringLiteral("frmCrearClave"));
}

ClavesSeccion::Foco frmCrearClave::aceptar(const QString& password, const QString& confirmacion)
{
    return m_logica.Aceptar(password, confirmacion);
}
