#include "settings/frmParametrosComun.h"

QWidget* frmParametros::construirOtros()
{
    auto* w = new QWidget;
    auto* g = new QGroupBox(QStringLiteral("Correos parametrizados para la Ilvo"), w);
    auto* f = new QFormLayout(g);
    m_txtCorreoPrincipal = caja(g, QStringLiteral("txtCorreoPrincipalIlvo"));
    m_txtCorreoSecundario = caja(g, QStringLiteral("txtCorreoSecundarioIlvo"));
    f->addRow(QStringLiteral("Correo principal"), m_txtCorreoPrincipal);
    f->addRow(QStringLiteral("Correo secundario"), m_txtCorreoSecundario);
    auto* v = new QVBoxLayout(w);
    v->addWidget(g);
    v->addStretch();
    return w;
}

void frmParametros::CargarOtros()
{
    // An empty address leaves the box as it stands: what was typed before a
    // visit to another tab is still there for "Aceptar".
    // No trap of its own: a failed read is the tab dispatcher's.
    const std::array<QString, 2> correos = ParametrosOtros::CargarOtros();
    if (!correos[0].isEmpty())
        m_txtCorreoPrincipal->setText(correos[0]);
    if (!correos[1].isEmpty())
        m_txtCorreoSecundario->setText(correos[1]);
}

bool frmParametros::GrabarOtros()
{
    return ParametrosOtros::GrabarOtros(m_txtCorreoPrincipal->text(), m_txtCorreoSecundario->text());
}
