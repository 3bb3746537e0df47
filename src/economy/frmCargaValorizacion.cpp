/*
 * Builds the dialog that maps columns of an imported sheet to age, value and date, and starts the
 * load. The opener fills strHeaders, iHeaderRow and archivo first, and CargarCombos then offers
 * those headers in the three combos. cmdCargar_Click checks the choices and hands them to
 * CargaValorizacion::Cargar inside CorrerCarga, whose answer decides whether the window stays
 * open. One sex flag goes with the whole load.
 */
#include "economy/frmCargaValorizacion.h"

#include "economy/CargaValorizacion.h"

#include "capture/import/VentanaCarga.h"
#include "capture/import/frmCargaMicrochip.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/ui/CajaFecha.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

frmCargaValorizacion::frmCargaValorizacion(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmCargaValorizacion"_s);
    setWindowTitle(u"Carga electrónica de valorización de animales"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* titulo = new QLabel(u"Seleccione los campos"_s, this);
    titulo->setAlignment(Qt::AlignCenter);
    optMacho = new QRadioButton(u"Macho"_s, this);
    optHembra = new QRadioButton(u"Hembra"_s, this);
    // Neither button starts checked, which is why cmdCargar_Click tells the validation whether one
    // of the two is on.
    auto* sexo = new QButtonGroup(this);
    sexo->addButton(optMacho);
    sexo->addButton(optHembra);
    cboEdad = new QComboBox(this);
    cboValor = new QComboBox(this);
    cboFecha = new QComboBox(this);
    // Editable like every import's column lists: a typed text that is no
    // entry chooses no column.
    for (QComboBox* c : {cboEdad, cboValor, cboFecha}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);  // the start of a header chooses no column
    }
    dpFecha = new CajaFecha(Reloj::Hoy(), this);
    auto* rejilla = new QGridLayout;
    auto fila = [&](int f, const QString& texto, QComboBox* combo) {
        auto* l = new QLabel(texto, this);
        l->setBuddy(combo);
        rejilla->addWidget(l, f, 0);
        rejilla->addWidget(combo, f, 1);
    };
    fila(0, u"Edad"_s, cboEdad);
    fila(1, u"Valor"_s, cboValor);
    fila(2, u"Fecha"_s, cboFecha);
    rejilla->addWidget(new QLabel(u"ó"_s, this), 2, 2);
    rejilla->addWidget(dpFecha, 2, 3);
    auto* sexos = new QHBoxLayout;
    sexos->addWidget(optMacho);
    sexos->addWidget(optHembra);
    sexos->addStretch();
    // Nothing else here gives cmdCargar and cmdCancelar a button, so this call has to come before
    // the two connects below.
    auto* botones = importacion::BotonesCarga(this, cmdCargar, cmdCancelar);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(titulo);
    todo->addLayout(sexos);
    todo->addLayout(rejilla);
    todo->addLayout(botones);
    connect(cmdCargar, &QPushButton::clicked, this, &frmCargaValorizacion::cmdCargar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(328, 200);  // 4920 x 3000 twips
    // A fixed border: the user cannot resize it; our font may need more room.
    setFixedSize(minimumSizeHint().expandedTo(size()));
}

void frmCargaValorizacion::CargarCombos()
{
    for (QComboBox* c : {cboEdad, cboFecha, cboValor}) {
        c->clear();
        // The marker takes index 0, so header k of strHeaders sits at index k + 1: three headers
        // make four entries, and the third is at index 3.
        c->addItem(importacion::kMarcador);
        c->addItems(strHeaders);
        c->setCurrentIndex(0);
    }
}

void frmCargaValorizacion::cmdCargar_Click()
{
    // The texts go in as age, value, date, the same order as the columns given to Cargar below.
    const QStringList problemas = CargaValorizacion::ValidarDatos(
        {cboEdad->currentText(), cboValor->currentText(), cboFecha->currentText()},
        optMacho->isChecked() || optHembra->isChecked());
    for (const QString& p : problemas)
        Dialogos::MsgBox(p, Dialogos::vbOKOnly, u"Error"_s);
    if (problemas.isEmpty()) {
        // One of the two buttons is on once the validation has passed, so false here means Macho.
        const bool hembra = optHembra->isChecked();
        const auto tras = importacion::CorrerCarga(this, [&](const importacion::Progreso& progreso) {
            return CargaValorizacion::Cargar(importacion::ConexionFinca(), archivo, iHeaderRow,
                                             frmCargaMicrochip::ColumnaElegida(cboEdad),
                                             frmCargaMicrochip::ColumnaElegida(cboValor),
                                             frmCargaMicrochip::ColumnaElegida(cboFecha), dpFecha->date(), hembra,
                                             progreso);
        });
        // The dialog keeps its column choices, so the user can change one and press the button
        // again.
        if (tras == importacion::TrasCarga::DejarAbierta)
            return;
    }
    accept();
}

namespace ComandosEconomia {

void SubirValorizacionExcel(QWidget* padre)
{
    importacion::AbrirCarga<frmCargaValorizacion>(padre);
}

}  // namespace ComandosEconomia
