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
    const auto correos = ParametrosOtros::CargarOtros();
    m_txtCorreoPrincipal->setText(correos[0]);
    m_txtCorreoSecundario->setText(correos[1]);
}

bool frmParametros::GrabarOtros()
{
    return ParametrosOtros::GrabarOtros(m_txtCorreoPrincipal->text(), m_txtCorreoSecundario->text());
}
