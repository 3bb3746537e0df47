#include "core/ui/WindowManager.h"

#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/CatalogoAjustes.h"
#include "core/ui/AjusteVentanas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

WindowManager& WindowManager::instancia()
{
    static WindowManager* m = new WindowManager();  // lives as long as the program
    return *m;
}

void WindowManager::setMdiArea(QMdiArea* area) { m_mdi = area; }

void WindowManager::registrar(const QString& nombre, Fabrica fabrica, bool hijaMdi)
{
    m_registros.insert(nombre, Registro{std::move(fabrica), hijaMdi});
}

QMdiSubWindow* WindowManager::marco(QWidget* ventana)
{
    return ventana ? qobject_cast<QMdiSubWindow*>(ventana->parentWidget()) : nullptr;
}

void WindowManager::adoptar(QWidget* w, bool hijaMdi)
{
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (hijaMdi && m_mdi && !marco(w)) {
        QMdiSubWindow* sub = m_mdi->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->resize(sub->sizeHint().expandedTo(w->size() + QSize(8, 30)));
        // A window designed without a control box keeps its frame's title
        // bare: no close, minimise or maximise buttons.
        if (w->windowFlags().testFlag(Qt::CustomizeWindowHint))
            sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        // A window that closes itself ("Cerrar", "Cancelar") closes only the
        // widget; its frame would stay behind, empty, in the area and in the
        // window list. The frame goes once the widget is gone.
        connect(w, &QObject::destroyed, sub, &QWidget::close, Qt::QueuedConnection);
        sub->installEventFilter(this);
    }
    m_orden.append(w);
    connect(w, &QObject::destroyed, this, [this, w] {
        m_orden.removeIf([w](const QPointer<QWidget>& p) { return p.isNull() || p.data() == w; });
        m_posicionCargada.remove(w);
    });
    emit ventanaCargada(w);
}

namespace {
// A button that stands as a command: a push button, or a tool button that
// is neither a bar's flat button nor one that only opens a list.
QAbstractButton* botonDeOrden(QWidget* w)
{
    if (auto* b = qobject_cast<QPushButton*>(w))
        return b;
    if (auto* b = qobject_cast<QToolButton*>(w); b && !b->autoRaise() && !b->menu()
                                                  && b->popupMode() != QToolButton::InstantPopup)
        return b;
    return nullptr;
}
}  // namespace

// A push button presses itself on Enter only inside a dialog; in a child
// window the key reaches the frame unused. Whatever took it on the way (a
// box's own Enter, a grid's next cell, a window's default button) keeps it.
bool WindowManager::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QObject::eventFilter(objeto, evento);
    auto* e = static_cast<QKeyEvent*>(evento);
    if ((e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) || (e->modifiers() & ~Qt::KeypadModifier))
        return false;
    auto* sub = qobject_cast<QMdiSubWindow*>(objeto);
    QWidget* foco = QApplication::focusWidget();
    if (!sub || !foco || !sub->isAncestorOf(foco))
        return false;
    QAbstractButton* boton = botonDeOrden(foco);
    if (!boton || !boton->isEnabled() || !boton->isVisible())
        return false;
    e->accept();
    boton->click();
    return true;
}

QWidget* WindowManager::ventana(const QString& nombre)
{
    QPointer<QWidget> existente = m_unicas.value(nombre);
    if (existente && m_orden.contains(existente))
        return existente;
    return crear(nombre, std::nullopt);
}

QWidget* WindowManager::ventanaNueva(const QString& nombre)
{
    return crear(nombre, std::nullopt);
}

QWidget* WindowManager::crear(const QString& nombre, std::optional<bool> hijaMdi)
{
    const auto it = m_registros.constFind(nombre);
    if (it == m_registros.constEnd())
        return nullptr;
    QWidget* w = it->fabrica();
    if (!w)
        return nullptr;
    if (w->objectName().isEmpty())
        w->setObjectName(nombre);
    m_unicas.insert(nombre, w);
    adoptar(w, hijaMdi.value_or(it->hijaMdi));
    return w;
}

void WindowManager::mostrarVentana(QWidget* w)
{
    QWidget* exterior = marco(w) ? static_cast<QWidget*>(marco(w)) : w;
    if (!m_posicionCargada.value(w)) {
        m_posicionCargada.insert(w, true);
        // It opens showing its content, as far as the area allows; its rows
        // and columns are known only once it is filled, after it is made.
        if (QMdiSubWindow* sub = marco(w); sub && m_mdi && !m_mdi->viewport()->size().isEmpty())
            sub->resize(sub->size().expandedTo(sub->sizeHint()).boundedTo(m_mdi->viewport()->size()));
        exterior->show();
        w->show();
        // A place stored on a larger screen is brought back into the area.
        basDatos::LoadFormPosition(w);
    } else {
        if (exterior->isMinimized())
            exterior->showNormal();
        exterior->show();
        w->show();
    }
    if (QMdiSubWindow* sub = marco(w)) {
        if (m_mdi)
            m_mdi->setActiveSubWindow(sub);
    } else {
        w->raise();
        w->activateWindow();
    }
    // A window that names where its keys go (its focus proxy: an entry
    // window's grid) takes them as it shows, already active or not: the
    // command's click, or a password box closing, left them on the ribbon.
    if (w->focusProxy())
        w->setFocus(Qt::OtherFocusReason);
}

QWidget* WindowManager::mostrar(const QString& nombre)
{
    QWidget* w = ventana(nombre);
    if (w)
        mostrarVentana(w);
    return w;
}

QWidget* WindowManager::mostrarModal(const QString& nombre)
{
    if (estaCargada(nombre))
        return nullptr;
    QWidget* w = crear(nombre, false);
    if (!w)
        return nullptr;
    w->setWindowFlag(Qt::Window, true);
    w->setWindowModality(Qt::ApplicationModal);
    mostrarVentana(w);
    return w;
}

QWidget* WindowManager::mostrarNueva(QWidget* w, bool hijaMdi)
{
    if (!w)
        return nullptr;
    if (!m_orden.contains(w))
        adoptar(w, hijaMdi);
    mostrarVentana(w);
    return w;
}

bool WindowManager::estaCargada(const QString& nombre) const
{
    const QPointer<QWidget> w = m_unicas.value(nombre);
    return w && m_orden.contains(w);
}

QList<QWidget*> WindowManager::cargadas() const
{
    QList<QWidget*> out;
    for (const auto& p : m_orden)
        if (p)
            out.append(p);
    return out;
}

bool WindowManager::descargar(QWidget* w)
{
    if (!w || !m_orden.contains(w))
        return true;
    // The place as the farmer left it, taken before the closing (which may
    // ask, and un-maximise the others as it goes) and kept only once the
    // window is gone: a refused close stores nothing.
    const std::optional<QString> lugar = basDatos::PosicionDe(w);
    const QString nombreLugar = w->objectName();
    QMdiSubWindow* sub = marco(w);
    const bool cerrada = sub ? sub->close() : w->close();
    if (!cerrada)
        return false;
    if (lugar)
        ajustes::Guardar(ajustes::registro::PosicionVentana, nombreLugar, *lugar);
    const QString nombre = w->objectName();
    m_orden.removeAll(w);
    for (auto it = m_unicas.begin(); it != m_unicas.end();)
        it = it.value() == w ? m_unicas.erase(it) : std::next(it);
    emit ventanaDescargada(nombre);
    return true;
}

bool WindowManager::descargar(const QString& nombre)
{
    return !estaCargada(nombre) || descargar(m_unicas.value(nombre).data());
}

bool WindowManager::descargarTodas(const QStringList& excepto)
{
    // A scan stops at the first window that goes; a window that refused is
    // asked again on the next scan, and a scan that unloads nothing ends it.
    for (;;) {
        bool alguna = false;
        for (QWidget* w : cargadas()) {
            if (excepto.contains(w->objectName()))
                continue;
            if (descargar(w)) {
                alguna = true;
                break;
            }
        }
        if (!alguna)
            break;
    }
    for (QWidget* w : cargadas())
        if (!excepto.contains(w->objectName()))
            return false;
    return true;
}

void WindowManager::mosaico()
{
    if (m_mdi)
        m_mdi->tileSubWindows();
}

void WindowManager::cascada()
{
    if (m_mdi)
        m_mdi->cascadeSubWindows();
}

// ---- Positions ---------------------------------------------------------------

namespace basDatos {

namespace {
QWidget* exterior(QWidget* w)
{
    QMdiSubWindow* sub = WindowManager::marco(w);
    return sub ? static_cast<QWidget*>(sub) : w;
}
}  // namespace

// A top-level window keeps the place of its own area, without the window
// manager's frame: the frame is known only once the manager has decorated
// the window, after it is shown, while a place is applied before that; a
// place read with the frame and given back without it moved the window by
// its title bar at every start. The frame comes back around the same area.
bool LoadFormPosition(QWidget* ventana)
{
    if (!ventana || ventana->objectName().isEmpty())
        return false;
    const QString texto = ajustes::Texto(ajustes::registro::PosicionVentana, ventana->objectName()).trimmed();
    if (texto.isEmpty())
        return false;
    QWidget* w = exterior(ventana);
    if (texto.compare(QLatin1String("Maximized"), Qt::CaseInsensitive) == 0) {
        w->showMaximized();
        return true;
    }
    // A damaged place is the handler's; the window stays as made.
    int v[4] = {};
    const bool leido = AtraparErrores(QStringLiteral("LoadFormPosition"), QStringLiteral("basDatos"), [&] {
        const QStringList partes = texto.split(',');
        if (partes.size() != 4)
            throw db::Error(ControlErrores::Err::SubindiceFueraDeRango,
                            QStringLiteral("La posición guardada de %1 no tiene cuatro números: \"%2\".")
                                .arg(ventana->objectName(), texto));
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            v[i] = partes[i].trimmed().toInt(&ok);
            if (!ok)
                throw db::Error(ControlErrores::Err::TiposNoCoinciden,
                                QStringLiteral("No coinciden los tipos de datos: la posición guardada de %1 es \"%2\".")
                                    .arg(ventana->objectName(), texto));
        }
        if (v[2] <= 0 || v[3] <= 0)
            throw db::Error(ControlErrores::Err::ValorPropiedadNoValido,
                            QStringLiteral("El valor de la propiedad no es válido: la posición guardada de %1 es \"%2\".")
                                .arg(ventana->objectName(), texto));
    });
    if (!leido)
        return false;
    const int top = v[0], left = v[1], height = v[2], width = v[3];
    if (w->isMaximized() || w->isMinimized())
        w->showNormal();
    w->setGeometry(left, top, width, height);
    // A place left off the screen or on a larger one is brought back, and
    // again once the frame is known.
    AjusteVentanas::AjustarConMarco(w);
    return true;
}

std::optional<QString> PosicionDe(QWidget* ventana)
{
    if (!ventana || ventana->objectName().isEmpty())
        return std::nullopt;
    QWidget* w = exterior(ventana);
    if (w->isMinimized())
        return std::nullopt;
    const QRect r = w->geometry();
    return w->isMaximized() ? QStringLiteral("Maximized")
                            : QStringLiteral("%1,%2,%3,%4").arg(r.y()).arg(r.x()).arg(r.height()).arg(r.width());
}

void SaveFormPosition(QWidget* ventana)
{
    const std::optional<QString> texto = PosicionDe(ventana);
    if (texto && !ajustes::GuardarSinAviso(ajustes::registro::PosicionVentana, ventana->objectName(), *texto))
        throw db::Error(ControlErrores::Err::ErrorAccesoRuta,
                        QStringLiteral("No se pudo escribir en %1").arg(AppPaths::settingsFile()));
}

}  // namespace basDatos
