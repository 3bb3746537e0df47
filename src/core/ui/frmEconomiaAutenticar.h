/*
 * Declares the password dialog as a thin shell: accepting, cancelling and the bAceptar query all
 * go to one logic object that lives as long as the dialog.
 */
#pragma once

#include "core/ui/DialogoClave.h"

// Asks for the economy password ("Autenticación Economía").
class frmEconomiaAutenticar : public DialogoClave {
    Q_OBJECT
public:
    explicit frmEconomiaAutenticar(QWidget* parent = nullptr);
    bool bAceptar() const override { return m_logica.bAceptar(); }

protected:
    ClavesSeccion::Foco aceptar(const QString& password, const QString& confirmacion) override;
    void cancelar() override { m_logica.Cancelar(); }

private:
    CEconomiaAutenticar m_logica;
};
