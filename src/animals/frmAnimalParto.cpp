// frmAnimal: a female's calving tabs.

#include "animals/frmAnimal.h"
#include "core/AtraparErrores.h"
#include "animals/ControlesAnimal.h"

#include "animals/GraficosAnimal.h"
#include "animals/ResumenParto.h"
#include "records/basAnimales.h"
#include "animals/frmAnimalRef.h"
#include "core/ui/ChartControl.h"
#include "core/ui/Espera.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/frmInforme.h"
#include "animals/frmTrazabilidad.h"
#include "animals/basDialogosAnimal.h"
#include "animals/frmRazas.h"
#include "animals/frmValorActual.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/LectorNumero.h"
#include "core/Reloj.h"
#include "core/VariablesGlobales.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Values.h"
#include "core/grid/DataGrid.h"
#include "core/grid/DataGridColumn.h"
#include "core/grid/GridEvents.h"
#include "core/grid/GridValueItems.h"
#include "core/ui/SelectorFecha.h"
#include "core/ui/WindowManager.h"
#include "core/ui/basDatosVentanas.h"
#include "core/ui/frmGraficas.h"
#include "records/CParto.h"
#include "records/basDatosRegistros.h"
#include "records/frmCriasCandidatas.h"

#include <QApplication>
#include <QUrl>
#include <QMdiSubWindow>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <initializer_list>
#include <optional>
#include <utility>

using namespace FichaAnimal;
using namespace ControlesAnimal;

// ---- the calving tab ----------------------------------------------------------------------

QWidget* frmAnimal::construirParto()
{
    auto* p = new QWidget(this);
    p->setObjectName(QStringLiteral("picHistoria5"));
    Rejilla r{p, new QGridLayout(p)};
    QFont fija(QStringLiteral("Monospace"));
    fija.setStyleHint(QFont::TypeWriter);
    construirPartoDatos(r, fija);
    r.g->addWidget(construirPartoLeche(p, fija), r.fila, 0, 1, 6);
    r.g->setRowStretch(r.fila + 1, 1);
    connect(p->findChild<QComboBox*>(QStringLiteral("cboCriaParto")), &QComboBox::activated, this, &frmAnimal::cboCriaParto_Click);
    p->findChild<QComboBox*>(QStringLiteral("cboCriaParto"))->installEventFilter(this);
    construirPartoEntradas(r);
    marcarEditoresParto(p);
    return p;
}

// The calving's dates, calf, services, checks, abortions and measurements.
void frmAnimal::construirPartoDatos(Rejilla& r, const QFont& fija)
{
    QWidget* p = r.p;
    auto cajaSolo = [&](const char* nombre) {
        QLineEdit* e = caja(p, nombre);
        e->setReadOnly(true);
        return e;
    };
    auto listaFija = [&](const char* nombre) {
        QComboBox* c = lista(p, nombre);
        c->setFont(fija);
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        return c;
    };
    // The calving's own data, in a frame of its own: the time before the
    // first calving has none and hides it.
    auto* datos = new QFrame(p);
    datos->setObjectName(QStringLiteral("fraDatosParto"));
    Rejilla d{datos, new QGridLayout(datos)};
    d.g->setContentsMargins(0, 0, 0, 0);
    d.par(QStringLiteral("Fecha parto"), cajaSolo("txtFechaParto"), 0);
    d.par(QStringLiteral("Prolificidad"), cajaSolo("txtTipoParto"), 2);
    d.par(QStringLiteral("Interparto"), cajaSolo("txtInterparto"), 4);
    ++d.fila;
    d.par(QStringLiteral("Fecha parto anterior"), cajaSolo("txtFechaPartoAnterior"), 0, "LabelPartoAnterior");
    r.g->addWidget(datos, r.fila, 0, 1, 6);
    ++r.fila;
    r.par(QStringLiteral("Días Abiertos"), cajaSolo("txtDiasAbiertos"), 0);
    m_cmdBorrar = new QPushButton(QStringLiteral("Borrar Parto ..."), p);
    m_cmdBorrar->setObjectName(QStringLiteral("cmdBorrar"));
    connect(m_cmdBorrar, &QPushButton::clicked, this, &frmAnimal::cmdBorrar_Click);
    r.g->addWidget(m_cmdBorrar, r.fila, 5);
    ++r.fila;
    // A list's captions in a line, each named for its editor shortcut.
    auto rotulos = [](QWidget* padre, std::initializer_list<std::pair<const char*, const char*>> textos) {
        auto* linea = new QHBoxLayout;
        for (const auto& [texto, nombre] : textos) {
            auto* l = new QLabel(QString::fromUtf8(texto), padre);
            l->setObjectName(QString::fromLatin1(nombre));
            linea->addWidget(l);
            linea->addSpacing(24);
        }
        linea->addStretch();
        return linea;
    };
    // The offspring of the calving, in the frame "Cría".
    auto* cria = new QGroupBox(QStringLiteral("Cría"), p);
    cria->setObjectName(QStringLiteral("Frame4"));
    Rejilla c{cria, new QGridLayout(cria)};
    c.par(QStringLiteral("Identificación"), listaFija("cboCriaParto"), 0, "lblCria")->installEventFilter(this);
    c.par(QStringLiteral("Sexo"), cajaSolo("txtSexoParto"), 2);
    c.par(QStringLiteral("Peso al Nacer"), cajaSolo("txtPesoNacimientoCria"), 4);
    ++c.fila;
    // The calf's weighings beside the captions of their columns.
    c.g->addLayout(rotulos(cria, {{"Fecha", "lblFechaPesajesCria"}, {"Peso", "lblPesoCria"}, {"Gan. diaria", "lblGananciaDiariaCria"}}),
                   c.fila, 0, 1, 2);
    c.g->addWidget(listaFija("cboCriaPeso"), c.fila, 2, 1, 4);
    r.g->addWidget(cria, r.fila, 0, 1, 6);
    ++r.fila;
    // Services, checks and abortions in the frame "Reproducción"; each list
    // takes the frame's whole width, its captions above it.
    auto* repro = new QGroupBox(QStringLiteral("Reproducción"), p);
    repro->setObjectName(QStringLiteral("Frame3"));
    Rejilla e{repro, new QGridLayout(repro)};
    auto ancha = [&](std::initializer_list<std::pair<const char*, const char*>> textos, const char* nombre) {
        e.g->addLayout(rotulos(repro, textos), e.fila, 0, 1, 6);
        ++e.fila;
        e.g->addWidget(listaFija(nombre), e.fila, 0, 1, 6);
        ++e.fila;
    };
    ancha({{"Servicios", "lblServicion"}, {"Reproductor", "lblReproductor"}, {"Raza", "lblRaza"},
           {"Responsable", "lblResponsable"}},
          "cboServicioParto");
    ancha({{"Ctrl. Reprod.", "lblCtrlReproductivo"}, {"Días gest:", "lblDiasGestacion"}, {"Hallazgos:", "lblHallazgos"},
           {"Tratamiento:", "lblTratamiento"}},
          "cboPalpacionParto");
    e.par(QStringLiteral("Parto esperado"), cajaSolo("txtFechaEsperada"), 0);
    e.par(QStringLiteral("Serv/Ctrl.Repr."), cajaSolo("txtPalpServ"), 2);
    ++e.fila;
    ancha({{"Abortos", "lblAbortos"}, {"Observaciones", "lblObservaciones"}}, "cboAbortos");
    r.g->addWidget(repro, r.fila, 0, 1, 6);
    ++r.fila;
    // Weighings and body condition in one frame, wool in another; each
    // list's captions in the order of its lines.
    auto* pesajes = new QGroupBox(QStringLiteral("Pesajes y condiciones corporales"), p);
    pesajes->setObjectName(QStringLiteral("Frame2"));
    auto* gp = new QGridLayout(pesajes);
    gp->addLayout(rotulos(pesajes, {{"Fecha", "lblFechaPesajes"}, {"Peso", "lblPeso"}, {"Gan. diaria", "lblGananciaDiaria"}}), 0, 0);
    gp->addLayout(rotulos(pesajes, {{"Fecha", "lblFechaCondicionCorp"}, {"Cond. corp.", "lblCondicionCorp"}}), 0, 1);
    gp->addWidget(listaFija("cboPeso"), 1, 0);
    gp->addWidget(listaFija("cboCondicion"), 1, 1);
    r.g->addWidget(pesajes, r.fila, 0, 1, 4);
    auto* lana = new QGroupBox(QStringLiteral("Lana"), p);
    lana->setObjectName(QStringLiteral("Frame1"));
    auto* gl = new QGridLayout(lana);
    gl->addLayout(rotulos(lana, {{"Fecha", "lblFechaLana"}, {"Lana (Kgs)", "lblKgsLana"}}), 0, 0);
    gl->addWidget(listaFija("cboLana"), 1, 0);
    r.g->addWidget(lana, r.fila, 4, 1, 2);
    ++r.fila;
}

// The lactation of the calving: its recordings and six figures.
QGroupBox* frmAnimal::construirPartoLeche(QWidget* p, const QFont& fija)
{
    auto* leche = new QGroupBox(QStringLiteral("Producción lechera"), p);
    leche->setObjectName(QStringLiteral("fraLeche"));
    auto* l = new QGridLayout(leche);
    auto* controles = new QLabel(QStringLiteral("Controles  lecheros"), leche);
    controles->setObjectName(QStringLiteral("lblControlesLecheros"));
    l->addWidget(controles, 0, 0);
    QComboBox* cboLeche = lista(leche, "cboLeche");
    cboLeche->setFont(fija);
    l->addWidget(cboLeche, 0, 1, 1, 5);
    const std::pair<const char*, const char*> cajas[] = {{"txtOrdeño", "1er ordeño"}, {"txtLitros", "Lt. lact."},
                                                         {"txt305Dias", "305 d."},    {"txtDuracion", "Dias lact."},
                                                         {"txtPromedio", "Prom."},    {"txtSecado", "Secado"}};
    int k = 0;
    for (const auto& [nombre, titulo] : cajas) {
        QLineEdit* e = caja(leche, nombre);
        e->setReadOnly(true);
        auto* rotulo = new QLabel(QString::fromUtf8(titulo), leche);
        if (QLatin1String(nombre) == QLatin1String("txtSecado"))
            rotulo->setObjectName(QStringLiteral("lblSecado"));
        l->addWidget(rotulo, 1 + k / 3, (k % 3) * 2);
        l->addWidget(e, 1 + k / 3, (k % 3) * 2 + 1);
        ++k;
    }
    return leche;
}

namespace {

// Puts `boton` right after `w`, in the grid cell that `w` takes.
void alLado(QWidget* w, QPushButton* boton)
{
    auto* g = w ? qobject_cast<QGridLayout*>(w->parentWidget()->layout()) : nullptr;
    const int i = g ? g->indexOf(w) : -1;
    if (i < 0)
        return;
    int fila = 0, col = 0, filas = 0, cols = 0;
    g->getItemPosition(i, &fila, &col, &filas, &cols);
    delete g->takeAt(i);
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(w, 1);
    h->addWidget(boton);
    g->addLayout(h, fila, col, filas, cols);
}

}  // namespace

// "..." beside a list opens the event-entry window on that event; below
// the lists the calf link, the current lactation and the charts.
void frmAnimal::construirPartoEntradas(Rejilla& r)
{
    QWidget* p = r.p;
    // Each opens its ribbon command's entry window and places it over this
    // one: top and left offsets, width and height, in twips.
    struct Entrada {
        const char* nombre;
        const char* lista;  // the list it stands beside
        int comando;
        QRect lugar;  // x = left offset, y = top offset
    };
    const Entrada entradas[] = {{"cmdServicios", "cboServicioParto", 902, {400, 2750, 15000, 4000}},
                                {"cmdPalpaciones", "cboPalpacionParto", 903, {400, 3350, 10300, 4000}},
                                {"cmdPartos", "cboAbortos", 904, {400, 4050, 14000, 4000}},
                                {"cmdPesajes", "cboPeso", 1102, {4000, 3950, 9000, 4000}},
                                {"cmdCondicionesCorporales", "cboCondicion", 1103, {4000, 3950, 6000, 4000}},
                                {"cmdLana", "cboLana", 1459, {4000, 5150, 6000, 4000}},
                                {"cmdControlLechero", "cboLeche", 1003, {5500, 3950, 12300, 4000}},
                                {"cmdSecados", "txtSecado", 1004, {4000, 3950, 10000, 4000}}};
    for (const Entrada& e : entradas) {
        auto* b = new QPushButton(QStringLiteral("..."), p);
        b->setObjectName(QString::fromLatin1(e.nombre));
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
        connect(b, &QPushButton::clicked, this, [this, id = e.comando, lugar = e.lugar] {
            if (!enlaces().abrirEntrada) {
                noDisponible();
                return;
            }
            enlaces().abrirEntrada(id);
            DimensionarFrmDatos(lugar.y(), lugar.x(), lugar.width(), lugar.height());
        });
        alLado(p->findChild<QWidget*>(QString::fromLatin1(e.lista)), b);
    }
    r.g->setRowStretch(r.fila + 1, 0);
    auto* otros = new QHBoxLayout;
    auto otro = [&](const char* nombre, const QString& texto) {
        auto* b = new QPushButton(texto, p);
        b->setObjectName(QString::fromLatin1(nombre));
        otros->addWidget(b);
        return b;
    };
    // Linking offspring belongs to the frame "Cría", under its lists.
    auto* cria = p->findChild<QGroupBox*>(QStringLiteral("Frame4"));
    auto* g4 = qobject_cast<QGridLayout*>(cria->layout());
    auto* vincular = new QPushButton(QStringLiteral("Vincular Cría"), cria);
    vincular->setObjectName(QStringLiteral("cmdVincularCria"));
    g4->addWidget(vincular, g4->rowCount(), 0, 1, 2);
    connect(vincular, &QPushButton::clicked, this, &frmAnimal::cmdVincularCria_Click);
    connect(otro("cmdGrafLecheActual", QStringLiteral("Lact. Act.")), &QPushButton::clicked, this,
            &frmAnimal::cmdGrafLecheActual_Click);
    otros->addStretch();
    r.g->addLayout(otros, r.fila + 1, 0, 1, 6);
    construirBotonesGraficos(p, r.g, r.fila + 2);
    r.g->setRowStretch(r.fila + 3, 1);
}

// F2 released on a list opens the editor of its events; the captions are
// shortcuts to the same editors: a double-click, or a single click on the
// milk recordings' caption.
void frmAnimal::marcarEditoresParto(QWidget* p)
{
    const std::pair<const char*, const char*> atajos[] = {
        {"cboServicioParto", "Servicios"}, {"cboPalpacionParto", "Palpaciones"}, {"cboAbortos", "Abortos"}, {"cboPeso", "Peso"},
        {"cboLana", "Lana"},               {"cboCondicion", "Condicion"},        {"cboLeche", "Leche"},     {"txtSecado", "Secado"}};
    for (const auto& [control, tipo] : atajos)
        if (QWidget* w = p->findChild<QWidget*>(QString::fromLatin1(control))) {
            w->setProperty("tipoEvento", QString::fromLatin1(tipo));
            // The drop-downs say so; the drying-off box has no tip.
            if (QLatin1String(control) != QLatin1String("txtSecado"))
                w->setToolTip(QStringLiteral("Oprima F2 para editar"));
            w->installEventFilter(this);
        }
    // The captions by name: several read "Fecha".
    const std::pair<const char*, const char*> rotulos[] = {
        {"lblServicion", "Servicios"},          {"lblReproductor", "Servicios"},     {"lblRaza", "Servicios"},
        {"lblResponsable", "Servicios"},        {"lblCtrlReproductivo", "Palpaciones"}, {"lblDiasGestacion", "Palpaciones"},
        {"lblHallazgos", "Palpaciones"},        {"lblTratamiento", "Palpaciones"},   {"lblAbortos", "Abortos"},
        {"lblObservaciones", "Abortos"},        {"lblPeso", "Peso"},                 {"lblFechaPesajes", "Peso"},
        {"lblGananciaDiaria", "Peso"},          {"lblCondicionCorp", "Condicion"},   {"lblFechaCondicionCorp", "Condicion"},
        {"lblKgsLana", "Lana"},                 {"lblFechaLana", "Lana"},            {"lblControlesLecheros", "Leche"},
        {"lblSecado", "Secado"}};
    for (const auto& [nombre, tipo] : rotulos)
        if (QLabel* l = p->findChild<QLabel*>(QString::fromLatin1(nombre))) {
            l->setProperty("editorRotulo", QString::fromLatin1(tipo));
            l->setProperty("editorClicSimple", QLatin1String(nombre) == QLatin1String("lblControlesLecheros"));
            l->installEventFilter(this);
        }
}

bool frmAnimal::eventFilter(QObject* objeto, QEvent* evento)
{
    // Entering one of these boxes takes its whole text (after a click has
    // placed its cursor). Only the two date boxes have their text rewritten
    // as a date: a registry number, number or score that reads as a date
    // would be changed and then saved.
    if (evento->type() == QEvent::FocusIn) {
        const std::initializer_list<QLineEdit*> cajas{m_txtNumero,          m_txtAsociacion,  m_txtAsociacionPadre,
                                                      m_txtAsociacionMadre, m_txtNumeroParto, m_txtPuntaje,
                                                      m_txtFechaDestete,    m_txtFechaSalida};
        // The name is taken whole too, never rewritten.
        if (auto* caja = qobject_cast<QLineEdit*>(objeto);
            caja && (caja == m_txtNombre || std::find(cajas.begin(), cajas.end(), caja) != cajas.end())) {
            const bool fecha = caja == m_txtFechaDestete || caja == m_txtFechaSalida;
            QTimer::singleShot(0, caja, [caja, fecha] {
                if (caja->hasFocus())
                    basDatos::NormalizarFechaControlActivo(fecha);
            });
        }
    }
    if (evento->type() == QEvent::MouseButtonPress && objeto->objectName() == QLatin1String("fondo")) {
        auto* fondo = static_cast<QWidget*>(objeto);
        if (!fondo->childAt(static_cast<QMouseEvent*>(evento)->position().toPoint()))
            seleccionarPestana(0);
        return false;
    }
    if (const QVariant rotulo = objeto->property("editorRotulo"); rotulo.isValid()) {
        const bool simple = objeto->property("editorClicSimple").toBool();
        if (evento->type() == (simple ? QEvent::MouseButtonRelease : QEvent::MouseButtonDblClick)) {
            EditarDatos(rotulo.toString(), NumeroParto(m_tabs->tabData(m_tabs->currentIndex()).toString()));
            return true;
        }
    }
    // Enter on the selector hands the keys on to the history tabs.
    if (evento->type() == QEvent::KeyRelease && objeto == m_cboIdentifica) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
            m_tabs->setFocus(Qt::OtherFocusReason);
    }
    if (evento->type() == QEvent::KeyPress && objeto->objectName() == QLatin1String("cboCriaParto")) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            cboCriaParto_Enter();
            return true;
        }
    }
    // Leaving a box by the user's own move (not to a message or a pop-up).
    if (evento->type() == QEvent::FocusOut && !m_cargando) {
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) {
            if (objeto == m_cboIdentifica) {
                // Going through the list only names an animal; leaving the
                // selector (Enter hands the focus on) loads it. Leaving it on
                // the animal shown keeps what was typed in its boxes.
                const qint64 nombrado =
                    m_cboIdentifica->currentIndex() <= 0 ? 0 : m_cboIdentifica->currentData().toLongLong();
                if (nombrado != m_idCargado)
                    cboIdentifica_LostFocus();
            } else if (objeto == m_txtNombre && m_cboIdentifica->currentIndex() <= 0) {
                // A new animal always takes the proposed number; a proposal
                // that cannot be read is the handler's and leaves the box open.
                if (AtraparErrores(QStringLiteral("txtNombre_LostFocus"), QStringLiteral("frmAnimal"), [&] {
                        m_txtNumero->setText(QString::number(NumeroPropuesto(*conexion())));
                    }))
                    m_txtNumero->setEnabled(false);
            } else if (objeto == m_cboMotivoIngreso) {
                // Entered by birth: on the farm since the day it was born.
                if (codigoDe(m_cboMotivoIngreso) == 1)
                    m_dtpIngresoGranja->setValue(m_dtpNacimiento->Value());
            } else if (objeto == m_txtNumero) {
                // Blank, letters or 0 are no number: the box is emptied at once.
                const auto n = LectorNumero::Numero(m_txtNumero->text());
                if (!n || *n == 0) {
                    informar(QStringLiteral("Debe asignar un número para continuar."));
                    m_txtNumero->clear();
                }
            } else if (objeto == m_txtFechaDestete && !m_txtFechaDestete->text().trimmed().isEmpty()) {
                const QDate d = FechaDeTexto(m_txtFechaDestete->text());
                if (!d.isValid() || (fechaDe(m_dtpNacimiento).isValid() && d < fechaDe(m_dtpNacimiento))) {
                    informar(!d.isValid() ? QStringLiteral("Debe capturar una fecha válida.")
                                          : QStringLiteral("La fecha de destete no puede ser menor a la fecha del nacimiento."));
                    m_txtFechaDestete->vaciar();
                } else {
                    m_txtFechaDestete->setDate(d);
                }
            } else if (objeto == m_txtFechaSalida) {
                const QString t = m_txtFechaSalida->text().trimmed();
                const QDate d = FechaDeTexto(t);
                if (!t.isEmpty() && m_cboIdentifica->currentIndex() <= 0) {
                    Dialogos::MsgBox(QStringLiteral("No puede registrar la salida del animal sin haberlo creado."), Dialogos::vbOKOnly);
                    m_txtFechaSalida->vaciar();
                } else if (t.isEmpty()) {
                    if (m_cboMotivoSalida->count() > 0)
                        m_cboMotivoSalida->setCurrentIndex(0);
                } else if (!d.isValid()) {
                    informar(QStringLiteral("Debe ser fecha."));
                    m_txtFechaSalida->vaciar();
                } else if (fechaDe(m_dtpIngresoGranja).isValid() && d < fechaDe(m_dtpIngresoGranja)) {
                    informar(QStringLiteral("La fecha de salida no puede ser menor a la de ingreso a la finca."));
                    m_txtFechaSalida->vaciar();
                } else {
                    m_txtFechaSalida->setDate(d);
                }
            }
        }
    }
    if (evento->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton
        && (objeto == m_txtRazaMadre || objeto == m_txtRazaPadre)) {
        if (objeto == m_txtRazaMadre)
            txtRazaMadre_Click();
        else
            txtRazaPadre_Click();
        return true;
    }
    if (evento->type() == QEvent::MouseButtonRelease && objeto->objectName() == QLatin1String("lblMadre")) {
        lblMadre_Click();
        return true;
    }
    if (evento->type() == QEvent::MouseButtonRelease && objeto->objectName() == QLatin1String("lblCria")) {
        lblCria_Click();
        return true;
    }
    if (evento->type() == QEvent::MouseButtonDblClick && objeto->objectName() == QLatin1String("lblPadre")) {
        lblPadre_DblClick();
        return true;
    }
    // A double-click on the chip's caption tells when it was assigned.
    if (evento->type() == QEvent::MouseButtonDblClick && objeto->objectName() == QLatin1String("Label64")) {
        const qint64 id = NumeroDe(m_txtNumero->text());
        QVariant f;
        // A failed read goes to the central handler; nothing is shown then.
        if (id > 0
            && AtraparErrores(QStringLiteral("Label64_DblClick"), QStringLiteral("frmAnimal"), [&] {
                   f = conexion()->scalar(QStringLiteral("SELECT FechaAsignMicro FROM Animales WHERE IDAnimal = ?"), {id});
               }, 1)) {
            // The date as the program writes one as text: its time only when it has one.
            const QDateTime d = db::toDateTime(f);
            if (d.isValid())
                Dialogos::MsgBox(QStringLiteral("La fecha de asignación del microchip fue el ")
                                 + db::formatDateTime(d.date(), d.time(), u"General Date"));
        }
        return true;
    }
    if (evento->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F2) {
        const QString tipo = objeto->property("tipoEvento").toString();
        auto* w = qobject_cast<QWidget*>(objeto);
        if (!tipo.isEmpty() && w && w->isEnabled()) {
            EditarDatos(tipo, NumeroParto(m_tabs->tabData(m_tabs->currentIndex()).toString()));
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmAnimal::CargarDatosParto(int parto)
{
    const qint64 id = m_cboIdentifica->currentData().toLongLong();
    if (m_cmdApply->text() == QLatin1String("C&errar"))
        m_cmdApply->setText(QStringLiteral("Aplicar"));
    // Each read goes to the central handler as its own step, the pointer
    // back first: going on leaves that part empty, leaving shows what was
    // read with the rest empty (never the previous calving's figures).
    std::optional<CursorEspera> espera(std::in_place);
    const ResumenParto::Resumen r =
        ResumenParto::Cargar(*conexion(), id, parto, fechaDe(m_dtpNacimiento), [&](int numero, const std::function<void()>& leer) {
            Trampa trampa(numero);
            trampa.antes = [&espera](const db::Error&) { espera.reset(); };
            return AtraparErrores(QStringLiteral("CargarDatosParto"), QStringLiteral("frmAnimal"), leer, trampa).siguio();
        });
    espera.reset();
    auto poner = [this](const char* nombre, const QString& t) {
        if (auto* e = m_panelParto->findChild<QLineEdit*>(QString::fromUtf8(nombre)))
            e->setText(t);
    };
    auto listaDe = [this](const char* nombre, const ResumenParto::Lineas& l) {
        if (auto* c = m_panelParto->findChild<QComboBox*>(QString::fromLatin1(nombre))) {
            c->clear();
            for (const auto& x : l)
                c->addItem(x.texto, x.dato);
            c->setCurrentIndex(c->count() > 0 ? 0 : -1);
        }
    };
    poner("txtFechaParto", r.txtFechaParto);
    poner("txtTipoParto", r.txtTipoParto);
    poner("txtInterparto", r.txtInterparto);
    poner("txtFechaPartoAnterior", r.txtFechaPartoAnterior);
    m_panelParto->findChild<QLabel*>(QStringLiteral("LabelPartoAnterior"))->setText(r.etiquetaAnterior);
    poner("txtSexoParto", r.txtSexoParto);
    poner("txtPesoNacimientoCria", r.txtPesoNacimientoCria);
    poner("txtFechaEsperada", r.txtFechaEsperada);
    poner("txtPalpServ", r.txtPalpServ);
    poner("txtDiasAbiertos", r.diasAbiertos);
    poner("txtOrdeño", r.ordeno);
    poner("txtLitros", r.litros);
    poner("txt305Dias", r.dias305);
    poner("txtDuracion", r.duracion);
    poner("txtPromedio", r.promedio);
    poner("txtSecado", r.secado);
    // The lactation's figures are shown, never edited; the drying-off box
    // alone is enabled, when it shows a date, for its F2 to the editor.
    for (const char* nombre : {"txtOrdeño", "txtLitros", "txt305Dias", "txtDuracion", "txtPromedio", "txtSecado"})
        if (auto* e = m_panelParto->findChild<QLineEdit*>(QString::fromUtf8(nombre)))
            e->setEnabled(QLatin1String(nombre) == QLatin1String("txtSecado") && !r.secado.isEmpty());
    listaDe("cboCriaParto", r.crias);
    if (!r.criaUnoListada)
        m_panelParto->findChild<QComboBox*>(QStringLiteral("cboCriaParto"))->setCurrentIndex(-1);
    listaDe("cboCriaPeso", r.pesosCria);
    listaDe("cboServicioParto", r.servicios);
    listaDe("cboPalpacionParto", r.palpaciones);
    listaDe("cboAbortos", r.abortos);
    listaDe("cboPeso", r.pesos);
    listaDe("cboCondicion", r.condicion);
    listaDe("cboLana", r.lana);
    listaDe("cboLeche", r.leche);
    m_panelParto->findChild<QFrame*>(QStringLiteral("fraDatosParto"))->setVisible(r.conParto);
    m_panelParto->findChild<QGroupBox*>(QStringLiteral("fraLeche"))->setVisible(r.conParto);
    m_cmdBorrar->setEnabled(r.borrarHabilitado);
}
