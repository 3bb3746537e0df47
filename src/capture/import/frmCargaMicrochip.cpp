/*
 * Lets the user say which columns of an already read file hold the animal's name and the chip,
 * then runs the chip import over that file. The constructor leaves both combos empty, so
 * strHeaders has to be set before CargarCombos, and archivo and iHeaderRow before "Cargar" is
 * pressed. Entry 0 of each combo is the marker, so a combo index serves directly as a column
 * number counted from 1, with 0 for no column chosen.
 */
#include "capture/import/frmCargaMicrochip.h"

#include "capture/import/CargaMicrochip.h"
#include "capture/import/VentanaCarga.h"
#include "core/DialogService.h"
#include "core/ui/TeclasDialogo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace importacion;

frmCargaMicrochip::frmCargaMicrochip(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCargaMicrochip"));
    setWindowTitle(QStringLiteral("Carga de Microchips electrónica"));
    // A fixed tool window: no task-bar entry, no minimise or maximise box.
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* titulo = new QLabel(QStringLiteral("Seleccione Los Campos"), this);
    cboNombreAnimal = new QComboBox(this);
    cboNombreAnimal->setObjectName(QStringLiteral("cboNombreAnimal"));
    cboMicrochip = new QComboBox(this);
    cboMicrochip->setObjectName(QStringLiteral("cboMicrochip"));
    for (QComboBox* c : {cboNombreAnimal, cboMicrochip}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);  // the start of a header chooses no column
    }
    auto* rejilla = new QGridLayout;
    rejilla->addWidget(new QLabel(QStringLiteral("Nombre Animal"), this), 0, 0);
    rejilla->addWidget(cboNombreAnimal, 0, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Microchip"), this), 1, 0);
    rejilla->addWidget(cboMicrochip, 1, 1);

    auto* botones = BotonesCarga(this, cmdCargar, cmdCancelar, false);

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(titulo);
    capa->addLayout(rejilla);
    capa->addLayout(botones);
    // A fixed tool window of 4680 x 2145 twips, grown only where the font needs it.
    setFixedSize(sizeHint().expandedTo(QSize(312, 143)));

    connect(cmdCargar, &QPushButton::clicked, this, [this] { cmdCargar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmCargaMicrochip::CargarComboEncabezados(QComboBox* combo, const QStringList& encabezados)
{
    // The marker takes index 0 and moves the headers up by one: with headers A, B, C the entry B
    // has index 2. The combo is not cleared here, so a second call would add the entries again.
    combo->addItem(kMarcador);
    combo->addItems(encabezados);
    combo->setCurrentIndex(0);
}

int frmCargaMicrochip::ColumnaElegida(const QComboBox* combo)
{
    // The entry chosen is its column, also where two headers share a name;
    // a typed text stands for the first entry that shows it.
    const int elegida = combo->currentIndex();
    // In an editable combo a typed text can leave currentIndex on the entry chosen before, so the
    // index counts only while its entry still shows the same text.
    if (elegida >= 0 && combo->itemText(elegida) == combo->currentText())
        return elegida;
    const int i = combo->findText(combo->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    return i < 0 ? 0 : i;
}

void frmCargaMicrochip::CargarCombos()
{
    CargarComboEncabezados(cboMicrochip, strHeaders);
    CargarComboEncabezados(cboNombreAnimal, strHeaders);
    cboNombreAnimal->setFocus();
}

void frmCargaMicrochip::cmdCargar_Click()
{
    // A refused choice ends the dialog too: the message is shown and the window closes before a
    // load starts.
    if (!CargaMicrochip::ValidarOpciones(cboNombreAnimal->currentText(), cboMicrochip->currentText())) {
        Dialogos::MsgBox(kMensajeComboRepetido, Dialogos::vbOKOnly, QStringLiteral("Error"));
        accept();
        return;
    }
    const int colNombre = ColumnaElegida(cboNombreAnimal);
    const int colChip = ColumnaElegida(cboMicrochip);
    // The importer is built inside the callback, on the farm's connection, so a repeated run would
    // start with a new object and the same columns.
    const TrasCarga tras = CorrerCarga(this, [&](const Progreso& progreso) {
        CargaMicrochip carga(ConexionFinca());
        return carga.Cargar(archivo, iHeaderRow, colNombre, colChip, progreso);
    });
    if (tras != TrasCarga::DejarAbierta)
        accept();
}

void frmCargaMicrochip::keyPressEvent(QKeyEvent* e)
{
    // Only keys that SinCancelar does not take reach QDialog, whose own handling of Esc would
    // close the window.
    if (!TeclasDialogo::SinCancelar(e))
        QDialog::keyPressEvent(e);
}
