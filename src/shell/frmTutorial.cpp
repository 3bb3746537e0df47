/*
 * Places the browser by hand, without a layout, so the resize handler is what keeps it as large as
 * the window.
 */
#include "frmTutorial.h"

#include "core/ui/WebBrowser.h"

#include <QResizeEvent>

frmTutorial::frmTutorial(QWidget* parent) : QWidget(parent)
{
    setObjectName(kNombre);
    setWindowTitle(QStringLiteral("Tutorial"));
    m_web = new WebBrowser(this);
    m_web->setObjectName(QStringLiteral("webTutorial"));
    m_web->move(0, 0);
    resize(800, 600);
}

void frmTutorial::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    m_web->setGeometry(0, 0, width(), height());
}
