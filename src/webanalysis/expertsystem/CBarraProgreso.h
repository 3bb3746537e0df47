#pragma once

#include "core/ui/frmBarra.h"
#include "webanalysis/expertsystem/CInteligenciaArtificialChat.h"

#include <QPointer>


// The chat run's progress window: frmBarra, "Avance del Proceso..", 0 to
// 100, centred on the main window, made afresh at each opening.
class CBarraProgreso : public IBarraProgreso {
public:
    explicit CBarraProgreso(QWidget* principal) : m_principal(principal) {}
    ~CBarraProgreso() override;

    void AbrirBarraProgreso() override;
    void AsignarValorBarraProgreso(int valor) override;
    void CerrarBarraProgreso() override;

    // The window while it is open (null otherwise).
    frmBarra* Formulario() const { return m_barra; }

private:
    QPointer<QWidget> m_principal;
    QPointer<frmBarra> m_barra;
};
