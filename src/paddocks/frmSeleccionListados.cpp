/*
 * Builds a fixed-size modal chooser of eight radio buttons for one paddock and runs the chosen
 * function when it is accepted. A button's position ties the parts together: it indexes the
 * captions, is the id in the button group and indexes kCodigos. Position 0 opens the paddock's
 * sheet, 1 to 4 run an analysis listing through the filter shared in basListados, and 5 to 7 run
 * an animal listing. The chooser hides before that work starts and is accepted once it has
 * returned.
 */
#include "paddocks/frmSeleccionListados.h"

#include "core/DialogService.h"
#include "core/basFuncionesDatos.h"
#include "listings/pipeline/FiltrosCampo.h"
#include "listings/pipeline/basListados.h"
#include "paddocks/CPotrero.h"
#include "paddocks/frmDetallePotrero.h"
#include "core/grid/Twips.h"
#include "core/ui/TeclasDialogo.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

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
    // The paddock is read once, for its name alone, which the sheet is given later along with the
    // id.
    CPotrero potrero;
    potrero.Init(idPotrero);
    m_nombre = potrero.Nombre;

    // The order must match kCodigos and the ranges tested in cmdAceptar_Click; moving a caption
    // alone would run another listing under it.
    const QString textos[8] = {u"Ficha de potrero"_s,      u"Análisis bromatológico"_s, u"Análisis minerales"_s,
                               u"Cálculo aforo"_s,         u"Cálculo de CO2"_s,         u"Inventario de animales"_s,
                               u"Producción de leche"_s,   u"Producción de carne"_s};
    auto* grupo = new QButtonGroup(this);
    auto* todo = new QVBoxLayout(this);
    auto* titulo = new QLabel(u"Seleccione funcionalidad"_s, this);
    titulo->setAlignment(Qt::AlignCenter);
    todo->addWidget(titulo);
    for (int i = 0; i < 8; ++i) {
        if (i == 5) {
            auto* animales = new QLabel(u"Listados animales"_s, this);
            animales->setAlignment(Qt::AlignCenter);
            todo->addWidget(animales);
        }
        optSeleccion[i] = new QRadioButton(textos[i], this);
        optSeleccion[i]->setObjectName(u"optSeleccion%1"_s.arg(i));
        grupo->addButton(optSeleccion[i], i);
        todo->addWidget(optSeleccion[i]);
    }
    chkVerFiltro = new QCheckBox(u"Ver filtro"_s, this);
    chkVerFiltro->setObjectName(u"chkVerFiltro"_s);
    todo->addWidget(chkVerFiltro);
    cmdAceptar = new QPushButton(u"Aceptar"_s, this);
    cmdAceptar->setObjectName(u"cmdAceptar"_s);
    cmdAceptar->setAutoDefault(false);
    cmdCancelar = new QPushButton(u"Cancelar"_s, this);
    cmdCancelar->setObjectName(u"cmdCancelar"_s);
    cmdCancelar->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    todo->addLayout(botones);
    // A fixed border, 3150 x 4710 twips inside; our font may need more room.
    resize(Twips::toPixels(3150), Twips::toPixels(4710));
    // The larger of each dimension wins: a size of 210 x 314 with a hint of 180 x 340 gives 210 x
    // 340.
    setFixedSize(minimumSizeHint().expandedTo(size()));
    connect(cmdAceptar, &QPushButton::clicked, this, &frmSeleccionListados::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmSeleccionListados::cmdAceptar_Click()
{
    const bool verFiltro = chkVerFiltro->isChecked();
    // Minus one stands for no choice, since 0 is a real one, the sheet.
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
        // The sheet hangs from this dialog's parent, because the dialog itself is hidden by now.
        frmDetallePotrero ficha(m_idPotrero, m_nombre, parentWidget());
        ficha.exec();
    } else if (elegida <= 4) {
        // The filter shows the dates only and answers with this paddock.
        basListados::filtroAnalisis().soloPotrero = m_idPotrero;
        // Both fields must be in place before PasosListados runs. With option 2, for example, it
        // gets code 102 and this paddock's id as text.
        basListados::filtroAnalisis().idPotreros = QString::number(m_idPotrero);
        basListados::PasosListados(kCodigos[elegida]);
        // The filter is shared and outlives this dialog, so the restriction is lifted for the next
        // listing.
        basListados::filtroAnalisis().soloPotrero.reset();
    } else {
        // The paddock's criterion and period, left by the map, choose the animals.
        basListados::GenerarListadoDirecto(kCodigos[elegida], true, verFiltro);
    }
    accept();
}

void frmSeleccionListados::keyPressEvent(QKeyEvent* e)
{
    // A button in focus is pressed, as the system does for any button.
    if (!TeclasDialogo::BotonesSencillos(*this, e))
        QDialog::keyPressEvent(e);
}
