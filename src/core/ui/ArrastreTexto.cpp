/*
 * Plain-text drag and drop, added to existing widgets through event filters. The source filter
 * turns a left press and enough movement into a drag carrying the text its callback supplies. The
 * target filter asks one callback which action a text would get at a position, and hands an
 * accepted drop to another. Each filter is a child of the widget given to it, so it is destroyed
 * with it.
 */
#include "core/ui/ArrastreTexto.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

OrigenArrastreTexto::OrigenArrastreTexto(QAbstractItemView* vista, Proveedor proveedor, Qt::DropActions efectos)
    : QObject(vista), m_vista(vista), m_proveedor(std::move(proveedor)), m_efectos(efectos)
{
    // An item view receives its mouse events on the viewport, so a filter on the view itself would
    // miss them.
    vista->viewport()->installEventFilter(this);
}

bool OrigenArrastreTexto::eventFilter(QObject* obj, QEvent* ev)
{
    if (!m_vista || obj != m_vista->viewport())
        return false;
    if (ev->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(ev);
        m_pulsado = me->button() == Qt::LeftButton;
        m_inicio = me->position().toPoint();
    } else if (ev->type() == QEvent::MouseButtonRelease) {
        m_pulsado = false;
    } else if (ev->type() == QEvent::MouseMove && m_pulsado) {
        auto* me = static_cast<QMouseEvent*>(ev);
        // With a start distance of 10, a move from (20,20) to (24,25) counts 9 and is still left
        // to the view.
        if ((me->position().toPoint() - m_inicio).manhattanLength() < QApplication::startDragDistance())
            return false;
        // Cleared before exec, which may swallow the release; an empty text also ends the attempt
        // until the next press.
        m_pulsado = false;
        // Asked with the press point, since the pointer may already be over another item.
        const QString texto = m_proveedor ? m_proveedor(m_inicio) : QString();
        if (texto.isEmpty())
            return false;
        auto* drag = new QDrag(m_vista);
        auto* datos = new QMimeData;
        datos->setText(texto);
        drag->setMimeData(datos);
        // exec returns once the drag ends, with IgnoreAction if nothing took it.
        emit arrastreTerminado(drag->exec(m_efectos));
        return true;
    }
    return false;
}

DestinoArrastreTexto::DestinoArrastreTexto(QWidget* destino, AlPasar alPasar, AlSoltar alSoltar)
    : QObject(destino), m_alPasar(std::move(alPasar)), m_alSoltar(std::move(alSoltar))
{
    auto* vista = qobject_cast<QAbstractItemView*>(destino);
    m_destino = vista ? vista->viewport() : destino;
    destino->setAcceptDrops(true);
    m_destino->setAcceptDrops(true);
    m_destino->installEventFilter(this);
}

Qt::DropAction DestinoArrastreTexto::evaluar(const QString& texto, const QPoint& posicion) const
{
    if (texto.isEmpty())
        return Qt::IgnoreAction;
    // Without a callback, any non-empty text is accepted as a move.
    return m_alPasar ? m_alPasar(texto, posicion) : Qt::MoveAction;
}

bool DestinoArrastreTexto::soltar(const QString& texto, const QPoint& posicion)
{
    const Qt::DropAction efecto = evaluar(texto, posicion);
    if (efecto == Qt::IgnoreAction)
        return false;
    if (m_alSoltar)
        m_alSoltar(texto, posicion, efecto);
    return true;
}

bool DestinoArrastreTexto::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj != m_destino)
        return false;
    switch (ev->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* de = static_cast<QDragMoveEvent*>(ev);
        const QString texto = de->mimeData()->hasText() ? de->mimeData()->text() : QString();
        const Qt::DropAction efecto = evaluar(texto, de->position().toPoint());
        if (efecto == Qt::IgnoreAction) {
            de->ignore();
        } else {
            de->setDropAction(efecto);
            de->accept();
        }
        // Consumed even when refused, so that the widget's own drag handling does not answer
        // instead.
        return true;
    }
    case QEvent::Drop: {
        auto* de = static_cast<QDropEvent*>(ev);
        const QString texto = de->mimeData()->hasText() ? de->mimeData()->text() : QString();
        // Decided afresh at the drop point, not remembered from the last move.
        const Qt::DropAction efecto = evaluar(texto, de->position().toPoint());
        if (efecto == Qt::IgnoreAction) {
            de->ignore();
        } else {
            if (m_alSoltar)
                m_alSoltar(texto, de->position().toPoint(), efecto);
            // This action is what the source's exec reports.
            de->setDropAction(efecto);
            de->accept();
        }
        return true;
    }
    default:
        return false;
    }
}
