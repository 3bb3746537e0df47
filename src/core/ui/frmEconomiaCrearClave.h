/*
 * Declares the creation dialog, whose accept, cancel and bAceptar overrides all forward to one
 * logic object held by value for the dialog's lifetime.
 */
#pragma once

#include "core/ui/DialogoClave.h"

// Creates the economy password ("Password Economía").
class frmEconomiaCrearClave : public DialogoClave {
    Q_OBJECT
public:
    explicit frmEconomiaCrearClave(QWidget* parent = nullptr);
    bool bAceptar() const override { return m_logica.bAceptar(); }

protected:
    ClavesSeccion::Foco aceptar(const QString& password, const QString& confirmacion) override;
    void cancelar() override { m_logica.Cancelar(); }

private:
    CEconomiaCrearClave m_logica;
};
