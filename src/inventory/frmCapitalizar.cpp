/*
 * Lets the user pick a year and a month and runs one monthly process on them, the inventory
 * costing or the animal valuation. The mode given at construction decides the texts, where years
 * and months come from, and which process runs. The constructor builds the controls and fills the
 * lists; choosing another year refills the months. The button reads both choices, runs the
 * process, shows its result and closes the window.
 */
#include "inventory/frmCapitalizar.h"

#include "inventory/CKardexInventario.h"

#include "animals/CAnimalValorizacion.h"
#include "core/Reloj.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/basFunciones.h"
#include "core/grid/Twips.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/ui/TeclasDialogo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

frmCapitalizar::frmCapitalizar(db::Connection& c, QWidget* parent, Modo modo) : QDialog(parent), m_c(c), m_modo(modo)
{
    setObjectName(QStringLiteral("frmCapitalizar"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(bKardex() ? QStringLiteral("Costear Inventario Kardex") : QStringLiteral("Capitalizar"));
    lblTitulo = new QLabel(bKardex() ? QStringLiteral("Seleccione el año y el mes a costear")
                                     : QStringLiteral("Seleccione el año y el mes a capitalizar"),
                           this);
    lblTitulo->setAlignment(Qt::AlignCenter);
    cboAnio = new QComboBox(this);
    cboAnio->setObjectName(QStringLiteral("cboAnio"));
    cboMes = new QComboBox(this);
    cboMes->setObjectName(QStringLiteral("cboMes"));
    cmdCapitalizar = new QPushButton(bKardex() ? QStringLiteral("Costear") : QStringLiteral("Capitalizar"), this);
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    // No button answers Enter: the month runs only on a press of the button.
    cmdCapitalizar->setAutoDefault(false);
    cmdCancelar->setAutoDefault(false);
    auto* rejilla = new QGridLayout;
    auto* lblAnio = new QLabel(QStringLiteral("Año"), this);
    lblAnio->setBuddy(cboAnio);
    auto* lblMes = new QLabel(QStringLiteral("Mes"), this);
    lblMes->setBuddy(cboMes);
    rejilla->addWidget(lblAnio, 0, 0);
    rejilla->addWidget(cboAnio, 0, 1);
    rejilla->addWidget(lblMes, 1, 0);
    rejilla->addWidget(cboMes, 1, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdCapitalizar);
    botones->addWidget(cmdCancelar);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(lblTitulo);
    todo->addLayout(rejilla);
    todo->addLayout(botones);
    setFixedSize(Twips::toPixels(4155), Twips::toPixels(2340));
    // This signal comes only from the user's own choice, not from setCurrentIndex, so Form_Load
    // has to fill the months itself.
    connect(cboAnio, &QComboBox::activated, this, [this] { CargarMeses(); });
    connect(cmdCapitalizar, &QPushButton::clicked, this, &frmCapitalizar::cmdCapitalizar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Must come last, since it fills and focuses controls created above.
    Form_Load();
}

void frmCapitalizar::Form_Load()
{
    // Both lists are the general list fillers': a failed read is told under
    // their name, and going on leaves that list empty.
    AtraparErrores(QStringLiteral("CargarComboGral"), QStringLiteral("basFunciones"), [&] {
        cboAnio->clear();
        // Years come in ascending order, which is what makes the first entry the earliest one. The
        // number is also stored as item data, and the later steps read that instead of the text.
        auto st = m_c.prepare(bKardex() ? QStringLiteral("SELECT DISTINCT Anio FROM cns_InventarioKardexAnioMes ORDER BY Anio")
                                        : QStringLiteral("SELECT DISTINCT Anio FROM Capitalizacion WHERE Anio IS NOT NULL "
                                                         "ORDER BY Anio"));
        st.bindAll({});
        while (st.next())
            cboAnio->addItem(st.value(0).toString(), st.value(0).toInt());
    });
    // The costing offers its earliest month; the valuation waits for a choice.
    if (bKardex() && cboAnio->count() > 0)
        cboAnio->setCurrentIndex(0);
    else
        cboAnio->setCurrentIndex(-1);
    // Has to follow the choice of year, because the months depend on it; only then can the costing
    // select its first month.
    CargarMeses();
    if (bKardex() && cboMes->count() > 0)
        cboMes->setCurrentIndex(0);
    cboAnio->setFocus();
}

void frmCapitalizar::CargarMeses()
{
    // Emptied before the year is checked, so with no year chosen no months of an earlier one
    // remain.
    cboMes->clear();
    if (cboAnio->currentIndex() < 0)
        return;
    const int anio = cboAnio->currentData().toInt();
    if (bKardex()) {
        AtraparErrores(QStringLiteral("CargarComboGral"), QStringLiteral("basFunciones"), [&] {
            cboMes->clear();
            // The costing offers only months the view holds for that year, so gaps are possible;
            // the valuation below counts from 1 instead.
            auto st = m_c.prepare(
                QStringLiteral("SELECT DISTINCT Mes FROM cns_InventarioKardexAnioMes WHERE Anio = ? ORDER BY Mes"));
            st.bindAll({anio});
            while (st.next())
                cboMes->addItem(basFunciones::DevolverMes(st.value(0).toInt()), st.value(0).toInt());
        });
        // Only the opening offers a month; another year waits for one.
        cboMes->setCurrentIndex(-1);
        return;
    }
    // A month can be valued once it has begun; a month run again is updated.
    const QDate hoy = Reloj::Hoy();
    // If today is in May 2024, the year 2023 offers 12 months, 2024 offers 5, and 2025 gives 0, so
    // the loop adds none.
    const int hasta = anio < hoy.year() ? 12 : anio == hoy.year() ? hoy.month() : 0;
    for (int mes = 1; mes <= hasta; ++mes)
        cboMes->addItem(basFunciones::DevolverMes(mes), mes);
    // Qt selects the first entry added to an empty list by itself. Clearing that makes the user
    // choose a month, and the button refuses to run until then.
    cboMes->setCurrentIndex(-1);
}

void frmCapitalizar::cmdCapitalizar_Click()
{
    // A list with no entry chosen has no item data to read: the run does not
    // start and the handler hears it under the button, step 1; the window
    // stays open whatever it answers.
    int anio = 0;
    int mes = 0;
    // Both values are read inside the trap, so a missing choice takes the same route as any other
    // error and the process below never sees a zero year or month.
    const ResultadoPaso leido = AtraparErrores(QStringLiteral("cmdCapitalizar_Click"), QStringLiteral("frmCapitalizar"), [&] {
        if (cboAnio->currentIndex() < 0 || cboMes->currentIndex() < 0)
            throw db::Error(ControlErrores::Err::NingunAnimal, QStringLiteral("No se selecciono Ningún Animal"));
        anio = cboAnio->currentData().toInt();
        // The list shows month names; the number needed comes from the item data.
        mes = cboMes->currentData().toInt();
    }, Trampa(1));
    if (!leido)
        return;
    if (bKardex())
        EjecutarCosteo(anio, mes);
    else
        EjecutarValorizacion(anio, mes);
    // Reached whether the process succeeded or failed, so an accepted dialog does not tell the
    // caller that the month was processed.
    accept();
}

// Runs on the window's own thread and returns after the box is closed. A failure is told only
// there; nothing is handed back to the button's handler.
void frmCapitalizar::EjecutarCosteo(int anio, int mes)
{
    CKardexInventario costeo(m_c);
    if (costeo.GenerarCosteo(anio, mes))
        Dialogos::MsgBox(QStringLiteral("Costeo generado correctamente"), Dialogos::vbOKOnly);
    else
        Dialogos::MsgBox(QStringLiteral("Hubo errores al costear. Revise los datos."), Dialogos::vbOKOnly);
}

// Follows the same pattern as the costing: the result reaches the user through the box and not the
// caller.
void frmCapitalizar::EjecutarValorizacion(int anio, int mes)
{
    CAnimalValorizacion valorizacion(m_c);
    if (valorizacion.GenerarValorizacion(anio, mes))
        Dialogos::MsgBox(QStringLiteral("Valoración generada correctamente"), Dialogos::vbOKOnly);
    else
        Dialogos::MsgBox(QStringLiteral("Hubo errores al valorizar. Revise los datos."), Dialogos::vbOKOnly);
}

// When the helper answers true the key stops here. QDialog's own handling, in which Escape closes
// the window, runs only for the keys it lets through.
void frmCapitalizar::keyPressEvent(QKeyEvent* e)
{
    if (!TeclasDialogo::SinCancelar(e))
        QDialog::keyPressEvent(e);
}
