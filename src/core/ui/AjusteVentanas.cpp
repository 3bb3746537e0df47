#include "core/ui/AjusteVentanas.h"

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QVariant>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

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
    const QRect marco = w->frameGeometry();
    // A place from a screen that is gone lies on none: the window's own.
    QScreen* pantalla = QGuiApplication::screenAt(marco.center());
    if (!pantalla)
        pantalla = w->screen();
    if (!pantalla)
        return;
    const QRect libre = pantalla->availableGeometry();
    const QSize borde = bordeDe(w);
    w->setProperty(kBordeAjustado, borde);
    const QRect r = DentroDe(marco, libre);
    if (r.size() != marco.size())
        w->resize(r.size() - borde);
    if (r.topLeft() != marco.topLeft())
        w->move(r.topLeft());
}

// A dialog is at least as wide as its title needs beside the frame's icon
// and buttons: a narrower one gets its title cut by the window manager
// ("Copia …mática"). The title bar's font is the manager's; a bold one of
// the dialog's size stands for it.
constexpr int kBarraTitulo = 110;

void anchoDelTitulo(QWidget* w)
{
    if (w->windowType() != Qt::Dialog || w->windowTitle().isEmpty())
        return;
    QFont letra = w->font();
    letra.setBold(true);
    const int pide = QFontMetrics(letra).horizontalAdvance(w->windowTitle()) + kBarraTitulo;
    if (w->width() >= pide)
        return;
    if (w->maximumWidth() >= pide)
        w->resize(pide, w->height());
    else if (w->minimumWidth() == w->maximumWidth())
        w->setFixedWidth(pide);  // a fixed border, given its title after it was sized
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
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
                ajustarHija(sub);
            } else if (w->isWindow() && esVentanaQueSeAjusta(w)) {
                anchoDelTitulo(w);
                ajustarSuelta(w);
            }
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

// Fits a window once more when it is first exposed: by then the window
// manager has framed it, and the frame may not fit where the area did.
class EsperaMarco : public QObject {
public:
    static constexpr const char* kNombre = "veskEsperaMarco";

    explicit EsperaMarco(QWidget* w, std::function<void()> colocar = {})
        : QObject(w), m_ventana(w), m_colocar(std::move(colocar))
    {
        setObjectName(QLatin1String(kNombre));
        w->installEventFilter(this);
        vigilarSistema();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == m_ventana && e->type() == QEvent::Show)
            vigilarSistema();
        else if (o == m_sistema && e->type() == QEvent::Expose && m_sistema->isExposed()) {
            m_ventana->removeEventFilter(this);
            m_sistema->removeEventFilter(this);
            // After the exposure is handled, so that the frame is read.
            QMetaObject::invokeMethod(
                m_ventana,
                [w = m_ventana, colocar = m_colocar] {
                    if (colocar)
                        colocar();
                    ajustarSuelta(w);
                },
                Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }

private:
    void vigilarSistema()
    {
        QWindow* sistema = m_ventana->windowHandle();
        if (!sistema || sistema == m_sistema)
            return;
        if (m_sistema)
            m_sistema->removeEventFilter(this);
        m_sistema = sistema;
        m_sistema->installEventFilter(this);
    }

    QWidget* m_ventana;
    std::function<void()> m_colocar;
    QPointer<QWindow> m_sistema;
};

}  // namespace

void AjustarConMarco(QWidget* ventana)
{
    Ajustar(ventana);
    if (!ventana || !ventana->isWindow() || !esVentanaQueSeAjusta(ventana))
        return;
    if (ventana->windowHandle() && ventana->windowHandle()->isExposed())
        return;  // already framed: fitted with its frame
    if (!ventana->findChild<QObject*>(QLatin1String(EsperaMarco::kNombre), Qt::FindDirectChildrenOnly))
        new EsperaMarco(ventana);
}

void ColocarConMarco(QWidget* ventana, std::function<void()> colocar)
{
    if (!ventana)
        return;
    if (!ventana->isWindow() || !esVentanaQueSeAjusta(ventana)
        || (ventana->windowHandle() && ventana->windowHandle()->isExposed())) {
        colocar();
        Ajustar(ventana);
        return;
    }
    new EsperaMarco(ventana, std::move(colocar));
}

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
