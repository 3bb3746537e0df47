#include "core/ui/AjusteVentanas.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace AjusteVentanas {

QRect DentroDe(const QRect& marco, const QRect& libre)
{
    QRect r(marco.topLeft(), marco.size().boundedTo(libre.size()));
    if (r.right() > libre.right())
        r.moveRight(libre.right());
    if (r.bottom() > libre.bottom())
        r.moveBottom(libre.bottom());
    if (r.left() < libre.left())
        r.moveLeft(libre.left());
    if (r.top() < libre.top())
        r.moveTop(libre.top());
    return r;
}

namespace {

QMdiArea* areaDe(QMdiSubWindow* sub)
{
    for (QWidget* w = sub->parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QMdiArea*>(w))
            return area;
    return nullptr;
}

void ajustarHija(QMdiSubWindow* sub)
{
    QMdiArea* area = areaDe(sub);
    if (!area || sub->isMaximized() || sub->isMinimized())
        return;
    const QRect libre = area->viewport()->rect();
    if (libre.isEmpty())
        return;
    const QRect r = DentroDe(sub->geometry(), libre);
    if (r != sub->geometry())
        sub->setGeometry(r);
}

void ajustarSuelta(QWidget* w)
{
    if (w->isMaximized() || w->isMinimized() || w->isFullScreen())
        return;
    QScreen* pantalla = w->screen();
    if (!pantalla)
        return;
    const QRect libre = pantalla->availableGeometry();
    const QRect marco = w->frameGeometry();
    const QSize borde = marco.size() - w->size();
    const QRect r = DentroDe(marco, libre);
    if (r.size() != marco.size())
        w->resize(r.size() - borde);
    if (r.topLeft() != marco.topLeft())
        w->move(r.topLeft());
}

// A popup, a tooltip or a splash places itself.
bool esVentanaQueSeAjusta(QWidget* w)
{
    const Qt::WindowType tipo = w->windowType();
    return tipo == Qt::Window || tipo == Qt::Dialog || tipo == Qt::Sheet;
}

class Filtro : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Show || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            ajustarHija(sub);
        else if (w->isWindow() && esVentanaQueSeAjusta(w))
            ajustarSuelta(w);
        return false;
    }
};

}  // namespace

void Ajustar(QWidget* ventana)
{
    if (!ventana)
        return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(ventana->parentWidget()))
        ajustarHija(sub);
    else if (auto* sub2 = qobject_cast<QMdiSubWindow*>(ventana))
        ajustarHija(sub2);
    else if (ventana->isWindow())
        ajustarSuelta(ventana);
}

void Desplazable(QWidget* ventana, QWidget* interior)
{
    auto* area = new QScrollArea(ventana);
    area->setObjectName(QStringLiteral("desplazable"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(interior);
    auto* capa = new QVBoxLayout(ventana);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(area);
    ventana->resize(interior->sizeHint());
}

void Instalar()
{
    static Filtro* filtro = nullptr;
    if (filtro || !qApp)
        return;
    filtro = new Filtro(qApp);
    qApp->installEventFilter(filtro);
}

}  // namespace AjusteVentanas
