/*
 * Builds the page that handles the centralization data of the Ecosistema: synchronizing from a
 * chosen date, deleting the data and editing the Multifinca address. The page does none of this
 * work itself; each click goes straight to ParametrosTitulos or basURLMultifinca.
 */
#include "settings/frmParametrosComun.h"

#include "core/basURLMultifinca.h"

QWidget* frmParametros::construirEcosistema()
{
    auto* w = new QWidget;
    m_dtpFechaSincronizacion = new CajaFecha(w);
    m_dtpFechaSincronizacion->setObjectName(QStringLiteral("dtpFechaSincronizacion"));
    m_dtpFechaSincronizacion->setCalendarPopup(true);
    auto* desde = new QPushButton(QStringLiteral("Sincronizar desde"), w);
    desde->setObjectName(QStringLiteral("cmdSincronizarDesde"));
    // The date is read at the click, so the one then shown in the box is used.
    connect(desde, &QPushButton::clicked, this, [this] { ParametrosTitulos::SincronizarDesde(m_dtpFechaSincronizacion->date()); });
    auto* borrar = new QPushButton(QStringLiteral("Borrar"), w);
    borrar->setObjectName(QStringLiteral("cmdBorrarDatosCentralizacion"));
    connect(borrar, &QPushButton::clicked, this, [] { ParametrosTitulos::BorrarDatosCentralizacion(); });
    // The portal's address is the installation's, kept in the template,
    // beside the farm's other links with the web services.
    auto* url = new QPushButton(QStringLiteral("URL Multifinca…"), w);
    url->setObjectName(QStringLiteral("cmdURLMultifinca"));
    // Inside a QDialog, Enter can press an auto-default button; turning that off keeps Enter from
    // opening the address editor.
    url->setAutoDefault(false);
    connect(url, &QPushButton::clicked, this, [] { basURLMultifinca::EditarURLMultifinca(); });
    auto* g = new QGridLayout(w);
    g->addWidget(rotulo(QStringLiteral("Sincronizar datos de centralización del Ecosistema desde")), 0, 0);
    g->addWidget(m_dtpFechaSincronizacion, 0, 1);
    g->addWidget(desde, 0, 2);
    g->addWidget(rotulo(QStringLiteral("Borrrar datos de centralización del Ecosistema")), 1, 0);
    // Column 1 stays empty here and in the next row so that the three buttons line up in column 2.
    g->addWidget(borrar, 1, 2);
    g->addWidget(url, 2, 2);
    g->setRowStretch(3, 1);
    return w;
}
