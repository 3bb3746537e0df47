#include "core/ui/AjusteVentanas.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QVariant>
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

// The frame a window was last fitted with. A window manager decorates a
// window only after it is shown: once the frame is known (or changes), the
// window is fitted again with it.
const char* const kBordeAjustado = "veskBordeAjustado";

QSize bordeDe(const QWidget* w) { return w->frameGeometry().size() - w->size(); }

void ajustarSuelta(QWidget* w)
{
    if (w->isMaximized() || w->isMinimized() || w->isFullScreen())
        return;
    QScreen* pantalla = w->screen();
    if (!pantalla)
        return;
    const QRect libre = pantalla->availableGeometry();
    const QRect marco = w->frameGeometry();
    const QSize borde = bordeDe(w);
    w->setProperty(kBordeAjustado, borde);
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
        if (!o->isWidgetType())
            return false;
        switch (e->type()) {
        case QEvent::Show: {
            auto* w = static_cast<QWidget*>(o);
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
                ajustarHija(sub);
            else if (w->isWindow() && esVentanaQueSeAjusta(w))
                ajustarSuelta(w);
            break;
        }
        // The window manager's frame arrives with a move, a resize or a
        // change of state; a window the user moves keeps its place.
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange: {
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow() && w->isVisible() && esVentanaQueSeAjusta(w)) {
                const QVariant antes = w->property(kBordeAjustado);
                if (antes.isValid() && antes.toSize() != bordeDe(w))
                    ajustarSuelta(w);
            }
            break;
        }
        default:
            break;
        }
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
