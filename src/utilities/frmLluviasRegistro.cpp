/*
 * Shows the rainfall records in an editable grid with two modes: adding, which starts from the
 * query CLluvias::Ninguna, and consulting, which loads the period between two dates. The radio
 * buttons choose the mode, and both go through AlistarRejilla, which opens the query, hands it to
 * the grid and formats the columns. The period boxes are visible only when consulting, and leaving
 * one of them reloads the grid. The grid's errors are silenced except for a repeated date.
 */
#include "utilities/frmLluviasRegistro.h"

#include "climate/CLluvias.h"
#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/PresentacionColumna.h"
#include "core/Reloj.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoRecordset.h"
#include "core/db/DbError.h"
#include "core/grid/DataGrid.h"
#include "core/grid/basFuncionesGrilla.h"
#include "core/grid/basFuncionesGrillaFinca.h"
#include "core/ui/CajaFecha.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kModulo = QStringLiteral("frmLluviasRegistro");
}

frmLluviasRegistro::frmLluviasRegistro(QWidget* parent) : QWidget(parent)
{
    setObjectName(kNombre);
    setWindowTitle(QStringLiteral("Lluvias"));
    dtpInicio = new CajaFecha(this);
    dtpInicio->setObjectName(QStringLiteral("dtpInicio"));
    dtpInicio->setCampo(QStringLiteral("Inicio"));
    dtpFin = new CajaFecha(this);
    dtpFin->setObjectName(QStringLiteral("dtpFin"));
    dtpFin->setCampo(QStringLiteral("Fin"));
    optAdicionar = new QRadioButton(QStringLiteral("Adicionar"), this);
    optAdicionar->setObjectName(QStringLiteral("optAdicionar"));
    optConsultar = new QRadioButton(QStringLiteral("Consultar"), this);
    optConsultar->setObjectName(QStringLiteral("optConsultar"));
    grdLluvias = new DataGrid(this);
    grdLluvias->setObjectName(QStringLiteral("grdLluvias"));

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(dtpInicio);
    arriba->addWidget(dtpFin);
    arriba->addStretch();
    arriba->addWidget(optConsultar);
    arriba->addWidget(optAdicionar);
    auto* l = new QVBoxLayout(this);
    l->addLayout(arriba);
    l->addWidget(grdLluvias);
    resize(520, 460);

    // The period starts a year back; from 29 February 2024 that gives 28 February 2023, as QDate
    // moves to the last valid day. The dates are set before the event filters are installed.
    const QDate hoy = Reloj::Hoy();
    dtpInicio->setDate(hoy.addYears(-1));
    dtpFin->setDate(hoy);
    basFunciones::ModificarDisenoGrid(*grdLluvias);

    // The clicked signal comes from a user's click and not from setChecked, and it comes again
    // when the button was already on, which then reloads the grid.
    connect(optAdicionar, &QRadioButton::clicked, this, [this] {
        AlistarRejilla(false);
        mostrarPeriodo(false);
    });
    connect(optConsultar, &QRadioButton::clicked, this, [this] {
        AlistarRejilla(true);
        mostrarPeriodo(true);
    });
    // Leaving a period box reloads the period, its date changed or not.
    dtpInicio->installEventFilter(this);
    dtpFin->installEventFilter(this);
    connect(grdLluvias, &DataGrid::Error, this, [](DataErrorArgs& a) {
        // The grid shows none of its own messages. Only a date already taken
        // is told; any other refused row stays as typed, unwritten.
        a.Response = 0;
        // A repeated date can arrive in two forms: the grid's own code for an existing record, or
        // a refusal by the row owner. That second code covers other refusals too, so its text must
        // match as well.
        const bool fechaTomada = a.DataError == DataGrid::ErrorRegistroExistente
                                 || (a.DataError == db::err::kOwnerRefused && a.Description == CLluvias::kFechaRepetida);
        if (fechaTomada)
            Dialogos::MsgBox(CLluvias::kFechaRepetida, Dialogos::vbOKOnly | Dialogos::vbInformation);
    });

    // Setting the button emits no clicked signal, so the starting mode has to be applied by hand.
    optAdicionar->setChecked(true);
    AlistarRejilla(false);
    mostrarPeriodo(false);
}

bool frmLluviasRegistro::eventFilter(QObject* objeto, QEvent* evento)
{
    // The box takes what was typed in its own focus-out; the reload follows.
    if (evento->type() == QEvent::FocusOut && (objeto == dtpInicio || objeto == dtpFin))
        QTimer::singleShot(0, this, [this] {
            // The mode is read when the timer fires, not when the focus left. If the user has
            // changed to adding by then, the grid is not filled with the period again.
            if (optConsultar->isChecked())
                AlistarRejilla(true);
        });
    return QWidget::eventFilter(objeto, evento);
}

void frmLluviasRegistro::mostrarPeriodo(bool visible)
{
    dtpInicio->setVisible(visible);
    dtpFin->setVisible(visible);
}

void frmLluviasRegistro::AlistarRejilla(bool consultar)
{
    AtraparErrores(QStringLiteral("AlistarRejilla"), kModulo, [&] {
        // Without a connection the error is thrown before the grid is touched, so it keeps what it
        // showed.
        const auto ado = FarmHandles::connection();
        if (!ado)
            throw db::makeError(db::err::kInvalidObject);
        const CLluvias::Consulta q =
            consultar ? CLluvias::DelPeriodo(dtpInicio->date(), dtpFin->date()) : CLluvias::Ninguna();
        m_rs = ado->OpenRecordset(q.sql, q.parametros);
        // Each load sets a new source with its own row owner, and the column settings below are
        // applied again.
        grdLluvias->setDataSource(m_rs, std::make_shared<CLluvias::Filas>());
        // Adding and deleting are allowed in both modes, so consulting is not read-only.
        grdLluvias->setAllowAddNew(true);
        grdLluvias->setAllowDelete(true);
        // Columns are addressed by position: both queries must return the date, the millimetres
        // and a third, hidden column in this order.
        auto& cols = grdLluvias->Columns();
        cols[0].setCaption(QStringLiteral("Fecha"));
        cols[0].setNumberFormat(QStringLiteral("dd-MMM-yyyy"));
        cols[1].setCaption(QStringLiteral("mm. lluvia"));
        for (int i : {0, 1}) {
            cols[i].setWidth(1500);
            cols[i].setAlignment(dbgCenter);
            cols[i].setHeadAlignment(dbgCenter);
        }
        cols[2].setVisible(false);
    });
}
