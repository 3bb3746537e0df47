// Walk: on the smallest screen the program is made for (1280 × 720), the
// main window, every ribbon tab and every window, dialog and box the
// command table opens lies within the screen's free area (an MDI child
// within the main window's area), with its controls inside its frame, and
// opens as large as its content asks, as far as the area allows.

#include "support/Escritorio.h"
#include "support/FincaPrueba.h"
#include "support/Paseo.h"
#include "support/TestEnv.h"

#include "core/RegTool.h"
#include "core/ui/WindowManager.h"
#include "shell/CommandDispatcher.h"
#include "shell/Ribbon.h"
#include "shell/RibbonComandos.h"
#include "shell/VentanaProgreso.h"
#include "shell/frmPrincipal.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QAbstractItemView>
#include <QDialog>
#include <QFileDialog>
#include <QWindow>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <set>

namespace {

QString nombreDe(QWidget* w)
{
    QString n = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        n += QLatin1Char('#') + w->objectName();
    return n;
}

// Inside a scrolled view a control is reached by scrolling, not cut.
bool dentroDeDesplazable(QWidget* control, QWidget* ventana)
{
    for (QWidget* w = control->parentWidget(); w && w != ventana; w = w->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
        if (area && area->viewport() == w)
            return true;
    }
    return false;
}

// The headings of a list narrower than their texts.
QStringList cabecerasCortadas(QHeaderView* h)
{
    QStringList out;
    if (!h->model() || h->orientation() != Qt::Horizontal)
        return out;
    for (int i = 0; i < h->count(); ++i) {
        const QString texto = h->model()->headerData(i, Qt::Horizontal).toString();
        if (h->isSectionHidden(i) || texto.trimmed().isEmpty() || h->sectionSize(i) <= 0)
            continue;
        if (h->sectionSize(i) < h->sectionSizeHint(i))
            out << QStringLiteral("cabecera «%1» de %2 px, pide %3").arg(texto).arg(h->sectionSize(i)).arg(h->sectionSizeHint(i));
    }
    return out;
}

// The visible controls of `ventana` that stick out of its frame, labels cut
// short and list headings narrower than their texts.
QStringList cortados(QWidget* ventana)
{
    QStringList out;
    const QRect dentro = ventana->rect();
    for (QWidget* h : ventana->findChildren<QWidget*>()) {
        if (h->isWindow() || !h->isVisibleTo(ventana) || h->size().isEmpty())
            continue;
        // Qt's own file dialog sizes its columns itself, for the user to drag.
        if (auto* cabecera = qobject_cast<QHeaderView*>(h); cabecera && !qobject_cast<QFileDialog*>(ventana))
            for (const QString& c : cabecerasCortadas(cabecera))
                out << QStringLiteral("%1: %2").arg(nombreDe(h), c);
        if (auto* rotulo = qobject_cast<QLabel*>(h);
            rotulo && !rotulo->wordWrap() && !rotulo->text().trimmed().isEmpty() && rotulo->pixmap().isNull()
            && rotulo->width() < rotulo->minimumSizeHint().width())
            out << QStringLiteral("rótulo «%1» de %2 px, pide %3")
                       .arg(rotulo->text())
                       .arg(rotulo->width())
                       .arg(rotulo->minimumSizeHint().width());
        // A combo box's list shows its longest text whole.
        if (auto* combo = qobject_cast<QComboBox*>(h); combo && combo->count() > 0 && combo->isEnabled()) {
            int largo = 0;
            for (int i = 0; i < combo->count(); ++i)
                largo = std::max(largo, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
            combo->showPopup();
            const int visible = combo->view()->viewport()->width();
            combo->hidePopup();
            if (visible < largo)
                out << QStringLiteral("lista de %1 px, su texto más largo pide %2 («%3»)")
                           .arg(visible)
                           .arg(largo)
                           .arg(combo->currentText());
        }
        // A tab bar too narrow for its tabs scrolls them and cuts none.
        if (auto* barra = qobject_cast<QTabBar*>(h); barra && barra->count() > 0 && barra->width() < barra->sizeHint().width()
                                                     && (!barra->usesScrollButtons() || barra->elideMode() != Qt::ElideNone))
            out << QStringLiteral("pestañas cortadas: %1 px, piden %2 («%3»)")
                       .arg(barra->width())
                       .arg(barra->sizeHint().width())
                       .arg(barra->tabText(barra->count() - 1));
        if (dentroDeDesplazable(h, ventana))
            continue;
        const QRect r(h->mapTo(ventana, QPoint(0, 0)), h->size());
        if (!dentro.contains(r))
            out << QStringLiteral("%1 en (%2,%3) %4×%5")
                       .arg(nombreDe(h))
                       .arg(r.x())
                       .arg(r.y())
                       .arg(r.width())
                       .arg(r.height());
    }
    return out;
}

QString rect(const QRect& r)
{
    return QStringLiteral("(%1,%2) %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What does not fit of a top-level window, a dialog or a box.
QStringList medirSuelta(QWidget* w)
{
    QStringList fallos;
    const QRect libre = w->screen()->availableGeometry();
    // Met as it shows: mapped and framed, and the fit that follows its frame
    // may still be on the way.
    paseo::Paseo::esperar(
        [&] {
            return w->windowHandle() && w->windowHandle()->isExposed() && w->frameGeometry().contains(w->geometry())
                && libre.contains(w->frameGeometry());
        });
    const QRect marco = paseo::marcoDe(w);
    if (!libre.contains(marco))
        fallos << QStringLiteral("%1 \"%2\": marco %3 fuera de la pantalla %4")
                      .arg(nombreDe(w), w->windowTitle(), rect(marco), rect(libre));
    for (const QString& c : cortados(w))
        fallos << QStringLiteral("%1 \"%2\": %3 fuera de la ventana %4")
                      .arg(nombreDe(w), w->windowTitle(), c, rect(w->rect()));
    // A dialog as wide as its title.
    if (const int pide = paseo::anchoParaTitulo(w)) {
        if (marco.width() < pide)
            fallos << QStringLiteral("%1 \"%2\": %3 px de ancho, su título pide %4")
                          .arg(nombreDe(w), w->windowTitle())
                          .arg(marco.width())
                          .arg(pide);
    }
    return fallos;
}

// What does not fit of an MDI child: its frame within the area, its controls within it.
QStringList medirHija(QMdiArea* area, QMdiSubWindow* sub)
{
    QStringList fallos;
    QWidget* w = sub->widget();
    const QString quien = w ? nombreDe(w) : nombreDe(sub);
    const QRect libre = area->viewport()->rect();
    if (!libre.contains(sub->geometry()))
        fallos << QStringLiteral("%1 \"%2\": marco %3 fuera del área %4")
                      .arg(quien, sub->windowTitle(), rect(sub->geometry()), rect(libre));
    // It opens showing its content: as large as its layout asks, up to the area.
    if (w && w->sizeHint().isValid()) {
        const QSize pide = w->sizeHint().boundedTo(libre.size() - (sub->size() - w->size()));
        if (w->width() < pide.width() || w->height() < pide.height())
            fallos << QStringLiteral("%1 \"%2\": abre en %3×%4, su contenido pide %5×%6")
                          .arg(quien, sub->windowTitle())
                          .arg(w->width())
                          .arg(w->height())
                          .arg(pide.width())
                          .arg(pide.height());
    }
    if (w)
        for (const QString& c : cortados(w))
            fallos << QStringLiteral("%1 \"%2\": %3 fuera de la ventana %4")
                          .arg(quien, sub->windowTitle(), c, rect(w->rect()));
    return fallos;
}

void mostrarPestana(Ribbon& ribbon, RibbonTab* tab)
{
    QTabBar* barra = ribbon.pestanas()->tabBar();
    for (int i = 0; i < barra->count(); ++i)
        if (barra->tabText(i) == tab->caption()) {
            QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
            return;
        }
}

// Commands that end the session or the farm rather than open a window.
const std::set<int> kNoAbren = {401, 412, 413};

std::vector<int> comandosQueAbren()
{
    std::vector<int> ids;
    for (const RibbonComandos::DefControl* c : RibbonComandos::todos())
        if (c->ruta.vivo && c->ruta.manejador && !kNoAbren.count(c->id))
            ids.push_back(c->id);
    return ids;
}

TEST(PaseoPantalla, LaVentanaPrincipalYSusPestanasCaben)
{
    paseo::Paseo p;
    const QRect libre = p.principal().screen()->availableGeometry();
    ASSERT_EQ(libre.size(), QSize(testenv::kAnchoPantalla, testenv::kAltoPantalla));
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("Pantalla.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    Ribbon& ribbon = *p.principal().ribbon();
    for (RibbonTab* tab : ribbon.tabs()) {
        SCOPED_TRACE(tab->caption().toStdString());
        mostrarPestana(ribbon, tab);
        paseo::Paseo::asentar();
        for (const QString& f : medirSuelta(&p.principal()))
            ADD_FAILURE() << f.toStdString();
    }
}

TEST(PaseoPantalla, CadaVentanaDeLaCintaCabe)
{
    paseo::Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("Ventanas.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    // The sections' passwords given earlier: their windows and dialogs open too.
    p.principal().bAutenticadoEconomia = true;
    p.principal().bAutenticadoContabilidad = true;
    QMdiArea* area = p.principal().mdiArea();
    // Beside a paddock workspace the user has restored, each window opens
    // at its own size rather than maximized like the one in front.
    for (QMdiSubWindow* sub : area->subWindowList())
        sub->showNormal();
    QStringList fallos;
    int actual = 0;
    p.aCualquierOtra([&](QWidget* w) {
        for (const QString& f : medirSuelta(w))
            fallos << QStringLiteral("%1: %2").arg(actual).arg(f);
        paseo::Paseo::cerrar(w);
    });
    for (int id : comandosQueAbren()) {
        actual = id;
        p.principal().dispatcher()->execute(id);
        paseo::Paseo::asentar();
        for (QMdiSubWindow* sub : area->subWindowList())
            for (const QString& f : medirHija(area, sub))
                fallos << QStringLiteral("%1: %2").arg(id).arg(f);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &p.principal() && w->isVisible() && !qobject_cast<QMenu*>(w)) {
                for (const QString& f : medirSuelta(w))
                    fallos << QStringLiteral("%1: %2").arg(id).arg(f);
                // A dialog left open beside the program (no box that blocks)
                // is closed as the farmer would before the next command.
                if (qobject_cast<QDialog*>(w))
                    paseo::Paseo::cerrar(w);
            }
        // The paddock workspace stays, as it does while a farm is open.
        WindowManager::instancia().descargarTodas({QStringLiteral("frmPotreros")});
        paseo::Paseo::asentar();
    }
    p.aCualquierOtra({});
    for (const QString& f : fallos)
        ADD_FAILURE() << f.toStdString();
}

// The progress window of a long task on the farm file ("Copia automática"
// of a large farm) shows its title whole.
TEST(PaseoPantalla, LaVentanaDeProgresoMuestraSuTitulo)
{
    paseo::Paseo p;
    VentanaProgreso ventana(QStringLiteral("Copia automática"), &p.principal());
    const Progreso progreso = ventana.progreso();
    QProgressDialog* d = nullptr;
    ASSERT_TRUE(paseo::Paseo::esperar([&] {
        progreso(QStringLiteral("Copiando la granja"), 10);
        d = p.principal().findChild<QProgressDialog*>();
        return d && d->isVisible();
    }));
    for (const QString& f : medirSuelta(d))
        ADD_FAILURE() << f.toStdString();
    EXPECT_GE(paseo::marcoDe(d).width(), paseo::anchoParaTitulo(d)) << d->windowTitle().toStdString();
}

// The same on a desktop of the smallest screen, where the window manager
// frames each window: its title bar cuts a title the window is too narrow
// for, and its frame adds to what must fit.
TEST(PaseoPantalla, EnUnEscritorioCadaVentanaDeLaCintaCabe)
{
    escritorio::correrEnEscritorio(QStringLiteral("PaseoPantalla.CadaVentanaDeLaCintaCabe"));
}

TEST(PaseoPantalla, EnUnEscritorioLaVentanaDeProgresoMuestraSuTitulo)
{
    escritorio::correrEnEscritorio(QStringLiteral("PaseoPantalla.LaVentanaDeProgresoMuestraSuTitulo"));
}

// A place left on a larger screen (Winpos) is brought back into the area.
TEST(PaseoPantalla, LaPosicionGuardadaEnOtraPantallaVuelveAlArea)
{
    ASSERT_TRUE(RegTool::SetKeyValue(RegTool::HKEY_CURRENT_USER, QString::fromLatin1(RegTool::kClaveWinpos),
                                     QStringLiteral("frmGranja"), QStringLiteral("700,1500,900,1400"), RegTool::REG_SZ));
    paseo::Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("Lugar.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    p.pulsar(500);
    paseo::Paseo::asentar();
    QMdiArea* area = p.principal().mdiArea();
    QMdiSubWindow* granja = nullptr;
    for (QMdiSubWindow* sub : area->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmGranja"))
            granja = sub;
    ASSERT_NE(granja, nullptr);
    for (const QString& f : medirHija(area, granja))
        ADD_FAILURE() << f.toStdString();
}

}  // namespace
