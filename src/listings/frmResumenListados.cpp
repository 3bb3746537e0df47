#include "listings/frmResumenListados.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace basListados {

frmResumenListados::frmResumenListados(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmResumenListados"_s);
    setWindowTitle(u"Resumen de listados"_s);
    setModal(true);
    auto* marco = new QGroupBox(u"Campos para calcular resumen"_s, this);
    auto* g = new QGridLayout(marco);
    g->addWidget(new QLabel(u"Campo"_s, marco), 0, 0);
    int col = 1;
    for (const QString& t : {u"Min"_s, u"Max"_s, u"Med"_s, u"Suma"_s}) {
        auto* c = new QCheckBox(t, marco);
        c->setObjectName(u"chk"_s + t);
        g->addWidget(c, 0, col++);
    }
    auto* aceptar = new QPushButton(u"Aceptar"_s, this);
    aceptar->setObjectName(u"cmdAceptar"_s);
    aceptar->setDefault(true);
    auto* cancelar = new QPushButton(u"Cancelar"_s, this);
    cancelar->setObjectName(u"cmdCancelar"_s);
    connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(marco);
    l->addLayout(botones);
}

}  // namespace basListados
