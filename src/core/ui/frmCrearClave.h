#pragma once

#include "core/ui/DialogoClave.h"

// Creates the accounting password (iTipoPassword 1) or the economy one (any
// other value).
class frmCrearClave : public DialogoClave {
    Q_OBJECT
public:
    explicit frmCrearClave(int iTipoPassword, QWidget* parent = nullptr);
    bool bAceptar() const override { return m_logica.bAceptar(); }
    int iTipoPassword() const { return m_logica.iTipoPassword(); }

protected:
    ClavesSeccion::Foco aceptar(const QString& password, const QString& confirmacion) override;
    void cancelar() override { m_logica.Cancelar(); }

private:
    CCrearClave m_logica;
};
