/*
 * Builds two modal dialogs that ask for a period and for ticked list entries before a listing
 * runs. Their constructors share the small builders below, fill the check lists from the farm's
 * connection through leer, and lay everything out in code. On Aceptar the dates and the ids
 * gathered by MarcadosLista go to an acceptance function, and the dialog closes only when that
 * returns true. Any other way out passes through reject, which raises bListadoCancelado in the
 * shared EstadoListado, so the caller's state must outlive the dialog.
 */
#include "listings/field/frmBromatologicoFiltro.h"
#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/db/DbError.h"

#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/FiltrosCampo.h"

#include "core/ui/CajaFecha.h"
#include "core/ui/basFuncionesVentanas.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace basListados::campo {

namespace {

CajaFecha* selector(QWidget* padre, const QString& nombre, const QDate& fecha)
{
    auto* f = new CajaFecha(fecha, padre);
    f->setObjectName(nombre);
    f->setCalendarPopup(true);
    return f;
}

// Each item carries its id under Qt::UserRole, out of sight of the user. MarcadosLista and the
// preselection in frmBromatologicoFiltro read it from there, so the role must stay the same in all
// three places.
QListWidget* listaMarcas(QWidget* padre, const QString& nombre, const QList<ElementoFiltro>& elementos)
{
    auto* l = new QListWidget(padre);
    l->setObjectName(nombre);
    for (const ElementoFiltro& e : elementos) {
        auto* item = new QListWidgetItem(e.texto, l);
        item->setData(Qt::UserRole, e.id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An item shows a check box only once it has a check state, so the unticked state is set
        // explicitly.
        item->setCheckState(Qt::Unchecked);
    }
    return l;
}

// The interval's two days, each beside its label.
QGridLayout* filasFechas(QLabel* textoDesde, CajaFecha* desde, QLabel* textoHasta, CajaFecha* hasta)
{
    auto* fechas = new QGridLayout;
    fechas->addWidget(textoDesde, 0, 0);
    fechas->addWidget(desde, 0, 1);
    fechas->addWidget(textoHasta, 1, 0);
    fechas->addWidget(hasta, 1, 1);
    return fechas;
}

QPushButton* boton(QWidget* padre, const QString& texto, const QString& nombre)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    return b;
}

// Each list is the general list filler's: a failed read is told under its
// name, and going on opens the dialog with that list empty.
QList<ElementoFiltro> leer(const std::function<QList<ElementoFiltro>(db::Connection&)>& f)
{
    const auto c = basFunciones::ConexionFinca();
    QList<ElementoFiltro> r;
    // Without a connection nothing is read and the list comes back empty. The assignment to r
    // happens only after f has returned, so a read that throws halfway leaves no partial list.
    if (c)
        AtraparErrores(u"CargarComboGral"_s, u"basFunciones"_s, [&] { r = f(*c); });
    return r;
}

}  // namespace

// Goes by the check boxes, not by the selection: a row that is highlighted but not ticked is left
// out. With nothing ticked the result is empty.
QList<qint32> MarcadosLista(const QListWidget* lista)
{
    QList<qint32> r;
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->checkState() == Qt::Checked)
            r << lista->item(i)->data(Qt::UserRole).toInt();
    return r;
}

// Both references are kept for the dialog's whole life. The filter is read here for the
// preselection and the layout, and handed on again at Aceptar.
frmBromatologicoFiltro::frmBromatologicoFiltro(EstadoListado& estado, FiltroAnalisis& filtro, QWidget* parent)
    : QDialog(parent), m_estado(estado), m_filtro(filtro)
{
    setObjectName(u"frmBromatologicoFiltro"_s);
    setWindowTitle(u"Filtro"_s);
    setModal(true);
    const QDate hoy = Reloj::Hoy();
    auto* l5 = new QLabel(u"Fecha Inicial Intervalo"_s, this);
    // Proposes the month up to today. addMonths falls back to the last day of a shorter month, so
    // on 31 March the start is 28 February, or 29 in a leap year.
    DPInicial = selector(this, u"DPInicial"_s, hoy.addMonths(-1));
    l5->setBuddy(DPInicial);
    auto* l4 = new QLabel(u"Fecha Fin Intervalo"_s, this);
    DPProyeccion = selector(this, u"DPProyeccion"_s, hoy);
    l4->setBuddy(DPProyeccion);
    lblTituloLista = new QLabel(u"Potreros"_s, this);
    lblTituloLista->setObjectName(u"lblTituloLista"_s);
    lstPotreros = listaMarcas(this, u"lstPotreros"_s, leer(PotrerosActivos));
    // The paddocks the text holds as bare numbers are ticked: the paddock
    // map's one, also when that run was cancelled. What Aceptar leaves is
    // quoted and ticks nothing.
    if (!filtro.idPotreros.isEmpty())
        for (const QString& pieza : filtro.idPotreros.split(u',')) {
            // A text of "12, 7" splits into "12" and " 7"; trimming lets the second convert, and
            // both paddocks are ticked. A quoted piece or an empty one, as after a trailing comma,
            // does not convert and takes the error branch.
            bool entero = false;
            const int id = pieza.trimmed().toInt(&entero);
            if (!entero) {
                // The error is thrown inside AtraparErrores so that it is reported like any other
                // failure. Once that returns, the loop goes on with the next piece, and one bad
                // piece does not lose the rest.
                AtraparErrores(u"ChequearPotrerosPreseleccionados"_s, u"frmBromatologicoFiltro"_s, [] {
                    throw db::Error(ControlErrores::Err::TiposNoCoinciden, u"No coinciden los tipos"_s);
                });
                continue;
            }
            // A number with no item in the list, such as a paddock that PotrerosActivos did not
            // return, is passed over without a message.
            for (int i = 0; i < lstPotreros->count(); ++i)
                if (lstPotreros->item(i)->data(Qt::UserRole).toInt() == id) {
                    lstPotreros->item(i)->setCheckState(Qt::Checked);
                    break;
                }
        }
    cmdAceptar = boton(this, u"&Aceptar"_s, u"cmdAceptar"_s);
    cmdAceptar->setDefault(true);
    cmdCancelar = boton(this, u"&Cancelar"_s, u"cmdCancelar"_s);
    // Keeps Aceptar as the default button even while Cancelar has the focus: Enter then accepts,
    // and Cancelar is pressed with the space bar or its mnemonic.
    cmdCancelar->setAutoDefault(false);

    auto* fechas = filasFechas(l5, DPInicial, l4, DPProyeccion);
    auto* botones = new QHBoxLayout;
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(fechas);
    todo->addWidget(lblTituloLista);
    todo->addWidget(lstPotreros);
    todo->addLayout(botones);
    // The list is hidden rather than left out, so its ticks still exist and cmdAceptar_Click can
    // read them as usual. This has to come before the resize below, since a layout leaves hidden
    // widgets out of its size hint.
    if (filtro.soloPotrero) {
        lblTituloLista->hide();
        lstPotreros->hide();
    }
    // Its designed inner area, 2520 twips high with the dates alone; grown
    // where this font needs more.
    const int alto = filtro.soloPotrero ? 2520 : 4125;
    resize(sizeHint().expandedTo(QSize(basFunciones::twipsAPixeles(4545), basFunciones::twipsAPixeles(alto))));
    DPInicial->setFocus();
    connect(cmdAceptar, &QPushButton::clicked, this, &frmBromatologicoFiltro::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmBromatologicoFiltro::reject);
}

void frmBromatologicoFiltro::cmdAceptar_Click()
{
    // On false the dialog stays open with the dates and ticks as the user left them, ready for
    // another try.
    if (!AceptarFiltroAnalisis(m_filtro, DPInicial->date(), DPProyeccion->date(), MarcadosLista(lstPotreros)))
        return;
    m_aceptado = true;
    accept();
}

// QDialog sends Escape and the closing of a visible window here too, so this one override covers
// them along with Cancelar.
void frmBromatologicoFiltro::reject()
{
    // The flag is set just before accept(), so a reject arriving after an accepted answer cannot
    // mark the run as cancelled.
    if (!m_aceptado)
        m_estado.bListadoCancelado = true;
    QDialog::reject();
}

// Unlike the dialog above, this one takes no earlier filter: both lists start unticked, and the
// choices stay in its own members.
frmLaboresFiltro::frmLaboresFiltro(EstadoListado& estado, QWidget* parent) : QDialog(parent), m_estado(estado)
{
    setObjectName(u"frmLaboresFiltro"_s);
    setWindowTitle(u"Filtro labores en potreros"_s);
    // Qt::CustomizeWindowHint turns off the default title bar hints, so the title and the close
    // button have to be asked for by name.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    const QDate hoy = Reloj::Hoy();
    auto* l5 = new QLabel(u"Fecha Inicial Intervalo"_s, this);
    DPInicial = selector(this, u"DPInicial"_s, hoy);
    l5->setBuddy(DPInicial);
    auto* l4 = new QLabel(u"Fecha Fin Intervalo"_s, this);
    // This period looks forward, from today to a month on, with the same fallback at month ends:
    // 31 January gives the last day of February.
    DPProyeccion = selector(this, u"DPProyeccion"_s, hoy.addMonths(1));
    l4->setBuddy(DPProyeccion);
    auto* l1 = new QLabel(u"Potreros"_s, this);
    lstPotreros = listaMarcas(this, u"lstPotreros"_s, leer(PotrerosActivos));
    auto* l3 = new QLabel(u"Eventos"_s, this);
    lstEventos = listaMarcas(this, u"lstEventos"_s, leer(LaboresFiltro));
    cmdAceptar = boton(this, u"&Aceptar"_s, u"cmdAceptar"_s);
    cmdAceptar->setDefault(true);
    cmdCancelar = boton(this, u"&Cancelar"_s, u"cmdCancelar"_s);
    cmdCancelar->setAutoDefault(false);

    auto* fechas = filasFechas(l5, DPInicial, l4, DPProyeccion);
    auto* listas = new QGridLayout;
    listas->addWidget(l1, 0, 0);
    listas->addWidget(lstPotreros, 1, 0);
    listas->addWidget(l3, 0, 1);
    listas->addWidget(lstEventos, 1, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    botones->addStretch();
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(fechas);
    todo->addLayout(listas);
    todo->addLayout(botones);
    // Takes the larger of the layout's need and the designed size, separately for width and
    // height, then locks it. It must follow the filling of the layouts, or the hint would miss
    // their widgets.
    setFixedSize(sizeHint().expandedTo(QSize(basFunciones::twipsAPixeles(5355), basFunciones::twipsAPixeles(3960))));
    DPInicial->setFocus();
    connect(cmdAceptar, &QPushButton::clicked, this, &frmLaboresFiltro::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmLaboresFiltro::reject);
}

void frmLaboresFiltro::cmdAceptar_Click()
{
    // The two texts are written into public members of the dialog, so the caller has to read them
    // before the dialog is destroyed.
    if (!AceptarFiltroLabores(DPInicial->date(), DPProyeccion->date(), MarcadosLista(lstPotreros),
                              MarcadosLista(lstEventos), &sIdPotreros, &sIdLabores))
        return;
    m_aceptado = true;
    accept();
}

void frmLaboresFiltro::reject()
{
    // As in the other dialog, only a closing without an accepted answer cancels the run.
    if (!m_aceptado)
        m_estado.bListadoCancelado = true;
    QDialog::reject();
}

}  // namespace basListados::campo
