#include "core/ui/frmBarra.h"

#include "core/ui/Espera.h"

#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

// A small fixed frame without caption buttons, centred on its owner.
frmBarra::frmBarra(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmBarra"));
    setWindowTitle(QStringLiteral("Procesando"));
    lbMensaje = new QLabel(this);
    lbMensaje->setObjectName(QStringLiteral("lbMensaje"));
    lbMensaje->setWordWrap(true);
    // The window's own caption; a run that says something else sets it.
    lbMensaje->setText(QStringLiteral("Avance del Proceso.."));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(lbMensaje);
    capa->addWidget(ProgressBar1);
    ajustar();
}

// The farmer cannot size it; a longer message makes it taller, not cut.
void frmBarra::ajustar()
{
    constexpr int kAncho = 420, kAlto = 90;
    setFixedSize(kAncho, std::max(kAlto, layout()->totalHeightForWidth(kAncho)));
}

void frmBarra::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (QWidget* dueno = parentWidget()) {
        const QRect r = dueno->window()->frameGeometry();
        move(r.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
}

void frmBarra::setMensaje(const QString& texto)
{
    lbMensaje->setText(texto);
    ajustar();
    DoEvents();
}

void frmBarra::setMaximo(int maximo)
{
    ProgressBar1->setRange(0, qMax(0, maximo));
}

void frmBarra::setValor(int valor)
{
    ProgressBar1->setValue(qBound(ProgressBar1->minimum(), valor, ProgressBar1->maximum()));
    DoEvents();
}

int frmBarra::valor() const { return ProgressBar1->value(); }
int frmBarra::maximo() const { return ProgressBar1->maximum(); }
