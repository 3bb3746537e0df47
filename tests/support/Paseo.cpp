#include "support/Paseo.h"

#include "core/AppPaths.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/ui/QtDialogService.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmInforme.h"
#include "core/ui/frmLoginInterno.h"
#include "entry/ComportamientosGrid.h"
#include "entry/EventosEntrada.h"
#include "entry/IGrid.h"
#include "entry/IEventosEntrada.h"
#include "entry/ReglasEntradaFila.h"
#include "inventory/SalidaKardexEntrada.h"
#include "shell/AperturaFinca.h"
#include "shell/CommandDispatcher.h"
#include "shell/Ribbon.h"
#include "shell/frmPrincipal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QWindow>
#include <QDialog>
#include <QDir>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QMutex>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QStyleOptionToolButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWebEnginePage>
#include <QToolButton>

#include <gtest/gtest.h>

namespace paseo {

namespace {

// Qt's warnings during a walk; the handler may be called from any thread.
QMutex g_mutexAvisos;
QStringList g_avisos;
QtMessageHandler g_anterior = nullptr;

// What the headless platforms say about themselves (no window manager, no
// GPU for the page engine); nothing the program does.
bool dePlataforma(const QMessageLogContext& contexto, const QString& texto)
{
    const QLatin1StringView categoria(contexto.category ? contexto.category : "");
    return texto.startsWith(QLatin1String("This plugin does not support")) ||
           categoria.startsWith(QLatin1String("qt.webenginecontext")) ||
           texto.trimmed() == QLatin1String("No suitable graphics backend found") ||
           texto.startsWith(QLatin1String("WebEngineContext used before QtWebEngineCore::initialize()"));
}

void anotarAviso(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto)
{
    if (tipo != QtDebugMsg && tipo != QtInfoMsg && !dePlataforma(contexto, texto)) {
        QMutexLocker l(&g_mutexAvisos);
        g_avisos << texto;
    }
    if (g_anterior)
        g_anterior(tipo, contexto, texto);
}

// The program's own dialog service and entry rules, as its start installs them.
struct Programa {
    Dialogos::QtDialogService dialogos;
    Dialogos::ServicioInstalado enPantalla{&dialogos};
    Programa()
    {
        frmLoginInterno::Instalar();
        instalarEventosEntrada(EventosEntrada::fabrica());
        ComportamientosGrid::Instalar();
        SalidaKardexEntrada::Instalar();
    }
    ~Programa()
    {
        ServiciosEntrada::instalarSalidaKardex(nullptr);
        instalarFabricaGrid({});
        instalarEventosEntrada({});
    }
};
std::unique_ptr<Programa>& programa()
{
    static std::unique_ptr<Programa> p;
    return p;
}

QString describir(QWidget* w)
{
    const QString texto = textoDe(w);
    return QStringLiteral("%1 \"%2\"%3")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle(),
             texto.isEmpty() ? QString() : QStringLiteral(": ") + texto);
}

// Clicks the list entry of an open menu.
void clicAccion(QMenu* menu, QAction* accion)
{
    ASSERT_TRUE(menu->actions().contains(accion)) << accion->text().toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(accion).center());
}

// The question the open command asks of every farm without a recorded
// external backup, as the test farms are.
bool esRecordatorioCopia(QWidget* w)
{
    const QString texto = textoDe(w);
    return texto.startsWith(QStringLiteral("Es tiempo de sacar backup de su base de datos."))
           || (texto.startsWith(QStringLiteral("Han pasado ")) && texto.contains(QStringLiteral(" desde el último backup.")));
}

}  // namespace

std::function<void(QWidget*)> elegirEnMenu(const QString& texto)
{
    return [texto](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (a->text() == texto) {
                clicAccion(menu, a);
                return;
            }
        ADD_FAILURE() << "sin la entrada " << texto.toStdString();
        menu->close();
    };
}

QPoint parteDeBoton(QToolButton* b, bool icono)
{
    QStyleOptionToolButton op;
    op.initFrom(b);
    op.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    op.features = QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu;
    op.toolButtonStyle = b->toolButtonStyle();
    op.iconSize = b->iconSize();
    op.icon = b->icon();
    op.text = b->text();
    const auto parte = icono ? QStyle::SC_ToolButton : QStyle::SC_ToolButtonMenu;
    return b->style()->subControlRect(QStyle::CC_ToolButton, &op, parte, b).center();
}

int anchoParaTitulo(const QWidget* ventana)
{
    if (ventana->windowType() != Qt::Dialog || ventana->windowTitle().isEmpty())
        return 0;
    QFont letra = ventana->font();
    letra.setBold(true);
    return QFontMetrics(letra).horizontalAdvance(ventana->windowTitle()) + 90;
}

QString textoDe(QWidget* ventana)
{
    if (auto* caja = qobject_cast<QMessageBox*>(ventana))
        return caja->text();
    return QString();
}

namespace {

// Tells the walk when any widget is hidden.
class AlOcultar : public QObject {
public:
    explicit AlOcultar(std::function<void(QWidget*)> aviso) : m_aviso(std::move(aviso)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Hide && o->isWidgetType())
            m_aviso(static_cast<QWidget*>(o));
        return false;
    }

private:
    std::function<void(QWidget*)> m_aviso;
};

}  // namespace

Paseo::Paseo()
{
    {
        QMutexLocker l(&g_mutexAvisos);
        g_avisos.clear();
    }
    g_anterior = qInstallMessageHandler(anotarAviso);
    QString error;
    EXPECT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
    if (!programa())
        programa() = std::make_unique<Programa>();
    // Every walk starts with the pointer where the first one found it. A
    // move to the point an earlier walk of the process left it at moves
    // nothing, and no window hears of it: a walk would then act on a
    // pointer it never brought there.
    static const QPoint punteroInicial = QCursor::pos();
    QCursor::setPos(punteroInicial);
    m_principal = std::make_unique<frmPrincipal>();
    m_principal->show();
    m_principal->MDIForm_Load();
    m_principal->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(m_principal.get()));
    // A menu closed and opened again before the watch looked is a new
    // opening: forgetting it only when the watch sees it hidden would leave
    // the second opening unanswered, its loop waiting for ever.
    m_alOcultar = std::make_unique<AlOcultar>([this](QWidget* w) {
        m_atendidas.removeIf([w](const QPointer<QWidget>& a) { return !a || a == w; });
    });
    qApp->installEventFilter(m_alOcultar.get());
    m_vigia.setInterval(20);
    QObject::connect(&m_vigia, &QTimer::timeout, [this] { vigilar(); });
    m_vigia.start();
}

Paseo::~Paseo()
{
    m_vigia.stop();
    qApp->removeEventFilter(m_alOcultar.get());
    // Windows still open are closed without questions.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
            d->reject();
    m_principal.reset();
    AperturaFinca::CerrarBaseDatos();
    asentar();
    qInstallMessageHandler(g_anterior);
    g_anterior = nullptr;
    for (const Respuesta& r : m_cola)
        ADD_FAILURE() << "never shown: " << r.descripcion.toStdString();
    for (const QString& v : m_inesperadas)
        ADD_FAILURE() << "shown unexpectedly: " << v.toStdString();
    for (const QString& a : avisos())
        ADD_FAILURE() << "Qt warning during the walk: " << a.toStdString();
}

QStringList Paseo::avisos() const
{
    QMutexLocker l(&g_mutexAvisos);
    return g_avisos;
}

// ---- Boxes and dialogs ----------------------------------------------------------

void Paseo::alAparecer(const QString& descripcion, std::function<void(QWidget*)> accion)
{
    m_cola.append({descripcion, std::move(accion)});
}

void Paseo::responder(const QString& texto, const QString& boton)
{
    alAparecer(QStringLiteral("box \"%1\" → %2").arg(texto, boton), [texto, boton](QWidget* w) {
        auto* caja = qobject_cast<QMessageBox*>(w);
        if (!caja || !caja->text().contains(texto)) {
            ADD_FAILURE() << "expected the box \"" << texto.toStdString() << "\", shown: " << describir(w).toStdString();
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            return;
        }
        for (QAbstractButton* b : caja->buttons())
            if (b->text() == boton) {
                clic(b);
                return;
            }
        ADD_FAILURE() << "no button \"" << boton.toStdString() << "\" on " << describir(w).toStdString();
        caja->reject();
    });
}

bool Paseo::esperarRespuestas(int ms)
{
    return esperar([this] { return m_cola.empty(); }, ms);
}

void Paseo::vigilar()
{
    // A menu or box that closed is met again when it opens again (a ribbon
    // list is the same menu every time).
    m_atendidas.removeIf([](const QPointer<QWidget>& a) { return !a || !a->isVisible(); });
    QWidget* w = QApplication::activePopupWidget();
    if (!w)
        w = QApplication::activeModalWidget();
    if (!w || !w->isVisible())
        return;
    // A box is answered once it is on the screen: on a desktop it shows
    // before the window manager has mapped and sized it, and a click on a
    // button not yet laid out (no height) presses nothing.
    if (const QWindow* h = w->windowHandle(); h && !h->isExposed())
        return;
    // A progress window comes and goes by itself when a step takes long (a
    // loaded machine): it is no box the walk answers.
    if (qobject_cast<QProgressDialog*>(w))
        return;
    for (const auto& a : m_atendidas)
        if (a == w)
            return;
    m_atendidas.append(w);
    if (qobject_cast<QMessageBox*>(w))
        m_mensajes << textoDe(w);
    // The answer runs from the event queue, so this check keeps running
    // while the answer waits inside a window it opened in turn.
    QMetaObject::invokeMethod(
        w, [this, ventana = QPointer<QWidget>(w)] {
            if (ventana)
                atender(ventana);
        },
        Qt::QueuedConnection);
}

void Paseo::atender(QWidget* ventana)
{
    // The backup reminder of an opening is declined, as a farmer in a hurry
    // does, unless the walk queued its own answer to it.
    if (esRecordatorioCopia(ventana) && (m_cola.empty() || !m_cola.first().descripcion.contains(QStringLiteral("backup")))) {
        if (const qsizetype i = m_mensajes.lastIndexOf(textoDe(ventana)); i >= 0)
            m_mensajes.removeAt(i);
        if (auto* caja = qobject_cast<QMessageBox*>(ventana))
            for (QAbstractButton* b : caja->buttons())
                if (caja->buttonRole(b) == QMessageBox::NoRole || b->text() == QLatin1String("No")) {
                    clic(b);
                    return;
                }
        ADD_FAILURE() << "no \"No\" on " << describir(ventana).toStdString();
        return;
    }
    if (m_cola.empty() && m_cualquiera) {
        m_cualquiera(ventana);
        return;
    }
    if (m_cola.empty()) {
        m_inesperadas << describir(ventana);
        if (auto* caja = qobject_cast<QMessageBox*>(ventana); caja && caja->escapeButton())
            clic(caja->escapeButton());
        else if (auto* d = qobject_cast<QDialog*>(ventana))
            d->reject();
        else
            ventana->close();
        return;
    }
    const Respuesta r = m_cola.takeFirst();
    if (qEnvironmentVariableIsSet("VESKAROL_PASEO_TRAZA"))
        fprintf(stderr, "paseo: %s ← %s\n", qPrintable(describir(ventana)), qPrintable(r.descripcion));
    r.accion(ventana);
}

// ---- Ribbon ------------------------------------------------------------------------

void Paseo::pulsar(int idComando)
{
    Ribbon* ribbon = m_principal->ribbon();
    RibbonControl* c = ribbon->control(idComando);
    ASSERT_NE(c, nullptr) << idComando;
    ASSERT_TRUE(c->usable()) << "command " << idComando << " is not enabled";
    RibbonControl* padre = c->padre();
    QToolButton* boton = padre ? padre->boton() : c->boton();
    if (!boton && padre) {
        // An entry of a list inside the application menu: the menu, then the list.
        QAction* lista = padre->accion();
        QAction* accion = c->accion();
        m_cola.prepend({QStringLiteral("list of %1 → %2").arg(padre->caption(), c->caption()), [accion](QWidget* w) {
            auto* menu = qobject_cast<QMenu*>(w);
            ASSERT_NE(menu, nullptr) << describir(w).toStdString();
            clicAccion(menu, accion);
        }});
        m_cola.prepend({QStringLiteral("application menu → %1").arg(padre->caption()), [lista](QWidget* w) {
            auto* menu = qobject_cast<QMenu*>(w);
            ASSERT_NE(menu, nullptr) << describir(w).toStdString();
            clicAccion(menu, lista);
        }});
        clic(ribbon->botonAplicacion());
        return;
    }
    if (!boton) {
        // An entry of the application menu.
        QAction* accion = c->accion();
        // The list opens at once, before any window the command shows.
        m_cola.prepend({QStringLiteral("application menu → %1").arg(c->caption()), [accion](QWidget* w) {
            auto* menu = qobject_cast<QMenu*>(w);
            ASSERT_NE(menu, nullptr) << describir(w).toStdString();
            clicAccion(menu, accion);
        }});
        clic(ribbon->botonAplicacion());
        return;
    }
    if (c->grupo() || (padre && padre->grupo())) {
        RibbonTab* tab = (padre ? padre : c)->grupo()->tab();
        QTabBar* barra = ribbon->pestanas()->tabBar();
        for (int i = 0; i < barra->count(); ++i)
            if (barra->tabText(i) == tab->caption()) {
                QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
                break;
            }
        ASSERT_TRUE(esperar([boton] { return boton->isVisible(); })) << tab->caption().toStdString();
    }
    if (!padre) {
        clic(boton);
        return;
    }
    QAction* accion = c->accion();
    m_cola.prepend({QStringLiteral("list of %1 → %2").arg(padre->caption(), c->caption()), [accion](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        ASSERT_NE(menu, nullptr) << describir(w).toStdString();
        clicAccion(menu, accion);
    }});
    if (boton->popupMode() == QToolButton::MenuButtonPopup)
        QTest::mouseClick(boton, Qt::LeftButton, {}, parteDeBoton(boton, false));
    else
        clic(boton);
}

void Paseo::ejecutarSinBoton(int idComando)
{
    ASSERT_EQ(m_principal->ribbon()->control(idComando), nullptr) << "command " << idComando << " has a control: click it";
    m_principal->dispatcher()->execute(idComando);
}

void Paseo::pulsarArchivoReciente()
{
    Ribbon* ribbon = m_principal->ribbon();
    QAction* accion = ribbon->accionArchivoReciente();
    ASSERT_NE(accion, nullptr);
    ASSERT_TRUE(accion->isVisible());
    m_cola.prepend({QStringLiteral("application menu → %1").arg(accion->text()), [accion](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        ASSERT_NE(menu, nullptr) << describir(w).toStdString();
        clicAccion(menu, accion);
    }});
    clic(ribbon->botonAplicacion());
}

// ---- Farm ----------------------------------------------------------------------------

void Paseo::crearFinca(const QString& ruta)
{
    alAparecer(QStringLiteral("save dialog for %1").arg(ruta), [ruta](QWidget* dialogo) {
        // The file name field has focus: the path typed, then Return. On a
        // desktop the manager activates the dialog a moment after it shows
        // (later on a loaded machine): the keys wait for it, or they land
        // in the window under it and the dialog waits for ever.
        QPointer<QWidget> d(dialogo);
        esperar([d] {
            QWidget* f = foco();
            return !d || (f && (f == d || d->isAncestorOf(f)));
        });
        escribir(ruta);
        tecla(Qt::Key_Return);
    });
    pulsar(402);
    ASSERT_TRUE(esperar([] { return FarmHandles::isFarmOpen(); })) << ruta.toStdString();
    asentar();
}

// ---- Keys and mouse ----------------------------------------------------------------

QWidget* Paseo::foco()
{
    // Without a window manager nothing gives the activation back to the
    // window under a box that closed: done here as a desktop does it.
    if (!QApplication::activeWindow()) {
        QWidget* arriba = QApplication::activeModalWidget();
        if (!arriba)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->inherits("QMainWindow"))
                    arriba = w;
        if (arriba) {
            // A modal dialog destroyed as it closes can leave its parent the
            // platform's focus window with no active window: activating it
            // again is then no change the platform reports, so the desktop's
            // focus-in is given here directly.
            if (arriba->windowHandle() && arriba->windowHandle() == QGuiApplication::focusWindow())
                QApplication::setActiveWindow(arriba);
            arriba->activateWindow();
            // Best effort: the focus asked next tells whether it came back.
            static_cast<void>(QTest::qWaitForWindowActive(arriba, 2000));
        }
    }
    QWidget* w = QApplication::focusWidget();
    if (!w)
        w = QApplication::activeWindow();
    return w;
}

void Paseo::escribir(const QString& texto)
{
    for (const QChar c : texto) {
        QWidget* w = foco();
        EXPECT_NE(w, nullptr) << "no widget has focus";
        if (!w)
            return;
        if (c.unicode() < 0x80) {
            QTest::keyClicks(w, QString(c));
        } else {
            // Letters with no key of their own (ñ, ó) arrive as text, as a
            // keyboard layout sends them.
            QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

void Paseo::tecla(int tecla, int modificadores)
{
    QWidget* w = foco();
    ASSERT_NE(w, nullptr) << "no widget has focus";
    QTest::keyClick(w, Qt::Key(tecla), Qt::KeyboardModifiers(modificadores));
}

void Paseo::clic(QWidget* w)
{
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible() && w->isEnabled()) << w->objectName().toStdString();
    // A window just shown may still be taking its size from the manager.
    if (w->rect().isEmpty()) {
        EXPECT_TRUE(QTest::qWaitFor([w] { return !w->rect().isEmpty(); })) << w->objectName().toStdString();
    }
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

bool Paseo::clicEnPagina(WebBrowser* web, const QString& lugar)
{
    const auto script = [web](const QString& js) {
        QVariant r;
        bool hecho = false;
        web->page()->runJavaScript(js, [&](const QVariant& x) {
            r = x;
            hecho = true;
        });
        esperar([&] { return hecho; });
        return r;
    };
    QWidget* destino = web->focusProxy() ? web->focusProxy() : web;
    QVariantList r;
    int quieto = 0;
    esperar([&] {
        const QVariantList antes = r;
        asentar();
        r = script(lugar).toList();
        quieto = r.size() == 3 && r == antes && qRound(r[2].toDouble()) == destino->width() ? quieto + 1 : 0;
        return quieto >= 3;
    });
    if (r.size() != 3)
        return false;
    script(QStringLiteral("window.__cuadros=0;requestAnimationFrame(function(){requestAnimationFrame(function(){"
                          "window.__cuadros=1;});});"));
    esperar([&] { return script(QStringLiteral("window.__cuadros")).toInt() == 1; });
    const qreal zoom = web->zoomFactor();
    QTest::mouseClick(destino, Qt::LeftButton, {}, QPoint(int(r[0].toDouble() * zoom), int(r[1].toDouble() * zoom)));
    asentar();
    return true;
}

void Paseo::clicCelda(QAbstractItemView* vista, int fila, int col)
{
    ASSERT_NE(vista, nullptr);
    const QModelIndex i = vista->model()->index(fila, col);
    vista->scrollTo(i);
    const QRect r = vista->visualRect(i);
    ASSERT_TRUE(r.isValid()) << fila << "," << col;
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, r.center());
}

void Paseo::clicBoton(const QString& caption, QWidget* dentro)
{
    QList<QWidget*> raices;
    if (dentro)
        raices << dentro;
    else
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                raices << w;
    for (QWidget* raiz : raices)
        for (QAbstractButton* b : raiz->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->text().remove(u'&') == caption) {
                clic(b);
                return;
            }
    ADD_FAILURE() << "no visible button \"" << caption.toStdString() << "\"";
}

// ---- Time ----------------------------------------------------------------------------

bool Paseo::esperar(const std::function<bool()>& condicion, int ms)
{
    return QTest::qWaitFor(condicion, ms);
}

void Paseo::cerrar(QWidget* w)
{
    if (auto* caja = qobject_cast<QMessageBox*>(w)) {
        if (QAbstractButton* b = caja->escapeButton())
            clic(b);
        else
            caja->reject();
    } else if (auto* d = qobject_cast<QDialog*>(w)) {
        d->reject();
    } else {
        w->close();
    }
}

void Paseo::clicEnLaEquis(QMdiSubWindow* marco)
{
    ASSERT_NE(marco, nullptr);
    QStyleOptionTitleBar o;
    o.initFrom(marco);
    o.state |= QStyle::State_Active;
    o.subControls = QStyle::SC_All;
    o.titleBarFlags = marco->windowFlags();
    o.titleBarState = marco->windowState();
    o.text = marco->windowTitle();
    // A maximised window's title bar runs along its top edge, with no border.
    const int borde = (o.titleBarFlags & Qt::FramelessWindowHint) || marco->isMaximized() ? 0 : 4;
    const int alto = marco->style()->pixelMetric(QStyle::PM_TitleBarHeight, &o, marco);
    o.rect = QRect(borde, borde, marco->width() - 2 * borde, alto - borde);
    const QRect x = marco->style()->subControlRect(QStyle::CC_TitleBar, &o, QStyle::SC_TitleBarCloseButton, marco);
    ASSERT_TRUE(x.isValid());
    // The frame presses the button the pointer is over: the move is given to
    // it at once (a desktop's pointer moves after the server answers).
    QMouseEvent encima(QEvent::MouseMove, QPointF(x.center()), QPointF(marco->mapToGlobal(x.center())), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(marco, &encima);
    QTest::mouseClick(marco, Qt::LeftButton, Qt::NoModifier, x.center());
}

void Paseo::asentar()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Long enough for the watch to see a list that opened by itself (no
    // modal loop runs for a popup) and for its answer to run.
    QTest::qWait(60);
}

// ---- Screenshots ---------------------------------------------------------------------

void Paseo::captura(const QString& nombre, QWidget* w)
{
    const QString carpeta = qEnvironmentVariable("VESKAROL_SCREENSHOT_DIR");
    if (carpeta.isEmpty() || nombre.isEmpty())
        return;
    if (!w)
        w = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    if (!w)
        return;
    QDir().mkpath(carpeta);
    EXPECT_TRUE(w->grab().save(QDir(carpeta).filePath(nombre + QStringLiteral(".png"))))
        << nombre.toStdString();
}

frmInforme* ultimoInforme()
{
    frmInforme* r = nullptr;
    for (QWidget* w : WindowManager::instancia().cargadas())
        if (auto* i = qobject_cast<frmInforme*>(w); i && i->isVisible())
            r = i;
    return r;
}

QRect marcoDe(const QWidget* w)
{
    const QRect marco = w->frameGeometry();
    if (marco.contains(w->geometry()))
        return marco;
    for (QWidget* v : QApplication::topLevelWidgets())
        if (v->isVisible() && v->inherits("QMainWindow") && v->frameGeometry().contains(v->geometry())) {
            const QRect f = v->frameGeometry(), g = v->geometry();
            return w->geometry().marginsAdded(
                QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()));
        }
    return w->geometry();
}

}  // namespace paseo
