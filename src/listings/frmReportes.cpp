/*
 * Puts a step-by-step wizard on screen for an AsistenteReportes, which holds the current step, the
 * criteria and the answers. What the user does goes from a widget's signal into that object, and
 * the "mostrar" methods paint the widgets from it. m_pintando is raised during most of that
 * painting, so that the signals it sets off are not taken for user input. The pages are built
 * before the object exists, so no handler that uses it may run until the constructor has created
 * it. m_terminado marks that the wizard has ended, and m_cerrando that the window is being closed
 * directly.
 */
#include "listings/frmReportes.h"

#include "core/AppPaths.h"
#include "core/basFunciones.h"
#include "core/ui/TeclasDialogo.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmInforme.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace basListados {

namespace {

// The steps' pages in the stack.
int pagina(int paso)
{
    // The result has to match the order of the addWidget() calls in the constructor: 1, 2 and 3
    // give 0, 1 and 2, and any other step lands on the last page, the one from crearPaso5().
    switch (paso) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    default: return 3;
    }
}

}  // namespace

frmReportes::frmReportes(EstadoListado& estado, QWidget* parent, bool cargarFiltro, bool guardarFiltro,
                         qint32 idFiltroPersonalizado)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmReportes"_s);
    setWindowTitle(u"Informes"_s);
    setModal(true);

    picPaso = new QStackedWidget(this);
    picPaso->setObjectName(u"picPaso"_s);
    picPaso->addWidget(crearPaso1());
    picPaso->addWidget(crearPaso2());
    picPaso->addWidget(crearPaso3());
    picPaso->addWidget(crearPaso5());

    auto* lblInvertir = new QLabel(u"Invertir Selección"_s, this);
    chkInvertirSeleccion = new QCheckBox(this);
    chkInvertirSeleccion->setObjectName(u"chkInvertirSeleccion"_s);
    lblInvertir->setBuddy(chkInvertirSeleccion);
    // The selection in use cannot invert its criteria yet.
    chkInvertirSeleccion->setEnabled(AsistenteReportes::InversionDisponible());
    lblInvertir->setEnabled(chkInvertirSeleccion->isEnabled());
    // Below the steps at their designed places (twips / 15): the label left
    // of its bare box, the four buttons along the bottom.
    lblInvertir->setGeometry(344, 456, 124, 17);
    chkInvertirSeleccion->setGeometry(472, 456, 17, 17);

    // Push buttons in a dialog are auto-default unless told otherwise; with that off, Enter in a
    // criteria box does not press one of them.
    auto boton = [this](const QString& texto, const QString& nombre) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nombre);
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    };
    cmdCancel = boton(u"Cancelar"_s, u"cmdCancel"_s);
    cmdPrev = boton(u"< Anterior"_s, u"cmdPrev"_s);
    cmdNext = boton(u"Siguiente >"_s, u"cmdNext"_s);
    cmdTerminar = boton(u"Terminar"_s, u"cmdTerminar"_s);
    // From 2040 twips, 975 by 375 each with the designed gaps; a caption
    // wider than that in this font widens its button and moves the rest on.
    const int separaciones[] = {0, 7, 0, 7};
    // At the minimum width of 65 the buttons start at 136, 208, 273 and 345: 136 + 65 + 7 = 208,
    // then 208 + 65 + 0 = 273. If Cancelar needed 80, the other three would start 15 further
    // right.
    int x = 136, k = 0;
    for (QPushButton* b : {cmdCancel, cmdPrev, cmdNext, cmdTerminar}) {
        x += separaciones[k++];
        const int ancho = std::max(65, b->sizeHint().width());
        b->setGeometry(x, 480, ancho, 25);
        x += ancho;
    }

    // The steps' panels from (8, 8), above the inversion box.
    auto* capa = new QVBoxLayout(this);
    // The bottom margin of 60 ends the layout at y = 452. The inversion box at 456 and the buttons
    // at 480 are placed by hand outside the layout, so a smaller margin would make the pages
    // overlap them.
    capa->setContentsMargins(8, 8, 8, 512 - 452);
    capa->addWidget(picPaso, 1);
    setFixedSize(504, 512);

    connect(cmdCancel, &QPushButton::clicked, this, &frmReportes::reject);
    // The new page is brought up first, since mostrarSubsistema() picks a panel of boxes only
    // while Frame4 is really on screen.
    connect(cmdNext, &QPushButton::clicked, this, [this] {
        m_asistente->Siguiente();
        mostrarPaso();
        if (m_asistente->paso() == 2)
            mostrarSubsistema();
    });
    connect(cmdPrev, &QPushButton::clicked, this, [this] {
        m_asistente->Anterior();
        mostrarPaso();
    });
    connect(cmdTerminar, &QPushButton::clicked, this, &frmReportes::cmdTerminar_Click);
    connect(chkInvertirSeleccion, &QCheckBox::clicked, this, [this] { m_asistente->InvertirSeleccion(); });

    m_asistente = std::make_unique<AsistenteReportes>(estado, cargarFiltro, guardarFiltro, idFiltroPersonalizado);
    mostrarPaso();
    mostrarSubsistema();

    // Centred, a tenth of the screen from the top.
    if (QScreen* s = QApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        move(r.left() + (r.width() - width()) / 2, r.top() + r.height() / 10);
    }
}

frmReportes::~frmReportes() = default;

void frmReportes::Mostrar(EstadoListado& estado)
{
    frmReportes asistente(estado, QApplication::activeWindow());
    // The criteria are chosen with the normal pointer.
    const bool espera = QApplication::overrideCursor() != nullptr;
    // Override cursors stack: this arrow lies on top of the caller's, and the matching restore
    // brings the caller's back. When there was none, nothing is pushed and nothing may be popped.
    if (espera)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    asistente.exec();
    if (espera)
        QApplication::restoreOverrideCursor();
}

QWidget* frmReportes::crearPaso1()
{
    auto* w = new QWidget;
    w->setObjectName(u"picPaso1"_s);
    auto* capa = new QVBoxLayout(w);
    capa->addWidget(new QLabel(u"Seleccione el tipo de reporte que desea generar"_s));
    auto* marco = new QGroupBox(u"Tipo"_s);
    auto* v = new QVBoxLayout(marco);
    const QString textos[] = {u"Tiempo"_s, u"Productividad"_s, u"Número de parto"_s};
    for (int i = 0; i < 3; ++i) {
        optTipo[i] = new QRadioButton(textos[i]);
        optTipo[i]->setObjectName(u"optTipo%1"_s.arg(i + 1));
        v->addWidget(optTipo[i]);
        // The signal also fires for the button that goes off, hence the test. tipo is set from 1
        // to 3, and since no button is ticked here it keeps the object's own value until one is
        // chosen.
        connect(optTipo[i], &QRadioButton::toggled, this, [this, i](bool marcado) {
            if (marcado)
                m_asistente->tipo = i + 1;
        });
    }
    capa->addWidget(marco);
    capa->addStretch(1);
    return w;
}

// Makes one subsystem's panel: a row per parameter with three boxes, for greater than, less than
// and equal. p counts over the parameters of all subsystems and is the index used for m_cajas and
// the wizard object, so m_cajas needs a place for every parameter shown.
QWidget* frmReportes::crearPanel(const QString& subsistema)
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    g->setContentsMargins(2, 0, 2, 0);
    g->setVerticalSpacing(2);
    g->addWidget(new QLabel(u"Mayor que"_s), 0, 1, Qt::AlignCenter);
    g->addWidget(new QLabel(u"Menor que"_s), 0, 2, Qt::AlignCenter);
    g->addWidget(new QLabel(u"Igual a"_s), 0, 3, Qt::AlignCenter);
    int fila = 1;
    const auto& parametros = AsistenteReportes::Parametros();
    for (int p = 0; p < parametros.size(); ++p) {
        // Skipped parameters use up a p but no row: if parameters 0 and 1 belong elsewhere,
        // parameter 2 sits in grid row 1 and is still m_cajas[2].
        if (parametros[p].subsistema != subsistema)
            continue;
        auto* etiqueta = new QLabel(parametros[p].caption);
        g->addWidget(etiqueta, fila, 0);
        for (int i = 0; i < 3; ++i) {
            auto* caja = new QLineEdit;
            caja->setObjectName(u"txt%1_%2"_s.arg(parametros[p].item).arg(i));
            caja->setAccessibleName(parametros[p].caption);
            caja->setEnabled(AsistenteReportes::ParametroDisponible(p));
            caja->installEventFilter(this);
            // textEdited reports typing only, so a text put in by mostrarCajas() does not come
            // back here. Typed text goes to the object at once and is judged later, on leaving the
            // box or on Terminar.
            connect(caja, &QLineEdit::textEdited, this, [this, p, i](const QString& t) { m_asistente->setCaja(p, i, t); });
            m_cajas[p][i] = caja;
            g->addWidget(caja, fila, i + 1);
        }
        etiqueta->setEnabled(AsistenteReportes::ParametroDisponible(p));
        ++fila;
    }
    return w;
}

QWidget* frmReportes::crearPaso2()
{
    auto* w = new QWidget;
    w->setObjectName(u"picPaso2"_s);
    auto* capa = new QVBoxLayout(w);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(crearSubsistemas());
    capa->addWidget(crearCualitativos(), 1);
    capa->addWidget(crearCuantitativos());
    capa->addWidget(crearFiltroKardex());
    frameFiltroKardex->hide();
    // Connecting goes last: adding the first tab to a QTabBar already emits currentChanged, and
    // its handler would call m_asistente, which does not exist yet.
    conectarPaso2();
    return w;
}

// One tab per subsystem; the ones not available are shown disabled.
QTabBar* frmReportes::crearSubsistemas()
{
    tabSubSistema = new QTabBar;
    tabSubSistema->setObjectName(u"tabSubSistema"_s);
    tabSubSistema->setExpanding(false);
    tabSubSistema->setUsesScrollButtons(true);
    tabSubSistema->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const auto& subsistemas = AsistenteReportes::Subsistemas();
    for (int i = 0; i < subsistemas.size(); ++i) {
        tabSubSistema->addTab(subsistemas[i].caption);
        tabSubSistema->setTabData(i, subsistemas[i].clave);
        tabSubSistema->setTabEnabled(i, AsistenteReportes::SubsistemaDisponible(i));
    }
    tabSubSistema->setTabToolTip(1, u"Permite indicar aspectos reproductivos"_s);
    return tabSubSistema;
}

// The qualitative criteria: one tab per criterion, its values to tick.
QGroupBox* frmReportes::crearCualitativos()
{
    auto* frmCualitativos = new QGroupBox(u"Criterios cualitativos"_s);
    frmCualitativos->setObjectName(u"frmCualitativos"_s);
    auto* v = new QVBoxLayout(frmCualitativos);
    tabCualitativos = new QTabBar;
    tabCualitativos->setObjectName(u"tabCualitativos"_s);
    tabCualitativos->setExpanding(false);
    tabCualitativos->setUsesScrollButtons(true);
    tabCualitativos->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    lstIncluir = new QListWidget;
    lstIncluir->setObjectName(u"lstIncluir"_s);
    lstIncluir->setMinimumHeight(100);
    v->addWidget(tabCualitativos);
    v->addWidget(lstIncluir, 1);
    return frmCualitativos;
}

QGroupBox* frmReportes::crearCuantitativos()
{
    Frame4 = new QGroupBox(u"Criterios cuantitativos"_s);
    Frame4->setObjectName(u"Frame4"_s);
    auto* v4 = new QVBoxLayout(Frame4);
    auto* nota = new QLabel(u"Los criterios cuantitativos determinan un rango de valores para el parámetro."_s);
    nota->setWordWrap(true);
    v4->addWidget(nota);
    // One panel per subsystem; only the one shown takes room.
    for (int i = 0; i < 3; ++i) {
        // Panels 0, 1 and 2 belong to the first three subsystems, and mostrarSubsistema() counts
        // on them being Poblacion, Reproduccion and Produccion in that order.
        const QString s = AsistenteReportes::Subsistemas()[i].clave;
        picCuantitativos[i] = crearPanel(s);
        picCuantitativos[i]->setObjectName(u"Pic"_s + s);
        picCuantitativos[i]->setVisible(i == 0);
        v4->addWidget(picCuantitativos[i]);
    }
    return Frame4;
}

// The treatments searched: preventive or curative.
QGroupBox* frmReportes::crearFiltroKardex()
{
    frameFiltroKardex = new QGroupBox(u"Criterios cualitativos kardex"_s);
    frameFiltroKardex->setObjectName(u"frameFiltroKardex"_s);
    auto* hk = new QHBoxLayout(frameFiltroKardex);
    hk->addWidget(new QLabel(u"Buscar en"_s));
    optPreventivaCurativa[0] = new QRadioButton(u"Preventiva"_s);
    optPreventivaCurativa[1] = new QRadioButton(u"Curativa"_s);
    for (int i = 0; i < 2; ++i) {
        hk->addWidget(optPreventivaCurativa[i]);
        connect(optPreventivaCurativa[i], &QRadioButton::toggled, this, [this, i](bool marcado) {
            if (marcado)
                m_asistente->tratamiento = i == 0 ? AsistenteReportes::Tratamiento::Preventiva
                                                  : AsistenteReportes::Tratamiento::Curativa;
        });
    }
    hk->addStretch(1);
    return frameFiltroKardex;
}

void frmReportes::conectarPaso2()
{
    // A click is reported even on the current tab, on a disabled one, and as -1 beside the tabs,
    // so the index and availability are both tested. Clicking the current subsystem chooses it
    // again.
    connect(tabSubSistema, &QTabBar::tabBarClicked, this, [this](int i) {
        if (i < 0 || m_pintando || !AsistenteReportes::SubsistemaDisponible(i))
            return;
        m_asistente->ElegirSubsistema(i);
        mostrarSubsistema();
    });
    connect(tabSubSistema, &QTabBar::currentChanged, this, [this](int i) {
        if (i < 0 || m_pintando || i == m_asistente->subsistemaActual())
            return;
        m_asistente->ElegirSubsistema(i);
        mostrarSubsistema();
    });
    connect(tabCualitativos, &QTabBar::currentChanged, this, [this](int i) {
        if (i < 0 || m_pintando)
            return;
        m_asistente->ElegirCualitativo(i);
        mostrarLista();
        mostrarCajas();
    });
    // itemChanged also fires for texts and marks set by mostrarLista(), which the flag filters
    // out. After a user's tick the list is painted from the object, so the screen shows what it
    // actually kept.
    connect(lstIncluir, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (m_pintando)
            return;
        m_asistente->Marcar(lstIncluir->row(item), item->checkState() == Qt::Checked);
        mostrarLista();
    });
    connect(lstIncluir, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The row is taken first because mostrarLista() may clear the list and delete item. A
        // rebuilt list loses its current row, so it is set again.
        const int fila = lstIncluir->row(item);
        m_asistente->DobleClic(fila);
        mostrarLista();
        lstIncluir->setCurrentRow(fila);
    });
}

QWidget* frmReportes::crearPaso3()
{
    auto* w = new QWidget;
    w->setObjectName(u"picPaso3"_s);
    auto* capa = new QVBoxLayout(w);
    capa->addWidget(new QLabel(u"Seleccione los capítulos que desea incluir en el reporte"_s));
    auto* marco = new QGroupBox(u"Capítulos"_s);
    auto* v = new QVBoxLayout(marco);
    const QString textos[] = {u"Población"_s, u"Reproducción"_s, u"Producción"_s};
    for (int i = 0; i < 3; ++i) {
        chkCapitulo[i] = new QCheckBox(textos[i]);
        chkCapitulo[i]->setObjectName(u"chkCapitulo%1"_s.arg(i + 1));
        // Ticked before connecting: the handler would write through m_asistente, which is still
        // null. The object is therefore not told of these initial ticks.
        chkCapitulo[i]->setChecked(true);
        v->addWidget(chkCapitulo[i]);
        connect(chkCapitulo[i], &QCheckBox::toggled, this, [this, i](bool marcado) { m_asistente->capitulos[i] = marcado; });
    }
    capa->addWidget(marco);
    capa->addStretch(1);
    return w;
}

QWidget* frmReportes::crearPaso5()
{
    auto* w = new QWidget;
    w->setObjectName(u"picPaso5"_s);
    auto* capa = new QVBoxLayout(w);
    chkGuardar = new QCheckBox(u"Deseo colocarle nombre al listado"_s);
    chkGuardar->setObjectName(u"chkGuardar"_s);
    auto* etiqueta = new QLabel(u"Nombre :"_s);
    txtNombre = new QLineEdit;
    txtNombre->setObjectName(u"txtNombre"_s);
    txtNombre->setEnabled(false);
    etiqueta->setBuddy(txtNombre);
    capa->addWidget(chkGuardar);
    capa->addWidget(etiqueta);
    capa->addWidget(txtNombre);
    capa->addStretch(1);
    // Unticking disables the box but keeps its text, and nombre with it; guardarNombre carries
    // whether the name is wanted.
    connect(chkGuardar, &QCheckBox::toggled, this, [this](bool marcado) {
        txtNombre->setEnabled(marcado);
        m_asistente->guardarNombre = marcado;
    });
    connect(txtNombre, &QLineEdit::textChanged, this, [this](const QString& t) { m_asistente->nombre = t; });
    return w;
}

void frmReportes::mostrarPaso()
{
    picPaso->setCurrentIndex(pagina(m_asistente->paso()));
    cmdPrev->setEnabled(m_asistente->anteriorHabilitado());
    cmdNext->setEnabled(m_asistente->siguienteHabilitado());
}

void frmReportes::mostrarSubsistema()
{
    // Raised before the tabs are touched: selecting, removing and adding them can emit
    // currentChanged, which would choose a criterion halfway through. It is lowered before
    // mostrarLista(), which raises and lowers the same plain flag itself.
    m_pintando = true;
    const int s = m_asistente->subsistemaActual();
    if (s >= 0)
        tabSubSistema->setCurrentIndex(s);
    while (tabCualitativos->count() > 0)
        tabCualitativos->removeTab(0);
    for (const auto& p : m_asistente->Cualitativos()) {
        const int i = tabCualitativos->addTab(p.caption);
        tabCualitativos->setTabData(i, p.clave);
    }
    if (m_asistente->cualitativoActual() >= 0)
        tabCualitativos->setCurrentIndex(m_asistente->cualitativoActual());
    // A hidden tab bar does not tell its layout that its height changed.
    tabCualitativos->updateGeometry();
    using P = AsistenteReportes::Panel;
    const P panel = m_asistente->panel();
    Frame4->setVisible(panel == P::Poblacion || panel == P::Reproduccion || panel == P::Produccion);
    frameFiltroKardex->setVisible(panel == P::Kardex);
    // isVisible() is false while the page or the dialog is not shown, and then the panels stay as
    // they were; reaching step 2 with Siguiente therefore calls this method again.
    if (Frame4->isVisible()) {
        const int actual = panel == P::Poblacion ? 0 : panel == P::Reproduccion ? 1 : 2;
        for (int i = 0; i < 3; ++i)
            picCuantitativos[i]->setVisible(i == actual);
    }
    m_pintando = false;
    mostrarLista();
    mostrarCajas();
}

void frmReportes::mostrarLista()
{
    m_pintando = true;
    const auto& lista = m_asistente->Lista();
    // Rows are rebuilt only when their number changes; otherwise they are rewritten in place,
    // without losing the current row. From one criterion with 5 values to another with 5, the same
    // items just get new texts and marks.
    if (lstIncluir->count() != lista.size()) {
        lstIncluir->clear();
        for (const auto& e : lista) {
            auto* item = new QListWidgetItem(e.texto, lstIncluir);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(e.marcada ? Qt::Checked : Qt::Unchecked);
        }
    }
    for (int i = 0; i < lista.size(); ++i) {
        QListWidgetItem* item = lstIncluir->item(i);
        if (item->text() != lista[i].texto)
            item->setText(lista[i].texto);
        const Qt::CheckState marca = lista[i].marcada ? Qt::Checked : Qt::Unchecked;
        if (item->checkState() != marca)
            item->setCheckState(marca);
    }
    m_pintando = false;
}

// Copies the object's texts into the boxes that differ. Equal ones are skipped because setText()
// would move the cursor to the end; places without a box are passed over.
void frmReportes::mostrarCajas()
{
    for (int p = 0; p < int(m_cajas.size()); ++p)
        for (int i = 0; i < 3; ++i)
            if (m_cajas[p][i] && m_cajas[p][i]->text() != m_asistente->caja(p, i))
                m_cajas[p][i]->setText(m_asistente->caja(p, i));
}

// Finds which parameter's box o is and puts its column, 0 to 2, in *indice. For any other object
// it returns -1 and leaves *indice alone.
int frmReportes::cajaDe(QObject* o, int* indice) const
{
    for (int p = 0; p < int(m_cajas.size()); ++p)
        for (int i = 0; i < 3; ++i)
            if (m_cajas[p][i] == o) {
                *indice = i;
                return p;
            }
    return -1;
}

bool frmReportes::eventFilter(QObject* o, QEvent* e)
{
    // Leaving by the keyboard is refused before the focus moves.
    if (e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        int indice = 0;
        const int p = cajaDe(o, &indice);
        if (p >= 0 && (tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab)) {
            // Tab and Shift+Tab are swallowed while the text is neither blank nor acceptable, so
            // the focus does not start to move. A blank box can be left.
            const QString t = m_asistente->caja(p, indice);
            if (!basFunciones::Trim(t).isEmpty() && !AsistenteReportes::Aceptable(p, t))
                return true;
        }
    }
    if (e->type() == QEvent::FocusOut) {
        int indice = 0;
        const int p = cajaDe(o, &indice);
        // A refused text keeps the focus in its box, without a message;
        // leaving for Cancelar or the close box is let through.
        if (p >= 0 && !m_terminado && !cmdCancel->hasFocus()) {
            // Other ways out, such as a click elsewhere, are judged here. On a refusal the focus
            // is asked back from the event loop, once the change in progress is over; on success
            // the boxes are painted again from the object.
            if (!m_asistente->SalirCaja(p, indice)) {
                QLineEdit* caja = m_cajas[p][indice];
                QTimer::singleShot(0, caja, [caja] { caja->setFocus(); });
            } else {
                mostrarCajas();
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmReportes::cmdTerminar_Click()
{
    // A box still holding a refused text keeps the wizard on it.
    for (int p = 0; p < int(m_cajas.size()); ++p)
        for (int i = 0; i < 3; ++i) {
            const QString t = m_asistente->caja(p, i);
            if (m_cajas[p][i] && !basFunciones::Trim(t).isEmpty() && !AsistenteReportes::Aceptable(p, t)) {
                m_cajas[p][i]->setFocus();
                return;
            }
        }
    bool abrir = false;
    // Read once, so that the wait cursor is pushed and popped as a pair even if the mode changes
    // inside Terminar().
    const bool listado = m_asistente->modo() == AsistenteReportes::Modo::Listado;
    if (listado)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto fin = m_asistente->Terminar(&abrir);
    if (listado)
        QApplication::restoreOverrideCursor();
    if (fin == AsistenteReportes::Fin::Sigue)
        return;
    // Set before accept(): hiding the dialog can take the focus from one of its boxes, and
    // eventFilter() would otherwise check it again.
    m_terminado = true;
    if (abrir) {
        auto* informe = new frmInforme();
        informe->setWindowTitle(u"Reportes"_s);
        WindowManager::instancia().mostrarNueva(informe);
        informe->webInforme->Navigate(u"file://"_s + AppPaths::programFolder() + u"/Reporte.htm"_s);
    }
    accept();
}

void frmReportes::closeEvent(QCloseEvent* e)
{
    // QDialog::closeEvent() calls reject() on a visible dialog; the flag is how reject() tells the
    // close box from Cancelar or Escape.
    m_cerrando = true;
    QDialog::closeEvent(e);
    m_cerrando = false;
}

void frmReportes::keyPressEvent(QKeyEvent* e)
{
    // QDialog gets the key, and with it its own Enter and Escape handling, only when the helper
    // has not taken it.
    if (!TeclasDialogo::SinPredeterminado(*this, e))
        QDialog::keyPressEvent(e);
}

void frmReportes::reject()
{
    // The object is told once: Cerrar() for the close box, Cancelar() for the button or Escape,
    // and neither after a finished run. The mark goes up before the call, so focus changes during
    // it are not checked.
    if (!m_terminado) {
        m_terminado = true;
        if (m_cerrando)
            m_asistente->Cerrar();
        else
            m_asistente->Cancelar();
    }
    QDialog::reject();
}

}  // namespace basListados
