#include "paddocks/frmSeleccionListados.h"

#include "core/DialogService.h"
#include "core/grid/Twips.h"
#include "core/basFuncionesDatos.h"
#include "listings/pipeline/FiltrosCampo.h"
#include "listings/pipeline/basListados.h"
#include "paddocks/CPotrero.h"
#include "paddocks/frmDetallePotrero.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

// The pasture-analysis listings of options 1 to 4, the animal listings of 5 to 7.
constexpr int kCodigos[8] = {0, 96, 102, 103, 104, 1, 15, 19};

}  // namespace

frmSeleccionListados::frmSeleccionListados(qint32 idPotrero, QWidget* parent)
    : QDialog(parent), m_idPotrero(idPotrero)
{
    setObjectName(u"frmSeleccionListados"_s);
    setWindowTitle(u"Seleccione un listado"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    CPotrero potrero;
    potrero.Init(idPotrero);
    m_nombre = potrero.Nombre;

    const QString textos[8] = {u"Ficha de potrero"_s,      u"Análisis bromatológico"_s, u"Análisis minerales"_s,
                               u"Cálculo aforo"_s,         u"Cálculo de CO2"_s,         u"Inventario de animales"_s,
                               u"Producción de leche"_s,   u"Producción de carne"_s};
    // The designed places, in twips.
    const auto poner = [](QWidget* w, int izquierda, int arriba, int ancho, int alto) {
        w->setGeometry(Twips::toPixels(izquierda), Twips::toPixels(arriba), Twips::toPixels(ancho), Twips::toPixels(alto));
    };
    auto* grupo = new QButtonGroup(this);
    auto* titulo = new QLabel(u"Seleccione funcionalidad"_s, this);
    titulo->setAlignment(Qt::AlignCenter);
    poner(titulo, 0, 120, 3135, 255);
    const int arriba[8] = {480, 840, 1200, 1560, 1920, 2760, 3120, 3480};
    for (int i = 0; i < 8; ++i) {
        optSeleccion[i] = new QRadioButton(textos[i], this);
        optSeleccion[i]->setObjectName(u"optSeleccion%1"_s.arg(i));
        grupo->addButton(optSeleccion[i], i);
        poner(optSeleccion[i], 480, arriba[i], 2055, 255);
    }
    auto* linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Sunken);
    poner(linea, 120, 2280, 2880, 15);
    auto* animales = new QLabel(u"Listados animales"_s, this);
    animales->setAlignment(Qt::AlignCenter);
    poner(animales, -120, 2400, 3135, 255);
    chkVerFiltro = new QCheckBox(u"Ver filtro"_s, this);
    chkVerFiltro->setObjectName(u"chkVerFiltro"_s);
    poner(chkVerFiltro, 480, 3840, 2055, 255);
    cmdAceptar = new QPushButton(u"Aceptar"_s, this);
    cmdAceptar->setObjectName(u"cmdAceptar"_s);
    cmdAceptar->setDefault(true);
    poner(cmdAceptar, 480, 4200, 855, 375);
    cmdCancelar = new QPushButton(u"Cancelar"_s, this);
    cmdCancelar->setObjectName(u"cmdCancelar"_s);
    cmdCancelar->setAutoDefault(false);
    poner(cmdCancelar, 1800, 4200, 855, 375);
    setFixedSize(Twips::toPixels(3150), Twips::toPixels(4710));
    connect(cmdAceptar, &QPushButton::clicked, this, &frmSeleccionListados::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmSeleccionListados::cmdAceptar_Click()
{
    const bool verFiltro = chkVerFiltro->isChecked();
    int elegida = -1;
    for (int i = 0; i < 8; ++i)
        if (optSeleccion[i]->isChecked())
            elegida = i;
    if (elegida < 0) {
        Dialogos::MsgBox(u"Debe seleccionar una de las opciones de listado"_s, Dialogos::vbOKOnly);
        return;
    }
    hide();
    if (elegida == 0) {
        frmDetallePotrero ficha(m_idPotrero, m_nombre, parentWidget());
        ficha.exec();
    } else if (elegida <= 4) {
        // The filter shows the dates only and answers with this paddock.
        basListados::filtroAnalisis().soloPotrero = m_idPotrero;
        basListados::PasosListados(kCodigos[elegida]);
        basListados::filtroAnalisis().soloPotrero.reset();
    } else {
        // The paddock's criterion and period, left by the map, choose the animals.
        basListados::GenerarListadoDirecto(kCodigos[elegida], true, verFiltro);
    }
    accept();
}
