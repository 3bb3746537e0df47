/*
 * Builds and runs the window that edits one milk sale at a time, between its boxes and the
 * VentaLeche functions that read, check, price and store it. Navigation buttons ask m_navegacion
 * for a step, and ir turns that step into a blank window or a loaded sale. Leer gathers the boxes
 * into one Controles value, which feeds both the pricing on leaving a value and the check and save
 * in Aplicar. Two pieces of state tie this together: the hidden txtIDMercado, empty while the sale
 * is not stored, and m_nuevo, which MarcarCambio raises only while that key is empty. m_cargando
 * must be on while code fills the controls, so that filling does not count as an edit.
 */
#include "economy/frmMercadoLeche.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/grid/Twips.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/WindowManager.h"
#include "core/ui/basFuncionesCombos.h"
#include "entry/frmDatos.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace VentaLeche;

namespace {

QLineEdit* caja(QWidget* padre, const QString& nombre)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(nombre);
    return e;
}

// Gives the key of the listed row the combo stands on, or nothing when the text is not that row's.
// An editable combo can keep its current index while the user types: with "Ana" chosen and "Ana B"
// typed, the index still points at "Ana", and only the text comparison stops Ana's key from being
// used for the other name.
std::optional<qint64> dato(const QComboBox* c)
{
    if (c->currentIndex() < 0 || c->currentText() != c->itemText(c->currentIndex()))
        return std::nullopt;
    return c->currentData().toLongLong();
}

QLabel* rotulo(QWidget* padre, const QString& t, QWidget* buddy)
{
    auto* l = new QLabel(t, padre);
    l->setBuddy(buddy);
    return l;
}

// Selects the row holding this key. A key that is not in the list gives index -1, and the text is
// then blanked too, so the name shown for the previous sale cannot stay behind.
void elegirPorDato(QComboBox* c, qint64 valor)
{
    const int i = c->findData(valor);
    c->setCurrentIndex(i);
    if (i < 0)
        c->setEditText(QString());
}

}  // namespace

frmMercadoLeche::frmMercadoLeche(QWidget* parent) : QWidget(parent)
{
    // The order of the steps below matters: the boxes and buttons must exist before the group
    // boxes, the focus chain and the connections use their pointers, and the reset comes after
    // them because it fills finished controls.
    setObjectName(kNombreVentana);
    setWindowTitle(u"Mercado de Leche"_s);
    crearCajas();
    crearBotones();
    QGroupBox* arriba = construirCabecera();
    QGroupBox* datos = construirValores();
    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {cmdIrPrimero, cmdIrAnterior, cmdIrPosterior, cmdIrUltimo, cmdAgrNuevo, cmdVerMas})
        botones->addWidget(b);
    botones->addStretch();
    for (QPushButton* b : {cmdAceptar, cmdCancelar, cmdAplicar})
        botones->addWidget(b);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(arriba);
    todo->addWidget(datos);
    todo->addLayout(botones);
    ordenarFoco();
    conectar();

    ResetearControles();
    // A failed read of the sales goes to the central handler; past it the
    // walk has no sales.
    QList<qint64> claves;
    AtraparErrores(u"Form_Load"_s, u"frmMercadoLeche"_s, [&] {
        if (auto c = FarmHandles::farmConnection())
            claves = Claves(*c);
    });
    // Created even when no keys could be read, because the navigation buttons dereference it
    // without a test.
    m_navegacion = std::make_unique<Navegacion>(claves);
    // ResetearControles ends by marking the sale as new, so the mark is taken back here: a window
    // just opened and untouched is not yet a new sale. The first typed letter sets it again
    // through MarcarCambio.
    m_nuevo = false;
    // A fixed dialog border, 11055 x 5790 twips inside, grown where the font needs more.
    Twips::fixAtLeast(this, 11055, 5790);
}

// Every box of the sale, in the order they are read.
void frmMercadoLeche::crearCajas()
{
    cboComprador = new QComboBox(this);
    cboComprador->setEditable(true);
    // Return ends the typing only and nothing completes it: the list holds
    // the table's rows, and a typed name is offered as new when the box is
    // left, even one that begins like a listed name.
    cboComprador->setInsertPolicy(QComboBox::NoInsert);
    cboComprador->setCompleter(nullptr);
    cboComprador->setObjectName(u"cboComprador"_s);
    // The date boxes start without a date; ResetearControles puts today in all three before the
    // constructor ends.
    dpFecha = new CajaFecha(QDate(), this);
    dpFechaInicio = new CajaFecha(QDate(), this);
    dpFechaFinal = new CajaFecha(QDate(), this);
    txtFactura = caja(this, u"txtFactura"_s);
    txtPrecioBase = caja(this, u"txtPrecioBase"_s);
    txtLitrosLeche = caja(this, u"txtLitrosLeche"_s);
    txtBonVolumen = caja(this, u"txtBonVolumen"_s);
    txtPorGrasa = caja(this, u"txtPorGrasa"_s);
    txtPorGrasa->setMaxLength(100);
    txtBonGrasa = caja(this, u"txtBonGrasa"_s);
    txtUFC = caja(this, u"txtUFC"_s);
    txtBonUFC = caja(this, u"txtBonUFC"_s);
    txtReductasa = caja(this, u"txtReductasa"_s);
    txtBonReductasa = caja(this, u"txtBonReductasa"_s);
    txtPorProteinas = caja(this, u"txtPorProteinas"_s);
    txtPorProteinas->setMaxLength(3);
    txtBonProteinas = caja(this, u"txtBonProteinas"_s);
    txtPorSolidosTot = caja(this, u"txtPorSolidosTot"_s);
    txtBonSolTot = caja(this, u"txtBonSolTot"_s);
    txtCCSS = caja(this, u"txtCCSS"_s);
    txtBonCCSS = caja(this, u"txtBonCCSS"_s);
    txtTemperatura = caja(this, u"txtTemperatura"_s);
    txtBonTemperatura = caja(this, u"txtBonTemperatura"_s);
    cboFrecRecoleccion = new QComboBox(this);
    txtBonFrecRecol = caja(this, u"txtBonFrecRecol"_s);
    cboOtros = new QComboBox(this);
    // The line edit made here must stay the combo's own: conectar hooks its textEdited signal and
    // ResetearControles compares against its pointer. Switching editable off and on later would
    // create another one without that connection.
    cboOtros->setEditable(true);
    cboOtros->setInsertPolicy(QComboBox::NoInsert);
    cboOtros->setCompleter(nullptr);
    txtBonOtros = caja(this, u"txtBonOtros"_s);
    txtLitrosCuota = caja(this, u"txtLitrosCuota"_s);
    txtPrecioCuota = caja(this, u"txtPrecioCuota"_s);
    txtPrecioPromedio = caja(this, u"txtPrecioPromedio"_s);
    txtPrecioTotal = caja(this, u"txtPrecioTotal"_s);
    QFont negrita = txtPrecioTotal->font();
    negrita.setBold(true);
    negrita.setPointSizeF(9.75);
    txtPrecioTotal->setFont(negrita);
    txtIDMercado = caja(this, u"txtIDMercado"_s);
    txtIDMercado->hide();
}

// The record's navigation, the list and the window's three buttons.
void frmMercadoLeche::crearBotones()
{
    auto boton = [this](const QString& texto) { return new QPushButton(texto, this); };
    cmdIrPrimero = boton(u"<<"_s);
    cmdIrAnterior = boton(u"<"_s);
    cmdIrPosterior = boton(u">"_s);
    cmdIrUltimo = boton(u">>"_s);
    cmdAgrNuevo = boton(u">*"_s);
    cmdVerMas = boton(u"&Ver Lista"_s);
    cmdAceptar = boton(u"&Aceptar"_s);
    cmdCancelar = boton(u"&Cancelar"_s);
    cmdAplicar = boton(u"A&plicar"_s);
    for (QPushButton* b : {cmdIrPrimero, cmdIrAnterior, cmdIrPosterior, cmdIrUltimo, cmdAgrNuevo}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        b->setFixedWidth(32);
    }
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
}

// Buyer, invoice and period on top.
QGroupBox* frmMercadoLeche::construirCabecera()
{
    auto* arriba = new QGroupBox(this);
    auto* ga = new QGridLayout(arriba);
    // Captions and boxes are created as children of the window, but adding them to this layout
    // moves them under the group box. Code that looks for them from the window therefore has to
    // search recursively, as findChildren does by default.
    ga->addWidget(rotulo(this, u"Comprador"_s, cboComprador), 0, 0);
    ga->addWidget(rotulo(this, u"Fecha Factura"_s, dpFecha), 0, 1);
    ga->addWidget(cboComprador, 1, 0);
    ga->addWidget(dpFecha, 1, 1);
    ga->addWidget(rotulo(this, u"Factura Nº"_s, txtFactura), 2, 0);
    ga->addWidget(rotulo(this, u"Precio Base"_s, txtPrecioBase), 2, 1);
    ga->addWidget(txtFactura, 3, 0);
    ga->addWidget(txtPrecioBase, 3, 1);
    auto* periodo = new QGroupBox(u"Periodo de Facturación"_s, arriba);
    auto* gp = new QGridLayout(periodo);
    gp->addWidget(rotulo(this, u"Fecha Inicio"_s, dpFechaInicio), 0, 0);
    gp->addWidget(rotulo(this, u"Fecha Final"_s, dpFechaFinal), 0, 1);
    gp->addWidget(dpFechaInicio, 1, 0);
    gp->addWidget(dpFechaFinal, 1, 1);
    ga->addWidget(periodo, 0, 2, 4, 1);
    return arriba;
}

// The values in three columns, each caption beside its box.
std::array<QList<QPair<QString, QWidget*>>, 3> frmMercadoLeche::columnasValores() const
{
    // Both the grid and the focus order come from this table, so moving an entry changes where the
    // box stands and when Tab reaches it. The position in each list is the grid row. It holds the
    // pointers as they are at the call, so crearCajas must have run.
    return {{
        {{u"Litros Leche"_s, txtLitrosLeche}, {u"Bon. por Volumen"_s, txtBonVolumen}, {u"% de Grasa"_s, txtPorGrasa},
         {u"Bon. por Grasa"_s, txtBonGrasa}, {u"UFC"_s, txtUFC}, {u"Bon. por UFC"_s, txtBonUFC}, {u"MUN"_s, txtReductasa},
         {u"Bon. por MUN"_s, txtBonReductasa}},
        {{u"% de Proteina"_s, txtPorProteinas}, {u"Bon. por Proteina"_s, txtBonProteinas},
         {u"Sólidos Totales"_s, txtPorSolidosTot}, {u"Bon. por Sólidos Totales"_s, txtBonSolTot}, {u"CCSS"_s, txtCCSS},
         {u"Bon. por CCSS"_s, txtBonCCSS}, {u"Temperatura"_s, txtTemperatura}, {u"Bon. por Temperatura"_s, txtBonTemperatura}},
        {{u"Frec. Recol"_s, cboFrecRecoleccion}, {u"Bon. Frec. Recol"_s, txtBonFrecRecol}, {u"Otros"_s, cboOtros},
         {u"Bon. por Otros"_s, txtBonOtros}, {u"Litros Cuota Periodo"_s, txtLitrosCuota}, {u"Precio Cuota"_s, txtPrecioCuota},
         {u"Precio Prom. Lt."_s, txtPrecioPromedio}, {u"Venta Total"_s, txtPrecioTotal}},
    }};
}

QGroupBox* frmMercadoLeche::construirValores()
{
    auto* datos = new QGroupBox(this);
    auto* gd = new QGridLayout(datos);
    const auto columnas = columnasValores();
    // Each list takes two grid columns, caption then box: list 1 uses grid columns 2 and 3.
    for (int c = 0; c < 3; ++c)
        for (int f = 0; f < columnas[c].size(); ++f) {
            QWidget* caja = columnas[c][f].second;
            // The two quota boxes stand side by side, each under its centred caption.
            if (caja == txtLitrosCuota || caja == txtPrecioCuota) {
                // The two entries share the two rows they would have filled one under the other.
                // In list 2, txtLitrosCuota is entry 4: caption at row 4, column 4, box at row 5.
                // txtPrecioCuota is entry 5: moved one row up and one column right, its caption is
                // at row 4, column 5, and its box at row 5. The two must stay adjacent and in this
                // order, or they would land on other cells.
                const int col = c * 2 + (caja == txtPrecioCuota ? 1 : 0);
                const int fila = f - (caja == txtPrecioCuota ? 1 : 0);
                gd->addWidget(rotulo(this, columnas[c][f].first, caja), fila, col, Qt::AlignHCenter | Qt::AlignBottom);
                gd->addWidget(caja, fila + 1, col);
                continue;
            }
            gd->addWidget(rotulo(this, columnas[c][f].first, caja), f, c * 2);
            gd->addWidget(caja, f, c * 2 + 1);
        }
    return datos;
}

// Focus: buyer, invoice, base price, the columns, the buttons, then the dates.
void frmMercadoLeche::ordenarFoco()
{
    const auto columnas = columnasValores();
    QList<QWidget*> orden{cboComprador, txtFactura, txtPrecioBase};
    for (int c = 0; c < 3; ++c)
        for (const auto& [texto, w] : columnas[c])
            orden << w;
    orden << cmdIrPrimero << cmdIrAnterior << cmdIrPosterior << cmdIrUltimo << cmdVerMas << cmdAceptar << cmdCancelar
          << cmdAplicar << cmdAgrNuevo << dpFechaInicio << dpFechaFinal << dpFecha;
    // setTabOrder links one pair at a time, so the chain is built from the front, each widget
    // becoming the start of the next pair.
    for (int i = 0; i + 1 < orden.size(); ++i)
        setTabOrder(orden[i], orden[i + 1]);
}

// Leaving a value prices the sale; any edit marks it changed.
void frmMercadoLeche::conectar()
{
    // Membership in this list decides which boxes trigger Recalcular in eventFilter.
    // txtPrecioPromedio is not in it, so leaving the average price does not price the sale again.
    m_valores = {txtPrecioBase, txtLitrosLeche, txtBonVolumen, txtPorGrasa, txtBonGrasa, txtUFC, txtBonUFC, txtReductasa,
                 txtBonReductasa, txtPorProteinas, txtBonProteinas, txtPorSolidosTot, txtBonSolTot, txtCCSS, txtBonCCSS,
                 txtTemperatura, txtBonTemperatura, txtBonFrecRecol, txtBonOtros, txtLitrosCuota, txtPrecioCuota,
                 txtPrecioTotal};
    for (QLineEdit* e : m_valores) {
        e->installEventFilter(this);
        // textEdited fires for typing only, not for setText, so the texts written by loading,
        // resetting and pricing do not come through here.
        connect(e, &QLineEdit::textEdited, this, &frmMercadoLeche::MarcarCambio);
    }
    connect(txtFactura, &QLineEdit::textEdited, this, &frmMercadoLeche::MarcarCambio);
    // The filter goes on the combo and not on its line edit: an editable QComboBox is the focus
    // proxy of its line edit, so the combo is the one that receives the focus events.
    cboComprador->installEventFilter(this);
    cboOtros->installEventFilter(this);
    connect(cboComprador->lineEdit(), &QLineEdit::textEdited, this, &frmMercadoLeche::MarcarCambio);
    connect(cboOtros->lineEdit(), &QLineEdit::textEdited, this, &frmMercadoLeche::MarcarCambio);
    for (CajaFecha* f : {dpFecha, dpFechaInicio, dpFechaFinal})
        connect(f, &CajaFecha::dateChanged, this, &frmMercadoLeche::MarcarCambio);

    connect(cmdIrPrimero, &QPushButton::clicked, this, [this] { ir(m_navegacion->Primero()); });
    connect(cmdIrUltimo, &QPushButton::clicked, this, [this] { ir(m_navegacion->Ultimo()); });
    // The previous step needs to know whether a stored sale is on screen or a blank one, and the
    // hidden key tells which.
    connect(cmdIrAnterior, &QPushButton::clicked, this,
            [this] { ir(m_navegacion->Anterior(!txtIDMercado->text().isEmpty())); });
    connect(cmdIrPosterior, &QPushButton::clicked, this, [this] { ir(m_navegacion->Siguiente()); });
    connect(cmdAgrNuevo, &QPushButton::clicked, this, [this] { ir(m_navegacion->Nueva()); });
    connect(cmdAplicar, &QPushButton::clicked, this, [this] { Aplicar(); });
    // Closes only after a successful store; a problem or a failed save leaves the window open with
    // what was typed.
    connect(cmdAceptar, &QPushButton::clicked, this, [this] {
        if (Aplicar())
            close();
    });
    connect(cmdCancelar, &QPushButton::clicked, this, &QWidget::close);
    // Esc is the cancel button's key anywhere in the window.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    // Goes through the button's click, so Esc and the button share one path and closing asks
    // nothing about unsaved values.
    connect(esc, &QShortcut::activated, cmdCancelar, &QPushButton::click);
    connect(cmdVerMas, &QPushButton::clicked, this, &frmMercadoLeche::VerLista);
}

frmMercadoLeche::~frmMercadoLeche() = default;

// Turns the window into a blank new sale: lists filled, dates at today, texts and key empty. It
// runs once from the constructor, before m_navegacion exists, so it must not use the navigation,
// and later for each step that asks for a new sale.
void frmMercadoLeche::ResetearControles()
{
    m_cargando = true;
    basFunciones::CargarComboGralTipoConexion(cboComprador, u"ListaCompradores"_s, u"Descripcion"_s, u"IDComprador"_s,
                                              u"Descripcion"_s, false, u"1"_s, 0);
    cboComprador->setCurrentIndex(-1);
    cboComprador->setEditText(QString());
    basFunciones::CargarComboGralTipoConexion(cboOtros, u"ListaMotivosBonificacionLeche"_s, u"Descripcion"_s,
                                              u"IDMotivoBonificacion"_s, u"Descripcion"_s, false, u"1"_s, 0);
    // A blank row with key 0 heads the motives, so the user can go back to none. cargarDatosLeche
    // relies on it as well: a sale without a motive is looked up as 0 and lands on this row.
    cboOtros->insertItem(0, QString(), 0);
    cboOtros->setCurrentIndex(-1);
    cboOtros->setEditText(QString());
    cboFrecRecoleccion->clear();
    cboFrecRecoleccion->addItem(u"(Seleccione)"_s, 0);
    cboFrecRecoleccion->addItem(u"1 día"_s, 1);
    cboFrecRecoleccion->addItem(u"2 días"_s, 2);
    cboFrecRecoleccion->addItem(u"3 días"_s, 3);
    cboFrecRecoleccion->setCurrentIndex(0);
    for (CajaFecha* f : {dpFecha, dpFechaFinal, dpFechaInicio})
        f->setDate(Reloj::Hoy());
    // Text boxes only: the date boxes are line edits too, and keep today.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (e != cboComprador->lineEdit() && e != cboOtros->lineEdit() && !qobject_cast<CajaFecha*>(e))
            e->clear();
    m_cargando = false;
    // A blank window stands for a new sale, as if edited.
    MarcarCambio();
}

// Raises m_nuevo at an edit, but only for a sale without a key. Editing a stored sale therefore
// never turns it into a new one, and changes made while code fills the controls are ignored.
void frmMercadoLeche::MarcarCambio()
{
    if (!m_cargando && txtIDMercado->text().isEmpty())
        m_nuevo = true;
}

// Takes a snapshot of the controls with the texts exactly as typed; nothing is converted or
// checked here. A buyer who is not in the list leaves comprador unset while compradorTexto still
// carries the typed name.
Controles frmMercadoLeche::Leer() const
{
    Controles v;
    v.comprador = dato(cboComprador);
    v.compradorTexto = cboComprador->currentText();
    v.factura = txtFactura->text();
    v.fecha = dpFecha->date();
    v.fechaInicio = dpFechaInicio->date();
    v.fechaFinal = dpFechaFinal->date();
    v.precioBase = txtPrecioBase->text();
    v.litrosLeche = txtLitrosLeche->text();
    v.bonVolumen = txtBonVolumen->text();
    v.porGrasa = txtPorGrasa->text();
    v.bonGrasa = txtBonGrasa->text();
    v.ufc = txtUFC->text();
    v.bonUfc = txtBonUFC->text();
    v.reductasa = txtReductasa->text();
    v.bonReductasa = txtBonReductasa->text();
    v.porProteinas = txtPorProteinas->text();
    v.bonProteinas = txtBonProteinas->text();
    v.porSolidosTot = txtPorSolidosTot->text();
    v.bonSolTot = txtBonSolTot->text();
    v.ccss = txtCCSS->text();
    v.bonCcss = txtBonCCSS->text();
    v.temperatura = txtTemperatura->text();
    v.bonTemperatura = txtBonTemperatura->text();
    // With no row selected the data is an invalid QVariant, which toInt turns into 0, the same
    // value as "(Seleccione)".
    v.frecRecoleccion = std::max(0, cboFrecRecoleccion->currentData().toInt());
    v.bonFrecRecol = txtBonFrecRecol->text();
    v.otros = dato(cboOtros);
    v.bonOtros = txtBonOtros->text();
    v.litrosCuota = txtLitrosCuota->text();
    v.precioCuota = txtPrecioCuota->text();
    v.precioPromedio = txtPrecioPromedio->text();
    v.precioTotal = txtPrecioTotal->text();
    // The key is set only for a sale that is already stored; for a new one it stays unset.
    if (!txtIDMercado->text().isEmpty())
        v.idMercado = txtIDMercado->text().toLongLong();
    return v;
}

// Reads the whole sale into v before touching any control, so a failure, a missing connection or a
// key that yields no sale leaves the window entirely as it was, never half filled.
void frmMercadoLeche::cargarDatosLeche(qint64 idMercado)
{
    // A failed read goes to the central handler; past it the window is left
    // as it was.
    std::optional<Controles> v;
    if (!AtraparErrores(u"cargarDatosLeche"_s, u"frmMercadoLeche"_s, [&] {
            if (auto c = FarmHandles::farmConnection())
                v = Cargar(*c, idMercado);
        }))
        return;
    if (!v)
        return;
    // Setting the dates can report a change while the hidden key is still empty, for instance when
    // moving from a blank sale to a stored one. The flag stays on until the key is in place.
    m_cargando = true;
    elegirPorDato(cboComprador, v->comprador.value_or(0));
    txtFactura->setText(v->factura);
    dpFecha->setDate(v->fecha);
    dpFechaInicio->setDate(v->fechaInicio);
    dpFechaFinal->setDate(v->fechaFinal);
    const QList<QPair<QLineEdit*, QString>> cajas{
        {txtLitrosLeche, v->litrosLeche}, {txtPrecioCuota, v->precioCuota}, {txtLitrosCuota, v->litrosCuota},
        {txtPrecioBase, v->precioBase}, {txtBonVolumen, v->bonVolumen}, {txtPorProteinas, v->porProteinas},
        {txtBonProteinas, v->bonProteinas}, {txtPorGrasa, v->porGrasa}, {txtBonGrasa, v->bonGrasa},
        {txtPorSolidosTot, v->porSolidosTot}, {txtBonSolTot, v->bonSolTot}, {txtUFC, v->ufc}, {txtBonUFC, v->bonUfc},
        {txtCCSS, v->ccss}, {txtBonCCSS, v->bonCcss}, {txtReductasa, v->reductasa}, {txtBonReductasa, v->bonReductasa},
        {txtTemperatura, v->temperatura}, {txtBonTemperatura, v->bonTemperatura}, {txtBonFrecRecol, v->bonFrecRecol},
        {txtBonOtros, v->bonOtros}, {txtPrecioTotal, v->precioTotal}, {txtPrecioPromedio, v->precioPromedio}};
    for (const auto& [e, texto] : cajas)
        e->setText(texto);
    // The rows hold 0 to 3. A stored 2 is found at index 2; a value outside the list gives -1,
    // which becomes index 0, "(Seleccione)".
    cboFrecRecoleccion->setCurrentIndex(std::max(0, cboFrecRecoleccion->findData(v->frecRecoleccion)));
    elegirPorDato(cboOtros, v->otros.value_or(0));
    txtIDMercado->setText(QString::number(idMercado));
    m_cargando = false;
    m_nuevo = false;
}

// Carries out a navigation step. A new sale wins over a key to load, and a step with neither
// leaves the window untouched. Unsaved edits are replaced without a question.
void frmMercadoLeche::ir(const Navegacion::Paso& paso)
{
    if (paso.nueva)
        ResetearControles();
    else if (paso.cargar)
        cargarDatosLeche(*paso.cargar);
}

// Prices the sale from the current boxes and writes the average and the total back. The average
// goes in as the box's present text and is shown as the calculation leaves it.
void frmMercadoLeche::Recalcular()
{
    QString promedio = txtPrecioPromedio->text();
    bool sinValor = false;
    const double total = CalcularPrecioTotal(Leer(), promedio, &sinValor);
    txtPrecioPromedio->setText(promedio);
    // No value shows as an empty box, so it cannot be mistaken for a calculated total of zero.
    txtPrecioTotal->setText(sinValor ? QString() : Texto(total));
    // The setText calls above emit no textEdited, so the mark has to be made by hand.
    MarcarCambio();
}

// Offers to add a typed buyer or motive that is not in its list. It does nothing for a stored or
// untouched sale, for an empty text, or when the text is that of the selected row. The same code
// serves both combos; comprador picks the table, the key column, the insert function and the name
// under which errors are reported.
void frmMercadoLeche::OfrecerAgregar(QComboBox* combo)
{
    if (!m_nuevo || combo->currentText().isEmpty() || dato(combo))
        return;
    // The add function below captures this flag by value, so it does not depend on this call's
    // local variables.
    const bool comprador = combo == cboComprador;
    basFunciones::BuscarRegCombo(combo, combo->currentText(),
                                 comprador ? u"ListaCompradores"_s : u"ListaMotivosBonificacionLeche"_s, u"Descripcion"_s,
                                 comprador ? u"IDComprador"_s : u"IDMotivoBonificacion"_s,
                                 [comprador](const QString& texto) {
                                     db::Connection& c = *FarmHandles::farmConnection();
                                     return comprador ? VentaLeche::AgregarComprador(c, texto)
                                                      : VentaLeche::AgregarMotivoBonificacion(c, texto);
                                 },
                                 comprador ? u"cboComprador_LostFocus"_s : u"cboOtros_LostFocus"_s,
                                 u"frmMercadoLeche"_s);
}

// Acts when focus leaves one of the two editable combos or a box in m_valores, then passes the
// event on, so the control still does its own focus handling.
bool frmMercadoLeche::eventFilter(QObject* objeto, QEvent* e)
{
    if (e->type() == QEvent::FocusOut) {
        if (objeto == cboComprador || objeto == cboOtros)
            OfrecerAgregar(static_cast<QComboBox*>(objeto));
        else if (m_valores.contains(static_cast<QLineEdit*>(objeto))) {
            // Focus that goes to a box or another window is no move to another
            // control: the handler's box would recalculate (and fail) again.
            const Qt::FocusReason razon = static_cast<QFocusEvent*>(e)->reason();
            if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason)
                Recalcular();
        }
    }
    return QWidget::eventFilter(objeto, e);
}

// Validates and saves one snapshot of the boxes, so what is stored is exactly what was checked. On
// any false return the key and m_nuevo are unchanged, and the user can correct the sale and press
// again.
bool frmMercadoLeche::Aplicar()
{
    auto c = FarmHandles::farmConnection();
    if (!c)
        return false;
    const Controles v = Leer();
    // Only the duplicate invoice look-up reads the file, so a failure is its
    // own. A check that could not run stores nothing, whatever the handler
    // says (a sale stored unchecked could be a second copy of an invoice).
    QString problemas;
    if (!AtraparErrores(u"validarFactura"_s, u"frmMercadoLeche"_s,
                        [&] { problemas = Validar(*c, v, m_nuevo, Reloj::Hoy()); }))
        return false;
    if (!problemas.isEmpty()) {
        Dialogos::MsgBox(u"Hay errores en los siguientes campos:\r\n"_s + problemas,
                         Dialogos::vbOKOnly | Dialogos::vbInformation, u"Error en Datos"_s);
        return false;
    }
    // A failed save is the central handler's alone: a retry saves again; any
    // other answer keeps the window with the typed sale (closing would lose
    // it).
    qint64 id = 0;
    if (!AtraparErrores(u"insertarRegistro"_s, u"frmMercadoLeche"_s, [&] { id = Guardar(*c, v); }))
        return false;
    // The walk keeps the sales of the window's opening; the pointer stays.
    m_cargando = true;
    // From here on the window shows a stored sale: a second "A&plicar" reads this key through Leer
    // and hands it to Guardar, and further edits no longer raise m_nuevo.
    txtIDMercado->setText(QString::number(id));
    m_cargando = false;
    m_nuevo = false;
    return true;
}

void frmMercadoLeche::VerLista()
{
    // The list of sales is the entry window's, with its one tab.
    frmDatos::registrarVentana();
    // The window is looked up by name, so its registration has to come first. If the manager
    // returns no such window, nothing happens.
    if (auto* datos = WindowManager::instancia().ventana<frmDatos>(frmDatos::kNombreVentana))
        datos->CargarMercadoLeche();
}

namespace ComandosMercadoLeche {

frmMercadoLeche* AbrirMercadoLeche()
{
    auto& wm = WindowManager::instancia();
    // The initialiser of a static local runs once, so the factory is registered at the first call
    // only; later calls go straight to showing the window.
    static const bool registrada = [&] {
        wm.registrar(frmMercadoLeche::kNombreVentana, [] { return new frmMercadoLeche; });
        return true;
    }();
    (void)registrada;
    // The cast gives null if the manager returns nothing or a widget of another type, so callers
    // must be ready for a null result.
    return qobject_cast<frmMercadoLeche*>(wm.mostrar(frmMercadoLeche::kNombreVentana));
}

}  // namespace ComandosMercadoLeche
