/*
 * Builds the accounting page, one period box with a save button, and fills the box from
 * ParametrosOtros.
 */
#include "settings/frmParametrosComun.h"

QWidget* frmParametros::construirContabilidad()
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->addWidget(rotulo(QStringLiteral("Parámetros de contabilidad")));
    // Made without a save callback, unlike the boxes of the pages that save field by field: the
    // button's click passes the text on.
    m_txtPeriodo = caja(w, QStringLiteral("txtPeriodoCostoPromedio"));
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Período para costo promedio insumos"), m_txtPeriodo);
    v->addLayout(f);
    auto* b = new QPushButton(QStringLiteral("Guardad contabilidad"), w);
    b->setObjectName(QStringLiteral("cmdGuardarContabilidad"));
    connect(b, &QPushButton::clicked, this, [this] { ParametrosOtros::GuardarContabilidad(m_txtPeriodo->text()); });
    v->addWidget(b, 0, Qt::AlignLeft);
    v->addStretch();
    return w;
}

void frmParametros::AlistarKardex()
{
    // Overwrites whatever the box holds, so the page must already be built.
    m_txtPeriodo->setText(ParametrosOtros::AlistarKardex());
}
