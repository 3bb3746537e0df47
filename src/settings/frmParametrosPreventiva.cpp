/*
 * Builds the preventive-treatment page and runs its three plan grids: by age, by date and by days
 * around calving. One number from 0 to 2 picks the grid, its titles, its column layout and the
 * plan read from ParametrosPreventiva, so these must stay in the same order. AlistarPreventiva
 * needs the page built, and the treatment lists need the grids bound. Row edits pass through
 * preventiva_BeforeUpdate before they are stored.
 */
#include "settings/frmParametrosComun.h"

QWidget* frmParametros::construirPreventiva()
{
    auto* w = new QWidget;
    m_chkKardex = new QCheckBox(QStringLiteral("Grabar movimientos de elementos en kardex"), w);
    m_chkKardex->setObjectName(QStringLiteral("chkGrabarMovimientosKardex"));
    // Only the farmer's click stores it: preparing the page sets it silently.
    connect(m_chkKardex, &QCheckBox::clicked, this,
            [](bool marcado) { ParametrosPreventiva::GuardarGrabarMovimientosKardex(marcado); });
    auto* nuevo = new QPushButton(QStringLiteral("Nuevo Tratamiento"), w);
    nuevo->setObjectName(QStringLiteral("cmdNuevoTratamiento"));
    connect(nuevo, &QPushButton::clicked, this, &frmParametros::nuevoTratamiento);
    static const char* const kTitulos[] = {"Por edad (Meses)", "Por fecha", "Días post-parto o pre-parto"};
    static const char* const kNombres[] = {"grdEdad", "grdFecha", "grdParto"};
    auto* g = new QGridLayout(w);
    g->addWidget(m_chkKardex, 0, 0);
    g->addWidget(nuevo, 0, 1, Qt::AlignRight);
    for (int plan = 0; plan < 3; ++plan) {
        auto* caja = new QGroupBox(QString::fromUtf8(kTitulos[plan]), w);
        auto* v = new QVBoxLayout(caja);
        m_grdPreventiva[plan] = new DataGrid(caja);
        m_grdPreventiva[plan]->setObjectName(QString::fromLatin1(kNombres[plan]));
        v->addWidget(m_grdPreventiva[plan]);
        // plan is captured by value: the loop variable is gone by the time the grid raises the
        // event.
        connect(m_grdPreventiva[plan], &DataGrid::BeforeUpdate, this, [this, plan](CancelArgs& a) { preventiva_BeforeUpdate(plan, a); });
        // As the valuation grid: what the grid cannot store stays as typed, unwritten and unannounced.
        connect(m_grdPreventiva[plan], &DataGrid::Error, this, [](DataErrorArgs& a) { a.Response = 0; });
        // Plans 0 and 1 share row 1, in columns 0 and 1; plan 2 takes row 2 and spans both
        // columns.
        g->addWidget(caja, plan == 2 ? 2 : 1, plan == 1 ? 1 : 0, 1, plan == 2 ? 2 : 1);
    }
    return w;
}

// The order of the steps matters: alistarPlanPreventiva binds a grid and empties the item list of
// its treatment column, so listasPreventiva has to come last or its items would be cleared again.
void frmParametros::AlistarPreventiva()
{
    // Qt stacks override cursors, so this needs exactly one restore: leaving the loop with break
    // reaches it, a return there would not.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Each step under the routine's own trap: the handler's "go on" takes
    // the next one, "leave" ends the preparation there; the pointer comes
    // back either way.
    const std::function<void()> pasos[] = {
        [this] { m_chkKardex->setChecked(ParametrosPreventiva::GrabarMovimientosKardex()); },
        [this] { alistarPlanPreventiva(ParametrosPreventiva::PorEdad); },
        [this] { alistarPlanPreventiva(ParametrosPreventiva::PorFecha); },
        [this] { alistarPlanPreventiva(ParametrosPreventiva::PorParto); },
        [this] { listasPreventiva(); },
    };
    for (const auto& paso : pasos)
        if (!AtraparErrores(QStringLiteral("AlistarPreventiva"), kModulo, paso).siguio())
            break;
    QApplication::restoreOverrideCursor();
}

// Columns are set by position, so AbrirPlan must deliver them in the order of kCols.
void frmParametros::alistarPlanPreventiva(int plan)
{
    struct Col {
        const char* caption;
        int ancho;  // 0: hidden
    };
    // Edad, Sexo, Fecha, IDTratamiento, Frecuencia, Dias, Modificado
    static const Col kCols[3][7] = {
        {{"Edad", 900}, {"Sexo", 1000}, {"Fecha", 0}, {"Tratamiento", 3600}, {"Frecuencia", 0}, {"Dias", 0}, {"Modificado", 0}},
        {{"Edad", 0}, {"Sexo", 0}, {"Fecha", 950}, {"Tratamiento", 4580}, {"Frecuencia", 0}, {"Dias", 0}, {"Modificado", 0}},
        {{"Edad", 0}, {"Sexo", 0}, {"Fecha", 0}, {"Tratamiento", 4600}, {"Frecuencia", 0}, {"Dias", 900}, {"Modificado", 0}},
    };
    DataGrid* g = m_grdPreventiva[plan];
    g->ClearFields();
    vincular(g, ParametrosPreventiva::AbrirPlan(ParametrosPreventiva::Plan(plan)));
    g->setAllowAddNew(true);
    g->setAllowDelete(true);
    DataGridColumns& cols = g->Columns();
    // Stops at the shorter of the two, so a result with fewer columns is not indexed past its end.
    // For plan 1, Edad and Sexo have width 0 and are hidden, while Fecha gets 950 and Tratamiento
    // 4580.
    for (int i = 0; i < cols.Count() && i < 7; ++i) {
        cols[i].setCaption(QString::fromLatin1(kCols[plan][i].caption));
        cols[i].setVisible(kCols[plan][i].ancho > 0);
        if (kCols[plan][i].ancho > 0)
            cols[i].setWidth(kCols[plan][i].ancho);
    }
    // Translation makes the cell show a treatment's name for its stored id; the pairs come later,
    // from listasPreventiva.
    if (cols.Count() > 3) {
        GridValueItems& items = cols[3].ValueItems();
        items.Clear();
        items.setTranslate(true);
        items.setPresentation(dbgSortedComboBox);
    }
    if (plan == ParametrosPreventiva::PorEdad && cols.Count() > 1) {
        GridValueItems& sexo = cols[1].ValueItems();
        sexo.Clear();
        sexo.setTranslate(true);
        sexo.setPresentation(dbgSortedComboBox);
        sexo.Add(0, QStringLiteral("Macho"));
        sexo.Add(1, QStringLiteral("Hembra"));
        sexo.Add(2, QStringLiteral("Ambos"));
    }
}

// The treatments offered by the three grids, in the order read.
void frmParametros::listasPreventiva()
{
    // Read once for the three grids and before any list is cleared, so a failed read leaves the
    // old lists in place.
    const auto tratamientos = ParametrosPreventiva::Tratamientos();
    for (DataGrid* g : m_grdPreventiva) {
        // A grid whose preparation failed may have no treatment column to fill.
        if (g->Columns().Count() <= 3)
            continue;
        GridValueItems& items = g->Columns()[3].ValueItems();
        items.Clear();
        for (const auto& t : tratamientos)
            items.Add(t.id, t.nombre);
        g->Refresh();
    }
}

// Checks the row about to be written by its sex, date, treatment and days cells. A result of 0 or
// more is the column at fault: 3 cancels the write and moves the cursor to Tratamiento. A negative
// result lets the write go on.
void frmParametros::preventiva_BeforeUpdate(int plan, CancelArgs& a)
{
    DataGrid* g = m_grdPreventiva[plan];
    const int fila = g->Row();
    const int columna = ParametrosPreventiva::ValidarFila(ParametrosPreventiva::Plan(plan), g->cellValue(fila, 1), g->cellValue(fila, 2),
                                                          g->cellValue(fila, 3), g->cellValue(fila, 5));
    if (columna >= 0) {
        a.Cancel = 1;
        g->setCol(columna);
    }
}

void frmParametros::nuevoTratamiento()
{
    const bool evento = Dialogos::MsgBox(QStringLiteral("¿Desea crear un evento?\r\nSI: Evento\r\nNO: Insumo"),
                                         Dialogos::vbYesNo, QStringLiteral("Tipo de tratamiento"))
                        == Dialogos::vbYes;
    const auto nombre = evento ? Dialogos::servicio().InputBox(QStringLiteral("Escriba el nombre del nuevo evento"), QStringLiteral("Adicionar evento"), QString())
                               : Dialogos::servicio().InputBox(QStringLiteral("Escriba el nombre del nuevo insumo"), QStringLiteral("Adicionar insumo"), QString());
    // No value and an empty name both end the command with nothing created.
    if (!nombre || nombre->isEmpty())
        return;
    if (ParametrosPreventiva::NuevoTratamiento(evento, *nombre) == 0)
        return;
    // The lists offer the new treatment; the plan rows are not read again.
    // Their reading is the command's last step, under its trap.
    AtraparErrores(QStringLiteral("cmdNuevoTratamiento_Click"), kModulo, [this] { listasPreventiva(); });
}
