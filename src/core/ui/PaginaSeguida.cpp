/*
 * Keeps one followed document for the whole program and passes each newly activated one to a
 * single receiver. A watcher attached to a page window asks the window's function for its document
 * on activation and hands it to asignar, which stores it and then calls the receiver. Document and
 * receiver are plain statics without a lock, so calls belong on the GUI thread.
 */
#include "core/ui/PaginaSeguida.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace PaginaSeguida {

namespace {

Receptor& receptor()
{
    static Receptor r;
    return r;
}

HTMLDocumentPtr& seguido()
{
    static HTMLDocumentPtr d;
    return d;
}

// Watches the window and, once it is put in one, its MDI frame.
class Vigia : public QObject {
public:
    // The window becomes the parent and deletes the watcher with itself. enmarcar() runs here too,
    // for a window already in its frame.
    Vigia(QWidget* ventana, std::function<HTMLDocumentPtr()> documento)
        : QObject(ventana), m_ventana(ventana), m_documento(std::move(documento))
    {
        ventana->installEventFilter(this);
        enmarcar();
    }

    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() == QEvent::ParentChange && obj == m_ventana)
            enmarcar();
        // Inside an MDI frame isWindow() is false, so only the frame's signal counts there.
        if (ev->type() == QEvent::WindowActivate && obj == m_ventana && m_ventana->isWindow())
            asignar(m_documento());
        return false;
    }

private:
    void enmarcar()
    {
        auto* marco = qobject_cast<QMdiSubWindow*>(m_ventana->parentWidget());
        if (marco && marco != m_marco) {
            m_marco = marco;
            // The frame tells its activation through its state.
            connect(marco, &QMdiSubWindow::windowStateChanged, this,
                    [this](Qt::WindowStates antes, Qt::WindowStates ahora) {
                        // Only going from inactive to active counts; maximizing an active frame
                        // also changes its state.
                        if (!(antes & Qt::WindowActive) && (ahora & Qt::WindowActive) && m_ventana)
                            asignar(m_documento());
                    });
        }
    }

    QPointer<QWidget> m_ventana;
    QPointer<QMdiSubWindow> m_marco;
    std::function<HTMLDocumentPtr()> m_documento;
};

}  // namespace

void setReceptor(Receptor r) { receptor() = std::move(r); }

void asignar(const HTMLDocumentPtr& documento)
{
    // Stored first, so a receiver that calls actual() gets the new document.
    seguido() = documento;
    if (receptor())
        receptor()(documento);
}

HTMLDocumentPtr actual() { return seguido(); }

void alActivar(QWidget* ventana, std::function<HTMLDocumentPtr()> documento)
{
    if (ventana)
        new Vigia(ventana, std::move(documento));
}

}  // namespace PaginaSeguida
