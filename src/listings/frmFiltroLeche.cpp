/*
 * Gathers the criteria of a milk listing (a date interval, a buyer, bonuses and three comparison
 * values) and runs the listing from them. The constructor builds and wires the controls, then
 * fills the lists and dates, with each database read under its own trap. The controls are the only
 * state: Criterios turns them into one value, which both the validation and the run take. Aceptar
 * validates first and closes the window only when the listing was shown.
 */
#include "listings/frmFiltroLeche.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/grid/Twips.h"
#include "core/ui/CajaFecha.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace basListados {

namespace {

const QString kModulo = QStringLiteral("frmFiltroLeche");

// Hands back the same pointer with its own type, so a control can be created, named and stored in
// one expression.
template <class W>
W* nombrar(W* w, const char* nombre)
{
    w->setObjectName(QString::fromLatin1(nombre));
    return w;
}

}  // namespace

frmFiltroLeche::frmFiltroLeche(QWidget* parent) : QWidget(parent)
{
    setObjectName(kNombre);
    setWindowTitle(QStringLiteral("Filtro Listado Leche"));
    // No control box: the window closes through its own buttons.
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint);
    auto etiqueta = [this](const QString& texto, const char* nombre) { return nombrar(new QLabel(texto, this), nombre); };
    dpFechaInicio = nombrar(new CajaFecha(this), "dpFechaInicio");
    dpFechaFinal = nombrar(new CajaFecha(this), "dpFechaFinal");
    cboCliente = nombrar(new QComboBox(this), "cboCliente");
    lstBonificaciones = nombrar(new QListWidget(this), "lstBonificaciones");
    lstBonificaciones->setSelectionMode(QAbstractItemView::MultiSelection);
    txtMayorQue = nombrar(new QLineEdit(this), "txtMayorQue");
    txtMenorQue = nombrar(new QLineEdit(this), "txtMenorQue");
    txtIgualA = nombrar(new QLineEdit(this), "txtIgualA");
    for (QLineEdit* t : {txtMayorQue, txtMenorQue, txtIgualA})
        t->setMaximumWidth(60);
    cmdAceptar = nombrar(new QPushButton(QStringLiteral("&Aceptar"), this), "cmdAceptar");
    // The window is a QWidget and not a QDialog, so this flag alone does not make Enter accept;
    // keyPressEvent does that.
    cmdAceptar->setDefault(true);
    cmdCancelar = nombrar(new QPushButton(QStringLiteral("&Cancelar"), this), "cmdCancelar");
    dpFechaInicio->setCampo(QStringLiteral("Inicio del Intervalo"));
    dpFechaFinal->setCampo(QStringLiteral("Final del Intervalo"));

    // Dates left, buyer right; below, the bonus list between the buttons and its criteria.
    auto* g = new QGridLayout(this);
    g->addWidget(etiqueta(QStringLiteral("Fecha de Proyección"), "Label3"), 0, 1);
    g->addWidget(etiqueta(QStringLiteral("Cliente"), "Label4"), 0, 2, Qt::AlignCenter);
    g->addWidget(etiqueta(QStringLiteral("Inicio del Intervalo"), "Label1"), 1, 0);
    g->addWidget(dpFechaInicio, 1, 1);
    g->addWidget(cboCliente, 1, 2);
    g->addWidget(etiqueta(QStringLiteral("Final del Intervalo"), "Label2"), 2, 0);
    g->addWidget(dpFechaFinal, 2, 1);
    g->addWidget(etiqueta(QStringLiteral("Bonificaciones"), "Label5"), 3, 0);
    g->addWidget(lstBonificaciones, 3, 1, 5, 1);
    auto* criterios = new QFormLayout;
    criterios->addRow(etiqueta(QStringLiteral("Criterios Bonificaciones"), "Label9"));
    criterios->addRow(etiqueta(QStringLiteral("Mayor que"), "Label6"), txtMayorQue);
    criterios->addRow(etiqueta(QStringLiteral("Menor que"), "Label7"), txtMenorQue);
    criterios->addRow(etiqueta(QStringLiteral("Igual a"), "Label8"), txtIgualA);
    g->addLayout(criterios, 3, 2, 5, 1);
    g->addWidget(cmdAceptar, 4, 0);
    g->addWidget(cmdCancelar, 5, 0);
    g->setRowStretch(7, 1);

    connect(cmdAceptar, &QPushButton::clicked, this, &frmFiltroLeche::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QWidget::close);
    IniciarObjetos();
    // A fixed single border, 6360 x 3735 twips inside, grown where the font needs more.
    Twips::fixAtLeast(this, 6360, 3735);
}

void frmFiltroLeche::IniciarObjetos()
{
    // Each step has its own trap: told to go on, a failed buyer list still
    // leaves the dates and the bonus list in place.
    AtraparErrores(QStringLiteral("IniciarObjetos"), kModulo, [&] {
        const auto c = FarmHandles::farmConnection();
        // A missing connection is thrown inside the trap, so it is told the same way as a failed
        // read.
        if (!c)
            throw db::makeError(db::err::kInvalidObject);
        cboCliente->clear();
        cboCliente->addItem(QStringLiteral("(Seleccione)"), 0);
        // The buyers are the general list filler's: a failed read is told
        // under its name.
        AtraparErrores(QStringLiteral("CargarComboGral"), QStringLiteral("basFunciones"), [&] {
            // Entry 0, the "(Seleccione)" line, stays; whatever follows it is dropped before the
            // buyers are added.
            while (cboCliente->count() > 1)
                cboCliente->removeItem(1);
            for (const auto& [id, nombre] : FiltroLeche::Compradores(*c))
                cboCliente->addItem(nombre, id);
        });
    });
    // Opens with no entry current, not even "(Seleccione)". Criterios takes index -1 and index 0
    // alike as no buyer.
    cboCliente->setCurrentIndex(-1);
    const QDate hoy = Reloj::Hoy();
    dpFechaFinal->setDate(hoy);
    // A fixed 365 days back, not a calendar year: for 1 March 2024 the interval starts on 2 March
    // 2023, because 29 February lies between.
    dpFechaInicio->setDate(hoy.addDays(-365));
    CargarListaBonificaciones();
}

void frmFiltroLeche::CargarListaBonificaciones()
{
    AtraparErrores(QStringLiteral("CargarListaBonificaciones"), kModulo, [&] {
        const auto c = FarmHandles::farmConnection();
        if (!c)
            throw db::makeError(db::err::kInvalidObject);
        lstBonificaciones->clear();
        lstBonificaciones->addItems(FiltroLeche::Bonificaciones(*c));
    });
}

FiltroLeche::Criterios frmFiltroLeche::Criterios() const
{
    FiltroLeche::Criterios k;
    k.inicio = dpFechaInicio->date();
    k.fin = dpFechaFinal->date();
    // 0 stands for no buyer. The buyers begin at index 1, so a current index of 2 gives the id
    // stored with the second one.
    k.comprador = cboCliente->currentIndex() > 0 ? cboCliente->currentData().toLongLong() : 0;
    for (int i = 0; i < lstBonificaciones->count(); ++i)
        if (lstBonificaciones->item(i)->isSelected())
            k.bonificaciones << lstBonificaciones->item(i)->text();
    // The three limits go on as typed text; no number is parsed here, so an empty or malformed
    // entry reaches FiltroLeche unchanged.
    k.igual = txtIgualA->text();
    k.mayor = txtMayorQue->text();
    k.menor = txtMenorQue->text();
    return k;
}

QString frmFiltroLeche::validarForma() const
{
    return FiltroLeche::Validar(Criterios(), Reloj::Hoy());
}

void frmFiltroLeche::cmdAceptar_Click()
{
    // An empty text means the criteria passed. Otherwise it is appended straight after the colon
    // of the message, and the window stays open for corrections.
    const QString errores = validarForma();
    if (!errores.isEmpty()) {
        Dialogos::MsgBox(QStringLiteral("Hubo errores en los siguientes campos:") + errores,
                         Dialogos::vbOKOnly | Dialogos::vbInformation, QStringLiteral("Error en Datos"));
        return;
    }
    // The controls are read again, with no dialog between the two reads. Any result other than
    // Mostrado leaves the window open with its criteria.
    if (FiltroLeche::Listar(Criterios()) == basListados::Fin::Mostrado)
        close();
}

// Aceptar is the default button and Cancelar the cancel one: Enter that the
// control in focus leaves accepts (a button in focus is pressed instead),
// Escape closes.
void frmFiltroLeche::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Enter on the numeric pad carries KeypadModifier and still counts; with Ctrl, Shift or Alt
    // held the key goes on to the base class.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & ~Qt::KeypadModifier)) {
        // focusWidget covers the whole application, so the ancestor test keeps a focused button of
        // another window from being pressed.
        auto* boton = qobject_cast<QPushButton*>(QApplication::focusWidget());
        (boton && isAncestorOf(boton) ? boton : cmdAceptar)->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace basListados
