#include "frmPrincipal.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>

frmPrincipal::frmPrincipal(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    m_mdi = new QMdiArea(this);
    setCentralWidget(m_mdi);

    m_mensajes = new QLabel(this);
    m_mensajes->setObjectName(QStringLiteral("Mensajes"));
    statusBar()->setObjectName(QStringLiteral("sbrPrincipal"));
    statusBar()->addWidget(m_mensajes, 1);

    setWindowTitle(captionFor(QString()));
    showStatusMessage(QStringLiteral("Construcción del programa: %1")
                          .arg(QCoreApplication::applicationVersion().section('.', -1)));
    resize(1200, 800);
}

QString frmPrincipal::captionFor(const QString& farmName)
{
    return farmName + QStringLiteral(" - Veskarol ") + QStringLiteral(" .: Versión ")
        + QCoreApplication::applicationVersion() + QStringLiteral(" :.");
}

void frmPrincipal::showStatusMessage(const QString& text) { m_mensajes->setText(text); }
