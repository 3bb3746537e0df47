#include "settings/frmParametrosComun.h"

QWidget* frmParametros::construirEcosistema()
{
    auto* w = new QWidget;
    m_dtpFechaSincronizacion = new CajaFecha(w);
    m_dtpFechaSincronizacion->setObjectName(QStringLiteral("dtpFechaSincronizacion"));
    m_dtpFechaSincronizacion->setCalendarPopup(true);
    auto* desde = new QPushButton(QStringLiteral("Sincronizar desde"), w);
    desde->setObjectName(QStringLiteral("cmdSincronizarDesde"));
    connect(desde, &QPushButton::clicked, this, [this] { ParametrosTitulos::SincronizarDesde(m_dtpFechaSincronizacion->date()); });
    auto* borrar = new QPushButton(QStringLiteral("Borrar"), w);
    borrar->setObjectName(QStringLiteral("cmdBorrarDatosCentralizacion"));
    connect(borrar, &QPushButton::clicked, this, [] { ParametrosTitulos::BorrarDatosCentralizacion(); });
    auto* g = new QGridLayout(w);
    g->addWidget(rotulo(QStringLiteral("Sincronizar datos de centralización del Ecosistema desde")), 0, 0);
    g->addWidget(m_dtpFechaSincronizacion, 0, 1);
    g->addWidget(desde, 0, 2);
    g->addWidget(rotulo(QStringLiteral("Borrrar datos de centralización del Ecosistema")), 1, 0);
    g->addWidget(borrar, 1, 2);
    g->setRowStretch(2, 1);
    return w;
}
