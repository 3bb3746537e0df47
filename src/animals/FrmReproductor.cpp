/*
 * Builds a modal dialog that takes a start date, a projection date, a breed and a number of
 * intervals, and stores them in the current ParametrosInforme. The constructor sets the default
 * dates and fills the breed list; accepting gathers the fields into one Entrada, validates it and
 * only then saves it. Both ways of closing set bResponse before the dialog ends.
 */
#include "animals/FrmReproductor.h"
#include "core/AtraparErrores.h"

#include "animals/ParametrosReproductor.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/ParametrosInforme.h"
#include "core/Reloj.h"
#include "core/db/DbError.h"
#include "core/ui/FechaMesCorto.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmReproductor::FrmReproductor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmReproductor"));
    setWindowTitle(QStringLiteral("Datos Reproductor a Evaluar"));
    setModal(true);
    auto* raiz = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    DPInicial = new FechaMesCorto(this);
    DPInicial->setObjectName(QStringLiteral("DPInicial"));
    DPProyeccion = new FechaMesCorto(this);
    DPProyeccion->setObjectName(QStringLiteral("DPProyeccion"));
    cboRazaPrincipal = new QComboBox(this);
    cboRazaPrincipal->setObjectName(QStringLiteral("cboRazaPrincipal"));
    cboRazaPrincipal->setEditable(false);
    txtNumCol = new QLineEdit(QStringLiteral("4"), this);
    txtNumCol->setObjectName(QStringLiteral("txtNumCol"));
    f->addRow(QStringLiteral("Fecha Inicial para movimientos"), DPInicial);
    f->addRow(QStringLiteral("Fecha Proyección"), DPProyeccion);
    f->addRow(QStringLiteral("Raza"), cboRazaPrincipal);
    f->addRow(QStringLiteral("No de Intervalos"), txtNumCol);
    raiz->addLayout(f);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    raiz->addLayout(botones);
    connect(cmdAceptar, &QPushButton::clicked, this, &FrmReproductor::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &FrmReproductor::cmdCancelar_Click);

    const QDate hoy = Reloj::Hoy();
    // Counts 365 days, not a calendar year: across a leap day, 5 March 2024 gives 6 March 2023.
    DPInicial->setDate(hoy.addDays(-365));
    DPProyeccion->setDate(hoy);
    cargarCboRazas();
}

void FrmReproductor::cargarCboRazas()
{
    cboRazaPrincipal->clear();
    AtraparErrores(QStringLiteral("cargarCboRazas"), QStringLiteral("FrmReproductor"), [&] {
        // Cleared again inside the guarded step, so running the step a second time cannot list
        // breeds twice.
        cboRazaPrincipal->clear();
        // With no farm connection the list stays empty and the dialog still opens.
        if (auto c = FarmHandles::farmConnection())
            for (const auto& [id, nombre] : ParametrosReproductor::Razas(*c))
                cboRazaPrincipal->addItem(nombre, id);
    }, PasoProcedimiento);
    // Qt selects the first item added to an empty combo box; without this reset the first breed
    // would count as chosen.
    cboRazaPrincipal->setCurrentIndex(-1);
}

void FrmReproductor::cmdAceptar_Click()
{
    ParametrosReproductor::Entrada e;
    e.inicial = DPInicial->date();
    e.proyeccion = DPProyeccion->date();
    // With nothing selected, currentData() converts to 0, so conRaza is what tells "no breed" from
    // a real id.
    e.conRaza = cboRazaPrincipal->currentIndex() >= 0 && !cboRazaPrincipal->currentText().isEmpty();
    e.idRaza = cboRazaPrincipal->currentData().toInt();
    e.intervalos = txtNumCol->text();
    PasoProcedimiento = 1;
    const ParametrosReproductor::Validacion v = ParametrosReproductor::Validar(e, Reloj::Hoy());
    if (v.reiniciarIntervalos)
        txtNumCol->setText(QStringLiteral("11"));
    if (!v.valida()) {
        Dialogos::MsgBox(QStringLiteral("Errores en los siguientes campos:\r\n") + v.errores, Dialogos::vbInformation,
                         QStringLiteral("Error en Datos"));
        // The dialog stays open with the entries kept, and bResponse is not touched.
        return;
    }
    PasoProcedimiento = 2;
    // A save that does not go through also leaves the dialog open, before bResponse can become
    // true.
    if (!AtraparErrores(QStringLiteral("cmdAceptar_Click"), QStringLiteral("FrmReproductor"),
                        [&] { ParametrosReproductor::Guardar(e, ParametrosInforme::actual()); }, 2))
        return;
    PasoProcedimiento = 5;
    bResponse = true;
    QDialog::accept();
}

void FrmReproductor::cmdCancelar_Click()
{
    bResponse = false;
    // The base class is named on purpose: a plain reject() would reach the override below, which
    // calls this method again without end.
    QDialog::reject();
}

// Qt sends Escape and the window's close button here, so they clear bResponse just as the cancel
// button does.
void FrmReproductor::reject()
{
    cmdCancelar_Click();
}
