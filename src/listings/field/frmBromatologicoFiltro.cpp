#include "listings/field/frmBromatologicoFiltro.h"

#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/FiltrosCampo.h"

#include "core/grid/Twips.h"
#include "core/ui/CajaFecha.h"
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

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

QListWidget* listaMarcas(QWidget* padre, const QString& nombre, const QList<ElementoFiltro>& elementos)
{
    auto* l = new QListWidget(padre);
    l->setObjectName(nombre);
    for (const ElementoFiltro& e : elementos) {
        auto* item = new QListWidgetItem(e.texto, l);
        item->setData(Qt::UserRole, e.id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    return l;
}

// A control at its designed place, in twips.
void poner(QWidget* w, int izquierda, int arriba, int ancho, int alto)
{
    w->setGeometry(Twips::toPixels(izquierda), Twips::toPixels(arriba), Twips::toPixels(ancho), Twips::toPixels(alto));
}

QPushButton* boton(QWidget* padre, const QString& texto, const QString& nombre)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    return b;
}

QList<ElementoFiltro> leer(const std::function<QList<ElementoFiltro>(db::Connection&)>& f)
{
    const auto c = basFunciones::ConexionFinca();
    return c ? f(*c) : QList<ElementoFiltro>();
}

}  // namespace

QList<qint32> MarcadosLista(const QListWidget* lista)
{
    QList<qint32> r;
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->checkState() == Qt::Checked)
            r << lista->item(i)->data(Qt::UserRole).toInt();
    return r;
}

frmBromatologicoFiltro::frmBromatologicoFiltro(EstadoListado& estado, FiltroAnalisis& filtro, QWidget* parent)
    : QDialog(parent), m_estado(estado), m_filtro(filtro)
{
    setObjectName(u"frmBromatologicoFiltro"_s);
    setWindowTitle(u"Filtro"_s);
    setModal(true);
    const QDate hoy = Reloj::Hoy();
    auto* l5 = new QLabel(u"Fecha Inicial Intervalo"_s, this);
    DPInicial = selector(this, u"DPInicial"_s, hoy.addMonths(-1));
    l5->setBuddy(DPInicial);
    auto* l4 = new QLabel(u"Fecha Fin Intervalo"_s, this);
    DPProyeccion = selector(this, u"DPProyeccion"_s, hoy);
    l4->setBuddy(DPProyeccion);
    lblTituloLista = new QLabel(u"Potreros"_s, this);
    lblTituloLista->setObjectName(u"lblTituloLista"_s);
    lstPotreros = listaMarcas(this, u"lstPotreros"_s, leer(PotrerosActivos));
    // The paddock map's one paddock; a run from the listings starts with
    // nothing ticked (the last run's paddocks are not read back).
    if (filtro.soloPotrero)
        for (int i = 0; i < lstPotreros->count(); ++i)
            if (lstPotreros->item(i)->data(Qt::UserRole).toInt() == *filtro.soloPotrero) {
                lstPotreros->item(i)->setCheckState(Qt::Checked);
                break;
            }
    cmdAceptar = boton(this, u"&Aceptar"_s, u"cmdAceptar"_s);
    cmdAceptar->setDefault(true);
    cmdCancelar = boton(this, u"&Cancelar"_s, u"cmdCancelar"_s);
    cmdCancelar->setAutoDefault(false);

    poner(l5, 600, 360, 1575, 375);
    poner(DPInicial, 2280, 360, 1575, 315);
    poner(l4, 600, 840, 1575, 495);
    poner(DPProyeccion, 2280, 840, 1575, 315);
    poner(lblTituloLista, 600, 1680, 1695, 375);
    poner(lstPotreros, 600, 2040, 3255, 1410);
    poner(cmdAceptar, 840, 3600, 1095, 375);
    poner(cmdCancelar, 2520, 3600, 1095, 375);
    setFixedSize(Twips::toPixels(4545), Twips::toPixels(4125));
    // The paddock path: the dates alone, the buttons moved up.
    if (filtro.soloPotrero) {
        lblTituloLista->hide();
        lstPotreros->hide();
        cmdAceptar->move(cmdAceptar->x(), Twips::toPixels(1440));
        cmdCancelar->move(cmdCancelar->x(), Twips::toPixels(1440));
        setFixedSize(Twips::toPixels(4545), Twips::toPixels(2520));
    }
    DPInicial->setFocus();
    connect(cmdAceptar, &QPushButton::clicked, this, &frmBromatologicoFiltro::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmBromatologicoFiltro::reject);
}

void frmBromatologicoFiltro::cmdAceptar_Click()
{
    if (!AceptarFiltroAnalisis(m_filtro, DPInicial->date(), DPProyeccion->date(), MarcadosLista(lstPotreros)))
        return;
    m_aceptado = true;
    accept();
}

void frmBromatologicoFiltro::reject()
{
    if (!m_aceptado)
        m_estado.bListadoCancelado = true;
    QDialog::reject();
}

frmLaboresFiltro::frmLaboresFiltro(EstadoListado& estado, QWidget* parent) : QDialog(parent), m_estado(estado)
{
    setObjectName(u"frmLaboresFiltro"_s);
    setWindowTitle(u"Filtro labores en potreros"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    const QDate hoy = Reloj::Hoy();
    auto* l5 = new QLabel(u"Fecha Inicial Intervalo"_s, this);
    DPInicial = selector(this, u"DPInicial"_s, hoy);
    l5->setBuddy(DPInicial);
    auto* l4 = new QLabel(u"Fecha Fin Intervalo"_s, this);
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

    poner(l5, 1920, 240, 1575, 375);
    poner(DPInicial, 3600, 240, 1575, 315);
    poner(l4, 1920, 720, 1575, 495);
    poner(DPProyeccion, 3600, 720, 1575, 315);
    poner(l1, 240, 1560, 1695, 375);
    poner(lstPotreros, 240, 1920, 2295, 1410);
    poner(l3, 2880, 1560, 1575, 375);
    poner(lstEventos, 2880, 1920, 2295, 1410);
    poner(cmdAceptar, 1440, 3480, 1095, 375);
    poner(cmdCancelar, 2880, 3480, 1095, 375);
    setFixedSize(Twips::toPixels(5355), Twips::toPixels(3960));
    DPInicial->setFocus();
    connect(cmdAceptar, &QPushButton::clicked, this, &frmLaboresFiltro::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmLaboresFiltro::reject);
}

void frmLaboresFiltro::cmdAceptar_Click()
{
    if (!AceptarFiltroLabores(DPInicial->date(), DPProyeccion->date(), MarcadosLista(lstPotreros),
                              MarcadosLista(lstEventos), &sIdPotreros, &sIdLabores))
        return;
    m_aceptado = true;
    accept();
}

void frmLaboresFiltro::reject()
{
    if (!m_aceptado)
        m_estado.bListadoCancelado = true;
    QDialog::reject();
}

}  // namespace basListados::campo
