#pragma once

#include "core/ui/DialogoClave.h"

// Asks for the accounting password (iTipoAutenticacion 1) or the economy one
// (any other value). Its own caption is "Form1"; the caller sets the one it
// needs.
class frmAutenticar : public DialogoClave {
    Q_OBJECT
public:
    explicit frmAutenticar(int iTipoAutenticacion, QWidget* parent = nullptr);
    bool bAceptar() const override { return m_logica.bAceptar(); }
    int iTipoAutenticacion() const { return m_logica.iTipoAutenticacion(); }

protected:
    ClavesSeccion::Foco aceptar(const QString& password, const QString& confirmacion) override;
    void cancelar() override { m_logica.Cancelar(); }

private:
    CAutenticar m_logica;
};
