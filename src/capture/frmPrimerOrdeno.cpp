/*
 * Asks for the date and litres of a ewe's first milking and stores them. Registrar runs the whole
 * sequence: it builds the dialog, sets the public input fields, shows it modally and returns
 * bolExito. The first show triggers Form_Load, which turns those fields into control values, so
 * they must be set before then. Saving gathers the controls through datos and leaves the checks
 * and the storing to PrimerOrdeno.
 */
#include "capture/frmPrimerOrdeno.h"

#include "capture/PrimerOrdeno.h"
#include "core/AtraparErrores.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/grid/Twips.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/basFuncionesVentanas.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// Places a child by its twips rectangle.
void colocar(QWidget* w, int x, int y, int ancho, int alto)
{
    // Position and size are converted separately. At 15 twips to the pixel, x = 600 lands on pixel
    // 40.
    w->setGeometry(Twips::toPixels(x), Twips::toPixels(y), Twips::toPixels(ancho), Twips::toPixels(alto));
}

}  // namespace

frmPrimerOrdeno::frmPrimerOrdeno(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrimerOrdeno"));
    setWindowTitle(QStringLiteral("Primer Ordeño"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(Twips::toPixels(4680), Twips::toPixels(2295));

    const struct {
        const char* texto;
        int y;
    } etiquetas[] = {{"Fecha", 240}, {"Animal", 600}, {"Microchip", 960}, {"Litros", 1320}};
    // The dialog owns the labels as their parent, so no pointer is kept. Their tops match those of
    // the fields placed below, 360 twips apart.
    for (const auto& e : etiquetas)
        colocar(new QLabel(QString::fromUtf8(e.texto), this), 600, e.y, 1215, 255);

    dpFecha = new CajaFecha(this);
    dpFecha->setObjectName(QStringLiteral("dpFecha"));
    dpFecha->setCalendarPopup(true);
    colocar(dpFecha, 2160, 240, 1695, 315);
    cboAnimal = new QComboBox(this);
    cboAnimal->setObjectName(QStringLiteral("cboAnimal"));
    colocar(cboAnimal, 2160, 600, 2295, 315);
    txtMicrochip = new QLineEdit(this);
    txtMicrochip->setObjectName(QStringLiteral("txtMicrochip"));
    txtMicrochip->setReadOnly(true);
    colocar(txtMicrochip, 2160, 960, 2295, 285);
    txtLitros = new QLineEdit(this);
    txtLitros->setObjectName(QStringLiteral("txtLitros"));
    colocar(txtLitros, 2160, 1320, 2295, 285);
    btnGrabar = new QPushButton(QStringLiteral("Grabar"), this);
    btnGrabar->setObjectName(QStringLiteral("btnGrabar"));
    // As the default button, it answers Enter pressed in the litres field.
    btnGrabar->setDefault(true);
    colocar(btnGrabar, 600, 1800, 1455, 375);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    colocar(btnCancelar, 2520, 1800, 1455, 375);

    // The ewe is fixed: the litres are what the user came to type.
    setTabOrder(dpFecha, txtLitros);
    setTabOrder(txtLitros, btnGrabar);
    setTabOrder(btnGrabar, btnCancelar);
    cboAnimal->setFocusPolicy(Qt::NoFocus);
    txtMicrochip->setFocusPolicy(Qt::NoFocus);

    connect(btnGrabar, &QPushButton::clicked, this, &frmPrimerOrdeno::btnGrabar_Click);
    // Cancelling leaves bolExito false, so the caller sees that nothing was stored.
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Its layout places it on the screen, not centred.
    move(screen()->geometry().topLeft() + QPoint(Twips::toPixels(5370), Twips::toPixels(3765)));
}

void frmPrimerOrdeno::showEvent(QShowEvent* e)
{
    // A dialog can be shown more than once; the flag keeps a later show from reloading the
    // controls over what was typed.
    if (!m_cargado) {
        m_cargado = true;
        Form_Load();
    }
    QDialog::showEvent(e);
}

void frmPrimerOrdeno::Form_Load()
{
    bolExito = false;
    // "05/03/2024" is read as 5 March; "2024-03-05" fails this form and is taken by the ISO one.
    // If both fail, the picker keeps the date it had.
    QDate fecha = QDate::fromString(strFecha, QStringLiteral("dd/MM/yyyy"));
    if (!fecha.isValid())
        fecha = QDate::fromString(strFecha, Qt::ISODate);
    if (fecha.isValid())
        dpFecha->setDate(fecha);
    AtraparErrores(QStringLiteral("Form_Load"), objectName(), [&] {
        basFunciones::CargarComboFilas(cboAnimal, PrimerOrdeno::Hembras(*basFunciones::ConexionFinca()));
    }, 1);
    // Needs the list filled first. IDAnimal is a double and is cast to a whole number for the
    // search; an id not in the list gives -1, which leaves no ewe selected.
    cboAnimal->setCurrentIndex(cboAnimal->findData(qint64(IDAnimal)));
    txtMicrochip->setText(strMicrochip);
    cboAnimal->setEnabled(false);
    txtLitros->setFocus();
}

PrimerOrdeno::Datos frmPrimerOrdeno::datos() const
{
    PrimerOrdeno::Datos d;
    // With no ewe selected, hembra keeps the default that Datos gives it.
    if (cboAnimal->currentIndex() >= 0)
        d.hembra = qint32(cboAnimal->currentData().toLongLong());
    d.litros = txtLitros->text();
    d.fecha = dpFecha->date();
    return d;
}

bool frmPrimerOrdeno::ValidarDatos() const
{
    return PrimerOrdeno::ValidarDatos(datos());
}

void frmPrimerOrdeno::btnGrabar_Click()
{
    // A refused save returns with the dialog still open and the typed values in place, so the user
    // can correct them and try again.
    if (!PrimerOrdeno::Grabar(basFunciones::ConexionFinca(), datos()))
        return;
    bolExito = true;
    accept();
}

bool frmPrimerOrdeno::Registrar(QWidget* parent, qint32 idAnimal, const QString& chip, const QDate& fecha)
{
    frmPrimerOrdeno dlg(parent);
    dlg.IDAnimal = idAnimal;
    dlg.strMicrochip = chip;
    // Written in the form Form_Load tries first. An invalid date becomes an empty text, and the
    // picker then keeps its own date.
    dlg.strFecha = fecha.toString(QStringLiteral("dd/MM/yyyy"));
    dlg.exec();
    return dlg.bolExito;
}
