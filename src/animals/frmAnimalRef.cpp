/*
 * Collects the minimum data for a parent known only by reference (name, association number, breed
 * and two dates) and stores it as an animal, a mother or a father according to the flag given at
 * construction. Leaving the name box checks the name for duplicates and obtains a number, kept in
 * a hidden box that the breed, save and cancel steps read. Those steps run the name check
 * themselves if the number is still blank, and stop if it empties the name. A successful save
 * closes the window and then emits the new number; closing without a save hands number and name to
 * AnimalReferencia::Cancelar.
 */
#include "animals/frmAnimalRef.h"

#include "animals/AnimalReferencia.h"
#include "records/basAnimales.h"
#include "animals/frmRazas.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/ui/SelectorFecha.h"
#include "core/ui/TeclasDialogo.h"
#include "core/ui/basFuncionesVentanas.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

frmAnimalRef::frmAnimalRef(bool bSexoPadres, QWidget* parent) : QDialog(parent), m_hembra(bSexoPadres)
{
    setObjectName(QStringLiteral("frmAnimalRef"));
    setWindowTitle(m_hembra ? QStringLiteral("Madre por Referencia") : QStringLiteral("Padre por Referencia"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_nombre = new QLineEdit(this);
    m_nombre->setObjectName(QStringLiteral("txtIDAnimal"));
    m_nombre->installEventFilter(this);
    m_numAsoc = new QLineEdit(this);
    m_numAsoc->setObjectName(QStringLiteral("txtNumAsoc"));
    m_raza = new QLineEdit(this);
    m_raza->setObjectName(QStringLiteral("txtRaza"));
    // Disabled because a breed is composed, not typed: cmdRaza_Click alone fills this box.
    m_raza->setEnabled(false);
    auto* cmdRaza = new QPushButton(QStringLiteral("..."), this);
    cmdRaza->setObjectName(QStringLiteral("cmdRaza"));
    m_nacimiento = new SelectorFecha(this);
    m_nacimiento->setObjectName(QStringLiteral("DTNacimiento"));
    m_nacimiento->setPermiteVacio(false);
    m_ingreso = new SelectorFecha(this);
    m_ingreso->setObjectName(QStringLiteral("DTIngGranja"));
    m_ingreso->setPermiteVacio(false);
    // Both dates start at today, so a date the user leaves untouched is saved as today.
    m_nacimiento->setValue(Reloj::Hoy());
    m_ingreso->setValue(Reloj::Hoy());
    m_numero = new QLineEdit(this);
    m_numero->setObjectName(QStringLiteral("txtNumero"));
    // Never shown: it carries the number from txtIDAnimal_LostFocus to the other handlers, and
    // blank means none was obtained yet.
    m_numero->setVisible(false);
    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    // QDialog makes its buttons auto-default, so Enter would press one of them; with that off, the
    // key is left to keyPressEvent.
    for (QPushButton* b : {cmdRaza, aceptar, cancelar})
        b->setAutoDefault(false);

    auto* raza = new QHBoxLayout;
    raza->addWidget(m_raza);
    raza->addWidget(cmdRaza);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Nombre"), m_nombre);
    campos->addRow(QStringLiteral("No de asociación"), m_numAsoc);
    campos->addRow(QStringLiteral("Raza"), raza);
    campos->addRow(QStringLiteral("Fecha de Nacimiento"), m_nacimiento);
    campos->addRow(QStringLiteral("Fecha Ingreso Granja"), m_ingreso);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);
    auto* l = new QVBoxLayout(this);
    l->addLayout(campos);
    l->addWidget(m_numero);
    l->addLayout(botones);
    // A twip is 1/1440 inch, so this asks for about 3.19 by 2.19 inches as the smallest size.
    resize(basFunciones::twipsAPixeles(4590), basFunciones::twipsAPixeles(3150));
    // A fixed border: the user cannot resize it; our font may need more room.
    setFixedSize(minimumSizeHint().expandedTo(size()));

    // One instance serves every press of the "..." button, so it is loaded again with the current
    // name and number before each showing.
    m_razas = new frmRazas(this);
    connect(cmdRaza, &QPushButton::clicked, this, &frmAnimalRef::cmdRaza_Click);
    connect(aceptar, &QPushButton::clicked, this, &frmAnimalRef::cmdAceptar_Click);
    connect(cancelar, &QPushButton::clicked, this, &frmAnimalRef::cmdCancelar_Click);
}

bool frmAnimalRef::eventFilter(QObject* obj, QEvent* ev)
{
    // A box of our own taking the focus is no leaving of the field.
    if (obj == m_nombre && ev->type() == QEvent::FocusOut
        && static_cast<QFocusEvent*>(ev)->reason() != Qt::ActiveWindowFocusReason
        && static_cast<QFocusEvent*>(ev)->reason() != Qt::PopupFocusReason)
        txtIDAnimal_LostFocus();
    return QDialog::eventFilter(obj, ev);
}

void frmAnimalRef::keyPressEvent(QKeyEvent* ev)
{
    if (!TeclasDialogo::BotonesSencillos(*this, ev))
        QDialog::keyPressEvent(ev);
}

void frmAnimalRef::showEvent(QShowEvent* ev)
{
    QDialog::showEvent(ev);
    // Centred on the screen, not over the animal window.
    if (!ev->spontaneous() && screen()) {
        // Spontaneous shows, such as a restore after minimising, are left out so the window stays
        // where the user moved it. On an area 1920 wide, a 320 wide window starts 800 from its
        // left edge.
        const QRect area = screen()->availableGeometry();
        const QSize tam = frameGeometry().size();
        move(area.x() + (area.width() - tam.width()) / 2, area.y() + (area.height() - tam.height()) / 2);
    }
}

void frmAnimalRef::txtIDAnimal_LostFocus()
{
    // A name already taken is cleared and the focus returned; callers recognise the refusal by the
    // empty name. Otherwise a number is requested, and if none comes back the box keeps what it
    // had.
    if (AnimalReferencia::EncontrarNombreAnimal(m_nombre->text())) {
        Dialogos::MsgBox(QStringLiteral("El nombre del animal que intenta ingresar ya existe en la base de datos.\r\n"
                                        "Por favor cambie el nombre ingresado."),
                         Dialogos::vbOKOnly | Dialogos::vbInformation, QStringLiteral("Error en Datos"));
        m_nombre->clear();
        m_nombre->setFocus();
        return;
    }
    if (const auto numero = AnimalReferencia::NumeroReservado(m_hembra))
        m_numero->setText(QString::number(*numero));
}

void frmAnimalRef::cmdRaza_Click()
{
    if (m_nombre->text().isEmpty()) {
        Dialogos::MsgBox(QStringLiteral("Debe escribir primero el nombre del animal"));
        return;
    }
    if (m_numero->text().isEmpty())
        txtIDAnimal_LostFocus();
    if (m_nombre->text().isEmpty())
        return;
    m_razas->setAnimal(m_numero->text().toDouble());
    m_razas->txtNombre()->setText(m_nombre->text());
    m_razas->txtNombre()->setEnabled(false);
    m_razas->txtNumero()->setText(m_numero->text());
    // Only an accepted composition changes the breed box: a cancelled one
    // would otherwise show the text of whatever was composed before.
    if (m_razas->exec() == QDialog::Accepted)
        m_raza->setText(basAnimales::strRazaN);
}

void frmAnimalRef::cmdAceptar_Click()
{
    const QString errores = AnimalReferencia::ValidarCampos(m_nombre->text(), m_raza->text());
    if (!errores.isEmpty()) {
        Dialogos::MsgBox(QStringLiteral("Hubo errores en los siguientes campos:\r\n") + errores,
                         Dialogos::vbOKOnly | Dialogos::vbInformation, QStringLiteral("Error en Datos"));
        return;
    }
    if (m_numero->text().isEmpty())
        txtIDAnimal_LostFocus();
    if (m_nombre->text().isEmpty())
        return;
    const QDate nacimiento = m_nacimiento->Value().toDate();
    // Only a notice: the save goes on after it. Without a valid birth date for the offspring the
    // comparison is skipped, and equal dates pass silently.
    if (m_nacimientoHijo.isValid() && nacimiento > m_nacimientoHijo)
        Dialogos::MsgBox(QStringLiteral("La fecha de nacimiento de los padres no debería ser mayor a la de los hijos.\r\n"
                                        "Por favor revise los datos."),
                         Dialogos::vbOKOnly | Dialogos::vbInformation, QStringLiteral("Error en Datos"));
    AnimalReferencia::Datos d;
    d.numero = m_numero->text().toLongLong();
    d.nombre = m_nombre->text();
    d.numeroAsociacion = m_numAsoc->text();
    d.esHembra = m_hembra;
    d.nacimiento = nacimiento;
    d.ingresoGranja = m_ingreso->Value().toDate();
    // On failure the window stays open with its data, and m_grabado stays false, so cancelling
    // later still reaches Cancelar.
    if (!AnimalReferencia::Grabar(d))
        return;
    // Set before closing so that reject() can no longer cancel an animal already stored.
    m_grabado = true;
    accept();
    emit PadreCreado(d.numero, m_hembra);
}

void frmAnimalRef::cmdCancelar_Click()
{
    reject();
}

void frmAnimalRef::reject()
{
    // The Cancel button, Esc and the title bar's close button all end here, which is why the
    // clean-up sits in this override. A blank number box is passed on as 0.
    if (!m_grabado)
        AnimalReferencia::Cancelar(m_numero->text().toLongLong(), m_nombre->text());
    QDialog::reject();
}
