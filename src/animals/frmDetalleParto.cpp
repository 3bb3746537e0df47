/*
 * Edits the offspring of a birth in a grid bound to MyArray, one row for each. setNumeroHijos
 * sizes the array and proposes the names, alistarRejilla binds and dresses the grid, and
 * cmdAceptar_Click reads the array back and validates it. The grid and the rows share MyArray, so
 * an edit still pending in the grid must be written to it before it is read. DialogResult is set
 * just before the dialog closes, on both ways out.
 */
#include "animals/frmDetalleParto.h"

#include "animals/basDialogosAnimal.h"
#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/db/DbError.h"
#include "core/grid/DataGrid.h"
#include "core/grid/basFuncionesGrillaFinca.h"
#include "core/ui/TeclasDialogo.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

frmDetalleParto::frmDetalleParto(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDetalleParto"));
    setWindowTitle(QStringLiteral("Detalle partos"));
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("grdPartos"));
    m_aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    m_aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    m_aceptar->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(m_aceptar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(m_grid);
    l->addLayout(botones);
    resize(480, 260);
    connect(m_aceptar, &QPushButton::clicked, this, &frmDetalleParto::cmdAceptar_Click);
    // Gives the grid a bound array before its design is adjusted below. The mother's name is still
    // empty here, so the proposed name is provisional until the caller sets the number again.
    setNumeroHijos(1);
    basFunciones::ModificarDisenoGrid(*m_grid);
}

// Resizes the array and proposes every name afresh, replacing those already typed. With n = 2 the
// rows are 0 and 1, the columns 0 to 2, and the names are asked for with ordinals 1 and 2. The
// mother's name and birth number are read now, so setting them later does not alter the rows.
void frmDetalleParto::setNumeroHijos(qint16 n)
{
    m_numeroHijos = n;
    MyArray.ReDim(0, n - 1, 0, 2);
    for (int i = 0; i < n; ++i)
        MyArray.setValue(i, 0, basDialogosAnimal::NombrePropuesto(m_nombreMadre, m_numeroParto, i + 1));
    alistarRejilla();
}

void frmDetalleParto::alistarRejilla()
{
    m_grid->ClearFields();
    // Rows can be neither added nor deleted by the user, which keeps the array in step with
    // m_numeroHijos, the count used when accepting.
    m_grid->setAllowAddNew(false);
    m_grid->setAllowDelete(false);
    m_grid->setArray(&MyArray);
    static const char* const titulos[3] = {"Nombre", "Sexo", "Peso"};
    static const int anchos[3] = {2400, 1800, 1200};
    for (int c = 0; c < m_grid->Columns().Count() && c < 3; ++c) {
        DataGridColumn& col = m_grid->Columns()[c];
        col.setCaption(QString::fromUtf8(titulos[c]));
        col.setWidth(anchos[c]);
        col.setVisible(true);
    }
    if (m_grid->Columns().Count() > 1) {
        // The column shows the text while the array keeps the code. The list is cleared first
        // because this method runs again on each change of the number.
        GridValueItems& items = m_grid->Columns()[1].ValueItems();
        items.Clear();
        for (const auto& [codigo, texto] : basDialogosAnimal::CodigosCria())
            items.Add(codigo, texto);
        items.setTranslate(true);
        items.setPresentation(dbgComboBox);
    }
}

void frmDetalleParto::cmdAceptar_Click()
{
    // Writes the cell being edited into MyArray; if the grid refuses it, the dialog stays open and
    // nothing is validated.
    if (m_grid->DataChanged() && !m_grid->Update())
        return;
    QList<basDialogosAnimal::Cria> crias;
    for (int i = 0; i < m_numeroHijos; ++i)
        crias << basDialogosAnimal::Cria{MyArray.Value(i, 0).toString(), MyArray.Value(i, 1), MyArray.Value(i, 2).toString()};
    std::optional<basDialogosAnimal::FalloValidacion> fallo;
    // A failed look-up of the names is the handler's; past it the dialog
    // stays open, since an unchecked name could be given twice.
    if (!AtraparErrores(QStringLiteral("cmdAceptar_Click"), QStringLiteral("frmDetalleParto"),
                        [&] { fallo = basDialogosAnimal::ValidarCrias(crias); }))
        return;
    // The failure carries its own row and column, so the cursor lands on the cell to correct.
    if (fallo) {
        Dialogos::MsgBox(fallo->mensaje, Dialogos::vbOKOnly | fallo->icono);
        m_grid->moveTo(fallo->fila, fallo->columna);
        return;
    }
    // Set before accept() so that the caller finds it once the dialog has ended.
    DialogResult = 1;
    QDialog::accept();
}

void frmDetalleParto::keyPressEvent(QKeyEvent* e)
{
    if (!TeclasDialogo::BotonesSencillos(*this, e))
        QDialog::keyPressEvent(e);
}

// QDialog turns a click on the close box into a call to reject(), so overriding it is enough to
// catch that way out.
void frmDetalleParto::reject()
{
    // The close box: the caller still finds the form and must not read the rows.
    DialogResult = 2;
    QDialog::reject();
}
