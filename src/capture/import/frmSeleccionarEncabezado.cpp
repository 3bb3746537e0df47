/*
 * Shows the start of an import file and lets the user point at the row with the column names. The
 * caller sets strFileName, calls LeerArchivo and shows the dialog; "Aceptar" then leaves
 * strHeaders and iHeaderRow for the import window, and Archivo hands over the file without reading
 * it again. A workbook appears in a table and a text file in a list, both in one stacked layout,
 * and bExcel decides which of the two is asked for the chosen row.
 */
#include "capture/import/frmSeleccionarEncabezado.h"

#include "capture/import/CargaElectronica.h"
#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/ui/TeclasDialogo.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QStackedLayout>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace importacion;

namespace {
// These limits cut only the preview; m_archivo keeps the rows beyond them.
constexpr int kFilasLibro = 30;
constexpr int kColumnasLibro = 53;  // A .. BA
constexpr int kLineasTexto = 10;
}  // namespace

frmSeleccionarEncabezado::frmSeleccionarEncabezado(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSeleccionarEncabezado"));
    setWindowTitle(QStringLiteral("Seleccion Encabezado"));
    // A fixed tool window: no task-bar entry, no minimise or maximise box.
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lvwArchivo = new QTableWidget(kFilasLibro, kColumnasLibro, this);
    lvwArchivo->setObjectName(QStringLiteral("lvwArchivo"));
    QStringList letras;
    // LetrasColumna is called with numbers from 1: 1 gives A, 27 gives AA and 53 gives BA.
    for (int k = 1; k <= kColumnasLibro; ++k)
        letras << LetrasColumna(k);
    lvwArchivo->setHorizontalHeaderLabels(letras);
    lvwArchivo->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwArchivo->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwArchivo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstArchivo = new QListWidget(this);
    lstArchivo->setObjectName(QStringLiteral("lstArchivo"));

    auto* pila = new QStackedLayout;
    pila->addWidget(lvwArchivo);
    pila->addWidget(lstArchivo);

    cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one that has no focus.
    for (QPushButton* b : {cmdAceptar, cmdCancelar})
        b->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(pila);
    capa->addLayout(botones);
    // A fixed tool window: the preview is not resized.
    setFixedSize(sizeHint().expandedTo(QSize(760, 460)));

    connect(cmdAceptar, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
    // The close box counts as "Cancelar".
    connect(cmdCancelar, &QPushButton::clicked, this, [this] {
        bCancel = true;
        reject();
    });
    // The close box ends in reject without passing through the button's handler, so the flag is
    // set on the signal as well.
    connect(this, &QDialog::rejected, this, [this] { bCancel = true; });
}

bool frmSeleccionarEncabezado::LeerArchivo()
{
    // Without a file name there is nothing to read, and this case returns without a message.
    if (strFileName.isEmpty())
        return false;
    // A file that cannot be read goes to the central handler: a retry reads
    // it again; past it there is nothing to preview.
    if (!AtraparErrores(QStringLiteral("LeerArchivo"), QStringLiteral("frmSeleccionarEncabezado"),
                        [&] { m_archivo = importacion::LeerArchivo(strFileName); }))
        return false;
    bExcel = m_archivo.esLibro;
    // The stacked layout is not kept as a member but found as the first item of the outer layout.
    // The casts are unchecked, so it must stay a QStackedLayout added before the buttons.
    auto* pila = static_cast<QStackedLayout*>(static_cast<QVBoxLayout*>(layout())->itemAt(0)->layout());
    if (bExcel) {
        pila->setCurrentWidget(lvwArchivo);
        // Both limits apply, so a workbook with 5 rows fills 5 and leaves the other 25 table rows
        // blank. Rows may differ in length, hence the check against each row's own size.
        for (int r = 0; r < kFilasLibro && size_t(r) < m_archivo.filas.size(); ++r) {
            const auto& fila = m_archivo.filas[size_t(r)];
            for (int c = 0; c < kColumnasLibro - 1 && size_t(c) < fila.size(); ++c)
                lvwArchivo->setItem(r, c, new QTableWidgetItem(fila[size_t(c)].ilegible ? QStringLiteral("#¡ERROR!")
                                                                                        : fila[size_t(c)].texto));
        }
        lvwArchivo->selectRow(0);
        lvwArchivo->setCurrentCell(0, 0);
        lvwArchivo->setFocus();
    } else {
        pila->setCurrentWidget(lstArchivo);
        for (int r = 0; r < kLineasTexto && size_t(r) < m_archivo.filas.size(); ++r) {
            QStringList campos;
            for (const Celda& c : m_archivo.filas[size_t(r)])
                campos << c.texto;
            // The commas are for display only; the header names are later taken from the separate
            // cells in m_archivo.
            lstArchivo->addItem(campos.join(u','));
        }
        if (lstArchivo->count() > 0)
            lstArchivo->setCurrentRow(0);
        lstArchivo->setFocus();
    }
    return true;
}

void frmSeleccionarEncabezado::cmdAceptar_Click()
{
    const int fila = bExcel ? lvwArchivo->currentRow() : lstArchivo->currentRow();
    // A workbook preview always has its first row chosen unless the book
    // gave none; a text file without a chosen line has no header (-1), and
    // the load then reads every line.
    if (fila < 0 && bExcel)
        return;
    try {
        // Table rows count from 0 and sheet rows from 1, so the first table row gives 1. A text
        // file keeps the list's own count: its first line gives 0, and no chosen line stays -1.
        const int elegida = bExcel ? fila + 1 : fila;
        // The names come first because this call can throw: iHeaderRow then keeps its old value
        // and the dialog stays open for another choice.
        strHeaders = NombresEncabezado(m_archivo, elegida);
        iHeaderRow = elegida;
    } catch (const ErrorLectura& e) {
        Dialogos::MsgBox(e.mensaje(), Dialogos::vbOKOnly | Dialogos::vbCritical, QStringLiteral("Error"));
        return;
    }
    // The flag starts true and is cleared only here, so a dialog that ends in another way counts
    // as cancelled.
    bCancel = false;
    accept();
}

void frmSeleccionarEncabezado::keyPressEvent(QKeyEvent* e)
{
    if (!TeclasDialogo::BotonesSencillos(*this, e))
        QDialog::keyPressEvent(e);
}
