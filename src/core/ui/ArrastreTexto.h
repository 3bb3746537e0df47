#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>

class QAbstractItemView;
class QWidget;
class QDragMoveEvent;
class QDropEvent;

// Drag and drop that carries a text (the workspace drags animals by their
// key onto paddocks). The source gives the text of the item where the drag
// starts; the target says, for the text and the point under the mouse,
// which effect a drop would have (Qt::IgnoreAction refuses) and takes the
// drop.
class OrigenArrastreTexto : public QObject {
    Q_OBJECT
public:
    using Proveedor = std::function<QString(const QPoint& posicion)>;
    // Drags start on `vista`'s viewport; "" from the provider starts none.
    OrigenArrastreTexto(QAbstractItemView* vista, Proveedor proveedor,
                        Qt::DropActions efectos = Qt::MoveAction | Qt::CopyAction);

signals:
    void arrastreTerminado(Qt::DropAction efecto);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    QPointer<QAbstractItemView> m_vista;
    Proveedor m_proveedor;
    Qt::DropActions m_efectos;
    QPoint m_inicio;
    bool m_pulsado = false;
};

class DestinoArrastreTexto : public QObject {
    Q_OBJECT
public:
    using AlPasar = std::function<Qt::DropAction(const QString& texto, const QPoint& posicion)>;
    using AlSoltar = std::function<void(const QString& texto, const QPoint& posicion, Qt::DropAction efecto)>;
    // Drops land on `destino` (an item view's viewport is used for views).
    DestinoArrastreTexto(QWidget* destino, AlPasar alPasar, AlSoltar alSoltar);

    // What a drop of `texto` at `posicion` does; used by the events and by
    // tests.
    Qt::DropAction evaluar(const QString& texto, const QPoint& posicion) const;
    bool soltar(const QString& texto, const QPoint& posicion);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    QPointer<QWidget> m_destino;
    AlPasar m_alPasar;
    AlSoltar m_alSoltar;
};
