/*
 * Walks the user through a wizard of four pages that gathers a chart request, runs the generation
 * and opens the player. InicializarFormulario sets the family and fills the first list; siguiente
 * then validates the current page, moves on and prepares the next from the earlier choices. The
 * path ends at page 2 with one indicator and at page 4 with more. terminar turns the boxes into a
 * Peticion, passes it to basVideodata::Generar and, on success, loads frmVideodata. The axis
 * choice travels apart from the request, in the shared table behind basVideodata::Ejes.
 */
#include "animated/frmSeleccionVideodata.h"

#include "animated/CalculadorSerie.h"
#include "animated/basVideodata.h"
#include "animated/frmVideodata.h"
#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/basFunciones.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/LectorNumero.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/grid/Twips.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmBarra.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

#include <algorithm>
#include <cmath>

namespace {

QString Titulo() { return QStringLiteral("Veskarol"); }

// The box's number; an empty box reads as 0 and a refused one as nothing.
std::optional<double> Numero(const QLineEdit* caja)
{
    const auto l = LectorNumero::Leer(caja->text());
    // The empty case is tested before the refused one, so a cleared box gives 0 and only text that
    // can't be read gives nothing.
    if (l.vacia())
        return 0.0;
    if (!l)
        return std::nullopt;
    return l.valor;
}

// With the default rounding mode 2.5 gives 2 and 3.5 gives 4. A period count accepted between 2
// and 48 is still in that range once rounded.
int Entero(double v) { return int(std::nearbyint(v)); }  // halves to even

// A flat list of indicators: one column, headed "Indicador", 4950 twips wide.
QTreeWidget* Lista(QWidget* parent, const char* nombre)
{
    auto* l = new QTreeWidget(parent);
    l->setObjectName(QString::fromLatin1(nombre));
    // Several rows can be marked at once; mover carries over all the marked ones in one click.
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    l->setRootIsDecorated(false);
    l->setColumnCount(1);
    l->setHeaderLabels({QStringLiteral("Indicador")});
    l->header()->setStretchLastSection(false);  // the column keeps its width
    l->setColumnWidth(0, Twips::toPixels(4950));
    return l;
}

QPushButton* Boton(QWidget* parent, const QString& texto, const char* nombre)
{
    auto* b = new QPushButton(texto, parent);
    b->setObjectName(QString::fromLatin1(nombre));
    return b;
}

// The code rides in the item's UserRole data, where mover and PrepararPagina read it back; the
// name is only what is seen. Building the item with the list as parent appends it and gives the
// list ownership.
void Agregar(QTreeWidget* l, int codigo, const QString& nombre)
{
    auto* it = new QTreeWidgetItem(l, QStringList{nombre});
    it->setData(0, Qt::UserRole, codigo);
}

// A page moving indicators from one list to the other with ">" and "<".
struct DosListas {
    // Parent of the two lists and the two buttons. It has no parent itself until the constructor
    // adds it to the stack, which then owns it.
    QWidget* pagina = nullptr;
    QTreeWidget* desde = nullptr;
    QTreeWidget* hacia = nullptr;
    QPushButton* agrega = nullptr;
    QPushButton* quita = nullptr;
};

// `nombres`: the two lists', then the two buttons' object names.
DosListas PaginaDosListas(const QString& texto, const std::array<const char*, 4>& nombres)
{
    DosListas d;
    d.pagina = new QWidget;
    d.desde = Lista(d.pagina, nombres[0]);
    d.hacia = Lista(d.pagina, nombres[1]);
    d.agrega = Boton(d.pagina, QStringLiteral(">"), nombres[2]);
    d.quita = Boton(d.pagina, QStringLiteral("<"), nombres[3]);
    auto* g = new QGridLayout(d.pagina);
    auto* t = new QLabel(texto);
    t->setWordWrap(true);
    g->addWidget(t, 0, 0, 1, 3);
    // Each list spans rows 1 to 3 while the buttons take rows 1 and 2 of the column between them.
    g->addWidget(d.desde, 1, 0, 3, 1);
    g->addWidget(d.agrega, 1, 1);
    g->addWidget(d.quita, 2, 1);
    g->addWidget(d.hacia, 1, 2, 3, 1);
    return d;
}

}  // namespace

// The order matters: the pages create the boxes that the defaults and conectar use, and
// construirBotones places the stack in the window's layout. No indicators are loaded here; that
// waits for InicializarFormulario, which needs the family.
frmSeleccionVideodata::frmSeleccionVideodata(QWidget* parent) : QWidget(parent)
{
    setObjectName(kNombre);
    setWindowTitle(QStringLiteral("Asistente Generación Videodata"));
    m_paginas = new QStackedWidget(this);
    const DosListas p1 = PaginaDosListas(
        QStringLiteral("Seleccione los indicadores que usted desea visualizar, pasandolos del recuadro "
                       "de la izquierda al recuadro de la derecha. Puede graficar máximo 5 indicadores "
                       "simultáneamente."),
        {"lvwIndicadores", "lvwIndicadoresSeleccionados", "cmdAgrega", "cmdQuita"});
    lvwIndicadores = p1.desde;
    lvwIndicadoresSeleccionados = p1.hacia;
    cmdAgrega = p1.agrega;
    cmdQuita = p1.quita;
    QWidget* p2 = construirPeriodos();
    QWidget* p3 = construirRetardos();
    const DosListas p4 = PaginaDosListas(
        QStringLiteral("Seleccione los indicadores que usted desee visualizar en el eje Y secundario, "
                       "pasandolos del recuadro de la izquierda al recuadro de la derecha. "),
        {"lvwIndicadoresEjeY", "lvwIndicadoresEjeYSecundario", "cmdAgregaEjeYSecundario", "cmdQuitaEjeYSecundario"});
    lvwIndicadoresEjeY = p4.desde;
    lvwIndicadoresEjeYSecundario = p4.hacia;
    cmdAgregaEjeYSecundario = p4.agrega;
    cmdQuitaEjeYSecundario = p4.quita;
    for (QWidget* p : {p1.pagina, p2, p3, p4.pagina})
        m_paginas->addWidget(p);
    construirBotones();

    // Index 2 is "meses" in the list filled by construirPeriodos. With the other defaults the
    // wizard proposes twelve periods of one month ending today, the latest date ValidarPagina
    // accepts.
    cboPeriodicidad->setCurrentIndex(2);
    dtpFechaFinal->setDate(Reloj::Hoy());
    txtNumeroPeriodos->setText(QStringLiteral("12"));
    btnAnterior->setEnabled(false);
    btnTerminar->setEnabled(false);
    conectar();
}

// Page 2: the main indicator, the last date, the number and length of the periods.
QWidget* frmSeleccionVideodata::construirPeriodos()
{
    auto* p2 = new QWidget;
    cboIndicadorPrincipal = new QComboBox(p2);
    cboIndicadorPrincipal->setObjectName(QStringLiteral("cboIndicadorPrincipal"));
    dtpFechaFinal = new CajaFecha(p2);
    dtpFechaFinal->setObjectName(QStringLiteral("dtpFechaFinal"));
    dtpFechaFinal->setCampo(QStringLiteral("Fecha Final"));
    txtNumeroPeriodos = new QLineEdit(p2);
    txtNumeroPeriodos->setObjectName(QStringLiteral("txtNumeroPeriodos"));
    txtPeriodicidad = new QLineEdit(QStringLiteral("1"), p2);
    txtPeriodicidad->setObjectName(QStringLiteral("txtPeriodicidad"));
    cboPeriodicidad = new QComboBox(p2);
    cboPeriodicidad->setObjectName(QStringLiteral("cboPeriodicidad"));
    // terminar passes the chosen word itself to CodigoUnidad, so these texts must stay the ones
    // that function knows.
    cboPeriodicidad->addItems({QStringLiteral("dias"), QStringLiteral("semanas"), QStringLiteral("meses"),
                               QStringLiteral("años")});
    auto* v = new QVBoxLayout(p2);
    auto* t = new QLabel(QStringLiteral("Seleccione el indicador principal con el que va a graficar. Defina la fecha "
                                        "final de proyección, el número de períodos y el largo de cada período."));
    t->setWordWrap(true);
    v->addWidget(t);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Indicador Principal :"), cboIndicadorPrincipal);
    f->addRow(QStringLiteral("Fecha Final :"), dtpFechaFinal);
    f->addRow(QStringLiteral("Períodos :"), txtNumeroPeriodos);
    auto* largo = new QHBoxLayout;
    largo->addWidget(txtPeriodicidad);
    largo->addWidget(cboPeriodicidad);
    f->addRow(QStringLiteral("Largo de período :"), largo);
    v->addLayout(f);
    v->addStretch();
    return p2;
}

// Page 3: each indicator's lag behind the main one, in periods.
QWidget* frmSeleccionVideodata::construirRetardos()
{
    auto* p3 = new QWidget;
    auto* v = new QVBoxLayout(p3);
    v->addWidget(new QLabel(QStringLiteral("Defina el número de períodos de retardo con respecto al indicador principal")));
    auto* f = new QGridLayout;
    // Five indicators at most, less the main one, leave four rows. PrepararPagina decides which of
    // them show and which indicator each stands for.
    for (int i = 0; i < 4; ++i) {
        lblIndicador[i] = new QLabel(p3);
        lblIndicador[i]->setObjectName(QStringLiteral("lblIndicador%1").arg(i + 1));
        txtRetardoIndicador[i] = new QLineEdit(QStringLiteral("0"), p3);
        txtRetardoIndicador[i]->setObjectName(QStringLiteral("txtRetardoIndicador%1").arg(i + 1));
        f->addWidget(lblIndicador[i], i, 0);
        f->addWidget(txtRetardoIndicador[i], i, 1);
    }
    v->addLayout(f);
    v->addStretch();
    return p3;
}

void frmSeleccionVideodata::construirBotones()
{
    btnCancelar = Boton(this, QStringLiteral("Cancelar"), "btnCancelar");
    btnAnterior = Boton(this, QStringLiteral("< Anterior"), "btnAnterior");
    btnSiguiente = Boton(this, QStringLiteral("Siguiente >"), "btnSiguiente");
    // The finish button is a picture alone, without a caption.
    btnTerminar = Boton(this, QString(), "btnTerminar");
    btnTerminar->setIcon(QIcon(QDir(AppPaths::shareDir()).filePath(QStringLiteral("res/Videodata32.png"))));
    btnTerminar->setIconSize(QSize(32, 32));
    // With no caption on the button, this name is what assistive tools have to announce it by.
    btnTerminar->setAccessibleName(QStringLiteral("Terminar"));
    auto* abajo = new QHBoxLayout;
    abajo->addStretch();
    for (QPushButton* b : {btnCancelar, btnAnterior, btnSiguiente, btnTerminar})
        abajo->addWidget(b);
    auto* titulo = new QLabel(QStringLiteral("VideoData"), this);
    QFont f = titulo->font();
    f.setPointSize(16);
    f.setBold(true);
    titulo->setFont(f);
    // Every page shows the picture beside its heading.
    auto* imagen = new QLabel(this);
    imagen->setObjectName(QStringLiteral("imgVideodata"));
    imagen->setPixmap(QPixmap(QDir(AppPaths::shareDir()).filePath(QStringLiteral("res/Videodata32.png"))));
    auto* cabeza = new QHBoxLayout;
    cabeza->addWidget(imagen);
    cabeza->addWidget(titulo, 1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(cabeza);
    // The stretch gives the pages the spare height, so the heading and the buttons keep theirs.
    l->addWidget(m_paginas, 1);
    l->addLayout(abajo);
    resize(760, 520);
}

// Runs once every button exists. Only the move into the chosen indicators has a limit; the 0 given
// to the other three moves means none.
void frmSeleccionVideodata::conectar()
{
    connect(cmdAgrega, &QPushButton::clicked, this, [this] { mover(lvwIndicadores, lvwIndicadoresSeleccionados, kMaximo); });
    connect(cmdQuita, &QPushButton::clicked, this, [this] { mover(lvwIndicadoresSeleccionados, lvwIndicadores, 0); });
    connect(cmdAgregaEjeYSecundario, &QPushButton::clicked, this,
            [this] { mover(lvwIndicadoresEjeY, lvwIndicadoresEjeYSecundario, 0); });
    connect(cmdQuitaEjeYSecundario, &QPushButton::clicked, this,
            [this] { mover(lvwIndicadoresEjeYSecundario, lvwIndicadoresEjeY, 0); });
    connect(btnSiguiente, &QPushButton::clicked, this, &frmSeleccionVideodata::siguiente);
    connect(btnAnterior, &QPushButton::clicked, this, &frmSeleccionVideodata::anterior);
    connect(btnTerminar, &QPushButton::clicked, this, &frmSeleccionVideodata::terminar);
    connect(btnCancelar, &QPushButton::clicked, this, [this] { WindowManager::instancia().descargar(this); });
}

// Pages count from 1 here, while the stack counts from 0.
int frmSeleccionVideodata::pagina() const { return m_paginas->currentIndex() + 1; }

// Fills the first list with the family's indicators, or with those of every family when it is 6.
// The lists are emptied before the trapped part, so a failed query doesn't leave the previous
// family's rows behind. The cast in the ORDER BY matters because as text "10" would come before
// "2".
void frmSeleccionVideodata::InicializarFormulario(int familia)
{
    m_familia = familia;
    lvwIndicadores->clear();
    lvwIndicadoresSeleccionados->clear();
    AtraparErrores(QStringLiteral("InicializarFormulario"), kNombre, [&] {
        auto c = FarmHandles::farmConnection();
        if (!c)
            throw db::makeError(db::err::kInvalidObject);
        // The codes are text in the file: ordered by their number.
        db::Statement st = c->prepare(
            familia == 6 ? QStringLiteral("SELECT CodigoIndicador, Nombre FROM ListaIndicador "
                                          "ORDER BY CAST(CodigoIndicador AS INTEGER)")
                         : QStringLiteral("SELECT CodigoIndicador, Nombre FROM ListaIndicador WHERE IDListaTipoIndicador = ? "
                                          "ORDER BY CAST(CodigoIndicador AS INTEGER)"));
        // Only the filtered statement has a placeholder; the one for family 6 takes no value.
        if (familia != 6)
            st.bindAll({familia});
        while (st.next())
            Agregar(lvwIndicadores, st.value(0).toInt(), st.value(1).toString());
    });
}

// Moves the selected rows of one list to the end of the other. The limit is checked before each
// row, so rows moved before it is reached stay moved: with a limit of 5, four rows already there
// and three selected, one goes over, the message appears and two remain. Moves between the lists
// of page 4 also record the axis.
void frmSeleccionVideodata::mover(QTreeWidget* desde, QTreeWidget* hacia, int limite)
{
    for (int i = 0; i < desde->topLevelItemCount();) {
        QTreeWidgetItem* it = desde->topLevelItem(i);
        if (!it->isSelected()) {
            // The index advances only past a row that stays. Taking a row out brings the next one
            // to the same index, and advancing then would skip it.
            ++i;
            continue;
        }
        if (limite > 0 && hacia->topLevelItemCount() >= limite) {
            Dialogos::MsgBox(QStringLiteral("No se pueden seleccionar más de 5 indicadores"),
                             Dialogos::vbInformation,
                             QStringLiteral("Error: No se pueden seleccionar más de 5 indicadores"));
            return;
        }
        const int codigo = it->data(0, Qt::UserRole).toInt();
        Agregar(hacia, codigo, it->text(0));
        // takeTopLevelItem hands the item over to the caller, so it is deleted here; its code and
        // text have already been copied.
        delete desde->takeTopLevelItem(i);
        const QString clave = QStringLiteral("k%1").arg(codigo);
        // Only the lists of page 4 touch the axis table: false for the secondary axis, true for
        // the primary. Moves on page 1 leave it alone, as page 2 rebuilds it.
        if (hacia == lvwIndicadoresEjeYSecundario)
            basVideodata::Ejes()[clave] = false;
        else if (hacia == lvwIndicadoresEjeY)
            basVideodata::Ejes()[clave] = true;
    }
}

// Returns false every time, so a check in ValidarPagina can warn and refuse the page in a single
// return.
bool frmSeleccionVideodata::aviso(const QString& texto, QWidget* foco)
{
    // Focus first: the box gives it back to that box when it closes.
    if (foco)
        foco->setFocus();
    Dialogos::MsgBox(texto, Dialogos::vbInformation, Titulo());
    return false;
}

// Checks only the page in view, and stops at its first failure with one message. siguiente calls
// it on the way forward, so the earlier pages have passed by the time terminar calls it on the
// last. Page 4 has nothing to refuse, since leaving every indicator on the primary axis is a valid
// choice.
bool frmSeleccionVideodata::ValidarPagina()
{
    switch (pagina()) {
    case 1:
        if (lvwIndicadoresSeleccionados->topLevelItemCount() == 0) {
            Dialogos::MsgBox(QStringLiteral("Debe seleccionar por lo menos un indicador para continuar"),
                             Dialogos::vbExclamation, QStringLiteral("VideoData"));
            return false;
        }
        return true;
    case 2: {
        // With several indicators PrepararPagina leaves the box without a choice, so this makes
        // the user pick the main one.
        if (cboIndicadorPrincipal->currentIndex() < 0)
            return aviso(QStringLiteral("Debe seleccionar el indicador principal."), cboIndicadorPrincipal);
        // Blanks alone leave a box empty; a tab or a no-break space reads 0.
        if (basFunciones::Trim(txtNumeroPeriodos->text()).isEmpty())
            return aviso(QStringLiteral("Debe capturar el número de períodos."), txtNumeroPeriodos);
        const auto n = Numero(txtNumeroPeriodos);
        // Numero only tells that the text was refused; reading it again gives LectorNumero the
        // details for its message.
        if (!n)
            return aviso(LectorNumero::Mensaje(LectorNumero::Leer(txtNumeroPeriodos->text()), txtNumeroPeriodos->text(),
                                               QStringLiteral("Períodos")),
                         txtNumeroPeriodos);
        // The bounds hold for the figure typed, before the finish rounds it.
        if (*n < 2)
            return aviso(QStringLiteral("Mínimo 2 Columnas."), txtNumeroPeriodos);
        // Comparing before rounding means 48.4 is refused here, although it would round to 48.
        if (*n > 48)
            return aviso(QStringLiteral("Máximo 48 Columnas."), txtNumeroPeriodos);
        if (basFunciones::Trim(txtPeriodicidad->text()).isEmpty())
            return aviso(QStringLiteral("Debe especificar la periodicidad del informe."), txtPeriodicidad);
        const auto largo = LectorNumero::Leer(txtPeriodicidad->text(), {false, false});
        if (!largo && !largo.vacia())
            return aviso(LectorNumero::Mensaje(largo, txtPeriodicidad->text(), QStringLiteral("Largo de período")),
                         txtPeriodicidad);
        if (cboPeriodicidad->currentIndex() < 0)
            return aviso(QStringLiteral("Debe seleccionar una periodicidad válida."), cboPeriodicidad);
        // A missing or invalid date gets the same message as a future one; today itself passes.
        if (!dtpFechaFinal->date().isValid() || dtpFechaFinal->date() > Reloj::Hoy())
            return aviso(QStringLiteral("La fecha final no puede ser mayor a la fecha actual."), dtpFechaFinal);
        return true;
    }
    case 3:
        for (int i = 0; i < 4; ++i) {
            // Rows beyond the chosen indicators are hidden and carry no lag to check. isVisibleTo
            // asks about the row within this form, so the answer doesn't depend on the wizard
            // being on screen.
            if (!lblIndicador[i]->isVisibleTo(this))
                continue;
            const auto r = Numero(txtRetardoIndicador[i]);
            // An empty box reads as 0 and passes as no lag; unreadable text and negative figures
            // share this message.
            if (!r || *r < 0)
                return aviso(QStringLiteral("El retardo del indicador \"%1\" no puede ser menor que 0.")
                                 .arg(lblIndicador[i]->text()),
                             txtRetardoIndicador[i]);
        }
        return true;
    default:
        return true;
    }
}

// Fills the page just reached from the choices made before it, so it must run after the stack has
// changed page. It does nothing for page 4, whose lists are filled on reaching page 3; going back
// to page 3 and forward again therefore keeps the axis choices.
void frmSeleccionVideodata::PrepararPagina()
{
    if (pagina() == 2) {
        cboIndicadorPrincipal->clear();
        cboIndicadorPrincipal->setEnabled(true);
        // Drops the axes of indicators no longer chosen. Each current one then starts on the
        // primary axis, which also covers a single indicator, whose path ends here without
        // reaching page 4.
        basVideodata::Ejes().clear();
        for (int i = 0; i < lvwIndicadoresSeleccionados->topLevelItemCount(); ++i) {
            const auto* it = lvwIndicadoresSeleccionados->topLevelItem(i);
            const int codigo = it->data(0, Qt::UserRole).toInt();
            cboIndicadorPrincipal->addItem(it->text(0), codigo);
            basVideodata::Ejes()[QStringLiteral("k%1").arg(codigo)] = true;
        }
        // A lone indicator is the main one and the box is locked on it. With more, the -1 is
        // needed because Qt selects the first item added to an empty combo box, and the user could
        // then pass without choosing.
        cboIndicadorPrincipal->setCurrentIndex(cboIndicadorPrincipal->count() == 1 ? 0 : -1);
        if (cboIndicadorPrincipal->count() == 1)
            cboIndicadorPrincipal->setEnabled(false);
    } else if (pagina() == 3) {
        // Reaching page 3 from page 2 starts the lags and axes afresh, because the main indicator
        // may have changed and the rows with it.
        lvwIndicadoresEjeY->clear();
        lvwIndicadoresEjeYSecundario->clear();
        const int n = cboIndicadorPrincipal->count();
        for (int i = 0; i < 4; ++i) {
            txtRetardoIndicador[i]->setText(QStringLiteral("0"));
            // One row for each indicator besides the main one: three chosen show rows 0 and 1 and
            // hide the other two.
            lblIndicador[i]->setVisible(i < n - 1);
            txtRetardoIndicador[i]->setVisible(i < n - 1);
        }
        // The rows follow the combo's order without the main indicator, so the two indexes drift
        // apart. With three indicators and the second as main, row 0 holds the first and row 1 the
        // third.
        int fila = 0;
        for (int i = 0; i < n; ++i) {
            const int codigo = cboIndicadorPrincipal->itemData(i).toInt();
            if (i != cboIndicadorPrincipal->currentIndex() && fila < 4) {
                lblIndicador[fila]->setText(cboIndicadorPrincipal->itemText(i));
                // Ties the lag box to its indicator; terminar reads this property back to pair
                // each code with its lag.
                txtRetardoIndicador[fila]->setProperty("codigo", codigo);
                ++fila;
            }
            // The main indicator goes in too, as it can be moved to the secondary axis like the
            // rest.
            Agregar(lvwIndicadoresEjeY, codigo, cboIndicadorPrincipal->itemText(i));
            basVideodata::Ejes()[QStringLiteral("k%1").arg(codigo)] = true;
        }
    }
}

// The page changes before PrepararPagina runs, because that method and the test after it both go
// by the page in view. On the last page the next button is disabled, which keeps the index within
// the stack.
void frmSeleccionVideodata::siguiente()
{
    if (!ValidarPagina())
        return;
    m_paginas->setCurrentIndex(m_paginas->currentIndex() + 1);
    PrepararPagina();
    btnAnterior->setEnabled(true);
    if ((lvwIndicadoresSeleccionados->topLevelItemCount() == 1 && pagina() == 2) || pagina() == 4) {
        btnSiguiente->setEnabled(false);
        btnTerminar->setEnabled(true);
    }
}

// Validates and prepares nothing, so what was typed is still there on going back. Moving forward
// again from page 1 or 2 does rebuild the page that follows.
void frmSeleccionVideodata::anterior()
{
    m_paginas->setCurrentIndex(m_paginas->currentIndex() - 1);
    btnTerminar->setEnabled(false);
    btnSiguiente->setEnabled(true);
    if (pagina() == 1)
        btnAnterior->setEnabled(false);
}

// Builds the request, generates the data and opens the player. The wizard stays open throughout,
// so after a failure the user can change the boxes and try again.
void frmSeleccionVideodata::terminar()
{
    if (!ValidarPagina())
        return;
    basVideodata::Peticion p;
    p.fin = dtpFechaFinal->date();
    p.periodos = Entero(Numero(txtNumeroPeriodos).value_or(0));
    p.longitud = Entero(Numero(txtPeriodicidad).value_or(0));
    p.unidad = basVideodata::CodigoUnidad(cboPeriodicidad->currentText());
    p.principal = cboIndicadorPrincipal->currentData().toInt();
    p.familia = m_familia;
    // The bound matches the rows PrepararPagina filled: one indicator gives 0 and no others, five
    // give 4. Lags are rounded like the period count, so 1.5 becomes 2.
    for (int k = 0; k < std::min(cboIndicadorPrincipal->count() - 1, 4); ++k)
        p.otros.push_back({txtRetardoIndicador[k]->property("codigo").toInt(),
                           Entero(Numero(txtRetardoIndicador[k]).value_or(0))});
    auto c = FarmHandles::farmConnection();
    if (!c)
        return;
    frmBarra barra;
    barra.setMensaje(QStringLiteral("Avance del Proceso.."));
    // Each calculator run counts for 100, so two calculators make a scale of 200. The floor of one
    // keeps the maximum above zero for a family without calculators.
    barra.setMaximo(100 * std::max(1, int(CalculadoresSerie::ParaFamilia(m_familia).size())));
    barra.show();
    const auto r = basVideodata::Generar(c, p, [&](const QString&, int porcentaje) {
        barra.setValor(porcentaje);
        return true;
    });
    barra.close();
    // Generar has already reported the failure, so this only stops before opening a player; the
    // bar is closed by then in either case.
    if (!r)
        return;
    auto& wm = WindowManager::instancia();
    // A player left from an earlier run is unloaded first, so the new chart starts in a fresh
    // window instead of one still holding the old data.
    if (wm.estaCargada(frmVideodata::kNombre))
        wm.descargar(frmVideodata::kNombre);
    wm.registrar(frmVideodata::kNombre, [] { return new frmVideodata; });
    if (auto* v = wm.ventana<frmVideodata>(frmVideodata::kNombre)) {
        wm.mostrar(frmVideodata::kNombre);
        // The player opens maximised: the chart takes the whole area.
        if (QMdiSubWindow* marco = WindowManager::marco(v))
            marco->showMaximized();
        else
            v->showMaximized();
        // Loading comes last, once the data is generated and the window has been shown and asked
        // to maximise.
        v->Cargar();
    }
}
